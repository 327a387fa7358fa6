// Jeder Durchgang über Einträge fragt einmal nach der Einhängetabelle des
// Systems, wie viele Einträge er auch prüft, vorhandene und fehlende, in
// mehreren Ordnern. Nur die Frage nach einem fehlenden Medium fragt bei jedem
// Blick neu, und der Durchgang danach einmal mehr.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "fileops/IndexAufraeumen.h"
#include "fileops/Kopieren.h"
#include "fileops/Loeschen.h"
#include "fileops/Umbenennen.h"
#include "formats/MedienBau.h"
#include "index/Listenpflege.h"
#include "index/Wechselmedien.h"
#include "platform/Laufwerke.h"
#include "support/EigenerPapierkorb.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFunktionen.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// Builds MPEG data with bau::Mpeg followed by an ID3v1 tag whose title is the file's own name, so
// the tag steps have a tag to read and write.
QByteArray Mp3(const QByteArray& titel)
{
    return bau::Mpeg(0xFFFB9044, 4180) + bau::Id3v1(titel, "Interpret", "Album", "2003", "", 17);
}

// Vorhandene Dateien in zwei Ordnern, fehlende in einem vorhandenen und in
// einem fehlenden Ordner; alle gewählt. Die Laufwerke sind die des Systems.
struct Umgebung {
    TestUmgebung u;
    TagEditorFenster f;
    QList<qint32> vorhanden;

    Umgebung()
    {
        HinzufügenEinrichten(u, QStringLiteral("101"));
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        StandardDateitypenErgänzen(u.p.indexOptionen, u.p.konstanten);
        // Missing files are asked about, yet WarteDialog fails the test: with the system's drives
        // no entry lies on a removable medium, so no wait question may come.
        u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
        TagVorgabenSetzen(u.p.einstellungen);
        u.p.wechselmedien.WarteDialog = [](const QString&) { QFAIL("unerwartete Frage nach dem Medium"); };
        // Entries 1 to 4 have files, and their numbers go to vorhanden.
        for (const char* name : { "eins/a.mp3", "eins/b.mp3", "zwei/c.mp3", "zwei/d.mp3" }) {
            ImIndex(u.p, u.datei(QString::fromLatin1(name), Mp3(name)));
            vorhanden << u.p.index.IndexAnzahl;
        }
        // Was nicht im Index steht, lässt die Ordner nie leer werden: niemand fragt, ob sie gehen sollen.
        u.datei(QStringLiteral("eins/bleibt.txt"));
        u.datei(QStringLiteral("zwei/bleibt.txt"));
        // Entries 5 to 8 have no file: one in the existing folder eins and three under drei, which
        // does not exist.
        for (const char* name : { "eins/fehlt.mp3", "drei/x.mp3", "drei/y.mp3", "drei/vier/z.mp3" })
            ImIndex(u.p, u.pfad(QString::fromLatin1(name)));
        // IndexTreffer is sized to all eight entries, each one set.
        u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
        QList<qint32> alle;
        for (qint32 e = 1; e <= u.p.index.IndexAnzahl; ++e)
            alle << e;
        Wählen(alle);
    }

    // Feld is indexed from 1 here, so list position i goes to slot i + 1; the count is stored
    // separately.
    void Wählen(const QList<qint32>& einträge)
    {
        HauptfensterZustand& h = u.p.hauptfenster;
        h.AuswahlEinträge = Feld<qint32>(einträge.size());
        for (qsizetype i = 0; i < einträge.size(); ++i)
            h.AuswahlEinträge[i + 1] = einträge[i];
        h.AuswahlAnzahl = qint32(einträge.size());
    }
    // Same conversion without touching the selection, for calls that take their own entry numbers.
    Feld<qint32> Nummern(const QList<qint32>& l) const
    {
        Feld<qint32> feld(l.size());
        for (qsizetype i = 0; i < l.size(); ++i)
            feld[i + 1] = l[i];
        return feld;
    }
    Feld<qint32> Alle() const { return u.p.hauptfenster.AuswahlEinträge; }
    // The editor opens on the existing files only.
    void TagEditorÖffnen() { TagEditorStarten(u.p, f, Nummern(vorhanden)); }
};

// Ein Durchgang und wie oft er nach der Tabelle fragt: einmal, oder einmal je
// Schritt, wenn ein Schritt vor ihm kommt (suchen vor dem Ausführen, den
// Editor öffnen vor dem Speichern).
struct Durchgang {
    // anfragen defaults to one lookup; rows that run a preparing step first pass 2.
    template <typename Lauf>
    Durchgang(Lauf l, quint64 n = 1) : lauf(std::move(l)), anfragen(n)
    {
    }
    std::function<void(Umgebung&)> lauf;
    quint64 anfragen;
};

