#pragma once
// Die Oberflächen-Schnittstelle der Tests: zeichnet jede Frage Wort für Wort
// auf und antwortet, was der Test vorher festgelegt hat.
#include "platform/UiPort.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

struct AufgezeichneteMeldung {
    QString text;
    MeldungsSymbol symbol;
    MeldungsKnöpfe knöpfe;
    int standardKnopf;
    QString titel;
    Antwort antwort;
};

class SkriptUi final : public UiPort {
public:
    // Der Titel, den eine Meldung ohne eigenen Titel trägt.
    QString programmTitel = QStringLiteral("tabulon");

    // Vorgegebene Antworten, der Reihe nach verbraucht. Ist keine mehr da,
    // antwortet die Meldung mit ihrem Standardknopf und zählt als unerwartet.
    std::deque<Antwort> antworten;
    std::deque<std::optional<QString>> eingaben;
    std::deque<QStringList> öffnenAntworten;
    std::deque<std::optional<QString>> speichernAntworten;
    std::deque<std::optional<QString>> ordnerAntworten;
    std::deque<std::optional<quint32>> farbAntworten;
    std::deque<std::optional<Schrift>> schriftAntworten;
    // Antworten des Fensters "Datei existiert bereits" (1 bis 4); ohne Antwort 3.
    std::deque<DateiExistiertWahl> verschiebenAntworten;
    QStringList verschiebenBeschreibungen;
    // Läuft, solange das Fenster "Datei existiert bereits" aussteht: was ein
    // anderes Programm derweil mit dem Ziel tut.
    std::function<void()> beiVerschiebenFrage;
    // Nach so vielen FortschrittZeigen-Aufrufen bricht der "Benutzer" ab; -1 nie.
    int abbrechenNach = -1;
    // Läuft bei jedem FortschrittZeigen: was nebenher geschieht, während ein
    // Vorgang mit Fortschrittsfenster läuft.
    std::function<void(qint64 wert)> beiFortschritt;

    QList<AufgezeichneteMeldung> meldungen;
    // Was eine Meldung sagte, während niemand gefragt werden durfte
    // (ohneBenutzer): sie zählt nicht als gezeigt und verbraucht keine Antwort.
    QStringList ohneBenutzerTexte;
    // Läuft bei jeder Meldung, solange sie aussteht: was die Fenster zeigen,
    // während der Benutzer sie liest.
    std::function<void(const QString& text)> beiMeldung;
    QStringList eingabeAufforderungen;
    QStringList dialogTitel;
    // Die Laufwerke, die jede Ordnerwahl zusätzlich anbot.
    QList<QStringList> angeboteneLaufwerke;
    // Was jeder Speichern-Dialog vorgab, und jeder Text, der gedruckt wurde.
    QList<DateiDialogOptionen> speichernOptionen;
    QStringList gedruckt;
    QStringList statusMeldungen;
    QList<qint64> fortschrittWerte;
    QStringList fortschrittTexte; // der Vorgang zu jedem Wert
    int unerwarteteFragen = 0;
    int fortschrittGestartet = 0;
    int fortschrittBeendet = 0;

    Antwort Meldung(const QString& text, MeldungsSymbol symbol, MeldungsKnöpfe knöpfe, int standardKnopf,
                    const QString& titel) override;
    std::optional<QString> Eingabe(const QString& aufforderung, const QString& titel, const QString& vorgabe) override;
    QStringList DateiÖffnenDialog(const DateiDialogOptionen& optionen) override;
    std::optional<QString> DateiSpeichernDialog(const DateiDialogOptionen& optionen) override;
    std::optional<QString> OrdnerDialog(const QString& titel, const QString& startOrdner) override;
    // Antwortet aus ordnerAntworten wie OrdnerDialog.
    std::optional<QString> OrdnerOderLaufwerkDialog(const QString& titel, const QStringList& laufwerke) override;
    std::optional<quint32> FarbDialog(quint32 farbe) override;
    std::optional<Schrift> SchriftDialog(const Schrift& schrift) override;
    void TextDrucken(const QString& text) override { gedruckt.append(text); }
    DateiExistiertWahl VerschiebenDateiExistiert(const QString& beschreibung) override;
    void FortschrittStarten(qint64 gesamt, bool abbrechbar, bool balken, bool vorgangsZeile, const QString& text) override;
    bool FortschrittZeigen(qint64 wert, const QString& vorgang) override;
    void FortschrittBeenden() override;
    bool FortschrittSichtbar() const override { return fortschrittSichtbar_; }
    void StatusAnzeigen(const QString& text, int verzögerungMs) override;
    void EreignisseVerarbeiten() override {}
    // Was ein Vorgang sagte, während er auf ein anderes Programm wartete, und
    // ob das Fenster dazu wieder ging. Die Ereignisse laufen derweil wirklich
    // (UiPort::EreignisseAbwarten).
    void WartenAnzeigen(const QString& text) override
    {
        wartenTexte.append(text);
        wartenOffen = true;
    }
    void WartenBeenden() override { wartenOffen = false; }
    QStringList wartenTexte;
    bool wartenOffen = false;

    // Die Texte aller Meldungen, in der Reihenfolge, in der sie kamen.
    QStringList meldungsTexte() const;

private:
    bool fortschrittSichtbar_ = false;
    // Wie viele Vorgänge im offenen Fenster über dem äußersten laufen.
    int innere_ = 0;
};
