// Was das Programm aus seinem eigenen Ordner öffnet, liegt den Quellen bei:
// jede Seite, die ein Verweis öffnet, jede Seite, auf die eine Hilfeseite
// verweist, und jede Datei, die eine Seite einbindet. Der Bau legt "daten/"
// neben das Programm; fehlte eine, sagte der Verweis "bitte neu installieren".
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString Daten()
{
    return QDir::cleanPath(QStringLiteral(TABULON_FIXTURES "/../../daten"));
}

}  // namespace

class tst_Programmordner : public QObject {
    Q_OBJECT

private slots:
    // Die Verweise des Programms (Hilfe, Infos, Fortschritt, Kontakt) finden ihre Seite.
    void verweiseFindenIhreSeite_data()
    {
        QTest::addColumn<QString>("relativ");
        QTest::newRow("Hilfe-Startseite") << QString();
        QTest::newRow("Nutzungsbedingungen im Browser") << QStringLiteral("/hilfe/sw_nutzung.htm");
        QTest::newRow("Nutzungsbedingungen als Text") << QStringLiteral("/nutzung.txt");
    }
    void verweiseFindenIhreSeite()
    {
        QFETCH(QString, relativ);
        TestUmgebung t;
        t.p.programmOrdner = Daten();
        HilfeAnzeigen(t.p, relativ);
        QVERIFY2(t.ui.meldungen.isEmpty(), qPrintable(t.ui.meldungsTexte().join(QLatin1Char('\n'))));
        QCOMPARE(t.shell.geöffnet.size(), 1);
        QVERIFY(QFileInfo(t.shell.geöffnet[0]).isFile());
    }

    void hilfeseitenVerweisenAufVorhandenes()
    {
        static const QRegularExpression ziel(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
        int seiten = 0;
        for (QDirIterator it(Daten() + QStringLiteral("/hilfe"), {QStringLiteral("*.htm")}); it.hasNext();) {
            const QString seite = it.next();
            ++seiten;
            QFile f(seite);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            QVERIFY2(text.contains(u"<meta charset=\"utf-8\">"), qPrintable(seite));
            for (auto m = ziel.globalMatch(text); m.hasNext();) {
                const QString verweis = m.next().captured(1);
                QVERIFY2(QFileInfo(QFileInfo(seite).dir().filePath(verweis)).isFile(),
                         qPrintable(seite + QStringLiteral(" → ") + verweis));
            }
        }
        QVERIFY(seiten >= 2);
    }
};

QTEST_GUILESS_MAIN(tst_Programmordner)
#include "tst_Programmordner.moc"
