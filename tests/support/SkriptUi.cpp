/*
 * Implements the scripted test interface: each dialog records what it was asked, then takes the
 * next preset answer from its own queue, falling back to a cancel-like default and counting
 * unerwarteteFragen when that queue is empty. Meldung also has a mode without a user
 * (ohneBenutzer) and counts a missing answer only for questions with more than an OK button. The
 * progress methods track nesting, so only the outermost FortschrittBeenden hides the window, while
 * a cancel closes every level at once.
 */
#include "SkriptUi.h"

// Moves the front of schlange out. An empty queue yields ersatz and increments unerwartet, so a
// test sees every question it did not script.
template <class T>
static T nimm(std::deque<T>& schlange, T ersatz, int& unerwartet)
{
    if (schlange.empty()) {
        ++unerwartet;
        return ersatz;
    }
    T wert = std::move(schlange.front());
    schlange.pop_front();
    return wert;
}

Antwort SkriptUi::Meldung(const QString& text, MeldungsSymbol symbol, MeldungsKnöpfe knöpfe, int standardKnopf,
                          const QString& titel)
{
    // While ohneBenutzer is set, the message consumes no answer and is not added to meldungen. It
    // returns the answer of its default button.
    if (ohneBenutzer) {
        ohneBenutzer(text);
        ohneBenutzerTexte.append(text);
        return StandardAntwort(knöpfe, standardKnopf);
    }
    if (beiMeldung)
        beiMeldung(text);
    Antwort antwort;
    if (antworten.empty()) {
        antwort = StandardAntwort(knöpfe, standardKnopf);
        // Eine reine Mitteilung mit nur "OK" braucht keine vorgegebene Antwort.
        if (knöpfe != MeldungsKnöpfe::Ok)
            ++unerwarteteFragen;
    } else {
        antwort = antworten.front();
        antworten.pop_front();
    }
    // An empty titel is recorded as programmTitel.
    meldungen.append({text, symbol, knöpfe, standardKnopf, titel.isEmpty() ? programmTitel : titel, antwort});
    return antwort;
}

std::optional<QString> SkriptUi::Eingabe(const QString& aufforderung, const QString&, const QString&)
{
    eingabeAufforderungen.append(aufforderung);
    return nimm<std::optional<QString>>(eingaben, std::nullopt, unerwarteteFragen);
}

QStringList SkriptUi::DateiÖffnenDialog(const DateiDialogOptionen& optionen)
{
    dialogTitel.append(optionen.titel);
    return nimm<QStringList>(öffnenAntworten, {}, unerwarteteFragen);
}

std::optional<QString> SkriptUi::DateiSpeichernDialog(const DateiDialogOptionen& optionen)
{
    dialogTitel.append(optionen.titel);
    speichernOptionen.append(optionen);
    return nimm<std::optional<QString>>(speichernAntworten, std::nullopt, unerwarteteFragen);
}

std::optional<QString> SkriptUi::OrdnerDialog(const QString& titel, const QString&)
{
    dialogTitel.append(titel);
    return nimm<std::optional<QString>>(ordnerAntworten, std::nullopt, unerwarteteFragen);
}

std::optional<QString> SkriptUi::OrdnerOderLaufwerkDialog(const QString& titel, const QStringList& laufwerke)
{
    angeboteneLaufwerke.append(laufwerke);
    // The drives are recorded here. The title and the answer are handled by OrdnerDialog exactly
    // as for a plain folder dialog.
    return OrdnerDialog(titel, {});
}

std::optional<quint32> SkriptUi::FarbDialog(quint32)
{
    return nimm<std::optional<quint32>>(farbAntworten, std::nullopt, unerwarteteFragen);
}

std::optional<Schrift> SkriptUi::SchriftDialog(const Schrift&)
{
    return nimm<std::optional<Schrift>>(schriftAntworten, std::nullopt, unerwarteteFragen);
}

DateiExistiertWahl SkriptUi::VerschiebenDateiExistiert(const QString& beschreibung)
{
    verschiebenBeschreibungen.append(beschreibung);
    if (beiVerschiebenFrage)
        beiVerschiebenFrage();
    // Without a scripted answer the choice is Abbrechen.
    return nimm<DateiExistiertWahl>(verschiebenAntworten, DateiExistiertWahl::Abbrechen, unerwarteteFragen);
}

// Wie das Fenster des Programms: ein Vorgang, der beginnt, während es
// offen ist, läuft darin, und sein Ende kehrt zum äußeren zurück; erst das
// Ende des äußersten schließt es. Wer ein Fenster öffnet und nicht schließt,
// lässt es so auch hier offen.
void SkriptUi::FortschrittStarten(qint64, bool, bool, bool, const QString&)
{
    ++fortschrittGestartet;
    // Example: start, start, end, end. The second start raises innere_ to 1, the first end lowers
    // it back to 0, and only the second end hides the window.
    if (fortschrittSichtbar_)
        ++innere_;
    fortschrittSichtbar_ = true;
}

bool SkriptUi::FortschrittZeigen(qint64 wert, const QString& vorgang)
{
    fortschrittWerte.append(wert);
    fortschrittTexte.append(vorgang);
    if (beiFortschritt)
        beiFortschritt(wert);
    // With abbrechenNach 2, the first two calls return true and the third (size 3 > 2) reports the
    // cancel.
    if (abbrechenNach >= 0 && fortschrittWerte.size() > abbrechenNach) {
        // Abgebrochen: das Fenster ist zu, auch für äußere Vorgänge.
        fortschrittSichtbar_ = false;
        innere_ = 0;
        return false;
    }
    return true;
}

void SkriptUi::FortschrittBeenden()
{
    ++fortschrittBeendet;
    if (innere_ > 0) {
        --innere_;
        return;
    }
    fortschrittSichtbar_ = false;
}

void SkriptUi::StatusAnzeigen(const QString& text, int)
{
    statusMeldungen.append(text);
}

QStringList SkriptUi::meldungsTexte() const
{
    QStringList texte;
    for (const auto& m : meldungen)
        texte.append(m.text);
    return texte;
}
