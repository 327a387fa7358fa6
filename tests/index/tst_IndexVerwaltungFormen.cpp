// Die Dialoge "Indexdateien verwalten", "Index-Optionen" und "Sicherungskopie
// wiederherstellen" über die vorgegebene Oberfläche: was ein Klick in den
// Steuerelementen bewirkt und was danach in der Indexdatei steht. Mit der
// Umgebungsvariablen TABULON_FORMBILDER legt der Test Bilder der Dialoge dort ab.
#include "common/Einstellungen.h"
#include "index/IndexSpeichern.h"
#include "index/Listenpflege.h"
#include "index/frmIndexOeffnen.h"
#include "index/frmIndexOptionen.h"
#include "index/frmSicherungskopien.h"
#include "mainwindow/ZuletztGeoeffnet.h"
#include "mainwindow/frmIndexBenutzerHinweis.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "support/Dateihilfen.h"
#include "support/FormBild.h"
#include "support/Ortsbau.h"
#include "support/Beschriftungen.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

namespace {

struct Aufbau {
    Aufbau()
    {
        einst.intEinstellungenStartBildschirm = 0;
        einst.strEinstellungenMp3TagLesen = QStringLiteral("000");
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        pfad = u.datei(QStringLiteral("musik.kdx"), "#TAG:kx102\r\n");
        einst.strEinstellungenDateiname = pfad;
    }
    void laden()
    {
        QVERIFY(StandardDateiLaden(u.p, a, false));
        u.ui.meldungen.clear();
        u.ui.statusMeldungen.clear();
    }

    TestUmgebung u;
    EinstellungenZustand& einst = u.p.einstellungen;
    IndexDateiAnbindung a { u.p.indexOptionen, u.p.ereignisse, nullptr };
    QString pfad;
};

QStringList OptZeilen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList zeilen;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith("#OPT:"))
            zeilen << QString::fromUtf8(z).trimmed();
    return zeilen;
}

QListWidgetItem* Zeile(QListWidget* liste, const QString& text)
{
    const auto treffer = liste->findItems(text, Qt::MatchExactly);
    return treffer.isEmpty() ? nullptr : treffer.first();
}

// Öffnet "Index-Optionen" über das Menü, wählt den ersten Sync-Ordner, hakt
// "Dateien vorher in folgenden Ordner verschieben" an, wenn es noch nicht
// angehakt ist, ersetzt den Zielordner durch text und bestätigt mit Ok.
// true, wenn der Dialog danach zu ist.
bool SyncZielordnerEintippen(frmMain& haupt, const QString& text)
{
    bool bedient = false;
    QTimer::singleShot(0, &haupt, [&] {
        auto* d = dynamic_cast<frmIndexOptionen*>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Auch wenn ein Schritt scheitert: der Dialog geht zu, der Test hängt nicht.
        const auto zu = qScopeGuard([&] {
            bedient = !d->isVisible();
            if (!bedient)
                d->reject();
        });
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QListWidget* liste = d->lstSyncOrdner;
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(0)).center());
        QCheckBox* kästchen = d->chkSyncKopierenInOrdner;
        if (!kästchen->isChecked()) {
            QStyleOptionButton o;
            o.initFrom(kästchen);
            QTest::mouseClick(kästchen, Qt::LeftButton, {},
                              kästchen->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, kästchen).center());
        }
        QVERIFY(d->txtSyncKopierenInOrdner->isVisible());
        QTest::mouseClick(d->txtSyncKopierenInOrdner, Qt::LeftButton);
        QWidget* fokus = QApplication::focusWidget();
        QCOMPARE(fokus, d->txtSyncKopierenInOrdner);
        QTest::keyClick(fokus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(fokus, text);
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    haupt.menüs->Punkt(QStringLiteral("mnu_dateiladen_indexoptionen"))->trigger();
    return bedient;
}

} // namespace

class tst_IndexVerwaltungFormen : public QObject {
    Q_OBJECT

private slots:
    void oeffnenNeueDatei();
    void oeffnenFuellenUndVorgabe();
    void speichernUnterZweiterName_data();
    void speichernUnterZweiterName();
    void optionenOhneIndex();
    void optionenPruefen_data();
    void optionenPruefen();
    void optionenInDerDatei();
    void optionenOkErlaubtGezeigteZielordner();
    void syncRelativ_data();
    void syncRelativ();
    void syncZielordnerAufZweitemWeg_data();
    void syncZielordnerAufZweitemWeg();
    void sicherungskopienDialog();
    void ladenMenue();
};

