/*
 * Builds the main window's menus and actions from the rows of MenüTabelle and keeps them reachable
 * by key in three hashes: menüs_ for menus and submenus, punkte_ for actions, and freigabe_ for
 * the enable state the menu rules asked for. Other code reads and changes an item through
 * MenüSetzen and MenüLesen with an art code (1 or 4 text, 2 check mark, 3 enable state). Leaf
 * actions pass their key to haupt.befehle.Ausführen, and the _Click handlers forward to the main
 * window or to helpers that take Programm. Icons are attached later by MenüsLaden, using the image
 * list the constructor fills.
 */
#include "frmMenues.h"
#include "fileops/ZwischenablageQt.h"
#include "playback/Abfrage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>

#include "search/Auswahl.h"
#include "widgets/Bausteine.h"
#include "Hauptfenster.h"
#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "frmMain.h"
#include "index/frmIndexHinzufuegen.h"
#include "index/Listenpflege.h"
#include "widgets/Bausteine.h"

frmMenüs::frmMenüs(Programm& p, frmMain& haupt) : p(p), haupt(haupt)
{
    // Die Importe zeigen ihre Prüfliste über dem Hauptfenster.
    ImportFensterEinrichten(p, &haupt);
    ilsSymbole = SymbolSchlüssel();
    for (const QString& s : ilsSymbole)
        ilsSymboleBilder.append(SymbolFür(s));
    // A row with an empty parent key becomes a top-level menu owned by this object. A child row is
    // skipped when its parent is not yet in menüs_, so parent rows must come before their children
    // in the table.
    for (const MenüPunkt& m : MenüTabelle()) {
        if (m.elternSchlüssel.isEmpty()) {
            auto* menü = new QMenu(m.text);
            menü->setToolTipsVisible(true);
            hauptmenüs_.append(menü);
            menüs_.insert(m.schlüssel, menü);
            continue;
        }
        QMenu* eltern = menüs_.value(m.elternSchlüssel);
        if (!eltern)
            continue;
        // Ein Punkt mit Kindern ist ein Untermenü: erkennbar daran, dass ein späterer Punkt ihn als Eltern nennt.
        const bool hatKinder = std::any_of(MenüTabelle().begin(), MenüTabelle().end(),
                                           [&](const MenüPunkt& k) { return k.elternSchlüssel == m.schlüssel; });
        // Every row that reaches this point yields one action: a submenu's menuAction, a
        // separator, or a plain item. The shared code below then treats all three the same way.
        QAction* aktion = nullptr;
        if (hatKinder) {
            QMenu* unter = eltern->addMenu(m.text);
            unter->setToolTipsVisible(true);
            menüs_.insert(m.schlüssel, unter);
            aktion = unter->menuAction();
        } else if (m.text == QLatin1String("-")) {
            // A row whose text is "-" becomes a separator. It gets no shortcut and no command.
            aktion = eltern->addSeparator();
        } else {
            aktion = eltern->addAction(m.text);
            if (!m.tastenkürzel.isEmpty())
                aktion->setShortcut(QKeySequence(m.tastenkürzel));
            aktion->setShortcutVisibleInContextMenu(true);
            // Überschriften (von vornherein gesperrt) sind keine Befehle.
            if (m.aktiviert) {
                // The key is copied into the lambda by value, so the slot still has it when it
                // runs long after the loop has ended.
                const QString schlüssel = m.schlüssel;
                QObject::connect(aktion, &QAction::triggered, aktion,
                                 [this, schlüssel] { this->haupt.befehle.Ausführen(schlüssel); });
                if (NochNichtGebaut(schlüssel))
                    aktion->setToolTip(NochNichtVerfügbarHinweis());
            }
        }
        aktion->setVisible(m.sichtbar);
        // freigabe_ keeps the enable state the table asked for, apart from the action's real
        // state. This lets MenüLesen(3) report true for an item that NochNichtGebaut forced off.
        freigabe_.insert(m.schlüssel, m.aktiviert);
        aktion->setEnabled(m.aktiviert && !NochNichtGebaut(m.schlüssel));
        if (m.häkchen) {
            aktion->setCheckable(true);
            aktion->setChecked(true);
        }
        aktion->setObjectName(m.schlüssel);
        // Separators and submenus are stored as well, so every row key can be looked up.
        punkte_.insert(m.schlüssel, aktion);
    }
    // Nur ein Punkt der Buchstabensuche trägt das Häkchen.
    for (int i = 0; i < 6; ++i)
        if (QAction* a = punkte_.value(QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i)))
            a->setCheckable(true);
    // Set only after all menus exist, so a reader that sees true finds the full menu set.
    ctlPopMenu = true;
}

