#pragma once
// ID3v2.3- und ID3v2.4-Tags, wie andere Programme sie schreiben, aus einem
// festen Startwert: alle Textkodierungen (UTF-16 mit Byte-Order-Mark in beiden
// Byte-Folgen, ohne Mark, UTF-8), mehrere Werte in einem Textframe, mehrere
// COMM, USLT, TXXX, WXXX, APIC und POPM mit verschiedenen Beschreibungen,
// Sprachen und Besitzern, PRIV, GEOB, UFID, COMR mit und ohne Bild, Kapitel
// (CHAP) und Inhaltsverzeichnisse (CTOC) mit Frames darin, kurzen und solchen
// über 128 Bytes (in einem entsynchronisierten v2.4-Tag auch jeder Frame darin
// für sich entsynchronisiert, wie die Leser es erwarten, oder nur das Kapitel
// im Ganzen), TDRC auch in v2.3 (mit und ohne TYER), unbekannte Frames,
// Frame-Flags (Gruppe, Datenlänge,
// Entsynchronisation, Kompression auch an den Frames der Felder und in v2.4
// auch ohne Datenlänge, Verschlüsselung),
// entsynchronisierte Tags, erweiterte Köpfe und Padding. Manche Schreiber
// setzen das Flag der Entsynchronisation, ohne zu entsynchronisieren: an
// einem v2.4-Frame (auch in einem Tag, dessen Kopf es ansagt) oder im Kopf
// eines v2.3-Tags; solche Bytes gelten, wie sie stehen. Nur wo sie ebenso gut
// entsynchronisiert sein könnten und ein FF 00 halten (kein Leser kann dann
// wissen, was gemeint war), wird doch entsynchronisiert. Jeder Frame ist
// gültig nach dem Standard seiner Version; Schlüssel, die ein Leser nur
// einmal kennt (Beschreibung und Sprache, Besitzer), kommen je Tag einmal vor.
#include "MedienBau.h"
#include "MedienVielfalt.h"
#include "formats/Id3v2.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace erzeugt {

using vielfalt::Würfel;

enum class Kodierung { Latin1, Utf16Le, Utf16Be, Utf16OhneBom, Utf8 };

inline char KodierungsByte(Kodierung k)
{
    switch (k) {
    case Kodierung::Latin1:
        return '\0';
    case Kodierung::Utf16Le:
    case Kodierung::Utf16Be:
        return '\1';
    case Kodierung::Utf16OhneBom:
        return '\2';
    case Kodierung::Utf8:
        return '\3';
    }
    return '\0';
}

inline const char* KodierungsName(Kodierung k)
{
    static const char* const namen[] = { "Latin-1", "UTF-16LE+BOM", "UTF-16BE+BOM", "UTF-16BE", "UTF-8" };
    return namen[int(k)];
}

// Ein Text ohne Endzeichen, mit Byte-Order-Mark bei Kodierung 1.
inline QByteArray Kodiert(const QString& text, Kodierung k)
{
    switch (k) {
    case Kodierung::Latin1:
        return text.toLatin1();
    case Kodierung::Utf8:
        return text.toUtf8();
    case Kodierung::Utf16Le:
        return bau::Utf16(text, false, true);
    case Kodierung::Utf16Be:
        return bau::Utf16(text, true, true);
    case Kodierung::Utf16OhneBom:
        return bau::Utf16(text, true, false);
    }
    return {};
}

inline QByteArray Endzeichen(Kodierung k)
{
    return QByteArray(k == Kodierung::Latin1 || k == Kodierung::Utf8 ? 1 : 2, '\0');
}

