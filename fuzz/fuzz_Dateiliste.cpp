// Die Dateiliste abgelegter oder eingefügter Dateien (text/uri-list). Jeder
// Pfad ist ein absoluter lokaler Pfad ohne NUL; als Dateiliste geschrieben und
// wieder gelesen, ergeben sich dieselben Pfade in derselben Reihenfolge.
#include "FuzzImport.h"
#include "index/Importe.h"

#include <QMimeData>
#include <QUrl>

#include <cstddef>
#include <cstdint>

static QStringList Pfade(const QMimeData& daten)
{
    QStringList l;
    for (const QString& p : DateilisteLesen(daten))
        l.append(p);
    return l;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    QMimeData roh;
    roh.setData(QStringLiteral("text/uri-list"), QByteArray(reinterpret_cast<const char*>(daten), qsizetype(länge)));
    const QStringList pfade = Pfade(roh);
    for (const QString& p : pfade)
        Verlangen(p.startsWith(QLatin1Char('/')) && !p.contains(QChar(0)), "absoluter Pfad ohne NUL", {p});

    QList<QUrl> urls;
    for (const QString& p : pfade)
        urls.append(QUrl::fromLocalFile(p));
    QMimeData neu;
    neu.setUrls(urls);
    Verlangen(Pfade(neu) == pfade, "als Dateiliste wieder gelesen", pfade, Pfade(neu));
    return 0;
}
