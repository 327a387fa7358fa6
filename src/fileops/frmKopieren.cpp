/*
 * Builds the copy/move dialog, turns its controls into a KopierenEingaben and connects it to the
 * main window and the add dialog. One instance per main window is found by object name and reused,
 * so the last choice survives between openings. KopierenVorbereiten loads that choice from the
 * settings. The Tag string set by the caller decides in cmdKopierenOk_Click whether the choice is
 * only saved ("2") or the selected entries are copied or moved ("1", "3"). With "3" the dialog is
 * never shown, so Ok runs while it is hidden.
 */
#include "frmKopieren.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "fileops/Loeschen.h"
#include "fileops/frmKopierenVorschlaege.h"
#include "index/frmIndexHinzufuegen.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pixel margin between the dialog edge and the content area, used on both sides.
constexpr int Rand = 8;
// Object name by which KopierenFenster finds the existing dialog among the main window's direct
// children.
const QString fensterName = QStringLiteral("frmKopieren");

QLabel* Text(const QString& text, QWidget* eltern)
{
    auto* l = Fliesstext(text, eltern);
    l->setWordWrap(true);
    return l;
}

// Mittig über dem Fenster, das ihn gerade öffnet.
void Zentrieren(QWidget* dialog, const QWidget* über)
{
    // A hidden or missing owner leaves the position as it is. Otherwise the centres are made to
    // coincide: an owner centre of (500,400) and a dialog rect centre of (200,150) move the dialog
    // to (300,250).
    if (über && über->isVisible())
        dialog->move(über->frameGeometry().center() - dialog->rect().center());
}

}  // namespace

frmKopieren::frmKopieren(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Dateien kopieren/verschieben"), 7800, 6400, QStringLiteral("kopieren"),
                 QStringLiteral("dateien kopieren/verschieben"),
                 QStringLiteral("Ändern Sie die Position von Dateien auf dem Datenträger.")),
      p(p)
{
    // InhaltBauen must come first, since the following builders append to its layout. Sections
    // appear in call order, and the stretch pushes them to the top.
    QVBoxLayout* l = InhaltBauen();
    AktionBauen(l);
    ZielordnerBauen(l);
    EinstellungenBauen(l);
    l->addStretch(1);
    KnöpfeBauen();
}

QVBoxLayout* frmKopieren::InhaltBauen()
{
    auto* inhalt = new QWidget(this);
    // The content widget fills the width minus both margins and the height between the header area
    // and the button row, leaving one margin above the buttons.
    inhalt->setGeometry(Rand, InhaltOben(), width() - 2 * Rand, KnopfOben() - InhaltOben() - Rand);
    auto* l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    lblHinweis = Text(QStringLiteral("Hinweis: Verwenden Sie die Funktion 'Umbenennen', um Dateien automatisch in "
                                     "Ordner einzusortieren. Existiert der Zielordner noch nicht, wird er "
                                     "automatisch erstellt."),
                      inhalt);
    l->addWidget(lblHinweis);
    l->addSpacing(4);
    return l;
}

void frmKopieren::AktionBauen(QVBoxLayout* l)
{
    QWidget* inhalt = l->parentWidget();
    l->addWidget(Zwischenüberschrift(QStringLiteral("Aktion"), inhalt));
    optVerschieben = new QRadioButton(QStringLiteral("In einen Ordner &verschieben"), inhalt);
    optKopieren = new QRadioButton(QStringLiteral("In einen Ordner &kopieren"), inhalt);
    // Copying is the default. Both radio buttons share a parent, so Qt keeps them mutually
    // exclusive.
    optKopieren->setChecked(true);
    l->addWidget(optVerschieben);
    l->addWidget(optKopieren);
    l->addSpacing(4);
}

void frmKopieren::ZielordnerBauen(QVBoxLayout* l)
{
    QWidget* inhalt = l->parentWidget();
    l->addWidget(Zwischenüberschrift(QStringLiteral("Zielordner"), inhalt));
    txtOrdner = new QLineEdit(inhalt);
    cmdOrdnerSuchen = new QToolButton(inhalt);
    cmdOrdnerSuchen->setIcon(SymbolFür(QStringLiteral("öffnen")));
    cmdOrdnerSuchen->setToolTip(QStringLiteral("Programm suchen"));
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(txtOrdner, 1);
    zeile->addWidget(cmdOrdnerSuchen);
    l->addLayout(zeile);
    cmdVorschlagen = new QPushButton(QStringLiteral("&Zielordner für die erste Datei vorschlagen..."), inhalt);
    // Keeps Enter from triggering the suggestion when this button has focus.
    cmdVorschlagen->setAutoDefault(false);
    auto* knopfZeile = new QHBoxLayout;
    knopfZeile->addWidget(cmdVorschlagen);
    knopfZeile->addStretch(1);
    l->addLayout(knopfZeile);
    l->addSpacing(4);
    connect(cmdOrdnerSuchen, &QToolButton::clicked, this, [this] { cmdOrdnerSuchen_Click(); });
    connect(cmdVorschlagen, &QPushButton::clicked, this, [this] { cmdVorschlagen_Click(); });
}

