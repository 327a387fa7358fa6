// frmUmbenennen: jede Funktion zeigt ihren Rahmen, falsche Eingaben lassen den
// Dialog mit einer Meldung offen, ein Lauf benennt die Auswahl um und merkt
// sich die Eingaben.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "fileops/UmbenennenAufbau.h"
#include "fileops/frmDateiname.h"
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

// Adds each named file to the index with the content "Musik", sizes IndexTreffer to the entry
// count and selects every entry from 1 to IndexAnzahl, so the dialog works on the whole index. For
// example, three names give AuswahlEinträge {1, 2, 3} and AuswahlAnzahl 3.
void Auswählen(TestUmgebung& u, const QStringList& namen)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
    for (const QString& n : namen)
        ImIndex(u.p, u.datei(n, "Musik"));
    u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
    // Starts from an empty selection so that only the entries appended below are selected.
    u.p.hauptfenster.AuswahlEinträge = Feld<qint32>();
    for (qint32 e = 1; e <= u.p.index.IndexAnzahl; ++e)
        u.p.hauptfenster.AuswahlEinträge.anhängen(e);
    u.p.hauptfenster.AuswahlAnzahl = u.p.index.IndexAnzahl;
}


// Der Benutzer öffnet den Umbenennen-Dialog, klickt die Funktion an position
// an, bestätigt mit Enter und tippt in frmDateiname eingabe (leer: löscht
// den Namen), wieder mit Enter. true, wenn er bis dahin kam.
bool VonHandUmbenennen(TestUmgebung& u, int position, const QString& eingabe)
{
    // UmbenennenZeigen blocks in its own modal loop, so the clicks and keys come from a timer that
    // fires inside that loop every 20 ms.
    QWidget haupt;
    ModalNotausgang(&haupt);
    bool gewählt = false, getippt = false;
    QTimer bedienen;
    bedienen.setInterval(20);
    QObject::connect(&bedienen, &QTimer::timeout, &haupt, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Acts only once the active modal widget owns the focused window; keys sent earlier could
        // reach another window.
        if (!modal || QGuiApplication::focusWindow() != modal->windowHandle())
            return;
        // gewählt makes the row click happen only once, even though the timer keeps firing while
        // frmDateiname opens.
        if (auto* f = dynamic_cast<frmUmbenennen*>(modal); f && !gewählt) {
            gewählt = true;
            QListWidget* liste = f->lstFunktionen;
            // Clicks the middle of the row's rectangle, so position must be an existing row.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                              liste->visualItemRect(liste->item(position)).center());
            // Ok läuft modal weiter (frmDateiname): außerhalb dieses
            // Zeitgebers, der in seinem eigenen Aufruf nicht noch einmal kommt.
            QTimer::singleShot(0, &haupt, [] { TasteDrücken(Qt::Key_Return); });
        } else if (dynamic_cast<frmDateiname*>(modal) && !getippt) {
            getippt = true;
            // The timer stops before typing, so later ticks cannot act on the dialogs that follow.
            bedienen.stop();
            // Ctrl+A selects the name already in the field. Typing then replaces it, and Backspace
            // leaves the field empty when eingabe is empty.
            TasteDrücken(Qt::Key_A, Qt::ControlModifier);
            if (eingabe.isEmpty())
                TasteDrücken(Qt::Key_Backspace);
            else
                TextTippen(eingabe);
            TasteDrücken(Qt::Key_Return);
        }
    });
    bedienen.start();
    // Returns only after the dialog has closed, so getippt already holds the final answer.
    UmbenennenZeigen(u.p, &haupt);
    // Stays false if frmDateiname never became the focused modal window.
    return getippt;
}

}  // namespace

