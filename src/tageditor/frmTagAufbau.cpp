// Der Aufbau von frmTag: Kopf, Dateiwahl, die Seiten, die Funktionen, die
// Anordnung und die Verbindungen der Handler.
#include "frmTag.h"

#include "common/Programm.h"
#include "tageditor/TagFunktionen.h"
#include "widgets/Bausteine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Creates a single-line field owned by eltern. A längste of 0 or less keeps the QLineEdit default
// length limit. Any positive value caps both typed and pasted text, e.g. 30 for the ID3v1 title,
// artist and album fields.
QLineEdit* Textfeld(QWidget* eltern, int längste = 0)
{
    auto* t = new QLineEdit(eltern);
    if (längste > 0)
        t->setMaxLength(längste);
    return t;
}

// Multi-line field for comments and lyrics. The vertical scrollbar always shows and the horizontal
// one is off, so long lines wrap instead of scrolling sideways. setTabChangesFocus makes Tab move
// to the next widget instead of inserting a tab character, so keyboard navigation through a page
// keeps working.
QPlainTextEdit* Textbereich(QWidget* eltern)
{
    auto* t = new QPlainTextEdit(eltern);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setTabChangesFocus(true);
    return t;
}

// Plain-text format shows field names literally; they are never read as rich text.
QLabel* Beschriftung(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Ein Infotext unter seiner Überschrift ("ID3v1- Infos"), umbrechend.
QLabel* Infotext(QWidget* eltern)
{
    // Starts empty with top-left alignment. TagSeiteAnordnen gives this label stretch 1 in the
    // tall right column, so text set later stays at the top instead of being centred.
    auto* l = Fliesstext(QString(), eltern);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->setStyleSheet(QStringLiteral("color:#404040"));
    return l;
}

// Hint line at the top of a tag page. Its grey is a little lighter than Infotext's; everything
// else comes from Fliesstext.
QLabel* Hinweiszeile(const QString& text, QWidget* eltern)
{
    auto* l = Fliesstext(text, eltern);
    l->setStyleSheet(QStringLiteral("color:#505050"));
    return l;
}

// Die Felder einer Seite: Beschriftung links, Feld rechts, Zeile für Zeile.
// Mit beschriftungBreite brechen die Beschriftungen um wie im Entwurf
// ("Song- schreiber").
QGridLayout* Feldraster(const QList<std::pair<QString, QWidget*>>& zeilen, QWidget* eltern, int beschriftungBreite = 0)
{
    // Row z holds the label in column 0 and the field in column 1. The grid has no margins of its
    // own, because the page layout in TagSeiteAnordnen supplies 6 px.
    auto* g = new QGridLayout;
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    int z = 0;
    for (const auto& [text, feld] : zeilen) {
        QLabel* l = Beschriftung(text, eltern);
        if (beschriftungBreite > 0) {
            l->setWordWrap(true);
            l->setFixedWidth(beschriftungBreite);
        }
        // A QPlainTextEdit is taller than one label line, so its label is pinned to the top of the
        // row. Every other field, including wrapper widgets such as the Jahr row, gets a
        // vertically centred label.
        const bool mehrzeilig = qobject_cast<QPlainTextEdit*>(feld) != nullptr;
        g->addWidget(l, z, 0, mehrzeilig ? Qt::AlignTop : Qt::AlignVCenter);
        g->addWidget(feld, z, 1);
        ++z;
    }
    // Column 1 takes all extra width. The empty row z after the last field takes all extra height:
    // with six fields, row 6 stretches and the fields stay packed at the top.
    g->setColumnStretch(1, 1);
    g->setRowStretch(z, 1);
    return g;
}

// Eine Tag-Seite: der Hinweis oben, links die Felder, rechts die Infos des
// Teils über seinem Speichern-Knopf und dem Kästchen "Automatisch speichern".
void TagSeiteAnordnen(QFrame* seite, QLabel* hinweis, QLayout* felder, const QString& infoTitel, QLabel* info,
    QPushButton* speichern, QCheckBox* automatisch)
{
    // Right column from top to bottom: title, info text (stretch 1, so it absorbs spare height),
    // save button, then the auto-save checkbox at the bottom.
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(Beschriftung(infoTitel, seite));
    rechts->addWidget(info, 1);
    rechts->addWidget(speichern);
    rechts->addWidget(automatisch);
    auto* inhalt = new QHBoxLayout;
    // Fields and right column share extra width roughly 3:1 with 8 px between them, so the fields
    // get most of a wider window.
    inhalt->addLayout(felder, 3);
    inhalt->addSpacing(8);
    inhalt->addLayout(rechts, 1);
    // The layout is installed on seite itself: the hint on top, the content below with stretch 1
    // so it receives all extra height.
    auto* l = new QVBoxLayout(seite);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(hinweis);
    l->addLayout(inhalt, 1);
}

} // namespace

