// Eine Mediendatei, die ein anderes Programm gesperrt hält (ein Server eines
// Netzlaufwerks, ein anderer Tagger): jedes Speichern, an Ort und Stelle oder
// ganz neu, und jedes Entfernen versucht es einige Sekunden lang erneut und
// gibt dann mit einer Meldung auf, die die Datei nennt; die Datei bleibt
// Byte für Byte. Solange es wartet, hält es die Sperre des Journals nicht:
// das Speichern einer anderen Datei desselben Datenordners geht derweil.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "TagVorgaenge.h"
#include "common/Einstellungen.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/JournalEintrag.h"
#include "formats/JournalOrdner.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/SchreibJournal.h"
#include "support/FremdeSperre.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace schreiben;
using namespace std::chrono_literals;

namespace {

// Ein Programm mit Datenordner (und so einem Journal), dessen Tag-Editor die
// Datei zeigt.
struct Aufbau : EditorDatei {
    explicit Aufbau(const QByteArray& inhalt, const QString& name = QStringLiteral("a.mp3"))
        : EditorDatei(inhalt, name)
    {
        u.p.datenOrdner = u.pfad("daten");
        TagVorgabenSetzen(u.p.einstellungen);
    }

    // true = gespeichert bzw. entfernt; meldung: was ein Schreiber zurückgab.
    bool ausführen(Vorgang v, QString& meldung) { return VorgangAusführen(v, u.p, editor, pfad, meldung); }

