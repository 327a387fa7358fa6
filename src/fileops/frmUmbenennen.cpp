/*
 * Builds and runs the rename dialog: a list of ten functions on the left and, to its right, one
 * options frame per function, all at the same place, with only the chosen one visible. The frames
 * must be built in the order of the list rows, because lstFunktionen_Click shows fraOptionen[i]
 * for row i and EingabenLesen maps the row through methodeDerPosition. Voreinstellen fills fields
 * from the stored settings before each show. cmdOk_Click validates the input, closes the dialog,
 * runs the chosen method over the selected entries and writes the fields back to the settings.
 * UmbenennenZeigen keeps one dialog per main window, so the selection and the inputs persist
 * between runs.
 */
#include "frmUmbenennen.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "fileops/Loeschen.h"
#include "fileops/frmDateiname.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int Rand = 8;
// Width of the function list. The option frames and their caption start at 2 * Rand + ListeBreite,
// which is 266 pixels from the left.
constexpr int ListeBreite = 250;

const QString vorherLeerenText = QStringLiteral(
    "Vor dem Lesen der Informationen aus der neuen Datei Index-Eintrag leeren (Eingaben in Index-Feldern gehen "
    "verloren)");
const QString auchPfadText =
    QStringLiteral("Vollen Dateinamen mit Pfad und Dateiendung für diese Funktion verwenden");

// Die Listenposition und die Methode, die sie ausführt.
constexpr UmbenennenMethode methodeDerPosition[10] = {
    UmbenennenMethode::NachIndexFeldern, UmbenennenMethode::ZeichenErsetzen, UmbenennenMethode::Fortlaufend,
    UmbenennenMethode::Schreibweise,     UmbenennenMethode::Endung,          UmbenennenMethode::Manuell,
    UmbenennenMethode::EintragZeichenErsetzen, UmbenennenMethode::EintragManuell, UmbenennenMethode::Attribute,
    UmbenennenMethode::LeereDatei};

// Makes the two small captions that sit above the list and above the frames.
QLabel* Klein(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setFont(Tahoma(8.25, true));
    return l;
}

}  // namespace

frmUmbenennen::frmUmbenennen(Programm& p, QWidget* besitzer)
    : KopfDialog(besitzer, QStringLiteral("Dateinamen oder Indexeinträge ändern"), 9900, 6900,
                 QStringLiteral("umbenennen"), QStringLiteral("dateinamen oder indexeinträge ändern"),
                 QStringLiteral("Ändern Sie Dateinamen oder Indexeinträge. So finden Sie schneller, was Sie suchen.")),
      p(p)
{
    ListeBauen();
    RahmenFormatBauen();
    RahmenErsetzenBauen();
    RahmenFortlaufendBauen();
    RahmenSchreibweiseBauen();
    RahmenEinfacheBauen();
    RahmenIndexBauen();
    RahmenAttributeBauen();
    KnöpfeBauen();
}

void frmUmbenennen::ListeBauen()
{
    Klein(QStringLiteral("Wählen Sie eine Funktion"), this)->setGeometry(Rand, InhaltOben(), ListeBreite, 16);
    // The second caption sits over the frame column; its width is the dialog width less three
    // margins and the list.
    Klein(QStringLiteral("Wählen Sie Einstellungen für diese Funktion"), this)
        ->setGeometry(2 * Rand + ListeBreite, InhaltOben(), width() - 3 * Rand - ListeBreite, 16);
    lstFunktionen = new QListWidget(this);
    lstFunktionen->addItems({QStringLiteral("Umbenennen: Nach Index-Feldern"),
                             QStringLiteral("Umbenennen: Zeichen im Dateinamen ersetzen"),
                             QStringLiteral("Umbenennen: Fortlaufende Dateinamen erstellen"),
                             QStringLiteral("Umbenennen: Schreibweise des Dateinamens ändern"),
                             QStringLiteral("Umbenennen: Datei-Endung ändern"), QStringLiteral("Umbenennen: Manuell"),
                             QStringLiteral("Index-Eintrag ändern - nicht umbenennen: Zeichen ersetzen"),
                             QStringLiteral("Index-Eintrag ändern - nicht umbenennen: Manuell"),
                             QStringLiteral("Zusatzfunktion: Datei-Attribute ändern"),
                             QStringLiteral("Zusatzfunktion: Datei durch leere Datei mit anderer Endung ersetzen")});
    lstFunktionen->setWordWrap(true);
    // The list starts 18 pixels below the content top, just under the 16-pixel caption, and stops
    // 8 pixels above the buttons (26 = 18 + 8). Rahmen gives each frame the same vertical extent.
    lstFunktionen->setGeometry(Rand, InhaltOben() + 18, ListeBreite, KnopfOben() - InhaltOben() - 26);
    // Die Wahl zählt, nicht die aktuelle Zeile: die setzt Qt schon, wenn die
    // Liste beim Öffnen den Fokus bekommt, ohne dass eine Zeile gewählt ist.
    connect(lstFunktionen, &QListWidget::itemSelectionChanged, this, [this] { lstFunktionen_Click(); });
}

