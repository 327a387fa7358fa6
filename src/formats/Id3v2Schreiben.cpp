#include "formats/Id3v2Schreiben.h"

#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Bytes.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Umwandeln.h"
#include "formats/SicherSchreiben.h"
#include "formats/TagSchreiber.h"
#include "formats/TestHaken.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

// Kodierung 0 nur, wo ISO-8859-1 (mutagen & Co.) und Windows-1252 (unser
// Leser) dasselbe lesen.
bool EinByteTauglich(QStringView text)
{
    for (const QChar z : text)
        if (z.unicode() > 0xFF || (z.unicode() >= 0x80 && z.unicode() <= 0x9F))
            return false;
    return true;
}

QByteArray Frame(QByteArrayView kennung, const QByteArray& inhalt)
{
    return Mp3TAGSpeichernV2FrameHeaderZurückgeben(qint32(inhalt.size()), kennung) + inhalt;
}

// COMM: Kodierung, Sprache, leere Beschreibung, Text.
QByteArray KommentarFrameIn(const QString& text, QByteArrayView sprache)
{
    if (EinByteTauglich(text))
        return Frame("COMM", '\0' + sprache.toByteArray() + '\0' + text.toLatin1());
    return Frame("COMM", '\x01' + sprache.toByteArray() + Utf16MitBom(u"") + QByteArray(2, '\0') + Utf16MitBom(text));
}

// WXXX: die Beschreibung ("eng" für einen neuen, sonst die des alten Frames,
// leer oder "eng"), dann die Adresse, die das Format immer als ISO-8859-1 führt.
QByteArray AdressFrame(const QString& text, const QByteArray& dateiAdresse)
{
    QByteArray beschreibung = "eng";
    if (!dateiAdresse.isEmpty()) {
        QByteArrayView rest = QByteArrayView(dateiAdresse).sliced(1);
        bool mitEnde = false;
        const quint8 kodierung = quint8(dateiAdresse[0]);
        beschreibung = kodierung <= 3 ? Id3v2TextLesen(rest, kodierung, mitEnde).toLatin1() : QByteArray();
    }
    return Frame("WXXX", '\0' + beschreibung + '\0' + Windows1252AusText(text));
}

// Der Kommentarframe für einen geänderten oder neuen Text. dateiKommentar:
// der Inhalt des Frames, aus dem der alte Text kam; der neue bekommt dessen
// Sprache und Zeilenenden, ohne ihn "eng".
QByteArray KommentarFrame(const QString& text, const QByteArray& dateiKommentar)
{
    if (dateiKommentar.size() < 4)
        return KommentarFrameIn(text, "eng");
    QByteArrayView rest = QByteArrayView(dateiKommentar).sliced(4);
    const quint8 kodierung = quint8(dateiKommentar[0]);
    QString alt;
    bool mitEnde = true;
    while (kodierung <= 3 && mitEnde && !rest.isEmpty())
        alt += Id3v2TextLesen(rest, kodierung, mitEnde);
    return KommentarFrameIn(ZeilenendenWie(text, alt, u"\n"), QByteArrayView(dateiKommentar).sliced(1, 3));
}

quint8 BewertungsByte(quint8 bewertung)
{
    return bewertung == Id3v2OhneBewertung ? 0 : bewertung;
}

// Der Abspielzähler als Zahl aus mindestens vier Bytes, höchstwertiges
// zuerst; nullopt, wenn der Text keine Zahl aus Ziffern ist oder über 64 Bits
// hinausgeht. Leerzeichen um die Ziffern zählen nicht.
std::optional<QByteArray> ZählerBytes(const QString& text)
{
    const QString ziffern = text.trimmed();
    if (!NurZiffern(ziffern))
        return std::nullopt;
    bool ok = false;
    quint64 zahl = ziffern.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    QByteArray bytes;
    do {
        bytes.prepend(char(zahl & 0xFF));
        zahl >>= 8;
    } while (zahl != 0 || bytes.size() < 4);
    return bytes;
}

