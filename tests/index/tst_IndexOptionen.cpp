// Die Optionen einer Indexdatei: Werte ohne Zeile, Lesen und Schreiben der
// "#OPT:"-Zeilen, die eingebauten Dateitypen und das Übernehmen aus dem Dialog.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "support/TestUmgebung.h"

#include <QtTest>

// Registers the input struct with Qt's meta-type system so that QTest::addColumn and QFETCH in
// uebernehmenPrueft can carry it as a data column.
Q_DECLARE_METATYPE(IndexOptionenEingabe)

namespace {

// Each test starts from these defaults, filled by IndexOptionenStandard with the test constants,
// so the values checked in standardwerte and zeilenSchreiben are the baseline that every other
// test changes.
IndexOptionen Standard()
{
    IndexOptionen o;
    IndexOptionenStandard(o, TestKonstanten());
    return o;
}

// Copies the whole Feld range, begin to end, into a QStringList so that QCOMPARE can print both
// sides. In standardwerte, an unset list yields exactly one empty string.
QStringList Liste(const Feld<QString>& f)
{
    return QStringList(f.begin(), f.end());
}

// Eine gültige Eingabe: eine Spalte angehakt, ein Nutzerformat, keine leeren Typen.
IndexOptionenEingabe GültigeEingabe()
{
    IndexOptionenEingabe e;
    e.spalten = { { true, 0 } };
    e.spaltenNutzerformat = QStringLiteral("%Titel%");
    e.dateitypen = { { QStringLiteral("mp3"), true } };
    return e;
}

} // namespace

class tst_IndexOptionen : public QObject {
    Q_OBJECT

private slots:
    // These are the values IndexOptionenStandard produces with TestKonstanten; zeilenSchreiben
    // expects exactly these values back as lines.
    void standardwerte()
    {
        const IndexOptionen o = Standard();
        QCOMPARE(o.SyncKeine, 1);
        QCOMPARE(o.SyncEntfernen, 1);
        QCOMPARE(o.SyncNichtBei, QStringLiteral("_INCOMPLETE_"));
        QCOMPARE(o.DateitypenKeine, 1);
        QCOMPARE(o.SpaltenLeiste, 1);
        QCOMPARE(o.SpaltenGitter, 0);
        QCOMPARE(o.SpaltenSymbole, 1);
        QCOMPARE(o.SpaltenBeideTags, 1);
        QCOMPARE(o.Spaltenlayout, QStringLiteral("0"));
        QCOMPARE(o.SpaltenNutzerformat, QStringLiteral("%Interpret% - %Titel%"));
        QVERIFY(o.IndexEigentümer.isEmpty());
        // Ohne Liste halten die Felder je ein leeres Element.
        QCOMPARE(Liste(o.SyncOrdner), QStringList { QString() });
        QCOMPARE(Liste(o.DateitypSchlüssel), QStringList { QString() });
    }

