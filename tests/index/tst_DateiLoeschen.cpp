// DateiLöschen in einem Ordner, in den auch ein anderer Benutzer schreibt: er
// tauscht den Namen, nachdem die Datei gefunden ist und bevor sich ihre
// Rechte ändern, gegen einen Verweis oder einen festen Verweis auf eine
// private Datei. Die behält ihre Rechte; eine schreibgeschützte Datei wird
// trotzdem gelöscht, auch auf einem Dateisystem, das sie erst nach dem
// Aufheben des Schreibschutzes entfernen lässt.
#include "common/Hilfen.h"
#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

class tst_DateiLoeschen : public QObject {
    Q_OBJECT

private slots:
    // tausch: "" keiner, "verweis" auf die private Datei, "fest" ein fester
    // Verweis auf sie, "zweiter Name": die Datei hat noch einen Namen.
    void nameGetauscht_data()
    {
        QTest::addColumn<QString>("tausch");
        QTest::addColumn<bool>("verweigert");
        QTest::addColumn<bool>("ohneRoot");
        const struct {
            const char* name;
            const char* tausch;
            bool verweigert;
        } fälle[] = {
            {"schreibgeschützt", "", false},
            {"schreibgeschützt, das Dateisystem verweigert", "", true},
            {"gegen einen Verweis getauscht", "verweis", false},
            {"gegen einen Verweis getauscht, das Dateisystem verweigert", "verweis", true},
            {"gegen einen festen Verweis getauscht", "fest", false},
            {"gegen einen festen Verweis getauscht, das Dateisystem verweigert", "fest", true},
            {"mit zweitem Namen, das Dateisystem verweigert", "zweiter Name", true},
        };
        for (const bool ohneRoot : {false, true})
            for (const auto& f : fälle)
                QTest::addRow("%s%s", f.name, ohneRoot ? " (ohne root, geteilter Ordner)" : "")
                    << QString::fromUtf8(f.tausch) << f.verweigert << ohneRoot;
    }
    void nameGetauscht()
    {
        QFETCH(QString, tausch);
        QFETCH(bool, verweigert);
        QFETCH(bool, ohneRoot);
        const auto prüfung = [&] {
            QTemporaryDir geteilt;
            QVERIFY(geteilt.isValid());
            QVERIFY(::chmod(QFile::encodeName(geteilt.path()).constData(), 0777) == 0);
            const QString pfad = geteilt.filePath(QStringLiteral("lied.mp3"));
            const QString weg = geteilt.filePath(QStringLiteral("lied.weg"));
            const QString zweit = geteilt.filePath(QStringLiteral("zweit.mp3"));
            // Im selben Ordner: ein fester Verweis geht nur auf demselben Datenträger.
            const QString fremd = geteilt.filePath(QStringLiteral("privat"));
            DateiSchreiben(pfad, "lied");
            DateiSchreiben(fremd, "geheim");
            QVERIFY(::chmod(QFile::encodeName(fremd).constData(), 0600) == 0);
            QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0444) == 0);
            if (tausch == u"zweiter Name")
                QVERIFY(::link(QFile::encodeName(pfad).constData(), QFile::encodeName(zweit).constData()) == 0);
            int gerufen = 0;
            LöschenHakenSetzen(
                [&](const QString& gefunden) {
                    ++gerufen;
                    QCOMPARE(gefunden, pfad);
                    if (tausch != u"verweis" && tausch != u"fest")
                        return;
                    Tauschen(pfad, weg, fremd, tausch);
                },
                verweigert ? SchreibschutzVerweigert : std::function<int(const QByteArray&)>());
            const bool gelöscht = DateiLöschen(pfad);
            LöschenHakenSetzen({});

            QVERIFY(gelöscht);
            QCOMPARE(Rechte(pfad), -1);
            QCOMPARE(Rechte(fremd), 0600);
            QCOMPARE(Lesen(fremd), QByteArray("geheim"));
            // Die Rechte ändern sich nur, wo das Entfernen an ihnen scheiterte.
            QCOMPARE(gerufen, verweigert ? 1 : 0);
            // Die gefundene Datei bleibt unter ihrem anderen Namen, wie sie war.
            if (tausch == u"zweiter Name")
                QCOMPARE(Rechte(zweit), 0444);
            if (gerufen > 0 && (tausch == u"verweis" || tausch == u"fest"))
                QCOMPARE(Rechte(weg), 0444);
        };
        if (ohneRoot)
            QVERIFY2(OhneRoot(prüfung), "ohne die Rechte von root");
        else
            prüfung();
    }

    // Scheitert auch der zweite Versuch (der Ordner nimmt keine Änderung an),
    // bleibt die Datei mit ihrem Schreibschutz.
    void verweigertBleibtSchreibgeschuetzt()
    {
        const auto prüfung = [] {
            QTemporaryDir ordner;
            QVERIFY(ordner.isValid());
            const QString fest = ordner.filePath(QStringLiteral("fest"));
            QVERIFY(QDir().mkdir(fest));
            const QString pfad = fest + QStringLiteral("/lied.mp3");
            DateiSchreiben(pfad, "lied");
            QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0444) == 0);
            QVERIFY(::chmod(QFile::encodeName(fest).constData(), 0555) == 0);
            LöschenHakenSetzen({}, SchreibschutzVerweigert);
            const bool gelöscht = DateiLöschen(pfad);
            LöschenHakenSetzen({});
            (void)::chmod(QFile::encodeName(fest).constData(), 0755);
            QVERIFY(!gelöscht);
            QCOMPARE(Rechte(pfad), 0444);
        };
        QVERIFY2(OhneRoot(prüfung), "ohne die Rechte von root");
    }
};

QTEST_GUILESS_MAIN(tst_DateiLoeschen)
#include "tst_DateiLoeschen.moc"
