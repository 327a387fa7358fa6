#pragma once
// Ein Papierkorb nur für einen Test: HOME und XDG_DATA_HOME zeigen für seine
// Dauer in einen eigenen temporären Ordner.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct EigenerPapierkorb {
    QTemporaryDir heim;
    QByteArray altHome = qgetenv("HOME");
    QByteArray altDaten = qgetenv("XDG_DATA_HOME");
    EigenerPapierkorb()
    {
        qputenv("HOME", QFile::encodeName(heim.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(daten()));
    }
    ~EigenerPapierkorb()
    {
        qputenv("HOME", altHome);
        qputenv("XDG_DATA_HOME", altDaten);
    }
    EigenerPapierkorb(const EigenerPapierkorb&) = delete;
    EigenerPapierkorb& operator=(const EigenerPapierkorb&) = delete;
    QString daten() const { return heim.path() + QStringLiteral("/daten"); }
    // Die Namen unter "files", sortiert.
    QStringList inhalt() const
    {
        return QDir(daten() + QStringLiteral("/Trash/files")).entryList(QDir::Files, QDir::Name);
    }
};
