#pragma once
// Das Format der Indexdatei: Kopfzeile, Zeichenkodierung und die Zeilen mit
// Längenliste ("#TAG:" je Eintrag, "#TERMIN:" je Ereignis).
//
// Eine Zeile mit Längenliste: Schlüssel, die Längen L1/L2/…/Ln (leer für 0),
// "|", dann die Werte ohne Trenner hintereinander. Nur die Längen trennen die
// Werte, darum dürfen "|" und "/" in Werten stehen. Längen zählen Zeichen.
#include "common/IndexEintrag.h"
#include "common/IndexTextVorrat.h"
#include "events/EreignisEintrag.h"
#include "platform/Feld.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// --- Kopfzeile -------------------------------------------------------------

// Was der Schreiber als erste Zeile schreibt, und der Inhalt einer neu
// angelegten, leeren Indexdatei (mit CR LF).
inline constexpr char16_t IndexKopfzeile[] = u"#TAG:kx102";
inline constexpr char IndexNeueDatei[] = "#TAG:kx100\r\n";

struct IndexKopf {
    // 0, 1, 2 für kx100, kx101, kx102 (und jede andere Nummer nach "#TAG:kx");
    // -1: kein Kopf, das alte Format ohne Kopfzeile.
    qint16 version = -1;
    bool neueresFormat = false; // die Nummer ist größer als 102
    QString formatNummer; // dann: die letzten drei Zeichen der Zeile
};
IndexKopf IndexKopfPrüfen(QStringView zeile1);

// --- Zeichenkodierung -------------------------------------------------------
// Geschrieben wird UTF-8. Gelesen wird jede Zeile für sich als UTF-8, oder als
// Windows-1252, wenn ihre Bytes kein gültiges UTF-8 sind: so lädt eine Datei,
// die unter Windows in Windows-1252 entstand, mit ihren Umlauten, und ein
// fremdes Byte verdirbt nur seine Zeile.

bool IstUtf8(QByteArrayView bytes);
// Eine Zeile nach dieser Regel in einem Durchgang; ziel wird wiederverwendet.
void ZeileDekodieren(QByteArrayView bytes, QString& ziel);
// Was in einer Zeile vorkommt: Paare von Ersatzzeichen (Zeichen außerhalb der
// BMP) und CR. Ohne beide zählt jede UTF-16-Einheit als ein Zeichen, und kein
// Wert braucht das Demaskieren; true heißt "vielleicht".
struct ZeilenInhalt {
    bool ersatzzeichen = true;
    bool cr = true;
};
// Dasselbe, und nebenher, was in der Zeile vorkommt.
void ZeileDekodieren(QByteArrayView bytes, QString& ziel, ZeilenInhalt& inhalt);
QString IndexTextDekodieren(QByteArrayView bytes, bool utf8);
// Hängt den Text als UTF-8 an (ohne Zeilenende).
void Utf8Anhängen(QByteArray& ziel, QStringView text);

// Der Byte-Code eines Zeichens, wie ihn die Felder für Genre und Bewertung
// meinen: bis 255 das Zeichen selbst, die Zeichen von Windows-1252 ihr Byte
// ("€" = 128); nullopt für alle anderen.
std::optional<quint8> ZeichenByte(char32_t zeichen);

// Zeichen zählen, nicht UTF-16-Einheiten: ein Paar von Ersatzzeichen ist ein Zeichen.
qsizetype ZeichenAnzahl(QStringView text);

