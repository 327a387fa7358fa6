// Die CD-Fenster: CD-Daten, Wahl unter mehreren Treffern und der CD-Browser.
#include "cdonline/frmCDBrowser.h"
#include "cdonline/frmCDDaten.h"
#include "cdonline/frmCDDatenCDWaehlen.h"
#include "support/CdUmgebung.h"
#include "support/CddbStandIn.h"
#include "support/Dateihilfen.h"
#include "support/FormBild.h"
#include "widgets/QtUi.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Three tracks with known numbers. Länge 340 s appears as "0:05:40", and track 2 has Dauer 102,
// shown as "01:42", Frames 2 and Offset 300. Erweitert uses CRLF so the tests can check the
// conversion to the text field and back.
CDDatensatz Beispiel()
{
    CDDatensatz cd;
    cd.DiscID = QStringLiteral("04015202");
    cd.Laufwerk = QStringLiteral("/dev/sr0");
    cd.Interpret = QStringLiteral("Interpret");
    cd.Album = QStringLiteral("Album");
    cd.Jahr = QStringLiteral("1999");
    cd.Länge = 340;
    cd.TitelAnzahl = 3;
    const QStringList titel = { "Eins", "Zwei", "Drei" };
    for (int i = 1; i <= 3; ++i) {
        cd.Titel[i] = titel[i - 1];
        cd.Dauer[i] = 100 + i;
        cd.Offset[i] = 150 * i;
        cd.Frames[i] = i;
    }
    cd.Erweitert = QStringLiteral("x\r\ny");
    return cd;
}

// Führt aus, sobald das Fenster modal zu sehen ist (nicht schon, während
// vorher noch eine Abfrage ihre Ereignisse verarbeitet).
void Sobald(QWidget* fenster, std::function<void()> tun)
{
    // Polls every 5 ms until the window is visible, then stops and frees the timer and runs the
    // action once. Because the action fires from inside the modal dialog's own event loop, a test
    // can operate a dialog whose opening call blocks until it closes. The timer has no parent, so
    // deleteLater is what releases it.
    auto* takt = new QTimer;
    takt->setInterval(5);
    QObject::connect(takt, &QTimer::timeout, [takt, fenster, tun = std::move(tun)] {
        if (!fenster->isVisible())
            return;
        takt->stop();
        takt->deleteLater();
        tun();
    });
    takt->start();
}

} // namespace

