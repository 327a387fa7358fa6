#pragma once
// Ein Ordner nur für den Benutzer, der das Programm ausführt (Sperren der
// Indexdateien, Playlisten für den Player).
#include <QString>

// Legt den Ordner samt fehlender Ordner darüber an und gibt ihn nur dem
// Benutzer (0700). Geändert werden nur die Rechte eines Ordners, der unter
// diesem Namen selbst steht und dem Benutzer gehört, über seinen
// Deskriptor: ein Verweis, den ein anderer dort hinstellte, lenkt die
// Rechte nicht auf einen fremden Ordner (als root etwa /etc). Einen Verweis
// dort benutzt der Aufrufer weiter; sein Ziel behält seine Rechte. true,
// wenn danach unter dem Namen ein Ordner steht, der nur dem Benutzer offen
// ist oder hinter einem Verweis liegt; false, wenn er fehlt, einem anderen
// gehört oder sich seine Rechte nicht setzen ließen.
bool PrivatenOrdnerAnlegen(const QString& ordner);
