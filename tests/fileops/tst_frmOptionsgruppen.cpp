// Optionsfelder (und Seitenknöpfe, die wie sie wirken) in jedem Dialog, der
// welche hat, mit der Maus bedient: ein Klick auf das gewählte Feld lässt es
// gewählt, ein Klick auf ein anderes wählt dieses; danach hat seine Gruppe
// genau ein gewähltes Feld, und keine andere Gruppe hat sich geändert. Qt
// zählt alle sich selbst ausschließenden Knöpfe unter einem Eltern-Fenster als
// eine Gruppe, auch die in einem Rahmen darin: ein gewähltes Feld im Rahmen
// ließ so das gewählte außen abwählen. Mit TABULON_FORMBILDER legt der Test
// Bilder der Dialoge vor und nach den Klicks ab.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "events/frmTerminUeberwachungTermin.h"
#include "fileops/frmExportieren.h"
#include "fileops/frmKopieren.h"
#include "fileops/frmUmbenennen.h"
#include "index/IndexLaden.h"
#include "index/frmIndexHinzufuegen.h"
#include "index/frmIndexOptionen.h"
#include "search/frmSortieren.h"
#include "settings/frmOptionen.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Gruppe = QList<QAbstractButton*>;

// Ein gezeigter Dialog und seine Gruppen, wie der Entwurf sie meint.
struct Dialog {
    std::unique_ptr<QWidget> fenster;
    QList<Gruppe> gruppen;
};

// Wo ein Benutzer klickt: auf den Kreis eines Optionsfelds (die Mitte eines
// breit gezogenen Felds kann neben seinem Text liegen und träfe nichts), auf
// die Mitte eines Knopfs.
QPoint Klickpunkt(QAbstractButton* k)
{
    if (!qobject_cast<QRadioButton*>(k))
        return k->rect().center();
    QStyleOptionButton o;
    o.initFrom(k);
    o.text = k->text();
    return k->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &o, k).center();
}

QString Wahl(const QList<Gruppe>& gruppen)
{
    QStringList gewählt;
    for (const Gruppe& g : gruppen)
        for (QAbstractButton* k : g)
            if (k->isChecked())
                gewählt << k->text();
    return gewählt.join(QStringLiteral(" | "));
}

qsizetype Gewählte(const Gruppe& g)
{
    return std::count_if(g.begin(), g.end(), [](QAbstractButton* k) { return k->isChecked(); });
}

Gruppe Knöpfe(std::initializer_list<QAbstractButton*> k)
{
    return Gruppe(k);
}

template <std::size_t N, class K> Gruppe Knöpfe(K* const (&k)[N])
{
    return Gruppe(std::begin(k), std::end(k));
}

Dialog Exportieren(TestUmgebung& u, qint16 modus)
{
    u.p.einstellungen.intEinstellungenExportModus = modus;
    u.p.einstellungen.intEinstellungenExportUntermodus = 2;
    u.p.einstellungen.strEinstellungenExportDatei = u.pfad(QStringLiteral("liste.csv"));
    auto f = std::make_unique<frmExportieren>(u.p, nullptr);
    if (!ExportierenVorbereiten(u.p, *f, Feld<qint32> { 1 }))
        return {};
    QList<Gruppe> g { Knöpfe({ f->optText, f->optHtml, f->optPlayliste, f->optZwischenablage }) };
    if (modus == 0)
        g << Knöpfe({ f->optTextKomma, f->optTextSemikolon, f->optTextTabulator, f->optTextLeerzeichen });
    return { std::move(f), g };
}

Dialog Kopieren(TestUmgebung& u)
{
    auto f = std::make_unique<frmKopieren>(u.p, nullptr);
    Gruppe g = Knöpfe({ f->optVerschieben, f->optKopieren });
    return { std::move(f), { g } };
}

Dialog Umbenennen(TestUmgebung& u)
{
    auto f = std::make_unique<frmUmbenennen>(u.p, nullptr);
    f->lstFunktionen->setCurrentRow(3); // "Schreibweise des Dateinamens ändern"
    Gruppe g = Knöpfe({ f->optGrossschreibung, f->optKleinschreibung, f->optKleinErstenGross, f->optKleinWörterGross });
    return { std::move(f), { g } };
}

Dialog Sortieren(TestUmgebung& u)
{
    auto f = std::make_unique<frmSortieren>(u.p, nullptr);
    Gruppe g = Knöpfe({ f->optAufsteigend, f->optAbsteigend });
    return { std::move(f), { g } };
}

Dialog TerminÜberwachung(TestUmgebung& u)
{
    auto f = std::make_unique<frmTerminÜberwachungTermin>(u.p, nullptr);
    TerminBenachrichtigung b;
    b.text = QStringLiteral("Geburtstag");
    b.wiederkehrend = true;
    b.nächstes = QStringLiteral("24.12.2004 10:00:00");
    b.hinweis = QStringLiteral("Die nächste Benachrichtigung erfolgt am 24.12.2004.");
    f->Vorbereiten(b);
    Gruppe g = Knöpfe({ f->optBenachrichtigenNicht, f->optBenachrichtigenWieHinterlegt, f->optBenachrichtigenEingabe });
    return { std::move(f), { g } };
}

struct IndexOptionenFenster : frmIndexOptionen {
    // Die Anbindung lebt so lange wie der Dialog, der sie hält.
    std::unique_ptr<IndexDateiAnbindung> anbindung;
    IndexOptionenFenster(TestUmgebung& u, std::unique_ptr<IndexDateiAnbindung> a)
        : frmIndexOptionen(u.p, *a, nullptr)
        , anbindung(std::move(a))
    {
    }
};

