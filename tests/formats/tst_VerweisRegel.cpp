// Ein Tag wird durch einen Verweis unter dem Namen der Datei nur
// gespeichert oder entfernt, wenn wer den Verweis anlegte, sein Ziel auch
// selbst schreiben könnte: der Verweis gehört dem Benutzer des Programms oder
// dem Besitzer seines Ziels (bei einer Kette jeder Verweis). Sonst bleiben
// Verweis und Ziel, wie sie sind, nichts entsteht daneben, und die Meldung
// nennt beide; entschieden wird an der Datei, in die geschrieben würde, nicht
// beim Lesen. Ein Verweis, dem gefolgt wird, gibt seinem Ziel dieselben
// Bytes, die ein Speichern ohne Verweis gäbe; es behält seine Rechte.
#include "EditorDatei.h"
#include "TagVorgaenge.h"
#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace schreiben;

namespace {

// Speichert oder entfernt, was der Vorgang sagt, an der Datei, die der
// Editor an Position 1 zeigt, mit den Vorgaben des Programms.
bool Ausführen(Vorgang v, EditorDatei& d, QString& meldung)
{
    TagVorgabenSetzen(d.u.p.einstellungen);
    return VorgangAusführen(v, d.u.p, d.editor, d.pfad, meldung);
}

// Was derselbe Vorgang an einer Datei ohne Verweis ergibt.
QByteArray OhneVerweis(Vorgang v)
{
    EditorDatei d(alles);
    QString meldung;
    if (!Ausführen(v, d, meldung))
        return "<nicht gespeichert: " + meldung.toUtf8() + ">";
    return Inhalt(d.pfad);
}

bool Ordner(const QString& pfad, uid_t besitzer)
{
    return QDir().mkpath(pfad) && ::chown(QFile::encodeName(pfad).constData(), besitzer, besitzer) == 0;
}

} // namespace

