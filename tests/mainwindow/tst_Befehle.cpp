// Die Befehlstabelle des Hauptfensters: jeder Menüpunkt und jeder Verweis hat
// einen Handler oder die Marke "noch nicht gebaut", und was die Marke trägt,
// ist gesperrt, grau und nennt den Grund.
#include "widgets/Bausteine.h"
#include "mainwindow/Befehle.h"
#include "mainwindow/Hauptfenster.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "support/TestUmgebung.h"
#include "common/Einstellungen.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QSet>
#include <QtTest>

namespace {

// Alle Befehlspunkte eines Menübaums: ohne Trennlinien, Untermenüs selbst und Überschriften.
void PunkteSammeln(const QMenu* menü, QList<QAction*>& punkte)
{
    for (QAction* a : menü->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu()) {
            PunkteSammeln(a->menu(), punkte);
            continue;
        }
        punkte.append(a);
    }
}

bool Überschrift(const QString& schlüssel)
{
    for (const MenüPunkt& m : MenüTabelle())
        if (m.schlüssel == schlüssel)
            return !m.aktiviert;
    return false;
}

QList<LinkLabel*> Verweise(frmMain& f)
{
    QList<LinkLabel*> l;
    for (QLabel* q : f.fläche->findChildren<QLabel*>())
        if (auto* v = dynamic_cast<LinkLabel*>(q); v && v->Tag == QLatin1String("htmstyle"))
            l.append(v);
    return l;
}

}  // namespace

