/*
 * Builds the "event reached" dialog. It shows the text of a due event, offers three radio choices
 * for a new reminder, and can count down to close itself. Vorbereiten has to run before the dialog
 * is shown: it loads the TerminBenachrichtigung, resets the radio buttons and starts or stops the
 * one-second timer. Wahl reads the answer afterwards. Ok, Esc and the end of the countdown all go
 * through cmdOk_Click, which closes the dialog only when a typed time is valid.
 */
#include "frmTerminUeberwachungTermin.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "events/EreignisListe.h"
#include "events/TerminEingabe.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The prompt appears in lblZeit when the dialog is built and each time "Ja, siehe unten" is
// chosen. Hinweistext is the hint used for events that do not repeat.
const QString Eingabeaufforderung = QStringLiteral("Geben Sie ein Datum und eine Uhrzeit ein:");
const QString Hinweistext
    = QStringLiteral("Hinweis: Eine Benachrichtigung erfolgt nur, wenn die Indexdatei geöffnet ist.");

}  // namespace

frmTerminÜberwachungTermin::frmTerminÜberwachungTermin(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog), p(p)
{
    setWindowTitle(QStringLiteral("Ereignis erreicht"));
    setModal(true);
    DialogGrundSetzen(this);
    KopfBauen();
    WahlBauen();
    FensterAnordnen();
    HandlerVerbinden();
}

