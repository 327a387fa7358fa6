// Was im Ordner des Journals liegt und kein Eintrag ist (ein Verweis, ein
// harter Verweis, ein Ordner, eine Pipe, ein Platz, der sich nicht lesen lässt
// oder größer ist als jeder Eintrag, ein verfälschter Eintrag, ein Name mit
// einer Nummer, die nicht passt), hält nichts auf, hängt nichts und wird nie
// beschrieben; ebenso ein Pfad, unter dem jetzt keine Datei mehr steht. Ein
// Name im Ordner, der nicht sicher auf die Platte kommt, lässt die Datei
// unberührt. Was ohne Rechte gelten muss, läuft auch unter root ohne sie.
#include "formats/SchreibJournal.h"
#include "EditorDatei.h"
#include "JournalLage.h"
#include "SchreibPruefung.h"

#include "common/Protokoll.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/JournalEintrag.h"
#include "formats/JournalOrdner.h"
#include "support/OhneRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace journaltest;
using namespace schreiben;

namespace {

// Der höchste belegte Speicher des Prozesses bisher, in KiB.
long HöchsterSpeicher()
{
    rusage r {};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// Ein Platz des Journals, der kein Eintrag ist (oder nicht zu lesen).
bool SeltsamenPlatzAnlegen(const QString& platz, const QString& art, const QString& ziel)
{
    const QByteArray name = QFile::encodeName(platz);
    if (art == "verweis")
        return QFile::link(ziel, platz);
    if (art == "hartverweis")
        return ::link(QFile::encodeName(ziel).constData(), name.constData()) == 0;
    if (art == "ordner")
        return QDir().mkpath(platz);
    if (art == "pipe")
        return ::mkfifo(name.constData(), 0600) == 0;
    if (art == "unlesbar")
        return Anlegen(platz, QByteArray("TBJ3") + QByteArray(100, 'x')) && ::chmod(name.constData(), 0) == 0;
    const qint64 größe = art == "3GB" ? qint64(3) << 30 : qint64(64) << 30;
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Ein Kopf wie ein Eintrag: gelesen würde er ganz.
    const bool gut = fd >= 0 && ::pwrite(fd, "TBJ3", 4, 0) == 4 && ::ftruncate(fd, größe) == 0;
    if (fd >= 0)
        ::close(fd);
    return gut;
}

} // namespace

class tst_SchreibJournalPlaetze : public QObject {
    Q_OBJECT

private slots:
    // Ein Platz, der kein Eintrag ist, hält nichts auf: der Schreiber nimmt
    // einen anderen, das Nachholen legt ihn ungelesen beiseite (mit einer
    // Zeile, die ihn und den Grund nennt) und holt den Eintrag im nächsten
    // Platz nach. Eine Pipe hält nichts an, ein großer Platz kostet weder
    // Speicher noch Zeit.
    void platzOhneEintragHaeltNichtsAuf_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("grund");
        QTest::newRow("Verweis") << "verweis" << "(ein Verweis)";
        QTest::newRow("harter Verweis auf eine Datei") << "hartverweis" << "(ein harter Verweis: die Datei hat 2 Namen)";
        QTest::newRow("Ordner") << "ordner" << "(ein Ordner)";
        QTest::newRow("Pipe") << "pipe" << "(eine Pipe)";
        QTest::newRow("3 GB, dünn") << "3GB" << "(größer als jeder Eintrag: 3221225472 Bytes)";
        QTest::newRow("64 GB, dünn") << "64GB" << "(größer als jeder Eintrag: 68719476736 Bytes)";
        QTest::newRow("nicht lesbar (anderer Besitzer)") << "unlesbar" << "(nicht zu öffnen: Zugriff verweigert (Fehler 70))";
    }
    void platzOhneEintragHaeltNichtsAuf()
    {
        QFETCH(QString, art);
        QFETCH(QString, grund);
        // Einen Platz, den sein Besitzer nicht lesen darf, liest root doch.
        if (art == "unlesbar")
            QVERIFY2(OhneRoot([&] { PlatzOhneEintragPrüfen(art, grund); }), "ohne die Rechte von root");
        else
            PlatzOhneEintragPrüfen(art, grund);
    }

