// Der Dialog "Dateien hinzufügen/importieren" mit seinen fünf Wegen und die
// Prüfliste "Dateinamen gefunden".
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "index/Importe.h"
#include "index/frmIndexHinzufuegen.h"
#include "index/frmIndexHinzufuegenZusammenfassung.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "support/FormBild.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/Ortsbau.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

namespace {

// Prepares the shared add-and-import environment and then turns the "file names found" checklist
// off, so an import path opens it only where a test switches the setting back on.
void Einrichten(TestUmgebung& u)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
    u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
}

// Ein Dialog über einem Hauptfenster, mit gezählten Anschlüssen des Kopierdialogs.
struct Aufbau {
    TestUmgebung u;
    QWidget haupt;
    frmIndexHinzufügen* f = nullptr;
    // Returned by the dialog's KopierenZielordner hook. It stays empty unless a test sets it, and
    // an empty target folder makes choosing "copy/move" open the copy settings right away.
    QString zielordner;
    // Counts how often the dialog asked for the copy settings to be shown.
    int einstellungenGezeigt = 0;
    // Counts how often the dialog started the copy/move step after adding files. The tests expect
    // this to happen only with option 1 chosen and a grown index.
    int kopiert = 0;

    // The hooks capture this, so each test reads the counters and changes zielordner directly on
    // the Aufbau object.
    Aufbau()
    {
        Einrichten(u);
        // The dialog is kept as a pointer to the reference returned here; a later call with the
        // same program state and parent gives back the same dialog.
        f = &IndexHinzufügenFenster(u.p, &haupt);
        f->KopierenZielordner = [this] { return zielordner; };
        f->KopierenEinstellungenZeigen = [this] { ++einstellungenGezeigt; };
        f->KopierenAusführen = [this] { ++kopiert; };
    }
};

// Drückt, sobald das modale Fenster offen ist, einen Knopf (nach wahl).
void Gleich(std::function<void()> wahl)
{
    // A zero-delay single shot runs only once the event loop turns, which is inside the modal
    // dialog's own loop. So this must be called before the blocking call that opens the dialog,
    // and the action must close the dialog or the test hangs.
    QTimer::singleShot(0, std::move(wahl));
}

} // namespace

class tst_frmIndexHinzufuegen : public QObject {
    Q_OBJECT

private slots:
    void aufbau()
    {
        Aufbau a;
        frmIndexHinzufügen& f = *a.f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Dateien hinzufügen/importieren"));
        QCOMPARE(f.Label3->text(), QStringLiteral("dateien hinzufügen/importieren"));
        QVERIFY(f.optVerschieben[0]->isChecked());
        QVERIFY(f.cmdKopierenEinstellen->isHidden());
        QCOMPARE(f.cmdOk->text(), QStringLiteral("&Schließen"));
        for (QLabel* l : {f.Label5, f.Label1, f.Label6, f.Label8, f.Label9})
            QVERIFY(l->font().bold());
        // Derselbe Dialog bei jedem Öffnen: die Wahl bleibt.
        QCOMPARE(&IndexHinzufügenFenster(a.u.p, &a.haupt), a.f);
        // The window must be exposed before FormBild takes its picture.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        FormBild(&f, QStringLiteral("frmIndexHinzufuegen"));
        // Switches to "copy/move" so the second picture shows the extra button.
        f.optVerschieben[1]->setChecked(true);
        FormBild(&f, QStringLiteral("frmIndexHinzufuegen_kopieren"));
        // Alle Beschreibungen passen ganz in ihren Platz.
        for (QLabel* l : {f.lblInfosAnzahl, f.lblInfosGrößen, f.lblInfosSpieldauer, f.Label7, f.Label10, f.Label2}) {
            // heightForWidth gives the height the wrapped text needs at the label's current width.
            // A smaller actual height means cut-off text, and the message then carries both
            // heights and the window size.
            QVERIFY2(l->height() >= l->heightForWidth(l->width()),
                     qPrintable(QStringLiteral("%1: %2 < %3, Fenster %4x%5").arg(l->text()).arg(l->height()).arg(l->heightForWidth(l->width())).arg(f.width()).arg(f.height())));
            // Checks that the label's rectangle lies within the dialog's rectangle.
            QVERIFY2(f.rect().contains(l->geometry()), qPrintable(l->text()));
        }
    }

