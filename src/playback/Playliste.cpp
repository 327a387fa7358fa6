/*
 * Writes the temporary M3U list that hands entries to the external player. PlaylisteStarten checks
 * the player program, closes any open list, and opens a new uniquely named file in the private
 * folder. It also removes lists older than an hour. PlaylisteEintragSchreiben appends the lines
 * for one entry to that open file. PlaylisteÜbergeben flushes and drops the file and starts the
 * player with its append switch and the list's path. The open QFile in PlayerZustand is the only
 * state shared between these calls, so they must run in that order.
 */
#include "Playliste.h"

#include "PlayerZustand.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "index/Wechselmedien.h"
#include "platform/PrivaterOrdner.h"
#include "platform/Shell.h"
#include "platform/UiPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Matches the names that the QTemporaryFile template in PlaylisteStarten produces, so the cleanup
// never touches other files.
const QString namensMuster = QStringLiteral("tabulon-*.m3u");
// Ältere Listen hat der Player längst gelesen.
constexpr qint64 alteListeSekunden = 60 * 60;

QString Ordner(const Programm& p)
{
    return p.player.playlistenOrdner.isEmpty() ? TemporärerPlaylistenOrdner() : p.player.playlistenOrdner;
}


// Die Dateizeiten sind die des Systems, nicht die Uhr des Programms.
void AlteListenLöschen(const QString& ordner)
{
    // Any list last modified more than an hour before now is deleted; QDir::Hidden includes hidden
    // entries as well.
    const QDateTime grenze = QDateTime::currentDateTime().addSecs(-alteListeSekunden);
    const QFileInfoList listen = QDir(ordner).entryInfoList({namensMuster}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& liste : listen)
        if (liste.lastModified() < grenze)
            QFile::remove(liste.filePath());
}

void Schließen(PlayerZustand& z)
{
    if (z.TemporärePlayliste)
        z.TemporärePlayliste->close();
}

} // namespace

QString TemporärerPlaylistenOrdner()
{
    const QString laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder is used only if the variable holds an absolute path to an existing
    // folder; a relative or stale value falls back to the cache folder.
    if (QDir::isAbsolutePath(laufzeit) && QFileInfo(laufzeit).isDir())
        return laufzeit + QStringLiteral("/tabulon");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/tabulon");
}

QByteArray PlaylisteZeilen(const QString& pfad, const IndexEintrag& e, bool erweitert)
{
    QString zeilen;
    // The extended line needs a positive duration and a read ID3v1 tag; for example, 215 seconds
    // gives "#EXTINF:215,Interpret - Titel". Line breaks are stripped from the tag texts so the
    // line stays single.
    if (erweitert && e.Header_Dauer > 0 && e.TAG_Gelesen[0] == 1)
        zeilen = QStringLiteral("#EXTINF:") + QString::number(e.Header_Dauer) + QLatin1Char(',')
            + OhneZeilenumbruch(e.Tag_ID3v1_Interpret) + QStringLiteral(" - ") + OhneZeilenumbruch(e.Tag_ID3v1_Titel)
            + QStringLiteral("\r\n");
    return (zeilen + pfad + QStringLiteral("\r\n")).toUtf8();
}

bool PlaylisteStarten(Programm& p)
{
    PlayerZustand& z = p.player;
    if (!DateiExistiert(p.einstellungen.strEinstellungenWinampPfad)) {
        p.ui.Meldung(QStringLiteral("Die gewählte(n) Datei(en) können nicht an Ihren Audioplayer übertragen werden.\n\n"
                                    "Sie benötigen einen Audioplayer für diese Funktion.\n"
                                    "Bitte installieren Sie ein solches Programm und geben Sie den Programm-Pfad "
                                    "unter 'Optionen' an."),
                     MeldungsSymbol::Information);
        return false;
    }
    // The previous list is closed and dropped but not deleted, because the player may not have
    // read it yet; the age cleanup removes it later.
    Schließen(z);
    z.TemporärePlayliste.reset();
    const QString ordner = Ordner(p);
    if (!PrivatenOrdnerAnlegen(ordner))
        return false;
    AlteListenLöschen(ordner);

    auto datei = std::make_unique<QTemporaryFile>(ordner + QStringLiteral("/tabulon-XXXXXX.m3u"));
    // Without this, destroying the object in PlaylisteÜbergeben would delete the file before the
    // player reads it.
    datei->setAutoRemove(false);
    if (!datei->open())
        return false;
    // The header is written only for the extended format; if writing it fails, the new file is
    // removed and not kept as the open list.
    if (p.einstellungen.intEinstellungenPlaylistFürWinamp == 1 && datei->write("#EXTM3U\r\n") < 0) {
        datei->remove();
        return false;
    }
    z.TemporärePlayliste = std::move(datei);
    // This reset happens only after the file is open, so a failed start leaves the value
    // unchanged.
    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
    return true;
}

bool PlaylisteEintragSchreiben(Programm& p, const Feld<qint32>& einträge, qint32 position)
{
    QFile* datei = p.player.TemporärePlayliste.get();
    if (!datei || !datei->isOpen() || !einträge.gültig(position))
        return false;
    const qint32 eintrag = einträge[position];
    // Index entries are numbered from 1 to IndexAnzahl; anything outside that range is refused
    // before any array access.
    if (eintrag < 1 || eintrag > p.index.IndexAnzahl)
        return false;
    if (DateiNichtVerfügbarPrüfen(p, eintrag, true) != NichtVerfügbarAntwort::Weiter)
        return false;
    const QString& pfad = p.index.IndexPfade[eintrag];
    // Ein Pfad mit Zeilenumbruch würde zu zwei Zeilen, die der Player als zwei Dateien liest.
    if (HatZeilenumbruch(pfad))
        return false;
    const QByteArray zeilen
        = PlaylisteZeilen(pfad, p.index.IndexEintrag[eintrag], p.einstellungen.intEinstellungenPlaylistFürWinamp == 1);
    return datei->write(zeilen) == zeilen.size();
}

bool PlaylisteÜbergeben(Programm& p, bool perBefehlszeile)
{
    PlayerZustand& z = p.player;
    if (!z.TemporärePlayliste)
        return false;
    // The name is read first because the object is destroyed a few lines below.
    const QString liste = z.TemporärePlayliste->fileName();
    const bool geschrieben = z.TemporärePlayliste->flush();
    Schließen(z);
    z.TemporärePlayliste.reset();
    // The list is already closed and dropped here, so a failed flush also leaves no list open.
    if (!geschrieben)
        return false;

    QStringList argumente;
    const QString schalter = p.einstellungen.strEinstellungenWinampParameterHinzufügen;
    if (!schalter.isEmpty())
        argumente << schalter;
    argumente << liste;
    const QString& programm = p.einstellungen.strEinstellungenWinampPfad;
    const qint64 prozess = perBefehlszeile ? ProgrammStartenVB(p, programm, argumente)
                                           : p.shell.Starten(programm, argumente, nullptr);
    // A process id of zero or less counts as a failed start.
    if (prozess <= 0)
        return false;
    p.ui.StatusAnzeigen(QStringLiteral("Dateien in Playlist bei '") + DateinameVonPfad(programm) + QLatin1Char('\''), 0);
    return true;
}