// Ein Textframe: Kodierung 0, wenn jedes Zeichen in ISO-8859-1 liegt (ohne
// die Steuerzeichen 0x80-0x9F, die Windows-1252 anders liest), sonst UTF-16
// mit Byte-Order-Mark, damit nichts Eingegebenes verloren geht; PCNT als Zahl
// aus mindestens vier Bytes (leer, wenn der Text keine ist).
QByteArray TextFrame(const QString& text, QByteArrayView kennung)
{
    if (kennung == "PCNT") {
        const std::optional<QByteArray> zähler = ZählerBytes(text);
        return zähler ? Frame(kennung, *zähler) : QByteArray();
    }
    if (EinByteTauglich(text))
        return Frame(kennung, '\0' + text.toLatin1());
    return Frame(kennung, '\x01' + Utf16MitBom(text));
}

bool ImmerImTag(IndexText IndexEintrag::*glied)
{
    return glied == &IndexEintrag::Tag_ID3v2_TPE1 || glied == &IndexEintrag::Tag_ID3v2_TIT2;
}

// Der neue Frame eines Glieds mit diesem Text; leer für einen leeren Text,
// außer bei TPE1 und TIT2, die immer im Tag stehen. quelle: der Frame der
// Datei, an dessen Stelle er kommt, wenn es einen gibt; Kommentar und
// Adresse übernehmen von ihm Sprache, Beschreibung und Zeilenenden.
QByteArray GliedFrame(const Id3v2Zuordnung& g, const QString& text, const Id3v2Frame* quelle)
{
    if (text.isEmpty() && !ImmerImTag(g.glied))
        return {};
    if (g.glied == &IndexEintrag::Tag_ID3v2_COMM)
        return KommentarFrame(text, quelle ? quelle->daten : QByteArray());
    if (g.glied == &IndexEintrag::Tag_ID3v2_WXXX)
        return AdressFrame(text, quelle ? quelle->daten : QByteArray());
    return TextFrame(text, g.kennung);
}

// Der eigene POPM: Besitzer "email", die Bewertung, der Zähler eines alten
// eigenen (daten: sein Inhalt), sonst vier Nullbytes.
QByteArray BewertungsFrame(quint8 bewertung, const QByteArray& daten)
{
    const QByteArray zähler = daten.size() > 7 ? daten.mid(7) : QByteArray(4, '\0');
    return Frame("POPM", QByteArray("email\0", 6) + char(BewertungsByte(bewertung)) + zähler);
}

bool EigenerPopm(const Id3v2Frame& f)
{
    return Id3v2EigeneBewertung(f.daten.isEmpty() ? f.inhalt : f.daten);
}

bool IstPopm(const Id3v2Frame& f)
{
    return f.kopf.startsWith("POPM");
}

using Glied = IndexText IndexEintrag::*;

// Was ein Speichern über jedes Feld weiß: was der Benutzer daraus machte (e),
// was die Datei jetzt hat (datei, roh) und was der Editor geladen hatte.
struct Feldlage {
    const IndexEintrag& e;
    const IndexEintrag& datei;
    const Id3v2Rohdaten& roh;
    const Id3v2Vorlage& vorlage;

    const IndexEintrag& geladen() const { return vorlage.geladen ? *vorlage.geladen : datei; }
    bool hinweis(Glied g) const { return vorlage.hinweise.contains(g); }
    bool geändert(Glied g) const { return !hinweis(g) && e.*g != geladen().*g; }
    // Auch ein Frame, den der Leser nicht lesen kann, ist da: kein Hinweis neben ihn.
    bool vorhanden(Glied g) const
    {
        return std::any_of(roh.frames.begin(), roh.frames.end(),
            [&](const Id3v2Frame& f) { return f.glied == g || (f.art == g && f.unlesbar); });
    }
    // Der Frame, an dessen Stelle ein geändertes Feld kommt: der gezeigte,
    // sonst (kein Frame des Felds war lesbar) der erste des Felds.
    const Id3v2Frame* platz(Glied g) const
    {
        const Id3v2Frame* erster = nullptr;
        for (const Id3v2Frame& f : roh.frames) {
            if (f.glied != g)
                continue;
            if (f.gezeigt)
                return &f;
            if (!erster)
                erster = &f;
        }
        return erster;
    }
    // Was das Feld danach hält: was der Benutzer daraus machte, sonst was die Datei jetzt hat.
    QString wert(Glied g) const
    {
        if (geändert(g) || (hinweis(g) && !vorhanden(g)))
            return e.*g;
        return datei.*g;
    }
    bool bewertungGeändert() const { return e.Tag_ID3v2_Qualität != geladen().Tag_ID3v2_Qualität; }
};