// Each call appends a new hidden frame to fraOptionen, so the order of calls decides which list
// row shows which frame. It returns the frame's column layout with the wrapped description already
// at the top.
QVBoxLayout* frmUmbenennen::Rahmen(const QString& beschreibung)
{
    auto* rahmen = new QFrame(this);
    const int links = 2 * Rand + ListeBreite;
    rahmen->setGeometry(links, InhaltOben() + 18, width() - links - Rand, KnopfOben() - InhaltOben() - 26);
    rahmen->hide();
    fraOptionen.append(rahmen);
    auto* spalte = new QVBoxLayout(rahmen);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(beschreibung, rahmen);
    text->setWordWrap(true);
    spalte->addWidget(text);
    return spalte;
}

QLineEdit* frmUmbenennen::Eingabe(QVBoxLayout* rahmen, const QString& beschriftung, const QString& vorgabe)
{
    // Adds a wrapped caption and, below it, a line edit prefilled with vorgabe. Both are children
    // of the frame that owns the layout.
    auto* l = new QLabel(beschriftung, rahmen->parentWidget());
    l->setWordWrap(true);
    rahmen->addWidget(l);
    auto* feld = new QLineEdit(vorgabe, rahmen->parentWidget());
    rahmen->addWidget(feld);
    return feld;
}

QCheckBox* frmUmbenennen::Kästchen(QVBoxLayout* rahmen, const QString& text)
{
    auto* k = new QCheckBox(rahmen->parentWidget());
    // Ein Kästchen bricht seinen Text nicht selbst um: Zeilen nach der Breite des Rahmens.
    const QFontMetrics maß(k->font());
    // Width available for the text: the frame width less 30 pixels, which leaves room for the
    // check indicator.
    const int breite = rahmen->parentWidget()->width() - 30;
    QStringList zeilen{QString()};
    // Greedy wrapping: each word is added to the current line unless the line would then be wider
    // than breite, in which case the word starts a new line. The first word of a line always stays
    // on that line, so a single word wider than breite gets a line of its own and no line is ever
    // empty.
    for (const QString& wort : text.split(QLatin1Char(' '))) {
        const QString länger = zeilen.last().isEmpty() ? wort : zeilen.last() + QLatin1Char(' ') + wort;
        if (!zeilen.last().isEmpty() && maß.horizontalAdvance(länger) > breite)
            zeilen.append(wort);
        else
            zeilen.last() = länger;
    }
    k->setText(zeilen.join(QLatin1Char('\n')));
    rahmen->addWidget(k);
    return k;
}

void frmUmbenennen::RahmenFormatBauen()
{
    QVBoxLayout* r = Rahmen(QStringLiteral("Es werden Dateien nach einem Schema umbenannt. Geben Sie Variablen ein, die "
                                           "beim Umbenennen durch Daten ersetzt werden."));
    // Voreinstellen overwrites this default from the settings before each show.
    txtFormat = Eingabe(r, QStringLiteral("Hinweis: Sie können hier volle (z.B. '/%Interpret%/%Titel%') oder relative "
                                          "Pfade (z.B. %Jahr%/%Dateiname%) eingeben."),
                        QStringLiteral("%Interpret% - %Titel%"));
    r->addWidget(new QLabel(QStringLiteral("Verwenden Sie folgende Variablen:"), r->parentWidget()));
    txtVariablen = new QPlainTextEdit(r->parentWidget());
    txtVariablen->setReadOnly(true);
    // Stretch factor 1 gives the variable list all of the frame's remaining height.
    r->addWidget(txtVariablen, 1);
}

