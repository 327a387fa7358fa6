#pragma once
// Der Teil der Abbruch-Treiber, den scripts/abbruchtest.sh liest: unmittelbar
// vor dem Schreiben die Marke $ABBRUCH_BEREIT (wenn gesetzt), ab der die Zeit
// zählt, in der das Skript abbricht; gelingt das Schreiben, "ok" und seine
// Millisekunden auf stdout.
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>

#include <cstdio>
#include <functional>

// Liefert 0, wenn schreiben gelingt, sonst 1.
inline int GemessenSchreiben(const std::function<bool()>& schreiben)
{
    const QByteArray bereit = qgetenv("ABBRUCH_BEREIT");
    if (!bereit.isEmpty())
        QFile(QFile::decodeName(bereit)).open(QIODevice::WriteOnly);
    QElapsedTimer zeit;
    zeit.start();
    if (!schreiben())
        return 1;
    std::printf("ok %lld\n", static_cast<long long>(zeit.elapsed()));
    return 0;
}
