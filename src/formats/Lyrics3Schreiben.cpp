#include "formats/Lyrics3Schreiben.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Bytes.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Lyrics3.h"
#include "formats/Medien.h"
#include "formats/SicherSchreiben.h"
#include "formats/TagSchreiber.h"

namespace {

QByteArray Ziffern(qint64 zahl, int breite)
{
    return QByteArray::number(zahl).rightJustified(breite, '0');
}

QString NichtGespeichert(const QString& grund, const QString& hinweis)
{
    return QStringLiteral("Der Lyrics-TAG konnte nicht gespeichert werden.\n") + grund + QStringLiteral("\n\n") + hinweis;
}

// Der neue Block und was ihm folgt, aus den Bytes ab dem alten Block. Sie
// müssen noch das zeigen, was das erste Lesen fand (Länge, Block, ID3v1);
// sonst hat sich die Datei dazwischen geändert: nullopt. Die Leser sehen die
// Bytes an ihrem Platz vor dem Dateiende, davor Nullbytes statt der Audiodaten,
// so weit sie zurückschauen: ein Block ohne ID3v1 dahinter, kürzer als ihr
// Fenster am Ende, wäre in den Bytes allein nicht zu finden.
std::optional<QByteArray> BlockAusStand(const IndexEintrag& eintrag, const IndexEintrag& gefunden,
    const GelesenerStand& stand, qint64 länge, qint64 ab, qint64 folgtAb)
{
    if (stand.länge != länge || stand.bytes.size() != länge - ab)
        return std::nullopt;
    const qint64 davor = std::min(ab, Lyrics3Rückblick);
    IndexEintrag jetzt;
    const bool mitBlock = gefunden.TAG_Gelesen[2] == 1;
    const bool wieGefunden = AusSpeicherLesen(QByteArray(davor, '\0') + stand.bytes, [&](Bytequelle& quelle) {
        return Mp3TAGLesenLyrics(quelle, jetzt) && (jetzt.TAG_Gelesen[2] == 1) == mitBlock
            && Mp3tagLesenStr(quelle).isEmpty() == (gefunden.TAG_Gelesen[0] != 1);
    });
    if (!wieGefunden)
        return std::nullopt;
    if (mitBlock
        && (jetzt.Tag_Lyrics_Position != davor + 1 || jetzt.Tag_Lyrics_Größe != gefunden.Tag_Lyrics_Größe
            || jetzt.Tag_Lyrics_Version != gefunden.Tag_Lyrics_Version))
        return std::nullopt;
    return Lyrics3Block(eintrag.Tag_Lyrics_Text, jetzt.Tag_Lyrics_Rest.toLatin1()) + stand.bytes.mid(folgtAb - ab);
}

// Der Stand der Datei, aus dem der Schreiber entscheidet und baut: alle
// Teile, mit Größe und Medium, aus der geöffneten Datei oder, wenn sie ganz
// gelesen ist, aus ihren Bytes.
IndexEintrag StandDerDatei(Programm& p, const QString& pfad, const LeseDatei& datei, const GanzeDatei* ganz)
{
    IndexEintrag f;
    f.TAG_Gelesen[2] = 2;
    const QString maske = QStringLiteral("1111");
    const MedienLeseUmgebung umgebung = MedienLeseUmgebungAus(p);
    if (ganz)
        return MedienInfosLesen(p, pfad, ganz->bytes, ganz->stand(), f, maske, false, true, true, umgebung);
    return MedienInfosLesen(p, pfad, datei, f, maske, false, true, true, umgebung);
}

// Der neue Block ist kürzer als der alte: die Datei wird ohne ihn neu
// geschrieben. Alles dafür stammt aus einem Lesen der ganzen Datei über das
// Öffnen, aus dem der Schreiber entschied: wo der alte Block steht, seine
// übrigen Felder, der ID3v1-Block und was bleibt. Zeigen diese Bytes keinen
// längeren Block mehr, hat ein anderes Programm die Datei dazwischen geändert.
bool KürzerNeuSchreiben(Programm& p, TagEditorZustand& editor, qint32 nummer, const QString& pfad,
    const LeseDatei& datei, const IndexEintrag& eintrag, QString& meldung, TagSchreiber& schreiber)
{
    const QString& hinweis = p.konstanten.DateiFehlerHinweis;
    std::optional<GanzeDatei> ganz = schreiber.ganzLesen(datei);
    if (!ganz)
        return false;
    const IndexEintrag f = StandDerDatei(p, pfad, datei, &*ganz);
    const QByteArray block = Lyrics3Block(eintrag.Tag_Lyrics_Text, f.Tag_Lyrics_Rest.toLatin1());
    if (f.TAG_Gelesen[2] != 1 || block.size() >= f.Tag_Lyrics_Größe)
        return schreiber.geändert();

    GanzeDatei ohne;
    const bool entfernt = Mp3TAGEntfernenLyrics(p, editor, pfad, nummer, *ganz, ohne, false);
    ganz.reset();
    if (!entfernt) {
        meldung = NichtGespeichert(
            QStringLiteral("Der Lyrics-TAG der Datei '") + pfad + QStringLiteral("' konnte nicht entfernt werden."),
            hinweis);
        return false;
    }
    QByteArray& inhalt = ohne.bytes;
    if (f.TAG_Gelesen[0] == 1 && inhalt.size() >= 128)
        inhalt.insert(inhalt.size() - 128, block);
    else
        inhalt += block;
    return schreiber.ersetzen(inhalt, ohne.kennung);
}

} // namespace

