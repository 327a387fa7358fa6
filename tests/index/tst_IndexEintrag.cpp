// Eintrag, Vorlage LeererEintrag, TagDatenLeeren und die Kapazitätsregeln des Index.
#include "common/IndexEintrag.h"
#include "common/Konstanten.h"

#include <QtTest>

namespace {

// Ein Eintrag, in dem jedes Glied vom Nullwert abweicht, damit jede
// unerwartete Änderung auffällt.
IndexEintrag VollerEintrag()
{
    // Every member gets a value other than its default, so the full-member comparisons in
    // tagDatenLeeren show any field that a call changes without being expected to.
    IndexEintrag e;
    e.Tag_ID3v1_Kennung = "TAG";
    e.Tag_ID3v1_Titel = "Titel1";
    e.Tag_ID3v1_Interpret = "Interpret1";
    e.Tag_ID3v1_Album = "Album1";
    e.Tag_ID3v1_Jahr = "1999";
    e.Tag_ID3v1_Kommentar = "Kommentar1";
    e.Tag_ID3v1_Track = "7";
    e.Tag_ID3v1_Genre = QString(QChar(17));
    e.Tag_ID3v1_Geladen = true;
    // The value lies above 2^32, so it stays the same only in a field wider than 32 bits.
    e.Datei_Grösse = 5'000'000'000;
    e.Datei_Wechselmedium = "CD1";
    e.Datei_HinzugefügtAm = "01.02.2003";
    e.Datei_Typ = 1;
    e.Datei_AngefordertAnzahl = 12;
    e.Datei_AngefordertGespieltAm = "02.03.2003 04:05:06";
    e.Datei_BenutzerDaten = "eigen";
    e.Datei_Qualität = 9;
    e.Header_Bitrate = 192;
    e.Header_Frequenz = 44100;
    e.Header_Dauer = 245;
    e.Header_Version = 1;
    e.Header_Layer = 3;
    e.Header_VBR = true;
    e.Header_Original = true;
    e.Header_Emphasis = "Nein";
    e.Header_Copyright = true;
    e.Header_Mode = "Joint Stereo";
    e.Header_Private = true;
    e.Header_Padding = true;
    e.Header_CRC = true;
    e.Header_Frames = 9000;
    e.Header_Position = 2048;
    // Each slot starts at 1, so the switch to 2 that TagDatenLeeren makes in the matching slot
    // shows in the comparison.
    e.TAG_Gelesen = { 1, 1, 1 };
    e.Tag_ID3v2_Version = "2.3.0";
    e.Tag_ID3v2_TAGGröße = 2048;
    e.Tag_ID3v2_Position = 1;
    e.Tag_ID3v2_PaddingPosition = 1500;
    e.Tag_ID3v2_Geladen = true;
    e.Tag_ID3v2_Rest = "APIC...";
    e.Tag_ID3v2_PCNT = "3";
    e.Tag_ID3v2_TRCK = "7/12";
    e.Tag_ID3v2_TENC = "enc";
    e.Tag_ID3v2_WXXX = "http://example.org";
    e.Tag_ID3v2_TCOP = "(c)";
    e.Tag_ID3v2_TOPE = "orig";
    e.Tag_ID3v2_TCOM = "komp";
    e.Tag_ID3v2_TCON = "Rock";
    e.Tag_ID3v2_COMM = "komm";
    e.Tag_ID3v2_TYER = "1999";
    e.Tag_ID3v2_TALB = "Album2";
    e.Tag_ID3v2_TPE1 = "Interpret2";
    e.Tag_ID3v2_TIT2 = "Titel2";
    e.Tag_ID3v2_TLAN = "deu";
    e.Tag_ID3v2_TLEN = "245000";
    e.Tag_ID3v2_TMED = "CD";
    e.Tag_ID3v2_TPUB = "Verlag";
    e.Tag_ID3v2_TSSE = "LAME";
    // 200 differs from the 128 that part 2 of TagDatenLeeren writes, so that reset is visible.
    e.Tag_ID3v2_Qualität = 200;
    // Part 3 keeps version, size and position, so these non-zero values must survive it unchanged.
    e.Tag_Lyrics_Version = 2;
    e.Tag_Lyrics_Größe = 300;
    e.Tag_Lyrics_Position = 4000;
    e.Tag_Lyrics_Geladen = true;
    e.Tag_Lyrics_Text = "la la\r\nla";
    e.Tag_Lyrics_Rest = "EAL00005Album";
    return e;
}

// Legt einen Index mit n Einträgen an, Pfad "p<i>", Treffer 1.
void IndexFüllen(IndexZustand& index, qint32 n)
{
    // The resize does not keep old content, so all n slots start empty. Slots are used from 1 to
    // n, and the upper bound n is the last filled slot.
    IndexFelderDimensionieren(index, n, false);
    for (qint32 i = 1; i <= n; ++i) {
        index.IndexPfade[i] = QStringLiteral("p%1").arg(i);
        index.IndexEintrag[i].Header_Dauer = i;
        index.IndexTreffer[i] = 1;
    }
    // The count is set after the loop because the resize leaves IndexAnzahl as it was, as
    // dimensionieren checks.
    index.IndexAnzahl = n;
}

// Returns the shared upper bound of the three fields, or -1 when they differ, so a mismatch fails
// every comparison against a capacity of 0 or more.
qsizetype Kapazität(const IndexZustand& index)
{
    // Alle drei Felder müssen dieselben Grenzen haben.
    if (index.IndexEintrag.obergrenze() != index.IndexPfade.obergrenze()
        || index.IndexTreffer.obergrenze() != index.IndexPfade.obergrenze())
        return -1;
    return index.IndexPfade.obergrenze();
}

// Compares against a default-built entry, not the LeererEintrag template: a slot filled from the
// template (TAG_Gelesen {2,2,0}, size -1) would not count as empty.
bool PlatzLeer(const IndexZustand& index, qint32 i)
{
    return index.IndexPfade[i].isEmpty() && index.IndexTreffer[i] == 0 && index.IndexEintrag[i] == IndexEintrag {};
}

// True only when the slot holds all three marks that IndexFüllen writes for wert, which are the
// path "p<wert>", the duration wert and hits 1.
bool PlatzHat(const IndexZustand& index, qint32 i, qint32 wert)
{
    return index.IndexPfade[i] == QStringLiteral("p%1").arg(wert) && index.IndexEintrag[i].Header_Dauer == wert
        && index.IndexTreffer[i] == 1;
}

} // namespace

