/*
 * Moves tag data between an index entry and the window state of the tag editor, in both
 * directions. Loading runs through MedienInfosEintragen or GeschriebenesZeigen into
 * GelesenesZeigen, which clears the pages named by a four-character mask and then fills the ID3v1,
 * ID3v2, Lyrics and file-info pages from the entry, including page colours, info texts and which
 * save buttons are usable. Saving runs the other way: the Übernehmen functions copy the fields
 * back into the entry and report whether anything worth writing is left, and ID3v1TagFüllen builds
 * the fixed-width ID3v1 block. Both genre lists must be built by GenreKombisFüllen before a page
 * is filled, because genre codes become row selections by looking up row numbers. Default hint
 * texts that loading puts into empty comment and software fields are recognised again on the way
 * back and are not counted as content.
 */
#include "tageditor/TagFelder.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "formats/Bytes.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Medien.h"
#include "formats/TagSchreiber.h"
#include "index/IndexLaden.h"
#include "index/Indexdatei.h"
#include "index/Wechselmedien.h"
#include "platform/DeutschesFormat.h"
#include "tageditor/TagEditorFenster.h"

#include <algorithm>
#include <optional>

// The same text is the default ID3v1 comment hint and the value ID3v1FelderÜbernehmen treats as no
// comment at all.
QString ProduktWebAdresse()
{
    return QString::fromUtf16(StandardKommentar);
}

// Default ID3v2 comment hint; ID3v2FelderÜbernehmen counts a comment equal to it as empty, so a
// page holding only the hints is not worth writing.
QString ID3v2KommentarHinweis(const Programm& p)
{
    return p.anwendung.titel + QStringLiteral(" - ") + ProduktWebAdresse();
}

QString ID3v2SoftwareHinweis(const Programm& p)
{
    return p.anwendung.titel;
}

// --- Genre-Listen ----------------------------------------------------------

bool GenreKombisFüllen(const Programm& p, TagEditorFenster& f)
{
    // Each row number is the table index, which is the genre code + 1; namen and nummern are
    // handed to ListeSortieren together over 1..anzahl, and the lookups below read nummern[k] as
    // the number of namen[k].
    const Feld<QString>& genres = p.konstanten.GenreNamen;
    const qint32 anzahl = qint32(genres.obergrenze());
    Feld<QString> namen(anzahl);
    Feld<qint16> nummern(anzahl);
    for (qint32 i = 1; i <= anzahl; ++i) {
        namen[i] = genres[i];
        nummern[i] = qint16(i);
    }
    ListeSortieren(namen, nummern, 1, anzahl);

    GenreListe& v1 = f.cboMusikrichtung;
    GenreListe& v2 = f.cbov2Musikrichtung;
    // Clearing the rows also drops the selections, so the page fillers must select again after a
    // rebuild.
    v1.zeilen.clear();
    v1.gewählt = -1;
    v2.zeilen.clear();
    v2.gewählt = -1;

    const EinstellungenZustand& e = p.einstellungen;
    // With saved favourites they come first, followed by a separator. Returning false leaves both
    // lists empty, so MedienInfosEintragen and GeschriebenesZeigen, which build whenever the ID3v1
    // list is empty, try again on the next load.
    if (e.GenreBevorzugteLeer == 0) {
        // Gespeichert heißt: mindestens eins. Ohne eins bleibt es bei leeren Listen.
        if (e.GenreBevorzugte.leer())
            return false;
        for (const QString& lieblings : e.GenreBevorzugte) {
            // A favourite the table does not know keeps nummer -1: it is left out of the ID3v1
            // list but kept in the ID3v2 list, where its text is what gets saved.
            qint32 nummer = -1;
            for (qint32 k = 1; k <= anzahl; ++k) {
                if (TextGleich(namen[k], lieblings)) {
                    nummer = nummern[k];
                    break;
                }
            }
            if (nummer >= 0)
                v1.zeilen.append({ lieblings, nummer });
            // Ein Genre, das die Tabelle nicht kennt, kann nur ID3v2 speichern.
            v2.zeilen.append({ lieblings, nummer });
        }
        // The separator's number -1 makes ID3v1GenreZeichen give 255, and GenreZeileZu never finds
        // it for a code of 0 or more. The ID3v1 list gets it only if at least one favourite was
        // known, so it never stands alone at the top.
        const GenreZeile trenner { QString(50, QLatin1Char('_')), -1 };
        if (!v1.zeilen.isEmpty())
            v1.zeilen.append(trenner);
        v2.zeilen.append(trenner);
    }
    // The full table follows in both lists, so a known favourite appears twice; lookups by number
    // or by text take the first match, which is the favourite row.
    for (qint32 k = 1; k <= anzahl; ++k) {
        v1.zeilen.append({ namen[k], nummern[k] });
        v2.zeilen.append({ namen[k], nummern[k] });
    }
    return true;
}

namespace {

// Der Genre-Text eines TCON-Frames: ohne eine führende "(Zahl)".
QString ID3v2GenreText(const QString& frame)
{
    // Any text inside a leading pair of parentheses is cut off, not only digits. Examples:
    // "(17)Rock" gives "Rock", "(17)" gives "", while "Rock" and "(17" (no closing parenthesis,
    // indexOf gives -1) stay unchanged. Searching from index 1 skips the opening parenthesis
    // itself.
    const qsizetype zu = frame.indexOf(QLatin1Char(')'), 1);
    return frame.startsWith(QLatin1Char('(')) && zu >= 1 ? frame.mid(zu + 1) : frame;
}

} // namespace