void frmUmbenennen::RahmenErsetzenBauen()
{
    QVBoxLayout* r = Rahmen(QStringLiteral("Es werden Zeichen im Dateinamen durch andere ersetzt. Erstellen Sie Ordner "
                                           "durch Einfügen des Zeichens '/'."));
    txtErsetzen = Eingabe(r, QStringLiteral("Diese Zeichenfolge suchen"));
    txtErsetzenDurch = Eingabe(r, QStringLiteral("und durch diese ersetzen"));
    chkErsetzenAuchPfad = Kästchen(r, auchPfadText);
    r->addStretch();
}

void frmUmbenennen::RahmenFortlaufendBauen()
{
    QVBoxLayout* r = Rahmen(QStringLiteral("Es werden neue Dateinamen aus den Textbausteinen, die Sie unten eingeben, "
                                           "erstellt. Wenn ein Dateiname bereits besteht, wird ein neuer erzeugt und "
                                           "dieser versucht. Erstellen Sie Ordner durch Einfügen des Zeichens '/'."));
    txtFortlaufendBasis1 = Eingabe(r, QStringLiteral("Dateiname soll anfangen mit"));
    txtFortlaufendZählen1 =
        Eingabe(r, QStringLiteral("Dazwischen soll eine Zahl stehen. Mit dem Hochzählen anfangen bei"));
    txtFortlaufendBasis2 = Eingabe(r, QStringLiteral("Dateiname soll enden mit"));
    r->addStretch();
}

void frmUmbenennen::RahmenSchreibweiseBauen()
{
    QVBoxLayout* r = Rahmen(QStringLiteral("Sie können hier die Schreibweise des Dateinamens ändern. 'Klein, ersten "
                                           "Buchstaben groß' schreibt den ersten Buchstaben im Wort groß."));
    QWidget* eltern = r->parentWidget();
    optGrossschreibung = new QRadioButton(QStringLiteral("&GROßSCHREIBUNG"), eltern);
    optKleinschreibung = new QRadioButton(QStringLiteral("&kleinschreibung"), eltern);
    optKleinErstenGross = new QRadioButton(QStringLiteral("Klein, ersten Buchstaben groß"), eltern);
    optKleinWörterGross = new QRadioButton(QStringLiteral("Klein, Wörter groß"), eltern);
    // The four buttons share the frame as their parent, so Qt makes them mutually exclusive.
    for (QRadioButton* o : {optGrossschreibung, optKleinschreibung, optKleinErstenGross, optKleinWörterGross})
        r->addWidget(o);
    // Initial choice only; Voreinstellen later checks one of the other three buttons.
    optKleinWörterGross->setChecked(true);
    r->addStretch();
}

void frmUmbenennen::RahmenEinfacheBauen()
{
    QVBoxLayout* r = Rahmen(QStringLiteral("Sie können hier die Datei-Endung (z.B. 'mp3') ändern. Das Ändern der "
                                           "Datei-Endung bewirkt keine Konvertierung des Dateiformates in ein anderes."));
    txtDateiendung = Eingabe(r, QStringLiteral("Die neue Dateiendung soll sein"), QStringLiteral("mp3"));
    r->addStretch();
    // This frame is for row 5 (manual rename) and has only its description.
    Rahmen(QStringLiteral("Es wird Ihnen für jede Datei ein Eingabefeld angezeigt, in der Sie den Dateinamen ändern "
                          "können. Erstellen Sie Ordner durch Einfügen des Zeichens '/'."))
        ->addStretch();
}

void frmUmbenennen::RahmenIndexBauen()
{
    QVBoxLayout* r = Rahmen(QStringLiteral("Es werden Zeichen im gespeicherten Dateinamen durch andere ersetzt. Dabei "
                                           "werden keine Dateien umbenannt."));
    txtIndexErsetzen = Eingabe(r, QStringLiteral("Diese Zeichenfolge suchen"));
    txtIndexErsetzenDurch = Eingabe(r, QStringLiteral("und durch diese ersetzen"));
    chkIndexErsetzenAuchPfad = Kästchen(r, auchPfadText);
    chkIndexErsetzenVorherLeeren = Kästchen(r, vorherLeerenText);
    r->addStretch();
    // Frame for row 7 (manual index edit); the frame above is for row 6.
    QVBoxLayout* m = Rahmen(QStringLiteral("Es wird für jede Datei ein Eingabefeld angezeigt, in dem Sie den im Index "
                                           "gespeicherten ändern können. Dabei werden keine Dateien umbenannt."));
    chkIndexÄndernVorherLeeren = Kästchen(m, vorherLeerenText);
    m->addStretch();
}

