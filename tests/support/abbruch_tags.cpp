// Treiber für scripts/abbruchtest.d/tags.sh: führt genau ein Speichern eines
// Tags aus, wie der Tag-Editor es tut, damit das Skript es mit SIGKILL
// abbrechen, mit vollem Datenträger oder einer Grenze der Dateigröße laufen
// lassen und danach die Datei prüfen kann.
//
//   abbruch_tags vorbereiten ORDNER            legt die alten Dateien an:
//       id3v2-ort.mp3 (Tag mit Bild und Platz: an Ort und Stelle),
//       id3v2-neu.mp3 (Tag ohne Platz: über "-neu"), lyrics3.mp3, id3v1.mp3
//   abbruch_tags schreiben ART DATEI DATENORDNER [GRENZE]
//       ART: id3v2, lyrics3 oder id3v1; das Journal liegt im DATENORDNER;
//       GRENZE: keine Datei wächst über so viele Bytes (SIGXFSZ wird, wie im
//       Programm, übergangen)
//   abbruch_tags nachholen DATENORDNER         was der nächste Start tut
//   abbruch_tags eintrag DATENORDNER           endet mit 0, wenn das Journal
//       einen Eintrag hält (ein Platz, dessen erste vier Bytes nicht 0 sind)
//   abbruch_tags vergleichen DATEI ALT NEU     gibt alt, neu, gemischt (jedes
//       Byte alt oder neu an seiner Stelle) oder kaputt aus
//
// Unmittelbar vor dem Schreiben legt er die Datei $ABBRUCH_BEREIT an (wenn
// gesetzt). Gelingt das Schreiben, gibt er "ok" und die Mikrosekunden aus
// (mit $ABBRUCH_ZIEL dazu "ort" und die Dauer des Schreibens in die Datei
// selbst, AbbruchMessung.h) und endet mit 0; sonst geht die Meldung des
// Schreibers als "Meldung: ..." auf stderr, und er endet mit 1.
#include "AbbruchMessung.h"
#include "formats/MedienBau.h"
#include "formats/SchreibPruefung.h"

#include "common/Einstellungen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/Medien.h"
#include "formats/SchreibJournal.h"
#include "platform/System.h"
#include "support/TestUmgebung.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

using namespace schreiben;

QByteArray Bild(qint64 größe)
{
    return bau::Frame23("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + Audio(größe, 7));
}

QByteArray Lyrics(int zeilen, char zeichen)
{
    QByteArray text;
    for (int i = 0; i < zeilen; ++i)
        text += QByteArray(40, zeichen) + "\r\n";
    return Lyrics3Block(QString::fromLatin1(text), {});
}

int Vorbereiten(const QString& ordner)
{
    QDir().mkpath(ordner);
    const QByteArray titel = bau::Text23("TIT2", "alt") + bau::Text23("TPE1", "Jemand");
    const QByteArray id3v1 = bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17);
    const bool gut = Anlegen(ordner + "/id3v2-ort.mp3", bau::Id3v2(3, titel + Bild(1500000), 8000) + Audio(2000000, 1))
        && Anlegen(ordner + "/id3v2-neu.mp3", bau::Id3v2(3, titel + Bild(300000)) + Audio(24000000, 2))
        && Anlegen(ordner + "/lyrics3.mp3", Audio(2000000, 3) + Lyrics(1200, 'a') + id3v1)
        && Anlegen(ordner + "/id3v1.mp3", Audio(2000000, 4) + id3v1);
    return gut ? 0 : 2;
}

