/*
 * Builds the four modal AutoTAG dialogs in code: the format chooser with its two switches, the
 * format entry, the exclusion list and the entry for one exclusion word. Both entry dialogs derive
 * from EintragDialog, which writes straight into the QListWidget of the dialog that opened it,
 * either appending a row or replacing the current one. The chooser and the exclusion list fill
 * their lists from the settings in Zeigen and write back only in cmdOk_Click, through the
 * AutoTagListen functions, so Abbrechen drops every edit made in the list. Each parent creates its
 * entry dialog once in its constructor and reuses it for every add and change.
 */
#include "tageditor/AutoTagDialoge.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "tageditor/AutoTagListen.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Kopf aller vier: Bild, blaue Überschrift, Unterzeile, grauer Hinweis.
QVBoxLayout* DialogAufbauen(QDialog* d, const QString& titel, const QString& überschrift,
    const QString& unterzeile, const QString& hinweis, QLabel** überschriftAus = nullptr)
{
    d->setWindowTitle(titel);
    d->setModal(true);
    DialogGrundSetzen(d);
    auto* bild = new QLabel(d);
    bild->setPixmap(d->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    QLabel* kopf = DialogÜberschrift(überschrift, d);
    // EintragDialog keeps the heading label through this pointer (lblTitel); the other dialogs
    // pass nothing.
    if (überschriftAus)
        *überschriftAus = kopf;
    auto* l = new QVBoxLayout(d);
    l->addLayout(KopfReihe(bild, kopf, Fliesstext(unterzeile, d)));
    l->addWidget(Trennlinie(d));
    // An empty hint adds no label at all; the exclusion word entry passes an empty one.
    if (!hinweis.isEmpty()) {
        QLabel* h = Fliesstext(hinweis, d);
        h->setStyleSheet(QStringLiteral("color:#505050"));
        l->addWidget(h);
    }
    // Callers append their rows to this layout and end with OkAbbrechen, so the separator and
    // button row are always its last two items.
    return l;
}

// Ok links als Standardknopf, Abbrechen rechts; Esc bricht ab.
void OkAbbrechen(QDialog* d, QVBoxLayout* l, QPushButton*& ok, QPushButton*& abbrechen)
{
    ok = new QPushButton(QStringLiteral("&Ok"), d);
    abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), d);
    // Ok is the default button, so Enter confirms; Abbrechen gets no auto-default so focusing it
    // does not take Enter away from Ok.
    ok->setDefault(true);
    abbrechen->setAutoDefault(false);
    for (QPushButton* b : { ok, abbrechen })
        b->setMinimumWidth(100);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(ok);
    reihe->addStretch();
    reihe->addWidget(abbrechen);
    l->addWidget(Trennlinie(d));
    l->addLayout(reihe);
    // Ok is left unconnected here: each dialog connects it to its own cmdOk_Click, which decides
    // whether to accept.
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
}

