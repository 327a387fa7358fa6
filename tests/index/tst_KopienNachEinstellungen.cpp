// Die Tage, nach denen Sicherungskopien gehen, kommen aus der
// Einstellungsdatei. Steht dort eine Zahl, die der Dialog nie zuließe
// (dword:ffffffff, gelesen als -1), gilt der Standard: das nächste Speichern,
// das aufräumt, lässt eine zwei Stunden alte Kopie stehen, die als einzige
// einen Eintrag hält, ob Kopie einer ersetzten Fassung oder Sicherungskopie.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "index/ErsetzteFassungenAufbau.h"
#include "support/Dateihilfen.h"

#include <QtTest>

class tst_KopienNachEinstellungen : public QObject {
    Q_OBJECT

private slots:
    void kopieMitEinemEintragAllein_data()
    {
        QTest::addColumn<bool>("ersetzt"); // die Kopie einer ersetzten Fassung, sonst eine Sicherungskopie
        QTest::newRow("Kopie einer ersetzten Fassung") << true;
        QTest::newRow("Sicherungskopie") << false;
    }
    void kopieMitEinemEintragAllein()
    {
        QFETCH(bool, ersetzt);
        // Das Dateisystem ist weiter (ZeitNachJetzt): die Kopien altern nach der
        // Zeit, die der Test ihnen gibt, als entstünden sie zu ihr.
        const DateisystemUhr dateisystem(ZeitNachJetzt());
        const GeborenZurÄnderungszeit geboren;
        Aufbau a(ZeitNachJetzt());
        const QString datei = a.u.pfad(QStringLiteral("hkcu.reg"));
        DateiSchreiben(datei,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Dateiname\"=\"" + a.pfad.toUtf8()
                + "\"\n\"Start\"=dword:00000014\n\"Mp3TagLesen\"=\"000\"\n\"StartBildschirm\"=dword:00000000\n"
                  "\"BackupsSpeichern\"=dword:00000001\n\"BackupsSpeichernKopienBehalten\"=dword:ffffffff\n");
        a.einstellungen.registry.anDatei(HKEY_CURRENT_USER, datei, true);
        EinstellungenLesen(a.u.p);
        QCOMPARE(a.einstellungen.strEinstellungenDateiname, a.pfad);

        a.u.datei(QStringLiteral("musik.kdx"), IndexMit({ QStringLiteral("/musik/1 - Lied.mp3") }));
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        const QDateTime jetzt = JetztDatum(a.u.uhr);
        // Die neueste Kopie einer ersetzten Fassung bliebe ohnehin: darum eine
        // neuere daneben, die nur hält, was auch die Indexdatei hat.
        if (ersetzt)
            KopieAnlegen(a, jetzt.addSecs(-3600), IndexMit({ QStringLiteral("/musik/1 - Lied.mp3") }));
        const QByteArray allein = IndexMit({ QStringLiteral("/nur in der Kopie.mp3") });
        const QString kopie = KopieAnlegen(a, jetzt.addSecs(-2 * 3600), allein, ersetzt);
        a.einträge(1);

        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(kopie), allein);
    }
};

QTEST_GUILESS_MAIN(tst_KopienNachEinstellungen)
#include "tst_KopienNachEinstellungen.moc"
