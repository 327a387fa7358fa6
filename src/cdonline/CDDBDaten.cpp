// Der xmcd-Text eines CD-Datensatzes und die lokalen CD-Dateien.
#include "CDDB.h"

#include "common/DateiVerschieben.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "platform/System.h"
#include "platform/Verweise.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Kopfzeile = QStringLiteral("dorxcddb1");
constexpr int Zeilenlänge = 256;

void Protokoll(Programm& p, const QString& text)
{
    ProtokollSchreiben(p, text, false);
}

// Werte stehen in einer Zeile: "\" wird "\\", jeder Zeilenumbruch "\n".
QString Maskieren(const QString& wert)
{
    QString text = wert;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(CRLF, QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    return text;
}

// "\n" (in beiden Schreibweisen) wird CR LF, "\t" ein Tabulator, "\\" ein "\".
QString Entmaskieren(const QString& wert)
{
    QString text;
    text.reserve(wert.size());
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const QChar c = wert[i];
        if (c != u'\\' || i + 1 == wert.size()) {
            text += c;
            continue;
        }
        const QChar n = wert[i + 1];
        if (n == u'n' || n == u'N')
            text += CRLF;
        else if (n == u't')
            text += QLatin1Char('\t');
        else if (n == u'\\')
            text += QLatin1Char('\\');
        else {
            text += c;
            continue;
        }
        ++i;
    }
    return text;
}

// Die erste Zahl, die in den Zeichen ab der zweiten Stelle hinter der
// Marke steht: aus "ID3G: 18" wird 18, der Doppelpunkt und das Leerzeichen
// gehören nicht zur Zahl.
std::optional<int> ZahlHinter(const QString& teil, const QString& marke, int zeichen)
{
    const qsizetype stelle = teil.indexOf(marke, 0, Qt::CaseInsensitive);
    if (stelle < 0)
        return std::nullopt;
    bool ok = false;
    const int zahl = teil.mid(stelle + marke.size() + 1, zeichen).trimmed().toInt(&ok);
    return ok ? std::optional<int>(zahl) : std::nullopt;
}

// Ein EXTD-Wert: Jahr und Genre als Daten, alles andere als erweiterte Angaben.
// begonnen: schon ein Teil übernommen, auch ein leerer (eine leere erste Zeile
// ginge sonst beim Laden verloren).
void ErweitertVerarbeiten(Programm& p, const QString& roh, CDDatensatz& cd, bool& begonnen)
{
    const QString text = Entmaskieren(roh);
    if (text.isEmpty()) {
        Protokoll(p, QStringLiteral("CDDBCDVerarbeiten: Verarbeitungsfehler bei strTempString2 ('") + text
                + QStringLiteral("')"));
        return;
    }
    for (const QString& teil : text.split(CRLF)) {
        const bool genre = teil.contains(QStringLiteral("ID3G:"), Qt::CaseInsensitive);
        const bool jahr = teil.contains(QStringLiteral("YEAR:"), Qt::CaseInsensitive);
        if (!genre && !jahr) {
            cd.Erweitert = begonnen ? cd.Erweitert + CRLF + teil : teil;
            begonnen = true;
            continue;
        }
        if (const std::optional<int> n = ZahlHinter(teil, QStringLiteral("ID3G:"), 4))
            cd.ID3Genre = qint16(*n >= 1 && *n <= 145 ? *n : 0);
        if (const std::optional<int> n = ZahlHinter(teil, QStringLiteral("YEAR:"), 5)) {
            const qsizetype stelle = teil.indexOf(QStringLiteral("YEAR:"), 0, Qt::CaseInsensitive);
            cd.Jahr = teil.mid(stelle + 6, 5).trimmed();
        }
    }
}

