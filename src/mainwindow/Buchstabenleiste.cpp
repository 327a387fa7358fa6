/*
 * Builds the hidden strip of 36 letter and digit links beside the result list, plus the "anp."
 * link. Each letter click goes through the command table as "cmdSucheBuchstabe(i)", so it waits
 * behind any running command and arrives at cmdSucheBuchstabe_Click with its index. The "anp."
 * link opens the menu that picks which field the letter search looks in.
 */
#include "frmMain.h"
#include "HauptfensterTeile.h"

#include "widgets/Bausteine.h"
#include "search/Suchfeld.h"
#include "frmMenues.h"

#include <QCursor>
#include <QMenu>

// Die Leiste der Buchstaben und Ziffern neben der Liste, mit "anp." für das Suchfeld.
void frmMain::BuchstabenleisteBauen()
{
    fraSucheBuchstaben = Rahmen(fläche);
    shpSucheBuchstaben = new Flaeche(fraSucheBuchstaben, true);
    shpSucheBuchstaben->setGeometry(0, 0, 375 / 15, 4800 / 15);
    const QString zeichen = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int i = 0; i < zeichen.size(); ++i) {
        // Platz und Schrift ergeben sich aus der Höhe der Leiste (FensterAnordnen).
        auto* l = new LinkLabel(zeichen.mid(i, 1), fraSucheBuchstaben);
        // The bracketed index runs from 0 to 35 in the order of zeichen, so "A" is (0) and "0" is
        // (26). The table splits it off and hands it to the handler.
        const QString name = QStringLiteral("cmdSucheBuchstabe(%1)").arg(i);
        l->setObjectName(name);
        l->beiSchweben = [this](LinkLabel* w) { LinkHervorheben(w); };
        // The name is captured by value, because the loop variable is gone when the click comes.
        l->beiKlick = [this, name] { befehle.Ausführen(name); };
        cmdSucheBuchstabe.append(l);
    }
    cmdSucheBuchstabeEinstellen = verweis(QStringLiteral("cmdSucheBuchstabeEinstellen"), QStringLiteral("anp."),
                                          fraSucheBuchstaben, 30, 4560, 345);
    fraSucheBuchstaben->hide();
}

void frmMain::cmdSucheBuchstabe_Click(int index)
{
    BuchstabenSuche(p, *suchfeld_, index);
}

void frmMain::cmdSucheBuchstabeEinstellen_Click()
{
    besucht(cmdSucheBuchstabeEinstellen);
    // popup returns at once, so this handler finishes before a menu item is chosen; the chosen
    // item arrives later through BuchstabensucheAuswahl.
    if (QMenu* m = menüs->Menü(QStringLiteral("mnu_Buchstabensuche")))
        m->popup(QCursor::pos());
}

void frmMain::BuchstabensucheAuswahl(int index)
{
    menüs->mnu_Buchstabensuche_Auswahl_Click(index);
}
