#pragma once
// Windows-Media-Dateien (".wma", ".wmf"): Dauer und Clip-Informationen aus dem
// Kopf des Advanced Systems Format, ohne Abspielkomponente.
#include "common/IndexEintrag.h"

#include <QString>

class Bytequelle;
class LeseDatei;

// Setzt die drei Tag-Zustände auf 2; dann Header_Dauer aus dem Datei-
// Eigenschaften-Objekt (Spieldauer ohne Vorlauf, gerundet) und mit
// clipInfos Titel, Autor und Beschreibung aus dem Inhaltsbeschreibungs-Objekt
// in Titel, Interpret und Kommentar (ID3v1-Zustand 1). Eine Datei, die kein
// lesbares ASF ist, ändert nichts weiter.
IndexEintrag AudioInfosLesen(Bytequelle& quelle, IndexEintrag eintrag, bool clipInfos);
IndexEintrag AudioInfosLesen(const QString& pfad, const IndexEintrag& eintrag, bool clipInfos);
// Aus einer schon geöffneten Datei; ließ sie sich nicht öffnen, wie eine, die kein ASF ist.
IndexEintrag AudioInfosLesen(const LeseDatei& datei, const IndexEintrag& eintrag, bool clipInfos);
