// Was der Tag-Editor sagt, wenn ein Schreiber ablehnt, ohne Fenster: eine
// Meldung je Datei und Handlung, die nennt, was nicht gespeichert wurde; eine
// Sperre wird einmal abgewartet, nicht je Teil; ein Teil, den die Datei nicht
// hat und dessen Felder leer sind, wird nicht versucht. Und ein Tag am
// Anfang der Datei, den der Leser nicht lesen kann, hat beim Zeigen und beim
// Speichern denselben Grund.
#include "formats/JournalEintrag.h"
#include "formats/SchreibPruefung.h"
#include "formats/SicherSchreiben.h"
#include "formats/TagSchreiber.h"
#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFensterUmgebung.h"

#include <QtTest>

#include <chrono>
#include <thread>

using namespace schreiben;
using namespace std::chrono_literals;

namespace {

const QByteArray id3v2 = bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei"), 200);
const QByteArray id3v1 = bau::Id3v1("Titel eins", "Jemand", "Album", "1999", "", 17);
const QByteArray lyrics = bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", "Erste Zeile"));

// Ein anderes Programm hält jede Datei gesperrt. Jeder Versuch, sie zu
// sperren, dauert länger, als der Schreiber wartet: so ist ein Versuch genau
// eine Wartezeit, und versuche zählt, wie oft gewartet wurde.
struct ImmerGesperrt {
    int versuche = 0;
    ImmerGesperrt()
    {
        journal::DateiSperreWartenSetzen(1ms);
        journal::DateiSperreSetzen([this](int) {
            ++versuche;
            std::this_thread::sleep_for(2ms);
            errno = EAGAIN;
            return -1;
        });
    }
    ~ImmerGesperrt()
    {
        journal::DateiSperreSetzen({});
        journal::DateiSperreWartenSetzen(0ms);
    }
    ImmerGesperrt(const ImmerGesperrt&) = delete;
    ImmerGesperrt& operator=(const ImmerGesperrt&) = delete;
};

// Was der Benutzer tut: "Alles speichern" (bei Bedarf mit einem gesperrten
// Knopf, dann speichert jeder Teil für sich), oder weitergehen mit den
// Kästchen "Automatisch speichern".
enum Handlung { Alles, AllesOhneId3v1Knopf, Weitergehen };

// Tippt in die Seiten, deren Ziffer in seiten steht (1 ID3v1, 2 ID3v2, 3 Lyrics3).
void Tippen(TagEditorFenster& f, const QString& seiten)
{
    if (seiten.contains(u'1'))
        f.txtTitel += QStringLiteral(" neu");
    if (seiten.contains(u'2'))
        f.txtv2Titel += QStringLiteral(" neu");
    if (seiten.contains(u'3'))
        f.txtLiedertext += QStringLiteral(" neu");
}

} // namespace