class tst_frmCDDaten : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char* name : { "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" })
            qunsetenv(name);
    }

    // The data are shown twice on purpose. The genre box must still hold 145 items and the track
    // list 3 rows, so a second display refills rather than appends. No track is selected
    // afterwards.
    void anzeigenUndUebernehmen()
    {
        TestUmgebung u;
        frmCDDaten f(u.p, nullptr);
        const CDDatensatz cd = Beispiel();
        f.CDDatenAnzeigen(cd);
        f.CDDatenAnzeigen(cd);
        QCOMPARE(f.cboID3Genre->count(), 145);
        QCOMPARE(f.txtSpieldauer->text(), QStringLiteral("0:05:40"));
        QCOMPARE(f.txtSN->text(), cd.DiscID);
        QCOMPARE(f.txtLaufwerk->text(), cd.Laufwerk);
        QCOMPARE(f.lstTracks->topLevelItemCount(), 3);
        const QTreeWidgetItem* zeile = f.lstTracks->topLevelItem(1);
        QCOMPARE(zeile->text(0), QStringLiteral("2"));
        QCOMPARE(zeile->text(1), QStringLiteral("Zwei"));
        QCOMPARE(zeile->text(2), QStringLiteral("01:42"));
        QCOMPARE(zeile->text(3), QStringLiteral("2"));
        QCOMPARE(zeile->text(4), QStringLiteral("300"));
        QVERIFY(f.lstTracks->selectedItems().isEmpty());
        QCOMPARE(f.txtErweitert->toPlainText(), QStringLiteral("x\ny"));

        // Zurück in einen leeren Datensatz: die bearbeitbaren Felder.
        f.txtAlbum->setText(QStringLiteral("Neu"));
        f.lstTracks->topLevelItem(2)->setText(1, QStringLiteral("Drei neu"));
        f.cboDBGenre->setCurrentText(QStringLiteral("Jazz"));
        // Only the editable fields come back into the empty record. Erweitert returns with its
        // CRLF although the text field showed LF, and DiscID stays empty.
        CDDatensatz zurück;
        QVERIFY(f.CDDatenÜbernehmen(zurück));
        QCOMPARE(zurück.Album, QStringLiteral("Neu"));
        QCOMPARE(zurück.TitelAnzahl, qint16(3));
        QCOMPARE(zurück.Titel[3], QStringLiteral("Drei neu"));
        QCOMPARE(zurück.Kategorie, QStringLiteral("Jazz"));
        QCOMPARE(zurück.Erweitert, cd.Erweitert);
        QCOMPARE(zurück.Jahr, cd.Jahr);
        QCOMPARE(zurück.ID3Genre, qint16(13));  // "Other"
        QCOMPARE(zurück.DiscID, QString());
        FormBild(&f, QStringLiteral("frmCDDaten"));
    }

    // The CDDB category matches the genre list without regard to case, so "rock" becomes "Rock".
    // Unknown categories fall back to "Misc", and the ID3 numbers 0 and 400 both show "Other". The
    // -1 row is computed in the test.
    void genres_data()
    {
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<int>("id3");
        QTest::addColumn<QString>("dbGenre");
        QTest::addColumn<QString>("id3Genre");
        QTest::newRow("leer") << QString() << 0 << QStringLiteral("Misc") << QStringLiteral("Other");
        QTest::newRow("klein geschrieben") << QStringLiteral("rock") << 18 << QStringLiteral("Rock") << QStringLiteral("Rock");
        QTest::newRow("außerhalb") << QStringLiteral("Polka") << 400 << QStringLiteral("Misc") << QStringLiteral("Other");
        QTest::newRow("erstes im Alphabet") << QStringLiteral("Blues") << -1 << QStringLiteral("Blues") << QString();
    }
    void genres()
    {
        QFETCH(QString, kategorie);
        QFETCH(int, id3);
        QFETCH(QString, dbGenre);
        QFETCH(QString, id3Genre);
        TestUmgebung u;
        frmCDDaten f(u.p, nullptr);
        CDDatensatz cd = Beispiel();
        f.CDDatenAnzeigen(cd);  // "Polka" kennt die Liste nicht: die Wahl bleibt
        cd.Kategorie = kategorie;
        // Finds the genre whose name sorts first without regard to case, scanning from position 1,
        // and expects it at row 0 of the sorted ID3 box. Choosing it by its number must select
        // that first row.
        if (id3 < 0) {
            // Die Position des Genres, das sortiert vorn steht.
            const Feld<QString>& namen = u.p.konstanten.GenreNamen;
            qint16 erstes = 1;
            for (qint16 i = 2; i <= namen.obergrenze(); ++i)
                if (namen[i].compare(namen[erstes], Qt::CaseInsensitive) < 0)
                    erstes = i;
            id3 = erstes;
            id3Genre = namen[erstes];
            QCOMPARE(f.cboID3Genre->itemText(0), id3Genre);
        }
        cd.ID3Genre = qint16(id3);
        f.CDDatenAnzeigen(cd);
        QCOMPARE(f.cboDBGenre->currentText(), dbGenre);
        QCOMPARE(f.cboID3Genre->currentText(), id3Genre);
    }

    // Vor dem Einsenden: die erste Lücke wird gemeldet.
    void pruefen_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("interpret");
        QTest::addColumn<QString>("titel2");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("vollständig") << "A" << "I" << "Zwei" << QString();
        QTest::newRow("ohne Album") << "" << "I" << "Zwei" << QStringLiteral("Bitte geben Sie einen Album-Namen ein.");
        QTest::newRow("ohne Interpret") << "A" << "" << "Zwei" << QStringLiteral("Bitte geben Sie einen Interpreten-Namen ein.");
        QTest::newRow("leerer Titel") << "A" << "I" << "" << QStringLiteral("Bitte geben Sie einen Titelnamen für Titel 2 ein.");
        QTest::newRow("TRACK2") << "A" << "I" << "TRACK2" << QStringLiteral("Bitte geben Sie einen Titelnamen für Titel 2 ein.");
        QTest::newRow("Standardtitel") << "A" << "I" << "track02.cda" << QStringLiteral("Bitte geben Sie einen Titelnamen für Titel 2 ein.");
        QTest::newRow("Track mit anderer Nummer") << "A" << "I" << "Track3" << QString();
    }
    // The check returns true only when it shows no message, and on a gap it shows exactly one.
    void pruefen()
    {
        QFETCH(QString, album);
        QFETCH(QString, interpret);
        QFETCH(QString, titel2);
        QFETCH(QString, meldung);
        TestUmgebung u;
        frmCDDaten f(u.p, nullptr);
        f.CDDatenAnzeigen(Beispiel());
        f.txtAlbum->setText(album);
        f.txtInterpret->setText(interpret);
        f.lstTracks->topLevelItem(1)->setText(1, titel2);
        QCOMPARE(f.CDDatenPrüfen(), meldung.isEmpty());
        QCOMPARE(u.ui.meldungsTexte(), meldung.isEmpty() ? QStringList() : QStringList { meldung });
    }

    // The whole exchange runs on a window that is never shown. Selecting a row and clicking it
    // fills the title field with the whole text selected, so typing "Letzter" replaces "Drei"
    // instead of appending. Each keystroke is copied into the row at once.
    void titelBearbeiten()
    {
        TestUmgebung u;
        frmCDDaten f(u.p, nullptr);
        f.CDDatenAnzeigen(Beispiel());
        // Ohne gewählte Zeile ändert das Tippen keine.
        f.txtTrackTitel_Change(QStringLiteral("weg"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.lstTracks->topLevelItem(i)->text(1) != u"weg");
        f.txtTrackTitel_Enter();
        QVERIFY(f.lstTracks->selectedItems().isEmpty());

        QTreeWidgetItem* letzte = f.lstTracks->topLevelItem(2);
        letzte->setSelected(true);
        f.lstTracks_Click(letzte);
        QCOMPARE(f.txtTrackTitel->text(), QStringLiteral("Drei"));
        QCOMPARE(f.txtTrackTitel->selectedText(), QStringLiteral("Drei"));
        QTest::keyClicks(f.txtTrackTitel, QStringLiteral("Letzter"));
        QCOMPARE(letzte->text(1), QStringLiteral("Letzter"));
        // Enter auf der letzten Zeile springt zur ersten.
        QTest::keyClick(f.txtTrackTitel, Qt::Key_Return);
        QCOMPARE(f.lstTracks->selectedItems(), QList<QTreeWidgetItem*> { f.lstTracks->topLevelItem(0) });
        QCOMPARE(f.txtTrackTitel->text(), QStringLiteral("Eins"));
        QVERIFY(f.isHidden());
    }

    // Knöpfe ohne CD und das leere Protokoll.
    void ohneCD()
    {
        TestUmgebung u;
        frmCDDaten f(u.p, nullptr);
        f.CDDatenAnzeigen(LeererCDDatensatz);
        f.cmdLog_Click();
        f.cmdOk_Click();
        f.cmdZurücksetzen_Click();
        f.Tag = true;
        f.cmdAbbrechen_Click();
        const QString keineCD = QStringLiteral(
            "Bitte legen Sie eine Audio-CD ein und klicken Sie auf 'Aktualisieren', um diese Funktion zu nutzen.");
        QCOMPARE(u.ui.meldungsTexte(),
                 (QStringList { QStringLiteral("Das Protokoll enthält keine Einträge."), keineCD, keineCD }));
        QVERIFY(!f.Tag);
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Das Protokoll geht an die Textanzeige; ohne sie ist "&Protokoll" gesperrt
    // und sagt es. Der CD-Browser reicht seine an seinen CD-Daten-Dialog weiter.
    void protokollAnzeigen()
    {
        TestUmgebung u;
        frmCDDaten f(u.p, nullptr);
        f.show();
        QVERIFY(!f.cmdLog->isEnabled());
        QCOMPARE(f.cmdLog->toolTip(), QStringLiteral("Noch nicht verfügbar"));
        f.hide();
        QStringList texte;
        QWidget* besitzer = nullptr;
        f.TextAnzeigen = [&](const QString& text, QWidget* b) {
            texte << text;
            besitzer = b;
        };
        f.show();
        QVERIFY(f.cmdLog->isEnabled());
        QCOMPARE(f.cmdLog->toolTip(), QString());
        f.hide();
        u.p.cd.CDDatensatz.Protokoll = QStringLiteral("Zeile\r\n");
        f.cmdLog_Click();
        QCOMPARE(texte, QStringList { QStringLiteral("Zeile\r\n") });
        QCOMPARE(besitzer, &f);

        // The browser gets the same callback. Its inner data dialog, not the browser, arrives as
        // the owner.
        frmCDBrowser browser(u.p, nullptr);
        browser.TextAnzeigen = f.TextAnzeigen;
        browser.Daten()->cmdLog_Click();
        QCOMPARE(texte.size(), 2);
        QCOMPARE(besitzer, browser.Daten());
    }

    // Ok speichert die lokale Datei; Zurücksetzen löscht sie und liest die CD neu.
    void speichernUndZuruecksetzen()
    {
        // With no local file, the tracks carry default names such as "track01.cda". Ok writes the
        // file named after the disc ID and sets Tag, and the next CDDBStart reads that file back.
        CdUmgebung c;
        frmCDDaten f(c.u.p, nullptr);
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .anzeigen = true }));
        QCOMPARE(f.txtSN->text(), QStringLiteral("04015202"));
        QCOMPARE(f.lstTracks->topLevelItem(0)->text(1), QStringLiteral("track01.cda"));
        f.txtAlbum->setText(QStringLiteral("Gespeichert"));
        f.lstTracks->topLevelItem(0)->setText(1, QStringLiteral("Erster"));
        f.cmdOk_Click();
        QVERIFY(f.Tag);
        const QString datei = CDDatenDatei(c.u.p, QStringLiteral("04015202"));
        QVERIFY(QFile::exists(datei));

        // Ein neuer Blick auf dieselbe CD liest die Datei.
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .anzeigen = true }));
        QCOMPARE(f.txtAlbum->text(), QStringLiteral("Gespeichert"));
        QCOMPARE(f.lstTracks->topLevelItem(0)->text(1), QStringLiteral("Erster"));

        // The first reset is answered "Nein" and keeps the file. The second, answered "Ja",
        // deletes it and rereads the CD, so the album empties and the default track names return.
        // The recorded question's default button is checked as well.
        c.u.ui.antworten = { Antwort::Nein, Antwort::Ja };
        f.cmdZurücksetzen_Click();
        QVERIFY(QFile::exists(datei));
        f.cmdZurücksetzen_Click();
        QVERIFY(!QFile::exists(datei));
        QCOMPARE(f.txtAlbum->text(), QString());
        QCOMPARE(f.lstTracks->topLevelItem(0)->text(1), QStringLiteral("track01.cda"));
        QCOMPARE(c.u.ui.meldungen[1].text, QStringLiteral("Möchten Sie Ihre Eingaben verwerfen und diese CD zurücksetzen?"));
        QCOMPARE(c.u.ui.meldungen[1].standardKnopf, 2);
    }

    // "Abfragen": der Dialog verschwindet, fragt den Server und zeigt das Ergebnis.
    void abfragen()
    {
        CdUmgebung c;
        CddbStandIn s;
        c.u.p.einstellungen.strEinstellungenCDDBServer = s.server();
        CddbStandIn::Eintrag e;
        e.kategorie = QStringLiteral("jazz");
        e.discId = QStringLiteral("04015202");
        e.titel = QStringLiteral("I / A");
        e.xmcd = QStringLiteral("DTITLE=Vom / Server\nTTITLE0=Server eins\nTTITLE1=Server zwei\n");
        s.einträge << e;
        frmCDDaten f(c.u.p, nullptr);
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .anzeigen = true }));
        c.u.ui.antworten = { Antwort::Ja };
        Sobald(&f, [&] { f.cmdOk_Click(); });
        f.cmdCDDB_Click();
        QCOMPARE(f.txtAlbum->text(), QStringLiteral("Server"));
        QCOMPARE(f.cboDBGenre->currentText(), QStringLiteral("Jazz"));
        QCOMPARE(f.lstTracks->topLevelItem(1)->text(1), QStringLiteral("Server zwei"));
        QVERIFY(f.Tag);
        QCOMPARE(s.anfragen.size(), 2);
    }

    // Ein Eintrag, dessen Titel nicht zu den Tracks der CD passen, ändert
    // nichts: der Datensatz bleibt, und "Ok" schreibt die lokale Datei so,
    // wie sie war. Die Kategorie des Servers (rock) bleibt ebenso draußen.
    void abfrageMitAndererTitelzahl_data()
    {
        QTest::addColumn<QStringList>("titel");
        QTest::newRow("ohne Titel") << QStringList {};
        QTest::newRow("einer zu wenig") << QStringList { "Server eins" };
        QTest::newRow("einer zu viel") << QStringList { "Server eins", "Server zwei", "Server drei" };
    }
    // The CD has two tracks, so zero, one and three TTITLE lines, numbered from 0, all mismatch.
    // First a local file is saved and read back, and the messages are cleared so that only those
    // of the exchange are counted.
    void abfrageMitAndererTitelzahl()
    {
        QFETCH(QStringList, titel);
        CdUmgebung c;
        CddbStandIn s;
        c.u.p.einstellungen.strEinstellungenCDDBServer = s.server();
        CddbStandIn::Eintrag e;
        e.kategorie = QStringLiteral("rock");
        e.discId = QStringLiteral("04015202");
        e.titel = QStringLiteral("Vom / Server");
        e.xmcd = QStringLiteral("DTITLE=Vom / Server\nDYEAR=2001\n");
        for (qsizetype i = 0; i < titel.size(); ++i)
            e.xmcd += QStringLiteral("TTITLE") + QString::number(i) + QLatin1Char('=') + titel[i] + QLatin1Char('\n');
        s.einträge << e;

        // Die lokale Datei, wie "Ok" sie schreibt, und die CD mit ihr gelesen.
        frmCDDaten f(c.u.p, nullptr);
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .anzeigen = true }));
        f.txtInterpret->setText(QStringLiteral("Lokal"));
        f.txtAlbum->setText(QStringLiteral("Album"));
        f.cboDBGenre->setCurrentText(QStringLiteral("Jazz"));
        f.lstTracks->topLevelItem(0)->setText(1, QStringLiteral("Eigener eins"));
        f.lstTracks->topLevelItem(1)->setText(1, QStringLiteral("Eigener zwei"));
        f.cmdOk_Click();
        const QString pfad = CDDatenDatei(c.u.p, QStringLiteral("04015202"));
        const QByteArray datei = Lesen(pfad);
        QVERIFY(datei.contains("TTITLE1=Eigener zwei\r\n"));
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .anzeigen = true }));
        const CDDatensatz vorher = c.cd();
        c.u.ui.meldungen.clear();

        c.u.ui.antworten = { Antwort::Ja };
        CDDatensatz nachDerAbfrage;
        // Copies the record while the dialog is shown again after the exchange, before Ok is
        // clicked. Both this copy and the record after Ok must equal the earlier one.
        Sobald(&f, [&] {
            nachDerAbfrage = c.cd();
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        });
        f.cmdCDDB_Click();
        QCOMPARE(s.anfragen.size(), 2);
        QVERIFY(f.Tag);
        QCOMPARE(c.u.ui.meldungen.size(), 2);
        const AufgezeichneteMeldung& m = c.u.ui.meldungen[1];
        QCOMPARE(m.text, QStringLiteral("Die Antwort des Servers enthält nicht die Titel dieser CD. Die CD-Daten "
                                        "bleiben, wie sie waren."));
        QCOMPARE(m.symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(Lesen(pfad), datei);
        // Neu ist nur, was der Austausch selbst festhält.
        for (CDDatensatz* cd : { &nachDerAbfrage, &c.cd() }) {
            CDDatensatz erwartet = vorher;
            for (QString CDDatensatz::*feld : { &CDDatensatz::Protokoll, &CDDatensatz::Befehl,
                     &CDDatensatz::BasisURL, &CDDatensatz::Hello })
                erwartet.*feld = cd->*feld;
            QVERIFY(*cd == erwartet);
        }
        // Titel counts from 1, so Titel[2] is the second row.
        QCOMPARE(c.cd().Titel[2], QStringLiteral("Eigener zwei"));
    }

    // Die Absage an eine E-Mail-Adresse nach "Abfragen", mit Qts echten
    // Meldungen: der Dialog ist während des Austauschs versteckt, die Absage
    // steht mittig über dem Hauptfenster, dem er gehört, nicht links daneben.
    void emailAbsageMittigUeberDemHauptfenster()
    {
        // Uses the real QtUi with the main window as owner, instead of the recording test UI, so
        // that the message boxes are positioned by Qt. The address "ich@localhost" leads to the
        // refusal.
        QWidget haupt;
        haupt.setGeometry(60, 40, 700, 500);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        QtUi ui(QStringLiteral("tabulon"));
        ui.besitzerSetzen(&haupt);
        CdUmgebung c;
        AufzeichnendeShell shell;
        Programm p(ui, c.u.uhr, shell, c.u.p.programmOrdner);
        KonstantenInitialisieren(p.konstanten);
        p.wechselmedien.laufwerke = &c.laufwerke;
        p.wechselmedien.cdGerät = &c.gerät;
        p.einstellungen.strEinstellungenCDDBEmail = QStringLiteral("ich@localhost");
        p.einstellungen.intEinstellungenStartBildschirm = 0;
        frmCDDaten f(p, &haupt);
        QVERIFY(CDDBStart(p, c.laufwerk, { .anzeigen = true }));

        // Beantwortet jede Meldung ("Ja" vor der Abfrage, "OK" auf die Absage)
        // und schließt den Dialog, sobald er nach der Absage wieder da ist.
        QStringList texte;
        QRect absage;
        bool dialogVersteckt = false;
        QTimer wächter;
        wächter.setInterval(10);
        // Every 10 ms the active modal message box is recorded. On the second one, the refusal,
        // its geometry and whether the dialog was hidden are saved. The box is answered with "Ja"
        // or "OK", or else closed. Once the refusal is recorded and the dialog reappears, hiding
        // it lets f.Zeigen() return.
        connect(&wächter, &QTimer::timeout, [&] {
            if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); m && m->isVisible()) {
                texte << m->text();
                if (texte.size() == 2) {
                    absage = m->geometry();
                    dialogVersteckt = !f.isVisible();
                }
                for (QAbstractButton* k : m->buttons())
                    if (k->text() == u"Ja" || k->text() == u"OK")
                        return k->click();
                // The comma with void() discards the bool from close(), so the lambda returns void
                // in every branch.
                return m->close(), void();
            }
            if (absage.isValid() && f.isVisible())
                f.hide();
        });
        wächter.start();
        Sobald(&f, [&] { QTest::mouseClick(f.cmdCDDB, Qt::LeftButton); });
        f.Zeigen();
        wächter.stop();

        QCOMPARE(texte.size(), 2);
        QVERIFY2(texte[1].startsWith(QStringLiteral("Die von Ihnen angegebene EMail-Adresse 'ich@localhost'")),
            qPrintable(texte[1]));
        QVERIFY(dialogVersteckt);
        const QPoint abstand = absage.center() - haupt.geometry().center();
        // The centres may differ by at most 2 pixels in total over both axes.
        QVERIFY2(abstand.manhattanLength() <= 2,
            qPrintable(QStringLiteral("Absage %1,%2 %3x%4, Mitte um %5,%6 daneben")
                           .arg(absage.x()).arg(absage.y()).arg(absage.width()).arg(absage.height())
                           .arg(abstand.x()).arg(abstand.y())));
    }

    // Wählen returns the chosen row counted from 1, so row 1 gives 2. Abbrechen returns 0 even
    // when a row is selected.
    void wahl_data()
    {
        QTest::addColumn<QStringList>("treffer");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<bool>("abbrechen");
        QTest::addColumn<int>("antwort");
        QTest::newRow("zweite gewählt") << QStringList { "rock a x", "jazz b y" } << 1 << false << 2;
        QTest::newRow("Abbrechen trotz Wahl") << QStringList { "rock a x", "jazz b y" } << 0 << true << 0;
    }
    void wahl()
    {
        QFETCH(QStringList, treffer);
        QFETCH(int, zeile);
        QFETCH(bool, abbrechen);
        QFETCH(int, antwort);
        TestUmgebung u;
        frmCDDatenCDWählen f(u.ui, nullptr);
        Sobald(&f, [&] {
            f.lstCDs->setCurrentRow(zeile);
            FormBild(&f, QStringLiteral("frmCDDatenCDWaehlen"));
            abbrechen ? f.cmdAbbrechen_Click() : f.cmdOk_Click();
        });
        QCOMPARE(f.Wählen(treffer), antwort);
        QCOMPARE(f.lstCDs->count(), treffer.size());
    }

    // Das Fortschrittsfenster des Austauschs sperrt das Hauptfenster, dem die
    // Wahl gehört: sie lässt sich trotzdem bedienen.
    void wahlUnterGesperrtemBesitzer()
    {
        // The owner is disabled before the dialog opens. Real mouse clicks are used because a
        // disabled widget would ignore them. If the dialog is disabled, it is cancelled first so
        // Wählen returns and the test fails instead of hanging.
        TestUmgebung u;
        QWidget haupt;
        haupt.show();
        frmCDDatenCDWählen f(u.ui, &haupt);
        haupt.setEnabled(false);
        Sobald(&f, [&] {
            if (!f.isEnabled()) {
                f.cmdAbbrechen_Click();
                QFAIL("die Wahl ist gesperrt");
            }
            QListWidgetItem* zweite = f.lstCDs->item(1);
            QTest::mouseClick(f.lstCDs->viewport(), Qt::LeftButton, {}, f.lstCDs->visualItemRect(zweite).center());
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        });
        QCOMPARE(f.Wählen({ "rock a x", "jazz b y" }), 2);
    }

    // Ok on an empty list shows a message and keeps the dialog open. Only Abbrechen ends it, and
    // it returns 0.
    void wahlOhneEintrag()
    {
        TestUmgebung u;
        frmCDDatenCDWählen f(u.ui, nullptr);
        Sobald(&f, [&] {
            f.cmdOk_Click();
            QVERIFY(f.isVisible());
            f.cmdAbbrechen_Click();
        });
        QCOMPARE(f.Wählen({}), 0);
        QCOMPARE(u.ui.meldungsTexte(), QStringList { QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste.") });
    }

    // Öffnen, zweimal hintereinander, und Löschen im CD-Browser.
    void browser()
    {
        // Two saved files appear as "Interpret - Album" with row 0 current. Each of the two
        // openings must show the second file's data with an empty drive field, and Abbrechen
        // leaves Tag false.
        TestUmgebung u;
        CDDatensatz cd = Beispiel();
        QVERIFY(CDDBCDSpeichern(u.p, QStringLiteral("0000000a"), cd));
        cd.Interpret = QStringLiteral("Zweiter");
        QVERIFY(CDDBCDSpeichern(u.p, QStringLiteral("0000000b"), cd));
        frmCDBrowser f(u.p, nullptr);
        f.CDDBCDsSuchen();
        QCOMPARE(f.lstListe->count(), 2);
        QCOMPARE(f.lstListe->item(1)->text(), QStringLiteral("Zweiter - Album"));
        QCOMPARE(f.lstListe->currentRow(), 0);
        FormBild(&f, QStringLiteral("frmCDBrowser"));

        // Die zuletzt gelistete Datei, zweimal geöffnet, zeigt beide Male ihre Daten.
        f.lstListe->setCurrentRow(1);
        for (int mal = 0; mal < 2; ++mal) {
            u.ui.antworten = { Antwort::Ja };
            Sobald(f.Daten(), [&] {
                QCOMPARE(f.Daten()->txtInterpret->text(), QStringLiteral("Zweiter"));
                QCOMPARE(f.Daten()->txtSN->text(), QStringLiteral("0000000b"));
                QCOMPARE(f.Daten()->txtLaufwerk->text(), QString());
                f.Daten()->cmdAbbrechen_Click();
            });
            f.cmdÄndern_Click();
            QVERIFY(!f.Daten()->Tag);
        }

        // Answering "Nein" keeps both files and rows. Each "Ja" deletes the current file and
        // removes its row. With the list empty, Ändern asks for a file to be chosen.
        u.ui.antworten = { Antwort::Nein };
        f.cmdLöschen_Click();
        QCOMPARE(f.lstListe->count(), 2);
        QCOMPARE(u.ui.meldungen.last().text, QStringLiteral("Möchten Sie die Datei '")
                + CDDatenDatei(u.p, QStringLiteral("0000000b")) + QStringLiteral("' tatsächlich löschen?"));
        QVERIFY(QFile::exists(CDDatenDatei(u.p, QStringLiteral("0000000b"))));
        const QString pfad = CDDatenDatei(u.p, QStringLiteral("0000000a"));
        f.lstListe->setCurrentRow(0);
        u.ui.antworten = { Antwort::Ja };
        f.cmdLöschen_Click();
        QVERIFY(!QFile::exists(pfad));
        QCOMPARE(f.lstListe->count(), 1);
        f.lstListe->setCurrentRow(0);
        u.ui.antworten = { Antwort::Ja };
        f.cmdLöschen_Click();
        QCOMPARE(f.lstListe->count(), 0);
        f.cmdÄndern_Click();
        QCOMPARE(u.ui.meldungen.last().text, QStringLiteral("Bitte wählen Sie eine Datei."));
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Eine Datei, die sich nicht lesen lässt, öffnet einen leeren Datensatz.
    void browserDateiKaputt()
    {
        // A file without a valid header is listed by its file name. A double click, emitted
        // directly, opens an empty record with no tracks.
        TestUmgebung u;
        QDir().mkpath(CDDatenOrdner(u.p));
        QFile kaputt(CDDatenDatei(u.p, QStringLiteral("0000000c")));
        QVERIFY(kaputt.open(QIODevice::WriteOnly));
        kaputt.write("kein Kopf\r\n");
        kaputt.close();
        frmCDBrowser f(u.p, nullptr);
        f.CDDBCDsSuchen();
        QCOMPARE(f.lstListe->item(0)->text(), QStringLiteral("0000000c.dat"));
        Sobald(f.Daten(), [&] {
            QCOMPARE(f.Daten()->txtSN->text(), QString());
            QCOMPARE(f.Daten()->lstTracks->topLevelItemCount(), 0);
            f.Daten()->cmdAbbrechen_Click();
        });
        emit f.lstListe->itemDoubleClicked(f.lstListe->item(0));
    }

    void browserOhneDateien()
    {
        // With no .dat files in the folder, only a message naming the folder appears.
        TestUmgebung u;
        CDBrowserZeigen(u.p, nullptr, {});
        QCOMPARE(u.ui.meldungsTexte(), QStringList { QStringLiteral("Im Ordner '") + CDDatenOrdner(u.p)
                + QStringLiteral("' wurden keine lokalen CD-Datenbanken ('.dat'-Dateien) gefunden.") });
    }
};

QTEST_MAIN(tst_frmCDDaten)
#include "tst_frmCDDaten.moc"
