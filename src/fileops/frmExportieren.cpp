/*
 * An export dialog: the user picks a format (delimited text with separator and optional quotes,
 * HTML, playlist or clipboard) and a target file. Ok then writes the given entries through
 * ListeExportieren or copies them with PfadeInZwischenablage. ExportierenAnzeigen reuses one
 * dialog per owner, ExportierenVorbereiten loads the entries and restores the saved format from
 * p.einstellungen, and cmdOk_Click saves the choice back. Each format button's toggle runs its
 * _Click handler, which shows or hides the separator frame and the file row and gives the file
 * name the format's extension.
 */
#include "frmExportieren.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "fileops/ZwischenablageQt.h"
#include "platform/UiPort.h"
#include "search/Ergebnisliste.h"
#include "widgets/Bausteine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int Rand = 8;

// Nimmt allen Knöpfen einer Gruppe die Wahl; Qt lässt das bei sich
// ausschließenden Knöpfen sonst nicht zu.
void AlleLeeren(std::initializer_list<QRadioButton*> knöpfe)
{
    // Exclusivity is lifted only around setChecked(false) and then restored, so later clicks still
    // switch; the false toggles this emits are ignored by the handlers.
    for (QRadioButton* k : knöpfe) {
        QButtonGroup* gruppe = k->group();
        if (gruppe)
            gruppe->setExclusive(false);
        else
            k->setAutoExclusive(false);
        k->setChecked(false);
        if (gruppe)
            gruppe->setExclusive(true);
        else
            k->setAutoExclusive(true);
    }
}

} // namespace

frmExportieren::frmExportieren(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Exportieren"), 11790, 6450, QStringLiteral("export"),
                 QStringLiteral("exportieren"), QStringLiteral("Fügen Sie Ihre Daten in andere Programme ein.")),
      ablage(std::make_unique<ZwischenablageQt>()),
      p(p)
{
    // inhalt covers the area between the header and the button row; FormateBauen,
    // TextOptionenBauen and DateiBauen find its grid through inhalt->layout(), so the grid must
    // exist first.
    auto* inhalt = new QWidget(this);
    inhalt->setGeometry(Rand, InhaltOben(), width() - 2 * Rand, KnopfOben() - InhaltOben() - Rand);
    auto* spalten = new QGridLayout(inhalt);
    spalten->setContentsMargins(0, 0, 0, 0);
    spalten->setHorizontalSpacing(12);
    FormateBauen(inhalt);
    TextOptionenBauen(inhalt);
    DateiBauen(inhalt);
    KnöpfeBauen();
    // Last, after all buttons exist; the default choice made in FormateBauen therefore fires no
    // handler.
    HandlerVerbinden();
}

QRadioButton* frmExportieren::Format(QWidget* inhalt, QVBoxLayout* spalte, const QString& text,
                                     const QString& hinweis)
{
    auto* option = new QRadioButton(text, inhalt);
    option->setFont(Tahoma(8.25, true));
    spalte->addWidget(option);
    QLabel* notiz = HinweisText(hinweis, inhalt);
    notiz->setContentsMargins(20, 0, 0, 4);
    spalte->addWidget(notiz);
    return option;
}

