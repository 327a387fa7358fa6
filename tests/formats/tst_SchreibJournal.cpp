// Das Journal der Schreiber an Ort und Stelle: ein abgebrochenes Schreiben wird
// nur zurückgenommen, wenn die Datei selbst beweist, dass sie noch so ist, wie
// das Schreiben sie ließ. Alles andere bleibt Byte für Byte, wie es ist.
#include "formats/SchreibJournal.h"
#include "JournalLage.h"
#include "SchreibPruefung.h"

#include "common/Einstellungen.h"
#include "common/Protokoll.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/JournalEintrag.h"
#include "formats/JournalOrdner.h"
#include "formats/Lyrics3Schreiben.h"
#include "support/Dateihilfen.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace journaltest;
using namespace schreiben;

namespace {

// Ändert ein Byte der Datei an Ort und Stelle, wie ein anderes Programm.
bool ByteÄndern(const QString& pfad, qint64 position, char wert)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadWrite) && f.seek(position) && f.write(&wert, 1) == 1;
}

// Das Nachholen lässt die Datei, wie das andere Programm sie ließ, sagt es
// im Protokoll und legt den Eintrag beiseite.
void FremdBeiseite(Lage& l, const QByteArray& fremd)
{
    QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
    QCOMPARE(Inhalt(l.pfad), fremd);
    QCOMPARE(l.protokoll.size(), 1);
    QVERIFY2(l.protokoll[0].contains("'" + l.pfad + "' wurde nach einem abgebrochenen Speichern von einem "
                                                    "anderen Programm geändert"),
        qPrintable(l.protokoll[0]));
    QCOMPARE(l.einträge("beiseite-"), QStringList { "beiseite-1" });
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

        FremdBeiseite(l, fremd);
        if (QTest::currentTestFailed())
            return;

        // Beiseite heißt: nie wieder zurückgespielt, und die Datei ist frei.
        QVERIFY(!SchreibJournalNachholen(l.journal, l.mitschreiben()));
        QCOMPARE(l.protokoll.size(), 1);
        QVERIFY(!Schreiben(l.journal, l.pfad, true, 0, "XY"));
        QCOMPARE(Inhalt(l.pfad), QByteArray(fremd).replace(0, 2, "XY"));
    }

    // Ein Eintrag, der nichts mehr zu tun hat oder nie ganz geschrieben wurde,
    // ändert nichts und geht. Findet das Nachholen die Datei schon alt oder
    // ganz neu, nennt das Protokoll Datei und Datenträger: ein zweiter Stick
    // aus demselben Abbild trägt dieselbe Kennung und schließt den Eintrag
    // des ersten, der halb geschrieben bleibt.
    void eintragOhneFolgen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("stand");
        QTest::newRow("Schreiben war fertig") << "fertig" << "ganz ihren neuen";
        QTest::newRow("Schreiben hatte nicht begonnen (oder ein Stick mit derselben Kennung)") << "alt" << "ihren alten";
        QTest::newRow("Eintrag unvollständig") << "abgeschnitten" << "";
        QTest::newRow("geleert, dann nur die Kennung eines neuen") << "kennung" << "";
        QTest::newRow("Datei gelöscht, Ordner da") << "geloescht" << "";
    }
    void eintragOhneFolgen()
    {
        QFETCH(QString, fall);
        QFETCH(QString, stand);
        const FalscheKennung kennung("5e1f-a0b2");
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
        } else if (stand.isEmpty()) {
            QCOMPARE(Inhalt(l.pfad), erwartet);
            QVERIFY(l.protokoll.isEmpty());
        } else {
            QCOMPARE(Inhalt(l.pfad), erwartet);
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(l.stick).constData(), &st), 0);
            QCOMPARE(l.protokoll,
                QStringList { "Die Datei '" + l.pfad + "' eines abgebrochenen Speicherns hat schon " + stand
                    + " Stand (Datenträger: Kennung '5e1f-a0b2', Gerät " + QString::number(major(st.st_dev)) + ":"
                    + QString::number(minor(st.st_dev)) + "); ihr Eintrag im Journal wird geleert" });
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

    // Ein anderes Programm ändert die Datei, während der Schreiber auf eine
    // Sperre wartet (ein zweites Programm schreibt gerade): die des Journals
    // (dasselbe Journal) oder die der Datei selbst (ein anderer Datenordner,
    // also ein anderes Journal). Der Schreiber schreibt nichts, die Datei
    // bleibt, wie der andere sie ließ. Auf die Sperre der Datei wartet er,
    // indem er es erneut versucht: nach dem ersten vergeblichen Versuch
    // ändert das zweite Programm die Datei und gibt sie frei.
    void schreiberPruefenUnterDerSperre_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<QByteArray>("fremd");
        QTest::addColumn<bool>("dateiSperre");
        const QByteArray audio = Audio(20000, 3);
        const QByteArray v1 = bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17);
        const QByteArray titel = bau::Text23("TIT2", "alt") + bau::Text23("TPE1", "Jemand");
        for (const bool datei : { false, true }) {
            const char* sperre = datei ? ", Sperre der Datei" : ", Sperre des Journals";
            QTest::addRow("ID3v1%s", sperre)
                << "id3v1" << audio + v1 << audio + bau::Id3v1("Fremd", "Jemand", "Album", "1999", "", 17) << datei;
            QTest::addRow("ID3v2 an Ort und Stelle, fremder Tag gewachsen%s", sperre)
                << "id3v2" << bau::Id3v2(3, titel, 2000) + audio
                << bau::Id3v2(3, titel + bau::Text23("TALB", QByteArray(8000, 'f')), 100) + audio << datei;
            QTest::addRow("Lyrics3 an Ort und Stelle%s", sperre)
                << "lyrics3" << audio + Lyrics3Block("alte Zeilen", {}) + v1
                << audio + Lyrics3Block("neue Zeilen", {}) + v1 << datei;
        }
    }
    void schreiberPruefenUnterDerSperre()
    {
        QFETCH(QString, art);
        QFETCH(QByteArray, vorher);
        QFETCH(QByteArray, fremd);
        QFETCH(bool, dateiSperre);
        TestUmgebung u;
        u.p.datenOrdner = u.pfad("daten");
        u.p.einstellungen.lngEinstellungenTAGsBytesSuchen = 102400;
        const QString pfad = u.datei("a.mp3", vorher);
        TagEditorZustand editor;
        EditorAufDatei(u.p, editor, pfad);

        // Die Sperre hält hier "ein zweites Programm".
        const QString journal = SchreibJournalPfad(u.p);
        QVERIFY(QDir().mkpath(journal));
        const QString sperre = dateiSperre ? pfad : journal + "/sperre";
        int fd = ::open(QFile::encodeName(sperre).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const auto freigeben = [&fd] {
            if (fd >= 0)
                ::close(std::exchange(fd, -1));
        };
        const auto amEnde = qScopeGuard(freigeben);
        if (dateiSperre)
            QVERIFY(DateiSperreNehmen(fd, true));
        else
            QVERIFY(::flock(fd, LOCK_EX) == 0);
        bool vergeblich = false;
        bool geändert = false;
        if (dateiSperre)
            journal::DateiSperreSetzen([&](int datei) {
                const int r = DateiSperreNehmen(datei, false) ? 0 : -1;
                if (r != 0 && !vergeblich) {
                    const int e = errno;
                    vergeblich = true;
                    geändert = Anlegen(pfad, fremd);
                    freigeben();
                    errno = e;
                }
                return r;
            });
        else
            journal::JournalSperreVergeblichSetzen([&] {
                if (vergeblich)
                    return;
                vergeblich = true;
                geändert = Anlegen(pfad, fremd);
                freigeben();
            });
        const auto zurück = qScopeGuard([] {
            journal::DateiSperreSetzen({});
            journal::JournalSperreVergeblichSetzen({});
        });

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
        schreiber.join();
        QVERIFY(vergeblich);
        QVERIFY(geändert);
        QVERIFY(!gespeichert);
        QCOMPARE(meldung,
            "Die Datei '" + pfad
                + "' wurde inzwischen von einem anderen Programm geändert. Der TAG wurde nicht gespeichert.");
        QCOMPARE(Inhalt(pfad), fremd);
    }

    // Die Sperre der Datei hält der Schreiber bis zum letzten Byte: mitten
    // im Schreiben bekommt sie keine zweite offene Datei (kein zweites
    // Programm), danach ist sie frei. Ein Dateisystem ohne Sperren schreibt
    // wie ohne sie; ein anderer Fehler der Sperre lässt die Datei unberührt.
    void dateiSperreBisZumLetztenByte_data()
    {
        QTest::addColumn<int>("fehler"); // 0: die Sperre des Systems
        QTest::addColumn<int>("mitten"); // die zweite bekam sie mitten im Schreiben: 1, nicht: 0, kein Schreiben: -1
        QTest::newRow("Sperre") << 0 << 0;
        QTest::newRow("ohne Sperren: EINVAL") << EINVAL << 1;
        QTest::newRow("ohne Sperren: ENOLCK") << ENOLCK << 1;
        QTest::newRow("ohne Sperren: EOPNOTSUPP") << EOPNOTSUPP << 1;
        QTest::newRow("Fehler: EIO") << EIO << -1;
    }
    void dateiSperreBisZumLetztenByte()
    {
        QFETCH(int, fehler);
        QFETCH(int, mitten);
        if (fehler)
            journal::DateiSperreSetzen([fehler](int) {
                errno = fehler;
                return -1;
            });
        const auto zurück = qScopeGuard([] { journal::DateiSperreSetzen({}); });
        Lage l;
        const int zweite = ::open(QFile::encodeName(l.pfad).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(zweite >= 0);
        const auto schließen = qScopeGuard([&] { ::close(zweite); });
        int bekommen = -1;
        const QByteArray neu(3000, 'n');
        const OrtSchreibenErgebnis e = Schreiben(l.journal, l.pfad, false, 100, neu, [&] {
            bekommen = DateiSperreNehmen(zweite, false) ? 1 : 0;
            return false;
        });
        QCOMPARE(bekommen, mitten);
        if (mitten >= 0) {
            QVERIFY2(!e, qPrintable(OrtSchreibenMeldung("ID3v2", l.pfad, e, {})));
            QCOMPARE(Inhalt(l.pfad), QByteArray(l.alt).replace(100, 3000, neu));
            QVERIFY(DateiSperreNehmen(zweite, false));
        } else {
            QCOMPARE(e.art, OrtSchreibenFehlschlag::Fehler);
            QCOMPARE(e.fehler.nummer, FehlerAusErrno(fehler).nummer);
            QCOMPARE(Inhalt(l.pfad), l.alt);
            QVERIFY(l.einträge("offen-").isEmpty());
        }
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

        FremdBeiseite(l, fremd);
        if (QTest::currentTestFailed())
            return;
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
