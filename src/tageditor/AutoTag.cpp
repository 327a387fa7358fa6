/*
 * Fills an index entry's tag fields from a file path according to a format such as "/%Interpret% -
 * %Titel%". FormatLesen splits the format into variables and the separators in front of them.
 * AutoTagVersuchen then cuts the path from its end at the last occurrence of each separator. For
 * %Automatik% it instead splits the name with DateinamenLesen and guesses fields in
 * AutomatikFüllen from numbers and from what the index already holds. Values reach the ID3v1
 * and/or ID3v2 fields through Ziel and Setzen; each failure shows a message and returns false,
 * with ergebnis already reset to quelle.
 */
#include "tageditor/AutoTag.h"

#include "common/Dateinamen.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/DeutschesFormat.h"
#include "platform/UiPort.h"

#include <QList>

#include <algorithm>
#include <optional>

bool FormatLesen(const QString& format, Feld<QString>& variablen, Feld<QString>& trenner, qint32& anzahl)
{
    // The '%' count must be even and not zero, since each pair encloses one variable:
    // "/%Interpret% - %Titel%" has 4, so anzahl is 2.
    const qsizetype zeichen = format.count(QLatin1Char('%'));
    anzahl = 0;
    if (zeichen == 0 || zeichen % 2 != 0)
        return false;
    anzahl = qint32(zeichen / 2);
    variablen = Feld<QString>(anzahl);
    trenner = Feld<QString>(anzahl + 1);
    qsizetype start = 0;
    for (qint32 i = 1; i <= anzahl; ++i) {
        const qsizetype p1 = format.indexOf(QLatin1Char('%'), start);
        const qsizetype p2 = format.indexOf(QLatin1Char('%'), p1 + 1);
        // Each variable keeps both '%' signs, and trenner[i] is the trimmed text in front of it.
        // In the example the variables are "%Interpret%" and "%Titel%", and the separators are "/"
        // and "-".
        variablen[i] = OhneLeerzeichen(format.mid(p1, p2 - p1 + 1));
        trenner[i] = OhneLeerzeichen(format.mid(start, p1 - start));
        start = p2 + 1;
    }
    // Only the first character after the last variable is kept as the final separator; a space
    // there trims to an empty one.
    trenner[anzahl + 1] = start < format.size() ? OhneLeerzeichen(format.mid(start, 1)) : QString();
    return true;
}

// Returns the 1-based position of the last occurrence of suchen that starts at or before grenze,
// or 0 if there is none. Example: "a-b-c", "-", grenze 3: the hit at 2 is kept, the one at 4 lies
// past grenze, so the result is 2.
qint32 LetzteFundstelle(qint32 grenze, const QString& text, const QString& suchen, Qt::CaseSensitivity vergleich)
{
    qint32 letzte = 0;
    qsizetype ab = 0;
    while (ab <= text.size()) {
        const qsizetype fund = text.indexOf(suchen, ab, vergleich);
        if (fund < 0 || fund + 1 > grenze)
            break;
        letzte = qint32(fund + 1);
        ab = fund + 1;
    }
    return letzte;
}

