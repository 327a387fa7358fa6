#pragma once
// Was die Tests der Importe gemeinsam brauchen: eine Umgebung mit Prüfliste
// und eine Prüfliste, die sich merkt, was sie zeigte.
#include "common/Einstellungen.h"
#include "index/Importe.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

inline void Einrichten(TestUmgebung& u)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
    u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 1;
}

// Die Prüfliste der Tests: merkt sich, was sie zeigte, und antwortet mit tag.
struct Prüfliste {
    QList<QList<ImportZeile>> gezeigt;
    QString tag = QStringLiteral("1");
    std::function<void(QList<ImportZeile>&)> ändern;

    void anschließen(Programm& p)
    {
        p.importe.ZusammenfassungZeigen = [this, &p] {
            gezeigt.append(p.importe.zeilen);
            if (ändern)
                ändern(p.importe.zeilen);
            return tag;
        };
    }
};

inline QList<ImportZeile> Zeilen(std::initializer_list<std::pair<QString, bool>> l)
{
    QList<ImportZeile> z;
    for (const auto& [name, da] : l)
        z.append({name, da ? QStringLiteral("Ja") : QStringLiteral("Nein")});
    return z;
}
