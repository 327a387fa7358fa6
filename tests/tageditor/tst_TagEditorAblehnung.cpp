// Ein Tag am Anfang der Datei, den der Leser nicht lesen kann, hat im
// Tag-Editor beim Zeigen und beim Speichern denselben Grund.
#include "formats/SchreibPruefung.h"
#include "formats/TagSchreiber.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFensterUmgebung.h"

#include <QtTest>

using namespace schreiben;

namespace {

const QByteArray id3v1 = bau::Id3v1("Titel eins", "Jemand", "Album", "1999", "", 17);

} // namespace

class tst_TagEditorAblehnung : public QObject {
    Q_OBJECT

private slots:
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
