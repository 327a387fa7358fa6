#include "common/Hilfen.h"

#include "platform/DeutschesFormat.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Die Zeichen der Bytes 0x80-0x9F in Windows-1252; die fünf unbelegten Bytes
// stehen wie unter Windows für die gleichnamigen Steuerzeichen.
constexpr char16_t windows1252Oben[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Der Code eines Zeichens in Windows-1252; 63 ("?") für Zeichen außerhalb.
int Windows1252Code(char32_t zeichen)
{
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF))
        return int(zeichen);
    for (int i = 0; i < 32; ++i) {
        if (windows1252Oben[i] == zeichen)
            return 0x80 + i;
    }
    return 63;
}

// Ganze Zahl für Mod: vorher gerundet, die Hälfte zur geraden Zahl (wie jede
// Rundung des Programms); nullopt, wenn der Wert keine Zahl ist oder nicht in
// 64 Bit passt.
std::optional<qint64> ModOperand(double wert)
{
    if (!std::isfinite(wert))
        return std::nullopt;
    const double r = GeradeRunden(wert);
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(r);
}

// Vorlagen können Felder nennen, die selbst aus einer Vorlage gefüllt werden
// (die benutzerdefinierte Spalte); tiefer als das wird nicht gefüllt.
constexpr int maxVorlagenTiefe = 4;
thread_local int vorlagenTiefe = 0;

}  // namespace

// Der Wert als Zahl, wo er mit einer Zahl verglichen oder verrechnet wird:
// Zahlen und Wahrheitswerte (wahr = -1) direkt, Texte, die eine deutsche Zahl
// sind, als diese Zahl, ein leerer Wert als 0. Alles andere ist keine Zahl:
// nullopt.
std::optional<double> AlsZahl(const QVariant& wert)
{
    switch (wert.typeId()) {
    case QMetaType::UnknownType:
        return 0.0;
    case QMetaType::Bool:
        return wert.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double zahl = wert.toDouble();
        if (std::isnan(zahl))
            return std::nullopt;
        return zahl;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return ZahlLesen(wert.toString());
    default:
        return std::nullopt;
    }
}


// --- Texte ---------------------------------------------------------------

bool TextGleich(const QString& a, const QString& b)
{
    return a.size() == b.size() && QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString TextErsetzen(QString text, QString suchen, QString ersatz)
{
    if (suchen.isEmpty())
        return text;
    // Zeilenumbrüche und die Steuerzeichen 0 und 1 werden genau gesucht, alles
    // andere ohne Rücksicht auf Groß- und Kleinschreibung.
    const bool genau = suchen.size() == 1
        && (suchen[0] == QChar(10) || suchen[0] == QChar(13) || suchen[0] == QChar(0) || suchen[0] == QChar(1));
    const Qt::CaseSensitivity art = genau ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype ab = 0;
    while (ab <= text.size()) {
        const qsizetype fund = text.indexOf(suchen, ab, art);
        if (fund < 0)
            break;
        text.replace(fund, suchen.size(), ersatz);
        // Hinter dem Ersatz weitersuchen: ein Ersatz, der den Suchtext enthält,
        // wird nicht noch einmal ersetzt.
        ab = fund + ersatz.size();
    }
    return text;
}

bool TextAufteilen(const QString& text, const QString& trenner, qint32 start, qint32 erwarteteAnzahl,
                   Feld<QString>& teile)
{
    teile.leeren();
    teile.anhängen(QString());
    if (text.isEmpty() || trenner.isEmpty() || start < 1)
        return false;

    std::vector<QString> gefunden;
    qsizetype position = start - 1;
    while (position < text.size()) {
        const qsizetype fund = text.indexOf(trenner, position, Qt::CaseSensitive);
        if (fund < 0)
            break;
        gefunden.push_back(text.mid(position, fund - position));
        position = fund + trenner.size();
    }
    if (text.endsWith(trenner) && trenner.size() == 1)
        gefunden.emplace_back();
    else if (position < text.size())
        gefunden.push_back(text.mid(position));

    if (!gefunden.empty()) {
        teile.leeren();
        for (QString& teil : gefunden)
            teile.anhängen(std::move(teil));
    }
    const auto anzahl = static_cast<qsizetype>(gefunden.size());
    return erwarteteAnzahl < 0 || (erwarteteAnzahl >= 1 && erwarteteAnzahl == anzahl);
}

QString TextBereinigen(const QString& text, bool zeilenumbrücheBehalten)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0 || u == 1)
            continue;
        if (!zeilenumbrücheBehalten && (u == 10 || u == 13))
            continue;
        ergebnis += c;
    }
    qsizetype ende = ergebnis.size();
    while (ende > 0 && ergebnis[ende - 1] == u' ')
        --ende;
    ergebnis.truncate(ende);
    return ergebnis;
}

