/*
 * Builds and runs the modal dialog offering five ways to add media files to the index, plus a
 * choice between leaving the files in place and copying/moving them afterwards. The constructor
 * builds the header, the choice and the ways in separate steps, then lays them out and connects
 * the handlers. GrößeFestlegen fixes the size at construction and again on every show. Each way
 * handler notes IndexAnzahl first and hides the dialog through cmdOk_Click, which also stores the
 * copy choice. It then runs the add and hands the old count to NachHinzufügen, which copies only
 * when the copy option is checked and KopierenAusführen is set. The free functions reuse one
 * dialog per main window and wire import callbacks to the main window through a QPointer.
 */
#include "frmIndexHinzufuegen.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "frmIndexHinzufuegenZusammenfassung.h"
#include "index/Hinzufuegen.h"
#include "index/Importe.h"
#include "index/Listenpflege.h"
#include "index/Wechselmedien.h"
#include "common/Systemhilfen.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Ein Weg: der Knopf mit Bild, daneben Titel und Beschreibung; auch ein Klick
// auf den Titel wählt den Weg.
struct Weg {
    QToolButton* knopf;
    QLabel* titel;
    QLabel* beschreibung;
};

// Button and title link run the same klick callback: it is copied into the button's lambda and
// into the link's beiKlick. All three widgets are children of eltern, so eltern owns them.
Weg WegBauen(QWidget* eltern, const QString& name, const QIcon& bild, const QString& titel,
             const QString& beschreibung, std::function<void()> klick)
{
    auto* knopf = new QToolButton(eltern);
    knopf->setObjectName(name);
    knopf->setIcon(bild);
    knopf->setIconSize(QSize(32, 32));
    knopf->setFixedSize(44, 44);
    knopf->setAutoRaise(false);
    knopf->setToolTip(titel);
    auto* t = new LinkLabel(titel, eltern, false);
    t->setFont(Tahoma(8.25, true));
    t->setCursor(Qt::PointingHandCursor);
    t->beiKlick = klick;
    auto* b = new QLabel(beschreibung, eltern);
    b->setTextFormat(Qt::PlainText);
    b->setFont(Tahoma(8.25, false));
    b->setWordWrap(true);
    b->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With eltern as context object, the connection is dropped when eltern is destroyed.
    QObject::connect(knopf, &QToolButton::clicked, eltern, [klick] { klick(); });
    return {knopf, t, b};
}
} // namespace

frmIndexHinzufügen::frmIndexHinzufügen(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog),
      p(p)
{
    // IndexHinzufügenFenster finds the existing dialog among the main window's children by this
    // exact name; a different name would make it construct a new dialog on every call.
    setObjectName(QStringLiteral("frmIndexHinzufügen"));
    setWindowTitle(QStringLiteral("Dateien hinzufügen/importieren"));
    setModal(true);
    DialogGrundSetzen(this);

    KopfBauen();
    QLayout* wahl = WahlBauen();
    QLayout* wege = WegeBauen();
    cmdOk = new QPushButton(QStringLiteral("&Schließen"), this);
    // When focused, the button does not become the dialog's default button.
    cmdOk->setAutoDefault(false);

    Anordnen(wahl, wege);
    HandlerVerbinden();

    // Reads the setting at call time, so optVerschieben_Click sees later changes to the target
    // folder.
    KopierenZielordner = [this] { return this->p.einstellungen.strEinstellungenKopierenOrdner; };
    // KopierenEinstellungenZeigen und KopierenAusführen setzen die Dateioperationen ein.
}

// Symbol, Überschrift, Hinweise und die Frage "Was möchten Sie tun?".
void frmIndexHinzufügen::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(SymbolFür(QStringLiteral("hinzufügen")).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label3 = DialogÜberschrift(QStringLiteral("dateien hinzufügen/importieren"), this);
    Label4 = new QLabel(QStringLiteral("Füllen Sie den Index mit Mediendateien (z.B. Audio- oder Bilddateien)"), this);
    Label4->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("Hinweis: Möchten Sie regelmäßig Dateien aus Ordnern hinzufügen? Verwenden "
                                       "Sie die Funktion \"Synchronisieren\" im Hauptfenster."),
                        this);
    Label2->setWordWrap(true);
    Label12 = new QLabel(QStringLiteral("Was möchten Sie tun?"), this);
    Label12->setFont(Tahoma(6.75, true));
}

