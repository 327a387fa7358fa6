/*
 * A modal dialog for cleaning up the index. The user picks a search method, the search fills a
 * result list, and selecting rows shows one or two files with an action combo for each. Ok runs
 * all chosen actions after a confirmation. The results, the entry numbers per row, the action per
 * entry and the selected rows live in v, which the free functions WähleMehrfache, AktionSetzen,
 * AktionenFrage, AktionenAusführen, OffeneAktionen and GewählteZeilenEinträge read and write; the
 * widgets only mirror it. Playing and the tag editor are optional callbacks, and their buttons are
 * disabled while the callbacks are empty. IndexVerwaltungZeigen sets the callbacks, refreshes
 * those buttons, resets the dialog and runs a first search before exec.
 */
#include "frmIndexVerwaltung.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "platform/DeutschesFormat.h"
#include "platform/UiPort.h"
#include "search/Feldvokabular.h"
#include "fileops/Abschnitte.h"
#include "widgets/Bausteine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Die Ergebnisliste: Enter wirkt wie ein Doppelklick.
class TrefferListe : public QListWidget {
public:
    using QListWidget::QListWidget;
    // While this is empty, Return and Enter fall through to the normal list handling.
    std::function<void()> enter;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The check for enter lets an unset callback leave the key to QListWidget.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && enter) {
            enter();
            return;
        }
        QListWidget::keyPressEvent(e);
    }
};

QLineEdit* Textzeile(QWidget* eltern)
{
    auto* t = new QLineEdit(eltern);
    // A read-only line edit serves as a label whose text can still be selected and copied.
    t->setReadOnly(true);
    return t;
}

QComboBox* Aktionen(QWidget* eltern)
{
    auto* c = new QComboBox(eltern);
    // The item index is the action code: AktionWählen stores it through AktionSetzen as a qint16,
    // and AktionFärben treats anything above 0 as an action. The combo starts at −1, with no item
    // shown.
    c->addItems({QStringLiteral("Keine Aktion"), QStringLiteral("Löschen"), QStringLiteral("In Papierkorb verschieben"),
                 QStringLiteral("Aus Index entfernen"),
                 QStringLiteral("Ersetzen durch leere Datei mit Endung \".inanderemordner\"")});
    c->setCurrentIndex(-1);
    // Der lange letzte Eintrag soll die Liste nicht über den Rahmen hinaus dehnen.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo is at least 24 characters wide.
    c->setMinimumContentsLength(24);
    return c;
}

// Dunkelrot für eine Aktion, dunkelblau für keine.
void AktionFärben(QComboBox* c)
{
    // −1 and 0 (no action) turn blue, and 1 to 4 turn red.
    c->setStyleSheet(c->currentIndex() > 0 ? QStringLiteral("QComboBox { color: #800000; }")
                                           : QStringLiteral("QComboBox { color: #000080; }"));
}

}  // namespace

frmIndexVerwaltung::frmIndexVerwaltung(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Indexverwaltung"), 9300, 10200, QStringLiteral("suche"),
                 QStringLiteral("indexverwaltung"),
                 QStringLiteral("Räumen Sie den Index auf: Finden Sie doppelte oder unnötige Dateien.")),
      p(p)
{
    auto* inhalt = new QWidget(this);
    // The content sits below the header strip with 8 px at the sides and 8 px at the bottom.
    inhalt->setGeometry(8, InhaltOben() + 4, width() - 16, height() - InhaltOben() - 12);
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    lblHinweis = Fliesstext(QStringLiteral("Hinweis: Seien Sie vorsichtig beim Löschen von Dateien! Änderungen "
                                           "werden erst mit der Schaltfläche 'Ok' übernommen. Gegenstand der Suche "
                                           "sind alle im Hauptfenster markierten Dateien."),
                            inhalt);
    spalte->addWidget(lblHinweis);
    SuchmethodeBauen(spalte, inhalt);
    ResultateBauen(spalte, inhalt);
    DetailsBauen(spalte, inhalt);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), inhalt);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), inhalt);
    cmdOk->setDefault(true);
    cmdAbbrechen->setAutoDefault(false);
    spalte->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    // Handlers are connected once every widget exists. IndexVerwaltungZeigen calls DiensteAnzeigen
    // and Zurücksetzen again after it sets the callbacks.
    HandlerVerbinden();
    DiensteAnzeigen();
    Zurücksetzen();
}

