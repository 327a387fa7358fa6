/*
 * Shows the rows of p.importe.zeilen in a modal, fixed-size dialog as a two-column list of file
 * name and existence text, and reports the user's answer as a Tag string. Zeigen presets Tag "0",
 * loads the checkbox from intEinstellungenHinzufügenZusammenfassungZeigen, fills the list, runs
 * exec and clears the list afterwards. Ok sets "1", while Abbrechen or Esc keep "0", and both
 * write the checkbox back to the setting. The search button lets NichtGefundeneDateienSuchen
 * correct names from a chosen folder and then refills the list, and ZusammenfassungFenster hands
 * out one dialog per main window, found again by its object name.
 */
#include "frmIndexHinzufuegenZusammenfassung.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "index/Importe.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

frmIndexHinzufügenZusammenfassung::frmIndexHinzufügenZusammenfassung(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog),
      p(p)
{
    // ZusammenfassungFenster looks for exactly this object name among the main window's children;
    // with another name every call would build a new dialog.
    setObjectName(QStringLiteral("frmIndexHinzufügenZusammenfassung"));
    setWindowTitle(QStringLiteral("Dateinamen gefunden"));
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label3 = DialogÜberschrift(QStringLiteral("dateinamen gefunden"), this);
    Label4 = new QLabel(QStringLiteral("Die folgenden Dateinamen wurden in der Datei gefunden."), this);
    Label1 = new QLabel(QStringLiteral("Hinweis: Einige dieser Dateien werden möglicherweise nicht zum Index "
                                       "hinzugefügt. Ursächlich dafür können Verwaltungs-Einstellungen in den "
                                       "'Optionen' sein."),
                        this);
    Label1->setWordWrap(true);
    Label6 = new QLabel(QStringLiteral("Datei(en)"), this);
    Label6->setFont(Tahoma(6.75, true));

    lstFelder = new QTreeWidget(this);
    lstFelder->setColumnCount(2);
    lstFelder->setHeaderLabels({QStringLiteral("Dateiname"), QStringLiteral("Existiert")});
    lstFelder->setRootIsDecorated(false);
    lstFelder->setUniformRowHeights(true);
    lstFelder->setAlternatingRowColors(true);
    lstFelder->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With the last section not stretching, column 0 takes all spare width and the Existiert
    // column stays at 70 pixels.
    lstFelder->header()->setStretchLastSection(false);
    lstFelder->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstFelder->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    lstFelder->header()->resizeSection(1, 70);

    cmdExportieren = new QPushButton(QStringLiteral("Dateinamen in &Zwischenablage kopieren"), this);
    cmdSuchen = new QPushButton(QStringLiteral("Nicht gefundene Dateien suchen..."), this);
    lblFortschritt = new QLabel(QStringLiteral("bitte warten..."), this);
    QFont fett = lblFortschritt->font();
    fett.setBold(true);
    lblFortschritt->setFont(fett);
    // Stays hidden until the progress callback passed in cmdSuchen_Click turns it on.
    lblFortschritt->hide();
    chkZusammenfassungZeigen = new QCheckBox(QStringLiteral("Dieses &Fenster wieder zeigen"), this);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);

    auto* werkzeuge = new QHBoxLayout;
    werkzeuge->addWidget(cmdExportieren);
    werkzeuge->addWidget(cmdSuchen);
    werkzeuge->addSpacing(8);
    werkzeuge->addWidget(lblFortschritt);
    werkzeuge->addStretch();
    auto* unten = KnopfReiheRechts({cmdOk, cmdAbbrechen});
    // Index 0 puts the checkbox in front of the Ok and Abbrechen buttons in the same row.
    unten->insertWidget(0, chkZusammenfassungZeigen);
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(KopfReihe(Image1, Label3, Label4, true));
    alles->addWidget(Label1);
    alles->addSpacing(4);
    alles->addWidget(Label6);
    alles->addWidget(lstFelder, 1);
    alles->addLayout(werkzeuge);
    alles->addWidget(Trennlinie(this));
    alles->addLayout(unten);
    // Die entworfene Größe, doch nie kleiner, als die Schrift hier verlangt.
    setFixedSize(QSize(8550 / 15, 5655 / 15).expandedTo(alles->totalMinimumSize()));

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdExportieren, &QPushButton::clicked, this, [this] { cmdExportieren_Click(); });
    connect(cmdSuchen, &QPushButton::clicked, this, [this] { cmdSuchen_Click(); });
}

