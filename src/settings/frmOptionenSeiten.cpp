// Die acht Seiten der Programm-Optionen, je Seite ein Aufbau: die
// Steuerelemente und ihre Anordnung. Füllen, Lesen und die Handler stehen in
// frmOptionen.cpp.
#include "frmOptionen.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "widgets/Bausteine.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// Überschrift und Beschreibung oben auf jeder Seite.
QVBoxLayout* SeitenKopf(QFrame* seite, const QString& überschrift, const QString& beschreibung)
{
    // Every page calls this with its own frame, so the frame receives this QVBoxLayout as its top
    // layout, and each builder keeps appending to the layout returned here.
    auto* l = new QVBoxLayout(seite);
    l->setContentsMargins(10, 6, 10, 6);
    l->setSpacing(4);
    auto* kopf = Zwischenüberschrift(überschrift, seite);
    // The heading colour comes from ÜberschriftFarbe through FarbeAlsQColor as a style sheet, so
    // it stays fixed while the Farben page changes only its previews.
    kopf->setStyleSheet(QStringLiteral("color:%1").arg(FarbeAlsQColor(ÜberschriftFarbe).name()));
    QFont f = kopf->font();
    // The heading is 1.3 times the widget's font; a 9 pt font becomes 11.7 pt.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    kopf->setFont(f);
    l->addWidget(kopf);
    // An empty description adds no text widget, so the spacing follows the heading directly; every
    // page built here passes a non-empty text.
    if (!beschreibung.isEmpty())
        l->addWidget(Fliesstext(beschreibung, seite));
    l->addSpacing(4);
    return l;
}

// The indent is set as the widget's own left contents margin, not as a layout margin. The widget
// is returned so it can be wrapped inline in addWidget or in a Satz list.
QWidget* Eingerückt(QWidget* w, int um = 20)
{
    w->setContentsMargins(um, 0, 0, 0);
    return w;
}

// A narrow entry for short numbers, 60 px wide. SeiteDateiTagsBauen widens the search-distance
// field afterwards.
QLineEdit* Zahlfeld(QWidget* eltern)
{
    auto* t = new QLineEdit(eltern);
    t->setFixedWidth(60);
    return t;
}

// Eine Reihe: Text, Feld, Text (so stehen die Minuten- und Tagesfelder in ihrem Satz).
QHBoxLayout* Satz(std::initializer_list<QWidget*> teile)
{
    // The layout has no parent yet; it becomes owned when the caller adds it with addLayout.
    auto* r = new QHBoxLayout;
    for (QWidget* w : teile)
        r->addWidget(w);
    // The trailing stretch keeps the parts packed to the left instead of spread across the page.
    r->addStretch();
    return r;
}

} // namespace

// Checkboxes made here are registered in kästchen_ under the same string as their objectName.
// QHash::insert replaces an existing entry, so a repeated name keeps only the newest box. Boxes
// built directly with new QCheckBox are not in kästchen_.
QCheckBox* frmOptionen::Kästchen(const char16_t* name, const QString& text, QWidget* seite)
{
    auto* k = new QCheckBox(text, seite);
    k->setObjectName(QString::fromUtf16(name));
    kästchen_.insert(QString::fromUtf16(name), k);
    return k;
}

