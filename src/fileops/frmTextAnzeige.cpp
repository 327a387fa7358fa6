/*
 * Shows a text read-only in a modal dialog and lets the user print it, send it as a new e-mail or
 * save it. The constructor lays out the text field and a row of four buttons and connects each
 * button to its handler. Anzeigen normalises line breaks, stores the short name and runs the
 * dialog. All three actions work on the text as shown, and saving records the folder it wrote to
 * in letzterOrdner. TextAnzeigeEinrichten returns a callable that builds a fresh dialog for each
 * call but passes letzterOrdner from one call to the next.
 */
#include "frmTextAnzeige.h"

#include "common/Programm.h"
#include "fileops/TextAnzeige.h"
#include "platform/UiPort.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

constexpr int Rand = 8;

} // namespace

frmTextAnzeige::frmTextAnzeige(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Dokument anzeigen"), 8400, 6900, QStringLiteral("infos"),
                 QStringLiteral("dokument anzeigen"),
                 QStringLiteral("Diesen Text können Sie speichern, ausdrucken oder versenden.")),
      p(p)
{
    TextBauen();
    KnöpfeBauen();
    HandlerVerbinden();
}

void frmTextAnzeige::TextBauen()
{
    txtText = new QPlainTextEdit(this);
    txtText->setReadOnly(true);
    // Nur lesen, aber markieren und kopieren: für das Einfügen in eine EMail.
    txtText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont schrift(QStringLiteral("Verdana"));
    schrift.setPointSizeF(8.25);
    txtText->setFont(schrift);
    const int oben = InhaltOben() + 4;
    // The field spans the width less one margin on each side, starts 4 pixels below the content
    // area and stops 8 pixels above the button row.
    txtText->setGeometry(Rand, oben, width() - 2 * Rand, KnopfOben() - 8 - oben);
}

void frmTextAnzeige::KnöpfeBauen()
{
    const QList<QPushButton*> knöpfe = KnopfReihe({QStringLiteral("per &EMail senden"), QStringLiteral("&Drucken"),
                                                   QStringLiteral("&Speichern"), QStringLiteral("&Schließen")});
    cmdEMailMapi = knöpfe[0];
    cmdDrucken = knöpfe[1];
    cmdSpeichern = knöpfe[2];
    cmdOk = knöpfe[3];
}

void frmTextAnzeige::HandlerVerbinden()
{
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdDrucken, &QPushButton::clicked, this, [this] { cmdDrucken_Click(); });
    connect(cmdEMailMapi, &QPushButton::clicked, this, [this] { cmdEMailMapi_Click(); });
    connect(cmdSpeichern, &QPushButton::clicked, this, [this] { cmdSpeichern_Click(); });
}

void frmTextAnzeige::Anzeigen(const QString& text, const QString& kurzname)
{
    // Das Protokoll der CD kommt mit CR LF; gezeigt wird jeder Zeilenwechsel als einer.
    QString zeilen = text;
    // CR LF is replaced first so that each pair becomes one "\n" instead of two; any lone CR is
    // replaced after that. For example, "a\r\nb\rc" becomes "a\nb\nc".
    zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    txtText->setPlainText(zeilen);
    cmdEMailMapiTag = kurzname;
    exec();
}

void frmTextAnzeige::showEvent(QShowEvent* e)
{
    KopfDialog::showEvent(e);
    txtText->setFocus();
}

void frmTextAnzeige::cmdOk_Click()
{
    hide();
    done(0);
}

void frmTextAnzeige::cmdDrucken_Click()
{
    p.ui.TextDrucken(txtText->toPlainText());
}

void frmTextAnzeige::cmdEMailMapi_Click()
{
    (void)TextEMailErstellen(p, txtText->toPlainText(), cmdEMailMapiTag);
}

void frmTextAnzeige::cmdSpeichern_Click()
{
    const QString pfad = TextSpeichern(p, txtText->toPlainText(), cmdEMailMapiTag,
                                       TextSpeichernStartordner(p, letzterOrdner));
    // An empty path means nothing was saved, so the remembered folder stays as it was.
    if (!pfad.isEmpty())
        letzterOrdner = QFileInfo(pfad).absolutePath();
}

TextAnzeigeAufruf TextAnzeigeEinrichten(Programm& p)
{
    // Every copy of the returned callable shares this one string, so a save in one call sets the
    // start folder for the next. p is captured by reference and must outlive the callable.
    auto ordner = std::make_shared<QString>();
    return [&p, ordner](const QString& text, const QString& kurzname, QWidget* besitzer) {
        frmTextAnzeige fenster(p, besitzer);
        // The folder is copied into the dialog before it is shown and copied back once the modal
        // run returns.
        fenster.letzterOrdner = *ordner;
        fenster.Anzeigen(text, kurzname);
        *ordner = fenster.letzterOrdner;
    };
}
