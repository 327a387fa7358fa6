#pragma once
// Ein eigener X-Server (Xvfb) mit einem echten Fenstermanager (openbox) für
// einen Test, der Fenster so sehen will, wie ein Benutzer sie sieht: mit
// Rahmen, Titelleiste, Maximieren und Schließen über den Fenstermanager.
// Der Server sucht sich selbst eine freie Anzeige; Tests laufen so auch
// nebeneinander. Gestartet wird vor der QApplication: erst danach steht fest,
// ob Qt über xcb oder offscreen zeichnet. Beide enden mit dem Test, wie immer
// er endet (auch getötet): genauer mit dem Faden, der sie startete, darum im
// Hauptfaden anlegen.
#include <QString>
#include <QStringList>

#include <sys/types.h>

class Fensterverwalter {
public:
    // Startet Xvfb und openbox und setzt DISPLAY und QT_QPA_PLATFORM=xcb für
    // diesen Prozess. Scheitert etwas, bleibt die Umgebung, wie sie war, und
    // fehler() sagt, woran es lag.
    Fensterverwalter();
    ~Fensterverwalter();
    Fensterverwalter(const Fensterverwalter&) = delete;
    Fensterverwalter& operator=(const Fensterverwalter&) = delete;

    bool läuft() const { return fehler_.isEmpty(); }
    // Leer, wenn beide laufen; sonst der Grund, etwa "Xvfb ließ sich nicht starten".
    QString fehler() const { return fehler_; }
    // Ließ sich schon der X-Server nicht starten (dann kann ein Test nur überspringen)?
    bool ohneServer() const { return xvfb_ <= 0; }
    QString anzeige() const { return anzeige_; }

private:
    pid_t xvfb_ = 0;
    pid_t openbox_ = 0;
    QString anzeige_;
    QString fehler_;
};

// Ein Befehl von xdotool (Maus und Tastatur über XTEST, wie ein Benutzer).
// Wartet, bis er fertig ist, und lässt derweil die Ereignisse des Tests laufen,
// damit das Programm auf den Fenstermanager antworten kann. Liefert leer bei
// Erfolg, sonst die Meldung.
QString Xdotool(const QStringList& argumente);
