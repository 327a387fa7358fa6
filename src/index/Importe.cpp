#include "index/Importe.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "index/Dateisuche.h"
#include "index/Hinzufuegen.h"
#include "index/Indexdatei.h"
#include "index/Listenpflege.h"
#include "index/Wechselmedien.h"
#include "platform/Laufwerke.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"

#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cerrno>

namespace {

// Größer als das fragt der Import nach, bevor er die Datei liest.
constexpr qint64 großeDatei = 1024000;

const QString abgebrochenText = QStringLiteral("Hinzufügen abgebrochen");

// Nur ein ganzer Pfad nennt eine Datei: einen Namen wie "C:\Musik\a.mp3"
// im Arbeitsordner des Programms zu suchen, fände eine fremde Datei.
bool ImportDateiExistiert(const QString& pfad)
{
    return pfad.startsWith(QLatin1Char('/')) && DateiExistiert(pfad);
}

QString ExistiertText(const QString& pfad)
{
    return JaNeinEinsetzen(ImportDateiExistiert(pfad) ? -1 : 0);
}

// Die Arbeitsliste ist vor und nach jedem Import leer, auf jedem Weg hinaus.
struct ArbeitslisteLeeren {
    Programm& p;
    ~ArbeitslisteLeeren() { p.importe.zeilen.clear(); }
};

// Liest eine Datei ganz als Text (Zeile für Zeile dekodiert). Lässt sie sich
// nicht lesen (auch, weil unter dem Namen inzwischen eine Pipe steht), sagt
// eine Meldung es mit ihrem Namen.
std::optional<QString> TextDateiLesen(Programm& p, const QString& pfad)
{
    QFile datei(pfad);
    Fehler fehler;
    QString art;
    const auto gescheitert = [&] {
        p.ui.Meldung(LeseFehlerMeldung(pfad, fehler, art), MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        return std::nullopt;
    };
    if (!DateiZumLesenÖffnen(datei, fehler, &art))
        return gescheitert();
    errno = 0;
    const QByteArray bytes = datei.readAll();
    if (datei.error() != QFileDevice::NoError) {
        fehler = FehlerAusErrno(errno, 57);
        return gescheitert();
    }
    QString text = ImportTextDekodieren(bytes);
    // Eine Byte-Order-Mark ist kein Teil der ersten Zeile.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// --- Namenssuche ------------------------------------------------------------

// Vor einem "/", mit dem ein Linux-Pfad beginnt, steht der Textanfang oder
// eines dieser Zeichen (oder Leerraum): so beginnt nicht jeder Ordner eines
// Pfades einen eigenen Namen.
bool VorLinuxPfad(QChar c)
{
    static const QString trenner = QStringLiteral("\"'=<>([{,;|");
    return c.isSpace() || c.unicode() < 32 || trenner.contains(c);
}

struct NamensAnfang {
    qsizetype anfang;      // erstes Zeichen des Namens (Laufwerksbuchstabe oder "/")
    qsizetype suchAb;      // ab hier steht der erste Punkt, der zählt
    bool gültig;           // ein ":\" am Textanfang beginnt keinen Namen, begrenzt aber
};

QList<NamensAnfang> NamensAnfängeFinden(const QString& text)
{
    QList<NamensAnfang> anfänge;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(':') && i + 1 < n && text[i + 1] == QLatin1Char('\\')) {
            if (i == 0)
                anfänge.append({0, 2, false});
            else
                anfänge.append({i - 1, i + 2, true});
            ++i;  // das "\" gehört zu diesem Anfang
        } else if (c == QLatin1Char('/') && (i == 0 || VorLinuxPfad(text[i - 1])) && i + 1 < n
                   && !text[i + 1].isSpace() && text[i + 1] != QLatin1Char('/')) {
            // Ein Laufwerksbuchstabe "/" vor ":\" gehört schon zum nächsten Anfang.
            if (i + 2 < n && text[i + 1] == QLatin1Char(':') && text[i + 2] == QLatin1Char('\\'))
                continue;
            anfänge.append({i, i + 1, true});
        }
    }
    return anfänge;
}

// Buchstaben und Ziffern, gleich welcher Schrift, bilden eine Endung.
bool EndungsZeichen(QChar c)
{
    return c.isLetterOrNumber();
}

// Wo endet die Endung hinter dem Punkt bei punkt, die lauf Zeichen lang aus
// Buchstaben und Ziffern besteht? Hinter einem Namen stehen in Dateien von
// Brennprogrammen oft weitere Bytes, die wie Buchstaben aussehen. Die
// längste Länge gilt, die eine vorhandene Datei nennt, sonst die längste,
// die ein eingetragener Dateityp ist, sonst der ganze Lauf.
qsizetype EndungWählen(const QString& text, qsizetype anfang, qsizetype punkt, qsizetype lauf,
                       const QStringList& endungen)
{
    // Kürzere Längen werden nur bis zu dieser geprüft: länger ist kein Dateityp.
    constexpr qsizetype längsteGeprüfte = 16;
    QList<qsizetype> längen{lauf};
    for (qsizetype k = std::min(lauf - 1, längsteGeprüfte); k >= 1; --k)
        längen.append(k);
    // Nur ein Linux-Pfad kann hier eine Datei nennen; ein relativer Name
    // hinge vom Arbeitsordner ab.
    if (text[anfang] == QLatin1Char('/')) {
        for (const qsizetype k : std::as_const(längen)) {
            if (DateiExistiert(text.mid(anfang, punkt + k - anfang + 1)))
                return k;
        }
    }
    for (const qsizetype k : std::as_const(längen)) {
        const QStringView endung = QStringView(text).sliced(punkt + 1, k);
        for (const QString& e : endungen) {
            if (endung.compare(e, Qt::CaseInsensitive) == 0)
                return k;
        }
    }
    return lauf;
}

} // namespace

