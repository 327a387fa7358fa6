// Indexdateien verwalten ohne Fenster: wechseln mit jeder Antwort auf die
// Fragen nach ungespeicherten Änderungen, eine Kopie speichern, die
// Sicherungskopien auflisten, löschen und wiederherstellen, die Listen des
// Dialogs "Index-Optionen" und das Menü der Indexdateien.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "index/IndexVerwaltung.h"
#include "index/Indexdatei.h"
#include "platform/System.h"
#include "index/IndexOrdnerSperre.h"
#include "support/Dateihilfen.h"
#include "support/FremdeSperre.h"
#include "support/Groessengrenze.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared fixture: a test environment with two index files in its folder, alt.kdx set as the
// current file, backups off, and fixed settings for start screen and tag reading.
struct Aufbau {
    Aufbau()
    {
        einst.intEinstellungenStartBildschirm = 0;
        einst.strEinstellungenMp3TagLesen = QStringLiteral("000");
        einst.intEinstellungenBackupsSpeichern = 0;
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        // alt.kdx holds only the header line; neu.kdx also sets the owner option to Neu, which
        // later proves that the switch really loaded neu.kdx.
        alt = u.datei(QStringLiteral("alt.kdx"), "#TAG:kx102\r\n");
        neu = u.datei(QStringLiteral("neu.kdx"), "#TAG:kx102\r\n#OPT:EIGENTUEMER=Neu\r\n");
        // The current file is alt.kdx, so saving during a switch writes to alt.kdx.
        einst.strEinstellungenDateiname = alt;
    }
    // Lädt alt.kdx und ändert den Index im Speicher um einen Eintrag.
    void geladenUndGeändert()
    {
        // Loads the current file, alt.kdx, which has no entries.
        QVERIFY(StandardDateiLaden(u.p, a, false));
        // Sizes the index arrays for one entry, then fills entry 1. Its path is what later checks
        // search for in alt.kdx to tell whether the index was saved.
        IndexFelderDimensionieren(u.p.index, 1, false);
        u.p.index.IndexAnzahl = 1;
        u.p.index.IndexPfade[1] = QStringLiteral("/musik/Lied.mp3");
        u.p.index.IndexEintrag[1] = u.p.konstanten.LeererEintrag;
        u.p.index.IndexGeändert = true;
        // Clears the messages from loading, so tests see only those from the call under test.
        u.ui.meldungen.clear();
        u.ui.statusMeldungen.clear();
    }

    TestUmgebung u;
    // A reference into u; this works only because u is declared first and is therefore constructed
    // first.
    EinstellungenZustand& einst = u.p.einstellungen;
    // Built from members of u.p, so it also depends on u being declared before it.
    IndexDateiAnbindung a { u.p.indexOptionen, u.p.ereignisse, nullptr };
    QString alt;
    QString neu;
};

// Expected dialog texts: Q1 asks whether to save the changed index, Q2 follows a failed save, Q3
// follows a cancelled save.
const QString Q1 = QStringLiteral("Die Indexdatei wurde geändert.\nMöchten Sie diese speichern?");
const QString Q2 = QStringLiteral("Beim Speichern ist ein Fehler aufgetreten.\n\nMöchten Sie die gewählte Indexdatei "
                                  "trotzdem laden und nicht gespeicherte Änderungen verwerfen?");
const QString Q3 = QStringLiteral("Sie haben den Speicher-Vorgang abgebrochen.\n\nMöchten Sie die gewählte Indexdatei "
                                  "trotzdem laden und nicht gespeicherte Änderungen verwerfen?");

} // namespace

// Registers the result enums for use as QTest columns.
Q_DECLARE_METATYPE(WechselErgebnis)
Q_DECLARE_METATYPE(WiederherstellenErgebnis)

class tst_IndexVerwaltung : public QObject {
    Q_OBJECT

private slots:
    void wechseln_data();
    void wechseln();
    void wechselnOhneWahl();
    void kopieSpeichern_data();
    void kopieSpeichern();
    void sicherungskopienListe();
    void alleLoeschen_data();
    void alleLoeschen();
    void wiederherstellen_data();
    void wiederherstellen();
    void wiederherstellenDerIndexdateiSelbst_data();
    void wiederherstellenDerIndexdateiSelbst();
    void wiederherstellenRechteNurFuerDieKopie_data();
    void wiederherstellenRechteNurFuerDieKopie();
    void dateitypenEingebaut_data();
    void dateitypenEingebaut();
    void flagsZiehenMit();
    void syncArbeitskopie();
    void indexdateiMenue_data();
    void indexdateiMenue();
    void indexdateienSuchen();
};

// Stör: "" nichts; "kaputt" das Speichern scheitert (der Datenträger ist
// voll); "neuer" die Datei auf der Platte ist neuer als beim Laden und der
// Benutzer bricht das Speichern ab.
void tst_IndexVerwaltung::wechseln_data()
{
    // automatisch sets the auto-save setting, antworten is the queue of scripted answers, and
    // fragen lists the expected dialog texts in order; "*" stands for a message the save itself
    // shows.
    QTest::addColumn<bool>("geändert");
    QTest::addColumn<int>("automatisch");
    QTest::addColumn<QString>("stör");
    QTest::addColumn<QList<Antwort>>("antworten");
    QTest::addColumn<QStringList>("fragen");
    QTest::addColumn<WechselErgebnis>("ergebnis");
    QTest::addColumn<bool>("altGespeichert");

    const auto G = WechselErgebnis::Geladen;
    const auto A = WechselErgebnis::Abgebrochen;
    QTest::newRow("unverändert: ohne Frage geladen") << false << 0 << "" << QList<Antwort>{} << QStringList{} << G << false;
    // With auto-save on, the changed index is saved without asking Q1.
    QTest::newRow("automatisch: ohne Frage gespeichert") << true << 1 << "" << QList<Antwort>{} << QStringList{} << G << true;
    QTest::newRow("Q1 Ja speichert") << true << 0 << "" << QList<Antwort>{Antwort::Ja} << QStringList{Q1} << G << true;
    QTest::newRow("Q1 Nein verwirft") << true << 0 << "" << QList<Antwort>{Antwort::Nein} << QStringList{Q1} << G << false;
    QTest::newRow("Q1 Abbrechen bleibt") << true << 0 << "" << QList<Antwort>{Antwort::Abbrechen} << QStringList{Q1} << A
                                         << false;
    // The Ok answers the save's own error message; only after that does Q2 ask whether to load
    // anyway.
    QTest::newRow("automatisch, Fehler, Q2 Ja lädt")
        << true << 1 << "kaputt" << QList<Antwort>{Antwort::Ok, Antwort::Ja} << QStringList{QStringLiteral("*"), Q2} << G << false;
    QTest::newRow("automatisch, Fehler, Q2 Nein bleibt")
        << true << 1 << "kaputt" << QList<Antwort>{Antwort::Ok, Antwort::Nein} << QStringList{QStringLiteral("*"), Q2} << A << false;
    // Ja to Q1 starts the save, which finds the file on disk newer and asks; Nein cancels that
    // save, and Q3 then asks whether to load anyway.
    QTest::newRow("Q1 Ja, abgebrochen, Q3 Ja lädt")
        << true << 0 << "neuer" << QList<Antwort>{Antwort::Ja, Antwort::Nein, Antwort::Ja}
        << QStringList{Q1, QStringLiteral("*"), Q3} << G << false;
    QTest::newRow("Q1 Ja, abgebrochen, Q3 Nein bleibt")
        << true << 0 << "neuer" << QList<Antwort>{Antwort::Ja, Antwort::Nein, Antwort::Nein}
        << QStringList{Q1, QStringLiteral("*"), Q3} << A << false;
}

