#include "frmMain.h"
#include "HauptfensterTeile.h"

#include "widgets/Bausteine.h"
#include "SuchfeldAnbindung.h"
#include "search/Suchfeld.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "search/Ergebnisliste.h"
#include "common/Einstellungen.h"
#include "search/SuchZustand.h"
#include "search/frmSucheErweitert.h"
#include "search/frmSucheErweitertHinzufuegen.h"
#include "search/frmSucheTextbasiert.h"
#include "AutoCompleteForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

// Der Bereich "Index durchsuchen": Feldwahl, Suchtext, Verweise und Dateizähler.
void frmMain::SuchbereichBauen()
{
    fraLinks4 = Rahmen(fraKnöpfeLinks);
    AufgabenbereichBauen(fraLinks4, SuchbereichHöhe - 180, QStringLiteral(" Index durchsuchen"), [this] { imgBildXP2_Click(); },
                         shpLinks4, shpSucheÜberschrift, lblSucheÜberschrift, imgBildXP2);
    cboSuche = new QComboBox(fraLinks4);
    cboSuche->addItems(SuchfeldNamen());
    cboSuche->setMaxVisibleItems(24);
    cboSuche->setGeometry(8, 360 / 15, 1950 / 15, 22);
    txtSongname = new QComboBox(fraLinks4);
    txtSongname->setEditable(true);
    // Das Ergänzen besorgt das Suchfeld selbst, und Eingabe fügt nichts in die Liste ein.
    txtSongname->setCompleter(nullptr);
    txtSongname->setInsertPolicy(QComboBox::NoInsert);
    txtSongname->setGeometry(8, 780 / 15, 1950 / 15, 22);
    // Untereinander: nebeneinander passten beide nur in einer Schrift, die kaum zu lesen wäre.
    cmdSucheLöschen = verweis(QStringLiteral("cmdSucheLöschen"), QStringLiteral("Löschen"), fraLinks4, 150, 1110, 1850);
    cmdSucheMehr
        = verweis(QStringLiteral("cmdSucheMehr"), QStringLiteral("Erweiterte Suche"), fraLinks4, 150, 1320, 1850);
    lblDateiAnzahl = new QLabel(fraLinks4);
    lblDateiAnzahl->setTextFormat(Qt::PlainText);
    // Zwei ganze Zeilen unter den Verweisen, in der Schrift des Bereichs. Sie
    // nutzen die ganze Breite der Fläche: siebenstellige Zahlen passen nur so
    // ohne allzu kleine Schrift hinein.
    lblDateiAnzahl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDateiAnzahl->setGeometry(4, 1530 / 15, (2085 - 45) / 15 - 4, 2 * QFontMetrics(lblDateiAnzahl->font()).height());
}

// Die Vorschläge liegen über der Ergebnisliste: nach ihr bauen.
void frmMain::SuchVorschlägeBauen()
{
    fraSuchVorschläge = Rahmen(fläche);
    lblSuchVorschlägeÜberschrift = new QLabel(fraSuchVorschläge);
    lblSuchVorschlägeÜberschrift->setTextFormat(Qt::PlainText);
    lblSuchVorschlägeÜberschrift->move(3, 6);
    lstSuchVorschläge = new QListWidget(fraSuchVorschläge);
    // Der Verweis liegt auf dem Platz der Liste; die Liste deckt ihn zu, wenn sie sichtbar ist.
    cmdSuchVorschlägeAnzeigen = verweis(QStringLiteral("cmdSuchVorschlägeAnzeigen"),
                                        QStringLiteral("Klicken Sie hier, um Such-Vorschläge anzuzeigen"),
                                        fraSuchVorschläge, 45, 360, 5505);
    cmdSuchVorschlägeAnzeigen->lower();
    fraSuchVorschläge->hide();
}

