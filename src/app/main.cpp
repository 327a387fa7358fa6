// tabulon: baut den Programmzustand, das Hauptfenster und startet das Programm.
#include "app/Start.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "mainwindow/frmMain.h"
#include "platform/IndexBelegung.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/Uhr.h"
#include "widgets/QtUi.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    DateigrößenSignalIgnorieren();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TABULON_TITEL));
    // Die Fenster sind in Twips für eine 8-Punkt-Schrift ausgelegt; die größere
    // Vorgabe des Desktops schnitte Beschriftungen ab.
    QFont schrift = QApplication::font();
    schrift.setPointSizeF(8);
    QApplication::setFont(schrift);
    // Das Fenster lebt auch im Tray weiter; beendet wird nur über die Schließfolge.
    QApplication::setQuitOnLastWindowClosed(false);
    // Das Programm spricht Deutsch, auch auf einem anders eingestellten Desktop:
    // Qts eigene Dialoge (Dateiauswahl, Farben, Schriften) und Zahlen ebenso.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);

    QtUi ui{QStringLiteral(TABULON_TITEL)};
    SystemUhr uhr;
    DesktopShell shell;
    Programm p(ui, uhr, shell, ProgrammOrdnerDesSystems());
    p.datenOrdner = BenutzerDatenOrdner();
    p.anwendung.parameter = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    EinstellungenDiensteEinrichten(p.einstellungen, p.anwendung.titel);

    frmMain haupt(p);
    ui.besitzerSetzen(&haupt);
    ui.statusZielSetzen([&haupt](const QString& text, int verzögerung) { haupt.StatusAnzeigenFenster(text, verzögerung); });
    ui.fortschrittEinrichten([&p] { return p.einstellungen.intEinstellungenStartBildschirm == 1; },
                             [&p] { HilfeAnzeigen(p, QString()); });

    // Abmelden oder Herunterfahren des Desktops: wie das Ende von Windows.
    AbmeldenAnbinden(haupt);

    // Eine Indexdatei gehört einem laufenden Programm: ein zweites bittet das
    // erste nach vorn (auch aus dem Tray), statt sie noch einmal zu laden.
    IndexBelegung belegung(QString(), [&haupt] { haupt.VonAußenZeigen(); });
    bool startLäuft = true;
    Belegung letzte = Belegung::Eigen;
    haupt.anbindung.IndexDateiBelegen = [&](const QString& pfad, bool nurPrüfen) {
        letzte = nurPrüfen ? belegung.prüfen(pfad) : belegung.belegen(pfad);
        return IndexBelegungAuswerten(p, letzte, pfad, startLäuft);
    };

    if (!Main(p, haupt.startOberfläche(), haupt.anbindung))
        return letzte == Belegung::AnderesVorgeholt ? 0 : 1;
    startLäuft = false;
    return QApplication::exec();
}
