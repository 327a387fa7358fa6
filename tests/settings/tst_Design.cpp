// Das Aussehen der Einstellungen im Hauptfenster und im Fortschrittsfenster:
// jede Rolle bekommt ihre Einstellung, und keine Farbe landet bei der falschen.
#include "common/Einstellungen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "mainwindow/HauptfensterDesign.h"
#include "mainwindow/frmMain.h"
#include "search/Ergebnisliste.h"
#include "search/SuchIndex.h"
#include "settings/Optionen.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"
#include "widgets/frmFortschritt.h"

#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <utility>

namespace {

// Jede Farbe anders, damit eine vertauschte Rolle auffällt.
void FarbenSetzen(EinstellungenZustand& e)
{
    // Each colour differs from the others only in its last byte, so a role that takes the wrong
    // setting fails the exact comparison in RollenBekommenIhreFarbe. The rows in
    // RollenBekommenIhreFarbe_data expect these same numbers.
    e.lngEinstellungenFarbeFunktionen = 0x000011;
    e.lngEinstellungenFarbeFunktionenHintergrund = 0x000022;
    e.lngEinstellungenFarbeListen = 0x000033;
    e.lngEinstellungenFarbeListenHintergrund = 0x000044;
    e.lngEinstellungenFarbeÜberschrift = 0x000055;
    e.lngEinstellungenFarbeÜberschriftHintergrund = 0x000066;
    e.lngEinstellungenFarbeBeschreibungen = 0x000077;
    e.lngEinstellungenFarbeRahmen = 0x000088;
    // Both flags set to 1 are what VerweiseUndListenschrift checks: underlined links and a bold
    // font in the result list.
    e.intEinstellungenFunktionenUnterstreichen = 1;
    e.intEinstellungenListeFontBold = 1;
}

// Goes through every QLabel below h.fläche in the order findChildren returns them, and takes the
// first that is a LinkLabel with the Tag "htmstyle". If there is none it returns nullptr, which is
// why VerweiseUndListenschrift checks the result with QVERIFY before using it.
LinkLabel* ErsterVerweis(frmMain& h)
{
    for (QLabel* q : h.fläche->findChildren<QLabel*>())
        if (auto* l = dynamic_cast<LinkLabel*>(q); l && l->Tag == QLatin1String("htmstyle"))
            return l;
    return nullptr;
}

using Farbquelle = std::function<QColor(frmMain&, frmFortschritt&)>;

// Reads the colour that the widget's palette holds for a role. That is the colour the widget was
// given, not what it paints; Zeichnung checks the painted pixels.
QColor Palette(QWidget* w, QPalette::ColorRole rolle)
{
    return w->palette().color(rolle);
}

// Was ein Steuerelement zeichnet: die häufigste Farbe seines Inneren (ohne
// Rand und ohne den Pfeil rechts) als Grund, und die Farbe, die sich darin am
// stärksten von ihm abhebt, als Schrift.
struct Gezeichnet {
    QColor grund, schrift;
};

// Sum of the absolute differences of the three channels, from 0 to 765. For example, 0x000011
// against 0x000022 gives 0 + 0 + 17 = 17.
int Abstand(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// Counts how often each pixel colour appears inside the trimmed rectangle. The most frequent
// colour becomes grund, and the colour with the largest Abstand to it becomes schrift. If two
// colours tie, the strict > keeps whichever the hash yields first, so the tie is not decided by
// the colours. If the rectangle is empty, both fields stay invalid QColors.
Gezeichnet Zeichnung(QWidget* w)
{
    const QImage bild = w->grab().toImage();
    // Trims 3 pixels on the left, top and bottom, and 24 on the right to drop the arrow. For a
    // 100×30 image the columns run from 3 to 75 and the rows from 3 to 26.
    const QRect innen = QRect(QPoint(0, 0), bild.size()).adjusted(3, 3, -24, -3);
    QHash<QRgb, int> anzahl;
    for (int y = innen.top(); y <= innen.bottom(); ++y)
        for (int x = innen.left(); x <= innen.right(); ++x)
            ++anzahl[bild.pixel(x, y)];
    Gezeichnet g;
    int meiste = 0;
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it)
        if (it.value() > meiste) {
            meiste = it.value();
            g.grund = QColor::fromRgb(it.key());
        }
    // Starting at -1 means schrift is set even when the widget has only one colour, whose distance
    // to grund is 0.
    int weiteste = -1;
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it)
        if (const QColor c = QColor::fromRgb(it.key()); Abstand(c, g.grund) > weiteste) {
            weiteste = Abstand(c, g.grund);
            g.schrift = c;
        }
    return g;
}

}  // namespace

