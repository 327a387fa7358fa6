#pragma once
// Importe: volle Dateinamen aus einem beliebigen Text (einer Datei oder der
// Zwischenablage), aus Playlisten (M3U, PLS) und aus Dateien und Ordnern, die
// auf die Ergebnisliste fallen. Die gefundenen Namen sammeln sich zuerst in
// der Arbeitsliste der Prüfliste "Dateinamen gefunden"; nach ihrem Ok gehen
// sie den Weg jeder neuen Datei (vormerken, lesen, übernehmen).
#include "platform/Feld.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Programm;
class QMimeData;
struct IndexOptionen;

// Eine Zeile der Arbeitsliste: der volle Pfad und "Ja" oder "Nein", je
// nachdem, ob die Datei existiert.
struct ImportZeile {
    QString dateiname;
    QString existiert;
    bool operator==(const ImportZeile&) const = default;
};

struct ImportZustand {
    // Die Arbeitsliste (lstFelder der Prüfliste); leer vor und nach jedem Import.
    QList<ImportZeile> zeilen;
    // Zeigt die Prüfliste modal über dem Hauptfenster (Tag vorher "0", das
    // Kästchen aus HinzufügenZusammenfassungZeigen) und antwortet mit ihrem Tag:
    // "1" = hinzufügen, "0" = nichts hinzufügen. Ohne Fenster leer: dann gilt Ok.
    std::function<QString()> ZusammenfassungZeigen;
    // Bringt das Hauptfenster nach einem Ablegen wieder nach vorn (Fokus). Ohne Fenster leer.
    std::function<void()> HauptfensterFokus;
};

// Der Text einer Liste oder Playliste, Zeile für Zeile dekodiert: UTF-8, oder
// Windows-1252, wenn die Bytes der Zeile kein UTF-8 sind (so sind viele unter
// Windows gespeicherte Listen kodiert). Ein fremdes Byte verdirbt so nur
// seine Zeile.
QString ImportTextDekodieren(QByteArrayView bytes);

// --- Namenssuche -------------------------------------------------------------
// Findet volle Dateinamen in einem Text: die Form mit Laufwerksbuchstabe
// ("C:\Musik\a.mp3") und absolute Linux-Pfade ("/home/anna/Musik/a.mp3", ein
// "/" am Textanfang oder nach Leerraum, Anführungszeichen, "=", "<", ">", "(",
// "[", "{", ",", ";" oder "|"). Ein Name reicht bis zum Ende der Endung
// hinter dem letzten Punkt, der noch vor dem nächsten Namen steht und einen
// zulässigen Pfad ergibt (PfadZulässig); die Endung sind die Buchstaben und
// Ziffern hinter dem Punkt, gleich wie viele. Folgen ihr weitere, gilt die
// längste Länge, die eine vorhandene Datei oder eine der endungen (ohne
// Punkt, etwa die Dateitypen des Index) ergibt. fortschritt bekommt die
// Leseposition (ab 1).
QStringList DateinamenSuchen(const QString& text, const std::function<void(qint64)>& fortschritt = {},
                             const QStringList& endungen = {});

// Die Zeilen einer Playliste: an CR LF, LF oder CR getrennt; ein letzter Rest
// ohne Zeilenende zählt, wenn er nicht leer ist.
QStringList PlaylistZeilen(const QString& text);

// Eine Zeile einer Playliste, die eine Datei nennt, und wo die nächste
// Zeile beginnt (ab 0).
struct PlaylistEintrag {
    QString text;
    qsizetype nächsteAb;
};

// Die Zeilen, die Dateien nennen: ohne kurze (unter 5 Zeichen) und ohne
// "#"-Zeilen; bei pls nur die Pfade der "File<n>="-Zeilen.
QList<PlaylistEintrag> PlaylistEinträge(const QString& text, bool pls);

// --- Importe -----------------------------------------------------------------
// Sucht Dateinamen in einer Datei (ausDatei) oder im Text quelle (eine Zeile,
// die eine "file:"-Adresse ist, nennt ihre Datei ganz), zeigt sie mit
// zusammenfassung in der Prüfliste und fügt sie hinzu. listeAktualisieren:
// die Ergebnisliste nachführen; markieren: die neuen Zeilen wählen (nur mit
// listeAktualisieren). true, wenn der Import bis zu seiner Statusmeldung kam.
bool DateiMitDateinamenLesen(Programm& p, const QString& quelle, bool ausDatei, bool listeAktualisieren,
                             bool markieren, bool zusammenfassung);

// Liest eine Playliste Zeile für Zeile (M3U; bei ".pls" die Pfade der
// "File<n>="-Zeilen); eine "file:"-Adresse nennt ihre Datei; relative Zeilen
// gelten zum Ordner der Playliste, dann zur Wurzel ihres Laufwerks, ohne ".",
// ".." und doppelte Trenner, eine Zeile mit "\" auch mit "/" als Trenner.
// Schalter und Antwort wie oben.
bool PlaylistLesen(Programm& p, const QString& pfad, bool listeAktualisieren, bool markieren, bool zusammenfassung);

// Das Ablegen auf der Ergebnisliste: nimmt die lokalen Dateien der Daten
// (text/uri-list) in ihrer Reihenfolge und gibt sie an DragDropVerarbeiten.
// false, solange der Index gespeichert oder geladen wird (IndexBeschäftigt):
// dann bleibt alles, wie es ist, und der Aufrufer legt danach noch einmal ab.
bool DragDrop(Programm& p, const QMimeData& daten);

// Playlisten werden gelesen, Ordner hinzugefügt, Dateien gesammelt und in
// einem Zug hinzugefügt; danach die Ergebnisliste und eine Statusmeldung.
void DragDropVerarbeiten(Programm& p, const Feld<QString>& pfade);

// Die lokalen Dateien der Daten (text/uri-list), in ihrer Reihenfolge, ab 1:
// "file:"-Adressen ohne Rechner oder mit "localhost", ohne NUL im Pfad.
Feld<QString> DateilisteLesen(const QMimeData& daten);

// Fügt die Dateiliste der Zwischenablage hinzu: ihre Pfade gelten, wie sie
// sind; die Prüfliste zeigt sich immer. Ohne Daten (nullptr) oder ohne
// Dateien sagt es "Die Zwischenablage enthält keine Dateien."
bool ZwischenablageEinfügen(Programm& p, const QMimeData* daten);

// Der Filter des Dateidialogs "Dateien hinzufügen": die verwalteten Typen
// (Schlüssel "endung=1", ohne "*") als "Unterstützte Dateiformate (*.a,*.b)|
// *.a;*.b|Alle Dateien (*.*)|*.*"; leer, wenn kein Typ verwaltet wird.
QString DateitypFilter(const IndexOptionen& o);

// --- Die Arbeit der Prüfliste ------------------------------------------------
// Die Namen aller Zeilen, mit CR LF verbunden (keines nach dem letzten).
QString ImportNamenText(const Programm& p);

// Korrigiert die Namen fehlender Dateien aus einem Ordner (cmdSuchen_Click).
// ordnerFragen fragt beim ersten fehlenden Namen nach dem Ordner (leer =
// abgebrochen); bitteWarten zeigt oder verbirgt den Hinweis während der Suche.
void NichtGefundeneDateienSuchen(Programm& p, const std::function<QString()>& ordnerFragen,
                                 const std::function<void(bool)>& bitteWarten);
