/*
 * Turns the "#OPT:" lines of an index file into IndexOptionen and back, adds missing default file
 * types, decides from file type keys and flags whether a file is handled, and applies the options
 * dialog. SYNC and VERWALTEN lines may repeat and fill parallel 1-based arrays. SyncKeine and
 * DateitypenKeine equal 1 while no list exists, so the first such line replaces the single
 * placeholder slot and later lines append. IndexOptionZeilen writes every option in the form
 * IndexOptionZeileLesen reads. IndexOptionenÜbernehmen checks the dialog input before it writes
 * anything and then marks the index as changed.
 */
#include "IndexOptionen.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/DeutschesFormat.h"
#include "platform/UiPort.h"

#include <algorithm>

namespace {

// Ein einzelnes Zeichen, das eine Ziffer ist; alles andere lässt den Wert, wie er war.
void ZifferLesen(qint16& ziel, QStringView wert)
{
    // "7" gives 7. "12", "" or "x" leave the target unchanged.
    if (wert.size() == 1 && wert[0] >= u'0' && wert[0] <= u'9')
        ziel = qint16(wert[0].unicode() - u'0');
}

// Teilt am Komma wie das Aufteilen der Hilfen; nur die genaue Teilezahl zählt.
bool AmKommaTeilen(QStringView wert, qsizetype anzahl, Feld<QString>& teile)
{
    // Start 1 makes the parts 1-based, which is why callers read teile[1] onward.
    return TextAufteilen(wert.toString(), QStringLiteral(","), 1, qint32(anzahl), teile);
}

// Das erste "#OPT:SYNC=" bzw. "#OPT:VERWALTEN=" einer Datei ersetzt den Zustand
// "keine Liste"; jedes weitere hängt an.
template <class T>
void ElementAnhängen(Feld<T>& feld, bool ersetzen)
{
    // Replacing discards the placeholder's content and leaves one slot. Appending grows the array
    // by one and keeps the earlier slots.
    if (ersetzen)
        feld.dimensionieren(1, false);
    else
        feld.dimensionieren(feld.obergrenze() + 1, true);
}

QString DateitypEndung(const QString& schlüssel)
{
    // "mp3=1" gives "mp3". A key with no '=' is returned whole.
    const qsizetype gleich = schlüssel.indexOf(QLatin1Char('='));
    return gleich < 0 ? schlüssel : schlüssel.left(gleich);
}

} // namespace

void IndexOptionenStandard(IndexOptionen& o, const Konstanten& k)
{
    // All fields are first reset to their defaults. With column names 4 and 5 being "Interpret"
    // and "Titel", the user format becomes "%Interpret% - %Titel%". A missing name leaves its
    // place empty.
    o = IndexOptionen {};
    const QString interpret = k.Spaltennamen.gültig(4) ? k.Spaltennamen[4] : QString();
    const QString titel = k.Spaltennamen.gültig(5) ? k.Spaltennamen[5] : QString();
    o.SpaltenNutzerformat = QLatin1Char('%') + interpret + QStringLiteral("% - %") + titel + QLatin1Char('%');
}

bool IndexOptionBekannt(QStringView zeile)
{
    // "#OPT:SPALTEN=" cannot match the SPALTEN_ keys, because '=' differs from '_'. Matching
    // ignores case.
    static constexpr QStringView schlüssel[] = { u"#OPT:SYNC=", u"#OPT:SYNC_ENTFERNEN=", u"#OPT:SYNC_NICHTBEI=",
        u"#OPT:VERWALTEN=", u"#OPT:SPALTEN_LEISTE=", u"#OPT:SPALTEN_GITTER=", u"#OPT:SPALTEN_SYMBOLE=",
        u"#OPT:SPALTEN=", u"#OPT:SPALTEN_NUTZERFORMAT=", u"#OPT:SPALTEN_BEIDETAGS=", u"#OPT:EIGENTUEMER=" };
    return std::any_of(std::begin(schlüssel), std::end(schlüssel),
        [&](QStringView s) { return zeile.startsWith(s, Qt::CaseInsensitive); });
}

