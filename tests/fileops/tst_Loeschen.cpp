// Löschen, Papierkorb und Entfernen aus dem Index: was gehen soll, geht; was
// scheitert oder abgebrochen wird, bleibt mit seinem Eintrag.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "fileops/Loeschen.h"
#include "support/Dateihilfen.h"
#include "support/EigenerPapierkorb.h"
#include "support/Einhaengen.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <unistd.h>

namespace {

void Einrichten(TestUmgebung& u)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
    u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
}

// Legt die Dateien an (ein Name mit "-" am Anfang bleibt eine fehlende Datei) und trägt sie ein.
QStringList Eintragen(TestUmgebung& u, const QStringList& namen)
{
    QStringList pfade;
    for (const QString& n : namen) {
        const QString pfad = n.startsWith(u'-') ? u.pfad(n.mid(1)) : u.datei(n, n.toUtf8());
        ImIndex(u.p, pfad);
        pfade << pfad;
    }
    u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
    return pfade;
}

Feld<qint32> Alle(const TestUmgebung& u)
{
    Feld<qint32> f;
    for (qint32 e = 1; e <= u.p.index.IndexAnzahl; ++e)
        f.anhängen(e);
    return f;
}

QStringList Vorhanden(const QStringList& pfade)
{
    QStringList l;
    for (const QString& p : pfade)
        if (QFileInfo::exists(p))
            l << p;
    return l;
}

// Ein Stick, der nicht eingelegt ist; der Warte-Dialog antwortet mit wahl (1 überspringen, 2 abbrechen).
struct FehlendesMedium {
    FalscheLaufwerke laufwerke;
    int gefragt = 0;
    FehlendesMedium(TestUmgebung& u, int wahl)
    {
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        laufwerke.hinzufügen(QStringLiteral("/media/anna/STICK"), FalscheLaufwerke::Art::Wechsel, "STICK").eingelegt =
            false;
        u.p.wechselmedien.laufwerke = &laufwerke;
        u.p.wechselmedien.WarteDialog = [this, &u, wahl](const QString&) {
            ++gefragt;
            u.p.wechselmedien.NichtVerfügbarWahl = qint16(wahl);
        };
    }
};

QString AufStick(TestUmgebung& u, const QString& name)
{
    const QString pfad = QStringLiteral("/media/anna/STICK/") + name;
    ImIndex(u.p, pfad, QStringLiteral("STICK"));
    u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
    return pfad;
}

}  // namespace

class tst_Loeschen : public QObject {
    Q_OBJECT

private slots:
    // Nur aus dem Index: keine Datei wird berührt; ohne Entfernen geschieht nichts.
    // Eine Nummer, die keinen Eintrag nennt, hält die übrigen nicht auf.
    void nurIndex_data()
    {
        QTest::addColumn<bool>("entfernen");
        QTest::addColumn<QList<qint32>>("nummern");
        QTest::addColumn<QStringList>("bleiben");
        QTest::newRow("entfernen") << true << QList<qint32>{1, 3} << QStringList{"b.mp3"};
        QTest::newRow("nicht entfernen") << false << QList<qint32>{1, 3} << QStringList{"a.mp3", "b.mp3", "c.mp3"};
        QTest::newRow("ungültige Nummer") << true << QList<qint32>{2, 99, -1} << QStringList{"a.mp3", "c.mp3"};
    }

