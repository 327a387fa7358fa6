#include "Umbenennen.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "formats/Medien.h"
#include "index/Listenpflege.h"
#include "index/Wechselmedien.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "platform/Verweise.h"
#include "search/Ergebnisliste.h"
#include "search/Feldvokabular.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using enum UmbenennenMethode;

// Ein Wert aus den Tags darf keinen Ordner anlegen und den Ordner nicht
// verlassen: ohne Trenner, ":" und Steuerzeichen; nur aus Punkten ("..") wird
// er leer.
QString WertFürPfad(const QString& wert)
{
    QString sauber;
    sauber.reserve(wert.size());
    for (const QChar z : wert) {
        const char16_t c = z.unicode();
        if (c == u'/' || c == u'\\' || c == u':' || c < 32 || (c >= 0x7F && c <= 0x9F))
            continue;
        sauber += z;
    }
    const bool nurPunkte = !sauber.isEmpty()
        && std::all_of(sauber.cbegin(), sauber.cend(), [](QChar z) { return z == QLatin1Char('.'); });
    return nurPunkte ? QString() : sauber;
}

// Nummer 52 "Dateiname oder -nummer falsch": ein neuer Pfad ohne brauchbaren Namen.
constexpr int fehlerNameFalsch = 52;

// Der Ordner der Datei mit "/" am Ende ("/" für die Wurzel); leer, wenn ihr
// Pfad kein ganzer ist (ein Eintrag aus einem anderen System).
QString OrdnerDerDatei(const QString& pfad)
{
    return pfad.startsWith(QLatin1Char('/')) ? pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1) : QString();
}

QString ImOrdner(const QString& pfad, const QString& name)
{
    return OrdnerDerDatei(pfad) + name;
}

// Der neue Pfad als ganzer, sauberer Pfad: ein Name ohne Ordner oder mit
// einem relativen gilt im Ordner der Datei, nie im Arbeitsordner des
// Programms, und "." und ".." sind aufgelöst, so dass der Index nur ganze
// Pfade hält. nullopt, wenn er keine Datei nennt (leer, "/", "." oder ".."
// am Ende) oder relativ ist zu einer Datei ohne ganzen Pfad.
std::optional<QString> GanzerPfad(const QString& alt, const QString& neu)
{
    const QString name = DateinameVonPfad(neu);
    if (name.isEmpty() || name == u"." || name == u"..")
        return std::nullopt;
    QString ganz = GanzerPfadNebenDatei(alt, neu);
    return ganz.isEmpty() ? std::nullopt : std::optional<QString>(std::move(ganz));
}

// Wie GanzerPfad; ohne ganzen Pfad mit der Meldung, die auch ein leerer Name
// beim Verschieben gibt.
std::optional<QString> GanzerPfadOderMeldung(Programm& p, const QString& alt, const QString& neu)
{
    std::optional<QString> ganz = GanzerPfad(alt, neu);
    if (!ganz)
        p.ui.Meldung(KopierFehlerText(p, alt, FehlerMitNummer(fehlerNameFalsch)), MeldungsSymbol::Ausrufezeichen);
    return ganz;
}

QString NameOhneEndung(const QString& pfad)
{
    return OhneEndung(DateinameVonPfad(pfad));
}

// Der Name ohne Endung (oder mit ganzerPfad der ganze Pfad), suchen durch ersetzen.
QString ErsetzterPfad(const QString& alt, const UmbenennenEingaben& e)
{
    if (e.option != 0)
        return TextErsetzen(alt, e.suchen, e.ersetzen);
    return ImOrdner(alt, TextErsetzen(NameOhneEndung(alt), e.suchen, e.ersetzen) + DateiEndung(alt));
}

QString SchreibweisePfad(const QString& alt, qint16 art)
{
    QString name = NameOhneEndung(alt);
    switch (art) {
    case 1: name = name.toLower(); break;
    case 2: name = Großbuchstaben(name); break;
    case 3: name = SchreibweiseAnpassen(name, true); break;
    case 4: name = SchreibweiseAnpassen(name, false); break;
    default: break;
    }
    return ImOrdner(alt, name + DateiEndung(alt));
}

