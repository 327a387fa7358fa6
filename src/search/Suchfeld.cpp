/*
 * Turns the main window's search box into index queries. SuchtextGeändert decides whether a text
 * change searches at once or starts the one-shot timer. Suchlauf, run directly or when the timer
 * fires, writes criterion 1 from the chosen field and text, runs IndexSucheDurchführen over the
 * whole index, rebuilds the result list and passes the suggestion display to the window. The flags
 * in p.suche hold the state the calls share: SucheÄnderungGesperrt makes SuchtextGeändert return
 * at once while code sets field or text, and SucheSofort skips the timer. The letter search,
 * "clear", the outside search and the repeat each reset field, text or query and then go through
 * SuchtextGeändert.
 */
#include "Suchfeld.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Programm.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "search/Ergebnisliste.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"

#include <exception>
#include <new>

namespace {

void Ausrufen(Programm& p, const QString& text)
{
    p.ui.Meldung(text, MeldungsSymbol::Ausrufezeichen);
}

// Setzt einen Schalter für einen Block und stellt danach den alten Wert her.
class Gesetzt {
public:
    // Remembers the current value instead of assuming false, so a nested use hands the outer value
    // back.
    Gesetzt(bool& schalter, bool wert) : s_(schalter), alt_(schalter) { s_ = wert; }
    // Runs on an exception too, so a raised lock cannot stay set.
    ~Gesetzt() { s_ = alt_; }
    Gesetzt(const Gesetzt&) = delete;
    Gesetzt& operator=(const Gesetzt&) = delete;

private:
    bool& s_;
    bool alt_;
};

// The letter-search index picks one character from here: 0 → "A", 25 → "Z", 26 → "0", 35 → "9".
const QString& Zeichen()
{
    static const QString z = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    return z;
}

}  // namespace

// Position in this list is the cboSuche index: SucheLöschen selects 0, the default search, and
// SucheVonAußen takes its feldIndex in this order.
QStringList SuchfeldNamen()
{
    return {QStringLiteral("(Standardsuche)"), QStringLiteral("Interpret"),       QStringLiteral("Album"),
            QStringLiteral("Titel"),           QStringLiteral("Track"),           QStringLiteral("Jahr"),
            QStringLiteral("Kommentar"),       QStringLiteral("Genre"),           QStringLiteral("Interpret-ID3v2"),
            QStringLiteral("Titel-ID3v2"),     QStringLiteral("Album-ID3v2"),     QStringLiteral("Jahr-ID3v2"),
            QStringLiteral("Track-ID3v2"),     QStringLiteral("Genre-ID3v2"),     QStringLiteral("Kommentar-ID3v2"),
            QStringLiteral("Pfad"),            QStringLiteral("Wechselmedium"),   QStringLiteral("Bitrate"),
            QStringLiteral("Hinzufüge-Datum"), QStringLiteral("Datei-Endung"),    QStringLiteral("Abspiel-Datum"),
            QStringLiteral("Abspiel-Häufigkeit"), QStringLiteral("Benutzer-Daten"), QStringLiteral("Qualität")};
}

QStringList BuchstabenFeldNamen()
{
    return {QStringLiteral("Interpret"), QStringLiteral("Interpret-ID3v2"), QStringLiteral("Titel"),
            QStringLiteral("Titel-ID3v2"), QStringLiteral("Album"), QStringLiteral("Album-ID3v2")};
}

// Both locks are tested first, so a change made by code under the lock never searches. The own
// lock set next makes text changes during this call, such as those made by Ergänzen, return here
// instead of running twice.
void SuchtextGeändert(Programm& p, SuchfeldOberfläche& o, SuchtextAnlass anlass)
{
    SuchZustand& s = p.suche;
    if (s.SucheÄnderungGesperrt || p.hauptfenster.SuchtextSperre)
        return;
    s.SucheÄnderungGesperrt = true;
    o.Sanduhr(true);
    o.TimerStoppen();
    // Was das Programm selbst einsetzt oder übergibt, wird gesucht, wie es ist.
    if (anlass == SuchtextAnlass::Getippt)
        o.Ergänzen();
    o.Sanduhr(false);
    const QString text = o.Suchtext();
    // Empty text, SucheSofort or a query of two or more criteria search at once. Otherwise the
    // timer waits: "abc" with cboSuche usable gives 600 ms, "ab" or an unusable cboSuche gives
    // 1200 ms.
    if (text.isEmpty() || s.SucheSofort || s.SuchkriterienAnzahl >= 2)
        Suchlauf(p, o);
    else
        o.TimerStarten(text.size() > 2 && o.SuchfeldAktiv() ? 600 : 1200);
    o.Sanduhr(false);
    s.SucheÄnderungGesperrt = false;
}