QString NullZeichenAbschneiden(const QString& text)
{
    if (text.isEmpty() || text.back() != QChar(0))
        return text;
    return text.left(text.indexOf(QChar(0)));
}

QString ZeichenCode(const QString& text)
{
    if (text.isEmpty())
        return {};
    char32_t zeichen = text[0].unicode();
    if (text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        zeichen = QChar::surrogateToUcs4(text[0], text[1]);
    return QString::number(Windows1252Code(zeichen));
}

QString NullAlsLeer(const QString& text)
{
    return text == u"0" ? QString() : text;
}

QString Großbuchstaben(const QString& text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const char32_t zeichen : text.toUcs4()) {
        const char32_t groß = QChar::toUpper(zeichen);
        ergebnis += QString::fromUcs4(&groß, 1);
    }
    return ergebnis;
}

// --- Pfade ---------------------------------------------------------------

QString DateinameVonPfad(const QString& pfad)
{
    return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

QString PfadZurückgeben(const QString& pfad)
{
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    return trenner < 0 ? QString() : pfad.left(trenner);
}

QString DateiEndung(const QString& pfad)
{
    const qsizetype punkt = pfad.lastIndexOf(QLatin1Char('.'));
    if (punkt < 0 || pfad.indexOf(QLatin1Char('/'), punkt) >= 0)
        return {};
    return pfad.mid(punkt);
}

QString OhneEndung(const QString& pfad)
{
    const QString endung = DateiEndung(pfad);
    if (pfad.isEmpty() || endung.isEmpty())
        return pfad;
    return pfad.left(pfad.size() - endung.size());
}

QString GanzerPfadIn(const QString& ordner, const QString& text)
{
    const bool ganz = text.startsWith(QLatin1Char('/'));
    if (!ganz && !ordner.startsWith(QLatin1Char('/')))
        return {};
    QString sauber = QDir::cleanPath(ganz ? text : ordner + QLatin1Char('/') + text);
    // cleanPath lässt ein ".." an der Wurzel stehen; das System nicht.
    while (sauber.startsWith(QLatin1String("/..")) && (sauber.size() == 3 || sauber[3] == QLatin1Char('/')))
        sauber.remove(0, 3);
    return sauber.isEmpty() ? QStringLiteral("/") : sauber;
}

QString GanzerPfadNebenDatei(const QString& datei, const QString& text)
{
    return GanzerPfadIn(datei.left(datei.lastIndexOf(QLatin1Char('/')) + 1), text);
}

bool PfadImOrdner(const QString& ordner, const QString& pfad, bool mitOrdner)
{
    const QString o = QDir::cleanPath(ordner);
    if (mitOrdner && pfad == o)
        return true;
    return pfad.startsWith(o.endsWith(QLatin1Char('/')) ? o : o + QLatin1Char('/'));
}

// --- Daten ---------------------------------------------------------------

QDateTime JetztDatum(const Uhr& uhr)
{
    const QDateTime jetzt = uhr.jetzt();
    if (!jetzt.time().isValid())
        return QDateTime(jetzt.date(), QTime(0, 0, 0));
    // Ganze Sekunden; addMSecs behält die Zeitzone (auch in der doppelten Stunde).
    return jetzt.addMSecs(-jetzt.time().msec());
}

QString JetztText(const Uhr& uhr)
{
    return DatumFormatieren(JetztDatum(uhr), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
}

QString DatumFormatieren(const QDateTime& zeit, const QString& muster)
{
    return DatumZeitText(zeit, muster);
}

QDateTime StandardDatum()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0));
}

