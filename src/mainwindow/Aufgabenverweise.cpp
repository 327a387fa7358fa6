/*
 * Builds the left task panel of the main window, lays it out and handles clicks on its links.
 * AufgabenbereichBauen creates a collapsible area from a body, a head, a title and a clickable
 * toggle image drawn by Schalterbild. verweis creates each link, registers it in verweise under
 * its name and sends its click to befehle.Ausführen with that name. AuswahlAnzeigen fills the
 * description header and the selection-only links from the current selection, and
 * BeschreibungAnordnen fits the header text by shrinking its font. Most click handlers first mark
 * their link as visited, then open a dialog or menu.
 */
#include "frmMain.h"
#include "HauptfensterTeile.h"
#include "Ergebnisansicht.h"

#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"
#include "widgets/Bausteine.h"
#include "frmInfo.h"
#include "index/Listenpflege.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "common/Systemhilfen.h"
#include "fileops/Loeschen.h"
#include "fileops/frmExportieren.h"
#include "fileops/frmLoeschen.h"
#include "fileops/frmKopieren.h"
#include "fileops/frmUmbenennen.h"
#include "fileops/frmIndexFelderAendern.h"
#include "fileops/frmIndexStatistik.h"
#include "fileops/frmIndexVerwaltung.h"
#include "index/frmIndexEntfernen.h"
#include "index/frmIndexHinzufuegen.h"
#include "frmMenues.h"
#include "platform/UiPort.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "events/TerminFormen.h"
#include "playback/frmAutoDJ.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

QPixmap Schalterbild(bool offen)
{
    // Draws an 18×18 transparent image with a translucent white circle and a chevron. When offen
    // is set the chevron points up (tip at y 7, ends at 10.5); otherwise it points down (tip at y
    // 11, ends at 7.5).
    QPixmap bild(18, 18);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(QPen(Qt::white, 1.2));
    maler.setBrush(QColor(255, 255, 255, 60));
    maler.drawEllipse(QRectF(1, 1, 16, 16));
    maler.setPen(QPen(Qt::white, 2));
    if (offen) {
        maler.drawLine(QPointF(5.5, 10.5), QPointF(9, 7));
        maler.drawLine(QPointF(9, 7), QPointF(12.5, 10.5));
    } else {
        maler.drawLine(QPointF(5.5, 7.5), QPointF(9, 11));
        maler.drawLine(QPointF(9, 11), QPointF(12.5, 7.5));
    }
    return bild;
}

// Ein Bild, das wie ein Knopf auf Klicks antwortet.
class KlickBild : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> beiKlick;

protected:
    // Acts only on the release of the left button, and only when a callback is set.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && beiKlick)
            beiKlick();
    }
};

}  // namespace

void AufgabenbereichBauen(QWidget* rahmen, int körperHöhe, const QString& titel, std::function<void()> klappen,
                          Flaeche*& körper, Flaeche*& kopf, QLabel*& überschrift, QLabel*& schalter)
{
    körper = new Flaeche(rahmen, false);
    // Geometry numbers are divided by 15, so the body starts 12 px down and the head is 19 px
    // high. The head is created later, so it is drawn over the 7 px where they overlap. körperHöhe
    // uses the same units: 4320 - 180 = 4140 gives 276 px.
    körper->setGeometry(0, 180 / 15, 2085 / 15, körperHöhe / 15);
    kopf = new Flaeche(rahmen, true);
    kopf->setGeometry(0, 0, 2085 / 15, 285 / 15);
    überschrift = Überschrift(titel, rahmen);
    überschrift->setGeometry(4, 1, 1700 / 15, 17);
    auto* bild = new KlickBild(rahmen);
    // The image starts in the open state. The toggle callback is moved into beiKlick, so the
    // caller's std::function is used up.
    bild->setPixmap(Schalterbild(true));
    bild->setGeometry(1755 / 15, 0, 280 / 15, 270 / 15);
    bild->setCursor(Qt::PointingHandCursor);
    bild->beiKlick = std::move(klappen);
    schalter = bild;
}

