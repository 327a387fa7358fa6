#pragma once
// Was die Tests des Ladens der Indexdatei teilen: das Hauptfenster als
// Attrappe, ein Programm mit Indexdatei in einem eigenen Ordner und die
// Meldung eines gescheiterten Ladens.
#include "common/Einstellungen.h"
#include "index/IndexLaden.h"
#include "index/Indexdatei.h"
#include "platform/Zwischennamen.h"
#include "support/Indexzeilen.h"
#include "support/TestUmgebung.h"

#include <QStringList>

namespace {

// Das Hauptfenster als Attrappe: merkt sich jeden Aufruf.
class FensterAttrappe final : public IndexFenster {
public:
    QStringList aufrufe;
    bool hinweisWiederZeigen = true;

    void IndexDateiAnzeigen(const QString& beschriftung, bool aktionenAn) override
    {
        aufrufe << QStringLiteral("IndexDateiAnzeigen(%1,%2)").arg(beschriftung).arg(aktionenAn);
    }
    void ErgebnislisteLeeren() override { aufrufe << QStringLiteral("ErgebnislisteLeeren"); }
    void SucheErweitertAusblenden() override { aufrufe << QStringLiteral("SucheErweitertAusblenden"); }
    void ListeAktualisieren() override { aufrufe << QStringLiteral("ListeAktualisieren"); }
    void SpaltenAnpassen() override { aufrufe << QStringLiteral("SpaltenAnpassen"); }
    void SpaltenSpeichern() override { aufrufe << QStringLiteral("SpaltenSpeichern"); }
    bool FremderIndexHinweisZeigen(const QString& eigentümer) override
    {
        aufrufe << QStringLiteral("FremderIndexHinweis(%1)").arg(eigentümer);
        return hinweisWiederZeigen;
    }
};

// Ein Programm mit allem, was das Laden braucht.
struct Aufbau {
    TestUmgebung u;
    IndexOptionen optionen;
    EreignisZustand ereignisse;
    EinstellungenZustand& einstellungen = u.p.einstellungen;
    FensterAttrappe fenster;
    IndexDateiAnbindung a { optionen, ereignisse, &fenster };

    Aufbau()
    {
        // Ohne Fortschrittsfenster, ohne Nachlesen: jeder Test schaltet ein, was er prüft.
        einstellungen.intEinstellungenStartBildschirm = 0;
        einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
    }
    bool laden(const QString& pfad, bool sofort = false)
    {
        einstellungen.strEinstellungenDateiname = pfad;
        return StandardDateiLaden(u.p, a, sofort);
    }
    QStringList pfade() const
    {
        QStringList l;
        for (qint32 i = 1; i <= u.p.index.IndexAnzahl; ++i)
            l << u.p.index.IndexPfade[i];
        return l;
    }
};

// Zeilen mit CR LF, auch nach der letzten, als UTF-8.
inline QByteArray Inhalt(const QStringList& zeilen)
{
    QByteArray b;
    for (const QString& z : zeilen)
        b += z.toUtf8() + "\r\n";
    return b;
}

// Ein vollständiger Eintrag: Datum, Größe und Typ da, nichts nachzulesen.
inline QString FertigeZeile(const QString& pfad)
{
    return TagZeile(pfad, { { 9, "100" }, { 16, "01.01.2003" }, { 17, "1" } });
}

// Die Zwischendatei eines Speicherns von "i.kdx": die eines früheren
// Programms ("i.kdx~") oder eine mit eigenem Zwischennamen.
inline QString RestAnlegen(const Aufbau& a, bool eigen, const QByteArray& inhalt)
{
    return a.u.datei(eigen ? QString::fromLatin1(ZwischennameBilden("i.kdx~")) : QStringLiteral("i.kdx~"), inhalt);
}

inline QString FehlerMeldung(const Aufbau& a, const QString& pfad)
{
    return QStringLiteral("Ihre Indexdatei '") + pfad
        + QStringLiteral("' konnte aufgrund eines Fehlers nicht geladen bzw. erstellt werden.\n\n")
        + a.u.p.konstanten.DateiFehlerHinweis;
}

} // namespace
