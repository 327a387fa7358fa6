/*
 * Wires the result table of the main window to the program model. It builds the view on
 * p.ergebnisliste and its selection model, installs the icon source and delegate over the shared
 * ilsIndex list, and connects the table callbacks to the lstSongs_* handlers. Most handlers first
 * refresh the selection snapshot with AuswahlErmitteln and AuswahlAnzeigen, because the steps
 * after them read p.hauptfenster.AuswahlAnzahl and AuswahlEinträge. Column state moves between
 * model and header through SpaltenAufAnsicht and SpaltenVonAnsicht. Commands reached by keys run
 * through befehle.Ausführen, so they follow the command table's waiting and its "not yet built"
 * lock.
 */
#include "frmMain.h"
#include "HauptfensterTeile.h"

#include "search/Auswahl.h"
#include "widgets/Bausteine.h"
#include "Ergebnisansicht.h"
#include "frmMenues.h"
#include "fileops/Loeschen.h"
#include "fileops/Zwischenablage.h"
#include "index/Importe.h"
#include "index/Listenpflege.h"
#include "common/Programm.h"
#include "search/Ergebnisliste.h"
#include "search/Suche.h"
#include "search/Sortieren.h"
#include "search/Spalten.h"
#include "search/frmSortieren.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "platform/UiPort.h"

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QUrl>

// Die Ergebnisliste: Modell, Symbole, Spalten und ihre Maus- und Tastenereignisse.
void frmMain::ErgebnislisteBauen()
{
    // Die Liste zeigt das Modell der Ergebnisliste; Zellen entstehen nur für sichtbare Zeilen.
    ErgebnisListe& liste = p.ergebnisliste;
    tabelle_ = new ErgebnisTabelle(fläche);
    lstSongs = tabelle_;
    lstSongs->setModel(&liste);
    // The view uses the list's own selection model, so selection changes made in the model (select
    // all, invert) appear in the view without copying.
    lstSongs->setSelectionModel(&liste.auswahl);
    lstSongs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSongs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSongs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSongs->setWordWrap(false);
    lstSongs->setShowGrid(false);
    lstSongs->setIconSize(QSize(16, 16));
    lstSongs->verticalHeader()->hide();
    lstSongs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of at least 18 px, or the font height plus 4 when that is larger: a
    // 16 px font gives 20.
    lstSongs->verticalHeader()->setDefaultSectionSize(std::max(18, lstSongs->fontMetrics().height() + 4));
    lstSongs->horizontalHeader()->setSectionsMovable(true);
    lstSongs->horizontalHeader()->setHighlightSections(false);
    lstSongs->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lstSongs->horizontalHeader()->setMinimumSectionSize(4);
    // The delegate and the icon source hold ilsIndex by reference, so icons the source appends
    // show up under their model numbers at once. ilsIndex must therefore outlive both.
    lstSongs->setItemDelegate(new SymbolDelegate(ilsIndex, lstSongs));
    symbolQuelle_ = std::make_unique<SymbolBildliste>(ilsIndex);
    p.symbole.quelle = symbolQuelle_.get();
    // Scrolls to the current row if it is selected, otherwise to the first selected row. With no
    // selection it does nothing.
    liste.zurAuswahlRollen = [this] {
        const QModelIndexList gewählt = this->p.ergebnisliste.auswahl.selectedRows();
        const QModelIndex aktuell = this->p.ergebnisliste.auswahl.currentIndex();
        if (aktuell.isValid() && this->p.ergebnisliste.auswahl.isRowSelected(aktuell.row()))
            lstSongs->scrollTo(aktuell);
        else if (!gewählt.isEmpty())
            lstSongs->scrollTo(gewählt.first());
    };
    liste.auswahlAnzeigen = [this] { AuswahlAnzeigen(); };
    liste.dateiAnzahlAnzeigen = [this] { DateiAnzahlAnzeigen(); };
    // Klicks und Tasten in der Liste: der Schnappschuss und die Beschreibung folgen.
    connect(&liste.auswahl, &QItemSelectionModel::selectionChanged, this, [this] {
        AuswahlErmitteln(this->p, this->p.ergebnisliste);
        AuswahlAnzeigen();
    });
    ilsIndex.append(SymbolFür(QStringLiteral("abspielen")));
    // One-shot timer: after 300 ms tmrDragDropFehler_Timer clears layout.DragSperre. While that
    // flag is set, lstSongs_OLEStartDrag refuses to start a drag.
    tmrDragDropFehler.setSingleShot(true);
    tmrDragDropFehler.setInterval(300);
    connect(&tmrDragDropFehler, &QTimer::timeout, this, [this] { tmrDragDropFehler_Timer(); });
    ErgebnisTabelle* t = tabelle_;
    t->viewport()->setMouseTracking(true);
    // Ziehen und Ablegen besorgt die Tabelle selbst; das eingebaute Ziehen des
    // Modells bleibt aus, damit die Ziehsperre nach einer Größenänderung gilt.
    t->setDragEnabled(false);
    t->setAcceptDrops(true);
    t->viewport()->setAcceptDrops(true);
    t->beiTaste = [this](int code, int umschalt) { return lstSongs_KeyDown(code, umschalt); };
    t->beiTasteLos = [this] { lstSongs_KeyUp(); };
    t->beiDoppelklick = [this] { lstSongs_DblClick(); };
    connect(lstSongs->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int spalte) { lstSongs_ColumnClick(spalte); });
    t->beiMausLos = [this](Qt::MouseButton k) {
        // Maps Qt buttons to 1 for left, 2 for right, 4 for middle and 0 for any other.
        // lstSongs_MouseUp opens the context menu only for 2.
        lstSongs_MouseUp(k == Qt::LeftButton ? 1 : k == Qt::RightButton ? 2 : k == Qt::MiddleButton ? 4 : 0);
    };
    t->beiMausBewegung = [this] { LinkHervorheben(lstSongs); };
    t->ziehDaten = [this] { return lstSongs_OLEStartDrag(); };
    t->ablegenVerweigern = [this](const QMimeData& d) { return lstSongs_OLEDragOver(d); };
    t->beiAblegen = [this](const QMimeData& d) { lstSongs_OLEDragDrop(d); };
}

