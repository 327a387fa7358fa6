/*
 * Plays, appends or executes a list of index entries in one run. AbspielenMediaPlayer confirms
 * large executions, skips numbers outside the index and hands each entry to a Durchlauf, whose
 * state spans the whole list. Unless appending, the first audio file gets its own playlist, which
 * is handed over at once and started; later audio files collect in one open playlist that
 * Abschließen hands over. Playlist entries are counted only after handover, executed files right
 * after a successful start.
 */
#include "Abspielen.h"

#include "PlayerZustand.h"
#include "Playliste.h"
#include "modWinamp.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "index/Dateisuche.h"
#include "index/Wechselmedien.h"
#include "platform/MprisPlayer.h"
#include "platform/Shell.h"
#include "platform/UiPort.h"

#include <QFileInfo>

namespace {

// Vor so vielen auszuführenden Dateien fragt das Programm nicht.
constexpr qsizetype ohneFrageHöchstens = 10;

// Keine: no collecting playlist started yet; Gescheitert: PlaylisteStarten failed, and later audio
// files of this run are dropped.
enum class ListenZustand { Keine, Offen, Gescheitert };

// Ein Durchlauf: was über die Einträge hinweg gilt.
struct Durchlauf {
    Durchlauf(Programm& p, const AbspielOptionen& o) : p(p), o(o) {}

    Programm& p;
    const AbspielOptionen& o;
    // Counts the audio files after the first one, or all of them when appending; Abschließen hands
    // the collecting playlist over only when this is above 0.
    qint32 audioAnzahl = -1;  // -1 vor der ersten Audiodatei
    ListenZustand liste = ListenZustand::Keine;
    bool playerBenutzt = false;
    // Auf einen eben gestarteten Player wird in einem Durchlauf nur einmal gewartet.
    bool gewartet = false;
    QString bildPfad;
    // Die Einträge der offenen Liste: sie zählen erst, wenn die Liste übergeben ist.
    QList<qint32> inListe;

    bool StatistikAn() const { return p.einstellungen.intEinstellungenAbspielStatistikSpeichern != 0; }

    // Zählt die Einträge der übergebenen Liste, wenn der Player sie nicht
    // selbst nach seinem Titel zählt: dazu muss er auf dem Bus zu finden sein.
    void ÜbergebenZählen(bool playerGefunden)
    {
        // The list is emptied even with statistics off, so no entry is counted at a later handover
        // a second time.
        if (StatistikAn() && !playerGefunden)
            for (const qint32 eintrag : std::as_const(inListe))
                AbspielenZählen(p, eintrag);
        inListe.clear();
    }

    bool NachStartSuchen()
    {
        // Only the first search of a run waits; two handovers in one run wait once, for the first.
        const bool warten = !gewartet;
        gewartet = true;
        return WinampFensterSuchen(p, warten);
    }

    bool Schreiben(const Feld<qint32>& einträge, qint32 position)
    {
        if (!PlaylisteEintragSchreiben(p, einträge, position))
            return false;
        inListe << einträge[position];
        return true;
    }

    void ErsteAudiodatei(const Feld<qint32>& einträge, qint32 position)
    {
        if (PlaylisteStarten(p)) {
            Schreiben(einträge, position);
            // The first audio file's playlist is handed over alone, before the rest of the list is
            // checked.
            if (PlaylisteÜbergeben(p, true)) {
                playerBenutzt = true;
                // Die Übergabe hat den Player gestartet, wenn er noch nicht
                // lief: nur noch warten, bis er auf dem Bus steht.
                const bool gefunden = NachStartSuchen();
                if (gefunden) {
                    WinAMP_SendCommandMessage(p, PlayerBefehlListenende, false);
                    WinAMP_SendCommandMessage(p, PlayerBefehlSpielen, false);
                }
                ÜbergebenZählen(gefunden);
            }
            // If the handover did not succeed, the remembered entry is dropped uncounted.
            inListe.clear();
        } else {
            // A failed start marks the run Gescheitert, so WeitereAudiodatei starts no playlist
            // for later files either.
            liste = ListenZustand::Gescheitert;
        }
        // After a successful start liste stays Keine, so the next audio file opens a fresh
        // collecting playlist.
        audioAnzahl = 0;
    }