void tst_IndexVerwaltung::wechseln()
{
    QFETCH(bool, geändert);
    QFETCH(int, automatisch);
    QFETCH(QString, stör);
    QFETCH(QList<Antwort>, antworten);
    QFETCH(QStringList, fragen);
    QFETCH(WechselErgebnis, ergebnis);
    QFETCH(bool, altGespeichert);

    Aufbau b;
    b.geladenUndGeändert();
    // Overrides the changed flag that geladenUndGeändert set to true.
    b.u.p.index.IndexGeändert = geändert;
    b.einst.intEinstellungenDateiAutomatischSpeichern = qint16(automatisch);
    if (stör == u"neuer")
        ZeitSetzen(b.alt, b.u.p.index.IndexDateiZeit.addSecs(60));
    // Snapshot used to prove that alt.kdx stays byte for byte the same whenever it was not saved.
    const QByteArray altVorher = Lesen(b.alt);
    b.u.ui.antworten.assign(antworten.begin(), antworten.end());

    {
        // The size limit exists only in the "kaputt" row and ends with this block, before the
        // files are read back.
        std::optional<GrößenGrenze> voll;
        if (stör == u"kaputt") {
            DateigrößenSignalIgnorieren();
            voll.emplace(64);
            // Without an active limit the row would not produce a failing save.
            QVERIFY(voll->aktiv);
        }
        QCOMPARE(IndexdateiWechseln(b.u.p, b.a, b.neu), ergebnis);
    }

    const QStringList texte = b.u.ui.meldungsTexte();
    // The count must match exactly, so no expected dialog is missing and none extra appeared.
    QCOMPARE(texte.size(), fragen.size());
    for (qsizetype i = 0; i < fragen.size(); ++i)
        if (fragen[i] != u"*") // die eigene Meldung des Speicherns
            QCOMPARE(texte[i], fragen[i]);
    // No question arrived after the scripted answers had run out.
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
    // alt.kdx contains the entry's path only if the in-memory index was written to it.
    QCOMPARE(Lesen(b.alt).contains("/musik/Lied.mp3"), altGespeichert);
    if (!altGespeichert)
        QCOMPARE(Lesen(b.alt), altVorher);
    if (ergebnis == WechselErgebnis::Geladen) {
        QCOMPARE(b.einst.strEinstellungenDateiname, b.neu);
        // Only neu.kdx sets this owner, and it has no entries, hence the count of 0.
        QCOMPARE(b.u.p.indexOptionen.IndexEigentümer, QStringLiteral("Neu"));
        QCOMPARE(b.u.p.index.IndexAnzahl, 0);
        QCOMPARE(b.u.ui.statusMeldungen, QStringList{QStringLiteral("Die Indexdatei wurde geladen")});
    } else {
        // Der alte Index bleibt geladen, mit seinen Änderungen.
        QCOMPARE(b.einst.strEinstellungenDateiname, b.alt);
        QVERIFY(b.u.p.index.IndexGeändert);
        QCOMPARE(b.u.p.index.IndexAnzahl, 1);
    }
}

void tst_IndexVerwaltung::wechselnOhneWahl()
{
    Aufbau b;
    b.geladenUndGeändert();
    // An empty path gives KeineDatei and a hint, and leaves both the current file and the changed
    // index as they were.
    QCOMPARE(IndexdateiWechseln(b.u.p, b.a, QString()), WechselErgebnis::KeineDatei);
    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{QStringLiteral("Bitte wählen Sie eine Datei.")});
    QCOMPARE(b.einst.strEinstellungenDateiname, b.alt);
    QVERIFY(b.u.p.index.IndexGeändert);

    // Eine neue Datei wird beim Wechsel angelegt und geladen.
    const QString frisch = b.u.pfad(QStringLiteral("frisch.kdx"));
    // Nein answers Q1 for the still changed index, so the changes are dropped before the new file
    // is created.
    b.u.ui.antworten = {Antwort::Nein};
    QCOMPARE(IndexdateiWechseln(b.u.p, b.a, frisch), WechselErgebnis::Geladen);
    // The file did not exist before the switch; the switch creates it.
    QVERIFY(QFile::exists(frisch));
    QCOMPARE(b.einst.strEinstellungenDateiname, frisch);
}

void tst_IndexVerwaltung::kopieSpeichern_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<QList<Antwort>>("antworten");
    QTest::addColumn<bool>("geschrieben");

    QTest::newRow("neue Datei ohne Frage") << false << QList<Antwort>{} << true;
    QTest::newRow("bestehende Datei: Ja ersetzt") << true << QList<Antwort>{Antwort::Ja} << true;
    QTest::newRow("bestehende Datei: Nein lässt sie") << true << QList<Antwort>{Antwort::Nein} << false;
}