void frmMain::ErgebnislisteLeeren()
{
    p.ergebnisliste.Leeren();
    AuswahlErmitteln(p, p.ergebnisliste);
}

frmSortieren& frmMain::sortierenFenster()
{
    if (!sortieren_)
        sortieren_ = new frmSortieren(p, this);
    return *sortieren_;
}

void frmMain::lstSongs_ColumnClick(int spalte)
{
    // With an empty index the sort dialog is never shown.
    if (p.index.IndexAnzahl == 0) {
        p.ui.Meldung(QStringLiteral("Es befinden sich nicht genügend Dateien im Index, um eine Sortierung durchzuführen."),
                     MeldungsSymbol::Information);
        return;
    }
    const QList<ErgebnisSpalte>& spalten = p.ergebnisliste.ansicht.spalten;
    // A header click outside the model's columns presets the dialog with an empty column.
    const ErgebnisSpalte geklickt = spalte >= 0 && spalte < spalten.size() ? spalten[spalte] : ErgebnisSpalte{};
    frmSortieren& dialog = sortierenFenster();
    // A dialog result of 0 returns without sorting. Otherwise the list is sorted by the dialog's
    // criteria and direction and rebuilt with argument 0.
    if (dialog.Zeigen(SortierVorgabe(geklickt.marke, geklickt.titel)).toInt() == 0)
        return;
    SortierungAusführen(p, dialog.SortierKriterien, dialog.optAbsteigend->isChecked());
    ::ListeAktualisieren(p, 0);
    p.ui.StatusAnzeigen(QStringLiteral("Der Index wurde sortiert"), 0);
}

void frmMain::ListeAktualisieren()
{
    // Nach dem Laden: die Suche des Suchfelds neu, danach darf das Suchfeld ergänzen.
    ::ListeAktualisieren(p, -1);
}

namespace {

// Die Breite (Twips) des Bildschirms, auf dem das Fenster steht; 0 ohne ihn.
qint32 BildschirmBreite(const frmMain& f)
{
    const QScreen* s = f.screen();
    // The screen width in pixels is converted at the window's dpi: 1920 px at 96 dpi gives 28800
    // twips.
    return s ? PixelZuTwips(s->geometry().width(), f.dpi()) : 0;
}

} // namespace

void frmMain::SpaltenAnpassen()
{
    // Nach dem Laden: alle Spalten weg, neu aus dem Layouttext.
    SpaltenAnsicht a;
    bool geändert = false;
    ::SpaltenAnpassen(p, a, geändert, BildschirmBreite(*this));
    p.ergebnisliste.SpaltenÜbernehmen(a);
    SpaltenAufAnsicht(lstSongs, p.ergebnisliste.ansicht, dpi());
}

