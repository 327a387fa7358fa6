// Das Hauptfenster mit den echten Fenstern des Programms (QtUi), während ein
// Laden auf den Rest eines Speicherns wartet und dann fragt, ob es
// fortsetzen soll: nach jeder Antwort, und wenn der Rest im Warten
// verschwindet, ist jedes Fenster des Ladens (Fortschritt, Warten, Frage)
// zu, und das Hauptfenster nimmt Eingaben. Übergeht das Laden Zeilen, sagt
// es ein Hinweis einmal, über der fertigen Liste.
#include "common/Einstellungen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "index/IndexSpeichern.h"
#include "index/IndexSpeichernAufbau.h"
#include "index/IndexVerwaltung.h"
#include "mainwindow/frmMain.h"
#include "support/Bedienung.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"
#include "widgets/QtUi.h"
#include "widgets/frmFortschritt.h"

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// Wie main() das Programm baut, mit fester Uhr und eigenem Ordner.
struct EchteFenster {
    EchteFenster()
    {
        KonstantenInitialisieren(p.konstanten);
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        p.wechselmedien.laufwerke = &laufwerke;
        EinstellungenZustand& e = p.einstellungen;
        e.strEinstellungenMp3TagLesen = QStringLiteral("000");
        e.intEinstellungenStartBildschirm = 1;
        e.intEinstellungenDateiAutomatischSpeichern = 1;
        ui.besitzerSetzen(&haupt);
        ui.fortschrittEinrichten([this] { return p.einstellungen.intEinstellungenStartBildschirm == 1; }, {});
        haupt.anbindung.temporärWartezeitMs = 300;
        haupt.show();
        ModalNotausgang(&haupt, 20000);
    }

    QString pfad(const QString& name) const { return ordner.filePath(name); }

    // Eine Indexdatei mit diesen Liedern, wie ein Speichern sie schreibt;
    // danach ist nichts geladen.
    bool indexdatei(const QString& name, const QStringList& lieder)
    {
        p.index.IndexAnzahl = 0;
        for (const QString& lied : lieder)
            ImIndex(p, lied);
        p.index.IndexGeladen = true;
        const bool ok = DateiSpeichern(p, haupt.anbindung, pfad(name), false) == SpeicherErgebnis::Gespeichert;
        p.index.IndexAnzahl = 0;
        p.index.IndexGeladen = false;
        return ok;
    }

    // Die "~"-Datei eines Speicherns früherer Fassungen, das nach dem letzten
    // Speichern der Indexdatei abbrach (nicht älter als sie), wie ein Absturz
    // sie liegen lässt.
    bool alterRest(const QString& name)
    {
        QFile rest(pfad(name) + QLatin1Char('~'));
        return rest.open(QIODevice::WriteOnly) && rest.write("alter Rest\r\n") == 12;
    }

    // Antwortet wie ein Benutzer mit einem Klick, sobald eine Meldung da ist:
    // auf die Frage, ob das Laden fortgesetzt werden soll, mit knopf, auf
    // jede andere mit "OK". fragen: der Text jeder Meldung.
    void antworten(const QString& knopf)
    {
        QObject::connect(&klicker, &QTimer::timeout, &haupt, [this, knopf] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            zeilenBeiFrage << (haupt.lstSongs->model() ? haupt.lstSongs->model()->rowCount() : -1);
            const QString gewählt
                = box->text().endsWith(QStringLiteral("Möchten Sie den Ladevorgang fortsetzen?")) ? knopf : QStringLiteral("OK");
            for (QAbstractButton* b : box->buttons())
                if (b->text() == gewählt) {
                    fragen << box->text();
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
        });
        klicker.start(20);
    }

    // Welche Fenster des Programms außer dem Hauptfenster noch zu sehen sind.
    QStringList offeneFenster() const
    {
        QStringList offen;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &haupt && w->isVisible())
                offen << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->windowTitle()
                        + QLatin1Char(':') + w->objectName();
        return offen;
    }

    QTemporaryDir ordner;
    FesteUhr uhr { QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0)) };
    QtUi ui { QStringLiteral("tabulon") };
    AufzeichnendeShell shell;
    FalscheLaufwerke laufwerke;
    Programm p { ui, uhr, shell, ordner.path() };
    frmMain haupt { p };
    QTimer klicker;
    QStringList fragen;
    // Wie viele Zeilen die Ergebnisliste bei jeder Meldung zeigte.
    QList<int> zeilenBeiFrage;
};

} // namespace

class tst_frmMainLadenFenster : public QObject {
    Q_OBJECT

private slots:
    void nachDerFrageIstKeinFensterDesLadensOffen_data()
    {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("fortschritt");
        QTest::addColumn<bool>("wechseln");
        // "-": der Rest verschwindet, während das Laden wartet (das Speichern
        // einer anderen Sitzung endet); dann fragt es nicht.
        for (const char* antwort : { "Ja", "Nein", "-" }) {
            for (const bool fortschritt : { true, false }) {
                const char* fenster = fortschritt ? "Fortschrittsfenster" : "Wartefenster";
                QTest::addRow("Start, %s, %s", fenster, antwort) << antwort << fortschritt << false;
                QTest::addRow("Indexdatei wechseln, %s, %s", fenster, antwort) << antwort << fortschritt << true;
            }
        }
    }

