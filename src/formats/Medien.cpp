#include "Medien.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Asf.h"
#include "formats/Bytes.h"
#include "formats/CdTrack.h"
#include "formats/Id3v1.h"
#include "formats/Id3v2.h"
#include "formats/Lyrics3.h"
#include "formats/Mpeg.h"
#include "formats/Wav.h"
#include "platform/System.h"

#include <QFile>

#include <optional>

namespace {

// Die drei Fragen an die Dateitypen, die die Dateiart entscheiden; ob ein Typ
// verwaltet wird, spielt dabei keine Rolle. Eine Endung ohne Schlüssel besteht
// keine Frage.
enum class Typfrage { NurMpeg, KeinBild, KeinAudio };

bool DateitypPasst(const QString& pfad, const MedienLeseUmgebung& umgebung, Typfrage frage)
{
    const qint16 ja = -1, nein = 0;
    return DateitypPrüfen(umgebung.DateitypSchlüssel, umgebung.DateitypFlags, pfad,
               frage == Typfrage::NurMpeg ? ja : nein, frage == Typfrage::KeinAudio ? ja : nein,
               frage == Typfrage::KeinBild ? ja : nein, nein)
        == -1;
}

// Wonach die Datei gelesen wird: MPEG-Audio, eine Endung der anderen
// Audiodateien, oder gar nicht (Datei_Typ dann 4 für ein Bild, sonst 0).
enum class Art { Mpeg, WindowsMedia, Wav, CdTrack, AnderesAudio, Bild, Sonst };

Art ArtBestimmen(const QString& pfad, const MedienLeseUmgebung& umgebung)
{
    if (DateitypPasst(pfad, umgebung, Typfrage::NurMpeg))
        return Art::Mpeg;
    if (DateitypPasst(pfad, umgebung, Typfrage::KeinBild)) {
        const QString endung = DateiEndung(pfad).toLower();
        if (endung == u".wma" || endung == u".wmf")
            return Art::WindowsMedia;
        if (endung == u".wav")
            return Art::Wav;
        return endung == u".cda" ? Art::CdTrack : Art::AnderesAudio;
    }
    return DateitypPasst(pfad, umgebung, Typfrage::KeinAudio) ? Art::Bild : Art::Sonst;
}

// Alle Leser lesen aus einer Quelle: Anfang und Ende der Datei liest sie
// nur einmal. Ohne Datei (fehlt, keine gewöhnliche Datei, nicht zu öffnen)
// ist sie leer, und jeder Leser leert seinen Teil; ließ sie sich nicht
// öffnen, nennt das Lesen des ID3v2-Tags den Fehler im Protokoll.
void MpegLesen(Programm& p, Bytequelle& quelle, IndexEintrag& eintrag, const QString& maske,
    bool kommentarZeilenumbrücheBehalten, const MedienLeseUmgebung& umgebung)
{
    const auto an = [&](int i) { return maske[i] == QLatin1Char('1'); };
    const RohFrames roh = umgebung.RohFramesLesen ? RohFrames::Vermerken : RohFrames::Überspringen;
    if (an(0))
        Mp3TAGLesenV1(eintrag, Mp3tagLesenStr(quelle), kommentarZeilenumbrücheBehalten);
    if (an(1))
        Mp3TAGLesenV2(p, quelle, eintrag, umgebung.TAGsBytesSuchen, roh);
    if (an(3))
        Mp3TAGLesenLyrics(quelle, eintrag);
    if (an(2))
        eintrag = Mp3HeaderLesen(quelle, std::move(eintrag));
}

// Die Audiodaten einer WAV-Datei; ist sie kein lesbares RIFF WAVE, die einer
// Windows-Media-Datei.
IndexEintrag WavLesen(Bytequelle& quelle, const IndexEintrag& eintrag)
{
    bool fehlgeschlagen = false;
    IndexEintrag kopie = WAVHeaderLesen(quelle, eintrag, fehlgeschlagen);
    return fehlgeschlagen ? AudioInfosLesen(quelle, kopie, false) : kopie;
}

// Wonach der Inhalt gelesen wird: eine geöffnete Datei (datei, vielleicht
// nicht offen) oder die Bytes eines Schreibers (speicher); stand kommt aus
// demselben Öffnen.
struct Quelle {
    const LeseDatei* datei = nullptr;
    Bytequelle* speicher = nullptr;
    std::optional<DateiStand> stand;
};

// Braucht die Art den Inhalt der Datei (und nicht nur ihren Stand)?
bool InhaltNötig(Art art, bool audioDaten)
{
    return art == Art::Mpeg || ((art == Art::WindowsMedia || art == Art::Wav) && audioDaten);
}

IndexEintrag InfosLesen(Programm& p, const QString& pfad, Art art, const Quelle& q, const IndexEintrag& eintrag,
    const QString& maske, bool kommentarZeilenumbrücheBehalten, bool mitGröße, bool mitMedium,
    const MedienLeseUmgebung& umgebung)
{
    IndexEintrag kopie = eintrag;
    kopie.Tag_ID3v1_Geladen = false;
    kopie.Tag_ID3v2_Geladen = false;
    kopie.Tag_Lyrics_Geladen = false;
    const bool audioDaten = maske[2] == QLatin1Char('1');
    const std::optional<DateiStand>& stand = q.stand;
    const bool istDatei = stand && stand->istDatei;
    // Eine gewöhnliche Datei gibt es; gefragt wird nur sonst: die Tracks
    // einer Audio-CD sind gedachte Dateien ihres Laufwerks.
    const bool existiert = istDatei || (umgebung.DateiVorhanden && umgebung.DateiVorhanden(pfad));

    // Einmal angesehen und geöffnet für alle Leser.
    std::optional<Bytequelle> ausDatei;
    if (!q.speicher && InhaltNötig(art, audioDaten))
        ausDatei.emplace(QuelleÜber(*q.datei));
    Bytequelle* const inhalt = q.speicher ? q.speicher : ausDatei ? &*ausDatei : nullptr;

    switch (art) {
    case Art::Mpeg:
        kopie.Datei_Typ = 1;
        MpegLesen(p, *inhalt, kopie, maske, kommentarZeilenumbrücheBehalten, umgebung);
        kopie.Tag_ID3v1_Geladen = true;
        kopie.Tag_ID3v2_Geladen = true;
        kopie.Tag_Lyrics_Geladen = true;
        break;
    case Art::WindowsMedia:
        kopie.Datei_Typ = 2;
        if (audioDaten)
            kopie = AudioInfosLesen(*inhalt, kopie, true);
        break;
    case Art::Wav:
        kopie.Datei_Typ = 3;
        if (audioDaten)
            kopie = WavLesen(*inhalt, kopie);
        break;
    case Art::CdTrack: {
        kopie.Datei_Typ = 5;
        // Das "Laufwerk" einer Track-Datei ist der Ordner der CD, die sie zeigt.
        static const CDDatensatz keineCD;
        const CDDatensatz& cd = umgebung.CDDBStart ? umgebung.CDDBStart(PfadZurückgeben(pfad)) : keineCD;
        kopie = CDInfosLesen(p, pfad, kopie, cd, umgebung.CDDBVariousErsetzen);
        break;
    }
    case Art::AnderesAudio:
        break;
    case Art::Bild:
        kopie.Datei_Typ = 4;
        break;
    case Art::Sonst:
        kopie.Datei_Typ = 0;
        break;
    }

    if (mitGröße)
        kopie.Datei_Grösse = existiert ? (istDatei ? stand->größe : 0) : -1;
    if (mitMedium && umgebung.MediumKennungLesen && existiert)
        kopie.Datei_Wechselmedium = umgebung.MediumKennungLesen(pfad);
    if (kopie.Datei_HinzugefügtAm.isEmpty()) {
        // Das Änderungsdatum gilt für alles, was es gibt, auch einen Ordner.
        const QDate geändert = stand ? OrtsDatum(stand->geändert) : QDate();
        // Nur das Datum zählt: als UTC gebaut, damit keine Zeitzone es verschiebt.
        const QDateTime zeit = geändert.isValid() ? QDateTime(geändert, QTime(0, 0), Qt::UTC) : JetztDatum(p.uhr);
        kopie.Datei_HinzugefügtAm = DatumFormatieren(zeit, QStringLiteral("dd.mm.yyyy"));
    }
    return kopie;
}

// Der Stand einer geöffneten Datei; ohne Leserecht etwa sieht stat sie trotzdem.
std::optional<DateiStand> StandVon(const QString& pfad, const LeseDatei& datei)
{
    if (datei.stand() || datei.fehlt())
        return datei.stand();
    return DateiStandLesen(pfad);
}

} // namespace

