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
#include <QGridLayout>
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
constexpr Seitenknopf seitenknöpfe[] = {
    {u"Allgemeines", 0}, {u"Datei-TAGs", 4}, {u"Audio", 1}, {u"Anzeigen", 2},
    {u"Farben", 3},      {u"Sicherheit", 5}, {u"Suche", 6}, {u"CDDB", 7},
};


// Überschrift und Beschreibung oben auf jeder Seite.
QVBoxLayout* SeitenKopf(QFrame* seite, const QString& überschrift, const QString& beschreibung)
{
    auto* l = new QVBoxLayout(seite);
    l->setContentsMargins(10, 6, 10, 6);
    l->setSpacing(4);
    auto* kopf = Zwischenüberschrift(überschrift, seite);
    kopf->setStyleSheet(QStringLiteral("color:%1").arg(FarbeAlsQColor(ÜberschriftFarbe).name()));
    QFont f = kopf->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    kopf->setFont(f);
    l->addWidget(kopf);
    if (!beschreibung.isEmpty())
        l->addWidget(Fliesstext(beschreibung, seite));
    l->addSpacing(4);
    return l;
}

QWidget* Eingerückt(QWidget* w, int um = 20)
{
    w->setContentsMargins(um, 0, 0, 0);
    return w;
}

QLineEdit* Zahlfeld(QWidget* eltern)
{
    auto* t = new QLineEdit(eltern);
    t->setFixedWidth(60);
    return t;
}

// Eine Reihe: Text, Feld, Text (so stehen die Minuten- und Tagesfelder in ihrem Satz).
QHBoxLayout* Satz(std::initializer_list<QWidget*> teile)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : teile)
        r->addWidget(w);
    r->addStretch();
    return r;
}

QColor Farbe(quint32 nummer)
{
    return FarbeAlsQColor(nummer);
}

void Textfarbe(QWidget* w, quint32 nummer, QPalette::ColorRole rolle = QPalette::WindowText)
{
    QPalette pal = w->palette();
    pal.setColor(rolle, Farbe(nummer));
    w->setPalette(pal);
}

} // namespace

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

QCheckBox* frmOptionen::Kästchen(const char16_t* name, const QString& text, QWidget* seite)
{
    auto* k = new QCheckBox(text, seite);
    k->setObjectName(QString::fromUtf16(name));
    kästchen_.insert(QString::fromUtf16(name), k);
    return k;
}

void frmOptionen::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(SymbolFür(QStringLiteral("optionen")).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("programm-optionen"), this);
    Label4 = Fliesstext(QStringLiteral("Stellen Sie hier alles ein, was Ihnen wichtig ist."), this);
    lblHinweis = HinweisText(QStringLiteral("Hinweis: Die Optionen unterteilen sich zwei Bereiche. In diesem Fenster "
                                           "können Sie Programm- Einstellungen verändern. Unter 'Allgemeines' -> "
                                           "'Index-Optionen' können Sie die Index- Einstellungen ändern."),
                            this);
}

