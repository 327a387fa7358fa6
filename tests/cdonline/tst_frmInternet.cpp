// Das Fenster "Im Internet suchen" offscreen: Dienste und Partnerknopf aus
// der Adressdatei im Programmordner, die Vorschläge, Ok mit seinen Meldungen,
// der Partnerknopf, der Verweis auf die Hilfe und eine fehlende Adressdatei.
#include "cdonline/frmInternet.h"
#include "common/IndexEintrag.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// One index entry with ID3v1 fields filled in, plus a parent widget for the search window.
struct Umgebung {
    Umgebung()
    {
        // Sizes the index for one entry; entries are addressed from 1, hence index 1 below.
        IndexFelderDimensionieren(t.p.index, 1, false);
        t.p.index.IndexAnzahl = 1;
        t.p.index.IndexPfade[1] = QStringLiteral("/musik/Björk - Jóga.mp3");
        IndexEintrag& e = t.p.index.IndexEintrag[1];
        // ohneAdressdatei later clears this flag and empties the file name, to get a window with
        // no suggestions at all.
        e.TAG_Gelesen[0] = 1;
        e.Tag_ID3v1_Interpret = QStringLiteral("Björk");
        e.Tag_ID3v1_Album = QStringLiteral("Homogenic");
        e.Tag_ID3v1_Titel = QStringLiteral("Jóga");
    }
    // Writes the address file. Each "#name" line is followed by its address. The entry under the
    // bare "#" has no name. The [Einkaufen] section supplies the partner button.
    void adressdatei()
    {
        t.datei(QStringLiteral("Ineturl.dat"),
                "InetURLs110\r\n[MehrInfos]\r\n#Lexikon\r\nhttps://lexikon.example/?s=%Suche%\r\n#\r\n"
                "https://ohne-name.example/\r\n#Musikdaten\r\nhttps://musik.example/%SUCHE%/\r\n"
                "#Datei\r\nfile:///etc/passwd\r\n[Einkaufen]\r\n#Angebote\r\nhttps://angebote.example/?q=%Suche%\r\n");
    }
    TestUmgebung t;
    QWidget haupt;
};

}  // namespace

class tst_frmInternet : public QObject {
    Q_OBJECT

private slots:
    void suchenUndOeffnen()
    {
        Umgebung u;
        u.adressdatei();
        frmInternet& f = InternetFenster(u.t.p, &u.haupt);
        // A second call returns the same window object, not a new one.
        QCOMPARE(&InternetFenster(u.t.p, &u.haupt), &f);
        f.InternetSucheVorbereiten(1);
        QCOMPARE(f.lblDienst->text(), QStringLiteral("Suche über folgenden Dienst"));
        // The nameless entry is skipped in the list but still counted. So "Musikdaten" shows as
        // item 1, yet carries number 3.
        QCOMPARE(f.lstListe->count(), 3);
        QCOMPARE(f.lstListe->item(1)->text(), QStringLiteral("Musikdaten"));
        QCOMPARE(f.lstListe->item(1)->data(frmInternet::NummerRolle).toInt(), 3);
        QCOMPARE(f.txtSuche->count(), 4);
        // Four suggestions are built from the tag and file name; the first, the performer alone,
        // is current.
        QCOMPARE(f.txtSuche->currentText(), QStringLiteral("Björk"));
        QCOMPARE(f.txtSuche->itemText(3), QStringLiteral("Björk - Jóga"));
        QVERIFY(f.imgPartner[0]->isVisibleTo(&f));
        QCOMPARE(f.imgPartnerTag[0], QStringLiteral("https://angebote.example/?q=%Suche%"));
        FormBild(&f, QStringLiteral("Im-Internet-suchen"));

        // Ok without a chosen service only shows a message.
        f.cmdOk->click();
        QCOMPARE(u.t.ui.meldungsTexte(), QStringList{"Bitte wählen Sie einen Eintrag."});
        f.lstListe->setCurrentRow(1);
        f.txtSuche->setCurrentIndex(2);
        // Result is reset to Rejected, so the Accepted checked after the click can only come from
        // this click.
        f.setResult(QDialog::Rejected);
        f.cmdOk->click();
        // The placeholder written %SUCHE% is still filled, so the match ignores case. Non-ASCII
        // letters come out as single-byte percent escapes.
        QCOMPARE(u.t.shell.geöffnet, QStringList{"https://musik.example/Bj%F6rk%20J%F3ga/"});
        QCOMPARE(f.result(), int(QDialog::Accepted));

        // Der Partnerknopf öffnet und lässt das Fenster offen.
        f.setResult(QDialog::Rejected);
        f.txtSuche->setEditText(QString());
        // With an empty search text the partner address is opened with the placeholder replaced by
        // nothing, and the window stays open.
        f.imgPartner[0]->click();
        QCOMPARE(u.t.shell.geöffnet.last(), QStringLiteral("https://angebote.example/?q="));
        QCOMPARE(f.result(), int(QDialog::Rejected));
        f.cmdOk->click();
        QCOMPARE(u.t.ui.meldungsTexte().last(), QStringLiteral("Bitte geben Sie einen Such-Text ein."));

        // Eine Adresse, die keine Web-Adresse ist, wird nicht geöffnet.
        f.txtSuche->setEditText(QStringLiteral("x"));
        // Row 2 is the file: entry. It is refused with a message, and the opened count stays at 2.
        f.lstListe->setCurrentRow(2);
        f.cmdOk->click();
        QCOMPARE(u.t.shell.geöffnet.size(), 2);
        QVERIFY(u.t.ui.meldungsTexte().last().startsWith(u"Die Adresse 'file:///etc/passwd' wird nicht geöffnet"));
        QCOMPARE(u.t.ui.unerwarteteFragen, 0);
    }

