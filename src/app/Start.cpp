/*
 * Runs the program start as a fixed chain of steps called from Main; each step logs a "Main: …"
 * line and runs its work through Aktion, which turns any exception into a StartFehler, shows it
 * with Ratschlag, logs it and lets the start go on. Only a failed component probe or an index file
 * held by another running instance ends the start early. The steps share state through Programm
 * (einstellungen, hauptfenster, index) and drive the window through StartOberfläche. Order
 * matters: settings are read before the index is loaded and the window is placed, and the stored
 * intEinstellungenStart is read by window placement and the welcome step before FensterFreigeben
 * overwrites it with the current version.
 */
#include "Start.h"

#include "common/Einstellungen.h"
#include "common/FarbProfil.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "events/Termine.h"
#include "formats/SchreibJournal.h"
#include "mainwindow/Hauptfenster.h"
#include "playback/PlayerZustand.h"
#include "platform/UiPort.h"

#include <QDir>

#include <exception>

namespace {

// Appended to every critical message shown during the start.
const QString Ratschlag = QStringLiteral(
    "Stellen Sie sicher, dass das Programm durch das Setup korrekt installiert wurde.\n"
    "Führen Sie dieses evtl. erneut aus oder installieren Sie die neueste Version dieser Software sowie die "
    "'Mervalo Laufzeitdateien' von der Website.\n\n"
    "Bitte wenden Sie sich an den Software-Autor, falls das Problem weiterhin besteht.");

// One progress line per start step, stamped with the current time.
void Zeile(Programm& p, const QString& aktion)
{
    ProtokollSchreiben(p, QStringLiteral("Main: ") + aktion + QLatin1Char(' ') + JetztText(p.uhr), false);
}

// Maps any exception to a StartFehler. A StartFehler passes through unchanged, a std::exception
// keeps its what() text decoded from the local 8-bit encoding with number 51, and anything else
// becomes "Interner Fehler" with number 51.
StartFehler AlsFehler(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const StartFehler& f) {
        return f;
    } catch (const std::exception& f) {
        return {QString::fromLocal8Bit(f.what()), 51};
    } catch (...) {
        return {QStringLiteral("Interner Fehler"), 51};
    }
}

void StartFehlerMelden(Programm& p, const StartFehler& f)
{
    p.ui.Meldung(QStringLiteral("Das Programm konnte nicht vollständig geladen werden.\n") + f.beschreibung
                     + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QStringLiteral(").\n\n") + Ratschlag,
                 MeldungsSymbol::Kritisch, MeldungsKnöpfe::Ok);
    ProtokollSchreiben(p, QStringLiteral("Main: Fehler - ") + f.beschreibung + QStringLiteral(" (")
                              + QString::number(f.nummer) + QStringLiteral(") ") + JetztText(p.uhr), false);
}

// Eine Aktion unter der Startfehler-Regel. true, wenn sie gelang.
template <class F>
bool Aktion(Programm& p, F&& f)
{
    try {
        f();
        return true;
    } catch (...) {
        StartFehlerMelden(p, AlsFehler(std::current_exception()));
        return false;
    }
}

// Eine Bedingung unter der Regel: scheitert sie, läuft die Aktion, die sie
// bewacht (wie nach einem Fehler in der Prüfung).
template <class F>
bool Bedingung(Programm& p, F&& f)
{
    bool wert = true;
    Aktion(p, [&] { wert = f(); });
    return wert;
}

