#pragma once
// Bausteine für Indexdateien in Tests.
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// Eine "#TAG:"-Zeile aus einzelnen Feldern (Nummer, Wert); Feld 1 ist der Pfad.
inline QString TagZeile(const QString& pfad, std::initializer_list<std::pair<int, QString>> felder = {})
{
    QMap<int, QString> werte { { 1, pfad } };
    for (const auto& [nummer, wert] : felder)
        werte[nummer] = wert;
    QStringList längen;
    QString text;
    for (int i = 1; i <= werte.lastKey(); ++i) {
        const QString wert = werte.value(i);
        längen << (wert.isEmpty() ? QString() : QString::number(wert.size()));
        text += wert;
    }
    return QStringLiteral("#TAG:") + längen.join(u'/') + u'|' + text;
}