void frmKopieren::EinstellungenBauen(QVBoxLayout* l)
{
    QWidget* inhalt = l->parentWidget();
    l->addWidget(Zwischenüberschrift(QStringLiteral("Einstellungen"), inhalt));
    chkStrukturÜbernehmen = new QCheckBox(QStringLiteral("Ordnerstruktur übernehmen"), inhalt);
    l->addWidget(chkStrukturÜbernehmen);
    l->addWidget(Text(QStringLiteral("Beispiel: Beim Kopieren von '/musik/abc.mp3' nach '/Ordner' wird die Datei "
                                     "als '/Ordner/musik/abc.mp3' gespeichert."),
                      inhalt));
    l->addSpacing(4);
    l->addWidget(Text(QStringLiteral("Wenn Datei(en) im Zielordner bereits existieren..."), inhalt));
    cboDateienErsetzen = new QComboBox(inhalt);
    // The item index is the stored overwrite policy, 0 to 4 in this order, so reordering the list
    // changes what saved settings mean.
    cboDateienErsetzen->addItems({QStringLiteral("Meldung anzeigen"), QStringLiteral("Dateien nie ersetzen"),
                                  QStringLiteral("Dateien immer ersetzen (Vorsicht!) "),
                                  QStringLiteral("Nur ältere Dateien ersetzen, ansonsten Meldung anzeigen"),
                                  QStringLiteral("Nur ältere Dateien ersetzen, ansonsten nie ersetzen")});
    l->addWidget(cboDateienErsetzen);
}

void frmKopieren::KnöpfeBauen()
{
    OkAbbrechenReihe(cmdKopierenOk, cmdAbbrechen, [this] { cmdKopierenOk_Click(); }, [this] { cmdAbbrechen_Click(); });
}

KopierenEingaben frmKopieren::Eingaben() const
{
    KopierenEingaben e;
    e.ordner = txtOrdner->text();
    // Derived from the copy button alone: when neither button is checked, this counts as moving.
    e.verschieben = !optKopieren->isChecked();
    e.strukturÜbernehmen = chkStrukturÜbernehmen->isChecked();
    // Without a current item the index is -1, which is clamped to 0, "Meldung anzeigen".
    e.überschreiben = qint16(std::max(0, cboDateienErsetzen->currentIndex()));
    return e;
}

void frmKopieren::cmdKopierenOk_Click()
{
    if (txtOrdner->text().isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte geben Sie einen Zielordner ein."), MeldungsSymbol::Information);
        return;
    }
    // Written back into the field, so the saved setting and later openings see the form MitTrenner
    // returns.
    txtOrdner->setText(MitTrenner(txtOrdner->text()));
    // A run with Tag "3" is never shown, so closing is skipped there.
    if (isVisible()) {
        hide();
        done(1);
    }
    QWidget* haupt = parentWidget();
    if (haupt) {
        // Pending events are processed while the main window takes no input, so input queued
        // during the dialog cannot reach it before the work starts.
        haupt->setEnabled(false);
        p.ui.EreignisseVerarbeiten();
        haupt->setEnabled(true);
    }
    const KopierenEingaben e = Eingaben();
    // Saved before the Tag check, so even Tag "2" keeps the choice for the next opening.
    KopierenEinstellungenSpeichern(p.einstellungen, e);
    if (Tag == QLatin1String("2"))
        return;
    // Tags "1" and "3" both end here with the main window's current selection.
    DateienKopierenVerschieben(p, GewählteEinträge(p), e);
    if (haupt) {
        haupt->activateWindow();
        haupt->setFocus();
    }
}

void frmKopieren::cmdAbbrechen_Click()
{
    // Checks the add dialog's first optVerschieben entry whichever Tag opened this dialog. Without
    // a parent nothing is reset.
    if (QWidget* haupt = parentWidget())
        IndexHinzufügenFenster(p, haupt).optVerschieben[0]->setChecked(true);
    hide();
    done(0);
}

void frmKopieren::cmdOrdnerSuchen_Click()
{
    // The dialog is disabled while the folder picker runs and reactivated afterwards.
    setEnabled(false);
    const QString ordner = NullZeichenAbschneiden(OrdnerWählen(p, QStringLiteral("Bitte wählen Sie einen Zielordner...")));
    setEnabled(true);
    activateWindow();
    // An empty result, or one that is a single null character, leaves the field unchanged, so
    // cancelling the picker keeps the old folder.
    if (!ordner.isEmpty() && ordner != QString(QChar(0)))
        txtOrdner->setText(ordner);
}

