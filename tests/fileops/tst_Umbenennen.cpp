// Umbenennen nach den zehn Methoden: neue Namen, Zusammenstöße mit
// vorhandenen Dateien, bereinigte Werte, und dass ein Fehlschlag Datei und
// Eintrag lässt, wie sie waren.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "fileops/Umbenennen.h"
#include "fileops/UmbenennenAufbau.h"
#include "support/Dateihilfen.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <future>

#include <fcntl.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

// Each test builds a TestUmgebung with a test folder and an index and calls
// DateiNachKriterienUmbenennen or a helper behind it. It then checks files, the index entry,
// IndexGeändert and the recorded messages.
class tst_Umbenennen : public QObject {
    Q_OBJECT

private slots:
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE returns an error instead of ending the
    // process. fehlschlagLaesstAlles relies on this when it lowers the limit.
    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }

    // Die umbenennenden Methoden: neuer Pfad, Inhalt mitgenommen, Eintrag nachgeführt.
    // a und b je Methode: 0 Vorlage; 1 suchen, ersetzen; 2 Präfix, Startzahl; 4 -; 6 Endung.
    // Ein Pfad ohne Ordner oder mit ".." gilt im Ordner der Datei, nie im
    // Arbeitsordner, und der Index hält ihn ganz und sauber. "@" in a steht
    // für den Ordner des Tests.
    void umbenennen_data()
    {
        QTest::addColumn<int>("methode");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("neu");
        // Tag values are cleaned before they are used: "AC/DC" loses its slash and "Live: Back"
        // its colon. So a tag value never creates a folder, while a slash in the template does, as
        // the next row shows.
        QTest::newRow("Vorlage") << 0 << "x/alt.mp3" << "%Interpret% - %Titel%" << "" << 0 << "x/ACDC - Live Back.mp3";
        QTest::newRow("Vorlage mit Ordnern") << 0 << "x/alt.mp3" << "%Interpret%/%Album%/%Titel%" << "" << 0
                                             << "x/ACDC/1979/Live Back.mp3";
        QTest::newRow("Vorlage mit \\ als Trenner") << 0 << "x/alt.mp3" << "%Album%\\%Titel%" << "" << 0
                                                   << "x/1979/Live Back.mp3";
        // Option 0 searches only the file name, and the search ignores case: "LIED" matches
        // "Lied". The folder "lied" and the extension ".MP3" stay as they were.
        QTest::newRow("Ersetzen im Namen, nicht im Ordner") << 1 << "lied/Lied eins.MP3" << "LIED" << "Song" << 0
                                                           << "lied/Song eins.MP3";
        // Option 1 searches the whole path, so the folder "lied" and the name both become "song".
        QTest::newRow("Ersetzen im ganzen Pfad") << 1 << "lied/Lied eins.mp3" << "lied" << "song" << 1
                                                << "song/song eins.mp3";
        QTest::newRow("Fortlaufend, belegte Zahl übersprungen") << 2 << "x/a.mp3" << "Lied" << "1" << 0
                                                               << "x/Lied2.mp3";
        // Option 1 lowers case, option 2 raises it, option 3 capitalises only the first letter and
        // option 4 every word. The extension keeps its case in each row.
        QTest::newRow("Schreibweise klein") << 4 << "x/ÄRGER Im Mai.MP3" << "" << "" << 1 << "x/ärger im mai.MP3";
        QTest::newRow("Schreibweise groß, ß bleibt") << 4 << "x/straße.mp3" << "" << "" << 2 << "x/STRAßE.mp3";
        QTest::newRow("Schreibweise erster groß") << 4 << "x/das LIED.mp3" << "" << "" << 3 << "x/Das lied.mp3";
        QTest::newRow("Schreibweise Wörter groß") << 4 << "x/das LIED.mp3" << "" << "" << 4 << "x/Das Lied.mp3";
        QTest::newRow("Endung an Datei ohne Endung") << 6 << "x/ohne" << "mp3" << "" << 0 << "x/ohne.mp3";
        QTest::newRow("Endung ersetzt") << 6 << "x/a.wav" << "mp3" << "" << 0 << "x/a.mp3";
        // The new path is resolved in the file's folder "x", so ".." lands in the test folder
        // itself.
        QTest::newRow("Vorlage mit ..") << 0 << "x/alt.mp3" << "../%Titel%" << "" << 0 << "Live Back.mp3";
        // The whole path "<test>/x/alt.mp3" loses "<test>/x/" to "Neu/". The result "Neu/alt.mp3"
        // is relative, so it is resolved in "x" and becomes "x/Neu/alt.mp3".
        QTest::newRow("Ersetzen nimmt den Ordner") << 1 << "x/alt.mp3" << "@/x/" << "Neu/" << 1 << "x/Neu/alt.mp3";
        QTest::newRow("Ersetzen mit ..") << 1 << "x/alt.mp3" << "alt" << "../alt" << 0 << "alt.mp3";
        // "../Lied1.mp3" is taken from "x", so it lands one folder up, where "Lied1" is still
        // free. The occupied "x/Lied1.mp3" does not count there.
        QTest::newRow("Fortlaufend mit ..") << 2 << "x/alt.mp3" << "../Lied" << "1" << 0 << "Lied1.mp3";
    }

    void umbenennen()
    {
        QFETCH(int, methode);
        QFETCH(QString, alt);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, option);
        QFETCH(QString, neu);
        TestUmgebung u;
        Einrichten(u);
        // This is an unrelated file that must survive every row. It also makes the numbering skip
        // 1.
        u.datei(QStringLiteral("x/Lied1.mp3"), "belegt");
        const qint32 e = Lied(u, alt, QStringLiteral("AC/DC"), QStringLiteral("Live: Back"), QStringLiteral("1979"));
        a.replace(QLatin1Char('@'), u.ordner.path());
        // One input set serves every method. "a" fills each first text field and "b" each second
        // one, and the chosen method decides which fields it reads.
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode(methode);
        ein.option = qint16(option);
        ein.vorlage = a;
        ein.suchen = a;
        ein.ersetzen = b;
        ein.präfix = a;
        ein.startzahl = b;
        ein.neueEndung = a;
        const ArbeitsordnerAnderswo arbeitsordner;

        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));

        QCOMPARE(u.p.index.IndexPfade[e], u.pfad(neu));
        QCOMPARE(Lesen(u.pfad(neu)), QByteArray("Musik"));
        QVERIFY(!QFileInfo::exists(u.pfad(alt)));
        QCOMPARE(Lesen(u.pfad("x/Lied1.mp3")), QByteArray("belegt"));
        QVERIFY(u.p.index.IndexGeändert);
        QVERIFY(u.ui.meldungen.isEmpty());
        QCOMPARE(arbeitsordner.inhalt(), QStringList());
    }

    // Ein Name, den eine andere Datei schon trägt (auch erst nach dem Bereinigen):
    // gefragt wird, ersetzt nur auf Wunsch. Namen, die sich nur in der
    // Schreibweise unterscheiden, sind zwei Dateien.
    void zusammenstoss_data()
    {
        QTest::addColumn<QString>("interpret");
        QTest::addColumn<QString>("vorhanden");
        QTest::addColumn<int>("wahl");
        QTest::addColumn<QString>("neu");
        QTest::addColumn<bool>("ersetzt");
        QTest::newRow("Umbenennen") << "Lied" << "Lied.mp3" << 1 << "Lied-0.mp3" << false;
        // "Lied?" is cleaned to "Lied" and collides only after cleaning, so the question must
        // still come.
        QTest::newRow("bereinigt, Umbenennen") << "Lied?" << "Lied.mp3" << 1 << "Lied-0.mp3" << false;
        // The source is "lied.mp3", and the other file "LIED.mp3" is a different file. The new
        // name collides with that file, not with the source.
        QTest::newRow("andere Schreibweise, Umbenennen") << "LIED" << "LIED.mp3" << 1 << "LIED-0.mp3" << false;
        QTest::newRow("Abbrechen") << "Lied" << "Lied.mp3" << 3 << "" << false;
        QTest::newRow("Überspringen") << "Lied" << "Lied.mp3" << 4 << "" << false;
        QTest::newRow("Ersetzen auf Wunsch") << "Lied" << "Lied.mp3" << 2 << "Lied.mp3" << true;
    }

    void zusammenstoss()
    {
        QFETCH(QString, interpret);
        QFETCH(QString, vorhanden);
        QFETCH(int, wahl);
        QFETCH(QString, neu);
        QFETCH(bool, ersetzt);
        TestUmgebung u;
        Einrichten(u);
        u.datei(vorhanden, "andere");
        // The source is always "lied.mp3", renamed by the template "%Interpret%" to the artist's
        // name.
        const qint32 e = Lied(u, QStringLiteral("lied.mp3"), interpret);
        u.ui.verschiebenAntworten = {DateiExistiertWahl(wahl)};
        UmbenennenEingaben ein;
        ein.vorlage = QStringLiteral("%Interpret%");
        // The call reports success only when a new name was taken: on rename or replace, not on
        // cancel or skip.
        QCOMPARE(DateiNachKriterienUmbenennen(u.p, e, ein), !neu.isEmpty());
        // Each row asks the collision question exactly once, with the single queued answer.
        QCOMPARE(u.ui.verschiebenBeschreibungen.size(), 1);
        QCOMPARE(Lesen(u.pfad(vorhanden)), ersetzt ? QByteArray("Musik") : QByteArray("andere"));
        // After cancel or skip, the entry still points at the untouched source.
        QCOMPARE(u.p.index.IndexPfade[e], u.pfad(neu.isEmpty() ? "lied.mp3" : neu));
        QCOMPARE(Lesen(u.p.index.IndexPfade[e]), QByteArray("Musik"));
        QCOMPARE(u.p.index.IndexGeändert, !neu.isEmpty());
        // "Abbrechen" und "Überspringen" sind keine Fehler: keine Meldung.
        QCOMPARE(u.ui.meldungsTexte(), QStringList());
    }

    // Nur die Schreibweise ändert sich, es gibt keine andere Datei dieses Namens: ohne Frage.
    void nurSchreibweise()
    {
        TestUmgebung u;
        Einrichten(u);
        const qint32 e = Lied(u, QStringLiteral("lied.mp3"));
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode::Schreibweise;
        // Option 2 raises the case, so "lied.mp3" becomes "LIED.mp3". No other file has that name,
        // so no collision question is asked.
        ein.option = 2;
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        QCOMPARE(Dateien(u.ordner.path()), QStringList{"LIED.mp3"});
        QVERIFY(u.ui.verschiebenBeschreibungen.isEmpty());
        // Schon so geschrieben: trotzdem ein Erfolg.
        u.p.index.IndexGeändert = false;
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        QVERIFY(u.p.index.IndexGeändert);
    }

    // Methoden 3 und 5 fragen über frmDateiname; Abbrechen ändert nichts.
    void manuell_data()
    {
        QTest::addColumn<int>("methode");
        QTest::addColumn<bool>("abbrechen");
        QTest::addColumn<QString>("fensterTitel");
        QTest::addColumn<QString>("titel");
        QTest::newRow("Umbenennen") << 3 << false << "Datei umbenennen" << "datei umbenennen";
        QTest::newRow("Umbenennen abgebrochen") << 3 << true << "Datei umbenennen" << "datei umbenennen";
        QTest::newRow("Eintrag") << 5 << false << "Listeneintrag ändern" << "listeneintrag ändern";
        QTest::newRow("Eintrag abgebrochen") << 5 << true << "Listeneintrag ändern" << "listeneintrag ändern";
    }

    void manuell()
    {
        QFETCH(int, methode);
        QFETCH(bool, abbrechen);
        TestUmgebung u;
        Einrichten(u);
        const qint32 e = Lied(u, QStringLiteral("alt.mp3"));
        const QString alt = u.pfad("alt.mp3");
        const QString neu = u.pfad("Neu/neu.mp3");
        QList<DateinameFrage> fragen;
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode(methode);
        // The callback records each question and answers with the new path, or with nullopt to
        // cancel.
        ein.dateinameFragen = [&](const DateinameFrage& f) -> std::optional<QString> {
            fragen << f;
            return abbrechen ? std::nullopt : std::optional<QString>(neu);
        };
        QCOMPARE(DateiNachKriterienUmbenennen(u.p, e, ein), !abbrechen);
        QCOMPARE(fragen.size(), 1);
        QTEST(fragen[0].fensterTitel, "fensterTitel");
        QTEST(fragen[0].titel, "titel");
        QCOMPARE(fragen[0].alterPfad, alt);
        QCOMPARE(u.p.index.IndexPfade[e], abbrechen ? alt : neu);
        QCOMPARE(u.p.index.IndexGeändert, !abbrechen);
        // Nur Methode 3 bewegt die Datei; 5 ändert allein den Eintrag und sagt, dass die Datei fehlt.
        const bool bewegt = methode == 3 && !abbrechen;
        QCOMPARE(QFileInfo::exists(alt), !bewegt);
        QCOMPARE(QFileInfo::exists(neu), bewegt);
        // Method 5 points the entry at a path with no file there, so it shows one message.
        // Cancelling shows nothing.
        QCOMPARE(u.ui.meldungen.size(), methode == 5 && !abbrechen ? 1 : 0);
    }

    // Methode 9: auch ein gespeicherter Pfad ohne Ordner oder mit ".." gilt
    // im Ordner der Datei, ganz und sauber, nie im Arbeitsordner. Ohne ganzen
    // Pfad des Eintrags gibt es keinen Ordner dafür: nichts ändert sich. "@"
    // steht für den Ordner des Tests; neu relativ dazu, leer: der Eintrag bleibt.
    void eintragImOrdnerDerDatei_data()
    {
        QTest::addColumn<bool>("eintragRelativ");
        QTest::addColumn<QString>("suchen");
        QTest::addColumn<QString>("ersetzen");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("neu");
        QTest::newRow("Ersetzen nimmt den Ordner") << false << "@/Musik/" << "x" << 1 << "Musik/xalt.mp3";
        // Forty ".." steps climb past the root and stop there, so the entry becomes "/alt.mp3".
        QTest::newRow(".. über die Wurzel hinaus") << false << "alt" << QString("../").repeated(40) + "alt" << 0
                                                   << "/alt.mp3";
        QTest::newRow("Eintrag ohne ganzen Pfad") << true << "alt" << "neu" << 0 << "";
    }

    void eintragImOrdnerDerDatei()
    {
        QFETCH(bool, eintragRelativ);
        QFETCH(QString, suchen);
        QFETCH(QString, neu);
        TestUmgebung u;
        Einrichten(u);
        u.datei(QStringLiteral("Musik/xalt.mp3"), "x");
        const qint32 e = Lied(u, QStringLiteral("Musik/alt.mp3"));
        // The stored path is cut to a bare name, so there is no folder to resolve against. The
        // call fails with error 52.
        if (eintragRelativ)
            u.p.index.IndexPfade[e] = QStringLiteral("alt.mp3");
        const QString alt = u.p.index.IndexPfade[e];
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode::EintragZeichenErsetzen;
        ein.suchen = suchen.replace(QLatin1Char('@'), u.ordner.path());
        QFETCH(QString, ersetzen);
        ein.ersetzen = ersetzen;
        QFETCH(int, option);
        ein.option = qint16(option);
        const ArbeitsordnerAnderswo arbeitsordner;

        QCOMPARE(DateiNachKriterienUmbenennen(u.p, e, ein), !neu.isEmpty());

        // An expected path starting with "/" is taken as it is. Any other is relative to the test
        // folder, and an empty one means the entry is unchanged.
        const QString erwartet = neu.isEmpty() ? alt : neu.startsWith('/') ? neu : u.pfad(neu);
        QCOMPARE(u.p.index.IndexPfade[e], erwartet);
        QCOMPARE(u.p.index.IndexGeändert, !neu.isEmpty());
        // Method 9 changes only the entry; the file on disk keeps its name and content.
        QCOMPARE(Lesen(u.pfad("Musik/alt.mp3")), QByteArray("Musik"));
        QStringList texte;
        // A missing target file only adds the "existiert nicht" hint; the entry still changes.
        if (neu.isEmpty())
            texte << "Es ist ein Fehler beim Ändern des Dateinamens '" + alt
                    + "' aufgetreten.\nDateiname oder -nummer falsch (Fehler 52).";
        else if (!QFileInfo::exists(erwartet))
            texte << "Die angegebene Datei '" + erwartet
                    + "' existiert nicht.\nBitte ändern Sie den Listeneintrag nochmals, um einen gültigen Namen zu "
                      "hinterlegen.";
        QCOMPARE(u.ui.meldungsTexte(), texte);
        QCOMPARE(arbeitsordner.inhalt(), QStringList());
    }

    // Methoden 5 und 9: der Eintrag bekommt den neuen Pfad und liest seine Datei neu.
    void eintragNeuLesen_data()
    {
        QTest::addColumn<QString>("lesen");
        QTest::addColumn<bool>("leeren");
        QTest::addColumn<QString>("titel");
        // With "100" the new file's tag is read and the title becomes "Neu". With "000" nothing is
        // read, so the old title stays, or is empty if the entry was cleared first.
        QTest::newRow("lesen") << "100" << false << "Neu";
        QTest::newRow("nichts lesen") << "000" << false << "Alt";
        QTest::newRow("nichts lesen, geleert") << "000" << true << "";
    }

    void eintragNeuLesen()
    {
        QFETCH(QString, lesen);
        QFETCH(bool, leeren);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.strEinstellungenMp3TagLesen = lesen;
        // This is a 128-byte block starting with "TAG", the ID3v1 layout, with "Neu" where the
        // title begins and zeros after it.
        QByteArray tag(128, '\0');
        tag.replace(0, 6, "TAGNeu");
        u.datei(QStringLiteral("Neues Lied.mp3"), tag);
        const qint32 e = Lied(u, QStringLiteral("Altes Lied.mp3"), {}, QStringLiteral("Alt"));
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode::EintragZeichenErsetzen;
        ein.suchen = QStringLiteral("alt");
        ein.ersetzen = QStringLiteral("Neu");
        ein.option = 0;
        ein.vorherLeeren = leeren;
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        QCOMPARE(u.p.index.IndexPfade[e], u.pfad("Neues Lied.mp3"));
        QTEST(QString(u.p.index.IndexEintrag[e].Tag_ID3v1_Titel), "titel");
        // Only the entry moves; the old file keeps its name and content.
        QCOMPARE(Lesen(u.pfad("Altes Lied.mp3")), QByteArray("Musik"));
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Ein neuer Pfad ohne Datei bleibt stehen, mit der Bitte, ihn zu berichtigen.
    void eintragOhneDatei()
    {
        TestUmgebung u;
        Einrichten(u);
        const qint32 e = Lied(u, QStringLiteral("a.mp3"), {}, QStringLiteral("Alt"));
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode::EintragZeichenErsetzen;
        // "a.mp3" becomes "b.mp3", and no file has that name.
        ein.suchen = QStringLiteral("a");
        ein.ersetzen = QStringLiteral("b");
        ein.vorherLeeren = true;
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        const QString neu = u.pfad("b.mp3");
        QCOMPARE(u.p.index.IndexPfade[e], neu);
        QCOMPARE(u.ui.meldungsTexte(), QStringList{"Die angegebene Datei '" + neu
                                                   + "' existiert nicht.\nBitte ändern Sie den Listeneintrag nochmals, "
                                                     "um einen gültigen Namen zu hinterlegen."});
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        // The entry was cleared before the change (vorherLeeren). No file exists to read, so it
        // stays empty.
        QCOMPARE(u.p.index.IndexEintrag[e], u.p.konstanten.LeererEintrag);
        QVERIFY(QFileInfo::exists(u.pfad("a.mp3")));
    }

    // Schreibschutz: alle Schreibrechte gehen; aufgehoben kommt das des Besitzers wieder.
    void attribute()
    {
        TestUmgebung u;
        Einrichten(u);
        const qint32 e = Lied(u, QStringLiteral("a.mp3"));
        const QString pfad = u.pfad("a.mp3");
        // The file starts with group write as well, so the test can show that both write bits are
        // removed but only the owner's comes back.
        QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0664) == 0);
        // stat follows links, and the mask keeps only the permission bits.
        const auto rechte = [&pfad] {
            struct stat st {};
            return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode::Attribute;
        ein.schreibgeschützt = true;
        ein.versteckt = true;
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        // Setting write protection turns 0664 into 0444 by removing every write bit.
        QCOMPARE(rechte(), 0444);
        ein.schreibgeschützt = false;
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        // Lifting it turns 0444 into 0644: only the owner's write bit returns.
        QCOMPARE(rechte(), 0644);
        // "versteckt" renames nothing; the file keeps its name.
        QCOMPARE(Dateien(u.ordner.path()), QStringList{"a.mp3"});
        QVERIFY(u.p.index.IndexGeändert);

        QFile::remove(pfad);
        u.p.index.IndexGeändert = false;
        // The file is gone, so the call fails with error 53 and the index is not marked as
        // changed.
        QVERIFY(!DateiNachKriterienUmbenennen(u.p, e, ein));
        QCOMPARE(u.ui.meldungsTexte(), QStringList{"Die Datei-Attribute der Datei '" + pfad
                                                   + "' konnten nicht gesetzt werden.\nDatei nicht gefunden "
                                                     "(Fehlernummer 53)"});
        QVERIFY(!u.p.index.IndexGeändert);
    }

    // Ein anderer Benutzer tauscht den Namen, nachdem die Datei gefunden ist
    // und bevor ihre Rechte sich ändern, gegen einen Verweis oder einen
    // festen Verweis auf eine fremde Datei: die behält ihre Rechte, die
    // gefundene Datei (nun unter "a.mp3.weg") bekommt sie. Ein Verweis, der
    // schon vorher dort stand, wird verfolgt wie immer.
    void attributeNameGetauscht_data()
    {
        QTest::addColumn<QString>("tausch");
        QTest::addColumn<bool>("schreibgeschützt");
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("nachher");
        // Only write bits change: 0755 becomes 0555, and lifting the protection on 0555 gives
        // 0755, with execute bits kept in both.
        QTest::newRow("Verweis, Schreibschutz setzen") << "verweis" << true << 0755 << 0555;
        QTest::newRow("Verweis, Schreibschutz aufheben") << "verweis" << false << 0555 << 0755;
        QTest::newRow("fester Verweis, Schreibschutz setzen") << "fest" << true << 0755 << 0555;
        QTest::newRow("fester Verweis, Schreibschutz aufheben") << "fest" << false << 0444 << 0644;
        QTest::newRow("eigener Verweis von Anfang an: sein Ziel") << "vorher verweis" << true << 0664 << 0444;
    }
    void attributeNameGetauscht()
    {
        QFETCH(QString, tausch);
        QFETCH(bool, schreibgeschützt);
        QFETCH(int, vorher);
        QFETCH(int, nachher);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("a.mp3"));
        const QString weg = pfad + QStringLiteral(".weg");
        const QString fremd = ordner.filePath(QStringLiteral("fremd"));
        DateiSchreiben(pfad, "lied");
        DateiSchreiben(fremd, "geheim");
        QVERIFY(::chmod(QFile::encodeName(fremd).constData(), 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(pfad).constData(), mode_t(vorher)) == 0);
        // In this row a link "a.mp3" pointing at the moved file is in place before the call, and
        // the hook swaps nothing.
        if (tausch == u"vorher verweis") {
            QVERIFY(QFile::rename(pfad, weg));
            QVERIFY(QFile::link(weg, pfad));
        }
        int gerufen = 0;
        // The hook runs once after the file has been found and before its permissions change. For
        // the other rows it performs the swap there.
        AttributeHakenSetzen([&](const QString& gefunden) {
            ++gerufen;
            QCOMPARE(gefunden, pfad);
            if (tausch == u"vorher verweis")
                return;
            Tauschen(pfad, weg, fremd, tausch);
        });
        QString meldung;
        const bool gesetzt = DateiAttributeSetzen(pfad, schreibgeschützt, false, false, false, meldung);
        // Clearing the hook keeps it from firing in later calls.
        AttributeHakenSetzen({});
        QVERIFY(gesetzt);
        QCOMPARE(meldung, QString());
        QCOMPARE(gerufen, 1);
        // lstat does not follow links, so "weg" shows the real file's bits and "fremd" its own.
        const auto rechte = [](const QString& p) {
            struct stat st {};
            return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        // The other file keeps 0600 and its bytes in every row.
        QCOMPARE(rechte(fremd), 0600);
        QCOMPARE(rechte(weg), nachher);
        QCOMPARE(Lesen(fremd), QByteArray("geheim"));
    }

    // Einem Verweis unter dem Namen folgt das Setzen nur, wenn er dem
    // Benutzer des Programms oder dem Besitzer seines Ziels gehört.
    void attributeVerweisRegel_data()
    {
        QTest::addColumn<uid_t>("verweisBesitzer");
        QTest::addColumn<uid_t>("zielBesitzer");
        QTest::addColumn<bool>("gefolgt");
        QTest::newRow("fremder Verweis auf eine Datei von root") << uid_t(4711) << uid_t(0) << false;
        QTest::newRow("fremder Verweis auf eine Datei eines Dritten") << uid_t(4711) << uid_t(4712) << false;
        QTest::newRow("Verweis des Besitzers seines Ziels") << uid_t(4711) << uid_t(4711) << true;
        // The process runs as root (uid 0), so a link owned by 0 belongs to the program's user and
        // is followed.
        QTest::newRow("eigener Verweis") << uid_t(0) << uid_t(4711) << true;
    }
    void attributeVerweisRegel()
    {
        // Only root can create links and files owned by other users with chown and lchown.
        if (::geteuid() != 0)
            QSKIP("Verweise anderer Benutzer legt nur root an");
        QFETCH(uid_t, verweisBesitzer);
        QFETCH(uid_t, zielBesitzer);
        QFETCH(bool, gefolgt);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("a.mp3"));
        const QString ziel = ordner.filePath(QStringLiteral("ziel"));
        DateiSchreiben(ziel, "geheim");
        QVERIFY(::chown(QFile::encodeName(ziel).constData(), zielBesitzer, zielBesitzer) == 0);
        QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0444) == 0);
        QVERIFY(QFile::link(ziel, pfad));
        QVERIFY(::lchown(QFile::encodeName(pfad).constData(), verweisBesitzer, verweisBesitzer) == 0);
        QString meldung;
        QCOMPARE(DateiAttributeSetzen(pfad, false, false, false, false, meldung), gefolgt);
        // When followed, lifting write protection turns the target's 0444 into 0644. Otherwise the
        // target keeps 0444.
        QCOMPARE(Rechte(ziel), gefolgt ? 0644 : 0444);
        QCOMPARE(Lesen(ziel), QByteArray("geheim"));
        // Neither case replaces the link itself.
        QVERIFY(QFileInfo(pfad).isSymLink());
        if (gefolgt)
            QCOMPARE(meldung, QString());
        else
            QCOMPARE(meldung, "Die Datei-Attribute der Datei '" + pfad + "' wurden nicht gesetzt.\n'" + pfad
                         + "' ist ein Verweis auf '" + ziel + "', der weder Ihnen noch dem Besitzer von '" + ziel
                         + "' gehört. Durch einen solchen Verweis wird nichts geschrieben; Verweis und Ziel "
                           "bleiben, wie sie sind.");
    }

    // Geleert wird nur eine gewöhnliche Datei unter dem Namen selbst: ein
    // Verweis dort leert nie sein Ziel, eine Pipe hält das Leeren nicht auf.
    void leereDateiNurGewoehnlich_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("endung");  // leer: der Verweis zeigt auf "ziel", sonst auf "a.<endung>"
        QTest::addColumn<int>("ergebnis");
        QTest::newRow("gewöhnliche Datei") << "datei" << "" << int(LeereDateiErgebnis::Erstellt);
        QTest::newRow("Verweis") << "verweis" << "" << int(LeereDateiErgebnis::NichtErstellt);
        // Sein Ziel ist eine andere Datei unter dem neuen Namen, nicht er selbst.
        QTest::newRow("Verweis auf den neuen Namen") << "verweis" << "txt" << int(LeereDateiErgebnis::ZielBelegt);
        QTest::newRow("Pipe") << "pipe" << "" << int(LeereDateiErgebnis::NichtErstellt);
    }
    void leereDateiNurGewoehnlich()
    {
        QFETCH(QString, art);
        QFETCH(QString, endung);
        QFETCH(int, ergebnis);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("a.mp3"));
        // With an extension, the link target is the file the emptied file would be named after,
        // "a.<endung>".
        const QString ziel = ordner.filePath(endung.isEmpty() ? QStringLiteral("ziel") : QStringLiteral("a.") + endung);
        DateiSchreiben(ziel, "Musik");
        if (art == u"datei")
            DateiSchreiben(pfad, "Musik");
        else if (art == u"verweis")
            QVERIFY(QFile::link(ziel, pfad));
        else
            QVERIFY(::mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0);
        // Ohne Leser bliebe ein blockierendes Öffnen der Pipe stehen: dann
        // öffnet der Test sie selbst zum Lesen, damit er nicht hängt.
        auto leeren = std::async(std::launch::async, [&] { return LeereDateiErstellen(pfad, endung, false); });
        // Five seconds is the limit before the call is taken as hanging on the pipe.
        if (leeren.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opening for reading with O_NONBLOCK returns at once even without a writer. It gives
            // a writer blocked on the pipe its reader, so the thread can finish before the test
            // fails.
            const int leser = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK);
            leeren.wait();
            ::close(leser);
            QFAIL("Das Leeren wartete auf einen Leser der Pipe");
        }
        QCOMPARE(int(leeren.get()), ergebnis);
        // The target of a link is never emptied, and neither is a file under the new name.
        QCOMPARE(Lesen(ziel), QByteArray("Musik"));
        if (art == u"datei")
            QCOMPARE(Lesen(pfad), QByteArray());
    }

    // Methode 8: die Datei wird leer (auch unter neuer Endung), der Eintrag leer, der Pfad bleibt.
    // Eine andere Datei unter dem neuen Namen wird nie geleert.
    void leereDatei_data()
    {
        QTest::addColumn<QString>("endung");
        QTest::addColumn<bool>("zielBelegt");
        QTest::addColumn<QStringList>("danach");
        QTest::newRow("gleiche Endung") << "" << false << QStringList{"a.mp3"};
        // Under the new extension, "a.mp3" is gone and an empty "a.txt" takes its place.
        QTest::newRow("neue Endung") << "txt" << false << QStringList{"a.txt"};
        // "a.txt" already exists, so nothing is deleted or emptied, and the call fails.
        QTest::newRow("neuer Name belegt") << "txt" << true << QStringList{"a.mp3", "a.txt"};
    }

    void leereDatei()
    {
        QFETCH(QString, endung);
        QFETCH(bool, zielBelegt);
        QFETCH(QStringList, danach);
        TestUmgebung u;
        Einrichten(u);
        const qint32 e = Lied(u, QStringLiteral("a.mp3"), QStringLiteral("Band"));
        if (zielBelegt)
            u.datei(QStringLiteral("a.txt"), "Notizen");
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode::LeereDatei;
        ein.leereEndung = endung;
        QCOMPARE(DateiNachKriterienUmbenennen(u.p, e, ein), !zielBelegt);
        QCOMPARE(Dateien(u.ordner.path()), danach);
        // The stored path stays "a.mp3" in every row, even when the empty file is named "a.txt".
        QCOMPARE(u.p.index.IndexPfade[e], u.pfad("a.mp3"));
        if (zielBelegt) {
            QCOMPARE(Lesen(u.pfad("a.txt")), QByteArray("Notizen"));
            QCOMPARE(Lesen(u.pfad("a.mp3")), QByteArray("Musik"));
            QCOMPARE(QString(u.p.index.IndexEintrag[e].Tag_ID3v1_Interpret), QStringLiteral("Band"));
            QCOMPARE(u.ui.meldungsTexte(), QStringList{"Die Datei '" + u.pfad("a.mp3")
                                                       + "' kann nicht durch eine leere Datei ersetzt werden.\nDie "
                                                         "Datei '" + u.pfad("a.txt") + "' existiert bereits."});
        } else {
            QCOMPARE(Lesen(u.pfad(danach[0])), QByteArray());
            QCOMPARE(u.p.index.IndexEintrag[e], u.p.konstanten.LeererEintrag);
            QVERIFY(u.ui.meldungen.isEmpty());
        }
        QCOMPARE(u.p.index.IndexGeändert, !zielBelegt);
    }

    // Löschen gescheitert und Anlegen gescheitert sind zwei Fälle: nur im
    // zweiten ist die Datei fort und ihr Eintrag wird geleert.
    void leereDateiFehler()
    {
        TestUmgebung u;
        Einrichten(u);
        const qint32 e = Lied(u, QStringLiteral("d/a.mp3"), QStringLiteral("Band"));
        const QString pfad = u.pfad("d/a.mp3");
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode::LeereDatei;
        {
            // A folder that cannot be changed keeps "a.mp3" from being deleted. The lock ends with
            // the block, before the checks.
            UnveränderlichSperre sperre(u.pfad("d"));
            if (!sperre.aktiv)
                QSKIP("Das Dateisystem erlaubt hier keine unveränderlichen Ordner.");
            QVERIFY(!DateiNachKriterienUmbenennen(u.p, e, ein));
        }
        QCOMPARE(u.ui.meldungsTexte(), QStringList{"Die Datei '" + pfad + "' konnte nicht gelöscht werden."});
        QCOMPARE(Lesen(pfad), QByteArray("Musik"));
        QCOMPARE(QString(u.p.index.IndexEintrag[e].Tag_ID3v1_Interpret), QStringLiteral("Band"));
        QVERIFY(!u.p.index.IndexGeändert);

        // Der neue Name ist ein Ordnerpfad, den es nicht gibt: gelöscht ja, angelegt nein.
        u.ui.meldungen.clear();
        // The extension "x/y" names "d/a.x/y", whose folder "a.x" does not exist. Deleting works,
        // but creating fails.
        ein.leereEndung = QStringLiteral("x/y");
        // The old file is gone, so the call reports success. Its entry is cleared and the index
        // marked as changed, with a message about the missing empty file.
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        QCOMPARE(u.ui.meldungsTexte(), QStringList{"Die Datei '" + pfad + "' wurde gelöscht, die leere Datei '"
                                                   + u.pfad("d/a.x/y") + "' konnte aber nicht erstellt werden."});
        QVERIFY(!QFileInfo::exists(pfad));
        QCOMPARE(u.p.index.IndexEintrag[e], u.p.konstanten.LeererEintrag);
        QVERIFY(u.p.index.IndexGeändert);
    }

    // Ein Umbenennen, das scheitert (kein Schreibrecht; voller Datenträger
    // beim Verschieben auf ein anderes Dateisystem), lässt Datei und Eintrag.
    void fehlschlagLaesstAlles_data()
    {
        QTest::addColumn<bool>("voll");
        QTest::newRow("kein Schreibrecht") << false;
        QTest::newRow("Datenträger voll") << true;
    }

    void fehlschlagLaesstAlles()
    {
        QFETCH(bool, voll);
        TestUmgebung u;
        Einrichten(u);
        // At 200 KiB the content is larger than the 64 KiB limit set below, so a copy must fail
        // partway.
        const QByteArray inhalt(200 * 1024, 'x');
        const QString alt = u.datei(QStringLiteral("d/a.mp3"), inhalt);
        IndexEintrag& eintrag = ImIndex(u.p, alt);
        eintrag.TAG_Gelesen[0] = 1;
        // The title gives "%Titel%" a value, so the target file is named "Titel".
        eintrag.Tag_ID3v1_Titel = QStringLiteral("Titel");
        UmbenennenEingaben ein;
        std::optional<UnveränderlichSperre> sperre;
        // The second folder is placed in /dev/shm to get a different file system. The check below
        // skips the row if the device is the same after all.
        QTemporaryDir anderswo(QStringLiteral("/dev/shm/tabulon-test-XXXXXX"));
        rlimit vorher {};
        if (voll) {
            struct stat a {}, b {};
            if (!anderswo.isValid() || ::stat(QFile::encodeName(anderswo.path()).constData(), &a) != 0
                || ::stat(QFile::encodeName(u.ordner.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
                QSKIP("Kein zweites Dateisystem neben dem temporären Ordner.");
            // An absolute target on the other device cannot be reached by a rename. The content
            // must be copied, and the lowered size limit makes that copy fail.
            ein.vorlage = anderswo.path() + QStringLiteral("/%Titel%");
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &vorher) == 0);
            rlimit eng = vorher;
            eng.rlim_cur = 64 * 1024;
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &eng) == 0);
        } else {
            ein.vorlage = QStringLiteral("%Titel%");
            // The locked folder keeps "a.mp3" from leaving "d", which is expected to give error
            // 70.
            sperre.emplace(u.pfad("d"));
            if (!sperre->aktiv)
                QSKIP("Das Dateisystem erlaubt hier keine unveränderlichen Ordner.");
        }
        const bool ergebnis = DateiNachKriterienUmbenennen(u.p, 1, ein);
        // The limit is restored right after the call, before any check that could end the test
        // early with the limit still low.
        if (voll)
            ::setrlimit(RLIMIT_FSIZE, &vorher);
        // The lock is released before the checks so the folder can be cleaned up afterwards.
        sperre.reset();
        QVERIFY(!ergebnis);
        QCOMPARE(u.ui.meldungen.size(), 1);
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY(u.ui.meldungen[0].text.contains(voll ? "Datenträger voll (Fehler 61)" : "Fehler 70"));
        QCOMPARE(Lesen(alt), inhalt);
        QCOMPARE(u.p.index.IndexPfade[1], alt);
        QVERIFY(!u.p.index.IndexGeändert);
        QCOMPARE(Dateien(u.ordner.path()), QStringList{"d/a.mp3"});
        // No partial copy may remain on the other file system.
        if (voll)
            QCOMPARE(QDir(anderswo.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
    }

    // Ein Lauf über die Auswahl: nach einem Fehlschlag (außer beim letzten)
    // die Frage; die Statusmeldung zählt die geänderten Dateien; eine
    // übersprungene Datei rückt den Fortschritt nicht vor.
    void lauf_data()
    {
        QTest::addColumn<QStringList>("namen");  // "!" am Anfang: Ziel belegt, "-": Datei fehlt
        QTest::addColumn<QList<int>>("antworten");  // auf "fortfahren?": 1 Ja, 0 Nein
        QTest::addColumn<int>("fragen");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<qint64>>("fortschritt");
        QTest::addColumn<int>("wahl");  // bei einem belegten Ziel
        // An occupied target "a.txt" with answer 4 (skip) counts as a failure. The run then asks
        // whether to continue, unless the failure was the last file.
        QTest::newRow("alle gelingen") << QStringList{"a", "b"} << QList<int>{} << 0
                                       << "2 Dateien wurden umbenannt/geändert." << QList<qint64>{1, 2} << 4;
        QTest::newRow("erster scheitert, Ja") << QStringList{"!a", "b"} << QList<int>{1} << 1
                                              << "1 Dateien wurden umbenannt/geändert." << QList<qint64>{1, 2} << 4;
        QTest::newRow("erster scheitert, Nein") << QStringList{"!a", "b"} << QList<int>{0} << 1 << ""
                                                << QList<qint64>{} << 4;
        QTest::newRow("letzter scheitert: keine Frage") << QStringList{"a", "!b"} << QList<int>{} << 0
                                                        << "1 Dateien wurden umbenannt/geändert."
                                                        << QList<qint64>{1, 2} << 4;
        // The missing file is skipped without any progress step, so only the second file reports
        // progress.
        QTest::newRow("fehlende Datei übersprungen") << QStringList{"-a", "b"} << QList<int>{} << 0
                                                     << "1 Dateien wurden umbenannt/geändert." << QList<qint64>{2} << 4;
        // Abgebrochen, nicht gescheitert: keine Meldung, keine Frage, der Lauf endet.
        QTest::newRow("Abbrechen bei einem belegten Ziel") << QStringList{"!a", "b"} << QList<int>{} << 0 << ""
                                                           << QList<qint64>{} << 3;
    }

    void lauf()
    {
        QFETCH(QStringList, namen);
        QFETCH(QList<int>, antworten);
        QFETCH(int, fragen);
        QFETCH(QString, status);
        QFETCH(QList<qint64>, fortschritt);
        QFETCH(int, wahl);
        TestUmgebung u;
        Einrichten(u);
        Feld<qint32> einträge;
        // Markers are stripped from the names. An occupied name gets an unrelated ".txt" file, and
        // a missing one gets an index entry with no file.
        for (QString n : namen) {
            const bool belegt = n.startsWith('!');
            const bool fehlt = n.startsWith('-');
            if (belegt || fehlt)
                n = n.mid(1);
            if (belegt)
                u.datei(n + ".txt", "anderes");
            if (fehlt)
                ImIndex(u.p, u.pfad(n + ".mp3"));
            else
                Lied(u, n + ".mp3");
            // The newest entry's number equals IndexAnzahl right after adding, so it is used as
            // this name's entry.
            einträge.anhängen(u.p.index.IndexAnzahl);
        }
        u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
        // A single collision answer is queued, enough for the one occupied target in each row.
        u.ui.verschiebenAntworten = {DateiExistiertWahl(wahl)};
        for (int a : antworten)
            u.ui.antworten.push_back(a ? Antwort::Ja : Antwort::Nein);
        UmbenennenEingaben ein;
        ein.methode = UmbenennenMethode::Endung;
        ein.neueEndung = QStringLiteral("txt");
        const UmbenennenLauf lauf = UmbenennenAusführen(u.p, einträge, ein);
        QCOMPARE(u.ui.meldungen.size(), fragen);
        if (fragen)
            QCOMPARE(u.ui.meldungen[0].text, QStringLiteral("Möchten Sie mit der nächsten Datei fortfahren?"));
        // The last status message counts changed files. It is absent when the run was stopped.
        QCOMPARE(u.ui.statusMeldungen.isEmpty() ? QString() : u.ui.statusMeldungen.last(), status);
        QCOMPARE(u.ui.fortschrittWerte, fortschritt);
        // bisZumEnde is true exactly when the run finished and posted its count.
        QCOMPARE(lauf.bisZumEnde, !status.isEmpty());
        // Progress is closed once in every row, including cancel and "Nein".
        QCOMPARE(u.ui.fortschrittBeendet, 1);
        QCOMPARE(u.ui.unerwarteteFragen, 0);
        // Nach einem Abbruch bleibt die nächste Datei, wie sie war.
        if (wahl == 3)
            QCOMPARE(IndexPfadListe(u.p), (QStringList{u.pfad("a.mp3"), u.pfad("b.mp3")}));
    }

    // Nach dem Umbenennen auf ein Wechselmedium trägt der Eintrag dessen Kennung.
    void mediumNachUmbenennen()
    {
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("001");
        FalscheLaufwerke laufwerke;
        // The root is a fixed drive and the "stick" folder a removable one labelled "STICK". The
        // call resolves the target's drive through these entries.
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        laufwerke.hinzufügen(u.pfad("stick"), FalscheLaufwerke::Art::Wechsel, QStringLiteral("STICK"));
        // The pointer refers to the local object, which lives until the end of this test.
        u.p.wechselmedien.laufwerke = &laufwerke;
        const qint32 e = Lied(u, QStringLiteral("a.mp3"), {}, QStringLiteral("Titel"));
        UmbenennenEingaben ein;
        // The template moves the file into the removable drive's folder, so the entry must take
        // that drive's label.
        ein.vorlage = u.pfad("stick") + QStringLiteral("/%Titel%");
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        QCOMPARE(QString(u.p.index.IndexEintrag[e].Datei_Wechselmedium), QStringLiteral("STICK"));
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so these tests run without the GUI
// application object.
QTEST_GUILESS_MAIN(tst_Umbenennen)
#include "tst_Umbenennen.moc"
