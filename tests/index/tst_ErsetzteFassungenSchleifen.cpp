// Viele Speichern mehrerer Sitzungen auf einer Indexdatei: Die Kopien
// ersetzter Fassungen bleiben begrenzt, und nichts, was eine Sitzung mit
// "Gespeichert" schrieb (Einträge, Erinnerungen, Optionen), geht dabei
// verloren. Hier zählt, was die Dateien halten, nicht, was einen Absturz
// übersteht: die Speichern laufen ohne fsync (AufPlatteBringen).
#include "events/EreignisEintrag.h"
#include "index/ErsetzteFassungenAufbau.h"
#include "platform/System.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Was eine Fassung hält, so wie die Tests es vergleichen: Einträge als
// "Medium|Pfad", Erinnerungen nach ihrem Text, und die Option "Nicht bei".
struct Stand {
    QSet<QString> einträge;
    QSet<QString> erinnerungen;
    QSet<QString> nichtBei;

    Stand& operator+=(const Stand& s)
    {
        einträge += s.einträge;
        erinnerungen += s.erinnerungen;
        nichtBei += s.nichtBei;
        return *this;
    }
};

Stand StandVon(const Aufbau& x)
{
    Stand s;
    s.einträge = Schlüssel(x.u.p.index);
    for (qint32 i = 1; i <= x.ereignisse.EreignisAnzahl; ++i)
        s.erinnerungen << x.ereignisse.Ereignisse[i].strBeschreibung;
    s.nichtBei << x.optionen.SyncNichtBei;
    return s;
}

// Was die Indexdatei der Sitzung und alle Kopien neben ihr beim Laden halten.
Stand StandÜberall(const Aufbau& x)
{
    Stand da;
    for (const QString& pfad : QStringList { x.pfad } + Kopien(x)) {
        Aufbau c(pfad);
        if (c.laden())
            da += StandVon(c);
    }
    return da;
}

void ErinnerungAnfügen(Aufbau& x, const QString& text)
{
    EreignisEintrag& t = x.ereignisse.Ereignisse[EreignisAnfügen(x.ereignisse)];
    t.strBeschreibung = text;
    t.strEingerichtetAm = JetztText(x.u.uhr);
    x.u.p.index.IndexGeändert = true;
}

// Was soll hält und da nicht.
QStringList Fehlend(const Stand& soll, const Stand& da)
{
    return (soll.einträge - da.einträge).values() + (soll.erinnerungen - da.erinnerungen).values()
        + (soll.nichtBei - da.nichtBei).values();
}

} // namespace

class tst_ErsetzteFassungenSchleifen : public QObject {
    Q_OBJECT

    int (*aufPlatte_)(int) = nullptr;

private slots:
    void initTestCase()
    {
        aufPlatte_ = AufPlatteBringen;
        AufPlatteBringen = [](int) { return 0; };
    }
    void cleanupTestCase() { AufPlatteBringen = aufPlatte_; }

    // Zwei Sitzungen halten je ihren eigenen Stand (Einträge, eine
    // Erinnerung, eine Option) und speichern abwechselnd: jede ersetzt die
    // Fassung der anderen, die als Kopie bleibt. Eine Kopie, die nur hält,
    // was eine neuere Kopie oder die Indexdatei hält, geht: nach 150 Speichern
    // liegen höchstens zehn Kopien neben der Indexdatei, und die zuletzt
    // ersetzte Fassung ist darunter.
    void abwechselndGespeichertBleibenDieKopienBegrenzt()
    {
        ZweiSitzungen s;
        EigeneEinträge(s.a, "a", 3);
        EigeneEinträge(s.b, "b", 2);
        for (Aufbau* x : { &s.a, &s.b }) {
            ErinnerungAnfügen(*x, "Erinnerung " + x->u.p.index.IndexPfade[1]);
            x->optionen.SyncNichtBei = x->u.p.index.IndexPfade[1];
        }
        for (int i = 0; i < 150; ++i) {
            s.a.u.uhr.vorstellen(60);
            s.b.u.uhr.vorstellen(60);
            Aufbau& x = i % 2 == 0 ? s.a : s.b;
            x.u.p.index.IndexGeändert = true;
            QCOMPARE(x.speichern(), SpeicherErgebnis::Gespeichert);
        }
        const QStringList kopien = Kopien(s.a);
        QVERIFY2(kopien.size() <= 10, qPrintable(QString::number(kopien.size()) + " Kopien"));
        QCOMPARE(Schlüssel(s.a.pfad), Schlüssel(s.b.u.p.index));
        bool fassungVonA = false;
        for (const QString& kopie : kopien)
            fassungVonA |= Schlüssel(kopie) == Schlüssel(s.a.u.p.index);
        QVERIFY(fassungVonA);
    }

