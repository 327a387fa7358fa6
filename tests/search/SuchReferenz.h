/*
 * Builds random indexes and queries from a fixed seed and computes search results two ways on the
 * same start flags. EinfachSuchen walks every entry for each criterion and each word pass. Suchen
 * loads the same criteria into the program's search state and runs IndexSucheDurchführen. Both
 * return the per-entry flags, the first and last remaining entry, and the suggestions gathered
 * when nothing matched. Zufall supplies every random choice, so one seed always yields the same
 * index and query. Beschreibung turns a query into one readable line.
 */
#pragma once
// Zufällige Indexe und Abfragen und eine schlichte Rechnung der Suche Eintrag
// für Eintrag in einem Thread (die Vorschläge ohne Vortest, jeder Eintrag voll
// geprüft), gegen die die Tests der Suche die Suchmaschine halten.
#include "SuchIndex.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "search/AutoComplete.h"
#include "search/Feldvokabular.h"
#include "search/OhneFallSucher.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"

#include <QRandomGenerator>
#include <QStringList>

namespace suchreferenz {

// Wörter mit Umlauten, ß, gemischter Schreibung, dem Kelvin-Zeichen (gefaltet
// "k") und dem langen s (gefaltet "s"); dazu Beinahe-Wörter für Vorschläge.
inline const QStringList& Wortschatz()
{
    static const QStringList w{
        "Müller", "MÜLLER", "müller", "Straße", "STRASSE", "strasse", "Köln", "KÖLN", "über", "Über", "der", "DER",
        "Der", "Abba", "abba", "Queen", "Queensryche", "Groß", "GROSS", "weiß", "Weiss", "Äpfel", "äpfel", "Rock",
        "rock", "Pop", "Love", "love-song", "Sehnsucht", "Nacht", "nacht", "Jürgen", "JÜRGEN",
        QString(QChar(0x212A)) + "ind", "Kind", "kind", QString(QChar(0x17F)) + "ee", "See", "1999", "2001", "07",
    };
    return w;
}

// Suchwörter: Teile der Wörter, ganze Wörter in anderer Schreibung, Beinahe-Treffer.
inline const QStringList& Suchwörter()
{
    // "/m" is part of every generated path. Misspellings and "Wolkenkratzer" tend to leave no hit,
    // which is when suggestions are collected.
    static const QStringList w{
        "mül", "MÜLLER", "straß", "STRASSE", "köl", "Über", "der", "er", "abba", "queen", "QUEENS", "groß", "weiß",
        "äpf", "rock", "pop", "love", "song", "sehnsucht", "nach", "jür", "kind", "KIND", "see", "SEE", "19", "0",
        "Mülle", "Strase", "Quen", "Sehnsucth", "Wolkenkratzer", "Jürgn", "Nacth", "-", "e", "ß", "/m",
    };
    return w;
}

class Zufall {
public:
    explicit Zufall(quint32 saat) : z_(saat) {}
    // bounded's upper end is exclusive, so one is added. The qint64 keeps bis + 1 from
    // overflowing. zahl(1, 100) draws from 1 to 100 inclusive.
    int zahl(int von, int bis) { return int(z_.bounded(qint64(von), qint64(bis) + 1)); }
    bool chance(int prozent) { return zahl(1, 100) <= prozent; }
    // The list must not be empty. The result refers into the list, so it is only valid as long as
    // the list lives.
    const QString& wahl(const QStringList& l) { return l[zahl(0, int(l.size()) - 1)]; }

    // Picks 0 or more words; with n = 0 the text is empty. Words are joined by a space 80% of the
    // time, otherwise by a hyphen.
    QString text(int von, int bis)
    {
        QString t;
        const int n = zahl(von, bis);
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                t += chance(80) ? QStringLiteral(" ") : QStringLiteral("-");
            t += wahl(Wortschatz());
        }
        return t;
    }

private:
    QRandomGenerator z_;
};

