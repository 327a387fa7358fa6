// frmExportieren: die Wahl aus den Einstellungen (mit der Endung des Formats),
// das Umschalten der Endung, die Zwischenablage ohne Dateinamen, Tabulator
// ohne Anführung als 1/0 gespeichert, Nein beim Überschreiben behält die
// alte Datei, und die Meldungen der Eingabefehler.
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "fileops/frmExportieren.h"
#include "search/Ergebnisliste.h"
#include "support/FormBild.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Tests the export dialog frmExportieren. ExportierenVorbereiten fills it from the saved export
// settings, and clicks on its options and buttons then decide the file name extension, the output
// and which choice is saved. Umgebung builds two index entries with artist and title tags, sets
// three result list columns and creates the dialog. It hands the dialog a TestAblage and keeps
// only a raw pointer to that clipboard, which the dialog now owns. TestAblage accepts every write
// and replaces its content. Message answers and save dialog results are scripted in u.ui, and
// whether the dialog is still visible after Ok tells whether it closed.
class TestAblage final : public DateiAblage {
public:
    std::unique_ptr<QMimeData> inhalt;
    const QMimeData* Lesen() override { return inhalt.get(); }
    bool Schreiben(QMimeData* daten) override
    {
        inhalt.reset(daten);
        return true;
    }
};

struct Umgebung {
    TestUmgebung u;
    // Holds the index count after each add, which is the position of the new entry, and serves as
    // the selection to export.
    Feld<qint32> einträge;
    std::unique_ptr<frmExportieren> f;
    // Non-owning; it points at the object held in f->ablage and is valid only while f keeps that
    // object.
    TestAblage* ablage = nullptr;

    // modus and datei become the saved export mode and file name that ExportierenVorbereiten
    // reads; in vorbereiten, mode 1 is the HTML row.
    explicit Umgebung(qint16 modus = 1, const QString& datei = {})
    {
        for (const QString& name : {QStringLiteral("a b.mp3"), QStringLiteral("ä.mp3")}) {
            IndexEintrag& e = ImIndex(u.p, u.pfad(name));
            e.Tag_ID3v1_Interpret = QStringLiteral("Interpret von ") + name;
            // Titles contain quote marks; the unquoted tab export must write them unchanged.
            e.Tag_ID3v1_Titel = QStringLiteral("Titel \"") + name + QLatin1Char('"');
            e.TAG_Gelesen[0] = 1;
            einträge.anhängen(u.p.index.IndexAnzahl);
        }
        // Titel is listed before Interpret, yet textTabulatorOhneAnfuehrung expects Interpret
        // first: the export follows display order, not this list order.
        u.p.ergebnisliste.ansicht.spalten = {{"", "i", 0, 1}, {"Titel", "", 1000, 3}, {"Interpret", "", 1000, 2}};
        u.p.einstellungen.intEinstellungenExportModus = modus;
        u.p.einstellungen.strEinstellungenExportDatei = datei;
        f = std::make_unique<frmExportieren>(u.p, nullptr);
        // The dialog takes ownership of the clipboard; ablage keeps the raw pointer so the test
        // can check what was written.
        auto eigene = std::make_unique<TestAblage>();
        ablage = eigene.get();
        f->ablage = std::move(eigene);
    }
    // Both helpers need all four widgets of the file row in the same state, so a mixed row makes
    // both of them false.
    bool dateiZeileSichtbar() const
    {
        return !f->txtDatei->isHidden() && !f->cmdDateiSuchen->isHidden() && !f->lblDatei->isHidden()
            && !f->fraDatei->isHidden();
    }
    bool dateiZeileVerborgen() const
    {
        return f->txtDatei->isHidden() && f->cmdDateiSuchen->isHidden() && f->lblDatei->isHidden()
            && f->fraDatei->isHidden();
    }
};