QString ImportTextDekodieren(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype anfang = 0;
    const auto stückAnhängen = [&](qsizetype ende) {
        const QByteArrayView stück = bytes.sliced(anfang, ende - anfang);
        text += IndexTextDekodieren(stück, IstUtf8(stück));
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        stückAnhängen(i);
        text += QLatin1Char(c);
        anfang = i + 1;
    }
    stückAnhängen(bytes.size());
    return text;
}

QStringList DateinamenSuchen(const QString& text, const std::function<void(qint64)>& fortschritt,
                             const QStringList& endungen)
{
    QStringList namen;
    const QList<NamensAnfang> anfänge = NamensAnfängeFinden(text);
    for (qsizetype k = 0; k < anfänge.size(); ++k) {
        const NamensAnfang& a = anfänge[k];
        // Ein Punkt zählt nur vor dem ersten Zeichen des nächsten Namens, und
        // die Endung reicht nicht hinein: so trennen sich Namen, die ohne
        // Trenner aufeinander folgen. Das begrenzt die Suche auch bei vielen
        // Anfängen ohne Punkt, sie bleibt linear.
        const qsizetype grenze = k + 1 < anfänge.size() ? anfänge[k + 1].anfang : text.size();
        qsizetype letzterPunkt = -1;  // der Punkt des längsten zulässigen Kandidaten
        qsizetype letzterLauf = 0;    // Buchstaben und Ziffern dahinter
        qsizetype geprüftBis = -1;    // bis hier (einschließlich) ist der Kandidat zulässig
        qsizetype s = a.suchAb;
        while (s < grenze) {
            const qsizetype stelle = QStringView(text).sliced(s, grenze - s).indexOf(QLatin1Char('.'));
            if (stelle < 0)
                break;
            const qsizetype d = s + stelle;
            qsizetype lauf = 0;
            while (d + 1 + lauf < grenze && EndungsZeichen(text[d + 1 + lauf]))
                ++lauf;
            s = d + 1 + lauf;
            if (fortschritt)
                fortschritt(std::min<qint64>(s + 1, text.size()));
            // Ein Punkt ohne Buchstaben oder Ziffern dahinter (ein Satzende)
            // beendet keinen Namen.
            if (lauf == 0)
                continue;
            const qsizetype ende = d + lauf;
            // Der längere Kandidat ist zulässig, wenn es der kürzere war und das
            // neue Stück (mit seinem Nachbarn davor, wegen doppelter Trenner)
            // es auch ist: so bleibt die Suche linear.
            const qsizetype von = geprüftBis < 0 ? a.anfang : geprüftBis;
            if (!PfadZulässig(QStringView(text).sliced(von, ende - von + 1)))
                break;
            geprüftBis = ende;
            if (a.gültig) {
                letzterPunkt = d;
                letzterLauf = lauf;
            }
        }
        if (letzterPunkt >= 0) {
            const qsizetype länge = EndungWählen(text, a.anfang, letzterPunkt, letzterLauf, endungen);
            namen.append(text.mid(a.anfang, letzterPunkt + länge - a.anfang + 1));
        }
    }
    return namen;
}