inline void IndexFüllen(Programm& p, Zufall& z, int anzahl)
{
    // The constants are set up before any entry is appended.
    KonstantenInitialisieren(p.konstanten);
    for (int i = 0; i < anzahl; ++i) {
        // Paths have the form "/m/<1 to 2 words>/<0 to 2 words>.mp3", so a file name can be just
        // ".mp3".
        const QString pfad = QStringLiteral("/m/%1/%2.mp3").arg(z.text(1, 2), z.text(0, 2));
        EintragAnhängen(p, pfad, [&](IndexEintrag& e) {
            e.TAG_Gelesen[0] = quint8(z.chance(80) ? 1 : 2);
            e.TAG_Gelesen[1] = quint8(z.chance(60) ? 1 : 2);
            e.Tag_ID3v1_Interpret = z.text(0, 2);
            e.Tag_ID3v1_Titel = z.text(0, 3);
            e.Tag_ID3v1_Album = z.text(0, 2);
            e.Tag_ID3v1_Jahr = z.chance(50) ? z.wahl({"1999", "2001", "19x9"}) : QString();
            e.Tag_ID3v1_Track = QString::number(z.zahl(0, 12));
            // The genre is one character holding a code from 0 to 20.
            e.Tag_ID3v1_Genre = QString(QChar(char16_t(z.zahl(0, 20))));
            // Wie nach dem Laden teilt ein gleicher ID3v2-Text oft den Speicher des ID3v1-Texts.
            e.Tag_ID3v2_TPE1 = z.chance(50) ? e.Tag_ID3v1_Interpret : IndexText(z.text(0, 3));
            e.Tag_ID3v2_TIT2 = z.chance(40) ? e.Tag_ID3v1_Titel : IndexText(z.text(0, 4));
            e.Tag_ID3v2_TALB = z.chance(50) ? e.Tag_ID3v1_Album : IndexText(z.text(0, 3));
            e.Tag_ID3v2_TCON = z.chance(50) ? QStringLiteral("(17)Rock") : z.text(0, 1);
            // About 3% of ID3v1 titles end with a NUL character, which both calculations must
            // handle alike.
            if (z.chance(3))
                e.Tag_ID3v1_Titel += QStringView(u"\0", 1);
        });
    }
}

struct Kriterium {
    QString feld, text, op;
};

// 70% of queries have one criterion, the rest two or three. "(Standardsuche)" fills three of the
// ten field slots.
inline QList<Kriterium> ZufallsAbfrage(Zufall& z)
{
    static const QStringList felder{"(Standardsuche)", "(Standardsuche)", "(Standardsuche)", "Interpret",
                                    "Titel-ID3v2", "Album", "Pfad", "Dateiname", "Jahr", "Genre-ID3v2"};
    QList<Kriterium> abfrage;
    const int n = z.chance(70) ? 1 : z.zahl(2, 3);
    for (int i = 0; i < n; ++i) {
        Kriterium k;
        k.feld = z.wahl(felder);
        const int wörter = z.zahl(1, 3);
        for (int w = 0; w < wörter; ++w) {
            // A double space makes split produce an empty word, which PasstEinfach counts as a
            // match.
            if (w > 0)
                k.text += z.chance(90) ? QStringLiteral(" ") : QStringLiteral("  ");
            k.text += z.wahl(Suchwörter());
        }
        // The first character, '1' 25% of the time, negates the criterion. The second, '1' 40% of
        // the time, puts all words in one pass. The third is '0' half the time, otherwise '1' to
        // '4', selecting the extra check in PasstEinfach.
        k.op = QString(QChar(z.chance(75) ? u'0' : u'1')) + QChar(z.chance(60) ? u'0' : u'1')
            + QChar(char16_t(u'0' + (z.chance(50) ? 0 : z.zahl(1, 4))));
        abfrage << k;
    }
    return abfrage;
}

// --- Die schlichte Rechnung ----------------------------------------------------

struct Wert {
    QString text;
    // Only text values go through the per-word sucher. Other kinds are searched case-sensitively
    // with contains.
    int art = WertartText;
};

// The standard search uses the combined text. Any other field is read in display form, which also
// sets its kind.
inline Wert FeldWert(const Programm& p, qint32 e, const QString& feld)
{
    Wert w;
    if (FeldcodeErmitteln(feld) == Feldcode::Standardsuche)
        StandardsucheText(p, e, w.text);
    else
        IndexFeldZurückgeben(p, e, feld, Anzeigeform, 0, w.text, w.art);
    return w;
}

// sucher: je Wort der Sucher, mit dem die Suche Texte vergleicht.
inline bool PasstEinfach(const Wert& w, const QStringList& wörter, const QList<OhneFallSucher>& sucher,
                         const Kriterium& k)
{
    // An empty value never matches, even when a search word is empty.
    if (w.text.isEmpty())
        return false;
    bool enthalten = false;
    // One word that is empty or found is enough. The words of a single pass are OR-ed.
    for (qsizetype i = 0; i < wörter.size(); ++i)
        enthalten = enthalten || wörter[i].isEmpty()
            || (w.art == WertartText ? sucher[i].in(w.text) : w.text.contains(wörter[i], Qt::CaseSensitive));
    if (!enthalten)
        return false;
    // The extra check applies to the whole criterion text, not to single words. For example, op
    // "004" also requires TextGleich with the value. An op shorter than three characters counts as
    // '0'.
    switch (k.op.size() >= 3 ? k.op.at(2).unicode() : u'0') {
    case u'1': return WortEnthalten(k.text, w.text);
    case u'2': return w.text.startsWith(k.text, Qt::CaseInsensitive);
    case u'3': return w.text.endsWith(k.text, Qt::CaseInsensitive);
    case u'4': return TextGleich(w.text, k.text);
    default: return true;
    }
}

