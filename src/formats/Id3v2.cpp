#include "Id3v2.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "formats/Bytes.h"
#include "formats/Id3v2Frames.h"
#include "formats/Id3v2Umwandeln.h"
#include "formats/TestHaken.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Kopf-Flags
constexpr quint8 flagUnsynchronisation = 0x80;
constexpr quint8 flagErweiterterKopf = 0x40;
constexpr quint8 flagFuß = 0x10;

quint8 Byte(QByteArrayView bytes, qsizetype i)
{
    return static_cast<quint8>(bytes[i]);
}

// Das erste "ID3" in bytes ab ab, 0-basiert; -1 ohne Treffer. Jedes "I"
// findet memchr in großen Schritten; erst dort wird "D3" verglichen.
qint64 Id3Finden(QByteArrayView bytes, qint64 ab)
{
    const char* const anfang = bytes.data();
    const char* const ende = anfang + bytes.size();
    const char* zeiger = anfang + std::min<qint64>(std::max<qint64>(ab, 0), bytes.size());
    while (ende - zeiger >= 3) {
        zeiger = static_cast<const char*>(std::memchr(zeiger, 'I', size_t(ende - zeiger - 2)));
        if (!zeiger)
            return -1;
        if (zeiger[1] == 'D' && zeiger[2] == '3')
            return zeiger - anfang;
        ++zeiger;
    }
    return -1;
}

void Protokollieren(Programm& p, const Fehler& fehler)
{
    ProtokollSchreiben(p,
        QStringLiteral("Mp3TAGLesenV2: Fehler - ") + fehler.beschreibung + QStringLiteral(" (Fehler ")
            + QString::number(fehler.nummer) + QLatin1Char(')'),
        false);
}

} // namespace

qint64 Id3v2TagLänge(QByteArrayView kopf)
{
    if (kopf.size() < 10 || !kopf.startsWith("ID3") || Byte(kopf, 3) < 2 || Byte(kopf, 3) > 4 || Byte(kopf, 4) == 0xFF)
        return 0;
    qint64 größe = 0;
    for (int i = 6; i < 10; ++i) {
        if (Byte(kopf, i) & 0x80)
            return 0;
        größe = größe << 7 | Byte(kopf, i);
    }
    return 10 + größe + (Id3v2MitFuß(kopf) ? 10 : 0);
}

namespace {

TestHaken<qint64> vorratFürTests;

} // namespace

qint64 Entpackvorrat::anfang()
{
    const qint64 gesetzt = vorratFürTests.lesen();
    return gesetzt > 0 ? gesetzt : vorgabe;
}

void Id3v2EntpackvorratSetzen(qint64 bytes)
{
    vorratFürTests.setzen(bytes);
}

bool Id3v2MitFuß(QByteArrayView kopf)
{
    // Erst 2.4 kennt den Fuß; in älteren Tags hat das Bit keine Bedeutung.
    return kopf.size() >= 6 && Byte(kopf, 3) == 4 && (Byte(kopf, 5) & flagFuß);
}

bool Mp3TAGLesenV2GrößeLesen(QByteArrayView bytes, qint32& wert, bool einfach)
{
    wert = 0;
    if (bytes.size() < 3)
        return false;
    if (bytes.size() == 3) {
        wert = qint32(GroßEndian24(bytes, 0));
        return true;
    }
    const quint32 b1 = Byte(bytes, 0), b2 = Byte(bytes, 1), b3 = Byte(bytes, 2), b4 = Byte(bytes, 3);
    quint64 summe;
    if (!einfach && ((b1 | b2 | b3 | b4) & 0x80) == 0)
        summe = b1 << 21 | b2 << 14 | b3 << 7 | b4;
    else
        summe = quint64(b1) << 24 | b2 << 16 | b3 << 8 | b4;
    if (summe > quint64(std::numeric_limits<qint32>::max()))
        return false;
    wert = qint32(summe);
    return true;
}