namespace {

struct PlaylistZeile {
    QString text;
    qsizetype nächsteAb;  // wo die nächste Zeile beginnt (ab 0)
};

// CR LF, LF und CR beenden eine Zeile gleichermaßen.
QList<PlaylistZeile> ZeilenMitPosition(const QString& text)
{
    QList<PlaylistZeile> zeilen;
    qsizetype anfang = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        const QString zeile = text.mid(anfang, i - anfang);
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        zeilen.append({zeile, i + 1});
        anfang = i + 1;
    }
    if (anfang < n)
        zeilen.append({text.mid(anfang), n});
    return zeilen;
}

} // namespace

QStringList PlaylistZeilen(const QString& text)
{
    QStringList zeilen;
    for (const PlaylistZeile& z : ZeilenMitPosition(text))
        zeilen.append(z.text);
    return zeilen;
}

namespace {

// Die Schritte nach dem Sammeln, für beide Importe gleich: Prüfliste, die
// Namen vormerken und übernehmen, Ergebnisliste, Statusmeldung.
bool ImportAbschließen(Programm& p, qint32 vorher, bool listeAktualisieren, bool markieren, bool zusammenfassung)
{
    QList<ImportZeile>& zeilen = p.importe.zeilen;
    const auto hinzugefügt = [&] { return p.index.IndexAnzahl - vorher; };
    bool hinzufügen = !zeilen.isEmpty();
    if (hinzufügen && zusammenfassung && p.importe.ZusammenfassungZeigen) {
        const std::optional<double> tag = AlsZahl(p.importe.ZusammenfassungZeigen());
        hinzufügen = !(tag && *tag == 0);
    }
    if (hinzufügen) {
        const LaufwerkeEinmalLesen laufwerke(p);
        FortschrittZeigenStarten(p, zeilen.size(), true, true, true, QStringLiteral("Datei lesen..."));
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            // Die Prüfliste kann die Namen korrigiert haben: es zählt ihr Text.
            const QString name = zeilen[i].dateiname;
            if (!FortschrittZeigen(p, i + 1, name)) {
                DateiListeHinzuBeenden(p);
                if (listeAktualisieren && hinzugefügt() > 0) {
                    ListeAktualisieren(p, 0);
                    if (markieren)
                        NeueInListeMarkieren(p, hinzugefügt());
                }
                p.ui.StatusAnzeigen(abgebrochenText, 0);
                return false;
            }
            DateienZumIndexHinzufügen(p, name, p.einstellungen.intEinstellungenHinzufügenKeineDoppelten, 1);
        }
        DateiListeHinzuBeenden(p);
        FortschrittZeigenBeenden(p);
    }
    if (listeAktualisieren && hinzugefügt() > 0) {
        ListeAktualisieren(p, 0);
        if (markieren)
            NeueInListeMarkieren(p, hinzugefügt());
    }
    p.ui.StatusAnzeigen(QString::number(hinzugefügt()) + QStringLiteral(" Datei(en) hinzugefügt"), 750);
    return true;
}

// Die Endungen der Dateitypen des offenen Index, ohne "*".
QStringList EingetrageneEndungen(const Programm& p)
{
    QStringList endungen;
    for (const QString& schlüssel : p.indexOptionen.DateitypSchlüssel) {
        const qsizetype gleich = schlüssel.indexOf(QLatin1Char('='));
        if (gleich > 0 && QStringView(schlüssel).left(gleich) != u"*")
            endungen.append(schlüssel.left(gleich));
    }
    return endungen;
}

