/*
 * Builds a warning dialog that shows which file blocks a copy or move and waits for one of four
 * answers: rename, replace, skip or cancel. Fragen fills in the text, runs the dialog modally and
 * returns the choice that the pressed button stored through Beenden, with Esc and closing counting
 * as cancel.
 */
#include "frmVerschiebenDateiExistiert.h"

#include <QLabel>
#include <QPushButton>

frmVerschiebenDateiExistiert::frmVerschiebenDateiExistiert(QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Fehler beim Kopieren/Verschieben"), 7500, 4000, QStringLiteral("warnung"),
                 QStringLiteral("fehler beim kopieren/verschieben"),
                 QStringLiteral("Es ist ein Fehler beim Kopieren/Verschieben aufgetreten."))
{
    lblBeschreibung = new QLabel(this);
    // Dateinamen sind Daten: kein HTML, keine Tastenkürzel.
    lblBeschreibung->setTextFormat(Qt::PlainText);
    lblBeschreibung->setWordWrap(true);
    lblBeschreibung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text fills the width less 8-pixel margins, from the content top down to 6 pixels above
    // the button row.
    lblBeschreibung->setGeometry(8, InhaltOben(), width() - 16, KnopfOben() - InhaltOben() - 6);

    const auto knöpfe = KnopfReihe({QStringLiteral("&Umbenennen"), QStringLiteral("&Ersetzen (!)"),
                                    QStringLiteral("Ü&berspringen"), QStringLiteral("&Abbrechen")});
    // The buttons come back in the order of the list, so the indices map to the four choices.
    cmdUmbenennen = knöpfe[0];
    cmdErsetzen = knöpfe[1];
    cmdÜberspringen = knöpfe[2];
    cmdAbbrechen = knöpfe[3];
    // Enter chooses rename, matching the focus that Fragen sets.
    cmdUmbenennen->setDefault(true);

    connect(cmdUmbenennen, &QPushButton::clicked, this, [this] { cmdUmbenennen_Click(); });
    connect(cmdErsetzen, &QPushButton::clicked, this, [this] { cmdErsetzen_Click(); });
    connect(cmdÜberspringen, &QPushButton::clicked, this, [this] { cmdÜberspringen_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

DateiExistiertWahl frmVerschiebenDateiExistiert::Fragen(const QString& beschreibung)
{
    lblBeschreibung->setText(beschreibung);
    // Preset to cancel, so any way out of exec that bypasses the buttons still returns a defined
    // choice.
    wahl_ = DateiExistiertWahl::Abbrechen;
    cmdUmbenennen->setFocus();
    exec();
    return wahl_;
}

void frmVerschiebenDateiExistiert::Beenden(DateiExistiertWahl wahl)
{
    wahl_ = wahl;
    // The choice also becomes the exec result code, but Fragen reads wahl_ instead.
    done(int(wahl));
}
