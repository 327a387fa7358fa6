#pragma once
// Das Suchfeld des Hauptfensters, wie die Suchlogik es sieht.
#include "search/Suchfeld.h"

#include <memory>

class Programm;
class frmMain;

std::unique_ptr<SuchfeldOberfläche> SuchfeldAnbindungFür(frmMain& f, Programm& p);
