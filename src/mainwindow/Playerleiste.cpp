#include "frmMain.h"
#include "HauptfensterTeile.h"

#include "widgets/Bausteine.h"
#include "common/Nachbarn.h"

#include <QLabel>
#include <QSlider>

// Die Leiste des Players: Balance, Lautstärke und Position.
void frmMain::PlayerleisteBauen()
{
    fraLinks3 = Rahmen(fläche);
    shpLinks3 = new Flaeche(fraLinks3, true);
    hscrlBalance = new QSlider(Qt::Horizontal, fraLinks3);
    hscrlBalance->setRange(-128, 128);
    hscrlBalance->setGeometry(10, 20, 100, 18);
    hscrlVolume = new QSlider(Qt::Horizontal, fraLinks3);
    hscrlVolume->setRange(0, 255);
    hscrlVolume->setGeometry(130, 20, 100, 18);
    lblWinampSteuerungBalance = new QLabel(QStringLiteral("Balance"), fraLinks3);
    lblWinampSteuerungBalance->move(10, 4);
    lblWinampSteuerungVolumen = new QLabel(QStringLiteral("Lautstärke"), fraLinks3);
    lblWinampSteuerungVolumen->move(130, 4);
    lblWinampSteuerungPosition = new QLabel(fraLinks3);
    lblWinampSteuerungPosition->move(250, 4);
    fraLinks3->hide();
    tmrScrollUpdate.setInterval(500);
    connect(&tmrScrollUpdate, &QTimer::timeout, this, [this] { PlayerAbfrageTakt(this->p); });
}

void frmMain::PlayerEinstellen(qint16 balance, qint16 lautstärke)
{
    hscrlBalance->setValue(balance);
    hscrlVolume->setValue(lautstärke);
}

void frmMain::PlayerAbfrageStarten()
{
    tmrScrollUpdate.start();
}

qint16 frmMain::BalanceWert()
{
    return static_cast<qint16>(hscrlBalance->value());
}

qint16 frmMain::LautstärkeWert()
{
    return static_cast<qint16>(hscrlVolume->value());
}
