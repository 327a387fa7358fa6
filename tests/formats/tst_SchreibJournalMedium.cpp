// Das Journal und ein anderer Datenträger im selben Laufwerk: der Eintrag
// eines abgebrochenen Speicherns geht nur, wenn der Ordner der Datei auf
// demselben Dateisystem liegt wie beim Schreiben (Gerätenummer und Kennung).
// Die Regel mit einer gesetzten Kennung, das Lesen der Kennung aus Abbildern,
// und mit echten Dateisystemen zwei ext4-Abbilder nacheinander im selben
// Loop-Gerät und am selben Einhängepunkt (braucht root und ein freies
// Loop-Gerät). Liegt der Datenordner auf einem Medium, das fehlt, entsteht
// unter dessen leerem Platz kein Journal.
#include "formats/SchreibJournal.h"
#include "EditorDatei.h"
#include "JournalLage.h"
#include "SchreibPruefung.h"

#include "formats/Id3v1Schreiben.h"
#include "formats/JournalEintrag.h"
#include "platform/Datentraeger.h"
#include "support/Dateihilfen.h"
#include "support/Medienplaetze.h"
#include "support/Programmlauf.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace journaltest;
using namespace schreiben;

namespace {

quint64 Gerät(const QString& pfad)
{
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? quint64(st.st_dev) : 0;
}

} // namespace

class tst_SchreibJournalMedium : public QObject {
    Q_OBJECT

private slots:
    // Der Datenordner liegt auf einem Stick, der fehlt; unter seinem leeren
    // Platz (unter dem Ordner eines Benutzers oder direkt unter /media) blieb
    // nichts, ein Datenordner oder ein leeres Journal. Das Speichern an Ort
    // und Stelle scheitert wie jeder Schreiber des Datenordners (Fehler 68,
    // mit dem Hinweis zur Datei), legt dort nichts an und lässt die Datei.
    void journalAufFehlendemMedium_data()
    {
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("rest"); // unter dem Platz: "", "Daten" oder "Daten/schreibjournal.d"
        for (const char* ort : { "media/anna/STICK", "media/STICK" }) {
            QTest::addRow("%s: nichts blieb", ort) << QString::fromLatin1(ort) << QString();
            QTest::addRow("%s: der Datenordner blieb", ort) << QString::fromLatin1(ort) << "Daten";
            QTest::addRow("%s: ein leeres Journal blieb", ort) << QString::fromLatin1(ort) << "Daten/schreibjournal.d";
            // Ein verstümmelter Eintrag: ein Nachholen legte ihn beiseite.
            QTest::addRow("%s: ein Journal mit einem Platz blieb", ort)
                << QString::fromLatin1(ort) << "Daten/schreibjournal.d/offen-1";
        }
    }
    void journalAufFehlendemMedium()
    {
        QFETCH(QString, ort);
        QFETCH(QString, rest);
        const QByteArray alt = Audio(5000, 1) + bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17);
        EditorDatei d(alt);
        const Medienplätze plätze(d.u.pfad("wurzel"));
        const QString platz = d.u.pfad("wurzel/" + ort);
        if (rest.endsWith("offen-1")) {
            QVERIFY(QDir().mkpath(platz + "/Daten/schreibjournal.d"));
            QVERIFY(Anlegen(platz + "/" + rest, "TBJ3 verstümmelt"));
        } else {
            QVERIFY(QDir().mkpath(platz + "/" + rest));
        }
        d.u.p.datenOrdner = platz + "/Daten";
        const QStringList vorher = OrdnerBaum(platz);

