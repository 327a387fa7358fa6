// Das Aufräumen der Kopien ersetzter Fassungen nach einem Speichern, das eine
// anlegte: eine Kopie geht nur, wenn alles, was ein Benutzer in ihr schrieb
// (Einträge, Optionen, Erinnerungen), auch in der eben geschriebenen
// Indexdatei oder einer neueren Kopie steht, oder wenn sie zu alt ist; die
// Kopie dieses Speicherns bleibt, welches Datum andere Dateien tragen; und
// aufgeräumt wird ohne die Sperre des Ordners, ohne dass daneben eine andere
// Sitzung etwas verliert. Viele Speichern in Folge prüft
// tst_ErsetzteFassungenSchleifen.
#include "common/Protokoll.h"
#include "events/EreignisEintrag.h"
#include "index/ErsetzteFassungenAufbau.h"
#include "index/KopieEntfernen.h"
#include "support/Dateihilfen.h"

#include <QScopeGuard>
#include <QtTest>

#include <chrono>
#include <optional>
#include <utility>

namespace {

// Wie eine ältere Kopie von dem abweicht, was das Speichern schreibt.
enum class Abweichung {
    Keine,
    NurDieErsetzteFassung, // sie hält genau, was die neue Kopie hält
    EigenerEintrag,
    EigeneErinnerung,
    ErinnerungGeändert,
    OptionGeändert,
    Eigentümer,
    SyncOrdner,
};

// Eine Indexdatei mit diesen Optionen, Ereignissen und Einträgen, wie das
// Speichern sie schreibt.
QByteArray IndexdateiAus(const IndexOptionen& o, const EreignisZustand& e, const IndexZustand& index)
{
    QByteArray inhalt("#TAG:kx102\r\n");
    for (const QString& zeile : OptionUndTerminZeilen(o, e)) {
        Utf8Anhängen(inhalt, zeile);
        inhalt += "\r\n";
    }
    for (qint32 i = 1; i <= index.IndexAnzahl; ++i) {
        TagZeileSchreiben(inhalt, index.IndexPfade[i], index.IndexEintrag[i]);
        inhalt += "\r\n";
    }
    return inhalt;
}

EreignisEintrag Erinnerung(const QString& text)
{
    EreignisEintrag t;
    t.strBeschreibung = text;
    t.strKategorie = QStringLiteral("Erinnerung");
    t.intBenachrichtigen = 1;
    t.strZeit = QStringLiteral("30.12.2003 09:00:00");
    t.strZeitBenachrichtigen = t.strZeit;
    t.strEingerichtetAm = QStringLiteral("20.12.2003 18:00:00");
    return t;
}

// Eine fremde Fassung der Indexdatei, die das Speichern ersetzt: ein Eintrag
// mit Zähler, eine Erinnerung.
QByteArray FremdeFassung(qint32 zähler = 7)
{
    IndexOptionen o;
    IndexOptionenStandard(o, TestKonstanten());
    EreignisZustand e;
    e.Ereignisse[EreignisAnfügen(e)] = Erinnerung(QStringLiteral("Geburtstag Oma"));
    IndexZustand index;
    IndexFelderDimensionieren(index, 1, false);
    index.IndexAnzahl = 1;
    index.IndexPfade[1] = QStringLiteral("/fremd.mp3");
    index.IndexEintrag[1] = TestKonstanten().LeererEintrag;
    index.IndexEintrag[1].Datei_AngefordertAnzahl = zähler;
    return IndexdateiAus(o, e, index);
}

// Eine Sitzung, die eine fremde Fassung ersetzt (nach "Ja"): ein Eintrag und
// eine Erinnerung im Speicher.
void ErsetztEineFremdeFassung(Aufbau& a)
{
    a.u.datei("musik.kdx", FremdeFassung());
    a.u.p.index.IndexDateiZeit = DateiZeitLesen(a.pfad)->addSecs(-10);
    a.einträge(1);
    a.ereignisse.Ereignisse[EreignisAnfügen(a.ereignisse)] = Erinnerung(QStringLiteral("Zahnarzt Dienstag"));
    a.u.ui.antworten = { Antwort::Ja };
}

} // namespace

Q_DECLARE_METATYPE(Abweichung)