    // Zwei oder drei Sitzungen speichern in zufälliger Folge, manche laden
    // vorher neu; jede fügt einen Eintrag oder eine Erinnerung hinzu oder
    // ändert eine Option. Die dritte legt dieselben Pfade an wie die erste,
    // doch auf einem Wechselmedium: sie sind andere Einträge. Jeder Eintrag
    // und jede Erinnerung, die eine Sitzung mit "Gespeichert" schrieb, steht
    // danach in der Indexdatei oder einer Kopie, die blieb; ebenso jeder Wert
    // der Option, den eine Sitzung speicherte und den seitdem keine Sitzung
    // geändert hat, die ihn hielt (geladen oder selbst gesetzt). Auch wenn
    // die Uhren der Sitzungen nach dem echten Jetzt gehen und eine zehn Tage
    // vor: für sie ist keine Kopie alt, die eine andere eben anlegte.
    void keinGespeicherterEintragGehtVerloren_data()
    {
        QTest::addColumn<quint32>("saat");
        QTest::addColumn<int>("sitzungen");
        QTest::addColumn<int>("vorTage"); // sonst gehen die Uhren vom 24.12.2003 an
        for (const quint32 saat : { 1u, 2u, 3u, 4u })
            QTest::addRow("Saat %u, %d Sitzungen", saat, saat % 2 ? 3 : 2) << saat << (saat % 2 ? 3 : 2) << 0;
        QTest::addRow("Saat 1, 3 Sitzungen nach dem echten Jetzt, eine zehn Tage vor") << 1u << 3 << 10;
    }
    void keinGespeicherterEintragGehtVerloren()
    {
        QFETCH(quint32, saat);
        QFETCH(int, sitzungen);
        QFETCH(int, vorTage);
        QRandomGenerator zufall(saat);
        ZweiSitzungen s;
        Aufbau c;
        DritteSitzung(s, c);
        QList<Aufbau*> alle { &s.a, &s.b, &c };
        alle.resize(sitzungen);
        if (vorTage) {
            const QDateTime echt = QDateTime::currentDateTime();
            for (Aufbau* x : alle)
                x->u.uhr.stellen(x == alle.back() ? echt.addDays(vorTage) : echt);
        }
        // c legt dieselben Pfade wie a an, auf einem Wechselmedium.
        const QStringList namen { "a", "b", "a" };
        EigeneEinträge(s.a, "a", 2);
        EigeneEinträge(s.b, "b", 2);
        EigeneEinträge(c, "a", 2, "CD-1");
        Stand gespeichert;
        QList<int> neu(sitzungen, 0);
        for (int schritt = 0; schritt < 60; ++schritt) {
            const qint64 sekunden = zufall.bounded(1, 600);
            for (Aufbau* x : alle)
                x->u.uhr.vorstellen(sekunden);
            const int k = int(zufall.bounded(sitzungen));
            Aufbau& x = *alle[k];
            if (zufall.bounded(3) == 0 && DateiExistiert(x.pfad))
                QVERIFY(x.laden());
            const int n = neu[k]++;
            switch (zufall.bounded(4)) {
            case 0:
                ErinnerungAnfügen(x, QStringLiteral("Erinnerung %1 %2").arg(k).arg(n));
                break;
            case 1:
                gespeichert.nichtBei.remove(x.optionen.SyncNichtBei);
                x.optionen.SyncNichtBei = QStringLiteral("Sitzung %1, %2").arg(k).arg(n);
                x.u.p.index.IndexGeändert = true;
                break;
            default:
                EintragAnhängen(x, QStringLiteral("/%1/neu %2.mp3").arg(namen[k]).arg(n), k == 2 ? "CD-1" : "");
            }
            x.u.ui.meldungen.clear();
            if (x.speichern() == SpeicherErgebnis::Gespeichert)
                gespeichert += StandVon(x);
            QCOMPARE(x.u.ui.meldungen.size(), x.u.ui.unerwarteteFragen);
            x.u.ui.unerwarteteFragen = 0;
        }
        const QStringList fehlt = Fehlend(gespeichert, StandÜberall(s.a));
        QVERIFY2(fehlt.isEmpty(), qPrintable(fehlt.join(", ")));
        QVERIFY(Kopien(s.a).size() < 60);
    }
};

QTEST_GUILESS_MAIN(tst_ErsetzteFassungenSchleifen)
#include "tst_ErsetzteFassungenSchleifen.moc"