    // Each row reads its lines into fresh defaults, and glied selects which member is turned back
    // into text for the comparison. SPALTEN_GITTER rejects 10, an empty value and -1 and keeps 0,
    // while SPALTEN_SYMBOLE rejects "x" but takes 3, so the last accepted line wins.
    void zeileLesen_data()
    {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<QString>("glied");
        QTest::addColumn<QString>("wert");

        QTest::newRow("Gitter 1") << QStringList { "#OPT:SPALTEN_GITTER=1" } << "SpaltenGitter" << "1";
        QTest::newRow("Gitter 10 bleibt") << QStringList { "#OPT:SPALTEN_GITTER=10" } << "SpaltenGitter" << "0";
        QTest::newRow("Gitter leer bleibt") << QStringList { "#OPT:SPALTEN_GITTER=" } << "SpaltenGitter" << "0";
        QTest::newRow("Gitter -1 bleibt") << QStringList { "#OPT:SPALTEN_GITTER=-1" } << "SpaltenGitter" << "0";
        QTest::newRow("Schlüssel klein geschrieben") << QStringList { "#opt:spalten_leiste=0" } << "SpaltenLeiste" << "0";
        QTest::newRow("der letzte angenommene Wert zählt")
            << QStringList { "#OPT:SPALTEN_SYMBOLE=0", "#OPT:SPALTEN_SYMBOLE=x", "#OPT:SPALTEN_SYMBOLE=3" }
            << "SpaltenSymbole" << "3";
        QTest::newRow("NichtBei leer wird übernommen") << QStringList { "#OPT:SYNC_NICHTBEI=" } << "SyncNichtBei" << "";
        QTest::newRow("Eigentümer leer wird nicht übernommen")
            << QStringList { "#OPT:EIGENTUEMER=Anna", "#OPT:EIGENTUEMER=" } << "IndexEigentümer" << "Anna";
        QTest::newRow("Werte ungekürzt, mit Leerzeichen und =")
            << QStringList { "#OPT:SPALTEN_NUTZERFORMAT= %Titel% = x " } << "SpaltenNutzerformat" << " %Titel% = x ";
        QTest::newRow("unbekannter Schlüssel") << QStringList { "#OPT:FARBE=1" } << "Spaltenlayout" << "0";

        // A SYNC value splits at commas into folder, subfolder flag and target. "/Musik, alt,1,"
        // gives four parts, so that entry keeps an empty folder and flag 0, while the next line
        // still fills slot 2. A non-numeric flag such as "x" reads as 0.
        QTest::newRow("Sync mit Unterordnern, ohne Ziel")
            << QStringList { "#OPT:SYNC=C:/Musik,1," } << "Sync" << "C:/Musik|1|";
        QTest::newRow("Sync ohne drei Teile: leerer Platz") << QStringList { "#OPT:SYNC=C:/Musik" } << "Sync" << "|0|";
        QTest::newRow("Sync-Zeilen sammeln sich")
            << QStringList { "#OPT:SYNC=/a,0,/z", "#OPT:SYNC=/b,x,/y" } << "Sync" << "/a|0|/z;/b|0|/y";
        QTest::newRow("Komma im Ordner kommt nicht zurück")
            << QStringList { "#OPT:SYNC=/Musik, alt,1,", "#OPT:SYNC=/b,1," } << "Sync" << "|0|;/b|1|";

        // A VERWALTEN value splits at its last comma: "ogg=1,110" gives key "ogg=1" and flags
        // "110". Non-numeric flags are stored as empty, and a line without a comma still takes a
        // slot with key and flags empty.
        QTest::newRow("Dateityp ogg") << QStringList { "#OPT:VERWALTEN=ogg=1,110" } << "Typen" << "ogg=1:110";
        QTest::newRow("Flags bleiben Text") << QStringList { "#OPT:VERWALTEN=xy=0,010" } << "Typen" << "xy=0:010";
        QTest::newRow("Flags nicht numerisch bleiben leer")
            << QStringList { "#OPT:VERWALTEN=xy=0,abc" } << "Typen" << "xy=0:";
        QTest::newRow("Dateityp ohne Komma: leerer Platz")
            << QStringList { "#OPT:VERWALTEN=ogg=1", "#OPT:VERWALTEN=mp3=1,110" } << "Typen" << ":;mp3=1:110";
    }
    void zeileLesen()
    {
        QFETCH(QStringList, zeilen);
        QFETCH(QString, glied);
        QFETCH(QString, wert);
        IndexOptionen o = Standard();
        for (const QString& z : zeilen)
            IndexOptionZeileLesen(o, z);
        QString ist;
        if (glied == u"Sync") {
            QCOMPARE(o.SyncKeine, 0);
            QStringList l;
            // Feld indices run from 1 to obergrenze, and obergrenze equals the entry count, so
            // slot 0 is never read.
            for (qsizetype i = 1; i <= o.SyncOrdner.obergrenze(); ++i)
                l << o.SyncOrdner[i] + u'|' + QString::number(o.SyncUnterordner[i]) + u'|' + o.SyncZielordner[i];
            ist = l.join(u';');
        } else if (glied == u"Typen") {
            QCOMPARE(o.DateitypenKeine, 0);
            QStringList l;
            for (qsizetype i = 1; i <= o.DateitypSchlüssel.obergrenze(); ++i)
                l << o.DateitypSchlüssel[i] + u':' + o.DateitypFlags[i];
            ist = l.join(u';');
        } else {
            // For scalar members, the name is mapped to the member's text. A glied missing from
            // this map would compare as an empty string.
            const QMap<QString, QString> glieder {
                { "SpaltenGitter", QString::number(o.SpaltenGitter) },
                { "SpaltenLeiste", QString::number(o.SpaltenLeiste) },
                { "SpaltenSymbole", QString::number(o.SpaltenSymbole) },
                { "SyncNichtBei", o.SyncNichtBei },
                { "IndexEigentümer", o.IndexEigentümer },
                { "SpaltenNutzerformat", o.SpaltenNutzerformat },
                { "Spaltenlayout", o.Spaltenlayout },
            };
            ist = glieder.value(glied);
        }
        QCOMPARE(ist, wert);
    }