// Lassen oder kopieren/verschieben, mit dem Knopf für die Einstellungen.
QLayout* frmIndexHinzufügen::WahlBauen()
{
    optVerschieben[0] = new QRadioButton(QStringLiteral("Dateien an ihrem Ort lassen"), this);
    optVerschieben[1] = new QRadioButton(QStringLiteral("Dateien kopieren/verschieben"), this);
    // "Leave in place" is the starting choice; the settings button stays hidden until the copy
    // option is chosen.
    optVerschieben[0]->setChecked(true);
    cmdKopierenEinstellen = new QPushButton(QStringLiteral("Einstellungen..."), this);
    cmdKopierenEinstellen->hide();

    auto* wahl = new QGridLayout;
    wahl->setContentsMargins(8, 0, 0, 0);
    wahl->setVerticalSpacing(2);
    wahl->addWidget(optVerschieben[0], 0, 0);
    wahl->addWidget(optVerschieben[1], 1, 0);
    wahl->addWidget(cmdKopierenEinstellen, 1, 1);
    // The empty third column takes all spare width, which keeps the radio buttons and the settings
    // button at the left.
    wahl->setColumnStretch(2, 1);
    return wahl;
}

// Die fünf Wege, Dateien hinzuzufügen: je ein Knopf mit Titel und Beschreibung.
QLayout* frmIndexHinzufügen::WegeBauen()
{
    // The description labels end up in lblInfosAnzahl, lblInfosGrößen, lblInfosSpieldauer, Label7
    // and Label10; GrößeFestlegen sizes these five by their wrapped height.
    const Weg ordner = WegBauen(
        this, QStringLiteral("cmdOrdnerHinzufügen"), style()->standardIcon(QStyle::SP_DirIcon),
        QStringLiteral("Ordner oder Laufwerk hinzufügen"),
        QStringLiteral("Fügt in einen Ordner enthaltene Dateien zum Index hinzu. Fügen Sie so auch ganze Laufwerke und "
                       "AudioCDs hinzu (die Online-CD-Datenbank wird unterstützt)."),
        [this] { cmdOrdnerHinzufügen_Click(); });
    cmdOrdnerHinzufügen = ordner.knopf;
    Label5 = ordner.titel;
    lblInfosAnzahl = ordner.beschreibung;
    const Weg dateien = WegBauen(this, QStringLiteral("cmdDateienHinzufügen"), style()->standardIcon(QStyle::SP_FileIcon),
                                 QStringLiteral("Dateien hinzufügen"), QStringLiteral("Fügt Dateien zum Index hinzu."),
                                 [this] { cmdDateienHinzufügen_Click(); });
    cmdDateienHinzufügen = dateien.knopf;
    Label1 = dateien.titel;
    lblInfosGrößen = dateien.beschreibung;
    const Weg playliste = WegBauen(
        this, QStringLiteral("cmdImportieren"), SymbolFür(QStringLiteral("abspielen")),
        QStringLiteral("Playliste hinzufügen"),
        QStringLiteral("Fügt in einer Playliste enthaltene Dateien zum Index hinzu. Um diese zu importieren, speichern "
                       "Sie diese in Ihrem Audioplayer."),
        [this] { cmdImportieren_Click(); });
    cmdImportieren = playliste.knopf;
    Label6 = playliste.titel;
    lblInfosSpieldauer = playliste.beschreibung;
    // Die Beschreibung nennt als Beispiel eine Zusammenstellung eines
    // Brennprogramms, ohne ein bestimmtes Produkt zu nennen.
    const Weg brenner = WegBauen(
        this, QStringLiteral("cmdBrenner"), style()->standardIcon(QStyle::SP_FileDialogContentsView),
        QStringLiteral("Datei mit Dateinamen"),
        QStringLiteral("Fügt Dateien hinzu und liest die darin enthaltenen Dateinamen aus. Importieren Sie so z.B. "
                       "\"Brenner-AudioCD-Zusammenstellungen\"."),
        [this] { cmdBrenner_Click(); });
    cmdBrenner = brenner.knopf;
    Label8 = brenner.titel;
    Label7 = brenner.beschreibung;
    const Weg ablage = WegBauen(
        this, QStringLiteral("cmdHinzufügenZwischenablage"), SymbolFür(QStringLiteral("zwischenablage")),
        QStringLiteral("Dateien aus der Zwischenablage"),
        QStringLiteral("Fügt Dateien über die Zwischenablage hinzu. Häufig finden Sie Befehle zur Nutzung der "
                       "Zwischenablage im Menü \"Bearbeiten\"."),
        [this] { cmdHinzufügenZwischenablage_Click(); });
    cmdHinzufügenZwischenablage = ablage.knopf;
    Label9 = ablage.titel;
    Label10 = ablage.beschreibung;

    auto* wege = new QVBoxLayout;
    wege->setSpacing(8);
    // Each row puts the 44 px button, top-aligned, at the left; the title and description stack in
    // a column that takes the remaining width. The stretch at the bottom of that column keeps the
    // texts at the top when the button is taller.
    for (const Weg& w : {ordner, dateien, playliste, brenner, ablage}) {
        auto* texte = new QVBoxLayout;
        texte->setSpacing(1);
        texte->addWidget(w.titel);
        texte->addWidget(w.beschreibung);
        texte->addStretch();
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(10);
        zeile->addWidget(w.knopf, 0, Qt::AlignTop);
        zeile->addLayout(texte, 1);
        wege->addLayout(zeile);
    }
    return wege;
}

