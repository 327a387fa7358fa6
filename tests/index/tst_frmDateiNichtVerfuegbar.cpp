// Der Warte-Dialog offscreen: Aufbau und Texte, die drei Knöpfe, Esc, und das
// Schließen von selbst, sobald das richtige Medium eingelegt ist.
#include "common/Einstellungen.h"
#include "index/Wechselmedien.h"
#include "index/frmDateiNichtVerfuegbar.h"
#include "support/FalscheLaufwerke.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>


namespace {

// Each test builds its own Umgebung: a fixed root drive plus an empty removable drive, and a
// one-entry index whose file lies on that removable drive. The dialog therefore has a reason to
// open, and it waits for the medium labelled "URLAUB".
struct Umgebung {
    TestUmgebung u;
    FalscheLaufwerke lw;
    FalschesCdGerät cd;
    QWidget haupt;
    QString pfad;

    Umgebung()
    {
        lw.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        // The removable drive starts with no medium, so the indexed file is unreachable until
        // einlegen is called.
        lw.hinzufügen(platz(), FalscheLaufwerke::Art::Wechsel).eingelegt = false;
        u.p.wechselmedien.laufwerke = &lw;
        u.p.wechselmedien.cdGerät = &cd;
        u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
        u.p.einstellungen.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = 1;
        // The folder and an empty file really exist on disk under the drive path. The "&" in the
        // file name also exercises the plain-text label.
        QDir().mkpath(platz() + QStringLiteral("/Alben"));
        pfad = platz() + QStringLiteral("/Alben/Lied & Text.mp3");
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("Testdatei nicht anlegbar");
        // The index is sized for one entry and the entry is addressed as 1, which is the number
        // every DateiNichtVerfügbarPrüfen call passes.
        IndexFelderDimensionieren(u.p.index, 1, false);
        u.p.index.IndexAnzahl = 1;
        u.p.index.IndexPfade[1] = pfad;
        // This medium label is what the dialog waits for and what NichtVerfügbarText is expected
        // to name.
        u.p.index.IndexEintrag[1].Datei_Wechselmedium = QStringLiteral("URLAUB");
        haupt.resize(600, 400);
        haupt.show();
        // The dialog is set up with haupt as owner, which aufbauUndSelbstSchliessen checks through
        // parentWidget().
        DateiNichtVerfügbarEinrichten(u.p, &haupt);
    }

    QString platz() const { return u.pfad(QStringLiteral("usb")); }
    void einlegen(const QString& bezeichnung)
    {
        // finden cannot miss here because the constructor registered platz() as a removable drive.
        // Marking it inserted with a label is what the dialog's timer can then see.
        FalscheLaufwerke::Laufwerk* l = lw.finden(platz());
        l->eingelegt = true;
        l->bezeichnung = bezeichnung;
    }
};

frmDateiNichtVerfügbar* Dialog()
{
    // The result is null while no modal widget is active or while the active one is some other
    // dialog, such as anderes in the last test.
    return dynamic_cast<frmDateiNichtVerfügbar*>(QApplication::activeModalWidget());
}

void Versuchen(const std::function<void(frmDateiNichtVerfügbar*)>& aktion, int rest)
{
    // The dialog may already be the active modal widget before it is shown, so the action waits
    // for isVisible as well.
    if (frmDateiNichtVerfügbar* d = Dialog(); d && d->isVisible()) {
        aktion(d);
        return;
    }
    // Polling every 20 ms for at most 100 more tries gives the dialog about two seconds to appear.
    // After that the action is silently dropped.
    if (rest > 0)
        QTimer::singleShot(20, [aktion, rest] { Versuchen(aktion, rest - 1); });
}

// Führt aktion aus, sobald der Dialog modal offen ist; bricht ihn nach einer
// Frist ab, damit ein Fehler den Test nicht aufhängt.
void WennOffen(const std::function<void(frmDateiNichtVerfügbar*)>& aktion)
{
    QTimer::singleShot(20, [aktion] { Versuchen(aktion, 100); });
    // This fires whether or not the test finished. If no dialog of this type is active by then it
    // does nothing; otherwise cancelling ends the blocking DateiNichtVerfügbarPrüfen call.
    QTimer::singleShot(6000, [] {
        if (frmDateiNichtVerfügbar* d = Dialog())
            d->cmdAbbrechen->click();
    });
}

// Die Höhe, die der Text bei dieser Breite mindestens braucht: so eng
// umbrochen wie möglich, an jeder Stelle, auch mitten im Wort.
int MindestHöhe(const QString& text, const QFont& schrift, int breite)
{
    // The 100000 height only keeps the bounding rectangle from being clipped. TextWrapAnywhere
    // gives a lower bound, so the real label may be taller but never shorter.
    return QFontMetrics(schrift).boundingRect(QRect(0, 0, breite, 100000), Qt::TextWrapAnywhere, text).height();
}

} // namespace

