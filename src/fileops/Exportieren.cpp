/*
 * Turns a list of index entry numbers into text, HTML or playlist lines and writes them to a file,
 * a memory buffer or the clipboard. ZeilenSchreiben picks the line builder by mode. Every builder
 * hands each finished line to one Zeilenschreiber, which appends CR LF, collects UTF-8 and writes
 * to its device in 1 MiB chunks. ListeExportieren first makes sure the target is not the loaded
 * index or one of its side files and can be replaced. DateiSchreiben then writes a new file next
 * to the target and swaps it in only at the end, and every failure is reported to the user.
 * Entries that fail EintragGültig are skipped by every builder and by the clipboard text.
 */
#include "Exportieren.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Ergebnis.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "fileops/Zwischenablage.h"
#include "index/IndexOrt.h"
#include "index/IndexSpeichern.h"
#include "platform/Orte.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "search/Ergebnisliste.h"
#include "search/Feldvokabular.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMimeData>

#include <algorithm>
#include <cerrno>

namespace {

const QString Anführungszeichen = QStringLiteral("\"");

// Eine Spalte, wie der Export sie braucht: der Name, unter dem die Zelle
// gelesen wird, die Kopfzeile und der einmal ermittelte Feldcode.
struct Spalte {
    QString name;
    QString kopf;
    // Resolved once per export in SpaltentabelleBauen, so reading each cell reuses the code
    // instead of looking up the name again for every row.
    Feldcode code = Feldcode::Unbekannt;
};

struct Spaltentabelle {
    QList<Spalte> spalten;  // nur die mit Titel
    qsizetype alle = 0;     // alle Spalten der Liste, die ohne Titel mitgezählt
};

// Keeps the list order. A column with an empty title is dropped from spalten but still counted in
// alle. For example, 4 listed columns of which one has no title give 3 headed columns and alle =
// 4. For the user column, the head is SpaltenNutzerformat passed through TextErsetzen with "%" and
// an empty replacement.
Spaltentabelle SpaltentabelleBauen(const Programm& p, const ExportSpalten& liste)
{
    Spaltentabelle t;
    t.alle = liste.size();
    for (const ExportSpalte& s : liste) {
        // Die Nutzerspalte heißt im Vokabular "Benutzerdefiniert"; ihr Kopf ist ihre Vorlage.
        const bool nutzer = s.marke == QLatin1String("b");
        const QString name = nutzer ? QStringLiteral("Benutzerdefiniert") : s.titel;
        if (name.isEmpty())
            continue;
        const QString kopf =
            nutzer ? TextErsetzen(p.indexOptionen.SpaltenNutzerformat, QStringLiteral("%"), QString()) : name;
        t.spalten.append({name, kopf, FeldcodeErmitteln(name)});
    }
    return t;
}

// Der Wert einer Zelle, oder nullopt, wenn das Vokabular den Namen nicht kennt.
std::optional<QString> Zelle(const Programm& p, qint32 eintrag, const Spalte& s)
{
    QString wert;
    int art = 0;
    // Reads the value in Anzeigeform. When the call returns false, the cell is left out of its row
    // rather than written as an empty value.
    if (!IndexFeldZurückgeben(p, eintrag, s.code, s.name, Anzeigeform, 0, wert, art))
        return std::nullopt;
    return wert;
}

QString HtmlMaskieren(const QString& text)
{
    // Replaces the four characters that could start markup or end a double-quoted attribute. For
    // example, a<b & "c" becomes a&lt;b &amp; &quot;c&quot;. Apostrophes and all other characters
    // pass unchanged.
    QString m;
    m.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': m += QLatin1String("&amp;"); break;
        case u'<': m += QLatin1String("&lt;"); break;
        case u'>': m += QLatin1String("&gt;"); break;
        case u'"': m += QLatin1String("&quot;"); break;
        default: m += c;
        }
    }
    return m;
}


