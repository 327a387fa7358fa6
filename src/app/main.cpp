// tabulon: baut den Programmzustand und startet das Programm.
#include "index/Programm.h"
#include "mainwindow/QtUi.h"
#include "platform/System.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TABULON_TITEL));

    QtUi ui{QStringLiteral(TABULON_TITEL)};
    SystemUhr uhr;
    DesktopShell shell;
    Programm p(ui, uhr, shell, ProgrammOrdnerDesSystems());
    p.anwendung.parameter = QApplication::arguments().mid(1).join(QLatin1Char(' '));

    QMainWindow fenster;
    fenster.setWindowTitle(p.anwendung.titel);
    fenster.resize(800, 600);
    ui.besitzerSetzen(&fenster);
    fenster.show();
    return QApplication::exec();
}
