#pragma once
// IndexTextVorrat: viele Texte, die zusammen entstehen (ein geladener Index),
// ohne eine Allokation je Text. Ihre Blöcke liegen dicht hintereinander in
// großen Stücken, jeder im Format, das IndexText und QString lesen, mit
// eigenem Referenzzähler. Freigeben darf Qt einen solchen Block nie (er liegt
// mitten in einem Stück): darum hält das Stück an jedem seiner Blöcke eine
// Referenz mehr, und kein Zähler fällt je auf 0. Wer einen Text ändern will,
// sieht ihn geteilt und kopiert ihn vorher, wie jeden geteilten Text.
//
// Ein Stück geht erst, wenn an keinem seiner Blöcke sonst noch jemand hält;
// das prüft IndexTexteAufräumen. Ein Vorrat gehört einem Thread; die Texte
// daraus sind Texte wie alle anderen und dürfen überallhin.
#include "common/IndexText.h"

#include <QString>
#include <QStringView>

#include <cstddef>

class IndexTextVorrat {
public:
    IndexTextVorrat() = default;
    // erwartet: wie viele Bytes Text etwa kommen; so groß (bis zu einer großen
    // Seite) wird schon das erste Stück.
    explicit IndexTextVorrat(std::size_t erwartet);
    IndexTextVorrat(const IndexTextVorrat&) = delete;
    IndexTextVorrat& operator=(const IndexTextVorrat&) = delete;
    // Gibt seine Stücke in die Obhut von IndexTexteAufräumen.
    ~IndexTextVorrat();

    IndexText text(QStringView text);
    QString zeichenkette(QStringView text);

    struct Stück;

private:
    QTypedArrayData<char16_t>* block(QStringView text);
    void neuesStück(std::size_t mindestens);

    Stück* stücke_ = nullptr; // das jüngste zuerst
    char* frei_ = nullptr;
    char* ende_ = nullptr;
    std::size_t nächsteGröße_ = std::size_t(64) << 10;
};

// Gibt jedes Stück frei, an dessen Blöcken außer ihm niemand mehr hält, und
// liefert, wie viele bleiben. Sicher, wann immer es aufgerufen wird: an einem
// Block, dessen einzige Referenz die des Stücks ist, kann niemand mehr eine
// neue nehmen.
std::size_t IndexTexteAufräumen();
