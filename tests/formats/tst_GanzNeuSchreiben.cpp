// Ganz neu geschriebene Dateien (ID3v2 ohne Platz, kürzerer Lyrics3-Block,
// jedes Entfernen) neben einem anderen Programm, das dieselbe Datei zwischen
// unserem Lesen und unserem Umbenennen speichert: seine Fassung bleibt Byte
// für Byte, und die Meldung sagt, dass unser Tag nicht gespeichert wurde.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/Einstellungen.h"
#include "common/TagEditorZustand.h"
#include "formats/Entfernen.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/SicherSchreiben.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace schreiben;

namespace {

const QByteArray audio = schreiben::Audio(20000, 7);
const QByteArray v2 = bau::Id3v2(3, bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel"), 16);
const QByteArray lyrics = bau::Lyrics3v2("IND0000211" + bau::LyricsFeld("LYR", QByteArray(3000, 'l')));
const QByteArray v1 = bau::Id3v1("Titel", "Interpret", "Album", "2003", "Kommentar", 17);

// Die Fassung des anderen Programms: dasselbe Audio, jeder Tag 5000 Bytes länger.
const QByteArray anderer = bau::Id3v2(3, bau::Text23("TIT2", "Anderer Titel"), 5016) + audio
    + bau::Lyrics3v2("IND0000211" + bau::LyricsFeld("LYR", QByteArray(8000, 'a')))
    + bau::Id3v1("Anderer Titel", "Anderer", "Album", "2024", "Anders", 9);

enum class Vorgang { Id3v2Neu, Id3v2NeuOhneTag, Id3v2Entfernen, LyricsKürzer, LyricsEntfernen, Id3v1Entfernen };
enum class Störung { Keine, Umbenannt, AnOrtUndStelle };

// Ein Titel, der in den alten Tag nicht passt: der Schreiber schreibt die Datei neu.
IndexEintrag LangerTitel()
{
    IndexEintrag e;
    e.Tag_ID3v2_TPE1 = QStringLiteral("Interpret");
    e.Tag_ID3v2_TIT2 = QString(200, u't');
    e.Tag_ID3v2_Qualität = 128;
    return e;
}

QByteArray NeuerId3v2Tag()
{
    const QByteArray frames = Mp3TAGSpeichernV2Frames(LangerTitel()).join();
    const qint64 padding = qRound64(double(frames.size() + 10) * 25 / 100);
    return Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32(frames.size() + padding)) + frames
        + QByteArray(padding, '\0');
}

struct Fall {
    QByteArray vorher;
    QByteArray nachher;
    QString tag; // im Text der Meldung eines Entfernens
};

Fall FallZu(Vorgang v)
{
    const QByteArray alles = v2 + audio + lyrics + v1;
    switch (v) {
    case Vorgang::Id3v2Neu: return { alles, NeuerId3v2Tag() + audio + lyrics + v1, {} };
    case Vorgang::Id3v2NeuOhneTag: return { audio + lyrics + v1, NeuerId3v2Tag() + audio + lyrics + v1, {} };
    case Vorgang::Id3v2Entfernen: return { alles, audio + lyrics + v1, "ID3v2-TAG" };
    case Vorgang::LyricsKürzer: return { alles, v2 + audio + Lyrics3Block("kurz", {}) + v1, {} };
    case Vorgang::LyricsEntfernen: return { alles, v2 + audio + v1, "Lyrics-TAG" };
    case Vorgang::Id3v1Entfernen: return { alles, v2 + audio + lyrics, "ID3v1-TAG" };
    }
    return {};
}

struct Aufbau : EditorDatei {
    explicit Aufbau(const QByteArray& inhalt) : EditorDatei(inhalt)
    {
        u.p.einstellungen.lngEinstellungenTAGsProzentHinzufügen = 25;
        u.p.einstellungen.lngEinstellungenTAGsBytesSuchen = 102400;
    }

