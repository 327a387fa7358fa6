/*
 * A Qt table model of the search results in which each row holds only an index entry number. Cell
 * texts are read through IndexFeldZurückgeben when the view asks for them. Icon numbers are
 * fetched lazily per row and cached in symbole_, where -2 means not yet fetched. ListeErstellen
 * rebuilds the rows from the hit flags of the last search, restores the selection for entries that
 * are still hits, and then calls the optional interface callbacks. ZeilenSetzen either resets the
 * model or reuses rows with insert, remove and change signals.
 */
#include "Ergebnisliste.h"

#include "Feldvokabular.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "search/Auswahl.h"
#include "search/DateiSymbole.h"
#include <algorithm>

ErgebnisListe::ErgebnisListe(Programm& p) : auswahl(this), p_(p) {}

int ErgebnisListe::rowCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : int(zeilen_.size());
}

int ErgebnisListe::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : int(ansicht.spalten.size());
}

QString ErgebnisListe::Zelltext(int zeile, int spalte) const
{
    if (zeile < 0 || zeile >= zeilen_.size() || spalte < 0 || spalte >= ansicht.spalten.size())
        return {};
    const ErgebnisSpalte& s = ansicht.spalten[spalte];
    // The "i" column shows no text, only its icon through SymbolRolle. A "b" column reads the
    // user-defined field; every other column uses its title as the field name.
    if (s.marke == QLatin1String("i"))
        return {};
    const QString feld = s.marke == QLatin1String("b") ? QStringLiteral("Benutzerdefiniert") : s.titel;
    QString wert;
    int art = 0;
    // SpaltenBeideTags is passed as the fallback flag, so a tag column may show the other tag's
    // value. The returned value type is not used here.
    IndexFeldZurückgeben(p_, zeilen_[zeile], feld, Anzeigeform, p_.indexOptionen.SpaltenBeideTags, wert, art);
    return wert;
}

QVariant ErgebnisListe::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid() || index.row() >= zeilen_.size() || index.column() >= ansicht.spalten.size())
        return {};
    switch (rolle) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Zelltext(index.row(), index.column());
    case EintragRolle:
        return zeilen_[index.row()];
    case SymbolRolle: {
        if (ansicht.spalten[index.column()].marke != QLatin1String("i") || p_.indexOptionen.SpaltenSymbole != 1)
            return {};
        // symbole_ is mutable so that the const data() can fill the cache.
        qint32& symbol = symbole_[index.row()];
        // Erst eine sichtbare Zeile fragt den Zwischenspeicher der Endungen.
        if (symbol == -2) {
            const qint32 e = zeilen_[index.row()];
            // An entry with no valid path gets -1 without touching the extension cache.
            symbol = p_.index.IndexPfade.gültig(e) ? ZurDateiSymbolListeHinzufügen(p_, p_.index.IndexPfade[e], false) : -1;
        }
        return symbol;
    }
    default:
        return {};
    }
}

QVariant ErgebnisListe::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung != Qt::Horizontal || rolle != Qt::DisplayRole || abschnitt < 0 || abschnitt >= ansicht.spalten.size())
        return {};
    return ansicht.spalten[abschnitt].titel;
}

void ErgebnisListe::SpaltenÜbernehmen(const SpaltenAnsicht& neu)
{
    QList<int> gewählt;
    // A model reset clears the selection model, so the selected rows are saved first and selected
    // again by row number. ZeilenAuswählen needs them in ascending order, hence the sort.
    const QModelIndexList zeilen = auswahl.selectedRows();
    for (const QModelIndex& i : zeilen)
        gewählt << i.row();
    std::sort(gewählt.begin(), gewählt.end());
    beginResetModel();
    ansicht = neu;
    endResetModel();
    ZeilenAuswählen(gewählt);
}