void frmIndexHinzufügen::Anordnen(QLayout* wahl, QLayout* wege)
{
    // Passing this installs the layout on the dialog; GrößeFestlegen later reaches it through
    // layout().
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(KopfReihe(Image1, Label3, Label4, true));
    alles->addWidget(Label2);
    alles->addSpacing(4);
    alles->addWidget(Label12);
    alles->addLayout(wahl);
    alles->addSpacing(6);
    alles->addLayout(wege);
    alles->addStretch();
    alles->addWidget(Trennlinie(this));
    alles->addLayout(KnopfReiheRechts({cmdOk}));
    GrößeFestlegen();

}

void frmIndexHinzufügen::HandlerVerbinden()
{
    connect(optVerschieben[0], &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            optVerschieben_Click(0);
    });
    connect(optVerschieben[1], &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            optVerschieben_Click(1);
    });
    connect(cmdKopierenEinstellen, &QPushButton::clicked, this, [this] { cmdKopierenEinstellen_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

// Width is 6600 / 15 + 40 = 480 px; the minimum height is 5700 / 15 = 380 px, raised to whatever
// the layout needs.
void frmIndexHinzufügen::GrößeFestlegen()
{
    // Die entworfene Breite (etwas mehr für die breitere Schrift); die Höhe,
    // die die umbrochenen Beschreibungen bei dieser Breite brauchen, nie
    // weniger als entworfen.
    const int breite = 6600 / 15 + 40;
    QLayout* l = layout();
    const QMargins rand = l->contentsMargins();
    const int innen = breite - rand.left() - rand.right();
    // Umbrochene Texte bekommen die Höhe, die sie bei ihrer festen Breite
    // brauchen: so verteilt das Layout nie zu wenig Platz an sie.
    const int textBreite = innen - cmdOrdnerHinzufügen->width() - 10;
    for (QLabel* t : {lblInfosAnzahl, lblInfosGrößen, lblInfosSpieldauer, Label7, Label10})
        t->setMinimumHeight(t->heightForWidth(textBreite));
    Label2->setMinimumHeight(Label2->heightForWidth(innen));
    // Invalidating and reactivating makes totalMinimumSize reflect the minimum heights just set,
    // rather than a cached layout result.
    l->invalidate();
    l->activate();
    const QSize größe(breite, std::max(5700 / 15, l->totalMinimumSize().height()));
    // The size is set only when it differs, so showing the dialog again at unchanged metrics
    // causes no resize.
    if (minimumSize() != größe || maximumSize() != größe)
        setFixedSize(größe);
}

void frmIndexHinzufügen::showEvent(QShowEvent* e)
{
    // Erst beim Zeigen stehen Stil und Schrift fest.
    GrößeFestlegen();
    // The dialog is reused, so its size is computed again on every show.
    QDialog::showEvent(e);
}

void frmIndexHinzufügen::reject()
{
    // Esc hides the dialog and stores the copy choice, just like Schließen; hiding a dialog also
    // ends its exec() loop.
    cmdOk_Click();
}

void frmIndexHinzufügen::closeEvent(QCloseEvent* e)
{
    // A close request such as the title bar button leaves the window open; Esc, Schließen and the
    // way handlers hide it instead.
    e->ignore();
}

// The parent is the main window passed at construction; without a parent, nothing is focused.
void frmIndexHinzufügen::HauptfensterFokus()
{
    if (QWidget* haupt = parentWidget()) {
        haupt->activateWindow();
        haupt->setFocus();
    }
}

void frmIndexHinzufügen::NachHinzufügen(qint32 vorher, bool zuEnde)
{
    // All four conditions must hold. Example: vorher = 120 and IndexAnzahl still 120 after the add
    // means nothing is copied, even with the copy option checked; the old count is passed on so
    // that NeueAlsAuswahl receives where the new entries begin.
    if (!zuEnde || !optVerschieben[1]->isChecked() || p.index.IndexAnzahl <= vorher || !KopierenAusführen)
        return;
    NeueAlsAuswahl(p, vorher);
    KopierenAusführen();
}

void frmIndexHinzufügen::cmdOrdnerHinzufügen_Click()
{
    const qint32 vorher = p.index.IndexAnzahl;
    // The dialog is disabled while the chooser is open so that it cannot be clicked, and is
    // re-enabled before the result is checked.
    setEnabled(false);
    // Auch die optischen Laufwerke: eine Audio-CD hat keinen Ordner, den man wählen könnte.
    QString ordner = NullZeichenAbschneiden(
        p.ui.OrdnerOderLaufwerkDialog(QStringLiteral("Bitte wählen Sie einen Ordner mit Mediendateien..."),
              p.wechselmedien.cdGerät->Laufwerke())
            .value_or(QString()));
    setEnabled(true);
    activateWindow();
    // An empty result and a single NUL character are both treated as cancel; the dialog then stays
    // open.
    if (ordner.isEmpty() || ordner == QString(QChar(0)))
        return;
    // Hides the dialog and stores the choice before the possibly long add.
    cmdOk_Click();
    HinzufügenSchalter schalter;
    schalter.statusMeldung = schalter.listeNachführen = schalter.markieren = true;
    // Subfolders are included only when the setting is exactly 1.
    schalter.unterordner = p.einstellungen.intEinstellungenHinzufügenUnterordner == 1;
    const qint16 ergebnis = EinfachOrdnerHinzufügen(p, ordner, schalter);
    // Only a result of -1 counts as a finished add for copying.
    NachHinzufügen(vorher, ergebnis == -1);
    HauptfensterFokus();
}

void frmIndexHinzufügen::cmdDateienHinzufügen_Click()
{
    const qint32 vorher = p.index.IndexAnzahl;
    const IndexOptionen& o = p.indexOptionen;
    // This check covers the case where no file type is set up at all; an empty filter below means
    // types exist but none is enabled.
    if (o.DateitypenKeine == 1) {
        p.ui.Meldung(QStringLiteral("Sie können keine Dateien hinzufügen, da kein Dateityp eingerichtet wurde.\n"
                                    "Installieren Sie dieses Programm neu, um die Dateitypen wiederherzustellen."),
                     MeldungsSymbol::Information);
        return;
    }
    const QString filter = DateitypFilter(o);
    if (filter.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Sie können keine Dateien hinzufügen, da kein Dateityp für die Verwaltung "
                                    "freigegeben wurde.\nÄndern Sie diese Einstellung in den 'Optionen'."),
                     MeldungsSymbol::Information);
        return;
    }
    DateiDialogOptionen d;
    d.titel = QStringLiteral("Datei öffnen");
    d.filter = filter;
    d.mehrfachauswahl = true;
    QStringList gewählt = p.ui.DateiÖffnenDialog(d);
    // An empty list means the file dialog was cancelled; the add dialog stays open.
    if (gewählt.isEmpty())
        return;
    cmdOk_Click();
    // Empty entries are removed only after hiding, so a selection made up of empty entries shows
    // its message with the dialog already closed.
    gewählt.removeAll(QString());
    if (gewählt.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie mindestens eine Datei aus."), MeldungsSymbol::Information);
        return;
    }
    Feld<QString> pfade;
    for (const QString& pfad : gewählt)
        pfade.anhängen(pfad);
    // AuswahlBeibehalten is false only for the duration of the add and is set back to true
    // afterwards; the playlist and file-name handlers do the same.
    p.hauptfenster.AuswahlBeibehalten = false;
    const qint16 ergebnis = EinfachDateiHinzufügen(p, pfade, { .statusMeldung = true, .listeNachführen = true, .markieren = true });
    p.hauptfenster.AuswahlBeibehalten = true;
    NachHinzufügen(vorher, ergebnis == -1);
    HauptfensterFokus();
}

