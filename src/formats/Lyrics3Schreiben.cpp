#include "formats/Lyrics3Schreiben.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Medien.h"
#include "formats/SicherSchreiben.h"

#include <QFile>
#include <QFileInfo>

namespace {

QByteArray Ziffern(qint64 zahl, int breite)
{
    return QByteArray::number(zahl).rightJustified(breite, '0');
}

QString NichtGespeichert(const QString& grund, const QString& hinweis)
{
    return QStringLiteral("Der Lyrics-TAG konnte nicht gespeichert werden.\n") + grund + QStringLiteral("\n\n") + hinweis;
}

bool AbLesen(const QString& pfad, qint64 position, QByteArray& bytes, Fehler& fehler)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = FehlerMitNummer(75);
        return false;
    }
    if (position > datei.size() || !datei.seek(position)) {
        fehler = FehlerMitNummer(57);
        return false;
    }
    bytes = datei.readAll();
    if (bytes.size() != datei.size() - position) {
        fehler = FehlerMitNummer(57);
        return false;
    }
    return true;
}

} // namespace

QByteArray Lyrics3Block(const QString& text, const QByteArray& übrigeFelder)
{
    static const QByteArray kopf = "LYRICSBEGIN" "IND0000211" "LYR";
    QByteArray lied = Windows1252AusText(text);
    const qint64 platz = std::min<qint64>(99999, 999999 - kopf.size() - 5 - übrigeFelder.size());
    lied.truncate(std::max<qint64>(platz, 0));
    QByteArray block = kopf + Ziffern(lied.size(), 5) + lied + übrigeFelder;
    block += Ziffern(block.size(), 6) + "LYRICS200";
    return block;
}

bool Mp3TAGSpeichernLyrics(
    Programm& p, TagEditorZustand& editor, qint32 position, QString& meldung, const IndexEintrag& eintrag)
{
    meldung.clear();
    const qint32 nummer = TagEditorEintragsnummer(editor, position);
    const QString pfad = TagEditorPfad(p, editor, position);
    const QString& hinweis = p.konstanten.DateiFehlerHinweis;

    if (!DateiExistiert(pfad)) {
        meldung = TagDateiFehltMeldung(QStringLiteral("Lyrics"), pfad);
        return false;
    }

    IndexEintrag f;
    f.TAG_Gelesen[2] = 2;
    f = MedienInfosLesen(p, pfad, f, QStringLiteral("1111"), false, true, true, MedienLeseUmgebungAus(p));
    const QByteArray block = Lyrics3Block(eintrag.Tag_Lyrics_Text, f.Tag_Lyrics_Rest.toLatin1());
    const bool mitId3v1 = f.TAG_Gelesen[0] == 1;
    const bool mitBlock = f.TAG_Gelesen[2] == 1;
    const qint64 länge = DateiGröße(pfad);

    if (!mitBlock || block.size() >= f.Tag_Lyrics_Größe) {
        // An Ort und Stelle: der Block und was ihm folgen muss.
        qint64 ab = länge;
        qint64 folgtAb = länge;
        if (mitBlock) {
            ab = qint64(f.Tag_Lyrics_Position) - 1;
            folgtAb = ab + f.Tag_Lyrics_Größe;
        } else if (mitId3v1) {
            ab = folgtAb = länge - 128;
        }
        if (ab < 0 || folgtAb > länge) {
            meldung = TagSpeicherFehlerMeldung(QStringLiteral("Lyrics"), pfad, FehlerMitNummer(5), hinweis);
            return false;
        }
        QByteArray folgt;
        Fehler fehler;
        if (!AbLesen(pfad, folgtAb, folgt, fehler)) {
            meldung = TagSpeicherFehlerMeldung(QStringLiteral("Lyrics"), pfad, fehler, hinweis);
            return false;
        }
        if (const Fehler f2 = DateiEndeErsetzen(SchreibJournalPfad(p), pfad, ab, block + folgt)) {
            meldung = TagSpeicherFehlerMeldung(QStringLiteral("Lyrics"), pfad, f2, hinweis);
            return false;
        }
        return true;
    }

    // Der neue Block ist kürzer: die Datei wird ohne den alten neu geschrieben.
    QByteArray inhalt;
    if (!Mp3TAGEntfernenLyrics(p, editor, pfad, nummer, true, inhalt, false)) {
        meldung = NichtGespeichert(
            QStringLiteral("Der Lyrics-TAG der Datei '") + pfad + QStringLiteral("' konnte nicht entfernt werden."),
            hinweis);
        return false;
    }
    const QString neu = NeuPfad(pfad);
    if (QFileInfo(neu).exists() || QFileInfo(neu).isSymLink()) {
        DateiLöschen(neu);
        if (QFileInfo(neu).exists()) {
            meldung = NichtGespeichert(
                QStringLiteral("Die temporäre Datei '") + neu + QStringLiteral("' konnte nicht gelöscht werden."),
                hinweis);
            return false;
        }
    }
    if (mitId3v1 && inhalt.size() >= 128)
        inhalt.insert(inhalt.size() - 128, block);
    else
        inhalt += block;
    const SicherSchreibenErgebnis e = DateiSicherErsetzen(pfad, inhalt);
    if (e)
        return true;
    if (e.schritt == SicherSchreibenSchritt::Ersetzen)
        meldung = NichtGespeichert(
            QStringLiteral("Die Datei '") + pfad + QStringLiteral("' konnte nicht gelöscht werden."), hinweis);
    else
        meldung = TagSpeicherFehlerMeldung(QStringLiteral("Lyrics"), pfad, e.fehler, hinweis);
    return false;
}