void frmOptionen::SeiteAllgemeinesBauen()
{
    QFrame* s = fraOptionen[0];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Index"),
                                QStringLiteral("Dieses Programm verwendet zur Medienverwaltung eine Datei, genannt "
                                               "Index. Stellen Sie hier ein, wie diese verwendet wird."));
    // Item 0 of the layout from SeitenKopf is the heading widget, so lblIndexdatei points at the
    // "Index" heading itself. qobject_cast yields null if that widget is not a QLabel.
    lblIndexdatei = qobject_cast<QLabel*>(l->itemAt(0)->widget());
    cmdIndexdateiÄndern = new QPushButton(QStringLiteral("Indexdatei(en) verwalten"), s);
    cmdIndexOptionen = new QPushButton(QStringLiteral("Ändern der Index-Optionen"), s);
    chkWennNichtListe = Kästchen(u"chkWennNichtListe",
                                 QStringLiteral("Dateien nur hinzufügen, wenn noch nicht im Index (langsamer)"), s);
    chkAuchUnterOrdner = Kästchen(u"chkAuchUnterOrdner",
                                  QStringLiteral("Unterordner auslesen, wenn Ordner hinzugefügt werden"), s);
    chkLeereOrdnerLöschen = Kästchen(u"chkLeereOrdnerLöschen", QStringLiteral("Bei leeren Ordnern Löschen anbieten"), s);
    chkIndexBenutzerHinweis = Kästchen(u"chkIndexBenutzerHinweis",
        QStringLiteral("Auf Indexdateien anderer Benutzer mit einem Fenster hinweisen"), s);
    chkNichtVerfügbarExistierenNicht = Kästchen(u"chkNichtVerfügbarExistierenNicht",
        QStringLiteral("Bei nicht verfügbaren Dateien annehmen, dass diese nicht existieren (Vorsicht!)"), s);
    chkNichtVerfügbarZeigen = Kästchen(u"chkNichtVerfügbarZeigen",
        QStringLiteral("Bei nicht verfügbaren Dateien nach Datenträger fragen"), s);
    chkNichtVerfügbarNetzwerkIstWechselmedium = Kästchen(u"chkNichtVerfügbarNetzwerkIstWechselmedium",
        QStringLiteral("Netzwerkpfade wie Wechselmedien betrachten (\"Datenträger einlegen\"-Hinweis)"), s);
    // The closing-action choices come from BeendenAktionen(), so the item order and count follow
    // that list.
    cboBeendenAktion = new QComboBox(s);
    cboBeendenAktion->addItems(BeendenAktionen());
    chkStartInTray = Kästchen(u"chkStartInTray",
        QStringLiteral("Programm im Tray-Modus starten (Symbol in der Start-Leiste)"), s);

    // Both index buttons share one row, and the stretch keeps them at their natural width on the
    // left.
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(cmdIndexdateiÄndern);
    knöpfe->addWidget(cmdIndexOptionen);
    knöpfe->addStretch();
    l->addLayout(knöpfe);
    for (QWidget* w : {chkWennNichtListe, chkAuchUnterOrdner, chkLeereOrdnerLöschen, chkIndexBenutzerHinweis})
        l->addWidget(w);
    l->addSpacing(6);
    l->addWidget(Zwischenüberschrift(QStringLiteral("Wechselmedien/Netzwerk"), s));
    l->addWidget(chkNichtVerfügbarExistierenNicht);
    // The two options below are indented by 20 px so they read as depending on
    // chkNichtVerfügbarExistierenNicht, whose click handler the header lists among the dependent
    // controls.
    l->addWidget(Eingerückt(chkNichtVerfügbarZeigen));
    l->addWidget(Eingerückt(chkNichtVerfügbarNetzwerkIstWechselmedium));
    l->addSpacing(6);
    l->addWidget(Zwischenüberschrift(QStringLiteral("Allgemeines"), s));
    l->addLayout(Satz({new QLabel(QStringLiteral("Aktion beim Schließen des Hauptfensters"), s), cboBeendenAktion}));
    l->addWidget(chkStartInTray);
    l->addStretch();
}

