/*
 * Reads and stores the program's settings through a registry-like store. A single table maps each
 * value name to a member of EinstellungenZustand, with its default and, for numbers, the range
 * allowed. Lesen walks the table, replaces stored numbers that are out of range with their
 * defaults and collects a log line for each, then normalises a few special values and the three
 * numbered lists. EinstellungenSpeichern writes the table and the lists inside one collecting
 * write and reports store messages and an oversized file once. Permission lists are kept as
 * numbered text values in a subkey, and toggling the lock saves at once.
 */
#include "Einstellungen.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "platform/UiPort.h"

#include <limits>

namespace {

using E = EinstellungenZustand;
using B = EinstellungBereich;

// Ein Kästchen: 1 an, 0 aus.
constexpr B anAus { 0, 1 };
// Eine Farbe &H00BBGGRR aus dem Farbdialog oder eine Systemfarbe eines Farbprofils.
constexpr B farbe { 0, 0x00FFFFFF, true };
// Platz und Größe des Hauptfensters in Twips; eine Größe 0 heißt "keine gespeichert".
constexpr B platz { -BildschirmTwipsHöchstens, BildschirmTwipsHöchstens };
// Sizes may not be negative, while platz allows the same span below zero.
constexpr B größe { 0, BildschirmTwipsHöchstens };

// Jeder Wert in der Reihenfolge, in der Lesen und Speichern ihn behandeln, mit
// seinem Standard und bei Zahlen dem Bereich, den sein Dialog zulässt.
const EinstellungDefinition tabelle[] = {
    { u"Dateiname", &E::strEinstellungenDateiname, u"" },
    { u"Mp3TagLesen", &E::strEinstellungenMp3TagLesen, u"101" },
    { u"WinampPfad", &E::strEinstellungenWinampPfad, u"" },
    { u"FensterHeight", &E::lngEinstellungenFensterHeight, u"0", größe },
    { u"FensterLeft", &E::lngEinstellungenFensterLeft, u"0", platz },
    { u"FensterTop", &E::lngEinstellungenFensterTop, u"0", platz },
    { u"FensterWidth", &E::lngEinstellungenFensterWidth, u"0", größe },
    { u"FensterMax", &E::intEinstellungenFensterMax, u"0", anAus },
    { u"Start", &E::intEinstellungenStart, u"0", B { 0, 32767 } },
    { u"WinampParameterAbspielen", &E::strEinstellungenWinampParameterAbspielen, u"" },
    { u"WinampParameterHinzufügen", &E::strEinstellungenWinampParameterHinzufügen, WinampParameterHinzufügenStandard },
    { u"DateiAutomatischSpeichern", &E::intEinstellungenDateiAutomatischSpeichern, u"1", anAus },
    { u"HinzufügenKeineDoppelten", &E::intEinstellungenHinzufügenKeineDoppelten, u"1", anAus },
    { u"HinzufügenUnterordner", &E::intEinstellungenHinzufügenUnterordner, u"1", anAus },
    { u"StartBildschirm", &E::intEinstellungenStartBildschirm, u"1", anAus },
    { u"AutoTagFelderLöschen", &E::intEinstellungenAutoTagFelderLöschen, u"0", anAus },
    { u"AutoTagLeer", &E::AutoTagLeer, u"-1", B { -1, 1 } },
    { u"KopierenOrdner", &E::strEinstellungenKopierenOrdner, u"" },
    { u"KopierenModus", &E::intEinstellungenKopierenModus, u"0", anAus },
    { u"ExportDatei", &E::strEinstellungenExportDatei, u"" },
    { u"ExportModus", &E::intEinstellungenExportModus, u"0", B { 0, 2 } },
    { u"ExportUntermodus", &E::intEinstellungenExportUntermodus, u"0", B { 0, 3 } },
    { u"ExportStriche", &E::intEinstellungenExportStriche, u"1", anAus },
    { u"PlaylistFürWinamp", &E::intEinstellungenPlaylistFürWinamp, u"1", anAus },
    { u"BeiDoppelklick", &E::intEinstellungenBeiDoppelklick, u"0", B { 0, 4 } },
    { u"AutoTagAktuell", &E::strEinstellungenAutoTagAktuell, u"" },
    { u"TAGAutomatischSpeichern", &E::intEinstellungenTAGAutomatischSpeichern, u"0", anAus },
    { u"AutoTagUnterstrichEntfernen", &E::intEinstellungenAutoTagUnterstrichEntfernen, u"1", anAus },
    { u"WinampLautstärke", &E::intEinstellungenWinampLautstärke, u"128", B { 0, 255 } },
    { u"WinampBalance", &E::intEinstellungenWinampBalance, u"0", B { -127, 127 } },
    { u"AutoTagAusschlußLeer", &E::AutoTagAusschlüsseLeer, u"-1", B { -1, 1 } },
    { u"NichtVerfügbarFragen", &E::intEinstellungenNichtVerfügbarFragen, u"1", anAus },
    { u"FarbeFunktionen", &E::lngEinstellungenFarbeFunktionen, nullptr, farbe, &FarbProfil::FarbeFunktionen },
    { u"FarbeFunktionenHintergrund", &E::lngEinstellungenFarbeFunktionenHintergrund, nullptr, farbe,
        &FarbProfil::FarbeFunktionenHintergrund },
    { u"FarbeListen", &E::lngEinstellungenFarbeListen, nullptr, farbe, &FarbProfil::FarbeListen },
    { u"FarbeListenHintergrund", &E::lngEinstellungenFarbeListenHintergrund, nullptr, farbe,
        &FarbProfil::FarbeListenHintergrund },
    { u"FarbeÜberschrift", &E::lngEinstellungenFarbeÜberschrift, nullptr, farbe, &FarbProfil::FarbeÜberschrift },
    { u"FarbeBeschreibungen", &E::lngEinstellungenFarbeBeschreibungen, nullptr, farbe,
        &FarbProfil::FarbeBeschreibungen },
    { u"FarbeFunktionenBesucht", &E::lngEinstellungenFarbeFunktionenBesucht, nullptr, farbe,
        &FarbProfil::FarbeFunktionenBesucht },
    { u"FarbeRahmen", &E::lngEinstellungenFarbeRahmen, nullptr, farbe, &FarbProfil::FarbeRahmen },
    { u"FarbeÜberschriftHintergrund", &E::lngEinstellungenFarbeÜberschriftHintergrund, nullptr, farbe,
        &FarbProfil::FarbeÜberschriftHintergrund },
    { u"FunktionenUnterstreichen", &E::intEinstellungenFunktionenUnterstreichen, nullptr, anAus,
        &FarbProfil::FunktionenUnterstreichen },
    { u"AutoCompleteVerwenden", &E::intEinstellungenAutoCompleteVerwenden, u"1", anAus },
    { u"UmbenennenEingabeID3", &E::strEinstellungenUmbenennenEingabeID3, u"%Interpret% - %Titel%" },
    { u"UmbenennenEingabeNeuAnfang", &E::strEinstellungenUmbenennenEingabeNeuAnfang, u"" },
    { u"UmbenennenEingabeNeuZahl", &E::strEinstellungenUmbenennenEingabeNeuZahl, u"0" },
    { u"UmbenennenEingabeNeuEnde", &E::strEinstellungenUmbenennenEingabeNeuEnde, u"" },
    { u"UmbenennenEingabeErsetzenText", &E::strEinstellungenUmbenennenEingabeErsetzenText, u"" },
    { u"UmbenennenEingabeErsetzenDurch", &E::strEinstellungenUmbenennenEingabeErsetzenDurch, u"" },
    { u"UmbenennenEingabeSchreibweise", &E::intEinstellungenUmbenennenEingabeSchreibweise, u"0", B { 0, 4 } },
    { u"UmbenennenEingabeDateiEndung", &E::strEinstellungenUmbenennenEingabeDateiEndung, u"mp3" },
    { u"Auswahlliste", &E::intEinstellungenAuswahlliste, u"1", anAus },
    { u"BeendenReaktion", &E::intEinstellungenBeendenReaktion, u"0", B { 0, 3 } },
    { u"RegelmäßigSpeichernAlle", &E::intEinstellungenRegelmäßigSpeichernAlle, u"0", B { 0, 1000 } },
    { u"AbspielStatistikSpeichern", &E::intEinstellungenAbspielStatistikSpeichern, u"1", anAus },
    { u"AutoDJFindeAnzahl", &E::strEinstellungenAutoDJFindeAnzahl, u"10" },
    { u"AutoDJAuslassenZeit", &E::strEinstellungenAutoDJAuslassenZeit, u"1" },
    { u"AutoDJAuslassenGröße", &E::intEinstellungenAutoDJAuslassenGröße, u"2", B { 0, 2 } },
    { u"AutoDJAuslassenVorKurzem", &E::intEinstellungenAutoDJAuslassenVorKurzem, u"0", anAus },
    { u"AutoDJFindenVorLängerem", &E::intEinstellungenAutoDJFindenVorLängerem, u"0", anAus },
    { u"SucheNichtBeiAuswahl", &E::intEinstellungenSucheNichtBeiAuswahl, u"1", anAus },
    { u"SucheNichtBeiTAGEditor", &E::intEinstellungenSucheNichtBeiTAGEditor, u"1", anAus },
    { u"StartBildschirmNichtBeiSpeichern", &E::intEinstellungenStartBildschirmNichtBeiSpeichern, u"0", anAus },
    { u"StartBildschirmNichtBeiLaden", &E::intEinstellungenStartBildschirmNichtBeiLaden, u"0", anAus },
    { u"TAGsProzentHinzufügen", &E::lngEinstellungenTAGsProzentHinzufügen, u"25", B { 0, 100 } },
    { u"TAGsBytesSuchen", &E::lngEinstellungenTAGsBytesSuchen, u"102400", B { 0, std::numeric_limits<qint32>::max() } },
    { u"TippsAktueller", &E::intEinstellungenTippsAktueller, u"1", B { 0, TippAnzahl } },
    { u"UmbenennenAttributeA", &E::intEinstellungenUmbenennenAttributeA, u"0", anAus },
    { u"UmbenennenAttributeH", &E::intEinstellungenUmbenennenAttributeH, u"0", anAus },
    { u"UmbenennenAttributeR", &E::intEinstellungenUmbenennenAttributeR, u"0", anAus },
    { u"UmbenennenAttributeS", &E::intEinstellungenUmbenennenAttributeS, u"0", anAus },
    { u"AusführenPfad", &E::strEinstellungenAusführenPfad, u"" },
    { u"TAGAutomatischSpeichernV2", &E::intEinstellungenTAGAutomatischSpeichernV2, u"0", anAus },
    { u"UmbenennenEingabeErsetzenDateiEndung", &E::strEinstellungenUmbenennenEingabeErsetzenDateiEndung,
        u"inanderemordner" },
    { u"TAGsSoftwareFeldSchreiben", &E::lngEinstellungenTAGsSoftwareFeldSchreiben, u"1", anAus },
    { u"Beschreibungsleiste", &E::intEinstellungenBeschreibungsleiste, u"1", anAus },
    { u"SperreAktiv", &E::intEinstellungenSperreAktiv, u"0", anAus },
    { u"BackupsSpeichern", &E::intEinstellungenBackupsSpeichern, u"0", anAus },
    { u"LeereOrdnerLöschen", &E::intEinstellungenLeereOrdnerLöschen, u"1", anAus },
    { u"AudioplayerNachrichtZeigen", &E::intEinstellungenAudioplayerNachrichtZeigen, u"1", anAus },
    { u"SchnellsucheZeigen", &E::intEinstellungenSchnellsucheZeigen, u"1", anAus },
    { u"SucheDirektStarten", &E::intEinstellungenSucheDirektStarten, u"0", anAus },
    { u"SucheNachEingabetaste", &E::intEinstellungenSucheNachEingabetaste, u"0", anAus },
    { u"HinzufügenZusammenfassungZeigen", &E::intEinstellungenHinzufügenZusammenfassungZeigen, u"1", anAus },
    { u"StartInTray", &E::intEinstellungenStartInTray, u"0", anAus },
    { u"AutoDJID3v1Verwenden", &E::intEinstellungenAutoDJID3v1Verwenden, u"1", anAus },
    { u"AutoDJID3v2Verwenden", &E::intEinstellungenAutoDJID3v2Verwenden, u"0", anAus },
    { u"GenreBevorzugteLeer", &E::GenreBevorzugteLeer, u"1", anAus },
    { u"TAGAutomatischSpeichernLyrics", &E::intEinstellungenTAGAutomatischSpeichernLyrics, u"0", anAus },
    { u"BackupsSpeichernIntervall", &E::intEinstellungenBackupsSpeichernIntervall, u"12", B { 1, 1000 } },
    { u"BackupsSpeichernKopienBehalten", &E::intEinstellungenBackupsSpeichernKopienBehalten, u"5", B { 1, 366 } },
    { u"AudioPlayerBlinken", &E::intEinstellungenAudioPlayerBlinken, u"1", anAus },
    { u"KopierenÜberschreiben", &E::intEinstellungenKopierenÜberschreiben, u"0", B { 0, 4 } },
    { u"KopierenStrukturÜbernehmen", &E::intEinstellungenKopierenStrukturÜbernehmen, u"0", anAus },
    { u"FremderIndexNachricht", &E::intEinstellungenFremderIndexNachricht, u"1", anAus },
    { u"HinzufügenKopieren", &E::intEinstellungenHinzufügenKopieren, u"0", anAus },
    { u"NichtVerfügbarExistierenNicht", &E::intEinstellungenNichtVerfügbarExistierenNicht, u"0", anAus },
    { u"NichtVerfügbarNetzwerkIstWechselmedium", &E::intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium, u"1",
        anAus },
    { u"CDDBServer", &E::strEinstellungenCDDBServer, CDDBServerStandard },
    { u"CDDBEmail", &E::strEinstellungenCDDBEmail, CDDBEmailStandard },
    { u"CDDBVariousErsetzen", &E::intEinstellungenCDDBVariousErsetzen, u"1", anAus },
    { u"SucheVorschlägeErstellen", &E::intEinstellungenSucheVorschlägeErstellen, u"1", anAus },
    { u"SucheAlsWortStandard", &E::intEinstellungenSucheAlsWortStandard, u"0", anAus },
    { u"UmbenennenErsetzenPfadVerwenden", &E::intEinstellungenUmbenennenErsetzenPfadVerwenden, u"0", anAus },
    { u"ID3v2GenreZahlenEntfernen", &E::intEinstellungenID3v2GenreZahlenEntfernen, u"0", anAus },
    { u"AutomtischSpeichernNurBeiEingaben", &E::strEinstellungenAutomtischSpeichernNurBeiEingaben, u"1" },
    { u"PlayerAusblendenBeiStopp", &E::intEinstellungenPlayerAusblendenBeiStopp, u"0", anAus },
    { u"ListeFont", &E::strEinstellungenListeFont, u"Tahoma" },
    { u"ListeFontBold", &E::intEinstellungenListeFontBold, u"0", anAus },
    { u"ListeFontItalic", &E::intEinstellungenListeFontItalic, u"0", anAus },
    { u"ListeFontUnderline", &E::intEinstellungenListeFontUnderline, u"0", anAus },
    { u"ListeFontStrikeThrough", &E::intEinstellungenListeFontStrikeThrough, u"0", anAus },
    { u"lngEinstellungenListeFontSize", &E::lngEinstellungenListeFontSize, u"8,25", B { 1, 512 } },
    { u"Sperre", &E::strEinstellungenSperre, u"" },
};
// Adding or removing a row must update this count; the row order is the order in which values are
// read and written.
static_assert(std::size(tabelle) == 114);

// Must match the table default of Mp3TagLesen; Lesen also takes missing trailing characters from
// it.
const QString mp3TagLesenStandard = QStringLiteral("101");

// Resizes to a single element; ListeOhneEinträge treats that one empty entry as an empty list.
void ListeLeeren(Feld<QString>& liste)
{
    liste.dimensionieren(1, false);
}

// Keine Einträge, oder nur der eine leere, der für die leere Liste steht.
bool ListeOhneEinträge(const Feld<QString>& liste)
{
    return liste.leer() || (liste.obergrenze() == 1 && liste[1].isEmpty());
}

// Liest "<stamm>1", "<stamm>2", … bis zur ersten Lücke.
void ListeLesen(EinstellungenZustand& e, const QString& schlüssel, const QString& stamm, quint32 wurzel,
    Feld<QString>& liste, qint16& leer)
{
    // Reading stops at the first number that SpezielleEinstellungLesen does not deliver, so stored
    // "X1", "X2", "X4" give two entries. If nothing is read, the list becomes the single empty
    // entry and the flag becomes 1, so a flag of 0 with no stored entries corrects itself.
    Feld<QString> gelesen;
    for (qsizetype n = 1;; ++n) {
        QString wert;
        if (!SpezielleEinstellungLesen(e, schlüssel, stamm + QString::number(n), &wert, QString(), wurzel))
            break;
        gelesen.anhängen(wert);
    }
    if (gelesen.leer()) {
        ListeLeeren(liste);
        leer = 1;
    } else {
        liste = std::move(gelesen);
        leer = 0;
    }
}

// Schreibt die Einträge (außer bei Flag 1) und löscht die Nummern dahinter bis
// zur ersten Lücke.
void ListeSpeichern(
    EinstellungenZustand& e, const QString& schlüssel, const QString& stamm, const Feld<QString>& liste, qint16 leer)
{
    // With flag 1 nothing is written and n stays 0, so the loop below deletes every stored entry
    // from number 1 up to the first gap. Otherwise it deletes the stale numbers past the new end:
    // a list shrinking from 5 entries to 3 writes 1 to 3, deletes 4 and 5, and stops at the
    // missing 6. Deletion only looks under HKEY_CURRENT_USER.
    qsizetype n = 0;
    if (leer != 1) {
        for (qsizetype i = 1; i <= liste.obergrenze(); ++i)
            SpezielleEinstellungSpeichern(e, schlüssel, stamm + QString::number(i), liste[i]);
        n = liste.obergrenze();
    }
    for (qsizetype i = n + 1;; ++i) {
        const QString name = stamm + QString::number(i);
        QVariant vorhanden;
        if (!ValueLesen(e.registry, HKEY_CURRENT_USER, schlüssel, name, vorhanden))
            break;
        ValueLöschen(e.registry, HKEY_CURRENT_USER, schlüssel, name);
    }
}

qint16 BalanceBegrenzen(qint16 balance)
{
    // Weiter reichen weder der Regler noch der Player.
    return qint16(qBound(-127, int(balance), 127));
}

// Die Zahl, die eine Variable jetzt hält.
qint64 Zahlwert(EinstellungsZiel ziel)
{
    // The variant holds a pointer to a 16-bit or a 32-bit member; either value is widened to
    // qint64.
    if (qint16* const* zahl16 = std::get_if<qint16*>(&ziel))
        return **zahl16;
    return *std::get<qint32*>(ziel);
}

// Was gespeichert ist und außerhalb des Bereichs liegt (auch ein Text, der
// keine Zahl ist, ein Wert eines anderen Typs und eine Zahl, die nicht in 16
// Bit passt), bekommt den Standard. Die Zeile fürs Protokoll, oder nichts.
std::optional<QString> ZahlHalten(EinstellungenZustand& e, const QString& schlüssel, const EinstellungDefinition& d,
    quint32 wurzel, const QString& standard)
{
    // Text rows have no bereich, and a value that is not stored already got its default during
    // reading, so neither produces a line.
    const QString name = QString::fromUtf16(d.wert);
    QVariant gespeichert;
    if (!d.bereich || !ValueLesen(e.registry, wurzel, schlüssel, name, gespeichert))
        return std::nullopt;
    const std::optional<qint64> zahl = EinstellungZahl(gespeichert);
    if (zahl && d.bereich->enthält(*zahl))
        return std::nullopt;
    // Only here is the variable overwritten with the default, after SpezielleEinstellungLesen had
    // already stored the bad value. For WinampLautstärke stored as 300 the variable becomes 128
    // and the line reads "Der Wert 'WinampLautstärke' (300) liegt nicht zwischen 0 und 255; es
    // gilt der Standard 128."
    const EinstellungsZiel ziel = EinstellungVariable(e, d);
    EinstellungWandeln(standard, ziel);
    const QString wert = zahl ? QString::number(*zahl) : QStringLiteral("keine Zahl");
    // The default is shown as the variable now holds it after EinstellungWandeln, not as the raw
    // default text.
    const QString rest = QStringLiteral("; es gilt der Standard %1.").arg(Zahlwert(ziel));
    // Colour ranges also admit system colours outside unten..oben, so a bare range would misstate
    // what is allowed; these rows get the "keine Farbe" wording instead.
    if (d.bereich->systemfarben)
        return QStringLiteral("Der Wert '%1' (%2) ist keine Farbe").arg(name, wert) + rest;
    return QStringLiteral("Der Wert '%1' (%2) liegt nicht zwischen %3 und %4")
               .arg(name, wert)
               .arg(d.bereich->unten)
               .arg(d.bereich->oben)
        + rest;
}

// Liest jede Einstellung und jede Liste; zurück kommt für jede Zahl, die
// ihren Standard bekam, eine Zeile fürs Protokoll.
QStringList Lesen(EinstellungenZustand& e, const Konstanten& k, const QString& schlüssel)
{
    // Captured once: in reset mode, range checks are skipped and the lists get their defaults.
    const bool zurücksetzen = e.EinstellungenZurücksetzen;

    // Hat der Benutzer noch nie gestartet, gelten die Vorgaben des Rechners,
    // sofern es dort welche gibt.
    SpezielleEinstellungLesen(
        e, schlüssel, QStringLiteral("Start"), &e.intEinstellungenStart, QStringLiteral("0"), HKEY_CURRENT_USER);
    // A zero Start in HKEY_CURRENT_USER is taken as a first start; if HKEY_LOCAL_MACHINE then
    // holds a nonzero Start, every table value and every list is read from there. Otherwise
    // everything comes from HKEY_CURRENT_USER.
    quint32 wurzel = HKEY_CURRENT_USER;
    if (e.intEinstellungenStart == 0) {
        SpezielleEinstellungLesen(
            e, schlüssel, QStringLiteral("Start"), &e.intEinstellungenStart, QStringLiteral("0"), HKEY_LOCAL_MACHINE);
        if (e.intEinstellungenStart != 0)
            wurzel = HKEY_LOCAL_MACHINE;
    }

    QStringList gehalten;
    for (const EinstellungDefinition& d : tabelle) {
        const QString standard = EinstellungStandard(d, k);
        // Start is in the table too, so it is read again here from the chosen root.
        SpezielleEinstellungLesen(e, schlüssel, QString::fromUtf16(d.wert), EinstellungVariable(e, d), standard, wurzel);
        if (zurücksetzen)
            continue;
        if (std::optional<QString> zeile = ZahlHalten(e, schlüssel, d, wurzel, standard))
            gehalten << *zeile;
    }

    // Was kein Hash ist (auch ein Kennwort in alter Form), sperrt nicht.
    if (!KennwortHashGültig(e.strEinstellungenSperre))
        e.strEinstellungenSperre.clear();

    // Only on a first start: the player path is looked up, and the add parameter is replaced only
    // while it still equals the standard, so a stored value is kept.
    if (e.intEinstellungenStart == 0) {
        e.strEinstellungenWinampPfad = WinampPfadLesen(e);
        // Der Standard-Schalter passt nicht zu jedem Player; für einen
        // bekannten nimmt der erste Start dessen Schalter.
        if (!e.strEinstellungenWinampPfad.isEmpty()
            && e.strEinstellungenWinampParameterHinzufügen == QStringView(WinampParameterHinzufügenStandard)) {
            if (const std::optional<QString> schalter = PlayerHinzufügenParameter(e.strEinstellungenWinampPfad))
                e.strEinstellungenWinampParameterHinzufügen = *schalter;
        }
    }

    // Seine Benutzer sehen nur die ersten drei Zeichen an.
    QString& mp3 = e.strEinstellungenMp3TagLesen;
    // An empty value becomes "101"; a shorter one is filled from the default's tail, so "0"
    // becomes "001"; a value containing NUL is reset.
    if (mp3.isEmpty())
        mp3 = mp3TagLesenStandard;
    else if (mp3.size() < 3)
        mp3 += mp3TagLesenStandard.mid(mp3.size());
    else if (mp3.contains(QChar(0)))
        mp3 = mp3TagLesenStandard;

    // Frühere Fassungen speicherten einen leeren Server; damit scheiterte jedes "&Ok" der Optionen.
    if (e.strEinstellungenCDDBServer.trimmed().isEmpty())
        e.strEinstellungenCDDBServer = QString::fromUtf16(CDDBServerStandard);

    // A flag other than 0 or 1, or reset mode, clears the list and sets flag 1; flag 1 only clears
    // it; flag 0 reads the numbered entries, and ListeLesen may still set flag 1.
    if (zurücksetzen || (e.AutoTagAusschlüsseLeer != 0 && e.AutoTagAusschlüsseLeer != 1)) {
        ListeLeeren(e.AutoTagAusschlüsse);
        e.AutoTagAusschlüsseLeer = 1;
    } else if (e.AutoTagAusschlüsseLeer == 1) {
        ListeLeeren(e.AutoTagAusschlüsse);
    } else {
        ListeLesen(
            e, schlüssel, QStringLiteral("AutoTagAusschluß"), wurzel, e.AutoTagAusschlüsse, e.AutoTagAusschlüsseLeer);
    }

    if (zurücksetzen || (e.AutoTagLeer != 0 && e.AutoTagLeer != 1)) {
        // Reset gives the standard formats from the constants, with flag 1 only when those are
        // empty.
        e.AutoTagFormate = k.StandardAutoTagFormate;
        e.AutoTagLeer = 0;
        if (e.AutoTagFormate.leer()) {
            ListeLeeren(e.AutoTagFormate);
            e.AutoTagLeer = 1;
        }
    } else if (e.AutoTagLeer == 1) {
        ListeLeeren(e.AutoTagFormate);
    } else {
        ListeLesen(e, schlüssel, QStringLiteral("AutoTagFormate"), wurzel, e.AutoTagFormate, e.AutoTagLeer);
    }

    // Die Lieblings-Genres bleiben beim Zurücksetzen, wie sie sind. Eine Liste
    // ohne Einträge bekommt dabei Flag 1: mit 0 stünde ein leeres Genre in
    // jeder Genre-Liste und würde so auch gespeichert.
    if (zurücksetzen || (e.GenreBevorzugteLeer != 0 && e.GenreBevorzugteLeer != 1)) {
        // Kept entries stay; only the flag is derived from whether the list has any.
        if (ListeOhneEinträge(e.GenreBevorzugte)) {
            ListeLeeren(e.GenreBevorzugte);
            e.GenreBevorzugteLeer = 1;
        } else {
            e.GenreBevorzugteLeer = 0;
        }
    } else if (e.GenreBevorzugteLeer == 1) {
        ListeLeeren(e.GenreBevorzugte);
    } else {
        ListeLesen(e, schlüssel, QStringLiteral("GenreBevorzugte"), wurzel, e.GenreBevorzugte, e.GenreBevorzugteLeer);
    }
    return gehalten;
}

// Jede Meldung der Registrierung ins Protokoll; was der Benutzer wissen muss,
// dazu einmal in einem Fenster (beim Start, sobald die Einstellungen gelesen
// sind, auch wenn die Datei schon vorher gelesen wurde).
void MeldungenProtokollieren(Programm& p, const QString& prozedur)
{
    // Each message is fetched and so removed from the store, so a later call does not log it
    // again; lines take the form "prozedur: Fehler - message time".
    for (const QString& meldung : p.einstellungen.registry.meldungenAbholen())
        ProtokollSchreiben(
            p, prozedur + QStringLiteral(": Fehler - ") + meldung + QLatin1Char(' ') + JetztText(p.uhr), false);
    for (const QString& meldung : p.einstellungen.registry.fensterMeldungenAbholen())
        p.ui.Meldung(meldung, MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
}

// Würde die Einstellungsdatei zu groß, schreibt die Registrierung sie nicht
// und behält die alte: ohne ein Wort gingen die Änderungen der Sitzung beim
// Beenden verloren. Das Fenster sagt es einmal, nicht bei jedem Speichern;
// erst nach einem gelungenen Speichern wieder. gespeichert: ob dieses
// Speichern jede Datei schrieb.
void ZuGroßMelden(Programm& p, bool gespeichert)
{
    // No oversized file after a full save re-arms the window. No oversized file after a save that
    // failed for another reason leaves the flag as it is. An oversized file that was already
    // reported stays silent.
    EinstellungenZustand& e = p.einstellungen;
    const QString datei = e.registry.zuGroßAbholen();
    if (datei.isEmpty()) {
        if (gespeichert)
            e.ZuGroßGemeldet = false;
        return;
    }
    if (e.ZuGroßGemeldet)
        return;
    e.ZuGroßGemeldet = true;
    p.ui.Meldung(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden: Die Datei '%1' wäre größer als "
                                "%2 MB und ließe sich beim nächsten Start nicht lesen. Sie bleibt, wie sie ist; was "
                                "Sie in dieser Sitzung an den Einstellungen geändert haben, geht beim Beenden "
                                "verloren, solange die Einstellungen so groß sind.\n\nDiese Meldung erscheint erst "
                                "nach einem gelungenen Speichern wieder.")
                     .arg(datei)
                     .arg(registryHöchstgröße / (1024 * 1024)),
                 MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
}

} // namespace

// Reads in reset mode with an empty key, so no range lines are produced and the lists get their
// defaults; the returned lines are discarded. The flag is cleared afterwards, so a later
// EinstellungenLesen checks ranges normally.
EinstellungenZustand::EinstellungenZustand()
{
    Konstanten k;
    KonstantenInitialisieren(k);
    EinstellungenZurücksetzen = true;
    Lesen(*this, k, QString());
    EinstellungenZurücksetzen = false;
}

// Values with the top bit set are negative when read as qint32; this admits exactly the 256
// indices of the lowest byte.
bool EinstellungBereich::enthält(qint64 zahl) const
{
    if (zahl >= unten && zahl <= oben)
        return true;
    // Eine Systemfarbe: das oberste Bit gesetzt, ihr Index im untersten Byte.
    return systemfarben && zahl >= qint64(qint32(0x80000000u)) && zahl <= qint64(qint32(0x800000FFu));
}

std::span<const EinstellungDefinition> EinstellungenTabelle()
{
    return tabelle;
}

EinstellungsZiel EinstellungVariable(EinstellungenZustand& e, const EinstellungDefinition& d)
{
    // Returns a pointer into e, valid only while e lives.
    return std::visit([&e](auto variable) -> EinstellungsZiel { return &(e.*variable); }, d.variable);
}

QString EinstellungStandard(const EinstellungDefinition& d, const Konstanten& k)
{
    // Rows without a text default are colour rows and take their default from colour profile 1, or
    // from a default-constructed profile if that entry is not valid.
    if (d.standard)
        return QString::fromUtf16(d.standard);
    const FarbProfil profil1 = k.FarbProfile.gültig(1) ? k.FarbProfile[1] : FarbProfil {};
    if (const auto* feld = std::get_if<quint32 FarbProfil::*>(&d.profil))
        return QString::number(qint32(profil1.**feld));
    if (const auto* feld = std::get_if<qint16 FarbProfil::*>(&d.profil))
        return QString::number(profil1.**feld);
    return {};
}

// The backslash separates key levels, so titel "X" gives "Software\X".
QString EinstellungenSchlüssel(const QString& titel)
{
    return QStringLiteral("Software\\") + titel;
}

void EinstellungenLesen(Programm& p)
{
    const QStringList gehalten = Lesen(p.einstellungen, p.konstanten, EinstellungenSchlüssel(p.anwendung.titel));
    // Store messages are logged before the lines about replaced values.
    MeldungenProtokollieren(p, QStringLiteral("EinstellungenLesen"));
    for (const QString& zeile : gehalten)
        ProtokollSchreiben(p, QStringLiteral("EinstellungenLesen: ") + zeile + QLatin1Char(' ') + JetztText(p.uhr), false);
}

void EinstellungenSpeichern(Programm& p)
{
    EinstellungenZustand& e = p.einstellungen;
    const QString schlüssel = EinstellungenSchlüssel(p.anwendung.titel);

    // Alle Werte in einem Schreibvorgang: die Datei ist danach ganz alt oder ganz neu.
    e.registry.sammelnBeginnen();
    if (!RegistrySchlüsselExistiert(e.registry, HKEY_CURRENT_USER, schlüssel))
        e.registry.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel);

