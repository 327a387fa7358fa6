/*
 * Lets the user pick one of the suggested target folders and writes it into the copy dialog's
 * folder field. The copy dialog owns this dialog, refills lstOrdner before each exec and reuses
 * it. Ok and double-click both go through cmdOk_Click, which closes with result 1 only after a
 * folder was taken.
 */
#include "frmKopierenVorschlaege.h"

#include "common/Programm.h"
#include "fileops/frmKopieren.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

frmKopierenVorschläge::frmKopierenVorschläge(Programm& p, frmKopieren& kopieren)
    : KopfDialog(&kopieren, QStringLiteral("Zielordner wählen"), 7800, 4500, QStringLiteral("öffnen"),
                 QStringLiteral("zielordner wählen"),
                 QStringLiteral("Der Dateiname der ersten Datei wurde untersucht. Folgende Zielordner könnten passen.")),
      p(p),
      kopieren(kopieren)
{
    constexpr int rand = 8;
    QLabel* überschrift = Zwischenüberschrift(QStringLiteral("Mögliche Ordner"), this);
    // The heading is 18 pixels high. The list starts 20 below the content top and reaches down to
    // one margin above the buttons.
    überschrift->setGeometry(rand, InhaltOben(), width() - 2 * rand, 18);
    lstOrdner = new QListWidget(this);
    const int oben = InhaltOben() + 20;
    lstOrdner->setGeometry(rand, oben, width() - 2 * rand, KnopfOben() - oben - rand);
    OkAbbrechenReihe(cmdOk, cmdAbbrechen, [this] { cmdOk_Click(); }, [this] { cmdAbbrechen_Click(); });
    connect(lstOrdner, &QListWidget::itemDoubleClicked, this, [this] { lstOrdner_DblClick(); });
}

void frmKopierenVorschläge::cmdOk_Click()
{
    const QListWidgetItem* gewählt = lstOrdner->currentItem();
    // A current item that is not selected counts as no choice, so the message appears and the
    // dialog stays open.
    if (!gewählt || !gewählt->isSelected()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie einen Listeneintrag."), MeldungsSymbol::Information);
        return;
    }
    kopieren.txtOrdner->setText(gewählt->text());
    hide();
    done(1);
}

void frmKopierenVorschläge::lstOrdner_DblClick()
{
    cmdOk_Click();
}

void frmKopierenVorschläge::cmdAbbrechen_Click()
{
    hide();
    done(0);
}
