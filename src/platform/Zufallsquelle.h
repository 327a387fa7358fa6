#pragma once
// Der Zufall des Programms (AutoDJ): wer mischt, fragt ihn, damit Tests die
// Zahlen festlegen können wie die Zeit über die Uhr.
#include <QRandomGenerator>

class Zufallsquelle {
public:
    virtual ~Zufallsquelle() = default;
    // Gleichverteilt in [0, 1).
    virtual double zahl() = 0;
};

// Aus der Entropie des Systems gesät: zwei Läufe mischen nie gleich.
class SystemZufall final : public Zufallsquelle {
public:
    double zahl() override { return QRandomGenerator::global()->generateDouble(); }
};

// Fest gesät: dieselbe Saat gibt dieselbe Folge.
class SaatZufall final : public Zufallsquelle {
public:
    explicit SaatZufall(quint32 saat) : g_(saat) {}
    double zahl() override { return g_.generateDouble(); }

private:
    QRandomGenerator g_;
};
