#pragma once
// Die fette Beschriftung über einem Abschnitt der Pflege-Dialoge; nie als HTML gelesen.
#include <QLabel>

inline QLabel* Abschnitt(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}
