// Kommentar und Adresse im Fenster des Tag-Editors, bedient wie vom Benutzer,
// an Dateien, wie ein anderes Programm sie schreibt: ein Kommentar mit
// Beschreibung (Lautheit, lückenlose Wiedergabe) und eine Adresse mit einer
// eigenen Beschreibung gehören nicht zu den Feldern und bleiben beim
// Speichern Byte für Byte; von zwei Kommentaren ohne Beschreibung zeigt das
// Feld den letzten, und wer es leert, leert beide, bis in den Index und die
// Ergebnisliste. Mit TABULON_FORMBILDER legt der Test Bilder der Seite ab.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "formats/Medien.h"
#include "formats/MedienBau.h"
#include "formats/SchreibPruefung.h"
#include "search/Ergebnisliste.h"
#include "search/Spalten.h"
#include "search/SuchIndex.h"
#include "support/Bedienung.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"
#include "tageditor/TagFensterUmgebung.h"
#include "tageditor/frmTag.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace schreiben;

namespace {

// COMM nach ID3v2.3: Kodierung, Sprache, Beschreibung mit Endzeichen, Text.
QByteArray Comm(const QByteArray& sprache, const QString& beschreibung, const QString& text, bool utf16)
{
    if (!utf16)
        return bau::Frame23("COMM", QByteArray(1, '\0') + sprache + beschreibung.toLatin1() + '\0' + text.toLatin1());
    const QByteArray beschrieben = bau::Utf16(beschreibung, false, true) + QByteArray(2, '\0');
    return bau::Frame23("COMM", QByteArray(1, '\1') + sprache + beschrieben + bau::Utf16(text, false, true));
}

const QByteArray titel = bau::Text23("TIT2", "Titel");
const QByteArray interpret = bau::Text23("TPE1", "Interpret");
// Was ein anderes Programm neben die Felder schreibt.
const QByteArray lautheit
    = Comm("eng", QStringLiteral("Lautheit"), QStringLiteral(" 0000044E 00000430 00002B6C 00002A0F"), true);
const QByteArray lückenlos
    = Comm("eng", QStringLiteral("Lückenlos"), QStringLiteral(" 00000000 00000210 000007E4 0000000000A7A5DC"), false);
const QByteArray homepage = bau::Frame23("WXXX", QByteArray("\0Homepage\0http://b.example/", 28));
// Zwei Kommentare ohne Beschreibung, in zwei Sprachen.
const QByteArray kommentarEng = Comm("eng", QString(), QStringLiteral("Erster Kommentar"), false);
const QByteArray kommentarDeu = Comm("deu", QString(), QStringLiteral("Zweiter Kommentar, übrigens"), true);
const QByteArray audio = Audio(4170, 5);

struct Umgebung : TagFensterUmgebung {
    QString pfad;
    int kommentarSpalte = -1;

    // Die Datei als einziger Eintrag, gelesen wie nach dem Hinzufügen, in der
    // Ergebnisliste mit der Spalte des ID3v2-Kommentars.
    explicit Umgebung(const QByteArray& inhalt)
    {
        Programm& p = u.p;
        // Kein Hinweis auf das Programm in leeren Feldern: sie sollen leer bleiben.
        p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben = 0;
        Datei(QStringLiteral("Lied.mp3"), inhalt);
        pfad = pfade.last();
        p.index.IndexEintrag[1] = MedienInfosLesen(
            p, pfad, p.index.IndexEintrag[1], QStringLiteral("1111"), false, true, true, MedienLeseUmgebungAus(p));

        // Nummer, Titel-ID3v2, Kommentar-ID3v2
        p.indexOptionen.Spaltenlayout = QStringLiteral("1=350=1,23=1400=2,28=2000=3");
        SpaltenAnsicht ansicht;
        bool geändert = false;
        SpaltenAnpassen(p, ansicht, geändert);
        p.ergebnisliste.SpaltenÜbernehmen(ansicht);
        for (int i = 0; i < ansicht.spalten.size(); ++i)
            if (ansicht.spalten[i].titel == u"Kommentar-ID3v2")
                kommentarSpalte = i;
        TrefferVorbereiten(p);
        p.index.IndexTreffer[1] = 1;
        p.index.TrefferErster = 1;
        p.index.TrefferLetzter = 1;
        ListeErstellen(p, p.ergebnisliste, true);
    }
    // Was die Zeile der Datei in der Ergebnisliste als ID3v2-Kommentar zeigt.
    QString zeilenKommentar() const
    {
        const ErgebnisListe& l = u.p.ergebnisliste;
        return l.data(l.index(0, kommentarSpalte)).toString();
    }
};

} // namespace

