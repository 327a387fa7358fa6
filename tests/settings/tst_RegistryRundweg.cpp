// Was ein Speichern der Registrierung schreibt, gibt das nächste Lesen
// zurück: bis an die Größe, die das Lesen annimmt (darüber wird nicht
// geschrieben), bei Schlüsseln in beliebig vielen Ebenen (in der Zeit, die
// ihre Länge braucht) und bei allem, was Namen und Werte enthalten können.
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>


namespace {

QByteArray Inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

// Die Grenze der Dateigröße für die Dauer eines Tests.
struct Grenze {
    const qint64 vorher = registryHöchstgröße;
    explicit Grenze(qint64 bytes) { registryHöchstgröße = bytes; }
    ~Grenze() { registryHöchstgröße = vorher; }
};

// Zeichen, an denen eine Zeile der Datei scheitern könnte: Anführungszeichen,
// Rückstrich, Klammern, Gleichheitszeichen, Steuerzeichen, Leerraum am Rand,
// Schreibweisen jenseits von ASCII, Zeichen außerhalb der BMP, die
// Bytereihenfolgemarke; dazu der Zeilenumbruch und, außer in Schlüsselnamen
// (dort trennt er die Ebenen), der Rückstrich.
const QStringList zeichen = { "a", "B", "z", "0", " ", "\"", "[", "]", "=", "@", ";", "#", "\t", "\r",
    QString(QChar(1)), QString(QChar(0x7F)), QString(QChar(0)), "ä", "ß", "ẞ", "İ", "Σ", "ς", "\u2028", "\uFEFF",
    "€", "😀", "𐐀", "𐐨" };

QString Name(QRandomGenerator& zufall, int höchstens, bool schlüssel)
{
    const int länge = zufall.bounded(höchstens + 1);
    QString name;
    for (int i = 0; i < länge; ++i) {
        const int wahl = zufall.bounded(int(zeichen.size()) + (schlüssel ? 1 : 2));
        if (wahl < zeichen.size())
            name += zeichen[wahl];
        else
            name += wahl == zeichen.size() ? QStringLiteral("\n") : QStringLiteral("\\");
    }
    return name;
}

} // namespace

