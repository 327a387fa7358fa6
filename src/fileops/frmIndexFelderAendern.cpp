/*
 * A modal dialog for editing by hand the six index-only fields of the selected files.
 * IndexFelderÄndernZeigen builds it and fills column 1 of a fixed two-column list through
 * IndexFelderVorbereiten. It then selects row 0 and loads that row's value into the line edit
 * before exec. While the dialog is visible, each change in the line edit is copied into column 1
 * of the current row. Ok reads all six rows through Inhalt, validates them with IndexFelderPrüfen,
 * asks for confirmation, closes the dialog, and only then writes the values to the index.
 */
#include "frmIndexFelderAendern.h"

#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "fileops/Loeschen.h"
#include "platform/UiPort.h"
#include "fileops/Abschnitte.h"
#include "widgets/Bausteine.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmIndexFelderÄndern::frmIndexFelderÄndern(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Index-Felder ändern"), 6600, 7200, QStringLiteral("indexfelder"),
                 QStringLiteral("index-felder ändern"),
                 QStringLiteral("Ändern Sie manuell Index-Felder der gewählten Datei(en).")),
      p(p)
{
    // HandlerVerbinden connects lstFelder, txtInhalt, cmdOk and cmdAbbrechen, which FelderBauen
    // creates, so the build has to come first.
    FelderBauen();
    HandlerVerbinden();
}

void frmIndexFelderÄndern::FelderBauen()
{
    // The content sits below the header strip with 8 px at the sides (width − 16), starts 4 px
    // under InhaltOben() and ends 8 px above the bottom edge.
    auto* inhalt = new QWidget(this);
    inhalt->setGeometry(8, InhaltOben() + 4, width() - 16, height() - InhaltOben() - 12);
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);

    spalte->addWidget(Abschnitt(QStringLiteral("Bearbeiten"), inhalt));
    txtBearbeiten = new QPlainTextEdit(inhalt);
    txtBearbeiten->setReadOnly(true);
    txtBearbeiten->setFrameShape(QFrame::NoFrame);
    // It is sized for two text lines plus 8 px. As a read-only, frameless, transparent box it acts
    // as a label for the text that IndexFelderVorbereiten supplies.
    txtBearbeiten->setFixedHeight(txtBearbeiten->fontMetrics().height() * 2 + 8);
    txtBearbeiten->setStyleSheet(QStringLiteral("background: transparent;"));
    spalte->addWidget(txtBearbeiten);

    spalte->addWidget(Abschnitt(QStringLiteral("Daten-Felder"), inhalt));
    spalte->addWidget(new QLabel(QStringLiteral("Feld wählen"), inhalt));
    lstFelder = new QTreeWidget(inhalt);
    lstFelder->setColumnCount(2);
    lstFelder->setHeaderLabels({QStringLiteral("Feld"), QStringLiteral("Inhalt")});
    lstFelder->setRootIsDecorated(false);
    lstFelder->setUniformRowHeights(true);
    lstFelder->header()->setStretchLastSection(true);
    lstFelder->setColumnWidth(0, 170);
    // Column 1 stays empty until IndexFelderVorbereiten fills it. The code later reads rows 0..5
    // by number, so IndexFelderNamen must yield at least six names in the order of
    // IndexFelderInhalt.
    for (const QString& name : IndexFelderNamen())
        lstFelder->addTopLevelItem(new QTreeWidgetItem(QStringList{name, QString()}));
    spalte->addWidget(lstFelder, 1);

    spalte->addWidget(Abschnitt(QStringLiteral("Inhalt ändern"), inhalt));
    txtInhalt = new QLineEdit(inhalt);
    spalte->addWidget(txtInhalt);

    lblHinweis = Fliesstext(QStringLiteral("Hinweis: Änderungen an den Feldern wirken sich lediglich auf die "
                                           "Indexdatei aus. Felder werden vom Programm aktualisiert, sobald neue "
                                           "Daten vorliegen."),
                            inhalt);
    spalte->addWidget(lblHinweis);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), inhalt);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), inhalt);
    cmdOk->setDefault(true);
    cmdAbbrechen->setAutoDefault(false);
    spalte->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
}

