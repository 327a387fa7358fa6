// Der Dialog "Lieblings-Genre": die Genres des Index zur Wahl, die Ergänzung
// des getippten Texts, Rücktaste ohne Ergänzung, Ok nur mit Text.
#include "../search/SuchIndex.h"
#include "common/Einstellungen.h"
#include "mainwindow/frmTagLieblingsGenre.h"
#include "search/SuchZustand.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Ein Index mit den Genres Rock (ID3v1), Rockabilly und Pop (ID3v2).
void GenresAnlegen(Programm& p)
{
    EintragAnhängen(p, "/1", [](IndexEintrag& e) {
        e.TAG_Gelesen[0] = 1;
        e.Tag_ID3v1_Genre = QString(QChar(17)); // Rock
    });
    EintragAnhängen(p, "/2", [](IndexEintrag& e) {
        e.TAG_Gelesen[1] = 1;
        e.Tag_ID3v2_TCON = "Rockabilly";
    });
    EintragAnhängen(p, "/3", [](IndexEintrag& e) {
        e.TAG_Gelesen[1] = 1;
        e.Tag_ID3v2_TCON = "Pop";
    });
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
    void ergaenztAusDenGenresDesIndex()
    {
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 1;
        u.p.suche.AutoCompleteErlaubt = true;
        GenresAnlegen(u.p);
        frmTagLieblingsGenre d(u.p, nullptr);
        d.Vorbereiten(QString(), true);
        d.show();
        // In der Reihenfolge, in der die Genres im Index zuerst vorkommen, nicht alphabetisch.
        QCOMPARE(Liste(d.lstSucheAuswahl), (QStringList{"Rock", "Rockabilly", "Pop"}));
        QVERIFY(d.chkHinzu->isChecked());

        QTest::keyClicks(d.txtSucheBegriff, QStringLiteral("ro"));
        QCOMPARE(d.txtSucheBegriff->text(), QStringLiteral("Rock"));
        QCOMPARE(d.txtSucheBegriff->selectedText(), QStringLiteral("ck"));
        QCOMPARE(d.lstSucheAuswahl->currentItem()->text(), QStringLiteral("Rock"));
        // Die Rücktaste nimmt die Ergänzung weg und bringt sie nicht zurück.
        QTest::keyClick(d.txtSucheBegriff, Qt::Key_Backspace);
        QCOMPARE(d.txtSucheBegriff->text(), QStringLiteral("Ro"));
        QTest::keyClicks(d.txtSucheBegriff, QStringLiteral("cka"));
        QCOMPARE(d.txtSucheBegriff->text(), QStringLiteral("Rockabilly"));
        FormBild(&d, QStringLiteral("frmTagLieblingsGenre"));
        d.cmdOk->click();
        QCOMPARE(d.ergebnis, std::optional<QString>(QStringLiteral("Rockabilly")));
        QVERIFY(!d.isVisible());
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
