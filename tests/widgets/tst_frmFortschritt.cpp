// Das Fortschrittsfenster mit dem echten Hauptfenster und der Qt-Oberfläche:
// ein Vorgang aus einem modalen Dialog lässt sich abbrechen, das
// zeitgesteuerte Speichern unter einem offenen Dialog gehört dem
// Hauptfenster, und die Frage nach einem fehlenden Datenträger lässt sich
// während eines Vorgangs beantworten, alles mit Maus und Tasten durch die
// Ereignisschleife.

// Mausklicks über das Fenstersystem wie die eines Benutzers: ein Fenster, das
// ein modaler Dialog sperrt, bekommt sie dann nicht (sonst stellt QTest sie
// dem Widget direkt zu).
#define QTEST_QPA_MOUSE_HANDLING
#include "../search/SuchIndex.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Konstanten.h"
#include "fileops/frmIndexVerwaltung.h"
#include "fileops/frmUmbenennen.h"
#include "index/Wechselmedien.h"
#include "index/frmDateiNichtVerfuegbar.h"
#include "mainwindow/frmMain.h"
#include "search/Ergebnisliste.h"
#include "settings/frmOptionen.h"
#include "support/Bedienung.h"
#include "support/FalscheLaufwerke.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"
#include "widgets/QtUi.h"
#include "widgets/frmFortschritt.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ein Programm mit der Qt-Oberfläche (echtes Fortschrittsfenster, echte
// Meldungen) und seinem gezeigten Hauptfenster.
struct QtProgramm {
    QTemporaryDir ordner;
    FesteUhr uhr{QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0))};
    AufzeichnendeShell shell;
    QtUi ui{QStringLiteral("tabulon")};
    Programm p{ui, uhr, shell, ordner.path()};
    FalscheLaufwerke lw;
    FalschesCdGerät cd;
    std::unique_ptr<frmMain> haupt;

    QtProgramm()
    {
        KonstantenInitialisieren(p.konstanten);
        IndexOptionenStandard(p.indexOptionen, p.konstanten);
        EinstellungenZustand& e = p.einstellungen;
        e.intEinstellungenStartBildschirm = 1;
        e.intEinstellungenNichtVerfügbarFragen = 1;
        e.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = 1;
        lw.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        lw.hinzufügen(stick(), FalscheLaufwerke::Art::Wechsel).eingelegt = false;
        p.wechselmedien.laufwerke = &lw;
        p.wechselmedien.cdGerät = &cd;
        haupt = std::make_unique<frmMain>(p);
        ui.besitzerSetzen(haupt.get());
        ui.fortschrittEinrichten([this] { return p.einstellungen.intEinstellungenStartBildschirm == 1; }, {});
        haupt->SpaltenAnpassen();
        haupt->show();
    }

    QString stick() const { return ordner.filePath(QStringLiteral("media/MUSIKSTICK")); }

    // Zeigt die Einträge in der Liste und wählt sie alle, wie der Benutzer es täte.
    void alleWählen()
    {
        TrefferVorbereiten(p);
        ListeErstellen(p, p.ergebnisliste, true);
        QList<int> zeilen;
        for (int z = 0; z < p.index.IndexAnzahl; ++z)
            zeilen << z;
        p.ergebnisliste.ZeilenAuswählen(zeilen);
        QCOMPARE(p.hauptfenster.AuswahlAnzahl, p.index.IndexAnzahl);
    }

    // Ein Klick auf einen Aufgabenverweis des Hauptfensters.
    void verweisKlicken(const QString& name)
    {
        LinkLabel* l = haupt->verweise.value(name);
        QVERIFY2(l && l->isVisible() && l->isEnabled(), qPrintable(name));
        QTest::mouseClick(l, Qt::LeftButton);
    }

    // Was modal offen ist, als diese Form.
    template <class F>
    static F* offen()
    {
        return dynamic_cast<F*>(QApplication::activeModalWidget());
    }
};