void tst_IndexVerwaltungFormen::oeffnenNeueDatei()
{
    Aufbau b;
    b.laden();
    frmIndexÖffnen f(b.u.p, b.a, nullptr);
    f.Füllen({b.pfad});
    FormBild(&f, QStringLiteral("frmIndexOeffnen"));

    // Ein Name ohne Endung bekommt ".kdx"; die neue Datei wird angelegt und geladen.
    b.u.ui.speichernAntworten = {b.u.pfad(QStringLiteral("neu"))};
    f.cmdIndexdateiNeu_Click();
    const QString neu = b.u.pfad(QStringLiteral("neu.kdx"));
    // Ein Dialog, der eine Datei anlegt, heißt nicht "Datei öffnen".
    QCOMPARE(b.u.ui.dialogTitel, QStringList{QStringLiteral("Speichern unter")});
    QCOMPARE(f.txtIndexdatei->count(), 2);
    QCOMPARE(f.txtIndexdatei->currentItem()->text(), neu);
    QVERIFY(QFile::exists(neu));
    QCOMPARE(b.einst.strEinstellungenDateiname, neu);
    QVERIFY(b.u.p.index.IndexGeladen);
    QVERIFY(!f.isVisible());
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);

    // Abbrechen im Dateidialog: nichts geschieht, der Dialog bleibt.
    f.show();
    f.cmdIndexdateiWählen_Click();
    QCOMPARE(f.txtIndexdatei->count(), 2);
    QVERIFY(f.isVisible());
}

void tst_IndexVerwaltungFormen::oeffnenFuellenUndVorgabe()
{
    Aufbau b;
    const QString andere = b.u.datei(QStringLiteral("andere.kdx"), "#TAG:kx102\r\n#OPT:EIGENTUEMER=Bert\r\n");
    frmIndexÖffnen f(b.u.p, b.a, nullptr);
    // Ohne geladenen Index lässt sich nichts speichern.
    f.Füllen({andere, b.pfad});
    QVERIFY(!f.cmdSpeichern->isEnabled());
    QVERIFY(!f.cmdIndexdateiSpeichernUnter->isEnabled());
    QCOMPARE(f.txtIndexdatei->currentItem()->text(), b.pfad);

    // Ok ohne Wahl und ohne Vorgabe: der Hinweis, der Dialog bleibt offen.
    f.txtIndexdatei->clearSelection();
    f.show();
    f.cmdOk_Click();
    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{QStringLiteral("Bitte wählen Sie eine Datei.")});
    QVERIFY(f.isVisible());
    f.hide();

    // Das Menü der Indexdateien gibt den Pfad vor; der Dialog wird nie gezeigt.
    b.laden();
    f.txtIndexdateiTag = andere;
    f.cmdOk_Click();
    QCOMPARE(b.einst.strEinstellungenDateiname, andere);
    QCOMPARE(b.u.p.indexOptionen.IndexEigentümer, QStringLiteral("Bert"));
    QCOMPARE(b.u.ui.statusMeldungen, QStringList{QStringLiteral("Die Indexdatei wurde geladen")});
    f.Füllen({});
    QVERIFY(f.txtIndexdateiTag.isEmpty());
    QVERIFY(f.cmdSpeichern->isEnabled());
}

// "Speichern unter" mit einem zweiten Namen der geladenen Indexdatei
// speichert die Indexdatei selbst: danach hält sie die Änderung, sie gilt
// als gespeichert, und das nächste Speichern findet sie, wie es sie schrieb.
void tst_IndexVerwaltungFormen::speichernUnterZweiterName_data()
{
    QTest::addColumn<QString>("aufbau");
    QTest::addColumn<QString>("name");
    QTest::newRow("Ordner über einen Verweis") << "L -> " << "L/musik.kdx";
    QTest::newRow("fester Verweis") << "fest.kdx => musik.kdx" << "fest.kdx";
    QTest::newRow("Ordner zweimal eingehängt") << "zweit @ " << "zweit/musik.kdx";
}