    void WeitereAudiodatei(const Feld<qint32>& einträge, qint32 position)
    {
        if (liste == ListenZustand::Keine)
            liste = PlaylisteStarten(p) ? ListenZustand::Offen : ListenZustand::Gescheitert;
        if (liste == ListenZustand::Offen)
            Schreiben(einträge, position);
        if (audioAnzahl == -1)
            audioAnzahl = 0;
        ++audioAnzahl;
    }

    void Audio(const Feld<qint32>& einträge, qint32 position)
    {
        // The playlist is cleared at most once, before the first audio file, in both modes.
        if (o.leeren && audioAnzahl == -1)
            WinAMP_SendCommandMessage(p, PlayerAbfragePlaylisteLeeren, true);
        if (!o.anhängen && audioAnzahl == -1)
            ErsteAudiodatei(einträge, position);
        else
            WeitereAudiodatei(einträge, position);
    }

    // Ausführen: mit dem Programm des Desktops oder dem gewählten, das eine
    // ausführbare Datei sein muss und den Pfad als ein Argument bekommt.
    void Ausführen(qint32 eintrag, const QString& pfad)
    {
        bool gestartet = false;
        if (o.programm.isEmpty()) {
            // A start through the desktop counts only for a result above 32.
            gestartet = ProgrammStarten(p, pfad, QString()) > 32;
        } else {
            const QFileInfo programm(o.programm);
            gestartet = programm.isFile() && programm.isExecutable()
                && p.shell.Starten(programm.absoluteFilePath(), {pfad}, nullptr) > 0;
        }
        // Executed files are counted at once, unlike playlist entries, which wait for their
        // handover.
        if (gestartet && StatistikAn())
            AbspielenZählen(p, eintrag);
    }

    void Unbekannt(const QString& pfad)
    {
        const Antwort a = p.ui.Meldung(QStringLiteral("Das Dateiformat der Datei '") + pfad
                                           + QStringLiteral("' wird z.Zt. nicht unterstützt.\n"
                                                            "Möchten Sie die Datei mit dem Standard-Programm anzeigen?"),
                                       MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein);
        if (a == Antwort::Ja)
            ProgrammStarten(p, pfad, QString());
    }

    // false: der Benutzer hat die Prüfung der Datei abgebrochen.
    bool Eintrag(const Feld<qint32>& einträge, qint32 position)
    {
        const qint32 eintrag = einträge[position];
        switch (DateiNichtVerfügbarPrüfen(p, eintrag, true)) {
        case NichtVerfügbarAntwort::Überspringen:
            return true;
        case NichtVerfügbarAntwort::Abbrechen:
            return false;
        case NichtVerfügbarAntwort::Weiter:
            break;
        }
        const QString pfad = p.index.IndexPfade[eintrag];
        // The format check comes first, so even with ausführen an unsupported file is only offered
        // to the standard program after asking; executing then takes precedence over the audio and
        // image branches, and of several images only the last is kept for Abschließen.
        if (!DateitypPrüfen(p, pfad, 0, 0, 0, 0))
            Unbekannt(pfad);
        else if (o.ausführen)
            Ausführen(eintrag, pfad);
        else if (DateitypPrüfen(p, pfad, 0, 0, -1, 0))
            Audio(einträge, position);
        else if (DateitypPrüfen(p, pfad, 0, -1, 0, 0))
            bildPfad = pfad;
        return true;
    }

