// Der Tag-Editor ohne Fenster, wenn das Medium einer Datei fehlt: beim
// Öffnen und Weitergehen, beim Speichern eines Teils und aller Teile, ohne
// Eintrag an der Position, und welches Medium der Eintrag danach nennt.
#include "tageditor/TagEditorAufbau.h"

#include <QtTest>

using namespace schreiben;

class tst_TagEditorMedium : public QObject {
    Q_OBJECT

private slots:
    // Nicht erreichbare Dateien: übersprungen geht es zur nächsten; die
    // letzte übersprungen oder abgebrochen, schließt sich der Editor (beim
    // Öffnen erscheint er gar nicht).
    void nichtErreichbar_data()
    {
        QTest::addColumn<QList<int>>("stick");  // welche der drei Dateien auf dem fehlenden Stick liegen
        QTest::addColumn<QList<qint16>>("antworten");
        QTest::addColumn<int>("gezeigt");  // Position nach dem Öffnen, 0 = nicht gezeigt
        QTest::newRow("erste übersprungen") << QList<int> { 1 } << QList<qint16> { 1 } << 2;
        QTest::newRow("alle übersprungen") << QList<int> { 1, 2, 3 } << QList<qint16> { 1, 1, 1 } << 0;
        QTest::newRow("abgebrochen") << QList<int> { 1, 2 } << QList<qint16> { 2 } << 0;
    }
    void nichtErreichbar()
    {
        QFETCH(QList<int>, stick);
        QFETCH(QList<qint16>, antworten);
        QFETCH(int, gezeigt);
        Editor t;
        t.laufwerke.finden(t.u.pfad("stick"))->eingelegt = false;
        for (int i = 1; i <= 3; ++i)
            t.Datei(QStringLiteral("%1%2.mp3").arg(stick.contains(i) ? "stick/" : "").arg(i), Audio(i));
        const IndexEintrag vorher = t.u.p.index.IndexEintrag[1];
        t.mediumAntworten.assign(antworten.begin(), antworten.end());
        t.Öffnen({ 1, 2, 3 });
        QVERIFY(t.mediumAntworten.empty());
        QCOMPARE(t.gezeigt, gezeigt ? 1 : 0);
        QCOMPARE(t.f.DateiGezeigt, gezeigt != 0);
        if (gezeigt) {
            QCOMPARE(t.Position(), gezeigt);
            QCOMPARE(t.f.txtDateinameGewählt, gezeigt - 1);
        }
        QCOMPARE(t.u.p.index.IndexEintrag[1], vorher);
    }

    // Im offenen Editor: die mittlere Datei übersprungen zeigt die nächste,
    // die letzte übersprungen schließt ihn.
    void weiterBeiFehlendemMedium()
    {
        Editor t;
        t.laufwerke.finden(t.u.pfad("stick"))->eingelegt = false;
        t.Datei("1.mp3", Audio(1));
        t.Datei("stick/2.mp3", Audio(2));
        t.Datei("3.mp3", Audio(3));
        t.Datei("stick/4.mp3", Audio(4));
        t.Öffnen({ 1, 2, 3, 4 });
        t.mediumAntworten = { 1 };
        NächsteDateiWählen(t.u.p, t.f);
        QCOMPARE(t.Position(), 3);
        QVERIFY(t.f.sichtbar);
        t.mediumAntworten = { 1 };
        NächsteDateiWählen(t.u.p, t.f);
        QVERIFY(!t.f.sichtbar);
        QVERIFY(!t.f.DateiGezeigt);
    }

