/*
 * Shows the main program's current search query (`p.suche`) as a list of its criteria. The user
 * can add, change or delete criteria through child dialogs, each created on first use and only
 * hidden afterwards. List row r stands for criterion number r+1 in the one-based arrays
 * `SuchFelder`, `SuchBegriffe` and `SuchOperationen`. The editor and the tree dialog write into
 * `p.suche` directly and then call `AbfrageGeändert`, which disables Abbrechen. Ok passes the
 * query to `ErweiterteSucheÜbernehmen`, together with a flag telling whether it changed. Every
 * modal display goes through `modalZeigen`, so a test can replace `exec`.
 */
#include "frmSucheErweitert.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "search/ErweiterteSuche.h"
#include "search/Suche.h"
#include "search/SuchZustand.h"
#include "search/Suchfeld.h"
#include "search/frmSucheErweitertHinzufuegen.h"
#include "search/frmSucheErweitertHinzufuegenNeu.h"
#include "search/frmSucheTextbasiert.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

// The builders run before `HandlerVerbinden` because it connects the widget pointers they create;
// `FensterAnordnen` needs the widgets of all three.
frmSucheErweitert::frmSucheErweitert(Programm& p, QWidget* besitzer) : QDialog(besitzer, FesterDialog), p(p)
{
    setObjectName(QStringLiteral("frmSucheErweitert"));
    setWindowTitle(QStringLiteral("Erweiterte Suche"));
    setModal(true);
    DialogGrundSetzen(this);
    // By default a dialog is shown through `exec`, which blocks in a local event loop until `done`
    // ends it.
    modalZeigen = [](QDialog& d) { d.exec(); };
    KopfBauen();
    ListeBauen();
    WeitereBauen();
    FensterAnordnen();
    HandlerVerbinden();
}

frmSucheErweitert::~frmSucheErweitert() = default;

void frmSucheErweitert::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label3 = DialogÜberschrift(QStringLiteral("erweiterte suche"), this);
    Label4 = Fliesstext(QStringLiteral("Suchen Sie genauer nach Index-Einträgen"), this);
}

void frmSucheErweitert::ListeBauen()
{
    fraListe = new QGroupBox(QStringLiteral("Liste der gleichzeitigen Suchaufgaben"), this);
    lblHinweis = Fliesstext(QStringLiteral("Hinweis: Alle der hier aufgelisteten Suchabfragen müssen auf einen "
                                           "Indexeintrag zutreffen, damit dieser als Ergebnis angezeigt wird."),
                            fraListe);
    lstSucheAuflistung = new QListWidget(fraListe);
    // Several rows can be selected at once, so Löschen can remove many criteria; Ändern still
    // insists on exactly one selected row.
    lstSucheAuflistung->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdSucheNeuErweitert = new QPushButton(QStringLiteral("&Einfache Suche hinzufügen"), fraListe);
    cmdSucheNeu = new QPushButton(QStringLiteral("&Standard-Suche hinzufügen"), fraListe);
    cmdSucheÄndern = new QPushButton(QStringLiteral("&Ändern"), fraListe);
    cmdSucheLöschen = new QPushButton(QStringLiteral("&Löschen"), fraListe);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(cmdSucheNeuErweitert);
    knöpfe->addWidget(cmdSucheNeu);
    knöpfe->addStretch();
    knöpfe->addWidget(cmdSucheÄndern);
    knöpfe->addWidget(cmdSucheLöschen);
    auto* innen = new QVBoxLayout(fraListe);
    innen->addWidget(lblHinweis);
    innen->addWidget(lstSucheAuflistung, 1);
    innen->addLayout(knöpfe);
}

void frmSucheErweitert::WeitereBauen()
{
    fraWeitere = new QGroupBox(QStringLiteral("Weitere Such-Funktionen"), this);
    cmdSucheTestbasiert = new QPushButton(QStringLiteral("Mehrfachsuche"), fraWeitere);
    auto* reihe = new QHBoxLayout(fraWeitere);
    reihe->addWidget(cmdSucheTestbasiert);
    reihe->addStretch();
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
}

void frmSucheErweitert::FensterAnordnen()
{
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addWidget(fraListe, 1);
    alles->addWidget(fraWeitere);
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    // The window is fixed at 560×420, or larger if the layout's minimum needs more room.
    setFixedSize(QSize(560, 420).expandedTo(alles->totalMinimumSize()));
}