// Ein Jahr, wie der Leser es aus "YEAR: " zurücknimmt: 1 bis 5 Ziffern.
// Jedes andere (mit Zeilenumbruch, "ID3G:", länger) stünde dort anders da
// und änderte beim Laden Jahr oder Genre; es steht nur in DYEAR.
bool JahrAlsZahl(const QString& jahr)
{
    if (jahr.isEmpty() || jahr.size() > 5)
        return false;
    for (const QChar c : jahr)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool Beginnt(const QString& zeile, const QString& schlüssel)
{
    return zeile.startsWith(schlüssel, Qt::CaseInsensitive);
}

bool KennungAlsDateiname(const QString& discId)
{
    return !discId.isEmpty() && !discId.contains(QLatin1Char('/')) && !discId.startsWith(QLatin1Char('.'))
        && !discId.contains(QChar(0));
}

} // namespace

QString XmcdZeileErstellen(const QString& schlüssel, const QString& wert, qint32 index, int zeilenLänge)
{
    const QString kopf = schlüssel + (index >= 0 ? QString::number(index) : QString()) + QLatin1Char('=');
    const qsizetype platz = std::max<qsizetype>(1, zeilenLänge - (kopf.size() + 2));
    if (wert.isEmpty())
        return kopf;
    QStringList zeilen;
    for (qsizetype von = 0; von < wert.size();) {
        qsizetype länge = std::min(platz, wert.size() - von);
        // Nie zwischen den zwei Hälften eines Zeichens außerhalb der BMP schneiden.
        if (länge > 1 && von + länge < wert.size() && wert[von + länge - 1].isHighSurrogate())
            --länge;
        zeilen << kopf + wert.mid(von, länge);
        von += länge;
    }
    return zeilen.join(CRLF);
}

QString XmcdErstellen(const AnwendungsInfo& anwendung, const CDDatensatz& cd)
{
    const int n = std::clamp<int>(cd.TitelAnzahl, 0, int(CDDatensatz::feldGröße));
    QString t;
    auto zeile = [&t](const QString& z) { t += z + CRLF; };
    zeile(QStringLiteral("# xmcd"));
    zeile(QStringLiteral("#"));
    zeile(QStringLiteral("# Track frame offsets:"));
    for (int i = 1; i <= n; ++i)
        zeile(QStringLiteral("#   ") + QString::number(cd.Offset[i]));
    zeile(QStringLiteral("#"));
    zeile(QStringLiteral("# Disc length: ") + QString::number(cd.Länge) + QStringLiteral(" seconds"));
    zeile(QStringLiteral("#"));
    zeile(QStringLiteral("# Revision: 0"));
    zeile(QStringLiteral("# Submitted via: ") + anwendung.titel + QLatin1Char(' ') + QString::number(anwendung.major)
        + QLatin1Char('.') + QString::number(anwendung.minor));
    zeile(QStringLiteral("#"));
    zeile(QStringLiteral("DISCID=") + cd.DiscID);
    zeile(XmcdZeileErstellen(
        QStringLiteral("DTITLE"), Maskieren(cd.Interpret + QStringLiteral(" / ") + cd.Album), -1, Zeilenlänge));
    zeile(QStringLiteral("DYEAR=") + Maskieren(cd.Jahr));
    zeile(QStringLiteral("DGENRE=") + Maskieren(cd.Kategorie));
    for (int i = 1; i <= n; ++i)
        zeile(XmcdZeileErstellen(QStringLiteral("TTITLE"), Maskieren(cd.Titel[i]), i - 1, Zeilenlänge));
    zeile(QStringLiteral("EXTD=") + (JahrAlsZahl(cd.Jahr) ? QStringLiteral("YEAR: ") + cd.Jahr + QLatin1Char(' ') : QString())
        + QStringLiteral("ID3G: ") + QString::number(cd.ID3Genre));
    if (!cd.Erweitert.isEmpty())
        zeile(XmcdZeileErstellen(QStringLiteral("EXTD"), Maskieren(cd.Erweitert), -1, Zeilenlänge));
    for (int i = 1; i <= n; ++i)
        zeile(QStringLiteral("EXTT") + QString::number(i - 1) + QLatin1Char('='));
    zeile(QStringLiteral("PLAYORDER="));
    return t;
}

