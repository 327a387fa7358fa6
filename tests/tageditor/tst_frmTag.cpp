// Das Fenster des Tag-Editors: modal geöffnet, bedient wie vom Benutzer
// (tippen, Seiten, Dateiwahl, Speichern, Schließen), und was es zeigt und
// sperrt. Mit TABULON_FORMBILDER legt es Bilder jeder Seite ab.
#include "cdonline/frmInternet.h"
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "formats/JournalEintrag.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/Medien.h"
#include "formats/SchreibJournal.h"
#include "formats/SchreibPruefung.h"
#include "formats/SicherSchreiben.h"
#include "index/IndexSpeichern.h"
#include "index/Indexdatei.h"
#include "playback/Statistik.h"
#include "search/SuchIndex.h"
#include "support/Bedienung.h"
#include "support/FalscheLaufwerke.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"
#include "tageditor/GesperrtesSpeichern.h"
#include "tageditor/TagFensterUmgebung.h"
#include "tageditor/frmTag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace schreiben;

namespace {

// Sets up test files for the tag window. The default constructor creates three files, which become
// t.pfade[0..2] in creation order: an MP3 carrying every tag kind, an MP3 with only audio data,
// and a file that is not an MP3. The other constructors give one file, or none.
struct Umgebung : TagFensterUmgebung {
    // Ohne Dateien: der Test legt sie selbst an.
    struct OhneDateien { };
    explicit Umgebung(OhneDateien) { }
    // Nur die eine Datei.
    explicit Umgebung(const QByteArray& inhalt) { Datei("Lied.mp3", inhalt); }
    Umgebung()
    {
        // A Lyrics3v2 block with an IND field and a LYR field holding the lyrics text.
        const QByteArray lyrics = bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", "Erste Zeile"));
        // ID3v2 goes at the start. The Lyrics3 block comes before the trailing 128-byte ID3v1 tag,
        // which is the order these formats need. Genre 17 is "Rock" in the standard ID3v1 list,
        // which the test checks in the genre box.
        Datei("Erstes Lied.mp3", bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei") + bau::Text23("TPE1", "Jemand"), 200)
                + Audio(4170, 1) + lyrics + bau::Id3v1("Titel eins", "Jemand", "Album", "1999", "", 17));
        Datei("Zweites Lied.mp3", Audio(4170, 2));
        Datei("Bild.jpg", "kein mp3");
    }
};

// Das Feld zeigt den Anfang seines Texts: die Schreibmarke steht vorn und,
// weil Qt den Text beim Zeichnen bis zur Marke rollt, im sichtbaren Teil.
void AnfangSichtbar(QLineEdit* feld, const char* wann)
{
    // Forces a paint, so the field's scroll position is brought up to date before the cursor
    // rectangle is measured.
    feld->repaint();
    // Label for failure messages: the first 12 characters of the text plus the situation being
    // checked.
    const QString wo = feld->text().left(12) + QStringLiteral("…, ") + QString::fromUtf8(wann);
    QVERIFY2(feld->cursorPosition() == 0,
        qPrintable(wo + QStringLiteral(": Schreibmarke bei ") + QString::number(feld->cursorPosition())));
    // The cursor rectangle comes in widget coordinates, so its centre must lie inside rect() for
    // the start of the text to be visible.
    const QRect marke = feld->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(feld->rect().contains(marke.center()), qPrintable(wo + QStringLiteral(": Anfang nicht zu sehen")));
}

// Ein anderes Programm sperrt die ganze Datei über seine eigene offene
// Datei, bis es sie freigibt.
class AndereSperre {
public:
    // Opens a descriptor of its own and locks through it. gesperrt_ is true only if both the open
    // and DateiSperreNehmen succeed.
    explicit AndereSperre(const QString& pfad)
        : fd_(::open(QFile::encodeName(pfad).constData(), O_RDWR | O_CLOEXEC))
    {
        gesperrt_ = fd_ >= 0 && DateiSperreNehmen(fd_, false);
    }
    ~AndereSperre() { freigeben(); }
    AndereSperre(const AndereSperre&) = delete;
    AndereSperre& operator=(const AndereSperre&) = delete;
    bool gesperrt() const { return gesperrt_; }
    // Sets fd_ to -1 after closing, so a second call (for example from the destructor after an
    // explicit release) does nothing.
    void freigeben()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    // -1 when open failed or the lock was already released.
    int fd_;
    bool gesperrt_ = false;
};

// Der Schreiber wartet nur kurz auf die Sperre, bis der Test endet.
struct KurzeSperrfrist {
    // The writer's lock wait is set to 200 ms for as long as this object lives and set back to 0
    // when it is destroyed. A rejected save therefore fails quickly.
    KurzeSperrfrist() { journal::DateiSperreWartenSetzen(std::chrono::milliseconds(200)); }
    ~KurzeSperrfrist() { journal::DateiSperreWartenSetzen(std::chrono::milliseconds(0)); }
};

} // namespace

