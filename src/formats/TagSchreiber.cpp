/*
 * Carries out the steps the tag writers share and turns each failure into a message in the
 * caller's meldung string. A writer holds references to the program, the message string and the
 * TagSchreibenMit options, so all three must outlive it. anfangen comes first. It checks the
 * medium and catches up on an interrupted write, unless the caller already did that. After that,
 * lesen or ganzLesen fetch what will be replaced, and anOrtSchreiben or ersetzen write only if the
 * file still holds what was read. When a lock stops a write, it is reported through mit_.sperre if
 * the caller passed one.
 */
#include "formats/TagSchreiber.h"

#include "common/DateiVerschieben.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "formats/JournalEintrag.h"
#include "formats/TestHaken.h"

namespace {

// Zero by default; only a positive value set by a test replaces the journal's largest range.
TestHaken<qint64> größterBereichFürTests;

} // namespace

Fehler TagMediumPrüfen(const QString& pfad)
{
    return FehlerAusErrno(ZielLaufwerkPrüfen(PfadZurückgeben(pfad)));
}

QString TagMediumFehltGrund(const Fehler& fehler, const QString& hinweis)
{
    return FehlerText(fehler) + QStringLiteral(".\n\n") + hinweis;
}

QString Id3v2UnlesbarGrund()
{
    return QStringLiteral(
        "Der ID3v2-TAG am Anfang der Datei lässt sich nicht lesen (unbekannte Version, beschädigt oder unvollständig)");
}

QString TagsGesperrtMeldung(const TagSperre& sperre, const QString& pfad, const QStringList& tags)
{
    const QString teile = TagsGenannt(tags);
    // More than one tag takes the plural verb; one tag, or none, takes the singular.
    const QString verb = tags.size() > 1 ? QStringLiteral(" wurden") : QStringLiteral(" wurde");
    // An empty journal name means the file itself was locked, so the file-lock message leads;
    // otherwise the locked journal is named.
    if (sperre.journal.isEmpty())
        return DateiGesperrtMeldung(pfad) + QLatin1Char(' ') + teile + verb + QStringLiteral(" nicht gespeichert.");
    return QStringLiteral("Das Schreibjournal '") + sperre.journal
        + QStringLiteral("' wird gerade von einem anderen Programm benutzt (gesperrt). ") + teile
        + QStringLiteral(" der Datei '") + pfad + QLatin1Char('\'') + verb + QStringLiteral(" nicht gespeichert.");
}

qint64 TagGrößterBereichAnOrt()
{
    const qint64 gesetzt = größterBereichFürTests.lesen();
    // Zero or a negative test value falls back to the journal limit, so setting 0 restores it;
    // setting 16, for example, caps a change in place at 16 bytes.
    return gesetzt > 0 ? gesetzt : journal::größterBereich;
}

void TagGrößterBereichAnOrtSetzen(qint64 größe)
{
    größterBereichFürTests.setzen(größe);
}

TagSchreiber::TagSchreiber(Programm& p, QString tag, QString pfad, QString& meldung, const TagSchreibenMit& mit)
    : p_(p)
    , tag_(std::move(tag))
    , pfad_(std::move(pfad))
    , meldung_(meldung)
    , mit_(mit)
{
}

bool TagSchreiber::anfangen()
{
    if (const Fehler fehler = TagMediumPrüfen(pfad_)) {
        meldung_ = TagsNichtGespeichertMeldung(
            { tag_ }, pfad_, TagMediumFehltGrund(fehler, p_.konstanten.DateiFehlerHinweis));
        return false;
    }
    // A caller that already caught up (mit_.nachgeholt) skips the second check; otherwise
    // OffenesSchreibenNachholen decides and is given meldung_ to report into.
    return mit_.nachgeholt || OffenesSchreibenNachholen(p_, pfad_, meldung_);
}

std::optional<GelesenerStand> TagSchreiber::lesen(qint64 position, qint64 anzahl)
{
    Fehler fehler;
    std::optional<GelesenerStand> stand = StandLesen(pfad_, position, anzahl, fehler);
    if (!stand)
        meldung_ = TagSpeicherFehlerMeldung(tag_, pfad_, fehler, p_.konstanten.DateiFehlerHinweis);
    return stand;
}

