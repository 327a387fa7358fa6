// frmUmbenennen: jede Funktion zeigt ihren Rahmen, falsche Eingaben lassen den
// Dialog mit einer Meldung offen, ein Lauf benennt die Auswahl um und merkt
// sich die Eingaben.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "fileops/frmUmbenennen.h"
#include "support/Bedienung.h"
#include "support/Dateihilfen.h"
#include "support/FormBild.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

void Auswählen(TestUmgebung& u, const QStringList& namen)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
    for (const QString& n : namen)
        ImIndex(u.p, u.datei(n, "Musik"));
    u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
    u.p.hauptfenster.AuswahlEinträge = Feld<qint32>();
    for (qint32 e = 1; e <= u.p.index.IndexAnzahl; ++e)
        u.p.hauptfenster.AuswahlEinträge.anhängen(e);
    u.p.hauptfenster.AuswahlAnzahl = u.p.index.IndexAnzahl;
}

}  // namespace

class tst_frmUmbenennen : public QObject {
    Q_OBJECT

private slots:
    void rahmenJeFunktion()
    {
        TestUmgebung u;
        frmUmbenennen f(u.p, nullptr);
        QCOMPARE(f.lstFunktionen->count(), 10);
        QCOMPARE(f.fraOptionen.size(), 10);
        for (int i = 0; i < 10; ++i) {
            f.lstFunktionen->setCurrentRow(i);
            for (int j = 0; j < 10; ++j)
                QCOMPARE(!f.fraOptionen[j]->isHidden(), i == j);
        }
    }

    // Beim Öffnen nimmt die Liste den Fokus, und Qt macht ihre erste Zeile
    // zur aktuellen, ohne sie zu wählen: kein Rahmen ist zu sehen, und Enter
    // (Ok ist der Standardknopf) meldet die fehlende Wahl, statt umzubenennen.
    void enterGleichNachDemOeffnen()
    {
        TestUmgebung u;
        Auswählen(u, {"a.mp3", "b.mp3", "c.mp3"});
        const QStringList pfade = IndexPfadListe(u.p);
        QWidget haupt;
        ModalNotausgang(&haupt);
        QList<bool> rahmenSichtbar;
        bool nachEnterOffen = false;
        QTimer bedienen;
        bedienen.setInterval(20);
        QObject::connect(&bedienen, &QTimer::timeout, &haupt, [&] {
            auto* f = dynamic_cast<frmUmbenennen*>(QApplication::activeModalWidget());
            if (!f || QGuiApplication::focusWindow() != f->windowHandle())
                return;
            bedienen.stop();
            for (QFrame* r : std::as_const(f->fraOptionen))
                rahmenSichtbar << r->isVisible();
            TasteDrücken(Qt::Key_Return);
            nachEnterOffen = f->isVisible();
            if (nachEnterOffen)
                TasteDrücken(Qt::Key_Escape);
        });
        bedienen.start();
        UmbenennenZeigen(u.p, &haupt);
        QCOMPARE(u.ui.meldungsTexte(), QStringList{QStringLiteral("Bitte wählen Sie eine Funktion aus der Liste.")});
        QVERIFY(nachEnterOffen);
        QCOMPARE(rahmenSichtbar, QList<bool>(10, false));
        QCOMPARE(IndexPfadListe(u.p), pfade);
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
            QCOMPARE(Lesen(u.pfad(name)), QByteArray("Musik"));
        QVERIFY(u.ui.statusMeldungen.isEmpty());
    }