// Only creates the header widgets; FensterAnordnen places them, so this must run first.
// autoDefault is off so the button does not become the Enter button when focused; cmdOk is the
// explicit default.
void frmTag::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("datei-informationen"), this);
    Label4 = Fliesstext(QStringLiteral("Fügen Sie Informationen in Ihren Dateien hinzu und ändern Sie diese."), this);
    cmdMehrInfos = new QPushButton(QStringLiteral("Mehr Infos im Internet suchen..."), this);
    cmdMehrInfos->setAutoDefault(false);
}

// Not editable, so only entries placed in the list can be chosen. The width adapts but never drops
// below 20 characters plus the icon.
void frmTag::DateiwahlBauen()
{
    Label2 = Beschriftung(QStringLiteral("Datei wählen"), this);
    txtDateiname = new QComboBox(this);
    txtDateiname->setEditable(false);
    txtDateiname->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txtDateiname->setMinimumContentsLength(20);
    cmdVorheriger = new QPushButton(QStringLiteral("< &Vorherige"), this);
    cmdVorheriger->setToolTip(QStringLiteral("Vorheriger"));
    cmdNächster = new QPushButton(QStringLiteral("&Nächste >"), this);
    cmdNächster->setToolTip(QStringLiteral("Nächster"));
    // Neither navigation button takes over Enter while it has focus.
    for (QPushButton* b : { cmdVorheriger, cmdNächster })
        b->setAutoDefault(false);
}

void frmTag::SeitenknöpfeBauen()
{
    // Creates the four page buttons and their empty page frames. The Seite...Bauen methods fill
    // fraOptionen[0] to [3], so this has to run before them.
    Label5 = Beschriftung(QStringLiteral("Medien-Informationen anzeigen/ändern"), this);
    QFont fett = Label5->font();
    fett.setBold(true);
    Label5->setFont(fett);
    const QStringList namen { QStringLiteral("ID3v1-TAG"), QStringLiteral("ID3v2-TAG"), QStringLiteral("Lyricsv2-TAG"),
        QStringLiteral("Datei-Infos") };
    // QButtonGroup is exclusive by default, so at most one page button stays checked. Group id i
    // equals the index into optOptionen and fraOptionen. The group is parented to this, so no
    // pointer to it needs keeping.
    auto* gruppe = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optOptionen[i] = new QPushButton(namen[i], this);
        optOptionen[i]->setCheckable(true);
        optOptionen[i]->setAutoDefault(false);
        gruppe->addButton(optOptionen[i], i);
        fraOptionen[i] = new QFrame(this);
        fraOptionen[i]->setFrameShape(QFrame::NoFrame);
    }
}