// Sammelt Zeilen und gibt sie in großen Stücken an das Ziel; merkt sich den
// ersten Fehler samt errno.
class Zeilenschreiber {
public:
    // Reserves a little more than one chunk, so the line that pushes the buffer past Stück usually
    // fits without a reallocation before the flush.
    explicit Zeilenschreiber(QIODevice& ziel) : ziel_(ziel) { puffer_.reserve(Stück + 4096); }
    void operator()(const QString& zeile)
    {
        // Each line is converted to UTF-8 and ended with CR LF. Once the buffer holds at least
        // Stück bytes, it is written out.
        puffer_ += zeile.toUtf8();
        puffer_ += "\r\n";
        if (puffer_.size() >= Stück)
            Leeren();
    }
    bool Leeren()
    {
        // Once an error is recorded, nothing more is written and that first error is kept. With an
        // empty buffer the call only reports the current state.
        if (fehler_ || puffer_.isEmpty())
            return !fehler_;
        // errno is cleared first, so a short write that sets no errno is not blamed on a value
        // left over from an earlier call.
        errno = 0;
        // Any short write counts as failure and is recorded with number 57.
        if (ziel_.write(puffer_) != puffer_.size()) {
            fehler_ = FehlerAusErrno(errno, 57);
        }
        puffer_.clear();
        return !fehler_;
    }
    const Fehler& fehler() const { return fehler_; }

private:
    // 1 << 20 bytes, that is 1 MiB per write call.
    static constexpr qsizetype Stück = 1 << 20;
    QIODevice& ziel_;
    QByteArray puffer_;
    Fehler fehler_;
};

// Writes a header row of all column heads, then one row per valid entry, with cells joined by
// trenner. A cell the vocabulary cannot read is dropped from its row, so that row then holds fewer
// cells than the header.
void TextZeilen(const Programm& p, const Feld<qint32>& einträge, const Spaltentabelle& t, const QString& q,
                const QString& trenner, Zeilenschreiber& aus)
{
    // In Anführungszeichen darf ein Wert Zeilen umbrechen; ohne sie machte
    // ein Umbruch aus einer Zeile der Tabelle zwei.
    const auto stück = [&q](const QString& wert) {
        // InZeichenEinschließen also trims spaces and turns placeholders into empty values. An
        // empty value therefore yields an empty cell, not a pair of quotes. Only with an empty q
        // are line breaks removed from the value.
        const QString s = InZeichenEinschließen(wert, q);
        return q.isEmpty() && HatZeilenumbruch(s) ? OhneZeilenumbruch(s) : s;
    };
    QStringList teile;
    for (const Spalte& s : t.spalten)
        teile << stück(s.kopf);
    aus(teile.join(trenner));
    // An invalid entry number leaves no row at all, not even an empty one.
    for (const qint32 e : einträge) {
        if (!p.index.EintragGültig(e))
            continue;
        teile.clear();
        for (const Spalte& s : t.spalten)
            if (const std::optional<QString> wert = Zelle(p, e, s))
                teile << stück(*wert);
        aus(teile.join(trenner));
    }
}

// Builds a page with a title, a heading that links to ExportVerweisAdresse, and a table. The table
// has one grey header row, then one row per valid entry with alternating backgrounds. Cell text
// and heads are masked with HtmlMaskieren.
void HtmlZeilen(const Programm& p, const Feld<qint32>& einträge, const Spaltentabelle& t, Zeilenschreiber& aus)
{
    const auto q = [](const QString& wert) { return InZeichenEinschließen(wert, Anführungszeichen); };
    // The application title is masked once and used both in the title element and in the heading.
    const QString titel = HtmlMaskieren(p.anwendung.titel);
    aus(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + titel
        + QStringLiteral("-HTML-Export</title></head><body>"));
    aus(QStringLiteral("<center><font face=") + q(QStringLiteral("Arial")) + QStringLiteral("><h2><a href=")
        + q(QString::fromUtf16(ExportVerweisAdresse)) + QLatin1Char('>') + titel
        + QStringLiteral("</a>-HTML-Export</h2></font></center>"));
    aus(QStringLiteral("<table border=") + q(QStringLiteral("0")) + QStringLiteral(" cellpadding=") + q(QStringLiteral("3"))
        + QStringLiteral(" cellspacing=") + q(QStringLiteral("1")) + QStringLiteral(" width=") + q(QStringLiteral("100%"))
        + QStringLiteral(" style=") + q(QStringLiteral("font-size: 9pt; font-family: Verdana; font-weight: bold"))
        + QLatin1Char('>'));
    const QString grau = QStringLiteral("#dddddd"), weiß = QStringLiteral("#ffffff");
    aus(QStringLiteral("<tr bgcolor=") + grau + QLatin1Char('>'));
    // Die Breite teilt sich auf alle Spalten der Liste, auch die ohne Titel.
    const QString breite = QString::number(qint64(Runden(100.0 / double(std::max<qsizetype>(t.alle, 1)), 0)));
    for (const Spalte& s : t.spalten)
        aus(QStringLiteral("<td width=") + q(breite + QLatin1Char('%')) + QLatin1Char('>') + HtmlMaskieren(s.kopf)
            + QStringLiteral("</td>"));
    aus(QStringLiteral("</tr>"));
    // Starts at grey because the colour is toggled before each row is written. The first data row
    // is therefore white and stands apart from the grey header.
    const QString* farbe = &grau;
    for (const qint32 e : einträge) {
        if (!p.index.EintragGültig(e))
            continue;
        farbe = farbe == &grau ? &weiß : &grau;
        aus(QStringLiteral("<tr bgcolor=") + *farbe + QLatin1Char('>'));
        // As in the text export, a cell that cannot be read is left out, so the row gets fewer td
        // elements.
        for (const Spalte& s : t.spalten)
            if (const std::optional<QString> wert = Zelle(p, e, s))
                aus(QStringLiteral("<td>") + HtmlMaskieren(*wert) + QStringLiteral("</td>"));
        aus(QStringLiteral("</tr>"));
    }
    aus(QStringLiteral("</table></body></html>"));
}