    void ohneAdressdatei()
    {
        Umgebung u;
        frmInternet& f = InternetFenster(u.t.p, &u.haupt);
        f.InternetSucheVorbereiten(1);
        // Without the address file exactly one message appears. The list stays empty and every
        // partner button is hidden, while suggestions are still filled from the tag.
        QCOMPARE(u.t.ui.meldungen.size(), 1);
        QVERIFY(u.t.ui.meldungsTexte().first().contains(u"kann nicht geladen werden, da diese nicht existiert."));
        QCOMPARE(f.lstListe->count(), 0);
        for (QToolButton* k : std::as_const(f.imgPartner))
            QVERIFY(!k->isVisibleTo(&f));
        QCOMPARE(f.txtSuche->currentText(), QStringLiteral("Björk"));

        // Ein Eintrag ohne TAGs und Namen: kein Vorschlag, leerer Suchtext.
        u.t.p.index.IndexEintrag[1].TAG_Gelesen = {0, 0, 0};
        u.t.p.index.IndexPfade[1] = QStringLiteral("/musik/.mp3");
        // The address file is written only after the window exists. The list still fills on the
        // next call, so the file is read at each preparation.
        u.adressdatei();
        f.InternetSucheVorbereiten(1);
        QCOMPARE(f.txtSuche->count(), 0);
        QCOMPARE(f.txtSuche->currentText(), QString());
        QCOMPARE(f.lstListe->count(), 3);
    }

    // "Kontakt" öffnet die Hilfe des Programmordners; fehlt sie, sagt es das.
    void kontaktOeffnetHilfe()
    {
        Umgebung u;
        frmInternet& f = InternetFenster(u.t.p, &u.haupt);
        // The first call, with no help page present, only reports it. After t.datei creates the
        // page, the second call opens the path that t.datei returned.
        f.lblwebsite_Click();
        QVERIFY(u.t.ui.meldungsTexte().value(0).contains(u"wurde nicht gefunden"));
        const QString seite = u.t.datei(QStringLiteral("hilfe/index.htm"), "<html></html>");
        f.lblwebsite_Click();
        QCOMPARE(u.t.shell.geöffnet, QStringList{seite});
    }
};

QTEST_MAIN(tst_frmInternet)
#include "tst_frmInternet.moc"
