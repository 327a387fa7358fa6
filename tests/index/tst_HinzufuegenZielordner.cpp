// Hinzufügen mit dem Verschieben in einen Zielordner: der Zielordner spiegelt
// die Unterordner, ungültige Namen und Dateien, die sich nicht verschieben
// lassen, und "Abbrechen" bei einer Datei, die dort schon liegt. Eine
// Synchronisation verschiebt nur neue Dateien, und nie eine aus ihrem
// eigenen Zielordner, auch wenn ein Verweis dorthin führt.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "formats/MedienBau.h"
#include "index/Hinzufuegen.h"
#include "index/HinzufuegenAufbau.h"
#include "index/Listenpflege.h"
#include "support/Dateihilfen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/Ortsbau.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

class tst_HinzufuegenZielordner : public QObject {
    Q_OBJECT

private slots:
    void zielordnerSpiegeltUnterordner()
    {
        TestUmgebung u;
        Einrichten(u);
        u.datei(QStringLiteral("q/a.mp3"), Mp3("a"));
        u.datei(QStringLiteral("q/u/b.mp3"), Mp3("b"));
        u.datei(QStringLiteral("q/u/v/c.mp3"), Mp3("c"));
        const QString bild = u.datei(QStringLiteral("q/u/bild.jpg"), "jpg");
        const QString ziel = u.pfad(QStringLiteral("ziel")); // ohne "/" am Ende, noch nicht da

        QCOMPARE(OrdnerHinzufügen(u, u.pfad(QStringLiteral("q")), ziel), qint16(-1));
        const QStringList neu { ziel + QStringLiteral("/a.mp3"), ziel + QStringLiteral("/u/b.mp3"),
            ziel + QStringLiteral("/u/v/c.mp3") };
        QCOMPARE(IndexPfadListe(u.p), neu);
        for (const QString& pfad : neu)
            QVERIFY2(QFile::exists(pfad), qPrintable(pfad));
        QVERIFY(!QFile::exists(u.pfad(QStringLiteral("q/a.mp3"))));
        QVERIFY(!QFile::exists(u.pfad(QStringLiteral("q/u/v/c.mp3"))));
        // Nicht verwaltete Dateien bleiben, wo sie sind.
        QVERIFY(QFile::exists(bild));
        QVERIFY(u.ui.meldungen.isEmpty());
        QCOMPARE(u.ui.statusMeldungen, QStringList { QStringLiteral("3 Datei(en) hinzugefügt") });
    }

    // Ein Zielordner in einer Schrift außerhalb von Windows-1252 ist gültig.
    void zielordnerMitFremdenZeichen()
    {
        TestUmgebung u;
        Einrichten(u);
        u.datei(QStringLiteral("s/a.mp3"), Mp3("a"));
        const QString ziel = u.pfad(QStringLiteral("Музыка – neu…"));
        QCOMPARE(OrdnerHinzufügen(u, u.pfad(QStringLiteral("s")), ziel), qint16(-1));
        QVERIFY(u.ui.meldungen.isEmpty());
        QCOMPARE(IndexPfadListe(u.p), QStringList{ziel + QStringLiteral("/a.mp3")});
        QVERIFY(QFile::exists(ziel + QStringLiteral("/a.mp3")));
    }

    void zielordnerMitStern()
    {
        TestUmgebung u;
        Einrichten(u);
        u.datei(QStringLiteral("s/bild.jpg"), "jpg");
        const QString a = u.datei(QStringLiteral("s/a.mp3"), Mp3("a"));
        u.datei(QStringLiteral("s/u/b.mp3"), Mp3("b"));
        const QString ziel = u.pfad(QStringLiteral("ziel*"));
        QCOMPARE(OrdnerHinzufügen(u, u.pfad(QStringLiteral("s")), ziel), qint16(-1));
        QCOMPARE(u.ui.meldungsTexte(),
            QStringList { QStringLiteral("Beim Kopieren der Datei '") + a
                + QStringLiteral("' ist ein Fehler aufgetreten: \nDer Zielordner-Name '") + ziel
                + QStringLiteral("' enthält ungültige Zeichen.\n\nDie Kopieren-Funktion wurde für diesen "
                                 "Ordner deaktiviert.") });
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        QVERIFY(QFile::exists(a));
        QCOMPARE(u.ui.statusMeldungen, QStringList { QStringLiteral("0 Datei(en) hinzugefügt") });
    }