    // Steht unter dem Namen der Sperre keine gewöhnliche Datei, wird sie wie
    // ein Platz, der kein Eintrag ist, beiseitegelegt (mit einer Zeile im
    // Protokoll, die sie nennt), eine neue entsteht, und das Speichern geht;
    // das Ziel eines Verweises bleibt unberührt. Lässt sie sich nicht
    // beiseitelegen (das Journal ist schreibgeschützt), nennt die Meldung das
    // Journal, nicht die Datei.
    void sperreIstKeineDatei_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("genannt");
        QTest::addColumn<bool>("schreibgeschützt");
        QTest::newRow("Verweis auf eine Datei") << "verweis" << "ein Verweis" << false;
        QTest::newRow("Verweis ins Leere") << "insLeere" << "ein Verweis" << false;
        QTest::newRow("Ordner") << "ordner" << "ein Ordner" << false;
        QTest::newRow("Pipe") << "pipe" << "eine Pipe" << false;
        QTest::newRow("Verweis, das Journal schreibgeschützt") << "verweis" << "ein Verweis" << true;
    }
    void sperreIstKeineDatei()
    {
        QFETCH(QString, art);
        QFETCH(QString, genannt);
        QFETCH(bool, schreibgeschützt);
        // Einen Ordner, in den sein Besitzer nicht schreiben darf, beschreibt root doch.
        if (schreibgeschützt)
            QVERIFY2(OhneRoot([&] { SperreIstKeineDateiPrüfen(art, genannt, true); }), "ohne die Rechte von root");
        else
            SperreIstKeineDateiPrüfen(art, genannt, false);
    }

    // Ein Eintrag, dessen Platz einen zweiten Namen hat (eine Sicherung des
    // Datenordners mit harten Verweisen), wird gelesen und nachgeholt: das
    // schreibt nur in die Mediendatei, und das Protokoll nennt sie. Danach
    // geht nur sein Name; unter dem zweiten steht der Eintrag unverändert,
    // nicht mit Nullen überschrieben. Ein verfälschter Eintrag dort wird nicht
    // geleert, sondern ungelesen beiseitegelegt.
    void eintragMitZweitemNamen_data()
    {
        QTest::addColumn<QString>("wann");
        QTest::newRow("beim Start") << "start";
        QTest::newRow("vor dem nächsten Schreiben derselben Datei") << "schreiben";
        QTest::newRow("verfälschter Eintrag") << "verfaelscht";
    }
    void eintragMitZweitemNamen()
    {
        QFETCH(QString, wann);
        Lage l;
        const QByteArray gemischt = Unterbrechen(l, l.pfad, false, 100, QByteArray(3000, 'n'));
        QVERIFY(gemischt != l.alt);
        const QString platz = l.journal + "/offen-1";
        if (wann == "verfaelscht") {
            QByteArray eintrag = Inhalt(platz);
            eintrag[eintrag.size() / 2] = char(eintrag[eintrag.size() / 2] ^ 0x20);
            QVERIFY(Anlegen(platz, eintrag));
        }
        const QByteArray eintrag = Inhalt(platz);
        const QString sicherung = l.ordner.filePath("sicherung-offen-1");
        QVERIFY(::link(QFile::encodeName(platz).constData(), QFile::encodeName(sicherung).constData()) == 0);

        if (wann == "schreiben") {
            // Das Schreiben holt den Eintrag seiner Datei selbst nach, bevor es liest.
            const OrtSchreibenErgebnis e = DirektSchreiben(l.journal, l.pfad, 10, "XY");
            QVERIFY2(!e, qPrintable(OrtSchreibenMeldung("ID3v2", l.pfad, e, {})));
            QCOMPARE(Inhalt(l.pfad), QByteArray(l.alt).replace(10, 2, "XY"));
        } else {
            QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        }
        QCOMPARE(Inhalt(sicherung), eintrag);
        if (wann == "verfaelscht") {
            QCOMPARE(Inhalt(l.pfad), gemischt);
            QCOMPARE(l.protokoll,
                QStringList { "Der Platz '" + platz
                    + "' des Journals ist kein Eintrag (ein harter Verweis: die Datei hat 2 Namen) und wird ungelesen "
                      "beiseitegelegt ('beiseite-1')" });
            return;
        }
        if (wann == "start") {
            QCOMPARE(Inhalt(l.pfad), l.alt);
            QCOMPARE(l.protokoll.size(), 1);
            QVERIFY2(l.protokoll[0].startsWith("Der abgebrochene Teil eines Speicherns der Datei '" + l.pfad
                         + "' wurde zurückgenommen"),
                qPrintable(l.protokoll[0]));
            QVERIFY(!QFileInfo::exists(platz));
        }
        QVERIFY(l.einträge("beiseite-").isEmpty());
        QVERIFY(JournalWirkungslos(l.journal, l.pfad));
        QCOMPARE(Inhalt(sicherung), eintrag);
    }

    // Zwischen dem Lesen der Plätze und dem Belegen legt ein anderes Programm
    // eine Datei des Benutzers unter den Namen des freien Platzes: als harten
    // Verweis oder als Verweis. Das Schreiben nimmt den Platz nicht (sonst
    // stünde der Eintrag in der Datei des Benutzers, danach Nullen), scheitert
    // und lässt die Mediendatei, wie sie ist.
    void platzVorDemBelegenErsetzt_data()
    {
        QTest::addColumn<bool>("hart");
        QTest::newRow("harter Verweis auf eine Datei des Benutzers") << true;
        QTest::newRow("Verweis auf eine Datei des Benutzers") << false;
    }
    void platzVorDemBelegenErsetzt()
    {
        QFETCH(bool, hart);
        Lage l;
        // Ein erstes Schreiben hinterlässt den freien Platz "offen-1".
        QVERIFY(!Schreiben(l.journal, l.pfad, false, 100, QByteArray(3000, 'a')));
        QCOMPARE(l.einträge("offen-"), QStringList { "offen-1" });
        const QByteArray vorher = Inhalt(l.pfad);
        const QString ziel = l.stick + "/ziel";
        const QByteArray zielInhalt = Muster(6000, 3);
        QVERIFY(Anlegen(ziel, zielInhalt));
        const QByteArray zielName = QFile::encodeName(ziel);
        int ersetzt = 0;
        journal::PlatzBelegenHakenSetzen([&](int ordner, const QByteArray& platz) {
            ++ersetzt;
            if (::unlinkat(ordner, platz.constData(), 0) != 0)
                return;
            if (hart)
                ::linkat(AT_FDCWD, zielName.constData(), ordner, platz.constData(), 0);
            else
                ::symlinkat(zielName.constData(), ordner, platz.constData());
        });
        const auto zurück = qScopeGuard([] { journal::PlatzBelegenHakenSetzen({}); });

        const OrtSchreibenErgebnis e = DirektSchreiben(l.journal, l.pfad, 100, QByteArray(3000, 'b'));
        QCOMPARE(ersetzt, 1);
        QCOMPARE(Inhalt(ziel), zielInhalt);
        QCOMPARE(Inhalt(l.pfad), vorher);
        QCOMPARE(e.art, OrtSchreibenFehlschlag::Fehler);
        QCOMPARE(e.fehler.nummer, 75);
    }

    // Eine Pipe als Platz hält das Nachholen beim Start nicht an (der Start
    // und der Tag-Editor rufen es, bevor sie etwas zeigen).
    void pipeHaeltDasNachholenNichtAn()
    {
        Lage l;
        QVERIFY(QDir().mkpath(l.journal));
        const QByteArray pipe = QFile::encodeName(l.journal + "/offen-1");
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        auto nachholen = std::async(std::launch::async, [&] { return SchreibJournalNachholen(l.journal, l.mitschreiben()); });
        if (nachholen.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ::close(::open(pipe.constData(), O_WRONLY | O_NONBLOCK));
            nachholen.wait();
            QFAIL("Das Nachholen wartet an der Pipe.");
        }
        QVERIFY(!nachholen.get());
        QCOMPARE(l.protokoll,
            QStringList { "Der Platz '" + l.journal
                + "/offen-1' des Journals ist kein Eintrag (eine Pipe) und wird ungelesen beiseitegelegt ('beiseite-1')" });
    }

    // Ein Journal, dessen Ordner sich nicht lesen lässt (nach einem Lauf als
    // root): das Speichern scheitert mit einer Meldung, die das Journal und
    // seinen Fehler nennt, nicht ein abgebrochenes Speichern der Datei.
    void journalOrdnerNichtLesbar()
    {
        // Einen Ordner, den sein Besitzer nicht lesen darf, liest root doch.
        QVERIFY2(OhneRoot([] { JournalOrdnerNichtLesbarPrüfen(); }), "ohne die Rechte von root");
    }

    // Ein Eintrag, dessen Prüfsumme nicht stimmt, wird geleert und nicht
    // zurückgespielt; das Protokoll nennt ihn.
    void verfaelschterEintragKommtInsProtokoll()
    {
        Lage l;
        const QByteArray gemischt = Unterbrechen(l, l.pfad, false, 100, QByteArray(3000, 'n'));
        const QString platz = l.journal + "/offen-1";
        QByteArray eintrag = Inhalt(platz);
        eintrag[eintrag.size() / 2] = char(eintrag[eintrag.size() / 2] ^ 0x20);
        QVERIFY(Anlegen(platz, eintrag));

        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(Inhalt(l.pfad), gemischt);
        QCOMPARE(l.protokoll,
            QStringList { "Der Eintrag '" + platz
                + "' des Journals ist verfälscht (seine Prüfsumme stimmt nicht) und wird geleert, ohne "
                  "zurückgespielt zu werden" });
        QCOMPARE(Inhalt(platz), QByteArray(eintrag.size(), '\0'));
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(l.protokoll.size(), 1);
    }

    // Steht unter dem Pfad jetzt ein Ordner oder eine Pipe, bleibt er, wie
    // er ist, und der Eintrag wird beiseitegelegt (statt bei jedem Start zu
    // scheitern); eine Pipe hält das Nachholen nicht an.
    void pfadIstKeineDateiMehr_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Ordner") << "ordner";
        QTest::newRow("Pipe") << "pipe";
    }
    void pfadIstKeineDateiMehr()
    {
        QFETCH(QString, art);
        Lage l;
        Unterbrechen(l, l.pfad, false, 100, QByteArray(3000, 'n'));
        QVERIFY(QFile::remove(l.pfad));
        const QByteArray name = QFile::encodeName(l.pfad);
        QVERIFY(art == "ordner" ? ::mkdir(name.constData(), 0700) == 0 : ::mkfifo(name.constData(), 0600) == 0);

        auto nachholen = std::async(std::launch::async, [&] { return SchreibJournalNachholen(l.journal, l.mitschreiben()); });
        if (nachholen.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ::close(::open(name.constData(), O_WRONLY | O_NONBLOCK));
            nachholen.wait();
            QFAIL("Das Nachholen wartet an der Pipe.");
        }
        QVERIFY(!nachholen.get());
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY2(l.protokoll[0].startsWith("Unter dem Pfad '" + l.pfad
                     + "' eines abgebrochenen Speicherns steht jetzt keine Datei, sondern "
                     + (art == "ordner" ? "ein Ordner" : "eine Pipe")),
            qPrintable(l.protokoll[0]));
        QCOMPARE(l.einträge("beiseite-"), QStringList { "beiseite-1" });
        QFileInfo info(l.pfad);
        QVERIFY(art == "ordner" ? info.isDir() : !info.isFile());
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(l.protokoll.size(), 1);
    }

    // Lässt sich der Ordner des Journals nach einem neuen Platz oder nach
    // seinem Anlegen nicht auf die Platte bringen, scheitert das Speichern,
    // bevor die Datei berührt wird, mit der Meldung eines Schreibfehlers.
    void ordnerSyncScheitert_data()
    {
        QTest::addColumn<bool>("ordnerDa");
        QTest::newRow("neuer Platz") << true;
        QTest::newRow("neuer Ordner") << false;
    }
    void ordnerSyncScheitert()
    {
        QFETCH(bool, ordnerDa);
        Lage l;
        if (ordnerDa)
            QVERIFY(QDir().mkpath(l.journal));
        journal::OrdnerSyncSetzen([](int) {
            errno = EIO;
            return -1;
        });
        const auto zurück = qScopeGuard([] { journal::OrdnerSyncSetzen({}); });
        const OrtSchreibenErgebnis e = Schreiben(l.journal, l.pfad, false, 100, QByteArray(3000, 'n'));
        QCOMPARE(e.art, OrtSchreibenFehlschlag::Fehler);
        QCOMPARE(e.fehler.nummer, 57);
        QCOMPARE(OrtSchreibenMeldung("ID3v2", "/x/a.mp3", e, "Hinweis"),
            "Der ID3v2-TAG der Datei '/x/a.mp3' konnte nicht gespeichert werden.\n" + FehlerMitNummer(57).beschreibung
                + " (Fehler 57).");
        QCOMPARE(Inhalt(l.pfad), l.alt);
        QCOMPARE(QFileInfo::exists(l.journal), ordnerDa);
        QVERIFY(l.einträge("offen-").isEmpty());

        // Geht es wieder, wird geschrieben (und der Name diesmal synchronisiert).
        journal::OrdnerSyncSetzen({});
        QVERIFY(!Schreiben(l.journal, l.pfad, false, 100, QByteArray(3000, 'n')));
        QCOMPARE(Inhalt(l.pfad), QByteArray(l.alt).replace(100, 3000, QByteArray(3000, 'n')));
    }

    // Ein Name, dessen Nummer nicht passt (schon ihr Nachfolger wäre keine
    // int mehr), ist so wenig ein Platz wie jeder andere fremde Name: er
    // bleibt unberührt, und jedes Schreiben geht, auch das Nachholen nach
    // einem Abbruch.
    void platzNummerPasstNicht_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ordner");
        QTest::newRow("Ordner, höchste int") << "offen-2147483647" << true;
        QTest::newRow("Datei, höchste int") << "offen-2147483647" << false;
        QTest::newRow("Ordner, über int") << "offen-2147483648" << true;
    }
    void platzNummerPasstNicht()
    {
        QFETCH(QString, name);
        QFETCH(bool, ordner);
        Lage l;
        const QString fremd = l.journal + "/" + name;
        const QByteArray inhalt = "kein Platz";
        QVERIFY(ordner ? QDir().mkpath(fremd) : QDir().mkpath(l.journal) && Anlegen(fremd, inhalt));

        // Ohne Nachholen davor: auch ein Ordner bleibt dabei stehen.
        for (char c : { 'a', 'b', 'c' }) {
            const QByteArray neu(3000, c);
            const OrtSchreibenErgebnis e = DirektSchreiben(l.journal, l.pfad, 100, neu);
            QVERIFY2(!e, qPrintable(OrtSchreibenMeldung("ID3v2", l.pfad, e, {})));
            QCOMPARE(Inhalt(l.pfad), QByteArray(l.alt).replace(100, 3000, neu));
        }
        const QByteArray vorher = Inhalt(l.pfad);
        DirektSchreiben(l.journal, l.pfad, 100, QByteArray(3000, 'n'), [] { return true; });
        QVERIFY(Inhalt(l.pfad) != vorher);
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(Inhalt(l.pfad), vorher);
        QVERIFY2(l.protokoll.size() == 1 && l.protokoll[0].contains("zurückgenommen"), qPrintable(l.protokoll.join('\n')));
        QStringList plätze { "offen-1" };
        if (!ordner)
            plätze << name;
        QCOMPARE(l.einträge("offen-"), plätze);
        if (ordner)
            QVERIFY(QFileInfo(fremd).isDir());
        else
            QCOMPARE(Inhalt(fremd), inhalt);
    }