// Gives an empty array when the file cannot be opened.
QByteArray Lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_frmExportieren : public QObject {
    Q_OBJECT

private slots:
    // Das gespeicherte Format wird gewählt und gibt dem gespeicherten Namen seine Endung.
    void vorbereiten_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("untermodus");
        QTest::addColumn<int>("striche");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<QString>("erwartet");
        // Worked cases: mode 2 is a playlist and turns .pls into .m3u; mode 0 with submode 1 is
        // text with tab and turns .htm into .csv; submode 0 is comma, and a name without a dot
        // stays as it is.
        QTest::newRow("Playliste, .pls wird .m3u") << 2 << 0 << 1 << "/musik/liste.pls" << "playliste" << ""
                                                   << "/musik/liste.m3u";
        QTest::newRow("Text mit Tabulator") << 0 << 1 << 0 << "/musik/liste.htm" << "text" << "Tabulator"
                                            << "/musik/liste.csv";
        QTest::newRow("Text mit Komma") << 0 << 0 << 1 << "/musik/liste" << "text" << "Komma" << "/musik/liste";
        // An unknown submode selects no separator, and an empty saved name stays empty.
        QTest::newRow("Text, unbekannter Untermodus") << 0 << 7 << 1 << "" << "text" << "" << "";
        // The only dot is in the folder, so the name gains no extension.
        QTest::newRow("HTML") << 1 << 0 << 1 << "/a.b/liste" << "html" << "" << "/a.b/liste";
        // An unknown mode falls back to playlist and changes x.csv to x.m3u.
        QTest::newRow("anderer Modus: Playliste") << 9 << 0 << 1 << "x.csv" << "playliste" << "" << "x.m3u";
    }

    void vorbereiten()
    {
        QFETCH(int, modus);
        QFETCH(int, untermodus);
        QFETCH(int, striche);
        QFETCH(QString, datei);
        QFETCH(QString, format);
        QFETCH(QString, trenner);
        QFETCH(QString, erwartet);
        Umgebung w(qint16(modus), datei);
        w.u.p.einstellungen.intEinstellungenExportUntermodus = qint16(untermodus);
        w.u.p.einstellungen.intEinstellungenExportStriche = qint16(striche);
        // Die Zwischenablage vom letzten Mal ist nie vorgewählt.
        w.f->optZwischenablage->setChecked(true);
        // The clipboard choice checked just before must be cleared by the preparation, and the
        // file row shown again.
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        QCOMPARE(w.f->ExportEinträge, w.einträge);
        QCOMPARE(w.f->txtDatei->text(), erwartet);
        QVERIFY(!w.f->optZwischenablage->isChecked());
        QVERIFY(w.dateiZeileSichtbar());
        QCOMPARE(w.f->optText->isChecked(), format == "text");
        QCOMPARE(w.f->optHtml->isChecked(), format == "html");
        QCOMPARE(w.f->optPlayliste->isChecked(), format == "playliste");
        // Text options appear only for the text format; their separator and quote boxes follow the
        // saved submode and Striche.
        QCOMPARE(!w.f->fraTextOptionen->isHidden(), format == "text");
        if (format == "text") {
            QCOMPARE(w.f->optTextKomma->isChecked(), trenner == "Komma");
            QCOMPARE(w.f->optTextTabulator->isChecked(), trenner == "Tabulator");
            QVERIFY(!w.f->optTextSemikolon->isChecked());
            QVERIFY(!w.f->optTextLeerzeichen->isChecked());
            QCOMPARE(w.f->chkTextAnführungszeichen->isChecked(), striche == 1);
        }
    }

    void ohneEintraege()
    {
        Umgebung w;
        // Without entries, both the preparation and the display call return false.
        QVERIFY(!ExportierenVorbereiten(w.u.p, *w.f, {}));
        QVERIFY(!ExportierenAnzeigen(w.u.p, {}, nullptr));
    }

    // Text → HTML → Playliste: die Endung folgt; ohne Punkt oder mit einem
    // Punkt nur im Ordner bleibt der Name.
    void endungUmschalten_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("playliste");
        QTest::addColumn<QString>("text");
        QTest::newRow("mit Endung") << "/m/liste.csv" << "/m/liste.htm" << "/m/liste.m3u" << "/m/liste.csv";
        QTest::newRow("ohne Punkt") << "/m/liste" << "/m/liste" << "/m/liste" << "/m/liste";
        QTest::newRow("Punkt im Ordner") << "/a.b/liste" << "/a.b/liste" << "/a.b/liste" << "/a.b/liste";
    }

    void endungUmschalten()
    {
        QFETCH(QString, start);
        QFETCH(QString, html);
        QFETCH(QString, playliste);
        QFETCH(QString, text);
        Umgebung w(0, start);
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        w.f->show();
        // Each switch rewrites only an existing extension of the file name: .csv becomes .htm,
        // then .m3u, then .csv again.
        w.f->optHtml->click();
        QCOMPARE(w.f->txtDatei->text(), html);
        QVERIFY(w.f->fraTextOptionen->isHidden());
        w.f->optPlayliste->click();
        QCOMPARE(w.f->txtDatei->text(), playliste);
        w.f->optText->click();
        QCOMPARE(w.f->txtDatei->text(), text);
        QVERIFY(!w.f->fraTextOptionen->isHidden());
    }

    // Die Zwischenablage: Dateizeile und Textoptionen verschwinden; "&Ok" ohne
    // Namen legt die Pfade ab, schließt und speichert nichts.
    void zwischenablage()
    {
        Umgebung w(0, QString());
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        w.f->show();
        w.f->optZwischenablage->click();
        QVERIFY(w.dateiZeileVerborgen());
        QVERIFY(w.f->fraTextOptionen->isHidden());
        // Ok needs no file name here. The two paths go to the clipboard joined by CR LF, and mode
        // 0 and the empty name in the settings stay as constructed.
        w.f->cmdOk->click();
        QVERIFY(!w.f->isVisible());
        QVERIFY(w.ablage->inhalt);
        QCOMPARE(w.ablage->inhalt->text(), w.u.pfad("a b.mp3") + "\r\n" + w.u.pfad("ä.mp3"));
        QVERIFY(w.u.ui.meldungen.isEmpty());
        QCOMPARE(w.u.p.einstellungen.intEinstellungenExportModus, qint16(0));
        QCOMPARE(w.u.p.einstellungen.strEinstellungenExportDatei, QString());
    }

    // Tabulator ohne Anführung: der Schreiber bekommt TAB und keine Anführung,
    // gespeichert werden Untermodus 1 und Striche 0; der Dialog schließt.
    void textTabulatorOhneAnfuehrung()
    {
        Umgebung w(1, QString());
        // Starts at 1, so the saved 0 can only come from unchecking the quote box.
        w.u.p.einstellungen.intEinstellungenExportStriche = 1;
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        w.f->show();
        w.f->optText->click();
        w.f->optTextTabulator->click();
        w.f->chkTextAnführungszeichen->setChecked(false);
        const QString ziel = w.u.pfad("liste.csv");
        w.f->txtDatei->setText(ziel);
        // Answers the question that follows a successful export, about showing the file.
        w.u.ui.antworten = {Antwort::Abbrechen};
        w.f->cmdOk->click();
        QVERIFY(!w.f->isVisible());
        const EinstellungenZustand& e = w.u.p.einstellungen;
        QCOMPARE(e.intEinstellungenExportModus, qint16(0));
        QCOMPARE(e.intEinstellungenExportUntermodus, qint16(1));
        QCOMPARE(e.intEinstellungenExportStriche, qint16(0));
        // The file has a header line of column names, tab-separated fields, CR LF line ends, and
        // the quote marks of the titles written unchanged.
        QCOMPARE(e.strEinstellungenExportDatei, ziel);
        // Die Spalten in ihrer Anzeigereihenfolge: Interpret vor Titel.
        QCOMPARE(Lesen(ziel), QByteArray("Interpret\tTitel\r\nInterpret von a b.mp3\tTitel \"a b.mp3\"\r\n"
                                         "Interpret von ä.mp3\tTitel \"ä.mp3\"\r\n"));
    }

    // Nein beim Überschreiben: die alte Datei bleibt, der Dialog bleibt offen,
    // die Wahl ist schon gespeichert.
    void ueberschreibenNein()
    {
        Umgebung w(1, QString());
        // The name keeps .htm because it is typed after choosing the playlist, so no extension
        // switch touches it.
        const QString alt = w.u.datei("alt.htm", "alt");
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        w.f->show();
        w.f->optPlayliste->click();
        w.f->txtDatei->setText(alt);
        w.u.ui.antworten = {Antwort::Nein};
        w.f->cmdOk->click();
        QCOMPARE(w.u.ui.meldungsTexte(),
                 QStringList{"Die Datei '" + alt + "' existiert bereits.\nMöchten Sie diese überschreiben?"});
        QCOMPARE(w.u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(w.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY(w.f->isVisible());
        QCOMPARE(Lesen(alt), QByteArray("alt"));
        // Mode 2 and the file name are saved before the overwrite question, so Nein does not undo
        // them.
        QCOMPARE(w.u.p.einstellungen.intEinstellungenExportModus, qint16(2));
        QCOMPARE(w.u.p.einstellungen.strEinstellungenExportDatei, alt);

        // Ja: ersetzt, die Frage nach dem Anzeigen folgt, der Dialog schließt.
        w.u.ui.antworten = {Antwort::Ja, Antwort::Abbrechen};
        // Ja replaces the file, and Abbrechen answers the following question about showing it.
        w.f->cmdOk->click();
        QVERIFY(!w.f->isVisible());
        // The playlist ends with the second entry's path and CR LF.
        QVERIFY(Lesen(alt).endsWith(QFile::encodeName(w.u.pfad("ä.mp3")) + "\r\n"));
    }

    // Die geladene Indexdatei als Ziel: ihre Meldung statt der Frage nach dem
    // Überschreiben; der Dialog bleibt offen, die Datei, wie sie war.
    void indexdateiAlsZiel()
    {
        Umgebung w(2, QString());
        const QByteArray inhalt("#TAG:kx102\r\n");
        const QString index = w.u.datei("index.kdx", inhalt);
        w.u.p.einstellungen.strEinstellungenDateiname = index;
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        w.f->show();
        // Real keystrokes and a mouse click need an exposed window; the typed path replaces the
        // selected text of the field.
        QVERIFY(QTest::qWaitForWindowExposed(w.f.get()));
        w.f->txtDatei->setFocus();
        w.f->txtDatei->selectAll();
        QTest::keyClicks(w.f->txtDatei, index);
        QTest::mouseClick(w.f->cmdOk, Qt::LeftButton);
        // Exactly one message: the overwrite question never comes for the loaded index file.
        QCOMPARE(w.u.ui.meldungsTexte(),
                 QStringList{"Die Datei '" + index + "' gehört zum geladenen Index und wird nicht überschrieben."});
        QCOMPARE(w.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY(w.f->isVisible());
        QCOMPARE(Lesen(index), inhalt);
    }

    // Eingabefehler: der Dialog bleibt mit einer Meldung offen.
    void eingabefehler_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("kein Name") << "name" << "Bitte geben Sie einen Dateinamen ein.";
        QTest::newRow("kein Trennzeichen") << "trenner" << "Bitte wählen Sie das Unterformat zur Auswahl 'Text'.";
    }

    void eingabefehler()
    {
        QFETCH(QString, fall);
        QFETCH(QString, meldung);
        // The name row has no file name but a valid submode 2; the separator row has a file name
        // but submode 9, which selects no separator.
        Umgebung w(0, fall == "name" ? QString() : QStringLiteral("/m/x.csv"));
        w.u.p.einstellungen.intEinstellungenExportUntermodus = fall == "trenner" ? 9 : 2;
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        w.f->show();
        w.f->cmdOk->click();
        QCOMPARE(w.u.ui.meldungsTexte(), QStringList{meldung});
        QCOMPARE(w.u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QVERIFY(w.f->isVisible());
    }

    // Der Dateidialog: der gewählte Name kommt ins Feld; Abbrechen ändert nichts.
    void dateiSuchen()
    {
        Umgebung w(1, QStringLiteral("/m/vorher.htm"));
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        // The first save dialog is cancelled with nullopt, and the second returns /m/neu.htm.
        w.u.ui.speichernAntworten = {std::nullopt, QStringLiteral("/m/neu.htm")};
        w.f->cmdDateiSuchen->click();
        QCOMPARE(w.f->txtDatei->text(), QString("/m/vorher.htm"));
        w.f->cmdDateiSuchen->click();
        QCOMPARE(w.f->txtDatei->text(), QString("/m/neu.htm"));
    }

    // Abbrechen und Esc schließen, ohne etwas zu speichern.
    void abbrechen()
    {
        // Switching to text and then cancelling must leave mode 1 and the file name as saved.
        Umgebung w(1, QStringLiteral("/m/a.htm"));
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        w.f->show();
        w.f->optText->click();
        w.f->cmdAbbrechen->click();
        QVERIFY(!w.f->isVisible());
        w.f->show();
        // Esc on the reopened dialog closes it just like Abbrechen.
        QTest::keyClick(w.f.get(), Qt::Key_Escape);
        QVERIFY(!w.f->isVisible());
        QCOMPARE(w.u.p.einstellungen.intEinstellungenExportModus, qint16(1));
        QCOMPARE(w.u.p.einstellungen.strEinstellungenExportDatei, QString("/m/a.htm"));
    }

    void bild()
    {
        Umgebung w(0, QStringLiteral("/home/anna/Musik/liste.csv"));
        w.u.p.einstellungen.intEinstellungenExportUntermodus = 2;
        QVERIFY(ExportierenVorbereiten(w.u.p, *w.f, w.einträge));
        QCOMPARE(w.f->windowTitle(), QStringLiteral("Exportieren"));
        FormBild(w.f.get(), QStringLiteral("frmExportieren"));
        // The second picture is taken with the clipboard choice checked.
        w.f->optZwischenablage->setChecked(true);
        FormBild(w.f.get(), QStringLiteral("frmExportieren-Zwischenablage"));
        // Jeder Text hat Platz: keine Beschriftung ist breiter als ihr Platz.
        for (QLabel* l : w.f->findChildren<QLabel*>())
            if (l->isVisible() && !l->wordWrap())
                QVERIFY2(l->sizeHint().width() <= l->width() + 1, qPrintable(l->text()));
        // The same check for each visible button with text, allowing one pixel of rounding.
        for (QAbstractButton* k : w.f->findChildren<QAbstractButton*>())
            if (k->isVisible() && !k->text().isEmpty())
                QVERIFY2(k->sizeHint().width() <= k->width() + 1, qPrintable(k->text()));
    }
};

QTEST_MAIN(tst_frmExportieren)
#include "tst_frmExportieren.moc"
