/*
 * Holds the window-independent logic of the event editor, the date picker and the "event reached"
 * window. EditorFelderPrüfen turns the raw text of the editor fields into an EreignisEingabe,
 * showing a notice and stopping at the first problem. NeuesEreignisFelder and EreignisFelder go
 * the other way and fill the fields from defaults or from a stored entry. The repeat combo is
 * mapped through the PositionCodes table to the codes that WiederkehrendEinheit turns into unit
 * letters. The date-picker helpers compute the month grid and the text written after a day is
 * clicked.
 */
#include "TerminEingabe.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "platform/DeutschesFormat.h"
#include "platform/UiPort.h"

#include <cmath>
#include <limits>

namespace {

void Hinweis(Programm& p, const QString& text)
{
    // Every validation notice is a single OK box with an information icon, so callers only need
    // the text.
    p.ui.Meldung(text, MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
}

// List position to repeat code. Code 4 is left out, so position 4 ("Monatsweise") maps to code 5,
// which WiederkehrendEinheit turns into "m".
constexpr qint16 PositionCodes[] = {0, 1, 2, 3, 5, 6};

}  // namespace

QStringList WiederkehrendListe()
{
    return {QStringLiteral("Aus"),       QStringLiteral("Minutenweise"), QStringLiteral("Stundenweise"),
            QStringLiteral("Tageweise"), QStringLiteral("Monatsweise"),  QStringLiteral("Jahrweise")};
}

qint16 WiederkehrendCode(int position)
{
    // A position outside 0 to 5 yields code 0, which means no repetition.
    return position >= 0 && position < 6 ? PositionCodes[position] : qint16(0);
}

int WiederkehrendPosition(const QString& einheit)
{
    // The loop starts at position 1, because position 0 has code 0 and no unit letter. An empty
    // unit returns 0 ("Aus") without matching anything.
    for (int i = 1; i < 6; ++i)
        if (!einheit.isEmpty() && WiederkehrendEinheit(PositionCodes[i]) == einheit)
            return i;
    return 0;
}

QList<Kategorie> KategorieListe()
{
    // The order sets the default: NeuesEreignisFelder takes the first entry, so a new event starts
    // as "Erinnerung". The numbers are the ones KategorieBild understands.
    return {{QStringLiteral("Erinnerung"), 4},
            {QStringLiteral("Termin"), 1},
            {QStringLiteral("Veröffentlichung"), 2},
            {QStringLiteral("Verliehene Dinge"), 8}};
}

std::optional<EreignisEingabe> EditorFelderPrüfen(Programm& p, const EditorFelder& f)
{
    // Checks run in editor order and return at the first failure, so the user sees one notice at a
    // time.
    if (f.beschreibung.isEmpty()) {
        Hinweis(p, QStringLiteral("Bitte geben Sie eine Beschreibung ein."));
        return std::nullopt;
    }
    // An empty event date is allowed. Only a non-empty date must parse.
    if (!f.datum.isEmpty() && !ZeitGültig(f.datum)) {
        Hinweis(p, QStringLiteral("Bitte geben Sie ein gültiges Datum ein."));
        return std::nullopt;
    }
    // The reminder date is checked only when reminding is switched on. Otherwise its text is
    // passed through unchecked.
    if (f.benachrichtigen) {
        if (!ZeitGültig(f.datumBenachrichtigen)) {
            Hinweis(p, QStringLiteral("Bitte geben Sie ein gültiges Benachrichtigungs-Datum ein."));
            return std::nullopt;
        }
        // A reminder time in the past is not rejected. The user is asked, and only a "Yes"
        // continues. A past one-off reminder is later stored as already done by ErinnerungSetzen.
        if (DatumLesen(f.datumBenachrichtigen) < JetztDatum(p.uhr)
            && p.ui.Meldung(QStringLiteral("Die erste angegebene Benachrichtigungs-Zeit ist bereits vorbei.\n"
                                           "Eine Benachrichtigung für den ersten angegebenen Termin kann somit "
                                           "nicht erfolgen.\n\nMöchten Sie trotzdem weitermachen?"),
                            MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein)
                != Antwort::Ja)
            return std::nullopt;
    }

    EreignisEingabe e;
    // Auch im ausgeblendeten Rahmen geprüft: ein Rest darin hält das Speichern auf.
    if (!f.dauer.isEmpty()) {
        const std::optional<double> zahl = ZahlLesen(f.dauer);
        if (!zahl || !std::isfinite(*zahl)) {
            Hinweis(p, QStringLiteral("Bitte geben Sie eine gültige Benachrichtigungs-Dauer ein."));
            return std::nullopt;
        }
        // Erst runden, dann begrenzen: 32767,5 würde sonst zu 32768 und liefe über.
        const double gerundet = GeradeRunden(*zahl);
        // The lower bound is tested on the unrounded value, so 0.6 is refused even though it would
        // round to 1. For example, 32767.4 rounds to 32767 and passes, while 32767.5 rounds above
        // the limit and is refused.
        if (*zahl < 1 || gerundet > 32767) {
            Hinweis(p, QStringLiteral("Bitte geben Sie eine gültige Benachrichtigungs-Dauer zwischen 1 und 32.767 ein."));
            return std::nullopt;
        }
        e.sekunden = qint16(gerundet);
    }
    // The interval defaults to 1. It stays 1 when the repeat is "Aus", when the field is empty, or
    // when the rounded number falls outside the qint16 range.
    e.intervall = 1;
    if (f.wiederkehrendPosition > 0 && !f.intervall.isEmpty()) {
        const std::optional<double> zahl = ZahlLesen(f.intervall);
        if (!zahl || !std::isfinite(*zahl)) {
            Hinweis(p, QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Wiederkehrend-Intervall' ein."));
            return std::nullopt;
        }
        const double gerundet = GeradeRunden(*zahl);
        if (gerundet >= std::numeric_limits<qint16>::min() && gerundet <= std::numeric_limits<qint16>::max())
            e.intervall = qint16(gerundet);
    }
    e.beschreibung = f.beschreibung;
    e.datum = f.datum;
    e.kategorie = f.kategorie;
    // Stored as 1 or 0, because ErinnerungSetzen and TerminePrüfen test for exactly 1.
    e.benachrichtigen = f.benachrichtigen ? 1 : 0;
    e.datumBenachrichtigen = f.datumBenachrichtigen;
    e.wiederkehrendCode = WiederkehrendCode(f.wiederkehrendPosition);
    e.anwendung = f.anwendung;
    e.meldungstext = f.meldungstext;
    return e;
}

EditorFelder NeuesEreignisFelder(const Programm& p)
{
    EditorFelder f;
    // A new event's date carries no time of day, unlike stored times, which use "dd.mm.yyyy
    // hh:nn:ss".
    f.datum = DatumFormatieren(JetztDatum(p.uhr), QStringLiteral("dd.mm.yyyy"));
    // The category is set as text, taken from the first entry of KategorieListe.
    f.kategorie = KategorieListe().constFirst().text;
    return f;
}

EditorFelder EreignisFelder(const Programm& p, qint32 n)
{
    // n is used without a range check here.
    const EreignisEintrag& e = p.ereignisse.Ereignisse[n];
    const QString muster = QStringLiteral("dd.mm.yyyy hh:nn:ss");
    EditorFelder f;
    f.beschreibung = e.strBeschreibung;
    f.datum = e.strZeit;
    f.kategorie = e.strKategorie;
    f.benachrichtigen = e.intBenachrichtigen == 1;
    // The reminder field falls back in three steps: the stored reminder time if it parses, else
    // the event time, else the current time. The field therefore never opens with an unreadable
    // value.
    if (ZeitGültig(e.strZeitBenachrichtigen))
        f.datumBenachrichtigen = DatumFormatieren(DatumLesen(e.strZeitBenachrichtigen), muster);
    else if (ZeitGültig(e.strZeit))
        f.datumBenachrichtigen = DatumFormatieren(DatumLesen(e.strZeit), muster);
    else
        f.datumBenachrichtigen = JetztText(p.uhr);
    // An unknown unit letter shows "Aus". The interval is then left empty, so the editor does not
    // show a number that has no unit.
    f.wiederkehrendPosition = WiederkehrendPosition(e.strWiederkehrend);
    if (f.wiederkehrendPosition > 0)
        f.intervall = QString::number(e.intWiederkehrend);
    // A duration of 0 or less stays empty, which the editor's check treats as "no duration" rather
    // than as an invalid number.
    if (e.intBenachrichtingenDauer > 0)
        f.dauer = QString::number(e.intBenachrichtingenDauer);
    f.anwendung = e.strStartenAnwendung;
    f.meldungstext = e.strMeldungstext;
    return f;
}

QString ErinnerungAusTermin(const QString& datum, const QString& erinnerung)
{
    // A reminder that was already typed always wins. Only an empty one is derived from the event
    // date.
    if (!erinnerung.isEmpty())
        return erinnerung;
    // A valid date is rewritten in the full date-and-time format. An unreadable one, including an
    // empty one, is returned unchanged.
    if (ZeitGültig(datum))
        return DatumFormatieren(DatumLesen(datum), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    return datum;
}

QStringList MonatsListe()
{
    static const char16_t* const namen[] = {u"Januar", u"Februar", u"März",     u"April",   u"Mai",      u"Juni",
                                            u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
    QStringList liste;
    for (int i = 0; i < 12; ++i)
        liste << QStringLiteral("%1 ").arg(i + 1, 2, 10, QLatin1Char('0')) + QString::fromUtf16(namen[i]);
    return liste;
}

QStringList JahresListe(int jahr)
{
    QStringList liste;
    // The list runs from ten years before to ten years after the given year, 21 entries in
    // ascending order.
    for (int j = jahr - 10; j <= jahr + 10; ++j)
        liste << QString::number(j);
    return liste;
}

int MonatsRaster::TagVon(int knopf) const
{
    // For example, with versatz 2 and 30 days, button 2 shows day 1, button 31 shows day 30, and
    // buttons 0, 1 and 32 show nothing.
    return knopf >= versatz && knopf < versatz + tage ? knopf - versatz + 1 : 0;
}

MonatsRaster MonatsRasterBerechnen(int jahr, int monat)
{
    const QDate erster(jahr, monat, 1);
    // An impossible year or month gives an empty grid (offset 0, 0 days), so no button shows a
    // day.
    if (!erster.isValid())
        return {};
    // dayOfWeek: Montag 1 bis Sonntag 7.
    return {erster.dayOfWeek() - 1, erster.daysInMonth()};
}

TagFarbe TagFarbeVon(const QDate& tag, const QDate& heute)
{
    // Today is checked first, so a weekend day that is today shows as Heute.
    if (tag == heute)
        return TagFarbe::Heute;
    return tag.dayOfWeek() >= 6 ? TagFarbe::Wochenende : TagFarbe::Werktag;
}

QString TagGewählt(int tag, int monat, int jahr, const QString& bisher)
{
    // Each part is zero-padded to at least two digits. Day 5 and month 3 give "05.03." followed by
    // the year.
    QString text = NullenAuffüllen(QString::number(tag), 2) + QLatin1Char('.') + NullenAuffüllen(QString::number(monat), 2)
        + QLatin1Char('.') + NullenAuffüllen(QString::number(jahr), 2);
    // Clicking a day keeps the time of day already in the box. Without a valid previous value only
    // the date is written.
    if (ZeitGültig(bisher))
        text += QLatin1Char(' ') + DatumFormatieren(DatumLesen(bisher), QStringLiteral("hh:nn:ss"));
    return text;
}

qint64 AusblendenRest(const QString& start, const QString& dauer, const QDateTime& jetzt)
{
    // secsTo gives a negative number once the start lies in the past. Started 10 seconds ago with
    // a duration of 30, the result is -10 + 30 = 20. A non-numeric duration counts as 0.
    return jetzt.secsTo(DatumLesen(start)) + dauer.toLongLong();
}

QString AusblendenText(qint64 rest)
{
    return QStringLiteral("Dieses Fenster schließt in ") + QString::number(rest) + QStringLiteral(" Sekunden...");
}
