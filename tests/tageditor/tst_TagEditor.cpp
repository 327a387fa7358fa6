// Der Tag-Editor auf echten Dateien in einem temporären Ordner, ohne Fenster:
// öffnen und blättern, jeden Teil und alle speichern, automatisch speichern
// beim Weitergehen und Schließen, nicht erreichbare und verschwundene
// Dateien, abgelehnte Schreibvorgänge, und was in der Datei bleibt.
#include "tageditor/TagEditorAufbau.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace schreiben;

class tst_TagEditor : public QObject {
    Q_OBJECT

private slots:
    void oeffnenUndBlaettern()
    {
        Editor t;
        t.Datei("a.mp3", v2Tag + Audio(1));
        t.Datei("b.mp3", Audio(2) + v1Tag);
        t.Datei("c.mp3", Audio(3));
        t.Öffnen({ 1, 2, 3 });
        QCOMPARE(t.gezeigt, 1);
        QVERIFY(t.f.sichtbar && t.f.DateiGezeigt);
        QCOMPARE(t.f.txtDateiname, (QStringList { "a.mp3", "b.mp3", "c.mp3" }));
        QCOMPARE(t.Position(), 1);
        QCOMPARE(t.f.txtDateinameTipp, t.pfade[0]);
        QCOMPARE(t.f.txtv2Titel, QStringLiteral("Alt"));
        // Das Zeigen liest die Datei in den Index und ändert ihn damit.
        QVERIFY(t.u.p.index.IndexGeändert);
        QCOMPARE(t.u.p.index.IndexEintrag[1].TAG_Gelesen, (std::array<quint8, 3> { 2, 1, 2 }));
        QCOMPARE(t.u.p.index.IndexEintrag[1].Datei_AngefordertAnzahl, 5);
        // Die Arbeitskopie und der Index gleichen sich bis auf die rohen Frames, die nur die Arbeitskopie hält.
        IndexEintrag arbeitskopie = t.u.p.tagEditor.TagEditorEintrag;
        arbeitskopie.Tag_ID3v2_Rest.clear();
        QCOMPARE(arbeitskopie, t.u.p.index.IndexEintrag[1]);

        const auto knöpfe = [&] { return std::pair { t.f.cmdVorherigerAktiv, t.f.cmdNächsterAktiv }; };
        QCOMPARE(knöpfe(), std::pair(false, true));
        NächsteDateiWählen(t.u.p, t.f);
        QCOMPARE(t.Position(), 2);
        QCOMPARE(t.f.txtTitel, QStringLiteral("Titel v1"));
        QCOMPARE(t.f.txtTitelnummer, QString());
        QCOMPARE(knöpfe(), std::pair(true, true));
        NächsteDateiWählen(t.u.p, t.f);
        QCOMPARE(knöpfe(), std::pair(true, false));
        NächsteDateiWählen(t.u.p, t.f);
        QCOMPARE(t.Position(), 3);
        VorherigeDateiWählen(t.u.p, t.f);
        QCOMPARE(t.Position(), 2);
        QCOMPARE(t.f.txtDateinameGewählt, 1);
        QVERIFY(t.u.ui.meldungen.isEmpty());

        Editor eins;
        eins.Datei("a.mp3", Audio(1));
        eins.Öffnen({ 1 });
        QCOMPARE(std::pair(eins.f.cmdVorherigerAktiv, eins.f.cmdNächsterAktiv), std::pair(false, false));
    }