void frmTag::SeiteID3v1Bauen()
{
    // Page 0: the ID3v1 fields.
    QFrame* s = fraOptionen[0];
    Label16 = Hinweiszeile(QStringLiteral("Hinweis: Diese in der Datei gespeicherten Informationen werden von "
                                          "vielen Programmen unterstützt."),
        s);
    // Length caps: 30 for title, artist and album, 4 for year and 3 for track number. The
    // validator below narrows the track number further.
    txtTitel = Textfeld(s, 30);
    txtInterpret = Textfeld(s, 30);
    txtAlbum = Textfeld(s, 30);
    txtJahr = Textfeld(s, 4);
    txtTitelnummer = Textfeld(s, 3);
    // Ziffern und der Punkt; alles andere nimmt das Feld nicht an.
    txtTitelnummer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,3}")), txtTitelnummer));
    // Both short fields are kept narrow so they fit side by side in one grid row.
    txtTitelnummer->setMaximumWidth(60);
    txtJahr->setMaximumWidth(60);
    // Not editable, unlike the v2 genre box: only genres already in the list can be picked.
    cboMusikrichtung = new QComboBox(s);
    cboMusikrichtung->setEditable(false);
    cboMusikrichtung->setMaxVisibleItems(20);
    txtKommentar = Textbereich(s);
    // A fixed 44 px keeps the comment box short. Its 30-character cap is enforced in
    // HandlerVerbinden, because QPlainTextEdit has no setMaxLength.
    txtKommentar->setFixedHeight(44);
    lblID3v1Info = Infotext(s);
    cmdTAGSpeichern = new QPushButton(QStringLiteral("TAGv1 s&peichern"), s);
    chkAutomatischSpeichern = new QCheckBox(QStringLiteral("Au&tomatisch speichern"), s);

    // Feldraster takes one widget per row, so year and track number share a row through the
    // wrapper widget jahr. The trailing stretch keeps both fields at their narrow width on the
    // left.
    auto* jahrZeile = new QHBoxLayout;
    jahrZeile->addWidget(txtJahr);
    jahrZeile->addSpacing(12);
    jahrZeile->addWidget(Beschriftung(QStringLiteral("Titelnummer"), s));
    jahrZeile->addWidget(txtTitelnummer);
    jahrZeile->addStretch();
    auto* jahr = new QWidget(s);
    jahr->setLayout(jahrZeile);
    jahrZeile->setContentsMargins(0, 0, 0, 0);
    QGridLayout* raster
        = Feldraster({ { QStringLiteral("Titel"), txtTitel }, { QStringLiteral("Interpret"), txtInterpret },
                         { QStringLiteral("Album"), txtAlbum }, { QStringLiteral("Jahr"), jahr },
                         { QStringLiteral("Genre"), cboMusikrichtung }, { QStringLiteral("Kommentar"), txtKommentar } },
            s);

    // The ID3v1 info label, save button and checkbox sit on the right; the grid goes on the left.
    TagSeiteAnordnen(
        s, Label16, raster, QStringLiteral("ID3v1- Infos"), lblID3v1Info, cmdTAGSpeichern, chkAutomatischSpeichern);
}

