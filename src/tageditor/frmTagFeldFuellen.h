#pragma once
// frmTagFeldFüllen ("Feld für alle festlegen"): welche Felder "Felder
// kopieren..." von der gezeigten Datei auf die anderen trägt, mit einer
// Vorschau des gewählten Felds. Die Häkchen bleiben von einem Mal zum nächsten.
#include <QDialog>

#include <optional>

class Programm;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct TagEditorFenster;

class frmTagFeldFüllen : public QDialog {
public:
    frmTagFeldFüllen(Programm& p, const TagEditorFenster& f, QWidget* besitzer);
    // Die Vorschau des gewählten Felds aus den Feldern des Editors.
    void lstFelder_Click();
    void cmdOk_Click();
    // Zeigt modal; die angekreuzten Felder, nullopt bei Abbrechen.
    std::optional<QStringList> Wählen();

    QListWidget* lstFelder;
    QPlainTextEdit* txtInhalt;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

private:
    QStringList Angekreuzt() const;
    Programm& p;
    const TagEditorFenster& f;
};