// Die Aufgabenbereiche mit ihren Verweisen und die untere Verweisleiste.
void frmMain::AufgabenBauen()
{
    fraKnöpfeLinks = Rahmen(fläche);
    fraLinks2 = Rahmen(fraKnöpfeLinks);
    AufgabenbereichBauen(fraLinks2, 4320 - 180, QStringLiteral(" Aktionen wählen"), [this] { imgBildXP1_Click(); },
                         shpLinks2, shpAktionenÜberschrift, lblAktionenÜberschrift, imgBildXP1);
    // The seven links start at 360 in steps of 185, so the last one sits at 360 + 6·185 = 1470,
    // which is 98 px.
    int y = 360;
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdIndexErstellen", "Zum Index hinzufügen"},
             {"cmdListeAufräumen", "Index synchronisieren"},
             {"cmdAuswählen", "Listenelemente wählen"},
             {"cmdAutoDJ", "AutoDJ"},
             {"cmdAudioplayerStarten", "Player starten"},
             {"cmdTermine", "Ereignisse verwalten"},
             {"cmdIndexStatistik", "Index-Statistiken"}}) {
        // name serves as object name, as key in verweise and as command for befehle.Ausführen. The
        // cmd…_Click handlers look their link up by the same string.
        verweis(QString::fromUtf8(name), QString::fromUtf8(text), fraLinks2, 150, y, 1900);
        // Sieben Verweise zwischen Überschrift und Auswahlrahmen (1740).
        y += 185;
    }
    // fraNurBeiAusgewählt is a child of fraLinks2 and starts hidden. AuswahlAnzeigen shows it when
    // the selection description asks for actions.
    fraNurBeiAusgewählt = Rahmen(fraLinks2);
    y = 30;
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdEintragAbspielen", "Abspielen"},
             {"cmdAnhängen", "In Playliste"},
             {"cmdEintragAusführen", "Ausführen"},
             {"cmdEintragAusführenMit", "Ausführen mit"},
             {"cmdMp3TagAnzeigen", "Datei-Infos"},
             {"cmdFelderÄndernStatisch", "Index-Felder ändern"},
             {"cmdUmbenennen", "Umbenennen"},
             {"cmdDateienKopierenVerschieben", "Kopieren/verschieben"},
             {"cmdDateienLöschen", "Löschen"},
             {"cmdDateiEntfernen", "Aus Index entfernen"},
             {"cmdIndexVerwaltung", "Index-Verwaltung"},
             {"cmdExportieren", "Export"}}) {
        // Zwölf Verweise untereinander, in der Schrift der übrigen.
        verweis(QString::fromUtf8(name), QString::fromUtf8(text), fraNurBeiAusgewählt, 150, y, 1850);
        // The last of the twelve links sits at 30 + 11·210 = 2340, which is 156 px.
        y += 210;
    }
    fraNurBeiAusgewählt->hide();
    fraLinks5 = Rahmen(fläche);
    shpLinks5 = new Flaeche(fraLinks5, true);
    shpLinks5->setGeometry(0, 0, 2085 / 15, 270 / 15);
    // Die vier Verweise nebeneinander, so breit wie ihr Text (FensterAnordnen reiht sie auf).
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdBeenden", "Ende"}, {"cmdOptionen", "Optionen"}, {"cmdInfo", "Infos"}, {"cmdHilfe", "Hilfe"}})
        reiheUnten_.append(verweis(QString::fromUtf8(name), QString::fromUtf8(text), fraLinks5, 30, 30, 400));
}

