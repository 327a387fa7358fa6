// Einträge entfernen, die Liste danach nachführen, neue Zeilen wählen und die
// Synchronisation mit den Sync-Ordnern.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexOptionen.h"
#include "formats/MedienBau.h"
#include "index/Listenpflege.h"
#include "platform/Registry.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"
#include "search/Spalten.h"
#include "search/SuchIndex.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"
#include "support/Dateihilfen.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// Builds a column view through SpaltenAnpassen and hands it to the result list, ignoring the
// changed flag it reports. Tests call this before the first ListeAktualisieren so the list has
// columns to show rows in.
void SpaltenEinrichten(Programm& p)
{
    SpaltenAnsicht a;
    bool geändert = false;
    SpaltenAnpassen(p, a, geändert);
    p.ergebnisliste.SpaltenÜbernehmen(a);
}

// Ein Index "a".."e" (Interpreten A..E), die Liste zeigt alles.
void FünfEinträge(Programm& p)
{
    // Index numbers 1 to 5 hold /m/a.mp3 to /m/e.mp3 with interpreters "A" to "E". Each entry's
    // interpreter is therefore its file's base name in capitals, and entfernen uses this to check
    // that paths and entries stay paired.
    for (const char* n : {"a", "b", "c", "d", "e"})
        LiedAnhängen(p, QStringLiteral("/m/%1.mp3").arg(QLatin1String(n)), QString::fromLatin1(n).toUpper(),
                     QStringLiteral("Titel"));
    SpaltenEinrichten(p);
    // Columns come first; the refresh with 0 then makes the list show all five rows.
    ListeAktualisieren(p, 0);
}

// The index counts from 1, so this reads slots 1 to IndexAnzahl and never slots past the count.
QStringList Pfade(const Programm& p)
{
    QStringList l;
    for (qint32 i = 1; i <= p.index.IndexAnzahl; ++i)
        l << p.index.IndexPfade[i];
    return l;
}

// Each row holds an index number. A number outside IndexPfade shows as "?", so a row still
// pointing at a removed slot makes the comparison with Pfade fail instead of reading past the
// array.
QStringList Zeilenpfade(const Programm& p)
{
    QStringList l;
    for (const qint32 e : p.ergebnisliste.Zeilen())
        l << (p.index.IndexPfade.gültig(e) ? p.index.IndexPfade[e] : QStringLiteral("?"));
    return l;
}

// Copies the list in order, zeros and duplicates included, so those cases reach
// DateienEntfernenStarten unchanged.
Feld<qint32> Nummern(const QList<qint32>& l)
{
    Feld<qint32> f;
    for (const qint32 n : l)
        f.anhängen(n);
    return f;
}

// Zählt die Suchläufe (jeder hält zuerst den Suchtimer an).
struct Suchläufe {
    explicit Suchläufe(Programm& p) { p.suche.SuchTimerStoppen = [this] { ++anzahl; }; }
    int anzahl = 0;
};

// An MPEG block from bau::Mpeg followed by an ID3v1 tag whose title is the argument. Tests tell
// files apart by the title read back and compare file bytes after a move.
QByteArray Mp3(const QByteArray& titel)
{
    return bau::Mpeg(0xFFFB9044, 4180) + bau::Id3v1(titel, "Interpret", "Album", "2003", "", 17);
}

// Settings shared by the tests that add files: no duplicates, the tag mask "101", asking when a
// medium is missing, and the standard file types from the constants with none excluded.
void HinzufügenEinrichten(TestUmgebung& u)
{
    EinstellungenZustand& e = u.p.einstellungen;
    e.intEinstellungenHinzufügenKeineDoppelten = 1;
    e.strEinstellungenMp3TagLesen = QStringLiteral("101");
    e.intEinstellungenStartBildschirm = 1;
    e.intEinstellungenNichtVerfügbarFragen = 1;
    u.p.indexOptionen.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
    u.p.indexOptionen.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
    u.p.indexOptionen.DateitypenKeine = 0;
    SpaltenEinrichten(u.p);
}

// Ein Eintrag mit Abspielzählern, die das Synchronisieren nicht verlieren darf.
void ImIndexGespielt(Programm& p, const QString& pfad, const QString& medium = {})
{
    // The counter value 7 is a marker that syncing and rereading must keep. IndexTreffer is
    // resized to IndexAnzahl, keeping its values, so it matches the grown index.
    ImIndex(p, pfad, medium).Datei_AngefordertAnzahl = 7;
    p.index.IndexTreffer.dimensionieren(p.index.IndexAnzahl, true);
}