void frmTag::SeiteID3v2Bauen()
{
    // Page 1 holds its own stack of field pages inside the page. Frame a holds the common fields
    // and frame b the further ones; the buttons cmdTAGv2Weitere and cmdTAGv2ErsteFelderAnzeigen
    // are wired to their click handlers in HandlerVerbinden.
    QFrame* s = fraOptionen[1];
    Label17 = Hinweiszeile(QStringLiteral("Hinweis: Diese in der Datei gespeicherten Informationen werden von "
                                          "einigen Programmen unterstützt."),
        s);
    // Each element of fraOptionenId3v2 gets a borderless frame. a and b are later added to
    // id3v2Seiten_, which reparents them to feldseiten.
    for (QFrame*& seite : fraOptionenId3v2) {
        seite = new QFrame(s);
        seite->setFrameShape(QFrame::NoFrame);
    }

    QFrame* a = fraOptionenId3v2[0];
    // The v2 text fields get no length cap, unlike their v1 counterparts.
    txtv2Titel = Textfeld(a);
    txtv2Interpret = Textfeld(a);
    txtv2Album = Textfeld(a);
    txtv2Jahr = Textfeld(a);
    txtv2Jahr->setMaximumWidth(60);
    txtv2Titelnummer = Textfeld(a);
    txtv2Titelnummer->setMaximumWidth(60);
    cbov2Musikrichtung = new QComboBox(a);
    // Editable with NoInsert: a genre missing from the list can be typed in, but pressing Enter
    // does not add it to the list. The typed text stays in the edit field.
    cbov2Musikrichtung->setEditable(true);
    cbov2Musikrichtung->setInsertPolicy(QComboBox::NoInsert);
    cbov2Musikrichtung->setMaxVisibleItems(20);
    txtv2Kommentar = Textbereich(a);
    txtv2Kommentar->setFixedHeight(44);
    cmdTAGv2Weitere = new QPushButton(QStringLiteral("&Mehr Felder >"), a);
    cmdTAGv2Weitere->setAutoDefault(false);
    auto* jahrZeile = new QHBoxLayout;
    jahrZeile->setContentsMargins(0, 0, 0, 0);
    jahrZeile->addWidget(txtv2Jahr);
    jahrZeile->addSpacing(12);
    jahrZeile->addWidget(Beschriftung(QStringLiteral("Titelnummer"), a));
    jahrZeile->addWidget(txtv2Titelnummer);
    jahrZeile->addStretch();
    jahrZeile->addWidget(cmdTAGv2Weitere);
    auto* jahr = new QWidget(a);
    jahr->setLayout(jahrZeile);
    auto* la = new QVBoxLayout(a);
    la->setContentsMargins(0, 0, 0, 0);
    la->addLayout(Feldraster(
        { { QStringLiteral("Titel"), txtv2Titel }, { QStringLiteral("Interpret"), txtv2Interpret },
            { QStringLiteral("Album"), txtv2Album }, { QStringLiteral("Jahr"), jahr },
            { QStringLiteral("Genre"), cbov2Musikrichtung }, { QStringLiteral("Kommentar"), txtv2Kommentar } },
        a));
    la->addStretch();

    QFrame* b = fraOptionenId3v2[1];
    txtv2EncodiertVon = Textfeld(b);
    txtv2Software = Textfeld(b);
    txtv2Medientyp = Textfeld(b);
    txtv2AbspielZähler = Textfeld(b);
    txtv2Länge = Textfeld(b);
    txtv2Sprache = Textfeld(b);
    txtv2Copyright = Textfeld(b);
    txtv2Link = Textfeld(b);
    txtv2UrsprünglicherInterpret = Textfeld(b);
    txtv2Songschreiber = Textfeld(b);
    txtv2Herausgeber = Textfeld(b);
    hscrlv2Qualität = new QScrollBar(Qt::Horizontal, b);
    // 1 (schlecht) bis 255 (gut); 128 heißt "keine Bewertung". Eine 0 steht im
    // Tag für "unbekannt" und käme als "keine" zurück: der Regler bietet sie nicht an.
    hscrlv2Qualität->setRange(1, 255);
    // A click in the trough moves the value by 16, so crossing 1 to 255 takes about 16 clicks.
    hscrlv2Qualität->setPageStep(16);
    cmdTAGv2ErsteFelderAnzeigen = new QPushButton(QStringLiteral("< &Zurück"), b);
    cmdTAGv2ErsteFelderAnzeigen->setAutoDefault(false);
    // Zwei Spalten, damit elf Felder auf die Höhe der ersten Seite passen.
    auto* links = Feldraster(
        { { QStringLiteral("Encodiert von"), txtv2EncodiertVon }, { QStringLiteral("Software"), txtv2Software },
            { QStringLiteral("Medientyp"), txtv2Medientyp }, { QStringLiteral("Abspiel- Zähler"), txtv2AbspielZähler },
            { QStringLiteral("Länge"), txtv2Länge }, { QStringLiteral("Sprache"), txtv2Sprache } },
        b, 76);
    // Both columns use a 76 px label width, so long names such as "Song- schreiber" or "Heraus-
    // geber" wrap at their space.
    auto* rechts = Feldraster({ { QStringLiteral("Copyright"), txtv2Copyright }, { QStringLiteral("Link"), txtv2Link },
                                  { QStringLiteral("Ursprüngl. Interpret"), txtv2UrsprünglicherInterpret },
                                  { QStringLiteral("Song- schreiber"), txtv2Songschreiber },
                                  { QStringLiteral("Heraus- geber"), txtv2Herausgeber } },
        b, 76);
    // Equal stretch gives the two field columns the same share of the width.
    auto* spalten = new QHBoxLayout;
    spalten->addLayout(links, 1);
    spalten->addSpacing(8);
    spalten->addLayout(rechts, 1);
    // The scrollbar takes the width left between the "schlecht" and "gut" labels. The back button
    // to the first field page sits at the right end.
    auto* qualität = new QHBoxLayout;
    qualität->addWidget(Beschriftung(QStringLiteral("Qualität des Titels"), b));
    qualität->addWidget(Beschriftung(QStringLiteral("schlecht"), b));
    qualität->addWidget(hscrlv2Qualität, 1);
    qualität->addWidget(Beschriftung(QStringLiteral("gut"), b));
    qualität->addSpacing(8);
    qualität->addWidget(cmdTAGv2ErsteFelderAnzeigen);
    auto* lb = new QVBoxLayout(b);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addLayout(spalten);
    lb->addLayout(qualität);
    lb->addStretch();

    // Info label, save button and checkbox belong to s, outside the stack, so they stay visible
    // whichever field page is shown.
    lblID3v2Info = Infotext(s);
    cmdTagSpeichernV2 = new QPushButton(QStringLiteral("TAGv2 s&peichern"), s);
    chkAutomatischSpeichernV2 = new QCheckBox(QStringLiteral("Au&tomatisch speichern"), s);

    auto* feldseiten = new QWidget(s);
    // id3v2Seiten_ is kept as a member for switching pages. A QStackedLayout shows its first added
    // widget, a, until told otherwise.
    id3v2Seiten_ = new QStackedLayout(feldseiten);
    id3v2Seiten_->addWidget(a);
    id3v2Seiten_->addWidget(b);
    // TagSeiteAnordnen expects a layout, so the stack widget is wrapped in a margin-free box.
    auto* felder = new QVBoxLayout;
    felder->setContentsMargins(0, 0, 0, 0);
    felder->addWidget(feldseiten);
    TagSeiteAnordnen(
        s, Label17, felder, QStringLiteral("ID3v2- Infos"), lblID3v2Info, cmdTagSpeichernV2, chkAutomatischSpeichernV2);
}

