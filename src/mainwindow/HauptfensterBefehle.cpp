#include "HauptfensterBefehle.h"

#include "Befehle.h"
#include "frmMain.h"
#include "frmMenues.h"
#include "cdonline/frmInternet.h"
#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "index/frmIndexHinzufuegen.h"
#include "search/Auswahl.h"

void HauptfensterBefehleEintragen(Befehlstabelle& t, frmMain& f, Programm& p)
{
    // Die Menüs entstehen nach der Tabelle: ihre Handler holt erst der Klick.
    const auto menüs = [&f]() -> frmMenüs& { return *f.menüs; };

    // Verweise der Aufgabenbereiche und der unteren Leiste
    t.Eintragen(QStringLiteral("cmdIndexErstellen"), [&f] { f.cmdIndexErstellen_Click(); });
    t.Eintragen(QStringLiteral("cmdListeAufräumen"), [&f] { f.cmdListeAufräumen_Click(); });
    t.Eintragen(QStringLiteral("cmdBeenden"), [&f] { f.cmdBeenden_Click(); });
    t.Eintragen(QStringLiteral("cmdInfo"), [&f] { f.cmdInfo_Click(); });
    t.Eintragen(QStringLiteral("cmdHilfe"), [&f] { f.cmdHilfe_Click(); });
    t.Eintragen(QStringLiteral("lblIndexDatei"), [&f] { f.lblIndexDatei_MouseUp(1); });
    t.Eintragen(QStringLiteral("cmdAuswählen"), [&f] { f.cmdAuswählen_Click(); });
    t.Eintragen(QStringLiteral("cmdFelderÄndernStatisch"), [&f] { f.cmdFelderÄndernStatisch_Click(); });
    t.Eintragen(QStringLiteral("cmdDateiEntfernen"), [&f] { f.cmdDateiEntfernen_Click(); });
    t.Eintragen(QStringLiteral("cmdTermine"), [&f] { f.cmdTermine_Click(); });
    t.Eintragen(QStringLiteral("cmdAutoDJ"), [&f] { f.cmdAutoDJ_Click(); });
    t.Eintragen(QStringLiteral("lblIndexdateiUntertitel1"), [&f] { f.lblIndexdateiUntertitel1_Click(); });
    t.Eintragen(QStringLiteral("lblIndexDateiUntertitel2"), [&f] { f.lblIndexDateiUntertitel2_Click(); });

    // Suchbereich und Buchstabenleiste
    t.Eintragen(QStringLiteral("cmdSucheLöschen"), [&f] { f.cmdSucheLöschen_Click(); });
    t.Eintragen(QStringLiteral("cmdSuchVorschlägeAnzeigen"), [&f] { f.cmdSuchVorschlägeAnzeigen_Click(); });
    t.Eintragen(QStringLiteral("cmdSucheBuchstabeEinstellen"), [&f] { f.cmdSucheBuchstabeEinstellen_Click(); });
    t.Eintragen(QStringLiteral("cmdSucheBuchstabe"), Befehlstabelle::Handler([&f](int i) { f.cmdSucheBuchstabe_Click(i); }));

    // Tray-Menü
    t.Eintragen(QStringLiteral("mnu_rechtsklick_programmzeigen"), [menüs] { menüs().mnu_rechtsklick_programmzeigen_Click(); });
    t.Eintragen(QStringLiteral("mnu_rechtsklick_sync"), [menüs] { menüs().mnu_rechtsklick_sync_Click(); });
    t.Eintragen(QStringLiteral("mnu_rechtsklick_infos"), [menüs] { menüs().mnu_rechtsklick_infos_Click(); });
    t.Eintragen(QStringLiteral("mnu_rechtsklick_ende"), [menüs] { menüs().mnu_rechtsklick_ende_Click(); });

    // Dateimenü der Ergebnisliste; Strg+C kommt als "mnu_song_zwischenablage".
    t.Eintragen(QStringLiteral("mnu_kontext_indexhinzufügen"), [&f, &p] { IndexHinzufügenZeigen(p, &f, false); });
    t.Eintragen(QStringLiteral("mnu_kontext_zweinfügen"), [&p] { ZwischenablageEinfügenAusführen(p); });
    t.Eintragen(QStringLiteral("mnu_song_zwischenablage"), [menüs] { menüs().mnu_song_zwischenablage_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_indexentfernen"), [menüs] { menüs().mnu_kontext_indexentfernen_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_zwkopieren"), [menüs] { menüs().mnu_kontext_zwkopieren_Click(); });
    t.Eintragen(QStringLiteral("mnu_kontext_infoslesen"), [menüs] { menüs().mnu_kontext_infoslesen_Click(); });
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
        AuswahlErmitteln(p, p.ergebnisliste);
        if (p.hauptfenster.AuswahlAnzahl > 0)
            InternetSucheZeigen(p, p.hauptfenster.AuswahlEinträge[1], &f);
    });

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

    // Menü "Laden" und Buchstabensuche
    t.Eintragen(QStringLiteral("mnu_dateiladen_datei"),
                Befehlstabelle::Handler([menüs](int i) { menüs().mnu_dateiladen_datei_Click(i); }));
    t.Eintragen(QStringLiteral("mnu_dateiladen_verwalten"), [menüs] { menüs().mnu_dateiladen_verwalten_Click(); });
    t.Eintragen(QStringLiteral("mnu_dateiladen_indexoptionen"), [menüs] { menüs().mnu_dateiladen_indexoptionen_Click(); });
    t.Eintragen(QStringLiteral("mnu_Buchstabensuche_Auswahl"),
                Befehlstabelle::Handler([menüs](int i) { menüs().mnu_Buchstabensuche_Auswahl_Click(i); }));

    // Was die noch fehlenden Teilsysteme tun werden: Player, AutoDJ, Ereignisse,
    // Dateioperationen, Export, Optionen, Tag- und Index-Feld-Editor,
    // Statistik, erweiterte Suche, Internet. Jede Ausbaustufe streicht hier
    // ihre Namen und trägt oben ihre Handler ein.
    t.NochNichtGebaut({
        // Aktionen
        "cmdAudioplayerStarten", "cmdIndexStatistik",
        // nur bei gewählten Dateien
        "cmdEintragAbspielen", "cmdAnhängen", "cmdEintragAusführen", "cmdEintragAusführenMit", "cmdMp3TagAnzeigen",
        "cmdUmbenennen", "cmdDateienKopierenVerschieben", "cmdDateienLöschen", "cmdIndexVerwaltung", "cmdExportieren",
        // untere Leiste, Suche
        "cmdOptionen", "cmdSucheMehr",
        // Tray-Menü
        "mnu_rechtsklick_optionen",
        // Dateimenü
        "mnu_kontext_zwausschneiden", "mnu_kontext_kopieren", "mnu_kontext_umbenennen", "mnu_kontext_löschen",
        "mnu_kontext_abspielen", "mnu_kontext_playlist", "mnu_kontext_ausführen", "mnu_kontext_ausführenmit",
        "mnu_kontext_infos", "mnu_kontext_indexfelder_ändern", "mnu_kontext_export",
        // Suchmenü: der Titel des Players und die Internet-Suche
        "mnu_song_mitdiesemnamen",
    });
}
