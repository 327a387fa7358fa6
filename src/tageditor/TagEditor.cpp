#include "tageditor/TagEditor.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/Medien.h"
#include "formats/SchreibJournal.h"
#include "index/Dateisuche.h"
#include "index/Listenpflege.h"
#include "index/Wechselmedien.h"
#include "platform/UiPort.h"
#include "search/Ergebnisliste.h"
#include "tageditor/Ablehnungen.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFelder.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Der Index hält keine rohen Frames (Bilder kosten sonst je Eintrag ihre Größe im
// Speicher); nur die Arbeitskopie des Editors kennt sie, der Schreiber liest sie
// ohnehin frisch aus der Datei.
IndexEintrag IndexEintragOhneRoheFrames(IndexEintrag e)
{
    e.Tag_ID3v2_Rest.clear();
    return e;
}

qint32 Positionen(const Programm& p)
{
    return qint32(p.tagEditor.TagEditorPositionen.obergrenze());
}

void FensterVerbergen(TagEditorFenster& f)
{
    f.sichtbar = false;
    if (f.Verbergen)
        f.Verbergen();
}

// Von einer Datei, deren abgebrochenes Speichern aussteht, kommt kein Tag in
// den Editor: die Seiten zeigen den Eintrag aus dem Index, gesperrt wie bei
// einer fehlenden Datei, denn jeder Schreiber lehnte sie ab. Gelesen wird nur
// der Kopf der MPEG-Frames für die Datei-Infos (der Index hält Version und
// Layer nicht); in die Frames schreibt kein Tag-Schreiber.
void UnvollendeteDateiZeigen(Programm& p, TagEditorFenster& f, IndexEintrag& eintrag, const QString& pfad,
    const QString& maske, bool neuAufbauen)
{
    SeitenLeeren(f, maske);
    MedienInfosEintragen(p, f, eintrag, pfad, QStringLiteral("0010"), neuAufbauen);
    f.cmdTAGSpeichernAktiv = false;
    f.cmdTagSpeichernV2Aktiv = false;
    f.cmdTAGSpeichernLyricsAktiv = false;
    f.txtLiedertextGesperrt = true;
    f.fraOptionenAktiv = { false, false, false };
}

// Einmal, wenn die Datei gezeigt wird; nicht wieder beim Auffrischen derselben.
void UnvollendetMelden(Programm& p, TagEditorFenster& f)
{
    if (f.SpeichernUnvollendet.isEmpty()) {
        f.SpeichernUnvollendetGemeldet.clear();
        return;
    }
    if (f.SpeichernUnvollendetGemeldet == f.txtDateinameTipp)
        return;
    f.SpeichernUnvollendetGemeldet = f.txtDateinameTipp;
    // Erst die Datei, um die es geht, dann die Meldung: der Benutzer liest sie
    // nicht über der vorigen.
    if (f.sichtbar && f.StandZeigen)
        f.StandZeigen();
    p.ui.Meldung(f.SpeichernUnvollendet, MeldungsSymbol::Ausrufezeichen);
}

// Die Zeile der Ergebnisliste und die Beschreibung folgen einem Eintrag, den
// der Editor geändert hat, sofort.
void ZeileNachziehen(Programm& p, qint32 e)
{
    ListeZeilenAktualisieren(p, p.ergebnisliste, e, e);
    if (p.ergebnisliste.auswahlAnzeigen)
        p.ergebnisliste.auswahlAnzeigen();
}

// TAGAnzeigeInfosSpeichern für eine Handlung, die mehrere Teile speichert
// und ihre Ablehnungen am Ende einmal meldet. leereAuslassen: ein leerer
// Teil, den die Datei nicht hat, wird nicht geschrieben.
TeilSpeichernErgebnis Speichern(
    Programm& p, TagEditorFenster& f, TagTeil teil, bool leereAuslassen, Ablehnungen& abgelehnt);

// Wie das automatische Speichern der gezeigten Datei ausging. Abgebrochen:
// der Benutzer brach die Frage nach dem Medium ab; nichts davon ist
// gespeichert, was danach an der Reihe war.
enum class Automatisch { Gespeichert, Abgelehnt, Abgebrochen };

