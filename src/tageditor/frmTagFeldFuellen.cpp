/*
 * A modal dialog with seven checkable field names and a read-only preview of the current row's
 * content. Wählen fills the preview, runs the dialog and returns the checked names, or nullopt on
 * cancel. Ok refuses to close until at least one box is checked. The dialog holds references to p
 * and f, so both must outlive it.
 */
#include "tageditor/frmTagFeldFuellen.h"

#include "common/Programm.h"
#include "platform/UiPort.h"
#include "tageditor/AutoTagListen.h"
#include "widgets/Bausteine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmTagFeldFüllen::frmTagFeldFüllen(Programm& p, const TagEditorFenster& f, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
    , f(f)
{
    setWindowTitle(QStringLiteral("Feld für alle festlegen"));
    setModal(true);
    DialogGrundSetzen(this);
    auto* bild = new QLabel(this);
    bild->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(32, 32));
    auto* l = new QVBoxLayout(this);
    l->addLayout(KopfReihe(bild, DialogÜberschrift(QStringLiteral("feld für alle festlegen"), this),
        Fliesstext(QStringLiteral("Füllen Sie ein Feld bei allen gewählten Dateien mit gleichen Daten"), this)));
    l->addWidget(Trennlinie(this));

    lstFelder = new QListWidget(this);
    // Seven rows, each with its own checkbox, all unchecked at first. The row text serves as the
    // field name passed to FeldVorschau and returned by Angekreuzt.
    for (const char* name : { "Titel", "Interpret", "Album", "Jahr", "Titelnummer", "Genre", "Kommentar" }) {
        auto* zeile = new QListWidgetItem(QString::fromUtf8(name), lstFelder);
        zeile->setFlags(zeile->flags() | Qt::ItemIsUserCheckable);
        zeile->setCheckState(Qt::Unchecked);
    }
    txtInhalt = new QPlainTextEdit(this);
    // The preview only shows content; it cannot be edited.
    txtInhalt->setReadOnly(true);
    txtInhalt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* links = new QVBoxLayout;
    links->addWidget(Fliesstext(QStringLiteral("Feld"), this));
    links->addWidget(lstFelder);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(Fliesstext(QStringLiteral("Feldinhalt in aktueller Datei"), this));
    rechts->addWidget(txtInhalt);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links, 1);
    mitte->addLayout(rechts, 2);
    l->addLayout(mitte, 1);
    l->addWidget(Trennlinie(this));

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen->setAutoDefault(false);
    l->addLayout(KnopfReiheRechts({ cmdOk, cmdAbbrechen }, 100));

    // Ein Häkchen wählt seine Zeile mit: die Vorschau folgt dem letzten Klick.
    connect(lstFelder, &QListWidget::itemChanged, this, [this](QListWidgetItem* zeile) {
        lstFelder->setCurrentItem(zeile);
        lstFelder_Click();
    });
    connect(lstFelder, &QListWidget::currentRowChanged, this, [this] { lstFelder_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // Cancel rejects at once. Ok goes through cmdOk_Click for the empty-selection check.
    connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    resize(440, 300);
}

void frmTagFeldFüllen::lstFelder_Click()
{
    const QListWidgetItem* zeile = lstFelder->currentItem();
    if (!zeile)
        return;
    // With no current row nothing changes. Only a non-empty preview replaces the text already
    // shown.
    const QString vorschau = FeldVorschau(f, zeile->text());
    if (!vorschau.isEmpty())
        txtInhalt->setPlainText(vorschau);
}

QStringList frmTagFeldFüllen::Angekreuzt() const
{
    QStringList namen;
    for (int i = 0; i < lstFelder->count(); ++i)
        if (lstFelder->item(i)->checkState() == Qt::Checked)
            namen << lstFelder->item(i)->text();
    return namen;
}

void frmTagFeldFüllen::cmdOk_Click()
{
    // With no row checked, a message appears and the dialog stays open.
    if (Angekreuzt().isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie mindestens einen Listeneintrag."), MeldungsSymbol::Information);
        return;
    }
    accept();
}

std::optional<QStringList> frmTagFeldFüllen::Wählen()
{
    // Fills the preview before exec, so the first display already shows the content of the current
    // row, if any.
    lstFelder_Click();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Angekreuzt();
}
