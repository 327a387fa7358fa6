// Eigenschaften des ID3v2-Schreibers über erzeugten Tags, wie andere
// Programme sie schreiben (v2.3 und v2.4, Id3v2Erzeuger.h), aus einem festen
// Startwert. Je Fall zeigt der Editor die Datei, ein Feld bekommt einen neuen
// Wert oder wird geleert, der Schreiber speichert. Dann gilt:
// - vor dem Speichern zeigt der Editor jedes Feld so, wie mutagen es nach der
//   Regel liest, auch aus einem gepackten Frame;
// - jeder andere Frame bleibt: aus v2.3 Byte für Byte, und (wie aus v2.4) so,
//   wie mutagen ihn nach seiner Umwandlung nach v2.3 sieht (Kapitel mit den
//   Frames darin); und es kommt kein Frame dazu, den das Feld nicht erklärt
//   (aus v2.3 auch Byte für Byte keiner);
// - das Feld liest sich zurück, für unseren Leser und für mutagen;
// - alles hinter dem Tag (Audio, Lyrics3, ID3v1) bleibt Byte für Byte;
// - ein zweites Speichern desselben Werts lässt die Datei, wie sie ist.
// Für das Kommentar- und das Adressfeld gilt: der Kommentar ist der COMM ohne
// Beschreibung (der letzte, wenn mehrere Sprachen einen haben), die Adresse
// der WXXX ohne Beschreibung oder mit "eng"; ein geleertes Feld nimmt jeden
// seiner Frames mit, ein geändertes baut seinen Frame mit dessen Beschreibung
// und Sprache neu. Die POPM anderer Besitzer bleiben; eine geleerte Bewertung
// lässt den eigenen POPM ("email") mit der Bewertung 0 zurück. Zum Jahr
// eines v2.3-Tags gehört auch ein TDRC, der mit dem Jahr beginnt; ohne TYER
// zeigt das Feld dessen Jahr. Ein geändertes Jahr behält Tag und Uhrzeit, die
// daneben standen (TDAT und TIME), ein geleertes nimmt sie mit.
#include "EditorDatei.h"
#include "Id3v2Erzeuger.h"
#include "Id3v2Orakel.h"
#include "SchreibPruefung.h"
#include "common/Einstellungen.h"
#include "common/TagEditorZustand.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Medien.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>
#include <vector>

using namespace schreiben;

namespace {

// Fall n entsteht aus dem Startwert saat + n: ein einzelner Fall lässt sich so
// allein nachstellen.
constexpr quint32 saat = 0x1D3F0000;
constexpr int anzahlFälle = 160;
constexpr quint8 ohneBewertung = 128;

struct Fall {
    int nummer = 0;
    erzeugt::Tag tag;
    QByteArray vorher;
    // Das Feld: eine Kennung der achtzehn Glieder oder "POPM" für die Bewertung.
    QByteArray kennung;
    IndexText IndexEintrag::*glied = nullptr;
    QString alt, neu;
    int altBewertung = ohneBewertung, neuBewertung = ohneBewertung;

    IndexEintrag geladen; // was der Editor vor dem Ändern zeigte
    bool gespeichert = false;
    QString meldung;
    QByteArray nachher;
    IndexEintrag gezeigt; // was der Editor danach aus der Datei zeigt
    bool zweitesGespeichert = false;
    QString zweiteMeldung;
    QByteArray nachZweitem;
    QString pfadVorher, pfadNachher;
    std::unique_ptr<Id3v2Datei> datei;

