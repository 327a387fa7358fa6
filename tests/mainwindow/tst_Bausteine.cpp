// Texte in entworfene Plätze einpassen: einzelne Beschriftungen, Reihen,
// die Buchstabenleiste; dazu das Hauptfenster und der Tipp mit diesen Helfern.
#include "mainwindow/frmHinweise.h"
#include "mainwindow/frmMain.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QtTest>

namespace {

// A fixed font family and size, so all widths measured in these tests depend only on the point
// size.
QFont Grundschrift(qreal punkte)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(punkte);
    return f;
}

}  // namespace

class tst_Bausteine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Wie das Programm: 8 Punkt, für die die Fenster entworfen sind.
        QApplication::setFont(Grundschrift(8));
    }

    void schriftEinpassen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("entwurf");
        QTest::addColumn<QList<qreal>>("anteile");  // Breiten nacheinander, als Anteil der Breite im Entwurf
        QTest::addColumn<qreal>("vonAussen");       // Größe, die jemand vor dem letzten Einpassen setzt (0: keine)
        QTest::addColumn<qreal>("erwartet");        // -1: kleiner als der Entwurf, größtmöglich passend

        // The leading space is part of the measured text width.
        const QString text = QStringLiteral(" Index durchsuchen");
        QTest::newRow("passender Text bleibt") << text << 8.0 << QList<qreal>{1.0} << 0.0 << 8.0;
        // At 0.88 of the natural width no exact size is given; the -1 asks for the general check
        // that the result is the largest size that fits.
        QTest::newRow("zu breiter Text wird kleiner, bis er passt") << text << 8.0 << QList<qreal>{0.88} << 0.0 << -1.0;
        // Even at a fifth of the width, the font is expected to stop at 6.5 points.
        QTest::newRow("nie unter das Mindestmaß") << text << 8.0 << QList<qreal>{0.2} << 0.0 << 6.5;
        QTest::newRow("negative Breite") << text << 8.0 << QList<qreal>{-1.0} << 0.0 << 6.5;
        // Two calls: the first shrinks the font, the second at full width is expected to bring
        // back the designed 8 points.
        QTest::newRow("wächst zurück, wenn wieder Platz ist") << text << 8.0 << QList<qreal>{0.2, 1.0} << 0.0 << 8.0;
        // A design already smaller than the floor stays at its own 6 points and is not raised.
        QTest::newRow("kleiner entworfene Schrift bleibt") << text << 6.0 << QList<qreal>{0.2} << 0.0 << 6.0;
        // Just before the second call the font is set to 10 points from outside. With five times
        // the room, that 10 is expected to be kept as the new design instead of returning to 8.
        QTest::newRow("von außen gesetzte Schrift gilt als neuer Entwurf")
            << text << 8.0 << QList<qreal>{0.2, 5.0} << 10.0 << 10.0;
        QTest::newRow("leerer Text") << QString() << 8.0 << QList<qreal>{1.0} << 0.0 << 8.0;
    }

    void schriftEinpassen()
    {
        QFETCH(QString, text);
        QFETCH(qreal, entwurf);
        QFETCH(QList<qreal>, anteile);
        QFETCH(qreal, vonAussen);
        QFETCH(qreal, erwartet);

        QWidget eltern;
        QLabel l(text, &eltern);
        l.setFont(Grundschrift(entwurf));
        // Measured once at the design size; every width in the loop is a fraction of this value,
        // truncated to whole pixels.
        const int natürlich = l.sizeHint().width();
        int breite = 0;
        qreal größe = 0;
        for (int i = 0; i < anteile.size(); ++i) {
            // The outside size is set just before the last call only, so the earlier calls work
            // from the original design.
            if (i == anteile.size() - 1 && vonAussen > 0)
                l.setFont(Grundschrift(vonAussen));
            breite = int(natürlich * anteile[i]);
            größe = SchriftEinpassen(&l, breite);
        }
        // The returned size must equal the size actually applied to the label.
        QCOMPARE(größe, l.font().pointSizeF());
        if (erwartet > 0) {
            QCOMPARE(größe, erwartet);
        } else {
            // The -1 case: smaller than the design, at least the floor, the text fits, and 0.25
            // points more would not fit. This shows that the fitting searches in quarter-point
            // steps.
            QVERIFY(größe < entwurf && größe >= MindestPunkte);
            QVERIFY(l.sizeHint().width() <= breite);
            QLabel größer(text);
            größer.setFont(Grundschrift(größe + 0.25));
            QVERIFY(größer.sizeHint().width() > breite);  // die größte Stufe, die passt
        }
    }

    void reiheEinpassen_data()
    {
        QTest::addColumn<qreal>("anteil");  // verfügbare Strecke als Anteil der Reihe im Entwurf
        QTest::addColumn<QString>("erwartet");

        QTest::newRow("Reihe passt: Schrift bleibt") << 1.0 << "gleich";
        QTest::newRow("zu breite Reihe wird gemeinsam kleiner") << 0.85 << "kleiner";
        QTest::newRow("viel zu schmal: Mindestmaß") << 0.1 << "minimum";
        // A negative share puts the right edge left of the left edge, which is expected to give
        // the minimum size.
        QTest::newRow("rechts vor links") << -0.5 << "minimum";
    }

    void reiheEinpassen()
    {
        QFETCH(qreal, anteil);
        QFETCH(QString, erwartet);

        QWidget eltern;
        eltern.setFont(Grundschrift(8));
        QLabel a(QStringLiteral("Suche löschen"), &eltern), b(QStringLiteral("Erweitert..."), &eltern);
        // Both labels start on the same line, 78 pixels down and 15 high; after fitting they must
        // keep that line and height.
        a.setGeometry(0, 78, 63, 15);
        b.setGeometry(77, 78, 57, 15);
        const int links = 10, abstand = 3;
        // The row width is measured at the design size: both natural widths plus one gap.
        const int reihe = a.sizeHint().width() + abstand + b.sizeHint().width();
        const int rechts = links + int(reihe * anteil);

        // The nullptr in the list is expected to be skipped without leaving a gap or crashing.
        ReiheEinpassen({&a, nullptr, &b}, links, rechts, abstand);

        // Both labels get one common size, so the whole row shrinks together rather than each
        // label on its own.
        QCOMPARE(a.font().pointSizeF(), b.font().pointSizeF());
        const qreal größe = a.font().pointSizeF();
        if (erwartet == QLatin1String("gleich"))
            QCOMPARE(größe, 8.0);
        else if (erwartet == QLatin1String("minimum"))
            QCOMPARE(größe, MindestPunkte);
        else
            QVERIFY(größe < 8.0 && größe > MindestPunkte);
        // At the minimum the row may still overflow, so only the other cases require it to end
        // before the right edge.
        if (erwartet != QLatin1String("minimum"))
            QVERIFY(b.geometry().right() < rechts);
        // Aneinandergereiht, so breit wie der Text, auf ihrer Zeile.
        QCOMPARE(a.geometry(), QRect(links, 78, a.sizeHint().width(), 15));
        // The second label starts one pixel after the first one's right edge plus the gap;
        // QRect::right() is the last pixel inside.
        QCOMPARE(b.geometry(), QRect(a.geometry().right() + 1 + abstand, 78, b.sizeHint().width(), 15));
    }

    void spalteVerteilen_data()
    {
        QTest::addColumn<int>("höhe");
        QTest::addColumn<bool>("luftMöglich");  // passen Großbuchstaben mit zwei Pixeln Luft?

        QTest::newRow("Buchstabenleiste des Hauptfensters") << 302 << true;
        QTest::newRow("viel Platz: nicht größer als die Grundschrift") << 900 << true;
        QTest::newRow("zu eng: Mindestgröße, Zeilen lückenlos") << 100 << false;
        QTest::newRow("keine Höhe: nichts ändert sich") << 0 << false;
        QTest::newRow("negative Höhe: nichts ändert sich") << -20 << false;
    }

    void spalteVerteilen()
    {
        QFETCH(int, höhe);
        QFETCH(bool, luftMöglich);

        QWidget eltern;
        eltern.setFont(Grundschrift(8));
        QList<QLabel*> zeilen;
        // 36 one-character labels, all starting at the same 17 by 9 rectangle.
        const QString zeichen = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        for (const QChar c : zeichen) {
            auto* l = new QLabel(QString(c), &eltern);
            l->setGeometry(4, 0, 17, 9);
            zeilen.append(l);
        }
        // One label is underlined to check that the distribution keeps each label's own font
        // attributes.
        QFont unterstrichen = zeilen[3]->font();
        unterstrichen.setUnderline(true);
        zeilen[3]->setFont(unterstrichen);
        // The nullptr is inserted before the call to check that it is skipped, and removed
        // afterwards so the checks see only labels.
        zeilen.insert(5, nullptr);
        const QRect bereich(0, 2, 25, höhe);

        SpalteVerteilen(zeilen, bereich);
        zeilen.removeAll(nullptr);

        // A height of zero or less must leave every label exactly where it was.
        if (höhe <= 0) {
            for (QLabel* l : zeilen)
                QCOMPARE(l->geometry(), QRect(4, 0, 17, 9));
            return;
        }
        // The average share of each row; 302 pixels over 36 labels gives about 8.39.
        const double teilung = double(höhe) / zeilen.size();
        int oben = bereich.top();
        // Labels are stacked from the top of the area without gaps, each as wide as the area and
        // centred. Their heights may differ by a pixel, but together they end exactly at the
        // area's bottom.
        for (QLabel* l : zeilen) {
            QCOMPARE(l->geometry(), QRect(bereich.left(), oben, bereich.width(), l->height()));
            QCOMPARE(l->alignment(), Qt::AlignCenter);
            QCOMPARE(l->font().pixelSize(), zeilen[0]->font().pixelSize());
            oben += l->height();
        }
        QCOMPARE(oben, bereich.bottom() + 1);  // lückenlos, ohne Überlappung
        QVERIFY(zeilen[3]->font().underline());
        QVERIFY(!zeilen[4]->font().underline());
        // All labels share one pixel size. It is no larger than the parent's font and no smaller
        // than 6. It is 6 exactly when capitals cannot get two pixels of space within a row.
        const int px = zeilen[0]->font().pixelSize();
        QVERIFY(px <= QFontInfo(eltern.font()).pixelSize());
        QVERIFY(px >= 6);
        if (luftMöglich)
            QVERIFY(QFontMetrics(zeilen[0]->font()).capHeight() + 2 <= teilung);
        else
            QCOMPARE(px, 6);
    }

    void hauptfensterTextePassen()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        // The two headings plus every link except lblIndexDateiUntertitel2, which is not checked
        // here.
        QList<QLabel*> texte{haupt.lblAktionenÜberschrift, haupt.lblSucheÜberschrift};
        for (LinkLabel* l : std::as_const(haupt.verweise))
            if (l != haupt.lblIndexDateiUntertitel2)
                texte.append(l);
        for (QLabel* l : std::as_const(texte)) {
            // Labels without an object name are reported by their text in failure messages.
            const QString name = l->objectName().isEmpty() ? l->text() : l->objectName();
            QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(name));
            QVERIFY2(l->geometry().right() < l->parentWidget()->width(), qPrintable(name));
            QVERIFY2(l->font().pointSizeF() >= MindestPunkte, qPrintable(name));
        }
        // Die Überschrift endet vor dem Schalter rechts daneben.
        QVERIFY(haupt.lblSucheÜberschrift->geometry().right() < haupt.imgBildXP2->x());
        // Die Buchstaben stehen zu zweit in einer Zeile, überlappen sich nicht und
        // enden vor "anp."; jeder ist lesbar groß und mit der Maus zu treffen.
        const QList<LinkLabel*>& z = haupt.cmdSucheBuchstabe;
        // Letters come in pairs. An odd index sits directly right of its partner on the same line;
        // an even index starts a new line under the line two entries earlier, at the first
        // letter's x.
        for (int i = 0; i < z.size(); ++i) {
            const QString name = z[i]->text();
            if (i % 2 == 1) {
                QCOMPARE(z[i]->y(), z[i - 1]->y());
                QCOMPARE(z[i]->x(), z[i - 1]->geometry().right() + 1);
                QVERIFY2(z[i]->geometry().right() < haupt.fraSucheBuchstaben->width(), qPrintable(name));
            } else if (i > 0) {
                QCOMPARE(z[i]->x(), z[0]->x());
                QCOMPARE(z[i]->y(), z[i - 2]->geometry().bottom() + 1);
            }
            // Each letter must keep a clickable size of at least 12 by 14 pixels and a 9-pixel
            // font, and its text must fit its width.
            QVERIFY2(z[i]->width() >= 12 && z[i]->height() >= 14, qPrintable(name));
            QVERIFY2(z[i]->font().pixelSize() >= 9, qPrintable(name));
            QVERIFY2(QFontMetrics(z[i]->font()).horizontalAdvance(name) <= z[i]->width(), qPrintable(name));
        }
        QVERIFY(z.last()->geometry().bottom() < haupt.cmdSucheBuchstabeEinstellen->y());
    }

    void tippKontrollkaestchenPasst()
    {
        TestUmgebung t;
        frmHinweise h(t.p, nullptr);
        // Eine breitere Schrift als im Entwurf: das Fenster gibt dem Text den Platz.
        h.setFont(Grundschrift(11));
        // Layout sizes are only final once the window has been shown and exposed.
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QVERIFY(h.chkWiederZeigen->width() >= h.chkWiederZeigen->sizeHint().width());
        QVERIFY(h.width() >= 4935 / 15 + 30);
        h.hide();
    }
};

QTEST_MAIN(tst_Bausteine)
#include "tst_Bausteine.moc"