struct Frame {
    QByteArray id;
    QByteArray daten; // der Inhalt ohne die Zusätze der Flags
    QString merkmal; // für die Beschreibung eines Falls
    quint8 status = 0;
    bool gruppe = false;
    bool datenlänge = false; // nur v2.4
    bool unsynchron = false; // nur v2.4
    bool nurFlag = false; // nur v2.4: das Flag steht, entsynchronisiert ist nichts
    bool komprimiert = false;
    bool ohneDatenlänge = false; // nur v2.4: gepackt, ohne die Länge anzusagen
    bool verschlüsselt = false;
    // COMM, USLT, WXXX und die übrigen mit Beschreibung: sie; POPM: der Besitzer.
    QString beschreibung = {};
    // CHAP und CTOC in v2.4: der Inhalt mit jedem Frame darin für sich
    // entsynchronisiert, für ein Tag, dessen Kopf es ansagt.
    QByteArray datenFürSich = {};
};

// Ob Bytes entsynchronisiert sein können: kein FF vor einem Byte ab E0 und
// keines am Ende (so entscheiden die sorgfältigen Leser, ob sie die
// Entsynchronisation rückgängig machen).
inline bool KannEntsynchronisiertSein(const QByteArray& b)
{
    for (qsizetype i = b.indexOf('\xFF'); i >= 0; i = b.indexOf('\xFF', i + 1))
        if (i + 1 == b.size() || quint8(b[i + 1]) >= 0xE0)
            return false;
    return true;
}

// Bytes, die ein Leser mit gesetztem Flag nicht deuten kann: sie könnten
// entsynchronisiert sein, und dann nähme das Rückgängigmachen ein 00 fort.
inline bool Mehrdeutig(const QByteArray& b)
{
    return KannEntsynchronisiertSein(b) && b.contains(QByteArrayView("\xFF\0", 2));
}

constexpr quint8 gruppenByte = 0x81;
constexpr quint8 verfahrenByte = 0x82;

// Der Frame nach dem Standard seiner Version. v2.3: Zusätze in der Folge
// entpackte Größe, Verfahren, Gruppe; v2.4: Gruppe, Verfahren, Datenlänge,
// dann die Entsynchronisation über alles hinter dem Kopf (kapitelFürSich: bei
// einem Kapitel zuvor auch über jeden Frame darin).
inline QByteArray FrameBytes(
    const Frame& f, int version, bool tagUnsynchron, bool frameFlagBeiTag, bool kapitelFürSich = false)
{
    const QByteArray& daten = tagUnsynchron && kapitelFürSich && !f.datenFürSich.isEmpty() ? f.datenFürSich : f.daten;
    const QByteArray nutzlast = f.komprimiert ? qCompress(daten).mid(4) : daten;
    QByteArray zusatz;
    quint8 format = 0;
    if (version == 3) {
        if (f.komprimiert) {
            format |= 0x80;
            zusatz += bau::GroßEndian(quint32(daten.size()));
        }
        if (f.verschlüsselt) {
            format |= 0x40;
            zusatz += char(verfahrenByte);
        }
        if (f.gruppe) {
            format |= 0x20;
            zusatz += char(gruppenByte);
        }
        const QByteArray inhalt = zusatz + nutzlast;
        return f.id + bau::GroßEndian(quint32(inhalt.size())) + char(f.status) + char(format) + inhalt;
    }
    if (f.gruppe) {
        format |= 0x40;
        zusatz += char(gruppenByte);
    }
    if (f.komprimiert)
        format |= 0x08;
    if (f.verschlüsselt) {
        format |= 0x04;
        zusatz += char(verfahrenByte);
    }
    if (f.datenlänge || (f.komprimiert && !f.ohneDatenlänge)) {
        format |= 0x01;
        zusatz += bau::Syncsafe(quint32(daten.size()));
    }
    QByteArray inhalt = zusatz + nutzlast;
    // Ein Frame mit nurFlag sagt es selbst, im entsynchronisierten Tag nur,
    // wenn jeder Frame es sagt (sonst allein der Tag-Kopf).
    if (f.unsynchron || f.nurFlag || tagUnsynchron) {
        if (!f.nurFlag || Mehrdeutig(inhalt))
            inhalt = bau::Synchronisieren(inhalt);
        if (f.unsynchron || (f.nurFlag && !tagUnsynchron) || (tagUnsynchron && frameFlagBeiTag))
            format |= 0x02;
    }
    return f.id + bau::Syncsafe(quint32(inhalt.size())) + char(f.status) + char(format) + inhalt;
}

