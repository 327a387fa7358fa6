/*
 * Translates between the stored settings (EinstellungenZustand) and the option dialog's form
 * values (OptionenWerte). OptionenAusEinstellungen fills the form, OptionenPrüfen checks its
 * number fields against the ranges in EinstellungenTabelle, OptionenKopieren writes the form back,
 * and OptionenÜbernehmen then runs the optional OptionenAnbindung callbacks. Checkbox settings go
 * through one table of name and member-pointer pairs, used in both directions. OptionenPrüfen must
 * run before the copy, because the copy quietly keeps the old value of any number field that does
 * not parse or fit. The rest handles the lock password, resetting the settings, clearing play
 * statistics and locating the player program.
 */
#include "Optionen.h"

#include "common/DesignFarbe.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "platform/DeutschesFormat.h"


using E = EinstellungenZustand;

namespace {

// Each row pairs a checkbox's object name with the setting it edits. Filling and copying both loop
// over this table, so one new row wires up a new checkbox in both directions.
constexpr OptionenKästchen kästchenTabelle[] = {
    { u"chkPlayerAusblendenBeiStopp", &E::intEinstellungenPlayerAusblendenBeiStopp },
    { u"chkAutomatischSpeichern", &E::intEinstellungenDateiAutomatischSpeichern },
    { u"chkStartbildschirm", &E::intEinstellungenStartBildschirm },
    { u"chkAuchUnterOrdner", &E::intEinstellungenHinzufügenUnterordner },
    { u"chkWennNichtListe", &E::intEinstellungenHinzufügenKeineDoppelten },
    { u"chkPlaylistFürWinamp", &E::intEinstellungenPlaylistFürWinamp },
    { u"chkNichtVerfügbarZeigen", &E::intEinstellungenNichtVerfügbarFragen },
    { u"chkNichtVerfügbarExistierenNicht", &E::intEinstellungenNichtVerfügbarExistierenNicht },
    { u"chkNichtVerfügbarNetzwerkIstWechselmedium", &E::intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium },
    { u"chkAutoComplete", &E::intEinstellungenAutoCompleteVerwenden },
    { u"chkAuswahlliste", &E::intEinstellungenAuswahlliste },
    { u"chkStatitikSpeichern", &E::intEinstellungenAbspielStatistikSpeichern },
    { u"chkKeineSucheBeiKlick", &E::intEinstellungenSucheNichtBeiAuswahl },
    { u"chkKeineSucheBeiTAGEditor", &E::intEinstellungenSucheNichtBeiTAGEditor },
    { u"chkStartbildschirmNichtBeiLaden", &E::intEinstellungenStartBildschirmNichtBeiLaden },
    { u"chkStartbildschirmNichtBeiSpeichern", &E::intEinstellungenStartBildschirmNichtBeiSpeichern },
    { u"chkID3v2GenreZahlenEntfernen", &E::intEinstellungenID3v2GenreZahlenEntfernen },
    { u"chkBeschreibungsleiste", &E::intEinstellungenBeschreibungsleiste },
    { u"chkBackupsSpeichern", &E::intEinstellungenBackupsSpeichern },
    { u"chkLeereOrdnerLöschen", &E::intEinstellungenLeereOrdnerLöschen },
    { u"chkSchnellsuchleisteZeigen", &E::intEinstellungenSchnellsucheZeigen },
    { u"chkSucheNachEingabetaste", &E::intEinstellungenSucheNachEingabetaste },
    { u"chkHinzufügenZusammenfassung", &E::intEinstellungenHinzufügenZusammenfassungZeigen },
    { u"chkStartInTray", &E::intEinstellungenStartInTray },
    { u"chkIndexBenutzerHinweis", &E::intEinstellungenFremderIndexNachricht },
    { u"chkPlayerBlinken", &E::intEinstellungenAudioPlayerBlinken },
    { u"chkSucheVorschlägeErstellen", &E::intEinstellungenSucheVorschlägeErstellen },
    { u"chkSucheAlsWort", &E::intEinstellungenSucheAlsWortStandard },
    { u"chkCDDBVariousErsetzen", &E::intEinstellungenCDDBVariousErsetzen },
};

// Ein Kästchen zeigt nur 1 als angehakt; alles andere lässt es leer.
bool Angehakt(qint32 wert)
{
    return wert == 1;
}

qint16 Kästchenwert(bool an)
{
    // Every checkbox setting is written back as exactly 0 or 1.
    return an ? 1 : 0;
}

// Die Ziffer an Stelle i der alten Lesemaske; was keine Ziffer ist, zählt 0.
int MaskenZiffer(const QString& maske, int i)
{
    // An index past the end, or a character that is not a digit, gives 0. For mask "1x1", position
    // 1 and position 5 both give 0.
    if (i >= maske.size() || !maske[i].isDigit())
        return 0;
    return maske[i].digitValue();
}

// Ganze Zahl aus dem Text (halbe Werte zur geraden Zahl), wenn sie in [unten, oben] liegt.
std::optional<qint32> GanzeZahlIn(const QString& text, qint64 unten, qint64 oben)
{
    const std::optional<double> z = ZahlLesen(text);
    if (!z)
        return std::nullopt;
    // The range check uses the rounded value: 2.5 becomes 2 and 3.5 becomes 4. The negated
    // comparison also rejects NaN.
    const double g = GeradeRunden(*z);
    if (!(g >= double(unten) && g <= double(oben)))
        return std::nullopt;
    return qint32(g);
}

// Der Bereich einer Einstellung aus der Tabelle, nach der sie gelesen wird:
// was das Fenster annimmt, lässt das Lesen gelten, und umgekehrt.
EinstellungBereich EinstellungBereichVon(EinstellungDefinition::Variable variable)
{
    // The first table entry with a matching variable and a range wins. qFatal aborts if none
    // exists, so every number checked here needs a range in that table.
    for (const EinstellungDefinition& d : EinstellungenTabelle())
        if (d.variable == variable && d.bereich)
            return *d.bereich;
    qFatal("EinstellungBereichVon: eine Zahl ohne Bereich in der Tabelle");
}

std::optional<qint32> ZahlIn(const QString& text, const EinstellungBereich& b)
{
    return GanzeZahlIn(text, b.unten, b.oben);
}

// 0 heißt "aus" (das Kästchen), das Feld nimmt erst 1.
EinstellungBereich RegelmäßigSpeichernBereich()
{
    EinstellungBereich b = EinstellungBereichVon(&E::intEinstellungenRegelmäßigSpeichernAlle);
    // If the table allows 0 to N, the minutes field accepts only 1 to N.
    b.unten = std::max(b.unten, 1);
    return b;
}

// Die Grenzen eines Felds sind die der Einstellung, in die es geht.
struct Zahlprüfung {
    QString feld;          // der Name des Felds in den Meldungen
    EinstellungBereich bereich;
    QString zusatz;        // hinter beiden Meldungen
};

// Eine Zahl im Feld, dann eine ganze Zahl im Bereich; die Meldung der ersten, die scheitert.
std::optional<QString> ZahlPrüfen(const QString& text, const Zahlprüfung& z)
{
    if (!ZahlLesen(text))
        return QStringLiteral("Bitte geben Sie eine Zahl in das Feld '%1' ein.").arg(z.feld) + z.zusatz;
    if (!GanzeZahlIn(text, z.bereich.unten, z.bereich.oben))
        return QStringLiteral("Bitte geben Sie eine Zahl zwischen %1 und %2 in das Feld '%3' ein.")
                   .arg(z.bereich.unten).arg(z.bereich.oben).arg(z.feld)
            + z.zusatz;
    return std::nullopt;
}

void LeseMaskeFüllen(const QString& mp3TagLesen, OptionenWerte& w)
{
    // Nur eine Maske aus Ziffern zählt; sonst zeigen die Kästchen den Standard "101".
    bool ziffern = mp3TagLesen.size() >= 3;
    for (qsizetype i = 0; ziffern && i < mp3TagLesen.size(); ++i)
        ziffern = mp3TagLesen[i].isDigit();
    if (!ziffern) {
        w.leseMaske = {true, false, true};
        return;
    }
    for (int i = 0; i < 3; ++i)
        w.leseMaske[std::size_t(i)] = MaskenZiffer(mp3TagLesen, i) == 1;
}

void DarstellungFüllen(const E& e, OptionenWerte& w)
{
    FarbProfil& d = w.darstellung;
    d.FarbeFunktionen = quint32(e.lngEinstellungenFarbeFunktionen);
    d.FarbeFunktionenHintergrund = quint32(e.lngEinstellungenFarbeFunktionenHintergrund);
    d.FarbeListen = quint32(e.lngEinstellungenFarbeListen);
    d.FarbeListenHintergrund = quint32(e.lngEinstellungenFarbeListenHintergrund);
    d.FarbeÜberschrift = quint32(e.lngEinstellungenFarbeÜberschrift);
    d.FarbeÜberschriftHintergrund = quint32(e.lngEinstellungenFarbeÜberschriftHintergrund);
    d.FarbeBeschreibungen = quint32(e.lngEinstellungenFarbeBeschreibungen);
    d.FarbeFunktionenBesucht = quint32(e.lngEinstellungenFarbeFunktionenBesucht);
    // Passing the value through Angehakt turns any stored value other than 1 into 0.
    d.FunktionenUnterstreichen = Kästchenwert(Angehakt(e.intEinstellungenFunktionenUnterstreichen));
    d.FarbeRahmen = quint32(e.lngEinstellungenFarbeRahmen);
    Schrift& s = w.listeSchrift;
    s.name = e.strEinstellungenListeFont;
    s.größe = e.lngEinstellungenListeFontSize;
    s.fett = SchriftStilAn(e.intEinstellungenListeFontBold);
    s.kursiv = SchriftStilAn(e.intEinstellungenListeFontItalic);
    s.unterstrichen = SchriftStilAn(e.intEinstellungenListeFontUnderline);
    s.durchgestrichen = SchriftStilAn(e.intEinstellungenListeFontStrikeThrough);
}

void DarstellungKopieren(const OptionenWerte& w, E& e)
{
    const FarbProfil& d = w.darstellung;
    e.lngEinstellungenFarbeFunktionen = qint32(d.FarbeFunktionen);
    e.lngEinstellungenFarbeFunktionenHintergrund = qint32(d.FarbeFunktionenHintergrund);
    e.lngEinstellungenFarbeListen = qint32(d.FarbeListen);
    e.lngEinstellungenFarbeListenHintergrund = qint32(d.FarbeListenHintergrund);
    e.lngEinstellungenFarbeBeschreibungen = qint32(d.FarbeBeschreibungen);
    e.lngEinstellungenFarbeÜberschrift = qint32(d.FarbeÜberschrift);
    e.lngEinstellungenFarbeFunktionenBesucht = qint32(d.FarbeFunktionenBesucht);
    // Underlining is set only when the form holds exactly 1. Font size is rounded through
    // GeradeRunden.
    e.intEinstellungenFunktionenUnterstreichen = Kästchenwert(d.FunktionenUnterstreichen == 1);
    e.lngEinstellungenFarbeRahmen = qint32(d.FarbeRahmen);
    e.lngEinstellungenFarbeÜberschriftHintergrund = qint32(d.FarbeÜberschriftHintergrund);
    const Schrift& s = w.listeSchrift;
    e.strEinstellungenListeFont = s.name;
    e.intEinstellungenListeFontBold = Kästchenwert(s.fett);
    e.intEinstellungenListeFontItalic = Kästchenwert(s.kursiv);
    e.intEinstellungenListeFontUnderline = Kästchenwert(s.unterstrichen);
    e.intEinstellungenListeFontStrikeThrough = Kästchenwert(s.durchgestrichen);
    e.lngEinstellungenListeFontSize = qint32(GeradeRunden(s.größe));
}

void RegelmäßigSpeichernKopieren(Programm& p, const OptionenWerte& w)
{
    E& e = p.einstellungen;
    // Unchecked stores 0, which the rest of this file reads as "off".
    if (!w.regelmäßigSpeichern) {
        e.intEinstellungenRegelmäßigSpeichernAlle = 0;
        return;
    }
    // Eingeschaltet: das erste Speichern kommt ein ganzes Intervall nach "&Ok", nicht sofort.
    if (e.intEinstellungenRegelmäßigSpeichernAlle < 1)
        p.index.LetzteSpeicherZeit = JetztDatum(p.uhr);
    // Minutes text outside the range leaves the stored interval unchanged. OptionenPrüfen rejects
    // such text before the copy.
    if (const auto minuten = ZahlIn(w.regelmäßigSpeichernMinuten, RegelmäßigSpeichernBereich()))
        e.intEinstellungenRegelmäßigSpeichernAlle = qint16(*minuten);
}

void SperreKopieren(const OptionenWerte& w, E& e)
{
    // Unchecking clears the password. Checked with no new password keeps the stored one as it is.
    if (!w.sperreAktiv)
        SperrePasswortSetzen(e, QString());
    else if (w.neuesKennwort)
        SperrePasswortSetzen(e, *w.neuesKennwort);
}

void GenresKopieren(const OptionenWerte& w, E& e)
{
    // An empty list only raises the empty flag and leaves the old GenreBevorzugte array in place.
    if (w.lieblingsGenres.isEmpty()) {
        e.GenreBevorzugteLeer = 1;
        return;
    }
    e.GenreBevorzugte = Feld<QString>(w.lieblingsGenres.size());
    for (qsizetype i = 0; i < w.lieblingsGenres.size(); ++i)
        e.GenreBevorzugte[i + 1] = w.lieblingsGenres[i];
    e.GenreBevorzugteLeer = 0;
}

// Appended to both messages for the bytes-to-search field.
const QString zusatzBytes = QStringLiteral("\nGeben Sie '0' ein, um die gesamte Datei zu durchsuchen.");

} // namespace