// For each settings entry that names a field of colour profile 1, copies that field into its
// setting; entries whose profil is monostate are skipped. Throws StartFehler 9 when profile 1 does
// not exist.
void FarbenZurücksetzen(Programm& p)
{
    if (!p.konstanten.FarbProfile.gültig(1))
        throw StartFehler{QStringLiteral("Index außerhalb des gültigen Bereichs"), 9};
    const FarbProfil& profil = p.konstanten.FarbProfile[1];
    for (const auto& d : EinstellungenTabelle()) {
        if (std::holds_alternative<std::monostate>(d.profil))
            continue;
        const auto wert = std::visit(
            [&](auto feld) -> qint64 {
                // This branch never runs because monostate entries were skipped above, but
                // std::visit needs a return for every alternative to compile.
                if constexpr (std::is_same_v<decltype(feld), std::monostate>)
                    return 0;
                else
                    return static_cast<qint64>(profil.*feld);
            },
            d.profil);
        std::visit(
            [&](auto var) {
                using T = std::remove_reference_t<decltype(p.einstellungen.*var)>;
                // Values travel as qint64; a QString setting gets the decimal text (a field value
                // of 255 becomes "255"), any other type receives a static_cast.
                if constexpr (std::is_same_v<T, QString>)
                    p.einstellungen.*var = QString::number(wert);
                else
                    p.einstellungen.*var = static_cast<T>(wert);
            },
            d.variable);
    }
}

}  // namespace

