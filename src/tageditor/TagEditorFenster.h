#pragma once
// Das Fenster des Tag-Editors als Werte: was jedes Steuerelement von frmTag
// zeigt, ob es benutzbar ist, und der Zustand des Editors, solange er offen
// ist. Der Kern liest und schreibt nur diese Werte; frmTag spiegelt sie in
// seine Steuerelemente und nimmt die Eingaben des Benutzers zurück. So laufen
// Laden, Übernehmen und Speichern ohne Fenster, auch in den Tests.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// Eine Zeile einer Genre-Liste: ihr Text und ihre Nummer (Genre-Code + 1;
// 0 und weniger: kein Genre, etwa die Trennzeile).
struct GenreZeile {
    QString text;
    qint32 nummer = 0;
    bool operator==(const GenreZeile&) const = default;
};

struct GenreListe {
    QList<GenreZeile> zeilen;
    qint32 gewählt = -1;  // Zeile (ab 0); -1 = keine
    // Nur cbov2Musikrichtung nimmt auch getippten Text: was im Feld steht.
    QString text;
    // Die Nummer der gewählten Zeile; ohne Wahl 0.
    qint32 gewählteNummer() const { return gewählt >= 0 && gewählt < zeilen.size() ? zeilen[gewählt].nummer : 0; }
};

// Hintergrund der Seitenknöpfe: gelb, wenn die Datei den Teil hat, sonst weiß.
inline constexpr quint32 SeiteMitTagFarbe = 0x00C0FFFF;
inline constexpr quint32 SeiteOhneTagFarbe = 0x00FFFFFF;
// Bewertung "keine" des Schiebers hscrlv2Qualität.
inline constexpr qint32 KeineBewertung = 128;

struct TagEditorFenster {
    // --- Zustand des Editors
    bool TagEditorLädt = false;        // eine Datei wird gerade gezeigt
    bool TagSpeichernErfolg = false;   // der letzte Speichern-Aufruf schrieb etwas
    // Der Tag des Fensters: wahr, sobald die Dateiwahl eine Datei zeigte.
    bool DateiGezeigt = false;
    bool sichtbar = false;
    // Ein abgebrochenes Speichern der gezeigten Datei ließ sich nicht
    // nachholen: die Meldung dazu, leer, wenn keins aussteht. Die Seiten
    // zeigen dann den Eintrag, wie der Index ihn kennt, und nichts davon lässt
    // sich speichern.
    QString SpeichernUnvollendet;
    // Die Datei, zu der diese Meldung schon kam: beim Auffrischen derselben
    // Datei kommt sie nicht wieder.
    QString SpeichernUnvollendetGemeldet;

    // --- Dateiwahl
    QStringList txtDateiname;          // eine Zeile je Editor-Position
    qint32 txtDateinameGewählt = -1;   // Zeile ab 0
    QString txtDateinameTipp;          // der volle Pfad der gezeigten Datei
    bool cmdVorherigerAktiv = false;
    bool cmdNächsterAktiv = false;

    // --- Seiten: 0 ID3v1, 1 ID3v2, 2 Lyrics, 3 Datei-Infos
    qint32 seite = 0;
    qint32 id3v2Feldseite = 0;         // 0 die ersten Felder, 1 "Mehr Felder"
    std::array<quint32, 4> optOptionenFarbe { SeiteOhneTagFarbe, SeiteOhneTagFarbe, SeiteOhneTagFarbe,
                                              SeiteMitTagFarbe };
    std::array<bool, 3> fraOptionenAktiv { true, true, true };

    // --- ID3v1
    QString txtTitel, txtInterpret, txtAlbum, txtJahr, txtTitelnummer, txtKommentar;
    GenreListe cboMusikrichtung;
    QString lblID3v1Info;
    bool cmdTAGSpeichernAktiv = false;
    bool chkAutomatischSpeichern = false;

    // --- ID3v2, Feldseite 0
    QString txtv2Titel, txtv2Interpret, txtv2Album, txtv2Jahr, txtv2Titelnummer, txtv2Kommentar;
    GenreListe cbov2Musikrichtung;
    // --- ID3v2, Feldseite 1
    QString txtv2EncodiertVon, txtv2Software, txtv2Medientyp, txtv2AbspielZähler, txtv2Länge, txtv2Sprache,
        txtv2Copyright, txtv2Link, txtv2UrsprünglicherInterpret, txtv2Songschreiber, txtv2Herausgeber;
    qint32 hscrlv2Qualität = KeineBewertung;  // 0..255
    QString lblID3v2Info;
    bool cmdTAGv2WeitereAktiv = false;
    bool cmdTAGv2ErsteFelderAnzeigenAktiv = false;
    bool cmdTagSpeichernV2Aktiv = false;
    bool chkAutomatischSpeichernV2 = false;

    // --- Lyrics
    QString txtLiedertext;
    bool txtLiedertextGesperrt = false;
    QString lblLyricsInfo;
    bool cmdTAGSpeichernLyricsAktiv = false;
    bool cmdLiedertextVerwendenAktiv = false;
    bool chkAutomatischSpeichernLyrics = false;

    // --- Datei-Infos
    QString lblTrackInfos;

    // --- Funktionen: die gewählte Funktion (ihr Text, leer = keine) und das Ziel
    QString cboFunktionGewählt;
    qint32 cboFunktionTAGGewählt = -1;

    // Was das Fenster tut, wenn der Kern es zeigen oder verbergen will. Zeigen
    // kehrt erst zurück, wenn das Fenster verborgen ist (modal). Ohne Fenster
    // ändern beide nur sichtbar.
    std::function<void()> Zeigen;
    std::function<void()> Verbergen;
    // Zwischen zwei Dateien eines Funktionslaufs: das Fenster zeigt den Stand.
    std::function<void()> Zwischenstand;
    // Das Fenster zeigt sofort, was hier steht: die eben gewählte Datei vor
    // einer Meldung über sie.
    std::function<void()> StandZeigen;
    // Die Dialoge der Funktionen: "AutoTAG einstellen" (modal, speichert
    // selbst) und die Wahl der Felder für "Felder kopieren..." (die
    // angekreuzten Feldnamen; nullopt bei Abbrechen).
    std::function<void()> AutoTagEinstellen;
    std::function<std::optional<QStringList>()> FelderWählen;
};
