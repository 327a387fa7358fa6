/*
 * Shows the start-up tip in a modal dialog with back and forward buttons and the checkbox for
 * showing tips at start. TippSetzen puts the text for a number into the read-only box and
 * remembers the number in txtTippTag. Browsing computes the neighbouring tip with TippVor or
 * TippZurück against Tipps.obergrenze() and writes it to the settings at once. OK and Esc then
 * store either that number or 0, depending on the checkbox, while the close box keeps the last
 * browsed number. The size is fixed in the constructor and again whenever the dialog is shown.
 */
#include "frmHinweise.h"

#include "Hauptfenster.h"
#include "common/Einstellungen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

frmHinweise::frmHinweise(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), p(p)
{
    setWindowTitle(QStringLiteral("Tipp"));
    setModal(true);
    auto* kopf = new QLabel(QStringLiteral("tipp"), this);
    QFont groß = kopf->font();
    groß.setPointSize(18);
    groß.setBold(true);
    kopf->setFont(groß);
    auto* zeile = new QLabel(QStringLiteral("schneller|schöner|einfacher|besser"), this);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(SymbolFür(QStringLiteral("infos")).pixmap(32, 32));
    txtTipp = new QPlainTextEdit(this);
    txtTipp->setReadOnly(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    txtTipp->setFont(verdana);
    QPalette pal = txtTipp->palette();
    // The text box takes the tooltip colours of the current palette.
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    txtTipp->setPalette(pal);
    chkWiederZeigen = new QCheckBox(QStringLiteral("Tipps beim Start zeigen"), this);
    cmdZurück = new QPushButton(QStringLiteral("<<"), this);
    cmdVor = new QPushButton(QStringLiteral(">>"), this);
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setDefault(true);
    for (auto* k : {cmdZurück, cmdVor})
        k->setFixedWidth(40);

    auto* oben = new QHBoxLayout;
    auto* titel = new QVBoxLayout;
    titel->addWidget(kopf);
    titel->addWidget(zeile);
    oben->addLayout(titel, 1);
    oben->addWidget(symbol, 0, Qt::AlignTop);
    auto* unten = new QHBoxLayout;
    unten->addWidget(chkWiederZeigen, 1);
    unten->addWidget(cmdZurück);
    unten->addWidget(cmdVor);
    unten->addWidget(cmdOk);
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(oben);
    alles->addWidget(txtTipp, 1);
    alles->addLayout(unten);
    GrößeFestlegen();

    connect(cmdVor, &QPushButton::clicked, this, [this] { cmdVor_Click(); });
    connect(cmdZurück, &QPushButton::clicked, this, [this] { cmdZurück_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void frmHinweise::GrößeFestlegen()
{
    // Die entworfene Größe, doch nie kleiner, als das Layout braucht: eine
    // breitere Schrift schnitte sonst den Text des Kontrollkästchens ab.
    const QSize entwurf(4935 / 15 + 30, 3090 / 15 + 20);
    const QSize nötig = layout() ? layout()->totalMinimumSize() : QSize();
    // 4935 and 3090 twips at 15 per pixel, plus margins, give 359 × 226 px. expandedTo takes the
    // larger value per side, e.g. a layout needing 380 × 200 yields 380 × 226.
    const QSize größe = entwurf.expandedTo(nötig);
    // The size is set only when it actually changes, which avoids a needless geometry update on
    // each show.
    if (minimumSize() != größe || maximumSize() != größe)
        setFixedSize(größe);
}

void frmHinweise::keyPressEvent(QKeyEvent* e)
{
    // "&OK" ist auch der Abbrechen-Knopf: mit Esc gilt der Haken bei "Tipps beim Start zeigen".
    if (e->matches(QKeySequence::Cancel)) {
        cmdOk_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmHinweise::showEvent(QShowEvent* e)
{
    // Erst beim Zeigen stehen Stil und Schrift fest.
    GrößeFestlegen();
    QDialog::showEvent(e);
}

void frmHinweise::TippSetzen(qint32 nummer)
{
    const auto& tipps = p.konstanten.Tipps;
    // A number that gültig rejects clears the text but is still stored as the current number.
    txtTipp->setPlainText(tipps.gültig(nummer) ? tipps[nummer] : QString());
    txtTippTag = nummer;
}

void frmHinweise::cmdVor_Click()
{
    const qint32 n = TippVor(txtTippTag, static_cast<qint32>(p.konstanten.Tipps.obergrenze()));
    // The number is saved at once, so leaving through the close box keeps this tip.
    p.einstellungen.intEinstellungenTippsAktueller = static_cast<qint16>(n);
    TippSetzen(n);
}

void frmHinweise::cmdZurück_Click()
{
    const qint32 n = TippZurück(txtTippTag, static_cast<qint32>(p.konstanten.Tipps.obergrenze()));
    p.einstellungen.intEinstellungenTippsAktueller = static_cast<qint16>(n);
    TippSetzen(n);
}

void frmHinweise::cmdOk_Click()
{
    hide();
    // Unchecked stores 0 in place of the tip number, overwriting what browsing saved.
    p.einstellungen.intEinstellungenTippsAktueller = chkWiederZeigen->isChecked() ? static_cast<qint16>(txtTippTag) : 0;
    accept();
}