QLabel* Beschriftung(const QString& text, QWidget* eltern, bool fett = false)
{
    auto* l = new QLabel(text, eltern);
    // Plain text, so list entries and format strings are never read as rich text.
    l->setTextFormat(Qt::PlainText);
    if (fett) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QPushButton* Knopf(const QString& text, QWidget* eltern)
{
    auto* b = new QPushButton(text, eltern);
    // Without auto-default, focus on one of these buttons never turns Enter away from Ok.
    b->setAutoDefault(false);
    return b;
}

// Ohne gewählte Zeile: der Hinweis, und nichts geschieht.
bool ZeileGewählt(Programm& p, const QListWidget* liste)
{
    // A list can have a current row with no selection (for example after a row was removed); only
    // a row that is also selected counts, and then currentItem is non-null.
    if (liste->currentRow() >= 0 && liste->currentItem()->isSelected())
        return true;
    p.ui.Meldung(QStringLiteral("Bitte wählen Sie einen Listeneintrag."), MeldungsSymbol::Information);
    return false;
}

// Die Einträge der Liste und ihre gewählte Zeile.
Listenwahl ListeLesen(const QListWidget* liste)
{
    Listenwahl l;
    for (int i = 0; i < liste->count(); ++i)
        l.einträge << liste->item(i)->text();
    // Same rule as ZeileGewählt: a current row that is not selected yields -1.
    l.gewählt = liste->currentItem() && liste->currentItem()->isSelected() ? liste->currentRow() : -1;
    return l;
}

void ZeileEntfernen(Programm& p, QListWidget* liste)
{
    if (!ZeileGewählt(p, liste))
        return;
    // Only an explicit Nein keeps the row; takeItem detaches the item and delete frees it.
    if (p.ui.Meldung(QStringLiteral("Möchten Sie den gewählten Eintrag entfernen?"), MeldungsSymbol::Ausrufezeichen,
            MeldungsKnöpfe::JaNein, 1)
        != Antwort::Nein)
        delete liste->takeItem(liste->currentRow());
}

} // namespace

// --- Eingabe eines Texts ---------------------------------------------------------

EintragDialog::EintragDialog(Programm& p, QWidget* besitzer, const QString& überschrift, const QString& unterzeile,
    const QString& beschriftung, const QString& hinweis)
    : QDialog(besitzer, FesterDialog)
    , p(p)
{
    // The window title stays empty here; Zeigen and the derived constructors set it.
    QVBoxLayout* l = DialogAufbauen(this, QString(), überschrift, unterzeile, hinweis, &lblTitel);
    l->addWidget(Beschriftung(beschriftung, this));
    txtText = new QLineEdit(this);
    l->addWidget(txtText);
    chkHinzu = new QCheckBox(QStringLiteral("Hinzufügen?"), this);
    // The box is never visible; Zeigen sets it to choose between appending and replacing.
    chkHinzu->hide();
    OkAbbrechen(this, l, cmdOk, cmdAbbrechen);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    setMinimumWidth(420);
}

void EintragDialog::Zeigen(QListWidget* liste, bool hinzu, const QString& titel, const QString& text, bool hinzuWählt)
{
    // liste_ must be set before exec, because cmdOk_Click uses it without a check.
    liste_ = liste;
    hinzuWählt_ = hinzuWählt;
    chkHinzu->setChecked(hinzu);
    setWindowTitle(titel);
    txtText->setText(text);
    txtText->setFocus();
    // Blocks until Ok or Abbrechen; the only result is the change to the owner's list.
    exec();
}

void EintragDialog::cmdOk_Click()
{
    const QString text = txtText->text();
    // Empty text keeps the dialog open; text made only of spaces is accepted.
    if (text.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte geben Sie einen Text ein."), MeldungsSymbol::Information);
        return;
    }
    if (chkHinzu->isChecked()) {
        liste_->addItem(text);
        // For formats the new row becomes the selected one, so a following Ok in the chooser saves
        // it as the current format; the exclusion list passes false.
        if (hinzuWählt_)
            liste_->setCurrentRow(liste_->count() - 1);
    } else if (QListWidgetItem* zeile = liste_->currentItem()) {
        zeile->setText(text);
    }
    accept();
}

