/*
 * Builds the title area with the two-part logo and the index-file link, and connects the three
 * timers. Status messages run through the status object. After each message or timer tick,
 * zeitgeberAngleichen copies its state (timer1An/Intervall, timer2An/Intervall, titel) onto the
 * QTimers and the window title. Every handler follows the same order: update status, then
 * synchronize.
 */
#include "frmMain.h"
#include "HauptfensterTeile.h"

#include "widgets/Bausteine.h"
#include "common/Programm.h"
#include "events/Termine.h"

#include <QLabel>

// Logo, Name der Indexdatei und die Statusmeldung in der Titelleiste.
void frmMain::TitelBauen()
{
    fraLinks1 = Rahmen(fläche);
    shpLinks1 = new Flaeche(fraLinks1, true);
    // Sizes are given in twips and divided by 15 to get pixels: 2100/15 = 140, 510/15 = 34.
    shpLinks1->setGeometry(0, 0, 2100 / 15, 510 / 15);
    Label1 = new QLabel(QStringLiteral("tabu"), fraLinks1);
    lblAnwendung = new QLabel(QStringLiteral("lon"), fraLinks1);
    QFont logo(QStringLiteral("Tahoma"));
    logo.setPointSizeF(12.75);
    logo.setBold(true);
    Label1->setFont(logo);
    lblAnwendung->setFont(logo);
    Label1->setStyleSheet(QStringLiteral("color:#1f4f9c"));
    lblAnwendung->setStyleSheet(QStringLiteral("color:#e07a10"));
    Label1->move(8, 1);
    Label1->adjustSize();
    // Label1 must already be sized by adjustSize so that the second half of the logo starts
    // exactly at its right edge.
    lblAnwendung->move(8 + Label1->width(), 1);
    lblAnwendung->adjustSize();
    lblIndexDatei = new LinkLabel(QStringLiteral("(keine Datei geladen)"), fraLinks1);
    lblIndexDatei->setGeometry(8, 20, 2000 / 15, 14);
    lblIndexDatei->beiSchweben = [this](LinkLabel* w) { LinkHervorheben(w); };
    lblIndexDatei->setObjectName(QStringLiteral("lblIndexDatei"));
    lblIndexDatei->beiKlick = [this] { befehle.Ausführen(QStringLiteral("lblIndexDatei")); };
    lblIndexDatei->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click is forwarded as a mouse-up with button 2.
    connect(lblIndexDatei, &QWidget::customContextMenuRequested, this, [this] { lblIndexDatei_MouseUp(2); });
    // Both timers repeat until zeitgeberAngleichen stops them.
    tmrTimer1.setSingleShot(false);
    tmrTimer2.setSingleShot(false);
    connect(&tmrTimer1, &QTimer::timeout, this, [this] { tmrTimer1_Timer(); });
    connect(&tmrTimer2, &QTimer::timeout, this, [this] { tmrTimer2_Timer(); });
    tmrEreignisse.setInterval(5000);
    connect(&tmrEreignisse, &QTimer::timeout, this, [this] { tmrEreignisse_Timer(); });
}

void frmMain::IndexDateiAnzeigen(const QString& beschriftung, bool aktionenAn)
{
    lblIndexDatei->setText(beschriftung);
    // The text is fitted to the label's current width.
    SchriftEinpassen(lblIndexDatei, lblIndexDatei->width());
    fraLinks2->setEnabled(aktionenAn);
}

void frmMain::zeitgeberAngleichen()
{
    // Timer 2 is restarted on every call while on, so its interval counts from now. Timer 1 is
    // restarted only if it is idle or its interval changed, so it otherwise keeps its phase.
    if (status.timer2An) {
        tmrTimer2.setInterval(status.timer2Intervall);
        tmrTimer2.start();
    } else {
        tmrTimer2.stop();
    }
    if (status.timer1An) {
        if (!tmrTimer1.isActive() || tmrTimer1.interval() != status.timer1Intervall) {
            tmrTimer1.setInterval(status.timer1Intervall);
            tmrTimer1.start();
        }
    } else {
        tmrTimer1.stop();
    }
    // A null title leaves the window title untouched.
    if (windowTitle() != status.titel && !status.titel.isNull())
        setWindowTitle(status.titel);
}

void frmMain::StatusAnzeigenFenster(const QString& text, qint32 verzögerung)
{
    status.StatusAnzeigen(text, verzögerung, NormalerTitel(p));
    // Stopping here makes zeitgeberAngleichen restart timer 1, so the new message gets a full
    // interval.
    tmrTimer1.stop();
    zeitgeberAngleichen();
}

void frmMain::tmrTimer2_Timer()
{
    status.tmrTimer2_Timer();
    tmrTimer1.stop();
    zeitgeberAngleichen();
}

void frmMain::tmrTimer1_Timer()
{
    const int vorher = status.timer1Intervall;
    status.tmrTimer1_Timer(NormalerTitel(p));
    // Timer 1 restarts only when the status changed its interval; otherwise it keeps running.
    if (vorher != status.timer1Intervall)
        tmrTimer1.stop();
    zeitgeberAngleichen();
}

void frmMain::tmrEreignisse_Timer()
{
    // Stopped during the check so it cannot fire again while TerminePrüfen runs. Restarting
    // afterwards gives a full 5 s after the check ends.
    tmrEreignisse.stop();
    TerminePrüfen(p, false, true); // melden, geschützt
    tmrEreignisse.start();
}