// Ein Pfad mit Zeilenumbruch würde zu zwei Zeilen, die ein Player als zwei
// Dateien liest: solche Einträge fehlen in der Playliste.
bool InPlaylisteSchreibbar(const Programm& p, qint32 e)
{
    return p.index.EintragGültig(e) && !HatZeilenumbruch(p.index.IndexPfade[e]);
}

QString InterpretUndTitel(const IndexEintrag& x)
{
    // Line breaks are removed from artist and title, so the pair stays on its one Title or EXTINF
    // line.
    return OhneZeilenumbruch(x.Tag_ID3v1_Interpret) + QStringLiteral(" - ") + OhneZeilenumbruch(x.Tag_ID3v1_Titel);
}

// The File, Title and Length keys are numbered from 1 over only the writable entries, so a skipped
// entry leaves no gap: entries 1, invalid, 3 become File1 and File2. A Title line appears only
// with the extended setting 1 and a read ID3v1 tag.
void PlsZeilen(const Programm& p, const Feld<qint32>& einträge, Zeilenschreiber& aus)
{
    const bool erweitert = p.einstellungen.intEinstellungenPlaylistFürWinamp == 1;
    aus(QStringLiteral("[playlist]"));
    qint32 i = 0;
    for (const qint32 e : einträge) {
        if (!InPlaylisteSchreibbar(p, e))
            continue;
        const QString nummer = QString::number(++i);
        const IndexEintrag& x = p.index.IndexEintrag[e];
        aus(QStringLiteral("File") + nummer + QLatin1Char('=') + p.index.IndexPfade[e]);
        if (erweitert && x.TAG_Gelesen[0] == 1)
            aus(QStringLiteral("Title") + nummer + QLatin1Char('=') + InterpretUndTitel(x));
        aus(QStringLiteral("Length") + nummer + QLatin1Char('=') + QString::number(x.Header_Dauer));
    }
}

// The #EXTM3U header and the #EXTINF lines appear only with the extended setting. Each EXTINF
// line, built from duration plus ID3v1 artist and title, comes directly before the path it
// describes.
void M3uZeilen(const Programm& p, const Feld<qint32>& einträge, Zeilenschreiber& aus)
{
    const bool erweitert = p.einstellungen.intEinstellungenPlaylistFürWinamp == 1;
    if (erweitert)
        aus(QStringLiteral("#EXTM3U"));
    for (const qint32 e : einträge) {
        if (!InPlaylisteSchreibbar(p, e))
            continue;
        const IndexEintrag& x = p.index.IndexEintrag[e];
        // Anders als in der Playliste für den Player auch bei einer Dauer von 0.
        if (erweitert && x.TAG_Gelesen[0] == 1)
            aus(QStringLiteral("#EXTINF:") + QString::number(x.Header_Dauer) + QLatin1Char(',') + InterpretUndTitel(x));
        aus(p.index.IndexPfade[e]);
    }
}

