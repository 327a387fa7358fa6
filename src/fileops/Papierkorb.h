#pragma once
// Der Papierkorb des Desktops nach seiner gemeinsamen Regel: eine Datei auf
// dem Laufwerk des Datenordners kommt nach $XDG_DATA_HOME/Trash, eine auf
// einem anderen Laufwerk in dessen ".Trash/<uid>" oder ".Trash-<uid>"; unter
// "files" liegt die Datei, unter "info" woher sie kam und wann sie ging.
//
// Eigener Code statt QFile::moveToTrash: das verschiebt die Datei, wenn sich
// kein Papierkorb anlegen lässt, in einen Ordner "files" unter dem
// Arbeitsordner und meldet Erfolg.
#include <QDateTime>
#include <QString>

// Verschiebt die Datei (einen Verweis selbst, nicht sein Ziel) in den
// Papierkorb ihres Laufwerks. false, wenn sie bleibt, wo sie war: nie wird
// sie kopiert oder gelöscht, und kein Papierkorb eines anderen Laufwerks
// wird genommen.
bool InPapierkorbVerschieben(const QString& pfad, const QDateTime& jetzt);

// Der Papierkorb, in den InPapierkorbVerschieben die Datei legen würde
// (angelegt, wenn er fehlt); leer, wenn es keinen brauchbaren gibt.
QString PapierkorbFür(const QString& pfad);
