/*
 * Turns the static tables below into the 1-based Feld arrays of Konstanten: column names and
 * default widths, search tree fields, colour profiles, default file types, AutoTAG formats, genre
 * names, tips and a file error hint. KonstantenInitialisieren does all of it in one pass. Each
 * array is sized to its table before anything is written, and table element i always lands at Feld
 * position i+1. SpaltenStandardbreite reads the widths set here, so its results depend on the
 * initialisation having run. The default file types fill two parallel arrays, keys and flags, in
 * the same format as DateitypSchlüssel and DateitypFlags of the index options.
 */
#include "Konstanten.h"

#include <iterator>

namespace {

// Legt das Feld auf seine endgültige Größe an und füllt es der Reihe nach.
template <std::size_t N> void Füllen(Feld<QString>& feld, const char16_t* const (&werte)[N])
{
    // Sizing comes first, so the N entries of a table occupy positions 1 to N. For example, the
    // ten search tree fields end up at positions 1 through 10.
    feld.dimensionieren(qsizetype(N), false);
    for (std::size_t i = 0; i < N; ++i)
        feld[qsizetype(i) + 1] = QString::fromUtf16(werte[i]);
}

// One row of the colour profile table. KonstantenInitialisieren copies the fields one to one into
// the FarbProfil at the same position, so a new member here also needs a matching assignment
// there.
struct Profilwerte {
    const char16_t* name;
    quint32 funktionen, funktionenHintergrund, listen, listenHintergrund, überschrift, überschriftHintergrund,
        beschreibungen, funktionenBesucht;
    qint16 unterstreichen;
    quint32 rahmen;
};

// Six profiles, and the first row becomes FarbProfile[1]. Values in a row are matched to the
// members of Profilwerte by position alone, so their order must follow the struct.
const Profilwerte profile[] = {
    { u"Standard (hell, blau-weiß)", 0xC00000, 0xD88868, 0x800000, 0xFFFFFF, 0xFFFFFF, 0xB84C00, 0x80000012, 0xF88C40,
        0, 0xF0DCD0 },
    { u"Standard Version 1.X (hell, grau-blau)", 0xC00000, 0xEEEEEE, 0x800000, 0xFFFFFF, 0xFFFFFF, 0xB84C00, 0x000000,
        0x000080, 0, 0xEEEEEE },
    { u"Abend/Disco (dunkel, schwarz-orange)", 0x0080FF, 0x404040, 0xFFFFFF, 0x800000, 0xFFFFFF, 0xB84C00, 0xE0E0E0,
        0x0000C0, 0, 0x404040 },
    { u"Gute Laune (farbenfroh, orange-rot)", 0x000080, 0xDDEFFF, 0x0F0F0F, 0x93C9FF, 0xFFFFFF, 0xB84C00, 0x000000,
        0x804000, 0, 0xDDEFFF },
    { u"Nacht (sehr dunkel, schwarz-grau)", 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xB84C00, 0xFFFFFF,
        0xAFAFAF, 0, 0x000000 },
    { u"Cool (hell, blau-weiss)", 0xFFFFFF, 0xDAAC87, 0xFFFFFF, 0xDAAC87, 0xFFFFFF, 0xB84C00, 0xFFFFFF, 0x80FFFF, 0,
        0xDAAC87 },
};

// The ten search tree fields: the five plain tag names, followed by their ID3v2 counterparts in
// the same order.
const char16_t* const suchbaumFelder[] = {
    u"Interpret",
    u"Album",
    u"Genre",
    u"Jahr",
    u"Kommentar",
    u"Interpret-ID3v2",
    u"Album-ID3v2",
    u"Genre-ID3v2",
    u"Jahr-ID3v2",
    u"Kommentar-ID3v2",
};

// The key holds the extension and, after "=", whether the type is managed. Flags is three
// characters, each "0" or "1", one per property in the order MPEG audio, audio, image, matching
// DateitypFlags.
struct Dateityp {
    const char16_t* schlüssel;
    const char16_t* flags; // MPEG-Audio, Audio, Bild
};

// Fourteen built-in types. For example, "mp3=1" with "110" is managed and counts as both MPEG
// audio and audio, while "gif=0" with "001" is an unmanaged image. The last row, "*=0" with "000",
// stands for every other extension.
const Dateityp dateitypen[] = {
    { u"mp3=1", u"110" },
    { u"mp2=1", u"110" },
    { u"mp1=1", u"110" },
    { u"wma=1", u"010" },
    { u"wmf=1", u"010" },
    { u"wav=1", u"010" },
    { u"gif=0", u"001" },
    { u"jpg=0", u"001" },
    { u"bmp=0", u"001" },
    { u"aac=1", u"110" },
    { u"vqf=1", u"010" },
    { u"jpeg=0", u"001" },
    { u"cda=1", u"010" },
    { u"*=0", u"000" },
};

// "\" trennt in den Mustern Ordnerebenen: Syntax der Muster, kein Pfad des Systems.
const char16_t* const autoTagFormate[] = {
    u"%Automatik%",
    u"\\%Titel%",
    u"\\%Interpret% - %Titel%",
    u"\\%Titelnummer% - %Interpret% - %Titel%",
    u"\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
    u"\\%Interpret%\\%Titel%",
    u"\\%Interpret%\\%Interpret% - %Titel%",
    u"\\%Interpret%\\%Titelnummer% - %Interpret% - %Titel%",
    u"\\%Interpret%\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
    u"\\%Interpret% - %Album%\\%Titel%",
    u"\\%Interpret% - %Album%\\%Interpret% - %Titel%",
    u"\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Titel%",
    u"\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
    u"\\%Interpret%\\%Album%\\%Titel%",
    u"\\%Interpret%\\%Album%\\%Interpret% - %Titel%",
    u"\\%Interpret%\\%Album%\\%Titelnummer% - %Interpret% - %Titel%",
    u"\\%Interpret%\\%Album%\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
    u"\\%Interpret%\\%Interpret% - %Album%\\%Titel%",
    u"\\%Interpret%\\%Interpret% - %Album%\\%Interpret% - %Titel%",
    u"\\%Interpret%\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Titel%",
    u"\\%Interpret%\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
    u"\\%interpret% - %album% - %titel%",
    u"\\%interpret%_%titel%",
};

// Thirty-two names, and position i in Spaltennamen is column i of the result list. The widths set
// later depend on these positions: columns 3 to 6 are Dateiname, Interpret, Titel and Album.
const char16_t* const spaltennamen[] = {
    u"Nummer",
    u"Pfad",
    u"Dateiname",
    u"Interpret",
    u"Titel",
    u"Album",
    u"Jahr",
    u"Track",
    u"Genre",
    u"Kommentar",
    u"Größe",
    u"Bitrate",
    u"Dauer",
    u"Frequenz",
    u"Frames",
    u"Wechselmedium",
    u"Hinzufüge-Datum",
    u"Pfad+Dateiname",
    u"Benutzerdefiniert",
    u"Abspiel-Datum",
    u"Abspiel-Häufigkeit",
    u"Interpret-ID3v2",
    u"Titel-ID3v2",
    u"Album-ID3v2",
    u"Jahr-ID3v2",
    u"Track-ID3v2",
    u"Genre-ID3v2",
    u"Kommentar-ID3v2",
    u"ID3v2-TAG-Version",
    u"ID3v2-TAG-Größe",
    u"Benutzer-Daten",
    u"Qualität",
};

// Die verbreitete ID3v1-Liste, aber ohne deren Code 135: 135 bis 141 tragen
// deren Namen 136 bis 142, und 142 wiederholt "Dance Hall". Indexdateien und
// geschriebene Tags halten die Codes dieser Tabelle.
const char16_t* const genreNamen[] = {
    u"Blues",
    u"Classic Rock",
    u"Country",
    u"Dance",
    u"Disco",
    u"Funk",
    u"Grunge",
    u"Hip-Hop",
    u"Jazz",
    u"Metal",
    u"New Age",
    u"Oldies",
    u"Other",
    u"Pop",
    u"R&B",
    u"Rap",
    u"Reggae",
    u"Rock",
    u"Techno",
    u"Industrial",
    u"Alternative",
    u"Ska",
    u"Death Metal",
    u"Pranks",
    u"Soundtrack",
    u"Euro-Techno",
    u"Ambient",
    u"Trip-Hop",
    u"Vocal",
    u"Jazz+Funk",
    u"Fusion",
    u"Trance",
    u"Classical",
    u"Instrumental",
    u"Acid",
    u"House",
    u"Game",
    u"Sound Clip",
    u"Gospel",
    u"Noise",
    u"Alt. Rock",
    u"Bass",
    u"Soul",
    u"Punk",
    u"Space",
    u"Meditative",
    u"Instrumental Pop",
    u"Instrumental Rock",
    u"Ethnic",
    u"Gothic",
    u"Darkwave",
    u"Techno-Industrial",
    u"Electronic",
    u"Pop-Folk",
    u"Eurodance",
    u"Dream",
    u"Southern Rock",
    u"Comedy",
    u"Cult",
    u"Gangsta",
    u"Top 40",
    u"Christian Rap",
    u"Pop/Funk",
    u"Jungle",
    u"Native American",
    u"Cabaret",
    u"New Wave",
    u"Psychadelic",
    u"Rave",
    u"Showtunes",
    u"Trailer",
    u"Lo-Fi",
    u"Tribal",
    u"Acid Punk",
    u"Acid Jazz",
    u"Polka",
    u"Retro",
    u"Musical",
    u"Rock & Roll",
    u"Hard Rock",
    u"Folk",
    u"Folk/Rock",
    u"National Folk",
    u"Swing",
    u"Fast Fusion",
    u"Bebob",
    u"Latin",
    u"Revival",
    u"Celtic",
    u"Bluegrass",
    u"Avantgarde",
    u"Gothic Rock",
    u"Progressive Rock",
    u"Psychedelic Rock",
    u"Symphonic Rock",
    u"Slow Rock",
    u"Big Band",
    u"Chorus",
    u"Easy Listening",
    u"Acoustic",
    u"Humor",
    u"Speech",
    u"Chanson",
    u"Opera",
    u"Chamber Music",
    u"Sonata",
    u"Symphony",
    u"Booty Bass",
    u"Primus",
    u"Porn Groove",
    u"Satire",
    u"Slow Jam",
    u"Club",
    u"Tango",
    u"Samba",
    u"Folklore",
    u"Ballad",
    u"Power Ballad",
    u"Rhythmic Soul",
    u"Freestyle",
    u"Duet",
    u"Punk Rock",
    u"Drum Solo",
    u"A capella",
    u"Euro-House",
    u"Dance Hall",
    u"Goa",
    u"Drum & Bass",
    u"Club-House",
    u"Hardcore",
    u"Terror",
    u"Indie",
    u"BritPop",
    u"Negerpunk",
    u"Polsk Punk",
    u"Christian Gangsta Rap",
    u"Heavy Metal",
    u"Black Metal",
    u"Crossover",
    u"Contemporary Christian",
    u"Christian Rock",
    u"Merengue",
    u"Dance Hall",
    u"Salsa",
    u"Thrash Metal",
};

// The heading may be null, but the text is always set. KonstantenInitialisieren joins the two into
// a single string per tip.
struct Tipp {
    const char16_t* überschrift; // nullptr: der Tipp ist nur ein Text
    const char16_t* text;
};

// Twenty-six tips, stored at Tipps[1] to Tipps[26] in this order.
const Tipp tipps[] = {
    { nullptr,
        u"Dieses Fenster gibt Ihnen bei jedem Start einen neuen Hinweis und verrät Tricks, die Sie "
        u"vielleicht noch nicht kennen!" },
    { u"Sie können viele verschiedene Datei-Typen verwalten und bearbeiten.",
        u"Fügen Sie diese einfach dem Index hinzu. Klicken Sie dazu im Hauptfenster auf 'Zum Index "
        u"hinzufügen'. Auch Dateien auf Wechselmedien können Sie verwalten!" },
    { u"Verwenden Sie Datei-TAGs zum Beschreiben des Inhalts einer Datei.",
        u"Wählen Sie einfach im Hauptfenster Dateien und klicken Sie auf 'Datei-Infos'." },
    { u"Sie können zu Dateien jetzt auch einen ID3-TAG der Version 2 hinzufügen oder diesen ändern.",
        u"Dies bedeutet, dass Sie u.a. jetzt eigene Genre erfassen können und der Eingabeplatz in den "
        u"Feldern (fast) unbegrenzt ist." },
    { u"Die Funktion 'Umbenennen' kann viel mehr als nur umbenennen!",
        u"Sie können damit (entgegen des Namens der Funktion) auch Dateien verschieben, wenn Sie als "
        u"'Format' bei 'Nach Index-Feldern verschieben' einen Pfad (oder Variablen) eingeben." },
    { u"Die Funktion 'Umbenennen' kann viel mehr als nur umbenennen!",
        u"Wenn Sie z.B. viele Dateien heruntergeladen haben und diese einen einmaligen Dateinamen "
        u"erhalten sollen, können Sie die Funktion 'Fortlaufende Dateinamen erstellen' nutzen." },
    { u"Einen Datei-TAG einzugeben ist sehr einfach!",
        u"Klicken Sie im TAG-Editor einfach auf 'AutoTAG einstellen' und wählen Sie das Format "
        u"'%Automatik%'. Von jetzt an setzt 'AutoTAG' TAGs intelligent selbst." },
    { nullptr,
        u"Verwenden Sie die Funktion 'Zielordner vorschlagen' im Fenster 'Kopieren/Verschieben', um zu "
        u"kopierende Dateien in dem Dateinamen ähnliche Ordner zu kopieren/verschieben." },
    { u"Gibt es eine neue Version dieses Programmes?",
        u"Das können Sie ganz einfach überprüfen: Klicken Sie im Hauptfenster auf 'Info' und dann auf "
        u"die 'Nach Updates suchen'." },
    { nullptr,
        u"Sie können schnell eine Indexdatei öffnen, indem Sie im Hauptfenster mit der rechten "
        u"Maustaste auf den Dateinamen der Indexdatei (unter dem Programm-Namen) klicken." },
    { nullptr,
        u"Räumen Sie den Index auf, indem Sie zu prüfende Dateien wählen (z.B. alle) und auf "
        u"'Index-Verwaltung' klicken." },
    { u"Stellen Sie eine individuelle Musik-Zusammenstellung her!",
        u"Dieses Programm merkt sich, was Sie in Ihrem Audioplayer gehört haben, während das Programm lief. "
        u"Klicken Sie auf 'AutoDJ' und wählen Sie Musik-Genre und klicken Sie auf 'Weiter'." },
    { u"Möchten Sie Ihre Datei-Sammlung als Auflistung verschicken oder in Ihre "
      u"Tabellenkalkulation einfügen?",
        u"Wählen Sie Dateien und klicken Sie auf 'Exportieren'. Diese Datei können Sie dann auch "
        u"drucken" },
    { u"Dateien von verschiedenen CDs zu verwalten ist nun sehr einfach!",
        u"Fügen Sie einfach die Dateien einmalig zum Index hinzu. Wenn nun die CD mal nicht eingelegt "
        u"ist, werden Sie dazu aufgefordert." },
    { u"Die Such-Funktion wurde verbessert:",
        u"Klicken Sie auf 'Erweiterte Suche'. Hier können Sie mehrere Such-Abfragen kombinieren und "
        u"Bedingungen wie 'UND'/'ODER' und 'Muss enthalten'/'Darf nicht enthalten' setzen." },
    { u"Sichern Sie Ihre Daten!",
        u"In den 'Optionen' können Sie die automatische Speicherung Ihrer Indexdatei aktivieren." },
    { u"Sie verwalten viele Dateien und das Programm arbeitet langsamer?",
        u"Ändern Sie in den 'Optionen' die Einstellungen 'Suche nicht aktualisieren bei...' und "
        u"'Auswahlliste für Such-Eingaben erstellen'." },
    { u"Das Fortschrittsfenster stört Sie?", u"Schalten Sie dieses in den 'Optionen' einfach aus." },
    { u"Sie können die Geschwindigkeit des Hinzufügens von Dateien verbessern, indem Sie "
      u"Einstellungen deaktivieren!",
        u"Klicken Sie in den 'Optionen' auf 'Datei-TAGs'." },
    { u"Nutzen Sie Tastenkombinationen!", u"[STRG+A] markiert alle Dateien, [ENTF] entfernt einen Index-Eintrag." },
    { u"Nutzen Sie Tastenkombinationen!",
        u"[EINGABE] führt die Standardaktion für eine Datei aus, [UMSCHALT+EINGABE] leert zuvor die "
        u"Playliste Ihres Audioplayers (sofern Abspielen oder Hinzufügen zur Playlist Standardaktion "
        u"ist)." },
    { u"Ist Ihr Computer an ein Netzwerk angeschlossen?",
        u"Fügen Sie einfach Dateien über das Netzwerk hinzu und verwalten Sie diese." },
    { u"Sie können den Index nach beliebigen Spalten sortieren.",
        u"Klicken Sie einfach auf den Spaltentitel. Ein weiterer Klick bewirkt eine Umkehrung der "
        u"Suche." },
    { nullptr,
        u"Die Suchfunktion denkt mit! Geben Sie einen Begriff ein und es werden Resultate, die genau "
        u"zum Begriff passen gefunden, werden nur diese angezeigt. Wenn Sie alle Vorkommen anzeigen "
        u"möchten, fügen Sie Ihrer Eingabe ein Leerzeichen hinzu." },
    { u"Die Funktion 'Umbenennen' kann viel mehr als nur umbenennen!",
        u"Wenn Sie doppelt vorhandene Dateien entfernen möchten, können Sie, um einen Verweis auf die "
        u"ehemalige Datei zu behalten, die Datei durch eine 'Leere Datei ersetzen'." },
    { u"Planen Sie Ihre Termine, sowie z.B. CD-Neuerscheinungen mit diesem Programm!",
        u"Klicken Sie im Hauptfenster auf 'Termine verwalten'." },
};
// Stops the build if the table and TippAnzahl differ in length, so adding a tip means raising that
// constant too.
static_assert(std::size(tipps) == TippAnzahl);

} // namespace