void frmIndexVerwaltung::SuchmethodeBauen(QLayout* spalte, QWidget* eltern)
{
    spalte->addWidget(Abschnitt(QStringLiteral("Suchmethode"), eltern));
    auto* reihe = new QHBoxLayout;
    cboSuchmethode = new QComboBox(eltern);
    // The position in this list is the methode handed to WähleMehrfache.
    cboSuchmethode->addItems(Suchmethoden());
    cmdSuchen = new QPushButton(QStringLiteral("&Suchen"), eltern);
    cmdSuchen->setAutoDefault(false);
    reihe->addWidget(cboSuchmethode, 1);
    reihe->addWidget(cmdSuchen);
    // The cast assumes the caller passes a QVBoxLayout, as the constructor does with spalte.
    static_cast<QVBoxLayout*>(spalte)->addLayout(reihe);
}

void frmIndexVerwaltung::ResultateBauen(QLayout* spalte, QWidget* eltern)
{
    auto* s = static_cast<QVBoxLayout*>(spalte);
    s->addWidget(Abschnitt(QStringLiteral("Resultate"), eltern));
    auto* liste = new TrefferListe(eltern);
    // Enter in the list does the same as a double-click.
    liste->enter = [this] { lstEinträge_DblClick(); };
    lstEinträge = liste;
    // Extended selection allows ranges and Ctrl-clicks. Each change rebuilds v.VerwaltungGewählt
    // in lstEinträge_Click.
    lstEinträge->setSelectionMode(QAbstractItemView::ExtendedSelection);
    s->addWidget(lstEinträge, 1);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(new QLabel(QStringLiteral("Gefunden:"), eltern));
    lblGefundenAnzahl = new QLabel(eltern);
    lblGefundenAnzahl->setTextFormat(Qt::PlainText);
    reihe->addWidget(lblGefundenAnzahl, 1);
    cmdWählenAlle = new QPushButton(QStringLiteral("&Alle wählen"), eltern);
    cmdWählenKeine = new QPushButton(QStringLiteral("&Keine wählen"), eltern);
    cmdWählenUmkehren = new QPushButton(QStringLiteral("&Umkehren"), eltern);
    for (QPushButton* k : {cmdWählenAlle, cmdWählenKeine, cmdWählenUmkehren}) {
        k->setAutoDefault(false);
        reihe->addWidget(k);
    }
    s->addLayout(reihe);
}