class tst_IndexEintrag : public QObject {
    Q_OBJECT

private slots:
    void leererEintrag()
    {
        Konstanten k;
        KonstantenInitialisieren(k);
        // The template differs from a default entry only in these two members, and QCOMPARE checks
        // every member, so any other difference in LeererEintrag fails.
        IndexEintrag erwartet;
        erwartet.TAG_Gelesen = { 2, 2, 0 };
        erwartet.Datei_Grösse = -1;
        QCOMPARE(k.LeererEintrag, erwartet);
        // A separate check that the rating starts at 0, not at the 128 that clearing the ID3v2
        // part sets.
        QCOMPARE(k.LeererEintrag.Tag_ID3v2_Qualität, quint8(0));
        // Ein Eintrag aus dem Nicht-bewahrenden Dimensionieren ist keine Kopie der Vorlage.
        QVERIFY(IndexEintrag {} != k.LeererEintrag);
    }

    void tagDatenLeeren_data()
    {
        QTest::addColumn<int>("teil");
        QTest::newRow("ID3v1") << 1;
        QTest::newRow("ID3v2 mit Bewertung 128") << 2;
        QTest::newRow("Lyrics3 behält Version, Größe, Position") << 3;
        // Parts outside 1 to 3 leave erwartet as a plain copy of voll, so TagDatenLeeren must not
        // change anything for them.
        QTest::newRow("Teil 0 ändert nichts") << 0;
        QTest::newRow("Teil 4 ändert nichts") << 4;
        QTest::newRow("negativer Teil ändert nichts") << -1;
    }
    void tagDatenLeeren()
    {
        QFETCH(int, teil);
        const IndexEintrag voll = VollerEintrag();

        // Only the branch for the tested part changes the copy, and each branch also sets the
        // matching TAG_Gelesen slot, index teil minus 1, to 2.
        IndexEintrag erwartet = voll;
        if (teil == 1) {
            erwartet.TAG_Gelesen[0] = 2;
            erwartet.Tag_ID3v1_Kennung = erwartet.Tag_ID3v1_Titel = erwartet.Tag_ID3v1_Interpret = QString();
            erwartet.Tag_ID3v1_Album = erwartet.Tag_ID3v1_Jahr = erwartet.Tag_ID3v1_Kommentar = QString();
            erwartet.Tag_ID3v1_Track = erwartet.Tag_ID3v1_Genre = QString();
        } else if (teil == 2) {
            erwartet.TAG_Gelesen[1] = 2;
            for (IndexText* text : { &erwartet.Tag_ID3v2_Version, &erwartet.Tag_ID3v2_Rest, &erwartet.Tag_ID3v2_PCNT,
                     &erwartet.Tag_ID3v2_TRCK, &erwartet.Tag_ID3v2_TENC, &erwartet.Tag_ID3v2_WXXX,
                     &erwartet.Tag_ID3v2_TCOP, &erwartet.Tag_ID3v2_TOPE, &erwartet.Tag_ID3v2_TCOM,
                     &erwartet.Tag_ID3v2_TCON, &erwartet.Tag_ID3v2_COMM, &erwartet.Tag_ID3v2_TYER,
                     &erwartet.Tag_ID3v2_TALB, &erwartet.Tag_ID3v2_TPE1, &erwartet.Tag_ID3v2_TIT2,
                     &erwartet.Tag_ID3v2_TLAN, &erwartet.Tag_ID3v2_TLEN, &erwartet.Tag_ID3v2_TMED,
                     &erwartet.Tag_ID3v2_TPUB, &erwartet.Tag_ID3v2_TSSE })
                text->clear();
            // Besides the cleared texts, part 2 sets size and position to -1, the padding position
            // to 0 and the rating to 128. Every other numeric member must stay as it was.
            erwartet.Tag_ID3v2_TAGGröße = -1;
            erwartet.Tag_ID3v2_Position = -1;
            erwartet.Tag_ID3v2_PaddingPosition = 0;
            erwartet.Tag_ID3v2_Qualität = 128;
        } else if (teil == 3) {
            erwartet.TAG_Gelesen[2] = 2;
            // Only the lyric text and its rest are cleared.
            erwartet.Tag_Lyrics_Text.clear();
            erwartet.Tag_Lyrics_Rest.clear();
        }

        IndexEintrag e = voll;
        TagDatenLeeren(e, teil);
        QCOMPARE(e, erwartet);
        // Die Geladen-Schalter bleiben in jedem Fall.
        QVERIFY(e.Tag_ID3v1_Geladen && e.Tag_ID3v2_Geladen && e.Tag_Lyrics_Geladen);
    }

