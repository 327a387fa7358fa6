#pragma once
// Der Kern von RuvoSetup: eigene Kopien des Protokollschreibers und der kleinen
// Hilfen, damit das Programm nichts von tabulon einbindet.
#include <QDateTime>
#include <QString>

#include <functional>

namespace ruvo {

inline constexpr int VersionMajor = TABULON_VERSION_MAJOR;
inline constexpr int VersionMinor = TABULON_VERSION_MINOR;
inline constexpr int VersionRevision = TABULON_VERSION_REVISION;

QString Anwendungstitel();

// Nur gewöhnliche Dateien zählen; versteckte (Name mit ".") werden nicht gefunden.
bool DateiExistiert(const QString& pfad);
bool DateiLöschen(const QString& pfad);
QString PfadZurückgeben(const QString& pfad);
QString JetztText(const QDateTime& jetzt);

class Protokoll {
public:
    explicit Protokoll(QString ordner) : ordner_(std::move(ordner)) {}
    // Hängt text und CR LF an "log.txt" an; init beginnt die Datei neu.
    bool ProtokollSchreiben(const QString& text, bool init);
    bool an() const { return status_ > 0; }

private:
    QString ordner_;
    int status_ = 0;  // 0 unentschieden, -1 aus, > 0 an
};

// Schaltet das Protokoll ein, wenn "log.me" im Programmordner liegt: Hinweis
// über meldung, dann die Kopfzeilen. Liefert, ob das Protokoll läuft.
bool ProtokollEinrichten(Protokoll& protokoll, const QString& programmOrdner, const QString& parameter,
                         const QDateTime& jetzt, const std::function<void(const QString&)>& meldung);

}  // namespace ruvo
