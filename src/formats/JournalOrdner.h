#pragma once
// Der Ordner des Schreibjournals und seine Plätze ("offen-N"): Öffnen (und
// Anlegen), die Sperre, das Lesen der Plätze, das Belegen eines Platzes mit
// einem Eintrag, das Leeren und das Beiseitelegen. Für SchreibJournal.cpp.
//
// Ein Platz wird nie durch einen anderen Namen beschrieben: ein Verweis, ein
// Ordner, eine Pipe oder ein Platz, der sich nicht lesen lässt, ist
// unbrauchbar. Eine Datei mit mehr als einem Namen (ein harter Verweis, etwa
// aus einer Sicherung des Datenordners) wird gelesen und ihr Eintrag
// nachgeholt, denn das schreibt nur in die Mediendatei; beschrieben oder
// geleert wird sie nie: erledigt geht nur ihr Name, und ohne Eintrag ist
// sie unbrauchbar.
#include "formats/JournalEintrag.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace journal {

inline constexpr char platzVorsilbe[] = "offen-";
inline constexpr char beiseiteVorsilbe[] = "beiseite-";
inline constexpr char sperrName[] = "sperre";

struct Platz {
    QByteArray name;
    std::optional<Eintrag> eintrag; // ohne: frei (oder unbrauchbar)
    // Warum der Platz kein Eintrag sein kann (keine gewöhnliche Datei, mehr
    // als ein Name, nicht zu öffnen oder zu lesen, größer als jeder Eintrag);
    // leer: brauchbar. Er wird nicht gelesen, nicht belegt und beim
    // Nachholen beiseitegelegt (beiseite) oder nur übergangen (ein Mangel des
    // Prozesses, nicht des Platzes).
    QString unbrauchbar;
    bool beiseite = true;
    // Was an Bytes eines Eintrags lag, der keiner ist; Gut: keiner.
    Lesebefund befund = Lesebefund::Gut;
    qint64 größe = 0; // Bytes des Platzes
    bool mehrereNamen = false; // die Datei hat noch einen Namen: nie beschreiben
    bool frei() const { return !eintrag && unbrauchbar.isEmpty(); }
};

// Ein Platz, den ein Schreiber für seinen Eintrag hält: offen, bis der
// Eintrag erledigt ist.
struct BelegterPlatz {
    Fd fd;
    QByteArray name;
    bool neu = false; // eben angelegt
};

// Wie lange ein Schreiber höchstens auf die Sperre des Journals wartet. Wer
// sie hält, wartet auf nichts anderes mehr (die Mediendatei ist schon
// gesperrt) und schreibt nur einen Eintrag und seine Bytes, auch auf einen
// langsamen Stick; länger hält sie nur ein Programm, das hängt.
inline constexpr std::chrono::milliseconds journalSperreWarten { 10000 };
// Für Tests: wie lange sperren(true) höchstens wartet; 0 stellt
// journalSperreWarten wieder her.
void JournalSperreWartenSetzen(std::chrono::milliseconds warten);
// Für Tests: wird bei jedem vergeblichen Versuch gerufen, auf den sperren(true)
// weiter wartet.
void JournalSperreVergeblichSetzen(std::function<void()> haken);

// Für Tests: wird gerufen, bevor ein freier Platz zum Belegen geöffnet wird,
// mit dem Ordner des Journals und dem Namen des Platzes: was ein anderes
// Programm zwischen dem Lesen der Plätze und dem Belegen unter den Namen
// legt. Ein leerer Haken ruft nichts.
void PlatzBelegenHakenSetzen(std::function<void(int ordnerFd, const QByteArray& platzName)> haken);

