/*
 * Builds the frameless modal info dialog: a painted title banner with the program name and
 * version, the terms of use with two links, a note, links to the info file and help pages, and OK.
 * All positions are given in twips and turned into pixels by T. The dialog can roll open:
 * AufrollenVorbereiten shrinks it to the banner and starts Timer1. Each tick then asks
 * InfoAufrollen for the next height from the current height and the target in Timer1Tag, until it
 * says to stop. OK stops the timer and restores the full height before closing. Each link
 * recolours itself as visited and opens help through HilfeAnzeigen.
 */
#include "frmInfo.h"

#include "Hauptfenster.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "widgets/Bausteine.h"
#include "widgets/DialogPlatz.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace {
// Divides each value by 15 twips per pixel, e.g. T(45, 1305, 5820, 300) gives QRect(3, 87, 388,
// 20).
QRect T(int l, int o, int b, int h)
{
    return QRect(l / 15, o / 15, b / 15, h / 15);
}
// Full height in twips, which is 344 px.
constexpr qint32 VolleHöhe = 5160;

// Paints a 420 × 140 px banner: a diagonal blue gradient, faint white diagonal lines, the program
// icon, and the title in white.
QPixmap TitelBild(const QString& titel)
{
    QPixmap bild(6300 / 15, 2100 / 15);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    QLinearGradient verlauf(0, 0, bild.width(), bild.height());
    verlauf.setColorAt(0, QColor(40, 90, 170));
    verlauf.setColorAt(1, QColor(15, 40, 100));
    maler.fillRect(bild.rect(), verlauf);
    maler.setPen(QColor(255, 255, 255, 40));
    // Each line runs from the bottom edge up to the top edge, 14 px apart. Starting at minus the
    // height lets the lines also cover the lower left corner.
    for (int x = -bild.height(); x < bild.width(); x += 14)
        maler.drawLine(x, bild.height(), x + bild.height(), 0);
    maler.drawPixmap(18, 16, ProgrammSymbol().pixmap(48, 48));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(30);
    f.setBold(true);
    maler.setFont(f);
    maler.setPen(Qt::white);
    // The text box starts to the right of the 48 px icon and shares its vertical band.
    maler.drawText(QRect(78, 16, bild.width() - 90, 48), Qt::AlignVCenter | Qt::AlignLeft, titel);
    return bild;
}
}  // namespace