frmTagAutoTagHinzufügen::frmTagAutoTagHinzufügen(Programm& p, QWidget* besitzer)
    : EintragDialog(p, besitzer, QStringLiteral("erkennungsformat"),
        QStringLiteral("Geben Sie hier ein Format zum Erkennen des TAGs ein."), QStringLiteral("Dateinamen-Format"),
        QStringLiteral("Hinweis: Trennen Sie Pfade durch \"\\\" und verwenden Sie zusätzlich beliebige weitere "
                       "Zeichen, die als Trennzeichen verwendet werden sollen. Der Inhalt der Variable '%Müll%' wird "
                       "verworfen."))
{
    setWindowTitle(QStringLiteral("Erkennungsformat"));
    auto* l = static_cast<QVBoxLayout*>(layout());
    // The last two layout items are the separator and the button row added by OkAbbrechen;
    // inserting at count() - 2 puts the variable list above them.
    const int vorKnöpfen = l->count() - 2;
    // A read-only box, so the variable names can be selected and copied but not changed.
    Text1 = new QPlainTextEdit(QStringLiteral("%Titel% %Interpret% %Album% %Jahr% %Kommentar% %Track% %Genre% %Müll%"),
        this);
    Text1->setReadOnly(true);
    // Room for two text lines plus 12 pixels for the frame.
    Text1->setFixedHeight(2 * fontMetrics().lineSpacing() + 12);
    l->insertWidget(vorKnöpfen, Beschriftung(QStringLiteral("Verwenden Sie folgende Variablen"), this));
    l->insertWidget(vorKnöpfen + 1, Text1);
}

frmAusschlußlisteHinzufügen::frmAusschlußlisteHinzufügen(Programm& p, QWidget* besitzer)
    : EintragDialog(p, besitzer, QStringLiteral("ausschlussliste"), QStringLiteral("Geben Sie eine Zeichenfolge ein."),
        QStringLiteral("Folgende Zeichenfolge von der Erkennung ausschließen"), QString())
{
    setWindowTitle(QStringLiteral("Ausschlussliste"));
}

// --- Ausschlussliste ---------------------------------------------------------------