// Jeder angekreuzte Teil wird versucht, auch nach einem abgelehnten; nur
// nach einer Sperre nicht mehr (Ablehnungen::Gesperrt), und nach einer
// abgebrochenen Frage nach dem Medium keiner mehr: sie gilt dem ganzen
// Vorgang, nicht einem Teil.
Automatisch AutomatischSpeichern(Programm& p, TagEditorFenster& f, Ablehnungen& abgelehnt)
{
    Automatisch ausgang = Automatisch::Gespeichert;
    // Jeder Knopf wird erst gefragt, wenn sein Teil an der Reihe ist: ein
    // Speichern liest zurück und setzt die Knöpfe neu.
    const auto speichern = [&](bool angekreuzt, bool knopf, TagTeil teil) {
        if (!angekreuzt || !knopf || ausgang == Automatisch::Abgebrochen)
            return;
        switch (Speichern(p, f, teil, true, abgelehnt)) {
        case TeilSpeichernErgebnis::Gescheitert: ausgang = Automatisch::Abgelehnt; break;
        case TeilSpeichernErgebnis::Abgebrochen: ausgang = Automatisch::Abgebrochen; break;
        case TeilSpeichernErgebnis::Geschrieben:
        case TeilSpeichernErgebnis::Übergangen: break;
        }
    };
    speichern(f.chkAutomatischSpeichern, f.cmdTAGSpeichernAktiv, TagTeil::ID3v1);
    speichern(f.chkAutomatischSpeichernV2, f.cmdTagSpeichernV2Aktiv, TagTeil::ID3v2);
    speichern(f.chkAutomatischSpeichernLyrics, f.cmdTAGSpeichernLyricsAktiv, TagTeil::Lyrics3);
    return ausgang;
}

// Beim Schließen führt eine Frage aus einer Datei, deren Speichern
// abgelehnt wird (ihr Tag ist nicht lesbar, sie ist schreibgeschützt) oder
// deren Medium der Benutzer nicht einlegt: sonst käme er nur heraus, indem
// er "Automatisch speichern" abwählt. Verworfen wird nur, was der Editor
// nicht speichern konnte.
bool VerwerfenBestätigt(Programm& p, const Ablehnungen& abgelehnt, Automatisch ausgang)
{
    QStringList teile;
    if (const QString grund = abgelehnt.Meldung(p); !grund.isEmpty())
        teile << grund;
    if (ausgang == Automatisch::Abgebrochen)
        teile << QStringLiteral("Sie haben den Speicher-Vorgang abgebrochen.");
    teile << QStringLiteral("Möchten Sie den TAG-Editor trotzdem schließen und die nicht gespeicherten "
                            "Änderungen verwerfen?");
    return p.ui.Meldung(teile.join(QStringLiteral("\n\n")),
               abgelehnt.leer() ? MeldungsSymbol::Frage : MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 2)
        == Antwort::Ja;
}

} // namespace

void TagEditorAnzeigeEinrichten(Programm& p, TagEditorFenster& f)
{
    TagEditorZustand& editor = p.tagEditor;
    // Die Entferner haben die Arbeitskopie schon neu gelesen; ihre Position
    // steht während der Arbeit auf 0, die Datei nennt die gewählte Zeile.
    editor.FelderAnzeigen = [&p, &f] {
        TagEditorZustand& z = p.tagEditor;
        const QString pfad = TagEditorPfad(p, z, f.txtDateinameGewählt + 1);
        const std::array<quint8, 3>& s = z.TagEditorEintrag.TAG_Gelesen;
        // Der entfernte Teil steht jetzt als "keiner" da: seine Felder leeren.
        const auto zeichen = [](bool leeren) { return leeren ? QLatin1Char('1') : QLatin1Char('0'); };
        const QString maske = QString() + zeichen(s[0] == 2) + zeichen(s[1] == 2) + QLatin1Char('0')
            + zeichen(s[2] == 2);
        SeitenLeeren(f, maske);
        MedienInfosEintragen(p, f, z.TagEditorEintrag, pfad, QStringLiteral("0000"), false);
        // Was die Datei nicht mehr hat, gilt auch als geladen nicht mehr: ein
        // Wert, den der Benutzer danach wieder einträgt, ist eine Änderung.
        for (int k = 1; k <= 3; ++k)
            if (s[size_t(k - 1)] == 2)
                TagDatenLeeren(z.TagEditorGeladen, k);
    };
    editor.DateiAuffrischen = [&p, &f] { DateiWählen(p, f); };
}

