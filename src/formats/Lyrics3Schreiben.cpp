#include "formats/Lyrics3Schreiben.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Ape.h"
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

// Der Schluss der Datei, den der Schreiber neu ordnet: ab dem alten Block
// oder dem APE-Tag, was zuerst steht (ohne beide ab dem ID3v1-Block oder dem
// Ende), bis zum Ende. Der neue Block kommt vor ein APE-Tag: so steht es
// weiter vor dem ID3v1-Block oder am Ende, wo die Leser es suchen, und der
// eigene Leser findet den Block vor ihm. Ein alter Block fällt weg, wo er
// stand, vor oder hinter dem APE-Tag; das APE-Tag und der ID3v1-Block bleiben
// Byte für Byte. Alle Stellen 0-basiert.
struct Schluss {
    qint64 ab = 0;
    std::optional<ApeTag> ape;
    qint64 folgtAb = 0; // hinter Block und APE-Tag: der ID3v1-Block oder das Ende

    Schluss verschoben(qint64 um) const
    {
        Schluss s = *this;
        s.ab += um;
        s.folgtAb += um;
        if (s.ape)
            s.ape->anfang += um;
        return s;
    }
    bool operator==(const Schluss& b) const
    {
        return ab == b.ab && folgtAb == b.folgtAb && ape.has_value() == b.ape.has_value()
            && (!ape || (ape->anfang == b.ape->anfang && ape->länge == b.ape->länge));
    }
};

// Der Schluss, wie ihn der Block zeigt, den der Leser in denselben Bytes fand (f).
Schluss SchlussFinden(Bytequelle& quelle, const IndexEintrag& f)
{
    const Lyrics3Platz platz = Lyrics3PlatzFinden(quelle);
    Schluss s { platz.blockEnde, platz.ape, platz.blockEnde };
    if (f.TAG_Gelesen[2] == 1) {
        const qint64 anfang = qint64(f.Tag_Lyrics_Position) - 1;
        s.ab = anfang;
        // Endet der Block vor dem ID3v1-Block oder am Ende, kann ein APE-Tag
        // vor ihm stehen (ein anderes Programm schrieb ihn dahinter).
        if (anfang + f.Tag_Lyrics_Größe == platz.blockEnde)
            s.ape = ApeTagVor(quelle, anfang);
    }
    if (s.ape)
        s.ab = std::min(s.ab, s.ape->anfang);
    return s;
}

// Der neue Schluss aus dem neuen Block und den Bytes ab s.ab.
QByteArray NeuerSchluss(const QByteArray& block, const Schluss& s, const QByteArray& bytes)
{
    QByteArray neu = block;
    if (s.ape)
        neu += bytes.mid(s.ape->anfang - s.ab, s.ape->länge);
    neu += bytes.mid(s.folgtAb - s.ab);
    return neu;
}

// Ob der neue Block nicht an Ort und Stelle geschrieben werden kann: er ist
// kürzer als der alte (die Datei schrumpfte), oder was sich mit ihm ändert
// (ein großes APE-Tag rückt mit), ist mehr, als das Journal hält.
bool GanzNeu(const IndexEintrag& f, qint64 blockGröße, const Schluss& s, qint64 länge)
{
    const bool kürzer = f.TAG_Gelesen[2] == 1 && blockGröße < f.Tag_Lyrics_Größe;
    const qint64 neu = blockGröße + (s.ape ? s.ape->länge : 0) + (länge - s.folgtAb);
    return kürzer || neu > TagGrößterBereichAnOrt();
}