class tst_Befehle : public QObject {
    Q_OBJECT

private slots:
    void zerlegen_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("ohne Gruppe") << "cmdInfo" << "cmdInfo" << -1;
        QTest::newRow("Gruppe") << "mnu_dateiladen_datei(10)" << "mnu_dateiladen_datei" << 10;
        QTest::newRow("Gruppe 0") << "mnu_Buchstabensuche_Auswahl(0)" << "mnu_Buchstabensuche_Auswahl" << 0;
        QTest::newRow("keine Zahl") << "x(a)" << "x(a)" << -1;
        QTest::newRow("offene Klammer") << "x(3" << "x(3" << -1;
    }

    void zerlegen()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, name);
        QFETCH(int, index);
        const auto [n, i] = Befehlstabelle::Zerlegen(schluessel);
        QCOMPARE(n, name);
        QCOMPARE(i, index);
    }

    void ausfuehrenNurMitHandler()
    {
        Befehlstabelle t;
        QList<int> gerufen;
        t.Eintragen(QStringLiteral("gruppe"), Befehlstabelle::Handler([&](int i) { gerufen << i; }));
        t.Eintragen(QStringLiteral("einzeln"), [&] { gerufen << 99; });
        t.NochNichtGebaut({"offen"});
        QVERIFY(t.Ausführen(QStringLiteral("gruppe(7)")));
        QVERIFY(t.Ausführen(QStringLiteral("einzeln")));
        QVERIFY(!t.Ausführen(QStringLiteral("offen")));
        QVERIFY(!t.Ausführen(QStringLiteral("unbekannt")));
        QCOMPARE(gerufen, (QList<int>{7, 99}));
        QVERIFY(t.Bekannt(QStringLiteral("offen")) && !t.Gebaut(QStringLiteral("offen")));
        QVERIFY(!t.Bekannt(QStringLiteral("unbekannt")));
        // Wer einen Handler bekommt, verliert die Marke.
        t.Eintragen(QStringLiteral("offen"), [&] { gerufen << 1; });
        QVERIFY(t.NochNichtGebaute().isEmpty());
        QVERIFY(t.Ausführen(QStringLiteral("offen")));
    }

    // Auch wenn die Regeln jeden Punkt freigeben: was noch nicht gebaut ist, bleibt gesperrt.
    void jederMenuepunktHatHandlerOderMarke()
    {
        TestUmgebung t;
        frmMain f(t.p);
        frmMenüs& m = *f.menüs;
        QList<QAction*> punkte;
        for (const MenüPunkt& mp : MenüTabelle())
            if (mp.elternSchlüssel.isEmpty())
                PunkteSammeln(m.Menü(mp.schlüssel), punkte);
        QVERIFY(!punkte.isEmpty());
        QSet<QString> gesehen;
        for (QAction* a : std::as_const(punkte)) {
            const QString name = a->objectName();
            if (Überschrift(name)) {
                QVERIFY2(!a->isEnabled(), qPrintable(name));
                continue;
            }
            QVERIFY2(f.befehle.Bekannt(name), qPrintable(name));
            gesehen.insert(Befehlstabelle::Zerlegen(name).first);
            QVERIFY(m.MenüSetzen(3, name, true));
            QVariant frei;
            QVERIFY(m.MenüLesen(3, name, frei) && frei.toBool());
            const bool gebaut = f.befehle.Gebaut(name);
            // Ein versteckter Punkt gilt auch als gesperrt.
            QVERIFY2(a->isEnabled() == (gebaut && a->isVisible()), qPrintable(name));
            QCOMPARE(a->toolTip() == NochNichtVerfügbarHinweis(), !gebaut);
        }
        // Die Kontextmenü-Regeln schalten frei, aber keinen gesperrten Punkt.
        m.KontextMenüsAnpassen(true);
        QVERIFY(!m.Punkt(QStringLiteral("mnu_song_mitdiesemnamen"))->isEnabled());
        QVERIFY(m.Menü(QStringLiteral("mnu_kontext"))->toolTipsVisible());

        // Jeder Verweis, auch wenn sein Bereich freigegeben ist.
        f.IndexDateiAnzeigen(QStringLiteral("x.kdx"), true);
        const QList<LinkLabel*> verweise = Verweise(f);
        QVERIFY(verweise.size() > 36);
        for (LinkLabel* l : verweise) {
            const QString name = l->objectName();
            QVERIFY2(f.befehle.Bekannt(name), qPrintable(name));
            gesehen.insert(Befehlstabelle::Zerlegen(name).first);
            const bool gebaut = f.befehle.Gebaut(name);
            QVERIFY2(l->isEnabled() == gebaut, qPrintable(name));
            QCOMPARE(l->toolTip() == NochNichtVerfügbarHinweis(), !gebaut);
        }
        // Keine Zeile ohne Punkt oder Verweis (etwa ein verschriebener Name).
        for (const QString& n : f.befehle.NochNichtGebaute())
            QVERIFY2(gesehen.contains(n), qPrintable(n));
        for (const char* n : {"cmdInfo", "mnu_dateiladen_datei", "cmdSucheBuchstabe", "lblIndexDatei"})
            QVERIFY2(gesehen.contains(QString::fromUtf8(n)), n);
    }

    void menuepunktFuehrtSeinenBefehlAus()
    {
        TestUmgebung t;
        frmMain f(t.p);
        f.menüs->Punkt(QStringLiteral("mnu_Buchstabensuche_Auswahl(4)"))->trigger();
        for (int i = 0; i < 6; ++i) {
            QVariant an;
            QVERIFY(f.menüs->MenüLesen(2, QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i), an));
            QCOMPARE(an.toBool(), i == 4);
        }
    }

    // Das Aussehen färbt alle Verweise und gibt ihnen die Hand; ein gesperrter bleibt grau und ohne Hand.
    void gesperrterVerweisBleibtGrau()
    {
        TestUmgebung t;
        t.p.einstellungen.lngEinstellungenFarbeFunktionen = 0x00C00000;
        frmMain f(t.p);
        f.DesignAnwenden();
        const QColor grau = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
        LinkLabel* offen = f.verweise.value(QStringLiteral("cmdAutoDJ"));
        LinkLabel* gebaut = f.verweise.value(QStringLiteral("cmdListeAufräumen"));
        QVERIFY(offen && gebaut);
        QCOMPARE(offen->palette().color(QPalette::Disabled, QPalette::WindowText), grau);
        QVERIFY(gebaut->palette().color(QPalette::Disabled, QPalette::WindowText) != grau);
        QCOMPARE(offen->palette().color(QPalette::Active, QPalette::WindowText), FarbeAlsQColor(0x00C00000));
        QCOMPARE(offen->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(gebaut->cursor().shape(), Qt::PointingHandCursor);
    }

    // Unter der Maus wechselt nur ein gebauter Verweis seine Unterstreichung.
    void gesperrterVerweisReagiertNichtAufDieMaus()
    {
        TestUmgebung t;
        frmMain f(t.p);
        const bool ruhe = t.p.einstellungen.intEinstellungenFunktionenUnterstreichen == 1;
        for (const auto& [name, gebaut] : {std::pair{"cmdAutoDJ", false}, std::pair{"cmdListeAufräumen", true}}) {
            LinkLabel* l = f.verweise.value(QString::fromUtf8(name));
            QEnterEvent betreten(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(l, &betreten);
            QCOMPARE(l->font().underline(), gebaut ? !ruhe : ruhe);
        }
    }

    // Die Liste der Marken: jede Ausbaustufe streicht hier, was sie baut.
    void nochNichtGebaut()
    {
        TestUmgebung t;
        frmMain f(t.p);
        QStringList erwartet{
            "cmdAnhängen", "cmdAudioplayerStarten", "cmdAutoDJ", "cmdAuswählen", "cmdDateiEntfernen",
            "cmdDateienKopierenVerschieben", "cmdDateienLöschen", "cmdEintragAbspielen", "cmdEintragAusführen",
            "cmdEintragAusführenMit", "cmdExportieren", "cmdFelderÄndernStatisch", "cmdIndexStatistik",
            "cmdIndexVerwaltung", "cmdMp3TagAnzeigen", "cmdOptionen", "cmdSucheMehr", "cmdTermine", "cmdUmbenennen",
            "lblIndexDateiUntertitel2", "mnu_kontext_abspielen", "mnu_kontext_ausführen", "mnu_kontext_ausführenmit",
            "mnu_kontext_export", "mnu_kontext_indexentfernen", "mnu_kontext_indexfelder_qualität_ändern",
            "mnu_kontext_indexfelder_ändern", "mnu_kontext_infos", "mnu_kontext_infoslesen", "mnu_kontext_kopieren",
            "mnu_kontext_löschen", "mnu_kontext_playlist", "mnu_kontext_umbenennen", "mnu_kontext_zwausschneiden",
            "mnu_kontext_zwkopieren", "mnu_rechtsklick_optionen", "mnu_song_InfosInternet",
            "mnu_song_allesongsimordner", "mnu_song_allesongsmittitel", "mnu_song_allesongsvonalbum",
            "mnu_song_allesongsvoninterpret", "mnu_song_mitdiesemnamen"};
        std::sort(erwartet.begin(), erwartet.end());
        QCOMPARE(f.befehle.NochNichtGebaute(), erwartet);
    }
};

QTEST_MAIN(tst_Befehle)
#include "tst_Befehle.moc"