void frmTag::SeiteLyricsBauen()
{
    // Page 2: the lyrics text.
    QFrame* s = fraOptionen[2];
    // Copies the hint text from Label17, so SeiteID3v2Bauen must already have run.
    Label15 = Hinweiszeile(Label17->text(), s);
    txtLiedertext = Textbereich(s);
    cmdLiedertextVerwenden = new QPushButton(QStringLiteral("Größer anzeigen, drucken, senden, speichern..."), s);
    cmdLiedertextVerwenden->setAutoDefault(false);
    lblLyricsInfo = Infotext(s);
    cmdTAGSpeichernLyrics = new QPushButton(QStringLiteral("LyricsTAG sp&eichern"), s);
    chkAutomatischSpeichernLyrics = new QCheckBox(QStringLiteral("Au&tomatisch speichern"), s);

    auto* text = new QVBoxLayout;
    text->addWidget(Beschriftung(QStringLiteral("Liedertext"), s));
    text->addWidget(txtLiedertext, 1);
    // AlignLeft keeps the button at its natural width instead of spanning the column.
    text->addWidget(cmdLiedertextVerwenden, 0, Qt::AlignLeft);
    TagSeiteAnordnen(s, Label15, text, QStringLiteral("Lyrics-TAG- Infos"), lblLyricsInfo, cmdTAGSpeichernLyrics,
        chkAutomatischSpeichernLyrics);
}

void frmTag::SeiteDateiInfosBauen()
{
    // Page 3 has no fields and no save button: only a label for file details, text selectable with
    // the mouse so it can be copied.
    QFrame* s = fraOptionen[3];
    lblTrackInfos = Fliesstext(QString(), s);
    lblTrackInfos->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblTrackInfos->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* l = new QVBoxLayout(s);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(lblTrackInfos, 1);
}

