#pragma once
// Bilder der Fenster zum Ansehen: mit der Umgebungsvariablen TABULON_FORMBILDER
// legt ein Test Bilder seiner Fenster in diesem Ordner ab; ohne sie tut das nichts.
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

inline void FormBild(QWidget* w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("TABULON_FORMBILDER");
    if (ordner.isEmpty())
        return;
    w->show();
    QCoreApplication::processEvents();
    QVERIFY(w->grab().save(ordner + QLatin1Char('/') + name + QStringLiteral(".png")));
}
