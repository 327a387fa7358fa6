/*
 * Builds clipboard and drag data that lists the files of index entries as local file URLs.
 */
#include "Dateiliste.h"

#include "common/IndexEintrag.h"
#include "common/Programm.h"

#include <QMimeData>
#include <QUrl>

QMimeData* DateilisteDaten(const Programm& p, const Feld<qint32>& einträge)
{
    QList<QUrl> dateien;
    for (const qint32 e : einträge) {
        // Invalid numbers are skipped; if none remain, the result is nullptr.
        if (e >= 1 && e <= p.index.IndexAnzahl && p.index.IndexPfade.gültig(e))
            dateien << QUrl::fromLocalFile(p.index.IndexPfade[e]);
    }
    if (dateien.isEmpty())
        return nullptr;
    auto* daten = new QMimeData;
    daten->setUrls(dateien);
    return daten;
}