        QString meldung;
        QVERIFY(!Mp3TAGSpeichernV1(d.u.p, d.editor, 1, Id3v1Block("Neu"), meldung));
        QCOMPARE(meldung,
            "Der ID3v1-TAG der Datei '" + d.pfad
                + "' konnte nicht gespeichert werden.\nAuf die Datei kann nicht zugegriffen werden (Fehler 68).\n\n"
                + d.u.p.konstanten.DateiFehlerHinweis);
        QCOMPARE(Inhalt(d.pfad), alt);
        QCOMPARE(OrdnerBaum(platz), vorher);
        // Auch das Nachholen beim Start rührt dort nichts an.
        QVERIFY(!SchreibJournalNachholen(d.u.p));
        QCOMPARE(OrdnerBaum(platz), vorher);
    }

    // Steckt im Laufwerk ein anderer Datenträger, der den Ordner hat, aber
    // nicht die Datei (gleiche Gerätenummer, anderes Dateisystem), bleibt der
    // Eintrag; kommt der erste zurück, wird zurückgenommen. Ebenso, wenn der
    // andere eine Datei unter dem Pfad hat: sie bleibt unberührt. Ohne
    // lesbare Kennung gilt die Gerätenummer allein.
    void andererDatentraegerBehaeltDenEintrag_data()
    {
        QTest::addColumn<bool>("andereDatei");
        QTest::newRow("Ordner da, Datei nicht") << false;
        QTest::newRow("Ordner und eine andere Datei da") << true;
    }
    void andererDatentraegerBehaeltDenEintrag()
    {
        QFETCH(bool, andereDatei);
        Lage l;
        FalscheKennung kennung("aaaa-aaaa");
        const QByteArray gemischt = Unterbrechen(l, l.pfad, true, 3500, QByteArray(2000, 'n'));

        // Stick B: derselbe Ordner, dieselbe Gerätenummer, anderes Dateisystem.
        QVERIFY(QDir().rename(l.stick, l.stick + "-A"));
        QVERIFY(QDir().mkpath(l.stick));
        const QByteArray vonB = "die Datei von Stick B";
        if (andereDatei)
            QVERIFY(Anlegen(l.pfad, vonB));
        kennung.kennung = "bbbb-bbbb";
        QCOMPARE(SchreibJournalNachholen(l.journal, l.mitschreiben()).nummer, 68);
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY2(l.protokoll[0].contains("'" + l.pfad + "' konnte nicht nachgeholt werden: Im Laufwerk steckt ein "
                                                        "anderer Datenträger (Fehler 68)"),
            qPrintable(l.protokoll[0]));
        QCOMPARE(QFileInfo::exists(l.pfad), andereDatei);
        if (andereDatei)
            QCOMPARE(Inhalt(l.pfad), vonB);
        QCOMPARE(l.einträge("offen-"), QStringList { "offen-1" });
        QVERIFY(l.einträge("beiseite-").isEmpty());

        // Stick A wieder da: zurückgenommen.
        QVERIFY(QDir(l.stick).removeRecursively());
        QVERIFY(QDir().rename(l.stick + "-A", l.stick));
        QCOMPARE(Inhalt(l.pfad), gemischt);
        kennung.kennung = "aaaa-aaaa";
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(Inhalt(l.pfad), l.alt);
    }
    void ohneKennungZaehltDieGeraetenummer()
    {
        Lage l;
        FalscheKennung kennung("");
        Unterbrechen(l, l.pfad, true, 3500, QByteArray(2000, 'n'));
        QVERIFY(QFile::remove(l.pfad));
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY2(l.protokoll[0].contains("eines abgebrochenen Speicherns gibt es nicht mehr"), qPrintable(l.protokoll[0]));
    }

    // Die Kennung eines Dateisystems, mit libblkid aus einem Abbild gelesen
    // (mkfs auf eine gewöhnliche Datei braucht kein root).
    void kennungAusAbbild_data()
    {
        QTest::addColumn<QString>("mkfs");
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QByteArray>("kennung");
        const QByteArray uuid = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        QTest::newRow("ext4") << "mkfs.ext4" << QStringList { "-q", "-F", "-U", QString::fromLatin1(uuid) } << uuid;
        QTest::newRow("vfat") << "mkfs.vfat" << QStringList { "-i", "1A2B3C4D" } << QByteArray("1A2B-3C4D");
    }
    void kennungAusAbbild()
    {
        QFETCH(QString, mkfs);
        QFETCH(QStringList, argumente);
        QFETCH(QByteArray, kennung);
        const QString programm = QStandardPaths::findExecutable(mkfs, { "/usr/sbin", "/sbin", "/usr/bin", "/bin" });
        if (programm.isEmpty())
            QSKIP(qPrintable(mkfs + " fehlt (e2fsprogs, dosfstools)."));
        QTemporaryDir ordner;
        const QString abbild = ordner.filePath("abbild.img");
        QFile datei(abbild);
        QVERIFY(datei.open(QIODevice::WriteOnly) && datei.resize(8 << 20));
        datei.close();
        QProcess p;
        p.start(programm, argumente << abbild);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QCOMPARE(DateisystemKennungAusGerät(abbild), std::optional<QByteArray>(kennung));
        // Eine Datei ohne Dateisystem hat keine Kennung.
        QVERIFY(Anlegen(abbild, QByteArray(1 << 20, '\0')));
        QCOMPARE(DateisystemKennungAusGerät(abbild), std::nullopt);
    }

    void andererDatentraegerImSelbenLaufwerk()
    {
        if (::geteuid() != 0)
            QSKIP("Einhängen braucht root; die Regel prüft andererDatentraegerBehaeltDenEintrag mit einer gesetzten Kennung.");
        QByteArray frei;
        if (!Ausführen("losetup", { "-f" }, &frei).isEmpty() || frei.isEmpty())
            QSKIP("Kein freies Loop-Gerät (losetup -f).");

        QTemporaryDir t;
        const QString punkt = t.filePath("stick");
        QVERIFY(QDir().mkpath(punkt));
        QString gerät;
        bool eingehängt = false;
        const auto aufräumen = qScopeGuard([&] {
            if (eingehängt)
                Ausführen("umount", { punkt });
            if (!gerät.isEmpty())
                Ausführen("losetup", { "-d", gerät });
        });
        const auto einhängen = [&](const QString& abbild) -> QString {
            // Dasselbe Loop-Gerät wie beim ersten Mal: dieselbe Gerätenummer.
            QByteArray aus;
            const QString f = gerät.isEmpty() ? Ausführen("losetup", { "-f", "--show", abbild }, &aus)
                                              : Ausführen("losetup", { gerät, abbild });
            if (!f.isEmpty())
                return f;
            if (gerät.isEmpty())
                gerät = QString::fromLocal8Bit(aus);
            if (const QString m = Ausführen("mount", { gerät, punkt }); !m.isEmpty())
                return m;
            eingehängt = true;
            return {};
        };
        const auto aushängen = [&]() -> QString {
            if (const QString f = Ausführen("umount", { punkt }); !f.isEmpty())
                return f;
            eingehängt = false;
            return Ausführen("losetup", { "-d", gerät });
        };

        // Zwei Sticks, jeder mit dem Ordner "Musik"; nur A hat die Datei.
        QStringList abbilder;
        for (const QString name : { "a.img", "b.img" }) {
            const QString abbild = t.filePath(name);
            QFile datei(abbild);
            QVERIFY(datei.open(QIODevice::WriteOnly) && datei.resize(16 << 20));
            datei.close();
            const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            QString f = Ausführen("mkfs.ext4", { "-q", "-F", "-U", uuid, abbild });
            if (!f.isEmpty())
                QSKIP(qPrintable(f));
            abbilder << abbild;
        }
        QString f = einhängen(abbilder[1]);
        if (!f.isEmpty())
            QSKIP(qPrintable("Einhängen geht hier nicht: " + f));
        QVERIFY(QDir().mkpath(punkt + "/Musik"));
        QVERIFY2((f = aushängen()).isEmpty(), qPrintable(f));
        QVERIFY2((f = einhängen(abbilder[0])).isEmpty(), qPrintable(f));
        QVERIFY(QDir().mkpath(punkt + "/Musik"));
        const QString pfad = punkt + "/Musik/a.mp3";
        const QByteArray alt = Muster(6000, 0);
        QVERIFY(Anlegen(pfad, alt));
        const quint64 gerätA = Gerät(punkt + "/Musik");

        // Das Speichern bricht auf A ab.
        const QString journal = t.filePath("daten/schreibjournal.d");
        QVERIFY(QDir().mkpath(t.filePath("daten")));
        Fehler fehler;
        const std::optional<GelesenerStand> stand = StandLesen(pfad, 5000, 2000, fehler);
        QVERIFY(stand);
        DateiEndeErsetzen(journal, pfad, 5000, QByteArray(2000, 'n'), *stand, [] { return true; });
        const QByteArray gemischt = Inhalt(pfad);
        QCOMPARE(gemischt, alt.left(5000) + QByteArray(1000, 'n'));

        // B im selben Laufwerk: der Ordner ist da, die Datei nicht, die
        // Gerätenummer ist dieselbe. Der Eintrag bleibt, B bleibt unberührt.
        QVERIFY2((f = aushängen()).isEmpty(), qPrintable(f));
        QVERIFY2((f = einhängen(abbilder[1])).isEmpty(), qPrintable(f));
        QCOMPARE(Gerät(punkt + "/Musik"), gerätA);
        QVERIFY(!QFileInfo::exists(pfad));
        QStringList protokoll;
        const auto mitschreiben = [&](const QString& zeile) { protokoll << zeile; };
        QCOMPARE(SchreibJournalNachholen(journal, mitschreiben).nummer, 68);
        QCOMPARE(protokoll.size(), 1);
        QVERIFY2(protokoll[0].contains("Im Laufwerk steckt ein anderer Datenträger"), qPrintable(protokoll[0]));
        QVERIFY(!QFileInfo::exists(pfad));
        QCOMPARE(QDir(journal).entryList({ "offen-*" }, QDir::Files), QStringList { "offen-1" });

        // A kommt zurück: das Nachholen nimmt zurück.
        QVERIFY2((f = aushängen()).isEmpty(), qPrintable(f));
        QVERIFY2((f = einhängen(abbilder[0])).isEmpty(), qPrintable(f));
        QCOMPARE(Inhalt(pfad), gemischt);
        QVERIFY(!SchreibJournalNachholen(journal, mitschreiben));
        QCOMPARE(Inhalt(pfad), alt);
        QCOMPARE(protokoll.size(), 2);
        QVERIFY2(protokoll[1].contains("wurde zurückgenommen"), qPrintable(protokoll[1]));
    }
};

QTEST_GUILESS_MAIN(tst_SchreibJournalMedium)
#include "tst_SchreibJournalMedium.moc"
