#pragma once
// Ob ein Fenster irgendwo (Beschriftung, Knopf, Rahmen) einen Text zeigt, der
// teil enthält: für Texte, die ein Fenster nicht unter eigenem Namen hält.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

inline bool ZeigtText(const QWidget* fenster, const QString& teil)
{
    for (const QLabel* l : fenster->findChildren<QLabel*>())
        if (l->text().contains(teil))
            return true;
    for (const QAbstractButton* k : fenster->findChildren<QAbstractButton*>())
        if (k->text().contains(teil))
            return true;
    for (const QGroupBox* g : fenster->findChildren<QGroupBox*>())
        if (g->title().contains(teil))
            return true;
    return false;
}
