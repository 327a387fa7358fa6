#pragma once
// Die Einstellungen des Programms: ein Wert je Einstellung, jeder mit seinem
// Standard, gelesen beim Start (EinstellungenLesen) und ganz zurückgeschrieben
// beim Beenden und beim Sperren (EinstellungenSpeichern). Dazwischen sind die
// Werte hier die Wahrheit; niemand sonst liest oder schreibt sie in der
// Registrierung.
//
// Die Namen folgen dem Registrierungswert: Typ-Vorsilbe (str Text, int 16 Bit,
// lng 32 Bit), "Einstellungen" und der Wertname. Ein-/Aus-Werte halten 1 oder
// 0, wie ein Kontrollkästchen. Welche Werte es gibt, in welcher Reihenfolge
// und mit welchem Standard, sagt allein die Tabelle EinstellungenTabelle().
#include "common/FarbProfil.h"
#include "common/Verschluesselung.h"
#include "common/modRegistry.h"
#include "platform/Feld.h"
#include "platform/Registry.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <variant>

class Programm;
struct Konstanten;

// Standards, die zu diesem System passen: der Schalter, mit dem der häufigste
// Player Dateien an seine Playlist hängt, und ein öffentlicher CDDB-Server, der
// heute antwortet (HTTP auf Port 80 unter "/~cddb/cddb.cgi").
inline constexpr char16_t WinampParameterHinzufügenStandard[] = u"--enqueue";
inline constexpr char16_t CDDBServerStandard[] = u"gnudb.gnudb.org";
// Eine Platzhalter-Adresse, die kein Postfach ist; die CD-Abfrage lehnt sie ab.
inline constexpr char16_t CDDBEmailStandard[] = u"ihr.name@beispiel.invalid";

struct EinstellungenZustand {
    // Alle Werte mit ihrem Standard, wie nach dem Zurücksetzen.
    EinstellungenZustand();

    // Wo die Werte liegen. Ohne EinstellungenDiensteEinrichten nur im Speicher.
    Registry registry;
    // Wie der Audioplayer gefunden wird. Ohne EinstellungenDiensteEinrichten findet er keinen.
    PlayerSuche playerSuche;

    // Während des Zurücksetzens: jeder Wert bekommt seinen Standard, ohne Zugriff.
    bool EinstellungenZurücksetzen = false;
    // Ob das Fenster schon sagte, dass die Einstellungsdatei zu groß würde und
    // nicht gespeichert wird; bis zum nächsten gelungenen Speichern nicht noch einmal.
    bool ZuGroßGemeldet = false;

    // Der Schlüssel der Text-Verwürfelung. Er wird nicht gespeichert.
    QString VerschlüsselungsSchlüssel = QString::fromUtf16(VerschlüsselungsSchlüsselText);
    // Wie oft der Hash eines neuen Kennworts läuft. Tests setzen weniger: ihre
    // Sanitizer machen jede Runde vielfach teurer, und die Zahl steht im Hash.
    int KennwortIterationenNeu = KennwortIterationen;