std::span<const OptionenKästchen> OptionenKästchenTabelle()
{
    return kästchenTabelle;
}

QStringList BeendenAktionen()
{
    return {QStringLiteral("Auswahlfenster"), QStringLiteral("Minimieren"), QStringLiteral("Beenden"),
            QStringLiteral("Tray")};
}

QStringList CDDBServerListe()
{
    return {QString::fromUtf16(CDDBServerStandard)};
}

OptionenWerte OptionenAusEinstellungen(const E& e)
{
    OptionenWerte w;
    LeseMaskeFüllen(e.strEinstellungenMp3TagLesen, w);
    w.winampPfad = e.strEinstellungenWinampPfad;
    w.parameterAbspielen = e.strEinstellungenWinampParameterAbspielen;
    w.parameterHinzufügen = e.strEinstellungenWinampParameterHinzufügen;
    for (const OptionenKästchen& k : kästchenTabelle)
        w.kästchen.insert(QString::fromUtf16(k.name), Angehakt(e.*k.einstellung));
    // Any positive interval means regular saving is on. The minutes text is filled only in that
    // case.
    w.regelmäßigSpeichern = e.intEinstellungenRegelmäßigSpeichernAlle > 0;
    if (w.regelmäßigSpeichern)
        w.regelmäßigSpeichernMinuten = QString::number(e.intEinstellungenRegelmäßigSpeichernAlle);
    w.id3v2Reserve = QString::number(e.lngEinstellungenTAGsProzentHinzufügen);
    w.id3v2Suchen = QString::number(e.lngEinstellungenTAGsBytesSuchen);
    w.softwareFeldSchreiben = Angehakt(e.lngEinstellungenTAGsSoftwareFeldSchreiben);
    // The stored text counts as on only when, after trimming, it is exactly "1".
    w.automatischSpeichernNurBeiDaten = e.strEinstellungenAutomtischSpeichernNurBeiEingaben.trimmed() == QLatin1String("1");
    w.tippsZeigen = e.intEinstellungenTippsAktueller != 0;
    w.sperreAktiv = !e.strEinstellungenSperre.isEmpty();
    w.backupsStunden = QString::number(e.intEinstellungenBackupsSpeichernIntervall);
    w.backupsTage = QString::number(e.intEinstellungenBackupsSpeichernKopienBehalten);
    DarstellungFüllen(e, w);
    w.cddbServer = e.strEinstellungenCDDBServer;
    w.cddbEmail = e.strEinstellungenCDDBEmail;
    // A flag of 0 means the stored genre array is valid and copied into the form.
    if (e.GenreBevorzugteLeer == 0)
        for (const QString& g : e.GenreBevorzugte)
            w.lieblingsGenres << g;
    const qint16 aktion = e.intEinstellungenBeendenReaktion;
    // Stored values outside 1 to 3 show as 0. For example, 5 shows as 0.
    w.beendenAktion = aktion >= 1 && aktion <= 3 ? aktion : 0;
    return w;
}

