// Die Textanzeige ohne Fenster: die Adresse der neuen EMail (Betreff und Text
// kodiert, kein Empfänger), ihr Scheitern, und das Speichern als Textdatei mit
// eigener Überschreib-Frage, CR LF und den Fehlermeldungen.
#include "common/Einstellungen.h"
#include "fileops/TextAnzeige.h"
#include "platform/System.h"
#include "support/Dateihilfen.h"
#include "support/Groessengrenze.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

namespace {

// emailErstellen compares this text exactly. It is the information message shown before the
// address goes to the shell. On success it is the only message.
const QString EMailAnkündigung = QStringLiteral(
    "Eine EMail wird nun in Ihrem Standard-EMail-Programm erstellt.\n"
    "Bitte fügen Sie den Brieftext über die Zwischenablage Ihres Programmes ein, falls dies nicht automatisch "
    "geschieht.");

// This builds the exact question TextSpeichern asks before it replaces an existing file. The save
// dialog's own overwrite question is switched off (see speichern), so the question comes from
// TextSpeichern and is checked word for word.
QString Überschreiben(const QString& pfad)
{
    return QStringLiteral("Die Datei '") + pfad + QStringLiteral("' besteht bereits.\nMöchten Sie diese überschreiben?");
}

} // namespace

class tst_TextAnzeige : public QObject {
    Q_OBJECT

private slots:
    // altBleibtBeiSchreibfehler expects a write that crosses GrößenGrenze to fail and leave a
    // message behind, so the test process must survive crossing that size limit.
    void initTestCase() { DateigrößenSignalIgnorieren(); }

    // Each row gives the expected address: no recipient, "subject" before "body", values encoded
    // as UTF-8 percent escapes. A space becomes %20, not "+". The characters & = ? # + are escaped
    // so they cannot split the query.
    void emailAdresse_data()
    {
        QTest::addColumn<QString>("betreff");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("adresse");
        QTest::newRow("einfach") << "Log" << "Start" << "mailto:?subject=Log&body=Start";
        QTest::newRow("Umlaute als UTF-8") << "Liedertext" << "Grüße"
                                           << "mailto:?subject=Liedertext&body=Gr%C3%BC%C3%9Fe";
        QTest::newRow("Trennzeichen der Adresse im Text")
            << "A&B" << "x=1&y=2?#+ z" << "mailto:?subject=A%26B&body=x%3D1%26y%3D2%3F%23%2B%20z";
        // Every kind of line break becomes %0D%0A. For example, "eins\ndrei\r\nvier\rfünf" gives
        // three CR LF pairs, and a CR LF pair stays one pair rather than becoming two.
        QTest::newRow("Zeilenwechsel jeder Art als CR LF")
            << "Log" << "eins\ndrei\r\nvier\rfünf" << "mailto:?subject=Log&body=eins%0D%0Adrei%0D%0Avier%0D%0Af%C3%BCnf";
        QTest::newRow("leerer Text") << "Log" << "" << "mailto:?subject=Log&body=";
    }
    void emailAdresse()
    {
        QFETCH(QString, betreff);
        QFETCH(QString, text);
        QFETCH(QString, adresse);
        const QString gebaut = EMailAdresse(betreff, text);
        QCOMPARE(gebaut, adresse);
        // Zurückgelesen: kein Empfänger, genau zwei Felder, Betreff und Text unverändert.
        const QUrl url(gebaut, QUrl::StrictMode);
        // StrictMode rejects malformed percent escapes and characters that are not allowed, so an
        // address that only matches by string comparison but does not parse fails here.
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // The part between "mailto:" and "?" is the recipient. An empty path confirms the mail
        // opens with no address filled in.
        QCOMPARE(url.path(), QString());
        const QUrlQuery felder(url);
        // Exactly two items proves nothing in the text leaked into the query as a separator. For
        // example, an unescaped "x=1&y=2" would add a third item.
        QCOMPARE(felder.queryItems().size(), 2);
        QCOMPARE(felder.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), betreff);
        // The expected body is built independently. First CR LF and then lone CR become LF, and
        // after that each LF becomes CR LF. Doing CR LF first keeps it from turning into two
        // breaks.
        QString zeilen = text;
        zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        QCOMPARE(felder.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 zeilen.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }

