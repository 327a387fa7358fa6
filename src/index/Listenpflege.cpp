/*
 * Keeps the index arrays in `p.index`, the main window's selection in `p.hauptfenster` and the
 * result list `p.ergebnisliste` consistent after entries are removed, added or reread. Removal
 * first compacts the index and clears the selection, then either trims the list's tail rows or
 * reruns the search through `ListeAktualisieren`. Rereading, quality rating and synchronisation
 * all mark the index as changed. Synchronisation adds files from each sync folder, asking before
 * it moves files into a target folder. It then removes entries whose files are gone, reports the
 * counts and updates the list.
 */
#include "Listenpflege.h"

#include "common/Fortschritt.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "common/Einstellungen.h"
#include "formats/Medien.h"
#include "index/Hinzufuegen.h"
#include "index/IndexLaden.h"
#include "index/Wechselmedien.h"
#include "platform/UiPort.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"
#include "search/SuchZustand.h"
#include "search/Suchfeld.h"

#include <QFileInfo>

namespace {

// Ohne Hauptfenster: kein Feld gewählt, nichts zu zeigen; der Suchlauf nimmt
// die gespeicherte Abfrage (oder, ohne Abfrage, alle Einträge).
class OhneFenster final : public SuchfeldOberfläche {
public:
    // Holds the `Programm` so the search text and field state can still be asked through the
    // callbacks in `p.suche`, each of which may be unset.
    explicit OhneFenster(Programm& p) : p_(p) {}
    QString Suchtext() override { return p_.suche.SuchtextLesen ? p_.suche.SuchtextLesen() : QString(); }
    void SuchtextSetzen(const QString&) override {}
    QString Suchfeld() override { return QStringLiteral("(Standardsuche)"); }
    // -1 means no field is chosen; `SuchfeldWählen` does nothing here, so `ListeAktualisieren`
    // never selects a field when no window is open.
    int SuchfeldIndex() override { return -1; }
    void SuchfeldWählen(int) override {}
    int SuchfeldFinden(const QString&) override { return -1; }
    bool SuchfeldAktiv() override { return p_.suche.SuchfeldAktiv && p_.suche.SuchfeldAktiv(); }
    void SuchfelderAktivieren() override {}
    void WerteFüllen(const QString&, int) override {}
    void Ergänzen() override {}
    void TimerStarten(int) override {}
    void TimerStoppen() override {}
    void Sanduhr(bool) override {}
    void VorschlägeAnzeigen(const VorschlagsAnzeige&) override {}
    QString BuchstabenFeld() override { return {}; }
    void EreignisseVerarbeiten() override {}

private:
    Programm& p_;
};

// Recomputes the selection from the list's current rows, then lets the view show it if a display
// callback is set.
void AuswahlFertig(Programm& p, ErgebnisListe& liste)
{
    AuswahlErmitteln(p, liste);
    if (liste.auswahlAnzeigen)
        liste.auswahlAnzeigen();
}

}  // namespace