void tst_IndexVerwaltungFormen::speichernUnterZweiterName()
{
    QFETCH(QString, aufbau);
    QFETCH(QString, name);
    Aufbau b;
    b.laden();
    Ortsbau bau(b.u.ordner.path());
    QVERIFY(bau.Anlegen({aufbau}));
    if (bau.einhängFehler() != 0)
        QSKIP(qPrintable(bau.Grund()));
    const QString zweit = bau.pfad(name);
    b.u.p.indexOptionen.IndexEigentümer = QStringLiteral("Neu");
    b.u.p.index.IndexGeändert = true;
    frmIndexÖffnen f(b.u.p, b.a, nullptr);
    f.Füllen({b.pfad});
    f.show();
    b.u.ui.speichernAntworten = {zweit};
    b.u.ui.antworten = {Antwort::Ja};
    f.cmdIndexdateiSpeichernUnter_Click();
    QCOMPARE(b.u.ui.meldungsTexte(),
             (QStringList{QStringLiteral("Die Datei '") + zweit + QStringLiteral("' existiert bereits.\nMöchten Sie diese ersetzen?"),
                          QStringLiteral("Die Indexdatei wurde gespeichert.")}));
    QVERIFY(OptZeilen(b.pfad).contains(QStringLiteral("#OPT:EIGENTUEMER=Neu")));
    QVERIFY(!b.u.p.index.IndexGeändert);

    b.u.ui.meldungen.clear();
    b.u.p.indexOptionen.IndexEigentümer = QStringLiteral("Neuer");
    b.u.p.index.IndexGeändert = true;
    QCOMPARE(IndexdateiSpeichern(b.u.p, b.a), SpeicherErgebnis::Gespeichert);
    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{QStringLiteral("Die Indexdatei wurde gespeichert.")});
    QVERIFY(OptZeilen(b.pfad).contains(QStringLiteral("#OPT:EIGENTUEMER=Neuer")));
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
}

void tst_IndexVerwaltungFormen::optionenOhneIndex()
{
    Aufbau b;
    frmIndexOptionen f(b.u.p, b.a, nullptr);
    for (const QString& text : {QStringLiteral("Format der benutzerdefinierten Spalte"),
             QStringLiteral("Typen werden beim Hinzufügen eines Ordners oder bei einer Synchronisation beachtet.")})
        QVERIFY2(ZeigtText(&f, text), qPrintable(text));
    QVERIFY(!f.IndexOptionenAnzeigen());
    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{QStringLiteral("Es ist zur Zeit keine Indexdatei geladen.\nBitte laden "
                                                                "Sie eine Indexdatei, um diese Funktion zu nutzen.")});
}

void tst_IndexVerwaltungFormen::optionenPruefen_data()
{
    QTest::addColumn<QString>("lücke");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("keine Spalte") << "spalten"
                                  << "Bitte wählen Sie mindestens eine Spalte zur Anzeige aus.";
    QTest::newRow("leeres Nutzerformat")
        << "format" << "Bitte geben Sie einen Text in das Feld 'Format der benutzerdefinierten Spalte' ein.";
    QTest::newRow("leere Endung")
        << "endung" << "Bitte geben Sie in jedes Feld in der Liste 'Dateitypen verwalten' eine Datei-Endung ein.";
}

void tst_IndexVerwaltungFormen::optionenPruefen()
{
    QFETCH(QString, lücke);
    QFETCH(QString, meldung);

    Aufbau b;
    b.laden();
    b.u.p.indexOptionen.Spaltenlayout = QStringLiteral("1=1000,2=0");
    b.u.p.index.IndexGeändert = false;
    const IndexOptionen vorher = b.u.p.indexOptionen;
    frmIndexOptionen f(b.u.p, b.a, nullptr);
    QVERIFY(f.IndexOptionenAnzeigen());
    f.show();
    if (lücke == u"spalten")
        f.lstSpalten->item(0)->setCheckState(Qt::Unchecked);
    if (lücke == u"format")
        f.txtSpaltenBenutzerFormat->clear();
    if (lücke == u"endung") {
        f.cmdDateitypenHinzufügen_Click();
        f.txtDateitypEndung->clear();
    }
    f.cmdOk_Click();

    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{meldung});
    QVERIFY(f.isVisible());
    QCOMPARE(b.u.p.indexOptionen, vorher);
    QVERIFY(!b.u.p.index.IndexGeändert);
}