    // Falsche Eingaben: eine Meldung mit dem Informationssymbol, und es läuft nichts.
    void eingabenPruefen_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("keine Funktion") << -1 << "" << "Bitte wählen Sie eine Funktion aus der Liste.";
        QTest::newRow("kein Format") << 0 << "" << "Es wurde kein Format bei der ID3-Umbenennung angegeben.";
        QTest::newRow("nichts zu ersetzen") << 1 << "" << "Das Feld für die Ersetzen-Formatierung ist leer.";
        QTest::newRow("keine Startzahl") << 2 << ""
                                         << "Es wurde keine Start-Zeichenfolge bei der fortlaufenden Umbenennung "
                                            "angegeben.";
        QTest::newRow("Startzahl mit Buchstabe") << 2 << "1a"
                                                 << "Die Start-Zeichenfolge bei der fortlaufenden Umbenennung muss "
                                                    "eine Zahl sein.";
        QTest::newRow("keine Endung") << 4 << "" << "Bitte geben Sie eine neue Datei-Endung ein.";
        QTest::newRow("nichts im Eintrag zu ersetzen") << 6 << ""
                                                       << "Das Feld für die IndexErsetzen-Formatierung ist leer.";
        QTest::newRow("keine Endung der leeren Datei") << 9 << "" << "Bitte geben Sie eine neue Datei-Endung ein.";
    }

    void eingabenPruefen()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        TestUmgebung u;
        Auswählen(u, {"a.mp3"});
        frmUmbenennen f(u.p, nullptr);
        const QMap<int, QLineEdit*> feld{{0, f.txtFormat},       {1, f.txtErsetzen},      {2, f.txtFortlaufendZählen1},
                                         {4, f.txtDateiendung},  {6, f.txtIndexErsetzen}, {9, f.txtErsetzenEndung}};
        f.lstFunktionen->setCurrentRow(position);
        if (feld.contains(position))
            feld[position]->setText(text);
        f.cmdOk_Click();
        QCOMPARE(u.ui.meldungen.size(), 1);
        QTEST(u.ui.meldungen[0].text, "meldung");
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QCOMPARE(u.ui.fortschrittGestartet, 0);
        QVERIFY(QFile::exists(u.pfad("a.mp3")));
    }

    // Ein Lauf "Klein, Wörter groß" über zwei Dateien; die Einstellung merkt 4,
    // vorgewählt wird danach trotzdem "Klein, ersten Buchstaben groß".
    void laufSchreibweise()
    {
        TestUmgebung u;
        Auswählen(u, {"das ERSTE lied.mp3", "ZWEITES.mp3"});
        frmUmbenennen f(u.p, nullptr);
        f.Voreinstellen();
        f.lstFunktionen->setCurrentRow(3);
        f.optKleinWörterGross->setChecked(true);
        f.cmdOk_Click();
        QCOMPARE(IndexPfadListe(u.p), (QStringList{u.pfad("Das Erste Lied.mp3"), u.pfad("Zweites.mp3")}));
        QCOMPARE(Lesen(u.pfad("Das Erste Lied.mp3")), QByteArray("Musik"));
        QCOMPARE(u.ui.statusMeldungen.last(), QStringLiteral("2 Dateien wurden umbenannt/geändert."));
        QCOMPARE(u.p.einstellungen.intEinstellungenUmbenennenEingabeSchreibweise, qint16(4));
        f.Voreinstellen();
        QVERIFY(f.optKleinErstenGross->isChecked());
        QVERIFY(f.txtVariablen->toPlainText().startsWith(QStringLiteral("%Nummer% %Pfad% %Dateiname% ")));
        QVERIFY(!f.txtVariablen->toPlainText().contains(QStringLiteral("Benutzerdefiniert")));
    }

    // Die Startzahl 007 wird zuerst versucht; ist der Name belegt, geht es mit 8 weiter.
    void laufFortlaufend()
    {
        TestUmgebung u;
        Auswählen(u, {"x.mp3", "y.mp3"});
        u.datei(QStringLiteral("Lied007.mp3"), "belegt");
        frmUmbenennen f(u.p, nullptr);
        f.lstFunktionen->setCurrentRow(2);
        f.txtFortlaufendBasis1->setText(QStringLiteral("Lied"));
        f.txtFortlaufendZählen1->setText(QStringLiteral("007"));
        f.txtFortlaufendBasis2->clear();
        f.cmdOk_Click();
        QCOMPARE(IndexPfadListe(u.p), (QStringList{u.pfad("Lied8.mp3"), u.pfad("Lied9.mp3")}));
        QCOMPARE(u.p.einstellungen.strEinstellungenUmbenennenEingabeNeuZahl, QStringLiteral("007"));
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    void bild()
    {
        TestUmgebung u;
        frmUmbenennen f(u.p, nullptr);
        f.Voreinstellen();
        f.lstFunktionen->setCurrentRow(0);
        FormBild(&f, QStringLiteral("frmUmbenennen"));
        f.lstFunktionen->setCurrentRow(6);
        FormBild(&f, QStringLiteral("frmUmbenennen-Index"));
        QVERIFY(f.fraOptionen[6]->geometry().bottom() < f.cmdOk->geometry().top());
    }
};

QTEST_MAIN(tst_frmUmbenennen)
#include "tst_frmUmbenennen.moc"
