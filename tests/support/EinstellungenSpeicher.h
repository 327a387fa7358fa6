#pragma once
// Für die Tests der Programm-Optionen: der ganze Einstellungsspeicher als Text
// zum Vergleichen, und ein Zustand weit weg von den Standards.
#include "common/Einstellungen.h"
#include "settings/Optionen.h"

#include <QStringList>

// Der ganze Einstellungsspeicher als Text: jeder der 114 Werte und die drei Listen.
inline QStringList Speicher(const EinstellungenZustand& e)
{
    QStringList l;
    auto& x = const_cast<EinstellungenZustand&>(e);
    for (const EinstellungDefinition& d : EinstellungenTabelle()) {
        const EinstellungsZiel ziel = EinstellungVariable(x, d);
        QString wert;
        if (auto* t = std::get_if<QString*>(&ziel))
            wert = **t;
        else if (auto* i = std::get_if<qint16*>(&ziel))
            wert = QString::number(**i);
        else
            wert = QString::number(*std::get<qint32*>(ziel));
        l << QString::fromUtf16(d.wert) + QLatin1Char('=') + wert;
    }
    for (const Feld<QString>* liste : {&e.AutoTagFormate, &e.AutoTagAusschlüsse, &e.GenreBevorzugte})
        l << QStringList(liste->begin(), liste->end()).join(QLatin1Char('|'));
    return l;
}

// Ein Zustand weit weg von den Standards: alles, was ein Kästchen zeigt, an;
// Systemfarben, eine fette Schrift, ein Kennwort, Lieblings-Genres.
inline void VieleWerteSetzen(EinstellungenZustand& e)
{
    for (const OptionenKästchen& k : OptionenKästchenTabelle())
        e.*k.einstellung = 1;
    e.strEinstellungenMp3TagLesen = QStringLiteral("011");
    e.strEinstellungenWinampPfad = QStringLiteral("/usr/bin/mein player");
    e.intEinstellungenRegelmäßigSpeichernAlle = 15;
    e.intEinstellungenBeendenReaktion = 3;
    e.intEinstellungenTippsAktueller = 0;
    e.lngEinstellungenTAGsSoftwareFeldSchreiben = 0;
    e.strEinstellungenAutomtischSpeichernNurBeiEingaben = QStringLiteral("0");
    e.lngEinstellungenTAGsBytesSuchen = 0;
    e.lngEinstellungenTAGsProzentHinzufügen = 100;
    e.intEinstellungenBackupsSpeichernIntervall = 1000;
    e.intEinstellungenBackupsSpeichernKopienBehalten = 366;
    e.lngEinstellungenFarbeBeschreibungen = qint32(0x80000012u);
    e.lngEinstellungenFarbeRahmen = 0x00123456;
    e.intEinstellungenFunktionenUnterstreichen = 1;
    e.strEinstellungenListeFont = QStringLiteral("DejaVu Sans");
    e.intEinstellungenListeFontBold = 1;
    e.intEinstellungenListeFontStrikeThrough = 1;
    e.lngEinstellungenListeFontSize = 11;
    e.strEinstellungenCDDBServer = QStringLiteral("cddb.example.net");
    e.strEinstellungenCDDBEmail = QStringLiteral("ich@example.net");
    // Wenige Runden: der Hash prüft sich gleich, der Test läuft schneller.
    e.strEinstellungenSperre = KennwortHashBilden(QStringLiteral("Geheim"), 1000);
    e.GenreBevorzugte = Feld<QString>{QStringLiteral("Rock"), QStringLiteral("Jazz")};
    e.GenreBevorzugteLeer = 0;
}

