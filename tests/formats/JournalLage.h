#pragma once
// Hilfen der Tests des Schreibjournals: ein Ordner mit einer Datei und dem
// Journal daneben, Schreiben wie ein Tag-Schreiber und ein Abbruch mitten im
// Schreiben.
#include "SchreibPruefung.h"

#include "formats/Id3v1Schreiben.h"
#include "formats/JournalEintrag.h"
#include "formats/SchreibJournal.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace journaltest {

using schreiben::Anlegen;
using schreiben::Inhalt;

inline QByteArray Muster(qsizetype n, int saat)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char('a' + (i * (saat + 1) + saat) % 26);
    return b;
}

// Ein Ordner "stick" mit der Datei, daneben das Journal; was das Nachholen
// ins Protokoll schreibt, sammelt protokoll.
struct Lage {
    QTemporaryDir ordner;
    QString stick = ordner.filePath("stick");
    QString pfad = stick + "/a.mp3";
    QString journal = ordner.filePath("daten/schreibjournal.d");
    QStringList protokoll;
    QByteArray alt = Muster(4000, 0);

    Lage()
    {
        QDir().mkpath(stick);
        QDir().mkpath(ordner.filePath("daten"));
        Anlegen(pfad, alt);
    }
    JournalProtokoll mitschreiben()
    {
        return [this](const QString& zeile) { protokoll << zeile; };
    }
    QStringList einträge(const QString& vorsilbe) const
    {
        return QDir(journal).entryList({ vorsilbe + "*" }, QDir::Files);
    }
};

// Schreibt wie ein Tag-Schreiber: holt nach, liest den Stand, dann neu ab position.
inline OrtSchreibenErgebnis Schreiben(const QString& journal, const QString& pfad, bool bisEnde, qint64 position,
    const QByteArray& neu, const SchreibHalt& halt = {})
{
    if (const Fehler f = SchreibJournalNachholen(journal, pfad))
        return { OrtSchreibenFehlschlag::Unvollendet, f };
    Fehler f;
    const std::optional<GelesenerStand> stand = StandLesen(pfad, position, neu.size(), f);
    if (!stand)
        return { OrtSchreibenFehlschlag::Fehler, f };
    return bisEnde ? DateiEndeErsetzen(journal, pfad, position, neu, *stand, halt)
                   : DateiBereichÜberschreiben(journal, pfad, position, neu, *stand, halt);
}

// Schreibt wie ein Tag-Schreiber, aber ohne das Nachholen davor (das einen
// Platz ohne Eintrag schon beiseitelegte).
inline OrtSchreibenErgebnis DirektSchreiben(
    const QString& journal, const QString& pfad, qint64 position, const QByteArray& neu, const SchreibHalt& halt = {})
{
    Fehler f;
    const std::optional<GelesenerStand> stand = StandLesen(pfad, position, neu.size(), f);
    return stand ? DateiBereichÜberschreiben(journal, pfad, position, neu, *stand, halt)
                 : OrtSchreibenErgebnis { OrtSchreibenFehlschlag::Fehler, f };
}

// Bricht ein Schreiben nach der ersten Hälfte ab wie ein Absturz; die Datei
// ist danach gemischt.
inline QByteArray Unterbrechen(const Lage& l, const QString& pfad, bool bisEnde, qint64 position, const QByteArray& neu)
{
    Schreiben(l.journal, pfad, bisEnde, position, neu, [] { return true; });
    return Inhalt(pfad);
}

// Ein erledigter Eintrag wirkt nicht noch einmal: eine spätere Änderung bleibt.
inline bool JournalWirkungslos(const QString& journal, const QString& pfad)
{
    if (!Anlegen(pfad, "später geändert"))
        return false;
    return !SchreibJournalNachholen(journal) && Inhalt(pfad) == "später geändert";
}

// Die Kennung der Dateisysteme, die das Journal sieht, von Hand; endet mit
// dem Bereich.
struct FalscheKennung {
    QByteArray kennung;
    explicit FalscheKennung(const QByteArray& k)
        : kennung(k)
    {
        journal::DateisystemLeserSetzen([this](quint64) { return kennung; });
    }
    ~FalscheKennung() { journal::DateisystemLeserSetzen({}); }
};

// Ein ID3v1-Block, wie der Tag-Editor ihn baut.
inline QByteArray Id3v1Block(const QString& titel)
{
    ID3v1Datensatz d;
    d.Kennung = "TAG";
    d.Titel = titel;
    d.Interpret = "Jemand";
    d.Album = "Album";
    d.Jahr = "1999";
    d.Track = QString(2, QChar(0));
    d.Genre = QString(QChar(char16_t(17)));
    return Mp3TAGSpeichernV1TAGZurückgeben(d);
}

} // namespace journaltest
