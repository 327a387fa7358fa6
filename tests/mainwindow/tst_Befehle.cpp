// Die Befehlstabelle des Hauptfensters: jeder Menüpunkt und jeder Verweis hat
// einen Handler oder die Marke "noch nicht gebaut", und was die Marke trägt,
// ist gesperrt, grau und nennt den Grund.
#include "widgets/Bausteine.h"
#include "common/HauptfensterZustand.h"
#include "formats/MedienBau.h"
#include "index/Wechselmedien.h"
#include "fileops/frmExportieren.h"
#include "fileops/frmLoeschen.h"
#include "fileops/frmUmbenennen.h"
#include "index/frmIndexEntfernen.h"
#include "mainwindow/Befehle.h"
#include "mainwindow/Hauptfenster.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "support/Bedienung.h"
#include "support/EigenerPapierkorb.h"
#include "support/TestUmgebung.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexOptionen.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"
#include "search/SuchIndex.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QEnterEvent>
#include <QMenu>
#include <QSet>
#include <QtTest>

namespace {

// Alle Befehlspunkte eines Menübaums: ohne Trennlinien, Untermenüs selbst und Überschriften.
void PunkteSammeln(const QMenu* menü, QList<QAction*>& punkte)
{
    // Walks the menu depth first in display order; actions that open submenus are not collected,
    // only the leaves below them.
    for (QAction* a : menü->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu()) {
            PunkteSammeln(a->menu(), punkte);
            continue;
        }
        punkte.append(a);
    }
}

// A heading is a table entry that is not activated. A key that is not in the table counts as no
// heading.
bool Überschrift(const QString& schlüssel)
{
    for (const MenüPunkt& m : MenüTabelle())
        if (m.schlüssel == schlüssel)
            return !m.aktiviert;
    return false;
}

// Only LinkLabels tagged "htmstyle" count as links; the cast filters out plain labels.
QList<LinkLabel*> Verweise(frmMain& f)
{
    QList<LinkLabel*> l;
    for (QLabel* q : f.fläche->findChildren<QLabel*>())
        if (auto* v = dynamic_cast<LinkLabel*>(q); v && v->Tag == QLatin1String("htmstyle"))
            l.append(v);
    return l;
}

// Ein Hauptfenster über einem kleinen Index, alle Einträge in der Liste.
struct Fenster {
    // Every path gets one entry; a path beyond the list of setters is given an empty setter. The
    // window is built only after the index is filled, then its columns are adjusted and the list
    // refreshed so all entries appear as rows.
    explicit Fenster(const QList<std::function<void(IndexEintrag&)>>& einträge, const QStringList& pfade)
    {
        IndexOptionenStandard(t.p.indexOptionen, t.p.konstanten);
        t.p.indexOptionen.DateitypSchlüssel = t.p.konstanten.StandardDateitypen.Schlüssel;
        t.p.indexOptionen.DateitypFlags = t.p.konstanten.StandardDateitypen.Flags;
        for (int i = 0; i < pfade.size(); ++i)
            EintragAnhängen(t.p, pfade[i], i < einträge.size() ? einträge[i] : std::function<void(IndexEintrag&)>());
        f = std::make_unique<frmMain>(t.p);
        f->SpaltenAnpassen();
        f->ListeAktualisieren();
    }
    // Same order as in the selection tests: mark rows in the model, then copy them into the main
    // window state.
    void wählen(const QList<int>& zeilen)
    {
        t.p.ergebnisliste.ZeilenAuswählen(zeilen);
        AuswahlErmitteln(t.p, t.p.ergebnisliste);
    }
    // Row order of the list, each row mapped through its index entry to the path, so a test sees
    // what is shown rather than what is stored.
    QStringList gelistet() const
    {
        QStringList l;
        for (int i = 0; i < t.p.ergebnisliste.rowCount(); ++i)
            l << t.p.index.IndexPfade[t.p.ergebnisliste.Eintrag(i)];
        return l;
    }
    // Klickt den Punkt des Dateimenüs, wie der Benutzer ihn nach dem Rechtsklick sieht.
    void menüPunkt(const QString& schlüssel)
    {
        // The context rules run first so the enabled state matches the current selection. On
        // failure QVERIFY returns from this helper only, and the calling test records the failure.
        f->menüs->KontextMenüsAnpassen(false);
        QAction* a = f->menüs->Punkt(schlüssel);
        QVERIFY2(a && a->isEnabled(), qPrintable(schlüssel));
        a->trigger();
    }
    void verweisKlicken(const QString& name)
    {
        // Calls the link's click handler directly, without a mouse event, and only after checking
        // that the link is enabled and has a handler.
        LinkLabel* l = f->verweise.value(name);
        QVERIFY2(l && l->isEnabled() && l->beiKlick, qPrintable(name));
        l->beiKlick();
    }

    // t is declared before f, so f, which works on t.p, is destroyed first.
    TestUmgebung t;
    std::unique_ptr<frmMain> f;
};

void Lied(IndexEintrag& e, const QString& titel, const QString& interpret, const QString& album)
{
    // Marks the ID3v1 tag as read and sets only title, artist and album.
    e.TAG_Gelesen[0] = 1;
    e.Tag_ID3v1_Titel = titel;
    e.Tag_ID3v1_Interpret = interpret;
    e.Tag_ID3v1_Album = album;
}