void frmSucheErweitert::HandlerVerbinden()
{
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdSucheÄndern, &QPushButton::clicked, this, [this] { cmdSucheÄndern_Click(); });
    connect(cmdSucheLöschen, &QPushButton::clicked, this, [this] { cmdSucheLöschen_Click(); });
    connect(cmdSucheNeu, &QPushButton::clicked, this, [this] { cmdSucheNeu_Click(); });
    connect(cmdSucheNeuErweitert, &QPushButton::clicked, this, [this] { cmdSucheNeuErweitert_Click(); });
    connect(cmdSucheTestbasiert, &QPushButton::clicked, this, [this] { cmdSucheTestbasiert_Click(); });
    connect(lstSucheAuflistung, &QListWidget::itemDoubleClicked, this, [this] { lstSucheAuflistung_DblClick(); });
}

// The editor is kept after first use, so its field, option and checkbox choices survive between
// openings.
frmSucheErweitertHinzufügen& frmSucheErweitert::editor()
{
    if (!editor_)
        editor_ = std::make_unique<frmSucheErweitertHinzufügen>(p, *this);
    return *editor_;
}

frmSucheErweitertHinzufügenNeu& frmSucheErweitert::baum()
{
    if (!baum_)
        baum_ = std::make_unique<frmSucheErweitertHinzufügenNeu>(p, *this);
    return *baum_;
}

frmSucheTextbasiert& frmSucheErweitert::mehrfachsuche()
{
    if (!mehrfach_)
        mehrfach_ = std::make_unique<frmSucheTextbasiert>(p, this);
    return *mehrfach_;
}

// Rebuilds the rows from `KriteriumZeilen(p)` and selects the first one, so Ändern has a single
// chosen criterion right away.
void frmSucheErweitert::ListeFüllen()
{
    lstSucheAuflistung->clear();
    lstSucheAuflistung->addItems(KriteriumZeilen(p));
    if (lstSucheAuflistung->count() > 0)
        lstSucheAuflistung->setCurrentRow(0);
}

// The editor's field list is filled only while empty, so a field chosen earlier stays chosen.
// Abbrechen is re-enabled because a fresh opening starts without edits.
void frmSucheErweitert::Zeigen()
{
    frmSucheErweitertHinzufügen& e = editor();
    if (e.lstSucheArt->count() == 0)
        e.lstSucheArt->addItems(SuchfeldNamen());
    ListeFüllen();
    cmdAbbrechen->setEnabled(true);
    modalZeigen(*this);
}

// Shown when Ändern or Löschen finds no usable selection.
void frmSucheErweitert::Bitte()
{
    p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Suchaufgabe."), MeldungsSymbol::Information);
}

// Prepares the editor for adding: `chkHinzu` set, term cleared, direct start taken from the
// setting. A combo box is set to its first entry only when it has no selection (index -1).
void frmSucheErweitert::cmdSucheNeu_Click()
{
    frmSucheErweitertHinzufügen& e = editor();
    e.chkDirektStarten->setChecked(p.einstellungen.intEinstellungenSucheDirektStarten == 1);
    e.chkHinzu->setChecked(true);
    e.txtSucheBegriff->clear();
    // Was schon gewählt war, bleibt vom letzten Mal.
    if (e.cboSucheUndOder->currentIndex() < 0)
        e.cboSucheUndOder->setCurrentIndex(0);
    if (e.cboSucheMussDarfNicht->currentIndex() < 0)
        e.cboSucheMussDarfNicht->setCurrentIndex(0);
    if (!e.lstSucheArt->currentItem() && e.lstSucheArt->count() > 0)
        e.lstSucheArt->setCurrentRow(0);
    if (e.cboSucheWo->currentIndex() < 0)
        e.cboSucheWo->setCurrentIndex(0);
    modalZeigen(e);
}

// Needs exactly one selected row. The current row r maps to criterion n = r+1, so row 2 edits
// criterion 3. If any of the three arrays lacks n, nothing happens. `chkHinzuTag` carries n to the
// editor's Ok. The field is looked up by exact, case-sensitive text; if it is not found, the
// previous field stays selected. Each index from `WahlAusOperation` is capped at the combo's last
// entry.
void frmSucheErweitert::cmdSucheÄndern_Click()
{
    if (lstSucheAuflistung->selectedItems().size() != 1) {
        Bitte();
        return;
    }
    const qint32 n = lstSucheAuflistung->currentRow() + 1;
    const SuchZustand& s = p.suche;
    if (!s.SuchFelder.gültig(n) || !s.SuchBegriffe.gültig(n) || !s.SuchOperationen.gültig(n))
        return;
    frmSucheErweitertHinzufügen& e = editor();
    e.chkDirektStarten->setChecked(p.einstellungen.intEinstellungenSucheDirektStarten == 1);
    e.chkHinzu->setChecked(false);
    e.chkHinzuTag = QString::number(n);
    const QList<QListWidgetItem*> feld = e.lstSucheArt->findItems(s.SuchFelder[n], Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!feld.isEmpty())
        e.lstSucheArt->setCurrentItem(feld.first());
    e.txtSucheBegriff->setText(s.SuchBegriffe[n]);
    const std::array<int, 3> wahl = WahlAusOperation(s.SuchOperationen[n]);
    e.cboSucheMussDarfNicht->setCurrentIndex(std::min(wahl[0], e.cboSucheMussDarfNicht->count() - 1));
    e.cboSucheUndOder->setCurrentIndex(std::min(wahl[1], e.cboSucheUndOder->count() - 1));
    e.cboSucheWo->setCurrentIndex(std::min(wahl[2], e.cboSucheWo->count() - 1));
    modalZeigen(e);
}