class tst_frmDateiNichtVerfuegbar : public QObject {
    Q_OBJECT

private slots:
    void aufbauUndSelbstSchliessen()
    {
        Umgebung m;
        QString text, titel, aktuellVorher, aktuellDanach;
        QSize größe;
        bool zeitgeber = false;
        WennOffen([&](frmDateiNichtVerfügbar* d) {
            text = d->lblText->text();
            titel = d->windowTitle();
            größe = d->size();
            // The timer is sampled while the dialog is open. After it closes, the timer must be
            // stopped, which the final checks verify.
            zeitgeber = d->tmrDateiSuchen->isActive() && d->tmrDateiSuchen->interval() == 500;
            QCOMPARE(d->parentWidget(), &m.haupt);
            QCOMPARE(d->Label3->text(), QStringLiteral("datei nicht verfügbar"));
            QVERIFY(d->Label3->font().bold());
            QCOMPARE(d->Label3->font().pointSizeF(), 14.25);
            QCOMPARE(d->Label3->palette().color(QPalette::WindowText), FarbeAlsQColor(0x00C78045));
            QCOMPARE(d->palette().color(QPalette::Window), FarbeAlsQColor(0x00EEEEEE));
            QCOMPARE(d->Label4->text(),
                     QStringLiteral("Auf eine Datei (Wechselmedium/Netzwerk) ist kein Zugriff möglich."));
            QCOMPARE(d->Label2->text(), QStringLiteral("Aktueller Datenträger:"));
            QCOMPARE(d->lblText->textFormat(), Qt::PlainText);
            QCOMPARE(d->cmdÜberspringen->text(), QStringLiteral("Ü&berspringen"));
            QCOMPARE(d->cmdÜberspringenAlle->text(), QStringLiteral("&Alle überspringen"));
            QCOMPARE(d->cmdAbbrechen->text(), QStringLiteral("Vorgang &abbrechen"));
            FormBild(d, QStringLiteral("DateiNichtVerfuegbar"));
            // Erst ein falsches Medium, dann das richtige.
            m.einlegen(QStringLiteral("FOTOS"));
            // The 700 ms delay outlasts one 500 ms timer tick, so lblAktuell should already read
            // FOTOS. Using d as the context drops the callback if the dialog is destroyed.
            QTimer::singleShot(700, d, [&m, d, &aktuellVorher] {
                aktuellVorher = d->lblAktuell->text();
                m.einlegen(QStringLiteral("URLAUB"));
            });
        });
        QElapsedTimer uhr;
        uhr.start();
        // This call blocks in the dialog's modal loop, which is why WennOffen had to be scheduled
        // first. Answer 0 means the right medium appeared and the dialog closed itself.
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort(0));
        // Die Frage schließt sich von selbst, sobald ihr Zeitgeber das Medium sieht; die
        // Grenze ist weit, damit eine belegte Maschine den Test nicht scheitern lässt.
        QVERIFY2(uhr.elapsed() < 700 + 15000, qPrintable(QString::number(uhr.elapsed())));
        QCOMPARE(m.u.p.wechselmedien.NichtVerfügbarWahl, qint16(0));
        QCOMPARE(titel, QStringLiteral("Datei nicht verfügbar"));
        QCOMPARE(text, NichtVerfügbarText(m.pfad, m.platz(), QStringLiteral("URLAUB")));
        // The integer arithmetic gives 411 − 6 by 215 − 30, that is 405×185.
        QCOMPARE(größe, QSize(6165 / 15 - 6, 3225 / 15 - 30));
        QVERIFY(zeitgeber);
        QCOMPARE(aktuellVorher, QStringLiteral("FOTOS"));
        // The closed dialog is still a child of haupt, so it stays alive for inspection after the
        // call returns.
        frmDateiNichtVerfügbar* d = dynamic_cast<frmDateiNichtVerfügbar*>(m.haupt.findChild<QDialog*>());
        QVERIFY(d);
        QVERIFY(!d->isVisible());
        QVERIFY(!d->tmrDateiSuchen->isActive());
        QCOMPARE(d->lblAktuell->text(), QStringLiteral("URLAUB"));
    }

    // "Aktueller Datenträger:" nennt, was im Laufwerk liegt: die Bezeichnung
    // des Mediums, ohne Bezeichnung das Laufwerk; ohne Medium fehlt die Zeile.
    // So beim Öffnen und nach jedem Blick des Zeitgebers. "-" steht für kein
    // Medium.
    void aktuellerDatentraeger_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("nachher");
        QTest::newRow("kein Medium, dann eines ohne Bezeichnung") << "-" << "";
        QTest::newRow("ohne Bezeichnung, dann keins") << "" << "-";
        QTest::newRow("mit Bezeichnung, dann ohne") << "FOTOS" << "";
    }
    void aktuellerDatentraeger()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, nachher);
        Umgebung m;
        const auto einlegen = [&m](const QString& medium) {
            // "-" is a row marker meaning the drive is emptied, not a label to insert.
            if (medium == u"-")
                m.lw.finden(m.platz())->eingelegt = false;
            else
                m.einlegen(medium);
        };
        const auto zeile = [&m](const QString& medium) {
            // Without a label the line falls back to the drive path platz(). With "-" the expected
            // text is empty, matching a hidden line.
            return medium == u"-" ? QString()
                                  : QStringLiteral("Aktueller Datenträger: ") + (medium.isEmpty() ? m.platz() : medium);
        };
        // Was die Zeile zeigt; leer, wenn sie fehlt.
        const auto gezeigt = [](frmDateiNichtVerfügbar* d) {
            // The caption and the value must show or hide together. A mismatch yields a string
            // that fails against every expected value.
            const bool sichtbar = d->Label2->isVisibleTo(d);
            if (sichtbar != d->lblAktuell->isVisibleTo(d))
                return QStringLiteral("nur halb sichtbar");
            return sichtbar ? d->Label2->text() + QLatin1Char(' ') + d->lblAktuell->text() : QString();
        };
        einlegen(vorher);
        QString beimÖffnen, nachDemBlick;
        WennOffen([&](frmDateiNichtVerfügbar* d) {
            beimÖffnen = gezeigt(d);
            einlegen(nachher);
            // The timer slot is called directly, so the re-read happens at once instead of after
            // the next 500 ms tick.
            d->tmrDateiSuchen_Timer();
            nachDemBlick = gezeigt(d);
            d->cmdÜberspringen->click();
        });
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort::Überspringen);
        QCOMPARE(beimÖffnen, zeile(vorher));
        QCOMPARE(nachDemBlick, zeile(nachher));
    }

    void knoepfeUndEsc_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("wahl");
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<int>("alle");
        // Columns are the button, the stored NichtVerfügbarWahl, the returned answer and
        // NichtVerfügbarAlleÜberspringen. "Alle überspringen" stores 3 but returns 1, the same as
        // Überspringen, and sets the skip-all flag to −1.
        QTest::newRow("Überspringen") << "cmdÜberspringen" << 1 << 1 << 0;
        QTest::newRow("Vorgang abbrechen") << "cmdAbbrechen" << 2 << 2 << 0;
        QTest::newRow("Alle überspringen") << "cmdÜberspringenAlle" << 3 << 1 << -1;
        // Escape must behave exactly like "Alle überspringen", not like cancelling.
        QTest::newRow("Esc wählt Alle überspringen") << "Esc" << 3 << 1 << -1;
    }

    void knoepfeUndEsc()
    {
        QFETCH(QString, knopf);
        QFETCH(int, wahl);
        QFETCH(int, erwartet);
        QFETCH(int, alle);
        Umgebung m;
        // knopf is captured by value because the action runs later from a timer.
        WennOffen([knopf](frmDateiNichtVerfügbar* d) {
            if (knopf == u"Esc")
                QTest::keyClick(d, Qt::Key_Escape);
            else if (knopf == u"cmdAbbrechen")
                d->cmdAbbrechen->click();
            else if (knopf == u"cmdÜberspringenAlle")
                d->cmdÜberspringenAlle->click();
            else
                d->cmdÜberspringen->click();
        });
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort(erwartet));
        QCOMPARE(m.u.p.wechselmedien.NichtVerfügbarWahl, qint16(wahl));
        QCOMPARE(m.u.p.wechselmedien.NichtVerfügbarAlleÜberspringen, qint16(alle));
        frmDateiNichtVerfügbar* d = dynamic_cast<frmDateiNichtVerfügbar*>(m.haupt.findChild<QDialog*>());
        // Every way out must both hide the dialog and stop its polling timer.
        QVERIFY(d && !d->isVisible() && !d->tmrDateiSuchen->isActive());
    }

    // Der Text steht ganz da, auch bei 255 Zeichen Dateiname in 300 Zeichen
    // Pfad: lblText wird so hoch wie sein umbrochener Text, darunter folgen
    // "Aktueller Datenträger:" und die Knöpfe, und das Fenster wächst mit.
    void langerPfadPasst_data()
    {
        QTest::addColumn<int>("namenslänge");
        QTest::addColumn<int>("pfadlänge");
        QTest::newRow("kurzer Name") << 0 << 0;
        QTest::newRow("255 Zeichen Name in 300 Zeichen Pfad") << 255 << 300;
    }

    void langerPfadPasst()
    {
        QFETCH(int, namenslänge);
        QFETCH(int, pfadlänge);
        Umgebung m;
        QString laufwerk = m.platz();
        if (namenslänge > 0) {
            // Ein Stick an einem kurzen Ort, damit der Pfad genau so lang wird.
            laufwerk = QStringLiteral("/media/tabulon/URLAUB");
            // A second removable drive with a short, known path is registered, so the path length
            // can be fixed exactly. It also starts empty.
            m.lw.hinzufügen(laufwerk, FalscheLaufwerke::Art::Wechsel).eingelegt = false;
            // The name is namenslänge − 4 letters plus ".mp3", so 251 + 4 = 255 characters.
            const QString name = QString(namenslänge - 4, QLatin1Char('x')) + QStringLiteral(".mp3");
            // The 2 accounts for the two slashes. With the 21-character drive path, 300 − 21 − 2 −
            // 255 leaves a 22-character folder name.
            const int ordner = pfadlänge - int(laufwerk.size()) - 2 - namenslänge;
            m.pfad = laufwerk + QLatin1Char('/') + QString(ordner, QLatin1Char('d')) + QLatin1Char('/') + name;
            QCOMPARE(m.pfad.size(), pfadlänge);
            m.u.p.index.IndexPfade[1] = m.pfad;
        }
        const QSize entwurf(6165 / 15 - 6, 3225 / 15 - 30);
        QRect text, label2, aktuell, knopf;
        int nötig = 0;
        QSize größe;
        WennOffen([&](frmDateiNichtVerfügbar* d) {
            QCOMPARE(d->lblText->text(), NichtVerfügbarText(m.pfad, laufwerk, QStringLiteral("URLAUB")));
            // The height lblText needs at its actual width, compared below against its real
            // geometry.
            nötig = MindestHöhe(d->lblText->text(), d->lblText->font(), d->lblText->width());
            text = d->lblText->geometry();
            label2 = d->Label2->geometry();
            aktuell = d->lblAktuell->geometry();
            knopf = d->cmdÜberspringen->geometry();
            größe = d->size();
            FormBild(d, QStringLiteral("DateiNichtVerfuegbar-%1").arg(pfadlänge));
            d->cmdÜberspringen->click();
        });
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort(1));
        QVERIFY2(text.height() >= nötig, qPrintable(QStringLiteral("%1 < %2").arg(text.height()).arg(nötig)));
        // The layout must stack text, then the "Aktueller Datenträger" row, then the buttons, all
        // inside the window.
        QVERIFY(text.bottom() < label2.top());
        QCOMPARE(aktuell.top(), label2.top());
        QVERIFY(label2.bottom() < knopf.top());
        QVERIFY(knopf.bottom() < größe.height());
        // The window keeps its designed width of 405; a long text may only grow its height.
        QCOMPARE(größe.width(), entwurf.width());
        if (namenslänge == 0)
            QCOMPARE(größe, entwurf);  // ein kurzer Text bleibt im entworfenen Fenster
        else
            QVERIFY(größe.height() > entwurf.height());
    }

    void bleibtGeladenUndFolgtDemBesitzer()
    {
        Umgebung m;
        frmDateiNichtVerfügbar* erstes = nullptr;
        // The first dialog instance is remembered so the second call can prove the same object is
        // reused.
        WennOffen([&](frmDateiNichtVerfügbar* d) {
            erstes = d;
            d->cmdÜberspringen->click();
        });
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort(1));

        // Ist ein anderes Fenster modal offen (etwa die Index-Verwaltung), gehört
        // der Dialog diesem.
        QDialog anderes(&m.haupt);
        frmDateiNichtVerfügbar* zweites = nullptr;
        QWidget* besitzer = nullptr;
        // The context object anderes makes this run inside anderes.exec(), so anderes is the
        // active modal window when the check starts.
        QTimer::singleShot(0, &anderes, [&] {
            WennOffen([&](frmDateiNichtVerfügbar* d) {
                zweites = d;
                besitzer = d->parentWidget();
                d->cmdAbbrechen->click();
            });
            // A failing QCOMPARE here only returns from this lambda. The outer comparisons then
            // fail because zweites and besitzer stay unset.
            QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort(2));
            // accept ends anderes.exec(), without which the test would never continue.
            anderes.accept();
        });
        anderes.exec();
        QCOMPARE(zweites, erstes);
        // The reused dialog is now owned by the modal window that was active at the time, not by
        // haupt.
        QCOMPARE(besitzer, &anderes);
    }
};

// QTEST_MAIN provides the QApplication that the dialogs, timers and activeModalWidget need.
QTEST_MAIN(tst_frmDateiNichtVerfuegbar)
#include "tst_frmDateiNichtVerfuegbar.moc"