// Der neue Pfad nach der Vorlage; nullopt, wenn keine Variable einen Wert
// bekam und der Benutzer es so nicht wollte.
std::optional<QString> VorlagenPfad(Programm& p, qint32 eintrag, const QString& vorlage)
{
    const QString alt = p.index.IndexPfade[eintrag];
    const QString gefüllt = VorlageFüllen(p, vorlage, eintrag);
    if (gefüllt == VorlageFüllen(p, vorlage, 0)) {
        const Antwort a = p.ui.Meldung(
            QStringLiteral("Das von Ihnen angegebene Format '") + vorlage
                + QStringLiteral("' konnte nicht in einen sinnvollen Dateinamen umgewandelt werden, da keine der "
                                 "Variablen durch Daten ersetzt werden konnten (Rückgabe war '")
                + gefüllt
                + QStringLiteral("').\nBitte fügen Sie der Datei über die Funktion 'Datei-Infos' die gewünschten "
                                 "Felder hinzu.\n\nMöchten Sie die Datei trotzdem umbenennen?"),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (a != Antwort::Ja)
            return std::nullopt;
    }
    // Eine Vorlage, die mit "/" beginnt, nennt einen ganzen Pfad; jede andere
    // gilt im Ordner der Datei.
    const bool absolut = vorlage.startsWith(QLatin1Char('/')) || vorlage.startsWith(QLatin1Char('\\'));
    const QString endung = DateiEndung(alt);
    if (absolut)
        return gefüllt + endung;
    QString relativ = gefüllt;
    while (relativ.startsWith(QLatin1Char('/')))
        relativ.remove(0, 1);
    return ImOrdner(alt, relativ + endung);
}

// Die gemeinsamen Schritte der umbenennenden Methoden.
bool UmbenennenAbschließen(Programm& p, qint32 eintrag, const QString& neu)
{
    const QString alt = p.index.IndexPfade[eintrag];
    std::optional<QString> ganz = GanzerPfadOderMeldung(p, alt, neu);
    if (!ganz)
        return false;
    QString& ziel = *ganz;
    QString meldung;
    // Ein anderes vorhandenes Ziel: fragen, nie ungefragt ersetzen.
    if (!DateiVerschieben(p, alt, ziel, 1, meldung, 0)) {
        if (!meldung.isEmpty())
            p.ui.Meldung(meldung, MeldungsSymbol::Ausrufezeichen);
        return false;
    }
    IndexZustand& x = p.index;
    x.IndexPfade[eintrag] = ziel;
    if (p.einstellungen.strEinstellungenMp3TagLesen.mid(2, 1) == QLatin1String("1"))
        x.IndexEintrag[eintrag].Datei_Wechselmedium = MediumKennungLesen(p, LaufwerkVonPfad(p, ziel), false);
    x.IndexGeändert = true;
    // Erst jetzt fragen: der Eintrag stimmt schon, während die Frage wartet.
    OrdnerLöschenFragen(p, PfadZurückgeben(alt));
    return true;
}

// Methoden 5 und 9: nur der gespeicherte Pfad ändert sich, die Infos kommen neu.
bool EintragNeuLesen(Programm& p, qint32 eintrag, const QString& eingabe, bool vorherLeeren)
{
    IndexZustand& x = p.index;
    const std::optional<QString> ganz = GanzerPfadOderMeldung(p, x.IndexPfade[eintrag], eingabe);
    if (!ganz)
        return false;
    const QString& neu = *ganz;
    x.IndexPfade[eintrag] = neu;
    if (vorherLeeren)
        x.IndexEintrag[eintrag] = p.konstanten.LeererEintrag;
    x.IndexGeändert = true;
    if (!DateiExistiert(neu)) {
        p.ui.Meldung(QStringLiteral("Die angegebene Datei '") + neu
                         + QStringLiteral("' existiert nicht.\nBitte ändern Sie den Listeneintrag nochmals, um einen "
                                          "gültigen Namen zu hinterlegen."),
                     MeldungsSymbol::Information);
        return true;
    }
    const QString lesen = p.einstellungen.strEinstellungenMp3TagLesen;
    if (lesen != QLatin1String("000")) {
        const bool dateiInfo = lesen.mid(2, 1) == QLatin1String("1");
        x.IndexEintrag[eintrag] = MedienInfosLesen(p, neu, x.IndexEintrag[eintrag], MedienMaske(lesen), false,
                                                   dateiInfo, dateiInfo, MedienLeseUmgebungAus(p));
    }
    return true;
}

std::optional<QString> DateinameErfragen(const UmbenennenEingaben& e, const QString& fensterTitel,
                                         const QString& titel, const QString& alt)
{
    if (!e.dateinameFragen)
        return std::nullopt;
    return e.dateinameFragen(DateinameFrage{fensterTitel, titel, alt});
}

QString LeereDateiPfad(const QString& pfad, const QString& neueEndung)
{
    return neueEndung.isEmpty() ? pfad : OhneEndung(pfad) + QLatin1Char('.') + neueEndung;
}

bool LeereDateiEinsetzen(Programm& p, qint32 eintrag, const QString& endung)
{
    IndexZustand& x = p.index;
    const QString pfad = x.IndexPfade[eintrag];
    switch (LeereDateiErstellen(pfad, endung, true)) {
    case LeereDateiErgebnis::ZielBelegt:
        p.ui.Meldung(QStringLiteral("Die Datei '") + pfad
                         + QStringLiteral("' kann nicht durch eine leere Datei ersetzt werden.\nDie Datei '")
                         + LeereDateiPfad(pfad, endung) + QStringLiteral("' existiert bereits."),
                     MeldungsSymbol::Ausrufezeichen);
        return false;
    case LeereDateiErgebnis::NichtGelöscht:
        p.ui.Meldung(QStringLiteral("Die Datei '") + pfad + QStringLiteral("' konnte nicht gelöscht werden."),
                     MeldungsSymbol::Ausrufezeichen);
        return false;
    case LeereDateiErgebnis::NichtErstellt:
        // Die Datei ist fort: ihr Eintrag wird geleert wie nach dem Erfolg.
        p.ui.Meldung(QStringLiteral("Die Datei '") + pfad
                         + QStringLiteral("' wurde gelöscht, die leere Datei '") + LeereDateiPfad(pfad, endung)
                         + QStringLiteral("' konnte aber nicht erstellt werden."),
                     MeldungsSymbol::Ausrufezeichen);
        break;
    case LeereDateiErgebnis::Erstellt: break;
    }
    // Der Pfad bleibt: er nennt die gelöschte Datei, nicht die leere.
    x.IndexEintrag[eintrag] = p.konstanten.LeererEintrag;
    x.IndexGeändert = true;
    return true;
}

}  // namespace

