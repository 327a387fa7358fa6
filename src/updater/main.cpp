// RuvoSetup: ersetzt eine installierte Programmdatei durch eine neuere. Aufruf
// mit dem vollen Pfad der neuen Datei, die im Ordner des Programms liegt.
#include "RuvoSetup.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// Shows the text in a modal box with the application title; plain-text format makes any markup in
// the text appear literally instead of being rendered.
void Meldung(QMessageBox::Icon symbol, const QString& text)
{
    QMessageBox box(symbol, ruvo::Anwendungstitel(), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ruvo::Anwendungstitel());

    // Das Statusfenster: fest, ohne Knöpfe in der Titelleiste, nicht in der Taskleiste.
    QDialog frmMain(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    frmMain.setWindowTitle(ruvo::Anwendungstitel());
    auto* lblSetup = new QLabel(ruvo::Anwendungstitel() + QStringLiteral(" %1.%2.%3")
                                    .arg(ruvo::VersionMajor).arg(ruvo::VersionMinor).arg(ruvo::VersionRevision));
    QFont fett = lblSetup->font();
    fett.setBold(true);
    lblSetup->setFont(fett);
    auto* Label1 = new QLabel(QStringLiteral("Ihre Installation wird aktualisiert..."));
    auto* l = new QVBoxLayout(&frmMain);
    l->setContentsMargins(20, 16, 20, 16);
    l->addWidget(lblSetup);
    l->addWidget(Label1);
    // The width is fixed at 360 pixels, and the height comes from the layout's size hint, so both
    // label lines fit.
    frmMain.setFixedSize(360, frmMain.sizeHint().height());

    ruvo::Lauf lauf;
    lauf.programmOrdner = QApplication::applicationDirPath();
    // The command line is rebuilt from the arguments after the program name, joined with single
    // spaces.
    lauf.befehlszeile = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    lauf.jetzt = QDateTime::currentDateTime();
    lauf.hinweis = [](const QString& t) { Meldung(QMessageBox::Information, t); };
    lauf.warnung = [](const QString& t) { Meldung(QMessageBox::Warning, t); };
    lauf.fehler = [](const QString& t) { Meldung(QMessageBox::Critical, t); };
    lauf.umbenennen = ruvo::Umbenennen;
    // The status window appears only when Ausführen calls statusZeigen; processEvents paints it
    // right away, because the copy work that follows blocks the event loop and the window would
    // otherwise stay blank.
    lauf.statusZeigen = [&frmMain] {
        frmMain.show();
        QApplication::processEvents();
    };
    // The exit code is whatever Ausführen returns; the window is hidden before the process ends.
    const int ergebnis = ruvo::Ausführen(lauf);
    frmMain.hide();
    return ergebnis;
}