void tst_IndexVerwaltung::kopieSpeichern()
{
    QFETCH(bool, vorhanden);
    QFETCH(QList<Antwort>, antworten);
    QFETCH(bool, geschrieben);

    Aufbau b;
    b.geladenUndGeändert();
    const QString ziel = b.u.pfad(QStringLiteral("kopie.kdx"));
    if (vorhanden) {
        b.u.datei(QStringLiteral("kopie.kdx"), "fremd");
        ZeitSetzen(ziel, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    }
    const QByteArray altVorher = Lesen(b.alt);
    const QDateTime speicherZeit = b.u.p.index.LetzteSpeicherZeit;
    const QDateTime dateiZeit = b.u.p.index.IndexDateiZeit;
    b.u.ui.antworten.assign(antworten.begin(), antworten.end());

    // Writes the in-memory index to ziel without making ziel the current file.
    const SpeicherErgebnis r = IndexKopieSpeichern(b.u.p, b.a, ziel);

    // Declining to replace an existing file counts as Abgebrochen, not as an error.
    QCOMPARE(r, geschrieben ? SpeicherErgebnis::Gespeichert : SpeicherErgebnis::Abgebrochen);
    QStringList erwartet;
    if (vorhanden)
        erwartet << QStringLiteral("Die Datei '") + ziel + QStringLiteral("' existiert bereits.\nMöchten Sie diese ersetzen?");
    if (geschrieben)
        erwartet << QStringLiteral("Die Indexdatei wurde gespeichert.");
    QCOMPARE(b.u.ui.meldungsTexte(), erwartet);
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
    QCOMPARE(Lesen(ziel).contains("/musik/Lied.mp3"), geschrieben);
    if (!geschrieben)
        QCOMPARE(Lesen(ziel), QByteArray("fremd"));
    // Die Kopie ändert nichts am aktuellen Index: Datei, Flag und Zeiten bleiben.
    QCOMPARE(Lesen(b.alt), altVorher);
    QCOMPARE(b.einst.strEinstellungenDateiname, b.alt);
    QVERIFY(b.u.p.index.IndexGeändert);
    // Both times are unchanged, so the copy does not count as saving the current index.
    QCOMPARE(b.u.p.index.LetzteSpeicherZeit, speicherZeit);
    QCOMPARE(b.u.p.index.IndexDateiZeit, dateiZeit);
}

void tst_IndexVerwaltung::sicherungskopienListe()
{
    Aufbau b;
    // Of the four files created here, only this one and GROSS.BAK are expected in the list:
    // .bak.txt does not end in .bak, and the file in the subfolder is not searched.
    const QString kopie = b.u.datei(QStringLiteral("alt.kdx - Backup vom 23.12.2003 09-00-00.bak"), "k");
    // The seconds differ from the time in the name, so the expected text shows the file's
    // modification time rather than anything parsed from the name.
    ZeitSetzen(kopie, QDateTime(QDate(2003, 12, 23), QTime(9, 0, 5)));
    b.u.datei(QStringLiteral("GROSS.BAK"), "g");
    b.u.datei(QStringLiteral("keine.bak.txt"), "x");
    QVERIFY(QDir().mkpath(b.u.pfad(QStringLiteral("unter"))));
    b.u.datei(QStringLiteral("unter/tief.bak"), "t");

    const QList<Sicherungskopie> liste = SicherungskopienSuchen(b.u.p);
    // Shows that the extension .BAK matches in any letter case; the expected order puts GROSS.BAK
    // first.
    QCOMPARE(liste.size(), 2);
    QVERIFY(liste[0].text.startsWith(QStringLiteral("GROSS.BAK (zuletzt geändert am ")));
    QCOMPARE(liste[1].text, QStringLiteral("alt.kdx - Backup vom 23.12.2003 09-00-00.bak (zuletzt geändert am "
                                           "23.12.2003 09:00:05)"));
    // The full path is rebuilt from the list entry and must name the file that was created.
    QCOMPARE(SicherungskopiePfad(b.u.p, liste[1]), kopie);
    // Eine unbrauchbare Länge gibt keinen Pfad statt eines falschen.
    QCOMPARE(SicherungskopiePfad(b.u.p, {QStringLiteral("x.bak"), 99}), QString());
    QCOMPARE(SicherungskopiePfad(b.u.p, {QStringLiteral("x.bak"), -1}), QString());

    // Ohne gewählte Kopie: der Hinweis, nichts gelöscht.
    QVERIFY(!SicherungskopieLöschen(b.u.p, QString()));
    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{QStringLiteral("Bitte wählen Sie eine Datei.")});
    // Ja confirms the delete question that SicherungskopieLöschen asks.
    b.u.ui.antworten = {Antwort::Ja};
    QVERIFY(SicherungskopieLöschen(b.u.p, kopie));
    QVERIFY(!QFile::exists(kopie));
    QCOMPARE(b.u.ui.meldungsTexte().last(),
             QStringLiteral("Möchten Sie die Datei '") + kopie + QStringLiteral("' tatsächlich löschen?"));

    // Ein Ordner ohne Kopien: die Meldung vor dem Öffnen.
    Aufbau leer;
    // A second fixture with its own folder holding no .bak files; the check fails with a message
    // instead of opening anything.
    QVERIFY(!SicherungskopienVorhanden(leer.u.p));
    QCOMPARE(leer.u.ui.meldungsTexte(), QStringList{QStringLiteral("Es wurden keine Sicherungskopien bei der "
                                                                   "Datei-Endung '.bak' im Ordner der Indexdatei gefunden.")});
}

void tst_IndexVerwaltung::alleLoeschen_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("bleiben");

    // These stay even on Ja: a name not ending in .bak, a backup of neu.kdx, and ALT.KDX, which
    // differs from the index file's name only in case.
    const QStringList fremde {QStringLiteral("fremd.bak"), QStringLiteral("neu.kdx - Backup vom 01.12.2003 10-00-00.bak"),
                              QStringLiteral("ALT.KDX - Backup vom 01.12.2003 10-00-00.bak")};
    QTest::newRow("Ja: nur die eigenen Kopien") << Antwort::Ja << fremde;
    QTest::newRow("Nein: alle bleiben")
        << Antwort::Nein
        << (QStringList(fremde) << QStringLiteral("alt.kdx - Backup vom 01.12.2003 10-00-00.bak")
                                << QStringLiteral("alt.kdx - Backup vom 02.12.2003 10-00-00.BAK"));
}