// `einträge` holds 1-based entry numbers, and a 0 is skipped. The path, entry and hit arrays must
// each reach `IndexAnzahl`, or nothing happens.
void DateienEntfernenStarten(Programm& p, const Feld<qint32>& einträge)
{
    IndexZustand& x = p.index;
    const qint32 anzahl = x.IndexAnzahl;
    if (anzahl <= 0 || x.IndexPfade.obergrenze() < anzahl || x.IndexEintrag.obergrenze() < anzahl
        || x.IndexTreffer.obergrenze() < anzahl)
        return;

    // Erst alles markieren: eine ungültige Nummer lässt den Index unberührt.
    Feld<qint16> marken(anzahl);
    bool irgendeine = false;
    for (const qint32 n : einträge) {
        if (n == 0)
            continue;
        // A single out-of-range number aborts before anything has moved; a duplicate only marks
        // the same slot twice.
        if (n < 1 || n > anzahl)
            return;
        marken[n] = -1;
        irgendeine = true;
    }
    if (!irgendeine)
        return;

    // Stabil verdichten: die Übrigen rücken in ihrer Reihenfolge nach vorn.
    qint32 neu = 0;
    // Example with 5 entries, removing 2 and 4: 1 stays, 3 moves to 2, 5 moves to 3, and
    // `IndexAnzahl` becomes 3.
    for (qint32 j = 1; j <= anzahl; ++j) {
        if (marken[j] == -1)
            continue;
        ++neu;
        if (neu != j) {
            x.IndexPfade[neu] = std::move(x.IndexPfade[j]);
            x.IndexEintrag[neu] = std::move(x.IndexEintrag[j]);
            x.IndexTreffer[neu] = x.IndexTreffer[j];
        }
    }
    x.IndexAnzahl = neu;
    IndexFelderNachEntfernen(x);

    HauptfensterZustand& h = p.hauptfenster;
    // The old selection names entry numbers that have just shifted, so it is emptied rather than
    // kept.
    h.AuswahlPositionen = Feld<qint32>{0};
    h.AuswahlEinträge = Feld<qint32>{0};
    h.AuswahlAnzahl = 0;

    ListeEinträgeEntfernen(p, marken);
}

// `marken` uses -1 for each removed entry number, as built by `DateienEntfernenStarten`. The list
// either loses its tail rows or runs the search again.
void ListeEinträgeEntfernen(Programm& p, const Feld<qint16>& marken)
{
    p.index.IndexGeändert = true;
    ErgebnisListe& liste = p.ergebnisliste;
    if (liste.rowCount() == 0) {
        ListeAktualisieren(p, 0);
        return;
    }
    // Nur entfernte Einträge, die die letzten Zeilen sind, gehen ohne neue Suche.
    const QList<qint32>& zeilen = liste.Zeilen();
    qsizetype bleiben = zeilen.size();
    // Walking the marks from the highest number down, each removed entry must equal the current
    // last row. With rows [3,7,9] and 7 and 9 removed, `bleiben` ends at 1 and only row 3 is left.
    // If 5 is removed instead, it does not match 9, so the search reruns.
    for (qsizetype e = marken.obergrenze(); e >= 1; --e) {
        if (marken[e] != -1)
            continue;
        if (bleiben == 0 || zeilen[bleiben - 1] != e) {
            ListeAktualisieren(p, 0);
            return;
        }
        --bleiben;
    }
    if (bleiben < zeilen.size())
        liste.ZeilenSetzen(zeilen.mid(0, bleiben));
    if (liste.dateiAnzahlAnzeigen)
        liste.dateiAnzahlAnzeigen();
    AuswahlFertig(p, liste);
}

// A nonzero `modus` allows autocomplete during both phases; afterwards it is always re-enabled and
// `SucheSofort` is cleared. Without a window interface, the `OhneFenster` object answers for it.
void ListeAktualisieren(Programm& p, qint16 modus)
{
    SuchZustand& s = p.suche;
    OhneFenster ohne(p);
    SuchfeldOberfläche& o = s.oberfläche ? *s.oberfläche : static_cast<SuchfeldOberfläche&>(ohne);
    const bool ergänzen = modus != 0;

    // Erst die Werteliste des Felds neu, ohne dass das schon sucht …
    s.SucheÄnderungGesperrt = true;
    s.SucheSofort = true;
    s.AutoCompleteErlaubt = ergänzen;
    if (o.SuchfeldAktiv() && o.SuchfeldIndex() < 0)
        o.SuchfeldWählen(0);
    else
        SuchfeldGewählt(p, o);

    // … dann die Suche sofort.
    s.SucheÄnderungGesperrt = false;
    s.SucheSofort = true;
    s.AutoCompleteErlaubt = ergänzen;
    SuchtextGeändert(p, o, SuchtextAnlass::Programm);
    s.SucheSofort = false;
    s.AutoCompleteErlaubt = true;
}

