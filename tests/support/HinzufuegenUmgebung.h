#pragma once
// Was die Tests zum Hinzufügen und Importieren gemeinsam einrichten, und die
// Pfade, die danach im Index stehen.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "platform/Feld.h"
#include "search/Ergebnisliste.h"
#include "search/Spalten.h"
#include "support/TestUmgebung.h"

#include <QStringList>

// Keine doppelten Einträge, mit Unterordnern, ohne Startbildschirm, leere
// Ordner bleiben stehen; die Standard-Dateitypen; mp3TagLesen wie die
// Einstellung Mp3TagLesen. Dazu Spalten, damit die Liste Zeilen wählen kann.
inline void HinzufügenEinrichten(TestUmgebung& u, const QString& mp3TagLesen)
{
    EinstellungenZustand& e = u.p.einstellungen;
    e.intEinstellungenHinzufügenKeineDoppelten = 1;
    e.intEinstellungenHinzufügenUnterordner = 1;
    e.strEinstellungenMp3TagLesen = mp3TagLesen;
    e.intEinstellungenStartBildschirm = 1;
    e.intEinstellungenLeereOrdnerLöschen = 0;
    u.p.indexOptionen.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
    u.p.indexOptionen.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
    u.p.indexOptionen.DateitypenKeine = 0;
    SpaltenAnsicht a;
    bool geändert = false;
    SpaltenAnpassen(u.p, a, geändert);
    u.p.ergebnisliste.SpaltenÜbernehmen(a);
}

// Ein Eintrag, wie er schon im Index steht (das Hinzufügen hat ihn nicht
// geändert): leer bis auf Pfad und Medium.
inline IndexEintrag& ImIndex(Programm& p, const QString& pfad, const QString& medium = {})
{
    IndexZustand& x = p.index;
    IndexFelderFürVorgemerkte(x, 1);
    x.IndexAnzahl += 1;
    x.IndexPfade[x.IndexAnzahl] = pfad;
    x.IndexEintrag[x.IndexAnzahl] = p.konstanten.LeererEintrag;
    x.IndexEintrag[x.IndexAnzahl].Datei_Wechselmedium = medium;
    x.IndexGeändert = false;
    return x.IndexEintrag[x.IndexAnzahl];
}

// Die Pfade im Index in ihrer Reihenfolge.
inline QStringList IndexPfadListe(const Programm& p)
{
    QStringList l;
    for (qint32 i = 1; i <= p.index.IndexAnzahl; ++i)
        l << p.index.IndexPfade[i];
    return l;
}

// Die Namen als Feld ab 1, wie die Prozeduren sie nehmen.
inline Feld<QString> FeldAus(const QStringList& l)
{
    Feld<QString> f;
    for (const QString& s : l)
        f.anhängen(s);
    return f;
}