    // Jeder Teil für sich und alle zusammen: was in den Feldern steht, steht
    // danach in der Datei, im Index und wieder in den Feldern; das Audio
    // dazwischen bleibt Byte für Byte.
    void speichern_data()
    {
        QTest::addColumn<int>("teil");
        QTest::addColumn<QString>("geschrieben");  // welche Teile die Datei danach hat
        QTest::newRow("ID3v1") << 1 << "100";
        QTest::newRow("ID3v2") << 2 << "010";
        QTest::newRow("Lyrics3") << 3 << "001";
        QTest::newRow("alle") << 0 << "111";
    }
    void speichern()
    {
        QFETCH(int, teil);
        QFETCH(QString, geschrieben);
        Editor t;
        t.Datei("a.mp3", Audio(1));
        t.Öffnen({ 1 });
        TagEditorFenster& f = t.f;
        QVERIFY(f.cmdTAGSpeichernAktiv && f.cmdTagSpeichernV2Aktiv && f.cmdTAGSpeichernLyricsAktiv);
        f.txtTitel = QStringLiteral("Grün");
        f.txtTitelnummer = QStringLiteral("7");
        f.cboMusikrichtung.gewählt = 0;
        f.txtv2Titel = QStringLiteral("Ein langer Titel mit Ümläuten – und mehr");
        f.cbov2Musikrichtung.text = QStringLiteral("rock");
        f.hscrlv2Qualität = 200;
        f.txtLiedertext = QStringLiteral("Erste Zeile\r\nZweite Zeile");
        t.u.p.index.IndexGeändert = false;

        switch (teil) {
        case 0: AllesSpeichern(t.u.p, f); break;
        case 1: TAGAnzeigeInfosSpeichern(t.u.p, f, TagTeil::ID3v1, false); break;
        case 2: TAGAnzeigeInfosSpeichern(t.u.p, f, TagTeil::ID3v2, false); break;
        default: TAGAnzeigeInfosSpeichern(t.u.p, f, TagTeil::Lyrics3, false); break;
        }
        QVERIFY(f.TagSpeichernErfolg);
        QVERIFY(t.u.p.index.IndexGeändert);
        QCOMPARE(t.u.ui.meldungen.size(), 0);

        const IndexEintrag datei = t.Gelesen(1);
        QCOMPARE(QString::number(datei.TAG_Gelesen[0]) + QString::number(datei.TAG_Gelesen[1])
                + QString::number(datei.TAG_Gelesen[2]),
            QString(geschrieben).replace('0', '2'));
        const IndexEintrag& index = t.u.p.index.IndexEintrag[1];
        if (geschrieben[0] == u'1') {
            QCOMPARE(QString(datei.Tag_ID3v1_Titel), QStringLiteral("Grün"));
            QCOMPARE(QString(datei.Tag_ID3v1_Track), QStringLiteral("7"));
            QCOMPARE(QString(index.Tag_ID3v1_Track), QStringLiteral("7"));
            QCOMPARE(f.txtTitelnummer, QStringLiteral("7"));
        }
        if (geschrieben[1] == u'1') {
            QCOMPARE(QString(datei.Tag_ID3v2_TIT2), f.txtv2Titel);
            QCOMPARE(QString(datei.Tag_ID3v2_TCON), QStringLiteral("(17)rock"));
            QCOMPARE(datei.Tag_ID3v2_Qualität, quint8(200));
            QCOMPARE(f.cbov2Musikrichtung.text, QStringLiteral("Rock"));
        }
        if (geschrieben[2] == u'1')
            QCOMPARE(QString(datei.Tag_Lyrics_Text), QStringLiteral("Erste Zeile\r\nZweite Zeile"));
        // Der Index hat die Teile, wie die Datei sie jetzt hält, und alles,
        // was nur im Index steht.
        QCOMPARE(index.TAG_Gelesen, datei.TAG_Gelesen);
        QCOMPARE(index.Tag_ID3v2_TIT2, datei.Tag_ID3v2_TIT2);
        QCOMPARE(index.Datei_AngefordertAnzahl, 5);
        QCOMPARE(QString(index.Datei_HinzugefügtAm), QStringLiteral("01.02.2003"));
        QCOMPARE(t.u.p.tagEditor.TagEditorEintrag, index);
        QVERIFY(Inhalt(t.pfade[0]).contains(Audio(1)));
    }

