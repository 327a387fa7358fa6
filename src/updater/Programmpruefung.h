#pragma once
// Ob eine Datei ein ganzes Programm für diesen Rechner ist, bevor RuvoSetup
// sie einbaut: eine ausführbare ELF-Datei derselben Bauart wie ein Vorbild,
// deren Köpfe nur Teile nennen, die ganz in der Datei liegen. Ein Skript,
// zufällige Bytes oder ein abgebrochener Download ersetzten sonst ein
// laufendes Programm durch eines, das nicht mehr startet.
#include <QString>

#include <optional>

namespace ruvo {

// Wofür eine ELF-Datei gebaut ist.
struct Bauart {
    unsigned char klasse = 0; // ELFCLASS32 oder ELFCLASS64
    unsigned char ordnung = 0; // ELFDATA2LSB oder ELFDATA2MSB
    quint16 maschine = 0; // e_machine, in der Byte-Folge der Datei gelesen
    friend bool operator==(const Bauart&, const Bauart&) = default;
};

// Die Bauart der offenen Datei fd, wenn sie mit einem gültigen ELF-Kennteil
// beginnt; gelesen ab ihrem Anfang, unabhängig von ihrer Leseposition.
std::optional<Bauart> BauartLesen(int fd);

// Leer, wenn die offene Datei fd ein ganzes ausführbares Programm (ET_EXEC
// oder ET_DYN) der Bauart soll ist: Programmkopf-Tabelle,
// Abschnittskopf-Tabelle, jedes Segment und jeder Abschnitt mit Inhalt
// liegen ganz in der Datei, und wenigstens ein Segment wird geladen. Und das
// System kann sie als Programm starten: ihr Einsprungpunkt liegt in den
// Bytes eines ladbaren, ausführbaren Segments, und sie nennt einen
// Programmlader (PT_INTERP, mit gültigem Namen), oder sie braucht keine
// Bibliothek und ist, wenn sie an beliebiger Stelle geladen wird (ET_DYN),
// als eigenständiges Programm gebunden (DF_1_PIE). Eine gemeinsame
// Bibliothek ist das nicht. Sonst der Grund als Satzteil für die Meldung
// ("sie ist leer").
QString ProgrammPrüfen(int fd, const Bauart& soll);

} // namespace ruvo
