// Dateilisten über die Zwischenablage: Ausschneiden entfernt nur, was
// wirklich in der Ablage liegt; Einfügen bringt die Dateien in einen Index.
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "fileops/Zwischenablage.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Checks cutting, copying and pasting index entries as file lists through
// ZwischenablageFunktionen, with TestAblage as a scripted clipboard. TestAblage hands out its held
// QMimeData, or null when lesbar is false. On a write it takes ownership of the new data but keeps
// it only when it accepts and does not lose it, so a refused list leaves the earlier content in
// place. Eintragen fills a fresh index with one small file per name, and Urls turns paths into the
// file URLs that QMimeData::urls returns. Each slot scripts the dialog answers in u.ui, then
// compares the result, messages, clipboard content and remaining index paths.
class TestAblage final : public DateiAblage {
public:
    // Starts as an empty object, so Lesen never gives null while lesbar is true, even before any
    // write.
    std::unique_ptr<QMimeData> inhalt = std::make_unique<QMimeData>();
    bool lesbar = true;
    bool annehmen = true;
    bool verlieren = false;  // sagt ja, hält die Liste aber nicht (ein anderes Programm war schneller)
    const QMimeData* Lesen() override { return lesbar ? inhalt.get() : nullptr; }
    bool Schreiben(QMimeData* daten) override
    {
        // Owning the data from the start frees it whenever it is not kept, on refusal as well as
        // on loss.
        std::unique_ptr<QMimeData> neu(daten);
        if (annehmen && !verlieren)
            inhalt = std::move(neu);
        // With verlieren set the caller hears yes although inhalt still holds the old content;
        // ausschneiden expects that case to end as a failure with the error message.
        return annehmen;
    }
};

const QString frage = QStringLiteral(
    "Möchten die gewählte(n) Datei(en) in die Zwischenablage kopieren und anschließend aus dem Index entfernen?\n"
    "Diese bleiben/bleibt weiterhin auf dem Datenträger gespeichert.");
// Expected whenever a confirmed cut does not land in the clipboard, and when a paste finds the
// clipboard unreadable.
const QString fehler = QStringLiteral(
    "Beim Bearbeiten der Zwischenablage ist ein Fehler aufgetreten.\nZwischenablage kann nicht geöffnet werden "
    "(Fehler 521)");

// Files are created with content "x" and added in list order, so index position n holds
// pfade[n-1]; an empty list still sets up an empty index to paste into.
QStringList Eintragen(TestUmgebung& u, const QStringList& namen)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
    u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
    QStringList pfade;
    for (const QString& n : namen) {
        pfade << u.datei(n, "x");
        ImIndex(u.p, pfade.last());
    }
    u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
    return pfade;
}

QList<QUrl> Urls(const QStringList& pfade)
{
    QList<QUrl> l;
    for (const QString& p : pfade)
        l << QUrl::fromLocalFile(p);
    return l;
}

}  // namespace

