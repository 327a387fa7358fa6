#include "frmDateiNichtVerfuegbar.h"

#include "common/Programm.h"
#include "index/Wechselmedien.h"
#include "widgets/Bausteine.h"
#include "widgets/frmFortschritt.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

constexpr int TextHöheEntwurf = 80;  // Pixel, wie lblText entworfen ist
constexpr int AbstandUnterText = 2;  // bis "Aktueller Datenträger:"

// Ein Text, der an Wortgrenzen umbricht und, wo ein Wort breiter ist als die
// Zeile, auch mitten darin: ein Pfad ohne Leerzeichen ist ein einziges Wort,
// das QLabel nur abschneiden könnte.
class UmbruchText final : public QLabel {
public:
    explicit UmbruchText(QWidget* eltern) : QLabel(eltern) {}

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override
    {
        QTextLayout satz;
        return int(std::ceil(setzen(satz, breite)));
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QTextLayout satz;
        setzen(satz, contentsRect().width());
        QPainter maler(this);
        maler.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        satz.draw(&maler, contentsRect().topLeft());
    }

private:
    // Bricht den Text auf die Breite um; liefert seine Höhe.
    qreal setzen(QTextLayout& satz, int breite) const
    {
        satz.setText(QString(text()).replace(QLatin1Char('\n'), QChar::LineSeparator));
        satz.setFont(font());
        QTextOption umbruch(alignment());
        umbruch.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        satz.setTextOption(umbruch);
        qreal höhe = 0;
        satz.beginLayout();
        for (QTextLine zeile = satz.createLine(); zeile.isValid(); zeile = satz.createLine()) {
            zeile.setLineWidth(breite);
            zeile.setPosition(QPointF(0, höhe));
            höhe += zeile.height();
        }
        satz.endLayout();
        return höhe;
    }
};

}  // namespace