bool Schreiben(Programm& p, TagEditorZustand& editor, const QString& art, const QString& pfad, QString& meldung)
{
    if (art == u"id3v2") {
        IndexEintrag e;
        e.TAG_Gelesen[1] = 2;
        Mp3TAGLesenV2(p, pfad, e, 102400);
        e.Tag_ID3v2_TIT2 = QStringLiteral("Ein neuer, längerer Titel für den Abbruchtest");
        e.Tag_ID3v2_TALB = QStringLiteral("Neues Album");
        return Mp3TAGSpeichernV2(p, editor, 1, meldung, e);
    }
    if (art == u"lyrics3") {
        IndexEintrag e;
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += QString(40, QLatin1Char('n')) + QStringLiteral("\r\n");
        e.Tag_Lyrics_Text = text;
        return Mp3TAGSpeichernLyrics(p, editor, 1, meldung, e);
    }
    ID3v1Datensatz block;
    block.Kennung = QStringLiteral("TAG");
    block.Titel = QStringLiteral("Neuer Titel").leftJustified(30);
    block.Interpret = QStringLiteral("Jemand anderes").leftJustified(30);
    block.Album = QString(30, QLatin1Char(' '));
    block.Jahr = QStringLiteral("2024");
    block.Kommentar = QString(28, QLatin1Char(' '));
    block.Track = QString(2, QChar(0));
    block.Genre = QString(QChar(char16_t(8)));
    return Mp3TAGSpeichernV1(p, editor, 1, Mp3TAGSpeichernV1TAGZurückgeben(block), meldung);
}

// Ein Kill nach dem Eintrag und vor seinem Leeren lässt ihn im Journal.
bool EintragDa(const QString& datenOrdner)
{
    const QDir journal(datenOrdner + QStringLiteral("/schreibjournal.d"));
    for (const QString& name : journal.entryList({ QStringLiteral("offen-*") }, QDir::Files)) {
        QFile platz(journal.filePath(name));
        if (!platz.open(QIODevice::ReadOnly))
            continue;
        const QByteArray kennung = platz.read(4);
        if (kennung.size() == 4 && kennung != QByteArray(4, '\0'))
            return true;
    }
    return false;
}

// Wie die Datei nach einem Kill ist, bevor nachgeholt wird. Gemischt: ihre
// Länge liegt zwischen alter und neuer, und jedes Byte ist an seiner Stelle
// das alte oder das neue (hinter dem Ende der kürzeren Fassung das der
// längeren).
QByteArray Vergleichen(const QString& datei, const QString& altPfad, const QString& neuPfad)
{
    const QByteArray d = Inhalt(datei);
    const QByteArray alt = Inhalt(altPfad);
    const QByteArray neu = Inhalt(neuPfad);
    if (!QFile::exists(datei))
        return "kaputt";
    if (d == alt)
        return "alt";
    if (d == neu)
        return "neu";
    if (d.size() < std::min(alt.size(), neu.size()) || d.size() > std::max(alt.size(), neu.size()))
        return "kaputt";
    for (qsizetype i = 0; i < d.size(); ++i) {
        const bool wieAlt = i < alt.size() && d[i] == alt[i];
        const bool wieNeu = i < neu.size() && d[i] == neu[i];
        if (!wieAlt && !wieNeu)
            return "kaputt";
    }
    return "gemischt";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() == 2 && a[0] == u"vorbereiten")
        return Vorbereiten(a[1]);
    if (a.size() == 2 && a[0] == u"nachholen") {
        const Fehler f = SchreibJournalNachholen(a[1] + QStringLiteral("/schreibjournal.d"));
        if (f)
            std::fprintf(stderr, "Meldung: %s\n", qPrintable(f.beschreibung));
        return f ? 1 : 0;
    }
    if (a.size() == 2 && a[0] == u"eintrag")
        return EintragDa(a[1]) ? 0 : 1;
    if (a.size() == 4 && a[0] == u"vergleichen") {
        std::printf("%s\n", Vergleichen(a[1], a[2], a[3]).constData());
        return 0;
    }
    if ((a.size() != 4 && a.size() != 5) || a[0] != u"schreiben") {
        std::fprintf(stderr,
            "Aufruf: abbruch_tags vorbereiten ORDNER | schreiben ART DATEI DATENORDNER [GRENZE] | "
            "nachholen DATENORDNER | eintrag DATENORDNER | vergleichen DATEI ALT NEU\n");
        return 2;
    }
    if (a.size() == 5) {
        DateigrößenSignalIgnorieren();
        const rlim_t grenze = rlim_t(a[4].toLongLong());
        const rlimit r { grenze, grenze };
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    TestUmgebung u;
    u.p.datenOrdner = a[3];
    TagVorgabenSetzen(u.p.einstellungen);
    TagEditorZustand editor;
    EditorAufDatei(u.p, editor, a[2]);

    return GemessenSchreiben([&] {
        QString meldung;
        if (Schreiben(u.p, editor, a[1], a[2], meldung))
            return true;
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(meldung.simplified()));
        return false;
    });
}