// Returns the first failing message, or nullopt when everything passes. The order is percent,
// bytes, backup hours, backup days, save minutes, CDDB server, then e-mail.
std::optional<QString> OptionenPrüfen(const OptionenWerte& w)
{
    const QString prozentFeld = QStringLiteral("Prozent des neuen TAGs in Bytes hinzufügen");
    const EinstellungBereich prozent = EinstellungBereichVon(&E::lngEinstellungenTAGsProzentHinzufügen);
    if (!ZahlLesen(w.id3v2Reserve))
        return QStringLiteral("Bitte geben Sie eine Zahl in das Feld '%1' ein.").arg(prozentFeld);
    // Der Prozentwert zählt ungerundet: 100,4 ist schon zu viel.
    if (const double z = *ZahlLesen(w.id3v2Reserve); !(z >= prozent.unten && z <= prozent.oben))
        return QStringLiteral("Bitte geben Sie eine Zahl zwischen %1 und %2 in das Feld '%3' ein.")
            .arg(prozent.unten)
            .arg(prozent.oben)
            .arg(prozentFeld);
    // Eine negative Zahl hieße für den Leser "die ganze Datei" nur zufällig; was
    // nicht in die Einstellung passt, ginge still verloren. Beides wird abgelehnt.
    const std::array<std::pair<QString, Zahlprüfung>, 3> zahlen {{
        {w.id3v2Suchen, {QStringLiteral("Bytes vom Datei-Anfang an nach TAG suchen"),
                            EinstellungBereichVon(&E::lngEinstellungenTAGsBytesSuchen), zusatzBytes}},
        {w.backupsStunden, {QStringLiteral("Backups alle X Stunden speichern"),
                               EinstellungBereichVon(&E::intEinstellungenBackupsSpeichernIntervall), {}}},
        {w.backupsTage, {QStringLiteral("Backups nach X Tagen löschen"),
                            EinstellungBereichVon(&E::intEinstellungenBackupsSpeichernKopienBehalten), {}}},
    }};
    // Checking stops at the first field that fails.
    for (const auto& [text, prüfung] : zahlen)
        if (auto meldung = ZahlPrüfen(text, prüfung))
            return meldung;
    // The minutes field is checked only when regular saving is switched on.
    if (w.regelmäßigSpeichern)
        if (auto meldung = ZahlPrüfen(w.regelmäßigSpeichernMinuten,
                                      {QStringLiteral("Indexdatei alle X Minuten speichern"),
                                          RegelmäßigSpeichernBereich(), {}}))
            return meldung;
    // A server name made only of whitespace counts as empty.
    if (w.cddbServer.trimmed().isEmpty())
        return QStringLiteral("Bitte wählen Sie einen Server im Feld 'CDDB-Server wählen'.");
    if (w.cddbEmail.trimmed().isEmpty())
        return QStringLiteral("Bitte wählen Sie Ihre EMail-Adresse im Feld 'EMail-Adresse für CDDB' an.");
    return std::nullopt;
}

