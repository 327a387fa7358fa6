/*
 * Holds the event logic behind the windows: creating, changing and deleting entries in
 * EreignisZustand, computing the next reminder of a recurring event, and producing the table cells
 * and icons. TerminePrüfen walks the table, asks TerminNächstesDatumZurückgeben whether each
 * reminder is due, and either shows the notification through the registered TerminFenster or
 * silently marks the event as handled. The done marker holds "1" when a reminder is finished, or
 * for a recurring event the time the schedule continues from, so both are updated together. All
 * time comparisons go through the zone-free Naiv view. Starting an attached program needs a stored
 * permission per absolute path.
 */
#include "Termine.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "common/Systemhilfen.h"
#include "platform/DeutschesFormat.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// The format written into every computed next-reminder text.
const QString ZeitMuster = QStringLiteral("dd.mm.yyyy hh:nn:ss");
// The placeholder in nächstes when no next time can be computed.
const QString Ersatzzeit = QStringLiteral("01.01.1900 00:00:00");

// Die Wanduhrzeit ohne Zeitzone: so zählen Tage und Stunden auch über die
// Zeitumstellung so, wie sie im Text stehen.
QDateTime Naiv(const QDateTime& t)
{
    // The date and time fields are copied into UTC unchanged. secsTo and comparisons between two
    // such values therefore ignore daylight-saving shifts, as long as both sides go through this.
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

QDateTime Nulltag()
{
    // Used as the time of an unreadable text. Being far in the past, it makes such a reminder
    // count as due.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0), Qt::UTC);
}

// Die Zeit des Textes als Wanduhrzeit, nullopt für einen ungültigen Text.
std::optional<QDateTime> NaivLesen(const QString& text)
{
    if (!ZeitGültig(text))
        return std::nullopt;
    return Naiv(DatumLesen(text));
}

qint64 SekundenJeEinheit(const QString& einheit)
{
    if (einheit == u"n")
        return 60;
    if (einheit == u"h")
        return 3600;
    if (einheit == u"d")
        return 86400;
    // Months and years have no fixed length and return 0 here. Callers take 0 as "not a
    // second-based unit" and try MonateJeEinheit next.
    return 0;
}

qint64 MonateJeEinheit(const QString& einheit)
{
    if (einheit == u"m")
        return 1;
    if (einheit == u"y")
        return 12;
    // An unknown letter returns 0 from both helpers, which IstEinheit reads as "not a unit".
    return 0;
}

// Das kleinste k ab 1, für das basis + k·schritt Einheiten nach jetzt liegt,
// gleich ausgerechnet statt Schritt für Schritt gesucht.
std::optional<QDateTime> NächstesNach(const QDateTime& basis, const QString& einheit, qint64 schritt,
                                      const QDateTime& jetzt)
{
    if (const qint64 sekunden = SekundenJeEinheit(einheit)) {
        // For example, basis 10:00, now 10:25, unit "n" (60 seconds) and step 10: 1500 / 600 = 2,
        // so k = 3 and the result is 10:30. At exactly 10:20, k is still 3, so the result lies
        // strictly after now. The single caller passes a basis not after now, so the division does
        // not go negative.
        const qint64 k = basis.secsTo(jetzt) / (sekunden * schritt) + 1;
        return EinheitenAddieren(basis, einheit, k * schritt);
    }
    const qint64 monate = MonateJeEinheit(einheit);
    if (monate == 0)
        return std::nullopt;
    // The whole-month distance between the two dates, ignoring the day. It serves only as a first
    // estimate of k.
    const qint64 abstand = (qint64(jetzt.date().year()) - basis.date().year()) * 12 + jetzt.date().month()
        - basis.date().month();
    // Ein Monatsende kann die Schätzung um einen Schritt verfehlen: auf das
    // kleinste passende k nachrücken.
    qint64 k = std::max<qint64>(1, abstand / (monate * schritt));
    const auto nach = [&](qint64 x) { return EinheitenAddieren(basis, einheit, x * schritt); };
    // Step back while the previous multiple already lies after now, so the smallest such k is
    // returned. For example, a basis on day 31 is shortened by addMonths in short months and can
    // shift the estimate.
    while (k > 1) {
        const std::optional<QDateTime> davor = nach(k - 1);
        if (!davor || *davor <= jetzt)
            break;
        --k;
    }
    // Step forward until the time is after now. A failed addition, such as a year beyond 9999,
    // ends the loop with nullopt.
    for (std::optional<QDateTime> t = nach(k);; t = nach(++k)) {
        if (!t)
            return std::nullopt;
        if (*t > jetzt)
            return t;
    }
}

QString Umformatiert(const QString& text)
{
    return DatumText(text, true);
}

// Erinnerung, Einheit, Erledigt-Marke und Intervall, wie Hinzufügen und
// Ändern sie setzen. Sie unterscheiden sich nur darin, was eine schon
// vergangene Erinnerung eines wiederkehrenden Ereignisses bedeutet.
void ErinnerungSetzen(EreignisEintrag& t, const EreignisEingabe& e, const QDateTime& jetzt, bool ändern,
                      bool neuBeginnen)
{
    // With reminding switched off, every reminder and repeat field is cleared, so TerminePrüfen
    // skips the entry.
    if (e.benachrichtigen != 1) {
        t.strZeitBenachrichtigen.clear();
        t.strZeitBenachrichtigenErledigt.clear();
        t.strWiederkehrend.clear();
        t.intWiederkehrend = 0;
        return;
    }
    t.strZeitBenachrichtigen = Umformatiert(e.datumBenachrichtigen);
    t.strWiederkehrend = WiederkehrendEinheit(e.wiederkehrendCode);
    // A reminder time in the future always clears the done marker. What a past one means depends
    // on the cases below.
    const bool vorbei = Naiv(DatumLesen(t.strZeitBenachrichtigen)) < Naiv(jetzt);
    if (!vorbei)
        t.strZeitBenachrichtigenErledigt.clear();
    else if (t.strWiederkehrend.isEmpty())
        t.strZeitBenachrichtigenErledigt = QStringLiteral("1");
    else if (!ändern)
        t.strZeitBenachrichtigenErledigt = t.strZeitBenachrichtigen;
    else if (neuBeginnen)
        t.strZeitBenachrichtigenErledigt.clear();
    // The interval is kept only together with a unit, so an entry without repetition always has
    // interval 0.
    t.intWiederkehrend = t.strWiederkehrend.isEmpty() ? qint16(0) : e.intervall;
}

void GrunddatenSetzen(EreignisEintrag& t, const EreignisEingabe& e)
{
    t.strBeschreibung = e.beschreibung;
    t.strKategorie = e.kategorie;
    // An empty date stays empty instead of being reformatted.
    t.strZeit = e.datum.isEmpty() ? QString() : Umformatiert(e.datum);
    t.intBenachrichtigen = e.benachrichtigen;
}

void RestSetzen(EreignisEintrag& t, const EreignisEingabe& e)
{
    t.intBenachrichtingenDauer = e.sekunden;
    t.strStartenAnwendung = e.anwendung;
    t.strMeldungstext = e.meldungstext;
}

QString WiederkehrendText(const EreignisEintrag& e)
{
    // The step number is shown only when it is not 1. Interval 3 with "d" gives "Jeden 3. Tag",
    // and interval 1 gives "Jeden Tag".
    const QString k = e.intWiederkehrend == 1 ? QString() : QString::number(e.intWiederkehrend) + QStringLiteral(". ");
    if (e.strWiederkehrend == u"n")
        return QStringLiteral("Jede ") + k + QStringLiteral("Minute");
    if (e.strWiederkehrend == u"h")
        return QStringLiteral("Jede ") + k + QStringLiteral("Stunde");
    if (e.strWiederkehrend == u"d")
        return QStringLiteral("Jeden ") + k + QStringLiteral("Tag");
    if (e.strWiederkehrend == u"m")
        return QStringLiteral("Jeden ") + k + QStringLiteral("Monat");
    if (e.strWiederkehrend == u"y")
        return QStringLiteral("Jedes ") + k + QStringLiteral("Jahr");
    // Any other letter, including an empty one, reads "Aus".
    return QStringLiteral("Aus");
}

// Die Liste der Programme, die Ereignisse starten dürfen.
const QString Anwendungen = QStringLiteral("Ereignisse\\Anwendungen");

void Benachrichtigen(Programm& p, qint32 i, const QString& nächstes)
{
    EreignisZustand& z = p.ereignisse;
    {
        // The program launch and its possible message box work on a copy of the entry. The table
        // is read again afterwards.
        const EreignisEintrag e = z.Ereignisse[i];
        if (!e.strStartenAnwendung.isEmpty()) {
            if (DateiExistiert(e.strStartenAnwendung))
                EreignisAnwendungStarten(p, e);
            else
                p.ui.Meldung(QStringLiteral("Das bei der Einrichtung des Ereignisses '") + e.strBeschreibung
                                 + QStringLiteral("' hinterlegte Programm '") + e.strStartenAnwendung
                                 + QStringLiteral("' konnte nicht gestartet werden, da es nicht existiert.\n\n"
                                                  "Bitte ändern Sie das Ereignis über die Funktion 'Ereignisse "
                                                  "verwalten'."),
                             MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        }
    }
    const EreignisEintrag& e = z.Ereignisse[i];
    TerminBenachrichtigung b;
    b.text = TerminMeldungstext(e);
    b.wiederkehrend = !e.strWiederkehrend.isEmpty();
    b.nächstes = nächstes;
    if (b.wiederkehrend)
        b.hinweis = QStringLiteral("Die nächste Benachrichtigung erfolgt am ") + nächstes + QLatin1Char('.');
    b.sekunden = e.intBenachrichtingenDauer;
    // z.fenster is not checked here. TerminePrüfen only calls this when it is not in silent mode,
    // and its early return makes sure a window exists in that case.
    const TerminAntwort a = z.fenster->Benachrichtigen(b);

    // Das Fenster ist modal: die Tabelle kann sich derweil nicht ändern, aber
    // sicher ist sicher.
    if (i > z.EreignisAnzahl)
        return;
    EreignisEintrag& t = z.Ereignisse[i];
    // "Nein" ends the reminder for good. "Wie hinterlegt" continues the schedule from the computed
    // next time. "Eingabe" replaces the reminder with the typed time and ends the repetition.
    switch (a.wahl) {
    case TerminWahl::Nein:
        t.strZeitBenachrichtigenErledigt = QStringLiteral("1");
        break;
    case TerminWahl::WieHinterlegt:
        // Ohne Wiederholung gibt es keinen hinterlegten Plan: wie "Nein".
        t.strZeitBenachrichtigenErledigt = t.strWiederkehrend.isEmpty() ? QStringLiteral("1") : nächstes;
        break;
    case TerminWahl::Eingabe:
        t.strZeitBenachrichtigen = Umformatiert(a.zeit);
        // A typed time in the future stays open. One that is not after now is stored as done right
        // away, so it does not fire again.
        t.strZeitBenachrichtigenErledigt = Naiv(DatumLesen(t.strZeitBenachrichtigen)) > Naiv(JetztDatum(p.uhr))
            ? QString()
            : QStringLiteral("1");
        t.strWiederkehrend.clear();
        break;
    }
}

// Ein ausführbares Programm (ELF oder Skript mit "#!") startet selbst; alles
// andere, auch eine Datei mit Ausführrecht auf einem FAT-Stick, öffnet der Desktop.
bool IstProgramm(const QString& pfad)
{
    // Anything not marked executable is left to the desktop without reading it.
    if (!QFileInfo(pfad).isExecutable())
        return false;
    // Ohne Warten: eine ausführbare Pipe unter dem Namen hielte sonst die
    // Terminprüfung auf.
    QFile f(pfad);
    Fehler fehler;
    if (!DateiZumLesenÖffnen(f, fehler))
        return false;
    const QByteArray kopf = f.read(4);
    // Only the first four bytes are looked at. A file shorter than that, or one that cannot be
    // opened, is not treated as a program.
    return kopf.startsWith("\x7f" "ELF") || kopf.startsWith("#!");
}

void Protokoll(Programm& p, const QString& text)
{
    // Each entry is prefixed with the check's name and followed by the current time.
    ProtokollSchreiben(p, QStringLiteral("TerminePrüfen: ") + text + QLatin1Char(' ') + JetztText(p.uhr), false);
}

}  // namespace

QString WiederkehrendEinheit(qint16 code)
{
    // Code 4 is not used, and every unlisted code gives an empty unit, meaning no repetition.
    switch (code) {
    case 1: return QStringLiteral("n");
    case 2: return QStringLiteral("h");
    case 3: return QStringLiteral("d");
    case 5: return QStringLiteral("m");
    case 6: return QStringLiteral("y");
    default: return {};
    }
}

bool IstEinheit(const QString& einheit)
{
    return SekundenJeEinheit(einheit) > 0 || MonateJeEinheit(einheit) > 0;
}

std::optional<QDateTime> EinheitenAddieren(const QDateTime& zeit, const QString& einheit, qint64 k)
{
    QDateTime ergebnis;
    if (const qint64 sekunden = SekundenJeEinheit(einheit)) {
        // Weit jenseits des Kalenders: lieber scheitern als überlaufen.
        if (std::abs(k) > (qint64(1) << 40))
            return std::nullopt;
        ergebnis = zeit.addSecs(k * sekunden);
    } else if (const qint64 monate = MonateJeEinheit(einheit)) {
        if (std::abs(k) > 200000)
            return std::nullopt;
        // QDate::addMonths senkt den Tag auf das Ende eines kürzeren Monats.
        ergebnis = QDateTime(zeit.date().addMonths(int(k * monate)), zeit.time(), zeit.timeSpec());
    } else {
        return std::nullopt;
    }
    // Results outside the years 100 to 9999 count as failures. This also bounds the search loop in
    // NächstesNach.
    if (!ergebnis.isValid() || ergebnis.date().year() > 9999 || ergebnis.date().year() < 100)
        return std::nullopt;
    return ergebnis;
}

bool ZeitGültig(const QString& text)
{
    QString kopie = text;
    // The text is parsed with every '|' replaced by '/'. The caller's string is not changed.
    kopie.replace(QLatin1Char('|'), QLatin1Char('/'));
    return DatumZeitLesen(kopie).has_value();
}

bool EreignisHinzufügen(Programm& p, const EreignisEingabe& e)
{
    EreignisZustand& z = p.ereignisse;
    // The new entry goes to the end of the table, and its number is the new count.
    const qint32 n = EreignisAnfügen(z);
    EreignisEintrag& t = z.Ereignisse[n];
    GrunddatenSetzen(t, e);
    ErinnerungSetzen(t, e, JetztDatum(p.uhr), false, false);
    // The creation time is set only here. Changing an entry keeps the original value.
    t.strEingerichtetAm = JetztText(p.uhr);
    RestSetzen(t, e);
    return true;
}

bool EreignisÄndern(Programm& p, qint32 n, const EreignisEingabe& e, bool neuBeginnen)
{
    EreignisZustand& z = p.ereignisse;
    // Numbers run from 1 to the count. Anything else changes nothing and returns false.
    if (n < 1 || n > z.EreignisAnzahl)
        return false;
    EreignisEintrag& t = z.Ereignisse[n];
    GrunddatenSetzen(t, e);
    ErinnerungSetzen(t, e, JetztDatum(p.uhr), true, neuBeginnen);
    RestSetzen(t, e);
    return true;
}

bool EreignisLöschen(EreignisZustand& z, qint32 n)
{
    if (n < 1 || n > z.EreignisAnzahl)
        return false;
    // Later entries move down one place. Deleting entry 2 of 3 copies entry 3 into place 2 and
    // leaves a count of 2.
    for (qint32 j = n; j < z.EreignisAnzahl; ++j)
        z.Ereignisse[j] = z.Ereignisse[j + 1];
    --z.EreignisAnzahl;
    // Deleting the last entry restores the single empty element 1 instead of shrinking the table
    // to nothing.
    if (z.EreignisAnzahl < 1)
        EreignisseZurücksetzen(z);
    else
        z.Ereignisse.dimensionieren(z.EreignisAnzahl, true);
    return true;
}

QStringList EreignisSpalten()
{
    // These titles are the keys EreignisZelle understands. EreignisListeBauen also recognises
    // three of them as time columns for sizing.
    return {QStringLiteral("Ereignis"),    QStringLiteral("Termin"),        QStringLiteral("Kategorie"),
            QStringLiteral("Erinnern"),    QStringLiteral("Angelegt am"),   QStringLiteral("Wiederkehrend"),
            QStringLiteral("Anwendung starten")};
}

std::optional<QString> EreignisZelle(const EreignisEintrag& e, const QString& titel)
{
    if (titel == u"Ereignis")
        return e.strBeschreibung;
    // An unreadable event time shows an empty cell. Unreadable reminder and creation times show
    // "Fehler" instead.
    if (titel == u"Termin")
        return ZeitGültig(e.strZeit) ? Umformatiert(e.strZeit) : QString();
    if (titel == u"Kategorie")
        return e.strKategorie;
    if (titel == u"Erinnern") {
        if (e.intBenachrichtigen != 1)
            return QStringLiteral("Aus");
        return ZeitGültig(e.strZeitBenachrichtigen) ? Umformatiert(e.strZeitBenachrichtigen) : QStringLiteral("Fehler");
    }
    if (titel == u"Angelegt am")
        return ZeitGültig(e.strEingerichtetAm) ? Umformatiert(e.strEingerichtetAm) : QStringLiteral("Fehler");
    if (titel == u"Wiederkehrend")
        return WiederkehrendText(e);
    if (titel == u"Anwendung starten")
        return e.strStartenAnwendung;
    // An unknown title gives nullopt, which the list turns into an empty cell.
    return std::nullopt;
}

int EreignisBild(const EreignisEintrag& e, const QDateTime& jetzt)
{
    const std::optional<QDateTime> zeit = NaivLesen(e.strZeit);
    // Image 1 marks an event whose time cannot be read, or that has passed and does not repeat.
    // Everything else, including any event with a valid repeat unit, gets image 2.
    if (!zeit || (*zeit < Naiv(jetzt) && !IstEinheit(e.strWiederkehrend)))
        return 1;
    return 2;
}

QString EreignisAnzahlText(qint32 anzahl)
{
    return QString::number(anzahl) + QStringLiteral(" Ereignis(se) eingerichtet");
}

bool TerminNächstesDatumZurückgeben(const EreignisEintrag& e, const QDateTime& jetzt, QString& nächstes,
                                    bool& fällig)
{
    fällig = false;
    // The defaults mean "not due, no next time" for every path that returns early.
    nächstes = Ersatzzeit;
    const QDateTime jetztN = Naiv(jetzt);
    if (e.strWiederkehrend.isEmpty()) {
        // A one-off reminder is due once its time is not after now. Its next time is the Nulltag
        // text, since nothing follows.
        const QDateTime d = NaivLesen(e.strZeitBenachrichtigen).value_or(Nulltag());
        fällig = d <= jetztN;
        nächstes = DatumZeitText(Nulltag(), ZeitMuster);
        return true;
    }
    // An unknown unit letter returns false with the defaults unchanged.
    if (!IstEinheit(e.strWiederkehrend))
        return false;
    // An interval below 1 counts as 1, so the schedule always moves forward.
    const qint64 schritt = std::max<qint16>(e.intWiederkehrend, 1);
    // The schedule continues from the done marker when it holds a time, and from the reminder time
    // otherwise.
    const QString basis = e.strZeitBenachrichtigenErledigt.isEmpty() ? e.strZeitBenachrichtigen
                                                                      : e.strZeitBenachrichtigenErledigt;
    const QDateTime d = NaivLesen(basis).value_or(Nulltag());
    std::optional<QDateTime> nach;
    // A base in the future is not due yet. The reported next time is then one step after the base.
    if (d > jetztN) {
        nach = EinheitenAddieren(d, e.strWiederkehrend, schritt);
    } else {
        fällig = true;
        // A base that is not after now is due. For example, base 08:00, every 2 hours, now 11:30:
        // 12600 / 7200 = 1, so k = 2 and the next time is 12:00.
        nach = NächstesNach(d, e.strWiederkehrend, schritt, jetztN);
    }
    if (!nach) {
        // If no next time can be computed, the event is reported as not due, so TerminePrüfen
        // skips it.
        fällig = false;
        return false;
    }
    nächstes = DatumZeitText(*nach, ZeitMuster);
    return true;
}

QString TerminMeldungstext(const EreignisEintrag& e)
{
    // A custom message text replaces the generated one entirely.
    if (!e.strMeldungstext.isEmpty())
        return e.strMeldungstext;
    return QStringLiteral("Das Ereignis '") + e.strBeschreibung + QStringLiteral("' vom ") + e.strZeit
        + QStringLiteral(" wurde erreicht.\r\nBitte wählen Sie eine der unten stehenden Optionen, um fortzufahren.");
}

bool TerminePrüfen(Programm& p, bool still, bool geschützt)
{
    EreignisZustand& z = p.ereignisse;
    // A protected check waits while the management window is open or another check is running.
    if (geschützt && z.EreignisVerwaltungOffen)
        return false;
    // Ohne Fenster lässt sich nichts melden; die Ereignisse bleiben fällig.
    // Ebenso, solange der Index gespeichert oder geladen wird: der nächste
    // Takt danach meldet, was dann im Index steht.
    if ((!still && !z.fenster) || p.index.IndexBeschäftigt())
        return false;
    const bool vorher = z.EreignisVerwaltungOffen;
    // The flag stays set for the whole pass, so a protected check started while a notification
    // dialog is open returns early. The previous value is restored afterwards, on success and on
    // error alike.
    z.EreignisVerwaltungOffen = true;
    qint32 gefunden = 0;
    try {
        const qint32 anzahl = z.EreignisAnzahl;
        // The count is bounded by both the snapshot and the current value. Entries added during
        // the pass are not visited, and a shrinking table ends the loop early.
        for (qint32 i = 1; i <= anzahl && i <= z.EreignisAnzahl; ++i) {
            const EreignisEintrag& e = z.Ereignisse[i];
            // Finished reminders and entries without reminding are skipped without logging.
            if (e.strZeitBenachrichtigenErledigt == u"1" || e.intBenachrichtigen != 1)
                continue;
            if (!ZeitGültig(e.strZeitBenachrichtigen)) {
                Protokoll(p, QStringLiteral("Benachrichtigungs-Datum bei Termin ") + QString::number(i)
                                 + QStringLiteral(" ungültig - '") + e.strZeitBenachrichtigen + QLatin1Char('\''));
                continue;
            }
            QString nächstes;
            bool fällig = false;
            // The return value is not needed here. Every failure path leaves fällig false, so the
            // entry is skipped.
            TerminNächstesDatumZurückgeben(e, JetztDatum(p.uhr), nächstes, fällig);
            if (!fällig)
                continue;
            // The missed list is cleared only when the first due event is found, so a pass that
            // finds nothing leaves the old list alone.
            if (geschützt && gefunden == 0 && z.fenster)
                z.fenster->VerpassteLeeren();
            ++gefunden;
            // Any due event changes the table, so the index is flagged as changed in both modes.
            p.index.IndexGeändert = true;
            if (still) {
                if (geschützt && z.fenster)
                    z.fenster->VerpassteAnfügen(e);
                EreignisEintrag& t = z.Ereignisse[i];
                // Silent mode handles the event without asking. A one-off is marked done, and a
                // recurring event moves its base to the next time.
                t.strZeitBenachrichtigenErledigt = t.strWiederkehrend.isEmpty() ? QStringLiteral("1") : nächstes;
            } else {
                Benachrichtigen(p, i, nächstes);
            }
        }
        // The missed-events window appears once at the end of a pass, and only when something was
        // found.
        if (geschützt && still && gefunden > 0 && z.fenster)
            z.fenster->VerpassteZeigen();
    } catch (const std::exception& f) {
        z.EreignisVerwaltungOffen = vorher;
        Protokoll(p, QStringLiteral("Fehler - ") + QString::fromLocal8Bit(f.what()) + QStringLiteral(" (Fehler 5)"));
        return false;
    }
    z.EreignisVerwaltungOffen = vorher;
    // True means a full pass ran, even when nothing was due.
    return true;
}

bool AnwendungErlaubt(Programm& p, const QString& pfad)
{
    return ErlaubnisVorhanden(p, Anwendungen, pfad);
}

void AnwendungErlauben(Programm& p, const QString& pfad)
{
    ErlaubnisHinzufügen(p, Anwendungen, pfad);
}

bool EreignisAnwendungStarten(Programm& p, const EreignisEintrag& e)
{
    // Permission is stored and checked per absolute path, so different relative spellings of the
    // same file share one answer.
    const QString pfad = QFileInfo(e.strStartenAnwendung).absoluteFilePath();
    if (!AnwendungErlaubt(p, pfad)) {
        const Antwort a = p.ui.Meldung(
            QStringLiteral("Das Ereignis '") + e.strBeschreibung
                + QStringLiteral("' möchte folgende Anwendung starten:\n\n") + pfad
                + QStringLiteral("\n\nSoll diese Anwendung auf diesem Computer von Ereignissen gestartet werden "
                                 "dürfen? Die Antwort gilt für alle Ereignisse mit dieser Anwendung."),
            MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein, 2);
        // Anything other than "Yes" leaves the program unstarted and stores nothing, so the next
        // event asks again.
        if (a != Antwort::Ja)
            return false;
        AnwendungErlauben(p, pfad);
    }
    // Executables and scripts are started directly, and other files go to the desktop. Success is
    // read from each starter's return value with its own threshold.
    if (IstProgramm(pfad))
        return ProgrammStartenVB(p, pfad, {}) > 0;
    return ProgrammStarten(p, pfad, QString()) > 32;
}