QString NichtDaText(const QString& pfad)
{
    return QStringLiteral("Die Datei '") + pfad + QStringLiteral("' existiert nicht.");
}

// Eine Zeile, die eine Adresse "file:…" ist, wie andere Programme Dateien in
// Playlisten und Dateilisten schreiben.
bool IstDateiAdresse(QStringView zeile)
{
    return zeile.startsWith(u"file:", Qt::CaseInsensitive);
}

// Der Pfad einer Datei dieses Rechners zu einer "file:"-Adresse, mit
// aufgelösten %-Zeichen; nullopt für jede andere Adresse.
std::optional<QString> DateiAdressePfad(const QUrl& url)
{
    // Nur Dateien dieses Rechners: eine Adresse mit fremdem Rechnernamen
    // ergäbe "//rechner/pfad", unter Linux ein lokaler Pfad, den sie nicht meint.
    if (!url.isLocalFile())
        return std::nullopt;
    const QString rechner = url.host();
    if (!rechner.isEmpty() && rechner.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString pfad = url.path(QUrl::FullyDecoded);
    // "file:////m/a" nennt unter Linux dieselbe Datei wie "/m/a"; mit zwei
    // Schrägstrichen am Anfang läse sie jeder als Rechnernamen.
    while (pfad.startsWith(QLatin1String("//")))
        pfad.remove(0, 1);
    // Ein NUL ("%00") kann in keinem Linux-Pfad stehen.
    if (!pfad.startsWith(QLatin1Char('/')) || pfad.contains(QChar(0)))
        return std::nullopt;
    return pfad;
}

// Die Namen eines Texts in ihrer Reihenfolge: eine Zeile, die eine
// "file:"-Adresse ist (eine gesicherte Dateiliste), nennt ihre Datei ganz;
// der Text zwischen solchen Zeilen geht durch die Namenssuche.
QStringList NamenUndAdressenSuchen(const QString& text, const std::function<void(qint64)>& fortschritt,
                                   const QStringList& endungen)
{
    QStringList namen;
    qsizetype stückAnfang = 0;
    const auto stückDurchsuchen = [&](qsizetype ende) {
        if (ende <= stückAnfang)
            return;
        const qsizetype versatz = stückAnfang;
        namen += DateinamenSuchen(
            text.mid(versatz, ende - versatz),
            [&](qint64 wert) {
                if (fortschritt)
                    fortschritt(versatz + wert);
            },
            endungen);
    };
    qsizetype zeilenAnfang = 0;
    for (const PlaylistZeile& z : ZeilenMitPosition(text)) {
        if (IstDateiAdresse(z.text)) {
            stückDurchsuchen(zeilenAnfang);
            if (const std::optional<QString> pfad = DateiAdressePfad(QUrl(z.text)))
                namen.append(*pfad);
            if (fortschritt)
                fortschritt(z.nächsteAb);
            stückAnfang = z.nächsteAb;
        }
        zeilenAnfang = z.nächsteAb;
    }
    stückDurchsuchen(text.size());
    return namen;
}

} // namespace

