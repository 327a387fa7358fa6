#pragma once
// Die Ergebnisliste als Modell: jede Zeile hält nur ihre Eintragsnummer; die
// Zelltexte entstehen erst, wenn die Ansicht eine sichtbare Zeile zeichnet.
// Die Auswahl liegt im eigenen Auswahlmodell, das die Ansicht mitbenutzt.
#include "platform/Feld.h"
#include "search/Spalten.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>

#include <functional>

class Programm;

class ErgebnisListe : public QAbstractTableModel {
public:
    // Rolle der Bildnummer der Nummernspalte (ab 1; -1 ohne Symbol).
    static constexpr int SymbolRolle = Qt::UserRole + 1;
    // Rolle der Eintragsnummer einer Zeile (das "Tag" der Zeile).
    static constexpr int EintragRolle = Qt::UserRole + 2;

    explicit ErgebnisListe(Programm& p);

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

    // Die Eintragsnummern der Zeilen, in Zeilenreihenfolge.
    const QList<qint32>& Zeilen() const { return zeilen_; }
    qint32 Eintrag(int zeile) const { return zeile >= 0 && zeile < zeilen_.size() ? zeilen_[zeile] : 0; }
    // Der Text einer Zelle, wie ihn die Ansicht zeigt.
    QString Zelltext(int zeile, int spalte) const;

    QItemSelectionModel auswahl;
    // Die Spalten; nach einer Änderung SpaltenÜbernehmen rufen.
    SpaltenAnsicht ansicht;
    void SpaltenÜbernehmen(const SpaltenAnsicht& neu);

    // Was die Oberfläche nach dem Aufbau tut; leer = nichts.
    std::function<void()> zurAuswahlRollen;
    std::function<void()> auswahlAnzeigen;
    std::function<void()> dateiAnzahlAnzeigen;

    // Die Arbeit von ListeErstellen und ListeZeilenAktualisieren am Modell.
    enum class Aufbau { Geleert, Wiederverwendet };
    Aufbau ZeilenSetzen(const QList<qint32>& einträge);
    void ZeilenNeuZeichnen(qint32 vonEintrag, qint32 bisEintrag);
    void Leeren();
    // Wählt genau diese Zeilen (aufsteigend), in einer Änderung.
    void ZeilenAuswählen(const QList<int>& zeilen, QItemSelectionModel::SelectionFlags art = QItemSelectionModel::ClearAndSelect);

private:
    Programm& p_;
    QList<qint32> zeilen_;
    mutable QList<qint32> symbole_;  // -2: noch nicht geholt
};

// Baut die Liste aus den Treffern der letzten Suche neu; behält die Auswahl,
// wo dieselben Einträge noch Treffer sind.
void ListeErstellen(Programm& p, ErgebnisListe& liste, bool symboleZurücksetzen);
// Zeichnet die Zeilen der Einträge von..bis neu.
void ListeZeilenAktualisieren(Programm& p, ErgebnisListe& liste, qint32 vonEintrag, qint32 bisEintrag);
// Zeichnet die Zeilen der ersten anzahl Einträge neu, von der kleinsten bis zur
// größten Nummer: eine absteigend sortierte Liste liefert sie umgekehrt.
void AuswahlZeilenAktualisieren(Programm& p, ErgebnisListe& liste, const Feld<qint32>& einträge, qsizetype anzahl);
// Der Text von lblDateiAnzahl.
QString DateiAnzahlText(const Programm& p, const ErgebnisListe& liste);