frmAusschlußliste::frmAusschlußliste(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
{
    QVBoxLayout* l = DialogAufbauen(this, QStringLiteral("Ausschlussliste"), QStringLiteral("ausschlussliste"),
        QStringLiteral("Ignorieren Sie Zeichenfolgen bei der Erkennung"),
        QStringLiteral("Hinweis: 'AutoTAG' verarbeitet Teile des Dateinamens incl. den Namen der Unterordner. Wenn "
                       "z.B. Dateien in einem Ordner liegen, der 'Songs' heißt, sollten Sie diesen bei der Erkennung "
                       "ignorieren, damit solche Texte nicht in den TAG übernommen werden."));
    l->addWidget(Beschriftung(QStringLiteral("Liste"), this));
    lstListe = new QListWidget(this);
    cmdHinzufügen = Knopf(QStringLiteral("&Hinzufügen"), this);
    cmdÄndern = Knopf(QStringLiteral("Ä&ndern"), this);
    cmdEntfernen = Knopf(QStringLiteral("&Entfernen"), this);
    auto* knöpfe = new QVBoxLayout;
    for (QPushButton* b : { cmdHinzufügen, cmdÄndern, cmdEntfernen })
        knöpfe->addWidget(b);
    knöpfe->addStretch();
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(lstListe, 1);
    reihe->addLayout(knöpfe);
    l->addLayout(reihe, 1);
    OkAbbrechen(this, l, cmdOk, cmdAbbrechen);
    // Created once with this dialog as parent, so Qt deletes it together with the list dialog.
    eingabe = new frmAusschlußlisteHinzufügen(p, this);
    connect(cmdHinzufügen, &QPushButton::clicked, this, [this] { cmdHinzufügen_Click(); });
    connect(cmdÄndern, &QPushButton::clicked, this, [this] { cmdÄndern_Click(); });
    connect(cmdEntfernen, &QPushButton::clicked, this, [this] { cmdEntfernen_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // A double-click saves the whole list and closes, like Ok.
    connect(lstListe, &QListWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });
    resize(460, 420);
}

void frmAusschlußliste::Zeigen()
{
    // Cleared first, so edits from an earlier showing that was cancelled are gone.
    lstListe->clear();
    lstListe->addItems(AusschlüsseFüllen(p.einstellungen));
    exec();
}

void frmAusschlußliste::cmdHinzufügen_Click()
{
    // false: a new exclusion word is appended without becoming the selected row.
    eingabe->Zeigen(lstListe, true, QStringLiteral("Ausschlußzeichenfolge hinzufügen"), QString(), false);
}

void frmAusschlußliste::cmdÄndern_Click()
{
    // The check guarantees currentItem is non-null for reading its text.
    if (ZeileGewählt(p, lstListe))
        eingabe->Zeigen(lstListe, false, QStringLiteral("Ausschlußzeichenfolge ändern"),
            lstListe->currentItem()->text(), false);
}

void frmAusschlußliste::cmdEntfernen_Click()
{
    ZeileEntfernen(p, lstListe);
}

void frmAusschlußliste::cmdOk_Click()
{
    // Only the entries are saved; which row is selected plays no part for exclusions, and an empty
    // list is stored as "no words".
    AusschlüsseÜbernehmen(p.einstellungen, ListeLesen(lstListe).einträge);
    accept();
}

// --- AutoTAG einstellen --------------------------------------------------------------

frmTagAutoTagWählen::frmTagAutoTagWählen(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
{
    QVBoxLayout* l = DialogAufbauen(this, QStringLiteral("AutoTAG einstellen"), QStringLiteral("autotag einstellen"),
        QStringLiteral("Wählen oder bearbeiten Sie ein Erkennungsformat und ändern Sie die Einstellungen"),
        QStringLiteral("Hinweis: Mit der der Funktion 'AutoTAG' können Sie TAG-Felder mit einem Klick füllen "
                       "lassen. Wählen Sie dazu ein Format, das zu Ihrem Dateinamen passt oder fügen Sie eines hinzu. "
                       "AutoTAG bedient sich hierbei den Variablen innerhalb der '%'-Zeichen."));
    l->addWidget(Beschriftung(QStringLiteral("TAG-Erkennungsformate"), this, true));
    lstFormat = new QListWidget(this);
    l->addWidget(lstFormat, 1);
    l->addWidget(Beschriftung(QStringLiteral("Funktionen"), this));
    cmdAutoTagHinzufügen = Knopf(QStringLiteral("&Hinzufügen"), this);
    cmdAutoTagÄndern = Knopf(QStringLiteral("Ä&ndern"), this);
    cmdAutoTagEntfernen = Knopf(QStringLiteral("&Entfernen"), this);
    cmdAutomatikHinzufügen = Knopf(QStringLiteral("Das Format '%Automatik%'"), this);
    cmdAusschlußliste = Knopf(QStringLiteral("&Ausschlußliste"), this);
    auto* knöpfe = new QHBoxLayout;
    for (QPushButton* b :
        { cmdAutoTagHinzufügen, cmdAutoTagÄndern, cmdAutoTagEntfernen, cmdAutomatikHinzufügen, cmdAusschlußliste })
        knöpfe->addWidget(b);
    l->addLayout(knöpfe);
    chkAutoTagFelderLöschen = new QCheckBox(
        QStringLiteral("Vor dem Einsetzen des erkannten Formates Felder im TAG-Editor leeren (löscht \"Datenmüll\")"),
        this);
    chkUnterstricheEntfernen = new QCheckBox(this);
    // Der lange Text bricht um; eine Checkbox kann das nicht, darum steht er daneben.
    auto* unterstrichText = Fliesstext(
        QStringLiteral("Unterstriche ('_') im Dateinamen als Leerzeichen behandeln (Deaktivierung ermöglicht "
                       "Verarbeitung von mit Unterstrichen getrennten Dateinamen, z.B. 'Interpret_Titel.mp3')"),
        this);
    unterstrichText->setBuddy(chkUnterstricheEntfernen);
    auto* unterstrich = new QHBoxLayout;
    // AlignTop keeps the box level with the first line of the wrapping text beside it.
    unterstrich->addWidget(chkUnterstricheEntfernen, 0, Qt::AlignTop);
    unterstrich->addWidget(unterstrichText, 1);
    l->addWidget(chkAutoTagFelderLöschen);
    l->addLayout(unterstrich);
    OkAbbrechen(this, l, cmdOk, cmdAbbrechen);
    // Both sub-dialogs are created once with this dialog as parent and reused on every click.
    eingabe = new frmTagAutoTagHinzufügen(p, this);
    ausschlüsse = new frmAusschlußliste(p, this);

    connect(cmdAutoTagHinzufügen, &QPushButton::clicked, this, [this] { cmdAutoTagHinzufügen_Click(); });
    connect(cmdAutoTagÄndern, &QPushButton::clicked, this, [this] { cmdAutoTagÄndern_Click(); });
    connect(cmdAutoTagEntfernen, &QPushButton::clicked, this, [this] { cmdAutoTagEntfernen_Click(); });
    connect(cmdAutomatikHinzufügen, &QPushButton::clicked, this, [this] { cmdAutomatikHinzufügen_Click(); });
    connect(cmdAusschlußliste, &QPushButton::clicked, this, [this] { cmdAusschlußliste_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // A double-click on a format confirms like Ok, saving that list and selection.
    connect(lstFormat, &QListWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });
    resize(560, 520);
}

void frmTagAutoTagWählen::Zeigen()
{
    // With no format equal to the current one, gewählt is -1 and setCurrentRow leaves no row
    // current.
    const Listenwahl l = AutoTagFormateFüllen(p.einstellungen);
    lstFormat->clear();
    lstFormat->addItems(l.einträge);
    lstFormat->setCurrentRow(l.gewählt);
    // The settings hold 1 or 0; any other value shows the box unchecked.
    chkAutoTagFelderLöschen->setChecked(p.einstellungen.intEinstellungenAutoTagFelderLöschen == 1);
    chkUnterstricheEntfernen->setChecked(p.einstellungen.intEinstellungenAutoTagUnterstrichEntfernen == 1);
    exec();
}

void frmTagAutoTagWählen::cmdAutoTagHinzufügen_Click()
{
    eingabe->Zeigen(lstFormat, true, QStringLiteral("Format hinzufügen"), QString(), true);
}

void frmTagAutoTagWählen::cmdAutoTagÄndern_Click()
{
    if (ZeileGewählt(p, lstFormat))
        eingabe->Zeigen(lstFormat, false, QStringLiteral("Format ändern"), lstFormat->currentItem()->text(), true);
}

void frmTagAutoTagWählen::cmdAutoTagEntfernen_Click()
{
    ZeileEntfernen(p, lstFormat);
}

void frmTagAutoTagWählen::cmdAutomatikHinzufügen_Click()
{
    // AutomatikHinzufügen works on a copy read from the widget; only its outcome is mirrored back.
    Listenwahl l = ListeLesen(lstFormat);
    const qsizetype vorher = l.einträge.size();
    const QString meldung = AutomatikHinzufügen(l);
    // The copy grows only when "%Automatik%" was appended: with three rows and none of them
    // "%Automatik%", size goes from 3 to 4 and the new last entry is added to the widget;
    // otherwise the existing row it found is selected.
    if (l.einträge.size() > vorher)
        lstFormat->addItem(l.einträge.last());
    else
        lstFormat->setCurrentRow(l.gewählt);
    p.ui.Meldung(meldung, MeldungsSymbol::Information);
}

void frmTagAutoTagWählen::cmdAusschlußliste_Click()
{
    ausschlüsse->Zeigen();
}

void frmTagAutoTagWählen::cmdOk_Click()
{
    Listenwahl l = ListeLesen(lstFormat);
    // Fails only when no row is selected; the dialog then stays open and nothing is saved.
    if (!AutoTagFormateÜbernehmen(p.einstellungen, l, chkAutoTagFelderLöschen->isChecked(),
            chkUnterstricheEntfernen->isChecked())) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie ein Format oder fügen Sie eines hinzu."),
            MeldungsSymbol::Information);
        return;
    }
    accept();
}
