#pragma once
// Drei Lieder im Ordner "sync" des Tests, im Index, wie ein Hinzufügen sie
// brachte, und daneben ein neues, das erst eine Synchronisation in den Index
// bringt: der Ordner ist der einzige Synchronisationsordner des Index, ohne
// Unterordner und ohne Zielordner.
#include "common/IndexOptionen.h"
#include "formats/MedienBau.h"
#include "platform/Feld.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QString>
#include <QStringList>

#include <utility>

// Die drei Lieder und das neue.
inline std::pair<QStringList, QString> SyncLiederAnlegen(TestUmgebung& t)
{
    QStringList lieder;
    for (int i = 1; i <= 3; ++i) {
        lieder << t.datei(QStringLiteral("sync/Band - Lied %1.mp3").arg(i), bau::Mpeg(0xFFFB9044, 4180));
        ImIndex(t.p, lieder.last());
    }
    const QString neu = t.datei(QStringLiteral("sync/neu.mp3"), bau::Mpeg(0xFFFB9044, 4180));
    IndexOptionen& o = t.p.indexOptionen;
    o.SyncKeine = 0;
    o.SyncOrdner = Feld<QString> { t.pfad(QStringLiteral("sync")) };
    o.SyncUnterordner = Feld<qint16> { 0 };
    o.SyncZielordner = Feld<QString> { QString() };
    return { lieder, neu };
}