    // "Abbrechen" bei einer Datei, die im Zielordner schon liegt, bricht das
    // Hinzufügen ab wie das Fortschrittsfenster: keine Fehlermeldung, keine
    // Frage; was schon verschoben ist, kommt in den Index, die Datei und die
    // folgenden bleiben, wo sie sind, und nicht im Index.
    void abbrechenBeiVorhandenerDatei()
    {
        TestUmgebung u;
        Einrichten(u);
        // Erst die Dateien eines Ordners, dann seine Unterordner: a, b, c.
        u.datei(QStringLiteral("s/a.mp3"), Mp3("a"));
        const QString b = u.datei(QStringLiteral("s/u/b.mp3"), Mp3("b"));
        const QString c = u.datei(QStringLiteral("s/u/v/c.mp3"), Mp3("c"));
        const QString ziel = u.pfad(QStringLiteral("ziel"));
        u.datei(QStringLiteral("ziel/u/b.mp3"), "alt");
        u.ui.verschiebenAntworten = { DateiExistiertWahl::Abbrechen };

        QCOMPARE(OrdnerHinzufügen(u, u.pfad(QStringLiteral("s")), ziel), qint16(0));
        QCOMPARE(u.ui.verschiebenBeschreibungen.size(), 1);
        QCOMPARE(u.ui.meldungsTexte(), QStringList());
        QCOMPARE(u.ui.unerwarteteFragen, 0);
        QCOMPARE(u.ui.statusMeldungen, QStringList { abgebrochen });
        QCOMPARE(IndexPfadListe(u.p), QStringList { ziel + QStringLiteral("/a.mp3") });
        QVERIFY(QFile::exists(b) && QFile::exists(c));
        QCOMPARE(Lesen(ziel + QStringLiteral("/u/b.mp3")), QByteArray("alt"));
        QVERIFY(!QFile::exists(ziel + QStringLiteral("/u/v/c.mp3")));
        QVERIFY(!u.ui.FortschrittSichtbar());
    }

    // Ein Verweis im durchsuchten Ordner auf eine Datei, die schon im
    // Zielordner liegt, beim Hinzufügen mit Zielordner und bei einer
    // Synchronisation in einen Zielordner daneben: er geht nie über sie, auch
    // nicht nach "Ersetzen" (er zeigte auf sich selbst, die Bytes wären weg).
    // Verweis und Datei bleiben, wie sie sind, und der Index nennt nur, was
    // auf der Platte steht.
    void verweisAufDateiImZielordner_data()
    {
        QTest::addColumn<bool>("synchronisieren");
        QTest::newRow("Hinzufügen mit Zielordner") << false;
        QTest::newRow("Synchronisieren") << true;
    }
    void verweisAufDateiImZielordner()
    {
        QFETCH(bool, synchronisieren);
        TestUmgebung u;
        Einrichten(u);
        const QString datei = u.datei(QStringLiteral("Ziel/a.mp3"), Mp3("a"));
        const QString quelle = u.pfad(QStringLiteral("sync"));
        const QString verweis = quelle + QStringLiteral("/a.mp3");
        QDir().mkpath(quelle);
        QVERIFY(QFile::link(datei, verweis));
        const QString dateiVorher = KnotenText(datei), verweisVorher = KnotenText(verweis);
        u.ui.verschiebenAntworten = {DateiExistiertWahl::Ersetzen, DateiExistiertWahl::Ersetzen};
        if (synchronisieren) {
            u.p.einstellungen.strEinstellungenDateiname = u.pfad(QStringLiteral("musik.kdx"));
            u.p.index.IndexGeladen = true;
            IndexOptionen& o = u.p.indexOptionen;
            o.SyncKeine = 0;
            o.SyncOrdner = Feld<QString> { quelle };
            o.SyncUnterordner = Feld<qint16> { 1 };
            o.SyncZielordner = Feld<QString> { QStringLiteral("../Ziel") };
            u.ui.antworten = { Antwort::Ja, Antwort::Ja };
            IndexSynchronisieren(u.p);
        } else {
            u.ui.antworten = { Antwort::Ja };
            QString ordner = quelle;
            QCOMPARE(EinfachOrdnerHinzufügen(u.p, ordner, AllesZeigen, u.pfad(QStringLiteral("Ziel"))), qint16(-1));
            // Die Meldung des Verschiebens, dann weiter mit dem Ordner.
            QCOMPARE(u.ui.meldungsTexte(),
                QStringList { QStringLiteral("Beim Verschieben der Datei '") + verweis
                    + QStringLiteral("' ist ein Fehler aufgetreten: \n") + VerweisAufZielMeldung(verweis, datei, true)
                    + QStringLiteral("\n\nMöchten Sie mit weiteren Dateien im Ordner '")
                    + ordner + QStringLiteral("' fortfahren?") });
        }
        QCOMPARE(u.ui.verschiebenBeschreibungen, QStringList());
        QCOMPARE(Lesen(datei), Mp3("a"));
        QCOMPARE(KnotenText(datei), dateiVorher);
        QCOMPARE(KnotenText(verweis), verweisVorher);
        for (const QString& pfad : IndexPfadListe(u.p))
            QCOMPARE(Lesen(pfad), Mp3("a"));
    }

