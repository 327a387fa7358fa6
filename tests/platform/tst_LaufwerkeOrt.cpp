// Der Ort eines Pfades (Verweise aufgelöst, auch ins Leere) und der Platz
// eines Wechselmediums an ihm: über jeden Weg, auf dem ein Benutzer einen
// Stick erreicht, ist es derselbe Platz, eingelegt wie draußen, ob sein
// leerer Ordner bleibt oder mit ihm geht. Die Einordnung aus einer Tabelle
// und die aus der Einhängetabelle des Prozesses (aus einer Datei) sagen
// dasselbe, und wer schreiben will, erfährt, dass das Medium fehlt.
#include "common/Hilfen.h"
#include "platform/Laufwerke.h"
#include "platform/Orte.h"
#include "support/StickAmOrt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_LaufwerkeOrt : public QObject {
    Q_OBJECT

private slots:
    // Über jeden Weg, eingelegt und draußen (sein Platz bleibt oder geht):
    // das Laufwerk ist der Platz des Sticks (eingelegt über den gebundenen
    // Ordner dessen Einhängepunkt), er ist ein Wechselmedium, und eingelegt
    // trägt er seine Bezeichnung. Ein Ordner der festen Platte daneben bleibt
    // fest.
    void stickAmOrt_data()
    {
        QTest::addColumn<QString>("weg");  // Zeile von StickAmOrt::Wege, sonst ein Pfad im Heimordner
        QTest::addColumn<bool>("eingelegt");
        QTest::addColumn<bool>("platzBleibt");
        for (const auto& [name, weg] : StickAmOrt::Wege()) {
            QTest::addRow("%s, eingelegt", name) << QString::fromUtf8(name) << true << true;
            QTest::addRow("%s, draußen, Platz bleibt", name) << QString::fromUtf8(name) << false << true;
            QTest::addRow("%s, draußen, Platz geht", name) << QString::fromUtf8(name) << false << false;
        }
        QTest::newRow("feste Platte, eingelegt") << "heim/Musik/a.mp3" << true << true;
        QTest::newRow("feste Platte, draußen") << "heim/Musik/a.mp3" << false << false;
    }
    void stickAmOrt()
    {
        QFETCH(QString, weg);
        QFETCH(bool, eingelegt);
        QFETCH(bool, platzBleibt);
        QTemporaryDir tmp;
        const StickAmOrt stick(QFileInfo(tmp.path()).canonicalFilePath(), eingelegt, platzBleibt);
        QDir().mkpath(stick.pfad(QStringLiteral("heim/Musik")));
        QString pfad = stick.pfad(weg);
        bool amStick = false, gebunden = false;
        for (const auto& [name, w] : StickAmOrt::Wege()) {
            if (weg == QString::fromUtf8(name)) {
                pfad = stick.über(w, QStringLiteral("Musik/a.mp3"));
                amStick = true;
                gebunden = w == StickAmOrt::Weg::Bind;
            }
        }
        const QString laufwerk = !amStick ? QStringLiteral("/")
            : eingelegt && gebunden       ? stick.pfad(QStringLiteral("heim/Medien/anna/STICK"))
                                          : stick.platz();

        QList<Einhängung> tabelle = EinhängungenAusMountinfo(stick.mountinfo());
        for (Einhängung& e : tabelle)
            if (e.nummer == u"8:17")
                e.bezeichnung = QStringLiteral("STICK");
        QTemporaryDir sys;
        Laufwerkstand stand(tabelle, sys.path());
        const LaufwerkInfo info = stand.Einordnen(pfad);
        QCOMPARE(info.laufwerk, laufwerk);
        QCOMPARE(info.wechselmedium, amStick);
        QCOMPARE(info.eingehängt, eingelegt || !amStick);
        QCOMPARE(info.bezeichnung, amStick && eingelegt ? QStringLiteral("STICK") : QString());
        // Dasselbe aus der Einhängetabelle des Prozesses.
        const LaufwerkInfo system = LaufwerkLesen(pfad);
        QCOMPARE(system.laufwerk, laufwerk);
        QCOMPARE(system.wechselmedium, amStick);
        QCOMPARE(system.eingehängt, info.eingehängt);
        QCOMPARE(WechselmediumPlatz(pfad), amStick ? stick.platz() : QString());
        QCOMPARE(WechselmediumFehlt(PfadZurückgeben(pfad)), amStick && !eingelegt);
    }
};

QTEST_GUILESS_MAIN(tst_LaufwerkeOrt)
#include "tst_LaufwerkeOrt.moc"
