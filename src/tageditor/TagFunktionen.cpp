/*
 * Runs the tag editor's functions picked in two lists: a function, named by the texts of
 * TagFunktionsNamen, and a target, a row of TagFunktionsZiele. FunktionAusführen reads both
 * choices, turns the target row into a TagFunktionsZiel, asks for confirmation and walks a Lauf
 * over the positions from erste to letzte. In a run over several files, each step saves the target
 * parts of the file shown so far and then shows the next one. Anwenden then picks a helper by
 * comparing the function text; most helpers edit the ID3v1 or ID3v2 fields through Seite, a set of
 * pointers into the window. When a file fails, Fehlerregel decides whether the run goes on.
 */
#include "tageditor/TagFunktionen.h"

#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "common/TagEditorZustand.h"
#include "formats/Entfernen.h"
#include "index/Wechselmedien.h"
#include "platform/UiPort.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFelder.h"

#include <optional>

// These texts are also the keys that Anwenden and FunktionAusführen compare against, so renaming
// one here needs the same change in those comparisons.
QStringList TagFunktionsNamen()
{
    return { QStringLiteral("AutoTAG ausführen"), QStringLiteral("AutoTAG einstellen..."),
        QStringLiteral("Vertauschen: Titel <-> Interpret"),
        QStringLiteral("Vertauschen: Titel <-> Album"), QStringLiteral("Vertauschen: Interpret <-> Album"),
        QStringLiteral("Zahl aus Kommentar in Titelnummer"), QStringLiteral("Schreibweise: Klein, Erster groß"),
        QStringLiteral("Schreibweise: Klein, Wörter groß"), QStringLiteral("Schreibweise: Klein"),
        QStringLiteral("Schreibweise: Groß"), QStringLiteral("Felder kopieren..."),
        QStringLiteral("TAG in jeweils anderen kopieren"),
        QStringLiteral("TAG entfernen") };
}

// The row order is the one TagFunktionsZielAus switches on: a row index from cboFunktionTAGGewählt
// selects the case of the same number.
QStringList TagFunktionsZiele()
{
    return { QStringLiteral("Diesen ID3v1-TAG"), QStringLiteral("Diesen ID3v2-TAG"),
        QStringLiteral("Diesen ID3v1- und ID3v2-TAG"), QStringLiteral("Alle ID3v1-TAGs"),
        QStringLiteral("Alle ID3v2-TAGs"), QStringLiteral("Alle ID3v1- und ID3v2-TAGs"),
        QStringLiteral("Diesen Lyrics-TAG"), QStringLiteral("Alle Lyrics-TAGs") };
}

// Rows 3 to 5 repeat rows 0 to 2 with the flag for all files set. Both Lyrics rows carry Beide as
// their AutoTAG choice, but no function except removal runs on a Lyrics target. Any other row,
// including a negative one, yields a default-constructed target.
TagFunktionsZiel TagFunktionsZielAus(qint32 zeile)
{
    using enum AutoTagAuswahl;
    switch (zeile) {
    case 0: return { true, false, false, false, NurID3v1 };
    case 1: return { false, true, false, false, NurID3v2 };
    case 2: return { true, true, false, false, Beide };
    case 3: return { true, false, false, true, NurID3v1 };
    case 4: return { false, true, false, true, NurID3v2 };
    case 5: return { true, true, false, true, Beide };
    case 6: return { false, false, true, false, Beide };
    case 7: return { false, false, true, true, Beide };
    default: return {};
    }
}

// Returns the last unbroken run of ASCII digits, or an empty string if there is none. A digit
// after a non-digit starts a new run; a digit after a digit extends the current one. Example: "CD
// 2 Track 07" first gives "2", then "0", then "07".
QString LetzteZiffernfolge(const QString& text)
{
    QString folge;
    bool vorigeZiffer = false;
    for (const QChar c : text) {
        const bool ziffer = c >= u'0' && c <= u'9';
        if (ziffer)
            folge = vorigeZiffer ? folge + c : QString(c);
        vorigeZiffer = ziffer;
    }
    return folge;
}

