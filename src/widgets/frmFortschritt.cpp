/*
 * Builds and drives a fixed-size, non-modal progress window whose vertical bar fills upward from
 * the bottom, with marks at 0%, 50% and 100%, a label for the current step, an optional cancel
 * button and a help link. A run begins with FortschrittZeigenStarten, which resets the state and
 * disables the owner window. Each FortschrittZeigen call updates the bar, processes events and
 * returns false once the user cancelled or no fill could be computed. FortschrittZeigenBeenden
 * hides the window and re-enables the owner. Cancelling only sets VorgangAbbrechen, which the next
 * step checks, and FrageBesitzer picks the window a question must belong to while a run is shown.
 */
#include "frmFortschritt.h"

#include "Bausteine.h"
#include "common/Fortschritt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
// Plätze in Twips wie entworfen; ein Pixel sind 15 Twips.
QRect T(int l, int o, int b, int h)
{
    // Integer division truncates: T(90, 45, 180, 2085) gives QRect(6, 3, 12, 139).
    return QRect(l / 15, o / 15, b / 15, h / 15);
}
// Bar top and height in twips, so the bar spans 45 to 2130 twips and every fill is measured up
// from its bottom edge.
constexpr qint32 BalkenOben = 45, BalkenHöhe = 2085;
}  // namespace

