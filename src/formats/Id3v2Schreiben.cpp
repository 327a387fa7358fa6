#include "formats/Id3v2Schreiben.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Bytes.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2.h"
#include "formats/SicherSchreiben.h"
#include "formats/TagSchreiber.h"

#include <QBuffer>

#include <algorithm>
#include <optional>

namespace {

QByteArray GroßEndian(quint32 n)
{
    const char b[4] = { char(n >> 24), char(n >> 16 & 0xFF), char(n >> 8 & 0xFF), char(n & 0xFF) };
    return QByteArray(b, 4);
}

// Kodierung 0 nur, wo ISO-8859-1 (mutagen & Co.) und Windows-1252 (unser
// Leser) dasselbe lesen.
bool EinByteTauglich(QStringView text)
{
    for (const QChar z : text)
        if (z.unicode() > 0xFF || (z.unicode() >= 0x80 && z.unicode() <= 0x9F))
            return false;
    return true;
}

QByteArray Utf16MitBom(QStringView text)
{
    QByteArray b("\xFF\xFE", 2);
    for (const QChar z : text) {
        b += char(z.unicode() & 0xFF);
        b += char(z.unicode() >> 8);
    }
    return b;
}

QByteArray Frame(QByteArrayView kennung, const QByteArray& inhalt)
{
    return Mp3TAGSpeichernV2FrameHeaderZurückgeben(qint32(inhalt.size()), kennung) + inhalt;
}

// COMM: Kodierung, Sprache, leere Beschreibung, Text.
QByteArray KommentarFrame(const QString& text, QByteArrayView sprache)
{
    if (EinByteTauglich(text))
        return Frame("COMM", '\0' + sprache.toByteArray() + '\0' + text.toLatin1());
    return Frame("COMM", '\x01' + sprache.toByteArray() + Utf16MitBom(u"") + QByteArray(2, '\0') + Utf16MitBom(text));
}

// WXXX: die Beschreibung "eng", dann die Adresse, die das Format immer als
// ISO-8859-1 führt.
QByteArray AdressFrame(const QString& text)
{
    return Frame("WXXX", QByteArray("\0eng\0", 5) + Windows1252AusText(text));
}

// Ein Text eines Frames bis zu seinem Endzeichen (Kodierung 0 bis 3); daten
// rückt dahinter, mitEnde sagt, ob ein Endzeichen da war.
QString FrameTextLesen(QByteArrayView& daten, quint8 kodierung, bool& mitEnde)
{
    const bool breit = kodierung == 1 || kodierung == 2;
    qsizetype ende = -1;
    if (!breit) {
        ende = daten.indexOf('\0');
    } else {
        for (qsizetype i = 0; i + 1 < daten.size() && ende < 0; i += 2)
            if (daten[i] == '\0' && daten[i + 1] == '\0')
                ende = i;
    }
    mitEnde = ende >= 0;
    QByteArrayView text = mitEnde ? daten.first(ende) : daten;
    daten = mitEnde ? daten.sliced(ende + (breit ? 2 : 1)) : QByteArrayView();
    if (kodierung == 0)
        return QString::fromLatin1(text);
    if (kodierung == 3)
        return QString::fromUtf8(text);
    bool großEndian = true;
    if (kodierung == 1 && text.size() >= 2) {
        const quint8 a = quint8(text[0]), b = quint8(text[1]);
        if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) {
            großEndian = a == 0xFE;
            text = text.sliced(2);
        }
    }
    QString ergebnis;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const quint8 a = quint8(text[i]), b = quint8(text[i + 1]);
        ergebnis += QChar(großEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
    }
    return ergebnis;
}

// Der erste Text eines Frames mit Kodierungsbyte.
QString ErsterText(QByteArrayView daten)
{
    if (daten.isEmpty())
        return {};
    const quint8 kodierung = quint8(daten[0]);
    daten = daten.sliced(1);
    bool mitEnde = false;
    return kodierung <= 3 ? FrameTextLesen(daten, kodierung, mitEnde) : QString();
}