// Text and HTML build the column table on each call. The playlist modes ignore the columns, the
// quote and the separator.
void ZeilenSchreiben(const Programm& p, const Feld<qint32>& einträge, const QString& pfad, ExportModus modus,
                     const QString& anführung, const QString& trenner, const ExportSpalten& spalten,
                     Zeilenschreiber& aus)
{
    switch (modus) {
    case ExportModus::Text: TextZeilen(p, einträge, SpaltentabelleBauen(p, spalten), anführung, trenner, aus); break;
    case ExportModus::Html: HtmlZeilen(p, einträge, SpaltentabelleBauen(p, spalten), aus); break;
    case ExportModus::Playliste:
        // Die Endung in jeder Schreibweise: "liste.PLS" ist eine PLS-Liste.
        if (pfad.endsWith(QLatin1String("pls"), Qt::CaseInsensitive))
            PlsZeilen(p, einträge, aus);
        else
            M3uZeilen(p, einträge, aus);
        // Any other name, including one ending in m3u or one without an extension, gets the M3U
        // form.
        break;
    }
}

// Wie das Schreiben ausging; amZiel: es lag am Ziel, nicht am Schreiben;
// keineDatei: was am Ziel steht, wenn es keine gewöhnliche Datei ist.
struct Schreibausgang {
    Ergebnis ergebnis;
    bool amZiel = false;
    QString keineDatei {};
};

// Die neue Datei entsteht neben dem Ziel und ersetzt es erst, wenn sie ganz
// auf der Platte steht: ein gescheiterter oder abgebrochener Export lässt die
// alte Datei, wie sie war, und keine halbe zurück.
Schreibausgang DateiSchreiben(const Programm& p, const Feld<qint32>& einträge, const QString& pfad, ExportModus modus,
                              const QString& anführung, const QString& trenner, const ExportSpalten& spalten)
{
    // A nonzero value from Anlegen is an errno. It is reported with number 75, together with
    // whether the target itself was at fault and what non-file stands there.
    NeueDatei neu(pfad);
    if (const int e = neu.Anlegen())
        return {FehlerAusErrno(e, 75), neu.AmZielGescheitert(), neu.KeineDatei()};
    QFile datei;
    // NeueDatei keeps ownership of the descriptor (DontCloseHandle). The device is unbuffered
    // because Zeilenschreiber already collects 1 MiB before each write.
    if (!datei.open(neu.fd(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return {FehlerMitNummer(75)};
    Zeilenschreiber aus(datei);
    ZeilenSchreiben(p, einträge, pfad, modus, anführung, trenner, spalten, aus);
    // Writes the last partial chunk. If this or any earlier write failed, the function returns
    // before Übernehmen, so the target is left untouched.
    if (!aus.Leeren())
        return {aus.fehler()};
    // The QFile is closed before Übernehmen lets the new file replace the target.
    datei.close();
    if (const int e = neu.Übernehmen(true))
        return {FehlerAusErrno(e, 57), neu.AmZielGescheitert(), neu.KeineDatei()};
    return {};
}

void NichtLöschbarMelden(Programm& p, const QString& pfad)
{
    p.ui.Meldung(QStringLiteral("Die Datei '") + pfad
                     + QStringLiteral("' konnte nicht gespeichert werden, da die Datei nicht gelöscht werden kann."),
                 MeldungsSymbol::Ausrufezeichen);
}

// Yes opens the text editor and No starts the associated program through ProgrammStarten. Cancel,
// or any other answer, only shows the saved path in the status bar.
void AnzeigenAnbieten(Programm& p, const QString& pfad)
{
    const Antwort a = p.ui.Meldung(
        QStringLiteral("Sie können diese Datei mit dem Standard-Editor oder dem verknüpften Programm anzeigen.\n\n"
                       "Möchten Sie diese Datei mit dem 'Editor' anzeigen?\n"
                       " - Klicken Sie auf 'Ja', um die Datei mit dem Standard-Editor anzuzeigen\n"
                       " - Klicken Sie auf 'Nein', um sie mit dem verknüpften Programm anzuzeigen."),
        MeldungsSymbol::Frage, MeldungsKnöpfe::JaNeinAbbrechen);
    switch (a) {
    case Antwort::Ja:
        p.ui.StatusAnzeigen(QStringLiteral("Die Datei wird angezeigt..."), 0);
        // Der Pfad geht als ein Argument an den Editor, nie in eine Befehlszeile.
        p.shell.TexteditorÖffnen(pfad);
        break;
    case Antwort::Nein:
        p.ui.StatusAnzeigen(QStringLiteral("Die Datei wird angezeigt..."), 0);
        ProgrammStarten(p, pfad, QString());
        break;
    default:
        p.ui.StatusAnzeigen(QStringLiteral("Die Datei wurde gespeichert unter dem Dateinamen '") + pfad
                                + QStringLiteral("'."),
                            0);
        break;
    }
}

} // namespace

// Copies the columns and sorts them by display position. stable_sort keeps columns with equal
// positions in their list order, and hidden columns stay in the result.
ExportSpalten ExportSpaltenVonListe(const ErgebnisListe& liste)
{
    QList<ErgebnisSpalte> reihe = liste.ansicht.spalten;
    std::stable_sort(reihe.begin(), reihe.end(),
                     [](const ErgebnisSpalte& a, const ErgebnisSpalte& b) { return a.position < b.position; });
    ExportSpalten spalten;
    for (const ErgebnisSpalte& s : reihe)
        spalten.append({s.titel, s.marke});
    return spalten;
}

QString InZeichenEinschließen(const QString& text, const QString& q)
{
    if (text.isEmpty())
        return {};
    // "00", "--", zwei Leerzeichen: ein Platzhalter, kein Wert. Andere
    // Wiederholungen sind Werte: Track 11, das Jahr 1111, der Kommentar "!!".
    const QChar letztes = text.back();
    const bool platzhalterZeichen =
        letztes == QLatin1Char('0') || letztes == QLatin1Char('-') || letztes == QLatin1Char(' ');
    // A single character such as "0" or "-" remains a value; only runs of two or more count as
    // placeholders.
    if (text.size() >= 2 && platzhalterZeichen
        && std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return c == letztes; }))
        return {};
    // Am Rand fallen nur Leerzeichen weg; ein Tabulator gehört zum Wert und bleibt.
    qsizetype anfang = 0, ende = text.size();
    while (anfang < ende && text[anfang] == QLatin1Char(' '))
        ++anfang;
    while (ende > anfang && text[ende - 1] == QLatin1Char(' '))
        --ende;
    QString wert = text.mid(anfang, ende - anfang);
    if (!q.isEmpty())
        wert.replace(q, q + q);
    // Example: with q as a double quote, the text '  say "hi"  ' becomes "say ""hi""". With an
    // empty q nothing is doubled, and the trimmed value comes back without quotes.
    return q + wert + q;
}