GenreListe ID3v2GenreAnzeige(const GenreListe& liste, const QString& frame)
{
    // Returns a copy with the same rows. The first row whose text matches is selected and its
    // spelling replaces the text; without a match nothing is selected and the stripped frame text
    // stays as typed text. ID3v2FelderÜbernehmen calls this again to tell whether the user changed
    // the genre.
    GenreListe anzeige = liste;
    const QString text = ID3v2GenreText(frame);
    anzeige.gewählt = -1;
    anzeige.text = text;
    for (qsizetype i = 0; i < liste.zeilen.size(); ++i) {
        if (TextGleich(liste.zeilen[i].text, text)) {
            anzeige.gewählt = qint32(i);
            anzeige.text = liste.zeilen[i].text;
            break;
        }
    }
    return anzeige;
}

// --- Übernehmen ------------------------------------------------------------

namespace {

// Das Genre-Zeichen der ID3v1-Liste: Code der gewählten Zeile, sonst 255.
QString ID3v1GenreZeichen(const TagEditorFenster& f)
{
    // No selection (0), the separator (-1) or any other non-positive number gives 255; a row
    // numbered n gives code n - 1. Example: a row numbered 18 gives character 17.
    const qint32 nummer = f.cboMusikrichtung.gewählteNummer();
    return QString(QChar(char16_t(nummer >= 1 ? nummer - 1 : 255)));
}

// Die Titelnummer als ganze Zahl 0..255 (deutsch gelesen, halbe zur geraden
// Zahl); nullopt für alles andere.
std::optional<int> Titelnummer(const QString& text)
{
    // The range is checked before rounding. Examples: "12" gives 12, "255,4" gives 255, "255,6"
    // and "-0,4" give nullopt, and text ZahlLesen cannot parse gives nullopt.
    const std::optional<double> zahl = ZahlLesen(text);
    if (!zahl || *zahl < 0 || *zahl > 255)
        return std::nullopt;
    return int(GanzzahlRunden(*zahl));
}

// text auf genau länge Zeichen: mit füller aufgefüllt oder abgeschnitten.
QString FesteLänge(const QString& text, qsizetype länge, QChar füller)
{
    // Examples: ("Abc", 5, ' ') gives "Abc  "; ("Abcdefg", 5, ' ') gives "Abcde".
    return text.left(länge).leftJustified(länge, füller);
}

} // namespace

bool ID3v1FelderÜbernehmen(const TagEditorFenster& f, IndexEintrag& e)
{
    // The fields are stored unpadded; the fixed widths are applied only by BlockFüllen. Returns
    // false in two cases: the track number is not a valid 0..255 number (the track is then stored
    // empty), or nothing worth writing remains.
    e.Tag_ID3v1_Kennung = QStringLiteral("TAG");
    e.Tag_ID3v1_Titel = f.txtTitel;
    e.Tag_ID3v1_Interpret = f.txtInterpret;
    e.Tag_ID3v1_Album = f.txtAlbum;
    e.Tag_ID3v1_Jahr = f.txtJahr;
    e.Tag_ID3v1_Kommentar = f.txtKommentar;
    e.Tag_ID3v1_Genre = ID3v1GenreZeichen(f);

    // Im Eintrag bleibt die Titelnummer Dezimaltext, wie der Leser sie
    // ablegt; die Byte-Form gibt es nur im geschriebenen Block.
    if (f.txtTitelnummer.isEmpty()) {
        e.Tag_ID3v1_Track = QString();
    } else if (const std::optional<int> nummer = Titelnummer(f.txtTitelnummer)) {
        e.Tag_ID3v1_Track = QString::number(*nummer);
    } else {
        e.Tag_ID3v1_Track = QString();
        return false;
    }

    // Genre 255 counts as no genre. If every other field is empty, only the comment decides, and a
    // comment equal to ProduktWebAdresse (the hint ID3v1SeiteFüllen puts into an empty field) does
    // not count, so an untouched page of a file without a tag gives false.
    const bool ohneFelder = e.Tag_ID3v1_Titel.isEmpty() && e.Tag_ID3v1_Interpret.isEmpty()
        && e.Tag_ID3v1_Album.isEmpty() && e.Tag_ID3v1_Jahr.isEmpty() && e.Tag_ID3v1_Genre == QString(QChar(255))
        && e.Tag_ID3v1_Track.isEmpty();
    if (!ohneFelder)
        return true;
    const QString kommentar = e.Tag_ID3v1_Kommentar;
    return !kommentar.isEmpty() && !TextGleich(kommentar, ProduktWebAdresse());
}

namespace {

// "(n)Name", wenn der Text ein bekanntes Genre nennt (das erste der Tabelle).
QString ID3v2GenreMitNummer(const Programm& p, const QString& text)
{
    // A nonzero intEinstellungenID3v2GenreZahlenEntfernen turns the prefix off. Example: if "Rock"
    // stands at table index 18, the frame becomes "(17)Rock"; a text the table does not know is
    // written as it is.
    if (text.isEmpty() || p.einstellungen.intEinstellungenID3v2GenreZahlenEntfernen != 0)
        return text;
    const Feld<QString>& genres = p.konstanten.GenreNamen;
    for (qsizetype i = 1; i <= genres.obergrenze(); ++i)
        if (TextGleich(genres[i], text))
            return QLatin1Char('(') + QString::number(i - 1) + QLatin1Char(')') + text;
    return text;
}

} // namespace

