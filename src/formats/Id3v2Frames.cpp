#include "formats/Id3v2Frames.h"

#include "common/Hilfen.h"
#include "formats/Id3v2Umwandeln.h"

#include <array>
#include <optional>

namespace {

// Die Frames mit eigenem Glied. POPM (Bewertung) behandelt der Leser eigens.
using Zuordnung = Id3v2Zuordnung;

const Zuordnung zuordnungV23[] = {
    { "PCNT", &IndexEintrag::Tag_ID3v2_PCNT },
    { "TRCK", &IndexEintrag::Tag_ID3v2_TRCK },
    { "TENC", &IndexEintrag::Tag_ID3v2_TENC },
    { "WXXX", &IndexEintrag::Tag_ID3v2_WXXX },
    { "TCOP", &IndexEintrag::Tag_ID3v2_TCOP },
    { "TOPE", &IndexEintrag::Tag_ID3v2_TOPE },
    { "TCOM", &IndexEintrag::Tag_ID3v2_TCOM },
    { "TCON", &IndexEintrag::Tag_ID3v2_TCON },
    { "COMM", &IndexEintrag::Tag_ID3v2_COMM },
    { "TYER", &IndexEintrag::Tag_ID3v2_TYER },
    { "TALB", &IndexEintrag::Tag_ID3v2_TALB },
    { "TPE1", &IndexEintrag::Tag_ID3v2_TPE1 },
    { "TIT2", &IndexEintrag::Tag_ID3v2_TIT2 },
    { "TLAN", &IndexEintrag::Tag_ID3v2_TLAN },
    { "TLEN", &IndexEintrag::Tag_ID3v2_TLEN },
    { "TMED", &IndexEintrag::Tag_ID3v2_TMED },
    { "TPUB", &IndexEintrag::Tag_ID3v2_TPUB },
    { "TSSE", &IndexEintrag::Tag_ID3v2_TSSE },
};

const Zuordnung zuordnungV22[] = {
    { "TRK", &IndexEintrag::Tag_ID3v2_TRCK },
    { "TEN", &IndexEintrag::Tag_ID3v2_TENC },
    { "TCR", &IndexEintrag::Tag_ID3v2_TCOP },
    { "TOA", &IndexEintrag::Tag_ID3v2_TOPE },
    { "TCM", &IndexEintrag::Tag_ID3v2_TCOM },
    { "TCO", &IndexEintrag::Tag_ID3v2_TCON },
    { "COM", &IndexEintrag::Tag_ID3v2_COMM },
    { "TYE", &IndexEintrag::Tag_ID3v2_TYER },
    { "TAL", &IndexEintrag::Tag_ID3v2_TALB },
    { "TP1", &IndexEintrag::Tag_ID3v2_TPE1 },
    { "TT2", &IndexEintrag::Tag_ID3v2_TIT2 },
    { "TLA", &IndexEintrag::Tag_ID3v2_TLAN },
    { "TMT", &IndexEintrag::Tag_ID3v2_TMED },
    { "TSS", &IndexEintrag::Tag_ID3v2_TSSE },
};

template <std::size_t N> IndexText IndexEintrag::*GliedZu(const Zuordnung (&tabelle)[N], QByteArrayView kennung)
{
    for (const Zuordnung& z : tabelle)
        if (kennung == z.kennung)
            return z.glied;
    return nullptr;
}

quint8 Byte(QByteArrayView bytes, qsizetype i)
{
    return static_cast<quint8>(bytes[i]);
}

// Ein Text in UTF-16 (Kodierung 1 mit Byte-Order-Mark, 2 ohne, big-endian) oder
// UTF-8 (Kodierung 3) bis zu seinem Endzeichen; liefert den Text und die Bytes
// dahinter. Ein Byte-Order-Mark wird gelesen und weggelassen.
std::pair<QString, QByteArrayView> UnicodeTextLesen(QByteArrayView daten, int kodierung)
{
    if (kodierung == 3) {
        const qsizetype ende = daten.indexOf('\0');
        QByteArrayView text = ende < 0 ? daten : daten.first(ende);
        if (text.startsWith("\xEF\xBB\xBF"))
            text = text.sliced(3);
        return { QString::fromUtf8(text), ende < 0 ? QByteArrayView() : daten.sliced(ende + 1) };
    }
    bool großEndian = kodierung == 2;
    qsizetype i = 0;
    if (daten.size() >= 2) {
        if (Byte(daten, 0) == 0xFF && Byte(daten, 1) == 0xFE) {
            großEndian = false;
            i = 2;
        } else if (Byte(daten, 0) == 0xFE && Byte(daten, 1) == 0xFF) {
            großEndian = true;
            i = 2;
        }
    }
    QString text;
    for (; i + 1 < daten.size(); i += 2) {
        const char16_t einheit = großEndian ? char16_t(Byte(daten, i) << 8 | Byte(daten, i + 1))
                                            : char16_t(Byte(daten, i + 1) << 8 | Byte(daten, i));
        if (einheit == 0)
            return { text, daten.sliced(i + 2) };
        text += QChar(einheit);
    }
    return { text, QByteArrayView() };
}

// Die Werte eines Textframes, durch Endzeichen getrennt (so führt v2.4
// mehrere Interpreten oder Genres), kommen mit " / " zwischen sich; leere
// Werte (ein Endzeichen am Ende) fallen weg.
QString WerteVerbinden(const QStringList& teile)
{
    QStringList werte;
    for (const QString& teil : teile)
        if (QString wert = TextBereinigen(teil, false); !wert.isEmpty())
            werte.append(std::move(wert));
    return werte.join(QStringLiteral(" / "));
}

// Der Text eines Frames. Kodierung 0 (und Frames ohne Kodierungsbyte) sind
// Ein-Byte-Texte; 1 bis 3 werden dekodiert. Die Werte eines Textframes
// verbindet " / "; bei den übrigen laufen die Texte zusammen, die Endzeichen
// fallen bei der Bereinigung weg.
QString FrameText(QByteArrayView kennung, QByteArrayView inhalt)
{
    const bool mitSprache = kennung == "COMM" || kennung == "COM";
    const bool adresse = kennung == "WXXX";
    const bool werte = kennung.startsWith('T');
    const int kodierung = inhalt.isEmpty() ? 0 : Byte(inhalt, 0);
    QString text;
    QStringList teile;
    if (kodierung >= 1 && kodierung <= 3) {
        QByteArrayView rest = inhalt.sliced(1);
        if (mitSprache) {
            text = Windows1252ZuText(rest.first(std::min<qsizetype>(3, rest.size())));
            rest = rest.sliced(std::min<qsizetype>(3, rest.size()));
        }
        if (adresse) {
            // Die Beschreibung ist kodiert, die Adresse selbst immer ein Ein-Byte-Text.
            const auto [beschreibung, dahinter] = UnicodeTextLesen(rest, kodierung);
            text = beschreibung + QChar(0) + Windows1252ZuText(dahinter);
        } else {
            while (!rest.isEmpty()) {
                const auto [teil, dahinter] = UnicodeTextLesen(rest, kodierung);
                text += teil + QChar(0);
                teile.append(teil);
                rest = dahinter;
            }
        }
    } else {
        if (!inhalt.isEmpty() && inhalt[0] == '\0')
            inhalt = inhalt.sliced(1);
        text = Windows1252ZuText(inhalt);
        if (werte)
            teile = text.split(QChar(0));
    }
    if (werte)
        return WerteVerbinden(teile);
    // Sprache und leere Beschreibung ("eng" + Endzeichen) gehören nicht zum Kommentar.
    // Nur bei diesen Frames: ein Text aus drei Zeichen mit Endzeichen bliebe sonst leer.
    if ((mitSprache || adresse) && text.size() >= 4 && text[3] == QChar(0))
        text.remove(0, 4);
    return TextBereinigen(text, false);
}

// Der Abspielzähler (PCNT): eine Zahl aus mindestens vier Bytes, höchstwertiges
// zuerst, als Dezimaltext. Ein Kodierungsbyte 0 mit nur Ziffern dahinter ist
// die Textform, die frühere Versionen dieses Programms schrieben; ein echter
// Zähler sieht erst ab 3.158.064 (00 30 30 30) so aus, so oft spielt niemand
// ein Lied. nullopt für einen Zähler, der keiner ist (zu kurz) oder über 64
// Bits hinausgeht.
std::optional<QString> ZählerLesen(QByteArrayView daten)
{
    if (daten.size() >= 2 && daten[0] == '\0' && NurZiffern(daten.sliced(1)))
        return QString::fromLatin1(daten.sliced(1));
    if (daten.size() < 4)
        return std::nullopt;
    quint64 zahl = 0;
    for (qsizetype i = 0; i < daten.size(); ++i) {
        if (zahl >> 56)
            return std::nullopt;
        zahl = zahl << 8 | Byte(daten, i);
    }
    return QString::number(zahl);
}

// Der Inhalt eines Frames ohne die Zusätze, die seine Flags ankündigen,
// entsynchronisiert und entpackt aus dem Vorrat des Lesens. nullopt bei
// verschlüsselten Frames, solchen, die sich nicht entpacken lassen, und
// solchen, die mehr ergäben, als der Vorrat noch hält: sie sind kein Text.
std::optional<QByteArray> FrameInhalt(
    QByteArrayView inhalt, int version, quint8 formatFlags, bool tagEntsynchronisiert, Entpackvorrat& vorrat)
{
    if (version == 2)
        return inhalt.toByteArray();
    const std::optional<Id3v2FrameTeile> teile = Id3v2FrameZerlegen(inhalt, version, formatFlags, tagEntsynchronisiert);
    return teile ? Id3v2KlarerInhalt(*teile, vorrat) : std::nullopt;
}


// Ein Frame-Kopf wird mit etwas Vorlauf gelesen: ein kurzer Textframe
// dahinter kommt dann aus demselben Lesen.
constexpr qint64 kopfVorlauf = 512;

// Kommentar und Adresse gibt es je Beschreibung: ihr Feld ist nur einer davon.
bool Id3v2FrameMitBeschreibung(IndexText IndexEintrag::*glied)
{
    return glied == &IndexEintrag::Tag_ID3v2_COMM || glied == &IndexEintrag::Tag_ID3v2_WXXX;
}

// Ob ein COMM (Inhalt ohne die Zusätze der Flags) eine leere Beschreibung trägt.
bool KommentarOhneBeschreibung(QByteArrayView daten)
{
    if (daten.size() < 4)
        return true;
    const quint8 kodierung = Byte(daten, 0);
    QByteArrayView beschreibung = daten.sliced(4);
    if (kodierung == 1 || kodierung == 2) {
        if (beschreibung.startsWith("\xFF\xFE") || beschreibung.startsWith("\xFE\xFF"))
            beschreibung = beschreibung.sliced(2);
        return beschreibung.size() < 2 || (beschreibung[0] == '\0' && beschreibung[1] == '\0');
    }
    if (beschreibung.startsWith("\xEF\xBB\xBF"))
        beschreibung = beschreibung.sliced(3);
    return beschreibung.isEmpty() || beschreibung[0] == '\0';
}

// Ob ein gelesener Frame (Inhalt ohne die Zusätze der Flags) zum Feld seines
// Glieds gehört. Das Kommentarfeld ist ein COMM ohne Beschreibung (mit einer
// gehört er einem anderen Programm, etwa Lautheitsdaten), das Adressfeld ein
// WXXX ohne Beschreibung oder mit "eng", wie dieses Programm sie schreibt;
// jeder andere Frame mit Glied gehört zu dessen Feld. Der Schreiber hält sich
// an das Glied, das der Leser danach setzt.
bool FrameDesFelds(QByteArrayView kennung, QByteArrayView daten)
{
    if (kennung == "COMM" || kennung == "COM")
        return KommentarOhneBeschreibung(daten);
    if (kennung != "WXXX")
        return true;
    // Kodierung, Beschreibung mit Endzeichen, Adresse
    if (daten.isEmpty())
        return true;
    const int kodierung = Byte(daten, 0);
    const QByteArrayView rest = daten.sliced(1);
    QString beschreibung;
    if (kodierung >= 1 && kodierung <= 3) {
        beschreibung = UnicodeTextLesen(rest, kodierung).first;
    } else {
        const qsizetype ende = rest.indexOf('\0');
        beschreibung = Windows1252ZuText(ende < 0 ? rest : rest.first(ende));
    }
    return beschreibung.isEmpty() || beschreibung == u"eng";
}

// Die Stelle eines Glieds in zuordnungV23 (die v2.2-Tabelle füllt dieselben Glieder).
qsizetype GliedStelle(IndexText IndexEintrag::*glied)
{
    for (qsizetype i = 0; i < qsizetype(std::size(zuordnungV23)); ++i)
        if (zuordnungV23[i].glied == glied)
            return i;
    return -1;
}

// Was der Gang über die Frames von Frame zu Frame trägt: wie die Frames
// gebaut sind, wohin ihre Werte gehen und aus welchem Frame jedes Feld kam.
struct FrameGang {
    const FrameBytes& frames;
    const int version;
    const bool tagUnsynchron;
    const RohFrames modus;
    Id3v2Rohdaten* const rohdaten;
    IndexEintrag& eintrag;
    QString& rest;
    Entpackvorrat& vorrat;
    const bool v22 = version == 2;
    const bool roh = modus == RohFrames::Lesen || rohdaten;
    const qsizetype kopfLänge = v22 ? 6 : 10;
    const qsizetype kennungLänge = v22 ? 3 : 4;
    // Je Glied der Frame in rohdaten, aus dem es kam.
    std::array<qsizetype, std::size(zuordnungV23)> quelle = [] {
        std::array<qsizetype, std::size(zuordnungV23)> keine;
        keine.fill(-1);
        return keine;
    }();
    bool eigeneBewertung = false;
    // Das Aufnahmedatum aus dem letzten lesbaren TDRC und dessen Stelle in rohdaten.
    QString datum {};
    qsizetype datumNummer = -1;
};

// Der Frame, an dem der Gang steht.
struct AktuellerFrame {
    QByteArray vorlauf; // der Kopf und was im selben Lesen dahinter kam
    QByteArrayView kopf;
    QByteArrayView kennung;
    IndexText IndexEintrag::*art = nullptr;
    bool popm = false;
    qint32 größe = 0;
    quint8 formatFlags = 0;
    bool datumFrame = false;
    bool buchstabe = false;
    bool aufbewahrt = false; // ohne eigenes Feld, aber zurückschreibbar
    QByteArray inhalt; // leer, wenn ihn niemand braucht
    Id3v2Frame* rohFrame = nullptr;
    qsizetype nummer = -1; // seine Stelle in rohdaten
    bool desFelds = false;
};

// Der Kopf des Frames ab pos; false am Fuß oder am Ende der Bytes.
bool FrameKopfLesen(const FrameGang& g, qint64 pos, AktuellerFrame& f)
{
    f.vorlauf = g.frames.lesen(pos, kopfVorlauf);
    if (f.vorlauf.size() < g.kopfLänge || f.vorlauf.startsWith("3DI"))
        return false;
    f.kopf = QByteArrayView(f.vorlauf).first(g.kopfLänge);
    f.kennung = f.kopf.first(g.kennungLänge);
    f.art = g.v22 ? GliedZu(zuordnungV22, f.kennung) : GliedZu(zuordnungV23, f.kennung);
    f.popm = !g.v22 && f.kennung == "POPM";
    return true;
}

// Eine Kennung aus lauter gleichen Zeichen ist Padding, meist Nullbytes.
bool IstPadding(const FrameGang& g, const AktuellerFrame& f)
{
    return !f.art && !f.popm && f.kennung.count(f.kennung[0]) == g.kennungLänge;
}

bool FrameGrößeLesen(const FrameGang& g, qint64 pos, AktuellerFrame& f)
{
    if (!Mp3TAGLesenV2GrößeLesen(f.kopf.sliced(g.kennungLänge, g.v22 ? 3 : 4), f.größe, g.version != 4))
        return false;
    // Ein Frame, der über das Tag hinausreicht, ist beschädigt: hier endet das Lesen.
    return f.größe <= g.frames.größe() - pos - g.kopfLänge;
}

// Der Inhalt nur, wo er ausgewertet oder aufbewahrt wird: von einem Frame,
// den niemand braucht (ein Bild), bleibt es beim Kopf. false nach einem
// Lesefehler: der Aufrufer meldet ihn.
bool FrameInhaltHolen(const FrameGang& g, qint64 pos, AktuellerFrame& f)
{
    f.formatFlags = g.v22 ? 0 : Byte(f.kopf, 9);
    f.datumFrame = !g.v22 && f.kennung == "TDRC";
    f.buchstabe = Byte(f.kennung, 0) >= 'A' && Byte(f.kennung, 0) <= 'z';
    f.aufbewahrt = !f.art && !f.popm && f.buchstabe;
    const bool nötig
        = f.art || f.popm || f.datumFrame || (g.roh && f.aufbewahrt && !g.v22) || (g.rohdaten && f.buchstabe);
    if (!nötig)
        return true;
    f.inhalt = g.kopfLänge + f.größe <= f.vorlauf.size() ? f.vorlauf.mid(g.kopfLänge, f.größe)
                                                         : g.frames.lesen(pos + g.kopfLänge, f.größe);
    return f.inhalt.size() >= f.größe;
}

// Mit rohdaten kommt jeder Frame dorthin, dessen Kennung mit einem Buchstaben beginnt.
void RohesFrameAufnehmen(FrameGang& g, AktuellerFrame& f)
{
    if (!g.rohdaten || !f.buchstabe)
        return;
    g.rohdaten->frames.append(Id3v2Frame { f.kopf.toByteArray(), f.inhalt, nullptr, {} });
    f.nummer = g.rohdaten->frames.size() - 1;
    f.rohFrame = &g.rohdaten->frames[f.nummer];
    f.rohFrame->art = f.art;
}

// Das Jahr eines Datums: seine ersten vier Zeichen, wenn es Ziffern sind.
QString DatumsJahr(const QString& datum)
{
    const QString jahr = datum.left(4);
    return jahr.size() == 4 && NurZiffern(jahr) ? jahr : QString();
}

// Das Aufnahmedatum (TDRC) trägt das Jahr, wenn TYER fehlt: in v2.4 steht es
// nur dort, und manche Programme schreiben TDRC auch in ein v2.3-Tag. Dort
// gehört ein TDRC, dessen Jahr der Leser zeigen kann, zum Feld des Jahrs: ein
// geändertes Jahr ersetzt ihn, ein geleertes nimmt ihn mit. Aus v2.4 macht
// erst die Umwandlung des Schreibers das Jahr.
void DatumLesen(FrameGang& g, const AktuellerFrame& f)
{
    const std::optional<QByteArray> daten = FrameInhalt(f.inhalt, g.version, f.formatFlags, g.tagUnsynchron, g.vorrat);
    // Der Schreiber nimmt Tag und Uhrzeit aus dem Gelesenen; was sich nicht
    // lesen ließ, versucht er nicht noch einmal.
    if (f.rohFrame) {
        f.rohFrame->unlesbar = !daten;
        f.rohFrame->daten = daten.value_or(QByteArray());
    }
    if (!daten)
        return;
    g.datum = FrameText(f.kennung, *daten);
    g.datumNummer = f.nummer;
    if (g.version == 3 && f.rohFrame && !DatumsJahr(g.datum).isEmpty())
        f.rohFrame->glied = &IndexEintrag::Tag_ID3v2_TYER;
}

// Ohne TYER zeigt das Feld das Jahr aus dem Datum; in v2.3 ist dessen TDRC
// dann der gezeigte Frame des Felds.
void JahrAusDatum(FrameGang& g)
{
    const QString jahr = DatumsJahr(g.datum);
    if (!g.eintrag.Tag_ID3v2_TYER.isEmpty() || jahr.isEmpty())
        return;
    g.eintrag.Tag_ID3v2_TYER = jahr;
    if (g.version == 3)
        g.quelle[GliedStelle(&IndexEintrag::Tag_ID3v2_TYER)] = g.datumNummer;
}

// E-Mail, Endzeichen, Bewertung, Zähler. Der eigene POPM geht denen anderer
// Besitzer vor.
void BewertungLesen(FrameGang& g, const QByteArray& daten)
{
    const qsizetype null = daten.indexOf('\0');
    const bool eigen = Id3v2EigeneBewertung(daten);
    if (null >= 0 && null + 1 < daten.size() && (eigen || !g.eigeneBewertung)) {
        // 0 heißt nach dem Standard "unbekannt", bei jedem Besitzer:
        // keine Bewertung. So löscht der eigene POPM eine Bewertung.
        const quint8 bewertung = Byte(daten, null + 1);
        g.eintrag.Tag_ID3v2_Qualität = bewertung == 0 ? Id3v2OhneBewertung : bewertung;
        g.eigeneBewertung = eigen;
    }
}

// Ein späterer Frame derselben Kennung ersetzt einen früheren.
void FeldwertLesen(FrameGang& g, const AktuellerFrame& f, const QByteArray& daten)
{
    if (f.art == &IndexEintrag::Tag_ID3v2_PCNT) {
        if (std::optional<QString> zähler = ZählerLesen(daten)) {
            g.eintrag.Tag_ID3v2_PCNT = std::move(*zähler);
            g.quelle[GliedStelle(f.art)] = f.nummer;
        }
    } else {
        g.eintrag.*f.art = FrameText(f.kennung, daten);
        g.quelle[GliedStelle(f.art)] = f.nummer;
    }
}

// Ein Frame mit eigenem Feld oder der POPM: sein Wert geht in den Eintrag,
// wenn er zum Feld gehört; Kommentar und Adresse nehmen nur Frames ihres
// Felds (FrameDesFelds).
void FeldLesen(FrameGang& g, AktuellerFrame& f)
{
    const std::optional<QByteArray> daten = FrameInhalt(f.inhalt, g.version, f.formatFlags, g.tagUnsynchron, g.vorrat);
    // Ein Frame, den der Leser nicht lesen kann, ist trotzdem da: bei
    // einem Textfeld gehört er zu dessen Feld. Ob ein Kommentar oder
    // eine Adresse zum Feld gehört, sagt erst die Beschreibung.
    f.desFelds = f.art && (daten ? FrameDesFelds(f.kennung, *daten) : !Id3v2FrameMitBeschreibung(f.art));
    if (f.rohFrame) {
        f.rohFrame->unlesbar = !daten;
        if (daten)
            f.rohFrame->daten = *daten;
        if (f.desFelds)
            f.rohFrame->glied = f.art;
    }
    if (f.popm && daten)
        BewertungLesen(g, *daten);
    else if (f.desFelds && daten)
        FeldwertLesen(g, f, *daten);
}

// Die Frames ohne eigenes Feld (auch Kommentare und Adressen anderer
// Programme): mit Lesen wachsen sie in rest, einem QString mit Vorrat (der
// Eintrag hält nur genau passende Texte, und Frame für Frame dort angehängt
// hieße jedes Mal alles kopieren); sonst wird ihr Inhalt übersprungen, und
// Vermerken lässt in rest nur ein Leerzeichen. Mit rohdaten sind sie schon dort.
void RestAnhängen(FrameGang& g, const AktuellerFrame& f)
{
    if (!(f.aufbewahrt || (f.art && !f.desFelds)) || g.rohdaten)
        return;
    if (g.modus == RohFrames::Vermerken || (g.v22 && g.roh))
        g.rest = QStringLiteral(" "); // nicht zurückschreibbar, nur vermerkt
    else if (g.roh)
        g.rest += RohText(f.kopf) + RohText(f.inhalt);
}

// Jeder Frame in rohdaten, dessen Wert im Eintrag steht, weiß es.
void GezeigteFramesMarkieren(FrameGang& g)
{
    for (const qsizetype nummer : g.quelle)
        if (nummer >= 0)
            g.rohdaten->frames[nummer].gezeigt = true;
}

} // namespace