// Fills the three parallel sync arrays. A Feld built from one value has only slot 1, so the first
// folder reuses it and each later folder first appends one slot to all three arrays. Example:
// three folders give upper bound 3 with slots 1 to 3 set, while an empty list leaves one empty
// slot.
void SyncOrdner(Programm& p, const QStringList& ordner)
{
    IndexOptionen& o = p.indexOptionen;
    // Only an empty list turns SyncKeine on. A list holding one empty string keeps it at 0, which
    // the abort test relies on.
    o.SyncKeine = ordner.isEmpty() ? 1 : 0;
    o.SyncOrdner = Feld<QString>{QString()};
    o.SyncUnterordner = Feld<qint16>{0};
    o.SyncZielordner = Feld<QString>{QString()};
    for (qsizetype i = 0; i < ordner.size(); ++i) {
        if (i > 0) {
            o.SyncOrdner.anhängen({});
            o.SyncUnterordner.anhängen(0);
            o.SyncZielordner.anhängen({});
        }
        o.SyncOrdner[i + 1] = ordner[i];
        // Subfolders are always included, which is how sync/neu/b.mp3 is found below the sync
        // folder.
        o.SyncUnterordner[i + 1] = 1;
    }
}

// Compared word for word with the explanation shown when SyncKeine is set, so any change to that
// text must be made here too.
const QString keineOrdner = QStringLiteral(
    "Diese Funktion synchronisiert Ordner mit dem Index und entfernt nicht mehr vorhandene Dateien.\n\n"
    "Sie haben jedoch noch keine Ordner zum Synchronisieren angegeben.\n"
    "Klicken Sie dazu einfach in den 'Optionen' auf 'Index-Optionen'.");

}  // namespace