// The new entries are the last `anzahl` in the index. With `IndexAnzahl` 100 and `anzahl` 3, every
// row whose entry is above 97 is selected. If the list has fewer rows than `anzahl`, nothing is
// selected and only the selection state is recomputed.
void NeueInListeMarkieren(Programm& p, qint32 anzahl)
{
    ErgebnisListe& liste = p.ergebnisliste;
    const int zeilen = liste.rowCount();
    int unterste = -1;
    if (anzahl >= 0 && zeilen >= anzahl) {
        const qint64 grenze = qint64(p.index.IndexAnzahl) - anzahl;
        QList<int> wahl;
        // Scanning from the bottom and prepending keeps `wahl` in ascending row order, and the
        // first hit is the bottom-most new row.
        for (int z = zeilen - 1; z >= 0; --z) {
            if (liste.Eintrag(z) > grenze) {
                wahl.prepend(z);
                if (unterste < 0)
                    unterste = z;
            }
        }
        liste.ZeilenAuswählen(wahl);
    }
    AuswahlFertig(p, liste);
    if (unterste >= 0) {
        // `NoUpdate` moves the current row to that bottom-most new row without disturbing the
        // selection just made.
        liste.auswahl.setCurrentIndex(liste.index(unterste, 0), QItemSelectionModel::NoUpdate);
        if (liste.zurAuswahlRollen)
            liste.zurAuswahlRollen();
    }
}

// `vorher` is the entry count before adding, so the new entries are `vorher+1` through
// `IndexAnzahl`.
void NeueAlsAuswahl(Programm& p, qint32 vorher)
{
    const qint32 anzahl = p.index.IndexAnzahl - vorher;
    if (vorher < 0 || anzahl < 1)
        return;
    NeueInListeMarkieren(p, anzahl);
    HauptfensterZustand& h = p.hauptfenster;
    // If the list did not show all new entries, the selection is overwritten to name every one of
    // them by number, with no list positions.
    if (h.AuswahlAnzahl == anzahl)
        return;
    // Nicht alle stehen in der Liste: die Auswahl nennt sie trotzdem.
    h.AuswahlEinträge = Feld<qint32>(anzahl);
    for (qint32 k = 1; k <= anzahl; ++k)
        h.AuswahlEinträge[k] = vorher + k;
    h.AuswahlPositionen = Feld<qint32>{0};
    h.AuswahlAnzahl = anzahl;
}

namespace {

// Liest die Einträge einträge[1..anzahl] mit der Maske aus Mp3TagLesen neu, mit
// Fortschrittsfenster; ein nicht erreichbarer wird übersprungen, Abbrechen
// behält, was schon gelesen ist.
void EinträgeNeuLesen(Programm& p, const Feld<qint32>& einträge, qint32 anzahl)
{
    // `EinträgeNeuLesen` lists `einträge[1..anzahl]` and skips invalid entry numbers. Cancelling
    // the progress window or the unavailability prompt stops the loop, keeping what was already
    // reread.
    const LaufwerkeEinmalLesen laufwerke(p);
    FortschrittZeigenStarten(p, anzahl, true, true, true, QStringLiteral("Lese Dateien"));
    const QString maske = MedienMaske(p.einstellungen.strEinstellungenMp3TagLesen);
    // File information is read only when the third character of the tag-reading setting is "1";
    // that flag is passed for both file-info arguments.
    const bool dateiInfo = p.einstellungen.strEinstellungenMp3TagLesen.mid(2, 1) == QLatin1String("1");
    IndexZustand& index = p.index;
    for (qint32 k = 1; k <= anzahl && einträge.gültig(k); ++k) {
        const qint32 e = einträge[k];
        if (!index.EintragGültig(e))
            continue;
        if (!FortschrittZeigen(p, k, index.IndexPfade[e]))
            break;
        const NichtVerfügbarAntwort verfügbar = DateiNichtVerfügbarPrüfen(p, e, true);
        if (verfügbar == NichtVerfügbarAntwort::Überspringen)
            continue;
        if (verfügbar == NichtVerfügbarAntwort::Abbrechen)
            break;
        // The index counts as changed as soon as any entry is about to be reread, even if that
        // read yields the old values.
        index.IndexGeändert = true;
        index.IndexEintrag[e] = MedienInfosLesen(p, index.IndexPfade[e], index.IndexEintrag[e], maske, false, dateiInfo,
                                                 dateiInfo, MedienUmgebungFürIndex(p));
    }
    FortschrittZeigenBeenden(p);
}

} // namespace

