#include "Programm.h"

#include <QFileInfo>

QString Programm::schreibOrdner() const
{
    const QFileInfo info(programmOrdner);
    return (info.isDir() && info.isWritable()) ? programmOrdner : datenOrdner;
}
