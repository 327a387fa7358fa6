#include "Statistik.h"

#include "PlayerZustand.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "search/Feldvokabular.h"
#include "search/Suche.h"

namespace {

// Ein Titel gilt erst, wenn er länger als so viele Sekunden gezeigt wird.
constexpr qint64 mindestSekunden = 30;

// Ein leeres Wort passt nie: sonst zählte ein gestoppter Player jede Datei,
// deren Name mit einer Klammer oder einem Strich beginnt.
bool GanzesWort(const QString& wort, const QString& text)
{
    return !wort.isEmpty() && WortEnthalten(wort, text);
}

QString Wert(const Programm& p, qint32 eintrag, Feldcode code, const QString& name)
{
    QString wert;
    int art = 0;
    IndexFeldZurückgeben(p, eintrag, code, name, Anzeigeform, 0, wert, art);
    return wert;
}

struct Titelteile {
    bool geteilt = false;
    QString interpret;
    QString titel;
};

Titelteile Teilen(const QString& titel)
{
    const qsizetype strich = titel.indexOf(QStringLiteral(" - "));
    if (strich < 0)
        return {};
    return {true, titel.left(strich).trimmed(), titel.mid(strich + 3).trimmed()};
}

void Zählen(Programm& p, qint32 eintrag, const QString& gespieltAm, qint32& anzahl)
{
    IndexEintrag& e = p.index.IndexEintrag[eintrag];
    e.Datei_AngefordertGespieltAm = gespieltAm;
    ++e.Datei_AngefordertAnzahl;
    p.index.IndexGeändert = true;
    ++anzahl;
}

// Erstes Paar: der Titelteil im ID3v1-Titel und der ID3v1-Interpret im
// Interpretenteil; zweites Paar: beide Teile in den ID3v2-Feldern.
bool TagsPassen(const Programm& p, qint32 eintrag, const Titelteile& t)
{
    const auto& gelesen = p.index.IndexEintrag[eintrag].TAG_Gelesen;
    if (gelesen[0] != 1 && gelesen[1] != 1)
        return false;
    if (GanzesWort(t.titel, Wert(p, eintrag, Feldcode::Titel, QStringLiteral("Titel")))
        && GanzesWort(Wert(p, eintrag, Feldcode::Interpret, QStringLiteral("Interpret")), t.interpret))
        return true;
    return GanzesWort(t.titel, Wert(p, eintrag, Feldcode::TitelV2, QStringLiteral("Titel-ID3v2")))
        && GanzesWort(t.interpret, Wert(p, eintrag, Feldcode::InterpretV2, QStringLiteral("Interpret-ID3v2")));
}

qint32 NachTagsZählen(Programm& p, const Titelteile& t, const QString& gespieltAm)
{
    qint32 anzahl = 0;
    for (qint32 i = 1; i <= p.index.IndexAnzahl; ++i)
        if (TagsPassen(p, i, t))
            Zählen(p, i, gespieltAm, anzahl);
    return anzahl;
}

// Der ganze Titel im Dateinamen; sonst, solange noch keiner passte, beide Teile.
qint32 NachDateinamenZählen(Programm& p, const QString& titel, const Titelteile& t, const QString& gespieltAm)
{
    qint32 anzahl = 0;
    bool teileGesucht = true;
    for (qint32 i = 1; i <= p.index.IndexAnzahl; ++i) {
        const QString name = OhneEndung(Wert(p, i, Feldcode::Dateiname, QStringLiteral("Dateiname")));
        if (GanzesWort(titel, name)) {
            Zählen(p, i, gespieltAm, anzahl);
        } else if (teileGesucht && anzahl == 0 && GanzesWort(t.titel, name) && GanzesWort(t.interpret, name)) {
            Zählen(p, i, gespieltAm, anzahl);
            teileGesucht = false;
        }
    }
    return anzahl;
}

void Abschließen(Programm& p, qint32 anzahl)
{
    p.player.TitelErkannt = anzahl > 0;
    p.ui.StatusAnzeigen(anzahl > 0 ? QStringLiteral("Die derzeit abgespielte Datei wurde ") + QString::number(anzahl)
                                         + QStringLiteral(" Mal erkannt")
                                   : QStringLiteral("Die derzeit abgespielte Datei wurde nicht erkannt"),
                        0);
    p.player.StatistikErledigt = true;
}

} // namespace

bool WinampDateiErkennen(Programm& p, const QString& titel, const QDateTime& jetzt)
{
    PlayerZustand& z = p.player;
    if (p.einstellungen.intEinstellungenAbspielStatistikSpeichern == 0) {
        z.TitelErkannt = false;
        return true;
    }
    if (titel != z.StatistikTitel || !z.StatistikTitelSeit.isValid()) {
        z.StatistikTitel = titel;
        z.StatistikTitelSeit = jetzt;
        z.StatistikErledigt = false;
        z.TitelErkannt = false;
    }
    if (z.StatistikErledigt)
        return true;
    const QString gespieltAm = DatumFormatieren(jetzt, QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    if (z.StatistikTitelSeit.secsTo(JetztDatum(p.uhr)) <= mindestSekunden)
        return true;
    // Wartet ein Speichern (auf die Sperre des Ordners), zählt der Titel im
    // nächsten Takt danach: der Index, den es eben schrieb, bleibt bis dahin.
    // Ebenso während eines Ladens: der Titel zählt im geladenen Index, nicht
    // im leeren oder halb gelesenen, und nur einmal.
    if (p.index.IndexBeschäftigt())
        return true;

    const Titelteile teile = Teilen(titel);
    if (teile.geteilt && teile.interpret.isEmpty() && teile.titel.isEmpty()) {
        Abschließen(p, 0);
        return true;
    }
    qint32 anzahl = teile.geteilt ? NachTagsZählen(p, teile, gespieltAm) : 0;
    if (anzahl == 0)
        anzahl = NachDateinamenZählen(p, titel, teile, gespieltAm);
    Abschließen(p, anzahl);
    return true;
}