// Vorn, in fester Reihenfolge: die Felder, zu denen die Datei keinen Frame
// hat (ein Jahr aus dem Datum eines v2.4-Tags, das v2.3 nicht kennt, kommt so
// als TYER).
QList<QByteArray> FelderOhneFrame(const Feldlage& lage)
{
    QList<QByteArray> frames;
    for (const Id3v2Zuordnung& g : Id3v2Glieder()) {
        if (lage.platz(g.glied) || (lage.hinweis(g.glied) && lage.vorhanden(g.glied)))
            continue;
        if (QByteArray frame = GliedFrame(g, lage.wert(g.glied), nullptr); !frame.isEmpty())
            frames.append(std::move(frame));
    }
    return frames;
}

// Die eigene Bewertung, wenn die Datei keinen POPM für sie hat. Eine
// gelöschte braucht einen eigenen POPM nur, wenn ein anderer Besitzer eine
// zeigt: der eigene geht beim Lesen vor.
std::optional<QByteArray> NeueBewertung(const Feldlage& lage)
{
    const QList<Id3v2Frame>& frames = lage.roh.frames;
    const bool mitPopm = std::any_of(frames.begin(), frames.end(), IstPopm);
    const bool mitEigenem
        = std::any_of(frames.begin(), frames.end(), [](const Id3v2Frame& f) { return IstPopm(f) && EigenerPopm(f); });
    const quint8 neu = lage.e.Tag_ID3v2_Qualität;
    if (lage.bewertungGeändert() && !mitEigenem && (neu != Id3v2OhneBewertung || mitPopm))
        return BewertungsFrame(neu, {});
    if (!lage.bewertungGeändert() && !mitPopm && lage.datei.Tag_ID3v2_Qualität != Id3v2OhneBewertung)
        return BewertungsFrame(lage.datei.Tag_ID3v2_Qualität, {});
    return std::nullopt;
}

bool IstDatum(const Id3v2Frame& f)
{
    return f.kopf.startsWith("TDRC");
}

// Ob ein Frame der Datei zum Jahr gehört, wenn es sich ändert: in v2.4 das
// Datum, aus dem es kam (der Leser zählt es dort zu keinem Feld).
bool DesGeändertenJahrs(const Feldlage& lage, const Id3v2Frame& f)
{
    return lage.roh.version == 4 && IstDatum(f) && lage.geändert(&IndexEintrag::Tag_ID3v2_TYER);
}

// Tag und Uhrzeit, die beim geänderten Jahr eines v2.3-Tags standen: aus dem
// letzten lesbaren TDRC des Jahrs, jedes nur, wenn der Tag es nicht schon in
// TDAT oder TIME führt (das bleibt dann, und das andere kommt aus dem Datum).
// So hält das Jahr sie wie bei einem v2.4-Tag.
QByteArray TagUndZeitZumJahr(const Feldlage& lage)
{
    QByteArray datum;
    bool tagDa = false, zeitDa = false;
    for (const Id3v2Frame& f : lage.roh.frames) {
        tagDa = tagDa || f.kopf.startsWith("TDAT");
        zeitDa = zeitDa || f.kopf.startsWith("TIME");
        if (IstDatum(f) && f.glied == &IndexEintrag::Tag_ID3v2_TYER && !f.daten.isEmpty())
            datum = f.daten;
    }
    return lage.roh.version == 3 ? Id3v2TagUndZeit(datum, tagDa, zeitDa) : QByteArray();
}