void frmIndexHinzufügen::cmdImportieren_Click()
{
    const qint32 vorher = p.index.IndexAnzahl;
    DateiDialogOptionen d;
    d.titel = QStringLiteral("Datei öffnen");
    d.filter = QStringLiteral("Alle bekannten Playlisten (*.m3u,*.pls)|*.pls;*.m3u|PLS-Playlisten (*.pls)|*.pls|"
                              "M3U-Playlisten (*.m3u)|*.m3u|Alle Dateien (*.*)|*.*");
    const QStringList gewählt = p.ui.DateiÖffnenDialog(d);
    // A cancelled dialog or an empty first path leaves the add dialog open.
    if (gewählt.isEmpty() || gewählt.first().isEmpty())
        return;
    cmdOk_Click();
    p.hauptfenster.AuswahlBeibehalten = false;
    // Only the first selected file is read; its return value decides whether copying may follow.
    const bool zuEnde = PlaylistLesen(p, gewählt.first(), true, true,
                                      cbool2(p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen));
    p.hauptfenster.AuswahlBeibehalten = true;
    NachHinzufügen(vorher, zuEnde);
    HauptfensterFokus();
}

void frmIndexHinzufügen::cmdBrenner_Click()
{
    const qint32 vorher = p.index.IndexAnzahl;
    DateiDialogOptionen d;
    d.titel = QStringLiteral("Datei öffnen");
    d.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
    const QStringList gewählt = p.ui.DateiÖffnenDialog(d);
    if (gewählt.isEmpty() || gewählt.first().isEmpty())
        return;
    cmdOk_Click();
    p.hauptfenster.AuswahlBeibehalten = false;
    const bool zuEnde = DateiMitDateinamenLesen(p, gewählt.first(), true, true, true,
                                                cbool2(p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen));
    p.hauptfenster.AuswahlBeibehalten = true;
    NachHinzufügen(vorher, zuEnde);
    HauptfensterFokus();
}

