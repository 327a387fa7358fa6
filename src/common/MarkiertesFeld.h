#pragma once
// MarkiertesFeld<T>: ein Feld (ab 1), das sich merkt, auf welche Plätze seit
// wann schreibend zugegriffen wurde. Wer aus den Einträgen etwas vorhält (die
// gefalteten Suchtexte), fragt vor dem Gebrauch, was sich seit seinem letzten
// Blick geändert haben kann, und baut nur das neu.
//
// Jeder nicht-konstante Zugriff zählt als Änderung: der Stempel des Platzes
// wird gesetzt, bevor der Aufrufer schreibt. Darum kann keine Stelle, die
// einen Eintrag ändert, die Pflege vergessen; ein lesender Zugriff über einen
// nicht-konstanten Verweis kostet höchstens ein unnötiges Neubauen. Einen
// Verweis zum Schreiben holt man sich für den Schreibvorgang und hält ihn
// nicht über eine Suche hinweg.
#include "platform/Feld.h"

#include <QtGlobal>

#include <atomic>
#include <vector>

template <class T>
class MarkiertesFeld {
public:
    MarkiertesFeld() = default;
    MarkiertesFeld(const MarkiertesFeld& anderes) : werte_(anderes.werte_), stempel_(anderes.stempel_.size(), 1) {}
    MarkiertesFeld& operator=(const MarkiertesFeld& anderes)
    {
        if (this != &anderes)
            ersetzen(Feld<T>(anderes.werte_));
        return *this;
    }
    MarkiertesFeld& operator=(const Feld<T>& werte) { return ersetzen(Feld<T>(werte)); }
    MarkiertesFeld& operator=(Feld<T>&& werte) { return ersetzen(std::move(werte)); }

    // Lesen wie bei Feld.
    qsizetype obergrenze() const { return werte_.obergrenze(); }
    qsizetype size() const { return werte_.size(); }
    bool leer() const { return werte_.leer(); }
    bool gültig(qsizetype i) const { return werte_.gültig(i); }
    const T& operator[](qsizetype i) const { return werte_[i]; }
    auto begin() const { return werte_.begin(); }
    auto end() const { return werte_.end(); }
    operator const Feld<T>&() const { return werte_; }
    const Feld<T>& werte() const { return werte_; }
    bool operator==(const MarkiertesFeld& anderes) const { return werte_ == anderes.werte_; }

    // Schreiben: jeder Weg setzt die Stempel.
    T& operator[](qsizetype i)
    {
        T& wert = werte_[i];
        stempel_[std::size_t(i - 1)] = stand_;
        letzte_.store(stand_, std::memory_order_relaxed);
        return wert;
    }
    void dimensionieren(qsizetype anzahl, bool bewahren)
    {
        werte_.dimensionieren(anzahl, bewahren);
        if (!bewahren)
            ganz_ = stand_;
        // Neue Plätze gelten als geändert; weggefallene sieht, wer die Anzahl vergleicht.
        stempel_.resize(std::size_t(werte_.obergrenze()), stand_);
        letzte_.store(stand_, std::memory_order_relaxed);
    }
    void anhängen(T wert)
    {
        werte_.anhängen(std::move(wert));
        stempel_.push_back(stand_);
        letzte_.store(stand_, std::memory_order_relaxed);
    }
    void leeren() { ersetzen(Feld<T>()); }
    void tauschen(qsizetype a, qsizetype b) { std::swap((*this)[a], (*this)[b]); }
    // Wer über alle Plätze schreibend läuft, ändert das Feld im Ganzen.
    auto begin()
    {
        ganz_ = stand_;
        return werte_.begin();
    }
    auto end()
    {
        ganz_ = stand_;
        return werte_.end();
    }

    // Ruft geändert(i) für jeden Platz, auf den seit stand schreibend
    // zugegriffen wurde (auch mehrmals für einen Platz nicht), und rückt stand
    // vor. false, wenn das Feld seitdem im Ganzen ersetzt wurde: dann gilt
    // jeder Platz als geändert, und geändert wird nicht gerufen. Ein neuer
    // Beobachter beginnt mit stand 0 und bekommt false.
    template <class F>
    bool ÄnderungenSeit(quint32& stand, F&& geändert) const
    {
        const quint32 seit = stand;
        stand = ++stand_;
        if (ganz_ >= seit)
            return false;
        if (letzte_.load(std::memory_order_relaxed) < seit)
            return true;
        for (std::size_t i = 0; i < stempel_.size(); ++i)
            if (stempel_[i] >= seit)
                geändert(qsizetype(i) + 1);
        return true;
    }

private:
    MarkiertesFeld& ersetzen(Feld<T>&& werte)
    {
        werte_ = std::move(werte);
        stempel_.assign(std::size_t(werte_.obergrenze()), stand_);
        ganz_ = stand_;
        letzte_.store(stand_, std::memory_order_relaxed);
        return *this;
    }

    Feld<T> werte_;
    std::vector<quint32> stempel_;  // je Platz der Stand seines letzten Schreibzugriffs
    // Der Stand, mit dem Schreibzugriffe jetzt stempeln; jeder Blick eines
    // Beobachters rückt ihn vor. Das Laden schreibt von mehreren Threads
    // zugleich in verschiedene Plätze: letzte_ ist darum atomar.
    mutable quint32 stand_ = 1;
    quint32 ganz_ = 1;                   // zuletzt im Ganzen ersetzt
    std::atomic<quint32> letzte_ = 1;    // der jüngste Stempel
};