    QString journal() const { return SchreibJournalPfad(u.p); }
};

// Die Meldung, dass die Datei gesperrt ist: ein Schreiber gibt sie zurück
// (der Tag-Editor zeigt sie), ein Entfernen zeigt sie selbst.
void GesperrtGemeldet(const Aufbau& a, const Art& art, const QString& meldung)
{
    const QString gesperrt = "Die Datei '" + a.pfad + "' wird gerade von einem anderen Programm benutzt (gesperrt). ";
    if (!art.entfernt) {
        QCOMPARE(meldung, gesperrt + "Der TAG wurde nicht gespeichert.");
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        return;
    }
    QCOMPARE(a.u.ui.meldungsTexte(), QStringList { gesperrt + "Der " + art.entfernt + " wurde nicht entfernt." });
    QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
}

// Nichts geschrieben: die Datei wie vorher, keine Zwischendatei daneben,
// kein Eintrag im Journal (ein erledigter Platz hält nur Nullen).
void NichtsGeschrieben(const Aufbau& a)
{
    QVERIFY(Inhalt(a.pfad) == alles);
    QCOMPARE(Zwischendateien(a.pfad), QStringList());
    const QDir journal(a.journal());
    for (const QString& platz : journal.entryList({ "offen-*" }, QDir::Files)) {
        const QByteArray bytes = Inhalt(journal.filePath(platz));
        QVERIFY2(bytes.count('\0') == bytes.size(), qPrintable(platz));
    }
}

const std::pair<Sperre, const char*> sperren[] = {
    { Sperre::PosixSchreiben, "POSIX-Sperre zum Schreiben" },
    { Sperre::PosixLesen, "POSIX-Sperre zum Lesen" },
    { Sperre::DateiSchreiben, "Sperre der offenen Datei zum Schreiben" },
    { Sperre::DateiLesen, "Sperre der offenen Datei zum Lesen" },
};

// Ob die Sperre des Journals frei ist: eine eigene offene Datei bekommt sie,
// ohne zu warten (gibt es die Sperrdatei nicht, hält sie niemand).
bool JournalFrei(const QString& journal)
{
    const int fd = ::open(QFile::encodeName(journal + "/sperre").constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool frei = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return frei;
}

// Speichert den ID3v1-Tag einer zweiten Datei im selben Datenordner, an Ort
// und Stelle (also über das Journal), wie ein zweites Fenster.
bool AndereDateiSpeichern(const QString& datenOrdner, const QString& pfad)
{
    TestUmgebung zwei;
    zwei.p.datenOrdner = datenOrdner;
    TagEditorZustand editor;
    EditorAufDatei(zwei.p, editor, pfad);
    const QByteArray block = bau::Id3v1("Andere", "Jemand", "Album", "2024", "", 3);
    QString meldung;
    return Mp3TAGSpeichernV1(zwei.p, editor, 1, block, meldung) && Inhalt(pfad).right(128) == block;
}

// Setzt die Haken der Sperre zurück, wenn der Test endet.
struct HakenZurück {
    ~HakenZurück()
    {
        journal::DateiSperreSetzen({});
        journal::DateiSperreWartenSetzen({});
        journal::JournalSperreWartenSetzen({});
    }
};

} // namespace

Q_DECLARE_METATYPE(Sperre)

class tst_DateiSperre : public QObject {
    Q_OBJECT

private slots:
    // Eine Sperre, die nie frei wird: versucht wird erneut, bis die Zeit um
    // ist, dann kommt die Meldung, und nichts ist geschrieben. Eine Zeile
    // wartet die Zeit des Programms ab, die übrigen eine kurze. Die Versuche
    // zeigen, ob das Warten eine Grenze hat: alle sperreAbstand einer, über
    // die Frist hinaus keiner. Darüber hinaus gibt der Haken die Sperre frei;
    // ein Warten ohne Grenze speicherte dann, und der Test scheitert sofort,
    // statt zu hängen.
    void sperreWirdNieFrei_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<bool>("zeitDesProgramms");
        QTest::addRow("ID3v1 an Ort und Stelle, Wartezeit des Programms") << Vorgang::Id3v1AnOrt << true;
        QTest::addRow("ID3v2 ganz neu, Wartezeit des Programms") << Vorgang::Id3v2Neu << true;
        for (const Art& art : arten)
            QTest::addRow("%s", art.name) << art.vorgang << false;
    }
    void sperreWirdNieFrei()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(bool, zeitDesProgramms);
        const HakenZurück zurück;
        const std::chrono::milliseconds frist = zeitDesProgramms ? journal::mediendateiSperreWarten : 100ms;
        const int grenze = int(frist / sperreAbstand) + 2;
        int versuche = 0;
        journal::DateiSperreSetzen([&](int) {
            if (++versuche > grenze)
                return 0;
            errno = EAGAIN;
            return -1;
        });
        if (!zeitDesProgramms)
            journal::DateiSperreWartenSetzen(frist);
        Aufbau a(alles);
        QString meldung;
        const bool gespeichert = a.ausführen(vorgang, meldung);
        QVERIFY2(versuche > 1 && versuche <= grenze,
            qPrintable(QStringLiteral("%1 Versuche, höchstens %2").arg(versuche).arg(grenze)));
        QVERIFY(!gespeichert);
        GesperrtGemeldet(a, ArtVon(vorgang), meldung);
        NichtsGeschrieben(a);
        QCOMPARE(a.editor.TagEditorPosition, 1);
    }

    // Ein anderer Prozess hält eine Sperre der Datei (POSIX oder der offenen
    // Datei, zum Schreiben oder zum Lesen): nach der Wartezeit die Meldung,
    // nichts geschrieben. Eine andere Datei desselben Datenordners speichert
    // derweil, und nach der Freigabe geht auch diese.
    void sperreEinesAnderenProzesses_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<Sperre>("sperre");
        for (const auto& [sperre, name] : sperren) {
            QTest::addRow("ID3v1 an Ort und Stelle, %s", name) << Vorgang::Id3v1AnOrt << sperre;
            QTest::addRow("ID3v2 ganz neu, %s", name) << Vorgang::Id3v2Neu << sperre;
        }
        QTest::addRow("ID3v2 entfernt, %s", sperren[0].second) << Vorgang::Id3v2Entfernen << sperren[0].first;
    }
    void sperreEinesAnderenProzesses()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(Sperre, sperre);
        const HakenZurück zurück;
        journal::DateiSperreWartenSetzen(300ms);
        Aufbau a(alles);
        const QString andere = a.u.datei("b.mp3", audio + v1);
        FremdeSperre fremd(a.pfad, sperre);
        QVERIFY(fremd.gesperrt());

        QString meldung;
        QVERIFY(!a.ausführen(vorgang, meldung));
        GesperrtGemeldet(a, ArtVon(vorgang), meldung);
        NichtsGeschrieben(a);
        QVERIFY(AndereDateiSpeichern(a.u.p.datenOrdner, andere));

        fremd.freigeben();
        a.u.ui.meldungen.clear();
        meldung.clear();
        QVERIFY2(a.ausführen(vorgang, meldung), qPrintable(meldung + a.u.ui.meldungsTexte().join('\n')));
        QVERIFY(Inhalt(a.pfad) != alles);
    }

    // Während ein Speichern auf die Sperre seiner Datei wartet, hält es die
    // des Journals nicht: ein Speichern einer anderen Datei desselben
    // Datenordners geht mitten in diesem Warten durch.
    void andereDateiWartetNicht_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        for (const Art& art : arten)
            QTest::addRow("%s", art.name) << art.vorgang;
    }
    void andereDateiWartetNicht()
    {
        QFETCH(Vorgang, vorgang);
        const HakenZurück zurück;
        journal::DateiSperreWartenSetzen(300ms);
        Aufbau a(alles);
        const QString andere = a.u.datei("b.mp3", audio + v1);
        FremdeSperre fremd(a.pfad, Sperre::DateiSchreiben);
        QVERIFY(fremd.gesperrt());

        // Beim ersten vergeblichen Versuch, die Datei zu sperren: ist das
        // Journal frei, speichert die andere Datei.
        bool vergeblich = false;
        bool journalFrei = false;
        bool andereGespeichert = false;
        journal::DateiSperreSetzen([&](int fd) {
            const int r = DateiSperreNehmen(fd, false) ? 0 : -1;
            if (r != 0 && !vergeblich) {
                const int e = errno;
                vergeblich = true;
                journalFrei = JournalFrei(a.journal());
                if (journalFrei)
                    andereGespeichert = AndereDateiSpeichern(a.u.p.datenOrdner, andere);
                errno = e;
            }
            return r;
        });
        QString meldung;
        QVERIFY(!a.ausführen(vorgang, meldung));
        QVERIFY(vergeblich);
        QVERIFY2(journalFrei, "Das Journal ist gesperrt, während auf die Datei gewartet wird.");
        QVERIFY(andereGespeichert);
        GesperrtGemeldet(a, ArtVon(vorgang), meldung);
        NichtsGeschrieben(a);
    }

    // Hält ein anderes Programm (eines, das hängt) das Journal gesperrt, wartet
    // ein Speichern an Ort und Stelle nur eine Weile und nennt dann das
    // Journal; die Datei bleibt. Ist es frei, geht das Speichern.
    void journalGesperrt_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        for (const Vorgang v : { Vorgang::Id3v1AnOrt, Vorgang::Id3v2AnOrt, Vorgang::LyricsLaenger })
            QTest::addRow("%s", ArtVon(v).name) << v;
    }
    void journalGesperrt()
    {
        QFETCH(Vorgang, vorgang);
        const HakenZurück zurück;
        journal::JournalSperreWartenSetzen(200ms);
        Aufbau a(alles);
        QVERIFY(QDir().mkpath(a.journal()));
        const int fremd = ::open(QFile::encodeName(a.journal() + "/sperre").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fremd >= 0);
        QCOMPARE(::flock(fremd, LOCK_EX | LOCK_NB), 0);

        QString meldung;
        QVERIFY(!a.ausführen(vorgang, meldung));
        QCOMPARE(meldung,
            "Das Schreibjournal '" + a.journal()
                + "' wird gerade von einem anderen Programm benutzt (gesperrt). Der TAG der Datei '" + a.pfad
                + "' wurde nicht gespeichert.");
        NichtsGeschrieben(a);

        ::close(fremd);
        meldung.clear();
        QVERIFY2(a.ausführen(vorgang, meldung), qPrintable(meldung));
        QVERIFY(Inhalt(a.pfad) != alles);
    }
};

QTEST_GUILESS_MAIN(tst_DateiSperre)
#include "tst_DateiSperre.moc"