    bool geleert() const { return glied ? neu.isEmpty() : neuBewertung == ohneBewertung; }
    QString feldText() const
    {
        if (!glied)
            return QStringLiteral("Bewertung %1 -> %2").arg(altBewertung).arg(neuBewertung);
        return QStringLiteral("%1 '%2' -> '%3'").arg(QString::fromLatin1(kennung), alt, neu);
    }
};

// Ein neuer Wert, der zum Feld passt und sich vom gezeigten unterscheidet;
// manchmal wird das Feld geleert.
QString NeuerWert(erzeugt::Würfel& w, const QByteArray& kennung, const QString& alt)
{
    for (;;) {
        QString neu;
        if (!alt.isEmpty() && w.prozent(35))
            neu.clear();
        else if (kennung == "PCNT")
            neu = QString::number(1 + w.bis(5000000)) + (w.prozent(20) ? "000" : "");
        else if (kennung == "TYER")
            neu = QString::number(1900 + w.bis(125));
        else if (kennung == "TLEN")
            neu = QString::number(1 + w.bis(900000));
        else if (kennung == "TRCK")
            neu = QStringLiteral("%1/%2").arg(1 + w.bis(9)).arg(10 + w.bis(9));
        else if (kennung == "WXXX")
            neu = QStringLiteral("http://neu.example/%1").arg(w.bis(1000)) + (w.prozent(30) ? "/ü" : "");
        else
            neu = erzeugt::Wort(w, erzeugt::Kodierung::Utf8)
                + (w.prozent(20) ? " / " + erzeugt::Wort(w, erzeugt::Kodierung::Latin1) : QString());
        if (neu != alt)
            return neu;
    }
}

// Tag-Länge aus dem Kopf: Kopf, Inhalt, Fuß.
qint64 TagLänge(const QByteArray& datei)
{
    return Id3v2TagLänge(QByteArrayView(datei).first(std::min<qsizetype>(10, datei.size())));
}

// Ein Fall: erzeugen, zeigen, ändern, speichern, noch einmal zeigen und
// denselben Wert noch einmal speichern.
std::unique_ptr<Fall> FallDurchlaufen(int nummer)
{
    auto f = std::make_unique<Fall>();
    f->nummer = nummer;
    erzeugt::Würfel w(saat + quint32(nummer));
    f->tag = erzeugt::TagErzeugen(w);
    QByteArray dahinter;
    if (w.prozent(30))
        dahinter += bau::Lyrics3v2("IND0000211" + bau::LyricsFeld("LYR", "la la la") + bau::LyricsFeld("INF", "x"));
    if (w.prozent(40))
        dahinter += bau::Id3v1("Titel", "Interpret", "Album", "2003", "Kommentar", 17);
    f->vorher = f->tag.bytes() + Audio(1500 + w.bis(4000), nummer) + dahinter;

    f->datei = std::make_unique<Id3v2Datei>(f->vorher, QStringLiteral("fall.mp3"));
    Id3v2Datei& d = *f->datei;
    Programm& p = d.u.p;
    // Was vorher im Tag stand, liest mutagen aus demselben Tag, die Frames in
    // Kapiteln für sich entsynchronisiert: ist ein Kapitel nur im Ganzen
    // entsynchronisiert, macht mutagen die Entsynchronisation für jeden Frame
    // darin noch einmal rückgängig, wo die Bytes es zulassen, und nähme einem
    // Text in UTF-16BE mit "ÿ" das 00 hinter dem FF.
    erzeugt::Tag wieErwartet = f->tag;
    wieErwartet.kapitelFürSich = true;
    f->pfadVorher
        = d.u.datei(QStringLiteral("vorher.mp3"), wieErwartet.bytes() + f->vorher.mid(f->tag.bytes().size()));

    // Das Feld und sein neuer Wert, an dem, was der Editor zeigt.
    MedienInfosEintragen(p, d.editor, d.pfad, QStringLiteral("1111"));
    f->geladen = d.editor.TagEditorEintrag;
    // Kommentar, Adresse und Bewertung haben die meisten Regeln: sie kommen
    // öfter dran; ebenso das Jahr eines v2.3-Tags mit TDRC und ein Feld, dessen
    // Frame gepackt steht (das Jahr eines v2.4-Tags aus TDRC), damit es auch
    // geändert und geleert wird.
    const std::span<const Id3v2Zuordnung> glieder = Id3v2Glieder();
    quint32 wahl = w.bis(quint32(glieder.size() + 1));
    QList<QByteArray> gepackt;
    for (const erzeugt::Frame& r : f->tag.frames)
        if (r.komprimiert && erzeugt::FeldFrame(r.id))
            gepackt << (r.id == "TDRC" ? QByteArray("TYER") : r.id);
    const bool datum23 = f->tag.version == 3
        && std::any_of(
            f->tag.frames.begin(), f->tag.frames.end(), [](const erzeugt::Frame& r) { return r.id == "TDRC"; });
    QByteArray bevorzugt;
    if (datum23 && w.prozent(50))
        bevorzugt = "TYER";
    else if (w.prozent(40))
        bevorzugt = QList<QByteArray> { "COMM", "WXXX", "POPM" }[w.bis(3)];
    else if (!gepackt.isEmpty() && w.prozent(40))
        bevorzugt = gepackt.contains("TYER") && w.prozent(60) ? QByteArray("TYER") : w.eines(gepackt);
    if (!bevorzugt.isEmpty()) {
        const auto g = std::find_if(
            glieder.begin(), glieder.end(), [&](const Id3v2Zuordnung& z) { return bevorzugt == z.kennung; });
        wahl = quint32(g - glieder.begin());
    }
    const auto setzen = [&](IndexEintrag& e) {
        if (f->glied)
            e.*f->glied = f->neu;
        else
            e.Tag_ID3v2_Qualität = quint8(f->neuBewertung);
    };
    if (wahl < glieder.size()) {
        f->kennung = glieder[wahl].kennung;
        f->glied = glieder[wahl].glied;
        f->alt = d.editor.TagEditorEintrag.*f->glied;
        f->neu = NeuerWert(w, f->kennung, f->alt);
    } else {
        f->kennung = "POPM";
        f->altBewertung = d.editor.TagEditorEintrag.Tag_ID3v2_Qualität;
        if (f->altBewertung != ohneBewertung && w.prozent(40)) {
            f->neuBewertung = ohneBewertung;
        } else {
            // Wie der Regler: 1 bis 255 (0 heißt im Standard "unbekannt").
            do
                f->neuBewertung = 1 + int(w.bis(255));
            while (f->neuBewertung == ohneBewertung || f->neuBewertung == f->altBewertung);
        }
    }

    // Wie der Editor speichert: seine Arbeitskopie mit dem geänderten Feld.
    setzen(d.editor.TagEditorEintrag);
    f->gespeichert = d.schreiben(IndexEintrag(d.editor.TagEditorEintrag), f->meldung);
    f->nachher = Inhalt(d.pfad);
    f->pfadNachher = d.u.datei(QStringLiteral("nachher.mp3"), f->nachher);

    MedienInfosEintragen(p, d.editor, d.pfad, QStringLiteral("1111"));
    f->gezeigt = d.editor.TagEditorEintrag;
    setzen(d.editor.TagEditorEintrag);
    f->zweitesGespeichert = d.schreiben(IndexEintrag(d.editor.TagEditorEintrag), f->zweiteMeldung);
    f->nachZweitem = Inhalt(d.pfad);
    return f;
}

// --- Was mutagen über eine Datei sagt

struct OrakelFrame {
    QString id, k, roh, t, desc, lang, besitzer;
    int bewertung = -1;
};

struct OrakelDatei {
    QString fehler;
    int version = 0;
    QList<OrakelFrame> roh;
    QList<std::pair<QString, QString>> ansicht; // Schlüssel, Werte
};

OrakelDatei OrakelLesen(const QJsonObject& antwort, const QString& pfad)
{
    OrakelDatei d;
    const QJsonObject o = antwort[pfad].toObject();
    if (o.isEmpty() || o.contains("fehler")) {
        d.fehler = o.isEmpty() ? QStringLiteral("keine Antwort") : o["fehler"].toString();
        return d;
    }
    d.version = o["version"].toInt();
    for (const QJsonValue v : o["roh"].toArray()) {
        const QJsonObject f = v.toObject();
        d.roh.append({ f["id"].toString(), f["k"].toString(), f["roh"].toString(), f["t"].toString(),
            f["desc"].toString(), f["lang"].toString(), f["besitzer"].toString(), f["bewertung"].toInt(-1) });
    }
    for (const QJsonValue v : o["ansicht"].toArray())
        d.ansicht.append({ v["k"].toString(), v["v"].toString() });
    return d;
}

QString Kurz(const QString& text)
{
    return text.size() > 240 ? text.left(240) + QStringLiteral("…") : text;
}

// --- Die Prüfungen eines Falls; jede Abweichung eine Zeile mit Frame und Unterschied.

bool IstKommentarFeld(const OrakelFrame& f)
{
    return f.id == u"COMM" && f.desc.isEmpty();
}

bool IstAdressFeld(const OrakelFrame& f)
{
    return f.id == u"WXXX" && (f.desc.isEmpty() || f.desc == u"eng");
}

bool IstEigeneBewertung(const OrakelFrame& f)
{
    return f.id == u"POPM" && f.besitzer == u"email";
}

// Ein TDRC eines v2.3-Tags, dessen Text mit einem Jahr beginnt: er gehört zum
// Feld des Jahrs.
bool IstJahrFeld23(const OrakelFrame& f, const OrakelDatei& d)
{
    const QString jahr = f.t.left(4);
    return d.version == 3 && f.id == u"TDRC" && jahr.size() == 4
        && std::all_of(jahr.begin(), jahr.end(), [](QChar z) { return z >= u'0' && z <= u'9'; });
}

// Die Frames, aus denen ein Feld (Kennung des Glieds oder "POPM") in einem
// Tag besteht, in Tag-Folge.
QList<OrakelFrame> FeldFrames(const QByteArray& kennung, const OrakelDatei& d)
{
    QList<OrakelFrame> frames;
    for (const OrakelFrame& r : d.roh) {
        const bool passt = kennung == "COMM" ? IstKommentarFeld(r)
            : kennung == "WXXX"              ? IstAdressFeld(r)
            : kennung == "POPM"              ? IstEigeneBewertung(r)
            : kennung == "TYER"              ? r.id == u"TYER" || IstJahrFeld23(r, d)
                                             : r.id == QLatin1String(kennung);
        if (passt)
            frames << r;
    }
    return frames;
}
QList<OrakelFrame> FeldFrames(const Fall& f, const OrakelDatei& d)
{
    return FeldFrames(f.kennung, d);
}

// Die Frames des Felds (Schlüssel nach mutagen): die das Ändern ersetzt, das
// Leeren entfernt. Beim Kommentar ersetzt das Ändern den letzten; bei zwei
// Adressen ("" und "eng") sagt die Regel nicht, welche das Feld ist: beide
// zählen, und AdressenGeändert prüft, dass genau eine die neue wird.
QSet<QString> FeldSchlüssel(const Fall& f, const OrakelDatei& d)
{
    QSet<QString> s;
    const QList<OrakelFrame> frames = FeldFrames(f, d);
    for (const OrakelFrame& r : frames)
        if (f.neu.isEmpty() || f.kennung != "COMM" || &r == &frames.last())
            s.insert(r.k);
    if (f.kennung == "POPM")
        s.insert(QStringLiteral("POPM:email"));
    else if (f.kennung != "COMM" && f.kennung != "WXXX")
        s.insert(QString::fromLatin1(f.kennung));
    // Ein geleertes Jahr nimmt Tag und Uhrzeit mit (in v2.4 stehen sie mit ihm in TDRC).
    if (f.kennung == "TYER" && f.neu.isEmpty())
        s += { QStringLiteral("TDAT"), QStringLiteral("TIME") };
    return s;
}

// Was ein Feld (Kennung eines Glieds) nach der Regel zeigt: mehrere Werte
// mit " / " dazwischen, das Jahr eines v2.4-Tags aus TDRC, das eines
// v2.3-Tags aus TYER, ohne ihn aus TDRC. nullopt für die Adresse (bei zwei
// Frames des Felds sagt die Regel nicht, welcher).
std::optional<QString> FeldNachRegel(const QByteArray& kennung, const OrakelDatei& d)
{
    if (kennung == "WXXX")
        return std::nullopt;
    QList<OrakelFrame> frames = FeldFrames(kennung, d);
    if (kennung == "TYER" && d.version == 4)
        for (const OrakelFrame& r : d.roh)
            if (r.id == u"TDRC")
                return r.t.left(4);
    if (kennung == "TYER") {
        QList<OrakelFrame> datum = frames;
        datum.removeIf([](const OrakelFrame& r) { return r.id != u"TDRC"; });
        frames.removeIf([](const OrakelFrame& r) { return r.id == u"TDRC"; });
        if ((frames.isEmpty() || frames.last().t.isEmpty()) && !datum.isEmpty())
            return datum.last().t.left(4);
    }
    if (frames.isEmpty())
        return QString();
    QStringList werte = frames.last().t.split(QChar(0));
    werte.removeAll(QString());
    return werte.join(QStringLiteral(" / "));
}

// Aus v2.3: jeder Frame außer denen des Felds steht Byte für Byte wieder
// da, und neu steht nur einer mit einem Schlüssel aus erlaubt.
QStringList RohErhalten(const OrakelDatei& vorher, const OrakelDatei& nachher, const QSet<QString>& feld,
    const QSet<QString>& erlaubt, QSet<QString>& gemeldet)
{
    QStringList fehler;
    QList<OrakelFrame> übrig = nachher.roh;
    for (const OrakelFrame& a : vorher.roh) {
        if (feld.contains(a.k))
            continue;
        const auto gleich
            = std::find_if(übrig.begin(), übrig.end(), [&](const OrakelFrame& n) { return n.roh == a.roh; });
        if (gleich != übrig.end()) {
            übrig.erase(gleich);
            continue;
        }
        const auto ähnlich = std::find_if(übrig.begin(), übrig.end(), [&](const OrakelFrame& n) { return n.k == a.k; });
        fehler << QStringLiteral("Frame %1 nicht Byte für Byte erhalten: vorher %2, nachher %3")
                      .arg(a.k, Kurz(a.roh), ähnlich == übrig.end() ? QStringLiteral("fehlt") : Kurz(ähnlich->roh));
        gemeldet.insert(a.k);
    }
    for (const OrakelFrame& n : std::as_const(übrig)) {
        if (erlaubt.contains(n.k) || gemeldet.contains(n.k))
            continue;
        fehler << QStringLiteral("Frame %1 steht neu im gespeicherten Tag: %2").arg(n.k, Kurz(n.roh));
        gemeldet.insert(n.k);
    }
    return fehler;
}

QString AnsichtZu(const OrakelDatei& d, const QString& k)
{
    QStringList werte;
    for (const auto& [schlüssel, wert] : d.ansicht)
        if (schlüssel == k)
            werte << Kurz(wert);
    return werte.isEmpty() ? QStringLiteral("fehlt") : werte.join(QStringLiteral(" | "));
}

// Jeder Frame des einen Tags steht so auch im anderen (als Mehrfachmenge),
// außer denen mit einem Schlüssel aus ausgenommen.
QStringList AnsichtEnthalten(const OrakelDatei& von, const OrakelDatei& in, const QSet<QString>& ausgenommen,
    QSet<QString>& gemeldet, const QString& art)
{
    QStringList fehler;
    QList<std::pair<QString, QString>> übrig = in.ansicht;
    for (const auto& frame : von.ansicht) {
        if (ausgenommen.contains(frame.first))
            continue;
        if (const qsizetype i = übrig.indexOf(frame); i >= 0) {
            übrig.removeAt(i);
            continue;
        }
        if (gemeldet.contains(frame.first))
            continue;
        gemeldet.insert(frame.first);
        fehler << art.arg(frame.first, Kurz(frame.second), AnsichtZu(in, frame.first));
    }
    return fehler;
}

// Die Adress-Frames als Paare aus Beschreibung und Adresse, sortiert.
QList<std::pair<QString, QString>> Adressen(const QList<OrakelFrame>& frames)
{
    QList<std::pair<QString, QString>> paare;
    for (const OrakelFrame& r : frames)
        paare.append({ r.desc, r.t });
    std::sort(paare.begin(), paare.end());
    return paare;
}

QString AdressenText(const QList<OrakelFrame>& frames)
{
    QStringList teile;
    for (const auto& [beschreibung, adresse] : Adressen(frames))
        teile << QStringLiteral("'%1': '%2'").arg(beschreibung, adresse);
    return teile.isEmpty() ? QStringLiteral("keine") : teile.join(QStringLiteral(", "));
}

// Genau eine der Adressen hat jetzt die neue, mit ihrer Beschreibung; die
// andere bleibt. Ohne eine kommt genau eine dazu.
bool AdressenGeändert(const QList<OrakelFrame>& alt, const QList<OrakelFrame>& neu, const QString& adresse)
{
    const QList<std::pair<QString, QString>> vorher = Adressen(alt), nachher = Adressen(neu);
    if (vorher.isEmpty())
        return nachher.size() == 1 && nachher[0].second == adresse;
    for (qsizetype i = 0; i < vorher.size(); ++i) {
        QList<std::pair<QString, QString>> erwartet = vorher;
        erwartet[i].second = adresse;
        std::sort(erwartet.begin(), erwartet.end());
        if (erwartet == nachher)
            return true;
    }
    return false;
}

// Ob ein Frame des Felds im erzeugten Tag gepackt steht (beim Jahr eines
// v2.4-Tags TDRC, eines v2.3-Tags TYER oder TDRC).
bool FeldGepackt(const Fall& f, const QByteArray& kennung)
{
    const QByteArray id = kennung == "TYER" && f.tag.version == 4 ? QByteArray("TDRC") : kennung;
    return std::any_of(f.tag.frames.begin(), f.tag.frames.end(), [&](const erzeugt::Frame& r) {
        const bool desFelds = id == "COMM" ? r.beschreibung.isEmpty()
            : id == "WXXX"                 ? r.beschreibung.isEmpty() || r.beschreibung == u"eng"
            : id == "POPM"                 ? r.beschreibung == u"email"
                                           : true;
        return (r.id == id || (id == "TYER" && r.id == "TDRC")) && r.komprimiert && desFelds;
    });
}

// Vor dem Ändern zeigte der Editor jedes Feld, wie mutagen es nach der Regel
// liest: die Adresse aus einem ihrer Frames, die Bewertung aus dem eigenen
// POPM (0 heißt keine), wenn es einen gibt.
QStringList FelderVorDemÄndern(const Fall& f, const OrakelDatei& vorher)
{
    QStringList fehler;
    const auto melden = [&](const QByteArray& kennung, const QString& gezeigt, const QString& regel) {
        fehler << QStringLiteral("Feld %1%2 vor dem Ändern: unser Leser zeigte '%3', nach der Regel %4")
                      .arg(QString::fromLatin1(kennung), FeldGepackt(f, kennung) ? " (gepackt)" : "", gezeigt, regel);
    };
    for (const Id3v2Zuordnung& g : Id3v2Glieder()) {
        const QString gezeigt = f.geladen.*g.glied;
        if (const std::optional<QString> regel = FeldNachRegel(g.kennung, vorher)) {
            if (*regel != gezeigt)
                melden(g.kennung, gezeigt, "'" + *regel + "'");
            continue;
        }
        const QList<OrakelFrame> adressen = FeldFrames(g.kennung, vorher);
        if (adressen.isEmpty()
                ? !gezeigt.isEmpty()
                : std::none_of(adressen.begin(), adressen.end(), [&](const OrakelFrame& r) { return r.t == gezeigt; }))
            melden(g.kennung, gezeigt, "eine von " + AdressenText(adressen));
    }
    const QList<OrakelFrame> eigene = FeldFrames("POPM", vorher);
    const int bewertung = f.geladen.Tag_ID3v2_Qualität;
    if (!eigene.isEmpty() && bewertung != (eigene.last().bewertung == 0 ? ohneBewertung : eigene.last().bewertung))
        melden("POPM", QString::number(bewertung), QString::number(eigene.last().bewertung));
    return fehler;
}

QStringList FeldZurückgelesen(const Fall& f, const OrakelDatei& vorher, const OrakelDatei& nachher)
{
    QStringList fehler;
    // Was der Editor vorher zeigte, prüft FelderVorDemÄndern.
    const QList<OrakelFrame> alteFrames = FeldFrames(f, vorher), neueFrames = FeldFrames(f, nachher);
    // Ein geänderter Kommentar behält Beschreibung und Sprache seines Frames.
    if (f.kennung == "COMM" && !f.neu.isEmpty() && !alteFrames.isEmpty() && !neueFrames.isEmpty()
        && (alteFrames.last().desc != neueFrames.last().desc || alteFrames.last().lang != neueFrames.last().lang))
        fehler << QStringLiteral("der Frame des Felds hieß '%1' in '%2', jetzt '%3' in '%4'")
                      .arg(alteFrames.last().desc, alteFrames.last().lang, neueFrames.last().desc,
                          neueFrames.last().lang);
    // Unser Leser, wie der Editor die Datei danach zeigt.
    if (f.glied && QString(f.gezeigt.*f.glied) != f.neu)
        fehler << QStringLiteral("unser Leser zeigt im Feld '%1'").arg(QString(f.gezeigt.*f.glied));
    const int bewertung = f.gezeigt.Tag_ID3v2_Qualität;
    if (!f.glied && bewertung != f.neuBewertung && !(f.neuBewertung == ohneBewertung && bewertung == 0))
        fehler << QStringLiteral("unser Leser zeigt die Bewertung %1").arg(bewertung);

    // mutagen, an den Frames des gespeicherten Tags.
    const QList<OrakelFrame> träger = FeldFrames(f, nachher);
    QStringList gefunden;
    for (const OrakelFrame& r : träger)
        gefunden << (f.glied ? "'" + r.t + "'" : QString::number(r.bewertung));
    const QString liste = gefunden.isEmpty() ? QStringLiteral("keinen") : gefunden.join(QStringLiteral(", "));
    if (!f.glied) {
        const int erwartet = f.neuBewertung == ohneBewertung ? 0 : f.neuBewertung;
        if (träger.size() != 1 || träger[0].bewertung != erwartet)
            fehler << QStringLiteral("mutagen findet als eigenen POPM %1, erwartet genau einen mit %2")
                          .arg(liste)
                          .arg(erwartet);
    } else if (f.neu.isEmpty()) {
        // Geleert: TIT2 und TPE1 schreibt der Schreiber immer, dann leer.
        const bool leer = std::all_of(träger.begin(), träger.end(), [](const OrakelFrame& r) { return r.t.isEmpty(); });
        const bool immer = f.kennung == "TIT2" || f.kennung == "TPE1";
        if (!(immer ? leer : träger.isEmpty()))
            fehler << QStringLiteral("mutagen findet nach dem Leeren noch %1").arg(liste);
    } else if (f.kennung == "WXXX") {
        if (!AdressenGeändert(alteFrames, neueFrames, f.neu))
            fehler << QStringLiteral("mutagen findet die Adressen %1, vorher %2")
                          .arg(AdressenText(neueFrames), AdressenText(alteFrames));
    } else if (f.kennung == "COMM" ? träger.isEmpty() || träger.last().t != f.neu
                                   : träger.size() != 1 || träger[0].t != f.neu) {
        fehler << QStringLiteral("mutagen findet %1").arg(liste);
    }
    return fehler;
}

QString ErsterUnterschied(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return QStringLiteral("Länge %1 statt %2, erster Unterschied bei Byte %3: %4 statt %5")
        .arg(b.size())
        .arg(a.size())
        .arg(i)
        .arg(QString::fromLatin1(b.mid(i, 16).toHex(' ')), QString::fromLatin1(a.mid(i, 16).toHex(' ')));
}

QStringList Prüfen(const Fall& f, const QJsonObject& antwort)
{
    if (!f.gespeichert || !f.meldung.isEmpty())
        return { QStringLiteral("Speichern gescheitert: %1").arg(f.meldung) };
    QStringList fehler;

    const qint64 alt = TagLänge(f.vorher), neu = TagLänge(f.nachher);
    if (neu == 0 || f.nachher.mid(neu) != f.vorher.mid(alt))
        fehler << QStringLiteral("hinter dem Tag nicht Byte für Byte erhalten (Tag %1 statt %2 Bytes): %3")
                      .arg(neu)
                      .arg(alt)
                      .arg(ErsterUnterschied(f.vorher.mid(alt), f.nachher.mid(neu)));

    const OrakelDatei vorher = OrakelLesen(antwort, f.pfadVorher);
    const OrakelDatei nachher = OrakelLesen(antwort, f.pfadNachher);
    if (!vorher.fehler.isEmpty() || !nachher.fehler.isEmpty())
        return fehler
            << QStringLiteral("mutagen liest nicht: vorher %1, nachher %2").arg(vorher.fehler, nachher.fehler);
    if (nachher.version != 3)
        fehler << QStringLiteral("gespeichert als v2.%1").arg(nachher.version);

    const QSet<QString> feldVorher = FeldSchlüssel(f, vorher);
    // Neu stehen dürfen nur die Frames des Felds und ein leerer TIT2 und TPE1.
    QSet<QString> erlaubt = feldVorher + FeldSchlüssel(f, nachher);
    for (const char* immer : { "TIT2", "TPE1" })
        if (AnsichtZu(vorher, QString::fromLatin1(immer)) == u"fehlt")
            erlaubt.insert(QString::fromLatin1(immer));
    // Tag und Uhrzeit aus dem TDRC beim geänderten Jahr stehen neu als Frames da.
    if (f.kennung == "TYER")
        erlaubt += { QStringLiteral("TDAT"), QStringLiteral("TIME") };
    QSet<QString> gemeldet;
    if (vorher.version == 3)
        fehler << RohErhalten(vorher, nachher, feldVorher, erlaubt, gemeldet);
    fehler << AnsichtEnthalten(vorher, nachher, feldVorher, gemeldet,
        QStringLiteral("Frame %1 für mutagen nicht erhalten: vorher %2, nachher %3"));
    fehler << AnsichtEnthalten(nachher, vorher, erlaubt, gemeldet,
        QStringLiteral("Frame %1 steht neu oder anders im gespeicherten Tag: %2; vorher %3"));

    fehler << FelderVorDemÄndern(f, vorher);
    for (const QString& zeile : FeldZurückgelesen(f, vorher, nachher))
        fehler << QStringLiteral("Feld %1 nicht zurückgelesen: %2").arg(QString::fromLatin1(f.kennung), zeile);

    if (!f.zweitesGespeichert || !f.zweiteMeldung.isEmpty())
        fehler << QStringLiteral("zweites Speichern gescheitert: %1").arg(f.zweiteMeldung);
    else if (f.nachZweitem != f.nachher)
        fehler << QStringLiteral("zweites Speichern desselben Werts ändert die Datei: %1")
                      .arg(ErsterUnterschied(f.nachher, f.nachZweitem));
    return fehler;
}

} // namespace