// True only when some position goes from off to on; switching positions off never counts. For old
// "100" and new {on, on, off}, position 1 gives 1 > 0, so the result is true. A non-digit old mask
// counts as all off.
bool LeseMaskeErweitert(const QString& alteMaske, const std::array<bool, 3>& neu)
{
    for (int i = 0; i < 3; ++i)
        if ((neu[std::size_t(i)] ? 1 : 0) > MaskenZiffer(alteMaske, i))
            return true;
    return false;
}

bool OptionenKopieren(Programm& p, const OptionenWerte& w)
{
    E& e = p.einstellungen;
    e.strEinstellungenWinampPfad = w.winampPfad;
    e.strEinstellungenWinampParameterAbspielen = w.parameterAbspielen;
    e.strEinstellungenWinampParameterHinzufügen = w.parameterHinzufügen;
    for (const OptionenKästchen& k : kästchenTabelle)
        e.*k.einstellung = Kästchenwert(w.angehakt(k.name));
    const EinstellungBereich beenden = EinstellungBereichVon(&E::intEinstellungenBeendenReaktion);
    // An out-of-range choice is clamped into the range the settings table allows.
    e.intEinstellungenBeendenReaktion = qint16(std::clamp(w.beendenAktion, beenden.unten, beenden.oben));
    RegelmäßigSpeichernKopieren(p, w);
    // Each number field copies only when it parses and fits its range; otherwise the old setting
    // stays.
    if (const auto prozent = ZahlIn(w.id3v2Reserve, EinstellungBereichVon(&E::lngEinstellungenTAGsProzentHinzufügen)))
        e.lngEinstellungenTAGsProzentHinzufügen = *prozent;
    if (const auto bytes = ZahlIn(w.id3v2Suchen, EinstellungBereichVon(&E::lngEinstellungenTAGsBytesSuchen)))
        e.lngEinstellungenTAGsBytesSuchen = *bytes;
    e.intEinstellungenTippsAktueller = Kästchenwert(w.tippsZeigen);
    e.lngEinstellungenTAGsSoftwareFeldSchreiben = Kästchenwert(w.softwareFeldSchreiben);
    e.strEinstellungenAutomtischSpeichernNurBeiEingaben
        = w.automatischSpeichernNurBeiDaten ? QStringLiteral("1") : QStringLiteral("0");
    SperreKopieren(w, e);
    const auto intervall = EinstellungBereichVon(&E::intEinstellungenBackupsSpeichernIntervall);
    if (const auto stunden = ZahlIn(w.backupsStunden, intervall))
        e.intEinstellungenBackupsSpeichernIntervall = qint16(*stunden);
    const auto behalten = EinstellungBereichVon(&E::intEinstellungenBackupsSpeichernKopienBehalten);
    if (const auto tage = ZahlIn(w.backupsTage, behalten))
        e.intEinstellungenBackupsSpeichernKopienBehalten = qint16(*tage);
    GenresKopieren(w, e);
    DarstellungKopieren(w, e);
    e.strEinstellungenCDDBServer = w.cddbServer.trimmed();
    e.strEinstellungenCDDBEmail = w.cddbEmail.trimmed();

    // This must be worked out before the old mask string is overwritten below, because the
    // comparison needs the previous digits.
    const bool erweitert = LeseMaskeErweitert(e.strEinstellungenMp3TagLesen, w.leseMaske);
    e.strEinstellungenMp3TagLesen.clear();
    for (bool an : w.leseMaske)
        e.strEinstellungenMp3TagLesen += an ? QLatin1Char('1') : QLatin1Char('0');
    return erweitert;
}

