// Die Tage, nach denen Sicherungskopien gehen, kommen aus der
// Einstellungsdatei. Steht dort eine Zahl, die der Dialog nie zuließe
// (dword:ffffffff, gelesen als -1), gilt der Standard: das nächste Speichern,
// das aufräumt, lässt eine zwei Stunden alte Kopie stehen, die als einzige
// einen Eintrag hält, ob Kopie einer ersetzten Fassung oder Sicherungskopie.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "index/IndexSpeichernAufbau.h"
#include "support/Dateihilfen.h"

#include <QtTest>

namespace {

// Eine Indexdatei mit diesem einen Eintrag.
QByteArray IndexMitEinem(const QString& pfad)
{
    QByteArray inhalt("#TAG:kx102\r\n");
    TagZeileSchreiben(inhalt, pfad, TestKonstanten().LeererEintrag);
    return inhalt + "\r\n";
}

} // namespace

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
        Aufbau a;
        const QString datei = a.u.pfad(QStringLiteral("hkcu.reg"));
        DateiSchreiben(datei,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Dateiname\"=\"" + a.pfad.toUtf8()
                + "\"\n\"Start\"=dword:00000014\n\"Mp3TagLesen\"=\"000\"\n\"StartBildschirm\"=dword:00000000\n"
                  "\"BackupsSpeichern\"=dword:00000001\n\"BackupsSpeichernKopienBehalten\"=dword:ffffffff\n");
        a.einstellungen.registry.anDatei(HKEY_CURRENT_USER, datei, true);
        EinstellungenLesen(a.u.p);
        QCOMPARE(a.einstellungen.strEinstellungenDateiname, a.pfad);

        a.u.datei(QStringLiteral("musik.kdx"), IndexMitEinem(QStringLiteral("/musik/1 - Lied.mp3")));
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        const auto kopieAnlegen = [&](int stunden, const QByteArray& inhalt) {
            const QDateTime zeit = JetztDatum(a.u.uhr).addSecs(-stunden * 3600);
            const QString name = ersetzt ? ErsetzteFassungName(a.pfad, zeit) : SicherungskopieName(a.pfad, zeit);
            const QString kopie = a.u.datei(QFileInfo(name).fileName(), inhalt);
            ZeitSetzen(kopie, zeit);
            return kopie;
        };
        // Die neueste Kopie einer ersetzten Fassung bliebe ohnehin: darum eine
        // neuere daneben, die nur hält, was auch die Indexdatei hat.
        if (ersetzt)
            kopieAnlegen(1, IndexMitEinem(QStringLiteral("/musik/1 - Lied.mp3")));
        const QByteArray allein = IndexMitEinem(QStringLiteral("/nur in der Kopie.mp3"));
        const QString kopie = kopieAnlegen(2, allein);
        a.einträge(1);

        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(kopie), allein);
    }
};

QTEST_GUILESS_MAIN(tst_KopienNachEinstellungen)
#include "tst_KopienNachEinstellungen.moc"