// Tests removing index entries, refreshing the list with or without a new search, marking newly
// added rows, synchronising with the sync folders and rereading the index. Each test uses its own
// TestUmgebung.
class tst_Listenpflege : public QObject {
    Q_OBJECT

private slots:
    // A removal happens only if every number lies in 1 to IndexAnzahl. Zeros are skipped, and
    // order and duplicates do not matter. One number outside the range, such as 6 or -1 beside a
    // valid one, cancels the whole removal.
    void entfernen_data()
    {
        QTest::addColumn<QList<qint32>>("nummern");
        QTest::addColumn<QStringList>("bleiben");
        QTest::addColumn<bool>("geändert");
        const QStringList alle{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3", "/m/e.mp3"};
        QTest::newRow("2 und 4: a, c, e rücken auf") << QList<qint32>{2, 4} << QStringList{"/m/a.mp3", "/m/c.mp3", "/m/e.mp3"} << true;
        // Acts as 2 and 4: the zero is skipped and the repeats add nothing.
        QTest::newRow("doppelt und absteigend wie einmal aufsteigend")
            << QList<qint32>{4, 0, 2, 4, 2} << QStringList{"/m/a.mp3", "/m/c.mp3", "/m/e.mp3"} << true;
        QTest::newRow("alle") << QList<qint32>{5, 4, 3, 2, 1} << QStringList{} << true;
        QTest::newRow("nur Nullen: nichts") << QList<qint32>{0, 0} << alle << false;
        QTest::newRow("leere Liste: nichts") << QList<qint32>{} << alle << false;
        QTest::newRow("Nummer hinter dem Index: nichts") << QList<qint32>{2, 6} << alle << false;
        QTest::newRow("negative Nummer: nichts") << QList<qint32>{-1, 3} << alle << false;
    }

    // Rows 0 and 2 are selected first. This shows whether a removal cleared the selection (count
    // 0) or left it at 2 when nothing changed.
    void entfernen()
    {
        QFETCH(QList<qint32>, nummern);
        QFETCH(QStringList, bleiben);
        QFETCH(bool, geändert);
        TestUmgebung u;
        FünfEinträge(u.p);
        IndexZustand& x = u.p.index;
        // Cleared so that only the removal can set it.
        x.IndexGeändert = false;
        u.p.ergebnisliste.ZeilenAuswählen({0, 2});
        // AuswahlErmitteln copies the list's selection into hauptfenster.AuswahlAnzahl, which the
        // checks below read.
        AuswahlErmitteln(u.p, u.p.ergebnisliste);

        DateienEntfernenStarten(u.p, Nummern(nummern));

        QCOMPARE(Pfade(u.p), bleiben);
        QCOMPARE(x.IndexAnzahl, qint32(bleiben.size()));
        QCOMPARE(x.IndexGeändert, geändert);
        // The arrays shrink with the count but never below upper bound 1. Removing all five leaves
        // one slot, whose empty path is checked below.
        QCOMPARE(x.IndexPfade.obergrenze(), qsizetype(std::max<qsizetype>(bleiben.size(), 1)));
        QCOMPARE(x.IndexEintrag.obergrenze(), x.IndexPfade.obergrenze());
        QCOMPARE(x.IndexTreffer.obergrenze(), x.IndexPfade.obergrenze());
        // Entries must move with their paths: after removing 2 and 4, slot 2 holds /m/c.mp3 with
        // interpreter "C".
        for (qint32 i = 1; i <= x.IndexAnzahl; ++i) {
            const QString name = QFileInfo(x.IndexPfade[i]).baseName();
            QCOMPARE(x.IndexEintrag[i].Tag_ID3v1_Interpret, name.toUpper());
        }
        if (bleiben.isEmpty())
            QCOMPARE(x.IndexPfade[1], QString());
        if (geändert) {
            QCOMPARE(Zeilenpfade(u.p), bleiben);
            QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, 0);
        } else {
            QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, 2);  // die Auswahl bleibt
        }
    }

    // The arrays are dimensioned to 1 with a count of 0, so number 1 lies past the count. Nothing
    // is removed and IndexGeändert stays false.
    void leererIndexBleibtLeer()
    {
        TestUmgebung u;
        SpaltenEinrichten(u.p);
        IndexFelderDimensionieren(u.p.index, 1, false);
        DateienEntfernenStarten(u.p, Nummern({1}));
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        QVERIFY(!u.p.index.IndexGeändert);
    }

    // Removing only entries at the end leaves the numbers of the other rows unchanged, so those
    // rows simply drop out. Removing from the middle shifts later numbers and costs one new
    // search, even when the end is removed too.
    void listeOhneNeueSucheNurAmEnde_data()
    {
        QTest::addColumn<QList<qint32>>("nummern");
        QTest::addColumn<int>("suchläufe");
        QTest::newRow("die letzten zwei: Zeilen fallen weg") << QList<qint32>{4, 5} << 0;
        QTest::newRow("aus der Mitte: neue Suche") << QList<qint32>{2} << 1;
        QTest::newRow("Ende und Mitte: neue Suche") << QList<qint32>{5, 2} << 1;
    }

    // In every row the rows must end up equal to the index paths, and the file count must be shown
    // at least once.
    void listeOhneNeueSucheNurAmEnde()
    {
        QFETCH(QList<qint32>, nummern);
        QFETCH(int, suchläufe);
        TestUmgebung u;
        FünfEinträge(u.p);
        Suchläufe zähler(u.p);
        int angezeigt = 0;
        u.p.ergebnisliste.dateiAnzahlAnzeigen = [&] { ++angezeigt; };
        DateienEntfernenStarten(u.p, Nummern(nummern));
        QCOMPARE(zähler.anzahl, suchläufe);
        QCOMPARE(Zeilenpfade(u.p), Pfade(u.p));
        QVERIFY(angezeigt >= 1);
    }

    // A refresh uses the criteria stored in SuchZustand. With interpreter "C" and operation "004"
    // only /m/c.mp3 remains, and the criterion count is still 1 afterwards.
    void listeAktualisierenSuchtGespeicherteAbfrage()
    {
        TestUmgebung u;
        FünfEinträge(u.p);
        QCOMPARE(u.p.ergebnisliste.rowCount(), 5);  // ohne Abfrage: alles
        SuchZustand& s = u.p.suche;
        SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
        SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                                QStringLiteral("C"), QStringLiteral("Interpret"), QStringLiteral("004"));
        // Set false beforehand to show that the refresh turns autocomplete back on.
        s.AutoCompleteErlaubt = false;
        ListeAktualisieren(u.p, 0);
        QCOMPARE(Zeilenpfade(u.p), QStringList{"/m/c.mp3"});
        QVERIFY(s.AutoCompleteErlaubt);
        QVERIFY(!s.SucheSofort);
        QVERIFY(!s.SucheÄnderungGesperrt);
        QCOMPARE(s.SuchkriterienAnzahl, 1);  // die Abfrage bleibt
    }

    // With five rows, n new entries are the bottom n rows and the current row is the last one: 3
    // gives rows 2, 3 and 4 with current row 4. A count above the row count or below zero leaves
    // the selection on row 0 and does not scroll.
    void neueInListeMarkieren_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QList<int>>("zeilen");
        QTest::addColumn<int>("aktuell");
        QTest::newRow("drei neue: die drei unteren") << 3 << QList<int>{2, 3, 4} << 4;
        QTest::newRow("eine neue") << 1 << QList<int>{4} << 4;
        QTest::newRow("mehr als Zeilen: Auswahl bleibt") << 6 << QList<int>{0} << -1;
        QTest::newRow("negativ: Auswahl bleibt") << -2 << QList<int>{0} << -1;
    }

    // Row 0 is selected first so an unchanged selection can be recognised. Scrolling to the
    // selection must happen exactly once when rows were marked.
    void neueInListeMarkieren()
    {
        QFETCH(int, anzahl);
        QFETCH(QList<int>, zeilen);
        QFETCH(int, aktuell);
        TestUmgebung u;
        FünfEinträge(u.p);
        ErgebnisListe& liste = u.p.ergebnisliste;
        liste.ZeilenAuswählen({0});
        int gerollt = 0;
        liste.zurAuswahlRollen = [&] { ++gerollt; };
        NeueInListeMarkieren(u.p, anzahl);
        QCOMPARE(AusgewählteZeilen(liste), zeilen);
        QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, qint32(zeilen.size()));
        if (aktuell >= 0) {
            QCOMPARE(liste.auswahl.currentIndex().row(), aktuell);
            QCOMPARE(gerollt, 1);
        } else {
            QCOMPARE(gerollt, 0);
        }
    }

    // --- Synchronisation -----------------------------------------------------

    void synchronisierenFuegtHinzuUndEntferntNurWirklichFehlende()
    {
        // Drive layout: root is fixed, the stick is removable and not inserted, and the network
        // drive is mounted but unreadable.
        TestUmgebung u;
        HinzufügenEinrichten(u);
        FalscheLaufwerke laufwerke;
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        laufwerke.hinzufügen(QStringLiteral("/media/anna/STICK"), FalscheLaufwerke::Art::Wechsel, "STICK").eingelegt = false;
        // Ein Netzlaufwerk, das eingehängt, aber nicht zu erreichen ist: ohne Frage, und doch kein Beweis.
        laufwerke.hinzufügen(QStringLiteral("/netz/nas"), FalscheLaufwerke::Art::Netz).lesbar = false;
        // With 0 the network drive is not treated as removable media, so only the stick leads to a
        // question.
        u.p.einstellungen.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = 0;
        u.p.wechselmedien.laufwerke = &laufwerke;
        int gefragt = 0;
        // Counts questions about missing media; exactly one is expected, for the stick.
        u.p.wechselmedien.WarteDialog = [&](const QString&) {
            ++gefragt;
            u.p.wechselmedien.NichtVerfügbarWahl = 1;  // überspringen
        };
        // Eine alte "alle überspringen"-Wahl gilt hier nicht.
        u.p.wechselmedien.NichtVerfügbarAlleÜberspringen = -1;

        // a is on disk and already indexed, b is new in a subfolder, and weg is indexed but never
        // written. That makes weg the only entry truly missing on a reachable drive.
        const QString a = u.datei(QStringLiteral("sync/a.mp3"), Mp3("A"));
        const QString b = u.datei(QStringLiteral("sync/neu/b.mp3"), Mp3("B"));
        const QString weg = u.pfad(QStringLiteral("sync/weg.mp3"));
        ImIndexGespielt(u.p, a);
        ImIndexGespielt(u.p, weg);
        ImIndexGespielt(u.p, QStringLiteral("/media/anna/STICK/x.mp3"), QStringLiteral("STICK"));
        ImIndexGespielt(u.p, QStringLiteral("/netz/nas/y.mp3"));
        // Refreshed before the sync so the row checks afterwards show that the sync updated the
        // list.
        ListeAktualisieren(u.p, 0);
        SyncOrdner(u.p, {u.pfad(QStringLiteral("sync"))});

        // Only weg is removed. The stick cannot be checked and the unreadable network drive proves
        // nothing, so both stay, and b is appended after them.
        IndexSynchronisieren(u.p);

        // Order after the sync: a 1, stick 2, network 3, b 4. Entry 2 keeping 7 shows the counters
        // moved with their paths when weg dropped out.
        QCOMPARE(Pfade(u.p), (QStringList{a, "/media/anna/STICK/x.mp3", "/netz/nas/y.mp3", b}));
        QCOMPARE(u.p.index.IndexEintrag[2].Datei_AngefordertAnzahl, 7);  // Zählerstände bleiben
        QCOMPARE(gefragt, 1);
        QVERIFY(u.ui.meldungen.isEmpty());
        QCOMPARE(u.ui.statusMeldungen.last(),
                 QStringLiteral("Synchronisation fertig: 1 Datei(en) entfernt, 1 Datei(en) hinzugefügt"));
        QCOMPARE(Zeilenpfade(u.p), Pfade(u.p));
        // Row 3 is the fourth row, b, the single added file.
        QCOMPARE(AusgewählteZeilen(u.p.ergebnisliste), QList<int>{3});  // die neue Datei
        QVERIFY(!u.ui.FortschrittSichtbar());
    }

    // Ohne Sync-Ordner erklärt die Synchronisation sich und prüft danach doch
    // jeden Eintrag: fort ist nur, was auf einem erreichbaren Laufwerk fehlt.
    // Ein Stick, der nicht steckt, verliert nie einen Eintrag, wie immer der
    // Benutzer die Frage nach dem Medium eingestellt hat.
    void synchronisierenOhneOrdnerEntferntFehlende_data()
    {
        // fragen is the setting for asking about missing media, existierenNicht the setting that
        // treats unavailable entries as present, and gefragt the expected number of questions. In
        // every row the stick entry stays.
        QTest::addColumn<qint16>("fragen");
        QTest::addColumn<qint16>("existierenNicht");
        QTest::addColumn<int>("gefragt");
        QTest::newRow("Medium erfragt, übersprungen") << qint16(1) << qint16(0) << 1;
        QTest::newRow("Medium nicht erfragt") << qint16(0) << qint16(0) << 0;
        QTest::newRow("nicht verfügbare gelten als vorhanden") << qint16(1) << qint16(1) << 0;
    }

    void synchronisierenOhneOrdnerEntferntFehlende()
    {
        QFETCH(qint16, fragen);
        QFETCH(qint16, existierenNicht);
        QFETCH(int, gefragt);
        TestUmgebung u;
        HinzufügenEinrichten(u);
        FalscheLaufwerke laufwerke;
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        laufwerke.hinzufügen(QStringLiteral("/media/anna/STICK"), FalscheLaufwerke::Art::Wechsel, "STICK").eingelegt = false;
        u.p.wechselmedien.laufwerke = &laufwerke;
        u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = fragen;
        u.p.einstellungen.intEinstellungenNichtVerfügbarExistierenNicht = existierenNicht;
        // Each question records how many message boxes came before it. QList<int>(gefragt, 1)
        // expects gefragt copies of 1: with one question the list is {1}, meaning it followed the
        // single explanation, and with none the list is empty.
        QList<int> meldungenBeiFrage;
        u.p.wechselmedien.WarteDialog = [&](const QString&) {
            meldungenBeiFrage << int(u.ui.meldungen.size());
            u.p.wechselmedien.NichtVerfügbarWahl = 1;  // überspringen
        };
        const QString da = u.datei(QStringLiteral("da.mp3"), Mp3("D"));
        const QString fort = u.pfad(QStringLiteral("fort.mp3"));
        const QString stick = QStringLiteral("/media/anna/STICK/x.mp3");
        ImIndexGespielt(u.p, da);
        ImIndexGespielt(u.p, fort);
        ImIndexGespielt(u.p, stick, QStringLiteral("STICK"));
        ListeAktualisieren(u.p, 0);
        // An empty list sets SyncKeine. This brings up the explanation, and every entry is still
        // checked afterwards.
        SyncOrdner(u.p, {});

        IndexSynchronisieren(u.p);

        QCOMPARE(u.ui.meldungsTexte(), QStringList{keineOrdner});
        QCOMPARE(u.ui.meldungen.first().symbol, MeldungsSymbol::Information);
        // Die Frage nach dem Stick kommt erst nach der Erklärung.
        QCOMPARE(meldungenBeiFrage, QList<int>(gefragt, 1));
        // fort is gone and the stick entry stays; as entry 2 it still carries the counter 7.
        QCOMPARE(Pfade(u.p), (QStringList{da, stick}));
        QCOMPARE(u.p.index.IndexEintrag[2].Datei_AngefordertAnzahl, 7);
        QVERIFY(u.p.index.IndexGeändert);
        QCOMPARE(u.ui.statusMeldungen.last(),
                 QStringLiteral("Synchronisation fertig: 1 Datei(en) entfernt, 0 Datei(en) hinzugefügt"));
        QCOMPARE(Zeilenpfade(u.p), Pfade(u.p));
        QVERIFY(!u.ui.FortschrittSichtbar());
    }

    void synchronisierenAbbrechenEntferntNichts()
    {
        TestUmgebung u;
        HinzufügenEinrichten(u);
        // Three indexed paths that are never written, so all three are missing.
        for (int i = 1; i <= 3; ++i)
            ImIndexGespielt(u.p, u.pfad(QStringLiteral("fort%1.mp3").arg(i)));
        SyncOrdner(u.p, {QString()});  // ein leerer Eintrag: nichts hinzuzufügen, nur die Prüfung
        u.ui.abbrechenNach = 2;  // beim dritten Eintrag
        IndexSynchronisieren(u.p);
        // Cancelling at the third entry also drops the removals of the first two, which were
        // missing as well. The count stays 3 and the index is not marked changed.
        QCOMPARE(u.p.index.IndexAnzahl, 3);
        QVERIFY(!u.p.index.IndexGeändert);
        QCOMPARE(u.ui.statusMeldungen.last(),
                 QStringLiteral("Synchronisation abgebrochen: 0 Datei(en) entfernt, 0 Datei(en) hinzugefügt"));
        QVERIFY(!u.ui.FortschrittSichtbar());
    }

    // Folder order is missing, empty, existing. The missing folder does not stop the run: c from
    // the third folder is added and the status still reports a finished sync.
    void synchronisierenFehlenderOrdnerDannNaechster()
    {
        TestUmgebung u;
        HinzufügenEinrichten(u);
        const QString c = u.datei(QStringLiteral("zwei/c.mp3"), Mp3("C"));
        SyncOrdner(u.p, {u.pfad(QStringLiteral("gibtsnicht")), QString(), u.pfad(QStringLiteral("zwei"))});
        IndexSynchronisieren(u.p);
        QCOMPARE(Pfade(u.p), QStringList{c});
        QCOMPARE(u.ui.meldungen.size(), 1);  // der fehlende Ordner, einmal; der leere Eintrag zählt nicht
        QVERIFY(u.ui.meldungen.first().text.startsWith(QStringLiteral("Beim Hinzufügen des Ordners '")));
        QVERIFY(u.ui.statusMeldungen.last().startsWith(QStringLiteral("Synchronisation fertig: ")));
    }

    // An empty search text with the search field active means the whole list is shown, so new
    // entries are appended to it. A search text, or an inactive field (which the row name ties to
    // several criteria), needs a new search.
    void synchronisierenListeAnhaengenOderNeuSuchen_data()
    {
        QTest::addColumn<QString>("suchtext");
        QTest::addColumn<bool>("feldAktiv");
        QTest::addColumn<int>("suchläufe");
        QTest::newRow("ganze Liste: anhängen") << "" << true << 0;
        QTest::newRow("Suchtext: neu suchen") << "Interpret" << true << 1;
        QTest::newRow("mehrere Kriterien: neu suchen") << "" << false << 1;
    }

    void synchronisierenListeAnhaengenOderNeuSuchen()
    {
        QFETCH(QString, suchtext);
        QFETCH(bool, feldAktiv);
        QFETCH(int, suchläufe);
        TestUmgebung u;
        HinzufügenEinrichten(u);
        const QString alt = u.datei(QStringLiteral("s/alt.mp3"), Mp3("Alt"));
        ImIndexGespielt(u.p, alt);
        ListeAktualisieren(u.p, 0);
        const QString n1 = u.datei(QStringLiteral("s/n1.mp3"), Mp3("N1"));
        const QString n2 = u.datei(QStringLiteral("s/n2.mp3"), Mp3("N2"));
        SyncOrdner(u.p, {u.pfad(QStringLiteral("s"))});
        // The hooks return the row's values, so the sync reads its search state from them.
        u.p.suche.SuchtextLesen = [&] { return suchtext; };
        u.p.suche.SuchfeldAktiv = [&] { return feldAktiv; };
        int beruhigt = 0;
        Suchläufe zähler(u.p);
        // The callback given to IndexSynchronisieren must be called exactly once in each row.
        IndexSynchronisieren(u.p, [&] { ++beruhigt; });
        QCOMPARE(zähler.anzahl, suchläufe);
        QCOMPARE(beruhigt, 1);
        QStringList pfade = Pfade(u.p);
        // Slot 1 stays alt; only the two new files are sorted.
        std::sort(pfade.begin() + 1, pfade.end());  // die Reihenfolge im Ordner legt das System fest
        QCOMPARE(pfade, (QStringList{alt, n1, n2}));
        // The selection holds the two new index numbers 2 and 3, stored from slot 1 of
        // AuswahlEinträge.
        QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, 2);
        QCOMPARE(u.p.hauptfenster.AuswahlEinträge[1], 2);
        QCOMPARE(u.p.hauptfenster.AuswahlEinträge[2], 3);
    }

    // With nothing added or removed there is no search. Only the selection is shown again, and the
    // rows stay as they were.
    void synchronisierenOhneAenderungZeigtNurAuswahl()
    {
        TestUmgebung u;
        HinzufügenEinrichten(u);
        const QString da = u.datei(QStringLiteral("s/da.mp3"), Mp3("Da"));
        ImIndexGespielt(u.p, da);
        ListeAktualisieren(u.p, 0);
        SyncOrdner(u.p, {u.pfad(QStringLiteral("s"))});
        Suchläufe zähler(u.p);
        int angezeigt = 0;
        u.p.ergebnisliste.auswahlAnzeigen = [&] { ++angezeigt; };
        IndexSynchronisieren(u.p);
        QCOMPARE(zähler.anzahl, 0);
        QVERIFY(angezeigt >= 1);
        QCOMPARE(Zeilenpfade(u.p), QStringList{da});
        QCOMPARE(u.ui.statusMeldungen.last(),
                 QStringLiteral("Synchronisation fertig: 0 Datei(en) entfernt, 0 Datei(en) hinzugefügt"));
    }

    // --- Zielordner aus der Indexdatei --------------------------------------

    // Eine Indexdatei von anderswo nennt zum Sync-Ordner einen Zielordner: vor
    // dem ersten Verschieben fragt die Synchronisation. Nein: die Datei bleibt
    // Byte für Byte, wo sie ist, kommt von dort in den Index, und der nächste
    // Lauf fragt wieder. Ja: verschoben, und der nächste Lauf fragt nicht mehr.
    void synchronisierenZielordnerNurMitErlaubnis_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Nein") << false;
        QTest::newRow("Ja") << true;
    }
    void synchronisierenZielordnerNurMitErlaubnis()
    {
        QFETCH(bool, ja);
        TestUmgebung u;
        HinzufügenEinrichten(u);
        u.p.einstellungen.intEinstellungenLeereOrdnerLöschen = 0;  // keine Frage nach dem geleerten Ordner
        // The index file name appears in the question, and in the next test it is part of what a
        // permission is stored for.
        const QString index = u.pfad(QStringLiteral("fremd.kdx"));
        u.p.einstellungen.strEinstellungenDateiname = index;
        const QString sync = u.pfad(QStringLiteral("sync")), ziel = u.pfad(QStringLiteral("ziel"));
        SyncOrdner(u.p, {sync});
        u.p.indexOptionen.SyncZielordner[1] = ziel;
        // Copy of the options taken before the sync, compared afterwards to prove the answer is
        // not written into them.
        const IndexOptionen optionen = u.p.indexOptionen;
        const QString a = u.datei(QStringLiteral("sync/neu/a.mp3"), Mp3("A"));
        // The path below the sync folder, neu/a.mp3, is kept under the target folder.
        const QString aImZiel = ziel + QStringLiteral("/neu/a.mp3");
        const QString frage = QStringLiteral("Die Index-Datei '") + index
            + QStringLiteral("' möchte beim Synchronisieren neue Dateien aus dem Ordner '") + sync
            + QStringLiteral("' in den Ordner '") + ziel
            + QStringLiteral("' verschieben.\n\nSollen Dateien auf diesem Computer in diesen Ordner verschoben "
                             "werden dürfen?");

        // One queued answer. The question must carry the question symbol, Yes and No buttons, and
        // default button 2.
        u.ui.antworten = {ja ? Antwort::Ja : Antwort::Nein};
        IndexSynchronisieren(u.p);

        QCOMPARE(u.ui.meldungsTexte(), QStringList{frage});
        QCOMPARE(u.ui.meldungen.first().symbol, MeldungsSymbol::Frage);
        QCOMPARE(u.ui.meldungen.first().knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(u.ui.meldungen.first().standardKnopf, 2);
        // Whatever the answer, the file exists in exactly one place with its bytes unchanged, and
        // the index holds that place.
        QCOMPARE(Lesen(ja ? aImZiel : a), Mp3("A"));
        QVERIFY(!QFile::exists(ja ? a : aImZiel));
        QCOMPARE(Pfade(u.p), QStringList{ja ? aImZiel : a});
        QCOMPARE(u.ui.statusMeldungen.last(),
                 QStringLiteral("Synchronisation fertig: 0 Datei(en) entfernt, 1 Datei(en) hinzugefügt"));
        // Die Antwort gehört diesem Rechner, nicht der Indexdatei.
        QCOMPARE(u.p.indexOptionen, optionen);

        u.ui.meldungen.clear();
        // The second run queues only No. After an earlier Yes no question comes and b moves to
        // ziel/b.mp3; after No the question comes again and b stays in the sync folder.
        u.ui.antworten = {Antwort::Nein};
        const QString b = u.datei(QStringLiteral("sync/b.mp3"), Mp3("B"));
        IndexSynchronisieren(u.p);
        QCOMPARE(u.ui.meldungsTexte(), ja ? QStringList{} : QStringList{frage});
        QCOMPARE(Lesen(ja ? ziel + QStringLiteral("/b.mp3") : b), Mp3("B"));
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Ein Ja gilt für genau diese Indexdatei, diesen Sync-Ordner und diesen
    // Zielordner, und es steht in den Einstellungen des Benutzers: auch nach
    // dem Neuladen ihrer Datei.
    void synchronisierenErlaubnisGiltNurFuerIhrPaar_data()
    {
        // The permission covers only the exact triple of index file, sync folder and target
        // folder. Changing any one of them asks again, even a change only in the case of the
        // target name.
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("sync");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<bool>("gefragt");
        QTest::newRow("dieselben drei") << "a.kdx" << "sync" << "ziel" << false;
        QTest::newRow("andere Indexdatei") << "b.kdx" << "sync" << "ziel" << true;
        QTest::newRow("anderer Sync-Ordner") << "a.kdx" << "sync2" << "ziel" << true;
        QTest::newRow("anderer Zielordner") << "a.kdx" << "sync" << "ziel2" << true;
        QTest::newRow("Zielordner in anderer Schreibweise") << "a.kdx" << "sync" << "Ziel" << true;
    }
    void synchronisierenErlaubnisGiltNurFuerIhrPaar()
    {
        QFETCH(QString, index);
        QFETCH(QString, sync);
        QFETCH(QString, ziel);
        QFETCH(bool, gefragt);
        TestUmgebung u;
        HinzufügenEinrichten(u);
        u.p.einstellungen.intEinstellungenLeereOrdnerLöschen = 0;
        const QString einstellungen = u.pfad(QStringLiteral("hkcu.reg"));
        // User settings are backed by the file hkcu.reg. The permission is granted for a.kdx, sync
        // and ziel.
        u.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, einstellungen, false);
        u.p.einstellungen.strEinstellungenDateiname = u.pfad(QStringLiteral("a.kdx"));
        SyncZielordnerErlauben(u.p, u.pfad(QStringLiteral("sync")), u.pfad(QStringLiteral("ziel")));

        // A fresh Registry is attached to the same file, so the permission must be read back from
        // the file and not from memory.
        u.p.einstellungen.registry = Registry();
        u.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, einstellungen, false);
        u.p.einstellungen.strEinstellungenDateiname = u.pfad(index);
        SyncOrdner(u.p, {u.pfad(sync)});
        u.p.indexOptionen.SyncZielordner[1] = u.pfad(ziel);
        const QString datei = u.datei(sync + QStringLiteral("/a.mp3"), Mp3("A"));
        // No answers any question, which leaves the file in the sync folder. Without a question,
        // the stored permission moves it into the target folder.
        u.ui.antworten = {Antwort::Nein};
        IndexSynchronisieren(u.p);

        QCOMPARE(u.ui.meldungen.size(), gefragt ? 1 : 0);
        QCOMPARE(Pfade(u.p), QStringList{gefragt ? datei : u.pfad(ziel + QStringLiteral("/a.mp3"))});
    }

    // Neueinlesen nach den Optionen: jeder Eintrag mit der neuen Maske; ein
    // Abbruch behält, was schon gelesen ist; eine fehlende Datei bleibt, wie sie war.
    void indexNeuEinlesen_data()
    {
        // Rows give the mask, the entry at which progress cancels (-1 in the rows that read
        // everything), the expected titles of entries 1 to 4, and whether entry 1 ends with a size
        // above 0. C is deleted, so its title stays empty; cancelling at the third entry leaves D
        // unread as well.
        QTest::addColumn<QString>("maske");
        QTest::addColumn<int>("abbrechenNach");
        QTest::addColumn<QStringList>("titel");
        QTest::addColumn<bool>("mitGröße");
        QTest::newRow("alles mit Datei-Infos") << "111" << -1 << QStringList{"A", "B", "", "D"} << true;
        QTest::newRow("ohne Datei-Infos bleibt die Größe") << "110" << -1 << QStringList{"A", "B", "", "D"} << false;
        QTest::newRow("Abbruch beim dritten") << "111" << 2 << QStringList{"A", "B", "", ""} << true;
    }
    void indexNeuEinlesen()
    {
        QFETCH(QString, maske);
        QFETCH(int, abbrechenNach);
        QFETCH(QStringList, titel);
        QFETCH(bool, mitGröße);
        TestUmgebung u;
        HinzufügenEinrichten(u);
        u.p.einstellungen.strEinstellungenMp3TagLesen = maske;
        u.p.einstellungen.intEinstellungenNichtVerfügbarExistierenNicht = 1;
        QStringList pfade;
        for (const char* t : {"A", "B", "C", "D"})
            pfade << u.datei(QStringLiteral("m/%1.mp3").arg(QLatin1String(t)), Mp3(t));
        // C is removed after being written, so its index entry points at a missing file.
        QFile::remove(pfade[2]);
        for (const QString& pfad : pfade)
            ImIndexGespielt(u.p, pfad);
        ListeAktualisieren(u.p, 0);
        u.ui.abbrechenNach = abbrechenNach;
        Suchläufe zähler(u.p);
        IndexNeuEinlesen(u.p);
        QStringList gelesen;
        for (qint32 n = 1; n <= 4; ++n)
            gelesen << QString(u.p.index.IndexEintrag[n].Tag_ID3v1_Titel);
        QCOMPARE(gelesen, titel);
        QCOMPARE(u.p.index.IndexEintrag[1].Datei_Grösse > 0, mitGröße);
        QCOMPARE(u.p.index.IndexEintrag[1].Datei_AngefordertAnzahl, 7); // was die Maske nicht liest, bleibt
        QVERIFY(u.p.index.IndexGeändert);
        // One progress run, started and ended once, and exactly one search afterwards, even when
        // cancelled; IndexGeändert is set in every row.
        QCOMPARE(u.ui.fortschrittGestartet, 1);
        QCOMPARE(u.ui.fortschrittBeendet, 1);
        QCOMPARE(zähler.anzahl, 1);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_Listenpflege)
#include "tst_Listenpflege.moc"
