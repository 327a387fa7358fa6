#pragma once
// Feld<T>: ein Array, das wie im Entwurf ab 1 zählt, damit Eintragsnummern
// in Code und Entwurf übereinstimmen. Element 0 gibt es nicht.
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Rät dem System, einen großen Speicherbereich mit großen Seiten zu hinterlegen.
// Ein großer Index füllt Hunderte MiB: mit 4-KiB-Seiten kostet das erste
// Beschreiben einen Seitenfehler je Seite, und die sind in einer virtuellen
// Maschine teuer. Kleine Bereiche bleiben, wie sie sind.
void GroßeSeitenRaten(void* anfang, std::size_t bytes);

// Legt die Elemente eines Feldes an wie std::allocator, große Felder auf großen Seiten.
template <class T>
struct FeldAllokator : std::allocator<T> {
    FeldAllokator() = default;
    template <class U>
    FeldAllokator(const FeldAllokator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        T* p = std::allocator<T>::allocate(n);
        GroßeSeitenRaten(p, n * sizeof(T));
        return p;
    }
};

template <class T>
class Feld {
public:
    Feld() = default;
    explicit Feld(qsizetype anzahl) : werte_(static_cast<std::size_t>(std::max<qsizetype>(anzahl, 0))) {}
    Feld(std::initializer_list<T> liste) : werte_(liste) {}

    // Obergrenze (UBound); 0 bei einem leeren Feld.
    qsizetype obergrenze() const { return static_cast<qsizetype>(werte_.size()); }
    qsizetype size() const { return obergrenze(); }
    bool leer() const { return werte_.empty(); }
    bool gültig(qsizetype i) const { return i >= 1 && i <= obergrenze(); }

    T& operator[](qsizetype i)
    {
        Q_ASSERT_X(gültig(i), "Feld", "Index außerhalb des Feldes");
        return werte_[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](qsizetype i) const
    {
        Q_ASSERT_X(gültig(i), "Feld", "Index außerhalb des Feldes");
        return werte_[static_cast<std::size_t>(i - 1)];
    }

    // ReDim / ReDim Preserve: mit bewahren bleiben die Elemente 1..min(alt, neu),
    // neue Plätze sind leer; ohne beginnt das ganze Feld leer.
    void dimensionieren(qsizetype anzahl, bool bewahren)
    {
        const auto n = static_cast<std::size_t>(std::max<qsizetype>(anzahl, 0));
        if (!bewahren) {
            std::vector<T, FeldAllokator<T>> neu(n);
            werte_.swap(neu);
        } else {
            werte_.resize(n);
        }
    }

    void anhängen(const T& wert) { werte_.push_back(wert); }
    void anhängen(T&& wert) { werte_.push_back(std::move(wert)); }
    void leeren() { werte_.clear(); }
    void tauschen(qsizetype a, qsizetype b) { std::swap((*this)[a], (*this)[b]); }

    auto begin() { return werte_.begin(); }
    auto end() { return werte_.end(); }
    auto begin() const { return werte_.begin(); }
    auto end() const { return werte_.end(); }

    bool operator==(const Feld&) const = default;

private:
    std::vector<T, FeldAllokator<T>> werte_;
};
