// Der Austausch mit einem CDDB-Server über HTTP: Abfrage, Wahl unter
// mehreren Treffern, Lesen des Eintrags und Einsenden.
#include "CDDB.h"

#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "platform/UiPort.h"

#include <QUrl>

namespace {

// Ends every protocol entry and every logged header line, so the protocol reads as CR LF lines
// like the xmcd text.
const QString CRLF = QStringLiteral("\r\n");
// The one notice text for every cancel path; it is always set with code 1, a notice rather than an
// error.
const QString Abgebrochen = QStringLiteral("Der Vorgang wurde abgebrochen.");

// Appends to the record's protocol and never clears it, so one record collects the protocol of
// every query and submission made with it.
void Log(CDDatensatz& cd, const QString& text)
{
    cd.Protokoll += text + CRLF;
}

// Records the outcome of the last CDDB action in p.cd; a later call overwrites an earlier one, so
// only the last reported outcome remains.
void Setzen(Programm& p, qint32 fehler, const QString& meldung)
{
    p.cd.CDDBFehler = fehler;
    p.cd.CDDBMeldung = meldung;
}

// Ein Fortschrittsschritt; false, wenn der Benutzer abgebrochen hat.
bool Schritt(Programm& p, const QString& vorgang)
{
    return FortschrittZeigen(p, -1, vorgang);
}

// Die erste Zeile einer Antwort, kurz genug für eine Meldung.
QString ErsteZeile(const QString& antwort)
{
    // Only the text before the first LF is kept, and trimming drops a trailing CR; a 150-character
    // line becomes its first 100 characters plus "…".
    QString zeile = antwort.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (zeile.size() > 100)
        zeile = zeile.left(100) + QStringLiteral("…");
    return zeile;
}

// The kind starts as Fehler, so any path that does not set it reports a failure; text stays empty
// unless the kind is Antwort.
struct Abruf {
    enum class Art { Antwort, Abgebrochen, Fehler } art = Art::Fehler;
    QString text;   // die Antwort
    QString grund;  // warum es keine gibt
};

Abruf Abrufen(Programm& p, CDDatensatz& cd, const HttpAnfrage& anfrage)
{
    // The progress callback lets the user cancel during the transfer, and p.cd.grenzen bounds the
    // request.
    const HttpAntwort a = HttpAbrufen(anfrage, p.cd.grenzen, [&p] { return FortschrittZeigen(p, -1, QStringLiteral("-")); });
    Abruf r;
    if (a.fehler == HttpAbgebrochen) {
        r.art = Abruf::Art::Abgebrochen;
        return r;
    }
    if (a.fehler != 0) {
        // Only a timeout or an oversized answer gets its own text in the message; every other
        // transport error gets the generic text, while the protocol keeps the number and its text.
        r.grund = a.fehler == HttpZeitÜberschritten || a.fehler == HttpZuGroß
            ? HttpFehlertext(a.fehler)
            : QStringLiteral("Beim Herstellen der Verbindung ist ein Fehler aufgetreten.");
        Log(cd, QStringLiteral("(Fehler ") + QString::number(a.fehler) + QStringLiteral(": ")
                + HttpFehlertext(a.fehler) + QLatin1Char(')'));
        return r;
    }
    // Any status other than 200 discards the body, so the protocol then shows an empty result.
    if (a.status != 200) {
        r.grund = QStringLiteral("Der Server antwortete mit dem HTTP-Status ") + QString::number(a.status)
            + QLatin1Char('.');
        return r;
    }
    // A body that decodes to nothing counts as a failure, so callers never receive an empty
    // answer.
    r.text = CDDBText(a.körper);
    if (r.text.isEmpty())
        r.grund = QStringLiteral("Beim Herstellen der Verbindung ist ein Fehler aufgetreten.");
    else
        r.art = Abruf::Art::Antwort;
    return r;
}

HttpAnfrage Holen(const Programm& p, const QString& url)
{
    HttpAnfrage a;
    // The URL is parsed strictly as already encoded text; the fields that come from data go
    // through UrlKodiert first.
    a.url = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    a.agent = p.anwendung.titel;
    return a;
}

// GET mit Protokoll; nullopt nach Abbruch oder Fehler (schon gesetzt).
std::optional<QString> Fragen(Programm& p, CDDatensatz& cd, const QString& url, const QString& fehlerAnfang)
{
    // Request and result are logged even on cancel or failure; the result is then empty.
    Log(cd, QStringLiteral("Sende:"));
    Log(cd, url);
    const Abruf a = Abrufen(p, cd, Holen(p, url));
    Log(cd, QStringLiteral("Resultat:"));
    Log(cd, a.text);
    if (a.art == Abruf::Art::Abgebrochen) {
        Setzen(p, 1, Abgebrochen);
        return std::nullopt;
    }
    if (a.art == Abruf::Art::Fehler) {
        Setzen(p, -1, fehlerAnfang + a.grund);
        return std::nullopt;
    }
    return a.text;
}

// A final line break can leave an empty last entry; dropping it keeps the last real line last.
QStringList AntwortZeilen(const QString& antwort)
{
    QStringList zeilen = CDDBZeilen(antwort);
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// Kategorie und Kennung aus einer Trefferzeile "rock 04015202 Interpret / Titel".
void TrefferÜbernehmen(Programm& p, const QString& zeile, QString& discId)
{
    // Split on single spaces: "rock 04015202 Interpret / Titel" gives category "rock" and id
    // "04015202". The category is taken even when the id is invalid, and the id only when a title
    // follows it.
    const QStringList teile = zeile.split(QLatin1Char(' '));
    if (teile.size() < 2)
        return;
    if (IstCDDBKategorie(teile[0]))
        p.cd.CDDatensatz.Kategorie = teile[0];
    if (teile.size() >= 3 && IstCDDBKennung(teile[1]))
        discId = teile[1].toLower();
}

// Collects the rows between the status line and the "." line; without a "." every remaining row is
// a match.
int MehrereTreffer(Programm& p, const QString& antwort, QString& discId)
{
    const QStringList zeilen = AntwortZeilen(antwort);
    QStringList treffer;
    // Zeile 1 ist die Statuszeile; die Liste endet mit ".".
    for (qsizetype i = 1; i < zeilen.size() && zeilen[i] != u"."; ++i)
        treffer << zeilen[i];
    if (treffer.isEmpty()) {
        Setzen(p, -1,
            QStringLiteral("Das von Ihnen angeforderte Medium konnte aufgrund eines Fehlers nicht gefunden werden. "
                           "Ein Verarbeitungsfehler ist aufgetreten."));
        return 0;
    }
    // Without a registered chooser the result is 0, which ends the query like a cancel and sets no
    // message.
    const int n = p.cd.CDWählen ? p.cd.CDWählen(treffer) : 0;
    if (n < 1 || n > treffer.size())
        return 0;
    // The chosen number counts from 1. If the row holds no valid id, discId keeps the CD's own id
    // set by AbfrageAuswerten, and 2 is still returned.
    TrefferÜbernehmen(p, treffer[n - 1], discId);
    return 2;
}

// Kopfzeilen tragen nie einen Zeilenumbruch.
QByteArray Kopfwert(const QString& text)
{
    // Every control character, CR, LF and tab included, becomes a space, so a value can never
    // start a further header line.
    QString wert = text;
    for (QChar& c : wert)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return wert.toUtf8();
}

} // namespace

// "200 Found" gives 200; "20", "2a0", " 200" and "" give 0, because all three first characters
// must be digits and toInt must accept them.
int CDDBCode(const QString& antwort)
{
    bool ok = false;
    const int code = antwort.left(3).toInt(&ok);
    return ok && antwort.size() >= 3 && antwort[0].isDigit() && antwort[1].isDigit() && antwort[2].isDigit() ? code : 0;
}

// One to 40 ASCII letters or digits: "rock" passes, "new age" and "" do not.
bool IstCDDBKategorie(const QString& text)
{
    if (text.isEmpty() || text.size() > 40)
        return false;
    for (const QChar c : text)
        if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

// Exactly eight ASCII hex digits in either case; a non-ASCII character is tested as 'x', so
// isxdigit rejects it and never sees a value outside the char range.
bool IstCDDBKennung(const QString& text)
{
    if (text.size() != 8)
        return false;
    for (const QChar c : text)
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 'x'))
            return false;
    return true;
}

