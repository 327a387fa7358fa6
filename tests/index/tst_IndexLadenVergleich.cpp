// Das Laden im Vergleich mit einem schlichten Leser, der die ganze Datei
// Zeile für Zeile durchgeht, wie das Laden es früher tat. Erzeugte
// Indexdateien mit beschädigten Zeilen, Zeilen in Windows-1252, jeder Art
// von Zeilenende und winzigen Blöcken geben bei beiden dieselben Einträge
// (jedes Glied), dieselben Optionen und Ereignisse, dieselben Anzahlen und
// Plätze, dieselben Fortschrittswerte und denselben Geändert-Schalter.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "index/IndexLaden.h"
#include "index/Indexdatei.h"
#include "support/TestUmgebung.h"

#include <QRandomGenerator>
#include <QtTest>

#include <optional>

namespace {

// --- Der Vergleichsleser -------------------------------------------------------

struct Zeile {
    // View into the whole file's bytes, without the line end, so the file buffer must outlive
    // every Zeile.
    QByteArrayView bytes;
    // For a line that ends at a terminator this is the offset just past it. For the last,
    // unterminated line it is the file size, which is the value the progress check expects there.
    qsizetype dahinter; // Byte hinter dem Zeilenende
};

// Eine Zeile endet am CR LF, ohne nurCrLf auch an LF oder CR allein; ein CR
// als letztes Byte der Datei gehört zu keinem Zeilenende, fällt aber weg.
QList<Zeile> ZeilenTeilen(QByteArrayView text, bool nurCrLf)
{
    // An empty text yields no lines at all. A text ending in a terminator yields no trailing empty
    // line.
    QList<Zeile> zeilen;
    const qsizetype n = text.size();
    qsizetype anfang = 0;
    while (anfang < n) {
        qsizetype ende = -1;
        qsizetype länge = 0;
        // The scan stops at the first terminator. In CR LF mode, lone CR or LF bytes stay inside
        // the line.
        for (qsizetype k = anfang; k < n && ende < 0; ++k) {
            if (nurCrLf) {
                if (text[k] == '\r' && k + 1 < n && text[k + 1] == '\n') {
                    ende = k;
                    länge = 2;
                }
            } else if (text[k] == '\n') {
                ende = k;
                länge = 1;
            } else if (text[k] == '\r' && k + 1 < n) {
                ende = k;
                länge = text[k + 1] == '\n' ? 2 : 1;
            }
        }
        if (ende < 0) {
            QByteArrayView rest = text.sliced(anfang);
            if (rest.endsWith('\r'))
                rest.chop(1);
            zeilen.append({ rest, n });
            break;
        }
        zeilen.append({ text.sliced(anfang, ende - anfang), ende + länge });
        anfang = ende + länge;
    }
    return zeilen;
}

// Das erste Zeilenende in den ersten 64 KiB entscheidet: CR LF heißt, nur CR LF beendet Zeilen.
bool NurCrLf(QByteArrayView datei)
{
    // Only the first 64 KiB are inspected. A file with no CR and no LF counts as CR LF.
    const QByteArrayView anfang = datei.first(std::min<qsizetype>(datei.size(), 1 << 16));
    const qsizetype lf = anfang.indexOf('\n');
    const qsizetype cr = anfang.indexOf('\r');
    if (cr < 0)
        return lf < 0;
    // An LF before the first CR means free line ends. A CR that is the last inspected byte still
    // counts as CR LF, e.g. a 64 KiB prefix ending in "\r".
    if (lf >= 0 && lf < cr)
        return false;
    return cr + 1 >= anfang.size() || anfang[cr + 1] == '\n';
}

// Wraps the out-parameter decoder so it can be used in expressions.
QString Dekodiert(QByteArrayView bytes)
{
    QString text;
    ZeileDekodieren(bytes, text);
    return text;
}

// Depends on the owner option read so far, so progress texts change once an owner line has been
// parsed.
QString LeseText(const IndexOptionen& o)
{
    return o.IndexEigentümer.isEmpty() ? QStringLiteral("Lese Indexdatei")
                                       : QStringLiteral("Lese ") + o.IndexEigentümer + QStringLiteral("s Indexdatei");
}

// The expected outcome of a load. The lists are 0-based, while the loaded index is 1-based.
struct Geladen {
    QStringList pfade;
    QList<IndexEintrag> einträge;
    QList<qint16> treffer;
    // Expected capacity of the three index arrays.
    qsizetype plätze = 0;
    IndexOptionen optionen;
    QList<EreignisEintrag> ereignisse;
    bool geändert = false;
    QList<qint64> fortschrittWerte;
    QStringList fortschrittTexte;
};

Geladen Vergleichslesen(const QByteArray& datei, const Konstanten& k, bool fortschritt)
{
    Geladen g;
    // Defaults come first so that option lines in the file override them.
    IndexOptionenStandard(g.optionen, k);
    const auto fortschreiten = [&](qint64 wert, const QString& text) {
        if (fortschritt) {
            g.fortschrittWerte << wert;
            g.fortschrittTexte << text;
        }
    };
    // The first progress report always uses the plain text, before any option is known.
    fortschreiten(0, QStringLiteral("Lese Indexdatei"));
    const bool nurCrLf = NurCrLf(datei);
    const QList<Zeile> zeilen = ZeilenTeilen(datei, nurCrLf);
    // The header is the first split line. An empty file gives an empty header.
    QByteArrayView kopf = zeilen.isEmpty() ? QByteArrayView() : zeilen[0].bytes;
    const bool marke = kopf.startsWith("\xEF\xBB\xBF");
    if (marke)
        kopf = kopf.sliced(3);

    // A header whose version check is negative selects the old format, which always marks the
    // index as changed.
    if (IndexKopfPrüfen(Dekodiert(kopf)).version < 0) {
        // Das alte Format: ein Pfad je Stück zwischen Zeilenenden jeder Art, ab dem zweiten.
        g.geändert = true;
        bool erstes = true;
        // Re-splits the whole file after the marker bytes. Each line is then cut again at every CR
        // and LF, so even in CR LF mode a lone CR separates paths. The very first piece, the
        // header, is skipped.
        for (const Zeile& z : ZeilenTeilen(QByteArrayView(datei).sliced(marke ? 3 : 0), nurCrLf)) {
            for (const QByteArrayView stück : QByteArray(z.bytes.toByteArray()).replace('\r', '\n').split('\n')) {
                // The "#TAG:" skip is case-sensitive here, unlike the tag check in the new format.
                if (std::exchange(erstes, false) || stück.isEmpty() || stück.startsWith("#TAG:"))
                    continue;
                // In the old format each path reports progress value 0 with an empty text.
                fortschreiten(0, QString());
                g.pfade << Dekodiert(stück);
                // Old-format entries are default-constructed, whereas new-format ones start from
                // k.LeererEintrag.
                g.einträge << IndexEintrag {};
                g.treffer << 1;
            }
        }
    } else {
        // Index 0 is the header. Every 500th line, counting the header as the first, reports the
        // offset behind it; for example, i = 499 reports zeilen[499].dahinter.
        for (qsizetype i = 1; i < zeilen.size(); ++i) {
            if ((i + 1) % 500 == 0)
                fortschreiten(zeilen[i].dahinter, LeseText(g.optionen));
            const QByteArrayView bytes = zeilen[i].bytes;
            QString text = Dekodiert(bytes);
            // The tag prefix is tested case-insensitively on the raw bytes before decoding.
            // Options and events are tested on the decoded text.
            if (bytes.size() >= 5 && bytes.first(5).toByteArray().toLower() == "#tag:") {
                IndexEintrag e = k.LeererEintrag;
                QString pfad;
                TagZeileLesen(text, pfad, e);
                g.pfade << pfad;
                g.einträge << e;
                g.treffer << 1;
            } else if (text.startsWith(u"#OPT:", Qt::CaseInsensitive)) {
                // Option lines are unmasked before parsing, event lines are not. Lines matching no
                // prefix are ignored.
                ZeileDemaskieren(text);
                IndexOptionZeileLesen(g.optionen, text);
            } else if (text.startsWith(u"#TERMIN:", Qt::CaseInsensitive)) {
                EreignisEintrag t;
                TerminZeileLesen(text, t);
                g.ereignisse << t;
            }
        }
    }
    // The final report always carries the full file size.
    fortschreiten(datei.size(), LeseText(g.optionen));
    // With no entries the capacity is 1000; otherwise it equals the entry count exactly.
    g.plätze = g.einträge.isEmpty() ? 1000 : g.einträge.size();
    // Adding missing standard file types also counts as a change.
    if (StandardDateitypenErgänzen(g.optionen, k))
        g.geändert = true;
    return g;
}

// --- Erzeugte Indexdateien ---------------------------------------------------------

enum class Art { CrLf, Lf, Cr, Gemischt, Windows1252, LangeZeilen, AltesFormat };

// Produces a deterministic random index file from a seed, shaped by the given Art.
class Erzeuger {
public:
    Erzeuger(quint32 saat, Art art) : z_(saat), art_(art) {}