bool ID3v2FelderÜbernehmen(const Programm& p, const TagEditorFenster& f, IndexEintrag& e)
{
    // Copies all seventeen ID3v2 text fields and the rating into the entry. Returns true if
    // anything remains beyond the two default hints and the "no rating" value.
    e.Tag_ID3v2_TIT2 = f.txtv2Titel;
    e.Tag_ID3v2_TPE1 = f.txtv2Interpret;
    e.Tag_ID3v2_TALB = f.txtv2Album;
    e.Tag_ID3v2_TYER = f.txtv2Jahr;
    e.Tag_ID3v2_TRCK = f.txtv2Titelnummer;
    e.Tag_ID3v2_COMM = f.txtv2Kommentar;
    e.Tag_ID3v2_TENC = f.txtv2EncodiertVon;
    e.Tag_ID3v2_TSSE = f.txtv2Software;
    e.Tag_ID3v2_TMED = f.txtv2Medientyp;
    e.Tag_ID3v2_PCNT = f.txtv2AbspielZähler;
    e.Tag_ID3v2_TLEN = f.txtv2Länge;
    e.Tag_ID3v2_TLAN = f.txtv2Sprache;
    e.Tag_ID3v2_TCOP = f.txtv2Copyright;
    e.Tag_ID3v2_WXXX = f.txtv2Link;
    e.Tag_ID3v2_TOPE = f.txtv2UrsprünglicherInterpret;
    e.Tag_ID3v2_TCOM = f.txtv2Songschreiber;
    e.Tag_ID3v2_TPUB = f.txtv2Herausgeber;
    // The slider is clamped to 0..255 before the narrowing cast, so an out-of-range value cannot
    // wrap around.
    e.Tag_ID3v2_Qualität = quint8(std::clamp(f.hscrlv2Qualität, 0, 255));
    // Zeigt die Liste noch, was das Laden aus dem Frame machte, bleibt er, wie
    // er gelesen wurde: "(17)" allein zeigt sie leer und darf nicht verloren gehen.
    const GenreListe& genre = f.cbov2Musikrichtung;
    // Example: a stored frame "(17)" shows as empty text with no selection. If the user leaves it
    // alone, "" equals the display text and the frame stays "(17)". Typing "Rock" differs and
    // gives "(17)Rock" or "Rock", depending on the setting. An empty stored frame always takes the
    // list text.
    if (e.Tag_ID3v2_TCON.isEmpty() || genre.text != ID3v2GenreAnzeige(genre, e.Tag_ID3v2_TCON).text)
        e.Tag_ID3v2_TCON = ID3v2GenreMitNummer(p, genre.text);

    // COMM and TSSE are left out here because they are checked below against their hints.
    for (const IndexText* t : { &e.Tag_ID3v2_PCNT, &e.Tag_ID3v2_TALB, &e.Tag_ID3v2_TCOP, &e.Tag_ID3v2_TENC,
             &e.Tag_ID3v2_TPUB, &e.Tag_ID3v2_TPE1, &e.Tag_ID3v2_TYER, &e.Tag_ID3v2_TLEN, &e.Tag_ID3v2_WXXX,
             &e.Tag_ID3v2_TMED, &e.Tag_ID3v2_TCOM, &e.Tag_ID3v2_TLAN, &e.Tag_ID3v2_TIT2, &e.Tag_ID3v2_TRCK,
             &e.Tag_ID3v2_TOPE, &e.Tag_ID3v2_TCON })
        if (!t->isEmpty())
            return true;
    // 128 is the slider's "none" position, so only a rating the user actually set counts.
    if (e.Tag_ID3v2_Qualität != KeineBewertung)
        return true;
    const QString kommentar = e.Tag_ID3v2_COMM;
    if (!kommentar.isEmpty() && !TextGleich(kommentar, ID3v2KommentarHinweis(p)))
        return true;
    const QString software = e.Tag_ID3v2_TSSE;
    return !software.isEmpty() && !TextGleich(software, ID3v2SoftwareHinweis(p));
}

bool LyricsFeldÜbernehmen(const TagEditorFenster& f, IndexEintrag& e)
{
    // Lyrics3 trennt Zeilen mit CR LF; ein gelesener Text behält seine.
    e.Tag_Lyrics_Text = ZeilenendenWie(f.txtLiedertext, e.Tag_Lyrics_Text, u"\r\n");
    // The result looks at the field, not at the converted entry text: an empty field means there
    // is nothing to write.
    return !f.txtLiedertext.isEmpty();
}

