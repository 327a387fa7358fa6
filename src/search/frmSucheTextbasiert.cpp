/*
 * Runs a batch of search queries, one per line, and shows what each one found. The input frame and
 * the results frame share one grid cell, and ResultateZeigen shows only one of them at a time.
 * Processing hands the query text to MehrfachsucheVerarbeiten and lists one row per query.
 * Selecting rows fills the detail list through MehrfachDetails; each detail row stores its index
 * entry number under EintragRolle. The four action buttons, and dragging files out of the detail
 * list, both read those stored numbers back from the selected detail rows.
 */
#include "frmSucheTextbasiert.h"

#include "common/Dateiliste.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "search/Mehrfachsuche.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Each detail row keeps its index entry number in this role, one above Qt::UserRole. Ausführen and
// the drag callback read it back with toInt().
constexpr int EintragRolle = Qt::UserRole + 1;

// Die Detailliste: gezogen werden die gewählten Dateien als Dateiliste, nur zum Kopieren.
class Dateiliste final : public QTreeWidget {
public:
    // The callback builds the MIME data only when a drag starts. DragOnly means nothing can be
    // dropped into this list.
    Dateiliste(QWidget* eltern, std::function<QMimeData*()> daten) : QTreeWidget(eltern), daten_(std::move(daten))
    {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
        setDefaultDropAction(Qt::CopyAction);
    }

protected:
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    // The item list Qt passes in is ignored. The callback reads the current selection straight
    // from the widget instead.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>&) const override { return daten_(); }
    // Whatever actions Qt offers, the drag is always started as a copy.
    void startDrag(Qt::DropActions) override { QTreeWidget::startDrag(Qt::CopyAction); }

private:
    std::function<QMimeData*()> daten_;
};

// The text is plain, so markup characters in the heading show as typed. The size is the 6.75 base
// scaled by 1.2, which is 8.1.
QLabel* Abschnitt(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Tahoma(6.75 * 1.2, true));
    return l;
}

// Sets a tree up as a flat list with one column per header label. Extended selection allows Ctrl
// and Shift multi-select. The same pointer is returned, so it can wrap a fresh new expression.
QTreeWidget* Berichtsliste(QTreeWidget* liste, const QStringList& spalten)
{
    liste->setColumnCount(int(spalten.size()));
    liste->setHeaderLabels(spalten);
    liste->setRootIsDecorated(false);
    liste->setUniformRowHeights(true);
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return liste;
}

}  // namespace

// The three build steps create the widgets that FensterAnordnen lays out and HandlerVerbinden
// connects, so they must run first. The dialog then opens in input mode, and KnöpfeAnwenden
// disables the action buttons because the detail list starts empty.
frmSucheTextbasiert::frmSucheTextbasiert(Programm& p, QWidget* besitzer) : QDialog(besitzer, FesterDialog), p(p)
{
    setObjectName(QStringLiteral("frmSucheTextbasiert"));
    setWindowTitle(QStringLiteral("Mehrfachsuche"));
    setModal(true);
    DialogGrundSetzen(this);
    KopfBauen();
    EingabeBauen();
    ResultateBauen();
    FensterAnordnen();
    HandlerVerbinden();
    ResultateZeigen(false);
    KnöpfeAnwenden();
}

void frmSucheTextbasiert::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label3 = DialogÜberschrift(QStringLiteral("mehrfachsuche"), this);
    Label4 = Fliesstext(QStringLiteral("Führen Sie schnell mehrere Such-Abfragen durch."), this);
    Label1 = Fliesstext(QStringLiteral("Hinweis: Haben Sie eine Liste mit Titeln, nach denen Sie jeweils einzeln im "
                                       "Index suchen müssten? Kein Problem, denn jetzt können Sie diese Aufgabe "
                                       "einfach erledigen lassen!"),
                        this);
}

void frmSucheTextbasiert::EingabeBauen()
{
    fraEingabe = new QWidget(this);
    lblIndexdatei = Abschnitt(QStringLiteral("Such-Abfragen"), fraEingabe);
    lblSuche = Fliesstext(QStringLiteral("Fügen Sie Such-Abfragen ein und klicken Sie auf 'Verarbeiten'. Trennen Sie "
                                         "diese durch Zeilenumbrüche."),
                          fraEingabe);
    txtAbfragen = new QPlainTextEdit(fraEingabe);
    txtAbfragen->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdVerarbeiten = new QPushButton(QStringLiteral("&Verarbeiten"), fraEingabe);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(lblIndexdatei);
    kopf->addWidget(Trennlinie(fraEingabe), 1);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(txtAbfragen, 1);
    reihe->addWidget(cmdVerarbeiten, 0, Qt::AlignBottom);
    auto* innen = new QVBoxLayout(fraEingabe);
    innen->setContentsMargins(0, 0, 0, 0);
    innen->addLayout(kopf);
    innen->addWidget(lblSuche);
    innen->addLayout(reihe, 1);
}

