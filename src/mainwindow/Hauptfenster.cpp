/*
 * Holds the main window's logic that works without widgets: twips/pixel conversion, a layout pass
 * over the twips rectangles of a Hauptlayout, a title-bar status ticker, the close sequence
 * against a SchließenOberfläche, the static menu table with the enabled states of context items,
 * and wrap-around counters for tips and the info roll. Timers and widget visibility appear only as
 * flags, intervals and rectangles that these functions set. Form_QueryUnload is the central path:
 * it may defer closing, turn it into minimising or hiding in the tray, ask whether to save, and
 * then store the window place and settings. A true result keeps the program open.
 */
#include "Hauptfenster.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "index/IndexSpeichern.h"
#include "platform/UiPort.h"

#include <QDebug>

#include <cmath>
#include <exception>
#include <utility>

// --- Twips -----------------------------------------------------------------

double TwipsProPixel(double dpi)
{
    // 1440 twips per inch divided by dpi, so 120 dpi gives 12. A dpi of 1 or less falls back to
    // 15, the value for 96 dpi.
    return dpi > 1.0 ? 1440.0 / dpi : 15.0;
}

int TwipsZuPixel(qint32 twips, double dpi)
{
    // Rounds to the nearest pixel: 100 twips at 96 dpi is 6.67, which gives 7 px.
    return static_cast<int>(std::lround(twips / TwipsProPixel(dpi)));
}

qint32 PixelZuTwips(int pixel, double dpi)
{
    // 7 px at 96 dpi gives 105 twips, so a round trip can differ from the starting twips.
    return static_cast<qint32>(std::lround(pixel * TwipsProPixel(dpi)));
}

// --- Anordnung -------------------------------------------------------------

void FensterAnordnen(Hauptlayout& l)
{
    // A call made while a pass is already running returns at once, so layout changes made during
    // the pass do not start a nested pass.
    if (l.FensterAnordnenAktiv)
        return;
    l.FensterAnordnenAktiv = true;
    // Each pass clears DragSperre, the flag lstSongs_OLEStartDrag checks.
    l.DragSperre = false;

    l.fraLinks6Sichtbar = l.Beschreibungsleiste == 1;

    // Waagerecht: der rechte Bereich reicht bis zum Fensterrand.
    const qint32 w = l.innenBreite - l.fraLinks6.links;
    qint32 listenBreite = 0;
    if (w > 0) {
        l.fraLinks6.breite = w;
        l.fraLinks3.breite = w;
        listenBreite = l.fraLinks6.breite;
    }

    // Senkrecht nur, solange das Fenster nicht minimiert und hoch genug ist.
    bool senkrecht = false;
    qint32 beschreibung = 0, listenOben = 0, listenHöhe = 0;
    // The vertical layout runs only when the window is not minimised and the list's top is below
    // innenHöhe + 25. Example: with a 600-twip description bar and player tag "1" with a 400-twip
    // fraLinks3, the list starts at 1000 and gets innenHöhe − 1000.
    if (!l.minimiert && l.lstSongs.oben < l.innenHöhe + 25) {
        senkrecht = true;
        beschreibung = l.Beschreibungsleiste == 1 ? l.fraLinks6.höhe : 0;
        listenOben = beschreibung + (l.playerTag == QLatin1String("1") ? l.fraLinks3.höhe : 0);
        listenHöhe = l.innenHöhe - listenOben;
    }

    // Buchstabenleiste: die Liste rückt genau einmal nach rechts und zurück.
    if (l.SchnellsucheZeigen == 1) {
        // Tag "b" records that the list has already been shifted, so repeated passes shift it only
        // once; turning the strip off shifts it back by the same width. The list width is reduced
        // by the strip width on every pass while the strip is shown.
        if (l.fraSucheBuchstabenTag != QLatin1String("b")) {
            l.fraSucheBuchstabenSichtbar = true;
            l.fraSucheBuchstabenTag = QStringLiteral("b");
            l.lstSongs.links += l.fraSucheBuchstaben.breite;
            l.fraSuchVorschläge.links = l.lstSongs.links;
        }
        listenBreite -= l.fraSucheBuchstaben.breite;
    } else if (l.fraSucheBuchstabenTag == QLatin1String("b")) {
        l.fraSucheBuchstabenSichtbar = false;
        l.fraSucheBuchstabenTag.clear();
        l.lstSongs.links -= l.fraSucheBuchstaben.breite;
        l.fraSuchVorschläge.links = l.lstSongs.links;
    }

    if (senkrecht) {
        l.fraLinks3.oben = beschreibung;
        l.lstSongs.oben = listenOben;
        l.fraSuchVorschläge.oben = listenOben;
        // Sizes are applied only when positive. lstSuchVorschläge keeps a 50-twip margin beyond
        // its own offset inside the suggestion frame.
        if (listenHöhe > 0) {
            l.lstSongs.höhe = listenHöhe;
            l.fraSuchVorschläge.höhe = listenHöhe;
            const qint32 h = listenHöhe - (l.lstSuchVorschläge.oben + 50);
            if (h > 0)
                l.lstSuchVorschläge.höhe = h;
        }
    }
    if (listenBreite > 0) {
        l.lstSongs.breite = listenBreite;
        l.fraSuchVorschläge.breite = listenBreite;
        const qint32 b = listenBreite - (l.lstSuchVorschläge.links + 50);
        if (b > 0)
            l.lstSuchVorschläge.breite = b;
    }
    // The letter strip always follows the list's top, even when the vertical part was skipped.
    l.fraSucheBuchstaben.oben = l.lstSongs.oben;

    // Linke Spalte: Suchbereich 100 Twips unter dem Aktionsbereich, die
    // unteren Verweise am unteren Rand, solange Platz ist.
    l.fraLinks4.oben = l.fraLinks2.oben + l.fraLinks2.höhe + 100;
    // fraLinks5 sits at the bottom edge if that lies below everything above it, otherwise right
    // below the search section. Example: innenHöhe 8000, fraLinks5 1000 tall, frei 5000 gives a
    // top of 7000.
    const qint32 frei = l.fraKnöpfeLinks.oben + l.fraLinks4.oben + l.fraLinks4.höhe + 100;
    if (frei < l.innenHöhe - l.fraLinks5.höhe)
        l.fraLinks5.oben = l.innenHöhe - l.fraLinks5.höhe;
    else
        l.fraLinks5.oben = frei;

    l.FensterAnordnenAktiv = false;
}

