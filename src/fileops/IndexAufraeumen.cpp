/*
 * Finds suspect index entries for the cleanup dialog and carries out the actions the user assigns
 * to them. WähleMehrfache resets VerwaltungZustand and runs one of ten search methods over the
 * selected entries. Each hit fills zeilen together with the parallel lists VerwaltungDatei1 and
 * VerwaltungDatei2, where the second holds the partner or -1. AktionSetzen records an action code
 * per entry number in VerwaltungAktion, and AktionenFrage sums those codes up. AktionenAusführen
 * deletes, trashes or replaces files, removes every affected entry from the index, then resets the
 * state because entry numbers change after removal.
 */
#include "IndexAufraeumen.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "fileops/Loeschen.h"
#include "fileops/Umbenennen.h"
#include "formats/Medien.h"
#include "index/Wechselmedien.h"
#include "platform/Orte.h"
#include "platform/UiPort.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>

namespace {

QString PaarZeile(const QString& erster, const QString& zweiter)
{
    return QStringLiteral("'") + DateinameVonPfad(erster) + QStringLiteral("' und '") + DateinameVonPfad(zweiter)
        + QStringLiteral("'");
}

QString EinzelZeile(const QString& pfad) { return QStringLiteral("'") + DateinameVonPfad(pfad) + QStringLiteral("'"); }

// Keeps zeilen, VerwaltungDatei1 and VerwaltungDatei2 growing together, so one row number
// addresses all three. Single-file rows pass -1 as the second entry.
void ZeileAnhängen(VerwaltungZustand& v, const QString& text, qint32 erster, qint32 zweiter)
{
    v.zeilen << text;
    v.VerwaltungDatei1.anhängen(erster);
    v.VerwaltungDatei2.anhängen(zweiter);
}

// Zwei Texte als ein Schlüssel, der sie nicht vermengt ("ab"+"c" ist nicht "a"+"bc").
QString Doppelschlüssel(const QString& a, const QString& b)
{
    // The length prefix makes the split unambiguous: ("ab","c") gives "2:abc", while ("a","bc")
    // gives "1:abc".
    return QString::number(a.size()) + QLatin1Char(':') + a + b;
}

// Der Schlüssel eines Eintrags für die Paar-Methoden 0 bis 3; nullopt, wenn er nicht mitzählt.
std::optional<QString> Textschlüssel(const Programm& p, qint32 e, qint32 methode)
{
    // Methods 0 and 1 compare the file name or the full path case-insensitively. 2 and 3 compare
    // artist plus title of the ID3v1 or ID3v2 tag and leave out entries whose tag was not read.
    // Every methode above 2 takes the ID3v2 branch.
    const IndexEintrag& x = p.index.IndexEintrag[e];
    switch (methode) {
    case 0: return DateinameVonPfad(p.index.IndexPfade[e]).toLower();
    case 1: return p.index.IndexPfade[e].toLower();
    case 2:
        if (x.TAG_Gelesen[0] != 1)
            return std::nullopt;
        return Doppelschlüssel(QString(x.Tag_ID3v1_Interpret).toLower(), QString(x.Tag_ID3v1_Titel).toLower());
    default:
        if (x.TAG_Gelesen[1] != 1)
            return std::nullopt;
        return Doppelschlüssel(QString(x.Tag_ID3v2_TPE1).toLower(), QString(x.Tag_ID3v2_TIT2).toLower());
    }
}

// Je gewählter Position i der nächste spätere Partner mit gleichem Schlüssel
// (0: keiner, -1: zählt nicht mit). Ein Gang von hinten mit einer
// Streutabelle statt jedes Paares: gleiche Zeilen wie der Vergleich jedes mit
// jedem späteren, in linearer Zeit.
template <class Schlüssel>
QList<qint32> NächstePartner(qint32 n, const std::function<std::optional<Schlüssel>(qint32 i)>& schlüssel)
{
    // Slot 0 stays unused, so positions run 1..n like the selection. Positions without a key keep
    // -1.
    QList<qint32> partner(n + 1, -1);
    QHash<Schlüssel, qint32> zuletzt;
    zuletzt.reserve(n);
    // Walking backwards, zuletzt always holds the nearest later position for each key. Example
    // with keys A,B,A,A at 1..4: i=4 gets 0, i=3 gets 4, i=2 gets 0 and i=1 gets 3. This yields
    // the rows (1,3) and (3,4).
    for (qint32 i = n; i >= 1; --i) {
        const std::optional<Schlüssel> k = schlüssel(i);
        if (!k)
            continue;
        auto it = zuletzt.find(*k);
        if (it == zuletzt.end()) {
            partner[i] = 0;
            zuletzt.insert(*k, i);
        } else {
            partner[i] = *it;
            *it = i;
        }
    }
    return partner;
}

bool PaareSuchen(Programm& p, VerwaltungZustand& v, qint32 methode, const Feld<qint32>& auswahl)
{
    const qint32 n = qint32(auswahl.size());
    QList<qint32> partner;
    // Method 4 keys on file size, and entries with a negative size are left out.
    if (methode == 4) {
        partner = NächstePartner<qint64>(n, [&](qint32 i) -> std::optional<qint64> {
            const qint64 größe = p.index.IndexEintrag[auswahl[i]].Datei_Grösse;
            return größe < 0 ? std::nullopt : std::optional<qint64>(größe);
        });
    } else {
        partner = NächstePartner<QString>(n, [&](qint32 i) { return Textschlüssel(p, auswahl[i], methode); });
    }
    // Rows come out in selection order. Progress advances only for entries that have a key, and a
    // false return from FortschrittZeigen stops the search.
    for (qint32 i = 1; i <= n; ++i) {
        if (partner[i] < 0)
            continue;
        if (partner[i] > 0) {
            const qint32 a = auswahl[i];
            const qint32 b = auswahl[partner[i]];
            ZeileAnhängen(v, PaarZeile(p.index.IndexPfade[a], p.index.IndexPfade[b]), a, b);
        }
        if (!FortschrittZeigen(p, i, QString()))
            return false;
    }
    return true;
}

// DateiNichtVerfügbarPrüfen may already know whether the file exists and hands that back through
// vorhanden; otherwise DateiExistiert decides. Abbrechen ends the search, and every answer other
// than Weiter skips the entry.
void FehlendeSuchen(Programm& p, VerwaltungZustand& v, const Feld<qint32>& auswahl)
{
    for (qint32 i = 1; i <= auswahl.size(); ++i) {
        const qint32 e = auswahl[i];
        // Eine fehlende Datei auf festem Laufwerk zählt hier als erreichbar: sie soll in die Liste.
        std::optional<bool> vorhanden;
        const NichtVerfügbarAntwort a = DateiNichtVerfügbarPrüfen(p, e, false, &vorhanden);
        if (a == NichtVerfügbarAntwort::Abbrechen)
            return;
        if (a == NichtVerfügbarAntwort::Weiter && !(vorhanden ? *vorhanden : DateiExistiert(p.index.IndexPfade[e])))
            ZeileAnhängen(v, EinzelZeile(p.index.IndexPfade[e]), e, -1);
        if (!FortschrittZeigen(p, i, QString()))
            return;
    }
}

// Checks only the stored TAG_Gelesen flag of the chosen tag (0 for ID3v1, 1 for ID3v2). No file is
// opened and no progress is shown.
void OhneTagSuchen(Programm& p, VerwaltungZustand& v, const Feld<qint32>& auswahl, int tag)
{
    for (qint32 e : auswahl)
        if (p.index.IndexEintrag[e].TAG_Gelesen[std::size_t(tag)] != 1)
            ZeileAnhängen(v, EinzelZeile(p.index.IndexPfade[e]), e, -1);
}

// Liest das eine Tag jeder erreichbaren Datei neu; der neue Stand ersetzt den
// Eintrag im Speicher, ohne den Index als geändert zu markieren.
void OhneTagNeuLesen(Programm& p, VerwaltungZustand& v, const Feld<qint32>& auswahl, int tag)
{
    const QString maske = tag == 0 ? QStringLiteral("1000") : QStringLiteral("0100");
    const MedienLeseUmgebung umgebung = MedienLeseUmgebungAus(p);
    for (qint32 i = 1; i <= auswahl.size(); ++i) {
        const qint32 e = auswahl[i];
        const NichtVerfügbarAntwort a = DateiNichtVerfügbarPrüfen(p, e, true);
        if (a == NichtVerfügbarAntwort::Abbrechen)
            return;
        if (a == NichtVerfügbarAntwort::Weiter) {
            IndexEintrag& x = p.index.IndexEintrag[e];
            // The entry is overwritten with the newly read information, and the flag is tested on
            // that new value. A file that now carries the tag drops out of the list.
            x = MedienInfosLesen(p, p.index.IndexPfade[e], x, maske, false, false, false, umgebung);
            if (x.TAG_Gelesen[std::size_t(tag)] != 1)
                ZeileAnhängen(v, EinzelZeile(p.index.IndexPfade[e]), e, -1);
        }
        if (!FortschrittZeigen(p, i, QString()))
            return;
    }
}

}  // namespace

