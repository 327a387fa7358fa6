/*
 * Loads the search address file, builds search suggestions for an index entry, and turns a chosen
 * service and search text into a web address that it opens. InternetSucheLaden fills 1-based name
 * and address lists for one section. InternetVorschläge collects texts through
 * ListeEintragHinzufügen. InternetAdresse fills the placeholder with the text encoded by
 * InternetFormat, and InternetAdresseÖffnen starts only http or https addresses.
 */
#include "Internet.h"

#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

namespace {

// Expected first line of the file, compared ignoring case.
const QString Formatmarke = QStringLiteral("InetURLs110");
const QString Platzhalter = QStringLiteral("%Suche%");

void AdressdateiFehler(Programm& p, const QString& pfad, const QString& grund)
{
    p.ui.Meldung(QStringLiteral("Die Adressdatei '") + pfad + QStringLiteral("' kann nicht geladen werden, da ") + grund
                     + QStringLiteral("\nDiese wird zur Anzeige der gewünschten Informationen benötigt. Bitte "
                                      "installieren Sie die Datei erneut."),
                 MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
}

// Die Zeilen der Datei: UTF-8, oder Windows-1252 aus einer alten Datei.
QStringList Zeilen(const QByteArray& bytes)
{
    // A single invalid UTF-8 sequence makes the whole file be decoded as Windows-1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = Windows1252ZuText(bytes);
    // Lines end at LF and lose a trailing CR, e.g. "a\r\nb\r\n" gives "a" and "b".
    QStringList zeilen = text.split(QLatin1Char('\n'));
    for (QString& z : zeilen)
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
    // Ein Zeilenende am Schluss beginnt keine weitere Zeile.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

QString OhneLeerzeichenAmEnde(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

}  // namespace

QString InternetFormat(const QString& text)
{
    QString ergebnis;
    for (const char32_t zeichen : text.toUcs4()) {
        // Only ASCII letters pass unchanged; digits and spaces are encoded too, e.g. "AC/DC 2"
        // gives "AC%2FDC%20%32".
        if ((zeichen >= U'A' && zeichen <= U'Z') || (zeichen >= U'a' && zeichen <= U'z')) {
            ergebnis += QChar(char16_t(zeichen));
            continue;
        }
        const int code = ZeichenCode(QString::fromUcs4(&zeichen, 1)).toInt();
        ergebnis += QStringLiteral("%%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    }
    return ergebnis;
}

bool InternetSucheLaden(Programm& p, const QString& pfad, Feld<QString>& adressen, Feld<QString>& namen,
                        const QString& abschnitt)
{
    // Both lists start over on every call, with index 0 unused, so a failed load leaves no entries
    // from an earlier one.
    adressen = Feld<QString>(1);
    namen = Feld<QString>();
    if (!DateiExistiert(pfad)) {
        AdressdateiFehler(p, pfad, QStringLiteral("diese nicht existiert."));
        return false;
    }
    // Ohne Warten und nur eine gewöhnliche Datei: unter dem Namen kann eben
    // eine Pipe stehen.
    QFile datei(pfad);
    Fehler fehler;
    QString art;
    if (!DateiZumLesenÖffnen(datei, fehler, &art)) {
        AdressdateiFehler(p, pfad,
            art.isEmpty()
                ? QStringLiteral("diese nicht gelesen werden kann (") + FehlerText(fehler) + QStringLiteral(").")
                : QStringLiteral("diese keine gewöhnliche Datei ist (") + art + QStringLiteral(")."));
        return false;
    }
    const QStringList zeilen = Zeilen(datei.readAll());
    // A read error or an empty file gives false without a message.
    if (datei.error() != QFileDevice::NoError)
        return false;
    if (zeilen.isEmpty())
        return false;
    if (zeilen.first().compare(Formatmarke, Qt::CaseInsensitive) != 0) {
        AdressdateiFehler(p, pfad, QStringLiteral("das Format nicht korrekt ist."));
        return false;
    }
    qint32 anzahl = 0;
    QString aktuell;
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QString& z = zeilen[i];
        // Blank lines and lines starting with ' are skipped anywhere. A line starting with [
        // becomes the current section, matched as a whole line, ignoring case, against abschnitt
        // such as "[MehrInfos]".
        if (z.isEmpty() || z.startsWith(QLatin1Char('\''))) {
            continue;
        } else if (z.startsWith(QLatin1Char('['))) {
            aktuell = z;
            continue;
        }
        const bool gewollt = abschnitt.isEmpty() || aktuell.compare(abschnitt, Qt::CaseInsensitive) == 0;
        if (!gewollt)
            continue;
        if (z.startsWith(QLatin1Char('#'))) {
            // Each # line opens the next entry: anzahl grows, both lists grow to it, and the text
            // after # becomes its name.
            ++anzahl;
            adressen.dimensionieren(anzahl, true);
            namen.dimensionieren(anzahl, true);
            namen[anzahl] = z.mid(1);
        } else if (anzahl >= 1) {
            adressen[anzahl] = z;
        }
    }
    return anzahl > 0;
}

bool ListeEintragHinzufügen(const QString& text, QStringList& liste)
{
    if (text.isEmpty())
        return false;
    // Only trailing spaces are cut and leading ones stay; the cut text is what gets compared and
    // stored.
    const QString gekürzt = OhneLeerzeichenAmEnde(text);
    for (const QString& vorhanden : std::as_const(liste))
        if (TextGleich(vorhanden, gekürzt))
            return false;
    liste << gekürzt;
    return true;
}

QStringList InternetVorschläge(const Programm& p, qint32 eintrag)
{
    QStringList liste;
    // Entries count from 1; an index outside 1 to IndexAnzahl gives an empty list.
    if (eintrag < 1 || eintrag > p.index.IndexAnzahl)
        return liste;
    const IndexEintrag& e = p.index.IndexEintrag[eintrag];
    const auto dreiVorschläge = [&liste](const QString& interpret, const QString& album, const QString& titel) {
        ListeEintragHinzufügen(interpret, liste);
        ListeEintragHinzufügen(interpret + QLatin1Char(' ') + album, liste);
        ListeEintragHinzufügen(interpret + QLatin1Char(' ') + titel, liste);
    };
    // A tag set counts only when its flag is exactly 1. Because duplicates are skipped, ID3v1
    // texts keep their place ahead of equal ID3v2 texts.
    if (e.TAG_Gelesen[0] == 1)
        dreiVorschläge(e.Tag_ID3v1_Interpret, e.Tag_ID3v1_Album, e.Tag_ID3v1_Titel);
    if (e.TAG_Gelesen[1] == 1)
        dreiVorschläge(e.Tag_ID3v2_TPE1, e.Tag_ID3v2_TALB, e.Tag_ID3v2_TIT2);
    ListeEintragHinzufügen(OhneEndung(DateinameVonPfad(p.index.IndexPfade[eintrag])), liste);
    return liste;
}

QString InternetAdresse(const QString& vorlage, const QString& suchtext)
{
    QString adresse = vorlage;
    adresse.replace(Platzhalter, InternetFormat(suchtext), Qt::CaseInsensitive);
    return adresse;
}

bool InternetAdresseÖffnen(Programm& p, const QString& adresse)
{
    // The trimmed text must parse as a URL with scheme http or https, in any case, and a non-empty
    // host. Anything else, such as a file path, is refused with a message.
    const QUrl url(adresse.trimmed(), QUrl::TolerantMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || (schema != u"http" && schema != u"https") || url.host().isEmpty()) {
        p.ui.Meldung(QStringLiteral("Die Adresse '") + adresse
                         + QStringLiteral("' wird nicht geöffnet: Aus der Adressdatei werden nur Web-Adressen "
                                          "(http und https) geöffnet."),
                     MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
        return false;
    }
    return ProgrammStarten(p, adresse.trimmed(), QString()) > 32;
}