void frmTag::FunktionenBauen()
{
    // The function area: the list of functions, the list of targets, the run button and the two
    // bottom buttons.
    Label6 = Beschriftung(QStringLiteral("Funktionen"), this);
    QFont fett = Label6->font();
    fett.setBold(true);
    Label6->setFont(fett);
    Label21 = Beschriftung(QStringLiteral("Funktion auswählen (Doppelklick möglich)"), this);
    cboFunktion = new QListWidget(this);
    cboFunktion->addItems(TagFunktionsNamen());
    Label22 = Beschriftung(QStringLiteral("Ausgewählte Funktion anwenden für"), this);
    cboFunktionTAG = new QListWidget(this);
    cboFunktionTAG->addItems(TagFunktionsZiele());
    // Each list is fixed to the height of five rows plus its frame. For example, with a row hint
    // of 18 px and a frame width of 1 px: 5*18 + 2*1 = 92 px. Further entries scroll.
    for (QListWidget* l : { cboFunktion, cboFunktionTAG })
        l->setFixedHeight(5 * l->sizeHintForRow(0) + 2 * l->frameWidth());
    Label23 = Beschriftung(QStringLiteral("Für diese Funktion sind keine Einstellungen verfügbar."), this);
    QFont fettEinstellungen = Label23->font();
    fettEinstellungen.setBold(true);
    Label23->setFont(fettEinstellungen);
    Label23->setWordWrap(true);
    // Label23 shares grid cell (2,1) with cboFunktionTAG in FensterAnordnen. It starts hidden, so
    // the target list is what shows.
    Label23->hide();
    cmdFunktionAusführen = new QPushButton(QStringLiteral("&Funktion ausführen"), this);
    cmdFunktionAusführen->setAutoDefault(false);
    cmdTAGSpeichernAlles = new QPushButton(QStringLiteral("Alles speichern"), this);
    cmdTAGSpeichernAlles->setAutoDefault(false);
    cmdOk = new QPushButton(QStringLiteral("&Schließen"), this);
    // cmdOk is the only explicit default button; every other button has autoDefault off, so Enter
    // goes to cmdOk.
    cmdOk->setDefault(true);
}

void frmTag::FensterAnordnen()
{
    // Places the widgets created by all the ...Bauen methods. Every pointer used here must already
    // be set.
    auto* kopfText = new QVBoxLayout;
    kopfText->addWidget(Label3);
    kopfText->addWidget(Label4);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(Image1, 0, Qt::AlignTop);
    kopf->addLayout(kopfText, 1);
    kopf->addWidget(cmdMehrInfos, 0, Qt::AlignTop);

    auto* wahl = new QHBoxLayout;
    wahl->addWidget(Label2);
    wahl->addWidget(txtDateiname, 1);
    wahl->addWidget(cmdVorheriger);
    wahl->addWidget(cmdNächster);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->setSpacing(2);
    // Buttons are added in array order, matching the page order in seiten_ below.
    for (QPushButton* b : optOptionen)
        knöpfe->addWidget(b);
    knöpfe->addStretch();

    auto* seitenFläche = new QFrame(this);
    seitenFläche->setFrameShape(QFrame::StyledPanel);
    // seiten_ shows one page at a time. Page index i is fraOptionen[i] and belongs to
    // optOptionen[i].
    seiten_ = new QStackedLayout(seitenFläche);
    for (QFrame* s : fraOptionen)
        seiten_->addWidget(s);

    auto* funktionen = new QGridLayout;
    funktionen->addWidget(Label6, 0, 0, 1, 3);
    funktionen->addWidget(Label21, 1, 0);
    funktionen->addWidget(Label22, 1, 1);
    funktionen->addWidget(cboFunktion, 2, 0);
    funktionen->addWidget(cboFunktionTAG, 2, 1);
    // Two widgets in one cell: whichever of cboFunktionTAG and Label23 is visible fills it.
    funktionen->addWidget(Label23, 2, 1);
    // The run button has no column stretch, so the two lists split any extra width equally.
    funktionen->addWidget(cmdFunktionAusführen, 2, 2, Qt::AlignTop);
    funktionen->setColumnStretch(0, 1);
    funktionen->setColumnStretch(1, 1);

    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(cmdTAGSpeichernAlles);
    unten->addWidget(cmdOk);
    cmdTAGSpeichernAlles->setMinimumWidth(110);
    cmdOk->setMinimumWidth(110);

    auto* l = new QVBoxLayout(this);
    l->addLayout(kopf);
    l->addWidget(Trennlinie(this));
    l->addLayout(wahl);
    l->addSpacing(4);
    l->addWidget(Label5);
    l->addLayout(knöpfe);
    l->addWidget(seitenFläche, 1);
    l->addWidget(Trennlinie(this));
    l->addLayout(funktionen);
    l->addWidget(Trennlinie(this));
    l->addLayout(unten);
    // Starting size only; the layout's minimum sizes can still enlarge the window.
    resize(640, 560);
}