void frmIndexVerwaltung::DetailsBauen(QLayout* spalte, QWidget* eltern)
{
    fraDetails = new QGroupBox(QStringLiteral("Details"), eltern);
    auto* raster = new QGridLayout(fraDetails);
    // Column 3, which holds the action combo, takes the spare width.
    raster->setColumnStretch(3, 1);
    lblGleichÜberschrift = new QLabel(QStringLiteral("Gleiche Daten"), fraDetails);
    lblGleich = Textzeile(fraDetails);
    raster->addWidget(lblGleichÜberschrift, 0, 0);
    raster->addWidget(lblGleich, 0, 1, 1, 4);

    // The lambda builds one file block over three grid rows starting at zeile. The reference
    // parameters assign the members directly.
    const auto datei = [&](int zeile, QLabel*& name, QPlainTextEdit*& pfad, QLabel*& längeTitel, QLineEdit*& länge,
                           QPushButton*& infos, const QString& infosText, QPushButton*& abspielen,
                           const QString& abspielenText, QComboBox*& aktion) {
        name = new QLabel(QStringLiteral("Dateiname"), fraDetails);
        pfad = new QPlainTextEdit(fraDetails);
        pfad->setReadOnly(true);
        pfad->setFixedHeight(pfad->fontMetrics().height() * 2 + 10);
        längeTitel = new QLabel(QStringLiteral("Größe und Dauer"), fraDetails);
        länge = Textzeile(fraDetails);
        infos = new QPushButton(infosText, fraDetails);
        abspielen = new QPushButton(abspielenText, fraDetails);
        infos->setAutoDefault(false);
        abspielen->setAutoDefault(false);
        aktion = Aktionen(fraDetails);
        raster->addWidget(name, zeile, 0, Qt::AlignTop);
        raster->addWidget(pfad, zeile, 1, 1, 4);
        raster->addWidget(längeTitel, zeile + 1, 0);
        raster->addWidget(länge, zeile + 1, 1, 1, 4);
        raster->addWidget(infos, zeile + 2, 1);
        raster->addWidget(abspielen, zeile + 2, 2);
        raster->addWidget(aktion, zeile + 2, 3, 1, 2);
    };
    // File 1 takes rows 1–3 and file 2 takes rows 4–6. The ampersands sit on different letters, so
    // the two blocks get different shortcut letters.
    datei(1, lblDatei1, lblDateiname1, lblDateiLänge1, txtDateiLänge1, cmdInfos1, QStringLiteral("Datei-&Infos"),
          cmdAbspielen1, QStringLiteral("A&bspielen"), cboAktion1);
    datei(4, lblDatei2, lblDateiname2, lblDateiLänge2, txtDateiLänge2, cmdInfos2, QStringLiteral("&Datei-Infos"),
          cmdAbspielen2, QStringLiteral("Ab&spielen"), cboAktion2);
    static_cast<QVBoxLayout*>(spalte)->addWidget(fraDetails);
}