QString frmIndexHinzufügenZusammenfassung::Zeigen()
{
    Tag = QStringLiteral("0");
    chkZusammenfassungZeigen->setChecked(p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen != 0);
    ListeFüllen();
    lblFortschritt->hide();
    cmdOk->setFocus();
    exec();
    // The rows are dropped once exec returns; the next Zeigen or ListeFüllen rebuilds them from
    // the import list.
    lstFelder->clear();
    return Tag;
}

void frmIndexHinzufügenZusammenfassung::ListeFüllen()
{
    // Clearing first lets the list be refilled after a search without doubled rows; all items are
    // built, then added in one call, and an empty import list gives an empty view.
    lstFelder->clear();
    QList<QTreeWidgetItem*> zeilen;
    zeilen.reserve(p.importe.zeilen.size());
    for (const ImportZeile& z : p.importe.zeilen)
        zeilen.append(new QTreeWidgetItem(QStringList{z.dateiname, z.existiert}));
    lstFelder->addTopLevelItems(zeilen);
}

void frmIndexHinzufügenZusammenfassung::EinstellungÜbernehmen()
{
    // Stored as 1 or 0; both cmdOk_Click and cmdAbbrechen_Click call this, so the checkbox state
    // is kept whichever way the dialog ends.
    p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = chkZusammenfassungZeigen->isChecked() ? 1 : 0;
}

void frmIndexHinzufügenZusammenfassung::cmdOk_Click()
{
    // Tag is set before done() so the value is in place when exec returns inside Zeigen.
    Tag = QStringLiteral("1");
    EinstellungÜbernehmen();
    hide();
    done(QDialog::Accepted);
}

void frmIndexHinzufügenZusammenfassung::cmdAbbrechen_Click()
{
    Tag = QStringLiteral("0");
    EinstellungÜbernehmen();
    hide();
    done(QDialog::Rejected);
}

void frmIndexHinzufügenZusammenfassung::reject()
{
    // Esc goes through the same path as the button, so Tag stays "0" and the setting is still
    // saved.
    cmdAbbrechen_Click();
}

void frmIndexHinzufügenZusammenfassung::closeEvent(QCloseEvent* e)
{
    // Ignoring the event leaves the title-bar close without effect; exec ends only through done()
    // in the button handlers.
    e->ignore();
}

void frmIndexHinzufügenZusammenfassung::cmdExportieren_Click()
{
    QGuiApplication::clipboard()->setText(ImportNamenText(p));
    p.ui.Meldung(QStringLiteral("Alle Dateinamen wurden in die Zwischenablage kopiert."), MeldungsSymbol::Information);
}

void frmIndexHinzufügenZusammenfassung::cmdSuchen_Click()
{
    // Two callbacks go to the search: the first asks for a folder while this dialog is disabled,
    // then re-enables and reactivates it; the second shows or hides lblFortschritt.
    NichtGefundeneDateienSuchen(
        p,
        [this] {
            setEnabled(false);
            const QString ordner = OrdnerWählen(p, QStringLiteral("Bitte wählen Sie einen Ordner, anhand dessen Dateien "
                                                                  "die Dateinamen korrigiert werden sollen...."));
            setEnabled(true);
            activateWindow();
            return ordner;
        },
        [this](bool an) {
            lblFortschritt->setVisible(an);
            // repaint draws the label at once instead of waiting for the next event-loop pass.
            if (an)
                lblFortschritt->repaint();
        });
    // Refilled from p.importe.zeilen so corrected names and their existence column appear.
    ListeFüllen();
}

frmIndexHinzufügenZusammenfassung& ZusammenfassungFenster(Programm& p, QWidget* hauptfenster)
{
    const QString name = QStringLiteral("frmIndexHinzufügenZusammenfassung");
    if (hauptfenster) {
        // children() holds direct children only; the fallback below creates the dialog with
        // hauptfenster as parent, so a later call finds it here.
        for (QObject* kind : hauptfenster->children()) {
            if (kind->objectName() == name)
                if (auto* f = dynamic_cast<frmIndexHinzufügenZusammenfassung*>(kind))
                    return *f;
        }
    }
    // Ohne Hauptfenster gehört das Fenster niemandem; es lebt bis zum Ende.
    return *new frmIndexHinzufügenZusammenfassung(p, hauptfenster);
}
