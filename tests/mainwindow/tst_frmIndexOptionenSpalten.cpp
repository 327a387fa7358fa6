// "Index-Optionen" und die Spalten der Ergebnisliste: der Benutzer zieht Breite
// und Reihenfolge an den Spaltentiteln, öffnet den Dialog über das Menü und
// bestätigt mit Ok. Jede Spalte, die gezeigt bleibt, behält Breite und Platz;
// eine neu gewählte kommt ans Ende, eine abgewählte fällt weg.
#include "../search/SuchIndex.h"
#include "common/IndexOptionen.h"
#include "index/frmIndexOptionen.h"
#include "mainwindow/Hauptfenster.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "search/Ergebnisliste.h"
#include "support/Bedienung.h"
#include "support/TestUmgebung.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

struct Spalte {
    QString titel;
    int breite = 0;  // Pixel
    bool operator==(const Spalte&) const = default;
};

}  // namespace

QT_BEGIN_NAMESPACE
inline char* toString(const Spalte& s)
{
    return qstrdup(qPrintable(QStringLiteral("%1 (%2)").arg(s.titel).arg(s.breite)));
}
QT_END_NAMESPACE

namespace {

struct Fenster {
    Fenster()
    {
        IndexOptionenStandard(t.p.indexOptionen, t.p.konstanten);
        t.p.index.IndexGeladen = true;
        for (int i = 1; i <= 3; ++i)
            LiedAnhängen(t.p, QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("A%1").arg(i),
                         QStringLiteral("T%1").arg(i), QStringLiteral("L%1").arg(i));
        haupt = std::make_unique<frmMain>(t.p);
        haupt->SpaltenAnpassen();  // wie nach dem Laden
        haupt->ListeAktualisieren();
        haupt->resize(1000, 600);
        haupt->show();
    }

    QHeaderView* kopf() const { return haupt->lstSongs->horizontalHeader(); }

    // Die gezeigten Spalten in der Reihenfolge, in der der Benutzer sie sieht.
    QList<Spalte> spalten() const
    {
        QList<Spalte> l;
        const QAbstractItemModel* m = haupt->lstSongs->model();
        for (int v = 0; v < kopf()->count(); ++v) {
            const int s = kopf()->logicalIndex(v);
            if (!kopf()->isSectionHidden(s) && !m->headerData(s, Qt::Horizontal).toString().isEmpty())
                l.append({m->headerData(s, Qt::Horizontal).toString(), kopf()->sectionSize(s)});
        }
        return l;
    }

    int spalte(const QString& titel) const
    {
        const QAbstractItemModel* m = haupt->lstSongs->model();
        for (int s = 0; s < kopf()->count(); ++s)
            if (m->headerData(s, Qt::Horizontal).toString() == titel)
                return s;
        return -1;
    }

    // Zieht mit der Maus an den Spaltentiteln, wie der Benutzer es tut.
    void ziehen(QPoint von, QPoint nach)
    {
        QWidget* fläche = kopf()->viewport();
        QTest::mousePress(fläche, Qt::LeftButton, {}, von);
        QTest::mouseMove(fläche, von + QPoint(nach.x() > von.x() ? 8 : -8, 0));
        QTest::mouseMove(fläche, nach);
        QTest::mouseRelease(fläche, Qt::LeftButton, {}, nach);
    }
    void breiterZiehen(const QString& titel, int um)
    {
        const int s = spalte(titel);
        const int rand = kopf()->sectionViewportPosition(s) + kopf()->sectionSize(s) - 1;
        ziehen(QPoint(rand, kopf()->height() / 2), QPoint(rand + um, kopf()->height() / 2));
    }
    void vorZiehen(const QString& titel, const QString& vor)
    {
        const int y = kopf()->height() / 2;
        const int s = spalte(titel), z = spalte(vor);
        ziehen(QPoint(kopf()->sectionViewportPosition(s) + kopf()->sectionSize(s) / 2, y),
               QPoint(kopf()->sectionViewportPosition(z) + 3, y));
    }

    // Öffnet "Index-Optionen" über das Menü, lässt den Benutzer auf der Seite
    // "Datei-Liste" die Spalten (und die Symbole) umschalten und klickt "&Ok".
    void optionenOk(const QStringList& umschalten, bool symboleUmschalten = false)
    {
        ModalNotausgang(haupt.get());
        bool geschlossen = false;
        QTimer::singleShot(0, haupt.get(), [&] {
            auto* d = dynamic_cast<frmIndexOptionen*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTest::mouseClick(d->optOptionen[2], Qt::LeftButton);
            for (const QString& name : umschalten) {
                const QList<QListWidgetItem*> z = d->lstSpalten->findItems(name, Qt::MatchExactly);
                QCOMPARE(z.size(), 1);
                d->lstSpalten->setCurrentItem(z.first());
                QVERIFY(FokusSetzen(d->lstSpalten));
                TasteDrücken(Qt::Key_Space);
            }
            if (symboleUmschalten)
                QTest::mouseClick(d->chkSymbole, Qt::LeftButton);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            geschlossen = !d->isVisible();
        });
        haupt->menüs->Punkt(QStringLiteral("mnu_dateiladen_indexoptionen"))->trigger();
        QVERIFY(geschlossen);
    }