QByteArray Lyrics3Block(const QString& text, const QByteArray& übrigeFelder)
{
    static const QByteArray kopf = "LYRICSBEGIN" "IND0000211" "LYR";
    QByteArray lied = Windows1252AusText(text);
    const qint64 platz = std::min<qint64>(99999, 999999 - kopf.size() - 5 - übrigeFelder.size());
    lied.truncate(std::max<qint64>(platz, 0));
    QByteArray block = kopf + Ziffern(lied.size(), 5) + lied + übrigeFelder;
    block += Ziffern(block.size(), 6) + "LYRICS200";
    return block;
}

bool Mp3TAGSpeichernLyrics(Programm& p, TagEditorZustand& editor, qint32 position, QString& meldung,
    const IndexEintrag& eingabe, const TagSchreibenMit& mit, const IndexEintrag* geladen)
{
    meldung.clear();
    const qint32 nummer = TagEditorEintragsnummer(editor, position);
    const QString pfad = TagEditorPfad(p, editor, position);
    const QString& hinweis = p.konstanten.DateiFehlerHinweis;

    if (!DateiExistiert(pfad)) {
        meldung = TagDateiFehltMeldung(QStringLiteral("Lyrics"), pfad);
        return false;
    }

    TagSchreiber schreiber(p, QStringLiteral("Lyrics"), pfad, meldung, mit);
    if (!schreiber.anfangen())
        return false;

    const LeseDatei datei(pfad);
    const IndexEintrag f = StandDerDatei(p, pfad, datei, nullptr);
    // Einen Liedtext, den der Benutzer nicht änderte, behält die Datei, wie
    // sie ihn jetzt hat: ein anderes Programm kann ihn inzwischen geändert haben.
    IndexEintrag eintrag = eingabe;
    if (geladen && eintrag.Tag_Lyrics_Text == geladen->Tag_Lyrics_Text)
        eintrag.Tag_Lyrics_Text = f.Tag_Lyrics_Text;
    const QByteArray block = Lyrics3Block(eintrag.Tag_Lyrics_Text, f.Tag_Lyrics_Rest.toLatin1());
    const bool mitId3v1 = f.TAG_Gelesen[0] == 1;
    const bool mitBlock = f.TAG_Gelesen[2] == 1;
    if (mitBlock && block.size() < f.Tag_Lyrics_Größe)
        return KürzerNeuSchreiben(p, editor, nummer, pfad, datei, eintrag, meldung, schreiber);

    // An Ort und Stelle: der Block und was ihm folgen muss.
    const qint64 länge = DateiGröße(pfad);
    qint64 ab = länge;
    qint64 folgtAb = länge;
    if (mitBlock) {
        ab = qint64(f.Tag_Lyrics_Position) - 1;
        folgtAb = ab + f.Tag_Lyrics_Größe;
    } else if (mitId3v1) {
        ab = folgtAb = länge - 128;
    }
    if (ab < 0 || folgtAb > länge) {
        meldung = TagSpeicherFehlerMeldung(QStringLiteral("Lyrics"), pfad, FehlerMitNummer(5), hinweis);
        return false;
    }
    // Ab dem alten Block bis zum Ende, mit einem Lesen: der neue Block
    // entsteht aus diesen Bytes, und das Schreiben prüft unter der
    // Sperre, dass die Datei sie noch hält.
    const std::optional<GelesenerStand> stand = schreiber.lesen(ab, länge - ab);
    if (!stand)
        return false;
    const std::optional<QByteArray> neu = BlockAusStand(eintrag, f, *stand, länge, ab, folgtAb);
    if (!neu)
        return schreiber.geändert();
    return schreiber.anOrtSchreiben(ab, *neu, *stand, TagSchreiber::Umfang::DarfWachsen);
}
