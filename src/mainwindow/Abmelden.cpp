/*
 * Works out what the desktop's session manager is told at logout, passes that answer on, and can
 * turn questions to the user into log lines for a while. AbmeldenBeantworten derives the answer
 * from the index state, AbmeldenMelden hands it to the Sitzungsverwalter, and OhneBenutzer
 * replaces the ohneBenutzer handler of the UI for as long as it exists. Every note goes through
 * Vermerken into the log, with the current time.
 */
#include "Abmelden.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "platform/UiPort.h"

#include <utility>

namespace {

void Vermerken(Programm& p, const QString& text)
{
    ProtokollSchreiben(p, QStringLiteral("SystemEnde: ") + text + QLatin1Char(' ') + JetztText(p.uhr), false);
}

} // namespace

AbmeldeAntwort AbmeldenBeantworten(Programm& p, bool beendet, bool zweiteRunde)
{
    // Either the close sequence already finished, or no loaded index holds changes. Both report
    // saved and write nothing to the log.
    if (beendet || !(p.index.IndexGeändert && p.index.IndexGeladen))
        return AbmeldeAntwort::Gespeichert;
    const QString datei = QStringLiteral("'") + p.einstellungen.strEinstellungenDateiname + QStringLiteral("'");
    // Only the first round asks for a second one. In the second round a load that is still running
    // ends as not saved.
    if (p.index.IndexWirdGeladen && !zweiteRunde) {
        Vermerken(p, QStringLiteral("Ein Laden läuft noch; gespeichert wird danach, der Desktop fragt noch einmal"));
        return AbmeldeAntwort::ZweiteRunde;
    }
    Vermerken(p, QStringLiteral("Die Änderungen am Index stehen nicht in ") + datei
            + QStringLiteral("; dem Desktop als nicht gespeichert gemeldet"));
    return AbmeldeAntwort::NichtGespeichert;
}

void AbmeldenMelden(Sitzungsverwalter& s, AbmeldeAntwort antwort)
{
    switch (antwort) {
    case AbmeldeAntwort::Gespeichert: break;
    case AbmeldeAntwort::ZweiteRunde: s.ZweiteRundeErbitten(); break;
    case AbmeldeAntwort::NichtGespeichert: s.NichtGespeichert(); break;
    }
}

// The previous handler is moved out and put back in the destructor. The lambda captures p by
// reference, so p must outlive this object.
OhneBenutzer::OhneBenutzer(Programm& p) : ui_(p.ui), vorher_(std::move(p.ui.ohneBenutzer))
{
    ui_.ohneBenutzer = [&p](const QString& text) {
        QString zeile = text;
        // Newlines become spaces, so each message stays on one log line.
        zeile.replace(QLatin1Char('\n'), QLatin1Char(' '));
        Vermerken(p, QStringLiteral("Ohne Frage (der Desktop meldet ab): ") + zeile);
    };
}

OhneBenutzer::~OhneBenutzer()
{
    ui_.ohneBenutzer = std::move(vorher_);
}
