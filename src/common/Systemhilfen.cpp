/*
 * Bundles helpers that work through the program state: folder choice through the UI, opening
 * documents and addresses through the shell service, starting programs with separate arguments,
 * and showing help pages from the program folder. It also has stand-alone formatting and
 * conversion helpers: seconds as a clock time, capitalization, zero padding, drive usage text, and
 * byte strings as numbers. The functions share no state of their own. Those that need the dialogs
 * or the shell take the Programm and use only its ui, shell and programmOrdner members.
 */
#include "Systemhilfen.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "platform/DeutschesFormat.h"
#include "platform/Laufwerke.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>
#include <limits>

// If the dialog returns no value, the result is an empty string.
QString OrdnerWählen(Programm& p, const QString& titel)
{
    // Der Dialog liefert den Pfad selbst: kein Puffer, also auch kein NUL am Ende.
    return p.ui.OrdnerDialog(titel).value_or(QString());
}

// Sorts the target into three kinds: a local path, a file URL, or some other address. Relative
// paths are made absolute against the current directory. The result is 33 when the shell opened
// it, 2 when there is nothing to open, and 31 when the shell refused.
qint32 ProgrammStarten(Programm& p, const QString& ziel, const QString& parameter)
{
    // Die Zahlen, mit denen die Aufrufer rechnen: über 32 heißt geöffnet.
    constexpr qint32 geöffnet = 33;
    constexpr qint32 nichtGefunden = 2;
    constexpr qint32 keinProgramm = 31;
    // Der Desktop öffnet ein Dokument nur als Ganzes (xdg-open nimmt keine
    // Argumente für das zugeordnete Programm): der Parametertext bleibt hier
    // ungenutzt. Wer Argumente übergeben muss, startet mit ProgrammStartenVB.
    Q_UNUSED(parameter);

    if (ziel.isEmpty())
        return nichtGefunden;
    QString lokal;
    const QUrl adresse(ziel);
    if (ziel.startsWith(QLatin1Char('/'))) {
        lokal = ziel;
    } else if (adresse.scheme().compare(u"file", Qt::CaseInsensitive) == 0) {
        lokal = adresse.toLocalFile();
    } else if (adresse.scheme().size() >= 2) {
        // Addresses that ÖffnenErlaubt rejects never reach the shell.
        if (!ÖffnenErlaubt(ziel))
            return keinProgramm;
        return p.shell.Öffnen(ziel) ? geöffnet : keinProgramm;
    } else {
        lokal = QFileInfo(ziel).absoluteFilePath();
    }
    // An empty result from toLocalFile, or a path that does not exist, gives 2 before the shell is
    // called.
    if (lokal.isEmpty() || !QFileInfo::exists(lokal))
        return nichtGefunden;
    return p.shell.Öffnen(lokal) ? geöffnet : keinProgramm;
}

