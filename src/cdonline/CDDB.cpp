/*
 * Reads an audio CD's table of contents into p.cd.CDDatensatz and, on request, queries a CDDB
 * server for it or submits it over HTTP. CDDBStart clears or keeps the record, checks the drive
 * through the optional callbacks in CDZustand, copies the TOC, loads local data or falls back to
 * default titles, then Austauschen builds BasisURL and Hello and runs the query or the submission
 * under a progress window. The outcome arrives in CDDBFehler and CDDBMeldung: negative means an
 * error with a connection hint, positive means a plain message. Every step appends to
 * CDDatensatz.Protokoll, which survives each reset.
 */
#include "CDDB.h"

#include "cdonline/Ccd.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "platform/UiPort.h"

#include <QStringDecoder>
#include <QUrl>

#include <memory>

namespace {

// Line end used for the entries in CDDatensatz.Protokoll.
const QString CRLF = QStringLiteral("\r\n");

void Protokoll(Programm& p, const QString& text)
{
    ProtokollSchreiben(p, text, false);
}

// Leert den Datensatz bis auf Laufwerk und Austauschprotokoll. Was er danach
// hält, stammt aus keiner lokalen Datei mehr.
void Zurücksetzen(CDZustand& z, const QString& laufwerk)
{
    // The log is saved before LeererCDDatensatz overwrites the whole record.
    const QString protokoll = z.CDDatensatz.Protokoll;
    z.CDDatensatz = LeererCDDatensatz;
    z.CDDatensatz.Laufwerk = laufwerk;
    z.CDDatensatz.Protokoll = protokoll;
    z.CDDBLetzteKennung.clear();
}

void Meldung(Programm& p, const QString& text)
{
    p.ui.Meldung(text, MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
}

// Laufwerk prüfen, Dateien suchen, Inhaltsverzeichnis lesen. false: der
// Datensatz ist zurückgesetzt.
bool CDPrüfen(Programm& p, const QString& laufwerk, clsCcd& ccd)
{
    CDZustand& z = p.cd;
    // A missing callback counts as a drive without an audio CD.
    if (!z.LaufwerkIstAudioCD || !z.LaufwerkIstAudioCD(laufwerk)) {
        Protokoll(p, QStringLiteral("CDDBStart: Fehler - Laufwerk '") + laufwerk
                + QStringLiteral("' wurde nicht angegeben, existiert nicht oder enthält keine AudioCD"));
        return false;
    }
    const std::optional<QStringList> dateien
        = z.DateienDesLaufwerks ? z.DateienDesLaufwerks(laufwerk) : std::optional<QStringList>();
    // nullopt means the file search failed; an empty list means nothing was found. Each case
    // writes its own log line.
    if (!dateien) {
        Protokoll(p, QStringLiteral("CDDBStart: Fehler bei DateienSuchenAPI"));
        return false;
    }
    if (dateien->isEmpty()) {
        Protokoll(p, QStringLiteral("CDDBStart: Fehler - Keine Dateien gefunden"));
        return false;
    }
    if (!ccd.Init(laufwerk)) {
        Protokoll(p, QStringLiteral("CDDBStart: Fehler bei CD-Initialisierung - CD-Rom Gerätefehler: ") + ccd.ErrMsg());
        return false;
    }
    // Ein Track mehr als die Felder fassen wäre keine Audio-CD.
    if (ccd.TrackCount() < 1 || ccd.TrackCount() >= CDDatensatz::feldGröße) {
        Protokoll(p, QStringLiteral("CDDBStart: Fehler - ungültige Zahl der Tracks (")
                + QString::number(ccd.TrackCount()) + QLatin1Char(')'));
        return false;
    }
    return true;
}

void InhaltÜbernehmen(Programm& p, const QString& laufwerk, const clsCcd& ccd, bool behalten)
{
    CDZustand& z = p.cd;
    // Eine andere CD übernimmt nichts von der vorigen, auch wenn behalten.
    if (behalten && z.CDDatensatz.DiscID != ccd.DiskID())
        Zurücksetzen(z, laufwerk);
    if (z.KennungMerken)
        z.KennungMerken(laufwerk, ccd.DiskID());
    CDDatensatz& cd = z.CDDatensatz;
    cd.DiscID = ccd.DiskID();
    cd.LeadOut = ccd.TrackOffset(ccd.TrackCount());
    cd.Länge = ccd.TotalLength() + 2;
    cd.TitelAnzahl = ccd.TrackCount();
    // Element TrackCount + 1 bekommt das Lead-out; die Dauer jedes Tracks,
    // auch des letzten, reicht bis zum Anfang des nächsten bzw. zum Lead-out.
    for (qint32 i = 1; i <= ccd.TrackCount() + 1; ++i) {
        cd.Offset[i] = ccd.TrackOffset(i - 1);
        cd.Dauer[i] = ccd.TrackTime(i) - ccd.TrackTime(i - 1);
        cd.Frames[i] = ccd.TrackFrames(i - 1);
    }
}

// The local part and the domain of the e-mail address, sent as user and host in the hello string.
struct Hallo {
    QString benutzer;
    QString rechner;
};

// Adresse und Server prüfen; nullopt nach einer Meldung.
std::optional<Hallo> AustauschVorbereiten(Programm& p, std::optional<CDDBServerAdresse>& server)
{
    const QString adresse = p.einstellungen.strEinstellungenCDDBEmail;
    const QString schluss = QStringLiteral("\n\nBitte ändern Sie die Adresse in den 'Optionen'.");
    // The default placeholder address is rejected as if it were invalid.
    if (!CDDBEmailGültig(adresse, QString::fromUtf16(CDDBEmailStandard))) {
        Meldung(p, QStringLiteral("Die von Ihnen angegebene EMail-Adresse '") + adresse.trimmed()
                + QStringLiteral("' ist ungültig oder wurde nicht durch eine persönliche Adresse ersetzt.") + schluss);
        return std::nullopt;
    }
    const QStringList teile = adresse.split(QLatin1Char('@'));
    if (teile.size() != 2) {
        Meldung(p, QStringLiteral("Die von Ihnen angegebene EMail-Adresse '") + adresse.trimmed()
                + QStringLiteral("' ist ungültig, da diese nicht verarbeitet werden konnte.") + schluss);
        return std::nullopt;
    }
    const QString name = p.einstellungen.strEinstellungenCDDBServer.trimmed();
    if (name.isEmpty()) {
        Meldung(p, QStringLiteral("Es wurde kein Server der CD-Datenbank angegeben.\n\n"
                                  "Bitte ändern Sie diesen in den 'Optionen'."));
        return std::nullopt;
    }
    // The out-parameter lets Austauschen use the parsed server once a Hallo comes back.
    server = CDDBServerLesen(name);
    if (!server) {
        Meldung(p, QStringLiteral("Der Server der CD-Datenbank '") + name
                + QStringLiteral("' ist kein gültiger Servername.\n\nBitte ändern Sie diesen in den 'Optionen'."));
        return std::nullopt;
    }
    return Hallo { teile[0], teile[1] };
}

void Austauschen(Programm& p, const clsCcd& ccd, const CDDBStartOptionen& o)
{
    CDZustand& z = p.cd;
    CDDatensatz& cd = z.CDDatensatz;
    std::optional<CDDBServerAdresse> server;
    const std::optional<Hallo> hallo = AustauschVorbereiten(p, server);
    if (!hallo)
        return;

    FortschrittZeigenStarten(p, -1, true, false, true, QStringLiteral("Greife auf Internet-CD-Datenbank zu"));
    FortschrittZeigen(p, -1, QStringLiteral("Starte Verbindung"));
    const AnwendungsInfo& a = p.anwendung;
    // For port 80 the authority is just the host name; any other port is appended after a colon.
    cd.BasisURL = QStringLiteral("http://") + server->autorität() + QStringLiteral("/~cddb/cddb.cgi/?cmd=");
    // Stufe 6: Texte in UTF-8, so kommen auch Titel außerhalb von Windows-1252 ganz an.
    cd.Hello = QStringLiteral("&hello=") + UrlKodiert(hallo->benutzer) + QLatin1Char('+') + UrlKodiert(hallo->rechner)
        + QLatin1Char('+') + UrlKodiert(a.titel) + QLatin1Char('+')
        + UrlKodiert(QString::number(a.major) + QLatin1Char('.') + QString::number(a.minor)) + QStringLiteral("&proto=6");
    if (!o.senden) {
        cd.Befehl = ccd.QueryString();
        CDDBAbfragen(p, cd);
    } else {
        // The write command uses the lowercased category and the DiscID. CDDBSenden's return value
        // is ignored; the outcome is read from CDDBFehler below.
        cd.Befehl = QStringLiteral("cddb write ") + cd.Kategorie.toLower() + QLatin1Char(' ') + cd.DiscID;
        cd.Xmcd = XmcdErstellen(a, cd);
        (void)CDDBSenden(p, cd, false);
    }
    FortschrittZeigen(p, -1, QStringLiteral("Verbindung beendet"));
    FortschrittZeigenBeenden(p);

    if (z.CDDBFehler < 0) {
        cd.Protokoll += QStringLiteral("CDDBStart: Fehler:") + CRLF + z.CDDBMeldung + QStringLiteral(" (Fehler ")
            + QString::number(z.CDDBFehler) + QLatin1Char(')') + CRLF;
        Meldung(p, QStringLiteral("Beim Kommunizieren mit der Internet-Datenbank ist ein Fehler aufgetreten.\n")
                + z.CDDBMeldung
                + QStringLiteral("\n\nBitte prüfen Sie, ob eine Internetverbindung besteht und diese "
                                 "ordnungsgemäß eingerichtet wurde."));
    } else if (z.CDDBFehler > 0) {
        Meldung(p, z.CDDBMeldung);
    }
}

} // namespace

bool CDDBStart(Programm& p, const QString& laufwerk, const CDDBStartOptionen& o)
{
    CDZustand& z = p.cd;
    try {
        // Without behalten the record starts empty; with it, the record is kept unless the DiscID
        // turns out to differ.
        if (!o.behalten)
            Zurücksetzen(z, laufwerk);
        z.CDDatensatz.Laufwerk = laufwerk;
        z.CDDBFehler = 0;
        z.CDDBMeldung.clear();
        z.CDDatensatz.Protokoll += QStringLiteral("CDDBStart: Start - ") + laufwerk + QStringLiteral(", ")
            + p.einstellungen.strEinstellungenCDDBServer + CRLF;

        // The optional Gerät factory supplies the device; without it a default clsCcd is used.
        std::unique_ptr<clsCcd> ccd = z.Gerät ? std::make_unique<clsCcd>(z.Gerät()) : std::make_unique<clsCcd>();
        if (!CDPrüfen(p, laufwerk, *ccd)) {
            // A failed check clears the record even when behalten is set.
            Zurücksetzen(z, laufwerk);
        } else {
            InhaltÜbernehmen(p, laufwerk, *ccd, o.behalten);
            // Without a local record the titles become track01.cda, track02.cda and so on.
            if (!CDDBCDLesen(p, z.CDDatensatz.DiscID, z.CDDatensatz, o.behalten))
                StandardTitelSetzen(z.CDDatensatz);
            if (o.abfragen || o.senden)
                Austauschen(p, *ccd, o);
        }

        // Also runs after a failed check, and then shows the cleared record.
        if (o.anzeigen && z.DatenAnzeigen)
            z.DatenAnzeigen();
        z.CDDatensatz.Protokoll += QStringLiteral("CDDBStart: Beendet") + CRLF;
        // true even when the drive check failed; false only after an exception.
        return true;
    } catch (const std::exception&) {
        // Nur Speichermangel kann hier werfen; das Fortschrittsfenster gibt
        // das Hauptfenster wieder frei.
        FortschrittZeigenBeenden(p);
        return false;
    }
}

void StandardTitelSetzen(CDDatensatz& cd)
{
    // Covers indices 1..feldGröße: track 3 becomes "track03.cda", and every entry beyond
    // TitelAnzahl is emptied.
    for (qint32 i = 1; i <= CDDatensatz::feldGröße; ++i)
        cd.Titel[i] = i <= cd.TitelAnzahl ? QStringLiteral("track%1.cda").arg(i, 2, 10, QLatin1Char('0')) : QString();
}

bool IstStandardTitel(const QString& titel, int nummer)
{
    // Both "Track3" and "track03.cda" count as default titles for track 3.
    return TextGleich(titel, QStringLiteral("Track") + QString::number(nummer))
        || TextGleich(titel, QStringLiteral("track%1.cda").arg(nummer, 2, 10, QLatin1Char('0')));
}

bool CDDBEmailGültig(const QString& adresse, const QString& platzhalter)
{
    if (adresse.isEmpty() || TextGleich(adresse, platzhalter))
        return false;
    for (const QChar c : adresse)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    const qsizetype at = adresse.indexOf(QLatin1Char('@'));
    // Rejects an '@' in the first or the last position, for example "@b.de" or "a@".
    if (at < 1 || at == adresse.size() - 1)
        return false;
    // Im Teil hinter dem ersten "@" ein Punkt, der weder vorn noch hinten steht.
    const QString rechner = adresse.mid(at + 1);
    const qsizetype punkt = rechner.indexOf(QLatin1Char('.'));
    return punkt > 0 && !rechner.endsWith(QLatin1Char('.'));
}

QString CDDBServerAdresse::autorität() const
{
    return port == 80 ? rechner : rechner + QLatin1Char(':') + QString::number(port);
}

std::optional<CDDBServerAdresse> CDDBServerLesen(const QString& einstellung)
{
    CDDBServerAdresse a;
    QString text = einstellung.trimmed();
    const qsizetype doppelpunkt = text.lastIndexOf(QLatin1Char(':'));
    // Ein Doppelpunkt mit Ziffern dahinter trennt den Port ab (keine IPv6-Adressen).
    if (doppelpunkt > 0 && text.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        a.port = text.mid(doppelpunkt + 1).toInt(&ok);
        if (!ok || a.port < 1 || a.port > 65535)
            return std::nullopt;
        text.truncate(doppelpunkt);
    }
    QUrl probe;
    probe.setScheme(QStringLiteral("http"));
    probe.setHost(text, QUrl::StrictMode);
    if (text.isEmpty() || !probe.isValid() || probe.host().isEmpty())
        return std::nullopt;
    // The host is kept in its fully encoded form, as it goes into the URL.
    a.rechner = probe.host(QUrl::FullyEncoded);
    return a;
}

QString CDDBText(const QByteArray& bytes)
{
    // Stateless decoding; if any byte is not valid UTF-8, the whole buffer is decoded again as
    // Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? Windows1252ZuText(bytes) : text;
}

QStringList CDDBZeilen(const QString& text)
{
    // Handles both CRLF and LF line ends; text ending in a newline yields a final empty line.
    QStringList zeilen = text.split(QLatin1Char('\n'));
    for (QString& z : zeilen)
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
    return zeilen;
}

QString UrlKodiert(const QString& text)
{
    // Percent-encodes the UTF-8 bytes and keeps unreserved characters as they are, so a space
    // becomes %20.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