// Der neue Schluss aus den Bytes ab dem Anfang des alten (stand). Sie müssen
// noch das zeigen, was das erste Lesen fand (Länge, Block, APE-Tag, ID3v1);
// sonst hat sich die Datei dazwischen geändert: nullopt. Die Leser sehen die
// Bytes an ihrem Platz vor dem Dateiende, davor Nullbytes statt der Audiodaten,
// so weit sie zurückschauen: ein Block ohne ID3v1 dahinter, kürzer als ihr
// Fenster am Ende, wäre in den Bytes allein nicht zu finden.
std::optional<QByteArray> SchlussAusStand(const QString& text, const IndexEintrag& gefunden, const Schluss& geplant,
    const GelesenerStand& stand, qint64 länge)
{
    const qint64 ab = geplant.ab;
    if (stand.länge != länge || stand.bytes.size() != länge - ab)
        return std::nullopt;
    const qint64 davor = std::min(ab, Lyrics3Rückblick);
    IndexEintrag jetzt;
    const bool mitBlock = gefunden.TAG_Gelesen[2] == 1;
    std::optional<Schluss> s;
    AusSpeicherLesen(QByteArray(davor, '\0') + stand.bytes, [&](Bytequelle& quelle) {
        if (Mp3TAGLesenLyrics(quelle, jetzt) && (jetzt.TAG_Gelesen[2] == 1) == mitBlock
            && Mp3tagLesenStr(quelle).isEmpty() == (gefunden.TAG_Gelesen[0] != 1))
            s = SchlussFinden(quelle, jetzt).verschoben(ab - davor);
    });
    if (!s || !(*s == geplant))
        return std::nullopt;
    if (mitBlock
        && (jetzt.Tag_Lyrics_Position + ab - davor != gefunden.Tag_Lyrics_Position
            || jetzt.Tag_Lyrics_Größe != gefunden.Tag_Lyrics_Größe
            || jetzt.Tag_Lyrics_Version != gefunden.Tag_Lyrics_Version))
        return std::nullopt;
    return NeuerSchluss(Lyrics3Block(text, jetzt.Tag_Lyrics_Rest.toLatin1()), geplant, stand.bytes);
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

// Der neue Block passt nicht an Ort und Stelle (GanzNeu): die Datei wird ohne
// den alten neu geschrieben, der neue an seinem Platz. Alles dafür stammt aus
// einem Lesen der ganzen Datei über das Öffnen, aus dem der Schreiber
// entschied: wo der alte Block steht, seine übrigen Felder, das APE-Tag, der
// ID3v1-Block und was bleibt. Verlangen diese Bytes kein neues Schreiben mehr,
// hat ein anderes Programm die Datei dazwischen geändert.
bool GanzNeuSchreiben(Programm& p, TagEditorZustand& editor, qint32 nummer, const QString& pfad,
    const LeseDatei& datei, const IndexEintrag& eintrag, QString& meldung, TagSchreiber& schreiber)
{
    const QString& hinweis = p.konstanten.DateiFehlerHinweis;
    std::optional<GanzeDatei> ganz = schreiber.ganzLesen(datei);
    if (!ganz)
        return false;
    const IndexEintrag f = StandDerDatei(p, pfad, datei, &*ganz);
    const QByteArray block = Lyrics3Block(eintrag.Tag_Lyrics_Text, f.Tag_Lyrics_Rest.toLatin1());
    const Schluss s = AusSpeicherLesen(ganz->bytes, [&](Bytequelle& quelle) { return SchlussFinden(quelle, f); });
    if (!GanzNeu(f, block.size(), s, ganz->bytes.size()))
        return schreiber.geändert();

    GanzeDatei ohne;
    if (f.TAG_Gelesen[2] == 1) {
        const bool entfernt = Mp3TAGEntfernenLyrics(p, editor, pfad, nummer, *ganz, ohne, false);
        ganz.reset();
        if (!entfernt) {
            meldung = NichtGespeichert(
                QStringLiteral("Der Lyrics-TAG der Datei '") + pfad + QStringLiteral("' konnte nicht entfernt werden."),
                hinweis);
            return false;
        }
    } else {
        ohne = std::move(*ganz);
        ganz.reset();
    }
    QByteArray& inhalt = ohne.bytes;
    const qint64 stelle = AusSpeicherLesen(inhalt, [](Bytequelle& quelle) {
        const Lyrics3Platz platz = Lyrics3PlatzFinden(quelle);
        return platz.ape ? platz.ape->anfang : platz.blockEnde;
    });
    inhalt.insert(stelle, block);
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
    // Was die Datei am Ende hält, aus demselben Öffnen; lässt sie sich nicht
    // lesen, sagt das Lesen der ganzen Datei warum.
    if (!datei.offen() || !datei.istDatei())
        return GanzNeuSchreiben(p, editor, nummer, pfad, datei, eintrag, meldung, schreiber);
    const qint64 länge = datei.größe();
    const Schluss s = [&] {
        Bytequelle quelle(datei.fd(), länge);
        return SchlussFinden(quelle, f);
    }();
    if (s.ab < 0 || s.folgtAb > länge || s.ab > s.folgtAb) {
        meldung = TagSpeicherFehlerMeldung(QStringLiteral("Lyrics"), pfad, FehlerMitNummer(5), hinweis);
        return false;
    }
    if (GanzNeu(f, block.size(), s, länge))
        return GanzNeuSchreiben(p, editor, nummer, pfad, datei, eintrag, meldung, schreiber);

    // An Ort und Stelle, ab dem alten Block oder dem APE-Tag bis zum Ende, mit
    // einem Lesen: der neue Schluss entsteht aus diesen Bytes, und das
    // Schreiben prüft unter der Sperre, dass die Datei sie noch hält.
    const std::optional<GelesenerStand> stand = schreiber.lesen(s.ab, länge - s.ab);
    if (!stand)
        return false;
    const std::optional<QByteArray> neu = SchlussAusStand(eintrag.Tag_Lyrics_Text, f, s, *stand, länge);
    if (!neu)
        return schreiber.geändert();
    return schreiber.anOrtSchreiben(s.ab, *neu, *stand, TagSchreiber::Umfang::DarfWachsen);
}
