#pragma once
// Die Plätze der Wechselmedien unter einem Ordner des Tests (leer: unter
// "/"), und welche Benutzer es gibt, solange es lebt: der erste Ordner unter
// /media ist nur für einen Benutzer, der sich anmelden kann, ein Ordner, der
// die Plätze seiner Medien hält. Die Namen von benutzer können es (uid ab
// 1000), die Konten des Systems "backup" und "nobody" nicht; keiner läuft.
// Daneben Einhängetabelle und fstab aus Dateien.
#include "platform/Einhaengetabelle.h"
#include "platform/Laufwerke.h"

#include <QString>
#include <QStringList>

class Medienplätze {
public:
    explicit Medienplätze(const QString& wurzel = {},
                          const QStringList& benutzer = {QStringLiteral("anna"), QStringLiteral("bert")})
    {
        Benutzerbestand bestand;
        bestand.uids = {{QStringLiteral("backup"), 34}, {QStringLiteral("nobody"), 65534}};
        for (qsizetype i = 0; i < benutzer.size(); ++i)
            bestand.uids.insert(benutzer[i], quint32(1000 + i));
        WechselmedienWurzelSetzen(wurzel);
        WechselmedienBenutzerSetzen(bestand);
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
