/*
 * Builds a fixed, modal question dialog from design measurements in twips: the constructor
 * converts them to pixels and places the symbol, the heading and the subline. Subclasses then lay
 * out their buttons along the bottom edge with KnopfReihe or OkAbbrechenReihe, which use KnopfOben
 * for their height.
 */
#include "KopfDialog.h"

#include "Bausteine.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Twips des Entwurfs in Pixel (15 je Pixel bei 96 dpi).
constexpr int Px(int twips)
{
    // Integer division truncates: 1500 twips give 100 pixels, and 20 give 1.
    return twips / 15;
}

constexpr int Rand = 8;
constexpr int KnopfHöhe = 24;

} // namespace

KopfDialog::KopfDialog(QWidget* besitzer, const QString& titel, int breiteTwips, int höheTwips, const QString& symbol,
                       const QString& überschrift, const QString& unterzeile)
    : QDialog(besitzer, FesterDialog)
{
    setWindowTitle(titel);
    setModal(true);
    DialogGrundSetzen(this);
    setFont(Tahoma(8.25));
    // Die Außenmaße des Entwurfs schließen Rahmen und Titelleiste ein.
    setFixedSize(Px(breiteTwips) - 6, Px(höheTwips) - 30);

    Image1 = new QLabel(this);
    Image1->setGeometry(Px(120), Px(120), 32, 32);
    Image1->setPixmap(SymbolFür(symbol).pixmap(32, 32));

    Label3 = DialogÜberschrift(überschrift, this);
    const int textLinks = Px(720);
    // Text starts at 48 pixels (720/15) and ends Rand before the right edge; with a width of 300
    // the heading is 244 wide.
    Label3->setGeometry(textLinks, Px(60), width() - textLinks - Rand, 26);

    Label4 = new QLabel(unterzeile, this);
    Label4->setTextFormat(Qt::PlainText);
    Label4->setGeometry(textLinks, 32, width() - textLinks - Rand, 16);
    // Shrinks the subline font until the text fits on its one line.
    SchriftEinpassen(Label4, Label4->width());
}

int KopfDialog::InhaltOben() const
{
    return 58;
}

int KopfDialog::KnopfOben() const
{
    // The buttons end Rand pixels above the dialog's bottom edge.
    return height() - Rand - KnopfHöhe;
}

QList<QPushButton*> KopfDialog::KnopfReihe(const QStringList& beschriftungen)
{
    QList<QPushButton*> knöpfe;
    const int anzahl = int(beschriftungen.size());
    if (anzahl == 0)
        return knöpfe;
    constexpr int abstand = 6;
    // Example: width 300 and two buttons give (300 - 16 - 6) / 2 = 139; leftover pixels from the
    // division stay at the right edge.
    const int breite = (width() - 2 * Rand - (anzahl - 1) * abstand) / anzahl;
    int x = Rand;
    for (const QString& text : beschriftungen) {
        auto* knopf = new QPushButton(text, this);
        // Keeps focus from moving the default, so Enter only triggers a button set with
        // setDefault.
        knopf->setAutoDefault(false);
        knopf->setGeometry(x, KnopfOben(), breite, KnopfHöhe);
        x += breite + abstand;
        knöpfe.append(knopf);
    }
    return knöpfe;
}

void KopfDialog::OkAbbrechenReihe(QPushButton*& ok, QPushButton*& abbrechen, std::function<void()> beiOk,
                                  std::function<void()> beiAbbrechen)
{
    const QList<QPushButton*> knöpfe = KnopfReihe({QStringLiteral("&Ok"), QStringLiteral("&Abbrechen")});
    ok = knöpfe[0];
    abbrechen = knöpfe[1];
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, std::move(beiOk));
    connect(abbrechen, &QPushButton::clicked, this, std::move(beiAbbrechen));
}