void frmSucheErweitert::lstSucheAuflistung_DblClick()
{
    cmdSucheÄndern_Click();
}

// Collects the selected rows in ascending order. The selected positions are marked -1 in `marken`,
// shifted by one to match the criteria numbers, so row 0 becomes `marken[1]`.
void frmSucheErweitert::cmdSucheLöschen_Click()
{
    const int zeilen = lstSucheAuflistung->count();
    QList<int> gewählt;
    for (int i = 0; i < zeilen; ++i)
        if (lstSucheAuflistung->item(i)->isSelected())
            gewählt << i;
    if (gewählt.isEmpty()) {
        Bitte();
        return;
    }
    if (p.ui.Meldung(QStringLiteral("Möchten Sie diese Such-Abfrage(n) tatsächlich löschen?"), MeldungsSymbol::Frage,
                     MeldungsKnöpfe::JaNein, 1)
        != Antwort::Ja)
        return;
    Feld<qint16> marken(zeilen);
    for (const int i : gewählt)
        marken[i + 1] = -1;
    SuchZustand& s = p.suche;
    if (SuchkriterienBereinigen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, marken)) {
        // Rows are removed from the highest index down, so the lower indices stay valid. With rows
        // 1 and 3 selected, row 3 goes first and row 1 keeps its place.
        for (qsizetype k = gewählt.size() - 1; k >= 0; --k)
            delete lstSucheAuflistung->takeItem(gewählt[k]);
    } else {
        p.ui.Meldung(QStringLiteral("Die Such-Abfrage konnte nicht gelöscht werden."), MeldungsSymbol::Ausrufezeichen);
    }
    // Once deletion is confirmed, Abbrechen is disabled, whether or not the cleanup succeeded.
    cmdAbbrechen->setEnabled(false);
}

// The tree is rebuilt on every opening, so earlier expansions are lost.
void frmSucheErweitert::cmdSucheNeuErweitert_Click()
{
    frmSucheErweitertHinzufügenNeu& b = baum();
    b.chkDirektStarten->setChecked(p.einstellungen.intEinstellungenSucheDirektStarten == 1);
    b.BaumAufbauen();
    modalZeigen(b);
}

void frmSucheErweitert::cmdSucheTestbasiert_Click()
{
    frmSucheTextbasiert& m = mehrfachsuche();
    m.ResultateZeigen(false);
    modalZeigen(m);
}

// The choice is stored as 1 or 0, so the next editor or tree opening presets its checkbox from it.
// Disabling Abbrechen also blocks Esc through `reject`, because `p.suche` is already altered. With
// direct start chosen and Ok enabled, Ok runs at once.
void frmSucheErweitert::AbfrageGeändert(bool direktStarten)
{
    p.einstellungen.intEinstellungenSucheDirektStarten = direktStarten ? 1 : 0;
    cmdAbbrechen->setEnabled(false);
    cmdOk->setFocus();
    if (direktStarten && cmdOk->isEnabled())
        cmdOk_Click();
}

// `done` ends the `exec` loop started by `Zeigen`.
void frmSucheErweitert::cmdAbbrechen_Click()
{
    hide();
    done(QDialog::Rejected);
}

// Without a registered `oberfläche` nothing happens and the dialog stays open. `geändert` is true
// exactly when Abbrechen was disabled by an edit or deletion. The dialog closes only inside the
// callback, so `ErweiterteSucheÜbernehmen` decides whether it closes.
void frmSucheErweitert::cmdOk_Click()
{
    SuchfeldOberfläche* o = p.suche.oberfläche;
    if (!o)
        return;
    const bool geändert = !cmdAbbrechen->isEnabled();
    ErweiterteSucheÜbernehmen(p, *o, geändert, [this] {
        hide();
        done(QDialog::Accepted);
    });
}

void frmSucheErweitert::reject()
{
    // Esc wirkt nur, solange Abbrechen es darf: die Abfrage ist sonst schon geändert.
    if (cmdAbbrechen->isEnabled())
        cmdAbbrechen_Click();
}

// The title bar's close button does nothing; the dialog closes only through Ok, Abbrechen, or Esc
// while Abbrechen is enabled.
void frmSucheErweitert::closeEvent(QCloseEvent* e)
{
    e->ignore();
}
