#pragma once
// Echte MP3-Dateien für Messprogramme: zwei Vorlagen von lame (fünf Sekunden
// Ton, eine mit einem Bild als APIC) und Kopien davon, jede dritte mit Bild.
// Braucht sox, convert (ImageMagick) und lame (scripts/setup.sh).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

inline bool Ausführen(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Zwei Vorlagen von lame (fünf Sekunden Ton), eine mit einem Bild als APIC.
inline bool VorlagenBauen(const QString& ordner, QString& ohne, QString& mit)
{
    const QString wav = ordner + "/ton.wav";
    const QString bild = ordner + "/bild.jpg";
    ohne = ordner + "/ohne.mp3";
    mit = ordner + "/mit.mp3";
    return Ausführen("sox", { "-n", "-r", "44100", "-c", "2", wav, "synth", "5", "sine", "440" })
        && Ausführen("convert", { "-size", "500x500", "plasma:", "-quality", "90", bild })
        && Ausführen("lame", { "--quiet", "-b", "128", "--tt", "Titel", "--ta", "Jemand", "--tl", "Album", wav, ohne })
        && Ausführen("lame",
            { "--quiet", "-b", "128", "--tt", "Titel", "--ta", "Jemand", "--tl", "Album", "--ti", bild, wav, mit });
}

// Jede dritte Datei trägt das Bild.
inline QStringList DateienAnlegen(const QString& ordner, const QString& ohne, const QString& mit, int anzahl)
{
    QDir().mkpath(ordner);
    QStringList pfade;
    for (int i = 0; i < anzahl; ++i) {
        const QString pfad = ordner + QStringLiteral("/lied%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        QFile::remove(pfad);
        QFile::copy(i % 3 == 0 ? mit : ohne, pfad);
        pfade << pfad;
    }
    return pfade;
}
