#pragma once
// Ein Programm mit einem CD-Laufwerk "/dev/sr0", in dem eine Audio-CD mit
// vorgegebenem Inhaltsverzeichnis liegt, für die Tests der CD-Funktionen.
#include "FalscheLaufwerke.h"
#include "TestUmgebung.h"
#include "cdonline/CDDB.h"
#include "common/Einstellungen.h"

struct CdUmgebung {
    // Das Beispiel mit zwei Tracks: 00:02:00 und 03:20:00, Lead-out 05:40:32.
    explicit CdUmgebung(const QList<int>& anfänge = {150, 15000}, int leadOut = 25532)
    {
        laufwerke.hinzufügen(QStringLiteral("/dev/sr0"), FalscheLaufwerke::Art::Optisch);
        gerät.cds[laufwerk] = FalschesCdGerät::AusFrames(anfänge, leadOut);
        u.p.wechselmedien.laufwerke = &laufwerke;
        u.p.wechselmedien.cdGerät = &gerät;
        u.p.einstellungen.strEinstellungenCDDBEmail = QStringLiteral("jo.doe@example.org");
        // Ohne Fortschrittsfenster zählt nur, was die Abfrage selbst tut.
        u.p.einstellungen.intEinstellungenStartBildschirm = 0;
    }
    CDDatensatz& cd() { return u.p.cd.CDDatensatz; }

    const QString laufwerk = QStringLiteral("/dev/sr0");
    TestUmgebung u;
    FalscheLaufwerke laufwerke;
    FalschesCdGerät gerät;
};