    // The stored balance is clamped before writing, so the variable in memory changes too.
    e.intEinstellungenWinampBalance = BalanceBegrenzen(e.intEinstellungenWinampBalance);
    for (const EinstellungDefinition& d : tabelle) {
        QVariant wert = std::visit(
            [&e](auto variable) {
                using T = std::remove_reference_t<decltype(e.*variable)>;
                // Each member is wrapped with its exact type, qint16, qint32 or QString.
                return QVariant::fromValue<T>(e.*variable);
            },
            d.variable);
        // Nur ein Hash wird gespeichert, nie etwas, das ein Kennwort im Klartext sein könnte.
        const auto* text = std::get_if<QString EinstellungenZustand::*>(&d.variable);
        // Only the lock row is compared by member pointer; a value that is not a hash is stored as
        // empty text.
        if (text && *text == &EinstellungenZustand::strEinstellungenSperre
            && !KennwortHashGültig(e.strEinstellungenSperre))
            wert = QString();
        SpezielleEinstellungSpeichern(e, schlüssel, QString::fromUtf16(d.wert), wert);
    }

    ListeSpeichern(e, schlüssel, QStringLiteral("AutoTagAusschluß"), e.AutoTagAusschlüsse, e.AutoTagAusschlüsseLeer);
    ListeSpeichern(e, schlüssel, QStringLiteral("AutoTagFormate"), e.AutoTagFormate, e.AutoTagLeer);
    ListeSpeichern(e, schlüssel, QStringLiteral("GenreBevorzugte"), e.GenreBevorzugte, e.GenreBevorzugteLeer);

