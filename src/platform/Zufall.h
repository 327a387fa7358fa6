#pragma once
// Der Zufall des Programms (AutoDJ): wer mischt, fragt ihn, damit Tests die
// Zahlen festlegen können wie die Zeit über die Uhr.
#include <QRandomGenerator>

class Zufall {
public:
    virtual ~Zufall() = default;
    // Gleichverteilt in [0, 1).
    virtual double zahl() = 0;
};

// Aus der Entropie des Systems gesät: zwei Läufe mischen nie gleich.
class SystemZufall final : public Zufall {
public:
    double zahl() override { return QRandomGenerator::global()->generateDouble(); }
};

// Fest gesät: dieselbe Saat gibt dieselbe Folge.
class SaatZufall final : public Zufall {
public:
    explicit SaatZufall(quint32 saat) : g_(saat) {}
    double zahl() override { return g_.generateDouble(); }

private:
    QRandomGenerator g_;
};