void frmMain::SpaltenAngleichen()
{
    // Index-Optionen: was der Benutzer an den Spaltentiteln gezogen hat, bleibt.
    SpaltenVonAnsicht(lstSongs, p.ergebnisliste.ansicht, dpi());
    SpaltenAnsicht a = p.ergebnisliste.ansicht;
    bool geändert = false;
    ::SpaltenAnpassen(p, a, geändert, BildschirmBreite(*this));
    // Die Nummernspalte trägt die Symbole: ohne sie ist sie 0 breit, mit ihnen
    // bekommt eine verborgene ihre Breite zurück.
    for (ErgebnisSpalte& s : a.spalten) {
        if (s.marke != QLatin1String("i"))
            continue;
        // A width of 0 makes SpaltenAufAnsicht hide the column. Only SpaltenSymbole == 1 shows it,
        // and a visible column keeps the width it already had.
        if (p.indexOptionen.SpaltenSymbole != 1)
            s.breite = 0;
        else if (s.breite <= 0)
            s.breite = NummernspalteBreite;
    }
    p.ergebnisliste.SpaltenÜbernehmen(a);
    SpaltenAufAnsicht(lstSongs, p.ergebnisliste.ansicht, dpi());
}

void frmMain::SpaltenSpeichern()
{
    // The header is read into the model before saving, so drags made since the last read are kept.
    SpaltenVonAnsicht(lstSongs, p.ergebnisliste.ansicht, dpi());
    ::SpaltenSpeichern(p, p.ergebnisliste.ansicht);
}

// Die Befehle des Untermenüs "Auswahl": die Liste bekommt den Fokus, die
// Auswahl ändert sich in einem Schritt.
void frmMain::mnu_wählealle_Click()
{
    lstSongs->setFocus();
    AlleAuswählen(p, p.ergebnisliste);
}

void frmMain::mnu_wählekeine_Click()
{
    // Focus moves to the list only while no progress window is visible; the selection is cleared
    // either way.
    if (!p.ui.FortschrittSichtbar())
        lstSongs->setFocus();
    KeineAuswählen(p, p.ergebnisliste);
}

void frmMain::mnu_wähleumkehren_Click()
{
    lstSongs->setFocus();
    AuswahlUmkehren(p, p.ergebnisliste);
}

void frmMain::mnu_wähleabhier_Click()
{
    lstSongs->setFocus();
    AbHierAuswählen(p, p.ergebnisliste);
}

void frmMain::mnu_wählebishier_Click()
{
    lstSongs->setFocus();
    BisHierAuswählen(p, p.ergebnisliste);
}

void frmMain::mnu_wähle_Titel_Click()
{
    lstSongs->setFocus();
    GleicheAuswählen(p, p.ergebnisliste, GleichesFeld::Titel);
}

void frmMain::mnu_wähle_Interpret_Click()
{
    lstSongs->setFocus();
    GleicheAuswählen(p, p.ergebnisliste, GleichesFeld::Interpret);
}

void frmMain::mnu_wähle_Album_Click()
{
    lstSongs->setFocus();
    GleicheAuswählen(p, p.ergebnisliste, GleichesFeld::Album);
}

void frmMain::mnu_wähle_Ordner_Click()
{
    lstSongs->setFocus();
    GleicheAuswählen(p, p.ergebnisliste, GleichesFeld::Ordner);
}

void frmMain::lstSongs_DblClick()
{
    // The snapshot is refreshed first, because the count and entries are read below.
    AuswahlErmitteln(p, p.ergebnisliste);
    AuswahlAnzeigen();
    const HauptfensterZustand& h = p.hauptfenster;
    if (h.AuswahlAnzahl < 1)
        return;
    // PlaylisteLeeren was set by lstSongs_KeyDown from Ctrl or Shift on the last key press.
    const bool leeren = h.PlaylisteLeeren;
    auto spielen = [&](bool anhängen, bool ausführen, bool mitLeeren) {
        if (abspielen)
            abspielen(h.AuswahlEinträge, anhängen, ausführen, mitLeeren, QString());
    };
    // Setting 0 or 1 plays without appending, 2 appends, and 3 runs the tag command through the
    // table. Any other value plays with ausführen set and without clearing. If abspielen is empty,
    // the play cases do nothing.
    switch (p.einstellungen.intEinstellungenBeiDoppelklick) {
    case 0:
    case 1: return spielen(false, false, leeren);
    case 2: return spielen(true, false, leeren);
    case 3: befehle.Ausführen(QStringLiteral("cmdMp3TagAnzeigen")); return;
    default: return spielen(false, true, false);
    }
}

