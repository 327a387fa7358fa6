/*
 * Lets a query be built by clicking through a lazily filled tree whose levels alternate between
 * fields and values. Root nodes are the fields in `p.konstanten.SuchbaumFelder`. A node with an
 * odd path length is a field and expands to its values from `SuchbaumWerte`; an even path length
 * means a value, which expands to further fields from `SuchbaumFelderUnter`. Each node stores its
 * full path from the root. Ok turns the current node's path into field/value criteria through
 * `SuchbaumKriterien`, appends them to `p.suche` and to the owner's list, and notifies the owner.
 */
#include "frmSucheErweitertHinzufuegenNeu.h"

#include "common/Einstellungen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "search/ErweiterteSuche.h"
#include "search/Suche.h"
#include "search/SuchZustand.h"
#include "search/frmSucheErweitert.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Ein Knoten trägt seinen Pfad und ob er gefüllt ist (das Tag "1").
constexpr int PfadRolle = Qt::UserRole + 1;
// This is set to true once a node's children are loaded, so a second expand or click does not fill
// the node again.
constexpr int GefülltRolle = Qt::UserRole + 2;

// Während eines Füllens oder Aktivierens: jede weitere Anfrage tut nichts.
class Beschäftigt {
public:
    // Sets the flag while the guard lives and clears it on every exit, early returns included.
    // Copying is forbidden so that only one guard owns the flag.
    explicit Beschäftigt(bool& schalter) : s_(schalter) { s_ = true; }
    ~Beschäftigt() { s_ = false; }
    Beschäftigt(const Beschäftigt&) = delete;
    Beschäftigt& operator=(const Beschäftigt&) = delete;

private:
    bool& s_;
};

}  // namespace

frmSucheErweitertHinzufügenNeu::frmSucheErweitertHinzufügenNeu(Programm& p, frmSucheErweitert& besitzer)
    : QDialog(&besitzer, FesterDialog), p(p), besitzer(besitzer)
{
    setObjectName(QStringLiteral("frmSucheErweitertHinzufügenNeu"));
    setWindowTitle(QStringLiteral("Suche"));
    setModal(true);
    DialogGrundSetzen(this);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label3 = DialogÜberschrift(QStringLiteral("suche"), this);
    Label1 = Fliesstext(QStringLiteral("Erstellen oder ändern Sie eine einfache Such-Abfrage."), this);
    Label2 = new QLabel(QStringLiteral("Suche nach..."), this);
    Label2->setFont(Tahoma(6.75 * 1.2, true));
    Label4 = Fliesstext(QStringLiteral("Hinweis: Klicken Sie sich einfach durch die Liste, um nach Alben von bestimmten "
                                       "Interpreten, Interpreten aus einem bestimmten Genre usw. zu suchen..."),
                        this);
    treListe = new QTreeWidget(this);
    treListe->setHeaderHidden(true);
    treListe->setColumnCount(1);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    chkDirektStarten = new QCheckBox(QStringLiteral("Suche bei Klick auf 'Ok' direkt starten"), this);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    FensterAnordnen();
    HandlerVerbinden();
}

