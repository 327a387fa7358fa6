#pragma once
// Ein Programm für einen Test: feste Uhr, eigener temporärer Programmordner,
// aufzeichnende Oberfläche und Shell. Tests teilen nie Zustand.
#include "SkriptUi.h"
#include "common/Einstellungen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/Shell.h"
#include "platform/Uhr.h"

#include <QTemporaryDir>

// Die Konstanten-Tabellen, einmal für alle Tests eines Programms aufgebaut.
inline const Konstanten& TestKonstanten()
{
    static const Konstanten k = [] {
        Konstanten x;
        KonstantenInitialisieren(x);
        return x;
    }();
    return k;
}

class AufzeichnendeShell final : public ShellDienst {
public:
    struct Start {
        QString programm;
        QStringList argumente;
    };
    QStringList geöffnet;
    QStringList imTexteditor;
    QList<Start> gestartet;
    bool öffnenGelingt = true;
    int startFehler = 0;  // errno, das Starten liefern soll; 0 = gelingt

    bool Öffnen(const QString& ziel) override;
    qint64 Starten(const QString& programm, const QStringList& argumente, int* errnoWert) override;
    bool TexteditorÖffnen(const QString& pfad) override
    {
        imTexteditor << pfad;
        return öffnenGelingt;
    }
};

class TestUmgebung {
public:
    // 24.12.2003 10:00:00, wenn nichts anderes gesagt wird.
    explicit TestUmgebung(const QDateTime& jetzt = QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0)));

    QString pfad(const QString& name) const { return ordner.filePath(name); }
    // Legt eine Datei mit diesem Inhalt im temporären Ordner an; liefert ihren Pfad.
    QString datei(const QString& name, const QByteArray& inhalt = {}) const;

    QTemporaryDir ordner;
    FesteUhr uhr;
    SkriptUi ui;
    AufzeichnendeShell shell;
    Programm p;
};

// Die Vorgaben einer neuen Einstellungsdatei für die TAGs: 25 % Padding, wenn
// ein TAG wächst, und 100 KB vom Dateianfang, in denen er gesucht wird.
inline void TagVorgabenSetzen(EinstellungenZustand& e)
{
    e.lngEinstellungenTAGsProzentHinzufügen = 25;
    e.lngEinstellungenTAGsBytesSuchen = 102400;
}
