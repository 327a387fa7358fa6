// Die Zielordner, die der Kopierdialog für die erste gewählte Datei
// vorschlägt, und Pfade mit "..", die aus dem gewählten Ordner führten.
#include "common/IndexEintrag.h"
#include "fileops/Kopieren.h"
#include "platform/Zwischennamen.h"
#include "support/Dateihilfen.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QtTest>

class tst_Kopieren : public QObject {
    Q_OBJECT

private slots:
    // Untersucht wird die Datei des letzten Index-Pfads (ihr Ordner steht
    // also nie vorn im Index). v1/v2: "-" ohne Tag, sonst Interpret und Album
    // durch "|" getrennt (auch leer).
    void vorschlaege_data()
    {
        QTest::addColumn<QStringList>("pfade");
        QTest::addColumn<QString>("v1");
        QTest::addColumn<QString>("v2");
        QTest::addColumn<QStringList>("erwartet");
        // sänger differs from SÄNGER only in case, and Lieder occurs twice; the expected lists
        // show each of these folders once, in index order.
        const QStringList andere{"/m/SÄNGER/x.mp3", "/m/Lieder/y.mp3", "/m/Anders/z.mp3", "/m/sänger/w.mp3",
                                 "/m/Lieder/v.mp3"};
        // The name splits at " - " into Sänger and Lied. Sänger matches /m/SÄNGER regardless of
        // case and Lied matches /m/Lieder, while the own folder always comes first.
        QTest::newRow("ohne Tags: Sänger und Lied aus dem Namen")
            << (andere + QStringList{"/m/Eigen/Sänger - Lied.mp3"}) << "-" << "-"
            << QStringList{"/m/Eigen", "/m/SÄNGER", "/m/Lieder"};
        // The double separator yields an empty keyword, which every folder contains, so /m/Anders
        // joins; /m/sänger still does not appear beside /m/SÄNGER.
        QTest::newRow("leeres Stichwort: jeder Ordner")
            << (andere + QStringList{"/m/Eigen/Sänger -  - Lied.mp3"}) << "-" << "-"
            << QStringList{"/m/Eigen", "/m/SÄNGER", "/m/Lieder", "/m/Anders"};
        // A read v1 tag with empty artist and album is taken as it stands: neither the v2 artist
        // Anders nor the file name adds a folder.
        QTest::newRow("v1 da, aber leer: nur der eigene Ordner")
            << (andere + QStringList{"/m/Eigen/Sänger - Lied.mp3"}) << "|" << "Anders|" << QStringList{"/m/Eigen"};
        // With both tags read, the v1 album Lieder decides and the v2 artist Anders is not looked
        // at.
        QTest::newRow("v1 vor v2") << (andere + QStringList{"/m/Eigen/a.mp3"}) << "|Lieder" << "Anders|"
                                   << QStringList{"/m/Eigen", "/m/Lieder"};
        // Case is ignored, so "ANDERS" finds /m/Anders. The result follows index order, SÄNGER
        // before Anders, not the order of the keywords.
        QTest::newRow("v2 ohne v1") << (andere + QStringList{"/m/Eigen/a.mp3"}) << "-" << "ANDERS|Sänger"
                                    << QStringList{"/m/Eigen", "/m/SÄNGER", "/m/Anders"};
        QTest::newRow("kein Treffer: der eigene Ordner steht trotzdem")
            << (andere + QStringList{"/m/Eigen/Neu.mp3"}) << "-" << "-" << QStringList{"/m/Eigen"};
        // The own folder /m/lied is compared with case, so /m/LIED appears as well, unlike two
        // matches that differ only in case.
        QTest::newRow("nur in der Schreibweise anders: zweimal")
            << QStringList{"/m/LIED/b.mp3", "/m/Alte Lieder/c.mp3", "/m/lied/Lied.mp3"} << "-" << "-"
            << QStringList{"/m/lied", "/m/LIED", "/m/Alte Lieder"};
    }
    void vorschlaege()
    {
        QFETCH(QStringList, pfade);
        QFETCH(QString, v1);
        QFETCH(QString, v2);
        TestUmgebung u;
        for (const QString& pfad : pfade)
            ImIndex(u.p, pfad);
        // The entry under test is the last one added.
        const qint32 eintrag = u.p.index.IndexAnzahl;
        IndexEintrag& e = u.p.index.IndexEintrag[eintrag];
        // "-" leaves the tag unread; otherwise the part after '|' is the album, which is empty
        // when nothing follows.
        if (v1 != QLatin1String("-")) {
            e.TAG_Gelesen[0] = 1;
            e.Tag_ID3v1_Interpret = v1.section(u'|', 0, 0);
            e.Tag_ID3v1_Album = v1.section(u'|', 1, 1);
        }
        if (v2 != QLatin1String("-")) {
            e.TAG_Gelesen[1] = 1;
            e.Tag_ID3v2_TPE1 = v2.section(u'|', 0, 0);
            e.Tag_ID3v2_TALB = v2.section(u'|', 1, 1);
        }
        QTEST(KopierenVorschläge(u.p, eintrag), "erwartet");
        // An entry number past the end of the index gives no suggestions.
        QVERIFY(KopierenVorschläge(u.p, eintrag + 1).isEmpty());
    }