class tst_frmTagKommentar : public QObject {
    Q_OBJECT

private slots:
    // Kein Kommentar des Benutzers, aber zwei Kommentare mit Beschreibung
    // (UTF-16 und ISO-8859-1) und eine Adresse "Homepage": Kommentar- und
    // Adressfeld sind leer. Der Benutzer ändert nur den Titel und speichert:
    // beide Kommentare und die Adresse stehen Byte für Byte in der Datei, und
    // kein leerer Kommentar oder keine leere Adresse kommt dazu.
    void fremderKommentarUndAdresseBleiben()
    {
        const QByteArray fremd = lautheit + lückenlos + homepage;
        Umgebung t(bau::Id3v2(3, titel + interpret + fremd, 200) + audio);
        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        QString kommentarDanach = QStringLiteral("nicht gelaufen"), adresseDanach = kommentarDanach;
        QTimer::singleShot(0, form, [&] {
            // Was scheitert, endet im inneren Teil; der Editor schließt in jedem Fall.
            [&] {
                QTest::mouseClick(form->optOptionen[1], Qt::LeftButton);
                QVERIFY(form->fraOptionen[1]->isVisible());
                QVERIFY(QTest::qWaitForWindowExposed(form));
                QCOMPARE(form->txtv2Titel->text(), QStringLiteral("Titel"));
                QCOMPARE(form->txtv2Kommentar->toPlainText(), QString());
                FormBild(form, QStringLiteral("frmTag_ID3v2_fremderKommentar"));
                QTest::mouseClick(form->cmdTAGv2Weitere, Qt::LeftButton);
                QVERIFY(form->txtv2Link->isVisible());
                QCOMPARE(form->txtv2Link->text(), QString());
                FormBild(form, QStringLiteral("frmTag_ID3v2_mehr_fremdeAdresse"));
                QTest::mouseClick(form->cmdTAGv2ErsteFelderAnzeigen, Qt::LeftButton);
                QVERIFY(form->txtv2Titel->isVisible());

                Tippen(form->txtv2Titel, QStringLiteral(" neu"));
                QTest::mouseClick(form->cmdTagSpeichernV2, Qt::LeftButton);
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
                QCOMPARE(form->txtv2Titel->text(), QStringLiteral("Titel neu"));
                kommentarDanach = form->txtv2Kommentar->toPlainText();
                adresseDanach = form->txtv2Link->text();
            }();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QCOMPARE(kommentarDanach, QString());
        QCOMPARE(adresseDanach, QString());
        // Nur TIT2 ist neu, an seiner Stelle; das Padding fängt die vier Bytes auf.
        QCOMPARE(Inhalt(t.pfad).toHex(' '),
            (bau::Id3v2(3, bau::Text23("TIT2", "Titel neu") + interpret + fremd, 196) + audio).toHex(' '));
        QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_COMM), QString());
        QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_WXXX), QString());
        QCOMPARE(t.zeilenKommentar(), QString());

        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenFrameListe(python, t.pfad, "TIT2"), QStringLiteral("Titel neu"));
        QCOMPARE(MutagenFrameListe(python, t.pfad, "COMM"),
            QStringLiteral("eng|Lautheit| 0000044E 00000430 00002B6C 00002A0F\n"
                           "eng|Lückenlos| 00000000 00000210 000007E4 0000000000A7A5DC"));
        QCOMPARE(MutagenFrameListe(python, t.pfad, "WXXX"), QStringLiteral("Homepage|http://b.example/"));
    }

    // Zwei Kommentare ohne Beschreibung, "eng" und "deu": das Feld zeigt den
    // letzten. Der Benutzer wählt alles, löscht es mit der Taste und
    // speichert mit dem Knopf: das Feld bleibt leer, die Datei hat keinen
    // Kommentar ohne Beschreibung mehr, Index und Ergebnisliste zeigen keinen,
    // und ein zweites Speichern schreibt kein Byte.
    void kommentarInZweiSprachenLeeren()
    {
        const QByteArray kommentare = kommentarEng + kommentarDeu;
        Umgebung t(bau::Id3v2(3, titel + interpret + kommentare, 200) + audio);
        const QString gezeigt = QStringLiteral("Zweiter Kommentar, übrigens");
        QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_COMM), gezeigt);
        QCOMPARE(t.zeilenKommentar(), gezeigt);
        QSignalSpy neuGezeichnet(&t.u.p.ergebnisliste, &QAbstractItemModel::dataChanged);
        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        QString vorher = QStringLiteral("nicht gelaufen"), danach = vorher, nachZweitem = vorher;
        QByteArray nachErstem;
        QTimer::singleShot(0, form, [&] {
            [&] {
                QTest::mouseClick(form->optOptionen[1], Qt::LeftButton);
                QVERIFY(QTest::qWaitForWindowExposed(form));
                vorher = form->txtv2Kommentar->toPlainText();
                FormBild(form, QStringLiteral("frmTag_ID3v2_Kommentar_zwei_Sprachen"));

                QWidget* fokus = Hineinklicken(form->txtv2Kommentar);
                QVERIFY(fokus);
                QTest::keyClick(fokus, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(fokus, Qt::Key_Delete);
                QCOMPARE(form->txtv2Kommentar->toPlainText(), QString());
                QTest::mouseClick(form->cmdTagSpeichernV2, Qt::LeftButton);
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
                danach = form->txtv2Kommentar->toPlainText();
                FormBild(form, QStringLiteral("frmTag_ID3v2_Kommentar_geleert"));

                nachErstem = Inhalt(t.pfad);
                QTest::mouseClick(form->cmdTagSpeichernV2, Qt::LeftButton);
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
                nachZweitem = form->txtv2Kommentar->toPlainText();
            }();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QCOMPARE(vorher, gezeigt);
        QCOMPARE(danach, QString());
        QCOMPARE(nachZweitem, QString());
        // Beide Kommentare sind fort, ihr Platz ist Padding; das zweite
        // Speichern ließ jedes Byte.
        const QByteArray erwartet = bau::Id3v2(3, titel + interpret, 200 + int(kommentare.size())) + audio;
        QCOMPARE(nachErstem.toHex(' '), erwartet.toHex(' '));
        QCOMPARE(Inhalt(t.pfad).toHex(' '), erwartet.toHex(' '));
        QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_COMM), QString());
        QVERIFY(!neuGezeichnet.isEmpty());
        QCOMPARE(neuGezeichnet.last().at(0).toModelIndex().row(), 0);
        QCOMPARE(t.zeilenKommentar(), QString());

        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenFrameListe(python, t.pfad, "COMM"), QString());
        QCOMPARE(MutagenFrameListe(python, t.pfad, "TIT2"), QStringLiteral("Titel"));
    }
};

QTEST_MAIN(tst_frmTagKommentar)
#include "tst_frmTagKommentar.moc"
