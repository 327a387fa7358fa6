/*
 * A modal dialog of index statistics, computed either for all entries or only for the selected
 * ones, plus the space used on a chosen drive. A change in the scope combo recomputes every text
 * through IndexStatistikBerechnen and then refreshes the drive row. A change in the drive combo
 * refreshes only the drive row. IndexStatistikZeigen steps the scope combo through −1 to 0 so that
 * the first computation runs before exec. Ok and Esc both just close the dialog and return focus
 * to its owner.
 */
#include "frmIndexStatistik.h"

#include "fileops/IndexStatistik.h"
#include "fileops/Abschnitte.h"
#include "widgets/Bausteine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Feste Breite der Werte: lange Zahlen umbrechen statt den Dialog zu dehnen.
QLabel* Wert(QWidget* eltern, int zeilen = 1)
{
    // The label shows plain text and wraps only when zeilen > 1. Its minimum height reserves
    // zeilen font lines, so zeilen 4 keeps four lines of room even while it is empty.
    auto* l = new QLabel(eltern);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(zeilen > 1);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setMinimumHeight(l->fontMetrics().height() * zeilen);
    return l;
}

}  // namespace

frmIndexStatistik::frmIndexStatistik(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Index-Statistik"), 7800, 7400, QStringLiteral("infos"),
                 QStringLiteral("index-statistik"), QStringLiteral("Hier finden Sie Informationen über den Index.")),
      p(p)
{
    FigurenBauen();
    HandlerVerbinden();
}

void frmIndexStatistik::FigurenBauen()
{
    auto* inhalt = new QWidget(this);
    // The content sits below the header strip with 8 px at the sides and 8 px at the bottom.
    inhalt->setGeometry(8, InhaltOben() + 4, width() - 16, height() - InhaltOben() - 12);
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);

    auto* raster = new QGridLayout;
    raster->setHorizontalSpacing(10);
    // Column 1 stretches, so the values take the spare width while the captions in column 0 keep
    // their size.
    raster->setColumnStretch(1, 1);
    cboStatistikenFür = new QComboBox(inhalt);
    cboStatistikenFür->addItems({QStringLiteral("Alle Dateien"), QStringLiteral("Gewählte Dateien")});
    lblInfosAnzahl = Wert(inhalt);
    // The size text gets room for two lines and the Entwicklung text for four; the other values
    // get one.
    lblInfosGrößen = Wert(inhalt, 2);
    lblInfosSpieldauer = Wert(inhalt);
    lblInfosVerwaltung = Wert(inhalt, 4);
    lblInfosID3v1 = Wert(inhalt);
    lblInfosID3v2 = Wert(inhalt);
    lblIndexBenutzer = Wert(inhalt);
    const QList<QPair<QString, QWidget*>> zeilen{
        {QStringLiteral("Statistiken zeigen für"), cboStatistikenFür},
        {QStringLiteral("Gesamtanzahl"), lblInfosAnzahl},
        {QStringLiteral("Gesamtgröße"), lblInfosGrößen},
        {QStringLiteral("Gesamtspieldauer"), lblInfosSpieldauer},
        {QStringLiteral("Entwicklung"), lblInfosVerwaltung},
        {QStringLiteral("Dateien mit ID3v1-TAG"), lblInfosID3v1},
        {QStringLiteral("Dateien mit ID3v2-TAG"), lblInfosID3v2},
        {QStringLiteral("Eigentümer der Indexdatei"), lblIndexBenutzer},
    };
    // The list order becomes the grid row order: the caption goes to column 0 and the widget to
    // column 1.
    for (int z = 0; z < zeilen.size(); ++z) {
        raster->addWidget(Abschnitt(zeilen[z].first, inhalt), z, 0);
        raster->addWidget(zeilen[z].second, z, 1);
    }
    spalte->addLayout(raster);
    // The drive widgets have to exist before the second grid places them. Adding that grid to
    // spalte moves them into the content area.
    LaufwerkBauen();
    auto* lw = new QGridLayout;
    lw->setHorizontalSpacing(10);
    lw->setColumnStretch(1, 1);
    lw->addWidget(Abschnitt(QStringLiteral("Freier Speicherplatz"), inhalt), 0, 0);
    lw->addWidget(drvLaufwerke, 0, 1);
    lw->addWidget(pgrLW, 1, 1);
    lw->addWidget(lblInfosLW, 2, 1);
    spalte->addLayout(lw);

    Label7 = Fliesstext(QStringLiteral("Hinweis: Aufgrund des platzsparenden Datenbankformates der Indexdatei ist eine "
                                       "Reorganisation von Datensätzen - wie bei anderer Software üblich - nicht "
                                       "nötig."),
                        inhalt);
    spalte->addWidget(Label7);
    // The stretch pushes the Ok row to the bottom.
    spalte->addStretch(1);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), inhalt);
    cmdOk->setDefault(true);
    spalte->addLayout(KnopfReiheRechts({cmdOk}, 90));
}

