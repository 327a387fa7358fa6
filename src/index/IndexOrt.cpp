#include "index/IndexOrt.h"

IndexOrt IndexOrtFinden(const QString& name)
{
    VerweisWeg weg = VerweiseVerfolgen(name);
    // Eine Kette, die sich nicht bis zum Ende gehen lässt, oder ein fremder
    // Verweis: es bleibt beim Namen, wie ohne Verweis.
    if (!weg.verweis() || weg.fehler)
        return { name, {} };
    if (const VerweisWeg::Glied* fremd = FremderVerweis(weg))
        return { name, {}, FremderVerweisGrund(weg, *fremd) };
    QString ziel = weg.ziel;
    return { std::move(ziel), std::move(weg) };
}

QString IndexOrtPrüfen(const IndexOrt& ort, int ordner, const QByteArray& name)
{
    const VerweisWeg::Glied* fremd = FremderVerweis(ort.weg, ordner, name);
    if (!fremd)
        return {};
    return QStringLiteral("Die Indexdatei '") + ort.weg.verweise.front().pfad
        + QStringLiteral("' wurde nicht gespeichert: ") + FremderVerweisText(ort.weg, *fremd)
        + QStringLiteral(" Ihre Änderungen bleiben im Programm.");
}
