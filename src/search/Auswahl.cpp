/*
 * Keeps the result list's selection and a snapshot of it in p.hauptfenster in step: AuswahlAnzahl,
 * plus 1-based AuswahlEinträge (index entries) and AuswahlPositionen (row + 1). Each menu command
 * changes the list's selection model, then Fertig rebuilds the snapshot through AuswahlErmitteln
 * and calls the list's auswahlAnzeigen if one is set. AuswahlBeschreibungErmitteln,
 * SuchtextDerAuswahl, GleicheAuswählen, AbHier/BisHierAuswählen and DateinamenText read only that
 * snapshot, so they see the state of the last AuswahlErmitteln call.
 */
#include "Auswahl.h"

#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "search/Ergebnisliste.h"

// Ranges are clipped to [0, rowCount) and merged through the flag array, so each row appears once
// in ascending order; ranges 2..5 and 4..7 give 2,3,4,5,6,7.
QList<int> AusgewählteZeilen(const ErgebnisListe& liste)
{
    // Bereiche können sich nach Strg-Klicks überlappen: erst markieren, dann der Reihe nach lesen.
    const int zeilen = liste.rowCount();
    std::vector<bool> gewählt(std::size_t(std::max(zeilen, 0)), false);
    bool irgendeine = false;
    for (const QItemSelectionRange& r : liste.auswahl.selection()) {
        for (int z = std::max(r.top(), 0); z <= r.bottom() && z < zeilen; ++z)
            gewählt[std::size_t(z)] = true;
        irgendeine = true;
    }
    QList<int> ergebnis;
    if (!irgendeine)
        return ergebnis;
    for (int z = 0; z < zeilen; ++z)
        if (gewählt[std::size_t(z)])
            ergebnis << z;
    return ergebnis;
}

// Slot k+1 of both arrays belongs to the k-th selected row; rows 0 and 3 give AuswahlAnzahl 2,
// AuswahlEinträge [Eintrag(0), Eintrag(3)] and AuswahlPositionen [1, 4].
void AuswahlErmitteln(Programm& p, const ErgebnisListe& liste)
{
    HauptfensterZustand& h = p.hauptfenster;
    const QList<int> zeilen = AusgewählteZeilen(liste);
    h.AuswahlAnzahl = qint32(zeilen.size());
    if (zeilen.isEmpty()) {
        h.AuswahlEinträge = Feld<qint32>{0};
        h.AuswahlPositionen = Feld<qint32>{0};
        return;
    }
    h.AuswahlEinträge.dimensionieren(zeilen.size(), false);
    h.AuswahlPositionen.dimensionieren(zeilen.size(), false);
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        h.AuswahlEinträge[k + 1] = liste.Eintrag(zeilen[k]);
        h.AuswahlPositionen[k + 1] = zeilen[k] + 1;
    }
}

namespace {

QString OrdnerVon(const Programm& p, qint32 e)
{
    return p.index.IndexPfade.gültig(e) ? PfadZurückgeben(p.index.IndexPfade[e]) : QString();
}

void Fertig(Programm& p, ErgebnisListe& liste)
{
    AuswahlErmitteln(p, liste);
    if (liste.auswahlAnzeigen)
        liste.auswahlAnzeigen();
}

}  // namespace

AuswahlBeschreibung AuswahlBeschreibungErmitteln(const Programm& p)
{
    const HauptfensterZustand& h = p.hauptfenster;
    AuswahlBeschreibung b;
    const qint32 n = h.AuswahlAnzahl;
    // With nothing selected, no flag is set: the heading is plain and the action frame stays
    // hidden.
    if (n < 1) {
        b.überschrift = p.index.IndexAnzahl == 0
            ? QStringLiteral("Fügen Sie Dateien zum Index hinzu, um dieses Programm zu nutzen.")
            : QStringLiteral("Markieren Sie eine Datei, um ihre Beschreibung anzuzeigen und weitere Funktionen zu aktivieren.");
        return b;
    }
    b.fett = true;
    b.überschriftVerweis = true;
    b.aktionen = true;
    if (n == 1) {
        const qint32 e = h.AuswahlEinträge[1];
        // An entry number outside IndexPfade gives an empty path instead of failing.
        const QString pfad = p.index.IndexPfade.gültig(e) ? p.index.IndexPfade[e] : QString();
        b.überschrift = DateinameVonPfad(pfad);
        b.ordner = PfadZurückgeben(pfad);
        b.ordnerVerweis = true;
        return b;
    }
    b.überschrift = QStringLiteral("Es wurden ") + QString::number(n) + QStringLiteral(" Dateien gewählt.");
    // Die Ordnerzeile nur, wenn jeder Ordner mit dem vorigen beginnt (derselbe
    // oder darunter); sie nennt dann den Ordner der letzten Datei.
    for (qint32 i = 2; i <= n && i <= h.AuswahlEinträge.obergrenze(); ++i) {
        const QString a = OrdnerVon(p, h.AuswahlEinträge[i]);
        const QString vorher = OrdnerVon(p, h.AuswahlEinträge[i - 1]);
        if (!a.startsWith(vorher, Qt::CaseInsensitive))
            break;
        if (i == n) {
            b.ordner = a;
            b.ordnerVerweis = true;
        }
    }
    return b;
}