    // Mit Ordnerstruktur: ein Pfad, der bereinigt nicht unter dem Zielordner
    // liegt, wird nicht kopiert, sondern gemeldet, mit der Frage nach der
    // nächsten Datei. "%T" ist der temporäre Ordner ohne das führende "/";
    // "Stick" darin ist ein Wechselmedium. erwartet: wo die Kopie unter dem
    // Zielordner liegt, leer, wenn sie nicht entsteht.
    void ausserhalbDesZielordners_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("zwei .. über die Wurzel") << "/a/../../x.mp3" << "";
        QTest::newRow("aus /tmp nach /etc") << "/tmp/../../etc/x.mp3" << "";
        // "/tmp/../.." cleans to the root, so the source is the existing a.mp3. Its mirrored path
        // under the target, Ziel/tmp/../../…, cleans to a place outside Ziel and is rejected.
        QTest::newRow("vorhandene Datei, .. führt neben den Zielordner") << "/tmp/../../%T/Musik/a.mp3" << "";
        QTest::newRow("gewöhnlicher Pfad") << "/%T/Musik/a.mp3" << "%T/Musik/a.mp3";
        QTest::newRow(".. bleibt im Zielordner") << "/%T/Musik/../Musik/a.mp3" << "%T/Musik/a.mp3";
        // On a removable medium the mirrored structure starts at the medium's root, so only
        // Musik/b.mp3 is kept under the target.
        QTest::newRow("unter der Wurzel eines Wechselmediums") << "/%T/Stick/Musik/b.mp3" << "Musik/b.mp3";
        // The link is followed to the medium's root, giving the same relative path as the direct
        // route.
        QTest::newRow("über einen Verweis auf die Wurzel eines Wechselmediums")
            << "/%T/StickVerweis/Musik/b.mp3" << "Musik/b.mp3";
    }
    void ausserhalbDesZielordners()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, erwartet);
        TestUmgebung u;
        HinzufügenEinrichten(u, QStringLiteral("000"));
        FalscheLaufwerke laufwerke;
        // Root becomes a fixed drive and the Stick subfolder a removable medium named STICK.
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        laufwerke.hinzufügen(u.pfad(QStringLiteral("Stick")), FalscheLaufwerke::Art::Wechsel, QStringLiteral("STICK"));
        u.p.wechselmedien.laufwerke = &laufwerke;
        // The temporary path without its leading '/', as it appears when the structure is mirrored
        // under the target.
        const QString t = u.ordner.path().mid(1);
        u.datei(QStringLiteral("Musik/a.mp3"), "a");
        u.datei(QStringLiteral("Stick/Musik/b.mp3"), "b");
        QVERIFY(QFile::link(u.pfad(QStringLiteral("Stick")), u.pfad(QStringLiteral("StickVerweis"))));
        // A second file after the source shows that the run goes on once the rejection is
        // answered.
        const QString danach = u.datei(QStringLiteral("danach.mp3"), "danach");
        const QString quelle = QString(pfad).replace(QStringLiteral("%T"), t);
        // Only sources under Stick get the medium name, so only those rows are tied to the
        // removable drive.
        ImIndex(u.p, quelle, quelle.contains(QStringLiteral("Stick")) ? QStringLiteral("STICK") : QString());
        ImIndex(u.p, danach);
        const QString ordner = u.pfad(QStringLiteral("Ziel/"));
        KopierenEingaben e;
        e.ordner = ordner;
        e.strukturÜbernehmen = true;
        // One Yes answers the continue question in the rejecting rows; the other rows leave it
        // unused, and unerwarteteFragen confirms that no question went unanswered.
        u.ui.antworten = {Antwort::Ja};

        const KopierenLauf lauf = DateienKopierenVerschieben(u.p, Feld<qint32>{1, 2}, e);

        const QStringList meldungen = u.ui.meldungsTexte();
        QCOMPARE(u.ui.unerwarteteFragen, 0);
        // Escaping paths must not have created folders beside the target folder.
        QVERIFY(!QFile::exists(u.pfad(QStringLiteral("tmp"))));
        QVERIFY(!QFile::exists(u.pfad(QStringLiteral("etc"))));
        // danach.mp3 is copied with its mirrored structure in every row.
        QCOMPARE(Lesen(ordner + t + QStringLiteral("/danach.mp3")), QByteArray("danach"));
        if (erwartet.isEmpty()) {
            // Only danach.mp3 counts as done.
            QCOMPARE(lauf.erledigt, 1);
            QCOMPARE(meldungen,
                     QStringList{QStringLiteral("Beim Kopieren oder Verschieben von Dateien ist ein Fehler aufgetreten.\n"
                                                "Die Datei '")
                                 + quelle + QStringLiteral("' läge außerhalb des Zielordners '") + ordner
                                 + QStringLiteral("'.\n\nMöchten Sie mit der nächsten Datei fortfahren?")});
            QCOMPARE(u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
            return;
        }
        QCOMPARE(meldungen, QStringList());
        QCOMPARE(lauf.erledigt, 2);
        // The expected path gets the same substitution as the source.
        const QString ziel = ordner + QString(erwartet).replace(QStringLiteral("%T"), t);
        QCOMPARE(Lesen(ziel), Lesen(quelle));
    }

    // Ein Lauf liest den Zielordner nach Resten abgebrochener Kopien einmal,
    // bei der ersten Datei, nicht bei jeder: der Rest, der vorher da war, geht;
    // eine Datei mit dem Namen eines Rests, die der Lauf selbst als erste
    // hineinkopiert, bleibt bis zum Ende des Laufs. Der nächste Lauf räumt neu.
    void resteEinmalJeLauf()
    {
        TestUmgebung u;
        HinzufügenEinrichten(u, QStringLiteral("000"));
        const QString rest
            = u.datei("Ziel/" + QString::fromLatin1(ZwischennameBilden(".~kopie-")), "Rest eines Abbruchs");
        const QString wieRest = QString::fromLatin1(ZwischennameBilden(".~kopie-"));
        // This file's name has the leftover form, but it is copied after the scan and so survives
        // the run.
        ImIndex(u.p, u.datei("a/" + wieRest, "wie ein Rest"));
        ImIndex(u.p, u.datei(QStringLiteral("a/Lied.mp3"), "Lied"));
        ImIndex(u.p, u.datei(QStringLiteral("b/Zwei.mp3"), "Zwei"));
        KopierenEingaben e;
        e.ordner = u.pfad(QStringLiteral("Ziel/"));

        // Both files are done, because a leftover-like name does not stop the copy.
        QCOMPARE(DateienKopierenVerschieben(u.p, Feld<qint32>{1, 2}, e).erledigt, 2);
        QVERIFY(!QFile::exists(rest));
        QCOMPARE(Lesen(e.ordner + wieRest), QByteArray("wie ein Rest"));
        QCOMPARE(Lesen(e.ordner + QStringLiteral("Lied.mp3")), QByteArray("Lied"));

        // The next run scans again and now removes the leftover-named file from the first run; the
        // listing includes hidden files, so any remaining leftover would show.
        QCOMPARE(DateienKopierenVerschieben(u.p, Feld<qint32>{3}, e).erledigt, 1);
        QCOMPARE(QDir(e.ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("Lied.mp3"), QStringLiteral("Zwei.mp3")}));
        QCOMPARE(u.ui.meldungsTexte(), QStringList());
    }
};

QTEST_MAIN(tst_Kopieren)
#include "tst_Kopieren.moc"
