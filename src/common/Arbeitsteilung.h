#pragma once
// Arbeit in Blöcken auf mehreren Kernen: eine kleine feste Gruppe von Threads,
// die beim ersten Gebrauch einmal entsteht und dann auf Aufträge wartet. Ein
// Durchlauf über den ganzen Index teilt sich in Bereiche; jeder Block schreibt
// nur sein eigenes Ergebnis, der Aufrufer fügt sie danach in Folge zusammen.
#include <QtGlobal>

#include <functional>
#include <thread>
#include <vector>

// Ein Bereich von Eintragsnummern, beide Grenzen eingeschlossen.
struct Eintragsbereich {
    qint32 von = 1;
    qint32 bis = 0;
};

// Teilt von..bis in Bereiche von blockgröße Einträgen (der letzte kürzer);
// weniger als mindestens Einträge bleiben ein Bereich, es lohnt dann nicht.
// Leer, wenn bis < von.
std::vector<Eintragsbereich> BereicheTeilen(qint32 von, qint32 bis, qint32 blockgröße, qint32 mindestens);

// Wie viele Blöcke höchstens gleichzeitig laufen (Threads der Gruppe und der Aufrufer).
int ArbeitsBreite();

// Wie viele Kerne der Prozess nutzen darf: die Kerne seiner Affinitätsmaske
// (taskset, cpuset), nicht die der Maschine. Die Gruppe richtet sich beim
// ersten Gebrauch danach.
int KerneVerfügbar();

// Ruft arbeit(b) für jedes b in 0..blöcke-1 genau einmal, verteilt auf die
// Gruppe und den aufrufenden Thread, und kehrt zurück, wenn alle fertig sind.
// Ist die Gruppe schon beschäftigt (ein zweiter Aufrufer oder ein Block, der
// selbst verteilt), laufen die Blöcke der Reihe nach im Aufrufer. Die erste
// Ausnahme eines Blocks kommt nach dem Ende aller Blöcke im Aufrufer wieder an.
void BlöckeAusführen(int blöcke, const std::function<void(int)>& arbeit);

// Für Arbeit mit eigenen Threads neben der Gruppe (Laden und Speichern, die
// nebenher der Reihe nach verarbeiten): wie viele Threads blöcke Blöcke
// bearbeiten – so viele, wie die Gruppe breit ist, höchstens einer je Block,
// bei mehreren Blöcken mindestens zwei.
int ThreadsFürBlöcke(std::size_t blöcke);

// Startet bis zu anzahl Threads mit arbeit; lässt das System keinen mehr zu,
// bleibt es bei denen, die laufen, und der Rest der Arbeit bei ihnen oder dem
// Aufrufer.
void ThreadsStarten(std::vector<std::thread>& helfer, int anzahl, const std::function<void()>& arbeit);