namespace {

// Der Block aus den Texten der Felder und dem Genre-Zeichen.
bool BlockFüllen(const QString& titel, const QString& interpret, const QString& album, const QString& jahr,
    const QString& kommentarFeld, const QString& titelnummer, const QString& genre, ID3v1Datensatz& block)
{
    // Title, artist and album are cut or blank-padded to 30 characters and the year to 4. Returns
    // false only for an invalid track number.
    const QChar blank(QLatin1Char(' '));
    const QChar null(u'\0');
    block.Kennung = QStringLiteral("TAG");
    block.Titel = FesteLänge(titel, 30, blank);
    block.Interpret = FesteLänge(interpret, 30, blank);
    block.Album = FesteLänge(album, 30, blank);
    block.Jahr = FesteLänge(jahr, 4, blank);
    block.Genre = genre;

    // Mit Nullzeichen auf 30 Zeichen: ohne Titelnummer geht ein Kommentar von
    // 30 Zeichen ganz in den Block (ID3v1.0), mit ihr nur 28 (ID3v1.1).
    const QString kommentar = FesteLänge(kommentarFeld, 30, null);
    // Example: a 30-character comment without a track puts characters 0-27 into Kommentar and
    // 28-29 into Track. A 10-character comment is followed by 20 NULs, so Track becomes two NULs.
    block.Kommentar = kommentar.left(28);
    if (titelnummer.isEmpty()) {
        block.Track = kommentar.mid(28, 2);
        return true;
    }
    const std::optional<int> nummer = Titelnummer(titelnummer);
    if (!nummer) {
        // An invalid track leaves two NULs and returns false; whether to write anyway is the
        // caller's decision.
        block.Track = QString(2, null);
        return false;
    }
    // Example: track "7" gives a NUL followed by character 7, so the comment keeps only its first
    // 28 characters.
    block.Track = QString(null) + QChar(char16_t(*nummer));
    return true;
}

// Die Zeile der Genre-Liste zum ID3v1-Code: die, deren Nummer der Code + 1
// ist (die Trennzeile hat -1); -1, wenn es keine gibt.
qsizetype GenreZeileZu(const QList<GenreZeile>& zeilen, int code)
{
    // Matches nummer == code + 1, and the first match wins. Example: code 17 finds the first row
    // numbered 18, which is the favourite row if it is a favourite. Rows numbered -1 never match a
    // code of 0 or more.
    const auto z = std::find_if(
        zeilen.begin(), zeilen.end(), [&](const GenreZeile& zeile) { return zeile.nummer == code + 1; });
    return z == zeilen.end() ? -1 : qsizetype(z - zeilen.begin());
}

} // namespace

bool ID3v1TagFüllen(const TagEditorFenster& f, ID3v1Datensatz& block)
{
    // Builds the block from what the window currently shows.
    return BlockFüllen(f.txtTitel, f.txtInterpret, f.txtAlbum, f.txtJahr, f.txtKommentar, f.txtTitelnummer,
        ID3v1GenreZeichen(f), block);
}

bool ID3v1TagFüllen(const TagEditorFenster& f, const IndexEintrag& e, ID3v1Datensatz& block)
{
    // Das Laden wählt die Zeile, deren Nummer der Genre-Code + 1 ist; ohne
    // eine solche bleibt die Liste ohne Wahl, und die gibt 255.
    const QString genre = e.Tag_ID3v1_Genre;
    // Builds the block as if the entry had been loaded into the window unchanged. An empty genre
    // text, or a code the ID3v1 list has no row for, becomes 255, just as an unselected list would
    // give, so both overloads produce the same block for an untouched page.
    const int code = genre.isEmpty() ? 255 : genre.at(0).unicode();
    const bool gewählt = GenreZeileZu(f.cboMusikrichtung.zeilen, code) >= 0;
    return BlockFüllen(e.Tag_ID3v1_Titel, e.Tag_ID3v1_Interpret, e.Tag_ID3v1_Album, e.Tag_ID3v1_Jahr,
        e.Tag_ID3v1_Kommentar, e.Tag_ID3v1_Track, QString(QChar(char16_t(gewählt ? code : 255))), block);
}

// --- Laden -----------------------------------------------------------------

