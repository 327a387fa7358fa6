/*
 * Builds the modal "Text eingeben" dialog for an event's own notification text. It has a header
 * row with an icon and two titles, a bold caption, a multiline edit that takes the spare height, a
 * hint line, and right-aligned Ok and Abbrechen buttons. The dialog only ends with Accepted or
 * Rejected, and the typed text stays in txtInfos.
 */
#include "frmTerminUeberwachtungText.h"

#include "events/EreignisListe.h"
#include "widgets/Bausteine.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmTerminÜberwachtungText::frmTerminÜberwachtungText(QWidget* besitzer) : QDialog(besitzer, FesterDialog)
{
    setWindowTitle(QStringLiteral("Text eingeben"));
    setModal(true);
    DialogGrundSetzen(this);
    Image1 = new QLabel(this);
    Image1->setPixmap(KategorieBild(4).pixmap(32, 32));
    lblTitel = DialogÜberschrift(QStringLiteral("text eingeben"), this);
    lblTitel2 = Fliesstext(QStringLiteral("Geben Sie hier einen Benachrichtigungs-Text ein."), this);
    Label1 = Fliesstext(QStringLiteral("Hinweis: Lassen Sie das Feld leer, um einen Standard-Text anzuzeigen."), this);
    lblIndexdatei = Fliesstext(QStringLiteral("Text"), this);
    QFont fett = lblIndexdatei->font();
    fett.setBold(true);
    lblIndexdatei->setFont(fett);
    txtInfos = new QPlainTextEdit(this);
    txtInfos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(Image1, lblTitel, lblTitel2));
    alles->addWidget(lblIndexdatei);
    alles->addWidget(txtInfos, 1);
    alles->addWidget(Label1);
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    // The size is fixed at no less than 420×300, but it grows to the layout's minimum so that
    // wrapped hint texts are not cut off.
    setFixedSize(QSize(420, 300).expandedTo(alles->totalMinimumSize()));

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

void frmTerminÜberwachtungText::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // This runs after the base handling on every show, so typing always starts in the text field.
    txtInfos->setFocus();
}
