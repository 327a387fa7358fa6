// Der Dialog "Lieblings-Genre": die Genres des Index zur Wahl, sortiert, die
// Ergänzung des getippten Texts, Rücktaste ohne Ergänzung, Ok nur mit Text.
#include "../search/SuchIndex.h"
#include "common/Einstellungen.h"
#include "mainwindow/frmTagLieblingsGenre.h"
#include "search/SuchZustand.h"
#include "support/Bedienung.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Ein Index, in dem die Genres nicht alphabetisch zuerst vorkommen: Classical
// (ID3v2) vor Classic Rock (ID3v1), pop klein geschrieben, dazu Rock und Rockabilly.
void GenresAnlegen(Programm& p)
{
    const auto id3v1 = [&p](const char* pfad, int code) {
        EintragAnhängen(p, QString::fromLatin1(pfad), [code](IndexEintrag& e) {
            e.TAG_Gelesen[0] = 1;
            e.Tag_ID3v1_Genre = QString(QChar(code));
        });
    };
    const auto id3v2 = [&p](const char* pfad, const char* genre) {
        EintragAnhängen(p, QString::fromLatin1(pfad), [genre](IndexEintrag& e) {
            e.TAG_Gelesen[1] = 1;
            e.Tag_ID3v2_TCON = QString::fromLatin1(genre);
        });
    };
    id3v2("/1", "Classical");
    id3v1("/2", 17);  // Rock
    id3v1("/3", 1);   // Classic Rock
    id3v2("/4", "pop");
    id3v2("/5", "Rockabilly");
}

QStringList Liste(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

} // namespace

class tst_frmTagLieblingsGenre : public QObject {
    Q_OBJECT

private slots:
    // Wie die Optionen den Dialog öffnen (modal) und der Benutzer tippt: die
    // Liste steht alphabetisch, ohne Rücksicht auf Groß- und Kleinschreibung,
    // und die Ergänzung nimmt das erste passende Genre dieser Reihenfolge.
    void ergaenztAusDerSortiertenListe()
    {
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 1;
        u.p.suche.AutoCompleteErlaubt = true;
        GenresAnlegen(u.p);
        QWidget optionen;
        optionen.resize(400, 300);
        optionen.show();
        ModalNotausgang(&optionen);

        QStringList liste;
        QString ergänzt, markiert, gewählt, nachRücktaste;
        bool hinzu = false;
        QTimer::singleShot(0, &optionen, [&] {
            auto* d = dynamic_cast<frmTagLieblingsGenre*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(FensterAktiv(d));
            QCOMPARE(QApplication::focusWidget(), d->txtSucheBegriff);
            liste = Liste(d->lstSucheAuswahl);
            hinzu = d->chkHinzu->isChecked();
            TextTippen(QStringLiteral("cl"));
            ergänzt = d->txtSucheBegriff->text();
            markiert = d->txtSucheBegriff->selectedText();
            gewählt = d->lstSucheAuswahl->currentItem() ? d->lstSucheAuswahl->currentItem()->text() : QString();
            // Die Rücktaste nimmt die Ergänzung weg und bringt sie nicht zurück.
            TasteDrücken(Qt::Key_Backspace);
            nachRücktaste = d->txtSucheBegriff->text();
            TextTippen(QStringLiteral("assica"));
            FormBild(d, QStringLiteral("frmTagLieblingsGenre"));
            TasteDrücken(Qt::Key_Return);  // "&Ok" ist der Standardknopf
        });
        const std::optional<QString> ergebnis = LieblingsGenreEingeben(u.p, &optionen, QString(), true);

        QCOMPARE(liste, (QStringList{"Classic Rock", "Classical", "pop", "Rock", "Rockabilly"}));
        QVERIFY(hinzu);
        QCOMPARE(ergänzt, QStringLiteral("Classic Rock"));
        QCOMPARE(markiert, QStringLiteral("assic Rock"));
        QCOMPARE(gewählt, QStringLiteral("Classic Rock"));
        QCOMPARE(nachRücktaste, QStringLiteral("Cl"));
        QCOMPARE(ergebnis, std::optional<QString>(QStringLiteral("Classical")));
    }

    void ohneErgaenzungWennAusgeschaltet()
    {
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 0;
        u.p.suche.AutoCompleteErlaubt = true;
        GenresAnlegen(u.p);
        frmTagLieblingsGenre d(u.p, nullptr);
        d.Vorbereiten(QStringLiteral("Jazz"), false);
        d.show();
        QVERIFY(!d.chkHinzu->isChecked());
        QCOMPARE(d.txtSucheBegriff->text(), QStringLiteral("Jazz"));
        d.txtSucheBegriff->clear();
        QTest::keyClicks(d.txtSucheBegriff, QStringLiteral("ro"));
        QCOMPARE(d.txtSucheBegriff->text(), QStringLiteral("ro"));
    }

    void okVerlangtTextAbbrechenAendertNichts()
    {
        TestUmgebung u;
        frmTagLieblingsGenre d(u.p, nullptr);
        d.Vorbereiten(QString(), true);
        d.show();
        d.cmdOk->click();
        QVERIFY(d.isVisible());
        QCOMPARE(u.ui.meldungsTexte(), QStringList{QStringLiteral("Bitte geben Sie einen Text ein.")});
        QCOMPARE(d.ergebnis, std::nullopt);
        d.txtSucheBegriff->setText(QStringLiteral("Eigenes Genre"));
        d.cmdAbbrechen->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.ergebnis, std::nullopt);
    }
};

QTEST_MAIN(tst_frmTagLieblingsGenre)
#include "tst_frmTagLieblingsGenre.moc"