void frmSucheTextbasiert::ResultateBauen()
{
    fraResultate = new QFrame(this);
    fraResultate->setFrameShape(QFrame::NoFrame);
    Label5 = Abschnitt(QStringLiteral("Resultate"), fraResultate);
    lblResultate = Fliesstext(QStringLiteral("Hier sehen Sie die Resultate Ihrer Such-Abfragen. Klicken Sie darauf, um "
                                             "Details anzuzeigen."),
                              fraResultate);
    lstResultate = Berichtsliste(new QTreeWidget(fraResultate), {QStringLiteral("Abfrage"), QStringLiteral("Resultate")});
    lstResultate->header()->resizeSection(0, 230);
    cmdÄndern = new QPushButton(QStringLiteral("&Ändern"), fraResultate);
    Label6 = Fliesstext(QStringLiteral("Hier finden Sie Details zum aktuellen Resultat. Sie können mehrere Dateien "
                                       "gleichzeitig wählen, um die unteren Funktionen zu nutzen. Sie können auch "
                                       "Drag & Drop verwenden."),
                        fraResultate);
    // The lambda reads lstResultateDetails only when a drag starts, and by then the member has
    // been assigned.
    lstResultateDetails = Berichtsliste(new Dateiliste(fraResultate, [this] { return lstResultateDetails_OLEStartDrag(); }),
                                        {QStringLiteral("Dateiname")});
    cmdInfos = new QPushButton(QStringLiteral("&Datei-Infos"), fraResultate);
    cmdAbspielen = new QPushButton(QStringLiteral("A&bspielen"), fraResultate);
    cmdInPlaylist = new QPushButton(QStringLiteral("&In Playlist"), fraResultate);
    cmdExport = new QPushButton(QStringLiteral("&Export"), fraResultate);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(Label5);
    kopf->addWidget(Trennlinie(fraResultate), 1);
    auto* oben = new QHBoxLayout;
    oben->addWidget(lstResultate, 1);
    oben->addWidget(cmdÄndern, 0, Qt::AlignBottom);
    auto* aktionen = new QHBoxLayout;
    for (QPushButton* k : {cmdInfos, cmdAbspielen, cmdInPlaylist, cmdExport})
        aktionen->addWidget(k);
    aktionen->addStretch();
    auto* innen = new QVBoxLayout(fraResultate);
    innen->setContentsMargins(0, 0, 0, 0);
    innen->addLayout(kopf);
    innen->addWidget(lblResultate);
    innen->addLayout(oben, 1);
    innen->addWidget(Label6);
    innen->addWidget(lstResultateDetails, 1);
    innen->addLayout(aktionen);
}

void frmSucheTextbasiert::FensterAnordnen()
{
    cmdOk = new QPushButton(QStringLiteral("&Schließen"), this);
    cmdOk->setDefault(true);
    // Der Ergebnisbereich liegt über dem Eingabebereich, in derselben Zelle.
    auto* mitte = new QGridLayout;
    mitte->addWidget(fraEingabe, 0, 0);
    // Both frames go into cell 0,0, one on top of the other. Only the one that ResultateZeigen
    // left visible takes space.
    mitte->addWidget(fraResultate, 0, 0);
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addWidget(Label1);
    alles->addLayout(mitte, 1);
    alles->addLayout(KnopfReiheRechts({cmdOk}, 90));
    // The dialog is at least 560 by 470. It grows only if the layout's minimum size is larger.
    setFixedSize(QSize(560, 470).expandedTo(alles->totalMinimumSize()));
}

