#pragma once
// Ein Haken, mit dem ein Test in das Schreiben greift. Gesetzt wird er unter
// einer Sperre und gelesen als Kopie: ein Test darf ihn tauschen, während ein
// anderer Thread ihn ruft.
#include <mutex>
#include <utility>

template <class T>
class TestHaken {
public:
    void setzen(T neu)
    {
        const std::lock_guard<std::mutex> sperre(sperre_);
        wert_ = std::move(neu);
    }
    T lesen() const
    {
        const std::lock_guard<std::mutex> sperre(sperre_);
        return wert_;
    }

private:
    mutable std::mutex sperre_;
    T wert_ {};
};
