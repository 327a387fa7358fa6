// Eine Datei, die das Laden nicht ganz als Indexdatei dieses Formats lesen
// konnte (ohne gültige Kopfzeile und nach "Ja" doch gelesen, in einem
// neueren Format, oder mit einer Zeile, die es überging), bleibt Byte für
// Byte als "<Name>.original" neben der Indexdatei, bevor das erste Speichern
// sie ersetzt; gelingt die Kopie nicht, wird nicht gespeichert.
#include "index/IndexSpeichernAufbau.h"
#include "index/IndexVerwaltung.h"
#include "common/Hilfen.h"
#include "common/Hilfen.h"
#include "playback/Abfrage.h"
#include "support/Dateihilfen.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Wie der Index gespeichert wird: im Dialog "Indexdatei(en) verwalten",
// beim Beenden oder vom Takt, wenn die Minuten des regelmäßigen Speicherns
// um sind.
enum class Weg { Speichern, Ende, Takt };

bool Speichern(Aufbau& a, Weg weg)
{
    switch (weg) {
    case Weg::Speichern:
        // "Die Indexdatei wurde gespeichert." bestätigt der Benutzer.
        a.u.ui.antworten.push_back(Antwort::Ok);
        return IndexdateiSpeichern(a.u.p, a.a) == SpeicherErgebnis::Gespeichert;
    case Weg::Ende:
        return IndexSpeichernVorDemGehen(a.u.p, a.a) == GehenErgebnis::Gespeichert;
    case Weg::Takt:
        a.einstellungen.intEinstellungenRegelmäßigSpeichernAlle = 1;
        a.u.p.index.LetzteSpeicherZeit = JetztDatum(a.u.p.uhr).addSecs(-120);
        RegelmäßigSpeichern(a.u.p, a.a, true);
        return a.u.ui.statusMeldungen.endsWith(QStringLiteral("Die Indexdatei wurde automatisch gespeichert"))
            && !a.u.p.index.IndexGeändert;
    }
    return false;
}

// Lädt die Datei der Einstellung, wie Start und Dialog es tun.
bool Laden(Aufbau& a)
{
    return StandardDateiLaden(a.u.p, a.a, false);
}

const QByteArray notizen("Meine Notizen\r\nZeile zwei wichtig\r\n");
const QByteArray neuer("#TAG:kx205\r\n#NEU:etwas, das nur ein neueres Format kennt\r\n#TAG:3//|/a.mp3abc\r\n");
// Eine Indexdatei dieses Programms, in die jemand eine Zeile schrieb.
const QByteArray mitNotiz("#TAG:kx102\r\n#TAG:12|/musik/a.mp3\r\nMeine Notiz: Zeile zwei wichtig\r\n"
                          "#TAG:12|/musik/b.mp3\r\n");
// Ein Kopf, dann nur Zeilen, die das Laden nicht liest.
const QByteArray nurFremdes("#TAG:kx102\r\nnicht|genug\r\n\x01\x02\x03\x04\r\n|||\r\n");

} // namespace

Q_DECLARE_METATYPE(Weg)