void frmOptionen::SeitenknöpfeBauen()
{
    seiten = new QStackedWidget(this);
    auto* gruppe = new QButtonGroup(this);
    for (const Seitenknopf& k : seitenknöpfe) {
        const int i = k.seite;
        optOptionen[i] = new QPushButton(QString::fromUtf16(k.text), this);
        optOptionen[i]->setCheckable(true);
        optOptionen[i]->setAutoDefault(false);
        optOptionen[i]->setFont(Tahoma(6.75 * 1.25));
        optOptionen[i]->setStyleSheet(QStringLiteral("QPushButton{background:white;color:%1;padding:6px}"
                                                     "QPushButton:checked{background:%2;color:white}")
                                          .arg(FarbeAlsQColor(0x800000).name(), FarbeAlsQColor(ÜberschriftFarbe).name()));
        optOptionen[i]->setMinimumWidth(100);
        gruppe->addButton(optOptionen[i], i);
    }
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

void frmOptionen::SeiteAllgemeinesBauen()
{
    QFrame* s = fraOptionen[0];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Index"),
                                QStringLiteral("Dieses Programm verwendet zur Medienverwaltung eine Datei, genannt "
                                               "Index. Stellen Sie hier ein, wie diese verwendet wird."));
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
    cboBeendenAktion = new QComboBox(s);
    cboBeendenAktion->addItems(BeendenAktionen());
    chkStartInTray = Kästchen(u"chkStartInTray",
        QStringLiteral("Programm im Tray-Modus starten (Symbol in der Start-Leiste)"), s);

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
    pfad->addWidget(txtWinampPfad, 1);
    pfad->addWidget(cmdWinampAutoSuche);
    pfad->addWidget(cmdWinampSuchen);
    l->addLayout(pfad);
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
    statistikText->setBuddy(chkStatitikSpeichern);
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
    chkStartbildschirmNichtBeiSpeichern->setEnabled(false);
    chkStartbildschirmNichtBeiLaden->setEnabled(false);
    chkTippsZeigen = new QCheckBox(QStringLiteral("Tipps beim Start zeigen"), s);
    chkBeschreibungsleiste = Kästchen(u"chkBeschreibungsleiste", QStringLiteral("Obere Beschreibungsleiste anzeigen"), s);
    chkSchnellsuchleisteZeigen = Kästchen(u"chkSchnellsuchleisteZeigen", QStringLiteral("Schnellsuchleiste zeigen"), s);
    chkHinzufügenZusammenfassung = Kästchen(u"chkHinzufügenZusammenfassung",
        QStringLiteral("Nach dem Hinzufügen von ausgelesenen Dateien Zusammenfassungsfenster zeigen"), s);

    l->addWidget(chkStartbildschirm);
    auto* unter = new QHBoxLayout;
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

    shpBeispielFunktionenHintergrund = new Flaeche(s, false);
    shpBeispielRahmen = new Flaeche(shpBeispielFunktionenHintergrund, true);
    lblBeispielFunktionen = new LinkLabel(QStringLiteral("Noch nicht verwendete Funktion"), shpBeispielRahmen);
    lblBeispielFunktionenBesucht = new LinkLabel(QStringLiteral("Bereits verwendete Funktion"), shpBeispielRahmen);
    for (LinkLabel* v : {lblBeispielFunktionen, lblBeispielFunktionenBesucht}) {
        QFont f = v->font();
        f.setFamily(QStringLiteral("Verdana"));
        f.setPointSizeF(6.75 * 1.25);
        v->setFont(f);
    }
    shpBeispielRahmenInfos = new Flaeche(shpBeispielFunktionenHintergrund, true);
    lblBeispielBeschreibungen = new QLabel(QStringLiteral(" Information"), shpBeispielRahmenInfos);
    shpBeispielÜberschriftHintergrund = new Flaeche(shpBeispielFunktionenHintergrund, true);
    lblBeispielÜberschrift = new QLabel(QStringLiteral(" Überschrift"), shpBeispielÜberschriftHintergrund);
    QFont fett = lblBeispielÜberschrift->font();
    fett.setBold(true);
    lblBeispielÜberschrift->setFont(fett);
    lstBeispielListe = new QListWidget(s);
    lstBeispielListe->addItem(QStringLiteral("Beispiel: So sieht Ihre Datei-Liste aus"));
    lstBeispielListe->setFixedHeight(44);
    lstBeispielListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstBeispielListe->setFocusPolicy(Qt::NoFocus);
    chkFunktionenUnterstreichen = new QCheckBox(
        QStringLiteral("Funktionslinks immer unterstreichen (nicht nur beim Draufzeigen)"), s);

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
    raster->addWidget(shpBeispielFunktionenHintergrund, 0, 0, 4, 1);
    raster->addWidget(lstBeispielListe, 4, 0, 2, 1);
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
    raster->addWidget(cmdListeText, 5, 2);
    raster->setColumnStretch(0, 1);
    l->addLayout(raster);
    l->addWidget(chkFunktionenUnterstreichen);
    l->addStretch();
}

