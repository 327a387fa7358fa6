// tabulon: baut den Programmzustand und startet das Programm.
#include "index/Konstanten.h"
#include "index/Programm.h"
#include "index/Protokoll.h"
#include "mainwindow/QtUi.h"
#include "settings/Einstellungen.h"
#include "platform/System.h"

#include <QApplication>
#include <QMainWindow>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TABULON_TITEL));

    QtUi ui{QStringLiteral(TABULON_TITEL)};
    SystemUhr uhr;
    DesktopShell shell;
    Programm p(ui, uhr, shell, ProgrammOrdnerDesSystems());
    p.datenOrdner = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    p.anwendung.parameter = QApplication::arguments().mid(1).join(QLatin1Char(' '));

    p.index.IndexGeladen = false;
    ProtokollEinrichten(p);
    KonstantenInitialisieren(p.konstanten);
    EinstellungenDiensteEinrichten(p.einstellungen, p.anwendung.titel);
    EinstellungenLesen(p);

    QMainWindow fenster;
    fenster.setWindowTitle(p.anwendung.titel);
    fenster.resize(800, 600);
    ui.besitzerSetzen(&fenster);
    fenster.show();
    const int ergebnis = QApplication::exec();
    EinstellungenSpeichern(p);
    return ergebnis;
}