QString DateiInfoText(const IndexEintrag& e, const QString& pfad)
{
    // Builds the multi-line text of the file-info page from the entry, with pfad shown as the file
    // name.
    QStringList z;
    z << QStringLiteral("Hinweis: Hier finden Sie einige Informationen über die gewählte Datei.\n");
    z << QStringLiteral("Dateiname: ") + pfad;
    // Sizes under 1000 are printed plainly; larger ones go through TausenderText.
    z << QStringLiteral("Dateigröße: ")
            + (e.Datei_Grösse < 1000 ? QString::number(e.Datei_Grösse) : TausenderText(e.Datei_Grösse))
            + QStringLiteral(" Bytes");
    const QString medium = e.Datei_Wechselmedium;
    z << QStringLiteral("Wechselmedium: ") + (medium.isEmpty() ? QStringLiteral("(Keines)") : medium);
    // A missing or unreadable date prints "(Keine Informationen)". The play count appears only
    // when the last-played date can be read.
    const std::optional<QDateTime> hinzugefügt = DatumZeitLesen(e.Datei_HinzugefügtAm);
    z << QStringLiteral("Im Index seit dem: ")
            + (hinzugefügt ? DatumZeitText(*hinzugefügt, QStringLiteral("dd.mm.yyyy"))
                           : QStringLiteral("(Keine Informationen)"));
    const QString gespielt = e.Datei_AngefordertGespieltAm;
    z << QStringLiteral("Zuletzt abgespielt: ")
            + (DatumZeitLesen(gespielt) ? DatumText(gespielt, true) + QStringLiteral(", insgesamt ")
                        + QString::number(e.Datei_AngefordertAnzahl) + QStringLiteral(" Mal")
                                        : QStringLiteral("(Keine Informationen)"));

    const QString dauer = QStringLiteral("Dauer: ") + ZeitFormatieren(e.Header_Dauer, false);
    const QString keineWeiteren = QStringLiteral("Für dieses Datei-Format sind keine weiteren Informationen verfügbar.");
    // Datei_Typ 1 gets the header details only if version and layer are both nonzero; type 1
    // without them gets the no-header line. Type 4 gets neither duration nor details, and every
    // other type gets the duration plus the "no further information" line.
    if (e.Datei_Typ == 1 && e.Header_Version != 0 && e.Header_Layer != 0) {
        z << QStringLiteral("MPEG Version: ") + QString::number(e.Header_Version) + QStringLiteral(" Layer ")
                + QString::number(e.Header_Layer);
        z << QStringLiteral("Modus: ") + QString(e.Header_Mode) + QStringLiteral(", ")
                + QString::number(e.Header_Frequenz) + QStringLiteral(" Hz");
        z << QStringLiteral("Bitrate: ") + QString::number(e.Header_Bitrate) + QStringLiteral(" kbps")
                + (e.Header_VBR ? QStringLiteral(" VBR") : QStringLiteral(" CBR"));
        z << dauer;
        z << QStringLiteral("Anzahl Frames: ") + QString::number(e.Header_Frames);
        z << QStringLiteral("Copyright: ") + JaNeinEinsetzen(e.Header_Copyright);
        z << QStringLiteral("CRC: ") + JaNeinEinsetzen(e.Header_CRC);
        z << QStringLiteral("Emphasis: ") + QString(e.Header_Emphasis);
        z << QStringLiteral("Original: ") + JaNeinEinsetzen(e.Header_Original);
        z << QStringLiteral("Padding: ") + JaNeinEinsetzen(e.Header_Padding);
        z << QStringLiteral("Privat: ") + JaNeinEinsetzen(e.Header_Private);
    } else if (e.Datei_Typ == 1) {
        z << QStringLiteral("Kein Dateiheader gefunden - keine weiteren Informationen verfügbar");
    } else if (e.Datei_Typ == 4) {
        z << keineWeiteren;
    } else {
        z << dauer << keineWeiteren;
    }
    return z.join(QLatin1Char('\n'));
}