    // Erst die Ankündigung, dann die Adresse an den Desktop; kann er sie
    // nicht öffnen, die Warnung mit dem Rat und dem Hinweis auf das Speichern.
    void emailErstellen()
    {
        // TestUmgebung records what the shell was asked to open and every message shown. Nothing
        // leaves the test.
        TestUmgebung u;
        QVERIFY(TextEMailErstellen(u.p, QStringLiteral("Zeile"), QStringLiteral("Liedertext")));
        // Subject and body are swapped in the call order: the text comes first and the subject
        // second.
        QCOMPARE(u.shell.geöffnet, QStringList { QStringLiteral("mailto:?subject=Liedertext&body=Zeile") });
        QCOMPARE(u.ui.meldungsTexte(), QStringList { EMailAnkündigung });
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);

        TestUmgebung v;
        // With öffnenGelingt false, the recorded shell reports that it could not open the address.
        // The attempt is still recorded, as the next line checks.
        v.shell.öffnenGelingt = false;
        QVERIFY(!TextEMailErstellen(v.p, QStringLiteral("Zeile"), QStringLiteral("Log")));
        QCOMPARE(v.shell.geöffnet.size(), 1);
        // The announcement still comes first, and the warning follows as the second message.
        QCOMPARE(v.ui.meldungen.size(), 2);
        const AufgezeichneteMeldung& w = v.ui.meldungen[1];
        QCOMPARE(w.symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY(w.text.startsWith(QStringLiteral("Ein Fehler ist beim Erstellen der EMail aufgetreten.\n")));
        QVERIFY(w.text.contains(QStringLiteral("Bitte prüfen Sie, ob ein EMail-Programm auf Ihrem System installiert "
                                               "und eingerichtet ist und dieses als Standardprogramm definiert wurde. ")));
        QVERIFY(w.text.endsWith(QStringLiteral("\n\nBitte wählen Sie jetzt die Funktion 'Datei speichern' und hängen "
                                               "Sie die erstellte Datei an eine EMail an.")));
        // The failure path only warns; it must not ask the user anything.
        QCOMPARE(v.ui.unerwarteteFragen, 0);
    }

