// Die gefalteten Suchtexte: die Suche über sie gibt dieselben Treffer, Bereiche
// und Vorschläge wie die Rechnung Eintrag für Eintrag mit dem Vergleich des
// OhneFallSuchers, für jedes Feld mit eigenen Texten und jeden Operationscode,
// mit Umlauten, ß, Zeichen über 255, Ersatzpaaren und leeren Texten – und
// danach wieder, nachdem Einträge auf jedem Weg geändert wurden, den es gibt.
#include "SuchReferenz.h"
#include "common/Einstellungen.h"
#include "events/EreignisEintrag.h"
#include "common/IndexOptionen.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"
#include "index/Indexdatei.h"
#include "index/Listenpflege.h"
#include "search/Sortieren.h"
#include "support/TestUmgebung.h"

#include <QtTest>

using namespace suchreferenz;

namespace {

// Texte, die nicht mit einem Byte je Zeichen gefaltet werden können oder deren
// Faltung etwas Besonderes tut: µ faltet zu μ, ẞ zu ß, das Kelvin-Zeichen zu k;
// ein Ersatzpaar (𐐀, gefaltet 𐐨), ein einzelnes Ersatzzeichen, Weißraum.
const QStringList& Besonderes()
{
    static const QStringList w{
        QString::fromUtf8("µ-Tronic"), QString::fromUtf8("GROẞ"), QString::fromUtf8("Œuvre"),
        QString::fromUtf8("𐐀bba"), QString::fromUtf8("𐐨bba"), QString(QChar(0xD801)) + "x",
        QString::fromUtf8("Don’t Stop"), QString::fromUtf8("Nacht\tMusik"), QString::fromUtf8("\u00A0Queen"),
        QString::fromUtf8("İstanbul"), QString::fromUtf8("ǅemal"),
    };
    return w;
}

// Suchtexte für die Tabelle: je ein Wort mit Umlaut, mit ß, in anderer
// Schreibung, zwei Wörter, ein leerer Text, Zeichen über 255, ein
// Beinahe-Treffer für die Vorschläge und einer, der nichts trifft.
const QStringList& Tabellentexte()
{
    static const QStringList t{
        "MÜLLER", "straß", "der nacht", "", "µ", QString::fromUtf8("μ-tronic"), QString::fromUtf8("groß"),
        QString::fromUtf8("𐐨BBA"), QString(QChar(0xD801)), QString::fromUtf8("DON’T"), "Sehnsucth", "  ",
        "queen", QString(QChar(0x212A)) + "IND", "Wolkenkratzer", "e",
    };
    return t;
}

// Die Felder mit eigenen Texten (und eines ohne, als Gegenprobe).
const QStringList& Tabellenfelder()
{
    static const QStringList f{"(Standardsuche)", "Interpret", "Interpret-ID3v2", "Titel", "Titel-ID3v2",
                               "Album", "Album-ID3v2", "Kommentar", "Kommentar-ID3v2", "Pfad"};
    return f;
}

// Jedes Feld mit "muss" und "muss nicht" und jedem Ort, der Text reihum aus
// der Tabelle; ODER (Zeichen 2) bei der Standardsuche und einem Tag-Feld, da
// es für alle Felder derselbe Weg ist; dazu Abfragen aus zwei Kriterien.
QList<QList<Kriterium>> Abfragetabelle()
{
    QList<QList<Kriterium>> abfragen;
    int n = 0;
    for (const QString& feld : Tabellenfelder())
        for (const QChar muss : {u'0', u'1'})
            for (const QChar oder : {u'0', u'1'})
                for (const QChar wo : {u'0', u'1', u'2', u'3', u'4'}) {
                    if (oder == u'1' && feld != QLatin1String("(Standardsuche)") && feld != QLatin1String("Interpret"))
                        continue;
                    const QString& text = Tabellentexte()[n++ % Tabellentexte().size()];
                    abfragen.append({Kriterium{feld, text, QString(muss) + oder + wo}});
                }
    abfragen.append({Kriterium{"(Standardsuche)", "e", "000"}, Kriterium{"Titel", "nacht", "000"}});
    // Ohne Treffer, mit Vorschlägen: ein Zeichen falsch in der vorderen, in der
    // hinteren Hälfte eines Worts, eines zu viel, und ein Beinahe-Treffer über
    // zwei Wörter.
    for (const char* text : {"Sahnsucht", "Nüller köln", "Sehnsucth", "Queeen", "straßeder", "QUEENSRYCHEX"})
        abfragen.append({Kriterium{"(Standardsuche)", QString::fromUtf8(text), "000"}});
    abfragen.append({Kriterium{"Interpret-ID3v2", "", "100"}, Kriterium{"(Standardsuche)", "MÜLLER", "001"}});
    return abfragen;
}

void BesonderesEinstreuen(Programm& p, Zufall& z)
{
    for (qint32 e = 1; e <= p.index.IndexAnzahl; ++e) {
        if (!z.chance(15))
            continue;
        IndexEintrag& x = p.index.IndexEintrag[e];
        switch (z.zahl(0, 4)) {
        case 0: x.Tag_ID3v1_Interpret = z.wahl(Besonderes()); break;
        case 1: x.Tag_ID3v2_TIT2 = z.wahl(Besonderes()) + " " + z.text(0, 2); break;
        case 2: x.Tag_ID3v2_COMM = z.wahl(Besonderes()); break;
        case 3: x.Tag_ID3v1_Kommentar = z.text(1, 2); break;
        default: p.index.IndexPfade[e] = "/m/" + z.wahl(Besonderes()) + "/" + z.text(1, 2) + ".mp3"; break;
        }
    }
}

void AlleVergleichen(Programm& p, const QList<QList<Kriterium>>& abfragen)
{
    const QList<qint16> anfang(p.index.IndexAnzahl, 1);
    for (const QList<Kriterium>& abfrage : abfragen) {
        const Ergebnis soll = EinfachSuchen(p, abfrage, anfang);
        const Ergebnis ist = Suchen(p, abfrage, anfang);
        const QByteArray was = Beschreibung(abfrage).toUtf8();
        QVERIFY2(ist.schalter == soll.schalter, was.constData());
        QVERIFY2(ist.erster == soll.erster && ist.letzter == soll.letzter, was.constData());
        QVERIFY2(ist.vorschläge == soll.vorschläge, was.constData());
    }
}

// Schreibt einen anderen zufälligen Index als Datei; liefert ihren Pfad.
QString AndereIndexdatei(TestUmgebung& u, quint32 saat)
{
    TestUmgebung quelle;
    Zufall z(saat);
    IndexFüllen(quelle.p, z, 1500);
    BesonderesEinstreuen(quelle.p, z);
    IndexOptionen optionen;
    IndexOptionenStandard(optionen, quelle.p.konstanten);
    EreignisZustand ereignisse;
    IndexDateiAnbindung a(optionen, ereignisse);
    quelle.p.einstellungen.intEinstellungenStartBildschirm = 0;
    const QString pfad = u.pfad(QStringLiteral("andere.kdx"));
    if (DateiSpeichern(quelle.p, a, pfad, false) != SpeicherErgebnis::Gespeichert)
        return {};
    return pfad;
}

enum class Änderung {
    Keine, TagText, TagZustand, Pfad, ÜberVerweis, AlleDurchlaufen, Angefügt, Entfernt, Sortiert, Geladen,
};

}  // namespace