    QByteArray datei()
    {
        QByteArray d;
        // About one file in ten starts with the three marker bytes.
        if (zahl(0, 9) == 0)
            d += "\xEF\xBB\xBF";
        if (art_ == Art::AltesFormat) {
            d += text().toUtf8();
        } else {
            // The first and last choices are equal, so that header is drawn twice as often.
            static const char* const köpfe[] = { "#TAG:kx102", "#TAG:kx101", "#tag:KX100 alt", "#TAG:kx102" };
            d += köpfe[zahl(0, 3)];
        }
        // LangeZeilen always, and other kinds one time in eight, get 400 to 1600 lines; the rest
        // get 0 to 60. Each line is preceded by a terminator, so the header line ends only when a
        // line or the tail follows it.
        const int zeilen = art_ == Art::LangeZeilen || zahl(0, 7) == 0 ? zahl(400, 1600) : zahl(0, 60);
        for (int i = 0; i < zeilen; ++i) {
            d += ende();
            d += zeile();
        }
        // Tail: 2 in 10 end without a terminator, 1 in 10 with a bare CR, 1 in 10 with two
        // terminators (an empty last line), and the rest with one.
        switch (zahl(0, 9)) {
        case 0:
        case 1:
            break; // ohne Zeilenende
        case 2:
            d += '\r';
            break;
        case 3:
            d += ende() + ende();
            break;
        default:
            d += ende();
        }
        return d;
    }

private:
    // bounded excludes its upper limit, so the +1 makes bis inclusive; zahl(0, 9) has ten
    // outcomes.
    int zahl(int von, int bis) { return int(z_.bounded(qint64(von), qint64(bis) + 1)); }
    // True in prozent out of 100 draws.
    bool chance(int prozent) { return zahl(1, 100) <= prozent; }

