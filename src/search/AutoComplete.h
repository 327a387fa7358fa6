#pragma once
// Hilfen beim Tippen eines Suchtexts: die Werte eines Feldes für eine
// Auswahlliste, die Ergänzung des getippten Texts aus dieser Liste und die
// Vorschläge ähnlicher Wörter nach einer Suche ohne Treffer.
#include <QString>
#include <QList>
#include <QStringList>

#include <memory>

class Programm;
struct SuchZustand;

// Die verschiedenen Werte von feld1 und (wenn nicht leer) feld2 über alle
// Einträge, in der Reihenfolge ihres ersten Auftretens; gleich ohne Rücksicht
// auf Groß- und Kleinschreibung, die zuerst gefundene Form bleibt. Leer, wenn
// füllen 0 ist, der Index leer ist oder feld1 leer oder "(Standardsuche)" ist.
QStringList AutoCompleteWerte(const Programm& p, const QString& feld1, int füllen, const QString& feld2);

// Sortiert wie eine sortierte Auswahlliste: ohne Rücksicht auf Groß- und Kleinschreibung.
void AutoCompleteSortieren(QStringList& werte);

// Der erste Listeneintrag, der mit text beginnt (ohne Rücksicht auf Groß- und
// Kleinschreibung), oder -1.
qsizetype AutoCompleteEintrag(const QString& text, const QStringList& einträge);
// Ob die Ergänzung laufen darf; setzt AutoCompleteUnterdrücken zurück, wenn nicht.
bool AutoCompleteDarfLaufen(const Programm& p, SuchZustand& s, const QString& text);

// Der Teil von wert, der suchtext ähnelt, oder "". qualität 0 nichts, 1 ein
// Wort gleich bis auf Groß-/Kleinschreibung, 2 ein Zeichen Unterschied.
// verschiedenNötig = -1: ein wert gleich dem Suchtext ergibt nichts.
QString ÄhnlichesWortSuchen(const QString& wert, const QString& suchtext, int& qualität, int verschiedenNötig);

void SuchvorschlägeLeeren(SuchZustand& s);
// Sammelt für jeden Eintrag das ähnliche Wort seines Feldwerts, jedes nur
// einmal. Mit kandidaten nur für diese Einträge (aufsteigend): die, die der
// Vortest der Suche schon durchgelassen hat; alle anderen ähneln sicher nicht.
void SuchvorschlägeSammeln(Programm& p, const QString& feld, const QString& suchtext,
                           const QList<qint32>* kandidaten = nullptr);

// Ein Stück des gefalteten Suchtexts für den Vortest der Vorschläge.
struct Vorschlagsstück {
    QString text;
    // Die Länge des Suchworts, von dem es eine Hälfte ist; 0 für eine Hälfte
    // des ganzen Suchtexts (Beinahe-Treffer).
    qsizetype wortLänge = 0;
    qsizetype versatz = 0;  // wo es im Suchwort oder Suchtext beginnt
};

// Der Vortest der Vorschläge für "(Standardsuche)": false nur für Texte, die
// sicher kein ähnliches Wort haben. Die Suche prüft mit ihm die gefalteten
// Texte im selben Durchgang, solange sie noch keinen Treffer hat; so muss eine
// Suche ohne Treffer den Index nicht ein zweites Mal lesen.
class VorschlagsVortest {
public:
    explicit VorschlagsVortest(const QString& suchtext);
    ~VorschlagsVortest();
    VorschlagsVortest(const VorschlagsVortest&) = delete;
    VorschlagsVortest& operator=(const VorschlagsVortest&) = delete;
    // Ohne Vortest (etwa bei Zeichen außerhalb der Grundebene) prüft das Sammeln alles selbst.
    bool verfügbar() const;
    // Für den gefalteten Text der Standardsuche eines Eintrags (die Teile mit
    // Leerzeichen verbunden, Zeichen für Zeichen gefaltet wie im
    // OhneFallSucher): die Faltung einer Faltung ändert nichts mehr.
    bool kannÄhnelnGefaltet(QStringView text) const;
    // Gefaltete Stücke, von denen jeder Text, in dem ÄhnlichesWortSuchen etwas
    // findet, mindestens eines enthält, und wofür sie stehen; ohne Stück
    // findet es in keinem Text etwas.
    QList<Vorschlagsstück> stücke() const;
    // Der Suchtext ohne Rand, gefaltet, wie der Beinahe-Treffer ihn vergleicht.
    const QString& gefaltet() const;

private:
    struct Daten;
    std::unique_ptr<Daten> d_;
};

// Die Werte für GenreListeFüllen: "Genre" (ID3v1) und/oder "Genre-ID3v2", mit
// ohneGenre = -1 und mindestens einem Wert "(Dateien ohne Genre)" davor.
QStringList GenreListeWerte(const Programm& p, int id3v1, int id3v2, int ohneGenre);
