#include "frmMain.h"

#include "frmBeenden.h"
#include "frmHinweise.h"
#include "frmIndexBenutzerHinweis.h"
#include "frmInfo.h"
#include "frmMenues.h"
#include "common/Programm.h"
#include "settings/Design.h"
#include "settings/frmSperre.h"
#include "mainwindow/HauptfensterDesign.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTableView>

// Was Start und Schließen vom Fenster brauchen: Platz, Zustand und die kleinen Dialoge.

Ergebnis frmMain::KomponentePrüfen(int probe)
{
    bool da = true;
    const char* name = "";
    switch (probe) {
    case 1: da = lstSongs && lstSongs->model(); name = "lstSongs"; break;
    case 2: da = !ilsIndex.isEmpty(); name = "ilsIndex"; break;
    case 3: da = ctlTray != nullptr; name = "ctlTray"; break;
    case 4: da = menüs && menüs->ctlPopMenu; name = "ctlPopMenu"; break;
    case 5: da = menüs && !menüs->ilsSymboleBilder.isEmpty(); name = "ilsSymbole"; break;
    default: break;
    }
    if (da)
        return {};
    return Ergebnis::Fehlschlag(429, QStringLiteral("Das Steuerelement '%1' fehlt").arg(QString::fromUtf8(name)));
}

void frmMain::DesignAnwenden()
{
    ::DesignAnwenden(p, *this, fortschrittsFenster ? fortschrittsFenster() : nullptr);
}

void frmMain::FensterZentrieren()
{
    if (QScreen* s = screen()) {
        QRect ziel = frameGeometry();
        ziel.moveCenter(s->availableGeometry().center());
        move(ziel.topLeft());
        normalPlatz_ = geometry();
    }
}

// Der gespeicherte Platz ist die Innenfläche (FensterPlatz), und als solche
// wird er wieder gesetzt: setGeometry() gibt dem Fenstermanager die Stelle
// der Innenfläche, ob das Fenster schon angelegt ist oder nicht, und ohne die
// Maße des Rahmens zu brauchen. move() setzte den Rahmen, aber nur, solange
// das Fenster noch nicht angelegt ist.
void frmMain::FensterPlatzieren(qint32 links, qint32 oben, qint32 breite, qint32 höhe)
{
    const double d = dpi();
    setGeometry(AufBildschirm(QRect(TwipsZuPixel(links, d), TwipsZuPixel(oben, d),
                                    std::max(minimumWidth(), TwipsZuPixel(breite, d)),
                                    std::max(minimumHeight(), TwipsZuPixel(höhe, d)))));
    normalPlatz_ = geometry();
}

// Ein Platz, der ganz auf der freien Fläche eines Bildschirms liegt, bleibt,
// wie er ist. Sonst kommt er auf den Bildschirm, den er am meisten überdeckt
// (keinen: den ersten), mit Rahmen ganz darauf und nicht größer: ein Platz von
// einem Bildschirm, der jetzt fehlt oder größer war, oder aus einer fremden
// Einstellungsdatei läge außer Sicht, und das Fenster wäre nicht zu finden.
QRect frmMain::AufBildschirm(QRect platz) const
{
    QRect fläche;
    qint64 meiste = -1;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect frei = s->availableGeometry();
        if (frei.contains(platz))
            return platz;
        const QRect teil = frei.intersected(platz);
        const qint64 überdeckt = teil.isEmpty() ? 0 : qint64(teil.width()) * teil.height();
        if (überdeckt > meiste) {
            meiste = überdeckt;
            fläche = frei;
        }
    }
    // Den Rahmen kennt erst ein Fenster, das schon einen hat; bis dahin zählt
    // die Titelleiste, wie der Stil sie zeichnen würde.
    const QRect außen = frameGeometry();
    const QRect innen = geometry();
    const QMargins rahmen = außen != innen
        ? QMargins(innen.left() - außen.left(), innen.top() - außen.top(), außen.right() - innen.right(),
                   außen.bottom() - innen.bottom())
        : QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0);
    fläche = fläche.marginsRemoved(rahmen);
    if (fläche.isEmpty())
        return platz;
    platz.setWidth(std::min(platz.width(), fläche.width()));
    platz.setHeight(std::min(platz.height(), fläche.height()));
    platz.moveLeft(std::clamp(platz.left(), fläche.left(), fläche.right() + 1 - platz.width()));
    platz.moveTop(std::clamp(platz.top(), fläche.top(), fläche.bottom() + 1 - platz.height()));
    return platz;
}

void frmMain::normalPlatzMerken()
{
    // Ein verstecktes Fenster hat keinen Platz, den der Benutzer sieht; ein
    // maximiertes oder minimiertes nicht seinen normalen.
    if (isVisible() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        normalPlatz_ = geometry();
}

void frmMain::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    normalPlatzMerken();
}

void frmMain::FensterMaximieren()
{
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMain::MenüsLaden()
{
    menüs->MenüsLaden();
}

void frmMain::FensterZeigen()
{
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        show();
}

void frmMain::InfoAufrollenZeigen()
{
    cmdInfo_Click();
}

void frmMain::TippZeigen(qint32 nummer, const QString&)
{
    if (!hinweise)
        hinweise = new frmHinweise(p, this);
    hinweise->TippSetzen(nummer);
    hinweise->chkWiederZeigen->setChecked(true);
    hinweise->exec();
}

bool frmMain::FensterSichtbarUndNichtMinimiert()
{
    return isVisible() && !isMinimized();
}

void frmMain::SperreAnzeigen()
{
    if (!sperre)
        sperre = new frmSperre(p, this);
    // Hinter der Sperre bleibt vom Index nichts zu sehen. Danach kommt die
    // Fläche wieder, wenn sie nicht eigens verborgen war: vor dem ersten Zeigen
    // des Fensters (der gesperrte Start) ist sie nur noch nicht sichtbar.
    const bool verborgen = fläche->isHidden();
    fläche->hide();
    sperre->exec();
    fläche->setVisible(!verborgen);
}

bool frmMain::FremderIndexHinweisZeigen(const QString& eigentümer)
{
    // Einmal gebaut und danach nur verborgen: das Häkchen bleibt, wie der Benutzer es ließ.
    if (!benutzerHinweis)
        benutzerHinweis = new frmIndexBenutzerHinweis(p, this);
    return benutzerHinweis->Zeigen(eigentümer);
}

void frmMain::BeendenDialogZeigen()
{
    if (!beenden)
        beenden = new frmBeenden(p, this);
    beenden->chkImmer->setChecked(false);
    beenden->exec();
}

void frmMain::Minimieren()
{
    show();
    showMinimized();
}

void frmMain::NormalZeigen()
{
    show();
    showNormal();
}

TwipsRechteck frmMain::FensterPlatz()
{
    // Nicht der Platz, den das Fenster gerade hat: nach NormalZeigen steht ein
    // maximiertes Fenster noch maximiert da, bis der Fenstermanager antwortet.
    const QRect r = normalPlatz_.isValid() ? normalPlatz_ : geometry();
    const double d = dpi();
    return {PixelZuTwips(r.x(), d), PixelZuTwips(r.y(), d), PixelZuTwips(r.width(), d), PixelZuTwips(r.height(), d)};
}

void frmMain::EreignisseVerarbeiten()
{
    QApplication::processEvents();
}