void imgBildXP1_Click(Hauptlayout& l, const std::function<void()>& auswahlAnzeigen)
{
    // Toggle: a collapsed area (KopfHöhe) expands to fraNurBeiAusgewählt.oben, which leaves out
    // the part shown only with a selection. The callback then runs before the frame is marked
    // visible and the layout is redone.
    if (l.fraLinks2.höhe == KopfHöhe) {
        l.fraLinks2.höhe = l.fraNurBeiAusgewählt.oben;
        if (auswahlAnzeigen)
            auswahlAnzeigen();
        l.shpLinks2Sichtbar = true;
    } else {
        l.fraLinks2.höhe = KopfHöhe;
        l.shpLinks2Sichtbar = false;
    }
    FensterAnordnen(l);
}

void imgBildXP2_Click(Hauptlayout& l)
{
    // The same toggle for the search section, between KopfHöhe and SuchbereichHöhe.
    if (l.fraLinks4.höhe == KopfHöhe) {
        l.fraLinks4.höhe = SuchbereichHöhe;
        l.shpLinks4Sichtbar = true;
    } else {
        l.fraLinks4.höhe = KopfHöhe;
        l.shpLinks4Sichtbar = false;
    }
    FensterAnordnen(l);
}

void AktionsbereichAnpassen(Hauptlayout& l, bool auswahlVorhanden)
{
    if (l.fraLinks2.höhe == KopfHöhe)
        return;  // eingeklappt bleibt eingeklappt
    // The expanded height is the top of the selection-only frame, plus its height when there is a
    // selection. With top 1200 and height 800 that gives 2000 with a selection and 1200 without.
    l.fraLinks2.höhe = l.fraNurBeiAusgewählt.oben + (auswahlVorhanden ? l.fraNurBeiAusgewählt.höhe : 0);
}

// --- Statusmeldung ---------------------------------------------------------