void frmUmbenennen::RahmenAttributeBauen()
{
    QVBoxLayout* r = Rahmen(QStringLiteral("Es werden Datei-Attribute geändert. Diese geben an, wie eine Datei genutzt "
                                           "werden sollte."));
    r->addWidget(new QLabel(QStringLiteral("Folgende Attribute übernehmen"), r->parentWidget()));
    chkAttributSchreibschutz = Kästchen(r, QStringLiteral("&Schreibschutz"));
    chkAttributVersteckt = Kästchen(r, QStringLiteral("&Versteckt"));
    chkAttributArchiv = Kästchen(r, QStringLiteral("A&rchiv"));
    chkAttributSystem = Kästchen(r, QStringLiteral("S&ystem"));
    r->addStretch();
    // Frame for row 9; the attribute frame above is for row 8.
    QVBoxLayout* l = Rahmen(QStringLiteral("Es werden Dateien durch leere Dateien mit einer anderen Datei-Endung "
                                           "ersetzt. Der Datei-Inhalt geht dabei verloren!"));
    // Voreinstellen does not set this field, so after the first show it keeps whatever the user
    // typed last.
    txtErsetzenEndung = Eingabe(l, QStringLiteral("Neue Datei-Endung"), QStringLiteral("inanderemordner"));
    l->addStretch();
}

void frmUmbenennen::KnöpfeBauen()
{
    OkAbbrechenReihe(cmdOk, cmdAbbrechen, [this] { cmdOk_Click(); }, [this] { cmdAbbrechen_Click(); });
}

void frmUmbenennen::Voreinstellen()
{
    // Only the fields set here are reset on each show. The index fields, the path check boxes and
    // the empty-file extension keep their last values, because UmbenennenZeigen reuses the dialog.
    const EinstellungenZustand& e = p.einstellungen;
    txtFormat->setText(e.strEinstellungenUmbenennenEingabeID3);
    txtFortlaufendBasis1->setText(e.strEinstellungenUmbenennenEingabeNeuAnfang);
    txtFortlaufendZählen1->setText(e.strEinstellungenUmbenennenEingabeNeuZahl);
    txtFortlaufendBasis2->setText(e.strEinstellungenUmbenennenEingabeNeuEnde);
    txtErsetzen->setText(e.strEinstellungenUmbenennenEingabeErsetzenText);
    txtErsetzenDurch->setText(e.strEinstellungenUmbenennenEingabeErsetzenDurch);
    // An attribute setting is stored as 1 when checked; any other value leaves its box unchecked.
    chkAttributArchiv->setChecked(e.intEinstellungenUmbenennenAttributeA == 1);
    chkAttributSchreibschutz->setChecked(e.intEinstellungenUmbenennenAttributeR == 1);
    chkAttributSystem->setChecked(e.intEinstellungenUmbenennenAttributeS == 1);
    chkAttributVersteckt->setChecked(e.intEinstellungenUmbenennenAttributeH == 1);
    // "Klein, Wörter groß" wird nie vorgewählt, auch nicht nach einem Lauf damit.
    const qint16 schreibweise = e.intEinstellungenUmbenennenEingabeSchreibweise;
    (schreibweise == 1 ? optKleinschreibung : schreibweise == 2 ? optGrossschreibung : optKleinErstenGross)
        ->setChecked(true);
    txtDateiendung->setText(e.strEinstellungenUmbenennenEingabeDateiEndung);
    // Collects one "%Name% " for each column name, skipping user-defined columns. For example, the
    // columns Interpret and Titel give "%Interpret% %Titel% ".
    QString variablen;
    for (const QString& name : p.konstanten.Spaltennamen)
        if (!name.contains(QLatin1String("Benutzerdefiniert")))
            variablen += QLatin1Char('%') + name + QStringLiteral("% ");
    txtVariablen->setPlainText(variablen);
}

