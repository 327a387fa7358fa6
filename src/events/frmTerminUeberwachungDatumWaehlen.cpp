/*
 * A date picker with month and year combos, back and forward buttons, a 6×7 grid of day buttons
 * and a free text field that holds the result. The text field drives the dialog. Each change fills
 * the combos on first use, selects the month and year of a valid date and redraws the grid through
 * TageEintragen. A day click writes new text through TagGewählt, which fires txtDatum_Change
 * again. Ok copies the text into txtDatumTag only if ZeitGültig accepts it, and Abbrechen clears
 * txtDatumTag.
 */
#include "frmTerminUeberwachungDatumWaehlen.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "events/TerminEingabe.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A 31-day month that begins in the Sunday column needs 1 + 28 + 2 days, which spans six rows.
constexpr int RasterKnöpfe = 42; // sechs Zeilen zu sieben Tagen

// Werktag and any other value fall through to white.
QString Farbe(TagFarbe f)
{
    switch (f) {
    case TagFarbe::Heute: return QStringLiteral("#ffffc0");
    case TagFarbe::Wochenende: return QStringLiteral("#d3fecd");
    case TagFarbe::Werktag: break;
    }
    return QStringLiteral("#ffffff");
}

}  // namespace

frmTerminÜberwachungDatumWählen::frmTerminÜberwachungDatumWählen(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog), p(p)
{
    setWindowTitle(QStringLiteral("Datum wählen"));
    setModal(true);
    DialogGrundSetzen(this);
    KopfzeileBauen();
    TagesrasterBauen();
    FensterAnordnen();
    HandlerVerbinden();
}

void frmTerminÜberwachungDatumWählen::KopfzeileBauen()
{
    cmdMonatZurück = new QPushButton(QStringLiteral("<"), this);
    cboMonat = new QComboBox(this);
    cboMonat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboMonat->setMinimumContentsLength(12);
    cboJahr = new QComboBox(this);
    cboJahr->setEditable(true);
    // Typed years are never added to the list; only a year picked from the list counts.
    cboJahr->setInsertPolicy(QComboBox::NoInsert);
    cboJahr->setMinimumContentsLength(5);
    cmdMonatWeiter = new QPushButton(QStringLiteral(">"), this);
    for (QPushButton* k : {cmdMonatZurück, cmdMonatWeiter}) {
        k->setFixedWidth(28);
        k->setAutoDefault(false);
    }
}

void frmTerminÜberwachungDatumWählen::TagesrasterBauen()
{
    fraTag = new QFrame(this);
    Label8 = new QLabel(fraTag);
    auto* raster = new QGridLayout(fraTag);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setSpacing(2);
    const QStringList tage {QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"),
                            QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So")};
    // Die Überschriften stehen je über ihrer Spalte; Label8 hält sie zusammen als Text.
    Label8->setText(tage.join(QStringLiteral("     ")));
    Label8->hide();
    for (int c = 0; c < 7; ++c) {
        auto* kopf = new QLabel(tage[c], fraTag);
        kopf->setAlignment(Qt::AlignCenter);
        kopf->setFont(Tahoma(7));
        raster->addWidget(kopf, 0, c);
    }
    for (int i = 0; i < RasterKnöpfe; ++i) {
        auto* k = new QPushButton(fraTag);
        k->setFixedSize(30, 24);
        k->setAutoDefault(false);
        k->setFocusPolicy(Qt::NoFocus);
        QSizePolicy sp = k->sizePolicy();
        // Hidden day buttons keep their cells, so the grid does not shift when a month leaves
        // slots empty.
        sp.setRetainSizeWhenHidden(true);
        k->setSizePolicy(sp);
        k->hide();
        // Row 0 holds the headings, so button i goes to row 1 + i/7 and column i%7; for example, i
        // = 9 lands in row 2, column 2.
        raster->addWidget(k, 1 + i / 7, i % 7);
        cmdTag << k;
    }
    txtDatum = new QLineEdit(this);
    txtDatum->setMaxLength(50);
}

void frmTerminÜberwachungDatumWählen::FensterAnordnen()
{
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(cmdMonatZurück);
    kopf->addWidget(cboMonat, 1);
    kopf->addWidget(cboJahr);
    kopf->addWidget(cmdMonatWeiter);
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(10, 10, 10, 10);
    alles->addLayout(kopf);
    alles->addWidget(fraTag);
    alles->addWidget(txtDatum);
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 80));
    setFixedSize(alles->totalSizeHint());
}