    // true = gespeichert bzw. entfernt; meldung: was ein Schreiber zurückgab.
    bool ausführen(Vorgang v, QString& meldung, const ErsetzenHalt& halt)
    {
        QByteArray inhalt;
        IndexEintrag e;
        switch (v) {
        case Vorgang::Id3v2Neu:
        case Vorgang::Id3v2NeuOhneTag: return Mp3TAGSpeichernV2(u.p, editor, 1, meldung, LangerTitel(), halt);
        case Vorgang::Id3v2Entfernen: return Mp3TAGEntfernenV2(u.p, editor, pfad, 1, false, inhalt, true, halt);
        case Vorgang::LyricsKürzer:
            e.Tag_Lyrics_Text = QStringLiteral("kurz");
            return Mp3TAGSpeichernLyrics(u.p, editor, 1, meldung, e, halt);
        case Vorgang::LyricsEntfernen: return Mp3TAGEntfernenLyrics(u.p, editor, pfad, 1, false, inhalt, true, halt);
        case Vorgang::Id3v1Entfernen: return TAGEntfernen(u.p, editor, pfad, true, halt);
        }
        return false;
    }
};

// Was ein anderes Programm tut, das seine fertige Fassung speichert.
bool AndereFassungSpeichern(const QString& pfad, Störung s)
{
    if (s == Störung::Umbenannt) {
        const QString fertig = pfad + ".fertig";
        return Anlegen(fertig, anderer) && std::rename(QFile::encodeName(fertig), QFile::encodeName(pfad)) == 0;
    }
    // In dieselbe Datei hinein: gleicher Inode, andere Länge.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_TRUNC);
    const bool ok = fd >= 0 && ::write(fd, anderer.constData(), size_t(anderer.size())) == anderer.size();
    return ::close(fd) == 0 && ok;
}

// Für die Fehlermeldung: wo in der Datei das Audio steht und wie lang sie ist.
QByteArray Beschreibung(const QByteArray& datei, const QByteArray& erwartet)
{
    return QStringLiteral("Datei: %1 Bytes, Audio ab Byte %2; erwartet: %3 Bytes, Audio ab Byte %4")
        .arg(datei.size())
        .arg(datei.indexOf(audio.left(3000)))
        .arg(erwartet.size())
        .arg(erwartet.indexOf(audio.left(3000)))
        .toUtf8();
}

} // namespace

Q_DECLARE_METATYPE(Vorgang)
Q_DECLARE_METATYPE(Störung)

class tst_GanzNeuSchreiben : public QObject {
    Q_OBJECT

private slots:
    void anderesProgrammSpeichertDazwischen_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<Störung>("störung");
        const std::pair<Vorgang, const char*> vorgänge[] = {
            { Vorgang::Id3v2Neu, "ID3v2 neu geschrieben" },
            { Vorgang::Id3v2NeuOhneTag, "ID3v2 vor eine Datei ohne Tag" },
            { Vorgang::Id3v2Entfernen, "ID3v2 entfernt" },
            { Vorgang::LyricsKürzer, "kuerzerer Lyrics3-Block" },
            { Vorgang::LyricsEntfernen, "Lyrics3 entfernt" },
            { Vorgang::Id3v1Entfernen, "ID3v1 entfernt" },
        };
        for (const auto& [vorgang, name] : vorgänge) {
            QTest::addRow("%s, ungestoert: wie immer", name) << vorgang << Störung::Keine;
            QTest::addRow("%s, andere Fassung umbenannt", name) << vorgang << Störung::Umbenannt;
            QTest::addRow("%s, andere Fassung in dieselbe Datei", name) << vorgang << Störung::AnOrtUndStelle;
        }
    }
    void anderesProgrammSpeichertDazwischen()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(Störung, störung);
        const Fall fall = FallZu(vorgang);
        Aufbau a(fall.vorher);
        int gerufen = 0;
        bool gespeichert = true;
        const ErsetzenHalt halt = [&] {
            ++gerufen;
            if (störung != Störung::Keine)
                gespeichert = AndereFassungSpeichern(a.pfad, störung);
        };
        QString meldung;
        const bool ok = a.ausführen(vorgang, meldung, halt);
        QVERIFY(gespeichert);
        QCOMPARE(gerufen, 1);
        QCOMPARE(a.editor.TagEditorPosition, 1);
        QVERIFY(!QFile::exists(NeuPfad(a.pfad)));

        const QByteArray datei = Inhalt(a.pfad);
        if (störung == Störung::Keine) {
            QVERIFY2(ok, qPrintable(meldung + a.u.ui.meldungsTexte().join('\n')));
            QVERIFY2(datei == fall.nachher, Beschreibung(datei, fall.nachher).constData());
            QCOMPARE(meldung, QString());
            QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
            return;
        }
        QVERIFY2(datei == anderer, Beschreibung(datei, anderer).constData());
        QVERIFY(!ok);
        const QString geändert = "Die Datei '" + a.pfad + "' wurde inzwischen von einem anderen Programm geändert. ";
        if (fall.tag.isEmpty()) {
            // Ein Schreiber gibt die Meldung zurück; der Tag-Editor zeigt sie.
            QCOMPARE(meldung, geändert + "Der TAG wurde nicht gespeichert.");
            QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        } else {
            QCOMPARE(a.u.ui.meldungsTexte(), QStringList { geändert + "Der " + fall.tag + " wurde nicht entfernt." });
            QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        }
    }
};

QTEST_GUILESS_MAIN(tst_GanzNeuSchreiben)
#include "tst_GanzNeuSchreiben.moc"