namespace {

// Die Werte von "Felder kopieren...", an der ersten Position genommen: je
// Seite sieben Texte (Titel, Interpret, Album, Jahr, Titelnummer, Genre,
// Kommentar); das ID3v1-Genre als Listenplatz, das ID3v2-Genre als Text.
struct KopierteFelder {
    // The field names picked in FelderWählen; each one is looked up in feldNamen to find its index
    // into id3v1 and id3v2.
    QStringList namen;
    QStringList id3v1;
    QStringList id3v2;
};

// The state of one run. The positions are 1-based: a single-file run sets erste and letzte both to
// the selected row plus one, and a run over all files goes from 1 to the number of file names.
struct Lauf {
    QString funktion;
    TagFunktionsZiel ziel;
    qint32 erste = 0;
    qint32 letzte = 0;
    qint32 position = 0;
    KopierteFelder kopiert;
};

// The order must match the list SeitenWerte returns and the felder array in SeitenWerteSetzen;
// index 5 is the genre, which has no text pointer.
const QStringList feldNamen { QStringLiteral("Titel"), QStringLiteral("Interpret"), QStringLiteral("Album"),
    QStringLiteral("Jahr"), QStringLiteral("Titelnummer"), QStringLiteral("Genre"), QStringLiteral("Kommentar") };

// Scheitert etwas an einer Datei: an der letzten nur die Meldung, sonst die
// Frage, ob es weitergeht. true = weiter.
bool Fehlerregel(Programm& p, const Lauf& lauf, const QString& text)
{
    // In a single-file run erste equals letzte, so any failure shows only the message and ends the
    // run.
    if (lauf.position == lauf.letzte) {
        p.ui.Meldung(text, MeldungsSymbol::Ausrufezeichen);
        return false;
    }
    return p.ui.Meldung(text + QStringLiteral("\nMöchten Sie mit der nächsten Datei fortfahren?"),
               MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein)
        == Antwort::Ja;
}

// Die Felder einer Seite, wie die Funktionen sie ansprechen.
struct Seite {
    // Pointers into the window f; a Seite is only usable while that window exists.
    QString* titel;
    QString* interpret;
    QString* album;
    QString* jahr;
    QString* titelnummer;
    QString* kommentar;
    GenreListe* genre;
};
Seite ID3v1Seite(TagEditorFenster& f)
{
    return { &f.txtTitel, &f.txtInterpret, &f.txtAlbum, &f.txtJahr, &f.txtTitelnummer, &f.txtKommentar,
        &f.cboMusikrichtung };
}
Seite ID3v2Seite(TagEditorFenster& f)
{
    return { &f.txtv2Titel, &f.txtv2Interpret, &f.txtv2Album, &f.txtv2Jahr, &f.txtv2Titelnummer, &f.txtv2Kommentar,
        &f.cbov2Musikrichtung };
}

// Die Seiten, auf die das Ziel zeigt, ID3v1 zuerst.
QList<Seite> ZielSeiten(TagEditorFenster& f, const Lauf& lauf)
{
    QList<Seite> seiten;
    if (lauf.ziel.id3v1)
        seiten << ID3v1Seite(f);
    if (lauf.ziel.id3v2)
        seiten << ID3v2Seite(f);
    return seiten;
}

// The path of the file at TagEditorPosition, which is the file the pages show.
QString GezeigterPfad(const Programm& p)
{
    return TagEditorPfad(p, p.tagEditor, p.tagEditor.TagEditorPosition);
}

// AutoTagVersuchen works on a copy that carries the current field values of both pages, so unsaved
// edits count. The returned values of the two Übernehmen calls are not used here.
bool AutoTagAusführen(Programm& p, TagEditorFenster& f, const Lauf& lauf)
{
    // Eine Kopie: der Eintrag des Editors bleibt, wie die Datei ihn hat.
    IndexEintrag arbeit = p.tagEditor.TagEditorEintrag;
    ID3v1FelderÜbernehmen(f, arbeit);
    ID3v2FelderÜbernehmen(p, f, arbeit);
    IndexEintrag ergebnis;
    const QString pfad = GezeigterPfad(p);
    if (!AutoTagVersuchen(p, pfad, p.einstellungen.strEinstellungenAutoTagAktuell, ergebnis, arbeit, lauf.ziel.autoTag))
        return Fehlerregel(p, lauf, QStringLiteral("Es ist ein Fehler beim Ausführen der Funktion 'AutoTAG' aufgetreten."));
    // The mask "0000" shows ergebnis as it is, without reading the file again, and false keeps the
    // genre lists as they are.
    MedienInfosEintragen(p, f, ergebnis, pfad, QStringLiteral("0000"), false);
    return true;
}

// The two pointer-to-member arguments pick which two text fields to swap; the swap is done on each
// target page.
void Vertauschen(TagEditorFenster& f, const Lauf& lauf, QString* Seite::*erstes, QString* Seite::*zweites)
{
    for (const Seite& s : ZielSeiten(f, lauf))
        std::swap(*(s.*erstes), *(s.*zweites));
}

// The last run of digits in the comment becomes the track number. Example: "Nr. 12 von 2005" gives
// "2005", which is over 255, so only the message is shown and the track number stays. The check on
// more than 18 digits catches runs too long for toLongLong. The same 255 limit applies to ID3v2,
// although its message leaves the number out.
void ZahlAusKommentar(Programm& p, TagEditorFenster& f, const Lauf& lauf)
{
    const auto seite = [&](const Seite& s, const QString& meldung) {
        const QString folge = LetzteZiffernfolge(*s.kommentar);
        if (folge.isEmpty())
            return;
        if (folge.toLongLong() > 255 || folge.size() > 18)
            p.ui.Meldung(meldung.arg(folge), MeldungsSymbol::Information);
        else
            *s.titelnummer = folge;
    };
    if (lauf.ziel.id3v1)
        seite(ID3v1Seite(f),
            QStringLiteral("Die gefundene Zahl im Kommentar-Feld des ID3v1-TAGs '%1' ist zu groß (>255)."));
    if (lauf.ziel.id3v2)
        seite(ID3v2Seite(f), QStringLiteral("Die gefundene Zahl im Kommentar-Feld des ID3v2-TAGs '%1' ist zu groß."));
}

// Only album, artist, comment and title change; year, track number and genre stay. Any function
// text that starts with "Schreibweise: " but matches none of the first three ends up in upper
// case.
void Schreibweise(TagEditorFenster& f, const Lauf& lauf)
{
    const QString& fn = lauf.funktion;
    const auto neu = [&](const QString& t) {
        if (fn == u"Schreibweise: Klein, Erster groß")
            return SchreibweiseAnpassen(t, true);
        if (fn == u"Schreibweise: Klein, Wörter groß")
            return SchreibweiseAnpassen(t, false);
        if (fn == u"Schreibweise: Klein")
            return t.toLower();
        return t.toUpper();
    };
    for (const Seite& s : ZielSeiten(f, lauf))
        for (QString* feld : { s.album, s.interpret, s.kommentar, s.titel })
            *feld = neu(*feld);
}

// Die sechs Texte einer Seite in die andere; das Genre geht als Listenplatz.
void SeiteKopieren(const Seite& von, const Seite& nach)
{
    *nach.titel = *von.titel;
    *nach.interpret = *von.interpret;
    *nach.album = *von.album;
    *nach.jahr = *von.jahr;
    *nach.titelnummer = *von.titelnummer;
    *nach.kommentar = *von.kommentar;
    // The genre travels as a list position, not as text; if the position is outside the target's
    // list, the target ends up with no selection and an empty text.
    const qint32 platz = von.genre->gewählt;
    nach.genre->gewählt = platz >= 0 && platz < nach.genre->zeilen.size() ? platz : -1;
    nach.genre->text = nach.genre->gewählt >= 0 ? nach.genre->zeilen[nach.genre->gewählt].text : QString();
}

// Erst nimmt die ID3v1-Seite die ID3v2-Seite, dann die ID3v2-Seite die
// ID3v1-Seite, wie sie jetzt ist: bei beiden Teilen bekommt ID3v1 die Texte,
// und die ID3v2-Texte bleiben, ganz und ungekürzt.
void TagInAnderenKopieren(Programm& p, TagEditorFenster& f, const Lauf& lauf)
{
    // The Geladen flags decide each direction: a page is only copied from if that part was loaded
    // from the file.
    const IndexEintrag& arbeit = p.tagEditor.TagEditorEintrag;
    // Ein Genre, das ID3v1 nicht aufnehmen konnte, ginge auf dem Rückweg verloren.
    bool v2GenreBleibt = false;
    if (lauf.ziel.id3v1 && arbeit.Tag_ID3v2_Geladen) {
        SeiteKopieren(ID3v2Seite(f), ID3v1Seite(f));
        const GenreListe& v2 = f.cbov2Musikrichtung;
        // A genre that has no row in the ID3v2 list but has text cannot become an ID3v1 list
        // position.
        if (v2.gewählt < 0 && !v2.text.isEmpty())
            p.ui.Meldung(QStringLiteral("Das Feld 'Genre' kann nicht in die ID3v1-Felder übertragen werden, da der "
                                        "ID3v1-Standard hier keine eigenen Eingaben zulässt."),
                MeldungsSymbol::Information);
        // True when ID3v1 ended with no selection even though ID3v2 had genre text. The ID3v2
        // genre is then restored after the copy back, so the free text survives.
        v2GenreBleibt = f.cboMusikrichtung.gewählt < 0 && !v2.text.isEmpty();
    }
    if (lauf.ziel.id3v2 && arbeit.Tag_ID3v1_Geladen) {
        // Taken before the copy back overwrites it.
        const GenreListe v2Genre = f.cbov2Musikrichtung;
        SeiteKopieren(ID3v1Seite(f), ID3v2Seite(f));
        if (v2GenreBleibt)
            f.cbov2Musikrichtung = v2Genre;
    }
}

// Same order as feldNamen. The genre is stored as its list position for ID3v1 and as its text for
// ID3v2.
QStringList SeitenWerte(const Seite& s, bool genreAlsPlatz)
{
    return { *s.titel, *s.interpret, *s.album, *s.jahr, *s.titelnummer,
        genreAlsPlatz ? QString::number(s.genre->gewählt) : s.genre->text, *s.kommentar };
}

// A name that is not in feldNamen changes nothing. A genre given as text selects the first row
// with equal text; if there is none, the selection is -1 and the text is kept as free text.
void SeitenWerteSetzen(const Seite& s, const QString& name, const QString& wert, bool genreAlsPlatz)
{
    QString* const felder[] = { s.titel, s.interpret, s.album, s.jahr, s.titelnummer, nullptr, s.kommentar };
    const qsizetype i = feldNamen.indexOf(name);
    if (i < 0)
        return;
    if (felder[i]) {
        *felder[i] = wert;
    } else if (genreAlsPlatz) {
        const qint32 platz = wert.toInt();
        s.genre->gewählt = platz >= 0 && platz < s.genre->zeilen.size() ? platz : -1;
        s.genre->text = s.genre->gewählt >= 0 ? s.genre->zeilen[s.genre->gewählt].text : QString();
    } else {
        s.genre->gewählt = -1;
        for (qsizetype z = 0; z < s.genre->zeilen.size(); ++z)
            if (s.genre->zeilen[z].text == wert) {
                s.genre->gewählt = qint32(z);
                break;
            }
        s.genre->text = wert;
    }
}

// Bei Zielen über alle Dateien bekommen beide Seiten die Werte; gespeichert
// werden nur die Teile des Ziels.
void FelderKopieren(TagEditorFenster& f, const Lauf& lauf)
{
    // The values were captured once, at the first position, and are written into every file of the
    // run.
    const KopierteFelder& k = lauf.kopiert;
    for (const QString& name : k.namen) {
        const qsizetype i = feldNamen.indexOf(name);
        if (i < 0)
            continue;
        if (lauf.ziel.id3v1 || lauf.ziel.alleDateien)
            SeitenWerteSetzen(ID3v1Seite(f), name, k.id3v1[i], true);
        if (lauf.ziel.id3v2 || lauf.ziel.alleDateien)
            SeitenWerteSetzen(ID3v2Seite(f), name, k.id3v2[i], false);
    }
}

// Vor dem Entfernen eines Teils gehen die anderen mit Häkchen in die Datei;
// die Entferner laden die Felder danach aus ihr neu.
bool TagEntfernen(Programm& p, TagEditorFenster& f, const Lauf& lauf)
{
    struct Teil {
        bool gewählt;
        int zustand;
        QString name;
    };
    for (const Teil& t : { Teil { lauf.ziel.id3v1, 0, QStringLiteral("ID3v1") },
             Teil { lauf.ziel.id3v2, 1, QStringLiteral("ID3v2") }, Teil { lauf.ziel.lyrics, 2, QStringLiteral("Lyrics") } }) {
        const IndexEintrag& arbeit = p.tagEditor.TagEditorEintrag;
        const bool geladen = t.zustand == 0 ? arbeit.Tag_ID3v1_Geladen
            : t.zustand == 1                ? arbeit.Tag_ID3v2_Geladen
                                            : arbeit.Tag_Lyrics_Geladen;
        if (!t.gewählt || !geladen || arbeit.TAG_Gelesen[size_t(t.zustand)] == 2)
            continue;
        const qint32 e = TagEditorEintragsnummer(p.tagEditor, p.tagEditor.TagEditorPosition);
        // Any answer other than Weiter ends the whole run with false.
        if (DateiNichtVerfügbarPrüfen(p, e, false) != NichtVerfügbarAntwort::Weiter)
            return false;
        if (t.zustand != 0 && f.chkAutomatischSpeichern && f.cmdTAGSpeichernAktiv)
            TAGAnzeigeInfosSpeichern(p, f, TagTeil::ID3v1, true);
        if (t.zustand != 1 && f.chkAutomatischSpeichernV2 && f.cmdTagSpeichernV2Aktiv)
            TAGAnzeigeInfosSpeichern(p, f, TagTeil::ID3v2, true);
        if (t.zustand != 2 && f.chkAutomatischSpeichernLyrics && f.cmdTAGSpeichernLyricsAktiv)
            TAGAnzeigeInfosSpeichern(p, f, TagTeil::Lyrics3, true);
        const QString pfad = GezeigterPfad(p);
        QByteArray inhalt;
        const bool entfernt = t.zustand == 0 ? TAGEntfernen(p, p.tagEditor, pfad, true)
            : t.zustand == 1                 ? Mp3TAGEntfernenV2(p, p.tagEditor, pfad, e, false, inhalt, true)
                                             : Mp3TAGEntfernenLyrics(p, p.tagEditor, pfad, e, false, inhalt, true);
        if (!entfernt
            && !Fehlerregel(p, lauf,
                QStringLiteral("Es ist ein Fehler beim Entfernen des ") + t.name
                    + QStringLiteral("-TAGs aufgetreten.")))
            return false;
    }
    return true;
}

// Die Funktion an der gezeigten Datei; false beendet den Lauf.
bool Anwenden(Programm& p, TagEditorFenster& f, const Lauf& lauf)
{
    const QString& fn = lauf.funktion;
    if (fn == u"AutoTAG ausführen")
        return AutoTagAusführen(p, f, lauf);
    if (fn == u"Vertauschen: Titel <-> Interpret")
        Vertauschen(f, lauf, &Seite::interpret, &Seite::titel);
    else if (fn == u"Vertauschen: Titel <-> Album")
        Vertauschen(f, lauf, &Seite::titel, &Seite::album);
    else if (fn == u"Vertauschen: Interpret <-> Album")
        Vertauschen(f, lauf, &Seite::interpret, &Seite::album);
    else if (fn == u"Zahl aus Kommentar in Titelnummer")
        ZahlAusKommentar(p, f, lauf);
    else if (fn.startsWith(u"Schreibweise: "))
        Schreibweise(f, lauf);
    else if (fn == u"Felder kopieren...")
        FelderKopieren(f, lauf);
    else if (fn == u"TAG in jeweils anderen kopieren")
        TagInAnderenKopieren(p, f, lauf);
    else if (fn == u"TAG entfernen")
        return TagEntfernen(p, f, lauf);
    return true;
}

// Vor jeder Datei eines Laufs über mehrere: die Ziel-Teile der bisher
// gezeigten speichern. Gefragt wird nur nach einem Schreiben, das scheiterte;
// ein Teil, der mit Absicht nicht geschrieben wurde, ist kein Fehler.
bool Speicherschritt(Programm& p, TagEditorFenster& f, const Lauf& lauf)
{
    const auto teil = [&](bool gewählt, bool knopf, TagTeil t, const QString& name) {
        if (!gewählt || !knopf)
            return true;
        switch (TAGAnzeigeInfosSpeichern(p, f, t, true)) {
        case TeilSpeichernErgebnis::Gescheitert:
            return Fehlerregel(p, lauf,
                QStringLiteral("Es ist ein Fehler beim Speichern des ") + name + QStringLiteral("-TAGs aufgetreten."));
        case TeilSpeichernErgebnis::Abgebrochen:
            return false;
        case TeilSpeichernErgebnis::Geschrieben:
        case TeilSpeichernErgebnis::Übergangen:
            break;
        }
        return true;
    };
    return teil(lauf.ziel.id3v1, f.cmdTAGSpeichernAktiv, TagTeil::ID3v1, QStringLiteral("ID3v1"))
        && teil(lauf.ziel.id3v2, f.cmdTagSpeichernV2Aktiv, TagTeil::ID3v2, QStringLiteral("ID3v2"));
}

} // namespace

