// AutoTAG: Formate aus Variablen und Trennern vom Pfadende her, die
// "%Automatik%" mit den Interpreten und Alben des Index, das Zerlegen von
// Dateinamen, und was in welchem Tag landet.
#include "common/Dateinamen.h"
#include "common/Einstellungen.h"
#include "search/SuchIndex.h"
#include "support/TestUmgebung.h"
#include "tageditor/AutoTag.h"

#include <QtTest>

namespace {

// Copies a `Feld` into a `QStringList` so `QCOMPARE` can print both sides on failure.
QStringList Liste(const Feld<QString>& f)
{
    return QStringList(f.begin(), f.end());
}

// Titel|Interpret|Album|Titelnummer|Jahr aus ID3v1 und ID3v2; gleich, sonst "v1 ≠ v2".
QString Felder(const IndexEintrag& e)
{
    // Field order is title, artist, album, track, year. A tag holding only title "Lied" gives
    // "Lied||||".
    const QString v1 = QStringList { e.Tag_ID3v1_Titel, e.Tag_ID3v1_Interpret, e.Tag_ID3v1_Album, e.Tag_ID3v1_Track,
        e.Tag_ID3v1_Jahr }.join('|');
    const QString v2 = QStringList { e.Tag_ID3v2_TIT2, e.Tag_ID3v2_TPE1, e.Tag_ID3v2_TALB, e.Tag_ID3v2_TRCK,
        e.Tag_ID3v2_TYER }.join('|');
    // A single string when both tags agree. On mismatch both halves are kept, so a failure shows
    // which tag differs.
    return v1 == v2 ? v1 : v1 + " ≠ " + v2;
}

// An index entry marked as read, with a v1 artist and album. The "%Automatik%" rows use these as
// known artists and albums.
void Eintrag(Programm& p, const QString& pfad, const QString& interpret, const QString& album)
{
    EintragAnhängen(p, pfad, [&](IndexEintrag& e) {
        e.TAG_Gelesen[0] = 1;
        e.Tag_ID3v1_Interpret = interpret;
        e.Tag_ID3v1_Album = album;
    });
}

// Expected when the file name and the format have different element counts.
const QString fehlt6 = QStringLiteral(
    "Das von Ihnen zu Erkennung des TAGs verwendete Format konnte nicht verarbeitet werden.\nDer zu erkennende "
    "Dateiname enthält nicht gleich viele Elemente wie das Format (z.B. Datei 'AB - CD.mp3' = 2 und Format '%AB% - "
    "%CD% - %EF%' = 3).");

} // namespace

