#pragma once
// frmBildAnzeige: die kleine Bildanzeige neben dem Hauptfenster. Gespielte
// Bilder erscheinen hier, gestreckt auf die Fläche; Schließen verbirgt sie nur.
#include <QDialog>
#include <QRect>

class Programm;
class QLabel;
class QPushButton;

// Die Plätze in Pixeln bei der inneren Größe breite × höhe: das Bild füllt
// die Breite und so viel Höhe, wie über dem Knopf bleibt (ist es nicht genug,
// behält es seine Höhe); der Knopf steht rechts darunter.
struct BildAnzeigePlätze {
    QRect bild;
    QRect knopf;
};
BildAnzeigePlätze BildAnzeigeAnordnen(int breite, int höhe, const QRect& bild, const QRect& knopf);

class frmBildAnzeige : public QDialog {
public:
    frmBildAnzeige(Programm& p, QWidget* besitzer);
    // Zeigt das Bild; false nach einer Meldung.
    bool BildAnzeigen(const QString& pfad);
    void cmdOk_Click();

    QLabel* imgViewer;
    QPushButton* cmdOk;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override { cmdOk_Click(); }

private:
    Programm& p;
    bool platziert_ = false;
};