void frmMain::SuchfeldAnschließen()
{
    suchfeld_ = SuchfeldAnbindungFür(*this, p);
    SuchZustand& s = p.suche;
    s.oberfläche = suchfeld_.get();
    s.SuchtextLesen = [this] { return txtSongname->currentText(); };
    s.SuchfeldAktiv = [this] { return cboSuche->isEnabled(); };
    s.SuchTimerStoppen = [this] { tmrListe.stop(); };
    tmrListe.setSingleShot(true);
    tmrListe.setInterval(600);
    connect(&tmrListe, &QTimer::timeout, this, [this] { tmrListe_Timer(); });

    connect(cboSuche, &QComboBox::currentIndexChanged, this, [this] { cboSuche_Click(); });
    // Nur was der Benutzer ins Feld tippt, kommt als Änderung an; Texte aus
    // dem Programm setzen das Suchfeld selbst in Gang.
    connect(txtSongname->lineEdit(), &QLineEdit::textEdited, this,
            [this] { SuchtextGeändert(p, *suchfeld_, SuchtextAnlass::Getippt); });
    connect(txtSongname, &QComboBox::activated, this, [this] { txtSongname_Click(); });
    // Den Fokus hält die Combobox, nicht ihre Zeile: sie bekommt die Tasten und
    // reicht sie an der Zeile und deren Filtern vorbei weiter.
    txtSongname->installEventFilter(this);
    cboSuche->installEventFilter(this);
    connect(lstSuchVorschläge, &QListWidget::itemClicked, this, [this] { lstSuchVorschläge_Click(); });
    for (QWidget* w : {static_cast<QWidget*>(fraSucheBuchstaben), static_cast<QWidget*>(fraSuchVorschläge)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void frmMain::cboSuche_Click()
{
    SuchfeldGewählt(p, *suchfeld_);
}

void frmMain::cboSuche_KeyDown(int tastencode, int umschalt)
{
    SperreUmschalten(p, true, tastencode, umschalt, [this] { SperreAnzeigen(); });
}

void frmMain::txtSongname_Change()
{
    SuchtextGeändert(p, *suchfeld_, SuchtextAnlass::Programm);
}

void frmMain::txtSongname_Click()
{
    txtSongname_Change();
}

void frmMain::txtSongname_KeyDown(int tastencode, int umschalt)
{
    SuchtextTaste(p, *suchfeld_, tastencode,
                  [&] { SperreUmschalten(p, true, tastencode, umschalt, [this] { SperreAnzeigen(); }); });
}

void frmMain::tmrListe_Timer()
{
    Suchlauf(p, *suchfeld_);
}

void frmMain::cmdSucheLöschen_Click()
{
    besucht(cmdSucheLöschen);
    SucheLöschen(p, *suchfeld_);
}

frmSucheErweitert& frmMain::sucheErweitertFenster()
{
    if (!sucheErweitert_) {
        sucheErweitert_ = new frmSucheErweitert(p, this);
        // Die Auswahlliste des Editors füllt und ergänzt wie die des Suchfelds.
        frmSucheErweitertHinzufügen& e = sucheErweitert_->editor();
        e.werteFüllen = [this](QListWidget* liste, const QString& feld, int füllen) {
            AutoCompleteFüllen(p, liste, feld, füllen, QString());
        };
        e.ergänzen = [this](const QString& text, QListWidget* liste, QLineEdit* feld) {
            AutoCompleteAusführen(p, text, liste, feld);
        };
        // Die Treffer der Mehrfachsuche gehen an den Player (ohne Umschalttaste) und an den Tag-Editor.
        sucheErweitert_->mehrfachsuche().abspielen = [this](const Feld<qint32>& einträge, QWidget*) {
            if (abspielen)
                abspielen(einträge, false, false, false, QString());
        };
        sucheErweitert_->mehrfachsuche().inPlaylist = [this](const Feld<qint32>& einträge, QWidget*) {
            if (abspielen)
                abspielen(einträge, true, false, false, QString());
        };
        sucheErweitert_->mehrfachsuche().infos = [this](const Feld<qint32>& einträge, QWidget* besitzer) {
            if (p.tagEditor.Starten)
                p.tagEditor.Starten(einträge, besitzer);
        };
        sucheErweitert_->mehrfachsuche().exportieren = [this](const Feld<qint32>& einträge, QWidget* besitzer) {
            ExportierenZeigen(einträge, besitzer);
        };
    }
    return *sucheErweitert_;
}

void frmMain::cmdSucheMehr_Click()
{
    besucht(cmdSucheMehr);
    sucheErweitertFenster().Zeigen();
}

void frmMain::SucheErweitertAusblenden()
{
    if (sucheErweitert_)
        sucheErweitert_->hide();
}

void frmMain::cmdSuchVorschlägeAnzeigen_Click()
{
    besucht(cmdSuchVorschlägeAnzeigen);
    cmdSuchVorschlägeAnzeigen->hide();
    // Klicks, die in diesem Moment ankommen, treffen ein gesperrtes Fenster.
    setEnabled(false);
    QApplication::processEvents();
    setEnabled(true);
    VorschlägeSuchen(p, *suchfeld_);
}

void frmMain::lstSuchVorschläge_Click()
{
    QListWidgetItem* gewählt = lstSuchVorschläge->currentItem();
    if (!gewählt || !gewählt->isSelected())
        return;
    const QString wort = gewählt->text();
    fraSuchVorschläge->hide();
    setEnabled(false);
    QApplication::processEvents();
    setEnabled(true);
    VorschlagGewählt(p, *suchfeld_, wort);
}

void frmMain::SucheStarten(int feldIndex, const QString& text)
{
    SucheVonAußen(p, *suchfeld_, feldIndex, text);
}

void frmMain::SucheWiederholen()
{
    ::SucheWiederholen(p, *suchfeld_);
}

void frmMain::SucheVoreinstellen()
{
    cboSuche->setCurrentIndex(0);
}

void frmMain::SuchtextFokus()
{
    if (txtSongname->isEnabled())
        txtSongname->setFocus();
}

void frmMain::DateiAnzahlAnzeigen()
{
    lblDateiAnzahl->setText(DateiAnzahlText(p, p.ergebnisliste).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Große Zahlen verkleinern die Schrift, statt das Ende der Zeilen abzuschneiden.
    SchriftEinpassen(lblDateiAnzahl, lblDateiAnzahl->width());
}