frmMenüs::~frmMenüs()
{
    // Only top-level menus are deleted here; submenus made by addMenu and all actions belong to
    // their parent menu.
    qDeleteAll(hauptmenüs_);
}

void frmMenüs::MenüsLaden()
{
    // Only rows that name a symbol get an icon, so ilsSymboleBilder must already be filled.
    for (const MenüPunkt& m : MenüTabelle())
        if (!m.symbol.isEmpty())
            pSetIcon(m.symbol, m.schlüssel);
}

qint32 frmMenüs::plGetIconIndex(const QString& key) const
{
    // An unknown key gives indexOf -1, which is clamped to 0, so it falls back to the first image.
    return std::max<qint32>(0, static_cast<qint32>(ilsSymbole.indexOf(key)));
}

void frmMenüs::pSetIcon(const QString& iconKey, const QString& menuKey)
{
    QAction* a = punkte_.value(menuKey);
    const qint32 i = plGetIconIndex(iconKey);
    // Guards against a missing action and against an empty image list, where even index 0 is out
    // of range.
    if (a && i < ilsSymboleBilder.size())
        a->setIcon(ilsSymboleBilder[i]);
}

bool frmMenüs::MenüSetzen(qint16 art, const QString& schlüssel, const QVariant& wert)
{
    QAction* a = punkte_.value(schlüssel);
    if (!a)
        return false;
    // Unknown art codes and unknown keys return false and leave the action untouched.
    switch (art) {
    case 1:
    case 4: a->setText(wert.toString()); return true;
    case 2:
        a->setCheckable(true);
        a->setChecked(wert.toBool());
        return true;
    case 3:
        // For example, MenüSetzen(3, key, true) on an item whose command is known but not built
        // records true yet keeps the action disabled.
        freigabe_.insert(schlüssel, wert.toBool());
        a->setEnabled(wert.toBool() && !NochNichtGebaut(schlüssel));
        return true;
    default: return false;
    }
}

bool frmMenüs::MenüLesen(qint16 art, const QString& schlüssel, QVariant& wert) const
{
    QAction* a = punkte_.value(schlüssel);
    if (!a)
        return false;
    switch (art) {
    case 1:
    case 4: wert = a->text(); return true;
    case 2: wert = a->isChecked(); return true;
    // Falls back to the action's actual state for a key that was never recorded.
    case 3: wert = freigabe_.value(schlüssel, a->isEnabled()); return true;
    default: return false;
    }
}

void frmMenüs::KontextMenüsAnpassen(bool nurName)
{
    // Applies the enable states that KontextMenüZustände derives, then forces the two context
    // menus visible whatever their table row said.
    for (const auto& [schlüssel, an] : KontextMenüZustände(p, nurName))
        MenüSetzen(3, schlüssel, an);
    for (const char* s : {"mnu_wähle", "mnu_songkontext"})
        if (QAction* a = punkte_.value(QString::fromUtf8(s)))
            a->setVisible(true);
}

void frmMenüs::mnu_rechtsklick_programmzeigen_Click()
{
    haupt.ProgrammZeigenUmschalten();
}