namespace {

// The entry being filled and the tag versions it is filled for.
struct Ziel {
    IndexEintrag& e;
    bool v1;
    bool v2;
};

// Ein Feld in den gewählten Tag-Versionen.
void Setzen(Ziel& z, IndexText IndexEintrag::*id3v1, IndexText IndexEintrag::*id3v2, const QString& w)
{
    // The member pointers pick the matching field of each version.
    if (z.v1)
        z.e.*id3v1 = w;
    if (z.v2)
        z.e.*id3v2 = w;
}
void TitelSetzen(Ziel& z, const QString& w)
{
    Setzen(z, &IndexEintrag::Tag_ID3v1_Titel, &IndexEintrag::Tag_ID3v2_TIT2, w);
}
void InterpretSetzen(Ziel& z, const QString& w)
{
    Setzen(z, &IndexEintrag::Tag_ID3v1_Interpret, &IndexEintrag::Tag_ID3v2_TPE1, w);
}
void AlbumSetzen(Ziel& z, const QString& w)
{
    Setzen(z, &IndexEintrag::Tag_ID3v1_Album, &IndexEintrag::Tag_ID3v2_TALB, w);
}
void JahrSetzen(Ziel& z, const QString& w)
{
    Setzen(z, &IndexEintrag::Tag_ID3v1_Jahr, &IndexEintrag::Tag_ID3v2_TYER, w);
}
void TitelnummerSetzen(Ziel& z, const QString& w)
{
    Setzen(z, &IndexEintrag::Tag_ID3v1_Track, &IndexEintrag::Tag_ID3v2_TRCK, w);
}

// Der Code des Genres gilt für ID3v1 immer; ein unbekanntes heißt "keins".
void GenreSetzen(const Programm& p, Ziel& z, const QString& w)
{
    // The genre list counts from 1, so the ID3v1 code is its position minus one: the third name
    // gives code 2. The ID3v1 code is set even when only ID3v2 is chosen, while TCON gets the
    // list's own spelling only when ID3v2 is chosen.
    const Feld<QString>& genres = p.konstanten.GenreNamen;
    for (qsizetype g = 1; g <= genres.obergrenze(); ++g) {
        if (TextGleich(genres[g], w)) {
            z.e.Tag_ID3v1_Genre = QString(QChar(char16_t(g - 1)));
            if (z.v2)
                z.e.Tag_ID3v2_TCON = genres[g];
            return;
        }
    }
    z.e.Tag_ID3v1_Genre = QString(QChar(char16_t(255)));
}

void VariableSetzen(const Programm& p, Ziel& z, const QString& variable, const QString& wert)
{
    // Lowering the variable makes the match case-insensitive; %track% is another name for
    // %titelnummer%.
    const QString v = variable.toLower();
    if (v == u"%titel%")
        TitelSetzen(z, wert);
    else if (v == u"%interpret%")
        InterpretSetzen(z, wert);
    else if (v == u"%album%")
        AlbumSetzen(z, wert);
    else if (v == u"%jahr%")
        JahrSetzen(z, wert);
    else if (v == u"%kommentar%")
        Setzen(z, &IndexEintrag::Tag_ID3v1_Kommentar, &IndexEintrag::Tag_ID3v2_COMM, wert);
    else if (v == u"%titelnummer%" || v == u"%track%")
        TitelnummerSetzen(z, wert);
    else if (v == u"%genre%")
        GenreSetzen(p, z, wert);
    // Alle anderen Variablen ("%Müll%") verwerfen ihren Text.
}

// Ein anderer Eintrag mit ID3v1-Tag, dessen Feld mit teil beginnt und dessen
// anderes Feld leer ist oder mit schon Gefundenem beginnt.
bool IndexKennt(const Programm& p, const QString& pfad, const QString& teil, IndexText IndexEintrag::*feld,
    IndexText IndexEintrag::*anderes, const std::optional<QString>& gefunden)
{
    const IndexZustand& x = p.index;
    // The scan stops early at the first k that either array does not hold. It skips this path
    // itself and entries whose TAG_Gelesen[0] is not 1.
    for (qint32 k = 1; k <= x.IndexAnzahl && x.IndexPfade.gültig(k) && x.IndexEintrag.gültig(k); ++k) {
        if (x.IndexPfade[k] == pfad)
            continue;
        const IndexEintrag& e = x.IndexEintrag[k];
        if (e.TAG_Gelesen[0] != 1)
            continue;
        const QString wert = e.*feld;
        if (wert.isEmpty() || !wert.startsWith(teil, Qt::CaseInsensitive))
            continue;
        // Cross-check: if the other field was already found, the entry's other field must be empty
        // or start with it. Example: with album "Best" found, "Abc" counts as an interpreter only
        // through an entry whose album is empty or starts with "Best".
        if (gefunden) {
            const QString zweites = e.*anderes;
            if (!zweites.isEmpty() && !zweites.startsWith(*gefunden, Qt::CaseInsensitive))
                continue;
        }
        return true;
    }
    return false;
}

void AutomatikFüllen(const Programm& p, Ziel& z, const QString& pfad, const Feld<QString>& teile)
{
    const qsizetype n = teile.obergrenze();
    QList<bool> benutzt(n + 1, false);
    bool track = false, jahr = false, titel = false;
    std::optional<QString> interpret, album;
    // Pieces are taken from last to first. Worked example with the pieces "Artist", "Song", "07",
    // "1999" and an index that knows neither name, assuming ZahlLesen reads "07" as 7. "1999" is
    // 256 or more, so it is not a track, but with 4 characters it becomes the year. "07" becomes
    // the track, and "Song" becomes the title. "Artist" is left over because the title is already
    // taken.
    for (qsizetype i = n; i >= 1; --i) {
        const QString& teil = teile[i];
        if (const std::optional<double> zahl = ZahlLesen(teil)) {
            if (!track && *zahl >= 0 && *zahl < 256) {
                TitelnummerSetzen(z, teil);
                benutzt[i] = track = true;
                continue;
            }
            if (!jahr && teil.size() == 4) {
                JahrSetzen(z, teil);
                benutzt[i] = jahr = true;
                continue;
            }
        }
        if (!interpret && IndexKennt(p, pfad, teil, &IndexEintrag::Tag_ID3v1_Interpret, &IndexEintrag::Tag_ID3v1_Album, album)) {
            InterpretSetzen(z, teil);
            interpret = teil;
            benutzt[i] = true;
            continue;
        }
        if (!album && IndexKennt(p, pfad, teil, &IndexEintrag::Tag_ID3v1_Album, &IndexEintrag::Tag_ID3v1_Interpret, interpret)) {
            AlbumSetzen(z, teil);
            album = teil;
            benutzt[i] = true;
            continue;
        }
        if (!titel) {
            TitelSetzen(z, teil);
            benutzt[i] = titel = true;
        }
    }
    // Leftover pieces fill an empty title first, then the interpreter; in the example "Artist"
    // becomes the interpreter.
    for (qsizetype i = n; i >= 1; --i) {
        if (benutzt[i])
            continue;
        if (!titel) {
            TitelSetzen(z, teile[i]);
            titel = true;
        } else if (!interpret) {
            InterpretSetzen(z, teile[i]);
            interpret = teile[i];
        }
    }
}

// Returning false lets callers report and fail in one statement.
bool Scheitern(Programm& p, const QString& text)
{
    p.ui.Meldung(text, MeldungsSymbol::Information);
    return false;
}

const QString formatNichtVerarbeitet
    = QStringLiteral("Das von Ihnen zu Erkennung des TAGs verwendete Format konnte nicht verarbeitet werden.\n");

} // namespace

