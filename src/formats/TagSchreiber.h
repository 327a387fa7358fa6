#pragma once
// Die Schritte, die die drei Tag-Schreiber (ID3v1, ID3v2, Lyrics3) gleich
// gehen, und ihre Meldungen. An Ort und Stelle in dieser Folge: das Medium
// der Datei muss da sein; ein abgebrochenes Schreiben der Datei nachholen,
// bevor sie gelesen wird; lesen, was überschrieben wird; unter der Prüfung
// des Journals schreiben; das Ergebnis als Meldung. Ganz neu geschrieben:
// ersetzen, wenn die Datei noch genau das Gelesene hält (DateiSicherErsetzen).
#include "formats/SchreibJournal.h"
#include "formats/SicherSchreiben.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

class Programm;

// Liegt die Datei auf dem Platz eines Mediums, das nicht eingehängt ist?
// Dann hält der leere Ordner nur, was ein anderes Programm dort auf der
// Systemplatte ließ, und kein Schreiber und kein Entferner rührt es an: das
// Medium fehlt wie ein Laufwerk (Fehler 68). Sonst kein Fehler. Ob es da
// ist, sagt die Einhängetabelle, nicht was der Ordner hält.
Fehler TagMediumPrüfen(const QString& pfad);

// Was ein Schreiber und ein Entferner nach ihrem ersten Satz sagen, wenn das
// Medium der Datei fehlt: wie jeder andere Schreiber des Programms das
// fehlende Gerät, dann den Hinweis zu Dateifehlern.
QString TagMediumFehltGrund(const Fehler& fehler, const QString& hinweis);

// Warum der Schreiber des ID3v2-Tags eine Datei nicht anrührt, deren Tag am
// Anfang sich nicht lesen lässt; der Editor nennt beim Zeigen denselben Grund.
QString Id3v2UnlesbarGrund();

// Eine Sperre, an der ein Schreiber scheiterte: die der Datei oder die des
// Journals. Sie hielte jeden weiteren Teil derselben Datei ebenso auf, nach
// derselben Wartezeit; wer mehrere Teile speichert, versucht die übrigen dann
// nicht mehr und nennt alle in einer Meldung (TagsGesperrtMeldung).
struct TagSperre {
    QString journal; // leer: die Datei selbst ist gesperrt
};

// Die Meldung, wenn eine Sperre die Tags (die Namen wie in TagSchreiber,
// "ID3v1", "ID3v2", "Lyrics") einer Datei aufhielt.
QString TagsGesperrtMeldung(const TagSperre& sperre, const QString& pfad, const QStringList& tags);

// Wie viele Bytes ein Schreiber an Ort und Stelle höchstens ändert: der
// größte Bereich des Schreibjournals (ein Eintrag hält die alten und die neuen
// Bytes des Bereichs). Ändert ein Speichern mehr (ein großes Bild, das ein
// längerer Titel rückt; ein großes APE-Tag hinter einem längeren Liedtext),
// schreibt der Schreiber die Datei ganz neu.
qint64 TagGrößterBereichAnOrt();
// Für Tests: statt des größten Bereichs des Journals größe; so überschreitet
// ein Test die Grenze mit wenigen Bytes. 0 stellt ihn wieder her.
void TagGrößterBereichAnOrtSetzen(qint64 größe);

// Was ein Aufrufer einem Tag-Schreiber mitgibt.
struct TagSchreibenMit {
    // Für Tests: vor der Prüfung und vor dem Umbenennen einer ganz neu
    // geschriebenen Datei.
    ErsetzenHalt halt;
    // Der Aufrufer hat ein abgebrochenes Schreiben der Datei eben nachgeholt
    // (ein Speichern mehrerer Teile derselben Datei sieht einmal nach).
    bool nachgeholt = false;
    // Bekommt die Datei, wie das Schreiben sie ließ; ohne Schreiben (die
    // Datei hielt die Bytes schon) wird es nicht gerufen.
    Nachlesen nachlesen;
    // Bekommt die Sperre, an der der Schreiber scheiterte; sonst unberührt.
    std::optional<TagSperre>* sperre = nullptr;
};

class TagSchreiber {
public:
    // tag: "ID3v1", "ID3v2" oder "Lyrics", wie die Meldungen ihn nennen;
    // meldung bekommt den Grund, wenn ein Schritt scheitert.
    TagSchreiber(Programm& p, QString tag, QString pfad, QString& meldung, const TagSchreibenMit& mit);

    // Der erste Schritt: das Medium der Datei muss da sein (TagMediumPrüfen),
    // dann wird ein abgebrochenes Schreiben der Datei nachgeholt, wenn der
    // Aufrufer es nicht schon getan hat. false, wenn das Medium fehlt oder
    // das Schreiben offen bleibt.
    bool anfangen();
    // Länge und Bytes ab position (kleiner 0: vom Ende), aus einem Öffnen.
    std::optional<GelesenerStand> lesen(qint64 position, qint64 anzahl);
    // Die Bytes müssen ganz in der Datei liegen, oder sie darf wachsen.
    enum class Umfang { InDerDatei, DarfWachsen };
    // Schreibt bytes ab position, wenn die Datei noch hält, was gelesen wurde.
    bool anOrtSchreiben(qint64 position, QByteArrayView bytes, const GelesenerStand& gelesen, Umfang umfang);
    // Die ganze Datei aus dem Öffnen, aus dem der Schreiber entschied.
    std::optional<GanzeDatei> ganzLesen(const LeseDatei& datei);
    // Ersetzt die Datei durch inhalt, wenn sie noch genau das Gelesene hält.
    bool ersetzen(QByteArrayView inhalt, const DateiKennung& gelesen);
    // Die Datei ist nicht mehr, wie sie gelesen wurde: die Meldung dazu, false.
    bool geändert();

private:
    Programm& p_;
    QString tag_;
    QString pfad_;
    QString& meldung_;
    const TagSchreibenMit& mit_;
};
