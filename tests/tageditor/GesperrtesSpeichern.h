#pragma once
// Ein abgebrochenes Speichern, das sich nicht nachholen lässt: ein Schreiben
// des ID3v1-Blocks hält nach seiner ersten Hälfte an wie ein Absturz (sein
// Eintrag bleibt im Journal), dann wird die Datei unveränderlich (als root)
// oder schreibgeschützt, so dass das Nachholen sie nicht zurückschreiben kann.
#include "common/Programm.h"
#include "formats/SchreibJournal.h"
#include "support/Dateihilfen.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gesperrt {

// Lebt kürzer als der Ordner der Datei: der Schutz geht vor dem Aufräumen.
class GesperrtesSpeichern {
public:
    // block: die 128 Bytes, die das abgebrochene Speichern schreiben wollte;
    // die Datei endet mit ihrem alten ID3v1-Block.
    GesperrtesSpeichern(const Programm& p, const QString& pfad, const QByteArray& block)
        : pfad_(pfad)
    {
        ::Fehler f;
        const std::optional<GelesenerStand> stand = StandLesen(pfad, -128, 128, f);
        if (!stand || block.size() != 128)
            return;
        static_cast<void>(DateiEndeErsetzen(
            SchreibJournalPfad(p), pfad, stand->länge - 128, block, *stand, [] { return true; }));
        QFile datei(pfad);
        if (datei.open(QIODevice::ReadOnly))
            inhalt = datei.readAll();
        geschützt_ = Schützen(pfad, true);
    }
    ~GesperrtesSpeichern()
    {
        if (geschützt_)
            Schützen(pfad_, false);
    }
    GesperrtesSpeichern(const GesperrtesSpeichern&) = delete;
    GesperrtesSpeichern& operator=(const GesperrtesSpeichern&) = delete;

    // false: die Datei ließ sich hier nicht schützen (der Test überspringt).
    bool gesperrt() const { return geschützt_; }
    // Die halb geschriebene Datei.
    QByteArray inhalt;

    // Die Meldung, mit der der Editor die Datei zeigt.
    static QString Meldung(const QString& pfad)
    {
        return QStringLiteral("Ein abgebrochenes Speichern der Datei '") + pfad
            + QStringLiteral("' konnte noch nicht abgeschlossen werden: Zugriff verweigert (Fehler 70). Die Datei "
                             "bleibt unverändert.");
    }

private:
    QString pfad_;
    bool geschützt_ = false;
};

} // namespace gesperrt