void frmOptionen::SeiteAudioBauen()
{
    QFrame* s = fraOptionen[1];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Audioplayer"),
        QStringLiteral("Wählen Sie ein Musik-Abspielprogramm. Abspielen können Sie Dateien mit nahezu allen "
                       "Audioplayern. Die integrierte \"Fernsteuerung\" funktioniert nur mit Playern, die sich über "
                       "MPRIS steuern lassen."));
    txtWinampPfad = new QLineEdit(s);
    // The two tool buttons carry only an icon. Their meaning is given in the tooltips.
    cmdWinampAutoSuche = new QToolButton(s);
    cmdWinampAutoSuche->setIcon(SymbolFür(QStringLiteral("suche")));
    cmdWinampAutoSuche->setToolTip(QStringLiteral("Den Audioplayer des Desktops suchen (anhand der Dateizuordnung)"));
    cmdWinampSuchen = new QToolButton(s);
    cmdWinampSuchen->setIcon(SymbolFür(QStringLiteral("öffnen")));
    cmdWinampSuchen->setToolTip(QStringLiteral("Programm suchen"));
    txtParameterAbspielen = new QLineEdit(s);
    txtParameterHinzufügen = new QLineEdit(s);
    chkPlaylistFürWinamp = Kästchen(u"chkPlaylistFürWinamp",
        QStringLiteral("Beim Abspielen auch Titel-Informationen übergeben (im Player schneller zu laden)"), s);
    // Der lange Text bricht um: ein Kästchen kann das nicht, ein Text daneben schon.
    chkStatitikSpeichern = Kästchen(u"chkStatitikSpeichern", QString(), s);
    cmdStatistikLöschen = new QPushButton(QStringLiteral("&Gesammelte Statistikdaten löschen"), s);
    chkPlayerBlinken = Kästchen(u"chkPlayerBlinken",
        QStringLiteral("Beim Abspielen der letzten 15 Sekunden eines Titels Zeit-Anzeige blinken lassen"), s);
    chkPlayerAusblendenBeiStopp = Kästchen(u"chkPlayerAusblendenBeiStopp",
                                           QStringLiteral("Player ausblenden, wenn gestoppt"), s);

    l->addWidget(new QLabel(QStringLiteral("Pfad zum Audioplayer"), s));
    auto* pfad = new QHBoxLayout;
    // Stretch 1 gives the path field all spare width, and the two tool buttons stay at their
    // natural size.
    pfad->addWidget(txtWinampPfad, 1);
    pfad->addWidget(cmdWinampAutoSuche);
    pfad->addWidget(cmdWinampSuchen);
    l->addLayout(pfad);
    // A two-column grid: captions in row 0 and the matching entry fields in row 1, with playing in
    // column 0 and adding in column 1.
    auto* parameter = new QGridLayout;
    parameter->addWidget(new QLabel(QStringLiteral("Parameter zum Abspielen"), s), 0, 0);
    parameter->addWidget(new QLabel(QStringLiteral("Parameter zum Hinzufügen"), s), 0, 1);
    parameter->addWidget(txtParameterAbspielen, 1, 0);
    parameter->addWidget(txtParameterHinzufügen, 1, 1);
    l->addLayout(parameter);
    l->addSpacing(6);
    l->addWidget(chkPlaylistFürWinamp);
    auto* statistik = new QHBoxLayout;
    auto* statistikText = Fliesstext(QStringLiteral("Im Index speichern, welche Titel ich abspiele (für die Funktion "
                                                    "'AutoDJ') - funktioniert nur mit fernsteuerbaren Playern"), s);
    // setBuddy ties the separate text to the empty-caption checkbox.
    statistikText->setBuddy(chkStatitikSpeichern);
    // AlignTop keeps the checkbox level with the first line when the text beside it wraps onto
    // several lines.
    statistik->addWidget(chkStatitikSpeichern, 0, Qt::AlignTop);
    statistik->addWidget(statistikText, 1);
    l->addLayout(statistik);
    l->addLayout(Satz({cmdStatistikLöschen}));
    l->addWidget(chkPlayerBlinken);
    l->addWidget(chkPlayerAusblendenBeiStopp);
    l->addStretch();
}

void frmOptionen::SeiteAnzeigenBauen()
{
    QFrame* s = fraOptionen[2];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Fortschritts-Anzeige"),
        QStringLiteral("Das Fortschrittsfenster zeigt den Verlauf längerer Aktionen und gibt Möglichkeit zum Abbruch."));
    chkStartbildschirm = Kästchen(u"chkStartbildschirm",
                                  QStringLiteral("Fortschrittsfenster bei längeren Aktionen zeigen"), s);
    chkStartbildschirmNichtBeiSpeichern = Kästchen(u"chkStartbildschirmNichtBeiSpeichern",
                                                   QStringLiteral("Beim automatischen Speichern nicht zeigen"), s);
    chkStartbildschirmNichtBeiLaden = Kästchen(u"chkStartbildschirmNichtBeiLaden",
                                               QStringLiteral("Beim Laden nicht zeigen"), s);
    // Both sub-options start disabled. They sit indented under chkStartbildschirm, whose click
    // handler the header lists among the dependent controls.
    chkStartbildschirmNichtBeiSpeichern->setEnabled(false);
    chkStartbildschirmNichtBeiLaden->setEnabled(false);
    // Built without Kästchen, so it is not in kästchen_.
    chkTippsZeigen = new QCheckBox(QStringLiteral("Tipps beim Start zeigen"), s);
    chkBeschreibungsleiste = Kästchen(u"chkBeschreibungsleiste", QStringLiteral("Obere Beschreibungsleiste anzeigen"), s);
    chkSchnellsuchleisteZeigen = Kästchen(u"chkSchnellsuchleisteZeigen", QStringLiteral("Schnellsuchleiste zeigen"), s);
    chkHinzufügenZusammenfassung = Kästchen(u"chkHinzufügenZusammenfassung",
        QStringLiteral("Nach dem Hinzufügen von ausgelesenen Dateien Zusammenfassungsfenster zeigen"), s);

    l->addWidget(chkStartbildschirm);
    auto* unter = new QHBoxLayout;
    // A left margin of 20 on the row matches the default indent of Eingerückt, so both sub-options
    // line up with the indented options on other pages.
    unter->setContentsMargins(20, 0, 0, 0);
    unter->addWidget(chkStartbildschirmNichtBeiSpeichern);
    unter->addWidget(chkStartbildschirmNichtBeiLaden);
    unter->addStretch();
    l->addLayout(unter);
    l->addSpacing(6);
    l->addWidget(Zwischenüberschrift(QStringLiteral("Weiteres"), s));
    for (QWidget* w : {chkTippsZeigen, chkBeschreibungsleiste, chkSchnellsuchleisteZeigen, chkHinzufügenZusammenfassung})
        l->addWidget(w);
    l->addStretch();
}