void frmSucheTextbasiert::HandlerVerbinden()
{
    connect(cmdVerarbeiten, &QPushButton::clicked, this, [this] { cmdVerarbeiten_Click(); });
    connect(lstResultate, &QTreeWidget::itemSelectionChanged, this, [this] { lstResultate_MouseUp(); });
    connect(cmdAbspielen, &QPushButton::clicked, this, [this] { cmdAbspielen_Click(); });
    connect(cmdInPlaylist, &QPushButton::clicked, this, [this] { cmdInPlaylist_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdInfos, &QPushButton::clicked, this, [this] { cmdInfos_Click(); });
    connect(cmdÄndern, &QPushButton::clicked, this, [this] { cmdÄndern_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void frmSucheTextbasiert::ResultateZeigen(bool zeigen)
{
    fraResultate->setVisible(zeigen);
    fraEingabe->setVisible(!zeigen);
}

void frmSucheTextbasiert::cmdVerarbeiten_Click()
{
    // Jeder sichtbare Zeilenumbruch des Eingabefelds trennt zwei Abfragen.
    QString text = txtAbfragen->toPlainText();
    // Any existing CRLF is first turned into LF, so the next step does not make CR CR LF. Then
    // every LF becomes CRLF. For example, "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The whole dialog is disabled while the queries run, so no second click or edit can happen
    // during processing.
    setEnabled(false);
    const std::optional<QList<MehrfachResultat>> resultate = MehrfachsucheVerarbeiten(p, text);
    // If processing returns nothing, the view and the old result rows stay as they were. Otherwise
    // the dialog switches to results and replaces the rows.
    if (resultate) {
        ResultateZeigen(true);
        lstResultate->clear();
        QList<QTreeWidgetItem*> zeilen;
        for (const MehrfachResultat& r : *resultate)
            zeilen << new QTreeWidgetItem(QStringList{r.abfrage, r.resultat});
        lstResultate->addTopLevelItems(zeilen);
    }
    setEnabled(true);
    // This runs after re-enabling, to refill the details for whatever selection the fresh list now
    // has.
    if (resultate)
        lstResultate_MouseUp();
}

void frmSucheTextbasiert::lstResultate_MouseUp()
{
    QList<int> zeilen;
    for (int i = 0; i < lstResultate->topLevelItemCount(); ++i)
        if (lstResultate->topLevelItem(i)->isSelected())
            zeilen << i + 1;
    lstResultateDetails->clear();
    QList<QTreeWidgetItem*> details;
    for (const qint32 e : MehrfachDetails(p, zeilen)) {
        // The entry number is stored even when IndexPfade has no valid slot for it. Such a row
        // simply shows an empty file name.
        auto* zeile = new QTreeWidgetItem(QStringList{p.index.IndexPfade.gültig(e) ? p.index.IndexPfade[e] : QString()});
        zeile->setData(0, EintragRolle, e);
        details << zeile;
    }
    lstResultateDetails->addTopLevelItems(details);
    // The detail count has changed, so the button states must be worked out again.
    KnöpfeAnwenden();
}

void frmSucheTextbasiert::KnöpfeAnwenden()
{
    // A button is enabled only when the detail list has rows and its Aktion is set. The "not yet
    // available" tooltip depends only on whether the Aktion is set.
    const bool details = lstResultateDetails->topLevelItemCount() > 0;
    const std::pair<QPushButton*, const Aktion*> knöpfe[] = {
        {cmdAbspielen, &abspielen}, {cmdInPlaylist, &inPlaylist}, {cmdExport, &exportieren}, {cmdInfos, &infos}};
    for (const auto& [knopf, aktion] : knöpfe) {
        knopf->setEnabled(details && bool(*aktion));
        knopf->setToolTip(*aktion ? QString() : NochNichtVerfügbarHinweis());
    }
}

void frmSucheTextbasiert::Ausführen(const Aktion& aktion)
{
    QList<qint32> gewählt;
    for (int i = 0; i < lstResultateDetails->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* z = lstResultateDetails->topLevelItem(i); z->isSelected())
            gewählt << z->data(0, EintragRolle).toInt();
    // The flag tells MehrfachAktionsEinträge whether the detail list is empty. When it returns
    // nullopt, no action runs.
    const std::optional<Feld<qint32>> einträge =
        MehrfachAktionsEinträge(p, lstResultateDetails->topLevelItemCount() == 0, gewählt);
    // The Aktion is checked again because a button click can arrive for an action that is not set.
    if (einträge && aktion)
        aktion(*einträge, this);
}

void frmSucheTextbasiert::cmdAbspielen_Click()
{
    Ausführen(abspielen);
}

void frmSucheTextbasiert::cmdInPlaylist_Click()
{
    Ausführen(inPlaylist);
}

void frmSucheTextbasiert::cmdExport_Click()
{
    Ausführen(exportieren);
}

void frmSucheTextbasiert::cmdInfos_Click()
{
    Ausführen(infos);
}

QMimeData* frmSucheTextbasiert::lstResultateDetails_OLEStartDrag()
{
    Feld<qint32> gewählt;
    for (int i = 0; i < lstResultateDetails->topLevelItemCount(); ++i) {
        QTreeWidgetItem* z = lstResultateDetails->topLevelItem(i);
        if (z->isSelected())
            gewählt.anhängen(z->data(0, EintragRolle).toInt());
    }
    return DateilisteDaten(p, gewählt);
}

void frmSucheTextbasiert::cmdÄndern_Click()
{
    // Only the view switches back. The query text and the result rows stay, so the user can edit
    // the text and process it again.
    ResultateZeigen(false);
}

void frmSucheTextbasiert::cmdOk_Click()
{
    hide();
    // Closing always ends with Accepted; the dialog has no path that reports rejection.
    done(QDialog::Accepted);
}

void frmSucheTextbasiert::reject()
{
    // Escape goes through the same path as the close button.
    cmdOk_Click();
}

void frmSucheTextbasiert::closeEvent(QCloseEvent* e)
{
    // The window's close box is ignored. The dialog closes only through Schließen or Escape.
    e->ignore();
}