void tst_IndexVerwaltung::alleLoeschen()
{
    QFETCH(Antwort, antwort);
    QFETCH(QStringList, bleiben);

    Aufbau b;
    const QStringList alle {QStringLiteral("alt.kdx - Backup vom 01.12.2003 10-00-00.bak"),
                            QStringLiteral("alt.kdx - Backup vom 02.12.2003 10-00-00.BAK"), QStringLiteral("fremd.bak"),
                            QStringLiteral("neu.kdx - Backup vom 01.12.2003 10-00-00.bak"),
                            QStringLiteral("ALT.KDX - Backup vom 01.12.2003 10-00-00.bak")};
    for (const QString& n : alle)
        b.u.datei(n, "k");
    // One answer only: a single confirmation covers all copies.
    b.u.ui.antworten = {antwort};

    SicherungskopienAlleLöschen(b.u.p, SicherungskopienSuchen(b.u.p));

    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{QStringLiteral("Möchten Sie tatsächlich alle Kopien löschen?")});
    for (const QString& n : alle)
        QCOMPARE(QFile::exists(b.u.pfad(n)), bleiben.contains(n));
    // The index file itself is never among the deleted files.
    QVERIFY(QFile::exists(b.alt));
}

// Eine Sicherungskopie, die die Indexdatei selbst ist: nichts zu fragen,
// nichts zu ersetzen; Datei und Index im Speicher bleiben.
void tst_IndexVerwaltung::wiederherstellenDerIndexdateiSelbst_data()
{
    QTest::addColumn<bool>("fest");
    // fest makes the backup name a second hard link to alt.kdx; the other row makes the index file
    // itself end in .bak.
    QTest::newRow("ein fester Verweis der Indexdatei") << true;
    QTest::newRow("die Indexdatei heißt selbst auf .bak") << false;
}

void tst_IndexVerwaltung::wiederherstellenDerIndexdateiSelbst()
{
    QFETCH(bool, fest);
    Aufbau b;
    if (!fest)
        b.einst.strEinstellungenDateiname = b.alt = b.u.datei(QStringLiteral("musik.bak"), "#TAG:kx102\r\n");
    b.geladenUndGeändert();
    const QString kopie = fest ? b.u.pfad(QStringLiteral("alt.kdx - Backup vom 23.12.2003 09-00-00.bak")) : b.alt;
    if (fest)
        QCOMPARE(::link(QFile::encodeName(b.alt).constData(), QFile::encodeName(kopie).constData()), 0);
    b.u.ui.antworten = {Antwort::Ja};

    // Restoring a file that is the index file itself fails with a message and asks no question,
    // even though an answer is queued.
    QCOMPARE(SicherungskopieWiederherstellen(b.u.p, b.a, kopie), WiederherstellenErgebnis::Fehler);
    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{QStringLiteral("Die Sicherungskopie '") + kopie
                                                 + QStringLiteral("' ist die aktuelle Indexdatei selbst; sie bleibt, wie sie ist.")});
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
    // The file on disk still holds only the header line; the in-memory entry was never written.
    QCOMPARE(Lesen(b.alt), QByteArray("#TAG:kx102\r\n"));
    QVERIFY(QFile::exists(kopie));
    QVERIFY(b.u.p.index.IndexGeändert);
    QCOMPARE(b.u.p.index.IndexAnzahl, 1);

    // "Kopie löschen" nimmt die Indexdatei nicht; den zweiten Namen eines
    // festen Verweises schon, die Indexdatei bleibt dabei.
    b.u.ui.antworten = {Antwort::Ja};
    // Deleting the second name of a hard link succeeds and leaves alt.kdx intact; deleting the
    // index file under its own .bak name is refused.
    QCOMPARE(SicherungskopieLöschen(b.u.p, kopie), fest);
    QCOMPARE(QFile::exists(kopie), !fest);
    QCOMPARE(Lesen(b.alt), QByteArray("#TAG:kx102\r\n"));
    if (!fest)
        QCOMPARE(b.u.ui.meldungsTexte().last(), QStringLiteral("Die Datei '") + kopie
                     + QStringLiteral("' ist die aktuelle Indexdatei selbst; sie bleibt, wie sie ist."));
}

// Fall: "erfolg", "verschieben scheitert", "ersetzen scheitert" (an der Stelle
// der Indexdatei steht ein Ordner), "pipe", "ohne aktuelle Datei", "kopie fehlt",
// "nein".
void tst_IndexVerwaltung::wiederherstellen_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<WiederherstellenErgebnis>("ergebnis");
    QTest::addColumn<bool>("kopieBleibt");

    // On success the copy is moved away, so it no longer exists under its own name.
    QTest::newRow("Erfolg: die Kopie ist die Indexdatei") << "erfolg" << WiederherstellenErgebnis::Geladen << false;
    QTest::newRow("aktuelle Datei fehlt") << "ohne aktuelle Datei" << WiederherstellenErgebnis::Geladen << false;
    QTest::newRow("Verschieben scheitert: alles bleibt")
        << "verschieben scheitert" << WiederherstellenErgebnis::Fehler << true;
    // A folder with content takes the index file's place, so the final replacement cannot put the
    // copy there.
    QTest::newRow("Ersetzen scheitert: die Kopie kehrt zurück")
        << "ersetzen scheitert" << WiederherstellenErgebnis::Fehler << true;
    // Gleich vor dem Umbenennen noch einmal geprüft: es ersetzte die Pipe.
    QTest::newRow("eine Pipe tritt beim Verschieben an die Stelle der Indexdatei: die Kopie kehrt zurück")
        << "pipe" << WiederherstellenErgebnis::Fehler << true;
    // The copy is removed before the restore, which reports KopieFehlt.
    QTest::newRow("Kopie verschwunden") << "kopie fehlt" << WiederherstellenErgebnis::KopieFehlt << false;
    QTest::newRow("eine Datei 'alt.kdx-neu' daneben bleibt")
        << "fremde neu" << WiederherstellenErgebnis::Geladen << false;
    QTest::newRow("Nein: nichts geschieht") << "nein" << WiederherstellenErgebnis::Abgelehnt << true;
    // Wie jedes Speichern: unter der Sperre des Ordners, und nur die Datei,
    // die die Frage meinte.
    QTest::newRow("ein anderes Programm ersetzt die Indexdatei, während die Frage offen ist: sie bleibt")
        << "anderes Programm" << WiederherstellenErgebnis::Fehler << true;
    QTest::newRow("ein anderes Programm hält die Sperre des Ordners: alles bleibt")
        << "gesperrt" << WiederherstellenErgebnis::Fehler << true;
}

