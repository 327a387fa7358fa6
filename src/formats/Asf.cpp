#include "Asf.h"

#include "common/Hilfen.h"
#include "formats/Bytes.h"

#include <limits>
#include <optional>

namespace {

// GUIDs in der Byte-Folge, in der sie in der Datei stehen.
constexpr char kopfObjekt[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
constexpr char dateiEigenschaften[] = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65";
constexpr char inhaltsBeschreibung[] = "\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
constexpr qsizetype guidLänge = 16;
constexpr qint64 objektKopf = 24; // GUID und Größe
constexpr qint64 eigenschaftenLänge = 104;
constexpr int höchstensObjekte = 1024;
constexpr qint64 beschreibungHöchstens = objektKopf + 10 + 4 * 0xFFFF;

bool IstGuid(QByteArrayView bytes, const char* guid)
{
    return bytes.first(std::min(guidLänge, bytes.size())) == QByteArrayView(guid, guidLänge);
}

struct Clip {
    QString titel;
    QString autor;
    QString beschreibung;
};

QString Utf16Text(QByteArrayView bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(KleinEndian16(bytes, i));
    // Die Längen zählen das Endzeichen mit.
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

// Fünf Längen (Titel, Autor, Copyright, Beschreibung, Bewertung), dann die Texte.
std::optional<Clip> ClipLesen(QByteArrayView objekt)
{
    if (objekt.size() < objektKopf + 10)
        return std::nullopt;
    qsizetype pos = objektKopf + 10;
    QString texte[4];
    for (int i = 0; i < 4; ++i) {
        const quint16 länge = KleinEndian16(objekt, objektKopf + 2 * i);
        if (länge > objekt.size() - pos)
            return std::nullopt;
        texte[i] = Utf16Text(objekt.sliced(pos, länge));
        pos += länge;
    }
    return Clip { texte[0], texte[1], texte[3] };
}

} // namespace

IndexEintrag AudioInfosLesen(Bytequelle& quelle, IndexEintrag eintrag, bool clipInfos)
{
    eintrag.TAG_Gelesen = { 2, 2, 2 };
    const QByteArray kopf = quelle.lesen(0, 30);
    if (kopf.size() < 30 || !IstGuid(kopf, kopfObjekt))
        return eintrag;
    // Die Größe des Kopfes ist eine vorzeichenlose 64-Bit-Zahl: eine über das
    // Dateiende (auch ab 2^63, als qint64 genommen negativ) endet am Dateiende.
    const qint64 kopfEnde = qint64(std::min<quint64>(KleinEndian64(kopf, 16), quint64(quelle.größe())));
    const quint32 objektAnzahl = KleinEndian32(kopf, 24);

    std::optional<double> sekunden;
    std::optional<Clip> clip;
    qint64 pos = 30;
    for (quint32 n = 0; n < objektAnzahl && n < höchstensObjekte && pos <= kopfEnde - objektKopf; ++n) {
        const QByteArray objektKopfBytes = quelle.lesen(pos, objektKopf);
        const quint64 größe = KleinEndian64(objektKopfBytes, guidLänge);
        if (größe < quint64(objektKopf) || größe > quint64(kopfEnde - pos))
            break; // beschädigt: was danach käme, ist nicht zu finden
        if (IstGuid(objektKopfBytes, dateiEigenschaften) && größe >= quint64(eigenschaftenLänge)) {
            const QByteArray objekt = quelle.lesen(pos, eigenschaftenLänge);
            // Spieldauer in 100 ns, Vorlauf in ms; die Dauer zählt den Vorlauf nicht.
            const double spieldauer = double(KleinEndian64(objekt, 64)) / 1e7;
            const double vorlauf = double(KleinEndian64(objekt, 80)) / 1e3;
            sekunden = std::max(spieldauer - vorlauf, 0.0);
        } else if (IstGuid(objektKopfBytes, inhaltsBeschreibung)) {
            // Die Texte haben 16-Bit-Längen: mehr als Kopf, Längen und vier
            // volle Texte wird nie gebraucht, wie groß das Objekt sich auch nennt.
            clip = ClipLesen(quelle.lesen(pos, std::min<qint64>(qint64(größe), beschreibungHöchstens)));
        }
        pos += qint64(größe);
    }
    if (quelle.fehler() || !sekunden)
        return eintrag;

    eintrag.Header_Dauer = qint32(std::min<double>(GeradeRunden(*sekunden), std::numeric_limits<qint32>::max()));
    if (clipInfos) {
        const Clip werte = clip.value_or(Clip {});
        eintrag.Tag_ID3v1_Interpret = werte.autor;
        eintrag.Tag_ID3v1_Titel = werte.titel;
        eintrag.Tag_ID3v1_Kommentar = werte.beschreibung;
        eintrag.TAG_Gelesen[0] = 1;
    }
    return eintrag;
}
