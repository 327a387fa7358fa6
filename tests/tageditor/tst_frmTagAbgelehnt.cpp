// Ein Speichern im Fenster des Tag-Editors, das ein Schreiber ablehnt, weil
// ein anderes Programm die Datei sperrt, bedient wie vom Benutzer: was er
// eintrug, steht nach der Meldung noch da, ob er von Hand speicherte oder
// automatisch beim Weitergehen und Schließen; ist die Datei frei, schreibt
// der nächste Versuch genau das (nach mutagen als unabhängigem Leser). Eine
// Datei, die sich nie speichern lässt, verlässt der Benutzer beim Schließen,
// indem er die Änderungen verwirft.
#include "common/Einstellungen.h"
#include "common/TagEditorZustand.h"
#include "formats/JournalEintrag.h"
#include "formats/SchreibPruefung.h"
#include "formats/SicherSchreiben.h"
#include "formats/TagSchreiber.h"
#include "index/frmDateiNichtVerfuegbar.h"
#include "support/Bedienung.h"
#include "support/Dateihilfen.h"
#include "support/FalscheLaufwerke.h"
#include "support/FormBild.h"
#include "support/FremdeSperre.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"
#include "tageditor/TagFensterUmgebung.h"
#include "tageditor/frmTag.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace schreiben;

namespace {

struct Umgebung : TagFensterUmgebung {
    explicit Umgebung(const QByteArray& inhalt) { Datei("Lied.mp3", inhalt); }
};

// Der Schreiber wartet nur kurz auf die Sperre, bis der Test endet.
struct KurzeSperrfrist {
    KurzeSperrfrist() { journal::DateiSperreWartenSetzen(std::chrono::milliseconds(200)); }
    ~KurzeSperrfrist() { journal::DateiSperreWartenSetzen(std::chrono::milliseconds(0)); }
};

// Die Datei, die das andere Programm sperrt: ein Teil je Seite des Editors.
const QByteArray audio = Audio(4170, 5);
const QByteArray lyrics = bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", "Erste Zeile"));
const QByteArray id3v1 = bau::Id3v1("Titel eins", "Jemand", "Album", "1999", "", 17);
const QByteArray id3v2 = bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei"), 200);
// Was das andere Programm schreibt, bevor es die Datei freigibt.
const QByteArray andererId3v2
    = bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei") + bau::Text23("TPE1", "Anderer"), 200);
const QStringList getippt { "Titel eins neu", "Titel zwei neu", "Erste Zeile neu" };
// Ein ID3v2-Tag am Anfang, den der Leser nicht lesen kann (Version 5): kein
// Speichern des ID3v2-Teils gelingt je.
const QByteArray unlesbarerId3v2 = QByteArray("ID3\x05\0\0", 6) + bau::Syncsafe(50) + QByteArray(50, 'x');

// Die Meldung, wenn die Sperre des anderen Programms die Teile aufhielt.
QString Gesperrt(const QString& pfad, const QString& teile)
{
    return DateiGesperrtMeldung(pfad) + QLatin1Char(' ') + teile + QStringLiteral(" nicht gespeichert.");
}
const QString alleDreiNicht = QStringLiteral("Der ID3v1-TAG, der ID3v2-TAG und der Lyrics-TAG wurden");
const QString verwerfenFrage
    = QStringLiteral("Möchten Sie den TAG-Editor trotzdem schließen und die nicht gespeicherten Änderungen verwerfen?");

// Womit der Benutzer den Editor die gezeigte Datei verlassen lässt.
enum Handlung { Nächste, Vorherige, Dateiliste, Schließen };
// Wie er den Editor schließt.
enum Weg { Knopf, Esc, Kreuz };
// Womit er eine Datei verlässt, deren Medium fehlt.
enum OhneMedium { MitNächste, MitSchließen, MitEsc };

// Python mit mutagen, einmal je Testprogramm gesucht: die Suche startet ein
// Python, und das kostet mehr als der Rest einer Zeile.
const QString& Python()
{
    static const QString python = PythonMitMutagen();
    return python;
}

// Nach mutagen, in einem Lauf: der Titel des ID3v1-Blocks am Ende der Datei,
// dann Titel und Interpret des ID3v2-Tags allein (leer ohne den Frame).
QStringList NachMutagen(const QString& python, const QString& pfad)
{
    return PythonAusgabe(python,
        QStringLiteral("import sys\n"
                       "from mutagen.id3 import ID3, ParseID3v1\n"
                       "t = ID3(sys.argv[1], load_v1=False)\n"
                       "v1 = str(ParseID3v1(open(sys.argv[1], 'rb').read()[-128:])['TIT2'])\n"
                       "print('|'.join([v1] + ['/'.join(str(f) for f in t.getall(k)) for k in ('TIT2', 'TPE1')]))\n"),
        { pfad })
        .split(u'|');
}

// Was auf Seite k (0 ID3v1, 1 ID3v2, 2 Lyrics3) im Feld steht, in das der Test tippt.
QWidget* TippFeld(frmTag* form, int k)
{
    const QList<QWidget*> felder { form->txtTitel, form->txtv2Titel, form->txtLiedertext };
    return felder[k];
}
QString TippText(frmTag* form, int k)
{
    return k == 2 ? form->txtLiedertext->toPlainText() : static_cast<QLineEdit*>(TippFeld(form, k))->text();
}

// Das andere Programm schreibt, während die Meldung der Ablehnung steht,
// seinen Interpreten in den ID3v2-Tag und gibt die Datei frei.
void AnderesProgrammSchreibtUndGibtFrei(SkriptUi& ui, FremdeSperre& sperre, const QString& pfad)
{
    ui.beiMeldung = [&sperre, pfad](const QString&) {
        QVERIFY(Anlegen(pfad, andererId3v2 + audio + lyrics + id3v1));
        sperre.freigeben();
    };
}

// Nach der Ablehnung ist nichts gespeichert: der Index bleibt, die Datei
// auch, oder sie hält, was das andere Programm schrieb.
void NachAblehnungPrüfen(const TagFensterUmgebung& t, int eintrag, bool anderesSchrieb, const IndexEintrag& indexVorher)
{
    QCOMPARE(Inhalt(t.pfade[eintrag - 1]), (anderesSchrieb ? andererId3v2 : id3v2) + audio + lyrics + id3v1);
    QCOMPARE(t.u.p.index.IndexEintrag[eintrag], indexVorher);
}

} // namespace

