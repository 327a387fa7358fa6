// Der Bau des Programmzustands: die einzige Stelle, die jeden Teilzustand
// kennt. Sie liegt über allen Teilsystemen, damit common/Programm.h keines
// einbinden muss.
#include "common/Programm.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "common/Protokoll.h"
#include "common/TagEditorZustand.h"
#include "cdonline/CDDB.h"
#include "events/EreignisEintrag.h"
#include "index/CDAnschluss.h"
#include "index/Dateisuche.h"
#include "index/Hinzufuegen.h"
#include "index/Importe.h"
#include "index/Wechselmedien.h"
#include "playback/PlayerZustand.h"
#include "platform/Zufallsquelle.h"
#include "search/DateiSymbole.h"
#include "search/Ergebnisliste.h"
#include "search/SuchZustand.h"

// Holds every sub-state of the program in one heap block; Programm itself only keeps references
// into these fields, so the headers that declare Programm need not know their types.
struct Programm::Zustände {
    // ErgebnisListe is the only member built with the Programm, which is still under construction
    // here: zustände_ is assigned only after make_unique returns, so none of the Programm's
    // references are bound while this constructor runs.
    explicit Zustände(Programm& p) : ergebnisliste(p) {}

    IndexZustand index;
    IndexOptionen indexOptionen;
    EreignisZustand ereignisse;
    Konstanten konstanten;
    ProtokollZustand protokoll;
    EinstellungenZustand einstellungen;
    TagEditorZustand tagEditor;
    HauptfensterZustand hauptfenster;
    SuchZustand suche;
    ErgebnisListe ergebnisliste;
    DateiSymbolZustand symbole;
    WechselmedienZustand wechselmedien;
    GefundeneDateien gefundeneDateien;
    VorgemerkteDateien vorgemerkteDateien;
    ImportZustand importe;
    CDZustand cd;
    PlayerZustand player;
    SystemZufall zufall;
};

// zustände_ is created first and every reference member binds to one of its fields, which requires
// zustände_ to be declared before them in Programm. datenOrdner copies this->programmOrdner
// because the parameter of the same name has already been moved from.
Programm::Programm(UiPort& ui, Uhr& uhr, ShellDienst& shell, QString programmOrdner)
    : zustände_(std::make_unique<Zustände>(*this)), ui(ui), uhr(uhr), shell(shell), zufall(&zustände_->zufall),
      programmOrdner(std::move(programmOrdner)), datenOrdner(this->programmOrdner),
      index(zustände_->index), indexOptionen(zustände_->indexOptionen), ereignisse(zustände_->ereignisse),
      konstanten(zustände_->konstanten), protokoll(zustände_->protokoll), einstellungen(zustände_->einstellungen),
      tagEditor(zustände_->tagEditor), hauptfenster(zustände_->hauptfenster), suche(zustände_->suche),
      ergebnisliste(zustände_->ergebnisliste), symbole(zustände_->symbole), wechselmedien(zustände_->wechselmedien),
      gefundeneDateien(zustände_->gefundeneDateien), vorgemerkteDateien(zustände_->vorgemerkteDateien),
      importe(zustände_->importe), cd(zustände_->cd), player(zustände_->player)
{
    // Captures this, so the function may only be called while this Programm lives; it resolves the
    // drive of the path and reads that medium's identifier.
    MediumKennungVonPfad = [this](const QString& datei) {
        return MediumKennungLesen(*this, LaufwerkVonPfad(*this, datei), true);
    };
    // Runs last, once all references are bound and MediumKennungVonPfad is set.
    CDAnschließen(*this);
}

// Defaulted here, where Zustände is a complete type, because std::unique_ptr can only delete a
// complete type.
Programm::~Programm() = default;