// schalter holds one flag per entry, with entry e at index e - 1. erster and letzter are 0 once
// nothing is left.
struct Ergebnis {
    QList<qint16> schalter;
    qint32 erster = 0, letzter = 0;
    QStringList vorschläge;
};

inline Ergebnis EinfachSuchen(Programm& p, const QList<Kriterium>& abfrage, const QList<qint16>& anfang)
{
    Ergebnis r;
    r.schalter = anfang;
    r.erster = 1;
    r.letzter = p.index.IndexAnzahl;
    for (const Kriterium& k : abfrage) {
        // A criterion is negated only with non-empty text and a first op character other than '0'.
        const bool mussNicht = !k.text.isEmpty() && k.op.at(0) != u'0';
        const QStringList alle = k.text.split(u' ');
        QList<QStringList> durchgänge;
        // With op "000" and text "abba rock" there are two passes, ["abba"] then ["rock"], so an
        // entry must hold both. With "010" one pass holds both words and either is enough.
        if (k.op.at(1) == u'1')
            durchgänge << alle;
        else
            for (const QString& w : alle)
                durchgänge << QStringList{w};
        // Values are read once per criterion for the current range and reused by every pass. Slots
        // outside the range stay empty.
        QList<Wert> werte(p.index.IndexAnzahl);
        for (qint32 e = r.erster; e <= r.letzter; ++e)
            werte[e - 1] = FeldWert(p, e, k.feld);
        for (const QStringList& wörter : std::as_const(durchgänge)) {
            QList<OhneFallSucher> sucher;
            for (const QString& w : wörter)
                sucher.append(OhneFallSucher(w));
            qint32 erster = 0, letzter = 0;
            for (qint32 e = r.erster; e <= r.letzter; ++e) {
                // Entries with a flag of 0 or below are skipped and keep their flag. Only positive
                // flags are checked again.
                if (r.schalter[e - 1] <= 0)
                    continue;
                const bool passt = PasstEinfach(werte[e - 1], wörter, sucher, k);
                const bool bleibt = mussNicht ? !passt : passt;
                r.schalter[e - 1] = bleibt ? 1 : 0;
                if (bleibt) {
                    erster = erster == 0 ? e : erster;
                    letzter = e;
                }
            }
            // The range shrinks to the first and last survivor. erster = 0 stops all further
            // passes and criteria.
            r.erster = erster;
            r.letzter = letzter;
            if (erster == 0)
                break;
        }
        if (r.erster == 0)
            break;
    }
    // Suggestions come only from the first criterion, are copied from the 1-based list, and are
    // then cleared from the search state.
    if (r.erster == 0 && !abfrage.isEmpty()) {
        // Ohne Vortest: jeder Eintrag bekommt die volle Prüfung.
        SuchvorschlägeSammeln(p, abfrage[0].feld, abfrage[0].text);
        for (qint32 i = 1; i <= p.suche.SuchvorschlägeAnzahl; ++i)
            r.vorschläge << p.suche.Suchvorschläge[i];
        SuchvorschlägeLeeren(p.suche);
    }
    return r;
}

// Returns an empty Ergebnis when IndexSucheDurchführen reports failure. Otherwise it copies the
// hit flags, range and suggestions.
inline Ergebnis Suchen(Programm& p, const QList<Kriterium>& abfrage, const QList<qint16>& anfang)
{
    IndexZustand& x = p.index;
    TrefferVorbereiten(p);
    for (qint32 e = 1; e <= x.IndexAnzahl; ++e)
        x.IndexTreffer[e] = anfang[e - 1];
    SuchZustand& s = p.suche;
    // The criteria are cleared first, so repeated calls on the same Programm do not add up.
    SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
    for (const Kriterium& k : abfrage)
        SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, k.text,
                                k.feld, k.op);
    Ergebnis r;
    if (!IndexSucheDurchführen(p, s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                               x.IndexTreffer, x.TrefferErster, x.TrefferLetzter, 1))
        return r;
    for (qint32 e = 1; e <= x.IndexAnzahl; ++e)
        r.schalter << x.IndexTreffer[e];
    r.erster = x.TrefferErster;
    r.letzter = x.TrefferLetzter;
    for (qint32 i = 1; i <= s.SuchvorschlägeAnzahl; ++i)
        r.vorschläge << s.Suchvorschläge[i];
    return r;
}

// For example, Album, "abba", "000" gives the line: Album "abba" 000. Criteria are joined with ";
// ".
inline QString Beschreibung(const QList<Kriterium>& abfrage)
{
    QStringList teile;
    for (const Kriterium& k : abfrage)
        teile << QStringLiteral("%1 \"%2\" %3").arg(k.feld, k.text, k.op);
    return teile.join(QStringLiteral("; "));
}

}  // namespace suchreferenz
