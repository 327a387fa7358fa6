#pragma once
// Die Oberflächen-Schnittstelle des Programms, mit Qt-Dialogen umgesetzt.
#include "platform/UiPort.h"

#include <QPointer>

#include <functional>
#include <vector>

class frmFortschritt;
class QWidget;

class QtUi final : public UiPort {
public:
    explicit QtUi(QString programmTitel);
    ~QtUi() override;

    // Das Fenster, über dem Meldungen und Dialoge erscheinen (frmMain).
    void besitzerSetzen(QWidget* besitzer) { besitzer_ = besitzer; }
    // Die Titelleiste, in die Statusmeldungen geschrieben werden.
    void statusZielSetzen(std::function<void(const QString&, int)> ziel) { statusZiel_ = std::move(ziel); }
    // Ob das Fortschrittsfenster gezeigt wird (StartBildschirm = 1) und was sein Verweis öffnet.
    void fortschrittEinrichten(std::function<bool()> startBildschirm, std::function<void()> hilfeÖffnen);
    frmFortschritt* fortschrittsFenster();

    Antwort Meldung(const QString& text, MeldungsSymbol symbol, MeldungsKnöpfe knöpfe, int standardKnopf,
                    const QString& titel) override;
    std::optional<QString> Eingabe(const QString& aufforderung, const QString& titel, const QString& vorgabe) override;
    std::optional<QString> KennwortEingabe(const QString& aufforderung, const QString& titel) override;
    QStringList DateiÖffnenDialog(const DateiDialogOptionen& optionen) override;
    std::optional<QString> DateiSpeichernDialog(const DateiDialogOptionen& optionen) override;
    std::optional<QString> OrdnerDialog(const QString& titel, const QString& startOrdner) override;
    std::optional<QString> OrdnerOderLaufwerkDialog(const QString& titel, const QStringList& laufwerke) override;
    std::optional<quint32> FarbDialog(quint32 farbe) override;
    std::optional<Schrift> SchriftDialog(const Schrift& schrift) override;
    void TextDrucken(const QString& text) override;
    DateiExistiertWahl VerschiebenDateiExistiert(const QString& beschreibung) override;
    void FortschrittStarten(qint64 gesamt, bool abbrechbar, bool balken, bool vorgangsZeile, const QString& text) override;
    bool FortschrittZeigen(qint64 wert, const QString& vorgang) override;
    void FortschrittBeenden() override;
    bool FortschrittSichtbar() const override;
    void FortschrittDemHauptfenster(bool an) override;
    void StatusAnzeigen(const QString& text, int verzögerungMs) override;
    void EreignisseVerarbeiten() override;
    void WartenAnzeigen(const QString& text) override;
    void WartenBeenden() override;
    // Das Fenster, das WartenAnzeigen zeigt, solange es offen ist.
    QWidget* wartenFenster() const { return warten_; }

private:
    QString titel(const QString& eigenerTitel) const;
    QWidget* dialogBesitzer() const;

    void fortschrittZurückgeben();

    QString programmTitel_;
    QPointer<QWidget> besitzer_;
    QPointer<frmFortschritt> fortschritt_;
    QPointer<QWidget> warten_;
    QPointer<QWidget> vorgangsBesitzer_;  // das Fenster, das der laufende Vorgang sperrt
    QPointer<QWidget> vorherAktiv_;       // das aktive Fenster beim Start des Vorgangs
    // Startet ein zweiter Vorgang, während einer läuft (etwa das zeitgesteuerte
    // Speichern), merkt sich das Fenster den ersten und kehrt danach zu ihm zurück.
    struct Lauf {
        qint64 gesamt;
        bool abbrechbar, balken, prozess;
        QString text;
    };
    std::vector<Lauf> läufe_;
    bool hauptfensterVorgang_ = false;  // Vorgänge aus dem Takt des Hauptfensters
    std::function<bool()> startBildschirm_;
    std::function<void()> hilfeÖffnen_;
    std::function<void(const QString&, int)> statusZiel_;
};

// Filter der Form "Beschreibung|*.mp3;*.mp2|Alle|*.*" in die Qt-Form umsetzen.
QString QtFilter(const QString& filter);

// Der Titel eines Dialogs, der speichert: nie "Datei öffnen" (so nennen ihn
// manche Vorgaben für alle Dateiknöpfe), ohne eigenen Titel "Speichern unter".
QString SpeichernTitel(const QString& titel);
