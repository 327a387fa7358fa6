// Lange Namen der Indexdatei (ein Name hat höchstens 255 Bytes, ein Umlaut
// zählt zwei): jeder Name, der aus ihrem entsteht (die Kopie ".original",
// die Sicherungskopien, die Kopien ersetzter Fassungen, die Zwischendatei
// und die Zeitdatei eines Speicherns, der Name, unter den das Laden eine
// fremde "~"-Datei legt), passt, gekürzt wie die
// Zwischennamen, und Laden, Dialog und Aufräumen erkennen jeden als das,
// was er ist, nie als eine Kopie einer anderen Indexdatei mit demselben
// Anfang. Wo eine Kopie doch nicht entsteht, nennt die Meldung sie und den
// wahren Grund.
#include "index/ErsetzteFassungenAufbau.h"
#include "index/IndexLaden.h"
#include "index/IndexLadenZwischendatei.h"
#include "platform/Zwischennamen.h"

#include <QtTest>

namespace {

// Ein Name aus Umlauten mit ".kdx", bytes Bytes lang (bytes gerade).
QString LangerName(int bytes, QChar zeichen = u'ä')
{
    return QString((bytes - 4) / 2, zeichen) + QStringLiteral(".kdx");
}

qsizetype Bytes(const QString& pfad)
{
    return QFile::encodeName(QFileInfo(pfad).fileName()).size();
}

const QDateTime jetzt(QDate(2003, 12, 24), QTime(10, 0, 0));

// Macht die Indexdatei der Sitzung zu einer mit 250 Bytes Namen und diesem Inhalt.
void LangeIndexdatei(Aufbau& a, const QByteArray& inhalt)
{
    a.pfad = a.u.pfad(LangerName(250));
    a.einstellungen.strEinstellungenDateiname = a.pfad;
    DateiSchreiben(a.pfad, inhalt);
}

// Eine Indexdatei daneben, deren Name (auch 250 Bytes) mit denselben 242 Bytes beginnt.
QString Nachbarin(const Aufbau& a)
{
    return a.u.pfad(LangerName(250).left(121) + QStringLiteral("üü.kdx"));
}

// Die Dateien im Ordner, deren Name mit anfang beginnt (ohne Ordner).
QStringList DateienMit(const QString& ordner, const QString& anfang)
{
    return QDir(ordner).entryList({ anfang + QLatin1Char('*') }, QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class tst_LangeNamen : public QObject {
    Q_OBJECT

private slots:
    // Jeder Name, der aus dem Namen der Indexdatei entsteht, passt und gehört
    // zu ihr; zu einer Indexdatei, deren Name nur gleich beginnt, gehört er
    // nicht. Kurze Namen bleiben, wie sie immer hießen.
    void namenPassenUndGehoerenDazu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("kurz") << QStringLiteral("musik.kdx");
        QTest::newRow("218 Bytes") << LangerName(218);
        QTest::newRow("230 Bytes") << LangerName(230);
        QTest::newRow("250 Bytes") << LangerName(250);
        QTest::newRow("254 Bytes, ASCII") << QString(250, u'a') + QStringLiteral(".kdx");
    }
    void namenPassenUndGehoerenDazu()
    {
        QFETCH(QString, name);
        const QString pfad = QStringLiteral("/ordner/") + name;
        // Dieselben ersten 200 Zeichen, dann anders.
        const QString nachbar = QStringLiteral("/ordner/") + name.left(name.size() - 6) + QStringLiteral("ü.kdx");
        const QStringList backups { SicherungskopieName(pfad, jetzt), ErsetzteFassungName(pfad, jetzt),
            ErsetzteFassungName(pfad, jetzt, 9999) };
        for (const QString& kopie : backups) {
            QVERIFY2(Bytes(kopie) <= 255, qPrintable(kopie));
            QVERIFY(EigeneSicherungskopie(pfad, kopie));
            QVERIFY(!EigeneSicherungskopie(nachbar, kopie));
        }
        QCOMPARE(ErsetzteFassungNummer(pfad, QFileInfo(backups[1]).fileName()), 1);
        QCOMPARE(ErsetzteFassungNummer(pfad, QFileInfo(backups[2]).fileName()), 9999);
        QCOMPARE(ErsetzteFassungNummer(nachbar, QFileInfo(backups[2]).fileName()), std::nullopt);
        QCOMPARE(ErsetzteFassungNummer(pfad, QFileInfo(backups[0]).fileName()), std::nullopt);
        for (const int n : { 1, 99 }) {
            QVERIFY(Bytes(NichtGelesenKopieName(pfad, n)) <= 255);
            QVERIFY(Bytes(FremdeZwischendateiName(pfad, n)) <= 255);
        }
        QVERIFY(NichtGelesenKopieName(pfad) != NichtGelesenKopieName(nachbar));
        QVERIFY(FremdeZwischendateiName(pfad) != FremdeZwischendateiName(nachbar));
        // Wohin das Laden eine fremde "~"-Datei legt, hält kein Laden für den Rest eines Speicherns.
        QVERIFY(!IndexZwischendatei(pfad, FremdeZwischendateiName(pfad)));
        // Die Zwischendatei des Speicherns und die Zeitdatei: keine ist die
        // andere, keine die der Nachbarin.
        const QByteArray zwischen = ZwischennameBilden(IndexZwischenstamm(pfad));
        const QByteArray uhr = ZwischennameBilden(QFile::encodeName(name) + ".~uhr-");
        QVERIFY(zwischen.size() <= 255 && uhr.size() <= 255);
        QVERIFY(IstZwischenname(zwischen, IndexZwischenstamm(pfad)));
        QVERIFY(!IstZwischenname(uhr, IndexZwischenstamm(pfad)));
        QVERIFY(!IstZwischenname(zwischen, IndexZwischenstamm(nachbar)));
        if (QFile::encodeName(name).size() + 37 <= 255) {
            QCOMPARE(backups[0], pfad + QStringLiteral(" - Backup vom 24.12.2003 10-00-00.bak"));
            QCOMPARE(NichtGelesenKopieName(pfad, 2), pfad + QStringLiteral(".original.2"));
            QCOMPARE(FremdeZwischendateiName(pfad, 2), pfad + QStringLiteral("~.fremd.2"));
        }
    }

    // Eine Textdatei unter einem Namen von 250 Bytes, nach "Ja" geladen und
    // gespeichert: sie bleibt unter einem Namen, der passt, und die Frage
    // nannte ihn.
    void unlesbareDateiGespeichert()
    {
        Aufbau a;
        const QByteArray notizen("Meine Notizen\r\nZeile zwei wichtig\r\n");
        LangeIndexdatei(a, notizen);
        a.u.ui.antworten = { Antwort::Ja };
        QVERIFY(a.laden());
        const QString original = NichtGelesenKopieName(a.pfad);
        QVERIFY(a.u.ui.meldungsTexte().value(0).contains(QStringLiteral("als Kopie '") + original + QStringLiteral("'")));
        a.u.p.index.IndexGeändert = true;
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(original), notizen);
        QCOMPARE(Einträge(a.pfad), 1);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
    }

    // Zwei Sitzungen auf einer Indexdatei mit 250 Bytes Namen: die zweite
    // speichert nach der ersten, die ersetzte Fassung bleibt als Kopie, die
    // der Dialog anbietet; ist sie zu alt und hält nichts allein, findet das
    // Aufräumen sie. Die Kopien einer Indexdatei, deren Name gleich beginnt,
    // bleiben dabei.
    void speichernNachFremderAenderung()
    {
        Aufbau a;
        LangeIndexdatei(a, IndexMit({ QStringLiteral("/musik/alt.mp3") }));
        Aufbau b(a.pfad);
        QVERIFY(a.laden() && b.laden());
        const QString nachbar = Nachbarin(a);
        QCOMPARE(QFile::encodeName(QFileInfo(nachbar).fileName()).size(), 250);
        const QString fremd = KopieAnlegen(a, QDateTime(QDate(2003, 12, 1), QTime(9, 0, 0)), "fremd", true);
        QVERIFY(QFile::rename(fremd, ErsetzteFassungName(nachbar, QDateTime(QDate(2003, 12, 1), QTime(9, 0, 0)))));

        EintragAnhängen(a, QStringLiteral("/musik/a.mp3"), {});
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        ZeitSetzen(a.pfad, QDateTime::currentDateTime().addSecs(3600));
        EintragAnhängen(b, QStringLiteral("/musik/b.mp3"), {});
        b.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(b.speichern(), SpeicherErgebnis::Gespeichert);
        const QStringList ersetzte = DateienMit(a.u.ordner.path(), QFileInfo(a.pfad).fileName().left(50));
        QStringList eigene;
        for (const QString& n : ersetzte) {
            QVERIFY2(QFile::encodeName(n).size() <= 255, qPrintable(n));
            if (ErsetzteFassungNummer(a.pfad, n))
                eigene << n;
        }
        QCOMPARE(eigene.size(), 1);
        QVERIFY(Schlüssel(a.u.ordner.filePath(eigene[0])).contains(QStringLiteral("|/musik/a.mp3")));
        // Der Dialog bietet sie an (als ".bak"), und sie gehört zur Indexdatei.
        QStringList angeboten;
        for (const Sicherungskopie& k : SicherungskopienSuchen(b.u.p))
            angeboten << QFileInfo(SicherungskopiePfad(b.u.p, k)).fileName();
        QVERIFY(angeboten.contains(eigene[0]));
        QVERIFY(EigeneSicherungskopie(b.u.p, a.u.ordner.filePath(eigene[0])));

        // a hält nun alles: seine Kopie geht, wenn sie zu alt ist; die der
        // Nachbarin, ebenso alt, bleibt.
        QVERIFY(a.laden());
        EintragAnhängen(b, QStringLiteral("/musik/c.mp3"), {});
        QCOMPARE(b.speichern(), SpeicherErgebnis::Gespeichert);
        ZeitSetzen(a.pfad, QDateTime::currentDateTime().addSecs(7200));
        EintragAnhängen(a, QStringLiteral("/musik/a2.mp3"), {});
        {
            const DateisystemUhr uhr(ZeitNachJetzt());
            a.u.ui.antworten = { Antwort::Ja };
            QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        }
        QVERIFY(!QFileInfo::exists(a.u.ordner.filePath(eigene[0])));
        QVERIFY(QFileInfo::exists(ErsetzteFassungName(nachbar, QDateTime(QDate(2003, 12, 1), QTime(9, 0, 0)))));
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        QCOMPARE(b.u.ui.unerwarteteFragen, 0);
    }

    // Automatische Sicherungskopien einer Indexdatei mit 250 Bytes Namen:
    // sie entstehen, der Dialog bietet sie an, und veraltet gehen sie, die
    // der Nachbarin nicht; "Alle löschen" nimmt nur die eigenen.
    void automatischeSicherungskopie()
    {
        Aufbau a;
        LangeIndexdatei(a, IndexMit({ QStringLiteral("/musik/alt.mp3") }));
        a.einstellungen.intEinstellungenBackupsSpeichern = 1;
        a.einstellungen.intEinstellungenBackupsSpeichernIntervall = 12;
        a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 5;
        QVERIFY(a.laden());
        const QString nachbar = Nachbarin(a);
        const QString fremd = KopieAnlegen(a, QDateTime(QDate(2003, 12, 1), QTime(9, 0, 0)), "fremd", false);
        const QString fremdeKopie = SicherungskopieName(nachbar, QDateTime(QDate(2003, 12, 1), QTime(9, 0, 0)));
        QVERIFY(QFile::rename(fremd, fremdeKopie));

        a.u.p.index.IndexGeändert = true;
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        const QString erste = SicherungskopieName(a.pfad, jetzt);
        QVERIFY(Bytes(erste) <= 255);
        QCOMPARE(Schlüssel(erste), QSet<QString> { QStringLiteral("|/musik/alt.mp3") });
        QStringList angeboten;
        for (const Sicherungskopie& k : SicherungskopienSuchen(a.u.p))
            angeboten << SicherungskopiePfad(a.u.p, k);
        QVERIFY(angeboten.contains(erste) && angeboten.contains(fremdeKopie));

        // Zwei Jahre später nach der Uhr des Dateisystems: die erste ist
        // veraltet und geht, eine neue entsteht; die der Nachbarin bleibt.
        a.u.uhr.stellen(QDateTime(QDate(2003, 12, 25), QTime(11, 0, 0)));
        a.u.p.index.IndexGeändert = true;
        {
            const DateisystemUhr uhr(ZeitNachJetzt());
            QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        }
        QVERIFY(!QFileInfo::exists(erste));
        QVERIFY(QFileInfo::exists(SicherungskopieName(a.pfad, QDateTime(QDate(2003, 12, 25), QTime(11, 0, 0)))));
        QVERIFY(QFileInfo::exists(fremdeKopie));

        a.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(SicherungskopienAlleLöschen(a.u.p, SicherungskopienSuchen(a.u.p)), 1);
        QVERIFY(QFileInfo::exists(fremdeKopie));
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
    }

    // Was ein Absturz von der Zeitdatei eines Speicherns (ohne Dateien ohne
    // Namen) liegen ließ, hält das Laden nicht für den Rest eines Speicherns:
    // es fragt nichts, und die Datei bleibt.
    void zeitdateiIstKeinRestEinesSpeicherns()
    {
        Aufbau a;
        LangeIndexdatei(a, IndexMit({ QStringLiteral("/musik/alt.mp3") }));
        const QString rest
            = a.u.pfad(QFile::decodeName(ZwischennameBilden(QFile::encodeName(LangerName(250)) + ".~uhr-")));
        DateiSchreiben(rest, {});
        QVERIFY(a.laden());
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        QVERIFY(QFileInfo::exists(rest));
    }

    // Ein Ordner so tief, dass der Pfad der Kopie einer ersetzten Fassung
    // länger würde, als ein Pfad sein darf: das Speichern über die Fassung
    // einer anderen Sitzung unterbleibt, die Meldung nennt die Kopie und den
    // wahren Grund, und die Datei bleibt.
    void kopieScheitertMitWahremGrund()
    {
        Aufbau a;
        // 4060 Bytes: die Indexdatei passt, die Kopie (65 Bytes Name) nicht.
        QString ordner = a.u.ordner.path();
        while (ordner.size() + 201 <= 4060)
            ordner += QLatin1Char('/') + QString(200, u'o');
        ordner += QLatin1Char('/') + QString(4060 - ordner.size() - 1, u'o');
        QVERIFY(QDir().mkpath(ordner));
        a.pfad = ordner + QStringLiteral("/musik.kdx");
        a.einstellungen.strEinstellungenDateiname = a.pfad;
        QVERIFY(QFile::encodeName(a.pfad).size() < 4096);
        QVERIFY(QFile::encodeName(ErsetzteFassungName(a.pfad, jetzt)).size() >= 4096);
        const QByteArray fremd = IndexMit({ QStringLiteral("/musik/fremd.mp3") });
        DateiSchreiben(a.pfad, IndexMit({ QStringLiteral("/musik/alt.mp3") }));
        QVERIFY(a.laden());
        DateiSchreiben(a.pfad, fremd);
        ZeitSetzen(a.pfad, QDateTime::currentDateTime().addSecs(3600));
        a.u.p.index.IndexGeändert = true;
        a.u.ui.antworten = { Antwort::Ja, Antwort::Ok };
        QCOMPARE(a.speichern(), SpeicherErgebnis::Fehler);
        QCOMPARE(Lesen(a.pfad), fremd);
        const QString meldung = a.u.ui.meldungsTexte().value(1);
        QVERIFY2(meldung.contains(QStringLiteral("unter dem Dateinamen '") + ErsetzteFassungName(a.pfad, jetzt)
                     + QStringLiteral("' angelegt werden")),
            qPrintable(meldung));
        QVERIFY2(meldung.contains(QStringLiteral("(Fehler 52)")), qPrintable(meldung));
        QVERIFY(!meldung.contains(QStringLiteral("(Fehler 58)")));
        QVERIFY(a.u.p.index.IndexGeändert);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
    }
};

QTEST_GUILESS_MAIN(tst_LangeNamen)
#include "tst_LangeNamen.moc"