void OptionenÜbernehmen(Programm& p, const OptionenWerte& w, const OptionenAnbindung& a)
{
    // Fixed order: copy, stop blinking, apply the design, maybe offer a reread, rebuild the search
    // list, arrange the windows, then show the status. Each callback is skipped when it is not
    // set.
    const bool erweitert = OptionenKopieren(p, w);
    if (a.blinkenBeenden)
        a.blinkenBeenden();
    if (a.designAnwenden)
        a.designAnwenden();
    // The question is asked only when the read mask gained a position. The reread runs only on Ja
    // and only when indexNeuEinlesen is set.
    if (erweitert
        && p.ui.Meldung(QStringLiteral("Es wurden Einstellungen für das Lesen von Datei-Informationen aktiviert.\n"
                                       "Neu hinzugefügte Dateien werden nun mit den gewählten Einstellungen gelesen.\n\n"
                                       "Möchten Sie alle im Index befindlichen Dateien neu einlesen?\n"
                                       "(Dieser Vorgang kann länger dauern.)"),
                        MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein, 1)
               == Antwort::Ja
        && a.indexNeuEinlesen)
        a.indexNeuEinlesen();
    if (a.suchlisteNeu)
        a.suchlisteNeu();
    if (a.fensterAnordnen)
        a.fensterAnordnen();
    p.ui.StatusAnzeigen(QStringLiteral("Die Programm-Optionen wurden übernommen"), 0);
}