struct Tag {
    int version = 3;
    QList<Frame> frames;
    bool unsynchron = false;
    bool frameFlagBeiTag = true; // v2.4: das Tag-Flag, und jeder Frame sagt es auch
    bool kapitelFürSich = false; // v2.4: das Tag-Flag, und jeder Frame in einem Kapitel ist es auch
    bool nurFlag = false; // v2.3: das Tag-Flag, ohne dass das Tag entsynchronisiert ist
    int erweitert = 0; // 0: ohne erweiterten Kopf, sonst seine Form
    int padding = 0;

    bool mitKapitelFürSich() const
    {
        return version == 4 && unsynchron && kapitelFürSich
            && std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return !f.datenFürSich.isEmpty(); });
    }

    // Was hinter dem Tag-Kopf steht, vor einer Entsynchronisation des ganzen Tags.
    QByteArray körper() const
    {
        QByteArray frameBytes;
        for (const Frame& f : frames)
            frameBytes += FrameBytes(f, version, version == 4 && unsynchron, frameFlagBeiTag, kapitelFürSich);
        QByteArray kopf;
        if (erweitert != 0 && version == 3) {
            kopf = bau::GroßEndian(6) + QByteArray(2, '\0') + bau::GroßEndian(quint32(padding));
        } else if (erweitert == 1) {
            kopf = bau::Syncsafe(6) + QByteArray("\x01\x00", 2);
        } else if (erweitert == 2) { // "Tag ist eine Aktualisierung"
            kopf = bau::Syncsafe(7) + QByteArray("\x01\x40\x00", 3);
        } else if (erweitert == 3) { // Einschränkungen
            kopf = bau::Syncsafe(8) + QByteArray("\x01\x10\x01\x23", 4);
        }
        return kopf + frameBytes + QByteArray(padding, '\0');
    }

    // Das Flag im Kopf eines v2.3-Tags, das nicht entsynchronisiert ist.
    bool nurFlagImKopf() const { return version == 3 && unsynchron && nurFlag && !Mehrdeutig(körper()); }

    QByteArray bytes() const
    {
        QByteArray körper = this->körper();
        if (version == 3 && unsynchron && !nurFlagImKopf())
            körper = bau::Synchronisieren(körper);
        const quint8 flags = (unsynchron ? 0x80 : 0) | (erweitert != 0 ? 0x40 : 0);
        return QByteArray("ID3") + char(version) + char(0) + char(flags) + bau::Syncsafe(quint32(körper.size()))
            + körper;
    }

    QString beschreibung() const
    {
        QStringList teile { QStringLiteral("v2.%1-Tag").arg(version) };
        if (nurFlagImKopf())
            teile << QStringLiteral("Flag im Kopf ohne Entsynchronisation");
        else if (unsynchron)
            teile << (version == 3 || frameFlagBeiTag ? QStringLiteral("entsynchronisiert")
                                                      : QStringLiteral("entsynchronisiert ohne Frame-Flags"));
        if (mitKapitelFürSich())
            teile << QStringLiteral("Frames in Kapiteln für sich entsynchronisiert");
        if (erweitert != 0)
            teile << QStringLiteral("erweiterter Kopf (Form %1)").arg(erweitert);
        teile << QStringLiteral("Padding %1").arg(padding);
        QStringList liste;
        for (const Frame& f : frames) {
            QStringList flags;
            if (f.gruppe)
                flags << "Gruppe";
            if (f.datenlänge)
                flags << "Datenlänge";
            if (f.unsynchron)
                flags << "entsynchronisiert";
            if (f.nurFlag)
                flags << "Flag ohne Entsynchronisation";
            if (f.komprimiert)
                flags << (f.ohneDatenlänge ? "komprimiert ohne Datenlänge" : "komprimiert");
            if (f.verschlüsselt)
                flags << "verschlüsselt";
            if (f.status != 0)
                flags << QStringLiteral("Status %1").arg(f.status, 2, 16, QLatin1Char('0'));
            liste << QString::fromLatin1(f.id) + "[" + (QStringList { f.merkmal } + flags).join(", ") + "]";
        }
        return teile.join(", ") + ": " + liste.join(' ');
    }
};