class tst_frmUmbenennen : public QObject {
    Q_OBJECT

private slots:
    // The dialog is never shown, so isVisible would be false for every frame. isHidden shows which
    // frame the row change left unhidden: with row 4, only frame 4.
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
            // Stops at the first tick where the dialog has focus, so the frames are read and Enter
            // is pressed exactly once.
            bedienen.stop();
            for (QFrame* r : std::as_const(f->fraOptionen))
                rahmenSichtbar << r->isVisible();
            TasteDrücken(Qt::Key_Return);
            // If Enter had accepted the dialog, it would no longer be visible here. When it is
            // still open, Escape closes it so that UmbenennenZeigen can return.
            nachEnterOffen = f->isVisible();
            if (nachEnterOffen)
                TasteDrücken(Qt::Key_Escape);
        });
        bedienen.start();
        UmbenennenZeigen(u.p, &haupt);
        // Exactly one message, the one for a missing choice.
        QCOMPARE(u.ui.meldungsTexte(), QStringList{QStringLiteral("Bitte wählen Sie eine Funktion aus der Liste.")});
        QVERIFY(nachEnterOffen);
        // Here the dialog is shown, so isVisible is the right test: all ten frames are invisible.
        QCOMPARE(rahmenSichtbar, QList<bool>(10, false));
        // Neither the index nor the files changed, and no status message reports a run.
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
        // Position -1 leaves no current row. Every other row sets an empty or invalid text in the
        // field that the check for that function reads.
        QTest::newRow("keine Funktion") << -1 << "" << "Bitte wählen Sie eine Funktion aus der Liste.";
        QTest::newRow("kein Format") << 0 << "" << "Es wurde kein Format bei der ID3-Umbenennung angegeben.";
        QTest::newRow("nichts zu ersetzen") << 1 << "" << "Das Feld für die Ersetzen-Formatierung ist leer.";
        QTest::newRow("keine Startzahl") << 2 << ""
                                         << "Es wurde keine Start-Zeichenfolge bei der fortlaufenden Umbenennung "
                                            "angegeben.";
        // "1a" is not empty, so it passes the first check and fails the number check.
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
        // Maps each tested row to the line edit its check reads. Row -1 has no field, so its text
        // is never set.
        const QMap<int, QLineEdit*> feld{{0, f.txtFormat},       {1, f.txtErsetzen},      {2, f.txtFortlaufendZählen1},
                                         {4, f.txtDateiendung},  {6, f.txtIndexErsetzen}, {9, f.txtErsetzenEndung}};
        f.lstFunktionen->setCurrentRow(position);
        if (feld.contains(position))
            feld[position]->setText(text);
        // Calls the Ok handler directly. The dialog is not shown, so no modal loop is needed.
        f.cmdOk_Click();
        QCOMPARE(u.ui.meldungen.size(), 1);
        QTEST(u.ui.meldungen[0].text, "meldung");
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        // fortschrittGestartet stays 0 and the file is still in place: nothing ran after the
        // message.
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
        // Row 3 is the case function. With optKleinWörterGross, "das ERSTE lied" becomes "Das
        // Erste Lied" and "ZWEITES" becomes "Zweites".
        f.lstFunktionen->setCurrentRow(3);
        f.optKleinWörterGross->setChecked(true);
        f.cmdOk_Click();
        QCOMPARE(IndexPfadListe(u.p), (QStringList{u.pfad("Das Erste Lied.mp3"), u.pfad("Zweites.mp3")}));
        // The file keeps its content under the new name.
        QCOMPARE(Lesen(u.pfad("Das Erste Lied.mp3")), QByteArray("Musik"));
        QCOMPARE(u.ui.statusMeldungen.last(), QStringLiteral("2 Dateien wurden umbenannt/geändert."));
        QCOMPARE(u.p.einstellungen.intEinstellungenUmbenennenEingabeSchreibweise, qint16(4));
        // A second Voreinstellen shows that the stored 4 does not decide which option is
        // preselected.
        f.Voreinstellen();
        QVERIFY(f.optKleinErstenGross->isChecked());
        // The variable list starts with the listed placeholders and has no "Benutzerdefiniert"
        // entry.
        QVERIFY(f.txtVariablen->toPlainText().startsWith(QStringLiteral("%Nummer% %Pfad% %Dateiname% ")));
        QVERIFY(!f.txtVariablen->toPlainText().contains(QStringLiteral("Benutzerdefiniert")));
    }

    // Die Startzahl 007 wird zuerst versucht; ist der Name belegt, geht es mit 8 weiter.
    void laufFortlaufend()
    {
        TestUmgebung u;
        Auswählen(u, {"x.mp3", "y.mp3"});
        // Lied007.mp3 already exists with other content, so the first name is taken. The run then
        // goes on with 8 and 9, without the leading zeros.
        u.datei(QStringLiteral("Lied007.mp3"), "belegt");
        frmUmbenennen f(u.p, nullptr);
        f.lstFunktionen->setCurrentRow(2);
        f.txtFortlaufendBasis1->setText(QStringLiteral("Lied"));
        f.txtFortlaufendZählen1->setText(QStringLiteral("007"));
        // With the second base empty, each name is just "Lied" followed by the number.
        f.txtFortlaufendBasis2->clear();
        f.cmdOk_Click();
        QCOMPARE(IndexPfadListe(u.p), (QStringList{u.pfad("Lied8.mp3"), u.pfad("Lied9.mp3")}));
        // The setting keeps the start text exactly as typed, "007", not the number it was read as.
        QCOMPARE(u.p.einstellungen.strEinstellungenUmbenennenEingabeNeuZahl, QStringLiteral("007"));
        // A taken name is skipped without any message.
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Ein getippter Name ohne Ordner oder mit einem relativen gilt im Ordner
    // der Datei, nicht im Arbeitsordner des Programms, und der Index hält den
    // ganzen, sauberen Pfad; ein Name, der keine Datei nennt, ändert nichts.
    // Position 5 benennt um, 7 ändert nur den Eintrag. "@" steht für den
    // Ordner des Tests; index relativ dazu, leer: der Eintrag bleibt.
    void manuellImOrdnerDerDatei_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("index");
        // An empty meldung means the run must show no message at all.
        QTest::addColumn<QString>("meldung");  // "fehlt": Datei fehlt, "name": kein Dateiname
        QTest::newRow("Umbenennen: Name ohne Ordner") << 5 << "Neu Name.mp3" << "Musik/Neu Name.mp3" << "";
        QTest::newRow("Umbenennen: relativer Ordner") << 5 << "Live/Neu.mp3" << "Musik/Live/Neu.mp3" << "";
        // From Musik/Alt.mp3, "../Neu.mp3" resolves to the test folder itself, so the index holds
        // Neu.mp3 there.
        QTest::newRow("Umbenennen: Ordner darüber") << 5 << "../Neu.mp3" << "Neu.mp3" << "";
        QTest::newRow("Umbenennen: . und doppelter /") << 5 << "./Live//Neu.mp3" << "Musik/Live/Neu.mp3" << "";
        // After replacing "@", the absolute path goes through "Musik/.." and ends up as
        // Anders/Neu.mp3.
        QTest::newRow("Umbenennen: ganzer Pfad mit ..") << 5 << "@/Musik/../Anders/Neu.mp3" << "Anders/Neu.mp3"
                                                       << "";
        QTest::newRow("Umbenennen: leer") << 5 << "" << "" << "name";
        QTest::newRow("Umbenennen: / am Ende") << 5 << "Live/" << "" << "name";
        QTest::newRow("Umbenennen: nur ..") << 5 << ".." << "" << "name";
        QTest::newRow("Eintrag: Name ohne Ordner, keine Datei") << 7 << "Neu Name.mp3" << "Musik/Neu Name.mp3"
                                                                << "fehlt";
        QTest::newRow("Eintrag: Name einer Datei im Ordner") << 7 << "Da.mp3" << "Musik/Da.mp3" << "";
        QTest::newRow("Eintrag: Ordner darüber") << 7 << "../Oben.mp3" << "Oben.mp3" << "";
        QTest::newRow("Eintrag: leer") << 7 << "" << "" << "name";
        QTest::newRow("Eintrag: / am Ende") << 7 << "Live/" << "" << "name";
    }

    void manuellImOrdnerDerDatei()
    {
        QFETCH(int, position);
        QFETCH(QString, eingabe);
        QFETCH(QString, index);
        QFETCH(QString, meldung);
        TestUmgebung u;
        Auswählen(u, {"Musik/Alt.mp3"});
        u.datei(QStringLiteral("Musik/Da.mp3"), "Da");
        u.datei(QStringLiteral("Oben.mp3"), "Oben");
        const QString alt = u.pfad("Musik/Alt.mp3");
        // Turns "@" into the test folder's absolute path, so that row tests a full path.
        eingabe.replace(QLatin1Char('@'), u.ordner.path());
        // Cleared so the final check sees only the change made by this run.
        u.p.index.IndexGeändert = false;
        // The object lives until the end, where its inhalt() must still be empty.
        const ArbeitsordnerAnderswo arbeitsordner;
        QVERIFY(VonHandUmbenennen(u, position, eingabe));

        // An empty index column means the entry keeps its old path.
        const QString neu = index.isEmpty() ? alt : u.pfad(index);
        QCOMPARE(IndexPfadListe(u.p), QStringList{neu});
        QStringList texte;
        // "fehlt" applies to position 7. The entry still takes the new path, but the message names
        // the missing file.
        if (meldung == u"fehlt")
            texte << "Die angegebene Datei '" + neu
                    + "' existiert nicht.\nBitte ändern Sie den Listeneintrag nochmals, um einen gültigen Namen zu "
                      "hinterlegen.";
        else if (meldung == u"name")
            texte << "Es ist ein Fehler beim Ändern des Dateinamens '" + alt
                    + "' aufgetreten.\nDateiname oder -nummer falsch (Fehler 52).";
        QCOMPARE(u.ui.meldungsTexte(), texte);
        // Nur das Umbenennen bewegt die Datei, und nur in ihren eigenen Ordnerbaum.
        const bool bewegt = position == 5 && !index.isEmpty();
        QStringList dateien{"Musik/Da.mp3", "Oben.mp3", bewegt ? index : QStringLiteral("Musik/Alt.mp3")};
        // The expected list is sorted so its order can match.
        dateien.sort();
        QCOMPARE(Dateien(u.ordner.path()), dateien);
        // The moved file keeps its content; otherwise the original stays unchanged.
        QCOMPARE(Lesen(bewegt ? neu : alt), QByteArray("Musik"));
        QCOMPARE(arbeitsordner.inhalt(), QStringList());
        // IndexGeändert is set exactly when the entry got a new path.
        QCOMPARE(u.p.index.IndexGeändert, !index.isEmpty());
    }

    // Ein Verweis "a.mp3" auf "b.mp3" im selben Ordner, von Hand "b.mp3"
    // genannt: er träte an die Stelle seines Ziels. Die Meldung sagt, dass es
    // dieselbe Datei ist; Verweis, Datei und Eintrag bleiben.
    void vonHandAufDasZielDesVerweises()
    {
        TestUmgebung u;
        // No files go in here; the one entry for the link is added and selected by hand.
        Auswählen(u, {});
        const QString datei = u.datei(QStringLiteral("Musik/b.mp3"), "Musik");
        const QString verweis = u.pfad(QStringLiteral("Musik/a.mp3"));
        // The link target is relative, so it points to b.mp3 in the link's own folder.
        QVERIFY(QFile::link(QStringLiteral("b.mp3"), verweis));
        ImIndex(u.p, verweis);
        u.p.index.IndexTreffer.dimensionieren(1, true);
        u.p.hauptfenster.AuswahlEinträge = Feld<qint32>{1};
        u.p.hauptfenster.AuswahlAnzahl = 1;
        u.p.index.IndexGeändert = false;
        // KnotenText snapshots both file system nodes so the test can prove afterwards that
        // neither changed.
        const QString verweisVorher = KnotenText(verweis), dateiVorher = KnotenText(datei);
        QVERIFY(VonHandUmbenennen(u, 5, QStringLiteral("b.mp3")));
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{VerweisAufZielMeldung(verweis, datei, true)});
        // No move was even described, let alone carried out.
        QCOMPARE(u.ui.verschiebenBeschreibungen, QStringList());
        QCOMPARE(IndexPfadListe(u.p), QStringList{verweis});
        QCOMPARE(Lesen(datei), QByteArray("Musik"));
        QCOMPARE(KnotenText(datei), dateiVorher);
        QCOMPARE(KnotenText(verweis), verweisVorher);
        // The entry keeps the link path and stays unchanged.
        QVERIFY(!u.p.index.IndexGeändert);
    }

    void bild()
    {
        TestUmgebung u;
        frmUmbenennen f(u.p, nullptr);
        f.Voreinstellen();
        f.lstFunktionen->setCurrentRow(0);
        // FormBild is called for row 0 and row 6 under separate names.
        FormBild(&f, QStringLiteral("frmUmbenennen"));
        f.lstFunktionen->setCurrentRow(6);
        FormBild(&f, QStringLiteral("frmUmbenennen-Index"));
        // The options frame for row 6 must end above the Ok button, with no overlap.
        QVERIFY(f.fraOptionen[6]->geometry().bottom() < f.cmdOk->geometry().top());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_frmUmbenennen)
#include "tst_frmUmbenennen.moc"