    void verschiebenMisslingt_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<int>("fragen");
        QTest::addColumn<int>("hinzugefuegt");
        QTest::newRow("Nein: Schluss, nichts hinzugefügt") << int(Antwort::Nein) << 1 << 0;
        QTest::newRow("Ja: jede Datei bleibt, wo sie ist") << int(Antwort::Ja) << 2 << 2;
    }
    void verschiebenMisslingt()
    {
        QFETCH(int, antwort);
        QFETCH(int, fragen);
        QFETCH(int, hinzugefuegt);
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("v/a.mp3"), Mp3("a"));
        const QString b = u.datei(QStringLiteral("v/b.mp3"), Mp3("b"));
        // Eine Datei, wo der Zielordner sein soll: dorthin lässt sich nichts verschieben.
        const QString ziel = u.datei(QStringLiteral("ziel"), "keine Ordner");
        u.ui.antworten = { Antwort(antwort), Antwort(antwort) };
        QString ordner = u.pfad(QStringLiteral("v"));
        QCOMPARE(EinfachOrdnerHinzufügen(u.p, ordner, AllesZeigen, ziel), qint16(-1));
        QCOMPARE(u.ui.meldungen.size(), fragen);
        QCOMPARE(u.ui.unerwarteteFragen, 0);
        const AufgezeichneteMeldung& m = u.ui.meldungen[0];
        QCOMPARE(m.knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(m.symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY2(m.text.startsWith(QStringLiteral("Beim Verschieben der Datei '")), qPrintable(m.text));
        QVERIFY(m.text.contains(QStringLiteral("' ist ein Fehler aufgetreten: \n")));
        QVERIFY(m.text.endsWith(QStringLiteral("\n\nMöchten Sie mit weiteren Dateien im Ordner '") + ordner
            + QStringLiteral("' fortfahren?")));
        QCOMPARE(u.p.index.IndexAnzahl, hinzugefuegt);
        QVERIFY(QFile::exists(a) && QFile::exists(b));
        if (hinzugefuegt) {
            QStringList pfade = IndexPfadListe(u.p);
            pfade.sort();
            QCOMPARE(pfade, (QStringList { a, b }));
        }
        QCOMPARE(u.ui.statusMeldungen,
            QStringList { QString::number(hinzugefuegt) + QStringLiteral(" Datei(en) hinzugefügt") });
    }

    // Drei Synchronisationen mit Unterordnern, die erste mit "Ja" auf die
    // Frage, ob verschoben werden darf. "@" steht für den ganzen Pfad des
    // Sync-Ordners, "%" für den des Testordners; die Pfade sind relativ zum
    // Testordner, aufbau legt Verweise an (Ortsbau). Was der Index vorher
    // hält ("*" davor; hinter "|" der Pfad, unter dem er es hält), hat
    // fünfmal gespielt und die Bewertung 3.
    void syncVerschiebtNurNeue_data()
    {
        QTest::addColumn<QStringList>("aufbau");
        QTest::addColumn<QString>("sync");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<QStringList>("danach");   // die Dateien, sortiert
        QTest::addColumn<QStringList>("imIndex");  // die Pfade im Index, sortiert; leer: wie danach
        QTest::addColumn<int>("fragen");
        const QStringList ohne;
        QTest::newRow("relativer Zielordner") << ohne << "sync" << "Sortiert" << QStringList { "sync/a.mp3" }
                                              << QStringList { "sync/Sortiert/a.mp3" } << ohne << 1;
        QTest::newRow("ganzer Pfad im Sync-Ordner") << ohne << "sync" << "@/Sortiert" << QStringList { "sync/a.mp3" }
                                                    << QStringList { "sync/Sortiert/a.mp3" } << ohne << 1;
        QTest::newRow("relativer Zielordner zwei Ebenen tief")
            << ohne << "sync" << "Neu/./Sortiert" << QStringList { "sync/x/a.mp3" }
            << QStringList { "sync/Neu/Sortiert/x/a.mp3" } << ohne << 1;
        // Was schon im Zielordner liegt, kommt in den Index, wo es liegt.
        QTest::newRow("neue Datei schon im Zielordner")
            << ohne << "sync" << "Sortiert" << QStringList { "sync/Sortiert/b.mp3" }
            << QStringList { "sync/Sortiert/b.mp3" } << ohne << 0;
        QTest::newRow("Zielordner ist der Sync-Ordner")
            << ohne << "sync" << "@/" << QStringList { "sync/u/a.mp3" } << QStringList { "sync/u/a.mp3" } << ohne << 0;
        // Eine Datei, die der Index hält, behält ihren Eintrag, auch wenn
        // der Zielordner außerhalb liegt; nur die neue geht dorthin.
        QTest::newRow("Eintrag im Sync-Ordner, Zielordner daneben")
            << ohne << "sync" << "../Ziel" << QStringList { "*sync/alt.mp3", "sync/neu.mp3" }
            << QStringList { "Ziel/neu.mp3", "sync/alt.mp3" } << ohne << 1;
        QTest::newRow("Eintrag in einem alten Zielordner im Sync-Ordner")
            << ohne << "sync" << "@/../Ziel" << QStringList { "*sync/Sortiert/alt.mp3" }
            << QStringList { "sync/Sortiert/alt.mp3" } << ohne << 0;
        // Der Zielordner über dem Sync-Ordner hält jede Datei darin: sie
        // bleiben nicht liegen, sondern gehen dorthin.
        QTest::newRow("Zielordner über dem Sync-Ordner")
            << ohne << "sync" << ".." << QStringList { "sync/x/a.mp3" } << QStringList { "x/a.mp3" } << ohne << 1;
        // Derselbe Ort unter zwei Pfaden.
        QTest::newRow("Zielordner ein Verweis in den Sync-Ordner")
            << QStringList { "sync/Sortiert/", "LinkZiel -> sync/Sortiert" } << "sync" << "%/LinkZiel"
            << QStringList { "*sync/Sortiert/alt.mp3|LinkZiel/alt.mp3", "sync/neu.mp3" }
            << QStringList { "sync/Sortiert/alt.mp3", "sync/Sortiert/neu.mp3" }
            << QStringList { "LinkZiel/alt.mp3", "LinkZiel/neu.mp3" } << 1;
        QTest::newRow("Sync-Ordner über einen Verweis, Zielordner mit echtem Pfad")
            << QStringList { "sync/", "S -> sync" } << "S" << "%/sync/Sortiert"
            << QStringList { "*sync/alt.mp3", "sync/neu.mp3" }
            << QStringList { "sync/Sortiert/neu.mp3", "sync/alt.mp3" } << ohne << 1;
        QTest::newRow("neue Datei im Zielordner, der ein Verweis ist")
            << QStringList { "sync/Sortiert/", "LinkZiel -> sync/Sortiert" } << "sync" << "%/LinkZiel"
            << QStringList { "sync/Sortiert/b.mp3" } << QStringList { "sync/Sortiert/b.mp3" } << ohne << 0;
        QTest::newRow("neue Datei im Zielordner, Sync-Ordner über einen Verweis")
            << QStringList { "sync/Sortiert/", "S -> sync" } << "S" << "%/sync/Sortiert"
            << QStringList { "sync/Sortiert/b.mp3" } << QStringList { "sync/Sortiert/b.mp3" }
            << QStringList { "S/Sortiert/b.mp3" } << 0;
        QTest::newRow("Eltern beider ein Verweis")
            << QStringList { "echt/sync/", "E -> echt" } << "E/sync" << "@/Sortiert"
            << QStringList { "*echt/sync/alt.mp3", "echt/sync/neu.mp3" }
            << QStringList { "echt/sync/Sortiert/neu.mp3", "echt/sync/alt.mp3" }
            << QStringList { "E/sync/Sortiert/neu.mp3", "echt/sync/alt.mp3" } << 1;
    }
    void syncVerschiebtNurNeue()
    {
        QFETCH(QStringList, aufbau);
        QFETCH(QString, sync);
        QFETCH(QString, ziel);
        QFETCH(QStringList, dateien);
        QFETCH(QStringList, danach);
        QFETCH(QStringList, imIndex);
        QFETCH(int, fragen);
        TestUmgebung u;
        Einrichten(u);
        Ortsbau bau(u.ordner.path());
        QVERIFY(bau.Anlegen(aufbau));
        u.p.einstellungen.strEinstellungenDateiname = u.pfad(QStringLiteral("musik.kdx"));
        u.p.index.IndexGeladen = true;
        for (QString datei : dateien) {
            const bool vorher = datei.startsWith(u'*');
            if (vorher)
                datei.remove(0, 1);
            const QString unter = datei.section(u'|', 1);
            datei = datei.section(u'|', 0, 0);
            u.datei(datei, Mp3(datei.toUtf8()));
            if (vorher) {
                IndexEintrag& e = ImIndex(u.p, u.pfad(unter.isEmpty() ? datei : unter));
                e.Datei_AngefordertAnzahl = 5;
                e.Tag_ID3v2_Qualität = 3;
            }
        }
        IndexOptionen& o = u.p.indexOptionen;
        o.SyncKeine = 0;
        o.SyncOrdner = Feld<QString> { u.pfad(sync) };
        o.SyncUnterordner = Feld<qint16> { 1 };
        o.SyncZielordner = Feld<QString> { QString(ziel).replace(u'@', u.pfad(sync)).replace(u'%', u.ordner.path()) };
        u.ui.antworten = { Antwort::Ja };

        const auto ganz = [&u](const QStringList& namen) {
            QStringList l;
            for (const QString& n : namen)
                l << u.pfad(n);
            l.sort();
            return l;
        };
        const QStringList vorher = IndexPfadListe(u.p);
        for (int lauf = 1; lauf <= 3; ++lauf) {
            IndexSynchronisieren(u.p);
            QStringList pfade = IndexPfadListe(u.p);
            pfade.sort();
            // Verweisen folgt die Liste nicht: jede Datei steht einmal darin.
            QStringList dort;
            QDirIterator it(u.ordner.path(), { QStringLiteral("*.mp3") }, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                dort << it.next();
            dort.sort();
            QCOMPARE(pfade, ganz(imIndex.isEmpty() ? danach : imIndex));
            QCOMPARE(dort, ganz(danach));
        }
        // Die Einträge von vorher sind dieselben, mit allem, was zu ihnen gehört.
        for (const QString& pfad : vorher) {
            const qint32 e = qint32(IndexPfadListe(u.p).indexOf(pfad)) + 1;
            QVERIFY2(e >= 1, qPrintable(pfad));
            QCOMPARE(u.p.index.IndexEintrag[e].Datei_AngefordertAnzahl, 5);
            QCOMPARE(u.p.index.IndexEintrag[e].Tag_ID3v2_Qualität, quint8(3));
        }
        QCOMPARE(u.ui.meldungen.size(), fragen);
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }
};

QTEST_GUILESS_MAIN(tst_HinzufuegenZielordner)
#include "tst_HinzufuegenZielordner.moc"