frmFortschritt::frmFortschritt(QWidget* besitzer, const QString& programmTitel)
    : QDialog(besitzer, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), programmTitel_(programmTitel)
{
    // 5955 by 2175 twips is 397 by 145 pixels, the size all the positions below are laid out for.
    setFixedSize(5955 / 15, 2175 / 15);
    // Not modal: each run disables its owner window explicitly instead.
    setModal(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    setPalette(pal);

    ProgressBar2 = new Flaeche(this, false);
    ProgressBar2->setGeometry(T(90, BalkenOben, 180, BalkenHöhe));
    ProgressBar2->füllen(QColor(0xFF, 0xFF, 0xFF));
    ProgressBar1 = new Flaeche(this, false);
    ProgressBar1->füllen(FarbeAlsQColor(0xC78045));
    const char* marken[3] = {"0%", "50%", "100%"};
    // Vertical position of each mark line: 0% one pixel above the bar bottom (2115 twips), 50% at
    // the middle (1087), 100% at the bar top (45).
    const int höhen[3] = {BalkenOben + BalkenHöhe - 15, BalkenOben + BalkenHöhe / 2, BalkenOben};
    for (int i = 0; i < 3; ++i) {
        lneFortschritt[i] = new QWidget(this);
        lneFortschritt[i]->setGeometry(T(285, höhen[i], 120, 15));
        lneFortschritt[i]->setStyleSheet(QStringLiteral("background:#808080"));
        lblFortschritt[i] = new QLabel(QString::fromLatin1(marken[i]), this);
        // Die Beschriftung steht mittig neben ihrem Strich, aber ganz im Fenster.
        const int oben = std::clamp(höhen[i] / 15 - 7, 0, 2175 / 15 - 15);
        // With the 7-pixel offset the 100% label would start at -4 and the 0% label at 134, so
        // clamping puts them at 0 and 130, while the 50% label stays at 65.
        lblFortschritt[i]->setGeometry(420 / 15, oben, 40, 15);
        QFont f(QStringLiteral("Verdana"));
        f.setPixelSize(10);
        lblFortschritt[i]->setFont(f);
    }
    lblVorgang = new QLabel(this);
    lblVorgang->setTextFormat(Qt::PlainText);
    lblVorgang->setGeometry(T(1215, 45, 4600, 255));
    QFont fett = lblVorgang->font();
    fett.setBold(true);
    lblVorgang->setFont(fett);
    lblProzess = new QLabel(this);
    lblProzess->setTextFormat(Qt::PlainText);  // Dateinamen sind Daten
    lblProzess->setWordWrap(true);
    lblProzess->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProzess->setGeometry(T(1215, 315, 4600, 660));
    cmdAbbrechen = new QPushButton(QStringLiteral("Vorgang &abbrechen"), this);
    cmdAbbrechen->setGeometry(T(3870, 1035, 1935, 375));
    cmdAbbrechen->hide();
    QObject::connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    Label1 = new QLabel(QStringLiteral("Nutzen Sie die Wartezeit! Besuchen Sie meine Internetseite für mehr "
                                       "Informationen und weitere tolle Software..."),
                        this);
    Label1->setWordWrap(true);
    Label1->setGeometry(T(1215, 1470, 4600, 450));
    QFont klein = Label1->font();
    klein.setPixelSize(10);
    Label1->setFont(klein);
    // Statt einer Internetseite: die Hilfeseiten des Programms.
    lblWebsite = new LinkLabel(QStringLiteral("tabulon-Hilfe öffnen"), this);
    lblWebsite->setGeometry(T(1215, 1935, 4600, 225));
    lblWebsite->setFont(klein);
    lblWebsite->beiKlick = [this] { lblwebsite_Click(); };
}

void frmFortschritt::closeEvent(QCloseEvent* e)
{
    // Das Schließfeld bricht ab wie der Knopf; das Fenster endet beim nächsten Schritt.
    VorgangAbbrechen = true;
    e->ignore();
}

void frmFortschritt::stufeSetzen(int neu)
{
    // The three labels are restyled only when the stage actually changes, so repeated steps at the
    // same stage cost nothing.
    if (neu == stufe)
        return;
    stufe = neu;
    for (int i = 0; i < 3; ++i) {
        const bool erreicht = FortschrittMarkeErreicht(neu, i);
        QFont f = lblFortschritt[i]->font();
        f.setBold(erreicht);
        lblFortschritt[i]->setFont(f);
        QPalette pal = lblFortschritt[i]->palette();
        pal.setColor(QPalette::WindowText, FarbeAlsQColor(erreicht ? FortschrittGrün : FortschrittGrau));
        lblFortschritt[i]->setPalette(pal);
    }
}

void frmFortschritt::füllungSetzen(qint32 twips)
{
    füllHöhe = twips;
    // The fill is anchored at the bar bottom and grows upward: 1000 twips gives a top of 1130
    // twips, that is 75 pixels, and a height of 66 pixels.
    ProgressBar1->setGeometry(T(90, BalkenOben + BalkenHöhe - twips, 180, twips));
}

bool frmFortschritt::FortschrittZeigenStarten(qint64 neuGesamt, bool abbrechbar, QWidget* besitzer, bool balken,
                                             bool prozess, const QString& text)
{
    // The bar group starts hidden and grey; FortschrittZeigen shows it on the first step if a bar
    // was requested, and shows the cancel button there too, so only hiding is needed here.
    ProgressBar1->hide();
    ProgressBar2->hide();
    for (int i = 0; i < 3; ++i) {
        lneFortschritt[i]->hide();
        lblFortschritt[i]->hide();
        QPalette pal = lblFortschritt[i]->palette();
        pal.setColor(QPalette::WindowText, FarbeAlsQColor(FortschrittGrau));
        lblFortschritt[i]->setPalette(pal);
    }
    stufe = 0;
    if (!abbrechbar)
        cmdAbbrechen->hide();
    setWindowTitle(programmTitel_);
    setCursor(Qt::BusyCursor);
    VorgangAbbrechen = false;
    if (balken) {
        füllungSetzen(0);
        // A negative total with a bar is refused after the reset but before the owner is disabled
        // or the window shown.
        if (neuGesamt < 0)
            return false;
        gesamt = neuGesamt;
    }
    abbrechbarGewünscht = abbrechbar;
    balkenGewünscht = balken;
    prozessGewünscht = prozess;
    lblProzess->setVisible(prozess);
    if (lblVorgang->text() != text)
        lblVorgang->setText(text);
    if (besitzer)
        besitzer->setEnabled(false);
    // Das Sperren des Besitzers erfasst auch dieses Fenster; der Abbrechen-Knopf muss bedienbar bleiben.
    setEnabled(true);
    // Only positioned and shown on the first start; a start while the window is already visible
    // keeps its place, and with StartBildschirm off it stays hidden for the whole run.
    if (!isVisible() && StartBildschirm) {
        QRect ziel(QPoint(), size());
        if (besitzer && besitzer->isVisible())
            ziel.moveCenter(besitzer->frameGeometry().center());
        else if (QScreen* s = QApplication::primaryScreen())
            ziel.moveCenter(s->availableGeometry().center());
        move(ziel.topLeft());
        show();
    }
    // Lets the new text and the disabled owner paint before the caller's work continues.
    QApplication::processEvents();
    return true;
}

bool frmFortschritt::FortschrittZeigen(double wert, const QString& prozess, QWidget* besitzer)
{
    // With StartBildschirm off the run goes on without a window; with it on, a hidden window means
    // no run is shown and the caller is told to stop.
    if (!isVisible())
        return !StartBildschirm;
    // ProgressBar2's visibility stands for the whole bar group, which is only toggled when it
    // differs from the requested state.
    if (ProgressBar2->isVisible() != balkenGewünscht) {
        ProgressBar1->setVisible(balkenGewünscht);
        ProgressBar2->setVisible(balkenGewünscht);
        for (int i = 0; i < 3; ++i) {
            lneFortschritt[i]->setVisible(balkenGewünscht);
            lblFortschritt[i]->setVisible(balkenGewünscht);
        }
    }
    if (ProgressBar2->isVisible()) {
        double prozent = 0;
        bool fehler = false;
        // FortschrittFüllung yields an optional new fill height in twips, applied only when
        // present, and reports through fehler when no fill can be computed, which ends the run as
        // a cancel would.
        const auto neu = FortschrittFüllung(wert, gesamt, BalkenHöhe, füllHöhe, &prozent, &fehler);
        if (fehler) {
            FortschrittZeigenBeenden(besitzer);
            return false;
        }
        stufeSetzen(FortschrittStufe(prozent));
        if (neu)
            füllungSetzen(*neu);
    }
    if (lblProzess->isVisible() != prozessGewünscht)
        lblProzess->setVisible(prozessGewünscht);
    // The text "-" keeps the previous step text.
    if (prozess != QLatin1String("-") && lblProzess->isVisible())
        lblProzess->setText(prozess);
    if (cmdAbbrechen->isVisible() != abbrechbarGewünscht)
        cmdAbbrechen->setVisible(abbrechbarGewünscht);
    // Processing events here is what delivers clicks on the cancel button and close attempts, so
    // the flag is checked only afterwards.
    QApplication::processEvents();
    if (VorgangAbbrechen) {
        FortschrittZeigenBeenden(besitzer);
        return false;
    }
    return true;
}

void frmFortschritt::FortschrittZeigenBeenden(QWidget* besitzer)
{
    if (isVisible())
        hide();
    unsetCursor();
    if (besitzer)
        besitzer->setEnabled(true);
    // Cleared so a cancel from this run is not seen by the next one.
    VorgangAbbrechen = false;
}

void frmFortschritt::cmdAbbrechen_Click()
{
    VorgangAbbrechen = true;
}

void frmFortschritt::lblwebsite_Click()
{
    // besuchtFarbe stays invalid until it is set, and then the link keeps its colour; the callback
    // is likewise optional.
    if (besuchtFarbe.isValid()) {
        QPalette pal = lblWebsite->palette();
        pal.setColor(QPalette::WindowText, besuchtFarbe);
        lblWebsite->setPalette(pal);
    }
    if (websiteÖffnen)
        websiteÖffnen();
}

QWidget* FrageBesitzer(QWidget* hauptfenster)
{
    // An enabled modal dialog wins; a disabled one means a run has locked it, so the visible
    // progress window takes the question, and only without one does the disabled modal or the main
    // window get it.
    QWidget* offen = QApplication::activeModalWidget();
    if (offen && offen->isEnabled())
        return offen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<frmFortschritt*>(w); f && f->isVisible())
            return f;
    return offen ? offen : hauptfenster;
}
