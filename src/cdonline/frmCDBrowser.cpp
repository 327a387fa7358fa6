/*
 * Lists the local CD data files found for the program, lets the user open one in the CD data
 * dialog or delete it, and reloads the list on demand. CDBrowserZeigen builds the dialog on the
 * stack, fills the list and runs the dialog only when at least one file was found. Each list row
 * shows the file's text and keeps its path under Qt::UserRole, which GewählteDatei reads back for
 * the edit and delete buttons. Opening a file loads it into the program-wide CD record, and the
 * frmCDDaten dialog, built on first use, then shows that record.
 */
#include "frmCDBrowser.h"

#include "cdonline/CDDB.h"
#include "cdonline/CDFensterTeile.h"
#include "cdonline/frmCDDaten.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmCDBrowser::frmCDBrowser(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
{
    setWindowTitle(QStringLiteral("Lokale CD-Datenbanken"));
    setModal(true);
    DialogGrundSetzen(this);
    QLabel* bild = CDSymbol(this);
    Label3 = DialogÜberschrift(QStringLiteral("lokale cd-datenbanken"), this);
    Label4 = Fliesstext(QStringLiteral("Ändern oder entfernen Sie Ihre lokalen CD-Datenbanken."), this);
    Label1 = Fliesstext(
        QStringLiteral("Hinweis: Diese Datenbanken werden beim Eingeben oder Abfragen von CD-Informationen erstellt."),
        this);
    Label2 = Gruppenkopf(QStringLiteral("Bekannte Medien"), this);
    lstListe = new QListWidget(this);
    lstListe->setSelectionMode(QAbstractItemView::SingleSelection);
    lstListe->setMinimumHeight(180);
    cmdÄndern = new QPushButton(QStringLiteral("Ä&ndern"), this);
    cmdLöschen = new QPushButton(QStringLiteral("&Löschen"), this);
    cmdAktualisieren = new QPushButton(QStringLiteral("&Aktualisieren"), this);
    cmdOk = new QPushButton(QStringLiteral("&Schließen"), this);
    cmdOk->setDefault(true);
    // Only Schließen may react to Enter; a focused push button in a dialog would otherwise become
    // the default button.
    for (QPushButton* k : { cmdÄndern, cmdLöschen, cmdAktualisieren })
        k->setAutoDefault(false);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(cmdÄndern);
    knöpfe->addWidget(cmdLöschen);
    knöpfe->addStretch();
    knöpfe->addWidget(cmdAktualisieren);
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(bild, Label3, Label4));
    alles->addWidget(Label1);
    alles->addWidget(Trennlinie(this));
    alles->addWidget(Label2);
    alles->addWidget(lstListe, 1);
    alles->addLayout(knöpfe);
    alles->addWidget(Trennlinie(this));
    alles->addLayout(KnopfReiheRechts({ cmdOk }, 90));
    setFixedWidth(520);

    connect(cmdÄndern, &QPushButton::clicked, this, [this] { cmdÄndern_Click(); });
    connect(lstListe, &QListWidget::itemDoubleClicked, this, [this] { cmdÄndern_Click(); });
    connect(cmdLöschen, &QPushButton::clicked, this, [this] { cmdLöschen_Click(); });
    connect(cmdAktualisieren, &QPushButton::clicked, this, [this] { cmdAktualisieren_Click(); });
    // "&Schließen" ist auch der Knopf für Esc.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // The rejected signal comes after QDialog has already hidden the dialog, so the extra hide in
    // cmdOk_Click has no further effect and both ways of closing end the same.
    connect(this, &QDialog::rejected, this, [this] { cmdOk_Click(); });
}

// The CD data dialog is a child of this browser, so it is destroyed with it. TextAnzeigen is
// copied only when the dialog is created, so a value set later does not reach an existing dialog.
frmCDDaten* frmCDBrowser::Daten()
{
    if (!daten_) {
        daten_ = new frmCDDaten(p, this);
        daten_->TextAnzeigen = TextAnzeigen;
    }
    return daten_;
}