// a.mp3, b.mp3 und c.mp3 im Ordner der Vorlage.
QStringList DreiDateien(const TestUmgebung& vorlage)
{
    // Creates three real files with the content "x" in the template's folder and returns their
    // paths.
    QStringList pfade;
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3"})
        pfade << vorlage.datei(QString::fromUtf8(n), "x");
    return pfade;
}

// Beantwortet den nächsten modalen Dialog "Aus Index entfernen" (true: "&Entfernen").
void EntfernenBeantworten(QObject* kontext, bool entfernen, int* gefragt)
{
    // A zero timer fires only once an event loop runs, which here is the loop of the modal dialog,
    // so it finds the dialog open. If no such dialog is active it does nothing, and gefragt stays
    // 0. It is tied to kontext, so it is dropped if that window goes away first.
    QTimer::singleShot(0, kontext, [=] {
        auto* d = dynamic_cast<frmIndexEntfernen*>(QApplication::activeModalWidget());
        if (!d)
            return;
        ++*gefragt;
        (entfernen ? d->cmdPapierkorb : d->cmdAbbrechen)->click();
    });
}

}  // namespace

// Ein Verweis, der noch gesperrt ist; welcher, ändert sich mit jeder Ausbaustufe.
// Alle Befehle sind gebaut: für das Aussehen eines gesperrten Verweises wird
// einer so gesperrt, wie es die Tabelle mit einem ungebauten Befehl tut.
static QString GesperrterVerweis(frmMain& f)
{
    // Locks the link with the same reason text that the table gives an unbuilt command.
    const QString name = QStringLiteral("cmdExportieren");
    f.verweise.value(name)->Sperren(NochNichtVerfügbarHinweis());
    return name;
}