bool IndexBelegungAuswerten(Programm& p, Belegung belegung, const QString& pfad, bool beimStart)
{
    switch (belegung) {
    case Belegung::Eigen:
        return true;
    // A lock that cannot be created is only logged; loading is still allowed.
    case Belegung::Fehler:
        ProtokollSchreiben(p, QStringLiteral("Indexdatei: Sperre für '") + pfad
                                  + QStringLiteral("' nicht möglich ") + JetztText(p.uhr),
                           false);
        return true;
    case Belegung::AnderesVorgeholt:
        // During the start, main ends this instance with exit code 0 in this case, since the other
        // window has already come forward.
        if (!beimStart)
            p.ui.Meldung(QStringLiteral("Die Indexdatei '") + pfad
                             + QStringLiteral("' ist bereits in einem anderen Fenster des Programms geöffnet. "
                                              "Dieses wurde in den Vordergrund geholt."),
                         MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
        return false;
    case Belegung::AnderesStumm:
        p.ui.Meldung(QStringLiteral("Die Indexdatei '") + pfad
                         + QStringLiteral("' ist bereits in einem anderen Fenster des Programms geöffnet, das "
                                          "nicht antwortet.\n\nSie wird hier nicht geöffnet, damit keine Änderungen "
                                          "verloren gehen."),
                     MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        return false;
    }
    // Reached only for a value outside the listed enumerators; such a value allows loading.
    return true;
}

// For version 2.0 the text is "20", for 2.10 it is "210".
QString StartVersionText(const Programm& p)
{
    return QString::number(p.anwendung.major) + QString::number(p.anwendung.minor);
}

std::optional<QString> BefehlszeileDateiname(const QString& c)
{
    if (c.isEmpty())
        return std::nullopt;
    if (c.front() != QLatin1Char('"'))
        return c;
    // With a leading quote, size 1 means the text is just that quote. A quoted empty name "\"\""
    // has size 2 and yields an empty string.
    if (c.size() < 2)
        throw StartFehler{QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"), 5};
    return c.mid(1, c.size() - 2);
}

namespace {

// Das Protokoll schreibt nur mit "log.me" im Programmordner.
void ProtokollBeginnen(Programm& p)
{
    // The flag is cleared before logging is set up, so nothing counts as loaded until the index
    // step.
    p.index.IndexGeladen = false;
    ProtokollEinrichten(p);
}

void VariablenVorbereiten(Programm& p)
{
    auto& h = p.hauptfenster;
    Zeile(p, QStringLiteral("Variablen vorbereiten"));
    // All three assignments share one Aktion: an exception in one skips those after it.
    Aktion(p, [&] {
        h.AuswahlBeibehalten = true;
        p.index.LetzteSpeicherZeit = JetztDatum(p.uhr);
        p.player.TitelErkannt = false;
    });
}

// Ein Fehler hier beendet das Programm: Antwort false.
bool KomponentenPrüfen(Programm& p, StartOberfläche& o)
{
    // The names only label the log lines; probes are numbered 1 to 5 in this order.
    const char* proben[] = {"Listen", "Bild-Felder", "Tray-Symbole", "Grafische Menüs", "Neue Bild-Felder"};
    for (int i = 0; i < 5; ++i) {
        Zeile(p, QStringLiteral("Steuerelemente prüfen - ") + QString::fromUtf8(proben[i]));
        Ergebnis geprüft;
        try {
            geprüft = o.KomponentePrüfen(i + 1);
        } catch (...) {
            const StartFehler f = AlsFehler(std::current_exception());
            geprüft = Ergebnis::Fehlschlag(f.nummer, f.beschreibung);
        }
        if (!geprüft) {
            p.ui.Meldung(QStringLiteral("Das Programm konnte nicht vollständig geladen werden.\n"
                                        "Eine Komponente fehlt oder ist beschädigt.\n\n")
                             + Ratschlag,
                         MeldungsSymbol::Kritisch, MeldungsKnöpfe::Ok);
            ProtokollSchreiben(p, QStringLiteral("Main: Komponenten-Fehler - ") + geprüft.meldung() + QStringLiteral(" (")
                                      + QString::number(geprüft.nummer()) + QStringLiteral(") ") + JetztText(p.uhr),
                               false);
            // The first failing component ends the loop and the whole start.
            return false;
        }
    }
    return true;
}

void EinstellungenUndDesignLesen(Programm& p, StartOberfläche& o)
{
    Zeile(p, QStringLiteral("Einstellungen lesen"));
    // Each call has its own Aktion, so a failure in one does not skip the others.
    Aktion(p, [&] { KonstantenInitialisieren(p.konstanten); });
    Aktion(p, [&] { EinstellungenLesen(p); });
    Aktion(p, [&] { o.DesignAnwenden(); });
}

// Ein Fehler beim Schneiden lässt Dateiname, wie er ist; geladen wird trotzdem.
// false: ein anderes laufendes Programm hält die Indexdatei; dieser Start endet.
bool ParameterUndIndexLaden(Programm& p, IndexDateiAnbindung& a)
{
    Zeile(p, QStringLiteral("Parameter verarbeiten und Index laden"));
    Aktion(p, [&] {
        // Ein relativer Name auf der Befehlszeile gilt, wie bei jedem Programm,
        // vom Ordner aus, in dem es startet; gemerkt wird der ganze Pfad, der
        // auch beim nächsten Start von anderswo dieselbe Datei nennt.
        if (const auto name = BefehlszeileDateiname(p.anwendung.parameter))
            p.einstellungen.strEinstellungenDateiname
                = name->isEmpty() ? *name : GanzerPfadIn(QDir::currentPath(), *name);
    });
    // Without an IndexDateiBelegen callback no lock check takes place. The second argument false
    // asks for a real claim, not a mere check.
    if (a.IndexDateiBelegen && !a.IndexDateiBelegen(StandardDateiname(p), false)) {
        ProtokollSchreiben(p, QStringLiteral("Main: Indexdatei in einem anderen Programm geöffnet ") + JetztText(p.uhr),
                           false);
        return false;
    }
    // Ein Tag, dessen Schreiben ein Absturz unterbrach, bekommt seinen alten
    // Stand zurück, wo die Datei beweist, dass sie so ist, wie das Schreiben
    // sie ließ. Was offen bleibt (ein Medium fehlt), steht im Protokoll; eine
    // Meldung beim Start hülfe niemandem.
    Aktion(p, [&] { static_cast<void>(SchreibJournalNachholen(p)); });
    Aktion(p, [&] { StandardDateiLaden(p, a, false); });
    return true;
}

void PlayerVorbereiten(Programm& p, StartOberfläche& o)
{
    auto& e = p.einstellungen;
    Zeile(p, QStringLiteral("Audioplayer vorbereiten und einstellen"));
    // Lautstärke und Balance hielt schon das Lesen der Einstellungen in ihrem Bereich.
    Aktion(p, [&] { o.PlayerEinstellen(e.intEinstellungenWinampBalance, e.intEinstellungenWinampLautstärke); });
    Aktion(p, [&] { o.PlayerAbfrageStarten(); });
}

// Ein gesperrtes Programm zeigt nichts vom Index, bevor das Kennwort
// stimmt: weder das Fenster noch das Tray-Menü.
void SperreZeigenWennGesperrt(Programm& p, StartOberfläche& o)
{
    const auto& e = p.einstellungen;
    // Locks only when a password text is set and the active flag is exactly 1. Main calls this
    // twice: early, and again at the end in FensterFreigeben.
    if (!e.strEinstellungenSperre.isEmpty() && e.intEinstellungenSperreAktiv == 1)
        Aktion(p, [&] { o.SperreZeigen(); });
}

void TraySymbolUndFensterplatzEinrichten(Programm& p, StartOberfläche& o)
{
    auto& e = p.einstellungen;
    Zeile(p, QStringLiteral("System-Symbol einrichten"));
    Aktion(p, [&] { o.TrayIconAnzeigen(true); });
    // intEinstellungenStart holds the version text of the last start as a number, so both sides
    // are compared as text. A stored 20 with version 2.1 gives "20" ≠ "21", so the window is
    // centred; the first digits "2" and "2" match, so the colours stay. A stored 13 with major
    // version 2 also resets the colours. On a first start the stored 0 differs as well.
    const QString start = QString::number(e.intEinstellungenStart);
    if (start != StartVersionText(p)) {
        Aktion(p, [&] { o.FensterZentrieren(); });
        // Eine neue Hauptversion bringt das Aussehen auf Farbprofil 1 zurück.
        if (start.left(1) != QString::number(p.anwendung.major)) {
            // The design is applied again only if the colour reset succeeded.
            if (Aktion(p, [&] { FarbenZurücksetzen(p); }))
                Aktion(p, [&] { o.DesignAnwenden(); });
        }
    } else if (e.lngEinstellungenFensterWidth != 0 && e.lngEinstellungenFensterHeight != 0) {
        Aktion(p, [&] {
            o.FensterPlatzieren(e.lngEinstellungenFensterLeft, e.lngEinstellungenFensterTop,
                                e.lngEinstellungenFensterWidth, e.lngEinstellungenFensterHeight);
        });
    } else {
        Aktion(p, [&] { o.FensterZentrieren(); });
    }
}

void FensterAnzeigen(Programm& p, StartOberfläche& o)
{
    const auto& e = p.einstellungen;
    Zeile(p, QStringLiteral("Fenster anzeigen"));
    if (Bedingung(p, [&] { return e.intEinstellungenFensterMax == 1; }))
        Aktion(p, [&] { o.FensterMaximieren(); });
    Aktion(p, [&] { o.MenüsLaden(); });
    Aktion(p, [&] { o.BuchstabensucheAuswahl(0); });
    // Starting in the tray needs a tray; without one the window is shown instead.
    if (e.intEinstellungenStartInTray == 1 && o.TrayVorhanden()) {
        Aktion(p, [&] {
            o.TrayBallon(QStringLiteral("Willkommen zurück zum ") + p.anwendung.titel,
                         QStringLiteral("Über dieses kleine Startleisten-Symbol gelangen Sie zurück zum Programm."), 1,
                         10000);
        });
    } else {
        Aktion(p, [&] { o.FensterZeigen(); });
    }
}

void FensterAnpassen(Programm& p, StartOberfläche& o)
{
    Zeile(p, QStringLiteral("Fenster anpassen"));
    Aktion(p, [&] { o.AuswahlAnzeigen(); });
}

// Die Sperre hält den Suchtext-Handler an: keine Suche beim Voreinstellen.
void SucheEinrichten(Programm& p, StartOberfläche& o)
{
    auto& h = p.hauptfenster;
    Zeile(p, QStringLiteral("Suche einrichten"));
    // Because Aktion catches every exception, the reset after it always runs.
    h.SuchtextSperre = true;
    Aktion(p, [&] { o.SucheVoreinstellen(); });
    h.SuchtextSperre = false;
}

// Antwort true beim ersten Start des Programms.
bool WillkommensfensterZeigen(Programm& p, StartOberfläche& o)
{
    Zeile(p, QStringLiteral("Willkommensfenster überprüfen/anzeigen"));
    // A value of 0 or below means no earlier start; FensterFreigeben later sets the version.
    if (p.einstellungen.intEinstellungenStart >= 1)
        return false;
    Aktion(p, [&] { o.InfoAufrollenZeigen(); });
    return true;
}

void WillkommensbotschaftZeigen(Programm& p)
{
    Zeile(p, QStringLiteral("Willkommensbotschaft anzeigen"));
    Aktion(p, [&] {
        // The greeting depends on whether the index holds any entries.
        p.ui.StatusAnzeigen(p.index.IndexAnzahl > 0
                                ? QStringLiteral("Willkommen! Bitte wählen Sie eine Datei oder suchen Sie")
                                : QStringLiteral("Willkommen! Bitte fügen Sie Dateien zum Index hinzu"),
                            500);
    });
}

void TippUndTrayHinweisZeigen(Programm& p, StartOberfläche& o, bool ersterStart)
{
    auto& e = p.einstellungen;
    Zeile(p, QStringLiteral("Tipps-Fenster überprüfen/anzeigen"));
    // A current tip of 0 turns tips off. The next number is written back before it is checked
    // against the tip table.
    if (e.intEinstellungenTippsAktueller != 0) {
        Aktion(p, [&] {
            const auto& tipps = p.konstanten.Tipps;
            const qint32 n = NächsterStartTipp(e.intEinstellungenTippsAktueller, static_cast<qint32>(tipps.obergrenze()));
            e.intEinstellungenTippsAktueller = static_cast<qint16>(n);
            if (!tipps.gültig(n))
                throw StartFehler{QStringLiteral("Index außerhalb des gültigen Bereichs"), 9};
            o.TippZeigen(n, tipps[n]);
        });
    }
    // The tray hint on a first start is shown whether or not tips are enabled.
    if (ersterStart) {
        Aktion(p, [&] {
            o.TrayBallon(QStringLiteral("Willkommen zum ") + p.anwendung.titel,
                         QStringLiteral("Über dieses kleine Startleisten-Symbol können Sie auf wichtige Funktionen "
                                        "zugreifen. Klicken Sie einfach einmal mit der rechten Maustaste darauf."),
                         1, 10000);
        });
    }
}

void FensterFreigeben(Programm& p, StartOberfläche& o)
{
    Zeile(p, QStringLiteral("Fenster prüfen/freigeben"));
    // Stores the current version, so the next start of the same version restores the saved window
    // place. Example: version 2.0 stores 20.
    Aktion(p, [&] { p.einstellungen.intEinstellungenStart = static_cast<qint16>(StartVersionText(p).toInt()); });
    // Focus goes to the search text only for a visible, non-minimised window; if the check itself
    // throws, focus is set anyway.
    if (Bedingung(p, [&] { return o.FensterSichtbarUndNichtMinimiert(); }))
        Aktion(p, [&] { o.SuchtextFokus(); });
    SperreZeigenWennGesperrt(p, o);
}

void EreignisseBeimStartPrüfen(Programm& p, StartOberfläche& o)
{
    Zeile(p, QStringLiteral("Ereignisse prüfen"));
    Aktion(p, [&] { TerminePrüfen(p, true, true); }); // still, geschützt
    Aktion(p, [&] { o.EreignisTimerStarten(); });
}

}  // namespace

// Returns false only after a failed component probe or a refused index claim. Failed actions
// elsewhere are reported, but the start still returns true.
bool Main(Programm& p, StartOberfläche& o, IndexDateiAnbindung& a)
{
    ProtokollBeginnen(p);
    VariablenVorbereiten(p);
    if (!KomponentenPrüfen(p, o))
        return false;
    EinstellungenUndDesignLesen(p, o);
    if (!ParameterUndIndexLaden(p, a))
        return false;
    PlayerVorbereiten(p, o);
    SperreZeigenWennGesperrt(p, o);
    TraySymbolUndFensterplatzEinrichten(p, o);
    FensterAnzeigen(p, o);
    FensterAnpassen(p, o);
    SucheEinrichten(p, o);
    const bool ersterStart = WillkommensfensterZeigen(p, o);
    WillkommensbotschaftZeigen(p);
    TippUndTrayHinweisZeigen(p, o, ersterStart);
    FensterFreigeben(p, o);
    EreignisseBeimStartPrüfen(p, o);
    Zeile(p, QStringLiteral("Start abgeschlossen"));
    return true;
}