// --- Inhalte

inline QString Wort(Würfel& w, Kodierung k)
{
    // Nur Zeichen, die Latin-1 und Windows-1252 gleich lesen, wo ein Byte je
    // Zeichen steht; sonst auch Zeichen außerhalb.
    // "ÿ" steht in UTF-16BE als 00 FF, vor dem nächsten Zeichen also FF 00.
    static const QList<QString> latin1 { "Titel", "Grüße", "Über den Fluss", "Straße", "Ça va", "A",
        "Der lange Weg nach Hause", "Café au lait", "Smørrebrød", "7 Tage", "½ Stunde", "Säge ÿ Blatt" };
    static const QList<QString> weitere { "日本", "Euro €", "Łódź", "Ελλάδα", "Привет мир", "Emoji 🎵" };
    if (k == Kodierung::Latin1 || w.prozent(60))
        return w.eines(latin1);
    return w.eines(weitere);
}

inline Kodierung KodierungWählen(Würfel& w, int version)
{
    if (version == 3)
        return Kodierung(w.bis(3));
    return Kodierung(w.bis(5));
}

// Kodierungsbyte, die Texte mit Endzeichen dazwischen, manchmal auch am Ende.
inline QByteArray Texte(Würfel& w, Kodierung k, const QStringList& werte)
{
    QByteArray b(1, KodierungsByte(k));
    for (qsizetype i = 0; i < werte.size(); ++i)
        b += (i > 0 ? Endzeichen(k) : QByteArray()) + Kodiert(werte[i], k);
    if (w.prozent(20))
        b += Endzeichen(k);
    return b;
}

inline Frame TextFrame(Würfel& w, int version, const QByteArray& id, const QStringList& vorgegeben = {})
{
    const Kodierung k = KodierungWählen(w, version);
    QStringList werte = vorgegeben;
    if (werte.isEmpty()) {
        werte << Wort(w, k);
        if (w.prozent(25))
            werte << Wort(w, k);
    }
    const bool einByte = k == Kodierung::Latin1;
    for (QString& wert : werte)
        if (einByte && wert != QString::fromLatin1(wert.toLatin1()))
            wert = QStringLiteral("Titel");
    return { id, Texte(w, k, werte), QString::fromLatin1(KodierungsName(k)) + (werte.size() > 1 ? "+" : "") };
}

// Kodierung, Sprache, Beschreibung mit Endzeichen, Text (COMM, USLT).
inline Frame SprachFrame(Würfel& w, int version, const QByteArray& id, const QByteArray& sprache,
    const QString& beschreibung, const QString& text)
{
    const Kodierung k = KodierungWählen(w, version);
    const QString b = k == Kodierung::Latin1 ? QString::fromLatin1(beschreibung.toLatin1()) : beschreibung;
    const QString t = k == Kodierung::Latin1 ? QString::fromLatin1(text.toLatin1()) : text;
    QByteArray daten = KodierungsByte(k) + sprache + Kodiert(b, k) + Endzeichen(k) + Kodiert(t, k);
    if (w.prozent(15))
        daten += Endzeichen(k);
    Frame f { id, daten, QStringLiteral("%1,'%2',%3").arg(QString::fromLatin1(sprache), b, KodierungsName(k)) };
    f.beschreibung = b;
    return f;
}

inline Frame BeschriebenerFrame(
    Würfel& w, int version, const QByteArray& id, const QString& beschreibung, const QByteArray& rest, bool restIstText)
{
    const Kodierung k = KodierungWählen(w, version);
    const QString b = k == Kodierung::Latin1 ? QString::fromLatin1(beschreibung.toLatin1()) : beschreibung;
    QByteArray daten = KodierungsByte(k) + Kodiert(b, k) + Endzeichen(k);
    daten += restIstText ? Kodiert(Wort(w, k), k) : rest;
    Frame f { id, daten, QStringLiteral("'%1',%2").arg(b, KodierungsName(k)) };
    f.beschreibung = b;
    return f;
}

