#include "TextAnzeige.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QDir>
#include <QUrl>

#include <cerrno>

namespace {

// Jede Art Zeilenwechsel (CR LF, LF, CR) als CR LF, wie Textdateien und
// EMail-Texte sie erwarten.
QString MitCRLF(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Alles außer Buchstaben, Ziffern und "-._~" prozentkodiert: so trennt kein
// "&", "=", "?", "#" oder "+" im Text die Adresse anders auf.
QByteArray Kodiert(const QString& wert)
{
    return QUrl::toPercentEncoding(wert);
}

QString EMailFehlerText()
{
    return QStringLiteral("Ein Fehler ist beim Erstellen der EMail aufgetreten.\n"
                          "Der Desktop konnte die neue EMail keinem EMail-Programm übergeben.\n\n"
                          "Bitte prüfen Sie, ob ein EMail-Programm auf Ihrem System installiert und eingerichtet ist "
                          "und dieses als Standardprogramm definiert wurde. EMails, die Sie sonst nur im Webbrowser "
                          "bei einem Webmail-Anbieter lesen und schreiben, können mit dieser Funktion nicht erstellt "
                          "werden.\n\n"
                          "Bitte wählen Sie jetzt die Funktion 'Datei speichern' und hängen Sie die erstellte Datei "
                          "an eine EMail an.");
}

void SpeicherFehlerMelden(Programm& p, const Fehler& f)
{
    p.ui.Meldung(QStringLiteral("Bei der Erstellung der Datei ist ein Fehler aufgetreten.\n") + f.beschreibung
            + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QStringLiteral(").\n\n")
            + p.konstanten.DateiFehlerHinweis,
        MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
}

// Wie das Schreiben ausging; amZiel: es lag am Ziel, nicht am Schreiben;
// keineDatei: was am Ziel steht, wenn es keine gewöhnliche Datei ist.
struct Schreibausgang {
    Fehler fehler;
    bool amZiel = false;
    QString keineDatei {};
};

// Der Text entsteht neben der Datei und ersetzt sie erst, wenn er ganz auf der
// Platte steht: ein halb geschriebener Text bleibt nie liegen, und bis dahin
// bleibt die alte Datei, wie sie war.
Schreibausgang TextDateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    NeueDatei neu(pfad);
    if (const int e = neu.Anlegen())
        return {FehlerAusErrno(e, 75), neu.AmZielGescheitert(), neu.KeineDatei()};
    errno = 0;
    if (!AllesSchreiben(neu.fd(), inhalt))
        return {FehlerAusErrno(errno, 75)};
    if (const int e = neu.Übernehmen(true))
        return {FehlerAusErrno(e, 75), neu.AmZielGescheitert(), neu.KeineDatei()};
    return {};
}

void NichtLöschbarMelden(Programm& p, const QString& pfad)
{
    p.ui.Meldung(QStringLiteral("Die Datei '") + pfad + QStringLiteral("' konnte nicht gelöscht werden."),
        MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
}

// Besteht die Datei, fragt es, ob sie ersetzt werden soll; false, wenn nichts
// geschrieben werden soll oder das System das Ersetzen verwehrt.
bool ÜberschreibenErlaubt(Programm& p, const QString& pfad)
{
    if (!DateiExistiert(pfad))
        return true;
    if (p.ui.Meldung(QStringLiteral("Die Datei '") + pfad + QStringLiteral("' besteht bereits.\n")
                + QStringLiteral("Möchten Sie diese überschreiben?"),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein)
        != Antwort::Ja)
        return false;
    if (!ErsetzenVerwehrt(pfad))
        return true;
    NichtLöschbarMelden(p, pfad);
    return false;
}

} // namespace

QString EMailAdresse(const QString& betreff, const QString& text)
{
    QUrl adresse;
    adresse.setScheme(QStringLiteral("mailto"));
    adresse.setQuery(QStringLiteral("subject=") + QString::fromLatin1(Kodiert(betreff))
            + QStringLiteral("&body=") + QString::fromLatin1(Kodiert(MitCRLF(text))),
        QUrl::StrictMode);
    return adresse.toString(QUrl::FullyEncoded);
}

bool TextEMailErstellen(Programm& p, const QString& text, const QString& betreff)
{
    p.ui.Meldung(QStringLiteral("Eine EMail wird nun in Ihrem Standard-EMail-Programm erstellt.\n"
                                "Bitte fügen Sie den Brieftext über die Zwischenablage Ihres Programmes ein, "
                                "falls dies nicht automatisch geschieht."),
        MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
    if (p.shell.Öffnen(EMailAdresse(betreff, text)))
        return true;
    p.ui.Meldung(EMailFehlerText(), MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    return false;
}

QByteArray TextDateiInhalt(const QString& text)
{
    return MitCRLF(text + QLatin1Char('\n')).toUtf8();
}

QString TextSpeichernStartordner(const Programm& p, const QString& letzterOrdner)
{
    if (!p.einstellungen.strEinstellungenDateiname.isEmpty())
        return QDir(p.datenOrdner).exists() ? p.datenOrdner : QString();
    return letzterOrdner;
}

QString TextSpeichern(Programm& p, const QString& text, const QString& kurzname, const QString& startOrdner)
{
    DateiDialogOptionen o;
    o.filter = QStringLiteral("Textdateien (*.txt)|*.txt");
    o.startOrdner = startOrdner;
    o.dateiname = kurzname;
    // Gefragt wird mit der eigenen Frage, damit ein Nein sicher nichts schreibt.
    o.überschreibenFragen = false;
    const std::optional<QString> gewählt = p.ui.DateiSpeichernDialog(o);
    if (!gewählt || gewählt->isEmpty())
        return {};
    const QString& pfad = *gewählt;
    const auto keineDatei = [&](const QString& art) {
        p.ui.Meldung(KeineDateiMeldung(pfad, art), MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        return QString();
    };
    // Eine Pipe, ein Gerät, ein Ordner oder ein Socket bleibt: nichts zu fragen.
    if (const QString art = NichtErsetzbar(pfad); !art.isEmpty())
        return keineDatei(art);
    const bool vorhanden = DateiExistiert(pfad);
    if (!ÜberschreibenErlaubt(p, pfad))
        return {};
    const Schreibausgang a = TextDateiSchreiben(pfad, TextDateiInhalt(text));
    if (!a.keineDatei.isEmpty())
        return keineDatei(a.keineDatei);
    if (a.fehler && vorhanden && a.amZiel) {
        NichtLöschbarMelden(p, pfad);
        return {};
    }
    if (a.fehler) {
        SpeicherFehlerMelden(p, a.fehler);
        return {};
    }
    return pfad;
}