    void ordner()
    {
        Aufbau a;
        const QString x = a.u.datei(QStringLiteral("Musik/x.mp3"), "x");
        const QString y = a.u.datei(QStringLiteral("Musik/Unter/y.mp3"), "y");
        a.f->show();
        // Erst abgebrochen: der Dialog bleibt offen.
        a.u.ui.ordnerAntworten = {std::nullopt, a.u.pfad(QStringLiteral("Musik"))};
        // The first queued answer is nullopt, which means the folder dialog was cancelled: nothing
        // is added and the dialog stays open and enabled.
        a.f->cmdOrdnerHinzufügen_Click();
        QVERIFY(a.f->isVisible());
        QVERIFY(a.f->isEnabled());
        QCOMPARE(a.u.p.index.IndexAnzahl, 0);

        // The second answer is the Musik folder. Its subfolder Unter is searched too, so y is
        // found, and a successful add hides the dialog.
        a.f->cmdOrdnerHinzufügen_Click();
        QVERIFY(!a.f->isVisible());
        QCOMPARE(IndexPfadListe(a.u.p), (QStringList{x, y}));
        // One folder dialog per click, both with the same title.
        QCOMPARE(a.u.ui.dialogTitel, QStringList(2, QStringLiteral("Bitte wählen Sie einen Ordner mit Mediendateien...")));
        QCOMPARE(a.u.ui.statusMeldungen.last(), QStringLiteral("2 Datei(en) hinzugefügt"));
        // No copy is made because option 0, leaving files where they are, is the default.
        QCOMPARE(a.kopiert, 0);
    }

    // Derselbe Ordner, einmal mit seinem Pfad gewählt und einmal auf einem
    // zweiten Weg: beim zweiten Mal kommt keine Datei dazu.
    void ordnerAufZweitemWeg_data()
    {
        // A layout description handed to Ortsbau::Anlegen, which builds the second way to the
        // folder under the test folder.
        QTest::addColumn<QString>("aufbau");
        // The name, within that layout, of the second path that is answered on the second pick.
        QTest::addColumn<QString>("zweit");
        QTest::newRow("über einen Verweis") << "L -> Musik" << "L";
        QTest::newRow("zweimal eingehängt") << "B @ Musik" << "B";
        // The same folder, reached through a trailing "." component.
        QTest::newRow("als Musik/.") << "Musik/" << "Musik/.";
    }
    void ordnerAufZweitemWeg()
    {
        QFETCH(QString, aufbau);
        QFETCH(QString, zweit);
        Aufbau a;
        a.u.datei(QStringLiteral("Musik/x.mp3"), "x");
        a.u.datei(QStringLiteral("Musik/Unter/y.mp3"), "y");
        Ortsbau bau(a.u.ordner.path());
        QVERIFY(bau.Anlegen({aufbau}));
        // A mount can fail where the platform does not allow it; the test is then skipped with the
        // reason Ortsbau gives.
        if (bau.einhängFehler() != 0)
            QSKIP(qPrintable(bau.Grund()));
        // The first pick uses the plain path and the second pick uses the alternative way to the
        // same folder.
        a.u.ui.ordnerAntworten = {a.u.pfad(QStringLiteral("Musik")), bau.pfad(zweit)};
        a.f->show();
        a.f->cmdOrdnerHinzufügen_Click();
        const QStringList vorher = IndexPfadListe(a.u.p);
        QCOMPARE(vorher.size(), 2);
        // The dialog hid itself after the first successful add, so it is shown again before the
        // second pick.
        a.f->show();
        a.f->cmdOrdnerHinzufügen_Click();
        QCOMPARE(IndexPfadListe(a.u.p), vorher);
        // The status line still reports the second run, with a count of zero.
        QCOMPARE(a.u.ui.statusMeldungen.last(), QStringLiteral("0 Datei(en) hinzugefügt"));
    }