MedienLeseUmgebung MedienLeseUmgebungAus(Programm& p)
{
    MedienLeseUmgebung umgebung;
    umgebung.DateitypSchlüssel = p.indexOptionen.DateitypSchlüssel;
    umgebung.DateitypFlags = p.indexOptionen.DateitypFlags;
    umgebung.TAGsBytesSuchen = p.einstellungen.lngEinstellungenTAGsBytesSuchen;
    umgebung.CDDBVariousErsetzen = p.einstellungen.intEinstellungenCDDBVariousErsetzen == 1;
    // Die Kennung des Mediums kennt die Verwaltung der Wechselmedien, die über
    // dem Medienleser liegt; sie trägt sich im Programm ein.
    umgebung.MediumKennungLesen = p.MediumKennungVonPfad;
    return umgebung;
}

QString MedienMaske(const QString& mp3TagLesen)
{
    if (mp3TagLesen.size() < 3)
        return {};
    return mp3TagLesen.left(3) + mp3TagLesen[1];
}

IndexEintrag MedienInfosLesen(Programm& p, const QString& pfad, const IndexEintrag& eintrag, const QString& maske,
    bool kommentarZeilenumbrücheBehalten, bool mitGröße, bool mitMedium, const MedienLeseUmgebung& umgebung)
{
    if (maske.size() != 4)
        return eintrag;
    const Art art = ArtBestimmen(pfad, umgebung);
    // Eine Abfrage für Art, Größe und Änderungszeit statt je einer. Wessen
    // Inhalt gelesen wird, der wird gleich geöffnet, und fstat gibt den Stand:
    // ein Weg durch den Pfad statt zweier. Ein Pfad mit "/" am Ende ist nie
    // eine Datei: stat und open nennen ihn einen Ordner oder scheitern.
    if (InhaltNötig(art, maske[2] == QLatin1Char('1'))) {
        const LeseDatei datei(pfad);
        return InfosLesen(p, pfad, art, { &datei, nullptr, StandVon(pfad, datei) }, eintrag, maske,
            kommentarZeilenumbrücheBehalten, mitGröße, mitMedium, umgebung);
    }
    return InfosLesen(p, pfad, art, { nullptr, nullptr, DateiStandLesen(pfad) }, eintrag, maske,
        kommentarZeilenumbrücheBehalten, mitGröße, mitMedium, umgebung);
}

