#include "HinzufuegenDoppelte.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "index/Wechselmedien.h"
#include "platform/Orte.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

namespace {

// Die Einträge, die die Tabelle halten kann: nicht mehr, als Anzahl und
// beide Felder hergeben.
qint32 TabellenEinträge(const IndexZustand& x)
{
    return std::min<qint32>(x.IndexAnzahl, qint32(std::min(x.IndexPfade.obergrenze(), x.IndexEintrag.obergrenze())));
}

size_t Streuwert(QStringView schlüssel)
{
    return qHash(schlüssel, size_t(0));
}

// Hält das Laufwerk das Medium, von dem der Eintrag stammt? Das Medium des
// Laufwerks ist vorher mit WechselmediumVergleichenStarten gelesen.
bool VomSelbenMedium(Programm& p, const QString& laufwerk, const IndexEintrag& e)
{
    QString gefunden;
    return WechselmediumVergleichen(p, laufwerk, e.Datei_Wechselmedium, gefunden) == -1;
}

// Hat der Index die Datei unter genau diesem Pfad (Linux unterscheidet Groß-
// und Kleinschreibung) auf demselben Medium? Einträge mit dem Pfad werden in
// der Reihenfolge des Index gefragt.
bool ImIndexNachPfad(Programm& p, const QString& pfad, const QString& laufwerk)
{
    const IndexZustand& x = p.index;
    const auto vomSelbenMedium = [&](qint32 i) { return VomSelbenMedium(p, laufwerk, x.IndexEintrag[i]); };
    IndexPfadTabelle& tabelle = p.vorgemerkteDateien.indexPfade;
    if (tabelle.Nutzen(x))
        return tabelle.Finden(x, pfad, vomSelbenMedium);
    // Ohne Tabelle: Eintrag für Eintrag.
    const qint32 bis = TabellenEinträge(x);
    for (qint32 i = 1; i <= bis; ++i) {
        if (x.IndexPfade[i] == pfad && vomSelbenMedium(i))
            return true;
    }
    return false;
}

// Die Orte in v.indexOrte gelten für den Index, wie er ist.
void IndexOrteNachführen(const IndexZustand& x, VorgemerkteDateien& v)
{
    if (const std::pair<qint32, quint64> stand { x.IndexAnzahl, x.ReihenfolgeStand }; v.orteStand != stand) {
        v.namenAngesehen.clear();
        v.indexOrte.clear();
        v.alleOrte = false;
        v.orteStand = stand;
    }
}

// Nimmt den Ort des Eintrags in v.indexOrte auf. Ein Eintrag, dessen Datei
// fehlt (auch auf einem Medium, das nicht da ist), hat keinen Ort und ist
// keiner Datei gleich.
void IndexOrtAufnehmen(const IndexZustand& x, VorgemerkteDateien& v, qint32 i)
{
    if (const std::optional<Ort> ort = OrtVon(x.IndexPfade[i]))
        v.indexOrte.insert(*ort, i);
}

// Nimmt die Orte der Einträge mit diesem Dateinamen auf, je Name einmal im
// Durchgang.
void IndexOrteAnsehen(Programm& p, const QString& name)
{
    const IndexZustand& x = p.index;
    VorgemerkteDateien& v = p.vorgemerkteDateien;
    IndexOrteNachführen(x, v);
    if (v.alleOrte || name.isEmpty() || v.namenAngesehen.contains(name))
        return;
    v.namenAngesehen.insert(name);
    const auto ansehen = [&](qint32 i) {
        IndexOrtAufnehmen(x, v, i);
        return false;
    };
    IndexPfadTabelle& tabelle = v.indexNamen;
    if (tabelle.Nutzen(x)) {
        tabelle.Finden(x, name, ansehen);
        return;
    }
    const qint32 bis = TabellenEinträge(x);
    for (qint32 i = 1; i <= bis; ++i) {
        if (tabelle.Schlüssel(x.IndexPfade[i]) == name)
            ansehen(i);
    }
}

// Hat die Datei mehrere Namen, kann der Index sie unter jedem davon halten:
// dann werden einmal im Durchgang die Orte aller Einträge angesehen. Das
// kostet einen Blick je Eintrag, kommt aber nur bei festen Verweisen vor.
void AlleIndexOrteAnsehen(Programm& p)
{
    const IndexZustand& x = p.index;
    VorgemerkteDateien& v = p.vorgemerkteDateien;
    IndexOrteNachführen(x, v);
    if (v.alleOrte)
        return;
    v.indexOrte.clear();
    const qint32 bis = TabellenEinträge(x);
    for (qint32 i = 1; i <= bis; ++i)
        IndexOrtAufnehmen(x, v, i);
    v.alleOrte = true;
}

// Hält der Index einen Eintrag an diesem Ort vom Medium des Laufwerks?
bool IndexOrtBekannt(Programm& p, const Ort& ort, const QString& laufwerk)
{
    const IndexZustand& x = p.index;
    const auto [anfang, ende] = p.vorgemerkteDateien.indexOrte.equal_range(ort);
    return std::any_of(anfang, ende, [&](qint32 i) {
        return x.IndexPfade.gültig(i) && x.IndexEintrag.gültig(i) && VomSelbenMedium(p, laufwerk, x.IndexEintrag[i]);
    });
}

// Derselbe Ort unter einem anderen Pfad: durch den Verweis eines Ordners,
// eine zweite Einhängung, "x/.", einen Verweis auf die Datei oder einen
// festen Verweis. Angesehen werden nur Einträge mit ihrem Dateinamen oder,
// ist sie selbst ein Verweis, dem ihres Ziels: so bleibt der Test klein,
// auch bei einer Million Einträgen; nur eine Datei mit festen Verweisen
// lässt alle ansehen. Ein Eintrag, der als Verweis unter einem anderen
// Namen auf die Datei zeigt, fällt nicht auf.
bool ImIndexNachOrt(Programm& p, const QString& pfad, const QString& laufwerk)
{
    quint64 namen = 0;
    const std::optional<Ort> ort = OrtVon(pfad, &namen);
    if (!ort)
        return false;
    const QString name = DateinameVonPfad(pfad);
    IndexOrteAnsehen(p, name);
    if (const QString ziel = DateinameVonPfad(AufgelösterPfad(pfad)); ziel != name)
        IndexOrteAnsehen(p, ziel);
    if (IndexOrtBekannt(p, *ort, laufwerk))
        return true;
    if (namen < 2)
        return false;
    AlleIndexOrteAnsehen(p);
    return IndexOrtBekannt(p, *ort, laufwerk);
}

// Hat der Index die Datei schon? Gleich ist derselbe Ort auf demselben
// Medium. Erst der Pfad selbst, der fast immer entscheidet; nur eine Datei,
// deren Pfad der Index nicht kennt, wird nach ihrem Ort gesucht.
bool SchonImIndex(Programm& p, const QString& pfad, const QString& laufwerk)
{
    return ImIndexNachPfad(p, pfad, laufwerk) || ImIndexNachOrt(p, pfad, laufwerk);
}

// Die Nummern der vorgemerkten Pfade, bis zum letzten nachgetragen.
const QMultiHash<QString, qint32>& VorgemerkteNummern(VorgemerkteDateien& v)
{
    const qint32 bis = std::min<qint32>(v.anzahl, qint32(v.pfade.obergrenze()));
    for (qint32 i = v.nummernBis + 1; i <= bis; ++i)
        v.nummern.insert(v.pfade[i], i);
    v.nummernBis = std::max(v.nummernBis, bis);
    return v.nummern;
}

// Wie SchonImIndex für die Dateien, die dieser Durchgang schon vorgemerkt
// hat: eine Liste, die eine Datei zweimal nennt (auch unter zwei Pfaden),
// bringt sie einmal.
bool SchonVorgemerkt(Programm& p, const QString& pfad, const QString& laufwerk)
{
    VorgemerkteDateien& v = p.vorgemerkteDateien;
    const auto gleich = [&](qint32 i) { return v.einträge.gültig(i) && VomSelbenMedium(p, laufwerk, v.einträge[i]); };
    const auto [anfang, ende] = VorgemerkteNummern(v).equal_range(pfad);
    if (std::any_of(anfang, ende, gleich))
        return true;
    const std::optional<Ort> ort = v.orte.isEmpty() ? std::nullopt : OrtVon(pfad);
    if (!ort)
        return false;
    const auto [von, bis] = v.orte.equal_range(*ort);
    return std::any_of(von, bis, gleich);
}

} // namespace