// --- Zeilenumbrüche in Werten ------------------------------------------------
// Eine Zeile endet am ersten CR LF. Damit ein Wert mit CR LF (Notizen, der Text
// einer Erinnerung) seine Zeile nicht zerbricht, steht hinter jedem CR, dem
// (nach schon vorhandenen unsichtbaren Zeichen U+200B) ein LF oder das Ende des
// Werts folgt, ein U+200B mehr; das Lesen nimmt genau eines wieder heraus. So ist
// die Abbildung umkehrbar, und auch an der Grenze zweier Werte (CR am Ende, LF am
// Anfang des nächsten) entsteht kein CR LF. Die Längen zählen die Zeichen so, wie
// sie in der Datei stehen: ein Leser ohne Demaskieren trennt die Felder richtig.
inline constexpr char16_t ZeilenumbruchTrenner = 0x200B;
bool BrauchtMaske(QStringView wert);
QString WertMaskieren(QStringView wert);
void WertDemaskieren(QString& wert);
// Dasselbe für eine ganze Zeile ohne Längenliste ("#OPT:"), ab der Stelle ab.
void ZeileMaskieren(QString& zeile, qsizetype ab = 0);
void ZeileDemaskieren(QString& zeile);

// --- Werte -------------------------------------------------------------------

// Der feste Kommentar, den der Tag-Editor in einen leeren Kommentar setzt. Ein
// Eintrag mit genau diesem Kommentar hat deshalb noch kein ID3v1-Tag.
inline constexpr char16_t StandardKommentar[] = u"Bearbeitet mit tabulon";

// Eine Zahl nach deutschem Zahlentest, auf eine ganze Zahl gerundet (halbe zur
// geraden). numerisch auch dann, wenn sie für 64 Bit zu groß ist.
struct FeldZahl {
    bool numerisch = false;
    std::optional<qint64> wert; // nur, wenn sie in 64 Bit passt
    double ungefähr = 0;
};
FeldZahl FeldZahlLesen(QStringView text);
// Ein Datum nach dem deutschen Datumstest ("dd.mm.yyyy", "dd.mm.yyyy hh:nn:ss" …).
bool IstDatum(QStringView text);

// Hält gleiche Texte einmal im Speicher: Alben, Interpreten, Genres und
// Datumsangaben wiederholen sich über viele Einträge. Mit einem Vorrat liegen
// alle ihre Texte dort, statt dass jeder neue Text eigenen Speicher bekommt.
// Eine Sammlung gehört einem Thread.
class TextSammlung {
public:
    TextSammlung() = default;
    explicit TextSammlung(IndexTextVorrat& vorrat) : vorrat_(&vorrat) {}
    TextSammlung(const TextSammlung&) = delete;
    TextSammlung& operator=(const TextSammlung&) = delete;

    // Ein Text, den viele Einträge haben können. feld, die Nummer des Felds in
    // der "#TAG:"-Zeile: jedes Feld hat seine eigene, kleine Tabelle, denn ein
    // Feld hat meist wenige verschiedene Werte, und zuerst wird sein letzter
    // Text verglichen, denn die Einträge eines Albums folgen einander.
    IndexText text(QStringView wert, qint32 feld = 0);
    // Ein Text, der meist nur einem Eintrag gehört (Titel, Notizen): ohne Suche.
    IndexText eigen(QStringView wert);
    QString pfad(QStringView wert);
    // Der Text aus dem einen Zeichen mit diesem Code.
    IndexText zeichen(quint8 code);

private:
    struct Platz {
        std::size_t streuwert = 0;
        IndexText text; // leer: der Platz ist frei
    };
    // Offene Adressierung, die Größe eine Zweierpotenz.
    struct Tabelle {
        std::vector<Platz> plätze;
        std::size_t belegt = 0;
        IndexText letzter;
        void wachsen();
    };
    std::array<Tabelle, 44> tabellen_; // 0: Texte ohne Feld
    std::array<IndexText, 256> zeichen_;
    IndexTextVorrat* vorrat_ = nullptr;
};

// --- Zeilen mit Längenliste ---------------------------------------------------