    // Ein Bild und ein unbekannter Frame überstehen jedes Speichern Byte für Byte.
    void bildUndUnbekannterFrameBleiben_data()
    {
        QTest::addColumn<int>("teil");
        QTest::newRow("ID3v2") << 2;
        QTest::newRow("alle") << 0;
        QTest::newRow("ID3v1, dann ID3v2") << 1;
    }
    void bildUndUnbekannterFrameBleiben()
    {
        QFETCH(int, teil);
        Editor t;
        t.Datei("a.mp3", v2Tag + Audio(1) + lyricsTag + v1Tag);
        t.Öffnen({ 1 });
        t.f.txtv2Titel = QStringLiteral("Neu");
        t.f.txtTitel = QStringLiteral("Neu v1");
        if (teil == 1) {
            TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v1, false);
            t.f.txtv2Titel = QStringLiteral("Neu");
        }
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, teil == 0 ? TagTeil::Alle : TagTeil::ID3v2, false);
        QVERIFY(t.f.TagSpeichernErfolg);
        const QByteArray nachher = Inhalt(t.pfade[0]);
        QVERIFY(nachher.contains(cover));
        QVERIFY(nachher.contains(unbekannt));
        QVERIFY(nachher.contains(Audio(1)));
        QCOMPARE(QString(t.Gelesen(1).Tag_ID3v2_TIT2), QStringLiteral("Neu"));
        // Die Infozeile nennt die Frames ohne eigenes Feld; der Index hält sie nicht.
        QVERIFY(t.f.lblID3v2Info.contains(QStringLiteral("weitere, hier nicht angezeigte Felder")));
        QVERIFY(t.u.p.index.IndexEintrag[1].Tag_ID3v2_Rest.isEmpty());
    }

    // Beim Weitergehen und Schließen speichert der Editor die Teile mit
    // Häkchen; einen leeren Teil nur in eine Datei, die ihn schon hat.
    void automatischSpeichern_data()
    {
        QTest::addColumn<bool>("haken");
        QTest::addColumn<bool>("schliessen");
        QTest::newRow("Häkchen, weiter") << true << false;
        QTest::newRow("Häkchen, schließen") << true << true;
        QTest::newRow("ohne Häkchen, weiter") << false << false;
    }
    void automatischSpeichern()
    {
        QFETCH(bool, haken);
        QFETCH(bool, schliessen);
        Editor t;
        t.u.p.einstellungen.intEinstellungenTAGAutomatischSpeichern = haken ? 1 : 0;
        t.u.p.einstellungen.intEinstellungenTAGAutomatischSpeichernV2 = 1;
        t.u.p.einstellungen.intEinstellungenTAGAutomatischSpeichernLyrics = 1;
        t.Datei("a.mp3", Audio(1));
        t.Datei("b.mp3", Audio(2));
        t.Öffnen({ 1, 2 });
        QCOMPARE(t.f.chkAutomatischSpeichern, haken);
        // ID3v2 hält nur die Hinweise, der Liedtext ist leer: beides zählt nicht.
        QCOMPARE(t.f.txtv2Software, ID3v2SoftwareHinweis(t.u.p));
        t.f.txtTitel = QStringLiteral("Neu");
        if (schliessen)
            EditorSchließen(t.u.p, t.f);
        else
            NächsteDateiWählen(t.u.p, t.f);
        const IndexEintrag a = t.Gelesen(1);
        QCOMPARE(a.TAG_Gelesen, (std::array<quint8, 3> { quint8(haken ? 1 : 2), 2, 2 }));
        QCOMPARE(QString(a.Tag_ID3v1_Titel), haken ? QStringLiteral("Neu") : QString());
        QCOMPARE(t.u.p.index.IndexEintrag[1].TAG_Gelesen, a.TAG_Gelesen);
        if (schliessen) {
            QVERIFY(!t.f.sichtbar);
            t.f.chkAutomatischSpeichern = !haken;
            t.Öffnen({ 2 });
            QCOMPARE(t.f.chkAutomatischSpeichern, haken);
        }
    }

    // Ein Teil mit Häkchen wird beim Weitergehen auch ohne Änderung des
    // Benutzers neu geschrieben: mit dem Hinweis im leeren Feld "Software".
    void automatischOhneAenderung()
    {
        Editor t;
        t.u.p.einstellungen.intEinstellungenTAGAutomatischSpeichernV2 = 1;
        t.Datei("a.mp3", v2Tag + Audio(1));
        t.Datei("b.mp3", Audio(2));
        t.Öffnen({ 1, 2 });
        NächsteDateiWählen(t.u.p, t.f);
        const IndexEintrag a = t.Gelesen(1);
        QCOMPARE(QString(a.Tag_ID3v2_TSSE), ID3v2SoftwareHinweis(t.u.p));
        QCOMPARE(QString(a.Tag_ID3v2_TIT2), QStringLiteral("Alt"));
        QVERIFY(Inhalt(t.pfade[0]).contains(cover));
    }

    // Nach dem Speichern zeigt die Ergebnisliste die Zeile neu, und die Beschreibung folgt.
    void zeileFolgt()
    {
        Editor t;
        t.Datei("a.mp3", Audio(1));
        t.Datei("b.mp3", Audio(2));
        Programm& p = t.u.p;
        SpaltenAnsicht ansicht;
        bool geändert = false;
        SpaltenAnpassen(p, ansicht, geändert);
        p.ergebnisliste.SpaltenÜbernehmen(ansicht);
        TrefferVorbereiten(p);
        for (qint16& treffer : p.index.IndexTreffer)
            treffer = 1;
        p.index.TrefferErster = 1;
        p.index.TrefferLetzter = 2;
        ListeErstellen(p, p.ergebnisliste, true);
        int beschrieben = 0;
        p.ergebnisliste.auswahlAnzeigen = [&] { ++beschrieben; };
        QSignalSpy neu(&p.ergebnisliste, &QAbstractItemModel::dataChanged);

        t.Öffnen({ 2 });
        t.f.txtInterpret = QStringLiteral("Neuer Interpret");
        TAGAnzeigeInfosSpeichern(p, t.f, TagTeil::ID3v1, false);
        QVERIFY(!neu.isEmpty());
        QCOMPARE(neu.last().at(0).toModelIndex().row(), 1);
        QCOMPARE(beschrieben, 1);
        QVERIFY(p.ergebnisliste.Zelltext(1, 2).contains(QStringLiteral("Neuer Interpret")));
    }

    void nichtMpegEndung_data()
    {
        QTest::addColumn<QString>("knoepfe");  // welche Speichern-Knöpfe frei sind
        QTest::addColumn<int>("fragen");
        QTest::newRow("alle drei frei: eine Frage") << "111" << 1;
        QTest::newRow("zwei frei: je eine") << "110" << 2;
    }
    void nichtMpegEndung()
    {
        QFETCH(QString, knoepfe);
        QFETCH(int, fragen);
        Editor t;
        const QByteArray vorher = Audio(1);
        t.Datei("a.xyz", vorher);
        t.Öffnen({ 1 });
        QVERIFY(!t.f.cmdTAGSpeichernAktiv);
        t.f.cmdTAGSpeichernAktiv = knoepfe[0] == u'1';
        t.f.cmdTagSpeichernV2Aktiv = knoepfe[1] == u'1';
        t.f.cmdTAGSpeichernLyricsAktiv = knoepfe[2] == u'1';
        t.f.txtTitel = QStringLiteral("T");
        const IndexEintrag index = t.u.p.index.IndexEintrag[1];
        t.u.ui.antworten = std::deque<Antwort>(size_t(fragen), Antwort::Nein);
        AllesSpeichern(t.u.p, t.f);
        QCOMPARE(t.u.ui.meldungen.size(), fragen);
        QCOMPARE(t.u.ui.meldungen[0].text,
            QStringLiteral("Sie sollten TAGs nur in Dateien des Typs 'MPEG Audio/AAC' speichern.\n"
                           "Der Datei-Typ konnte anhand der Dateiendung nicht als passend erkannt werden.\n\n"
                           "Möchten Sie trotzdem speichern (nicht empfohlen)?"));
        QCOMPARE(t.u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(t.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(Inhalt(t.pfade[0]), vorher);
        QCOMPARE(t.u.p.index.IndexEintrag[1], index);
        QCOMPARE(t.f.txtTitel, QStringLiteral("T"));
        QVERIFY(!t.f.TagSpeichernErfolg);

        t.u.ui.antworten = { Antwort::Ja };
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v1, false);
        QVERIFY(t.f.TagSpeichernErfolg);
        QVERIFY(Inhalt(t.pfade[0]).right(128).startsWith("TAGT "));
    }

    // Eine Datei, die seit dem Hinzufügen verschwunden ist: gezeigt wird, dass
    // es sie nicht mehr gibt; der Index-Eintrag mit Abspielzahl und Tags bleibt.
    void verschwundeneDatei()
    {
        Editor t;
        t.Datei("a.mp3", Audio(1));
        IndexEintrag& e = t.u.p.index.IndexEintrag[1];
        e.TAG_Gelesen = { 1, 2, 2 };
        e.Tag_ID3v1_Titel = QStringLiteral("Bleibt");
        const IndexEintrag vorher = e;
        QVERIFY(QFile::remove(t.pfade[0]));
        t.Öffnen({ 1 });
        QCOMPARE(t.gezeigt, 1);
        QCOMPARE(t.f.lblTrackInfos, QStringLiteral("Diese Datei existiert nicht (mehr)."));
        QVERIFY(!t.f.cmdTAGSpeichernAktiv && !t.f.cmdTagSpeichernV2Aktiv && !t.f.cmdTAGSpeichernLyricsAktiv);
        QCOMPARE(t.u.p.index.IndexEintrag[1], vorher);
        QVERIFY(!t.u.p.index.IndexGeändert);
        EditorSchließen(t.u.p, t.f);
        QCOMPARE(t.u.p.index.IndexEintrag[1], vorher);
    }

    // Nach dem Speichern halten der Index, die Arbeitskopie und die Felder,
    // was ein neues Zeigen derselben Datei aus ihr liest, auf jedem Weg der
    // Schreiber (an Ort und Stelle, angehängt, ganz neu, alle Teile).
    void wieFrischGelesen_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("teil");  // 0 alle, 1 ID3v1, 2 ID3v2, 3 Lyrics3
        QTest::addColumn<bool>("v1Entfernt");
        QTest::addColumn<QString>("liedertext");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hinweise");
        // Ein anderes Programm schreibt nach dem Öffnen diesen ID3v2-Tag vor die Audiodaten; leer: keins.
        QTest::addColumn<QByteArray>("fremderV2");
        const QByteArray langeLyrics
            = bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", QByteArray(300, 'l')));
        const QString neu = QStringLiteral("neu");
        const QString mp3 = QStringLiteral("a.mp3");
        QTest::newRow("ID3v2 in seinen Platz")
            << v2Tag + Audio(1) + v1Tag << 2 << false << neu << mp3 << false << QByteArray();
        QTest::newRow("ID3v2 ganz neu") << bau::Id3v2(3, bau::Text23("TIT2", "A"), 0) + Audio(1) << 2 << false << neu
                                        << mp3 << false << QByteArray();
        QTest::newRow("ID3v2 vor eine Datei ohne Tag")
            << Audio(1) + v1Tag << 2 << false << neu << mp3 << false << QByteArray();
        QTest::newRow("ID3v1 über den alten Block")
            << Audio(1) + v1Tag << 1 << false << neu << mp3 << false << QByteArray();
        QTest::newRow("ID3v1 angehängt") << v2Tag + Audio(1) << 1 << false << neu << mp3 << false << QByteArray();
        QTest::newRow("Lyrics3 länger, an Ort und Stelle")
            << Audio(1) + lyricsTag + v1Tag << 3 << false << QString(150, QLatin1Char('n')) << mp3 << false
            << QByteArray();
        QTest::newRow("Lyrics3 kürzer, ganz neu")
            << Audio(1) + langeLyrics + v1Tag << 3 << false << neu << mp3 << false << QByteArray();
        QTest::newRow("alle in eine Datei mit allen")
            << v2Tag + Audio(1) + lyricsTag + v1Tag << 0 << false << neu << mp3 << false << QByteArray();
        QTest::newRow("alle in eine Datei ohne Tag") << Audio(1) << 0 << false << neu << mp3 << false << QByteArray();
        // Der Leser liest hier keinen Tag: der Zustand kommt vom Schreiben.
        QTest::newRow("ID3v1 in eine Datei anderer Art")
            << Audio(1) << 1 << false << neu << "a.xyz" << false << QByteArray();
        QTest::newRow("ID3v2 nach entferntem ID3v1")
            << v2Tag + Audio(1) + v1Tag << 2 << true << neu << mp3 << false << QByteArray();
        // Mit den Hinweisen, die der Editor in leere ID3v2-Felder schreibt:
        // sie sind nicht in der Datei, also auch nicht im Eintrag.
        QTest::newRow("Lyrics3 mit Hinweisen")
            << v2Tag + Audio(1) + lyricsTag << 3 << false << neu << mp3 << true << QByteArray();
        QTest::newRow("ID3v1 mit Hinweisen") << v2Tag + Audio(1) << 1 << false << neu << mp3 << true << QByteArray();
        // Gespeichert wird nur der Liedertext; der ID3v2-Tag, den der Editor
        // nicht schrieb, kommt dennoch aus der Datei, wie sie jetzt ist.
        QTest::newRow("Lyrics3, der ID3v2-Tag von einem anderen Programm geändert")
            << v2Tag + Audio(1) + lyricsTag + v1Tag << 3 << false << neu << mp3 << false
            << bau::Id3v2(3, bau::Text23("TIT2", "Fremd") + bau::Text23("TPE1", "Anderes Programm") + cover, 32);
    }
    void wieFrischGelesen()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, teil);
        QFETCH(bool, v1Entfernt);
        QFETCH(QString, liedertext);
        QFETCH(QString, name);
        QFETCH(bool, hinweise);
        QFETCH(QByteArray, fremderV2);
        Editor t;
        t.u.p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben = hinweise ? 1 : 0;
        Programm& p = t.u.p;
        t.Datei(name, inhalt);
        const bool mpeg = name.endsWith(u".mp3");
        if (!mpeg) {
            // Noch nie gelesen: nur das Schreiben sagt, dass die Datei den Teil jetzt hat.
            p.index.IndexEintrag[1].TAG_Gelesen = { 0, 0, 0 };
            t.u.ui.antworten = { Antwort::Ja };
        }
        t.Öffnen({ 1 });
        if (v1Entfernt)
            QVERIFY(TAGEntfernen(p, p.tagEditor, t.pfade[0], true));
        if (!fremderV2.isEmpty())
            QVERIFY(Anlegen(t.pfade[0], fremderV2 + Inhalt(t.pfade[0]).mid(v2Tag.size())));
        // Nur die Teile, die gespeichert werden: was in den anderen Feldern
        // steht, bleibt dort stehen, ohne in den Eintrag zu kommen.
        if (teil == 0 || teil == 1)
            t.f.txtTitel = QStringLiteral("Neu v1");
        if (teil == 0 || teil == 2)
            t.f.txtv2Titel = teil == 2 ? QString(200, QLatin1Char('t')) : QStringLiteral("Neu v2");
        if (teil == 0 || teil == 3)
            t.f.txtLiedertext = liedertext;
        const TagTeil teile[] = { TagTeil::Alle, TagTeil::ID3v1, TagTeil::ID3v2, TagTeil::Lyrics3 };
        TAGAnzeigeInfosSpeichern(p, t.f, teile[teil], false);
        QVERIFY(t.f.TagSpeichernErfolg);
        QCOMPARE(t.u.ui.meldungen.size(), mpeg ? 0 : 1);
        QVERIFY(Inhalt(t.pfade[0]) != inhalt);

        const IndexEintrag index = p.index.IndexEintrag[1];
        const IndexEintrag arbeit = p.tagEditor.TagEditorEintrag;
        for (int k = 1; k <= 3; ++k)
            if (teil == 0 || teil == k)
                QCOMPARE(index.TAG_Gelesen[k - 1], quint8(1));
        const TagEditorFenster felder = t.f;
        QCOMPARE(TagEditorEintragZeigen(p, t.f, 1, QStringLiteral("1111"), false), ZeigenErgebnis::Gezeigt);
        const auto glieder
            = [](const IndexEintrag& e) { return EintragGlieder(e, [](const QString& text) { return text; }); };
        QCOMPARE(glieder(index), glieder(p.index.IndexEintrag[1]));
        QCOMPARE(glieder(arbeit), glieder(p.tagEditor.TagEditorEintrag));
        QCOMPARE(arbeit, p.tagEditor.TagEditorEintrag);
        QCOMPARE(felder.lblTrackInfos, t.f.lblTrackInfos);
        QCOMPARE(felder.lblID3v2Info, t.f.lblID3v2Info);
        // Die Seite eines Teils, der nicht gespeichert wurde, behält, was sie zeigte.
        if (fremderV2.isEmpty()) {
            QCOMPARE(felder.txtv2Titel, t.f.txtv2Titel);
            QCOMPARE(felder.txtv2Software, t.f.txtv2Software);
        }
        QCOMPARE(felder.txtTitel, t.f.txtTitel);
        QCOMPARE(felder.txtLiedertext, t.f.txtLiedertext);
    }

    // Ein abgebrochenes Speichern der Datei, das sich nicht nachholen lässt,
    // hält alle Teile eines Speicherns auf: eine Meldung, nichts geschrieben.
    void offenesSpeichernEinmalGemeldet()
    {
        Editor t;
        t.Datei("a.mp3", v2Tag + Audio(1) + v1Tag);
        t.Öffnen({ 1 });
        const gesperrt::GesperrtesSpeichern sperre(
            t.u.p, t.pfade[0], bau::Id3v1("Halb geschrieben", "", "", "", "", 1));
        if (!sperre.gesperrt())
            QSKIP("Die Datei lässt sich hier nicht schützen.");
        t.f.txtTitel = QStringLiteral("Neu v1");
        t.f.txtv2Titel = QStringLiteral("Neu v2");
        t.f.txtLiedertext = QStringLiteral("neu");
        AllesSpeichern(t.u.p, t.f);
        QCOMPARE(t.u.ui.meldungsTexte(), QStringList { gesperrt::GesperrtesSpeichern::Meldung(t.pfade[0]) });
        QVERIFY(!t.f.TagSpeichernErfolg);
        QCOMPARE(Inhalt(t.pfade[0]), sperre.inhalt);
    }

    // Lehnt der Schreiber ab, sagt er warum; die Datei, der Index-Eintrag und
    // die übrigen Teile bleiben, wie sie waren, und die Felder zeigen die Datei.
    void schreiberLehntAb()
    {
        Editor t;
        t.Datei("a.mp3", Audio(1) + v1Tag);
        t.Öffnen({ 1 });
        const IndexEintrag vorher = t.u.p.index.IndexEintrag[1];
        t.u.p.index.IndexGeändert = false;
        QVERIFY(QFile::remove(t.pfade[0]));
        t.f.txtTitel = QStringLiteral("Neu");
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v1, false);
        QCOMPARE(t.u.ui.meldungsTexte(),
            QStringList { "Der ID3v1-TAG der Datei '" + t.pfade[0]
                + "' konnte nicht gespeichert werden.\nDie Datei existiert nicht." });
        QCOMPARE(t.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY(!t.f.TagSpeichernErfolg);
        QCOMPARE(t.u.p.index.IndexEintrag[1], vorher);
        QVERIFY(!t.u.p.index.IndexGeändert);
    }

    // Geschriebenes liest ein unabhängiger Leser genauso.
    void orakel()
    {
        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        Editor t;
        t.Datei("a.mp3", v2Tag + Audio(1));
        t.Öffnen({ 1 });
        t.f.txtTitel = QStringLiteral("Größe");
        t.f.txtInterpret = QStringLiteral("Interpret");
        t.f.txtTitelnummer = QStringLiteral("12");
        t.f.txtJahr = QStringLiteral("2001");
        for (qsizetype i = 0; i < t.f.cboMusikrichtung.zeilen.size(); ++i)
            if (t.f.cboMusikrichtung.zeilen[i].text == u"Rock")
                t.f.cboMusikrichtung.gewählt = qint32(i);
        t.f.txtv2Titel = QStringLiteral("Ärger – 東京");
        t.f.txtv2Interpret = QStringLiteral("Ünal");
        t.f.txtv2Kommentar = QStringLiteral("schön");
        t.f.txtv2Titelnummer = QStringLiteral("3/9");
        t.f.cbov2Musikrichtung.text = QStringLiteral("Rock");
        t.f.hscrlv2Qualität = 64;
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::Alle, false);
        QVERIFY(t.f.TagSpeichernErfolg);

        const QString skript = QStringLiteral(
            "import sys, json\n"
            "from mutagen.id3 import ID3, ParseID3v1\n"
            "t = ID3(sys.argv[1])\n"
            "d = open(sys.argv[1], 'rb').read()\n"
            "v1 = ParseID3v1(d[-128:])\n"
            "print(json.dumps({'version': t.version[1], 'TIT2': str(t['TIT2']), 'TPE1': str(t['TPE1']),\n"
            "  'COMM': str(t.getall('COMM')[0]), 'TRCK': str(t['TRCK']), 'TCON': t['TCON'].genres[0],\n"
            "  'POPM': t.getall('POPM')[0].rating, 'APIC': len(t.getall('APIC')),\n"
            "  'v1TIT2': str(v1['TIT2']), 'v1TPE1': str(v1['TPE1']), 'v1TRCK': str(v1['TRCK']),\n"
            "  'v1TDRC': str(v1['TDRC']), 'v1TCON': v1['TCON'].genres[0]}))\n");
        const QString ausgabe = PythonAusgabe(python, skript, { t.pfade[0] });
        const QJsonObject o = QJsonDocument::fromJson(ausgabe.toUtf8()).object();
        QVERIFY2(!o.isEmpty(), qPrintable(ausgabe));
        QCOMPARE(o["version"].toInt(), 3);
        QCOMPARE(o["TIT2"].toString(), t.f.txtv2Titel);
        QCOMPARE(o["TPE1"].toString(), QStringLiteral("Ünal"));
        QCOMPARE(o["COMM"].toString(), QStringLiteral("schön"));
        QCOMPARE(o["TRCK"].toString(), QStringLiteral("3/9"));
        QCOMPARE(o["TCON"].toString(), QStringLiteral("Rock"));
        QCOMPARE(o["POPM"].toInt(), 64);
        QCOMPARE(o["APIC"].toInt(), 1);
        QCOMPARE(o["v1TIT2"].toString(), QStringLiteral("Größe"));
        QCOMPARE(o["v1TPE1"].toString(), QStringLiteral("Interpret"));
        QCOMPARE(o["v1TRCK"].toString(), QStringLiteral("12"));
        QCOMPARE(o["v1TDRC"].toString(), QStringLiteral("2001"));
        QCOMPARE(o["v1TCON"].toString(), QStringLiteral("Rock"));
    }

    // Der Entferner zeigt die Datei im offenen Editor neu, ohne die Felder des
    // entfernten Teils stehen zu lassen.
    void entfernerFrischtAuf()
    {
        Editor t;
        t.Datei("a.mp3", v2Tag + Audio(1) + v1Tag);
        t.Öffnen({ 1 });
        QCOMPARE(t.f.txtTitel, QStringLiteral("Titel v1"));
        QVERIFY(TAGEntfernen(t.u.p, t.u.p.tagEditor, t.pfade[0], true));
        QCOMPARE(t.f.txtTitel, QString());
        QCOMPARE(t.f.optOptionenFarbe[0], SeiteOhneTagFarbe);
        QCOMPARE(t.f.txtv2Titel, QStringLiteral("Alt"));
        QCOMPARE(t.u.p.index.IndexEintrag[1].TAG_Gelesen[0], quint8(2));
    }
};

QTEST_GUILESS_MAIN(tst_TagEditor)
#include "tst_TagEditor.moc"
