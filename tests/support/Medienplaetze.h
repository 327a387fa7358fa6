#pragma once
// Die Plätze der Wechselmedien unter einem Ordner des Tests (leer: unter
// "/"), und welche Namen dort als Benutzer gelten, solange es lebt: der
// erste Ordner unter /media ist nur für einen Benutzer ein Ordner, der die
// Plätze seiner Medien hält. Daneben Einhängetabelle und fstab aus Dateien.
#include "platform/Einhaengetabelle.h"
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

// Statt der Einhängetabelle und der fstab des Systems diese Dateien (leer:
// die des Systems), solange es lebt.
class Einhängequellen {
public:
    Einhängequellen(const QString& mountinfo, const QString& fstab) { EinhängequellenSetzen(mountinfo, fstab); }
    ~Einhängequellen() { EinhängequellenSetzen({}, {}); }
    Einhängequellen(const Einhängequellen&) = delete;
    Einhängequellen& operator=(const Einhängequellen&) = delete;
};
