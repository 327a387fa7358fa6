/*
 * Wires the CD state's callbacks to the removable-media functions; every lambda captures the
 * program by reference, so p must outlive p.cd's callbacks.
 */
#include "CDAnschluss.h"

#include "cdonline/CDDB.h"
#include "common/Programm.h"
#include "index/Wechselmedien.h"

void CDAnschließen(Programm& p)
{
    CDZustand& cd = p.cd;
    // LaufwerkIstAudioCD answers -1 for an audio CD; the callback turns that into a bool.
    cd.LaufwerkIstAudioCD = [&p](const QString& laufwerk) { return LaufwerkIstAudioCD(p, laufwerk) == -1; };
    cd.DateienDesLaufwerks = [&p](const QString& laufwerk) { return AudioCDOrdnerLesen(p, laufwerk); };
    cd.Gerät = [&p]() -> CdGerät& { return *p.wechselmedien.cdGerät; };
    cd.KennungMerken = [&p](const QString& laufwerk, const QString& discId) {
        p.wechselmedien.LetzteCDKennung = discId;
        p.wechselmedien.LetzteMediumKennung = MediumKennungLesen(p, laufwerk, true);
    };
}

const CDDatensatz& CDFürTrackDateien(Programm& p, const QString& laufwerk)
{
    CDDBStart(p, laufwerk, { .behalten = true });
    // The reference points into p.cd, so a later CDDBStart can change what it shows.
    return p.cd.CDDatensatz;
}
