#include "formats/Entfernen.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Bytes.h"
#include "formats/Id3v1.h"
#include "formats/Medien.h"
#include "formats/SchreibJournal.h"
#include "formats/SicherSchreiben.h"
#include "formats/TagSchreiber.h"
#include "platform/UiPort.h"

#include <optional>

namespace {

// Hält TagEditorPosition auf 0, solange die Datei umgeschrieben wird: die
// Auffrischung des Editors speichert dann nichts in sie. Zurückgesetzt wird
// vor jeder Meldung und spätestens beim Verlassen.
class PositionAussetzen {
public:
    explicit PositionAussetzen(TagEditorZustand& editor) : editor_(editor), gemerkt_(editor.TagEditorPosition)
    {
        editor_.TagEditorPosition = 0;
    }
    ~PositionAussetzen() { zurück(); }
    void zurück()
    {
        if (aktiv_)
            editor_.TagEditorPosition = gemerkt_;
        aktiv_ = false;
    }

private:
    TagEditorZustand& editor_;
    qint32 gemerkt_;
    bool aktiv_ = true;
};

// Was die drei Entferner unterscheidet: ihre Namen in den Meldungen.
struct TagArt {
    QString tag;          // "ID3v1-TAG"
    QString fehlerLücke;  // vor "(Fehler": bei Lyrics ein Leerzeichen
};
const TagArt id3v1 { QStringLiteral("ID3v1-TAG"), QString() };
const TagArt id3v2 { QStringLiteral("ID3v2-TAG"), QString() };
const TagArt lyrics { QStringLiteral("Lyrics-TAG"), QStringLiteral(" ") };

void Hinweis(Programm& p, const QString& text)
{
    p.ui.Meldung(text, MeldungsSymbol::Information);
}
void Warnung(Programm& p, const QString& text)
{
    p.ui.Meldung(text, MeldungsSymbol::Ausrufezeichen);
}

QString NichtEntfernbar(const TagArt& art, const QString& pfad, const QString& grund)
{
    return QStringLiteral("Der ") + art.tag + QStringLiteral(" der Datei '") + pfad
        + QStringLiteral("' kann nicht entfernt werden.\n") + grund;
}

QString NichtAbgeschlossenSatz(const TagArt& art, const QString& pfad)
{
    return QStringLiteral("Die Entfernung des ") + art.tag + QStringLiteral("s der Datei '") + pfad
        + QStringLiteral("' konnte nicht abgeschlossen werden.\n");
}

QString NichtAbgeschlossen(Programm& p, const TagArt& art, const QString& pfad, const Fehler& f)
{
    return NichtAbgeschlossenSatz(art, pfad) + f.beschreibung + art.fehlerLücke + QStringLiteral("(Fehler ")
        + QString::number(f.nummer) + QStringLiteral(").\n\n") + p.konstanten.DateiFehlerHinweis;
}

QString Geändert(const TagArt& art, const QString& pfad)
{
    return QStringLiteral("Die Datei '") + pfad
        + QStringLiteral("' wurde inzwischen von einem anderen Programm geändert. Der ") + art.tag
        + QStringLiteral(" wurde nicht entfernt.");
}

// Schreibt den neuen Inhalt sicher, wenn die Datei noch genau das Gelesene
// hält; meldet sonst oder bei einem Fehler und gibt false zurück.
bool Ersetzen(Programm& p, PositionAussetzen& position, const TagArt& art, const QString& pfad,
    const QByteArray& inhalt, const DateiKennung& gelesen, const ErsetzenHalt& halt)
{
    const SicherSchreibenErgebnis e = DateiSicherErsetzen(pfad, inhalt, gelesen, halt);
    if (e)
        return true;
    position.zurück();
    if (e.schritt == SicherSchreibenSchritt::Geändert)
        Warnung(p, Geändert(art, pfad));
    else if (e.schritt == SicherSchreibenSchritt::Gesperrt)
        Warnung(p,
            DateiGesperrtMeldung(pfad) + QStringLiteral(" Der ") + art.tag + QStringLiteral(" wurde nicht entfernt."));
    else if (e.schritt == SicherSchreibenSchritt::KeineDatei)
        Warnung(p, KeineDateiMeldung(pfad, e.art) + QStringLiteral(" Der ") + art.tag + QStringLiteral(" wurde nicht entfernt."));
    else if (e.schritt == SicherSchreibenSchritt::FremderVerweis)
        Warnung(p, NichtEntfernbar(art, pfad, e.verweis));
    else if (e.schritt == SicherSchreibenSchritt::Ersetzen)
        Warnung(p, QStringLiteral("Der ") + art.tag + QStringLiteral(" konnte nicht entfernt werden.\nDie Datei '")
                + pfad + QStringLiteral("' konnte nicht ersetzt werden.\n\n") + p.konstanten.DateiFehlerHinweis);
    else
        Warnung(p, NichtAbgeschlossen(p, art, pfad, e.fehler));
    return false;
}

// Lädt die Arbeitskopie des Editors aus der Datei neu und übernimmt sie in den Index.
void EintragNeuLaden(Programm& p, TagEditorZustand& editor, qint32 eintrag, const QString& maske)
{
    if (!p.index.IndexPfade.gültig(eintrag) || !p.index.IndexEintrag.gültig(eintrag))
        return;
    if (MedienInfosEintragen(p, editor, p.index.IndexPfade[eintrag], maske) == -1) {
        p.index.IndexEintrag[eintrag] = GelesenesInIndexEintrag(p.index.IndexEintrag[eintrag], editor.TagEditorEintrag);
        p.index.IndexGeändert = true;
    }
}

void EditorAuffrischen(TagEditorZustand& editor)
{
    if (editor.DateiAuffrischen)
        editor.DateiAuffrischen();
}

enum class Fund { Keiner, Beschädigt, Gelesen };

QString Beschädigt(const TagArt& art)
{
    return QStringLiteral("Der ") + art.tag
        + QStringLiteral(" ist beschädigt oder unvollständig; die Datei bleibt unverändert.");
}

// Der Eintrag, wie ein Entfernen ihn neu liest: alle Teile, Größe und Medium;
// aus der geöffneten Datei oder aus Bytes, die ganz gelesen sind.
IndexEintrag NeuLesen(Programm& p, const QString& pfad, const IndexEintrag& vorher, const LeseDatei& datei)
{
    return MedienInfosLesen(p, pfad, datei, vorher, QStringLiteral("1111"), false, true, true, MedienLeseUmgebungAus(p));
}
IndexEintrag NeuLesen(Programm& p, const QString& pfad, const IndexEintrag& vorher, const GanzeDatei& ganz)
{
    return MedienInfosLesen(p, pfad, ganz.bytes, ganz.stand(), vorher, QStringLiteral("1111"), false, true, true,
        MedienLeseUmgebungAus(p));
}

// Ein abgebrochenes Speichern an Ort und Stelle wird nachgeholt, bevor die
// Datei gelesen wird: sonst entstünde die neue Datei aus halb geschriebenen
// Bytes, und der Eintrag im Journal gälte danach als fremd geändert. Bleibt
// es offen, bleibt auch die Datei, und die Meldung sagt warum.
bool OffenesZuerst(Programm& p, PositionAussetzen& position, const QString& pfad)
{
    QString meldung;
    if (OffenesSchreibenNachholen(p, pfad, meldung))
        return true;
    position.zurück();
    Warnung(p, meldung);
    return false;
}

// Entfernt wird nur ein Tag, den der Leser ganz gelesen hat (Zustand 1); ein
// Kopf, dessen Tag er nicht lesen konnte, sagt nichts Verlässliches über
// dessen Länge.
Fund Id3v2Bereich(const IndexEintrag& e, qint64& anfang, qint64& länge)
{
    if (e.Tag_ID3v2_TAGGröße < 1)
        return Fund::Keiner;
    if (e.TAG_Gelesen[1] != 1)
        return Fund::Beschädigt;
    anfang = std::max<qint64>(e.Tag_ID3v2_Position, 1) - 1;
    länge = e.Tag_ID3v2_TAGGröße;
    return Fund::Gelesen;
}

Fund LyricsBereich(const IndexEintrag& e, qint64& anfang, qint64& länge)
{
    if (e.TAG_Gelesen[2] != 1)
        return Fund::Keiner;
    anfang = std::max<qint64>(e.Tag_Lyrics_Position, 1) - 1;
    länge = e.Tag_Lyrics_Größe;
    return Fund::Gelesen;
}

// Was ID3v2 und Lyrics3 unterscheidet: ihre Namen und welcher Bereich
// (0-basiert, Länge) der Tag ist, wie ihn der frisch gelesene Eintrag zeigt.
struct Entferner {
    const TagArt& art;
    Fund (*bereich)(const IndexEintrag&, qint64& anfang, qint64& länge);
};
const Entferner id3v2Entferner { id3v2, Id3v2Bereich };
const Entferner lyricsEntferner { lyrics, LyricsBereich };

// Auf dem Platz eines Mediums, das fehlt, entfernt keiner etwas (TagMediumPrüfen);
// der Grund lautet wie beim Speichern.
bool MediumDa(Programm& p, PositionAussetzen& position, const TagArt& art, const QString& pfad)
{
    const Fehler fehler = TagMediumPrüfen(pfad);
    if (!fehler)
        return true;
    position.zurück();
    Warnung(p, NichtAbgeschlossenSatz(art, pfad) + TagMediumFehltGrund(fehler, p.konstanten.DateiFehlerHinweis));
    return false;
}

// Jedes Entfernen fragt zuerst, ob es die Datei gibt und ob ihr Medium da ist.
bool DateiDa(Programm& p, TagEditorZustand& editor, PositionAussetzen& position, const TagArt& art,
    const QString& pfad, bool leise)
{
    if (DateiExistiert(pfad))
        return MediumDa(p, position, art, pfad);
    EditorAuffrischen(editor);
    position.zurück();
    if (!leise)
        Hinweis(p, NichtEntfernbar(art, pfad, QStringLiteral("Die Datei existiert nicht.")));
    return false;
}

IndexEintrag EintragVorher(const Programm& p, qint32 eintrag)
{
    return p.index.IndexEintrag.gültig(eintrag) ? p.index.IndexEintrag[eintrag] : p.konstanten.LeererEintrag;
}

void EintragSetzen(Programm& p, qint32 eintrag, const IndexEintrag& neu)
{
    if (p.index.IndexEintrag.gültig(eintrag))
        p.index.IndexEintrag[eintrag] = neu;
}

// Der frisch gelesene Eintrag zeigt keinen ganz gelesenen Tag: die Meldung dazu.
void OhneTagMelden(Programm& p, PositionAussetzen& position, const TagArt& art, const QString& pfad, Fund fund,
    bool leise)
{
    position.zurück();
    if (fund == Fund::Beschädigt)
        Warnung(p, NichtEntfernbar(art, pfad, Beschädigt(art)));
    else if (!leise)
        Hinweis(p, NichtEntfernbar(art, pfad, QStringLiteral("Diese enthält keinen ") + art.tag + QStringLiteral(".")));
}

// Schneidet den Tag aus Bytes, die ganz gelesen sind: der Eintrag wird aus
// genau diesen Bytes neu gelesen und sagt, welcher Bereich der Tag ist.
// Geschnitten wird nur ein Tag, der ganz in ihnen liegt: was über ihr Ende
// zeigt, ist nicht der Tag, und dahinter läge Audio. Das Ergebnis trägt die
// Kennung des Gelesenen, gegen die das Ersetzen prüft.
std::optional<GanzeDatei> TagAusBytesSchneiden(Programm& p, PositionAussetzen& position, const Entferner& e,
    const QString& pfad, qint32 eintrag, const GanzeDatei& ganz, bool leise)
{
    const IndexEintrag neu = NeuLesen(p, pfad, EintragVorher(p, eintrag), ganz);
    EintragSetzen(p, eintrag, neu);
    qint64 anfang = 0;
    qint64 länge = 0;
    if (const Fund fund = e.bereich(neu, anfang, länge); fund != Fund::Gelesen) {
        OhneTagMelden(p, position, e.art, pfad, fund, leise);
        return std::nullopt;
    }
    const QByteArray& alles = ganz.bytes;
    if (anfang < 0 || länge < 1 || länge > alles.size() - anfang) {
        position.zurück();
        Warnung(p, NichtEntfernbar(e.art, pfad, Beschädigt(e.art)));
        return std::nullopt;
    }
    return GanzeDatei { alles.left(anfang) + alles.mid(anfang + länge), ganz.kennung };
}

// Liest die Datei und schneidet den Tag aus ihr, einmal geöffnet: erst so
// weit, wie der Eintrag es braucht, und nur mit einem Tag ganz. Ein
// abgebrochenes Speichern an Ort und Stelle wird vorher nachgeholt.
std::optional<GanzeDatei> DateiLesenUndSchneiden(Programm& p, TagEditorZustand& editor, PositionAussetzen& position,
    const Entferner& e, const QString& pfad, qint32 eintrag, bool leise)
{
    if (!DateiDa(p, editor, position, e.art, pfad, leise) || !OffenesZuerst(p, position, pfad))
        return std::nullopt;
    const LeseDatei datei(pfad);
    const IndexEintrag neu = NeuLesen(p, pfad, EintragVorher(p, eintrag), datei);
    qint64 anfang = 0;
    qint64 länge = 0;
    if (const Fund fund = e.bereich(neu, anfang, länge); fund != Fund::Gelesen) {
        EintragSetzen(p, eintrag, neu);
        OhneTagMelden(p, position, e.art, pfad, fund, leise);
        return std::nullopt;
    }
    // Geschnitten wird aus genau den Bytes, die auch den Eintrag geben.
    Fehler fehler;
    const std::optional<GanzeDatei> ganz = DateiGanzLesen(datei, fehler);
    if (!ganz) {
        EintragSetzen(p, eintrag, neu);
        position.zurück();
        Warnung(p, NichtAbgeschlossen(p, e.art, pfad, fehler));
        return std::nullopt;
    }
    return TagAusBytesSchneiden(p, position, e, pfad, eintrag, *ganz, leise);
}

// Der Weg über den Pfad: nurZurückgeben gibt die Bytes ohne den Tag in
// inhalt zurück, sonst wird die Datei ersetzt und der Eintrag neu geladen.
bool ÜberDenPfad(Programm& p, TagEditorZustand& editor, const Entferner& e, const QString& pfad, qint32 eintrag,
    bool nurZurückgeben, QByteArray& inhalt, bool leise, const ErsetzenHalt& halt)
{
    inhalt.clear();
    PositionAussetzen position(editor);
    std::optional<GanzeDatei> ohne = DateiLesenUndSchneiden(p, editor, position, e, pfad, eintrag, leise);
    if (!ohne)
        return false;
    if (nurZurückgeben) {
        inhalt = std::move(ohne->bytes);
        return true;
    }
    if (!Ersetzen(p, position, e.art, pfad, ohne->bytes, ohne->kennung, halt))
        return false;
    position.zurück();
    EintragNeuLaden(p, editor, eintrag, QStringLiteral("0111"));
    return true;
}

// Der Weg über die Bytes, die ein Schreiber schon gelesen hat (und vorher
// nachgeholt hat): nur zurückgeben, die Datei bleibt.
bool AusDenBytes(Programm& p, TagEditorZustand& editor, const Entferner& e, const QString& pfad, qint32 eintrag,
    const GanzeDatei& datei, GanzeDatei& ohneTag, bool leise)
{
    ohneTag = {};
    PositionAussetzen position(editor);
    if (!DateiDa(p, editor, position, e.art, pfad, leise))
        return false;
    std::optional<GanzeDatei> ohne = TagAusBytesSchneiden(p, position, e, pfad, eintrag, datei, leise);
    if (!ohne)
        return false;
    ohneTag = std::move(*ohne);
    return true;
}

} // namespace

