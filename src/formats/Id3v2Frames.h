#pragma once
// Der Gang über die Frames eines ID3v2-Tags: jeder Frame mit eigenem Glied
// in den Eintrag, die Bewertung aus POPM, die übrigen roh für den Schreiber.
#include "formats/Bytes.h"
#include "formats/Id3v2.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <utility>

// Die Bytes der Frames: im Speicher, wenn das ganze Tag entsynchronisiert
// werden musste, sonst Stück für Stück aus der Datei. So liest der Leser von
// einem Frame, den niemand braucht (ein Bild), nur den Kopf.
class FrameBytes {
public:
    explicit FrameBytes(QByteArray inhalt)
        : inhalt_(std::move(inhalt))
        , größe_(inhalt_.size())
    {
    }
    FrameBytes(Bytequelle& quelle, qint64 anfang, qint64 größe)
        : quelle_(&quelle)
        , anfang_(anfang)
        , größe_(größe)
    {
    }
    qint64 größe() const { return größe_; }
    // Bis zu anzahl Bytes ab position; weniger nur am Ende oder nach einem Lesefehler.
    QByteArray lesen(qint64 position, qint64 anzahl) const
    {
        anzahl = std::min(anzahl, größe_ - position);
        if (position < 0 || anzahl <= 0)
            return {};
        return quelle_ ? quelle_->lesen(anfang_ + position, anzahl) : inhalt_.mid(anfang_ + position, anzahl);
    }
    // Dieselben Bytes ohne die ersten n.
    FrameBytes ab(qint64 n) const
    {
        FrameBytes kürzer = *this;
        kürzer.anfang_ += n;
        kürzer.größe_ -= n;
        return kürzer;
    }

private:
    QByteArray inhalt_;
    Bytequelle* quelle_ = nullptr;
    qint64 anfang_ = 0;
    qint64 größe_ = 0;
};

// Die Frames ab dem ersten bis zum Fuß oder Padding. a zählt die Bytes des Tags
// vor dem aktuellen Frame. Mit rohdaten kommen alle Frames dorthin, jeder mit
// dem Glied, zu dessen Feld er gehört; sonst die ohne eigenes Feld nach rest.
// Ohne TYER kommt das Jahr aus den ersten vier Ziffern von TDRC. Gepackte
// Frames werden aus vorrat entpackt, solange er reicht.
void FramesLesen(const FrameBytes& frames, int version, bool tagUnsynchron, qint32 a, IndexEintrag& eintrag,
    QString& rest, RohFrames modus, Id3v2Rohdaten* rohdaten, Entpackvorrat& vorrat);