bool DoppeltMöglich(Programm& p, const QString& pfad)
{
    VorgemerkteDateien& v = p.vorgemerkteDateien;
    if (p.index.IndexAnzahl > 0 || VorgemerkteNummern(v).contains(pfad))
        return true;
    const std::optional<Ort> ort = v.orte.isEmpty() ? std::nullopt : OrtVon(pfad);
    return ort && v.orte.contains(*ort);
}

bool SchonDa(Programm& p, const QString& pfad, const QString& laufwerk)
{
    return (p.index.IndexAnzahl > 0 && SchonImIndex(p, pfad, laufwerk)) || SchonVorgemerkt(p, pfad, laufwerk);
}

bool IndexPfadTabelle::Bereitstellen(const IndexZustand& x)
{
    if (!plätze.empty() && anzahl == x.IndexAnzahl && pfadGrenze == x.IndexPfade.obergrenze()
        && eintragGrenze == x.IndexEintrag.obergrenze() && reihenfolge == x.ReihenfolgeStand)
        return true;
    Verwerfen();
    const qint32 bis = std::max<qint32>(TabellenEinträge(x), 0);
    // Höchstens halb voll: die Suche nach einem Pfad endet nach wenigen Plätzen.
    size_t größe = 16;
    while (größe < 2 * size_t(bis))
        größe *= 2;
    std::vector<size_t> streuwerte;
    try {
        plätze.assign(größe, 0);
        weiter.assign(size_t(bis) + 1, 0);
        streuwerte.resize(size_t(bis) + 1);
    } catch (const std::bad_alloc&) {
        Verwerfen();
        return false;
    }
    // Texte und Plätze liegen verstreut im Speicher: was einige Schritte
    // später gebraucht wird, wird vorab angefordert.
    constexpr qint32 voraus = 8;
    for (qint32 i = 1; i <= bis; ++i) {
        if (i + voraus <= bis)
            __builtin_prefetch(x.IndexPfade[i + voraus].constData());
        streuwerte[size_t(i)] = Streuwert(Schlüssel(x.IndexPfade[i]));
    }
    const size_t maske = größe - 1;
    // Ein Platz je Schlüssel; die Einträge mit demselben Schlüssel hängen an
    // seinem ersten (weiter). Viele gleiche Schlüssel (ein Dateiname, den
    // tausend Alben haben) füllten sonst lange Strecken, über die jede
    // Suche und jedes Einfügen ginge. Von hinten eingefügt, hängen sie in
    // der Reihenfolge des Index aneinander.
    for (qint32 i = bis; i >= 1; --i) {
        if (i - voraus >= 1)
            __builtin_prefetch(&plätze[streuwerte[size_t(i - voraus)] & maske]);
        const size_t streu = streuwerte[size_t(i)];
        const quint32 oben = quint32(streu >> 32);
        const QStringView schlüssel = Schlüssel(x.IndexPfade[i]);
        size_t platz = streu & maske;
        for (; plätze[platz] != 0; platz = (platz + 1) & maske) {
            const quint64 wert = plätze[platz];
            if (quint32(wert >> 32) == oben && Schlüssel(x.IndexPfade[qint32(quint32(wert))]) == schlüssel)
                break;
        }
        weiter[size_t(i)] = qint32(quint32(plätze[platz]));
        plätze[platz] = (quint64(oben) << 32) | quint32(i);
    }
    anzahl = x.IndexAnzahl;
    pfadGrenze = x.IndexPfade.obergrenze();
    eintragGrenze = x.IndexEintrag.obergrenze();
    reihenfolge = x.ReihenfolgeStand;
    return true;
}

