/*
 * Shows a single image in a non-modal tool window beside its owner, stretched over a label above
 * an OK button. BildAnzeigen checks, opens and decodes the file; on each failure it reports
 * through p.ui.Meldung and returns false. Otherwise it sets the picture and title and shows the
 * window, unless another modal window is open. OK, Esc and the close box only hide the window and
 * clear the picture, and resizeEvent recomputes both widgets through BildAnzeigeAnordnen.
 */
#include "frmBildAnzeige.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// 50 Twips Abstand zwischen Bild und Knopf.
constexpr int abstand = 50 / 15;

} // namespace

// The gap abstand is 50 / 15 = 3 px. Example: 200 × 190 with a 67 × 23 button leaves the image 200
// × 164 and moves the button to (133, 167). At a height of 26 or less, the image keeps its old
// height.
BildAnzeigePlätze BildAnzeigeAnordnen(int breite, int höhe, const QRect& bild, const QRect& knopf)
{
    BildAnzeigePlätze r{bild, knopf};
    if (höhe - (knopf.height() + abstand) > 0)
        r.bild.setHeight(höhe - (knopf.height() + abstand));
    r.bild.setWidth(breite);
    r.knopf.moveTo(breite - knopf.width(), r.bild.height() + abstand);
    return r;
}

frmBildAnzeige::frmBildAnzeige(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), p(p)
{
    setWindowTitle(QStringLiteral("Bild-Anzeige"));
    setModal(false);
    // Twips at 15 per pixel give 192 × 187 px, with the image at 190 × 163 and the button at 67 ×
    // 23.
    resize(2880 / 15, 2805 / 15);
    imgViewer = new QLabel(this);
    imgViewer->setScaledContents(true);  // gestreckt, ohne das Seitenverhältnis zu halten
    imgViewer->setGeometry(0, 0, 2850 / 15, 2445 / 15);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdOk->resize(1005 / 15, 285 / 15 + 4);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

bool frmBildAnzeige::BildAnzeigen(const QString& pfad)
{
    if (!DateiExistiert(pfad)) {
        p.ui.Meldung(QStringLiteral("Die Datei '") + pfad + QStringLiteral("' existiert nicht."), MeldungsSymbol::Information);
        return false;
    }
    // Ohne Warten und nur eine gewöhnliche Datei: eine Pipe, die eben an die
    // Stelle des Bildes trat, hielte sonst das ganze Programm auf.
    QFile datei(pfad);
    Fehler fehler;
    QString art;
    // A failed open with an empty art falls through; the unopened file then yields a null image
    // and the general message below.
    if (!DateiZumLesenÖffnen(datei, fehler, &art) && !art.isEmpty()) {
        p.ui.Meldung(KeineDateiLesenMeldung(pfad, art), MeldungsSymbol::Ausrufezeichen);
        return false;
    }
    // Die Endung hilft, wie beim Lesen über den Pfad, Formaten ohne Kennung.
    QImageReader leser(&datei, QFileInfo(pfad).suffix().toLower().toLatin1());
    const QImage bild = datei.isOpen() ? leser.read() : QImage();
    if (bild.isNull()) {
        p.ui.Meldung(QStringLiteral("Die Datei '") + pfad + QStringLiteral("' konnte nicht angezeigt werden.\n\n")
                         + p.konstanten.DateiFehlerHinweis + QStringLiteral("\n \u2022 eine gültige Bilddatei ist."),
                     MeldungsSymbol::Ausrufezeichen);
        return false;
    }
    imgViewer->setPixmap(QPixmap::fromImage(bild));
    setWindowTitle(pfad + QStringLiteral(" - Bild-Anzeige"));
    // An already visible window just takes the new picture and title.
    if (isVisible())
        return true;
    // Ein offenes modales Fenster sperrte die Anzeige: das Bild wartet verborgen.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        p.ui.Meldung(QStringLiteral("Bilddateien können z.Zt. nicht angezeigt werden."), MeldungsSymbol::Information);
        return false;
    }
    // The window is centred on its owner only the first time; later shows keep whatever position
    // it had when hidden.
    if (!platziert_ && parentWidget()) {
        QRect ziel(QPoint(), frameGeometry().size());
        ziel.moveCenter(parentWidget()->frameGeometry().center());
        move(ziel.topLeft());
        platziert_ = true;
    }
    show();
    return true;
}

void frmBildAnzeige::cmdOk_Click()
{
    hide();
    imgViewer->clear();
}

void frmBildAnzeige::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Both widgets are rebuilt from their current geometries, so a height too small for the button
    // keeps the image's last height.
    const BildAnzeigePlätze r = BildAnzeigeAnordnen(width(), height(), imgViewer->geometry(), cmdOk->geometry());
    imgViewer->setGeometry(r.bild);
    cmdOk->setGeometry(r.knopf);
}

void frmBildAnzeige::closeEvent(QCloseEvent* e)
{
    // Das Schließfeld verbirgt nur; beim Programmende ist sie schon verborgen.
    if (isVisible()) {
        e->ignore();
        cmdOk_Click();
        return;
    }
    QDialog::closeEvent(e);
}
