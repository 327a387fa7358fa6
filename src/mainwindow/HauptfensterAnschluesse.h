#pragma once
// Die Anschlüsse, über die Laden, Start und Schließen das Hauptfenster
// bedienen; jeder gibt nur an das Fenster weiter.
#include <memory>

class IndexFenster;
class SchließenOberfläche;
class StartOberfläche;
class frmMain;

std::unique_ptr<IndexFenster> IndexFensterFür(frmMain& f);
std::unique_ptr<StartOberfläche> StartOberflächeFür(frmMain& f);
std::unique_ptr<SchließenOberfläche> SchließenOberflächeFür(frmMain& f);
