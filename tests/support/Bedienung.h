#pragma once
// Fenster bedienen wie ein Benutzer. Tasten gehen an das aktive Fenster und
// von dort an das Steuerelement, das den Fokus hat: so laufen sie über
// Fokus-Stellvertreter und Ereignisfilter wie im Programm; eine Taste, die ein
// Test einem Widget direkt zuschickt, überspringt genau das.
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Zeigt das Fenster und macht es zum aktiven, das die Tasten bekommt. (Nicht
// qWaitForWindowActive: das gilt für einen Dialog schon, wenn nur sein
// Besitzer aktiv ist.)
inline bool FensterAktiv(QWidget* fenster)
{
    fenster = fenster->window();
    fenster->show();
    fenster->activateWindow();
    return QTest::qWaitFor([fenster] { return QGuiApplication::focusWindow() == fenster->windowHandle(); });
}

// Macht das Fenster des Steuerelements aktiv und gibt diesem den Fokus.
inline bool FokusSetzen(QWidget* steuerelement)
{
    if (!FensterAktiv(steuerelement))
        return false;
    steuerelement->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() != nullptr;
}

// Eine Taste an das Fenster, das gerade den Fokus hat.
inline void TasteDrücken(Qt::Key taste, Qt::KeyboardModifiers umschalt = Qt::NoModifier)
{
    QWindow* fenster = QGuiApplication::focusWindow();
    QVERIFY2(fenster, "kein Fenster hat den Fokus");
    QTest::keyClick(fenster, taste, umschalt);
}

// Text Zeichen für Zeichen (ASCII) an das Fenster, das gerade den Fokus hat.
inline void TextTippen(const QString& text)
{
    QWindow* fenster = QGuiApplication::focusWindow();
    QVERIFY2(fenster, "kein Fenster hat den Fokus");
    for (const QChar z : text)
        QTest::keyClick(fenster, z.toLatin1());
}

// Klickt in das Feld wie ein Benutzer (in einen Textbereich auf die Fläche,
// die die Maus bekommt) und gibt das Steuerelement zurück, das danach den
// Fokus hat; nullptr, wenn das nicht das Feld oder eines seiner Kinder ist.
inline QWidget* Hineinklicken(QWidget* feld)
{
    feld->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(feld->window()))
        return nullptr;
    auto* textbereich = qobject_cast<QPlainTextEdit*>(feld);
    QTest::mouseClick(textbereich ? textbereich->viewport() : feld, Qt::LeftButton);
    QWidget* fokus = QApplication::focusWidget();
    return fokus == feld || feld->isAncestorOf(fokus) ? fokus : nullptr;
}

// Tippt text in das Feld, wie ein Benutzer: Klick hinein, ans Ende, Tasten an
// das Steuerelement, das den Fokus hat. "\n" ist die Eingabetaste.
inline void Tippen(QWidget* feld, const QString& text)
{
    QWidget* fokus = Hineinklicken(feld);
    QVERIFY2(fokus, "das Feld bekommt den Fokus nicht");
    QTest::keyClick(fokus, Qt::Key_End, Qt::ControlModifier);
    const QStringList zeilen = text.split(u'\n');
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (i > 0)
            QTest::keyClick(fokus, Qt::Key_Return);
        QTest::keyClicks(fokus, zeilen[i]);
    }
}

// Beendet nach der Frist jedes modale Fenster, das dann noch offen ist: ein
// Test, dessen Prüfung im Fenster scheitert, hängt sonst in exec(). Der
// Zeitgeber gehört kontext und endet mit ihm.
inline void ModalNotausgang(QObject* kontext, int ms = 10000)
{
    QTimer::singleShot(ms, kontext, [] {
        for (int i = 0; i < 10; ++i) {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                break;
            d->done(0);
        }
    });
}