// Wie oft schritt nach der Tabelle fragt.
quint64 Anfragen(const std::function<void()>& schritt)
{
    // The counter only grows, so the difference also holds when one Anfragen is nested inside
    // another, as in the rows that check an inner step.
    const quint64 vorher = EinhängetabelleGefragt();
    schritt();
    return EinhängetabelleGefragt() - vorher;
}

const std::map<QString, Durchgang>& Durchgänge()
{
    // The map is built once, on first use, and its key order also sets the order of the data rows.
    static const std::map<QString, Durchgang> alle {
        { QStringLiteral("Aufräumen: Dateien die nicht existieren"),
            [](Umgebung& m) {
                VerwaltungZustand v;
                WähleMehrfache(m.u.p, v, 5);
                // The four rows are the four entries without a file.
                QCOMPARE(v.ZeilenAnzahl(), 4);
            } },
        { QStringLiteral("Aufräumen: ohne ID3v2-TAG, neu lesen"),
            [](Umgebung& m) {
                VerwaltungZustand v;
                WähleMehrfache(m.u.p, v, 9);
            } },
        { QStringLiteral("Aufräumen: Aktionen ausführen"),
            { [](Umgebung& m) {
                VerwaltungZustand v;
                WähleMehrfache(m.u.p, v, 5);
                // Every found row is chosen, numbering rows from 1.
                v.VerwaltungGewählt = Feld<qint32>(v.ZeilenAnzahl());
                for (qint32 r = 1; r <= v.ZeilenAnzahl(); ++r)
                    v.VerwaltungGewählt[r] = r;
                AktionSetzen(v, false, qint16(VerwaltungsAktion::Löschen));
                // Executing the actions alone asks once; together with the search before it, the
                // row expects 2.
                QCOMPARE(Anfragen([&] { AktionenAusführen(m.u.p, v); }), quint64(1));
            },
                2 } },
        { QStringLiteral("Datei-Infos neu lesen"), [](Umgebung& m) { DateiInfosNeuLesen(m.u.p); } },
        { QStringLiteral("Index neu einlesen"), [](Umgebung& m) { IndexNeuEinlesen(m.u.p); } },
        { QStringLiteral("Index synchronisieren"),
            [](Umgebung& m) {
                // With these options, synchronising drops the missing entries and leaves the four
                // existing ones.
                m.u.p.indexOptionen.SyncKeine = 1;
                m.u.p.indexOptionen.SyncEntfernen = 1;
                IndexSynchronisieren(m.u.p);
                QCOMPARE(m.u.p.index.IndexAnzahl, qint32(m.vorhanden.size()));
            } },
        { QStringLiteral("Umbenennen"),
            [](Umgebung& m) {
                UmbenennenEingaben e;
                e.methode = UmbenennenMethode::Schreibweise;
                e.option = 2;
                const UmbenennenLauf lauf = UmbenennenAusführen(m.u.p, m.Alle(), e);
                // Only the four existing files are renamed.
                QCOMPARE(lauf.geändert, qint32(m.vorhanden.size()));
            } },
        { QStringLiteral("Kopieren"),
            [](Umgebung& m) {
                // The target folder with a trailing separator; the two flags differ from those in
                // the move row below.
                const KopierenEingaben e { MitTrenner(m.u.pfad(QStringLiteral("ziel"))), false, true, 0 };
                DateienKopierenVerschieben(m.u.p, m.Nummern(m.vorhanden), e);
            } },
        { QStringLiteral("Verschieben"),
            [](Umgebung& m) {
                const KopierenEingaben e { MitTrenner(m.u.pfad(QStringLiteral("ziel"))), true, false, 0 };
                DateienKopierenVerschieben(m.u.p, m.Nummern(m.vorhanden), e);
            } },
        { QStringLiteral("Löschen"),
            [](Umgebung& m) {
                // All eight entries, the missing ones included, go through one pass.
                Feld<qint32> e = m.Alle();
                DateienLöschen(m.u.p, e, LöschModus::Löschen, false);
            } },
        { QStringLiteral("In den Papierkorb"),
            [](Umgebung& m) {
                // EigenerPapierkorb provides the trash, which afterwards holds exactly the four
                // existing files.
                const EigenerPapierkorb korb;
                Feld<qint32> e = m.Alle();
                DateienLöschen(m.u.p, e, LöschModus::Papierkorb, false);
                QCOMPARE(korb.inhalt().size(), m.vorhanden.size());
            } },
        { QStringLiteral("Tag-Editor öffnen"), [](Umgebung& m) { m.TagEditorÖffnen(); } },
        { QStringLiteral("Tag speichern"),
            { [](Umgebung& m) {
                m.TagEditorÖffnen();
                m.f.txtTitel = QStringLiteral("Neu");
                // Saving asks once more after opening, for two lookups in the whole row.
                QCOMPARE(Anfragen([&] { TAGAnzeigeInfosSpeichern(m.u.p, m.f, TagTeil::ID3v1, false); }), quint64(1));
                QVERIFY(m.f.TagSpeichernErfolg);
            },
                2 } },
        { QStringLiteral("Tag-Funktion über alle Dateien"),
            { [](Umgebung& m) {
                m.TagEditorÖffnen();
                // Yes answers the confirmation the function asks before changing all files.
                m.u.ui.antworten.push_back(Antwort::Ja);
                m.f.cboFunktionGewählt = QStringLiteral("Schreibweise: Groß");
                m.f.cboFunktionTAGGewählt = 3;  // Alle ID3v1-TAGs
                QCOMPARE(Anfragen([&] { FunktionAusführen(m.u.p, m.f); }), quint64(1));
            },
                2 } },
    };
    return alle;
}

} // namespace