// Überschrift und Ordnerzeile der gewählten Datei.
void frmMain::BeschreibungBauen()
{
    fraLinks6 = Rahmen(fläche);
    shpLinks6 = new Flaeche(fraLinks6, true);
    lblIndexdateiUntertitel1 = new LinkLabel(QString(), fraLinks6, false);
    QFont titel = lblIndexdateiUntertitel1->font();
    titel.setBold(true);
    titel.setPointSize(titel.pointSize() + 2);
    lblIndexdateiUntertitel1->setFont(titel);
    // titelPunkte_ keeps the unshrunk title size. The arranging code and AuswahlAnzeigen go back
    // to it before shrinking, so repeated layouts do not keep making the font smaller.
    titelPunkte_ = titel.pointSizeF();
    lblIndexDateiUntertitel2 = verweis(QStringLiteral("lblIndexDateiUntertitel2"), QString(), fraLinks6, 150, 360, 6000);
    lblIndexdateiUntertitel1->beiSchweben = [this](LinkLabel* w) { LinkHervorheben(w); };
    // The title's click goes to befehle under its own name, like a link made by verweis, but the
    // title is not put into verweise.
    lblIndexdateiUntertitel1->beiKlick = [this] { befehle.Ausführen(QStringLiteral("lblIndexdateiUntertitel1")); };
}

LinkLabel* frmMain::verweis(const QString& name, const QString& text, QWidget* eltern, int links, int oben, int breite)
{
    auto* l = new LinkLabel(text, eltern);
    l->setObjectName(name);
    // Position and width are divided by 15; the height is a fixed 15 px.
    l->setGeometry(links / 15, oben / 15, breite / 15, 15);
    l->beiSchweben = [this](LinkLabel* w) { LinkHervorheben(w); };
    l->beiKlick = [this, name] { befehle.Ausführen(name); };
    verweise.insert(name, l);
    return l;
}

void frmMain::besucht(QLabel* l)
{
    QPalette pal = l->palette();
    // The visited colour is a packed number from the settings, converted by FarbeAlsQColor. It
    // lasts until the label is coloured again, as AuswahlAnzeigen does for the two description
    // labels.
    pal.setColor(QPalette::WindowText, FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionenBesucht)));
    l->setPalette(pal);
}

void frmMain::imgBildXP1_Click()
{
    ::imgBildXP1_Click(layout, [this] { AuswahlAnzeigen(); });
    // The image shows the open state unless fraLinks2 is exactly KopfHöhe high. AuswahlAnzeigen is
    // handed over as the callback of the free toggle function, and FensterAnordnen then applies
    // the new heights.
    imgBildXP1->setPixmap(Schalterbild(layout.fraLinks2.höhe != KopfHöhe));
    FensterAnordnen();
}

void frmMain::imgBildXP2_Click()
{
    ::imgBildXP2_Click(layout);
    // Same as for the action area, for fraLinks4, which gets no callback.
    imgBildXP2->setPixmap(Schalterbild(layout.fraLinks4.höhe != KopfHöhe));
    FensterAnordnen();
}