namespace {

bool Gehalten(quint8 zustand)
{
    // TAG_Gelesen states 1 and 3 both count as having the part: the page button turns yellow and
    // the fields are filled. Only state 1 produces the size texts.
    return zustand == 1 || zustand == 3;
}

void ID3v1SeiteLeeren(TagEditorFenster& f)
{
    // Clears the texts and the selection only; the rows of the genre list stay.
    for (QString* t : { &f.txtTitel, &f.txtInterpret, &f.txtAlbum, &f.txtJahr, &f.txtTitelnummer, &f.txtKommentar })
        t->clear();
    f.cboMusikrichtung.gewählt = -1;
}

QList<QString*> ID3v2Textfelder(TagEditorFenster& f)
{
    // Gathers every ID3v2 text field of both field pages, so that clearing reaches each one.
    return { &f.txtv2Titel, &f.txtv2Interpret, &f.txtv2Album, &f.txtv2Jahr, &f.txtv2Titelnummer, &f.txtv2Kommentar,
        &f.txtv2EncodiertVon, &f.txtv2Software, &f.txtv2Medientyp, &f.txtv2AbspielZähler, &f.txtv2Länge,
        &f.txtv2Sprache, &f.txtv2Copyright, &f.txtv2Link, &f.txtv2UrsprünglicherInterpret, &f.txtv2Songschreiber,
        &f.txtv2Herausgeber };
}

void ID3v2SeiteLeeren(TagEditorFenster& f)
{
    for (QString* t : ID3v2Textfelder(f))
        t->clear();
    f.cbov2Musikrichtung.gewählt = -1;
    f.cbov2Musikrichtung.text.clear();
    // Resets the slider to KeineBewertung so that a cleared page does not count as content in
    // ID3v2FelderÜbernehmen.
    f.hscrlv2Qualität = KeineBewertung;
}

void ID3v1SeiteFüllen(const Programm& p, TagEditorFenster& f, const IndexEintrag& e)
{
    // The fields are filled only when the part is held. Otherwise they keep what SeitenLeeren
    // left, which is the previous file's values if the mask did not clear this page.
    const quint8 s = e.TAG_Gelesen[0];
    const bool geladen = e.Tag_ID3v1_Geladen;
    const bool mpeg = e.Datei_Typ == 1;
    if (Gehalten(s)) {
        f.optOptionenFarbe[0] = SeiteMitTagFarbe;
        f.txtInterpret = e.Tag_ID3v1_Interpret;
        f.txtAlbum = e.Tag_ID3v1_Album;
        f.txtJahr = e.Tag_ID3v1_Jahr;
        f.txtKommentar = e.Tag_ID3v1_Kommentar;
        f.txtTitel = e.Tag_ID3v1_Titel;
        f.txtTitelnummer = e.Tag_ID3v1_Track;
        const QString genre = e.Tag_ID3v1_Genre;
        const qint32 code = genre.isEmpty() ? -1 : genre.at(0).unicode();
        // A code outside 0..obergrenze-1, or one with no matching row, leaves the list unselected,
        // so ID3v1GenreZeichen gives 255 again on save.
        if (code >= 0 && code <= p.konstanten.GenreNamen.obergrenze() - 1) {
            if (const qsizetype zeile = GenreZeileZu(f.cboMusikrichtung.zeilen, code); zeile >= 0)
                f.cboMusikrichtung.gewählt = qint32(zeile);
        }
        if (mpeg) {
            f.lblID3v1Info = s == 1
                ? QStringLiteral("Der gefundene ID3v1-TAG belegt 128 Bytes.")
                : QStringLiteral("Es wurde kein gültiger ID3v1-TAG oder dateispezifische Informationen gefunden.");
            // In every branch the save button ends up usable only for Datei_Typ 1 files whose
            // ID3v1 part was loaded.
            f.cmdTAGSpeichernAktiv = geladen;
        } else {
            f.lblID3v1Info = QStringLiteral("Es wurde kein gültiger ID3v1-TAG gefunden. Angezeigt werden "
                                            "formatspezifische Informationen, sofern vorhanden.");
            f.cmdTAGSpeichernAktiv = false;
        }
    } else {
        f.optOptionenFarbe[0] = SeiteOhneTagFarbe;
        f.lblID3v1Info
            = QStringLiteral("Es wurde kein gültiger ID3v1-TAG oder dateispezifische Informationen gefunden.");
        f.cmdTAGSpeichernAktiv = mpeg && geladen;
    }
    // The hint goes in only after the fields are filled, so a stored comment is never replaced;
    // ID3v1FelderÜbernehmen then ignores the hint again.
    if (f.txtKommentar.isEmpty() && p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben == 1 && geladen)
        f.txtKommentar = ProduktWebAdresse();
    // The page frame is enabled whenever the part was loaded, whatever the file type.
    f.fraOptionenAktiv[0] = geladen;
}

void ID3v2GenreSetzen(TagEditorFenster& f, const QString& frame)
{
    f.cbov2Musikrichtung = ID3v2GenreAnzeige(f.cbov2Musikrichtung, frame);
}

QString ID3v2InfoText(const IndexEintrag& e)
{
    QString text = QStringLiteral("Der gefundene ID3v2-TAG belegt ") + QString::number(e.Tag_ID3v2_TAGGröße)
        + QStringLiteral(" Bytes und liegt in der Version ") + QString(e.Tag_ID3v2_Version) + QStringLiteral(" vor.");
    // This part is non-empty when the reader kept frames without a field of their own, which
    // EditorUmgebung asks for.
    if (!e.Tag_ID3v2_Rest.isEmpty())
        text += QStringLiteral(" Dieser enthält noch weitere, hier nicht angezeigte Felder.");
    // PaddingPosition zählt die Bytes vor dem Padding: der Rest ist ungenutzt.
    const qint64 ungenutzt
        = e.Tag_ID3v2_PaddingPosition <= 0 ? 0 : qint64(e.Tag_ID3v2_TAGGröße) - e.Tag_ID3v2_PaddingPosition;
    // Example: TAGGröße 2048 and PaddingPosition 1500 give 548 unused bytes; a PaddingPosition of
    // 0 or less gives 0.
    return text + QLatin1Char(' ') + QString::number(ungenutzt) + QStringLiteral(" Bytes sind ungenutzt.");
}

// Beginnt die Datei mit einem ID3v2-Tag, den der Leser nicht las? Dann lässt
// ihn der Schreiber, wie er ist, und die Seite nennt schon seinen Grund.
bool Id3v2AmAnfangUnlesbar(const QString& pfad, const IndexEintrag& e)
{
    // A tag the reader did read (state 1) is never reported as unreadable. Otherwise the first
    // three bytes are read at offset 0 and compared with "ID3"; the size check keeps a file
    // shorter than three bytes from being read.
    if (e.TAG_Gelesen[1] == 1)
        return false;
    const LeseDatei datei(pfad);
    QByteArray kopf(3, Qt::Uninitialized);
    return datei.istDatei() && datei.größe() >= kopf.size() && AllesLesenAn(datei.fd(), kopf.data(), kopf.size(), 0)
        && kopf == "ID3";
}

void ID3v2SeiteFüllen(const Programm& p, TagEditorFenster& f, const IndexEintrag& e, bool unlesbar)
{
    const quint8 s = e.TAG_Gelesen[1];
    const bool geladen = e.Tag_ID3v2_Geladen;
    const bool mpeg = e.Datei_Typ == 1;
    // Without a shown tag, the page gives either the reason from Id3v2UnlesbarGrund or the plain
    // "no valid tag" text.
    const QString keinTag = unlesbar ? Id3v2UnlesbarGrund() + QLatin1Char('.')
                                     : QStringLiteral("Es wurde kein gültiger ID3v2-TAG gefunden.");
    f.optOptionenFarbe[1] = Gehalten(s) ? SeiteMitTagFarbe : SeiteOhneTagFarbe;
    // The size text appears only for MPEG files in state 1. State 3 and other file types get
    // keinTag even though their button may be yellow.
    f.lblID3v2Info = Gehalten(s) && mpeg && s == 1 ? ID3v2InfoText(e) : keinTag;
    f.cmdTAGv2WeitereAktiv = mpeg;
    f.cmdTAGv2ErsteFelderAnzeigenAktiv = mpeg;
    // The field-page buttons depend only on the file type; saving also needs the part to be
    // loaded.
    f.cmdTagSpeichernV2Aktiv = mpeg && geladen;
    if (Gehalten(s)) {
        f.hscrlv2Qualität = e.Tag_ID3v2_Qualität;
        f.txtv2Titel = e.Tag_ID3v2_TIT2;
        f.txtv2Interpret = e.Tag_ID3v2_TPE1;
        f.txtv2Album = e.Tag_ID3v2_TALB;
        f.txtv2Jahr = e.Tag_ID3v2_TYER;
        f.txtv2Titelnummer = e.Tag_ID3v2_TRCK;
        f.txtv2Kommentar = e.Tag_ID3v2_COMM;
        f.txtv2EncodiertVon = e.Tag_ID3v2_TENC;
        f.txtv2Software = e.Tag_ID3v2_TSSE;
        f.txtv2Medientyp = e.Tag_ID3v2_TMED;
        f.txtv2AbspielZähler = e.Tag_ID3v2_PCNT;
        f.txtv2Länge = e.Tag_ID3v2_TLEN;
        f.txtv2Sprache = e.Tag_ID3v2_TLAN;
        f.txtv2Copyright = e.Tag_ID3v2_TCOP;
        f.txtv2Link = e.Tag_ID3v2_WXXX;
        f.txtv2UrsprünglicherInterpret = e.Tag_ID3v2_TOPE;
        f.txtv2Songschreiber = e.Tag_ID3v2_TCOM;
        f.txtv2Herausgeber = e.Tag_ID3v2_TPUB;
        ID3v2GenreSetzen(f, e.Tag_ID3v2_TCON);
    }
    // As with ID3v1, the hints fill only fields that are still empty after loading, and
    // ID3v2FelderÜbernehmen does not count a field equal to its hint.
    const bool hinweise = p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben == 1 && geladen;
    if (hinweise && f.txtv2Software.isEmpty())
        f.txtv2Software = ID3v2SoftwareHinweis(p);
    if (hinweise && f.txtv2Kommentar.isEmpty())
        f.txtv2Kommentar = ID3v2KommentarHinweis(p);
    f.fraOptionenAktiv[1] = geladen;
}

void LyricsSeiteFüllen(TagEditorFenster& f, const IndexEintrag& e)
{
    const quint8 s = e.TAG_Gelesen[2];
    const bool geladen = e.Tag_Lyrics_Geladen;
    const bool mpeg = e.Datei_Typ == 1;
    const QString keinTag = QStringLiteral("Es wurde kein gültiger Lyrics-TAG gefunden.");
    f.optOptionenFarbe[2] = Gehalten(s) ? SeiteMitTagFarbe : SeiteOhneTagFarbe;
    f.lblLyricsInfo = keinTag;
    f.cmdTAGSpeichernLyricsAktiv = mpeg && geladen;
    // The text is locked exactly when the save button is not usable, so no edit can be made that
    // could not be saved.
    f.txtLiedertextGesperrt = !(mpeg && geladen);
    // The lyrics text itself is taken only for MPEG files in state 1; otherwise the field keeps
    // what SeitenLeeren left.
    if (Gehalten(s) && mpeg && s == 1) {
        QString text = QStringLiteral("Der gefundene Lyrics-TAG belegt ") + QString::number(e.Tag_Lyrics_Größe)
            + QStringLiteral(" Bytes und liegt in der Version ") + QString::number(e.Tag_Lyrics_Version)
            + QStringLiteral(".0 vor.");
        if (e.Tag_Lyrics_Version == 1)
            text += QStringLiteral(" Beim nächsten Speichern wird dieser auf Version 2.0 aktualisiert.");
        if (!e.Tag_Lyrics_Rest.isEmpty())
            text += QStringLiteral(" Dieser enthält noch weitere, hier nicht angezeigte Felder.");
        f.lblLyricsInfo = text;
        f.cmdLiedertextVerwendenAktiv = geladen;
        f.txtLiedertext = e.Tag_Lyrics_Text;
    }
    // Unlike the other two pages, the lyrics frame is enabled here whatever was loaded;
    // FehlendeDateiZeigen disables it for a missing file.
    f.fraOptionenAktiv[2] = true;
}

void FehlendeDateiZeigen(TagEditorFenster& f)
{
    // For a file that cannot be found, no part can be saved, the three tag pages are disabled and
    // white, and every page names the missing file. The file-info button stays yellow, as
    // GelesenesZeigen set it.
    f.cmdTAGSpeichernAktiv = false;
    f.cmdTagSpeichernV2Aktiv = false;
    f.cmdTAGSpeichernLyricsAktiv = false;
    f.cmdTAGv2WeitereAktiv = false;
    f.cmdTAGv2ErsteFelderAnzeigenAktiv = false;
    for (int i = 0; i < 3; ++i) {
        f.fraOptionenAktiv[i] = false;
        f.optOptionenFarbe[i] = SeiteOhneTagFarbe;
    }
    const QString fehlt = QStringLiteral("Diese Datei existiert nicht (mehr).");
    f.lblTrackInfos = fehlt;
    f.lblID3v1Info = fehlt;
    f.lblID3v2Info = fehlt;
    f.lblLyricsInfo = fehlt;
}

} // namespace

