#pragma once
// Was eine Handlung im Tag-Editor an der gezeigten Datei nicht speichern
// konnte: ein Speichern-Knopf, "Alles speichern", die automatischen
// Speicherungen beim Weitergehen und Schließen. Gemeldet wird es einmal, wenn
// die Handlung endet: eine Meldung je Datei, die nennt, was nicht gespeichert
// wurde.
#include "formats/TagSchreiber.h"
#include "tageditor/TagEditor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Programm;

class Ablehnungen {
public:
    // Der Schreiber eines Teils lehnte ab, mit seiner Meldung; sperre: er
    // scheiterte an einer Sperre der Datei oder des Journals.
    void Abgelehnt(const QString& pfad, TagTeil teil, const QString& meldung, const std::optional<TagSperre>& sperre);
    // Eine Ablehnung vor jedem Schreiber, die alle Teile der Datei traf.
    void DateiAbgelehnt(const QString& meldung);
    // Eine Sperre hielte jeden weiteren Teil ebenso auf, nach derselben
    // Wartezeit: er wird nicht versucht, nur in ihrer Meldung genannt.
    bool Gesperrt() const { return sperre_.has_value(); }
    void Übersprungen(TagTeil teil);

    bool leer() const { return gründe_.isEmpty(); }
    // Die eine Meldung: jeder Grund einmal, mit den Teilen, die er traf,
    // zusammen genannt (wie in der Meldung der Sperre), der Hinweis zu
    // Dateifehlern am Ende; leer, wenn nichts abgelehnt wurde.
    QString Meldung(const Programm& p) const;
    // Zeigt sie, wenn es eine gibt.
    void Melden(Programm& p) const;

private:
    // Ein Grund und die Teile, die er traf; ohne Teile ist text die ganze
    // Meldung (sie nennt keinen Teil, oder anders als die Schreiber sonst).
    struct Grund {
        QString text;
        QList<TagTeil> teile;
    };
    void Hinzufügen(const QString& text, std::optional<TagTeil> teil);

    QString pfad_;
    QList<Grund> gründe_; // in ihrer Folge, jeder einmal; an sperrStelle_ der der Sperre
    qsizetype sperrStelle_ = -1;
    std::optional<TagSperre> sperre_;
    std::array<bool, 3> gesperrt_ {}; // je Teil (ID3v1, ID3v2, Lyrics3): von der Sperre aufgehalten
};
