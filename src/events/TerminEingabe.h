#pragma once
// Was der Ereignis-Editor und die Datumswahl ohne Fenster entscheiden: die
// Prüfung der Eingaben, die Wiederholungsliste und das Monatsraster.
#include "events/Termine.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Programm;

// --- Wiederholungsliste des Editors ---------------------------------------

// "Aus", "Minutenweise", ..., "Jahrweise" (Positionen 0 bis 5).
QStringList WiederkehrendListe();
// Position der Liste → Code für Hinzufügen und Ändern (0, 1, 2, 3, 5, 6).
qint16 WiederkehrendCode(int position);
// Gespeicherter Einheitenbuchstabe → Position; ein fremder Buchstabe zeigt "Aus".
int WiederkehrendPosition(const QString& einheit);

// Die Kategorien, die die Verwaltung beim Öffnen vorgibt, mit ihren Bildnummern.
struct Kategorie {
    QString text;
    int bild;
};
QList<Kategorie> KategorieListe();

// --- Prüfen und Speichern ----------------------------------------------------

// Die Felder des Editors, wie sie in den Kästen stehen.
struct EditorFelder {
    QString beschreibung;
    QString datum;
    QString kategorie;
    bool benachrichtigen = false;
    QString datumBenachrichtigen;
    int wiederkehrendPosition = 0;
    QString intervall;
    QString dauer;
    QString anwendung;
    QString meldungstext;
};

// Prüft die Felder in der Reihenfolge des Editors; eine Beanstandung (oder
// "Nein" auf die Frage nach einer vergangenen Erinnerung) meldet sie über die
// Oberfläche und liefert nullopt: dann wird nichts gespeichert.
std::optional<EreignisEingabe> EditorFelderPrüfen(Programm& p, const EditorFelder& f);

// Die Felder für ein neues Ereignis: heute als Datum, alles andere leer.
EditorFelder NeuesEreignisFelder(const Programm& p);
// Die Felder für Ereignis n; Werte, die nicht passen, in sicherer Form.
EditorFelder EreignisFelder(const Programm& p, qint32 n);

// Wenn die Erinnerung leer ist, bekommt sie das Datum des Termins.
QString ErinnerungAusTermin(const QString& datum, const QString& erinnerung);

// --- Datumswahl -----------------------------------------------------------------

// "01 Januar" bis "12 Dezember".
QStringList MonatsListe();
// Die 21 Jahre um das Jahr herum, aufsteigend.
QStringList JahresListe(int jahr);

// Wo der 1. eines Monats im Raster steht (Montag 0 bis Sonntag 6) und wie
// viele Tage der Monat hat.
struct MonatsRaster {
    int versatz = 0;
    int tage = 0;
    // Knopf i zeigt Tag i - versatz + 1, wenn der im Monat liegt, sonst 0.
    int TagVon(int knopf) const;
    int Zeilen() const { return (versatz + tage + 6) / 7; }
};
MonatsRaster MonatsRasterBerechnen(int jahr, int monat);

enum class TagFarbe { Werktag, Wochenende, Heute };
TagFarbe TagFarbeVon(const QDate& tag, const QDate& heute);

// Der Text nach einem Klick auf einen Tag: "dd.mm.yyyy", mit der Uhrzeit des
// bisherigen Textes, wenn der ein gültiges Datum war.
QString TagGewählt(int tag, int monat, int jahr, const QString& bisher);

// --- Fenster "Ereignis erreicht" ------------------------------------------------

// Die ganzen Sekunden, die das Fenster noch offen bleibt: die Dauer (Text)
// seit dem Start (Text "dd.mm.yyyy hh:nn:ss") bis jetzt gezählt.
qint64 AusblendenRest(const QString& start, const QString& dauer, const QDateTime& jetzt);
QString AusblendenText(qint64 rest);
