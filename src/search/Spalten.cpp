/*
 * Converts between the result list's column view and the layout text stored in the index options.
 * SpaltenRücksetzen builds a default text from the constant width table. SpaltenAnpassen reads the
 * text, resetting or padding it first, and places each listed column in a slot. It marks every
 * existing column with a leading "e", clears the mark on the ones a slot matches, appends new
 * columns, drops the ones still marked and renumbers positions. SpaltenSpeichern writes the view
 * back, and OptionenSpaltenEinsetzen fills the dialog list from the same text.
 */
#include "Spalten.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int SpaltenZahl = 32;

std::optional<qint64> Ganzzahl(const QString& t)
{
    bool ok = false;
    const qint64 z = t.trimmed().toLongLong(&ok);
    if (ok)
        return z;
    const double d = t.trimmed().toDouble(&ok);
    if (ok && std::isfinite(d) && std::fabs(d) < 1e15)
        return qint64(d);
    return std::nullopt;
}

QString Spaltenname(const Programm& p, qint64 n)
{
    // A number outside the table gives an empty name, which SpaltenAnpassen treats as an unused
    // slot.
    return p.konstanten.Spaltennamen.gültig(n) ? p.konstanten.Spaltennamen[n] : QString();
}

// Eine Spalte, breiter als der Bildschirm (ohne ihn: als jeder), stammt aus
// einer fremden oder beschädigten Indexdatei oder von einem größeren
// Bildschirm: sie bekommt ihre Standardbreite (0 und weniger bleibt
// "verborgen").
qint64 BreiteHalten(const Programm& p, qint64 spalte, qint64 breite, qint64 höchstens = BildschirmTwipsHöchstens)
{
    return breite > höchstens ? SpaltenStandardbreite(p.konstanten, spalte) : breite;
}

// Wie BreiteHalten; was die Breite ersetzt, steht im Protokoll wie eine
// Einstellung außerhalb ihres Bereichs.
qint64 BreiteGeprüft(Programm& p, qint64 spalte, qint64 breite, qint64 höchstens)
{
    const qint64 gilt = BreiteHalten(p, spalte, breite, höchstens);
    // Only a replaced width is logged; widths within range pass through silently.
    if (gilt != breite)
        ProtokollSchreiben(p,
            QStringLiteral("SpaltenAnpassen: Die Breite der Spalte '%1' (%2) liegt nicht zwischen 1 und %3; es gilt "
                           "der Standard %4. ")
                    .arg(Spaltenname(p, spalte))
                    .arg(breite)
                    .arg(höchstens)
                    .arg(gilt)
                + JetztText(p.uhr),
            false);
    return gilt;
}

}  // namespace

QString NutzerspaltenTitel(const Programm& p)
{
    // Works on a copy, so the stored format keeps its "%" signs: "%x%" gives the title "x".
    return QString(p.indexOptionen.SpaltenNutzerformat).remove(QLatin1Char('%'));
}

void SpaltenRücksetzen(Programm& p)
{
    QStringList teile;
    // Counts the visible columns so far and becomes each part's position: widths 1200, 0, 800 give
    // "1=1200=1,2=0=1,3=800=2".
    int zähler = 0;
    for (int n = 1; n <= SpaltenZahl; ++n) {
        const qint32 breite = p.konstanten.Spaltenbreiten.gültig(n) ? p.konstanten.Spaltenbreiten[n] : 0;
        if (breite > 0)
            ++zähler;
        teile << QStringLiteral("%1=%2=%3").arg(n).arg(breite).arg(zähler);
    }
    p.indexOptionen.Spaltenlayout = teile.join(QLatin1Char(','));
}

