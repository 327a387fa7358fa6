// Die CD-Funktionen ohne Server: eine CD lesen, der xmcd-Text hin und zurück,
// die lokalen CD-Dateien, und die Titel der Track-Dateien beim Hinzufügen.
#include "support/CdUmgebung.h"
#include "common/DateiVerschieben.h"
#include "common/IndexEintrag.h"
#include "common/Protokoll.h"
#include "index/Hinzufuegen.h"
#include "support/Dateihilfen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/OhneRoot.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines of xmcd text end in CR LF, so the tests split output on this to inspect each line on its
// own.
const QString CRLF = QStringLiteral("\r\n");

// Returns the whole file, or an empty array if it can't be opened, so a missing file compares
// equal to empty content.
QByteArray DateiInhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can put a file into the CD data folder before
// anything else has created it. A failing QVERIFY here returns only from this helper, but the
// failure is still recorded for the running test.
void Schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Ein Datensatz mit allem, was ein Text verderben kann.
CDDatensatz Beispiel(const QString& titel, const QString& erweitert)
{
    // The disc id matches the one CdUmgebung reports, so saved files and the drive's disc refer to
    // the same CD.
    CDDatensatz cd;
    cd.DiscID = QStringLiteral("04015202");
    cd.Interpret = QStringLiteral("Die Ärzte");
    cd.Album = QStringLiteral("Geräusch");
    cd.Kategorie = QStringLiteral("rock");
    cd.Jahr = QStringLiteral("2003");
    cd.ID3Genre = 18;
    cd.Länge = 340;
    cd.TitelAnzahl = 12;
    // Track i starts at 150 + i * 1000 frames, so track 1 starts at 1150, the first value of the
    // offset list that xmcdKopf expects.
    for (int i = 1; i <= 12; ++i) {
        cd.Titel[i] = QStringLiteral("Titel ") + QString::number(i);
        cd.Offset[i] = 150 + i * 1000;
    }
    // Only track 10 carries the row's title. It is written as TTITLE9 because xmcd keys count from
    // zero.
    cd.Titel[10] = titel;
    cd.Erweitert = erweitert;
    return cd;
}

// Setzt die Sonderdatei an die Stelle des Ziels, sobald die neue Datei
// angelegt ist und gesperrt wird, also nach der ersten Prüfung des Ziels: so
// trifft sie erst die Prüfung unmittelbar vor dem Umbenennen.
struct ZielTauschen {
    // The hook installed in KopieSperren is a captureless lambda converted to a function pointer,
    // so it can reach its target, special-file kind and result only through these static members.
    static inline QString ziel;
    static inline QString sonder;
    // Was danach am Ziel steht; leer, solange nicht getauscht wurde.
    static inline QString stand;
    // Keeps the hook that was installed before, so the destructor can put it back.
    int (*vorher)(int, int) = KopieSperren;

    ZielTauschen(const QString& z, const QString& s)
    {
        ziel = z;
        sonder = s;
        // Cleared so that a swap from an earlier data row cannot count as a swap in this one.
        stand.clear();
        // Swaps at most once: stand is empty only until the first successful swap. If removing the
        // target or creating the special file fails, stand stays empty and the test's check on
        // stand reports it. The real flock still runs, so the save carries on as normal.
        KopieSperren = [](int fd, int art) {
            if (stand.isEmpty() && QFile::remove(ziel) && SonderdateiAnlegen(sonder, ziel))
                stand = Eintragsstand(ziel);
            return ::flock(fd, art);
        };
    }
    // Restores the saved hook. The test scopes the object in its own block so the hook is gone
    // before its assertions run.
    ~ZielTauschen() { KopieSperren = vorher; }
};

} // namespace

