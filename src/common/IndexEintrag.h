#pragma once
// Der Eintrag einer Mediendatei und der Index im Speicher.
#include "common/IndexText.h"
#include "common/MarkiertesFeld.h"
#include "platform/Feld.h"
#include "platform/System.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

// Ein Eintrag ist ein Wert: Zuweisen kopiert jedes Glied, Texte eingeschlossen.
// Ein frisch gebauter Eintrag ist "alles null, alle Texte leer" – das ist, was
// ein Dimensionieren ohne Bewahren liefert, und ausdrücklich nicht LeererEintrag.
// "Feld n": die Feldnummer des Glieds in einer "#TAG:"-Zeile der Indexdatei.
struct IndexEintrag {
    // Die Texte zuerst, dann die Zahlen nach Breite: so liegt kein Glied mit
    // Füllbytes zwischen zwei anderen, und der Eintrag bleibt klein genug, dass
    // ein großer Index vor allem aus seinen Texten besteht.
    IndexText Tag_ID3v1_Kennung; // "TAG", wenn ein ID3v1-Block gelesen wurde
    IndexText Tag_ID3v1_Titel; // Feld 6
    IndexText Tag_ID3v1_Interpret; // Feld 3
    IndexText Tag_ID3v1_Album; // Feld 2
    IndexText Tag_ID3v1_Jahr; // Feld 8
    IndexText Tag_ID3v1_Kommentar; // Feld 4
    IndexText Tag_ID3v1_Track; // Feld 7
    // Ein Zeichen, dessen Code der Genre-Code ist (255 = kein Genre); leer = nicht gesetzt; Feld 5
    IndexText Tag_ID3v1_Genre;
    IndexText Datei_Wechselmedium; // MediumKennung; leer = festes Laufwerk; Feld 10
    IndexText Datei_HinzugefügtAm; // "dd.mm.yyyy"; Feld 16
    IndexText Datei_AngefordertGespieltAm; // "dd.mm.yyyy hh:nn:ss"; leer = nie; Feld 20
    IndexText Datei_BenutzerDaten; // Feld 42
    IndexText Header_Emphasis;
    IndexText Header_Mode; // Feld 18
    IndexText Tag_ID3v2_Version; // "2.x.y"; leer = kein ID3v2-Tag; Feld 37
    IndexText Tag_ID3v2_Rest; // Frames ohne eigenes Glied, roh, in Tag-Reihenfolge
    IndexText Tag_ID3v2_PCNT; // Feld 21
    IndexText Tag_ID3v2_TRCK; // Feld 38
    IndexText Tag_ID3v2_TENC; // Feld 24
    IndexText Tag_ID3v2_WXXX; // Feld 31
    IndexText Tag_ID3v2_TCOP; // Feld 23
    IndexText Tag_ID3v2_TOPE; // Feld 39
    IndexText Tag_ID3v2_TCOM; // Feld 34
    IndexText Tag_ID3v2_TCON; // Feld 25
    IndexText Tag_ID3v2_COMM; // Feld 29
    IndexText Tag_ID3v2_TYER; // Feld 28
    IndexText Tag_ID3v2_TALB; // Feld 22
    IndexText Tag_ID3v2_TPE1; // Feld 27
    IndexText Tag_ID3v2_TIT2; // Feld 40
    IndexText Tag_ID3v2_TLAN; // Feld 35
    IndexText Tag_ID3v2_TLEN; // Feld 30
    IndexText Tag_ID3v2_TMED; // Feld 32
    IndexText Tag_ID3v2_TPUB; // Feld 26
    IndexText Tag_ID3v2_TSSE; // Feld 33
    IndexText Tag_Lyrics_Text;
    IndexText Tag_Lyrics_Rest; // Felder außer "LYR", "IND", "CRC", roh

    // 64 Bit: Dateien über 2 GiB gibt es. -1 = nicht ermittelt; Feld 9
    qint64 Datei_Grösse = 0;

    qint32 Datei_AngefordertAnzahl = 0; // Feld 19
    qint32 Header_Bitrate = 0; // Feld 11
    qint32 Header_Frequenz = 0; // Feld 13
    qint32 Header_Dauer = 0; // Sekunden; Feld 12
    qint32 Header_Frames = 0; // Feld 14
    qint32 Header_Position = 0; // Bytes vor dem ersten Frame-Sync
    qint32 Tag_ID3v2_TAGGröße = 0; // mit Kopf (und Fuß); -1 = kein Tag; Feld 36
    qint32 Tag_ID3v2_Position = 0; // 1-basiert; -1 = kein Tag
    qint32 Tag_ID3v2_PaddingPosition = 0; // Tag-Bytes vor dem Padding; 0 = keins
    qint32 Tag_Lyrics_Größe = 0; // von "LYRICSBEGIN" bis zur Endmarke
    qint32 Tag_Lyrics_Position = 0; // 1-basiert, Position von "LYRICSBEGIN"