void frmOptionen::SeiteDateiTagsBauen()
{
    QFrame* s = fraOptionen[4];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Datei-TAGs"),
        QStringLiteral("TAGs beischreiben den Inhalt einer Datei. Stellen Sie ein, wie dieses Programm sie behandelt."));
    chkID3auslesenV1 = new QCheckBox(QStringLiteral("ID3v1-TAG"), s);
    chkID3auslesenV2 = new QCheckBox(QStringLiteral("ID3v2- und LyricsTAG"), s);
    chkID3auslesenHeader = new QCheckBox(QStringLiteral("Datei-Infos"), s);
    txtID3v2Reserve = Zahlfeld(s);
    txtID3v2Suchen = Zahlfeld(s);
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
    l->addLayout(Satz({Eingerückt(chkID3auslesenV1), chkID3auslesenV2, chkID3auslesenHeader}));
    l->addWidget(Fliesstext(QStringLiteral("Bei ID3v2-TAGs Reserve-Speicher einfügen (verbessert "
                                           "Speicher-Geschwindigkeit)"), s));
    l->addLayout(Satz({txtID3v2Reserve, new QLabel(QStringLiteral("Prozent - 25% empfohlen"), s)}));
    l->addWidget(Fliesstext(QStringLiteral("Beim Suchen von ID3v2-TAGs so weit suchen (verbessert "
                                           "Lese-Geschwindigkeit)"), s));
    l->addLayout(Satz({txtID3v2Suchen, new QLabel(QStringLiteral("Bytes - 102400 Bytes (100 KB) empfohlen"), s)}));
    for (QWidget* w : {chkID3v2SoftwareFeldSchreiben, chkID3v2GenreZahlenEntfernen, chkID3v2AutomatischSpeichernNurBeiDaten})
        l->addWidget(w);
    l->addWidget(new QLabel(QStringLiteral("Diese Lieblings-Genre oben in der Genre-Liste im zeigen"), s));
    auto* knöpfe = new QVBoxLayout;
    for (QPushButton* k : {cmdTAGLieblingsGenreHinzufügen, cmdTAGLieblingsGenreEntfernen, cmdTAGLieblingsGenreÄndern}) {
        k->setAutoDefault(false);
        knöpfe->addWidget(k);
    }
    knöpfe->addStretch();
    auto* genres = new QHBoxLayout;
    genres->addWidget(lstTAGLieblingsGenre, 1);
    genres->addLayout(knöpfe);
    l->addLayout(genres, 1);
}