    QByteArray ende()
    {
        switch (art_) {
        case Art::Lf:
            return "\n";
        case Art::Cr:
            return "\r";
        case Art::Gemischt: {
            // "\n\r" ends a line with LF. Outside CR LF mode, the following CR then ends an extra
            // empty line.
            static const char* const enden[] = { "\r\n", "\n", "\r", "\n\r" };
            return enden[zahl(0, 3)];
        }
        default:
            return "\r\n";
        }
    }

    // Joins 0 to 4 pieces that include separator characters and a tag prefix. About 3 in 100 texts
    // get a run of 20 to 3000 'w'.
    QString text()
    {
        static const QStringList teile {
            "Müller", "Ärzte", "Über", "a|b", "x/y", "€", "😀", "Straße", "255", "-1", "7", "1,5", "01.02.2003",
            "31.12.2002 23:59:59", " ", "\u200B", "Jörg & Käthe", "Grüße", "\t", "ÿ", "#TAG:", "|", "/", "0",
        };
        QString t;
        const int n = zahl(0, 4);
        for (int i = 0; i < n; ++i)
            t += teile[zahl(0, int(teile.size()) - 1)];
        if (chance(3))
            t += QString(zahl(20, 3000), QLatin1Char('w'));
        return t;
    }

    IndexEintrag eintrag()
    {
        IndexEintrag e;
        IndexText* texte[] = {
            &e.Tag_ID3v1_Titel, &e.Tag_ID3v1_Interpret, &e.Tag_ID3v1_Album, &e.Tag_ID3v1_Jahr, &e.Tag_ID3v1_Kommentar,
            &e.Tag_ID3v1_Track, &e.Datei_Wechselmedium, &e.Datei_HinzugefügtAm, &e.Datei_AngefordertGespieltAm,
            &e.Datei_BenutzerDaten, &e.Header_Mode, &e.Tag_ID3v2_Version, &e.Tag_ID3v2_PCNT, &e.Tag_ID3v2_TRCK,
            &e.Tag_ID3v2_TENC, &e.Tag_ID3v2_WXXX, &e.Tag_ID3v2_TCOP, &e.Tag_ID3v2_TOPE, &e.Tag_ID3v2_TCOM,
            &e.Tag_ID3v2_TCON, &e.Tag_ID3v2_COMM, &e.Tag_ID3v2_TYER, &e.Tag_ID3v2_TALB, &e.Tag_ID3v2_TPE1,
            &e.Tag_ID3v2_TIT2, &e.Tag_ID3v2_TLAN, &e.Tag_ID3v2_TLEN, &e.Tag_ID3v2_TMED, &e.Tag_ID3v2_TPUB,
            &e.Tag_ID3v2_TSSE,
        };
        // Each text field is filled with a probability of 40 percent.
        for (IndexText* t : texte) {
            if (chance(40))
                *t = text();
        }
        // Gleiche Texte in ID3v1 und ID3v2 teilen sich beim Laden den Speicher.
        if (chance(50))
            e.Tag_ID3v2_TIT2 = e.Tag_ID3v1_Titel;
        if (chance(50))
            e.Tag_ID3v2_TALB = e.Tag_ID3v1_Album;
        if (chance(20))
            e.Datei_BenutzerDaten = text() + QStringLiteral("\r\n") + text() + QStringLiteral("\r");
        if (chance(50))
            e.Tag_ID3v1_Genre = QString(QChar(char16_t(zahl(0, 300))));
        e.Datei_Grösse = chance(10) ? -1 : zahl(0, 2'000'000'000);
        e.Header_Bitrate = zahl(-5, 320);
        e.Header_Dauer = zahl(0, 9000);
        e.Header_Frequenz = zahl(0, 48000);
        e.Header_Frames = zahl(-1, 100000);
        e.Header_VBR = chance(30);
        e.Datei_Typ = qint16(zahl(-2, 5));
        e.Datei_AngefordertAnzahl = zahl(0, 100);
        e.Datei_Qualität = qint16(zahl(0, 10));
        e.Tag_ID3v2_TAGGröße = zahl(-1, 70000);
        e.Tag_ID3v2_Qualität = quint8(zahl(0, 255));
        e.TAG_Gelesen = { quint8(zahl(0, 3)), quint8(zahl(0, 3)), quint8(zahl(0, 2)) };
        return e;
    }

    // Bytes einer Zeile in Windows-1252, wenn jedes Zeichen dort ein Byte hat.
    QByteArray kodiert(const QString& zeile)
    {
        // Applies to every line for Windows1252, and to 5 in 100 lines otherwise.
        if (art_ == Art::Windows1252 || chance(5)) {
            QByteArray bytes;
            for (const QChar c : zeile) {
                const std::optional<quint8> byte = ZeichenByte(c.unicode());
                // A single character with no one-byte form, or with a code point from 0x80 to
                // 0x9F, makes the whole line fall back to UTF-8.
                if (!byte || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
                    return zeile.toUtf8();
                bytes += char(*byte);
            }
            return bytes;
        }
        return zeile.toUtf8();
    }

    // Eine beschädigte Zeile: Längen, die nicht passen, ein fehlender Strich, fremde Bytes.
    QByteArray beschädigt(QByteArray z)
    {
        // Six damage kinds, chosen evenly: truncation, removal of the first '|', overwriting one
        // byte with 'x', inserted stray bytes, an inserted length prefix after the 5-byte tag, or
        // an inserted CR.
        switch (zahl(0, 5)) {
        case 0:
            z.truncate(zahl(0, int(z.size())));
            break;
        case 1:
            z.replace(z.indexOf('|'), 1, "");
            break;
        case 2:
            // The index lies between 5 and the byte before the first '|', and is 5 when that range
            // is empty.
            z[zahl(5, std::max(5, int(z.indexOf('|')) - 1))] = 'x';
            break;
        case 3:
            z.insert(zahl(0, int(z.size())), "\x81\xFE\xC3");
            break;
        case 4:
            z.insert(5, "99999/");
            break;
        default:
            z.insert(zahl(0, int(z.size())), "\r");
        }
        return z;
    }

    // For other kinds, draws 1–60 give tag lines, 61–70 options, 71–78 events and 79–100 fixed
    // lines. For LangeZeilen, 1–80 all give tag lines, so that kind has no option or event lines.
    QByteArray zeile()
    {
        if (art_ == Art::AltesFormat)
            return chance(10) ? QByteArray("#TAG:") + text().toUtf8() : text().toUtf8();
        const int wahl = zahl(1, 100);
        if (wahl <= 60 || (art_ == Art::LangeZeilen && wahl <= 80)) {
            QString z;
            IndexEintrag e = eintrag();
            if (art_ == Art::LangeZeilen && chance(20))
                e.Datei_BenutzerDaten = QString(zahl(2000, 9000), QLatin1Char('n')) + QStringLiteral("\r\nEnde");
            TagZeileSchreiben(z, QStringLiteral("/Musik/") + text() + QStringLiteral(".mp3"), e);
            if (chance(10))
                z.replace(0, 5, QStringLiteral("#tag:"));
            return chance(10) ? beschädigt(kodiert(z)) : kodiert(z);
        }
        if (wahl <= 70) {
            static const char* const schlüssel[] = {
                "#OPT:SYNC=", "#OPT:SYNC_ENTFERNEN=", "#OPT:SYNC_NICHTBEI=", "#OPT:VERWALTEN=", "#OPT:SPALTEN_LEISTE=",
                "#OPT:SPALTEN_GITTER=", "#OPT:SPALTEN_SYMBOLE=", "#OPT:SPALTEN=", "#OPT:SPALTEN_NUTZERFORMAT=",
                "#opt:spalten_beidetags=", "#OPT:EIGENTUEMER=", "#OPT:FARBE=",
            };
            static const char* const werte[] = { "1", "0", "10", "", "mp3=1,110", "/m,1,", "/m,1,/z", "ogg=0,011" };
            QString z = QString::fromUtf8(schlüssel[zahl(0, 11)]);
            z += chance(50) ? QString::fromUtf8(werte[zahl(0, 7)]) : text();
            // Masking here matches the unmasking of option lines in the reader.
            ZeileMaskieren(z);
            return kodiert(z);
        }
        if (wahl <= 78) {
            EreignisEintrag t;
            t.strBeschreibung = text();
            t.strKategorie = text();
            t.intBenachrichtigen = qint16(zahl(0, 1));
            t.strZeit = chance(50) ? QStringLiteral("01.01.2004 10:00:00") : text();
            t.strZeitBenachrichtigenErledigt = chance(50) ? QStringLiteral("1") : text();
            t.strWiederkehrend = chance(50) ? QStringLiteral("d") : text();
            t.intWiederkehrend = qint16(zahl(0, 5));
            t.strMeldungstext = text() + QStringLiteral("\r\n") + text();
            QString z;
            TerminZeileSchreiben(z, t);
            if (chance(10))
                z.replace(0, 8, QStringLiteral("#termin:"));
            return chance(10) ? beschädigt(kodiert(z)) : kodiert(z);
        }
        // Fixed odd lines: prefixes without data, a header-like line in the body and partial or
        // broken records.
        static const char* const sonstige[] = {
            "", "#TAG:", "#TAG:kx102", "#TAGX", "#TERMIN", "#OPT", "Unsinn", "#TAG:3//2|Abc12", "#TAG:5//3|a|b|cxyz",
            "#TAG:|", "#TAG:0/0/0|", "#TERMIN:3|abc", "\xC3", "#TAG:4|\xE4\xF6\xFC\xDF",
        };
        return QByteArray(sonstige[zahl(0, 13)]);
    }

    // Seeded once, so the same seed and Art always give the same file.
    QRandomGenerator z_;
    Art art_;
};

} // namespace

// Registers Art so QFETCH can read the column.
Q_DECLARE_METATYPE(Art)

class tst_IndexLadenVergleich : public QObject {
    Q_OBJECT

private slots:
    void wieZeileFuerZeile_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("dateien");
        QTest::newRow("CR LF") << Art::CrLf << 30;
        QTest::newRow("LF allein") << Art::Lf << 30;
        QTest::newRow("CR allein") << Art::Cr << 30;
        QTest::newRow("Zeilenenden gemischt") << Art::Gemischt << 30;
        QTest::newRow("Windows-1252") << Art::Windows1252 << 30;
        // Fewer files for this row, since each holds 400 to 1600 lines.
        QTest::newRow("lange Zeilen, viele Zeilen") << Art::LangeZeilen << 10;
        QTest::newRow("altes Format") << Art::AltesFormat << 40;
    }
    void wieZeileFuerZeile()
    {
        QFETCH(Art, art);
        QFETCH(int, dateien);
        for (quint32 saat = 1; saat <= quint32(dateien); ++saat) {
            // The file seed mixes in the Art value, e.g. saat 2 with Art::Cr (2) gives 2 * 7919 +
            // 2 = 15840.
            const QByteArray inhalt = Erzeuger(saat * 7919 + quint32(art), art).datei();
            // A second generator, seeded by saat only, chooses the progress flag and the block
            // size.
            QRandomGenerator z(saat);
            const bool fortschritt = z.bounded(2) == 1;
            // Winzige Blöcke, höchstens 2000 je Datei: jede Grenze ist eine Stelle, an
            // der eine Zeile beginnen, enden oder mitten durchgehen kann.
            const qsizetype blockgrößen[] = { 1, 2, 3, 7, 64, 333, 4096, qsizetype(1) << 20 };
            // Caps the number of blocks at 2000. For example, a 100000-byte file drawing block 1
            // reads in blocks of 50.
            const qsizetype block = std::max(blockgrößen[z.bounded(8)], inhalt.size() / 2000);
            const QByteArray fall = "Saat " + QByteArray::number(saat) + ", Block " + QByteArray::number(block);

            TestUmgebung u;
            IndexOptionen optionen;
            EreignisZustand ereignisse;
            IndexDateiAnbindung a(optionen, ereignisse);
            a.ladeBlockBytes = block;
            // Progress is enabled exactly when the reader is told to record it, so both sequences
            // agree or both stay empty.
            u.p.einstellungen.intEinstellungenStartBildschirm = fortschritt ? 1 : 0;
            u.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
            // Answers "Ja" to the first question the load asks.
            u.ui.antworten = { Antwort::Ja };
            QVERIFY2(DateiLaden(u.p, a, u.datei("v.kdx", inhalt), false, false), fall);

            const Geladen soll = Vergleichslesen(inhalt, u.p.konstanten, fortschritt);
            const IndexZustand& index = u.p.index;
            // All three arrays must have exactly the reader's capacity, not merely at least the
            // entry count.
            QVERIFY2(index.IndexAnzahl == soll.einträge.size(), fall);
            QVERIFY2(index.IndexEintrag.obergrenze() == soll.plätze, fall);
            QVERIFY2(index.IndexPfade.obergrenze() == soll.plätze, fall);
            QVERIFY2(index.IndexTreffer.obergrenze() == soll.plätze, fall);
            for (qint32 i = 1; i <= index.IndexAnzahl; ++i) {
                const IndexEintrag& ist = index.IndexEintrag[i];
                const IndexEintrag& e = soll.einträge[i - 1];
                const QByteArray wo = fall + ", Eintrag " + QByteArray::number(i);
                QCOMPARE(index.IndexPfade[i], soll.pfade[i - 1]);
                QCOMPARE(index.IndexTreffer[i], soll.treffer[i - 1]);
                // Serializing both entries with an empty path shows the differing field in the
                // comparison output. TAG_Gelesen is compared separately, and the final check fails
                // with the entry number if nothing else did.
                if (!(ist == e)) {
                    // Die gespeicherte Zeile zeigt, welches Feld abweicht.
                    QString a1, a2;
                    TagZeileSchreiben(a1, QString(), ist);
                    TagZeileSchreiben(a2, QString(), e);
                    QCOMPARE(a1, a2);
                    QCOMPARE(ist.TAG_Gelesen, e.TAG_Gelesen);
                    QVERIFY2(false, wo);
                }
            }
            // All options are compared as a whole, including the standard types added after
            // loading.
            QVERIFY2(optionen == soll.optionen, fall);
            QVERIFY2(ereignisse.EreignisAnzahl == soll.ereignisse.size(), fall);
            for (qint32 t = 1; t <= ereignisse.EreignisAnzahl; ++t)
                QVERIFY2(ereignisse.Ereignisse[t] == soll.ereignisse[t - 1], fall);
            QVERIFY2(index.IndexGeändert == soll.geändert, fall);
            // Values and texts must match in order and count, including the first and last
            // reports.
            QCOMPARE(u.ui.fortschrittWerte, soll.fortschrittWerte);
            QCOMPARE(u.ui.fortschrittTexte, soll.fortschrittTexte);
        }
    }
};

// Runs the test without a GUI application.
QTEST_GUILESS_MAIN(tst_IndexLadenVergleich)
#include "tst_IndexLadenVergleich.moc"