    // Beim Start lädt das Programm die Indexdatei der Einstellung; im Dialog
    // "Indexdatei(en) verwalten" wechselt es von einem geladenen und
    // geänderten Index zu ihr (gespeichert wird der alte vorher).
    void nachDerFrageIstKeinFensterDesLadensOffen()
    {
        QFETCH(QString, antwort);
        QFETCH(bool, fortschritt);
        QFETCH(bool, wechseln);
        EchteFenster f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.haupt));
        f.p.einstellungen.intEinstellungenStartBildschirmNichtBeiLaden = fortschritt ? 0 : 1;
        const QStringList lieder { QStringLiteral("/musik/a.mp3"), QStringLiteral("/musik/b.mp3") };
        QVERIFY(f.indexdatei(QStringLiteral("tabulon.kdx"), lieder));
        QVERIFY(f.alterRest(QStringLiteral("tabulon.kdx")));
        if (wechseln) {
            QVERIFY(f.indexdatei(QStringLiteral("anderer.kdx"), { QStringLiteral("/musik/c.mp3") }));
            f.p.einstellungen.strEinstellungenDateiname = f.pfad(QStringLiteral("anderer.kdx"));
            QVERIFY(StandardDateiLaden(f.p, f.haupt.anbindung, false));
            ImIndex(f.p, QStringLiteral("/musik/neu.mp3"));
            f.p.index.IndexGeändert = true;
        }
        QVERIFY(f.offeneFenster().isEmpty());

        f.antworten(antwort);
        if (antwort == u"-") {
            f.haupt.anbindung.temporärWartezeitMs = 5000;
            QTimer::singleShot(200, &f.haupt, [&] { QFile::remove(f.pfad(QStringLiteral("tabulon.kdx~"))); });
        }
        bool geladen = false;
        if (wechseln) {
            geladen = IndexdateiWechseln(f.p, f.haupt.anbindung, f.pfad(QStringLiteral("tabulon.kdx")))
                == WechselErgebnis::Geladen;
        } else {
            f.p.einstellungen.strEinstellungenDateiname = f.pfad(QStringLiteral("tabulon.kdx"));
            geladen = StandardDateiLaden(f.p, f.haupt.anbindung, false);
        }
        f.klicker.stop();
        // Die Frage kam einmal, und nach "Nein" nur noch die Meldung, dass
        // die Datei nicht geladen wurde; nach "Ja" der Hinweis, wohin der
        // Rest kam (gelöscht wird er nie).
        QCOMPARE(geladen, antwort != u"Nein");
        if (antwort == u"-") {
            QCOMPARE(f.fragen, QStringList());
        } else {
            QCOMPARE(f.fragen.size(), 2);
            QVERIFY(f.fragen[0].endsWith(QStringLiteral("Möchten Sie den Ladevorgang fortsetzen?")));
            QVERIFY(f.fragen[1].startsWith(geladen ? QStringLiteral("Neben der Indexdatei '")
                                                   : QStringLiteral("Ihre Indexdatei '")));
        }
        if (geladen)
            QCOMPARE(IndexPfadListe(f.p), lieder);
        // Kein Fenster des Ladens bleibt, und das Hauptfenster nimmt Eingaben.
        QTest::qWait(50);
        QCOMPARE(f.offeneFenster(), QStringList());
        QVERIFY(!f.ui.FortschrittSichtbar());
        QVERIFY(f.haupt.isEnabled());
        QVERIFY(!QApplication::activeModalWidget());
        f.haupt.txtSongname->setFocus();
        QTest::keyClicks(f.haupt.txtSongname, QStringLiteral("zz"));
        QVERIFY(f.haupt.txtSongname->currentText().endsWith(QStringLiteral("zz")));
        // Was im alten Index geändert war, hat das Wechseln vorher gespeichert.
        if (wechseln)
            QCOMPARE(Einträge(f.pfad(QStringLiteral("anderer.kdx"))), 2);
    }

    // Eine Indexdatei mit einer Zeile, die jemand von Hand hineinschrieb: der
    // Hinweis kommt einmal, wenn die Liste steht, nennt die Kopie, und nach
    // "OK" ist kein Fenster des Ladens offen.
    void hinweisAufUebergangeneZeilen()
    {
        EchteFenster f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.haupt));
        const QStringList lieder { QStringLiteral("/musik/a.mp3"), QStringLiteral("/musik/b.mp3") };
        QVERIFY(f.indexdatei(QStringLiteral("tabulon.kdx"), lieder));
        const QString pfad = f.pfad(QStringLiteral("tabulon.kdx"));
        {
            QFile datei(pfad);
            QVERIFY(datei.open(QIODevice::Append));
            datei.write("Meine Notiz: Zeile zwei wichtig\r\n");
        }
        f.antworten(QStringLiteral("OK"));
        f.p.einstellungen.strEinstellungenDateiname = pfad;
        QVERIFY(StandardDateiLaden(f.p, f.haupt.anbindung, false));
        f.klicker.stop();
        QCOMPARE(f.fragen.size(), 1);
        QVERIFY2(f.fragen[0].startsWith(QStringLiteral("Die Indexdatei '") + pfad
                     + QStringLiteral("' enthält eine Zeile (Zeile ")),
            qPrintable(f.fragen[0]));
        QVERIFY(f.fragen[0].endsWith(QStringLiteral("als Kopie '") + pfad + QStringLiteral(".original' daneben.")));
        QCOMPARE(f.zeilenBeiFrage, QList<int> { 2 });
        QCOMPARE(IndexPfadListe(f.p), lieder);
        QTest::qWait(50);
        QCOMPARE(f.offeneFenster(), QStringList());
        QVERIFY(f.haupt.isEnabled());
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(tst_frmMainLadenFenster)
#include "tst_frmMainLadenFenster.moc"