    // Only these eight lines appear, in this order. SYNC, VERWALTEN and EIGENTUEMER lines appear
    // only when those lists or the owner are set.
    void zeilenSchreiben()
    {
        // Ohne Sync-Ordner, Dateitypen und Eigentümer: nur die Zeilen, die immer kommen.
        QCOMPARE(IndexOptionZeilen(Standard()),
                 (QStringList { "#OPT:SYNC_ENTFERNEN=1", "#OPT:SYNC_NICHTBEI=_INCOMPLETE_", "#OPT:SPALTEN_LEISTE=1",
                                "#OPT:SPALTEN_GITTER=0", "#OPT:SPALTEN_SYMBOLE=1", "#OPT:SPALTEN=0",
                                "#OPT:SPALTEN_NUTZERFORMAT=%Interpret% - %Titel%", "#OPT:SPALTEN_BEIDETAGS=1" }));
    }

    // Moves every member away from its default, including umlauts, spaces, a '|' in the format, an
    // empty target folder and an empty NichtBei. It then writes the lines and reads them into
    // fresh defaults; operator== must find the result equal.
    void rundweg()
    {
        IndexOptionen o = Standard();
        o.SyncKeine = 0;
        o.SyncOrdner = { "/home/anna/Musik", "/media/anna/CD Ü" };
        o.SyncUnterordner = { 1, 0 };
        o.SyncZielordner = { "", "/home/anna/Neu" };
        o.SyncEntfernen = 0;
        o.SyncNichtBei = "";
        o.DateitypenKeine = 0;
        // Keys keep the "extension=flag" form of a VERWALTEN line, with flags held in the parallel
        // list at the same index.
        o.DateitypSchlüssel = { "mp3=1", "ogg=0", "*=1" };
        o.DateitypFlags = { "110", "010", "000" };
        o.Spaltenlayout = "1=0=0,3=1400=1,4=1200=2";
        o.SpaltenLeiste = 0;
        o.SpaltenGitter = 1;
        o.SpaltenSymbole = 0;
        o.SpaltenBeideTags = 0;
        o.SpaltenNutzerformat = "%Album% | %Jahr%";
        o.IndexEigentümer = "Jürgen";

        IndexOptionen gelesen = Standard();
        for (const QString& z : IndexOptionZeilen(o))
            IndexOptionZeileLesen(gelesen, z);
        QVERIFY(gelesen == o);
    }

    // Fourteen built-in types exist. An existing key counts by its part before '=' without regard
    // to case, so "MP3=0" and a bare "jpeg" each cover one. When all fourteen exist, nothing is
    // appended and the last key stays "*=1".
    void standardDateitypen_data()
    {
        QTest::addColumn<QStringList>("vorher"); // leer = keine Liste
        QTest::addColumn<int>("angehängt");
        QTest::addColumn<QString>("letzter");
        QTest::newRow("keine Liste: alle 14") << QStringList {} << 14 << "*=0";
        QTest::newRow("MP3 groß geschrieben zählt als vorhanden") << QStringList { "MP3=0" } << 13 << "*=0";
        QTest::newRow("Schlüssel ohne = ist ganz Endung") << QStringList { "jpeg" } << 13 << "*=0";
        QTest::newRow("alle vorhanden: nichts")
            << QStringList { "mp3=1", "mp2=1", "mp1=1", "wma=1", "wmf=1", "wav=1", "gif=0", "jpg=0", "bmp=0",
                             "aac=1", "vqf=1", "jpeg=0", "cda=1", "*=1" }
            << 0 << "*=1";
    }
    void standardDateitypen()
    {
        QFETCH(QStringList, vorher);
        QFETCH(int, angehängt);
        QFETCH(QString, letzter);
        IndexOptionen o = Standard();
        for (const QString& schlüssel : vorher)
            IndexOptionZeileLesen(o, "#OPT:VERWALTEN=" + schlüssel + ",000");
        // The return value is true only when at least one type was appended. The list counts as
        // present afterwards, even if nothing was read before.
        QCOMPARE(StandardDateitypenErgänzen(o, TestKonstanten()), angehängt > 0);
        QCOMPARE(o.DateitypenKeine, 0);
        // Appending extends both parallel lists by the same count, 0 + 14 in the first row.
        QCOMPARE(o.DateitypSchlüssel.obergrenze(), qsizetype(vorher.size() + angehängt));
        QCOMPARE(o.DateitypFlags.obergrenze(), o.DateitypSchlüssel.obergrenze());
        QCOMPARE(o.DateitypSchlüssel[o.DateitypSchlüssel.obergrenze()], letzter);
        if (vorher.isEmpty()) {
            QCOMPARE(o.DateitypSchlüssel[1], QStringLiteral("mp3=1"));
            QCOMPARE(o.DateitypFlags[1], QStringLiteral("110"));
        }
    }

