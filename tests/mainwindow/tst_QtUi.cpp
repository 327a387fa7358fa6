// Die Qt-Seite der Oberflächen-Schnittstelle: Knöpfe, Antworten, Filter.
#include "widgets/DialogPlatz.h"
#include "widgets/QtUi.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <QApplication>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

// Drives the Qt side of the UI interface through real dialogs. A zero-delay timer queued before
// each blocking call runs inside the dialog's own event loop, inspects the dialog, and closes or
// clicks it.
class tst_QtUi : public QObject {
    Q_OBJECT

    // Klickt im nächsten Meldungsfenster den Knopf mit diesem Text und merkt
    // sich Titel, Text, Textformat und Standardknopf.
    struct Beobachtung {
        // Title, text and the text of the default button as the message box showed them; standard
        // stays empty when there is no default button.
        QString titel, text, standard;
        QStringList knöpfe;
        Qt::TextFormat format = Qt::AutoText;
    };
    // The lambda runs once the box's modal loop is spinning. It records first, then clicks every
    // button whose text matches; if none matches, the box stays open. b must outlive the box.
    static void klicke(const QString& knopfText, Beobachtung* b)
    {
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            b->titel = box->windowTitle();
            b->text = box->text();
            b->format = box->textFormat();
            b->standard = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (auto* k : box->buttons())
                b->knöpfe << k->text();
            for (auto* k : box->buttons())
                if (k->text() == knopfText)
                    k->click();
        });
    }

