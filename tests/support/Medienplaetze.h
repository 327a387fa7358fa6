#pragma once
// Die Plätze der Wechselmedien unter einem Ordner des Tests (leer: unter
// "/"), und welche Namen dort als Benutzer gelten, solange es lebt: der
// erste Ordner unter /media ist nur für einen Benutzer ein Ordner, der die
// Plätze seiner Medien hält.
#include "platform/Laufwerke.h"

#include <QString>
#include <QStringList>

class Medienplätze {
public:
    explicit Medienplätze(const QString& wurzel = {},
                          const QStringList& benutzer = {QStringLiteral("anna"), QStringLiteral("bert")})
    {
        WechselmedienWurzelSetzen(wurzel);
        WechselmedienBenutzerSetzen(benutzer);
    }
    ~Medienplätze()
    {
        WechselmedienWurzelSetzen({});
        WechselmedienBenutzerSetzen(std::nullopt);
    }
    Medienplätze(const Medienplätze&) = delete;
    Medienplätze& operator=(const Medienplätze&) = delete;
};