void frmMain::BeschreibungAnordnen()
{
    // Innerhalb der gefüllten Fläche, mit etwas Rand; Breite und Höhe folgen dem Fenster.
    const int links = 10, rand = 3;
    // Width is at least 10 px, and the bottom edge at least 6 px, so unten - rand stays positive.
    // Example: a 60 px shape gives unten 57 and 54 px of usable height.
    const int breite = std::max(10, fraLinks6->width() - 2 * links);
    const int unten = std::max(2 * rand, shpLinks6->height() - rand);
    QLabel* titel = lblIndexdateiUntertitel1;
    QLabel* ordner = lblIndexDateiUntertitel2;
    // Clears earlier size limits, since setGeometry clamps the size to the minimum and maximum.
    titel->setMinimumSize(0, 0);
    titel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (titel->wordWrap()) {
        // Die Sätze ohne Auswahl brechen im ganzen Bereich um; reicht die Höhe
        // nicht, wird die Schrift kleiner (bis zur Schrift der Ordnerzeile),
        // statt dass oben und unten Zeilen abgeschnitten werden.
        QFont satz = titel->font();
        // Starts from the full size each time, so the font can grow back when the area has become
        // larger.
        satz.setPointSizeF(titelPunkte_);
        titel->setFont(satz);
        // Shrinks by 0.25 pt while the wrapped text is taller than unten - rand, but never below
        // the folder line's size. Example: 11 pt over a 9 pt folder line allows at most 8 steps.
        // If the text still does not fit, the std::max below gives the taller height.
        while (titel->heightForWidth(breite) > unten - rand && satz.pointSizeF() > ordner->font().pointSizeF()) {
            satz.setPointSizeF(satz.pointSizeF() - 0.25);
            titel->setFont(satz);
        }
        titel->setGeometry(links, rand, breite, std::max(unten - rand, titel->heightForWidth(breite)));
        return;
    }
    // Dateiname und Ordner untereinander, jede Zeile so hoch wie ihre Schrift.
    // Reicht die Höhe nicht, wird die fette Zeile kleiner, statt dass sich die
    // Zeilen überdecken oder die untere abgeschnitten wird.
    const int höheOrdner = QFontMetrics(ordner->font()).height();
    QFont schrift = titel->font();
    schrift.setPointSizeF(titelPunkte_);
    // Same shrinking without wrapping, tried on a copy. The font is set only when it changed.
    while (QFontMetrics(schrift).height() + höheOrdner > unten - rand && schrift.pointSizeF() > ordner->font().pointSizeF())
        schrift.setPointSizeF(schrift.pointSizeF() - 0.25);
    if (titel->font() != schrift)
        titel->setFont(schrift);
    const int höheTitel = QFontMetrics(schrift).height();
    // The free height is split into thirds above the title, between the lines and below. Example:
    // unten 57, rand 3, title 20, folder 15 leaves 19 px, a third is 6, so the title goes at y 9
    // and the folder at 9 + 20 + 6 = 35.
    const int oben = rand + std::max(0, (unten - rand - höheTitel - höheOrdner) / 3);
    titel->setGeometry(links, oben, breite, höheTitel);
    ordner->setGeometry(links, oben + höheTitel + std::max(0, (unten - rand - höheTitel - höheOrdner) / 3), breite,
                        höheOrdner);
}

void frmMain::AuswahlAnzeigen()
{
    // All text and flags come from AuswahlBeschreibungErmitteln. This method only applies fonts,
    // colours, cursors and visibility.
    const AuswahlBeschreibung b = AuswahlBeschreibungErmitteln(p);
    const QColor verweis = FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionen));
    const auto färben = [](QLabel* l, const QColor& farbe) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, farbe);
        l->setPalette(pal);
    };
    QFont schrift = lblIndexdateiUntertitel1->font();
    schrift.setPointSizeF(titelPunkte_);
    schrift.setBold(b.fett);
    // The title is underlined only when it is a link and intEinstellungenFunktionenUnterstreichen
    // is not zero.
    schrift.setUnderline(b.überschriftVerweis && p.einstellungen.intEinstellungenFunktionenUnterstreichen != 0);
    lblIndexdateiUntertitel1->setFont(schrift);
    // Plain text, so characters in file names are shown as they are and never read as markup.
    lblIndexdateiUntertitel1->setTextFormat(Qt::PlainText);
    lblIndexdateiUntertitel1->setText(b.überschrift);
    lblIndexDateiUntertitel2->setTextFormat(Qt::PlainText);
    lblIndexDateiUntertitel2->setText(b.ordner);
    if (b.überschriftVerweis) {
        // Ein Dateiname steht auf einer Zeile; die Sätze ohne Auswahl brechen im Bereich um.
        lblIndexdateiUntertitel1->setWordWrap(false);
        färben(lblIndexdateiUntertitel1, verweis);
        lblIndexdateiUntertitel1->setCursor(verweisCursor);
    } else {
        lblIndexdateiUntertitel1->setWordWrap(true);
        färben(lblIndexdateiUntertitel1, FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeBeschreibungen)));
        lblIndexdateiUntertitel1->setCursor(Qt::ArrowCursor);
    }
    färben(lblIndexDateiUntertitel2, verweis);
    lblIndexDateiUntertitel2->setCursor(b.ordnerVerweis ? verweisCursor : QCursor(Qt::ArrowCursor));
    // The folder line is visible only when the title is a link. Whether it gets the link cursor
    // depends on ordnerVerweis.
    lblIndexDateiUntertitel2->setVisible(b.überschriftVerweis);
    fraNurBeiAusgewählt->setVisible(b.aktionen);
    // The action area's layout is adjusted before FensterAnordnen lays the window out again.
    AktionsbereichAnpassen(layout, b.aktionen);
    FensterAnordnen();
}

