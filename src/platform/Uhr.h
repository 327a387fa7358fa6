#pragma once
// Die Uhr des Programms: alles, was "jetzt" braucht (Zeitstempel, Autosave,
// Sicherungen, fällige Termine), fragt sie, damit Tests die Zeit festlegen können.
#include <QDateTime>

class Uhr {
public:
    virtual ~Uhr() = default;
    virtual QDateTime jetzt() const = 0;  // Ortszeit
};

class SystemUhr final : public Uhr {
public:
    QDateTime jetzt() const override { return QDateTime::currentDateTime(); }
};

class FesteUhr final : public Uhr {
public:
    explicit FesteUhr(QDateTime zeit) : zeit_(std::move(zeit)) {}
    QDateTime jetzt() const override { return zeit_; }
    void stellen(const QDateTime& zeit) { zeit_ = zeit; }
    void vorstellen(qint64 sekunden) { zeit_ = zeit_.addSecs(sekunden); }

private:
    QDateTime zeit_;
};