void frmOptionen::SeiteFarbenBauen()
{
    QFrame* s = fraOptionen[3];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Darstellung"),
        QStringLiteral("Sie können das Aussehen der Programm-Oberfläche ändern. Tipp: Ideal bei Partys kann z.B. eine "
                       "dunkle Oberfläche sein."));
    cboFarbProfile = new QComboBox(s);
    cboFarbProfile->setMinimumWidth(260);

    // The previews are nested Flaeche widgets. The background holds three children (the heading
    // strip, the link frame and the info frame), and each child holds its labels.
    shpBeispielFunktionenHintergrund = new Flaeche(s, false);
    shpBeispielRahmen = new Flaeche(shpBeispielFunktionenHintergrund, true);
    lblBeispielFunktionen = new LinkLabel(QStringLiteral("Noch nicht verwendete Funktion"), shpBeispielRahmen);
    lblBeispielFunktionenBesucht = new LinkLabel(QStringLiteral("Bereits verwendete Funktion"), shpBeispielRahmen);
    // Both link previews use Verdana at 6.75 × 1.25 = 8.4375 pt.
    for (LinkLabel* v : {lblBeispielFunktionen, lblBeispielFunktionenBesucht}) {
        QFont f = v->font();
        f.setFamily(QStringLiteral("Verdana"));
        f.setPointSizeF(6.75 * 1.25);
        v->setFont(f);
    }
    shpBeispielRahmenInfos = new Flaeche(shpBeispielFunktionenHintergrund, true);
    // The leading space in " Information" and " Überschrift" keeps the text off the left edge of
    // its frame.
    lblBeispielBeschreibungen = new QLabel(QStringLiteral(" Information"), shpBeispielRahmenInfos);
    shpBeispielÜberschriftHintergrund = new Flaeche(shpBeispielFunktionenHintergrund, true);
    lblBeispielÜberschrift = new QLabel(QStringLiteral(" Überschrift"), shpBeispielÜberschriftHintergrund);
    QFont fett = lblBeispielÜberschrift->font();
    fett.setBold(true);
    lblBeispielÜberschrift->setFont(fett);
    // The list is only a preview. It has one item, a fixed height of 44 px, no horizontal
    // scrollbar and no focus, so it cannot be scrolled sideways or tabbed into.
    lstBeispielListe = new QListWidget(s);
    lstBeispielListe->addItem(QStringLiteral("Beispiel: So sieht Ihre Datei-Liste aus"));
    lstBeispielListe->setFixedHeight(44);
    lstBeispielListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstBeispielListe->setFocusPolicy(Qt::NoFocus);
    chkFunktionenUnterstreichen = new QCheckBox(
        QStringLiteral("Funktionslinks immer unterstreichen (nicht nur beim Draufzeigen)"), s);

    // Every colour button gets autoDefault off, so a focused colour button does not become the
    // dialog's default, and Enter keeps going to the dialog's default button.
    const auto knopf = [s](const QString& text) {
        auto* k = new QPushButton(text, s);
        k->setAutoDefault(false);
        return k;
    };
    cmdLinkFarbe = knopf(QStringLiteral("&Funktions-Farbe 1"));
    cmdLinkFarbeBesucht = knopf(QStringLiteral("F&unktions-Farbe2"));
    cmdRahmenFarbe = knopf(QStringLiteral("&Rahmen-Farbe"));
    cmdHintergrundFarbe = knopf(QStringLiteral("&Hintergrundfarbe"));
    cmdListeTextFarbe = knopf(QStringLiteral("Listen-Farbe"));
    cmdListeFarbe = knopf(QStringLiteral("H&intergrundfarbe"));
    cmdListeText = knopf(QStringLiteral("Listen-Text"));
    cmdÜberschriftFarbe = knopf(QStringLiteral("Fa&rbe des Textes"));
    cmdHintergrundFarbeBeschreibungen = knopf(QStringLiteral("Hi&ntergrundfarbe"));
    cmdBeschreibungFarbe = knopf(QStringLiteral("Far&be des Textes"));

    // Die Vorschau der Aufgabenbereiche: Überschrift, Verweise, Beschreibung.
    {
        auto* ü = new QHBoxLayout(shpBeispielÜberschriftHintergrund);
        ü->setContentsMargins(6, 2, 6, 2);
        ü->addWidget(lblBeispielÜberschrift);
        auto* v = new QVBoxLayout(shpBeispielRahmen);
        v->setContentsMargins(8, 4, 8, 4);
        v->addWidget(lblBeispielFunktionen);
        v->addWidget(lblBeispielFunktionenBesucht);
        auto* b = new QHBoxLayout(shpBeispielRahmenInfos);
        b->setContentsMargins(6, 2, 6, 2);
        b->addWidget(lblBeispielBeschreibungen);
        // The background stacks the heading strip and the link frame with no spacing between them,
        // then a 6 px gap, then the info frame, all inside an 8 px border.
        auto* h = new QVBoxLayout(shpBeispielFunktionenHintergrund);
        h->setContentsMargins(8, 8, 8, 8);
        h->setSpacing(0);
        h->addWidget(shpBeispielÜberschriftHintergrund);
        h->addWidget(shpBeispielRahmen);
        h->addSpacing(6);
        h->addWidget(shpBeispielRahmenInfos);
    }
    auto* profil = new QHBoxLayout;
    profil->addWidget(new QLabel(QStringLiteral("Profil wählen"), s));
    profil->addWidget(cboFarbProfile, 1);
    l->addLayout(profil);
    l->addWidget(Zwischenüberschrift(QStringLiteral("Ansicht individuell anpassen"), s));
    // Je Zeile ein Teil der Vorschau mit seinen Knöpfen, damit klar ist, was ein Knopf färbt.
    auto* raster = new QGridLayout;
    // The task-pane preview spans grid rows 0 to 3 in column 0 and the list preview spans rows 4
    // and 5. Each preview therefore sits beside the rows of buttons that colour it.
    raster->addWidget(shpBeispielFunktionenHintergrund, 0, 0, 4, 1);
    raster->addWidget(lstBeispielListe, 4, 0, 2, 1);
    // Each row puts a caption in column 1, the first button in column 2 and an optional second
    // button in column 3. A null second button leaves column 3 empty, as in row 3.
    const auto zeile = [&](int r, const QString& teil, QPushButton* a, QPushButton* b) {
        raster->addWidget(new QLabel(teil, s), r, 1);
        raster->addWidget(a, r, 2);
        if (b)
            raster->addWidget(b, r, 3);
    };
    zeile(0, QStringLiteral("Überschrift:"), cmdÜberschriftFarbe, cmdHintergrundFarbeBeschreibungen);
    zeile(1, QStringLiteral("Verweise:"), cmdLinkFarbe, cmdLinkFarbeBesucht);
    zeile(2, QStringLiteral("Bereich:"), cmdRahmenFarbe, cmdHintergrundFarbe);
    zeile(3, QStringLiteral("Information:"), cmdBeschreibungFarbe, nullptr);
    zeile(4, QStringLiteral("Datei-Liste:"), cmdListeTextFarbe, cmdListeFarbe);
    // The list-font button goes alone into row 5 under the list-colour button, beside the lower
    // half of the list preview.
    raster->addWidget(cmdListeText, 5, 2);
    // Column 0 takes all spare width, so the previews widen with the window while the captions and
    // buttons keep their size.
    raster->setColumnStretch(0, 1);
    l->addLayout(raster);
    l->addWidget(chkFunktionenUnterstreichen);
    l->addStretch();
}

