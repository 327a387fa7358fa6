// Die festen Tabellen: Anzahlen und die genauen Texte, auf die sich Dateien,
// Meldungen und die Standardansicht verlassen.
#include "common/Konstanten.h"

#include <QSet>
#include <QtTest>

// Qt Test case that pins the fixed tables of one Konstanten object: their sizes, exact strings and
// numeric values. The member k is shared by every test slot, which only read it after initTestCase
// has filled it. Throughout, tables are addressed from index 1 up to and including size(), so for
// a table of size 10 the last entry checked is [10].
class tst_Konstanten : public QObject {
    Q_OBJECT

    Konstanten k;

private slots:
    // Qt Test calls this once before the first test slot, and every other slot relies on k having
    // been filled here.
    void initTestCase() { KonstantenInitialisieren(k); }

    // Some counts are checked in pairs: Schlüssel and Flags both hold 14 entries, and Spaltennamen
    // and Spaltenbreiten both hold 32. Later slots read the two lists of a pair with the same
    // index.
    void anzahlen()
    {
        QCOMPARE(k.SuchbaumFelder.size(), 10);
        QCOMPARE(k.FarbProfile.size(), 6);
        QCOMPARE(k.StandardDateitypen.Schlüssel.size(), 14);
        QCOMPARE(k.StandardDateitypen.Flags.size(), 14);
        QCOMPARE(k.StandardAutoTagFormate.size(), 23);
        QCOMPARE(k.Spaltennamen.size(), 32);
        QCOMPARE(k.Spaltenbreiten.size(), 32);
        QCOMPARE(k.GenreNamen.size(), 145);
        QCOMPARE(k.Tipps.size(), 26);
    }

    void dateiFehlerHinweis()
    {
        // The comparison is exact, including the leading spaces before each bullet, the "\n"
        // separators and the missing full stop after the last line. fromUtf8 is needed so the
        // bullets and umlauts decode correctly.
        QCOMPARE(k.DateiFehlerHinweis,
            QString::fromUtf8("Stellen Sie sicher, dass...\n"
                              " • diese nicht in einem Programm (z.B. Download, Audioplayer) geöffnet ist.\n"
                              " • der Zugriff möglich ist (z.B. schreibgeschützte(s) Datei/Laufwerk).\n"
                              " • Sie die nötigen Datei-/Ordner-Berechtigungen besitzen"));
        // Counts the U+2022 bullet characters, one per listed cause, so the three causes give 3.
        QCOMPARE(k.DateiFehlerHinweis.count(QChar(0x2022)), 3);
    }

    void suchbaumFelder()
    {
        // Index 10 is the last entry, which matches the size of 10 checked in anzahlen.
        QCOMPARE(k.SuchbaumFelder[1], u"Interpret");
        QCOMPARE(k.SuchbaumFelder[6], u"Interpret-ID3v2");
        QCOMPARE(k.SuchbaumFelder[10], u"Kommentar-ID3v2");
    }

    // Each row carries a profile number from 1 to 6, its exact display name, and the nine colour
    // values in the member order that farbProfile uses to assemble them.
    void farbProfile_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<quint32>>("farben"); // die neun Farben in Gliedreihenfolge