frmInfo::frmInfo(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, Qt::Dialog | Qt::FramelessWindowHint), p(p)
{
    setModal(true);
    EigenenPlatzBehalten(this); // rollt über der Mitte des Hauptfensters auf
    setFixedWidth(6300 / 15);
    imgTitel = new QLabel(this);
    imgTitel->setGeometry(T(0, 0, 6300, 2100));
    imgTitel->setPixmap(TitelBild(p.anwendung.titel));
    lblProgrammversion = new QLabel(QStringLiteral("Version %1.%2.%3")
                                        .arg(p.anwendung.major)
                                        .arg(p.anwendung.minor)
                                        .arg(p.anwendung.revision),
                                    this);
    lblProgrammversion->setGeometry(T(45, 1305, 5820, 300));
    lblProgrammversion->setAlignment(Qt::AlignCenter);
    QFont fett(QStringLiteral("Verdana"));
    fett.setPointSizeF(9.75);
    fett.setBold(true);
    lblProgrammversion->setFont(fett);
    lblProgrammversion->setStyleSheet(QStringLiteral("color:white"));
    lblHinweis = new QLabel(QStringLiteral("Verwaltung Ihrer Mediendateien"), this);
    lblHinweis->setGeometry(T(45, 1755, 6180, 255));
    lblHinweis->setAlignment(Qt::AlignCenter);
    lblHinweis->setStyleSheet(QStringLiteral("color:white"));

    auto* bedingungen = new QLabel(
        QStringLiteral("Die Nutzung dieser Software erfolgt unter Anerkennung der Nutzungsbedingungen:"), this);
    bedingungen->setWordWrap(true);
    bedingungen->setGeometry(T(180, 2200, 6000, 420));
    lblBedingungenAnzeigen = new LinkLabel(QStringLiteral("Ansehen (Internet-Browser)"), this);
    lblBedingungenAnzeigen->setGeometry(T(360, 2640, 2600, 255));
    lblBedingungenAnzeigenText = new LinkLabel(QStringLiteral("Ansehen (Text-Editor)"), this);
    lblBedingungenAnzeigenText->setGeometry(T(3000, 2640, 2600, 255));
    auto* notiz = new QLabel(
        QStringLiteral("Bitte achten Sie die Rechte der Künstler, deren Werke Sie mit diesem Programm verwalten. "
                       "Wer zu diesem Programm beigetragen hat, steht in der Infodatei; neue Versionen finden Sie "
                       "über die Hilfeseiten."),
        this);
    notiz->setWordWrap(true);
    notiz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notiz->setGeometry(T(180, 2900, 5950, 1000));
    lblInfodatei = new LinkLabel(QStringLiteral("Infodatei ansehen"), this);
    lblInfodatei->setGeometry(T(180, 4000, 2600, 255));
    // Statt einer Internetseite: die Hilfeseiten im Programmordner.
    lblWebsite = new LinkLabel(QStringLiteral("Hilfeseiten öffnen"), this);
    lblWebsite->setGeometry(T(180, 4300, 2600, 255));
    // All four links get the same underlined Tahoma font.
    for (auto* l : {lblBedingungenAnzeigen, lblBedingungenAnzeigenText, lblInfodatei, lblWebsite}) {
        QFont f(QStringLiteral("Tahoma"));
        f.setPointSizeF(8.25);
        f.setUnderline(true);
        l->setFont(f);
    }
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setGeometry(T(4950, 4770, 1275, 330));
    cmdOk->setDefault(true);
    höheSetzen(VolleHöhe);

    // The timer is single-shot, so each tick decides for itself whether another follows.
    Timer1.setSingleShot(true);
    Timer1.setInterval(25);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    lblBedingungenAnzeigen->beiKlick = [this] { lblBedingungenAnzeigen_Click(); };
    lblBedingungenAnzeigenText->beiKlick = [this] { lblBedingungenAnzeigenText_Click(); };
    lblInfodatei->beiKlick = [this] { lblInfodatei_Click(); };
    lblWebsite->beiKlick = [this] { lblwebsite_Click(); };
}

qint32 frmInfo::HöheTwips() const
{
    // Multiplies by 15 to convert back, so a height set from 2200 twips reads as 146 px, i.e.
    // 2190.
    return height() * 15;
}

void frmInfo::höheSetzen(qint32 twips)
{
    // At least 1 px; values under 15 twips would otherwise give a zero height.
    setFixedHeight(std::max(1, twips / 15));
}

void frmInfo::AufrollenVorbereiten()
{
    Timer1Tag = VolleHöhe;
    // The banner is 140 px high, so the dialog starts at 2200 twips (146 px) and waits 1000 ms
    // before the first step.
    höheSetzen(imgTitel->height() * 15 + 100);
    Timer1.setInterval(1000);
    Timer1.start();
}

void frmInfo::Timer1_Timer()
{
    // The timer is restarted with 25 ms only while InfoAufrollen reports another step.
    Timer1.stop();
    const InfoRollSchritt s = InfoAufrollen(HöheTwips(), Timer1Tag);
    höheSetzen(s.höhe);
    if (s.weiter) {
        Timer1.setInterval(25);
        Timer1.start();
    }
}

void frmInfo::cmdOk_Click()
{
    Timer1.stop();
    // Closing mid-roll restores the target height, so the dialog is not left short.
    if (Timer1Tag > 0)
        höheSetzen(Timer1Tag);
    hide();
    done(QDialog::Accepted);
}

// Recolours a link's text with the visited colour taken from the settings.
static void besucht(Programm& p, QLabel* l)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionenBesucht)));
    l->setPalette(pal);
}

void frmInfo::lblBedingungenAnzeigen_Click()
{
    besucht(p, lblBedingungenAnzeigen);
    HilfeAnzeigen(p, QStringLiteral("/hilfe/sw_nutzung.htm"));
}

void frmInfo::lblBedingungenAnzeigenText_Click()
{
    besucht(p, lblBedingungenAnzeigenText);
    HilfeAnzeigen(p, QStringLiteral("/nutzung.txt"));
}

void frmInfo::lblInfodatei_Click()
{
    besucht(p, lblInfodatei);
    HilfeAnzeigen(p, QString());
}

void frmInfo::lblwebsite_Click()
{
    besucht(p, lblWebsite);
    // Makes the same call as lblInfodatei_Click.
    HilfeAnzeigen(p, QString());
}