void frmOptionen::SeiteSicherheitBauen()
{
    QFrame* s = fraOptionen[5];
    QVBoxLayout* l = SeitenKopf(s, QStringLiteral("Sicherheit"),
        QStringLiteral("Sichern Sie Ihre Arbeit vor Systemabstürzen, Programmfehlern oder unbefugter Benutzung."));
    chkAutomatischSpeichern = Kästchen(u"chkAutomatischSpeichern",
                                       QStringLiteral("Index ohne Rückfrage speichern, wenn nötig"), s);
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
    chkSperreAktiv = new QCheckBox(
        QStringLiteral("Sperre des Programmes über Tastenkombination \"STRG + P\" im Hauptfenster ermöglichen"), s);
    auto* hinweis = HinweisText(QStringLiteral("Bitte heben Sie Ihr Kennwort gut auf. Verwenden Sie keine Namen, Wörter "
                                              "oder Daten. Dieser Schutz stellt lediglich ein einfaches "
                                              "Sicherheits-Merkmal dar."), s);

    // Die Teile eines Satzes blenden sich gemeinsam aus; ihr Platz bleibt, damit nichts springt.
    auto platzHalten = [](std::initializer_list<QWidget*> teile) {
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
    cboCDDBServer->setEditable(true);
    cboCDDBServer->addItems(CDDBServerListe());
    cboCDDBServer->setMinimumWidth(260);
    cmdDatenbankVerwalten = new QPushButton(QStringLiteral("Lokale CD-Datenbanken verwalten..."), s);
    cmdDatenbankVerwalten->setAutoDefault(false);
    txtCDDBEMail = new QLineEdit(s);
    chkCDDBVariousErsetzen = Kästchen(u"chkCDDBVariousErsetzen",
        QStringLiteral("Beim Hinzufügen von CD-Titeln eines Samplers versuchen, Interpreten-Feld zu erkennen"), s);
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

void frmOptionen::FensterAnordnen()
{
    auto* knöpfe = new QVBoxLayout;
    knöpfe->setSpacing(2);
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
        connect(knopf, &QPushButton::clicked, this, [this, feld] { FarbeWählen(feld); });
    connect(cmdListeText, &QPushButton::clicked, this, [this] { cmdListeText_Click(); });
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
    OptionenAnzeigen();
    optOptionen_Click(0);
    Zeigen();
}

void frmOptionen::Zeigen()
{
    for (;;) {
        exec();
        if (!zwischenschritt_)
            return;
        const std::function<void()> schritt = std::exchange(zwischenschritt_, {});
        schritt();
    }
}

void frmOptionen::OhneFensterAusführen(std::function<void()> schritt)
{
    if (!schritt)
        return;
    // Im modalen Lauf führt Zeigen den Schritt nach dem Verbergen aus und zeigt
    // das Fenster dann wieder, ohne es neu zu füllen.
    if (isVisible()) {
        zwischenschritt_ = std::move(schritt);
        hide();
    } else {
        schritt();
    }
}

void frmOptionen::OptionenAnzeigen()
{
    WerteZeigen(OptionenAusEinstellungen(p.einstellungen));
    neuesKennwort.reset();
    SperreSetzen(!p.einstellungen.strEinstellungenSperre.isEmpty());
    cboFarbProfile->clear();
    for (const FarbProfil& profil : p.konstanten.FarbProfile)
        cboFarbProfile->addItem(profil.Name);
    cboFarbProfile->setCurrentIndex(-1);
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
    darstellung = w.darstellung;
    listeSchrift = w.listeSchrift;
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
    w.darstellung.FunktionenUnterstreichen = chkFunktionenUnterstreichen->isChecked() ? 1 : 0;
    w.listeSchrift = listeSchrift;
    w.cddbServer = cboCDDBServer->currentText();
    w.cddbEmail = txtCDDBEMail->text();
    for (int i = 0; i < lstTAGLieblingsGenre->count(); ++i)
        w.lieblingsGenres << lstTAGLieblingsGenre->item(i)->text();
    w.beendenAktion = cboBeendenAktion->currentIndex();
    return w;
}

void frmOptionen::optOptionen_Click(int index)
{
    if (index < 0 || index > 7)
        return;
    optOptionen[index]->setChecked(true);
    seiten->setCurrentWidget(fraOptionen[index]);
}

void frmOptionen::cmdOk_Click()
{
    const OptionenWerte w = Werte();
    if (const std::optional<QString> meldung = OptionenPrüfen(w)) {
        p.ui.Meldung(*meldung, MeldungsSymbol::Information);
        return;
    }
    hide();
    if (QWidget* haupt = parentWidget()) {
        haupt->setEnabled(false);
        p.ui.EreignisseVerarbeiten();
        haupt->setEnabled(true);
    }
    OptionenÜbernehmen(p, w, anbindung);
}

void frmOptionen::cmdAbbrechen_Click()
{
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
    chkNichtVerfügbarZeigen->setEnabled(!an);
    chkNichtVerfügbarNetzwerkIstWechselmedium->setEnabled(!an);
}

void frmOptionen::chkRegelmäßigSpeichern_Click()
{
    const bool an = chkRegelmäßigSpeichern->isChecked();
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
    sperreWache_ = false;
    chkSperreAktiv->setChecked(an);
    sperreWache_ = true;
}

void frmOptionen::chkSperreAktiv_Click()
{
    // Das Füllen setzt das Kästchen, solange das Fenster verborgen ist: dabei wird nichts gefragt.
    if (!sperreWache_ || !isVisible())
        return;
    if (chkSperreAktiv->isChecked()) {
        neuesKennwort = SperreKennwortWählen(p.ui);
        if (!neuesKennwort)
            SperreSetzen(false);
    } else if (SperreAufhebenErlaubt(p.ui, p.einstellungen, neuesKennwort)) {
        neuesKennwort.reset();
    } else {
        SperreSetzen(true);
    }
}

// --- Seite "Farben" ---------------------------------------------------------------

void frmOptionen::VorschauZeigen()
{
    const FarbProfil& d = darstellung;
    shpBeispielFunktionenHintergrund->füllen(Farbe(d.FarbeFunktionenHintergrund));
    shpBeispielRahmen->füllen(Farbe(d.FarbeRahmen));
    shpBeispielRahmenInfos->füllen(Farbe(d.FarbeRahmen));
    shpBeispielÜberschriftHintergrund->füllen(Farbe(d.FarbeÜberschriftHintergrund));
    Textfarbe(lblBeispielFunktionen, d.FarbeFunktionen);
    Textfarbe(lblBeispielFunktionenBesucht, d.FarbeFunktionenBesucht);
    Textfarbe(lblBeispielÜberschrift, d.FarbeÜberschrift);
    Textfarbe(lblBeispielBeschreibungen, d.FarbeBeschreibungen);
    Textfarbe(lstBeispielListe, d.FarbeListen, QPalette::Text);
    Textfarbe(lstBeispielListe, d.FarbeListenHintergrund, QPalette::Base);
    QFont f = lstBeispielListe->font();
    if (!listeSchrift.name.isEmpty())
        f.setFamily(listeSchrift.name);
    if (listeSchrift.größe > 0)
        f.setPointSizeF(listeSchrift.größe);
    f.setBold(listeSchrift.fett);
    f.setItalic(listeSchrift.kursiv);
    f.setUnderline(listeSchrift.unterstrichen);
    f.setStrikeOut(listeSchrift.durchgestrichen);
    lstBeispielListe->setFont(f);
    VerweiseUnterstreichen(chkFunktionenUnterstreichen->isChecked());
}

void frmOptionen::VerweiseUnterstreichen(bool an)
{
    for (QLabel* l : {static_cast<QLabel*>(lblBeispielFunktionen), static_cast<QLabel*>(lblBeispielFunktionenBesucht)}) {
        QFont f = l->font();
        f.setUnderline(an);
        l->setFont(f);
    }
}

void frmOptionen::cboFarbProfile_Click()
{
    const int position = cboFarbProfile->currentIndex();
    if (position < 0 || !p.konstanten.FarbProfile.gültig(position + 1))
        return;
    const FarbProfil& profil = p.konstanten.FarbProfile[position + 1];
    darstellung = profil;
    // Die Kästchen-Änderung unterstreicht die Verweise über ihren Handler.
    chkFunktionenUnterstreichen->setChecked(profil.FunktionenUnterstreichen == 1);
    VorschauZeigen();
}

void frmOptionen::FarbeWählen(quint32 FarbProfil::*feld)
{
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
    if (lblBeispielFunktionen->font().underline() != an)
        VerweiseUnterstreichen(an);
}

void frmOptionen::lblBeispielFunktionen_MouseMove()
{
    QFont f = lblBeispielFunktionen->font();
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
    VerweiseUnterstreichen(chkFunktionenUnterstreichen->isChecked());
}

// --- Lieblings-Genres --------------------------------------------------------------

std::optional<int> frmOptionen::GewähltesGenre()
{
    const int zeile = lstTAGLieblingsGenre->currentRow();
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
    if (p.ui.Meldung(QStringLiteral("Möchten Sie dieses Listenelement entfernen?"), MeldungsSymbol::Frage,
                     MeldungsKnöpfe::JaNein)
        == Antwort::Ja)
        delete lstTAGLieblingsGenre->takeItem(*zeile);
}

// --- Wartung --------------------------------------------------------------------------

void frmOptionen::cmdRücksetzen_Click()
{
    if (!EinstellungenZurücksetzenFragen(p, chkSperreAktiv->isChecked()))
        return;
    OptionenAnzeigen();
    cmdWinampAutoSuche_Click();
}

void frmOptionen::cmdStatistikLöschen_Click()
{
    StatistikdatenLöschen(p);
}

void frmOptionen::cmdWinampAutoSuche_Click()
{
    txtWinampPfad->setText(WinampAutoSuche(p));
}

void frmOptionen::cmdWinampSuchen_Click()
{
    if (const std::optional<QString> programm = WinampSuchen(p))
        txtWinampPfad->setText(*programm);
}

void frmOptionen::cmdIndexdateiÄndern_Click()
{
    Textfarbe(lblIndexdatei, quint32(p.einstellungen.lngEinstellungenFarbeFunktionenBesucht));
    lblIndexdatei->setStyleSheet(QString());
    OhneFensterAusführen(fenster.indexdateienVerwalten);
}

void frmOptionen::cmdIndexOptionen_Click()
{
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