    qint16 Datei_Typ = 0; // 1 MPEG, 2 WMA/WMF, 3 WAV, 4 Bild, 5 CD-Track, 0 sonst; Feld 17
    qint16 Datei_Qualität = 0; // 1 bis 10; 0 = keine; Feld 43
    qint16 Header_Version = 0; // 1, 2, 25 (= 2.5)
    qint16 Header_Layer = 0;
    qint16 Tag_Lyrics_Version = 0; // 1 oder 2; 0 = keins

    // Lesezustand von ID3v1 (0), ID3v2 (1), Lyrics3 (2): 0 noch nicht gelesen,
    // 1 vorhanden, 2 keiner oder geleert, 3 von AutoTAG gefüllt.
    std::array<quint8, 3> TAG_Gelesen {};
    quint8 Tag_ID3v2_Qualität = 0; // POPM-Bewertung; 128 = keine; Feld 41
    bool Tag_ID3v1_Geladen = false; // zuletzt aus einer MPEG-Audiodatei gefüllt
    bool Tag_ID3v2_Geladen = false;
    bool Tag_Lyrics_Geladen = false;
    bool Header_VBR = false; // Feld 15
    bool Header_Original = false;
    bool Header_Copyright = false;
    bool Header_Private = false;
    bool Header_Padding = false;
    bool Header_CRC = false;

    bool operator==(const IndexEintrag&) const = default;
};

// Der Index der offenen Indexdatei. Die drei Felder haben immer dieselben
// Grenzen 1..Kapazität; hat der Index Einträge, ist die Kapazität IndexAnzahl.
// Pfade und Einträge merken sich jeden schreibenden Zugriff (MarkiertesFeld):
// so bleibt, was die Suche aus ihnen vorhält, bei jeder Änderung aktuell.
// Die Fassung einer Indexdatei, wie sie diese Instanz zuletzt geladen oder
// gespeichert hat: jedes Speichern legt eine neue Datei an, und so erkennt der
// Vergleich jedes Speichern eines anderen Programms, auch eines in derselben
// Sekunde, die die Änderungszeit allein nicht unterscheidet.
struct IndexDateiFassung {
    QString pfad; // absolut und bereinigt
    DateiFassung fassung;
};

// Ob der Index Änderungen hält, die in keiner Datei stehen. Jedes Setzen
// zählt den Stand weiter: ein Speichern merkt sich den Stand, den es
// schrieb, und gilt nur dann als gespeichert, wenn danach nichts mehr kam
// (auch kein Laden eines anderen Index).
class Änderungsmarke {
public:
    Änderungsmarke& operator=(bool geändert)
    {
        wert_ = geändert;
        ++stand_;
        return *this;
    }
    operator bool() const { return wert_; }
    quint64 stand() const { return stand_; }
    // Gespeichert: nur, wenn seit stand nichts gesetzt wurde; sonst bleibt,
    // was gesetzt ist. true, wenn nun gespeichert gilt.
    bool GespeichertSeit(quint64 stand)
    {
        if (stand != stand_)
            return false;
        wert_ = false;
        return true;
    }

private:
    bool wert_ = false;
    quint64 stand_ = 0;
};

