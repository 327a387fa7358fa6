#pragma once
// Der Vergleich der Messprogramme, die Medien lesen: was TagLib für dieselben
// Dateien tut. Nur mit BENCH_MIT_TAGLIB (bench/CMakeLists.txt).
#ifdef BENCH_MIT_TAGLIB
#include <QByteArray>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

// TagLib liest, was unser Leser mit Maske 1010 liest: die Tags (bei MP3 das
// ID3v2-Tag am Anfang, ID3v1 und APE am Ende; bei WAV seine Tag-Blöcke) und
// die Audio-Eigenschaften aus dem ersten Frame mit seinem VBR-Kopf (Fast).
// Abgeholt werden die Textfelder und Eigenschaften, die unser Leser in den
// Eintrag schreibt. Größe und Änderungsdatum der Datei, die unser Leser
// zusätzlich holt, fragt TagLib nicht ab.
inline qint64 MitTagLibLesen(const QByteArray& pfad)
{
    const TagLib::FileRef f(pfad.constData(), true, TagLib::AudioProperties::Fast);
    qint64 summe = 0;
    if (const TagLib::Tag* tag = f.tag())
        summe += tag->title().size() + tag->artist().size() + tag->album().size() + tag->comment().size()
            + tag->genre().size() + tag->year() + tag->track();
    if (const TagLib::AudioProperties* a = f.audioProperties())
        summe += a->lengthInMilliseconds() + a->bitrate() + a->sampleRate() + a->channels();
    return summe;
}
#endif