void frmExportieren::FormateBauen(QWidget* inhalt)
{
    // Grid cells: header in row 0 across both columns, formats in row 1 column 0, separator frame
    // in row 1 column 1, file row in row 2 across both.
    auto* raster = static_cast<QGridLayout*>(inhalt->layout());
    auto* kopf = new QVBoxLayout;
    kopf->setSpacing(2);
    lblZielformat = Zwischenüberschrift(QStringLiteral("Zielformat"), inhalt);
    kopf->addWidget(lblZielformat);
    lblHinweis = HinweisText(QStringLiteral("Hinweis: Welche Daten-Spalten exportiert werden, wird durch die "
                                            "Spalteneinstellung im Hauptfenster bestimmt."),
                             inhalt);
    kopf->addWidget(lblHinweis);
    raster->addLayout(kopf, 0, 0, 1, 2);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(2);
    optText = Format(inhalt, spalte, QStringLiteral("Durch ein Zeichen getrennte Textdatei (*.txt/*.csv)"),
                     QStringLiteral("Fügen Sie diese Datei z.B. in Ihre Tabellenkalkulation, Datenbank oder "
                                    "Textverarbeitung ein."));
    optHtml = Format(inhalt, spalte, QStringLiteral("HTML-Datei (*.htm/*.html)"),
                     QStringLiteral("Betrachten Sie diese Datei in Ihrem Internet-Browser oder geben Sie diese an "
                                    "Bekannte weiter."));
    optPlayliste = Format(inhalt, spalte, QStringLiteral("Playliste (*.pls/*.m3u)"),
                          QStringLiteral("Fügen Sie diese Datei in Ihren Audioplayer ein, um sich die Musik "
                                         "anzuhören."));
    optZwischenablage = Format(inhalt, spalte, QStringLiteral("In Zwischenablage kopieren"),
                               QStringLiteral("Kopieren Sie die Dateien über die Zwischenablage in andere "
                                              "Anwendungen."));
    // Eine eigene Gruppe: von selbst zählt Qt alle Optionsfelder unter
    // "inhalt" zu einer, auch die Trennzeichen im Rahmen darin. Ein gewähltes
    // Trennzeichen ließe dann das gewählte Format mit einem Klick abwählen.
    auto* formate = new QButtonGroup(this);
    for (QRadioButton* o : {optText, optHtml, optPlayliste, optZwischenablage})
        formate->addButton(o);
    // HTML is the choice of a new dialog; ExportierenVorbereiten replaces it before each showing.
    optHtml->setChecked(true);
    spalte->addStretch(1);
    raster->addLayout(spalte, 1, 0);
}

void frmExportieren::TextOptionenBauen(QWidget* inhalt)
{
    fraTextOptionen = new QGroupBox(QStringLiteral("Trennzeichen:"), inhalt);
    auto* rahmen = new QVBoxLayout(fraTextOptionen);
    rahmen->setSpacing(4);
    optTextKomma = new QRadioButton(QStringLiteral("Komma"), fraTextOptionen);
    optTextSemikolon = new QRadioButton(QStringLiteral("Semikolon (Standard)"), fraTextOptionen);
    optTextTabulator = new QRadioButton(QStringLiteral("Tabulator"), fraTextOptionen);
    optTextLeerzeichen = new QRadioButton(QStringLiteral("Leerzeichen (sieht besser aus)"), fraTextOptionen);
    for (QRadioButton* o : {optTextKomma, optTextSemikolon, optTextTabulator, optTextLeerzeichen})
        rahmen->addWidget(o);
    // Semicolon and quoted values are the defaults until saved settings are restored.
    optTextSemikolon->setChecked(true);
    chkTextAnführungszeichen =
        new QCheckBox(QStringLiteral("&Werte in Anführungszeichen setzen (vermeidet Fehler)"), fraTextOptionen);
    chkTextAnführungszeichen->setChecked(true);
    rahmen->addSpacing(6);
    rahmen->addWidget(chkTextAnführungszeichen);
    // Verborgen hält der Rahmen seinen Platz: die Formate springen nicht.
    QSizePolicy platz = fraTextOptionen->sizePolicy();
    platz.setRetainSizeWhenHidden(true);
    fraTextOptionen->setSizePolicy(platz);
    fraTextOptionen->hide();
    auto* raster = static_cast<QGridLayout*>(inhalt->layout());
    raster->addWidget(fraTextOptionen, 1, 1, Qt::AlignTop);
}