bool frmMain::lstSongs_KeyDown(int tastencode, int umschalt)
{
    bool& leeren = p.hauptfenster.PlaylisteLeeren;
    bool erledigt = false;
    // With Ctrl held, PlaylisteLeeren is forced true. Ctrl+A, K, U and C run their commands
    // through the table, Ctrl+P (80) is swallowed without a command, and any other Ctrl key stays
    // unhandled. Without Ctrl, only Shift (bit 1) sets PlaylisteLeeren.
    if (umschalt & UmschaltStrg) {
        leeren = true;
        erledigt = true;
        // Die Befehle der Menüpunkte, auch wenn deren Menü gerade gesperrt ist.
        switch (tastencode) {
        case 65: befehle.Ausführen(QStringLiteral("mnu_wählealle")); break;
        case 75: befehle.Ausführen(QStringLiteral("mnu_wählekeine")); break;
        case 85: befehle.Ausführen(QStringLiteral("mnu_wähleumkehren")); break;
        case 67: befehle.Ausführen(QStringLiteral("mnu_song_zwischenablage")); break;
        default: erledigt = tastencode == 80; break;
        }
    } else {
        leeren = (umschalt & 1) != 0;
    }
    // Delete (46) and Return (13) are handled whatever the modifiers. Both refresh the snapshot
    // first; Return then behaves like a double click.
    if (tastencode == 46) {
        AuswahlErmitteln(p, p.ergebnisliste);
        AuswahlAnzeigen();
        befehle.Ausführen(QStringLiteral("cmdDateiEntfernen"));
        erledigt = true;
    } else if (tastencode == 13) {
        AuswahlErmitteln(p, p.ergebnisliste);
        AuswahlAnzeigen();
        lstSongs_DblClick();
        erledigt = true;
    }
    // Every key, handled or not, reaches SperreUmschalten.
    SperreUmschalten(p, true, tastencode, umschalt, [this] { SperreAnzeigen(); });
    return erledigt;
}

void frmMain::lstSongs_KeyUp()
{
    AuswahlErmitteln(p, p.ergebnisliste);
    AuswahlAnzeigen();
}

void frmMain::lstSongs_MouseUp(int knopf)
{
    AuswahlErmitteln(p, p.ergebnisliste);
    AuswahlAnzeigen();
    // Only a right-button release with at least one selected entry opens the context menu, and its
    // item states are updated before it pops up.
    if (knopf != 2 || p.hauptfenster.AuswahlAnzahl < 1)
        return;
    menüs->KontextMenüsAnpassen(false);
    if (QMenu* m = menüs->Menü(QStringLiteral("mnu_kontext")))
        m->popup(QCursor::pos());
}

void frmMain::tmrDragDropFehler_Timer()
{
    tmrDragDropFehler.stop();
    layout.DragSperre = false;
}

QMimeData* frmMain::lstSongs_OLEStartDrag()
{
    // Returning nullptr makes the table skip this drag and fall back to normal mouse handling.
    if (layout.DragSperre)
        return nullptr;
    AuswahlErmitteln(p, p.ergebnisliste);
    AuswahlAnzeigen();
    return AuswahlDateiliste();
}

QMimeData* frmMain::AuswahlDateiliste()
{
    return DateilisteDaten(p, GewählteEinträge(p));
}

bool frmMain::lstSongs_OLEDragOver(const QMimeData& daten)
{
    const HauptfensterZustand& h = p.hauptfenster;
    const QList<QUrl> dateien = daten.urls();
    // Returns true, which refuses the drop, only when the dragged URLs are exactly the current
    // selection in order. The count must match and each local path must equal IndexPfade of the
    // matching 1-based selection entry. Dropping the list's own selection back onto it is
    // therefore refused, and anything else is allowed.
    if (h.AuswahlAnzahl < 1 || dateien.size() != h.AuswahlAnzahl)
        return false;
    for (qint32 k = 1; k <= h.AuswahlAnzahl; ++k) {
        const qint32 e = h.AuswahlEinträge.gültig(k) ? h.AuswahlEinträge[k] : 0;
        if (!p.index.IndexPfade.gültig(e) || dateien[k - 1].toLocalFile() != p.index.IndexPfade[e])
            return false;
    }
    return true;
}

void frmMain::lstSongs_OLEDragDrop(const QMimeData& daten)
{
    // Erst nach dem Ablegen arbeiten: die Quelle wartet sonst, bis alles hinzugefügt ist.
    auto kopie = std::make_shared<QMimeData>();
    // Only the URLs are copied, into an object that the deferred work owns through the shared
    // pointer, because that work runs after this handler has returned.
    kopie->setUrls(daten.urls());
    AbgelegteHinzufügen(std::move(kopie));
}

void frmMain::AbgelegteHinzufügen(std::shared_ptr<QMimeData> daten, int verzögerung)
{
    // Wartet ein Speichern (auf die Sperre des Ordners), kommen die Dateien
    // erst danach in den Index.
    QTimer::singleShot(verzögerung, this, [this, daten] {
        if (!DragDrop(p, *daten))
            AbgelegteHinzufügen(daten, 100);
    });
}
