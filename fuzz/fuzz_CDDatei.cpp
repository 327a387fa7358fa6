// CD-Datei: Lesen, Speichern und wieder Lesen gibt denselben Datensatz. Ein
// einzelnes CR in einem Wert kommt als CR LF zurück (so schreibt die Datei
// jeden Zeilenumbruch); das zählt als gleich.
#include "FuzzCD.h"
#include "FuzzImport.h"
#include "cdonline/CDDB.h"

#include <QDir>
#include <QFile>

namespace {

QString CrAlsCrLf(const QString& text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        ergebnis += text[i];
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            ergebnis += QLatin1Char('\n');
    }
    return ergebnis;
}

void Gleich(const QString& a, const QString& b, const char* was)
{
    Verlangen(CrAlsCrLf(a) == b, was, { a }, { b });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    TestUmgebung& u = FuzzUmgebung();
    const QString id = QStringLiteral("04015202");
    QByteArray eingabe(reinterpret_cast<const char*>(daten), qsizetype(länge));
    // Ohne Kopfzeile nähme das Lesen nichts an: vorn anfügen, wenn sie fehlt.
    if (!eingabe.startsWith("dorxcddb1"))
        eingabe.prepend("dorxcddb1\r\n");
    QDir().mkpath(CDDatenOrdner(u.p));
    QFile datei(CDDatenDatei(u.p, id));
    if (!datei.open(QIODevice::WriteOnly) || datei.write(eingabe) != eingabe.size())
        return 0;
    datei.close();

    CDDatensatz eins;
    if (!CDDBCDLesen(u.p, id, eins, false))
        return 0;
    // Geschrieben wird, was CDDBCDSpeichern in die Datei schreibt (Kopfzeile,
    // xmcd-Text, Leerzeile, UTF-8), ohne den Umweg über die Platte: dessen
    // fsync allein ließe nur ein paar Läufe je Sekunde zu.
    const QByteArray neu = (QStringLiteral("dorxcddb1\r\n") + XmcdErstellen(u.p.anwendung, eins)
        + QStringLiteral("\r\n")).toUtf8();
    CDDatensatz zwei;
    zwei.DiscID = id;
    Verlangen(CDDBCDVerarbeiten(u.p, CDDBText(neu), zwei), "der geschriebene Text ließ sich nicht lesen");

    Gleich(eins.DiscID, zwei.DiscID, "Kennung");
    Gleich(eins.Interpret, zwei.Interpret, "Interpret");
    Gleich(eins.Album, zwei.Album, "Album");
    Gleich(eins.Jahr, zwei.Jahr, "Jahr");
    Gleich(eins.Kategorie, zwei.Kategorie, "Kategorie");
    Gleich(eins.Erweitert, zwei.Erweitert, "erweiterte Angaben");
    Verlangen(eins.ID3Genre == zwei.ID3Genre, "Genre", { QString::number(eins.ID3Genre) }, { QString::number(zwei.ID3Genre) });
    Verlangen(eins.TitelAnzahl == zwei.TitelAnzahl, "Zahl der Titel", { QString::number(eins.TitelAnzahl) },
        { QString::number(zwei.TitelAnzahl) });
    for (qint32 i = 1; i <= eins.TitelAnzahl; ++i)
        Gleich(eins.Titel[i], zwei.Titel[i], "Titel");
    return 0;
}