// Die Längen einer Zeile: start ist die 1-basierte Position der ersten Länge
// (6 für "#TAG:", 9 für "#TERMIN:"), plätze die Zahl der vorbereiteten Längen.
// Leere, negative und nicht numerische Längen zählen 0. strichPosition: die
// 1-basierte Position des ersten "|" ab start; bleibt, wenn es keinen gibt.
void DateiLadenFeldgrößenLesen(QStringView zeile, qsizetype start, qsizetype plätze, Feld<qint64>& längen,
                               qsizetype& strichPosition);

// Speichert ein Feld einer "#TAG:"-Zeile (1 bis 43) in Pfad und Eintrag; andere
// Nummern tun nichts. Ein unbrauchbarer Wert lässt das Glied, wie es ist.
void DateiLadenVerarbeiten1(QStringView wert, qint32 feld, QString& pfad, IndexEintrag& eintrag,
                            TextSammlung* sammlung = nullptr);
// Speichert ein Feld einer "#TERMIN:"-Zeile (1 bis 12).
void DateiLadenVerarbeiten2(QStringView wert, qint32 feld, EreignisEintrag& ereignis);

// Eine ganze Zeile, wie sie in der Datei steht (ohne Zeilenende); jeder Wert
// wird nach dem Zerteilen demaskiert. Der Eintrag bekommt vorher seine
// Startwerte vom Aufrufer. Antwort: ob jedes Zeichen hinter dem Schlüssel
// einem Feld gehört, das das Format kennt (ZeileGanzLesbar); gelesen wird
// die Zeile so oder so.
bool TagZeileLesen(QStringView zeile, QString& pfad, IndexEintrag& eintrag, TextSammlung* sammlung = nullptr);
// Dasselbe für eine Zeile, deren Inhalt das Dekodieren schon sah.
bool TagZeileLesen(QStringView zeile, const ZeilenInhalt& inhalt, QString& pfad, IndexEintrag& eintrag,
                   TextSammlung& sammlung);
bool TerminZeileLesen(QStringView zeile, EreignisEintrag& ereignis);
// Ob eine "#TAG:"- oder "#TERMIN:"-Zeile ganz gelesen wird: ohne Längenliste
// ("|") nur, wenn hinter dem Schlüssel nichts steht; sonst gehört jedes
// Zeichen der Werte einem Feld, das das Format kennt (1 bis 43 bzw. 1 bis
// 12), und hinter dem letzten Feld steht keines mehr. Was sonst dort steht,
// liest das Laden nicht, und kein Speichern schreibt es wieder. Für andere
// Zeilen true.
bool ZeileGanzLesbar(QStringView zeile, const ZeilenInhalt& inhalt);
// Ob eine Zeile nur aus Leerraum besteht (Leerzeichen, Tabulator, CR, LF,
// Seiten- und Zeilenvorschub): sie hält nichts, was verloren ginge.
bool ZeileLeer(QByteArrayView bytes);
// Nur Pfad (Feld 1) und Wechselmedium (Feld 10) einer "#TAG:"-Zeile, wie
// TagZeileLesen sie läse; ohne das Feld leer.
void TagZeileSchlüsselLesen(QStringView zeile, QString& pfad, QString& medium);

// Hängt die Zeile eines Eintrags bzw. Ereignisses an ziel an, jeder Wert
// maskiert, ohne Zeilenende.
// 43 Felder, wenn der Eintrag Notizen, eine Bewertung oder ein ID3v2-Tag hat, sonst 20.
void TagZeileSchreiben(QString& ziel, QStringView pfad, const IndexEintrag& eintrag);
// Dieselbe Zeile gleich als UTF-8, wie sie in der Datei steht.
void TagZeileSchreiben(QByteArray& ziel, QStringView pfad, const IndexEintrag& eintrag);
void TerminZeileSchreiben(QString& ziel, const EreignisEintrag& ereignis);

// Schlüssel am Zeilenanfang, ohne Rücksicht auf Groß- und Kleinschreibung.
bool IstTagZeile(QStringView zeile);
bool IstTerminZeile(QStringView zeile);
bool IstOptionZeile(QStringView zeile);