class JournalOrdner {
public:
    // anlegen: fehlt der Ordner, wird er angelegt und sein Name auf die
    // Platte gebracht (misslingt das, geht er wieder, und der Fehler kommt
    // zurück); sonst gibt es ohne Ordner nichts zu tun (da()). Auf einem
    // Medium, das fehlt, scheitert anlegen mit Fehler 68; ohne anlegen wird
    // nur geöffnet, was dort steht, und wer daraus etwas tun will, prüft
    // vorher das Medium.
    Fehler öffnen(const QString& journal, bool anlegen);

    // Wer das Journal sperrt, schreibt; ein zweites Programm wartet, bis das
    // erste fertig ist (warten, höchstens journalSperreWarten lang), oder
    // sieht es belegt(); belegt() gilt auch, wenn das Warten aufgab. Ist die Sperre keine
    // gewöhnliche Datei (ein Verweis, ein Ordner, eine Pipe …), wird sie wie
    // ein Platz, der kein Eintrag ist, beiseitegelegt (sperreBeiseite()), und
    // eine neue entsteht; geht das nicht, kommt ein Fehler zurück, der sie
    // nennt.
    Fehler sperren(bool warten);
    // Was die beiseitegelegte Sperre war ("ein Verweis") und ihr neuer Name;
    // leer, wenn keine beiseitegelegt wurde.
    const QString& sperreArt() const { return sperreArt_; }
    const QString& sperreBeiseite() const { return sperreBeiseite_; }

    // Ob ein Platz etwas zu tun gibt, ohne Sperre nur an der Kennung gesehen:
    // meist keiner, und dann gibt es nichts nachzuholen. Ein Platz, der kein
    // Eintrag sein kann, gibt zu tun (er wird beiseitegelegt), ebenso eine
    // Sperre, die keine gewöhnliche Datei ist.
    bool einträgeDa();

    bool da() const { return ordner_.fd >= 0; }
    bool belegt() const { return belegt_; }
    int fd() const { return ordner_.fd; }

    // Die Plätze nach Nummer. Nur ein Fehler beim Lesen des Ordners kommt
    // zurück; ein Platz, der sich nicht lesen lässt, ist unbrauchbar.
    Fehler plätzeLesen(std::vector<Platz>& plätze);

    // Öffnet für einen Eintrag von n Bytes einen freien Platz (oder legt
    // einen neuen an).
    Fehler platzBelegen(const std::vector<Platz>& plätze, qint64 n, BelegterPlatz& platz);

    // Schreibt den Eintrag in den belegten Platz und bringt ihn auf die
    // Platte, einen neuen Platz samt seinem Namen im Ordner; erst danach darf
    // die Datei berührt werden. Misslingt das, wird der Platz geleert (ein
    // neuer geht wieder), und der Fehler kommt zurück.
    Fehler eintragSchreiben(BelegterPlatz& platz, const QByteArray& bytes);

    // Ein erledigter Eintrag: seine Bytes werden Nullen (ohne sie auf die
    // Platte zu zwingen), der Platz bleibt so lang (so belegt das Leeren nie
    // Platz neu). Die alten und neuen Bytes eines Tags bleiben so nicht liegen.
    void leeren(const QByteArray& platzName, qint64 länge);
    static void leeren(int fd, qint64 länge);

    // Ein erledigter Eintrag in einem Platz mit mehr als einem Namen: nur
    // dieser Name geht, die Datei bleibt unter dem anderen, wie sie ist.
    void entfernen(const QByteArray& platzName);

    // Ein Eintrag (oder Platz), der nie wieder zurückgespielt wird, aber
    // bleibt; sein neuer Name, leer, wenn das Umbenennen misslang.
    QString beiseitelegen(const QByteArray& platzName);

private:
    Fehler platzNamen(std::vector<QByteArray>& namen);
    QString sperreFremd() const;
    bool platzLesen(Platz& platz);
    void eintragLesen(int fd, const struct stat& st, Platz& platz);

    Fd ordner_;
    Fd sperre_;
    bool belegt_ = false;
    QString sperreArt_;
    QString sperreBeiseite_;
};

} // namespace journal