class tst_TagEditorAblehnung : public QObject {
    Q_OBJECT

private slots:
    void gesperrtEineMeldung_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("handlung");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("kaestchen"); // "Automatisch speichern" beim Weitergehen, wie getippt
        QTest::addColumn<QString>("nichtGespeichert");
        const QByteArray ohneLyrics = id3v2 + Audio(4170, 1) + id3v1;
        const QByteArray mitAllen = id3v2 + Audio(4170, 1) + lyrics + id3v1;
        const QString alle = QStringLiteral("Der ID3v1-TAG, der ID3v2-TAG und der Lyrics-TAG wurden");
        QTest::newRow("Alles speichern, Lyrics3 fehlt und bleibt leer")
            << ohneLyrics << int(Alles) << "12" << "" << "Der ID3v1-TAG und der ID3v2-TAG wurden";
        QTest::newRow("Alles speichern, Lyrics3 fehlt und ist gefüllt") << ohneLyrics << int(Alles) << "123" << ""
                                                                       << alle;
        QTest::newRow("Alles speichern, Teil für Teil") << mitAllen << int(AllesOhneId3v1Knopf) << "23" << ""
                                                        << "Der ID3v2-TAG und der Lyrics-TAG wurden";
        QTest::newRow("Weitergehen, drei Kästchen") << mitAllen << int(Weitergehen) << "123" << "123" << alle;
        QTest::newRow("Weitergehen, drei Kästchen, Lyrics3 fehlt und bleibt leer")
            << ohneLyrics << int(Weitergehen) << "1" << "123" << "Der ID3v1-TAG und der ID3v2-TAG wurden";
        QTest::newRow("Weitergehen, ein Kästchen")
            << mitAllen << int(Weitergehen) << "12" << "2" << "Der ID3v2-TAG wurde";
    }
    void gesperrtEineMeldung()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, handlung);
        QFETCH(QString, getippt);
        QFETCH(QString, kaestchen);
        QFETCH(QString, nichtGespeichert);
        TagFensterUmgebung t;
        t.Datei(QStringLiteral("Lied.mp3"), inhalt);
        t.Datei(QStringLiteral("Zweites.mp3"), Audio(4170, 2));
        TagEditorFenster f;
        TagEditorStarten(t.u.p, f, Feld<qint32> { 1, 2 });
        QVERIFY(f.cmdTAGSpeichernAktiv && f.cmdTagSpeichernV2Aktiv && f.cmdTAGSpeichernLyricsAktiv);
        Tippen(f, getippt);
        const IndexEintrag vorher = t.u.p.index.IndexEintrag[1];
        const ImmerGesperrt sperre;

        switch (handlung) {
        case Alles: AllesSpeichern(t.u.p, f); break;
        case AllesOhneId3v1Knopf:
            f.cmdTAGSpeichernAktiv = false;
            AllesSpeichern(t.u.p, f);
            break;
        case Weitergehen:
            f.chkAutomatischSpeichern = kaestchen.contains(u'1');
            f.chkAutomatischSpeichernV2 = kaestchen.contains(u'2');
            f.chkAutomatischSpeichernLyrics = kaestchen.contains(u'3');
            NächsteDateiWählen(t.u.p, f);
            QCOMPARE(t.u.p.tagEditor.TagEditorPosition, 1);
            break;
        }
        QCOMPARE(t.u.ui.meldungsTexte(),
            QStringList { DateiGesperrtMeldung(t.pfade[0]) + QLatin1Char(' ') + nichtGespeichert
                + QStringLiteral(" nicht gespeichert.") });
        QCOMPARE(sperre.versuche, 1);
        QCOMPARE(Inhalt(t.pfade[0]), inhalt);
        QCOMPARE(t.u.p.index.IndexEintrag[1], vorher);
    }

    // Lehnen mehrere Schreiber ab, ohne dass eine Sperre sie aufhält, kommt
    // trotzdem eine Meldung: jeder Grund einmal, in einer Fassung, ob der Teil
    // an Ort und Stelle oder ganz neu geschrieben werden sollte, mit den
    // Teilen, die er traf, zusammen genannt; jeder Tag ist "der …-TAG"; der
    // Hinweis zu Dateifehlern einmal am Ende. %1 steht für den Pfad, %2 für
    // den Hinweis.
    void mehrereGruendeEineMeldung_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("geschützt"); // sonst ist die Datei verschwunden
        QTest::addColumn<QString>("meldung");
        const QString alle = QStringLiteral("Der ID3v1-TAG, der ID3v2-TAG und der Lyrics-TAG der Datei '%1' konnten "
                                            "nicht gespeichert werden.\n");
        const QString zugriff = QStringLiteral("Auf die Datei kann nicht zugegriffen werden (Fehler 70).");
        const QByteArray audio = Audio(4170, 1);
        QTest::newRow("Datei verschwunden")
            << id3v2 + audio + lyrics + id3v1 << false << alle + QStringLiteral("Die Datei existiert nicht.");
        QTest::newRow("Datei schreibgeschützt, jeder Teil an Ort und Stelle")
            << id3v2 + audio + lyrics + id3v1 << true << alle + zugriff + QStringLiteral("\n\n%2");
        QTest::newRow("Datei schreibgeschützt, ID3v2 ganz neu")
            << bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei"), 0) + audio + lyrics + id3v1 << true
            << alle + zugriff + QStringLiteral("\n\n%2");
        QTest::newRow("Datei schreibgeschützt, ID3v2 nicht lesbar")
            << QByteArray("ID3\x05\0\0", 6) + bau::Syncsafe(50) + QByteArray(50, 'x') + audio + lyrics + id3v1
            << true
            << QStringLiteral("Der ID3v1-TAG und der Lyrics-TAG der Datei '%1' konnten nicht gespeichert werden.\n")
                + zugriff
                + QStringLiteral("\n\nDer ID3v2-TAG der Datei '%1' konnte nicht gespeichert werden.\n")
                + Id3v2UnlesbarGrund() + QStringLiteral("; die Datei bleibt unverändert.\n\n%2");
    }
    void mehrereGruendeEineMeldung()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, geschützt);
        QFETCH(QString, meldung);
        // Schreibgeschützt ist eine Datei nur für einen gewöhnlichen Benutzer.
        QVERIFY(OhneRoot([&] {
            TagFensterUmgebung t;
            t.Datei(QStringLiteral("Lied.mp3"), inhalt);
            const QString pfad = t.pfade[0];
            TagEditorFenster f;
            TagEditorStarten(t.u.p, f, Feld<qint32> { 1 });
            QVERIFY(f.cmdTAGSpeichernAktiv && f.cmdTagSpeichernV2Aktiv && f.cmdTAGSpeichernLyricsAktiv);
            Tippen(f, QStringLiteral("123"));
            if (geschützt)
                QVERIFY(Schützen(pfad, true));
            else
                QVERIFY(QFile::remove(pfad));
            AllesSpeichern(t.u.p, f);
            if (geschützt)
                QVERIFY(Schützen(pfad, false));
            QCOMPARE(t.u.ui.meldungsTexte(),
                QStringList { QString(meldung).replace(QStringLiteral("%1"), pfad)
                        .replace(QStringLiteral("%2"), t.u.p.konstanten.DateiFehlerHinweis) });
            if (geschützt)
                QCOMPARE(Inhalt(pfad), inhalt);
        }));
    }

    // Beginnt die Datei mit einem ID3v2-Tag, den der Leser nicht lesen kann,
    // nennt die Seite beim Zeigen den Grund, mit dem das Speichern ablehnt.
    // Ohne Tag am Anfang bleibt es bei "kein gültiger Tag", und gespeichert
    // wird.
    void unlesbarerTagEinGrund_data()
    {
        QTest::addColumn<QByteArray>("anfang");
        QTest::addColumn<bool>("unlesbar");
        QTest::newRow("Version 5") << QByteArray("ID3\x05\0\0", 6) + bau::Syncsafe(50) + QByteArray(50, 'x') << true;
        QTest::newRow("Größe über das Format hinaus")
            << QByteArray("ID3\x03\0\0\x10\0\0\x80", 10) + bau::Text23("TIT2", "alt") << true;
        QTest::newRow("reicht über das Dateiende") << bau::Id3v2(3, bau::Text23("TIT2", "alt"), 9000).left(40) << true;
        QTest::newRow("kein Tag") << QByteArray() << false;
    }
    void unlesbarerTagEinGrund()
    {
        QFETCH(QByteArray, anfang);
        QFETCH(bool, unlesbar);
        TagFensterUmgebung t;
        const QByteArray inhalt = anfang + Audio(4170, 1) + id3v1;
        t.Datei(QStringLiteral("Lied.mp3"), inhalt);
        TagEditorFenster f;
        TagEditorStarten(t.u.p, f, Feld<qint32> { 1 });
        const QString grund = Id3v2UnlesbarGrund();
        QCOMPARE(f.lblID3v2Info,
            unlesbar ? grund + QLatin1Char('.') : QStringLiteral("Es wurde kein gültiger ID3v2-TAG gefunden."));
        QVERIFY(f.cmdTagSpeichernV2Aktiv);

        f.txtv2Titel = QStringLiteral("Neu");
        const TeilSpeichernErgebnis ergebnis = TAGAnzeigeInfosSpeichern(t.u.p, f, TagTeil::ID3v2, false);
        QCOMPARE(ergebnis, unlesbar ? TeilSpeichernErgebnis::Gescheitert : TeilSpeichernErgebnis::Geschrieben);
        QCOMPARE(t.u.ui.meldungen.size(), unlesbar ? 1 : 0);
        if (unlesbar) {
            QVERIFY2(t.u.ui.meldungen[0].text.contains(grund), qPrintable(t.u.ui.meldungen[0].text));
            QCOMPARE(Inhalt(t.pfade[0]), inhalt);
            QCOMPARE(f.lblID3v2Info, grund + QLatin1Char('.'));
        }
    }
};

QTEST_GUILESS_MAIN(tst_TagEditorAblehnung)
#include "tst_TagEditorAblehnung.moc"
