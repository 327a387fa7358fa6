// Derselbe Ort unter zwei Pfaden kommt einmal in den Index, auf jedem Weg,
// auf dem Dateien hinzukommen: der Ordner über einen Verweis und mit seinem
// echten Pfad, als zweite Einhängung oder als "x/.", eine Datei über einen
// Verweis oder einen festen Verweis unter anderem Namen.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "index/Hinzufuegen.h"
#include "index/HinzufuegenAufbau.h"
#include "index/Importe.h"
#include "index/Listenpflege.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/Ortsbau.h"
#include "support/TestUmgebung.h"

#include <QMimeData>
#include <QUrl>
#include <QtTest>

namespace {

// Each value names one route by which files reach the index; the data rows carry it as an int in
// the "weg" column, and Hinzufügen dispatches on it.
enum class Weg { Ordner, Dateien, DateiMitNamen, Playliste, Zwischenablage, Ablegen, Synchronisation };

// Fügt die Dateien (oder, wo der Weg einen Ordner nimmt, ihren Ordner) auf
// dem Weg hinzu; true, wenn er bis zum Ende lief.
bool Hinzufügen(TestUmgebung& u, Weg weg, const QString& ordner, const QStringList& dateien)
{
    Programm& p = u.p;
    // One path per line with a trailing newline, UTF-8 encoded, e.g. {"/t/a.mp3", "/t/b.mp3"}
    // becomes "/t/a.mp3\n/t/b.mp3\n"; only the name-list and playlist routes write it to a file
    // and read it back.
    const QByteArray zeilen = dateien.join(QLatin1Char('\n')).toUtf8() + '\n';
    switch (weg) {
    case Weg::Ordner:
        // For the folder and plain-file routes, a return value of -1 counts as running to the end;
        // any other value makes Hinzufügen return false.
        return OrdnerHinzufügen(u, ordner) == -1;
    case Weg::Dateien:
        return EinfachDateiHinzufügen(p, FeldAus(dateien), AllesZeigen) == -1;
    case Weg::DateiMitNamen:
        return DateiMitDateinamenLesen(p, u.datei(QStringLiteral("namen.txt"), zeilen), true, true, true, false);
    case Weg::Playliste:
        return PlaylistLesen(p, u.datei(QStringLiteral("liste.m3u"), zeilen), true, true, false);
    case Weg::Zwischenablage: {
        // The clipboard route receives the files as local-file URLs in a QMimeData, one URL per
        // path in the given order.
        QMimeData daten;
        QList<QUrl> adressen;
        for (const QString& d : dateien)
            adressen << QUrl::fromLocalFile(d);
        daten.setUrls(adressen);
        return ZwischenablageEinfügen(p, &daten);
    }
    case Weg::Ablegen:
        // Dropping hands over only the folder, never the file list, and its result is not checked,
        // so this route always reports success.
        DragDropVerarbeiten(p, FeldAus({ ordner }));
        return true;
    case Weg::Synchronisation:
        // The sync options are replaced by one-element lists that name just this folder, so each
        // call syncs only the folder of the current pass; the result of IndexSynchronisieren is
        // not checked.
        p.indexOptionen.SyncKeine = 0;
        p.indexOptionen.SyncOrdner = Feld<QString> { ordner };
        p.indexOptionen.SyncUnterordner = Feld<qint16> { 1 };
        p.indexOptionen.SyncZielordner = Feld<QString> { QString() };
        IndexSynchronisieren(p);
        return true;
    }
    // Reached only for an int that matches no Weg value.
    return false;
}

} // namespace

