#pragma once
// Das Abmelden des Desktops: was sein Sitzungsverwalter erlaubt und was er
// erfährt. "Gespeichert" hört er nur, wenn die Änderungen in der Datei
// stehen; wer nicht gefragt werden darf, wird nicht gefragt.
#include <QString>

#include <functional>

class Programm;
class UiPort;

// Der Sitzungsverwalter, solange er auf die Antwort wartet. Das Programm
// setzt ihn mit Qt um (QSessionManager), die Tests mit einer Attrappe.
class Sitzungsverwalter {
public:
    virtual ~Sitzungsverwalter() = default;
    // Ob der Benutzer gefragt werden darf; wartet, bis der Verwalter es
    // erlaubt oder ablehnt. Erlaubt gilt es bis zur Antwort.
    virtual bool FragenErlaubt() = 0;
    // Ob dies die zweite Runde ist, um die das Programm gebeten hatte.
    virtual bool ZweiteRunde() = 0;
    // Das Programm braucht mehr Zeit: der Verwalter fragt noch einmal, wenn
    // die anderen Programme fertig sind.
    virtual void ZweiteRundeErbitten() = 0;
    // Nicht gespeichert: ein Herunterfahren bricht der Verwalter dann ab,
    // soweit er es kann.
    virtual void NichtGespeichert() = 0;
};

enum class AbmeldeAntwort { Gespeichert, ZweiteRunde, NichtGespeichert };

// Was dem Verwalter zu sagen ist, wenn das Abmelden getan hat, was es jetzt
// kann. beendet: die Schließfolge ging ganz durch (gespeichert, oder der
// Benutzer ließ es auf eine Frage ungespeichert). Sonst gilt gespeichert
// nur, wenn der Index keine Änderung hält, die in keiner Datei steht. Mitten
// in einem Laden (da wird nicht gespeichert) bittet die erste Runde um die
// zweite; sonst: nicht gespeichert, mit einer Zeile im Protokoll.
AbmeldeAntwort AbmeldenBeantworten(Programm& p, bool beendet, bool zweiteRunde);

// Sagt es dem Verwalter.
void AbmeldenMelden(Sitzungsverwalter& s, AbmeldeAntwort antwort);

// Solange es besteht, darf niemand gefragt werden (UiPort::ohneBenutzer):
// jede Meldung geht ins Protokoll und gilt mit ihrem Standardknopf. Danach
// gilt wieder, was vorher galt.
class OhneBenutzer {
public:
    explicit OhneBenutzer(Programm& p);
    ~OhneBenutzer();
    OhneBenutzer(const OhneBenutzer&) = delete;
    OhneBenutzer& operator=(const OhneBenutzer&) = delete;

private:
    UiPort& ui_;
    std::function<void(const QString&)> vorher_;
};
