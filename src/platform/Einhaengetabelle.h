#pragma once
// Die Einhängetabelle des Prozesses, einmal gelesen und behalten, bis sie
// sich ändert. Der Kern meldet jede Änderung von /proc/self/mountinfo an einer
// offenen Datei über poll() (POLLERR|POLLPRI); jede Frage sieht dort nach
// (ein Systemaufruf) und liest die Tabelle nur neu, wenn sich etwas geändert
// hat. /etc/fstab wird neu gelesen, sobald stat eine andere Datei zeigt.
// Mit der Tabelle verfallen die Bezeichnungen und Kennungen, die zu ihren
// Datenträgern gemerkt wurden: ein eingehängter Datenträger wechselt nicht,
// ohne dass sich die Tabelle ändert.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct Einhängung;

struct Einhängestand {
    QList<Einhängung> tabelle;  // die Zeilen der Tabelle, in ihrer Reihenfolge, die Orte bereinigt
    QHash<QString, qsizetype> punkte;  // Einhängepunkt → seine letzte Zeile
    QStringList fstab;          // die Einhängepunkte, die fstab nennt, bereinigt und aufgelöst ("/" und swap nicht)
    bool gelesen = false;       // ob sich die Tabelle lesen ließ
};

// Der gültige Stand. Sicher aus jedem Thread.
std::shared_ptr<const Einhängestand> EinhängestandHolen();

// Wie oft die Tabelle tatsächlich gelesen und zerlegt wurde.
quint64 EinhängestandZerlegt();

// Statt /proc/self/mountinfo und /etc/fstab andere Dateien (für Tests); leer:
// die des Systems. Eine gewöhnliche Datei gilt als geändert, sobald stat eine
// andere zeigt. Verwirft alles Behaltene.
void EinhängequellenSetzen(const QString& mountinfo, const QString& fstab);

// Die Einhängepunkte der Zeilen einer fstab, bereinigt; ohne "/", ohne swap
// und ohne Einträge, die keinen Ordner nennen.
QStringList EinhängepunkteAusFstab(const QByteArray& text);

// Ein Feld der Tabelle oder der fstab: "\" und drei Oktalziffern stehen für
// ein Byte (Leerzeichen, Tabulator, Zeilenwechsel, "\").
QString EinhängefeldEntschlüsseln(const QByteArray& feld);

// Die Bezeichnung des eingehängten Geräts und die Kennung des Dateisystems
// mit der Gerätenummer st_dev: einmal mit lesen ermittelt und behalten,
// solange die Tabelle gilt.
QString BezeichnungBehalten(const QString& gerät, const std::function<QString()>& lesen);
QByteArray KennungBehalten(quint64 gerät, const std::function<QByteArray()>& lesen);
// Ebenso der Name, unter dem das System ein eingehängtes Gerät führt (mit
// aufgelösten Verweisen), und ob es sich herausnehmen lässt: beides ändert
// sich nicht, solange es eingehängt bleibt.
QString GerätenameBehalten(const QString& gerät, const std::function<QString()>& lesen);
bool WechselbarBehalten(const QString& gerät, const std::function<bool()>& lesen);
// Ob ein Name einen Benutzer nennt, der unter /media einen Ordner hat:
// behalten, solange die Tabelle gilt. Einen Ordner für einen neuen Benutzer legt der Desktop unter /media
// an, wenn er ihm ein Medium einhängt, und das ändert die Tabelle.
bool BenutzerBehalten(const QString& name, const std::function<bool()>& lesen);

// Dieselbe Stelle eines Dateisystems unter den anderen Einhängepunkten, an
// denen es (oder ein Ordner darin, per bind) ebenfalls eingehängt ist: der
// Pfad ort (aufgelöst) unter jeder anderen sichtbaren Zeile der Tabelle mit
// derselben Gerätenummer, deren Wurzel ihn enthält, und nur, wo dort nicht
// etwas anderes darüber eingehängt ist (dann nennte der Name eine andere
// Datei). punkte: Einhängepunkt → seine sichtbare Zeile (EinhängepunkteOrdnen).
// In der Reihenfolge der Tabelle.
QStringList AndereNamen(const QString& ort, const QList<Einhängung>& tabelle, const QHash<QString, qsizetype>& punkte);

// Die sichtbare Zeile (punkte), deren Einhängepunkt den Pfad nach seinem Text
// hält (der längste, der ganze Teile deckt); -1, wenn keine. pfad bereinigt.
qsizetype HalterNachText(const QString& pfad, const QHash<QString, qsizetype>& punkte);