void frmIndexHinzufügen::cmdHinzufügenZwischenablage_Click()
{
    const qint32 vorher = p.index.IndexAnzahl;
    // No file dialog comes first, so the dialog is hidden at once; HauptfensterFokus is not called
    // here.
    cmdOk_Click();
    ZwischenablageEinfügenAusführen(p);
    // Hier zählt allein, ob der Index wuchs.
    NachHinzufügen(vorher, true);
}

void frmIndexHinzufügen::cmdKopierenEinstellen_Click()
{
    // Does nothing until a caller sets the callback.
    if (KopierenEinstellungenZeigen)
        KopierenEinstellungenZeigen();
}

void frmIndexHinzufügen::optVerschieben_Click(int index)
{
    // Choosing "leave in place" only hides the settings button.
    if (index == 0) {
        cmdKopierenEinstellen->hide();
        return;
    }
    // The settings button and the automatic settings prompt react only when switching to the copy
    // option while the button is still hidden.
    if (index != 1 || !cmdKopierenEinstellen->isHidden())
        return;
    cmdKopierenEinstellen->show();
    // Vom Hauptfenster vorgewählt (Dialog noch nicht zu sehen): nur der Knopf.
    if (isVisible() && KopierenZielordner && KopierenZielordner().isEmpty())
        cmdKopierenEinstellen_Click();
}