void tst_IndexVerwaltung::wiederherstellen()
{
    QFETCH(QString, fall);
    QFETCH(WiederherstellenErgebnis, ergebnis);
    QFETCH(bool, kopieBleibt);

    Aufbau b;
    b.geladenUndGeändert();
    // Backups are switched on so the test can check that restoring makes no backup of the replaced
    // file and still leaves the setting at 1.
    b.einst.intEinstellungenBackupsSpeichern = 1;
    const QByteArray kopieInhalt = "#TAG:kx102\r\n#OPT:EIGENTUEMER=Kopie\r\n";
    const QString kopie = b.u.datei(QStringLiteral("alt.kdx - Backup vom 23.12.2003 09-00-00.bak"), kopieInhalt);
    if (fall == u"ohne aktuelle Datei")
        QVERIFY(QFile::remove(b.alt));
    if (fall == u"kopie fehlt")
        QVERIFY(QFile::remove(kopie));
    if (fall == u"ersetzen scheitert") {
        QVERIFY(QFile::remove(b.alt));
        // A non-empty folder takes alt.kdx's path.
        QVERIFY(QDir().mkpath(b.alt + QStringLiteral("/inhalt")));
    }
    // The check at the end lists every entry whose name starts with this one, including hidden
    // ones, so any temporary name built from it would be caught.
    const QString fremd = b.alt + QStringLiteral("-neu");
    if (fall == u"fremde neu")
        b.u.datei(QFileInfo(fremd).fileName(), "vom Benutzer");
    // Not const: the "anderes Programm" row changes it to the content that replaces alt.kdx while
    // the question is open.
    QByteArray altVorher = Lesen(b.alt);
    std::optional<bool> sperreFrei;
    b.u.ui.beiMeldung = [&](const QString&) {
        // The list is still empty only while the first message, the question, is shown; every
        // later message records whether the folder's flock is free at that moment.
        if (!b.u.ui.meldungen.isEmpty()) {
            sperreFrei = FlockFrei(b.u.ordner.path());
            return;
        }
        if (fall == u"anderes Programm") {
            // Wie ein anderes Programm, das seine neue Datei an ihre Stelle setzt.
            altVorher = "#TAG:kx102\r\n#OPT:EIGENTUEMER=Anderes\r\n";
            DateiSchreiben(b.u.pfad("anderes"), altVorher);
            // rename() puts the new file in place in one step, giving alt.kdx a new inode while
            // the question is still open.
            QCOMPARE(::rename(QFile::encodeName(b.u.pfad("anderes")).constData(), QFile::encodeName(b.alt).constData()), 0);
        }
    };
    std::optional<FremdeSperre> anderes;
    if (fall == u"gesperrt")
        anderes.emplace(b.u.ordner.path(), Sperre::Flock);
    // Limits waiting for the folder lock to 200 ms, so the "gesperrt" row fails quickly.
    IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds(200));
    // Resets the wait on every exit, including the early return and a failed QCOMPARE.
    const auto zurück = qScopeGuard([] { IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds::zero()); });
    b.u.ui.antworten = {fall == u"nein" ? Antwort::Nein : Antwort::Ja};
    // Left empty unless a row injects its own mover.
    KopieVerschieben verschieben;
    if (fall == u"verschieben scheitert")
        verschieben = [](const QString&, QString&, QString& meldung) {
            // This text must appear inside the error message checked below.
            meldung = QStringLiteral("Kein Platz.");
            return false;
        };
    if (fall == u"pipe")
        verschieben = [&](const QString& quelle, QString& ziel, QString&) {
            // Moves the copy to its target, then replaces alt.kdx with a FIFO, so the check just
            // before renaming meets a pipe at the index file's place.
            return QFile::rename(quelle, ziel) && QFile::remove(b.alt)
                && ::mkfifo(QFile::encodeName(b.alt).constData(), 0600) == 0;
        };

    QCOMPARE(SicherungskopieWiederherstellen(b.u.p, b.a, kopie, verschieben), ergebnis);

    const QStringList texte = b.u.ui.meldungsTexte();
    // value(0) gives an empty string if nothing was shown, so every row also checks that the
    // question was asked first.
    QCOMPARE(texte.value(0), QStringLiteral("Möchten Sie wirklich die aktuelle Indexdatei durch die Sicherungskopie "
                                            "ersetzen und dann neu lesen?"));
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
    // The copy stays under its name whenever the restore did not load it.
    QCOMPARE(QFile::exists(kopie), kopieBleibt);
    if (kopieBleibt)
        QCOMPARE(Lesen(kopie), kopieInhalt);
    // Die Einstellung kommt auf jedem Weg zurück.
    QCOMPARE(b.einst.intEinstellungenBackupsSpeichern, qint16(1));
    // Kein vorläufiger Name bleibt; was der Benutzer so nannte, bleibt, wie es war.
    QCOMPARE(QDir(b.u.ordner.path())
                 .entryList({ QFileInfo(fremd).fileName() + QLatin1Char('*') },
                     QDir::AllEntries | QDir::Hidden | QDir::System),
        fall == u"fremde neu" ? QStringList { QFileInfo(fremd).fileName() } : QStringList());
    if (fall == u"fremde neu")
        QCOMPARE(Lesen(fremd), QByteArray("vom Benutzer"));

    if (ergebnis == WiederherstellenErgebnis::Geladen) {
        // The index file now holds the copy's bytes.
        QCOMPARE(Lesen(b.alt), kopieInhalt);
        // Die Änderungen im Speicher sind verworfen: der Index ist der der Kopie.
        QCOMPARE(b.u.p.indexOptionen.IndexEigentümer, QStringLiteral("Kopie"));
        QCOMPARE(b.u.p.index.IndexAnzahl, 0);
        QCOMPARE(b.u.ui.statusMeldungen, QStringList{QStringLiteral("Die Indexdatei wurde ersetzt und geladen")});
        // Kein Backup der ersetzten Datei während des Wiederherstellens.
        QCOMPARE(SicherungskopienSuchen(b.u.p).size(), 0);
        return;
    }
    // Die aktuelle Indexdatei ist unberührt, der Index im Speicher auch.
    if (fall == u"ersetzen scheitert")
        QVERIFY(QFileInfo(b.alt).isDir());
    else if (fall != u"pipe")
        QCOMPARE(Lesen(b.alt), altVorher);
    // On every failure the in-memory changes are kept.
    QVERIFY(b.u.p.index.IndexGeändert);
    if (fall == u"verschieben scheitert")
        QCOMPARE(texte.value(1), QStringLiteral("Beim Verschieben der Sicherungskopie '") + kopie
                     + QStringLiteral("' ist ein Fehler aufgetreten.\nKein Platz.\n\n") + b.u.p.konstanten.DateiFehlerHinweis);
    // Was an der Stelle der Indexdatei steht, lehnt die Meldung nur ab.
    if (fall == u"ersetzen scheitert" || fall == u"pipe")
        QCOMPARE(texte.mid(1),
            QStringList { QStringLiteral("Die Datei '") + b.alt + QStringLiteral("' ist keine gewöhnliche Datei (")
                + (fall == u"pipe" ? QStringLiteral("eine Pipe") : QStringLiteral("ein Ordner"))
                + QStringLiteral(") und wird nicht überschrieben.") });
    if (fall == u"kopie fehlt")
        QCOMPARE(texte.value(1), QStringLiteral("Die Sicherungskopie '") + kopie + QStringLiteral("' existiert nicht mehr."));
    if (fall == u"nein")
        QCOMPARE(texte.size(), 1);
    const QString nicht = QStringLiteral(". Die Sicherungskopie '") + kopie
        + QStringLiteral("' wurde darum nicht wiederhergestellt; beide Dateien bleiben, wie sie sind.");
    if (fall == u"anderes Programm")
        QCOMPARE(texte.value(1), QStringLiteral("Die Indexdatei '") + b.alt
                     + QStringLiteral("' wurde von einem anderen Programm ersetzt, während die Frage offen war") + nicht);
    if (fall == u"gesperrt")
        QCOMPARE(texte.value(1), QStringLiteral("Die Indexdatei '") + b.alt
                     + QStringLiteral("' wird gerade von einem anderen Programm gespeichert") + nicht);
    // Jede Meldung nach der Frage erst ohne die Sperre des Ordners (die hält
    // hier nur das andere Programm).
    if (texte.size() > 1)
        QCOMPARE(sperreFrei, std::optional(fall != u"gesperrt"));
}