// Binärdaten mit allen Bytes, an denen eine Entsynchronisation ansetzt.
inline QByteArray Binär(Würfel& w, int höchstens)
{
    QByteArray b = w.bytes(1 + w.bis(quint32(höchstens)));
    if (b.size() > 6)
        b.replace(b.size() / 2, 6, QByteArray("\xFF\x00\xFF\xE0\xFF\xFF", 6));
    return b;
}

// Die Werte der achtzehn Glieder, wie sie in Frames anderer Programme stehen.
inline QStringList GliedWerte(Würfel& w, const QByteArray& id, int version)
{
    if (id == "TRCK")
        return { w.prozent(50) ? QString::number(1 + w.bis(20)) : QStringLiteral("%1/12").arg(1 + w.bis(12)) };
    if (id == "TYER")
        return { QString::number(1950 + w.bis(70)) };
    if (id == "TLEN")
        return { QString::number(1000 + w.bis(900000)) };
    if (id == "TLAN")
        return { w.prozent(50) ? QStringLiteral("deu") : QStringLiteral("eng") };
    if (id == "TCON") {
        static const QList<QStringList> genres { { "Rock" }, { "(17)" }, { "(17)Rock" }, { "Jazz" }, { "(31)(9)" } };
        if (version == 4 && w.prozent(40))
            return { "Rock", "Pop" };
        return w.eines(genres);
    }
    return {};
}

// Das Aufnahmedatum; manche Programme schreiben es auch in ein v2.3-Tag.
inline Frame DatumFrame(Würfel& w, int version)
{
    static const QList<QString> daten { "1999", "2001-07-14", "1987-11-30T21:45", "2020-02-29T08:05:59" };
    return TextFrame(w, version, "TDRC", { w.eines(daten) });
}

inline Frame PopmFrame(Würfel& w, const QByteArray& besitzer)
{
    QByteArray daten = besitzer + '\0' + char(w.bis(256));
    const quint32 zähler = w.bis(3);
    if (zähler == 1)
        daten += bau::GroßEndian(w.bis(5000));
    else if (zähler == 2)
        daten += '\x01' + bau::GroßEndian(w.bis(5000));
    Frame f { "POPM", daten, QString::fromLatin1(besitzer) };
    f.beschreibung = f.merkmal;
    return f;
}

// Frames, aus denen der Editor ein Feld zeigt: die achtzehn Glieder, die
// Bewertung und in v2.4 das Datum, aus dem das Jahr kommt. Der Leser entpackt
// sie; verschlüsselt kann er sie nicht lesen (das prüfen eigene Tests).
inline bool FeldFrame(const QByteArray& id)
{
    return id == "POPM" || id == "TDRC" || Id3v2Glied(id) != nullptr;
}

// Frames, die v2.3 in anderer Form führt: ungepackt und unverschlüsselt, wie
// die Umwandlung sie erwartet.
inline bool Umgeformt(const QByteArray& id)
{
    return id == "TDOR" || id == "TIPL" || id == "TMCL";
}

// Die Frames in einem Kapitel, wie sie darin stehen (roh) und, in v2.4, jeder
// für sich entsynchronisiert (fürSich).
struct EingebetteteFrames {
    QByteArray roh, fürSich;
};