class tst_LaufwerkeJeDurchgang : public QObject {
    Q_OBJECT

private slots:
    void einmalJeDurchgang_data()
    {
        QTest::addColumn<QString>("durchgang");
        // One data row per map key.
        for (const auto& [name, _] : Durchgänge())
            QTest::newRow(qPrintable(name)) << name;
    }
    void einmalJeDurchgang()
    {
        QFETCH(QString, durchgang);
        Umgebung m;
        const Durchgang& d = Durchgänge().at(durchgang);
        // Counts the whole pass, including any preparing step.
        const quint64 gefragt = Anfragen([&] { d.lauf(m); });
        // A failed QCOMPARE inside the pass only returns from the lambda; stopping here keeps the
        // count from being reported as a second failure.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(gefragt, d.anfragen);
        QCOMPARE(m.u.ui.unerwarteteFragen, 0);
    }

    // Ein Eintrag auf einem Medium, das nicht eingelegt ist: jeder Blick der
    // Frage liest die Tabelle neu, und der Durchgang danach noch einmal, für
    // alle Einträge, die nach ihr kommen.
    void frageLiestNeu()
    {
        Umgebung m;
        // A random folder under /media, so no mounted medium matches and the entry's medium is
        // missing.
        const QString platz = QStringLiteral("/media/tabulon-test-%1/STICK").arg(QRandomGenerator::global()->generate());
        ImIndex(m.u.p, platz + QStringLiteral("/Musik/a.mp3"), QStringLiteral("STICK"));
        // The stick entry is number 9.
        const qint32 stick = m.u.p.index.IndexAnzahl;
        m.u.p.index.IndexTreffer.dimensionieren(m.u.p.index.IndexAnzahl, true);
        // The stick entry comes third, after an existing and a missing entry, so lookups both
        // before and after the question are covered.
        m.Wählen({ 1, 5, stick, 2, 3, 6, 7 });
        QList<quint64> blicke;
        // While the dialog is open, each of three glances must find the medium still missing and
        // read the table once; answer 1 then ends the wait.
        m.u.p.wechselmedien.WarteDialog = [&](const QString& text) {
            QVERIFY(text.contains(platz));
            for (int i = 0; i < 3; ++i)
                blicke << Anfragen([&] { QVERIFY(!NichtVerfügbarDateiSuchen(m.u.p)); });
            m.u.p.wechselmedien.NichtVerfügbarWahl = 1;
        };
        VerwaltungZustand v;
        // One lookup at the start, three from the glances, and one more for the entries after the
        // question.
        QCOMPARE(Anfragen([&] { WähleMehrfache(m.u.p, v, 5); }), quint64(1 + 3 + 1));
        QCOMPARE(blicke, (QList<quint64> { 1, 1, 1 }));
        // The rows are the selected missing entries 5, 6 and 7; the stick entry and the unselected
        // entry 8 are not among them.
        QCOMPARE(v.ZeilenAnzahl(), 3);
    }
};

QTEST_GUILESS_MAIN(tst_LaufwerkeJeDurchgang)
#include "tst_LaufwerkeJeDurchgang.moc"