void frmSucheErweitertHinzufügenNeu::FensterAnordnen()
{
    auto* abschnitt = new QHBoxLayout;
    abschnitt->addWidget(Label2);
    abschnitt->addWidget(Trennlinie(this), 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(cmdOk);
    unten->addSpacing(12);
    unten->addWidget(chkDirektStarten);
    unten->addStretch();
    unten->addWidget(cmdAbbrechen);
    cmdOk->setMinimumWidth(82);
    cmdAbbrechen->setMinimumWidth(82);
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(KopfReihe(Image1, Label3, Label1));
    alles->addLayout(abschnitt);
    alles->addWidget(Label4);
    alles->addWidget(treListe, 1);
    alles->addLayout(unten);
    // 7320/15 = 488 and 7545/15 = 503, so the window is at least 488×503, or larger if the layout
    // needs it.
    setFixedSize(QSize(7320 / 15, 7545 / 15).expandedTo(alles->totalMinimumSize()));
}

void frmSucheErweitertHinzufügenNeu::HandlerVerbinden()
{
    // Whichever comes first, expanding or clicking, fills the node.
    connect(treListe, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* k) { treListe_Expand(k); });
    connect(treListe, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* k) { treListe_NodeClick(k); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

// A null node or a placeholder has no stored path and yields an empty list.
QStringList frmSucheErweitertHinzufügenNeu::Pfad(const QTreeWidgetItem* knoten)
{
    return knoten ? knoten->data(0, PfadRolle).toStringList() : QStringList();
}

// The path is the parent's path plus this text, so text "x" under a parent with path ["A"] gets
// ["A","x"]. Fields get a folder icon and values a file icon. Value nodes get a placeholder too,
// so they can expand into further fields.
QTreeWidgetItem* frmSucheErweitertHinzufügenNeu::KnotenAnlegen(QTreeWidgetItem* eltern, const QString& text, bool feld)
{
    auto* k = eltern ? new QTreeWidgetItem(eltern) : new QTreeWidgetItem(treListe);
    k->setText(0, text);
    k->setIcon(0, style()->standardIcon(feld ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    k->setData(0, PfadRolle, Pfad(eltern) << text);
    // Der Platzhalter macht den Knoten aufklappbar, bis er gefüllt ist.
    new QTreeWidgetItem(k);
    return k;
}

// Every root field starts with only its placeholder; children load on first expand or click.
void frmSucheErweitertHinzufügenNeu::BaumAufbauen()
{
    treListe->clear();
    for (const QString& feld : p.konstanten.SuchbaumFelder)
        KnotenAnlegen(nullptr, feld, true);
}

// Placeholders (empty text and no path) are removed before the real children are added. Path ["A"]
// has size 1, so it lists A's values; ["A","x"] has size 2, so it lists the fields under that
// value. If the lookup returns nothing, the node ends up childless but marked filled.
void frmSucheErweitertHinzufügenNeu::SucheNeuKnotenFunktionen(QTreeWidgetItem* knoten)
{
    // Ein Platzhalter hat keinen Pfad: an ihm gibt es nichts zu füllen.
    if (!knoten || SuchbaumBeschäftigt || knoten->data(0, GefülltRolle).toBool() || Pfad(knoten).isEmpty())
        return;
    Beschäftigt b(SuchbaumBeschäftigt);
    for (int i = knoten->childCount() - 1; i >= 0; --i)
        if (knoten->child(i)->text(0).isEmpty() && knoten->child(i)->data(0, PfadRolle).isNull())
            delete knoten->takeChild(i);
    const QStringList pfad = Pfad(knoten);
    if (pfad.size() % 2 == 1) {
        for (const QString& wert : SuchbaumWerte(p, pfad))
            KnotenAnlegen(knoten, wert, false);
    } else {
        for (const QString& feld : SuchbaumFelderUnter(p, pfad))
            KnotenAnlegen(knoten, feld, true);
    }
    // This emits `itemExpanded` and comes back here; since the filled mark is set only afterwards,
    // the busy guard is what stops a second fill.
    knoten->setExpanded(true);
    treListe->scrollToItem(knoten);
    knoten->setData(0, GefülltRolle, true);
}

void frmSucheErweitertHinzufügenNeu::treListe_Expand(QTreeWidgetItem* knoten)
{
    SucheNeuKnotenFunktionen(knoten);
}

void frmSucheErweitertHinzufügenNeu::treListe_NodeClick(QTreeWidgetItem* knoten)
{
    SucheNeuKnotenFunktionen(knoten);
}

void frmSucheErweitertHinzufügenNeu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The guard is held so that refocusing or collapsing the current node cannot start a fill.
    Beschäftigt b(SuchbaumBeschäftigt);
    treListe->setFocus();
    if (QTreeWidgetItem* k = treListe->currentItem())
        k->setExpanded(false);
}

// Each criterion uses "001" or "000", depending on the as-word setting. A path needs at least a
// field and a value, so a lone root field only gets a message. On the first failed add, the
// message shows and the method returns. Criteria already added stay in `p.suche` and in the
// owner's list, the dialog stays open, and the owner is not notified.
void frmSucheErweitertHinzufügenNeu::cmdOk_Click()
{
    const QString code =
        p.einstellungen.intEinstellungenSucheAlsWortStandard == 1 ? QStringLiteral("001") : QStringLiteral("000");
    const QStringList pfad = Pfad(treListe->currentItem());
    if (pfad.size() < 2) {
        p.ui.Meldung(QStringLiteral("Die aktuelle Auswahl kann nicht in eine Such-Abfrage umgewandelt werden."),
                     MeldungsSymbol::Information);
        return;
    }
    SuchZustand& s = p.suche;
    for (const auto& [feld, wert] : SuchbaumKriterien(pfad)) {
        if (!SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, wert, feld,
                                     code)) {
            p.ui.Meldung(QStringLiteral("Eine Such-Abfrage konnte nicht gespeichert werden."),
                         MeldungsSymbol::Ausrufezeichen);
            return;
        }
        const qint32 n = s.SuchkriterienAnzahl;
        besitzer.lstSucheAuflistung->addItem(KriteriumZeile(s.SuchBegriffe[n], s.SuchFelder[n]));
    }
    hide();
    done(QDialog::Accepted);
    besitzer.AbfrageGeändert(chkDirektStarten->isChecked());
}

// Only hides; the tree is rebuilt by `BaumAufbauen` at the next opening.
void frmSucheErweitertHinzufügenNeu::cmdAbbrechen_Click()
{
    hide();
    done(QDialog::Rejected);
}

void frmSucheErweitertHinzufügenNeu::reject()
{
    cmdAbbrechen_Click();
}

// The close button does nothing; only Ok, Abbrechen or Esc close the dialog.
void frmSucheErweitertHinzufügenNeu::closeEvent(QCloseEvent* e)
{
    e->ignore();
}
