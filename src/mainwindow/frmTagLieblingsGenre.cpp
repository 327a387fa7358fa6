/*
 * A modal dialog for entering one favourite genre. Vorbereiten clears the result, fills
 * lstSucheAuswahl with the index genres, sorts them, and presets the text and chkHinzu. Typing
 * runs the shared autocompletion against the list, and a Backspace or Delete key press sets a flag
 * in p.suche that holds back the next completion. Clicking a row copies it into the text field. Ok
 * stores the non-empty text in ergebnis, Abbrechen clears it, and both hide the dialog.
 * LieblingsGenreEingeben runs this sequence and returns ergebnis.
 */
#include "frmTagLieblingsGenre.h"

#include "common/Programm.h"
#include "mainwindow/AutoCompleteForm.h"
#include "platform/UiPort.h"
#include "search/AutoComplete.h"
#include "search/SuchZustand.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

frmTagLieblingsGenre::frmTagLieblingsGenre(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Lieblings-Genre"), 5400, 5400, QStringLiteral("qualität2"),
                 QStringLiteral("lieblings-genre"), QStringLiteral("Geben Sie hier Lieblings-Musikrichtungen vor."))
    , p(p)
{
    // Widgets are stacked top-down with 8 px margins; oben moves past each widget plus a small
    // gap.
    const int links = 8, breite = width() - 16;
    int oben = InhaltOben();
    Label1 = Fliesstext(QStringLiteral("Hinweis: Diese Genre werden in den Genre-Auswahllisten ganz oben angezeigt. "
                                       "Eigene Genre werden in ID3v1-Auswahllisten nicht angezeigt, da diese nicht "
                                       "unterstützt werden."), this);
    // The height comes from heightForWidth, so the wrapped hint text gets as many lines as it
    // needs.
    Label1->setGeometry(links, oben, breite, Label1->heightForWidth(breite));
    oben += Label1->height() + 6;
    Frame5 = Trennlinie(this);
    Frame5->setGeometry(links, oben, breite, 2);
    oben += 8;
    lblDateinamenFormat = new QLabel(QStringLiteral("Genre eingeben"), this);
    QFont fett = lblDateinamenFormat->font();
    fett.setBold(true);
    lblDateinamenFormat->setFont(fett);
    lblDateinamenFormat->setGeometry(links, oben, breite, 18);
    oben += 20;
    txtSucheBegriff = new QLineEdit(this);
    txtSucheBegriff->setGeometry(links, oben, breite, 22);
    txtSucheBegriff->installEventFilter(this);
    oben += 26;
    lstSucheAuswahl = new QListWidget(this);
    QPalette pal = lstSucheAuswahl->palette();
    pal.setColor(QPalette::Text, FarbeAlsQColor(0x800000));
    lstSucheAuswahl->setPalette(pal);
    // The list stretches down to 8 px above the button row.
    lstSucheAuswahl->setGeometry(links, oben, breite, KnopfOben() - 8 - oben);
    chkHinzu = new QCheckBox(QStringLiteral("Hinzufügen?"), this);
    // Never shown; it only holds the mode passed to Vorbereiten.
    chkHinzu->hide();
    const QList<QPushButton*> knöpfe = KnopfReihe({QStringLiteral("&Ok"), QStringLiteral("&Abbrechen")});
    cmdOk = knöpfe[0];
    cmdAbbrechen = knöpfe[1];
    // As the default button, Ok is triggered by Enter.
    cmdOk->setDefault(true);

    // textEdited fires only for user edits, so setText from Vorbereiten, from a list click or from
    // the completion does not restart the completion.
    connect(txtSucheBegriff, &QLineEdit::textEdited, this, [this] { txtSucheBegriff_Change(); });
    connect(lstSucheAuswahl, &QListWidget::itemClicked, this, [this] { lstSucheAuswahl_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

void frmTagLieblingsGenre::Vorbereiten(const QString& text, bool hinzu)
{
    // Clears any earlier result, so a reused dialog does not return a stale answer.
    ergebnis.reset();
    GenreListeFüllen(p, 1, 1, lstSucheAuswahl, 0);
    ListeSortieren();
    txtSucheBegriff->setText(text);
    chkHinzu->setChecked(hinzu);
}

void frmTagLieblingsGenre::ListeSortieren()
{
    // Die Liste ist sortiert wie jede Genreliste: der Benutzer sieht die Genres
    // alphabetisch, und die Ergänzung nimmt das erste passende in dieser Folge
    // ("cl" wird "Classic Rock", nicht das im Index frühere "Classical").
    QStringList genres;
    // The rows are read back, sorted, and re-added, because GenreListeFüllen fills them in index
    // order.
    for (int i = 0; i < lstSucheAuswahl->count(); ++i)
        genres << lstSucheAuswahl->item(i)->text();
    AutoCompleteSortieren(genres);
    lstSucheAuswahl->clear();
    lstSucheAuswahl->addItems(genres);
}

void frmTagLieblingsGenre::showEvent(QShowEvent* e)
{
    // The base handler runs first; then the focus goes to the input field.
    KopfDialog::showEvent(e);
    Form_Activate();
}

void frmTagLieblingsGenre::Form_Activate()
{
    if (isVisible())
        txtSucheBegriff->setFocus();
}

bool frmTagLieblingsGenre::eventFilter(QObject* objekt, QEvent* e)
{
    // The filter only observes: it runs before the line edit handles the key and returns the base
    // result, so the key still reaches the field.
    if (objekt == txtSucheBegriff && e->type() == QEvent::KeyPress)
        txtSucheBegriff_KeyDown(static_cast<QKeyEvent*>(e)->key());
    return KopfDialog::eventFilter(objekt, e);
}

void frmTagLieblingsGenre::txtSucheBegriff_KeyDown(int tastencode)
{
    // Nach Rücktaste und Entf ergänzt die folgende Änderung nicht: sonst käme
    // das eben Gelöschte sofort zurück.
    const bool löschen = tastencode == Qt::Key_Backspace || tastencode == Qt::Key_Delete;
    // The text is still the text from before the deletion. For example, Backspace in "Rock" sets
    // the flag, while Backspace in an empty field clears it.
    p.suche.AutoCompleteUnterdrücken = löschen && !txtSucheBegriff->text().isEmpty();
}

void frmTagLieblingsGenre::txtSucheBegriff_Change()
{
    AutoCompleteAusführen(p, txtSucheBegriff->text(), lstSucheAuswahl, txtSucheBegriff);
}

void frmTagLieblingsGenre::lstSucheAuswahl_Click()
{
    QListWidgetItem* zeile = lstSucheAuswahl->currentItem();
    // Clicks without a current row, or on a row with empty text, are ignored.
    if (!zeile || zeile->text().isEmpty())
        return;
    txtSucheBegriff->setText(zeile->text());
    if (isVisible())
        txtSucheBegriff->setFocus();
}

void frmTagLieblingsGenre::cmdOk_Click()
{
    // Empty input is refused with a message, and the dialog stays open.
    if (txtSucheBegriff->text().isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte geben Sie einen Text ein."), MeldungsSymbol::Information);
        return;
    }
    ergebnis = txtSucheBegriff->text();
    // Hiding the dialog ends its exec() loop.
    hide();
}

void frmTagLieblingsGenre::cmdAbbrechen_Click()
{
    ergebnis.reset();
    hide();
}

std::optional<QString> LieblingsGenreEingeben(Programm& p, QWidget* über, const QString& vorgabe, bool hinzu)
{
    // The dialog lives on the stack, so ergebnis is read after exec() returns and before the
    // dialog is destroyed.
    frmTagLieblingsGenre dialog(p, über);
    dialog.Vorbereiten(vorgabe, hinzu);
    dialog.exec();
    return dialog.ergebnis;
}