class tst_ErsetzteFassungen : public QObject {
    Q_OBJECT

private slots:
    // Eine ältere Kopie neben der, die das Speichern eben anlegte: Sie geht
    // nur, wenn jede ihrer Zeilen auch in der eben geschriebenen Indexdatei
    // oder der neuen Kopie steht: ein Eintrag nach Pfad und Datenträger, eine
    // Option und eine Erinnerung als ganze Zeile. Derselbe Schlüssel mit
    // anderem Wert kann eine Änderung sein, die eine Sitzung mit älterem Stand
    // überschrieb: die Kopie bleibt.
    void kopieGehtNurWennAllesAnderswoSteht_data()
    {
        QTest::addColumn<Abweichung>("abweichung");
        QTest::addColumn<bool>("bleibt");
        QTest::newRow("hält nur, was die eben geschriebene Indexdatei hält: geht") << Abweichung::Keine << false;
        QTest::newRow("hält nur, was die neue Kopie hält: geht") << Abweichung::NurDieErsetzteFassung << false;
        QTest::newRow("ein Eintrag, den sonst keine Fassung hält: bleibt") << Abweichung::EigenerEintrag << true;
        QTest::newRow("eine Erinnerung, die sonst keine Fassung hält: bleibt") << Abweichung::EigeneErinnerung << true;
        QTest::newRow("eine Erinnerung, die die Indexdatei anders hält: bleibt")
            << Abweichung::ErinnerungGeändert << true;
        QTest::newRow("eine Option, die die Indexdatei anders hält: bleibt") << Abweichung::OptionGeändert << true;
        QTest::newRow("ein Eigentümer, den die Indexdatei nicht hat: bleibt") << Abweichung::Eigentümer << true;
        QTest::newRow("ein Ordner der Synchronisation mehr: bleibt") << Abweichung::SyncOrdner << true;
    }
    void kopieGehtNurWennAllesAnderswoSteht()
    {
        QFETCH(Abweichung, abweichung);
        QFETCH(bool, bleibt);
        Aufbau a;
        ErsetztEineFremdeFassung(a);
        IndexOptionen o = a.optionen;
        EreignisZustand e;
        e.Ereignisse = a.ereignisse.Ereignisse;
        e.EreignisAnzahl = a.ereignisse.EreignisAnzahl;
        IndexZustand index;
        IndexFelderDimensionieren(index, a.u.p.index.IndexAnzahl, false);
        index.IndexAnzahl = a.u.p.index.IndexAnzahl;
        for (qint32 i = 1; i <= index.IndexAnzahl; ++i) {
            index.IndexPfade[i] = a.u.p.index.IndexPfade[i];
            index.IndexEintrag[i] = a.u.p.index.IndexEintrag[i];
        }
        switch (abweichung) {
        case Abweichung::Keine:
        case Abweichung::NurDieErsetzteFassung:
            break;
        case Abweichung::EigenerEintrag:
            IndexFelderDimensionieren(index, 2, true);
            index.IndexAnzahl = 2;
            index.IndexPfade[2] = QStringLiteral("/allein.mp3");
            index.IndexEintrag[2] = TestKonstanten().LeererEintrag;
            break;
        case Abweichung::EigeneErinnerung:
            e.Ereignisse[EreignisAnfügen(e)] = Erinnerung(QStringLiteral("Reifen wechseln"));
            break;
        case Abweichung::ErinnerungGeändert:
            e.Ereignisse[1].strZeit = QStringLiteral("31.12.2003 11:00:00");
            break;
        case Abweichung::OptionGeändert:
            o.SyncNichtBei = QStringLiteral("_UNFERTIG_");
            break;
        case Abweichung::Eigentümer:
            o.IndexEigentümer = QStringLiteral("Anna");
            break;
        case Abweichung::SyncOrdner:
            o.SyncKeine = 0;
            o.SyncOrdner = { QStringLiteral("/home/anna/Musik") };
            o.SyncUnterordner = { 1 };
            o.SyncZielordner = { QString() };
            break;
        }
        const QDateTime jetzt = JetztDatum(a.u.uhr);
        const QString älter = KopieAnlegen(a, jetzt.addSecs(-3600),
            abweichung == Abweichung::NurDieErsetzteFassung ? FremdeFassung() : IndexdateiAus(o, e, index));

        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        QCOMPARE(Lesen(ErsetzteFassungName(a.pfad, jetzt)), FremdeFassung());
        QCOMPARE(QFileInfo::exists(älter), bleibt);
    }

