#include "Befehle.h"

#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace {

// Wie oft wartende Befehle nachsehen, ob sie nun dran sind.
constexpr int aufschubAbstand = 100;

} // namespace

void Befehlstabelle::Eintragen(const QString& name, Handler handler)
{
    offen_.removeAll(name);
    gebaut_.insert(name, std::move(handler));
}

void Befehlstabelle::Eintragen(const QString& name, std::function<void()> handler)
{
    Eintragen(name, Handler([h = std::move(handler)](int) { h(); }));
}

void Befehlstabelle::NochNichtGebaut(std::initializer_list<const char*> namen)
{
    for (const char* n : namen) {
        const QString name = QString::fromUtf8(n);
        gebaut_.remove(name);
        if (!offen_.contains(name))
            offen_.append(name);
    }
}

std::pair<QString, int> Befehlstabelle::Zerlegen(const QString& schlüssel)
{
    const qsizetype klammer = schlüssel.indexOf(QLatin1Char('('));
    if (klammer <= 0 || !schlüssel.endsWith(QLatin1Char(')')))
        return {schlüssel, -1};
    bool ok = false;
    const int index = schlüssel.mid(klammer + 1, schlüssel.size() - klammer - 2).toInt(&ok);
    if (!ok)
        return {schlüssel, -1};
    return {schlüssel.left(klammer), index};
}

bool Befehlstabelle::Bekannt(const QString& schlüssel) const
{
    const QString name = Zerlegen(schlüssel).first;
    return gebaut_.contains(name) || offen_.contains(name);
}

bool Befehlstabelle::Gebaut(const QString& schlüssel) const
{
    return gebaut_.contains(Zerlegen(schlüssel).first);
}

bool Befehlstabelle::Ausführen(const QString& schlüssel)
{
    const auto [name, index] = Zerlegen(schlüssel);
    const auto it = gebaut_.constFind(name);
    if (it == gebaut_.constEnd() || !it.value())
        return false;
    if (Beendet())
        return true;
    // Nie mitten in einem anderen Befehl, der eben eine Meldung oder sein
    // Fortschrittsfenster zeigt, gleich ob er wartete oder gleich lief: was
    // er am Index tut, ginge sonst weiter, nachdem der neue gespeichert oder
    // das Programm beendet hat. Auch nach dem Warten in der Folge, in der
    // die Befehle kamen.
    if (kontext_ && (laufend_ > 0 || !aufgeschoben_.isEmpty() || (warten_ && warten_()))) {
        aufgeschoben_.append(schlüssel);
        NachholenPlanen();
        return true;
    }
    // Eine Kopie: der Befehl darf die Tabelle ändern.
    const Handler handler = it.value();
    Aufrufen(handler, index);
    return true;
}

void Befehlstabelle::AufschubSetzen(QObject* kontext, std::function<bool()> warten, std::function<bool()> beendet)
{
    kontext_ = kontext;
    warten_ = std::move(warten);
    beendet_ = std::move(beendet);
}

bool Befehlstabelle::Beendet() const
{
    return beendet_ && beendet_();
}

void Befehlstabelle::Aufrufen(const Handler& handler, int index)
{
    ++laufend_;
    // Zählt auch durch eine Ausnahme hindurch zurück.
    const auto zurück = qScopeGuard([this] { --laufend_; });
    handler(index);
}

void Befehlstabelle::NachholenPlanen()
{
    if (geplant_ || !kontext_)
        return;
    geplant_ = true;
    QTimer::singleShot(aufschubAbstand, kontext_, [this] {
        geplant_ = false;
        Nachholen();
    });
}

// Einer je Durchgang, und erst, wenn kein Befehl mehr läuft: ein Zeitgeber
// käme sonst in der Meldung oder dem Fortschrittsfenster des vorigen an und
// startete den nächsten mitten in ihm. Endet mit einem das Programm (etwa
// "Ende"), läuft kein späterer mehr.
void Befehlstabelle::Nachholen()
{
    if (Beendet())
        aufgeschoben_.clear();
    if (aufgeschoben_.isEmpty())
        return;
    if (laufend_ > 0 || (warten_ && warten_())) {
        NachholenPlanen();
        return;
    }
    const QString schlüssel = aufgeschoben_.takeFirst();
    const auto [name, index] = Zerlegen(schlüssel);
    if (const Handler handler = gebaut_.value(name))
        Aufrufen(handler, index);
    if (Beendet())
        aufgeschoben_.clear();
    else if (!aufgeschoben_.isEmpty())
        NachholenPlanen();
}

QStringList Befehlstabelle::NochNichtGebaute() const
{
    QStringList namen = offen_;
    std::sort(namen.begin(), namen.end());
    return namen;
}
