#include "DialogPlatz.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

namespace {

constexpr char eigenerPlatz[] = "tabulonEigenerPlatz";

// Setzt den Platz, bevor das Fenster auf dem Schirm erscheint: nach dem
// Show-Ereignis bildet Qt das Fenster ab. Erst bekommt das Fenster selbst das
// Ereignis, denn manches nimmt erst dabei seine Größe an (eine Meldung misst
// ihren Text in showEvent; mittig mit der Größe von vorher stand eine lange
// Meldung links neben der Mitte).
class Zentrierer final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (ereignis->type() != QEvent::Show || !objekt->isWidgetType() || innen_.contains(objekt))
            return false;
        auto* fenster = static_cast<QWidget*>(objekt);
        if (!betroffen(fenster))
            return false;
        innen_.append(objekt);
        QApplication::sendEvent(objekt, ereignis);
        innen_.removeOne(objekt);
        platzieren(fenster);
        return true;
    }

private:
    static bool betroffen(const QWidget* fenster)
    {
        return fenster->isWindow() && qobject_cast<const QDialog*>(fenster)
            && fenster->windowModality() != Qt::NonModal && !fenster->property(eigenerPlatz).toBool();
    }

    // Das nächste sichtbare Fenster in der Kette der Besitzer: einem
    // versteckten Dialog (etwa "CD-Daten" während seiner Abfrage) steht sein
    // eigener Besitzer vor.
    static QWidget* sichtbarerBesitzer(const QWidget* fenster)
    {
        for (QWidget* w = fenster->parentWidget(); w; w = w->parentWidget()) {
            w = w->window();
            if (w->isVisible() && !w->isMinimized())
                return w;
        }
        return nullptr;
    }

    static void platzieren(QWidget* fenster)
    {
        QWidget* besitzer = sichtbarerBesitzer(fenster);
        QScreen* schirm = besitzer ? besitzer->screen() : fenster->screen();
        const QRect bildschirm = schirm ? schirm->availableGeometry() : QRect();
        // Ohne sichtbaren Besitzer (etwa beim Start, bevor das Hauptfenster
        // erscheint) mitten auf dem Bildschirm. Innenflächen statt Rahmen:
        // den Rahmen des Dialogs kennt Qt erst nach dem ersten Zeigen, und die
        // Stelle soll jedes Mal dieselbe sein.
        const QRect über = besitzer ? besitzer->geometry() : bildschirm;
        if (!über.isValid())
            return;
        fenster->setGeometry(MittigÜber(über, fenster->size(), bildschirm));
    }

    QList<QObject*> innen_; // Fenster, deren Show-Ereignis gerade weitergereicht wird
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
