#pragma once
// Die vier kleinen Dialoge von AutoTAG: "AutoTAG einstellen" mit der Liste
// der Formate und den zwei Schaltern, die Eingabe eines Formats, die
// Ausschlussliste und die Eingabe eines Ausschlussworts. Ihre Listen sind
// Arbeitskopien; erst Ok schreibt die Einstellungen (tageditor/AutoTagListen.h).
#include <QDialog>

class Programm;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// Die Eingabe eines Texts in die Liste des Besitzers: angehängt (chkHinzu)
// oder an Stelle der gewählten Zeile.
class EintragDialog : public QDialog {
public:
    EintragDialog(Programm& p, QWidget* besitzer, const QString& überschrift, const QString& unterzeile,
        const QString& beschriftung, const QString& hinweis);
    // Zeigt den Dialog für liste: hinzu hängt an, sonst ersetzt er die gewählte Zeile.
    void Zeigen(QListWidget* liste, bool hinzu, const QString& titel, const QString& text, bool hinzuWählt);
    void cmdOk_Click();

    QLabel* lblTitel;
    QLineEdit* txtText;
    QCheckBox* chkHinzu;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

private:
    Programm& p;
    QListWidget* liste_ = nullptr;
    bool hinzuWählt_ = false;
};

class frmTagAutoTagHinzufügen : public EintragDialog {
public:
    frmTagAutoTagHinzufügen(Programm& p, QWidget* besitzer);
    QPlainTextEdit* Text1;
};

class frmAusschlußlisteHinzufügen : public EintragDialog {
public:
    frmAusschlußlisteHinzufügen(Programm& p, QWidget* besitzer);
};

class frmAusschlußliste : public QDialog {
public:
    frmAusschlußliste(Programm& p, QWidget* besitzer);
    void Zeigen();
    void cmdHinzufügen_Click();
    void cmdÄndern_Click();
    void cmdEntfernen_Click();
    void cmdOk_Click();

    QListWidget* lstListe;
    QPushButton* cmdHinzufügen;
    QPushButton* cmdÄndern;
    QPushButton* cmdEntfernen;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;
    frmAusschlußlisteHinzufügen* eingabe;

private:
    Programm& p;
};

class frmTagAutoTagWählen : public QDialog {
public:
    frmTagAutoTagWählen(Programm& p, QWidget* besitzer);
    // Füllt die Liste und die Schalter aus den Einstellungen und zeigt modal.
    void Zeigen();
    void cmdAutoTagHinzufügen_Click();
    void cmdAutoTagÄndern_Click();
    void cmdAutoTagEntfernen_Click();
    void cmdAutomatikHinzufügen_Click();
    void cmdAusschlußliste_Click();
    void cmdOk_Click();

    QListWidget* lstFormat;
    QPushButton* cmdAutoTagHinzufügen;
    QPushButton* cmdAutoTagÄndern;
    QPushButton* cmdAutoTagEntfernen;
    QPushButton* cmdAutomatikHinzufügen;
    QPushButton* cmdAusschlußliste;
    QCheckBox* chkAutoTagFelderLöschen;
    QCheckBox* chkUnterstricheEntfernen;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;
    frmTagAutoTagHinzufügen* eingabe;
    frmAusschlußliste* ausschlüsse;

private:
    Programm& p;
};
