#pragma once
// Eine Indexdatei gehört immer nur einem laufenden Programm: wer sie lädt,
// belegt sie mit einer Sperrdatei im Laufzeitordner des Benutzers und nimmt
// über einen lokalen Socket Bitten entgegen, sein Fenster zu zeigen. Ein
// zweites Programm, das dieselbe Datei laden will, bittet das erste nach vorn,
// statt die Datei ein zweites Mal zu laden (wer zuletzt speichert, überschriebe
// sonst die Änderungen des anderen). Eine Sperre, deren Programm nicht mehr
// läuft (Absturz), gilt nicht.
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

enum class Belegung {
    Eigen, // dieses Programm hält die Datei
    AnderesVorgeholt, // ein anderes hält sie und zeigt jetzt sein Fenster
    AnderesStumm, // ein anderes hält sie, antwortet aber nicht
    Fehler, // die Sperrdatei ließ sich nicht anlegen
};

class IndexBelegung {
public:
    // ordner: wo Sperrdatei und Socket liegen (leer: der Laufzeitordner des
    // Benutzers, ersatzweise sein Datenordner). zeigen: was eine Bitte eines
    // anderen Programms tut; läuft in der Ereignisschleife.
    explicit IndexBelegung(QString ordner = {}, std::function<void()> zeigen = {});
    ~IndexBelegung();
    IndexBelegung(const IndexBelegung&) = delete;
    IndexBelegung& operator=(const IndexBelegung&) = delete;

    void zeigenSetzen(std::function<void()> zeigen) { zeigen_ = std::move(zeigen); }

    // Belegt die Datei pfad für dieses Programm und gibt eine vorher belegte
    // frei; hält ein anderes sie, wird es gebeten, sich zu zeigen (höchstens
    // wartezeitMs lang), und die bisherige Belegung bleibt.
    Belegung belegen(const QString& pfad, int wartezeitMs = 3000);
    // Wie belegen, aber ohne die eigene Belegung zu wechseln: Eigen, wenn
    // kein anderes Programm die Datei hält.
    Belegung prüfen(const QString& pfad, int wartezeitMs = 3000);
    // Gibt die belegte Datei frei.
    void freigeben();
    // Die Datei, die dieses Programm hält; leer, wenn keine.
    const QString& belegt() const { return pfad_; }

    // Der Schlüssel einer Datei: derselbe für jeden Weg zu ihr (Verweise,
    // "..", relative Pfade), auch wenn es sie noch nicht gibt.
    static QString Schlüssel(const QString& pfad);
    // Der Ordner, den ein leerer Ordner bedeutet.
    static QString StandardOrdner();

private:
    void anfrageBeantworten();
    std::unique_ptr<QLockFile> sperreVersuchen(const QString& schlüssel, int wartezeitMs, Belegung& ergebnis);

    QString ordner_;
    std::function<void()> zeigen_;
    QString pfad_;
    std::unique_ptr<QLockFile> sperre_;
    std::unique_ptr<QLocalServer> server_;
};
