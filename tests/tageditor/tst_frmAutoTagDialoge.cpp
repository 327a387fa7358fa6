// Die Dialoge der Tag-Funktionen, bedient wie vom Benutzer: "AutoTAG
// einstellen" mit Format-Eingabe und Ausschlussliste, und die Wahl der Felder.
// Mit TABULON_FORMBILDER legen sie Bilder ab.
#include "common/Einstellungen.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"
#include "tageditor/AutoTagDialoge.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/frmTagFeldFuellen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Führt schritt aus, sobald das nächste modale Fenster läuft.
void Gleich(QObject* ziel, const std::function<void()>& schritt)
{
    // A zero-delay single shot only runs once control is back in an event loop. Queued before a
    // blocking exec() or Zeigen(), the step therefore runs inside the modal dialog's loop, with
    // the dialog already open. Because ziel is the context object, Qt drops the call if ziel is
    // destroyed before it fires.
    QTimer::singleShot(0, ziel, schritt);
}

// Collects the text of every row in row order. An empty widget gives an empty list.
QStringList Einträge(const QListWidget* l)
{
    QStringList e;
    for (int i = 0; i < l->count(); ++i)
        e << l->item(i)->text();
    return e;
}

} // namespace

class tst_frmAutoTagDialoge : public QObject {
    Q_OBJECT

private slots:
    void autoTagEinstellen()
    {
        // Two formats are preset and the current one is the first, so the dialog is expected to
        // select row 0 when it opens. AutoTagAusschlüsseLeer starts at 1 and must read 0 once the
        // exclusion list has been saved with one entry.
        TestUmgebung u;
        EinstellungenZustand& e = u.p.einstellungen;
        e.AutoTagLeer = 0;
        e.AutoTagFormate = Feld<QString> { "\\%Titel%", "%Automatik%" };
        e.strEinstellungenAutoTagAktuell = QStringLiteral("\\%Titel%");
        e.AutoTagAusschlüsseLeer = 1;
        frmTagAutoTagWählen w(u.p, nullptr);
        bool gelaufen = false;
        // Every step must be queued before w.Zeigen(), because that call blocks until the dialog
        // closes.
        Gleich(&w, [&] {
            QCOMPARE(w.lstFormat->currentRow(), 0);
            FormBild(&w, QStringLiteral("frmTagAutoTagWaehlen"));
            // "%Automatik%" is already in the list, so the count stays 2 and the existing row 1 is
            // selected. The message this records is checked later as the first one.
            w.cmdAutomatikHinzufügen->click();
            QCOMPARE(w.lstFormat->count(), 2);
            QCOMPARE(w.lstFormat->currentRow(), 1);
            // Ein neues Format: angehängt und gewählt.
            Gleich(w.eingabe, [&] {
                QCOMPARE(w.eingabe->windowTitle(), QStringLiteral("Format hinzufügen"));
                FormBild(w.eingabe, QStringLiteral("frmTagAutoTagHinzufuegen"));
                // An empty text is refused with a message and the dialog stays open, so the second
                // Ok after typing is the one that accepts.
                w.eingabe->cmdOk->click();
                QCOMPARE(u.ui.meldungsTexte().last(), QStringLiteral("Bitte geben Sie einen Text ein."));
                w.eingabe->txtText->setText(QStringLiteral("\\%Interpret% - %Titel%"));
                w.eingabe->cmdOk->click();
            });
            // The new format is appended as row 2 and becomes the current item.
            w.cmdAutoTagHinzufügen->click();
            QCOMPARE(w.lstFormat->currentItem()->text(), QStringLiteral("\\%Interpret% - %Titel%"));
            // Die Ausschlussliste speichert mit ihrem eigenen Ok.
            Gleich(w.ausschlüsse, [&] {
                // The dialogs are nested three deep: main dialog, exclusion list, input. Each
                // inner step is queued from the outer step just before the click that opens the
                // next level.
                Gleich(w.ausschlüsse->eingabe, [&] {
                    FormBild(w.ausschlüsse->eingabe, QStringLiteral("frmAusschlusslisteHinzufuegen"));
                    w.ausschlüsse->eingabe->txtText->setText(QStringLiteral("Songs"));
                    w.ausschlüsse->eingabe->cmdOk->click();
                });
                w.ausschlüsse->cmdHinzufügen->click();
                FormBild(w.ausschlüsse, QStringLiteral("frmAusschlussliste"));
                w.ausschlüsse->cmdOk->click();
            });
            w.cmdAusschlußliste->click();
            // Checked before the main Ok: the exclusion list's own Ok has already written the
            // settings.
            QCOMPARE(e.AutoTagAusschlüsseLeer, qint16(0));
            w.chkUnterstricheEntfernen->setChecked(false);
            w.cmdOk->click();
            gelaufen = true;
        });
        // Returns only after cmdOk inside the queued step. gelaufen proves that the step actually
        // ran.
        w.Zeigen();
        QVERIFY(gelaufen);
        QCOMPARE(e.strEinstellungenAutoTagAktuell, QStringLiteral("\\%Interpret% - %Titel%"));
        QCOMPARE(QStringList(e.AutoTagFormate.begin(), e.AutoTagFormate.end()),
            (QStringList { "\\%Titel%", "%Automatik%", "\\%Interpret% - %Titel%" }));
        QCOMPARE(e.intEinstellungenAutoTagUnterstrichEntfernen, qint16(0));
        QCOMPARE(QStringList(e.AutoTagAusschlüsse.begin(), e.AutoTagAusschlüsse.end()), QStringList { "Songs" });
        QVERIFY(u.ui.meldungsTexte().first().startsWith(QStringLiteral("Das Format '%Automatik%' besteht bereits")));

        // Abbrechen nach Änderungen: die Einstellungen bleiben.
        Gleich(&w, [&] {
            QCOMPARE(Einträge(w.lstFormat).size(), 3);
            w.lstFormat->setCurrentRow(0);
            // The prepared Yes answers the confirmation that removing a format asks for.
            u.ui.antworten = { Antwort::Ja };
            w.cmdAutoTagEntfernen->click();
            QCOMPARE(w.lstFormat->count(), 2);
            w.cmdAbbrechen->click();
        });
        w.Zeigen();
        // Abbrechen discards the removal of row 0, so the settings still hold all three formats.
        QCOMPARE(e.AutoTagFormate.obergrenze(), 3);
    }