// Each test queues its user actions with a zero-delay timer and then calls tagEditor.Starten with
// 1-based index numbers. Starten shows the form modally and returns once a queued step closes it.
class tst_frmTag : public QObject {
    Q_OBJECT

private slots:
    void bedienen()
    {
        Umgebung t;
        // halter owns the form, so it is deleted at the end of the test even if a check returns
        // early.
        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        bool gelaufen = false;
        // Queued before Starten, which blocks. The step runs once the modal form is shown.
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            QVERIFY(form->isVisible());
            QCOMPARE(form->windowTitle(), QStringLiteral("Datei-Informationen"));
            // All three files are listed, including the non-MP3 one.
            QCOMPARE(form->txtDateiname->count(), 3);
            QCOMPARE(form->txtDateiname->currentText(), QStringLiteral("Erstes Lied.mp3"));
            // The tooltip holds the full path of the file shown.
            QCOMPARE(form->txtDateiname->toolTip(), t.pfade[0]);
            // The first file has no predecessor, so only the next button is active.
            QVERIFY(!form->cmdVorheriger->isEnabled());
            QVERIFY(form->cmdNächster->isEnabled());
            // Der Liedertext braucht die Textanzeige; solange sie fehlt, ist der Knopf gesperrt und sagt es.
            QVERIFY(!form->cmdLiedertextVerwenden->isEnabled());
            QCOMPARE(form->cmdLiedertextVerwenden->toolTip(), QStringLiteral("Noch nicht verfügbar"));

            // Die Internet-Suche gilt der gezeigten Datei.
            QVERIFY(form->cmdMehrInfos->isEnabled());
            QStringList vorschläge;
            QString titel;
            // The search dialog opened by cmdMehrInfos is modal too, so its reader is queued
            // first. If it is not the active modal widget, the step returns and titel stays empty,
            // which makes the title check fail.
            QTimer::singleShot(0, form, [&] {
                auto* internet = dynamic_cast<frmInternet*>(QApplication::activeModalWidget());
                if (!internet)
                    return;
                titel = internet->windowTitle();
                for (int i = 0; i < internet->txtSuche->count(); ++i)
                    vorschläge << internet->txtSuche->itemText(i);
                internet->reject();
            });
            form->cmdMehrInfos->click();
            QCOMPARE(titel, QStringLiteral("Im Internet suchen"));
            // The suggestion joins the ID3v1 artist and title of the file shown.
            QVERIFY2(vorschläge.contains(QStringLiteral("Jemand Titel eins")), qPrintable(vorschläge.join(u'|')));
            QCOMPARE(form->txtTitel->text(), QStringLiteral("Titel eins"));
            QCOMPARE(form->cboMusikrichtung->currentText(), QStringLiteral("Rock"));
            QCOMPARE(form->txtv2Titel->text(), QStringLiteral("Titel zwei"));
            QCOMPARE(form->txtLiedertext->toPlainText(), QStringLiteral("Erste Zeile"));
            QCOMPARE(form->lblID3v1Info->text(), QStringLiteral("Der gefundene ID3v1-TAG belegt 128 Bytes."));
            FormBild(form, QStringLiteral("frmTag_ID3v1"));

            // Tippen und speichern: die Datei hat es danach.
            form->txtTitel->setText(QStringLiteral("Neuer Titel"));
            // Types "1a-2 3" and gets "123": only the digits reach the track field.
            QTest::keyClicks(form->txtTitelnummer, QStringLiteral("1a-2 3"));
            QCOMPARE(form->txtTitelnummer->text(), QStringLiteral("123"));
            form->cmdTAGSpeichern->click();
            // Index entry 1 belongs to the first file, because Starten was given the numbers 1, 2,
            // 3.
            QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v1_Titel), QStringLiteral("Neuer Titel"));
            QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v1_Track), QStringLiteral("123"));

            // Eine Funktion auf die gezeigte Datei: nur die Felder ändern sich.
            form->cboFunktion->setCurrentRow(form->cboFunktion->row(
                form->cboFunktion->findItems(QStringLiteral("Schreibweise: Groß"), Qt::MatchExactly).value(0)));
            form->cboFunktionTAG->setCurrentRow(0);
            form->cmdFunktionAusführen->click();
            // Only the form's field changes. The saved title in the index is still the one saved
            // before.
            QCOMPARE(form->txtTitel->text(), QStringLiteral("NEUER TITEL"));
            QCOMPARE(form->txtv2Titel->text(), QStringLiteral("Titel zwei"));
            QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v1_Titel), QStringLiteral("Neuer Titel"));

            // Switching to page 1 shows the ID3v2 frame and hides the ID3v1 frame.
            form->optOptionen[1]->click();
            QVERIFY(form->fraOptionen[1]->isVisible());
            QVERIFY(!form->fraOptionen[0]->isVisible());
            form->cbov2Musikrichtung->setEditText(QStringLiteral("Zwölfton"));
            // 255 is the highest value a quality byte can hold. It must be stored unchanged.
            form->hscrlv2Qualität->setValue(255);
            FormBild(form, QStringLiteral("frmTag_ID3v2"));
            form->cmdTAGv2Weitere->click();
            QVERIFY(form->fraOptionenId3v2[1]->isVisible());
            QVERIFY(!form->fraOptionenId3v2[0]->isVisible());
            FormBild(form, QStringLiteral("frmTag_ID3v2_mehr"));
            // The genre is free text that is not in the list. It is saved as typed and is still
            // shown afterwards.
            form->cmdTagSpeichernV2->click();
            QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_TCON), QStringLiteral("Zwölfton"));
            QCOMPARE(t.u.p.index.IndexEintrag[1].Tag_ID3v2_Qualität, quint8(255));
            QCOMPARE(form->cbov2Musikrichtung->currentText(), QStringLiteral("Zwölfton"));
            // Ganz links ("schlecht") ist die schlechteste Bewertung, nicht "keine"
            // (eine 0 heißt im Tag "unbekannt"): so kommt sie auch zurück.
            QTest::keyClick(form->hscrlv2Qualität, Qt::Key_Home);
            QCOMPARE(form->hscrlv2Qualität->value(), 1);
            form->cmdTagSpeichernV2->click();
            // The lowest slider value 1 is written as 1 and read back as 1. It is never turned
            // into 0.
            QCOMPARE(t.u.p.index.IndexEintrag[1].Tag_ID3v2_Qualität, quint8(1));
            QCOMPARE(form->hscrlv2Qualität->value(), 1);
            // Back to the first group of ID3v2 fields.
            form->cmdTAGv2ErsteFelderAnzeigen->click();
            QVERIFY(form->fraOptionenId3v2[0]->isVisible());

            form->optOptionen[2]->click();
            FormBild(form, QStringLiteral("frmTag_Lyrics"));
            form->optOptionen[3]->click();
            // Page 3 shows the file information and its hint text.
            QVERIFY(form->lblTrackInfos->text().startsWith(QStringLiteral("Hinweis: Hier finden Sie")));
            FormBild(form, QStringLiteral("frmTag_DateiInfos"));

            // Die nächste Datei: ohne Tags, die Seiten weiß, die Felder leer.
            form->optOptionen[0]->click();
            // With auto-save on, leaving a file writes what was typed for it. This is how file 2
            // later gets its ID3v1 tag.
            form->chkAutomatischSpeichern->setChecked(true);
            // The second file has no tags, so the title is empty and the previous button becomes
            // active.
            form->cmdNächster->click();
            QCOMPARE(form->txtDateiname->currentIndex(), 1);
            QCOMPARE(form->txtTitel->text(), QString());
            QVERIFY(form->cmdVorheriger->isEnabled());
            form->txtTitel->setText(QStringLiteral("Zwei"));
            // Die Auswahl in der Liste zeigt die dritte: eine Datei anderer Art.
            form->txtDateiname->setCurrentIndex(2);
            QVERIFY(!form->cmdTAGSpeichern->isEnabled());
            QVERIFY(!form->fraOptionen[0]->isEnabled());
            QVERIFY(!form->cmdNächster->isEnabled());
            form->cmdOk->click();
        });
        // Opens the editor for index entries 1 to 3. Returns after cmdOk has closed it.
        t.u.p.tagEditor.Starten(Feld<qint32> { 1, 2, 3 }, nullptr);
        QVERIFY(gelaufen);
        QVERIFY(!form->isVisible());
        // Die Häkchen gehen beim Schließen in die Einstellungen; Datei 2 hat
        // beim Weitergehen ihr ID3v1 bekommen.
        QCOMPARE(t.u.p.einstellungen.intEinstellungenTAGAutomatischSpeichern, qint16(1));
        // An ID3v1 tag is the last 128 bytes and starts with "TAG", so the first 7 bytes are "TAG"
        // plus the first 4 title characters.
        QCOMPARE(Inhalt(t.pfade[1]).right(128).left(7), QByteArray("TAGZwei"));
        // Die Seite bleibt für die nächste Öffnung.
        QTimer::singleShot(0, form, [&] {
            QVERIFY(form->fraOptionen[0]->isVisible());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 2 }, nullptr);
        QVERIFY(!form->isVisible());
    }

    // Was der Benutzer nicht anfasst, geht Byte für Byte zurück in die Datei:
    // ein Genre als Verweis "(17)", das die Liste leer zeigt, und die CR LF
    // eines Liedertexts, den das Textfeld mit LF zeigt.
    void unberuehrtesBleibt_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<int>("seite");
        QTest::addColumn<QString>("tippen");
        // With nachher empty, only the byte pieces in enthalten are checked.
        QTest::addColumn<QByteArray>("nachher"); // leer: wie vorher
        QTest::addColumn<QByteArrayList>("enthalten");
        const QByteArray audio = Audio(4170, 3);
        // Typing "X" on page 1 appends to the ID3v2 title, giving "altX". The TCON frame must stay
        // "(17)" byte for byte, even though the genre box shows it empty.
        QTest::newRow("TCON (17) ohne ID3v1, nur der Titel geändert")
            << bau::Id3v2(3, bau::Text23("TCON", "(17)") + bau::Text23("TIT2", "alt"), 400) + audio << 1 << "X"
            << QByteArray() << QByteArrayList { bau::Text23("TCON", "(17)"), bau::Text23("TIT2", "altX") };
        const QString lied = QStringLiteral("Zeile eins\r\nZeile zwei");
        const QByteArray id3v1 = bau::Id3v1("T", "I", "A", "1999", "", 17);
        // Saving unchanged lyrics must reproduce the file exactly, CR LF and trailing ID3v1
        // included.
        QTest::newRow("Liedertext mit CR LF, ohne Änderung gespeichert")
            << audio + Lyrics3Block(lied, {}) + id3v1 << 2 << QString() << audio + Lyrics3Block(lied, {}) + id3v1
            << QByteArrayList();
        // The typed "\n" become "\r\n" in the file, so the whole text keeps one line-ending style.
        QTest::newRow("Liedertext mit CR LF, eine Zeile angehängt")
            << audio + Lyrics3Block(lied, {}) + id3v1 << 2 << "\ndrei\nvier"
            << audio + Lyrics3Block(lied + "\r\ndrei\r\nvier", {}) + id3v1 << QByteArrayList();
        // A file with no lyrics gets its first Lyrics3 block right after the audio. There is no
        // ID3v1 tag here, so the block ends the file.
        QTest::newRow("neuer Liedertext bekommt CR LF")
            << audio << 2 << "eins\nzwei" << audio + Lyrics3Block("eins\r\nzwei", {}) << QByteArrayList();
    }
    void unberuehrtesBleibt()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(int, seite);
        QFETCH(QString, tippen);
        QFETCH(QByteArray, nachher);
        QFETCH(QByteArrayList, enthalten);
        Umgebung t(vorher);
        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        bool gelaufen = false;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            QTest::mouseClick(form->optOptionen[seite], Qt::LeftButton);
            // The cast gives both branches of the conditional one type, since one field is a
            // QLineEdit and the other a QPlainTextEdit.
            QWidget* feld = seite == 1 ? static_cast<QWidget*>(form->txtv2Titel) : form->txtLiedertext;
            if (seite == 1)
                QCOMPARE(form->cbov2Musikrichtung->currentText(), QString());
            // An empty tippen saves without typing anything.
            if (!tippen.isEmpty())
                Tippen(feld, tippen);
            // The save button is the one for the page chosen, ID3v2 or Lyrics3.
            QTest::mouseClick(seite == 1 ? form->cmdTagSpeichernV2 : form->cmdTAGSpeichernLyrics, Qt::LeftButton);
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QVERIFY(gelaufen);
        // Every row must save without any message.
        QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
        const QByteArray datei = Inhalt(t.pfade[0]);
        if (!nachher.isEmpty())
            QVERIFY2(datei == nachher, datei.right(160).constData());
        for (const QByteArray& teil : enthalten)
            QVERIFY2(datei.contains(teil), datei.left(120).toHex(' ').constData());
        // The audio data must survive every save unchanged.
        QVERIFY(datei.contains(Audio(4170, 3)));
    }

    // Ein Speichern, das die Sperre eines anderen Programms ablehnt: nach der
    // Meldung steht im Feld, was der Benutzer tippte, und es gilt weiter als
    // Änderung; ist die Datei frei, schreibt das nächste Speichern genau das.
    // "Alles speichern", während das andere Programm die Datei sperrt und sie
    // nach der Ablehnung des ersten Teils mit einem neuen Interpreten im
    // ID3v2-Tag freigibt: die gespeicherten Seiten zeigen die Datei, die des
    // abgelehnten Teils das Getippte.
    void abgelehntesSpeichernBehaeltEingabe_data()
    {
        QTest::addColumn<QList<int>>("seiten"); // wo getippt wird: 0 ID3v1, 1 ID3v2, 2 Lyrics3
        QTest::addColumn<bool>("alle"); // "Alles speichern" statt des Knopfs der Seite
        QTest::newRow("ID3v1") << QList<int> { 0 } << false;
        QTest::newRow("ID3v2") << QList<int> { 1 } << false;
        QTest::newRow("Lyrics3") << QList<int> { 2 } << false;
        QTest::newRow("Alles speichern, ID3v1 abgelehnt, ID3v2 und Lyrics3 gespeichert")
            << QList<int> { 0, 1, 2 } << true;
    }
    void abgelehntesSpeichernBehaeltEingabe()
    {
        QFETCH(QList<int>, seiten);
        QFETCH(bool, alle);
        // mutagen acts as an independent reader of the written file. Without it the row is
        // skipped.
        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        const QByteArray audio = Audio(4170, 5);
        const QByteArray lyrics = bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", "Erste Zeile"));
        const QByteArray id3v1 = bau::Id3v1("Titel eins", "Jemand", "Album", "1999", "", 17);
        Umgebung t(bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei"), 200) + audio + lyrics + id3v1);
        const QString pfad = t.pfade[0];
        EinstellungenZustand& e = t.u.p.einstellungen;
        // Auto-save is off for all three tag kinds, so the writes this test checks come only from
        // its own save clicks.
        e.intEinstellungenTAGAutomatischSpeichern = e.intEinstellungenTAGAutomatischSpeichernV2
            = e.intEinstellungenTAGAutomatischSpeichernLyrics = 0;
        // Kept until the test ends, so every save in it waits at most 200 ms for the lock.
        const KurzeSperrfrist frist;
        const QStringList getippt { "Titel eins neu", "Titel zwei neu", "Erste Zeile neu" };
        // The one message expected: the lock message plus the sentence that the tag was not saved.
        const QString gesperrt = DateiGesperrtMeldung(pfad) + QStringLiteral(" Der TAG wurde nicht gespeichert.");

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        ModalNotausgang(form, 60000);
        const QList<QWidget*> felder { form->txtTitel, form->txtv2Titel, form->txtLiedertext };
        const QList<QPushButton*> knöpfe { form->cmdTAGSpeichern, form->cmdTagSpeichernV2,
            form->cmdTAGSpeichernLyrics };
        // Page 2 is a plain text edit. The other pages use line edits.
        const auto text = [&](int k) {
            return k == 2 ? form->txtLiedertext->toPlainText() : static_cast<QLineEdit*>(felder[k])->text();
        };
        // Without alle, switches to the page of the first listed field and clicks that page's
        // button. With alle, clicks "Alles speichern" on whatever page is shown.
        const auto speichern = [&] {
            const int k = seiten[0];
            if (!alle)
                QTest::mouseClick(form->optOptionen[k], Qt::LeftButton);
            QTest::mouseClick(alle ? form->cmdTAGSpeichernAlles : knöpfe[k], Qt::LeftButton);
        };
        const QByteArray neuerV2
            = bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei") + bau::Text23("TPE1", "Anderer"), 200);
        bool gelaufen = false;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            // A failing QVERIFY or QCOMPARE returns from the inner lambda only. cmdOk is still
            // clicked, so Starten returns instead of the modal form staying open.
            [&] {
                for (const int k : seiten) {
                    QTest::mouseClick(form->optOptionen[k], Qt::LeftButton);
                    Tippen(felder[k], QStringLiteral(" neu"));
                    QCOMPARE(text(k), getippt[k]);
                }
                // A snapshot taken before the locked save. A rejected single-page save must leave
                // the index entry equal to it.
                const IndexEintrag indexVorher = t.u.p.index.IndexEintrag[1];
                // The lock is taken after typing, so the save is the first write to meet it.
                AndereSperre sperre(pfad);
                QVERIFY(sperre.gesperrt());
                if (alle) {
                    // Nach der Ablehnung des ID3v1-Teils schreibt das andere
                    // Programm seinen Interpreten und gibt die Datei frei.
                    t.u.ui.beiMeldung = [&](const QString&) {
                        QVERIFY(Anlegen(pfad, neuerV2 + audio + lyrics + id3v1));
                        sperre.freigeben();
                    };
                }
                speichern();
                // Cleared so the second save does not rewrite the file.
                t.u.ui.beiMeldung = {};
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList { gesperrt });
                FormBild(form, QStringLiteral("frmTag_abgelehnt"));
                for (const int k : seiten)
                    QCOMPARE(text(k), getippt[k]);
                if (alle) {
                    // After "Alles speichern", the ID3v2 page shows the artist now in the file.
                    // The ID3v1 title in the index is unchanged and the ID3v2 title holds what was
                    // typed.
                    QCOMPARE(form->txtv2Interpret->text(), QStringLiteral("Anderer"));
                    QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v1_Titel), QStringLiteral("Titel eins"));
                    QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_TIT2), getippt[1]);
                } else {
                    // A rejected single save leaves the file bytes and the index entry exactly as
                    // they were.
                    QCOMPARE(
                        Inhalt(pfad), bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei"), 200) + audio + lyrics + id3v1);
                    QCOMPARE(t.u.p.index.IndexEintrag[1], indexVorher);
                }

                // Die Datei ist frei: dasselbe Speichern noch einmal.
                sperre.freigeben();
                // The file is free now. The repeated save must succeed without a second message.
                speichern();
                QCOMPARE(t.u.ui.meldungsTexte(), QStringList { gesperrt });
                for (const int k : seiten)
                    QCOMPARE(text(k), getippt[k]);
            }();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QVERIFY(gelaufen);
        // After a failure inside the step, checking the file contents would be meaningless.
        if (QTest::currentTestFailed())
            return;

        // Was in der Datei steht, nach einem unabhängigen Leser.
        const QByteArray datei = Inhalt(pfad);
        // Parses the last 128 bytes as ID3v1 and prints its title.
        const QString v1 = PythonAusgabe(python,
            QStringLiteral("import sys\n"
                           "from mutagen.id3 import ParseID3v1\n"
                           "print(str(ParseID3v1(open(sys.argv[1], 'rb').read()[-128:])['TIT2']))\n"),
            { pfad });
        QCOMPARE(v1, seiten.contains(0) ? getippt[0] : QStringLiteral("Titel eins"));
        QCOMPARE(MutagenFrameListe(python, pfad, QStringLiteral("TIT2")),
            seiten.contains(1) ? getippt[1] : QStringLiteral("Titel zwei"));
        if (alle)
            QCOMPARE(MutagenFrameListe(python, pfad, QStringLiteral("TPE1")), QStringLiteral("Anderer"));
        // A Lyrics3v2 field is a 3-letter ID followed by a 5-digit decimal length: "Erste Zeile
        // neu" has 15 characters, giving 00015, and "Erste Zeile" has 11, giving 00011.
        QVERIFY2(datei.contains(seiten.contains(2) ? "LYR00015Erste Zeile neu" : "LYR00011Erste Zeile"),
            datei.right(200).constData());
        QVERIFY(datei.contains(audio));
    }

    // Ein langer Titel, Interpret, Album oder Genre zeigt seinen Anfang, wie
    // jedes Feld des Programms, auch wenn der Benutzer vorher am Ende stand
    // und eine Datei weiter und wieder zurück geht.
    void langeFelderZeigenIhrenAnfang_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<bool>("längerAlsFeld");  // ID3v1 fasst höchstens 30 Zeichen
        QTest::newRow("ID3v1 Titel, Interpret, Album") << 0 << false;
        QTest::newRow("ID3v2 Titel, Interpret, Album, Genre") << 1 << true;
    }
    void langeFelderZeigenIhrenAnfang()
    {
        QFETCH(int, seite);
        QFETCH(bool, längerAlsFeld);
        // Long enough that each field has to cut it off.
        const QByteArray lang = "der immer weiter geht und noch l\xe4nger wird, damit jede Spalte ihn abschneiden muss";
        Umgebung t(Umgebung::OhneDateien {});
        t.Datei("Lang.mp3",
            bau::Id3v2(3,
                bau::Text23("TIT2", "Ein Titel, " + lang) + bau::Text23("TPE1", "Ein Interpret, " + lang)
                    + bau::Text23("TALB", "Ein Album, " + lang) + bau::Text23("TCON", "Ein Genre, " + lang),
                200)
                + Audio(4170, 1)
                + bau::Id3v1("Ein Titel, " + lang, "Ein Interpret, " + lang, "Ein Album, " + lang, "1999", "", 17));
        // A second file, so the form can step to the next file and back.
        t.Datei("Kurz.mp3", bau::Id3v2(3, bau::Text23("TIT2", "Kurz"), 200) + Audio(4170, 2)
                + bau::Id3v1("Kurz", "", "", "", "", 17));
        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        // On page 1 the genre box's line edit is checked as well.
        const QList<QLineEdit*> felder = seite == 0
            ? QList<QLineEdit*> { form->txtTitel, form->txtInterpret, form->txtAlbum }
            : QList<QLineEdit*> { form->txtv2Titel, form->txtv2Interpret, form->txtv2Album,
                  form->cbov2Musikrichtung->lineEdit() };
        bool gelaufen = false;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            [&] {
                QTest::mouseClick(form->optOptionen[seite], Qt::LeftButton);
                // Waits for the window to be exposed, so field widths and painting are real when
                // the cursor is measured.
                QVERIFY(QTest::qWaitForWindowExposed(form));
                for (QLineEdit* feld : felder) {
                    QVERIFY(feld->text().startsWith(QStringLiteral("Ein ")));
                    if (längerAlsFeld)
                        QVERIFY(feld->fontMetrics().horizontalAdvance(feld->text()) > feld->width());
                    AnfangSichtbar(feld, "beim Öffnen");
                    if (QTest::currentTestFailed())
                        return;
                    // Moves the cursor to the end without selecting. Returning to this file must
                    // set it back to 0.
                    feld->end(false);
                }
                // Next and back reloads the first file into the same fields.
                QTest::mouseClick(form->cmdNächster, Qt::LeftButton);
                QCOMPARE(form->txtDateiname->currentIndex(), 1);
                QTest::mouseClick(form->cmdVorheriger, Qt::LeftButton);
                QCOMPARE(form->txtDateiname->currentIndex(), 0);
                for (QLineEdit* feld : felder) {
                    AnfangSichtbar(feld, "nach der nächsten Datei und zurück");
                    if (QTest::currentTestFailed())
                        return;
                }
            }();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1, 2 }, nullptr);
        QVERIFY(gelaufen);
        // No message may appear during any of this.
        QCOMPARE(t.u.ui.meldungsTexte(), QStringList());
    }

    // Ein Stick, der erst kommt, während der Editor offen ist: ohne die Frage
    // nach dem Medium übersprang das Öffnen seine Datei; die nächste Handlung
    // im offenen Editor sieht ihn.
    void stickKommtImOffenenEditor_data()
    {
        QTest::addColumn<bool>("funktion");  // sonst "< Vorherige"
        QTest::newRow("Vorherige Datei") << false;
        QTest::newRow("Funktion für alle") << true;
    }
    void stickKommtImOffenenEditor()
    {
        QFETCH(bool, funktion);
        Umgebung t(Umgebung::OhneDateien {});
        // A fixed drive at the root, and a removable drive labelled STICK that is not inserted
        // when the editor opens.
        FalscheLaufwerke laufwerke;
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        laufwerke.hinzufügen(t.u.pfad("stick"), FalscheLaufwerke::Art::Wechsel, QStringLiteral("STICK")).eingelegt
            = false;
        t.u.p.wechselmedien.laufwerke = &laufwerke;
        // Asking for missing media is switched off. Any call to the wait dialog fails the test.
        t.u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 0;
        t.u.p.wechselmedien.WarteDialog = [](const QString&) { QFAIL("unerwartete Frage nach dem Medium"); };
        t.Datei("stick/1.mp3", Audio(4170, 1) + bau::Id3v1("eins", "", "", "", "", 17));
        // Only file 1 is marked as lying on the medium STICK. File 2 is on the fixed drive.
        t.u.p.index.IndexEintrag[1].Datei_Wechselmedium = QStringLiteral("STICK");
        t.Datei("2.mp3", Audio(4170, 2) + bau::Id3v1("zwei", "", "", "", "", 17));

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        bool gelaufen = false;
        QTimer::singleShot(0, form, [&] {
            gelaufen = true;
            // Was scheitert, endet im inneren Teil; der Editor schließt in jedem Fall.
            [&] {
                // Opening skipped the unreachable file 1, so the form shows the second entry.
                QCOMPARE(form->txtDateiname->currentIndex(), 1);
                // The stick is inserted while the editor is open.
                laufwerke.finden(t.u.pfad("stick"))->eingelegt = true;
                if (funktion) {
                    form->cboFunktion->setCurrentItem(
                        form->cboFunktion->findItems(QStringLiteral("Schreibweise: Groß"), Qt::MatchExactly).value(0));
                    form->cboFunktionTAG->setCurrentRow(3);
                    // The one prepared Yes answers the function's question. Exactly one message is
                    // expected.
                    t.u.ui.antworten = { Antwort::Ja };
                    QTest::mouseClick(form->cmdFunktionAusführen, Qt::LeftButton);
                    QCOMPARE(t.u.ui.meldungen.size(), 1);
                    // After the function the form ends on the second file, with its title in upper
                    // case.
                    QCOMPARE(form->txtTitel->text(), QStringLiteral("ZWEI"));
                } else {
                    // With the stick present, previous now reaches file 1.
                    QTest::mouseClick(form->cmdVorheriger, Qt::LeftButton);
                    QCOMPARE(form->txtDateiname->currentIndex(), 0);
                    QCOMPARE(form->txtTitel->text(), QStringLiteral("eins"));
                }
            }();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1, 2 }, nullptr);
        QVERIFY(gelaufen);
        // Die Funktion hat die Datei auf dem Stick gezeigt, geändert und beim
        // Schritt der nächsten geschrieben.
        QCOMPARE(Inhalt(t.pfade[0]).right(128).left(7), funktion ? QByteArray("TAGEINS") : QByteArray("TAGeins"));
    }

    // Ein Speichern, das ein Absturz mitten im Schreiben unterbrach: der Editor
    // holt es nach, bevor er die Datei liest, und zeigt (und baut auf) ihren
    // alten Stand, nicht den halb geschriebenen.
    void abgebrochenesSpeichernVorDemLesen()
    {
        const QByteArray audio = Audio(4170, 4);
        const QByteArray alt = audio + bau::Id3v1("Titel eins", "Jemand", "Album", "1999", "", 17);
        Umgebung t(alt);
        const QByteArray neu = bau::Id3v1("Ganz anderer Titel", "Niemand", "Album", "1999", "", 17);
        Fehler f;
        // Reads the current last 128 bytes (offset -128, length 128) as the known state for the
        // write that follows.
        const std::optional<GelesenerStand> stand = StandLesen(t.pfade[0], -128, 128, f);
        QVERIFY(stand);
        // Replaces everything after the audio with the other ID3v1 tag, using the journal at
        // SchreibJournalPfad. The file now differs from alt, and the test expects the editor to
        // bring alt back before it reads.
        DateiEndeErsetzen(SchreibJournalPfad(t.u.p), t.pfade[0], audio.size(), neu, *stand, [] { return true; });
        QVERIFY(Inhalt(t.pfade[0]) != alt);

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        QString titel;
        QTimer::singleShot(0, form, [&] {
            titel = form->txtTitel->text();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QCOMPARE(titel, QStringLiteral("Titel eins"));
        QCOMPARE(Inhalt(t.pfade[0]), alt);
    }

    // Lässt sich das abgebrochene Speichern nicht nachholen (die Datei ist
    // geschützt), sagt der Editor es einmal, wenn er die Datei zeigt: nicht
    // wieder beim Auffrischen der Datei und nicht beim Schließen mit
    // "Automatisch speichern". Er zeigt den Eintrag, wie der Index ihn kennt;
    // Eintrag und Datei bleiben, wie sie waren.
    void abgebrochenesSpeichernNichtNachholbar()
    {
        Umgebung t(Audio(4170, 4) + bau::Id3v1("Titel eins", "Jemand", "Album", "1999", "", 17));
        IndexEintrag& eintrag = t.u.p.index.IndexEintrag[1];
        // The index entry is filled from the file before it is protected, so vorher matches the
        // file's real tags.
        eintrag = MedienInfosLesen(t.u.p, t.pfade[0], eintrag, QStringLiteral("1111"), false, true, true,
            MedienLeseUmgebungAus(t.u.p));
        const IndexEintrag vorher = eintrag;
        // Sets up an interrupted save of a different ID3v1 tag on a file that is then protected.
        // sperre.inhalt is what the file must still hold at the end.
        const gesperrt::GesperrtesSpeichern sperre(
            t.u.p, t.pfade[0], bau::Id3v1("Ganz anderer Titel", "Niemand", "Album", "1999", "", 17));
        if (!sperre.gesperrt())
            QSKIP("Die Datei lässt sich hier nicht schützen.");
        QVERIFY(sperre.inhalt.right(128) != bau::Id3v1("Titel eins", "Jemand", "Album", "1999", "", 17));
        EinstellungenZustand& e = t.u.p.einstellungen;
        // Auto-save is on for all three kinds, so closing with Ok does not add a message either.
        e.intEinstellungenTAGAutomatischSpeichern = e.intEinstellungenTAGAutomatischSpeichernV2
            = e.intEinstellungenTAGAutomatischSpeichernLyrics = 1;

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        QString titel;
        // Starts at -1, so a step that never ran cannot pass the check for 1.
        qsizetype beimZeigen = -1;
        bool speichernAktiv = true;
        QTimer::singleShot(0, form, [&] {
            // Exactly one message must already exist when the window first shows.
            beimZeigen = t.u.ui.meldungen.size();
            titel = form->txtTitel->text();
            speichernAktiv = form->cmdTAGSpeichern->isEnabled() || form->cmdTagSpeichernV2->isEnabled()
                || form->cmdTAGSpeichernLyrics->isEnabled() || form->cmdTAGSpeichernAlles->isEnabled();
            QTest::mouseClick(form->optOptionen[1], Qt::LeftButton);
            // Die Auffrischung der gezeigten Datei, wie nach dem Entfernen eines Tags.
            form->txtDateiname_Click();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QCOMPARE(beimZeigen, 1);
        QCOMPARE(t.u.ui.meldungsTexte(), QStringList { gesperrt::GesperrtesSpeichern::Meldung(t.pfade[0]) });
        QCOMPARE(t.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(titel, QStringLiteral("Titel eins"));
        // All four save buttons must be disabled for the protected file.
        QVERIFY(!speichernAktiv);
        QVERIFY(t.u.p.index.IndexEintrag[1] == vorher);
        QCOMPARE(Inhalt(t.pfade[0]), sperre.inhalt);
    }

    // "Nächste >" auf eine Datei, deren abgebrochenes Speichern sich nicht
    // nachholen lässt: die Meldung kommt, wenn das Fenster schon diese Datei
    // zeigt (gesperrt, mit dem Eintrag des Index), nicht noch die vorige.
    void abgebrochenesSpeichernMeldungNachDemZeigen()
    {
        Umgebung t(Umgebung::OhneDateien {});
        t.Datei(QStringLiteral("Erstes.mp3"), Audio(4170, 3) + bau::Id3v1("Titel eins", "Jemand", "A", "1999", "", 17));
        t.Datei(QStringLiteral("Zweites.mp3"), Audio(4170, 4) + bau::Id3v1("Titel zwei", "Jemand", "A", "1999", "", 17));
        // Index entries 1 and 2 are filled from their files, so the window can show them from the
        // index.
        for (qint32 i = 1; i <= 2; ++i)
            t.u.p.index.IndexEintrag[i] = MedienInfosLesen(t.u.p, t.pfade[i - 1], t.u.p.index.IndexEintrag[i],
                QStringLiteral("1111"), false, true, true, MedienLeseUmgebungAus(t.u.p));
        const gesperrt::GesperrtesSpeichern sperre(
            t.u.p, t.pfade[1], bau::Id3v1("Ganz anderer Titel", "Niemand", "A", "1999", "", 17));
        if (!sperre.gesperrt())
            QSKIP("Die Datei lässt sich hier nicht schützen.");

        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        // What the window shows at the moment of a message.
        struct Anblick {
            QString datei, tipp, titel;
            bool speichern = true;
        };
        QList<Anblick> beiMeldung;
        // Records the window's state at each message. A single record naming the second file shows
        // the message came only after the switch.
        t.u.ui.beiMeldung = [&](const QString&) {
            beiMeldung.append({ form->txtDateiname->currentText(), form->txtDateiname->toolTip(),
                form->txtTitel->text(),
                form->cmdTAGSpeichern->isEnabled() || form->cmdTagSpeichernV2->isEnabled()
                    || form->cmdTAGSpeichernAlles->isEnabled() });
        };
        QString titelDanach;
        QTimer::singleShot(0, form, [&] {
            QCOMPARE(form->txtTitel->text(), QStringLiteral("Titel eins"));
            QTest::mouseClick(form->cmdNächster, Qt::LeftButton);
            titelDanach = form->txtTitel->text();
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1, 2 }, nullptr);
        QCOMPARE(t.u.ui.meldungsTexte(), QStringList { gesperrt::GesperrtesSpeichern::Meldung(t.pfade[1]) });
        QCOMPARE(beiMeldung.size(), 1);
        QCOMPARE(beiMeldung[0].datei, QStringLiteral("Zweites.mp3"));
        QCOMPARE(beiMeldung[0].tipp, t.pfade[1]);
        QCOMPARE(beiMeldung[0].titel, QStringLiteral("Titel zwei"));
        QVERIFY(!beiMeldung[0].speichern);
        QCOMPARE(titelDanach, QStringLiteral("Titel zwei"));
        QCOMPARE(Inhalt(t.pfade[1]), sperre.inhalt);
    }

    // Die Abfrage des Players zählt weiter, während der Editor offen ist: ein
    // Speichern behält, was sie in den Index schrieb, bis in die Indexdatei.
    void abspielzahlUeberlebtSpeichern()
    {
        Umgebung t(
            bau::Id3v2(3, bau::Text23("TIT2", "Titel zwei") + bau::Text23("TPE1", "Jemand"), 200) + Audio(4170, 1));
        // A play count and play date set before the editor opens. The save must not overwrite the
        // count raised later.
        t.u.p.index.IndexEintrag[1].Datei_AngefordertAnzahl = 5;
        t.u.p.index.IndexEintrag[1].Datei_AngefordertGespieltAm = QStringLiteral("01.12.2003 09:00:00");
        frmTag* form = TagEditorEinrichten(t.u.p, nullptr);
        std::unique_ptr<frmTag> halter(form);
        QTimer::singleShot(0, form, [&] {
            QTest::mouseClick(form->optOptionen[1], Qt::LeftButton);
            Tippen(form->txtv2Titel, QStringLiteral(" neu"));
            // Der Titel lief gerade 31 Sekunden im Player.
            const QDateTime beginn = t.u.uhr.jetzt();
            // Two calls with the same start, 31 seconds apart on the test clock. Between them the
            // count goes from 5 to 6 while the editor is open.
            QVERIFY(WinampDateiErkennen(t.u.p, QStringLiteral("Jemand - Titel zwei"), beginn));
            t.u.uhr.vorstellen(31);
            QVERIFY(WinampDateiErkennen(t.u.p, QStringLiteral("Jemand - Titel zwei"), beginn));
            QCOMPARE(t.u.p.index.IndexEintrag[1].Datei_AngefordertAnzahl, 6);
            // The save happens after the count changed. The index entry keeps 6 and the new title.
            QTest::mouseClick(form->cmdTagSpeichernV2, Qt::LeftButton);
            form->cmdOk->click();
        });
        t.u.p.tagEditor.Starten(Feld<qint32> { 1 }, nullptr);
        QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_TIT2), QStringLiteral("Titel zwei neu"));

        IndexOptionen optionen;
        IndexOptionenStandard(optionen, t.u.p.konstanten);
        // The index is marked as loaded and the options are set to defaults, which DateiSpeichern
        // is called with.
        t.u.p.index.IndexGeladen = true;
        t.u.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        IndexDateiAnbindung a { optionen, t.u.p.ereignisse };
        const QString index = t.u.pfad(QStringLiteral("index.kdx"));
        QCOMPARE(DateiSpeichern(t.u.p, a, index, false), SpeicherErgebnis::Gespeichert);
        // Splits the saved index at CR LF and takes the line naming the only file.
        const QString zeile = QString::fromUtf8(Inhalt(index))
                                  .split(QStringLiteral("\r\n"))
                                  .filter(QStringLiteral("Lied.mp3"))
                                  .value(0);
        QString pfad;
        IndexEintrag geladen;
        // Parses the line back, so the path, play count and title can be compared with what was
        // written.
        TagZeileLesen(zeile, pfad, geladen);
        QVERIFY2(pfad == t.pfade[0], qPrintable(QString::fromLatin1(Inhalt(index))));
        QCOMPARE(geladen.Datei_AngefordertAnzahl, 6);
        QCOMPARE(QString(geladen.Tag_ID3v2_TIT2), QStringLiteral("Titel zwei neu"));
    }
};

QTEST_MAIN(tst_frmTag)
#include "tst_frmTag.moc"
