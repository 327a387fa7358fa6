/*
 * Adapts the main window's widgets to the SuchfeldOberfläche interface that the search logic
 * calls. The field choice maps to cboSuche, the search text to the editable combo box txtSongname,
 * the delayed search to tmrListe, and the suggestions to the suggestion frame, its list and its
 * link. The adapter keeps references to the frmMain and Programm it was made with, so neither may
 * be destroyed while it is alive. Locking the fields shrinks the line's font to fit, and unlocking
 * restores the field's font.
 */
#include "SuchfeldAnbindung.h"

#include "AutoCompleteForm.h"
#include "widgets/Bausteine.h"
#include "frmMain.h"
#include "frmMenues.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOption>

// Das Suchfeld, wie die Suchlogik es sieht: Texte, Wahl, Zeitgeber und Vorschläge.
namespace {

// Verkleinert die Schrift der Zeile eines Felds in Viertelpunkten, bis ihr
// Text in das Eingabefeld passt, nie unter MindestPunkte. Gemessen am Platz,
// den der Stil dem Eingabefeld gibt: das Fenster muss dafür nicht sichtbar sein.
void ZeileEinpassen(const QComboBox& feld, QLineEdit& zeile)
{
    // The option is built as if for an editable combo box, so the style returns the edit field's
    // rectangle from the widget's own geometry.
    QStyleOptionComboBox o;
    o.initFrom(&feld);
    o.editable = true;
    const QRect eingabe = feld.style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, &feld);
    // Der Rand, den QLineEdit links und rechts um den Text lässt, und die Schreibmarke.
    const QMargins rand = zeile.textMargins();
    // Example: an edit field 120 px wide with zero text margins leaves 120 - 4 - 1 = 115 px for
    // the text.
    const int platz = eingabe.width() - rand.left() - rand.right() - 2 * 2 - 1;
    QFont schrift = feld.font();
    // The next step is tested before it is taken, so the size never drops below MindestPunkte.
    // Example: 9 pt with MindestPunkte 8 tries at most 8.75, 8.5, 8.25 and 8.0, stopping as soon
    // as the text fits.
    while (schrift.pointSizeF() - 0.25 >= MindestPunkte
           && QFontMetrics(schrift).horizontalAdvance(zeile.text()) > platz)
        schrift.setPointSizeF(schrift.pointSizeF() - 0.25);
    zeile.setFont(schrift);
}

class SuchfeldAnbindung final : public SuchfeldOberfläche {
public:
    SuchfeldAnbindung(frmMain& f, Programm& p) : f_(f), p_(p) {}
    QString Suchtext() override { return f_.txtSongname->currentText(); }
    void SuchtextSetzen(const QString& text) override { f_.txtSongname->setEditText(text); }
    // Index -1 means no entry is chosen; that case returns a null string instead of whatever text
    // the box shows.
    QString Suchfeld() override { return f_.cboSuche->currentIndex() >= 0 ? f_.cboSuche->currentText() : QString(); }
    int SuchfeldIndex() override { return f_.cboSuche->currentIndex(); }
    void SuchfeldWählen(int index) override { f_.cboSuche->setCurrentIndex(index); }
    int SuchfeldFinden(const QString& text) override
    {
        // Returns -1 when no entry matches exactly and with the same case.
        return f_.cboSuche->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    bool SuchfeldAktiv() override { return f_.cboSuche->isEnabled(); }
    void SuchfelderAktivieren() override
    {
        f_.cboSuche->setEnabled(true);
        f_.txtSongname->setEnabled(true);
        // Getippt wird wieder in der Schrift des Felds.
        if (QLineEdit* zeile = f_.txtSongname->lineEdit())
            zeile->setFont(f_.txtSongname->font());
    }
    void SuchfelderSperren() override
    {
        f_.cboSuche->setEnabled(false);
        f_.txtSongname->setEnabled(false);
        // Der gesperrte Text ("(Mehrere Abfragen)") soll ganz und von vorn zu lesen sein.
        if (QLineEdit* zeile = f_.txtSongname->lineEdit()) {
            ZeileEinpassen(*f_.txtSongname, *zeile);
            zeile->setCursorPosition(0);
        }
    }
    void WerteFüllen(const QString& feld, int füllen) override
    {
        AutoCompleteFüllen(p_, f_.txtSongname, feld, füllen, QString());
    }
    void Ergänzen() override { AutoCompleteAusführen(p_, f_.txtSongname->currentText(), f_.txtSongname); }
    void TimerStarten(int ms) override
    {
        f_.tmrListe.setInterval(ms);
        f_.tmrListe.start();
    }
    void TimerStoppen() override { f_.tmrListe.stop(); }
    void Sanduhr(bool an) override
    {
        if (an)
            f_.setCursor(Qt::BusyCursor);
        else
            f_.unsetCursor();
    }
    void VorschlägeAnzeigen(const VorschlagsAnzeige& a) override
    {
        // Cleared first, so a hidden frame holds no old words either.
        f_.lstSuchVorschläge->clear();
        if (!a.sichtbar) {
            f_.fraSuchVorschläge->hide();
            return;
        }
        f_.lblSuchVorschlägeÜberschrift->setText(a.überschrift);
        f_.lblSuchVorschlägeÜberschrift->adjustSize();
        f_.lstSuchVorschläge->addItems(a.wörter);
        f_.lstSuchVorschläge->setVisible(a.listeSichtbar);
        // Unverändert leaves the link as it was, for example hidden after the user has clicked it.
        if (a.verweis != VorschlagsAnzeige::Verweis::Unverändert)
            f_.cmdSuchVorschlägeAnzeigen->setVisible(a.verweis == VorschlagsAnzeige::Verweis::Zeigen);
        f_.fraSuchVorschläge->show();
        f_.fraSuchVorschläge->raise();
    }
    QString BuchstabenFeld() override
    {
        // Checks the six entries in order. The first entry whose read with 2 succeeds and converts
        // to true, and whose read with 1 then succeeds, gives the returned string. If no entry
        // qualifies, the result is an empty string.
        for (int i = 0; i < 6; ++i) {
            const QString schlüssel = QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i);
            QVariant wert;
            if (f_.menüs->MenüLesen(2, schlüssel, wert) && wert.toBool() && f_.menüs->MenüLesen(1, schlüssel, wert))
                return wert.toString();
        }
        return {};
    }
    void EreignisseVerarbeiten() override { QApplication::processEvents(); }

private:
    frmMain& f_;
    Programm& p_;
};

}  // namespace

// The caller owns the adapter; frmMain keeps it in suchfeld_ and hands the raw pointer to
// SuchZustand.
std::unique_ptr<SuchfeldOberfläche> SuchfeldAnbindungFür(frmMain& f, Programm& p)
{
    return std::make_unique<SuchfeldAnbindung>(f, p);
}
