// Laden der Indexdatei: Anlegen einer fehlenden Datei, Kopfzeile, Kodierung,
// Kapazität, der Eigentümer-Hinweis und das Nachlesen fehlender
// Datei-Informationen. Was das Laden mit den Zwischendateien eines Speicherns
// tut, prüft tst_IndexLadenZwischendatei.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Protokoll.h"
#include "index/IndexLaden.h"
#include "index/IndexLadenAufbau.h"
#include "index/Indexdatei.h"
#include "index/Wechselmedien.h"
#include "platform/Zwischennamen.h"
#include "support/Dateihilfen.h"
#include "support/Indexzeilen.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>


// Tests how index files are loaded, each through a fresh Aufbau fixture. Each test writes a file
// with a.u.datei, loads it with a.laden (optionally with the sofort flag) and then checks the
// index state in a.u.p.index, the options and events, the recorded window calls, the UI messages
// and the progress values. Answers to questions are scripted in advance through a.u.ui.antworten.
// Hooks in a.a stand in for reading media info and for availability checks, so no real files are
// touched. The data-driven tests pair each *_data function with the function of the same name,
// which reads one row at a time through QFETCH.
class tst_IndexLaden : public QObject {
    Q_OBJECT

private slots:
    // An empty path selects the default file in the write folder. The test expects that file to be
    // created holding only the header line, with no entries, capacity 1000 and the 14 built-in
    // file type keys. Adding those keys is what marks the index as changed.
    void standardDateiWirdAngelegt()
    {
        Aufbau a;
        QVERIFY(a.laden(QString()));
        const QString pfad = a.u.p.schreibOrdner() + QStringLiteral("/tabulon.kdx");
        QCOMPARE(a.einstellungen.strEinstellungenDateiname, pfad);
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), QByteArray("#TAG:kx100\r\n"));
        QCOMPARE(a.u.p.index.IndexAnzahl, 0);
        QCOMPARE(a.u.p.index.IndexPfade.obergrenze(), qsizetype(1000));
        QVERIFY(a.u.p.index.IndexGeladen);
        // Die eingebauten Dateitypen kamen dazu: der Index gilt als geändert.
        QVERIFY(a.u.p.index.IndexGeändert);
        QCOMPARE(a.optionen.DateitypSchlüssel.obergrenze(), qsizetype(14));
        QCOMPARE(a.ereignisse.EreignisAnzahl, 0);
        QVERIFY(a.u.ui.meldungen.isEmpty());
        // The window calls must arrive in exactly this order. "IndexDateiAnzeigen(tabulon.kdx,1)"
        // is the display call for a loaded file, in contrast to the "(keine Datei geladen),0" form
        // used after a failed load.
        QCOMPARE(a.fenster.aufrufe,
                 (QStringList { "SpaltenAnpassen", "IndexDateiAnzeigen(tabulon.kdx,1)", "ErgebnislisteLeeren",
                                "SucheErweitertAusblenden", "ListeAktualisieren" }));
        // The stored file time must match the time read back from the newly created file, so the
        // load records the time after writing the file, not before.
        QCOMPARE(a.u.p.index.IndexDateiZeit, *DateiZeitLesen(pfad));
    }

    // Each row combines three things: whether the folder exists, whether a backup-named file lies
    // in it, and the sofort flag. An empty meldung means no specific first message is expected.
    void fehlendeDatei_data()
    {
        QTest::addColumn<bool>("ordnerDa");
        QTest::addColumn<bool>("sicherungDa");
        QTest::addColumn<bool>("sofort");
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<QString>("meldung"); // die erste Meldung; %P Pfad, %O Ordner
        QTest::newRow("Sicherungskopie im Ordner: Hinweis, neu angelegt") << true << true << false << true
            << "Die zu ladende Indexdatei '%P' wurde nicht gefunden, wohl aber mindestens eine Sicherungskopie.\n\n"
               "Wenn Sie diese wiederherstellen möchten, klicken Sie im Hauptfenster auf 'Optionen' und dann auf "
               "'Sicherheit' und dort auf 'Sicherungskopie wiederherstellen'. Aus Sicherheitsgründen wurde die Funktion "
               "'Automatisch Sicherungskopien anlegen' deaktiviert.\n\nDie zu ladende Indexdatei wird jetzt neu erstellt.";
        // With sofort set, the backup is never looked for, so there is no message and the backup
        // setting stays at 1.
        QTest::newRow("sofort anlegen sucht keine Sicherungskopie") << true << true << true << true << "";
        QTest::newRow("Ordner fehlt") << false << false << false << false
            << "Die zu ladende Indexdatei '%P' wurde nicht gefunden und kann nicht erstellt werden, da der Ordner '%O' "
               "nicht existiert.\n\nBitte laden Sie eine Indexdatei über den Dialog 'Indexdateien verwalten'.";
        // With the folder missing and sofort set, the only message is the generic one from
        // FehlerMeldung, and no file exists afterwards.
        QTest::newRow("Ordner fehlt, sofort anlegen scheitert beim Zugriff") << false << false << true << false << "";
    }
    void fehlendeDatei()
    {
        QFETCH(bool, ordnerDa);
        QFETCH(bool, sicherungDa);
        QFETCH(bool, sofort);
        QFETCH(bool, geladen);
        QFETCH(QString, meldung);
        Aufbau a;
        a.einstellungen.intEinstellungenBackupsSpeichern = 1;
        const QString ordner = a.u.pfad(ordnerDa ? QStringLiteral("index") : QStringLiteral("fehlt"));
        if (ordnerDa)
            a.u.datei(QStringLiteral("index/andere.txt"));
        if (sicherungDa)
            a.u.datei(QStringLiteral("index/alt - Backup vom 01.01.2003 10-00-00.BAK"));
        const QString pfad = ordner + QStringLiteral("/musik.kdx");

        QCOMPARE(a.laden(pfad, sofort), geladen);
        // The expected messages are the row's first message with %P and %O filled in, followed by
        // the generic error text whenever the load failed.
        QStringList erwartet;
        if (!meldung.isEmpty())
            erwartet << QString(meldung).replace("%P", pfad).replace("%O", ordner);
        if (!geladen)
            erwartet << FehlerMeldung(a, pfad);
        QCOMPARE(a.u.ui.meldungsTexte(), erwartet);
        QCOMPARE(DateiExistiert(pfad), geladen);
        // Worked example: only the first row (backup present, sofort false) gives 0; the other
        // three rows keep 1.
        QCOMPARE(a.einstellungen.intEinstellungenBackupsSpeichern, qint16(sicherungDa && !sofort ? 0 : 1));
        QCOMPARE(a.u.p.index.IndexGeladen, geladen);
        if (!geladen)
            QVERIFY(a.fenster.aufrufe.contains("IndexDateiAnzeigen((keine Datei geladen),0)"));
    }

    // A directory sitting at the file's path must fail as an access error, with exactly one
    // generic message and no index loaded.
    void pfadIstOrdner()
    {
        // Ein Ordner, wo die Datei sein soll: Zugriffsfehler, kein Index.
        Aufbau a;
        const QString pfad = a.u.pfad(QStringLiteral("ordner.kdx"));
        QVERIFY(QDir().mkpath(pfad));
        QVERIFY(!a.laden(pfad));
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList { FehlerMeldung(a, pfad) });
        QVERIFY(!a.u.p.index.IndexGeladen);
    }

    void lesefehlerIstFehlschlag()
    {
        // Eine Datei, die sich öffnen, aber nicht lesen lässt: kein leerer Index,
        // sondern ein Fehlschlag (das Lesen an Stelle 0 des eigenen Speichers scheitert).
        Aufbau a;
        QVERIFY(a.laden(a.u.datei("gut.kdx", Inhalt({ "#TAG:kx102", FertigeZeile("/1.mp3") }))));
        const QString pfad = QStringLiteral("/proc/self/mem");
        // Some systems refuse to open this path at all, and then the case cannot be produced.
        if (!QFile(pfad).open(QIODevice::ReadOnly))
            QSKIP("/proc/self/mem lässt sich hier nicht öffnen.");
        QVERIFY(!a.laden(pfad));
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList { FehlerMeldung(a, pfad) });
        QCOMPARE(a.u.p.index.IndexAnzahl, 0);
        QVERIFY(!a.u.p.index.IndexGeladen);
    }

    // The capacity rule being tested is max(1000, number of entries). For example, 0 entries give
    // 1000 slots, 1000 give 1000, and 1001 give 1001.
    void kapazitaet_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("plätze");
        QTest::newRow("keine Einträge: 1000 leere Plätze") << 0 << 1000;
        QTest::newRow("genau 1000") << 1000 << 1000;
        QTest::newRow("1001 auf die Anzahl gekürzt") << 1001 << 1001;
        QTest::newRow("4500") << 4500 << 4500;
    }
    // Each entry comes from one complete FertigeZeile. All three arrays must share the same upper
    // bound.
    void kapazitaet()
    {
        QFETCH(int, anzahl);
        QFETCH(int, plätze);
        Aufbau a;
        QStringList zeilen { "#TAG:kx102" };
        for (int i = 1; i <= anzahl; ++i)
            zeilen << FertigeZeile(QStringLiteral("/m/%1.mp3").arg(i));
        QVERIFY(a.laden(a.u.datei("k.kdx", Inhalt(zeilen))));
        const IndexZustand& index = a.u.p.index;
        QCOMPARE(index.IndexAnzahl, anzahl);
        QCOMPARE(index.IndexPfade.obergrenze(), qsizetype(plätze));
        QCOMPARE(index.IndexEintrag.obergrenze(), qsizetype(plätze));
        QCOMPARE(index.IndexTreffer.obergrenze(), qsizetype(plätze));
        if (anzahl > 0) {
            // The arrays are 1-based: index 1 holds the first entry and index anzahl holds the
            // last.
            QCOMPARE(index.IndexPfade[1], QStringLiteral("/m/1.mp3"));
            QCOMPARE(index.IndexPfade[anzahl], QStringLiteral("/m/%1.mp3").arg(anzahl));
            QCOMPARE(index.IndexTreffer[anzahl], qint16(1));
        }
    }

    // antworten are consumed in order by the questions the load asks. Only the first message is
    // compared, after %P is replaced by the file path.
    void kopfzeile_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QList<Antwort>>("antworten");
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<QStringList>("pfade");
        QTest::addColumn<bool>("geändert");
        QTest::addColumn<QString>("meldung"); // %P = Pfad

        // Was die Datei hält, bleibt vor dem ersten Speichern; eine leere hält nichts.
        const QString kopie = "\n\nVor dem ersten Speichern bleibt die Datei, wie sie jetzt ist, als Kopie "
                              "'%P.original' daneben.";
        const QString älterAnfang = "Die Indexdatei '%P' liegt in einem älteren Dateiformat vor oder ist ungültig. Wenn "
                                    "Sie die Datei später speichern, kann das zum Verlust von Daten führen, da die Datei "
                                    "möglicherweise nicht ordnungsgemäß gelesen werden kann.";
        const QString frage = "\n\nSoll versucht werden, die Datei zu lesen?";
        const QString älter = älterAnfang + kopie + frage;
        const QByteArray vollständig = Inhalt({ "#OPT:VERWALTEN=*=1,000" });
        // A newer format number produces a hint that is answered with Ok, after which the entries
        // are read normally.
        QTest::newRow("kx103: Hinweis, dann gelesen")
            << QByteArray("#TAG:kx103\r\n") + vollständig + Inhalt({ FertigeZeile("/a.mp3") }) << QList<Antwort> { Antwort::Ok }
            << true << QStringList { "/a.mp3" } << true
            << "Die Indexdatei '%P' liegt in einem neueren Datei-Format ('103') vor.\nMöglicherweise stehen einige "
               "Funktionen nicht zur Verfügung oder es können beim Speichern Daten verloren gehen.\n\nInstallieren Sie "
               "eine neuere Version dieses Programmes, um diesen Hinweis zu verhindern." + kopie;
        const QByteArray mitCrLf = QByteArray("#TAG:kx102\r\n") + vollständig
            + Inhalt({ FertigeZeile("/a.mp3"), FertigeZeile("/b.mp3") });
        // Zeilenenden, die ein anderes System oder ein Editor geschrieben hat,
        // lesen sich wie CR LF (geändert: die Standard-Dateitypen kommen dazu).
        for (const auto& [name, ende] : { std::pair { "CR LF", "\r\n" }, { "LF", "\n" }, { "CR", "\r" } })
            QTest::addRow("kx102 mit Zeilenende %s", name)
                << QByteArray(mitCrLf).replace("\r\n", ende) << QList<Antwort> {} << true
                << QStringList { "/a.mp3", "/b.mp3" } << true << QString();
        // Without a kx header, the first line is dropped and every following non-empty line
        // becomes one path. Mixed CR, LF and CR LF endings split lines, the final line needs no
        // ending, the upper-case "#TAG:" line is dropped, and the lower-case "#tag:x" is kept as a
        // path.
        QTest::newRow("altes Format, Ja: ein Eintrag je Zeile ab Zeile 2")
            << QByteArray("/erste/zeile.mp3\r\n/b.mp3\r\n\r\n#TAG:3//|abc\r\n#tag:x\n/c.mp3\r/d.mp3") << QList<Antwort> { Antwort::Ja }
            << true << QStringList { "/b.mp3", "#tag:x", "/c.mp3", "/d.mp3" } << true << älter;
        QTest::newRow("altes Format mit LF allein")
            << QByteArray("/erste/zeile.mp3\n/b.mp3\n\n/c.mp3\n") << QList<Antwort> { Antwort::Ja } << true
            << QStringList { "/b.mp3", "/c.mp3" } << true << älter;
        QTest::newRow("altes Format mit CR allein")
            << QByteArray("/erste/zeile.mp3\r/b.mp3\r/c.mp3\r") << QList<Antwort> { Antwort::Ja } << true
            << QStringList { "/b.mp3", "/c.mp3" } << true << älter;
        // An empty first line still counts as the dropped first line, so only "/b.mp3" remains.
        QTest::newRow("altes Format, leere erste Zeile mit LF")
            << QByteArray("\n/b.mp3") << QList<Antwort> { Antwort::Ja } << true << QStringList { "/b.mp3" } << true << älter;
        // Answering Nein fails the load and leaves no entries and no change flag.
        QTest::newRow("altes Format, Nein") << QByteArray("/a.mp3\r\n/b.mp3\r\n") << QList<Antwort> { Antwort::Nein }
            << false << QStringList {} << false << älter;
        // An empty file is treated as the old format. Answering Ja yields an empty index that is
        // marked changed.
        QTest::newRow("leere Datei fragt nach dem alten Format")
            << QByteArray() << QList<Antwort> { Antwort::Ja } << true << QStringList {} << true << älterAnfang + frage;
    }
    void kopfzeile()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QList<Antwort>, antworten);
        QFETCH(bool, geladen);
        QFETCH(QStringList, pfade);
        QFETCH(bool, geändert);
        QFETCH(QString, meldung);
        Aufbau a;
        // The scripted answers are copied into the fake UI's queue before loading.
        a.u.ui.antworten.assign(antworten.begin(), antworten.end());
        const QString pfad = a.u.datei("kopf.kdx", inhalt);
        QCOMPARE(a.laden(pfad), geladen);
        // value(0) returns an empty string when there is no message, so rows with an empty meldung
        // assert that no message appeared at all.
        QCOMPARE(a.u.ui.meldungsTexte().value(0), QString(meldung).replace("%P", pfad));
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        QCOMPARE(a.pfade(), pfade);
        QCOMPARE(a.u.p.index.IndexGeändert, geändert);
        // Only the old-format rows start with "/". Their entries have default values and a hit
        // count of 1.
        if (geladen && !pfade.isEmpty() && inhalt.startsWith("/")) {
            // Einträge des alten Formats: alles 0, ID3v1 noch nicht gelesen.
            QCOMPARE(a.u.p.index.IndexEintrag[1], IndexEintrag {});
            QCOMPARE(a.u.p.index.IndexTreffer[1], qint16(1));
        }
    }

    // Each #TAG value length counts bytes, which for Windows-1252 equals characters. For example,
    // "C:\Musik\Ärzte.mp3" is 18 bytes in field 1, and the rating "€" is the single byte 0x80,
    // read as 128.
    void windows1252Datei()
    {
        // Eine Indexdatei ganz in Windows-1252, Byte für Byte: Umlaute in
        // Windows-1252, Pfade mit Laufwerk und "\", die Bewertung 128 als
        // "€" (0x80), Genre 255.
        QByteArray b("#TAG:kx102\r\n");
        b += "#OPT:EIGENTUEMER=J\xFCrgen\r\n";
        b += "#OPT:SYNC=C:\\Musik\\\xC4rzte,1,\r\n";
        b += "#TERMIN:13|Geb\xFCrtstag \x80\r\n";
        // Pfad (18), Interpret (5), Genre (3), Titel (4), Bewertung (Feld 41, 1)
        b += "#TAG:18//5//3/4" + QByteArray(35, '/') + "1|C:\\Musik\\\xC4rzte.mp3\xC4rzte255\xDC" "ber\x80\r\n";
        Aufbau a;
        a.u.ui.antworten = {};
        // Whether the owner hint is shown again is the window's answer. Here it stays on;
        // eigentuemerHinweis checks the opposite case.
        a.fenster.hinweisWiederZeigen = true;
        QVERIFY(a.laden(a.u.datei("alt.kdx", b)));
        const IndexEintrag& e = a.u.p.index.IndexEintrag[1];
        QCOMPARE(a.u.p.index.IndexPfade[1], QStringLiteral("C:\\Musik\\Ärzte.mp3"));
        QCOMPARE(e.Tag_ID3v1_Interpret, QStringLiteral("Ärzte"));
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("Über"));
        // The genre text "255" becomes one character with code 255, not the three digits.
        QCOMPARE(e.Tag_ID3v1_Genre, QString(QChar(255)));
        QCOMPARE(e.Tag_ID3v2_Qualität, quint8(128));
        QCOMPARE(e.TAG_Gelesen[1], quint8(1));
        QCOMPARE(a.optionen.IndexEigentümer, QStringLiteral("Jürgen"));
        QCOMPARE(a.optionen.SyncOrdner[1], QStringLiteral("C:\\Musik\\Ärzte"));
        QCOMPARE(a.ereignisse.EreignisAnzahl, 1);
        QCOMPARE(a.ereignisse.Ereignisse[1].strBeschreibung, QStringLiteral("Gebürtstag €"));
        QVERIFY(a.fenster.aufrufe.contains("FremderIndexHinweis(Jürgen)"));
    }

    // The encoding is decided per line: a line that is not valid UTF-8 is read as Windows-1252,
    // while the lines around it stay UTF-8.
    void kodierungJeZeile_data()
    {
        // Die Zeile des zweiten Eintrags in Windows-1252 ("ü" als 0xFC), die anderen in UTF-8.
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QStringList>("interpreten");
        const QByteArray kopf("#TAG:kx102\r\n");
        const QByteArray eins = TagZeile("/1.mp3", { { 3, "Müller" } }).toUtf8() + "\r\n";
        const QByteArray drei = TagZeile("/3.mp3", { { 3, "Größe" } }).toUtf8() + "\r\n";
        QTest::newRow("ein fremdes Byte in einer Zeile")
            << kopf + eins + "#TAG:6//6|/2.mp3J\xFCrgen\r\n" + drei << QStringList { "Müller", "Jürgen", "Größe" };
        // The file ends after the single byte 0xC3, although field 3 declares length 2. That line
        // falls back to Windows-1252 and still gives "Ã".
        QTest::newRow("Datei mitten im Zeichen abgeschnitten")
            << kopf + eins + drei + "#TAG:6//2|/4.mp3\xC3" << QStringList { "Müller", "Größe", "Ã" };
    }
    void kodierungJeZeile()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QStringList, interpreten);
        Aufbau a;
        QVERIFY(a.laden(a.u.datei("k.kdx", inhalt)));
        QStringList ist;
        for (qint32 i = 1; i <= a.u.p.index.IndexAnzahl; ++i)
            ist << a.u.p.index.IndexEintrag[i].Tag_ID3v1_Interpret;
        QCOMPARE(ist, interpreten);
    }

    // Both the upper-case and lower-case key forms are accepted.
    void gemischteZeilen()
    {
        // Schlüssel in beliebiger Reihenfolge und Schreibweise; andere Zeilen,
        // leere Zeilen und ein zweiter Kopf werden übergangen.
        Aufbau a;
        // The second "#TAG:kx102" becomes an entry with an empty path. "Unsinn", the empty line
        // and "#TAGX" produce nothing. "#TERMIN:keine Längen" still adds an event, which keeps its
        // default values.
        const QStringList zeilen {
            "#TAG:kx102", FertigeZeile("/1.mp3"), "#termin:3|abc", "", "#TAG:kx102", "Unsinn", "#opt:spalten_gitter=1",
            "#TERMIN:keine Längen", FertigeZeile("/2.mp3"), "#TAGX", "#OPT:SYNC_ENTFERNEN=0",
        };
        QVERIFY(a.laden(a.u.datei("g.kdx", Inhalt(zeilen))));
        // "#TAG:kx102" ist auch eine Eintragszeile ohne "|", "#TAGX" nicht.
        QCOMPARE(a.pfade(), (QStringList { "/1.mp3", "", "/2.mp3" }));
        QCOMPARE(a.ereignisse.EreignisAnzahl, 2);
        QCOMPARE(a.ereignisse.Ereignisse[1].strBeschreibung, QStringLiteral("abc"));
        QCOMPARE(a.ereignisse.Ereignisse[2], EreignisEintrag {});
        QCOMPARE(a.optionen.SpaltenGitter, 1);
        QCOMPARE(a.optionen.SyncEntfernen, 0);
    }

    void letzteZeileOhneZeilenende_data()
    {
        QTest::addColumn<QByteArray>("ende");
        QTest::newRow("ohne CR LF") << QByteArray();
        QTest::newRow("nur CR") << QByteArray("\r");
        QTest::newRow("mit CR LF") << QByteArray("\r\n");
    }
    // The last entry must be read whether the file ends with no line ending, with CR alone or with
    // CR LF.
    void letzteZeileOhneZeilenende()
    {
        QFETCH(QByteArray, ende);
        Aufbau a;
        const QByteArray inhalt = Inhalt({ "#TAG:kx102", FertigeZeile("/1.mp3") })
            + TagZeile("/2.mp3", { { 3, "Interpret" } }).toUtf8() + ende;
        QVERIFY(a.laden(a.u.datei("o.kdx", inhalt)));
        QCOMPARE(a.pfade(), (QStringList { "/1.mp3", "/2.mp3" }));
        QCOMPARE(a.u.p.index.IndexEintrag[2].Tag_ID3v1_Interpret, QStringLiteral("Interpret"));
    }

    // Viele kleine Blöcke auf mehreren Threads lesen dasselbe wie ein einziger:
    // Einträge an ihren Plätzen, Optionen und Ereignisse in Dateireihenfolge,
    // dieselben Fortschrittswerte; Zeilen in Windows-1252, mit Zeichen außerhalb
    // der BMP, CR in Werten und beschädigte Zeilen je für sich.
    void mehrereBloecke_data()
    {
        QTest::addColumn<QByteArray>("zeilenende");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF allein") << QByteArray("\n");
        QTest::newRow("CR allein") << QByteArray("\r");
    }
    // Builds a 1500-entry file and loads it twice: once as a single block of 2^40 bytes and once
    // in 700-byte blocks, so that many lines cross block boundaries. Every result must be
    // identical between the two loads.
    void mehrereBloecke()
    {
        QFETCH(QByteArray, zeilenende);
        Aufbau muster;
        IndexOptionen o;
        // The option lines come from a filled option set. They are masked and then placed one
        // before entries 1, 41, 81 and so on until they run out.
        IndexOptionenStandard(o, muster.u.p.konstanten);
        o.IndexEigentümer = QStringLiteral("Anna");
        o.SpaltenGitter = 1;
        QStringList optionen = IndexOptionZeilen(o);
        const qsizetype optionenAnzahl = optionen.size();

        QByteArray inhalt = "#TAG:kx102" + zeilenende;
        const auto zeile = [&](const QByteArray& z) { inhalt += z + zeilenende; };
        for (int i = 1; i <= 1500; ++i) {
            if (i % 40 == 1 && !optionen.isEmpty()) {
                QString z = optionen.takeFirst();
                ZeileMaskieren(z);
                zeile(z.toUtf8());
            }
            if (i % 250 == 0) {
                EreignisEintrag t;
                t.strBeschreibung = QStringLiteral("Termin %1").arg(i);
                QString z;
                TerminZeileSchreiben(z, t);
                zeile(z.toUtf8());
            }
            const QString album = QStringLiteral("Album %1 – Käthe").arg(i / 12);
            // The damaged variants are checked in this order: every 97th line has Windows-1252
            // bytes, every 101st has unreadable lengths, and every 89th is a lower-case #tag whose
            // path is shorter than its declared length.
            if (i % 97 == 0)
                zeile("#TAG:9/5|/m/\xE4.mp3K\xF6nig");
            else if (i % 101 == 0)
                zeile("#TAG:x/7/|kaputt");
            else if (i % 89 == 0)
                zeile("#tag:7|/m/" + QByteArray::number(i));
            else
                zeile(TagZeile(QStringLiteral("/m/%1.mp3").arg(i),
                               { { 2, album }, { 3, QStringLiteral("Jörg %1").arg(i / 50) },
                                 { 6, QStringLiteral("Titel \U0001D11E %1").arg(i) }, { 9, "100" }, { 16, "01.01.2003" },
                                 { 17, "1" }, { 22, album }, { 42, i % 7 == 0 ? "Seite A\rB" : "" } })
                          .toUtf8());
        }

        const auto laden = [&](Aufbau& a, qsizetype blockBytes) {
            a.einstellungen.intEinstellungenStartBildschirm = 1;
            a.a.ladeBlockBytes = blockBytes;
            return a.laden(a.u.datei("b.kdx", inhalt));
        };
        Aufbau eins;
        QVERIFY(laden(eins, qsizetype(1) << 40));
        Aufbau viele;
        QVERIFY(laden(viele, 700));

        const IndexZustand& e = eins.u.p.index;
        const IndexZustand& v = viele.u.p.index;
        // Some damaged lines may not yield entries, so only a lower bound is fixed here; the
        // single-block load is the reference.
        QVERIFY(e.IndexAnzahl > 1400);
        QCOMPARE(v.IndexAnzahl, e.IndexAnzahl);
        QCOMPARE(v.IndexEintrag.obergrenze(), e.IndexEintrag.obergrenze());
        for (qint32 i = 1; i <= e.IndexAnzahl; ++i) {
            QCOMPARE(v.IndexPfade[i], e.IndexPfade[i]);
            // QVERIFY2 is used so that a failure message names the path of the differing entry.
            QVERIFY2(v.IndexEintrag[i] == e.IndexEintrag[i], qPrintable(e.IndexPfade[i]));
            QCOMPARE(v.IndexTreffer[i], e.IndexTreffer[i]);
        }
        QCOMPARE(viele.optionen.IndexEigentümer, QStringLiteral("Anna"));
        QCOMPARE(IndexOptionZeilen(viele.optionen), IndexOptionZeilen(eins.optionen));
        // This confirms that at least one option line was actually written into the file.
        QVERIFY(optionen.size() < optionenAnzahl);
        QCOMPARE(eins.ereignisse.EreignisAnzahl, 6);
        QCOMPARE(viele.ereignisse.EreignisAnzahl, 6);
        for (qint32 i = 1; i <= 6; ++i)
            QCOMPARE(viele.ereignisse.Ereignisse[i], eins.ereignisse.Ereignisse[i]);
        // More than four values ensure that the comparison covers the intermediate progress steps
        // and not just the start and end.
        QVERIFY(eins.u.ui.fortschrittWerte.size() > 4);
        QCOMPARE(viele.u.ui.fortschrittWerte, eins.u.ui.fortschrittWerte);
    }

    // --- Nach dem Laden ---------------------------------------------------------------

    void eigentuemerHinweis()
    {
        // Declining to see the hint again clears the FremderIndexNachricht setting, so a second
        // load of the same file no longer shows the hint. A separate fixture shows that a file
        // without an owner never triggers it.
        Aufbau a;
        const QString pfad = a.u.datei("e.kdx", Inhalt({ "#TAG:kx102", "#OPT:EIGENTUEMER=Anna" }));
        a.fenster.hinweisWiederZeigen = false;
        QVERIFY(a.laden(pfad));
        QCOMPARE(a.fenster.aufrufe.last(), QStringLiteral("FremderIndexHinweis(Anna)"));
        QCOMPARE(a.einstellungen.intEinstellungenFremderIndexNachricht, qint16(0));
        // Abgehakt: später kein Hinweis mehr.
        a.fenster.aufrufe.clear();
        QVERIFY(a.laden(pfad));
        QVERIFY(!a.fenster.aufrufe.join(' ').contains("FremderIndexHinweis"));
        // Eine Datei ohne Eigentümer zeigt ihn nie.
        Aufbau b;
        QVERIFY(b.laden(b.u.datei("o.kdx", Inhalt({ "#TAG:kx102" }))));
        QVERIFY(!b.fenster.aufrufe.join(' ').contains("FremderIndexHinweis"));
    }

    void unveraendertNachDemLaden()
    {
        // Alle Einträge vollständig, alle eingebauten Typen da: nichts geändert.
        Aufbau a;
        // "111" would permit reading, so zero calls to the counting hook shows that nothing needed
        // to be read.
        a.einstellungen.strEinstellungenMp3TagLesen = "111";
        QStringList zeilen { "#TAG:kx102" };
        for (const char* t : { "mp3=1", "mp2=1", "mp1=1", "wma=1", "wmf=1", "wav=1", "gif=0", "jpg=0", "bmp=0", "aac=1",
                               "vqf=1", "jpeg=0", "cda=1", "*=0" })
            zeilen << QStringLiteral("#OPT:VERWALTEN=%1,000").arg(t);
        zeilen << FertigeZeile("/1.mp3");
        int gelesen = 0;
        a.a.MedienInfosLesen = [&](const QString&, const IndexEintrag& e, const QString&, qint16, const QString&,
                                   const QString&) {
            ++gelesen;
            return e;
        };
        QVERIFY(a.laden(a.u.datei("v.kdx", Inhalt(zeilen))));
        QVERIFY(!a.u.p.index.IndexGeändert);
        QCOMPARE(gelesen, 0);
    }

    void dateiInformationenNachlesen_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("lesen"); // Mp3TagLesen
        QTest::addColumn<QList<qint16>>("verfügbar"); // Antworten der Verfügbarkeit, der Reihe nach
        QTest::addColumn<int>("abbrechenNach");
        QTest::addColumn<QStringList>("aufrufe"); // "Pfad Maske Größe Medium"

        const QByteArray kopf = Inhalt({ "#TAG:kx102" });
        const QByteArray drei = kopf
            + Inhalt({ FertigeZeile("/fertig.mp3"), TagZeile("/ohneDatum.mp3", { { 9, "1" }, { 17, "1" } }),
                       TagZeile("/ohneGröße.mp3", { { 16, "01.01.2003" }, { 17, "1" } }),
                       TagZeile("/Typ-1.mp3", { { 9, "1" }, { 16, "01.01.2003" }, { 17, "-1" } }) });
        // The rows are named for what their entry lacks: /ohneDatum.mp3 has no field 16,
        // /ohneGröße.mp3 has no field 9, /Typ-1.mp3 has -1 in field 17, and /fertig.mp3 is
        // complete and is never read.
        QTest::newRow("fehlende Angaben mit Maske 00s30")
            << drei << "101" << QList<qint16> {} << -1
            << QStringList { "/ohneDatum.mp3 0010 1 1", "/ohneGröße.mp3 0010 1 1", "/Typ-1.mp3 0010 1 1" };
        QTest::newRow("000 liest nichts") << drei << "000" << QList<qint16> {} << -1 << QStringList {};
        // The availability answers are consumed in order. 1 skips the first incomplete entry and 2
        // stops the reading, so no call is recorded.
        QTest::newRow("Verfügbarkeit 1 überspringt, 2 bricht ab")
            << drei << "110" << QList<qint16> { 1, 2 } << -1 << QStringList {};
        // With the answers 0, 1, 0, the first and third incomplete entries are read and the middle
        // one is skipped.
        QTest::newRow("Verfügbarkeit 0 liest") << drei << "110" << QList<qint16> { 0, 1, 0 } << -1
                                                << QStringList { "/ohneDatum.mp3 0000 0 0", "/Typ-1.mp3 0000 0 0" };
        // Cancelling after one step leaves only the first incomplete entry read.
        QTest::newRow("Abbrechen im Fortschritt")
            << drei << "101" << QList<qint16> {} << 1 << QStringList { "/ohneDatum.mp3 0010 1 1" };
        // In the old format the first line "kopf" is dropped, and every remaining entry is read.
        QTest::newRow("altes Format: Maske s1 s2 s3 s2")
            << QByteArray("kopf\r\n/a.mp3\r\n/b.mp3\r\n") << "011" << QList<qint16> {} << -1
            << QStringList { "/a.mp3 0111 1 1", "/b.mp3 0111 1 1" };
    }
    void dateiInformationenNachlesen()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, lesen);
        QFETCH(QList<qint16>, verfügbar);
        QFETCH(int, abbrechenNach);
        QFETCH(QStringList, aufrufe);
        Aufbau a;
        a.einstellungen.strEinstellungenMp3TagLesen = lesen;
        // The progress window is enabled only when cancelling is being tested. NichtBeiLaden keeps
        // the window from appearing during file reading, so the one progress run is the
        // information reading.
        a.einstellungen.intEinstellungenStartBildschirm = abbrechenNach >= 0 ? 1 : 0;
        a.einstellungen.intEinstellungenStartBildschirmNichtBeiLaden = 1;
        a.u.ui.abbrechenNach = abbrechenNach;
        // The Ja answer goes to the old-format question in the last row.
        a.u.ui.antworten = { Antwort::Ja };
        QStringList gelesen;
        int zurückgesetzt = 0;
        a.a.MedienInfosLesen = [&](const QString& pfad, const IndexEintrag& e, const QString& maske, qint16 umbrüche,
                                   const QString& größe, const QString& medium) {
            gelesen << pfad + ' ' + maske + ' ' + größe + ' ' + medium;
            // QCOMPARE returns from the function it sits in when it fails. The void inner lambda
            // takes that return, which could not compile in the outer lambda because that one
            // returns an IndexEintrag.
            [&] { QCOMPARE(umbrüche, qint16(0)); }();
            IndexEintrag neu = e;
            neu.Datei_HinzugefügtAm = QStringLiteral("gelesen");
            return neu;
        };
        a.a.NichtVerfügbarAlleÜberspringenLöschen = [&] { ++zurückgesetzt; };
        // The hook is replaced only when answers are given. Once they run out, it answers 0.
        if (!verfügbar.isEmpty())
            a.a.DateiNichtVerfügbarPrüfen = [&](qint32) {
                return NichtVerfügbarAntwort(verfügbar.isEmpty() ? qint16(0) : verfügbar.takeFirst());
            };

        QVERIFY(a.laden(a.u.datei("n.kdx", inhalt)));
        QCOMPARE(gelesen, aufrufe);
        // Exactly one reset is expected whenever reading is enabled, and none for "000".
        QCOMPARE(zurückgesetzt, lesen == "000" ? 0 : 1);
        for (qint32 i = 1; i <= a.u.p.index.IndexAnzahl; ++i) {
            const bool wurdeGelesen = std::any_of(aufrufe.begin(), aufrufe.end(), [&](const QString& r) {
                return r.startsWith(a.u.p.index.IndexPfade[i] + ' ');
            });
            QCOMPARE(a.u.p.index.IndexEintrag[i].Datei_HinzugefügtAm == "gelesen", wurdeGelesen);
        }
        if (abbrechenNach >= 0)
            QCOMPARE(a.u.ui.fortschrittGestartet, 1); // "Datei-Informationen lesen"
    }

    void fortschritt()
    {
        Aufbau a;
        a.einstellungen.intEinstellungenStartBildschirm = 1;
        QStringList zeilen { "#TAG:kx102" };
        for (int i = 1; i <= 1200; ++i)
            zeilen << FertigeZeile(QStringLiteral("/%1.mp3").arg(i));
        const QByteArray inhalt = Inhalt(zeilen);
        QVERIFY(a.laden(a.u.datei("f.kdx", inhalt)));
        QCOMPARE(a.u.ui.fortschrittGestartet, 1);
        QVERIFY(!a.u.ui.FortschrittSichtbar());
        // 0 am Anfang, alle 500 Zeilen die Stelle in der Datei, am Ende die volle
        // Länge, dann "Liste erstellen" mit 0.
        const QList<qint64>& w = a.u.ui.fortschrittWerte;
        QCOMPARE(w.size(), 5);
        QCOMPARE(w.first(), 0);
        QVERIFY(w[1] > 0 && w[1] < w[2] && w[2] < inhalt.size());
        QCOMPARE(w[3], qint64(inhalt.size()));
        QCOMPARE(w[4], 0);

        // StartBildschirmNichtBeiLaden: kein Fenster beim Lesen.
        Aufbau b;
        b.einstellungen.intEinstellungenStartBildschirm = 1;
        b.einstellungen.intEinstellungenStartBildschirmNichtBeiLaden = 1;
        QVERIFY(b.laden(b.u.datei("f.kdx", inhalt)));
        QCOMPARE(b.u.ui.fortschrittGestartet, 0);
    }

    void protokoll()
    {
        Aufbau a;
        // log.me is created before ProtokollEinrichten, and log.txt is expected afterwards.
        a.u.datei("log.me");
        ProtokollEinrichten(a.u.p);
        const QString pfad = a.u.datei("p.kdx", Inhalt({ "#TAG:kx102", FertigeZeile("/1.mp3") }));
        QVERIFY(a.laden(pfad));
        QFile log(a.u.pfad("log.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QStringList zeilen;
        for (const QByteArray& z : log.readAll().split('\n')) {
            const QString t = QString::fromUtf8(z).trimmed();
            if (t.contains("DateiLaden:")) {
                // Each loading log line ends with the fake clock's timestamp. It is checked and
                // then cut off, so that the messages can be compared in order.
                QVERIFY2(t.endsWith(JetztText(a.u.uhr)), qPrintable(t));
                zeilen << t.chopped(JetztText(a.u.uhr).size()).trimmed();
            }
        }
        QCOMPARE(zeilen, (QStringList { "StandardDateiLaden: Beginne Ladevorgang",
                                        "DateiLaden: Bereite Laden vor - '" + pfad + "'",
                                        "DateiLaden: Lade Datei - '" + pfad + "'",
                                        "DateiLaden: Datei geladen - '" + pfad + "'", "DateiLaden: Ende",
                                        "StandardDateiLaden: Datei erfolgreich geladen (1 Datensätze), setze Steuerelemente",
                                        "StandardDateiLaden: Aktualisiere Suche", "StandardDateiLaden: Ende" }));
    }
};

// Generates a main function that runs these tests without a GUI application.
QTEST_GUILESS_MAIN(tst_IndexLaden)
#include "tst_IndexLaden.moc"