// Does nothing without a selection. Setting 1 refreshes only the selected rows in place; any other
// value reruns the whole search.
void DateiInfosNeuLesen(Programm& p)
{
    const HauptfensterZustand& h = p.hauptfenster;
    const qint32 anzahl = h.AuswahlAnzahl;
    if (anzahl < 1)
        return;
    // Eine Kopie: das Fortschrittsfenster lässt Ereignisse zu, die die Auswahl ändern können.
    const Feld<qint32> einträge = h.AuswahlEinträge;
    EinträgeNeuLesen(p, einträge, anzahl);
    if (p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor == 1)
        AuswahlZeilenAktualisieren(p, p.ergebnisliste, einträge, anzahl);
    else
        ListeAktualisieren(p, 0);
}

// Builds the list 1..`IndexAnzahl` so every entry is reread, then reruns the search.
void IndexNeuEinlesen(Programm& p)
{
    // Die Anzahl zählt, wie sie beim Start des Laufs ist.
    const qint32 anzahl = p.index.IndexAnzahl;
    Feld<qint32> alle(anzahl);
    for (qint32 n = 1; n <= anzahl; ++n)
        alle[n] = n;
    EinträgeNeuLesen(p, alle, anzahl);
    ListeAktualisieren(p, 0);
}

// Ratings 1 to 10 are stored reversed as 11 minus the rating, so 1 becomes 10 and 10 becomes 1.
// Selected numbers outside the index are skipped, but the index is marked changed either way.
void QualitätSetzen(Programm& p, qint32 index)
{
    const HauptfensterZustand& h = p.hauptfenster;
    if (h.AuswahlAnzahl < 1 || index < 1 || index > 10)
        return;
    IndexZustand& x = p.index;
    for (qint32 k = 1; k <= h.AuswahlAnzahl && h.AuswahlEinträge.gültig(k); ++k) {
        const qint32 e = h.AuswahlEinträge[k];
        if (e >= 1 && e <= x.IndexAnzahl && x.IndexEintrag.gültig(e))
            x.IndexEintrag[e].Datei_Qualität = qint16(11 - index);
    }
    x.IndexGeändert = true;
}

namespace {

// Builds the status line; on cancel the caller passes 0 removed.
QString SyncStatus(bool fertig, qint32 entfernt, qint32 hinzugefügt)
{
    return (fertig ? QStringLiteral("Synchronisation fertig: ") : QStringLiteral("Synchronisation abgebrochen: "))
        + QString::number(entfernt) + QStringLiteral(" Datei(en) entfernt, ") + QString::number(hinzugefügt)
        + QStringLiteral(" Datei(en) hinzugefügt");
}

// Wirklich fort ist eine Datei nur, wenn ihr Laufwerk da ist und sie dort fehlt;
// ein nicht erreichbares Laufwerk oder Netz sagt nichts über die Datei.
bool DateiFort(Programm& p, const QString& pfad)
{
    if (DateiOderTrackExistiert(p, pfad))
        return false;
    // A path with no recognisable drive is never treated as gone.
    const QString laufwerk = LaufwerkVonPfad(p, pfad);
    return !laufwerk.isEmpty() && LaufwerkBereit(p, laufwerk) == -1;
}

const QString SyncZielordner = QStringLiteral("Synchronisation\\Zielordner");

// Ein Eintrag der Liste: Indexdatei, Sync-Ordner und Zielordner, getrennt
// durch NUL, das in keinem Pfad stehen kann.
QString SyncZielordnerEintrag(const Programm& p, const QString& syncOrdner, const QString& zielordner)
{
    // The index file's absolute path forms the key's first part, so the same file named through
    // different relative paths shares one permission.
    const QString index = QFileInfo(p.einstellungen.strEinstellungenDateiname).absoluteFilePath();
    return index + QChar(0) + syncOrdner + QChar(0) + zielordner;
}

// Vor dem ersten Verschieben eines Sync-Ordners: erlaubt, oder der Benutzer
// erlaubt es jetzt. Nur ein Ja wird behalten, zu den Ordnern, wie sie in der
// Indexdatei stehen; die Frage nennt sie, wie sie gelten.
bool SyncZielordnerFreigeben(Programm& p, const QString& syncOrdner, const QString& zielordner,
                             const QString& syncGanz, const QString& zielGanz)
{
    // A stored permission skips the question; a No is not stored, so the question comes again on
    // the next move.
    if (SyncZielordnerErlaubt(p, syncOrdner, zielordner))
        return true;
    const Antwort a = p.ui.Meldung(
        QStringLiteral("Die Index-Datei '") + p.einstellungen.strEinstellungenDateiname
            + QStringLiteral("' möchte beim Synchronisieren neue Dateien aus dem Ordner '") + syncGanz
            + QStringLiteral("' in den Ordner '") + zielGanz + QStringLiteral("' verschieben.\n\n")
            + QStringLiteral("Sollen Dateien auf diesem Computer in diesen Ordner verschoben werden dürfen?"),
        MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein, 2);
    if (a != Antwort::Ja)
        return false;
    SyncZielordnerErlauben(p, syncOrdner, zielordner);
    return true;
}

}  // namespace

