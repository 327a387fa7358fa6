/*
 * Deletes, recycles or leaves alone the files behind index entries, then optionally removes those
 * entries from the index. Entry numbers travel in a Feld read from element 1, and an element set
 * to 0 means the entry stays in the index. DateienLöschen checks the numbers and branches on the
 * mode. Both file-touching paths walk the entries through ErreichbareDurchgehen, which asks about
 * unavailable files first. Recycling collects every reachable path before moving any, then reports
 * failures and offers to remove folders left empty.
 */
#include "Loeschen.h"

#include "common/DateiVerschieben.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "fileops/Papierkorb.h"
#include "index/Listenpflege.h"
#include "index/Wechselmedien.h"
#include "platform/UiPort.h"

#include <QSet>
#include <QStringList>

#include <functional>

namespace {

// So viele Namen zählt die Meldung über Dateien, die bleiben mussten, einzeln auf.
constexpr qsizetype meldungsZeilen = 10;

// Dieses und jedes spätere Element bleibt im Index.
void AbHierBehalten(Feld<qint32>& einträge, qsizetype ab)
{
    // Zeroes position ab through the upper bound, e.g. ab = 3 with bound 5 zeroes elements 3, 4
    // and 5.
    for (qsizetype i = ab; i <= einträge.obergrenze(); ++i)
        einträge[i] = 0;
}

// Geht die Einträge durch, deren Datei zu erreichen ist: Überspringen lässt
// einen aus (er geht dann aus dem Index), Abbrechen behält ihn und jeden
// späteren. tun bekommt Position und Pfad und antwortet false, um aufzuhören.
void ErreichbareDurchgehen(Programm& p, Feld<qint32>& einträge,
                           const std::function<bool(qsizetype i, const QString& pfad)>& tun)
{
    // Elements already 0 are kept and never asked about, so an entry zeroed earlier costs no
    // prompt.
    for (qsizetype i = 1; i <= einträge.obergrenze(); ++i) {
        const qint32 e = einträge[i];
        if (e == 0)
            continue;
        const NichtVerfügbarAntwort verfügbar = DateiNichtVerfügbarPrüfen(p, e, true);
        // A skipped entry keeps its number, so it still leaves the index while its file stays
        // untouched.
        if (verfügbar == NichtVerfügbarAntwort::Überspringen)
            continue;
        if (verfügbar == NichtVerfügbarAntwort::Abbrechen) {
            AbHierBehalten(einträge, i);
            return;
        }
        // A false from tun stops the walk without zeroing later elements; the callback decides
        // what stays.
        if (!tun(i, p.index.IndexPfade[e]))
            return;
    }
}

void DateienEndgültigLöschen(Programm& p, Feld<qint32>& einträge)
{
    ErreichbareDurchgehen(p, einträge, [&](qsizetype i, const QString& pfad) {
        // The folder question comes right after each deletion, not after the whole run.
        if (DateiLöschen(pfad)) {
            OrdnerLöschenFragen(p, PfadZurückgeben(pfad));
            return true;
        }
        // The failed file keeps its entry; answering No also keeps every later one, e.g. failure
        // at 2 of 4 zeroes 2, 3 and 4.
        einträge[i] = 0;
        const Antwort weiter = p.ui.Meldung(QStringLiteral("Die Datei '") + pfad
                                                + QStringLiteral("' konnte nicht gelöscht werden.\nMöchten Sie mit "
                                                                 "der nächsten fortfahren?"),
                                            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1);
        if (weiter == Antwort::Ja)
            return true;
        AbHierBehalten(einträge, i + 1);
        return false;
    });
}

void PapierkorbFehlerMelden(Programm& p, const QStringList& geblieben)
{
    if (geblieben.isEmpty())
        return;
    QString text;
    if (geblieben.size() == 1) {
        text = QStringLiteral("Die Datei '") + geblieben.first()
            + QStringLiteral("' konnte nicht in den Papierkorb verschoben werden.\nSie bleibt an ihrem Ort und im "
                             "Index. Möglicherweise hat ihr Datenträger keinen Papierkorb oder sie ist "
                             "schreibgeschützt.");
    } else {
        // Only the first meldungsZeilen names are listed, e.g. 13 names give 10 lines plus "… und
        // 3 weitere".
        text = QStringLiteral("Die folgenden ") + QString::number(geblieben.size())
            + QStringLiteral(" Dateien konnten nicht in den Papierkorb verschoben werden:\n")
            + geblieben.mid(0, meldungsZeilen).join(QLatin1Char('\n'));
        if (geblieben.size() > meldungsZeilen)
            text += QStringLiteral("\n… und ") + QString::number(geblieben.size() - meldungsZeilen)
                + QStringLiteral(" weitere");
        text += QStringLiteral("\n\nSie bleiben an ihrem Ort und im Index. Möglicherweise hat ihr Datenträger "
                               "keinen Papierkorb oder sie sind schreibgeschützt.");
    }
    p.ui.Meldung(text, MeldungsSymbol::Ausrufezeichen);
}

// Je Gruppe aufeinander folgender Dateien eines Ordners: ist er nun leer, fragen.
void LeereOrdnerAnbieten(Programm& p, const QStringList& verschoben)
{
    for (qsizetype i = 0; i < verschoben.size(); ++i) {
        const QString ordner = PfadZurückgeben(verschoben[i]);
        // Paths come in collection order, so a folder is checked only at the last path of each run
        // of adjacent paths in it.
        if (i + 1 < verschoben.size() && PfadZurückgeben(verschoben[i + 1]) == ordner)
            continue;
        // Skips a path without a folder, a folder already gone, or one that still holds something.
        if (ordner.isEmpty() || !OrdnerExistiert(ordner) || OrdnerHatInhalt(ordner + QLatin1Char('/')))
            continue;
        const Antwort a = p.ui.Meldung(QStringLiteral("Der Ordner '") + ordner
                                           + QStringLiteral("' ist (nun) leer.\nMöchten Sie diesen entfernen?"),
                                       MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein);
        if (a == Antwort::Ja && !OrdnerLöschen(ordner, 0))
            p.ui.Meldung(QStringLiteral("Der Ordner '") + ordner + QStringLiteral("' konnte nicht gelöscht werden."),
                         MeldungsSymbol::Ausrufezeichen);
    }
}

}  // namespace

