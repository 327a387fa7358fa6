#pragma once
// Was die Tests des Hinzufügens gemeinsam brauchen: ein kleines MP3, die
// Schalter des Dialogs und eine Umgebung, die Tags und Größe liest.
#include "formats/MedienBau.h"
#include "index/Hinzufuegen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QByteArray>
#include <QString>

inline const QString abgebrochen = QStringLiteral("Hinzufügen abgebrochen");

// Ein kleines MP3: ein Frame (128 kbit/s, 44100 Hz) und ein ID3v1-Block mit dem Titel.
inline QByteArray Mp3(const QByteArray& titel)
{
    return bau::Mpeg(0xFFFB9044, 4180) + bau::Id3v1(titel, "Interpret", "Album", "2003", "", 17);
}

// Wie aus dem Hinzufügen-Dialog: mit Unterordnern, Meldung und neuen Zeilen gewählt.
constexpr HinzufügenSchalter AllesZeigen { .statusMeldung = true, .unterordner = true, .listeNachführen = true,
                                           .markieren = true };

inline void Einrichten(TestUmgebung& u)
{
    HinzufügenEinrichten(u, QStringLiteral("101"));
}

// Ein Ordner über den Weg des Dialogs, mit Zielordner und Ordnern, die nicht hinzukommen.
inline qint16 OrdnerHinzufügen(TestUmgebung& u, const QString& ordner, const QString& ziel = {},
                               const QString& nichtBei = {})
{
    QString o = ordner;
    return EinfachOrdnerHinzufügen(u.p, o, AllesZeigen, ziel, nichtBei);
}