void frmMenüs::mnu_rechtsklick_sync_Click()
{
    QVariant zu;
    // If the item is missing or unchecked, the program view is toggled on first, then the list is
    // cleaned up.
    if (!MenüLesen(2, QStringLiteral("mnu_rechtsklick_programmzeigen"), zu) || !zu.toBool())
        mnu_rechtsklick_programmzeigen_Click();
    haupt.cmdListeAufräumen_Click();
}

void frmMenüs::mnu_rechtsklick_infos_Click()
{
    haupt.cmdInfo_Click();
}

void frmMenüs::mnu_rechtsklick_ende_Click()
{
    p.hauptfenster.Tag = QStringLiteral("1");
    haupt.AusBefehlSchließen();
}

void frmMenüs::mnu_Buchstabensuche_Auswahl_Click(int index)
{
    // Works like a radio group: only the item at index is checked. An index outside 0–5 leaves all
    // six unchecked.
    for (int i = 0; i < 6; ++i)
        MenüSetzen(2, QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i), i == index);
}

void frmMenüs::mnu_song_zwischenablage_Click()
{
    // Nothing happens when DateinamenText gives no text; otherwise the clipboard is cleared before
    // the new text is set.
    if (const std::optional<QString> text = DateinamenText(p)) {
        QClipboard* ablage = QGuiApplication::clipboard();
        ablage->clear();
        ablage->setText(*text);
    }
}

void frmMenüs::mnu_kontext_indexentfernen_Click()
{
    haupt.cmdDateiEntfernen_Click();
}

void frmMenüs::mnu_kontext_zwkopieren_Click()
{
    ZwischenablageAusführen(p, AblageFunktion::Kopieren);
}

void frmMenüs::mnu_kontext_infoslesen_Click()
{
    DateiInfosNeuLesen(p);
    // After rereading the file info, focus goes back to the main window.
    haupt.activateWindow();
}

void frmMenüs::mnu_kontext_indexfelder_qualität_ändern_Click(int index)
{
    QualitätSetzen(p, index);
}

namespace {

// Die Positionen in cboSuche, die die Suchmenüs wählen.
constexpr int FeldInterpret = 1, FeldAlbum = 2, FeldTitel = 3, FeldPfad = 15;

}  // namespace

void frmMenüs::mnu_song_mitdiesemnamen_Click()
{
    // Field 0 together with the title shown in the player bar, prepared by TitelSuchtext.
    haupt.SucheStarten(0, TitelSuchtext(haupt.lblWinampSteuerungTitel->text()));
}

void frmMenüs::mnu_song_allesongsmittitel_Click()
{
    // Each search runs only when the selection yields a text; the FeldXxx constants pick the
    // matching entry in cboSuche.
    if (const std::optional<QString> text = SuchtextDerAuswahl(p, GleichesFeld::Titel))
        haupt.SucheStarten(FeldTitel, *text);
}

void frmMenüs::mnu_song_allesongsvoninterpret_Click()
{
    if (const std::optional<QString> text = SuchtextDerAuswahl(p, GleichesFeld::Interpret))
        haupt.SucheStarten(FeldInterpret, *text);
}

void frmMenüs::mnu_song_allesongsvonalbum_Click()
{
    if (const std::optional<QString> text = SuchtextDerAuswahl(p, GleichesFeld::Album))
        haupt.SucheStarten(FeldAlbum, *text);
}

void frmMenüs::mnu_song_allesongsimordner_Click()
{
    if (const std::optional<QString> text = SuchtextDerAuswahl(p, GleichesFeld::Ordner))
        haupt.SucheStarten(FeldPfad, *text);
}

bool frmMenüs::NochNichtGebaut(const QString& schlüssel) const
{
    // A command counts as "not built" only when befehle knows the key; an unknown key is never
    // blocked here.
    return haupt.befehle.Bekannt(schlüssel) && !haupt.befehle.Gebaut(schlüssel);
}