void FramesLesen(const FrameBytes& frames, int version, bool tagUnsynchron, qint32 a, IndexEintrag& eintrag,
    QString& rest, RohFrames modus, Id3v2Rohdaten* rohdaten, Entpackvorrat& vorrat)
{
    FrameGang g { frames, version, tagUnsynchron, modus, rohdaten, eintrag, rest, vorrat };
    qint64 pos = 0;
    while (frames.größe() - pos > g.kopfLänge) {
        AktuellerFrame f;
        if (!FrameKopfLesen(g, pos, f))
            break;
        if (IstPadding(g, f)) {
            eintrag.Tag_ID3v2_PaddingPosition = a;
            break;
        }
        if (!FrameGrößeLesen(g, pos, f) || !FrameInhaltHolen(g, pos, f))
            break;
        RohesFrameAufnehmen(g, f);
        if (f.datumFrame)
            DatumLesen(g, f);
        if (f.art || f.popm)
            FeldLesen(g, f);
        RestAnhängen(g, f);
        a += qint32(g.kopfLänge + f.größe);
        pos += g.kopfLänge + f.größe;
    }
    JahrAusDatum(g);
    if (rohdaten)
        GezeigteFramesMarkieren(g);
}

std::span<const Id3v2Zuordnung> Id3v2Glieder()
{
    return zuordnungV23;
}

IndexText IndexEintrag::*Id3v2Glied(QByteArrayView kennung)
{
    return GliedZu(zuordnungV23, kennung);
}
