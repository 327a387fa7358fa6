// Was ein Tag-Schreiber nach dem Schreiben zum Nachlesen reicht, ist die
// Datei, wie sie danach auf der Platte steht: dieselben Bytes, derselbe
// Stand, und ein Eintrag daraus gleicht dem eines Lesens über den Pfad. Für
// jeden Weg der drei Schreiber: an Ort und Stelle, angehängt, ganz neu.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/TagEditorZustand.h"
#include "formats/Bytes.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/Medien.h"

#include <QtTest>

#include <sys/stat.h>

using namespace schreiben;

namespace {

// Each data row names one of the three tag writers, and the test function switches on this value
// to call the matching save function.
enum class Schreiber { Id3v1, Id3v2, Lyrics3 };

QByteArray Audio()
{
    return schreiben::Audio(3000, 4);
}

// Rows that begin or end with this block start from a file that already has an ID3v1 tag at its
// end, so the ID3v1 writer has an existing block to overwrite.
const QByteArray id3v1 = bau::Id3v1("Titel", "Interpret", "Album", "2003", "Kommentar", 17);
// These two tags differ in the last argument of bau::Id3v2 (400 versus 0); the row names use them
// as a tag with room for the new title and one that must grow.
const QByteArray id3v2MitPlatz = bau::Id3v2(3, bau::Text23("TIT2", "Titel") + bau::Text23("TPE1", "Wer"), 400);
const QByteArray id3v2OhnePlatz = bau::Id3v2(3, bau::Text23("TIT2", "T"), 0);

QByteArray Lyrics(const QByteArray& text)
{
    return bau::Lyrics3v2("IND0000211" + bau::LyricsFeld("LYR", text));
}

// Was das Nachlesen bekam.
struct Nachgelesen {
    int aufrufe = 0;
    QByteArray bytes;
    // Starts at -1, so a callback that never ran cannot match the file size compared later.
    qint64 größe = -1;
    DateiStand stand;
    IndexEintrag eintrag;
};

// The reference read: the same arguments the callback passes, but read from the path alone instead
// of from the handed source and state.
IndexEintrag Lesen(Programm& p, const QString& pfad)
{
    return MedienInfosLesen(p, pfad, p.konstanten.LeererEintrag, QStringLiteral("1111"), false, true, false,
        MedienLeseUmgebungAus(p));
}

} // namespace

// Required so that QTest::addColumn<Schreiber> and QFETCH can carry the enum through QVariant.
Q_DECLARE_METATYPE(Schreiber)