int frmUmbenennen::GewähltePosition() const
{
    const QListWidgetItem* zeile = lstFunktionen->currentItem();
    // A row counts only if it is both the current item and selected; otherwise the result is -1.
    return zeile && zeile->isSelected() ? lstFunktionen->currentRow() : -1;
}

void frmUmbenennen::lstFunktionen_Click()
{
    const int gewählt = GewähltePosition();
    // Shows only the frame at the chosen index; with -1 every frame is hidden.
    for (int i = 0; i < fraOptionen.size(); ++i)
        fraOptionen[i]->setVisible(i == gewählt);
}

std::optional<UmbenennenEingaben> frmUmbenennen::EingabenLesen(QString& meldung) const
{
    const int position = GewähltePosition();
    // This also covers -1, meaning nothing is chosen.
    if (position < 0 || position > 9) {
        meldung = QStringLiteral("Bitte wählen Sie eine Funktion aus der Liste.");
        return std::nullopt;
    }
    UmbenennenEingaben e;
    // The shared fields are filled for every function; the switch below adds the function-specific
    // ones and checks them.
    e.methode = methodeDerPosition[position];
    e.vorlage = txtFormat->text();
    e.neueEndung = txtDateiendung->text();
    e.präfix = txtFortlaufendBasis1->text();
    e.suffix = txtFortlaufendBasis2->text();
    e.schreibgeschützt = chkAttributSchreibschutz->isChecked();
    e.versteckt = chkAttributVersteckt->isChecked();
    e.archiv = chkAttributArchiv->isChecked();
    e.system = chkAttributSystem->isChecked();
    e.leereEndung = txtErsetzenEndung->text();
    // A failed check only sets meldung and lets the case finish. The test after the switch turns
    // any non-empty message into nullopt. Rows 5 and 8 have nothing to check.
    switch (position) {
    case 0:
        if (e.vorlage.isEmpty())
            meldung = QStringLiteral("Es wurde kein Format bei der ID3-Umbenennung angegeben.");
        break;
    case 1:
        if (txtErsetzen->text().isEmpty())
            meldung = QStringLiteral("Das Feld für die Ersetzen-Formatierung ist leer.");
        e.suchen = txtErsetzen->text();
        e.ersetzen = txtErsetzenDurch->text();
        e.option = chkErsetzenAuchPfad->isChecked() ? 1 : 0;
        break;
    case 2:
        if (txtFortlaufendZählen1->text().isEmpty())
            meldung = QStringLiteral("Es wurde keine Start-Zeichenfolge bei der fortlaufenden Umbenennung angegeben.");
        else if (ZahlTextErhöhen(txtFortlaufendZählen1->text()).isEmpty())
            meldung = QStringLiteral("Die Start-Zeichenfolge bei der fortlaufenden Umbenennung muss eine Zahl sein.");
        e.startzahl = txtFortlaufendZählen1->text();
        break;
    case 3:
        // Codes: 2 upper case, 1 lower case, 3 first letter capital, 4 every word capital.
        // Voreinstellen reads codes 1 and 2 the same way. The value is 0 only if no button is
        // checked.
        e.option = optGrossschreibung->isChecked() ? 2
            : optKleinschreibung->isChecked()      ? 1
            : optKleinErstenGross->isChecked()     ? 3
            : optKleinWörterGross->isChecked()     ? 4
                                                   : 0;
        if (e.option == 0)
            meldung = QStringLiteral("Bitte markieren Sie, ob Sie den Dateinamen in Groß- oder in Kleinschreibung "
                                     "ändern wollen.");
        break;
    case 4:
        if (e.neueEndung.isEmpty())
            meldung = QStringLiteral("Bitte geben Sie eine neue Datei-Endung ein.");
        break;
    case 6:
        if (txtIndexErsetzen->text().isEmpty())
            meldung = QStringLiteral("Das Feld für die IndexErsetzen-Formatierung ist leer.");
        e.suchen = txtIndexErsetzen->text();
        e.ersetzen = txtIndexErsetzenDurch->text();
        e.option = chkIndexErsetzenAuchPfad->isChecked() ? 1 : 0;
        e.vorherLeeren = chkIndexErsetzenVorherLeeren->isChecked();
        break;
    case 7: e.vorherLeeren = chkIndexÄndernVorherLeeren->isChecked(); break;
    case 9:
        if (e.leereEndung.isEmpty())
            meldung = QStringLiteral("Bitte geben Sie eine neue Datei-Endung ein.");
        break;
    default: break;
    }
    // meldung comes from the caller and is expected to be empty on entry, because any text in it
    // means failure here.
    if (!meldung.isEmpty())
        return std::nullopt;
    return e;
}