    // --- Übernehmen -------------------------------------------------------------

    void uebernehmenPrueft_data()
    {
        QTest::addColumn<IndexOptionenEingabe>("eingabe");
        QTest::addColumn<QString>("meldung");

        // This input breaks two rules, with no column checked and an empty format. The expected
        // message names the column, so the column check runs first and only one message is shown.
        IndexOptionenEingabe e = GültigeEingabe();
        e.spalten = { { false, 1400 }, { false, 0 } };
        e.spaltenNutzerformat.clear();
        QTest::newRow("keine Spalte zuerst") << e << "Bitte wählen Sie mindestens eine Spalte zur Anzeige aus.";

        e = GültigeEingabe();
        e.spaltenNutzerformat.clear();
        // The empty type is also invalid, yet the format message is expected, which places the
        // format check before the type check.
        e.dateitypen << IndexOptionenEingabe::Dateityp {};
        QTest::newRow("leeres Nutzerformat")
            << e << "Bitte geben Sie einen Text in das Feld 'Format der benutzerdefinierten Spalte' ein.";

        e = GültigeEingabe();
        e.dateitypen << IndexOptionenEingabe::Dateityp {};
        QTest::newRow("Dateityp ohne Endung")
            << e << "Bitte geben Sie in jedes Feld in der Liste 'Dateitypen verwalten' eine Datei-Endung ein.";
    }
    // A rejected input must leave the options, the double-click setting and the changed flag as
    // they were. The Ok answer closes the information box.
    void uebernehmenPrueft()
    {
        QFETCH(IndexOptionenEingabe, eingabe);
        QFETCH(QString, meldung);
        TestUmgebung u;
        u.ui.antworten = { Antwort::Ok };
        IndexOptionen o = Standard();
        const IndexOptionen vorher = o;
        u.p.einstellungen.intEinstellungenBeiDoppelklick = 3;
        const IndexOptionenErgebnis r = IndexOptionenÜbernehmen(u.p, o, eingabe);
        QVERIFY(!r.übernommen);
        QCOMPARE(u.ui.meldungsTexte(), QStringList { meldung });
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QVERIFY(o == vorher);
        QCOMPARE(u.p.einstellungen.intEinstellungenBeiDoppelklick, 3);
        QVERIFY(!u.p.index.IndexGeändert);
    }