QStringList Suchmethoden()
{
    return {
        QStringLiteral("Dateien mit gleichem Dateinamen"),
        QStringLiteral("Dateien mit gleichem Pfad- und Dateinamen"),
        QStringLiteral("Dateien mit gleichen Feldern <Titel-ID3v1> und <Interpret-ID3v1>"),
        QStringLiteral("Dateien mit gleichen Feldern <Titel-ID3v2> und <Interpret-ID3v2>"),
        QStringLiteral("Dateien mit gleicher Größe"),
        QStringLiteral("Dateien die nicht existieren"),
        QStringLiteral("Dateien ohne ID3v1-TAG (Dateien nicht neu lesen)"),
        QStringLiteral("Dateien ohne ID3v1-TAG (Dateien neu lesen)"),
        QStringLiteral("Dateien ohne ID3v2-TAG (Dateien nicht neu lesen)"),
        QStringLiteral("Dateien ohne ID3v2-TAG (Dateien neu lesen)"),
    };
}

// Methods 0 to 4 produce two-file rows; 5 to 9 list single files.
bool PaarMethode(qint32 methode) { return methode >= 0 && methode <= 4; }

void VerwaltungZurücksetzen(Programm& p, VerwaltungZustand& v)
{
    v.VerwaltungSuchmethode = -1;
    v.VerwaltungDatei1.leeren();
    v.VerwaltungDatei2.leeren();
    v.VerwaltungGewählt.leeren();
    v.zeilen.clear();
    // One action slot per index entry, all starting at zero, so actions can be addressed directly
    // by entry number.
    v.VerwaltungAktion.dimensionieren(p.index.IndexAnzahl, false);
}

