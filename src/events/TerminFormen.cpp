/*
 * Owns the event dialogs and implements the TerminFenster callbacks that the due-date check calls.
 * Each dialog is created on first access through its getter and kept afterwards. The management
 * window is parented to the main window, the editor to the management window, and the text and
 * date dialogs to the editor, so asking for one of them also creates its parents. Modal display
 * goes through the replaceable modalZeigen, and the missed-events window reaches the management
 * window through verwaltungVerweis when one is set.
 */
#include "TerminFormen.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "events/EreignisListe.h"
#include "events/TerminEingabe.h"
#include "events/frmTerminUeberwachtungText.h"
#include "events/frmTerminUeberwachung.h"
#include "events/frmTerminUeberwachungDatumWaehlen.h"
#include "events/frmTerminUeberwachungHinzufuegen.h"
#include "events/frmTerminUeberwachungTermin.h"
#include "events/frmTerminUeberwachungTerminVerpasst.h"
#include "platform/UiPort.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

TerminFormen::TerminFormen(Programm& p, QWidget* haupt)
    : modalZeigen([](QDialog* d) { d->exec(); }), p(p), haupt_(haupt)
{
}

TerminFormen::~TerminFormen()
{
    // Editor, Text und Datumswahl hängen an der Verwaltung und gehen mit ihr.
    delete verwaltung_.data();
    // The alert window and the missed-events window hang directly on the main window, so each is
    // deleted on its own. A QPointer that is still empty yields a null pointer, and deleting null
    // does nothing.
    delete termin_.data();
    delete verpasst_.data();
}

frmTerminÜberwachung& TerminFormen::verwaltung()
{
    // The QPointer empties itself if the widget is destroyed elsewhere, so the next call builds a
    // fresh one.
    if (!verwaltung_)
        verwaltung_ = new frmTerminÜberwachung(p, *this, haupt_);
    return *verwaltung_;
}

frmTerminÜberwachungHinzufügen& TerminFormen::editor()
{
    // Calling verwaltung() here creates the management window first if needed, because it is the
    // editor's parent.
    if (!editor_)
        editor_ = new frmTerminÜberwachungHinzufügen(p, *this, &verwaltung());
    return *editor_;
}

frmTerminÜberwachtungText& TerminFormen::text()
{
    if (!text_)
        text_ = new frmTerminÜberwachtungText(&editor());
    return *text_;
}

frmTerminÜberwachungDatumWählen& TerminFormen::datumWählen()
{
    if (!datum_)
        datum_ = new frmTerminÜberwachungDatumWählen(p, &editor());
    return *datum_;
}

frmTerminÜberwachungTermin& TerminFormen::termin()
{
    if (!termin_)
        termin_ = new frmTerminÜberwachungTermin(p, haupt_);
    return *termin_;
}

frmTerminÜberwachungTerminVerpasst& TerminFormen::verpasst()
{
    if (!verpasst_) {
        verpasst_ = new frmTerminÜberwachungTerminVerpasst(haupt_);
        // The callbacks are installed once, when the window is built. The lambdas capture this, so
        // they rely on the TerminFormen outliving the window, which the destructor ensures by
        // deleting the window.
        verpasst_->ereignisseVerarbeiten = [this] { p.ui.EreignisseVerarbeiten(); };
        verpasst_->verwaltungÖffnen = [this] {
            // The main window's handler is preferred. Without one, the management window is opened
            // directly.
            if (verwaltungVerweis)
                verwaltungVerweis();
            else
                VerwaltungÖffnen();
        };
    }
    return *verpasst_;
}

void TerminFormen::VerwaltungÖffnen()
{
    frmTerminÜberwachung& v = verwaltung();
    // The event list is refilled on every opening, so it shows the current table even though the
    // window persists between uses.
    if (!EreignisListeFüllen(p, v.lstEreignisse, v.lblGefundenAnzahl))
        return;
    QComboBox* kategorie = editor().cboKategorie;
    // The combo is cleared before refilling, so repeated openings do not pile up duplicate
    // categories. It is filled with icon and text, and the first entry is selected.
    kategorie->clear();
    for (const Kategorie& k : KategorieListe())
        kategorie->addItem(KategorieBild(k.bild), k.text);
    kategorie->setCurrentIndex(0);
    // The flag is set before the modal display, so TerminePrüfen calls with geschützt return early
    // while the window is open.
    p.ereignisse.EreignisVerwaltungOffen = true;
    v.cmdAbbrechen->setEnabled(true);
    modalZeigen(&v);
}

TerminAntwort TerminFormen::Benachrichtigen(const TerminBenachrichtigung& b)
{
    frmTerminÜberwachungTermin& t = termin();
    t.Vorbereiten(b);
    // This blocks until the alert is closed. The fade-out timer is stopped right after, so it
    // cannot fire on the hidden window.
    modalZeigen(&t);
    t.tmrAusblenden.stop();
    // The user's choice is read only after the dialog has closed.
    return t.Wahl();
}

void TerminFormen::VerpassteLeeren()
{
    // Called by TerminePrüfen before the first missed event of a pass, so the list only holds that
    // pass's events.
    verpasst().lstEreignisse->clear();
}

void TerminFormen::VerpassteAnfügen(const EreignisEintrag& e)
{
    // Rows use the same cell and icon rules as the management list, judged at the current time.
    EreignisZeileSchreiben(verpasst().lstEreignisse, e, JetztDatum(p.uhr));
}

void TerminFormen::VerpassteZeigen()
{
    modalZeigen(&verpasst());
}
