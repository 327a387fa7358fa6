#pragma once
// Sucht ein Wort in Texten ohne Rücksicht auf Groß- und Kleinschreibung,
// Zeichen für Zeichen gefaltet wie QString::compare(…, Qt::CaseInsensitive).
// Für die Suche über den ganzen Index: einmal je Wort gebaut, dann für jeden
// Text nur gelesen (auch von mehreren Threads zugleich).
#include <QString>
#include <QStringView>

#include <array>

class OhneFallSucher {
public:
    explicit OhneFallSucher(const QString& wort);

    // Ein UTF-16-Zeichen gefaltet; Ersatzpaare bleiben, wie sie sind.
    static char16_t Falten(char16_t z);
    // Dieselbe Faltung als Tabelle aller 65536 Zeichen, für Schleifen über viele Texte.
    static const char16_t* Faltungen();

    bool in(QStringView text) const;

private:
    bool restGleich(const char16_t* t) const;

    const char16_t* tabelle_;  // die Faltung jedes UTF-16-Zeichens
    QString wort_;             // gefaltet
    // Die Zeichen, die gefaltet das erste des Worts sind ('k' auch für das
    // Kelvin-Zeichen, 's' auch für das lange s); mehr als vier: kein Schnellweg.
    std::array<char16_t, 4> formen_ {};
    int formAnzahl_ = 0;
};
