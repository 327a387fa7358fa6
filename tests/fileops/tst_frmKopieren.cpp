// frmKopieren und frmKopierenVorschläge: voreinstellen, nur merken (Tag "2"),
// kopieren und verschieben mit und ohne Ordnerstruktur, Fehlschläge,
// Abbrechen im Fortschritt, die Vorschläge und der Anschluss an den
// Hinzufügen-Dialog (Tag "3").
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "fileops/frmKopieren.h"
#include "fileops/frmKopierenVorschlaege.h"
#include "index/frmIndexHinzufuegen.h"
#include "support/Bedienung.h"
#include "support/Dateihilfen.h"
#include "support/FalscheLaufwerke.h"
#include "support/FormBild.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// findChildren searches nested children as well, and the label text must match exactly.
bool LabelMitText(const QWidget& fenster, const QString& text)
{
    const QList<QLabel*> labels = fenster.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == text; });
}

// Ein Index über Dateien im temporären Ordner, alle gewählt; "Ziel" ist ein
// Wechselmedium mit der Bezeichnung "STICK", alles andere fest.
struct Aufbau {
    TestUmgebung u;
    // u.p.wechselmedien.laufwerke holds this member's address, so the drive table is usable only
    // while the Aufbau lives.
    FalscheLaufwerke laufwerke;
    // haupt is the parent for the copy dialog and for the windows the Zeigen functions open.
    QWidget haupt;
    // Points to the window that KopierenFenster returns by reference; Aufbau does not delete it.
    frmKopieren* f = nullptr;

    // Ein Name mit "!" davor steht im Index, ohne dass es die Datei gibt.
    explicit Aufbau(const QStringList& namen)
    {
        HinzufügenEinrichten(u, QStringLiteral("000"));
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        // "Ziel" is registered as removable with the label "STICK", so files moved there get
        // Datei_Wechselmedium "STICK", as lauf checks.
        laufwerke.hinzufügen(u.pfad(QStringLiteral("Ziel")), FalscheLaufwerke::Art::Wechsel, QStringLiteral("STICK"));
        u.p.wechselmedien.laufwerke = &laufwerke;
        for (const QString& n : namen)
            ImIndex(u.p, n.startsWith(u'!') ? u.pfad(n.mid(1)) : u.datei(n, n.toUtf8()));
        HauptfensterZustand& h = u.p.hauptfenster;
        // The loop fills positions 1 to IndexAnzahl, so every entry is selected in index order.
        h.AuswahlEinträge = Feld<qint32>(u.p.index.IndexAnzahl);
        for (qint32 e = 1; e <= u.p.index.IndexAnzahl; ++e)
            h.AuswahlEinträge[e] = e;
        h.AuswahlAnzahl = u.p.index.IndexAnzahl;
        f = &KopierenFenster(u.p, &haupt);
    }

    // The result always ends in "Ziel/". ziel() alone is the folder with its separator, which is
    // what the settings hold after a run, and ziel("a.mp3") is a file in it.
    QString ziel(const QString& rest = {}) const { return u.pfad(QStringLiteral("Ziel/")) + rest; }

    // Ein Klick auf den Kreis der Wahl "verschieben" oder "kopieren".
    void aktionKlicken(bool verschieben)
    {
        // The click point comes from the style's indicator rectangle, so the choice changes
        // through a real mouse click rather than setChecked.
        QRadioButton* wahl = verschieben ? f->optVerschieben : f->optKopieren;
        QStyleOptionButton o;
        o.initFrom(wahl);
        QTest::mouseClick(wahl, Qt::LeftButton, {},
                          wahl->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &o, wahl).center());
    }

    void laufen(const QString& ordner, bool verschieben, bool struktur = false)
    {
        f->txtOrdner->setText(ordner);
        (verschieben ? f->optVerschieben : f->optKopieren)->setChecked(true);
        f->chkStrukturÜbernehmen->setChecked(struktur);
        // Tag "1" runs the copy itself. Tags "2" and "3" are used for storing the settings and for
        // the run after adding files.
        f->Tag = QStringLiteral("1");
        f->cmdKopierenOk_Click();
    }
};

// With a zero timeout, tun runs only once the event loop turns, which here is inside the call that
// shows the dialog right after. The tests then check a flag set inside tun.
void Gleich(std::function<void()> tun)
{
    QTimer::singleShot(0, std::move(tun));
}

}  // namespace

