/*
 * Builds a header dialog with a wrapped note label and two buttons, and reports the user's answer
 * through the string Tag. Fragen resets Tag before each modal run, so an earlier answer never
 * carries over; the button handlers and reject set Tag, hide the dialog and end exec().
 */
#include "frmIndexEntfernen.h"

#include <QLabel>
#include <QPushButton>

frmIndexEntfernen::frmIndexEntfernen(QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Datei(en) aus Index entfernen"), 6165, 2775, QStringLiteral("löschen"),
                 QStringLiteral("datei(en) aus index entfernen"),
                 QStringLiteral("Möchten Sie die Datei(en) tatsächlich entfernen?"))
{
    lblHinweis = new QLabel(QStringLiteral("Hinweis: Diese Funktion entfernt lediglich Datei-Verweise aus dem Index und "
                                           "löscht somit keine Dateien. Persönliche Eingaben in Index-Feldern gehen "
                                           "verloren!"),
                            this);
    lblHinweis->setTextFormat(Qt::PlainText);
    lblHinweis->setWordWrap(true);
    lblHinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int links = 8, breite = width() - 16;
    // The note fills the whole space between the header and the button row, inset 4 px at the top
    // and 4 px at the bottom.
    lblHinweis->setGeometry(links, InhaltOben() + 4, breite, KnopfOben() - InhaltOben() - 8);

    const QList<QPushButton*> knöpfe = KnopfReihe({QStringLiteral("&Entfernen"), QStringLiteral("&Abbrechen")});
    cmdPapierkorb = knöpfe[0];
    cmdAbbrechen = knöpfe[1];
    cmdPapierkorb->setDefault(true);
    connect(cmdPapierkorb, &QPushButton::clicked, this, [this] { cmdPapierkorb_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

bool frmIndexEntfernen::Fragen()
{
    // Starts at "0", so any way of ending exec() other than the Entfernen button is read as a
    // refusal.
    Tag = QStringLiteral("0");
    cmdPapierkorb->setFocus();
    exec();
    return Tag.toInt() == 1;
}

void frmIndexEntfernen::cmdPapierkorb_Click()
{
    Tag = QStringLiteral("1");
    hide();
    done(1);
}

void frmIndexEntfernen::cmdAbbrechen_Click()
{
    Tag = QStringLiteral("0");
    hide();
    done(0);
}