void SpaltenAnpassen(Programm& p, SpaltenAnsicht& a, bool& geändert, qint64 bildschirm)
{
    geändert = false;
    // A screen of 0 or less, or one wider than BildschirmTwipsHöchstens, uses
    // BildschirmTwipsHöchstens as the limit.
    const qint64 höchstens
        = bildschirm > 0 ? std::min<qint64>(bildschirm, BildschirmTwipsHöchstens) : BildschirmTwipsHöchstens;
    IndexOptionen& o = p.indexOptionen;
    a.titelSichtbar = o.SpaltenLeiste == 1;
    a.gitter = o.SpaltenGitter == 1;

    QStringList teile = o.Spaltenlayout.split(QLatin1Char(','));
    // An empty text, or one whose first part has no "=", is replaced by the default layout.
    if (o.Spaltenlayout.isEmpty() || !teile.first().contains(QLatin1Char('='))) {
        SpaltenRücksetzen(p);
        teile = o.Spaltenlayout.split(QLatin1Char(','));
    }
    if (teile.size() < SpaltenZahl) {
        // Ein kürzerer Text hält die Spalten 1 bis zu seiner Länge; der Rest mit Standardbreite.
        for (qsizetype n = teile.size() + 1; n <= SpaltenZahl; ++n)
            o.Spaltenlayout += QStringLiteral(",%1=%2").arg(n).arg(p.konstanten.Spaltenbreiten.gültig(n)
                                                                   ? p.konstanten.Spaltenbreiten[n] : 0);
        teile = o.Spaltenlayout.split(QLatin1Char(','));
    }

    // Plätze 1..32 mit Name und Breite; ein späterer Teil für denselben Platz ersetzt den früheren.
    struct Platz {
        QString name;
        qint64 breite = 0;
    };
    QList<Platz> plätze(SpaltenZahl + 1);
    for (qsizetype k = 0; k < teile.size(); ++k) {
        const QStringList f = teile[k].split(QLatin1Char('='));
        if (f.size() < 2)
            continue;
        const auto spalte = Ganzzahl(f[0]);
        const auto breite = Ganzzahl(f[1]);
        // Hidden columns (width 0 or less), unreadable numbers and columns outside 1..32 take no
        // slot.
        if (!spalte || !breite || *spalte < 1 || *spalte > SpaltenZahl || *breite <= 0)
            continue;
        // Without a valid third field the slot is the part's index plus one, so "5=900" as the
        // seventh part lands in slot 7, while "5=900=2" lands in slot 2.
        qint64 ziel = k + 1;
        if (f.size() >= 3)
            if (const auto pos = Ganzzahl(f[2]); pos && *pos >= 1 && *pos <= SpaltenZahl)
                ziel = *pos;
        // Only reached when the text has more than 32 parts and the part has no valid position.
        if (ziel < 1 || ziel > SpaltenZahl)
            continue;
        plätze[ziel] = {Spaltenname(p, *spalte), BreiteGeprüft(p, *spalte, *breite, höchstens)};
    }

    // Every existing column starts out marked; a matching slot clears the mark, and whatever stays
    // marked is removed below.
    for (ErgebnisSpalte& s : a.spalten)
        s.marke.prepend(QLatin1Char('e'));

    // New columns go one past the highest position, that is, after everything shown.
    const auto nächstePosition = [&] {
        int höchste = 0;
        for (const ErgebnisSpalte& s : std::as_const(a.spalten))
            höchste = std::max(höchste, s.position);
        return höchste + 1;
    };
    const auto anfügen = [&](const QString& name, qint64 breite) {
        ErgebnisSpalte s;
        const bool nutzer = name == QLatin1String("Benutzerdefiniert");
        s.titel = nutzer ? NutzerspaltenTitel(p) : name;
        s.marke = nutzer ? QStringLiteral("b") : QString();
        s.breite = double(breite);
        s.position = nächstePosition();
        a.spalten.append(s);
        geändert = true;
    };

    // Slots run in order, so appended columns get positions in slot order.
    for (int platz = 1; platz <= SpaltenZahl; ++platz) {
        const Platz& pl = plätze[platz];
        if (pl.name.isEmpty())
            continue;
        if (a.spalten.isEmpty()) {
            // The number column is created first, at position 1, 350 twips wide with symbols and 0
            // without.
            a.spalten.append({QString(), QStringLiteral("i"), o.SpaltenSymbole == 1 ? NummernspalteBreite : 0, 1});
            anfügen(pl.name, pl.breite);
            continue;
        }
        bool gefunden = false;
        // A matched column keeps its own width, since the slot's width is only used for new
        // columns; a second slot with the same name matches the same column again instead of
        // adding a copy.
        for (ErgebnisSpalte& s : a.spalten) {
            if (s.marke.endsWith(QLatin1Char('i')))
                continue;
            // Die Nutzerspalte passt nur zu "Benutzerdefiniert", auch wenn ihr Titel
            // zufällig ein Feldname ist; eine Feldspalte nur zu ihrem Namen.
            if (s.marke.endsWith(QLatin1Char('b'))) {
                if (pl.name != QLatin1String("Benutzerdefiniert"))
                    continue;
                s.titel = NutzerspaltenTitel(p);
                s.marke = QStringLiteral("b");
            } else {
                if (s.titel != pl.name)
                    continue;
                s.marke.clear();
            }
            gefunden = true;
            break;
        }
        if (!gefunden)
            anfügen(pl.name, pl.breite);
    }

    // No increment in the header because removeAt shifts the next column to index i.
    for (qsizetype i = 0; i < a.spalten.size();) {
        ErgebnisSpalte& s = a.spalten[i];
        // The number column loses its "e" and stays; any other column still starting with "e"
        // matched no slot.
        if (s.marke.endsWith(QLatin1Char('i'))) {
            s.marke = QStringLiteral("i");
        } else if (s.marke.startsWith(QLatin1Char('e'))) {
            a.spalten.removeAt(i);
            geändert = true;
            continue;
        }
        ++i;
    }
    // Die Anzeigepositionen lückenlos in ihrer Reihenfolge.
    QList<ErgebnisSpalte*> reihe;
    for (ErgebnisSpalte& s : a.spalten)
        reihe.append(&s);
    // The stable sort keeps collection order among equal positions; the positions then become 1..n
    // without gaps.
    std::stable_sort(reihe.begin(), reihe.end(), [](auto* x, auto* y) { return x->position < y->position; });
    for (qsizetype i = 0; i < reihe.size(); ++i)
        reihe[i]->position = int(i + 1);
}

