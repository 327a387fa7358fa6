#pragma once
// Was die CD-Fenster gemeinsam haben: das CD-Symbol ihres Kopfes und die
// fetten Überschriften ihrer Gruppen.
#include "widgets/Bausteine.h"

#include <QIcon>
#include <QLabel>

inline QLabel* CDSymbol(QWidget* eltern)
{
    auto* bild = new QLabel(eltern);
    bild->setPixmap(QIcon::fromTheme(QStringLiteral("media-optical"), SymbolFür(QStringLiteral("cd"))).pixmap(32, 32));
    return bild;
}

inline QLabel* Gruppenkopf(const QString& text, QWidget* eltern)
{
    QLabel* l = Fliesstext(text, eltern);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
