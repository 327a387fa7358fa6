/*
 * Fills an index entry for an audio CD track from the CD record, not from the file itself. The
 * track number comes from the "TrackNN" pattern in the file name. If the name is invalid or the
 * number falls outside the record, the problem is logged, the tag data and header are cleared, and
 * duration and frames are set to zero. Otherwise the ID3v1 fields are copied from the record, the
 * header is reset, and a "Various" artist can be split off the title.
 */
#include "CdTrack.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"

namespace {

// Resets the header fields a CD track has no source for; duration and frames are left alone, so
// callers set them themselves.
void HeaderLeeren(IndexEintrag& eintrag)
{
    eintrag.Header_Frequenz = 0;
    eintrag.Header_Bitrate = 0;
    eintrag.Header_Mode = QStringLiteral("0");
    eintrag.Header_Emphasis = QStringLiteral("0");
    eintrag.Header_Version = 0;
    eintrag.Header_Layer = 0;
    eintrag.Header_Position = 0;
    eintrag.Header_VBR = false;
    eintrag.Header_Original = false;
    eintrag.Header_Copyright = false;
    eintrag.Header_Private = false;
    eintrag.Header_Padding = false;
    eintrag.Header_CRC = false;
}

// "Track" ohne Rücksicht auf Groß- und Kleinschreibung, dann zwei Ziffern.
int TitelNummer(const QString& dateiname)
{
    // Any other shape yields -1: "track07.cda" gives 7, while "Track7.cda" gives -1 because its
    // seventh character is '.'.
    if (dateiname.size() < 7 || !TextGleich(dateiname.left(5), QStringLiteral("Track")))
        return -1;
    const QChar z1 = dateiname[5], z2 = dateiname[6];
    if (z1 < u'0' || z1 > u'9' || z2 < u'0' || z2 > u'9')
        return -1;
    return (z1.unicode() - u'0') * 10 + (z2.unicode() - u'0');
}

} // namespace

IndexEintrag CDInfosLesen(
    Programm& p, const QString& pfad, IndexEintrag eintrag, const CDDatensatz& cd, bool variousErsetzen)
{
    eintrag.TAG_Gelesen = { 2, 2, 2 };
    int titel = TitelNummer(DateinameVonPfad(pfad));
    if (titel < 0) {
        ProtokollSchreiben(p, QStringLiteral("CDInfosLesen: Dateiname '") + pfad + QStringLiteral("' ungültig"), false);
        // Title 0 then fails the range check below, so a bad name ends in the same cleared entry
        // as a missing track.
        titel = 0;
    }
    // Auch die Feldgröße begrenzt: ein beschädigter Datensatz könnte mehr Titel nennen.
    if (titel < 1 || titel > cd.TitelAnzahl || !cd.Titel.gültig(titel) || !cd.Dauer.gültig(titel)
        || !cd.Frames.gültig(titel)) {
        ProtokollSchreiben(p,
            QStringLiteral("CDInfosLesen: Titelnummer ") + QString::number(titel) + QStringLiteral(" in '") + pfad
                + QStringLiteral("' ungültig"),
            false);
        TagDatenLeeren(eintrag, 1);
        HeaderLeeren(eintrag);
        eintrag.Header_Dauer = 0;
        eintrag.Header_Frames = 0;
        return eintrag;
    }

    // Only the ID3v1 state becomes 1; the ID3v2 and Lyrics states stay 2.
    eintrag.TAG_Gelesen[0] = 1;
    eintrag.Tag_ID3v1_Titel = cd.Titel[titel];
    eintrag.Tag_ID3v1_Interpret = cd.Interpret;
    eintrag.Tag_ID3v1_Album = cd.Album;
    eintrag.Tag_ID3v1_Jahr = cd.Jahr;
    eintrag.Tag_ID3v1_Kommentar.clear();
    eintrag.Tag_ID3v1_Track = QString::number(titel);
    // Der CD-Datensatz zählt Genres ab 1, der Eintrag ab 0; 255 = keins. Ein
    // Code, den die Genre-Tabelle nicht hat, gilt wie beim ID3v1-Lesen als keins.
    const int genre = cd.ID3Genre >= 1 && cd.ID3Genre <= 145 ? cd.ID3Genre - 1 : 255;
    // The genre is stored as one character whose code is the index, e.g. record genre 18 becomes
    // character 17.
    eintrag.Tag_ID3v1_Genre = QString(QChar(char16_t(genre)));
    eintrag.Header_Dauer = cd.Dauer[titel];
    eintrag.Header_Frames = cd.Frames[titel];
    HeaderLeeren(eintrag);

    if (variousErsetzen
        && (TextGleich(eintrag.Tag_ID3v1_Interpret, QStringLiteral("Various"))
            || TextGleich(eintrag.Tag_ID3v1_Interpret, QStringLiteral("Various Artists")))) {
        const QString titel = eintrag.Tag_ID3v1_Titel;
        qsizetype trenner = titel.indexOf(QStringLiteral(" / "));
        if (trenner < 0)
            trenner = titel.indexOf(QStringLiteral(" - "));
        // Both separators are three characters long: "Artist - Song" becomes performer "Artist"
        // and title "Song"; without a separator, both fields stay unchanged.
        if (trenner >= 0) {
            eintrag.Tag_ID3v1_Interpret = titel.left(trenner);
            eintrag.Tag_ID3v1_Titel = titel.mid(trenner + 3);
        }
    }
    return eintrag;
}
