/*
 * Shows, after loading, whose index file it is: a sentence with the owner's name in bold on the
 * first line, a wrapped second sentence, and the checkbox with OK on KopfDialog's button row. The
 * name is only known when Zeigen is called. Zeigen therefore stores it, lays out that line,
 * centres the dialog on the primary screen and runs it modally, returning the checkbox state. OK,
 * and Esc through reject, also write 1 or 0 into the settings.
 */
#include "frmIndexBenutzerHinweis.h"

#include "widgets/Bausteine.h"
#include "widgets/DialogPlatz.h"
#include "common/Programm.h"
#include "common/Einstellungen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

frmIndexBenutzerHinweis::frmIndexBenutzerHinweis(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Fremde Indexdatei geladen"), 6165, 2775, QStringLiteral("infos"),
                 QStringLiteral("fremde indexdatei geladen"),
                 QStringLiteral("Sie haben eine Indexdatei eines anderen Benutzers geladen.")),
      p(p)
{
    EigenenPlatzBehalten(this); // mittig auf dem Bildschirm
    const int links = 8, breite = width() - 16;
    int y = InhaltOben() + 6;

    lblInfo1 = new QLabel(QStringLiteral("Sie haben soeben die Indexdatei von"), this);
    lblInfo1->setTextFormat(Qt::PlainText);
    lblInfo1->move(links, y);
    lblInfo1->adjustSize();
    lblBenutzer = new QLabel(this);
    // Der Name kommt aus der Datei: Daten, kein HTML und keine Tastenkürzel.
    lblBenutzer->setTextFormat(Qt::PlainText);
    QFont fett = font();
    fett.setBold(true);
    lblBenutzer->setFont(fett);
    // This is only a starting position; zeileAnordnen sets the final text and size.
    lblBenutzer->move(lblInfo1->geometry().right() + 5, y);
    y += lblInfo1->height() + 2;

    lblInfo2 = new QLabel(QStringLiteral("geladen. Bitte treten Sie mit ihm in Kontakt, wenn Sie Fragen haben."), this);
    lblInfo2->setTextFormat(Qt::PlainText);
    lblInfo2->setWordWrap(true);
    lblInfo2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo2->setGeometry(links, y, breite, lblInfo2->heightForWidth(breite));

    chkWiederZeigen = new QCheckBox(QStringLiteral("Nachricht erneut zeigen"), this);
    chkWiederZeigen->setChecked(true);
    chkWiederZeigen->adjustSize();
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    const int knopfBreite = std::max(90, cmdOk->sizeHint().width());
    // The button is at least 90 px wide and right-aligned 8 px from the edge; the checkbox is
    // centred on its 24 px height.
    cmdOk->setGeometry(width() - 8 - knopfBreite, KnopfOben(), knopfBreite, 24);
    chkWiederZeigen->move(links, KnopfOben() + (24 - chkWiederZeigen->height()) / 2);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void frmIndexBenutzerHinweis::zeileAnordnen()
{
    // Der Name steht hinter lblInfo1 auf derselben Zeile; ein langer Name wird
    // am Rand gekürzt, statt über das Fenster hinauszulaufen.
    const int links = lblInfo1->geometry().right() + 5;
    // At least 10 px, even when lblInfo1 fills the line; a longer name is cut with an ellipsis to
    // fit this width.
    const int platz = std::max(10, width() - 8 - links);
    const QFontMetrics fm(lblBenutzer->font());
    lblBenutzer->setText(fm.elidedText(eigentümer_, Qt::ElideRight, platz));
    lblBenutzer->setGeometry(links, lblInfo1->y(), platz, lblInfo1->height());
}

bool frmIndexBenutzerHinweis::Zeigen(const QString& eigentümer)
{
    eigentümer_ = eigentümer;
    zeileAnordnen();
    // Without a primary screen, the dialog keeps its position.
    if (QScreen* s = QApplication::primaryScreen()) {
        QRect ziel(QPoint(), frameGeometry().size());
        ziel.moveCenter(s->availableGeometry().center());
        move(ziel.topLeft());
    }
    cmdOk->setFocus();
    exec();
    // Returns the checkbox state after exec() ends, whichever way the dialog was closed.
    return chkWiederZeigen->isChecked();
}

void frmIndexBenutzerHinweis::cmdOk_Click()
{
    p.einstellungen.intEinstellungenFremderIndexNachricht = chkWiederZeigen->isChecked() ? 1 : 0;
    hide();
    done(0);
}