    // Ist die Datei beim Speichern nicht zu erreichen, wird nichts geschrieben
    // und nichts zurückgelesen; der Index-Eintrag bleibt ganz. Das gilt auch
    // für eine Datei, die unter dem leeren Platz des Sticks liegt (ein anderes
    // Programm ließ sie dort): sie ist nicht die auf dem Stick, auch wenn er
    // keine Bezeichnung hat, die sich von keiner unterschiede.
    void speichernOhneMedium_data()
    {
        QTest::addColumn<QString>("bezeichnung"); // des Sticks, wie der Eintrag sie kennt
        QTest::newRow("Stick mit Bezeichnung") << "STICK";
        QTest::newRow("Stick ohne Bezeichnung") << "";
    }
    void speichernOhneMedium()
    {
        QFETCH(QString, bezeichnung);
        Editor t;
        t.laufwerke.finden(t.u.pfad("stick"))->bezeichnung = bezeichnung;
        t.Datei("stick/a.mp3", Audio(1));
        t.u.p.index.IndexEintrag[1].Datei_Wechselmedium = bezeichnung;
        t.Öffnen({ 1 });
        const IndexEintrag vorher = t.u.p.index.IndexEintrag[1];
        t.laufwerke.finden(t.u.pfad("stick"))->eingelegt = false;
        t.mediumAntworten = { 1 };
        t.f.txtTitel = QStringLiteral("Neu");
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v1, false);
        QVERIFY(t.mediumAntworten.empty());
        QVERIFY(!t.f.TagSpeichernErfolg);
        QCOMPARE(Inhalt(t.pfade[0]), Audio(1));
        QCOMPARE(t.u.p.index.IndexEintrag[1], vorher);
        QCOMPARE(t.f.txtTitel, QStringLiteral("Neu"));
    }

    // "Alles speichern" Teil für Teil (ein Knopf ist gesperrt), während das
    // Medium fehlt: jeder Teil prüft die Datei für sich, "Überspringen" gilt
    // so einem Teil; "Vorgang abbrechen" beendet das Ganze, kein Teil fragt
    // danach noch einmal. Geschrieben wird nichts, die Felder bleiben.
    void allesSpeichernOhneMedium_data()
    {
        QTest::addColumn<QList<qint16>>("antworten"); // 1 überspringen, 2 abbrechen
        QTest::newRow("Vorgang abbrechen") << QList<qint16> { 2 };
        QTest::newRow("Überspringen") << QList<qint16> { 1, 1 };
    }
    void allesSpeichernOhneMedium()
    {
        QFETCH(QList<qint16>, antworten);
        Editor t;
        const QByteArray inhalt = v2Tag + Audio(1) + lyricsTag + v1Tag;
        t.Datei("stick/a.mp3", inhalt);
        t.Öffnen({ 1 });
        const IndexEintrag vorher = t.u.p.index.IndexEintrag[1];
        t.laufwerke.finden(t.u.pfad("stick"))->eingelegt = false;
        t.f.txtTitel = QStringLiteral("Neu");
        t.f.txtv2Titel = QStringLiteral("Neu v2");
        t.f.txtLiedertext = QStringLiteral("Neu la");
        t.f.cmdTAGSpeichernAktiv = false;
        t.mediumAntworten.assign(antworten.begin(), antworten.end());
        AllesSpeichern(t.u.p, t.f);
        QVERIFY(t.mediumAntworten.empty());
        QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(Inhalt(t.pfade[0]), inhalt);
        QCOMPARE(t.u.p.index.IndexEintrag[1], vorher);
        QCOMPARE(t.f.txtv2Titel, QStringLiteral("Neu v2"));
        QCOMPARE(t.f.txtLiedertext, QStringLiteral("Neu la"));
    }

    // Ohne gültigen Eintrag an der Position (während ein Entferner die Datei
    // umschreibt, steht sie auf 0) wird nichts gefragt, geschrieben oder gelesen.
    void speichernOhneEintrag_data()
    {
        QTest::addColumn<qint32>("position");
        QTest::addColumn<qint32>("eintrag");  // an Position 1
        QTest::newRow("Position 0") << 0 << 1;
        QTest::newRow("Eintrag nicht mehr im Index") << 1 << 7;
    }
    void speichernOhneEintrag()
    {
        QFETCH(qint32, position);
        QFETCH(qint32, eintrag);
        Editor t;
        t.Datei("a.mp3", v2Tag + Audio(1));
        t.Öffnen({ 1 });
        const IndexEintrag index = t.u.p.index.IndexEintrag[1];
        const IndexEintrag arbeit = t.u.p.tagEditor.TagEditorEintrag;
        t.u.p.index.IndexGeändert = false;
        t.u.p.tagEditor.TagEditorPosition = position;
        t.u.p.tagEditor.TagEditorPositionen[1] = eintrag;
        t.f.txtv2Titel = QStringLiteral("Neu");
        t.f.TagSpeichernErfolg = true;
        QCOMPARE(TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::Alle, false), TeilSpeichernErgebnis::Übergangen);
        QVERIFY(!t.f.TagSpeichernErfolg);
        QVERIFY(t.u.ui.meldungen.isEmpty());
        QCOMPARE(Inhalt(t.pfade[0]), v2Tag + Audio(1));
        QCOMPARE(t.u.p.index.IndexEintrag[1], index);
        QCOMPARE(t.u.p.tagEditor.TagEditorEintrag, arbeit);
        QVERIFY(!t.u.p.index.IndexGeändert);
        QCOMPARE(t.f.txtv2Titel, QStringLiteral("Neu"));
    }

    // Nach dem Speichern nennt der Eintrag das Medium, das jetzt im Laufwerk
    // liegt: auch wenn der Stick beim Speichern erst auf die Frage hin kam
    // oder ein anderer Stick unter demselben Platz steckt.
    void mediumNachSpeichern_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("bezeichnung");  // des Sticks beim Speichern
        QTest::addColumn<bool>("erstAufFrage");     // er steckt erst, wenn gefragt wird
        QTest::addColumn<QString>("medium");
        QTest::newRow("Systemplatte") << "a.mp3" << "STICK" << false << "";
        QTest::newRow("Stick") << "stick/a.mp3" << "STICK" << false << "STICK";
        QTest::newRow("auf die Frage eingelegt") << "stick/a.mp3" << "STICK" << true << "STICK";
        QTest::newRow("anderer Stick, auf die Frage") << "stick/a.mp3" << "NEU" << true << "NEU";
    }
    void mediumNachSpeichern()
    {
        QFETCH(QString, datei);
        QFETCH(QString, bezeichnung);
        QFETCH(bool, erstAufFrage);
        QFETCH(QString, medium);
        Editor t;
        t.Datei(datei, Audio(1));
        t.Öffnen({ 1 });
        FalscheLaufwerke::Laufwerk& stick = *t.laufwerke.finden(t.u.pfad("stick"));
        stick.eingelegt = !erstAufFrage;
        stick.bezeichnung = bezeichnung;
        if (erstAufFrage) {
            // Der Benutzer steckt den Stick ein und sagt, er sei da.
            t.u.p.wechselmedien.WarteDialog = [&](const QString&) {
                stick.eingelegt = true;
                t.u.p.wechselmedien.NichtVerfügbarWahl = 0;
            };
        }
        t.f.txtv2Titel = QStringLiteral("Neu");
        QCOMPARE(TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v2, false), TeilSpeichernErgebnis::Geschrieben);
        QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Datei_Wechselmedium), medium);
        QCOMPARE(QString(t.u.p.tagEditor.TagEditorEintrag.Datei_Wechselmedium), medium);
        QCOMPARE(QString(t.Gelesen(1).Tag_ID3v2_TIT2), QStringLiteral("Neu"));
    }
};

QTEST_GUILESS_MAIN(tst_TagEditorMedium)
#include "tst_TagEditorMedium.moc"
