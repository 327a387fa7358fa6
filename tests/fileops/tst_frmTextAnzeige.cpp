// Das Fenster der Textanzeige: was es zeigt, und dass Drucken, EMail und
// Speichern mit dem Text und dem Kurznamen des Aufrufers ankommen.
#include "common/Einstellungen.h"
#include "fileops/TextAnzeige.h"
#include "fileops/frmTextAnzeige.h"
#include "support/Dateihilfen.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Line break, umlauts, & and tags check that the text is shown and passed on verbatim as plain
// text, not rendered as HTML.
const QString Liedertext = QStringLiteral("Erste Zeile\nZweite Zeile mit Umlauten: äöü & <b>kein HTML</b>");

// Führt schritt aus, sobald die Textanzeige modal offen ist.
void WennOffen(const std::function<void(frmTextAnzeige&)>& schritt)
{
    // schritt is copied into the lambda so it outlives WennOffen; the dialog is found as the
    // active modal widget, and a failed QVERIFY only leaves this lambda.
    QTimer::singleShot(0, qApp, [schritt] {
        auto* fenster = dynamic_cast<frmTextAnzeige*>(QApplication::activeModalWidget());
        QVERIFY(fenster);
        schritt(*fenster);
    });
}

} // namespace

class tst_frmTextAnzeige : public QObject {
    Q_OBJECT

private slots:
    // All checks run inside WennOffen because Anzeigen() below only returns once the dialog is
    // closed, here by the Escape at the end.
    void bedienen()
    {
        TestUmgebung u;
        const QString pfad = u.pfad(QStringLiteral("Liedertext"));
        frmTextAnzeige f(u.p, nullptr);
        bool gelaufen = false;
        WennOffen([&](frmTextAnzeige& v) {
            gelaufen = true;
            QCOMPARE(&v, &f);
            QCOMPARE(f.windowTitle(), QStringLiteral("Dokument anzeigen"));
            QCOMPARE(f.Label3->text(), QStringLiteral("dokument anzeigen"));
            QCOMPARE(f.Label4->text(), QStringLiteral("Diesen Text können Sie speichern, ausdrucken oder versenden."));
            QCOMPARE(f.txtText->toPlainText(), Liedertext);
            QVERIFY(f.txtText->isReadOnly());
            QCOMPARE(f.focusWidget(), f.txtText);
            const QList<QPushButton*> knöpfe { f.cmdEMailMapi, f.cmdDrucken, f.cmdSpeichern, f.cmdOk };
            QStringList beschriftungen;
            for (QPushButton* k : knöpfe) {
                beschriftungen << k->text();
                QVERIFY(!k->isDefault());
            }
            QCOMPARE(beschriftungen, (QStringList { "per &EMail senden", "&Drucken", "&Speichern", "&Schließen" }));
            FormBild(&f, QStringLiteral("frmTextAnzeige"));

            f.cmdDrucken->click();
            QCOMPARE(u.ui.gedruckt, QStringList { Liedertext });

            f.cmdEMailMapi->click();
            // The opened link must equal what EMailAdresse builds from the caller's short name and
            // the text.
            QCOMPARE(u.shell.geöffnet, QStringList { EMailAdresse(QStringLiteral("Liedertext"), Liedertext) });

            // The queued path is what the save dialog returns; the file must then hold
            // TextDateiInhalt of the text.
            u.ui.speichernAntworten = { pfad };
            f.cmdSpeichern->click();
            QCOMPARE(Lesen(pfad), TextDateiInhalt(Liedertext));
            // The save dialog proposes the short name passed to Anzeigen as file name.
            QCOMPARE(u.ui.speichernOptionen.value(0).dateiname, QStringLiteral("Liedertext"));
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        f.Anzeigen(Liedertext, QStringLiteral("Liedertext"));
        // gelaufen proves the step ran at all; the dialog must be hidden after Escape and must
        // have asked no unexpected questions.
        QVERIFY(gelaufen);
        QVERIFY(!f.isVisible());
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Ohne Indexdatei beginnt das nächste Speichern, auch in einem neuen
    // Aufruf, wo das letzte endete.
    void speichernMerktOrdner()
    {
        TestUmgebung u;
        u.p.einstellungen.strEinstellungenDateiname.clear();
        const TextAnzeigeAufruf zeigen = TextAnzeigeEinrichten(u.p);
        // The first save gets the Log path, the second gets nullopt as if cancelled, so the file
        // is written only once.
        u.ui.speichernAntworten = { u.pfad(QStringLiteral("Log")), std::nullopt };
        for (int mal = 0; mal < 2; ++mal) {
            WennOffen([](frmTextAnzeige& v) {
                QCOMPARE(v.cmdEMailMapiTag, QStringLiteral("Log"));
                v.cmdSpeichern->click();
                v.cmdOk->click();
            });
            // The same callable is used both times, so the second call is a new showing that still
            // sees where the first save ended.
            zeigen(QStringLiteral("Zeile\r\n"), QStringLiteral("Log"), nullptr);
        }
        // Saving "Zeile\r\n" yields "Zeile\r\n\r\n": one more CRLF follows the text in the file.
        QCOMPARE(Lesen(u.pfad(QStringLiteral("Log"))), QByteArray("Zeile\r\n\r\n"));
        QCOMPARE(u.ui.speichernOptionen.size(), 2);
        QCOMPARE(u.ui.speichernOptionen[0].startOrdner, QString());
        // With no index file the first save starts with no folder, the second in the folder where
        // Log was written.
        QCOMPARE(u.ui.speichernOptionen[1].startOrdner, u.ordner.path());
    }
};

QTEST_MAIN(tst_frmTextAnzeige)
#include "tst_frmTextAnzeige.moc"