frmDateiNichtVerfügbar::frmDateiNichtVerfügbar(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Datei nicht verfügbar"), 6165, 3225, QStringLiteral("cd"),
                 QStringLiteral("datei nicht verfügbar"),
                 QStringLiteral("Auf eine Datei (Wechselmedium/Netzwerk) ist kein Zugriff möglich.")),
      p(p)
{
    entwurfHöhe_ = height();
    lblText = new UmbruchText(this);
    // Pfade und Bezeichnungen sind Daten: kein HTML, keine Tastenkürzel.
    lblText->setTextFormat(Qt::PlainText);
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText->setGeometry(8, InhaltOben(), width() - 16, TextHöheEntwurf);

    Label2 = new QLabel(QStringLiteral("Aktueller Datenträger:"), this);
    QFont fett = font();
    fett.setBold(true);
    Label2->setFont(fett);
    Label2->move(8, lblText->y() + TextHöheEntwurf + AbstandUnterText);
    Label2->adjustSize();
    lblAktuell = new QLabel(this);
    lblAktuell->setTextFormat(Qt::PlainText);
    lblAktuell->setGeometry(Label2->x() + Label2->width() + 6, Label2->y(), width() - Label2->width() - 22,
                            Label2->height());

    const auto knöpfe = KnopfReihe({QStringLiteral("Ü&berspringen"), QStringLiteral("&Alle überspringen"),
                                    QStringLiteral("Vorgang &abbrechen")});
    cmdÜberspringen = knöpfe[0];
    cmdÜberspringenAlle = knöpfe[1];
    cmdAbbrechen = knöpfe[2];

    tmrDateiSuchen = new QTimer(this);
    tmrDateiSuchen->setInterval(500);

    connect(cmdÜberspringen, &QPushButton::clicked, this, [this] { cmdÜberspringen_Click(); });
    connect(cmdÜberspringenAlle, &QPushButton::clicked, this, [this] { cmdÜberspringenAlle_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(tmrDateiSuchen, &QTimer::timeout, this, [this] { tmrDateiSuchen_Timer(); });
}

void frmDateiNichtVerfügbar::Zeigen(const QString& text)
{
    lblText->setText(text);
    TextEinpassen();
    // Nicht die Kennung vom letzten Mal zeigen, bis der Zeitgeber nachsieht.
    AktuellZeigen();
    tmrDateiSuchen->start();
    // Gehörte das Fenster zuletzt einem Besitzer, den ein Vorgang gesperrt hat,
    // ist es mit ihm gesperrt geblieben.
    setEnabled(true);
    exec();
    tmrDateiSuchen->stop();
}

void frmDateiNichtVerfügbar::TextEinpassen()
{
    // lblText wird so hoch wie sein umbrochener Text, nie niedriger als
    // entworfen; was darunter liegt, rückt nach, und das Fenster wächst mit,
    // doch höchstens bis an den Rand des Bildschirms: die Knöpfe bleiben erreichbar.
    int mehr = std::max(0, lblText->heightForWidth(lblText->width()) - TextHöheEntwurf);
    if (const QScreen* s = screen())
        mehr = std::min(mehr, std::max(0, s->availableGeometry().height() - 60 - entwurfHöhe_));
    lblText->resize(lblText->width(), TextHöheEntwurf + mehr);
    const int zeile = lblText->y() + lblText->height() + AbstandUnterText;
    Label2->move(Label2->x(), zeile);
    lblAktuell->move(lblAktuell->x(), zeile);
    setFixedHeight(entwurfHöhe_ + mehr);
    for (QPushButton* k : {cmdÜberspringen, cmdÜberspringenAlle, cmdAbbrechen})
        k->move(k->x(), KnopfOben());
}

void frmDateiNichtVerfügbar::AktuellZeigen()
{
    // Ohne Medium im Laufwerk gibt es keinen aktuellen Datenträger: die Zeile fehlt.
    const QString aktuell = AktuellerDatenträger(p);
    lblAktuell->setText(aktuell);
    Label2->setVisible(!aktuell.isEmpty());
    lblAktuell->setVisible(!aktuell.isEmpty());
}

void frmDateiNichtVerfügbar::Beenden(qint16 wahl)
{
    tmrDateiSuchen->stop();
    p.wechselmedien.NichtVerfügbarWahl = wahl;
    done(wahl);
}

void frmDateiNichtVerfügbar::cmdÜberspringen_Click()
{
    Beenden(1);
}

void frmDateiNichtVerfügbar::cmdÜberspringenAlle_Click()
{
    Beenden(3);
}

void frmDateiNichtVerfügbar::cmdAbbrechen_Click()
{
    Beenden(2);
}

void frmDateiNichtVerfügbar::tmrDateiSuchen_Timer()
{
    tmrDateiSuchen->stop();
    const bool gefunden = NichtVerfügbarDateiSuchen(p);
    AktuellZeigen();
    if (gefunden)
        done(0);
    else
        tmrDateiSuchen->start();
}

void DateiNichtVerfügbarEinrichten(Programm& p, QWidget* hauptfenster)
{
    const QPointer<QWidget> haupt(hauptfenster);
    // Das Fenster bleibt für den nächsten Gebrauch geladen; es gehört seinem
    // Besitzer und entsteht neu, wenn dieser es mitgenommen hat.
    const auto form = std::make_shared<QPointer<frmDateiNichtVerfügbar>>();
    p.wechselmedien.WarteDialog = [&p, haupt, form](const QString& text) {
        // Während eines Vorgangs gehört die Frage dem Fortschrittsfenster: der
        // Vorgang sperrt seinen Besitzer und jedes Fenster, das diesem gehört.
        QWidget* besitzer = FrageBesitzer(haupt);
        if (!*form)
            *form = new frmDateiNichtVerfügbar(p, besitzer);
        else if ((*form)->parentWidget() != besitzer)
            (*form)->setParent(besitzer, (*form)->windowFlags());
        (*form)->Zeigen(text);
    };
}
