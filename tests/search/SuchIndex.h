#pragma once
// Kleine Indexe im Speicher für die Tests der Suche und der Ergebnisliste.
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "search/Suche.h"

#include <functional>

// Hängt einen Eintrag an den Index an; liefert seine Nummer.
inline qint32 EintragAnhängen(Programm& p, const QString& pfad, const std::function<void(IndexEintrag&)>& füllen = {})
{
    IndexZustand& x = p.index;
    const qint32 n = x.IndexAnzahl + 1;
    IndexFelderDimensionieren(x, n, true);
    x.IndexAnzahl = n;
    x.IndexPfade[n] = pfad;
    IndexEintrag e;
    e.Datei_Grösse = -1;
    if (füllen)
        füllen(e);
    x.IndexEintrag[n] = e;
    return n;
}

// Ein Eintrag mit ID3v1-Tag und den drei üblichen Feldern.
inline qint32 LiedAnhängen(Programm& p, const QString& pfad, const QString& interpret, const QString& titel,
                           const QString& album = {})
{
    return EintragAnhängen(p, pfad, [&](IndexEintrag& e) {
        e.TAG_Gelesen[0] = 1;
        e.Tag_ID3v1_Interpret = interpret;
        e.Tag_ID3v1_Titel = titel;
        e.Tag_ID3v1_Album = album;
    });
}