bool IndexOptionZeileLesen(IndexOptionen& o, QStringView zeile)
{
    // Each mid() offset below equals the length of its key, for example 10 for "#OPT:SYNC=". The
    // SYNC= test runs first, yet it cannot match SYNC_ENTFERNEN= or SYNC_NICHTBEI=.
    const auto schlüssel = [&](QStringView s) { return zeile.startsWith(s, Qt::CaseInsensitive); };

    if (schlüssel(u"#OPT:SYNC=")) {
        const QStringView wert = zeile.mid(10);
        // The first SYNC line of a list replaces the placeholder. Clearing the marker makes every
        // later line append.
        const bool erster = o.SyncKeine == 1;
        o.SyncKeine = 0;
        // Der Platz entsteht vor dem Aufteilen: ein unbrauchbarer Wert gibt einen leeren Ordner.
        ElementAnhängen(o.SyncOrdner, erster);
        ElementAnhängen(o.SyncUnterordner, erster);
        ElementAnhängen(o.SyncZielordner, erster);
        const qsizetype n = o.SyncOrdner.obergrenze();
        Feld<QString> teile;
        if (AmKommaTeilen(wert, 3, teile)) {
            if (!teile[1].isEmpty())
                o.SyncOrdner[n] = teile[1];
            // A switch value that is unreadable or outside the qint16 range leaves the new slot at
            // its initial value.
            const std::optional<double> schalter = ZahlLesen(teile[2]);
            if (schalter) {
                const double r = GeradeRunden(*schalter);
                if (r >= -32768 && r <= 32767)
                    o.SyncUnterordner[n] = qint16(r);
            }
            // The target folder is taken as written, even when it is empty.
            o.SyncZielordner[n] = teile[3];
        }
    } else if (schlüssel(u"#OPT:SYNC_ENTFERNEN=")) {
        ZifferLesen(o.SyncEntfernen, zeile.mid(20));
    } else if (schlüssel(u"#OPT:SYNC_NICHTBEI=")) {
        o.SyncNichtBei = zeile.mid(19).toString();
    } else if (schlüssel(u"#OPT:VERWALTEN=")) {
        const QStringView wert = zeile.mid(15);
        // This follows the same replace-then-append rule as the SYNC lines.
        const bool erster = o.DateitypenKeine == 1;
        o.DateitypenKeine = 0;
        ElementAnhängen(o.DateitypSchlüssel, erster);
        ElementAnhängen(o.DateitypFlags, erster);
        const qsizetype n = o.DateitypSchlüssel.obergrenze();
        Feld<QString> teile;
        if (AmKommaTeilen(wert, 2, teile)) {
            if (!teile[1].isEmpty())
                o.DateitypSchlüssel[n] = teile[1];
            // Die Flags bleiben der Text selbst: "010" bleibt "010".
            if (ZahlLesen(teile[2]))
                o.DateitypFlags[n] = teile[2];
        }
    } else if (schlüssel(u"#OPT:SPALTEN_LEISTE=")) {
        ZifferLesen(o.SpaltenLeiste, zeile.mid(20));
    } else if (schlüssel(u"#OPT:SPALTEN_GITTER=")) {
        ZifferLesen(o.SpaltenGitter, zeile.mid(20));
    } else if (schlüssel(u"#OPT:SPALTEN_SYMBOLE=")) {
        ZifferLesen(o.SpaltenSymbole, zeile.mid(21));
    } else if (schlüssel(u"#OPT:SPALTEN=")) {
        o.Spaltenlayout = zeile.mid(13).toString();
    } else if (schlüssel(u"#OPT:SPALTEN_NUTZERFORMAT=")) {
        o.SpaltenNutzerformat = zeile.mid(26).toString();
    } else if (schlüssel(u"#OPT:SPALTEN_BEIDETAGS=")) {
        ZifferLesen(o.SpaltenBeideTags, zeile.mid(23));
    } else if (schlüssel(u"#OPT:EIGENTUEMER=")) {
        // An empty owner value keeps the previous owner.
        if (zeile.size() > 17)
            o.IndexEigentümer = zeile.mid(17).toString();
    }
    // True for any recognised key, even when its value could not be used.
    return IndexOptionBekannt(zeile);
}