    // The old list has "xyz=0" with empty flags at slot 2. The dialog puts "(Neuer Dateityp)" in
    // that slot, so flags follow position rather than name, and "(Alle weiteren Formate)" is
    // stored as "*".
    void uebernehmen()
    {
        TestUmgebung u;
        IndexOptionen o = Standard();
        o.DateitypenKeine = 0;
        o.DateitypSchlüssel = { "mp3=1", "xyz=0" };
        o.DateitypFlags = { "110", "" };
        IndexOptionenEingabe e = GültigeEingabe();
        e.doppelklick = DoppelklickWahl::StandardPlayerPlaylist;
        e.dateitypen = { { "mp3", false }, { "(Neuer Dateityp)", true }, { "(Alle weiteren Formate)", true } };
        // Eigene Breite, Standardbreite, keine Standardbreite (1400), nicht angehakt.
        e.spalten = { { true, 700 }, { true, 0 }, { true, 0 }, { false, 900 } };
        e.syncKeine = 0;
        e.syncOrdner = { "/Musik" };
        e.syncUnterordner = { 1 };
        e.syncZielordner = { "" };
        e.syncDanachEntfernen = true;
        e.syncNichtBei = "temp";
        e.spaltenGitter = true;
        e.spaltenSymbole = false;
        e.eigentümer = "Anna";
        u.p.einstellungen.intEinstellungenBeiDoppelklick = 1;

        const IndexOptionenErgebnis r = IndexOptionenÜbernehmen(u.p, o, e);
        QVERIFY(r.übernommen);
        // Both flags are set because the values change: SpaltenSymbole goes from 1 to 0, and the
        // format goes from "%Interpret% - %Titel%" to "%Titel%".
        QVERIFY(r.symboleGeändert);
        QVERIFY(r.nutzerformatGeändert);
        // The StandardPlayerPlaylist choice is written back as its value, 2, replacing the 1 set
        // above. The doppelklick test shows that 2 maps to itself.
        QCOMPARE(u.p.einstellungen.intEinstellungenBeiDoppelklick, 2);
        QCOMPARE(Liste(o.DateitypSchlüssel), (QStringList { "mp3=0", "(Neuer Dateityp)=1", "*=1" }));
        // Flags bleiben an ihrer Stelle; leere eigene werden "000", "*" behält seine.
        QCOMPARE(Liste(o.DateitypFlags), (QStringList { "110", "000", "" }));
        // Columns are numbered from 1. A checked column keeps its own width (700), a checked width
        // of 0 becomes 1400, and an unchecked column is written as 0 even with 900 entered.
        QCOMPARE(o.Spaltenlayout, QStringLiteral("1=700,2=1400,3=1400,4=0"));
        QCOMPARE(Liste(o.SyncOrdner), QStringList { "/Musik" });
        QCOMPARE(o.SyncKeine, 0);
        // syncDanachEntfernen true is stored as SyncEntfernen 1.
        QCOMPARE(o.SyncEntfernen, 1);
        QCOMPARE(o.SyncNichtBei, QStringLiteral("temp"));
        QCOMPARE(o.SpaltenGitter, 1);
        QCOMPARE(o.SpaltenSymbole, 0);
        QCOMPARE(o.IndexEigentümer, QStringLiteral("Anna"));
        QVERIFY(u.p.index.IndexGeändert);
        QCOMPARE(u.ui.statusMeldungen, QStringList { "Die Index-Optionen wurden übernommen" });
        QVERIFY(u.ui.meldungen.isEmpty());

        // Der einzige Sync-Ordner entfernt, keine Dateitypen: beides "keine".
        e.syncKeine = 1;
        // Clearing the flag first shows that the second Ok sets it again by itself.
        e.dateitypen.clear();
        u.p.index.IndexGeändert = false;
        QVERIFY(IndexOptionenÜbernehmen(u.p, o, e).übernommen);
        QCOMPARE(o.SyncKeine, 1);
        QCOMPARE(Liste(o.SyncOrdner), QStringList { QString() });
        QCOMPARE(o.DateitypenKeine, 1);
        QCOMPARE(Liste(o.DateitypSchlüssel), QStringList { QString() });
        // Jedes Ok markiert den Index, auch ohne Änderung.
        QVERIFY(u.p.index.IndexGeändert);
    }

    // Runs the round trip value, then choice, then value. 1 comes back as 0, 2 and 3 are kept, and
    // anything above 3 or negative comes back as 4.
    void doppelklick_data()
    {
        QTest::addColumn<int>("wert");
        QTest::addColumn<int>("zurück");
        QTest::newRow("1 wird 0") << 1 << 0;
        QTest::newRow("2 bleibt") << 2 << 2;
        QTest::newRow("3 bleibt") << 3 << 3;
        QTest::newRow("über 3 wird 4") << 9 << 4;
        QTest::newRow("negativ wird 4") << -1 << 4;
    }
    void doppelklick()
    {
        QFETCH(int, wert);
        QFETCH(int, zurück);
        // The value passes through qint16 before the mapping, so rows must stay within that type's
        // range.
        QCOMPARE(int(DoppelklickWert(DoppelklickWahlAusWert(qint16(wert)))), zurück);
    }
};

// Runs all private slots without a GUI application. The .moc include supplies the Q_OBJECT meta
// code for a class declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_IndexOptionen)
#include "tst_IndexOptionen.moc"
