#include "DateiVerschieben.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "platform/DeutschesFormat.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype pufferGröße = 1 << 20;

// Nummer 52 "Dateiname oder -nummer falsch": ein Ziel ohne brauchbaren Namen.
constexpr int fehlerNameFalsch = 52;

Fehler FehlerVon(int errnoWert)
{
    // Ein Fehlschlag ohne errno ist trotzdem einer.
    return FehlerAusErrno(errnoWert != 0 ? errnoWert : EIO);
}

// Der Ordnerteil samt "/" ("" ohne Ordner, "/" für das Wurzelverzeichnis).
QString OrdnerMitTrenner(const QString& pfad)
{
    return pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

// Irgendein Eintrag unter diesem Namen, auch ein Ordner oder ein Verweis ins Leere.
bool EintragExistiert(const QString& pfad)
{
    struct stat st {};
    return !pfad.isEmpty() && ::lstat(QFile::encodeName(pfad).constData(), &st) == 0;
}

// Legt den Ordner Ebene für Ebene an. errno des ersten Fehlers, sonst 0.
int OrdnerAnlegen(const QString& ordner)
{
    const QString text = ordner + QLatin1Char('/');
    for (qsizetype i = text.indexOf(QLatin1Char('/'), 1); i > 0; i = text.indexOf(QLatin1Char('/'), i + 1)) {
        const QString ebene = text.left(i);
        if (ebene.endsWith(QLatin1Char('/')) || OrdnerExistiert(ebene))
            continue;
        if (::mkdir(QFile::encodeName(ebene).constData(), 0777) != 0) {
            const int e = errno;
            // Inzwischen von anderer Seite angelegt: auch recht.
            if (e == EEXIST && OrdnerExistiert(ebene))
                continue;
            return e;
        }
    }
    return 0;
}

// Der Ordner des Pfads zum Öffnen ("." ohne Ordner).
QByteArray OrdnerZumÖffnen(const QString& pfad)
{
    const QString ordner = OrdnerMitTrenner(pfad);
    return ordner.isEmpty() ? QByteArrayLiteral(".") : QFile::encodeName(ordner);
}

// Kopiert quelle nach ziel. Die Kopie entsteht vollständig unter einem
// vorläufigen Namen im Zielordner, mit Rechten und Änderungszeit der Quelle,
// wird auf die Platte gebracht und erst dann unter ihren Namen gestellt; ein
// vorhandenes ziel wird nie ersetzt. Bei einem Fehler bleibt kein Rest.
// errno, sonst 0.
int DateiKopieren(const QString& quelle, const QString& ziel)
{
    const int ein = ::open(QFile::encodeName(quelle).constData(), O_RDONLY | O_CLOEXEC);
    if (ein < 0)
        return errno;
    struct stat st {};
    if (::fstat(ein, &st) != 0) {
        const int e = errno;
        ::close(ein);
        return e;
    }
    QByteArray vorläufig = QFile::encodeName(OrdnerMitTrenner(ziel)) + QByteArrayLiteral(".~kopie-XXXXXX");
    const int aus = ::mkostemp(vorläufig.data(), O_CLOEXEC);
    if (aus < 0) {
        const int e = errno;
        ::close(ein);
        return e;
    }
    int fehler = 0;
    QByteArray puffer(pufferGröße, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(ein, puffer.data(), static_cast<size_t>(puffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fehler = errno ? errno : EIO;
            break;
        }
        if (n == 0)
            break;
        if (!AllesSchreiben(aus, QByteArrayView(puffer.constData(), n))) {
            fehler = errno ? errno : EIO;
            break;
        }
    }
    ::close(ein);
    if (fehler == 0) {
        // Rechte und Zeiten erst nach dem letzten Schreiben, das setzte die Zeit neu.
        // Dateisysteme ohne Unix-Rechte lehnen fchmod ab; die Kopie taugt trotzdem.
        (void)::fchmod(aus, st.st_mode & 0777);
        const struct timespec zeiten[2] = {st.st_atim, st.st_mtim};
        (void)::futimens(aus, zeiten);
        if (::fsync(aus) != 0)
            fehler = errno ? errno : EIO;
    }
    if (::close(aus) != 0 && fehler == 0)
        fehler = errno ? errno : EIO;
    if (fehler == 0)
        fehler = UmbenennenOhneErsetzen(vorläufig, QFile::encodeName(ziel));
    if (fehler != 0) {
        ::unlink(vorläufig.constData());
        return fehler;
    }
    // Auch der neue Name muss auf der Platte stehen, bevor eine Quelle gelöscht wird.
    const int ordner = ::open(OrdnerZumÖffnen(ziel).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordner >= 0) {
        (void)::fsync(ordner);
        ::close(ordner);
    }
    return 0;
}

// Ob der Ersatz nach den Zeiten erlaubt ist: nur ein älteres Ziel wird ersetzt.
bool ZielÄlter(const QString& quelle, const QString& ziel)
{
    QDateTime quellZeit, zielZeit;
    if (!GetFTime(quelle, quellZeit) || !GetFTime(ziel, zielZeit))
        return false;
    return zielZeit < quellZeit;
}

}  // namespace

int UmbenennenOhneErsetzen(const QByteArray& von, const QByteArray& nach)
{
    if (::renameat2(AT_FDCWD, von.constData(), AT_FDCWD, nach.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int e = errno;
    if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP)
        return e;
    // Dateisysteme, die das nicht können (etwa manche Netzlaufwerke).
    struct stat st {};
    if (::lstat(nach.constData(), &st) == 0)
        return EEXIST;
    return ::rename(von.constData(), nach.constData()) == 0 ? 0 : errno;
}

bool DieselbeDatei(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    struct stat sa {}, sb {};
    if (::lstat(QFile::encodeName(a).constData(), &sa) != 0 || ::lstat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString KopierFehlerText(const Programm& p, const QString& quelle, const Fehler& f)
{
    QString text = QStringLiteral("Es ist ein Fehler beim Ändern des Dateinamens '") + quelle
        + QStringLiteral("' aufgetreten.\n");
    const bool zugriff = f.nummer == 55 || (f.nummer >= 67 && f.nummer <= 70) || f.nummer == 75;
    if (zugriff)
        text += QStringLiteral("Auf die Datei kann nicht zugegriffen werden (Fehler ") + QString::number(f.nummer)
            + QStringLiteral(").\n\n") + p.konstanten.DateiFehlerHinweis;
    else
        text += f.beschreibung + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QStringLiteral(").");
    return text;
}

qint16 DateiVerschieben(Programm& p, const QString& quelle, QString& ziel, qint16 modus, QString& meldung,
                        qint16 überschreiben)
{
    const QString zielOrdner = PfadZurückgeben(ziel);
    const QString ordnerMitTrenner = OrdnerMitTrenner(ziel);
    meldung.clear();

    if (quelle == ziel && modus == 1)
        return -1;
    if (!DateiExistiert(quelle)) {
        meldung = QStringLiteral("Die Datei '") + quelle
            + QStringLiteral("' (Quelldatei) kann nicht verschoben oder umbenannt werden.\nDiese existiert nicht.");
        return 0;
    }

    // Der Name wird vor dem Blick auf ein vorhandenes Ziel bereinigt: geprüft,
    // ersetzt und umbenannt wird der Name, unter dem die Datei landet. Sonst
    // löschte "Ersetzen" eine Datei "Lied?.mp3" und schriebe über "Lied.mp3".
    // Behält die Datei ihren Namen (Kopieren, Verschieben), bleibt er, wie er
    // ist: er ist auf diesem System gültig, auch mit '?' oder ':'.
    const QString zielName = DateinameVonPfad(ziel);
    const QString name = zielName == DateinameVonPfad(quelle) && !zielName.isEmpty() ? zielName : PfadBereinigen(zielName, 0);
    if (name.isEmpty()) {
        meldung = KopierFehlerText(p, quelle, FehlerMitNummer(fehlerNameFalsch));
        return 0;
    }
    ziel = ordnerMitTrenner + name;

    const bool gleicherName = DieselbeDatei(quelle, ziel);
    if (!(gleicherName && modus == 1) && DateiExistiert(ziel)) {
        bool ersetzen = false;
        bool fragen = false;
        switch (überschreiben) {
        case 0: fragen = true; break;
        case 1: return -1;
        case 2: ersetzen = true; break;
        case 3:
        case 4:
            if (ZielÄlter(quelle, ziel))
                ersetzen = true;
            else if (überschreiben == 3)
                fragen = true;
            else
                return -1;
            break;
        default: return 0;
        }

        if (fragen) {
            const QString beschreibung = QStringLiteral("Die Datei '") + quelle + QStringLiteral("' (")
                + DateiGrößeText(quelle, -1) + QStringLiteral(" Bytes groß) kann nicht umbenannt werden.\nDie Zieldatei '")
                + ziel + QStringLiteral("' (") + DateiGrößeText(ziel, -1)
                + QStringLiteral(" Bytes groß) existiert bereits.\n\nBenennen Sie die Quelldatei mit der Funktion "
                                 "'Umbenennen' in einen einmaligen Dateinamen um (z.B. 'Datei-0.mp3', "
                                 "'Datei-1.mp3',...) oder wählen Sie 'Abbrechen', um den Kopiervorgang abzubrechen. "
                                 "Mit der Funktion 'Ersetzen' wird die bereits existierende Datei vom Datenträger "
                                 "gelöscht und durch die neue Datei ersetzt.");
            p.VerschiebenWahl = p.ui.VerschiebenDateiExistiert(beschreibung);
            switch (p.VerschiebenWahl) {
            case DateiExistiertWahl::Umbenennen:
                ziel = FortlaufendenDateinamen(ziel, OhneEndung(DateinameVonPfad(ziel)) + QLatin1Char('-'),
                                               QStringLiteral("0"), QString());
                if (ziel.isEmpty()) {
                    meldung = KopierFehlerText(p, quelle, FehlerMitNummer(fehlerNameFalsch));
                    return 0;
                }
                break;
            case DateiExistiertWahl::Ersetzen: ersetzen = true; break;
            case DateiExistiertWahl::Überspringen: return 0;
            default:
                meldung = QStringLiteral("Die Datei '") + quelle
                    + QStringLiteral("' kann nicht verschoben oder umbenannt werden.\nDie Zieldatei existiert '") + ziel
                    + QStringLiteral("' bereits und Umbenennen wurde nicht gewünscht.");
                return 0;
            }
        }

        if (ersetzen) {
            if (gleicherName) {
                // Dieselbe Datei: nichts löschen, höchstens die Schreibweise ändert sich.
                modus = 1;
            } else if (DateiExistiert(ziel) && !DateiLöschen(ziel)) {
                meldung = QStringLiteral("Die Datei '") + ziel
                    + QStringLiteral("' konnte nicht überschieben werden, da diese nicht gelöscht werden kann.");
                return 0;
            }
        }
    }

    if (!zielOrdner.isEmpty() && !OrdnerExistiert(zielOrdner)) {
        if (const int e = OrdnerAnlegen(zielOrdner)) {
            meldung = KopierFehlerText(p, quelle, FehlerVon(e));
            return 0;
        }
    }

    int fehler = 0;
    if (modus == 1) {
        const QByteArray von = QFile::encodeName(quelle);
        const QByteArray nach = QFile::encodeName(ziel);
        // Derselbe Eintrag darf "ersetzt" werden: das ändert nur die Schreibweise.
        if (DieselbeDatei(quelle, ziel))
            fehler = ::rename(von.constData(), nach.constData()) == 0 ? 0 : errno;
        else
            fehler = UmbenennenOhneErsetzen(von, nach);
        // Ein anderes Dateisystem: kopieren, dann die Quelle löschen.
        if (fehler == EXDEV)
            fehler = DateiKopieren(quelle, ziel);
    } else {
        fehler = DateiKopieren(quelle, ziel);
    }
    if (fehler != 0) {
        meldung = KopierFehlerText(p, quelle, FehlerVon(fehler));
        return 0;
    }

    if (!DateiExistiert(ziel))
        return 0;
    // Nur eine Quelle löschen, die nicht selbst das Ziel ist; ein Fehlschlag
    // ändert das Ergebnis nicht, die Datei liegt ja am Ziel.
    if (modus == 1 && DateiExistiert(quelle) && !DieselbeDatei(quelle, ziel))
        DateiLöschen(quelle);
    return -1;
}

QString FortlaufendenDateinamen(const QString& pfad, const QString& präfix, const QString& zahl,
                                const QString& suffix)
{
    const QString vorne = OrdnerMitTrenner(pfad) + präfix;
    const QString hinten = suffix + DateiEndung(pfad);
    QString nummer = zahl;
    for (int versuch = 0; versuch <= 10000; ++versuch) {
        const QString kandidat = vorne + nummer + hinten;
        // Auch ein Ordner oder ein Verweis belegt den Namen.
        if (!EintragExistiert(kandidat))
            return kandidat;
        const QString nächste = ZahlTextErhöhen(nummer);
        // Ohne Zahl käme immer wieder derselbe belegte Name.
        if (nächste == nummer)
            return {};
        nummer = nächste;
    }
    return {};
}

QString ZahlTextErhöhen(const QString& text)
{
    const std::optional<double> zahl = ZahlLesen(text);
    if (!zahl)
        return {};
    const double gerundet = GeradeRunden(*zahl);
    if (!(gerundet >= std::numeric_limits<qint32>::min()) || !(gerundet < std::numeric_limits<qint32>::max()))
        return {};
    return QString::number(static_cast<qint32>(gerundet) + 1);
}

QString PfadBereinigen(const QString& text, qint16 pfadSchalter)
{
    for (const char* doppelt : {"//", "/\\", "\\\\", "\\/"}) {
        if (text.contains(QLatin1String(doppelt)))
            return {};
    }
    if (pfadSchalter == 0 && (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))))
        return {};
    if (text.isEmpty())
        return text;

    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar zeichen = text[i];
        const char16_t c = zeichen.unicode();
        if (c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            continue;
        if (pfadSchalter != -1 && (c == u'/' || c == u'\\' || c == u':'))
            continue;
        // Weg fallen Steuerzeichen außer Rückschritt, Tab, LF und CR, DEL, die
        // C1-Steuerzeichen und halbe Ersatzpaare. Jedes andere Zeichen darf in
        // einem Linux-Namen stehen (die Systemkodierung ist UTF-8): Namen in
        // jeder Schrift bleiben beim Kopieren und Verschieben, wie sie sind.
        const bool steuerzeichen = (c < 32 && !(c >= 8 && c <= 10) && c != 13) || (c >= 0x7F && c <= 0x9F);
        const bool halbesPaar = zeichen.isSurrogate()
            && !(zeichen.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            && !(zeichen.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
        const bool erlaubt = !steuerzeichen && !halbesPaar;
        if (erlaubt)
            ergebnis += zeichen;
    }
    return ergebnis;
}

QString DateiGrößeText(const QString& pfad, qint16 gruppiert)
{
    if (!DateiExistiert(pfad))
        return {};
    const qint64 größe = QFileInfo(pfad).size();
    if (gruppiert != -1)
        return QString::number(größe);
    // Das Muster "0,00": Tausenderpunkte und mindestens drei Ziffern.
    return größe < 1000 ? QString::number(größe).rightJustified(3, QLatin1Char('0')) : TausenderText(größe);
}

qint16 OrdnerHatInhalt(const QString& ordner)
{
    if (ordner.isEmpty())
        return 0;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return it.hasNext() ? -1 : 0;
}

qint16 OrdnerLöschen(const QString& ordner, qint16 mitDateien)
{
    if (ordner.isEmpty())
        return 0;
    if (mitDateien == -1) {
        QDirIterator it(ordner, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            if (!DateiLöschen(it.next()))
                return 0;
        }
    }
    if (OrdnerExistiert(ordner) && ::rmdir(QFile::encodeName(ordner).constData()) != 0)
        return 0;
    return -1;
}

qint16 OrdnerLöschenFragen(Programm& p, const QString& ordner)
{
    if (p.einstellungen.intEinstellungenLeereOrdnerLöschen == 0)
        return -1;
    if (ordner.isEmpty())
        return 0;
    QString mitTrenner = ordner;
    if (!mitTrenner.endsWith(QLatin1Char('/')))
        mitTrenner += QLatin1Char('/');
    if (!OrdnerExistiert(mitTrenner) || OrdnerHatInhalt(mitTrenner))
        return 0;
    const Antwort antwort = p.ui.Meldung(QStringLiteral("Der Ordner '") + mitTrenner
                                             + QStringLiteral("' ist (nun) leer.\nMöchten Sie diesen entfernen?"),
                                         MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
    if (antwort != Antwort::Ja)
        return -1;
    if (OrdnerLöschen(mitTrenner, 0))
        return -1;
    p.ui.Meldung(QStringLiteral("Der Ordner '") + mitTrenner
                     + QStringLiteral("' konnte nicht gelöscht werden.\nMöglicherweise ist dieser schreibgeschützt "
                                      "oder es befinden sich noch (versteckte) Dateien darin."),
                 MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    return 0;
}

qint16 GetFTime(const QString& pfad, QDateTime& datum)
{
    if (!DateiExistiert(pfad))
        return 0;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return 0;
    const QDateTime zeit = datei.fileTime(QFileDevice::FileModificationTime).toLocalTime();
    datei.close();
    if (!zeit.isValid())
        return 0;
    Systemzeit s;
    s.jahr = static_cast<qint16>(zeit.date().year());
    s.monat = static_cast<qint16>(zeit.date().month());
    s.wochentag = static_cast<qint16>(zeit.date().dayOfWeek() % 7);
    s.tag = static_cast<qint16>(zeit.date().day());
    s.stunde = static_cast<qint16>(zeit.time().hour());
    s.minute = static_cast<qint16>(zeit.time().minute());
    s.sekunde = static_cast<qint16>(zeit.time().second());
    s.millisekunden = static_cast<qint16>(zeit.time().msec());
    datum = SystemzeitZuDatum(s);
    return -1;
}

QDateTime SystemzeitZuDatum(const Systemzeit& zeit)
{
    const QString text = QStringLiteral("%1.%2.%3 %4:%5:%6")
                             .arg(zeit.tag, 2, 10, QLatin1Char('0'))
                             .arg(zeit.monat, 2, 10, QLatin1Char('0'))
                             .arg(zeit.jahr)
                             .arg(zeit.stunde)
                             .arg(zeit.minute, 2, 10, QLatin1Char('0'))
                             .arg(zeit.sekunde, 2, 10, QLatin1Char('0'));
    return DatumZeitLesen(text).value_or(QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)));
}