QStringList IndexOptionZeilen(const IndexOptionen& o)
{
    QStringList zeilen;
    // SyncKeine 1 writes no SYNC lines. Bounding by the shortest array keeps mismatched lengths
    // from indexing past an end.
    if (o.SyncKeine != 1) {
        const qsizetype n = std::min({ o.SyncOrdner.obergrenze(), o.SyncUnterordner.obergrenze(),
                                       o.SyncZielordner.obergrenze() });
        for (qsizetype i = 1; i <= n; ++i)
            zeilen << QStringLiteral("#OPT:SYNC=") + o.SyncOrdner[i] + QLatin1Char(',')
                    + QString::number(o.SyncUnterordner[i]) + QLatin1Char(',') + o.SyncZielordner[i];
    }
    zeilen << QStringLiteral("#OPT:SYNC_ENTFERNEN=") + QString::number(o.SyncEntfernen);
    zeilen << QStringLiteral("#OPT:SYNC_NICHTBEI=") + o.SyncNichtBei;
    // DateitypenKeine 1 writes no VERWALTEN lines. The loop runs to the shorter of the two arrays.
    if (o.DateitypenKeine != 1) {
        const qsizetype n = std::min(o.DateitypSchlüssel.obergrenze(), o.DateitypFlags.obergrenze());
        for (qsizetype i = 1; i <= n; ++i)
            zeilen << QStringLiteral("#OPT:VERWALTEN=") + o.DateitypSchlüssel[i] + QLatin1Char(',')
                    + o.DateitypFlags[i];
    }
    zeilen << QStringLiteral("#OPT:SPALTEN_LEISTE=") + QString::number(o.SpaltenLeiste);
    zeilen << QStringLiteral("#OPT:SPALTEN_GITTER=") + QString::number(o.SpaltenGitter);
    zeilen << QStringLiteral("#OPT:SPALTEN_SYMBOLE=") + QString::number(o.SpaltenSymbole);
    zeilen << QStringLiteral("#OPT:SPALTEN=") + o.Spaltenlayout;
    zeilen << QStringLiteral("#OPT:SPALTEN_NUTZERFORMAT=") + o.SpaltenNutzerformat;
    zeilen << QStringLiteral("#OPT:SPALTEN_BEIDETAGS=") + QString::number(o.SpaltenBeideTags);
    // The owner line is written only when it has a value, because reading ignores an empty one.
    if (!o.IndexEigentümer.isEmpty())
        zeilen << QStringLiteral("#OPT:EIGENTUEMER=") + o.IndexEigentümer;
    return zeilen;
}

bool StandardDateitypenErgänzen(IndexOptionen& o, const Konstanten& k)
{
    bool angehängt = false;
    const auto& schlüssel = k.StandardDateitypen.Schlüssel;
    const auto& flags = k.StandardDateitypen.Flags;
    // Each standard key whose extension (the part before '=') is not already among the index's own
    // keys is appended. A standard key without flags gets "000".
    for (qsizetype s = 1; s <= schlüssel.obergrenze(); ++s) {
        const QString endung = DateitypEndung(schlüssel[s]);
        bool vorhanden = false;
        // While DateitypenKeine is 1, the only slot is a placeholder, so nothing counts as
        // present.
        if (o.DateitypenKeine != 1) {
            for (const QString& eigener : o.DateitypSchlüssel) {
                // Ein Schlüssel ohne "=" ist ganz seine Endung.
                if (TextGleich(DateitypEndung(eigener), endung)) {
                    vorhanden = true;
                    break;
                }
            }
        }
        if (vorhanden)
            continue;
        const bool erster = o.DateitypenKeine == 1;
        o.DateitypenKeine = 0;
        ElementAnhängen(o.DateitypSchlüssel, erster);
        ElementAnhängen(o.DateitypFlags, erster);
        o.DateitypSchlüssel[o.DateitypSchlüssel.obergrenze()] = schlüssel[s];
        o.DateitypFlags[o.DateitypFlags.obergrenze()] = flags.gültig(s) ? flags[s] : QStringLiteral("000");
        angehängt = true;
    }
    o.DateitypenKeine = 0;
    // Die Flags laufen nach Position mit den Schlüsseln; beide gleich lang halten.
    if (o.DateitypFlags.obergrenze() != o.DateitypSchlüssel.obergrenze())
        o.DateitypFlags.dimensionieren(o.DateitypSchlüssel.obergrenze(), true);
    return angehängt;
}

// --- Übernehmen aus dem Dialog -------------------------------------------