    void dimensionieren_data()
    {
        QTest::addColumn<qint32>("alt");
        QTest::addColumn<qint32>("neu");
        QTest::addColumn<bool>("bewahren");
        QTest::addColumn<qint32>("kapazität");
        // Slots 1 to bewahrt must keep their filled values. Every later slot up to the capacity
        // must be empty.
        QTest::addColumn<qint32>("bewahrt"); // so viele Plätze behalten ihre Werte

        QTest::newRow("bewahrend vergrößern") << 3 << 5 << true << 5 << 3;
        // Shrinking from 5 to 2 keeps slots 1 and 2 and drops the rest.
        QTest::newRow("bewahrend verkleinern") << 5 << 2 << true << 2 << 2;
        QTest::newRow("ohne Bewahren alles leer") << 3 << 5 << false << 5 << 0;
        QTest::newRow("ohne Bewahren gleiche Größe") << 3 << 3 << false << 3 << 0;
        QTest::newRow("auf null") << 3 << 0 << true << 0 << 0;
        // A negative count is treated like 0: the capacity becomes 0 and no slot is checked.
        QTest::newRow("negative Anzahl wie null") << 3 << -7 << true << 0 << 0;
    }
    void dimensionieren()
    {
        QFETCH(qint32, alt);
        QFETCH(qint32, neu);
        QFETCH(bool, bewahren);
        QFETCH(qint32, kapazität);
        QFETCH(qint32, bewahrt);

        IndexZustand index;
        IndexFüllen(index, alt);
        IndexFelderDimensionieren(index, neu, bewahren);

        QCOMPARE(Kapazität(index), kapazität);
        // The resize changes only the fields, and the count stays at alt even when it exceeds the
        // new capacity, as in the shrinking row.
        QCOMPARE(index.IndexAnzahl, alt); // bleibt, wie es war
        for (qint32 i = 1; i <= kapazität; ++i) {
            if (i <= bewahrt)
                QVERIFY2(PlatzHat(index, i, i), qPrintable(QString::number(i)));
            else
                QVERIFY2(PlatzLeer(index, i), qPrintable(QString::number(i)));
        }
    }