void TagEditorStarten(Programm& p, TagEditorFenster& f, const Feld<qint32>& einträge)
{
    TagEditorZustand& editor = p.tagEditor;
    const qsizetype n = einträge.obergrenze();
    editor.TagEditorPositionen = Feld<qint32>(n);
    f.txtDateiname.clear();
    f.txtDateinameGewählt = -1;
    for (qsizetype i = 1; i <= n; ++i) {
        editor.TagEditorPositionen[i] = einträge[i];
        f.txtDateiname << (p.index.IndexPfade.gültig(einträge[i]) ? DateinameVonPfad(p.index.IndexPfade[einträge[i]])
                                                                  : QString());
    }
    GenreKombisFüllen(p, f);

    EinstellungenZustand& e = p.einstellungen;
    if (e.strEinstellungenAutoTagAktuell.isEmpty() && e.AutoTagLeer != 1 && !e.AutoTagFormate.leer())
        e.strEinstellungenAutoTagAktuell = e.AutoTagFormate[1];

    editor.TagEditorPosition = 0;
    TagEditorAnzeigeEinrichten(p, f);
    f.SpeichernUnvollendetGemeldet.clear();
    f.DateiGezeigt = false;
    f.sichtbar = false;
    if (n < 1)
        return;
    f.txtDateinameGewählt = 0;
    // Das Laden der ersten Datei liest die Laufwerke für sich; im offenen
    // Editor liest jede Handlung sie neu (ein Stick kommt und geht, während
    // das Fenster offen ist).
    DateiWählen(p, f);

    f.chkAutomatischSpeichern = e.intEinstellungenTAGAutomatischSpeichern == 1;
    f.chkAutomatischSpeichernV2 = e.intEinstellungenTAGAutomatischSpeichernV2 == 1;
    f.chkAutomatischSpeichernLyrics = e.intEinstellungenTAGAutomatischSpeichernLyrics == 1;

    if (!f.DateiGezeigt)
        return;
    f.sichtbar = true;
    if (f.Zeigen)
        f.Zeigen();
}

ZeigenErgebnis TagEditorEintragZeigen(
    Programm& p, TagEditorFenster& f, qint32 position, const QString& maske, bool neuAufbauen)
{
    TagEditorZustand& editor = p.tagEditor;
    const qint32 e = TagEditorEintragsnummer(editor, position);
    if (!p.index.EintragGültig(e))
        return ZeigenErgebnis::Übersprungen;
    switch (DateiNichtVerfügbarPrüfen(p, e, false)) {
    case NichtVerfügbarAntwort::Weiter: break;
    case NichtVerfügbarAntwort::Abbrechen: return ZeigenErgebnis::Abgebrochen;
    default: return ZeigenErgebnis::Übersprungen;
    }

    f.TagEditorLädt = true;
    editor.TagEditorPosition = position;
    const QString pfad = p.index.IndexPfade[e];
    f.txtDateinameTipp = pfad;

    // Ein abgebrochenes Speichern dieser Datei wird nachgeholt, bevor sie
    // gelesen wird: ein neuer Tag entsteht nie aus einer halb geschriebenen
    // Datei (AutoTAG und die Funktionen zeigen jede Datei hier). Lässt es sich
    // nicht nachholen, kommt nichts aus der Datei in den Editor oder den Index.
    f.SpeichernUnvollendet.clear();
    if (maske != u"0000") {
        if (const Fehler grund = SchreibJournalNachholen(p, pfad))
            f.SpeichernUnvollendet
                = OrtSchreibenMeldung({}, pfad, { OrtSchreibenFehlschlag::Unvollendet, grund }, {});
    }
    IndexEintrag kopie = p.index.IndexEintrag[e];
    if (!f.SpeichernUnvollendet.isEmpty()) {
        UnvollendeteDateiZeigen(p, f, kopie, pfad, maske, neuAufbauen);
        editor.TagEditorEintrag = kopie;
        editor.TagEditorGeladen = kopie;
    } else if (MedienInfosEintragen(p, f, kopie, pfad, maske, neuAufbauen)) {
        kopie.Tag_ID3v1_Kommentar = TextBereinigen(kopie.Tag_ID3v1_Kommentar, false);
        editor.TagEditorEintrag = kopie;
        editor.TagEditorGeladen = kopie;
        // Eine fehlende Datei hat nichts gelesen: der Eintrag im Index bleibt
        // mit allem, was nur dort steht (Medium, Abspielzahl, Notizen).
        if (DateiOderTrackExistiert(p, pfad)) {
            p.index.IndexEintrag[e] = IndexEintragOhneRoheFrames(kopie);
            p.index.IndexGeändert = true;
        }
    }

    f.txtDateinameGewählt = position - 1;
    f.cmdVorherigerAktiv = f.txtDateinameGewählt > 0;
    f.cmdNächsterAktiv = f.txtDateinameGewählt < f.txtDateiname.size() - 1;
    f.TagEditorLädt = false;
    return ZeigenErgebnis::Gezeigt;
}

