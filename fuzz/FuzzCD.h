#pragma once
// Gemeinsames der Fuzz-Ziele der CD-Funktionen: eine Anwendung für Qt und ein
// Programm mit eigenem Ordner, aufzeichnender Oberfläche und Shell (die der
// Tests), einmal gebaut; vor jeder Eingabe vergisst es, was es aufgezeichnet hat.
#include "cdonline/CDDB.h"
#include "support/TestUmgebung.h"

#include <QCoreApplication>

inline TestUmgebung& FuzzUmgebung()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static TestUmgebung u;
    u.ui = SkriptUi();
    u.ui.programmTitel = u.p.anwendung.titel;
    u.shell.geöffnet.clear();
    u.shell.gestartet.clear();
    u.p.cd.CDDatensatz = CDDatensatz();
    u.p.cd.CDDBLetzteKennung.clear();
    u.p.cd.CDDBFehler = 0;
    u.p.cd.CDDBMeldung.clear();
    return u;
}