// Ob ein Jahr, das geleert wird, diesen Frame in v2.3-Form mitnimmt: Tag und
// Uhrzeit seines Datums.
bool TagOderZeitOhneJahr(const Feldlage& lage, QByteArrayView frame)
{
    constexpr auto jahr = &IndexEintrag::Tag_ID3v2_TYER;
    return lage.geändert(jahr) && QString(lage.e.*jahr).isEmpty()
        && (frame.startsWith("TDAT") || frame.startsWith("TIME"));
}

// Die Frames der Datei in ihrer Reihenfolge, in v2.3-Form. Nur die Frames
// eines geänderten Felds ändern sich: der an seinem Platz wird neu gebaut,
// weitere derselben Kennung fallen weg (Kommentare und Adressen in anderen
// Sprachen bleiben), ein geleertes Feld verliert alle. Ein geändertes Jahr
// behält Tag und Uhrzeit daneben, ein geleertes nimmt sie mit. Eine geänderte
// Bewertung ersetzt die im eigenen POPM; die anderer Besitzer bleiben, mit
// ihren Zählern. Einen Frame, den v2.3 nicht halten kann und den das
// Speichern nicht ohnehin ersetzt, nennt unhaltbar.
QList<QByteArray> FramesDerDatei(const Feldlage& lage, V23Form& form, std::optional<Id3v2Unhaltbar>& unhaltbar)
{
    QList<QByteArray> übernommen;
    bool eigenerGeschrieben = false;
    for (const Id3v2Frame& f : lage.roh.frames) {
        QByteArray frame = form.frame(f);
        const bool ersetzt = (f.glied && lage.geändert(f.glied)) || DesGeändertenJahrs(lage, f);
        if (!form.unhaltbar().kennungen.isEmpty() && !ersetzt && !unhaltbar)
            unhaltbar = form.unhaltbar();
        if (TagOderZeitOhneJahr(lage, frame))
            continue;
        // Ein Frame ohne v2.3-Form fällt weg; der Platz eines geänderten Felds
        // bekommt trotzdem seinen neuen Frame.
        if (frame.size() < 10 && !(f.glied && lage.geändert(f.glied) && &f == lage.platz(f.glied)))
            continue;
        if (lage.bewertungGeändert() && IstPopm(f) && EigenerPopm(f)) {
            if (eigenerGeschrieben)
                continue; // ein zweiter eigener neben dem neuen
            frame = BewertungsFrame(lage.e.Tag_ID3v2_Qualität, f.daten);
            eigenerGeschrieben = true;
        } else if (f.glied && lage.geändert(f.glied)) {
            const QString text = lage.e.*f.glied;
            if (text.isEmpty() && !ImmerImTag(f.glied))
                continue;
            if (&f == lage.platz(f.glied)) {
                const std::span<const Id3v2Zuordnung> glieder = Id3v2Glieder();
                const auto g = std::find_if(
                    glieder.begin(), glieder.end(), [&](const Id3v2Zuordnung& t) { return t.glied == f.glied; });
                frame = GliedFrame(*g, text, &f);
                if (f.glied == &IndexEintrag::Tag_ID3v2_TYER)
                    frame += TagUndZeitZumJahr(lage);
            } else if (f.glied != &IndexEintrag::Tag_ID3v2_COMM && f.glied != &IndexEintrag::Tag_ID3v2_WXXX) {
                continue;
            }
        }
        übernommen.append(std::move(frame));
    }
    return übernommen;
}

QString NichtEntfernt(const QString& pfad, const QString& hinweis)
{
    return QStringLiteral("Der ID3v2-TAG konnte nicht gespeichert werden.\nDer ID3v2-TAG der Datei '") + pfad
        + QStringLiteral("' konnte nicht entfernt werden.\n\n") + hinweis;
}

QString NichtGespeichert(const QString& pfad, const QString& grund)
{
    return QStringLiteral("Der ID3v2-TAG der Datei '") + pfad + QStringLiteral("' konnte nicht gespeichert werden.\n")
        + grund;
}