// v2.3 kennt nur die Kodierungen 0 und 1: Texte in UTF-8 (3) oder UTF-16BE
// ohne Byte-Order-Mark (2) werden UTF-16 mit Byte-Order-Mark. nullopt, wenn
// der Frame einen solchen Text trägt, den wir nicht umschreiben können.
std::optional<QByteArray> KodierungAlsV23(QByteArrayView kennung, const QByteArray& daten)
{
    const bool texte = kennung.startsWith('T');
    const bool mitSprache = kennung == "COMM" || kennung == "USLT";
    const bool adresse = kennung == "WXXX";
    const bool bild = kennung == "APIC";
    const bool andere = kennung == "GEOB" || kennung == "SYLT" || kennung == "USER" || kennung == "OWNE"
        || kennung == "COMR" || kennung == "IPLS";
    if (daten.isEmpty() || !(texte || mitSprache || adresse || bild || andere))
        return daten;
    const quint8 kodierung = quint8(daten[0]);
    if (kodierung != 2 && kodierung != 3)
        return daten;
    if (andere)
        return std::nullopt;
    QByteArrayView rest = QByteArrayView(daten).sliced(1);
    QByteArray neu(1, '\x01');
    if (mitSprache) {
        neu += rest.first(std::min<qsizetype>(3, rest.size()));
        rest = rest.sliced(std::min<qsizetype>(3, rest.size()));
    }
    if (bild) { // MIME-Typ (Ein-Byte-Text) und Bildart vor der Beschreibung
        const qsizetype null = rest.indexOf('\0');
        if (null < 0 || null + 2 > rest.size())
            return std::nullopt;
        neu += rest.first(null + 2);
        rest = rest.sliced(null + 2);
    }
    // Text- und Kommentarframes bestehen ganz aus Texten; bei Adresse und Bild
    // ist nur die Beschreibung Text, der Rest bleibt Byte für Byte.
    do {
        bool mitEnde = false;
        neu += Utf16MitBom(FrameTextLesen(rest, kodierung, mitEnde));
        if (mitEnde)
            neu += QByteArray(2, '\0');
    } while ((texte || mitSprache) && !rest.isEmpty());
    return neu + rest.toByteArray();
}

// Der Kommentarframe für text. dateiKommentar: der Inhalt des Frames, dessen
// Text (dateiText) der Leser in den Eintrag legte. Ist der Text derselbe,
// bleibt der Frame Byte für Byte (Sprache, Beschreibung, Zeilenenden); sonst
// bekommt der neue Text die Sprache des alten Frames (ohne einen "eng") und
// dessen Zeilenenden.
QByteArray KommentarFrame(const QString& text, const QByteArray& dateiKommentar, const QString& dateiText)
{
    if (text.isEmpty())
        return {};
    if (dateiKommentar.size() >= 4 && text == dateiText) {
        if (const std::optional<QByteArray> v23 = KodierungAlsV23("COMM", dateiKommentar))
            return Frame("COMM", *v23);
    }
    if (dateiKommentar.size() < 4)
        return KommentarFrame(text, "eng");
    QByteArrayView rest = QByteArrayView(dateiKommentar).sliced(4);
    const quint8 kodierung = quint8(dateiKommentar[0]);
    QString alt;
    bool mitEnde = true;
    while (kodierung <= 3 && mitEnde && !rest.isEmpty())
        alt += FrameTextLesen(rest, kodierung, mitEnde);
    return KommentarFrame(ZeilenendenWie(text, alt, u"\n"), QByteArrayView(dateiKommentar).sliced(1, 3));
}

bool NurZiffern(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar z) { return z >= u'0' && z <= u'9'; });
}

QByteArray EinByteFrame(QByteArrayView kennung, const QString& text)
{
    return kennung.toByteArray() + GroßEndian(quint32(text.size() + 1)) + QByteArray(3, '\0') + text.toLatin1();
}