class tst_HinzufuegenOrte : public QObject {
    Q_OBJECT

private slots:
    // Zwei Lieder in "echt", einmal unter ihren echten Pfaden hinzugefügt
    // und einmal unter zweiten (in beiden Reihenfolgen). zweit: der Ordner
    // des zweiten Wegs; die Lieder heißen dort wie in "echt", außer wo
    // namen sie nennt.
    void zweiterWegBringtNichtsNeues_data()
    {
        QTest::addColumn<int>("weg");
        QTest::addColumn<QStringList>("aufbau");
        QTest::addColumn<QString>("zweit");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<bool>("zweiterZuerst");
        // umkehrbar: auch mit dem zweiten Weg zuerst. Ein Verweis unter
        // anderem Namen im Index fällt dem Hinzufügen seines Ziels nicht auf:
        // das hieße, jeden Eintrag anzusehen.
        const struct {
            const char* name;
            // Lines for Ortsbau::Anlegen; each row's name describes what its lines build beside
            // "echt".
            QStringList aufbau;
            QString zweit;
            QStringList namen;
            // False only for the soft links under another name, so that form gets no row with the
            // second route first.
            bool umkehrbar;
        } formen[] = {
            { "Ordner über einen Verweis", { "L -> echt" }, "L", {}, true },
            { "Ordner zweimal eingehängt", { "B/", "B @ echt" }, "B", {}, true },
            { "Ordner als x/.", {}, "echt/.", {}, true },
            { "Verweise auf die Lieder unter anderem Namen",
                { "andere/x.mp3 -> echt/a.mp3", "andere/y.mp3 -> echt/b.mp3" }, "andere", { "x.mp3", "y.mp3" }, false },
            { "feste Verweise unter anderem Namen", { "andere/x.mp3 => echt/a.mp3", "andere/y.mp3 => echt/b.mp3" },
                "andere", { "x.mp3", "y.mp3" }, true },
        };
        const struct {
            const char* name;
            Weg weg;
        } wege[] = { { "Ordner", Weg::Ordner }, { "Dateien", Weg::Dateien }, { "Datei mit Dateinamen", Weg::DateiMitNamen },
            { "Playliste", Weg::Playliste }, { "Zwischenablage", Weg::Zwischenablage }, { "Ablegen", Weg::Ablegen },
            { "Synchronisation", Weg::Synchronisation } };
        // Every route is crossed with every form, plus a reversed row for each reversible form: 7
        // routes × (5 + 4) = 63 rows.
        for (const auto& w : wege) {
            for (const auto& f : formen) {
                for (const bool zweiterZuerst : { false, true })
                    if (!zweiterZuerst || f.umkehrbar)
                        QTest::addRow("%s: %s%s", w.name, f.name, zweiterZuerst ? ", der zweite Weg zuerst" : "")
                            << int(w.weg) << f.aufbau << f.zweit << f.namen << zweiterZuerst;
            }
        }
    }
    void zweiterWegBringtNichtsNeues()
    {
        QFETCH(int, weg);
        QFETCH(QStringList, aufbau);
        QFETCH(QString, zweit);
        QFETCH(QStringList, namen);
        QFETCH(bool, zweiterZuerst);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.strEinstellungenDateiname = u.pfad(QStringLiteral("musik.kdx"));
        u.p.index.IndexGeladen = true;
        const QStringList echt { u.datei(QStringLiteral("echt/a.mp3"), Mp3("a")),
            u.datei(QStringLiteral("echt/b.mp3"), Mp3("b")) };
        Ortsbau bau(u.ordner.path());
        QVERIFY(bau.Anlegen(aufbau));
        // A form that Ortsbau cannot mount is skipped with its Grund as the message, rather than
        // reported as a failure.
        if (bau.einhängFehler() != 0)
            QSKIP(qPrintable(bau.Grund()));
        QStringList zweite;
        // With no names, the second paths mirror "echt", e.g. zweit "L" gives L/a.mp3 and L/b.mp3,
        // both resolved by bau.pfad.
        for (const QString& name : namen.isEmpty() ? QStringList { "a.mp3", "b.mp3" } : namen)
            zweite << bau.pfad(zweit + QLatin1Char('/') + name);

        const struct {
            QString ordner;
            QStringList dateien;
        } zuerst { u.pfad(QStringLiteral("echt")), echt }, dann { bau.pfad(zweit), zweite };
        // The structured bindings refer to zuerst or dann, so zweiterZuerst only swaps which pair
        // is added first; both passes still use the same route.
        const auto& [ersterOrdner, ersteDateien] = zweiterZuerst ? dann : zuerst;
        const auto& [zweiterOrdner, zweiteDateien] = zweiterZuerst ? zuerst : dann;
        QVERIFY(Hinzufügen(u, Weg(weg), ersterOrdner, ersteDateien));
        // The first pass alone must produce exactly two entries, whichever of the two locations it
        // names.
        QCOMPARE(u.p.index.IndexAnzahl, 2);
        // The path list, a marked request count and a cleared change flag are what the second pass
        // must leave untouched; a replaced or rewritten entry would lose the 7, and any new entry
        // would alter the list.
        const QStringList vorher = IndexPfadListe(u.p);
        u.p.index.IndexEintrag[1].Datei_AngefordertAnzahl = 7;
        u.p.index.IndexGeändert = false;

        QVERIFY(Hinzufügen(u, Weg(weg), zweiterOrdner, zweiteDateien));
        QCOMPARE(IndexPfadListe(u.p), vorher);
        QCOMPARE(u.p.index.IndexEintrag[1].Datei_AngefordertAnzahl, 7);
        QVERIFY(!u.p.index.IndexGeändert);
        // Neither pass may have asked the user an unexpected question.
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Nennt ein Durchgang eine Datei auf zwei Wegen, kommt sie einmal hinzu,
    // unter dem Pfad, den er zuerst nennt.
    void zweiWegeImSelbenDurchgang_data()
    {
        QTest::addColumn<QStringList>("aufbau");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QStringList>("erwartet");
        // Every path in these rows is relative to the test folder; ganz resolves them through
        // bau.pfad before the call and the comparison.
        QTest::newRow("Ordner über einen Verweis")
            << QStringList { "L -> echt" } << QStringList { "L/a.mp3", "echt/a.mp3" } << QStringList { "L/a.mp3" };
        QTest::newRow("Punkt im Pfad") << QStringList {} << QStringList { "echt/./a.mp3", "echt/a.mp3" }
                                       << QStringList { "echt/./a.mp3" };
        QTest::newRow("Verweis unter anderem Namen, das Ziel zuerst")
            << QStringList { "echt/v.mp3 -> echt/a.mp3" } << QStringList { "echt/a.mp3", "echt/v.mp3" }
            << QStringList { "echt/a.mp3" };
        // The same link as the row above, but listed first, so the link path is the one that
        // stays.
        QTest::newRow("Verweis unter anderem Namen zuerst")
            << QStringList { "echt/v.mp3 -> echt/a.mp3" } << QStringList { "echt/v.mp3", "echt/a.mp3" }
            << QStringList { "echt/v.mp3" };
        // The hard link is named after its target, so the target path comes first and is the one
        // kept.
        QTest::newRow("fester Verweis") << QStringList { "echt/h.mp3 => echt/a.mp3" }
                                        << QStringList { "echt/a.mp3", "echt/h.mp3" } << QStringList { "echt/a.mp3" };
        // a.mp3 and c.mp3 are different files, so both stay, while the repeated a.mp3 is dropped;
        // the order follows each path's first appearance.
        QTest::newRow("zwei Dateien bleiben zwei")
            << QStringList { "echt/c.mp3" } << QStringList { "echt/a.mp3", "echt/c.mp3", "echt/a.mp3" }
            << QStringList { "echt/a.mp3", "echt/c.mp3" };
    }
    void zweiWegeImSelbenDurchgang()
    {
        QFETCH(QStringList, aufbau);
        QFETCH(QStringList, namen);
        QFETCH(QStringList, erwartet);
        TestUmgebung u;
        Einrichten(u);
        u.datei(QStringLiteral("echt/a.mp3"), Mp3("a"));
        Ortsbau bau(u.ordner.path());
        QVERIFY(bau.Anlegen(aufbau));
        const auto ganz = [&bau](const QStringList& l) {
            QStringList pfade;
            for (const QString& n : l)
                pfade << bau.pfad(n);
            return pfade;
        };
        // All names go into one call, so the duplicates must be caught within a single pass rather
        // than against an earlier index.
        QCOMPARE(EinfachDateiHinzufügen(u.p, FeldAus(ganz(namen)), AllesZeigen), qint16(-1));
        QCOMPARE(IndexPfadListe(u.p), ganz(erwartet));
    }

    // Die Tabelle, in der der Test auf Doppelte nachschlägt, nennt jeden
    // Eintrag mit dem Schlüssel (dem ganzen Pfad oder dem Dateinamen), in
    // der Reihenfolge des Index, auch wenn tausend Einträge ihn teilen.
    void tabelleNenntJedenEintrag_data()
    {
        QTest::addColumn<QStringList>("pfade");
        QTest::addColumn<bool>("nurNamen");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QList<qint32>>("erwartet");
        // Entries 1 to 5: /m/a.mp3 sits at 1, 3 and 5, /m/b.mp3 at 2 and /n/a.mp3 at 4, so the
        // name a.mp3 matches 1, 3, 4 and 5.
        const QStringList wenige { "/m/a.mp3", "/m/b.mp3", "/m/a.mp3", "/n/a.mp3", "/m/a.mp3" };
        QTest::newRow("ein Pfad dreimal") << wenige << false << "/m/a.mp3" << QList<qint32> { 1, 3, 5 };
        QTest::newRow("ein Name in zwei Ordnern") << wenige << true << "a.mp3" << QList<qint32> { 1, 3, 4, 5 };
        QTest::newRow("Name nicht im Index") << wenige << true << "c.mp3" << QList<qint32> {};
        QStringList viele;
        QList<qint32> bilder;
        // Two entries per album: Folder.jpg at 2i − 1 and i.mp3 at 2i, giving 2000 entries in all,
        // with Folder.jpg at 1, 3, …, 1999.
        for (int i = 1; i <= 1000; ++i) {
            viele << QStringLiteral("/Album %1/Folder.jpg").arg(i) << QStringLiteral("/Album %1/%1.mp3").arg(i);
            bilder << 2 * i - 1;
        }
        QTest::newRow("ein Name in tausend Ordnern") << viele << true << "Folder.jpg" << bilder;
        // 517.mp3 is the second entry of album 517, at 2 × 517 = 1034, the only match among the
        // 2000.
        QTest::newRow("einer der anderen daneben") << viele << true << "517.mp3" << QList<qint32> { 1034 };
    }
    void tabelleNenntJedenEintrag()
    {
        QFETCH(QStringList, pfade);
        QFETCH(bool, nurNamen);
        QFETCH(QString, schluessel);
        QFETCH(QList<qint32>, erwartet);
        TestUmgebung u;
        for (const QString& pfad : pfade)
            ImIndex(u.p, pfad);
        // nurNamen picks the key named in the row comment: the file name when true, the whole path
        // when false.
        IndexPfadTabelle tabelle(nurNamen);
        QVERIFY(tabelle.Bereitstellen(u.p.index));
        QList<qint32> gefunden;
        // The callback records each entry number in the order Finden reports it, and the
        // comparison checks that order as well as the set.
        tabelle.Finden(u.p.index, schluessel, [&](qint32 e) {
            gefunden << e;
            return false;
        });
        QCOMPARE(gefunden, erwartet);
    }
};

// Runs the test class under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(tst_HinzufuegenOrte)
#include "tst_HinzufuegenOrte.moc"