void tst_IndexVerwaltungFormen::optionenInDerDatei()
{
    Aufbau b;
    b.laden();
    IndexOptionen& o = b.u.p.indexOptionen;
    // Zwei eigene Typen hinter den eingebauten, mit Flags, die ihnen gehören.
    const qsizetype n = o.DateitypSchlüssel.obergrenze();
    o.DateitypSchlüssel.dimensionieren(n + 2, true);
    o.DateitypFlags.dimensionieren(n + 2, true);
    o.DateitypSchlüssel[n + 1] = QStringLiteral("eins=1");
    o.DateitypFlags[n + 1] = QStringLiteral("100");
    o.DateitypSchlüssel[n + 2] = QStringLiteral("zwei=1");
    o.DateitypFlags[n + 2] = QStringLiteral("010");
    o.Spaltenlayout = QStringLiteral("1=1000,2=0");
    b.einst.intEinstellungenBeiDoppelklick = 1;

    frmIndexOptionen f(b.u.p, b.a, nullptr);
    QVERIFY(f.IndexOptionenAnzeigen());
    QVERIFY(f.optDoppelklickMediaPlayer->isChecked());
    QCOMPARE(f.Label13->text(), QStringLiteral("Hinweis: Die Synchronisation fügt automatisch alle Dateien, deren "
                                               "Verwaltung aktiviert wurde, aus diesen Ordnern zum Index hinzu und "
                                               "entfernt nicht mehr existierende."));
    f.show();
    for (int seite = 0; seite < 4; ++seite) {
        f.optOptionen_Click(seite);
        FormBild(&f, QStringLiteral("frmIndexOptionen-%1").arg(seite));
    }
    f.optOptionen_Click(1);

    // Ein eingebauter Typ lässt sich nicht entfernen.
    f.lstDateitypen->setCurrentRow(0);
    QVERIFY(!f.txtDateitypEndung->isEnabled());
    f.cmdDateitypenEntfernen_Click();
    // Der erste eigene Typ geht; der zweite rückt auf und zeigt weiter seine Flags.
    f.lstDateitypen->setCurrentItem(Zeile(f.lstDateitypen, QStringLiteral("eins")));
    QVERIFY(f.chkDateitypMpegAudio->isChecked());
    b.u.ui.antworten = {Antwort::Ja};
    f.cmdDateitypenEntfernen_Click();
    f.lstDateitypen->setCurrentItem(Zeile(f.lstDateitypen, QStringLiteral("zwei")));
    QVERIFY(f.chkDateitypAudio->isChecked());
    QVERIFY(!f.chkDateitypMpegAudio->isChecked());
    FormBild(&f, QStringLiteral("frmIndexOptionen-1-Typ"));
    f.cmdDateitypenHinzufügen_Click();
    QCOMPARE(f.txtDateitypEndung->text(), QStringLiteral("(Neuer Dateityp)"));
    f.txtDateitypEndung->setText(QStringLiteral("neu"));
    f.lstDateitypen->currentItem()->setCheckState(Qt::Checked);

    // Ein Synchronisationsordner mit Unterordnern; ein zweiter kommt und geht wieder.
    b.u.ui.ordnerAntworten = {QStringLiteral("/musik"), QStringLiteral("/weg")};
    f.cmdSyncOrdnerHinzufügen_Click();
    f.chkSyncUnterordner->click();
    f.optOptionen_Click(0);
    FormBild(&f, QStringLiteral("frmIndexOptionen-0-Ordner"));
    f.cmdSyncOrdnerHinzufügen_Click();
    b.u.ui.antworten = {Antwort::Ja};
    f.cmdSyncOrdnerEntfernen_Click();
    QVERIFY(!f.chkSyncUnterordner->isVisible());
    f.txtIndexBenutzer->setText(QStringLiteral("Anna"));
    f.optDoppelklickID3->setChecked(true);
    f.cmdOk_Click();

    QVERIFY(!f.isVisible());
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
    QCOMPARE(b.u.ui.meldungsTexte(),
             (QStringList{QStringLiteral("Nur eigene Einträge können geändert oder gelöscht werden."),
                          QStringLiteral("Möchten Sie diesen Listeneintrag entfernen?"),
                          QStringLiteral("Möchten Sie diesen Listeneintrag entfernen?")}));
    QCOMPARE(b.u.ui.statusMeldungen, QStringList{QStringLiteral("Die Index-Optionen wurden übernommen")});
    QVERIFY(b.u.p.index.IndexGeändert);
    QCOMPARE(b.einst.intEinstellungenBeiDoppelklick, qint16(3));

    QCOMPARE(DateiSpeichern(b.u.p, b.a, b.pfad, false), SpeicherErgebnis::Gespeichert);
    const QStringList zeilen = OptZeilen(b.pfad);
    QVERIFY2(zeilen.contains(QStringLiteral("#OPT:SYNC=/musik,1,")), qPrintable(zeilen.join(u'\n')));
    QVERIFY(!zeilen.join(u'\n').contains(QStringLiteral("/weg")));
    QVERIFY(zeilen.contains(QStringLiteral("#OPT:VERWALTEN=zwei=1,010")));
    QVERIFY(zeilen.contains(QStringLiteral("#OPT:VERWALTEN=neu=1,000")));
    QVERIFY(!zeilen.join(u'\n').contains(QStringLiteral("eins=")));
    QVERIFY(zeilen.contains(QStringLiteral("#OPT:EIGENTUEMER=Anna")));
    QVERIFY(zeilen.contains(QStringLiteral("#OPT:SPALTEN_NUTZERFORMAT=") + o.SpaltenNutzerformat));
    QCOMPARE(zeilen.filter(QStringLiteral("#OPT:VERWALTEN=")).size(), int(n) + 2);
}