// Wie der Benutzer ein Fenster bedient, während ein Vorgang läuft.
enum class Weg { Maus, Esc };

// Sobald das Fenster bedienbar ist (sichtbar und aktiv), tut der "Benutzer",
// was handeln sagt, und zählt mit; bleibt das Fenster danach offen, versucht er
// es wieder. Der Zeitgeber läuft in der Ereignisverarbeitung des Vorgangs, so
// wie die Klicks eines Benutzers dort ankommen.
class Benutzer {
public:
    Benutzer(std::function<QWidget*()> fenster, std::function<void(QWidget*)> handeln)
        : fenster_(std::move(fenster)), handeln_(std::move(handeln))
    {
        zeitgeber_.setInterval(0);
        QObject::connect(&zeitgeber_, &QTimer::timeout, [this] {
            QWidget* w = fenster_();
            if (!w || !w->isVisible() || QGuiApplication::focusWindow() != w->windowHandle() || beschäftigt_)
                return;
            beschäftigt_ = true;
            ++mal;
            handeln_(w);
            beschäftigt_ = false;
        });
        zeitgeber_.start();
    }
    int mal = 0;

private:
    std::function<QWidget*()> fenster_;
    std::function<void(QWidget*)> handeln_;
    QTimer zeitgeber_;
    bool beschäftigt_ = false;
};

}  // namespace

Q_DECLARE_METATYPE(Weg)

class tst_frmFortschritt : public QObject {
    Q_OBJECT

private slots:
    // "Durchsuche Index" aus der Index-Verwaltung: der Fortschritt gehört dem
    // Dialog, also wirken sein Knopf und Esc, obwohl der Dialog modal ist.
    void abbrechenUnterModalemDialog_data()
    {
        QTest::addColumn<Weg>("weg");
        QTest::newRow("Vorgang abbrechen") << Weg::Maus;
        QTest::newRow("Esc") << Weg::Esc;
    }

    void abbrechenUnterModalemDialog()
    {
        QFETCH(Weg, weg);
        QtProgramm q;
        // 200 Paare gleicher Dateinamen: ohne Abbruch findet die Suche jedes.
        constexpr int paare = 200;
        for (int i = 1; i <= paare; ++i)
            for (const char* ordner : {"a", "b"})
                LiedAnhängen(q.p, QStringLiteral("/musik/%1/%2.mp3").arg(QLatin1String(ordner)).arg(i),
                             QStringLiteral("I"), QStringLiteral("T"));
        q.alleWählen();
        ModalNotausgang(q.haupt.get());

        int gefunden = -1;
        bool dialogFrei = false, fortschrittZu = false;
        QTimer::singleShot(0, q.haupt.get(), [&] {
            auto* d = QtProgramm::offen<frmIndexVerwaltung>();
            QVERIFY(d);
            Benutzer benutzer([&q] { return static_cast<QWidget*>(q.ui.fortschrittsFenster()); },
                              [&](QWidget* w) {
                                  auto* f = static_cast<frmFortschritt*>(w);
                                  if (!f->cmdAbbrechen->isVisible())
                                      return;
                                  if (weg == Weg::Maus)
                                      QTest::mouseClick(f->cmdAbbrechen, Qt::LeftButton);
                                  else
                                      TasteDrücken(Qt::Key_Escape);
                              });
            d->cboSuchmethode->setCurrentIndex(0);  // "Dateien mit gleichem Dateinamen"
            QTest::mouseClick(d->cmdSuchen, Qt::LeftButton);
            gefunden = d->lstEinträge->count();
            dialogFrei = d->isEnabled();
            fortschrittZu = !q.ui.FortschrittSichtbar();
            QTest::mouseClick(d->cmdAbbrechen, Qt::LeftButton);
        });
        q.verweisKlicken(QStringLiteral("cmdIndexVerwaltung"));
        QVERIFY2(gefunden >= 0 && gefunden < paare, qPrintable(QString::number(gefunden)));
        QVERIFY(dialogFrei);
        QVERIFY(fortschrittZu);
        QVERIFY(q.haupt->isEnabled());
    }

