#include "Befehle.h"

#include <algorithm>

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

bool Befehlstabelle::Ausführen(const QString& schlüssel) const
{
    const auto [name, index] = Zerlegen(schlüssel);
    const auto it = gebaut_.constFind(name);
    if (it == gebaut_.constEnd() || !it.value())
        return false;
    it.value()(index);
    return true;
}

QStringList Befehlstabelle::NochNichtGebaute() const
{
    QStringList namen = offen_;
    std::sort(namen.begin(), namen.end());
    return namen;
}