void WähleMehrfache(Programm& p, VerwaltungZustand& v, qint32 methode)
{
    const LaufwerkeEinmalLesen laufwerke(p);
    VerwaltungZurücksetzen(p, v);
    v.VerwaltungSuchmethode = methode;
    // The method is stored even when it lies outside 0..9, and the result then stays empty.
    if (methode < 0 || methode > 9)
        return;
    // Eine eigene Liste: nur gültige Nummern, und das Neulesen ändert die Auswahl nicht.
    Feld<qint32> auswahl;
    for (qint32 e : GewählteEinträge(p))
        if (e >= 1 && e <= p.index.IndexAnzahl)
            auswahl.anhängen(e);

    // The progress total is the larger of the result-list size and the selection size, so it is
    // never below the number of steps counted.
    const qint64 gesamt = std::max<qint64>(p.ergebnisliste.Zeilen().size(), auswahl.size());
    FortschrittZeigenStarten(p, gesamt, true, true, true, QStringLiteral("Durchsuche Index"));
    switch (methode) {
    case 5: FehlendeSuchen(p, v, auswahl); break;
    case 6: OhneTagSuchen(p, v, auswahl, 0); break;
    case 7: OhneTagNeuLesen(p, v, auswahl, 0); break;
    case 8: OhneTagSuchen(p, v, auswahl, 1); break;
    case 9: OhneTagNeuLesen(p, v, auswahl, 1); break;
    default: PaareSuchen(p, v, methode, auswahl); break;
    }
    FortschrittZeigenBeenden(p);
}