    // --- Die Werte, in der Reihenfolge, in der Lesen und Speichern sie behandeln.
    QString strEinstellungenDateiname;
    QString strEinstellungenMp3TagLesen; // drei Zeichen "1"/"0": ID3v1, ID3v2 und Lyrics3, Dateiinfo
    QString strEinstellungenWinampPfad; // das Programm des Audioplayers
    qint32 lngEinstellungenFensterHeight = 0; // Fensterplatz in Twips, 0 = keiner gespeichert
    qint32 lngEinstellungenFensterLeft = 0;
    qint32 lngEinstellungenFensterTop = 0;
    qint32 lngEinstellungenFensterWidth = 0;
    qint16 intEinstellungenFensterMax = 0;
    qint16 intEinstellungenStart = 0; // Version des letzten Starts (312 = 3.12), 0 = noch keiner
    QString strEinstellungenWinampParameterAbspielen;
    QString strEinstellungenWinampParameterHinzufügen;
    qint16 intEinstellungenDateiAutomatischSpeichern = 0;
    qint16 intEinstellungenHinzufügenKeineDoppelten = 0;
    qint16 intEinstellungenHinzufügenUnterordner = 0;
    qint16 intEinstellungenStartBildschirm = 0;
    qint16 intEinstellungenAutoTagFelderLöschen = 0;
    qint16 AutoTagLeer = 0; // 1 keine Formate, 0 gespeichert, sonst die eingebauten
    QString strEinstellungenKopierenOrdner;
    qint16 intEinstellungenKopierenModus = 0;
    QString strEinstellungenExportDatei;
    qint16 intEinstellungenExportModus = 0;
    qint16 intEinstellungenExportUntermodus = 0;
    qint16 intEinstellungenExportStriche = 0;
    qint16 intEinstellungenPlaylistFürWinamp = 0;
    qint16 intEinstellungenBeiDoppelklick = 0;
    QString strEinstellungenAutoTagAktuell;
    qint16 intEinstellungenTAGAutomatischSpeichern = 0;
    qint16 intEinstellungenAutoTagUnterstrichEntfernen = 0;
    qint16 intEinstellungenWinampLautstärke = 0;
    qint16 intEinstellungenWinampBalance = 0; // -127..127 wie der Regler; beim Speichern begrenzt
    qint16 AutoTagAusschlüsseLeer = 0; // 1 keine Wörter, 0 gespeichert
    qint16 intEinstellungenNichtVerfügbarFragen = 0;
    // Farbnummern &H00BBGGRR oder Systemfarben (&H80000000 + Index).
    qint32 lngEinstellungenFarbeFunktionen = 0;
    qint32 lngEinstellungenFarbeFunktionenHintergrund = 0;
    qint32 lngEinstellungenFarbeListen = 0;
    qint32 lngEinstellungenFarbeListenHintergrund = 0;
    qint32 lngEinstellungenFarbeÜberschrift = 0;
    qint32 lngEinstellungenFarbeBeschreibungen = 0;
    qint32 lngEinstellungenFarbeFunktionenBesucht = 0;
    qint32 lngEinstellungenFarbeRahmen = 0;
    qint32 lngEinstellungenFarbeÜberschriftHintergrund = 0;
    qint16 intEinstellungenFunktionenUnterstreichen = 0;
    qint16 intEinstellungenAutoCompleteVerwenden = 0;
    QString strEinstellungenUmbenennenEingabeID3;
    QString strEinstellungenUmbenennenEingabeNeuAnfang;
    QString strEinstellungenUmbenennenEingabeNeuZahl;
    QString strEinstellungenUmbenennenEingabeNeuEnde;
    QString strEinstellungenUmbenennenEingabeErsetzenText;
    QString strEinstellungenUmbenennenEingabeErsetzenDurch;
    qint16 intEinstellungenUmbenennenEingabeSchreibweise = 0;
    QString strEinstellungenUmbenennenEingabeDateiEndung;
    qint16 intEinstellungenAuswahlliste = 0;
    qint16 intEinstellungenBeendenReaktion = 0;
    qint16 intEinstellungenRegelmäßigSpeichernAlle = 0;
    qint16 intEinstellungenAbspielStatistikSpeichern = 0;
    QString strEinstellungenAutoDJFindeAnzahl;
    QString strEinstellungenAutoDJAuslassenZeit;
    qint16 intEinstellungenAutoDJAuslassenGröße = 0;
    qint16 intEinstellungenAutoDJAuslassenVorKurzem = 0;
    qint16 intEinstellungenAutoDJFindenVorLängerem = 0;
    qint16 intEinstellungenSucheNichtBeiAuswahl = 0;
    qint16 intEinstellungenSucheNichtBeiTAGEditor = 0;
    qint16 intEinstellungenStartBildschirmNichtBeiSpeichern = 0;
    qint16 intEinstellungenStartBildschirmNichtBeiLaden = 0;
    qint32 lngEinstellungenTAGsProzentHinzufügen = 0;
    qint32 lngEinstellungenTAGsBytesSuchen = 0;
    qint16 intEinstellungenTippsAktueller = 0;
    qint16 intEinstellungenUmbenennenAttributeA = 0;
    qint16 intEinstellungenUmbenennenAttributeH = 0;
    qint16 intEinstellungenUmbenennenAttributeR = 0;
    qint16 intEinstellungenUmbenennenAttributeS = 0;
    QString strEinstellungenAusführenPfad;
    qint16 intEinstellungenTAGAutomatischSpeichernV2 = 0;
    QString strEinstellungenUmbenennenEingabeErsetzenDateiEndung;
    qint32 lngEinstellungenTAGsSoftwareFeldSchreiben = 0;
    qint16 intEinstellungenBeschreibungsleiste = 0;
    qint16 intEinstellungenSperreAktiv = 0;
    qint16 intEinstellungenBackupsSpeichern = 0;
    qint16 intEinstellungenLeereOrdnerLöschen = 0;
    qint16 intEinstellungenAudioplayerNachrichtZeigen = 0;
    qint16 intEinstellungenSchnellsucheZeigen = 0;
    qint16 intEinstellungenSucheDirektStarten = 0;
    qint16 intEinstellungenSucheNachEingabetaste = 0;
    qint16 intEinstellungenHinzufügenZusammenfassungZeigen = 0;
    qint16 intEinstellungenStartInTray = 0;
    qint16 intEinstellungenAutoDJID3v1Verwenden = 0;
    qint16 intEinstellungenAutoDJID3v2Verwenden = 0;
    qint16 GenreBevorzugteLeer = 0; // 1 keine Genres, 0 gespeichert
    qint16 intEinstellungenTAGAutomatischSpeichernLyrics = 0;
    qint16 intEinstellungenBackupsSpeichernIntervall = 0;
    qint16 intEinstellungenBackupsSpeichernKopienBehalten = 0;
    qint16 intEinstellungenAudioPlayerBlinken = 0;
    qint16 intEinstellungenKopierenÜberschreiben = 0;
    qint16 intEinstellungenKopierenStrukturÜbernehmen = 0;
    qint16 intEinstellungenFremderIndexNachricht = 0;
    qint16 intEinstellungenHinzufügenKopieren = 0;
    qint16 intEinstellungenNichtVerfügbarExistierenNicht = 0;
    qint16 intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = 0;
    QString strEinstellungenCDDBServer;
    QString strEinstellungenCDDBEmail;
    qint16 intEinstellungenCDDBVariousErsetzen = 0;
    qint16 intEinstellungenSucheVorschlägeErstellen = 0;
    qint16 intEinstellungenSucheAlsWortStandard = 0;
    qint16 intEinstellungenUmbenennenErsetzenPfadVerwenden = 0;
    qint16 intEinstellungenID3v2GenreZahlenEntfernen = 0;
    QString strEinstellungenAutomtischSpeichernNurBeiEingaben;
    qint16 intEinstellungenPlayerAusblendenBeiStopp = 0;
    QString strEinstellungenListeFont;
    qint16 intEinstellungenListeFontBold = 0;
    qint16 intEinstellungenListeFontItalic = 0;
    qint16 intEinstellungenListeFontUnderline = 0;
    qint16 intEinstellungenListeFontStrikeThrough = 0;
    qint32 lngEinstellungenListeFontSize = 0; // Punkte
    QString strEinstellungenSperre; // Hash des Kennworts der Sperre, "" = keine Sperre