void frmIndexHinzufügen::cmdOk_Click()
{
    // Eine gesperrte Wahl ist keine Wahl des Benutzers: die gemerkte bleibt.
    if (optVerschieben[1]->isEnabled())
        p.einstellungen.intEinstellungenHinzufügenKopieren = optVerschieben[1]->isChecked() ? 1 : 0;
    // Hiding ends a running exec() of this dialog.
    hide();
}

frmIndexHinzufügen& IndexHinzufügenFenster(Programm& p, QWidget* hauptfenster)
{
    const QString name = QStringLiteral("frmIndexHinzufügen");
    if (hauptfenster) {
        // Only direct children of the main window are searched; a null main window skips the
        // search and a new dialog is constructed on every call.
        for (QObject* kind : hauptfenster->children()) {
            if (kind->objectName() == name)
                if (auto* f = dynamic_cast<frmIndexHinzufügen*>(kind))
                    return *f;
        }
    }
    // The main window becomes the parent, so the next call finds this same dialog.
    return *new frmIndexHinzufügen(p, hauptfenster);
}

void IndexHinzufügenZeigen(Programm& p, QWidget* hauptfenster, bool voreinstellen)
{
    frmIndexHinzufügen& f = IndexHinzufügenFenster(p, hauptfenster);
    // Ohne die Dateioperationen ist die Wahl gesperrt, statt nach dem
    // Hinzufügen nichts zu tun.
    const bool kopierenDa = bool(f.KopierenAusführen);
    f.optVerschieben[1]->setEnabled(kopierenDa);
    f.optVerschieben[1]->setToolTip(kopierenDa ? QString() : NochNichtVerfügbarHinweis());
    // Without the copy operation, the "leave in place" option is always selected. Example:
    // kopierenDa false and a saved setting of 1 still picks index 0; with kopierenDa true and
    // voreinstellen true, the saved 1 picks index 1.
    if (voreinstellen || !kopierenDa)
        f.optVerschieben[kopierenDa && p.einstellungen.intEinstellungenHinzufügenKopieren == 1 ? 1 : 0]->setChecked(true);
    f.exec();
}

void ZwischenablageEinfügenAusführen(Programm& p)
{
    const QClipboard* ablage = QGuiApplication::clipboard();
    // Without a clipboard, nullptr is passed on as the data.
    ZwischenablageEinfügen(p, ablage ? ablage->mimeData() : nullptr);
}

void ImportFensterEinrichten(Programm& p, QWidget* hauptfenster)
{
    // Das Hauptfenster kann vor dem Programmzustand gehen (beim Beenden).
    const QPointer<QWidget> haupt(hauptfenster);
    // The lambdas capture p by reference, so p must outlive them; the QPointer yields null once
    // the main window is gone.
    p.importe.ZusammenfassungZeigen = [&p, haupt] { return ZusammenfassungFenster(p, haupt.data()).Zeigen(); };
    // Once the main window is destroyed, the focus callback does nothing.
    p.importe.HauptfensterFokus = [haupt] {
        if (QWidget* hauptfenster = haupt.data()) {
            hauptfenster->activateWindow();
            hauptfenster->setFocus();
        }
    };
}