bool CDDBCDVerarbeiten(Programm& p, const QString& text, CDDatensatz& cd)
{
    if (text.isEmpty()) {
        Protokoll(p, QStringLiteral("CDDBCDVerarbeiten: Daten konnten nicht verarbeitet werden"));
        return false;
    }
    // Zeilen enden mit CR LF; auch ein LF allein beendet eine (so antworten manche Server).
    const QStringList zeilen = CDDBZeilen(text);

    cd.TitelAnzahl = 0;
    // Ein neuer Eintrag ersetzt die erweiterten Angaben, statt sie bei jeder
    // Abfrage derselben CD zu verdoppeln.
    cd.Erweitert.clear();
    QString dtitle;
    QString letzterSchlüssel;
    // Fortgesetzte Zeilen werden erst verbunden, dann entmaskiert: so darf
    // eine Zeile auch mitten in "\n" enden.
    QString titelRoh;
    QStringList extd;  // ein Stück je EXTD-Eintrag, Jahr und Genre für sich
    bool extdDaten = false;
    auto titelAbschließen = [&] {
        if (cd.TitelAnzahl > 0)
            cd.Titel[cd.TitelAnzahl] = Entmaskieren(titelRoh);
    };

    for (const QString& zeile : std::as_const(zeilen)) {
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        const QString schlüssel = gleich >= 1 ? zeile.left(gleich) : QString();
        const bool fortsetzung = !schlüssel.isEmpty() && TextGleich(schlüssel, letzterSchlüssel);
        letzterSchlüssel = schlüssel;

        if (Beginnt(zeile, QStringLiteral("DTITLE="))) {
            dtitle += zeile.mid(7);
        } else if (Beginnt(zeile, QStringLiteral("TTITLE"))) {
            const QString wert = gleich >= 0 ? zeile.mid(gleich + 1) : zeile;
            if (fortsetzung && cd.TitelAnzahl > 0) {
                titelRoh += wert;
            } else if (fortsetzung) {
                Protokoll(p, QStringLiteral("CDDBCDVerarbeiten: Verarbeitungsfehler bei 'TTITLE'"));
            } else {
                titelAbschließen();
                if (cd.TitelAnzahl + 1 >= CDDatensatz::feldGröße) {
                    Protokoll(p, QStringLiteral("CDDBCDVerarbeiten: mehr Titel, als eine CD haben kann"));
                    return false;
                }
                ++cd.TitelAnzahl;
                titelRoh = wert;
            }
        } else if (Beginnt(zeile, QStringLiteral("DYEAR="))) {
            cd.Jahr = Entmaskieren(zeile.mid(6));
        } else if (zeile.size() > 7 && Beginnt(zeile, QStringLiteral("DGENRE="))) {
            const QString genre = Entmaskieren(zeile.mid(7));
            if (IstCDDBKategorie(genre))
                cd.Kategorie = genre;
        } else if (zeile.size() >= 3 && CDDBCode(zeile) > 0 && zeile.left(3).toInt() > 0) {
            // Die Statuszeile einer Antwort: "210 rock 04015202 ...".
            const QString kategorie = zeile.mid(4).section(QLatin1Char(' '), 0, 0);
            if (IstCDDBKategorie(kategorie))
                cd.Kategorie = kategorie;
        } else if (Beginnt(zeile, QStringLiteral("EXTD="))) {
            const QString wert = zeile.mid(5);
            // Die Zeile mit Jahr und Genre steht für sich; die Zeilen danach
            // sind ein Text, auch über mehrere Zeilen.
            const bool daten = wert.contains(QStringLiteral("ID3G:"), Qt::CaseInsensitive)
                || wert.contains(QStringLiteral("YEAR:"), Qt::CaseInsensitive);
            if (fortsetzung && !extdDaten && !daten && !extd.isEmpty())
                extd.last() += wert;
            else
                extd << wert;
            extdDaten = daten;
        }
    }
    titelAbschließen();
    bool erweitertBegonnen = false;
    for (const QString& stück : std::as_const(extd))
        ErweitertVerarbeiten(p, stück, cd, erweitertBegonnen);

    const QString titel = Entmaskieren(dtitle);
    if (!titel.isEmpty() && titel != u" / ") {
        const QStringList teile = titel.split(QStringLiteral(" / "));
        if (teile.size() == 2) {
            cd.Interpret = teile[0];
            cd.Album = teile[1];
        } else {
            Protokoll(p, QStringLiteral("CDDBCDVerarbeiten: Verarbeitungsfehler bei strAlbumName ('") + titel
                    + QStringLiteral("')"));
        }
    }
    if (cd.Kategorie.isEmpty())
        cd.Kategorie = QStringLiteral("Misc");
    if (cd.ID3Genre < 0)
        cd.ID3Genre = 13;
    cd.Xmcd = text;
    return true;
}

