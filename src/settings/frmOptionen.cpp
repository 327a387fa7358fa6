/*
 * Builds and runs the modal "Programm-Optionen" dialog. The constructor creates the header, the
 * eight page buttons and frames, the pages and the layout, then connects every handler. Öffnen
 * fills the controls from the settings through OptionenAusEinstellungen and WerteZeigen, then runs
 * the modal loop in Zeigen. "&Ok" reads everything back through Werte, checks it with
 * OptionenPrüfen and passes it to OptionenÜbernehmen. Until then the dialog holds state that no
 * control carries: the colour profile and list font being edited, any password chosen in this
 * opening, and a guard that stops programmatic changes of the lock box from asking questions.
 */
#include "frmOptionen.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "widgets/Bausteine.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Die Seitenknöpfe von oben nach unten: Beschriftung und Nummer der Seite.
struct Seitenknopf {
    const char16_t* text;
    int seite;
};
// The array order is the order on screen, while seite indexes optOptionen and fraOptionen, so
// "Datei-TAGs" sits second in the column but shows frame 4. Each page number from 0 to 7 appears
// exactly once, which the loops over i < 8 rely on to find every optOptionen slot filled.
constexpr Seitenknopf seitenknöpfe[] = {
    {u"Allgemeines", 0}, {u"Datei-TAGs", 4}, {u"Audio", 1}, {u"Anzeigen", 2},
    {u"Farben", 3},      {u"Sicherheit", 5}, {u"Suche", 6}, {u"CDDB", 7},
};

QColor Farbe(quint32 nummer)
{
    return FarbeAlsQColor(nummer);
}

// Copies the widget's palette, changes one colour role and sets the palette back; the default role
// colours the text of a label.
void Textfarbe(QWidget* w, quint32 nummer, QPalette::ColorRole rolle = QPalette::WindowText)
{
    QPalette pal = w->palette();
    pal.setColor(rolle, Farbe(nummer));
    w->setPalette(pal);
}

} // namespace

// HandlerVerbinden connects controls made by the page builders, so it runs after all of them. The
// final call checks a button and shows page 0 from the start.
frmOptionen::frmOptionen(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
{
    setWindowTitle(QStringLiteral("Programm-Optionen"));
    setModal(true);
    DialogGrundSetzen(this);

    KopfBauen();
    SeitenknöpfeBauen();
    SeiteAllgemeinesBauen();
    SeiteAudioBauen();
    SeiteAnzeigenBauen();
    SeiteFarbenBauen();
    SeiteDateiTagsBauen();
    SeiteSicherheitBauen();
    SeiteSucheBauen();
    SeiteCddbBauen();
    FensterAnordnen();
    HandlerVerbinden();
    optOptionen_Click(0);
}

void frmOptionen::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(SymbolFür(QStringLiteral("optionen")).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("programm-optionen"), this);
    Label4 = Fliesstext(QStringLiteral("Stellen Sie hier alles ein, was Ihnen wichtig ist."), this);
    lblHinweis = HinweisText(QStringLiteral("Hinweis: Die Optionen unterteilen sich in zwei Bereiche. In diesem Fenster "
                                           "können Sie Programm- Einstellungen verändern. Unter 'Allgemeines' -> "
                                           "'Index-Optionen' können Sie die Index- Einstellungen ändern."),
                            this);
}

void frmOptionen::SeitenknöpfeBauen()
{
    seiten = new QStackedWidget(this);
    auto* gruppe = new QButtonGroup(this);
    // Each button is stored under its page number, not its position, and gets the same number as
    // its group id.
    for (const Seitenknopf& k : seitenknöpfe) {
        const int i = k.seite;
        optOptionen[i] = new QPushButton(QString::fromUtf16(k.text), this);
        optOptionen[i]->setCheckable(true);
        optOptionen[i]->setAutoDefault(false);
        optOptionen[i]->setFont(Tahoma(6.75 * 1.25));
        // Unchecked buttons are white with dark red text; the checked one takes the heading colour
        // as background, which marks the open page.
        optOptionen[i]->setStyleSheet(QStringLiteral("QPushButton{background:white;color:%1;padding:6px}"
                                                     "QPushButton:checked{background:%2;color:white}")
                                          .arg(FarbeAlsQColor(0x800000).name(), FarbeAlsQColor(ÜberschriftFarbe).name()));
        optOptionen[i]->setMinimumWidth(100);
        gruppe->addButton(optOptionen[i], i);
    }
    // Frames enter the stack in page order, so stack index i and fraOptionen[i] are always the
    // same page.
    for (int i = 0; i < 8; ++i) {
        fraOptionen[i] = new QFrame(seiten);
        fraOptionen[i]->setFrameShape(QFrame::StyledPanel);
        seiten->addWidget(fraOptionen[i]);
    }
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdRücksetzen = new QPushButton(QStringLiteral("&Rücksetzen"), this);
    cmdRücksetzen->setAutoDefault(false);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdAbbrechen->setAutoDefault(false);
}