class tst_Zwischenablage : public QObject {
    Q_OBJECT

private slots:
    // Ausschneiden: erst die Frage; Nein oder eine Ablage, die die Liste nicht
    // annimmt, lässt Index und Ablage, wie sie waren.
    void ausschneiden_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::addColumn<bool>("annehmen");
        QTest::addColumn<bool>("verlieren");
        QTest::newRow("Ja") << true << true << false;
        QTest::newRow("Nein") << false << true << false;
        QTest::newRow("Ablage nimmt nicht an") << true << false << false;
        QTest::newRow("Ablage hält die Liste nicht") << true << true << true;
    }

    void ausschneiden()
    {
        QFETCH(bool, ja);
        QFETCH(bool, annehmen);
        QFETCH(bool, verlieren);
        TestUmgebung u;
        const QStringList pfade = Eintragen(u, {"a b.mp3", "ä/c.mp3", "d.mp3", "e.mp3"});
        TestAblage ablage;
        ablage.inhalt->setText(QStringLiteral("vorher"));
        ablage.annehmen = annehmen;
        ablage.verlieren = verlieren;
        u.ui.antworten = {ja ? Antwort::Ja : Antwort::Nein};
        // A cut succeeds only when the user confirms and the clipboard both accepts and keeps the
        // list.
        const bool erfolg = ja && annehmen && !verlieren;

        // The selection holds 1-based index positions in click order: {3, 1, 2} must put d.mp3, "a
        // b.mp3" and "ä/c.mp3" into the clipboard in that order and leave only e.mp3 in the index.
        QCOMPARE(ZwischenablageFunktionen(u.p, Feld<qint32>{3, 1, 2}, AblageFunktion::Ausschneiden, ablage), erfolg);

        QCOMPARE(u.ui.meldungen[0].text, frage);
        QCOMPARE(u.ui.meldungen[0].standardKnopf, 1);
        // After the question, the error message follows only when the user said yes and the cut
        // still failed; Nein adds nothing.
        QCOMPARE(u.ui.meldungsTexte().mid(1), ja && !erfolg ? QStringList{fehler} : QStringList());
        // On failure the clipboard keeps the text "vorher" and so holds no URLs.
        QCOMPARE(ablage.inhalt->urls(), erfolg ? Urls({pfade[2], pfade[0], pfade[1]}) : QList<QUrl>());
        QCOMPARE(IndexPfadListe(u.p), erfolg ? QStringList{pfade[3]} : pfade);
        // Cutting only removes entries from the index; the files stay on disk in every row.
        for (const QString& p : pfade)
            QVERIFY(QFileInfo::exists(p));
    }

    // Kopieren legt die Liste ab und lässt die Einträge; es fragt nichts.
    void kopieren()
    {
        TestUmgebung u;
        const QStringList pfade = Eintragen(u, {"a.mp3", "b.mp3"});
        TestAblage ablage;
        QVERIFY(ZwischenablageFunktionen(u.p, Feld<qint32>{2}, AblageFunktion::Kopieren, ablage));
        QCOMPARE(ablage.inhalt->urls(), Urls({pfade[1]}));
        QCOMPARE(IndexPfadListe(u.p), pfade);
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Die Liste eines Ausschneidens kommt in einem anderen Index wieder an.
    void ausschneidenUndEinfuegen()
    {
        TestUmgebung quelle;
        const QStringList pfade = Eintragen(quelle, {"1.mp3", "2.mp3", "3.mp3"});
        TestAblage ablage;
        quelle.ui.antworten = {Antwort::Ja};
        QVERIFY(ZwischenablageFunktionen(quelle.p, Feld<qint32>{1, 2, 3}, AblageFunktion::Ausschneiden, ablage));
        QCOMPARE(quelle.p.index.IndexAnzahl, 0);

        TestUmgebung ziel;
        Eintragen(ziel, {});
        QVERIFY(ZwischenablageFunktionen(ziel.p, {}, AblageFunktion::Einfügen, ablage));
        QCOMPARE(IndexPfadListe(ziel.p), pfade);
        QCOMPARE(ziel.ui.statusMeldungen.last(), QStringLiteral("3 Datei(en) hinzugefügt"));
    }

    // Ohne Dateiliste wird das gesagt; eine Ablage, die sich nicht lesen lässt, ist ein Fehler.
    void einfuegenOhneDateien_data()
    {
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<bool>("ergebnis");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("symbol");
        QTest::newRow("nur Text") << true << true << "Die Zwischenablage enthält keine Dateien."
                                  << int(MeldungsSymbol::Information);
        QTest::newRow("nicht lesbar") << false << false << fehler << int(MeldungsSymbol::Ausrufezeichen);
    }

    void einfuegenOhneDateien()
    {
        QFETCH(bool, lesbar);
        QFETCH(int, symbol);
        TestUmgebung u;
        Eintragen(u, {});
        TestAblage ablage;
        // Only a path as plain text, without URLs, which does not count as a file list; the index
        // stays empty.
        ablage.inhalt->setText(u.pfad("a.mp3"));
        ablage.lesbar = lesbar;
        QTEST(ZwischenablageFunktionen(u.p, {}, AblageFunktion::Einfügen, ablage), "ergebnis");
        QCOMPARE(u.ui.meldungen.size(), 1);
        QTEST(u.ui.meldungen[0].text, "meldung");
        QCOMPARE(int(u.ui.meldungen[0].symbol), symbol);
        QCOMPARE(u.p.index.IndexAnzahl, 0);
    }
};

QTEST_GUILESS_MAIN(tst_Zwischenablage)
#include "tst_Zwischenablage.moc"