void SeitenLeeren(TagEditorFenster& f, const QString& maske)
{
    // The mask has one character per part, and masks shorter than four change nothing. Example:
    // "1101" clears the ID3v1 fields, the ID3v2 fields and the lyrics; character 2 is not used
    // here.
    if (maske.size() < 4)
        return;
    if (maske.at(0) == u'1')
        ID3v1SeiteLeeren(f);
    if (maske.at(1) == u'1')
        ID3v2SeiteLeeren(f);
    if (maske.at(3) == u'1')
        f.txtLiedertext.clear();
}

namespace {

// Wie der Editor eine vorhandene Datei liest: mit den Frames ohne eigenes
// Feld (die Infozeile nennt sie), ohne Größe, mit der Kennung des Mediums.
MedienLeseUmgebung EditorUmgebung(Programm& p, const std::optional<QString>& medium)
{
    // Starts from the index environment. DateiVorhanden always answers true because the callers
    // have already established that the file exists. Given a medium, its identification is
    // answered with that fixed value instead of being read.
    MedienLeseUmgebung umgebung = MedienUmgebungFürIndex(p);
    umgebung.RohFramesLesen = true;
    umgebung.DateiVorhanden = [](const QString&) { return true; };
    if (medium)
        umgebung.MediumKennungLesen = [m = *medium](const QString&) { return m; };
    return umgebung;
}

// Die Seiten nach einem Lesen der Maske; vorhanden: ob es die Datei gibt.
void GelesenesZeigen(Programm& p, TagEditorFenster& f, const IndexEintrag& e, const QString& pfad,
    const QString& maske, bool vorhanden)
{
    // Clearing first is needed because the fillers write fields only when a part is held; without
    // it, a file lacking a tag would show the previous file's values.
    SeitenLeeren(f, maske);
    // The file-info page always has content, so its button is always yellow.
    f.optOptionenFarbe[3] = SeiteMitTagFarbe;

    if (!vorhanden) {
        FehlendeDateiZeigen(f);
        return;
    }
    f.lblTrackInfos = DateiInfoText(e, pfad);
    ID3v1SeiteFüllen(p, f, e);
    ID3v2SeiteFüllen(p, f, e, Id3v2AmAnfangUnlesbar(pfad, e));
    LyricsSeiteFüllen(f, e);
}

} // namespace