ErgebnisListe::Aufbau ErgebnisListe::ZeilenSetzen(const QList<qint32>& einträge)
{
    const qsizetype zeilen = zeilen_.size(), treffer = einträge.size();
    // Mehr als die Hälfte überzählig: ganz neu aufbauen statt überschreiben.
    if (zeilen > treffer && zeilen - treffer > treffer) {
        beginResetModel();
        zeilen_ = einträge;
        symbole_ = QList<qint32>(treffer, -2);
        endResetModel();
        return Aufbau::Geleert;
    }
    const qsizetype gemeinsam = std::min(zeilen, treffer);
    for (qsizetype i = 0; i < gemeinsam; ++i) {
        zeilen_[i] = einträge[i];
        // An overwritten row may now hold an entry with another extension, so its icon must be
        // fetched again.
        symbole_[i] = -2;
    }
    if (treffer > zeilen) {
        beginInsertRows({}, int(zeilen), int(treffer - 1));
        zeilen_ = einträge;
        symbole_.resize(treffer, -2);
        endInsertRows();
    } else if (treffer < zeilen) {
        beginRemoveRows({}, int(treffer), int(zeilen - 1));
        zeilen_.resize(treffer);
        symbole_.resize(treffer);
        endRemoveRows();
    }
    // All overwritten rows are reported as changed in one block from row 0 to the last shared row.
    if (gemeinsam > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(int(gemeinsam - 1), columnCount() - 1));
    return Aufbau::Wiederverwendet;
}

void ErgebnisListe::ZeilenNeuZeichnen(qint32 vonEintrag, qint32 bisEintrag)
{
    int erste = -1, letzte = -1;
    for (qsizetype i = 0; i < zeilen_.size(); ++i) {
        const qint32 e = zeilen_[i];
        if (e > bisEintrag)
            break;  // die Zeilen stehen aufsteigend
        if (e < vonEintrag)
            continue;
        if (erste < 0)
            erste = int(i);
        letzte = int(i);
        // Icons are marked for refetch only when the icon column is in use.
        if (p_.indexOptionen.SpaltenSymbole == 1)
            symbole_[i] = -2;
    }
    if (erste >= 0 && columnCount() > 0)
        emit dataChanged(index(erste, 0), index(letzte, columnCount() - 1));
}

void ErgebnisListe::Leeren()
{
    beginResetModel();
    zeilen_.clear();
    symbole_.clear();
    endResetModel();
}

void ErgebnisListe::ZeilenAuswählen(const QList<int>& zeilen, QItemSelectionModel::SelectionFlags art)
{
    QItemSelection auswahlNeu;
    const int spalten = columnCount();
    if (spalten > 0) {
        // Consecutive row numbers merge into one range. Rows 2,3,4,7 give the ranges 2–4 and 7–7.
        // A run is dropped whole if its first row is negative or its last row lies beyond the row
        // count.
        for (qsizetype i = 0; i < zeilen.size();) {
            qsizetype j = i;
            while (j + 1 < zeilen.size() && zeilen[j + 1] == zeilen[j] + 1)
                ++j;
            if (zeilen[i] >= 0 && zeilen[j] < zeilen_.size())
                auswahlNeu.append(QItemSelectionRange(index(zeilen[i], 0), index(zeilen[j], spalten - 1)));
            i = j + 1;
        }
    }
    auswahl.select(auswahlNeu, art | QItemSelectionModel::Rows);
}

// --- ListeErstellen ------------------------------------------------------------

