/*
 * Builds a modal sort dialog with three column lists and an ascending/descending choice, and
 * reports the result through Tag and SortierKriterien. The constructor must build the header, the
 * lists and the choice with its buttons before FensterAnordnen places them and HandlerVerbinden
 * connects the buttons. Zeigen fills the lists, shows the dialog and returns Tag once the dialog
 * has ended: "1" after a valid Ok, "0" otherwise.
 */
#include "frmSortieren.h"

#include "search/Sortieren.h"
#include "platform/UiPort.h"
#include "common/Programm.h"
#include "widgets/Bausteine.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

frmSortieren::frmSortieren(Programm& p, QWidget* besitzer) : QDialog(besitzer, FesterDialog), p(p)
{
    setObjectName(QStringLiteral("frmSortieren"));
    setWindowTitle(QStringLiteral("Sortieren"));
    setModal(true);
    DialogGrundSetzen(this);
    // Zeigen shows the dialog through this function. The default runs exec, which returns only
    // after done has been called.
    modalZeigen = [](frmSortieren& d) { d.exec(); };
    KopfBauen();
    SpaltenBauen();
    ArtBauen();
    FensterAnordnen();
    HandlerVerbinden();
}

void frmSortieren::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label3 = DialogÜberschrift(QStringLiteral("sortieren"), this);
    Label4 = Fliesstext(QStringLiteral("Sortieren Sie die Datei-Liste."), this);
}

void frmSortieren::SpaltenBauen()
{
    fraSpalten = new QGroupBox(QStringLiteral("Nach folgender Spalte/folgenden Spalten"), this);
    const QString beschriftungen[] = {QStringLiteral("Erstes Kriterium"), QStringLiteral("Zweites Kriterium"),
                                      QStringLiteral("Drittes Kriterium")};
    auto* raster = new QGridLayout(fraSpalten);
    for (int i = 0; i < 3; ++i) {
        lblSpalte[i] = new QLabel(beschriftungen[i], fraSpalten);
        cboSpalte[i] = new QComboBox(fraSpalten);
        cboSpalte[i]->setEditable(false);
        cboSpalte[i]->setMaxVisibleItems(20);
        cboSpalte[i]->setMinimumWidth(200);
        lblSpalte[i]->setBuddy(cboSpalte[i]);
        raster->addWidget(lblSpalte[i], i, 0);
        raster->addWidget(cboSpalte[i], i, 1);
    }
    raster->setColumnStretch(1, 1);
}

void frmSortieren::ArtBauen()
{
    fraArt = new QGroupBox(QStringLiteral("Art der Sortierung"), this);
    optAufsteigend = new QRadioButton(QStringLiteral("Aufsteigend"), fraArt);
    optAbsteigend = new QRadioButton(QStringLiteral("Absteigend"), fraArt);
    auto* reihe = new QHBoxLayout(fraArt);
    reihe->addWidget(optAufsteigend);
    reihe->addWidget(optAbsteigend);
    reihe->addStretch();
    cmdKopierenOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdKopierenOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
}

void frmSortieren::FensterAnordnen()
{
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addWidget(fraSpalten);
    alles->addWidget(fraArt);
    alles->addStretch();
    alles->addLayout(KnopfReiheRechts({cmdKopierenOk, cmdAbbrechen}, 90));
    // The width is at least 380 and the height comes from the layout's minimum. For example, a
    // layout minimum of 350 by 260 gives a fixed size of 380 by 260.
    setFixedSize(QSize(380, 0).expandedTo(alles->totalMinimumSize()));
}

void frmSortieren::HandlerVerbinden()
{
    connect(cmdKopierenOk, &QPushButton::clicked, this, [this] { cmdKopierenOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

void frmSortieren::ListenFüllen(const QString& vorgabe)
{
    for (int i = 0; i < 3; ++i) {
        cboSpalte[i]->clear();
        // The first list gets SortierListe with false as its second argument, and the second and
        // third lists get it with true.
        cboSpalte[i]->addItems(SortierListe(p, i > 0));
        cboSpalte[i]->setCurrentIndex(0);
    }
    // Die Vorgabe genau so, wie sie heißt; sonst der erste Name.
    const int i = vorgabe.isEmpty() ? -1 : cboSpalte[0]->findText(vorgabe, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cboSpalte[0]->setCurrentIndex(std::max(i, 0));
    optAufsteigend->setChecked(true);
}

QString frmSortieren::Zeigen(const QString& vorgabe)
{
    ListenFüllen(vorgabe);
    // Tag starts at "0", so any way of ending the dialog other than a successful Ok returns "0".
    Tag = QStringLiteral("0");
    cmdKopierenOk->setFocus();
    modalZeigen(*this);
    return Tag;
}

void frmSortieren::cmdKopierenOk_Click()
{
    QStringList gewählt;
    for (QComboBox* liste : cboSpalte)
        gewählt << liste->currentText();
    QString meldung;
    // When the choice is refused, the message is shown and the dialog stays open. Tag and
    // SortierKriterien keep their values.
    const std::optional<QStringList> kriterien = SortierKriterienAusWahl(gewählt, meldung);
    if (!kriterien) {
        p.ui.Meldung(meldung, MeldungsSymbol::Information);
        return;
    }
    SortierKriterien = *kriterien;
    Tag = QStringLiteral("1");
    hide();
    done(QDialog::Accepted);
}

void frmSortieren::cmdAbbrechen_Click()
{
    Tag = QStringLiteral("0");
    hide();
    done(QDialog::Rejected);
}

// Escape and other rejects run the cancel path, so Tag is set to "0" before the dialog ends.
void frmSortieren::reject()
{
    cmdAbbrechen_Click();
}

// A close request from the window frame is ignored. The dialog ends only through Ok, Abbrechen or
// reject.
void frmSortieren::closeEvent(QCloseEvent* e)
{
    e->ignore();
}