    // TextDateiInhalt converts breaks to CR LF and then always appends one more CR LF. So a text
    // that already ends in a break gains an empty line: "a\nb\n" becomes "a\r\nb\r\n\r\n", and
    // empty text becomes a lone "\r\n".
    void dateiInhalt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::newRow("eine Zeile") << "Log" << QByteArray("Log\r\n");
        QTest::newRow("endet schon mit Zeilenwechsel") << "a\nb\n" << QByteArray("a\r\nb\r\n\r\n");
        QTest::newRow("endet mit CR LF") << "a\r\n" << QByteArray("a\r\n\r\n");
        // The literal is split after \x9f because "\x9fe" would be read as a single hex escape
        // that swallows the "e".
        QTest::newRow("Umlaute in UTF-8") << "Grüße" << QByteArray("Gr\xc3\xbc\xc3\x9f" "e\r\n");
        QTest::newRow("leer") << "" << QByteArray("\r\n");
    }
    void dateiInhalt()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, inhalt);
        QCOMPARE(TextDateiInhalt(text), inhalt);
    }

    // Der Vorschlag ist der Kurzname ohne Endung; die Datei heißt genau wie gewählt.
    void speichern()
    {
        TestUmgebung u;
        const QString pfad = u.pfad(QStringLiteral("Liedertext"));
        u.ui.speichernAntworten = { pfad };
        // The return value is the path actually written. The empty last argument is the start
        // folder for the dialog.
        QCOMPARE(TextSpeichern(u.p, QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("Liedertext"), QString()), pfad);
        QCOMPARE(Lesen(pfad), QByteArray("Zeile 1\r\nZeile 2\r\n"));
        QCOMPARE(u.ui.speichernOptionen.size(), 1);
        const DateiDialogOptionen& o = u.ui.speichernOptionen[0];
        QCOMPARE(o.dateiname, QStringLiteral("Liedertext"));
        // The filter is given as description and pattern separated by "|".
        QCOMPARE(o.filter, QStringLiteral("Textdateien (*.txt)|*.txt"));
        // The dialog must not ask about overwriting. TextSpeichern asks itself (see
        // vorhandeneDatei), so a dialog question would make the user answer twice.
        QVERIFY(!o.überschreibenFragen);
        QVERIFY(u.ui.meldungen.isEmpty());
        QVERIFY(!QFile::exists(pfad + QStringLiteral(".txt")));

        // Abbrechen: keine Meldung, nichts geschrieben.
        u.ui.speichernAntworten = { std::nullopt };
        // An empty return string signals cancellation, and the file keeps what the first save
        // wrote.
        QCOMPARE(TextSpeichern(u.p, QStringLiteral("anders"), QStringLiteral("Liedertext"), QString()), QString());
        QCOMPARE(Lesen(pfad), QByteArray("Zeile 1\r\nZeile 2\r\n"));
        QCOMPARE(u.ui.meldungen.size(), 0);
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // With "Nein" the file keeps its original bytes, without any CR LF. With "Ja" it holds the new
    // text plus the appended CR LF.
    void vorhandeneDatei_data()
    {
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<QByteArray>("danach");
        QTest::newRow("Nein lässt die Datei") << Antwort::Nein << QByteArray("alt");
        QTest::newRow("Ja ersetzt sie") << Antwort::Ja << QByteArray("neu\r\n");
    }
    void vorhandeneDatei()
    {
        QFETCH(Antwort, antwort);
        QFETCH(QByteArray, danach);
        TestUmgebung u;
        // u.datei creates the file with the given bytes and returns its full path.
        const QString pfad = u.datei(QStringLiteral("Log.txt"), "alt");
        u.ui.speichernAntworten = { pfad };
        // This queues the answer to the overwrite question. The dialog answer above only chooses
        // the path.
        u.ui.antworten = { antwort };
        const QString geschrieben = TextSpeichern(u.p, QStringLiteral("neu"), QStringLiteral("Log"), QString());
        // The path comes back only when the file was actually written.
        QCOMPARE(geschrieben, antwort == Antwort::Ja ? pfad : QString());
        QCOMPARE(Lesen(pfad), danach);
        QCOMPARE(u.ui.meldungsTexte(), QStringList { Überschreiben(pfad) });
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Scheitert das Schreiben nach dem Ja (hier an einer Grenze der
    // Dateigröße), ist die alte Datei dieselbe mit denselben Bytes, und nichts
    // anderes liegt daneben.
    void altBleibtBeiSchreibfehler()
    {
        TestUmgebung u;
        const QByteArray alt("alter Text\r\nzweite Zeile\r\n");
        const QString pfad = u.datei(QStringLiteral("Log.txt"), alt);
        // The modification time is taken before the save so the test can show later that the old
        // file was neither rewritten nor replaced by a new one.
        const QDateTime zeit = QFileInfo(pfad).fileTime(QFileDevice::FileModificationTime);
        u.ui.speichernAntworten = { pfad };
        u.ui.antworten = { Antwort::Ja };
        QString geschrieben;
        {
            // The limit lives only inside this block. 200 'x' plus CR LF is far more than 16
            // bytes, so the write must fail, while the checks after the block run without the
            // limit.
            GrößenGrenze grenze(16);
            // Without an active limit the write would succeed and the test would prove nothing.
            QVERIFY(grenze.aktiv);
            geschrieben = TextSpeichern(u.p, QString(200, u'x'), QStringLiteral("Log"), QString());
        }
        QCOMPARE(geschrieben, QString());
        QCOMPARE(Lesen(pfad), alt);
        QCOMPARE(QFileInfo(pfad).fileTime(QFileDevice::FileModificationTime), zeit);
        const QStringList meldungen = u.ui.meldungsTexte();
        QCOMPARE(meldungen.size(), 2);
        QCOMPARE(meldungen[0], Überschreiben(pfad));
        // The message names error 61 with its description from FehlerMitNummer. On failure,
        // QVERIFY2 prints the whole message.
        QVERIFY2(meldungen[1].startsWith(QStringLiteral("Bei der Erstellung der Datei ist ein Fehler aufgetreten.\n")
                                         + FehlerMitNummer(61).beschreibung + QStringLiteral(" (Fehler 61).\n\n")),
                 qPrintable(meldungen[1]));
        // Hidden entries are listed too, so a leftover hidden temporary file next to Log.txt would
        // make this fail.
        QCOMPARE(QDir(u.ordner.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList { QStringLiteral("Log.txt") });
    }

    // Eine Datei, die sich nicht löschen lässt, bleibt, wie sie war; es wird
    // nichts geschrieben.
    void wegraeumenScheitert()
    {
        TestUmgebung u;
        const QString pfad = u.datei(QStringLiteral("Liedertext"), "alt");
        // The lock keeps the existing file from being deleted. Where the file system cannot do
        // that, the test is skipped rather than passing without meaning.
        UnveränderlichSperre sperre(pfad);
        if (!sperre.aktiv)
            QSKIP("Das Dateisystem kann keine Datei gegen das Löschen sperren.");
        u.ui.speichernAntworten = { pfad };
        u.ui.antworten = { Antwort::Ja };
        // "Ja" is given, yet the old file cannot be removed. The save then stops, returns an empty
        // string and leaves the old content.
        QCOMPARE(TextSpeichern(u.p, QStringLiteral("neu"), QStringLiteral("Liedertext"), QString()), QString());
        QCOMPARE(Lesen(pfad), QByteArray("alt"));
        // Exactly two messages appear: the overwrite question, then the deletion failure. No write
        // error follows.
        QCOMPARE(u.ui.meldungsTexte(),
                 (QStringList { Überschreiben(pfad),
                                QStringLiteral("Die Datei '") + pfad + QStringLiteral("' konnte nicht gelöscht werden.") }));
        QCOMPARE(u.ui.meldungen[1].symbol, MeldungsSymbol::Ausrufezeichen);
    }

    void schreibenScheitert()
    {
        TestUmgebung u;
        // The folder "fehlt" does not exist, so the file cannot be created there, and error 53 is
        // expected.
        const QString pfad = u.pfad(QStringLiteral("fehlt/Log"));
        u.ui.speichernAntworten = { pfad };
        QCOMPARE(TextSpeichern(u.p, QStringLiteral("Text"), QStringLiteral("Log"), QString()), QString());
        QVERIFY(!QFile::exists(pfad));
        QCOMPARE(u.ui.meldungen.size(), 1);
        const AufgezeichneteMeldung& m = u.ui.meldungen[0];
        QCOMPARE(m.symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY2(m.text.startsWith(QStringLiteral("Bei der Erstellung der Datei ist ein Fehler aufgetreten.\n")
                                   + FehlerMitNummer(53).beschreibung + QStringLiteral(" (Fehler 53).\n\n")),
                 qPrintable(m.text));
        // After the error line, the message ends with the fixed hint from the constants.
        QVERIFY(m.text.endsWith(u.p.konstanten.DateiFehlerHinweis));
        // Keine Zwischendatei bleibt liegen.
        QCOMPARE(QDir(u.ordner.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Mit einer Indexdatei im Datenordner, sonst wo zuletzt gespeichert wurde.
    void startordner()
    {
        TestUmgebung u;
        u.p.datenOrdner = u.pfad(QStringLiteral("daten"));
        QVERIFY(QDir().mkpath(u.p.datenOrdner));
        // An empty settings file name means there is no index file, so the last save folder passed
        // in is used.
        u.p.einstellungen.strEinstellungenDateiname.clear();
        QCOMPARE(TextSpeichernStartordner(u.p, QStringLiteral("/zuletzt")), QStringLiteral("/zuletzt"));
        u.p.einstellungen.strEinstellungenDateiname = u.pfad(QStringLiteral("index.kdx"));
        // Once an index file name is set, the data folder wins over the last save folder.
        QCOMPARE(TextSpeichernStartordner(u.p, QStringLiteral("/zuletzt")), u.p.datenOrdner);

        u.ui.speichernAntworten = { std::nullopt };
        (void)TextSpeichern(u.p, QStringLiteral("x"), QStringLiteral("Log"), QStringLiteral("/start"));
        QCOMPARE(u.ui.speichernOptionen[0].startOrdner, QStringLiteral("/start"));
    }
};

// QTEST_MAIN creates a QApplication, so this test runs with the GUI application object.
QTEST_MAIN(tst_TextAnzeige)
#include "tst_TextAnzeige.moc"
