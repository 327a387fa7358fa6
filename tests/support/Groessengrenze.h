#pragma once
// Eine Grenze der Dateigröße (RLIMIT_FSIZE) für die Dauer eines Blocks: so
// scheitert ein Schreiben mitten in der Datei wie auf einem vollen
// Datenträger. Vorher wie das Programm DateigrößenSignalIgnorieren() aufrufen,
// sonst beendet SIGXFSZ den Test.
#include <sys/resource.h>

struct GrößenGrenze {
    rlimit vorher {};
    bool aktiv = false;

    explicit GrößenGrenze(rlim_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &vorher) != 0)
            return;
        rlimit eng = vorher;
        eng.rlim_cur = bytes;
        aktiv = ::setrlimit(RLIMIT_FSIZE, &eng) == 0;
    }
    ~GrößenGrenze()
    {
        if (aktiv)
            ::setrlimit(RLIMIT_FSIZE, &vorher);
    }
    GrößenGrenze(const GrößenGrenze&) = delete;
    GrößenGrenze& operator=(const GrößenGrenze&) = delete;
};