    // Das zeitgesteuerte Speichern, während "Optionen" offen ist: der Takt des
    // Hauptfensters startet es, also gehört sein Fortschritt dem Hauptfenster.
    // Das ist gesperrt, der Dialog nicht (er wird nicht grau), "Vorgang
    // abbrechen" wirkt trotz des modalen Dialogs, und danach geht es im Dialog
    // weiter, wo der Benutzer war.
    void zeitgesteuertesSpeichernUnterOffenemDialog()
    {
        QtProgramm q;
        for (int i = 1; i <= 2000; ++i)
            LiedAnhängen(q.p, QStringLiteral("/musik/%1.mp3").arg(i), QStringLiteral("I"), QStringLiteral("T"));
        EinstellungenZustand& e = q.p.einstellungen;
        e.strEinstellungenDateiname = q.ordner.filePath(QStringLiteral("index.kdx"));
        e.intEinstellungenRegelmäßigSpeichernAlle = 1;
        q.p.index.IndexGeladen = true;
        q.p.index.IndexGeändert = true;
        q.p.index.LetzteSpeicherZeit = q.uhr.jetzt().addSecs(-120);
        ModalNotausgang(q.haupt.get());

        QWidget* besitzer = nullptr;
        bool dialogFrei = false, hauptGesperrt = false, dialogDanachAktiv = false, gespeichert = true;
        QTimer::singleShot(0, q.haupt.get(), [&] {
            auto* d = QtProgramm::offen<frmOptionen>();
            QVERIFY(d);
            QVERIFY(FensterAktiv(d));
            QWidget* fokus = QApplication::focusWidget();
            QVERIFY(fokus && fokus->window() == d);
            // Der Benutzer sieht das Fortschrittsfenster und klickt "Vorgang abbrechen".
            Benutzer benutzer([&q] { return static_cast<QWidget*>(q.ui.fortschrittsFenster()); },
                              [&](QWidget* w) {
                                  auto* f = static_cast<frmFortschritt*>(w);
                                  if (!f->cmdAbbrechen->isVisible() || besitzer)
                                      return;
                                  besitzer = f->parentWidget();
                                  dialogFrei = d->isEnabled();
                                  hauptGesperrt = !q.haupt->isEnabled();
                                  QTest::mouseClick(f->cmdAbbrechen, Qt::LeftButton);
                              });
            q.haupt->PlayerAbfrageStarten();
            QTRY_VERIFY_WITH_TIMEOUT(q.p.index.LetzteSpeicherZeit == q.uhr.jetzt(), 5000);
            q.haupt->tmrScrollUpdate.stop();
            gespeichert = QFile::exists(e.strEinstellungenDateiname);
            // Danach tippt der Benutzer weiter, wo er war.
            QTRY_VERIFY(QGuiApplication::focusWindow() == d->windowHandle());
            dialogDanachAktiv = d->isEnabled() && QApplication::focusWidget() == fokus;
            QTest::mouseClick(d->cmdAbbrechen, Qt::LeftButton);
        });
        q.verweisKlicken(QStringLiteral("cmdOptionen"));
        QCOMPARE(besitzer, static_cast<QWidget*>(q.haupt.get()));
        QVERIFY(dialogFrei);
        QVERIFY(hauptGesperrt);
        QVERIFY(!gespeichert);
        QVERIFY(q.p.index.IndexGeändert);
        QVERIFY(dialogDanachAktiv);
        QVERIFY(!q.ui.FortschrittSichtbar());
        QVERIFY(q.haupt->isEnabled());
    }