    // --- Die drei Listen (ab 1). Eine leere Liste ist ein leerer Eintrag.
    Feld<QString> AutoTagFormate;
    Feld<QString> AutoTagAusschlüsse;
    Feld<QString> GenreBevorzugte;
};

// Weiter reicht kein Bildschirm: X11 zählt Pixel bis 32767, bei 96 dpi sind es
// 15 Twips je Pixel (bei mehr dpi weniger). Fensterplätze und Spaltenbreiten
// darüber kommen aus einer fremden oder beschädigten Datei.
inline constexpr qint32 BildschirmTwipsHöchstens = 32767 * 15;

// Was eine Zahl der Einstellungen sein darf: was ihr Dialog zulässt, und wo
// kein Dialog sie setzt, was das Programm selbst schreibt. Eine gelesene Zahl
// außerhalb bekommt ihren Standard (und eine Zeile im Protokoll): eine Zahl
// aus der Datei entscheidet sonst, welche Sicherungskopien gehen, wie lange
// gewartet wird oder wie groß etwas wird.
struct EinstellungBereich {
    qint32 unten = 0;
    qint32 oben = 0;
    // Bei Farben gelten dazu die Systemfarben (&H80000000 bis &H800000FF).
    bool systemfarben = false;

    bool enthält(qint64 zahl) const;
};