QString NichtLesbar(const QString& pfad)
{
    return NichtGespeichert(pfad, Id3v2UnlesbarGrund() + QStringLiteral("; die Datei bleibt unverändert."));
}

QString ZuGroß(const QString& pfad)
{
    return NichtGespeichert(pfad,
        QStringLiteral("Der neue ID3v2-TAG wäre größer, als ein ID3v2-TAG sein kann (höchstens 256 MiB); die Datei "
                       "bleibt unverändert."));
}

// Ein Frame, den der neue Tag nicht halten könnte: die Meldung nennt ihn und
// warum; gespeichert wird nichts.
QString Unhaltbar(const QString& pfad, const Id3v2Unhaltbar& u)
{
    QString frame = QStringLiteral("Der Frame '%1'").arg(QString::fromLatin1(u.kennungen.last()));
    if (u.kennungen.size() > 1)
        frame += QStringLiteral(" (in '%1')")
                     .arg(QString::fromLatin1(u.kennungen.first(u.kennungen.size() - 1).join('/')));
    const QString warum = u.verschlüsselt
        ? QStringLiteral("ist verschlüsselt")
        : QStringLiteral("lässt sich nicht entpacken (beschädigt oder entpackt mehr als %1 MiB)")
              .arg(Entpackvorrat::anfang() >> 20);
    return NichtGespeichert(pfad,
        frame + QStringLiteral(" ist gepackt, ohne seine entpackte Größe anzugeben, und ") + warum
            + QStringLiteral(". Ein ID3v2.3-TAG muss diese Größe angeben; damit der Frame nicht verloren geht, "
                             "bleibt die Datei unverändert."));
}

TestHaken<qint32> größterInhaltFürTests;

// Was ein neuer Tag nach seinem Kopf höchstens halten darf: was sein
// Größenfeld fassen kann; ein Test setzt weniger.
qint64 GrößterInhalt()
{
    const qint32 gesetzt = größterInhaltFürTests.lesen();
    return gesetzt > 0 ? gesetzt : id3v2GrößterInhalt;
}

// Ein Tag, das am Dateianfang steht und ganz in der Datei liegt, als Bytes,
// mit der Länge der Datei aus demselben Öffnen. Ein Kopf mit einer Größe, die
// das Format nicht fassen kann, ist kein Tag, das der Leser liest: dafür
// nullopt wie für eine Datei ohne Tag am Anfang.
std::optional<GelesenerStand> TagAmAnfangLesen(const LeseDatei& datei)
{
    if (!datei.offen() || !datei.istDatei())
        return std::nullopt;
    QByteArray kopf(10, Qt::Uninitialized);
    if (datei.größe() < 10 || !AllesLesenAn(datei.fd(), kopf.data(), kopf.size(), 0) || !kopf.startsWith("ID3"))
        return std::nullopt;
    qint32 s = 0;
    if (!Mp3TAGLesenV2GrößeLesen(QByteArrayView(kopf).sliced(6, 4), s, false) || s > id3v2GrößterInhalt)
        return std::nullopt;
    const qint64 a = qint64(s) + (Id3v2MitFuß(kopf) ? 20 : 10);
    if (a > datei.größe())
        return std::nullopt;
    GelesenerStand stand { datei.größe(), QByteArray(a, Qt::Uninitialized) };
    if (!AllesLesenAn(datei.fd(), stand.bytes.data(), a, 0))
        return std::nullopt;
    return stand;
}

// Liest den Tag aus Bytes im Speicher (die der Schreiber schon hat), mit allen
// Frames des Tags als Bytes.
IndexEintrag TagAusBytes(Programm& p, const QByteArray& bytes, Id3v2Rohdaten& roh)
{
    IndexEintrag f;
    f.TAG_Gelesen[1] = 2;
    AusSpeicherLesen(bytes, [&](Bytequelle& quelle) {
        return Mp3TAGLesenV2(p, quelle, f, p.einstellungen.lngEinstellungenTAGsBytesSuchen, roh);
    });
    return f;
}

