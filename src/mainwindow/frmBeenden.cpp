/*
 * Builds the modal dialog asked when the program is closed: an icon and heading, a hint, the
 * checkbox for always taking the chosen action, and four buttons. Each button handler passes its
 * choice and the checkbox state to BeendenKnopfGedrückt, then ends exec() with its own code: 0 for
 * Abbrechen, 1 for Minimieren, 2 for Beenden, 3 for Tray. Esc and closing the window both go
 * through reject, which the header routes to Abbrechen, so these exits also report a choice.
 */
#include "frmBeenden.h"

#include "Hauptfenster.h"
#include "common/Programm.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// With CustomizeWindowHint, only the hints listed here apply, so the title bar shows the title
// without the usual system buttons.
frmBeenden::frmBeenden(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      p(p)
{
    setWindowTitle(QStringLiteral("Programm beenden"));
    setModal(true);
    // A fixed light grey background, painted because of setAutoFillBackground, independent of the
    // style's window colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(238, 238, 238));
    setPalette(pal);
    setAutoFillBackground(true);

    imgBild = new QLabel(this);
    imgBild->setPixmap(SymbolFür(QStringLiteral("beenden")).pixmap(32, 32));
    imgBild->setFixedSize(32, 32);
    auto* überschrift = new QLabel(QStringLiteral("Programm beenden"), this);
    QFont groß(QStringLiteral("Tahoma"));
    groß.setPointSizeF(14.25);
    groß.setBold(true);
    überschrift->setFont(groß);
    auto* frage = new QLabel(QStringLiteral("Was möchten Sie tun?"), this);
    auto* hinweis = new QLabel(QStringLiteral("Hinweis: Wählen Sie 'Minimieren' oder 'Tray', um ohne Ladezeiten Zugriff "
                                              "auf Ihre Mediendateien zu haben."),
                               this);
    hinweis->setWordWrap(true);
    chkImmer = new QCheckBox(QStringLiteral("&Immer die folgende Aktion durchführen"), this);
    auto* optionen = new QLabel(QStringLiteral("(dies können Sie in den 'Optionen' wieder ändern)"), this);
    optionen->setIndent(20);
    cmdMinimieren = new QPushButton(QStringLiteral("&Minimieren"), this);
    cmdTray = new QPushButton(QStringLiteral("&Tray"), this);
    cmdBeenden = new QPushButton(QStringLiteral("&Beenden"), this);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    // Enter picks Minimieren.
    cmdMinimieren->setDefault(true);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(imgBild, 0, Qt::AlignTop);
    auto* texte = new QVBoxLayout;
    texte->addWidget(überschrift);
    texte->addWidget(frage);
    kopf->addLayout(texte, 1);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    for (auto* k : {cmdMinimieren, cmdTray, cmdBeenden, cmdAbbrechen})
        knöpfe->addWidget(k);
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(kopf);
    alles->addWidget(hinweis);
    alles->addWidget(chkImmer);
    alles->addWidget(optionen);
    alles->addLayout(knöpfe);
    // 4980 twips at 15 per pixel are 332 px; adding 40 makes the dialog 372 px wide.
    setFixedWidth(4980 / 15 + 40);
    // The height is taken from the finished layout's size hint, after every widget has been added,
    // and then fixed.
    setFixedHeight(sizeHint().height());

    connect(cmdMinimieren, &QPushButton::clicked, this, [this] { cmdMinimieren_Click(); });
    connect(cmdTray, &QPushButton::clicked, this, [this] { cmdTray_Click(); });
    connect(cmdBeenden, &QPushButton::clicked, this, [this] { cmdBeenden_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

void frmBeenden::cmdAbbrechen_Click()
{
    BeendenKnopfGedrückt(p, BeendenKnopf::Abbrechen, chkImmer->isChecked());
    hide();
    // exec() returns the code passed to done, here 0 for Abbrechen.
    done(0);
}

void frmBeenden::cmdMinimieren_Click()
{
    BeendenKnopfGedrückt(p, BeendenKnopf::Minimieren, chkImmer->isChecked());
    done(1);
}

void frmBeenden::cmdBeenden_Click()
{
    BeendenKnopfGedrückt(p, BeendenKnopf::Beenden, chkImmer->isChecked());
    done(2);
}

void frmBeenden::cmdTray_Click()
{
    BeendenKnopfGedrückt(p, BeendenKnopf::Tray, chkImmer->isChecked());
    done(3);
}
