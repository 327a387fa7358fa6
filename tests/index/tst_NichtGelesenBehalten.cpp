// Eine Datei, die das Laden nicht als Indexdatei dieses Formats lesen konnte
// (ohne gültige Kopfzeile und nach "Ja" doch gelesen, oder in einem neueren
// Format), bleibt Byte für Byte als "<Name>.original" neben der Indexdatei,
// bevor das erste Speichern sie ersetzt; gelingt die Kopie nicht, wird nicht
// gespeichert.
#include "index/IndexSpeichernAufbau.h"
#include "index/IndexVerwaltung.h"
#include "support/Dateihilfen.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Wie der Benutzer den Index speichert: im Dialog "Indexdatei(en) verwalten"
// oder beim Beenden.
enum class Weg { Speichern, Ende };

bool Speichern(Aufbau& a, Weg weg)
{
    if (weg == Weg::Speichern) {
        // "Die Indexdatei wurde gespeichert." bestätigt der Benutzer.
        a.u.ui.antworten.push_back(Antwort::Ok);
        return IndexdateiSpeichern(a.u.p, a.a) == SpeicherErgebnis::Gespeichert;
    }
    return IndexSpeichernVorDemGehen(a.u.p, a.a) == GehenErgebnis::Gespeichert;
}

const QByteArray notizen("Meine Notizen\r\nZeile zwei wichtig\r\n");
const QByteArray neuer("#TAG:kx205\r\n#NEU:etwas, das nur ein neueres Format kennt\r\n#TAG:3//|/a.mp3abc\r\n");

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
        for (const auto& [name, weg] : { std::pair { "Speichern", Weg::Speichern }, { "Ende", Weg::Ende } }) {
            QTest::addRow("Textdatei, %s", name) << notizen << weg << true;
            QTest::addRow("neueres Format, %s", name) << neuer << weg << true;
            QTest::addRow("gültige Indexdatei, %s", name) << QByteArray("#TAG:kx102\r\n") << weg << false;
        }
    }

    void bleibtVorDemErstenSpeichern()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(Weg, weg);
        QFETCH(bool, kopie);
        Aufbau a;
        const QString original = a.pfad + QStringLiteral(".original");
        DateiSchreiben(a.pfad, inhalt);
        QVERIFY(::chmod(QFile::encodeName(a.pfad).constData(), 0640) == 0);
        // Die Frage (Textdatei) oder der Hinweis (neueres Format) sagt, was
        // vor dem ersten Speichern geschieht.
        a.u.ui.antworten = { inhalt.startsWith("#TAG:kx2") ? Antwort::Ok : Antwort::Ja };
        QVERIFY(a.laden());
        const QString gesagt = QStringLiteral("Vor dem ersten Speichern bleibt die Datei, wie sie jetzt ist, als Kopie '")
            + original + QStringLiteral("' daneben.");
        QCOMPARE(a.u.ui.meldungsTexte().value(0).contains(gesagt), kopie);
        a.u.p.index.IndexGeändert = true;

        QVERIFY(Speichern(a, weg));
        QVERIFY(Lesen(a.pfad).startsWith("#TAG:kx102\r\n"));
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
                     + QStringLiteral("' konnte beim Laden nicht als Indexdatei dieses Formats gelesen werden, und von "
                                      "ihr konnte keine Kopie unter dem Dateinamen '")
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