class tst_VerweisRegel : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { LesenHakenSetzen({}); }

    // root speichert in die Datei eines Benutzers, die dieser zu einem
    // Verweis auf ein Set-UID-Programm von root gemacht hat (auch über eine
    // Kette, und auch, wenn er den Verweis erst umstellt, während gelesen
    // wird): nichts wird geschrieben, das Programm behält Bytes, Rechte und
    // Besitzer, der Verweis bleibt, und nichts entsteht in beiden Ordnern.
    void fremderVerweisWirdNichtGegangen_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<QString>("fall");
        for (const Art& a : arten)
            for (const char* fall : { "Verweis des Benutzers auf ein Programm von root",
                     "Kette: Verweis von root ueber einen des Benutzers",
                     "Verweis des Benutzers, umgestellt, waehrend gelesen wird" })
                QTest::addRow("%s: %s", a.name, fall) << a.vorgang << QString::fromUtf8(fall);
    }
    void fremderVerweisWirdNichtGegangen()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(QString, fall);
        if (::geteuid() != 0)
            QSKIP("Eine Datei von root und einen Verweis eines anderen Benutzers anlegen braucht root.");
        const Art& art = ArtVon(vorgang);
        EditorDatei d(alles, QStringLiteral("system/programm"));
        const QString programm = d.pfad;
        QVERIFY(::chmod(QFile::encodeName(programm).constData(), 04755) == 0);
        const QString benutzer = d.u.pfad(QStringLiteral("benutzer"));
        QVERIFY(Ordner(benutzer, Niemand));
        const QString lied = benutzer + QStringLiteral("/lied.mp3");
        QString fremd = lied;
        // Wie die Verweise stehen sollen: wie vorher, oder wie der Benutzer sie umstellte.
        QStringList verweise;
        if (fall.startsWith(u"Kette")) {
            fremd = benutzer + QStringLiteral("/zwischen");
            QVERIFY(VerweisAnlegen(programm, fremd, Niemand));
            QVERIFY(VerweisAnlegen(QStringLiteral("zwischen"), lied, 0));
        } else if (fall.contains(u"umgestellt")) {
            // Beim Lesen zeigt er noch auf eine eigene Datei des Benutzers.
            const QString eigene = benutzer + QStringLiteral("/eigen.mp3");
            QVERIFY(Anlegen(eigene, alles));
            QVERIFY(::chown(QFile::encodeName(eigene).constData(), Niemand, Niemand) == 0);
            QVERIFY(VerweisAnlegen(eigene, lied, Niemand));
            LesenHakenSetzen([&, umgestellt = false](const QString& pfad) mutable {
                if (umgestellt || pfad != lied)
                    return;
                umgestellt = QFile::remove(lied) && VerweisAnlegen(programm, lied, Niemand);
                verweise = { KnotenText(lied), KnotenText(fremd) };
            });
        } else {
            QVERIFY(VerweisAnlegen(programm, lied, Niemand));
        }
        EditorAufDatei(d.u.p, d.editor, lied);
        d.pfad = lied;
        verweise = { KnotenText(lied), KnotenText(fremd) };
        const QString programmVorher = KnotenText(programm);
        const QStringList bäume[2] = { OrdnerBaum(QFileInfo(programm).absolutePath()), OrdnerBaum(benutzer) };

        QString meldung;
        const bool ok = Ausführen(vorgang, d, meldung);
        LesenHakenSetzen({});

        QVERIFY(!ok);
        const QString grund = FremderVerweisGrund(lied, fremd, programm);
        if (art.entfernt) {
            QCOMPARE(meldung, QString());
            QCOMPARE(d.u.ui.meldungsTexte(),
                QStringList { "Der " + QString::fromUtf8(art.entfernt) + " der Datei '" + lied
                    + "' kann nicht entfernt werden.\n" + grund });
        } else {
            QCOMPARE(meldung,
                "Der " + QString::fromUtf8(art.tag) + "-TAG der Datei '" + lied + "' konnte nicht gespeichert werden.\n"
                    + grund);
            QCOMPARE(d.u.ui.meldungsTexte(), QStringList());
        }
        QCOMPARE(Inhalt(programm), alles);
        QCOMPARE(KnotenText(programm), programmVorher);
        QCOMPARE(Rechte(programm), 04755);
        QCOMPARE((QStringList { KnotenText(lied), KnotenText(fremd) }), verweise);
        QCOMPARE(OrdnerBaum(QFileInfo(programm).absolutePath()), bäume[0]);
        QCOMPARE(OrdnerBaum(benutzer), bäume[1]);
    }

    // Der eigene Verweis des Benutzers in einen anderen Ordner, auf seine
    // private Datei (auch über eine Kette relativer Verweise), und der
    // Verweis eines Benutzers auf seine eigene Datei, in die root speichert:
    // das Ziel bekommt genau die Bytes, die derselbe Vorgang ohne Verweis
    // gäbe, behält Rechte und Besitzer, und der Verweis bleibt.
    void eigenerVerweisWirdGegangen_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<QString>("fall");
        for (const Art& a : arten)
            for (const char* fall : { "eigener Verweis in einen anderen Ordner", "Kette eigener relativer Verweise",
                     "root durch den Verweis eines Benutzers auf dessen Datei" })
                QTest::addRow("%s: %s", a.name, fall) << a.vorgang << QString::fromUtf8(fall);
    }
    void eigenerVerweisWirdGegangen()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(QString, fall);
        const bool durchRoot = fall.startsWith(u"root");
        if (durchRoot && ::geteuid() != 0)
            QSKIP("Dass root in die Datei eines anderen Benutzers speichert, braucht root.");
        const Art& art = ArtVon(vorgang);
        const auto prüfen = [&] {
            const QByteArray erwartet = OhneVerweis(vorgang);
            EditorDatei d(alles, QStringLiteral("sync/lied.mp3"));
            const QString ziel = d.pfad;
            QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0600) == 0);
            const QString musik = d.u.pfad(QStringLiteral("musik"));
            QVERIFY(QDir().mkpath(musik));
            const QString lied = musik + QStringLiteral("/lied.mp3");
            if (fall.startsWith(u"Kette")) {
                QVERIFY(QFile::link(QStringLiteral("alias.mp3"), lied));
                QVERIFY(QFile::link(QStringLiteral("../sync/lied.mp3"), musik + QStringLiteral("/alias.mp3")));
            } else if (durchRoot) {
                QVERIFY(::chown(QFile::encodeName(ziel).constData(), Niemand, Niemand) == 0);
                QVERIFY(VerweisAnlegen(ziel, lied, Niemand));
            } else {
                QVERIFY(QFile::link(ziel, lied));
            }
            EditorAufDatei(d.u.p, d.editor, lied);
            d.pfad = lied;
            const QString verweisVorher = KnotenText(lied);
            struct stat vorher {};
            QVERIFY(::stat(QFile::encodeName(ziel).constData(), &vorher) == 0);

            QString meldung;
            QVERIFY2(Ausführen(vorgang, d, meldung), qPrintable(meldung + d.u.ui.meldungsTexte().join('\n')));
            QCOMPARE(d.u.ui.meldungsTexte(), QStringList());
            QCOMPARE(KnotenText(lied), verweisVorher);
            QVERIFY(Inhalt(ziel) == erwartet);
            struct stat nachher {};
            QVERIFY(::lstat(QFile::encodeName(ziel).constData(), &nachher) == 0);
            QCOMPARE(nachher.st_mode, vorher.st_mode);
            QCOMPARE(nachher.st_uid, vorher.st_uid);
            QCOMPARE(nachher.st_gid, vorher.st_gid);
            QCOMPARE(nachher.st_ino == vorher.st_ino, art.anOrt);
            QCOMPARE(Zwischendateien(ziel), QStringList());
            QCOMPARE(OrdnerBaum(musik).size(), fall.startsWith(u"Kette") ? 2 : 1);
        };
        if (durchRoot)
            prüfen();
        else
            QVERIFY2(OhneRoot(prüfen), "als Benutzer ohne root");
    }
};

QTEST_GUILESS_MAIN(tst_VerweisRegel)
#include "tst_VerweisRegel.moc"