// Frames, die erst v2.4 kennt und die v2.3 nicht ausdrücken kann.
bool NurV24(QByteArrayView kennung)
{
    static const char* const kennungen[] = { "ASPI", "EQU2", "RVA2", "SEIS", "SIGN", "TDEN", "TDRL", "TDTG", "TMOO",
        "TPRO", "TSOA", "TSOP", "TSOT", "TSST" };
    return std::any_of(std::begin(kennungen), std::end(kennungen), [&](const char* k) { return kennung == k; });
}

// Ein aufbewahrter Frame eines v2.4-Tags in v2.3-Form; leer, wenn es sie nicht
// gibt. Das Aufnahmedatum (TDRC) trägt das Jahr in TYER; Tag und Uhrzeit
// kommen als TDAT und TIME in tagUndZeit, wenn das Jahr geschrieben wird.
QByteArray AlsV23(QByteArrayView kennung, quint8 status, quint8 format, QByteArrayView inhalt, bool mitJahr,
    QByteArray& tagUndZeit, bool& beteiligte)
{
    if (format & 0x0C) // komprimiert, verschlüsselt
        return {};
    if (NurV24(kennung))
        return {};
    QByteArray daten = inhalt.toByteArray();
    QByteArray gruppe;
    if (format & 0x40) { // Gruppenkennung
        if (daten.isEmpty())
            return {};
        gruppe = daten.left(1);
        daten.remove(0, 1);
    }
    if (format & 0x01) { // Datenlänge
        if (daten.size() < 4)
            return {};
        daten.remove(0, 4);
    }
    if (format & 0x02) { // Frame-Entsynchronisation: FF 00 wird FF
        QByteArray klar;
        for (qsizetype i = 0; i < daten.size(); ++i) {
            klar += daten[i];
            if (quint8(daten[i]) == 0xFF && i + 1 < daten.size() && daten[i + 1] == '\0')
                ++i;
        }
        daten = klar;
    }
    if (kennung == "TDRC") {
        // yyyy-MM-ddTHH:mm: Tag und Monat als TDAT (ddMM), Uhrzeit als TIME (HHmm).
        const QString datum = ErsterText(daten);
        if (mitJahr && tagUndZeit.isEmpty() && datum.size() >= 10 && datum[4] == u'-' && datum[7] == u'-'
            && NurZiffern(QStringView(datum).mid(5, 2)) && NurZiffern(QStringView(datum).mid(8, 2))) {
            tagUndZeit = EinByteFrame("TDAT", datum.mid(8, 2) + datum.mid(5, 2));
            if (datum.size() >= 16 && datum[10] == u'T' && datum[13] == u':'
                && NurZiffern(QStringView(datum).mid(11, 2)) && NurZiffern(QStringView(datum).mid(14, 2)))
                tagUndZeit += EinByteFrame("TIME", datum.mid(11, 2) + datum.mid(14, 2));
        }
        return {};
    }
    if (kennung == "TDOR") {
        const QString jahr = ErsterText(daten).left(4);
        return NurZiffern(jahr) && jahr.size() == 4 ? EinByteFrame("TORY", jahr) : QByteArray();
    }
    QByteArray kennung23 = kennung.toByteArray();
    if (kennung == "TIPL" || kennung == "TMCL") {
        // v2.3 hat für beide Listen einen Frame, und den nur einmal.
        if (beteiligte)
            return {};
        beteiligte = true;
        kennung23 = "IPLS";
    }
    const std::optional<QByteArray> text = KodierungAlsV23(kennung23, daten);
    if (!text)
        return {};
    const quint8 status23 = quint8((status & 0x70) << 1);
    const quint8 format23 = gruppe.isEmpty() ? 0 : 0x20;
    return kennung23 + GroßEndian(quint32(gruppe.size() + text->size())) + char(status23) + char(format23) + gruppe
        + *text;
}