void frmTerminÜberwachungDatumWählen::HandlerVerbinden()
{
    connect(cmdMonatZurück, &QPushButton::clicked, this, [this] { cmdMonatZurück_Click(); });
    connect(cmdMonatWeiter, &QPushButton::clicked, this, [this] { cmdMonatWeiter_Click(); });
    // Nur eine Wahl aus der Liste zeichnet neu, nicht ein getipptes Jahr.
    connect(cboMonat, &QComboBox::activated, this, [this] { cboMonat_Click(); });
    connect(cboJahr, &QComboBox::activated, this, [this] { cboJahr_Click(); });
    for (int i = 0; i < cmdTag.size(); ++i)
        connect(cmdTag[i], &QPushButton::clicked, this, [this, i] { cmdTag_Click(i); });
    connect(txtDatum, &QLineEdit::textChanged, this, [this] { txtDatum_Change(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

void frmTerminÜberwachungDatumWählen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtDatum->setFocus();
}

bool frmTerminÜberwachungDatumWählen::BeideGewählt() const
{
    // txtDatum_Change sets both combos to -1 for invalid text, and this check then blocks redraws,
    // day clicks and month steps.
    return cboMonat->currentIndex() >= 0 && cboJahr->currentIndex() >= 0;
}

void frmTerminÜberwachungDatumWählen::txtDatum_Change()
{
    if (cboJahr->count() == 0) {
        // Die Jahre um das Jahr der ersten Benutzung; sie bleiben für den ganzen Lauf.
        cboJahr->addItems(JahresListe(JetztDatum(p.uhr).date().year()));
        cboJahr->setCurrentIndex(cboJahr->count() - 1);
        cboMonat->addItems(MonatsListe());
    }
    // Invalid text clears only the combo selections and leaves the day buttons as they were.
    if (!ZeitGültig(txtDatum->text())) {
        cboMonat->setCurrentIndex(-1);
        cboJahr->setCurrentIndex(-1);
        return;
    }
    const QDate d = DatumLesen(txtDatum->text()).date();
    // The month index is the month minus one, so March becomes index 2.
    cboMonat->setCurrentIndex(d.month() - 1);
    // Ein Jahr außerhalb der Liste lässt die bisherige Wahl stehen.
    const int jahr = cboJahr->findText(QString::number(d.year()), Qt::MatchExactly);
    if (jahr >= 0)
        cboJahr->setCurrentIndex(jahr);
    else if (cboJahr->currentIndex() < 0)
        cboJahr->setCurrentIndex(cboJahr->count() - 1);
    TageEintragen();
}

void frmTerminÜberwachungDatumWählen::TageEintragen()
{
    if (!BeideGewählt())
        return;
    const int monat = cboMonat->currentIndex() + 1;
    const int jahr = cboJahr->itemText(cboJahr->currentIndex()).toInt();
    const MonatsRaster r = MonatsRasterBerechnen(jahr, monat);
    const QDate heute = JetztDatum(p.uhr).date();
    for (int i = 0; i < cmdTag.size(); ++i) {
        const int tag = r.TagVon(i);
        QPushButton* k = cmdTag[i];
        // A TagVon of 0 marks a slot outside the month; clearing its text makes cmdTag_Click
        // ignore it.
        if (tag == 0) {
            k->setText(QString());
            k->hide();
            continue;
        }
        k->setText(QString::number(tag));
        k->setStyleSheet(QStringLiteral("QPushButton{background-color:%1;border:1px solid #a0a0a0;}")
                             .arg(Farbe(TagFarbeVon(QDate(jahr, monat, tag), heute))));
        k->show();
    }
}

void frmTerminÜberwachungDatumWählen::cmdTag_Click(int index)
{
    if (!BeideGewählt() || index < 0 || index >= cmdTag.size())
        return;
    // The day is read back from the button text; empty text gives 0 and is ignored.
    const int tag = cmdTag[index]->text().toInt();
    if (tag < 1)
        return;
    // Setting this text fires textChanged, so txtDatum_Change selects the combos again and redraws
    // the grid.
    txtDatum->setText(TagGewählt(tag, cboMonat->currentIndex() + 1, cboJahr->itemText(cboJahr->currentIndex()).toInt(),
                                 txtDatum->text()));
}

void frmTerminÜberwachungDatumWählen::cmdMonatWeiter_Click()
{
    if (cboMonat->currentIndex() < 0 || cboJahr->currentIndex() < 0)
        return;
    // The month moves forward within the year; December moves to January of the next listed year,
    // and December of the last listed year stays put.
    if (cboMonat->currentIndex() < cboMonat->count() - 1) {
        cboMonat->setCurrentIndex(cboMonat->currentIndex() + 1);
    } else if (cboJahr->currentIndex() < cboJahr->count() - 1) {
        cboJahr->setCurrentIndex(cboJahr->currentIndex() + 1);
        cboMonat->setCurrentIndex(0);
    } else {
        return;
    }
    TageEintragen();
}

void frmTerminÜberwachungDatumWählen::cmdMonatZurück_Click()
{
    if (cboMonat->currentIndex() < 0 || cboJahr->currentIndex() < 0)
        return;
    // This mirrors the forward step: January goes back to December of the previous listed year and
    // stops at the first year.
    if (cboMonat->currentIndex() > 0) {
        cboMonat->setCurrentIndex(cboMonat->currentIndex() - 1);
    } else if (cboJahr->currentIndex() > 0) {
        cboJahr->setCurrentIndex(cboJahr->currentIndex() - 1);
        cboMonat->setCurrentIndex(cboMonat->count() - 1);
    } else {
        return;
    }
    TageEintragen();
}

void frmTerminÜberwachungDatumWählen::cmdOk_Click()
{
    // Invalid text keeps the dialog open after the message, and txtDatumTag keeps its earlier
    // value.
    if (!ZeitGültig(txtDatum->text())) {
        p.ui.Meldung(QStringLiteral("Bitte geben Sie ein gültiges Datum ein oder wählen Sie eines aus."),
                     MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
        return;
    }
    txtDatumTag = txtDatum->text();
    done(Accepted);
}

void frmTerminÜberwachungDatumWählen::cmdAbbrechen_Click()
{
    // Cancelling leaves txtDatumTag empty instead of holding a value from an earlier Ok.
    txtDatumTag.clear();
    done(Rejected);
}
