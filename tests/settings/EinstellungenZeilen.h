#pragma once
// Für die Tests des Einstellungsspeichers: die Zeilen der Tabelle nach Namen,
// ihre Werte und Standards, Werte unmittelbar in der Registrierung, und eine
// Zahl im Bereich einer Zeile, die nicht ihr Standard ist.
#include "common/Einstellungen.h"
#include "common/Konstanten.h"
#include "platform/Registry.h"

#include <QtTest>

Q_DECLARE_METATYPE(RegistryWert)

inline const QString schlüssel = QStringLiteral("Software\\tabulon");

inline const EinstellungDefinition& Definition(const QString& name)
{
    for (const EinstellungDefinition& d : EinstellungenTabelle()) {
        if (name == QStringView(d.wert))
            return d;
    }
    qFatal("keine Einstellung %s", qPrintable(name));
}

inline QVariant Wert(EinstellungenZustand& e, const EinstellungDefinition& d)
{
    return std::visit([](auto* variable) { return QVariant::fromValue(*variable); }, EinstellungVariable(e, d));
}

inline QVariant Wert(EinstellungenZustand& e, const QString& name)
{
    return Wert(e, Definition(name));
}

// Der Standard einer Zeile, im Typ ihrer Variable.
inline QVariant Standard(const EinstellungDefinition& d, const Konstanten& k)
{
    return std::visit(
        [&](auto variable) {
            using T = std::remove_cvref_t<decltype(std::declval<EinstellungenZustand&>().*variable)>;
            T wert {};
            if (!EinstellungWandeln(EinstellungStandard(d, k), &wert))
                return QVariant();
            return QVariant::fromValue(wert);
        },
        d.variable);
}

// Die Flags der drei Listen setzt das Lesen nach ihrem Standard neu.
inline bool IstListenFlag(const EinstellungDefinition& d)
{
    const QStringView name(d.wert);
    return name == u"AutoTagLeer" || name == u"AutoTagAusschlußLeer" || name == u"GenreBevorzugteLeer";
}

inline void Speichern(Registry& r, quint32 wurzel, const QString& name, const RegistryWert& wert)
{
    QVERIFY(r.schlüsselAnlegen(wurzel, schlüssel) || r.schlüsselExistiert(wurzel, schlüssel));
    QVERIFY(r.wertSchreiben(wurzel, schlüssel, name, wert));
}

// Setzt eine Zahl in ihre Variable, 16 oder 32 Bit.
inline void ZahlSetzen(const EinstellungsZiel& ziel, qint64 zahl)
{
    if (qint16* const* zahl16 = std::get_if<qint16*>(&ziel))
        **zahl16 = qint16(zahl);
    else
        *std::get<qint32*>(ziel) = qint32(zahl);
}

// Eine Zahl im Bereich der Zeile nr, anders als ihr Standard: abwechselnd vom
// oberen und vom unteren Ende her, so weit der Bereich reicht.
inline qint64 AndereZahl(const EinstellungDefinition& d, const Konstanten& k, std::size_t nr)
{
    const qint64 unten = d.bereich->unten;
    const qint64 oben = d.bereich->oben;
    const qint64 schritt = qint64(nr) % (oben - unten + 1);
    qint64 zahl = nr % 2 ? unten + schritt : oben - schritt;
    if (zahl == Standard(d, k).toLongLong())
        zahl = zahl == oben ? unten : zahl + 1;
    return zahl;
}

