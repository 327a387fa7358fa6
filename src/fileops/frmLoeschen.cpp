/*
 * Asks whether the selected files are deleted permanently or moved to the recycle bin, and passes
 * the answer to DateienLöschen. Fragen runs the dialog modally and returns the mode, or nothing on
 * cancel. Every button closes through Beenden, which stores the choice before done() ends exec.
 * LöschenZeigen creates a fresh dialog per call, so no choice carries over.
 */
#include "frmLoeschen.h"

#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "platform/UiPort.h"

#include <QLabel>
#include <QPushButton>

frmLöschen::frmLöschen(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Dateien löschen"), 6165, 2900, QStringLiteral("löschen"),
                 QStringLiteral("datei(en) löschen"), QStringLiteral("Möchten Sie die Datei(en) löschen?")),
      p(p)
{
    HinweisBauen();
    KnöpfeBauen();
}

void frmLöschen::HinweisBauen()
{
    lblHinweis = new QLabel(QStringLiteral("Hinweis: Die Funktion 'Löschen' entfernt Dateien dauerhaft vom "
                                           "Datenträger! Verwenden Sie die Funktion 'Aus Index entfernen', um diese "
                                           "lediglich aus dem Index zu entfernen."),
                            this);
    lblHinweis->setTextFormat(Qt::PlainText);
    lblHinweis->setWordWrap(true);
    lblHinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHinweis->setGeometry(8, InhaltOben() + 4, width() - 16, KnopfOben() - InhaltOben() - 8);
}

void frmLöschen::KnöpfeBauen()
{
    const QList<QPushButton*> knöpfe =
        KnopfReihe({QStringLiteral("&Löschen (!)"), QStringLiteral("In &Papierkorb"), QStringLiteral("&Abbrechen")});
    cmdLöschen = knöpfe[0];
    cmdPapierkorb = knöpfe[1];
    cmdAbbrechen = knöpfe[2];
    // The recycle bin is the default, so Enter does not delete permanently.
    cmdPapierkorb->setDefault(true);
    connect(cmdLöschen, &QPushButton::clicked, this, [this] { cmdLöschen_Click(); });
    connect(cmdPapierkorb, &QPushButton::clicked, this, [this] { cmdPapierkorb_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

std::optional<LöschModus> frmLöschen::Fragen()
{
    // Cleared first, so closing without a button returns nothing.
    wahl_.reset();
    cmdPapierkorb->setFocus();
    exec();
    return wahl_;
}

void frmLöschen::Beenden(std::optional<LöschModus> wahl)
{
    wahl_ = wahl;
    hide();
    // The result is 1 for either mode and 0 for cancel. Fragen reads wahl_, not this result.
    done(wahl ? 1 : 0);
}

void frmLöschen::cmdLöschen_Click()
{
    // Permanent deletion needs a second yes, naming the number of selected files. Any other answer
    // leaves the dialog open.
    const Antwort a = p.ui.Meldung(QStringLiteral("Möchten Sie ") + QString::number(p.hauptfenster.AuswahlAnzahl)
                                       + QStringLiteral(" Datei(en) vom Datenträger löschen?"),
                                   MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 2);
    if (a == Antwort::Ja)
        Beenden(LöschModus::Löschen);
}

void frmLöschen::cmdPapierkorb_Click()
{
    Beenden(LöschModus::Papierkorb);
}

void frmLöschen::cmdAbbrechen_Click()
{
    Beenden(std::nullopt);
}

void LöschenZeigen(Programm& p, QWidget* hauptfenster)
{
    // Without a selected entry no dialog appears.
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    frmLöschen f(p, hauptfenster);
    const std::optional<LöschModus> wahl = f.Fragen();
    if (!wahl)
        return;
    // The selection is read only after the dialog has closed.
    Feld<qint32> einträge = GewählteEinträge(p);
    DateienLöschen(p, einträge, *wahl, true);
    if (hauptfenster)
        hauptfenster->activateWindow();
}