void StatusTipper::StatusAnzeigen(const QString& text, qint32 verzögerung, const QString& normalerTitel)
{
    // Both timers stop first, so an earlier message cannot keep ticking. A delay of 0 starts
    // typing at once, a positive delay waits that many ms (timer 2), and a negative one stores the
    // text but starts no timer. Only a non-zero delay first resets the title to normal.
    timer1An = false;
    timer2An = false;
    if (verzögerung != 0)
        titel = normalerTitel;
    StatusText = text;
    StatusPosition = 0;
    if (verzögerung == 0) {
        tmrTimer2_Timer();
    } else if (verzögerung > 0) {
        timer2Intervall = verzögerung;
        timer2An = true;
    }
}

void StatusTipper::tmrTimer2_Timer()
{
    timer2An = false;
    // The tick interval of 15 ms also marks the typing phase; tmrTimer1_Timer uses it to tell that
    // phase from the hold phase.
    timer1Intervall = 15;
    timer1An = true;
}

void StatusTipper::tmrTimer1_Timer(const QString& normalerTitel)
{
    // Each tick shows two more characters. Once the position passes the text, an interval under 20
    // means typing has ended: the full text is held for 2500 ms, and the next tick restores the
    // normal title and stops. For 5 characters the ticks show 2 and 4, then position 6 leads to
    // the hold.
    StatusPosition += 2;
    if (StatusPosition <= StatusText.size()) {
        titel = StatusText.left(StatusPosition);
    } else if (timer1Intervall < 20) {
        titel = StatusText;
        timer1Intervall = 2500;
        timer1An = true;
    } else {
        timer1An = false;
        titel = normalerTitel;
    }
}

QString NormalerTitel(const Programm& p)
{
    // Title, a space, major.minor, " - " and the settings file name.
    return p.anwendung.titel + QLatin1Char(' ') + QString::number(p.anwendung.major) + QLatin1Char('.')
           + QString::number(p.anwendung.minor) + QStringLiteral(" - ") + p.einstellungen.strEinstellungenDateiname;
}

// --- Schließen -------------------------------------------------------------

namespace {

// Ein Schritt der Schließfolge; ein Fehler darin überspringt nur ihn.
template <class F>
void Schritt(const char* name, F&& f)
{
    // Both std exceptions and any other throw are caught and logged with the step name, so one
    // failing step never stops the rest of the close sequence.
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("Form_QueryUnload: %s: %s", name, e.what());
    } catch (...) {
        qWarning("Form_QueryUnload: %s fehlgeschlagen", name);
    }
}

bool Wahr(const std::function<bool()>& f)
{
    // Any exception counts as false, so a failing query makes Form_QueryUnload treat the window as
    // not minimised, not visible, or with no other command running.
    try {
        return f();
    } catch (...) {
        return false;
    }
}

}  // namespace

bool AbmeldenSpeichern(Programm& p, IndexDateiAnbindung& a)
{
    // Der Desktop beendet das Programm bald nach dem Abmelden. Der Index, wie
    // er jetzt steht, ist ganz (wie für das regelmäßige Speichern mitten in
    // einem Befehl) und kommt gleich in die Datei, ohne Frage, auch mitten
    // in einem Speichern, das auf die Sperre wartet: der Desktop wartet
    // nicht, bis es zurückkehrt. Nur nicht mitten in einem Laden (der Index
    // ist halb, und die Datei hält, was es liest).
    if (p.index.IndexWirdGeladen)
        return false;
    // Saves only when the index is loaded and changed, and the result of the save is ignored.
    // Returning false, only during a load, tells the caller that the logoff save is still owed.
    if (p.index.IndexGeändert && p.index.IndexGeladen)
        Schritt("AbmeldenSpeichern", [&] { (void)DateiSpeichernVorrang(p, a); });
    return true;
}