// Each slot builds its own TestUmgebung or CdUmgebung, so no state carries from one test to the
// next.
class tst_CDDB : public QObject {
    Q_OBJECT

private slots:
    // Ohne lokale Datei und ohne Server: Standardtitel und die Längen aus dem
    // Inhaltsverzeichnis; der letzte Track reicht bis zum Lead-out.
    void cdLesenOhneDaten()
    {
        // The default environment has a two-track disc in the drive and nothing else: no local CD
        // file and no query.
        CdUmgebung c;
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, {}));
        const CDDatensatz& cd = c.cd();
        QCOMPARE(cd.DiscID, QStringLiteral("04015202"));
        QCOMPARE(cd.Laufwerk, c.laufwerk);
        // Track 1 runs to the start of track 2 at 15000, and track 2 runs to the lead-out. At 75
        // frames per second, (25532 − 15000) / 75 = 140.4, truncated to 140.
        QCOMPARE(cd.TitelAnzahl, qint16(2));
        // 340 matches the lead-out of 25532 frames divided by 75 and truncated.
        QCOMPARE(cd.Länge, 340);
        QCOMPARE(cd.LeadOut, 25532);
        QCOMPARE(cd.Titel[1], QStringLiteral("track01.cda"));
        QCOMPARE(cd.Titel[2], QStringLiteral("track02.cda"));
        // Entries past TitelAnzahl stay empty, so no title is made up for a track the disc doesn't
        // have.
        QCOMPARE(cd.Titel[3], QString());
        QCOMPARE(cd.Dauer[1], 198);
        QCOMPARE(cd.Dauer[2], 140);
        QCOMPARE(cd.Offset[2], 15000);
        QCOMPARE(cd.Frames[3], 32);
        // The disc id that was read is also stored in the removable-media settings.
        QCOMPARE(c.u.p.wechselmedien.LetzteCDKennung, QStringLiteral("04015202"));
        // The record keeps its own log, and each entry ends in CR LF.
        QVERIFY(cd.Protokoll.startsWith(QStringLiteral("CDDBStart: Start - /dev/sr0, ")));
        QVERIFY(cd.Protokoll.endsWith(QStringLiteral("CDDBStart: Beendet\r\n")));
        QVERIFY(c.u.ui.meldungen.isEmpty());
    }

    void zwoelfTracks()
    {
        // Twelve tracks of 15000 frames each, with the lead-out right after the last. (180150 −
        // 165150) / 75 = 200 seconds for track 12.
        QList<int> anfänge;
        for (int i = 0; i < 12; ++i)
            anfänge << 150 + i * 15000;
        CdUmgebung c(anfänge, 150 + 12 * 15000);
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, {}));
        QCOMPARE(c.cd().TitelAnzahl, qint16(12));
        QCOMPARE(c.cd().Titel[12], QStringLiteral("track12.cda"));
        // Index 13 stays empty, so reading stops at the track count.
        QCOMPARE(c.cd().Titel[13], QString());
        QCOMPARE(c.cd().Dauer[12], 200);
    }

    // Was die CD nicht lesen lässt, leert den Datensatz bis auf das Laufwerk.
    void cdNichtLesbar_data()
    {
        QTest::addColumn<QString>("laufwerk");
        QTest::addColumn<int>("öffnenFehler");
        // Three ways for reading to fail: a device that is not a CD drive, an empty drive that
        // reports ENOMEDIUM, and no device name at all.
        QTest::newRow("kein CD-Laufwerk") << QStringLiteral("/dev/sr7") << 0;
        QTest::newRow("Laufwerk leer") << QStringLiteral("/dev/sr0") << ENOMEDIUM;
        QTest::newRow("kein Laufwerk angegeben") << QString() << 0;
    }
    void cdNichtLesbar()
    {
        QFETCH(QString, laufwerk);
        QFETCH(int, öffnenFehler);
        CdUmgebung c;
        // Removing every CD from the fake device makes opening the drive fail with the error from
        // this row.
        if (öffnenFehler)
            c.gerät.cds.clear();
        // Stale values from an earlier CD are filled in so the test can see that a failed read
        // clears both the record and the last id.
        c.cd().Album = QStringLiteral("alt");
        c.u.p.cd.CDDBLetzteKennung = QStringLiteral("04015202");
        int angezeigt = 0;
        c.u.p.cd.DatenAnzeigen = [&] { ++angezeigt; };
        // CDDBStart still returns true when the disc can't be read. With anzeigen set, the display
        // callback runs exactly once.
        QVERIFY(CDDBStart(c.u.p, laufwerk, { .behalten = true, .anzeigen = true }));
        QCOMPARE(c.cd().Laufwerk, laufwerk);
        QCOMPARE(c.cd().Album, QString());
        QCOMPARE(c.cd().TitelAnzahl, qint16(0));
        QCOMPARE(c.cd().DiscID, QString());
        QCOMPARE(c.u.p.cd.CDDBLetzteKennung, QString());
        QCOMPARE(angezeigt, 1);
    }

    // Mit behalten bleiben die Texte derselben CD; eine andere CD übernimmt nichts.
    void behalten_data()
    {
        QTest::addColumn<QString>("letzteKennung");
        QTest::addColumn<QString>("datensatzKennung");
        QTest::addColumn<bool>("bleibt");
        QTest::newRow("dieselbe CD, Datei gelesen") << QStringLiteral("04015202") << QStringLiteral("04015202") << true;
        // The record and the last id both name another disc. The table of contents is still read
        // again (DiscID and Dauer change), but its texts are dropped and default titles come back.
        QTest::newRow("andere CD vorher") << QStringLiteral("11111111") << QStringLiteral("11111111") << false;
    }
    void behalten()
    {
        QFETCH(QString, letzteKennung);
        QFETCH(QString, datensatzKennung);
        QFETCH(bool, bleibt);
        CdUmgebung c;
        c.cd().DiscID = datensatzKennung;
        c.cd().Interpret = QStringLiteral("Interpret");
        c.cd().Kategorie = QStringLiteral("jazz");
        c.cd().TitelAnzahl = 2;
        c.cd().Titel[1] = QStringLiteral("Eins");
        c.u.p.cd.CDDBLetzteKennung = letzteKennung;
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .behalten = true }));
        QCOMPARE(c.cd().DiscID, QStringLiteral("04015202"));
        QCOMPARE(c.cd().Dauer[2], 140);
        // Only the texts depend on bleibt. The disc id and durations come from the drive in both
        // rows.
        QCOMPARE(c.cd().Interpret, bleibt ? QStringLiteral("Interpret") : QString());
        QCOMPARE(c.cd().Kategorie, bleibt ? QStringLiteral("jazz") : QString());
        QCOMPARE(c.cd().Titel[1], bleibt ? QStringLiteral("Eins") : QStringLiteral("track01.cda"));
    }

    // Vor jedem Kontakt zum Server: Adresse und Server.
    void vorDerAbfrage_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("meldung");
        const QString ungültig = QStringLiteral("' ist ungültig oder wurde nicht durch eine persönliche Adresse "
                                                "ersetzt.\n\nBitte ändern Sie die Adresse in den 'Optionen'.");
        QTest::newRow("leer") << QString() << QStringLiteral("x.org")
                              << QStringLiteral("Die von Ihnen angegebene EMail-Adresse '") + ungültig;
        // The placeholder address in capitals is still rejected, which shows the comparison with
        // it ignores case.
        QTest::newRow("Platzhalter") << QString::fromUtf16(CDDBEmailStandard).toUpper() << QStringLiteral("x.org")
                                     << QStringLiteral("Die von Ihnen angegebene EMail-Adresse '")
                + QString::fromUtf16(CDDBEmailStandard).toUpper() + ungültig;
        QTest::newRow("mit Leerzeichen") << QStringLiteral("jo doe@example.org") << QStringLiteral("x.org")
                                         << QStringLiteral("Die von Ihnen angegebene EMail-Adresse 'jo doe@example.org") + ungültig;
        QTest::newRow("ohne Punkt im Rechner") << QStringLiteral("jo@localhost") << QStringLiteral("x.org")
                                               << QStringLiteral("Die von Ihnen angegebene EMail-Adresse 'jo@localhost") + ungültig;
        // Two @ signs get their own message, which says the address could not be processed instead
        // of calling it a placeholder.
        QTest::newRow("zwei @") << QStringLiteral("a@b@example.org") << QStringLiteral("x.org")
                                << QStringLiteral("Die von Ihnen angegebene EMail-Adresse 'a@b@example.org' ist "
                                                  "ungültig, da diese nicht verarbeitet werden konnte.\n\nBitte "
                                                  "ändern Sie die Adresse in den 'Optionen'.");
        // A server name made only of spaces counts as no server at all.
        QTest::newRow("kein Server") << QStringLiteral("jo.doe@example.org") << QStringLiteral("  ")
                                     << QStringLiteral("Es wurde kein Server der CD-Datenbank angegeben.\n\nBitte "
                                                       "ändern Sie diesen in den 'Optionen'.");
        // Anything beyond a plain host name, here a path and a query, is rejected before any
        // contact is made.
        QTest::newRow("Server mit Pfad") << QStringLiteral("jo.doe@example.org") << QStringLiteral("x.org/böse?cmd=")
                                         << QStringLiteral("Der Server der CD-Datenbank 'x.org/böse?cmd=' ist kein "
                                                           "gültiger Servername.\n\nBitte ändern Sie diesen in den "
                                                           "'Optionen'.");
    }
    void vorDerAbfrage()
    {
        QFETCH(QString, adresse);
        QFETCH(QString, server);
        QFETCH(QString, meldung);
        CdUmgebung c;
        c.u.p.einstellungen.strEinstellungenCDDBEmail = adresse;
        c.u.p.einstellungen.strEinstellungenCDDBServer = server;
        // With abfragen the address and server are checked first. A bad value gives exactly one
        // information message, and CDDBStart still returns true.
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true }));
        QCOMPARE(c.u.ui.meldungsTexte(), QStringList { meldung });
        QCOMPARE(c.u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        // Gelesen ist die CD trotzdem.
        QCOMPARE(c.cd().Titel[2], QStringLiteral("track02.cda"));
        // BasisURL stays empty because no query was started.
        QCOMPARE(c.cd().BasisURL, QString());
    }

    void emailGueltig_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("gültig");
        QTest::newRow("gewöhnlich") << QStringLiteral("jo.doe@example.org") << true;
        QTest::newRow("kurz") << QStringLiteral("a@b.de") << true;
        QTest::newRow("@ vorn") << QStringLiteral("@example.org") << false;
        QTest::newRow("@ hinten") << QStringLiteral("jo@") << false;
        QTest::newRow("Punkt am Ende") << QStringLiteral("jo@example.") << false;
        QTest::newRow("Punkt gleich hinter @") << QStringLiteral("jo@.org") << false;
        QTest::newRow("Tabulator") << QStringLiteral("jo@exa\tmple.org") << false;
    }
    void emailGueltig()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, gültig);
        // The placeholder is passed in by the caller, so this checks only the shape of the
        // address.
        QCOMPARE(CDDBEmailGültig(adresse, QString::fromUtf16(CDDBEmailStandard)), gültig);
    }

    // Lange Werte werden auf Zeilen von höchstens 256 Zeichen mit CR LF verteilt.
    void zeileErstellen_data()
    {
        QTest::addColumn<QString>("schlüssel");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("länge");
        QTest::addColumn<QList<int>>("stücke");
        // Lines may hold 256 characters counting CR LF, so "TTITLE9=" (8 characters) leaves 256 −
        // 2 − 8 = 246 for the value. 200 fits on one line.
        QTest::newRow("200 Zeichen") << QStringLiteral("TTITLE") << 9 << 200 << QList<int> { 200 };
        // "TTITLE0=" is also 8 characters, so exactly 246 characters still fit on one line.
        QTest::newRow("246 Zeichen, einstelliger Index") << QStringLiteral("TTITLE") << 0 << 246 << QList<int> { 246 };
        QTest::newRow("300 Zeichen für Track 10") << QStringLiteral("TTITLE") << 9 << 300 << QList<int> { 246, 54 };
        // "TTITLE10=" is one character longer, so only 245 fit on the first line and 1 moves to a
        // second.
        QTest::newRow("zweistelliger Index") << QStringLiteral("TTITLE") << 10 << 246 << QList<int> { 245, 1 };
        // An index of −1 writes the key without a number. "DTITLE=" is 7 characters, leaving 247
        // per line: 500 = 247 + 247 + 6.
        QTest::newRow("DTITLE") << QStringLiteral("DTITLE") << -1 << 500 << QList<int> { 247, 247, 6 };
        // An empty value still gives one line holding only the key and the equals sign.
        QTest::newRow("leer") << QStringLiteral("EXTD") << -1 << 0 << QList<int> { 0 };
    }
    void zeileErstellen()
    {
        QFETCH(QString, schlüssel);
        QFETCH(int, index);
        QFETCH(int, länge);
        QFETCH(QList<int>, stücke);
        QString wert;
        // The repeating a–z pattern makes a lost, doubled or reordered piece show up when the
        // pieces are joined again.
        for (int i = 0; i < länge; ++i)
            wert += QChar(u'a' + i % 26);
        const QStringList zeilen = XmcdZeileErstellen(schlüssel, wert, index, 256).split(CRLF);
        const QString kopf = schlüssel + (index >= 0 ? QString::number(index) : QString()) + QLatin1Char('=');
        QCOMPARE(zeilen.size(), stücke.size());
        QString zusammen;
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            // Every continuation line repeats the full key with its index, so a reader can append
            // the pieces in order.
            QVERIFY(zeilen[i].startsWith(kopf));
            QCOMPARE(zeilen[i].size() - kopf.size(), stücke[i]);
            QVERIFY(zeilen[i].size() + 2 <= 256);
            zusammen += zeilen[i].mid(kopf.size());
        }
        QCOMPARE(zusammen, wert);
    }

    // Geschrieben und wieder gelesen gibt derselbe Datensatz dieselben Texte.
    void xmcdHinUndZurueck_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("erweitert");
        QString lang;
        for (int i = 0; i < 300; ++i)
            lang += QChar(u'A' + i % 26);
        QString langerText;
        for (int i = 0; i < 40; ++i)
            langerText += QStringLiteral("Zeile ") + QString::number(i) + QStringLiteral(" mit Text\r\n");
        QTest::newRow("einfach") << QStringLiteral("Zehn") << QString();
        QTest::newRow("300 Zeichen") << lang << QStringLiteral("x\r\ny");
        QTest::newRow("Umbruch und Rückstrich im Titel") << QStringLiteral("a\r\nb\\nc\\") << QStringLiteral("\\n");
        QTest::newRow("langer erweiterter Text") << QStringLiteral("Zehn") << langerText;
        // 245 letters followed by a four-byte UTF-8 character place its surrogate pair at UTF-16
        // positions 245 and 246. A plain 246-unit cut for TTITLE9 would fall between the two
        // halves, and the round trip must still give the same title.
        QTest::newRow("Zeichen außerhalb der BMP am Schnitt")
            << QString(245, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x8E\xB8") + QStringLiteral("Ende")
            << QStringLiteral("leer\r\n\r\ndanach");
        // Extended text that itself starts with "YEAR:" is read back as the year field, not as
        // text.
        QTest::newRow("Jahr und Genre im Text") << QStringLiteral("Zehn") << QStringLiteral("YEAR: 1999 ist gemeint");
        QTest::newRow("leere erste Zeile im erweiterten Text") << QStringLiteral("Zehn") << QStringLiteral("\r\nzweite");
    }
    void xmcdHinUndZurueck()
    {
        QFETCH(QString, titel);
        QFETCH(QString, erweitert);
        TestUmgebung u;
        const CDDatensatz original = Beispiel(titel, erweitert);
        const QString xmcd = XmcdErstellen(u.p.anwendung, original);
        // Every generated line must fit the 256 limit, CR LF included. The first 40 characters of
        // a line that doesn't fit are shown in the failure message.
        for (const QString& zeile : xmcd.split(CRLF))
            QVERIFY2(zeile.size() + 2 <= 256, qPrintable(zeile.left(40)));
        CDDatensatz gelesen;
        QVERIFY(CDDBCDVerarbeiten(u.p, xmcd, gelesen));
        QCOMPARE(gelesen.TitelAnzahl, original.TitelAnzahl);
        for (int i = 1; i <= original.TitelAnzahl; ++i)
            QCOMPARE(gelesen.Titel[i], original.Titel[i]);
        QCOMPARE(gelesen.Interpret, original.Interpret);
        QCOMPARE(gelesen.Album, original.Album);
        QCOMPARE(gelesen.Kategorie, original.Kategorie);
        QCOMPARE(gelesen.ID3Genre, original.ID3Genre);
        // Ein Text, der selbst "YEAR:" enthält, ist Daten, kein erweiterter Text.
        const bool daten = erweitert.contains(QStringLiteral("YEAR:"));
        QCOMPARE(gelesen.Jahr, daten ? QStringLiteral("1999") : original.Jahr);
        QCOMPARE(gelesen.Erweitert, daten ? QString() : erweitert);
        // The record also keeps the raw xmcd text it was read from, and it must match what was
        // written character for character.
        QCOMPARE(gelesen.Xmcd, xmcd);
    }

    void xmcdKopf()
    {
        TestUmgebung u;
        CDDatensatz cd = Beispiel(QStringLiteral("Zehn"), QString());
        // With no year, the EXTD line holds only the genre, as checked below.
        cd.Jahr.clear();
        const QStringList zeilen = XmcdErstellen(u.p.anwendung, cd).split(CRLF);
        // The fourth line lists track 1's offset of 1150 from Beispiel.
        QCOMPARE(zeilen.mid(0, 4), (QStringList { "# xmcd", "#", "# Track frame offsets:", "#   1150" }));
        QVERIFY(zeilen.contains(QStringLiteral("# Disc length: 340 seconds")));
        QVERIFY(zeilen.contains(QStringLiteral("# Submitted via: ") + u.p.anwendung.titel + QLatin1Char(' ')
            + QString::number(u.p.anwendung.major) + QLatin1Char('.') + QString::number(u.p.anwendung.minor)));
        QVERIFY(zeilen.contains(QStringLiteral("DTITLE=Die Ärzte / Geräusch")));
        QVERIFY(zeilen.contains(QStringLiteral("EXTD=ID3G: 18")));
        // Twelve tracks give EXTT0 to EXTT11. Empty extended track texts are still written as bare
        // keys.
        QVERIFY(zeilen.contains(QStringLiteral("EXTT11=")));
        // The text ends with PLAYORDER= and a final CR LF, so splitting leaves one empty element
        // at the end.
        QCOMPARE(zeilen.mid(zeilen.size() - 2), (QStringList { "PLAYORDER=", "" }));
    }

    // Das Jahr steht in DYEAR und, nur als Zahl, die der Leser zurücknimmt,
    // auch in der EXTD-Zeile mit dem Genre: gespeichert und geladen bleiben
    // Jahr und Genre, was sie waren.
    void jahrHinUndZurueck_data()
    {
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QByteArray>("extd");
        // Years of up to five digits are also written into the EXTD line before the genre.
        QTest::newRow("vier Ziffern") << QStringLiteral("1999") << QByteArray("\r\nEXTD=YEAR: 1999 ID3G: 18\r\n");
        QTest::newRow("fünf Ziffern") << QStringLiteral("12345") << QByteArray("\r\nEXTD=YEAR: 12345 ID3G: 18\r\n");
        // Six digits, a line break, or text that contains the genre marker keep the year out of
        // EXTD, so the line carries the genre only.
        QTest::newRow("sechs Ziffern") << QStringLiteral("123456") << QByteArray("\r\nEXTD=ID3G: 18\r\n");
        QTest::newRow("Zeilenumbruch") << QStringLiteral("1999\r\nx") << QByteArray("\r\nEXTD=ID3G: 18\r\n");
        QTest::newRow("Genre im Jahr") << QStringLiteral("1999 ID3G: 7") << QByteArray("\r\nEXTD=ID3G: 18\r\n");
    }
    void jahrHinUndZurueck()
    {
        QFETCH(QString, jahr);
        QFETCH(QByteArray, extd);
        TestUmgebung u;
        CDDatensatz cd = Beispiel(QStringLiteral("Zehn"), QString());
        cd.Jahr = jahr;
        QVERIFY(CDDBCDSpeichern(u.p, cd.DiscID, cd));
        // The saved file is searched for the exact EXTD line, CR LF on both sides, so only a whole
        // line counts as a match.
        QVERIFY(DateiInhalt(CDDatenDatei(u.p, cd.DiscID)).contains(extd));
        CDDatensatz gelesen;
        QVERIFY(CDDBCDLesen(u.p, cd.DiscID, gelesen, false));
        QCOMPARE(gelesen.Jahr, jahr);
        QCOMPARE(gelesen.ID3Genre, cd.ID3Genre);
        // The reader takes the YEAR and ID3G line back out, so none of it ends up in the extended
        // text.
        QCOMPARE(gelesen.Erweitert, QString());
    }

    // Texte anderer Herkunft: Server-Antworten und CD-Dateien mit dem Kopf
    // "dorxcddb1", die Jahr und Genre nur in EXTD tragen.
    void verarbeiten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titel");
        QTest::addColumn<QString>("interpret");
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<int>("genre");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QString>("erweitert");
        // Lowercase keys are accepted. Interpret stays at the "alt" value the test put in because
        // there is no DTITLE, and Kategorie falls back to Misc.
        QTest::newRow("Schlüssel klein") << QStringLiteral("ttitle0=eins\r\nTTITLE1=zwei\r\n")
                                         << QStringList { "eins", "zwei" } << "alt" << "Misc" << 0 << "" << "";
        // A repeated key appends to the value before it, which undoes the split from
        // XmcdZeileErstellen.
        QTest::newRow("fortgesetzter Titel") << QStringLiteral("TTITLE0=ab\r\nTTITLE0=cd\r\n")
                                             << QStringList { "abcd" } << "alt" << "Misc" << 0 << "" << "";
        // Titles are numbered in the order they appear, whatever index the keys carry.
        QTest::newRow("Nummern zählen nicht") << QStringLiteral("TTITLE5=f\r\nTTITLE7=h\r\n")
                                              << QStringList { "f", "h" } << "alt" << "Misc" << 0 << "" << "";
        // DTITLE splits into interpret and album only when it holds exactly one " / ". Otherwise
        // the interpret stays as it was.
        QTest::newRow("DTITLE ohne Trenner") << QStringLiteral("DTITLE=Nur Album\r\n") << QStringList {} << "alt"
                                             << "Misc" << 0 << "" << "";
        QTest::newRow("DTITLE mit zwei Trennern") << QStringLiteral("DTITLE=A / B / C\r\n") << QStringList {} << "alt"
                                                  << "Misc" << 0 << "" << "";
        // The category is taken from the server's status line, and the lone "." line that ends a
        // server answer is not read as data.
        QTest::newRow("Statuszeile ohne DGENRE")
            << QStringLiteral("210 rock 04015202 CD database entry follows\r\nDTITLE=I / A\r\nTTITLE0=t\r\n.\r\n")
            << QStringList { "t" } << "I" << "rock" << 0 << "" << "";
        // Without a one-word DGENRE, the category from the status line stays.
        QTest::newRow("DGENRE mit Leerzeichen ist keine Kategorie")
            << QStringLiteral("210 jazz 04015202 x\r\nDGENRE=Hard Rock\r\n") << QStringList {} << "alt" << "jazz" << 0
            << "" << "";
        // In a local file with an empty DYEAR, year and genre come from EXTD. The rest of EXTD,
        // with its escaped line break restored, becomes the extended text.
        QTest::newRow("CD-Datei: Jahr und Genre in EXTD, DYEAR leer")
            << QStringLiteral("dorxcddb1\r\nDYEAR=\r\nEXTD=YEAR: 1999 ID3G: 18\r\nEXTD=x\\ny\r\nPLAYORDER=\r\n")
            << QStringList {} << "alt" << "Misc" << 18 << "1999" << "x\r\ny";
        // A genre number outside the table is stored as 0.
        QTest::newRow("Genre außerhalb der Tabelle") << QStringLiteral("EXTD=ID3G: 200\r\n") << QStringList {} << "alt"
                                                     << "Misc" << 0 << "" << "";
        // Lines ending in LF alone are read the same way as lines ending in CR LF.
        QTest::newRow("nur LF") << QStringLiteral("DTITLE=I / A\nTTITLE0=t\n") << QStringList { "t" } << "I" << "Misc"
                                << 0 << "" << "";
    }
    void verarbeiten()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titel);
        QFETCH(QString, interpret);
        QFETCH(QString, kategorie);
        QFETCH(int, genre);
        QFETCH(QString, jahr);
        QFETCH(QString, erweitert);
        TestUmgebung u;
        CDDatensatz cd;
        cd.Interpret = QStringLiteral("alt");
        // The preset extended text is expected to be replaced in every row, even rows with no EXTD
        // at all.
        cd.Erweitert = QStringLiteral("alter Text");
        QVERIFY(CDDBCDVerarbeiten(u.p, text, cd));
        QCOMPARE(cd.TitelAnzahl, qint16(titel.size()));
        for (qsizetype i = 0; i < titel.size(); ++i)
            QCOMPARE(cd.Titel[i + 1], titel[i]);
        QCOMPARE(cd.Interpret, interpret);
        QCOMPARE(cd.Kategorie, kategorie);
        QCOMPARE(int(cd.ID3Genre), genre);
        QCOMPARE(cd.Jahr, jahr);
        QCOMPARE(cd.Erweitert, erweitert);
    }

    void zuVieleTitel()
    {
        TestUmgebung u;
        QString text;
        for (int i = 0; i < 120; ++i)
            text += QStringLiteral("TTITLE") + QString::number(i) + QStringLiteral("=t\r\n");
        CDDatensatz cd;
        // 120 titles is more than a CD can hold. Reading fails, and the count stays within 99.
        QVERIFY(!CDDBCDVerarbeiten(u.p, text, cd));
        QVERIFY(cd.TitelAnzahl <= 99);
        // Empty text is also refused.
        QVERIFY(!CDDBCDVerarbeiten(u.p, QString(), cd));
    }

    // Speichern schreibt UTF-8 mit Kopfzeile und CR LF, Lesen gibt dieselben Daten.
    void dateiSpeichernUndLesen()
    {
        TestUmgebung u;
        const CDDatensatz cd = Beispiel(QStringLiteral("Ωμέγα"), QStringLiteral("x\r\ny"));
        const QString pfad = CDDatenDatei(u.p, cd.DiscID);
        // A file that is already there makes sure saving replaces it instead of creating a new
        // one.
        Schreiben(pfad, "alte Fassung");
        u.p.cd.CDDBLetzteKennung = cd.DiscID;
        QVERIFY(CDDBCDSpeichern(u.p, cd.DiscID, cd));
        // Saving clears the last-read id, so the next read with behalten really reads the file
        // again.
        QCOMPARE(u.p.cd.CDDBLetzteKennung, QString());
        const QByteArray bytes = DateiInhalt(pfad);
        // The file starts with the "dorxcddb1" marker line followed by the xmcd text.
        QVERIFY(bytes.startsWith("dorxcddb1\r\n# xmcd\r\n"));
        QVERIFY(bytes.endsWith("PLAYORDER=\r\n\r\n"));
        // Track 10's title appears under TTITLE9 as its UTF-8 bytes.
        QVERIFY(bytes.contains("TTITLE9=\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\r\n"));

        CDDatensatz gelesen;
        QVERIFY(CDDBCDLesen(u.p, cd.DiscID, gelesen, false));
        QCOMPARE(gelesen.DiscID, cd.DiscID);
        QCOMPARE(gelesen.Titel[10], cd.Titel[10]);
        QCOMPARE(gelesen.Erweitert, cd.Erweitert);
        // A successful read records the id as the last one read.
        QCOMPARE(u.p.cd.CDDBLetzteKennung, cd.DiscID);

        // Mit behalten und derselben Kennung bleibt der Datensatz, wie er ist.
        CDDatensatz leer;
        // The id read just before matches, so with behalten the file is not read and the empty
        // record stays untouched.
        QVERIFY(CDDBCDLesen(u.p, cd.DiscID, leer, true));
        QCOMPARE(leer.TitelAnzahl, qint16(0));
    }

    // Unter "<kennung>.dat~" schrieben frühere Fassungen ihre neue Datei; der
    // Name wird nicht mehr gebraucht, und unter ihm legt ein Editor die
    // Sicherung einer von Hand geänderten CD-Datei ab. Was dort steht (diese
    // Sicherung, ein Verweis, auch ins Leere, eine Pipe, ein Ordner), bleibt,
    // wie es ist, samt dem Ziel des Verweises; die CD-Datei wird eine
    // gewöhnliche Datei mit dem neuen Inhalt.
    void alterZwischennameBleibtUnberuehrt_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Sicherung eines Editors") << QStringLiteral("Datei");
        QTest::newRow("Verweis ins Leere") << QStringLiteral("ins Leere");
        QTest::newRow("Verweis auf eine fremde Datei") << QStringLiteral("fremd");
        QTest::newRow("Pipe") << QStringLiteral("Pipe");
        QTest::newRow("Verweis auf eine Pipe") << QStringLiteral("Verweis auf eine Pipe");
        QTest::newRow("Ordner") << QStringLiteral("Ordner");
    }
    void alterZwischennameBleibtUnberuehrt()
    {
        QFETCH(QString, art);
        TestUmgebung u;
        const CDDatensatz cd = Beispiel(QStringLiteral("Neu"), QString());
        const QString pfad = CDDatenDatei(u.p, cd.DiscID);
        // This is the name a leftover file with "~" added would have next to the CD file.
        const QString rest = pfad + QLatin1Char('~');
        Schreiben(pfad, "alte Fassung");
        const QString fremd = u.pfad(QStringLiteral("anderswo/fremd.txt"));
        Schreiben(fremd, "fremd");
        const QString leer = u.pfad(QStringLiteral("anderswo/neu.txt"));
        // Sets up one kind of entry per row: an ordinary file, a link to an existing file, a link
        // to nothing, or a special file made by SonderdateiAnlegen.
        if (art == u"Datei")
            Schreiben(rest, "von Hand geändert");
        else if (art == u"fremd" || art == u"ins Leere")
            QVERIFY(QFile::link(art == u"fremd" ? fremd : leer, rest));
        else
            QVERIFY(SonderdateiAnlegen(art, rest));
        // The entry's state and the folder listing are captured before saving so any change to
        // either can be seen.
        const QString vorher = Eintragsstand(rest);
        const QStringList nachbarn = OrdnerBaum(CDDatenOrdner(u.p));

        QVERIFY(CDDBCDSpeichern(u.p, cd.DiscID, cd));
        QCOMPARE(Eintragsstand(rest), vorher);
        if (art == u"Datei")
            QCOMPARE(DateiInhalt(rest), QByteArray("von Hand geändert"));
        QCOMPARE(DateiInhalt(fremd), QByteArray("fremd"));
        QVERIFY(!QFileInfo::exists(leer));
        // The same listing afterwards shows that saving left no temporary file behind and touched
        // no neighbour.
        QCOMPARE(OrdnerBaum(CDDatenOrdner(u.p)), nachbarn);
        // The CD file ends up as a regular file even if it was a link before.
        QVERIFY(!QFileInfo(pfad).isSymLink());
        CDDatensatz gelesen;
        QVERIFY(CDDBCDLesen(u.p, cd.DiscID, gelesen, false));
        QCOMPARE(gelesen.Titel[10], QStringLiteral("Neu"));
    }

    // Geprüft wird auch unmittelbar vor dem Umbenennen: setzt ein anderes
    // Programm eine Sonderdatei an die Stelle der CD-Datei, während die neue
    // geschrieben wird, bleibt sie, die neue geht wieder, und das Protokoll
    // nennt sie.
    void zielWirdWaehrendDesSpeicherns_data()
    {
        SonderdateiZeilen();
    }
    void zielWirdWaehrendDesSpeicherns()
    {
        QFETCH(QString, sonder);
        QFETCH(QString, art);
        // Creating a device node needs root, so that row is skipped for other users.
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        TestUmgebung u;
        // Turns on writing to log.txt so the refusal can be checked word for word.
        u.p.protokoll.ProtokollStatus = 1;
        const CDDatensatz cd = Beispiel(QStringLiteral("x"), QString());
        const QString pfad = CDDatenDatei(u.p, cd.DiscID);
        Schreiben(pfad, "alte Fassung");
        {
            ZielTauschen tauschen(pfad, sonder);
            // The special file is put in place once the new file is being locked, so saving must
            // see it at the last check and return false.
            QVERIFY(!CDDBCDSpeichern(u.p, cd.DiscID, cd));
        }
        QVERIFY2(!ZielTauschen::stand.isEmpty(), "das Ziel wurde nicht getauscht");
        // The target is still exactly the special file the hook put there.
        QCOMPARE(Eintragsstand(pfad), ZielTauschen::stand);
        QStringList da { QFileInfo(pfad).fileName() };
        // For the link kinds, the folder also holds the pipe the link points to. Apart from that,
        // only the target remains, so the new file was removed.
        if (sonder.startsWith(u"Verweis"))
            da << QFileInfo(pfad).fileName() + QStringLiteral(".pipe");
        QCOMPARE(OrdnerBaum(CDDatenOrdner(u.p)), da);
        // The log holds exactly one line naming the path and the kind of entry.
        const QString protokoll = QString::fromUtf8(DateiInhalt(u.p.schreibOrdner() + QStringLiteral("/log.txt")));
        QCOMPARE(protokoll,
            QStringLiteral("CDDBCDSpeichern: Die Datei '") + pfad + QStringLiteral("' ist keine gewöhnliche Datei (")
                + art + QStringLiteral(") und wird nicht überschrieben.\r\n"));
    }

    // Die CD-Datei im Datenordner eines Benutzers, den root benutzt, ist ein
    // Verweis dieses Benutzers auf eine CD-Datei von root: root liest sie
    // nicht (das Protokoll sagt, wohin der Verweis führt), und was es danach
    // zu dieser CD speichert, ersetzt den Verweis; die Datei von root bleibt.
    // Der eigene Verweis auf eine eigene Datei wird gelesen.
    void cdDateiHinterVerweis_data()
    {
        QTest::addColumn<bool>("fremd");
        QTest::newRow("Verweis eines Benutzers auf eine Datei von root") << true;
        QTest::newRow("eigener Verweis") << false;
    }
    void cdDateiHinterVerweis()
    {
        QFETCH(bool, fremd);
        if (::geteuid() != 0)
            QSKIP("Einen Verweis eines anderen Benutzers anlegen braucht root.");
        TestUmgebung u;
        u.p.protokoll.ProtokollStatus = 1;
        const CDDatensatz cd = Beispiel(QStringLiteral("geheim"), QString());
        const QString pfad = CDDatenDatei(u.p, cd.DiscID);
        // A path outside the CD data folder that stands in for a file belonging to root.
        const QString ziel = u.pfad(QStringLiteral("root/") + cd.DiscID + QStringLiteral(".dat"));
        // The file is saved normally first, then moved out of the data folder and made readable
        // only by its owner.
        QVERIFY(CDDBCDSpeichern(u.p, cd.DiscID, cd));
        QVERIFY(QDir().mkpath(QFileInfo(ziel).path()));
        QVERIFY(QFile::rename(pfad, ziel));
        QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0600) == 0);
        const QByteArray inhalt = DateiInhalt(ziel);
        // A link is put where the CD file was. In the first row its owner becomes Niemand, so the
        // link belongs to neither the reader nor the file it points to.
        QVERIFY(QFile::link(ziel, pfad));
        if (fremd)
            QVERIFY(::lchown(QFile::encodeName(pfad).constData(), Niemand, Niemand) == 0);

        CDDatensatz gelesen;
        // Reading succeeds only for the link the reader owns itself.
        QCOMPARE(CDDBCDLesen(u.p, cd.DiscID, gelesen, false), !fremd);
        const QString protokoll = QString::fromUtf8(DateiInhalt(u.p.schreibOrdner() + QStringLiteral("/log.txt")));
        if (!fremd) {
            QCOMPARE(gelesen.Titel[10], QStringLiteral("geheim"));
            QCOMPARE(protokoll, QString());
            return;
        }
        QCOMPARE(gelesen.TitelAnzahl, qint16(0));
        // The log names the fully resolved target.
        const QString echt = QFileInfo(ziel).canonicalFilePath();
        QCOMPARE(protokoll,
            "CDDBCDLesen: Die Datei '" + pfad + "' wurde nicht gelesen: '" + pfad + "' ist ein Verweis auf '" + echt
                + "', der weder Ihnen noch dem Besitzer von '" + echt + "' gehört.\r\n");
        CDDatensatz neu = Beispiel(QStringLiteral("eigen"), QString());
        QVERIFY(CDDBCDSpeichern(u.p, cd.DiscID, neu));
        // Saving again replaces the link with a regular file holding only the new data. The linked
        // file keeps its content and its 0600 mode.
        QVERIFY(!QFileInfo(pfad).isSymLink());
        QVERIFY(!DateiInhalt(pfad).contains("geheim"));
        QCOMPARE(DateiInhalt(ziel), inhalt);
        QCOMPARE(Rechte(ziel), 0600);
    }

    void dateiNichtLesbar_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        // The marker line must match exactly. A trailing space or another version number is enough
        // to refuse the file.
        QTest::newRow("Kopfzeile mit Leerzeichen") << QByteArray("dorxcddb1 \r\nTTITLE0=x\r\n");
        QTest::newRow("andere Kopfzeile") << QByteArray("dorxcddb2\r\nTTITLE0=x\r\n");
        QTest::newRow("leer") << QByteArray();
        QByteArray zuViele = "dorxcddb1\r\nDTITLE=I / A\r\n";
        for (int i = 0; i < 120; ++i)
            zuViele += "TTITLE" + QByteArray::number(i) + "=t\r\n";
        // The DGENRE line after the 120 titles checks that nothing following the overflow gets
        // applied.
        QTest::newRow("mehr Titel, als eine CD haben kann") << zuViele + "DGENRE=rock\r\n";
    }
    void dateiNichtLesbar()
    {
        QFETCH(QByteArray, inhalt);
        TestUmgebung u;
        Schreiben(CDDatenDatei(u.p, QStringLiteral("0a0b0c0d")), inhalt);
        CDDatensatz cd;
        QVERIFY(!CDDBCDLesen(u.p, QStringLiteral("0a0b0c0d"), cd, false));
        // A missing file and an empty id are refused as well, and none of the three calls leaves
        // anything in the record.
        QVERIFY(!CDDBCDLesen(u.p, QStringLiteral("fehltganz"), cd, false));
        QVERIFY(!CDDBCDLesen(u.p, QString(), cd, false));
        QCOMPARE(cd.TitelAnzahl, qint16(0));
        QCOMPARE(cd.DiscID, QString());
    }

    // Eine CD-Datei, deren Bytes kein UTF-8 sind, ist Windows-1252.
    void cdDateiWindows1252()
    {
        TestUmgebung u;
        // "\x65" is the letter e written as an escape, because a hex escape in C++ takes every hex
        // digit that follows it and "\xDFe" would be one escape. The byte 0x80 is a control
        // character in Latin-1, so the euro sign expected below shows the text was decoded as
        // Windows-1252.
        Schreiben(CDDatenDatei(u.p, QStringLiteral("0a0b0c0d")),
            "dorxcddb1\r\nDTITLE=Die \xC4rzte / Gr\xFC\xDF\x65\r\nTTITLE0=\x80uro\r\n");
        CDDatensatz cd;
        QVERIFY(CDDBCDLesen(u.p, QStringLiteral("0a0b0c0d"), cd, false));
        QCOMPARE(cd.Interpret, QStringLiteral("Die Ärzte"));
        QCOMPARE(cd.Album, QStringLiteral("Grüße"));
        QCOMPARE(cd.Titel[1], QStringLiteral("€uro"));
    }

    void keineUnsichereKennung()
    {
        TestUmgebung u;
        const CDDatensatz cd = Beispiel(QStringLiteral("x"), QString());
        // Both an empty id and one that climbs out of the folder are refused.
        QVERIFY(!CDDBCDSpeichern(u.p, QString(), cd));
        QVERIFY(!CDDBCDSpeichern(u.p, QStringLiteral("../index"), cd));
        // No file appears one level above the CD data folder.
        QVERIFY(!QFile::exists(u.pfad(QStringLiteral("index.dat"))));
    }

    // Die Liste des CD-Browsers: lesbare Dateien mit Interpret und Album,
    // andere mit ihrem Namen; danach hält der Datensatz die letzte.
    void dateienSuchen()
    {
        TestUmgebung u;
        // An empty data folder gives an empty list.
        QVERIFY(CDDBCDsSuchen(u.p).isEmpty());
        CDDatensatz a = Beispiel(QStringLiteral("x"), QString());
        QVERIFY(CDDBCDSpeichern(u.p, QStringLiteral("0000000a"), a));
        a.Interpret = QStringLiteral("Zweiter");
        QVERIFY(CDDBCDSpeichern(u.p, QStringLiteral("0000000c"), a));
        // A file whose .DAT ending is in capitals and whose content can't be read is still listed,
        // under its file name.
        Schreiben(CDDatenDatei(u.p, QStringLiteral("0000000b")).replace(QStringLiteral(".dat"), QStringLiteral(".DAT")), "kaputt");
        // A file without the .dat ending is not listed, even with a valid marker line.
        Schreiben(CDDatenOrdner(u.p) + QStringLiteral("/notiz.txt"), "dorxcddb1\r\n");
        const QList<LokaleCD> liste = CDDBCDsSuchen(u.p);
        // The three entries come out in the order of their file names.
        QCOMPARE(liste.size(), 3);
        QCOMPARE(liste[0].text, QStringLiteral("Die Ärzte - Geräusch"));
        QCOMPARE(liste[0].pfad, CDDatenDatei(u.p, QStringLiteral("0000000a")));
        QCOMPARE(liste[1].text, QStringLiteral("0000000b.DAT"));
        QCOMPARE(liste[2].text, QStringLiteral("Zweiter - Geräusch"));
        // After the search, the shared record and the last id belong to the last file that could
        // be read, here 0000000c.
        QCOMPARE(u.p.cd.CDDatensatz.Interpret, QStringLiteral("Zweiter"));
        QCOMPARE(u.p.cd.CDDBLetzteKennung, QStringLiteral("0000000c"));
    }

    // Eine lokale Datei gibt den Tracks ihre Titel, auch beim Hinzufügen der
    // Track-Dateien; ohne sie bekommen sie Standardtitel und ihre Längen.
    void trackDateienHinzufuegen_data()
    {
        QTest::addColumn<bool>("mitDatei");
        QTest::newRow("ohne CD-Datei") << false;
        QTest::newRow("mit CD-Datei") << true;
    }
    void trackDateienHinzufuegen()
    {
        QFETCH(bool, mitDatei);
        CdUmgebung c;
        HinzufügenEinrichten(c.u, QStringLiteral("111"));
        QStringList gefragt;
        // The dialog hook records which folder it was asked about and confirms, so adding goes
        // ahead without user input.
        c.u.p.CDDatenDialogZeigen = [&](const QString& ordner) {
            gefragt << ordner;
            return true;
        };
        if (mitDatei) {
            CDDatensatz cd = Beispiel(QStringLiteral("x"), QString());
            cd.TitelAnzahl = 2;
            cd.Titel[1] = QStringLiteral("Erster");
            cd.Titel[2] = QStringLiteral("Zweiter");
            // A local file is saved under the disc's own id, so adding the tracks finds it.
            QVERIFY(CDDBCDSpeichern(c.u.p, QStringLiteral("04015202"), cd));
        }
        QString ordner = c.laufwerk;
        // The test expects −1 here and exactly one dialog, for the drive path.
        QCOMPARE(EinfachOrdnerHinzufügen(c.u.p, ordner, {}), qint16(-1));
        QCOMPARE(gefragt, QStringList { c.laufwerk });
        QCOMPARE(c.u.p.index.IndexAnzahl, 2);
        const IndexEintrag& zweiter = c.u.p.index.IndexEintrag[2];
        // Titles and the interpret come from the local file when there is one. Otherwise the
        // default track names are used and the interpret stays empty.
        QCOMPARE(QString(zweiter.Tag_ID3v1_Titel), mitDatei ? QStringLiteral("Zweiter") : QStringLiteral("track02.cda"));
        QCOMPARE(QString(zweiter.Tag_ID3v1_Interpret), mitDatei ? QStringLiteral("Die Ärzte") : QString());
        // Durations come from the table of contents in both rows.
        QCOMPARE(zweiter.Header_Dauer, 140);
        QCOMPARE(c.u.p.index.IndexEintrag[1].Header_Dauer, 198);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_CDDB)
#include "tst_CDDB.moc"