bool SuchtextTaste(Programm& p, SuchfeldOberfläche& o, int tastencode, const std::function<void()>& sperreUmschalten)
{
    SuchZustand& s = p.suche;
    // Only Backspace (8) or Delete (46) on a non-empty box sets the suppression; any other key
    // clears it again.
    if (tastencode == 8 || tastencode == 46)
        s.AutoCompleteUnterdrücken = !o.Suchtext().isEmpty();
    else
        s.AutoCompleteUnterdrücken = false;
    bool jetzt = false;
    if (p.einstellungen.intEinstellungenSucheNachEingabetaste == 1) {
        // Nur Eingabe sucht; jede andere Taste sperrt die Änderung, die sie gleich auslöst.
        jetzt = tastencode == 13;
        s.SucheÄnderungGesperrt = !jetzt;
    } else {
        s.SucheÄnderungGesperrt = false;
    }
    // Runs after the lock is decided, so the switch sees the state this key leaves behind.
    if (sperreUmschalten)
        sperreUmschalten();
    // In Enter-only mode the lock was just cleared for Enter, so the immediate call is not
    // blocked; it counts as typed, so completion still applies.
    if (jetzt) {
        s.SucheSofort = true;
        SuchtextGeändert(p, o, SuchtextAnlass::Getippt);
        s.SucheSofort = false;
    }
    return jetzt;
}

void SuchfeldGewählt(Programm& p, SuchfeldOberfläche& o)
{
    o.WerteFüllen(o.Suchfeld(), p.einstellungen.intEinstellungenAuswahlliste);
    // Refills the value list for the new field first; an empty box searches again only unless the
    // setting forbids searching on selection.
    if (!o.Suchtext().isEmpty() || p.einstellungen.intEinstellungenSucheNichtBeiAuswahl != 1)
        SuchtextGeändert(p, o, SuchtextAnlass::Programm);
}

VorschlagsAnzeige VorschlägeNachSuche(const Programm& p)
{
    VorschlagsAnzeige a;
    const SuchZustand& s = p.suche;
    // A first hit above 0 means at least one result: the default display hides the area and leaves
    // the link as it is.
    if (p.index.TrefferErster > 0)
        return a;
    a.sichtbar = true;
    if (s.SuchvorschlägeAnzahl <= 0) {
        a.überschrift = QStringLiteral("Nichts gefunden. Bitte ändern Sie Ihre Eingabe.");
        // Wurde nach Vorschlägen gesucht, gibt es keine; sonst bietet der Verweis es an.
        a.verweis = p.einstellungen.intEinstellungenSucheVorschlägeErstellen != 0 ? VorschlagsAnzeige::Verweis::Verbergen
                                                                                 : VorschlagsAnzeige::Verweis::Zeigen;
        return a;
    }
    a.überschrift = QStringLiteral("Nichts gefunden. Meinten Sie vielleicht...");
    // The suggestions are 1-based; the loop stops at the stored count or at the first index the
    // array does not hold.
    for (qint32 i = 1; i <= s.SuchvorschlägeAnzahl && s.Suchvorschläge.gültig(i); ++i)
        a.wörter << s.Suchvorschläge[i];
    a.listeSichtbar = true;
    return a;
}