// Die Zielordner, die "Index-Optionen" beim Ok zeigt, sind die eigene
// Einstellung des Benutzers: danach fragt die Synchronisation nicht mehr nach
// ihnen. Vorher fragt sie nach dem Zielordner, mit dem die Datei kam.
void tst_IndexVerwaltungFormen::optionenOkErlaubtGezeigteZielordner()
{
    Aufbau b;
    b.laden();
    b.einst.intEinstellungenLeereOrdnerLöschen = 0;  // keine Frage nach dem geleerten Ordner
    const QString sync = b.u.pfad(QStringLiteral("sync"));
    const QString eigenes = b.u.pfad(QStringLiteral("eigenes"));
    IndexOptionen& o = b.u.p.indexOptionen;
    o.SyncKeine = 0;
    o.SyncOrdner = {sync};
    o.SyncUnterordner = {0};
    o.SyncZielordner = {b.u.pfad(QStringLiteral("mitgebracht"))};
    const QString a = b.u.datei(QStringLiteral("sync/a.mp3"), "a");
    b.u.ui.antworten = {Antwort::Nein};
    IndexSynchronisieren(b.u.p);
    QCOMPARE(b.u.ui.meldungen.size(), 1);
    QVERIFY(b.u.ui.meldungen.first().text.startsWith(QStringLiteral("Die Index-Datei '")));
    QCOMPARE(Lesen(a), QByteArray("a"));

    // Der Benutzer ändert den Zielordner im Dialog und bestätigt mit Ok.
    frmMain haupt(b.u.p);
    haupt.SpaltenAnpassen();
    QVERIFY(SyncZielordnerEintippen(haupt, eigenes));
    QCOMPARE(o.SyncZielordner[1], eigenes);

    b.u.ui.meldungen.clear();
    b.u.datei(QStringLiteral("sync/c.mp3"), "c");
    IndexSynchronisieren(b.u.p);
    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{});
    QCOMPARE(Lesen(eigenes + QStringLiteral("/c.mp3")), QByteArray("c"));
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
}

// Ein relativer Zielordner, im Dialog getippt oder aus der Indexdatei, gilt
// vom Sync-Ordner aus, ein relativer Sync-Ordner aus der Indexdatei vom
// Ordner der Indexdatei aus: nie vom Arbeitsordner des Programms, und der
// Index hält ganze, saubere Pfade. Ohne den Dialog fragt die Synchronisation
// vor dem Verschieben und nennt die Ordner, wie sie gelten. "@" steht für den
// Ordner des Tests; syncGanz und zielGanz relativ dazu, zielGanz leer: ohne
// Verschieben.
void tst_IndexVerwaltungFormen::syncRelativ_data()
{
    QTest::addColumn<QString>("sync");       // in der Indexdatei
    QTest::addColumn<QString>("zielDatei");  // in der Indexdatei
    QTest::addColumn<QString>("getippt");    // leer: ohne den Dialog
    QTest::addColumn<QString>("syncGanz");
    QTest::addColumn<QString>("zielGanz");
    QTest::newRow("getippt: Name ohne Ordner") << "@/sync" << "" << "Sortiert" << "sync" << "sync/Sortiert";
    QTest::newRow("getippt: Ordner darüber") << "@/sync" << "" << "../Sortiert" << "sync" << "Sortiert";
    QTest::newRow("getippt: ganzer Pfad mit . und ..") << "@/sync" << "" << "@/sync/./../Ziel" << "sync" << "Ziel";
    QTest::newRow("Datei: Sync-Ordner ohne Ordner, getippt") << "sync" << "" << "Sortiert" << "sync"
                                                             << "sync/Sortiert";
    QTest::newRow("Datei: beide relativ, ohne Dialog") << "Musik/../sync" << "Neu/Sortiert" << "" << "sync"
                                                       << "sync/Neu/Sortiert";
    QTest::newRow("Datei: Sync-Ordner relativ, ohne Zielordner") << "sync" << "" << "" << "sync" << "";
}