class tst_NichtGelesenBehalten : public QObject {
    Q_OBJECT

private slots:
    void bleibtVorDemErstenSpeichern_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<Weg>("weg");
        QTest::addColumn<bool>("kopie");
        // Wie die erste Meldung des Ladens beginnt (leer: keine) und wie viele
        // Einträge es liest.
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("einträge");
        const QString älter = QStringLiteral("Die Indexdatei '%1' liegt in einem älteren Dateiformat vor");
        const QString neueres = QStringLiteral("Die Indexdatei '%1' liegt in einem neueren Datei-Format ('205') vor.");
        const QString notiz = QStringLiteral(
            "Die Indexdatei '%1' enthält eine Zeile (Zeile 3), die nicht gelesen werden konnte. Was in ihr steht, "
            "fehlt im Index und wird nicht mit ihm gespeichert.");
        const QString fremdes = QStringLiteral(
            "Die Indexdatei '%1' enthält 3 Zeilen (die erste ist Zeile 2), die nicht gelesen werden konnten. Was in "
            "ihnen steht, fehlt im Index und wird nicht mit ihm gespeichert.");
        for (const auto& [name, weg] :
            { std::pair { "Speichern", Weg::Speichern }, { "Ende", Weg::Ende }, { "Takt", Weg::Takt } }) {
            QTest::addRow("Textdatei, %s", name) << notizen << weg << true << älter << 1;
            QTest::addRow("neueres Format, %s", name) << neuer << weg << true << neueres << 1;
            QTest::addRow("gültige Indexdatei, %s", name) << QByteArray("#TAG:kx102\r\n") << weg << false << QString() << 0;
            QTest::addRow("Notiz in einer Indexdatei, %s", name) << mitNotiz << weg << true << notiz << 2;
            QTest::addRow("nichts lesbar nach dem Kopf, %s", name) << nurFremdes << weg << true << fremdes << 0;
            QTest::addRow("Leerzeilen, %s", name)
                << QByteArray("#TAG:kx102\r\n\r\n#TAG:12|/musik/a.mp3\r\n  \t\r\n") << weg << false << QString() << 1;
        }
    }

    void bleibtVorDemErstenSpeichern()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(Weg, weg);
        QFETCH(bool, kopie);
        QFETCH(QString, meldung);
        QFETCH(int, einträge);
        Aufbau a;
        const QString original = a.pfad + QStringLiteral(".original");
        DateiSchreiben(a.pfad, inhalt);
        QVERIFY(::chmod(QFile::encodeName(a.pfad).constData(), 0640) == 0);
        // Die Frage (Textdatei) oder der Hinweis (neueres Format, Zeilen, die
        // das Laden überging) sagt, was vor dem ersten Speichern geschieht.
        a.u.ui.antworten = { inhalt.startsWith("Meine") ? Antwort::Ja : Antwort::Ok };
        QVERIFY(Laden(a));
        QCOMPARE(a.u.p.index.IndexAnzahl, einträge);
        const QStringList gezeigt = a.u.ui.meldungsTexte();
        QCOMPARE(gezeigt.size(), meldung.isEmpty() ? 0 : 1);
        if (!meldung.isEmpty())
            QVERIFY2(gezeigt[0].startsWith(meldung.arg(a.pfad)), qPrintable(gezeigt[0]));
        const QString gesagt = QStringLiteral("Vor dem ersten Speichern bleibt die Datei, wie sie jetzt ist, als Kopie '")
            + original + QStringLiteral("' daneben.");
        QCOMPARE(gezeigt.value(0).contains(gesagt), kopie);
        a.u.p.index.IndexGeändert = true;

        QVERIFY(Speichern(a, weg));
        QVERIFY(Lesen(a.pfad).startsWith("#TAG:kx102\r\n"));
        QCOMPARE(Einträge(a.pfad), einträge);
        QCOMPARE(QFileInfo::exists(original), kopie);
        if (!kopie)
            return;
        QCOMPARE(Lesen(original), inhalt);
        // Rechte wie bei cp ohne -p: die der Datei, vermindert um die umask.
        struct stat st { };
        QVERIFY(::stat(QFile::encodeName(original).constData(), &st) == 0);
        const mode_t maske = ::umask(0);
        ::umask(maske);
        QCOMPARE(st.st_mode & 0777, 0640u & ~maske);

        // Das zweite Speichern ersetzt eine Indexdatei dieses Formats: keine
        // weitere Kopie, und die erste bleibt.
        a.u.p.index.IndexGeändert = true;
        QVERIFY(Speichern(a, weg));
        QVERIFY(!QFileInfo::exists(original + QStringLiteral(".2")));
        QCOMPARE(Lesen(original), inhalt);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
    }

    // Eine frühere Kopie unter dem Namen bleibt, wie sie ist; die neue
    // bekommt die nächste Nummer, auch hinter einem Verweis ins Leere.
    void fruehereKopieBleibt()
    {
        Aufbau a;
        DateiSchreiben(a.pfad, notizen);
        const QString original = a.pfad + QStringLiteral(".original");
        DateiSchreiben(original, "früher");
        QVERIFY(QFile::link(a.u.pfad(QStringLiteral("nirgends")), original + QStringLiteral(".2")));
        a.u.ui.antworten = { Antwort::Ja };
        QVERIFY(a.laden());
        QVERIFY(a.u.ui.meldungsTexte().value(0).contains(original + QStringLiteral(".3")));
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(original), QByteArray("früher"));
        QCOMPARE(QFileInfo(original + QStringLiteral(".2")).symLinkTarget(), a.u.pfad(QStringLiteral("nirgends")));
        QVERIFY(!QFileInfo::exists(a.u.pfad(QStringLiteral("nirgends"))));
        QCOMPARE(Lesen(original + QStringLiteral(".3")), notizen);
    }

    // Lässt sich keine Kopie anlegen (jeder Name ist vergeben), bleibt die
    // Datei, wie sie ist, die Meldung sagt es, und der Index bleibt geändert.
    void ohneKopieKeinSpeichern()
    {
        Aufbau a;
        DateiSchreiben(a.pfad, neuer);
        for (int n = 1; n <= 99; ++n)
            DateiSchreiben(NichtGelesenKopieName(a.pfad, n), {});
        a.u.ui.antworten = { Antwort::Ok };
        QVERIFY(a.laden());
        a.u.p.index.IndexGeändert = true;
        a.u.ui.antworten = { Antwort::Ok };
        QCOMPARE(a.speichern(), SpeicherErgebnis::Fehler);
        QVERIFY(a.u.ui.antworten.empty());
        QCOMPARE(Lesen(a.pfad), neuer);
        QVERIFY(a.u.p.index.IndexGeändert);
        const QString meldung = a.u.ui.meldungsTexte().last();
        QVERIFY2(meldung.startsWith(QStringLiteral("Die Datei '") + a.pfad
                     + QStringLiteral("' konnte beim Laden nicht ganz als Indexdatei dieses Formats gelesen werden, und "
                                      "von ihr konnte keine Kopie unter dem Dateinamen '")
                     + a.pfad + QStringLiteral(".original' angelegt werden. Damit ihr Inhalt nicht verloren geht, "
                                               "wurde die Indexdatei nicht gespeichert.")),
            qPrintable(meldung));
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        // Unter einem anderen Namen lässt der Index sich speichern.
        a.u.ui.antworten = { Antwort::Ok };
        QCOMPARE(IndexKopieSpeichern(a.u.p, a.a, a.u.pfad(QStringLiteral("anders.kdx"))), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(a.pfad), neuer);
    }
};

QTEST_MAIN(tst_NichtGelesenBehalten)
#include "tst_NichtGelesenBehalten.moc"
