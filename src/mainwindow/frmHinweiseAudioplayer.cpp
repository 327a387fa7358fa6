/*
 * Builds the notice shown after the audio player was used, on top of KopfDialog's header. Three
 * wrapped paragraphs are stacked downwards from InhaltOben(), followed by the checkbox and OK
 * button in one row. Zeigen ticks the checkbox and runs the dialog modally. OK, and Esc through
 * reject, write 1 or 0 from the checkbox into the settings.
 */
#include "frmHinweiseAudioplayer.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Places a wrapped plain-text paragraph at y, with the height it needs for the given width, then
// moves y below it plus 6 px. For example, a 40 px label at y = 50 leaves y at 96.
QLabel* Absatz(const QString& text, QWidget* eltern, int links, int& y, int breite)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(links, y, breite, l->heightForWidth(breite));
    y += l->height() + 6;
    return l;
}

} // namespace

frmHinweiseAudioplayer::frmHinweiseAudioplayer(Programm& p, QWidget* besitzer)
    // Breiter als entworfen: die große Überschrift braucht in der Schrift dieses Systems mehr Platz.
    : KopfDialog(besitzer, QStringLiteral("Audioplayer wurde verwendet"), 6300, 2955, QStringLiteral("abspielen"),
                 QStringLiteral("audioplayer wurde verwendet"), QStringLiteral("Ihr Audioplayer wurde verwendet.")),
      p(p)
{
    const int links = 6, breite = width() - 12;
    int y = InhaltOben() + 4;
    Label2 = Absatz(QStringLiteral("Sie haben soeben Ihren Audioplayer gestartet. Je nach Art der Software können Sie "
                                   "diesen über verschiedene Funktionen in ")
                        + p.anwendung.titel + QStringLiteral(" integrieren!"),
                    this, links, y, breite);
    Label3 = Absatz(QStringLiteral("Klicken Sie z.B. im Hauptfenster auf \"Abspielen\" oder \"In Playliste\", um einen "
                                   "Titel an die Software zu übergeben."),
                    this, links, y, breite);
    Label5 = Absatz(QStringLiteral("Benutzer eines Audioplayers, der sich fernsteuern lässt, können zusätzlich auf eine "
                                   "\"Fernsteuerungsleiste\" zugreifen, mit der Sie weitere Funktionen nutzen können!"),
                    this, links, y, breite);
    chkWiederZeigen = new QCheckBox(QStringLiteral("&Nachricht wieder zeigen"), this);
    chkWiederZeigen->adjustSize();
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    const int knopfBreite = std::max(90, cmdOk->sizeHint().width());
    // Der Text braucht in der Schrift dieses Systems mehr Platz als entworfen.
    const int knopfOben = std::max(KnopfOben(), y + 4);
    // The button row sits at KnopfOben() or 4 px below the last paragraph, whichever is lower. The
    // button is at least 90 px wide and sits 8 px from the right edge.
    cmdOk->setGeometry(width() - 8 - knopfBreite, knopfOben, knopfBreite, 24);
    // Centres the checkbox on the 24 px button; for example, an 18 px checkbox is offset by 3.
    chkWiederZeigen->move(links, knopfOben + (24 - chkWiederZeigen->height()) / 2);
    // When the row would stick out, the dialog grows to leave 8 px below the button.
    if (knopfOben + 32 > height())
        setFixedHeight(knopfOben + 32);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void frmHinweiseAudioplayer::Zeigen()
{
    chkWiederZeigen->setChecked(true);
    cmdOk->setFocus();
    exec();
}

void frmHinweiseAudioplayer::cmdOk_Click()
{
    p.einstellungen.intEinstellungenAudioplayerNachrichtZeigen = chkWiederZeigen->isChecked() ? 1 : 0;
    hide();
    done(QDialog::Accepted);
}