    // Reports whether every file was written; ZuGroßMelden uses this to re-arm its window.
    const bool gespeichert = e.registry.sammelnBeenden();
    MeldungenProtokollieren(p, QStringLiteral("EinstellungenSpeichern"));
    ZuGroßMelden(p, gespeichert);
}

void EinstellungenDiensteEinrichten(EinstellungenZustand& e, const QString& titel)
{
    // Binds HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, the two roots Lesen uses, to their files
    // from RegistryStandardPfade, and sets up the player search.
    const RegistryPfade pfade = RegistryStandardPfade(titel);
    e.registry.anDatei(HKEY_CURRENT_USER, pfade.hkcu, false);
    e.registry.anDatei(HKEY_LOCAL_MACHINE, pfade.hklm, true);
    e.playerSuche = SystemPlayerSuche();
}

void SperrePasswortSetzen(EinstellungenZustand& e, const QString& kennwort)
{
    // Only the hash in memory changes; it is stored on the next EinstellungenSpeichern.
    e.strEinstellungenSperre = KennwortHashBilden(kennwort, e.KennwortIterationenNeu);
}

bool SperrePasswortPrüfen(const EinstellungenZustand& e, const QString& eingabe)
{
    // With no lock set, only empty input passes.
    if (e.strEinstellungenSperre.isEmpty())
        return eingabe.isEmpty();
    return KennwortHashPrüfen(e.strEinstellungenSperre, eingabe);
}