void frmUmbenennen::cmdOk_Click()
{
    QString meldung;
    std::optional<UmbenennenEingaben> e = EingabenLesen(meldung);
    if (!e) {
        p.ui.Meldung(meldung, MeldungsSymbol::Information);
        return;
    }
    // The dialog is hidden and ends with result 1 before the function runs, so it is off screen
    // during the run. The exec in UmbenennenZeigen returns only once this handler has finished.
    hide();
    done(1);
    e->dateinameFragen = DateinameFragenÜber(parentWidget());
    // Runs over whatever entries are selected in the main window at this moment.
    UmbenennenAusführen(p, GewählteEinträge(p), *e);
    // Settings are saved only after valid input and a completed run; cancelling leaves them
    // unchanged.
    EinstellungenSpeichern(*e);
    // Brings the main window back to the front, because the dialog is already hidden.
    if (parentWidget())
        parentWidget()->activateWindow();
}

void frmUmbenennen::EinstellungenSpeichern(const UmbenennenEingaben& e)
{
    EinstellungenZustand& s = p.einstellungen;
    s.strEinstellungenUmbenennenEingabeID3 = txtFormat->text();
    s.strEinstellungenUmbenennenEingabeNeuAnfang = txtFortlaufendBasis1->text();
    s.strEinstellungenUmbenennenEingabeNeuZahl = txtFortlaufendZählen1->text();
    s.strEinstellungenUmbenennenEingabeNeuEnde = txtFortlaufendBasis2->text();
    s.strEinstellungenUmbenennenEingabeErsetzenText = txtErsetzen->text();
    s.strEinstellungenUmbenennenEingabeErsetzenDurch = txtErsetzenDurch->text();
    s.intEinstellungenUmbenennenEingabeSchreibweise = e.option;
    s.strEinstellungenUmbenennenEingabeDateiEndung = txtDateiendung->text();
    s.intEinstellungenUmbenennenAttributeA = chkAttributArchiv->isChecked() ? 1 : 0;
    s.intEinstellungenUmbenennenAttributeH = chkAttributVersteckt->isChecked() ? 1 : 0;
    s.intEinstellungenUmbenennenAttributeR = chkAttributSchreibschutz->isChecked() ? 1 : 0;
    s.intEinstellungenUmbenennenAttributeS = chkAttributSystem->isChecked() ? 1 : 0;
    s.intEinstellungenUmbenennenErsetzenPfadVerwenden = chkErsetzenAuchPfad->isChecked() ? 1 : 0;
}

void frmUmbenennen::cmdAbbrechen_Click()
{
    hide();
    // Result 0 marks the dialog as cancelled; reject routes Esc here as well.
    done(0);
}

void UmbenennenZeigen(Programm& p, QWidget* hauptfenster)
{
    // Einer je Hauptfenster: er behält Wahl und Eingaben zwischen zwei Läufen.
    frmUmbenennen* f = hauptfenster ? hauptfenster->findChild<frmUmbenennen*>(QStringLiteral("frmUmbenennen"),
                                                                             Qt::FindDirectChildrenOnly)
                                    : nullptr;
    // On the first call the dialog is created as a child of the main window. Its object name lets
    // findChild, which looks only at direct children, find the same instance next time.
    if (!f) {
        f = new frmUmbenennen(p, hauptfenster);
        f->setObjectName(QStringLiteral("frmUmbenennen"));
    }
    // Runs on every call, even when there is no selection and the dialog is not shown.
    f->Voreinstellen();
    // Without at least one selected row the dialog is not shown at all.
    if (p.hauptfenster.AuswahlAnzahl >= 1)
        f->exec();
    // Without a main window the dialog has no parent to own it, so it is deleted and keeps no
    // state for the next call.
    if (!hauptfenster)
        delete f;
}
