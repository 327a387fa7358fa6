/*
 * Fills combo boxes and list widgets with sorted autocomplete values or genre lists. It also
 * completes typed text from the first matching entry and selects the completed tail. Every fill
 * and every completion runs under a Gesperrt guard, so the change signals raised by clear,
 * addItems, setCurrentIndex or setText fire while SucheÄnderungGesperrt is set. Values come from
 * AutoCompleteWerte and GenreListeWerte, and matches are looked up with AutoCompleteEintrag over
 * the widget's current item texts.
 */
#include "AutoCompleteForm.h"

#include "common/Programm.h"
#include "search/AutoComplete.h"
#include "search/SuchZustand.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Setzt SucheÄnderungGesperrt für die Dauer eines Blocks und stellt den alten Wert wieder her.
class Gesperrt {
public:
    // The old value is restored rather than false, so nested guards keep an outer lock in force
    // until the outermost guard ends.
    explicit Gesperrt(Programm& p) : s_(p.suche.SucheÄnderungGesperrt), alt_(s_) { s_ = true; }
    ~Gesperrt() { s_ = alt_; }
    Gesperrt(const Gesperrt&) = delete;
    Gesperrt& operator=(const Gesperrt&) = delete;

private:
    bool& s_;
    bool alt_;
};

void Einsetzen(Programm& p, QComboBox* liste, QStringList werte)
{
    if (!liste)
        return;
    Gesperrt g(p);
    // The edit text is saved before clear() empties it. After refilling, no item is selected, and
    // the typed text is written back only on editable boxes.
    const QString text = liste->currentText();
    liste->clear();
    liste->addItems(werte);
    liste->setCurrentIndex(-1);
    if (liste->isEditable())
        liste->setEditText(text);
    liste->update();
}

void Einsetzen(Programm& p, QListWidget* liste, QStringList werte)
{
    if (!liste)
        return;
    Gesperrt g(p);
    liste->clear();
    liste->addItems(werte);
    liste->setCurrentRow(-1);
    liste->update();
}

// Der ergänzte Rest ab der alten Einfügemarke ist markiert.
void RestMarkieren(QLineEdit* feld, int marke)
{
    const int länge = int(feld->text().size());
    // The clamp guards against a cursor position beyond the new text.
    marke = std::clamp(marke, 0, länge);
    // A negative length selects backwards. For example, with text "Beatles" and marke 3, the call
    // is setSelection(7, -4), which selects "tles" and leaves the cursor at 3, so further typing
    // replaces the guessed rest.
    feld->setSelection(länge, marke - länge);  // Einfügemarke bleibt an der alten Stelle
}

QStringList Texte(const QComboBox* liste)
{
    QStringList l;
    for (int i = 0; i < liste->count(); ++i)
        l << liste->itemText(i);
    return l;
}

QStringList Texte(const QListWidget* liste)
{
    QStringList l;
    for (int i = 0; i < liste->count(); ++i)
        l << liste->item(i)->text();
    return l;
}

}  // namespace

bool AutoCompleteFüllen(Programm& p, QComboBox* liste, const QString& feld1, int füllen, const QString& feld2)
{
    // Die Listen sind sortiert: der Nutzer sieht die Werte alphabetisch.
    QStringList werte = AutoCompleteWerte(p, feld1, füllen, feld2);
    AutoCompleteSortieren(werte);
    Einsetzen(p, liste, std::move(werte));
    // Returns false only for a null list, after the values have still been computed.
    return liste != nullptr;
}

bool AutoCompleteFüllen(Programm& p, QListWidget* liste, const QString& feld1, int füllen, const QString& feld2)
{
    QStringList werte = AutoCompleteWerte(p, feld1, füllen, feld2);
    AutoCompleteSortieren(werte);
    Einsetzen(p, liste, std::move(werte));
    return liste != nullptr;
}

bool GenreListeFüllen(Programm& p, int id3v1, int id3v2, QComboBox* liste, int ohneGenre)
{
    // Unlike AutoCompleteFüllen, this returns true even when liste is null.
    Einsetzen(p, liste, GenreListeWerte(p, id3v1, id3v2, ohneGenre));
    return true;
}

bool GenreListeFüllen(Programm& p, int id3v1, int id3v2, QListWidget* liste, int ohneGenre)
{
    Einsetzen(p, liste, GenreListeWerte(p, id3v1, id3v2, ohneGenre));
    return true;
}

bool AutoCompleteAusführen(Programm& p, const QString& text, QComboBox* liste)
{
    // Der Aufrufer hält die Sperre womöglich selbst: danach gilt wieder seine.
    Gesperrt g(p);
    QLineEdit* feld = liste ? liste->lineEdit() : nullptr;
    if (feld && AutoCompleteDarfLaufen(p, p.suche, text)) {
        // A negative result means nothing matched, and the box stays untouched.
        const qsizetype nr = AutoCompleteEintrag(text, Texte(liste));
        if (nr >= 0) {
            const int marke = feld->cursorPosition();
            // Re-selecting the current index would not rewrite the edit text, so the item's text
            // is set directly. Otherwise, changing the index updates the editable box's text.
            if (liste->currentIndex() == int(nr))
                feld->setText(liste->itemText(int(nr)));
            else
                liste->setCurrentIndex(int(nr));
            RestMarkieren(feld, marke);
        }
    }
    // True whenever the box has a line edit, whether or not anything matched.
    return feld != nullptr;
}

bool AutoCompleteAusführen(Programm& p, const QString& text, QListWidget* liste, QLineEdit* textfeld)
{
    Gesperrt g(p);
    const bool ok = liste && textfeld;
    if (ok && AutoCompleteDarfLaufen(p, p.suche, text)) {
        const qsizetype nr = AutoCompleteEintrag(text, Texte(liste));
        if (nr >= 0) {
            const int marke = textfeld->cursorPosition();
            const QString wert = liste->item(int(nr))->text();
            if (liste->currentRow() != int(nr))
                liste->setCurrentRow(int(nr));
            // The separate text field is not driven by the list, so it is always written, even if
            // the row was already current.
            textfeld->setText(wert);
            RestMarkieren(textfeld, marke);
        }
    }
    return ok;
}