// Die aufbewahrten Frames, bei einem v2.4-Tag umgeschrieben.
QByteArray AufbewahrteFrames(const IndexEintrag& e, const QByteArray& rest)
{
    if (!e.Tag_ID3v2_Version.ansicht().startsWith(u"2.4"))
        return rest;
    QByteArray ergebnis;
    QByteArray tagUndZeit;
    bool beteiligte = false;
    qsizetype pos = 0;
    while (rest.size() - pos >= 10) {
        qint32 größe = 0;
        if (!Mp3TAGLesenV2GrößeLesen(QByteArrayView(rest).sliced(pos + 4, 4), größe, false) || größe < 0
            || größe > rest.size() - pos - 10)
            break;
        ergebnis += AlsV23(QByteArrayView(rest).sliced(pos, 4), quint8(rest[pos + 8]), quint8(rest[pos + 9]),
            QByteArrayView(rest).sliced(pos + 10, größe), !e.Tag_ID3v2_TYER.isEmpty(), tagUndZeit, beteiligte);
        pos += 10 + größe;
    }
    return tagUndZeit + ergebnis;
}

QString NichtEntfernt(const QString& pfad, const QString& hinweis)
{
    return QStringLiteral("Der ID3v2-TAG konnte nicht gespeichert werden.\nDer ID3v2-TAG der Datei '") + pfad
        + QStringLiteral("' konnte nicht entfernt werden.\n\n") + hinweis;
}

// Ein Tag, das am Dateianfang steht und ganz in der Datei liegt, als Bytes,
// mit der Länge der Datei aus demselben Öffnen. Ein Tag ab 2 MiB liest der
// Leser nicht: dafür nullopt wie für eine Datei ohne Tag am Anfang.
std::optional<GelesenerStand> TagAmAnfangLesen(const LeseDatei& datei)
{
    if (!datei.offen() || !datei.istDatei())
        return std::nullopt;
    QByteArray kopf(10, Qt::Uninitialized);
    if (datei.größe() < 10 || !AllesLesenAn(datei.fd(), kopf.data(), kopf.size(), 0) || !kopf.startsWith("ID3")
        || kopf[6] != '\0')
        return std::nullopt;
    qint32 s = 0;
    if (!Mp3TAGLesenV2GrößeLesen(QByteArrayView(kopf).sliced(6, 4), s, false))
        return std::nullopt;
    const qint64 a = qint64(s) + (Id3v2MitFuß(kopf) ? 20 : 10);
    if (a > datei.größe())
        return std::nullopt;
    GelesenerStand stand { datei.größe(), QByteArray(a, Qt::Uninitialized) };
    if (!AllesLesenAn(datei.fd(), stand.bytes.data(), a, 0))
        return std::nullopt;
    return stand;
}

// Liest den Tag aus Bytes im Speicher (die der Schreiber schon hat), mit den
// Frames, die er behält, als Bytes.
IndexEintrag TagAusBytes(Programm& p, const QByteArray& bytes, Id3v2Rohdaten& roh)
{
    IndexEintrag f;
    f.TAG_Gelesen[1] = 2;
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    Bytequelle quelle(puffer);
    Mp3TAGLesenV2(p, quelle, f, p.einstellungen.lngEinstellungenTAGsBytesSuchen, roh);
    return f;
}

// Der neue Tag über den alten am Dateianfang, wenn er hineinpasst: die Bytes
// dafür, aus dem Tag, den anfang hält; nullopt, wenn er nicht passt.
std::optional<QByteArray> TagFürDenPlatz(Programm& p, const GelesenerStand& anfang, const IndexEintrag& eintrag)
{
    Id3v2Rohdaten roh;
    const IndexEintrag f = TagAusBytes(p, anfang.bytes, roh);
    if (f.TAG_Gelesen[1] != 1 || f.Tag_ID3v2_TAGGröße != anfang.bytes.size())
        return std::nullopt;
    const QByteArray frames = Mp3TAGSpeichernV2Frames(eintrag, f, roh).join();
    const qint64 a = f.Tag_ID3v2_TAGGröße;
    if (frames.size() + 10 > a)
        return std::nullopt;
    // Der neue Tag füllt die Bytes des alten genau.
    const qint64 padding = a - (frames.size() + 10);
    return Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32(frames.size() + padding)) + frames + QByteArray(padding, '\0');
}

