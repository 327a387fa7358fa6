/*
 * Reads, checks and writes the six fields that live only in the index, for one entry or many at
 * once. IndexFelderVorbereiten fills the six texts from the first entry and marks a field with
 * VerschiedeneInhalte wherever a later entry differs. IndexFelderPrüfen then checks only the
 * unmarked fields, and IndexFelderSchreiben writes only those. A field still showing the marker is
 * therefore left alone in every entry. Checking must come before writing, because the writer
 * parses again and silently keeps the old value for any text it cannot store.
 */
#include "IndexFelder.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "fileops/Loeschen.h"
#include "index/Listenpflege.h"
#include "platform/DeutschesFormat.h"
#include "platform/UiPort.h"
#include "search/Ergebnisliste.h"

#include <cmath>
#include <limits>

namespace {

// The order matches IndexFelderNamen. Numbers become text so that all six fields compare as
// strings.
IndexFelderInhalt WerteVon(const IndexEintrag& x)
{
    return {QString(x.Datei_Wechselmedium),       QString(x.Datei_HinzugefügtAm),
            QString(x.Datei_AngefordertGespieltAm), QString::number(x.Datei_AngefordertAnzahl),
            QString(x.Datei_BenutzerDaten),       QString::number(x.Datei_Qualität)};
}

QString DatumMeldung(int zeile)
{
    return QStringLiteral("Bitte geben Sie ein gültiges Datum in das Feld '") + IndexFelderNamen()[std::size_t(zeile)]
        + QStringLiteral("' ein.");
}

QString ZahlMeldung(int zeile)
{
    return QStringLiteral("Bitte geben Sie eine Zahl in das Feld '") + IndexFelderNamen()[std::size_t(zeile)]
        + QStringLiteral("' ein.");
}

// Die ganze Zahl (abgerundet), wenn sie in den Wertebereich passt.
template <class T>
std::optional<T> GanzeZahl(const QString& text)
{
    // The number is floored, so 3.7 becomes 3 and -0.5 becomes -1. A value outside T gives
    // nullopt, for example 40000 for qint16.
    const std::optional<double> z = ZahlLesen(text);
    if (!z)
        return std::nullopt;
    const double ganz = std::floor(*z);
    if (ganz < double(std::numeric_limits<T>::min()) || ganz > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(ganz);
}

}  // namespace

const std::array<QString, 6>& IndexFelderNamen()
{
    static const std::array<QString, 6> namen{
        QStringLiteral("Datenträger-Bezeichnung"), QStringLiteral("Hinzufüge-Datum"),
        QStringLiteral("Zeit des letzten Abspielens"), QStringLiteral("Abspiel-Anzahl"),
        QStringLiteral("Benutzer-Daten"), QStringLiteral("Qualität")};
    return namen;
}

bool IndexFelderVorbereiten(const Programm& p, qint32 anzahl, const Feld<qint32>& einträge,
                            IndexFelderInhalt& inhalt, QString& bearbeiten)
{
    // Entries are counted from element 1, and that element must exist.
    if (anzahl <= 0 || !einträge.gültig(1))
        return false;
    // The count is capped at einträge.size().
    anzahl = qint32(std::min<qsizetype>(anzahl, einträge.size()));
    inhalt = WerteVon(p.index.IndexEintrag[einträge[1]]);
    for (qint32 i = 2; i <= anzahl; ++i) {
        const IndexFelderInhalt andere = WerteVon(p.index.IndexEintrag[einträge[i]]);
        // With the values A, A, B the field stays A after the second entry and becomes the marker
        // at the third.
        for (std::size_t z = 0; z < inhalt.size(); ++z)
            if (inhalt[z] != andere[z])
                inhalt[z] = VerschiedeneInhalte;
    }
    // A single entry shows its path. Three entries show "3 Dateien".
    bearbeiten = anzahl < 2 ? p.index.IndexPfade[einträge[1]]
                            : QString::number(anzahl) + QStringLiteral(" Dateien");
    return true;
}

QString IndexFelderPrüfen(const IndexFelderInhalt& inhalt)
{
    const auto verschieden = [&](int z) { return inhalt[std::size_t(z)] == VerschiedeneInhalte; };
    // The added date must be a valid date, and an empty text is rejected. The last-played field
    // below accepts an empty text, which clears it. Fields 0 and 4 are free text and are not
    // checked.
    if (!verschieden(1) && !DatumZeitLesen(inhalt[1]))
        return DatumMeldung(1);
    if (!verschieden(2) && !inhalt[2].isEmpty() && !DatumZeitLesen(inhalt[2]))
        return DatumMeldung(2);
    // Any number passes here. A value outside the qint32 range is later skipped by
    // IndexFelderSchreiben.
    if (!verschieden(3) && !ZahlLesen(inhalt[3]))
        return ZahlMeldung(3);
    if (!verschieden(5)) {
        const std::optional<double> q = ZahlLesen(inhalt[5]);
        if (!q)
            return ZahlMeldung(5);
        // The range 0 to 10 is inclusive and fractions pass, so 7.5 is accepted and stored as 7.
        if (*q < 0 || *q > 10)
            return QStringLiteral("Bitte geben Sie eine Zahl zwischen 0 und 10 in das Feld '") + IndexFelderNamen()[5]
                + QStringLiteral("' ein.");
    }
    return {};
}

void IndexFelderSchreiben(Programm& p, const Feld<qint32>& einträge, const IndexFelderInhalt& inhalt)
{
    const auto schreiben = [&](int z) { return inhalt[std::size_t(z)] != VerschiedeneInhalte; };
    // The values are parsed once, before the loop, because they are the same for every entry.
    const std::optional<QDateTime> hinzugefügt = DatumZeitLesen(inhalt[1]);
    const std::optional<qint32> anzahl = GanzeZahl<qint32>(inhalt[3]);
    const std::optional<qint16> qualität = GanzeZahl<qint16>(inhalt[5]);
    for (qint32 e : einträge) {
        // Numbers outside 1..IndexAnzahl are skipped without a message.
        if (e < 1 || e > p.index.IndexAnzahl)
            continue;
        IndexEintrag& x = p.index.IndexEintrag[e];
        if (schreiben(0))
            x.Datei_Wechselmedium = inhalt[0];
        if (schreiben(1) && hinzugefügt)
            x.Datei_HinzugefügtAm = DatumFormatieren(*hinzugefügt, QStringLiteral("dd.mm.yyyy"));
        if (schreiben(2))
            x.Datei_AngefordertGespieltAm = inhalt[2].isEmpty() ? QString() : DatumText(inhalt[2], true);
        if (schreiben(3) && anzahl)
            x.Datei_AngefordertAnzahl = *anzahl;
        if (schreiben(4))
            x.Datei_BenutzerDaten = inhalt[4];
        if (schreiben(5) && qualität)
            x.Datei_Qualität = *qualität;
        // The changed flag is set as soon as any field is unmarked, whether or not its value could
        // be parsed.
        for (int z = 0; z < 6; ++z)
            if (schreiben(z))
                p.index.IndexGeändert = true;
    }
}

void IndexFelderÜbernehmen(Programm& p, const IndexFelderInhalt& inhalt)
{
    const Feld<qint32> einträge = GewählteEinträge(p);
    if (einträge.leer())
        return;
    IndexFelderSchreiben(p, einträge, inhalt);
    p.ui.EreignisseVerarbeiten();
    // With setting 1 only the rows of the edited entries are refreshed. Otherwise the whole list
    // is rebuilt.
    if (p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor == 1)
        AuswahlZeilenAktualisieren(p, p.ergebnisliste, einträge, einträge.obergrenze());
    else
        ListeAktualisieren(p, -1);
}