qint16 DateitypPrüfen(const Feld<QString>& schlüssel, const Feld<QString>& flags, const QString& pfad, qint16 nurMpeg,
    qint16 keinAudio, qint16 keinBild, qint16 nurVerwaltete)
{
    // Mit Punkt, wie "." + Schlüssel verglichen wird; leer ohne Endung.
    const QString endung = DateiEndung(pfad);
    bool alleÜbrigenVerwaltet = false;
    for (qsizetype i = 1; i <= schlüssel.obergrenze(); ++i) {
        const QString& eintrag = schlüssel[i];
        // Keys without '=' take no part in the decision.
        const qsizetype gleich = eintrag.indexOf(QLatin1Char('='));
        if (gleich < 0)
            continue;
        const QStringView typ = QStringView(eintrag).left(gleich);
        // "*" steht nur für die Formate ohne eigenen Schlüssel, auch bei einer Datei "x.*".
        const bool trifft = typ != u"*" && endung.size() == gleich + 1
            && QStringView(endung).mid(1).compare(typ, Qt::CaseInsensitive) == 0;
        if (!trifft) {
            // A "*=1" key met before the match makes unmatched files count as managed.
            if (eintrag == u"*=1")
                alleÜbrigenVerwaltet = true;
            continue;
        }
        if (nurVerwaltete == -1 && eintrag.endsWith(QLatin1Char('0')))
            return 0;
        const QString typFlags = flags.gültig(i) ? flags[i] : QString();
        // Flag positions are 0 MPEG, 1 audio and 2 picture. A short or missing flag text counts as
        // unset. For example, "100" with keinAudio -1 gives 0.
        const auto gesetzt = [&](int k) { return typFlags.size() > k && typFlags[k] == QLatin1Char('1'); };
        const bool mpeg = gesetzt(0), audio = gesetzt(1), bild = gesetzt(2);
        if (mpeg && keinAudio == -1)
            return 0;
        if (audio && ((!mpeg && nurMpeg == -1) || keinAudio == -1))
            return 0;
        if (bild && (keinBild == -1 || nurMpeg == -1))
            return 0;
        return -1;
    }
    // No key matched. The file is handled only if nurVerwaltete is -1 and a "*=1" key exists;
    // otherwise the result is 0.
    return nurVerwaltete == -1 && alleÜbrigenVerwaltet ? -1 : 0;
}

DoppelklickWahl DoppelklickWahlAusWert(qint16 beiDoppelklick)
{
    // Both 0 and 1 mean MediaPlayer, and every other value, negatives included, means Ausführen.
    // DoppelklickWert writes MediaPlayer back as 0, so a stored 1 becomes 0 on the next write.
    switch (beiDoppelklick) {
    case 0:
    case 1:
        return DoppelklickWahl::MediaPlayer;
    case 2:
        return DoppelklickWahl::StandardPlayerPlaylist;
    case 3:
        return DoppelklickWahl::ID3;
    default:
        return DoppelklickWahl::Ausführen;
    }
}

qint16 DoppelklickWert(DoppelklickWahl wahl)
{
    switch (wahl) {
    case DoppelklickWahl::MediaPlayer:
        return 0;
    case DoppelklickWahl::StandardPlayerPlaylist:
        return 2;
    case DoppelklickWahl::ID3:
        return 3;
    case DoppelklickWahl::Ausführen:
        break;
    }
    return 4;
}