void DateiWählen(Programm& p, TagEditorFenster& f)
{
    const LaufwerkeEinmalLesen laufwerke(p);
    if (f.TagEditorLädt)
        return;
    // Lehnt ein Schreiber das automatische Speichern ab oder bricht der
    // Benutzer die Frage nach dem Medium ab, bleibt die Datei gezeigt, mit
    // dem, was der Benutzer eintrug: er kann es noch einmal versuchen, von
    // Hand speichern oder ohne Speichern weitergehen.
    const qint32 position = p.tagEditor.TagEditorPosition;
    if (position != 0 && !AutomatischSpeichern(p, f)) {
        f.txtDateinameGewählt = position - 1;
        return;
    }
    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;

    const qint32 n = Positionen(p);
    for (qint32 i = std::max(f.txtDateinameGewählt + 1, 1); i <= n; ++i) {
        switch (TagEditorEintragZeigen(p, f, i, QStringLiteral("1111"), false)) {
        case ZeigenErgebnis::Gezeigt:
            f.DateiGezeigt = true;
            UnvollendetMelden(p, f);
            return;
        case ZeigenErgebnis::Übersprungen:
            if (i < n)
                continue;
            [[fallthrough]];
        case ZeigenErgebnis::Abgebrochen:
            f.DateiGezeigt = false;
            FensterVerbergen(f);
            return;
        }
    }
}

void VorherigeDateiWählen(Programm& p, TagEditorFenster& f)
{
    if (f.txtDateinameGewählt <= 0)
        return;
    --f.txtDateinameGewählt;
    DateiWählen(p, f);
}

void NächsteDateiWählen(Programm& p, TagEditorFenster& f)
{
    if (f.txtDateinameGewählt >= f.txtDateiname.size() - 1)
        return;
    ++f.txtDateinameGewählt;
    DateiWählen(p, f);
}

bool AutomatischSpeichern(Programm& p, TagEditorFenster& f)
{
    Ablehnungen abgelehnt;
    const Automatisch ausgang = AutomatischSpeichern(p, f, abgelehnt);
    abgelehnt.Melden(p);
    return ausgang == Automatisch::Gespeichert;
}

void AllesSpeichern(Programm& p, TagEditorFenster& f)
{
    // Ein Teil, den die Datei nicht hat und dessen Felder leer sind, hat
    // nichts zu speichern.
    Ablehnungen abgelehnt;
    if (f.cmdTAGSpeichernAktiv && f.cmdTagSpeichernV2Aktiv && f.cmdTAGSpeichernLyricsAktiv) {
        Speichern(p, f, TagTeil::Alle, true, abgelehnt);
    } else {
        // Jeder Aufruf liest zurück und setzt die Knöpfe neu: jeder Knopf
        // wird erst gefragt, wenn sein Teil an der Reihe ist. Eine
        // abgebrochene Frage nach dem Medium beendet das Ganze.
        bool abgebrochen = false;
        const auto speichern = [&](bool knopf, TagTeil teil) {
            if (knopf && !abgebrochen)
                abgebrochen = Speichern(p, f, teil, true, abgelehnt) == TeilSpeichernErgebnis::Abgebrochen;
        };
        speichern(f.cmdTAGSpeichernAktiv, TagTeil::ID3v1);
        speichern(f.cmdTagSpeichernV2Aktiv, TagTeil::ID3v2);
        speichern(f.cmdTAGSpeichernLyricsAktiv, TagTeil::Lyrics3);
    }
    abgelehnt.Melden(p);
}

void EditorSchließen(Programm& p, TagEditorFenster& f)
{
    // Lehnt ein Schreiber das automatische Speichern ab oder bricht der
    // Benutzer die Frage nach dem Medium ab, bleibt der Editor offen, wie
    // beim Weitergehen, es sei denn, der Benutzer verwirft.
    if (p.tagEditor.TagEditorPosition != 0) {
        Ablehnungen abgelehnt;
        const Automatisch ausgang = AutomatischSpeichern(p, f, abgelehnt);
        if (ausgang != Automatisch::Gespeichert && !VerwerfenBestätigt(p, abgelehnt, ausgang))
            return;
    }
    EinstellungenZustand& e = p.einstellungen;
    e.intEinstellungenTAGAutomatischSpeichern = f.chkAutomatischSpeichern ? 1 : 0;
    e.intEinstellungenTAGAutomatischSpeichernV2 = f.chkAutomatischSpeichernV2 ? 1 : 0;
    e.intEinstellungenTAGAutomatischSpeichernLyrics = f.chkAutomatischSpeichernLyrics ? 1 : 0;
    FensterVerbergen(f);
    p.ui.EreignisseVerarbeiten();

    const Feld<qint32>& positionen = p.tagEditor.TagEditorPositionen;
    if (e.intEinstellungenSucheNichtBeiTAGEditor == 1) {
        if (positionen.leer())
            return;
        // Die Einträge kommen in der Reihenfolge der Auswahl; neu gezeichnet
        // wird alles zwischen der kleinsten und der größten Nummer.
        const auto [klein, groß] = std::minmax_element(positionen.begin(), positionen.end());
        ListeZeilenAktualisieren(p, p.ergebnisliste, *klein, *groß);
    } else {
        ListeAktualisieren(p, 0);
    }
}

