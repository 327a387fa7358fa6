#include "Einstellungen.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "platform/UiPort.h"

namespace {

// Jeder Wert in der Reihenfolge, in der Lesen und Speichern ihn behandeln.
const EinstellungDefinition tabelle[] = {
    { u"Dateiname", &EinstellungenZustand::strEinstellungenDateiname, u"" },
    { u"Mp3TagLesen", &EinstellungenZustand::strEinstellungenMp3TagLesen, u"101" },
    { u"WinampPfad", &EinstellungenZustand::strEinstellungenWinampPfad, u"" },
    { u"FensterHeight", &EinstellungenZustand::lngEinstellungenFensterHeight, u"0" },
    { u"FensterLeft", &EinstellungenZustand::lngEinstellungenFensterLeft, u"0" },
    { u"FensterTop", &EinstellungenZustand::lngEinstellungenFensterTop, u"0" },
    { u"FensterWidth", &EinstellungenZustand::lngEinstellungenFensterWidth, u"0" },
    { u"FensterMax", &EinstellungenZustand::intEinstellungenFensterMax, u"0" },
    { u"Start", &EinstellungenZustand::intEinstellungenStart, u"0" },
    { u"WinampParameterAbspielen", &EinstellungenZustand::strEinstellungenWinampParameterAbspielen, u"" },
    { u"WinampParameterHinzufügen", &EinstellungenZustand::strEinstellungenWinampParameterHinzufügen,
        WinampParameterHinzufügenStandard },
    { u"DateiAutomatischSpeichern", &EinstellungenZustand::intEinstellungenDateiAutomatischSpeichern, u"1" },
    { u"HinzufügenKeineDoppelten", &EinstellungenZustand::intEinstellungenHinzufügenKeineDoppelten, u"1" },
    { u"HinzufügenUnterordner", &EinstellungenZustand::intEinstellungenHinzufügenUnterordner, u"1" },
    { u"StartBildschirm", &EinstellungenZustand::intEinstellungenStartBildschirm, u"1" },
    { u"AutoTagFelderLöschen", &EinstellungenZustand::intEinstellungenAutoTagFelderLöschen, u"0" },
    { u"AutoTagLeer", &EinstellungenZustand::AutoTagLeer, u"-1" },
    { u"KopierenOrdner", &EinstellungenZustand::strEinstellungenKopierenOrdner, u"" },
    { u"KopierenModus", &EinstellungenZustand::intEinstellungenKopierenModus, u"0" },
    { u"ExportDatei", &EinstellungenZustand::strEinstellungenExportDatei, u"" },
    { u"ExportModus", &EinstellungenZustand::intEinstellungenExportModus, u"0" },
    { u"ExportUntermodus", &EinstellungenZustand::intEinstellungenExportUntermodus, u"0" },
    { u"ExportStriche", &EinstellungenZustand::intEinstellungenExportStriche, u"1" },
    { u"PlaylistFürWinamp", &EinstellungenZustand::intEinstellungenPlaylistFürWinamp, u"1" },
    { u"BeiDoppelklick", &EinstellungenZustand::intEinstellungenBeiDoppelklick, u"0" },
    { u"AutoTagAktuell", &EinstellungenZustand::strEinstellungenAutoTagAktuell, u"" },
    { u"TAGAutomatischSpeichern", &EinstellungenZustand::intEinstellungenTAGAutomatischSpeichern, u"0" },
    { u"AutoTagUnterstrichEntfernen", &EinstellungenZustand::intEinstellungenAutoTagUnterstrichEntfernen, u"1" },
    { u"WinampLautstärke", &EinstellungenZustand::intEinstellungenWinampLautstärke, u"128" },
    { u"WinampBalance", &EinstellungenZustand::intEinstellungenWinampBalance, u"0" },
    { u"AutoTagAusschlußLeer", &EinstellungenZustand::AutoTagAusschlüsseLeer, u"-1" },
    { u"NichtVerfügbarFragen", &EinstellungenZustand::intEinstellungenNichtVerfügbarFragen, u"1" },
    { u"FarbeFunktionen", &EinstellungenZustand::lngEinstellungenFarbeFunktionen, nullptr,
        &FarbProfil::FarbeFunktionen },
    { u"FarbeFunktionenHintergrund", &EinstellungenZustand::lngEinstellungenFarbeFunktionenHintergrund, nullptr,
        &FarbProfil::FarbeFunktionenHintergrund },
    { u"FarbeListen", &EinstellungenZustand::lngEinstellungenFarbeListen, nullptr, &FarbProfil::FarbeListen },
    { u"FarbeListenHintergrund", &EinstellungenZustand::lngEinstellungenFarbeListenHintergrund, nullptr,
        &FarbProfil::FarbeListenHintergrund },
    { u"FarbeÜberschrift", &EinstellungenZustand::lngEinstellungenFarbeÜberschrift, nullptr,
        &FarbProfil::FarbeÜberschrift },
    { u"FarbeBeschreibungen", &EinstellungenZustand::lngEinstellungenFarbeBeschreibungen, nullptr,
        &FarbProfil::FarbeBeschreibungen },
    { u"FarbeFunktionenBesucht", &EinstellungenZustand::lngEinstellungenFarbeFunktionenBesucht, nullptr,
        &FarbProfil::FarbeFunktionenBesucht },
    { u"FarbeRahmen", &EinstellungenZustand::lngEinstellungenFarbeRahmen, nullptr, &FarbProfil::FarbeRahmen },
    { u"FarbeÜberschriftHintergrund", &EinstellungenZustand::lngEinstellungenFarbeÜberschriftHintergrund, nullptr,
        &FarbProfil::FarbeÜberschriftHintergrund },
    { u"FunktionenUnterstreichen", &EinstellungenZustand::intEinstellungenFunktionenUnterstreichen, nullptr,
        &FarbProfil::FunktionenUnterstreichen },
    { u"AutoCompleteVerwenden", &EinstellungenZustand::intEinstellungenAutoCompleteVerwenden, u"1" },
    { u"UmbenennenEingabeID3", &EinstellungenZustand::strEinstellungenUmbenennenEingabeID3, u"%Interpret% - %Titel%" },
    { u"UmbenennenEingabeNeuAnfang", &EinstellungenZustand::strEinstellungenUmbenennenEingabeNeuAnfang, u"" },
    { u"UmbenennenEingabeNeuZahl", &EinstellungenZustand::strEinstellungenUmbenennenEingabeNeuZahl, u"0" },
    { u"UmbenennenEingabeNeuEnde", &EinstellungenZustand::strEinstellungenUmbenennenEingabeNeuEnde, u"" },
    { u"UmbenennenEingabeErsetzenText", &EinstellungenZustand::strEinstellungenUmbenennenEingabeErsetzenText, u"" },
    { u"UmbenennenEingabeErsetzenDurch", &EinstellungenZustand::strEinstellungenUmbenennenEingabeErsetzenDurch, u"" },
    { u"UmbenennenEingabeSchreibweise", &EinstellungenZustand::intEinstellungenUmbenennenEingabeSchreibweise, u"0" },
    { u"UmbenennenEingabeDateiEndung", &EinstellungenZustand::strEinstellungenUmbenennenEingabeDateiEndung, u"mp3" },
    { u"Auswahlliste", &EinstellungenZustand::intEinstellungenAuswahlliste, u"1" },
    { u"BeendenReaktion", &EinstellungenZustand::intEinstellungenBeendenReaktion, u"0" },
    { u"RegelmäßigSpeichernAlle", &EinstellungenZustand::intEinstellungenRegelmäßigSpeichernAlle, u"0" },
    { u"AbspielStatistikSpeichern", &EinstellungenZustand::intEinstellungenAbspielStatistikSpeichern, u"1" },
    { u"AutoDJFindeAnzahl", &EinstellungenZustand::strEinstellungenAutoDJFindeAnzahl, u"10" },
    { u"AutoDJAuslassenZeit", &EinstellungenZustand::strEinstellungenAutoDJAuslassenZeit, u"1" },
    { u"AutoDJAuslassenGröße", &EinstellungenZustand::intEinstellungenAutoDJAuslassenGröße, u"2" },
    { u"AutoDJAuslassenVorKurzem", &EinstellungenZustand::intEinstellungenAutoDJAuslassenVorKurzem, u"0" },
    { u"AutoDJFindenVorLängerem", &EinstellungenZustand::intEinstellungenAutoDJFindenVorLängerem, u"0" },
    { u"SucheNichtBeiAuswahl", &EinstellungenZustand::intEinstellungenSucheNichtBeiAuswahl, u"1" },
    { u"SucheNichtBeiTAGEditor", &EinstellungenZustand::intEinstellungenSucheNichtBeiTAGEditor, u"1" },
    { u"StartBildschirmNichtBeiSpeichern", &EinstellungenZustand::intEinstellungenStartBildschirmNichtBeiSpeichern,
        u"0" },
    { u"StartBildschirmNichtBeiLaden", &EinstellungenZustand::intEinstellungenStartBildschirmNichtBeiLaden, u"0" },
    { u"TAGsProzentHinzufügen", &EinstellungenZustand::lngEinstellungenTAGsProzentHinzufügen, u"25" },
    { u"TAGsBytesSuchen", &EinstellungenZustand::lngEinstellungenTAGsBytesSuchen, u"102400" },
    { u"TippsAktueller", &EinstellungenZustand::intEinstellungenTippsAktueller, u"1" },
    { u"UmbenennenAttributeA", &EinstellungenZustand::intEinstellungenUmbenennenAttributeA, u"0" },
    { u"UmbenennenAttributeH", &EinstellungenZustand::intEinstellungenUmbenennenAttributeH, u"0" },
    { u"UmbenennenAttributeR", &EinstellungenZustand::intEinstellungenUmbenennenAttributeR, u"0" },
    { u"UmbenennenAttributeS", &EinstellungenZustand::intEinstellungenUmbenennenAttributeS, u"0" },
    { u"AusführenPfad", &EinstellungenZustand::strEinstellungenAusführenPfad, u"" },
    { u"TAGAutomatischSpeichernV2", &EinstellungenZustand::intEinstellungenTAGAutomatischSpeichernV2, u"0" },
    { u"UmbenennenEingabeErsetzenDateiEndung",
        &EinstellungenZustand::strEinstellungenUmbenennenEingabeErsetzenDateiEndung, u"inanderemordner" },
    { u"TAGsSoftwareFeldSchreiben", &EinstellungenZustand::lngEinstellungenTAGsSoftwareFeldSchreiben, u"1" },
    { u"Beschreibungsleiste", &EinstellungenZustand::intEinstellungenBeschreibungsleiste, u"1" },
    { u"SperreAktiv", &EinstellungenZustand::intEinstellungenSperreAktiv, u"0" },
    { u"BackupsSpeichern", &EinstellungenZustand::intEinstellungenBackupsSpeichern, u"0" },
    { u"LeereOrdnerLöschen", &EinstellungenZustand::intEinstellungenLeereOrdnerLöschen, u"1" },
    { u"AudioplayerNachrichtZeigen", &EinstellungenZustand::intEinstellungenAudioplayerNachrichtZeigen, u"1" },
    { u"SchnellsucheZeigen", &EinstellungenZustand::intEinstellungenSchnellsucheZeigen, u"1" },
    { u"SucheDirektStarten", &EinstellungenZustand::intEinstellungenSucheDirektStarten, u"0" },
    { u"SucheNachEingabetaste", &EinstellungenZustand::intEinstellungenSucheNachEingabetaste, u"0" },
    { u"HinzufügenZusammenfassungZeigen", &EinstellungenZustand::intEinstellungenHinzufügenZusammenfassungZeigen,
        u"1" },
    { u"StartInTray", &EinstellungenZustand::intEinstellungenStartInTray, u"0" },
    { u"AutoDJID3v1Verwenden", &EinstellungenZustand::intEinstellungenAutoDJID3v1Verwenden, u"1" },
    { u"AutoDJID3v2Verwenden", &EinstellungenZustand::intEinstellungenAutoDJID3v2Verwenden, u"0" },
    { u"GenreBevorzugteLeer", &EinstellungenZustand::GenreBevorzugteLeer, u"1" },
    { u"TAGAutomatischSpeichernLyrics", &EinstellungenZustand::intEinstellungenTAGAutomatischSpeichernLyrics, u"0" },
    { u"BackupsSpeichernIntervall", &EinstellungenZustand::intEinstellungenBackupsSpeichernIntervall, u"12" },
    { u"BackupsSpeichernKopienBehalten", &EinstellungenZustand::intEinstellungenBackupsSpeichernKopienBehalten, u"5" },
    { u"AudioPlayerBlinken", &EinstellungenZustand::intEinstellungenAudioPlayerBlinken, u"1" },
    { u"KopierenÜberschreiben", &EinstellungenZustand::intEinstellungenKopierenÜberschreiben, u"0" },
    { u"KopierenStrukturÜbernehmen", &EinstellungenZustand::intEinstellungenKopierenStrukturÜbernehmen, u"0" },
    { u"FremderIndexNachricht", &EinstellungenZustand::intEinstellungenFremderIndexNachricht, u"1" },
    { u"HinzufügenKopieren", &EinstellungenZustand::intEinstellungenHinzufügenKopieren, u"0" },
    { u"NichtVerfügbarExistierenNicht", &EinstellungenZustand::intEinstellungenNichtVerfügbarExistierenNicht, u"0" },
    { u"NichtVerfügbarNetzwerkIstWechselmedium",
        &EinstellungenZustand::intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium, u"1" },
    { u"CDDBServer", &EinstellungenZustand::strEinstellungenCDDBServer, CDDBServerStandard },
    { u"CDDBEmail", &EinstellungenZustand::strEinstellungenCDDBEmail, CDDBEmailStandard },
    { u"CDDBVariousErsetzen", &EinstellungenZustand::intEinstellungenCDDBVariousErsetzen, u"1" },
    { u"SucheVorschlägeErstellen", &EinstellungenZustand::intEinstellungenSucheVorschlägeErstellen, u"1" },
    { u"SucheAlsWortStandard", &EinstellungenZustand::intEinstellungenSucheAlsWortStandard, u"0" },
    { u"UmbenennenErsetzenPfadVerwenden", &EinstellungenZustand::intEinstellungenUmbenennenErsetzenPfadVerwenden,
        u"0" },
    { u"ID3v2GenreZahlenEntfernen", &EinstellungenZustand::intEinstellungenID3v2GenreZahlenEntfernen, u"0" },
    { u"AutomtischSpeichernNurBeiEingaben", &EinstellungenZustand::strEinstellungenAutomtischSpeichernNurBeiEingaben,
        u"1" },
    { u"PlayerAusblendenBeiStopp", &EinstellungenZustand::intEinstellungenPlayerAusblendenBeiStopp, u"0" },
    { u"ListeFont", &EinstellungenZustand::strEinstellungenListeFont, u"Tahoma" },
    { u"ListeFontBold", &EinstellungenZustand::intEinstellungenListeFontBold, u"0" },
    { u"ListeFontItalic", &EinstellungenZustand::intEinstellungenListeFontItalic, u"0" },
    { u"ListeFontUnderline", &EinstellungenZustand::intEinstellungenListeFontUnderline, u"0" },
    { u"ListeFontStrikeThrough", &EinstellungenZustand::intEinstellungenListeFontStrikeThrough, u"0" },
    { u"lngEinstellungenListeFontSize", &EinstellungenZustand::lngEinstellungenListeFontSize, u"8,25" },
    { u"Sperre", &EinstellungenZustand::strEinstellungenSperre, u"" },
};
static_assert(std::size(tabelle) == 114);

const QString mp3TagLesenStandard = QStringLiteral("101");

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

void Lesen(EinstellungenZustand& e, const Konstanten& k, const QString& schlüssel)
{
    const bool zurücksetzen = e.EinstellungenZurücksetzen;

    // Hat der Benutzer noch nie gestartet, gelten die Vorgaben des Rechners,
    // sofern es dort welche gibt.
    SpezielleEinstellungLesen(
        e, schlüssel, QStringLiteral("Start"), &e.intEinstellungenStart, QStringLiteral("0"), HKEY_CURRENT_USER);
    quint32 wurzel = HKEY_CURRENT_USER;
    if (e.intEinstellungenStart == 0) {
        SpezielleEinstellungLesen(
            e, schlüssel, QStringLiteral("Start"), &e.intEinstellungenStart, QStringLiteral("0"), HKEY_LOCAL_MACHINE);
        if (e.intEinstellungenStart != 0)
            wurzel = HKEY_LOCAL_MACHINE;
    }

    for (const EinstellungDefinition& d : tabelle)
        SpezielleEinstellungLesen(
            e, schlüssel, QString::fromUtf16(d.wert), EinstellungVariable(e, d), EinstellungStandard(d, k), wurzel);

    // Was kein Hash ist (auch ein Kennwort in alter Form), sperrt nicht.
    if (!KennwortHashGültig(e.strEinstellungenSperre))
        e.strEinstellungenSperre.clear();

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
    if (mp3.isEmpty())
        mp3 = mp3TagLesenStandard;
    else if (mp3.size() < 3)
        mp3 += mp3TagLesenStandard.mid(mp3.size());
    else if (mp3.contains(QChar(0)))
        mp3 = mp3TagLesenStandard;

    e.intEinstellungenWinampBalance = BalanceBegrenzen(e.intEinstellungenWinampBalance);
    // Frühere Fassungen speicherten einen leeren Server; damit scheiterte jedes "&Ok" der Optionen.
    if (e.strEinstellungenCDDBServer.trimmed().isEmpty())
        e.strEinstellungenCDDBServer = QString::fromUtf16(CDDBServerStandard);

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
}

// Jede Meldung der Registrierung ins Protokoll; was der Benutzer wissen muss,
// dazu einmal in einem Fenster (beim Start, sobald die Einstellungen gelesen
// sind, auch wenn die Datei schon vorher gelesen wurde).
void MeldungenProtokollieren(Programm& p, const QString& prozedur)
{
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

EinstellungenZustand::EinstellungenZustand()
{
    Konstanten k;
    KonstantenInitialisieren(k);
    EinstellungenZurücksetzen = true;
    Lesen(*this, k, QString());
    EinstellungenZurücksetzen = false;
}

std::span<const EinstellungDefinition> EinstellungenTabelle()
{
    return tabelle;
}

EinstellungsZiel EinstellungVariable(EinstellungenZustand& e, const EinstellungDefinition& d)
{
    return std::visit([&e](auto variable) -> EinstellungsZiel { return &(e.*variable); }, d.variable);
}

QString EinstellungStandard(const EinstellungDefinition& d, const Konstanten& k)
{
    if (d.standard)
        return QString::fromUtf16(d.standard);
    const FarbProfil profil1 = k.FarbProfile.gültig(1) ? k.FarbProfile[1] : FarbProfil {};
    if (const auto* feld = std::get_if<quint32 FarbProfil::*>(&d.profil))
        return QString::number(qint32(profil1.**feld));
    if (const auto* feld = std::get_if<qint16 FarbProfil::*>(&d.profil))
        return QString::number(profil1.**feld);
    return {};
}

QString EinstellungenSchlüssel(const QString& titel)
{
    return QStringLiteral("Software\\") + titel;
}

void EinstellungenLesen(Programm& p)
{
    Lesen(p.einstellungen, p.konstanten, EinstellungenSchlüssel(p.anwendung.titel));
    MeldungenProtokollieren(p, QStringLiteral("EinstellungenLesen"));
}

void EinstellungenSpeichern(Programm& p)
{
    EinstellungenZustand& e = p.einstellungen;
    const QString schlüssel = EinstellungenSchlüssel(p.anwendung.titel);

    // Alle Werte in einem Schreibvorgang: die Datei ist danach ganz alt oder ganz neu.
    e.registry.sammelnBeginnen();
    if (!RegistrySchlüsselExistiert(e.registry, HKEY_CURRENT_USER, schlüssel))
        e.registry.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel);

    e.intEinstellungenWinampBalance = BalanceBegrenzen(e.intEinstellungenWinampBalance);
    for (const EinstellungDefinition& d : tabelle) {
        QVariant wert = std::visit(
            [&e](auto variable) {
                using T = std::remove_reference_t<decltype(e.*variable)>;
                return QVariant::fromValue<T>(e.*variable);
            },
            d.variable);
        // Nur ein Hash wird gespeichert, nie etwas, das ein Kennwort im Klartext sein könnte.
        const auto* text = std::get_if<QString EinstellungenZustand::*>(&d.variable);
        if (text && *text == &EinstellungenZustand::strEinstellungenSperre
            && !KennwortHashGültig(e.strEinstellungenSperre))
            wert = QString();
        SpezielleEinstellungSpeichern(e, schlüssel, QString::fromUtf16(d.wert), wert);
    }

    ListeSpeichern(e, schlüssel, QStringLiteral("AutoTagAusschluß"), e.AutoTagAusschlüsse, e.AutoTagAusschlüsseLeer);
    ListeSpeichern(e, schlüssel, QStringLiteral("AutoTagFormate"), e.AutoTagFormate, e.AutoTagLeer);
    ListeSpeichern(e, schlüssel, QStringLiteral("GenreBevorzugte"), e.GenreBevorzugte, e.GenreBevorzugteLeer);

    const bool gespeichert = e.registry.sammelnBeenden();
    MeldungenProtokollieren(p, QStringLiteral("EinstellungenSpeichern"));
    ZuGroßMelden(p, gespeichert);
}

void EinstellungenDiensteEinrichten(EinstellungenZustand& e, const QString& titel)
{
    const RegistryPfade pfade = RegistryStandardPfade(titel);
    e.registry.anDatei(HKEY_CURRENT_USER, pfade.hkcu, false);
    e.registry.anDatei(HKEY_LOCAL_MACHINE, pfade.hklm, true);
    e.playerSuche = SystemPlayerSuche();
}

void SperrePasswortSetzen(EinstellungenZustand& e, const QString& kennwort)
{
    e.strEinstellungenSperre = KennwortHashBilden(kennwort, e.KennwortIterationenNeu);
}

bool SperrePasswortPrüfen(const EinstellungenZustand& e, const QString& eingabe)
{
    if (e.strEinstellungenSperre.isEmpty())
        return eingabe.isEmpty();
    return KennwortHashPrüfen(e.strEinstellungenSperre, eingabe);
}

namespace {

QString ErlaubnisSchlüssel(const Programm& p, const QString& liste)
{
    return EinstellungenSchlüssel(p.anwendung.titel) + QLatin1Char('\\') + liste;
}

} // namespace

QStringList ErlaubnisseLesen(Programm& p, const QString& liste)
{
    Registry& reg = p.einstellungen.registry;
    const QString schlüssel = ErlaubnisSchlüssel(p, liste);
    QStringList einträge;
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
    return ErlaubnisseLesen(p, liste).contains(eintrag, Qt::CaseSensitive);
}

void ErlaubnisHinzufügen(Programm& p, const QString& liste, const QString& eintrag)
{
    if (ErlaubnisVorhanden(p, liste, eintrag))
        return;
    Registry& reg = p.einstellungen.registry;
    const QString schlüssel = ErlaubnisSchlüssel(p, liste);
    int n = 1;
    while (reg.wertLesen(HKEY_CURRENT_USER, schlüssel, QString::number(n)))
        ++n;
    // Der Schlüssel entsteht auch, wenn sich die Datei nicht schreiben lässt:
    // die Erlaubnis gilt dann in dieser Sitzung, und ein späteres Speichern nimmt sie mit.
    reg.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel);
    const bool gespeichert
        = reg.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QString::number(n), RegistryWert::Text(eintrag));
    MeldungenProtokollieren(p, QStringLiteral("ErlaubnisHinzufügen"));
    ZuGroßMelden(p, gespeichert);
}

void SperreUmschalten(Programm& p, bool sperren, int tastenCode, int umschalt, const std::function<void()>& sperreZeigen)
{
    auto& e = p.einstellungen;
    if (!sperren) {
        e.intEinstellungenSperreAktiv = 0;
        EinstellungenSpeichern(p);
        return;
    }
    if (e.strEinstellungenSperre.isEmpty() || tastenCode != 80 || (umschalt & UmschaltStrg) == 0)
        return;
    e.intEinstellungenSperreAktiv = 1;
    EinstellungenSpeichern(p);
    if (sperreZeigen)
        sperreZeigen();
}