class tst_Id3v2Eigenschaften : public QObject {
    Q_OBJECT

    std::vector<std::unique_ptr<Fall>> fälle;
    QJsonObject antwort;

private slots:
    // Alle Fälle werden gespeichert, dann liest mutagen alle Dateien in einem Lauf.
    void initTestCase()
    {
        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QStringList pfade;
        for (int n = 0; n < anzahlFälle; ++n) {
            fälle.push_back(FallDurchlaufen(n));
            pfade << fälle.back()->pfadVorher << fälle.back()->pfadNachher;
        }
        QString fehler;
        antwort = orakel::Befragen(python, pfade, fehler);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));

        // Die Fälle gehen die Wege, für die es sie gibt: ein Feld aus einem
        // gepackten Frame geändert und geleert in beiden Versionen, das Jahr
        // aus einem gepackten TDRC geändert.
        QStringList wege;
        for (const auto& f : fälle)
            if (FeldGepackt(*f, f->kennung))
                wege << QStringLiteral("v2.%1 %2").arg(f->tag.version).arg(f->geleert() ? "geleert" : "geändert")
                     << QStringLiteral("v2.%1 %2").arg(f->tag.version).arg(QString::fromLatin1(f->kennung));
        // Und die Frames anderer Programme, die die Umwandlung eigens behandelt:
        // Kapitel aus beiden Versionen, COMR ohne Bild, gepackt ohne Datenlänge;
        // und TDRC in v2.3, den der Schreiber zum Jahr zählt.
        for (const auto& f : fälle) {
            const QString tag = f->tag.beschreibung();
            if (tag.contains(u"CHAP[")) {
                wege << QStringLiteral("v2.%1 Kapitel").arg(f->tag.version);
                if (f->tag.version == 4 && f->tag.unsynchron)
                    wege << (f->tag.mitKapitelFürSich()
                            ? QStringLiteral("v2.4 Kapitel, Frames darin für sich entsynchronisiert")
                            : QStringLiteral("v2.4 Kapitel, nur im Ganzen entsynchronisiert"));
                // Ein Text darin in UTF-16BE mit "ÿ" oder mit dem Byte-Order-Mark
                // FE FF: ein zweites Rückgängigmachen nähme ihm ein 00.
                if (f->tag.version == 4 && f->tag.unsynchron && !f->tag.mitKapitelFürSich()
                    && std::any_of(f->tag.frames.begin(), f->tag.frames.end(), [](const erzeugt::Frame& r) {
                           return (r.id == "CHAP" || r.id == "CTOC")
                               && (r.daten.contains(QByteArrayView("\0\xFF\0", 3))
                                   || r.daten.contains(QByteArrayView("\xFE\xFF\0", 3)));
                       }))
                    wege << QStringLiteral("v2.4 Kapitel, nur im Ganzen entsynchronisiert, FF 00 in einem Text darin");
            }
            if (tag.contains(u",ohne Bild"))
                wege << QStringLiteral("COMR ohne Bild");
            if (tag.contains(u"ohne Datenlänge"))
                wege << QStringLiteral("gepackt ohne Datenlänge");
            // Das Flag ohne Entsynchronisation an Bytes, denen ein Rückgängigmachen
            // ein 00 nähme: an einem v2.4-Frame, im Kopf eines v2.3-Tags.
            const auto ffNull = [](const QByteArray& b) { return b.contains(QByteArrayView("\xFF\0", 2)); };
            const auto nurFlag = [&](const erzeugt::Frame& r) {
                return r.nurFlag && !r.komprimiert && ffNull(r.daten) && !erzeugt::KannEntsynchronisiertSein(r.daten);
            };
            if (std::any_of(f->tag.frames.begin(), f->tag.frames.end(), nurFlag))
                wege << (f->tag.unsynchron && !f->tag.frameFlagBeiTag
                        ? QStringLiteral("v2.4 Flag nur im Tag-Kopf, ein Frame nicht entsynchronisiert")
                        : QStringLiteral("v2.4 Flag am Frame ohne Entsynchronisation"));
            if (f->tag.nurFlagImKopf() && ffNull(f->tag.körper()))
                wege << QStringLiteral("v2.3 Flag im Kopf ohne Entsynchronisation");
            // TDRC in v2.3, mit und ohne TYER: das Jahr geändert, geleert,
            // oder ein anderes Feld, und das Jahr bleibt, wie es war.
            const auto hat = [&](const char* id) {
                return std::any_of(
                    f->tag.frames.begin(), f->tag.frames.end(), [&](const erzeugt::Frame& r) { return r.id == id; });
            };
            if (f->tag.version == 3 && hat("TDRC"))
                wege << QStringLiteral("v2.3 TDRC %1 TYER, %2")
                            .arg(hat("TYER") ? "mit" : "ohne",
                                f->kennung != "TYER" ? "anderes Feld"
                                    : f->geleert()   ? "Jahr geleert"
                                                     : "Jahr geändert");
        }
        for (const char* weg : { "v2.3 geändert", "v2.3 geleert", "v2.4 geändert", "v2.4 geleert", "v2.4 TYER",
                 "v2.3 Kapitel", "v2.4 Kapitel", "v2.4 Kapitel, Frames darin für sich entsynchronisiert",
                 "v2.4 Kapitel, nur im Ganzen entsynchronisiert", "COMR ohne Bild", "gepackt ohne Datenlänge",
                 "v2.4 Kapitel, nur im Ganzen entsynchronisiert, FF 00 in einem Text darin",
                 "v2.4 Flag am Frame ohne Entsynchronisation",
                 "v2.4 Flag nur im Tag-Kopf, ein Frame nicht entsynchronisiert",
                 "v2.3 Flag im Kopf ohne Entsynchronisation",
                 "v2.3 TDRC ohne TYER, Jahr geändert", "v2.3 TDRC ohne TYER, Jahr geleert",
                 "v2.3 TDRC ohne TYER, anderes Feld", "v2.3 TDRC mit TYER, Jahr geändert",
                 "v2.3 TDRC mit TYER, Jahr geleert", "v2.3 TDRC mit TYER, anderes Feld" })
            QVERIFY2(wege.contains(QString::fromUtf8(weg)), weg);
    }

    void eigenschaften_data()
    {
        QTest::addColumn<int>("nummer");
        for (const auto& f : fälle)
            QTest::newRow(
                qPrintable(QStringLiteral("Fall %1, v2.%2, %3%4 %5")
                               .arg(f->nummer, 3, 10, QLatin1Char('0'))
                               .arg(f->tag.version)
                               .arg(QString::fromLatin1(f->kennung), FeldGepackt(*f, f->kennung) ? " gepackt" : "",
                                   f->geleert() ? "geleert" : "geändert")))
                << f->nummer;
    }
    void eigenschaften()
    {
        QFETCH(int, nummer);
        const Fall& f = *fälle[size_t(nummer)];
        const QStringList fehler = Prüfen(f, antwort);
        // QFAIL, nicht QVERIFY2: dessen Text endet nach 1024 Zeichen.
        if (!fehler.isEmpty())
            QFAIL(qPrintable(QStringLiteral("Fall %1 (Startwert 0x%2 + %1), Feld %3\n  %4\n  - %5")
                                 .arg(f.nummer)
                                 .arg(saat, 0, 16)
                                 .arg(f.feldText(), f.tag.beschreibung(), fehler.join(QStringLiteral("\n  - ")))));
    }
};

QTEST_GUILESS_MAIN(tst_Id3v2Eigenschaften)
#include "tst_Id3v2Eigenschaften.moc"