bool IndexPfadTabelle::Nutzen(const IndexZustand& x)
{
    // Ein Durchgang über den Index kostet etwa ein Fünfzehntel des Baus: wer
    // nur wenige Dateien prüft, kommt ohne Tabelle schneller zum Ziel. Nach
    // Namen liest er jeden Text (nach Pfaden entscheidet meist schon die
    // Länge) und kostet etwa ein Fünftel.
    const qint32 ohneTabelleHöchstens = nurNamen ? 4 : 16;
    if (plätze.empty() && ohneTabelle < ohneTabelleHöchstens) {
        ++ohneTabelle;
        return false;
    }
    return Bereitstellen(x);
}

QStringView IndexPfadTabelle::Schlüssel(QStringView pfad) const
{
    return nurNamen ? pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1) : pfad;
}

bool IndexPfadTabelle::Finden(
    const IndexZustand& x, QStringView schlüssel, const std::function<bool(qint32)>& gefunden) const
{
    if (plätze.empty())
        return false;
    const size_t maske = plätze.size() - 1;
    const size_t streu = Streuwert(schlüssel);
    const quint32 oben = quint32(streu >> 32);
    const qint32 bis = TabellenEinträge(x);
    for (size_t platz = streu & maske; plätze[platz] != 0; platz = (platz + 1) & maske) {
        const quint64 wert = plätze[platz];
        const qint32 erster = qint32(quint32(wert));
        if (quint32(wert >> 32) != oben || erster > bis || Schlüssel(x.IndexPfade[erster]) != schlüssel)
            continue;
        for (qint32 i = erster; i != 0 && i <= bis; i = weiter[size_t(i)]) {
            if (Schlüssel(x.IndexPfade[i]) == schlüssel && gefunden(i))
                return true;
        }
        return false;
    }
    return false;
}

void IndexPfadTabelle::Verwerfen()
{
    plätze = {};
    weiter = {};
    ohneTabelle = 0;
    anzahl = -1;
    pfadGrenze = -1;
    eintragGrenze = -1;
}

void PrüfungenVerwerfen(VorgemerkteDateien& v)
{
    v.indexPfade.Verwerfen();
    v.nummern.clear();
    v.nummernBis = 0;
    v.indexNamen.Verwerfen();
    v.namenAngesehen.clear();
    v.indexOrte.clear();
    v.alleOrte = false;
    v.orteStand = { -1, 0 };
    v.orte.clear();
}