bool Form_QueryUnload(Programm& p, SchließenOberfläche& f, IndexDateiAnbindung& a, Entladegrund grund)
{
    auto& e = p.einstellungen;
    auto& h = p.hauptfenster;

    // Wartet ein Speichern gerade auf die Sperre des Ordners oder ein Laden
    // auf ein Speichern, laufen derweil die Ereignisse: ein Schließen darf
    // weder mitten in ihnen speichern noch das Programm vor ihrem Ende
    // beenden. Ebenso mitten in einem Befehl, der sein Fortschrittsfenster
    // oder einen Dialog zeigt: was er danach noch in den Index bringt,
    // stünde in keiner Datei. Es kommt danach wieder.
    const bool abmelden = std::exchange(h.AbmeldenSpeichertNoch, false);
    // While the index file is busy or another command runs, the close is deferred: SchließenWartet
    // records it and true keeps the program open.
    if (p.index.IndexBeschäftigt() || Wahr([&] { return f.AndererBefehlLäuft(); })) {
        h.SchließenWartet = true;
        // Das Abmelden wartet nicht auf den Befehl und kein Speichern; läuft
        // ein Laden, speichert es beim ersten Versuch danach.
        if (abmelden && !AbmeldenSpeichern(p, a))
            h.AbmeldenSpeichertNoch = true;
        return true;
    }

    // The column layout is saved before any decision, even if the close becomes minimising or is
    // cancelled.
    Schritt("SpaltenSpeichern", [&] { f.SpaltenSpeichern(); });

    // System shutdown and the task manager skip the close reaction and go straight on to quitting.
    if (grund != Entladegrund::SystemEnde && grund != Entladegrund::Taskmanager) {
        const bool ausdrücklich = h.Tag == QLatin1String("1");
        const bool minimiert = Wahr([&] { return f.Minimiert(); });
        const bool versteckt = !Wahr([&] { return f.Sichtbar(); });
        // Reaction 0 asks with a dialog, unless Tag is "1", the window is minimised or it is
        // hidden; 1 minimises and 3 hides in the tray; any other value quits. In the dialog,
        // choice 2 goes on quitting, 1 minimises, 3 hides, and any other value, including the
        // preset 0, keeps the program open.
        switch (e.intEinstellungenBeendenReaktion) {
        case 0:
            if (!ausdrücklich && !minimiert && !versteckt) {
                h.BeendenWahl = 0;
                Schritt("BeendenDialogZeigen", [&] { f.BeendenDialogZeigen(); });
                switch (h.BeendenWahl) {
                case 2: break;
                case 1: Schritt("Minimieren", [&] { f.Minimieren(); }); return true;
                case 3: Schritt("InTrayVerstecken", [&] { f.InTrayVerstecken(); }); return true;
                default: return true;
                }
            }
            break;
        case 1:
            if (!ausdrücklich && !minimiert) {
                Schritt("Minimieren", [&] { f.Minimieren(); });
                return true;
            }
            break;
        case 3:
            if (!ausdrücklich && !versteckt) {
                Schritt("InTrayVerstecken", [&] { f.InTrayVerstecken(); });
                return true;
            }
            break;
        default: break;
        }
    }

    // Quitting is now decided apart from the save question, so the explicit-quit marker is reset.
    h.Tag = QStringLiteral("0");

    // The save decision comes before the window is touched. Auto-save 1 saves without asking, and
    // so does a logoff that allows no question. Otherwise Yes saves, No quits unsaved, and Cancel
    // keeps the program open.
    bool speichern = false;
    if (p.index.IndexGeändert && p.index.IndexGeladen) {
        if (e.intEinstellungenDateiAutomatischSpeichern == 1) {
            speichern = true;
        } else if (grund == Entladegrund::SystemEnde && !Wahr([&] { return f.AbmeldenFragenErlaubt(); })) {
            // Der Desktop meldet ab und lässt nicht fragen: niemand könnte
            // antworten. Gespeichert wird ohne Frage, wie während eines Befehls.
            speichern = true;
        } else {
            const Antwort antwort = p.ui.Meldung(
                QStringLiteral("Die Indexdatei wurde geändert.\nMöchten Sie diese speichern?"), MeldungsSymbol::Frage,
                MeldungsKnöpfe::JaNeinAbbrechen);
            if (antwort == Antwort::Abbrechen)
                return true;
            speichern = antwort == Antwort::Ja;
        }
    }

    Schritt("Fensterplatz", [&] {
        // A maximised window stores 1 and is shown normally before its rectangle is read, and so
        // is a minimised one. The stored place is therefore always the window's normal position
        // and size.
        if (f.Maximiert()) {
            e.intEinstellungenFensterMax = 1;
            f.NormalZeigen();
        } else {
            e.intEinstellungenFensterMax = 0;
            if (f.Minimiert())
                f.NormalZeigen();
        }
        const TwipsRechteck r = f.FensterPlatz();
        e.lngEinstellungenFensterTop = r.oben;
        e.lngEinstellungenFensterLeft = r.links;
        e.lngEinstellungenFensterWidth = r.breite;
        e.lngEinstellungenFensterHeight = r.höhe;
    });
    Schritt("Player", [&] {
        e.intEinstellungenWinampBalance = f.BalanceWert();
        e.intEinstellungenWinampLautstärke = f.LautstärkeWert();
    });
    // Pending events are processed before the index is saved.
    Schritt("EreignisseVerarbeiten", [&] { f.EreignisseVerarbeiten(); });

    // If the save fails and the user does not choose to quit anyway, the window is shown normally
    // and the program stays open. Settings are then not written.
    if (speichern
        && !TrotzdemGehen(p, IndexSpeichernVorDemGehen(p, a), QStringLiteral("dieses Programm trotzdem beenden"))) {
        Schritt("NormalZeigen", [&] { f.NormalZeigen(); });
        return true;
    }

    Schritt("EinstellungenSpeichern", [&] { EinstellungenSpeichern(p); });
    Schritt("TrayIconAnzeigen", [&] { f.TrayIconAnzeigen(false); });
    Schritt("MenüsBeenden", [&] { f.MenüsBeenden(); });
    return false;
}