void frmOptionen::FensterAnordnen()
{
    auto* knöpfe = new QVBoxLayout;
    knöpfe->setSpacing(2);
    // Laid out in seitenknöpfe order again, so the column follows the array rather than the page
    // numbers.
    for (const Seitenknopf& k : seitenknöpfe)
        knöpfe->addWidget(optOptionen[k.seite]);
    knöpfe->addStretch();
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(knöpfe);
    mitte->addWidget(seiten, 1);
    auto* fuß = new QHBoxLayout;
    fuß->addWidget(cmdRücksetzen);
    fuß->addStretch();
    fuß->addWidget(cmdOk);
    fuß->addWidget(cmdAbbrechen);
    for (QPushButton* k : {cmdOk, cmdRücksetzen, cmdAbbrechen})
        k->setMinimumWidth(90);
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addWidget(lblHinweis);
    alles->addWidget(Trennlinie(this));
    alles->addLayout(mitte, 1);
    alles->addWidget(Trennlinie(this));
    alles->addLayout(fuß);
    setFixedSize(760, 600);
}

void frmOptionen::HandlerVerbinden()
{
    for (int i = 0; i < 8; ++i)
        connect(optOptionen[i], &QPushButton::clicked, this, [this, i] { optOptionen_Click(i); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdRücksetzen, &QPushButton::clicked, this, [this] { cmdRücksetzen_Click(); });

    // toggled fires only when the checked state really changes, which is why WerteZeigen also
    // calls the dependent handlers itself.
    const auto beiÄnderung = [this](QCheckBox* k, void (frmOptionen::*handler)()) {
        connect(k, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
    };
    beiÄnderung(chkAuswahlliste, &frmOptionen::chkAuswahlliste_Click);
    beiÄnderung(chkStartbildschirm, &frmOptionen::chkStartbildschirm_Click);
    beiÄnderung(chkNichtVerfügbarExistierenNicht, &frmOptionen::chkNichtVerfügbarExistierenNicht_Click);
    beiÄnderung(chkRegelmäßigSpeichern, &frmOptionen::chkRegelmäßigSpeichern_Click);
    beiÄnderung(chkBackupsSpeichern, &frmOptionen::chkBackupsSpeichern_Click);
    beiÄnderung(chkSperreAktiv, &frmOptionen::chkSperreAktiv_Click);
    beiÄnderung(chkFunktionenUnterstreichen, &frmOptionen::chkFunktionenUnterstreichen_Click);

    connect(cboFarbProfile, &QComboBox::activated, this, [this] { cboFarbProfile_Click(); });
    // Nine colour buttons, each bound by a member pointer to the field of the working profile that
    // it edits; FunktionenUnterstreichen is set by its check box instead.
    const std::pair<QPushButton*, quint32 FarbProfil::*> farbknöpfe[] = {
        {cmdLinkFarbe, &FarbProfil::FarbeFunktionen},
        {cmdLinkFarbeBesucht, &FarbProfil::FarbeFunktionenBesucht},
        {cmdRahmenFarbe, &FarbProfil::FarbeRahmen},
        {cmdHintergrundFarbe, &FarbProfil::FarbeFunktionenHintergrund},
        {cmdListeTextFarbe, &FarbProfil::FarbeListen},
        {cmdListeFarbe, &FarbProfil::FarbeListenHintergrund},
        {cmdÜberschriftFarbe, &FarbProfil::FarbeÜberschrift},
        {cmdHintergrundFarbeBeschreibungen, &FarbProfil::FarbeÜberschriftHintergrund},
        {cmdBeschreibungFarbe, &FarbProfil::FarbeBeschreibungen},
    };
    for (const auto& [knopf, feld] : farbknöpfe)
        connect(knopf, &QPushButton::clicked, this, [this, feld = feld] { FarbeWählen(feld); });
    connect(cmdListeText, &QPushButton::clicked, this, [this] { cmdListeText_Click(); });
    // Hovering over one of the two sample links flips its underline; any other label passed in
    // sets both back to match the check box.
    const auto schweben = [this](LinkLabel* l) {
        if (l == lblBeispielFunktionen)
            lblBeispielFunktionen_MouseMove();
        else if (l == lblBeispielFunktionenBesucht)
            lblBeispielFunktionenBesucht_MouseMove();
        else
            fraOptionen_MouseMove();
    };
    lblBeispielFunktionen->beiSchweben = schweben;
    lblBeispielFunktionenBesucht->beiSchweben = schweben;

    connect(cmdTAGLieblingsGenreHinzufügen, &QPushButton::clicked, this, [this] { cmdTAGLieblingsGenreHinzufügen_Click(); });
    connect(cmdTAGLieblingsGenreÄndern, &QPushButton::clicked, this, [this] { cmdTAGLieblingsGenreÄndern_Click(); });
    connect(cmdTAGLieblingsGenreEntfernen, &QPushButton::clicked, this, [this] { cmdTAGLieblingsGenreEntfernen_Click(); });
    // A double click edits the entry just as the change button does.
    connect(lstTAGLieblingsGenre, &QListWidget::itemDoubleClicked, this, [this] { lstTAGLieblingsGenre_DblClick(); });

    connect(cmdStatistikLöschen, &QPushButton::clicked, this, [this] { cmdStatistikLöschen_Click(); });
    connect(cmdWinampAutoSuche, &QToolButton::clicked, this, [this] { cmdWinampAutoSuche_Click(); });
    connect(cmdWinampSuchen, &QToolButton::clicked, this, [this] { cmdWinampSuchen_Click(); });
    connect(cmdIndexdateiÄndern, &QPushButton::clicked, this, [this] { cmdIndexdateiÄndern_Click(); });
    connect(cmdIndexOptionen, &QPushButton::clicked, this, [this] { cmdIndexOptionen_Click(); });
    connect(cmdBackupWiederherstellen, &QPushButton::clicked, this, [this] { cmdBackupWiederherstellen_Click(); });
    connect(cmdDatenbankVerwalten, &QPushButton::clicked, this, [this] { cmdDatenbankVerwalten_Click(); });
}

// --- Öffnen, Füllen, Lesen ------------------------------------------------------

void frmOptionen::Öffnen()
{
    // Filling first and then selecting page 0 means every opening starts on "Allgemeines" with
    // fresh values, and edits from a cancelled opening are lost.
    OptionenAnzeigen();
    optOptionen_Click(0);
    Zeigen();
}

void frmOptionen::Zeigen()
{
    // exec returns whenever the dialog is hidden. With no pending step the dialog is done;
    // otherwise the step runs and the loop shows the same dialog again without refilling it.
    for (;;) {
        exec();
        if (!zwischenschritt_)
            return;
        // exchange empties the slot before the step runs, so a step that queues another one is
        // picked up on the next round rather than being overwritten or run twice.
        const std::function<void()> schritt = std::exchange(zwischenschritt_, {});
        schritt();
    }
}

void frmOptionen::OhneFensterAusführen(std::function<void()> schritt)
{
    // An empty callback does nothing, so an unset window hook causes no hide and reshow.
    if (!schritt)
        return;
    // Im modalen Lauf führt Zeigen den Schritt nach dem Verbergen aus und zeigt
    // das Fenster dann wieder, ohne es neu zu füllen.
    if (isVisible()) {
        zwischenschritt_ = std::move(schritt);
        hide();
    } else {
        // While hidden there is no exec to return to, so the step runs at once.
        schritt();
    }
}

void frmOptionen::OptionenAnzeigen()
{
    WerteZeigen(OptionenAusEinstellungen(p.einstellungen));
    // A password chosen in an earlier, cancelled opening is dropped here.
    neuesKennwort.reset();
    // The lock box shows whether a password hash is stored. It is set through SperreSetzen, so no
    // password question appears.
    SperreSetzen(!p.einstellungen.strEinstellungenSperre.isEmpty());
    cboFarbProfile->clear();
    for (const FarbProfil& profil : p.konstanten.FarbProfile)
        cboFarbProfile->addItem(profil.Name);
    // No profile is shown as chosen, so the current colours are not tied to any entry, and picking
    // any row fires activated.
    cboFarbProfile->setCurrentIndex(-1);
    // Each button works only if its window hook is set. The remove-genre button is not gated,
    // because it needs no hook.
    KnopfFreigeben(cmdIndexdateiÄndern, bool(fenster.indexdateienVerwalten));
    KnopfFreigeben(cmdIndexOptionen, bool(fenster.indexOptionenZeigen));
    KnopfFreigeben(cmdBackupWiederherstellen, bool(fenster.sicherungskopienZeigen));
    KnopfFreigeben(cmdDatenbankVerwalten, bool(fenster.cdBrowserZeigen));
    const bool genres = bool(fenster.lieblingsGenreEingeben);
    KnopfFreigeben(cmdTAGLieblingsGenreHinzufügen, genres);
    KnopfFreigeben(cmdTAGLieblingsGenreÄndern, genres);
}

void frmOptionen::KnopfFreigeben(QWidget* knopf, bool gebaut)
{
    knopf->setEnabled(gebaut);
    // A disabled button gets the hint as its tool tip; an enabled one has the tip cleared, which
    // matters when a hook appears between openings.
    knopf->setToolTip(gebaut ? QString() : NochNichtVerfügbarHinweis());
}

void frmOptionen::WerteZeigen(const OptionenWerte& w)
{
    chkID3auslesenV1->setChecked(w.leseMaske[0]);
    chkID3auslesenV2->setChecked(w.leseMaske[1]);
    chkID3auslesenHeader->setChecked(w.leseMaske[2]);
    txtWinampPfad->setText(w.winampPfad);
    txtParameterAbspielen->setText(w.parameterAbspielen);
    txtParameterHinzufügen->setText(w.parameterHinzufügen);
    // kästchen_ maps table names to boxes; a name missing from w.kästchen reads as false through
    // QHash::value.
    for (auto it = kästchen_.cbegin(); it != kästchen_.cend(); ++it)
        it.value()->setChecked(w.kästchen.value(it.key()));
    chkRegelmäßigSpeichern->setChecked(w.regelmäßigSpeichern);
    txtRegelmäßigSpeichern->setText(w.regelmäßigSpeichernMinuten);
    txtID3v2Reserve->setText(w.id3v2Reserve);
    txtID3v2Suchen->setText(w.id3v2Suchen);
    chkID3v2SoftwareFeldSchreiben->setChecked(w.softwareFeldSchreiben);
    chkID3v2AutomatischSpeichernNurBeiDaten->setChecked(w.automatischSpeichernNurBeiDaten);
    chkTippsZeigen->setChecked(w.tippsZeigen);
    txtBackupsSpeichernIntervallStunden->setText(w.backupsStunden);
    txtBackupsSpeichernLöschenNachTagen->setText(w.backupsTage);
    // The colour profile and list font are kept in members because no single control holds them;
    // the preview is redrawn from these members.
    darstellung = w.darstellung;
    listeSchrift = w.listeSchrift;
    // Only the value 1 ticks the underline box; any other value leaves it empty.
    chkFunktionenUnterstreichen->setChecked(w.darstellung.FunktionenUnterstreichen == 1);
    VorschauZeigen();
    cboCDDBServer->setEditText(w.cddbServer);
    txtCDDBEMail->setText(w.cddbEmail);
    lstTAGLieblingsGenre->clear();
    lstTAGLieblingsGenre->addItems(w.lieblingsGenres);
    cboBeendenAktion->setCurrentIndex(w.beendenAktion);
    // Ein Kästchen, das seinen Wert behielt, meldet keine Änderung: die
    // abhängigen Steuerelemente folgen trotzdem jedem Füllen.
    chkAuswahlliste_Click();
    chkStartbildschirm_Click();
    chkNichtVerfügbarExistierenNicht_Click();
    chkRegelmäßigSpeichern_Click();
    chkBackupsSpeichern_Click();
}

// The reverse of WerteZeigen: reads every control into a fresh OptionenWerte, plus the member
// state that lives outside the controls.
OptionenWerte frmOptionen::Werte() const
{
    OptionenWerte w;
    w.leseMaske = {chkID3auslesenV1->isChecked(), chkID3auslesenV2->isChecked(), chkID3auslesenHeader->isChecked()};
    w.winampPfad = txtWinampPfad->text();
    w.parameterAbspielen = txtParameterAbspielen->text();
    w.parameterHinzufügen = txtParameterHinzufügen->text();
    for (auto it = kästchen_.cbegin(); it != kästchen_.cend(); ++it)
        w.kästchen.insert(it.key(), it.value()->isChecked());
    w.regelmäßigSpeichern = chkRegelmäßigSpeichern->isChecked();
    w.regelmäßigSpeichernMinuten = txtRegelmäßigSpeichern->text();
    w.id3v2Reserve = txtID3v2Reserve->text();
    w.id3v2Suchen = txtID3v2Suchen->text();
    w.softwareFeldSchreiben = chkID3v2SoftwareFeldSchreiben->isChecked();
    w.automatischSpeichernNurBeiDaten = chkID3v2AutomatischSpeichernNurBeiDaten->isChecked();
    w.tippsZeigen = chkTippsZeigen->isChecked();
    w.sperreAktiv = chkSperreAktiv->isChecked();
    w.neuesKennwort = neuesKennwort;
    w.backupsStunden = txtBackupsSpeichernIntervallStunden->text();
    w.backupsTage = txtBackupsSpeichernLöschenNachTagen->text();
    w.darstellung = darstellung;
    // The box overrides the profile's stored flag, so ticking it after choosing a profile still
    // counts: checked gives 1, unchecked 0.
    w.darstellung.FunktionenUnterstreichen = chkFunktionenUnterstreichen->isChecked() ? 1 : 0;
    w.listeSchrift = listeSchrift;
    // currentText also picks up a server typed into the edit field that is not in the list.
    w.cddbServer = cboCDDBServer->currentText();
    w.cddbEmail = txtCDDBEMail->text();
    for (int i = 0; i < lstTAGLieblingsGenre->count(); ++i)
        w.lieblingsGenres << lstTAGLieblingsGenre->item(i)->text();
    // currentIndex is -1 when nothing is chosen, and that value is passed on as it is.
    w.beendenAktion = cboBeendenAktion->currentIndex();
    return w;
}

void frmOptionen::optOptionen_Click(int index)
{
    // Indices outside 0 to 7 are ignored, as both arrays have eight slots.
    if (index < 0 || index > 7)
        return;
    // Checking a button in the exclusive group unchecks the previous one, so calls made from code
    // keep the column in step with the shown frame.
    optOptionen[index]->setChecked(true);
    seiten->setCurrentWidget(fraOptionen[index]);
}

void frmOptionen::cmdOk_Click()
{
    const OptionenWerte w = Werte();
    // On the first failed check the message appears and the dialog stays open with all edits kept.
    if (const std::optional<QString> meldung = OptionenPrüfen(w)) {
        p.ui.Meldung(*meldung, MeldungsSymbol::Information);
        return;
    }
    // Hiding makes exec return once this slot has finished; Zeigen then finds no pending step and
    // ends.
    hide();
    if (QWidget* haupt = parentWidget()) {
        // The main window is disabled while pending events are processed, so the area under the
        // dialog repaints without input reaching the main window before the values are applied.
        haupt->setEnabled(false);
        p.ui.EreignisseVerarbeiten();
        haupt->setEnabled(true);
    }
    // Runs after hiding, so any question about rereading the index appears without the dialog in
    // front of it.
    OptionenÜbernehmen(p, w, anbindung);
}

void frmOptionen::cmdAbbrechen_Click()
{
    // Cancel only hides the dialog; the settings stay untouched, and the next Öffnen refills
    // everything.
    hide();
}

// --- Abhängige Steuerelemente ---------------------------------------------------

void frmOptionen::chkAuswahlliste_Click()
{
    chkAutoComplete->setEnabled(chkAuswahlliste->isChecked());
}

void frmOptionen::chkStartbildschirm_Click()
{
    const bool an = chkStartbildschirm->isChecked();
    chkStartbildschirmNichtBeiLaden->setEnabled(an);
    chkStartbildschirmNichtBeiSpeichern->setEnabled(an);
}

void frmOptionen::chkNichtVerfügbarExistierenNicht_Click()
{
    const bool an = chkNichtVerfügbarExistierenNicht->isChecked();
    // The logic is reversed here: when missing entries count as non-existent, both options about
    // showing them are disabled.
    chkNichtVerfügbarZeigen->setEnabled(!an);
    chkNichtVerfügbarNetzwerkIstWechselmedium->setEnabled(!an);
}

void frmOptionen::chkRegelmäßigSpeichern_Click()
{
    const bool an = chkRegelmäßigSpeichern->isChecked();
    // Hidden rather than disabled: the minutes field and its label vanish when saving is off but
    // keep their text for Werte.
    lblRegelmäßigSpeichern->setVisible(an);
    txtRegelmäßigSpeichern->setVisible(an);
}

void frmOptionen::chkBackupsSpeichern_Click()
{
    const bool an = chkBackupsSpeichern->isChecked();
    txtBackupsSpeichernLöschenNachTagen->setVisible(an);
    txtBackupsSpeichernIntervallStunden->setVisible(an);
    lblBackups->setVisible(an);
}

// --- Die Sperre ------------------------------------------------------------------

void frmOptionen::SperreSetzen(bool an)
{
    // The guard is lowered only for this one setChecked, so the toggled handler returns early and
    // asks nothing. It must be raised again, or the lock box stops reacting to the user.
    sperreWache_ = false;
    chkSperreAktiv->setChecked(an);
    sperreWache_ = true;
}

void frmOptionen::chkSperreAktiv_Click()
{
    // Das Füllen setzt das Kästchen, solange das Fenster verborgen ist: dabei wird nichts gefragt.
    if (!sperreWache_ || !isVisible())
        return;
    // Ticking asks for a new password. Cancelling unticks the box again through SperreSetzen, so
    // that change back asks nothing.
    if (chkSperreAktiv->isChecked()) {
        neuesKennwort = SperreKennwortWählen(p.ui);
        if (!neuesKennwort)
            SperreSetzen(false);
    } else if (SperreAufhebenErlaubt(p.ui, p.einstellungen, neuesKennwort)) {
        // Unlocking was allowed, so any password chosen in this opening is dropped, and Werte then
        // reports no new password.
        neuesKennwort.reset();
    } else {
        // Refused or cancelled: the box is ticked again without a new question.
        SperreSetzen(true);
    }
}

// --- Seite "Farben" ---------------------------------------------------------------

void frmOptionen::VorschauZeigen()
{
    const FarbProfil& d = darstellung;
    // Both frame samples take the same frame colour.
    shpBeispielFunktionenHintergrund->füllen(Farbe(d.FarbeFunktionenHintergrund));
    shpBeispielRahmen->füllen(Farbe(d.FarbeRahmen));
    shpBeispielRahmenInfos->füllen(Farbe(d.FarbeRahmen));
    shpBeispielÜberschriftHintergrund->füllen(Farbe(d.FarbeÜberschriftHintergrund));
    Textfarbe(lblBeispielFunktionen, d.FarbeFunktionen);
    Textfarbe(lblBeispielFunktionenBesucht, d.FarbeFunktionenBesucht);
    Textfarbe(lblBeispielÜberschrift, d.FarbeÜberschrift);
    Textfarbe(lblBeispielBeschreibungen, d.FarbeBeschreibungen);
    // The sample list uses two roles: Text for its entries and Base for its background.
    Textfarbe(lstBeispielListe, d.FarbeListen, QPalette::Text);
    Textfarbe(lstBeispielListe, d.FarbeListenHintergrund, QPalette::Base);
    QFont f = lstBeispielListe->font();
    // An empty family name or a size of 0 or less keeps what the list already has; the four style
    // flags are always applied.
    if (!listeSchrift.name.isEmpty())
        f.setFamily(listeSchrift.name);
    if (listeSchrift.größe > 0)
        f.setPointSizeF(listeSchrift.größe);
    f.setBold(listeSchrift.fett);
    f.setItalic(listeSchrift.kursiv);
    f.setUnderline(listeSchrift.unterstrichen);
    f.setStrikeOut(listeSchrift.durchgestrichen);
    lstBeispielListe->setFont(f);
    // Applied last, since the MouseMove handlers may have left the sample links flipped.
    VerweiseUnterstreichen(chkFunktionenUnterstreichen->isChecked());
}

void frmOptionen::VerweiseUnterstreichen(bool an)
{
    // Both labels are cast to QLabel so the initializer list has a single element type.
    for (QLabel* l : {static_cast<QLabel*>(lblBeispielFunktionen), static_cast<QLabel*>(lblBeispielFunktionenBesucht)}) {
        QFont f = l->font();
        f.setUnderline(an);
        l->setFont(f);
    }
}

void frmOptionen::cboFarbProfile_Click()
{
    const int position = cboFarbProfile->currentIndex();
    // Combo row n is profile n + 1, because the collection is addressed from 1 here: the first
    // row, position 0, loads profile 1. A negative row or an invalid number leaves the colours
    // unchanged.
    if (position < 0 || !p.konstanten.FarbProfile.gültig(position + 1))
        return;
    const FarbProfil& profil = p.konstanten.FarbProfile[position + 1];
    // The whole profile replaces the working colours, including its underline flag.
    darstellung = profil;
    // Die Kästchen-Änderung unterstreicht die Verweise über ihren Handler.
    chkFunktionenUnterstreichen->setChecked(profil.FunktionenUnterstreichen == 1);
    VorschauZeigen();
}

void frmOptionen::FarbeWählen(quint32 FarbProfil::*feld)
{
    // The colour dialog starts from the current field value; cancelling leaves the field and the
    // preview unchanged.
    if (const std::optional<quint32> farbe = p.ui.FarbDialog(darstellung.*feld)) {
        darstellung.*feld = *farbe;
        VorschauZeigen();
    }
}

void frmOptionen::cmdListeText_Click()
{
    if (const std::optional<Schrift> s = p.ui.SchriftDialog(listeSchrift)) {
        // Die Auswahl bietet weder Unterstreichen noch Durchstreichen: beides bleibt.
        listeSchrift.name = s->name;
        listeSchrift.fett = s->fett;
        listeSchrift.kursiv = s->kursiv;
        listeSchrift.größe = s->größe;
        VorschauZeigen();
    }
}

void frmOptionen::chkFunktionenUnterstreichen_Click()
{
    const bool an = chkFunktionenUnterstreichen->isChecked();
    // Only the first sample link is compared; if it already matches, for example after
    // VorschauZeigen, nothing is redone.
    if (lblBeispielFunktionen->font().underline() != an)
        VerweiseUnterstreichen(an);
}

void frmOptionen::lblBeispielFunktionen_MouseMove()
{
    QFont f = lblBeispielFunktionen->font();
    // Hover shows the opposite of the setting: with underlining on, the link loses it under the
    // mouse, and with it off, the link gains it.
    f.setUnderline(!chkFunktionenUnterstreichen->isChecked());
    lblBeispielFunktionen->setFont(f);
}

void frmOptionen::lblBeispielFunktionenBesucht_MouseMove()
{
    QFont f = lblBeispielFunktionenBesucht->font();
    f.setUnderline(!chkFunktionenUnterstreichen->isChecked());
    lblBeispielFunktionenBesucht->setFont(f);
}

void frmOptionen::fraOptionen_MouseMove()
{
    // Moving away sets both sample links back to the setting.
    VerweiseUnterstreichen(chkFunktionenUnterstreichen->isChecked());
}

// --- Lieblings-Genres --------------------------------------------------------------

std::optional<int> frmOptionen::GewähltesGenre()
{
    const int zeile = lstTAGLieblingsGenre->currentRow();
    // A current row can exist while its item is not selected, so both are checked; if either check
    // fails, the hint appears and nullopt is returned.
    if (zeile < 0 || !lstTAGLieblingsGenre->item(zeile)->isSelected()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie einen Listeneintrag."), MeldungsSymbol::Information);
        return std::nullopt;
    }
    return zeile;
}

void frmOptionen::cmdTAGLieblingsGenreHinzufügen_Click()
{
    if (!fenster.lieblingsGenreEingeben)
        return;
    // A new genre starts from empty text and is added only if the hook returns one.
    if (const std::optional<QString> genre = fenster.lieblingsGenreEingeben(this, QString(), true))
        lstTAGLieblingsGenre->addItem(*genre);
}

void frmOptionen::cmdTAGLieblingsGenreÄndern_Click()
{
    if (!fenster.lieblingsGenreEingeben)
        return;
    const std::optional<int> zeile = GewähltesGenre();
    if (!zeile)
        return;
    QListWidgetItem* eintrag = lstTAGLieblingsGenre->item(*zeile);
    // The entry's text is changed in place, so it keeps its position.
    if (const std::optional<QString> genre = fenster.lieblingsGenreEingeben(this, eintrag->text(), false))
        eintrag->setText(*genre);
}

void frmOptionen::lstTAGLieblingsGenre_DblClick()
{
    cmdTAGLieblingsGenreÄndern_Click();
}

void frmOptionen::cmdTAGLieblingsGenreEntfernen_Click()
{
    const std::optional<int> zeile = GewähltesGenre();
    if (!zeile)
        return;
    // takeItem removes the row and hands over the item, so it is deleted here; answering No keeps
    // it.
    if (p.ui.Meldung(QStringLiteral("Möchten Sie dieses Listenelement entfernen?"), MeldungsSymbol::Frage,
                     MeldungsKnöpfe::JaNein)
        == Antwort::Ja)
        delete lstTAGLieblingsGenre->takeItem(*zeile);
}

// --- Wartung --------------------------------------------------------------------------

void frmOptionen::cmdRücksetzen_Click()
{
    // The lock box state is passed on, so a ticked lock refuses the reset.
    if (!EinstellungenZurücksetzenFragen(p, chkSperreAktiv->isChecked()))
        return;
    // After a reset the controls are refilled from the reset settings, and the player path is
    // searched again, which shows a message if none is found.
    OptionenAnzeigen();
    cmdWinampAutoSuche_Click();
}

void frmOptionen::cmdStatistikLöschen_Click()
{
    // The result is not used here, because no control shows the statistics.
    StatistikdatenLöschen(p);
}

void frmOptionen::cmdWinampAutoSuche_Click()
{
    // The field is overwritten even when the search finds nothing, which leaves it empty.
    txtWinampPfad->setText(WinampAutoSuche(p));
}

void frmOptionen::cmdWinampSuchen_Click()
{
    if (const std::optional<QString> programm = WinampSuchen(p))
        txtWinampPfad->setText(*programm);
}

void frmOptionen::cmdIndexdateiÄndern_Click()
{
    // The label takes the visited-link colour, and its style sheet is cleared so that it does not
    // override the palette colour.
    Textfarbe(lblIndexdatei, quint32(p.einstellungen.lngEinstellungenFarbeFunktionenBesucht));
    lblIndexdatei->setStyleSheet(QString());
    // The index-file window runs while this dialog is hidden, and the dialog then comes back
    // without being refilled.
    OhneFensterAusführen(fenster.indexdateienVerwalten);
}

void frmOptionen::cmdIndexOptionen_Click()
{
    // The index options window opens with this dialog as its parent, and this dialog stays
    // visible.
    if (fenster.indexOptionenZeigen)
        fenster.indexOptionenZeigen(this);
}

void frmOptionen::cmdBackupWiederherstellen_Click()
{
    if (fenster.sicherungskopienZeigen)
        fenster.sicherungskopienZeigen(this);
}

void frmOptionen::cmdDatenbankVerwalten_Click()
{
    if (fenster.cdBrowserZeigen)
        fenster.cdBrowserZeigen(this);
}