void tst_IndexVerwaltungFormen::syncRelativ()
{
    QFETCH(QString, sync);
    QFETCH(QString, zielDatei);
    QFETCH(QString, getippt);
    QFETCH(QString, syncGanz);
    QFETCH(QString, zielGanz);
    Aufbau b;
    const QString test = b.u.ordner.path();
    sync.replace(QLatin1Char('@'), test);
    getippt.replace(QLatin1Char('@'), test);
    DateiSchreiben(b.pfad, ("#TAG:kx102\r\n#OPT:SYNC=" + sync + ",0," + zielDatei + "\r\n").toUtf8());
    b.laden();
    b.einst.intEinstellungenLeereOrdnerLöschen = 0;  // keine Frage nach dem geleerten Ordner
    b.u.datei(QStringLiteral("sync/a.mp3"), "a");
    const ArbeitsordnerAnderswo arbeitsordner;
    // Das Hauptfenster hängt sich an den Index: es lebt bis zum Ende.
    frmMain haupt(b.u.p);
    haupt.SpaltenAnpassen();

    if (!getippt.isEmpty()) {
        QVERIFY(SyncZielordnerEintippen(haupt, getippt));
        QCOMPARE(b.u.p.indexOptionen.SyncZielordner[1], getippt);
    } else {
        b.u.ui.antworten = {Antwort::Ja};
    }
    IndexSynchronisieren(b.u.p);

    const QString datei = zielGanz.isEmpty() ? b.u.pfad(QStringLiteral("sync/a.mp3"))
                                             : b.u.pfad(zielGanz) + QStringLiteral("/a.mp3");
    QCOMPARE(b.u.p.index.IndexAnzahl, 1);
    QCOMPARE(b.u.p.index.IndexPfade[1], datei);
    QCOMPARE(Lesen(datei), QByteArray("a"));
    QCOMPARE(arbeitsordner.inhalt(), QStringList());
    QStringList texte;
    if (getippt.isEmpty() && !zielGanz.isEmpty())
        texte << "Die Index-Datei '" + b.pfad + "' möchte beim Synchronisieren neue Dateien aus dem Ordner '"
                + b.u.pfad(syncGanz) + "' in den Ordner '" + b.u.pfad(zielGanz)
                + "' verschieben.\n\nSollen Dateien auf diesem Computer in diesen Ordner verschoben werden dürfen?";
    QCOMPARE(b.u.ui.meldungsTexte(), texte);
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
}

// Der Zielordner, im Dialog getippt, und der Sync-Ordner nennen ihre Orte
// auf verschiedenen Wegen (aufbau: Verweise, "@" der Ordner des Tests):
// nach drei Synchronisationen liegt das neue Lied einmal im Zielordner, und
// das Lied, das der Index schon hielt, behält seinen Eintrag.
void tst_IndexVerwaltungFormen::syncZielordnerAufZweitemWeg_data()
{
    QTest::addColumn<QStringList>("aufbau");
    QTest::addColumn<QString>("sync");     // in der Indexdatei
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("alt");      // wo das Lied im Index liegt, relativ
    QTest::addColumn<QString>("altIndex"); // unter welchem Pfad der Index es hält
    QTest::addColumn<QString>("neu");      // wo das neue Lied ankommt
    QTest::addColumn<QString>("neuDanach");
    QTest::newRow("Zielordner ein Verweis in den Sync-Ordner")
        << QStringList{"sync/Sortiert/", "LinkZiel -> sync/Sortiert"} << "@/sync" << "@/LinkZiel"
        << "sync/Sortiert/alt.mp3" << "LinkZiel/alt.mp3" << "sync/neu.mp3" << "sync/Sortiert/neu.mp3";
    QTest::newRow("Sync-Ordner über einen Verweis, Zielordner mit echtem Pfad")
        << QStringList{"sync/", "S -> sync"} << "@/S" << "@/sync/Sortiert" << "sync/alt.mp3" << "sync/alt.mp3"
        << "sync/neu.mp3" << "sync/Sortiert/neu.mp3";
    QTest::newRow("Eltern beider ein Verweis")
        << QStringList{"echt/sync/", "E -> echt"} << "@/E/sync" << "@/E/sync/Sortiert" << "echt/sync/alt.mp3"
        << "echt/sync/alt.mp3" << "echt/sync/neu.mp3" << "echt/sync/Sortiert/neu.mp3";
}

