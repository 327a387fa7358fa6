// Das Journal der Schreiber an Ort und Stelle: ein abgebrochenes Schreiben wird
// nur zurückgenommen, wenn die Datei selbst beweist, dass sie noch so ist, wie
// das Schreiben sie ließ. Alles andere bleibt Byte für Byte, wie es ist.
#include "formats/SchreibJournal.h"
#include "SchreibPruefung.h"

#include "common/Einstellungen.h"
#include "common/Protokoll.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/JournalEintrag.h"
#include "formats/Lyrics3Schreiben.h"
#include "platform/Datentraeger.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <fcntl.h>
#include <future>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace schreiben;

namespace {

QByteArray Muster(qsizetype n, int saat)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char('a' + (i * (saat + 1) + saat) % 26);
    return b;
}

// Ein Ordner "stick" mit der Datei, daneben das Journal; was das Nachholen
// ins Protokoll schreibt, sammelt protokoll.
struct Lage {
    QTemporaryDir ordner;
    QString stick = ordner.filePath("stick");
    QString pfad = stick + "/a.mp3";
    QString journal = ordner.filePath("daten/schreibjournal.d");
    QStringList protokoll;
    QByteArray alt = Muster(4000, 0);

    Lage()
    {
        QDir().mkpath(stick);
        QDir().mkpath(ordner.filePath("daten"));
        Anlegen(pfad, alt);
    }
    JournalProtokoll mitschreiben()
    {
        return [this](const QString& zeile) { protokoll << zeile; };
    }
    QStringList einträge(const QString& vorsilbe) const
    {
        return QDir(journal).entryList({ vorsilbe + "*" }, QDir::Files);
    }
};

// Schreibt wie ein Tag-Schreiber: holt nach, liest den Stand, dann neu ab position.
OrtSchreibenErgebnis Schreiben(const QString& journal, const QString& pfad, bool bisEnde, qint64 position,
    const QByteArray& neu, const SchreibHalt& halt = {})
{
    if (const Fehler f = SchreibJournalNachholen(journal, pfad))
        return { OrtSchreibenFehlschlag::Unvollendet, f };
    Fehler f;
    const std::optional<GelesenerStand> stand = StandLesen(pfad, position, neu.size(), f);
    if (!stand)
        return { OrtSchreibenFehlschlag::Fehler, f };
    return bisEnde ? DateiEndeErsetzen(journal, pfad, position, neu, *stand, halt)
                   : DateiBereichÜberschreiben(journal, pfad, position, neu, *stand, halt);
}

// Bricht ein Schreiben nach der ersten Hälfte ab wie ein Absturz; die Datei
// ist danach gemischt.
QByteArray Unterbrechen(const Lage& l, const QString& pfad, bool bisEnde, qint64 position, const QByteArray& neu)
{
    Schreiben(l.journal, pfad, bisEnde, position, neu, [] { return true; });
    return Inhalt(pfad);
}

// Ein erledigter Eintrag wirkt nicht noch einmal: eine spätere Änderung bleibt.
bool JournalWirkungslos(const QString& journal, const QString& pfad)
{
    if (!Anlegen(pfad, "später geändert"))
        return false;
    return !SchreibJournalNachholen(journal) && Inhalt(pfad) == "später geändert";
}

// Ein ID3v1-Block, wie der Tag-Editor ihn baut.
QByteArray Id3v1Block(const QString& titel)
{
    ID3v1Datensatz d;
    d.Kennung = "TAG";
    d.Titel = titel;
    d.Interpret = "Jemand";
    d.Album = "Album";
    d.Jahr = "1999";
    d.Track = QString(2, QChar(0));
    d.Genre = QString(QChar(char16_t(17)));
    return Mp3TAGSpeichernV1TAGZurückgeben(d);
}

// Schützt eine Datei vor dem Schreiben (als root unveränderlich, sonst ohne
// Schreibrecht) oder hebt den Schutz auf.
bool Schützen(const QString& pfad, bool an)
{
    const QByteArray name = QFile::encodeName(pfad);
    if (::geteuid() != 0)
        return ::chmod(name.constData(), an ? 0444 : 0644) == 0;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool gut = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = an ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    gut = gut && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return gut;
}