Q_DECLARE_METATYPE(Änderung)

class tst_Suchtexte : public QObject {
    Q_OBJECT
private slots:
    // Die Vorschläge prüfen die gefalteten Texte mit dem Vortest, der für die
    // Texte der Einträge gebaut ist: das geht nur, weil Falten nach Falten
    // nichts mehr ändert, für jedes UTF-16-Zeichen.
    void faltenEinerFaltungAendertNichts()
    {
        for (char32_t z = 0; z < 65536; ++z) {
            const char16_t f = OhneFallSucher::Falten(char16_t(z));
            if (OhneFallSucher::Falten(f) != f)
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(z), 4, 16, QLatin1Char('0'))));
        }
    }

    void wieEinfacheRechnungNachAenderung_data()
    {
        QTest::addColumn<Änderung>("änderung");
        QTest::newRow("nichts geändert") << Änderung::Keine;
        QTest::newRow("Tag-Texte geändert") << Änderung::TagText;
        QTest::newRow("Tag-Zustände geändert") << Änderung::TagZustand;
        QTest::newRow("Pfade umbenannt") << Änderung::Pfad;
        QTest::newRow("über einen Verweis geändert") << Änderung::ÜberVerweis;
        QTest::newRow("alle Einträge durchlaufen und geändert") << Änderung::AlleDurchlaufen;
        QTest::newRow("Einträge angefügt") << Änderung::Angefügt;
        QTest::newRow("Einträge entfernt") << Änderung::Entfernt;
        QTest::newRow("Index sortiert") << Änderung::Sortiert;
        QTest::newRow("andere Indexdatei geladen") << Änderung::Geladen;
    }
    void wieEinfacheRechnungNachAenderung()
    {
        QFETCH(Änderung, änderung);
        TestUmgebung u;
        Zufall z(7);
        // Drei Blöcke, der letzte angebrochen.
        IndexFüllen(u.p, z, 2100);
        BesonderesEinstreuen(u.p, z);
        const QList<QList<Kriterium>> abfragen = Abfragetabelle();
        // Die Suchen vorher bauen die Texte jedes Felds; danach müssen sie nachgeführt sein.
        const QList<qint16> anfang(u.p.index.IndexAnzahl, 1);
        for (const QList<Kriterium>& abfrage : abfragen)
            Suchen(u.p, abfrage, anfang);

        IndexZustand& x = u.p.index;
        switch (änderung) {
        case Änderung::Keine:
            break;
        case Änderung::TagText:
            for (int i = 0; i < 40; ++i) {
                const qint32 e = z.zahl(1, x.IndexAnzahl);
                x.IndexEintrag[e].Tag_ID3v2_TPE1 = z.wahl(Besonderes());
                x.IndexEintrag[e].Tag_ID3v1_Titel = z.text(1, 2);
            }
            break;
        case Änderung::TagZustand:
            for (int i = 0; i < 200; ++i)
                x.IndexEintrag[z.zahl(1, x.IndexAnzahl)].TAG_Gelesen[std::size_t(z.zahl(0, 1))] = quint8(z.zahl(1, 2));
            break;
        case Änderung::Pfad:
            for (int i = 0; i < 40; ++i)
                x.IndexPfade[z.zahl(1, x.IndexAnzahl)] = "/neu/" + z.text(1, 3) + ".mp3";
            break;
        case Änderung::ÜberVerweis: {
            IndexEintrag& eintrag = x.IndexEintrag[1200];
            QString& pfad = x.IndexPfade[2070];
            eintrag.Tag_ID3v1_Album = QStringLiteral("Wolkenkratzer");
            pfad = QStringLiteral("/m/Queensryche/der Nacht.mp3");
            break;
        }
        case Änderung::AlleDurchlaufen:
            for (IndexEintrag& eintrag : x.IndexEintrag)
                eintrag.Tag_ID3v2_TALB = z.wahl(Wortschatz());
            break;
        case Änderung::Angefügt:
            for (int i = 0; i < 700; ++i)
                LiedAnhängen(u.p, "/m/neu/" + z.text(1, 2) + ".mp3", z.text(1, 2), z.wahl(Besonderes()), z.text(0, 2));
            break;
        case Änderung::Entfernt: {
            Feld<qint32> weg;
            for (int i = 0; i < 300; ++i)
                weg.anhängen(z.zahl(1, x.IndexAnzahl));
            weg.anhängen(x.IndexAnzahl);
            DateienEntfernenStarten(u.p, weg);
            break;
        }
        case Änderung::Sortiert:
            IndexSortieren(u.p, {QStringLiteral("Titel"), QStringLiteral("Pfad+Dateiname")}, true);
            break;
        case Änderung::Geladen: {
            const QString pfad = AndereIndexdatei(u, 8);
            QVERIFY(!pfad.isEmpty());
            IndexOptionen optionen;
            EreignisZustand ereignisse;
            IndexDateiAnbindung a(optionen, ereignisse);
            u.p.einstellungen.intEinstellungenStartBildschirm = 0;
            QVERIFY(DateiLaden(u.p, a, pfad, false, false));
            QCOMPARE(x.IndexAnzahl, 1500);
            break;
        }
        }
        AlleVergleichen(u.p, abfragen);
    }
};

QTEST_GUILESS_MAIN(tst_Suchtexte)
#include "tst_Suchtexte.moc"
