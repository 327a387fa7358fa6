/*
 * Maps field names to codes and reads any field of an index entry as text, in display form or sort
 * form, together with its value type. The seven ID3v1/ID3v2 pairs go through PaarLesen, which can
 * fall back to the twin tag and fills some empty sort values with "0". Dates are parsed from their
 * stored text, sizes are grouped, and pattern or user-defined fields are formatted through a
 * FeldLeser. That reader reads fields in sort form but clears whatever the display form would show
 * as empty. StandardsucheText joins the standard-search parts into one reusable buffer.
 */
#include "Feldvokabular.h"
#include "Suchtexte.h"

#include "Textansicht.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "platform/DeutschesFormat.h"

#include <QHash>

namespace {

const QHash<QString, Feldcode>& Feldtabelle()
{
    // The table is built once on the first call. Lookup is exact and case-sensitive, and "Track"
    // and "Titelnummer" give the same code.
    static const QHash<QString, Feldcode> tabelle {
        {QStringLiteral("(Standardsuche)"), Feldcode::Standardsuche},
        {QStringLiteral("Nummer"), Feldcode::Nummer},
        {QStringLiteral("Pfad"), Feldcode::Pfad},
        {QStringLiteral("Dateiname"), Feldcode::Dateiname},
        {QStringLiteral("Pfad+Dateiname"), Feldcode::PfadDateiname},
        {QStringLiteral("Datei-Endung"), Feldcode::DateiEndung},
        {QStringLiteral("Interpret"), Feldcode::Interpret},
        {QStringLiteral("Interpret-ID3v2"), Feldcode::InterpretV2},
        {QStringLiteral("Titel"), Feldcode::Titel},
        {QStringLiteral("Titel-ID3v2"), Feldcode::TitelV2},
        {QStringLiteral("Album"), Feldcode::Album},
        {QStringLiteral("Album-ID3v2"), Feldcode::AlbumV2},
        {QStringLiteral("Kommentar"), Feldcode::Kommentar},
        {QStringLiteral("Kommentar-ID3v2"), Feldcode::KommentarV2},
        {QStringLiteral("Jahr"), Feldcode::Jahr},
        {QStringLiteral("Jahr-ID3v2"), Feldcode::JahrV2},
        {QStringLiteral("Track"), Feldcode::Track},
        {QStringLiteral("Titelnummer"), Feldcode::Track},
        {QStringLiteral("Track-ID3v2"), Feldcode::TrackV2},
        {QStringLiteral("Genre"), Feldcode::Genre},
        {QStringLiteral("Genre-ID3v2"), Feldcode::GenreV2},
        {QStringLiteral("Größe"), Feldcode::Größe},
        {QStringLiteral("Bitrate"), Feldcode::Bitrate},
        {QStringLiteral("Frequenz"), Feldcode::Frequenz},
        {QStringLiteral("Dauer"), Feldcode::Dauer},
        {QStringLiteral("Frames"), Feldcode::Frames},
        {QStringLiteral("Wechselmedium"), Feldcode::Wechselmedium},
        {QStringLiteral("Hinzufüge-Datum"), Feldcode::HinzufügeDatum},
        {QStringLiteral("Abspiel-Datum"), Feldcode::AbspielDatum},
        {QStringLiteral("Abspiel-Häufigkeit"), Feldcode::AbspielHäufigkeit},
        {QStringLiteral("Benutzer-Daten"), Feldcode::BenutzerDaten},
        {QStringLiteral("Qualität"), Feldcode::Qualität},
        {QStringLiteral("ID3v2-TAG-Version"), Feldcode::V2Version},
        {QStringLiteral("ID3v2-TAG-Größe"), Feldcode::V2Größe},
        {QStringLiteral("Benutzerdefiniert"), Feldcode::Benutzerdefiniert},
    };
    return tabelle;
}

bool Vorhanden(const IndexEintrag& e, int teil)
{
    // Slot 0 belongs to ID3v1 and slot 1 to ID3v2; only the value 1 counts as read.
    return e.TAG_Gelesen[std::size_t(teil)] == 1;
}

// Ein Zeichen bekommt eine "0" davor ("5" -> "05"), längere bleiben.
QString TrackText(const QString& t)
{
    return t.size() == 1 ? QLatin1Char('0') + t : t;
}

QString GenreV1Text(const Programm& p, const QString& gespeichert)
{
    if (gespeichert.isEmpty())
        return {};
    // The ID3v1 genre is stored as one character whose code is the genre number. The name array
    // starts at 1, so code 0 reads GenreNamen[1]. A code of 255, or one beyond the array, gives an
    // empty name.
    const int code = gespeichert.at(0).unicode();
    if (code == 255 || code + 1 > p.konstanten.GenreNamen.obergrenze())
        return {};
    return p.konstanten.GenreNamen[code + 1];
}

// Nur ein führendes "(n)" fällt weg: "(17)Rock" -> "Rock", "(17)(18)Rock" ->
// "(18)Rock"; "Pop (80s)" bleibt, wie es ist.
QString GenreV2Text(const QString& t)
{
    if (!t.startsWith(QLatin1Char('(')))
        return t;
    qsizetype i = 1;
    // Only ASCII digits count. "()" with no digits, or "(17" with no closing bracket, stays
    // unchanged.
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
        ++i;
    if (i > 1 && i < t.size() && t.at(i) == QLatin1Char(')'))
        return t.mid(i + 1);
    return t;
}

// Ein Feld eines Tag-Paars nach seiner eigenen Regel, ohne Rückgriff.
// teil: 0 ID3v1, 1 ID3v2.
QString PaarWert(const Programm& p, const IndexEintrag& e, Feldcode code)
{
    // Track values get their leading zero and genres are converted to names; all other pair fields
    // are returned as stored.
    switch (code) {
    case Feldcode::Interpret: return e.Tag_ID3v1_Interpret;
    case Feldcode::InterpretV2: return e.Tag_ID3v2_TPE1;
    case Feldcode::Titel: return e.Tag_ID3v1_Titel;
    case Feldcode::TitelV2: return e.Tag_ID3v2_TIT2;
    case Feldcode::Album: return e.Tag_ID3v1_Album;
    case Feldcode::AlbumV2: return e.Tag_ID3v2_TALB;
    case Feldcode::Kommentar: return e.Tag_ID3v1_Kommentar;
    case Feldcode::KommentarV2: return e.Tag_ID3v2_COMM;
    case Feldcode::Jahr: return e.Tag_ID3v1_Jahr;
    case Feldcode::JahrV2: return e.Tag_ID3v2_TYER;
    case Feldcode::Track: return TrackText(e.Tag_ID3v1_Track);
    case Feldcode::TrackV2: return TrackText(e.Tag_ID3v2_TRCK);
    case Feldcode::Genre: return GenreV1Text(p, e.Tag_ID3v1_Genre);
    case Feldcode::GenreV2: return GenreV2Text(e.Tag_ID3v2_TCON);
    default: return {};
    }
}

struct Paar {
    int teil;       // das Tag des Namens
    Feldcode zwilling;
};

// Each of the fourteen pair codes names its own tag (0 for the ID3v1 name, 1 for the "-ID3v2"
// name) and its twin in the other tag. Every other code gives nullopt.
std::optional<Paar> PaarVon(Feldcode code)
{
    switch (code) {
    case Feldcode::Interpret: return Paar{0, Feldcode::InterpretV2};
    case Feldcode::InterpretV2: return Paar{1, Feldcode::Interpret};
    case Feldcode::Titel: return Paar{0, Feldcode::TitelV2};
    case Feldcode::TitelV2: return Paar{1, Feldcode::Titel};
    case Feldcode::Album: return Paar{0, Feldcode::AlbumV2};
    case Feldcode::AlbumV2: return Paar{1, Feldcode::Album};
    case Feldcode::Kommentar: return Paar{0, Feldcode::KommentarV2};
    case Feldcode::KommentarV2: return Paar{1, Feldcode::Kommentar};
    case Feldcode::Jahr: return Paar{0, Feldcode::JahrV2};
    case Feldcode::JahrV2: return Paar{1, Feldcode::Jahr};
    case Feldcode::Track: return Paar{0, Feldcode::TrackV2};
    case Feldcode::TrackV2: return Paar{1, Feldcode::Track};
    case Feldcode::Genre: return Paar{0, Feldcode::GenreV2};
    case Feldcode::GenreV2: return Paar{1, Feldcode::Genre};
    default: return std::nullopt;
    }
}

int PaarArt(Feldcode code)
{
    return (code == Feldcode::Jahr || code == Feldcode::Track || code == Feldcode::TrackV2) ? WertartZahl : WertartText;
}

// Die Tag-Paare mit Rückgriff und der "0" der Sortierform.
void PaarLesen(const Programm& p, const IndexEintrag& e, Feldcode code, int form, bool rückgriff, QString& wert,
               int& wertart)
{
    // The dereference needs one of the fourteen pair codes, and IndexFeldZurückgeben only calls
    // this function for those.
    const Paar paar = *PaarVon(code);
    wertart = PaarArt(code);
    bool gelesen = false;           // ein Tag wurde gelesen
    bool überZwilling = false;
    // The own tag wins. The twin is read only when fallback is on and the twin tag was read, and
    // then the value type follows the twin. Example: "Jahr-ID3v2" with only ID3v1 read and
    // fallback on returns the ID3v1 year as a number.
    if (Vorhanden(e, paar.teil)) {
        wert = PaarWert(p, e, code);
        gelesen = true;
    } else if (rückgriff && Vorhanden(e, 1 - paar.teil)) {
        wert = PaarWert(p, e, paar.zwilling);
        wertart = PaarArt(paar.zwilling);
        gelesen = true;
        überZwilling = true;
    }
    // "Jahr-ID3v2" über den Rückgriff verhält sich wie "Jahr" aus ID3v1: eine Zahl.
    if (code == Feldcode::JahrV2 && rückgriff && !Vorhanden(e, 1))
        wertart = WertartZahl;
    // Only an empty value in sort form goes on to be filled.
    if (form != Sortierform || !wert.isEmpty())
        return;
    switch (code) {
    case Feldcode::Track:
    case Feldcode::TrackV2:
        wert = QStringLiteral("0");
        break;
    case Feldcode::Jahr:
        // Aus ID3v1 gelesen oder ohne ID3v1 und ohne Rückgriff: "0"; das
        // ID3v2-Jahr über den Rückgriff bleibt, wie es ist.
        if ((gelesen && !überZwilling) || (!Vorhanden(e, 0) && !rückgriff))
            wert = QStringLiteral("0");
        break;
    case Feldcode::JahrV2:
        // Without fallback an empty ID3v2 year stays empty even in sort form. With fallback but no
        // ID3v2 tag it becomes "0".
        if (rückgriff && !Vorhanden(e, 1))
            wert = QStringLiteral("0");
        break;
    default:
        break;
    }
}

// Die Felder, deren Sortierform einen leeren Wert als "0" gibt.
bool SortierformFülltLeer(Feldcode code)
{
    // This list must match the cases that write "0" for empty values: the pair fields in
    // PaarLesen, and nullWennLeer or the clamped duration in IndexFeldZurückgeben. IndexFeldLeser
    // relies on it to undo that filling.
    switch (code) {
    case Feldcode::Jahr: case Feldcode::JahrV2: case Feldcode::Track: case Feldcode::TrackV2:
    case Feldcode::Größe: case Feldcode::Dauer: case Feldcode::Frames: case Feldcode::HinzufügeDatum:
    case Feldcode::AbspielDatum:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString TausenderFormat(qint64 zahl)
{
    // Zero is written directly. A negative number is written as a minus sign followed by its
    // grouped magnitude, so TausenderText only ever receives positive numbers.
    if (zahl == 0)
        return QStringLiteral("0");
    return zahl < 0 ? QLatin1Char('-') + TausenderText(-zahl) : TausenderText(zahl);
}

Feldcode FeldcodeErmitteln(const QString& feldName)
{
    // Any name starting with '%' is a pattern and is checked before the table. Names in neither
    // give Unbekannt.
    if (feldName.startsWith(QLatin1Char('%')))
        return Feldcode::Muster;
    return Feldtabelle().value(feldName, Feldcode::Unbekannt);
}

bool IndexFeldZurückgeben(const Programm& p, qint32 eintrag, const QString& feldName, int form, int fallback,
                          QString& wert, int& wertart)
{
    return IndexFeldZurückgeben(p, eintrag, FeldcodeErmitteln(feldName), feldName, form, fallback, wert, wertart);
}

bool IndexFeldZurückgeben(const Programm& p, qint32 eintrag, Feldcode code, const QString& feldName, int form,
                          int fallback, QString& wert, int& wertart)
{
    // The outputs are reset first, so every early false return leaves an empty text value.
    wert.clear();
    wertart = WertartText;
    if (code == Feldcode::Unbekannt)
        return false;
    // The number needs no index data, so it is produced even for an entry outside the index
    // arrays.
    if (code == Feldcode::Nummer) {
        wert = QString::number(eintrag);
        wertart = WertartZahl;
        return true;
    }
    const IndexZustand& index = p.index;
    if (!index.IndexPfade.gültig(eintrag) || !index.IndexEintrag.gültig(eintrag))
        return false;
    const QString& pfad = index.IndexPfade[eintrag];
    const IndexEintrag& e = index.IndexEintrag[eintrag];
    const bool sortierform = form == Sortierform;
    // Used for size, frames and both dates: in sort form their empty values become "0".
    const auto nullWennLeer = [&] {
        if (sortierform && wert.isEmpty())
            wert = QStringLiteral("0");
    };

    // Any exception from the helpers ends the read with false and cleared outputs.
    try {
        switch (code) {
        case Feldcode::Standardsuche:
            // The return value is not needed because the entry was already checked above.
            StandardsucheText(p, eintrag, wert);
            break;
        case Feldcode::Pfad: wert = PfadZurückgeben(pfad); break;
        case Feldcode::Dateiname: wert = DateinameVonPfad(pfad); break;
        case Feldcode::PfadDateiname: wert = pfad; break;
        case Feldcode::DateiEndung: wert = DateiEndung(pfad); break;
        case Feldcode::Interpret: case Feldcode::InterpretV2: case Feldcode::Titel: case Feldcode::TitelV2:
        case Feldcode::Album: case Feldcode::AlbumV2: case Feldcode::Kommentar: case Feldcode::KommentarV2:
        case Feldcode::Jahr: case Feldcode::JahrV2: case Feldcode::Track: case Feldcode::TrackV2:
        case Feldcode::Genre: case Feldcode::GenreV2:
            PaarLesen(p, e, code, form, fallback == 1, wert, wertart);
            break;
        case Feldcode::Größe:
            wertart = WertartZahl;
            // A size of 0 or below gives empty text, or "0" in sort form.
            if (e.Datei_Grösse > 0)
                wert = TausenderFormat(e.Datei_Grösse);
            nullWennLeer();
            break;
        case Feldcode::Bitrate:
            // The bitrate has no sort fill and stays text, for example "192 VBR" or "128 CBR".
            if (e.Header_Bitrate >= 1)
                wert = QString::number(e.Header_Bitrate) + (e.Header_VBR ? QStringLiteral(" VBR") : QStringLiteral(" CBR"));
            break;
        case Feldcode::Frequenz:
            if (e.Header_Frequenz >= 1) {
                wert = QString::number(e.Header_Frequenz) + QStringLiteral(" Hz");
                if (!e.Header_Mode.isEmpty())
                    wert += QStringLiteral(", ") + e.Header_Mode;
            }
            break;
        case Feldcode::Dauer:
            // The sort form clamps a negative duration to "0". The display form leaves a negative
            // duration empty and formats 0 and above.
            if (sortierform) {
                wertart = WertartZahl;
                wert = QString::number(std::max<qint32>(e.Header_Dauer, 0));
            } else {
                wertart = WertartDauer;
                if (e.Header_Dauer >= 0)
                    wert = ZeitFormatieren(e.Header_Dauer, true);
            }
            break;
        case Feldcode::Frames:
            wertart = WertartZahl;
            if (e.Header_Frames >= 1)
                wert = QString::number(e.Header_Frames);
            nullWennLeer();
            break;
        case Feldcode::Wechselmedium: wert = e.Datei_Wechselmedium; break;
        case Feldcode::HinzufügeDatum: {
            wertart = sortierform ? WertartZahl : WertartHinzufügeDatum;
            if (e.Datei_HinzugefügtAm.isEmpty()) {
                nullWennLeer();
                break;
            }
            // The stored text is parsed after '|' is replaced with '/'. Unparseable text makes the
            // whole read fail.
            QString kopie = e.Datei_HinzugefügtAm;
            kopie.replace(QLatin1Char('|'), QLatin1Char('/'));
            const auto datum = DatumZeitWieGespeichert(kopie);
            if (!datum) {
                wert.clear();
                wertart = WertartText;
                return false;
            }
            wert = DatumZeitText(*datum, sortierform ? QStringLiteral("yyyymmdd") : QStringLiteral("dd.mm.yyyy"));
            break;
        }
        case Feldcode::AbspielDatum: {
            wertart = sortierform ? WertartZahl : WertartAbspielDatum;
            if (e.Datei_AngefordertGespieltAm.isEmpty()) {
                nullWennLeer();
                break;
            }
            // The display form of the play date formats the stored text without parsing it, so a
            // parse failure only affects the sort form.
            if (!sortierform) {
                wert = DatumText(e.Datei_AngefordertGespieltAm, true);
                break;
            }
            QString kopie = e.Datei_AngefordertGespieltAm;
            kopie.replace(QLatin1Char('|'), QLatin1Char('/'));
            const auto datum = DatumZeitWieGespeichert(kopie);
            if (!datum) {
                wert.clear();
                wertart = WertartText;
                return false;
            }
            wert = DatumZeitText(*datum, QStringLiteral("yyyymmddhhnnss"));
            break;
        }
        case Feldcode::AbspielHäufigkeit:
            wertart = WertartZahl;
            wert = QString::number(e.Datei_AngefordertAnzahl);
            break;
        case Feldcode::BenutzerDaten: wert = e.Datei_BenutzerDaten; break;
        case Feldcode::Qualität: wert = QString::number(e.Datei_Qualität); break;
        case Feldcode::V2Version:
            if (Vorhanden(e, 1)) {
                wert = e.Tag_ID3v2_Version;
                // A version stored without its major number gets a '2' in front, so ".3.0" becomes
                // "2.3.0".
                if (wert.startsWith(QLatin1Char('.')))
                    wert.prepend(QLatin1Char('2'));
            }
            break;
        case Feldcode::V2Größe:
            if (Vorhanden(e, 1))
                wert = TausenderFormat(e.Tag_ID3v2_TAGGröße);
            break;
        case Feldcode::Benutzerdefiniert:
            // Without a user format, the user-defined column stays empty.
            if (!p.indexOptionen.SpaltenNutzerformat.isEmpty())
                wert = DateinamenFormatieren(p.indexOptionen.SpaltenNutzerformat, eintrag, IndexFeldLeser(p));
            break;
        case Feldcode::Muster:
            wert = DateinamenFormatieren(feldName, eintrag, IndexFeldLeser(p));
            break;
        // Nummer and Unbekannt are handled before the switch and do nothing here.
        case Feldcode::Nummer:
        case Feldcode::Unbekannt:
            break;
        }
    } catch (...) {
        wert.clear();
        wertart = WertartText;
        return false;
    }
    return true;
}

std::optional<QStringView> IndexFeldAnsicht(const IndexEintrag& e, Feldcode code)
{
    // Wie PaarLesen in der Anzeigeform ohne Rückgriff: das Feld des eigenen
    // Tags, wenn es gelesen wurde, sonst leer.
    const auto tag = [&](int teil, const QString& text) -> QStringView {
        // Only the plain text fields of five pairs get a direct view. Track and Genre, which
        // PaarLesen converts, give nullopt just like non-pair codes.
        return Vorhanden(e, teil) ? Ansicht(text) : QStringView();
    };
    switch (code) {
    case Feldcode::Interpret: return tag(0, e.Tag_ID3v1_Interpret);
    case Feldcode::InterpretV2: return tag(1, e.Tag_ID3v2_TPE1);
    case Feldcode::Titel: return tag(0, e.Tag_ID3v1_Titel);
    case Feldcode::TitelV2: return tag(1, e.Tag_ID3v2_TIT2);
    case Feldcode::Album: return tag(0, e.Tag_ID3v1_Album);
    case Feldcode::AlbumV2: return tag(1, e.Tag_ID3v2_TALB);
    case Feldcode::Kommentar: return tag(0, e.Tag_ID3v1_Kommentar);
    case Feldcode::KommentarV2: return tag(1, e.Tag_ID3v2_COMM);
    case Feldcode::Jahr: return tag(0, e.Tag_ID3v1_Jahr);
    case Feldcode::JahrV2: return tag(1, e.Tag_ID3v2_TYER);
    default: return std::nullopt;
    }
}

bool StandardsucheText(const Programm& p, qint32 eintrag, QString& puffer)
{
    const IndexZustand& index = p.index;
    if (!index.IndexPfade.gültig(eintrag) || !index.IndexEintrag.gültig(eintrag)) {
        puffer.clear();
        return false;
    }
    const std::array<QStringView, 7> teile = StandardsucheTeile(index, eintrag);
    // The seven parts are joined by single spaces, which accounts for the 6 extra characters. An
    // empty part still gets its separators.
    qsizetype länge = 6;
    for (const QStringView t : teile)
        länge += t.size();
    // resize(0) behält den Speicher: beim Durchlauf über alle Einträge wird er selten neu geholt.
    puffer.resize(0);
    puffer.reserve(länge);
    for (const QStringView& t : teile) {
        // Comparing addresses finds the first part without needing a counter.
        if (&t != &teile[0])
            puffer.append(QLatin1Char(' '));
        puffer.append(t);
    }
    return true;
}

FeldLeser IndexFeldLeser(const Programm& p)
{
    // The reader keeps a reference to p, so p must outlive the returned FeldLeser.
    return [&p](const QString& name, qint32 eintrag) -> std::optional<QString> {
        const Feldcode code = FeldcodeErmitteln(name);
        // The user-defined column reads as empty. This way a user format that names its own column
        // does not format itself again.
        if (code == Feldcode::Benutzerdefiniert)
            return QString();
        QString wert;
        int art = 0;
        const int rückgriff = p.indexOptionen.SpaltenBeideTags;
        // The fallback setting of the columns is used, so names and columns resolve tag pairs the
        // same way. A failed read gives nullopt.
        if (!IndexFeldZurückgeben(p, eintrag, code, name, Sortierform, rückgriff, wert, art))
            return std::nullopt;
        // Die Sortierform füllt ein leeres Jahr, einen leeren Track, eine
        // unbekannte Größe, Dauer oder Zahl der Frames und ein fehlendes Datum
        // mit "0", damit es vorn einsortiert wird. In einem Dateinamen oder
        // der Nutzerspalte wäre das eine Angabe, die es nicht gibt: was die
        // Liste in der Spalte des Felds leer zeigt, bleibt hier leer.
        if (SortierformFülltLeer(code)) {
            QString angezeigt;
            int angezeigtArt = 0;
            // Example: an empty Jahr reads "0" in sort form and "" in display form, so it is
            // cleared. A size of 0 is likewise cleared, because the display form leaves it empty.
            if (IndexFeldZurückgeben(p, eintrag, code, name, Anzeigeform, rückgriff, angezeigt, angezeigtArt)
                && angezeigt.isEmpty())
                wert.clear();
        }
        return wert;
    };
}