class tst_frmKopieren : public QObject {
    Q_OBJECT

private slots:
    // Die Einstellungen kommen in den Dialog; eine Überschreiben-Wahl
    // außerhalb der Liste lässt deren Wahl, wie sie war.
    void vorbereiten()
    {
        Aufbau a({});
        EinstellungenZustand& s = a.u.p.einstellungen;
        // A new dialog starts at overwrite index 0.
        QCOMPARE(a.f->cboDateienErsetzen->currentIndex(), 0);
        s.strEinstellungenKopierenOrdner = QStringLiteral("/ablage/");
        s.intEinstellungenKopierenModus = 1;
        s.intEinstellungenKopierenStrukturÜbernehmen = 1;
        s.intEinstellungenKopierenÜberschreiben = 3;
        // KopierenVorbereiten copies every setting into the dialog, including the example label
        // for the structure option.
        KopierenVorbereiten(a.u.p, *a.f);
        QCOMPARE(a.f->txtOrdner->text(), QStringLiteral("/ablage/"));
        QVERIFY(a.f->optVerschieben->isChecked() && !a.f->optKopieren->isChecked());
        QVERIFY(a.f->chkStrukturÜbernehmen->isChecked());
        QCOMPARE(a.f->chkStrukturÜbernehmen->text(), QStringLiteral("Ordnerstruktur übernehmen"));
        QVERIFY(LabelMitText(*a.f, QStringLiteral("Beispiel: Beim Kopieren von '/musik/abc.mp3' nach '/Ordner' wird "
                                                   "die Datei als '/Ordner/musik/abc.mp3' gespeichert.")));
        QCOMPARE(a.f->cboDateienErsetzen->currentIndex(), 3);
        s.intEinstellungenKopierenModus = 0;
        // 9 is outside the list, so the index stays at 3 from the previous call and is not reset.
        s.intEinstellungenKopierenÜberschreiben = 9;
        KopierenVorbereiten(a.u.p, *a.f);
        QVERIFY(a.f->optKopieren->isChecked());
        QCOMPARE(a.f->cboDateienErsetzen->currentIndex(), 3);
        frmKopieren neu(a.u.p, nullptr);
        KopierenVorbereiten(a.u.p, neu);
        // A fresh dialog given 9 stays at 0, so an out-of-range value keeps whatever the combo
        // already showed.
        QCOMPARE(neu.cboDateienErsetzen->currentIndex(), 0);
    }

    // Tag "2": nur die Einstellungen ändern sich, mit "/" am Ordner.
    void nurMerken()
    {
        Aufbau a({QStringLiteral("Musik/a.mp3")});
        // The folder is typed without a trailing "/".
        a.f->txtOrdner->setText(a.u.pfad(QStringLiteral("Ziel")));
        a.f->optVerschieben->setChecked(true);
        a.f->chkStrukturÜbernehmen->setChecked(true);
        a.f->cboDateienErsetzen->setCurrentIndex(4);
        a.f->Tag = QStringLiteral("2");
        // Tag "2" only stores the dialog's choices. The folder gains the "/" of a.ziel(),
        // verschieben is stored as mode 1, no progress starts and no file moves.
        a.f->cmdKopierenOk_Click();
        const EinstellungenZustand& s = a.u.p.einstellungen;
        QCOMPARE(s.strEinstellungenKopierenOrdner, a.ziel());
        QCOMPARE(s.intEinstellungenKopierenModus, qint16(1));
        QCOMPARE(s.intEinstellungenKopierenStrukturÜbernehmen, qint16(1));
        QCOMPARE(s.intEinstellungenKopierenÜberschreiben, qint16(4));
        QCOMPARE(a.u.ui.fortschrittGestartet, 0);
        QVERIFY(QFile::exists(a.u.pfad(QStringLiteral("Musik/a.mp3"))));
        QVERIFY(!QFile::exists(a.ziel()));
        QVERIFY(!a.u.p.index.IndexGeändert);
    }