    void Abschließen()
    {
        // Handover happens only when the collecting playlist has entries; playerBenutzt is set
        // even if that playlist was not open or its handover did not succeed.
        if (audioAnzahl > 0) {
            if (liste == ListenZustand::Offen && PlaylisteÜbergeben(p, false))
                ÜbergebenZählen(NachStartSuchen());
            playerBenutzt = true;
        }
        // The hint needs the setting at 1 and a registered callback; BildAnzeigen likewise runs
        // only if set.
        if (playerBenutzt && p.einstellungen.intEinstellungenAudioplayerNachrichtZeigen == 1
            && p.player.HinweisAudioplayerZeigen)
            p.player.HinweisAudioplayerZeigen();
        if (!bildPfad.isEmpty() && p.player.BildAnzeigen)
            p.player.BildAnzeigen(bildPfad);
    }
};

void Beschäftigt(Programm& p, bool an)
{
    if (p.player.Beschäftigt)
        p.player.Beschäftigt(an);
}

} // namespace

void AbspielenZählen(Programm& p, qint32 eintrag)
{
    IndexEintrag& e = p.index.IndexEintrag[eintrag];
    // Date and count change together, and IndexGeändert marks the index for the next save.
    e.Datei_AngefordertGespieltAm = DatumFormatieren(JetztDatum(p.uhr), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    ++e.Datei_AngefordertAnzahl;
    p.index.IndexGeändert = true;
}

bool AbspielenMediaPlayer(Programm& p, const Feld<qint32>& einträge, const AbspielOptionen& o)
{
    // Reset at the start of each run, so the previous run's value does not carry over.
    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
    Beschäftigt(p, true);
    // Asked only when executing more than ohneFrageHöchstens entries; at exactly 10 there is no
    // question.
    if (o.ausführen && einträge.size() > ohneFrageHöchstens) {
        const Antwort a = p.ui.Meldung(QStringLiteral("Möchten Sie wirklich ") + QString::number(einträge.size())
                                           + QStringLiteral(" Dateien an die jeweilige Standard-Anwendung übergeben?\n"
                                                            "Dieser Vorgang kann länger dauern."),
                                       MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein);
        // A refusal clears the busy flag before returning, as the normal end does.
        if (a != Antwort::Ja) {
            Beschäftigt(p, false);
            return false;
        }
    }
    Durchlauf d(p, o);
    for (qint32 i = 1; i <= einträge.size(); ++i) {
        const qint32 eintrag = einträge[i];
        // Entries outside 1..IndexAnzahl are skipped without a message.
        if (eintrag < 1 || eintrag > p.index.IndexAnzahl)
            continue;
        // A cancel ends the loop, but Abschließen below still hands over and counts what was
        // collected.
        if (!d.Eintrag(einträge, i))
            break;
    }
    d.Abschließen();
    Beschäftigt(p, false);
    return true;
}

bool AudioplayerStarten(Programm& p)
{
    if (!DateiExistiert(p.einstellungen.strEinstellungenWinampPfad)) {
        p.ui.Meldung(QStringLiteral("Sie benötigen einen Audioplayer für diese Funktion.\n"
                                    "Bitte installieren Sie ein solches Programm und geben Sie den Programm-Pfad "
                                    "unter 'Optionen' an."),
                     MeldungsSymbol::Information);
        return false;
    }
    WinAMP_Start(p);
    return true;
}

bool AusführenMitPrüfen(Programm& p, const QString& programm)
{
    // Checks run in the order empty, existing file, executable; the first failure shows its
    // message.
    if (programm.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte geben Sie ein Programm an."), MeldungsSymbol::Information);
        return false;
    }
    const QFileInfo datei(programm);
    if (!datei.isFile()) {
        p.ui.Meldung(QStringLiteral("Die angegebene Datei '") + programm + QStringLiteral("' existiert nicht."),
                     MeldungsSymbol::Information);
        return false;
    }
    // Gestartet wird nur ein Programm, nie ein Dokument mit seinem Inhalt als Befehl.
    if (!datei.isExecutable()) {
        p.ui.Meldung(QStringLiteral("Die angegebene Datei '") + programm + QStringLiteral("' ist kein Programm."),
                     MeldungsSymbol::Information);
        return false;
    }
    return true;
}
