// RuvoSetup: ersetzt eine installierte Programmdatei durch eine neuere.
#include "RuvoSetup.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ruvo::Anwendungstitel());

    const QString ordner = QApplication::applicationDirPath();
    const QString parameter = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    ruvo::Protokoll protokoll(ordner);
    ruvo::ProtokollEinrichten(protokoll, ordner, parameter, QDateTime::currentDateTime(), [](const QString& text) {
        QMessageBox box(QMessageBox::Information, ruvo::Anwendungstitel(), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
    return 0;
}
