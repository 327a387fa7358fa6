/*
 * Fills a command table that maps the string names of links, menu entries and shortcuts to
 * handlers on the main window, its menus object or free functions that take the program state. The
 * function first gives the table a gate made of two predicates, the busy index and the ended
 * window, and only then registers the names. Most handlers forward to one frmMain click method.
 * Popup-menu entries reach frmMenüs through the menüs lambda at click time. A few names take an
 * int through Befehlstabelle::Handler. Every lambda captures f or p by reference, so both must
 * outlive the table.
 */
#include "HauptfensterBefehle.h"

#include "Befehle.h"
#include "OptionenFenster.h"
#include "frmMain.h"
#include "frmMenues.h"
#include "cdonline/frmInternet.h"
#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "fileops/ZwischenablageQt.h"
#include "index/frmIndexHinzufuegen.h"
#include "search/Auswahl.h"
#include "platform/MprisPlayer.h"

// Several names share one handler. The tagEditor lambda serves both cmdMp3TagAnzeigen and
// mnu_kontext_infos. Delete, rename, copy/move and export each have a task-pane name and a
// context-menu name that call the same frmMain method.
void HauptfensterBefehleEintragen(Befehlstabelle& t, frmMain& f, Programm& p)
{
    // Die Menüs entstehen nach der Tabelle: ihre Handler holt erst der Klick.
    const auto menüs = [&f]() -> frmMenüs& { return *f.menüs; };
    // Kein Befehl mitten in einem Speichern: was er am Index änderte, stünde
    // in keiner Datei, und das Speichern hielte den Index doch für gespeichert.
    // Keiner mitten in einem Laden: was er dem geleerten Index hinzufügte,
    // ersetzte das Laden gleich wieder. Nach dem Ende läuft keiner mehr.
    t.AufschubSetzen(&f, [&p] { return p.index.IndexBeschäftigt(); }, [&f] { return f.beendet(); });

    // Verweise der Aufgabenbereiche und der unteren Leiste
    t.Eintragen(QStringLiteral("cmdIndexErstellen"), [&f] { f.cmdIndexErstellen_Click(); });
    t.Eintragen(QStringLiteral("cmdListeAufräumen"), [&f] { f.cmdListeAufräumen_Click(); });
    t.Eintragen(QStringLiteral("cmdBeenden"), [&f] { f.cmdBeenden_Click(); });
    t.Eintragen(QStringLiteral("cmdInfo"), [&f] { f.cmdInfo_Click(); });
    t.Eintragen(QStringLiteral("cmdHilfe"), [&f] { f.cmdHilfe_Click(); });
    // Options go through the free function OptionenZeigen rather than a window method; it also
    // recolours the cmdOptionen link as visited before opening the dialog.
    t.Eintragen(QStringLiteral("cmdOptionen"), [&f, &p] { OptionenZeigen(f, p); });
    t.Eintragen(QStringLiteral("lblIndexDatei"), [&f] { f.lblIndexDatei_MouseUp(1); });
    t.Eintragen(QStringLiteral("cmdAuswählen"), [&f] { f.cmdAuswählen_Click(); });
    t.Eintragen(QStringLiteral("cmdFelderÄndernStatisch"), [&f] { f.cmdFelderÄndernStatisch_Click(); });
    t.Eintragen(QStringLiteral("cmdDateiEntfernen"), [&f] { f.cmdDateiEntfernen_Click(); });
    t.Eintragen(QStringLiteral("cmdTermine"), [&f] { f.cmdTermine_Click(); });
    // "Datei-Infos": der Tag-Editor über den gewählten Einträgen.
    const auto tagEditor = [&f, &p] {
        const HauptfensterZustand& h = p.hauptfenster;
        // Does nothing without a selection, or when no starter is installed in
        // p.tagEditor.Starten, which is tested as a callable that may be empty.
        if (h.AuswahlAnzahl < 1 || !p.tagEditor.Starten)
            return;
        // The copy is 1-based like the selection. With AuswahlAnzahl 3 the loop copies entries 1,
        // 2 and 3. It stops early at the first index that AuswahlEinträge reports as not valid and
        // leaves the later slots as Feld created them.
        Feld<qint32> einträge(h.AuswahlAnzahl);
        for (qint32 i = 1; i <= h.AuswahlAnzahl && h.AuswahlEinträge.gültig(i); ++i)
            einträge[i] = h.AuswahlEinträge[i];
        // The main window is passed along with the copied entries.
        p.tagEditor.Starten(einträge, &f);
    };
    t.Eintragen(QStringLiteral("cmdMp3TagAnzeigen"), tagEditor);
    t.Eintragen(QStringLiteral("cmdDateienLöschen"), [&f] { f.cmdDateienLöschen_Click(); });
    t.Eintragen(QStringLiteral("cmdUmbenennen"), [&f] { f.cmdUmbenennen_Click(); });
    t.Eintragen(QStringLiteral("cmdDateienKopierenVerschieben"), [&f] { f.cmdDateienKopierenVerschieben_Click(); });
    t.Eintragen(QStringLiteral("cmdIndexStatistik"), [&f] { f.cmdIndexStatistik_Click(); });
    t.Eintragen(QStringLiteral("cmdIndexVerwaltung"), [&f] { f.cmdIndexVerwaltung_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_indexfelder_ändern"), [&f] { f.cmdFelderÄndern_Click(); });
    t.Eintragen(QStringLiteral("cmdAutoDJ"), [&f] { f.cmdAutoDJ_Click(); });
    t.Eintragen(QStringLiteral("cmdExportieren"), [&f] { f.cmdExportieren_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_export"), [&f] { f.cmdExportieren_Click(); });
    t.Eintragen(QStringLiteral("lblIndexdateiUntertitel1"), [&f] { f.lblIndexdateiUntertitel1_Click(); });
    t.Eintragen(QStringLiteral("lblIndexDateiUntertitel2"), [&f] { f.lblIndexDateiUntertitel2_Click(); });

    // Suchbereich und Buchstabenleiste
    t.Eintragen(QStringLiteral("cmdSucheLöschen"), [&f] { f.cmdSucheLöschen_Click(); });
    t.Eintragen(QStringLiteral("cmdSucheMehr"), [&f] { f.cmdSucheMehr_Click(); });
    t.Eintragen(QStringLiteral("cmdSuchVorschlägeAnzeigen"), [&f] { f.cmdSuchVorschlägeAnzeigen_Click(); });
    t.Eintragen(QStringLiteral("cmdSucheBuchstabeEinstellen"), [&f] { f.cmdSucheBuchstabeEinstellen_Click(); });
    // Handler wraps a lambda that takes an int, so this one name serves a whole row of letter
    // links and passes the int on to cmdSucheBuchstabe_Click.
    t.Eintragen(QStringLiteral("cmdSucheBuchstabe"), Befehlstabelle::Handler([&f](int i) { f.cmdSucheBuchstabe_Click(i); }));

    // Tray-Menü
    t.Eintragen(QStringLiteral("mnu_rechtsklick_programmzeigen"), [menüs] { menüs().mnu_rechtsklick_programmzeigen_Click(); });
    t.Eintragen(QStringLiteral("mnu_rechtsklick_sync"), [menüs] { menüs().mnu_rechtsklick_sync_Click(); });
    t.Eintragen(QStringLiteral("mnu_rechtsklick_infos"), [menüs] { menüs().mnu_rechtsklick_infos_Click(); });
    t.Eintragen(QStringLiteral("mnu_rechtsklick_ende"), [menüs] { menüs().mnu_rechtsklick_ende_Click(); });
    // The tray entry opens the same options path as the cmdOptionen link.
    t.Eintragen(QStringLiteral("mnu_rechtsklick_optionen"), [&f, &p] { OptionenZeigen(f, p); });

    // Dateimenü der Ergebnisliste; Strg+C kommt als "mnu_song_zwischenablage".
    t.Eintragen(QStringLiteral("mnu_kontext_indexhinzufügen"), [&f, &p] { IndexHinzufügenZeigen(p, &f, false); });
    // Cut and paste go straight to the clipboard function on the program state with no window
    // method in between, while copy (mnu_kontext_zwkopieren) goes through the menus object.
    t.Eintragen(QStringLiteral("mnu_kontext_zwausschneiden"),
                [&p] { ZwischenablageAusführen(p, AblageFunktion::Ausschneiden); });
    t.Eintragen(QStringLiteral("mnu_kontext_zweinfügen"), [&p] { ZwischenablageAusführen(p, AblageFunktion::Einfügen); });
    t.Eintragen(QStringLiteral("mnu_song_zwischenablage"), [menüs] { menüs().mnu_song_zwischenablage_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_indexentfernen"), [menüs] { menüs().mnu_kontext_indexentfernen_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_zwkopieren"), [menüs] { menüs().mnu_kontext_zwkopieren_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_infos"), tagEditor);
    // These three context entries reuse the task-pane handlers, so both paths behave the same.
    t.Eintragen(QStringLiteral("mnu_kontext_löschen"), [&f] { f.cmdDateienLöschen_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_umbenennen"), [&f] { f.cmdUmbenennen_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_kopieren"), [&f] { f.cmdDateienKopierenVerschieben_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_infoslesen"), [menüs] { menüs().mnu_kontext_infoslesen_Click(); });
    // The int variant: the chosen entry's number is handed to frmMenüs.
    t.Eintragen(QStringLiteral("mnu_kontext_indexfelder_qualität_ändern"),
                Befehlstabelle::Handler([menüs](int i) { menüs().mnu_kontext_indexfelder_qualität_ändern_Click(i); }));

    // Untermenü "Suche"
    t.Eintragen(QStringLiteral("mnu_song_allesongsmittitel"), [menüs] { menüs().mnu_song_allesongsmittitel_Click(); });
    t.Eintragen(QStringLiteral("mnu_song_allesongsvoninterpret"),
                [menüs] { menüs().mnu_song_allesongsvoninterpret_Click(); });
    t.Eintragen(QStringLiteral("mnu_song_allesongsvonalbum"), [menüs] { menüs().mnu_song_allesongsvonalbum_Click(); });
    t.Eintragen(QStringLiteral("mnu_song_allesongsimordner"), [menüs] { menüs().mnu_song_allesongsimordner_Click(); });
    // "Suche im Internet..." für den ersten gewählten Eintrag.
    t.Eintragen(QStringLiteral("mnu_song_InfosInternet"), [&f, &p] {
        // The selection is recomputed from the result list before it is read. The tag-editor
        // handler instead reads HauptfensterZustand as it stands.
        AuswahlErmitteln(p, p.ergebnisliste);
        // With nothing selected nothing opens. Entries are 1-based, so [1] is the first selected
        // one.
        if (p.hauptfenster.AuswahlAnzahl > 0)
            InternetSucheZeigen(p, p.hauptfenster.AuswahlEinträge[1], &f);
    });
    t.Eintragen(QStringLiteral("mnu_song_mitdiesemnamen"), [menüs] { menüs().mnu_song_mitdiesemnamen_Click(); });

    // Untermenü "Auswahl"; Strg+A, Strg+K und Strg+U kommen unter denselben Namen.
    t.Eintragen(QStringLiteral("mnu_wählealle"), [&f] { f.mnu_wählealle_Click(); });
    t.Eintragen(QStringLiteral("mnu_wählekeine"), [&f] { f.mnu_wählekeine_Click(); });
    t.Eintragen(QStringLiteral("mnu_wähleumkehren"), [&f] { f.mnu_wähleumkehren_Click(); });
    t.Eintragen(QStringLiteral("mnu_wähleabhier"), [&f] { f.mnu_wähleabhier_Click(); });
    t.Eintragen(QStringLiteral("mnu_wählebishier"), [&f] { f.mnu_wählebishier_Click(); });
    t.Eintragen(QStringLiteral("mnu_wähle_Titel"), [&f] { f.mnu_wähle_Titel_Click(); });
    t.Eintragen(QStringLiteral("mnu_wähle_Interpret"), [&f] { f.mnu_wähle_Interpret_Click(); });
    t.Eintragen(QStringLiteral("mnu_wähle_Album"), [&f] { f.mnu_wähle_Album_Click(); });
    t.Eintragen(QStringLiteral("mnu_wähle_Ordner"), [&f] { f.mnu_wähle_Ordner_Click(); });

    // Abspielen (Verweise, Dateimenü) und Leiste des Players
    t.Eintragen(QStringLiteral("cmdAudioplayerStarten"), [&f] { f.cmdAudioplayerStarten_Click(); });
    t.Eintragen(QStringLiteral("cmdEintragAbspielen"), [&f] { f.cmdEintragAbspielen_Click(); });
    t.Eintragen(QStringLiteral("cmdAnhängen"), [&f] { f.cmdAnhängen_Click(); });
    t.Eintragen(QStringLiteral("cmdEintragAusführen"), [&f] { f.cmdEintragAusführen_Click(); });
    // The two flags of AuswahlAbspielen are append and execute. The three context entries pass
    // (false, false) to play, (true, false) to add to the playlist and (false, true) to run. None
    // of them passes both.
    t.Eintragen(QStringLiteral("mnu_kontext_abspielen"), [&f] { f.AuswahlAbspielen(false, false); });
    t.Eintragen(QStringLiteral("mnu_kontext_playlist"), [&f] { f.AuswahlAbspielen(true, false); });
    t.Eintragen(QStringLiteral("mnu_kontext_ausführen"), [&f] { f.AuswahlAbspielen(false, true); });
    // The click variant first marks its link as visited and then calls AusführenMitZeigen. The
    // context entry below skips the marking.
    t.Eintragen(QStringLiteral("cmdEintragAusführenMit"), [&f] { f.cmdEintragAusführenMit_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_ausführenmit"), [&f] { f.AusführenMitZeigen(); });
    t.Eintragen(QStringLiteral("lblWinampSteuerungTitel"), [&f] { f.lblWinampSteuerungTitel_Click(); });
    t.Eintragen(QStringLiteral("cmdAbspielen"), [&f] { f.cmdAbspielen_Click(); });
    t.Eintragen(QStringLiteral("cmdAbspielenStopp"), [&f] { f.cmdAbspielenStopp_Click(); });
    // PlayerBefehl marks the given link as visited and sends the command code to the player
    // unconditionally. Stop is not routed here, because cmdAbspielenStopp_Click checks for the
    // player first.
    t.Eintragen(QStringLiteral("cmdWinampVorheriger"), [&f] { f.PlayerBefehl(f.cmdWinampVorheriger, PlayerBefehlVorheriger); });
    t.Eintragen(QStringLiteral("cmdWinampNächster"), [&f] { f.PlayerBefehl(f.cmdWinampNächster, PlayerBefehlNächster); });
    t.Eintragen(QStringLiteral("cmdWinampEinstellungen"),
                [&f] { f.PlayerBefehl(f.cmdWinampEinstellungen, PlayerBefehlEinstellungen); });
    t.Eintragen(QStringLiteral("cmdWinampEnde"), [&f] { f.PlayerBefehl(f.cmdWinampEnde, PlayerBefehlEnde); });

    // Menü "Laden" und Buchstabensuche
    t.Eintragen(QStringLiteral("mnu_dateiladen_datei"),
                Befehlstabelle::Handler([menüs](int i) { menüs().mnu_dateiladen_datei_Click(i); }));
    t.Eintragen(QStringLiteral("mnu_dateiladen_verwalten"), [menüs] { menüs().mnu_dateiladen_verwalten_Click(); });
    t.Eintragen(QStringLiteral("mnu_dateiladen_indexoptionen"), [menüs] { menüs().mnu_dateiladen_indexoptionen_Click(); });
    // Also takes an int, here for the letter-search selection.
    t.Eintragen(QStringLiteral("mnu_Buchstabensuche_Auswahl"),
                Befehlstabelle::Handler([menüs](int i) { menüs().mnu_Buchstabensuche_Auswahl_Click(i); }));
}
