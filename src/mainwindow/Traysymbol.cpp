#include "frmMain.h"

#include "frmMenues.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

// Das Tray-Symbol: Klick und Doppelklick holen das Fenster, die rechte Taste zeigt das Menü.
void frmMain::TrayBauen()
{
    ctlTray = new QSystemTrayIcon(this);
    ctlTray->setToolTip(QStringLiteral("tabulon - hier klicken für Funktionen"));
    connect(ctlTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason grund) {
        if (grund == QSystemTrayIcon::Trigger)
            ctlTray_Click();
        else if (grund == QSystemTrayIcon::DoubleClick)
            ctlTray_DblClick();
        else if (grund == QSystemTrayIcon::Context)
            ctlTray_RightClick();
    });
}

bool frmMain::TrayVorhanden()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void frmMain::TrayIconAnzeigenFenster(bool zeigen)
{
    trayAn_ = zeigen;
    ctlTray->setIcon(windowIcon());
    ctlTray->setVisible(zeigen);
}

void frmMain::ctlTray_Click()
{
    ctlTray_DblClick();
}

void frmMain::ctlTray_DblClick()
{
    // Solange ein modales Fenster oder ein langer Vorgang das Fenster hält, nichts tun.
    if (!isEnabled() || QApplication::activeModalWidget())
        return;
    zurückholen();
    raise();
    activateWindow();
}

void frmMain::ctlTray_RightClick()
{
    if (!isEnabled() || QApplication::activeModalWidget())
        return;
    menüs->MenüSetzen(2, QStringLiteral("mnu_rechtsklick_programmzeigen"), isVisible() && !isMinimized());
    QMenu* menü = menüs->Menü(QStringLiteral("mnu_rechtsklick"));
    menü->setDefaultAction(menüs->Punkt(QStringLiteral("mnu_rechtsklick_programmzeigen")));
    menü->popup(QCursor::pos());
}

void frmMain::ProgrammZeigenUmschalten()
{
    if (isVisible() && !isMinimized()) {
        warMaximiert_ = isMaximized();
        // Ohne Tray bliebe das Fenster unerreichbar: dann nur minimieren.
        if (TrayVorhanden())
            hide();
        else
            showMinimized();
        return;
    }
    zurückholen();
    activateWindow();
    SuchtextFokus();
}

void frmMain::TrayBallon(const QString& titel, const QString& text, int art, int dauerMs)
{
    if (!trayAn_ || !TrayVorhanden())
        return;
    ctlTray->showMessage(titel, text, art == 1 ? QSystemTrayIcon::Information : QSystemTrayIcon::NoIcon, dauerMs);
}

void frmMain::InTrayVerstecken()
{
    // Nur die Minimierung fällt; ein maximiertes Fenster kommt maximiert zurück.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    else if (isVisible())
        warMaximiert_ = isMaximized();
    // Ohne Tray-Symbol wäre das Fenster nicht mehr zu erreichen: dann minimieren.
    if (TrayVorhanden() && trayAn_)
        hide();
    else
        showMinimized();
}

void frmMain::VonAußenZeigen()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Was das Fenster gerade hält (auch die Sperre), kommt nach vorn, nicht der Index dahinter.
        modal->raise();
        modal->activateWindow();
        return;
    }
    zurückholen();
    raise();
    activateWindow();
}