void frmOptionen::SeiteDateiTagsBauen()
{
    QFrame* s = fraOptionen[4];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Datei-TAGs"),
        QStringLiteral("TAGs beschreiben den Inhalt einer Datei. Stellen Sie ein, wie dieses Programm sie behandelt."));
    // The three read options and the two TAG checkboxes built with new QCheckBox below are not
    // registered in kästchen_. Only chkID3v2GenreZahlenEntfernen is.
    chkID3auslesenV1 = new QCheckBox(QStringLiteral("ID3v1-TAG"), s);
    chkID3auslesenV2 = new QCheckBox(QStringLiteral("ID3v2- und LyricsTAG"), s);
    chkID3auslesenHeader = new QCheckBox(QStringLiteral("Datei-Infos"), s);
    txtID3v2Reserve = Zahlfeld(s);
    txtID3v2Suchen = Zahlfeld(s);
    // Widened from the 60 px of Zahlfeld to 90 px; the recommended value of 102400 shown beside it
    // has six digits.
    txtID3v2Suchen->setFixedWidth(90);
    chkID3v2SoftwareFeldSchreiben = new QCheckBox(
        QStringLiteral("Leere Kommentar-Felder mit Hinweis auf diese Software füllen"), s);
    chkID3v2SoftwareFeldSchreiben->setToolTip(QStringLiteral("So helfen Sie bei der Verbreitung dieser tollen Software"));
    chkID3v2GenreZahlenEntfernen = Kästchen(u"chkID3v2GenreZahlenEntfernen",
        QStringLiteral("ID3v2-Genre-Felder ohne Zahlen speichern (verhindert falsche Anzeigen in Dateimanagern)"), s);
    chkID3v2AutomatischSpeichernNurBeiDaten = new QCheckBox(
        QStringLiteral("Funktion 'Automatisch speichern' nur bei ausgefüllten Feldern anwenden"), s);
    lstTAGLieblingsGenre = new QListWidget(s);
    lstTAGLieblingsGenre->setMinimumHeight(70);
    cmdTAGLieblingsGenreHinzufügen = new QPushButton(QStringLiteral("Hinzufügen"), s);
    cmdTAGLieblingsGenreEntfernen = new QPushButton(QStringLiteral("Entfernen"), s);
    cmdTAGLieblingsGenreÄndern = new QPushButton(QStringLiteral("Ändern"), s);

    l->addWidget(new QLabel(QStringLiteral("Diese Infos beim Hinzufügen von Dateien lesen"), s));
    // Eingerückt on the first box gives it a 20 px left margin, which indents the whole row of
    // three.
    l->addLayout(Satz({Eingerückt(chkID3auslesenV1), chkID3auslesenV2, chkID3auslesenHeader}));
    l->addWidget(Fliesstext(QStringLiteral("Bei ID3v2-TAGs Reserve-Speicher einfügen (verbessert "
                                           "Speicher-Geschwindigkeit)"), s));
    l->addLayout(Satz({txtID3v2Reserve, new QLabel(QStringLiteral("Prozent - 25% empfohlen"), s)}));
    l->addWidget(Fliesstext(QStringLiteral("Beim Suchen von ID3v2-TAGs so weit suchen (verbessert "
                                           "Lese-Geschwindigkeit)"), s));
    l->addLayout(Satz({txtID3v2Suchen, new QLabel(QStringLiteral("Bytes - 102400 Bytes (100 KB) empfohlen"), s)}));
    for (QWidget* w : {chkID3v2SoftwareFeldSchreiben, chkID3v2GenreZahlenEntfernen, chkID3v2AutomatischSpeichernNurBeiDaten})
        l->addWidget(w);
    l->addWidget(new QLabel(QStringLiteral("Diese Lieblings-Genres oben in der Genre-Liste zeigen"), s));
    auto* knöpfe = new QVBoxLayout;
    // The three genre buttons get autoDefault off like the colour buttons, so Enter does not
    // trigger them while they have focus.
    for (QPushButton* k : {cmdTAGLieblingsGenreHinzufügen, cmdTAGLieblingsGenreEntfernen, cmdTAGLieblingsGenreÄndern}) {
        k->setAutoDefault(false);
        knöpfe->addWidget(k);
    }
    knöpfe->addStretch();
    auto* genres = new QHBoxLayout;
    genres->addWidget(lstTAGLieblingsGenre, 1);
    genres->addLayout(knöpfe);
    // Stretch 1 hands the page's spare height to the genre row, which is why this page ends
    // without an addStretch.
    l->addLayout(genres, 1);
}