// Die Frames in einem Kapitel: Titel und Untertitel, kurz oder über 128
// Bytes, ein Bild, eine Adresse, in v2.4 manchmal ein Frame, den v2.3 nicht
// kennt; manche gepackt (in v2.4 auch ohne Datenlänge) oder entsynchronisiert.
inline EingebetteteFrames KapitelFrames(Würfel& w, int version, bool mitTitel)
{
    QList<Frame> frames;
    for (const QByteArray id : { "TIT2", "TIT3" }) {
        if (!(id == "TIT2" ? mitTitel || w.prozent(50) : w.prozent(40)))
            continue;
        const Kodierung k = KodierungWählen(w, version);
        QString text = Wort(w, k);
        const bool lang = w.prozent(50);
        while (lang && Kodiert(text, k).size() < 130)
            text += u' ' + Wort(w, k);
        frames << Frame { id, Texte(w, k, { text }), "" };
    }
    if (w.prozent(40)) {
        Frame f = BeschriebenerFrame(w, version, "APIC", "", Binär(w, 400), false);
        f.daten.insert(1, bau::Bytes("image/jpeg\0\x03"));
        frames << f;
    }
    if (w.prozent(40))
        frames << BeschriebenerFrame(
            w, version, "WXXX", "", "https://kapitel.example/" + QByteArray::number(w.bis(1000)), false);
    if (version == 4 && w.prozent(20))
        frames << TextFrame(w, 4, "TSOP", {});
    EingebetteteFrames bytes;
    for (Frame& f : frames) {
        if (version == 4 && w.prozent(15))
            f.datenlänge = true;
        if (version == 4 && w.prozent(10))
            f.unsynchron = true;
        if (w.prozent(10)) {
            f.komprimiert = true;
            f.ohneDatenlänge = version == 4 && !f.datenlänge && w.prozent(40);
        }
        bytes.roh += FrameBytes(f, version, false, false);
        if (version == 4)
            bytes.fürSich += FrameBytes(f, version, true, false);
    }
    return bytes;
}

// Ein Kapitel oder Inhaltsverzeichnis aus seinem Kopf und den Frames darin.
inline Frame Element(
    const QByteArray& id, const QByteArray& kopf, const EingebetteteFrames& darin, const QString& merkmal)
{
    Frame f { id, kopf + darin.roh, merkmal };
    if (!darin.fürSich.isEmpty())
        f.datenFürSich = kopf + darin.fürSich;
    return f;
}

// Kapitel mit Anfang und Ende (als Zeit, manchmal auch als Stelle in der
// Datei) und meist ein Inhaltsverzeichnis, das sie nennt.
inline QList<Frame> KapitelErzeugen(Würfel& w, int version)
{
    QList<Frame> frames;
    const quint32 anzahl = 1 + w.bis(3);
    QByteArray kinder;
    for (quint32 i = 0; i < anzahl; ++i) {
        const QByteArray kennung = "k" + QByteArray::number(i);
        QByteArray daten = kennung + '\0' + bau::GroßEndian(i * 60000) + bau::GroßEndian((i + 1) * 60000);
        daten += w.prozent(50) ? QByteArray(8, '\xFF') : bau::GroßEndian(i * 4000) + bau::GroßEndian((i + 1) * 4000);
        frames << Element("CHAP", daten, KapitelFrames(w, version, true), QString::fromLatin1(kennung));
        kinder += kennung + '\0';
    }
    if (w.prozent(70))
        frames << Element(
            "CTOC", bau::Bytes("inhalt\0\x03") + char(anzahl) + kinder, KapitelFrames(w, version, false), "inhalt");
    return frames;
}

// COMR: Preis, gültig bis, Kontakt, Art des Erwerbs, Verkäufer, Beschreibung;
// Bildtyp und Logo des Verkäufers dürfen fehlen.
inline Frame KaufFrame(Würfel& w, int version)
{
    const Kodierung k = KodierungWählen(w, version);
    QByteArray daten = KodierungsByte(k)
        + bau::Bytes("EUR1.99\0"
                     "20251231"
                     "https://laden.example\0")
        + char(w.bis(9)) + Kodiert(Wort(w, k), k) + Endzeichen(k) + Kodiert(Wort(w, k), k) + Endzeichen(k);
    const bool bild = w.prozent(50);
    if (bild)
        daten += bau::Bytes("image/png\0") + Binär(w, 300);
    return { "COMR", daten, QString::fromLatin1(KodierungsName(k)) + (bild ? ",Bild" : ",ohne Bild") };
}

