// Importe: Namenssuche in Texten, Playlisten und die Prüfliste mit ihrer
// Korrektur (die Zwischenablage und abgelegte Dateien: tst_ImporteAblegen).
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexOptionen.h"
#include "index/Dateisuche.h"
#include "index/Importe.h"
#include "index/ImporteAufbau.h"
#include "platform/Laufwerke.h"
#include "search/Ergebnisliste.h"
#include "support/Dateihilfen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

// Each slot builds its own TestUmgebung, so no slot sees files, index entries or recorded messages
// left by another. QTest runs each slot ending in _data first and feeds every row it adds, by
// column name, to the slot of the same name without that suffix.
class tst_Importe : public QObject {
    Q_OBJECT

private slots:
    // Each row is one text for DateinamenSuchen together with the names it must find, in order.
    // Every row is searched with the type list MP3, wav and jpg. Example: in "C:\\a.mp3Ab
    // C:\\b.oggXy", mp3 is in that list, so the appended "Ab" is cut off. ogg is not in the list,
    // so "Xy" stays on the second name.
    void namenssuche_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("namen");
        // A new drive letter with ":\" ends the previous name even with no space or line end
        // between them.
        QTest::newRow("zwei Namen ohne Trenner") << "C:\\a.mp3C:\\b.wav" << QStringList{"C:\\a.mp3", "C:\\b.wav"};
        // The dot in the folder and the earlier dots in the name do not end the name; the
        // candidate reaching the last extension is the one kept.
        QTest::newRow("Punkt im Ordner und mehrere im Namen: der längste gilt")
            << "D:\\My.Music\\x.y.mp3 and more" << QStringList{"D:\\My.Music\\x.y.mp3"};
        QTest::newRow("vierstellige Endung bleibt ganz") << "D:\\a.jpeg" << QStringList{"D:\\a.jpeg"};
        // Short extensions stop at their own letters, and the CR LF between them separates the two
        // names.
        QTest::newRow("kurze Endungen enden mit ihren Buchstaben")
            << "C:\\a.gz\r\nC:\\b.ra" << QStringList{"C:\\a.gz", "C:\\b.ra"};
        QTest::newRow("Zeichen außerhalb von Windows-1252")
            << QStringLiteral("/m/C – D.flac\n/m/Музыка/…/песня.opus\n")
            << QStringList{QStringLiteral("/m/C – D.flac"), QStringLiteral("/m/Музыка/…/песня.opus")};
        QTest::newRow("angehängte Buchstaben: die Endung eines Dateityps gilt, sonst alle")
            << "C:\\a.mp3Ab C:\\b.oggXy" << QStringList{"C:\\a.mp3", "C:\\b.oggXy"};
        QTest::newRow("Text ohne Laufwerk und ohne Pfad") << "Keine Namen hier. Wirklich." << QStringList{};
        // A ":\" at the very first character has no letter before it, so it starts no name.
        QTest::newRow(":\\ am Textanfang ohne Laufwerksbuchstaben") << ":\\a.mp3" << QStringList{};
        QTest::newRow("Liste mit CR LF") << "C:\\a.mp3\r\nC:\\b.mp3\r\n" << QStringList{"C:\\a.mp3", "C:\\b.mp3"};
        QTest::newRow("Satzpunkt vor dem nächsten Namen beendet keinen Namen")
            << "C:\\a.mp3\r\n.\r\nC:\\b.mp3" << QStringList{"C:\\a.mp3", "C:\\b.mp3"};
        // The "<" of "<b.txt>" is a character a name cannot hold, so the first name is not
        // stretched to reach the later dot.
        QTest::newRow("ungültiges Zeichen beendet die Verlängerung")
            << "C:\\a.mp3 <b.txt>" << QStringList{"C:\\a.mp3"};
        // A text ending right after a partial extension still yields the name as far as it goes.
        QTest::newRow("Text endet kurz nach dem Punkt") << "C:\\a.mp" << QStringList{"C:\\a.mp"};
        QTest::newRow("Linux-Pfade je Zeile (LF)")
            << "/home/anna/a.mp3\n/home/anna/Neue Lieder/b c.ogg\n"
            << QStringList{"/home/anna/a.mp3", "/home/anna/Neue Lieder/b c.ogg"};
        // Without a line end or space, the second "/m/" does not start a new name; the whole
        // string is one path.
        QTest::newRow("Linux-Pfade ohne Trenner bleiben ein Name")
            << "/m/a.mp3/m/b.mp3" << QStringList{"/m/a.mp3/m/b.mp3"};
        QTest::newRow("Linux-Pfad in Anführungszeichen und Auszeichnung")
            << "<file name=\"/m/a.mp3\"/></file>" << QStringList{"/m/a.mp3"};
        QTest::newRow("Schrägstrich mitten im Wort beginnt keinen Namen") << "und/oder.txt" << QStringList{};
        // A doubled "/" right after the first folder makes the text no path at all.
        QTest::newRow("doppelter Trenner ist kein Pfad") << "/m//a.mp3" << QStringList{};
        QTest::newRow("beide Formen gemischt: der Linux-Pfad begrenzt den vorigen Namen")
            << "C:\\x\\a.mp3 /m/b.mp3" << QStringList{"C:\\x\\a.mp3", "/m/b.mp3"};
        QTest::newRow("leerer Text") << "" << QStringList{};
        QTest::newRow("nur Trenner") << ":\\" << QStringList{};
    }
    // The progress callback checks that the search only moves forward through the text.
    void namenssuche()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, namen);
        qint64 letzter = 0;
        bool vorwärts = true;
        // The list spells "MP3" in capitals while the texts say ".mp3". The rows with appended
        // letters therefore pass only if the type match ignores case.
        const QStringList gefunden = DateinamenSuchen(
            text,
            [&](qint64 wert) {
                // vorwärts stays true only while each reported value is at least the previous one
                // and no larger than the text length. One bad value keeps it false for the rest of
                // the search.
                vorwärts = vorwärts && wert >= letzter && wert <= text.size();
                letzter = wert;
            },
            {QStringLiteral("MP3"), QStringLiteral("wav"), QStringLiteral("jpg")});
        QCOMPARE(gefunden, namen);
        QVERIFY(vorwärts);
    }

    // Große Texte (die Grenze der Größenfrage): viele Anfänge ohne Punkt, ein
    // Name mit sehr vielen Punkten dahinter. Die Suche bleibt linear.
    void namenssucheGrosserText()
    {
        // A single timer covers both searches below, so the 20-second bound applies to their sum.
        QElapsedTimer uhr;
        uhr.start();
        // This text holds 340000 copies of "/a " (1,020,000 characters), each a possible start
        // with no dot after it, followed by one real name.
        const QString anfänge = QStringLiteral("/a ").repeated(340000) + QStringLiteral("/m/x.mp3");
        QCOMPARE(DateinamenSuchen(anfänge), QStringList{"/m/x.mp3"});
        // The text is 8 characters of "C:\x.mp3" plus 250000 × 4 characters of " a.b", 1,000,008
        // in all. The expected single name spans every one of them, so each further dot lengthens
        // the same name.
        const QString punkte = QStringLiteral("C:\\x.mp3") + QStringLiteral(" a.b").repeated(250000);
        const QStringList namen = DateinamenSuchen(punkte);
        QCOMPARE(namen.size(), 1);
        QCOMPARE(namen[0].size(), punkte.size());
        QVERIFY2(uhr.elapsed() < 20000, qPrintable(QString::number(uhr.elapsed())));
    }

    void playlistZeilen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("zeilen");
        // CR LF, LF alone and CR alone each end one line, and a line end at the very end adds no
        // empty line.
        QTest::newRow("CR LF mit Zeilenende am Schluss") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("nur LF") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("nur CR") << "a\rb" << QStringList{"a", "b"};
        // "\r\n" counts as one line end and the following "\n" as a second one, which produces the
        // empty line between "a" and "b".
        QTest::newRow("gemischt mit Leerzeile") << "a\r\n\nb\rc" << QStringList{"a", "", "b", "c"};
        QTest::newRow("ohne Zeilenende") << "a" << QStringList{"a"};
        // An empty text yields no lines at all, not one empty line.
        QTest::newRow("leer") << "" << QStringList{};
    }
    void playlistZeilen()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, zeilen);
        QCOMPARE(PlaylistZeilen(text), zeilen);
    }

    // M3U: Kommentare, kurze Zeilen, absolute und relative Zeilen (zum Ordner
    // der Playliste, sonst zur Wurzel ihres Laufwerks), jede Art Zeilenende.
    void m3uPlaylist_data()
    {
        QTest::addColumn<QString>("zeilenende");
        QTest::addColumn<QString>("name");
        QTest::newRow("CR LF") << "\r\n" << "liste.m3u";
        QTest::newRow("LF") << "\n" << "liste.m3u";
        QTest::newRow("CR, Endung in Großbuchstaben") << "\r" << "LISTE.M3U";
    }
    // One playlist mixes comment lines, a short line, absolute, relative and root-relative lines,
    // and missing files, using the line end and file name of the row.
    void m3uPlaylist()
    {
        QFETCH(QString, zeilenende);
        QFETCH(QString, name);
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("Musik/a.mp3"), "a");
        const QString b = u.datei(QStringLiteral("Listen/Musik/b.mp3"), "b");
        const QString c = u.datei(QStringLiteral("c.mp3"), "c");
        // Vom Einhängepunkt aus gesehen: nur über die Wurzel des Laufwerks zu finden.
        const QString laufwerk = LaufwerkLesen(c).laufwerk;
        // This is the path of c relative to its drive's root, or to "/" when LaufwerkLesen returns
        // no drive. It can only resolve through the root, since c lies outside the playlist's
        // folder.
        const QString vonWurzel = QDir(laufwerk.isEmpty() ? QStringLiteral("/") : laufwerk).relativeFilePath(c);
        const QString fehlt = u.pfad(QStringLiteral("fehlt.mp3"));
        // By the expectations below, the two "#" lines, "x.mp" and the missing relative line never
        // appear in the Prüfliste. "Musik/b.mp3" resolves under the Listen folder, and only the
        // missing absolute path is shown, as not found.
        const QStringList zeilen{"#EXTM3U", "#EXTINF:123,Interpret - Titel", a, "x.mp", "Musik/b.mp3", vonWurzel,
                                 "Musik/gibtsnicht.mp3", fehlt};
        const QString liste = u.datei(QStringLiteral("Listen/") + name, zeilen.join(zeilenende).toUtf8());
        Prüfliste prüfliste;
        // Attaching the Prüfliste to u.p makes it record each list of lines it is shown in
        // gezeigt.
        prüfliste.anschließen(u.p);

        QVERIFY(PlaylistLesen(u.p, liste, true, true, true));

        QCOMPARE(prüfliste.gezeigt.size(), 1);
        // Exactly one list is shown. Its four lines keep the playlist's order, with the found
        // files marked true.
        QCOMPARE(prüfliste.gezeigt[0], Zeilen({{a, true}, {b, true}, {c, true}, {fehlt, false}}));
        QCOMPARE(IndexPfadListe(u.p), (QStringList{a, b, c}));
        QCOMPARE(u.ui.statusMeldungen.last(), QStringLiteral("3 Datei(en) hinzugefügt"));
        // Once the import is done, the import lines held in u.p are emptied.
        QVERIFY(u.p.importe.zeilen.isEmpty());
        // Die neuen Zeilen stehen gewählt in der Ergebnisliste.
        QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, 3);
    }

    // Nennt eine Playliste eine Datei zweimal (einmal absolut, einmal
    // relativ), kommt sie einmal in den Index; Doppelte erlaubt, zweimal.
    void playlistNenntDateiZweimal_data()
    {
        QTest::addColumn<int>("keineDoppelten");
        QTest::addColumn<int>("eintraege");
        QTest::newRow("keine Doppelten: einmal") << 1 << 1;
        QTest::newRow("Doppelte erlaubt: zweimal") << 0 << 2;
    }
    void playlistNenntDateiZweimal()
    {
        QFETCH(int, keineDoppelten);
        QFETCH(int, eintraege);
        TestUmgebung u;
        Einrichten(u);
        // This setting is set to 0 here and in several tests below; only its effect on the shown
        // expectations is checked.
        u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
        u.p.einstellungen.intEinstellungenHinzufügenKeineDoppelten = qint16(keineDoppelten);
        const QString a = u.datei(QStringLiteral("Listen/a.mp3"), "a");
        // The playlist names a once by its absolute path and once as "a.mp3" relative to the
        // playlist's folder.
        const QString liste = u.datei(QStringLiteral("Listen/liste.m3u"), (a + QStringLiteral("\r\na.mp3\r\n")).toUtf8());

        QVERIFY(PlaylistLesen(u.p, liste, true, true, false));

        // QStringList(n, a) holds n copies of a: one entry when doubles are refused, two when they
        // are allowed.
        QCOMPARE(IndexPfadListe(u.p), QStringList(eintraege, a));
        QCOMPARE(u.ui.statusMeldungen.last(), QStringLiteral("%1 Datei(en) hinzugefügt").arg(eintraege));
    }

    // PLS: nur die Pfade der "File<n>="-Zeilen, absolut oder relativ.
    void plsPlaylist_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("liste.pls") << "liste.pls";
        QTest::newRow("LISTE.PLS") << "LISTE.PLS";
    }
    void plsPlaylist()
    {
        QFETCH(QString, name);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
        const QString a = u.datei(QStringLiteral("a.mp3"), "a");
        const QString b = u.datei(QStringLiteral("Listen/Lieder/b.mp3"), "b");
        // Only the File lines name files. "file2" is written in lower case and still read, and its
        // relative path resolves under the Listen folder. The Title, Length, NumberOfEntries and
        // Version lines add nothing.
        const QByteArray text = "[playlist]\nFile1=" + a.toUtf8()
                                + "\nTitle1=Titel A\nLength1=200\nfile2=Lieder/b.mp3\nTitle2=Titel B\n"
                                  "NumberOfEntries=2\nVersion=2\n";
        const QString liste = u.datei(QStringLiteral("Listen/") + name, text);
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);

        QVERIFY(PlaylistLesen(u.p, liste, false, false, false));

        // With all three flags false, no Prüfliste is shown for this playlist.
        QVERIFY(prüfliste.gezeigt.isEmpty());
        QCOMPARE(IndexPfadListe(u.p), (QStringList{a, b}));
        // Ohne Listenschalter bleibt die Ergebnisliste, wie sie war.
        QCOMPARE(u.p.ergebnisliste.rowCount(), 0);
    }

    // Listen, wie der Playlist-Schreiber verbreiteter Desktop-Player sie schreibt, wenn
    // die Liste nicht neben der Musik liegt, und eine gesicherte
    // text/uri-list: jede Datei als "file:"-Adresse mit %-Zeichen, auch über
    // "localhost". Eine Adresse eines anderen Rechners nennt keine Datei hier.
    void dateiAdressen_data()
    {
        QTest::addColumn<QString>("name");
        // The placeholders are filled by QString::arg in the order of the arg call below. %3
        // carries c under a foreign host name, and %4 carries c as a plain path.
        QTest::addColumn<QString>("vorlage"); // %1, %2, %3: die Adressen, %4: c als Pfad
        QTest::addColumn<bool>("playliste");
        QTest::addColumn<QStringList>("erwartet"); // Namen aus a, b, c
        // File3 holds only the foreign-host address, so c is missing from the expected names.
        QTest::newRow("PLS")
            << "liste.pls"
            << "[playlist]\nX-GNOME-Title=Liste\nNumberOfEntries=3\nFile1=%1\nTitle1=Ein Lied\nFile2=%2\n"
               "Title2=Gr\u00FC\u00DFe\nFile3=%3\n"
            << true << QStringList { "a", "b" };
        // The foreign-host line for c is skipped; c still comes in through the plain path on the
        // next line.
        QTest::newRow("M3U") << "liste.m3u"
                             << "#EXTM3U\n#EXTINF:-1,Ein Lied\n%1\n#EXTINF:-1,Gr\u00FC\u00DFe\n%2\n%3\n%4\n"
                             << true << QStringList { "a", "b", "c" };
        // Order in the file: a, c as a path, c from the other host (dropped), then b. The result
        // is a, c, b.
        QTest::newRow("Dateiliste") << "liste.txt" << "%1\r\n%4\r\n%3\r\n%2\r\n" << false
                                    << QStringList { "a", "c", "b" };
    }
    void dateiAdressen()
    {
        QFETCH(QString, name);
        QFETCH(QString, vorlage);
        QFETCH(bool, playliste);
        QFETCH(QStringList, erwartet);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
        // The names hold a space, non-ASCII letters, "&" and "%", so the addresses need both UTF-8
        // and percent escapes.
        const QMap<QString, QString> pfade { { "a", u.datei(QStringLiteral("Musik/Ein Lied.mp3"), "a") },
            { "b", u.datei(QStringLiteral("Musik/Grüße & 100%.mp3"), "b") },
            { "c", u.datei(QStringLiteral("Musik/c.mp3"), "c") } };
        // Wie die Adressen dort entstehen: jedes Byte außer Buchstaben, Ziffern,
        // "-._~" und den erlaubten Trennern als %XX.
        const auto adresse = [](const QString& rechner, const QString& pfad) {
            return QStringLiteral("file://") + rechner
                + QString::fromLatin1(pfad.toUtf8().toPercentEncoding("!$&'()*+,;=:@/"));
        };
        const QString text = vorlage.arg(adresse({}, pfade["a"]), adresse(QStringLiteral("localhost"), pfade["b"]),
            adresse(QStringLiteral("anderer-rechner"), pfade["c"]), pfade["c"]);
        // This guards the test data itself: the space in "Ein Lied" must have been escaped, or the
        // addresses would not test decoding.
        QVERIFY(text.contains(QStringLiteral("Ein%20Lied.mp3")));
        const QString liste = u.datei(QStringLiteral("Listen/") + name, text.toUtf8());

        // Playlists go through PlaylistLesen; the plain text list goes through the general
        // file-name reader.
        if (playliste)
            QVERIFY(PlaylistLesen(u.p, liste, true, true, true));
        else
            QVERIFY(DateiMitDateinamenLesen(u.p, liste, true, true, true, true));

        QStringList soll;
        for (const QString& n : erwartet)
            soll << pfade[n];
        QCOMPARE(IndexPfadListe(u.p), soll);
        QCOMPARE(u.ui.statusMeldungen.last(), QStringLiteral("%1 Datei(en) hinzugefügt").arg(soll.size()));
    }

    // Relative Zeilen, die dieselbe Datei auf verschiedenen Wegen nennen
    // ("./", "..", doppelte Trenner): mit "keine Doppelten" kommt sie einmal in
    // den Index, unter ihrem kurzen Pfad; die Prüfliste zeigt ihn auch so.
    void relativeWegeZurSelbenDatei()
    {
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenKeineDoppelten = 1;
        const QString a = u.datei(QStringLiteral("Listen/a.mp3"), "a");
        const QString b = u.datei(QStringLiteral("Listen/Lieder/b.mp3"), "b");
        // "sub dir" is created so that the line "sub dir/../a.mp3" passes through a folder that
        // exists on disk.
        QVERIFY(QDir().mkpath(u.pfad(QStringLiteral("Listen/sub dir"))));
        // Über die Wurzel hinaus: ".." an der Wurzel bleibt dort.
        const QByteArray überDieWurzel = QByteArray("../").repeated(40) + a.mid(1).toUtf8();
        // Seven relative spellings follow: four for a, and three for b with "//", "./" and
        // backslashes with "..". Together with the line past the root, there are eight lines for
        // two files.
        const QString liste = u.datei(QStringLiteral("Listen/liste.m3u"),
            "a.mp3\r\n./a.mp3\r\n../Listen/a.mp3\r\nsub dir/../a.mp3\r\nLieder//b.mp3\r\n./Lieder/./b.mp3\r\n"
            "Lieder\\..\\Lieder\\b.mp3\r\n" + überDieWurzel + "\r\n");
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);

        QVERIFY(PlaylistLesen(u.p, liste, true, true, true));

        // Every line is shown with its short resolved path, even when the file is repeated.
        QCOMPARE(prüfliste.gezeigt.value(0),
            Zeilen({ { a, true }, { a, true }, { a, true }, { a, true }, { b, true }, { b, true }, { b, true },
                { a, true } }));
        // With doubles refused by the setting of 1 above, each file enters the index once, in the
        // order it first appears.
        QCOMPARE(IndexPfadListe(u.p), (QStringList { a, b }));
    }

    // Eine Playliste aus Windows, in UTF-8: Zeilen mit "\\" als Trenner (auch
    // ab der Wurzel), Namen außerhalb von Windows-1252 und ein Kommentar mit
    // einem Byte in Windows-1252, das nur seine eigene Zeile betrifft.
    void playlistAusWindows()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("Listen/Музыка/C – D.mp3"), "a");
        const QString b = u.datei(QStringLiteral("Listen/Lieder/b….mp3"), "b");
        // Gibt es die Zeile so, wie sie steht, gilt sie so: "\\" ist unter Linux ein Zeichen des Namens.
        const QString c = u.datei(QStringLiteral("Listen/a\\b.mp3"), "c");
        // The EXTINF line holds one non-UTF-8 byte. The lines after it are UTF-8 and must still
        // decode correctly, because each line is decoded on its own.
        const QByteArray text = "#EXTM3U\r\n#EXTINF:1,Caf\xE9\r\n"
                                + QStringLiteral("Музыка\\C – D.mp3\r\n\\Lieder\\b….mp3\r\na\\b.mp3\r\n").toUtf8();
        const QString liste = u.datei(QStringLiteral("Listen/liste.m3u"), text);
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);

        QVERIFY(PlaylistLesen(u.p, liste, true, true, true));

        // The line starting with a backslash resolves, as the expected b shows, under the Listen
        // folder of the playlist.
        QCOMPARE(prüfliste.gezeigt.value(0), Zeilen({{a, true}, {b, true}, {c, true}}));
        QCOMPARE(IndexPfadListe(u.p), (QStringList{a, b, c}));
    }

    // Ein Name ohne ganzen Pfad (aus Windows "C:\Musik\a.mp3") nennt hier
    // keine Datei: er wird nie im Arbeitsordner des Programms gesucht, auch
    // wenn dort eine Datei so heißt, und kommt nie in den Index. Die
    // Prüfliste zeigt ihn als nicht gefunden, so dass "Suchen" ihn korrigiert.
    void nameOhneGanzenPfad_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("suchen");  // in der Prüfliste nicht gefundene Namen korrigieren
        QTest::newRow("Text") << "Text" << false;
        QTest::newRow("Datei mit Dateinamen") << "Datei" << false;
        QTest::newRow("Playliste") << "Playliste" << false;
        QTest::newRow("Playliste, in der Prüfliste korrigiert") << "Playliste" << true;
    }
    void nameOhneGanzenPfad()
    {
        QFETCH(QString, weg);
        QFETCH(bool, suchen);
        TestUmgebung u;
        Einrichten(u);
        // A Windows path with drive and backslashes, which names no file on this system.
        const QString name = QStringLiteral("C:\\Musik\\a.mp3");
        const QString richtig = u.datei(QStringLiteral("Ablage/a.mp3"), "a");
        const QString liste = u.datei(weg == u"Playliste" ? QStringLiteral("Listen/liste.m3u")
                                                          : QStringLiteral("Listen/liste.txt"),
                                      name.toUtf8() + "\r\n");
        // A file whose relative path is "arbeit/" plus the name is written under
        // arbeitsordner.ordner. If any reader looked the name up relative to that folder, it would
        // find it; the final check shows that folder's content is still just that file.
        const ArbeitsordnerAnderswo arbeitsordner;
        const QString imArbeitsordner = QStringLiteral("arbeit/") + name;
        DateiSchreiben(arbeitsordner.ordner.filePath(imArbeitsordner), "fremd");
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);
        // When suchen is set, the Prüfliste's change hook runs the search for missing files with
        // Ablage as the folder. The missing line is thereby replaced by Ablage/a.mp3 before the
        // import goes on.
        if (suchen)
            prüfliste.ändern = [&](QList<ImportZeile>&) {
                NichtGefundeneDateienSuchen(u.p, [&] { return u.pfad(QStringLiteral("Ablage")); }, {});
            };

        // As in the other calls that pass text rather than a file, the first flag is false in the
        // "Text" case.
        if (weg == u"Text")
            QVERIFY(DateiMitDateinamenLesen(u.p, name, false, true, true, true));
        else if (weg == u"Datei")
            QVERIFY(DateiMitDateinamenLesen(u.p, liste, true, true, true, true));
        else
            QVERIFY(PlaylistLesen(u.p, liste, true, true, true));

        // gezeigt records the line as it was shown, before the hook changed it, so it is always
        // the missing name marked false.
        QCOMPARE(prüfliste.gezeigt.value(0), Zeilen({{name, false}}));
        QCOMPARE(IndexPfadListe(u.p), suchen ? QStringList{richtig} : QStringList{});
        QCOMPARE(arbeitsordner.inhalt(), QStringList{imArbeitsordner});
    }

    void playlistFehlt()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString fehlt = u.pfad(QStringLiteral("fehlt.m3u"));
        // A missing playlist makes PlaylistLesen return false. It shows one Information message
        // and sets no status line.
        QVERIFY(!PlaylistLesen(u.p, fehlt, true, true, true));
        QCOMPARE(u.ui.meldungsTexte(), QStringList{"Die Datei '" + fehlt + "' existiert nicht."});
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QVERIFY(u.ui.statusMeldungen.isEmpty());
    }

    // Eine Datei mit Dateinamen: Zeichenkodierung, die Größenfrage, die fehlende Datei.
    void dateiMitDateinamen()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("Übersicht/ä.mp3"), "a");
        const QString b = u.datei(QStringLiteral("b.mp3"), "b");
        // Windows-1252 wie aus einem alten Brennprogramm: "Ü" und "ä" als ein Byte.
        QByteArray inhalt = "<track path=\"" + a.toUtf8() + "\"/>\r\n<track path=\"" + b.toUtf8() + "\"/>";
        // The UTF-8 "Ü" and "ä" in the text are replaced by single Windows-1252 bytes. a is only
        // found if that line is decoded as Windows-1252 instead of UTF-8.
        inhalt.replace("Ü", "\xDC").replace("ä", "\xE4");
        const QString zusammenstellung = u.datei(QStringLiteral("cd.xml"), inhalt);
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);

        QVERIFY(DateiMitDateinamenLesen(u.p, zusammenstellung, true, true, true, true));
        QCOMPARE(prüfliste.gezeigt.value(0), Zeilen({{a, true}, {b, true}}));
        QCOMPARE(IndexPfadListe(u.p), (QStringList{a, b}));
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Jede Zeile wird für sich dekodiert: UTF-8 mit Zeichen außerhalb von
    // Windows-1252 neben einer Zeile in Windows-1252. Hängen Buchstaben an
    // einer Endung, die kein Dateityp ist, gilt die Länge, die es als Datei gibt.
    void dateiMitDateinamenJeZeile()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("Музыка/C – D.mp3"), "a");
        const QString b = u.datei(QStringLiteral("ä.mp3"), "b");
        const QString c = u.datei(QStringLiteral("Lied.ogg"), "c");
        // Only b's "ä" (UTF-8 C3 A4) becomes the single byte E4, so each line needs its own
        // decoding. "Qz" is appended directly to c's name, with no line end.
        const QByteArray inhalt = a.toUtf8() + "\r\n" + b.toUtf8().replace("\xC3\xA4", "\xE4") + "\r\n" + c.toUtf8() + "Qz";
        const QString liste = u.datei(QStringLiteral("liste.txt"), inhalt);
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);

        QVERIFY(DateiMitDateinamenLesen(u.p, liste, true, true, true, true));

        QCOMPARE(prüfliste.gezeigt.value(0), Zeilen({{a, true}, {b, true}, {c, true}}));
        // c is shown as found in the Prüfliste, yet by this expectation only a and b enter the
        // index.
        QCOMPARE(IndexPfadListe(u.p), (QStringList{a, b}));
    }

    void dateiMitDateinamenVorfragen_data()
    {
        QTest::addColumn<bool>("vorhanden");
        QTest::addColumn<QString>("antwort");  // auf die Größenfrage; leer = keine Frage
        QTest::addColumn<bool>("ergebnis");
        QTest::newRow("Datei fehlt") << false << "" << false;
        QTest::newRow("größer als 1 MB, nicht lesen") << true << "Nein" << false;
        QTest::newRow("größer als 1 MB, trotzdem lesen") << true << "Ja" << true;
    }
    void dateiMitDateinamenVorfragen()
    {
        QFETCH(bool, vorhanden);
        QFETCH(QString, antwort);
        QFETCH(bool, ergebnis);
        TestUmgebung u;
        Einrichten(u);
        const QString pfad = u.pfad(QStringLiteral("groß.txt"));
        // 1,024,001 bytes is enough to trigger the size question with Ja and Nein buttons.
        if (vorhanden)
            u.datei(QStringLiteral("groß.txt"), QByteArray(1024001, 'x'));
        // An answer is queued only for rows that expect the question. unerwarteteFragen staying 0
        // proves no other question came up.
        if (!antwort.isEmpty())
            u.ui.antworten.push_back(antwort == QLatin1String("Ja") ? Antwort::Ja : Antwort::Nein);

        QCOMPARE(DateiMitDateinamenLesen(u.p, pfad, true, true, true, true), ergebnis);

        const QString text = vorhanden ? "Die Datei '" + pfad
                                             + "' ist größer als 1 Megabyte.\nDas Laden könnte eine längere Zeit "
                                               "dauern.\n\nMöchten Sie diese Datei trotzdem lesen?"
                                       : "Die Datei '" + pfad + "' existiert nicht.";
        QCOMPARE(u.ui.meldungsTexte(), QStringList{text});
        QCOMPARE(u.ui.meldungen[0].knöpfe, vorhanden ? MeldungsKnöpfe::JaNein : MeldungsKnöpfe::Ok);
        QCOMPARE(u.ui.unerwarteteFragen, 0);
        // Ohne Namen erscheint keine Prüfliste, doch die Meldung mit 0 Dateien.
        QCOMPARE(u.ui.statusMeldungen, ergebnis ? QStringList{"0 Datei(en) hinzugefügt"} : QStringList{});
    }

    // Die Prüfliste: Abbrechen fügt nichts hinzu, eine Korrektur zählt, das
    // Kästchen schaltet sie ab; ohne Prüfliste gilt Ok.
    void pruefliste_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("korrigieren");
        QTest::addColumn<int>("erwartet");
        // tag "1" answers the Prüfliste with Ok and "0" with Abbrechen. Without korrigieren, only
        // a exists, so Ok adds one file.
        QTest::newRow("Ok") << "1" << false << 1;
        QTest::newRow("Abbrechen") << "0" << false << 0;
        QTest::newRow("Ok nach Korrektur des fehlenden Namens") << "1" << true << 2;
    }
    void pruefliste()
    {
        QFETCH(QString, tag);
        QFETCH(bool, korrigieren);
        QFETCH(int, erwartet);
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("a.mp3"), "a");
        const QString b = u.datei(QStringLiteral("neu/b.mp3"), "b");
        Prüfliste prüfliste;
        prüfliste.tag = tag;
        if (korrigieren)
            prüfliste.ändern = [&](QList<ImportZeile>& z) { z[1].dateiname = b; };
        prüfliste.anschließen(u.p);

        // The text names a and a path that does not exist, one per line.
        QVERIFY(DateiMitDateinamenLesen(u.p, a + "\n" + u.pfad("alt/b.mp3"), false, true, true, true));

        QCOMPARE(u.p.index.IndexAnzahl, erwartet);
        QCOMPARE(u.ui.statusMeldungen.last(), QString::number(erwartet) + " Datei(en) hinzugefügt");
        QVERIFY(u.p.importe.zeilen.isEmpty());
    }

    void abbruchBeimHinzufuegen()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("a.mp3"), "a");
        const QString b = u.datei(QStringLiteral("b.mp3"), "b");
        const QString c = u.datei(QStringLiteral("c.mp3"), "c");
        Prüfliste prüfliste;
        prüfliste.anschließen(u.p);
        const QString text = a + "\n" + b + "\n" + c;
        // Die Namenssuche meldet je Punkt Fortschritt; der Benutzer gibt erst
        // beim Hinzufügen auf, nach zwei Dateien.
        int beimSammeln = 0;
        // The search is run once on the same text only to count its progress calls.
        DateinamenSuchen(text, [&](qint64) { ++beimSammeln; });
        // The cancel point lies two steps past those counted calls. The expected index of a and b
        // shows that those two steps are the first two files added.
        u.ui.abbrechenNach = beimSammeln + 2;
        // A cancelled import returns false, keeps the files added so far and still empties the
        // import lines.
        QVERIFY(!DateiMitDateinamenLesen(u.p, text, false, true, true, true));

        QCOMPARE(IndexPfadListe(u.p), (QStringList{a, b}));
        QCOMPARE(u.ui.statusMeldungen.last(), QStringLiteral("Hinzufügen abgebrochen"));
        QVERIFY(u.p.importe.zeilen.isEmpty());
    }

    // Fehlende Namen aus einem Ordner korrigieren.
    void nichtGefundeneSuchen()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString da = u.datei(QStringLiteral("da.mp3"), "a");
        u.datei(QStringLiteral("Ablage/tief/b.mp3"), "b");
        // Andere Schreibweise, vor dem Unterordner gefunden: der erste Treffer gilt.
        const QString neu = u.datei(QStringLiteral("Ablage/B.MP3"), "B");
        u.p.importe.zeilen = Zeilen({{da, true}, {u.pfad("alt/b.mp3"), false}, {u.pfad("alt/c.mp3"), false}});
        int gefragt = 0;
        QList<bool> warten;

        // The first callback asks for the folder and is called only once, though two lines are
        // missing. The second is called with true before the search of the folder and with false
        // after it.
        NichtGefundeneDateienSuchen(
            u.p,
            [&] {
                ++gefragt;
                return u.pfad(QStringLiteral("Ablage"));
            },
            [&](bool an) { warten.append(an); });

        QCOMPARE(gefragt, 1);
        QCOMPARE(warten, (QList<bool>{true, false}));
        // Only the missing b line is replaced and marked found. c has no match and stays as it
        // was, and the found line is untouched.
        QCOMPARE(u.p.importe.zeilen, Zeilen({{da, true}, {neu, true}, {u.pfad("alt/c.mp3"), false}}));
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Die Funktion wurde beendet.\n\n2 Dateien wurden nicht gefunden, davon wurden 1 korrigiert."});
        // After the search, gefundeneDateien holds no entries.
        QCOMPARE(u.p.gefundeneDateien.anzahl, 0);
    }

    // Listen von Windows-Rechnern nennen "C:\Musik\b.mp3", oft in anderer
    // Schreibweise: für diesen Abgleich ist der Name, was nach dem letzten "/"
    // oder "\" steht, gleich in welcher Schreibweise.
    void nichtGefundeneSuchenNachLetztemTrenner_data()
    {
        QTest::addColumn<QString>("fehlend");
        QTest::addColumn<QString>("korrigiert");  // unter dem Ordner, leer: bleibt
        QTest::newRow("Laufwerksbuchstabe") << "C:\\Musik\\b.mp3" << "tief/b.mp3";
        QTest::newRow("nur Laufwerk") << "C:\\b.mp3" << "tief/b.mp3";
        QTest::newRow("Großbuchstaben") << "C:\\MUSIK\\B.MP3" << "tief/b.mp3";
        QTest::newRow("gemischte Schreibweise") << "/alt/B.Mp3" << "tief/b.mp3";
        QTest::newRow("Schrägstriche") << "/alt/b.mp3" << "tief/b.mp3";
        QTest::newRow("gemischt, Rückstrich zuletzt") << "/alt/x\\b.mp3" << "tief/b.mp3";
        QTest::newRow("gemischt, Schrägstrich zuletzt") << "D:\\alt/b.mp3" << "tief/b.mp3";
        // Nothing follows the last backslash, so the name is empty and matches nothing.
        QTest::newRow("Rückstrich am Ende") << "C:\\Musik\\" << "";
        QTest::newRow("anderer Name") << "C:\\Musik\\c.mp3" << "";
    }
    void nichtGefundeneSuchenNachLetztemTrenner()
    {
        QFETCH(QString, fehlend);
        QFETCH(QString, korrigiert);
        TestUmgebung u;
        Einrichten(u);
        u.datei(QStringLiteral("Ablage/tief/b.mp3"), "b");
        // Liegen vor "tief" und enden nicht auf "/b.mp3".
        u.datei(QStringLiteral("Ablage/Musik\\b.mp3"), "x");
        u.datei(QStringLiteral("Ablage/xb.mp3"), "x");
        u.p.importe.zeilen = Zeilen({{fehlend, false}});

        NichtGefundeneDateienSuchen(u.p, [&] { return u.pfad(QStringLiteral("Ablage")); }, {});

        // Rows with an empty korrigiert expect the line unchanged and still marked not found.
        const QString erwartet = korrigiert.isEmpty() ? fehlend : u.pfad(QStringLiteral("Ablage/") + korrigiert);
        QCOMPARE(u.p.importe.zeilen, Zeilen({{erwartet, !korrigiert.isEmpty()}}));
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{QStringLiteral("Die Funktion wurde beendet.\n\n1 Dateien wurden nicht gefunden, davon wurden %1 "
                                            "korrigiert.").arg(korrigiert.isEmpty() ? 0 : 1)});
    }

    void nichtGefundeneSuchenOhneArbeit_data()
    {
        QTest::addColumn<bool>("fehlend");
        QTest::addColumn<QString>("ordner");  // Antwort auf die Ordnerfrage
        QTest::addColumn<QStringList>("meldungen");
        QTest::newRow("nichts fehlt: keine Frage") << false << "" << QStringList{
            "Die Funktion wurde beendet.\n\n0 Dateien wurden nicht gefunden, davon wurden 0 korrigiert."};
        QTest::newRow("Ordnerfrage abgebrochen: keine Meldung") << true << "" << QStringList{};
        QTest::newRow("leerer Ordner") << true << "leer" << QStringList{
            "Es konnten keine Dateien in dem angegebenen Ordner gefunden werden."};
    }
    void nichtGefundeneSuchenOhneArbeit()
    {
        QFETCH(bool, fehlend);
        QFETCH(QString, ordner);
        QFETCH(QStringList, meldungen);
        TestUmgebung u;
        Einrichten(u);
        QDir(u.ordner.path()).mkpath(QStringLiteral("leer"));
        const QString da = u.datei(QStringLiteral("da.mp3"), "a");
        u.p.importe.zeilen = Zeilen({{da, true}});
        // The missing line is appended as an ImportZeile with the status text "Nein". The bool
        // form of Zeilen is used for the found line.
        if (fehlend)
            u.p.importe.zeilen.append({u.pfad("weg.mp3"), QStringLiteral("Nein")});
        const QList<ImportZeile> vorher = u.p.importe.zeilen;
        int gefragt = 0;

        NichtGefundeneDateienSuchen(
            u.p,
            [&] {
                ++gefragt;
                // An empty QString stands for a cancelled folder question. It ends the search
                // silently, with no message.
                return ordner.isEmpty() ? QString() : u.pfad(ordner);
            },
            {});

        QCOMPARE(gefragt, fehlend ? 1 : 0);
        QCOMPARE(u.ui.meldungsTexte(), meldungen);
        // In every row, no line changes: nothing is missing, the question was cancelled, or the
        // folder holds no files.
        QCOMPARE(u.p.importe.zeilen, vorher);
    }

    void namenText()
    {
        TestUmgebung u;
        u.p.importe.zeilen = Zeilen({{"/a/b.mp3", true}, {"/c.mp3", false}});
        // The names are joined with CR LF, with no line end after the last. The found or not-found
        // mark is not part of the text.
        QCOMPARE(ImportNamenText(u.p), QStringLiteral("/a/b.mp3\r\n/c.mp3"));
        u.p.importe.zeilen.clear();
        QCOMPARE(ImportNamenText(u.p), QString());
    }

    void dateitypFilter_data()
    {
        QTest::addColumn<QStringList>("schlüssel");
        QTest::addColumn<QString>("filter");
        // Keys have the form "type=flag". Only types with flag 1 enter the filter, and "*" is left
        // out even when its flag is 1.
        QTest::newRow("nur verwaltete, ohne *") << QStringList{"mp3=1", "wav=0", "*=1"}
                                                << "Unterstützte Dateiformate (*.mp3)|*.mp3|Alle Dateien (*.*)|*.*";
        QTest::newRow("mehrere") << QStringList{"mp3=1", "ogg=1"}
                                 << "Unterstützte Dateiformate (*.mp3,*.ogg)|*.mp3;*.ogg|Alle Dateien (*.*)|*.*";
        // With no managed type, the filter is empty, with no "Alle Dateien" part either. The
        // malformed key "kaputt" causes no error.
        QTest::newRow("keiner verwaltet") << QStringList{"mp3=0", "*=1", "kaputt"} << "";
    }
    void dateitypFilter()
    {
        QFETCH(QStringList, schlüssel);
        QFETCH(QString, filter);
        IndexOptionen o;
        o.DateitypSchlüssel = FeldAus(schlüssel);
        QCOMPARE(DateitypFilter(o), filter);
    }
};

// QTEST_GUILESS_MAIN gives main a QCoreApplication without a GUI. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Importe)
#include "tst_Importe.moc"
