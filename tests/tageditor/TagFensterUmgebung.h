#pragma once
// Das Programm der Tests am Fenster des Tag-Editors: Index- und
// TAG-Einstellungen wie nach dem ersten Start, ohne Suche beim Öffnen des
// Editors; Dateien im temporären Ordner, jede als Eintrag des Index.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "search/SuchIndex.h"
#include "support/TestUmgebung.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TagFensterUmgebung {
    TestUmgebung u;
    QStringList pfade;

    TagFensterUmgebung()
    {
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        StandardDateitypenErgänzen(u.p.indexOptionen, u.p.konstanten);
        TagVorgabenSetzen(u.p.einstellungen);
        u.p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor = 1;
    }
    // Legt die Datei an und hängt sie als leeren Eintrag an den Index.
    void Datei(const QString& name, const QByteArray& inhalt)
    {
        pfade << u.datei(name, inhalt);
        EintragAnhängen(u.p, pfade.last(), [this](IndexEintrag& e) { e = u.p.konstanten.LeererEintrag; });
    }
};
