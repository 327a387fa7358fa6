#pragma once
// Bausteine, aus denen die Bereiche des Hauptfensters entstehen.
#include <QString>

#include <functional>

class Flaeche;
class QFrame;
class QLabel;
class QWidget;

// Ein Rahmen ohne Linie, der seinen Hintergrund selbst füllt.
QFrame* Rahmen(QWidget* eltern);
// Eine Kopfleiste mit weißer, fetter Überschrift.
QLabel* Überschrift(const QString& text, QWidget* eltern);
// Ein aufklappbarer Aufgabenbereich: Körper (ab 180 Twips, körperHöhe hoch),
// Kopfleiste mit Überschrift und dem Schalterbild, das ihn auf- und zuklappt.
void AufgabenbereichBauen(QWidget* rahmen, int körperHöhe, const QString& titel, std::function<void()> klappen,
                          Flaeche*& körper, Flaeche*& kopf, QLabel*& überschrift, QLabel*& schalter);