void frmOptionen::SeiteSicherheitBauen()
{
    QFrame* s = fraOptionen[5];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Sicherheit"),
        QStringLiteral("Sichern Sie Ihre Arbeit vor Systemabstürzen, Programmfehlern oder unbefugter Benutzung."));
    chkAutomatischSpeichern = Kästchen(u"chkAutomatischSpeichern",
                                       QStringLiteral("Index ohne Rückfrage speichern, wenn nötig"), s);
    // Unlike chkAutomatischSpeichern, this box is built directly and is not registered in
    // kästchen_.
    chkRegelmäßigSpeichern = new QCheckBox(QStringLiteral("Indexdatei automatisch regelmäßig speichern"), s);
    txtRegelmäßigSpeichern = Zahlfeld(s);
    lblRegelmäßigSpeichern = new QLabel(QStringLiteral("Minuten"), s);
    auto* alle = new QLabel(QStringLiteral("alle"), s);
    chkBackupsSpeichern = Kästchen(u"chkBackupsSpeichern",
        QStringLiteral("Beim Speichern Sicherungskopie der \"alten\" Indexdatei mit der Endung \".bak\" speichern"), s);
    txtBackupsSpeichernIntervallStunden = Zahlfeld(s);
    txtBackupsSpeichernLöschenNachTagen = Zahlfeld(s);
    lblBackups = new QLabel(QStringLiteral("Stunden Sicherungskopie speichern, nach"), s);
    auto* backupsAlle = new QLabel(QStringLiteral("Alle"), s);
    auto* tage = new QLabel(QStringLiteral("Tagen Kopien löschen"), s);
    cmdBackupWiederherstellen = new QPushButton(QStringLiteral("Sicherungskopie wiederherstellen..."), s);
    cmdBackupWiederherstellen->setAutoDefault(false);
    // Built without Kästchen, so it is not in kästchen_. The header names SperreSetzen as the way
    // to change it from code without its handler asking.
    chkSperreAktiv = new QCheckBox(
        QStringLiteral("Sperre des Programmes über Tastenkombination \"STRG + P\" im Hauptfenster ermöglichen"), s);
    auto* hinweis = HinweisText(QStringLiteral("Bitte heben Sie Ihr Kennwort gut auf. Verwenden Sie keine Namen, Wörter "
                                              "oder Daten. Dieser Schutz stellt lediglich ein einfaches "
                                              "Sicherheits-Merkmal dar."), s);

    // Die Teile eines Satzes blenden sich gemeinsam aus; ihr Platz bleibt, damit nichts springt.
    auto platzHalten = [](std::initializer_list<QWidget*> teile) {
        // setRetainSizeWhenHidden keeps each hidden part's space in the layout, so showing or
        // hiding the sentence does not shift the rows below it.
        for (QWidget* w : teile) {
            QSizePolicy sp = w->sizePolicy();
            sp.setRetainSizeWhenHidden(true);
            w->setSizePolicy(sp);
        }
    };
    platzHalten({alle, txtRegelmäßigSpeichern, lblRegelmäßigSpeichern, backupsAlle, txtBackupsSpeichernIntervallStunden,
                 lblBackups, txtBackupsSpeichernLöschenNachTagen, tage});
    // Das Ein- und Ausblenden folgt dem Text, um den herum die Felder stehen.
    connect(chkRegelmäßigSpeichern, &QCheckBox::toggled, alle, &QWidget::setVisible);
    connect(chkBackupsSpeichern, &QCheckBox::toggled, backupsAlle, &QWidget::setVisible);
    connect(chkBackupsSpeichern, &QCheckBox::toggled, tage, &QWidget::setVisible);
    // All parts start hidden whatever the boxes hold. toggled fires only when the state changes,
    // so a box set to checked later shows its words, while a box that stays unchecked leaves them
    // hidden.
    alle->hide();
    backupsAlle->hide();
    tage->hide();
    txtRegelmäßigSpeichern->hide();
    lblRegelmäßigSpeichern->hide();
    txtBackupsSpeichernIntervallStunden->hide();
    txtBackupsSpeichernLöschenNachTagen->hide();
    lblBackups->hide();

    l->addWidget(chkAutomatischSpeichern);
    l->addWidget(chkRegelmäßigSpeichern);
    // Both sentences are indented by 20 px like the other dependent rows, so they read as
    // belonging to the checkbox above them.
    auto* minuten = Satz({alle, txtRegelmäßigSpeichern, lblRegelmäßigSpeichern});
    minuten->setContentsMargins(20, 0, 0, 0);
    l->addLayout(minuten);
    l->addWidget(chkBackupsSpeichern);
    auto* backups = Satz({backupsAlle, txtBackupsSpeichernIntervallStunden, lblBackups,
                          txtBackupsSpeichernLöschenNachTagen, tage});
    backups->setContentsMargins(20, 0, 0, 0);
    l->addLayout(backups);
    l->addLayout(Satz({cmdBackupWiederherstellen}));
    l->addSpacing(8);
    l->addWidget(chkSperreAktiv);
    l->addWidget(Eingerückt(hinweis));
    l->addStretch();
}