void frmIndexVerwaltung::HandlerVerbinden()
{
    // currentIndexChanged also fires on programmatic setCurrentIndex. As a result, showing a
    // stored action in EineZeileZeigen sends it once more through AktionWählen.
    connect(cboSuchmethode, &QComboBox::currentIndexChanged, this, [this] { cboSuchmethode_Click(); });
    connect(cmdSuchen, &QPushButton::clicked, this, [this] { cmdSuchen_Click(); });
    connect(lstEinträge, &QListWidget::itemSelectionChanged, this, [this] { lstEinträge_Click(); });
    connect(lstEinträge, &QListWidget::itemDoubleClicked, this, [this] { lstEinträge_DblClick(); });
    connect(cmdWählenAlle, &QPushButton::clicked, this, [this] { cmdWählenAlle_Click(); });
    connect(cmdWählenKeine, &QPushButton::clicked, this, [this] { cmdWählenKeine_Click(); });
    connect(cmdWählenUmkehren, &QPushButton::clicked, this, [this] { cmdWählenUmkehren_Click(); });
    connect(cboAktion1, &QComboBox::currentIndexChanged, this, [this] { cboAktion1_Click(); });
    connect(cboAktion2, &QComboBox::currentIndexChanged, this, [this] { cboAktion2_Click(); });
    connect(cmdAbspielen1, &QPushButton::clicked, this, [this] { cmdAbspielen1_Click(); });
    connect(cmdAbspielen2, &QPushButton::clicked, this, [this] { cmdAbspielen2_Click(); });
    connect(cmdInfos1, &QPushButton::clicked, this, [this] { cmdInfos1_Click(); });
    connect(cmdInfos2, &QPushButton::clicked, this, [this] { cmdInfos2_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

void frmIndexVerwaltung::DiensteAnzeigen()
{
    for (QPushButton* k : {cmdAbspielen1, cmdAbspielen2}) {
        // An empty std::function converts to false, which disables the button and attaches the
        // not-yet-available hint as its tooltip.
        k->setEnabled(bool(Abspielen));
        k->setToolTip(Abspielen ? QString() : NochNichtVerfügbarHinweis());
    }
    for (QPushButton* k : {cmdInfos1, cmdInfos2}) {
        k->setEnabled(bool(TagEditorStarten));
        k->setToolTip(TagEditorStarten ? QString() : NochNichtVerfügbarHinweis());
    }
}

void frmIndexVerwaltung::Zurücksetzen()
{
    // With no method chosen, Suchen stays disabled until cboSuchmethode_Click sees a valid index.
    cboSuchmethode->setCurrentIndex(-1);
    cmdSuchen->setEnabled(false);
    lstEinträge->clear();
    fraDetails->hide();
    lblGefundenAnzahl->setText(QStringLiteral("0 Datei(en)"));
}

void frmIndexVerwaltung::WähleMehrfache(qint32 methode)
{
    // The list and details are cleared before the search, so stale rows never stand next to new
    // results.
    lstEinträge->clear();
    fraDetails->hide();
    // Während der Suche bleibt der Dialog stehen, aber gesperrt: verbergen
    // würde sein modales Zeigen beenden.
    setEnabled(false);
    ::WähleMehrfache(p, v, methode);
    setEnabled(true);
    // The count text is built from v.ZeilenAnzahl(); with 12 rows it reads "12 Datei(en)".
    lstEinträge->addItems(v.zeilen);
    lblGefundenAnzahl->setText(QString::number(v.ZeilenAnzahl()) + QStringLiteral(" Datei(en)"));
}

void frmIndexVerwaltung::cboSuchmethode_Click()
{
    // The reset to −1 comes through here as well and disables Suchen.
    const bool gewählt = cboSuchmethode->currentIndex() >= 0;
    cmdSuchen->setEnabled(gewählt);
    if (gewählt)
        cmdSuchen->setFocus();
}

void frmIndexVerwaltung::cmdSuchen_Click()
{
    if (cboSuchmethode->currentIndex() >= 0)
        WähleMehrfache(cboSuchmethode->currentIndex());
}

QString frmIndexVerwaltung::LängeText(qint32 eintrag) const
{
    QString dauer, größe;
    int art = 0;
    (void)IndexFeldZurückgeben(p, eintrag, QStringLiteral("Dauer"), Anzeigeform, 0, dauer, art);
    (void)IndexFeldZurückgeben(p, eintrag, QStringLiteral("Größe"), Anzeigeform, 0, größe, art);
    return dauer + QStringLiteral(" Minuten belegen ") + größe + QStringLiteral(" Bytes");
}

QString frmIndexVerwaltung::GleichText(qint32 eintrag) const
{
    const IndexEintrag& x = p.index.IndexEintrag[eintrag];
    // The text names what the pair has in common, depending on the search method. Method 0 gives
    // the file name only, 1 the full path, 2 the ID3v1 title/interpret, 3 the ID3v2 TIT2/TPE1
    // frames and 4 the size with thousands separators. Any other method gives an empty text.
    switch (v.VerwaltungSuchmethode) {
    case 0: return DateinameVonPfad(p.index.IndexPfade[eintrag]);
    case 1: return p.index.IndexPfade[eintrag];
    case 2: return QString(x.Tag_ID3v1_Titel) + u'/' + QString(x.Tag_ID3v1_Interpret);
    case 3: return QString(x.Tag_ID3v2_TIT2) + u'/' + QString(x.Tag_ID3v2_TPE1);
    case 4: return TausenderText(x.Datei_Grösse);
    default: return {};
    }
}

void frmIndexVerwaltung::ZweiteDateiZeigen(bool zeigen)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdInfos2, cmdAbspielen2, lblDateiname2, lblDatei2,
                                                      lblGleichÜberschrift, lblGleich, cboAktion2, lblDateiLänge2,
                                                      txtDateiLänge2})
        w->setVisible(zeigen);
}

