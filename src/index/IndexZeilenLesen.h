#pragma once
// Die Zeilen einer Indexdatei lesen, für DateiLaden: woher die Bytes kommen,
// Zeilenenden, Kopfzeile, das heutige Format auf mehreren Kernen und das alte
// Format ohne Kopfzeile.
#include "common/IndexEintrag.h"
#include "index/IndexLaden.h"
#include "index/Indexdatei.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QFile;

namespace indexzeilen {

// Woher die Bytes der Datei kommen: aus der offenen Datei, mit pread gelesen,
// so oft ein Thread sie braucht, oder aus einem Speicher, der die ganze Datei
// schon hält. Abgebildet (mmap) wird die Datei nicht: kürzte sie ein anderes
// Programm, während sie abgebildet ist, endete das Programm mit SIGBUS.
class IndexQuelle {
public:
    IndexQuelle(int fd, qsizetype größe) : fd_(fd), größe_(größe) {}
    explicit IndexQuelle(QByteArrayView speicher) : speicher_(speicher), größe_(speicher.size()) {}

    qsizetype größe() const { return größe_; }
    bool imSpeicher() const { return fd_ < 0; }
    // Die Bytes [von, bis) der Datei, bis höchstens größe(): aus dem Speicher
    // gezeigt oder nach ziel gelesen, das Platz für sie hat. Antwort: 0 oder die Fehlernummer.
    int lesen(qsizetype von, qsizetype bis, char* ziel, QByteArrayView& bytes) const;

private:
    int fd_ = -1;
    QByteArrayView speicher_;
    qsizetype größe_ = 0;
};

// Eine Indexdatei dieses Programms endet jede Zeile mit CR LF, und nur dann
// darf ein einzelnes CR oder LF in einer Zeile stehen. Eine Datei, deren erstes
// Zeilenende kein CR LF ist, hat ein anderes System oder ein Editor
// umgeschrieben: ihre Zeilen enden an LF oder CR allein.
bool NurCrLfZeilenenden(QByteArrayView datei);

// Die ganze Datei in einem eigenen Speicherbereich, für Dateien ohne
// verlässliche Größe und das alte Format.
class DateiPuffer {
public:
    DateiPuffer() = default;
    DateiPuffer(const DateiPuffer&) = delete;
    DateiPuffer& operator=(const DateiPuffer&) = delete;
    ~DateiPuffer();

    // Liest vom Anfang bis zum Ende, auch über die Größe beim Öffnen hinaus
    // (Dateien unter /proc melden 0). Antwort: 0 oder die Fehlernummer.
    int lesen(QFile& datei);
    QByteArrayView bytes() const { return QByteArrayView(daten_, größe_); }

private:
    bool reservieren(qint64 mindestens);

