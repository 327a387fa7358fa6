#include "Befehle.h"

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
    // Auch nach dem Warten in der Folge, in der die Befehle kamen.
    if (kontext_ && ((warten_ && warten_()) || !aufgeschoben_.isEmpty())) {
        aufgeschoben_.append(schlüssel);
        NachholenPlanen();
        return true;
    }
    // Eine Kopie: der Befehl darf die Tabelle ändern.
    const Handler handler = it.value();
    handler(index);
    return true;
}

void Befehlstabelle::AufschubSetzen(QObject* kontext, std::function<bool()> warten)
{
    kontext_ = kontext;
    warten_ = std::move(warten);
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

// Einer je Durchgang: endet mit ihm das Programm (etwa "Ende"), läuft kein
// späterer mehr.
void Befehlstabelle::Nachholen()
{
    if (aufgeschoben_.isEmpty())
        return;
    if (warten_ && warten_()) {
        NachholenPlanen();
        return;
    }
    const QString schlüssel = aufgeschoben_.takeFirst();
    if (!aufgeschoben_.isEmpty())
        NachholenPlanen();
    const auto [name, index] = Zerlegen(schlüssel);
    if (const Handler handler = gebaut_.value(name))
        handler(index);
}

QStringList Befehlstabelle::NochNichtGebaute() const
{
    QStringList namen = offen_;
    std::sort(namen.begin(), namen.end());
    return namen;
}
