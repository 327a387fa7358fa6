// Die Ordner unter src/ bilden einen Graphen ohne Kreise, in der Schichtfolge,
// die src/README.md festhält: ein Ordner bindet nur Kopfdateien aus seinen
// eigenen oder aus tieferen Schichten ein. Der Test liest die #include-Zeilen
// selbst, damit eine neue Abhängigkeit gegen die Folge sofort auffällt.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

struct Einbindung {
    QString datei;  // relativ zu src/
    int zeile = 0;
    QString vonOrdner;
    QString nachOrdner;
};

// Die Schichten aus dem Block "```schichten" von src/README.md, von unten nach
// oben; mehrere Ordner in einer Zeile stehen auf einer Stufe und dürfen
// einander nicht einbinden.
QHash<QString, int> SchichtenLesen(const QString& readme, QString& fehler)
{
    QFile f(readme);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fehler = QStringLiteral("nicht lesbar: ") + readme;
        return {};
    }
    QHash<QString, int> stufe;
    bool imBlock = false;
    int nummer = 0;
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& roh : zeilen) {
        const QString z = roh.trimmed();
        if (!imBlock) {
            imBlock = z == QLatin1String("```schichten");
            continue;
        }
        if (z.startsWith(QLatin1String("```")))
            break;
        if (z.isEmpty())
            continue;
        ++nummer;
        for (const QString& ordner : z.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            stufe.insert(ordner, nummer);
    }
    if (stufe.isEmpty())
        fehler = QStringLiteral("kein Block ```schichten in ") + readme;
    return stufe;
}

// Alle Einbindungen "ordner/Datei.h" zwischen zwei verschiedenen Ordnern.
QList<Einbindung> EinbindungenLesen(const QString& src)
{
    static const QRegularExpression muster(QStringLiteral(R"(^\s*#\s*include\s*"([^"/]+)/[^"]+")"));
    QList<Einbindung> ergebnis;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString rel = QDir(src).relativeFilePath(pfad);
        const QString ordner = rel.section(QLatin1Char('/'), 0, 0);
        if (ordner == rel)
            continue;  // Dateien direkt unter src/ gibt es nicht
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int nr = 0;
        while (!f.atEnd()) {
            ++nr;
            const auto m = muster.match(QString::fromUtf8(f.readLine()));
            if (m.hasMatch() && m.captured(1) != ordner)
                ergebnis.append({rel, nr, ordner, m.captured(1)});
        }
    }
    return ergebnis;
}

// Kreise im Ordnergraphen, als "a -> b -> a", unabhängig von der Schichtfolge.
QStringList KreiseFinden(const QList<Einbindung>& kanten)
{
    QHash<QString, QSet<QString>> nach;
    for (const Einbindung& e : kanten)
        nach[e.vonOrdner].insert(e.nachOrdner);
    QStringList kreise;
    QHash<QString, int> farbe;  // 0 neu, 1 auf dem Pfad, 2 fertig
    QStringList pfad;
    std::function<void(const QString&)> besuchen = [&](const QString& o) {
        farbe[o] = 1;
        pfad.append(o);
        QStringList ziele(nach.value(o).cbegin(), nach.value(o).cend());
        ziele.sort();
        for (const QString& z : ziele) {
            if (farbe.value(z) == 1)
                kreise.append((pfad.mid(pfad.indexOf(z)) << z).join(QStringLiteral(" -> ")));
            else if (farbe.value(z) == 0)
                besuchen(z);
        }
        pfad.removeLast();
        farbe[o] = 2;
    };
    QStringList alle(nach.keyBegin(), nach.keyEnd());
    alle.sort();
    for (const QString& o : alle)
        if (farbe.value(o) == 0)
            besuchen(o);
    return kreise;
}

}  // namespace

class tst_Ordnergraph : public QObject {
    Q_OBJECT

private slots:
    void SchichtfolgeEingehalten()
    {
        const QString src = QStringLiteral(TABULON_FIXTURES "/../../src");
        QString fehler;
        const QHash<QString, int> stufe = SchichtenLesen(src + QStringLiteral("/README.md"), fehler);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));

        const QList<Einbindung> kanten = EinbindungenLesen(src);
        QVERIFY(!kanten.isEmpty());

        QStringList verstöße;
        const QStringList ordner = QDir(src).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& o : ordner)
            if (!stufe.contains(o))
                verstöße << QStringLiteral("Ordner %1 fehlt in der Schichtfolge").arg(o);
        for (const Einbindung& e : kanten) {
            if (!stufe.contains(e.nachOrdner))
                continue;  // kein Ordner von src/ (etwa "QtCore/…")
            if (stufe.value(e.nachOrdner) >= stufe.value(e.vonOrdner))
                verstöße << QStringLiteral("%1:%2: %3 bindet %4 ein (gegen die Schichtfolge)")
                                .arg(e.datei).arg(e.zeile).arg(e.vonOrdner, e.nachOrdner);
        }
        for (const QString& k : KreiseFinden(kanten))
            verstöße << QStringLiteral("Kreis: ") + k;
        for (const QString& v : verstöße)
            qWarning().noquote() << v;  // jede Stelle einzeln, die Meldung von QVERIFY2 wird gekürzt
        QVERIFY2(verstöße.isEmpty(), qPrintable(QStringLiteral("%1 Verstöße, siehe oben").arg(verstöße.size())));
    }

    // Die Prüfung selbst: ein Kreis wird erkannt und benannt.
    void KreisWirdErkannt()
    {
        const QList<Einbindung> kanten = {
            {QStringLiteral("a/x.cpp"), 3, QStringLiteral("a"), QStringLiteral("b")},
            {QStringLiteral("b/y.cpp"), 7, QStringLiteral("b"), QStringLiteral("c")},
            {QStringLiteral("c/z.cpp"), 1, QStringLiteral("c"), QStringLiteral("a")},
            {QStringLiteral("c/w.cpp"), 2, QStringLiteral("c"), QStringLiteral("d")},
        };
        QCOMPARE(KreiseFinden(kanten), QStringList{QStringLiteral("a -> b -> c -> a")});
        QVERIFY(KreiseFinden(kanten.mid(0, 2)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Ordnergraph)
#include "tst_Ordnergraph.moc"