void frmMain::cmdTermine_Click()
{
    // value returns null for a name missing from verweise, and then besucht is skipped.
    if (auto* l = verweise.value(QStringLiteral("cmdTermine")))
        besucht(l);
    termine->VerwaltungÖffnen();
}

void frmMain::cmdAutoDJ_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdAutoDJ")))
        besucht(l);
    // frmAutoDJ is created once and kept. Its three callbacks are set only then and reach
    // abspielen, p.tagEditor.Starten and ExportierenZeigen, each checked for being set where it
    // can be empty.
    if (!autoDJ) {
        autoDJ = new frmAutoDJ(p, this);
        autoDJ->Abspielen = [this](const Feld<qint32>& einträge, bool anhängen) {
            if (abspielen)
                abspielen(einträge, anhängen, false, false, QString());
        };
        autoDJ->TagEditorStarten = [this](const Feld<qint32>& einträge, QWidget* besitzer) {
            if (p.tagEditor.Starten)
                p.tagEditor.Starten(einträge, besitzer);
        };
        autoDJ->ExportierenAnzeigen = [this](const Feld<qint32>& einträge, QWidget* besitzer) {
            ExportierenZeigen(einträge, besitzer);
        };
    }
    // The dialog is prefilled before every exec, not only on creation.
    autoDJ->Vorbelegen();
    autoDJ->exec();
}

void frmMain::cmdExportieren_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdExportieren")))
        besucht(l);
    // Without at least one selected entry there is nothing to export.
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    ExportierenZeigen(GewählteEinträge(p), this);
}

void frmMain::ExportierenZeigen(const Feld<qint32>& einträge, QWidget* besitzer)
{
    // Verschobene Spalten kommen sonst erst beim Speichern ins Modell.
    SpaltenVonAnsicht(lstSongs, p.ergebnisliste.ansicht, dpi());
    ExportierenAnzeigen(p, einträge, besitzer);
}

void frmMain::cmdInfo_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdInfo")))
        besucht(l);
    if (!info)
        info = new frmInfo(p, this);
    // If the main window is visible, it is brought back and the dialog is centred on it; otherwise
    // the dialog is centred on the primary screen's free area. The height used for centring is
    // 5160/15 = 344 px. With no screen the position stays unchanged.
    if (isVisible()) {
        zurückholen();
        QRect ziel(QPoint(), QSize(info->width(), 5160 / 15));
        ziel.moveCenter(frameGeometry().center());
        info->move(ziel.topLeft());
    } else if (QScreen* s = QApplication::primaryScreen()) {
        QRect ziel(QPoint(), QSize(info->width(), 5160 / 15));
        ziel.moveCenter(s->availableGeometry().center());
        info->move(ziel.topLeft());
    }
    info->AufrollenVorbereiten();
    info->exec();
}

void frmMain::cmdIndexErstellen_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdIndexErstellen")))
        besucht(l);
    IndexHinzufügenZeigen(p, this, true);
}

void frmMain::cmdListeAufräumen_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdListeAufräumen")))
        besucht(l);
    IndexSynchronisieren(p, [this] {
        // Klicks aus der Zwischenzeit gehen an das gesperrte Fenster und verfallen.
        setEnabled(false);
        QApplication::processEvents();
        setEnabled(true);
        activateWindow();
    });
}

void frmMain::cmdBeenden_Click()
{
    // Unlike the other links, Ende is not marked as visited. It sets p.hauptfenster.Tag to "1"
    // before AusBefehlSchließen.
    p.hauptfenster.Tag = QStringLiteral("1");
    AusBefehlSchließen();
}

void frmMain::cmdHilfe_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdHilfe")))
        besucht(l);
    HilfeAnzeigen(p, QString());
}