QDateTime DatumLesen(const QString& text)
{
    QString kopie = text;
    kopie.replace(QLatin1Char('|'), QLatin1Char('/'));
    return DatumZeitLesen(kopie).value_or(StandardDatum());
}

QString DatumText(const QString& text, bool umformatieren)
{
    QString kopie = text;
    kopie.replace(QLatin1Char('|'), QLatin1Char('/'));
    // Angezeigt wird, was gespeichert ist, ohne Umweg über die Ortszeit.
    const std::optional<QDateTime> zeit = DatumZeitWieGespeichert(kopie);
    if (!zeit)
        return QStringLiteral("01.01.1900 00:00:00");
    return umformatieren ? DatumZeitText(*zeit, QStringLiteral("dd.mm.yyyy hh:nn:ss")) : kopie;
}

// --- Zahlen und Wahrheitswerte -------------------------------------------

float ZahlAusText(const QString& text)
{
    const std::optional<double> zahl = ZahlLesen(text);
    if (!zahl || std::fabs(*zahl) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    return static_cast<float>(*zahl);
}

double Runden(double wert, int stellen)
{
    stellen = std::clamp(stellen, 0, 255);
    const double faktor = std::pow(10.0, stellen);
    const double verschoben = wert * faktor + 0.5;
    // Jenseits von double ist der Wert auf diese Stelle schon ganz.
    if (!std::isfinite(verschoben) || !std::isfinite(faktor))
        return wert;
    return std::floor(verschoben) / faktor;
}

qint32 GanzzahlDivision(double a, double b)
{
    const std::optional<qint64> x = ModOperand(a);
    const std::optional<qint64> y = ModOperand(b);
    if (!x || !y || *y == 0)
        return 0;
    if (*x == std::numeric_limits<qint64>::min() && *y == -1)
        return 0;
    // C++ teilt wie (a - a Mod b) / b: zur Null hin, der Rest mit dem Vorzeichen von a.
    const qint64 quotient = *x / *y;
    if (quotient < std::numeric_limits<qint32>::min() || quotient > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(quotient);
}

bool IstTeilbar(double a, double b)
{
    const std::optional<qint64> x = ModOperand(a);
    const std::optional<qint64> y = ModOperand(b);
    if (!x || !y || *y == 0)
        return true;
    if (*y == -1)
        return true;
    return *x % *y == 0;
}

qint32 ZufallsZahl(qint32 unten, qint32 oben)
{
    if (unten >= oben)
        return unten;
    // Der Bereich kann 2^32 Werte umfassen; in 64 Bit ohne Überlauf.
    const quint64 breite = quint64(qint64(oben) - qint64(unten)) + 1;
    return static_cast<qint32>(qint64(unten) + qint64(QRandomGenerator::global()->bounded(breite)));
}

qint16 BoolZuCheckbox(const QVariant& wert)
{
    const std::optional<double> zahl = AlsZahl(wert);
    if (!zahl)
        return 0;
    return (*zahl <= -1 || *zahl >= 1) ? 1 : 0;
}

bool cbool2(const QVariant& wert)
{
    const std::optional<double> zahl = AlsZahl(wert);
    return zahl && (*zahl == -1 || *zahl >= 1);
}

QString JaNeinEinsetzen(const QVariant& wert)
{
    const std::optional<double> zahl = AlsZahl(wert);
    if (!zahl)
        return {};
    if (*zahl == -1 || *zahl == 1)
        return QStringLiteral("Ja");
    if (*zahl == 0)
        return QStringLiteral("Nein");
    return ZahlText(*zahl);
}

// --- Dateien -------------------------------------------------------------

bool DateiExistiert(const QString& pfad)
{
    if (pfad.isEmpty() || pfad.endsWith(QLatin1Char('/')))
        return false;
    // Nur Dateien: ein Ordner ist keine Datei (dafür gibt es OrdnerExistiert),
    // Geräte und Pipes auch nicht, denn wer eine Datei findet, liest sie. Ein
    // Verweis zählt, wenn sein Ziel eine Datei ist. Platzhalter wie "*" sind
    // hier gewöhnliche Zeichen des Namens.
    // isFile ist schon falsch, wenn es nichts gibt: ein Blick statt zwei.
    return QFileInfo(pfad).isFile();
}

namespace {

std::mutex löschenHakenSperre;
std::function<void(const QString&)> löschenHaken;
std::function<int(const QByteArray&)> löschenEntfernen;

int NameEntfernen(const QByteArray& name)
{
    std::function<int(const QByteArray&)> entfernen;
    {
        const std::lock_guard<std::mutex> sperre(löschenHakenSperre);
        entfernen = löschenEntfernen;
    }
    if (entfernen)
        return entfernen(name);
    return ::unlink(name.constData()) == 0 ? 0 : errno;
}

// Das Dateisystem ließ den Namen nicht entfernen. Lag das am Schreibschutz,
// bekommt genau die eben gefundene Datei (kein Verweis) das Schreibrecht des
// Besitzers, über ihren Deskriptor: ein Name, der inzwischen auf eine andere
// Datei zeigt, lenkt die Änderung nicht um. Dann ein zweiter Versuch; bleibt
// die Datei danach bestehen (er scheiterte, oder sie hat noch einen Namen),
// bekommt sie ihre Rechte zurück.
void SchreibgeschütztEntfernen(const QString& pfad, const QByteArray& name)
{
    const Fd datei(::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (datei.fd < 0 || ::fstat(datei.fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR))
        return;
    std::function<void(const QString&)> haken;
    {
        const std::lock_guard<std::mutex> sperre(löschenHakenSperre);
        haken = löschenHaken;
    }
    if (haken)
        haken(pfad);
    const mode_t alt = st.st_mode & 07777;
    if (RechteÜberDeskriptorSetzen(datei.fd, alt | S_IWUSR) != 0)
        return;
    (void)NameEntfernen(name);
    if (::fstat(datei.fd, &st) == 0 && st.st_nlink > 0)
        (void)RechteÜberDeskriptorSetzen(datei.fd, alt);
}

}  // namespace

void LöschenHakenSetzen(std::function<void(const QString& pfad)> haken,
                        std::function<int(const QByteArray& name)> entfernen)
{
    const std::lock_guard<std::mutex> sperre(löschenHakenSperre);
    löschenHaken = std::move(haken);
    löschenEntfernen = std::move(entfernen);
}

bool DateiLöschen(const QString& pfad)
{
    if (DateiExistiert(pfad)) {
        // Einen Namen zu entfernen, braucht unter Linux kein Schreibrecht an
        // der Datei, nur am Ordner: erst versuchen, und die Rechte bleiben,
        // wie sie sind. Ein Verweis wird selbst entfernt, nie sein Ziel.
        const QByteArray name = QFile::encodeName(pfad);
        const int fehler = NameEntfernen(name);
        if (fehler == EACCES || fehler == EPERM)
            SchreibgeschütztEntfernen(pfad, name);
    }
    return !DateiExistiert(pfad);
}

qint64 DateiGröße(const QString& pfad)
{
    if (pfad.isEmpty())
        return 0;
    const QFileInfo info(pfad);
    return info.isFile() ? info.size() : 0;
}

// --- Listen und Vorlagen -------------------------------------------------

void ListeSortieren(Feld<QString>& texte, Feld<qint16>& nummern, qint32 erster, qint32 letzter)
{
    // Nur der Bereich, den beide Felder haben: so bleiben Text und Nummer beisammen.
    const qsizetype oben = std::min(texte.obergrenze(), nummern.obergrenze());
    const qsizetype von = std::max<qsizetype>(erster, 1);
    const qsizetype bis = std::min<qsizetype>(letzter, oben);
    if (von >= bis)
        return;

    // Die Schlüssel einmal groß geschrieben, mit den Texten vertauscht.
    Feld<QString> schlüssel(oben);
    for (qsizetype k = von; k <= bis; ++k)
        schlüssel[k] = Großbuchstaben(texte[k]);

    // Quicksort mit dem mittleren Element als Pivot. Die beiden Teilbereiche
    // sind getrennt, ihre Reihenfolge ändert das Ergebnis nicht: der kleinere
    // wird rekursiv sortiert, der größere in der Schleife (begrenzte Tiefe).
    std::vector<std::pair<qsizetype, qsizetype>> offen{{von, bis}};
    while (!offen.empty()) {
        auto [anfang, ende] = offen.back();
        offen.pop_back();
        while (anfang < ende) {
            const QString pivot = schlüssel[(anfang + ende) / 2];
            qsizetype i = anfang;
            qsizetype j = ende;
            while (i <= j) {
                while (schlüssel[i] < pivot && i != ende)
                    ++i;
                while (schlüssel[j] > pivot && j != anfang)
                    --j;
                if (i <= j) {
                    schlüssel.tauschen(i, j);
                    texte.tauschen(i, j);
                    nummern.tauschen(i, j);
                    ++i;
                    --j;
                }
            }
            // Den kleineren Teil zuerst; der größere wartet auf dem Stapel.
            const bool linksKleiner = (j - anfang) < (ende - i);
            if (linksKleiner) {
                if (i < ende)
                    offen.emplace_back(i, ende);
                ende = j;
            } else {
                if (anfang < j)
                    offen.emplace_back(anfang, j);
                anfang = i;
            }
        }
    }
}

QString DateinamenFormatieren(const QString& vorlage, qint32 eintrag, const FeldLeser& feldWert)
{
    if (vorlagenTiefe >= maxVorlagenTiefe)
        return {};
    ++vorlagenTiefe;
    struct Zurück {
        ~Zurück() { --vorlagenTiefe; }
    } zurück;

    // Ein Durchgang von links nach rechts: ein eingesetzter Wert wird nie noch
    // einmal nach Platzhaltern durchsucht. Ein Feldname gilt ohne Rücksicht auf
    // Groß- und Kleinschreibung als derselbe, sein erster Wert gilt für alle.
    try {
        QString ergebnis;
        QHash<QString, QString> werte;  // Schlüssel: der Name in Großbuchstaben
        qsizetype position = 0;
        while (position < vorlage.size()) {
            const qsizetype auf = vorlage.indexOf(QLatin1Char('%'), position);
            const qsizetype zu = auf < 0 ? -1 : vorlage.indexOf(QLatin1Char('%'), auf + 1);
            if (zu < 0)
                break;
            ergebnis += QStringView(vorlage).mid(position, auf - position);
            if (eintrag > 0) {
                const QString name = vorlage.mid(auf + 1, zu - auf - 1);
                const QString schlüssel = Großbuchstaben(name);
                auto gemerkt = werte.constFind(schlüssel);
                if (gemerkt == werte.constEnd()) {
                    std::optional<QString> wert;
                    if (feldWert)
                        wert = feldWert(name, eintrag);
                    gemerkt = werte.insert(schlüssel, wert.value_or(QString()));
                }
                ergebnis += *gemerkt;
            }
            position = zu + 1;
        }
        ergebnis += QStringView(vorlage).mid(position);
        return ergebnis;
    } catch (...) {
        return {};
    }
}

QString Windows1252ZuText(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* ziel = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes) {
        const auto b = static_cast<quint8>(c);
        *ziel++ = b >= 0x80 && b < 0xA0 ? windows1252Oben[b - 0x80] : char16_t(b);
    }
    return text;
}

QString NochNichtVerfügbarHinweis()
{
    return QStringLiteral("Noch nicht verfügbar");
}

QString OhneZeilenumbruch(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool HatZeilenumbruch(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}
