#pragma once
// frmMenüs: hält alle Kontextmenüs des Hauptfensters mit ihren Symbolen.
// Andere Teile lesen und setzen Menüpunkte über ihren Schlüssel.
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QVariant>

class Programm;
class frmMain;

class frmMenüs {
public:
    frmMenüs(Programm& p, frmMain& haupt);
    ~frmMenüs();

    void MenüsLaden();
    void pSetIcon(const QString& iconKey, const QString& menuKey);
    qint32 plGetIconIndex(const QString& key) const;
    // art 3 ist die Freigabe nach den Regeln des Menüs; ein Punkt, dessen Befehl
    // noch nicht gebaut ist, bleibt trotzdem gesperrt.
    bool MenüSetzen(qint16 art, const QString& schlüssel, const QVariant& wert);
    bool MenüLesen(qint16 art, const QString& schlüssel, QVariant& wert) const;
    void KontextMenüsAnpassen(bool nurName);
    // Das Menü (oder Untermenü) mit diesem Schlüssel, zum Aufklappen.
    QMenu* Menü(const QString& schlüssel) const { return menüs_.value(schlüssel); }
    QAction* Punkt(const QString& schlüssel) const { return punkte_.value(schlüssel); }

    void mnu_rechtsklick_programmzeigen_Click();
    void mnu_rechtsklick_sync_Click();
    void mnu_rechtsklick_infos_Click();
    void mnu_rechtsklick_ende_Click();
    void mnu_Buchstabensuche_Auswahl_Click(int index);
    // Das Menü "Laden" der Indexdateien (index 1 bis 10).
    void mnu_dateiladen_datei_Click(int index);
    void mnu_dateiladen_verwalten_Click();
    void mnu_dateiladen_indexoptionen_Click();
    // Die vollen Pfade der Auswahl in die Zwischenablage (auch Strg+C der Ergebnisliste).
    void mnu_song_zwischenablage_Click();
    void mnu_kontext_indexentfernen_Click();
    // Die gewählten Dateien als Dateiliste in die Zwischenablage; die Einträge bleiben.
    void mnu_kontext_zwkopieren_Click();
    void mnu_kontext_infoslesen_Click();
    void mnu_kontext_indexfelder_qualität_ändern_Click(int index);
    // Die Suchen des Untermenüs "Suche": Feld und Text aus der einen gewählten Datei.
    // Sucht nach dem Titel, den die Leiste des Players zeigt.
    void mnu_song_mitdiesemnamen_Click();
    void mnu_song_allesongsmittitel_Click();
    void mnu_song_allesongsvoninterpret_Click();
    void mnu_song_allesongsvonalbum_Click();
    void mnu_song_allesongsimordner_Click();

    // Die Bildliste ilsSymbole: Schlüssel in Bildreihenfolge.
    QStringList ilsSymbole;
    QList<QIcon> ilsSymboleBilder;
    // ctlPopMenu: ob das Menüwerk bereit ist (die Startprobe liest es).
    bool ctlPopMenu = false;

private:
    bool NochNichtGebaut(const QString& schlüssel) const;

    Programm& p;
    frmMain& haupt;
    QHash<QString, QMenu*> menüs_;
    QHash<QString, QAction*> punkte_;
    QHash<QString, bool> freigabe_;
    QList<QMenu*> hauptmenüs_;
};
