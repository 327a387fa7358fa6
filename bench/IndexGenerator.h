/*
 * Draws every value from one seeded generator in a fixed order and streams the lines as UTF-8 into
 * a byte buffer that is written to disk in chunks. The file gets a header line, masked option
 * lines, twenty event lines and then one line per entry, grouped by artist, album and track until
 * the requested count is reached. Entry lines are written straight into the buffer by
 * TagZeileSchreiben, and the shared line lambda only adds their line ending. ErzeugtenIndexLaden
 * first writes such a file and then loads it into a Programm, so it needs a writable folder.
 */
#pragma once
// Erzeugt eine wirklichkeitsnahe Indexdatei mit n Einträgen: Interpreten und
// Alben mit Umlauten, Pfade nach Interpret/Album, ID3v1 bei allen, ID3v2 bei
// den meisten, Notizen mit "|", "/" und Zeilenumbrüchen bei wenigen, Einträge
// auf Wechselmedien, Ereignisse und Optionen. Gleicher Startwert, gleiche Datei.
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "index/IndexLaden.h"
#include "index/Indexdatei.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace indexgenerator {

inline const QStringList& Vornamen()
{
    // Built once on first use; the returned reference stays valid for the whole program.
    static const QStringList l { "Jürgen", "Anna", "Björn", "Käthe", "Stefan", "Maria", "Günther", "Lena", "Sören",
                                 "Marianne", "Jörg", "Ute", "Rüdiger", "Ingrid", "Klaus", "Zoë" };
    return l;
}
inline const QStringList& Nachnamen()
{
    static const QStringList l { "Müller", "Schäfer", "Groß", "Köhler", "Weiß", "Bäcker", "Fröhlich", "Lößner",
                                 "Hoffmann", "Krüger", "Wagner", "Böhm", "Schröder", "Jäger", "Vogt", "Kühn" };
    return l;
}
inline const QStringList& Wörter()
{
    static const QStringList l {
        "Über", "den", "Wolken", "Straße", "der", "Sehnsucht", "Morgenrot", "Heimweh", "Sommer", "Nacht", "Träume",
        "Großstadt", "Lichter", "Mädchen", "blaue", "Stunde", "Fernweh", "Küste", "Regen", "Wüste", "Herz", "Zeit",
        "Frühling", "Schatten", "goldene", "Brücke", "Liebe", "Abschied", "Grüße", "aus", "Fluss", "ohne", "Ende",
    };
    return l;
}
inline const QStringList& Genres()
{
    static const QStringList l { "Pop", "Rock", "Schlager", "Chanson", "Jazz", "Klassik", "Liedermacher", "Electronic",
                                 "Hip-Hop", "Volksmusik" };
    return l;
}

class Generator {
public:
    explicit Generator(quint32 saat) : zufall_(saat) {}

    // QRandomGenerator::bounded excludes its upper limit, so the +1 makes bis inclusive: zahl(1,
    // 100) yields 1 to 100. The qint64 arithmetic keeps the +1 from overflowing when bis is
    // 0x7fffffff.
    int zahl(int von, int bis) { return int(zufall_.bounded(qint64(von), qint64(bis) + 1)); }
    // chance(30) is true for the draws 1 to 30 out of 100.
    bool chance(int prozent) { return zahl(1, 100) <= prozent; }
    // Picks an index from 0 to size-1, so the list must not be empty.
    template <class T>
    const T& wahl(const QList<T>& l) { return l[zahl(0, int(l.size()) - 1)]; }

    // Words are drawn with repetition; worte(1, 4) gives one to four words joined by single
    // spaces.
    QString worte(int von, int bis)
    {
        QStringList w;
        const int n = zahl(von, bis);
        for (int i = 0; i < n; ++i)
            w << wahl(Wörter());
        return w.join(u' ');
    }
    // The day stops at 28, so every month gives a valid date, for example "07.03.2002".
    QString datum(int jahrVon, int jahrBis)
    {
        return QStringLiteral("%1.%2.%3")
            .arg(zahl(1, 28), 2, 10, QLatin1Char('0'))
            .arg(zahl(1, 12), 2, 10, QLatin1Char('0'))
            .arg(zahl(jahrVon, jahrBis));
    }
    // A date from 2002 or 2003 followed by zero-padded HH:MM:SS.
    QString zeit()
    {
        return QStringLiteral("%1 %2:%3:%4")
            .arg(datum(2002, 2003))
            .arg(zahl(0, 23), 2, 10, QLatin1Char('0'))
            .arg(zahl(0, 59), 2, 10, QLatin1Char('0'))
            .arg(zahl(0, 59), 2, 10, QLatin1Char('0'));
    }

private:
    // Every call consumes draws, so adding or reordering a call changes every value after it.
    QRandomGenerator zufall_;
};

