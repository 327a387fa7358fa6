/*
 * A modal dialog that asks for a program and opens the main window's selected entries with it, by
 * handing them to AbspielenMediaPlayer with the run option and that program path. Zeigen opens
 * only when something is selected, and it fills the field with the last saved path. The browse
 * button fills the field from a file dialog. OK checks the path first, then saves it and starts.
 * Cancel and Esc both only hide the dialog and reject it.
 */
#include "frmAusfuehrenMit.h"

#include "Abspielen.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

frmAusführenMit::frmAusführenMit(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Ausführen"), 7500, 2700, QStringLiteral("ausführen"),
                 QStringLiteral("ausführen"),
                 QStringLiteral("Öffnen Sie Dateien mit einem Programm Ihrer Wahl. Ausgewählte Dateien werden übergeben.")),
      p(p)
{
    PfadzeileBauen();
    KnöpfeBauen();
}

void frmAusführenMit::PfadzeileBauen()
{
    // The browse button sits at the right end of the field row, 24 pixels wide. The field is 28
    // pixels narrower than the row, which leaves a 4-pixel gap before the button.
    const int links = 8, breite = width() - 16;
    const int y = InhaltOben() + 6;
    lblProgramm = new QLabel(QStringLiteral("Programm-Pfad"), this);
    lblProgramm->move(links, y);
    lblProgramm->adjustSize();
    txtSuche = new QLineEdit(this);
    cmdProgrammSuchen = new QToolButton(this);
    cmdProgrammSuchen->setIcon(SymbolFür(QStringLiteral("öffnen")));
    cmdProgrammSuchen->setToolTip(QStringLiteral("Programm suchen"));
    const int zeile = y + lblProgramm->height() + 3;
    cmdProgrammSuchen->setGeometry(links + breite - 24, zeile, 24, 22);
    txtSuche->setGeometry(links, zeile, breite - 28, 22);
    connect(cmdProgrammSuchen, &QToolButton::clicked, this, [this] { cmdProgrammSuchen_Click(); });
}

void frmAusführenMit::KnöpfeBauen()
{
    OkAbbrechenReihe(cmdOk, cmdAbbrechen, [this] { cmdOk_Click(); }, [this] { cmdAbbrechen_Click(); });
}

void frmAusführenMit::Zeigen()
{
    // With no selected entry the call returns at once, so the dialog never appears.
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    txtSuche->setText(p.einstellungen.strEinstellungenAusführenPfad);
    exec();
}

void frmAusführenMit::showEvent(QShowEvent* e)
{
    KopfDialog::showEvent(e);
    txtSuche->setFocus();
}

void frmAusführenMit::cmdProgrammSuchen_Click()
{
    DateiDialogOptionen o;
    o.titel = QStringLiteral("Programm suchen");
    o.filter = QStringLiteral("Alle Dateien (*)|*");
    // Programme liegen unter Linux in den Ordnern des Systems, nicht neben diesem.
    o.startOrdner = QDir(QStringLiteral("/usr/bin")).exists() ? QStringLiteral("/usr/bin") : p.programmOrdner;
    const QStringList gewählt = p.ui.DateiÖffnenDialog(o);
    if (!gewählt.isEmpty())
        txtSuche->setText(gewählt.first());
}

void frmAusführenMit::cmdOk_Click()
{
    const QString programm = txtSuche->text();
    // When the check fails the dialog stays open and nothing is saved, so the user can correct the
    // path.
    if (!AusführenMitPrüfen(p, programm))
        return;
    hide();
    // The path is stored before playback starts, so it is kept whatever AbspielenMediaPlayer then
    // does.
    p.einstellungen.strEinstellungenAusführenPfad = programm;
    p.ui.EreignisseVerarbeiten();
    AbspielOptionen o;
    o.ausführen = true;
    o.programm = programm;
    AbspielenMediaPlayer(p, p.hauptfenster.AuswahlEinträge, o);
    accept();
}

void frmAusführenMit::cmdAbbrechen_Click()
{
    hide();
    // This calls QDialog::reject directly, because the overridden reject calls this method and
    // would recurse.
    QDialog::reject();
}
