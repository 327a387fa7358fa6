#pragma once
// Die Felder des Tag-Editors und der Eintrag: eine Datei in die Seiten laden
// (MedienInfosEintragen), die Genre-Listen füllen, die Felder eines Tag-Teils
// in einen Eintrag übernehmen und den ID3v1-Block bauen, den der Schreiber
// in die Datei legt.
#include <QString>

#include <optional>

class Bytequelle;
class Programm;
struct DateiStand;
struct IndexEintrag;
struct ID3v1Datensatz;
struct GenreListe;
struct TagEditorFenster;

// Der Hinweis auf das Programm, den der Editor in leere Kommentarfelder
// schreibt, wenn der Benutzer es erlaubt. Derselbe Text wie der
// Standardkommentar der Indexdatei (höchstens 28 Zeichen: er passt vor die
// Titelnummer des ID3v1-Blocks), keine Adresse.
QString ProduktWebAdresse();
// Die Hinweise der ID3v2-Felder: "Titel - ProduktWebAdresse" im Kommentar,
// der Programmtitel im Feld "Software".
QString ID3v2KommentarHinweis(const Programm& p);
QString ID3v2SoftwareHinweis(const Programm& p);

// Füllt cboMusikrichtung und cbov2Musikrichtung: die Lieblingsgenres (ein
// unbekanntes nur in der ID3v2-Liste), eine Trennzeile, dann alle Genres nach
// Namen sortiert, jede Zeile mit Genre-Code + 1. false, wenn ein Fehler das
// Füllen abbrach (die Listen behalten, was schon drin ist).
bool GenreKombisFüllen(const Programm& p, TagEditorFenster& f);

// Was cbov2Musikrichtung (mit den Zeilen von liste) für einen TCON-Frame zeigt:
// die Zeile seines Genres, sonst seinen Text ohne eine führende "(Zahl)".
GenreListe ID3v2GenreAnzeige(const GenreListe& liste, const QString& frame);

// Übernehmen die Felder eines Tag-Teils in eintrag; nur die Glieder dieses
// Teils ändern sich. Antwort: ob der Teil Daten des Benutzers hält (die
// Hinweise auf das Programm zählen nicht). Was der Benutzer nicht änderte,
// bleibt, wie es gelesen wurde: ein Genre-Frame, den die Liste so zeigt, wie
// das Laden ihn zeigte, und die Zeilenenden des Liedertexts.
bool ID3v1FelderÜbernehmen(const TagEditorFenster& f, IndexEintrag& eintrag);
bool ID3v2FelderÜbernehmen(const Programm& p, const TagEditorFenster& f, IndexEintrag& eintrag);
bool LyricsFeldÜbernehmen(const TagEditorFenster& f, IndexEintrag& eintrag);

// Der ID3v1-Block aus den Feldern. false, wenn die Titelnummer keine Zahl von
// 0 bis 255 ist (der Block trägt dann zwei Nullzeichen an ihrer Stelle).
bool ID3v1TagFüllen(const TagEditorFenster& f, ID3v1Datensatz& block);
// Derselbe Block aus den Feldern, wie das Laden sie aus eintrag füllt (das
// Genre, wie die Liste von f es wählt).
bool ID3v1TagFüllen(const TagEditorFenster& f, const IndexEintrag& eintrag, ID3v1Datensatz& block);

// Lädt eine Datei in die Seiten des Editors. maske: vier Zeichen für ID3v1,
// ID3v2, MPEG-Kopf, Lyrics3; "1" liest den Teil neu in eintrag und leert
// vorher seine Felder; "0000" zeigt eintrag, wie er ist. neuAufbauen baut die
// Genre-Listen neu. Antwort false nur bei einer Maske unter vier Zeichen (dann
// ändert sich nichts). Fehlt die Datei, werden ihre drei Tag-Zustände 0 und
// jede Seite sagt es; sonst bleibt eintrag, wie er war. Ob sie da ist, sagt
// beim Lesen das Öffnen, aus dem gelesen wird; vorhanden (wenn gesetzt)
// bekommt es. medium: die Kennung ihres Mediums, wenn der Aufrufer sie eben
// gelesen hat (die Prüfung vor dem Speichern); ohne sie wird sie gefragt.
bool MedienInfosEintragen(Programm& p, TagEditorFenster& f, IndexEintrag& eintrag, const QString& pfad,
    const QString& maske, bool neuAufbauen, const std::optional<QString>& medium = std::nullopt,
    bool* vorhanden = nullptr);
// Dasselbe in zwei Schritten, für das Zurücklesen nach dem Speichern: lesen,
// ohne die Seiten zu füllen (aus dem Pfad, oder aus dem, was ein Schreiber
// nach dem Schreiben reicht, während er noch schreibt); dann zeigen, mit
// maske als den Seiten, die vorher geleert werden. vorhanden: ob es die Datei gibt.
IndexEintrag DateiNachlesen(Programm& p, const QString& pfad, const IndexEintrag& eintrag, const QString& maske,
    const std::optional<QString>& medium, bool& vorhanden);
IndexEintrag GeschriebenesLesen(Programm& p, const QString& pfad, Bytequelle& quelle, const DateiStand& stand,
    const IndexEintrag& eintrag, const QString& maske, const std::optional<QString>& medium);
void GeschriebenesZeigen(Programm& p, TagEditorFenster& f, const IndexEintrag& eintrag, const QString& pfad,
    const QString& maske, bool vorhanden = true);

// Leert die Felder der Teile, deren Zeichen in maske "1" ist (ID3v1, ID3v2,
// -, Lyrics3).
void SeitenLeeren(TagEditorFenster& f, const QString& maske);

// Der Text von lblTrackInfos für einen Eintrag.
QString DateiInfoText(const IndexEintrag& eintrag, const QString& pfad);