void frmKopieren::cmdVorschlagen_Click()
{
    const HauptfensterZustand& h = p.hauptfenster;
    // Needs at least one selected entry and a valid entry at index 1, whose suggestions are
    // listed.
    if (h.AuswahlAnzahl < 1 || !h.AuswahlEinträge.gültig(1)) {
        p.ui.Meldung(QStringLiteral("Diese Funktion steht zur Zeit nicht zur Verfügung."), MeldungsSymbol::Information);
        return;
    }
    // Created once as a child of this dialog and reused. Its list is refilled on every call.
    if (!vorschläge)
        vorschläge = new frmKopierenVorschläge(p, *this);
    vorschläge->lstOrdner->clear();
    vorschläge->lstOrdner->addItems(KopierenVorschläge(p, h.AuswahlEinträge[1]));
    // Preselects the first suggestion so Ok works at once. An empty list leaves nothing selected,
    // and Ok then shows a message.
    if (vorschläge->lstOrdner->count() > 0)
        vorschläge->lstOrdner->setCurrentRow(0);
    Zentrieren(vorschläge, this);
    vorschläge->exec();
}

void KopierenVorbereiten(Programm& p, frmKopieren& f)
{
    const EinstellungenZustand& s = p.einstellungen;
    f.txtOrdner->setText(s.strEinstellungenKopierenOrdner);
    f.chkStrukturÜbernehmen->setChecked(s.intEinstellungenKopierenStrukturÜbernehmen != 0);
    (s.intEinstellungenKopierenModus != 0 ? f.optVerschieben : f.optKopieren)->setChecked(true);
    const qint16 politik = s.intEinstellungenKopierenÜberschreiben;
    // A stored policy outside the list leaves the current choice unchanged; for example, 7 with
    // five items.
    if (politik >= 0 && politik < f.cboDateienErsetzen->count())
        f.cboDateienErsetzen->setCurrentIndex(politik);
    // A fresh combo box with no current item falls back to "Meldung anzeigen".
    if (f.cboDateienErsetzen->currentIndex() < 0)
        f.cboDateienErsetzen->setCurrentIndex(0);
}

frmKopieren& KopierenFenster(Programm& p, QWidget* hauptfenster)
{
    // Only a direct child with the object name counts. Without a main window, a new parentless
    // dialog is created each time.
    if (hauptfenster)
        if (auto* f = hauptfenster->findChild<frmKopieren*>(fensterName, Qt::FindDirectChildrenOnly))
            return *f;
    auto* f = new frmKopieren(p, hauptfenster);
    f->setObjectName(fensterName);
    // Auch ein Lauf nach dem Hinzufügen, bevor der Dialog je gezeigt wurde, hat so die gemerkte Wahl.
    KopierenVorbereiten(p, *f);
    return *f;
}

void KopierenZeigen(Programm& p, QWidget* hauptfenster)
{
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    frmKopieren& f = KopierenFenster(p, hauptfenster);
    KopierenVorbereiten(p, f);
    // Tag "1": shown modally, and Ok copies or moves the selection.
    f.Tag = QStringLiteral("1");
    Zentrieren(&f, hauptfenster);
    f.exec();
}

void KopierenEinrichten(Programm& p, QWidget* hauptfenster)
{
    frmIndexHinzufügen& hinzufügen = IndexHinzufügenFenster(p, hauptfenster);
    // Guarded pointers let the callbacks notice when the main window or the add dialog has been
    // destroyed. p is captured by reference and must outlive them.
    const QPointer<QWidget> haupt(hauptfenster);
    const QPointer<frmIndexHinzufügen> dialog(&hinzufügen);
    // Ohne Hauptfenster (beim Beenden) gibt es auch keinen Dialog mehr.
    hinzufügen.KopierenZielordner = [&p, haupt] {
        // Without a main window an empty folder is returned.
        return haupt ? KopierenFenster(p, haupt.data()).txtOrdner->text() : QString();
    };
    hinzufügen.KopierenEinstellungenZeigen = [&p, haupt, dialog] {
        if (!haupt)
            return;
        frmKopieren& f = KopierenFenster(p, haupt.data());
        KopierenVorbereiten(p, f);
        // Tag "2": centred over the add dialog, and Ok only saves the choice.
        f.Tag = QStringLiteral("2");
        Zentrieren(&f, dialog.data());
        f.exec();
    };
    hinzufügen.KopierenAusführen = [&p, haupt] {
        if (!haupt)
            return;
        frmKopieren& f = KopierenFenster(p, haupt.data());
        // Tag "3" runs without KopierenVorbereiten, so the dialog's current choice is used as it
        // stands. An empty folder shows the message without the dialog appearing.
        f.Tag = QStringLiteral("3");
        f.cmdKopierenOk_Click();
    };
}