// Die Rechte der Indexdatei bekommt nur die gefundene Sicherungskopie, nie eine
// andere Datei, die ein anderer Benutzer an ihren Namen stellt: "fest" der Name
// der Kopie ist ein fester Verweis auf eine private Datei (die Indexdatei wird
// eine neue Datei mit ihren Bytes), "getauscht" nach dem Verschieben steht
// unter dem Zwischennamen ein fester Verweis auf sie, "verweis" die Kopie ist
// ein Verweis auf sie, "pipe" die Kopie ist eine Pipe. Einen Verweis und eine
// Pipe lehnt die Meldung nur ab: kein Fehler beim Verschieben, kein Hinweis
// auf offene oder schreibgeschützte Dateien.
void tst_IndexVerwaltung::wiederherstellenRechteNurFuerDieKopie_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<WiederherstellenErgebnis>("ergebnis");
    // The index file gets a new inode with the private file's bytes; the private file keeps its
    // own name, rights and content.
    QTest::newRow("fester Verweis: eine neue Datei mit den Bytes der Kopie")
        << "fest" << WiederherstellenErgebnis::Geladen;
    // The injected mover leaves a hard link to the private file under the intermediate name, so
    // the restore must detect the swap and stop.
    QTest::newRow("Zwischenname nach dem Verschieben getauscht") << "getauscht" << WiederherstellenErgebnis::Fehler;
    QTest::newRow("Verweis statt einer Kopie") << "verweis" << WiederherstellenErgebnis::Fehler;
    QTest::newRow("Pipe statt einer Kopie") << "pipe" << WiederherstellenErgebnis::Fehler;
}