namespace {

QString ErlaubnisSchlüssel(const Programm& p, const QString& liste)
{
    // Gives, for example, "Software\<titel>\<liste>".
    return EinstellungenSchlüssel(p.anwendung.titel) + QLatin1Char('\\') + liste;
}

} // namespace

QStringList ErlaubnisseLesen(Programm& p, const QString& liste)
{
    Registry& reg = p.einstellungen.registry;
    const QString schlüssel = ErlaubnisSchlüssel(p, liste);
    QStringList einträge;
    // Numbers are read from 1 up to the first missing one; values that are not text are skipped
    // without ending the loop.
    for (int i = 1;; ++i) {
        const std::optional<RegistryWert> w = reg.wertLesen(HKEY_CURRENT_USER, schlüssel, QString::number(i));
        if (!w)
            break;
        if (w->typ == RegistryWert::Typ::Text)
            einträge << w->text;
    }
    return einträge;
}

bool ErlaubnisVorhanden(Programm& p, const QString& liste, const QString& eintrag)
{
    // Exact, case-sensitive comparison.
    return ErlaubnisseLesen(p, liste).contains(eintrag, Qt::CaseSensitive);
}

void ErlaubnisHinzufügen(Programm& p, const QString& liste, const QString& eintrag)
{
    if (ErlaubnisVorhanden(p, liste, eintrag))
        return;
    Registry& reg = p.einstellungen.registry;
    const QString schlüssel = ErlaubnisSchlüssel(p, liste);
    // A value of any type occupies its number, so with 1 and 2 present the new entry becomes 3.
    int n = 1;
    while (reg.wertLesen(HKEY_CURRENT_USER, schlüssel, QString::number(n)))
        ++n;
    // Der Schlüssel entsteht auch, wenn sich die Datei nicht schreiben lässt:
    // die Erlaubnis gilt dann in dieser Sitzung, und ein späteres Speichern nimmt sie mit.
    reg.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel);
    // Writes directly rather than in a collecting write, so the store messages and the size report
    // are handled here.
    const bool gespeichert
        = reg.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QString::number(n), RegistryWert::Text(eintrag));
    MeldungenProtokollieren(p, QStringLiteral("ErlaubnisHinzufügen"));
    ZuGroßMelden(p, gespeichert);
}

void SperreUmschalten(Programm& p, bool sperren, int tastenCode, int umschalt, const std::function<void()>& sperreZeigen)
{
    auto& e = p.einstellungen;
    // Unlocking always clears the flag and saves.
    if (!sperren) {
        e.intEinstellungenSperreAktiv = 0;
        EinstellungenSpeichern(p);
        return;
    }
    // Locking needs a lock password, key code 80 and the Ctrl bit; otherwise nothing changes and
    // nothing is saved.
    if (e.strEinstellungenSperre.isEmpty() || tastenCode != 80 || (umschalt & UmschaltStrg) == 0)
        return;
    e.intEinstellungenSperreAktiv = 1;
    EinstellungenSpeichern(p);
    // The callback runs only after the save and only if one is given.
    if (sperreZeigen)
        sperreZeigen();
}