void frmIndexVerwaltung::EineZeileZeigen(qint32 zeile)
{
    // zeile is the 1-based row number from v.VerwaltungGewählt. VerwaltungDatei1 and
    // VerwaltungDatei2 turn it into entry numbers.
    const qint32 erster = v.VerwaltungDatei1[zeile];
    const qint32 zweiter = v.VerwaltungDatei2[zeile];
    lblDateiname1->setPlainText(p.index.IndexPfade[erster]);
    lblDatei1->setText(QStringLiteral("Dateiname - Eintrag ") + QString::number(erster));
    // Actions are stored per entry number, not per row, so an entry that appears in several rows
    // shows the same action in each.
    cboAktion1->setCurrentIndex(v.VerwaltungAktion[erster]);
    AktionFärben(cboAktion1);
    txtDateiLänge1->setText(LängeText(erster));
    // A row whose second entry is 0 or less hides the whole second block, the Gleiche-Daten line
    // included.
    ZweiteDateiZeigen(zweiter > 0);
    if (zweiter <= 0)
        return;
    lblDateiname2->setPlainText(p.index.IndexPfade[zweiter]);
    lblDatei2->setText(QStringLiteral("Dateiname - Eintrag ") + QString::number(zweiter));
    lblGleich->setText(GleichText(erster));
    cboAktion2->setCurrentIndex(v.VerwaltungAktion[zweiter]);
    AktionFärben(cboAktion2);
    txtDateiLänge2->setText(LängeText(zweiter));
}

void frmIndexVerwaltung::lstEinträge_Click()
{
    // The selection is rebuilt from the list on every change as 1-based row numbers; list row 0
    // becomes 1.
    v.VerwaltungGewählt.leeren();
    for (int r = 0; r < lstEinträge->count(); ++r)
        if (lstEinträge->item(r)->isSelected())
            v.VerwaltungGewählt.anhängen(r + 1);
    const qsizetype n = v.VerwaltungGewählt.size();
    if (n == 0) {
        fraDetails->hide();
        return;
    }
    if (n == 1) {
        EineZeileZeigen(v.VerwaltungGewählt[1]);
    } else {
        // With several rows selected, the second block's visibility follows the first result row
        // in v, whether or not that row is selected.
        ZweiteDateiZeigen(v.VerwaltungDatei2.gültig(1) && v.VerwaltungDatei2[1] > 0);
        const QString text = QString::number(n) + QStringLiteral(" Dateien gewählt");
        lblDateiname1->setPlainText(text);
        lblDateiname2->setPlainText(text);
        lblGleich->setText(text);
        txtDateiLänge1->setText(text);
        txtDateiLänge2->setText(text);
        lblDatei1->setText(QStringLiteral("Dateiname"));
        lblDatei2->setText(QStringLiteral("Dateiname"));
        // Keine Wahl ändert keine gespeicherte Aktion.
        cboAktion1->setCurrentIndex(-1);
        cboAktion2->setCurrentIndex(-1);
        // After the reset to −1, both combos show the blue no-action color.
        AktionFärben(cboAktion1);
        AktionFärben(cboAktion2);
    }
    fraDetails->show();
}

void frmIndexVerwaltung::lstEinträge_DblClick()
{
    // With nothing selected a double-click does nothing.
    if (v.VerwaltungGewählt.leer())
        return;
    // The setting picks the double-click effect. 0 or 1 plays, if a player callback is set, and 3
    // opens the tag editor for the first files. Other values do nothing here.
    const qint16 art = p.einstellungen.intEinstellungenBeiDoppelklick;
    if ((art == 0 || art == 1) && Abspielen)
        Abspielen(GewählteZeilenEinträge(v, false, true));
    else if (art == 3)
        cmdInfos1_Click();
}

void frmIndexVerwaltung::cmdWählenAlle_Click()
{
    lstEinträge->selectAll();
}

void frmIndexVerwaltung::cmdWählenKeine_Click()
{
    lstEinträge->clearSelection();
}