// Was ein Lesen des alten Tags für den neuen ergab: was der Leser las und die
// Frames des neuen Tags, aus den Bytes aus.
struct NeueFrames {
    QByteArray aus;
    IndexEintrag f;
    QByteArray frames;
    std::optional<Id3v2Unhaltbar> unhaltbar;
};

// Liest den Tag aus bytes und baut die Frames des neuen. Lesen und
// Umwandlung entpacken aus dem Vorrat des ganzen Speicherns.
NeueFrames FramesAusBytes(Programm& p, const QByteArray& bytes, const IndexEintrag& eintrag,
    const Id3v2Vorlage& vorlage, Entpackvorrat& vorrat)
{
    NeueFrames neu { bytes, {}, {}, {} };
    Id3v2Rohdaten roh;
    roh.vorrat = vorrat;
    neu.f = TagAusBytes(p, bytes, roh);
    Id3v2NeueFrames umgewandelt = Mp3TAGSpeichernV2Frames(eintrag, neu.f, roh, vorlage);
    neu.frames = umgewandelt.frames.join();
    neu.unhaltbar = std::move(umgewandelt.unhaltbar);
    vorrat = roh.vorrat;
    return neu;
}

// Wie viele Bytes vom ersten bis zum letzten, die sich ändern, wenn neu an
// die Stelle von alt (gleich lang) kommt: so viel legt das Schreiben an Ort
// und Stelle ins Journal.
qint64 GeänderterBereich(QByteArrayView alt, QByteArrayView neu)
{
    const auto [altVorn, neuVorn] = std::mismatch(alt.begin(), alt.end(), neu.begin(), neu.end());
    if (altVorn == alt.end())
        return 0;
    const auto [altHinten, neuHinten] = std::mismatch(alt.rbegin(), alt.rend(), neu.rbegin(), neu.rend());
    return (alt.rend() - altHinten) - (altVorn - alt.begin());
}

// Der neue Tag über den alten am Dateianfang, wenn er hineinpasst: die Bytes
// dafür, aus den Frames, die neu aus dem Tag von anfang baute; nullopt, wenn er nicht passt, sein
// Kopf die Größe nicht sagen kann (ein v2.4-Tag mit Fuß hat zehn Bytes mehr)
// oder die Änderung mehr Bytes umfasst, als ein Eintrag des Journals hält
// (ein großes Bild hinter einem längeren Titel rückt ganz): dann wird die
// Datei ganz neu geschrieben.
std::optional<QByteArray> TagFürDenPlatz(const GelesenerStand& anfang, const NeueFrames& neu)
{
    const IndexEintrag& f = neu.f;
    if (f.TAG_Gelesen[1] != 1 || f.Tag_ID3v2_TAGGröße != anfang.bytes.size())
        return std::nullopt;
    const QByteArray& frames = neu.frames;
    const qint64 a = f.Tag_ID3v2_TAGGröße;
    if (frames.size() + 10 > a || a - 10 > GrößterInhalt())
        return std::nullopt;
    // Der neue Tag füllt die Bytes des alten genau.
    const qint64 padding = a - (frames.size() + 10);
    QByteArray tag
        = Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32(frames.size() + padding)) + frames + QByteArray(padding, '\0');
    if (GeänderterBereich(anfang.bytes, tag) > TagGrößterBereichAnOrt())
        return std::nullopt;
    return tag;
}