QString VorlageFüllen(const Programm& p, const QString& vorlage, qint32 eintrag)
{
    const FeldLeser roh = IndexFeldLeser(p);
    const FeldLeser sauber = [&roh](const QString& name, qint32 e) -> std::optional<QString> {
        std::optional<QString> wert = roh(name, e);
        if (wert)
            *wert = WertFürPfad(*wert);
        return wert;
    };
    QString pfad = DateinamenFormatieren(QString(vorlage).replace(QLatin1Char('\\'), QLatin1Char('/')), eintrag,
                                         sauber);
    // Ein leerer Wert zwischen zwei Ordnern lässt keinen leeren Ordnernamen.
    while (pfad.contains(QLatin1String("//")))
        pfad.replace(QLatin1String("//"), QLatin1String("/"));
    return pfad;
}

bool DateiNachKriterienUmbenennen(Programm& p, qint32 eintrag, const UmbenennenEingaben& e)
{
    IndexZustand& x = p.index;
    if (eintrag < 1 || eintrag > x.IndexAnzahl || !x.IndexPfade.gültig(eintrag) || !x.IndexEintrag.gültig(eintrag))
        return false;
    const QString alt = x.IndexPfade[eintrag];

    switch (e.methode) {
    case NachIndexFeldern: {
        const std::optional<QString> neu = VorlagenPfad(p, eintrag, e.vorlage);
        return neu && UmbenennenAbschließen(p, eintrag, *neu);
    }
    case ZeichenErsetzen: return UmbenennenAbschließen(p, eintrag, ErsetzterPfad(alt, e));
    case Fortlaufend:
        return UmbenennenAbschließen(p, eintrag, FortlaufendenDateinamen(alt, e.präfix, e.startzahl, e.suffix));
    case Manuell: {
        const std::optional<QString> neu =
            DateinameErfragen(e, QStringLiteral("Datei umbenennen"), QStringLiteral("datei umbenennen"), alt);
        return neu && UmbenennenAbschließen(p, eintrag, *neu);
    }
    case Schreibweise: return UmbenennenAbschließen(p, eintrag, SchreibweisePfad(alt, e.option));
    case EintragManuell: {
        const std::optional<QString> neu = DateinameErfragen(e, QStringLiteral("Listeneintrag ändern"),
                                                             QStringLiteral("listeneintrag ändern"), alt);
        return neu && EintragNeuLesen(p, eintrag, *neu, e.vorherLeeren);
    }
    case Endung: return UmbenennenAbschließen(p, eintrag, OhneEndung(alt) + QLatin1Char('.') + e.neueEndung);
    case Attribute: {
        QString meldung;
        if (!DateiAttributeSetzen(alt, e.schreibgeschützt, e.archiv, e.system, e.versteckt, meldung)) {
            p.ui.Meldung(meldung, MeldungsSymbol::Ausrufezeichen);
            return false;
        }
        x.IndexGeändert = true;
        return true;
    }
    case LeereDatei: return LeereDateiEinsetzen(p, eintrag, e.leereEndung);
    case EintragZeichenErsetzen: return EintragNeuLesen(p, eintrag, ErsetzterPfad(alt, e), e.vorherLeeren);
    }
    return false;
}