class tst_Design : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a lambda that reads one colour from the main or progress window with the
    // number from FarbenSetzen it must match. Several roles deliberately take another setting's
    // colour. The suggestions heading uses the function colour 0x11, the suggestions background
    // uses the list background 0x44, and the selection-only area uses the border colour 0x88.
    void RollenBekommenIhreFarbe_data()
    {
        QTest::addColumn<Farbquelle>("ist");
        QTest::addColumn<quint32>("soll");
        const auto zeile = [](const char* name, Farbquelle f, quint32 soll) { QTest::newRow(name) << f << soll; };
        zeile("Verweis im Hauptfenster", [](frmMain& h, frmFortschritt&) {
            return Palette(ErsterVerweis(h), QPalette::WindowText); }, 0x000011);
        zeile("Verweis im Fortschrittsfenster", [](frmMain&, frmFortschritt& f) {
            return Palette(f.lblWebsite, QPalette::WindowText); }, 0x000011);
        zeile("Aufgabenbereich", [](frmMain& h, frmFortschritt&) {
            return Palette(h.fraLinks2, QPalette::Window); }, 0x000022);
        zeile("Text der Ergebnisliste", [](frmMain& h, frmFortschritt&) {
            return Palette(h.lstSongs, QPalette::Text); }, 0x000033);
        zeile("Grund der Ergebnisliste", [](frmMain& h, frmFortschritt&) {
            return Palette(h.lstSongs, QPalette::Base); }, 0x000044);
        zeile("Grund der Suchvorschläge", [](frmMain& h, frmFortschritt&) {
            return Palette(h.fraSuchVorschläge, QPalette::Window); }, 0x000044);
        zeile("Überschrift", [](frmMain& h, frmFortschritt&) {
            return Palette(h.lblSucheÜberschrift, QPalette::WindowText); }, 0x000055);
        zeile("Überschrift der Vorschläge", [](frmMain& h, frmFortschritt&) {
            return Palette(h.lblSuchVorschlägeÜberschrift, QPalette::WindowText); }, 0x000011);
        zeile("Fläche der Überschrift", [](frmMain& h, frmFortschritt&) {
            return h.shpSucheÜberschrift->farbe; }, 0x000066);
        zeile("Beschreibung", [](frmMain& h, frmFortschritt&) {
            return Palette(h.lblDateiAnzahl, QPalette::WindowText); }, 0x000077);
        zeile("Rahmen", [](frmMain& h, frmFortschritt&) { return h.shpLinks1->farbe; }, 0x000088);
        zeile("Bereich nur bei Auswahl", [](frmMain& h, frmFortschritt&) {
            return Palette(h.fraNurBeiAusgewählt, QPalette::Window); }, 0x000088);
    }

    // Each row gets a fresh environment and fresh windows. The colours are set only after both
    // windows exist, so the values compared can only have arrived through DesignAnwenden, which
    // here also receives the progress window.
    void RollenBekommenIhreFarbe()
    {
        QFETCH(Farbquelle, ist);
        QFETCH(quint32, soll);
        TestUmgebung t;
        frmMain haupt(t.p);
        frmFortschritt fortschritt(nullptr, QStringLiteral("tabulon"));
        FarbenSetzen(t.p.einstellungen);
        DesignAnwenden(t.p, haupt, &fortschritt);
        QCOMPARE(ist(haupt, fortschritt), FarbeAlsQColor(soll));
    }

    // Uses DesignAnwenden without a progress window. It checks the underline, the shared link
    // cursor on the link and on imgBildXP1, and the bold list font.
    void VerweiseUndListenschrift()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        FarbenSetzen(t.p.einstellungen);
        DesignAnwenden(t.p, haupt);
        LinkLabel* verweis = ErsterVerweis(haupt);
        QVERIFY(verweis);
        QVERIFY(verweis->font().underline());
        QCOMPARE(verweis->cursor().shape(), haupt.verweisCursor.shape());
        QCOMPARE(haupt.imgBildXP1->cursor().shape(), haupt.verweisCursor.shape());
        QVERIFY(haupt.lstSongs->font().bold());
    }

    // Jedes Profil im gezeigten Hauptfenster: beide Suchfelder heben sich mit
    // ihrem Rahmen von der Fläche ab, auf der sie liegen, die Feldwahl zeichnet
    // sich in den Farben der Listen, und die Zähler stehen
    // bei 1.000.000 Einträgen mit ganzen Zeilen in der Fläche.
    void ProfileImGezeigtenFenster_data()
    {
        QTest::addColumn<int>("profil");
        const Konstanten& k = TestKonstanten();
        // Profiles are indexed from 1 up to and including obergrenze(), and each test row is named
        // after its profile.
        for (int i = 1; i <= k.FarbProfile.obergrenze(); ++i)
            QTest::newRow(qPrintable(k.FarbProfile[i].Name)) << i;
    }

    void ProfileImGezeigtenFenster()
    {
        QFETCH(int, profil);
        TestUmgebung t;
        // The single entry is what the million result rows below all point to.
        EintragAnhängen(t.p, QStringLiteral("/m/a.mp3"));
        // Applies the profile the way the options would: read the current values, replace only the
        // appearance, and copy them back before the window is built.
        OptionenWerte w = OptionenAusEinstellungen(t.p.einstellungen);
        w.darstellung = t.p.konstanten.FarbProfile[profil];
        OptionenKopieren(t.p, w);
        frmMain haupt(t.p);
        DesignAnwenden(t.p, haupt);
        // The window must be exposed so that grab() returns real painting and the geometries come
        // from the finished layout.
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // Die Felder ohne Fokus: der Fokusrahmen hat die Farbe des Stils.
        haupt.lstSongs->setFocus();

        // The fields must share a parent with shpLinks4 and lie inside its geometry. Only then is
        // comparing their border against that colour meaningful.
        const QColor fläche = haupt.shpLinks4->farbe;
        for (const auto& [name, feld] : {std::pair{"txtSongname", haupt.txtSongname}, std::pair{"cboSuche", haupt.cboSuche}}) {
            QCOMPARE(feld->parentWidget(), haupt.shpLinks4->parentWidget());
            QVERIFY(haupt.shpLinks4->geometry().contains(feld->geometry()));
            // Der Rahmen links in halber Höhe, wie das Feld sich zeichnet.
            const QImage bild = feld->grab().toImage();
            const QColor rahmen = bild.pixelColor(0, bild.height() / 2);
            // Lightness runs from 0 to 255, so the border has to differ from the area by at least
            // 40 steps.
            QVERIFY2(qAbs(rahmen.lightness() - fläche.lightness()) >= 40,
                     qPrintable(QLatin1String(name) + QStringLiteral(" Rahmen ") + rahmen.name()
                                + QStringLiteral(" auf ") + fläche.name()));
        }

        // Die Feldwahl zeigt "(Standardsuche)" in den Farben der Listen, wie
        // die Ergebnisliste und der Suchtext daneben.
        const Gezeichnet wahl = Zeichnung(haupt.cboSuche);
        const QColor grund = FarbeAlsQColor(quint32(t.p.einstellungen.lngEinstellungenFarbeListenHintergrund));
        const QColor schrift = FarbeAlsQColor(quint32(t.p.einstellungen.lngEinstellungenFarbeListen));
        // Tolerances are sums over three channels: 6 allows about 2 per channel for the
        // background, and 24 gives the anti-aliased text more room.
        QVERIFY2(Abstand(wahl.grund, grund) <= 6, qPrintable(wahl.grund.name() + QStringLiteral(" statt ") + grund.name()));
        QVERIFY2(Abstand(wahl.schrift, schrift) <= 24,
                 qPrintable(wahl.schrift.name() + QStringLiteral(" statt ") + schrift.name()));

        // Eine Million Zeilen, alle mit dem einen Eintrag; der Index zählt kurz eine Million.
        t.p.ergebnisliste.ZeilenSetzen(QList<qint32>(1000000, 1));
        const qint32 anzahl = t.p.index.IndexAnzahl;
        // The count is raised only around DateiAnzahlAnzeigen and restored immediately, so only
        // the label text sees the million.
        t.p.index.IndexAnzahl = 1000000;
        haupt.DateiAnzahlAnzeigen();
        t.p.index.IndexAnzahl = anzahl;
        // Lets pending events run, so the label's new text has reached its geometry before it is
        // measured.
        QCoreApplication::processEvents();
        const QLabel* zähler = haupt.lblDateiAnzahl;
        QCOMPARE(zähler->text(), QStringLiteral("1000000 Datei(en) im Index\n1000000 Datei(en) gefunden"));
        QVERIFY(haupt.shpLinks4->geometry().contains(zähler->geometry()));
        const QFontMetrics maße = zähler->fontMetrics();
        // The text has two lines separated by '\n', so the content area must be at least two font
        // heights tall.
        QVERIFY(zähler->contentsRect().height() >= 2 * maße.height());
        for (const QString& zeile : zähler->text().split(QLatin1Char('\n')))
            QVERIFY2(maße.horizontalAdvance(zeile) <= zähler->contentsRect().width(),
                     qPrintable(zeile + QStringLiteral(": %1 > %2").arg(maße.horizontalAdvance(zeile))
                                                                 .arg(zähler->contentsRect().width())));
    }
};

// QTEST_MAIN is needed because these tests create and show widgets.
QTEST_MAIN(tst_Design)
#include "tst_Design.moc"