IndexOptionenErgebnis IndexOptionenÜbernehmen(Programm& p, IndexOptionen& o, const IndexOptionenEingabe& e)
{
    IndexOptionenErgebnis ergebnis;
    // Each failed check shows a message and returns the untouched result (übernommen false),
    // before any option is written.
    const auto hinweis = [&](const QString& text) {
        p.ui.Meldung(text, MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
        return ergebnis;
    };
    const bool spalteGewählt = std::any_of(e.spalten.begin(), e.spalten.end(),
                                           [](const IndexOptionenEingabe::Spalte& s) { return s.markiert; });
    if (!spalteGewählt)
        return hinweis(QStringLiteral("Bitte wählen Sie mindestens eine Spalte zur Anzeige aus."));
    if (e.spaltenNutzerformat.isEmpty())
        return hinweis(QStringLiteral(
            "Bitte geben Sie einen Text in das Feld 'Format der benutzerdefinierten Spalte' ein."));
    for (const auto& typ : e.dateitypen) {
        if (typ.text.isEmpty())
            return hinweis(QStringLiteral(
                "Bitte geben Sie in jedes Feld in der Liste 'Dateitypen verwalten' eine Datei-Endung ein."));
    }

    p.einstellungen.intEinstellungenBeiDoppelklick = DoppelklickWert(e.doppelklick);

    // Dateitypen: die Flags bleiben bei ihrer Position, der Dialog ändert sie nie.
    if (e.dateitypen.isEmpty()) {
        o.DateitypSchlüssel.dimensionieren(1, false);
        o.DateitypFlags.dimensionieren(1, false);
        o.DateitypenKeine = 1;
    } else {
        o.DateitypenKeine = 0;
        const qsizetype n = e.dateitypen.size();
        // Resizing with preserve keeps the existing flags at their positions. Only non-"*" keys
        // whose flag slot is still empty get "000".
        o.DateitypSchlüssel.dimensionieren(n, true);
        o.DateitypFlags.dimensionieren(n, true);
        for (qsizetype i = 1; i <= n; ++i) {
            const auto& typ = e.dateitypen[i - 1];
            const QString an = typ.markiert ? QStringLiteral("1") : QStringLiteral("0");
            if (typ.text == u"(Alle weiteren Formate)") {
                o.DateitypSchlüssel[i] = QStringLiteral("*=") + an;
            } else {
                o.DateitypSchlüssel[i] = typ.text + QLatin1Char('=') + an;
                if (o.DateitypFlags[i].isEmpty())
                    o.DateitypFlags[i] = QStringLiteral("000");
            }
        }
    }

    o.SyncKeine = e.syncKeine;
    // SyncKeine 1 drops the sync lists to one empty slot; any other value copies the dialog's
    // arrays.
    if (o.SyncKeine != 1) {
        o.SyncOrdner = e.syncOrdner;
        o.SyncUnterordner = e.syncUnterordner;
        o.SyncZielordner = e.syncZielordner;
    } else {
        o.SyncOrdner.dimensionieren(1, false);
        o.SyncUnterordner.dimensionieren(1, false);
        o.SyncZielordner.dimensionieren(1, false);
    }
    o.SyncEntfernen = e.syncDanachEntfernen ? 1 : 0;
    o.SyncNichtBei = e.syncNichtBei;

    QStringList layout;
    // Columns are numbered from 1. For example, column 1 marked with width 120 and column 2
    // unmarked give "1=120,2=0". A marked column with a width below 1 gets its standard width.
    for (qsizetype i = 1; i <= e.spalten.size(); ++i) {
        const auto& spalte = e.spalten[i - 1];
        qint32 breite = 0;
        if (spalte.markiert)
            breite = spalte.breite >= 1 ? spalte.breite : SpaltenStandardbreite(p.konstanten, i);
        layout << QString::number(i) + QLatin1Char('=') + QString::number(breite);
    }
    o.Spaltenlayout = layout.join(QLatin1Char(','));
    o.SpaltenLeiste = e.spaltenLeiste ? 1 : 0;
    o.SpaltenGitter = e.spaltenGitter ? 1 : 0;

    const qint16 symbole = e.spaltenSymbole ? 1 : 0;
    // Symbol and user-format changes are reported separately in the result, only when the value
    // actually differs.
    if (symbole != o.SpaltenSymbole) {
        o.SpaltenSymbole = symbole;
        ergebnis.symboleGeändert = true;
    }
    o.SpaltenBeideTags = e.beideTags ? 1 : 0;
    if (e.spaltenNutzerformat != o.SpaltenNutzerformat) {
        o.SpaltenNutzerformat = e.spaltenNutzerformat;
        ergebnis.nutzerformatGeändert = true;
    }
    o.IndexEigentümer = e.eigentümer;

    p.ui.StatusAnzeigen(QStringLiteral("Die Index-Optionen wurden übernommen"), 0);
    // Immer, auch ohne Änderung: die Optionen sollen mit dem nächsten Speichern in die Datei.
    p.index.IndexGeändert = true;
    ergebnis.übernommen = true;
    return ergebnis;
}