    // Die Kopie, die ein Speichern von der ersetzten Fassung anlegt, bleibt
    // durch sein Aufräumen, welches Datum eine andere Datei auch trägt: eine
    // Kopie, deren Zeit vorgeht (eine Uhr, die vorging), oder eine Datei des
    // Benutzers, die nur so heißt, und die dieselben Zeilen hält, nur ohne den
    // Zähler der ersetzten Fassung.
    void kopieDiesesSpeichernsBleibt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("zeit");
        const QDateTime jetzt(QDate(2003, 12, 24), QTime(10, 0, 0));
        QTest::newRow("Kopie aus der Zukunft")
            << ErsetzteFassungName("musik.kdx", jetzt.addYears(1)) << jetzt.addYears(1);
        QTest::newRow("Datei des Benutzers, die wie eine Kopie heißt")
            << QStringLiteral("musik.kdx - Backup vom 01.01.2001 00-00-00 (ersetzte Fassung).bak")
            << QDateTime::currentDateTime();
    }
    void kopieDiesesSpeichernsBleibt()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, zeit);
        Aufbau a;
        ErsetztEineFremdeFassung(a);
        ZeitSetzen(a.u.datei(name, FremdeFassung(0)), zeit);
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(ErsetzteFassungName(a.pfad, JetztDatum(a.u.uhr))), FremdeFassung());
    }

    // Aufgeräumt wird ohne die Sperre des Ordners: Speichert eine andere
    // Sitzung währenddessen, wartet sie nicht. Was das Aufräumen löscht,
    // prüft es unter der Sperre: Hat eine andere Sitzung die Indexdatei
    // inzwischen ersetzt (auch bevor es die Kopien las, unter denen nun die
    // Fassung dieses Speicherns liegt) oder geht eine Kopie, auf die es sich
    // stützt, löscht es nichts. Danach steht jeder Eintrag, den eine Sitzung
    // gespeichert hat, in der Indexdatei oder einer Kopie.
    void aufraeumenNebenAnderenSitzungen_data()
    {
        QTest::addColumn<AufräumSchritt>("schritt");
        QTest::addColumn<bool>("speichert"); // eine dritte Sitzung speichert; sonst geht eine Kopie
        QTest::newRow("eine andere Sitzung speichert, während aufgeräumt wird")
            << AufräumSchritt::VorDemLöschen << true;
        QTest::newRow("eine andere Sitzung speichert, bevor die Kopien gelesen sind")
            << AufräumSchritt::Beginn << true;
        QTest::newRow("eine Kopie, auf die sich das Aufräumen stützt, geht")
            << AufräumSchritt::VorDemLöschen << false;
    }
    void aufraeumenNebenAnderenSitzungen()
    {
        QFETCH(AufräumSchritt, schritt);
        QFETCH(bool, speichert);
        ZweiSitzungen s;
        Aufbau c;
        DreiEigeneSitzungen(s, c);
        // Zwei ältere Kopien halten denselben Eintrag, den sonst keine
        // Fassung hält: die neuere (die zuletzt entstand) bleibt, die ältere
        // kann gehen.
        const QDateTime jetzt = JetztDatum(s.b.u.uhr);
        QStringList älter;
        for (const int stunden : { 2, 1 })
            älter.prepend(KopieAnlegen(s.a, jetzt.addSecs(-3600 * stunden), IndexMit({ "/allein.mp3" })));
        QCOMPARE(s.a.speichern(), SpeicherErgebnis::Gespeichert);
        std::optional<SpeicherErgebnis> vonC;
        {
            bool gerufen = false;
            const SpeicherHaken haken(std::chrono::milliseconds(1), {}, [&](AufräumSchritt erreicht) {
                if (erreicht != schritt || std::exchange(gerufen, true))
                    return;
                if (!speichert) {
                    QFile::remove(älter[0]);
                    return;
                }
                c.u.ui.antworten = { Antwort::Ja };
                vonC = c.speichern();
            });
            s.b.u.ui.antworten = { Antwort::Ja };
            QCOMPARE(s.b.speichern(), SpeicherErgebnis::Gespeichert);
        }
        QSet<QString> gespeichert = Schlüssel(s.a.u.p.index) + Schlüssel(s.b.u.p.index);
        gespeichert << "|/allein.mp3";
        if (speichert) {
            QCOMPARE(vonC, SpeicherErgebnis::Gespeichert);
            gespeichert += Schlüssel(c.u.p.index);
        }
        const QSet<QString> fehlt = gespeichert - SchlüsselÜberall(s.a);
        QVERIFY2(fehlt.isEmpty(), qPrintable(QStringList(fehlt.values()).join(", ")));
    }

    // Das Alter der Kopien ersetzter Fassungen: nach einem Speichern, das eine
    // anlegte, geht jede, die älter ist als die Tage der Sicherungskopien
    // (ohne Sicherungskopien deren Vorgabe, 5), auch wenn sie etwas allein
    // hält; die neue bleibt, und die neueste ersetzte bleibt auch beim
    // Aufräumen der Sicherungskopien. Ohne neue Kopie räumt nur dieses auf.
    // Das Jetzt des Dateisystems liegt Jahre vor (ZeitNachJetzt): so altern
    // die Kopien nach der Änderungszeit, die der Test ihnen gibt, als
    // entstünden sie zu ihr (GeborenZurÄnderungszeit).
    void alteKopienErsetzterFassungen_data()
    {
        QTest::addColumn<bool>("sicherungskopien");
        QTest::addColumn<int>("behalten");
        QTest::addColumn<bool>("ersetzt");   // das Speichern ersetzt eine fremde Fassung
        QTest::addColumn<QList<int>>("alter"); // Tage, je Kopie, die neueste zuerst
        QTest::addColumn<QList<int>>("bleiben");
        QTest::newRow("ohne Sicherungskopien: 5 Tage bleiben, 6 nicht")
            << false << 0 << true << QList<int> { 5, 6 } << QList<int> { 0 };
        QTest::newRow("mit Sicherungskopien: ihre Tage") << true << 2 << true << QList<int> { 2, 3 } << QList<int> { 0 };
        QTest::newRow("Sicherungskopien räumen auf: die neueste ersetzte bleibt")
            << true << 2 << false << QList<int> { 10, 11 } << QList<int> { 0 };
        QTest::newRow("ohne Sicherungskopien und neue Kopie: alle bleiben")
            << false << 0 << false << QList<int> { 10, 11 } << QList<int> { 0, 1 };
    }
    void alteKopienErsetzterFassungen()
    {
        QFETCH(bool, sicherungskopien);
        QFETCH(int, behalten);
        QFETCH(bool, ersetzt);
        QFETCH(QList<int>, alter);
        QFETCH(QList<int>, bleiben);
        const DateisystemUhr dateisystem(ZeitNachJetzt());
        const GeborenZurÄnderungszeit geboren;
        Aufbau a(ZeitNachJetzt());
        a.einstellungen.intEinstellungenBackupsSpeichern = sicherungskopien ? 1 : 0;
        a.einstellungen.intEinstellungenBackupsSpeichernIntervall = 200;
        a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = qint16(behalten);
        a.u.datei("musik.kdx", IndexMit({ "/fremd.mp3" }));
        a.u.p.index.IndexDateiZeit = DateiZeitLesen(a.pfad)->addSecs(ersetzt ? -10 : 0);
        const QDateTime jetzt = JetztDatum(a.u.uhr);
        // Eine junge automatische Sicherungskopie: keine ist fällig (die
        // Kopien ersetzter Fassungen zählen dafür nicht), und das Speichern
        // kopiert die ersetzte Fassung selbst.
        KopieAnlegen(a, jetzt.addSecs(-3600), "jung", false);
        QStringList kopien;
        for (qsizetype i = 0; i < alter.size(); ++i)
            kopien << KopieAnlegen(a, jetzt.addDays(-alter[i]), IndexMit({ QStringLiteral("/allein %1.mp3").arg(i) }));
        a.einträge(1);
        a.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QStringList soll;
        for (const int i : bleiben)
            soll << kopien[i];
        if (ersetzt)
            soll << ErsetzteFassungName(a.pfad, jetzt);
        soll.sort();
        QStringList ist;
        for (const QString& kopie : Kopien(a)) {
            if (kopie.contains("(ersetzte Fassung"))
                ist << kopie;
        }
        ist.sort();
        QCOMPARE(ist, soll);
    }

    // Eine Kopie, die das Laden nicht ganz läse (eine Textdatei, eine
    // Indexdatei mit einer Notiz), löscht das Aufräumen nie, auch nicht,
    // wenn sie nach der Uhr des Dateisystems zwei Jahre alt ist oder jeder
    // ihrer Einträge woanders steht: sie bleibt Byte für Byte als
    // "<Indexdatei>.original" (ist der Name vergeben, unter der nächsten
    // Nummer). Eine Kopie, die das Laden ganz liest, geht wie immer.
    // Sicherungskopien räumt das Speichern mit eingeschalteten
    // Sicherungskopien auf, Kopien ersetzter Fassungen eines, das eine neue
    // anlegt.
    void nichtGanzLesbareKopieBleibt_data()
    {
        QTest::addColumn<bool>("ersetzt"); // eine Kopie einer ersetzten Fassung, sonst eine Sicherungskopie
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("tage"); // so alt ist sie; 0: eine Stunde
        QTest::addColumn<bool>("originalVergeben");
        QTest::addColumn<bool>("bleibt");
        const QByteArray text("Meine Notizen\r\nZeile zwei wichtig\r\n");
        const QByteArray notiz = IndexMit({ "/allein.mp3" }) + "Notiz: die Live-Fassung fehlt noch\r\n";
        const QByteArray lesbar = IndexMit({ "/allein.mp3" });
        const int zweiJahre = 730;
        QTest::newRow("Sicherungskopie, Textdatei") << false << text << zweiJahre << false << true;
        QTest::newRow("Sicherungskopie, Notiz") << false << notiz << zweiJahre << false << true;
        QTest::newRow("Sicherungskopie, Textdatei, .original vergeben") << false << text << zweiJahre << true << true;
        QTest::newRow("ersetzte Fassung, Textdatei") << true << text << zweiJahre << false << true;
        QTest::newRow("ersetzte Fassung, Notiz") << true << notiz << zweiJahre << false << true;
        QTest::newRow("ersetzte Fassung, jung, Notiz zu Einträgen, die die neue Kopie hält")
            << true << FremdeFassung() + "Notiz\r\n" << 0 << false << true;
        QTest::newRow("Sicherungskopie, ganz lesbar: geht") << false << lesbar << zweiJahre << false << false;
        QTest::newRow("ersetzte Fassung, ganz lesbar: geht") << true << lesbar << zweiJahre << false << false;
    }
    void nichtGanzLesbareKopieBleibt()
    {
        QFETCH(bool, ersetzt);
        QFETCH(QByteArray, inhalt);
        QFETCH(int, tage);
        QFETCH(bool, originalVergeben);
        QFETCH(bool, bleibt);
        const DateisystemUhr dateisystem(ZeitNachJetzt());
        const GeborenZurÄnderungszeit geboren;
        Aufbau a(ZeitNachJetzt());
        const QDateTime jetzt = JetztDatum(a.u.uhr);
        a.einstellungen.intEinstellungenBackupsSpeichern = ersetzt ? 0 : 1;
        a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 5;
        ErsetztEineFremdeFassung(a);
        const QString kopie = KopieAnlegen(a, tage > 0 ? jetzt.addDays(-tage) : jetzt.addSecs(-3600), inhalt, ersetzt);
        const QString original = NichtGelesenKopieName(a.pfad);
        if (originalVergeben)
            DateiSchreiben(original, "früher");
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(!QFileInfo::exists(kopie));
        QCOMPARE(Lesen(NichtGelesenKopieName(a.pfad, originalVergeben ? 2 : 1)), bleibt ? inhalt : QByteArray("<fehlt>"));
        if (originalVergeben)
            QCOMPARE(Lesen(original), QByteArray("früher"));
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
    }

    // Das Alter einer Kopie zählt auf der Uhr des Dateisystems, nicht auf der
    // einer Sitzung: Sitzung b ersetzt die Fassung von a und kopiert sie,
    // eine Sekunde später speichert c und räumt auf. Die Kopie bleibt, und
    // mit ihr, was nur sie hält, wie falsch die Uhr von b oder c auch steht
    // (zehn Tage nach; sechs Tage, zehn Tage oder 25 Jahre vor) oder wenn
    // touch sie zehn Tage zurückstellte. Ebenso eine automatische
    // Sicherungskopie. Ist die Kopie aber nach dem Dateisystem älter als die
    // Tage, geht sie, bei jeder Uhr, ebenso, wenn sie nach ihrer Geburtszeit
    // vor sechs Tagen entstand und chmod eben ihre Rechte änderte. Gibt das
    // Dateisystem keine Zeit, geht keine ihres Alters wegen, und das
    // Protokoll sagt es.
    void kopieAltertNichtNachDerUhr_data()
    {
        QTest::addColumn<qint64>("uhrB"); // Sekunden, die die Uhr der kopierenden Sitzung vorgeht
        QTest::addColumn<qint64>("uhrC"); // Sekunden, die die Uhr der aufräumenden Sitzung vorgeht
        QTest::addColumn<bool>("touch"); // touch stellt die Kopie zehn Tage zurück
        QTest::addColumn<bool>("sicherung"); // eine automatische Sicherungskopie statt einer ersetzten Fassung
        QTest::addColumn<int>("dateisystemTage"); // so weit ist das Dateisystem beim Aufräumen; -1: keine Zeit
        QTest::addColumn<qint64>("entstanden"); // Sekunden, seit die Kopie nach ihrer Geburtszeit entstand; dann chmod
        const qint64 tag = 24 * 3600;
        const qint64 jahre25 = QDateTime::currentDateTime().secsTo(QDateTime::currentDateTime().addYears(25));
        QTest::newRow("Kopie einer Sitzung, deren Uhr zehn Tage nachgeht") << -10 * tag << 1LL << false << false << 0 << 0LL;
        QTest::newRow("Kopie, die touch zehn Tage zurückstellt") << 0LL << 1LL << true << false << 0 << 0LL;
        QTest::newRow("Sicherungskopie einer Sitzung, deren Uhr zehn Tage nachgeht")
            << -10 * tag << 1LL << false << true << 0 << 0LL;
        QTest::newRow("Kopie, eine Sitzung sechs Tage vor räumt auf") << 0LL << 6 * tag << false << false << 0 << 0LL;
        QTest::newRow("Kopie, eine Sitzung zehn Tage vor räumt auf") << 0LL << 10 * tag << false << false << 0 << 0LL;
        QTest::newRow("Kopie, eine Sitzung 25 Jahre vor räumt auf") << 0LL << jahre25 << false << false << 0 << 0LL;
        QTest::newRow("Sicherungskopie, eine Sitzung zehn Tage vor räumt auf")
            << 0LL << 10 * tag << false << true << 0 << 0LL;
        QTest::newRow("Sicherungskopie, eine Sitzung 25 Jahre vor räumt auf") << 0LL << jahre25 << false << true << 0 << 0LL;
        QTest::newRow("Kopie nach dem Dateisystem sechs Tage alt: geht") << 0LL << 1LL << false << false << 6 << 0LL;
        QTest::newRow("Sicherungskopie nach dem Dateisystem sechs Tage alt, die Uhr zehn Tage nach: geht")
            << 0LL << -10 * tag << false << true << 6 << 0LL;
        QTest::newRow("Kopie, eine Sitzung zehn Tage vor räumt auf, das Dateisystem gibt keine Zeit")
            << 0LL << 10 * tag << false << false << -1 << 0LL;
        QTest::newRow("Sicherungskopie, eine Sitzung zehn Tage vor räumt auf, das Dateisystem gibt keine Zeit")
            << 0LL << 10 * tag << false << true << -1 << 0LL;
        QTest::newRow("Kopie vor sechs Tagen entstanden, eben chmod: geht") << 0LL << 1LL << false << false << 0 << 6 * tag;
        QTest::newRow("Sicherungskopie vor sechs Tagen entstanden, eben chmod: geht")
            << 0LL << 1LL << false << true << 0 << 6 * tag;
    }
    void kopieAltertNichtNachDerUhr()
    {
        QFETCH(qint64, uhrB);
        QFETCH(qint64, uhrC);
        QFETCH(bool, touch);
        QFETCH(bool, sicherung);
        QFETCH(int, dateisystemTage);
        QFETCH(qint64, entstanden);
        const QDateTime echt = QDateTime::currentDateTime();
        ZweiSitzungen s;
        Aufbau c;
        DreiEigeneSitzungen(s, c);
        for (Aufbau* x : { &s.b, &c }) {
            x->einstellungen.intEinstellungenBackupsSpeichern = sicherung ? 1 : 0;
            x->einstellungen.intEinstellungenBackupsSpeichernIntervall = 0;
            x->einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 5;
        }
        s.b.u.uhr.stellen(echt.addSecs(uhrB));
        c.u.uhr.stellen(echt.addSecs(uhrC));
        QCOMPARE(s.a.speichern(), SpeicherErgebnis::Gespeichert);
        s.b.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(s.b.speichern(), SpeicherErgebnis::Gespeichert);
        const QString kopie = sicherung ? SicherungskopieName(s.a.pfad, JetztDatum(s.b.u.uhr))
                                        : ErsetzteFassungName(s.a.pfad, JetztDatum(s.b.u.uhr));
        QCOMPARE(Schlüssel(kopie), Schlüssel(s.a.u.p.index));
        if (touch)
            ZeitSetzen(kopie, echt.addDays(-10));
        // Was das Dateisystem über die Kopie sagt, wäre sie vor entstanden
        // Sekunden entstanden; danach ändert chmod ihre Rechte.
        std::optional<Geburtszeit> geburt;
        if (entstanden) {
            const QDateTime geboren = DateiZeitLesen(kopie)->addSecs(-entstanden);
            geburt.emplace(kopie, geboren);
            ZeitSetzen(kopie, geboren);
            QVERIFY(::chmod(QFile::encodeName(kopie).constData(), 0640) == 0);
        }
        std::optional<DateisystemUhr> dateisystem;
        if (dateisystemTage > 0)
            dateisystem.emplace(QDateTime::currentDateTime().addDays(dateisystemTage));
        if (dateisystemTage < 0) {
            dateisystem.emplace(std::nullopt);
            c.u.datei("log.me");
            ProtokollEinrichten(c.u.p);
        }
        c.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(c.speichern(), SpeicherErgebnis::Gespeichert);
        if (dateisystemTage > 0 || entstanden) {
            QVERIFY(!QFileInfo::exists(kopie));
            return;
        }
        if (dateisystemTage < 0)
            QVERIFY(Lesen(c.u.pfad("log.txt")).contains("gab keine Zeit; keine Kopie geht diesmal ihres Alters wegen"));
        QCOMPARE(Schlüssel(kopie), Schlüssel(s.a.u.p.index));
        const QSet<QString> gespeichert = Schlüssel(s.a.u.p.index) + Schlüssel(s.b.u.p.index) + Schlüssel(c.u.p.index);
        const QSet<QString> fehlt = gespeichert - SchlüsselÜberall(s.a);
        QVERIFY2(fehlt.isEmpty(), qPrintable(QStringList(fehlt.values()).join(", ")));
    }

    // Gelöscht wird nur genau die Kopie, die das Aufräumen prüfte: Legt ein
    // anderes Programm zwischen Prüfung und Löschen eine Datei unter ihren
    // Namen, bleibt diese, und nichts bleibt unter einem anderen Namen
    // liegen; ob die Kopie nichts allein hielt, zu alt war oder eine veraltete
    // Sicherungskopie ist. Ebenso kommt eine, die das Laden nicht ganz läse,
    // nur selbst als ".original" beiseite, nie die Datei an ihrer Stelle. Eine Kopie, die sich geändert hat, seit sie gelesen
    // wurde, bleibt mit dem, was hinzukam: ob vor dem ersten Vergleich oder
    // danach und vor dem Beiseitelegen, an ihrem Ort (dieselbe Inode; das
    // sieht nur der Vergleich nach dem Beiseitelegen).
    void nurDieGepruefteKopieGeht_data()
    {
        QTest::addColumn<QString>("kopieArt"); // "gleich", "alt", "sicherung", "nicht lesbar"
        QTest::addColumn<QString>("änderung"); // "getauscht", "nach dem Lesen", "vor dem Beiseitelegen"
        QTest::newRow("Kopie, die nichts allein hält, getauscht") << "gleich" << "getauscht";
        QTest::newRow("zu alte Kopie, getauscht") << "alt" << "getauscht";
        QTest::newRow("veraltete Sicherungskopie, getauscht") << "sicherung" << "getauscht";
        // Sie käme als ".original" beiseite; getauscht vor dem Umbenennen.
        QTest::newRow("veraltete, nicht ganz lesbare Sicherungskopie, getauscht") << "nicht lesbar" << "getauscht";
        QTest::newRow("Kopie, die nichts allein hält, nach dem Lesen verändert") << "gleich" << "nach dem Lesen";
        QTest::newRow("Kopie, die nichts allein hält, nach dem ersten Vergleich an ihrem Ort verändert")
            << "gleich" << "vor dem Beiseitelegen";
    }
    void nurDieGepruefteKopieGeht()
    {
        QFETCH(QString, kopieArt);
        QFETCH(QString, änderung);
        const bool getauscht = änderung == "getauscht";
        const DateisystemUhr dateisystem(ZeitNachJetzt());
        const GeborenZurÄnderungszeit geboren;
        Aufbau a(ZeitNachJetzt());
        const QDateTime jetzt = JetztDatum(a.u.uhr);
        a.einstellungen.intEinstellungenBackupsSpeichern = kopieArt == "sicherung" || kopieArt == "nicht lesbar" ? 1 : 0;
        a.einstellungen.intEinstellungenBackupsSpeichernIntervall = 0;
        a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 5;
        ErsetztEineFremdeFassung(a);
        const QString kopie = kopieArt == "gleich" ? KopieAnlegen(a, jetzt.addSecs(-3600), FremdeFassung())
            : kopieArt == "alt"                    ? KopieAnlegen(a, jetzt.addDays(-10), IndexMit({ "/allein.mp3" }))
            : kopieArt == "sicherung"              ? KopieAnlegen(a, jetzt.addDays(-10), IndexMit({ "/alt.mp3" }), false)
                                                   : KopieAnlegen(a, jetzt.addDays(-10), "Notizen", false);
        const QString fremd = a.u.datei("fremd", "Datei eines anderen Programms");
        const QByteArray dazu = IndexMit({ "/dazu.mp3" }).mid(int(qstrlen("#TAG:kx102\r\n")));
        const auto anhängen = [&] {
            QFile datei(kopie);
            QVERIFY(datei.open(QIODevice::Append));
            QVERIFY(datei.write(dazu) == dazu.size());
        };
        int getroffen = 0;
        const auto tauschen = [&](const QString& name) {
            if (name != QFileInfo(kopie).fileName() || änderung == "nach dem Lesen" || ++getroffen != 1)
                return;
            if (getauscht)
                QVERIFY(::rename(QFile::encodeName(fremd).constData(), QFile::encodeName(kopie).constData()) == 0);
            else
                anhängen();
        };
        EntfernenHakenSetzen(tauschen);
        AblegenHakenSetzen(tauschen);
        const auto ohneHaken = qScopeGuard([] {
            EntfernenHakenSetzen({});
            AblegenHakenSetzen({});
        });
        const SpeicherHaken haken(std::chrono::milliseconds(1), {}, [&](AufräumSchritt schritt) {
            if (änderung == "nach dem Lesen" && schritt == AufräumSchritt::VorDemLöschen && ++getroffen == 1)
                anhängen();
        });
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(getroffen, 1);
        QCOMPARE(Lesen(kopie), getauscht ? QByteArray("Datei eines anderen Programms") : FremdeFassung() + dazu);
        QVERIFY(!QFileInfo::exists(NichtGelesenKopieName(a.pfad)));
        const QStringList liegen = QDir(a.u.ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(liegen.filter("~").isEmpty(), qPrintable(liegen.join(", ")));
    }
};

QTEST_GUILESS_MAIN(tst_ErsetzteFassungen)
#include "tst_ErsetzteFassungen.moc"
