#pragma once
// Ein Eintrag des Schreibjournals: seine Bytes auf der Platte und der Beweis,
// in welchem Stand die Datei ist, die er nennt. Nur für SchreibJournal.cpp.
#include "platform/System.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <unistd.h>

namespace journal {

// Eine Datei, die sich am Ende ihres Bereichs schließt.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int lösen()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Kennung, Pfad (so, wie das Schreiben ihn öffnete), Gerät des
// Ordners, Position, alte und neue Länge, die alten und die neuen Bytes des
// Bereichs und eine Prüfsumme über alles davor. Erst wenn sie stimmt, ist der
// Eintrag ganz geschrieben.
struct Eintrag {
    QByteArray pfad;
    quint64 ordnerGerät = 0;
    qint64 position = 0;
    qint64 alteLänge = 0;
    qint64 neueLänge = 0;
    QByteArray alt;
    QByteArray neu;
    qint64 länge = 0; // Bytes des Eintrags mit Prüfsumme
};

extern const QByteArray eintragKennung;

QByteArray EintragBytes(const Eintrag& e);
// nullopt, wenn der Eintrag unvollständig oder verfälscht ist oder seine
// Zahlen nicht zueinander passen.
std::optional<Eintrag> EintragLesen(const QByteArray& b);

// Der Ordner eines Pfades (ohne den letzten Teil).
QByteArray OrdnerVon(const QByteArray& pfad);
// "Beschreibung (Fehler N)".
QString FehlerText(const Fehler& f);

// Stellt den alten Stand her: alte Bytes zurück, alte Länge, auf die Platte.
bool Zurücknehmen(int fd, const Eintrag& e);

enum class Nachgeholt { Erledigt, Beiseite, Offen };

struct NachholAusgang {
    Nachgeholt art = Nachgeholt::Erledigt;
    Fehler grund; // bei Offen
    QString zeile; // fürs Protokoll, leer: nichts zu sagen
};

// Prüft die Datei des Eintrags und nimmt ein halbes Schreiben zurück.
NachholAusgang EintragNachholen(const Eintrag& e);

} // namespace journal