bool AutoTagVersuchen(Programm& p, const QString& pfad, const QString& format, IndexEintrag& ergebnis,
    const IndexEintrag& quelle, AutoTagAuswahl auswahl)
{
    const EinstellungenZustand& e = p.einstellungen;
    QString text = pfad;
    if (e.intEinstellungenAutoTagUnterstrichEntfernen == 1)
        text.replace(QLatin1Char('_'), QLatin1Char(' '));
    ergebnis = quelle;

    if (format.isEmpty())
        return Scheitern(p, QStringLiteral("Sie haben kein AutoTAG-Format ausgewählt, nach dem der TAG erkannt werden "
                                           "soll.\nBitte wählen Sie eines im 'Format'-Fenster aus."));
    Feld<QString> variablen, trenner;
    qint32 n = 0;
    // Backslashes become slashes only in the parsed copy of the format; the path and the format
    // shown in the error message stay unchanged.
    if (!FormatLesen(QString(format).replace(QLatin1Char('\\'), QLatin1Char('/')), variablen, trenner, n))
        return Scheitern(p, QStringLiteral("Das von Ihnen zu Erkennung des TAGs verwendete Format ('") + format
                + QStringLiteral("') konnte nicht verarbeitet werden.\nÜberprüfen Sie die Schreibweise der Variablen "
                                 "('%'-Zeichen vergessen?)."));

    // %Automatik% must be the only variable, which the check below enforces.
    const bool automatik = TextGleich(variablen[1], QStringLiteral("%Automatik%"));
    Feld<QString> werte(n);
    Feld<QString> teile;
    if (automatik) {
        if (n > 1)
            return Scheitern(p, QStringLiteral("Bei Verwendung der Erkennungs-Variable '%Automatik%' können keine "
                                               "weiteren Variablen verwendet werden."));
        qint32 anzahl = 0;
        if (!DateinamenLesen(e, text, teile, anzahl, true))
            return Scheitern(p, QStringLiteral("Der Dateiname '") + text
                    + QStringLiteral("' konnte nicht verarbeitet werden."));
    } else {
        // Vom Ende her, Groß und klein unterschieden; ende ist eine Position ab 1.
        qint32 ende = qint32(OhneEndung(text).size());
        const QString& letzter = trenner[n + 1];
        // The final separator moves the end of the last value to just before its last occurrence
        // in the name.
        if (!letzter.isEmpty()) {
            const qint32 p0 = LetzteFundstelle(ende, text, letzter, Qt::CaseSensitive);
            if (p0 == 0)
                return Scheitern(p, formatNichtVerarbeitet + QStringLiteral("Das letzte Trennzeichen '") + letzter
                        + QStringLiteral("' existiert nicht, obwohl es im Format definiert wurde."));
            ende = p0 - 1;
        }
        // Worked example with "C:/Musik/Artist - Song", ende 22 and the format above. "-" is found
        // at 17, so the title is the trimmed "Song" and ende becomes 16. "/" is found at 9, so the
        // interpreter is "Artist".
        for (qint32 i = n; i >= 1; --i) {
            const qint32 p0 = LetzteFundstelle(ende, text, trenner[i], Qt::CaseSensitive);
            if (p0 == 0)
                return Scheitern(p, formatNichtVerarbeitet
                        + QStringLiteral("Der zu erkennende Dateiname enthält nicht gleich viele Elemente wie das "
                                         "Format (z.B. Datei 'AB - CD.mp3' = 2 und Format '%AB% - %CD% - %EF%' = 3)."));
            // Ein Trenner aus mehreren Zeichen gehört ganz nicht zum Wert.
            const qint32 anfang = p0 + qint32(std::max<qsizetype>(trenner[i].size(), 1));
            werte[i] = OhneLeerzeichen(text.mid(anfang - 1, std::max(0, ende - anfang + 1)));
            ende = p0 - 1;
        }
    }

    // NurID3v2 turns off ID3v1 and NurID3v1 turns off ID3v2; every other choice writes both.
    Ziel z { ergebnis, auswahl != AutoTagAuswahl::NurID3v2, auswahl != AutoTagAuswahl::NurID3v1 };
    // With this option the chosen versions are cleared first, so fields the format does not name
    // end up empty.
    if (e.intEinstellungenAutoTagFelderLöschen == 1) {
        if (z.v1)
            TagDatenLeeren(ergebnis, 1);
        if (z.v2)
            TagDatenLeeren(ergebnis, 2);
    }
    ergebnis.Tag_ID3v1_Kennung = QStringLiteral("TAG");
    if (automatik) {
        AutomatikFüllen(p, z, pfad, teile);
    } else {
        for (qint32 j = 1; j <= n; ++j)
            if (!AutoTagAusgeschlossen(e, werte[j]))
                VariableSetzen(p, z, variablen[j], werte[j]);
    }
    // An empty genre gets the same code that GenreSetzen uses for an unknown name, so the ID3v1
    // genre always holds one character.
    if (ergebnis.Tag_ID3v1_Genre.isEmpty())
        ergebnis.Tag_ID3v1_Genre = QString(QChar(char16_t(255)));
    // Each chosen version gets TAG_Gelesen 3 unless it is already 1.
    if (z.v1 && ergebnis.TAG_Gelesen[0] != 1)
        ergebnis.TAG_Gelesen[0] = 3;
    if (z.v2 && ergebnis.TAG_Gelesen[1] != 1)
        ergebnis.TAG_Gelesen[1] = 3;
    return true;
}