void frmMain::cmdAuswählen_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdAuswählen")))
        besucht(l);
    // The context menus are adjusted before the menu pops up at the cursor. If the menu is
    // missing, nothing is shown.
    menüs->KontextMenüsAnpassen(false);
    if (QMenu* m = menüs->Menü(QStringLiteral("mnu_wähle")))
        m->popup(QCursor::pos());
}

void frmMain::cmdFelderÄndernStatisch_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdFelderÄndernStatisch")))
        besucht(l);
    if (QMenu* m = menüs->Menü(QStringLiteral("mnu_kontext_indexfelder")))
        m->popup(QCursor::pos());
}

void frmMain::cmdDateiEntfernen_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdDateiEntfernen")))
        besucht(l);
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    // The question dialog is created on first use and reused. Fragen returns whether entries are
    // to be removed.
    if (!indexEntfernen)
        indexEntfernen = new frmIndexEntfernen(this);
    const bool entfernen = indexEntfernen->Fragen();
    // Klicks aus der Zwischenzeit gehen an das gesperrte Fenster und verfallen.
    setEnabled(false);
    QApplication::processEvents();
    setEnabled(true);
    // Nur aus dem Index: die Mediendateien bleiben, wo sie sind.
    if (entfernen) {
        // The selection is read only after the queued events ran, so the entries are those
        // selected at that moment.
        Feld<qint32> einträge = GewählteEinträge(p);
        DateienLöschen(p, einträge, LöschModus::NurIndex, true);
    }
}

void frmMain::cmdDateienLöschen_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdDateienLöschen")))
        besucht(l);
    LöschenZeigen(p, this);
}

void frmMain::cmdDateienKopierenVerschieben_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdDateienKopierenVerschieben")))
        besucht(l);
    KopierenZeigen(p, this);
}

void frmMain::cmdUmbenennen_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdUmbenennen")))
        besucht(l);
    UmbenennenZeigen(p, this);
}

void frmMain::lblIndexdateiUntertitel1_Click()
{
    // Acts only when something is selected. AuswahlErmitteln updates p.ergebnisliste before the
    // context menu is adjusted and shown.
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    besucht(lblIndexdateiUntertitel1);
    AuswahlErmitteln(p, p.ergebnisliste);
    menüs->KontextMenüsAnpassen(false);
    if (QMenu* m = menüs->Menü(QStringLiteral("mnu_kontext")))
        m->popup(QCursor::pos());
}

void frmMain::lblIndexDateiUntertitel2_Click()
{
    const QString ordner = lblIndexDateiUntertitel2->text();
    // An empty folder text ends the click here.
    if (ordner.isEmpty())
        return;
    // The label is marked as visited before the attempt. A ProgrammStarten result of 32 or less
    // counts as failure and brings up a message naming the folder.
    besucht(lblIndexDateiUntertitel2);
    // Der Ordner öffnet in der Dateiverwaltung des Desktops.
    if (ProgrammStarten(p, ordner, QString()) <= 32)
        p.ui.Meldung(QStringLiteral("Der Ordner '") + ordner + QStringLiteral("' konnte nicht geöffnet werden."),
                     MeldungsSymbol::Ausrufezeichen);
}

void frmMain::cmdIndexStatistik_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdIndexStatistik")))
        besucht(l);
    IndexStatistikZeigen(p, this);
}

void frmMain::cmdIndexVerwaltung_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdIndexVerwaltung")))
        besucht(l);
    // Playing from the Index-Verwaltung goes through abspielen without appending, and does nothing
    // when abspielen is not set.
    IndexVerwaltungZeigen(p, this, [this](const Feld<qint32>& einträge) {
        if (abspielen)
            abspielen(einträge, false, false, false, QString());
    });
}

void frmMain::cmdFelderÄndern_Click()
{
    // Opens the dialog directly and marks no link as visited; the cmdFelderÄndernStatisch link
    // shows a menu instead.
    IndexFelderÄndernZeigen(p, this);
}