    void laden_data()
    {
        QTest::addColumn<qint32>("einträge");
        QTest::addColumn<QList<qsizetype>>("kapazitäten"); // jede Kapazität, die das Laden annimmt
        QTest::addColumn<qint32>("ende");

        using L = QList<qsizetype>;
        // Loading always starts with 1000 slots. With no entries the end keeps them, while with at
        // least one entry the end trims the capacity to the count.
        QTest::newRow("leere Datei behält 1000 Plätze") << 0 << L { 1000 } << 1000;
        QTest::newRow("ein Eintrag") << 1 << L { 1000, 1 } << 1;
        QTest::newRow("genau 1000 bleibt bei 1000") << 1000 << L { 1000 } << 1000;
        // Entry 1001 does not fit into 1000 slots, so the capacity grows by 1100 to 2100, and the
        // end trims it back to 1001.
        QTest::newRow("1001 wächst auf 2100 und wird gekürzt") << 1001 << L { 1000, 2100, 1001 } << 1001;
        QTest::newRow("genau 2100 ohne Kürzen") << 2100 << L { 1000, 2100 } << 2100;
        // After 2100 each growth adds 2000: 2100, 4100, 6100, 8100 when entry 6101 arrives, then
        // the end trims it to 6101.
        QTest::newRow("Wachstum in 2000er-Schritten") << 6101 << L { 1000, 2100, 4100, 6100, 8100, 6101 } << 6101;
    }
    void laden()
    {
        QFETCH(qint32, einträge);
        QFETCH(QList<qsizetype>, kapazitäten);
        QFETCH(qint32, ende);

        // Ein vorher geladener Index darf nichts hinterlassen.
        IndexZustand index;
        // Three filled slots with count 0 stand for an old index. IndexLadenBeginnen must clear
        // them, which the final PlatzLeer loop checks up to the end capacity.
        IndexFüllen(index, 3);
        index.IndexAnzahl = 0;

        QList<qsizetype> gesehen;
        // Records the capacity only when it changes, so gesehen is the list of distinct capacities
        // in the order the loading passed through them.
        const auto merken = [&] {
            if (gesehen.isEmpty() || gesehen.last() != Kapazität(index))
                gesehen.append(Kapazität(index));
        };

        // The same counter goes through begin, every append and the end. The test calls them in
        // exactly that order.
        IndexLadeZähler zähler;
        IndexLadenBeginnen(index, zähler);
        merken();
        for (qint32 i = 1; i <= einträge; ++i) {
            // Each append returns the next free slot, counting from 1. The slot is written only
            // after the capacity is recorded, so a growth the write relies on has already
            // happened.
            const qint32 nummer = IndexLadenEintragAnfügen(index, zähler);
            QCOMPARE(nummer, i);
            merken();
            index.IndexPfade[nummer] = QStringLiteral("p%1").arg(i);
            index.IndexEintrag[nummer].Header_Dauer = i;
            index.IndexTreffer[nummer] = 1;
        }
        IndexLadenAbschließen(index, zähler);
        merken();

        QCOMPARE(gesehen, kapazitäten);
        QCOMPARE(Kapazität(index), ende);
        QCOMPARE(index.IndexAnzahl, einträge);
        for (qint32 i = 1; i <= einträge; ++i)
            QVERIFY2(PlatzHat(index, i, i), qPrintable(QString::number(i)));
        for (qint32 i = einträge + 1; i <= ende; ++i)
            QVERIFY2(PlatzLeer(index, i), qPrintable(QString::number(i)));
    }

