#include "frmDateiNichtVerfuegbar.h"

#include "common/Programm.h"
#include "index/Wechselmedien.h"
#include "widgets/Bausteine.h"
#include "widgets/frmFortschritt.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

frmDateiNichtVerfügbar::frmDateiNichtVerfügbar(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Datei nicht verfügbar"), 6165, 3225, QStringLiteral("cd"),
                 QStringLiteral("datei nicht verfügbar"),
                 QStringLiteral("Auf eine Datei (Wechselmedium/Netzwerk) ist kein Zugriff möglich.")),
      p(p)
{
    lblText = new QLabel(this);
    // Pfade und Bezeichnungen sind Daten: kein HTML, keine Tastenkürzel.
    lblText->setTextFormat(Qt::PlainText);
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText->setGeometry(8, InhaltOben(), width() - 16, 80);

    Label2 = new QLabel(QStringLiteral("Aktueller Datenträger:"), this);
    QFont fett = font();
    fett.setBold(true);
    Label2->setFont(fett);
    Label2->move(8, 140);
    Label2->adjustSize();
    lblAktuell = new QLabel(this);
    lblAktuell->setTextFormat(Qt::PlainText);
    lblAktuell->setGeometry(Label2->x() + Label2->width() + 6, 140, width() - Label2->width() - 22,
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
    // Nicht die Kennung vom letzten Mal zeigen, bis der Zeitgeber nachsieht.
    lblAktuell->setText(p.wechselmedien.LetzteMediumKennung);
    tmrDateiSuchen->start();
    // Gehörte das Fenster zuletzt einem Besitzer, den ein Vorgang gesperrt hat,
    // ist es mit ihm gesperrt geblieben.
    setEnabled(true);
    exec();
    tmrDateiSuchen->stop();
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
    lblAktuell->setText(p.wechselmedien.LetzteMediumKennung);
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