void frmOptionen::SeiteSucheBauen()
{
    QFrame* s = fraOptionen[6];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Suche"), QStringLiteral("Stellen Sie hier die Suchfunktion genau ein."));
    chkAuswahlliste = Kästchen(u"chkAuswahlliste",
                               QStringLiteral("Au&swahlliste für Such-Eingaben erstellen (langsamer)"), s);
    chkAutoComplete = Kästchen(u"chkAutoComplete",
                               QStringLiteral("Such-Eingaben automatisch vervollständigen (langsamer)"), s);
    // Auto-completion starts disabled and is indented under chkAuswahlliste, whose click handler
    // the header lists among the dependent controls.
    chkAutoComplete->setEnabled(false);
    chkSucheNachEingabetaste = Kästchen(u"chkSucheNachEingabetaste",
        QStringLiteral("Suche erst durch Druck der Eingabetaste aktualisieren"), s);
    chkSucheVorschlägeErstellen = Kästchen(u"chkSucheVorschlägeErstellen",
        QStringLiteral("Wenn nichts gefunden wurde, Such-Vorschläge anzeigen (langsamer)"), s);
    chkSucheAlsWort = Kästchen(u"chkSucheAlsWort",
        QStringLiteral("Standardmäßig \"Als-Wort\"-Suche verwenden (für genauere Resultate, langsamer)"), s);
    chkKeineSucheBeiKlick = Kästchen(u"chkKeineSucheBeiKlick",
        QStringLiteral("Auswahl einer anderen Such-Art ohne Eingabe (schneller)"), s);
    chkKeineSucheBeiTAGEditor = Kästchen(u"chkKeineSucheBeiTAGEditor",
        QStringLiteral("Schließen von Fenstern, die Dateien oder Index-Einträge ändern (schneller)"), s);

    l->addWidget(chkAuswahlliste);
    l->addWidget(Eingerückt(chkAutoComplete));
    for (QWidget* w : {chkSucheNachEingabetaste, chkSucheVorschlägeErstellen, chkSucheAlsWort})
        l->addWidget(w);
    l->addSpacing(6);
    l->addWidget(Zwischenüberschrift(QStringLiteral("Suche nicht aktualisieren bei..."), s));
    l->addWidget(chkKeineSucheBeiKlick);
    l->addWidget(chkKeineSucheBeiTAGEditor);
    l->addStretch();
}

