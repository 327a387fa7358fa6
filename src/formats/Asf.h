#pragma once
// Windows-Media-Dateien (".wma", ".wmf"): Dauer und Clip-Informationen aus dem
// Kopf des Advanced Systems Format, ohne Abspielkomponente.
#include "common/IndexEintrag.h"

#include <QString>

class Bytequelle;

// Setzt die drei Tag-Zustände auf 2; dann Header_Dauer aus dem Datei-
// Eigenschaften-Objekt (Spieldauer ohne Vorlauf, gerundet) und mit
// clipInfos Titel, Autor und Beschreibung aus dem Inhaltsbeschreibungs-Objekt
// in Titel, Interpret und Kommentar (ID3v1-Zustand 1). Eine Datei, die kein
// lesbares ASF ist, ändert nichts weiter.
IndexEintrag AudioInfosLesen(Bytequelle& quelle, IndexEintrag eintrag, bool clipInfos);
