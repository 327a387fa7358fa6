#pragma once
// Der Ausgang einer Operation, die scheitern kann: Erfolg, oder ein Fehler mit
// seiner Nummer und deutschen Meldung. Er ersetzt bool mit Meldung daneben,
// Fehlercodes und Ausnahmen an einer Schnittstelle.
#include "platform/System.h"

#include <QString>

#include <utility>

class [[nodiscard]] Ergebnis {
public:
    Ergebnis() = default; // Erfolg
    // Ein Fehler mit der Nummer 0 ist keiner: das Ergebnis ist dann Erfolg.
    Ergebnis(Fehler fehler) : fehler_(std::move(fehler)) {}
    static Ergebnis Fehlschlag(int nummer, QString meldung) { return Fehler{nummer, std::move(meldung)}; }

    bool ok() const { return fehler_.nummer == 0; }
    explicit operator bool() const { return ok(); }
    int nummer() const { return fehler_.nummer; }
    const QString& meldung() const { return fehler_.beschreibung; }
    const Fehler& fehler() const { return fehler_; }

private:
    Fehler fehler_;
};
