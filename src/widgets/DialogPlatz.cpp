#include "DialogPlatz.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

namespace {

constexpr char eigenerPlatz[] = "tabulonEigenerPlatz";

// Setzt den Platz, bevor das Fenster auf dem Schirm erscheint: das Show-Ereignis
// kommt nach Qts eigener Platzwahl und vor dem Abbilden des Fensters.
class Zentrierer final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (ereignis->type() == QEvent::Show && objekt->isWidgetType())
            platzieren(static_cast<QWidget*>(objekt));
        return false;
    }

private:
    static void platzieren(QWidget* fenster)
    {
        if (!fenster->isWindow() || !qobject_cast<QDialog*>(fenster) || fenster->windowModality() == Qt::NonModal
            || fenster->property(eigenerPlatz).toBool())
            return;
        QWidget* besitzer = fenster->parentWidget() ? fenster->parentWidget()->window() : nullptr;
        if (!besitzer || !besitzer->isVisible() || besitzer->isMinimized())
            return; // ohne sichtbaren Besitzer bleibt Qts Platz (mitten auf dem Bildschirm)
        QScreen* schirm = besitzer->screen();
        const QRect bildschirm = schirm ? schirm->availableGeometry() : QRect();
        // Innenflächen statt Rahmen: den Rahmen des Dialogs kennt Qt erst nach
        // dem ersten Zeigen, und die Stelle soll jedes Mal dieselbe sein.
        fenster->setGeometry(MittigÜber(besitzer->geometry(), fenster->size(), bildschirm));
    }
};

} // namespace

void ModaleFensterZentrieren()
{
    static Zentrierer* zentrierer = nullptr;
    if (zentrierer || !qApp)
        return;
    zentrierer = new Zentrierer(qApp);
    qApp->installEventFilter(zentrierer);
}

void EigenenPlatzBehalten(QWidget* fenster)
{
    fenster->setProperty(eigenerPlatz, true);
}

QRect MittigÜber(const QRect& besitzer, QSize größe, const QRect& bildschirm)
{
    QRect ziel(QPoint(), größe);
    ziel.moveCenter(besitzer.center());
    if (!bildschirm.isValid())
        return ziel;
    // Erst rechts und unten, dann links und oben in den Bildschirm: ein Fenster,
    // das größer ist, zeigt so wenigstens seine Titelleiste.
    ziel.moveRight(std::min(ziel.right(), bildschirm.right()));
    ziel.moveBottom(std::min(ziel.bottom(), bildschirm.bottom()));
    ziel.moveLeft(std::max(ziel.left(), bildschirm.left()));
    ziel.moveTop(std::max(ziel.top(), bildschirm.top()));
    return ziel;
}