class tst_Nachlesen : public QObject {
    Q_OBJECT

private slots:
    void gleichtDerDatei_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<Schreiber>("schreiber");
        QTest::addColumn<QString>("text");
        // 300 characters: larger than a tag with no room, longer than the "kurz" lyrics it
        // replaces, and the long lyrics that "kurz" later shortens.
        const QString lang(300, QLatin1Char('x'));
        QTest::newRow("ID3v1 über den alten Block") << Audio() + id3v1 << Schreiber::Id3v1 << "Neu";
        QTest::newRow("ID3v1 angehängt") << id3v2MitPlatz + Audio() << Schreiber::Id3v1 << "Neu";
        QTest::newRow("ID3v2 in seinen Platz") << id3v2MitPlatz + Audio() + id3v1 << Schreiber::Id3v2 << "Neu";
        QTest::newRow("ID3v2 ganz neu, größer als sein Platz")
            << id3v2OhnePlatz + Audio() << Schreiber::Id3v2 << lang;
        QTest::newRow("ID3v2 vor eine Datei ohne Tag") << Audio() + id3v1 << Schreiber::Id3v2 << "Neu";
        QTest::newRow("Lyrics3 an Ort und Stelle, länger")
            << Audio() + Lyrics("kurz") + id3v1 << Schreiber::Lyrics3 << lang;
        QTest::newRow("Lyrics3 ganz neu, kürzer") << Audio() + Lyrics(lang.toLatin1()) + id3v1 << Schreiber::Lyrics3
                                                  << "kurz";
        // Plain audio with no tag, so the Lyrics3 block can only be appended.
        QTest::newRow("Lyrics3 angehängt") << Audio() << Schreiber::Lyrics3 << "la la";
    }
    void gleichtDerDatei()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(Schreiber, schreiber);
        QFETCH(QString, text);
        EditorDatei d(inhalt);
        Programm& p = d.u.p;
        Nachgelesen n;
        TagSchreibenMit mit;
        // The writer calls this once it has finished; it captures n, p and d by reference and
        // fills n from the source it is given.
        mit.nachlesen = [&](Bytequelle& quelle, const DateiStand& stand) {
            ++n.aufrufe;
            n.größe = quelle.größe();
            n.stand = stand;
            // Erst der Eintrag, wie ihn der Editor nachliest, dann alle Bytes.
            n.eintrag = MedienInfosLesen(p, d.pfad, quelle, stand, p.konstanten.LeererEintrag,
                QStringLiteral("1111"), false, true, false, MedienLeseUmgebungAus(p));
            // Read after parsing, so the same source must still return every byte from offset 0
            // after MedienInfosLesen has used it.
            n.bytes = quelle.lesen(0, quelle.größe());
        };

        // The entry from before the write is the base for the V2 and Lyrics writers; each row
        // changes only one field in it.
        IndexEintrag e = Lesen(p, d.pfad);
        QString meldung;
        bool geschrieben = false;
        switch (schreiber) {
        case Schreiber::Id3v1:
            geschrieben = Mp3TAGSpeichernV1(
                p, d.editor, 1, bau::Id3v1(text.toLatin1(), "Interpret", "", "", "", 1), meldung, mit);
            break;
        case Schreiber::Id3v2:
            e.Tag_ID3v2_TIT2 = text;
            geschrieben = Mp3TAGSpeichernV2(p, d.editor, 1, meldung, e, mit);
            break;
        case Schreiber::Lyrics3:
            e.Tag_Lyrics_Text = text;
            geschrieben = Mp3TAGSpeichernLyrics(p, d.editor, 1, meldung, e, mit);
            break;
        }
        QVERIFY2(geschrieben, qPrintable(meldung));
        // A successful write must hand its result to the callback exactly once.
        QCOMPARE(n.aufrufe, 1);

        const QByteArray datei = Inhalt(d.pfad);
        // Without this check, a write that changed nothing would make every comparison below pass
        // trivially.
        QVERIFY(datei != inhalt);
        QCOMPARE(n.größe, datei.size());
        QVERIFY(n.bytes == datei);
        // The state handed to the callback must match what the file system reports now: size, and
        // modification time in whole seconds.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(d.pfad).constData(), &st), 0);
        QVERIFY(n.stand.istDatei);
        QCOMPARE(n.stand.größe, qint64(st.st_size));
        QCOMPARE(n.stand.geändert, qint64(st.st_mtime));
        // The entry taken from the handed source must equal a fresh read through the path.
        QCOMPARE(n.eintrag, Lesen(p, d.pfad));
    }

    // Wer nichts geschrieben hat, reicht nichts.
    void ohneSchreibenKeinNachlesen()
    {
        EditorDatei d(Audio() + id3v1);
        int aufrufe = 0;
        TagSchreibenMit mit;
        mit.nachlesen = [&](Bytequelle&, const DateiStand&) { ++aufrufe; };
        QString meldung;
        // Dieselben Bytes: an Ort und Stelle bleibt alles, wie es war.
        QVERIFY(Mp3TAGSpeichernV1(d.u.p, d.editor, 1, id3v1, meldung, mit));
        QCOMPARE(aufrufe, 0);
        // Once the file is gone the write fails with a message, and the callback is still never
        // called.
        QVERIFY(QFile::remove(d.pfad));
        QVERIFY(!Mp3TAGSpeichernV1(d.u.p, d.editor, 1, id3v1, meldung, mit));
        QVERIFY(!meldung.isEmpty());
        QCOMPARE(aufrufe, 0);
    }
};

QTEST_GUILESS_MAIN(tst_Nachlesen)
#include "tst_Nachlesen.moc"