// Negative codes are ignored. For each chosen row, the entry in the first or second column gets
// the code. Rows and entry numbers that fail gültig, such as the second column of a single-file
// row, are skipped.
void AktionSetzen(VerwaltungZustand& v, bool zweite, qint16 aktion)
{
    if (aktion < 0)
        return;
    const Feld<qint32>& spalte = zweite ? v.VerwaltungDatei2 : v.VerwaltungDatei1;
    for (qint32 r : v.VerwaltungGewählt) {
        if (!spalte.gültig(r))
            continue;
        const qint32 e = spalte[r];
        if (v.VerwaltungAktion.gültig(e))
            v.VerwaltungAktion[e] = aktion;
    }
}

qint32 OffeneAktionen(const VerwaltungZustand& v)
{
    // Zero when there are no rows; otherwise the number of entries with a positive action code.
    if (v.zeilen.isEmpty())
        return 0;
    return qint32(std::count_if(v.VerwaltungAktion.begin(), v.VerwaltungAktion.end(), [](qint16 a) { return a > 0; }));
}

namespace {

// Die Eintragsnummern mit dieser Aktion, aufsteigend.
Feld<qint32> MitAktion(const VerwaltungZustand& v, VerwaltungsAktion aktion)
{
    Feld<qint32> liste;
    for (qint32 e = 1; e <= v.VerwaltungAktion.size(); ++e)
        if (v.VerwaltungAktion[e] == qint16(aktion))
            liste.anhängen(e);
    return liste;
}

// Löscht die Dateien, die ersetzt werden sollen, und legt gleich danach die
// leeren Dateien an: so steht der Ordner nie leer, und niemand wird gefragt,
// ob er ihn entfernen will, bevor die leere Datei darin liegt.
void DateienErsetzen(Programm& p, Feld<qint32>& ersetzen)
{
    // The empty-folder setting is switched off only for the deletion and restored right
    // afterwards.
    qint16& leereOrdner = p.einstellungen.intEinstellungenLeereOrdnerLöschen;
    const qint16 vorher = leereOrdner;
    leereOrdner = 0;
    DateienLöschen(p, ersetzen, LöschModus::Löschen, false);
    leereOrdner = vorher;

    FortschrittZeigen(p, 5, QStringLiteral("Dateien ersetzen"));
    for (qint32 e : ersetzen) {
        // Zero marks a slot that EinzigeDateienSchonen cleared.
        if (e == 0)
            continue;
        const QString pfad = p.index.IndexPfade[e];
        // Gelang die leere Datei nicht, kann der Ordner nun leer sein.
        if (LeereDateiErstellen(pfad, ErsatzEndung, false) != LeereDateiErgebnis::Erstellt && !DateiExistiert(pfad))
            OrdnerLöschenFragen(p, PfadZurückgeben(pfad));
    }
}

// Ob a und b denselben Namen im selben Ordner nennen, auf welchem Weg auch
// immer (ein Verweis im Ordnerteil, ein Ordner per bind, "." oder ".."):
// dann ist es eine Datei, und wer sie über a löscht, nimmt sie b. Zwei feste
// Verweise auf dieselben Bytes sind zwei Namen: einer darf gehen.
bool EinName(const QString& a, const QString& b)
{
    // lstat does not follow a final symlink, so a link and its target differ in inode and count as
    // two names.
    struct stat sa { }, sb { };
    if (::lstat(QFile::encodeName(a).constData(), &sa) != 0 || ::lstat(QFile::encodeName(b).constData(), &sb) != 0
        || sa.st_dev != sb.st_dev || sa.st_ino != sb.st_ino)
        return false;
    // With a single link, the same device and inode already prove one name. With several hard
    // links, the file name and the resolved folder must match too.
    if (sa.st_nlink <= 1)
        return true;
    const auto ordner = [](const QString& pfad) {
        const QString o = PfadZurückgeben(pfad);
        // A path directly under the root has an empty folder part, which becomes "/".
        return o.isEmpty() ? QStringLiteral("/") : o;
    };
    return DateinameVonPfad(a) == DateinameVonPfad(b) && DerselbeOrt(ordner(a), ordner(b));
}

// Eine Datei, die auch ein Eintrag ohne Aktion nennt (dieselbe Datei, über
// einen anderen Weg in den Index gekommen), ist kein Doppel, sondern die
// einzige: sie bleibt, nur ihr Eintrag geht (nurEintrag). Gibt ihre Pfade.
QStringList EinzigeDateienSchonen(const Programm& p, const VerwaltungZustand& v,
                                  std::initializer_list<Feld<qint32>*> listen, Feld<qint32>& nurEintrag)
{
    const IndexZustand& x = p.index;
    // Nur Einträge mit einem dieser Namen kommen in Frage (ohne Rücksicht auf
    // die Schreibweise: ein Dateisystem kann sie ignorieren).
    QSet<QString> namen;
    // The lowercased names act as a pre-filter, so the lstat calls in EinName run only for entries
    // whose name matches some action file.
    for (const Feld<qint32>* liste : listen)
        for (qint32 e : *liste)
            if (e > 0)
                namen.insert(DateinameVonPfad(x.IndexPfade[e]).toLower());
    QStringList bleibende;
    for (qint32 e = 1; e <= x.IndexAnzahl && !namen.isEmpty(); ++e) {
        // An entry counts as without action if its slot is 0 or lies outside VerwaltungAktion.
        const bool ohneAktion = !v.VerwaltungAktion.gültig(e) || v.VerwaltungAktion[e] == 0;
        if (ohneAktion && namen.contains(DateinameVonPfad(x.IndexPfade[e]).toLower()))
            bleibende << x.IndexPfade[e];
    }
    QStringList geschont;
    for (Feld<qint32>* liste : listen) {
        for (qsizetype i = 1; i <= liste->obergrenze(); ++i) {
            const qint32 e = (*liste)[i];
            if (e <= 0)
                continue;
            const QString pfad = x.IndexPfade[e];
            if (std::any_of(bleibende.cbegin(), bleibende.cend(), [&](const QString& b) { return EinName(pfad, b); })) {
                (*liste)[i] = 0;
                nurEintrag.anhängen(e);
                geschont << pfad;
            }
        }
    }
    return geschont;
}

void Anhängen(Feld<qint32>& ziel, const Feld<qint32>& quelle)
{
    for (qint32 e : quelle)
        if (e != 0)
            ziel.anhängen(e);
}

}  // namespace