void frmCDBrowser::CDDBCDsSuchen()
{
    lstListe->clear();
    // Clearing first means a refresh after a delete leaves no row for a file that is gone; each
    // LokaleCD becomes one row.
    for (const LokaleCD& cd : ::CDDBCDsSuchen(p)) {
        auto* zeile = new QListWidgetItem(cd.text, lstListe);
        zeile->setData(Qt::UserRole, cd.pfad);
    }
    // Preselecting the first row lets Ändern and Löschen act at once; on an empty list nothing is
    // selected and both buttons report that no file is chosen.
    if (lstListe->count() > 0)
        lstListe->setCurrentRow(0);
}

QString frmCDBrowser::GewählteDatei() const
{
    const QList<QListWidgetItem*> gewählt = lstListe->selectedItems();
    // The list allows single selection only, so the list holds at most one item; an empty string
    // stands for no selection and every caller tests for it.
    return gewählt.isEmpty() ? QString() : gewählt.last()->data(Qt::UserRole).toString();
}

bool frmCDBrowser::KeineDateiMelden()
{
    p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Datei."), MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
    return false;
}

void frmCDBrowser::cmdÄndern_Click()
{
    const QString pfad = GewählteDatei();
    if (pfad.isEmpty()) {
        KeineDateiMelden();
        return;
    }
    CDDatensatz& cd = p.cd.CDDatensatz;
    // The shared record is reset first so fields missing from the file don't keep values of a
    // previously shown CD.
    cd = LeererCDDatensatz;
    // The file's complete base name is used as the key, e.g. "a.b.dat" gives "a.b"; if reading
    // fails, StandardTitelSetzen is applied to the empty record.
    if (!CDDBCDLesen(p, QFileInfo(pfad).completeBaseName(), cd, false))
        StandardTitelSetzen(cd);
    // Shows the record, then runs the CD data dialog modally until it is closed.
    Daten()->CDDatenAnzeigen(cd);
    Daten()->Zeigen();
}

void frmCDBrowser::cmdLöschen_Click()
{
    const QString pfad = GewählteDatei();
    if (pfad.isEmpty()) {
        KeineDateiMelden();
        return;
    }
    // Anything but an explicit Ja, including closing the message, leaves the file in place.
    if (p.ui.Meldung(QStringLiteral("Möchten Sie die Datei '") + pfad + QStringLiteral("' tatsächlich löschen?"),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1)
        != Antwort::Ja)
        return;
    // An error is reported if the delete call fails or the file still exists afterwards; either
    // way the list is rebuilt so it matches the folder again.
    if (!DateiLöschen(pfad) || DateiExistiert(pfad))
        p.ui.Meldung(QStringLiteral("Die Datei '") + pfad
                + QStringLiteral("' konnte aufgrund eines Fehlers nicht gelöscht werden."),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    CDDBCDsSuchen();
}

void frmCDBrowser::cmdAktualisieren_Click()
{
    CDDBCDsSuchen();
}

void frmCDBrowser::cmdOk_Click()
{
    // Only hides; exec in CDBrowserZeigen then returns and the stack object is destroyed together
    // with its CD data dialog.
    hide();
}

void CDBrowserZeigen(Programm& p, QWidget* besitzer,
                     std::function<void(const QString& text, QWidget* besitzer)> textAnzeigen)
{
    // The browser and the CD data dialog it may build live only for the duration of this call.
    frmCDBrowser browser(p, besitzer);
    browser.TextAnzeigen = std::move(textAnzeigen);
    browser.CDDBCDsSuchen();
    // With no files the dialog is never shown; the message names the folder that CDDatenOrdner
    // returns.
    if (browser.lstListe->count() == 0) {
        p.ui.Meldung(QStringLiteral("Im Ordner '") + CDDatenOrdner(p)
                + QStringLiteral("' wurden keine lokalen CD-Datenbanken ('.dat'-Dateien) gefunden."),
            MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
        return;
    }
    browser.exec();
}