QString CDDatenOrdner(const Programm& p)
{
    return p.datenOrdner + QStringLiteral("/CDDB");
}

QString CDDatenDatei(const Programm& p, const QString& discId)
{
    return CDDatenOrdner(p) + QLatin1Char('/') + discId + QStringLiteral(".dat");
}

bool CDDBCDSpeichern(Programm& p, const QString& discId, const CDDatensatz& cd)
{
    p.cd.CDDBLetzteKennung.clear();
    if (!KennungAlsDateiname(discId)) {
        Protokoll(p, QStringLiteral("CDDBCDSpeichern: CD kann nicht gespeichert werden, da entweder ID oder Daten fehlen"));
        return false;
    }
    const QString pfad = CDDatenDatei(p, discId);
    const auto fehlerProtokollieren = [&](int errnoWert) {
        const Fehler f = FehlerAusErrno(errnoWert);
        Protokoll(p, QStringLiteral("CDDBCDSpeichern: ") + f.beschreibung + QStringLiteral(" (Fehler ")
                + QString::number(f.nummer) + QLatin1Char(')'));
        return false;
    };
    // Liegt der Datenordner auf einem Medium, das fehlt, entstünde alles
    // unter seinem Platz auf der Systemplatte: nichts anlegen, nichts löschen.
    if (const int e = ZielLaufwerkPrüfen(CDDatenOrdner(p)))
        return fehlerProtokollieren(e);
    // Eine Pipe, ein Gerät, ein Ordner oder ein Socket unter dem Namen der
    // CD-Datei bleibt, und nichts entsteht daneben; NeueDatei prüft noch
    // einmal unmittelbar vor dem Umbenennen.
    const auto keineDatei = [&](const QString& art) {
        Protokoll(p, QStringLiteral("CDDBCDSpeichern: ") + KeineDateiMeldung(pfad, art));
        return false;
    };
    if (const QString art = NichtErsetzbar(pfad); !art.isEmpty())
        return keineDatei(art);
    p.schreibOrdner();
    QDir().mkpath(CDDatenOrdner(p));

    // Eine eigene neue Datei daneben, die die alte erst ersetzt, wenn sie ganz
    // auf der Platte steht: es gibt immer entweder die alte oder die neue.
    NeueDatei neu(pfad);
    const auto gescheitert = [&](int e) {
        if (!neu.KeineDatei().isEmpty())
            return keineDatei(neu.KeineDatei());
        if (!neu.AmZielGescheitert())
            return fehlerProtokollieren(e);
        Protokoll(p, QStringLiteral("CDDBCDSpeichern: '") + pfad
                + QStringLiteral("' konnte nicht gespeichert werden, da die bestehende Datei nicht überschrieben "
                                 "werden konnte."));
        return false;
    };
    if (const int e = neu.Anlegen())
        return gescheitert(e);
    const QByteArray inhalt = (Kopfzeile + CRLF + XmcdErstellen(p.anwendung, cd) + CRLF).toUtf8();
    errno = 0;
    if (!AllesSchreiben(neu.fd(), inhalt))
        return fehlerProtokollieren(errno ? errno : EIO);
    if (const int e = neu.Übernehmen(true))
        return gescheitert(e);
    // "<kennung>.dat~" schreibt das Programm nicht mehr; unter dem Namen legt
    // ein Editor die Sicherung einer von Hand geänderten CD-Datei ab. Sie bleibt.
    return true;
}

