#pragma once
// Die Eingabe des Fuzzers als Bytequelle, ohne Datei.
#include "formats/Bytes.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

template <class F> void MitFuzzQuelle(const uint8_t* daten, size_t länge, F f)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(daten), qsizetype(länge));
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    Bytequelle quelle(puffer);
    f(quelle);
}