qint64 ProgrammStartenVB(Programm& p, const QString& programm, const QStringList& argumente)
{
    // Die Argumente gehen einzeln an das Programm: keine Befehlszeile, die eine
    // Shell zerlegen müsste, also kann kein Argument zum Befehl werden.
    int errnoWert = 0;
    const qint64 prozess = p.shell.Starten(programm, argumente, &errnoWert);
    // A positive value is the process number. Anything else reports the errno from Starten, with
    // 75 passed as the fallback number, and returns 0.
    if (prozess > 0)
        return prozess;
    Fehler fehler = FehlerAusErrno(errnoWert, 75);
    p.ui.Meldung(QStringLiteral("Ein Fehler (Fehler ") + QString::number(fehler.nummer) + QStringLiteral(", Beschreibung: ")
                     + fehler.beschreibung + QStringLiteral(") ist beim Starten eines Programmes aufgetreten."),
                 MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    return 0;
}

bool OrdnerExistiert(const QString& pfad)
{
    return IstOrdner(pfad);
}

QString ZeitFormatieren(const QVariant& sekunden, bool stundenWeglassen)
{
    const std::optional<double> zahl = AlsZahl(sekunden);
    // Non-numeric, NaN and infinite input give an empty string; negative values are treated as 0.
    if (!zahl || !std::isfinite(*zahl))
        return {};
    const double gerundet = GeradeRunden(std::max(*zahl, 0.0));
    // The limit lies below the qint64 maximum of about 9.22e18, so GanzzahlRunden cannot overflow.
    if (gerundet >= 9.0e18)
        return {};
    const qint64 gesamt = GanzzahlRunden(gerundet);
    // Example: 3725 seconds gives 1, 2 and 5, so "1:02:05". With stundenWeglassen, 125 seconds
    // gives "02:05", because the hours are 0.
    const qint64 stunden = gesamt / 3600;
    const qint64 minuten = (gesamt % 3600) / 60;
    const qint64 rest = gesamt % 60;
    QString text;
    if (!(stundenWeglassen && stunden < 1))
        text = QString::number(stunden) + QLatin1Char(':');
    return text + QStringLiteral("%1:%2").arg(minuten, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

void HilfeAnzeigen(Programm& p, const QString& relativerPfad)
{
    // An empty path opens the index page. Backslashes become slashes and leading slashes are
    // dropped so the page joins the program folder, e.g. "\hilfe\a.htm" becomes "hilfe/a.htm".
    QString relativ = relativerPfad.isEmpty() ? QStringLiteral("/hilfe/index.htm") : relativerPfad;
    relativ.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relativ.startsWith(QLatin1Char('/')))
        relativ.remove(0, 1);
    const QString seite = p.programmOrdner + QLatin1Char('/') + relativ;
    // Eine Seite außerhalb des Programmordners zählt als fehlend.
    const bool hinaus = relativ.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    if (!hinaus && DateiExistiert(seite)) {
        ProgrammStarten(p, seite, QString());
        return;
    }
    p.ui.Meldung(QStringLiteral("Die Datei '") + seite
                     + QStringLiteral("' wurde nicht gefunden.\n\nBitte installieren Sie dieses Programm neu, um diese "
                                      "Datei wiederherzustellen und die gewünschten Informationen anzuzeigen."),
                 MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
}

QString SchreibweiseAnpassen(const QString& text, bool keinGroßNachLeerzeichen)
{
    static const QString großDanach = QStringLiteral("-()[]{}<>%$&*+~#\"");
    // Lowercases everything, then capitalizes the first character and every character after one
    // from großDanach, and after a space unless keinGroßNachLeerzeichen is set. Example: "the-end
    // (live)" becomes "The-End (Live)".
    QString ergebnis = text.toLower();
    for (qsizetype i = 0; i < ergebnis.size(); ++i) {
        bool groß = i == 0;
        if (!groß) {
            const QChar davor = ergebnis.at(i - 1);
            groß = großDanach.contains(davor) || (davor == QLatin1Char(' ') && !keinGroßNachLeerzeichen);
        }
        if (groß)
            ergebnis[i] = ergebnis.at(i).toUpper();
    }
    // Adressen bleiben klein, auch wenn die Regel sie am Anfang großgeschrieben hat.
    ergebnis = TextErsetzen(ergebnis, QStringLiteral("http://"), QStringLiteral("http://"));
    ergebnis = TextErsetzen(ergebnis, QStringLiteral("www."), QStringLiteral("www."));
    return ergebnis;
}

QString NullenAuffüllen(const QString& text, qint16 breite)
{
    // Longer text is never cut, e.g. ("1234", 3) stays "1234", while ("7", 3) gives "007".
    if (text.size() >= breite)
        return text;
    return QString(breite - text.size(), QLatin1Char('0')) + text;
}

static qint64 AlsAnzahl(quint64 wert)
{
    // Caps the value at the qint64 maximum so a huge unsigned count never turns negative.
    return static_cast<qint64>(std::min<quint64>(wert, static_cast<quint64>(std::numeric_limits<qint64>::max())));
}

void LaufwerkBelegungLesen(const QString& laufwerk, QString& belegung, double& gesamt, double& frei)
{
    // Ein leerer Ordner, in den ein Medium gehört, ist kein Laufwerk: seine
    // Zahlen wären die des Dateisystems darüber.
    const LaufwerkInfo info = LaufwerkLesen(laufwerk);
    std::optional<Speicherplatz> platz;
    if (info.eingehängt && info.bereit)
        platz = SpeicherplatzLesen(laufwerk);
    if (platz && platz->gesamt > 0) {
        // The min stops the subtraction from wrapping if frei exceeds gesamt. Example: gesamt 1000
        // and frei 250 give belegt 750, shown as 75 %.
        const quint64 belegt = platz->gesamt - std::min(platz->frei, platz->gesamt);
        const double anteil = static_cast<double>(belegt) / static_cast<double>(platz->gesamt) * 100.0;
        belegung = TausenderText(AlsAnzahl(belegt)) + QStringLiteral(" von ") + TausenderText(AlsAnzahl(platz->gesamt))
                   + QStringLiteral(" Bytes (") + ZahlText(Runden(anteil, 1)) + QStringLiteral(" %) belegt");
        gesamt = static_cast<double>(platz->gesamt);
        frei = static_cast<double>(platz->frei);
        return;
    }
    belegung = IstWechselmediumPfad(laufwerk)
                   ? QStringLiteral("Laufwerksdaten konnten nicht ermittelt werden. Bitte legen Sie einen Datenträger ein.")
                   : QStringLiteral("Laufwerksdaten konnten nicht ermittelt werden. Ein Zugriff ist nicht möglich.");
    // On failure the total is set to 1 and free space to 0, so the total is never zero.
    gesamt = 1;
    frei = 0;
}

double BytesZuZahl(const QByteArray& bytes)
{
    // Reads the bytes little-endian, so byte i counts 256^i. Example: {0x01, 0x02} gives 1 + 2·256
    // = 513. Beyond the capped exponent, any nonzero byte makes the sum infinite.
    double summe = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // ldexp statt einer laufenden Potenz: ein Nullbyte nach sehr vielen
        // Stellen ergibt 0 und nicht 0 * unendlich.
        const int exponent = static_cast<int>(std::min<qsizetype>(i, 1 << 20) * 8);
        summe += std::ldexp(static_cast<double>(static_cast<unsigned char>(bytes.at(i))), exponent);
    }
    return summe;
}
