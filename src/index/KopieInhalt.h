#pragma once
// Was eine Kopie einer Fassung der Indexdatei hält, so wie das Aufräumen der
// Kopien es vergleicht, und wie es gelesen wird.
#include <QHashFunctions>
#include <QString>

#include <functional>
#include <vector>

#include <sys/stat.h>

// Was ein Benutzer in eine Fassung schrieb, so wie das Aufräumen es
// vergleicht. Ein Eintrag zählt nach Pfad und Wechselmedium; seine übrigen
// Felder (ein Zähler) dürfen sich unterscheiden. Eine Option ("#OPT:") und
// ein Ereignis ("#TERMIN:") zählen als ganze Zeile: derselbe Schlüssel mit
// anderem Wert kann eine spätere Änderung sein oder eine, die eine Sitzung
// mit älterem Stand überschrieb, und welche, sagt keine Datei. Mehr schreibt
// das Speichern nicht (die Kopfzeile ist in jeder Fassung dieselbe).
struct Inhalt {
    bool zeile = false; // eine ganze Zeile statt eines Eintrags
    QString a; // der Pfad oder die Zeile
    QString b; // das Wechselmedium
    bool operator==(const Inhalt&) const = default;
};

inline size_t qHash(const Inhalt& i, size_t saat = 0)
{
    return qHashMulti(saat, i.zeile, i.a, i.b);
}

// Der Inhalt der Kopie unter pfad, den aufnehmen annimmt (von mehreren
// Threads zugleich gerufen), nach gesammelt. Gelesen wird in Stücken von
// einigen MB, jedes auf der Gruppe der Threads; die Datei kommt nie ganz in
// den Speicher. false, wenn sie sich nicht ganz lesen ließ: sie ist nicht
// mehr die Datei, die gelistet wurde (Gerät und Inode aus gelistet), ihr
// Kopf ist nicht der des heutigen Formats, eine Zeile endet nicht auf CR LF
// (eine Datei, die ein anderes System umschrieb), ihr Ende fehlt, oder der
// Speicher reichte nicht. ladbar, wo gegeben: ob das Laden jede ihrer
// Zeilen ganz läse (indexzeilen::KörperzeileGanz); eine Zeile, die es
// überginge (eine Notiz), hält, was das Aufräumen nicht vergleicht.
bool InhaltLesen(const QString& pfad, const struct stat& gelistet,
    const std::function<bool(const Inhalt&)>& aufnehmen, std::vector<Inhalt>& gesammelt, bool* ladbar = nullptr);