namespace {

// Leert die Rohdaten bis auf den Vorrat: was ein Speichern schon entpackte,
// zählt auch, wenn es den Tag noch einmal liest.
void RohdatenLeeren(Id3v2Rohdaten* rohdaten)
{
    if (!rohdaten)
        return;
    const Entpackvorrat vorrat = rohdaten->vorrat;
    *rohdaten = {};
    rohdaten->vorrat = vorrat;
}

bool Id3v2Lesen(
    Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes, Fehler& fehler, RohFrames roh, Id3v2Rohdaten* rohdaten)
{
    TagDatenLeeren(eintrag, 2);
    RohdatenLeeren(rohdaten);
    fehler = {};
    const qint64 länge = quelle.größe();
    const qint64 n = suchBytes <= 0 || suchBytes >= länge ? länge : suchBytes;

    // Das erste "ID3" in den ersten n Bytes. Meist steht es am Anfang: im
    // Kopf, den die Quelle ohnehin vorrätig hat. Sonst wird das ganze
    // Suchfenster mit einem Lesen geholt und auf einmal durchsucht; nur wenn
    // dieses Lesen scheitert, geht es stückweise weiter, damit ein Lesefehler
    // hinter dem Tag es nicht verdeckt.
    const qint64 kopfStück = std::min<qint64>(4096, n);
    const QByteArray anfangsStück = quelle.lesen(0, kopfStück);
    if (quelle.fehler()) {
        fehler = quelle.fehler();
        return false;
    }
    qint64 p = Id3Finden(anfangsStück, 0); // 0-basiert
    if (p < 0 && n > kopfStück) {
        // Ein Treffer über die Grenze des Kopfes hinweg beginnt in seinen letzten zwei Bytes.
        const qint64 weiter = kopfStück - 2;
        if (const std::optional<QByteArray> fenster = quelle.amStück(weiter, n - weiter)) {
            if (const qint64 i = Id3Finden(*fenster, 0); i >= 0)
                p = weiter + i;
        } else {
            qint64 stück = 16384;
            for (qint64 anfang = weiter; anfang < n && p < 0; anfang += stück) {
                const QByteArray b = quelle.lesen(anfang, std::min(stück + 2, n - anfang));
                if (quelle.fehler()) {
                    fehler = quelle.fehler();
                    return false;
                }
                if (const qint64 i = Id3Finden(b, 0); i >= 0)
                    p = anfang + i;
            }
        }
    }
    if (p < 0)
        return true;

    const QByteArray kopf = quelle.lesen(p, 10);
    if (kopf.size() < 10) {
        fehler = quelle.fehler() ? quelle.fehler() : FehlerMitNummer(62);
        return false;
    }
    const int version = Byte(kopf, 3);
    if (version < 2 || version > 4)
        return false;
    // Eine Größe, die das Feld nicht syncsafe fassen kann, hat kein Tag: der
    // Kopf ist beschädigt.
    qint32 s = 0;
    if (!Mp3TAGLesenV2GrößeLesen(QByteArrayView(kopf).sliced(6, 4), s, false) || s > id3v2GrößterInhalt)
        return false;
    eintrag.Tag_ID3v2_Version = QStringLiteral("2.%1.%2").arg(version).arg(Byte(kopf, 4));
    if (rohdaten)
        rohdaten->version = version;
    const quint8 flags = Byte(kopf, 5);
    const bool fuß = Id3v2MitFuß(kopf);
    eintrag.Tag_ID3v2_TAGGröße = s + (fuß ? 20 : 10);
    eintrag.Tag_ID3v2_Position = qint32(p + 1);
    eintrag.Tag_ID3v2_PaddingPosition = 0;
    if (p + eintrag.Tag_ID3v2_TAGGröße > länge) {
        fehler = FehlerMitNummer(62); // abgeschnittene Datei
        return false;
    }
    // Bis 2.3 gilt die Unsynchronisation für das ganze Tag, ab 2.4 je Frame.
    const bool unsynchron = flags & flagUnsynchronisation;
    bool ganzEntsynchronisieren = unsynchron && version < 4;
    if (rohdaten)
        rohdaten->unsynchron = unsynchron && version == 4;
    // Ein ganz entsynchronisiertes Tag und die rohen Frames brauchen alle
    // Bytes in einem Stück; sonst holt FramesLesen nur, was es auswertet.
    FrameBytes inhalt(quelle, p + 10, s);
    if (ganzEntsynchronisieren || roh == RohFrames::Lesen || rohdaten) {
        QByteArray alles = quelle.lesen(p + 10, s);
        // Ein Tag, dessen Bytes nicht entsynchronisiert sein können, bekam das
        // Flag ohne die Entsynchronisation: es gilt, wie es steht.
        ganzEntsynchronisieren = ganzEntsynchronisieren && KannEntsynchronisiertSein(alles);
        inhalt = FrameBytes(ganzEntsynchronisieren ? Entsynchronisieren(alles) : std::move(alles));
    }
    if (quelle.fehler()) {
        fehler = quelle.fehler();
        return false;
    }

    qint64 erstesFrame = 0;
    // In 2.2 bedeutet das Flag Kompression, nicht einen erweiterten Kopf.
    if ((flags & flagErweiterterKopf) && version >= 3) {
        qint32 erweitert = 0;
        const QByteArray größe = inhalt.lesen(0, 4);
        if (größe.size() < 4 || größe[0] != '\0' || !Mp3TAGLesenV2GrößeLesen(größe, erweitert, false)) {
            fehler = quelle.fehler();
            return false;
        }
        // 2.3 zählt die vier Größenbytes nicht mit, 2.4 schon.
        erstesFrame = version == 3 ? qint64(erweitert) + 4 : erweitert;
        if (erstesFrame < 4 || erstesFrame > inhalt.größe())
            return false;
    }
    QString rest;
    // Entpackt wird aus dem Vorrat der Rohdaten, der auch der Umwandlung
    // ihrer Frames dient, sonst aus einem für dieses Lesen.
    Entpackvorrat eigenerVorrat;
    FramesLesen(inhalt.ab(erstesFrame), version, unsynchron, qint32((fuß ? 20 : 10) + erstesFrame), eintrag, rest, roh,
        rohdaten, rohdaten ? rohdaten->vorrat : eigenerVorrat);
    if (quelle.fehler()) {
        RohdatenLeeren(rohdaten);
        // Ein Lesefehler mitten im Tag: nichts Halbes bleibt im Eintrag.
        const IndexEintrag gefunden = eintrag;
        TagDatenLeeren(eintrag, 2);
        eintrag.Tag_ID3v2_Version = gefunden.Tag_ID3v2_Version;
        eintrag.Tag_ID3v2_TAGGröße = gefunden.Tag_ID3v2_TAGGröße;
        eintrag.Tag_ID3v2_Position = gefunden.Tag_ID3v2_Position;
        fehler = quelle.fehler();
        return false;
    }
    eintrag.Tag_ID3v2_Rest = rest;
    eintrag.TAG_Gelesen[1] = 1;
    return true;
}

} // namespace

