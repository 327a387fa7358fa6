// Die Fenster des Abspielens: die Leiste des Players im Hauptfenster mit einem
// falschen Player, "Ausführen mit", der Hinweis auf den Player und die Bildanzeige.
#include "mainwindow/frmBildAnzeige.h"
#include "mainwindow/frmHinweiseAudioplayer.h"
#include "mainwindow/frmMain.h"
#include "playback/PlayerZustand.h"
#include "playback/frmAusfuehrenMit.h"
#include "search/SuchIndex.h"
#include "platform/System.h"
#include "support/Dateihilfen.h"
#include "support/FalscherPlayer.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusObjectPath>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

// Dialogs are driven by calling their click handlers directly. Messages shown are read back from
// t.ui and started programs from t.shell.
class tst_frmAbspielFenster : public QObject {
    Q_OBJECT

private slots:
    // Runs against a fake player on a private D-Bus. The test sets properties on the fake and
    // waits with QTRY_* until the window's polling reflects them.
    void leisteFolgtDemPlayer()
    {
        PrivaterBus bus;
        // The test fails here with this hint when no dbus-daemon can be started.
        QVERIFY2(bus.läuft(), "dbus-daemon fehlt (scripts/setup.sh)");
        FalscherPlayer falsch(bus, QStringLiteral("testplayer"));
        QVERIFY(falsch.bereit);
        TestUmgebung t;
        t.p.player.fernsteuerung = std::make_unique<MprisPlayer>(bus.verbindung(QStringLiteral("programm")), 300);
        t.p.einstellungen.strEinstellungenWinampPfad = QStringLiteral("/usr/bin/testplayer");
        frmMain f(t.p);
        f.show();
        // Die Abfrage läuft mit ihrem Zeitgeber: jeder Takt nimmt die Antworten des vorigen.
        f.PlayerAbfrageStarten();
        // Gestoppt und ohne Titel: die Leiste steht, ihre Steuerung noch nicht.
        QTRY_VERIFY(f.fraLinks3->isVisible());
        QVERIFY(!f.cmdAbspielen->isVisible());
        // Length and position are in microseconds. 210'000'000 gives 210 s, shown as 0:03:30, and
        // 65'000'000 gives 0:01:05. The slider works in whole seconds, so its maximum is 210 and
        // its value 65.
        falsch.setzen(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing"));
        falsch.setzen(QStringLiteral("Metadata"), TestTitel(QStringLiteral("/t/1"), 210'000'000));
        falsch.setzen(QStringLiteral("Position"), qlonglong(65'000'000));
        QTRY_COMPARE(f.lblWinampSteuerungTitel->text(), QStringLiteral("Audio-Player - 'Artist - Song'"));
        QVERIFY(f.fraLinks3->isVisible());
        // The tag is "1" while the bar shows a player and "0" after it quits.
        QCOMPARE(f.layout.playerTag, QStringLiteral("1"));
        QCOMPARE(f.lblWinampSteuerungPosition->text(), QStringLiteral("Titelposition - 0:01:05/0:03:30"));
        QCOMPARE(f.cmdAbspielen->text(), QStringLiteral("Pause"));
        QCOMPARE(f.hscrlTrackPos->maximum(), 210);
        QCOMPARE(f.hscrlTrackPos->value(), 65);
        QVERIFY(f.cmdWinampNächster->isVisible());
        QVERIFY(f.tmrScrollUpdate.isActive());

        // Die Verweise der Leiste gehen an den Player.
        falsch.leeren();
        // Commands go through the command table by button name. leeren dropped earlier calls, so
        // exactly Pause then Next are expected, and the play button then offers Spielen.
        f.befehle.Ausführen(QStringLiteral("cmdAbspielen"));
        f.befehle.Ausführen(QStringLiteral("cmdWinampNächster"));
        QCOMPARE(falsch.aufrufe(), (QStringList{"Pause", "Next"}));
        QCOMPARE(f.cmdAbspielen->text(), QStringLiteral("Spielen"));

        // When the fake player ends, the bar hides and its label falls back to the bare
        // "Audio-Player".
        falsch.beenden();
        QTRY_VERIFY(!f.fraLinks3->isVisible());
        QCOMPARE(f.layout.playerTag, QStringLiteral("0"));
        QCOMPARE(f.lblWinampSteuerungTitel->text(), QStringLiteral("Audio-Player"));
        f.tmrScrollUpdate.stop();
    }

    void ausfuehrenMitPrueftDasProgramm_data()
    {
        // wahl chooses the kind of path typed in, and %1 in a message is replaced by that path. An
        // empty message means the path is accepted as a program.
        QTest::addColumn<QString>("wahl");  // "", "ordner", "fehlt", "text", "programm"
        QTest::addColumn<QString>("meldung");
        QTest::newRow("leer") << "" << "Bitte geben Sie ein Programm an.";
        QTest::newRow("Ordner") << "ordner" << "Die angegebene Datei '%1' existiert nicht.";
        QTest::newRow("fehlt") << "fehlt" << "Die angegebene Datei '%1' existiert nicht.";
        QTest::newRow("kein Programm") << "text" << "Die angegebene Datei '%1' ist kein Programm.";
        QTest::newRow("Programm") << "programm" << "";
    }
    void ausfuehrenMitPrueftDasProgramm()
    {
        QFETCH(QString, wahl);
        QFETCH(QString, meldung);
        TestUmgebung t;
        QString pfad;
        // "ordner" is the test directory itself, which is refused with the same message as a
        // missing file. "fehlt" is never created, "text" exists but is not executable, and
        // "programm" is made executable.
        if (wahl == QLatin1String("ordner"))
            pfad = t.pfad(QString());
        else if (wahl == QLatin1String("fehlt"))
            pfad = t.pfad(QStringLiteral("bin/fehlt"));
        else if (wahl == QLatin1String("text"))
            pfad = t.datei(QStringLiteral("liesmich.txt"));
        else if (wahl == QLatin1String("programm"))
            pfad = Ausführbar(t.datei(QStringLiteral("bin/zeiger")));
        Feld<qint32> auswahl;
        for (const char* name : {"a.mp3", "b.jpg", "c.txt"})
            auswahl.anhängen(EintragAnhängen(t.p, t.datei(QStringLiteral("m/") + QLatin1String(name))));
        t.p.hauptfenster.AuswahlEinträge = auswahl;
        t.p.hauptfenster.AuswahlAnzahl = 3;
        t.p.einstellungen.strEinstellungenAusführenPfad = QStringLiteral("/alt");
        // Adds the default file types, so the mp3 and jpg entries count as managed.
        StandardDateitypenErgänzen(t.p.indexOptionen, t.p.konstanten);
        t.ui.antworten.push_back(Antwort::Nein);  // "txt" ist kein verwalteter Typ: nicht anzeigen

        frmAusführenMit d(t.p, nullptr);
        d.txtSuche->setText(pfad);
        FormBild(&d, QStringLiteral("frmAusfuehrenMit"));
        // On a refused path exactly one message appears, the remembered path stays "/alt" and
        // nothing is started.
        d.cmdOk_Click();
        if (!meldung.isEmpty()) {
            QCOMPARE(t.ui.meldungsTexte(), QStringList{meldung.contains(u"%1") ? meldung.arg(pfad) : meldung});
            QCOMPARE(t.p.einstellungen.strEinstellungenAusführenPfad, QStringLiteral("/alt"));
            QVERIFY(t.shell.gestartet.isEmpty());
            return;
        }
        // On success the typed path replaces "/alt" in the settings.
        QCOMPARE(t.p.einstellungen.strEinstellungenAusführenPfad, pfad);
        // Jede verwaltete Datei einzeln, mit ihrem Pfad als einem Argument.
        QCOMPARE(t.shell.gestartet.size(), 2);
        // Two starts for three selected files; the txt file, declined with the queued Nein, is not
        // among them.
        QCOMPARE(t.shell.gestartet[0].argumente, QStringList{t.p.index.IndexPfade[auswahl[1]]});
        QCOMPARE(t.shell.gestartet[1].argumente, QStringList{t.p.index.IndexPfade[auswahl[2]]});
    }

    // Cancel keeps "/alt" and starts nothing, even with a valid program typed in.
    void ausfuehrenMitAbbrechenSpeichertNichts()
    {
        TestUmgebung t;
        t.p.einstellungen.strEinstellungenAusführenPfad = QStringLiteral("/alt");
        frmAusführenMit d(t.p, nullptr);
        d.txtSuche->setText(Ausführbar(t.datei(QStringLiteral("bin/zeiger"))));
        d.cmdAbbrechen_Click();
        QCOMPARE(t.p.einstellungen.strEinstellungenAusführenPfad, QStringLiteral("/alt"));
        QVERIFY(t.shell.gestartet.isEmpty());
    }

    void hinweisSpeichertDasHaekchen_data()
    {
        QTest::addColumn<bool>("angehakt");
        QTest::newRow("wieder zeigen") << true;
        QTest::newRow("nicht mehr") << false;
    }
    void hinweisSpeichertDasHaekchen()
    {
        QFETCH(bool, angehakt);
        TestUmgebung t;
        // The preset 7 must be overwritten with exactly 1 or 0, following the check box.
        t.p.einstellungen.intEinstellungenAudioplayerNachrichtZeigen = 7;
        frmHinweiseAudioplayer h(t.p, nullptr);
        // The hint text embeds the application's title.
        QCOMPARE(h.Label2->text(), QStringLiteral("Sie haben soeben Ihren Audioplayer gestartet. Je nach Art der "
                                                  "Software können Sie diesen über verschiedene Funktionen in ")
                                       + t.p.anwendung.titel + QStringLiteral(" integrieren!"));
        h.chkWiederZeigen->setChecked(angehakt);
        h.cmdOk_Click();
        QCOMPARE(t.p.einstellungen.intEinstellungenAudioplayerNachrichtZeigen, qint16(angehakt ? 1 : 0));
        QVERIFY(!h.isVisible());
        // Kein Text ragt aus dem Fenster.
        for (QWidget* w : {static_cast<QWidget*>(h.Label2), static_cast<QWidget*>(h.Label5), static_cast<QWidget*>(h.cmdOk)})
            QVERIFY(h.rect().contains(w->geometry()));
    }

    void bildAnzeigeAnordnen_data()
    {
        QTest::addColumn<QSize>("innen");
        QTest::addColumn<QRect>("bild");
        QTest::addColumn<QRect>("knopf");
        const QRect knopf(0, 0, 67, 23);
        // The button keeps 67x23 at the bottom right, and the image fills the rest above a 3 px
        // gap. For 400x300: image height 300 - 23 - 3 = 274, button at x 400 - 67 = 333 and y 274
        // + 3 = 277. At height 26 there is no room, so the image keeps the base height 163 and the
        // button lands at 163 + 3 = 166.
        QTest::newRow("groß") << QSize(400, 300) << QRect(0, 0, 400, 300 - 23 - 3) << QRect(400 - 67, 274 + 3, 67, 23);
        // Zu niedrig: das Bild behält seine Höhe, der Knopf rutscht darunter.
        QTest::newRow("zu niedrig") << QSize(150, 26) << QRect(0, 0, 150, 163) << QRect(150 - 67, 166, 67, 23);
    }
    void bildAnzeigeAnordnen()
    {
        QFETCH(QSize, innen);
        QFETCH(QRect, bild);
        QFETCH(QRect, knopf);
        const BildAnzeigePlätze r
            = BildAnzeigeAnordnen(innen.width(), innen.height(), QRect(0, 0, 190, 163), QRect(0, 0, 67, 23));
        QCOMPARE(r.bild, bild);
        QCOMPARE(r.knopf, knopf);
    }

    void bildAnzeigen()
    {
        TestUmgebung t;
        QImage klein(4, 3, QImage::Format_RGB32), groß(1600, 1200, QImage::Format_RGB32);
        klein.fill(Qt::red);
        groß.fill(Qt::blue);
        const QString a = t.pfad(QStringLiteral("klein.png")), b = t.pfad(QStringLiteral("gross.jpg"));
        QVERIFY(klein.save(a) && groß.save(b));
        const QString kaputt = t.datei(QStringLiteral("kaputt.jpg"), "kein Bild");
        QWidget haupt;
        frmBildAnzeige v(t.p, &haupt);

        // A missing file and a text file each return false with one message, and the window stays
        // hidden.
        QVERIFY(!v.BildAnzeigen(t.pfad(QStringLiteral("fehlt.jpg"))));
        QVERIFY(!v.BildAnzeigen(kaputt));
        QCOMPARE(t.ui.meldungen.size(), 2);
        QCOMPARE(t.ui.meldungen[0].text, "Die Datei '" + t.pfad(QStringLiteral("fehlt.jpg")) + "' existiert nicht.");
        // Only the head and the last bullet line of the unreadable-file message are checked.
        QVERIFY(t.ui.meldungen[1].text.startsWith("Die Datei '" + kaputt + "' konnte nicht angezeigt werden.\n\n"));
        QVERIFY(t.ui.meldungen[1].text.endsWith(QStringLiteral("\n \u2022 eine gültige Bilddatei ist.")));
        QVERIFY(!v.isVisible());

        QVERIFY(v.BildAnzeigen(a));
        QVERIFY(v.isVisible());
        QCOMPARE(v.windowTitle(), a + QStringLiteral(" - Bild-Anzeige"));
        // After resizing to 300x200, showing the 1600x1200 image must neither move nor resize the
        // window; the viewer spans its width with scaled contents.
        v.resize(300, 200);
        const QRect platz = v.geometry();
        // Ein großes Bild wird auf die Fläche gestreckt; das Fenster bleibt, wo und wie es ist.
        QVERIFY(v.BildAnzeigen(b));
        QCOMPARE(v.geometry(), platz);
        QCOMPARE(v.imgViewer->width(), v.width());
        QVERIFY(v.imgViewer->hasScaledContents());
        QCOMPARE(v.windowTitle(), b + QStringLiteral(" - Bild-Anzeige"));
        FormBild(&v, QStringLiteral("frmBildAnzeige"));

        v.close();  // das Schließfeld verbirgt nur und vergisst das Bild
        QVERIFY(!v.isVisible());
        // After closing, the viewer holds no picture.
        QVERIFY(v.imgViewer->pixmap().isNull());
        QVERIFY(v.BildAnzeigen(a));
        // Reopening keeps the 300x200 size from before the close.
        QCOMPARE(v.size(), platz.size());
    }

    // Tritt unmittelbar vor dem Öffnen eine Pipe (oder ein Verweis auf eine)
    // an die Stelle des Bildes, wartet die Anzeige nicht auf einen Schreiber:
    // sie nennt die Datei und was dort steht, und bleibt verborgen.
    void bildWartetNichtAufEinePipe_data()
    {
        QTest::addColumn<QString>("sonder");
        QTest::newRow("Pipe") << QStringLiteral("Pipe");
        QTest::newRow("Verweis auf eine Pipe") << QStringLiteral("Verweis auf eine Pipe");
    }
    void bildWartetNichtAufEinePipe()
    {
        QFETCH(QString, sonder);
        TestUmgebung t;
        QImage bild(4, 3, QImage::Format_RGB32);
        bild.fill(Qt::red);
        const QString pfad = t.pfad(QStringLiteral("bild.png"));
        QVERIFY(bild.save(pfad));
        QWidget haupt;
        frmBildAnzeige v(t.p, &haupt);
        // std::exchange returns the old value and stores true, so the file is swapped only on the
        // first read of this path.
        LesenHakenSetzen([&, getauscht = false](const QString& geöffnet) mutable {
            if (geöffnet != pfad || std::exchange(getauscht, true))
                return;
            QFile::remove(pfad);
            SonderdateiAnlegen(sonder, pfad);
        });
        const bool angezeigt = v.BildAnzeigen(pfad);
        // The hook is removed before any check, so a failing check cannot leave it installed.
        LesenHakenSetzen({});
        QVERIFY(!angezeigt);
        QVERIFY(!v.isVisible());
        QCOMPARE(t.ui.meldungen.size(), 1);
        // The message names the file and calls it a pipe, whichever of the two was put there.
        QCOMPARE(t.ui.meldungen[0].text,
            "Die Datei '" + pfad + "' ist keine gewöhnliche Datei (eine Pipe) und wird nicht gelesen.");
    }

    // Tritt erst nach dem Öffnen, vor dem Lesen, etwas anderes an die Stelle
    // des Bildes, zeigt die Anzeige das Bild, das sie geöffnet hat: sie liest
    // aus der offenen Datei, nie noch einmal über den Namen.
    void bildNachDemOeffnenGetauscht_data()
    {
        QTest::addColumn<QString>("anstelle");
        QTest::newRow("ein anderes Bild") << QStringLiteral("Bild");
        QTest::newRow("ein Verweis auf ein anderes Bild") << QStringLiteral("Verweis");
        QTest::newRow("keine Bilddatei") << QStringLiteral("Text");
    }
    void bildNachDemOeffnenGetauscht()
    {
        QFETCH(QString, anstelle);
        TestUmgebung t;
        QImage bild(4, 3, QImage::Format_RGB32);
        bild.fill(Qt::red);
        const QString pfad = t.pfad(QStringLiteral("bild.png"));
        QVERIFY(bild.save(pfad));
        QImage anderes(5, 5, QImage::Format_RGB32);
        anderes.fill(Qt::blue);
        const QString anderesPfad = t.pfad(QStringLiteral("anderes.png"));
        QVERIFY(anderes.save(anderesPfad));
        QWidget haupt;
        frmBildAnzeige v(t.p, &haupt);
        bool getauscht = false;
        // getauscht is captured by reference so the test can confirm afterwards that the swap took
        // place.
        GeöffnetHakenSetzen([&](const QString& geöffnet) {
            if (geöffnet != pfad || std::exchange(getauscht, true))
                return;
            QFile::remove(pfad);
            if (anstelle == u"Bild")
                QFile::copy(anderesPfad, pfad);
            else if (anstelle == u"Verweis")
                QFile::link(anderesPfad, pfad);
            else
                t.datei(QStringLiteral("bild.png"), "kein Bild\n");
        });
        const bool angezeigt = v.BildAnzeigen(pfad);
        GeöffnetHakenSetzen({});
        QVERIFY(getauscht);
        // In all three cases a file exists again under the name.
        QVERIFY(QFileInfo::exists(pfad));
        QVERIFY(angezeigt);
        QCOMPARE(t.ui.meldungen.size(), 0);
        // The shown picture must be the original 4x3 red one, not the 5x5 blue one or a failure.
        const QImage gezeigt = v.imgViewer->pixmap().toImage();
        QCOMPARE(gezeigt.size(), bild.size());
        QCOMPARE(gezeigt.pixelColor(0, 0), QColor(Qt::red));
    }
};

// The full QApplication main is needed because the tests create widgets.
QTEST_MAIN(tst_frmAbspielFenster)
#include "tst_frmAbspielFenster.moc"
