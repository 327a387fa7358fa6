/*
 * A modal dialog that keeps the program locked until the password is accepted. The constructor
 * builds the labels, a masked password field and a default OK button, then starts a 5-second timer
 * that only re-enables that button. A wrong password disables the button and restarts the timer,
 * so the next try comes at least 5 seconds later. A right one sets entsperrt_ so closeEvent lets
 * the dialog close, lifts the lock through SperreUmschalten and ends with Accepted. Escape and the
 * close box do nothing otherwise.
 */
#include "frmSperre.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "platform/UiPort.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the default system
// buttons.
frmSperre::frmSperre(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), p(p)
{
    setWindowTitle(QStringLiteral("Programm gesperrt"));
    setModal(true);
    auto* titel = new QLabel(QStringLiteral("programm gesperrt"), this);
    QFont groß = titel->font();
    groß.setPointSize(18);
    groß.setBold(true);
    titel->setFont(groß);
    auto* unter = new QLabel(QStringLiteral("Dieses Programm ist z.Zt. gesperrt."), this);
    auto* kopf = new QLabel(QStringLiteral("Entsperren"), this);
    QFont fett = kopf->font();
    fett.setBold(true);
    kopf->setFont(fett);
    auto* hinweis = new QLabel(QStringLiteral("Bitte geben Sie Ihr Kennwort ein, um die Sperre aufzuheben."), this);
    hinweis->setWordWrap(true);
    txtKw = new QLineEdit(this);
    txtKw->setEchoMode(QLineEdit::Password);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(txtKw, 1);
    zeile->addWidget(cmdOk);
    auto* alles = new QVBoxLayout(this);
    alles->addWidget(titel);
    alles->addWidget(unter);
    alles->addSpacing(8);
    alles->addWidget(kopf);
    alles->addWidget(hinweis);
    alles->addLayout(zeile);
    setFixedWidth(360);

    // The timer runs from the start, so its early ticks just enable a button that is already
    // enabled.
    tmr1.setInterval(5000);
    connect(&tmr1, &QTimer::timeout, this, [this] { tmr1_Timer(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    tmr1.start();
}

void frmSperre::closeEvent(QCloseEvent* e)
{
    if (!entsperrt_)
        e->ignore();
}

void frmSperre::focusInEvent(QFocusEvent* e)
{
    // Focus that reaches the dialog is passed on to the password field, so typing goes there.
    txtKw->setFocus();
    QDialog::focusInEvent(e);
}

void frmSperre::cmdOk_Click()
{
    // Calls during the 5-second wait, while the button is disabled, are ignored.
    if (!cmdOk->isEnabled())
        return;
    if (!SperrePasswortPrüfen(p.einstellungen, txtKw->text())) {
        // Stopping before starting resets the interval, so the wait counts from this failure and
        // not from the timer's last tick.
        tmr1.stop();
        cmdOk->setEnabled(false);
        p.ui.Meldung(QStringLiteral("Das von Ihnen eingegebene Kennwort ist falsch.\nBitte versuchen Sie es in 5 "
                                    "Sekunden noch einmal."),
                     MeldungsSymbol::Information);
        tmr1.start();
    } else {
        // entsperrt_ is true only around these steps, so closing caused by them is accepted, and
        // reset after them so the dialog refuses to close again when it is next shown.
        entsperrt_ = true;
        hide();
        SperreUmschalten(p, false, 0, 0, {});
        done(QDialog::Accepted);
        entsperrt_ = false;
    }
    // The field is emptied after either outcome.
    txtKw->clear();
}

void frmSperre::tmr1_Timer()
{
    cmdOk->setEnabled(true);
}