struct IndexZustand {
    MarkiertesFeld<QString> IndexPfade;
    MarkiertesFeld<::IndexEintrag> IndexEintrag;
    Feld<qint16> IndexTreffer; // 1 = passte zur letzten Suche
    qint32 IndexAnzahl = 0;
    qint32 TrefferErster = 0;
    qint32 TrefferLetzter = 0;
    Änderungsmarke IndexGeändert;
    bool IndexGeladen = false;
    // Solange DateiSpeichern läuft: wartet es auf die Sperre des Ordners,
    // laufen derweil die Ereignisse, und was dann kommt (der Takt, ein
    // Schließen), speichert oder ändert den Index nicht mitten in ihm.
    bool IndexWirdGespeichert = false;
    // Solange ein Laden den Index leert und neu füllt (bis die Liste neu
    // steht): es wartet auf die Zwischendatei eines Speicherns, auf die
    // Sperre des Ordners, zeigt Fortschritt und Fragen, und derweil laufen
    // die Ereignisse. Was dann kommt, änderte einen halb geladenen Index,
    // den das Laden gleich ersetzt, oder schriebe ihn über die Datei.
    bool IndexWirdGeladen = false;
    // Zählt, wie oft ein Speichern dieser Sitzung die Indexdatei ersetzt hat.
    // Überholt ein Speichern ein anderes, das eben die Ereignisse laufen
    // lässt (das des Abmeldens), setzt jenes seinen älteren Stand nicht mehr ein.
    quint64 IndexDateiErsetzt = 0;
    // Zählt jede Umordnung der Einträge (Sortieren): wer Eintragsnummern nach
    // Pfaden vorhält, erkennt daran, dass sie nicht mehr stimmen.
    quint64 ReihenfolgeStand = 0;
    QDateTime LetzteSpeicherZeit;
    QDateTime IndexDateiZeit;
    std::optional<IndexDateiFassung> IndexDateiStand;
    // Die Datei, aus der geladen wurde, wenn das Laden sie nicht ganz als
    // Indexdatei dieses Formats lesen konnte (ohne gültige Kopfzeile, in
    // einem neueren Format, oder weil es eine Zeile überging): was das Laden
    // nicht las, stünde nach dem Speichern in keiner Datei mehr. Bevor ein
    // Speichern sie ersetzt, bleibt sie darum als Kopie daneben
    // (NichtGelesenesBehalten).
    std::optional<DateiFassung> NichtGanzGelesen;

    // Ob der Index gerade gespeichert oder geladen wird. Was den Index
    // ändert oder speichert (Befehle, Takt, Statistik, Erinnerungen,
    // Ablegen, Schließen), fragt dies, nie nur eine der beiden Marken: es
    // wartet und kommt danach.
    bool IndexBeschäftigt() const { return IndexWirdGespeichert || IndexWirdGeladen; }

    // e ist die Nummer eines Eintrags, dessen Pfad und Daten da sind.
    bool EintragGültig(qint32 e) const
    {
        return e >= 1 && e <= IndexAnzahl && IndexPfade.gültig(e) && IndexEintrag.gültig(e);
    }
};

// Gibt den drei Feldern die Plätze 1..anzahl. Mit bewahren behalten 1..min(alt, anzahl)
// ihre Werte; sonst beginnen alle leer. IndexAnzahl bleibt, wie es ist.
void IndexFelderDimensionieren(IndexZustand& index, qint32 anzahl, bool bewahren);

// --- Kapazitätsregeln der Aufrufer -----------------------------------------

// Laden: 1000 leere Plätze vorweg, dann Wachstum in Schritten, damit nicht
// jeder gelesene Eintrag das Feld umkopiert; am Ende genau auf die Anzahl.
struct IndexLadeZähler {
    qint32 anzahl = 0; // bisher gelesene Einträge
    qint32 zuwachs = 100; // die nächste Kapazität ist zuwachs + 2000
};
// Vor der ersten Zeile: 1000 leere Plätze, Zähler auf Anfang.
void IndexLadenBeginnen(IndexZustand& index, IndexLadeZähler& zähler);
// Für jeden neuen Eintrag: zählt ihn und vergrößert bei Bedarf (1000, 2100,
// 4100, 6100 …); liefert seine Eintragsnummer.
qint32 IndexLadenEintragAnfügen(IndexZustand& index, IndexLadeZähler& zähler);
// Nach der letzten Zeile: auf die Anzahl kürzen (ein leerer Index behält seine
// 1000 Plätze); IndexAnzahl übernimmt die Anzahl.
void IndexLadenAbschließen(IndexZustand& index, const IndexLadeZähler& zähler);

// Übernahme vorgemerkter Einträge: genau IndexAnzahl + vorgemerkt Plätze, bewahrend.
// Ohne vorgemerkte Einträge ändert sich nichts.
void IndexFelderFürVorgemerkte(IndexZustand& index, qint32 vorgemerkt);

// Nach dem Entfernen (IndexAnzahl ist schon die neue Anzahl): genau IndexAnzahl
// Plätze, bewahrend; ist nichts übrig, ein leerer Platz.
void IndexFelderNachEntfernen(IndexZustand& index);

// Leert einen Tag-Teil: 1 ID3v1, 2 ID3v2, 3 Lyrics3; jeder andere Wert ändert
// nichts. Die Geladen-Schalter bleiben.
void TagDatenLeeren(IndexEintrag& eintrag, int teil);
