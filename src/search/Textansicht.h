#pragma once
// Der eine Zugang der Schleifen über den ganzen Index zu den Texten eines
// Eintrags: eine Sicht ohne Kopie und ohne Zählerstand.
#include "common/IndexText.h"

#include <QString>
#include <QStringView>

inline QStringView Ansicht(const QString& t)
{
    return QStringView(t);
}

inline QStringView Ansicht(const IndexText& t)
{
    return t.ansicht();
}
