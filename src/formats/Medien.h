#pragma once
// Der eine Weg, auf dem ein Eintrag aus seiner Mediendatei gefüllt wird:
// die Dateiart aus Endung und Dateitypen, dann die Leser, die die Maske wählt.
#include "cdonline/CDDatensatz.h"
#include "common/IndexEintrag.h"
#include "platform/Feld.h"
#include "platform/System.h"

#include <QString>

#include <functional>

class Bytequelle;
class LeseDatei;
class Programm;
struct TagEditorZustand;

// Was MedienInfosLesen von den anderen Teilen des Programms braucht. Die
// Aufrufer füllen es aus dem Index, den Einstellungen und den CD-Funktionen.
struct MedienLeseUmgebung {
    // Die Dateitypen des Index, parallel ab 1: Schlüssel "mp3=1", Flags aus
    // drei Zeichen "0"/"1" (MPEG-Audio, Audio, Bild).
    Feld<QString> DateitypSchlüssel;
    Feld<QString> DateitypFlags;
    // Einstellung TAGsBytesSuchen: so viele Bytes vom Dateianfang werden nach
    // einem ID3v2-Tag durchsucht; 0 oder weniger: die ganze Datei.
    qint32 TAGsBytesSuchen = 102400;
    // In Tag_ID3v2_Rest vermerken, dass der Tag Frames ohne eigenes Glied hat:
    // nur für die Arbeitskopie des Tag-Editors, die sie nennt. Ihre Bytes hält
    // kein Eintrag (ein Bild kostete sonst bis zum Programmende Speicher); jeder
    // Schreiber holt sie frisch aus der Datei.
    bool RohFramesLesen = false;
    // Einstellung CDDBVariousErsetzen.
    bool CDDBVariousErsetzen = true;
    // Die Kennung des Mediums, das den Pfad hält (mit CD-Kennung); ohne sie
    // bleibt Datei_Wechselmedium, wie es war.
    std::function<QString(const QString& pfad)> MediumKennungLesen;
    // Liest die CD im Laufwerk (Ordner) in den aktuellen CD-Datensatz, ohne
    // Abfrage und ohne Anzeige, und gibt ihn zurück; ohne sie gilt eine leere CD.
    std::function<const CDDatensatz&(const QString& laufwerk)> CDDBStart;
    // Gibt es die Datei? Die Track-Dateien einer Audio-CD kennt nur, wer ihr
    // Laufwerk fragen kann; ohne sie zählen nur Dateien im Dateisystem.
    std::function<bool(const QString& pfad)> DateiVorhanden;
};

// Die Umgebung aus dem Programm: die Dateitypen des offenen Index, die
// Einstellungen TAGsBytesSuchen und CDDBVariousErsetzen und die Kennung des
// Mediums. Die CD tragen die Aufrufer ein.
MedienLeseUmgebung MedienLeseUmgebungAus(Programm& p);

// Die Maske aus der Einstellung Mp3TagLesen (drei Zeichen s1 s2 s3): s1 s2 s3 s2.
// Eine kürzere Einstellung ergibt eine Maske, die nichts liest.
QString MedienMaske(const QString& mp3TagLesen);

// Füllt eine Kopie von eintrag aus der Datei und gibt sie zurück. maske: vier
// Zeichen, "1" schaltet ein: ID3v1, ID3v2, MPEG-Kopf (bei WMA und WAV deren
// Audiodaten), Lyrics3; jede andere Länge gibt den Eintrag unverändert
// zurück. mitGröße: Datei_Grösse; mitMedium: Datei_Wechselmedium. Ein leeres
// Datei_HinzugefügtAm bekommt das Änderungsdatum der Datei (oder heute).
IndexEintrag MedienInfosLesen(Programm& p, const QString& pfad, const IndexEintrag& eintrag, const QString& maske,
    bool kommentarZeilenumbrücheBehalten, bool mitGröße, bool mitMedium, const MedienLeseUmgebung& umgebung);
// Dasselbe aus einer Datei, die der Aufrufer schon zum Lesen geöffnet hat
// (ließ sie sich nicht öffnen, über den Pfad wie oben), oder aus den Bytes,
// die ein Schreiber gelesen hat, mit dem Stand aus demselben Öffnen: was der
// Eintrag dann zeigt, stammt aus genau dem, woraus er die Datei neu schreibt.
IndexEintrag MedienInfosLesen(Programm& p, const QString& pfad, const LeseDatei& datei, const IndexEintrag& eintrag,
    const QString& maske, bool kommentarZeilenumbrücheBehalten, bool mitGröße, bool mitMedium,
    const MedienLeseUmgebung& umgebung);
IndexEintrag MedienInfosLesen(Programm& p, const QString& pfad, const QByteArray& bytes, const DateiStand& stand,
    const IndexEintrag& eintrag, const QString& maske, bool kommentarZeilenumbrücheBehalten, bool mitGröße,
    bool mitMedium, const MedienLeseUmgebung& umgebung);
// Dasselbe aus einer Quelle, die ein Schreiber nach dem Schreiben reicht (Nachlesen).
IndexEintrag MedienInfosLesen(Programm& p, const QString& pfad, Bytequelle& quelle, const DateiStand& stand,
    const IndexEintrag& eintrag, const QString& maske, bool kommentarZeilenumbrücheBehalten, bool mitGröße,
    bool mitMedium, const MedienLeseUmgebung& umgebung);

// Füllt einen Eintrag aus seiner Mediendatei, in der Form, die das Laden der
// Indexdatei nachfragt: Pfad, Ausgangseintrag, Maske aus vier Zeichen,
// Kommentar-Zeilenumbrüche, Schalter für Größe und Medium.
using MedienInfosLeser = std::function<IndexEintrag(const QString& pfad, const IndexEintrag& eintrag,
                                                    const QString& maske, qint16 kommentarUmbrüche,
                                                    const QString& größeSchalter, const QString& mediumSchalter)>;

// Liest die Datei (Maske aus vier Zeichen, nicht "0000") neu in
// TagEditorEintrag, ohne Zeilenumbrüche im Kommentar, ohne Größe, mit Medium;
// fehlt die Datei, wird er die leere Vorlage mit allen drei Tag-Zuständen 0.
// Dann zeigt der Editor ihn: -1. Eine kürzere Maske tut nichts: 0.
qint16 MedienInfosEintragen(Programm& p, TagEditorZustand& editor, const QString& pfad, const QString& maske);

// Der Eintrag, den ein Tag-Editor nach dem Zurücklesen in den Index legt: die
// Tag-Teile und Dateidaten aus gelesen, die Felder, die nur der Index kennt
// (Abspielzahl und -datum, Benutzerdaten, Qualität) aus imIndex, wie sie
// jetzt sind: die Abfrage des Players zählt weiter, während der Editor offen
// ist. Rohe Frames hält der Index nie.
IndexEintrag GelesenesInIndexEintrag(const IndexEintrag& imIndex, const IndexEintrag& gelesen);
