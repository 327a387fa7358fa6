// Importe über die Zwischenablage und abgelegte Dateien: nur lokale
// Dateien, ganze Pfade, was bleibt, wenn ein Speichern wartet.
#include "common/HauptfensterZustand.h"
#include "index/ImporteAufbau.h"

#include <QMimeData>
#include <QUrl>
#include <QtTest>

class tst_ImporteAblegen : public QObject {
    Q_OBJECT

private slots:
    // Zwischenablage: nur lokale Dateien, die Prüfliste zeigt sich immer.
    void zwischenablage()
    {
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
        const QString a = u.datei(QStringLiteral("a b.mp3"), "a");
        const QString b = u.datei(QStringLiteral("c.mp3"), "b");
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(a), QUrl(QStringLiteral("https://example.invalid/x.mp3")),
                       QUrl::fromLocalFile(b)});
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);

        QVERIFY(ZwischenablageEinfügen(u.p, &daten));

        QCOMPARE(prüfliste.gezeigt.size(), 1);
        QCOMPARE(IndexPfadListe(u.p), (QStringList{a, b}));
        // Ohne Dateien sagt die Ablage das, statt "0 Datei(en) hinzugefügt" zu melden.
        const qsizetype status = u.ui.statusMeldungen.size();
        QMimeData nurText;
        nurText.setText(a);
        for (const QMimeData* ohne : std::initializer_list<const QMimeData*>{nullptr, &nurText})
            QVERIFY(ZwischenablageEinfügen(u.p, ohne));
        QCOMPARE(u.ui.meldungsTexte(), (QStringList{"Die Zwischenablage enthält keine Dateien.",
                                                   "Die Zwischenablage enthält keine Dateien."}));
        QCOMPARE(u.ui.statusMeldungen.size(), status);
        QCOMPARE(prüfliste.gezeigt.size(), 1);
    }

    // Die Dateiliste der Zwischenablage bringt ganze Pfade: sie gelten, wie
    // sie sind, auch mit Zeichen, die in freiem Text Namen begrenzen, und ohne Endung.
    void zwischenablageGanzePfade()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("Лист \"1\" | ?.mp3"), "a");
        const QString b = u.datei(QStringLiteral("ohne Endung"), "b");
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);

        QVERIFY(ZwischenablageEinfügen(u.p, &daten));

        QCOMPARE(prüfliste.gezeigt.value(0), Zeilen({{a, true}, {b, true}}));
        // Ohne Endung ist die Datei kein verwalteter Typ.
        QCOMPARE(IndexPfadListe(u.p), QStringList{a});
    }

    void dateiliste_data()
    {
        QTest::addColumn<QByteArray>("liste");
        QTest::addColumn<QStringList>("pfade");
        QTest::newRow("lokal, auch localhost, in jeder Schrift")
            << QByteArray("file:///m/a%20b.mp3\r\nfile://localhost/m/c.mp3\r\nfile:///m/%D0%9C.mp3\r\n")
            << QStringList{"/m/a b.mp3", "/m/c.mp3", QStringLiteral("/m/М.mp3")};
        QTest::newRow("fremder Rechner und andere Schemata nicht")
            << QByteArray("file://rechner/m/d.mp3\r\nhttps://example.invalid/e.mp3\r\n") << QStringList{};
        QTest::newRow("Schrägstriche am Anfang zählen einmal") << QByteArray("file:////m/h.mp3")
                                                               << QStringList{"/m/h.mp3"};
        QTest::newRow("NUL im Pfad nicht") << QByteArray("file:///m/e%00f.mp3\r\nfile:///m/g.mp3")
                                           << QStringList{"/m/g.mp3"};
    }
    void dateiliste()
    {
        QFETCH(QByteArray, liste);
        QFETCH(QStringList, pfade);
        QMimeData daten;
        daten.setData(QStringLiteral("text/uri-list"), liste);
        QStringList gelesen;
        for (const QString& p : DateilisteLesen(daten))
            gelesen << p;
        QCOMPARE(gelesen, pfade);
    }

    // Abgelegt: ein Ordner, zwei Dateien, eine Playliste (auch in
    // Großbuchstaben), Unbekanntes bleibt liegen.
    void ablegen()
    {
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
        const QString o1 = u.datei(QStringLiteral("Ordner/o1.mp3"), "1");
        const QString o2 = u.datei(QStringLiteral("Ordner/Unter/o2.mp3"), "2");
        const QString d1 = u.datei(QStringLiteral("d1.mp3"), "3");
        const QString d2 = u.datei(QStringLiteral("d2.mp3"), "4");
        const QString l1 = u.datei(QStringLiteral("Listen/l1.mp3"), "5");
        const QString liste = u.datei(QStringLiteral("Listen/LISTE.M3U"), "#EXTM3U\nl1.mp3\n");
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(u.pfad("Ordner")), QUrl::fromLocalFile(d1),
                       QUrl::fromLocalFile(u.pfad("gibtsnicht.mp3")), QUrl::fromLocalFile(liste),
                       QUrl::fromLocalFile(d2), QUrl(QStringLiteral("https://example.invalid/a.mp3"))});
        int fokus = 0;
        u.p.importe.HauptfensterFokus = [&] { ++fokus; };

        DragDrop(u.p, daten);

        // Der Ordner zuerst, dann die Playliste, zuletzt die Dateien in einem Zug.
        QCOMPARE(IndexPfadListe(u.p), (QStringList{o1, o2, l1, d1, d2}));
        QVERIFY(prüfliste.gezeigt.isEmpty());
        QCOMPARE(u.ui.statusMeldungen.last(), QStringLiteral("5 Datei(en) hinzugefügt"));
        QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, 5);
        QCOMPARE(fokus, 1);
    }

    // Wartet ein Speichern des Index auf die Sperre seines Ordners, bleibt
    // das Abgelegte liegen (false), bis es fertig ist: neue Einträge
    // änderten sonst den Index, den es eben schrieb.
    void ablegenWartetAufDasSpeichern()
    {
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
        const QString d1 = u.datei(QStringLiteral("d1.mp3"), "3");
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(d1)});
        u.p.index.IndexWirdGespeichert = true;
        QVERIFY(!DragDrop(u.p, daten));
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        QVERIFY(!u.p.index.IndexGeändert);
        QVERIFY(u.ui.statusMeldungen.isEmpty());
        u.p.index.IndexWirdGespeichert = false;
        QVERIFY(DragDrop(u.p, daten));
        QCOMPARE(IndexPfadListe(u.p), QStringList{d1});
    }

    void ablegenOhneDateien()
    {
        TestUmgebung u;
        Einrichten(u);
        QMimeData text;
        text.setText(QStringLiteral("/etc/hosts"));
        DragDrop(u.p, text);
        QMimeData fremd;
        fremd.setUrls({QUrl(QStringLiteral("https://example.invalid/a.mp3"))});
        DragDrop(u.p, fremd);
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        QVERIFY(u.ui.statusMeldungen.isEmpty());

        // Nichts Brauchbares unter den Pfaden: die Meldung mit 0 kommt trotzdem.
        DragDropVerarbeiten(u.p, FeldAus({u.pfad("gibtsnicht.mp3")}));
        QCOMPARE(u.ui.statusMeldungen, QStringList{"0 Datei(en) hinzugefügt"});
    }
};

QTEST_GUILESS_MAIN(tst_ImporteAblegen)
#include "tst_ImporteAblegen.moc"