namespace {

struct TeilPlan {
    TagTeil teil;
    int zustand;  // Index in TAG_Gelesen
    bool leer;
};

// Was die Schritte eines Speicherns teilen.
struct Speichervorgang {
    Programm& p;
    TagEditorFenster& f;
    const TagTeil teil;
    const bool leereAuslassen;
    const qint32 e;
    const QString pfad;
    Ablehnungen& abgelehnt;
    // Die Werte der Felder, die die Schreiber bekommen; je Teil, ob seine Felder leer sind.
    IndexEintrag fenster {};
    std::array<bool, 3> leer { false, false, false };
    // Die Kennung des Mediums für das Zurücklesen; ohne sie fragt es selbst.
    std::optional<QString> medium {};
    QList<TeilPlan> plan {};
    TagSchreibenMit mit {};
    bool gescheitert = false;
    // Je Teil, ob er geschrieben werden sollte und ob er es wurde.
    std::array<bool, 3> geplant { false, false, false };
    std::array<bool, 3> geschrieben { false, false, false };
    // Der Eintrag, den der letzte Schreiber aus der Datei las, wie er sie ließ.
    std::optional<IndexEintrag> nachher {};
    // Ob die Datei beim Zurücklesen da war.
    bool vorhanden = true;
};

bool TeilGewählt(TagTeil gewählt, TagTeil teil)
{
    return gewählt == TagTeil::Alle || gewählt == teil;
}

// Zurückgelesen werden alle Teile: der Eintrag gleicht danach einem frischen
// Lesen der Datei, auch in den Teilen, die nicht gespeichert wurden.
QString AlleTeile()
{
    return QStringLiteral("1111");
}

// Setzt in ziel die Werte der Felder jedes Teils, den maske nicht nennt, auf
// die von quelle.
void FelderAußerhalbÜbernehmen(IndexEintrag& ziel, const IndexEintrag& quelle, const QString& maske)
{
    if (maske.at(0) != u'1') {
        for (IndexText IndexEintrag::*glied : { &IndexEintrag::Tag_ID3v1_Titel, &IndexEintrag::Tag_ID3v1_Interpret,
                 &IndexEintrag::Tag_ID3v1_Album, &IndexEintrag::Tag_ID3v1_Jahr, &IndexEintrag::Tag_ID3v1_Kommentar,
                 &IndexEintrag::Tag_ID3v1_Track, &IndexEintrag::Tag_ID3v1_Genre })
            ziel.*glied = quelle.*glied;
    }
    if (maske.at(1) != u'1') {
        for (const Id3v2Zuordnung& g : Id3v2Glieder())
            ziel.*g.glied = quelle.*g.glied;
        ziel.Tag_ID3v2_Qualität = quelle.Tag_ID3v2_Qualität;
    }
    if (maske.at(3) != u'1')
        ziel.Tag_Lyrics_Text = quelle.Tag_Lyrics_Text;
}

// Die Glieder, die nur einen Hinweis auf das Programm tragen: das Feld war
// geladen leer und zeigt den Hinweis, den das Laden hineinschrieb.
QList<IndexText IndexEintrag::*> ID3v2Hinweise(const Programm& p, const IndexEintrag& e, const IndexEintrag& geladen)
{
    QList<IndexText IndexEintrag::*> hinweise;
    if (geladen.Tag_ID3v2_TSSE.isEmpty() && TextGleich(e.Tag_ID3v2_TSSE, ID3v2SoftwareHinweis(p)))
        hinweise << &IndexEintrag::Tag_ID3v2_TSSE;
    if (geladen.Tag_ID3v2_COMM.isEmpty() && TextGleich(e.Tag_ID3v2_COMM, ID3v2KommentarHinweis(p)))
        hinweise << &IndexEintrag::Tag_ID3v2_COMM;
    return hinweise;
}

// Die Felder gehen in eine Kopie, die die Schreiber bekommen; die
// Arbeitskopie bleibt, wie die Datei sie hatte, bis sie zurückgelesen wird.
void FelderInKopieNehmen(Speichervorgang& s)
{
    s.fenster = s.p.tagEditor.TagEditorEintrag;
    s.leer[0] = !ID3v1FelderÜbernehmen(s.f, s.fenster);
    s.leer[1] = !ID3v2FelderÜbernehmen(s.p, s.f, s.fenster);
    s.leer[2] = !LyricsFeldÜbernehmen(s.f, s.fenster);
}

// In eine Datei, deren Endung keine MPEG-Datei nennt, wird nur nach Rückfrage gespeichert.
bool DateitypBestätigt(Speichervorgang& s)
{
    if (DateitypPrüfen(s.p, s.pfad, -1, 0, 0, 0) == -1)
        return true;
    const Antwort a = s.p.ui.Meldung(
        QStringLiteral("Sie sollten TAGs nur in Dateien des Typs 'MPEG Audio/AAC' speichern.\n"
                       "Der Datei-Typ konnte anhand der Dateiendung nicht als passend erkannt werden.\n\n"
                       "Möchten Sie trotzdem speichern (nicht empfohlen)?"),
        MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 2);
    return a == Antwort::Ja;
}

// Ist die Datei nicht zu erreichen, wird nichts geschrieben und nichts
// zurückgelesen: der Eintrag im Index bleibt, wie er ist. Das Ergebnis des
// Speicherns dann; nullopt, wenn die Datei da ist.
std::optional<TeilSpeichernErgebnis> DateiUnerreichbar(Speichervorgang& s)
{
    s.p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
    std::optional<bool> ohneFrage;
    switch (DateiNichtVerfügbarPrüfen(s.p, s.e, false, &ohneFrage)) {
    case NichtVerfügbarAntwort::Weiter: break;
    case NichtVerfügbarAntwort::Abbrechen: return TeilSpeichernErgebnis::Abgebrochen;
    default: return TeilSpeichernErgebnis::Übergangen;
    }
    // Die Prüfung hat eben das Medium im Laufwerk der Datei gelesen; das
    // Zurücklesen nimmt seine Kennung, statt sie noch einmal zu fragen. Nach
    // einer Frage (ein Medium wurde eingelegt) fragt es selbst.
    s.medium = ohneFrage ? std::optional<QString>(s.p.wechselmedien.LetzteMediumKennung) : std::nullopt;
    return std::nullopt;
}

void TeilePlanen(Speichervorgang& s)
{
    const IndexEintrag& arbeit = s.p.tagEditor.TagEditorEintrag;
    for (const TeilPlan t : { TeilPlan { TagTeil::ID3v1, 0, s.leer[0] }, TeilPlan { TagTeil::ID3v2, 1, s.leer[1] },
             TeilPlan { TagTeil::Lyrics3, 2, s.leer[2] } }) {
        // Automatisch und mit "Alles speichern" wird ein leerer Teil nur in
        // eine Datei geschrieben, die ihn schon hat.
        if (TeilGewählt(s.teil, t.teil) && !(s.leereAuslassen && t.leer && arbeit.TAG_Gelesen[t.zustand] != 1)) {
            s.plan << t;
            s.geplant[size_t(t.zustand)] = true;
        }
    }
}

// Ein abgebrochenes Speichern der Datei wird einmal für alle Teile
// nachgeholt; bleibt es offen, schreibt keiner.
void AbgebrochenesSpeichernNachholen(Speichervorgang& s)
{
    if (s.plan.isEmpty())
        return;
    QString meldung;
    s.mit.nachgeholt = OffenesSchreibenNachholen(s.p, s.pfad, meldung);
    if (s.mit.nachgeholt)
        return;
    s.abgelehnt.DateiAbgelehnt(meldung);
    s.gescheitert = true;
    s.plan.clear();
}

// Zurückgelesen wird in den Eintrag, wie er geladen war: ein Teil, der
// nicht gespeichert wurde, kommt nicht aus den Feldern in den Eintrag,
// sondern bleibt, wie die Datei ihn hat. Ein geschriebener Teil hat die
// Werte der Felder, bis die Datei sie liefert (ein Leser, der ihn nicht
// liest, bekommt sie so vom Schreiben).
IndexEintrag Lesebasis(const Speichervorgang& s, const std::array<bool, 3>& teile)
{
    IndexEintrag basis = s.p.tagEditor.TagEditorGeladen;
    if (teile[0])
        ID3v1FelderÜbernehmen(s.f, basis);
    if (teile[1])
        ID3v2FelderÜbernehmen(s.p, s.f, basis);
    if (teile[2])
        LyricsFeldÜbernehmen(s.f, basis);
    for (size_t k = 0; k < 3; ++k)
        if (teile[k])
            basis.TAG_Gelesen[k] = 1;
    for (int k = 1; k <= 3; ++k)
        if (s.p.index.IndexEintrag[s.e].TAG_Gelesen[k - 1] == 2)
            TagDatenLeeren(basis, k);
    return basis;
}

// Schreibt einen Teil aus eintrag (den Werten der Felder) mit seinem
// Schreiber; meldung bekommt den Grund, wenn er ablehnt. Jeder Schreiber
// bekommt, was der Editor geladen hatte: geschrieben wird nur, was der
// Benutzer daran änderte.
bool TeilSchreiben(Programm& p, TagEditorFenster& f, TagTeil teil, const IndexEintrag& eintrag,
    const TagSchreibenMit& mit, QString& meldung)
{
    TagEditorZustand& editor = p.tagEditor;
    const qint32 position = editor.TagEditorPosition;
    // Eine Kopie: die Schreiber arbeiten am Zustand des Editors, der das
    // Geladene hält.
    const IndexEintrag geladen = editor.TagEditorGeladen;
    bool geschrieben = false;
    switch (teil) {
    case TagTeil::ID3v1: {
        ID3v1Datensatz block;
        ID3v1TagFüllen(f, block);
        ID3v1Datensatz geladenerBlock;
        ID3v1TagFüllen(f, geladen, geladenerBlock);
        const ID3v1Vorlage vorlage { Mp3TAGSpeichernV1TAGZurückgeben(geladenerBlock),
            geladen.Tag_ID3v1_Kommentar.isEmpty() && TextGleich(f.txtKommentar, ProduktWebAdresse()) };
        geschrieben = Mp3TAGSpeichernV1(
            p, editor, position, Mp3TAGSpeichernV1TAGZurückgeben(block), meldung, mit, &vorlage);
        break;
    }
    case TagTeil::ID3v2:
        geschrieben = Mp3TAGSpeichernV2(
            p, editor, position, meldung, eintrag, mit, { &geladen, ID3v2Hinweise(p, eintrag, geladen) });
        break;
    case TagTeil::Lyrics3:
        geschrieben = Mp3TAGSpeichernLyrics(p, editor, position, meldung, eintrag, mit, &geladen);
        break;
    case TagTeil::Alle: break;
    }
    return geschrieben;
}

// Der Eintrag aus der Datei, wie der letzte Schreiber sie ließ; sein Teil gilt
// dabei schon als geschrieben.
void VomSchreiberLesen(Speichervorgang& s, const TeilPlan& t, Bytequelle& quelle, const DateiStand& stand)
{
    std::array<bool, 3> teile = s.geschrieben;
    teile[size_t(t.zustand)] = true;
    s.nachher = GeschriebenesLesen(s.p, s.pfad, quelle, stand, Lesebasis(s, teile), AlleTeile(), s.medium);
}

// Der letzte Schreiber reicht die Datei, wie er sie ließ: aus ihr kommt
// der Eintrag, ohne sie noch einmal zu öffnen. Scheitert er, wird gelesen.
// Nach einer Sperre wartet kein weiterer Teil noch einmal auf sie.
void TeileSchreiben(Speichervorgang& s)
{
    for (qsizetype i = 0; i < s.plan.size(); ++i) {
        const TeilPlan t = s.plan[i];
        s.mit.nachlesen = nullptr;
        if (i == s.plan.size() - 1)
            s.mit.nachlesen
                = [&s, t](Bytequelle& quelle, const DateiStand& stand) { VomSchreiberLesen(s, t, quelle, stand); };
        if (s.abgelehnt.Gesperrt()) {
            s.abgelehnt.Übersprungen(t.teil);
        } else {
            std::optional<TagSperre> sperre;
            s.mit.sperre = &sperre;
            QString meldung;
            const bool geschrieben = TeilSchreiben(s.p, s.f, t.teil, s.fenster, s.mit, meldung);
            s.mit.sperre = nullptr;
            if (geschrieben) {
                s.geschrieben[size_t(t.zustand)] = true;
                s.p.index.IndexGeändert = true;
                s.f.TagSpeichernErfolg = true;
                continue;
            }
            s.abgelehnt.Abgelehnt(s.pfad, t.teil, meldung, sperre);
        }
        // Auch wenn er nach dem Nachlesen scheiterte (beim Schließen): dann wird gelesen.
        s.gescheitert = true;
        s.nachher.reset();
    }
}

TeilSpeichernErgebnis SpeicherErgebnis(const Speichervorgang& s)
{
    return s.gescheitert         ? TeilSpeichernErgebnis::Gescheitert
        : s.f.TagSpeichernErfolg ? TeilSpeichernErgebnis::Geschrieben
                                 : TeilSpeichernErgebnis::Übergangen;
}

void Zurücklesen(Speichervorgang& s)
{
    IndexEintrag& arbeit = s.p.tagEditor.TagEditorEintrag;
    if (s.nachher)
        arbeit = std::move(*s.nachher);
    else
        arbeit = DateiNachlesen(s.p, s.pfad, Lesebasis(s, s.geschrieben), AlleTeile(), s.medium, s.vorhanden);
    arbeit.Tag_ID3v1_Kommentar = TextBereinigen(arbeit.Tag_ID3v1_Kommentar, false);
}

// Die Seiten, die nach dem Speichern zeigen, was die Datei jetzt hat (vier
// Zeichen wie eine Lesemaske: ID3v1, ID3v2, MPEG-Kopf, Lyrics3): die der
// gewählten Teile, außer denen, deren Schreiben abgelehnt wurde. Deren Seite
// behält, was der Benutzer eintrug, damit ein neuer Versuch es schreibt.
QString AufzufrischendeSeiten(const Speichervorgang& s)
{
    QString maske = QStringLiteral("0010");
    constexpr int stelle[3] = { 0, 1, 3 }; // je Teil, in der Folge von TAG_Gelesen
    for (size_t k = 0; k < 3; ++k) {
        const bool abgelehnt = s.geplant[k] && !s.geschrieben[k];
        if (TeilGewählt(s.teil, TagTeil(k + 1)) && !abgelehnt)
            maske[stelle[k]] = u'1';
    }
    return maske;
}

// Die Seiten der gespeicherten Teile zeigen die Datei; die übrigen
// behalten, was in ihren Feldern steht, und als geladen gilt für sie, was
// der Benutzer vor sich hatte, als er sie zu ändern begann: was er in einen
// abgelehnten Teil eintrug, bleibt so eine Änderung.
void SeitenNachziehen(Speichervorgang& s)
{
    TagEditorZustand& editor = s.p.tagEditor;
    const QString maske = AufzufrischendeSeiten(s);
    IndexEintrag anzeige = editor.TagEditorEintrag;
    FelderAußerhalbÜbernehmen(anzeige, s.fenster, maske);
    GeschriebenesZeigen(s.p, s.f, anzeige, s.pfad, maske, s.vorhanden);
    IndexEintrag geladen = editor.TagEditorEintrag;
    FelderAußerhalbÜbernehmen(geladen, editor.TagEditorGeladen, maske);
    editor.TagEditorGeladen = geladen;
}

// Hat der Schreiber abgelehnt und nichts anderes gelang, bleibt der
// Eintrag im Index, wie er war; sonst zeigt er, was die Datei hat.
void IndexEintragNachziehen(Speichervorgang& s)
{
    if ((s.gescheitert && !s.f.TagSpeichernErfolg) || !s.vorhanden)
        return;
    IndexEintrag& eintrag = s.p.index.IndexEintrag[s.e];
    eintrag = GelesenesInIndexEintrag(eintrag, s.p.tagEditor.TagEditorEintrag);
    s.p.index.IndexGeändert = true;
    ZeileNachziehen(s.p, s.e);
}

TeilSpeichernErgebnis Speichern(
    Programm& p, TagEditorFenster& f, TagTeil teil, bool leereAuslassen, Ablehnungen& abgelehnt)
{
    const LaufwerkeEinmalLesen laufwerke(p);
    f.TagSpeichernErfolg = false;
    const qint32 e = TagEditorEintragsnummer(p.tagEditor, p.tagEditor.TagEditorPosition);
    if (!p.index.EintragGültig(e))
        return TeilSpeichernErgebnis::Übergangen;
    Speichervorgang s { p, f, teil, leereAuslassen, e, p.index.IndexPfade[e], abgelehnt };
    FelderInKopieNehmen(s);
    if (!DateitypBestätigt(s))
        return TeilSpeichernErgebnis::Übergangen;
    if (const std::optional<TeilSpeichernErgebnis> ende = DateiUnerreichbar(s))
        return *ende;
    TeilePlanen(s);
    AbgebrochenesSpeichernNachholen(s);
    TeileSchreiben(s);
    const TeilSpeichernErgebnis ergebnis = SpeicherErgebnis(s);
    Zurücklesen(s);
    SeitenNachziehen(s);
    IndexEintragNachziehen(s);
    return ergebnis;
}

} // namespace

TeilSpeichernErgebnis TAGAnzeigeInfosSpeichern(Programm& p, TagEditorFenster& f, TagTeil teil, bool automatisch)
{
    Ablehnungen abgelehnt;
    const TeilSpeichernErgebnis ergebnis = Speichern(p, f, teil, automatisch, abgelehnt);
    abgelehnt.Melden(p);
    return ergebnis;
}
