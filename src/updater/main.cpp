// RuvoSetup: ersetzt eine installierte Programmdatei durch eine neuere.
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RuvoSetup"));
    return 0;
}