    char* daten_ = nullptr;
    qsizetype größe_ = 0;
    qsizetype kapazität_ = 0;
};

// Gibt Zeile für Zeile heraus, wie sie in einer Datei stehen, die am Ende von
// text endet: eine Zeile endet am CR LF (oder, ohne nurCrLf, auch an LF oder
// CR allein). Der letzten Zeile darf ihr Zeilenende fehlen, ein einzelnes CR
// an ihrem Ende fällt weg.
class Zeilen {
public:
    Zeilen(QByteArrayView text, bool nurCrLf) : text_(text), nurCrLf_(nurCrLf) {}
    bool nächste(QByteArrayView& zeile);
    // Die Stelle in text hinter der zuletzt gelieferten Zeile.
    qsizetype position() const { return position_; }

private:
    QByteArrayView text_;
    qsizetype position_ = 0;
    bool nurCrLf_;
};

// Dekodiert eine Zeile in einen wiederverwendeten Puffer. Die Kodierung gilt
// je Zeile: gültiges UTF-8 ist UTF-8, jede andere Zeile Windows-1252. Ein
// einzelnes fremdes Byte verdirbt so nur seine eigene Zeile, und eine Datei
// ganz in Windows-1252 liest sich mit ihren Umlauten.
struct ZeilenDekodierer {
    void operator()(QByteArrayView bytes, QString& ziel) const { ZeileDekodieren(bytes, ziel); }
};

// Was die erste Zeile sagt.
struct Kopf {
    QByteArray bytes;
    qsizetype kopfAnfang = 0;   // hinter einer Byte-Reihenfolge-Marke
    qsizetype körperAnfang = 0; // Byte nach der ersten Zeile und ihrem Zeilenende
    bool dateiLeer = true;
};

Kopf KopfLesen(QByteArrayView datei, bool nurCrLf);
// Liest vom Anfang der Quelle, bis die erste Zeile ganz da ist, und
// entscheidet dabei auch die Zeilenenden. Antwort: 0 oder die Fehlernummer.
int KopfLesen(const IndexQuelle& quelle, Kopf& kopf, bool& nurCrLf);

// Der Prozesstext beim Lesen der Zeilen, mit dem Eigentümer der Datei.
QString LeseText(const IndexOptionen& o);

// Die Zeilen, die das Laden des heutigen Formats überging: wie viele, und
// die Nummer der ersten (die Kopfzeile ist Zeile 1). Übergangen ist eine
// Zeile, die nicht leer ist (ZeileLeer) und die es nicht ganz liest: eine
// ohne einen der drei Schlüssel, eine "#OPT:"-Zeile mit einem Schlüssel,
// den es nicht kennt, und eine "#TAG:"- oder "#TERMIN:"-Zeile mit Zeichen,
// die keinem bekannten Feld gehören (ZeileGanzLesbar). Ein Wert, den ein
// bekanntes Feld nicht nimmt (kein Datum, keine Zahl), zählt nicht: das
// Format lässt ihn fallen, wie es ihn findet.
struct ÜbergangeneZeilen {
    qint64 anzahl = 0;
    qint64 erste = 0;
    void merken(qint64 zeile);
    void dazu(const ÜbergangeneZeilen& andere);
};

// Ob das Laden eine Zeile des Körpers (ohne Zeilenende) ganz liest, also
// nicht übergeht (ÜbergangeneZeilen); zeile: ein Puffer zum Dekodieren.
bool KörperzeileGanz(QByteArrayView bytes, QString& zeile);

// Das heutige Format: "#TAG:"-, "#OPT:"- und "#TERMIN:"-Zeilen ab anfang.
// Antwort: 0 oder die Fehlernummer eines Lesefehlers; dann gilt nichts als
// gelesen. übergangen: was es nicht las.
int ZeilenLesen(Programm& p, IndexDateiAnbindung& a, const IndexQuelle& quelle, qsizetype anfang, bool nurCrLf,
                IndexLadeZähler& zähler, bool fortschritt, ÜbergangeneZeilen& übergangen);

// Ob das Laden die Datei ganz als Indexdatei dieses Formats läse: eine
// Kopfzeile dieses Formats (kein älteres ohne Kopf, kein neueres) und keine
// Zeile, die es überginge (ÜbergangeneZeilen). Eine leere Datei hält
// nichts, was verloren ginge: ganz. Gelesen wird aus der offenen Datei
// (pread), in Stücken, ohne sie ganz in den Speicher zu holen.
enum class Lesbarkeit { Ganz, NichtGanz, Lesefehler };
Lesbarkeit IndexdateiLesbarkeit(int fd);

// Das alte Format: jede Zeile ab Zeile 2 ist ein Pfad. Eine Zeile endet an
// CR LF, LF oder CR: Dateien, die ein anderes System oder ein Editor
// umgeschrieben hat, verlieren sonst jeden Eintrag.
void AlteZeilenLesen(Programm& p, Zeilen& leser, ZeilenDekodierer& dekodieren, IndexLadeZähler& zähler);

} // namespace indexzeilen