void Suchlauf(Programm& p, SuchfeldOberfläche& o)
{
    SuchZustand& s = p.suche;
    IndexZustand& x = p.index;
    // Stopped first so a pending timer cannot start a second run of the same search.
    o.TimerStoppen();
    // A new query is "001" (must match, all words, whole word) or "000" (contains) by setting.
    const QString operation =
        p.einstellungen.intEinstellungenSucheAlsWortStandard == 1 ? QStringLiteral("001") : QStringLiteral("000");

    // With criteria present, only criterion 1 is rewritten, and only while cboSuche is usable.
    // With count 0 the query is rebuilt as one criterion; a failed reset skips the add.
    if (s.SuchkriterienAnzahl != 0) {
        // Kriterium 1 nimmt Feld und Text des Suchfelds und behält seine Operation.
        if (o.SuchfeldAktiv()) {
            const QString alt = s.SuchOperationen.gültig(1) ? s.SuchOperationen[1] : QString();
            if (!SuchkriteriumSetzen(s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, 1, o.Suchtext(), o.Suchfeld(), alt))
                Ausrufen(p, QStringLiteral("Die Such-Abfrage konnte nicht verarbeitet werden."));
        }
    } else if (!SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen)) {
        Ausrufen(p, QStringLiteral("Die Such-Abfrage konnte nicht zurückgesetzt werden."));
    } else if (!SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                                        o.Suchtext(), o.Suchfeld(), operation)) {
        Ausrufen(p, QStringLiteral("Die Such-Abfrage konnte nicht eingerichtet werden."));
    }

    // Sets every switch to 1 and the range to the whole index, as IndexSucheDurchführen requires
    // beforehand.
    TrefferVorbereiten(p);
    if (!IndexSucheDurchführen(p, s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                               x.IndexTreffer, x.TrefferErster, x.TrefferLetzter,
                               p.einstellungen.intEinstellungenSucheVorschlägeErstellen))
        Ausrufen(p, QStringLiteral("Die Suche konnte aufgrund eines Fehlers nicht durchgeführt werden."));

    o.Sanduhr(true);
    ListeErstellen(p, p.ergebnisliste, true);
    o.Sanduhr(false);
    // Reads the first hit and suggestions that the search just wrote into p.
    o.VorschlägeAnzeigen(VorschlägeNachSuche(p));
}

namespace {

// Nummer und Beschreibung eines unerwarteten Fehlers, wie Meldungen sie nennen.
Fehler FehlerAusAusnahme(std::exception_ptr e)
{
    // Rethrowing sorts the error: bad_alloc gives number 7, any other std::exception gives 51 with
    // its what() text, or "Interner Fehler" when empty, and anything else gives 51.
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
        return FehlerMitNummer(7);
    } catch (const std::exception& f) {
        const QString text = QString::fromLocal8Bit(f.what());
        return {51, text.isEmpty() ? QStringLiteral("Interner Fehler") : text};
    } catch (...) {
        return {51, QStringLiteral("Interner Fehler")};
    }
}

void BuchstabenSucheAusführen(Programm& p, SuchfeldOberfläche& o, int index);

}  // namespace

// The body raises SucheÄnderungGesperrt and SucheSofort and clears AutoCompleteErlaubt part way,
// so on any exception the handler puts all three back to their resting values.
void BuchstabenSuche(Programm& p, SuchfeldOberfläche& o, int index)
{
    try {
        BuchstabenSucheAusführen(p, o, index);
    } catch (...) {
        // Das Suchfeld bleibt bedienbar: keine Sperre, kein Sofort-Schalter bleibt hängen.
        SuchZustand& s = p.suche;
        s.SucheÄnderungGesperrt = false;
        s.SucheSofort = false;
        s.AutoCompleteErlaubt = true;
        const Fehler f = FehlerAusAusnahme(std::current_exception());
        Ausrufen(p, QStringLiteral("Die Such-Abfrage konnte aufgrund eines Fehlers nicht vollständig erstellt werden.\n")
                        + f.beschreibung + QStringLiteral(" (Fehler ") + QString::number(f.nummer)
                        + QStringLiteral(")."));
    }
}

namespace {

void BuchstabenSucheAusführen(Programm& p, SuchfeldOberfläche& o, int index)
{
    // An index outside 0..35 does nothing and shows no message.
    if (index < 0 || index >= Zeichen().size())
        return;
    SuchZustand& s = p.suche;
    const QString feld = o.BuchstabenFeld();
    if (feld.isEmpty()) {
        Ausrufen(p, QStringLiteral("Die Suche konnte nicht bestimmt werden."));
        return;
    }
    // Example: index 3 with "Album" checked gives one criterion ("D", "Album", "002"), which must
    // match, needs all words and begins with "D".
    SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
    if (!SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                                 Zeichen().mid(index, 1), feld, QStringLiteral("002")))
        Ausrufen(p, QStringLiteral("Die Such-Abfrage konnte nicht gespeichert werden."));