    void leererOrdner()
    {
        Aufbau a({QStringLiteral("a.mp3")});
        a.u.p.einstellungen.strEinstellungenKopierenOrdner = QStringLiteral("/alt/");
        // With an empty folder the run stops at the hint. The stored folder "/alt/" stays and no
        // progress starts.
        a.laufen(QString(), true);
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList{"Bitte geben Sie einen Zielordner ein."});
        QCOMPARE(a.u.p.einstellungen.strEinstellungenKopierenOrdner, QStringLiteral("/alt/"));
        QCOMPARE(a.u.ui.fortschrittGestartet, 0);
    }

    // Ziel mit und ohne "/", flach oder mit Struktur, kopieren oder verschieben.
    void lauf_data()
    {
        QTest::addColumn<bool>("mitTrenner");
        QTest::addColumn<bool>("struktur");
        QTest::addColumn<bool>("verschieben");
        QTest::newRow("kopieren, flach, ohne Trenner") << false << false << false;
        QTest::newRow("kopieren, Struktur, mit Trenner") << true << true << false;
        QTest::newRow("verschieben, flach, mit Trenner") << true << false << true;
        QTest::newRow("verschieben, Struktur, ohne Trenner") << false << true << true;
    }
    void lauf()
    {
        QFETCH(bool, mitTrenner);
        QFETCH(bool, struktur);
        QFETCH(bool, verschieben);
        const QStringList namen{QStringLiteral("Musik/a.mp3"), QStringLiteral("Musik/Alt/b.mp3")};
        Aufbau a(namen);
        // The spy records redraws of the result list, which must happen because the run does not
        // start a new search.
        QSignalSpy zeilen(&a.u.p.ergebnisliste, &QAbstractItemModel::dataChanged);
        a.u.p.ergebnisliste.ZeilenSetzen({1, 2});
        const QStringList quellen = IndexPfadListe(a.u.p);
        // The folder is given with or without a trailing "/"; either way both the field and the
        // setting end up as a.ziel().
        a.laufen(mitTrenner ? a.ziel() : a.u.pfad(QStringLiteral("Ziel")), verschieben, struktur);

        QCOMPARE(a.f->txtOrdner->text(), a.ziel());
        QCOMPARE(a.u.p.einstellungen.strEinstellungenKopierenOrdner, a.ziel());
        // One progress value per file, counting 1 and then 2.
        QCOMPARE(a.u.ui.fortschrittWerte, (QList<qint64>{1, 2}));
        QVERIFY(a.u.ui.meldungen.isEmpty());
        for (qint32 e = 1; e <= 2; ++e) {
            const QString quelle = quellen[e - 1];
            // With structure, the source path without its leading "/" is appended, so
            // "/t/Musik/a.mp3" becomes "Ziel/t/Musik/a.mp3". Flat keeps only "a.mp3".
            const QString ziel = struktur ? a.ziel(quelle.mid(1)) : a.ziel(DateinameVonPfad(quelle));
            QCOMPARE(Lesen(ziel), namen[e - 1].toUtf8());
            QCOMPARE(QFile::exists(quelle), !verschieben);
            // Only moving rewrites the index path and sets the medium label "STICK". Copying
            // leaves the path and an empty label.
            QCOMPARE(a.u.p.index.IndexPfade[e], verschieben ? ziel : quelle);
            QCOMPARE(QString(a.u.p.index.IndexEintrag[e].Datei_Wechselmedium),
                     verschieben ? QStringLiteral("STICK") : QString());
        }
        QCOMPARE(a.u.p.index.IndexGeändert, verschieben);
        // SucheNichtBeiTAGEditor = 1: die Zeilen werden neu gezeichnet, die Suche läuft nicht.
        QVERIFY(!zeilen.isEmpty());
        QCOMPARE(a.u.p.ergebnisliste.Zeilen(), (QList<qint32>{1, 2}));
    }

    // Von einem Wechselmedium zählt die Struktur ab seinem Einhängepunkt, wie
    // ab einem Laufwerksbuchstaben; von festen Laufwerken ab "/".
    void strukturVonWechselmedium()
    {
        // "Stick" is registered as removable with the label "QUELLE", and entry 1 carries that
        // label. Its structure therefore starts below "Stick", while "Platte/b.mp3" keeps its
        // whole path without the leading "/".
        Aufbau a({QStringLiteral("Stick/Musik/Alt/a.mp3"), QStringLiteral("Platte/b.mp3")});
        a.laufwerke.hinzufügen(a.u.pfad(QStringLiteral("Stick")), FalscheLaufwerke::Art::Wechsel, QStringLiteral("QUELLE"));
        a.u.p.index.IndexEintrag[1].Datei_Wechselmedium = "QUELLE";
        const QStringList quellen = IndexPfadListe(a.u.p);
        a.laufen(a.ziel(), false, true);
        QVERIFY(a.u.ui.meldungen.isEmpty());
        QCOMPARE(Lesen(a.ziel(QStringLiteral("Musik/Alt/a.mp3"))), QByteArray("Stick/Musik/Alt/a.mp3"));
        QCOMPARE(Lesen(a.ziel(quellen[1].mid(1))), QByteArray("Platte/b.mp3"));
    }

    // Ein Fehlschlag bei der letzten Datei: nur "OK". Davor: Ja geht weiter, Nein hört auf.
    void fehlschlag_data()
    {
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("frage");
        QTest::addColumn<bool>("zweiteKopiert");
        // "!fehlt.mp3" exists only in the index. When it is last, the error offers only OK. When
        // it is first, the Ja/Nein question decides whether "a.mp3" is still copied.
        QTest::newRow("letzte fehlt") << QStringList{"a.mp3", "!fehlt.mp3"} << int(Antwort::Ok) << false << false;
        QTest::newRow("erste fehlt, Ja") << QStringList{"!fehlt.mp3", "a.mp3"} << int(Antwort::Ja) << true << true;
        QTest::newRow("erste fehlt, Nein") << QStringList{"!fehlt.mp3", "a.mp3"} << int(Antwort::Nein) << true
                                           << false;
    }
    void fehlschlag()
    {
        QFETCH(QStringList, namen);
        QFETCH(int, antwort);
        QFETCH(bool, frage);
        QFETCH(bool, zweiteKopiert);
        Aufbau a(namen);
        // The single queued answer is the one used for the error message.
        a.u.ui.antworten = {Antwort(antwort)};
        a.laufen(a.ziel(), false);
        QCOMPARE(a.u.ui.meldungen.size(), 1);
        const AufgezeichneteMeldung& m = a.u.ui.meldungen[0];
        QVERIFY(m.text.startsWith(QStringLiteral("Beim Kopieren oder Verschieben von Dateien ist ein Fehler "
                                                 "aufgetreten.\n")));
        QVERIFY(m.text.contains(QStringLiteral("fehlt.mp3")));
        QCOMPARE(m.text.endsWith(QStringLiteral("\n\nMöchten Sie mit der nächsten Datei fortfahren?")), frage);
        QCOMPARE(m.knöpfe, frage ? MeldungsKnöpfe::JaNein : MeldungsKnöpfe::Ok);
        // Both forms of the message have default button 1.
        QCOMPARE(m.standardKnopf, 1);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        if (!frage)
            QVERIFY(QFile::exists(a.ziel(QStringLiteral("a.mp3"))));
        else
            QCOMPARE(QFile::exists(a.ziel(QStringLiteral("a.mp3"))), zweiteKopiert);
        // The progress is ended exactly once, also when "Nein" stops the run early.
        QCOMPARE(a.u.ui.fortschrittBeendet, 1);
    }

    // Vorhandene Ziele: "Umbenennen" gibt dem Eintrag den benutzten Namen,
    // "Überspringen" geht still zur nächsten Datei.
    void vorhandenesZiel()
    {
        Aufbau a({QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
        // Both targets already exist with the content "alt".
        a.u.datei(QStringLiteral("Ziel/a.mp3"), "alt");
        a.u.datei(QStringLiteral("Ziel/b.mp3"), "alt");
        // The answers are used in file order, so a.mp3 is renamed and b.mp3 is skipped.
        a.u.ui.verschiebenAntworten = {DateiExistiertWahl::Umbenennen, DateiExistiertWahl::Überspringen};
        a.laufen(a.ziel(), true);
        QVERIFY(a.u.ui.meldungen.isEmpty());
        QCOMPARE(a.u.ui.verschiebenBeschreibungen.size(), 2);
        // Renaming stores "a-0.mp3" in the index, and the existing "Ziel/a.mp3" keeps "alt".
        QCOMPARE(a.u.p.index.IndexPfade[1], a.ziel(QStringLiteral("a-0.mp3")));
        QCOMPARE(Lesen(a.ziel(QStringLiteral("a-0.mp3"))), QByteArray("a.mp3"));
        QCOMPARE(Lesen(a.ziel(QStringLiteral("a.mp3"))), QByteArray("alt"));
        // The skipped b.mp3 keeps its source path, and its target keeps "alt".
        QCOMPARE(a.u.p.index.IndexPfade[2], a.u.pfad(QStringLiteral("b.mp3")));
        QCOMPARE(Lesen(a.ziel(QStringLiteral("b.mp3"))), QByteArray("alt"));
    }

    // Ein Eintrag, der ein Verweis auf eine Datei im Zielordner ist, geht mit
    // jeder Wahl für vorhandene Dateien dorthin, wie der Benutzer den Dialog
    // bedient: die Datei behält ihre Bytes, der Verweis bleibt, und der
    // Eintrag nennt, was auf der Platte steht (nach "nie ersetzen" die Datei
    // am Ziel wie bei jeder vorhandenen). Statt zu ersetzen, sagt eine
    // Meldung, dass Quelle und Ziel dieselbe Datei sind; gefragt wird nicht.
    void verweisAufDateiImZiel_data()
    {
        QTest::addColumn<bool>("verschieben");
        QTest::addColumn<int>("regel");
        QTest::addColumn<bool>("meldung");
        QTest::addColumn<bool>("eintragAmZiel");
        for (int regel = 0; regel <= 4; ++regel) {
            // When moving, rules 1 and 4 point the entry at the file in the target without a
            // message. Rules 0, 2 and 3 show the same-file message and keep the link path.
            const bool nie = regel == 1 || regel == 4;
            QTest::addRow("verschieben, Regel %d", regel) << true << regel << !nie << nie;
        }
        // When copying, rule 0 gives the message and rule 2 gives none. The entry never changes
        // either way.
        QTest::newRow("kopieren, Meldung anzeigen") << false << 0 << true << false;
        QTest::newRow("kopieren, immer ersetzen") << false << 2 << false << false;
    }
    void verweisAufDateiImZiel()
    {
        QFETCH(bool, verschieben);
        QFETCH(int, regel);
        QFETCH(bool, meldung);
        QFETCH(bool, eintragAmZiel);
        Aufbau a({});
        const QString datei = a.u.datei(QStringLiteral("Ziel/a.mp3"), "Musik");
        const QString verweis = a.u.pfad(QStringLiteral("x/a.mp3"));
        QDir().mkpath(a.u.pfad(QStringLiteral("x")));
        // QFile::link creates the link x/a.mp3 pointing at the file in the target.
        QVERIFY(QFile::link(datei, verweis));
        // Sein Laufwerk ist das der Datei, auf die er zeigt: der Stick.
        ImIndex(a.u.p, verweis, QStringLiteral("STICK"));
        HauptfensterZustand& h = a.u.p.hauptfenster;
        h.AuswahlEinträge = Feld<qint32>{1};
        h.AuswahlAnzahl = 1;
        a.u.p.einstellungen.strEinstellungenKopierenOrdner = a.ziel();
        a.u.p.einstellungen.intEinstellungenKopierenModus = verschieben ? 0 : 1;
        // The combo starts at index 0, so the Down presses below reach exactly index regel.
        a.u.p.einstellungen.intEinstellungenKopierenÜberschreiben = 0;
        // Würde doch gefragt, ersetzte der Benutzer.
        a.u.ui.verschiebenAntworten = {DateiExistiertWahl::Ersetzen};
        // Both nodes are recorded before the run; comparing them afterwards shows that neither was
        // replaced.
        const QString verweisVorher = KnotenText(verweis), dateiVorher = KnotenText(datei);
        ModalNotausgang(&a.haupt);
        bool bedient = false;
        // Inside the dialog the action is chosen by mouse, the rule by keyboard, and Ok is
        // clicked; bedient proves this actually ran.
        Gleich([&] {
            QVERIFY(FensterAktiv(a.f));
            a.aktionKlicken(verschieben);
            a.f->cboDateienErsetzen->setFocus();
            for (int i = 0; i < regel; ++i)
                QTest::keyClick(a.f->cboDateienErsetzen, Qt::Key_Down);
            QCOMPARE(a.f->cboDateienErsetzen->currentIndex(), regel);
            QTest::mouseClick(a.f->cmdKopierenOk, Qt::LeftButton);
            bedient = true;
        });
        KopierenZeigen(a.u.p, &a.haupt);

        QVERIFY(bedient);
        // For none of the rules is the question about an existing file asked.
        QCOMPARE(a.u.ui.verschiebenBeschreibungen, QStringList());
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        QCOMPARE(a.u.ui.meldungsTexte(),
                 meldung ? QStringList{"Beim Kopieren oder Verschieben von Dateien ist ein Fehler aufgetreten.\n"
                                       + VerweisAufZielMeldung(verweis, datei, verschieben)}
                         : QStringList());
        QCOMPARE(Lesen(datei), QByteArray("Musik"));
        QCOMPARE(KnotenText(datei), dateiVorher);
        QCOMPARE(KnotenText(verweis), verweisVorher);
        // Only the rules without a message change the entry, and IndexGeändert follows that.
        QCOMPARE(a.u.p.index.IndexPfade[1], eintragAmZiel ? datei : verweis);
        QCOMPARE(a.u.p.index.IndexGeändert, eintragAmZiel);
    }

    // Der Benutzer bedient den Dialog: Aktion wählen, "&Ok" klicken; bei
    // vorhandenen Dateien antwortet er erst "Überspringen", dann
    // "Abbrechen". Das beendet den Lauf still: keine Fehlermeldung, keine
    // Frage nach der nächsten Datei. Was schon kopiert oder verschoben ist,
    // bleibt es, alles danach bleibt, wo es war.
    void abbrechenBeiVorhandenerDatei_data()
    {
        QTest::addColumn<QStringList>("namen");      // im Index, in dieser Folge
        QTest::addColumn<QStringList>("vorhanden");  // schon im Zielordner
        QTest::addColumn<bool>("verschieben");
        QTest::addColumn<QStringList>("erledigt");   // danach am Ziel
        QTest::newRow("kopieren, Abbrechen bei der letzten Datei")
            << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.mp3", "b.mp3"} << false << QStringList{};
        QTest::newRow("kopieren, Abbrechen mitten im Lauf")
            << QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3"} << QStringList{"b.mp3", "c.mp3"} << false
            << QStringList{"a.mp3"};
        QTest::newRow("verschieben, Abbrechen mitten im Lauf")
            << QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3"} << QStringList{"b.mp3", "c.mp3"} << true
            << QStringList{"a.mp3"};
    }
    void abbrechenBeiVorhandenerDatei()
    {
        QFETCH(QStringList, namen);
        QFETCH(QStringList, vorhanden);
        QFETCH(bool, verschieben);
        QFETCH(QStringList, erledigt);
        Aufbau a(namen);
        for (const QString& v : vorhanden)
            a.u.datei(QStringLiteral("Ziel/") + v, "alt");
        a.u.p.einstellungen.strEinstellungenKopierenOrdner = a.ziel();
        a.u.p.einstellungen.intEinstellungenKopierenModus = verschieben ? 0 : 1;  // der Benutzer wechselt die Aktion
        // One answer per existing target, in file order.
        a.u.ui.verschiebenAntworten = {DateiExistiertWahl::Überspringen, DateiExistiertWahl::Abbrechen};
        const QStringList quellen = IndexPfadListe(a.u.p);
        ModalNotausgang(&a.haupt);
        bool bedient = false;
        Gleich([&] {
            QVERIFY(FensterAktiv(a.f));
            a.aktionKlicken(verschieben);
            QCOMPARE(a.f->optVerschieben->isChecked(), verschieben);
            QTest::mouseClick(a.f->cmdKopierenOk, Qt::LeftButton);
            bedient = true;
        });
        KopierenZeigen(a.u.p, &a.haupt);

        QVERIFY(bedient);
        QVERIFY(!a.f->isVisible());
        // Exactly two questions: one for the skip and one for the cancel.
        QCOMPARE(a.u.ui.verschiebenBeschreibungen.size(), 2);
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        // Cancelling writes no status message, unlike an error.
        QCOMPARE(a.u.ui.statusMeldungen, QStringList());
        QCOMPARE(a.u.ui.fortschrittBeendet, 1);
        for (qint32 e = 1; e <= namen.size(); ++e) {
            const QString& name = namen[e - 1];
            const bool fertig = erledigt.contains(name);
            if (vorhanden.contains(name))
                QCOMPARE(Lesen(a.ziel(name)), QByteArray("alt"));
            else
                QCOMPARE(Lesen(a.ziel(name)), fertig ? name.toUtf8() : QByteArray("<fehlt>"));
            // Only files that were both moved and done leave their source and get the target path
            // in the index.
            const bool fort = verschieben && fertig;
            QCOMPARE(QFile::exists(quellen[e - 1]), !fort);
            QCOMPARE(a.u.p.index.IndexPfade[e], fort ? a.ziel(name) : quellen[e - 1]);
        }
        QCOMPARE(a.u.p.index.IndexGeändert, verschieben && !erledigt.isEmpty());
    }

    // In ihren eigenen Ordner kopiert, bekommt eine Datei kein "Ersetzen"
    // angeboten, das die vorhandene Datei, also sie selbst, zu löschen
    // verspricht: die Meldung sagt, dass Quelle und Ziel dieselbe Datei sind,
    // und sie bleibt, wie sie ist.
    void inDenEigenenOrdnerKopieren()
    {
        Aufbau a({QStringLiteral("Musik/a.mp3")});
        const QString quelle = a.u.pfad(QStringLiteral("Musik/a.mp3"));
        // The target folder is the source's own folder, and mode 0 means copying.
        a.u.p.einstellungen.strEinstellungenKopierenOrdner = a.u.pfad(QStringLiteral("Musik"));
        a.u.p.einstellungen.intEinstellungenKopierenModus = 0;
        ModalNotausgang(&a.haupt);
        Gleich([&] {
            QVERIFY(FensterAktiv(a.f));
            QTest::mouseClick(a.f->cmdKopierenOk, Qt::LeftButton);
        });
        KopierenZeigen(a.u.p, &a.haupt);

        QCOMPARE(a.u.ui.verschiebenBeschreibungen, QStringList());
        QCOMPARE(a.u.ui.meldungsTexte(),
                 QStringList{"Beim Kopieren oder Verschieben von Dateien ist ein Fehler aufgetreten.\nDie Datei '"
                             + quelle + "' kann nicht nach '" + quelle
                             + "' kopiert werden.\nQuelle und Ziel sind dieselbe Datei; sie bleibt unverändert."});
        QCOMPARE(a.u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::Ok);
        QCOMPARE(Lesen(quelle), QByteArray("Musik/a.mp3"));
        // Hidden files are listed too, so no extra copy or renamed file was left in the folder.
        QCOMPARE(QDir(a.u.pfad(QStringLiteral("Musik"))).entryList(QDir::Files | QDir::Hidden), QStringList{"a.mp3"});
        // The file is unchanged on disk and its index path stays the same.
        QCOMPARE(a.u.p.index.IndexPfade[1], quelle);
    }

    // Ein getippter Zielordner ohne führenden "/" gilt vom Ordner der ersten
    // gewählten Datei aus, für alle Dateien des Laufs (ein Zielordner, wie
    // ihn die Vorschläge für die erste Datei nennen), nie vom Arbeitsordner
    // des Programms; der Index hält ganze, saubere Pfade. Ohne ganzen Pfad
    // der ersten Datei gibt es keinen Ordner dafür: nichts geschieht.
    // zielordner relativ zum Ordner des Tests, leer: nichts geschieht.
    void relativerZielordner_data()
    {
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("verschieben");
        QTest::addColumn<bool>("struktur");
        QTest::addColumn<bool>("ersteRelativ");
        QTest::addColumn<QString>("zielordner");
        const QStringList zwei{"Musik/a.mp3", "Musik/b.mp3"};
        // "Musik2" is resolved from the first file's folder "Musik", giving "Musik/Musik2".
        QTest::newRow("verschieben, Name ohne Ordner") << zwei << "Musik2" << true << false << false << "Musik/Musik2";
        QTest::newRow("kopieren, Name ohne Ordner") << zwei << "Musik2" << false << false << false << "Musik/Musik2";
        // ".." climbs out of "Musik", so "../Sicherung/Neu" gives "Sicherung/Neu".
        QTest::newRow("verschieben, Ordner darüber") << zwei << "../Sicherung/Neu" << true << false << false
                                                     << "Sicherung/Neu";
        // "./", the doubled "/" and the trailing "/" are removed, giving "Musik/Neu/Ordner".
        QTest::newRow("kopieren, . und doppelter /") << zwei << "./Neu//Ordner/" << false << false << false
                                                     << "Musik/Neu/Ordner";
        // Only the first file's folder is the base, so b.mp3 from "Andere" also goes to
        // "Musik/Sammlung".
        QTest::newRow("verschieben aus zwei Ordnern: einer vom Ordner der ersten")
            << QStringList{"Musik/a.mp3", "Andere/b.mp3"} << "Sammlung" << true << false << false << "Musik/Sammlung";
        QTest::newRow("kopieren mit Ordnerstruktur") << zwei << "Sicherung" << false << true << false
                                                     << "Musik/Sicherung";
        // An empty zielordner means the first path is not whole, so the run must fail.
        QTest::newRow("erste Datei ohne ganzen Pfad") << zwei << "Musik2" << true << false << true << "";
    }
    void relativerZielordner()
    {
        QFETCH(QStringList, namen);
        QFETCH(QString, eingabe);
        QFETCH(bool, verschieben);
        QFETCH(bool, struktur);
        QFETCH(bool, ersteRelativ);
        QFETCH(QString, zielordner);
        Aufbau a(namen);
        if (ersteRelativ)
            a.u.p.index.IndexPfade[1] = DateinameVonPfad(a.u.p.index.IndexPfade[1]);
        // The stored a.ziel() is replaced by typing, so the test also checks that it is never
        // created.
        a.u.p.einstellungen.strEinstellungenKopierenOrdner = a.ziel();
        a.u.p.einstellungen.intEinstellungenKopierenModus = verschieben ? 1 : 0;
        a.u.p.einstellungen.intEinstellungenKopierenStrukturÜbernehmen = struktur ? 1 : 0;
        const QStringList quellen = IndexPfadListe(a.u.p);
        // The working folder is moved elsewhere, and its contents must stay empty after the run.
        const ArbeitsordnerAnderswo arbeitsordner;
        ModalNotausgang(&a.haupt);
        bool bedient = false;
        Gleich([&] {
            QVERIFY(FensterAktiv(a.f));
            // Ctrl+A selects the old text, so typing replaces it completely.
            QVERIFY(Hineinklicken(a.f->txtOrdner));
            TasteDrücken(Qt::Key_A, Qt::ControlModifier);
            TextTippen(eingabe);
            QTest::mouseClick(a.f->cmdKopierenOk, Qt::LeftButton);
            bedient = true;
        });
        KopierenZeigen(a.u.p, &a.haupt);

        QVERIFY(bedient);
        QCOMPARE(arbeitsordner.inhalt(), QStringList());
        // The setting stores the text as typed plus a separator, not the resolved folder.
        QCOMPARE(a.u.p.einstellungen.strEinstellungenKopierenOrdner, MitTrenner(eingabe));
        QVERIFY(!QFile::exists(a.ziel()));
        if (zielordner.isEmpty()) {
            // With no base folder, error 52 is reported for the first file, and the index and the
            // file stay as they were.
            QCOMPARE(a.u.ui.meldungsTexte(),
                     QStringList{"Beim Kopieren oder Verschieben von Dateien ist ein Fehler aufgetreten.\nEs ist ein "
                                 "Fehler beim Ändern des Dateinamens '" + quellen[0]
                                 + "' aufgetreten.\nDateiname oder -nummer falsch (Fehler 52)."});
            QCOMPARE(IndexPfadListe(a.u.p), quellen);
            QCOMPARE(Lesen(a.u.pfad(namen[0])), namen[0].toUtf8());
            QVERIFY(!a.u.p.index.IndexGeändert);
            return;
        }
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        for (qint32 e = 1; e <= namen.size(); ++e) {
            const QString quelle = quellen[e - 1];
            const QString ziel
                = a.u.pfad(zielordner) + QLatin1Char('/') + (struktur ? quelle.mid(1) : DateinameVonPfad(quelle));
            QCOMPARE(Lesen(ziel), namen[e - 1].toUtf8());
            QCOMPARE(QFile::exists(quelle), !verschieben);
            QCOMPARE(a.u.p.index.IndexPfade[e], verschieben ? ziel : quelle);
        }
        QCOMPARE(a.u.p.index.IndexGeändert, verschieben);
    }

    // Der gewählte Ordner wird der Zielordner; "Abbrechen" lässt ihn, wie er ist.
    void ordnerSuchen()
    {
        Aufbau a({});
        a.f->txtOrdner->setText(QStringLiteral("/vorher"));
        // The first answer cancels the folder dialog and keeps "/vorher"; the second supplies a
        // folder.
        a.u.ui.ordnerAntworten = {std::nullopt, QStringLiteral("/neu/ordner")};
        a.f->cmdOrdnerSuchen_Click();
        QCOMPARE(a.f->txtOrdner->text(), QStringLiteral("/vorher"));
        a.f->cmdOrdnerSuchen_Click();
        QCOMPARE(a.f->txtOrdner->text(), QStringLiteral("/neu/ordner"));
        QCOMPARE(a.u.ui.dialogTitel.last(), QStringLiteral("Bitte wählen Sie einen Zielordner..."));
        // The dialog is enabled again after browsing.
        QVERIFY(a.f->isEnabled());
    }

    // Abbrechen im Fortschritt: es hört sofort auf, und doch zeigen
    // Beschreibung und Liste, wohin die schon verschobene Datei ging.
    void abbrechenFrischtAuf()
    {
        Aufbau a({QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")});
        QSignalSpy zeilen(&a.u.p.ergebnisliste, &QAbstractItemModel::dataChanged);
        a.u.p.ergebnisliste.ZeilenSetzen({1, 2, 3});
        int beschrieben = 0;
        // Counts every refresh of the selection description.
        a.u.p.ergebnisliste.auswahlAnzeigen = [&beschrieben] { ++beschrieben; };
        // abbrechenNach = 1 cancels after the first file, so only a.mp3 is moved.
        a.u.ui.abbrechenNach = 1;
        a.laufen(a.ziel(), true);
        QCOMPARE(a.u.p.index.IndexPfade[1], a.ziel(QStringLiteral("a.mp3")));
        QCOMPARE(a.u.p.index.IndexPfade[2], a.u.pfad(QStringLiteral("b.mp3")));
        QVERIFY(QFile::exists(a.u.pfad(QStringLiteral("b.mp3"))));
        QVERIFY(QFile::exists(a.u.pfad(QStringLiteral("c.mp3"))));
        QCOMPARE(a.u.ui.fortschrittBeendet, 1);
        // Even after cancelling, the description is refreshed once.
        QCOMPARE(beschrieben, 1);
        QVERIFY(!zeilen.isEmpty());
        // The redraw starts at row 0, the row showing the moved entry 1.
        QCOMPARE(zeilen.first().at(0).value<QModelIndex>().row(), 0);
    }

    // "Abbrechen" setzt die Wahl des Hinzufügen-Dialogs zurück, auch wenn ihn das Hauptfenster öffnete.
    void abbrechenSetztHinzufuegenZurueck()
    {
        Aufbau a({QStringLiteral("a.mp3")});
        frmIndexHinzufügen& h = IndexHinzufügenFenster(a.u.p, &a.haupt);
        // optVerschieben[1] is checked so the reset to optVerschieben[0] becomes visible.
        h.optVerschieben[1]->setChecked(true);
        a.f->Tag = QStringLiteral("1");
        a.f->cmdAbbrechen_Click();
        QVERIFY(h.optVerschieben[0]->isChecked());
        QVERIFY(!a.f->isVisible());
        // The file stays where it was.
        QVERIFY(QFile::exists(a.u.pfad(QStringLiteral("a.mp3"))));
    }

    // Ohne Auswahl keine Vorschläge; sonst wählt der Benutzer einen Ordner.
    void vorschlagen()
    {
        Aufbau a({QStringLiteral("Eigen/Sänger - Lied.mp3"), QStringLiteral("Sänger Live/x.mp3")});
        // With AuswahlAnzahl 0, the button only shows the "not available" message.
        a.u.p.hauptfenster.AuswahlAnzahl = 0;
        a.f->cmdVorschlagen_Click();
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList{"Diese Funktion steht zur Zeit nicht zur Verfügung."});
        a.u.p.hauptfenster.AuswahlAnzahl = 2;
        QStringList gezeigt;
        // Runs inside the suggestions window that cmdVorschlagen_Click opens next.
        Gleich([&] {
            frmKopierenVorschläge* v = a.f->vorschläge;
            for (int i = 0; i < v->lstOrdner->count(); ++i)
                gezeigt << v->lstOrdner->item(i)->text();
            QCOMPARE(v->lstOrdner->currentRow(), 0);
            v->lstOrdner->clearSelection();
            v->cmdOk_Click();  // nichts gewählt: Meldung, bleibt offen
            QVERIFY(v->isVisible());
            v->lstOrdner->setCurrentRow(1);
            // A double click takes row 1, and the suggestions window closes.
            v->lstOrdner_DblClick();
        });
        a.f->cmdVorschlagen_Click();
        // The suggestions are the folders of the selected files, in entry order, with the first
        // row preselected.
        QCOMPARE(gezeigt, (QStringList{a.u.pfad("Eigen"), a.u.pfad("Sänger Live")}));
        QCOMPARE(a.u.ui.meldungsTexte().last(), QStringLiteral("Bitte wählen Sie einen Listeneintrag."));
        QCOMPARE(a.f->txtOrdner->text(), a.u.pfad("Sänger Live"));
        QVERIFY(!a.f->vorschläge->isVisible());
    }

    // Der Hinzufügen-Dialog: "Einstellungen..." zeigt den Dialog mit Tag "2";
    // nach dem Hinzufügen läuft er mit Tag "3" über die neuen Einträge.
    void nachHinzufuegen()
    {
        Aufbau a({QStringLiteral("alt.mp3")});
        // The summary is turned off so adding files asks no further question.
        a.u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
        EinstellungenZustand& s = a.u.p.einstellungen;
        s.strEinstellungenKopierenOrdner = a.ziel();
        s.intEinstellungenKopierenModus = 1;
        // The adding dialog's copy option is turned on, which is why its optVerschieben[1] is
        // enabled and checked below.
        s.intEinstellungenHinzufügenKopieren = 1;
        KopierenVorbereiten(a.u.p, *a.f);
        KopierenEinrichten(a.u.p, &a.haupt);
        frmIndexHinzufügen& h = IndexHinzufügenFenster(a.u.p, &a.haupt);
        // The adding dialog reports the stored target folder.
        QCOMPARE(h.KopierenZielordner(), a.ziel());

        bool gezeigt = false;
        Gleich([&] {
            // "Einstellungen..." shows the copy dialog with Tag "2". Choosing copy and Ok stores
            // mode 0 and moves no file.
            gezeigt = a.f->isVisible() && a.f->Tag == QLatin1String("2");
            a.f->optKopieren->setChecked(true);
            a.f->cmdKopierenOk_Click();
        });
        h.cmdKopierenEinstellen_Click();
        QVERIFY(gezeigt);
        QCOMPARE(s.intEinstellungenKopierenModus, qint16(0));
        QVERIFY(QFile::exists(a.u.pfad(QStringLiteral("alt.mp3"))));

        // Der Dialog ist die Wahl "kopieren/verschieben" und schließt danach; sie bleibt gemerkt.
        Gleich([&] {
            QVERIFY(h.optVerschieben[1]->isEnabled());
            QVERIFY(h.optVerschieben[1]->isChecked());
            a.f->optVerschieben->setChecked(true);  // die letzte Änderung im Dialog gilt
            // The new file is created inside the lambda, after the adding dialog is open.
            const QString neu = a.u.datei(QStringLiteral("Neu/n.mp3"), "n");
            a.u.ui.öffnenAntworten = {{neu}};
            h.cmdDateienHinzufügen_Click();
        });
        IndexHinzufügenZeigen(a.u.p, &a.haupt, true);
        // The adding dialog's copy setting stays 1.
        QCOMPARE(s.intEinstellungenHinzufügenKopieren, qint16(1));
        QCOMPARE(a.u.p.index.IndexAnzahl, 2);
        QCOMPARE(a.f->Tag, QStringLiteral("3"));
        // The run with Tag "3" moves only the new entry, because the dialog's last choice was
        // move. The old entry stays where it was.
        QCOMPARE(a.u.p.index.IndexPfade[2], a.ziel(QStringLiteral("n.mp3")));
        QVERIFY(!QFile::exists(a.u.pfad(QStringLiteral("Neu/n.mp3"))));
        QCOMPARE(a.u.p.index.IndexPfade[1], a.u.pfad(QStringLiteral("alt.mp3")));
        QCOMPARE(a.u.p.hauptfenster.AuswahlAnzahl, 1);
        // Afterwards the selection is the new entry 2 alone.
        QCOMPARE(a.u.p.hauptfenster.AuswahlEinträge[1], 2);
    }

    void bild()
    {
        Aufbau a({QStringLiteral("Eigen/Sänger - Lied.mp3")});
        // A long folder path gives the layout check below some content to fit.
        a.u.p.einstellungen.strEinstellungenKopierenOrdner = QStringLiteral("/home/benutzer/Musik/Sortiert/");
        KopierenVorbereiten(a.u.p, *a.f);
        FormBild(a.f, QStringLiteral("frmKopieren"));
        frmKopierenVorschläge v(a.u.p, *a.f);
        v.lstOrdner->addItems({a.u.pfad("Eigen"), QStringLiteral("/home/benutzer/Musik/Sänger")});
        FormBild(&v, QStringLiteral("frmKopierenVorschlaege"));
        // Der Inhalt passt über die Knöpfe, ohne gequetscht zu werden.
        const QWidget* inhalt = a.f->txtOrdner->parentWidget();
        // The content's layout fits its height, and its bottom ends above the Ok button.
        QVERIFY(inhalt->layout()->minimumSize().height() <= inhalt->height());
        QVERIFY(inhalt->geometry().bottom() < a.f->cmdKopierenOk->geometry().top());
    }
};

QTEST_MAIN(tst_frmKopieren)
#include "tst_frmKopieren.moc"
