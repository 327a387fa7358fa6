#include "RuvoSetup.h"

#include <QFile>
#include <QFileInfo>

namespace ruvo {

QString Anwendungstitel()
{
    return QStringLiteral(TABULON_TITEL " - Update-Setup");
}

bool DateiExistiert(const QString& pfad)
{
    if (pfad.isEmpty() || pfad.endsWith(QLatin1Char('/')))
        return false;
    const QFileInfo info(pfad);
    return info.isFile() && !info.isHidden();
}

bool DateiLöschen(const QString& pfad)
{
    if (DateiExistiert(pfad)) {
        QFile::setPermissions(pfad, QFile::permissions(pfad) | QFileDevice::WriteOwner);
        QFile::remove(pfad);
    }
    return !DateiExistiert(pfad);
}

QString PfadZurückgeben(const QString& pfad)
{
    const qsizetype p = pfad.lastIndexOf(QLatin1Char('/'));
    return p < 0 ? QString() : pfad.left(p);
}

QString JetztText(const QDateTime& jetzt)
{
    return jetzt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

bool Protokoll::ProtokollSchreiben(const QString& text, bool init)
{
    const QString pfad = ordner_ + QStringLiteral("/log.txt");
    if (init) {
        if (!DateiExistiert(pfad) || DateiLöschen(pfad))
            status_ = 1;
        else
            return false;
    }
    if (status_ <= 0)
        return false;
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray zeile = text.toUtf8() + "\r\n";
    return datei.write(zeile) == zeile.size();
}

bool ProtokollEinrichten(Protokoll& protokoll, const QString& programmOrdner, const QString& parameter,
                         const QDateTime& jetzt, const std::function<void(const QString&)>& meldung)
{
    if (!DateiExistiert(programmOrdner + QStringLiteral("/log.me")))
        return false;
    meldung(QStringLiteral("Es wurde eine Datei mit dem Namen 'log.me' im Programm-Ordner gefunden.\n\n"
                           "Programm-Aktionen werden nun in der Protokolldatei 'log.txt' im Programm-Ordner gespeichert.\n"
                           "Versenden Sie diese Datei bei Fehlern zusammen mit einer Fehler-Beschreibung an den Programm-Autor."));
    protokoll.ProtokollSchreiben(Anwendungstitel() + QStringLiteral("-Protokolldatei vom ") + JetztText(jetzt) + QStringLiteral("\r\n"), true);
    protokoll.ProtokollSchreiben(QStringLiteral("Es folgen System-Informationen..."), false);
    protokoll.ProtokollSchreiben(QStringLiteral("Anwendungs-Pfad: ") + programmOrdner, false);
    protokoll.ProtokollSchreiben(QStringLiteral("Anwendungs-Parameter: ") + parameter, false);
    protokoll.ProtokollSchreiben(QStringLiteral("Anwendungs-Version: %1.%2.%3\r\n").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision), false);
    protokoll.ProtokollSchreiben(QStringLiteral("Es folgen Aktionen..."), false);
    return protokoll.an();
}

}  // namespace ruvo