bool SyncZielordnerErlaubt(Programm& p, const QString& syncOrdner, const QString& zielordner)
{
    return ErlaubnisVorhanden(p, SyncZielordner, SyncZielordnerEintrag(p, syncOrdner, zielordner));
}

void SyncZielordnerErlauben(Programm& p, const QString& syncOrdner, const QString& zielordner)
{
    ErlaubnisHinzufügen(p, SyncZielordner, SyncZielordnerEintrag(p, syncOrdner, zielordner));
}

// Nothing when `SyncKeine` is 1. The loop stops at the first sync folder with no target slot, and
// empty targets get no permission.
void SyncZielordnerDerOptionenErlauben(Programm& p, const IndexOptionen& o)
{
    if (o.SyncKeine == 1)
        return;
    for (qsizetype i = 1; i <= o.SyncOrdner.obergrenze() && o.SyncZielordner.gültig(i); ++i)
        if (!o.SyncZielordner[i].isEmpty())
            SyncZielordnerErlauben(p, o.SyncOrdner[i], o.SyncZielordner[i]);
}

// Adds each sync folder, then, unless cancelled and if `SyncEntfernen` is 1, removes entries whose
// files are gone. It reports the counts and updates the list; `fensterBeruhigen` runs before the
// progress window closes.
void IndexSynchronisieren(Programm& p, const std::function<void()>& fensterBeruhigen)
{
    const LaufwerkeEinmalLesen laufwerke(p);
    IndexZustand& x = p.index;
    const IndexOptionen& o = p.indexOptionen;
    const qint32 start = x.IndexAnzahl;
    qint32 hinzugefügt = 0, entfernt = 0;
    bool abgebrochen = false;

    if (o.SyncKeine == 1) {
        // Danach geht es weiter: auch ohne Ordner gehen die Einträge, deren Dateien fort sind.
        p.ui.Meldung(QStringLiteral("Diese Funktion synchronisiert Ordner mit dem Index und entfernt nicht mehr "
                                    "vorhandene Dateien.\n\nSie haben jedoch noch keine Ordner zum Synchronisieren "
                                    "angegeben.\nKlicken Sie dazu einfach in den 'Optionen' auf 'Index-Optionen'."),
                     MeldungsSymbol::Information);
    } else {
        for (qsizetype i = 1; i <= o.SyncOrdner.obergrenze(); ++i) {
            // Ein leerer Eintrag ist kein Ordner (er würde zur Wurzel des Dateisystems).
            const QString syncOrdner = o.SyncOrdner[i];
            if (syncOrdner.trimmed().isEmpty())
                continue;
            const bool unter = o.SyncUnterordner.gültig(i) && o.SyncUnterordner[i] == 1;
            const QString ziel = o.SyncZielordner.gültig(i) ? o.SyncZielordner[i] : QString();
            // Ein relativer Sync-Ordner (von Hand in der Indexdatei) gilt vom
            // Ordner der Indexdatei aus, ein relativer Zielordner vom
            // Sync-Ordner aus (das Hinzufügen nimmt ihn so): nie vom
            // Arbeitsordner des Programms.
            QString ordner = GanzerPfadNebenDatei(p.einstellungen.strEinstellungenDateiname, syncOrdner);
            const QString ganzesZiel = GanzerPfadIn(ordner, ziel);
            if (EinfachOrdnerHinzufügen(p, ordner, { .unterordner = unter, .markieren = true }, ziel, o.SyncNichtBei,
                                        [&, syncGanz = ordner] {
                                            return SyncZielordnerFreigeben(p, syncOrdner, ziel, syncGanz, ganzesZiel);
                                        })
                == 0) {
                abgebrochen = true;
                break;
            }
        }
    }
    // Counted even after a cancel, since entries added before it stay in the index.
    hinzugefügt = x.IndexAnzahl - start;

    if (!abgebrochen) {
        // The skip-all answer is reset to 0 before this pass checks for missing files.
        p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
        const qint32 vorher = x.IndexAnzahl;
        if (x.IndexAnzahl > 0 && o.SyncEntfernen == 1) {
            const qint32 anzahl = x.IndexAnzahl;
            Feld<qint32> fort(anzahl);
            qint32 gefunden = 0;
            FortschrittZeigenStarten(p, anzahl, true, true, false, QStringLiteral("Datei-Existenzen prüfen"));
            for (qint32 c = 1; c <= anzahl && !abgebrochen; ++c) {
                if (!FortschrittZeigen(p, c, QString())) {
                    abgebrochen = true;
                    break;
                }
                const NichtVerfügbarAntwort antwort = DateiNichtVerfügbarPrüfen(p, c, false);
                if (antwort == NichtVerfügbarAntwort::Abbrechen)
                    abgebrochen = true;
                else if (antwort == NichtVerfügbarAntwort::Weiter && x.IndexPfade.gültig(c) && DateiFort(p, x.IndexPfade[c])) {
                    // `fort` starts with zeros that `DateienEntfernenStarten` skips, so only
                    // entries marked here are removed.
                    fort[c] = c;
                    ++gefunden;
                }
            }
            // A cancel during the check removes nothing, even for files already found missing.
            if (!abgebrochen && gefunden > 0)
                DateienEntfernenStarten(p, fort);
        }
        if (!abgebrochen) {
            // `DateienEntfernenStarten` may remove nothing, for example if an array is too short,
            // so the count comes from `IndexAnzahl` and not from `gefunden`.
            entfernt = vorher - x.IndexAnzahl;
            FortschrittZeigenBeenden(p);
            p.ui.StatusAnzeigen(SyncStatus(true, entfernt, hinzugefügt), 0);
        }
    }
    if (abgebrochen)
        p.ui.StatusAnzeigen(SyncStatus(false, 0, hinzugefügt), 0);

    if (fensterBeruhigen)
        fensterBeruhigen();
    FortschrittZeigenBeenden(p);

    ErgebnisListe& liste = p.ergebnisliste;
    // After a removal the search always reruns, then the new entries are marked. With only
    // additions the list is extended with them; otherwise just the selection is shown.
    if (entfernt > 0) {
        // Nach dem Entfernen läuft die Suche immer neu.
        ListeAktualisieren(p, 0);
        if (hinzugefügt > 0)
            NeueInListeMarkieren(p, hinzugefügt);
        if (liste.dateiAnzahlAnzeigen)
            liste.dateiAnzahlAnzeigen();
        AuswahlFertig(p, liste);
    } else if (hinzugefügt > 0) {
        ListeNachführen(p, true, true, hinzugefügt);
    } else if (liste.auswahlAnzeigen) {
        liste.auswahlAnzeigen();
    }
}