class tst_AutoTag : public QObject {
    Q_OBJECT

private slots:
    // The format is matched from the end of the path, separator by separator. Without a leading
    // "\" the leftmost variable stays empty, as in the "ohne Anker links" row. Both "\" and "/"
    // work as the folder separator.
    void format_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("unterstrich");
        QTest::addColumn<QString>("felder");  // leer: scheitert mit meldung
        QTest::addColumn<QString>("meldung");
        QTest::newRow("nur Titel") << "/Musik/Lied.mp3" << "\\%Titel%" << 1 << "Lied||||" << "";
        QTest::newRow("ohne Anker links") << "/Musik/Band X - Lied.mp3" << "%Interpret% - %Titel%" << 1
                                          << "Lied||||" << "";
        QTest::newRow("mit Ordner als Anker") << "/Musik/Band X - Lied.mp3" << "\\%Interpret% - %Titel%" << 1
                                              << "Lied|Band X|||" << "";
        // Surplus separators end up in the leftmost variable: "A - B - C" splits at its last " - "
        // into artist "A - B" and title "C".
        QTest::newRow("überzählige Trenner bleiben links") << "/Musik/A - B - C.mp3" << "\\%Interpret% - %Titel%" << 1
                                                           << "C|A - B|||" << "";
        QTest::newRow("doppelter Trenner") << "/Musik/Band - - Lied.mp3" << "\\%Interpret% - %Titel%" << 1
                                           << "Lied|Band -|||" << "";
        // ")" is the last separator, so "(1999)" yields year 1999. Without it the message names
        // the missing ")".
        QTest::newRow("Klammern") << "/Musik/Lied (1999).mp3" << "\\%Titel% (%Jahr%)" << 1 << "Lied||||1999" << "";
        QTest::newRow("letzter Trenner fehlt")
            << "/Musik/Lied 1999.mp3" << "\\%Titel% (%Jahr%)" << 1 << ""
            << "Das von Ihnen zu Erkennung des TAGs verwendete Format konnte nicht verarbeitet werden.\nDas letzte "
               "Trennzeichen ')' existiert nicht, obwohl es im Format definiert wurde.";
        QTest::newRow("ein Ordner zu wenig") << "/Lied.mp3" << "\\%Interpret%\\%Titel%" << 1 << "" << fehlt6;
        QTest::newRow("Teil fehlt") << "/Musik/Lied.mp3" << "\\%Interpret% - %Titel%" << 1 << "" << fehlt6;
        QTest::newRow("Umlaute, drei Ordner")
            << "/Musik/Ärzte/Schrei nach Liebe/03 - Ärzte - Zu spät.mp3"
            << "\\%Interpret%\\%Album%\\%Titelnummer% - %Interpret% - %Titel%" << 1
            << "Zu spät|Ärzte|Schrei nach Liebe|03|" << "";
        QTest::newRow("andere Schrift") << "/音楽/東京事変 - 群青日和.mp3" << "/%Interpret% - %Titel%" << 1
                                        << "群青日和|東京事変|||" << "";
        // With underscore removal on, "_" becomes a space before matching, so the "_" separator is
        // never found and the counts differ. With it off, "Band_Lied" splits into artist and
        // title. Lowercase variable names are accepted as well.
        QTest::newRow("Unterstrich als Leerzeichen") << "/M/Band_Lied.mp3" << "\\%interpret%_%titel%" << 1 << ""
                                                     << fehlt6;
        QTest::newRow("Unterstrich als Trenner") << "/M/Band_Lied.mp3" << "\\%interpret%_%titel%" << 0
                                                 << "Lied|Band|||" << "";
        // A trailing "%Automatik%" and an unknown "%Müll%" each consume their part but write
        // nothing.
        QTest::newRow("Automatik hinten wird verworfen") << "/M/A - B.mp3" << "\\%Titel% - %Automatik%" << 1
                                                         << "A||||" << "";
        QTest::newRow("Müll wird verworfen") << "/M/x - Lied.mp3" << "\\%Müll% - %Titel%" << 1 << "Lied||||" << "";
        QTest::newRow("ungerade Zahl von %")
            << "/M/Lied.mp3" << "\\%Titel" << 1 << ""
            << "Das von Ihnen zu Erkennung des TAGs verwendete Format ('\\%Titel') konnte nicht verarbeitet "
               "werden.\nÜberprüfen Sie die Schreibweise der Variablen ('%'-Zeichen vergessen?).";
        QTest::newRow("Automatik mit weiteren") << "/M/Lied.mp3" << "\\%Automatik% - %Titel%" << 1 << ""
                                                << "Bei Verwendung der Erkennungs-Variable '%Automatik%' können keine "
                                                   "weiteren Variablen verwendet werden.";
        QTest::newRow("kein Format") << "/M/Lied.mp3" << "" << 1 << ""
                                     << "Sie haben kein AutoTAG-Format ausgewählt, nach dem der TAG erkannt werden "
                                        "soll.\nBitte wählen Sie eines im 'Format'-Fenster aus.";
    }
    // Exclusion words are switched off here. Success must leave no message at all; failure must
    // give exactly one message, of type Information.
    void format()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, format);
        QFETCH(int, unterstrich);
        QFETCH(QString, felder);
        QFETCH(QString, meldung);
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenAutoTagUnterstrichEntfernen = qint16(unterstrich);
        u.p.einstellungen.AutoTagAusschlüsseLeer = 1;
        IndexEintrag quelle;
        IndexEintrag ergebnis;
        const bool ok = AutoTagVersuchen(u.p, pfad, format, ergebnis, quelle, AutoTagAuswahl::Beide);
        QCOMPARE(ok, meldung.isEmpty());
        if (ok) {
            QCOMPARE(Felder(ergebnis), felder);
            QVERIFY(u.ui.meldungen.isEmpty());
        } else {
            QCOMPARE(u.ui.meldungsTexte(), QStringList { meldung });
            QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        }
    }

    // A lowercase folder "rock" is recognized: v1 code 17 and TCON "Rock". An unknown genre gives
    // v1 code 255, and TCON keeps the source value "alt".
    void genre_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("tcon");
        QTest::newRow("bekannt, klein") << "rock" << 17 << "Rock";
        QTest::newRow("unbekannt") << "Zwölfton" << 255 << "alt";
    }
    void genre()
    {
        QFETCH(QString, wert);
        TestUmgebung u;
        IndexEintrag quelle;
        quelle.Tag_ID3v2_TCON = QStringLiteral("alt");
        IndexEintrag e;
        QVERIFY(AutoTagVersuchen(u.p, "/M/" + wert + "/Lied.mp3", "\\%Genre%\\%Titel%", e, quelle, AutoTagAuswahl::Beide));
        // The v1 genre is stored as one character whose code is the genre number.
        QTEST(int(QString(e.Tag_ID3v1_Genre).at(0).unicode()), "code");
        QTEST(QString(e.Tag_ID3v2_TCON), "tcon");
    }

    // Welche Felder und Zustände bleiben: Auswahl der Tags, Leeren, Ausschlüsse.
    void felderUndZustaende_data()
    {
        // `auswahl` is cast straight to `AutoTagAuswahl`. In these rows 0 writes both tags, 1 only
        // ID3v1 and 2 only ID3v2. `zustaende` joins `TAG_Gelesen[0]` and `[1]` of the result.
        QTest::addColumn<int>("auswahl");
        QTest::addColumn<int>("loeschen");
        QTest::addColumn<QString>("ausschluss");
        QTest::addColumn<QString>("v1");  // Titel|Album|Genre-Code
        QTest::addColumn<QString>("v2");  // TIT2|TALB
        QTest::addColumn<QString>("zustaende");
        QTest::newRow("beide, behalten") << 0 << 0 << "" << "Lied|Album alt|5" << "Lied|Album alt" << "31";
        // With clearing on, fields not in the format are emptied: album becomes "" and the v1
        // genre becomes 255.
        QTest::newRow("beide, leeren") << 0 << 1 << "" << "Lied||255" << "Lied|" << "33";
        QTest::newRow("nur ID3v1") << 1 << 0 << "" << "Lied|Album alt|5" << "Titel alt|Album alt" << "31";
        QTest::newRow("nur ID3v2") << 2 << 0 << "" << "Titel alt|Album alt|5" << "Lied|Album alt" << "01";
        // The exclusion word "LIED" matches the value "Lied" regardless of case, so the old title
        // survives in both tags.
        QTest::newRow("Wert ist Ausschlusswort") << 0 << 0 << "LIED" << "Titel alt|Album alt|5"
                                                 << "Titel alt|Album alt" << "31";
    }
    void felderUndZustaende()
    {
        QFETCH(int, auswahl);
        QFETCH(int, loeschen);
        QFETCH(QString, ausschluss);
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenAutoTagFelderLöschen = qint16(loeschen);
        u.p.einstellungen.AutoTagAusschlüsseLeer = ausschluss.isEmpty() ? 1 : 0;
        u.p.einstellungen.AutoTagAusschlüsse = Feld<QString> { ausschluss };
        IndexEintrag quelle;
        quelle.TAG_Gelesen = { 0, 1, 2 };
        quelle.Tag_ID3v1_Titel = quelle.Tag_ID3v2_TIT2 = QStringLiteral("Titel alt");
        quelle.Tag_ID3v1_Album = quelle.Tag_ID3v2_TALB = QStringLiteral("Album alt");
        // Genre code 5 stored as a single character, the same form the result is checked in.
        quelle.Tag_ID3v1_Genre = QString(QChar(5));
        quelle.Tag_Lyrics_Text = QStringLiteral("bleibt");
        IndexEintrag e;
        QVERIFY(AutoTagVersuchen(u.p, "/M/Lied.mp3", "\\%Titel%", e, quelle, AutoTagAuswahl(auswahl)));
        QTEST(QStringList({ e.Tag_ID3v1_Titel, e.Tag_ID3v1_Album,
                  QString::number(QString(e.Tag_ID3v1_Genre).at(0).unicode()) })
                  .join('|'),
            "v1");
        QTEST(QStringList({ e.Tag_ID3v2_TIT2, e.Tag_ID3v2_TALB }).join('|'), "v2");
        QTEST(QString::number(e.TAG_Gelesen[0]) + QString::number(e.TAG_Gelesen[1]), "zustaende");
        // Lyrics lie outside AutoTAG and must pass through unchanged. The v1 marker must be "TAG"
        // in every row.
        QCOMPARE(QString(e.Tag_Lyrics_Text), QStringLiteral("bleibt"));
        QCOMPARE(QString(e.Tag_ID3v1_Kennung), QStringLiteral("TAG"));
    }

    void automatik_data()
    {
        QTest::addColumn<QString>("pfad");
        // `index` rows give, for example, "Pop Gruppe|": artist "Pop Gruppe", empty album.
        QTest::addColumn<QStringList>("index");  // "Interpret|Album" anderer Einträge
        QTest::addColumn<QString>("ausschluss");
        QTest::addColumn<int>("unterstrich");
        QTest::addColumn<QString>("felder");
        QTest::newRow("ohne andere Einträge") << "/Pop/Band X - Lied.mp3" << QStringList() << "" << 1
                                              << "Lied|Band X|||";
        // A known artist "Pop Gruppe" makes the folder "Pop" the artist instead of "Band X". The
        // exclusion word "pop" in the next row stops this.
        QTest::newRow("Ordner ist bekannter Interpret")
            << "/Pop/Band X - Lied.mp3" << QStringList { "Pop Gruppe|" } << "" << 1 << "Lied|Pop|||";
        QTest::newRow("Ausschlusswort zählt nicht") << "/Pop/Band X - Lied.mp3" << QStringList { "Pop Gruppe|" }
                                                    << "pop" << 1 << "Lied|Band X|||";
        // The folder "Best Of" is taken as album because the known album "Best Of Vol. 2" exists.
        // The folder above it, "Band", becomes the artist.
        QTest::newRow("bekanntes Album") << "/Band/Best Of/Lied.mp3" << QStringList { "Band|Best Of Vol. 2" } << ""
                                         << 1 << "Lied|Band|Best Of||";
        // "07" becomes the track, the folder "1999" the year and the folder "300" the artist.
        QTest::newRow("Titelnummer und Jahr") << "/1999/300/07 - Lied.mp3" << QStringList() << "" << 1
                                              << "Lied|300||07|1999";
        // With underscores turned into spaces the whole name is the title, and the folder "M"
        // becomes the artist.
        QTest::newRow("Unterstrich als Leerzeichen") << "/M/Band_Lied.mp3" << QStringList() << "" << 1
                                                     << "Band Lied|M|||";
        QTest::newRow("Unterstrich als Trenner") << "/M/Band_Lied.mp3" << QStringList() << "" << 0
                                                 << "Lied|Band|||";
    }
    void automatik()
    {
        QFETCH(QString, pfad);
        QFETCH(QStringList, index);
        QFETCH(QString, ausschluss);
        QFETCH(int, unterstrich);
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenAutoTagUnterstrichEntfernen = qint16(unterstrich);
        u.p.einstellungen.AutoTagAusschlüsseLeer = ausschluss.isEmpty() ? 1 : 0;
        u.p.einstellungen.AutoTagAusschlüsse = Feld<QString> { ausschluss };
        // Der eigene Eintrag zählt nie, auch wenn er passen würde.
        Eintrag(u.p, pfad, QStringLiteral("Lied"), QStringLiteral("Lied"));
        // Other entries live under "/anderswo/", so their paths never equal the tested path.
        for (const QString& zeile : index)
            Eintrag(u.p, "/anderswo/" + zeile, zeile.section('|', 0, 0), zeile.section('|', 1, 1));
        IndexEintrag e;
        QVERIFY(AutoTagVersuchen(u.p, pfad, QStringLiteral("%Automatik%"), e, IndexEintrag(), AutoTagAuswahl::Beide));
        QTEST(Felder(e), "felder");
    }

    void dateinamenLesen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ausschluss");
        QTest::addColumn<bool>("mitAusschluss");
        QTest::addColumn<QStringList>("teile");
        // "-", ",", "_" and "/" all split, and "--" leaves an empty part. One character after a
        // separator is dropped, so "Lied-2" gives only "Lied". A name with no separator after the
        // first "/" keeps the "/".
        QTest::newRow("alle Trenner") << "/A-B,C_D/E.mp3" << "" << true << QStringList { "A", "B", "C", "D", "E" };
        QTest::newRow("leerer Teil") << "/A -- B.mp3" << "" << true << QStringList { "A", "", "B" };
        QTest::newRow("ein Zeichen nach dem Trenner") << "Lied-2" << "" << true << QStringList { "Lied" };
        QTest::newRow("ohne Trenner nach dem ersten /") << "/Lied.mp3" << "" << true << QStringList { "/Lied" };
        // The exclusion word "LIED" removes "Lied" regardless of case, but only when
        // `mitAusschluss` is true.
        QTest::newRow("Ausschluss") << "/Pop/Lied.mp3" << "LIED" << true << QStringList { "Pop" };
        QTest::newRow("Ausschluss nicht gewünscht") << "/Pop/Lied.mp3" << "LIED" << false
                                                    << QStringList { "Pop", "Lied" };
    }
    void dateinamenLesen()
    {
        QFETCH(QString, name);
        QFETCH(QString, ausschluss);
        QFETCH(bool, mitAusschluss);
        QFETCH(QStringList, teile);
        EinstellungenZustand e;
        e.AutoTagAusschlüsseLeer = ausschluss.isEmpty() ? 1 : 0;
        e.AutoTagAusschlüsse = Feld<QString> { ausschluss };
        Feld<QString> ist;
        qint32 anzahl = -1;
        // Returns true exactly when parts were found. `anzahl` starts at -1 to prove it gets
        // written.
        QCOMPARE(DateinamenLesen(e, name, ist, anzahl, mitAusschluss), !teile.isEmpty());
        QCOMPARE(Liste(ist), teile);
        QCOMPARE(anzahl, teile.size());
    }

    void letzteFundstelle_data()
    {
        QTest::addColumn<qint32>("grenze");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suchen");
        QTest::addColumn<int>("gross");
        QTest::addColumn<qint32>("ergebnis");
        // Positions are 1-based. In "a-b-c-d" the "-" sits at 2, 4 and 6: limit 7 gives 6, limit 5
        // gives 4. For "aaaa" and "aa" overlapping matches count, so the result is 3. Zero means
        // not found.
        QTest::newRow("letztes vor der Grenze") << 7 << "a-b-c-d" << "-" << 0 << 6;
        QTest::newRow("Grenze davor") << 5 << "a-b-c-d" << "-" << 0 << 4;
        QTest::newRow("überlappend") << 10 << "aaaa" << "aa" << 0 << 3;
        QTest::newRow("Groß und klein") << 10 << "xAx" << "a" << 0 << 0;
        // A nonzero `gross` selects `Qt::CaseInsensitive`, so "a" is found in "xAx" at 2. An empty
        // search text returns the limit itself.
        QTest::newRow("ohne Groß und klein") << 10 << "xAx" << "a" << 1 << 2;
        QTest::newRow("leer steht überall") << 3 << "abcd" << "" << 0 << 3;
    }
    void letzteFundstelle()
    {
        QFETCH(qint32, grenze);
        QFETCH(QString, text);
        QFETCH(QString, suchen);
        QFETCH(int, gross);
        QTEST(LetzteFundstelle(grenze, text, suchen, gross ? Qt::CaseInsensitive : Qt::CaseSensitive), "ergebnis");
    }

    void formatLesen()
    {
        Feld<QString> v, t;
        qint32 n = 0;
        // Gives n variables and n+1 separators: before, between and after, with spaces trimmed.
        // The unclosed trailing "(x" gives "". Text with no "%" at all fails.
        QVERIFY(FormatLesen(" / %Interpret% - %Titel% (x", v, t, n));
        QCOMPARE(n, 2);
        QCOMPARE(Liste(v), (QStringList { "%Interpret%", "%Titel%" }));
        QCOMPARE(Liste(t), (QStringList { "/", "-", "" }));
        QVERIFY(!FormatLesen("ohne", v, t, n));
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(tst_AutoTag)
#include "tst_AutoTag.moc"
