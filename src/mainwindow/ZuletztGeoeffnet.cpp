/*
 * Drives the index-file label in the main window and its load menu. Each click lists the folder's
 * index files again, then either fills numbered menu items and pops the menu up at the cursor, or
 * opens the index management dialog. Picking a numbered item reads its stored text back, undoes
 * the menu escaping and hands the path to that same dialog. Both dialogs are looked up by object
 * name among the main window's children and are created only once.
 */
#include "ZuletztGeoeffnet.h"

#include "common/Programm.h"
#include "frmMain.h"
#include "frmMenues.h"
#include "index/IndexVerwaltung.h"
#include "index/frmIndexOeffnen.h"
#include "index/frmIndexOptionen.h"
#include "widgets/Bausteine.h"

#include <QCursor>
#include <QLabel>

namespace {

// Returns the first direct child dialog of the main window that carries this name; the static_cast
// holds only while each name belongs to one dialog type. If there is none, a new dialog is created
// with the main window as parent, so the main window owns it and it is reused from then on.
template <class Dialog>
Dialog& DialogFinden(frmMain& haupt, Programm& p, const QString& name)
{
    // Ohne Q_OBJECT hilft findChild<Dialog*> nicht: der Name unterscheidet die Dialoge.
    for (QDialog* d : haupt.findChildren<QDialog*>(name, Qt::FindDirectChildrenOnly))
        return *static_cast<Dialog*>(d);
    auto* d = new Dialog(p, haupt.anbindung, &haupt);
    d->setObjectName(name);
    return *d;
}

// Menütexte lesen "&" als Tastenkürzel; ein Pfad soll so stehen, wie er heißt.
QString AlsMenütext(QString pfad)
{
    // Doubles each ampersand, e.g. "a&b.idx" becomes "a&&b.idx"; AusMenütext turns it back when
    // the item is picked.
    return pfad.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString AusMenütext(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString DateiPunkt(int k)
{
    // Menu item names are 1-based, e.g. k = 3 gives "mnu_dateiladen_datei(3)".
    return QStringLiteral("mnu_dateiladen_datei(%1)").arg(k);
}

} // namespace

frmIndexÖffnen& IndexÖffnenDialog(frmMain& haupt, Programm& p)
{
    return DialogFinden<frmIndexÖffnen>(haupt, p, QStringLiteral("frmIndexÖffnen"));
}

frmIndexOptionen& IndexOptionenDialog(frmMain& haupt, Programm& p)
{
    return DialogFinden<frmIndexOptionen>(haupt, p, QStringLiteral("frmIndexOptionen"));
}

void frmMain::lblIndexDatei_MouseUp(int button)
{
    besucht(lblIndexDatei);
    // Bei jedem Klick neu gesucht: neue oder gelöschte Indexdateien zeigen sich sofort.
    const QStringList gefunden = IndexdateienDesOrdners(p);
    // A button value of 2 shows the menu; any other value opens the management dialog.
    if (button == 2) {
        const QList<IndexdateiMenüPunkt> punkte = IndexdateiMenü(gefunden);
        // Item k takes entry k-1 of the list. Property 1 holds the escaped text that
        // mnu_dateiladen_datei_Click reads back.
        for (int k = 1; k <= punkte.size(); ++k) {
            menüs->MenüSetzen(3, DateiPunkt(k), punkte[k - 1].an);
            menüs->MenüSetzen(1, DateiPunkt(k), AlsMenütext(punkte[k - 1].text));
        }
        if (QMenu* menü = menüs->Menü(QStringLiteral("mnu_dateiladen")))
            menü->popup(QCursor::pos());
        return;
    }
    frmIndexÖffnen& dialog = IndexÖffnenDialog(*this, p);
    dialog.Füllen(gefunden);
    dialog.exec();
    activateWindow();
}

void frmMenüs::mnu_dateiladen_datei_Click(int index)
{
    // The main window is disabled while pending events run, so queued input does not reach it in
    // between.
    haupt.setEnabled(false);
    p.ui.EreignisseVerarbeiten();
    haupt.setEnabled(true);
    QVariant text;
    // Without stored text for this item, nothing is loaded.
    if (!MenüLesen(1, DateiPunkt(index), text))
        return;
    frmIndexÖffnen& dialog = IndexÖffnenDialog(haupt, p);
    dialog.txtIndexdateiTag = AusMenütext(text.toString());
    // The dialog is never shown here; its OK handler receives the path directly.
    dialog.cmdOk_Click();
}

void frmMenüs::mnu_dateiladen_verwalten_Click()
{
    haupt.lblIndexDatei_MouseUp(1);
}

void frmMenüs::mnu_dateiladen_indexoptionen_Click()
{
    frmIndexOptionen& dialog = IndexOptionenDialog(haupt, p);
    // The dialog opens only when IndexOptionenAnzeigen returns true.
    if (dialog.IndexOptionenAnzeigen())
        dialog.exec();
}