void BeendenKnopfGedrückt(Programm& p, BeendenKnopf knopf, bool immer)
{
    // BeendenWahl holds the button value for the dialog switch in Form_QueryUnload. With "always"
    // the same value becomes the stored reaction, otherwise the reaction returns to 0 (ask again);
    // Abbrechen leaves the setting unchanged.
    p.hauptfenster.BeendenWahl = static_cast<qint16>(knopf);
    if (knopf != BeendenKnopf::Abbrechen)
        p.einstellungen.intEinstellungenBeendenReaktion = immer ? static_cast<qint16>(knopf) : 0;
}

// --- Menüs -----------------------------------------------------------------

QStringList SymbolSchlüssel()
{
    return {QStringLiteral("cd"),        QStringLiteral("qualität2"),      QStringLiteral("qualität1"),
            QStringLiteral("beenden"),   QStringLiteral("abspielen"),      QStringLiteral("hinzufügen"),
            QStringLiteral("export"),    QStringLiteral("infos"),          QStringLiteral("internet"),
            QStringLiteral("ausführen"), QStringLiteral("kopieren"),       QStringLiteral("löschen"),
            QStringLiteral("suche"),     QStringLiteral("programm"),       QStringLiteral("öffnen"),
            QStringLiteral("optionen"),  QStringLiteral("indexfelder"),    QStringLiteral("ereignis"),
            QStringLiteral("zwischenablage"), QStringLiteral("umbenennen"), QStringLiteral("auswählen")};
}