void frmIndexVerwaltung::cmdWählenUmkehren_Click()
{
    // The range covers rows 0 to count − 1. With an empty list that end index is invalid, hence
    // the count check before toggling.
    QItemSelection alle(lstEinträge->model()->index(0, 0),
                        lstEinträge->model()->index(lstEinträge->count() - 1, 0));
    if (lstEinträge->count() > 0)
        lstEinträge->selectionModel()->select(alle, QItemSelectionModel::Toggle);
}

void frmIndexVerwaltung::AktionWählen(QComboBox* combo, bool zweite)
{
    AktionFärben(combo);
    // After the reset to −1 the combo is only recolored and no action is stored. zweite tells
    // AktionSetzen which file of the selected rows the action is for.
    if (combo->currentIndex() < 0)
        return;
    AktionSetzen(v, zweite, qint16(combo->currentIndex()));
}

void frmIndexVerwaltung::cboAktion1_Click()
{
    AktionWählen(cboAktion1, false);
}

void frmIndexVerwaltung::cboAktion2_Click()
{
    AktionWählen(cboAktion2, true);
}

void frmIndexVerwaltung::cmdAbspielen1_Click()
{
    // false picks the first file of each selected row; cmdAbspielen2_Click passes true for the
    // second.
    if (Abspielen)
        Abspielen(GewählteZeilenEinträge(v, false));
}

void frmIndexVerwaltung::cmdAbspielen2_Click()
{
    if (Abspielen)
        Abspielen(GewählteZeilenEinträge(v, true));
}

void frmIndexVerwaltung::cmdInfos1_Click()
{
    if (TagEditorStarten)
        TagEditorStarten(GewählteZeilenEinträge(v, false), this);
}

void frmIndexVerwaltung::cmdInfos2_Click()
{
    if (TagEditorStarten)
        TagEditorStarten(GewählteZeilenEinträge(v, true), this);
}

void frmIndexVerwaltung::Schließen()
{
    // Exec ends with 0, and the owner is activated to take focus back.
    hide();
    done(0);
    if (parentWidget())
        parentWidget()->activateWindow();
}

void frmIndexVerwaltung::cmdOk_Click()
{
    const QString frage = AktionenFrage(v);
    // An empty question means AktionenFrage found no chosen action, so nothing is asked and the
    // dialog stays open.
    if (frage.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Aktion für mindestens eine gefundene Datei."),
                     MeldungsSymbol::Information);
        return;
    }
    if (p.ui.Meldung(frage, MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1) != Antwort::Ja)
        return;
    // The dialog closes with 1 before the actions run. Clearing the list afterwards drops rows
    // that may point at entries just changed.
    hide();
    done(1);
    AktionenAusführen(p, v);
    lstEinträge->clear();
}

void frmIndexVerwaltung::cmdAbbrechen_Click()
{
    // The user is asked only while OffeneAktionen reports pending actions. Answering anything but
    // Ja keeps the dialog open.
    if (OffeneAktionen(v) > 0
        && p.ui.Meldung(QStringLiteral("Möchten Sie die noch nicht durchgeführten Änderungen am Index verwerfen und "
                                       "dieses Fenster schließen?"),
                        MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein)
            != Antwort::Ja)
        return;
    Schließen();
}

void IndexVerwaltungZeigen(Programm& p, QWidget* hauptfenster, std::function<void(const Feld<qint32>&)> abspielen)
{
    // Without a selection in the main window no dialog is built.
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    frmIndexVerwaltung f(p, hauptfenster);
    f.Abspielen = std::move(abspielen);
    // The tag editor callback is copied only when the program has one; otherwise it stays empty
    // and the Infos buttons stay disabled.
    if (p.tagEditor.Starten)
        f.TagEditorStarten = p.tagEditor.Starten;
    // The buttons are refreshed now that the callbacks are known; the constructor's first call saw
    // none.
    f.DiensteAnzeigen();
    f.Zurücksetzen();
    // A first search runs with methode −1 before the dialog is shown, while cboSuchmethode still
    // shows no method.
    f.WähleMehrfache(-1);
    f.exec();
}