// Eine Zeile der Einstellungstabelle: Registrierungswert, Variable, Standard
// als Text, der Bereich einer Zahl, oder (für die zehn Darstellungswerte) das
// gleichnamige Feld des Farbprofils 1.
struct EinstellungDefinition {
    using Variable
        = std::variant<QString EinstellungenZustand::*, qint16 EinstellungenZustand::*, qint32 EinstellungenZustand::*>;
    using ProfilFeld = std::variant<std::monostate, quint32 FarbProfil::*, qint16 FarbProfil::*>;

    const char16_t* wert;
    Variable variable;
    const char16_t* standard; // nullptr: aus dem Farbprofil
    std::optional<EinstellungBereich> bereich = {}; // jede Zahl hat einen, kein Text
    ProfilFeld profil = {};
};

// Alle 114 Werte in ihrer Reihenfolge.
std::span<const EinstellungDefinition> EinstellungenTabelle();
// Die Variable einer Tabellenzeile in einem Zustand.
EinstellungsZiel EinstellungVariable(EinstellungenZustand& e, const EinstellungDefinition& d);
// Der Standard einer Tabellenzeile als Text (Zahlen dezimal, die Schriftgröße "8,25").
QString EinstellungStandard(const EinstellungDefinition& d, const Konstanten& k);

// "Software\" und der Programmtitel.
QString EinstellungenSchlüssel(const QString& titel);

// Liest jede Einstellung und jede Liste (im Zurücksetzen-Modus nur die
// Standards). Meldungen der Registrierung (beschädigte Datei) gehen ins
// Protokoll, ebenso jede Zahl, die außerhalb ihres Bereichs ihren Standard bekam.
void EinstellungenLesen(Programm& p);
// Schreibt jede Einstellung und jede Liste nach HKEY_CURRENT_USER.
void EinstellungenSpeichern(Programm& p);

// Bindet die Registrierung an ihre Dateien (RegistryStandardPfade) und die
// Player-Suche an dieses System. Das Programm ruft das einmal vor dem ersten
// EinstellungenLesen; Tests lassen es weg.
void EinstellungenDiensteEinrichten(EinstellungenZustand& e, const QString& titel);

// --- Erlaubnisse -----------------------------------------------------------
// Was der Benutzer auf diesem Rechner erlaubt hat (Programme, die Ereignisse
// starten; Zielordner, in die eine Synchronisation verschiebt), steht in
// seinen Einstellungen, nie in einer Indexdatei: eine Indexdatei von
// anderswo bringt keine Erlaubnis mit. Eine Liste ist ein Schlüssel unter
// EinstellungenSchlüssel mit den Texten "1", "2", ...

// Die Einträge der Liste liste (etwa "Ereignisse\Anwendungen"), in ihrer Reihenfolge.
QStringList ErlaubnisseLesen(Programm& p, const QString& liste);
// Hat die Liste genau diesen Eintrag? Linux-Namen unterscheiden Groß und Klein.
bool ErlaubnisVorhanden(Programm& p, const QString& liste, const QString& eintrag);
// Hängt eintrag an, wenn die Liste ihn nicht schon hat.
void ErlaubnisHinzufügen(Programm& p, const QString& liste, const QString& eintrag);

// --- Das Kennwort der Sperre ----------------------------------------------
// strEinstellungenSperre hält nie das Kennwort selbst, sondern einen
// gesalzenen Hash (KennwortHashBilden); "" heißt: keine Sperre.

// Setzt das Kennwort; "" hebt die Sperre auf.
void SperrePasswortSetzen(EinstellungenZustand& e, const QString& kennwort);
// Passt die Eingabe zum gespeicherten Kennwort? Ohne Kennwort passt nur "".
bool SperrePasswortPrüfen(const EinstellungenZustand& e, const QString& eingabe);

// Strg+P sperrt (sperren = true, nur mit Kennwort), sonst wird entsperrt.
// sperreZeigen zeigt frmSperre modal und kehrt nach dem richtigen Kennwort zurück.
void SperreUmschalten(Programm& p, bool sperren, int tastenCode, int umschalt,
                      const std::function<void()>& sperreZeigen);
inline constexpr int UmschaltStrg = 2;
