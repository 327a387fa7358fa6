/*
 * Turns an IndexEintrag into "Name=Wert" lines, one per member in a fixed order, so that comparing
 * two such lists points at the member that differs. Text members go through the caller's textForm,
 * and numbers are written with QString::number. The result is the same length for every entry, so
 * lists for two entries line up line by line.
 */
#pragma once
// Jedes Glied eines Indexeintrags als "Name=Wert", eines je Zeile: so zeigt
// ein Vergleich zweier Einträge, welches Glied abweicht. textForm bestimmt,
// wie ein Text erscheint (etwa als Zeichencodes, damit auch Steuerzeichen
// sichtbar sind).
#include "common/IndexEintrag.h"

#include <QStringList>

#include <functional>

// A member of IndexEintrag that gets no line here is never compared, so a difference in it passes
// unseen.
inline QStringList EintragGlieder(const IndexEintrag& e, const std::function<QString(const QString&)>& textForm)
{
    QStringList l;
    // textForm is called once for each text member. For example, with a textForm that returns its
    // input, the title "Abc" gives "Tag_ID3v1_Titel=Abc".
    const auto t = [&](const char* name, const QString& wert) { l << QString::fromUtf8(name) + u'=' + textForm(wert); };
    // Every number is widened to qint64 before printing, so all integer members print in full, for
    // example "Datei_Grösse=4096".
    const auto z = [&](const char* name, qint64 wert) { l << QString::fromUtf8(name) + u'=' + QString::number(wert); };
    t("Tag_ID3v1_Kennung", e.Tag_ID3v1_Kennung);
    t("Tag_ID3v1_Titel", e.Tag_ID3v1_Titel);
    t("Tag_ID3v1_Interpret", e.Tag_ID3v1_Interpret);
    t("Tag_ID3v1_Album", e.Tag_ID3v1_Album);
    t("Tag_ID3v1_Jahr", e.Tag_ID3v1_Jahr);
    t("Tag_ID3v1_Kommentar", e.Tag_ID3v1_Kommentar);
    t("Tag_ID3v1_Track", e.Tag_ID3v1_Track);
    t("Tag_ID3v1_Genre", e.Tag_ID3v1_Genre);
    z("Tag_ID3v1_Geladen", e.Tag_ID3v1_Geladen);
    z("Datei_Grösse", e.Datei_Grösse);
    t("Datei_Wechselmedium", e.Datei_Wechselmedium);
    t("Datei_HinzugefügtAm", e.Datei_HinzugefügtAm);
    z("Datei_Typ", e.Datei_Typ);
    z("Datei_AngefordertAnzahl", e.Datei_AngefordertAnzahl);
    t("Datei_AngefordertGespieltAm", e.Datei_AngefordertGespieltAm);
    t("Datei_BenutzerDaten", e.Datei_BenutzerDaten);
    z("Datei_Qualität", e.Datei_Qualität);
    z("Header_Bitrate", e.Header_Bitrate);
    z("Header_Frequenz", e.Header_Frequenz);
    z("Header_Dauer", e.Header_Dauer);
    z("Header_Version", e.Header_Version);
    z("Header_Layer", e.Header_Layer);
    z("Header_VBR", e.Header_VBR);
    z("Header_Original", e.Header_Original);
    t("Header_Emphasis", e.Header_Emphasis);
    z("Header_Copyright", e.Header_Copyright);
    t("Header_Mode", e.Header_Mode);
    z("Header_Private", e.Header_Private);
    z("Header_Padding", e.Header_Padding);
    z("Header_CRC", e.Header_CRC);
    z("Header_Frames", e.Header_Frames);
    z("Header_Position", e.Header_Position);
    // Each TAG_Gelesen slot gets its own line, with the index in its name, so it is clear which
    // slot differs.
    z("TAG_Gelesen[0]", e.TAG_Gelesen[0]);
    z("TAG_Gelesen[1]", e.TAG_Gelesen[1]);
    z("TAG_Gelesen[2]", e.TAG_Gelesen[2]);
    t("Tag_ID3v2_Version", e.Tag_ID3v2_Version);
    z("Tag_ID3v2_TAGGröße", e.Tag_ID3v2_TAGGröße);
    z("Tag_ID3v2_Position", e.Tag_ID3v2_Position);
    z("Tag_ID3v2_PaddingPosition", e.Tag_ID3v2_PaddingPosition);
    z("Tag_ID3v2_Geladen", e.Tag_ID3v2_Geladen);
    t("Tag_ID3v2_Rest", e.Tag_ID3v2_Rest);
    t("Tag_ID3v2_PCNT", e.Tag_ID3v2_PCNT);
    t("Tag_ID3v2_TRCK", e.Tag_ID3v2_TRCK);
    t("Tag_ID3v2_TENC", e.Tag_ID3v2_TENC);
    t("Tag_ID3v2_WXXX", e.Tag_ID3v2_WXXX);
    t("Tag_ID3v2_TCOP", e.Tag_ID3v2_TCOP);
    t("Tag_ID3v2_TOPE", e.Tag_ID3v2_TOPE);
    t("Tag_ID3v2_TCOM", e.Tag_ID3v2_TCOM);
    t("Tag_ID3v2_TCON", e.Tag_ID3v2_TCON);
    t("Tag_ID3v2_COMM", e.Tag_ID3v2_COMM);
    t("Tag_ID3v2_TYER", e.Tag_ID3v2_TYER);
    t("Tag_ID3v2_TALB", e.Tag_ID3v2_TALB);
    t("Tag_ID3v2_TPE1", e.Tag_ID3v2_TPE1);
    t("Tag_ID3v2_TIT2", e.Tag_ID3v2_TIT2);
    t("Tag_ID3v2_TLAN", e.Tag_ID3v2_TLAN);
    t("Tag_ID3v2_TLEN", e.Tag_ID3v2_TLEN);
    t("Tag_ID3v2_TMED", e.Tag_ID3v2_TMED);
    t("Tag_ID3v2_TPUB", e.Tag_ID3v2_TPUB);
    t("Tag_ID3v2_TSSE", e.Tag_ID3v2_TSSE);
    z("Tag_ID3v2_Qualität", e.Tag_ID3v2_Qualität);
    z("Tag_Lyrics_Version", e.Tag_Lyrics_Version);
    z("Tag_Lyrics_Größe", e.Tag_Lyrics_Größe);
    z("Tag_Lyrics_Position", e.Tag_Lyrics_Position);
    z("Tag_Lyrics_Geladen", e.Tag_Lyrics_Geladen);
    t("Tag_Lyrics_Text", e.Tag_Lyrics_Text);
    t("Tag_Lyrics_Rest", e.Tag_Lyrics_Rest);
    // The order of the lines is the order of the calls above, and both sides of a comparison use
    // it.
    return l;
}