// Runs the same line builders into a memory buffer, so the bytes match what DateiSchreiben would
// put in the file. Nothing is checked or written to disk.
QByteArray ExportInhalt(const Programm& p, const Feld<qint32>& einträge, const QString& pfad, ExportModus modus,
                        const QString& anführung, const QString& trenner, const ExportSpalten& spalten)
{
    QByteArray inhalt;
    QBuffer puffer(&inhalt);
    puffer.open(QIODevice::WriteOnly);
    Zeilenschreiber aus(puffer);
    ZeilenSchreiben(p, einträge, pfad, modus, anführung, trenner, spalten, aus);
    aus.Leeren();
    return inhalt;
}

// The checks run before anything is written. First the index guard, then NichtErsetzbar for a
// target that is not a plain file, then ErsetzenVerwehrt for an existing file.
bool ListeExportieren(Programm& p, const Feld<qint32>& einträge, const QString& pfad, ExportModus modus,
                      const QString& anführung, const QString& trenner, const ExportSpalten& spalten)
{
    if (!ExportZielFrei(p, pfad))
        return false;
    const auto keineDatei = [&](const QString& art) {
        p.ui.Meldung(KeineDateiMeldung(pfad, art), MeldungsSymbol::Ausrufezeichen);
        return false;
    };
    if (const QString art = NichtErsetzbar(pfad); !art.isEmpty())
        return keineDatei(art);
    const bool vorhanden = DateiExistiert(pfad);
    if (vorhanden && ErsetzenVerwehrt(pfad)) {
        NichtLöschbarMelden(p, pfad);
        return false;
    }
    const Schreibausgang a = DateiSchreiben(p, einträge, pfad, modus, anführung, trenner, spalten);
    // A non-file found at the target during writing is reported before any error number.
    if (!a.keineDatei.isEmpty())
        return keineDatei(a.keineDatei);
    // If the write failed at the target while a file already existed, it is reported as not
    // deletable. Any other failure shows its number and message.
    if (!a.ergebnis && vorhanden && a.amZiel) {
        NichtLöschbarMelden(p, pfad);
        return false;
    }
    if (const Ergebnis& e = a.ergebnis; !e) {
        p.ui.Meldung(QStringLiteral("Ein Fehler (Fehler ") + QString::number(e.nummer()) + QStringLiteral(", Beschreibung: ")
                         + e.meldung() + QStringLiteral(") ist beim Exportieren aufgetreten."),
                     MeldungsSymbol::Ausrufezeichen);
        return false;
    }
    // Only a complete write leads to the offer to view the file.
    AnzeigenAnbieten(p, pfad);
    return true;
}

