/*
 * Turns what the last poll learned about the player into a PlayerleisteStand that the main window
 * then shows. PlayerleisteAbfragen takes the state from the previous round and passes it to
 * Auswerten, which either hides the bar through Verbergen or fills it through Zeigen. Neither
 * helper touches the slider while the user drags it. RegelmäßigSpeichern runs on the same tick,
 * and TitelSuchtext turns the caption built by Zeigen back into search text.
 */
#include "Abfrage.h"

#include "PlayerZustand.h"
#include "Statistik.h"
#include "modWinamp.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "index/IndexSpeichern.h"
#include "platform/UiPort.h"

namespace {

// In so vielen letzten Sekunden eines Titels blinkt die Zeit.
constexpr qint32 blinkenSekunden = 15;

void Verbergen(Programm& p, PlayerleisteStand& s, bool gezogen)
{
    // The slider is reset only when the user is not dragging it, so a drag in progress keeps its
    // value and range.
    if (!gezogen) {
        s.reglerMaximum = 100;
        s.reglerWert = 1;
    }
    s.sichtbar = false;
    s.blinken = false;
    s.spielen = QStringLiteral("Spielen");
    s.steuerung = false;
    s.titel = QStringLiteral("Audio-Player");
    s.titelUnterstrichen = false;
    s.positionstext = QStringLiteral("Titelposition");
    Q_UNUSED(p);
}

void Zeigen(Programm& p, PlayerleisteStand& s, bool gezogen, const PlayerStand& player)
{
    s.sichtbar = true;
    const qint32 position = player.position, länge = player.länge;
    if (länge <= 0)
        return;  // ein Strom: alles bleibt, wie es war
    if (!gezogen) {
        s.reglerMaximum = länge;
        // A position outside 0..länge-1 shows as 0; e.g. länge 240 and position 240 put the slider
        // at 0.
        s.reglerWert = position >= 0 && position < länge ? position : 0;
    }
    // The total comes from reglerMaximum, not länge, so during a drag it stays the range the
    // slider was last given.
    s.positionstext = QStringLiteral("Titelposition - ") + ZeitFormatieren(position, false) + QLatin1Char('/')
        + ZeitFormatieren(s.reglerMaximum, false);
    // The flag is recomputed only with blinking set to 1, otherwise it keeps its last value; with
    // reglerMaximum 200 and position 190 the remaining 10 seconds are within 15, so it blinks.
    if (p.einstellungen.intEinstellungenAudioPlayerBlinken == 1)
        s.blinken = s.reglerMaximum - position <= blinkenSekunden;
    s.spielen = player.status == QStringView(StatusSpielt) ? QStringLiteral("Pause") : QStringLiteral("Spielen");
    s.steuerung = true;
    s.titel = QStringLiteral("Audio-Player - '") + player.titel + QLatin1Char('\'')
        + (p.player.TitelErkannt ? QStringLiteral(" - [Erkannt]") : QString());
    s.titelUnterstrichen = p.einstellungen.intEinstellungenFunktionenUnterstreichen != 0;
}

void Auswerten(Programm& p, PlayerleisteStand& s, bool gezogen, const PlayerStand& player)
{
    if (!player.gefunden) {
        Verbergen(p, s, gezogen);
        return;
    }
    const QString& status = player.status;
    if (status != QStringView(StatusSpielt) && status != QStringView(StatusPause)
        && status != QStringView(StatusGestoppt)) {
        Verbergen(p, s, gezogen);
        return;
    }
    if (status == QStringView(StatusGestoppt)) {
        // A stopped player reports an empty title to WinampDateiErkennen; the hide-on-stop setting
        // is checked only after that call.
        WinampDateiErkennen(p, QString(), JetztDatum(p.uhr));
        if (p.einstellungen.intEinstellungenPlayerAusblendenBeiStopp == 1) {
            Verbergen(p, s, gezogen);
            return;
        }
    } else {
        WinampDateiErkennen(p, player.titel, JetztDatum(p.uhr));
    }
    Zeigen(p, s, gezogen, player);
}

} // namespace

void PlayerleisteAbfragen(Programm& p, PlayerleisteStand& s, bool positionsreglerGezogen)
{
    if (const std::optional<PlayerStand> player = PlayerStandAbholen(p))
        Auswerten(p, s, positionsreglerGezogen, *player);
    // The next round is started after the evaluation, also when the previous round had no result
    // yet.
    PlayerRundeStarten(p);
}

void RegelmäßigSpeichern(Programm& p, IndexDateiAnbindung& a, bool hauptfensterFrei)
{
    const auto& e = p.einstellungen;
    // Ein Speichern wartet gerade (auf die Sperre des Ordners), oder ein
    // Laden läuft: der nächste Takt danach speichert.
    if (e.intEinstellungenRegelmäßigSpeichernAlle <= 0 || p.index.IndexBeschäftigt())
        return;
    // Minuten mit abgeschnittenen Sekunden beider Zeiten.
    const auto minute = [](const QDateTime& z) {
        QDateTime m = z;
        m.setTime(QTime(z.time().hour(), z.time().minute()));
        return m;
    };
    const QDateTime jetzt = JetztDatum(p.uhr);
    // Whole minutes on both clocks: a last save at 10:59:50 and now 11:00:05 count as one minute,
    // though only 15 seconds passed.
    if (minute(p.index.LetzteSpeicherZeit).secsTo(minute(jetzt)) / 60 < e.intEinstellungenRegelmäßigSpeichernAlle)
        return;
    // Mitten in einer langen Arbeit wird nicht gespeichert: der nächste Takt versucht es wieder.
    if (!hauptfensterFrei)
        return;
    if (p.index.IndexGeändert && p.index.IndexGeladen) {
        const bool fortschritt
            = e.intEinstellungenStartBildschirm == 1 && e.intEinstellungenStartBildschirmNichtBeiSpeichern != 1;
        // Der Takt gehört dem Hauptfenster, also auch sein Speichern: ein
        // gerade offener Dialog (etwa "Optionen") wird nicht mit gesperrt.
        p.ui.FortschrittDemHauptfenster(true);
        const SpeicherErgebnis ergebnis = DateiSpeichern(p, a, e.strEinstellungenDateiname, fortschritt);
        p.ui.FortschrittDemHauptfenster(false);
        if (ergebnis == SpeicherErgebnis::Gespeichert)
            p.ui.StatusAnzeigen(QStringLiteral("Die Indexdatei wurde automatisch gespeichert"), 0);
    }
    // The time advances whatever DateiSpeichern returned, and also when the index was unchanged,
    // so the next attempt waits a full interval.
    p.index.LetzteSpeicherZeit = jetzt;
}

QString TitelSuchtext(const QString& beschriftung)
{
    static const QString vorne = QStringLiteral("Audio-Player - '");
    static const QString erkannt = QStringLiteral("' [Erkannt]");
    // The prefix is cut by its length without being checked, and " - " becomes " ", which also
    // turns the "' - [Erkannt]" tail that Zeigen appends into "' [Erkannt]"; that is why erkannt
    // starts with the quote.
    QString text = TextErsetzen(beschriftung.mid(vorne.size()), QStringLiteral(" - "), QStringLiteral(" "));
    if (text.contains(erkannt, Qt::CaseInsensitive)) {
        text.chop(erkannt.size());
        text = text.trimmed();
    }
    return text.remove(QLatin1Char('\''));
}