// Runs query, evaluation, read and evaluation in order; each failing stage has already set
// CDDBFehler and CDDBMeldung, so the function only returns.
void CDDBAbfragen(Programm& p, CDDatensatz& cd)
{
    Log(cd, QStringLiteral("CDDBAbfragen..."));
    if (!Schritt(p, QStringLiteral("Stelle Verbindung her")))
        return Setzen(p, 1, Abgebrochen);
    const std::optional<QString> abfrage = Fragen(p, cd, cd.BasisURL + cd.Befehl + cd.Hello,
        QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden. "));
    if (!abfrage)
        return;
    if (!Schritt(p, QStringLiteral("Verarbeite Resultate")))
        return Setzen(p, 1, Abgebrochen);
    // Saved before evaluation, because a 200 answer or a chosen match can overwrite the category.
    const QString kategorieVorher = cd.Kategorie;
    QString discId;
    // 0 covers "not found", a server error, an empty match list and a cancelled choice; each
    // either set its message or leaves the state as it was.
    if (AbfrageAuswerten(p, *abfrage, discId) == 0)
        return;

    Schritt(p, QStringLiteral("Lese Daten"));
    // For category "rock" and id "04015202" this gives BasisURL followed by
    // "cddb+read+rock+04015202" and the Hello part.
    const QString url = cd.BasisURL + QStringLiteral("cddb+read+") + UrlKodiert(cd.Kategorie) + QLatin1Char('+')
        + UrlKodiert(discId) + cd.Hello;
    const std::optional<QString> eintrag = Fragen(
        p, cd, url, QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gelesen werden. "));
    if (!eintrag)
        return;
    Schritt(p, QStringLiteral("Verarbeite Daten"));
    // Ein Eintrag, der nicht zur CD passt, lässt auch die Kategorie, die die
    // Abfrage schon gesetzt hat: "Ok" schriebe sie sonst in die lokale Datei.
    if (!LesenAuswerten(p, *eintrag))
        cd.Kategorie = kategorieVorher;
}

// discId starts as the CD's own id and is only replaced when a match is chosen. 200 gives 1, 210
// and 211 give the choice's result, 202 a notice and any other code an error, both with 0.
int AbfrageAuswerten(Programm& p, const QString& antwort, QString& discId)
{
    CDDatensatz& cd = p.cd.CDDatensatz;
    discId = cd.DiscID;
    switch (CDDBCode(antwort)) {
    case 200: {
        Schritt(p, QStringLiteral("Medium gefunden, sende Abfrage"));
        // "200 rock 04015202 Interpret / Titel": die Kennung bleibt die der CD.
        if (antwort.contains(QStringLiteral(" / "))) {
            // mid(4) skips "200 ", and the first word that follows is the category; only a line
            // with " / " is read as a full match line.
            const QString kategorie = antwort.mid(4).section(QLatin1Char(' '), 0, 0);
            if (IstCDDBKategorie(kategorie))
                cd.Kategorie = kategorie;
        }
        return 1;
    }
    case 202:
        Schritt(p, QStringLiteral("Medium nicht gefunden, beende Verbindung"));
        Setzen(p, 1, QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden (202)."));
        return 0;
    case 210:
    case 211:
        Schritt(p, QStringLiteral("Mehrere Medien gefunden, sende Anfrage"));
        return MehrereTreffer(p, antwort, discId);
    default:
        Setzen(p, -1,
            QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden. Der Server antwortete: '")
                + ErsteZeile(antwort) + QStringLiteral("'"));
        return 0;
    }
}

// Returns true for every outcome except a title count that does not fit; all other results are
// reported only through CDDBFehler and CDDBMeldung.
bool LesenAuswerten(Programm& p, const QString& antwort)
{
    const QString nichtGelesen
        = QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gelesen werden. Der Server antwortete: '")
        + ErsteZeile(antwort) + QStringLiteral("'");
    switch (CDDBCode(antwort)) {
    case 210: {
        Schritt(p, QStringLiteral("Lese Daten"));
        // In eine Kopie: ein Eintrag, der sich nicht ganz lesen lässt (mehr
        // Titel, als eine CD haben kann), ließe den Datensatz halb gefüllt.
        CDDatensatz gelesen = p.cd.CDDatensatz;
        if (!CDDBCDVerarbeiten(p, antwort, gelesen)) {
            Setzen(p, -1, nichtGelesen);
            break;
        }
        // Ein Eintrag mit mehr oder weniger Titeln (auch keinem) gehört nicht
        // zu dieser CD: übernommen nähme er ihr Titel und Tracks.
        if (gelesen.TitelAnzahl != p.cd.CDDatensatz.TitelAnzahl) {
            // This message is shown directly and CDDBFehler is not changed. With a 12-track CD and
            // an entry of 11 titles the record stays as it was.
            p.ui.Meldung(QStringLiteral("Die Antwort des Servers enthält nicht die Titel dieser CD. Die CD-Daten "
                                        "bleiben, wie sie waren."),
                MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
            return false;
        }
        // The record is replaced only after a complete parse whose title count matches the CD.
        p.cd.CDDatensatz = std::move(gelesen);
        break;
    }
    case 401:
        Schritt(p, QStringLiteral("Medium nicht gefunden, beende Verbindung"));
        Setzen(p, 1, QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden (401)."));
        break;
    default:
        Setzen(p, -1, nichtGelesen);
        break;
    }
    return true;
}

// Every path after the server check leaves through ende, which shows the closing step; a cancel at
// the first step or an invalid server setting returns without it.
bool CDDBSenden(Programm& p, CDDatensatz& cd, bool test)
{
    Log(cd, QStringLiteral("CDDBSenden..."));
    const QString anfang = QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gesendet werden. ");
    auto ende = [&p](bool ergebnis) {
        Schritt(p, QStringLiteral("Beende Verbindung"));
        return ergebnis;
    };
    if (!Schritt(p, QStringLiteral("Stelle Verbindung her"))) {
        Setzen(p, 1, Abgebrochen);
        return false;
    }
    // An invalid CDDBServer setting is reported with the text for HttpUngültigeAdresse, and no
    // request is sent.
    const std::optional<CDDBServerAdresse> server = CDDBServerLesen(p.einstellungen.strEinstellungenCDDBServer);
    if (!server) {
        Setzen(p, -1, anfang + QStringLiteral("Eine Verbindung konnte nicht hergestellt werden (Fehler ")
                + QString::number(HttpUngültigeAdresse) + QStringLiteral(": ") + HttpFehlertext(HttpUngültigeAdresse)
                + QLatin1Char(')'));
        return false;
    }
    if (!Schritt(p, QStringLiteral("Bereite Verbindung vor")) || !Schritt(p, QStringLiteral("Bereite Senden vor"))) {
        Setzen(p, 1, Abgebrochen);
        return ende(false);
    }
    // Content-Length counts these UTF-8 bytes, not characters: an "ä" in a title counts as 2.
    const QByteArray körper = cd.Xmcd.toUtf8();
    const AnwendungsInfo& a = p.anwendung;
    const QList<std::pair<QByteArray, QByteArray>> kopf {
        { "Category", Kopfwert(cd.Kategorie.toLower()) },
        { "Discid", Kopfwert(cd.DiscID) },
        { "User-Email", Kopfwert(p.einstellungen.strEinstellungenCDDBEmail) },
        { "Submit-Mode", test ? "test" : "submit" },
        { "X-Cddbd-Note",
            Kopfwert(a.titel + QLatin1Char(' ') + QString::number(a.major) + QLatin1Char('.') + QString::number(a.minor)) },
        // Der Text geht als UTF-8 hinaus; der Server muss das wissen.
        { "Charset", "UTF-8" },
    };
    // The header block is written only to the protocol; the request itself sends the kopf list
    // plus Content-Type.
    QString kopfBlock;
    for (const auto& [name, wert] : kopf)
        kopfBlock += QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromUtf8(wert) + CRLF;
    kopfBlock += QStringLiteral("Content-Length: ") + QString::number(körper.size()) + CRLF;

    if (!Schritt(p, QStringLiteral("Sende Daten"))) {
        Setzen(p, 1, Abgebrochen);
        return ende(false);
    }
    Log(cd, QStringLiteral("Sende Header:"));
    Log(cd, kopfBlock);
    Log(cd, QStringLiteral("Sende Daten:"));
    Log(cd, cd.Xmcd);

    HttpAnfrage anfrage;
    anfrage.methode = "POST";
    // Only host and optional port come from the setting; the path is fixed.
    anfrage.url = QUrl(QStringLiteral("http://") + server->autorität() + QStringLiteral("/~cddb/submit.cgi"));
    anfrage.agent = a.titel;
    anfrage.kopfzeilen = kopf;
    anfrage.kopfzeilen.append(std::pair<QByteArray, QByteArray>("Content-Type", "text/plain; charset=UTF-8"));
    anfrage.körper = körper;
    const HttpAntwort antwort = HttpAbrufen(anfrage, p.cd.grenzen, [&p] { return FortschrittZeigen(p, -1, QStringLiteral("-")); });
    Schritt(p, QStringLiteral("Prüfe Server-Status"));

    if (antwort.fehler == HttpAbgebrochen) {
        Setzen(p, 1, Abgebrochen);
        return ende(false);
    }
    if (antwort.fehler != 0) {
        Setzen(p, -1, anfang + QStringLiteral("Die Daten konnte nicht gesendet werden (Fehler ")
                + QString::number(antwort.fehler) + QStringLiteral(": ") + HttpFehlertext(antwort.fehler)
                + QLatin1Char(')'));
        return ende(false);
    }
    if (antwort.status != 200) {
        Setzen(p, -1, anfang + QStringLiteral("Der Server antwortete mit dem HTTP-Status ")
                + QString::number(antwort.status) + QLatin1Char('.'));
        return ende(false);
    }
    // Auch unter Status 200 kann der Server den Eintrag mit seinem eigenen Code ablehnen.
    const QString text = CDDBText(antwort.körper);
    const int code = CDDBCode(text);
    if (code != 0 && code != 200) {
        Setzen(p, -1, anfang + QStringLiteral("Der Server antwortete: '") + ErsteZeile(text) + QLatin1Char('\''));
        return ende(false);
    }
    Log(cd, QStringLiteral("CDDBSenden: Erfolgreich beendet"));
    p.ui.Meldung(QStringLiteral("Das Medium wurde erfolgreich gesendet. Danke für Ihren Eintrag.\n\nSollte Ihr "
                                "Eintrag abgelehnt werden, erhalten Sie eine EMail an die in den 'Optionen' "
                                "hinterlegte Adresse."),
        MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
    return ende(true);
}
