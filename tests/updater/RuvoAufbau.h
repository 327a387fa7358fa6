#pragma once
// Ein Lauf von RuvoSetup auf einem temporären Ordner, mit Aufzeichnern statt
// Fenstern, und ein echtes kleines Programm als neue Datei.
#include "updater/RuvoSetup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

struct Aufbau {
    Aufbau()
    {
        lauf.programmOrdner = ordner.path();
        lauf.jetzt = QDateTime(QDate(2003, 12, 24), QTime(9, 0));
        lauf.hinweis = [this](const QString& t) { hinweise << t; };
        lauf.warnung = [this](const QString& t) { warnungen << t; };
        lauf.fehler = [this](const QString& t) { fehler << t; };
        lauf.statusZeigen = [this] { ++status; };
        lauf.umbenennen = ruvo::Umbenennen;
    }
    QString pfad(const QString& name) const { return ordner.filePath(name); }
    void schreiben(const QString& name, const QByteArray& inhalt, QFileDevice::Permissions rechte = {}) const
    {
        QFile f(pfad(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        f.close();
        if (rechte)
            QVERIFY(f.setPermissions(rechte));
    }
    QByteArray lesen(const QString& name) const
    {
        QFile f(pfad(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
    }
    QString log() const { return QString::fromUtf8(lesen(QStringLiteral("log.txt"))); }
    // Jede Datei des Ordners außer dem Protokoll mit Inhalt und Rechten,
    // auch versteckte (die Zwischendateien von RuvoSetup).
    QStringList stand() const
    {
        QStringList l;
        for (const QFileInfo& i :
            QDir(ordner.path()).entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
            if (i.fileName() == u"log.txt")
                continue;
            l << i.fileName() + u' ' + QString::number(int(QFile::permissions(i.filePath())), 16) + u' '
                    + QString::fromUtf8(lesen(i.fileName()));
        }
        return l;
    }
    void protokollieren() const { schreiben(QStringLiteral("log.me"), {}); }

    QTemporaryDir ordner;
    ruvo::Lauf lauf;
    QStringList hinweise, warnungen, fehler;
    int status = 0;
};

inline const QFileDevice::Permissions Ausführbar = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;

// Ein ganzes kleines Programm dieses Rechners: die Bytes von "true".
inline const QByteArray& EchtesProgramm()
{
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral("/usr/bin/true"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// Startet das Programm pfad; sein Rückgabewert, oder -1, wenn es nicht lief.
inline int Starten(const QString& pfad)
{
    QProcess p;
    p.start(pfad, {});
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}