    // Under the lock, choosing the field and setting the text cannot start a search of their own;
    // a field that is not found (-1) keeps the current choice.
    s.SucheÄnderungGesperrt = true;
    s.AutoCompleteErlaubt = false;
    o.SuchfelderAktivieren();
    if (s.SuchFelder.gültig(1))
        if (const int i = o.SuchfeldFinden(s.SuchFelder[1]); i >= 0)
            o.SuchfeldWählen(i);
    o.SuchtextSetzen(s.SuchBegriffe.gültig(1) ? s.SuchBegriffe[1] : QString());
    s.SucheÄnderungGesperrt = false;
    o.EreignisseVerarbeiten();

    // The query now has one criterion, so Suchlauf only rewrites criterion 1 from the same field
    // and letter and keeps its "002" instead of the default operation.
    s.SucheSofort = true;
    SuchtextGeändert(p, o, SuchtextAnlass::Programm);
    s.SucheSofort = false;
    s.AutoCompleteErlaubt = true;
}

}  // namespace

void SucheLöschen(Programm& p, SuchfeldOberfläche& o)
{
    SuchZustand& s = p.suche;
    s.SucheÄnderungGesperrt = true;
    o.SuchfeldWählen(0);
    o.SuchtextSetzen(QString());
    o.SuchfelderAktivieren();
    s.SucheÄnderungGesperrt = false;
    // Count 0 makes the next Suchlauf build a fresh single criterion; the now empty text searches
    // at once.
    s.SuchkriterienAnzahl = 0;
    SuchtextGeändert(p, o, SuchtextAnlass::Programm);
}

// Forces suggestions on for this one run and then restores the user's setting.
void VorschlägeSuchen(Programm& p, SuchfeldOberfläche& o)
{
    qint16& schalter = p.einstellungen.intEinstellungenSucheVorschlägeErstellen;
    const qint16 alt = schalter;
    schalter = 1;
    Suchlauf(p, o);
    schalter = alt;
}

void VorschlagGewählt(Programm& p, SuchfeldOberfläche& o, const QString& wort)
{
    if (wort.isEmpty())
        return;
    // Wie eine Änderung des Felds: die übliche Wartezeit, aber das Wort bleibt, wie es ist.
    {
        // Gesetzt puts back the lock value held before, not simply false.
        Gesetzt g(p.suche.SucheÄnderungGesperrt, true);
        o.SuchtextSetzen(wort);
    }
    // As a program change there is no completion; with a non-empty word and no SucheSofort the
    // usual timer wait applies.
    SuchtextGeändert(p, o, SuchtextAnlass::Programm);
}

void SucheVonAußen(Programm& p, SuchfeldOberfläche& o, int feldIndex, const QString& text)
{
    SuchZustand& s = p.suche;
    s.SucheÄnderungGesperrt = true;
    o.SuchfeldWählen(feldIndex);
    o.SuchtextSetzen(text);
    o.SuchfelderAktivieren();
    // Count 0 makes Suchlauf build a fresh query from this field and text with the default
    // operation.
    s.SuchkriterienAnzahl = 0;
    s.SucheÄnderungGesperrt = false;
    s.AutoCompleteErlaubt = true;
    o.EreignisseVerarbeiten();
    s.SucheSofort = true;
    SuchtextGeändert(p, o, SuchtextAnlass::Programm);
    s.SucheSofort = false;
}

void SucheWiederholen(Programm& p, SuchfeldOberfläche& o)
{
    SuchZustand& s = p.suche;
    {
        Gesetzt g(s.SucheÄnderungGesperrt, true);
        // The refill in SuchfeldGewählt runs, but its own SuchtextGeändert call returns at the
        // lock check.
        SuchfeldGewählt(p, o);
    }
    // Gesetzt restored the earlier value, which may have been true; the immediate search below
    // needs it false.
    s.SucheÄnderungGesperrt = false;
    s.SucheSofort = true;
    SuchtextGeändert(p, o, SuchtextAnlass::Programm);
    s.SucheSofort = false;
}