void tst_IndexVerwaltung::wiederherstellenRechteNurFuerDieKopie()
{
    // Checks that the index file's mode and owner are applied only to the backup that was actually
    // found and moved.
    QFETCH(QString, fall);
    QFETCH(WiederherstellenErgebnis, ergebnis);

    Aufbau b;
    b.geladenUndGeändert();
    const QByteArray kopieInhalt = "#TAG:kx102\r\n#OPT:EIGENTUEMER=Kopie\r\n";
    const QString kopie = b.u.pfad(QStringLiteral("alt.kdx - Backup vom 23.12.2003 09-00-00.bak"));
    const QString privat = b.u.datei(QStringLiteral("privat"), kopieInhalt);
    const QString weg = b.u.pfad(QStringLiteral("kopie.weg"));
    const QByteArray altName = QFile::encodeName(b.alt);
    // The private file is 0600 and the index file 0644; the private file's mode must never change,
    // and the index file must keep 0644.
    QVERIFY(::chmod(QFile::encodeName(privat).constData(), 0600) == 0);
    QVERIFY(::chmod(altName.constData(), 0644) == 0);
    // Als root gehört die Indexdatei einem anderen: auch der Besitzer ginge über.
    if (::geteuid() == 0)
        QVERIFY(::chown(altName.constData(), 65534, 65534) == 0);
    const struct stat privatVorher = Status(privat);
    const struct stat altVorher = Status(b.alt);
    const QByteArray altInhalt = Lesen(b.alt);

    KopieVerschieben verschieben;
    if (fall == u"fest") {
        // The backup name becomes a hard link to the private file, so the restored file must be a
        // new inode rather than the private file itself.
        QVERIFY(::link(QFile::encodeName(privat).constData(), QFile::encodeName(kopie).constData()) == 0);
    } else if (fall == u"verweis") {
        QVERIFY(QFile::link(privat, kopie));
    } else if (fall == u"pipe") {
        // A FIFO under the backup name must be rejected without being opened for moving.
        QVERIFY(::mkfifo(QFile::encodeName(kopie).constData(), 0600) == 0);
    } else {
        b.u.datei(QFileInfo(kopie).fileName(), kopieInhalt);
        // The real copy gets 0640; the "getauscht" check expects it to keep that mode after being
        // set aside.
        QVERIFY(::chmod(QFile::encodeName(kopie).constData(), 0640) == 0);
        verschieben = [&](const QString& quelle, QString& ziel, QString&) {
            // Moves the copy to its target, sets it aside as kopie.weg, then hard-links the
            // private file under the same target name.
            return QFile::rename(quelle, ziel) && QFile::rename(ziel, weg)
                && ::link(QFile::encodeName(privat).constData(), QFile::encodeName(ziel).constData()) == 0;
        };
    }
    b.u.ui.antworten = {Antwort::Ja};
    // Snapshot of the backup's directory entry; rejected link and pipe rows must leave it as it
    // was.
    const QString kopieVorher = Eintragsstand(kopie);

    QCOMPARE(SicherungskopieWiederherstellen(b.u.p, b.a, kopie, verschieben), ergebnis);

    // Die private Datei behält Rechte, Besitzer und Inhalt und wird nicht die Indexdatei.
    const struct stat privatNachher = Status(privat);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type.
    QCOMPARE(privatNachher.st_mode & 07777, privatVorher.st_mode & 07777);
    QCOMPARE(privatNachher.st_uid, privatVorher.st_uid);
    QCOMPARE(privatNachher.st_gid, privatVorher.st_gid);
    QCOMPARE(Lesen(privat), kopieInhalt);
    const struct stat altNachher = Status(b.alt);
    // A different inode proves that the private file did not become the index file.
    QVERIFY(altNachher.st_ino != privatNachher.st_ino);
    QCOMPARE(altNachher.st_mode & 07777, altVorher.st_mode & 07777);
    QCOMPARE(altNachher.st_uid, altVorher.st_uid);
    const QStringList texte = b.u.ui.meldungsTexte();
    if (ergebnis == WiederherstellenErgebnis::Geladen) {
        QCOMPARE(Lesen(b.alt), kopieInhalt);
        QCOMPARE(b.u.p.indexOptionen.IndexEigentümer, QStringLiteral("Kopie"));
        QVERIFY(!QFileInfo::exists(kopie));
        return;
    }
    QCOMPARE(Lesen(b.alt), altInhalt);
    QVERIFY(b.u.p.index.IndexGeändert);
    if (fall == u"verweis" || fall == u"pipe") {
        QCOMPARE(texte.mid(1),
            QStringList { QStringLiteral("Die Sicherungskopie '") + kopie
                + QStringLiteral("' ist keine gewöhnliche Datei (")
                + (fall == u"pipe" ? QStringLiteral("eine Pipe") : QStringLiteral("ein Verweis"))
                + QStringLiteral(") und wird nicht wiederhergestellt.") });
        // The rejection is shown with the exclamation icon, the second message after the question.
        QCOMPARE(b.u.ui.meldungen.value(1).symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(Eintragsstand(kopie), kopieVorher);
    } else {
        QVERIFY(texte.value(1).startsWith(QStringLiteral("Beim Verschieben der Sicherungskopie '") + kopie
            + QStringLiteral("' ist ein Fehler aufgetreten.\n")));
        // Die Kopie selbst, vom anderen weggestellt, behält ihre eigenen Rechte.
        QCOMPARE(Status(weg).st_mode & 07777, mode_t(0640));
    }
}

void tst_IndexVerwaltung::dateitypenEingebaut_data()
{
    QTest::addColumn<QStringList>("schlüssel");
    QTest::addColumn<QStringList>("texte");
    QTest::addColumn<QList<bool>>("eingebaut");
    QTest::addColumn<QList<bool>>("angehakt");

    // A fixture is built here only to read the built-in default file type keys.
    Aufbau b;
    const auto& k = b.u.p.konstanten.StandardDateitypen.Schlüssel;
    // A key has the form name=flag; left() with the position of '=' keeps the name, and if there
    // were no '=', left(-1) would return the whole key.
    const QString erster = k[1].left(k[1].indexOf(u'='));
    const QString zweiter = k[2].left(k[2].indexOf(u'='));
    // Expected: a built-in name at its own position counts as built in even with extra characters
    // appended, and "*" counts as built in and shows as "(Alle weiteren Formate)"; the flag after
    // '=' sets the check mark.
    QTest::newRow("eingebaut an eigener Position, länger, Alle weiteren")
        << QStringList{erster + QStringLiteral("=1"), zweiter + QStringLiteral("xyz=0"), QStringLiteral("*=1")}
        << QStringList{erster, zweiter + QStringLiteral("xyz"), QStringLiteral("(Alle weiteren Formate)")}
        << QList<bool>{true, true, true} << QList<bool>{true, false, true};
    // The same two names in swapped positions are not built in, though their check marks still
    // follow the flags.
    QTest::newRow("an fremder Position eigen")
        << QStringList{zweiter + QStringLiteral("=1"), erster + QStringLiteral("=1")} << QStringList{zweiter, erster}
        << QList<bool>{false, false} << QList<bool>{true, true};
    QStringList lang;
    for (int i = 0; i < 15; ++i)
        lang << QStringLiteral("x%1=0").arg(i);
    // Behind 15 own lines, the first built-in name sits at position 16 and is not built in there.
    lang << erster + QStringLiteral("=1");
    QStringList langTexte;
    for (const QString& s : lang)
        langTexte << s.left(s.indexOf(u'='));
    QList<bool> langEingebaut(16, false);
    QList<bool> langAngehakt(16, false);
    langAngehakt[15] = true;
    QTest::newRow("hinter den eingebauten Zeilen eigen") << lang << langTexte << langEingebaut << langAngehakt;
}

void tst_IndexVerwaltung::dateitypenEingebaut()
{
    QFETCH(QStringList, schlüssel);
    QFETCH(QStringList, texte);
    QFETCH(QList<bool>, eingebaut);
    QFETCH(QList<bool>, angehakt);

    Aufbau b;
    IndexOptionen o;
    o.DateitypenKeine = 0;
    // The option arrays are numbered from 1, so key i of the list goes to index i + 1.
    o.DateitypSchlüssel.dimensionieren(schlüssel.size(), false);
    for (qsizetype i = 0; i < schlüssel.size(); ++i)
        o.DateitypSchlüssel[i + 1] = schlüssel[i];
    const QList<DateitypZeile> zeilen = DateitypenZeilen(o, b.u.p.konstanten);
    QCOMPARE(zeilen.size(), schlüssel.size());
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        QCOMPARE(zeilen[i].text, texte[i]);
        QCOMPARE(zeilen[i].eingebaut, eingebaut[i]);
        QCOMPARE(zeilen[i].angehakt, angehakt[i]);
        // herkunft is each line's 1-based position in the options, used later to carry flags
        // along.
        QCOMPARE(zeilen[i].herkunft, i + 1);
    }
    // Options without file type keys give no lines.
    QVERIFY(DateitypenZeilen(IndexOptionen {}, b.u.p.konstanten).isEmpty());
}