void AlleAuswählen(Programm& p, ErgebnisListe& liste)
{
    // ClearAndSelect with Rows replaces any previous selection. An empty list is left unselected,
    // but the snapshot is still rebuilt.
    if (liste.rowCount() > 0 && liste.columnCount() > 0)
        liste.auswahl.select(QItemSelection(liste.index(0, 0), liste.index(liste.rowCount() - 1, liste.columnCount() - 1)),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Fertig(p, liste);
}

void KeineAuswählen(Programm& p, ErgebnisListe& liste)
{
    liste.auswahl.clearSelection();
    Fertig(p, liste);
}

// Walks all rows and skips each one that matches the next entry of the ascending selected list,
// which gives the complement in one pass. This relies on AusgewählteZeilen returning sorted rows.
void AuswahlUmkehren(Programm& p, ErgebnisListe& liste)
{
    const QList<int> gewählt = AusgewählteZeilen(liste);
    QList<int> neu;
    qsizetype j = 0;
    for (int z = 0; z < liste.rowCount(); ++z) {
        if (j < gewählt.size() && gewählt[j] == z) {
            ++j;
            continue;
        }
        neu << z;
    }
    liste.ZeilenAuswählen(neu);
    Fertig(p, liste);
}

void AbHierAuswählen(Programm& p, ErgebnisListe& liste)
{
    const HauptfensterZustand& h = p.hauptfenster;
    // The snapshot's last position is the highest selected row, because positions are ascending.
    // With rows 2 and 5 selected, ab is 5 and rows 5 up to the end are added in Select mode, so
    // the existing selection stays.
    if (h.AuswahlAnzahl >= 1 && h.AuswahlPositionen.gültig(h.AuswahlAnzahl)) {
        const int ab = h.AuswahlPositionen[h.AuswahlAnzahl] - 1;
        QList<int> z;
        for (int i = std::max(ab, 0); i < liste.rowCount(); ++i)
            z << i;
        liste.ZeilenAuswählen(z, QItemSelectionModel::Select);
    }
    Fertig(p, liste);
}

void BisHierAuswählen(Programm& p, ErgebnisListe& liste)
{
    const HauptfensterZustand& h = p.hauptfenster;
    if (h.AuswahlAnzahl >= 1 && h.AuswahlPositionen.gültig(h.AuswahlAnzahl)) {
        // Same anchor as AbHierAuswählen; with the highest selected row at 5, rows 0 to 5 are
        // added to the selection.
        const int bis = h.AuswahlPositionen[h.AuswahlAnzahl] - 1;
        QList<int> z;
        for (int i = 0; i <= bis && i < liste.rowCount(); ++i)
            z << i;
        liste.ZeilenAuswählen(z, QItemSelectionModel::Select);
    }
    Fertig(p, liste);
}

QString GleicherWert(const Programm& p, qint32 e, GleichesFeld feld)
{
    if (!p.index.IndexEintrag.gültig(e))
        return {};
    const IndexEintrag& x = p.index.IndexEintrag[e];
    // Jeder Eintrag nach seinem eigenen Zustand: mit ID3v1-Tag dessen Feld, sonst das aus ID3v2.
    const bool v1 = x.TAG_Gelesen[0] == 1;
    switch (feld) {
    case GleichesFeld::Titel: return v1 ? x.Tag_ID3v1_Titel : x.Tag_ID3v2_TIT2;
    case GleichesFeld::Interpret: return v1 ? x.Tag_ID3v1_Interpret : x.Tag_ID3v2_TPE1;
    case GleichesFeld::Album: return v1 ? x.Tag_ID3v1_Album : x.Tag_ID3v2_TALB;
    case GleichesFeld::Ordner: return OrdnerVon(p, e);
    }
    return {};
}

std::optional<QString> SuchtextDerAuswahl(Programm& p, GleichesFeld feld)
{
    const HauptfensterZustand& h = p.hauptfenster;
    if (h.AuswahlAnzahl != 1) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Datei."), MeldungsSymbol::Information);
        return std::nullopt;
    }
    return GleicherWert(p, h.AuswahlEinträge[1], feld);
}

void GleicheAuswählen(Programm& p, ErgebnisListe& liste, GleichesFeld feld)
{
    const HauptfensterZustand& h = p.hauptfenster;
    if (h.AuswahlAnzahl != 1) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Datei."), MeldungsSymbol::Information);
        return;
    }
    const auto wert = [&](qint32 e) { return GleicherWert(p, e, feld); };
    // The key comes from the single snapshot entry. Every row is then compared through TextGleich,
    // and the matching rows are passed to ZeilenAuswählen.
    const QString schlüssel = wert(h.AuswahlEinträge[1]);
    QList<int> z;
    for (int i = 0; i < liste.rowCount(); ++i)
        if (TextGleich(wert(liste.Eintrag(i)), schlüssel))
            z << i;
    liste.ZeilenAuswählen(z);
    Fertig(p, liste);
}

std::optional<QString> DateinamenText(Programm& p)
{
    const HauptfensterZustand& h = p.hauptfenster;
    if (h.AuswahlAnzahl < 1) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Datei."), MeldungsSymbol::Information);
        return std::nullopt;
    }
    QStringList pfade;
    // The loop stops at the array's valid bounds, even if AuswahlAnzahl claims more entries.
    for (qint32 k = 1; k <= h.AuswahlAnzahl && h.AuswahlEinträge.gültig(k); ++k) {
        const qint32 e = h.AuswahlEinträge[k];
        // Entries above IndexAnzahl are skipped. If every entry is skipped, the result is an empty
        // text, not nullopt.
        if (p.index.IndexPfade.gültig(e) && e <= p.index.IndexAnzahl)
            pfade << p.index.IndexPfade[e];
    }
    return pfade.join(QStringLiteral("\r\n"));
}