void frmExportieren::DateiBauen(QWidget* inhalt)
{
    auto* zeilen = new QVBoxLayout;
    zeilen->setSpacing(3);
    lblDatei = new QLabel(QStringLiteral("Dateiname"), inhalt);
    lblDatei->setFont(Tahoma(8.25, true));
    zeilen->addWidget(lblDatei);
    fraDatei = Trennlinie(inhalt);
    zeilen->addWidget(fraDatei);
    auto* reihe = new QHBoxLayout;
    txtDatei = new QLineEdit(inhalt);
    cmdDateiSuchen = new QToolButton(inhalt);
    cmdDateiSuchen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdDateiSuchen->setToolTip(QStringLiteral("Indexdatei suchen"));
    reihe->addWidget(txtDatei, 1);
    reihe->addWidget(cmdDateiSuchen);
    zeilen->addLayout(reihe);
    auto* raster = static_cast<QGridLayout*>(inhalt->layout());
    raster->addLayout(zeilen, 2, 0, 1, 2);
    // Extra height goes to the formats row, not to the header or file rows.
    raster->setRowStretch(1, 1);
}

void frmExportieren::KnöpfeBauen()
{
    OkAbbrechenReihe(cmdOk, cmdAbbrechen, [this] { cmdOk_Click(); }, [this] { cmdAbbrechen_Click(); });
}

void frmExportieren::HandlerVerbinden()
{
    // Eine Wahl, auch aus dem Code, läuft durch den Handler ihres Knopfs.
    const auto beiWahl = [this](QRadioButton* o, void (frmExportieren::*handler)()) {
        // Only the button switched on runs its handler; the one switched off emits false and is
        // ignored.
        connect(o, &QRadioButton::toggled, this, [this, handler](bool an) {
            if (an)
                (this->*handler)();
        });
    };
    beiWahl(optText, &frmExportieren::optText_Click);
    beiWahl(optHtml, &frmExportieren::optHtml_Click);
    beiWahl(optPlayliste, &frmExportieren::optPlayliste_Click);
    beiWahl(optZwischenablage, &frmExportieren::optZwischenablage_Click);
    connect(cmdDateiSuchen, &QToolButton::clicked, this, [this] { cmdDateiSuchen_Click(); });
}

void frmExportieren::DateiZeigen(const QString& endung)
{
    const QString name = txtDatei->text();
    // Only a name that already has an extension gets the new one: e.g. "liste.csv" becomes
    // "liste.htm" for HTML, while "liste" or an empty name stays as it is.
    if (!DateiEndung(name).isEmpty())
        txtDatei->setText(OhneEndung(name) + endung);
    for (QWidget* w : {static_cast<QWidget*>(txtDatei), static_cast<QWidget*>(cmdDateiSuchen),
                       static_cast<QWidget*>(fraDatei), static_cast<QWidget*>(lblDatei)})
        w->show();
}

void frmExportieren::DateiVerbergen()
{
    for (QWidget* w : {static_cast<QWidget*>(txtDatei), static_cast<QWidget*>(cmdDateiSuchen),
                       static_cast<QWidget*>(fraDatei), static_cast<QWidget*>(lblDatei)})
        w->hide();
}

void frmExportieren::optText_Click()
{
    if (!optText->isChecked())
        return;
    fraTextOptionen->show();
    DateiZeigen(QStringLiteral(".csv"));
}

void frmExportieren::optHtml_Click()
{
    if (!optHtml->isChecked())
        return;
    fraTextOptionen->hide();
    DateiZeigen(QStringLiteral(".htm"));
}

void frmExportieren::optPlayliste_Click()
{
    if (!optPlayliste->isChecked())
        return;
    fraTextOptionen->hide();
    DateiZeigen(QStringLiteral(".m3u"));
}

void frmExportieren::optZwischenablage_Click()
{
    if (!optZwischenablage->isChecked())
        return;
    fraTextOptionen->hide();
    // No file is written for the clipboard, so the whole file row is hidden.
    DateiVerbergen();
}

