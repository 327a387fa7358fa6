/*
 * Shows several CDDB matches in a list and reports the one chosen as a 1-based number, or 0 for
 * cancel. Wählen fills the list, resets Tag and runs exec. Ok, a double-click, Abbrechen and Esc
 * set Tag and hide the dialog, which ends exec, and Wählen then converts Tag to an int.
 */
#include "frmCDDatenCDWaehlen.h"

#include "cdonline/CDFensterTeile.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmCDDatenCDWählen::frmCDDatenCDWählen(UiPort& ui, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , ui(ui)
{
    setWindowTitle(QStringLiteral("Medium wählen"));
    setModal(true);
    DialogGrundSetzen(this);
    QLabel* bild = CDSymbol(this);
    lblTitel = DialogÜberschrift(QStringLiteral("medium wählen"), this);
    Label10 = Fliesstext(QStringLiteral("Es wurden mehrere Medien gefunden. Bitte wählen Sie."), this);
    Label6 = Gruppenkopf(QStringLiteral("Liste"), this);
    lstCDs = new QListWidget(this);
    lstCDs->setSelectionMode(QAbstractItemView::SingleSelection);
    lstCDs->setMinimumHeight(150);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(bild, lblTitel, Label10));
    alles->addWidget(Trennlinie(this));
    alles->addWidget(Label6);
    alles->addWidget(lstCDs, 1);
    alles->addWidget(Trennlinie(this));
    alles->addLayout(KnopfReiheRechts({ cmdOk, cmdAbbrechen }, 90));
    setFixedWidth(520);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(lstCDs, &QListWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });
}

int frmCDDatenCDWählen::Wählen(const QStringList& treffer)
{
    lstCDs->clear();
    lstCDs->addItems(treffer);
    // Reset so the answer of an earlier call cannot carry over into this one.
    Tag = QStringLiteral("0");
    // Während des Austauschs sperrt das Fortschrittsfenster das Hauptfenster
    // und mit ihm dessen Kinder; ein Fenster darf sich trotzdem freigeben.
    setEnabled(true);
    exec();
    return Tag.toInt();
}

void frmCDDatenCDWählen::cmdOk_Click()
{
    // Takes the selected row; index i gives the answer i+1, e.g. the third row gives "3". With
    // nothing selected a message appears and the dialog stays open.
    for (int i = 0; i < lstCDs->count(); ++i) {
        if (lstCDs->item(i)->isSelected()) {
            Tag = QString::number(i + 1);
            hide();
            return;
        }
    }
    ui.Meldung(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MeldungsSymbol::Information,
        MeldungsKnöpfe::Ok);
}

void frmCDDatenCDWählen::cmdAbbrechen_Click()
{
    Tag = QStringLiteral("0");
    hide();
}

void frmCDDatenCDWählen::reject()
{
    // Esc and the close button act like Abbrechen and give 0.
    cmdAbbrechen_Click();
}