    // Die Frage nach dem fehlenden Datenträger mitten in einem Vorgang (zwei
    // Einträge auf einem Stick, der nicht steckt): sie gehört dem
    // Fortschrittsfenster, ist bedienbar und ihre Antwort lenkt den Vorgang.
    void datentraegerFrageWaehrendVorgang_data()
    {
        QTest::addColumn<QString>("vorgang");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<int>("fragen");
        QTest::addColumn<int>("wahl");
        QTest::newRow("Aufräumen, Überspringen mit der Maus") << "Aufräumen" << "Überspringen" << 2 << 1;
        QTest::newRow("Aufräumen, Esc: alle überspringen") << "Aufräumen" << "Esc" << 1 << 3;
        QTest::newRow("Umbenennen, Überspringen mit der Maus") << "Umbenennen" << "Überspringen" << 2 << 1;
        QTest::newRow("Umbenennen, Vorgang abbrechen mit der Maus") << "Umbenennen" << "Abbrechen" << 1 << 2;
    }

    void datentraegerFrageWaehrendVorgang()
    {
        QFETCH(QString, vorgang);
        QFETCH(QString, antwort);
        QFETCH(int, fragen);
        QFETCH(int, wahl);
        QtProgramm q;
        for (const char* name : {"a.mp3", "b.mp3"})
            EintragAnhängen(q.p, q.stick() + QLatin1Char('/') + QLatin1String(name), [](IndexEintrag& e) {
                e.Datei_Wechselmedium = QStringLiteral("MUSIKSTICK");
            });
        q.alleWählen();
        ModalNotausgang(q.haupt.get(), 5000);

        bool fortschrittSichtbar = false;
        Benutzer benutzer([] { return static_cast<QWidget*>(QtProgramm::offen<frmDateiNichtVerfügbar>()); },
                          [&](QWidget* w) {
                              auto* d = static_cast<frmDateiNichtVerfügbar*>(w);
                              fortschrittSichtbar = q.ui.FortschrittSichtbar();
                              if (antwort == u"Esc")
                                  TasteDrücken(Qt::Key_Escape);
                              else
                                  QTest::mouseClick(antwort == u"Abbrechen" ? d->cmdAbbrechen : d->cmdÜberspringen,
                                                    Qt::LeftButton);
                          });
        // Schon einmal gefragt (etwa beim Abspielen eines Titels vom Stick): das
        // Fenster bleibt geladen, wenn der Vorgang sein Hauptfenster sperrt.
        QCOMPARE(DateiNichtVerfügbarPrüfen(q.p, 1, true), antwort == u"Abbrechen" ? NichtVerfügbarAntwort::Abbrechen
                                                                                  : NichtVerfügbarAntwort::Überspringen);
        QCOMPARE(benutzer.mal, 1);
        benutzer.mal = 0;
        q.p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
        if (vorgang == u"Aufräumen") {
            QTimer::singleShot(0, q.haupt.get(), [] {
                auto* d = QtProgramm::offen<frmIndexVerwaltung>();
                QVERIFY(d);
                d->cboSuchmethode->setCurrentIndex(5);  // "Dateien die nicht existieren"
                QTest::mouseClick(d->cmdSuchen, Qt::LeftButton);
                QTest::mouseClick(d->cmdAbbrechen, Qt::LeftButton);
            });
            q.verweisKlicken(QStringLiteral("cmdIndexVerwaltung"));
        } else {
            QTimer::singleShot(0, q.haupt.get(), [] {
                auto* d = QtProgramm::offen<frmUmbenennen>();
                QVERIFY(d);
                d->lstFunktionen->setCurrentRow(4);  // die Datei-Endung ändern
                d->txtDateiendung->setText(QStringLiteral("ogg"));
                QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            });
            q.verweisKlicken(QStringLiteral("cmdUmbenennen"));
        }
        QCOMPARE(benutzer.mal, fragen);
        QVERIFY(fortschrittSichtbar);
        QCOMPARE(q.p.wechselmedien.NichtVerfügbarWahl, qint16(wahl));
        QVERIFY(!q.ui.FortschrittSichtbar());
        QVERIFY(q.haupt->isEnabled());
    }
};

QTEST_MAIN(tst_frmFortschritt)
#include "tst_frmFortschritt.moc"