void tst_IndexVerwaltung::flagsZiehenMit()
{
    // Drei Typen; der mittlere wird entfernt, ein neuer hängt an, die
    // Reihenfolge der übrigen dreht sich: jede Zeile behält ihre eigenen Flags.
    IndexOptionen o;
    o.DateitypenKeine = 0;
    o.DateitypSchlüssel = Feld<QString>{QStringLiteral("a=1"), QStringLiteral("b=1"), QStringLiteral("c=1")};
    o.DateitypFlags = Feld<QString>{QStringLiteral("110"), QStringLiteral("010"), QStringLiteral("001")};
    const Feld<QString> alt = o.DateitypFlags;
    o.DateitypSchlüssel = Feld<QString>{QStringLiteral("c=1"), QStringLiteral("a=1"), QStringLiteral("neu=0")};
    DateitypFlagsMitnehmen(o, alt, {3, 1, 0});
    QCOMPARE(o.DateitypFlags, (Feld<QString>{QStringLiteral("001"), QStringLiteral("110"), QStringLiteral("000")}));

    // Eine Herkunft außerhalb der alten Flags gibt "000" statt eines Absturzes.
    DateitypFlagsMitnehmen(o, Feld<QString>{}, {7, -2});
    QCOMPARE(o.DateitypFlags, (Feld<QString>{QStringLiteral("000"), QStringLiteral("000"), QStringLiteral("000")}));
}

void tst_IndexVerwaltung::syncArbeitskopie()
{
    IndexOptionen o;
    // Built from options with no sync folders, so the copy starts at zero.
    SyncArbeitskopie k = SyncArbeitskopie::Aus(o);
    QCOMPARE(k.anzahl(), 0);
    k.hinzufügen(QStringLiteral("/a"));
    k.hinzufügen(QStringLiteral("/b"));
    k.hinzufügen(QStringLiteral("/c"));
    // Arrays are numbered from 1; the third folder gets its own subfolder flag and target.
    k.unterordner[3] = 1;
    k.zielordner[3] = QStringLiteral("/ziel");
    // Removing position 2 moves /c up together with its flag and target, as the next two checks
    // show.
    k.entfernen(2);
    QCOMPARE(k.ordner, (Feld<QString>{QStringLiteral("/a"), QStringLiteral("/c")}));
    QCOMPARE(k.unterordner, (Feld<qint16>{0, 1}));
    QCOMPARE(k.zielordner, (Feld<QString>{QString(), QStringLiteral("/ziel")}));
    k.ändern(1, QStringLiteral("/x"));
    // Positions 9, 0 and 5 are out of range and change nothing, as the next check shows.
    k.ändern(9, QStringLiteral("/y"));
    k.entfernen(0);
    k.entfernen(5);
    QCOMPARE(k.ordner, (Feld<QString>{QStringLiteral("/x"), QStringLiteral("/c")}));
    k.entfernen(1);
    k.entfernen(1);
    // Der letzte Ordner fort: der Index hat keinen Synchronisationsordner mehr.
    QCOMPARE(k.keine, qint16(1));
    QCOMPARE(k.anzahl(), 0);
    // The folder array keeps an upper bound of 1 even with no folders left.
    QCOMPARE(k.ordner.obergrenze(), 1);
}

void tst_IndexVerwaltung::indexdateiMenue_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::newRow("12 Dateien: die ersten 10") << 12;
    QTest::newRow("3 Dateien: 7 leere Punkte") << 3;
    QTest::newRow("keine Datei") << 0;
}

void tst_IndexVerwaltung::indexdateiMenue()
{
    QFETCH(int, anzahl);
    QStringList gefunden;
    // arg(i, 2, 10, '0') pads to two digits: 1 gives /m/01.kdx.
    for (int i = 1; i <= anzahl; ++i)
        gefunden << QStringLiteral("/m/%1.kdx").arg(i, 2, 10, QLatin1Char('0'));
    const QList<IndexdateiMenüPunkt> punkte = IndexdateiMenü(gefunden);
    // The menu always has 10 points: the first files found, switched on, then "- keine Datei -"
    // points switched off.
    QCOMPARE(punkte.size(), 10);
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(punkte[k].an, k < anzahl);
        QCOMPARE(punkte[k].text, k < anzahl ? gefunden[k] : QStringLiteral("- keine Datei -"));
    }
}

void tst_IndexVerwaltung::indexdateienSuchen()
{
    Aufbau b;
    // Of these files, only MUSIK.KDX is expected in the folder's list: .kdx matches in any case,
    // but .kdx.bak does not end in .kdx, and the subfolder is not searched.
    b.u.datei(QStringLiteral("MUSIK.KDX"));
    b.u.datei(QStringLiteral("musik.kdx.bak"));
    QVERIFY(QDir().mkpath(b.u.pfad(QStringLiteral("unter"))));
    b.u.datei(QStringLiteral("unter/tief.kdx"));
    QCOMPARE(IndexdateienDesOrdners(b.u.p),
             (QStringList{b.u.pfad(QStringLiteral("MUSIK.KDX")), b.alt, b.neu}));
    // The recursive search also finds unter/tief.kdx: 3 files at the top level plus 1 gives 4.
    QCOMPARE(IndexdateienSuchen(b.u.ordner.path(), true).size(), 4);
    QVERIFY(IndexdateienSuchen(b.u.pfad(QStringLiteral("fehlt")), false).isEmpty());
    b.einst.strEinstellungenDateiname.clear();
    // With no current file there is no folder to search, so the list is empty.
    QVERIFY(IndexdateienDesOrdners(b.u.p).isEmpty());
    QCOMPARE(KdxEndungErgänzen(QStringLiteral("/m/neu")), QStringLiteral("/m/neu.kdx"));
    QCOMPARE(KdxEndungErgänzen(QStringLiteral("/m/neu.txt")), QStringLiteral("/m/neu.txt"));
    // Only the last path component counts: the dot in the folder name "m.d" is not an extension,
    // so .kdx is still appended.
    QCOMPARE(KdxEndungErgänzen(QStringLiteral("/m.d/neu")), QStringLiteral("/m.d/neu.kdx"));
}

QTEST_MAIN(tst_IndexVerwaltung)
#include "tst_IndexVerwaltung.moc"