// Die Frames eines Tags, in zufälliger Folge.
inline QList<Frame> FramesErzeugen(Würfel& w, int version)
{
    QList<Frame> frames;
    for (const Id3v2Zuordnung& g : Id3v2Glieder()) {
        const QByteArray id = g.kennung;
        if (id == "COMM" || id == "WXXX" || !w.prozent(45))
            continue;
        if (id == "PCNT")
            frames << Frame { id, bau::GroßEndian(w.bis(100000)), "" };
        else if (id == "TYER" && version == 4)
            frames << DatumFrame(w, 4);
        else
            frames << TextFrame(w, version, id, GliedWerte(w, id, version));
    }
    // TDRC in einem v2.3-Tag, mit TYER daneben (etwa so oft) oder allein.
    if (version == 3 && w.prozent(40)) {
        frames << DatumFrame(w, 3);
        const bool mitJahr = std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return f.id == "TYER"; });
        if (!mitJahr && w.prozent(25))
            frames << TextFrame(w, version, "TYER", GliedWerte(w, "TYER", version));
    }
    // Mehrere Kommentare: ohne Beschreibung in mehreren Sprachen, mit Beschreibung.
    static const QList<QByteArray> sprachen { "eng", "deu", "fra", "XXX" };
    static const QList<QString> kommentarBeschreibungen { "", "", "Notiz", "Lautheit" };
    QStringList schlüssel;
    for (quint32 i = 0, n = w.bis(4); i < n; ++i) {
        const QByteArray sprache = w.eines(sprachen);
        const QString beschreibung = w.eines(kommentarBeschreibungen);
        const QString s = beschreibung + "|" + QString::fromLatin1(sprache);
        if (!schlüssel.contains(s)) {
            schlüssel << s;
            frames << SprachFrame(w, version, "COMM", sprache, beschreibung, Wort(w, Kodierung::Utf16Le));
        }
    }
    // Adressen mit verschiedenen Beschreibungen; "" und "eng" sind beide das Feld.
    QStringList adressen { "", "eng", "Homepage", "Kaufen" };
    for (const QString& beschreibung : adressen)
        if (w.prozent(40))
            frames << BeschriebenerFrame(w, version, "WXXX", beschreibung,
                "http://a.example/" + QByteArray::number(w.bis(1000)) + (w.prozent(30) ? "/\xFC" : ""), false);
    for (const QByteArray besitzer : { "email", "a@b.de", "wer@anders.org" })
        if (w.prozent(35))
            frames << PopmFrame(w, besitzer);

    // Was kein Glied hat.
    for (const QString beschreibung : { "Quelle", "Stimmung", "" })
        if (w.prozent(30))
            frames << BeschriebenerFrame(w, version, "TXXX", beschreibung, {}, true);
    for (const char* sprache : { "eng", "deu" })
        if (w.prozent(25))
            frames << SprachFrame(
                w, version, "USLT", sprache, w.prozent(50) ? "" : "Strophe", "Zeile eins\nZeile zwei");
    for (const QString beschreibung : { "", "Rückseite", "日本" }) {
        if (!w.prozent(25))
            continue;
        const QByteArray mime = w.prozent(70) ? "image/jpeg" : "image/png";
        Frame f = BeschriebenerFrame(w, version, "APIC", beschreibung, Binär(w, 1200), false);
        f.daten.insert(1, mime + '\0' + char(w.bis(21)));
        frames << f;
    }
    for (const char* besitzer : { "eigentuemer.example", "x@y.de" })
        if (w.prozent(25))
            frames << Frame { "PRIV", QByteArray(besitzer) + '\0' + Binär(w, 80), besitzer };
    if (w.prozent(25)) {
        const Kodierung k = KodierungWählen(w, version);
        frames << Frame { "GEOB",
            KodierungsByte(k) + QByteArray("application/octet-stream\0", 25) + Kodiert("datei.bin", k) + Endzeichen(k)
                + Kodiert(Wort(w, k), k) + Endzeichen(k) + Binär(w, 300),
            KodierungsName(k) };
    }
    if (w.prozent(25))
        frames << Frame { "UFID", QByteArray("urn:kennung\0", 12) + w.bytes(1 + w.bis(60)), "" };
    for (const char* id : { "TPE2", "TIT1", "TBPM" })
        if (w.prozent(25))
            frames << TextFrame(w, version, id, id == QByteArray("TBPM") ? QStringList { "120" } : QStringList {});
    for (const char* id : { "XQZW", "ZZA1" })
        if (w.prozent(20))
            frames << Frame { id, Binär(w, 100), "unbekannt" };
    if (w.prozent(30))
        frames << KapitelErzeugen(w, version);
    if (w.prozent(20))
        frames << KaufFrame(w, version);
    if (version == 4) {
        if (w.prozent(20))
            frames << TextFrame(w, 4, "TDOR", { "1998-01-01" });
        if (w.prozent(20))
            frames << TextFrame(w, 4, "TSOP", {});
        if (w.prozent(20))
            frames << Frame { "TIPL", QByteArray("\0Produktion\0Hans\0Mischung\0Eva", 29), "" };
        if (w.prozent(20))
            frames << Frame { "TMCL", QByteArray("\3Gitarre\0Tom", 12), "" };
    }

    // Frame-Flags; die Frames der Felder auch gepackt, aber nie verschlüsselt.
    bool verschlüsselt = false, gruppe = false;
    for (Frame& f : frames) {
        if (w.prozent(7))
            f.gruppe = gruppe = true;
        if (version == 4 && w.prozent(10))
            f.datenlänge = true;
        if (version == 4 && w.prozent(10))
            f.unsynchron = true;
        else if (version == 4 && f.datenFürSich.isEmpty() && w.prozent(10))
            f.nurFlag = true;
        if (w.prozent(4))
            f.status = version == 3 ? 0x40 : 0x20; // verwerfen, wenn sich das Audio ändert (hier nie)
        if (Umgeformt(f.id))
            continue;
        // In v2.4 lassen andere Programme die Datenlänge eines gepackten
        // Frames manchmal weg.
        const auto ohneLänge = [&] { return version == 4 && !f.datenlänge && w.prozent(40); };
        if (FeldFrame(f.id)) {
            // Das Jahr aus einem gepackten Datum ist ein Weg für sich.
            f.komprimiert = w.prozent(f.id == "TDRC" ? 40 : 20);
            f.ohneDatenlänge = f.komprimiert && ohneLänge();
            continue;
        }
        if (w.prozent(8)) {
            f.komprimiert = true;
            f.ohneDatenlänge = ohneLänge();
        } else if (w.prozent(4)) {
            f.verschlüsselt = verschlüsselt = true;
            f.daten = w.bytes(f.daten.size()); // was ein Verfahren daraus machte
            f.datenFürSich.clear();
        }
    }
    if (verschlüsselt)
        frames << Frame { "ENCR", QByteArray("urn:verfahren\0", 14) + char(verfahrenByte) + "schluessel", "" };
    if (gruppe)
        frames << Frame { "GRID", QByteArray("urn:gruppe\0", 11) + char(gruppenByte), "" };

    for (qsizetype i = frames.size() - 1; i > 0; --i)
        frames.swapItemsAt(i, qsizetype(w.bis(quint32(i + 1))));
    return frames;
}

inline Tag TagErzeugen(Würfel& w)
{
    Tag t;
    t.version = w.prozent(50) ? 3 : 4;
    t.frames = FramesErzeugen(w, t.version);
    t.unsynchron = w.prozent(20);
    t.frameFlagBeiTag = w.prozent(50);
    t.erweitert = w.prozent(20) ? int(1 + w.bis(t.version == 3 ? 1 : 3)) : 0;
    const quint32 p = w.bis(4);
    t.padding = p == 0 ? 0 : p == 1 ? int(1 + w.bis(64)) : int(200 + w.bis(3000));
    t.kapitelFürSich = w.prozent(50);
    t.nurFlag = t.version == 3 && w.prozent(40);
    return t;
}

} // namespace erzeugt