void tst_IndexVerwaltungFormen::syncZielordnerAufZweitemWeg()
{
    QFETCH(QStringList, aufbau);
    QFETCH(QString, sync);
    QFETCH(QString, getippt);
    QFETCH(QString, alt);
    QFETCH(QString, altIndex);
    QFETCH(QString, neu);
    QFETCH(QString, neuDanach);
    Aufbau b;
    const QString test = b.u.ordner.path();
    Ortsbau bau(test);
    QVERIFY(bau.Anlegen(aufbau));
    DateiSchreiben(b.pfad, ("#TAG:kx102\r\n#OPT:SYNC=" + sync.replace(QLatin1Char('@'), test) + ",1,\r\n").toUtf8());
    b.laden();
    b.einst.intEinstellungenLeereOrdnerLöschen = 0;
    b.u.datei(alt, "alt");
    b.u.datei(neu, "neu");
    IndexZustand& x = b.u.p.index;
    IndexFelderDimensionieren(x, 1, false);
    x.IndexAnzahl = 1;
    x.IndexPfade[1] = b.u.pfad(altIndex);
    x.IndexEintrag[1] = b.u.p.konstanten.LeererEintrag;
    x.IndexEintrag[1].Datei_AngefordertAnzahl = 5;
    x.IndexEintrag[1].Tag_ID3v2_Qualität = 3;
    frmMain haupt(b.u.p);
    haupt.SpaltenAnpassen();
    QVERIFY(SyncZielordnerEintippen(haupt, getippt.replace(QLatin1Char('@'), test)));

    for (int lauf = 1; lauf <= 3; ++lauf)
        IndexSynchronisieren(b.u.p);
    QCOMPARE(x.IndexAnzahl, 2);
    QCOMPARE(x.IndexPfade[1], b.u.pfad(altIndex));
    QCOMPARE(x.IndexEintrag[1].Datei_AngefordertAnzahl, 5);
    QCOMPARE(x.IndexEintrag[1].Tag_ID3v2_Qualität, quint8(3));
    QCOMPARE(QFileInfo(x.IndexPfade[2]).canonicalFilePath(), b.u.pfad(neuDanach));
    QCOMPARE(Lesen(b.u.pfad(neuDanach)), QByteArray("neu"));
    QCOMPARE(Lesen(b.u.pfad(alt)), QByteArray("alt"));
    QCOMPARE(b.u.ui.unerwarteteFragen, 0);
}

void tst_IndexVerwaltungFormen::sicherungskopienDialog()
{
    Aufbau b;
    b.laden();
    const QString eigene = b.u.datei(QStringLiteral("musik.kdx - Backup vom 23.12.2003 09-00-00.bak"),
                                     "#TAG:kx102\r\n#OPT:EIGENTUEMER=Alt\r\n");
    const QString fremde = b.u.datei(QStringLiteral("fremd.bak"), "x");
    frmSicherungskopien f(b.u.p, b.a, nullptr);
    f.SicherungskopienSuchen();
    QCOMPARE(f.lstListe->count(), 2);
    FormBild(&f, QStringLiteral("frmSicherungskopien"));
    QVERIFY(ZeigtText(&f, QStringLiteral("alle gefundenen Sicherungskopien.")));

    f.lstListe->clearSelection();
    f.cmdOk_Click();
    QCOMPARE(b.u.ui.meldungsTexte(), QStringList{QStringLiteral("Bitte wählen Sie eine Datei.")});

    bool optionenGezeigt = false;
    f.optionenFensterZeigen = [&] { optionenGezeigt = true; };
    f.lstListe->setCurrentRow(1);
    QVERIFY(f.lstListe->currentItem()->text().startsWith(QStringLiteral("musik.kdx - Backup vom")));
    b.u.ui.antworten = {Antwort::Ja};
    f.cmdOk_Click();
    QVERIFY(!f.isVisible());
    QVERIFY(optionenGezeigt);
    QCOMPARE(b.u.p.indexOptionen.IndexEigentümer, QStringLiteral("Alt"));
    QVERIFY(!QFile::exists(eigene));
    QVERIFY(QFile::exists(fremde));
}

