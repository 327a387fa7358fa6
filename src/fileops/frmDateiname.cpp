/*
 * A modal dialog that shows an old path and returns an edited new one. Fragen fills both fields,
 * selects the bare name, runs exec and reads Tag, which the Ok and Abbrechen handlers set before
 * closing. DateinameFragenÜber wraps a fresh dialog for each question into a DateinameFragen
 * callback.
 */
#include "frmDateiname.h"

#include "common/Hilfen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Pixel layout: outer margin, label height and line-edit height.
constexpr int Rand = 8;
constexpr int ZeilenHöhe = 16;
constexpr int FeldHöhe = 22;

}  // namespace

frmDateiname::frmDateiname(QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Umbenennen"), 7200, 3300, QStringLiteral("umbenennen"),
                 QStringLiteral("umbenennen"), QStringLiteral("Geben Sie hier einen neuen Dateinamen ein."))
{
    lblTitel = Label3;
    FelderBauen();
    KnöpfeBauen();
}

void frmDateiname::FelderBauen()
{
    const int breite = width() - 2 * Rand;
    int oben = InhaltOben();
    lblAlter = new QLabel(QStringLiteral("Alter Dateiname"), this);
    lblAlter->setGeometry(Rand, oben, breite, ZeilenHöhe);
    oben += ZeilenHöhe;
    txtAlter = new QLineEdit(this);
    txtAlter->setReadOnly(true);
    txtAlter->setGeometry(Rand, oben, breite, FeldHöhe);
    oben += FeldHöhe + 6;
    lblNeuer = new QLabel(QStringLiteral("Neuer Dateiname"), this);
    lblNeuer->setGeometry(Rand, oben, breite, ZeilenHöhe);
    oben += ZeilenHöhe;
    txtNeuer = new QLineEdit(this);
    txtNeuer->setGeometry(Rand, oben, breite, FeldHöhe);
}

void frmDateiname::KnöpfeBauen()
{
    OkAbbrechenReihe(cmdOk, cmdAbbrechen, [this] { cmdOk_Click(); }, [this] { cmdAbbrechen_Click(); });
}

std::optional<QString> frmDateiname::Fragen(const DateinameFrage& frage)
{
    setWindowTitle(frage.fensterTitel);
    lblTitel->setText(frage.titel);
    txtAlter->setText(frage.alterPfad);
    txtNeuer->setText(frage.alterPfad);
    // Gewählt ist der Name ohne Endung: der Teil, den man meist ändert.
    const int start = int(frage.alterPfad.lastIndexOf(QLatin1Char('/')) + 1);
    // E.g. "/musik/a/Lied.mp3": start is 9, just after the last "/", and the length is 4, so
    // "Lied" is selected; a path without "/" starts at 0.
    txtNeuer->setSelection(start, int(OhneEndung(DateinameVonPfad(frage.alterPfad)).size()));
    // Reset before each run, so any close that skips cmdOk_Click counts as cancel; reject() also
    // routes through cmdAbbrechen_Click.
    Tag = QStringLiteral("0");
    exec();
    if (Tag != QLatin1String("1"))
        return std::nullopt;
    return txtNeuer->text();
}

void frmDateiname::showEvent(QShowEvent* e)
{
    KopfDialog::showEvent(e);
    // After the base show, so txtNeuer with its selected name has focus and typing replaces the
    // selection.
    txtNeuer->setFocus();
}

void frmDateiname::cmdOk_Click()
{
    // Set before done(), which ends exec() in Fragen.
    Tag = QStringLiteral("1");
    hide();
    done(1);
}

void frmDateiname::cmdAbbrechen_Click()
{
    Tag = QStringLiteral("0");
    hide();
    done(0);
}

DateinameFragen DateinameFragenÜber(QWidget* besitzer)
{
    // QPointer turns a destroyed owner into nullptr, so a later question opens an unowned dialog
    // instead of using a dangling parent.
    const QPointer<QWidget> über(besitzer);
    return [über](const DateinameFrage& frage) {
        frmDateiname f(über.data());
        return f.Fragen(frage);
    };
}