bool DateiMitDateinamenLesen(Programm& p, const QString& quelle, bool ausDatei, bool listeAktualisieren,
                             bool markieren, bool zusammenfassung)
{
    ArbeitslisteLeeren leeren{p};
    p.importe.zeilen.clear();
    const qint32 vorher = p.index.IndexAnzahl;
    QString text = quelle;
    if (ausDatei) {
        if (!DateiExistiert(quelle)) {
            p.ui.Meldung(NichtDaText(quelle), MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
            return false;
        }
        if (DateiGröße(quelle) > großeDatei) {
            const Antwort a = p.ui.Meldung(
                QStringLiteral("Die Datei '") + quelle
                    + QStringLiteral("' ist größer als 1 Megabyte.\nDas Laden könnte eine längere Zeit dauern.\n\n"
                                     "Möchten Sie diese Datei trotzdem lesen?"),
                MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
            if (a != Antwort::Ja)
                return false;
        }
        const std::optional<QString> inhalt = TextDateiLesen(p, quelle);
        if (!inhalt)
            return false;
        text = *inhalt;
    }

    FortschrittZeigenStarten(p, text.size(), false, true, false, QStringLiteral("Datei lesen..."));
    HinzufügenVorbereiten(p);
    const QStringList namen = NamenUndAdressenSuchen(
        text, [&p](qint64 wert) { FortschrittZeigen(p, wert, QStringLiteral("-")); }, EingetrageneEndungen(p));
    for (const QString& name : namen)
        p.importe.zeilen.append({name, ExistiertText(name)});
    FortschrittZeigenBeenden(p);

    return ImportAbschließen(p, vorher, listeAktualisieren, markieren, zusammenfassung);
}

QList<PlaylistEintrag> PlaylistEinträge(const QString& text, bool pls)
{
    static const QRegularExpression plsEintrag(QStringLiteral("^File[0-9]+="),
                                                QRegularExpression::CaseInsensitiveOption);
    QList<PlaylistEintrag> einträge;
    for (const PlaylistZeile& z : ZeilenMitPosition(text)) {
        QString zeile = z.text;
        if (pls) {
            // Nur die "File<n>="-Zeilen nennen Dateien; Titel, Längen und der Kopf nicht.
            const QRegularExpressionMatch m = plsEintrag.match(zeile);
            if (!m.hasMatch())
                continue;
            zeile = zeile.mid(m.capturedLength());
        }
        if (zeile.size() < 5 || zeile.startsWith(QLatin1Char('#')))
            continue;
        einträge.append({zeile, z.nächsteAb});
    }
    return einträge;
}

namespace {

// Der Pfad zu einer Zeile der Playliste: absolute Zeilen, wie sie sind, eine
// "file:"-Adresse als ihr Pfad; relative zum Ordner der Playliste, sonst zur
// Wurzel ihres Laufwerks, ohne ".", ".." und doppelte Trenner, so dass jede
// Datei einen Pfad hat, wie sie auch genannt ist. Eine Zeile aus Windows
// ("Musik\a.mp3"), die es so nicht gibt, gilt auch mit "/" als Trenner.
// nullopt: keine Datei zu finden.
std::optional<QString> PlaylistPfad(const QString& zeile, const QString& ordner, const QString& laufwerk)
{
    if (IstDateiAdresse(zeile))
        return DateiAdressePfad(QUrl(zeile));
    if (zeile.startsWith(QLatin1Char('/')) || zeile[1] == QLatin1Char(':'))
        return zeile;
    QStringList formen{zeile};
    if (zeile.contains(QLatin1Char('\\'))) {
        QString umgestellt = zeile;
        umgestellt.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // "\Musik\a.mp3" meint die Wurzel: ohne doppelten Trenner anhängen.
        while (umgestellt.startsWith(QLatin1Char('/')))
            umgestellt.remove(0, 1);
        if (!umgestellt.isEmpty())
            formen.append(umgestellt);
    }
    for (const QString& form : std::as_const(formen)) {
        for (const QString& basis : {ordner, laufwerk}) {
            const QString pfad = GanzerPfadIn(basis, form);
            if (DateiExistiert(pfad))
                return pfad;
        }
    }
    return std::nullopt;
}

} // namespace

bool PlaylistLesen(Programm& p, const QString& pfad, bool listeAktualisieren, bool markieren, bool zusammenfassung)
{
    ArbeitslisteLeeren leeren{p};
    p.importe.zeilen.clear();
    if (!DateiExistiert(pfad)) {
        p.ui.Meldung(NichtDaText(pfad), MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
        return false;
    }
    const qint32 vorher = p.index.IndexAnzahl;
    // Mit "/" am Ende: auch eine Playliste in der Wurzel hat so ihren Ordner.
    const QString ordner = pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    // Das "Laufwerk" der Playliste ist der Einhängepunkt, der sie enthält.
    QString laufwerk = LaufwerkLesen(pfad).laufwerk;
    if (laufwerk.isEmpty())
        laufwerk = QStringLiteral("/");
    const bool pls = DateiEndung(pfad).compare(QLatin1String(".pls"), Qt::CaseInsensitive) == 0;

    const std::optional<QString> text = TextDateiLesen(p, pfad);
    if (!text)
        return false;
    FortschrittZeigenStarten(p, text->size(), false, true, false, QStringLiteral("Playliste lesen..."));
    HinzufügenVorbereiten(p);
    for (const PlaylistEintrag& e : PlaylistEinträge(*text, pls)) {
        if (const std::optional<QString> gefunden = PlaylistPfad(e.text, ordner, laufwerk))
            p.importe.zeilen.append({*gefunden, ExistiertText(*gefunden)});
        FortschrittZeigen(p, e.nächsteAb, QStringLiteral("-"));
    }
    DateiListeHinzuBeenden(p);
    FortschrittZeigenBeenden(p);

    return ImportAbschließen(p, vorher, listeAktualisieren, markieren, zusammenfassung);
}

Feld<QString> DateilisteLesen(const QMimeData& daten)
{
    Feld<QString> pfade;
    if (!daten.hasUrls())
        return pfade;
    for (const QUrl& url : daten.urls()) {
        if (const std::optional<QString> pfad = DateiAdressePfad(url))
            pfade.anhängen(*pfad);
    }
    return pfade;
}

bool ZwischenablageEinfügen(Programm& p, const QMimeData* daten)
{
    // Die Dateiliste bringt ganze Pfade: sie gelten, wie sie sind, ohne die
    // Namenssuche, die in freiem Text nach Namen sucht.
    const Feld<QString> pfade = daten ? DateilisteLesen(*daten) : Feld<QString>();
    if (pfade.leer()) {
        p.ui.Meldung(QStringLiteral("Die Zwischenablage enthält keine Dateien."), MeldungsSymbol::Information);
        return true;
    }
    ArbeitslisteLeeren leeren{p};
    p.importe.zeilen.clear();
    const qint32 vorher = p.index.IndexAnzahl;
    HinzufügenVorbereiten(p);
    for (const QString& pfad : pfade)
        p.importe.zeilen.append({pfad, ExistiertText(pfad)});
    return ImportAbschließen(p, vorher, true, true, true);
}

bool DragDrop(Programm& p, const QMimeData& daten)
{
    // Mitten in einem Speichern, das auf die Sperre des Ordners wartet,
    // änderten neue Einträge den Index, den es eben schrieb; mitten in einem
    // Laden kämen sie in den leeren Index, den es gleich ersetzt.
    if (p.index.IndexBeschäftigt())
        return false;
    const Feld<QString> pfade = DateilisteLesen(daten);
    if (pfade.leer())
        return true;
    // Einmal die Oberfläche zu Wort kommen lassen, damit das Ablegen sich
    // vor der langen Arbeit fertig zeichnet.
    p.ui.EreignisseVerarbeiten();
    DragDropVerarbeiten(p, pfade);
    if (p.importe.HauptfensterFokus)
        p.importe.HauptfensterFokus();
    return true;
}

void DragDropVerarbeiten(Programm& p, const Feld<QString>& pfade)
{
    const qint32 vorher = p.index.IndexAnzahl;
    const EinstellungenZustand& e = p.einstellungen;
    Feld<QString> dateien;
    for (const QString& pfad : pfade) {
        const QString endung = pfad.right(4);
        if (endung.compare(QLatin1String(".pls"), Qt::CaseInsensitive) == 0
            || endung.compare(QLatin1String(".m3u"), Qt::CaseInsensitive) == 0) {
            PlaylistLesen(p, pfad, false, false, cbool2(e.intEinstellungenHinzufügenZusammenfassungZeigen));
        } else if (OrdnerExistiert(pfad)) {
            QString ordner = pfad;
            EinfachOrdnerHinzufügen(p, ordner,
                { .statusMeldung = true, .unterordner = e.intEinstellungenHinzufügenUnterordner == 1 });
        } else if (DateiExistiert(pfad)) {
            dateien.anhängen(pfad);
        }
    }
    if (!dateien.leer())
        EinfachDateiHinzufügen(p, dateien, {});

    const qint32 hinzugefügt = p.index.IndexAnzahl - vorher;
    if (hinzugefügt > 0)
        ListeNachführen(p, true, true, hinzugefügt);
    p.ui.StatusAnzeigen(QString::number(hinzugefügt) + QStringLiteral(" Datei(en) hinzugefügt"), 750);
}

QString DateitypFilter(const IndexOptionen& o)
{
    QStringList muster;
    for (const QString& schlüssel : o.DateitypSchlüssel) {
        const qsizetype gleich = schlüssel.indexOf(QLatin1Char('='));
        if (gleich < 0 || schlüssel.mid(gleich + 1, 1) != QLatin1String("1"))
            continue;
        const QString endung = schlüssel.left(gleich);
        if (endung == QLatin1String("*"))
            continue;
        muster.append(QStringLiteral("*.") + endung);
    }
    if (muster.isEmpty())
        return {};
    return QStringLiteral("Unterstützte Dateiformate (") + muster.join(QLatin1Char(',')) + QStringLiteral(")|")
           + muster.join(QLatin1Char(';')) + QStringLiteral("|Alle Dateien (*.*)|*.*");
}

QString ImportNamenText(const Programm& p)
{
    QStringList namen;
    for (const ImportZeile& z : p.importe.zeilen)
        namen.append(z.dateiname);
    return namen.join(QStringLiteral("\r\n"));
}

namespace {

QString NameNachLetztemTrenner(const QString& pfad)
{
    return pfad.mid(std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\'))) + 1);
}

} // namespace

void NichtGefundeneDateienSuchen(Programm& p, const std::function<QString()>& ordnerFragen,
                                 const std::function<void(bool)>& bitteWarten)
{
    QList<ImportZeile>& zeilen = p.importe.zeilen;
    const auto warten = [&](bool an) {
        if (bitteWarten)
            bitteWarten(an);
    };
    qint32 nichtGefunden = 0;
    qint32 korrigiert = 0;
    bool gesucht = false;
    for (ImportZeile& z : zeilen) {
        if (ImportDateiExistiert(z.dateiname))
            continue;
        ++nichtGefunden;
        if (!gesucht) {
            gesucht = true;
            const QString ordner = ordnerFragen ? ordnerFragen() : QString();
            if (ordner.isEmpty())
                return;
            warten(true);
            GefundeneDateiMerken(p, QString(), 1);
            QString suchOrdner = ordner;
            if (DateienSuchenAPI(p, suchOrdner, Feld<QString>{QString()}, 1, 0) == 0) {
                warten(false);
                return;
            }
            if (p.gefundeneDateien.anzahl == 0) {
                warten(false);
                p.ui.Meldung(QStringLiteral("Es konnten keine Dateien in dem angegebenen Ordner gefunden werden."),
                             MeldungsSymbol::Information);
                return;
            }
        }
        // Der erste gefundene Pfad, der auf "/" und denselben Dateinamen endet,
        // gleich in welcher Schreibweise: Listen von anderen Rechnern nennen
        // "LIED.MP3" für "Lied.mp3". Der Name beginnt nach dem letzten "/" oder
        // "\": Listen von Windows-Rechnern nennen "C:\Musik\a.mp3".
        const QString name = QLatin1Char('/') + NameNachLetztemTrenner(z.dateiname);
        const GefundeneDateien& g = p.gefundeneDateien;
        const qint32 bis = std::min<qint32>(g.anzahl, qint32(g.liste.obergrenze()));
        for (qint32 i = 1; i <= bis; ++i) {
            if (g.liste[i].endsWith(name, Qt::CaseInsensitive)) {
                z.dateiname = g.liste[i];
                ++korrigiert;
                break;
            }
        }
    }
    for (ImportZeile& z : zeilen)
        z.existiert = ExistiertText(z.dateiname);
    GefundeneDateiMerken(p, QString(), 1);
    warten(false);
    p.ui.Meldung(QStringLiteral("Die Funktion wurde beendet.\n\n") + QString::number(nichtGefunden)
                     + QStringLiteral(" Dateien wurden nicht gefunden, davon wurden ") + QString::number(korrigiert)
                     + QStringLiteral(" korrigiert."),
                 MeldungsSymbol::Information);
}