// Die Datei ganz neu, mit dem neuen Tag am Anfang und Padding nach
// TAGsProzentHinzufügen, so weit der Kopf die Größe sagen kann. Aus einem
// Lesen der ganzen Datei über das Öffnen, aus dem der Schreiber entschied,
// kommen der alte Tag (wo er steht, die Frames, die bleiben) und alles, was
// ihm folgt; das Umbenennen prüft, dass der Pfad noch diese Datei nennt.
bool NeuSchreiben(Programm& p, TagEditorZustand& editor, qint32 nummer, const QString& pfad, const LeseDatei& datei,
    const IndexEintrag& eintrag, const Id3v2Vorlage& vorlage, QString& meldung, TagSchreiber& schreiber,
    Entpackvorrat& vorrat, std::optional<NeueFrames> schonGebaut)
{
    const QString& hinweis = p.konstanten.DateiFehlerHinweis;
    std::optional<GanzeDatei> ganz = schreiber.ganzLesen(datei);
    if (!ganz)
        return false;
    // Die Frames des Tags (Bilder vor allem, und die, aus denen die Glieder
    // kamen) kommen aus der Datei, wie sie jetzt ist, als Bytes: ein Eintrag
    // des Index hält sie nicht, und einer, der vor einer anderen Änderung der
    // Datei gelesen wurde, hielte alte. Beginnt sie noch mit dem Tag, aus dem
    // sie schon gebaut sind, gelten diese: nichts wird zweimal entpackt.
    if (!schonGebaut || !ganz->bytes.startsWith(schonGebaut->aus))
        schonGebaut = FramesAusBytes(p, ganz->bytes, eintrag, vorlage, vorrat);
    if (schonGebaut->unhaltbar) {
        meldung = Unhaltbar(pfad, *schonGebaut->unhaltbar);
        return false;
    }
    const IndexEintrag f = std::move(schonGebaut->f);
    const QByteArray frames = std::move(schonGebaut->frames);
    schonGebaut.reset();
    if (frames.size() > GrößterInhalt()) {
        meldung = ZuGroß(pfad);
        return false;
    }

    GanzeDatei folgt;
    if (f.TAG_Gelesen[1] == 1 && f.Tag_ID3v2_TAGGröße > 0) {
        const bool entfernt = Mp3TAGEntfernenV2(p, editor, pfad, nummer, *ganz, folgt, false);
        ganz.reset();
        if (!entfernt) {
            meldung = NichtEntfernt(pfad, hinweis);
            return false;
        }
    } else {
        // Ein Tag am Dateianfang, den der Leser nicht lesen konnte (unbekannte
        // Version, beschädigt, abgeschnitten): niemand weiß, was er hält. Vor
        // ihn kommt kein zweiter, und er wird auch nicht nach seinem Kopf
        // abgeschnitten: die Datei bleibt, wie sie ist.
        if (ganz->bytes.startsWith("ID3")) {
            meldung = NichtLesbar(pfad);
            return false;
        }
        folgt = std::move(*ganz);
        ganz.reset();
    }

    const qint64 c = frames.size();
    const double prozent = p.einstellungen.lngEinstellungenTAGsProzentHinzufügen;
    const qint64 padding
        = std::clamp<qint64>(qint64(GeradeRunden(double(c + 10) * prozent / 100.0)), 0, GrößterInhalt() - c);
    QByteArray inhalt = Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32(c + padding)) + frames + QByteArray(padding, '\0');
    inhalt += folgt.bytes;
    folgt.bytes.clear();
    return schreiber.ersetzen(inhalt, folgt.kennung);
}

} // namespace

QByteArray Mp3TAGSpeichernV2FrameHeaderZurückgeben(qint32 größe, QByteArrayView kennung)
{
    return kennung.toByteArray().leftJustified(4, ' ', true) + GroßEndianBytes(quint32(größe)) + QByteArray(2, '\0');
}

void Id3v2GrößterInhaltSetzen(qint32 größe)
{
    größterInhaltFürTests.setzen(größe);
}

QByteArray Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32 größe)
{
    const quint32 g = quint32(größe);
    const char b[4] = { char(g >> 21 & 0x7F), char(g >> 14 & 0x7F), char(g >> 7 & 0x7F), char(g & 0x7F) };
    return QByteArray("ID3\x03\0\0", 6) + QByteArray(b, 4);
}

