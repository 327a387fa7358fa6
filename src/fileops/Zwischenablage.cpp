/*
 * Carries entries as a file list through a DateiAblage. Copy and cut put the list built by
 * DateilisteDaten on the ablage and check that it was kept. Cut then removes the entries from the
 * index only. Paste hands a copy of the ablage's URLs to ZwischenablageEinfügen. Each failure to
 * read or keep the ablage is reported as AblageFehler through one message.
 */
#include "Zwischenablage.h"

#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "fileops/Loeschen.h"
#include "index/Importe.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QMimeData>
#include <QUrl>

Fehler AblageFehler()
{
    return {521, QStringLiteral("Zwischenablage kann nicht geöffnet werden")};
}

namespace {

void AblageFehlerMelden(Programm& p, const Fehler& f)
{
    p.ui.Meldung(QStringLiteral("Beim Bearbeiten der Zwischenablage ist ein Fehler aufgetreten.\n") + f.beschreibung
                     + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QLatin1Char(')'),
                 MeldungsSymbol::Ausrufezeichen);
}

// Legt die Dateiliste ab und prüft, dass die Ablage sie wirklich hält: erst
// dann darf ein Ausschneiden die Einträge entfernen.
bool DateilisteAblegen(Programm& p, QMimeData* daten, DateiAblage& ablage)
{
    // Taken before Schreiben, because daten belongs to the ablage afterwards and must not be read
    // again.
    const QList<QUrl> dateien = daten->urls();
    bool gehalten = ablage.Schreiben(daten);
    if (gehalten) {
        const QMimeData* inhalt = ablage.Lesen();
        // Reading back and comparing the URL lists catches an ablage that accepted the data but no
        // longer holds that list.
        gehalten = inhalt && inhalt->urls() == dateien;
    }
    if (!gehalten)
        AblageFehlerMelden(p, AblageFehler());
    return gehalten;
}

bool Einfügen(Programm& p, DateiAblage& ablage)
{
    const QMimeData* inhalt = ablage.Lesen();
    if (!inhalt) {
        AblageFehlerMelden(p, AblageFehler());
        return false;
    }
    // Eine Kopie: während des Hinzufügens kann ein anderes Programm die Ablage
    // neu füllen, und ihr alter Inhalt ginge dann fort.
    QMimeData liste;
    liste.setUrls(inhalt->urls());
    ZwischenablageEinfügen(p, &liste);
    return true;
}

}  // namespace

bool ZwischenablageFunktionen(Programm& p, const Feld<qint32>& einträge, AblageFunktion funktion,
                              DateiAblage& ablage)
{
    switch (funktion) {
    case AblageFunktion::Ausschneiden: {
        const Antwort a = p.ui.Meldung(
            QStringLiteral("Möchten die gewählte(n) Datei(en) in die Zwischenablage kopieren und anschließend aus dem "
                           "Index entfernen?\nDiese bleiben/bleibt weiterhin auf dem Datenträger gespeichert."),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1);
        // Anything but Ja leaves index and ablage untouched.
        if (a != Antwort::Ja)
            return false;
        QMimeData* daten = DateilisteDaten(p, einträge);
        // Nothing is removed unless the list was both built and kept by the ablage.
        if (!daten || !DateilisteAblegen(p, daten, ablage))
            return false;
        // DateienLöschen gets its own copy of the const selection.
        Feld<qint32> entfernen = einträge;
        DateienLöschen(p, entfernen, LöschModus::NurIndex, true);
        return true;
    }
    case AblageFunktion::Kopieren: {
        QMimeData* daten = DateilisteDaten(p, einträge);
        return daten && DateilisteAblegen(p, daten, ablage);
    }
    case AblageFunktion::Einfügen: return Einfügen(p, ablage);
    }
    // Reached only for a value outside the three enumerators.
    return false;
}