bool MedienInfosEintragen(Programm& p, TagEditorFenster& f, IndexEintrag& e, const QString& pfad,
    const QString& maske, bool neuAufbauen, const std::optional<QString>& medium, bool* gefunden)
{
    // A mask shorter than four returns false and leaves both window and entry untouched.
    if (maske.size() < 4)
        return false;
    // The lists must exist before the pages are filled, because the ID3v1 genre is selected by
    // looking up row numbers; neuAufbauen forces a rebuild even when rows are present.
    if (f.cboMusikrichtung.zeilen.isEmpty() || neuAufbauen)
        GenreKombisFüllen(p, f);

    bool vorhanden = false;
    // "0000" reads nothing and only checks that the file exists, so the entry is shown as the
    // index has it. Any other mask replaces e with what DateiNachlesen read.
    if (maske != u"0000")
        e = DateiNachlesen(p, pfad, e, maske, medium, vorhanden);
    else
        vorhanden = DateiOderTrackExistiert(p, pfad);
    // gefunden may be null when the caller does not need to know whether the file was found.
    if (gefunden)
        *gefunden = vorhanden;
    GelesenesZeigen(p, f, e, pfad, maske, vorhanden);
    return true;
}

IndexEintrag DateiNachlesen(Programm& p, const QString& pfad, const IndexEintrag& e, const QString& maske,
    const std::optional<QString>& medium, bool& vorhanden)
{
    // Ein Öffnen sagt, ob die Datei da ist, und gibt, was gelesen wird;
    // gefragt wird nur, was es nicht sagen kann (kein Leserecht, die Tracks
    // einer Audio-CD).
    const LeseDatei datei(pfad);
    // The open LeseDatei is handed to MedienInfosLesen, so the existence check and the reading
    // share one open.
    vorhanden = datei.istDatei() || DateiOderTrackExistiert(p, pfad);
    if (vorhanden)
        return MedienInfosLesen(p, pfad, datei, e, maske, false, false, true, EditorUmgebung(p, medium));
    // For a missing file the entry comes back unchanged except that all three read states are 0,
    // so no part is shown as held.
    IndexEintrag fehlt = e;
    fehlt.TAG_Gelesen = { 0, 0, 0 };
    return fehlt;
}

IndexEintrag GeschriebenesLesen(Programm& p, const QString& pfad, Bytequelle& quelle, const DateiStand& stand,
    const IndexEintrag& e, const QString& maske, const std::optional<QString>& medium)
{
    // Reads from the given byte source and file state instead of opening pfad, using the same
    // environment as DateiNachlesen.
    return MedienInfosLesen(p, pfad, quelle, stand, e, maske, false, false, true, EditorUmgebung(p, medium));
}

void GeschriebenesZeigen(Programm& p, TagEditorFenster& f, const IndexEintrag& e, const QString& pfad,
    const QString& maske, bool vorhanden)
{
    // Builds the lists only if they are missing and never rebuilds existing ones, unlike
    // MedienInfosEintragen with neuAufbauen.
    if (f.cboMusikrichtung.zeilen.isEmpty())
        GenreKombisFüllen(p, f);
    GelesenesZeigen(p, f, e, pfad, maske, vorhanden);
}
