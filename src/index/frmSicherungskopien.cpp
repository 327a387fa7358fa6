/*
 * Builds the modal dialog for restoring a backup copy of the index file and connects its buttons
 * to the handlers below. SicherungskopienSuchen fills the list, keeps the found copies in kopien_
 * and stores each copy's namensLänge in its row, so GewählteKopie can rebuild a Sicherungskopie
 * from the selected row and get its full path from SicherungskopiePfad. Deleting one copy or all
 * copies reloads the list. Ok restores the chosen copy, hides the dialog and then calls
 * optionenFensterZeigen. The constructor does not search, so the list stays empty until
 * SicherungskopienSuchen is called.
 */
#include "frmSicherungskopien.h"

#include "common/Programm.h"
#include "widgets/Bausteine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmSicherungskopien::frmSicherungskopien(Programm& p, IndexDateiAnbindung& a, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
    , a(a)
{
    setWindowTitle(QStringLiteral("Sicherungskopie wiederherstellen"));
    setModal(true);
    DialogGrundSetzen(this);

    auto* bild = new QLabel(this);
    bild->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("Sicherungskopie wiederherstellen"), this);
    Label4 = Fliesstext(QStringLiteral("Stellen Sie eine zuvor gesicherte Kopie Ihrer Indexdatei wieder her."), this);
    lblHinweis = Fliesstext(
        QStringLiteral("Hinweis: Die aktuelle Indexdatei wird durch die Sicherungskopie ersetzt und somit vom "
                       "Datenträger gelöscht! Änderungen an der aktuellen Indexdatei gehen verloren!"),
        this);
    Label2 = Fliesstext(QStringLiteral("Vorhandene Kopien mit der Datei-Endung '.bak'"), this);
    QFont fett = Label2->font();
    fett.setBold(true);
    Label2->setFont(fett);
    lblOrdner
        = Fliesstext(QStringLiteral("Hinweis: In dieser Liste sehen Sie alle gefundenen Sicherungskopien. Wählen Sie "
                                    "normalerweise die, die dem Namen Ihrer Indexdatei entspricht."),
            this);
    lstListe = new QListWidget(this);
    lstListe->setSelectionMode(QAbstractItemView::SingleSelection);
    lstListe->setMinimumHeight(130);
    cmdLöschen = new QPushButton(QStringLiteral("Kopie &löschen"), this);
    cmdLöschenAlle = new QPushButton(QStringLiteral("Alle löschen"), this);
    cmdAktualisieren = new QPushButton(QStringLiteral("&Aktualisieren"), this);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    // With autoDefault off, these three buttons never become the default button when they get
    // focus, so Enter still goes to Ok, which was made the default just above.
    for (QPushButton* k : {cmdLöschen, cmdLöschenAlle, cmdAktualisieren})
        k->setAutoDefault(false);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(cmdLöschen);
    knöpfe->addWidget(cmdLöschenAlle);
    knöpfe->addStretch();
    knöpfe->addWidget(cmdAktualisieren);

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(bild, Label3, Label4));
    alles->addWidget(lblHinweis);
    alles->addWidget(Trennlinie(this));
    alles->addWidget(Label2);
    alles->addWidget(lblOrdner);
    // Stretch factor 1 gives the list all the extra height. The width is fixed at 600 further
    // down.
    alles->addWidget(lstListe, 1);
    alles->addLayout(knöpfe);
    alles->addWidget(Trennlinie(this));
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    setFixedWidth(600);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdLöschen, &QPushButton::clicked, this, [this] { cmdLöschen_Click(); });
    connect(cmdLöschenAlle, &QPushButton::clicked, this, [this] { cmdLöschenAlle_Click(); });
    connect(cmdAktualisieren, &QPushButton::clicked, this, [this] { cmdAktualisieren_Click(); });
}

void frmSicherungskopien::SicherungskopienSuchen()
{
    // The :: prefix calls the free function of the same name, not this method. kopien_ is replaced
    // completely on every search.
    kopien_ = ::SicherungskopienSuchen(p);
    lstListe->clear();
    for (const Sicherungskopie& k : std::as_const(kopien_)) {
        auto* zeile = new QListWidgetItem(k.text, lstListe);
        // The row keeps namensLänge next to its visible text. GewählteKopie reads back only these
        // two values to rebuild the copy.
        zeile->setData(Qt::UserRole, k.namensLänge);
    }
}

QString frmSicherungskopien::GewählteKopie() const
{
    const QList<QListWidgetItem*> gewählt = lstListe->selectedItems();
    // Under SingleSelection at most one row is selected. With none, an empty QString is returned,
    // and the delete and restore handlers pass it on unchanged.
    if (gewählt.isEmpty())
        return {};
    Sicherungskopie k;
    k.text = gewählt.first()->text();
    k.namensLänge = gewählt.first()->data(Qt::UserRole).toInt();
    return SicherungskopiePfad(p, k);
}

void frmSicherungskopien::cmdAbbrechen_Click()
{
    // Cancel only hides the dialog. Nothing is deleted or restored.
    hide();
}

void frmSicherungskopien::cmdAktualisieren_Click()
{
    SicherungskopienSuchen();
}

void frmSicherungskopien::cmdLöschen_Click()
{
    // The list is reloaded only when the deletion reports success. Otherwise the rows stay as they
    // are.
    if (SicherungskopieLöschen(p, GewählteKopie()))
        SicherungskopienSuchen();
}

void frmSicherungskopien::cmdLöschenAlle_Click()
{
    // Deletes the copies from the last search, not from a new scan, so a copy that turned up since
    // then is not included. The list is rebuilt afterwards in either case.
    SicherungskopienAlleLöschen(p, kopien_);
    SicherungskopienSuchen();
}

void frmSicherungskopien::cmdOk_Click()
{
    const WiederherstellenErgebnis r = SicherungskopieWiederherstellen(p, a, GewählteKopie(), verschieben);
    // Only Geladen and NichtGeladen count as done. Any other result returns with the dialog still
    // shown, so another copy can be chosen.
    if (r != WiederherstellenErgebnis::Geladen && r != WiederherstellenErgebnis::NichtGeladen)
        return;
    // Die Kopie ist jetzt die Indexdatei; zurück geht es ins Optionsfenster.
    hide();
    // optionenFensterZeigen is empty unless the opener set it, and calling an empty std::function
    // throws std::bad_function_call; hence the check.
    if (optionenFensterZeigen)
        optionenFensterZeigen();
}
