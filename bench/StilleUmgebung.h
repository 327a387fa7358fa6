#pragma once
// Oberfläche und Shell für Benchmark-Programme: kein Fenster, jede Frage mit
// Ja beantwortet, Meldungen auf stderr, nichts wird geöffnet oder gestartet.
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "platform/Shell.h"
#include "platform/Uhr.h"
#include "platform/UiPort.h"

#include <cstdio>

class StilleUi final : public UiPort {
public:
    // Was der Speichern-Dialog antwortet; ohne Wert "Abbrechen".
    std::optional<QString> speichernUnter;

    // Eine Meldung auf einer Zeile, damit ein Skript sie als eine liest.
    Antwort Meldung(const QString& text, MeldungsSymbol, MeldungsKnöpfe, int, const QString&) override
    {
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
        return Antwort::Ja;
    }
    std::optional<QString> Eingabe(const QString&, const QString&, const QString&) override { return {}; }
    QStringList DateiÖffnenDialog(const DateiDialogOptionen&) override { return {}; }
    std::optional<QString> DateiSpeichernDialog(const DateiDialogOptionen&) override { return speichernUnter; }
    std::optional<QString> OrdnerDialog(const QString&, const QString&) override { return {}; }
    std::optional<quint32> FarbDialog(quint32) override { return {}; }
    std::optional<Schrift> SchriftDialog(const Schrift&) override { return {}; }
    void FortschrittStarten(qint64, bool, bool, bool, const QString&) override {}
    bool FortschrittZeigen(qint64, const QString&) override { return true; }
    void FortschrittBeenden() override {}
    bool FortschrittSichtbar() const override { return false; }
    void StatusAnzeigen(const QString&, int) override {}
    void EreignisseVerarbeiten() override {}
};

class NullShell final : public ShellDienst {
public:
    bool Öffnen(const QString&) override { return false; }
    qint64 Starten(const QString&, const QStringList&, int*) override { return 0; }
};

// Ein Programm über der stillen Oberfläche und der Systemuhr, mit seinen
// Konstanten und ohne Protokoll: gemessen wird die Arbeit, nicht das Schreiben
// des Protokolls.
struct StillesProgramm {
    explicit StillesProgramm(const QString& ordner) : p(ui, uhr, shell, ordner)
    {
        KonstantenInitialisieren(p.konstanten);
        p.protokoll.ProtokollStatus = -1;
    }
    StilleUi ui;
    SystemUhr uhr;
    NullShell shell;
    Programm p;
};