void ListeErstellen(Programm& p, ErgebnisListe& liste, bool symboleZurücksetzen)
{
    // After the image list is emptied, every row's icon is refetched because ZeilenSetzen marks
    // the reused rows -2.
    if (symboleZurücksetzen)
        ZurDateiSymbolListeHinzufügen(p, QString(), true);

    const IndexZustand& x = p.index;
    const HauptfensterZustand& h = p.hauptfenster;
    // Die Markierungen kommen aus den Zeilen selbst, nicht aus den Auswahlfeldern.
    QList<qint32> alt;
    // The old selection is kept as entry numbers only if the index is not empty, something was
    // selected and keeping the selection is enabled. Entries above the current index count are
    // dropped. The rows ascend, so alt ascends too.
    if (x.IndexAnzahl != 0 && h.AuswahlAnzahl > 0 && h.AuswahlBeibehalten)
        for (const int zeile : AusgewählteZeilen(liste))
            if (const qint32 e = liste.Eintrag(zeile); e <= x.IndexAnzahl)
                alt << e;

    QList<qint32> einträge;
    if (x.TrefferLetzter > 0) {
        // The upper limit is the smallest of the last hit, the index count and the bound of the
        // hit array. The lower limit is at least 1. An entry counts as a hit when its IndexTreffer
        // value is positive.
        const qint32 bis = std::min<qint32>({x.TrefferLetzter, x.IndexAnzahl, qint32(x.IndexTreffer.obergrenze())});
        for (qint32 e = std::max<qint32>(x.TrefferErster, 1); e <= bis; ++e)
            if (x.IndexTreffer[e] > 0)
                einträge << e;
    }

    ProtokollSchreiben(p, QStringLiteral("ListeErstellen: Erstelle Liste (Datensätze %1 bis %2, %3 Spalten, %4 Markierungen) ")
                                  .arg(x.TrefferErster).arg(x.TrefferLetzter).arg(liste.columnCount()).arg(alt.size())
                              + JetztText(p.uhr), false);
    liste.ZeilenSetzen(einträge);

    // Beide Folgen steigen: ein Vorwärtslauf findet die alten Markierungen wieder.
    QList<int> wahl;
    if (!alt.isEmpty()) {
        // This is a two-pointer merge over two ascending lists. Example: einträge 2,5,9 and alt
        // 5,9 select rows 1 and 2. Entries outside alt's first..last range are skipped without
        // moving the pointer.
        qsizetype position = 0;
        for (qsizetype i = 0; i < einträge.size() && position < alt.size(); ++i) {
            const qint32 e = einträge[i];
            if (e < alt.first() || e > alt.last())
                continue;
            while (position < alt.size() && alt[position] < e)
                ++position;
            if (position < alt.size() && alt[position] == e) {
                wahl << int(i);
                ++position;
            }
        }
    }
    liste.ZeilenAuswählen(wahl);
    ProtokollSchreiben(p, QStringLiteral("ListeErstellen: Entferne Überzählige Einträge ") + JetztText(p.uhr), false);

    // AuswahlErmitteln runs after ZeilenAuswählen, so it sees the restored selection before the
    // callbacks scroll to it and show it.
    AuswahlErmitteln(p, liste);
    if (p.hauptfenster.AuswahlAnzahl > 0 && liste.zurAuswahlRollen)
        liste.zurAuswahlRollen();
    if (liste.auswahlAnzeigen)
        liste.auswahlAnzeigen();
    if (liste.dateiAnzahlAnzeigen)
        liste.dateiAnzahlAnzeigen();
}

void ListeZeilenAktualisieren(Programm&, ErgebnisListe& liste, qint32 vonEintrag, qint32 bisEintrag)
{
    // An empty range, where von is greater than bis, redraws nothing.
    if (vonEintrag > bisEintrag)
        return;
    liste.ZeilenNeuZeichnen(vonEintrag, bisEintrag);
}

void AuswahlZeilenAktualisieren(Programm& p, ErgebnisListe& liste, const Feld<qint32>& einträge, qsizetype anzahl)
{
    qint32 von = 0, bis = 0;
    // Slots start at 1 and stop at the smaller of anzahl and the array's upper bound. Numbers
    // below 1 are ignored. Example: entries 9,4,0,7 give von 4 and bis 9, so every row of entries
    // 4 to 9 is redrawn, including unselected ones in between.
    for (qsizetype i = 1; i <= std::min(anzahl, einträge.obergrenze()); ++i) {
        const qint32 e = einträge[i];
        if (e < 1)
            continue;
        von = von == 0 ? e : std::min(von, e);
        bis = std::max(bis, e);
    }
    if (von > 0)
        ListeZeilenAktualisieren(p, liste, von, bis);
}

QString DateiAnzahlText(const Programm& p, const ErgebnisListe& liste)
{
    return QString::number(p.index.IndexAnzahl) + QStringLiteral(" Datei(en) im Index\r\n")
        + QString::number(liste.rowCount()) + QStringLiteral(" Datei(en) gefunden");
}