    void nurIndex()
    {
        QFETCH(bool, entfernen);
        QFETCH(QList<qint32>, nummern);
        QFETCH(QStringList, bleiben);
        TestUmgebung u;
        Einrichten(u);
        const QStringList pfade = Eintragen(u, {"a.mp3", "b.mp3", "c.mp3"});
        Feld<qint32> einträge;
        for (qint32 n : nummern)
            einträge.anhängen(n);
        DateienLöschen(u.p, einträge, LöschModus::NurIndex, entfernen);
        QStringList erwartet;
        for (const QString& n : bleiben)
            erwartet << u.pfad(n);
        QCOMPARE(IndexPfadListe(u.p), erwartet);
        QCOMPARE(Vorhanden(pfade), pfade);
        QCOMPARE(u.p.index.IndexGeändert, entfernen);
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Endgültig löschen: jede Datei geht, leer gewordene Ordner werden angeboten;
    // eine Datei, die schon fehlt, geht ohne Frage mit ihrem Eintrag.
    void loeschen()
    {
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenLeereOrdnerLöschen = 1;
        const QStringList pfade = Eintragen(u, {"a/1.mp3", "a/2.mp3", "-a/fort.mp3", "b/3.mp3"});
        u.ui.antworten = {Antwort::Ja, Antwort::Nein};
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Löschen, true);
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        QCOMPARE(Vorhanden(pfade), QStringList());
        QCOMPARE(u.ui.meldungsTexte(),
                 (QStringList{"Der Ordner '" + u.pfad("a/") + "' ist (nun) leer.\nMöchten Sie diesen entfernen?",
                              "Der Ordner '" + u.pfad("b/") + "' ist (nun) leer.\nMöchten Sie diesen entfernen?"}));
        QVERIFY(!QFileInfo::exists(u.pfad("a")));
        QVERIFY(QFileInfo::exists(u.pfad("b")));
    }

    // Eine Datei, die sich nicht löschen lässt, behält ihren Eintrag; Nein
    // lässt auch alle folgenden Dateien und Einträge.
    void loeschenScheitert_data()
    {
        QTest::addColumn<bool>("weiter");
        QTest::newRow("fortfahren") << true;
        QTest::newRow("aufhören") << false;
    }

    void loeschenScheitert()
    {
        QFETCH(bool, weiter);
        TestUmgebung u;
        Einrichten(u);
        const QStringList pfade = Eintragen(u, {"gesperrt.mp3", "b.mp3", "c.mp3"});
        UnveränderlichSperre sperre(pfade[0]);
        if (!sperre.aktiv)
            QSKIP("Das Dateisystem erlaubt hier keine unveränderlichen Dateien.");
        u.ui.antworten = {weiter ? Antwort::Ja : Antwort::Nein};
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Löschen, true);
        QCOMPARE(u.ui.meldungsTexte(), QStringList{"Die Datei '" + pfade[0]
                                                   + "' konnte nicht gelöscht werden.\nMöchten Sie mit der nächsten "
                                                     "fortfahren?"});
        QCOMPARE(u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(u.ui.meldungen[0].standardKnopf, 1);
        const QStringList bleiben = weiter ? QStringList{pfade[0]} : pfade;
        QCOMPARE(IndexPfadListe(u.p), bleiben);
        QCOMPARE(Vorhanden(pfade), bleiben);
    }

