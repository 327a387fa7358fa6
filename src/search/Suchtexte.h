#pragma once
// Die gefalteten Suchtexte: je Feld, in dem gesucht wird, die Texte aller
// Einträge ohne Groß- und Kleinschreibung hintereinander, in Blöcken von
// Einträgen. Der Vortest der Suche ("kommt das Wort vor?") und der Vorschläge
// liest diese Blöcke am Stück statt der verstreuten Texte der Einträge.
//
// Gefaltet wird Zeichen für Zeichen mit der Tabelle des OhneFallSuchers: ein
// gefaltetes Wort kommt genau dann im gefalteten Text vor, wenn der Sucher es
// im Text findet. Texte, deren Faltung nur Zeichen unter 256 hat (fast alle),
// liegen mit einem Byte je Zeichen ("schmal"), die übrigen mit zweien ("breit").
//
// Die Blöcke folgen dem Index über die Stempel seiner Felder
// (common/MarkiertesFeld.h): vor jedem Gebrauch baut aktuell() die Blöcke neu,
// in denen seit dem letzten Mal ein Eintrag geändert, angefügt, entfernt oder
// umgestellt wurde, oder alle, wenn der Index im Ganzen ersetzt wurde.
#include "Feldvokabular.h"

#include <QString>
#include <QStringView>

#include <array>
#include <map>
#include <string>
#include <vector>

struct IndexZustand;

// Die Teile der Standardsuche eines Eintrags in der Folge von
// StandardsucheText: die sechs Tag-Texte und der Pfad. e muss gültig sein.
std::array<QStringView, 7> StandardsucheTeile(const IndexZustand& index, qint32 e);

// Die Texte eines Blocks in einer Breite: je Text seine Eintragsnummer und
// die Stelle hinter seinem letzten Zeichen; hinter jedem Text steht ein
// Leerzeichen, das kein Suchwort enthält.
template <class Z>
struct Textfolge {
    std::vector<Z> text;
    std::vector<qint32> nummer;
    std::vector<quint32> ende;
    qsizetype anfang(std::size_t k) const { return k == 0 ? 0 : qsizetype(ende[k - 1]) + 1; }
};

struct Textblock {
    qint32 von = 1;   // die Eintragsnummern des Blocks
    qint32 bis = 0;
    Textfolge<quint8> schmal;
    Textfolge<char16_t> breit;
    // Je Eintrag (ab von) die Stelle seines Texts: KeinText für einen leeren
    // Wert, sonst k in schmal oder Breit + k in breit.
    std::vector<qint32> lage;
    static constexpr qint32 KeinText = -1;
    static constexpr qint32 Breit = 1 << 30;
};

// Ein Suchwort, gefaltet wie der OhneFallSucher es faltet, in beiden Breiten;
// schmal fehlt, wenn ein Zeichen der Faltung über 255 liegt (dann kann es nur
// in breiten Texten stehen).
struct Suchnadel {
    explicit Suchnadel(const QString& wort);
    std::u16string breit;
    std::basic_string<quint8> schmal;
    bool schmalMöglich = true;
};

class Suchtexte {
public:
    static constexpr qint32 BlockGröße = 1024;

    // Felder mit eigenen Texten: "(Standardsuche)" (die sechs Tag-Texte und
    // der Pfad, durch Leerzeichen verbunden wie StandardsucheText) und die
    // Textfelder der Tags. Die übrigen Felder liest die Suche wie bisher.
    static bool Geführt(Feldcode code);

    // Die Blöcke für code auf dem Stand des Index, in der Folge der Einträge.
    const std::vector<Textblock>& aktuell(const IndexZustand& index, Feldcode code);

private:
    struct Feldtexte {
        std::vector<Textblock> blöcke;
        qint32 anzahl = 0;           // die Einträge, für die die Blöcke gebaut sind
        quint32 standPfade = 0;      // was von den Stempeln schon gesehen ist
        quint32 standEinträge = 0;
    };
    std::map<Feldcode, Feldtexte> felder_;
};

// Markiert in treffer (ein Byte je Eintrag des Blocks, ab block.von) die
// Einträge, deren Text die Nadel enthält, mit 2; treffer muss so lang sein wie
// der Block. Mit nurDiese (gleich lang) nur die Einträge, deren Byte dort
// nicht 0 ist.
void NadelSuchen(const Textblock& block, const Suchnadel& nadel, std::vector<quint8>& treffer,
                 const std::vector<quint8>* nurDiese = nullptr);

// Ein Stück des Suchtexts für den Vortest der Vorschläge: eine Hälfte eines
// Suchworts der Länge wortLänge oder (wortLänge 0) des ganzen Suchtexts, ab
// versatz darin.
struct Stücknadel {
    Suchnadel nadel;
    qsizetype wortLänge = 0;
    qsizetype versatz = 0;
};

// Markiert in kandidat (ein Byte je Eintrag des Blocks) mit 1 die Einträge,
// in deren Text ein ähnliches Wort oder ein Beinahe-Treffer des gefalteten
// Suchtexts ganz stehen kann: ein Stück, dessen Wort höchstens ein Zeichen
// länger oder kürzer ist als sein Suchwort, oder eine Hälfte des Suchtexts,
// von der aus der Suchtext mit höchstens einem eingeschobenen Zeichen (und
// einem ungeprüften danach) dasteht. Breite Texte kommen ungeprüft durch.
void VorschlagsStückeSuchen(const Textblock& block, const std::vector<Stücknadel>& stücke,
                            const std::u16string& suchtext, std::vector<quint8>& kandidat);

// Der gefaltete Text eines Eintrags als UTF-16 in puffer; false für einen leeren Wert.
bool GefalteterText(const Textblock& block, qint32 eintrag, QString& puffer);