    void felderWaehlen()
    {
        TestUmgebung u;
        // The dialog reads field contents from this window. Only the titles are filled, which
        // gives one ID3v1 value and one ID3v2 value to show.
        TagEditorFenster f;
        f.txtTitel = QStringLiteral("eins");
        f.txtv2Titel = QStringLiteral("zwei");
        frmTagFeldFüllen d(u.p, f, nullptr);
        Gleich(&d, [&] {
            d.cmdOk->click();
            // Ok with nothing checked records a message and leaves the dialog open.
            QCOMPARE(u.ui.meldungsTexte(), QStringList { "Bitte wählen Sie mindestens einen Listeneintrag." });
            d.lstFelder->item(0)->setCheckState(Qt::Checked);
            // Checking row 0 shows that field's content from both tag versions, one line each.
            QCOMPARE(d.txtInhalt->toPlainText(), QStringLiteral("ID3v1: 'eins'\nID3v2: 'zwei'"));
            FormBild(&d, QStringLiteral("frmTagFeldFuellen"));
            d.cmdOk->click();
        });
        // Wählen runs the dialog modally and returns the names of the checked fields. On cancel it
        // returns nullopt, as the second run shows.
        QCOMPARE(d.Wählen(), std::optional<QStringList>(QStringList { "Titel" }));
        // Die Häkchen bleiben; Abbrechen gibt nichts.
        Gleich(&d, [&] {
            // The same dialog object is reused, so the check made in the first run is still set.
            QCOMPARE(d.lstFelder->item(0)->checkState(), Qt::Checked);
            d.cmdAbbrechen->click();
        });
        QCOMPARE(d.Wählen(), std::nullopt);
    }
};

QTEST_MAIN(tst_frmAutoTagDialoge)
#include "tst_frmAutoTagDialoge.moc"