// Wartet, bis ein anderer Thread auf die Sperre der Datei sperre wartet
// (/proc/locks nennt Wartende mit "->").
bool WartetAufSperre(const QString& sperre)
{
    struct stat st {};
    if (::stat(QFile::encodeName(sperre).constData(), &st) != 0)
        return false;
    const QByteArray inode = ":" + QByteArray::number(quint64(st.st_ino)) + " ";
    for (int i = 0; i < 2000; ++i) {
        QFile locks("/proc/locks");
        if (locks.open(QIODevice::ReadOnly))
            for (const QByteArray& zeile : locks.readAll().split('\n'))
                if (zeile.contains("->") && zeile.contains(inode))
                    return true;
        QThread::msleep(5);
    }
    return false;
}

// Ändert ein Byte der Datei an Ort und Stelle, wie ein anderes Programm.
bool ByteÄndern(const QString& pfad, qint64 position, char wert)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadWrite) && f.seek(position) && f.write(&wert, 1) == 1;
}

// Der höchste belegte Speicher des Prozesses bisher, in KiB.
long HöchsterSpeicher()
{
    rusage r {};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// Die Kennung der Dateisysteme, die das Journal sieht, von Hand; endet mit
// dem Bereich.
struct FalscheKennung {
    QByteArray kennung;
    FalscheKennung(const QByteArray& k)
        : kennung(k)
    {
        journal::DateisystemLeserSetzen([this](quint64) { return kennung; });
    }
    ~FalscheKennung() { journal::DateisystemLeserSetzen({}); }
};

// Ein Platz des Journals, der kein Eintrag ist (oder nicht zu lesen).
bool SeltsamenPlatzAnlegen(const QString& platz, const QString& art, const QString& ziel)
{
    const QByteArray name = QFile::encodeName(platz);
    if (art == "verweis")
        return QFile::link(ziel, platz);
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

class tst_SchreibJournal : public QObject {
    Q_OBJECT

private slots:
    // Ein Abbruch mitten im Schreiben: beim Start, vor dem nächsten Schreiben
    // oder vor dem nächsten Lesen kommt der alte Stand zurück, auch durch
    // einen Verweis, in einer Kopie der Datei und nach einem Medium, das beim
    // Start fehlte.
    void abbruchWirdZurueckgenommen_data()
    {
        QTest::addColumn<bool>("bisEnde");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QByteArray>("neu");
        QTest::addColumn<QString>("danach");
        const QByteArray n3000(3000, 'n');
        QTest::newRow("Bereich, beim Start") << false << qint64(100) << n3000 << "start";
        QTest::newRow("Ende, wächst, beim Start") << true << qint64(3500) << QByteArray(2000, 'n') << "start";
        QTest::newRow("Bereich, vor dem nächsten Schreiben") << false << qint64(0) << QByteArray(4000, 'n')
                                                             << "schreiben";
        QTest::newRow("Ende, vor dem nächsten Schreiben") << true << qint64(3000) << QByteArray(900, 'n')
                                                          << "schreiben";
        QTest::newRow("vor dem Lesen der Datei") << false << qint64(100) << n3000 << "lesen";
        QTest::newRow("über einen Verweis geschrieben") << false << qint64(100) << n3000 << "verweis";
        QTest::newRow("durch eine Kopie ihrer selbst ersetzt") << false << qint64(100) << n3000 << "kopie";
        QTest::newRow("Medium beim Start nicht da") << true << qint64(3500) << QByteArray(2000, 'n') << "medium";
    }
    void abbruchWirdZurueckgenommen()
    {
        QFETCH(bool, bisEnde);
        QFETCH(qint64, position);
        QFETCH(QByteArray, neu);
        QFETCH(QString, danach);
        Lage l;
        QString geschrieben = l.pfad;
        if (danach == "verweis") {
            geschrieben = l.ordner.filePath("verweis.mp3");
            QVERIFY(QFile::link(l.pfad, geschrieben));
        }
        const QByteArray gemischt = Unterbrechen(l, geschrieben, bisEnde, position, neu);
        QCOMPARE(gemischt.mid(position, neu.size() / 2), neu.left(neu.size() / 2));
        QVERIFY(gemischt != l.alt);

        if (danach == "schreiben") {
            // Das nächste Schreiben beginnt auf dem alten Stand (und kürzt nie).
            QVERIFY(!Schreiben(l.journal, l.pfad, bisEnde, position, "XY"));
            QCOMPARE(Inhalt(l.pfad), QByteArray(l.alt).replace(position, 2, "XY"));
        } else if (danach == "lesen") {
            // Erst ein Blick für eine andere Datei: er lässt diese in Ruhe.
            const QString andere = l.stick + "/b.mp3";
            QVERIFY(Anlegen(andere, "b"));
            QVERIFY(!SchreibJournalNachholen(l.journal, andere));
            QCOMPARE(Inhalt(l.pfad), gemischt);
            QVERIFY(!SchreibJournalNachholen(l.journal, l.pfad));
        } else {
            if (danach == "kopie") {
                QVERIFY(Anlegen(l.pfad + ".kopie", gemischt));
                QVERIFY(::rename(QFile::encodeName(l.pfad + ".kopie"), QFile::encodeName(l.pfad)) == 0);
            } else if (danach == "medium") {
                QVERIFY(QDir().rename(l.stick, l.stick + "-fort"));
                QCOMPARE(SchreibJournalNachholen(l.journal, l.mitschreiben()).nummer, 53);
                QCOMPARE(l.protokoll.size(), 1);
                QVERIFY2(l.protokoll[0].contains("'" + l.pfad + "' konnte nicht nachgeholt werden"),
                    qPrintable(l.protokoll[0]));
                QVERIFY(QDir().rename(l.stick + "-fort", l.stick));
            }
            QVERIFY(!SchreibJournalNachholen(l.journal));
        }
        if (danach != "schreiben")
            QCOMPARE(Inhalt(l.pfad), l.alt);
        if (danach == "verweis")
            QVERIFY(QFileInfo(geschrieben).isSymLink());
        QVERIFY(JournalWirkungslos(l.journal, l.pfad));
    }

    // Hat nach dem Abbruch ein anderer die Datei geändert, bleibt sie genau,
    // wie er sie ließ; der Eintrag wird beiseitegelegt, das Protokoll nennt
    // die Datei, und ein neues Schreiben der Datei geht.
    void fremdeAenderungBleibt_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("Tag gleich groß geändert") << "gleich";
        QTest::newRow("Tag an Ort und Stelle gewachsen") << "gewachsen";
        QTest::newRow("anderes Lied darübergelegt") << "anderes";
        QTest::newRow("gelöscht und neu angelegt") << "neu";
        QTest::newRow("ein Verweis steht dort") << "verweis";
    }
    void fremdeAenderungBleibt()
    {
        QFETCH(QString, fall);
        Lage l;
        const QByteArray gemischt = Unterbrechen(l, l.pfad, false, 100, QByteArray(3000, 'n'));
        QByteArray fremd;
        if (fall == "gleich") {
            fremd = QByteArray(gemischt).replace(200, 10, "XXXXXXXXXX");
        } else if (fall == "gewachsen") {
            fremd = QByteArray(2000, 'F') + gemischt;
        } else if (fall == "anderes") {
            fremd = Muster(4000, 5);
        } else if (fall == "neu") {
            QVERIFY(QFile::remove(l.pfad));
            fremd = "kurz";
        }
        if (fall == "verweis") {
            fremd = "Ziel des Verweises";
            QVERIFY(Anlegen(l.stick + "/ziel", fremd));
            QVERIFY(QFile::remove(l.pfad));
            QVERIFY(QFile::link(l.stick + "/ziel", l.pfad));
        } else {
            QVERIFY(Anlegen(l.pfad, fremd));
        }

        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(Inhalt(l.pfad), fremd);
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY2(l.protokoll[0].contains("'" + l.pfad + "' wurde nach einem abgebrochenen Speichern von einem "
                                                        "anderen Programm geändert"),
            qPrintable(l.protokoll[0]));
        QCOMPARE(l.einträge("beiseite-"), QStringList { "beiseite-1" });

        // Beiseite heißt: nie wieder zurückgespielt, und die Datei ist frei.
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY(!Schreiben(l.journal, l.pfad, true, 0, "XY"));
        QCOMPARE(Inhalt(l.pfad), QByteArray(fremd).replace(0, 2, "XY"));
    }

    // Ein Eintrag, der nichts mehr zu tun hat oder nie ganz geschrieben wurde,
    // ändert nichts und geht.
    void eintragOhneFolgen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("Schreiben war fertig") << "fertig";
        QTest::newRow("Schreiben hatte nicht begonnen") << "alt";
        QTest::newRow("Eintrag unvollständig") << "abgeschnitten";
        QTest::newRow("geleert, dann nur die Kennung eines neuen") << "kennung";
        QTest::newRow("Datei gelöscht, Ordner da") << "geloescht";
    }
    void eintragOhneFolgen()
    {
        QFETCH(QString, fall);
        Lage l;
        const QByteArray neu(1000, 'n');
        const QByteArray gemischt = Unterbrechen(l, l.pfad, false, 10, neu);
        QByteArray erwartet = gemischt;
        const QString platz = l.journal + "/offen-1";
        if (fall == "fertig") {
            erwartet = QByteArray(l.alt).replace(10, neu.size(), neu);
        } else if (fall == "alt") {
            erwartet = l.alt;
        } else if (fall == "abgeschnitten") {
            // Der Eintrag liegt vor der ersten Änderung auf der Platte: ein
            // unvollständiger heißt, die Datei ist unberührt (hier: gemischt
            // von Hand, und so bleibt sie).
            QFile j(platz);
            QVERIFY(j.resize(j.size() - 1));
        } else if (fall == "kennung") {
            QVERIFY(!SchreibJournalNachholen(l.journal));
            QCOMPARE(Inhalt(l.pfad), l.alt);
            erwartet = "später geschrieben";
            QFile j(platz);
            QVERIFY(j.open(QIODevice::ReadWrite) && j.write("TBJ2") == 4);
        } else if (fall == "geloescht") {
            QVERIFY(QFile::remove(l.pfad));
        }
        if (fall != "geloescht")
            QVERIFY(Anlegen(l.pfad, erwartet));
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        if (fall == "geloescht") {
            QVERIFY(!QFile::exists(l.pfad));
            QCOMPARE(l.protokoll.size(), 1);
            QVERIFY2(l.protokoll[0].contains("'" + l.pfad + "' eines abgebrochenen Speicherns gibt es nicht mehr"),
                qPrintable(l.protokoll[0]));
        } else {
            QCOMPARE(Inhalt(l.pfad), erwartet);
            QVERIFY(l.protokoll.isEmpty());
        }
        QVERIFY(l.einträge("beiseite-").isEmpty());
        QVERIFY(JournalWirkungslos(l.journal, l.pfad));
    }

    // Was der Schreiber las, muss unter der Sperre noch in der Datei stehen.
    void geaenderterStandWirdNichtUeberschrieben_data()
    {
        QTest::addColumn<QByteArray>("danach");
        QTest::newRow("Datei gewachsen") << Muster(4000, 0) + "mehr";
        QTest::newRow("Bereich anders") << QByteArray(Muster(4000, 0)).replace(150, 3, "???");
    }
    void geaenderterStandWirdNichtUeberschrieben()
    {
        QFETCH(QByteArray, danach);
        Lage l;
        Fehler f;
        const std::optional<GelesenerStand> stand = StandLesen(l.pfad, 100, 200, f);
        QVERIFY(stand);
        QVERIFY(Anlegen(l.pfad, danach));
        const OrtSchreibenErgebnis e = DateiBereichÜberschreiben(l.journal, l.pfad, 100, QByteArray(200, 'n'), *stand);
        QCOMPARE(e.art, OrtSchreibenFehlschlag::Geändert);
        QCOMPARE(OrtSchreibenMeldung("ID3v2", "/x/a.mp3", e, "Hinweis"),
            QStringLiteral("Die Datei '/x/a.mp3' wurde inzwischen von einem anderen Programm geändert. Der TAG wurde "
                           "nicht gespeichert."));
        QCOMPARE(Inhalt(l.pfad), danach);
        QVERIFY(!SchreibJournalNachholen(l.journal));
        QCOMPARE(Inhalt(l.pfad), danach);
    }

    // Ein Eintrag, der sich nicht nachholen lässt, hält nur seine Datei auf:
    // ihr Speichern sagt es, das Speichern jeder anderen geht.
    void offenerEintragHaeltNurSeineDatei()
    {
        TestUmgebung u;
        u.p.datenOrdner = u.pfad("daten");
        u.p.protokoll.ProtokollStatus = 1;
        const QByteArray tag = bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17);
        const QString a = u.datei("a.mp3", Audio(5000, 1) + tag);
        const QString b = u.datei("b.mp3", Audio(5000, 2) + tag);
        const QByteArray block = Id3v1Block("Neu");

        Fehler f;
        const std::optional<GelesenerStand> stand = StandLesen(a, -128, 128, f);
        QVERIFY(stand);
        DateiEndeErsetzen(SchreibJournalPfad(u.p), a, stand->länge - 128, block, *stand, [] { return true; });
        const QByteArray gemischt = Inhalt(a);
        if (!Schützen(a, true))
            QSKIP("Die Datei lässt sich hier nicht schützen.");
        const auto aufheben = qScopeGuard([&] { Schützen(a, false); });

        QCOMPARE(SchreibJournalNachholen(u.p).nummer, 70);
        TagEditorZustand editor;
        QString meldung;
        EditorAufDatei(u.p, editor, b);
        QVERIFY2(Mp3TAGSpeichernV1(u.p, editor, 1, block, meldung), qPrintable(meldung));
        QCOMPARE(Inhalt(b).right(128), block);

        EditorAufDatei(u.p, editor, a);
        QVERIFY(!Mp3TAGSpeichernV1(u.p, editor, 1, block, meldung));
        QCOMPARE(meldung,
            "Ein abgebrochenes Speichern der Datei '" + a
                + "' konnte noch nicht abgeschlossen werden: Zugriff verweigert (Fehler 70). Die Datei bleibt "
                  "unverändert.");
        QCOMPARE(Inhalt(a), gemischt);

        QVERIFY(Schützen(a, false));
        QVERIFY(!SchreibJournalNachholen(u.p));
        QCOMPARE(Inhalt(a), Audio(5000, 1) + tag);
    }

    // Ein anderes Programm ändert die Datei, während der Schreiber auf die
    // Sperre des Journals wartet (ein zweites Programm schreibt gerade): der
    // Schreiber schreibt nichts, die Datei bleibt, wie der andere sie ließ.
    void schreiberPruefenUnterDerSperre_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<QByteArray>("fremd");
        const QByteArray audio = Audio(20000, 3);
        const QByteArray v1 = bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17);
        const QByteArray titel = bau::Text23("TIT2", "alt") + bau::Text23("TPE1", "Jemand");
        QTest::newRow("ID3v1") << "id3v1" << audio + v1
                               << audio + bau::Id3v1("Fremd", "Jemand", "Album", "1999", "", 17);
        QTest::newRow("ID3v2 an Ort und Stelle, fremder Tag gewachsen")
            << "id3v2" << bau::Id3v2(3, titel, 2000) + audio
            << bau::Id3v2(3, titel + bau::Text23("TALB", QByteArray(8000, 'f')), 100) + audio;
        QTest::newRow("Lyrics3 an Ort und Stelle")
            << "lyrics3" << audio + Lyrics3Block("alte Zeilen", {}) + v1
            << audio + Lyrics3Block("neue Zeilen", {}) + v1;
    }
    void schreiberPruefenUnterDerSperre()
    {
        QFETCH(QString, art);
        QFETCH(QByteArray, vorher);
        QFETCH(QByteArray, fremd);
        TestUmgebung u;
        u.p.datenOrdner = u.pfad("daten");
        u.p.einstellungen.lngEinstellungenTAGsBytesSuchen = 102400;
        const QString pfad = u.datei("a.mp3", vorher);
        TagEditorZustand editor;
        EditorAufDatei(u.p, editor, pfad);

        // Die Sperre hält hier "ein zweites Programm".
        const QString journal = SchreibJournalPfad(u.p);
        QVERIFY(QDir().mkpath(journal));
        const QString sperre = journal + "/sperre";
        const int fd = ::open(QFile::encodeName(sperre).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);

        bool gespeichert = true;
        QString meldung;
        std::thread schreiber([&] {
            IndexEintrag e = u.p.konstanten.LeererEintrag;
            if (art == "id3v1") {
                gespeichert = Mp3TAGSpeichernV1(u.p, editor, 1, Id3v1Block("Vom Editor"), meldung);
            } else if (art == "id3v2") {
                e.Tag_ID3v2_TIT2 = "Vom Editor";
                gespeichert = Mp3TAGSpeichernV2(u.p, editor, 1, meldung, e);
            } else {
                e.Tag_Lyrics_Text = "Vom Editor, ein längerer Text als vorher";
                gespeichert = Mp3TAGSpeichernLyrics(u.p, editor, 1, meldung, e);
            }
        });
        const bool wartet = WartetAufSperre(sperre);
        if (wartet)
            QVERIFY(Anlegen(pfad, fremd));
        ::close(fd);
        schreiber.join();
        QVERIFY(wartet);
        QVERIFY(!gespeichert);
        QCOMPARE(meldung,
            "Die Datei '" + pfad
                + "' wurde inzwischen von einem anderen Programm geändert. Der TAG wurde nicht gespeichert.");
        QCOMPARE(Inhalt(pfad), fremd);
    }

    // Ein Journal der früheren Form beweist nichts über die Datei: es wird
    // beiseitegelegt, nicht zurückgespielt; ein geleertes geht.
    void fruehereFormWirdBeiseitegelegt_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<bool>("beiseite");
        QTest::newRow("liegengeblieben") << QByteArray("TBJ1") + QByteArray(200, '\x07') << true;
        QTest::newRow("geleert") << QByteArray(4, '\0') + QByteArray(200, '\x07') << false;
    }
    void fruehereFormWirdBeiseitegelegt()
    {
        QFETCH(QByteArray, journal);
        QFETCH(bool, beiseite);
        TestUmgebung u;
        u.p.datenOrdner = u.pfad("daten");
        u.p.protokoll.ProtokollStatus = 1;
        QVERIFY(QDir().mkpath(u.p.datenOrdner));
        const QString früher = u.p.datenOrdner + "/schreibjournal";
        QVERIFY(Anlegen(früher, journal));

        QVERIFY(!SchreibJournalNachholen(u.p));
        QVERIFY(!QFile::exists(früher));
        const QString abgelegt = SchreibJournalPfad(u.p) + "/beiseite-fruehere-form-1";
        QCOMPARE(QFile::exists(abgelegt), beiseite);
        if (beiseite) {
            QCOMPARE(Inhalt(abgelegt), journal);
            QVERIFY(QString::fromUtf8(Inhalt(u.p.datenOrdner + "/log.txt")).contains("SchreibJournalNachholen: Ein Journal der "
                                                                           "früheren Form wurde nicht zurückgespielt"));
        }
    }

    // Ohne Platz für das Journal wird nichts überschrieben.
    void ohneJournalKeinSchreiben()
    {
        Lage l;
        const OrtSchreibenErgebnis e = Schreiben(l.ordner.filePath("fehlt/schreibjournal.d"), l.pfad, false, 0, "neu");
        QCOMPARE(e.art, OrtSchreibenFehlschlag::Fehler);
        QCOMPARE(e.fehler.nummer, 53);
        QCOMPARE(Inhalt(l.pfad), l.alt);
    }

    // Bewiesen wird der ganze Bereich, den der Schreiber unter der Sperre
    // las, nicht nur die Bytes, die sich ändern: 1000 Bytes gelesen, 4
    // anders, nach zweien abgebrochen. Ändert ein anderes Programm danach
    // ein Byte des Bereichs außerhalb der vier, oder schreibt es den Bereich
    // neu und behält die halb geschriebenen Bytes, bleibt die Datei, wie es
    // sie ließ, und der Eintrag wird beiseitegelegt.
    void bereichWirdGanzBewiesen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("ein Byte des Bereichs außerhalb der vier") << "byte";
        QTest::newRow("Bereich neu geschrieben, halbe Bytes behalten") << "neu";
        QTest::newRow("ein Byte vor den vieren") << "davor";
    }
    void bereichWirdGanzBewiesen()
    {
        QFETCH(QString, fall);
        Lage l;
        const qint64 position = 100;
        QByteArray neu = l.alt.mid(position, 1000);
        for (int i = 0; i < 4; ++i)
            neu[500 + i] = char('A' + i);
        const QByteArray gemischt = Unterbrechen(l, l.pfad, false, position, neu);
        QCOMPARE(gemischt, QByteArray(l.alt).replace(position + 500, 2, "AB"));

        QByteArray fremd = gemischt;
        if (fall == "byte") {
            fremd[position + 900] = '#';
        } else if (fall == "davor") {
            fremd[position + 499] = '#';
        } else {
            // Ein anderes Programm schrieb den Bereich neu und ließ die vier
            // Bytes, wie es sie fand: zwei neu, zwei alt.
            for (qint64 i = 0; i < 1000; ++i)
                if (i < 500 || i > 503)
                    fremd[position + i] = char('0' + i % 10);
        }
        QVERIFY(Anlegen(l.pfad, fremd));

        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(Inhalt(l.pfad), fremd);
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY2(l.protokoll[0].contains("'" + l.pfad + "' wurde nach einem abgebrochenen Speichern von einem "
                                                        "anderen Programm geändert"),
            qPrintable(l.protokoll[0]));
        QCOMPARE(l.einträge("beiseite-"), QStringList { "beiseite-1" });
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(l.protokoll.size(), 1);
        QCOMPARE(Inhalt(l.pfad), fremd);
    }

    // Eine Änderung außerhalb des gelesenen Bereichs (im Audio) bleibt neben
    // der Rücknahme stehen; das Protokoll sagt darum, dass der abgebrochene
    // Teil zurückgenommen wurde, nicht, die Datei habe ihren alten Stand.
    void aenderungAusserhalbDesBereichsBleibtNebenDerRuecknahme()
    {
        Lage l;
        const qint64 position = 100;
        QByteArray neu = l.alt.mid(position, 1000);
        for (int i = 0; i < 4; ++i)
            neu[500 + i] = char('A' + i);
        Unterbrechen(l, l.pfad, false, position, neu);
        QVERIFY(ByteÄndern(l.pfad, 3000, '#'));

        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(Inhalt(l.pfad), QByteArray(l.alt).replace(3000, 1, "#"));
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY2(l.protokoll[0].contains("Der abgebrochene Teil eines Speicherns der Datei '" + l.pfad
                     + "' wurde zurückgenommen"),
            qPrintable(l.protokoll[0]));
        QVERIFY(!l.protokoll[0].contains("alten Stand"));
        QVERIFY(l.einträge("beiseite-").isEmpty());
        QVERIFY(JournalWirkungslos(l.journal, l.pfad));
    }

    // Ein Eintrag der vorigen Form ("TBJ2"), den ein Absturz der vorigen
    // Fassung liegen ließ, wird mit dem Beweis zurückgenommen, den er trägt
    // (die geänderten Bytes); das Protokoll sagt es.
    void eintragDerVorigenFormWirdZurueckgenommen()
    {
        Lage l;
        journal::Eintrag e;
        e.früheForm = true;
        e.pfad = QFile::encodeName(l.pfad);
        struct stat ost {};
        QCOMPARE(::stat(QFile::encodeName(l.stick).constData(), &ost), 0);
        e.ordnerGerät = quint64(ost.st_dev);
        e.position = 600;
        e.alteLänge = e.neueLänge = l.alt.size();
        e.alt = l.alt.mid(600, 4);
        e.neu = "ABCD";
        QVERIFY(QDir().mkpath(l.journal));
        QVERIFY(Anlegen(l.journal + "/offen-1", journal::EintragBytes(e)));
        QVERIFY(Inhalt(l.journal + "/offen-1").startsWith("TBJ2"));
        QVERIFY(Anlegen(l.pfad, QByteArray(l.alt).replace(600, 2, "AB")));

        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(Inhalt(l.pfad), l.alt);
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY2(l.protokoll[0].contains("wurde zurückgenommen") && l.protokoll[0].contains("vorigen Form"),
            qPrintable(l.protokoll[0]));
        QVERIFY(JournalWirkungslos(l.journal, l.pfad));
    }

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
        if (art == "unlesbar" && ::geteuid() == 0)
            QSKIP("Als root lässt sich jeder Platz öffnen; ohne root läuft dieser Fall.");
        Lage l;
        QVERIFY(QDir().mkpath(l.journal));
        const QString seltsam = l.journal + "/offen-1";
        QVERIFY(SeltsamenPlatzAnlegen(seltsam, art, l.stick + "/ziel"));
        const auto aufräumen = qScopeGuard([&] { ::chmod(QFile::encodeName(seltsam).constData(), 0600); });

        // Ein Schreiben geht trotz des Platzes und legt seinen Eintrag daneben
        // (hier ohne das Nachholen davor, das den Platz schon beiseitelegte).
        const auto direkt = [&](const QString& pfad, qint64 position, const QByteArray& neu, const SchreibHalt& halt) {
            Fehler f;
            const std::optional<GelesenerStand> stand = StandLesen(pfad, position, neu.size(), f);
            return stand ? DateiBereichÜberschreiben(l.journal, pfad, position, neu, *stand, halt)
                         : OrtSchreibenErgebnis { OrtSchreibenFehlschlag::Fehler, f };
        };
        const long speicher = HöchsterSpeicher();
        direkt(l.pfad, 100, QByteArray(3000, 'n'), [] { return true; });
        QCOMPARE(Inhalt(l.pfad), QByteArray(l.alt).replace(100, 1500, QByteArray(1500, 'n')));
        QVERIFY(QFileInfo::exists(l.journal + "/offen-2"));
        const QString andere = l.stick + "/b.mp3";
        QVERIFY(Anlegen(andere, "bbbbbbbb"));
        QVERIFY(!direkt(andere, 2, "XY", {}));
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
        QVERIFY(JournalWirkungslos(l.journal, l.pfad));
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
        if (::geteuid() == 0)
            QSKIP("Als root lässt sich jeder Ordner lesen; ohne root läuft dieser Fall.");
        TestUmgebung u;
        u.p.datenOrdner = u.pfad("daten");
        const QString a = u.datei("a.mp3", Audio(5000, 1) + bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17));
        const QString journal = SchreibJournalPfad(u.p);
        QVERIFY(QDir().mkpath(journal));
        QVERIFY(::chmod(QFile::encodeName(journal).constData(), 0) == 0);
        const auto aufheben = qScopeGuard([&] { ::chmod(QFile::encodeName(journal).constData(), 0700); });
        TagEditorZustand editor;
        EditorAufDatei(u.p, editor, a);
        QString meldung;
        QVERIFY(!Mp3TAGSpeichernV1(u.p, editor, 1, Id3v1Block("Neu"), meldung));
        QCOMPARE(meldung,
            "Das Schreibjournal '" + journal + "' ist nicht lesbar: Zugriff verweigert (Fehler 70). Der TAG der Datei '"
                + a + "' wurde nicht gespeichert.");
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

    // Ein erledigter Eintrag lässt die Bytes des Tags nicht liegen: Pfad,
    // alte und neue Bytes werden Nullen, nach dem Schreiben wie nach dem
    // Nachholen.
    void erledigterPlatzHaeltKeineBytes_data()
    {
        QTest::addColumn<bool>("abgebrochen");
        QTest::newRow("Schreiben fertig") << false;
        QTest::newRow("nachgeholt") << true;
    }
    void erledigterPlatzHaeltKeineBytes()
    {
        QFETCH(bool, abgebrochen);
        Lage l;
        const QByteArray neu = "GEHEIMER TITEL, DER NICHT LIEGEN BLEIBT";
        if (abgebrochen) {
            Unterbrechen(l, l.pfad, false, 100, neu);
            QVERIFY(Inhalt(l.journal + "/offen-1").contains(neu.left(10)));
            QVERIFY(!SchreibJournalNachholen(l.journal));
            QCOMPARE(Inhalt(l.pfad), l.alt);
        } else {
            QVERIFY(!Schreiben(l.journal, l.pfad, false, 100, neu));
        }
        const QByteArray platz = Inhalt(l.journal + "/offen-1");
        QVERIFY(!platz.isEmpty());
        QCOMPARE(platz, QByteArray(platz.size(), '\0'));
    }

    // Ein kleiner Eintrag belegt keinen viel größeren Platz: die Nullen über
    // dem großen blieben sonst bis zum fdatasync des kleinen liegen und
    // kämen dann auf die Platte. Beide Plätze sind danach ganz Nullen.
    void kleinerEintragNimmtKeinenGrossenPlatz()
    {
        Lage l;
        const QByteArray groß = Muster(200000, 3);
        QVERIFY(Anlegen(l.pfad, Muster(250000, 0)));
        QVERIFY(!Schreiben(l.journal, l.pfad, false, 0, groß));
        QVERIFY(!Schreiben(l.journal, l.pfad, false, 10, "XY"));
        QCOMPARE(l.einträge("offen-"), (QStringList { "offen-1", "offen-2" }));
        QVERIFY(QFileInfo(l.journal + "/offen-1").size() > 2 * 100000);
        QVERIFY(QFileInfo(l.journal + "/offen-2").size() < 4096);
        for (const char* platz : { "offen-1", "offen-2" }) {
            const QByteArray b = Inhalt(l.journal + "/" + QLatin1String(platz));
            QCOMPARE(b, QByteArray(b.size(), '\0'));
        }
        // Der nächste große nimmt wieder den großen Platz.
        QVERIFY(!Schreiben(l.journal, l.pfad, false, 0, Muster(200000, 4)));
        QCOMPARE(l.einträge("offen-"), (QStringList { "offen-1", "offen-2" }));
    }
};

QTEST_GUILESS_MAIN(tst_SchreibJournal)
#include "tst_SchreibJournal.moc"