class tst_frmTagAbgelehnt : public QObject {
    Q_OBJECT

private slots:
    // Ein Speichern, das die Sperre eines anderen Programms ablehnt: nach der
    // Meldung steht im Feld, was der Benutzer tippte, und es gilt weiter als
    // Änderung; ist die Datei frei, schreibt das nächste Speichern genau das.
    // Die Meldung nennt den Teil. "Alles speichern" wartet einmal auf die
    // Sperre und nennt alle drei Teile in einer Meldung; schreibt das andere
    // Programm, während sie steht, einen neuen Interpreten in den ID3v2-Tag
    // und gibt die Datei frei, bleibt dieser beim nächsten Speichern.
    void abgelehntesSpeichernBehaeltEingabe_data()
    {
        QTest::addColumn<QList<int>>("seiten"); // wo getippt wird: 0 ID3v1, 1 ID3v2, 2 Lyrics3
        QTest::addColumn<bool>("alle"); // "Alles speichern" statt des Knopfs der Seite
        QTest::addColumn<QString>("nichtGespeichert");
        QTest::newRow("ID3v1") << QList<int> { 0 } << false << "Der ID3v1-TAG wurde";
        QTest::newRow("ID3v2") << QList<int> { 1 } << false << "Der ID3v2-TAG wurde";
        QTest::newRow("Lyrics3") << QList<int> { 2 } << false << "Der Lyrics-TAG wurde";
        QTest::newRow("Alles speichern, das andere Programm schreibt und gibt frei")
            << QList<int> { 0, 1, 2 } << true << alleDreiNicht;
    }
    void abgelehntesSpeichernBehaeltEingabe()
    {
        QFETCH(QList<int>, seiten);
        QFETCH(bool, alle);
        QFETCH(QString, nichtGespeichert);
        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        Umgebung t(id3v2 + audio + lyrics + id3v1);
        const QString pfad = t.pfade[0];
        EinstellungenZustand& e = t.u.p.einstellungen;
        e.intEinstellungenTAGAutomatischSpeichern = e.intEinstellungenTAGAutomatischSpeichernV2
            = e.intEinstellungenTAGAutomatischSpeichernLyrics = 0;
        const KurzeSperrfrist frist;
        const QString gesperrt = Gesperrt(pfad, nichtGespeichert);

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        ModalNotausgang(form, 60000);
        const QList<QPushButton*> knöpfe { form->cmdTAGSpeichern, form->cmdTagSpeichernV2,
            form->cmdTAGSpeichernLyrics };
        const auto text = [form](int k) { return TippText(form, k); };
        const auto speichern = [&] {
            const int k = seiten[0];
            if (!alle)
                QTest::mouseClick(form->optOptionen[k], Qt::LeftButton);
            QTest::mouseClick(alle ? form->cmdTAGSpeichernAlles : knöpfe[k], Qt::LeftButton);
        };
        bool gelaufen = false;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            [&] {
                for (const int k : seiten) {
                    QTest::mouseClick(form->optOptionen[k], Qt::LeftButton);
                    Tippen(TippFeld(form, k), QStringLiteral(" neu"));
                    QCOMPARE(text(k), getippt[k]);
                }
                const IndexEintrag indexVorher = t.u.p.index.IndexEintrag[1];
                FremdeSperre sperre(pfad);
                QVERIFY(sperre.gesperrt());
                if (alle)
                    AnderesProgrammSchreibtUndGibtFrei(t.u.ui, sperre, pfad);
                speichern();
                t.u.ui.beiMeldung = {};
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList { gesperrt });
                FormBild(form, QStringLiteral("frmTag_abgelehnt"));
                for (const int k : seiten)
                    QCOMPARE(text(k), getippt[k]);
                NachAblehnungPrüfen(t, 1, alle, indexVorher);
                if (QTest::currentTestFailed())
                    return;

                // Die Datei ist frei: dasselbe Speichern noch einmal.
                sperre.freigeben();
                speichern();
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList { gesperrt });
                for (const int k : seiten)
                    QCOMPARE(text(k), getippt[k]);
            }();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QVERIFY(gelaufen);
        if (QTest::currentTestFailed())
            return;

        // Was in der Datei steht, nach einem unabhängigen Leser.
        const QByteArray datei = Inhalt(pfad);
        QCOMPARE(NachMutagen(python, pfad),
            (QStringList { seiten.contains(0) ? getippt[0] : QStringLiteral("Titel eins"),
                seiten.contains(1) ? getippt[1] : QStringLiteral("Titel zwei"),
                alle ? QStringLiteral("Anderer") : QString() }));
        QVERIFY2(datei.contains(seiten.contains(2) ? "LYR00015Erste Zeile neu" : "LYR00011Erste Zeile"),
            datei.right(200).constData());
        QVERIFY(datei.contains(audio));
    }

    // Das automatische Speichern beim Weitergehen und Schließen, während das
    // andere Programm die mittlere von drei Dateien sperrt: nach einer
    // Meldung, die alle drei Teile nennt, zeigt der Editor dieselbe Datei mit
    // dem Getippten (die Dateiliste ihre Zeile, beide Knöpfe wie zuvor) und
    // bleibt offen; beim Schließen fragt die Meldung, ob verworfen werden
    // soll, und "Nein" lässt ihn offen. Ist die Datei frei, speichert dieselbe
    // Handlung und geht weiter oder schließt. Schreibt das andere Programm,
    // während die Meldung steht, einen neuen Interpreten und gibt die Datei
    // frei, ist nichts gespeichert; das nächste Speichern behält ihn.
    void automatischAbgelehntBleibt_data()
    {
        QTest::addColumn<int>("handlung");
        QTest::addColumn<int>("danach"); // Zeile der Dateiliste nach dem zweiten Versuch; -1: geschlossen
        QTest::addColumn<bool>("anderesSchreibt"); // das andere Programm schreibt und gibt frei
        QTest::newRow("Nächste >") << int(Nächste) << 2 << false;
        QTest::newRow("< Vorherige") << int(Vorherige) << 0 << false;
        QTest::newRow("Wahl in der Dateiliste") << int(Dateiliste) << 2 << false;
        QTest::newRow("Schließen") << int(Schließen) << -1 << false;
        QTest::newRow("Nächste >, das andere Programm schreibt und gibt frei") << int(Nächste) << 2 << true;
        QTest::newRow("Schließen, das andere Programm schreibt und gibt frei") << int(Schließen) << -1 << true;
    }
    void automatischAbgelehntBleibt()
    {
        QFETCH(int, handlung);
        QFETCH(int, danach);
        QFETCH(bool, anderesSchreibt);
        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        TagFensterUmgebung t;
        t.Datei(QStringLiteral("Erstes.mp3"), Audio(4170, 3) + bau::Id3v1("Eins", "", "", "", "", 17));
        t.Datei(QStringLiteral("Zweites.mp3"), id3v2 + audio + lyrics + id3v1);
        t.Datei(QStringLiteral("Drittes.mp3"), Audio(4170, 4) + bau::Id3v1("Drei", "", "", "", "", 17));
        const QString pfad = t.pfade[1];
        EinstellungenZustand& e = t.u.p.einstellungen;
        e.intEinstellungenTAGAutomatischSpeichern = e.intEinstellungenTAGAutomatischSpeichernV2
            = e.intEinstellungenTAGAutomatischSpeichernLyrics = 0;
        const KurzeSperrfrist frist;
        const QString gesperrt = Gesperrt(pfad, alleDreiNicht)
            + (handlung == Schließen ? QStringLiteral("\n\n") + verwerfenFrage : QString());

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        ModalNotausgang(form, 60000);
        const QList<QCheckBox*> kästchen { form->chkAutomatischSpeichern, form->chkAutomatischSpeichernV2,
            form->chkAutomatischSpeichernLyrics };
        const auto text = [form](int k) { return TippText(form, k); };
        const auto handeln = [&] {
            switch (handlung) {
            case Nächste: QTest::mouseClick(form->cmdNächster, Qt::LeftButton); break;
            case Vorherige: QTest::mouseClick(form->cmdVorheriger, Qt::LeftButton); break;
            case Dateiliste:
                QVERIFY(FokusSetzen(form->txtDateiname));
                TasteDrücken(Qt::Key_Down);
                break;
            case Schließen: QTest::mouseClick(form->cmdOk, Qt::LeftButton); break;
            }
        };
        bool gelaufen = false;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            [&] {
                QTest::mouseClick(form->cmdNächster, Qt::LeftButton);
                QCOMPARE(form->txtDateiname->currentIndex(), 1);
                for (int k = 0; k < 3; ++k) {
                    QTest::mouseClick(form->optOptionen[k], Qt::LeftButton);
                    QTest::mouseClick(kästchen[k], Qt::LeftButton);
                    QVERIFY(kästchen[k]->isChecked());
                    Tippen(TippFeld(form, k), QStringLiteral(" neu"));
                    QCOMPARE(text(k), getippt[k]);
                }
                const IndexEintrag indexVorher = t.u.p.index.IndexEintrag[2];
                FremdeSperre sperre(pfad);
                QVERIFY(sperre.gesperrt());
                if (anderesSchreibt)
                    AnderesProgrammSchreibtUndGibtFrei(t.u.ui, sperre, pfad);
                if (handlung == Schließen)
                    t.u.ui.antworten = { Antwort::Nein };
                handeln();
                t.u.ui.beiMeldung = {};
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList { gesperrt });
                QCOMPARE(t.u.ui.unerwarteteFragen, 0);
                QVERIFY(form->isVisible());
                QCOMPARE(form->txtDateiname->currentIndex(), 1);
                QCOMPARE(form->txtDateiname->toolTip(), pfad);
                QVERIFY(form->cmdVorheriger->isEnabled());
                QVERIFY(form->cmdNächster->isEnabled());
                for (int k = 0; k < 3; ++k) {
                    QCOMPARE(text(k), getippt[k]);
                    QVERIFY(kästchen[k]->isChecked());
                }
                NachAblehnungPrüfen(t, 2, anderesSchreibt, indexVorher);
                if (QTest::currentTestFailed())
                    return;

                // Die Datei ist frei: dieselbe Handlung noch einmal.
                sperre.freigeben();
                t.u.ui.meldungen.clear();
                handeln();
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
                QCOMPARE(form->isVisible(), danach >= 0);
                if (danach >= 0) {
                    QCOMPARE(form->txtDateiname->currentIndex(), danach);
                    QCOMPARE(form->txtTitel->text(), danach == 0 ? QStringLiteral("Eins") : QStringLiteral("Drei"));
                }
            }();
            if (form->isVisible())
                form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1, 2, 3 }, nullptr);
        QVERIFY(gelaufen);
        QVERIFY(!form->isVisible());
        if (QTest::currentTestFailed())
            return;

        // Was in der Datei steht, nach einem unabhängigen Leser.
        QCOMPARE(NachMutagen(python, pfad),
            (QStringList { getippt[0], getippt[1], anderesSchreibt ? QStringLiteral("Anderer") : QString() }));
        const QByteArray datei = Inhalt(pfad);
        QVERIFY2(datei.contains("LYR00015Erste Zeile neu"), datei.right(200).constData());
        QVERIFY(datei.contains(audio));
    }

    // Eine Datei, deren ID3v2-Tag sich nie speichern lässt (er ist nicht
    // lesbar), mit "Automatisch speichern" für ID3v2: "Schließen", Esc und das
    // Schließen des Fensters fragen mit dem Grund, ob die nicht gespeicherten
    // Änderungen verworfen werden sollen. "Ja" (nicht der Standard) schließt,
    // ohne etwas zu schreiben; "Nein" lässt den Editor mit dem Getippten
    // offen, und hinaus führt dann auch das abgewählte Kästchen.
    void schliessenNachAblehnungFragt_data()
    {
        QTest::addColumn<int>("weg");
        QTest::addColumn<bool>("verwerfen");
        for (const auto& [weg, name] :
            { std::pair { Knopf, "Schließen" }, std::pair { Esc, "Esc" }, std::pair { Kreuz, "Fenster schließen" } }) {
            QTest::addRow("%s, Ja", name) << int(weg) << true;
            QTest::addRow("%s, Nein", name) << int(weg) << false;
        }
    }
    void schliessenNachAblehnungFragt()
    {
        QFETCH(int, weg);
        QFETCH(bool, verwerfen);
        const QByteArray inhalt = unlesbarerId3v2 + audio + id3v1;
        Umgebung t(inhalt);
        const QString pfad = t.pfade[0];
        EinstellungenZustand& e = t.u.p.einstellungen;
        e.intEinstellungenTAGAutomatischSpeichern = e.intEinstellungenTAGAutomatischSpeichernLyrics = 0;
        e.intEinstellungenTAGAutomatischSpeichernV2 = 1;
        const QString frage = QStringLiteral("Der ID3v2-TAG der Datei '") + pfad
            + QStringLiteral("' konnte nicht gespeichert werden.\n") + Id3v2UnlesbarGrund()
            + QStringLiteral("; die Datei bleibt unverändert.\n\n") + verwerfenFrage;

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        ModalNotausgang(form, 60000);
        const auto schließen = [&] {
            switch (weg) {
            case Knopf: QTest::mouseClick(form->cmdOk, Qt::LeftButton); break;
            case Esc:
                QVERIFY(FokusSetzen(form->txtv2Titel));
                TasteDrücken(Qt::Key_Escape);
                break;
            case Kreuz: form->close(); break;
            }
        };
        bool gelaufen = false;
        IndexEintrag indexVorher;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            [&] {
                indexVorher = t.u.p.index.IndexEintrag[1];
                QVERIFY(form->chkAutomatischSpeichernV2->isChecked());
                QTest::mouseClick(form->optOptionen[1], Qt::LeftButton);
                Tippen(form->txtv2Titel, QStringLiteral("Neu"));
                t.u.ui.antworten = { verwerfen ? Antwort::Ja : Antwort::Nein };
                schließen();
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList { frage });
                const AufgezeichneteMeldung& m = t.u.ui.meldungen[0];
                QCOMPARE(m.knöpfe, MeldungsKnöpfe::JaNein);
                QCOMPARE(m.standardKnopf, 2);
                QCOMPARE(m.symbol, MeldungsSymbol::Ausrufezeichen);
                QCOMPARE(form->isVisible(), !verwerfen);
                if (verwerfen)
                    return;
                QCOMPARE(form->txtv2Titel->text(), QStringLiteral("Neu"));
                QTest::mouseClick(form->chkAutomatischSpeichernV2, Qt::LeftButton);
                schließen();
                QCOMPARE(t.u.ui.meldungen.size(), 1);
                QVERIFY(!form->isVisible());
            }();
            if (form->isVisible())
                form->done(0);
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QVERIFY(gelaufen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(t.u.ui.unerwarteteFragen, 0);
        QCOMPARE(Inhalt(pfad), inhalt);
        QCOMPARE(t.u.p.index.IndexEintrag[1], indexVorher);
        QCOMPARE(e.intEinstellungenTAGAutomatischSpeichernV2, qint16(verwerfen ? 1 : 0));
    }

    // Die Datei des Eintrags ist der Verweis eines Benutzers auf ein
    // Programm von root, und root speichert alle drei Teile: eine Meldung
    // nennt alle drei, den Verweis und sein Ziel; das Getippte steht danach
    // noch in den Feldern, und das Programm bleibt Byte für Byte.
    void fremderVerweisBehaeltEingabe()
    {
        if (::geteuid() != 0)
            QSKIP("Eine Datei von root und einen Verweis eines anderen Benutzers anlegen braucht root.");
        const QByteArray inhalt = id3v2 + audio + lyrics + id3v1;
        Umgebung t(inhalt);
        const QString lied = t.pfade[0];
        const QString programm = t.u.pfad(QStringLiteral("system/programm"));
        QVERIFY(QDir().mkpath(QFileInfo(programm).path()) && QFile::rename(lied, programm));
        QVERIFY(::chmod(QFile::encodeName(programm).constData(), 04755) == 0);
        QVERIFY(VerweisAnlegen(programm, lied, Niemand));
        EinstellungenZustand& e = t.u.p.einstellungen;
        e.intEinstellungenTAGAutomatischSpeichern = e.intEinstellungenTAGAutomatischSpeichernV2
            = e.intEinstellungenTAGAutomatischSpeichernLyrics = 0;
        const QString meldung = alleDreiNicht.chopped(QStringLiteral(" wurden").size()) + " der Datei '" + lied
            + "' konnten nicht gespeichert werden.\n" + FremderVerweisGrund(lied, lied, programm);

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        ModalNotausgang(form, 60000);
        bool gelaufen = false;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            [&] {
                for (const int k : { 0, 1, 2 }) {
                    QTest::mouseClick(form->optOptionen[k], Qt::LeftButton);
                    Tippen(TippFeld(form, k), QStringLiteral(" neu"));
                }
                QTest::mouseClick(form->cmdTAGSpeichernAlles, Qt::LeftButton);
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList { meldung });
                for (const int k : { 0, 1, 2 })
                    QCOMPARE(TippText(form, k), getippt[k]);
                QCOMPARE(Inhalt(programm), inhalt);
            }();
            form->done(0);
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QVERIFY(gelaufen);
        QCOMPARE(Inhalt(programm), inhalt);
        QCOMPARE(Rechte(programm), 04755);
        QVERIFY(QFileInfo(lied).isSymLink());
    }

    // Das automatische Speichern einer Datei, deren Medium fehlt, mit zwei
    // angekreuzten Teilen. Die Frage nach dem Medium bedient der Benutzer im
    // Fenster. "Vorgang abbrechen" bricht das ganze Speichern ab (kein Teil
    // fragt danach noch einmal): "Nächste >" bleibt dann ohne Meldung auf der
    // Datei, "Schließen" und Esc fragen, ob die Änderungen verworfen werden
    // sollen ("Nein" der Standard); auf "Nein" steht das Getippte noch da, und
    // ist das Medium wieder eingelegt, speichert dieselbe Handlung genau das.
    // "Überspringen" gilt der Datei: der Editor geht ohne Meldung weiter und
    // schreibt nichts.
    void automatischOhneMedium_data()
    {
        QTest::addColumn<int>("handlung");
        QTest::addColumn<bool>("abbrechen"); // sonst "Überspringen"
        QTest::addColumn<bool>("verwerfen"); // die Antwort auf die Frage beim Schließen
        QTest::newRow("Nächste >, Vorgang abbrechen") << int(MitNächste) << true << false;
        QTest::newRow("Schließen, Vorgang abbrechen, Nein") << int(MitSchließen) << true << false;
        QTest::newRow("Esc, Vorgang abbrechen, Nein") << int(MitEsc) << true << false;
        QTest::newRow("Schließen, Vorgang abbrechen, Ja") << int(MitSchließen) << true << true;
        QTest::newRow("Nächste >, Überspringen") << int(MitNächste) << false << false;
    }
    void automatischOhneMedium()
    {
        QFETCH(int, handlung);
        QFETCH(bool, abbrechen);
        QFETCH(bool, verwerfen);
        const bool schließen = handlung != MitNächste;
        TagFensterUmgebung t;
        FalscheLaufwerke laufwerke;
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        FalscheLaufwerke::Laufwerk& stick
            = laufwerke.hinzufügen(t.u.pfad("stick"), FalscheLaufwerke::Art::Wechsel, QStringLiteral("STICK"));
        t.u.p.wechselmedien.laufwerke = &laufwerke;
        t.u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
        DateiNichtVerfügbarEinrichten(t.u.p, nullptr);
        const QByteArray vorher = id3v2 + audio + id3v1;
        t.Datei(QStringLiteral("stick/1.mp3"), vorher);
        t.u.p.index.IndexEintrag[1].Datei_Wechselmedium = QStringLiteral("STICK");
        t.Datei(QStringLiteral("2.mp3"), Audio(4170, 2) + bau::Id3v1("zwei", "", "", "", "", 17));
        EinstellungenZustand& e = t.u.p.einstellungen;
        e.intEinstellungenTAGAutomatischSpeichern = e.intEinstellungenTAGAutomatischSpeichernV2 = 1;
        e.intEinstellungenTAGAutomatischSpeichernLyrics = 0;
        const QString frage = QStringLiteral("Sie haben den Speicher-Vorgang abgebrochen.\n\n") + verwerfenFrage;

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        ModalNotausgang(form, 60000);
        // Der Benutzer antwortet auf jede Frage nach dem Medium, sobald sie offen ist.
        int gefragt = 0;
        QTimer antworten;
        antworten.setInterval(20);
        QObject::connect(&antworten, &QTimer::timeout, form, [&] {
            auto* d = dynamic_cast<frmDateiNichtVerfügbar*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            ++gefragt;
            QTest::mouseClick(abbrechen ? d->cmdAbbrechen : d->cmdÜberspringen, Qt::LeftButton);
        });
        antworten.start();
        const auto handeln = [&] {
            switch (handlung) {
            case MitNächste: QTest::mouseClick(form->cmdNächster, Qt::LeftButton); break;
            case MitSchließen: QTest::mouseClick(form->cmdOk, Qt::LeftButton); break;
            case MitEsc:
                QVERIFY(FokusSetzen(form->txtv2Titel));
                TasteDrücken(Qt::Key_Escape);
                break;
            }
        };
        bool gelaufen = false;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            [&] {
                QCOMPARE(form->txtDateiname->currentIndex(), 0);
                Tippen(form->txtTitel, QStringLiteral(" neu"));
                QTest::mouseClick(form->optOptionen[1], Qt::LeftButton);
                Tippen(form->txtv2Titel, QStringLiteral(" neu"));
                stick.eingelegt = false;
                t.u.ui.antworten = { verwerfen ? Antwort::Ja : Antwort::Nein };
                handeln();
                QCOMPARE(gefragt, abbrechen ? 1 : 2);
                QCOMPARE(Inhalt(t.pfade[0]), vorher);
                if (!abbrechen) {
                    QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
                    QCOMPARE(form->txtDateiname->currentIndex(), 1);
                    QCOMPARE(form->txtTitel->text(), QStringLiteral("zwei"));
                    return;
                }
                QCOMPARE(t.u.ui.meldungsTexte(), schließen ? QStringList { frage } : QStringList());
                if (schließen) {
                    const AufgezeichneteMeldung& m = t.u.ui.meldungen[0];
                    QCOMPARE(m.knöpfe, MeldungsKnöpfe::JaNein);
                    QCOMPARE(m.standardKnopf, 2);
                    QCOMPARE(m.symbol, MeldungsSymbol::Frage);
                }
                QCOMPARE(form->isVisible(), !verwerfen);
                if (verwerfen)
                    return;
                QCOMPARE(form->txtDateiname->currentIndex(), 0);
                QCOMPARE(form->txtTitel->text(), getippt[0]);
                QCOMPARE(form->txtv2Titel->text(), getippt[1]);

                // Das Medium ist wieder da: dieselbe Handlung speichert und geht weiter oder schließt.
                stick.eingelegt = true;
                t.u.ui.meldungen.clear();
                handeln();
                QCOMPARE(gefragt, 1);
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
                QCOMPARE(form->isVisible(), !schließen);
                if (!schließen)
                    QCOMPARE(form->txtDateiname->currentIndex(), 1);
            }();
            if (form->isVisible())
                form->done(0);
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1, 2 }, nullptr);
        antworten.stop();
        QVERIFY(gelaufen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(t.u.ui.unerwarteteFragen, 0);
        // Gespeichert ist, was der Benutzer tippte, oder, wenn er verwarf oder übersprang, nichts.
        const QByteArray datei = Inhalt(t.pfade[0]);
        if (verwerfen || !abbrechen) {
            QCOMPARE(datei, vorher);
            return;
        }
        QCOMPARE(datei.right(128).mid(3, 30).trimmed(), getippt[0].toLatin1());
        QVERIFY(datei.contains(getippt[1].toLatin1()));
        QVERIFY(datei.contains(audio));
    }
};

QTEST_MAIN(tst_frmTagAbgelehnt)
#include "tst_frmTagAbgelehnt.moc"