private:
    static void SperreIstKeineDateiPrüfen(const QString& art, const QString& genannt, bool schreibgeschützt)
    {
        const QByteArray audio = Audio(5000, 1);
        EditorDatei d(audio + bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17));
        d.u.p.datenOrdner = d.u.pfad("daten");
        d.u.p.protokoll.ProtokollStatus = 1;
        const QByteArray alt = Inhalt(d.pfad);
        const QString ziel = d.u.datei("ziel.txt", "eine Datei des Benutzers");
        const QString journal = SchreibJournalPfad(d.u.p);
        QVERIFY(QDir().mkpath(journal));
        const QString sperre = journal + "/sperre";
        const QByteArray name = QFile::encodeName(sperre);
        if (art == "verweis")
            QVERIFY(QFile::link(ziel, sperre));
        else if (art == "insLeere")
            QVERIFY(QFile::link(d.u.pfad("fort"), sperre));
        else if (art == "ordner")
            QVERIFY(QDir().mkpath(sperre));
        else
            QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        const QByteArray ordner = QFile::encodeName(journal);
        if (schreibgeschützt)
            QVERIFY(::chmod(ordner.constData(), 0500) == 0);
        const auto aufheben = qScopeGuard([&] { ::chmod(ordner.constData(), 0700); });

        QString meldung;
        const bool gespeichert = Mp3TAGSpeichernV1(d.u.p, d.editor, 1, Id3v1Block("Neu"), meldung);
        QCOMPARE(Inhalt(ziel), QByteArray("eine Datei des Benutzers"));
        QFile log(d.u.p.datenOrdner + "/log.txt");
        const QString protokoll = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        if (schreibgeschützt) {
            QVERIFY(!gespeichert);
            QCOMPARE(meldung,
                "Das Schreibjournal '" + journal + "' kann nicht benutzt werden: Seine Sperre 'sperre' ist " + genannt
                    + " und lässt sich nicht beiseitelegen (Fehler 75). Der TAG der Datei '" + d.pfad
                    + "' wurde nicht gespeichert.");
            QCOMPARE(Inhalt(d.pfad), alt);
            QVERIFY(QFileInfo(sperre).isSymLink());
            return;
        }
        QVERIFY2(gespeichert, qPrintable(meldung));
        QCOMPARE(Inhalt(d.pfad), audio + Id3v1Block("Neu"));
        QCOMPARE(protokoll,
            "SchreibJournalNachholen: Die Sperre '" + sperre + "' des Journals ist keine gewöhnliche Datei (" + genannt
                + ") und wird beiseitegelegt ('beiseite-1') 24.12.2003 10:00:00\r\n");
        const QFileInfo beiseite(journal + "/beiseite-1");
        QVERIFY(beiseite.exists() || beiseite.isSymLink());
        QCOMPARE(beiseite.isSymLink(), art == "verweis" || art == "insLeere");
        const QFileInfo neu(sperre);
        QVERIFY(neu.isFile() && !neu.isSymLink());
        // Das nächste Speichern geht ohne ein Wort.
        EditorAufDatei(d.u.p, d.editor, d.pfad);
        QVERIFY2(Mp3TAGSpeichernV1(d.u.p, d.editor, 1, Id3v1Block("Neuer"), meldung), qPrintable(meldung));
        QCOMPARE(Inhalt(d.pfad), audio + Id3v1Block("Neuer"));
        QVERIFY(log.seek(0));
        QCOMPARE(QString::fromUtf8(log.readAll()), protokoll);
    }

    static void JournalOrdnerNichtLesbarPrüfen()
    {
        EditorDatei d(Audio(5000, 1) + bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17));
        d.u.p.datenOrdner = d.u.pfad("daten");
        const QString journal = SchreibJournalPfad(d.u.p);
        QVERIFY(QDir().mkpath(journal));
        QVERIFY(::chmod(QFile::encodeName(journal).constData(), 0) == 0);
        const auto aufheben = qScopeGuard([&] { ::chmod(QFile::encodeName(journal).constData(), 0700); });
        QString meldung;
        QVERIFY(!Mp3TAGSpeichernV1(d.u.p, d.editor, 1, Id3v1Block("Neu"), meldung));
        QCOMPARE(meldung,
            "Das Schreibjournal '" + journal + "' kann nicht benutzt werden: Zugriff verweigert (Fehler 70). Der TAG der Datei '"
                + d.pfad + "' wurde nicht gespeichert.");
    }

    static void PlatzOhneEintragPrüfen(const QString& art, const QString& grund)
    {
        Lage l;
        QVERIFY(QDir().mkpath(l.journal));
        const QString seltsam = l.journal + "/offen-1";
        // Das Ziel eines Verweises ist eine Datei des Benutzers.
        const QString ziel = l.stick + "/ziel";
        const QByteArray zielInhalt = "eine Datei des Benutzers";
        QVERIFY(Anlegen(ziel, zielInhalt));
        QVERIFY(SeltsamenPlatzAnlegen(seltsam, art, ziel));
        const auto aufräumen = qScopeGuard([&] { ::chmod(QFile::encodeName(seltsam).constData(), 0600); });

        // Ein Schreiben geht trotz des Platzes und legt seinen Eintrag daneben.
        const long speicher = HöchsterSpeicher();
        DirektSchreiben(l.journal, l.pfad, 100, QByteArray(3000, 'n'), [] { return true; });
        QCOMPARE(Inhalt(l.pfad), QByteArray(l.alt).replace(100, 1500, QByteArray(1500, 'n')));
        QVERIFY(QFileInfo::exists(l.journal + "/offen-2"));
        const QString andere = l.stick + "/b.mp3";
        QVERIFY(Anlegen(andere, "bbbbbbbb"));
        QVERIFY(!DirektSchreiben(l.journal, andere, 2, "XY"));
        QCOMPARE(Inhalt(andere), "bbXYbbbb");

        // Das Nachholen hält nicht an, auch nicht an einer Pipe.
        QElapsedTimer uhr;
        uhr.start();
        auto nachholen = std::async(std::launch::async, [&] { return SchreibJournalNachholen(l.journal, l.mitschreiben()); });
        if (nachholen.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Eine wartende Pipe freigeben, damit der Test endet.
            ::close(::open(QFile::encodeName(seltsam).constData(), O_WRONLY | O_NONBLOCK));
            nachholen.wait();
            QFAIL("Das Nachholen wartet an dem Platz.");
        }
        QVERIFY(!nachholen.get());
        QVERIFY2(uhr.elapsed() < 5000, qPrintable(QString::number(uhr.elapsed())));
        QVERIFY2(HöchsterSpeicher() - speicher < 256 * 1024, qPrintable(QString::number(HöchsterSpeicher() - speicher)));

        QCOMPARE(Inhalt(l.pfad), l.alt);
        QVERIFY2(l.protokoll.size() == 2, qPrintable(l.protokoll.join('\n')));
        QCOMPARE(l.protokoll[0],
            "Der Platz '" + seltsam + "' des Journals ist kein Eintrag " + grund
                + " und wird ungelesen beiseitegelegt ('beiseite-1')");
        QVERIFY(l.protokoll[1].contains("zurückgenommen"));
        QVERIFY(!QFileInfo::exists(seltsam) && !QFileInfo(seltsam).isSymLink());
        const QFileInfo beiseite(l.journal + "/beiseite-1");
        QVERIFY(beiseite.exists() || beiseite.isSymLink());
        if (art == "verweis")
            QVERIFY(beiseite.isSymLink());
        // Durch keinen Namen beschrieben: das Ziel hat seine Bytes.
        QCOMPARE(Inhalt(ziel), zielInhalt);
        QVERIFY(JournalWirkungslos(l.journal, l.pfad));
    }
};

QTEST_GUILESS_MAIN(tst_SchreibJournalPlaetze)
#include "tst_SchreibJournalPlaetze.moc"