void FunktionAusführen(Programm& p, TagEditorFenster& f)
{
    // The object lives until FunktionAusführen returns, which covers every file of the run.
    const LaufwerkeEinmalLesen laufwerke(p);
    Lauf lauf;
    lauf.funktion = f.cboFunktionGewählt;
    const bool einstellen = lauf.funktion == u"AutoTAG einstellen...";
    // A negative target row means no target was chosen; only "AutoTAG einstellen..." can do
    // without one.
    if (lauf.funktion.isEmpty() || (f.cboFunktionTAGGewählt < 0 && !einstellen)) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Funktion."), MeldungsSymbol::Information);
        return;
    }
    // Braucht kein Ziel, fragt nichts und lässt die gezeigte Datei, wie sie ist.
    if (einstellen) {
        if (f.AutoTagEinstellen)
            f.AutoTagEinstellen();
        return;
    }
    lauf.ziel = TagFunktionsZielAus(f.cboFunktionTAGGewählt);
    // value() gives an empty string for a row outside the list.
    const QString zielText = TagFunktionsZiele().value(f.cboFunktionTAGGewählt);
    const bool entfernen = lauf.funktion == u"TAG entfernen";

    if (lauf.ziel.alleDateien) {
        if (p.ui.Meldung(QStringLiteral("Möchten Sie die Funktion '") + lauf.funktion
                    + QStringLiteral("' tatsächlich für '") + zielText + QStringLiteral("' anwenden?"),
                MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein)
            != Antwort::Ja)
            return;
        lauf.erste = 1;
        lauf.letzte = qint32(f.txtDateiname.size());
    } else {
        if (entfernen
            && p.ui.Meldung(QStringLiteral("Möchten Sie die Funktion '") + lauf.funktion
                       + QStringLiteral("' tatsächlich für die aktuelle Datei anwenden?"),
                   MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein)
                != Antwort::Ja)
            return;
        lauf.erste = lauf.letzte = f.txtDateinameGewählt + 1;
    }
    // This check comes after the confirmation, so the user may confirm first and only then learn
    // that a Lyrics target is rejected.
    if (lauf.ziel.lyrics && !entfernen) {
        p.ui.Meldung(QStringLiteral("Die gewählte Funktion steht nicht für Lyrics-TAGs zur Verfügung."),
            MeldungsSymbol::Information);
        return;
    }

    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
    // The characters stand for ID3v1, ID3v2, MPEG header and Lyrics3, and the MPEG header is
    // always "1". Example: row 2, both tags, gives "1110", so showing a file rereads and clears
    // both ID3 pages.
    const QString maske = QString(lauf.ziel.id3v1 ? u'1' : u'0') + QChar(lauf.ziel.id3v2 ? u'1' : u'0')
        + QLatin1Char('1') + QChar(lauf.ziel.lyrics ? u'1' : u'0');
    for (lauf.position = lauf.erste; lauf.position <= lauf.letzte; ++lauf.position) {
        // The fields are chosen and captured before a multi-file run moves to position 1, so the
        // values come from the file shown at the start. Cancelling ends the run before anything
        // changes.
        if (lauf.position == lauf.erste && lauf.funktion == u"Felder kopieren...") {
            const std::optional<QStringList> gewählt = f.FelderWählen ? f.FelderWählen() : std::nullopt;
            if (!gewählt)
                return;
            lauf.kopiert = { *gewählt, SeitenWerte(ID3v1Seite(f), true), SeitenWerte(ID3v2Seite(f), false) };
        }
        // A single-file run neither saves nor reloads: it changes the shown fields, and saving is
        // left to the user. In a longer run, any result other than Gezeigt ends it.
        if (lauf.erste != lauf.letzte) {
            if (!entfernen && !Speicherschritt(p, f, lauf))
                return;
            if (TagEditorEintragZeigen(p, f, lauf.position, maske, false) != ZeigenErgebnis::Gezeigt)
                return;
            if (f.Zwischenstand)
                f.Zwischenstand();
        }
        // Steht ein abgebrochenes Speichern der Datei aus, lässt sie sich nicht
        // speichern: der Lauf übergeht sie wie eine, deren Speichern scheiterte.
        if (!f.SpeichernUnvollendet.isEmpty()) {
            // Records the file as already reported. continue then skips Anwenden, so the file
            // stays unchanged whether or not the run goes on.
            f.SpeichernUnvollendetGemeldet = f.txtDateinameTipp;
            if (!Fehlerregel(p, lauf, f.SpeichernUnvollendet))
                return;
            continue;
        }
        if (!Anwenden(p, f, lauf))
            return;
    }
}
