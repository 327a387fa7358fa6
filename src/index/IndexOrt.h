#pragma once
// Wo die Indexdatei liegt, die unter einem Namen geöffnet wurde. Ist der Name
// ein Verweis, dem gefolgt werden darf (platform/Verweise.h; etwa der eigene
// Verweis des Benutzers in einen Ordner, den ein anderes Programm abgleicht),
// ist es sein Ziel: dort entstehen die Zwischendatei und die
// Sicherungskopien, dort gilt die Sperre des Ordners, dort sucht das Laden
// die Reste eines abgebrochenen Speicherns, und der Verweis bleibt. Zwei
// Sitzungen, von denen eine den Verweis und eine das Ziel geöffnet hat,
// arbeiten so an einer Indexdatei. Einem Verweis, dem nicht gefolgt wird,
// bleibt sein Ziel; das Speichern ersetzt dann den Verweis selbst.
#include "platform/Verweise.h"

#include <QByteArray>
#include <QString>

struct IndexOrt {
    QString pfad; // wo gelesen, gespeichert und gesichert wird
    VerweisWeg weg; // die Verweise, denen dabei gefolgt wird (keine: pfad ist der Name)
    // Steht unter dem Namen ein Verweis, dem nicht gefolgt wird: wohin er
    // führt und wem er nicht gehört (FremderVerweisGrund). Aus ihm wird
    // nichts geladen; das Speichern ersetzt ihn.
    QString fremd {};
};

IndexOrt IndexOrtFinden(const QString& name);

// Unmittelbar bevor unter name im offenen Ordner ordner (dem der
// Zwischendatei) ersetzt wird, noch einmal an dem, was dort steht: ob die
// Verweise des Orts zu ihm gegangen werden dürfen. Leer, wenn ja; sonst die
// Meldung, und nichts wird ersetzt.
QString IndexOrtPrüfen(const IndexOrt& ort, int ordner, const QByteArray& name);