    void vorgemerkteUebernehmen_data()
    {
        QTest::addColumn<qint32>("anzahl");
        QTest::addColumn<qint32>("kapazitätVorher");
        QTest::addColumn<qint32>("vorgemerkt");
        QTest::addColumn<qint32>("kapazität");

        // The new capacity is the count plus the number of marked entries: 3 + 2 = 5, even when
        // the old capacity was larger.
        QTest::newRow("zwei zu drei") << 3 << 3 << 2 << 5;
        // With count 0 and 2 marked the capacity shrinks from 1000 to 2.
        QTest::newRow("leerer geladener Index mit 1000 Plätzen") << 0 << 1000 << 2 << 2;
        QTest::newRow("nichts vorgemerkt ändert nichts") << 3 << 3 << 0 << 3;
    }
    void vorgemerkteUebernehmen()
    {
        QFETCH(qint32, anzahl);
        QFETCH(qint32, kapazitätVorher);
        QFETCH(qint32, vorgemerkt);
        QFETCH(qint32, kapazität);

        IndexZustand index;
        // Fills every old slot and then lowers the count, so slots above anzahl hold data but are
        // not used.
        IndexFüllen(index, kapazitätVorher);
        index.IndexAnzahl = anzahl;
        IndexFelderFürVorgemerkte(index, vorgemerkt);

        QCOMPARE(Kapazität(index), kapazität);
        QCOMPARE(index.IndexAnzahl, anzahl);
        for (qint32 i = 1; i <= anzahl; ++i)
            QVERIFY(PlatzHat(index, i, i));
        // Neue Plätze: Treffer 0 bis zur nächsten Suche.
        for (qint32 i = std::max(anzahl, kapazitätVorher) + 1; i <= kapazität; ++i)
            QVERIFY(PlatzLeer(index, i));
    }

    void nachEntfernen_data()
    {
        QTest::addColumn<qint32>("neueAnzahl");
        QTest::addColumn<qint32>("kapazität");

        QTest::newRow("auf die neue Anzahl") << 3 << 3;
        // With count 0 the fields keep one slot. Slot 1 held "p1" before and must now be empty.
        QTest::newRow("alles entfernt: ein leerer Platz") << 0 << 1;
    }
    void nachEntfernen()
    {
        QFETCH(qint32, neueAnzahl);
        QFETCH(qint32, kapazität);

        IndexZustand index;
        IndexFüllen(index, 5);
        index.IndexAnzahl = neueAnzahl;
        IndexFelderNachEntfernen(index);

        QCOMPARE(Kapazität(index), kapazität);
        QCOMPARE(index.IndexAnzahl, neueAnzahl);
        for (qint32 i = 1; i <= neueAnzahl; ++i)
            QVERIFY(PlatzHat(index, i, i));
        if (neueAnzahl == 0)
            QVERIFY(PlatzLeer(index, 1));
    }
};

QTEST_GUILESS_MAIN(tst_IndexEintrag)
#include "tst_IndexEintrag.moc"