    void dateien()
    {
        Aufbau a;
        const QString x = a.u.datei(QStringLiteral("x.mp3"), "x");
        const QString y = a.u.datei(QStringLiteral("y.mp3"), "y");
        // Set beforehand so the test can check that the add keeps this flag set.
        a.u.p.hauptfenster.AuswahlBeibehalten = true;
        a.f->show();
        // An empty list means the file dialog was cancelled. The second answer picks both files.
        a.u.ui.öffnenAntworten = {{}, {x, y}};
        a.f->cmdDateienHinzufügen_Click();  // abgebrochen
        QVERIFY(a.f->isVisible());
        a.f->cmdDateienHinzufügen_Click();
        QVERIFY(!a.f->isVisible());
        QCOMPARE(IndexPfadListe(a.u.p), (QStringList{x, y}));
        QCOMPARE(a.u.ui.dialogTitel, QStringList(2, QStringLiteral("Datei öffnen")));
        QVERIFY(a.u.p.hauptfenster.AuswahlBeibehalten);
        // Both added files end up selected in the main window.
        QCOMPARE(a.u.p.hauptfenster.AuswahlAnzahl, 2);
    }

    void dateienOhneTypen_data()
    {
        QTest::addColumn<bool>("keine");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("keine Typenliste")
            << true
            << "Sie können keine Dateien hinzufügen, da kein Dateityp eingerichtet wurde.\nInstallieren Sie dieses "
               "Programm neu, um die Dateitypen wiederherzustellen.";
        QTest::newRow("kein Typ verwaltet")
            << false
            << "Sie können keine Dateien hinzufügen, da kein Dateityp für die Verwaltung freigegeben wurde.\nÄndern Sie "
               "diese Einstellung in den 'Optionen'.";
    }
    void dateienOhneTypen()
    {
        QFETCH(bool, keine);
        QFETCH(QString, meldung);
        Aufbau a;
        // With DateitypenKeine set to 1 the first message appears. With 0, the type list below
        // produces the second message.
        a.u.p.indexOptionen.DateitypenKeine = keine ? 1 : 0;
        a.u.p.indexOptionen.DateitypSchlüssel = Feld<QString>{QStringLiteral("mp3=0"), QStringLiteral("*=1")};
        a.f->show();
        a.f->cmdDateienHinzufügen_Click();
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList{meldung});
        // The check happens before any file dialog is opened.
        QVERIFY(a.u.ui.dialogTitel.isEmpty());
        // After the message the dialog stays open for another choice.
        QVERIFY(a.f->isVisible());
    }

    void playlisteUndDateiMitNamen_data()
    {
        QTest::addColumn<bool>("playliste");
        QTest::newRow("Playliste") << true;
        QTest::newRow("Datei mit Dateinamen") << false;
    }
    void playlisteUndDateiMitNamen()
    {
        QFETCH(bool, playliste);
        Aufbau a;
        // Turns the checklist back on, which Einrichten switched off, so the import path asks for
        // it.
        a.u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 1;
        const QString x = a.u.datei(QStringLiteral("x.mp3"), "x");
        // The playlist names x.mp3 relative to its own folder, while the text file holds x's full
        // path after a title prefix.
        const QString quelle = a.u.datei(playliste ? QStringLiteral("l.m3u") : QStringLiteral("cd.txt"),
                                         (playliste ? "#EXTM3U\nx.mp3\n" : "Titel 1: " + x.toUtf8() + "\n"));
        int gezeigt = 0;
        // Replaces the checklist with a counter. Returning "1" matches what the real checklist
        // returns from Zeigen after Ok.
        a.u.p.importe.ZusammenfassungZeigen = [&] {
            ++gezeigt;
            return QStringLiteral("1");
        };
        a.f->show();
        a.u.ui.öffnenAntworten = {{}, {quelle}};
        // The first answer is empty, so this first import is cancelled and leaves the dialog open.
        playliste ? a.f->cmdImportieren_Click() : a.f->cmdBrenner_Click();
        QVERIFY(a.f->isVisible());
        playliste ? a.f->cmdImportieren_Click() : a.f->cmdBrenner_Click();
        QVERIFY(!a.f->isVisible());
        // The checklist is shown once, for the successful import only.
        QCOMPARE(gezeigt, 1);
        QCOMPARE(IndexPfadListe(a.u.p), QStringList{x});
        QCOMPARE(a.u.p.hauptfenster.AuswahlAnzahl, 1);
    }

    void zwischenablage()
    {
        Aufbau a;
        const QString x = a.u.datei(QStringLiteral("x.mp3"), "x");
        // The clipboard takes ownership of the mime data passed to setMimeData, so it is not
        // deleted here.
        auto* daten = new QMimeData;
        daten->setUrls({QUrl::fromLocalFile(x)});
        QGuiApplication::clipboard()->setMimeData(daten);
        int gezeigt = 0;
        a.u.p.importe.ZusammenfassungZeigen = [&] {
            ++gezeigt;
            return QStringLiteral("1");
        };
        a.f->show();
        // The clipboard path needs no file dialog; one click adds the file and closes the dialog.
        a.f->cmdHinzufügenZwischenablage_Click();
        QVERIFY(!a.f->isVisible());
        QCOMPARE(gezeigt, 1);  // auch bei HinzufügenZusammenfassungZeigen = 0
        QCOMPARE(IndexPfadListe(a.u.p), QStringList{x});
    }

    // Die Menüpunkte des Kontextmenüs erreichen ihre Arbeit.
    void kontextmenue()
    {
        // Uses a real main window, because the context menu and its actions belong to it.
        TestUmgebung u;
        Einrichten(u);
        frmMain haupt(u.p);
        QMenu* kontext = haupt.menüs->Menü(QStringLiteral("mnu_kontext"));
        QVERIFY(kontext);
        auto* einfügen = kontext->findChild<QAction*>(QStringLiteral("mnu_kontext_zweinfügen"));
        auto* hinzufügen = kontext->findChild<QAction*>(QStringLiteral("mnu_kontext_indexhinzufügen"));
        QVERIFY(einfügen && hinzufügen);

        const QString x = u.datei(QStringLiteral("x.mp3"), "x");
        auto* daten = new QMimeData;
        daten->setUrls({QUrl::fromLocalFile(x)});
        QGuiApplication::clipboard()->setMimeData(daten);
        u.p.importe.ZusammenfassungZeigen = [] { return QStringLiteral("1"); };
        // Pasting from the clipboard adds x without opening the add dialog.
        einfügen->trigger();
        QCOMPARE(IndexPfadListe(u.p), QStringList{x});

        bool gezeigt = false;
        // Queued before the trigger, because the trigger opens the add dialog modally and blocks.
        // The action records that the dialog is shown, then hides it so trigger returns.
        Gleich([&] {
            gezeigt = IndexHinzufügenFenster(u.p, &haupt).isVisible();
            IndexHinzufügenFenster(u.p, &haupt).hide();
        });
        hinzufügen->trigger();
        QVERIFY(gezeigt);
    }

    // Kopieren oder verschieben nach dem Hinzufügen: nur mit der Option und
    // nur, wenn der Index wuchs.
    void kopierenNachHinzufuegen_data()
    {
        // Which of the five ways is used: Ordner, Dateien, Playliste, Brenner, or any other value
        // for the clipboard.
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("kopieren");
        // Whether x really exists on disk, which decides whether the index grows.
        QTest::addColumn<bool>("neueDatei");
        // The expected number of copy/move runs.
        QTest::addColumn<int>("kopiert");
        QTest::newRow("Ordner, kopieren gewählt") << "Ordner" << true << true << 1;
        QTest::newRow("Ordner, Dateien bleiben") << "Ordner" << false << true << 0;
        QTest::newRow("Dateien, kopieren gewählt") << "Dateien" << true << true << 1;
        QTest::newRow("Playliste ohne neue Datei") << "Playliste" << true << false << 0;
        QTest::newRow("Playliste mit neuer Datei") << "Playliste" << true << true << 1;
        QTest::newRow("Datei mit Namen ohne neue Datei") << "Brenner" << true << false << 0;
        QTest::newRow("Zwischenablage, Index wuchs") << "Zwischenablage" << true << true << 1;
        QTest::newRow("Zwischenablage, nichts neu") << "Zwischenablage" << true << false << 0;
    }
    void kopierenNachHinzufuegen()
    {
        QFETCH(QString, weg);
        QFETCH(bool, kopieren);
        QFETCH(bool, neueDatei);
        QFETCH(int, kopiert);
        Aufbau a;
        // A non-empty target folder keeps the choice of option 1 from opening the copy settings.
        a.zielordner = a.u.pfad(QStringLiteral("Ziel"));
        // Eine Datei, die es nicht gibt, fügt nichts hinzu.
        const QString x = neueDatei ? a.u.datei(QStringLiteral("Neu/x.mp3"), "x") : a.u.pfad(QStringLiteral("Neu/x.mp3"));
        // Neu must exist even when x is not created, so the folder, playlist and text-file paths
        // stay valid.
        QDir(a.u.ordner.path()).mkpath(QStringLiteral("Neu"));
        a.f->show();
        a.f->optVerschieben[kopieren ? 1 : 0]->setChecked(true);
        a.u.p.importe.ZusammenfassungZeigen = [] { return QStringLiteral("1"); };
        if (weg == QLatin1String("Ordner")) {
            a.u.ui.ordnerAntworten = {a.u.pfad(QStringLiteral("Neu"))};
            a.f->cmdOrdnerHinzufügen_Click();
        } else if (weg == QLatin1String("Dateien")) {
            a.u.ui.öffnenAntworten = {{x}};
            a.f->cmdDateienHinzufügen_Click();
        } else if (weg == QLatin1String("Playliste")) {
            // The playlist names x.mp3 relative to Neu, so it adds x only when x exists.
            a.u.ui.öffnenAntworten = {{a.u.datei(QStringLiteral("Neu/l.m3u"), "x.mp3\n")}};
            a.f->cmdImportieren_Click();
        } else if (weg == QLatin1String("Brenner")) {
            // The text file with file names holds x's full path.
            a.u.ui.öffnenAntworten = {{a.u.datei(QStringLiteral("Neu/l.txt"), x.toUtf8())}};
            a.f->cmdBrenner_Click();
        } else {
            auto* daten = new QMimeData;
            daten->setUrls({QUrl::fromLocalFile(x)});
            QGuiApplication::clipboard()->setMimeData(daten);
            a.f->cmdHinzufügenZwischenablage_Click();
        }
        QCOMPARE(a.u.p.index.IndexAnzahl, neueDatei ? 1 : 0);
        // For example, "Zwischenablage, nichts neu" has kopieren true but an unchanged index, so
        // zero runs are expected.
        QCOMPARE(a.kopiert, kopiert);
        // The choice is stored in the setting whether or not anything was copied.
        QCOMPARE(a.u.p.einstellungen.intEinstellungenHinzufügenKopieren, kopieren ? 1 : 0);
    }

    void optionKopieren()
    {
        Aufbau a;
        a.f->show();
        a.f->optVerschieben[1]->setChecked(true);  // Zielordner leer: Einstellungen gleich zeigen
        QVERIFY(a.f->cmdKopierenEinstellen->isVisible());
        QCOMPARE(a.einstellungenGezeigt, 1);
        a.f->optVerschieben_Click(1);  // der Knopf ist schon da: nicht noch einmal
        QCOMPARE(a.einstellungenGezeigt, 1);
        a.f->optVerschieben[0]->setChecked(true);
        QVERIFY(a.f->cmdKopierenEinstellen->isHidden());
        a.zielordner = QStringLiteral("/ziel");
        a.f->optVerschieben[1]->setChecked(true);  // mit Zielordner nur der Knopf
        QCOMPARE(a.einstellungenGezeigt, 1);
        // With a target folder set, the settings open only through this button.
        QTest::mouseClick(a.f->cmdKopierenEinstellen, Qt::LeftButton);
        QCOMPARE(a.einstellungenGezeigt, 2);

        // Esc schließt und merkt sich die Wahl.
        QTest::keyClick(a.f, Qt::Key_Escape);
        QVERIFY(!a.f->isVisible());
        QCOMPARE(a.u.p.einstellungen.intEinstellungenHinzufügenKopieren, 1);
    }

    // Das Hauptfenster wählt vorher nach HinzufügenKopieren; der Dialog ist da
    // noch nicht zu sehen, also öffnen sich die Kopier-Einstellungen nicht.
    void voreinstellen_data()
    {
        QTest::addColumn<int>("einstellung");
        QTest::addColumn<bool>("voreinstellen");
        QTest::addColumn<int>("gewählt");
        QTest::newRow("kopieren gespeichert") << 1 << true << 1;
        QTest::newRow("an ihrem Ort gespeichert") << 0 << true << 0;
        // Without preselection the stored 0 is ignored, and option 1, checked above before the
        // dialog opened, stays chosen.
        QTest::newRow("über das Kontextmenü: die letzte Wahl bleibt") << 0 << false << 1;
    }
    void voreinstellen()
    {
        QFETCH(int, einstellung);
        QFETCH(bool, voreinstellen);
        QFETCH(int, gewählt);
        Aufbau a;
        // The dialog is not visible yet, so this choice does not open the copy settings.
        a.f->optVerschieben[1]->setChecked(true);
        a.u.p.einstellungen.intEinstellungenHinzufügenKopieren = qint16(einstellung);
        bool offen = false;
        Gleich([&] {
            // Recorded inside the modal loop, which proves IndexHinzufügenZeigen shows the dialog
            // modally.
            offen = a.f->isVisible() && a.f->isModal();
            QVERIFY(a.f->optVerschieben[gewählt]->isChecked());
            QCOMPARE(a.f->cmdKopierenEinstellen->isVisible(), gewählt == 1);
            // Closing through Ok lets IndexHinzufügenZeigen return.
            a.f->cmdOk_Click();
        });
        // Blocks until the queued action closes the dialog. The third argument decides whether the
        // stored setting preselects the option.
        IndexHinzufügenZeigen(a.u.p, &a.haupt, voreinstellen);
        QVERIFY(offen);
        // No settings were opened, even where option 1 ended up chosen with an empty target
        // folder.
        QCOMPARE(a.einstellungenGezeigt, 0);
        // Closing writes the chosen option back to the setting. In the third row that turns the
        // stored 0 into 1.
        QCOMPARE(a.u.p.einstellungen.intEinstellungenHinzufügenKopieren, gewählt);
    }

    // Ohne die Dateioperationen ist "kopieren/verschieben" gesperrt und nicht
    // gewählt, auch wenn die Einstellung es verlangt: sonst täte die Wahl
    // nichts. Die Einstellung bleibt für den nächsten Start.
    void kopierenOhneDateioperationenGesperrt()
    {
        Aufbau a;
        // Without these two hooks the dialog has no file operations to offer.
        a.f->KopierenAusführen = nullptr;
        a.f->KopierenEinstellungenZeigen = nullptr;
        // Both the checked button and the stored setting ask for "copy/move" here, and the dialog
        // must override both when it opens.
        a.f->optVerschieben[1]->setChecked(true);
        a.u.p.einstellungen.intEinstellungenHinzufügenKopieren = 1;
        bool geprüft = false;
        Gleich([&] {
            geprüft = true;
            QVERIFY(!a.f->optVerschieben[1]->isEnabled());
            QCOMPARE(a.f->optVerschieben[1]->toolTip(), QStringLiteral("Noch nicht verfügbar"));
            QVERIFY(a.f->optVerschieben[0]->isChecked());
            a.f->cmdOk_Click();
        });
        // Preselection is requested, and it still must not choose the locked option.
        IndexHinzufügenZeigen(a.u.p, &a.haupt, true);
        QVERIFY(geprüft);
        // Die gesperrte Wahl überschreibt die gemerkte nicht.
        QCOMPARE(a.u.p.einstellungen.intEinstellungenHinzufügenKopieren, qint16(1));
    }

    // Die Prüfliste: Inhalt, Knöpfe, Kästchen, Zwischenablage und Korrektur.
    void pruefliste_data()
    {
        QTest::addColumn<bool>("ok");
        // The state the checkbox gets before closing. The setting must follow it after either
        // button.
        QTest::addColumn<bool>("wiederZeigen");
        QTest::newRow("Ok, wieder zeigen") << true << true;
        QTest::newRow("Abbrechen, Kästchen geleert") << false << false;
    }
    void pruefliste()
    {
        QFETCH(bool, ok);
        QFETCH(bool, wiederZeigen);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 1;
        QWidget haupt;
        // Repeated calls with the same state and parent return the same checklist window.
        frmIndexHinzufügenZusammenfassung& f = ZusammenfassungFenster(u.p, &haupt);
        QCOMPARE(&ZusammenfassungFenster(u.p, &haupt), &f);
        // Each row holds a file name and its found marker, shown in the list's two columns.
        u.p.importe.zeilen = {{u.pfad("a.mp3"), QStringLiteral("Nein")}, {u.pfad("b.mp3"), QStringLiteral("Ja")}};
        Gleich([&] {
            // Tag is still "0" while the checklist is open.
            QCOMPARE(f.Tag, QStringLiteral("0"));
            QVERIFY(f.chkZusammenfassungZeigen->isChecked());
            QCOMPARE(f.lstFelder->topLevelItemCount(), 2);
            QCOMPARE(f.lstFelder->topLevelItem(0)->text(0), u.pfad("a.mp3"));
            QCOMPARE(f.lstFelder->topLevelItem(0)->text(1), QStringLiteral("Nein"));
            // The progress label is hidden outside a search.
            QVERIFY(f.lblFortschritt->isHidden());
            FormBild(&f, QStringLiteral("frmIndexHinzufuegenZusammenfassung"));
            f.chkZusammenfassungZeigen->setChecked(wiederZeigen);
            QTest::mouseClick(ok ? f.cmdOk : f.cmdAbbrechen, Qt::LeftButton);
        });
        // Zeigen blocks until the queued click closes the list, then gives "1" after Ok and "0"
        // after Cancel.
        QCOMPARE(f.Zeigen(), ok ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(!f.isVisible());
        // The checkbox is saved on Cancel as well as on Ok.
        QCOMPARE(u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen, wiederZeigen ? 1 : 0);
    }

    // Esc needs no prepared settings and gives the same "0" as Cancel.
    void prueflisteEsc()
    {
        TestUmgebung u;
        QWidget haupt;
        frmIndexHinzufügenZusammenfassung& f = ZusammenfassungFenster(u.p, &haupt);
        Gleich([&] { QTest::keyClick(&f, Qt::Key_Escape); });
        QCOMPARE(f.Zeigen(), QStringLiteral("0"));
    }

    void prueflisteZwischenablageUndSuche()
    {
        TestUmgebung u;
        Einrichten(u);
        QWidget haupt;
        frmIndexHinzufügenZusammenfassung& f = ZusammenfassungFenster(u.p, &haupt);
        // The corrected file has the same name as the first missing entry but lies in Ablage,
        // where neither old path exists.
        const QString neu = u.datei(QStringLiteral("Ablage/b.mp3"), "b");
        u.p.importe.zeilen = {{u.pfad("alt/b.mp3"), QStringLiteral("Nein")}, {u.pfad("alt/c.mp3"), QStringLiteral("Nein")}};
        // Fills the list from importe.zeilen without the blocking Zeigen.
        f.ListeFüllen();
        f.show();

        // The copied names are joined by CRLF, with none after the last one.
        f.cmdExportieren_Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), u.pfad("alt/b.mp3") + "\r\n" + u.pfad("alt/c.mp3"));

        u.ui.ordnerAntworten = {u.pfad(QStringLiteral("Ablage"))};
        // The search matches missing entries by file name inside the chosen folder. b.mp3 is
        // found, so its row gets the new path and "Ja", while c.mp3 stays "Nein".
        f.cmdSuchen_Click();
        QCOMPARE(u.ui.dialogTitel, QStringList{"Bitte wählen Sie einen Ordner, anhand dessen Dateien die Dateinamen "
                                               "korrigiert werden sollen...."});
        QCOMPARE(f.lstFelder->topLevelItem(0)->text(0), neu);
        QCOMPARE(f.lstFelder->topLevelItem(0)->text(1), QStringLiteral("Ja"));
        QCOMPARE(f.lstFelder->topLevelItem(1)->text(1), QStringLiteral("Nein"));
        QVERIFY(f.lblFortschritt->isHidden());
        QVERIFY(f.isEnabled());
        // One message for the copy and one summary: both rows were missing, and one of them was
        // corrected.
        QCOMPARE(u.ui.meldungsTexte(),
                 (QStringList{"Alle Dateinamen wurden in die Zwischenablage kopiert.",
                              "Die Funktion wurde beendet.\n\n2 Dateien wurden nicht gefunden, davon wurden 1 korrigiert."}));
        // Korrigiert: nach Ok kommt der neue Name in den Index.
        QCOMPARE(u.p.importe.zeilen.value(0).dateiname, neu);
    }

    // Das Hauptfenster verbindet die Importe mit der echten Prüfliste.
    void ablegenMitPruefliste()
    {
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 1;
        QWidget haupt;
        // Links the imports to the real checklist instead of a stub, so the drop below opens it.
        ImportFensterEinrichten(u.p, &haupt);
        const QString x = u.datei(QStringLiteral("x.mp3"), "x");
        // A PLS playlist whose File1 entry names x.mp3 relative to the playlist.
        const QString liste = u.datei(QStringLiteral("l.pls"), "[playlist]\nFile1=x.mp3\n");
        // Queued before the drop, because the drop opens the checklist modally. The action checks
        // its one row and confirms with Ok.
        Gleich([&] {
            auto& f = ZusammenfassungFenster(u.p, &haupt);
            QVERIFY(f.isVisible());
            QCOMPARE(f.lstFelder->topLevelItemCount(), 1);
            f.cmdOk_Click();
        });
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(liste)});
        // Blocks until the checklist closes, then adds the confirmed file.
        DragDrop(u.p, daten);
        QCOMPARE(IndexPfadListe(u.p), QStringList{x});
        QCOMPARE(u.ui.statusMeldungen.last(), QStringLiteral("1 Datei(en) hinzugefügt"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need, then runs every
// private slot as a test.
QTEST_MAIN(tst_frmIndexHinzufuegen)
#include "tst_frmIndexHinzufuegen.moc"
