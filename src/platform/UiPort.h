#pragma once
// Die Oberflächen-Schnittstelle: der Kern zeigt nie selbst etwas an. Jede
// Meldung, jede Eingabe, jeder Standarddialog, das Fortschrittsfenster und die
// Statusmeldung in der Titelleiste gehen über diese Schnittstelle. Das Programm
// setzt sie mit Qt um, die Tests mit vorgegebenen Antworten.
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

enum class MeldungsSymbol { Keins, Kritisch, Frage, Ausrufezeichen, Information };

enum class MeldungsKnöpfe { Ok, OkAbbrechen, AbbruchWiederholenIgnorieren, JaNeinAbbrechen, JaNein, WiederholenAbbrechen };

// Die Antworten tragen die Nummern, mit denen der Entwurf sie vergleicht.
enum class Antwort { Ok = 1, Abbrechen = 2, Abbruch = 3, Wiederholen = 4, Ignorieren = 5, Ja = 6, Nein = 7 };

// Was mit einer Datei geschehen soll, deren Ziel schon existiert.
enum class DateiExistiertWahl : qint16 { Umbenennen = 1, Ersetzen, Abbrechen, Überspringen };

struct Schrift {
    QString name;
    double größe = 8.25;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool durchgestrichen = false;
    bool operator==(const Schrift&) const = default;
};

struct DateiDialogOptionen {
    QString titel;
    QString filter;           // "Beschreibung|*.mp3;*.mp2|Alle Dateien|*.*"
    int filterIndex = 1;
    QString startOrdner;
    QString dateiname;        // Vorgabe
    bool mehrfachauswahl = false;
    bool überschreibenFragen = true;  // nur beim Speichern
};

// Die Antwort eines Meldungsfensters mit diesen Knöpfen, wenn niemand einen
// anderen wählt: sein Standardknopf (ab 1).
Antwort StandardAntwort(MeldungsKnöpfe knöpfe, int standardKnopf);

class UiPort {
public:
    virtual ~UiPort() = default;

    // Solange gesetzt, darf niemand gefragt werden (der Desktop meldet ab und
    // lässt nicht fragen; Eingaben nimmt das Fenstersystem dann nicht an):
    // eine Meldung zeigt kein Fenster, ihr Text geht hierher (ins
    // Protokoll), und es gilt ihr Standardknopf. Ein Fenster, auf das
    // niemand antworten kann, hielte das Programm sonst ohne Ende auf.
    std::function<void(const QString& text)> ohneBenutzer;

    // Meldungsfenster. standardKnopf zählt ab 1 (1 = erster Knopf). Ein leerer
    // Titel steht für den Programmtitel.
    virtual Antwort Meldung(const QString& text, MeldungsSymbol symbol = MeldungsSymbol::Keins,
                            MeldungsKnöpfe knöpfe = MeldungsKnöpfe::Ok, int standardKnopf = 1,
                            const QString& titel = {}) = 0;

    // Eingabefenster; nullopt bei Abbrechen.
    virtual std::optional<QString> Eingabe(const QString& aufforderung, const QString& titel = {},
                                           const QString& vorgabe = {}) = 0;
    // Dasselbe für ein Kennwort: das Getippte bleibt verdeckt.
    virtual std::optional<QString> KennwortEingabe(const QString& aufforderung, const QString& titel = {})
    {
        return Eingabe(aufforderung, titel, {});
    }

    // Standarddialoge; eine leere Liste bzw. nullopt bei Abbrechen.
    virtual QStringList DateiÖffnenDialog(const DateiDialogOptionen& optionen) = 0;
    virtual std::optional<QString> DateiSpeichernDialog(const DateiDialogOptionen& optionen) = 0;
    virtual std::optional<QString> OrdnerDialog(const QString& titel, const QString& startOrdner = {}) = 0;
    // Die Ordnerwahl, die auch diese Laufwerke anbietet ("/dev/sr0": eine
    // Audio-CD hat kein Dateisystem, also keinen Ordner); die Antwort ist ein
    // Ordner oder eines der Laufwerke.
    virtual std::optional<QString> OrdnerOderLaufwerkDialog(const QString& titel, const QStringList& laufwerke)
    {
        (void)laufwerke;
        return OrdnerDialog(titel);
    }
    virtual std::optional<quint32> FarbDialog(quint32 farbe) = 0;  // Farbnummer &H00BBGGRR
    virtual std::optional<Schrift> SchriftDialog(const Schrift& schrift) = 0;

    // Zeigt den Druckdialog und druckt den Text auf dem gewählten Drucker.
    // Abbrechen und Druckerfehler enden still.
    virtual void TextDrucken(const QString& text) { (void)text; }

    // Das Fenster frmVerschiebenDateiExistiert mit diesem Beschreibungstext,
    // modal über dem Hauptfenster. Ohne eigenes Fenster gilt Abbrechen: so wird
    // nie ungefragt eine Datei ersetzt.
    virtual DateiExistiertWahl VerschiebenDateiExistiert(const QString& beschreibung)
    {
        (void)beschreibung;
        return DateiExistiertWahl::Abbrechen;
    }

    // Fortschrittsfenster. FortschrittZeigen antwortet false, sobald der Benutzer
    // abgebrochen hat.
    virtual void FortschrittStarten(qint64 gesamt, bool abbrechbar, bool balken, bool vorgangsZeile,
                                    const QString& text) = 0;
    virtual bool FortschrittZeigen(qint64 wert, const QString& vorgang) = 0;
    virtual void FortschrittBeenden() = 0;
    virtual bool FortschrittSichtbar() const = 0;
    // Solange an, gehört jeder gestartete Fortschritt dem Hauptfenster, auch
    // wenn gerade ein Dialog offen ist: für Vorgänge aus dessen Takt.
    virtual void FortschrittDemHauptfenster(bool) {}

    // Statusmeldung, die nach verzögerungMs in die Titelleiste getippt wird.
    virtual void StatusAnzeigen(const QString& text, int verzögerungMs) = 0;

    // Wartende Ereignisse der Oberfläche abarbeiten (DoEvents).
    virtual void EreignisseVerarbeiten() = 0;

    // Ein Vorgang wartet auf ein anderes Programm (das eine Sperre hält): das
    // Fenster sagt es mit diesem Text, bis WartenBeenden. Es wartet selbst auf
    // keine Antwort.
    virtual void WartenAnzeigen(const QString& text) { (void)text; }
    virtual void WartenBeenden() {}
    // Lässt höchstens dauer lang die Ereignisse laufen, die kommen: Fenster
    // zeichnen sich und lassen sich verschieben, Zeitgeber laufen. Eingaben
    // des Benutzers (Klicks, Tasten, das Schließfeld) warten, bis der Vorgang
    // fertig ist. Ohne Ereignisschleife (ein Thread ohne sie) wird nur gewartet.
    virtual void EreignisseAbwarten(std::chrono::milliseconds dauer);
};
