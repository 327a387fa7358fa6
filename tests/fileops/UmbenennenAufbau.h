#pragma once
// Was die Tests des Umbenennens gemeinsam brauchen: Einträge mit Datei und
// ID3v1-Feldern, eine Umgebung ohne Lesen der Tags und die Dateien eines
// Ordners.
#include "common/IndexEintrag.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

// Ein Eintrag mit Datei (Inhalt "Musik") und ID3v1-Feldern.
inline qint32 Lied(TestUmgebung& u, const QString& name, const QString& interpret = {}, const QString& titel = {},
                   const QString& album = {})
{
    const QString pfad = u.datei(name, "Musik");
    IndexEintrag& e = ImIndex(u.p, pfad);
    e.TAG_Gelesen[0] = 1;
    e.Tag_ID3v1_Interpret = interpret;
    e.Tag_ID3v1_Titel = titel;
    e.Tag_ID3v1_Album = album;
    return u.p.index.IndexAnzahl;
}

inline void Einrichten(TestUmgebung& u)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
}

// Die Dateien unter ordner, mit Unterordnern, relativ und sortiert.
inline QStringList Dateien(const QString& ordner)
{
    QStringList l;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir(ordner).relativeFilePath(it.next());
    l.sort();
    return l;
}