// Die Datei ganz neu, mit dem neuen Tag am Anfang und Padding nach
// TAGsProzentHinzufügen. Aus einem Lesen der ganzen Datei über das Öffnen, aus
// dem der Schreiber entschied, kommen der alte Tag (wo er steht, die Frames,
// die bleiben) und alles, was ihm folgt; das Umbenennen prüft, dass der Pfad
// noch diese Datei nennt.
bool NeuSchreiben(Programm& p, TagEditorZustand& editor, qint32 nummer, const QString& pfad, const LeseDatei& datei,
    const IndexEintrag& eintrag, QString& meldung, TagSchreiber& schreiber, const ErsetzenHalt& halt)
{
    const QString& hinweis = p.konstanten.DateiFehlerHinweis;
    std::optional<GanzeDatei> ganz = schreiber.ganzLesen(datei);
    if (!ganz)
        return false;
    // Die aufbewahrten Frames (Bilder vor allem) und der Kommentarframe kommen
    // aus der Datei, wie sie jetzt ist, als Bytes: ein Eintrag des Index hält
    // sie nicht, und einer, der vor einer anderen Änderung der Datei gelesen
    // wurde, hielte alte.
    Id3v2Rohdaten roh;
    const IndexEintrag f = TagAusBytes(p, ganz->bytes, roh);
    const QByteArray frames = Mp3TAGSpeichernV2Frames(eintrag, f, roh).join();
    roh = {};

    GanzeDatei folgt;
    if (f.TAG_Gelesen[1] == 1 && f.Tag_ID3v2_TAGGröße > 0) {
        const bool entfernt = Mp3TAGEntfernenV2(p, editor, pfad, nummer, *ganz, folgt, false);
        ganz.reset();
        if (!entfernt) {
            meldung = NichtEntfernt(pfad, hinweis);
            return false;
        }
    } else {
        // Ein Tag am Dateianfang, den der Leser nicht lesen konnte (zu groß,
        // unbekannte Version, beschädigt): niemand weiß, was er hält. Vor ihn
        // kommt kein zweiter, und er wird auch nicht nach seinem Kopf
        // abgeschnitten: die Datei bleibt, wie sie ist.
        if (ganz->bytes.startsWith("ID3")) {
            meldung = NichtEntfernt(pfad, hinweis);
            return false;
        }
        folgt = std::move(*ganz);
        ganz.reset();
    }

    const qint64 c = frames.size();
    const double prozent = p.einstellungen.lngEinstellungenTAGsProzentHinzufügen;
    const qint64 padding = std::max<qint64>(0, qint64(GeradeRunden(double(c + 10) * prozent / 100.0)));
    QByteArray inhalt = Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32(c + padding)) + frames + QByteArray(padding, '\0');
    inhalt += folgt.bytes;
    folgt.bytes.clear();
    return schreiber.ersetzen(inhalt, folgt.kennung, halt);
}

} // namespace

QByteArray Mp3TAGSpeichernV2FrameHeaderZurückgeben(qint32 größe, QByteArrayView kennung)
{
    return kennung.toByteArray().leftJustified(4, ' ', true) + GroßEndian(quint32(größe)) + QByteArray(2, '\0');
}

QByteArray Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32 größe)
{
    const quint32 g = quint32(größe);
    const char b[4] = { char(g >> 21 & 0x7F), char(g >> 14 & 0x7F), char(g >> 7 & 0x7F), char(g & 0x7F) };
    return QByteArray("ID3\x03\0\0", 6) + QByteArray(b, 4);
}

void ID3v2FrameHinzufügen(
    const QString& text, QByteArrayView kennung, qint16& anzahl, QList<QByteArray>& frames, bool erzwingen)
{
    if (text.isEmpty() && !erzwingen)
        return;
    QByteArray inhalt;
    if (kennung == "PCNT")
        inhalt = '\0' + Windows1252AusText(text); // der Leser nimmt PCNT als Ein-Byte-Text
    else if (EinByteTauglich(text))
        inhalt = '\0' + text.toLatin1();
    else
        inhalt = '\x01' + Utf16MitBom(text);
    ++anzahl;
    frames.append(Frame(kennung, inhalt));
}