void tst_IndexVerwaltungFormen::ladenMenue()
{
    Aufbau b;
    const QString mitUnd = b.u.datei(QStringLiteral("a&b.kdx"), "#TAG:kx102\r\n#OPT:EIGENTUEMER=Und\r\n");
    const QString c = b.u.datei(QStringLiteral("c.KDX"), "#TAG:kx102\r\n");
    b.u.datei(QStringLiteral("c.kdx.bak"));
    frmMain haupt(b.u.p);
    frmMenüs& m = *haupt.menüs;

    // Rechte Taste: die drei Indexdateien des Ordners, der Rest gesperrt.
    haupt.lblIndexDatei_MouseUp(2);
    const QStringList erwartet {mitUnd, c, b.pfad};
    for (int k = 1; k <= 10; ++k) {
        const QString schlüssel = QStringLiteral("mnu_dateiladen_datei(%1)").arg(k);
        QVariant text, an;
        QVERIFY(m.MenüLesen(1, schlüssel, text) && m.MenüLesen(3, schlüssel, an));
        QCOMPARE(an.toBool(), k <= 3);
        // Ein "&" im Pfad bleibt im Menü ein Zeichen und wird kein Tastenkürzel.
        QCOMPARE(text.toString(), k <= 3 ? QString(erwartet[k - 1]).replace(u'&', QStringLiteral("&&"))
                                          : QStringLiteral("- keine Datei -"));
    }
    m.Menü(QStringLiteral("mnu_dateiladen"))->hide();

    // Ein Klick auf einen Punkt lädt die Datei, ohne dass der Dialog erscheint;
    // nur der Hinweis auf den fremden Eigentümer kommt, und Ok schließt ihn.
    QString eigentümer;
    QTimer::singleShot(0, &haupt, [&] {
        if (haupt.benutzerHinweis && haupt.benutzerHinweis->isVisible()) {
            eigentümer = haupt.benutzerHinweis->lblBenutzer->text();
            haupt.benutzerHinweis->cmdOk_Click();
        }
    });
    m.Punkt(QStringLiteral("mnu_dateiladen_datei(1)"))->trigger();
    QCOMPARE(eigentümer, QStringLiteral("Und"));
    QCOMPARE(b.einst.strEinstellungenDateiname, mitUnd);
    QCOMPARE(b.u.p.indexOptionen.IndexEigentümer, QStringLiteral("Und"));
    QVERIFY(!IndexÖffnenDialog(haupt, b.u.p).isVisible());

    // Linke Taste: der Dialog mit allen Dateien, die aktuelle gewählt, der Tag leer.
    int gezählt = -1;
    QString gewählt;
    bool tagLeer = false;
    QTimer::singleShot(0, &haupt, [&] {
        frmIndexÖffnen& d = IndexÖffnenDialog(haupt, b.u.p);
        gezählt = d.txtIndexdatei->count();
        gewählt = d.txtIndexdatei->currentItem() ? d.txtIndexdatei->currentItem()->text() : QString();
        tagLeer = d.txtIndexdateiTag.isEmpty();
        d.cmdAbbrechen_Click();
    });
    m.Punkt(QStringLiteral("mnu_dateiladen_verwalten"))->trigger();
    QCOMPARE(gezählt, 3);
    QCOMPARE(gewählt, mitUnd);
    QVERIFY(tagLeer);

    // Index-Optionen ohne geladenen Index: nur die Meldung.
    b.u.p.index.IndexGeladen = false;
    b.u.ui.meldungen.clear();
    m.Punkt(QStringLiteral("mnu_dateiladen_indexoptionen"))->trigger();
    QCOMPARE(b.u.ui.meldungsTexte().size(), 1);
    QVERIFY(b.u.ui.meldungsTexte().first().startsWith(QStringLiteral("Es ist zur Zeit keine Indexdatei geladen.")));
}

QTEST_MAIN(tst_IndexVerwaltungFormen)
#include "tst_IndexVerwaltungFormen.moc"