Dialog IndexOptionen(TestUmgebung& u)
{
    IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
    auto a = std::make_unique<IndexDateiAnbindung>(u.p.indexOptionen, u.p.ereignisse);
    auto f = std::make_unique<IndexOptionenFenster>(u, std::move(a));
    f->optOptionen[2]->click(); // die Seite mit dem Doppelklick
    Gruppe doppelklick = Knöpfe({ f->optDoppelklickMediaPlayer, f->optDoppelklickID3,
        f->optDoppelklickStandardPlayerPlaylist, f->optDoppelklickAusführen });
    Gruppe seiten = Knöpfe(f->optOptionen);
    return { std::move(f), { doppelklick, seiten } };
}

Dialog IndexHinzufügen(TestUmgebung& u)
{
    auto f = std::make_unique<frmIndexHinzufügen>(u.p, nullptr);
    Gruppe g = Knöpfe(f->optVerschieben);
    return { std::move(f), { g } };
}

Dialog Optionen(TestUmgebung& u)
{
    auto f = std::make_unique<frmOptionen>(u.p, nullptr);
    Gruppe g = Knöpfe(f->optOptionen);
    return { std::move(f), { g } };
}

const QList<std::pair<const char*, std::function<Dialog(TestUmgebung&)>>>& Dialoge()
{
    static const QList<std::pair<const char*, std::function<Dialog(TestUmgebung&)>>> d {
        { "Exportieren, Text mit Trennzeichen", [](TestUmgebung& u) { return Exportieren(u, 0); } },
        { "Exportieren, HTML", [](TestUmgebung& u) { return Exportieren(u, 1); } },
        { "Exportieren, Playliste", [](TestUmgebung& u) { return Exportieren(u, 2); } },
        { "Kopieren/Verschieben", Kopieren },
        { "Umbenennen, Schreibweise", Umbenennen },
        { "Sortieren", Sortieren },
        { "Terminüberwachung, wiederkehrend", TerminÜberwachung },
        { "Index-Optionen, Doppelklick und Seiten", IndexOptionen },
        { "Index hinzufügen", IndexHinzufügen },
        { "Optionen, Seiten", Optionen },
    };
    return d;
}

} // namespace

class tst_frmOptionsgruppen : public QObject {
    Q_OBJECT

private slots:
    void gewaehltesBleibtGewaehlt_data()
    {
        QTest::addColumn<int>("dialog");
        for (qsizetype i = 0; i < Dialoge().size(); ++i)
            QTest::newRow(Dialoge()[i].first) << int(i);
    }
    void gewaehltesBleibtGewaehlt()
    {
        QFETCH(int, dialog);
        TestUmgebung u;
        Dialog d = Dialoge()[dialog].second(u);
        QVERIFY(d.fenster);
        QVERIFY(!d.gruppen.isEmpty());
        d.fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.fenster.get()));
        const QString bild = QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('-'));
        FormBild(d.fenster.get(), QStringLiteral("Optionsgruppen ") + bild + QStringLiteral(" vorher"));

        const auto klicken = [&](QAbstractButton* k) {
            QVERIFY2(k->isVisible(), qPrintable(k->text()));
            QTest::mouseClick(k, Qt::LeftButton, {}, Klickpunkt(k));
        };
        for (const Gruppe& g : std::as_const(d.gruppen)) {
            QVERIFY(g.size() >= 2);
            // Ohne Wahl wählt der erste Klick.
            if (Gewählte(g) == 0) {
                klicken(g.first());
                QVERIFY2(g.first()->isChecked(), qPrintable(g.first()->text()));
            }
            QCOMPARE(Gewählte(g), 1);
            QAbstractButton* gewählt = *std::find_if(g.begin(), g.end(), [](auto* k) { return k->isChecked(); });
            const QString vorher = Wahl(d.gruppen);

            // Der Klick auf das gewählte Feld ändert nichts, auch nicht zweimal.
            for (int mal = 1; mal <= 2; ++mal) {
                klicken(gewählt);
                if (mal == 1 && &g == &d.gruppen.first())
                    FormBild(d.fenster.get(),
                        QStringLiteral("Optionsgruppen ") + bild + QStringLiteral(" nach dem Klick auf das Gewählte"));
                QVERIFY2(gewählt->isChecked(), qPrintable(gewählt->text()));
                QCOMPARE(Gewählte(g), 1);
                QCOMPARE(Wahl(d.gruppen), vorher);
            }

            // Ein anderes wählt dieses, ein zweiter Klick darauf lässt es
            // gewählt; zurück zum ersten stellt die alte Wahl wieder her.
            QAbstractButton* anderes = g[(g.indexOf(gewählt) + 1) % g.size()];
            for (int mal = 1; mal <= 2; ++mal) {
                klicken(anderes);
                QVERIFY2(anderes->isChecked(), qPrintable(anderes->text()));
                QVERIFY(!gewählt->isChecked());
                QCOMPARE(Gewählte(g), 1);
            }
            klicken(gewählt);
            QCOMPARE(Wahl(d.gruppen), vorher);
        }
        FormBild(d.fenster.get(), QStringLiteral("Optionsgruppen ") + bild + QStringLiteral(" nachher"));
    }
};

QTEST_MAIN(tst_frmOptionsgruppen)
#include "tst_frmOptionsgruppen.moc"