namespace {

QList<MenüPunkt> MenüTabelleBauen()
{
    QList<MenüPunkt> t;
    // Each entry gives parent key (empty for a top-level menu), key, text, icon key and an
    // optional shortcut. The returned reference is used at once, to set flags such as häkchen or
    // sichtbar, before the next append can move the list's storage.
    auto punkt = [&](const QString& eltern, const QString& schlüssel, const QString& text, const QString& symbol,
                     const QString& kürzel = {}) -> MenüPunkt& {
        t.append(MenüPunkt{eltern, schlüssel, text, symbol, kürzel});
        return t.last();
    };
    // Separators are entries whose text is "-".
    auto trenn = [&](const QString& eltern, const QString& schlüssel) { punkt(eltern, schlüssel, QStringLiteral("-"), {}); };
    const QString R = QStringLiteral("mnu_rechtsklick");
    punkt({}, R, QStringLiteral("&Programm"), {});
    punkt(R, QStringLiteral("mnu_rechtsklick_programmzeigen"), QStringLiteral("Programm zeigen"), QStringLiteral("programm"))
        .häkchen = true;
    punkt(R, QStringLiteral("mnu_rechtsklick_sync"), QStringLiteral("Index synchronisieren"), QStringLiteral("kopieren"));
    punkt(R, QStringLiteral("mnu_rechtsklick_optionen"), QStringLiteral("Optionen..."), QStringLiteral("optionen"));
    punkt(R, QStringLiteral("mnu_rechtsklick_infos"), QStringLiteral("Infos..."), QStringLiteral("infos"));
    trenn(R, QStringLiteral("mnu_kontext_trenn0"));
    punkt(R, QStringLiteral("mnu_rechtsklick_ende"), QStringLiteral("Ende..."), QStringLiteral("beenden"));

    const QString K = QStringLiteral("mnu_kontext");
    punkt({}, K, QStringLiteral("&Datei"), {});
    punkt(K, QStringLiteral("mnu_kontext_indexhinzufügen"), QStringLiteral("Zum Index &hinzufügen..."), QStringLiteral("hinzufügen"));
    punkt(K, QStringLiteral("mnu_kontext_indexentfernen"), QStringLiteral("Aus Index entfernen..."), QStringLiteral("löschen"),
          QStringLiteral("Del"));
    trenn(K, QStringLiteral("mnu_kontext_trenn6"));
    punkt(K, QStringLiteral("mnu_kontext_zwausschneiden"), QStringLiteral("Ausschneiden (Zwischenablage)"), {}).sichtbar = false;
    punkt(K, QStringLiteral("mnu_kontext_zwkopieren"), QStringLiteral("Kopieren (Zwischenablage)"), {}).sichtbar = false;
    punkt(K, QStringLiteral("mnu_kontext_zweinfügen"), QStringLiteral("Einfügen (Zwischenablage)"), {}).sichtbar = false;
    punkt(K, QStringLiteral("mnu_song_zwischenablage"), QStringLiteral("Dateinamen kopieren"), QStringLiteral("zwischenablage"),
          QStringLiteral("Ctrl+C"));
    trenn(K, QStringLiteral("mnu_kontext_trenn7"));
    punkt(K, QStringLiteral("mnu_kontext_kopieren"), QStringLiteral("Kopieren/Verschieben..."), QStringLiteral("kopieren"));
    punkt(K, QStringLiteral("mnu_kontext_umbenennen"), QStringLiteral("Umbenennen..."), QStringLiteral("umbenennen"));
    punkt(K, QStringLiteral("mnu_kontext_löschen"), QStringLiteral("Löschen..."), QStringLiteral("löschen"));
    trenn(K, QStringLiteral("mnu_kontext_trenn2"));
    punkt(K, QStringLiteral("mnu_kontext_abspielen"), QStringLiteral("Abspielen"), QStringLiteral("abspielen"));
    punkt(K, QStringLiteral("mnu_kontext_playlist"), QStringLiteral("In Playlist"), QStringLiteral("abspielen"));
    punkt(K, QStringLiteral("mnu_kontext_ausführen"), QStringLiteral("Ausführen"), QStringLiteral("ausführen"));
    punkt(K, QStringLiteral("mnu_kontext_ausführenmit"), QStringLiteral("Ausführen mit..."), QStringLiteral("ausführen"));
    trenn(K, QStringLiteral("mnu_kontext_trenn3"));
    punkt(K, QStringLiteral("mnu_kontext_infos"), QStringLiteral("Datei-Infos..."), QStringLiteral("infos"));
    punkt(K, QStringLiteral("mnu_kontext_infoslesen"), QStringLiteral("Datei-Infos neu lesen"), QStringLiteral("infos"));
    const QString F = QStringLiteral("mnu_kontext_indexfelder");
    punkt(K, F, QStringLiteral("Index-Felder"), QStringLiteral("indexfelder"));
    punkt(F, QStringLiteral("mnu_kontext_indexfelder_ändern"), QStringLiteral("Index-Felder ändern"), QStringLiteral("indexfelder"));
    const QString Q = QStringLiteral("mnu_kontext_indexfelder_qualität");
    punkt(F, Q, QStringLiteral("Index-Feld 'Qualität' ändern"), QStringLiteral("indexfelder"));
    // Ten quality items: item i shows 11 − i, so (1) shows "10" and (10) shows "1". Items 1 to 5
    // use "qualität2" and 6 to 10 use "qualität1".
    for (int i = 1; i <= 10; ++i)
        punkt(Q, QStringLiteral("mnu_kontext_indexfelder_qualität_ändern(%1)").arg(i), QString::number(11 - i),
              i <= 5 ? QStringLiteral("qualität2") : QStringLiteral("qualität1"));
    trenn(K, QStringLiteral("mnu_kontext_trenn5"));
    punkt(K, QStringLiteral("mnu_kontext_export"), QStringLiteral("Export..."), QStringLiteral("export"));
    trenn(K, QStringLiteral("mnu_kontext_trenn4"));
    const QString S = QStringLiteral("mnu_songkontext");
    punkt(K, S, QStringLiteral("Suche"), QStringLiteral("suche"));
    punkt(S, QStringLiteral("mnu_song_allesongsmittitel"), QStringLiteral("Suche alles mit diesem Titel"), QStringLiteral("suche"));
    punkt(S, QStringLiteral("mnu_song_allesongsvoninterpret"), QStringLiteral("Suche alles von diesem Interpreten"),
          QStringLiteral("suche"));
    punkt(S, QStringLiteral("mnu_song_allesongsvonalbum"), QStringLiteral("Suche alles von diesem Album"), QStringLiteral("suche"));
    punkt(S, QStringLiteral("mnu_song_allesongsimordner"), QStringLiteral("Suche alles aus diesem Ordner"), QStringLiteral("suche"));
    punkt(S, QStringLiteral("mnu_song_mitdiesemnamen"), QStringLiteral("Suche alles mit diesem Namen"), QStringLiteral("suche"));
    trenn(S, QStringLiteral("mnu_kontext_trenn8"));
    punkt(S, QStringLiteral("mnu_song_InfosInternet"), QStringLiteral("Suche im Internet..."), QStringLiteral("internet"));
    const QString W = QStringLiteral("mnu_wähle");
    punkt(K, W, QStringLiteral("Auswahl"), QStringLiteral("auswählen"));
    punkt(W, QStringLiteral("mnu_wählealle"), QStringLiteral("&Alle auswählen"), QStringLiteral("auswählen"), QStringLiteral("Ctrl+A"));
    punkt(W, QStringLiteral("mnu_wählekeine"), QStringLiteral("&Keine auswählen"), QStringLiteral("auswählen"), QStringLiteral("Ctrl+K"));
    punkt(W, QStringLiteral("mnu_wähleumkehren"), QStringLiteral("Auswahl &umkehren"), QStringLiteral("auswählen"),
          QStringLiteral("Ctrl+U"));
    trenn(W, QStringLiteral("mnu_kontext_trenn11"));
    punkt(W, QStringLiteral("mnu_wähleabhier"), QStringLiteral("Wähle alle a&b hier"), QStringLiteral("auswählen"));
    punkt(W, QStringLiteral("mnu_wählebishier"), QStringLiteral("Wähle alle b&is hier"), QStringLiteral("auswählen"));
    trenn(W, QStringLiteral("mnu_kontext_trenn9"));
    punkt(W, QStringLiteral("mnu_wähle_Titel"), QStringLiteral("Wähle alle mit diesem Titel"), QStringLiteral("auswählen"));
    punkt(W, QStringLiteral("mnu_wähle_Interpret"), QStringLiteral("Wähle alle von diesem Interpreten"), QStringLiteral("auswählen"));
    punkt(W, QStringLiteral("mnu_wähle_Album"), QStringLiteral("Wähle alle von diesem Album"), QStringLiteral("auswählen"));
    punkt(W, QStringLiteral("mnu_wähle_Ordner"), QStringLiteral("Wähle alle aus diesem Ordner"), QStringLiteral("auswählen"));

    const QString L = QStringLiteral("mnu_dateiladen");
    punkt({}, L, QStringLiteral("&Laden"), {});
    // Ten file slots with empty text; the bracketed number reaches the handler as 1 to 10.
    for (int i = 1; i <= 10; ++i)
        punkt(L, QStringLiteral("mnu_dateiladen_datei(%1)").arg(i), QString(), QStringLiteral("öffnen"));
    trenn(L, QStringLiteral("mnu_dateiladen_trenn0"));
    punkt(L, QStringLiteral("mnu_dateiladen_verwalten"), QStringLiteral("Indexdateien verwalten..."), QStringLiteral("öffnen"));
    trenn(L, QStringLiteral("mnu_dateiladen_trenn1"));
    punkt(L, QStringLiteral("mnu_dateiladen_indexoptionen"), QStringLiteral("Index-Optionen..."), QStringLiteral("öffnen"));

    const QString B = QStringLiteral("mnu_Buchstabensuche");
    punkt({}, B, QStringLiteral("Buchstabensuche"), {});
    punkt(B, QStringLiteral("mnu_Buchstabensuche_Überschrift"), QStringLiteral("Bei Klick auf Buchstaben suchen nach..."), {})
        .aktiviert = false;
    trenn(B, QStringLiteral("mnu_Buchstabensuche_Trenn"));
    const QStringList felder{QStringLiteral("Interpret"), QStringLiteral("Interpret-ID3v2"), QStringLiteral("Titel"),
                             QStringLiteral("Titel-ID3v2"), QStringLiteral("Album"), QStringLiteral("Album-ID3v2")};
    // The field choices are indexed from 0 in the order of felder, so "(2)" is Titel.
    for (int i = 0; i < felder.size(); ++i)
        punkt(B, QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i), felder[i], QStringLiteral("suche"));
    return t;
}

}  // namespace

