#include "TestUmgebung.h"
#include "common/Konstanten.h"
#include "platform/Uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool AufzeichnendeShell::Öffnen(const QString& ziel)
{
    geöffnet.append(ziel);
    return öffnenGelingt;
}

qint64 AufzeichnendeShell::Starten(const QString& programm, const QStringList& argumente, int* errnoWert)
{
    gestartet.append({programm, argumente});
    if (startFehler != 0) {
        if (errnoWert)
            *errnoWert = startFehler;
        return 0;
    }
    return 4242;
}

static QString ordnerPfad(const QTemporaryDir& ordner)
{
    QString pfad = ordner.path();
    while (pfad.endsWith(QLatin1Char('/')) && pfad.size() > 1)
        pfad.chop(1);
    return pfad;
}

TestUmgebung::TestUmgebung(const QDateTime& jetzt) : uhr(jetzt), p(ui, uhr, shell, ordnerPfad(ordner))
{
    ui.programmTitel = p.anwendung.titel;
    // Wie beim Programmstart: die festen Tabellen stehen, bevor irgendetwas läuft.
    KonstantenInitialisieren(p.konstanten);
    // Ein neues Kennwort mit wenigen Runden: die Sperre prüft sie wie die
    // vielen eines echten Programms (die Zahl steht im Hash).
    p.einstellungen.KennwortIterationenNeu = 1000;
}

QString TestUmgebung::datei(const QString& name, const QByteArray& inhalt) const
{
    const QString ziel = pfad(name);
    QDir().mkpath(QFileInfo(ziel).path());
    QFile f(ziel);
    if (f.open(QIODevice::WriteOnly))
        f.write(inhalt);
    return ziel;
}