QString AktionenFrage(const VerwaltungZustand& v)
{
    // Index 0 stays unused so codes 1 to 4 address their counter directly. An empty string means
    // nothing is to be done.
    qint32 anzahl[5] = {};
    for (qint16 a : v.VerwaltungAktion)
        if (a >= 1 && a <= 4)
            ++anzahl[a];
    if (anzahl[1] + anzahl[2] + anzahl[3] + anzahl[4] == 0)
        return {};
    const auto n = [&](int a) { return QString::number(anzahl[a]); };
    return QStringLiteral("Sie haben folgende Aktionen gewählt:\n - ") + n(1)
        + QStringLiteral(" Datei(en) löschen und aus dem Index entfernen\n - ") + n(2)
        + QStringLiteral(" Datei(en) in den Papierkorb verschieben und aus dem Index entfernen\n - ") + n(3)
        + QStringLiteral(" Datei(en) aus dem Index entfernen, ohne diese zu löschen\n - ") + n(4)
        + QStringLiteral(" Datei(en) durch eine leere Datei mit Endung '.inanderemordner' ersetzen und aus dem "
                         "Index entfernen\n\nMöchten Sie diese Aktionen durchführen?");
}

void AktionenAusführen(Programm& p, VerwaltungZustand& v)
{
    const LaufwerkeEinmalLesen laufwerke(p);
    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
    FortschrittZeigenStarten(p, 6, false, true, true, QStringLiteral("Vorgänge werden ausgeführt"));

    FortschrittZeigen(p, 1, QStringLiteral("Dateien prüfen"));
    Feld<qint32> löschen = MitAktion(v, VerwaltungsAktion::Löschen);
    Feld<qint32> papierkorb = MitAktion(v, VerwaltungsAktion::Papierkorb);
    Feld<qint32> entfernen = MitAktion(v, VerwaltungsAktion::Entfernen);
    Feld<qint32> ersetzen = MitAktion(v, VerwaltungsAktion::Ersetzen);
    // Must run before any deletion, because it moves shared files out of the delete, trash and
    // replace lists into entfernen.
    const QStringList geschont = EinzigeDateienSchonen(p, v, {&löschen, &papierkorb, &ersetzen}, entfernen);

    FortschrittZeigen(p, 2, QStringLiteral("Dateien löschen"));
    if (!löschen.leer())
        DateienLöschen(p, löschen, LöschModus::Löschen, false);
    FortschrittZeigen(p, 3, QStringLiteral("Dateien in Papierkorb verschieben"));
    if (!papierkorb.leer())
        DateienLöschen(p, papierkorb, LöschModus::Papierkorb, false);
    FortschrittZeigen(p, 4, QStringLiteral("Dateien ersetzen"));
    if (!ersetzen.leer())
        DateienErsetzen(p, ersetzen);

    FortschrittZeigen(p, 6, QStringLiteral("Index anpassen"));
    // The entries from all four lists leave the index in one NurIndex pass after the files are
    // handled. The file steps before it still work with the original numbering.
    Feld<qint32> alle;
    Anhängen(alle, entfernen);
    Anhängen(alle, löschen);
    Anhängen(alle, papierkorb);
    Anhängen(alle, ersetzen);
    if (!alle.leer())
        DateienLöschen(p, alle, LöschModus::NurIndex, true);
    // Die Nummern gelten nach dem Entfernen nicht mehr.
    VerwaltungZurücksetzen(p, v);

    FortschrittZeigenBeenden(p);
    if (!geschont.isEmpty())
        p.ui.Meldung(QStringLiteral("Diese Dateien nennt auch ein anderer Eintrag, der im Index bleibt; es sind keine "
                                    "Doppel, sondern dieselben Dateien. Sie bleiben darum auf dem Datenträger, nur "
                                    "ihre Einträge wurden aus dem Index entfernt:\n")
                         + geschont.join(QLatin1Char('\n')),
                     MeldungsSymbol::Information);
    // Recomputes the selection of the result list and lets it redraw, because removing entries
    // changed the numbering.
    AuswahlErmitteln(p, p.ergebnisliste);
    if (p.ergebnisliste.auswahlAnzeigen)
        p.ergebnisliste.auswahlAnzeigen();
    p.ui.StatusAnzeigen(QStringLiteral("Der Index wurde aufgeräumt"), 0);
}

// With mitZweitem, both entries of each chosen row are added, the second only if positive.
// Otherwise only the chosen column is added, which for single-file rows can be -1.
Feld<qint32> GewählteZeilenEinträge(const VerwaltungZustand& v, bool zweite, bool mitZweitem)
{
    Feld<qint32> liste;
    for (qint32 r : v.VerwaltungGewählt) {
        if (!v.VerwaltungDatei1.gültig(r))
            continue;
        if (mitZweitem) {
            liste.anhängen(v.VerwaltungDatei1[r]);
            if (v.VerwaltungDatei2[r] > 0)
                liste.anhängen(v.VerwaltungDatei2[r]);
        } else {
            liste.anhängen(zweite ? v.VerwaltungDatei2[r] : v.VerwaltungDatei1[r]);
        }
    }
    return liste;
}