void DateiInPapierkorb(Programm& p, Feld<qint32>& einträge)
{
    // Cleared before the walk so the availability questions start over for this call.
    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
    // Nach Abbrechen geht, was nicht gesammelt ist, nicht in den Papierkorb und bleibt im Index.
    QStringList gesammelt;
    ErreichbareDurchgehen(p, einträge, [&gesammelt](qsizetype, const QString& pfad) {
        gesammelt << pfad;
        return true;
    });
    // With nothing collected there is no move, message or folder question.
    if (gesammelt.isEmpty())
        return;

    QStringList verschoben, geblieben;
    QSet<QString> erledigt;
    for (const QString& pfad : std::as_const(gesammelt)) {
        // Zwei Einträge derselben Datei: sie geht einmal.
        if (erledigt.contains(pfad))
            continue;
        erledigt.insert(pfad);
        // A move that fails on a file that no longer exists is not reported.
        if (InPapierkorbVerschieben(pfad, JetztDatum(p.uhr)))
            verschoben << pfad;
        else if (DateiExistiert(pfad))
            geblieben << pfad;
    }
    PapierkorbFehlerMelden(p, geblieben);
    LeereOrdnerAnbieten(p, verschoben);
}

void DateienLöschen(Programm& p, Feld<qint32>& einträge, LöschModus modus, bool entfernen)
{
    const LaufwerkeEinmalLesen laufwerke(p);
    // Numbers below 1, above IndexAnzahl or without a valid path become 0, e.g. -1 or IndexAnzahl
    // + 1.
    const qint32 anzahl = p.index.IndexAnzahl;
    // Eine Nummer, die keinen Eintrag nennt, zählt nicht (sie ließe das Entfernen ganz aus).
    for (qint32& e : einträge)
        if (e < 1 || e > anzahl || !p.index.IndexPfade.gültig(e))
            e = 0;
    // Cleared before the mode runs, like the reset in DateiInPapierkorb, so the permanent-delete
    // path also starts asking afresh.
    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;

    switch (modus) {
    // No file is touched; with entfernen every valid entry leaves the index.
    case LöschModus::NurIndex: break;
    case LöschModus::Löschen: DateienEndgültigLöschen(p, einträge); break;
    case LöschModus::Papierkorb:
        // DateiInPapierkorb only reports files it could not move; the loop below also keeps their
        // entries. A second entry for an already moved file finds no file and is removed too.
        DateiInPapierkorb(p, einträge);
        // Eine Datei, die noch da ist, behält ihren Eintrag.
        for (qint32& e : einträge)
            if (e != 0 && DateiExistiert(p.index.IndexPfade[e]))
                e = 0;
        break;
    }
    // Without entfernen the caller still gets the array, its zeros marking what must stay.
    if (entfernen)
        DateienEntfernenStarten(p, einträge);
}

Feld<qint32> GewählteEinträge(const Programm& p)
{
    const HauptfensterZustand& h = p.hauptfenster;
    Feld<qint32> einträge;
    // Stops at the first invalid position, so the list can hold fewer than AuswahlAnzahl entries.
    for (qint32 k = 1; k <= h.AuswahlAnzahl && h.AuswahlEinträge.gültig(k); ++k)
        einträge.anhängen(h.AuswahlEinträge[k]);
    return einträge;
}
