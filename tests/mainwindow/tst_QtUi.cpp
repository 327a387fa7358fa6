// Die Qt-Seite der Oberflächen-Schnittstelle: Knöpfe, Antworten, Filter.
#include "widgets/QtUi.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_QtUi : public QObject {
    Q_OBJECT

    // Klickt im nächsten Meldungsfenster den Knopf mit diesem Text und merkt
    // sich Titel, Text, Textformat und Standardknopf.
    struct Beobachtung {
        QString titel, text, standard;
        QStringList knöpfe;
        Qt::TextFormat format = Qt::AutoText;
    };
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
        const Antwort a = ui.Meldung(QStringLiteral("<b>Datei 'a.mp3'</b>"), MeldungsSymbol::Frage,
                                     static_cast<MeldungsKnöpfe>(knöpfe), standardKnopf, {});
        QCOMPARE(int(a), antwort);
        QCOMPARE(b.titel, QStringLiteral("tabulon"));
        QCOMPARE(b.standard, standard);
        // Texte aus Dateien dürfen nie als HTML gelesen werden.
        QCOMPARE(b.format, Qt::PlainText);
        QCOMPARE(b.text, QStringLiteral("<b>Datei 'a.mp3'</b>"));
    }

    void eigenerTitel()
    {
        QtUi ui(QStringLiteral("tabulon"));
        Beobachtung b;
        klicke(QStringLiteral("OK"), &b);
        ui.Meldung(QStringLiteral("x"), MeldungsSymbol::Information, MeldungsKnöpfe::Ok, 1, QStringLiteral("Termin"));
        QCOMPARE(b.titel, QStringLiteral("Termin"));
    }

    void filter()
    {
        QCOMPARE(QtFilter(QStringLiteral("MP3-Dateien|*.mp3;*.mp2|Alle Dateien|*.*")),
                 QStringLiteral("MP3-Dateien (*.mp3 *.mp2);;Alle Dateien (*.*)"));
        QCOMPARE(QtFilter(QString()), QString());
        QCOMPARE(QtFilter(QStringLiteral("ohne Muster")), QString());
    }
};

QTEST_MAIN(tst_QtUi)
#include "tst_QtUi.moc"
