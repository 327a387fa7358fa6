#pragma once
// Wann ein Schreiber einem Verweis folgt, der unter dem Namen steht, unter
// dem der Benutzer eine Datei als seine bearbeitet (die Indexdatei, eine
// Mediendatei, deren Tag er speichert, die Einstellungen): nur, wenn wer den
// Verweis anlegte, sein Ziel auch selbst schreiben könnte, also wenn er dem
// Benutzer gehört, unter dem das Programm läuft, oder dem Besitzer seines
// Ziels. Sonst ließe jeder, der im Ordner einer solchen Datei schreiben darf,
// das Programm (als root: jede) Datei des Systems umschreiben.
//
// Eine Kette (ein Verweis auf einen Verweis …) wird nur gegangen, wenn jeder
// ihrer Verweise die Regel erfüllt, gemessen am Besitzer der Datei an ihrem
// Ende. Verweise unter den Ordnern des Weges löst das System auf wie bei
// jedem Zugriff; die Regel gilt dem Namen selbst und der Kette, die an ihm
// beginnt.
//
// Geprüft wird zweimal: vorab, damit nichts entsteht, und an dem, worüber
// geschrieben wird (dem Deskriptor der Datei oder dem Namen im offenen
// Ordner), damit Prüfung und Schreiben ein Schritt bleiben.
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include <sys/types.h>

class QFile;
struct Fehler;
struct stat;

struct VerweisWeg {
    struct Glied {
        QString pfad; // wo der Verweis steht
        uid_t besitzer = 0;
    };
    // Die Verweise der Kette, der unter dem Namen zuerst; leer, wenn dort keiner steht.
    std::vector<Glied> verweise;
    // Das Ende der Kette, wohin geschrieben wird: der Name selbst, wenn dort
    // kein Verweis steht; sonst ein Pfad, dessen letzter Teil kein Verweis
    // ist (oder unter dem nichts steht: ein Verweis ins Leere).
    QString ziel;
    // errno, wenn sich die Kette nicht bis zum Ende gehen ließ (ELOOP,
    // EACCES, ENAMETOOLONG …); ziel ist dann leer.
    int fehler = 0;

    bool verweis() const { return !verweise.empty(); }
};

// Geht die Verweise unter pfad bis zu einem Namen, der keiner ist.
VerweisWeg VerweiseVerfolgen(const QString& pfad);

// Der erste Verweis des Weges, der weder dem Benutzer des Programms noch
// besitzer gehört; nullptr, wenn jeder Verweis gegangen werden darf (auch
// ohne Verweis). besitzer: der Besitzer der Datei am Ende, wie fstat ihn an
// dem zeigt, worüber geschrieben wird; nullopt, wenn dort keine steht (dann
// gilt nur ein Verweis des Benutzers selbst).
const VerweisWeg::Glied* FremderVerweis(const VerweisWeg& weg, std::optional<uid_t> besitzer);
// Dasselbe mit dem, was unter name im offenen Ordner ordner selbst steht
// (fstatat, ohne einem Verweis zu folgen).
const VerweisWeg::Glied* FremderVerweis(const VerweisWeg& weg, int ordner, const QByteArray& name);
// Vorab, mit dem, was am Ende der Kette steht (lstat); nullptr auch, wenn
// sich die Kette nicht gehen lässt.
const VerweisWeg::Glied* FremderVerweis(const VerweisWeg& weg);

// Wohin der Verweis führt und wem er nicht gehört: "'…' ist ein Verweis auf
// '…', der weder Ihnen noch dem Besitzer von '…' gehört." (bei einer Kette
// nennt der Satz den Verweis, an dem es liegt).
QString FremderVerweisGrund(const VerweisWeg& weg, const VerweisWeg::Glied& fremd);
// Warum nicht geschrieben wird: "'…' ist ein Verweis auf '…', der weder
// Ihnen noch dem Besitzer von '…' gehört. …" (bei einer Kette nennt der Satz
// den Verweis, an dem es liegt).
QString FremderVerweisText(const VerweisWeg& weg, const VerweisWeg::Glied& fremd);

// Vorab, bevor ein Schreiber liest oder etwas anlegt: FremderVerweisText,
// wenn er einem Verweis unter pfad nicht folgen darf; leer, wenn er es darf,
// dort keiner steht oder sich die Kette nicht gehen lässt (daran scheitert
// der Schreiber dann selbst).
QString FremderVerweisVorab(const VerweisWeg& weg);
QString FremderVerweisVorab(const QString& pfad);

// Ein Leser einer Datei, die das Programm später an ihrem Ort ersetzt (die
// Indexdatei), folgt einem Verweis unter ihrem Namen nach derselben Regel,
// sonst schriebe das Ersetzen, was hinter einem fremden Verweis stand, in
// eine neue Datei an seiner Stelle. Wie OhneWartenÖffnen (platform/System.h),
// doch wird einem Verweis, dem nicht gefolgt werden darf, nichts gelesen: -1
// mit errno EPERM, und fremd sagt, wohin er führt (FremderVerweisGrund);
// sonst bleibt fremd leer. Geöffnet wird das Ende der Kette, ohne einem
// Verweis dort zu folgen, und die Regel gilt noch einmal dem Besitzer, den
// fstat am Deskriptor zeigt: gelesen wird, was geprüft wurde.
int NachVerweisRegelÖffnen(const QString& pfad, struct stat& stand, QString& fremd);
// DateiZumLesenÖffnen (platform/System.h) über NachVerweisRegelÖffnen: ein
// Verweis, dem nicht gefolgt wird, gibt Fehler 70, und fremd sagt warum.
bool NachVerweisRegelZumLesenÖffnen(QFile& datei, Fehler& fehler, QString& art, QString& fremd);

// Der Ordner eines Pfades und sein letzter Teil: wo ein Schreiber den Ordner
// einmal öffnet und danach nur noch mit dem Namen darin arbeitet.
struct OrdnerUndName {
    QByteArray ordner;
    QByteArray name;
};
OrdnerUndName OrdnerUndNameVon(const QString& pfad);