bool Mp3TAGLesenV2(Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes, Fehler& fehler, RohFrames roh)
{
    return Id3v2Lesen(quelle, eintrag, suchBytes, fehler, roh, nullptr);
}

bool Mp3TAGLesenV2(Programm& p, Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes, RohFrames roh)
{
    Fehler fehler;
    const bool gelesen = Mp3TAGLesenV2(quelle, eintrag, suchBytes, fehler, roh);
    if (fehler)
        Protokollieren(p, fehler);
    return gelesen;
}

namespace {

bool Id3v2DateiLesen(
    Programm& p, const QString& pfad, IndexEintrag& eintrag, qint32 suchBytes, RohFrames roh, Id3v2Rohdaten* rohdaten)
{
    TagDatenLeeren(eintrag, 2);
    RohdatenLeeren(rohdaten);
    const LeseDatei datei(pfad);
    // Eine Datei, die fehlt oder keine gewöhnliche Datei ist, ist kein Fehler
    // fürs Protokoll; eine, die sich nicht öffnen ließ, schon.
    if (!datei.istDatei()) {
        if (datei.unlesbar())
            Protokollieren(p, datei.fehler());
        return false;
    }
    Bytequelle quelle = QuelleÜber(datei);
    Fehler fehler;
    const bool gelesen = Id3v2Lesen(quelle, eintrag, suchBytes, fehler, roh, rohdaten);
    if (fehler)
        Protokollieren(p, fehler);
    return gelesen;
}

} // namespace

bool Mp3TAGLesenV2(Programm& p, const QString& pfad, IndexEintrag& eintrag, qint32 suchBytes, RohFrames roh)
{
    return Id3v2DateiLesen(p, pfad, eintrag, suchBytes, roh, nullptr);
}

bool Mp3TAGLesenV2(Programm& p, const QString& pfad, IndexEintrag& eintrag, qint32 suchBytes, Id3v2Rohdaten& rohdaten)
{
    return Id3v2DateiLesen(p, pfad, eintrag, suchBytes, RohFrames::Überspringen, &rohdaten);
}

bool Mp3TAGLesenV2(Programm& p, Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes, Id3v2Rohdaten& rohdaten)
{
    Fehler fehler;
    const bool gelesen = Id3v2Lesen(quelle, eintrag, suchBytes, fehler, RohFrames::Überspringen, &rohdaten);
    if (fehler)
        Protokollieren(p, fehler);
    return gelesen;
}

bool Id3v2EigeneBewertung(QByteArrayView daten)
{
    // Der Besitzer, den Mp3TAGSpeichernV2 einträgt.
    return daten.startsWith(QByteArrayView("email\0", 6));
}

