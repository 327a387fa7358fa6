#pragma once
// Die Beschriftung der Indexdatei im Hauptfenster und ihr Menü "Laden" mit den
// Indexdateien des Ordners; die Dialoge zum Verwalten der Indexdateien und der
// Index-Optionen, die dabei aufgehen. Die Handler selbst sind Methoden von
// frmMain (lblIndexDatei_MouseUp) und frmMenüs (mnu_dateiladen_*).
class Programm;
class frmIndexOptionen;
class frmIndexÖffnen;
class frmMain;

// Die Dialoge entstehen beim ersten Gebrauch als Kinder des Hauptfensters und
// werden danach nur versteckt.
frmIndexÖffnen& IndexÖffnenDialog(frmMain& haupt, Programm& p);
frmIndexOptionen& IndexOptionenDialog(frmMain& haupt, Programm& p);