class tst_RegistryRundweg : public QObject {
    Q_OBJECT

private slots:
    // Bis zur Grenze wird geschrieben und beim nächsten Lesen alles
    // zurückgegeben; darüber unterbleibt das Speichern mit einer Meldung, und
    // die alte Datei bleibt, wie sie war, auch eine beschädigte (ohne Kopie,
    // denn nichts ersetzt sie). Die Grenze des Programms nennen Meldungen und
    // Anleitung: 16 MB; hier gilt 1 MB.
    void speichernBisZurGrenze_data()
    {
        QTest::addColumn<qint64>("darüber");
        QTest::addColumn<bool>("beschädigt");
        QTest::newRow("genau an der Grenze: geschrieben, ganz gelesen") << qint64(0) << false;
        QTest::newRow("ein Byte darüber: nicht geschrieben") << qint64(1) << false;
        QTest::newRow("ein Byte darüber, die alte Datei beschädigt: sie bleibt") << qint64(1) << true;
    }
    void speichernBisZurGrenze()
    {
        QFETCH(qint64, darüber);
        QFETCH(bool, beschädigt);
        QCOMPARE(registryHöchstgröße, qint64(16) * 1024 * 1024);
        const Grenze grenze(1024 * 1024);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        const QString schlüssel = QStringLiteral("Software\\tabulon");
        const QByteArray alt = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Alt\"=\"1\"\n"
            + QByteArray(beschädigt ? "\xff\n" : "");
        Schreiben(pfad, alt);

        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        QVERIFY(r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Alt")));
        QCOMPARE(r.meldungenAbholen().size(), beschädigt ? 1 : 0);
        // Ein Text, der die Datei genau so lang macht.
        r.sammelnBeginnen();
        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Lang"), RegistryWert::Text({})));
        const QString lang(registryHöchstgröße + darüber - r.dateiText(HKEY_CURRENT_USER).size(), u'x');
        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Lang"), RegistryWert::Text(lang)));
        QCOMPARE(r.dateiText(HKEY_CURRENT_USER).size(), registryHöchstgröße + darüber);
        const bool geschrieben = r.sammelnBeenden();
        QCOMPARE(geschrieben, darüber == 0);

        if (!geschrieben) {
            QCOMPARE(r.meldungenAbholen(),
                QStringList { QStringLiteral("Die Registrierungsdatei '%1' konnte nicht geschrieben werden; die alte "
                                             "Datei bleibt unverändert. Sie wäre größer als 1 MB und ließe sich beim "
                                             "nächsten Start nicht lesen.")
                                  .arg(pfad) });
            QCOMPARE(Inhalt(pfad), alt);
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList { "hkcu.reg" });
            return;
        }
        QCOMPARE(r.meldungenAbholen(), QStringList());
        QCOMPARE(QFileInfo(pfad).size(), registryHöchstgröße);
        Registry neu;
        neu.anDatei(HKEY_CURRENT_USER, pfad, false);
        QCOMPARE(neu.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Lang")), RegistryWert::Text(lang));
        QCOMPARE(neu.inhalt(HKEY_CURRENT_USER), r.inhalt(HKEY_CURRENT_USER));
        QCOMPARE(neu.meldungenAbholen(), QStringList());
    }

    // Ein Schlüssel in vielen Ebenen: gelesen steht er mit allen Eltern da,
    // und gespeichert steht er wieder in einer Zeile, die Datei so lang wie
    // vorher. Lesen und Speichern brauchen Zeit nach der Länge, nicht nach
    // ihrem Quadrat: 100000 Ebenen wären sonst eine Viertelstunde, weit über
    // der Frist des Tests. Wie lange es dauert, misst bench_Registry.
    void tieferSchluessel_data()
    {
        QTest::addColumn<int>("ebenen");
        QTest::newRow("eine Ebene") << 1;
        QTest::newRow("zwei Ebenen") << 2;
        QTest::newRow("10000 Ebenen") << 10000;
        QTest::newRow("100000 Ebenen") << 100000;
    }
    void tieferSchluessel()
    {
        QFETCH(int, ebenen);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        const QByteArray tief = QByteArray("Ebene\\").repeated(ebenen).chopped(1);
        const auto datei = [&](const char* wert) {
            return "REGEDIT4\n\n[HKEY_CURRENT_USER\\" + tief + "]\n\"Wert\"=dword:0000000" + wert + "\n";
        };
        Schreiben(pfad, datei("1"));
        const QString schlüssel = QString::fromLatin1(tief);
        const QString eltern = schlüssel.left(schlüssel.lastIndexOf(u'\\') + 1);

        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        QCOMPARE(r.wertLesen(HKEY_CURRENT_USER, schlüssel.toUpper(), QStringLiteral("Wert")), RegistryWert::Zahl(1));
        QVERIFY(r.schlüsselExistiert(HKEY_CURRENT_USER, eltern));
        QVERIFY(r.schlüsselExistiert(HKEY_CURRENT_USER, QStringLiteral("EBENE")));
        QVERIFY(!r.schlüsselExistiert(HKEY_CURRENT_USER, eltern + QStringLiteral("\\Ebene\\Ebene")));
        QVERIFY(!r.schlüsselExistiert(HKEY_CURRENT_USER, eltern + QStringLiteral("Andere")));
        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Wert"), RegistryWert::Zahl(2)));
        QCOMPARE(Inhalt(pfad), datei("2"));
        Registry neu;
        neu.anDatei(HKEY_CURRENT_USER, pfad, false);
        QCOMPARE(neu.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Wert")), RegistryWert::Zahl(2));
        QCOMPARE(r.meldungenAbholen(), QStringList());
        QCOMPARE(neu.meldungenAbholen(), QStringList());
    }

    // Erzeugte Bäume aus Schlüsseln (bis 12 Ebenen), Texten und Zahlen mit
    // allen Zeichen oben, leeren Namen (der Standardwert) und Namen, die sich
    // nur in der Schreibweise unterscheiden. Einen Schlüssel mit
    // Zeilenumbruch legt die Registrierung nicht an: seine Zeile endete dort,
    // und die Datei wäre beschädigt. Nach dem Speichern gibt ein
    // neues Lesen jeden Schlüssel und jeden Wert mit Typ und Reihenfolge
    // zurück, die Datei gilt nicht als beschädigt, und ein erneutes Speichern
    // schreibt dieselben Bytes.
    void erzeugteBaeumeHinUndZurueck_data()
    {
        QTest::addColumn<quint32>("saat");
        for (quint32 saat = 1; saat <= 8; ++saat)
            QTest::addRow("Saat %u", saat) << saat;
    }
    void erzeugteBaeumeHinUndZurueck()
    {
        QFETCH(quint32, saat);
        QRandomGenerator zufall(saat);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        r.sammelnBeginnen();
        QStringList schlüssel { QString() };
        QList<std::pair<QString, QString>> werte;
        for (int n = 0; n < 60; ++n) {
            // Ein neuer Schlüssel unter einem vorhandenen, oder ein Wert.
            const QString unter = schlüssel[zufall.bounded(int(schlüssel.size()))];
            if (zufall.bounded(3) == 0 && unter.count(u'\\') < 11) {
                const QString name = Name(zufall, 4, true);
                const QString neu = unter.isEmpty() ? name : unter + u'\\' + name;
                if (name.contains(u'\n')) {
                    QVERIFY(!r.schlüsselAnlegen(HKEY_CURRENT_USER, neu));
                    QVERIFY(!r.schlüsselExistiert(HKEY_CURRENT_USER, neu));
                } else {
                    QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, neu));
                    schlüssel << neu;
                }
                continue;
            }
            const QString name = zufall.bounded(8) == 0 ? QString() : Name(zufall, 5, false);
            const RegistryWert wert = zufall.bounded(2) == 0 ? RegistryWert::Zahl(zufall.generate())
                                                             : RegistryWert::Text(Name(zufall, 40, false));
            QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, unter, name, wert));
            werte.append({ unter, name });
        }
        QVERIFY(r.sammelnBeenden());
        QCOMPARE(r.meldungenAbholen(), QStringList());
        const QByteArray geschrieben = Inhalt(pfad);
        QCOMPARE(geschrieben, r.dateiText(HKEY_CURRENT_USER));

        Registry neu;
        neu.anDatei(HKEY_CURRENT_USER, pfad, false);
        QCOMPARE(neu.inhalt(HKEY_CURRENT_USER), r.inhalt(HKEY_CURRENT_USER));
        for (const QString& s : std::as_const(schlüssel))
            QVERIFY2(neu.schlüsselExistiert(HKEY_CURRENT_USER, s), qPrintable(s));
        for (const auto& [s, name] : std::as_const(werte))
            QCOMPARE(neu.wertLesen(HKEY_CURRENT_USER, s, name), r.wertLesen(HKEY_CURRENT_USER, s, name));
        QCOMPARE(neu.meldungenAbholen(), QStringList());
        QCOMPARE(neu.dateiText(HKEY_CURRENT_USER), geschrieben);
    }
};

QTEST_GUILESS_MAIN(tst_RegistryRundweg)
#include "tst_RegistryRundweg.moc"