// --- Die Sperre --------------------------------------------------------------

std::optional<QString> SperreKennwortWählen(UiPort& ui)
{
    const std::optional<QString> erstes = ui.KennwortEingabe(
        QStringLiteral("Bitte geben Sie das für die Sperre gewünschte neue Kennwort ein:"),
        QStringLiteral("Neues Kennwort eingeben"));
    // A cancelled or empty first entry ends the choice without any message.
    if (!erstes || erstes->isEmpty())
        return std::nullopt;
    const std::optional<QString> zweites = ui.KennwortEingabe(
        QStringLiteral("Bitte geben Sie das für die Sperre gewünschte neue Kennwort erneut ein:"),
        QStringLiteral("Neues Kennwort bestätigen"));
    // Both entries must match exactly. A mismatch, or cancelling the second entry, shows a message
    // and returns nullopt.
    if (zweites && *zweites == *erstes)
        return erstes;
    ui.Meldung(QStringLiteral("Diese Funktion kann nicht aktiviert werden.\nIhre Eingaben stimmten nicht überein."),
               MeldungsSymbol::Information);
    return std::nullopt;
}

bool SperreAufhebenErlaubt(UiPort& ui, const E& e, const std::optional<QString>& neuesKennwort)
{
    // No password is asked for when no new password is pending and no lock is stored.
    if (!neuesKennwort && e.strEinstellungenSperre.isEmpty())
        return true;
    const std::optional<QString> antwort = ui.KennwortEingabe(
        QStringLiteral("Bitte geben Sie das bisherige Kennwort für die Sperre ein:"),
        QStringLiteral("Bisheriges Kennwort eingeben"));
    if (!antwort || antwort->isEmpty())
        return false;
    // A password chosen earlier in this dialog, and not yet saved, is compared directly. Otherwise
    // the answer is checked against the stored lock.
    const bool richtig = neuesKennwort ? *antwort == *neuesKennwort : SperrePasswortPrüfen(e, *antwort);
    if (!richtig)
        ui.Meldung(QStringLiteral("Diese Funktion kann nicht deaktiviert werden.\nDieses Kennwort ist falsch."),
                   MeldungsSymbol::Information);
    return richtig;
}