void frmTag::HandlerVerbinden()
{
    // currentIndexChanged also fires when items are added by code, e.g. the first item moves the
    // index from -1 to 0. While füllt_ is set, such changes do not reach txtDateiname_Click.
    connect(txtDateiname, &QComboBox::currentIndexChanged, this, [this] {
        if (!füllt_)
            txtDateiname_Click();
    });
    connect(cmdMehrInfos, &QPushButton::clicked, this, [this] { cmdMehrInfos_Click(); });
    connect(cmdVorheriger, &QPushButton::clicked, this, [this] { cmdVorheriger_Click(); });
    connect(cmdNächster, &QPushButton::clicked, this, [this] { cmdNächster_Click(); });
    // i is captured by value, so each of the four buttons passes its own page index 0 to 3.
    for (int i = 0; i < 4; ++i)
        connect(optOptionen[i], &QPushButton::clicked, this, [this, i] { optOptionen_Click(i); });
    connect(cmdTAGv2Weitere, &QPushButton::clicked, this, [this] { cmdTAGv2Weitere_Click(); });
    connect(cmdTAGv2ErsteFelderAnzeigen, &QPushButton::clicked, this, [this] { cmdTAGv2ErsteFelderAnzeigen_Click(); });
    connect(cmdTAGSpeichern, &QPushButton::clicked, this, [this] { cmdTagSpeichern_Click(); });
    connect(cmdTagSpeichernV2, &QPushButton::clicked, this, [this] { cmdTagSpeichernV2_Click(); });
    connect(cmdTAGSpeichernLyrics, &QPushButton::clicked, this, [this] { cmdTAGSpeichernLyrics_Click(); });
    connect(cmdTAGSpeichernAlles, &QPushButton::clicked, this, [this] { cmdTAGSpeichernAlles_Click(); });
    connect(cmdLiedertextVerwenden, &QPushButton::clicked, this, [this] { cmdLiedertextVerwenden_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cboFunktion, &QListWidget::currentRowChanged, this, [this] { cboFunktion_Click(); });
    // A single click on a target only moves focus to the run button, so the space key then runs
    // it. A double click runs it directly.
    connect(cboFunktionTAG, &QListWidget::itemClicked, this, [this] { cmdFunktionAusführen->setFocus(); });
    connect(cboFunktion, &QListWidget::itemDoubleClicked, this, [this] { cmdFunktionAusführen_Click(); });
    connect(cboFunktionTAG, &QListWidget::itemDoubleClicked, this, [this] { cmdFunktionAusführen_Click(); });
    connect(cmdFunktionAusführen, &QPushButton::clicked, this, [this] { cmdFunktionAusführen_Click(); });
    // Das ID3v1-Kommentarfeld hält wie der Block höchstens 30 Zeichen.
    connect(txtKommentar, &QPlainTextEdit::textChanged, this, [this] {
        // Truncating triggers textChanged again, but that inner call sees exactly 30 characters
        // and changes nothing. Example: pasting 35 characters keeps the first 30 and puts the
        // cursor at the end.
        const QString text = txtKommentar->toPlainText();
        if (text.size() > 30) {
            txtKommentar->setPlainText(text.left(30));
            txtKommentar->document()->setModified(true); // getippt, auch wenn gekürzt
            txtKommentar->moveCursor(QTextCursor::End);
        }
    });
}