LeereDateiErgebnis LeereDateiErstellen(const QString& pfad, const QString& neueEndung, bool vorherLöschen)
{
    const QString ziel = LeereDateiPfad(pfad, neueEndung);
    // Auf einem Medium, das fehlt, gibt es nichts zu löschen, und die leere
    // Datei entstünde unter seinem leeren Ordner auf der Systemplatte.
    if (ZielLaufwerkPrüfen(PfadZurückgeben(ziel)))
        return LeereDateiErgebnis::NichtGelöscht;
    const QByteArray zielName = QFile::encodeName(ziel);
    // Ein Verweis unter dem alten Namen auf die Datei unter dem neuen ist
    // nicht sie: geleert würde sonst sein Ziel.
    const bool andererName = !DerselbeEintrag(pfad, ziel);
    // Eine andere Datei unter dem neuen Namen würde geleert: dann bleibt alles, wie es ist.
    struct stat st {};
    if (andererName && ::lstat(zielName.constData(), &st) == 0)
        return LeereDateiErgebnis::ZielBelegt;
    if (vorherLöschen && !DateiLöschen(pfad))
        return LeereDateiErgebnis::NichtGelöscht;
    // Ein neuer Name wird nur neu angelegt. Die Datei selbst darf geleert
    // werden, aber nur als gewöhnliche Datei unter dem Namen selbst: einem
    // Verweis dort wird nicht gefolgt (er leerte sonst sein Ziel, wo immer es
    // liegt), und eine Pipe oder ein Gerät hält das Öffnen nicht auf und
    // wird nicht angerührt.
    const bool neu = andererName || vorherLöschen;
    const int art = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (neu ? O_EXCL : 0);
    const Fd datei(::open(zielName.constData(), art, 0666));
    if (datei.fd < 0)
        return LeereDateiErgebnis::NichtErstellt;
    if (!neu && (::fstat(datei.fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(datei.fd, 0) != 0))
        return LeereDateiErgebnis::NichtErstellt;
    return LeereDateiErgebnis::Erstellt;
}

namespace {
std::function<void(const QString&)> attributeHaken;
}  // namespace

void AttributeHakenSetzen(std::function<void(const QString& pfad)> haken)
{
    attributeHaken = std::move(haken);
}

bool DateiAttributeSetzen(const QString& pfad, bool schreibgeschützt, bool archiv, bool system, bool versteckt,
                          QString& meldung)
{
    // Archiv, System und Versteckt kennt ein Linux-Dateisystem nicht.
    (void)archiv;
    (void)system;
    (void)versteckt;
    meldung.clear();
    // Die Datei wird einmal gefunden und nur über diesen Deskriptor
    // geändert: ein Name, den ein anderer Benutzer inzwischen gegen einen
    // Verweis getauscht hat, lenkt die Rechte nicht auf eine andere Datei.
    // Einem Verweis unter dem Namen folgt es nur, wenn er dem Benutzer des
    // Programms oder dem Besitzer seines Ziels gehört; sonst nähme etwa root
    // jeder Datei des Systems den Schreibschutz, auf die ein Benutzer in
    // seinem Ordner verweist. O_PATH öffnet kein Gerät und keine Pipe und
    // braucht kein Leserecht (auch eine Datei ohne Leserecht, die dem
    // Benutzer gehört, verliert ihren Schreibschutz); geändert wird über
    // /proc/self/fd, da fchmod O_PATH nicht nimmt.
    const VerweisWeg weg = VerweiseVerfolgen(pfad);
    Fd datei;
    struct stat st {};
    int fehler = weg.fehler;
    if (fehler == 0) {
        datei.fd = ::open(QFile::encodeName(weg.ziel).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (datei.fd < 0 || ::fstat(datei.fd, &st) != 0)
            fehler = errno;
        // Kam nach dem Gehen der Kette ein Verweis an das Ende, ist es nicht
        // mehr die Datei, deren Weg geprüft wurde.
        else if (S_ISLNK(st.st_mode))
            fehler = ELOOP;
    }
    if (fehler == 0) {
        if (const VerweisWeg::Glied* fremd = FremderVerweis(weg, st.st_uid)) {
            meldung = QStringLiteral("Die Datei-Attribute der Datei '") + pfad
                + QStringLiteral("' wurden nicht gesetzt.\n") + FremderVerweisText(weg, *fremd);
            return false;
        }
        if (attributeHaken)
            attributeHaken(pfad);
        const mode_t alt = st.st_mode & 07777;
        const mode_t neu = schreibgeschützt ? (alt & ~mode_t(0222)) : (alt | S_IWUSR);
        if (neu != alt)
            fehler = RechteÜberDeskriptorSetzen(datei.fd, neu);
    }
    if (fehler == 0)
        return true;
    const Fehler f = FehlerAusErrno(fehler);
    meldung = QStringLiteral("Die Datei-Attribute der Datei '") + pfad
        + QStringLiteral("' konnten nicht gesetzt werden.\n") + f.beschreibung + QStringLiteral(" (Fehlernummer ")
        + QString::number(f.nummer) + QLatin1Char(')');
    return false;
}

UmbenennenLauf UmbenennenAusführen(Programm& p, const Feld<qint32>& einträge, const UmbenennenEingaben& e)
{
    const LaufwerkeEinmalLesen laufwerke(p);
    UmbenennenLauf lauf;
    const qsizetype anzahl = einträge.obergrenze();
    FortschrittZeigenStarten(p, anzahl, true, true, false, QStringLiteral("Benenne Dateien um"));
    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
    for (qsizetype n = 1; n <= anzahl; ++n) {
        const qint32 eintrag = einträge[n];
        if (e.methode != EintragManuell) {
            const NichtVerfügbarAntwort verfügbar = DateiNichtVerfügbarPrüfen(p, eintrag, true);
            if (verfügbar == NichtVerfügbarAntwort::Abbrechen)
                break;
            if (verfügbar == NichtVerfügbarAntwort::Überspringen) {
                lauf.bisZumEnde = n == anzahl;
                continue;
            }
        }
        // Nur eine Antwort auf die Frage nach einer vorhandenen Datei in
        // diesem Schritt setzt die Wahl.
        p.VerschiebenWahl = {};
        if (DateiNachKriterienUmbenennen(p, eintrag, e)) {
            ++lauf.geändert;
        } else if (p.VerschiebenWahl == DateiExistiertWahl::Abbrechen) {
            // Abgebrochen, nicht gescheitert: der Lauf endet ohne Frage, was
            // schon umbenannt ist, bleibt es.
            break;
        } else if (n < anzahl
                   && p.ui.Meldung(QStringLiteral("Möchten Sie mit der nächsten Datei fortfahren?"),
                                   MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein) != Antwort::Ja) {
            break;
        }
        lauf.bisZumEnde = n == anzahl;
        if (!FortschrittZeigen(p, n, QString()))
            break;
    }
    // Gezählt wird, was sich geändert hat, nicht was versucht wurde.
    if (lauf.bisZumEnde)
        p.ui.StatusAnzeigen(QString::number(lauf.geändert) + QStringLiteral(" Dateien wurden umbenannt/geändert."), 750);
    FortschrittZeigenBeenden(p);
    if (anzahl > 0 && p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor == 1) {
        AuswahlZeilenAktualisieren(p, p.ergebnisliste, einträge, anzahl);
        // Die Beschreibung über der Liste nennt Namen und Ordner der gewählten
        // Datei: sie folgt dem neuen Pfad wie die Zeile. Die neue Suche
        // (ListeAktualisieren) frischt sie selbst auf.
        if (p.ergebnisliste.auswahlAnzeigen)
            p.ergebnisliste.auswahlAnzeigen();
    } else {
        ListeAktualisieren(p, 0);
    }
    return lauf;
}