private slots:
    void meldungAntworten_data()
    {
        QTest::addColumn<int>("knöpfe");
        QTest::addColumn<int>("standardKnopf");
        QTest::addColumn<QString>("klick");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QString>("standard");
        // standardKnopf is a one-based button position: Ja/Nein with 2 makes Nein the default, and
        // Ja/Nein/Abbrechen with 1 makes Ja the default.
        QTest::newRow("OK") << int(MeldungsKnöpfe::Ok) << 1 << "OK" << int(Antwort::Ok) << "OK";
        QTest::newRow("Ja/Nein, Nein als Standard") << int(MeldungsKnöpfe::JaNein) << 2 << "Ja" << int(Antwort::Ja) << "Nein";
        QTest::newRow("Ja/Nein/Abbrechen") << int(MeldungsKnöpfe::JaNeinAbbrechen) << 1 << "Abbrechen"
                                           << int(Antwort::Abbrechen) << "Ja";
        QTest::newRow("Wiederholen/Abbrechen") << int(MeldungsKnöpfe::WiederholenAbbrechen) << 1 << "Wiederholen"
                                               << int(Antwort::Wiederholen) << "Wiederholen";
    }
    void meldungAntworten()
    {
        QFETCH(int, knöpfe);
        QFETCH(int, standardKnopf);
        QFETCH(QString, klick);
        QFETCH(int, antwort);
        QFETCH(QString, standard);
        QtUi ui(QStringLiteral("tabulon"));
        Beobachtung b;
        klicke(klick, &b);
        // Meldung blocks in the box's modal loop until the timer queued by klicke clicks a button;
        // the empty last argument keeps the application title.
        const Antwort a = ui.Meldung(QStringLiteral("<b>Datei 'a.mp3'</b>"), MeldungsSymbol::Frage,
                                     static_cast<MeldungsKnöpfe>(knöpfe), standardKnopf, {});
        QCOMPARE(int(a), antwort);
        QCOMPARE(b.titel, QStringLiteral("tabulon"));
        QCOMPARE(b.standard, standard);
        // Texte aus Dateien dürfen nie als HTML gelesen werden.
        QCOMPARE(b.format, Qt::PlainText);
        // The markup appears literally in the text rather than being rendered.
        QCOMPARE(b.text, QStringLiteral("<b>Datei 'a.mp3'</b>"));
    }

    // Solange niemand gefragt werden darf (der Desktop meldet ab), zeigt
    // keine Meldung ein Fenster: ihr Text geht an ohneBenutzer, und es gilt
    // ihr Standardknopf.
    void ohneBenutzer_data()
    {
        QTest::addColumn<int>("knöpfe");
        QTest::addColumn<int>("standardKnopf");
        QTest::addColumn<int>("antwort");
        QTest::newRow("OK") << int(MeldungsKnöpfe::Ok) << 1 << int(Antwort::Ok);
        QTest::newRow("Ja/Nein, Nein als Standard") << int(MeldungsKnöpfe::JaNein) << 2 << int(Antwort::Nein);
        QTest::newRow("Ja/Nein, Ja als Standard") << int(MeldungsKnöpfe::JaNein) << 1 << int(Antwort::Ja);
        QTest::newRow("Ja/Nein/Abbrechen, Abbrechen als Standard")
            << int(MeldungsKnöpfe::JaNeinAbbrechen) << 3 << int(Antwort::Abbrechen);
    }
    void ohneBenutzer()
    {
        QFETCH(int, knöpfe);
        QFETCH(int, standardKnopf);
        QFETCH(int, antwort);
        QtUi ui(QStringLiteral("tabulon"));
        QStringList texte;
        // This hook receives the text instead of a box being shown; Meldung then answers with the
        // default button.
        ui.ohneBenutzer = [&texte](const QString& text) { texte << text; };
        // Erschiene doch ein Fenster, schlösse es dieser Wächter.
        bool gezeigt = false;
        // Watchdog: if a box appears anyway, it clicks the first button so the test cannot hang,
        // and records that a box was shown.
        QTimer wächter;
        wächter.setSingleShot(true);
        QObject::connect(&wächter, &QTimer::timeout, [&gezeigt] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                gezeigt = true;
                box->buttons().first()->click();
            }
        });
        wächter.start(0);
        const Antwort a = ui.Meldung(QStringLiteral("Speichern?"), MeldungsSymbol::Frage,
            static_cast<MeldungsKnöpfe>(knöpfe), standardKnopf, {});
        QVERIFY(!gezeigt);
        QCOMPARE(int(a), antwort);
        // The hook received the text exactly once.
        QCOMPARE(texte, QStringList { QStringLiteral("Speichern?") });
    }

    void eigenerTitel()
    {
        QtUi ui(QStringLiteral("tabulon"));
        Beobachtung b;
        klicke(QStringLiteral("OK"), &b);
        // A non-empty last argument replaces the application title in the window title.
        ui.Meldung(QStringLiteral("x"), MeldungsSymbol::Information, MeldungsKnöpfe::Ok, 1, QStringLiteral("Termin"));
        QCOMPARE(b.titel, QStringLiteral("Termin"));
    }

    // Jede Beschreibung einmal, mit den Mustern, nach denen Qt filtert.
    void filter_data()
    {
        // The input is description|patterns pairs; the Qt form is "description (patterns)", with
        // the patterns separated by spaces instead of semicolons and the pairs joined by ";;".
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("Muster aus dem zweiten Teil")
            << "MP3-Dateien|*.mp3;*.mp2|Alle Dateien|*.*" << "MP3-Dateien (*.mp3 *.mp2);;Alle Dateien (*.*)";
        QTest::newRow("Beschreibung nennt die Muster schon")
            << "Indexdateien (*.kdx)|*.kdx|Alle Dateien (*.*)|*.*" << "Indexdateien (*.kdx);;Alle Dateien (*.*)";
        // A pattern list already named in the description is replaced by the patterns from the
        // second part, so "(*.m3u,*.pls)" becomes "(*.pls *.m3u)".
        QTest::newRow("genannte Muster anders geschrieben")
            << "Alle bekannten Playlisten (*.m3u,*.pls)|*.pls;*.m3u|PLS-Playlisten (*.pls)|*.pls"
            << "Alle bekannten Playlisten (*.pls *.m3u);;PLS-Playlisten (*.pls)";
        // Parentheses without a wildcard are part of the description, so the patterns are still
        // appended.
        QTest::newRow("Klammer ohne Muster bleibt") << "Text (Tabulator)|*.txt" << "Text (Tabulator) (*.txt)";
        QTest::newRow("leer") << QString() << QString();
        // A single part without patterns gives an empty filter, just as an empty input does.
        QTest::newRow("ohne Muster") << "ohne Muster" << QString();
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(QtFilter(filter), qt);
    }

    // Jedes modale Fenster erscheint mittig über dem Fenster, das es öffnete,
    // jedes Mal an derselben Stelle, auch nachdem das Fenster gewandert ist.
    void modaleFensterMittigUeberDemBesitzer()
    {
        QWidget haupt;
        haupt.setGeometry(150, 120, 700, 500);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        QtUi ui(QStringLiteral("tabulon"));
        ui.besitzerSetzen(&haupt);
        // Center of the active modal window, or (-1, -1) when none is open, so a missing window
        // shows up as a wrong point.
        const auto mitte = [] {
            QWidget* w = QApplication::activeModalWidget();
            return w ? w->geometry().center() : QPoint(-1, -1);
        };
        QList<QPoint> gesehen;
        for (int mal = 0; mal < 2; ++mal) {
            QTimer::singleShot(0, [&] {
                gesehen << mitte();
                // Closing ends the modal loop of Meldung, so the next pass of the loop can start.
                QApplication::activeModalWidget()->close();
            });
            ui.Meldung(QStringLiteral("x"), MeldungsSymbol::Information, MeldungsKnöpfe::Ok, 1, {});
        }
        QDialog eigener(&haupt);
        eigener.setModal(true);
        eigener.resize(300, 120);
        // The first exec is centered on the unmoved owner. After that, the owner moves by (40, 30)
        // and the dialog is pushed to (5, 5), so the second exec must be centered on the owner's
        // new position, not on the dialog's last one.
        for (int mal = 0; mal < 2; ++mal) {
            QTimer::singleShot(0, [&] {
                gesehen << mitte();
                eigener.reject();
            });
            eigener.exec();
            // Das zweite Mal über dem gewanderten Fenster, auch wenn der Dialog
            // selbst zuletzt woanders stand.
            haupt.move(haupt.pos() + QPoint(40, 30));
            eigener.move(5, 5);
        }
        // QRect::center uses right = left + width - 1, so m is ((150 + 849) / 2, (120 + 619) / 2)
        // = (499, 369).
        const QPoint m = QRect(150, 120, 700, 500).center();
        // The first three entries (two message boxes, then the first exec) are all m; only the
        // exec after the move is m + (40, 30).
        QCOMPARE(gesehen, (QList<QPoint>{m, m, m, m + QPoint(40, 30)}));

        // Ein Fenster mit eigenem Platz behält ihn.
        QDialog frei(&haupt);
        frei.setModal(true);
        // EigenenPlatzBehalten opts this dialog out of centering, so the geometry set just below
        // stays in place.
        EigenenPlatzBehalten(&frei);
        frei.setGeometry(10, 20, 200, 100);
        QTimer::singleShot(0, [&] {
            gesehen << frei.geometry().topLeft();
            frei.reject();
        });
        frei.exec();
        QCOMPARE(gesehen.last(), QPoint(10, 20));
    }

    // Jede Meldung steht mittig über ihrem Besitzer, auch eine lange, deren
    // Größe erst beim Zeigen feststeht; über einem offenen Dialog über diesem;
    // vor dem ersten Zeigen des Hauptfensters (der Hinweis auf "log.me")
    // mitten auf dem Bildschirm.
    void meldungMittig_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("besitzer");  // "Hauptfenster", "Dialog" oder "versteckt"
        const QString kurz = QStringLiteral("Das Protokoll enthält keine Einträge.");
        const QString email = QStringLiteral(
            "Die von Ihnen angegebene EMail-Adresse 'ich@localhost' ist ungültig oder wurde nicht durch eine "
            "persönliche Adresse ersetzt.\n\nBitte ändern Sie die Adresse in den 'Optionen'.");
        const QString logMe = QStringLiteral(
            "Es wurde eine Datei mit dem Namen 'log.me' im Daten-Ordner gefunden.\n\nProgramm-Aktionen werden nun "
            "in der Protokolldatei 'log.txt' im Ordner '/home/jemand/.local/share/tabulon' gespeichert.\nVersenden "
            "Sie diese Datei bei Fehlern zusammen mit einer Fehler-Beschreibung an den Programm-Autor.");
        QTest::newRow("kurze Meldung über dem Hauptfenster") << kurz << "Hauptfenster";
        QTest::newRow("lange Meldung über dem Hauptfenster") << email << "Hauptfenster";
        QTest::newRow("lange Meldung über einem offenen Dialog") << email << "Dialog";
        QTest::newRow("Hinweis beim Start, Hauptfenster noch versteckt") << logMe << "versteckt";
    }
    void meldungMittig()
    {
        QFETCH(QString, text);
        QFETCH(QString, besitzer);
        QWidget haupt;
        haupt.setGeometry(60, 40, 700, 500);
        // With a hidden owner the reference is the available area of the screen rather than the
        // window.
        if (besitzer != u"versteckt") {
            haupt.show();
            QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        }
        QtUi ui(QStringLiteral("tabulon"));
        ui.besitzerSetzen(&haupt);
        QDialog dialog(&haupt);
        dialog.setModal(true);
        dialog.resize(300, 200);

        QRect box, erwartet;
        const auto meldungZeigen = [&] {
            QTimer::singleShot(0, [&] {
                auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!m)
                    return;
                box = m->geometry();
                // The box's reference is the top-level window of its parent, if that window is
                // visible; otherwise it is the available area of the box's screen.
                QWidget* über = m->parentWidget() ? m->parentWidget()->window() : nullptr;
                erwartet = über && über->isVisible() ? über->geometry() : m->screen()->availableGeometry();
                m->close();
            });
            ui.Meldung(text, MeldungsSymbol::Information, MeldungsKnöpfe::Ok, 1, {});
        };
        // The timer runs inside dialog.exec, so the box opens while the dialog is modal and must
        // center on the dialog at its new place rather than on the main window.
        if (besitzer == u"Dialog") {
            QTimer::singleShot(0, [&] {
                // Der Benutzer hat den Dialog zur Seite gezogen: die Meldung folgt ihm.
                dialog.move(380, 330);
                meldungZeigen();
                QCOMPARE(erwartet, dialog.geometry());
                dialog.reject();
            });
            dialog.exec();
        } else {
            meldungZeigen();
        }
        QVERIFY(box.isValid());
        if (besitzer == u"versteckt")
            QCOMPARE(erwartet, QGuiApplication::primaryScreen()->availableGeometry());
        else if (besitzer == u"Hauptfenster")
            QCOMPARE(erwartet, haupt.geometry());
        // Up to 2 pixels of combined offset are allowed, enough for rounding the center of odd
        // sizes.
        const QPoint abstand = box.center() - erwartet.center();
        QVERIFY2(abstand.manhattanLength() <= 2,
            qPrintable(QStringLiteral("Meldung %1,%2 %3x%4, Mitte um %5,%6 daneben")
                           .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                           .arg(abstand.x()).arg(abstand.y())));
    }

    void mittigUeber_data()
    {
        QTest::addColumn<QRect>("besitzer");
        QTest::addColumn<QSize>("größe");
        QTest::addColumn<QRect>("ziel");
        const QRect schirm(0, 0, 1280, 900);
        // Centered: x = 100 + (600 - 200) / 2 = 300 and y = 100 + (400 - 100) / 2 = 250.
        QTest::newRow("mittig") << QRect(100, 100, 600, 400) << QSize(200, 100) << QRect(300, 250, 200, 100);
        // Centering gives x = 1100 + 100 = 1200, but 1200 + 400 would pass 1280, so x is pulled
        // back to 1280 - 400 = 880; y stays 250.
        QTest::newRow("Besitzer am rechten Rand") << QRect(1100, 100, 600, 400) << QSize(400, 100)
                                                   << QRect(880, 250, 400, 100);
        // Centering gives (-400, -200), which is clamped to the screen's top-left corner (0, 0).
        QTest::newRow("Besitzer links oben hinaus") << QRect(-500, -300, 600, 400) << QSize(400, 200)
                                                     << QRect(0, 0, 400, 200);
        // A window larger than the screen keeps its size and is placed at the screen's origin.
        QTest::newRow("größer als der Bildschirm") << QRect(0, 0, 1280, 900) << QSize(1400, 1000)
                                                    << QRect(0, 0, 1400, 1000);
    }
    void mittigUeber()
    {
        QFETCH(QRect, besitzer);
        QFETCH(QSize, größe);
        QFETCH(QRect, ziel);
        QCOMPARE(MittigÜber(besitzer, größe, QRect(0, 0, 1280, 900)), ziel);
    }

    // Die Ordnerwahl mit Laufwerken: ein Knopf je Laufwerk unter dem
    // Ordnerdialog; ein Klick darauf antwortet mit dem Laufwerk, "Choose" mit
    // dem Ordner, "Cancel" mit nichts.
    void ordnerOderLaufwerk_data()
    {
        QTest::addColumn<QString>("klick");
        QTest::addColumn<QString>("antwort");  // "ORDNER" für den gewählten Ordner
        QTest::newRow("Laufwerk") << "/dev/sr1" << "/dev/sr1";
        QTest::newRow("Ordner") << "ORDNER" << "ORDNER";
        QTest::newRow("Abbrechen") << "ABBRECHEN" << QString();
    }
    void ordnerOderLaufwerk()
    {
        QFETCH(QString, klick);
        QFETCH(QString, antwort);
        // Temporary folder for the "ORDNER" row, so that answer has a real path.
        QTemporaryDir ordner;
        QtUi ui(QStringLiteral("tabulon"));
        QString titel;
        QStringList knöpfe;
        QStringList beschriftungen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            titel = dialog->windowTitle();
            // Drive buttons are told apart from the dialog's own buttons by a text starting with
            // '/'.
            for (QPushButton* k : dialog->findChildren<QPushButton*>())
                if (k->text().startsWith(u'/'))
                    knöpfe << k->text();
            for (QLabel* l : dialog->findChildren<QLabel*>())
                if (l->text().endsWith(QStringLiteral("Laufwerk:")))
                    beschriftungen << l->text();
            auto* leiste = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(leiste);
            QAbstractButton* ziel = nullptr;
            if (klick == u"ORDNER") {
                // Sets the folder first, then presses the dialog's accept button, so the answer is
                // that folder.
                dialog->setDirectory(ordner.path());
                ziel = leiste->button(QDialogButtonBox::Open);
            } else if (klick == u"ABBRECHEN") {
                ziel = leiste->button(QDialogButtonBox::Cancel);
            } else {
                for (QPushButton* k : dialog->findChildren<QPushButton*>())
                    if (k->text() == klick)
                        ziel = k;
            }
            // The target must be visible, so a drive button that exists but is hidden fails the
            // test.
            QVERIFY(ziel && ziel->isVisible());
            QTest::mouseClick(ziel, Qt::LeftButton);
        });
        const std::optional<QString> gewählt
            = ui.OrdnerOderLaufwerkDialog(QStringLiteral("Bitte wählen"), { "/dev/sr0", "/dev/sr1" });
        QCOMPARE(titel, QStringLiteral("Bitte wählen"));
        QCOMPARE(knöpfe, (QStringList { "/dev/sr0", "/dev/sr1" }));
        // Jede Scheibe im Laufwerk, nicht nur eine Audio-CD.
        QCOMPARE(beschriftungen, QStringList { QStringLiteral("CD/DVD im Laufwerk:") });
        // The "ORDNER" placeholder is replaced by the temporary path only after the dialog has
        // run.
        if (antwort == u"ORDNER")
            antwort = ordner.path();
        QCOMPARE(gewählt.value_or(QString()), antwort);
    }

    // Ein Dialog, der speichert, heißt nie "Datei öffnen".
    void speichernTitel_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("gezeigt");
        // The title "Datei öffnen" and an empty title both become "Speichern unter"; any other
        // title is kept.
        QTest::newRow("Titel des Öffnens") << "Datei öffnen" << "Speichern unter";
        QTest::newRow("ohne Titel") << QString() << "Speichern unter";
        QTest::newRow("eigener Titel bleibt") << "Playlist speichern" << "Playlist speichern";
    }
    void speichernTitel()
    {
        QFETCH(QString, titel);
        QFETCH(QString, gezeigt);
        QtUi ui(QStringLiteral("tabulon"));
        QString gesehen;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            gesehen = dialog->windowTitle();
            // Closing the dialog counts as cancelling, so DateiSpeichernDialog returns nullopt.
            dialog->close();
        });
        DateiDialogOptionen o;
        o.titel = titel;
        o.filter = QStringLiteral("Indexdateien (*.kdx)|*.kdx");
        QCOMPARE(ui.DateiSpeichernDialog(o), std::nullopt);
        QCOMPARE(gesehen, gezeigt);
    }

    // Die Schriftauswahl, wie der Benutzer sie sieht: kein Kästchen für
    // Unterstreichen oder Durchstreichen (beides käme nicht zurück), und was er
    // wählt, kommt zurück.
    void schriftAuswahlOhneEffekte()
    {
        QtUi ui(QStringLiteral("tabulon"));
        QFont gewählt;
        bool gesehen = false;
        QTimer::singleShot(0, [&] {
            // Auch wenn eine Prüfung scheitert, schließt der Dialog.
            const auto schließen = qScopeGuard([] {
                if (QWidget* offen = QApplication::activeModalWidget())
                    offen->close();
            });
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("tabulon"));
            // No visible button may be checkable, which would catch an underline or strikeout box
            // shown outside a group.
            for (const QAbstractButton* knopf : dialog->findChildren<QAbstractButton*>())
                QVERIFY2(!knopf->isVisible() || !knopf->isCheckable(), qPrintable(knopf->text()));
            int beispiele = 0;
            for (const QGroupBox* gruppe : dialog->findChildren<QGroupBox*>()) {
                if (!gruppe->isVisible())
                    continue;
                QVERIFY2(gruppe->findChildren<QCheckBox*>().isEmpty(), qPrintable(gruppe->title()));
                // Das Beispiel bleibt zu sehen, hoch genug für seinen Text.
                for (const QLineEdit* beispiel : gruppe->findChildren<QLineEdit*>()) {
                    ++beispiele;
                    QVERIFY(beispiel->isVisible());
                    QVERIFY(beispiel->height() >= beispiel->fontMetrics().height());
                }
            }
            // Exactly one visible sample field is expected across all visible groups.
            QCOMPARE(beispiele, 1);
            QFont f = dialog->currentFont();
            f.setPointSize(12);
            f.setBold(true);
            // After setting 12 pt and bold, gewählt is read back from the dialog, because the
            // dialog may adjust the font it reports.
            dialog->setCurrentFont(f);
            gewählt = dialog->currentFont();
            gesehen = true;
            dialog->accept();
        });
        // The starting font is 8.25 pt with every flag false, so the 12 pt and bold in the answer
        // can only come from the dialog.
        const std::optional<Schrift> s = ui.SchriftDialog(Schrift{QStringLiteral("Sans Serif"), 8.25, false, false, false, false});
        QVERIFY(gesehen);
        QVERIFY(s);
        // The family is compared with the dialog's reported font, not with the starting name.
        QCOMPARE(s->name, gewählt.family());
        QCOMPARE(s->größe, 12.0);
        QCOMPARE(s->fett, gewählt.bold());
        QVERIFY(!s->unterstrichen);
        QVERIFY(!s->durchgestrichen);
    }
};

QTEST_MAIN(tst_QtUi)
#include "tst_QtUi.moc"