IndexEintrag MedienInfosLesen(Programm& p, const QString& pfad, const LeseDatei& datei, const IndexEintrag& eintrag,
    const QString& maske, bool kommentarZeilenumbrücheBehalten, bool mitGröße, bool mitMedium,
    const MedienLeseUmgebung& umgebung)
{
    if (maske.size() != 4)
        return eintrag;
    return InfosLesen(p, pfad, ArtBestimmen(pfad, umgebung), { &datei, nullptr, StandVon(pfad, datei) }, eintrag,
        maske, kommentarZeilenumbrücheBehalten, mitGröße, mitMedium, umgebung);
}

IndexEintrag MedienInfosLesen(Programm& p, const QString& pfad, const QByteArray& bytes, const DateiStand& stand,
    const IndexEintrag& eintrag, const QString& maske, bool kommentarZeilenumbrücheBehalten, bool mitGröße,
    bool mitMedium, const MedienLeseUmgebung& umgebung)
{
    if (maske.size() != 4)
        return eintrag;
    return AusSpeicherLesen(bytes, [&](Bytequelle& speicher) {
        return MedienInfosLesen(p, pfad, speicher, stand, eintrag, maske, kommentarZeilenumbrücheBehalten, mitGröße,
            mitMedium, umgebung);
    });
}

IndexEintrag MedienInfosLesen(Programm& p, const QString& pfad, Bytequelle& quelle, const DateiStand& stand,
    const IndexEintrag& eintrag, const QString& maske, bool kommentarZeilenumbrücheBehalten, bool mitGröße,
    bool mitMedium, const MedienLeseUmgebung& umgebung)
{
    if (maske.size() != 4)
        return eintrag;
    return InfosLesen(p, pfad, ArtBestimmen(pfad, umgebung), { nullptr, &quelle, stand }, eintrag, maske,
        kommentarZeilenumbrücheBehalten, mitGröße, mitMedium, umgebung);
}

qint16 MedienInfosEintragen(Programm& p, TagEditorZustand& editor, const QString& pfad, const QString& maske)
{
    if (maske.size() != 4)
        return 0;
    if (maske != u"0000") {
        if (DateiExistiert(pfad)) {
            MedienLeseUmgebung umgebung = MedienLeseUmgebungAus(p);
            umgebung.RohFramesLesen = true; // der Editor nennt die Felder, die er nicht zeigt
            editor.TagEditorEintrag
                = MedienInfosLesen(p, pfad, editor.TagEditorEintrag, maske, false, false, true, umgebung);
        } else {
            editor.TagEditorEintrag = p.konstanten.LeererEintrag;
            editor.TagEditorEintrag.TAG_Gelesen = { 0, 0, 0 };
        }
    }
    if (editor.FelderAnzeigen)
        editor.FelderAnzeigen();
    return -1;
}

IndexEintrag GelesenesInIndexEintrag(const IndexEintrag& imIndex, const IndexEintrag& gelesen)
{
    IndexEintrag e = gelesen;
    e.Tag_ID3v2_Rest.clear();
    e.Datei_AngefordertAnzahl = imIndex.Datei_AngefordertAnzahl;
    e.Datei_AngefordertGespieltAm = imIndex.Datei_AngefordertGespieltAm;
    e.Datei_BenutzerDaten = imIndex.Datei_BenutzerDaten;
    e.Datei_Qualität = imIndex.Datei_Qualität;
    return e;
}