void frmIndexStatistik::LaufwerkBauen()
{
    drvLaufwerke = new QComboBox(this);
    // The drive list is read once, at construction; drives mounted later do not show up.
    drvLaufwerke->addItems(EingehängteLaufwerke());
    pgrLW = new QProgressBar(this);
    pgrLW->setTextVisible(false);
    pgrLW->setFixedHeight(14);
    lblInfosLW = Wert(this);
}

void frmIndexStatistik::HandlerVerbinden()
{
    // currentIndexChanged also fires on programmatic changes, which IndexStatistikZeigen relies
    // on.
    connect(cboStatistikenFür, &QComboBox::currentIndexChanged, this, [this] { cboStatistikenFür_Click(); });
    connect(drvLaufwerke, &QComboBox::currentIndexChanged, this, [this] { drvLaufwerke_Change(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void frmIndexStatistik::cboStatistikenFür_Click()
{
    const int wahl = cboStatistikenFür->currentIndex();
    // The −1 step in IndexStatistikZeigen lands here and computes nothing.
    if (wahl < 0)
        return;
    // Index 1 is "Gewählte Dateien", so true restricts the statistics to the selection and index 0
    // covers all entries.
    const IndexStatistikTexte t = IndexStatistikBerechnen(p, wahl == 1);
    lblInfosAnzahl->setText(t.anzahl);
    lblInfosGrößen->setText(t.größen);
    lblInfosSpieldauer->setText(t.spieldauer);
    lblInfosVerwaltung->setText(t.verwaltung);
    lblInfosID3v1->setText(t.id3v1);
    lblInfosID3v2->setText(t.id3v2);
    lblIndexBenutzer->setText(t.benutzer);
    // The drive row is refreshed with every scope change, so it is filled even if the user never
    // touches the drive combo.
    drvLaufwerke_Change();
}

void frmIndexStatistik::drvLaufwerke_Change()
{
    const QString laufwerk = drvLaufwerke->currentText();
    // With no mounted drives listed the text is empty, and the label and bar keep their state.
    if (laufwerk.isEmpty())
        return;
    const LaufwerkBelegung b = LaufwerkBelegungVon(laufwerk);
    lblInfosLW->setText(b.text);
    // Der Balken rechnet in Promille: Bytes passen nicht in seine Ganzzahlen.
    pgrLW->setRange(0, 1000);
    // A drive with gesamt 0 shows an empty bar instead of dividing by zero.
    pgrLW->setValue(b.gesamt > 0 ? int((b.gesamt - b.frei) / b.gesamt * 1000.0) : 0);
}

void frmIndexStatistik::cmdOk_Click()
{
    // Esc reaches this through reject. Activating the owner afterwards hands focus back to the
    // main window.
    hide();
    done(0);
    if (parentWidget())
        parentWidget()->activateWindow();
}

void IndexStatistikZeigen(Programm& p, QWidget* hauptfenster)
{
    frmIndexStatistik f(p, hauptfenster);
    // addItems on the empty combo already made index 0 current, so setting 0 alone would emit no
    // signal. Passing through −1 makes the change real and starts the first computation.
    f.cboStatistikenFür->setCurrentIndex(-1);
    f.cboStatistikenFür->setCurrentIndex(0);
    f.exec();
}