void frmExportieren::cmdDateiSuchen_Click()
{
    DateiDialogOptionen o;
    // Filters are pairs of label and pattern separated by "|"; the last branch covers text and any
    // other state.
    if (optHtml->isChecked())
        o.filter = QStringLiteral("HTML-Dateien (*.htm)|*.htm|Alle Dateien (*.*)|*.*");
    else if (optPlayliste->isChecked())
        o.filter = QStringLiteral("Playlisten (*.pls)|*.pls|Playlisten (*.m3u)|*.m3u|Alle Dateien (*.*)|*.*");
    else
        o.filter = QStringLiteral("Textdateien (*.csv)|*.csv|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
    // Ein Ziel darf neu sein: der Dialog nimmt auch einen Namen, den es noch
    // nicht gibt, und fragt nicht nach dem Überschreiben (das tut "&Ok").
    o.überschreibenFragen = false;
    // Only a confirmed name replaces the field; cancelling keeps the old text.
    if (const std::optional<QString> name = p.ui.DateiSpeichernDialog(o))
        txtDatei->setText(*name);
}

void frmExportieren::cmdAbbrechen_Click()
{
    hide();
    done(0);
}

void frmExportieren::cmdOk_Click()
{
    EinstellungenZustand& e = p.einstellungen;
    const QString name = txtDatei->text();
    // Only the clipboard format works without a name.
    if (name.isEmpty() && !optZwischenablage->isChecked()) {
        p.ui.Meldung(QStringLiteral("Bitte geben Sie einen Dateinamen ein."), MeldungsSymbol::Information);
        return;
    }
    ExportModus modus;
    QString anführung, trenner;
    if (optText->isChecked()) {
        // Each separator button with its character and the code saved in
        // intEinstellungenExportUntermodus. The codes are not in button order (Komma 0, Tabulator
        // 1, Semikolon 2, Leerzeichen 3) and must match the nachUntermodus table in
        // ExportierenVorbereiten.
        const std::pair<QRadioButton*, std::pair<const char*, qint16>> trennzeichen[] = {
            {optTextKomma, {",", 0}}, {optTextSemikolon, {";", 2}}, {optTextTabulator, {"\t", 1}},
            {optTextLeerzeichen, {" ", 3}}};
        for (const auto& [option, wahl] : trennzeichen)
            if (option->isChecked()) {
                trenner = QString::fromLatin1(wahl.first);
                e.intEinstellungenExportUntermodus = wahl.second;
            }
        // No separator is chosen when ExportierenVorbereiten found a saved code outside 0..3.
        if (trenner.isEmpty()) {
            p.ui.Meldung(QStringLiteral("Bitte wählen Sie das Unterformat zur Auswahl 'Text'."),
                         MeldungsSymbol::Information);
            return;
        }
        // anführung stays empty unless the box is ticked, and that string goes as it is to
        // ListeExportieren.
        if (chkTextAnführungszeichen->isChecked())
            anführung = QStringLiteral("\"");
        modus = ExportModus::Text;
    } else if (optHtml->isChecked()) {
        modus = ExportModus::Html;
    } else if (optPlayliste->isChecked()) {
        modus = ExportModus::Playliste;
    } else if (optZwischenablage->isChecked()) {
        // The dialog closes before copying, and the clipboard choice is not saved: the next
        // showing restores the last file format.
        hide();
        done(0);
        PfadeInZwischenablage(p, ExportEinträge, *ablage);
        return;
    } else {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie ein Export-Format."), MeldungsSymbol::Information);
        return;
    }

    // Saved before the target checks, so the choice survives a declined overwrite or a failed
    // export; ExportierenVorbereiten reads 0 as text, 1 as HTML and anything else as playlist.
    e.intEinstellungenExportModus = qint16(modus);
    // The quote box is saved for every file format, though only the text case reads it back.
    e.intEinstellungenExportStriche = chkTextAnführungszeichen->isChecked() ? 1 : 0;
    e.strEinstellungenExportDatei = name;

    // Ein Name ohne Ordner landet im Persönlichen Ordner, nicht im Arbeitsordner des Prozesses.
    const QString ziel = QDir::isAbsolutePath(name) ? name : QDir::home().filePath(name);
    // Vor der Frage: die Indexdatei wird nie angeboten zu überschreiben.
    if (!ExportZielFrei(p, ziel))
        return;
    // Asked only for an existing file that ExportZielFrei allowed; anything but Ja leaves the
    // dialog open.
    if (DateiExistiert(ziel)
        && p.ui.Meldung(QStringLiteral("Die Datei '") + ziel
                            + QStringLiteral("' existiert bereits.\nMöchten Sie diese überschreiben?"),
                        MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein)
               != Antwort::Ja)
        return;
    // The dialog closes only after a successful export; otherwise it stays open with its entries.
    if (ListeExportieren(p, ExportEinträge, ziel, modus, anführung, trenner, ExportSpaltenVonListe(p.ergebnisliste))) {
        hide();
        done(1);
    }
}

bool ExportierenVorbereiten(Programm& p, frmExportieren& f, const Feld<qint32>& einträge)
{
    // An empty list leaves the dialog as it is and tells the caller not to show it.
    if (einträge.leer())
        return false;
    const EinstellungenZustand& e = p.einstellungen;
    // Stored in the dialog, since cmdOk_Click exports ExportEinträge after this call returns.
    f.ExportEinträge = einträge;
    f.txtDatei->setText(e.strEinstellungenExportDatei);
    // Clearing first makes the following setChecked a real change, so toggled fires and the
    // handler runs even when the saved format is still chosen from the last showing. The clipboard
    // button is cleared by group exclusivity once a file format is checked.
    AlleLeeren({f.optText, f.optHtml, f.optPlayliste});
    // Hidden here, since only the text case shows it again.
    f.fraTextOptionen->hide();
    // Die Wahl läuft durch die Handler: ein gespeicherter Name bekommt die
    // Endung des gespeicherten Formats.
    switch (e.intEinstellungenExportModus) {
    case 0: {
        f.optText->setChecked(true);
        f.fraTextOptionen->show();
        AlleLeeren({f.optTextKomma, f.optTextSemikolon, f.optTextTabulator, f.optTextLeerzeichen});
        // Indexed by the saved code, e.g. 2 selects optTextSemikolon, matching the table in
        // cmdOk_Click.
        QRadioButton* const nachUntermodus[] = {f.optTextKomma, f.optTextTabulator, f.optTextSemikolon,
                                                f.optTextLeerzeichen};
        const qint16 u = e.intEinstellungenExportUntermodus;
        // A code outside 0..3 leaves all separators clear; cmdOk_Click then asks for one.
        if (u >= 0 && u <= 3)
            nachUntermodus[u]->setChecked(true);
        f.chkTextAnführungszeichen->setChecked(e.intEinstellungenExportStriche == 1);
        break;
    }
    case 1: f.optHtml->setChecked(true); break;
    // Any saved mode other than 0 and 1 shows as playlist.
    default: f.optPlayliste->setChecked(true); break;
    }
    return true;
}

bool ExportierenAnzeigen(Programm& p, const Feld<qint32>& einträge, QWidget* besitzer)
{
    if (einträge.leer())
        return false;
    // Einer je Besitzer: er behält seine Steuerelemente zwischen zwei Läufen.
    frmExportieren* f =
        besitzer ? besitzer->findChild<frmExportieren*>(QStringLiteral("frmExportieren"), Qt::FindDirectChildrenOnly)
                 : nullptr;
    std::unique_ptr<frmExportieren> eigener;
    if (!f) {
        f = new frmExportieren(p, besitzer);
        f->setObjectName(QStringLiteral("frmExportieren"));
        // With an owner, Qt's parent ownership keeps the dialog for the next call; without one,
        // eigener deletes it when this function returns.
        if (!besitzer)
            eigener.reset(f);
    }
    if (!ExportierenVorbereiten(p, *f, einträge))
        return false;
    // Focus starts on Ok rather than on a format or the file field.
    f->cmdOk->setFocus();
    f->exec();
    // true once the dialog was shown, whether it ended with Ok or Abbrechen.
    return true;
}
