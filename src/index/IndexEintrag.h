#pragma once
// Der Eintrag einer Mediendatei und der Index im Speicher.
#include "platform/Feld.h"

#include <QDateTime>
#include <QString>

struct IndexEintrag {
};

struct IndexZustand {
};