// Schreibt die Datei; false, wenn sie sich nicht schreiben lässt.
inline bool IndexDateiErzeugen(const QString& pfad, qint32 anzahl, quint32 saat = 4711)
{
    // Needed for the option defaults and for LeererEintrag, which each entry starts from.
    Konstanten k;
    KonstantenInitialisieren(k);
    Generator g(saat);
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray puffer;
    // The size check runs after appending, so a chunk can exceed 1 MiB by one line.
    const auto zeile = [&](QStringView text) {
        Utf8Anhängen(puffer, text);
        puffer.append("\r\n");
        if (puffer.size() > (1 << 20)) {
            datei.write(puffer);
            puffer.clear();
        }
    };

    IndexOptionen o;
    IndexOptionenStandard(o, k);
    o.SyncKeine = 0;
    o.SyncOrdner = { "/home/anna/Musik", "/media/anna/Sammlung" };
    o.SyncUnterordner = { 1, 1 };
    o.SyncZielordner = { "", "/home/anna/Musik/Neu" };
    StandardDateitypenErgänzen(o, k);
    o.Spaltenlayout = "1=350=0,4=1800=1,5=2400=2,6=1800=3,7=600=4,12=700=5";
    o.IndexEigentümer = "Anna";
    zeile(IndexKopfzeile);
    // z is a copy, so masking does not change the list returned by IndexOptionZeilen.
    for (QString z : IndexOptionZeilen(o)) {
        ZeileMaskieren(z);
        zeile(z);
    }

    QString text;
    for (int i = 1; i <= 20; ++i) {
        EreignisEintrag t;
        t.strBeschreibung = "Termin " + g.worte(2, 5);
        t.strKategorie = g.wahl(QStringList { "Erinnerung", "Termin", "Veröffentlichung", "Verliehene Dinge" });
        t.intBenachrichtigen = qint16(g.zahl(0, 1));
        t.strZeit = g.zeit();
        t.strZeitBenachrichtigen = g.zeit();
        t.strZeitBenachrichtigenErledigt = g.chance(50) ? QString() : QStringLiteral("1");
        t.strEingerichtetAm = g.zeit();
        t.strWiederkehrend = g.wahl(QStringList { "", "d", "m", "y" });
        // The repeat count is 0 without a repeat letter, otherwise 1 to 3.
        t.intWiederkehrend = qint16(t.strWiederkehrend.isEmpty() ? 0 : g.zahl(1, 3));
        t.intBenachrichtingenDauer = qint16(g.zahl(0, 60));
        // About 30 percent of messages hold a CRLF inside the field.
        t.strMeldungstext = g.chance(30) ? g.worte(3, 8) + "\r\n" + g.worte(2, 4) : QString();
        text.resize(0);
        TerminZeileSchreiben(text, t);
        zeile(text);
    }

    // Interpreten mit je einigen Alben zu je etwa zwölf Titeln.
    qint32 geschrieben = 0;
    // The inner loops also test geschrieben, so generation stops at exactly anzahl, even in the
    // middle of an album.
    while (geschrieben < anzahl) {
        const QString interpret = g.chance(30) ? "Die " + g.worte(1, 2) : g.wahl(Vornamen()) + ' ' + g.wahl(Nachnamen());
        const int alben = g.zahl(1, 4);
        for (int al = 0; al < alben && geschrieben < anzahl; ++al) {
            const QString album = g.worte(1, 4);
            const QString jahr = QString::number(g.zahl(1960, 2003));
            const QString genre = g.wahl(Genres());
            const int genreCode = g.chance(90) ? g.zahl(0, 147) : 255;
            const QString hinzugefügt = g.datum(2001, 2003);
            const bool wechselmedium = g.chance(10);
            // Any value from 0x10000000 to 0x7fffffff prints as exactly eight hex digits.
            const QString medium = wechselmedium ? QStringLiteral("AUDIO_CD %1").arg(g.zahl(0x10000000, 0x7fffffff), 0, 16)
                                                 : QString();
            // For example "/home/anna/Musik/Die Regen/1987 - Sommer Nacht/".
            const QString ordner = (wechselmedium ? QStringLiteral("/media/anna/CD/") : QStringLiteral("/home/anna/Musik/"))
                + interpret + '/' + jahr + " - " + album + '/';
            // Drawn once per album, so every track of an album either has ID3v2 or has none.
            const bool v2 = g.chance(70);
            const int titel = g.zahl(8, 16);
            for (int t = 1; t <= titel && geschrieben < anzahl; ++t) {
                IndexEintrag e = k.LeererEintrag;
                const QString name = g.worte(1, 5);
                // About 3 percent are .jpg files with type 4, no tags and no header values.
                const bool bild = g.chance(3);
                // For example "03 - Die Regen - Herz Zeit.mp3".
                const QString pfad = ordner + QStringLiteral("%1 - ").arg(t, 2, 10, QLatin1Char('0')) + interpret + " - " + name
                    + (bild ? ".jpg" : ".mp3");
                if (!bild) {
                    e.TAG_Gelesen[0] = 1;
                    // ID3v1 text fields hold 30 bytes, hence the cut to 30 characters.
                    e.Tag_ID3v1_Titel = name.left(30);
                    e.Tag_ID3v1_Interpret = interpret.left(30);
                    e.Tag_ID3v1_Album = album.left(30);
                    e.Tag_ID3v1_Jahr = jahr;
                    e.Tag_ID3v1_Track = QString::number(t);
                    e.Tag_ID3v1_Genre = QString(QChar(genreCode));
                    if (g.chance(20))
                        e.Tag_ID3v1_Kommentar = g.chance(50) ? QStringLiteral("Gekauft ") + jahr : g.worte(1, 3);
                    e.Header_Bitrate = g.wahl(QList<int> { 128, 160, 192, 256, 320 });
                    e.Header_Frequenz = g.chance(90) ? 44100 : 48000;
                    e.Header_Dauer = g.zahl(90, 480);
                    // Roughly 38 MPEG-1 frames per second at 44.1 kHz: 200 s gives 7600 frames.
                    e.Header_Frames = e.Header_Dauer * 38;
                    e.Header_VBR = g.chance(20);
                    e.Header_Mode = g.chance(70) ? QStringLiteral("Joint Stereo") : QStringLiteral("Stereo");
                    e.Datei_Typ = 1;
                } else {
                    e.Datei_Typ = 4;
                }
                // The size is drawn independently of the duration and bitrate.
                e.Datei_Grösse = g.zahl(20'000, 12'000'000);
                e.Datei_Wechselmedium = medium;
                e.Datei_HinzugefügtAm = hinzugefügt;
                if (g.chance(60)) {
                    e.Datei_AngefordertAnzahl = g.zahl(1, 80);
                    e.Datei_AngefordertGespieltAm = g.zeit();
                }
                // Entries with ID3v2 always have ID3v1 and header values too, since !bild is
                // required.
                if (v2 && !bild) {
                    e.TAG_Gelesen[1] = 1;
                    e.Tag_ID3v2_Version = QStringLiteral("2.3.0");
                    e.Tag_ID3v2_TAGGröße = g.zahl(1024, 65536);
                    e.Tag_ID3v2_TALB = album;
                    e.Tag_ID3v2_TPE1 = interpret;
                    e.Tag_ID3v2_TIT2 = name;
                    e.Tag_ID3v2_TYER = jahr;
                    // For example "3/12" for track 3 of 12.
                    e.Tag_ID3v2_TRCK = QStringLiteral("%1/%2").arg(t).arg(titel);
                    e.Tag_ID3v2_TCON = genre;
                    if (g.chance(40))
                        e.Tag_ID3v2_TENC = QStringLiteral("Kodierer 3.9");
                    if (g.chance(30))
                        e.Tag_ID3v2_TSSE = QStringLiteral("-b %1 -q 2").arg(e.Header_Bitrate);
                    if (g.chance(20))
                        e.Tag_ID3v2_COMM = e.Tag_ID3v1_Kommentar.isEmpty() ? g.worte(2, 6) : QString(e.Tag_ID3v1_Kommentar);
                    if (g.chance(40))
                        e.Tag_ID3v2_TLEN = QString::number(e.Header_Dauer * 1000);
                    if (g.chance(20))
                        e.Tag_ID3v2_TMED = QStringLiteral("CD");
                    if (g.chance(10))
                        e.Tag_ID3v2_TPUB = QStringLiteral("Plattenfirma ") + g.wahl(Nachnamen());
                    if (g.chance(5))
                        e.Tag_ID3v2_WXXX = QStringLiteral("https://beispiel.invalid/") + QString::number(g.zahl(1, 9999));
                    // 70 percent keep 128; the rest get 1 to 255.
                    e.Tag_ID3v2_Qualität = quint8(g.chance(30) ? g.zahl(1, 255) : 128);
                    if (g.chance(5))
                        e.Tag_ID3v2_PCNT = QString::number(g.zahl(1, 99));
                }
                if (g.chance(5))
                    e.Datei_BenutzerDaten = g.chance(50) ? g.worte(2, 6) + " | Seite A/B" : g.worte(2, 5) + "\r\n" + g.worte(2, 5);
                if (g.chance(10))
                    e.Datei_Qualität = qint16(g.zahl(1, 10));
                // Gleich als UTF-8: dieselben Bytes, ohne den Umweg über Text.
                TagZeileSchreiben(puffer, pfad, e);
                // The entry line is already in puffer, so the empty view appends only CRLF and
                // triggers the size check.
                zeile(QStringView());
                ++geschrieben;
            }
        }
    }
    // Writes whatever remains below 1 MiB; the result of flush decides the return value.
    datei.write(puffer);
    return datei.flush();
}

// Erzeugt im Ordner die Indexdatei "bench.kdx" mit anzahl Einträgen und lädt
// sie in p, ohne Startfenster. false, wenn eins davon scheitert.
inline bool ErzeugtenIndexLaden(Programm& p, const QString& ordner, qint32 anzahl)
{
    // A fixed name, so a second call overwrites the previous file.
    const QString pfad = ordner + QStringLiteral("/bench.kdx");
    if (!IndexDateiErzeugen(pfad, anzahl))
        return false;
    p.einstellungen.intEinstellungenStartBildschirm = 0;
    // The binding gives the loader p's index options and events to fill.
    IndexDateiAnbindung a(p.indexOptionen, p.ereignisse);
    return DateiLaden(p, a, pfad, false, false);
}

} // namespace indexgenerator