    TestUmgebung t;
    std::unique_ptr<frmMain> haupt;
};

}  // namespace

class tst_frmIndexOptionenSpalten : public QObject {
    Q_OBJECT

private slots:
    void okPasstVorhandeneSpaltenAn_data()
    {
        QTest::addColumn<QStringList>("umschalten");
        QTest::addColumn<QStringList>("danach");  // Titel in der gezeigten Reihenfolge
        QTest::newRow("nichts geändert") << QStringList{} << QStringList{"Album", "Dateiname", "Interpret", "Titel"};
        QTest::newRow("Jahr dazu: ans Ende") << QStringList{"Jahr"}
                                             << QStringList{"Album", "Dateiname", "Interpret", "Titel", "Jahr"};
        QTest::newRow("Interpret weg") << QStringList{"Interpret"} << QStringList{"Album", "Dateiname", "Titel"};
    }

    void okPasstVorhandeneSpaltenAn()
    {
        QFETCH(QStringList, umschalten);
        QFETCH(QStringList, danach);
        Fenster w;
        QVERIFY(QTest::qWaitForWindowExposed(w.haupt.get()));
        QStringList titel;
        for (const Spalte& s : w.spalten())
            titel << s.titel;
        QCOMPARE(titel, (QStringList{"Dateiname", "Interpret", "Titel", "Album"}));

        // Der Benutzer macht "Titel" breiter und zieht "Album" nach vorn.
        const int titelBreite = w.kopf()->sectionSize(w.spalte(QStringLiteral("Titel")));
        w.breiterZiehen(QStringLiteral("Titel"), 40);
        QCOMPARE(w.kopf()->sectionSize(w.spalte(QStringLiteral("Titel"))), titelBreite + 40);
        w.vorZiehen(QStringLiteral("Album"), QStringLiteral("Dateiname"));
        const QList<Spalte> vorher = w.spalten();
        QCOMPARE(vorher.first().titel, QStringLiteral("Album"));

        w.optionenOk(umschalten);

        QList<Spalte> erwartet;
        for (const QString& t : std::as_const(danach)) {
            const auto alt = std::find_if(vorher.begin(), vorher.end(), [&](const Spalte& s) { return s.titel == t; });
            // Eine neue Spalte ohne eigene Breite bekommt 1400 Twips.
            erwartet.append(alt != vorher.end() ? *alt : Spalte{t, TwipsZuPixel(1400, w.haupt->dpi())});
        }
        QCOMPARE(w.spalten(), erwartet);
        // Die Liste zeigt in jeder Spalte den Wert ihres Felds.
        const QAbstractItemModel* m = w.haupt->lstSongs->model();
        const int album = w.spalte(QStringLiteral("Album"));
        QCOMPARE(m->data(m->index(0, album)).toString(), QStringLiteral("L1"));
    }

    // Die Nummernspalte trägt die Symbole: ausgeschaltet verschwindet sie,
    // eingeschaltet kommt sie mit 350 Twips zurück; die anderen Spalten bleiben.
    void symboleSchaltenDieNummernspalte()
    {
        Fenster w;
        QVERIFY(QTest::qWaitForWindowExposed(w.haupt.get()));
        w.vorZiehen(QStringLiteral("Titel"), QStringLiteral("Dateiname"));
        const QList<Spalte> vorher = w.spalten();
        QCOMPARE(w.kopf()->logicalIndex(0), 0);  // die Nummernspalte vorn
        QVERIFY(!w.kopf()->isSectionHidden(0));

        w.optionenOk({}, true);
        QVERIFY(w.kopf()->isSectionHidden(0));
        QCOMPARE(w.spalten(), vorher);

        w.optionenOk({}, true);
        QVERIFY(!w.kopf()->isSectionHidden(0));
        QCOMPARE(w.kopf()->sectionSize(0), TwipsZuPixel(350, w.haupt->dpi()));
        QCOMPARE(w.spalten(), vorher);
    }
};

QTEST_MAIN(tst_frmIndexOptionenSpalten)
#include "tst_frmIndexOptionenSpalten.moc"