QList<QByteArray> Mp3TAGSpeichernV2Frames(const IndexEintrag& e)
{
    return Mp3TAGSpeichernV2Frames(
        e, e, Id3v2Rohdaten { e.Tag_ID3v2_Rest.size() >= 2 ? e.Tag_ID3v2_Rest.toLatin1() : QByteArray(), {} });
}

QList<QByteArray> Mp3TAGSpeichernV2Frames(const IndexEintrag& e, const IndexEintrag& datei, const Id3v2Rohdaten& roh)
{
    QList<QByteArray> frames;
    qint16 anzahl = 0;
    ID3v2FrameHinzufügen(e.Tag_ID3v2_PCNT, "PCNT", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TRCK, "TRCK", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TENC, "TENC", anzahl, frames, false);
    if (!e.Tag_ID3v2_WXXX.isEmpty())
        frames.append(AdressFrame(e.Tag_ID3v2_WXXX));
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TCOP, "TCOP", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TOPE, "TOPE", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TCOM, "TCOM", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TCON, "TCON", anzahl, frames, false);
    if (!e.Tag_ID3v2_COMM.isEmpty())
        frames.append(KommentarFrame(e.Tag_ID3v2_COMM, roh.kommentar, datei.Tag_ID3v2_COMM));
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TYER, "TYER", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TALB, "TALB", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TPE1, "TPE1", anzahl, frames, true);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TIT2, "TIT2", anzahl, frames, true);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TLAN, "TLAN", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TLEN, "TLEN", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TMED, "TMED", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TPUB, "TPUB", anzahl, frames, false);
    ID3v2FrameHinzufügen(e.Tag_ID3v2_TSSE, "TSSE", anzahl, frames, false);
    if (e.Tag_ID3v2_Qualität != 128)
        frames.append(Frame("POPM", QByteArray("email\0", 6) + char(e.Tag_ID3v2_Qualität) + QByteArray(4, '\0')));
    if (!roh.frames.isEmpty()) {
        QByteArray aufbewahrt = AufbewahrteFrames(datei, roh.frames);
        if (!aufbewahrt.isEmpty())
            frames.append(std::move(aufbewahrt));
    }
    return frames;
}

bool Mp3TAGSpeichernV2(Programm& p, TagEditorZustand& editor, qint32 position, QString& meldung,
    const IndexEintrag& eintrag, const ErsetzenHalt& halt)
{
    meldung.clear();
    const qint32 nummer = TagEditorEintragsnummer(editor, position);
    const QString pfad = TagEditorPfad(p, editor, position);

    if (!DateiExistiert(pfad)) {
        meldung = TagDateiFehltMeldung(QStringLiteral("ID3v2"), pfad);
        return false;
    }

    TagSchreiber schreiber(p, QStringLiteral("ID3v2"), pfad, meldung);
    if (!schreiber.nachholen())
        return false;

    // Einmal geöffnet: erst der Tag am Dateianfang. Passt der neue hinein,
    // wird er an Ort und Stelle geschrieben, und das Schreiben vergleicht
    // unter der Sperre die Bytes, aus denen er entstand; sonst wird die Datei
    // über dasselbe Öffnen ganz gelesen und neu geschrieben.
    const LeseDatei datei(pfad);
    if (const std::optional<GelesenerStand> anfang = TagAmAnfangLesen(datei)) {
        if (const std::optional<QByteArray> tag = TagFürDenPlatz(p, *anfang, eintrag))
            return schreiber.anOrtSchreiben(0, *tag, *anfang, TagSchreiber::Umfang::InDerDatei);
    }
    return NeuSchreiben(p, editor, nummer, pfad, datei, eintrag, meldung, schreiber, halt);
}