const QList<MenüPunkt>& MenüTabelle()
{
    // Built once, on first use, as a function-local static; every later call returns the same
    // list.
    static const QList<MenüPunkt> tabelle = MenüTabelleBauen();
    return tabelle;
}

QList<std::pair<QString, bool>> KontextMenüZustände(const Programm& p, bool nurName)
{
    QList<std::pair<QString, bool>> z;
    // Names occur more than once: every item first gets false, and enabled ones appear again later
    // with true, so the later pair carries the current state.
    for (const char* s : {"mnu_song_mitdiesemnamen", "mnu_song_allesongsimordner", "mnu_song_allesongsmittitel",
                          "mnu_song_allesongsvonalbum", "mnu_song_allesongsvoninterpret", "mnu_song_zwischenablage",
                          "mnu_song_InfosInternet", "mnu_wähle_Ordner", "mnu_wähle_Album", "mnu_wähle_Titel",
                          "mnu_wähle_Interpret"})
        z.append({QString::fromUtf8(s), false});
    const auto& h = p.hauptfenster;
    // nurName enables only the name search. Otherwise a selection is needed: the tag-based items
    // also need TAG_Gelesen[0] or [1] of the first selected entry to be 1, while folder, clipboard
    // and web items need only a valid first entry.
    if (nurName) {
        z.append({QStringLiteral("mnu_song_mitdiesemnamen"), true});
    } else if (h.AuswahlAnzahl > 0 && h.AuswahlEinträge.gültig(1)) {
        const qint32 e = h.AuswahlEinträge[1];
        if (p.index.IndexEintrag.gültig(e)) {
            const auto& gelesen = p.index.IndexEintrag[e].TAG_Gelesen;
            if (gelesen[0] == 1 || gelesen[1] == 1) {
                for (const char* s : {"mnu_song_allesongsmittitel", "mnu_song_allesongsvonalbum",
                                      "mnu_song_allesongsvoninterpret", "mnu_wähle_Album", "mnu_wähle_Titel",
                                      "mnu_wähle_Interpret"})
                    z.append({QString::fromUtf8(s), true});
            }
        }
        for (const char* s : {"mnu_song_allesongsimordner", "mnu_song_zwischenablage", "mnu_song_InfosInternet",
                              "mnu_wähle_Ordner"})
            z.append({QString::fromUtf8(s), true});
    }
    // "Ab hier" and "bis hier" depend only on whether anything is selected, and each gets a single
    // pair.
    const bool auswahl = h.AuswahlAnzahl >= 1;
    z.append({QStringLiteral("mnu_wähleabhier"), auswahl});
    z.append({QStringLiteral("mnu_wählebishier"), auswahl});
    return z;
}

// --- Tipps und Info-Fenster ------------------------------------------------

qint32 NächsterStartTipp(qint32 aktuell, qint32 anzahl)
{
    // With 5 tips, 3 gives 4, and 5 or any value above it gives 1.
    return aktuell < anzahl ? aktuell + 1 : 1;
}

qint32 TippVor(qint32 n, qint32 anzahl)
{
    // Steps forward with wrap: at or past anzahl it returns to 1.
    return n >= anzahl ? 1 : n + 1;
}

qint32 TippZurück(qint32 n, qint32 anzahl)
{
    // Steps back with wrap: 1 or less jumps to anzahl.
    return n <= 1 ? anzahl : n - 1;
}

InfoRollSchritt InfoAufrollen(qint32 höhe, qint32 volleHöhe)
{
    // The height grows by 100 twips per step. When the next step would pass the full height, it
    // snaps to full and reports the roll as done: with a full height of 450, 400 becomes 450 with
    // false.
    if (höhe + 100 > volleHöhe)
        return {volleHöhe, false};
    return {höhe + 100, true};
}