QList<QByteArray> Mp3TAGSpeichernV2Frames(const IndexEintrag& e)
{
    Id3v2Rohdaten roh;
    // Die aufbewahrten Frames des Eintrags, wie der Leser sie ablegt (v2.2
    // hinterlässt nur ein Leerzeichen, das nichts zurückschreibt).
    const QByteArray rest = e.Tag_ID3v2_Rest.size() >= 2 ? e.Tag_ID3v2_Rest.toLatin1() : QByteArray();
    roh.version = e.Tag_ID3v2_Version.ansicht().startsWith(u"2.4") ? 4 : 3;
    qsizetype pos = 0;
    while (rest.size() - pos >= 10) {
        qint32 größe = 0;
        if (!Mp3TAGLesenV2GrößeLesen(QByteArrayView(rest).sliced(pos + 4, 4), größe, roh.version == 3) || größe < 0
            || größe > rest.size() - pos - 10)
            break;
        roh.frames.append(Id3v2Frame { rest.mid(pos, 10), rest.mid(pos + 10, größe), nullptr, {} });
        pos += 10 + größe;
    }
    return Mp3TAGSpeichernV2Frames(e, e, roh).frames;
}

Id3v2NeueFrames Mp3TAGSpeichernV2Frames(
    const IndexEintrag& e, const IndexEintrag& datei, Id3v2Rohdaten& roh, const Id3v2Vorlage& vorlage)
{
    const Feldlage lage { e, datei, roh, vorlage };
    Id3v2NeueFrames neu { FelderOhneFrame(lage), std::nullopt };
    if (std::optional<QByteArray> bewertung = NeueBewertung(lage))
        neu.frames.append(std::move(*bewertung));
    V23Form form(roh, !lage.wert(&IndexEintrag::Tag_ID3v2_TYER).isEmpty());
    const QList<QByteArray> übernommen = FramesDerDatei(lage, form, neu.unhaltbar);
    if (!form.tagUndZeit().isEmpty())
        neu.frames.append(form.tagUndZeit());
    neu.frames.append(übernommen);
    return neu;
}

bool Mp3TAGSpeichernV2(Programm& p, TagEditorZustand& editor, qint32 position, QString& meldung,
    const IndexEintrag& eintrag, const TagSchreibenMit& mit, const Id3v2Vorlage& vorlage)
{
    meldung.clear();
    const qint32 nummer = TagEditorEintragsnummer(editor, position);
    const QString pfad = TagEditorPfad(p, editor, position);

    if (!DateiExistiert(pfad)) {
        meldung = TagDateiFehltMeldung(QStringLiteral("ID3v2"), pfad);
        return false;
    }

    // Der Zähler ist eine Zahl: einen anderen Text kann der Tag nicht halten.
    if (!eintrag.Tag_ID3v2_PCNT.isEmpty() && !ZählerBytes(eintrag.Tag_ID3v2_PCNT)) {
        meldung = QStringLiteral("Der ID3v2-TAG der Datei '") + pfad
            + QStringLiteral("' konnte nicht gespeichert werden.\nDer Abspiel-Zähler muss eine ganze Zahl aus "
                             "Ziffern sein (höchstens 18446744073709551615).");
        return false;
    }

    TagSchreiber schreiber(p, QStringLiteral("ID3v2"), pfad, meldung, mit);
    if (!schreiber.anfangen())
        return false;

    // Einmal geöffnet: erst der Tag am Dateianfang. Passt der neue hinein,
    // wird er an Ort und Stelle geschrieben, und das Schreiben vergleicht
    // unter der Sperre die Bytes, aus denen er entstand; sonst wird die Datei
    // über dasselbe Öffnen ganz gelesen und neu geschrieben. Alles Entpacken
    // dieses Speicherns zieht von einem Vorrat ab.
    const LeseDatei datei(pfad);
    Entpackvorrat vorrat;
    std::optional<NeueFrames> neu;
    if (const std::optional<GelesenerStand> anfang = TagAmAnfangLesen(datei)) {
        neu = FramesAusBytes(p, anfang->bytes, eintrag, vorlage, vorrat);
        if (neu->unhaltbar) {
            meldung = Unhaltbar(pfad, *neu->unhaltbar);
            return false;
        }
        if (const std::optional<QByteArray> tag = TagFürDenPlatz(*anfang, *neu))
            return schreiber.anOrtSchreiben(0, *tag, *anfang, TagSchreiber::Umfang::InDerDatei);
    }
    return NeuSchreiben(p, editor, nummer, pfad, datei, eintrag, vorlage, meldung, schreiber, vorrat, std::move(neu));
}