std::optional<GanzeDatei> TagSchreiber::ganzLesen(const LeseDatei& datei)
{
    Fehler fehler;
    std::optional<GanzeDatei> ganz = DateiGanzLesen(datei, fehler);
    if (!ganz)
        meldung_ = TagSpeicherFehlerMeldung(tag_, pfad_, fehler, p_.konstanten.DateiFehlerHinweis);
    return ganz;
}

bool TagSchreiber::anOrtSchreiben(qint64 position, QByteArrayView bytes, const GelesenerStand& gelesen, Umfang umfang)
{
    const QString journal = SchreibJournalPfad(p_);
    // DarfWachsen replaces the file from position to its end, so the file may grow; InDerDatei
    // overwrites a range inside it. Both go through the write journal and compare against gelesen.
    const OrtSchreibenErgebnis e = umfang == Umfang::DarfWachsen
        ? DateiEndeErsetzen(journal, pfad_, position, bytes, gelesen, {}, mit_.nachlesen)
        : DateiBereichÜberschreiben(journal, pfad_, position, bytes, gelesen, {}, mit_.nachlesen);
    if (e)
        meldung_ = OrtSchreibenMeldung(tag_, pfad_, e, p_.konstanten.DateiFehlerHinweis);
    // The lock is recorded apart from the message: a file lock stores an empty journal name, and a
    // journal lock stores the journal's path, which TagsGesperrtMeldung tells apart.
    if (mit_.sperre && e.art == OrtSchreibenFehlschlag::Gesperrt)
        *mit_.sperre = TagSperre {};
    if (mit_.sperre && e.art == OrtSchreibenFehlschlag::JournalGesperrt)
        *mit_.sperre = TagSperre { e.journal };
    return !e;
}

bool TagSchreiber::ersetzen(QByteArrayView inhalt, const DateiKennung& gelesen)
{
    const SicherSchreibenErgebnis e = DateiSicherErsetzen(pfad_, inhalt, gelesen, mit_.halt);
    const QString& hinweis = p_.konstanten.DateiFehlerHinweis;
    switch (e.schritt) {
    case SicherSchreibenSchritt::Keiner:
        // fromRawData does not copy, so inhalt must stay alive until nachlesen returns.
        if (mit_.nachlesen) {
            // Die Datei hält jetzt genau inhalt: gelesen wird aus dem Speicher.
            AusSpeicherLesen(QByteArray::fromRawData(inhalt.data(), inhalt.size()),
                [&](Bytequelle& quelle) { mit_.nachlesen(quelle, e.neu); });
        }
        return true;
    case SicherSchreibenSchritt::Geändert:
        // The file no longer held what was read; geändert sets the message and yields false.
        return geändert();
    case SicherSchreibenSchritt::Gesperrt:
        meldung_ = OrtSchreibenMeldung(tag_, pfad_, { OrtSchreibenFehlschlag::Gesperrt, {} }, hinweis);
        if (mit_.sperre)
            *mit_.sperre = TagSperre {};
        return false;
    case SicherSchreibenSchritt::KeineDatei:
        meldung_ = KeineDateiMeldung(pfad_, e.art) + QStringLiteral(" Der TAG wurde nicht gespeichert.");
        return false;
    case SicherSchreibenSchritt::FremderVerweis:
        meldung_ = TagsNichtGespeichertMeldung({ tag_ }, pfad_, e.verweis);
        return false;
    case SicherSchreibenSchritt::Ersetzen:
    case SicherSchreibenSchritt::Schreiben:
        break;
    }
    // Ein Fehler hat eine Fassung, an welchem Schritt er auch kam: auch beim
    // Ersetzen sagt ein verweigerter Zugriff, dass auf die Datei nicht
    // zugegriffen werden kann, wie beim Schreiben an Ort und Stelle.
    meldung_ = TagSpeicherFehlerMeldung(tag_, pfad_, e.fehler, hinweis);
    return false;
}

// Always returns false, so a caller can return its result directly.
bool TagSchreiber::geändert()
{
    meldung_ = OrtSchreibenMeldung(
        tag_, pfad_, { OrtSchreibenFehlschlag::Geändert, {} }, p_.konstanten.DateiFehlerHinweis);
    return false;
}