// --- Wartung ---------------------------------------------------------------

bool EinstellungenZurücksetzenFragen(Programm& p, bool sperreAngehakt)
{
    // Resetting is refused while the lock checkbox is checked.
    if (sperreAngehakt) {
        p.ui.Meldung(QStringLiteral("Bitte deaktivieren Sie erst die Programmsperre."), MeldungsSymbol::Information);
        return false;
    }
    if (p.ui.Meldung(QStringLiteral("Möchten Sie tatsächlich alle Programmeinstellungen zurücksetzen?"),
                     MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 2)
        != Antwort::Ja)
        return false;
    E& e = p.einstellungen;
    // Ohne den Namen der geladenen Datei scheiterte jedes spätere Speichern.
    const QString indexdatei = e.strEinstellungenDateiname;
    // The reset flag is raised only for this one EinstellungenLesen call and lowered right after
    // it.
    e.EinstellungenZurücksetzen = true;
    EinstellungenLesen(p);
    e.EinstellungenZurücksetzen = false;
    // The old file name is put back only when an index is loaded.
    if (p.index.IndexGeladen)
        e.strEinstellungenDateiname = indexdatei;
    return true;
}

bool StatistikdatenLöschen(Programm& p)
{
    IndexZustand& x = p.index;
    if (x.IndexAnzahl < 1) {
        p.ui.Meldung(QStringLiteral("Es befinden sich keine Dateien im Index.\nDiese Funktion kann nicht ausgeführt werden."),
                     MeldungsSymbol::Information);
        return false;
    }
    if (p.ui.Meldung(QStringLiteral("Sollen die Statistikdaten aller Dateien im aktuellen Index tatsächlich gelöscht "
                                    "werden?\nDie Funktion 'AutoDJ' wird dann nicht mehr funktionieren.\n\n"
                                    "Die Sammlung dieser Daten ist unbedenklich, da diese vom Programm nicht "
                                    "weitergegeben werden."),
                     MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1)
        != Antwort::Ja)
        return false;
    // Entries are 1-based. The loop stops at the entry count or at the first invalid slot,
    // whichever comes first.
    for (qint32 n = 1; n <= x.IndexAnzahl && x.IndexEintrag.gültig(n); ++n) {
        x.IndexEintrag[n].Datei_AngefordertAnzahl = 0;
        x.IndexEintrag[n].Datei_AngefordertGespieltAm = QString();
    }
    // Marking the index as changed makes the cleared statistics count as unsaved changes.
    x.IndexGeändert = true;
    p.ui.Meldung(QStringLiteral("Die Daten wurden gelöscht."), MeldungsSymbol::Information);
    return true;
}

QString WinampAutoSuche(Programm& p)
{
    const QString pfad = WinampPfadLesen(p.einstellungen);
    // When the player is not found, the user is told, and the empty path is still returned.
    if (pfad.isEmpty())
        p.ui.Meldung(QStringLiteral("Der Audioplayer wurde nicht gefunden.\n"
                                    "Tragen Sie stattdessen einfach den Pfad eines anderen Audioplayers ein."),
                     MeldungsSymbol::Information);
    return pfad;
}

std::optional<QString> WinampSuchen(Programm& p)
{
    DateiDialogOptionen o;
    o.titel = QStringLiteral("Programm suchen");
    o.filter = QStringLiteral("Programme|*");
    const QStringList wahl = p.ui.DateiÖffnenDialog(o);
    // Cancelling the dialog gives nullopt; otherwise the first chosen file is returned.
    if (wahl.isEmpty())
        return std::nullopt;
    return wahl.first();
}