// Each Feld filled here is sized to its table and then written at positions 1 to N. LeererEintrag
// changes only the members assigned below; the rest of it stays as k already held it.
void KonstantenInitialisieren(Konstanten& k)
{
    // One string with a line break before each of its three bullet points (U+2022).
    k.DateiFehlerHinweis = QStringLiteral("Stellen Sie sicher, dass...\n"
                                          " \u2022 diese nicht in einem Programm (z.B. Download, "
                                          "Audioplayer) geöffnet ist.\n"
                                          " \u2022 der Zugriff möglich ist (z.B. schreibgeschützte(s) "
                                          "Datei/Laufwerk).\n"
                                          " \u2022 Sie die nötigen Datei-/Ordner-Berechtigungen besitzen");

    Füllen(k.SuchbaumFelder, suchbaumFelder);

    // Nur diese vier Werte weichen von "alles null, alles leer" ab; die
    // ID3v2-Bewertung bleibt 0, nicht 128.
    k.LeererEintrag.TAG_Gelesen[0] = 2;
    k.LeererEintrag.TAG_Gelesen[1] = 2;
    k.LeererEintrag.TAG_Gelesen[2] = 0;
    k.LeererEintrag.Datei_Grösse = -1;
    k.LeererEintrag.Datei_Typ = 0;

    // Sized to the six rows of profile, then each row is copied member by member into
    // FarbProfile[i+1].
    k.FarbProfile.dimensionieren(qsizetype(std::size(profile)), false);
    for (std::size_t i = 0; i < std::size(profile); ++i) {
        const Profilwerte& w = profile[i];
        FarbProfil& f = k.FarbProfile[qsizetype(i) + 1];
        f.Name = QString::fromUtf16(w.name);
        f.FarbeFunktionen = w.funktionen;
        f.FarbeFunktionenHintergrund = w.funktionenHintergrund;
        f.FarbeListen = w.listen;
        f.FarbeListenHintergrund = w.listenHintergrund;
        f.FarbeÜberschrift = w.überschrift;
        f.FarbeÜberschriftHintergrund = w.überschriftHintergrund;
        f.FarbeBeschreibungen = w.beschreibungen;
        f.FarbeFunktionenBesucht = w.funktionenBesucht;
        f.FunktionenUnterstreichen = w.unterstreichen;
        f.FarbeRahmen = w.rahmen;
    }

    // Both arrays take their length from the same table, which keeps keys and flags parallel:
    // Schlüssel[j] and Flags[j] describe the same type. For example, j = 1 holds "mp3=1" and
    // "110", and j = 14 holds "*=0" and "000".
    k.StandardDateitypen.Schlüssel.dimensionieren(qsizetype(std::size(dateitypen)), false);
    k.StandardDateitypen.Flags.dimensionieren(qsizetype(std::size(dateitypen)), false);
    for (std::size_t i = 0; i < std::size(dateitypen); ++i) {
        k.StandardDateitypen.Schlüssel[qsizetype(i) + 1] = QString::fromUtf16(dateitypen[i].schlüssel);
        k.StandardDateitypen.Flags[qsizetype(i) + 1] = QString::fromUtf16(dateitypen[i].flags);
    }

    // Twenty-three formats. The first, "%Automatik%", is the only one without a leading backslash.
    Füllen(k.StandardAutoTagFormate, autoTagFormate);

    Füllen(k.Spaltennamen, spaltennamen);
    // One width per column name, sized from the names so the two arrays cannot differ in length.
    k.Spaltenbreiten.dimensionieren(k.Spaltennamen.obergrenze(), false);
    // Only columns 3 to 6 get 1400. All others get 0, which SpaltenStandardbreite turns into 1400
    // as well.
    for (qsizetype i = 1; i <= k.Spaltenbreiten.obergrenze(); ++i)
        k.Spaltenbreiten[i] = (i >= 3 && i <= 6) ? 1400 : 0;

    // Element i of genreNamen lands at GenreNamen[i+1], so the first name, Blues, sits at position
    // 1.
    Füllen(k.GenreNamen, genreNamen);

    k.Tipps.dimensionieren(qsizetype(std::size(tipps)), false);
    for (std::size_t i = 0; i < std::size(tipps); ++i) {
        const Tipp& t = tipps[i];
        const QString text = QString::fromUtf16(t.text);
        // For example, the second tip becomes its heading, then "\r\n", then its text, while the
        // first tip has no heading and is its text alone.
        k.Tipps[qsizetype(i) + 1]
            = t.überschrift ? QString::fromUtf16(t.überschrift) + QStringLiteral("\r\n") + text : text;
    }
}

// Returns the default width of a column: its entry in Spaltenbreiten if the index is valid and
// that entry is at least 1, otherwise 1400.
qint32 SpaltenStandardbreite(const Konstanten& k, qsizetype spalte)
{
    // An index outside the array counts as 0 instead of being read, so any column number,
    // including 0 or a negative one, is accepted.
    const qint32 standard = k.Spaltenbreiten.gültig(spalte) ? k.Spaltenbreiten[spalte] : 0;
    // For example, column 1 holds 0 and gets 1400, column 4 holds 1400 and keeps it, and column 40
    // is out of range and gets 1400. With the widths KonstantenInitialisieren sets, every column
    // ends up at 1400.
    return standard >= 1 ? standard : 1400;
}