void frmIndexFelderÄndern::HandlerVerbinden()
{
    // A click only moves focus to the edit. currentItemChanged also fires on keyboard moves and on
    // setCurrentItem, and it loads the value; lstFelder_ItemClick ignores the row number it is
    // passed.
    connect(lstFelder, &QTreeWidget::itemClicked, this, [this] { lstFelder_Click(); });
    connect(lstFelder, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { lstFelder_ItemClick(lstFelder->indexOfTopLevelItem(item)); });
    // textChanged also fires on programmatic setText and clear, which is why txtInhalt_Change
    // checks visibility before writing.
    connect(txtInhalt, &QLineEdit::textChanged, this, [this] { txtInhalt_Change(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

void frmIndexFelderÄndern::showEvent(QShowEvent* e)
{
    KopfDialog::showEvent(e);
    // Focus goes to the list after the base show, so the arrow keys move between fields right
    // away.
    lstFelder->setFocus();
}

bool frmIndexFelderÄndern::IndexFelderVorbereiten(qint32 anzahl, const Feld<qint32>& einträge)
{
    IndexFelderInhalt werte;
    QString bearbeiten;
    // The call goes to the free function of the same name (global scope). It fills werte and the
    // header text; on false the dialog is left unfilled.
    if (!::IndexFelderVorbereiten(p, anzahl, einträge, werte, bearbeiten))
        return false;
    // Row z of the list holds entry z of IndexFelderInhalt.
    for (int z = 0; z < 6; ++z)
        lstFelder->topLevelItem(z)->setText(1, werte[std::size_t(z)]);
    txtBearbeiten->setPlainText(bearbeiten);
    txtInhalt->clear();
    return true;
}

void frmIndexFelderÄndern::lstFelder_ItemClick(int)
{
    QTreeWidgetItem* zeile = lstFelder->currentItem();
    // With no current item the edit is emptied. selectAll makes typing replace the loaded value.
    txtInhalt->setText(zeile ? zeile->text(1) : QString());
    txtInhalt->selectAll();
}

void frmIndexFelderÄndern::lstFelder_Click()
{
    txtInhalt->setFocus();
}

void frmIndexFelderÄndern::txtInhalt_Change()
{
    // Beim Füllen des verborgenen Dialogs wird nichts zurückgeschrieben, ohne gewählte Zeile auch nicht.
    QTreeWidgetItem* zeile = lstFelder->currentItem();
    if (!isVisible() || !zeile)
        return;
    // When a value was just loaded, this writes the same text back to the same row, so nothing
    // changes.
    zeile->setText(1, txtInhalt->text());
}

IndexFelderInhalt frmIndexFelderÄndern::Inhalt() const
{
    IndexFelderInhalt werte;
    // Column 1 is read as it stands, so edits made through txtInhalt are included.
    for (int z = 0; z < 6; ++z)
        werte[std::size_t(z)] = lstFelder->topLevelItem(z)->text(1);
    return werte;
}

void frmIndexFelderÄndern::cmdOk_Click()
{
    const IndexFelderInhalt werte = Inhalt();
    const QString fehler = IndexFelderPrüfen(werte);
    // A non-empty text means validation failed. The message is shown and the dialog stays open for
    // correction.
    if (!fehler.isEmpty()) {
        p.ui.Meldung(fehler, MeldungsSymbol::Information);
        return;
    }
    // The count comes from the main window's selection; with 3 selected files the question reads
    // "… für 3 Datei(en) im Index speichern?".
    const Antwort a = p.ui.Meldung(QStringLiteral("Möchten Sie die geänderten Datenfelder für ")
                                       + QString::number(p.hauptfenster.AuswahlAnzahl)
                                       + QStringLiteral(" Datei(en) im Index speichern?\n\nVorhandene Daten werden "
                                                        "überschrieben."),
                                   MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1);
    if (a != Antwort::Ja)
        return;
    // The dialog is hidden and exec ends with 1 before IndexFelderÜbernehmen runs; werte is a
    // local copy, so it outlives the dialog's rows.
    hide();
    done(1);
    IndexFelderÜbernehmen(p, werte);
}

void frmIndexFelderÄndern::cmdAbbrechen_Click()
{
    // Esc reaches this too, through reject; exec returns 0.
    hide();
    done(0);
}

void IndexFelderÄndernZeigen(Programm& p, QWidget* hauptfenster)
{
    // Without a selection no dialog is built at all.
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    frmIndexFelderÄndern f(p, hauptfenster);
    if (!f.IndexFelderVorbereiten(p.hauptfenster.AuswahlAnzahl, GewählteEinträge(p)))
        return;
    // Setting the current item already triggers lstFelder_ItemClick through currentItemChanged.
    // The dialog is still hidden, so txtInhalt_Change writes nothing back.
    f.lstFelder->setCurrentItem(f.lstFelder->topLevelItem(0));
    f.lstFelder_ItemClick(0);
    // exec blocks until cmdOk_Click or cmdAbbrechen_Click calls done.
    f.exec();
}
