/*
 * Builds the text lines of the index statistics, over all entries or over the current selection.
 * One pass adds each entry into a Summen record. Each sum then becomes a German sentence, or a
 * placeholder when no entry supplied that kind of value. The file also lists the mounted volumes
 * and reads how full a drive is.
 */
#include "IndexStatistik.h"

#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "platform/DeutschesFormat.h"

#include <QStorageInfo>

#include <cmath>

namespace {

// Each count counts only the entries with a usable value: size ≥ 0, duration ≥ 0 or a readable
// added date. The averages divide by these counts, not by the total.
struct Summen {
    qint64 anzahl = 0;
    qint64 wechselmedien = 0;
    qint64 größenAnzahl = 0;
    double größe = 0;
    qint64 zeitenAnzahl = 0;
    double zeit = 0;
    qint64 datenAnzahl = 0;
    QDate neueste;
    QDate älteste;
    double tage = 0;
    qint64 id3v1 = 0;
    qint64 id3v2 = 0;
};

// A negative size or duration is not counted. tage sums, per dated entry, the days from its added
// date to today, which gives the average age.
void Zählen(Summen& s, const IndexEintrag& x, const QDate& heute)
{
    if (!QString(x.Datei_Wechselmedium).isEmpty())
        ++s.wechselmedien;
    if (x.Datei_Grösse >= 0) {
        ++s.größenAnzahl;
        s.größe += double(x.Datei_Grösse);
    }
    if (x.Header_Dauer >= 0) {
        ++s.zeitenAnzahl;
        s.zeit += x.Header_Dauer;
    }
    if (const std::optional<QDateTime> d = DatumZeitLesen(x.Datei_HinzugefügtAm)) {
        const QDate tag = d->date();
        ++s.datenAnzahl;
        // The first valid date sets both the newest and the oldest date.
        if (!s.neueste.isValid() || tag > s.neueste)
            s.neueste = tag;
        if (!s.älteste.isValid() || tag < s.älteste)
            s.älteste = tag;
        s.tage += double(tag.daysTo(heute));
    }
    if (x.TAG_Gelesen[0] == 1)
        ++s.id3v1;
    if (x.TAG_Gelesen[1] == 1)
        ++s.id3v2;
}

// Mit Tausenderpunkten; drei MB heißen "3 MB", nicht "003 MB".
QString Gruppiert(double wert)
{
    // The value is rounded first. Zero is handled separately so it shows as a plain "0".
    const qint64 ganz = GanzzahlRunden(wert);
    return ganz == 0 ? QStringLiteral("0") : TausenderText(ganz);
}

const QString keineDaten = QStringLiteral("(keine Daten gefunden)");
const QString keineDateien = QStringLiteral("(keine Dateien gefunden)");

QString Verwaltungstext(const Summen& s)
{
    if (s.datenAnzahl < 1)
        return keineDaten;
    QString t = QStringLiteral("Die neueste Datei ist vom ") + s.neueste.toString(QStringLiteral("dd.MM.yyyy"))
        + QStringLiteral(", die älteste vom ") + s.älteste.toString(QStringLiteral("dd.MM.yyyy"))
        + QStringLiteral(". Die Dateien befinden sich durchschnittlich seit ")
        + QString::number(GanzzahlRunden(s.tage / double(s.datenAnzahl))) + QStringLiteral(" Tagen im Index.");
    if (s.neueste != s.älteste) {
        // For example, 30 dated entries spread over 10 days give 3.00 per day. The equality check
        // above keeps the divisor from being zero.
        const double jeTag = double(s.datenAnzahl) / double(s.älteste.daysTo(s.neueste));
        t += QStringLiteral(" Jeden Tag werden durchschnittlich ") + ZahlText(Runden(jeTag, 2))
            + QStringLiteral(" Datei(en) hinzugefügt.");
    }
    return t;
}

}  // namespace

IndexStatistikTexte IndexStatistikBerechnen(const Programm& p, bool nurGewählte)
{
    const QDate heute = JetztDatum(p.uhr).date();
    Summen s;
    const auto zählen = [&](qint32 e) {
        if (e >= 1 && e <= p.index.IndexAnzahl)
            Zählen(s, p.index.IndexEintrag[e], heute);
    };
    if (nurGewählte) {
        const HauptfensterZustand& h = p.hauptfenster;
        // The total is AuswahlAnzahl even when the loop stops early because AuswahlEinträge holds
        // fewer elements.
        s.anzahl = h.AuswahlAnzahl;
        for (qint32 k = 1; k <= h.AuswahlAnzahl && h.AuswahlEinträge.gültig(k); ++k)
            zählen(h.AuswahlEinträge[k]);
    } else {
        s.anzahl = p.index.IndexAnzahl;
        for (qint32 e = 1; e <= p.index.IndexAnzahl; ++e)
            zählen(e);
    }

    IndexStatistikTexte t;
    t.anzahl = QString::number(s.anzahl) + QStringLiteral(", davon ") + QString::number(s.wechselmedien)
        + QStringLiteral(" auf austauschbaren Datenträgern");
    // The MB figure is the bytes divided by 1024 twice and then rounded, so 5,242,880 bytes show
    // as 5 MB.
    t.größen = s.größenAnzahl < 1 ? keineDaten
                                  : Gruppiert(s.größe) + QStringLiteral(" Bytes (")
                                        + Gruppiert(Runden(s.größe / 1024 / 1024, 0))
                                        + QStringLiteral(" MB), durchschnittlich ")
                                        + Gruppiert(Runden(s.größe / double(s.größenAnzahl), 0))
                                        + QStringLiteral(" Bytes");
    t.spieldauer = s.zeitenAnzahl < 1
        ? keineDaten
        : ZeitFormatieren(s.zeit, false) + QStringLiteral(", durchschnittlich ")
            + ZeitFormatieren(Runden(s.zeit / double(s.zeitenAnzahl), 0), false);
    t.verwaltung = Verwaltungstext(s);
    t.id3v1 = s.id3v1 < 1 ? keineDateien : QString::number(s.id3v1);
    t.id3v2 = s.id3v2 < 1 ? keineDateien : QString::number(s.id3v2);
    t.benutzer = p.indexOptionen.IndexEigentümer;
    return t;
}

// Only valid, ready volumes with a nonzero total size are kept. The list is sorted first so that
// removeDuplicates finds the repeats.
QStringList EingehängteLaufwerke()
{
    QStringList l;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && v.bytesTotal() > 0)
            l << v.rootPath();
    l.sort();
    l.removeDuplicates();
    return l;
}

LaufwerkBelegung LaufwerkBelegungVon(const QString& laufwerk)
{
    LaufwerkBelegung b;
    LaufwerkBelegungLesen(laufwerk, b.text, b.gesamt, b.frei);
    return b;
}