void SpaltenSpeichern(Programm& p, const SpaltenAnsicht& a)
{
    IndexOptionen& o = p.indexOptionen;
    o.SpaltenLeiste = a.titelSichtbar ? 1 : 0;
    o.SpaltenGitter = a.gitter ? 1 : 0;

    // Die Position ist der Rang unter den gespeicherten Spalten (1..32): mit der
    // Nummernspalte mitgezählt läge die 32. Spalte auf 33, außerhalb des Layouts.
    QList<const ErgebnisSpalte*> reihe;
    for (const ErgebnisSpalte& s : a.spalten)
        reihe.append(&s);
    std::stable_sort(reihe.begin(), reihe.end(), [](auto* x, auto* y) { return x->position < y->position; });

    QList<QString> einträge(SpaltenZahl + 1);
    int rang = 0;
    for (const ErgebnisSpalte* s : std::as_const(reihe)) {
        // The number column has no entry in the layout text.
        if (s->marke == QLatin1String("i"))
            continue;
        int gefunden = 0;
        for (int n = 1; n <= SpaltenZahl && gefunden == 0; ++n) {
            const QString name = Spaltenname(p, n);
            // Die Nutzerspalte bleibt die Nutzerspalte, auch mit dem Titel eines Feldes.
            if (s->marke == QLatin1String("b") ? name == QLatin1String("Benutzerdefiniert") : name == s->titel)
                gefunden = n;
        }
        // A title not in the name table, or a column number already written by a column further
        // left, is dropped.
        if (gefunden == 0 || !einträge[gefunden].isEmpty())
            continue;
        // The rank counts only saved columns, and the width is rounded to whole twips.
        einträge[gefunden] = QStringLiteral("%1=%2=%3").arg(gefunden).arg(qint64(Runden(s->breite, 0))).arg(++rang);
    }
    QStringList teile;
    for (int n = 1; n <= SpaltenZahl; ++n)
        teile << (einträge[n].isEmpty() ? QStringLiteral("%1=0=0").arg(n) : einträge[n]);
    const QString text = teile.join(QLatin1Char(','));
    // IndexGeändert is only ever set here, never cleared.
    if (text != o.Spaltenlayout)
        p.index.IndexGeändert = true;
    o.Spaltenlayout = text;
}

bool OptionenSpaltenEinsetzen(const Programm& p, QList<SpaltenWahl>& liste)
{
    const QString& layout = p.indexOptionen.Spaltenlayout;
    if (layout.isEmpty())
        return false;
    liste.clear();
    for (const QString& teil : layout.split(QLatin1Char(','))) {
        const QStringList f = teil.split(QLatin1Char('='));
        if (f.size() < 2)
            continue;
        const auto spalte = Ganzzahl(f[0]);
        const auto breite = Ganzzahl(f[1]);
        if (!spalte || !breite || *spalte < 1 || *spalte > SpaltenZahl)
            continue;
        // A width of 0 or less gives an unticked row with width 0; other widths are capped at
        // BildschirmTwipsHöchstens without logging. The position field is ignored and rows follow
        // the text's order.
        const bool an = *breite > 0;
        liste.append({Spaltenname(p, *spalte), an, an ? qint32(BreiteHalten(p, *spalte, *breite)) : 0});
    }
    return true;
}