        using F = QList<quint32>;
        // The values are compared verbatim as quint32, so a value such as 0x80000012 must match
        // bit for bit.
        QTest::newRow("1 Standard") << 1 << QString::fromUtf8("Standard (hell, blau-weiß)")
                                    << F { 0xC00000, 0xD88868, 0x800000, 0xFFFFFF, 0xFFFFFF, 0xB84C00, 0x80000012,
                                           0xF88C40, 0xF0DCD0 };
        QTest::newRow("2 Version 1.X") << 2 << QString("Standard Version 1.X (hell, grau-blau)")
                                       << F { 0xC00000, 0xEEEEEE, 0x800000, 0xFFFFFF, 0xFFFFFF, 0xB84C00, 0x000000,
                                              0x000080, 0xEEEEEE };
        QTest::newRow("3 Abend/Disco") << 3 << QString("Abend/Disco (dunkel, schwarz-orange)")
                                       << F { 0x0080FF, 0x404040, 0xFFFFFF, 0x800000, 0xFFFFFF, 0xB84C00, 0xE0E0E0,
                                              0x0000C0, 0x404040 };
        QTest::newRow("4 Gute Laune") << 4 << QString("Gute Laune (farbenfroh, orange-rot)")
                                      << F { 0x000080, 0xDDEFFF, 0x0F0F0F, 0x93C9FF, 0xFFFFFF, 0xB84C00, 0x000000,
                                             0x804000, 0xDDEFFF };
        QTest::newRow("5 Nacht") << 5 << QString("Nacht (sehr dunkel, schwarz-grau)")
                                 << F { 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xB84C00, 0xFFFFFF, 0xAFAFAF,
                                        0x000000 };
        QTest::newRow("6 Cool") << 6 << QString("Cool (hell, blau-weiss)")
                                << F { 0xFFFFFF, 0xDAAC87, 0xFFFFFF, 0xDAAC87, 0xFFFFFF, 0xB84C00, 0xFFFFFF, 0x80FFFF,
                                       0xDAAC87 };
    }
    void farbProfile()
    {
        QFETCH(int, nr);
        QFETCH(QString, name);
        QFETCH(QList<quint32>, farben);

        // Takes a reference, so the profile is read in place from k.
        const FarbProfil& f = k.FarbProfile[nr];
        QCOMPARE(f.Name, name);
        // The order of this list must match the order of the colour columns in farbProfile_data.
        // Swapping two members here would make every row fail even when the table is right.
        const QList<quint32> ist { f.FarbeFunktionen, f.FarbeFunktionenHintergrund, f.FarbeListen,
            f.FarbeListenHintergrund, f.FarbeÜberschrift, f.FarbeÜberschriftHintergrund, f.FarbeBeschreibungen,
            f.FarbeFunktionenBesucht, f.FarbeRahmen };
        QCOMPARE(ist, farben);
        // Every profile is expected to leave FunktionenUnterstreichen at zero.
        QCOMPARE(f.FunktionenUnterstreichen, qint16(0));
    }

    void dateitypen_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("schlüssel");
        QTest::addColumn<QString>("flags");

        // Each row pairs a key string with its three-character flag string. The row's position,
        // counted from 1, is the index into both lists.
        const char* const tabelle[][2] = {
            { "mp3=1", "110" },
            { "mp2=1", "110" },
            { "mp1=1", "110" },
            { "wma=1", "010" },
            { "wmf=1", "010" },
            { "wav=1", "010" },
            { "gif=0", "001" },
            { "jpg=0", "001" },
            { "bmp=0", "001" },
            { "aac=1", "110" },
            { "vqf=1", "010" },
            { "jpeg=0", "001" },
            { "cda=1", "010" },
            { "*=0", "000" },
        };
        int nr = 0;
        for (const auto& zeile : tabelle) {
            // Incremented before use, so the first row gets nr 1 (e.g. "1 mp3=1") and the last,
            // "*=0", gets 14, matching the count in anzahlen.
            ++nr;
            QTest::addRow("%d %s", nr, zeile[0]) << nr << QString(zeile[0]) << QString(zeile[1]);
        }
    }
    void dateitypen()
    {
        QFETCH(int, nr);
        QFETCH(QString, schlüssel);
        QFETCH(QString, flags);
        // Both lists use the same index, so a key and its flags drift apart only if one list
        // changes without the other.
        QCOMPARE(k.StandardDateitypen.Schlüssel[nr], schlüssel);
        QCOMPARE(k.StandardDateitypen.Flags[nr], flags);
    }

    void autoTagFormate_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("format");

        // Only a sample of the 23 patterns is pinned here. The shape of all the others is checked
        // in autoTagFormateMitRueckstrich.
        QTest::newRow("1 Automatik") << 1 << QString("%Automatik%");
        QTest::newRow("2 nur Titel") << 2 << QString("\\%Titel%");
        QTest::newRow("13 Ordner und Album doppelt")
            << 13 << QString("\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Album% - %Titel%");
        QTest::newRow("21 drei Ebenen")
            << 21 << QString("\\%Interpret%\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Album% - %Titel%");
        QTest::newRow("22 klein geschrieben") << 22 << QString("\\%interpret% - %album% - %titel%");
        QTest::newRow("23 Unterstrich") << 23 << QString("\\%interpret%_%titel%");
    }
    void autoTagFormate()
    {
        QFETCH(int, nr);
        QFETCH(QString, format);
        QCOMPARE(k.StandardAutoTagFormate[nr], format);
    }

    void autoTagFormateMitRueckstrich()
    {
        // Alle Muster außer "%Automatik%" beginnen mit "\" und enthalten kein "/".
        for (qsizetype i = 2; i <= k.StandardAutoTagFormate.size(); ++i) {
            // Starts at 2 because pattern 1 is "%Automatik%", the only one without a leading
            // backslash. The pattern itself is passed as the failure message, so a failing entry
            // names itself.
            QVERIFY2(k.StandardAutoTagFormate[i].startsWith('\\'), qPrintable(k.StandardAutoTagFormate[i]));
            // Path levels in these patterns are separated by backslashes only, so a forward slash
            // anywhere fails.
            QVERIFY(!k.StandardAutoTagFormate[i].contains('/'));
        }
    }

    void spalten_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("name");

        QTest::newRow("1") << 1 << QString("Nummer");
        // Names containing ß, ö, ä or ü are built with fromUtf8 so that they compare as characters
        // against the table.
        QTest::newRow("11 mit ß") << 11 << QString::fromUtf8("Größe");
        QTest::newRow("17") << 17 << QString::fromUtf8("Hinzufüge-Datum");
        QTest::newRow("18") << 18 << QString("Pfad+Dateiname");
        QTest::newRow("21") << 21 << QString::fromUtf8("Abspiel-Häufigkeit");
        QTest::newRow("30") << 30 << QString::fromUtf8("ID3v2-TAG-Größe");
        QTest::newRow("31") << 31 << QString("Benutzer-Daten");
        QTest::newRow("32") << 32 << QString::fromUtf8("Qualität");
    }
    void spalten()
    {
        QFETCH(int, nr);
        QFETCH(QString, name);
        QCOMPARE(k.Spaltennamen[nr], name);
    }

    void standardAnsicht()
    {
        // Die Standardansicht zeigt genau die Spalten mit einer Breite über 0.
        QStringList sichtbar;
        // Visits columns in ascending number, so the collected names appear in column order and
        // the comparison below also checks that order.
        for (qsizetype i = 1; i <= k.Spaltenbreiten.size(); ++i) {
            if (k.Spaltenbreiten[i] > 0) {
                sichtbar << k.Spaltennamen[i];
                // Every visible column must have width 1400. A different positive width fails here
                // even if the set of names is right.
                QCOMPARE(k.Spaltenbreiten[i], 1400);
            }
        }
        // Four columns are expected. For example, "Dateiname" must have a lower column number than
        // "Interpret" for the lists to match.
        QCOMPARE(sichtbar, (QStringList { "Dateiname", "Interpret", "Titel", "Album" }));
    }

    void genres_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");

        // Rows hold the genre code, which starts at 0, while the table is addressed from 1, so
        // genres adds 1 when looking up.
        QTest::newRow("erster") << 0 << QString("Blues");
        QTest::newRow("40 abgekürzt") << 40 << QString("Alt. Rock");
        // Spellings such as "Psychadelic" and the abbreviated "Alt. Rock" are pinned exactly as
        // stored.
        QTest::newRow("67 Schreibweise der Liste") << 67 << QString("Psychadelic");
        QTest::newRow("123") << 123 << QString("A capella");
        QTest::newRow("125 Dance Hall") << 125 << QString("Dance Hall");
        QTest::newRow("134 letzter ungeschobener") << 134 << QString("Polsk Punk");
        QTest::newRow("135 geschoben") << 135 << QString("Christian Gangsta Rap");
        QTest::newRow("141 geschoben") << 141 << QString("Merengue");
        // Code 142 repeats the name at code 125. genresEinmaligAusserDanceHall expects this to be
        // the only repeat.
        QTest::newRow("142 Dance Hall doppelt") << 142 << QString("Dance Hall");
        QTest::newRow("143") << 143 << QString("Salsa");
        QTest::newRow("letzter") << 144 << QString("Thrash Metal");
    }
    void genres()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        // Shifts the code by one: code 0 reads index 1, and code 144, the last, reads index 145,
        // which is the table size.
        QCOMPARE(k.GenreNamen[code + 1], name);
    }

    void genresEinmaligAusserDanceHall()
    {
        QSet<QString> gesehen;
        QStringList doppelt;
        // A name is added to doppelt each time it is seen again. A third "Dance Hall" would
        // therefore appear twice in the list and fail the comparison, as would any other repeated
        // name.
        for (const QString& name : k.GenreNamen) {
            // Empty names are rejected outright.
            QVERIFY(!name.isEmpty());
            if (gesehen.contains(name))
                doppelt << name;
            gesehen.insert(name);
        }
        QCOMPARE(doppelt, QStringList { "Dance Hall" });
    }

    void tipps_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("tipp");

        // The sampled tips cover both shapes: pure text, and a heading followed by "\r\n" and body
        // text.
        QTest::newRow("1 nur Text")
            << 1
            << QString::fromUtf8("Dieses Fenster gibt Ihnen bei jedem Start einen neuen Hinweis und verrät Tricks, "
                                 "die Sie vielleicht noch nicht kennen!");
        // Tip 13 ends without a full stop, and the exact comparison keeps it that way.
        QTest::newRow("13 ohne Schlusspunkt")
            << 13
            << QString::fromUtf8("Möchten Sie Ihre Datei-Sammlung als Auflistung verschicken oder in Ihre "
                                 "Tabellenkalkulation einfügen?\r\nWählen Sie Dateien und klicken Sie auf "
                                 "'Exportieren'. Diese Datei können Sie dann auch drucken");
        QTest::newRow("14 verschiedenen")
            << 14
            << QString::fromUtf8("Dateien von verschiedenen CDs zu verwalten ist nun sehr einfach!\r\nFügen Sie "
                                 "einfach die Dateien einmalig zum Index hinzu. Wenn nun die CD mal nicht "
                                 "eingelegt ist, werden Sie dazu aufgefordert.");
        QTest::newRow("16 können") << 16
                                    << QString::fromUtf8(
                                           "Sichern Sie Ihre Daten!\r\nIn den 'Optionen' können Sie die automatische "
                                           "Speicherung Ihrer Indexdatei aktivieren.");
        QTest::newRow("20 Tastenkombinationen")
            << 20
            << QString("Nutzen Sie Tastenkombinationen!\r\n[STRG+A] markiert alle Dateien, [ENTF] entfernt "
                       "einen Index-Eintrag.");
        QTest::newRow("24 nur Text")
            << 24
            << QString::fromUtf8("Die Suchfunktion denkt mit! Geben Sie einen Begriff ein und es werden "
                                 "Resultate, die genau zum Begriff passen gefunden, werden nur diese angezeigt. "
                                 "Wenn Sie alle Vorkommen anzeigen möchten, fügen Sie Ihrer Eingabe ein "
                                 "Leerzeichen hinzu.");
        QTest::newRow("26 letzter")
            << 26
            << QString("Planen Sie Ihre Termine, sowie z.B. CD-Neuerscheinungen mit diesem Programm!\r\n"
                       "Klicken Sie im Hauptfenster auf 'Termine verwalten'.");
    }
    void tipps()
    {
        QFETCH(int, nr);
        QFETCH(QString, tipp);
        QCOMPARE(k.Tipps[nr], tipp);
    }

    void tippsOhneUeberschrift()
    {
        // Genau fünf Tipps sind nur Text; jeder andere hat genau einen Zeilenumbruch.
        QList<int> nurText;
        for (qsizetype i = 1; i <= k.Tipps.size(); ++i) {
            // Counts "\r\n" pairs, and at most one is allowed per tip.
            const qsizetype umbrüche = k.Tipps[i].count(QStringLiteral("\r\n"));
            QVERIFY(umbrüche <= 1);
            // Requiring the count of '\n' to equal the count of "\r\n" rules out any bare line
            // feed. For example, a tip with one "\r\n" and one extra "\n" gives 2 against 1 and
            // fails.
            QCOMPARE(k.Tipps[i].count('\n'), umbrüche);
            if (umbrüche == 0)
                nurText << int(i);
        }
        // Tip numbers are collected in ascending order, so tips 1, 8, 10, 11 and 24 must be
        // exactly the ones without a break.
        QCOMPARE(nurText, (QList<int> { 1, 8, 10, 11, 24 }));
    }
};

// Generates main() for a test that runs without a GUI application object. The moc include below is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Konstanten)
#include "tst_Konstanten.moc"
