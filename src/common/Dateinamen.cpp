/*
 * Splits file names into trimmed words for AutoTAG and folder suggestions; DateinamenLesen finds
 * the separators and can drop each word that AutoTagAusgeschlossen matches.
 */
#include "common/Dateinamen.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"

#include <algorithm>

QString OhneLeerzeichen(const QString& text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    while (a < b && text.at(a) == u' ')
        ++a;
    while (b > a && text.at(b - 1) == u' ')
        --b;
    return text.mid(a, b - a);
}

bool AutoTagAusgeschlossen(const EinstellungenZustand& e, const QString& wert)
{
    // Flag 1 makes the exclusion list count as empty, so nothing is excluded, whatever entries it
    // still holds.
    if (e.AutoTagAusschlüsseLeer == 1)
        return false;
    return std::any_of(e.AutoTagAusschlüsse.begin(), e.AutoTagAusschlüsse.end(),
        [&](const QString& wort) { return TextGleich(wert, wort); });
}

bool DateinamenLesen(const EinstellungenZustand& e, const QString& name, Feld<QString>& teile, qint32& anzahl,
    bool ausschlüsse)
{
    teile = Feld<QString>();
    anzahl = 0;
    const auto anhängen = [&](const QString& teil) {
        if (ausschlüsse && AutoTagAusgeschlossen(e, teil))
            return;
        teile.anhängen(teil);
        ++anzahl;
    };
    // Positionen ab 1 wie in der Beschreibung des Verfahrens.
    qsizetype start = name.startsWith(QLatin1Char('/')) ? 2 : 1;
    qsizetype letzte = 0;
    const qsizetype länge = name.size();
    for (;;) {
        qsizetype nächste = -1;
        // nächste becomes the 1-based position of the earliest separator at or after start; for
        // "a-b_c.mp3" from start 1 it is 2, the "-", giving the word "a".
        for (const QChar trenner : { u'-', u'_', u',', u'/' }) {
            const qsizetype p = name.indexOf(trenner, start - 1);
            if (p >= 0 && (nächste < 0 || p + 1 < nächste))
                nächste = p + 1;
        }
        if (nächste < 0)
            break;
        letzte = nächste;
        anhängen(OhneLeerzeichen(name.mid(start - 1, letzte - start)));
        // If at most one character follows this separator, the loop ends and the check below drops
        // that character, so "a-b" yields only "a".
        if (letzte + 1 >= länge)
            break;
        start = letzte + 1;
    }
    // Nach dem letzten Trenner zählt ein Rest erst ab zwei Zeichen.
    if (letzte + 1 < länge)
        anhängen(OhneEndung(OhneLeerzeichen(name.mid(letzte))));
    return anzahl > 0;
}