bool ExportZielFrei(Programm& p, const QString& pfad)
{
    const QString index = p.einstellungen.strEinstellungenDateiname;
    // With no index file name configured, every target is allowed.
    if (index.isEmpty())
        return true;
    // Zwischendateien und Kopien liegen, wo die Indexdatei liegt, hinter
    // einem Verweis, dem das Speichern folgt, bei seinem Ziel (IndexOrt.h).
    // Ob der Export dort schriebe, sagt der Ort seines Ordners, auf welchem
    // Weg auch immer (ein Verweis, eine zweite Einhängung), und hinter einem
    // Verweis unter seinem Namen dessen Ziel; dort zählt dann der Name.
    const QString eigen = IndexOrtFinden(index).pfad;
    // ordner is the folder of the resolved index location. dort is filled only when the target's
    // resolved folder is that same place, and then names the target's file name inside ordner. A
    // path that reaches the index folder by another route can then be compared by name with eigen
    // and with its side files.
    const QString ziel = AufgelösterPfad(pfad);
    const QString ordner = PfadZurückgeben(eigen);
    const QString dort = DerselbeOrt(PfadZurückgeben(ziel), ordner)
        ? ordner + QLatin1Char('/') + DateinameVonPfad(ziel)
        : QString();
    // The direct comparisons with the configured and the resolved index path catch the index
    // itself. dort also catches the temporary save files and backup copies.
    const bool gehörtDazu = DerselbeOrt(pfad, index) || DerselbeOrt(pfad, eigen)
        || (!dort.isEmpty() && (dort == eigen || IndexZwischendatei(eigen, dort) || EigeneSicherungskopie(eigen, dort)));
    if (!gehörtDazu)
        return true;
    p.ui.Meldung(QStringLiteral("Die Datei '") + pfad
                     + QStringLiteral("' gehört zum geladenen Index und wird nicht überschrieben."),
                 MeldungsSymbol::Ausrufezeichen);
    return false;
}

// Invalid entries are skipped. An empty list, or one with only invalid entries, gives an empty
// string.
QString ExportPfadText(const Programm& p, const Feld<qint32>& einträge)
{
    QStringList pfade;
    for (const qint32 e : einträge)
        if (p.index.EintragGültig(e))
            pfade << p.index.IndexPfade[e];
    return pfade.join(QLatin1String("\r\n"));
}

bool PfadeInZwischenablage(Programm& p, const Feld<qint32>& einträge, DateiAblage& ablage)
{
    const QString text = ExportPfadText(p, einträge);
    auto* daten = new QMimeData;
    daten->setText(text);
    // Erst was die Ablage wirklich hält, gilt als kopiert.
    bool gehalten = ablage.Schreiben(daten);
    if (gehalten) {
        // Reads the clipboard back and compares its text. A write that reported success but left
        // other content counts as failure, and AblageFehler supplies the message.
        const QMimeData* inhalt = ablage.Lesen();
        gehalten = inhalt && inhalt->text() == text;
    }
    if (!gehalten) {
        const Fehler f = AblageFehler();
        p.ui.Meldung(QStringLiteral("Ein Fehler ist beim Kopieren der Dateinamen in die Zwischenablage aufgetreten.\n")
                         + f.beschreibung + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QStringLiteral(")."),
                     MeldungsSymbol::Ausrufezeichen);
    }
    return gehalten;
}