void frmOptionen::SeiteCddbBauen()
{
    QFrame* s = fraOptionen[7];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("CDDB"),
        QStringLiteral("Stellen Sie hier die CDDB-Funktionen zum Herunterladen von CD-Informationen ein."));
    cboCDDBServer = new QComboBox(s);
    // Editable, so the user can type a server that is not in the list filled from
    // CDDBServerListe().
    cboCDDBServer->setEditable(true);
    cboCDDBServer->addItems(CDDBServerListe());
    cboCDDBServer->setMinimumWidth(260);
    cmdDatenbankVerwalten = new QPushButton(QStringLiteral("Lokale CD-Datenbanken verwalten..."), s);
    cmdDatenbankVerwalten->setAutoDefault(false);
    txtCDDBEMail = new QLineEdit(s);
    chkCDDBVariousErsetzen = Kästchen(u"chkCDDBVariousErsetzen",
        QStringLiteral("Beim Hinzufügen von CD-Titeln eines Samplers versuchen, Interpreten-Feld zu erkennen"), s);
    // The note sits directly under the e-mail field it explains, ahead of the sampler option.
    auto* hinweis = HinweisText(QStringLiteral("Hinweis: Ihre EMail-Adresse wird nur für CDDB-Abfragen verwendet. Die "
                                              "Betreiber dieser Datenbank versichern, dass Adressen nicht weitergegeben "
                                              "werden. Sollten beim Senden Fehler auftreten, werden Sie so per EMail "
                                              "benachrichtigt."), s);

    l->addWidget(new QLabel(QStringLiteral("CDDB-Server wählen"), s));
    l->addLayout(Satz({cboCDDBServer, cmdDatenbankVerwalten}));
    l->addWidget(new QLabel(QStringLiteral("EMail-Adresse für CDDB-Abfrage"), s));
    l->addWidget(txtCDDBEMail);
    l->addWidget(hinweis);
    l->addSpacing(6);
    l->addWidget(chkCDDBVariousErsetzen);
    l->addStretch();
}