bool CDDBCDLesen(Programm& p, const QString& discId, CDDatensatz& cd, bool behalten)
{
    if (discId.isEmpty()) {
        Protokoll(p, QStringLiteral("CDDBCDLesen: Keine ID angegeben - Abbruch"));
        return false;
    }
    if (behalten && discId == p.cd.CDDBLetzteKennung)
        return true;
    const QString pfad = CDDatenDatei(p, discId);
    QFile datei(pfad);
    if (!KennungAlsDateiname(discId) || !datei.exists()) {
        Protokoll(p, QStringLiteral("CDDBCDLesen: Datei '") + pfad + QStringLiteral("' nicht gefunden"));
        return false;
    }
    // Ohne Warten und nur eine gewöhnliche Datei: eine Pipe unter dem Namen
    // hielte sonst das Lesen der CD auf. Einem Verweis unter dem Namen nur
    // nach der Regel für Verweise: das Speichern der CD ersetzte einen
    // fremden sonst durch eine neue Datei mit dem, was hinter ihm stand.
    Fehler f;
    QString art;
    QString fremd;
    if (!NachVerweisRegelZumLesenÖffnen(datei, f, art, fremd)) {
        Protokoll(p,
            QStringLiteral("CDDBCDLesen: ")
                + (!fremd.isEmpty() ? QStringLiteral("Die Datei '") + pfad + QStringLiteral("' wurde nicht gelesen: ") + fremd
                    : art.isEmpty()
                        ? f.beschreibung + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QLatin1Char(')')
                        : KeineDateiLesenMeldung(pfad, art)));
        return false;
    }
    // Eine CD-Datei ist klein; was viel größer ist, ist keine. Nur so viel
    // anfordern, wie die Datei hat: read(n) legt sonst n Bytes an.
    const QByteArray bytes = datei.read(std::min<qint64>(datei.size(), 4 * 1024 * 1024));
    const QString text = CDDBText(bytes);
    QString erste = text.section(QLatin1Char('\n'), 0, 0);
    if (erste.endsWith(QLatin1Char('\r')))
        erste.chop(1);
    if (erste != Kopfzeile) {
        Protokoll(p, QStringLiteral("CDDBCDLesen: Datei '") + pfad + QStringLiteral("' - Header ('") + erste
                + QStringLiteral("') ungültig"));
        return false;
    }
    // In eine Kopie: eine Datei, die sich nicht ganz lesen lässt (mehr Titel,
    // als eine CD haben kann), gilt als unlesbar, statt den Datensatz halb zu füllen.
    CDDatensatz gelesen = cd;
    if (gelesen.DiscID.isEmpty())
        gelesen.DiscID = discId;
    if (!CDDBCDVerarbeiten(p, text, gelesen))
        return false;
    cd = std::move(gelesen);
    p.cd.CDDBLetzteKennung = cd.DiscID;
    return true;
}

QList<LokaleCD> CDDBCDsSuchen(Programm& p)
{
    QList<LokaleCD> liste;
    const QDir ordner(CDDatenOrdner(p));
    if (!ordner.exists())
        return liste;
    const QFileInfoList dateien = ordner.entryInfoList(
        { QStringLiteral("*.dat") }, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& datei : dateien) {
        p.cd.CDDatensatz = LeererCDDatensatz;
        p.cd.CDDBLetzteKennung.clear();
        const bool gelesen = CDDBCDLesen(p, datei.completeBaseName(), p.cd.CDDatensatz, false);
        liste.append({ gelesen ? p.cd.CDDatensatz.Interpret + QStringLiteral(" - ") + p.cd.CDDatensatz.Album
                               : datei.fileName(),
            datei.filePath() });
    }
    return liste;
}