class tst_Befehle : public QObject {
    Q_OBJECT

private slots:
    void zerlegen_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // A key "name(n)" splits into the name and the number n. A key without a bracket, with a
        // bracket that is not a number, or with an unclosed bracket stays whole, with -1.
        QTest::newRow("ohne Gruppe") << "cmdInfo" << "cmdInfo" << -1;
        QTest::newRow("Gruppe") << "mnu_dateiladen_datei(10)" << "mnu_dateiladen_datei" << 10;
        QTest::newRow("Gruppe 0") << "mnu_Buchstabensuche_Auswahl(0)" << "mnu_Buchstabensuche_Auswahl" << 0;
        QTest::newRow("keine Zahl") << "x(a)" << "x(a)" << -1;
        QTest::newRow("offene Klammer") << "x(3" << "x(3" << -1;
    }

    void zerlegen()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, name);
        QFETCH(int, index);
        const auto [n, i] = Befehlstabelle::Zerlegen(schluessel);
        QCOMPARE(n, name);
        QCOMPARE(i, index);
    }

    void ausfuehrenNurMitHandler()
    {
        Befehlstabelle t;
        QList<int> gerufen;
        // A group handler receives the number from the key; a single handler takes no argument.
        t.Eintragen(QStringLiteral("gruppe"), Befehlstabelle::Handler([&](int i) { gerufen << i; }));
        t.Eintragen(QStringLiteral("einzeln"), [&] { gerufen << 99; });
        t.NochNichtGebaut({"offen"});
        QVERIFY(t.Ausführen(QStringLiteral("gruppe(7)")));
        QVERIFY(t.Ausführen(QStringLiteral("einzeln")));
        // A key marked as not built is known but not run, and Ausführen returns false for it just
        // as for an unknown key.
        QVERIFY(!t.Ausführen(QStringLiteral("offen")));
        QVERIFY(!t.Ausführen(QStringLiteral("unbekannt")));
        QCOMPARE(gerufen, (QList<int>{7, 99}));
        QVERIFY(t.Bekannt(QStringLiteral("offen")) && !t.Gebaut(QStringLiteral("offen")));
        QVERIFY(!t.Bekannt(QStringLiteral("unbekannt")));
        // Wer einen Handler bekommt, verliert die Marke.
        t.Eintragen(QStringLiteral("offen"), [&] { gerufen << 1; });
        QVERIFY(t.NochNichtGebaute().isEmpty());
        QVERIFY(t.Ausführen(QStringLiteral("offen")));
    }

    // Auch wenn die Regeln jeden Punkt freigeben: was noch nicht gebaut ist, bleibt gesperrt.
    void jederMenuepunktHatHandlerOderMarke()
    {
        TestUmgebung t;
        frmMain f(t.p);
        frmMenüs& m = *f.menüs;
        QList<QAction*> punkte;
        // Only top-level menus from the table, those with an empty parent key, are walked;
        // PunkteSammeln reaches the submenus.
        for (const MenüPunkt& mp : MenüTabelle())
            if (mp.elternSchlüssel.isEmpty())
                PunkteSammeln(m.Menü(mp.schlüssel), punkte);
        QVERIFY(!punkte.isEmpty());
        QSet<QString> gesehen;
        for (QAction* a : std::as_const(punkte)) {
            const QString name = a->objectName();
            // Headings are expected to be disabled and are not looked up in the command table.
            if (Überschrift(name)) {
                QVERIFY2(!a->isEnabled(), qPrintable(name));
                continue;
            }
            QVERIFY2(f.befehle.Bekannt(name), qPrintable(name));
            gesehen.insert(Befehlstabelle::Zerlegen(name).first);
            // Every item is enabled through the rule setter and read back, so any disabled state
            // seen afterwards comes from the missing handler and not from the rules.
            QVERIFY(m.MenüSetzen(3, name, true));
            QVariant frei;
            QVERIFY(m.MenüLesen(3, name, frei) && frei.toBool());
            const bool gebaut = f.befehle.Gebaut(name);
            // Ein versteckter Punkt gilt auch als gesperrt.
            QVERIFY2(a->isEnabled() == (gebaut && a->isVisible()), qPrintable(name));
            // The tooltip is the "not yet available" hint exactly for items that are not built.
            QCOMPARE(a->toolTip() == NochNichtVerfügbarHinweis(), !gebaut);
        }
        // Die Kontextmenü-Regeln schalten frei, aber keinen gesperrten Punkt.
        m.KontextMenüsAnpassen(true);
        // After the context rules run, one item is expected to be enabled and another to stay
        // disabled, and the menu shows tooltips so the reason can be seen.
        QVERIFY(m.Punkt(QStringLiteral("mnu_song_mitdiesemnamen"))->isEnabled());
        QVERIFY(!m.Punkt(QStringLiteral("mnu_song_InfosInternet"))->isEnabled());
        QVERIFY(m.Menü(QStringLiteral("mnu_kontext"))->toolTipsVisible());

        // Jeder Verweis, auch wenn sein Bereich freigegeben ist.
        f.IndexDateiAnzeigen(QStringLiteral("x.kdx"), true);
        const QList<LinkLabel*> verweise = Verweise(f);
        QVERIFY(verweise.size() > 36);
        for (LinkLabel* l : verweise) {
            const QString name = l->objectName();
            QVERIFY2(f.befehle.Bekannt(name), qPrintable(name));
            gesehen.insert(Befehlstabelle::Zerlegen(name).first);
            const bool gebaut = f.befehle.Gebaut(name);
            QVERIFY2(l->isEnabled() == gebaut, qPrintable(name));
            QCOMPARE(l->toolTip() == NochNichtVerfügbarHinweis(), !gebaut);
        }
        // Keine Zeile ohne Punkt oder Verweis (etwa ein verschriebener Name).
        for (const QString& n : f.befehle.NochNichtGebaute())
            QVERIFY2(gesehen.contains(n), qPrintable(n));
        // A spot check that single commands, groups and links were all reached by the walk.
        for (const char* n : {"cmdInfo", "mnu_dateiladen_datei", "cmdSucheBuchstabe", "lblIndexDatei"})
            QVERIFY2(gesehen.contains(QString::fromUtf8(n)), n);
    }

    void menuepunktFuehrtSeinenBefehlAus()
    {
        TestUmgebung t;
        frmMain f(t.p);
        // Triggering group item 4 is expected to leave exactly that one of the six items checked,
        // like a radio group.
        f.menüs->Punkt(QStringLiteral("mnu_Buchstabensuche_Auswahl(4)"))->trigger();
        for (int i = 0; i < 6; ++i) {
            QVariant an;
            QVERIFY(f.menüs->MenüLesen(2, QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i), an));
            QCOMPARE(an.toBool(), i == 4);
        }
    }

    // Das Aussehen färbt alle Verweise und gibt ihnen die Hand; ein gesperrter bleibt grau und ohne Hand.
    void gesperrterVerweisBleibtGrau()
    {
        TestUmgebung t;
        t.p.einstellungen.lngEinstellungenFarbeFunktionen = 0x00C00000;
        frmMain f(t.p);
        // The link is locked before the design is applied, so the design must respect an existing
        // lock.
        const QString gesperrt = GesperrterVerweis(f);
        f.DesignAnwenden();
        // The locked link's disabled text must be the application's standard grey, while a built
        // link gets a different disabled color.
        const QColor grau = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
        LinkLabel* offen = f.verweise.value(gesperrt);
        LinkLabel* gebaut = f.verweise.value(QStringLiteral("cmdListeAufräumen"));
        QVERIFY(offen && gebaut);
        QCOMPARE(offen->palette().color(QPalette::Disabled, QPalette::WindowText), grau);
        QVERIFY(gebaut->palette().color(QPalette::Disabled, QPalette::WindowText) != grau);
        QCOMPARE(offen->palette().color(QPalette::Active, QPalette::WindowText), FarbeAlsQColor(0x00C00000));
        QCOMPARE(offen->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(gebaut->cursor().shape(), Qt::PointingHandCursor);
    }

    // Unter der Maus wechselt nur ein gebauter Verweis seine Unterstreichung.
    void gesperrterVerweisReagiertNichtAufDieMaus()
    {
        TestUmgebung t;
        frmMain f(t.p);
        // Links rest without underline unless the setting is 1; hovering is expected to flip this
        // only on a built link.
        const bool ruhe = t.p.einstellungen.intEinstellungenFunktionenUnterstreichen == 1;
        for (const auto& [name, gebaut] : {std::pair{GesperrterVerweis(f), false}, std::pair{QStringLiteral("cmdListeAufräumen"), true}}) {
            LinkLabel* l = f.verweise.value(name);
            // The enter event is sent straight to the link, so no real mouse or visible window is
            // needed.
            QEnterEvent betreten(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(l, &betreten);
            QCOMPARE(l->font().underline(), gebaut ? !ruhe : ruhe);
        }
    }

    // Die Suchen des Dateimenüs: Feld und Text der einen gewählten Datei, sofort gesucht.
    void suchmenue_data()
    {
        QTest::addColumn<QString>("punkt");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("treffer");
        // Rows 0 and 2 both have the ID3v1 title "Rose", so the title search lists the files in
        // both folders.
        QTest::newRow("Titel aus ID3v1") << "mnu_song_allesongsmittitel" << 0 << "Titel" << "Rose"
                                         << QStringList{"/m/a/1.mp3", "/m/b/3.mp3"};
        // Ob das Feld "Titel" beim Suchen auf ID3v2 zurückgreift, entscheidet die Suche; hier zählt der Text.
        QTest::newRow("Titel aus ID3v2 ohne ID3v1") << "mnu_song_allesongsmittitel" << 3 << "Titel" << "Nacht"
                                                    << QStringList{"(nicht geprüft)"};
        QTest::newRow("Interpret") << "mnu_song_allesongsvoninterpret" << 1 << "Interpret" << "Berg"
                                   << QStringList{"/m/a/2.mp3"};
        QTest::newRow("Album") << "mnu_song_allesongsvonalbum" << 0 << "Album" << "Eins"
                               << QStringList{"/m/a/1.mp3", "/m/a/2.mp3"};
        // The folder command searches the "Pfad" field with the folder of the chosen file.
        QTest::newRow("Ordner") << "mnu_song_allesongsimordner" << 2 << "Pfad" << "/m/b"
                                << QStringList{"/m/b/3.mp3", "/m/b/4.mp3"};
    }

    void suchmenue()
    {
        QFETCH(QString, punkt);
        QFETCH(int, zeile);
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QStringList, treffer);
        Fenster w({[](IndexEintrag& e) { Lied(e, "Rose", "Adam", "Eins"); },
                   [](IndexEintrag& e) { Lied(e, "Wind", "Berg", "Eins"); },
                   [](IndexEintrag& e) { Lied(e, "Rose", "Cora", "Zwei"); },
                   [](IndexEintrag& e) {
                       e.TAG_Gelesen[0] = 2;
                       e.TAG_Gelesen[1] = 1;
                       e.Tag_ID3v2_TIT2 = "Nacht";
                   }},
                  {"/m/a/1.mp3", "/m/a/2.mp3", "/m/b/3.mp3", "/m/b/4.mp3"});
        // Exactly one row is selected, which every search in the file menu requires.
        w.wählen({zeile});
        w.menüPunkt(punkt);
        QCOMPARE(w.f->cboSuche->currentText(), feld);
        QCOMPARE(w.f->txtSongname->currentText(), text);
        if (treffer != QStringList{"(nicht geprüft)"})
            QCOMPARE(w.gelistet(), treffer);
        QVERIFY(w.t.ui.meldungen.isEmpty());
    }

    // Ohne genau eine gewählte Datei sagt jede Suche des Menüs das und lässt das Suchfeld, wie es ist.
    void suchmenueBrauchtEineDatei()
    {
        // Two rows selected: each search is expected to refuse with an information message.
        Fenster w({[](IndexEintrag& e) { Lied(e, "Rose", "Adam", "Eins"); },
                   [](IndexEintrag& e) { Lied(e, "Wind", "Berg", "Eins"); }},
                  {"/m/a/1.mp3", "/m/a/2.mp3"});
        w.wählen({0, 1});
        for (const char* punkt : {"mnu_song_allesongsmittitel", "mnu_song_allesongsvoninterpret",
                                  "mnu_song_allesongsvonalbum", "mnu_song_allesongsimordner"}) {
            // The messages are cleared before each item, so each check sees only its own message.
            w.t.ui.meldungen.clear();
            w.menüPunkt(QString::fromUtf8(punkt));
            QCOMPARE(w.t.ui.meldungsTexte(), QStringList{"Bitte wählen Sie eine Datei."});
            QCOMPARE(w.t.ui.meldungen[0].symbol, MeldungsSymbol::Information);
            // The field box stays at its first entry, the text stays empty and both rows remain
            // listed, so nothing was searched.
            QCOMPARE(w.f->cboSuche->currentIndex(), 0);
            QCOMPARE(w.f->txtSongname->currentText(), QString());
            QCOMPARE(w.gelistet().size(), 2);
        }
    }

    // "Aus Index entfernen" über Verweis, Dateimenü und Entf: erst die Frage, dann nur aus dem Index.
    void ausIndexEntfernen_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("entfernen");
        QTest::newRow("Verweis, Entfernen") << "verweis" << true;
        QTest::newRow("Verweis, Abbrechen") << "verweis" << false;
        QTest::newRow("Dateimenü") << "menü" << true;
        QTest::newRow("Entf-Taste") << "taste" << true;
    }

    void ausIndexEntfernen()
    {
        QFETCH(QString, weg);
        QFETCH(bool, entfernen);
        // A separate environment provides real files on disk, so the test can check that removing
        // from the index leaves them there.
        TestUmgebung vorlage;
        const QStringList pfade = DreiDateien(vorlage);
        Fenster w({}, pfade);
        w.wählen({0, 2});
        int gefragt = 0;
        // The answer is armed before the trigger, because the modal dialog blocks until it is
        // answered.
        EntfernenBeantworten(w.f.get(), entfernen, &gefragt);
        if (weg == "verweis")
            w.verweisKlicken("cmdDateiEntfernen");
        else if (weg == "menü")
            w.menüPunkt("mnu_kontext_indexentfernen");
        else
            QVERIFY(w.f->lstSongs_KeyDown(46, 0));
        QCOMPARE(gefragt, 1);
        // Removing rows 0 and 2 leaves one entry and only the middle file listed, and marks the
        // index as changed; cancelling leaves all three entries and the index unchanged.
        QCOMPARE(w.t.p.index.IndexAnzahl, entfernen ? 1 : 3);
        QCOMPARE(w.gelistet(), entfernen ? QStringList{pfade[1]} : pfade);
        QCOMPARE(w.t.p.index.IndexGeändert, entfernen);
        for (const QString& pfad : pfade)
            QVERIFY(QFile::exists(pfad));
        // The dialog object stays on the window after closing, so its title can still be read.
        QCOMPARE(w.f->indexEntfernen->windowTitle(), QStringLiteral("Datei(en) aus Index entfernen"));
    }

    // "Löschen" über Verweis und Dateimenü: frmLöschen über der Auswahl; der
    // Papierkorb nimmt die Dateien, Abbrechen lässt alles.
    void loeschen_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("papierkorb");
        QTest::newRow("Verweis, Papierkorb") << "verweis" << true;
        QTest::newRow("Dateimenü, Abbrechen") << "menü" << false;
    }

    void loeschen()
    {
        QFETCH(QString, weg);
        QFETCH(bool, papierkorb);
        EigenerPapierkorb korb;
        TestUmgebung vorlage;
        const QStringList pfade = DreiDateien(vorlage);
        Fenster w({}, pfade);
        w.wählen({0, 2});
        int gefragt = 0;
        // Works like EntfernenBeantworten, but for the delete dialog; capturing by reference holds
        // because the dialog runs before this test returns.
        QTimer::singleShot(0, w.f.get(), [&] {
            auto* d = dynamic_cast<frmLöschen*>(QApplication::activeModalWidget());
            if (!d)
                return;
            ++gefragt;
            (papierkorb ? d->cmdPapierkorb : d->cmdAbbrechen)->click();
        });
        if (weg == "verweis")
            w.verweisKlicken("cmdDateienLöschen");
        else
            w.menüPunkt("mnu_kontext_löschen");
        QCOMPARE(gefragt, 1);
        const QStringList bleiben = papierkorb ? QStringList{pfade[1]} : pfade;
        QCOMPARE(w.gelistet(), bleiben);
        // The trash is expected to hold only the two selected file names, in selection order; on
        // cancel it stays empty.
        QCOMPARE(korb.inhalt(), papierkorb ? (QStringList{"a.mp3", "c.mp3"}) : QStringList());
        QCOMPARE(QFile::exists(pfade[0]), !papierkorb);
        QVERIFY(QFile::exists(pfade[1]));
    }

    // "Ausschneiden (Zwischenablage)": nach der Frage liegt die Dateiliste in
    // der Ablage, die Einträge sind fort, die Dateien bleiben.
    void zwischenablageAusschneiden()
    {
        Fenster w({}, {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"});
        w.wählen({0, 2});
        // A Yes is queued for the confirmation question the cut asks.
        w.t.ui.antworten = {Antwort::Ja};
        QVERIFY(w.f->befehle.Ausführen("mnu_kontext_zwausschneiden"));
        // The selected files are expected on the clipboard as local file URLs, in selection order,
        // and only their entries leave the list.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->urls(),
                 (QList<QUrl>{QUrl::fromLocalFile("/m/1.mp3"), QUrl::fromLocalFile("/m/3.mp3")}));
        QCOMPARE(w.gelistet(), QStringList{"/m/2.mp3"});
        QCOMPARE(w.t.ui.meldungen.size(), 1);
    }

    // "Export" und "Export...": der Dialog über den gewählten Einträgen; die
    // Spalten kommen in der Reihenfolge, in der die Liste sie gerade zeigt.
    void exportieren_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Verweis") << "verweis";
        QTest::newRow("Dateimenü") << "menü";
    }

    void exportieren()
    {
        QFETCH(QString, weg);
        TestUmgebung vorlage;
        const QStringList pfade = DreiDateien(vorlage);
        Fenster w({}, pfade);
        w.wählen({0, 2});
        // The last column is moved to visual position 1, so the export must follow the visual
        // order and not the model order.
        QHeaderView* kopf = w.f->lstSongs->horizontalHeader();
        kopf->moveSection(kopf->count() - 1, 1);
        QStringList titel;
        // The expected header lists the column titles in visual order, with empty titles left out.
        for (int v = 0; v < kopf->count(); ++v)
            if (const QString t = w.t.p.ergebnisliste.headerData(kopf->logicalIndex(v), Qt::Horizontal).toString();
                !t.isEmpty())
                titel << t;
        const QString ziel = vorlage.pfad("export.csv");
        w.t.p.einstellungen.intEinstellungenExportModus = 0;
        w.t.p.einstellungen.intEinstellungenExportUntermodus = 2;
        w.t.p.einstellungen.intEinstellungenExportStriche = 0;
        w.t.p.einstellungen.strEinstellungenExportDatei = ziel;
        // A Cancel answer is queued in case the export asks a question.
        w.t.ui.antworten = {Antwort::Abbrechen};
        Feld<qint32> gezeigt;
        // The handler records the entries the dialog received and confirms with OK.
        QTimer::singleShot(0, w.f.get(), [&] {
            auto* d = dynamic_cast<frmExportieren*>(QApplication::activeModalWidget());
            if (!d)
                return;
            gezeigt = d->ExportEinträge;
            d->cmdOk->click();
        });
        if (weg == "verweis")
            w.verweisKlicken("cmdExportieren");
        else
            w.menüPunkt("mnu_kontext_export");
        // Rows 0 and 2 are expected as index entries 1 and 3, because index entries are numbered
        // from 1.
        QCOMPARE(gezeigt, (Feld<qint32>{1, 3}));
        QFile datei(ziel);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        // The first line of the file is the header: titles joined by ';' and ended by CRLF.
        QCOMPARE(QString::fromUtf8(datei.readLine()), titel.join(';') + "\r\n");
    }

    void ausIndexEntfernenOhneAuswahlFragtNicht()
    {
        Fenster w({}, {"/m/1.mp3"});
        w.wählen({});
        int gefragt = 0;
        EntfernenBeantworten(w.f.get(), true, &gefragt);
        w.verweisKlicken("cmdDateiEntfernen");
        // Lets the armed timer fire. With no selection no dialog is open, so the timer does
        // nothing and nothing is removed.
        QCoreApplication::processEvents();
        QCOMPARE(gefragt, 0);
        QCOMPARE(w.t.p.index.IndexAnzahl, 1);
    }

    // Der Punkt "7" (Index 4) gibt jeder gewählten Datei die Qualität 7, sonst keiner.
    void qualitaet()
    {
        Fenster w({}, {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"});
        w.wählen({0, 2});
        // Group item 4 is labeled "7" and must be enabled with a selection.
        QAction* a = w.f->menüs->Punkt("mnu_kontext_indexfelder_qualität_ändern(4)");
        QVERIFY(a && a->isEnabled());
        QCOMPARE(a->text(), QStringLiteral("7"));
        a->trigger();
        // Entries 1 and 3 belong to rows 0 and 2. Entry 2 must keep the default quality of a fresh
        // entry.
        QCOMPARE(w.t.p.index.IndexEintrag[1].Datei_Qualität, qint16(7));
        QCOMPARE(w.t.p.index.IndexEintrag[2].Datei_Qualität, IndexEintrag().Datei_Qualität);
        QCOMPARE(w.t.p.index.IndexEintrag[3].Datei_Qualität, qint16(7));
        QVERIFY(w.t.p.index.IndexGeändert);
    }

    // "Kopieren (Zwischenablage)": die gewählten Dateien als Dateiliste; ohne Auswahl bleibt die Ablage.
    void zwischenablageKopieren()
    {
        Fenster w({}, {"/m/1.mp3", "/m/2 ä.mp3", "/m/3.mp3"});
        // Text put on the clipboard before the first copy; a copy without a selection must leave
        // it there.
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        w.wählen({});
        QVERIFY(w.f->befehle.Ausführen("mnu_kontext_zwkopieren"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
        w.wählen({1, 2});
        QVERIFY(w.f->befehle.Ausführen("mnu_kontext_zwkopieren"));
        const QMimeData* d = QGuiApplication::clipboard()->mimeData();
        QVERIFY(d);
        // A path with a space and a non-ASCII letter must come through intact as a local file URL.
        QCOMPARE(d->urls(), (QList<QUrl>{QUrl::fromLocalFile("/m/2 ä.mp3"), QUrl::fromLocalFile("/m/3.mp3")}));
        QCOMPARE(w.t.p.index.IndexAnzahl, 3);
    }

    // "Datei-Infos neu lesen": der Eintrag bekommt die Tags seiner Datei; eine fehlende Datei bleibt, wie sie war.
    void infosNeuLesen_data()
    {
        QTest::addColumn<int>("nichtBeiTagEditor");
        QTest::newRow("Zeilen neu") << 1;
        QTest::newRow("Suche neu") << 0;
    }

    void infosNeuLesen()
    {
        QFETCH(int, nichtBeiTagEditor);
        TestUmgebung vorlage;
        // 64 zero bytes followed by an ID3v1 tag build a readable file. The second path points to
        // a file that is never created.
        const QString da = vorlage.datei("da.mp3", QByteArray(64, '\0') + bau::Id3v1("Neu", "Jetzt", "Frisch", "2001", "", 1));
        const QString fort = vorlage.pfad("fort.mp3");
        Fenster w({[](IndexEintrag& e) { Lied(e, "Alt", "Damals", "Alt"); },
                   [](IndexEintrag& e) { Lied(e, "Bleibt", "Damals", "Alt"); }},
                  {da, fort});
        w.t.p.einstellungen.strEinstellungenMp3TagLesen = "100";
        // Das Medium, auf dem die Datei steht, wie das Hinzufügen es einträgt.
        w.t.p.index.IndexEintrag[1].Datei_Wechselmedium = MediumKennungLesen(w.t.p, LaufwerkVonPfad(w.t.p, da), true);
        w.t.p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor = qint16(nichtBeiTagEditor);
        // Sucht die Liste nach "Alt": nach dem Neulesen passt nur noch die fehlende Datei.
        w.f->SucheStarten(2, "Alt");
        QCOMPARE(w.gelistet().size(), 2);
        w.wählen({0, 1});
        w.menüPunkt("mnu_kontext_infoslesen");
        const IndexEintrag& neu = w.t.p.index.IndexEintrag[1];
        QCOMPARE(neu.Tag_ID3v1_Titel, QStringLiteral("Neu"));
        QCOMPARE(neu.Tag_ID3v1_Album, QStringLiteral("Frisch"));
        QCOMPARE(w.t.p.index.IndexEintrag[2].Tag_ID3v1_Titel, QStringLiteral("Bleibt"));
        QVERIFY(w.t.p.index.IndexGeändert);
        // Progress is expected to start and finish exactly once for the whole selection.
        QCOMPARE(w.t.ui.fortschrittGestartet, 1);
        QCOMPARE(w.t.ui.fortschrittBeendet, 1);
        // Zeilen neu: die Liste behält beide Zeilen; Suche neu: nur der Treffer bleibt.
        QCOMPARE(w.gelistet(), nichtBeiTagEditor == 1 ? (QStringList{da, fort}) : QStringList{fort});
        QVERIFY(w.t.ui.meldungen.isEmpty());
    }

    // Abbrechen im Fortschrittsfenster: was schon gelesen ist, bleibt gelesen; der Rest bleibt, wie er war.
    void infosNeuLesenAbbrechen()
    {
        TestUmgebung vorlage;
        const QString eins = vorlage.datei("1.mp3", bau::Id3v1("Neu1", "", "", "", "", 1));
        const QString zwei = vorlage.datei("2.mp3", bau::Id3v1("Neu2", "", "", "", "", 1));
        Fenster w({[](IndexEintrag& e) { Lied(e, "Alt1", "", ""); }, [](IndexEintrag& e) { Lied(e, "Alt2", "", ""); }},
                  {eins, zwei});
        w.t.p.einstellungen.strEinstellungenMp3TagLesen = "100";
        for (qint32 e = 1; e <= 2; ++e)
            w.t.p.index.IndexEintrag[e].Datei_Wechselmedium =
                MediumKennungLesen(w.t.p, LaufwerkVonPfad(w.t.p, w.t.p.index.IndexPfade[e]), true);
        // The test environment cancels the progress after the first file, so only that one is
        // read.
        w.t.ui.abbrechenNach = 1;
        w.wählen({0, 1});
        w.menüPunkt("mnu_kontext_infoslesen");
        QCOMPARE(w.t.p.index.IndexEintrag[1].Tag_ID3v1_Titel, QStringLiteral("Neu1"));
        // The second file is never read, so its old title stays; the index still counts as changed
        // because of the first.
        QCOMPARE(w.t.p.index.IndexEintrag[2].Tag_ID3v1_Titel, QStringLiteral("Alt2"));
        QCOMPARE(w.t.ui.fortschrittBeendet, 1);
        QVERIFY(w.t.p.index.IndexGeändert);
    }

    // "Listenelemente wählen" und "Index-Felder ändern" klappen ihr Menü auch ohne Auswahl auf.
    void verweisKlapptMenueAuf_data()
    {
        QTest::addColumn<QString>("verweis");
        QTest::addColumn<QString>("menue");
        QTest::newRow("Auswahl") << "cmdAuswählen" << "mnu_wähle";
        QTest::newRow("Index-Felder") << "cmdFelderÄndernStatisch" << "mnu_kontext_indexfelder";
    }

    void verweisKlapptMenueAuf()
    {
        QFETCH(QString, verweis);
        QFETCH(QString, menue);
        Fenster w({}, {"/m/1.mp3"});
        // Enables the link area, so the links can be clicked even with nothing selected.
        w.f->IndexDateiAnzeigen(QStringLiteral("x.kdx"), true);
        w.wählen({});
        w.verweisKlicken(verweis);
        QMenu* m = w.f->menüs->Menü(menue);
        QVERIFY(m && m->isVisible());
        // The menu is hidden again so it does not stay open after the test.
        m->hide();
        // Ohne Auswahl sind "ab hier" und "bis hier" gesperrt.
        if (menue == "mnu_wähle")
            QVERIFY(!w.f->menüs->Punkt("mnu_wähleabhier")->isEnabled());
    }

    // Die Überschrift öffnet mit Auswahl das Dateimenü; die Ordnerzeile öffnet den gemeinsamen Ordner.
    void beschreibungsVerweise()
    {
        TestUmgebung vorlage;
        // Two real files in the template folder and a third in a folder that does not exist.
        const QString a = vorlage.datei("a.mp3"), b = vorlage.datei("b.mp3");
        Fenster w({}, {a, b, "/anderswo/c.mp3"});
        w.wählen({});
        // Without a selection, clicking the heading must not open the file menu.
        w.f->lblIndexdateiUntertitel1->beiKlick();
        QVERIFY(!w.f->menüs->Menü("mnu_kontext")->isVisible());
        w.wählen({0, 1});
        // The description is refreshed explicitly, because only selecting the rows does not redraw
        // the heading.
        w.f->AuswahlAnzeigen();
        w.f->lblIndexdateiUntertitel1->beiKlick();
        QVERIFY(w.f->menüs->Menü("mnu_kontext")->isVisible());
        w.f->menüs->Menü("mnu_kontext")->hide();
        w.verweisKlicken("lblIndexDateiUntertitel2");
        // The shared folder of the two real files is handed to the shell exactly once.
        QCOMPARE(w.t.shell.geöffnet, QStringList{vorlage.ordner.path()});
        // Verschiedene Ordner: die Zeile ist leer, ein Klick tut nichts.
        w.wählen({1, 2});
        w.f->AuswahlAnzeigen();
        QCOMPARE(w.f->lblIndexDateiUntertitel2->text(), QString());
        w.f->lblIndexDateiUntertitel2->beiKlick();
        QCOMPARE(w.t.shell.geöffnet.size(), 1);
        QVERIFY(w.t.ui.meldungen.isEmpty());
        // Ein Ordner, den es nicht (mehr) gibt: gesagt, nicht stillschweigend übergangen.
        w.wählen({2});
        w.f->AuswahlAnzeigen();
        w.f->lblIndexDateiUntertitel2->beiKlick();
        QCOMPARE(w.t.shell.geöffnet.size(), 1);
        QCOMPARE(w.t.ui.meldungsTexte(), QStringList{"Der Ordner '/anderswo' konnte nicht geöffnet werden."});
    }

    // "Umbenennen" über den Verweis, im Dialog bedient wie vom Benutzer: die
    // Beschreibung über der Liste nennt danach den neuen Namen, wie die Zeile,
    // auch wenn nur die Zeilen neu gezeichnet werden (keine neue Suche).
    void umbenennenFrischtBeschreibungAuf_data()
    {
        QTest::addColumn<int>("funktion"); // Zeile in lstFunktionen
        QTest::addColumn<QStringList>("eingaben"); // in die Felder der Funktion, der Reihe nach
        QTest::addColumn<QString>("neu");
        QTest::newRow("Nach Index-Feldern") << 0 << QStringList{"%Titel%"} << "Neuer Name.mp3";
        QTest::newRow("Zeichen ersetzen") << 1 << QStringList{"alt", "neu"} << "neu.mp3";
        QTest::newRow("Datei-Endung") << 4 << QStringList{"mp2"} << "alt.mp2";
    }
    void umbenennenFrischtBeschreibungAuf()
    {
        QFETCH(int, funktion);
        QFETCH(QStringList, eingaben);
        QFETCH(QString, neu);
        TestUmgebung vorlage;
        const QString alt = vorlage.datei("alt.mp3", "x");
        Fenster w({[](IndexEintrag& e) { Lied(e, "Neuer Name", "", ""); }}, {alt});
        // With this setting the rows are only redrawn after renaming, without a new search, so the
        // description must be refreshed by the rename itself.
        w.t.p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor = 1;
        w.wählen({0});
        w.f->AuswahlAnzeigen();
        QCOMPARE(w.f->lblIndexdateiUntertitel1->text(), QStringLiteral("alt.mp3"));
        int gezeigt = 0;
        QTimer::singleShot(0, w.f.get(), [&] {
            auto* d = dynamic_cast<frmUmbenennen*>(QApplication::activeModalWidget());
            if (!d)
                return;
            ++gezeigt;
            // Maps each function row to its input fields, in typing order.
            const QMap<int, QList<QLineEdit*>> felder{{0, {d->txtFormat}},
                                                      {1, {d->txtErsetzen, d->txtErsetzenDurch}},
                                                      {4, {d->txtDateiendung}}};
            QListWidget* liste = d->lstFunktionen;
            // Clicks the centre of the function's row, as a user would, to switch the dialog to
            // that function.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                              liste->visualItemRect(liste->item(funktion)).center());
            for (int i = 0; i < eingaben.size(); ++i) {
                QVERIFY(FokusSetzen(felder[funktion][i]));
                // Ctrl+A selects the field's content, so the typed text replaces it instead of
                // being appended.
                TasteDrücken(Qt::Key_A, Qt::ControlModifier);
                TextTippen(eingaben[i]);
            }
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            // If OK did not close the dialog, it is rejected so the modal loop returns and the
            // checks below report the failure.
            if (d->isVisible())
                d->done(QDialog::Rejected);
        });
        w.verweisKlicken("cmdUmbenennen");
        QCOMPARE(gezeigt, 1);
        QCOMPARE(w.t.ui.meldungsTexte(), QStringList());
        // Only the new name is listed and exists on disk, and the heading shows it too.
        QCOMPARE(w.gelistet(), QStringList{vorlage.pfad(neu)});
        QVERIFY(QFile::exists(vorlage.pfad(neu)));
        QCOMPARE(w.f->lblIndexdateiUntertitel1->text(), neu);
    }

    // Jeder Befehl der Tabelle hat seinen Handler: keiner ist mehr als
    // "Noch nicht verfügbar" gesperrt.
    void nochNichtGebaut()
    {
        TestUmgebung t;
        frmMain f(t.p);
        // The list of commands still marked "not yet built" is expected to be empty.
        QCOMPARE(f.befehle.NochNichtGebaute(), QStringList());
    }
};

// A full application is needed for windows, dialogs and the clipboard.
QTEST_MAIN(tst_Befehle)
#include "tst_Befehle.moc"