    // Abbrechen beim dritten von fünf Einträgen: die ersten zwei Dateien
    // gehen mit ihren Einträgen, die übrigen drei bleiben.
    void loeschenAbbrechen()
    {
        TestUmgebung u;
        Einrichten(u);
        FehlendesMedium stick(u, 2);
        QStringList pfade = Eintragen(u, {"1.mp3", "2.mp3"});
        pfade << AufStick(u, "3.mp3");
        pfade << Eintragen(u, {"4.mp3", "5.mp3"});
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Löschen, true);
        QCOMPARE(stick.gefragt, 1);
        QCOMPARE(IndexPfadListe(u.p), pfade.mid(2));
        QCOMPARE(Vorhanden(pfade), (QStringList{pfade[3], pfade[4]}));
    }

    // Papierkorb: die Dateien liegen danach im Papierkorb, ihre Einträge sind
    // fort; je Ordner eine Frage (ohne "/" am Ende), unabhängig von LeereOrdnerLöschen.
    void papierkorb()
    {
        EigenerPapierkorb korb;
        TestUmgebung u;
        Einrichten(u);
        const QStringList pfade = Eintragen(u, {"a/1.mp3", "a/2.mp3", "b/3.mp3"});
        ImIndex(u.p, pfade[0]);  // derselbe Pfad zweimal im Index
        u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
        u.ui.antworten = {Antwort::Ja, Antwort::Nein};
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Papierkorb, true);
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        QCOMPARE(korb.inhalt(), (QStringList{"1.mp3", "2.mp3", "3.mp3"}));
        QCOMPARE(Lesen(korb.daten() + "/Trash/files/3.mp3"), QByteArray("b/3.mp3"));
        QCOMPARE(u.ui.meldungsTexte(),
                 (QStringList{"Der Ordner '" + u.pfad("a") + "' ist (nun) leer.\nMöchten Sie diesen entfernen?",
                              "Der Ordner '" + u.pfad("b") + "' ist (nun) leer.\nMöchten Sie diesen entfernen?"}));
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Frage);
        QVERIFY(!QFileInfo::exists(u.pfad("a")));
        QVERIFY(QFileInfo::exists(u.pfad("b")));
    }

    // Gleiche Namen liegen nebeneinander im Papierkorb; jede Info nennt den
    // alten Ort (prozentkodiert) und die Zeit.
    void papierkorbGleicheNamen()
    {
        EigenerPapierkorb korb;
        TestUmgebung u;
        Einrichten(u);
        const QStringList pfade = Eintragen(u, {"x/Lied ä.mp3", "y/Lied ä.mp3"});
        u.ui.antworten = {Antwort::Nein, Antwort::Nein};
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Papierkorb, true);
        QCOMPARE(korb.inhalt(), (QStringList{"Lied ä.2.mp3", "Lied ä.mp3"}));
        QCOMPARE(Lesen(korb.daten() + "/Trash/files/Lied ä.2.mp3"), QByteArray("y/Lied ä.mp3"));
        QCOMPARE(Lesen(korb.daten() + "/Trash/info/Lied ä.2.mp3.trashinfo"),
                 "[Trash Info]\nPath=" + QUrl::toPercentEncoding(pfade[1], "/")
                     + "\nDeletionDate=2003-12-24T10:00:00\n");
        QVERIFY(QUrl::toPercentEncoding(pfade[1], "/").contains("Lied%20%C3%A4.mp3"));
    }

    // Eine Datei, die der Benutzer über einen Verweis in seinem Heimordner
    // erreicht ("~/Musik" auf einen Ordner einer anderen Platte oder derselben):
    // die Info im Papierkorb nennt, wo sie lag (im Papierkorb der anderen
    // Platte relativ zu deren Wurzel, daheim ganz), und wer sie nach der
    // Regel zurücklegt, legt sie an ihren Ort. Ein Verweis geht selbst.
    void papierkorbUeberVerweis_data()
    {
        QTest::addColumn<bool>("anderePlatte");
        QTest::addColumn<QString>("eintrag");  // im Heimordner
        QTest::addColumn<QString>("ort");      // wo die Datei liegt, auf der Platte
        QTest::newRow("andere Platte") << true << "Musik/a.mp3" << "Musik/a.mp3";
        QTest::newRow("andere Platte, mit .. und .") << true << "Musik/../Musik/./a.mp3" << "Musik/a.mp3";
        QTest::newRow("andere Platte, ein Verweis selbst") << true << "Musik/v.mp3" << "Musik/v.mp3";
        QTest::newRow("dieselbe Platte") << false << "Musik/a.mp3" << "Musik/a.mp3";
    }
    void papierkorbUeberVerweis()
    {
        QFETCH(bool, anderePlatte);
        QFETCH(QString, eintrag);
        QFETCH(QString, ort);
        EigenerPapierkorb korb;
        TestUmgebung u;
        Einrichten(u);
        const QString platte = QFileInfo(u.ordner.path()).canonicalFilePath() + QStringLiteral("/platte");
        QVERIFY(QDir().mkpath(platte));
        TestEinhängung einhängung;
        if (anderePlatte)
            if (const int fehler = einhängung.Einhängen(platte))
                QSKIP(qPrintable(TestEinhängung::Grund(fehler)));
        u.datei(QStringLiteral("platte/Musik/a.mp3"), "Musik");
        QVERIFY(QFile::link(QStringLiteral("a.mp3"), platte + QStringLiteral("/Musik/v.mp3")));
        QVERIFY(QFile::link(platte + QStringLiteral("/Musik"), korb.heim.filePath(QStringLiteral("Musik"))));
        const QString pfad = korb.heim.filePath(eintrag);
        ImIndex(u.p, pfad);
        u.p.index.IndexTreffer.dimensionieren(1, true);
        const QString vorher = KnotenText(pfad);
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Papierkorb, true);
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        QCOMPARE(KnotenText(pfad), QStringLiteral("fehlt"));
        QCOMPARE(u.ui.meldungsTexte(), QStringList());

        const QString korbOrdner = anderePlatte ? platte + QStringLiteral("/.Trash-") + QString::number(::getuid())
                                                : korb.daten() + QStringLiteral("/Trash");
        const QString name = DateinameVonPfad(ort);
        const QByteArray info = Lesen(korbOrdner + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        const QString woher = anderePlatte ? ort : platte + QLatin1Char('/') + ort;
        QCOMPARE(info, "[Trash Info]\nPath=" + QUrl::toPercentEncoding(woher, "/")
                           + "\nDeletionDate=2003-12-24T10:00:00\n");
        // Zurücklegen nach der Regel: relativ zur Wurzel des Papierkorbs, sonst ganz.
        const QString zurück = woher.startsWith(QLatin1Char('/')) ? woher : platte + QLatin1Char('/') + woher;
        QVERIFY(QFile::rename(korbOrdner + QStringLiteral("/files/") + name, zurück));
        QCOMPARE(KnotenText(pfad), vorher);
        QCOMPARE(Lesen(pfad), QByteArray("Musik"));
    }

    // Kein Papierkorb zu haben: nie stattdessen gelöscht; Datei und Eintrag bleiben, und es wird gesagt.
    void papierkorbScheitert()
    {
        EigenerPapierkorb korb;
        TestUmgebung u;
        Einrichten(u);
        // Wo der Papierkorb liegen müsste, liegt eine Datei.
        QVERIFY(QDir().mkpath(korb.daten()));
        {
            QFile versperrt(korb.daten() + "/Trash");
            QVERIFY(versperrt.open(QIODevice::WriteOnly));
        }
        const QStringList pfade = Eintragen(u, {"a.mp3", "b.mp3"});
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Papierkorb, true);
        QCOMPARE(IndexPfadListe(u.p), pfade);
        QCOMPARE(Vorhanden(pfade), pfade);
        QCOMPARE(Lesen(pfade[0]), QByteArray("a.mp3"));
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Die folgenden 2 Dateien konnten nicht in den Papierkorb verschoben werden:\n" + pfade[0]
                             + "\n" + pfade[1]
                             + "\n\nSie bleiben an ihrem Ort und im Index. Möglicherweise hat ihr Datenträger keinen "
                               "Papierkorb oder sie sind schreibgeschützt."});
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
    }

    // Abbrechen beim Sammeln: was gesammelt ist, geht in den Papierkorb; kein
    // Eintrag danach geht, auch nicht einer, dessen Datei fehlt.
    void papierkorbAbbrechen()
    {
        EigenerPapierkorb korb;
        TestUmgebung u;
        Einrichten(u);
        FehlendesMedium stick(u, 2);
        QStringList pfade = Eintragen(u, {"1.mp3"});
        pfade << AufStick(u, "2.mp3");
        pfade << Eintragen(u, {"-fort.mp3", "4.mp3"});
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Papierkorb, true);
        QCOMPARE(korb.inhalt(), QStringList{"1.mp3"});
        QCOMPARE(IndexPfadListe(u.p), pfade.mid(1));
        QCOMPARE(Vorhanden(pfade), QStringList{pfade[3]});
    }

    // Jedes Medium fehlt und jede Datei wird übersprungen: kein Papierkorb,
    // keine Ordnerfrage, und die Einträge gehen (ihre Dateien bleiben unberührt).
    void papierkorbAlleUebersprungen()
    {
        EigenerPapierkorb korb;
        TestUmgebung u;
        Einrichten(u);
        FehlendesMedium stick(u, 1);
        AufStick(u, "1.mp3");
        AufStick(u, "2.mp3");
        Feld<qint32> einträge = Alle(u);
        DateienLöschen(u.p, einträge, LöschModus::Papierkorb, true);
        QCOMPARE(stick.gefragt, 2);
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        QVERIFY(!QFileInfo::exists(korb.daten() + "/Trash"));
        QVERIFY(u.ui.meldungen.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Loeschen)
#include "tst_Loeschen.moc"