void frmTerminÜberwachungTermin::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(KategorieBild(4).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("ereignis erreicht"), this);
    Label4 = Fliesstext(QStringLiteral("Ein Ereignis wurde erreicht."), this);
    lblDetails = new QLabel(QStringLiteral("Details"), this);
    QFont fett = lblDetails->font();
    fett.setBold(true);
    lblDetails->setFont(fett);
    txtInfos = new QPlainTextEdit(this);
    txtInfos->setReadOnly(true);
    txtInfos->setFrameShape(QFrame::NoFrame);
    txtInfos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void frmTerminÜberwachungTermin::WahlBauen()
{
    Label1 = new QLabel(QStringLiteral("Möchten Sie erneut benachrichtigt werden?"), this);
    optBenachrichtigenNicht = new QRadioButton(QStringLiteral("Nein"), this);
    optBenachrichtigenWieHinterlegt = new QRadioButton(QStringLiteral("Ja, wie hinterlegt"), this);
    optBenachrichtigenEingabe = new QRadioButton(QStringLiteral("Ja, siehe unten"), this);
    optBenachrichtigenNicht->setChecked(true);
    lblZeit = new QLabel(Eingabeaufforderung, this);
    lblZeit->setTextFormat(Qt::PlainText);
    lblZeit->setWordWrap(true);
    txtZeit = new QLineEdit(this);
    txtZeit->hide();
    lblHinweis1 = Fliesstext(Hinweistext, this);
    lblHinweis1->hide();
    lblAusblenden = new QLabel(this);
    lblAusblenden->setTextFormat(Qt::PlainText);
    lblAusblenden->hide();
    // One tick per second drives the countdown. The timer starts only in Vorbereiten.
    tmrAusblenden.setInterval(1000);
    // Hidden widgets keep their space, so switching between choices does not resize the fixed
    // layout.
    for (QWidget* w : std::initializer_list<QWidget*>{txtZeit, lblHinweis1, lblAusblenden}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
}

void frmTerminÜberwachungTermin::FensterAnordnen()
{
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    auto* wahl = new QHBoxLayout;
    wahl->addWidget(optBenachrichtigenNicht);
    wahl->addWidget(optBenachrichtigenWieHinterlegt);
    wahl->addWidget(optBenachrichtigenEingabe);
    wahl->addStretch();
    auto* unten = new QHBoxLayout;
    unten->addWidget(lblAusblenden, 1);
    unten->addWidget(cmdOk);
    cmdOk->setMinimumWidth(90);
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addWidget(lblDetails);
    alles->addWidget(txtInfos, 1);
    alles->addWidget(Label1);
    alles->addLayout(wahl);
    alles->addWidget(lblZeit);
    alles->addWidget(txtZeit);
    alles->addWidget(lblHinweis1);
    alles->addLayout(unten);
    // The size is at least 460 by 360 and grows if the layout's minimum needs more.
    setFixedSize(QSize(460, 360).expandedTo(alles->totalMinimumSize()));
}

// toggled fires on both check and uncheck. Each handler returns when its button is not checked, so
// only the newly chosen option acts.
void frmTerminÜberwachungTermin::HandlerVerbinden()
{
    connect(optBenachrichtigenNicht, &QRadioButton::toggled, this, [this] { optBenachrichtigenNicht_Click(); });
    connect(optBenachrichtigenWieHinterlegt, &QRadioButton::toggled, this,
            [this] { optBenachrichtigenWieHinterlegt_Click(); });
    connect(optBenachrichtigenEingabe, &QRadioButton::toggled, this, [this] { optBenachrichtigenEingabe_Click(); });
    connect(&tmrAusblenden, &QTimer::timeout, this, [this] { tmrAusblenden_Timer(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void frmTerminÜberwachungTermin::Vorbereiten(const TerminBenachrichtigung& b)
{
    txtInfos->setPlainText(b.text);
    // Erst alle drei abwählen: so läuft der Handler der neuen Wahl sicher.
    for (QRadioButton* o : {optBenachrichtigenNicht, optBenachrichtigenWieHinterlegt, optBenachrichtigenEingabe}) {
        // With autoExclusive on, a checked radio button in the group cannot be unchecked by
        // setChecked(false), so exclusivity is switched off for the moment.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    optBenachrichtigenWieHinterlegt->hide();
    // Only repeating events offer "wie hinterlegt", and it is preselected. Other events keep it
    // hidden and start at "Nein".
    if (b.wiederkehrend) {
        // Der Satz steht, bevor die Wahl ihn in lblZeit zeigt; unter dem
        // Zeitfeld steht er auch, wenn der Benutzer eine eigene Zeit wählt.
        lblHinweis1Tag = b.hinweis;
        lblHinweis1->setText(b.hinweis);
        optBenachrichtigenWieHinterlegt->show();
        optBenachrichtigenWieHinterlegt->setChecked(true);
    } else {
        lblHinweis1->setText(Hinweistext);
        optBenachrichtigenNicht->setChecked(true);
    }
    txtZeit->setText(b.nächstes);
    // A positive duration stores the start time and the number of seconds for tmrAusblenden_Timer.
    // Otherwise the timer is stopped so that a countdown left from an earlier event cannot close
    // this one.
    if (b.sekunden > 0) {
        lblAusblendenTag = JetztText(p.uhr);
        lblAusblenden->clear();
        lblAusblenden->show();
        tmrAusblendenTag = QString::number(b.sekunden);
        tmrAusblenden.start();
    } else {
        lblAusblenden->hide();
        tmrAusblenden.stop();
    }
}

// If neither of these two options is checked, a.wahl keeps the default that TerminAntwort gives
// it. zeit is read even while the field is hidden.
TerminAntwort frmTerminÜberwachungTermin::Wahl() const
{
    TerminAntwort a;
    if (optBenachrichtigenWieHinterlegt->isChecked())
        a.wahl = TerminWahl::WieHinterlegt;
    else if (optBenachrichtigenEingabe->isChecked())
        a.wahl = TerminWahl::Eingabe;
    a.zeit = txtZeit->text();
    return a;
}

void frmTerminÜberwachungTermin::cmdOk_Click()
{
    // Only the typed-time choice is validated. When it fails, the dialog stays open; after a
    // countdown the timer is already stopped and stays so.
    if (optBenachrichtigenEingabe->isChecked() && !ZeitGültig(txtZeit->text())) {
        p.ui.Meldung(QStringLiteral("Bitte geben Sie ein gültiges neues Benachrichtigungs-Datum ein."),
                     MeldungsSymbol::Information);
        return;
    }
    tmrAusblenden.stop();
    done(Accepted);
}

void frmTerminÜberwachungTermin::optBenachrichtigenEingabe_Click()
{
    if (!optBenachrichtigenEingabe->isChecked())
        return;
    lblZeit->setText(Eingabeaufforderung);
    txtZeit->show();
    lblHinweis1->show();
}

void frmTerminÜberwachungTermin::optBenachrichtigenNicht_Click()
{
    if (!optBenachrichtigenNicht->isChecked())
        return;
    lblZeit->clear();
    txtZeit->hide();
    lblHinweis1->hide();
}

void frmTerminÜberwachungTermin::optBenachrichtigenWieHinterlegt_Click()
{
    if (!optBenachrichtigenWieHinterlegt->isChecked())
        return;
    // Shows the sentence about the next reminder that Vorbereiten stored.
    lblZeit->setText(lblHinweis1Tag);
    txtZeit->hide();
    lblHinweis1->hide();
}

void frmTerminÜberwachungTermin::tmrAusblenden_Timer()
{
    // While the rest is positive, only the label changes. At zero or below, the timer stops and
    // the dialog closes through the same path as Ok.
    const qint64 rest = AusblendenRest(lblAusblendenTag, tmrAusblendenTag, JetztDatum(p.uhr));
    if (rest > 0) {
        lblAusblenden->setText(AusblendenText(rest));
        return;
    }
    tmrAusblenden.stop();
    cmdOk_Click();
}