bool TAGEntfernen(Programm& p, TagEditorZustand& editor, const QString& pfad, bool leise, const ErsetzenHalt& halt)
{
    PositionAussetzen position(editor);
    if (!DateiDa(p, editor, position, id3v1, pfad, leise) || !OffenesZuerst(p, position, pfad))
        return false;

    // Einmal geöffnet: erst nur das Ende; hat es einen Block, die ganze Datei,
    // und geschnitten wird nach dem, was diese Bytes zeigen.
    const LeseDatei datei(pfad);
    bool mitBlock = false;
    if (datei.offen() && datei.istDatei()) {
        Bytequelle ende(datei.fd(), datei.größe());
        mitBlock = !Mp3tagLesenStr(ende).isEmpty();
    }
    std::optional<GanzeDatei> ganz;
    if (mitBlock) {
        Fehler fehler;
        ganz = DateiGanzLesen(datei, fehler);
        if (!ganz) {
            position.zurück();
            Warnung(p, NichtAbgeschlossen(p, id3v1, pfad, fehler));
            return false;
        }
        mitBlock = ganz->bytes.size() >= 128 && ganz->bytes.sliced(ganz->bytes.size() - 128).startsWith("TAG");
    }
    if (!mitBlock) {
        EditorAuffrischen(editor);
        position.zurück();
        if (!leise)
            Hinweis(p, NichtEntfernbar(id3v1, pfad, QStringLiteral("Diese enthält keinen ID3v1-TAG.")));
        return false;
    }

    if (!Ersetzen(p, position, id3v1, pfad, ganz->bytes.left(ganz->bytes.size() - 128), ganz->kennung, halt))
        return false;
    position.zurück();
    EintragNeuLaden(p, editor, TagEditorEintragsnummer(editor, editor.TagEditorPosition), QStringLiteral("1010"));
    return true;
}

bool Mp3TAGEntfernenV2(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    bool nurZurückgeben, QByteArray& inhalt, bool leise, const ErsetzenHalt& halt)
{
    return ÜberDenPfad(p, editor, id3v2Entferner, pfad, eintrag, nurZurückgeben, inhalt, leise, halt);
}

bool Mp3TAGEntfernenV2(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    const GanzeDatei& datei, GanzeDatei& ohneTag, bool leise)
{
    return AusDenBytes(p, editor, id3v2Entferner, pfad, eintrag, datei, ohneTag, leise);
}

bool Mp3TAGEntfernenLyrics(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    bool nurZurückgeben, QByteArray& inhalt, bool leise, const ErsetzenHalt& halt)
{
    return ÜberDenPfad(p, editor, lyricsEntferner, pfad, eintrag, nurZurückgeben, inhalt, leise, halt);
}

bool Mp3TAGEntfernenLyrics(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    const GanzeDatei& datei, GanzeDatei& ohneTag, bool leise)
{
    return AusDenBytes(p, editor, lyricsEntferner, pfad, eintrag, datei, ohneTag, leise);
}
