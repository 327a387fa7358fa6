/*
 * Shows the missed events in a list with the first five event columns. Ok closes the dialog.
 * "Ereignisse ändern" closes it and then calls the two callbacks ereignisseVerarbeiten and
 * verwaltungÖffnen, in that order and each only if it is set.
 */
#include "frmTerminUeberwachungTerminVerpasst.h"

#include "events/EreignisListe.h"
#include "events/Termine.h"
#include "widgets/Bausteine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmTerminÜberwachungTerminVerpasst::frmTerminÜberwachungTerminVerpasst(QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
{
    setWindowTitle(QStringLiteral("Verpasste Ereignisse"));
    setModal(true);
    DialogGrundSetzen(this);
    Image1 = new QLabel(this);
    Image1->setPixmap(EreignisZeilenBild(1).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("verpasste ereignisse"), this);
    Label4 = Fliesstext(QStringLiteral("Über folgende Ereignisse erfolgte keine rechtzeitige Benachrichtigung."), this);
    lblListe = new QLabel(QStringLiteral("Liste"), this);
    QFont fett = lblListe->font();
    fett.setBold(true);
    lblListe->setFont(fett);
    // mid(0, 5) takes the first five columns, or all of them if there are fewer.
    lstEreignisse = EreignisListeBauen(this, EreignisSpalten().mid(0, 5));
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdÄndern = new QPushButton(QStringLiteral("Ereignisse &ändern..."), this);
    cmdÄndern->setAutoDefault(false);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(cmdÄndern);
    knöpfe->addStretch();
    knöpfe->addWidget(cmdOk);
    cmdOk->setMinimumWidth(90);
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addWidget(lblListe);
    alles->addWidget(lstEreignisse, 1);
    alles->addLayout(knöpfe);
    setFixedSize(760, 340);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdÄndern, &QPushButton::clicked, this, [this] { cmdÄndern_Click(); });
}

// The dialog is closed before the callbacks run. An unset callback is skipped.
void frmTerminÜberwachungTerminVerpasst::cmdÄndern_Click()
{
    cmdAbbrechen_Click();
    if (ereignisseVerarbeiten)
        ereignisseVerarbeiten();
    if (verwaltungÖffnen)
        verwaltungÖffnen();
}
