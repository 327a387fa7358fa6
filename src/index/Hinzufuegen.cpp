#include "Hinzufuegen.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "formats/Medien.h"
#include "index/Dateisuche.h"
#include "index/HinzufuegenDoppelte.h"
#include "index/IndexLaden.h"
#include "index/Listenpflege.h"
#include "index/Wechselmedien.h"
#include "platform/Laufwerke.h"
#include "platform/UiPort.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"
#include "search/SuchZustand.h"

#include <QDir>

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

namespace {

const QString abgebrochenText = QStringLiteral("Hinzufügen abgebrochen");

void Abgebrochen(Programm& p)
{
    p.ui.StatusAnzeigen(abgebrochenText, 0);
}

// Nach einem Abbruch: was angenommen war, kommt in den Index und in die Liste.
void NachAbbruch(Programm& p, bool liste, bool markieren, qint32 hinzugefügt)
{
    DateiListeHinzuBeenden(p);
    if (liste && hinzugefügt > 0) {
        ListeAktualisieren(p, 0);
        if (markieren)
            NeueInListeMarkieren(p, hinzugefügt);
    }
    Abgebrochen(p);
}

} // namespace

bool PfadZulässig(QStringView pfad)
{
    for (const char* doppelt : {"//", "/\\", "\\\\", "\\/"}) {
        if (pfad.contains(QLatin1String(doppelt)))
            return false;
    }
    for (const QChar zeichen : pfad) {
        const char16_t c = zeichen.unicode();
        const bool steuerzeichen = (c < 32 && c != 8 && c != 9 && c != 10 && c != 13) || (c >= 0x7f && c <= 0x9f);
        if (steuerzeichen || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            return false;
    }
    return true;
}

// Die Ergebnisliste nach dem Hinzufügen. Zeigt sie den ganzen Index (leerer
// Suchtext), kommen die neuen Zeilen einfach ans Ende, statt neu zu suchen.
void ListeNachführen(Programm& p, bool liste, bool markieren, qint32 hinzugefügt)
{
    ErgebnisListe& l = p.ergebnisliste;
    if (liste && hinzugefügt > 0) {
        const QString suchtext = p.suche.SuchtextLesen ? p.suche.SuchtextLesen() : QString();
        const bool suchfeldAktiv = !p.suche.SuchfeldAktiv || p.suche.SuchfeldAktiv();
        if (suchtext.isEmpty() && suchfeldAktiv) {
            const qint32 erster = p.index.IndexAnzahl - hinzugefügt + 1;
            QList<qint32> zeilen = l.Zeilen();
            zeilen.reserve(zeilen.size() + hinzugefügt);
            for (qint32 e = erster; e <= p.index.IndexAnzahl; ++e)
                zeilen << e;
            l.ZeilenSetzen(zeilen);
            ListeZeilenAktualisieren(p, l, erster, p.index.IndexAnzahl);
        } else {
            ListeAktualisieren(p, 0);
        }
        if (markieren)
            NeueInListeMarkieren(p, hinzugefügt);
        if (l.dateiAnzahlAnzeigen)
            l.dateiAnzahlAnzeigen();
        AuswahlErmitteln(p, l);
    }
    if (l.auswahlAnzeigen)
        l.auswahlAnzeigen();
}

namespace {

void Hinzugefügt(Programm& p, bool status, qint32 hinzugefügt)
{
    if (status)
        p.ui.StatusAnzeigen(QString::number(hinzugefügt) + QStringLiteral(" Datei(en) hinzugefügt"), 750);
}

qint16 OrdnerHinzufügenAblauf(Programm& p, QString& ordner, const HinzufügenSchalter& s, const QString& zielordner,
    const QString& nichtBei, const std::function<bool()>& zielordnerErlaubt);
qint16 DateiHinzufügenAblauf(Programm& p, const Feld<QString>& pfade, const HinzufügenSchalter& s);

} // namespace

void HinzufügenVorbereiten(Programm& p)
{
    VorgemerkteDateien& v = p.vorgemerkteDateien;
    v.anzahl = 0;
    PrüfungenVerwerfen(v);
}

namespace {

// DateienZumIndexHinzufügen; schonGefunden: der Aufrufer hat die Datei eben
// mit DateiExistiertImDurchgang gefunden.
qint16 Vormerken(Programm& p, const QString& pfad, qint16 doppelte, qint16 typ, bool schonGefunden)
{
    // Der Index hält nur ganze Pfade: ein relativer hinge vom Arbeitsordner ab.
    if (!pfad.startsWith(QLatin1Char('/')))
        return 0;
    try {
        // Die Titel einer Audio-CD sind gedachte Dateien ohne Dateisystem.
        // Eine gewöhnliche Datei ist kein Ordner: nur sonst braucht es den
        // zweiten Blick.
        const bool datei = schonGefunden || DateiExistiertImDurchgang(p, pfad);
        if (!datei && (!AudioCDTrackExistiert(p, pfad) || OrdnerExistiert(pfad)))
            return 0;
        if (typ == 1 && DateitypPrüfen(p, pfad, 0, 0, 0, -1) != -1)
            return 0;
        if (doppelte == 1 && DoppeltMöglich(p, pfad)) {
            const QString laufwerk = LaufwerkVonPfad(p, pfad);
            WechselmediumVergleichenStarten(p, laufwerk);
            if (SchonDa(p, pfad, laufwerk))
                return 0;
        }

        // Wie MedienLeserFürIndex, nur dass die Datei, die eben als Datei
        // gefunden wurde, nicht noch einmal gesucht wird.
        const QString& lesen = p.einstellungen.strEinstellungenMp3TagLesen;
        const bool dateiInfo = lesen.size() >= 3 && lesen[2] == u'1';
        MedienLeseUmgebung umgebung = MedienUmgebungFürIndex(p);
        umgebung.DateiVorhanden = [&p, &pfad, datei](const QString& d) {
            return (datei && d == pfad) || DateiOderTrackExistiert(p, d);
        };
        IndexEintrag eintrag = MedienInfosLesen(
            p, pfad, p.konstanten.LeererEintrag, MedienMaske(lesen), false, dateiInfo, dateiInfo, umgebung);

        VorgemerkteDateien& v = p.vorgemerkteDateien;
        const qint32 neu = v.anzahl + 1;
        if (v.anzahl == 0 || neu > v.pfade.obergrenze() || neu > v.einträge.obergrenze()) {
            // Der erste eines Durchgangs bekommt 1000 Plätze, danach wächst es
            // um das, was es hat (mindestens 1000): bei vielen Dateien wird so
            // nicht immer wieder alles Vorgemerkte umgezogen.
            const qsizetype plätze
                = v.anzahl == 0 ? std::max<qsizetype>(1000, neu) : qsizetype(neu) + std::max<qsizetype>(1000, neu);
            v.pfade.dimensionieren(plätze, v.anzahl > 0);
            v.einträge.dimensionieren(plätze, v.anzahl > 0);
        }
        v.pfade[neu] = pfad;
        v.einträge[neu] = std::move(eintrag);
        v.anzahl = neu;
        if (const std::optional<Ort> ort = OrtVon(pfad))
            v.orte.insert(*ort, neu);
        return -1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

} // namespace

qint16 DateienZumIndexHinzufügen(Programm& p, const QString& pfad, qint16 doppelte, qint16 typ)
{
    return Vormerken(p, pfad, doppelte, typ, false);
}

void DateiListeHinzuBeenden(Programm& p)
{
    VorgemerkteDateien& v = p.vorgemerkteDateien;
    IndexZustand& x = p.index;
    const qint32 anzahl = std::min<qint32>(v.anzahl, qint32(std::min(v.pfade.obergrenze(), v.einträge.obergrenze())));
    if (anzahl > 0) {
        x.IndexGeändert = true;
        IndexFelderFürVorgemerkte(x, anzahl);
        for (qint32 i = 1; i <= anzahl; ++i) {
            x.IndexPfade[x.IndexAnzahl + i] = std::move(v.pfade[i]);
            x.IndexEintrag[x.IndexAnzahl + i] = std::move(v.einträge[i]);
            x.IndexTreffer[x.IndexAnzahl + i] = 0;
        }
        x.IndexAnzahl += anzahl;
    }
    v.pfade = {};
    v.einträge = {};
    PrüfungenVerwerfen(v);
}

qint16 EinfachOrdnerHinzufügen(Programm& p, QString& ordner, const HinzufügenSchalter& schalter,
    const QString& zielordner, const QString& nichtBei, const std::function<bool()>& zielordnerErlaubt)
{
    try {
        return OrdnerHinzufügenAblauf(p, ordner, schalter, zielordner, nichtBei, zielordnerErlaubt);
    } catch (const std::bad_alloc&) {
        // Das Hauptfenster soll danach wieder bedienbar sein.
        FortschrittZeigenBeenden(p);
        return 0;
    }
}

qint16 EinfachDateiHinzufügen(Programm& p, const Feld<QString>& pfade, const HinzufügenSchalter& schalter)
{
    try {
        return DateiHinzufügenAblauf(p, pfade, schalter);
    } catch (const std::bad_alloc&) {
        FortschrittZeigenBeenden(p);
        return 0;
    }
}

namespace {

// Wie die Suche nach den Dateien eines Ordners ausging.
enum class OrdnerSuche { Gefunden, Beendet, Abgebrochen };

void OhneDateienAbbrechen(Programm& p)
{
    GefundeneDateiMerken(p, QString(), 1);
    FortschrittZeigenBeenden(p);
    Abgebrochen(p);
}

// Eine Daten-CD oder -DVD hat ein Dateisystem: gewählt wird ihr Laufwerk
// ("/dev/sr0"), hinzugefügt der Ordner, in dem der Desktop sie eingehängt
// hat. Ohne Medium, oder nicht eingehängt, bleibt das Laufwerk stehen, und
// der Ordner fehlt.
void LaufwerkDurchOrdnerErsetzen(Programm& p, QString& ordner)
{
    const QString gerät = QDir::cleanPath(ordner);
    if (!GerätIstOptisch(gerät))
        return;
    if (const QString ort = EinhängeortVonGerät(p, gerät); !ort.isEmpty())
        ordner = ort;
}

// Sucht die Dateien des Ordners nach p.gefundeneDateien. "Beendet": der
// Ordner fehlt, schon gemeldet.
OrdnerSuche OrdnerDurchsuchen(Programm& p, QString& ordner, bool unterordner, bool audioCD)
{
    // Ohne Balken, solange die Zahl der Dateien nicht feststeht.
    FortschrittZeigenStarten(p, 0, true, false, true, QStringLiteral("Durchsuche Ordner"));
    FortschrittZeigen(p, 0, QString());
    GefundeneDateiMerken(p, QString(), 1);

    // Eine Audio-CD ist kein Ordner im Dateisystem, hat aber ihre Titel.
    if (!audioCD && !OrdnerExistiert(ordner)) {
        p.ui.Meldung(QStringLiteral("Beim Hinzufügen des Ordners '") + ordner
                + QStringLiteral("' ist ein Fehler aufgetreten: ") + QLatin1Char('\n')
                + QStringLiteral("Der Ordner existiert nicht oder ist kein gültiger Ordnername.")
                + QStringLiteral("\n\n")
                + QStringLiteral("Stellen Sie sicher, dass sich dieser Ordner auf einem Datenträger befindet, auf den "
                                 "Zugriff möglich ist."),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        OhneDateienAbbrechen(p);
        return OrdnerSuche::Beendet;
    }

    if (DateienSuchenAPI(p, ordner, Feld<QString> { QString() }, unterordner ? 1 : 0, -1) == 0) {
        OhneDateienAbbrechen(p);
        return OrdnerSuche::Abgebrochen;
    }
    return OrdnerSuche::Gefunden;
}

qint16 HinzufügenAbschließen(Programm& p, const HinzufügenSchalter& s, qint32 hinzugefügt)
{
    DateiListeHinzuBeenden(p);
    if (!s.fortschrittLassen)
        FortschrittZeigenBeenden(p);
    ListeNachführen(p, s.listeNachführen, s.markieren, hinzugefügt);
    Hinzugefügt(p, s.statusMeldung, hinzugefügt);
    return -1;
}

// Ein Durchgang über die gefundenen Dateien eines Ordners.
struct OrdnerDurchgang {
    const QString& ordner;
    const QString& nichtBei;
    QString ziel;
    // Vor dem ersten Verschieben gefragt, dann geleert.
    std::function<bool()> zielErlaubt;
    QString vorgang;
    // Das Medium wird je Laufwerk einmal gelesen: dem der Dateien und, sobald
    // eine verschoben ist, dem des Zielordners.
    QString quellLaufwerk;
    std::optional<QString> zielLaufwerk;
    bool doppelteTesten;
    qint32 hinzugefügt;
    // Der Zielordner wird je Durchgang einmal nach Resten abgebrochener
    // Kopien gelesen, nicht bei jeder verschobenen Datei.
    Schreibvorgang schreiben;
    // Der ganze Zielordner, wenn er im durchsuchten Ordner liegt (einmal je
    // Durchgang gefragt), und ob der Ordner der zuletzt gefragten Datei in
    // ihm liegt: die Dateien eines Ordners kommen nacheinander.
    std::optional<QString> zielImOrdner = std::nullopt;
    std::optional<QString> zuletztGefragt = std::nullopt;
    bool zuletztImZiel = false;
};

enum class Verschiebung { Verschoben, Geblieben, Beenden, Abbrechen };

// Verschiebt die Datei unter den Zielordner, mit ihrem Teil des Pfads unter
// dem durchsuchten Ordner. "Beenden": der Durchgang hört hier auf;
// "Abbrechen": der Benutzer brach bei einer vorhandenen Datei ab.
Verschiebung InZielordnerVerschieben(Programm& p, OrdnerDurchgang& d, QString& datei)
{
    // Ein relativer Zielordner gilt vom durchsuchten Ordner aus, nie vom
    // Arbeitsordner des Programms; der Index hält ganze, saubere Pfade.
    const QString ganz = PfadZulässig(d.ziel) ? GanzerPfadIn(d.ordner, d.ziel) : QString();
    if (ganz.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Beim Kopieren der Datei '") + datei
                + QStringLiteral("' ist ein Fehler aufgetreten: ") + QLatin1Char('\n')
                + QStringLiteral("Der Zielordner-Name '") + d.ziel
                + QStringLiteral("' enthält ungültige Zeichen.") + QStringLiteral("\n\n")
                + QStringLiteral("Die Kopieren-Funktion wurde für diesen Ordner deaktiviert."),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        return Verschiebung::Beenden;
    }
    d.ziel = ganz.endsWith(QLatin1Char('/')) ? ganz : ganz + QLatin1Char('/');
    // Der Teil unter dem durchsuchten Ordner: so entstehen seine Unterordner im Ziel neu.
    const QString unten = datei.startsWith(d.ordner) ? datei.mid(d.ordner.size()) : DateinameVonPfad(datei);
    QString neu = d.ziel + unten;
    QString meldung;
    if (DateiVerschieben(p, datei, neu, 1, meldung, 0, d.schreiben) == -1) {
        OrdnerLöschenFragen(p, PfadZurückgeben(datei));
        datei = neu;
        return Verschiebung::Verschoben;
    }
    if (p.VerschiebenWahl == DateiExistiertWahl::Abbrechen)
        return Verschiebung::Abbrechen;
    if (!meldung.isEmpty()) {
        const Antwort a = p.ui.Meldung(QStringLiteral("Beim Verschieben der Datei '") + datei
                + QStringLiteral("' ist ein Fehler aufgetreten: ") + QLatin1Char('\n') + meldung
                + QStringLiteral("\n\n") + QStringLiteral("Möchten Sie mit weiteren Dateien im Ordner '")
                + d.ordner + QStringLiteral("' fortfahren?"),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (a != Antwort::Ja)
            return Verschiebung::Beenden;
    }
    return Verschiebung::Geblieben;
}

// Liegt die Datei in einem Zielordner, der im durchsuchten Ordner liegt?
// Beides nach dem Ort, den das Dateisystem nennt: ein Zielordner, der als
// Verweis in den Sync-Ordner zeigt, liegt darin, auch wenn sein Pfad es
// nicht sagt, und eine Datei, die die Suche über einen anderen Weg fand,
// liegt in ihm. Ein Zielordner über dem durchsuchten Ordner ("..") hält
// jede Datei darin; die Regel gilt dann nicht, sonst bliebe jede neue, wo
// sie ist.
bool InZielordnerImOrdner(OrdnerDurchgang& d, const QString& datei)
{
    if (!d.zielImOrdner) {
        const QString ziel = PfadZulässig(d.ziel) ? GanzerPfadIn(d.ordner, d.ziel) : QString();
        d.zielImOrdner = !ziel.isEmpty() && OrtImOrdner(d.ordner, ziel, true) ? ziel : QString();
    }
    if (d.zielImOrdner->isEmpty())
        return false;
    // Es zählt der Ordner, in dem die Datei unter ihrem Namen steht, nicht
    // der, in den ein Verweis unter dem Namen zeigt.
    const QString ordner = PfadZurückgeben(datei);
    if (ordner != d.zuletztGefragt) {
        d.zuletztGefragt = ordner;
        d.zuletztImZiel = OrtImOrdner(*d.zielImOrdner, ordner.isEmpty() ? QStringLiteral("/") : ordner, true);
    }
    return d.zuletztImZiel;
}

// Verschoben wird nur eine neue Datei. Eine, die der Index schon hält
// (derselbe Ort auf demselben Medium), bliebe sonst ohne ihren Eintrag, der
// danach als fehlend ginge, mit allem, was der Benutzer zu ihr weiß, und
// käme als neue wieder. Eine, die schon in einem Zielordner im durchsuchten
// Ordner liegt, fände jede Synchronisation wieder und schöbe sie eine Ebene
// tiefer. Beide bleiben, wo sie sind; neu kommt nur die zweite in den Index.
bool BleibtLiegen(Programm& p, OrdnerDurchgang& d, const QString& datei)
{
    return InZielordnerImOrdner(d, datei) || (DoppeltMöglich(p, datei) && SchonDa(p, datei, d.quellLaufwerk));
}

// Das Medium des Zielordners wird erst gelesen, wenn eine Datei dort liegt.
QString LaufwerkDerDatei(Programm& p, OrdnerDurchgang& d, bool verschoben)
{
    if (!verschoben)
        return d.quellLaufwerk;
    if (!d.zielLaufwerk) {
        d.zielLaufwerk = LaufwerkVonPfad(p, d.ziel);
        if (*d.zielLaufwerk != d.quellLaufwerk)
            WechselmediumVergleichenStarten(p, *d.zielLaufwerk);
    }
    return *d.zielLaufwerk;
}

// Abbrechen: im Fortschrittsfenster, das damit zu ist; Abgebrochen: bei einer
// vorhandenen Datei, während das Fenster noch offen ist.
enum class DateiSchritt { Weiter, Abbrechen, Abgebrochen, Beenden };

DateiSchritt GefundeneDateiHinzufügen(Programm& p, OrdnerDurchgang& d, QString datei, qint32 i)
{
    if (!d.nichtBei.isEmpty() && DateinameVonPfad(datei).contains(d.nichtBei, Qt::CaseInsensitive))
        return DateiSchritt::Weiter;
    if (DateitypPrüfen(p, datei, 0, 0, 0, -1) != -1)
        return DateiSchritt::Weiter;
    const bool bleibt = !d.ziel.isEmpty() && BleibtLiegen(p, d, datei);
    if (!d.ziel.isEmpty() && !bleibt && d.zielErlaubt) {
        // Erst hier: ein Ordner ohne neue Dateien fragt nichts.
        const bool erlaubt = d.zielErlaubt();
        d.zielErlaubt = {};
        if (!erlaubt)
            d.ziel.clear();
    }
    if (!d.ziel.isEmpty())
        d.vorgang = datei;
    if (!FortschrittZeigen(p, i, d.vorgang))
        return DateiSchritt::Abbrechen;
    bool verschoben = false;
    bool gefunden = false;
    if (!d.ziel.isEmpty() && !bleibt) {
        const Verschiebung v = InZielordnerVerschieben(p, d, datei);
        if (v == Verschiebung::Beenden)
            return DateiSchritt::Beenden;
        if (v == Verschiebung::Abbrechen)
            return DateiSchritt::Abgebrochen;
        verschoben = v == Verschiebung::Verschoben;
    } else if (DateiExistiertImDurchgang(p, datei)) {
        gefunden = true;
    } else {
        // Ein leerer Ordner ist nur möglich, wenn die Datei inzwischen
        // fehlt; der Blick auf die Datei ist billiger als der in den Ordner.
        OrdnerLöschenFragen(p, PfadZurückgeben(datei));
    }
    if (d.doppelteTesten && DoppeltMöglich(p, datei) && SchonDa(p, datei, LaufwerkDerDatei(p, d, verschoben)))
        return DateiSchritt::Weiter;
    if (!FortschrittZeigen(p, i, datei))
        return DateiSchritt::Abbrechen;
    // Der Blick von eben gilt auch für das Vormerken.
    if (Vormerken(p, datei, 0, 0, gefunden) == -1)
        ++d.hinzugefügt;
    return DateiSchritt::Weiter;
}

qint16 OrdnerHinzufügenAblauf(Programm& p, QString& ordner, const HinzufügenSchalter& s, const QString& zielordner,
    const QString& nichtBei, const std::function<bool()>& zielordnerErlaubt)
{
    // Ein Stand der Laufwerke für den ganzen Vorgang; nur der CD-Daten-Dialog
    // einer Audio-CD teilt ihn: solange er offen ist, kann ein anderes Medium
    // kommen, danach wird neu gelesen.
    std::optional<LaufwerkeEinmalLesen> laufwerke(std::in_place, p);
    const bool audioCD = LaufwerkIstAudioCD(p, LaufwerkVonPfad(p, ordner)) != 0;
    if (audioCD && p.CDDatenDialogZeigen) {
        laufwerke.reset();
        if (!p.CDDatenDialogZeigen(ordner)) {
            OhneDateienAbbrechen(p);
            return -1;
        }
        laufwerke.emplace(p);
    }
    if (!audioCD)
        LaufwerkDurchOrdnerErsetzen(p, ordner);
    switch (OrdnerDurchsuchen(p, ordner, s.unterordner, audioCD)) {
    case OrdnerSuche::Beendet: return -1;
    case OrdnerSuche::Abgebrochen: return 0;
    case OrdnerSuche::Gefunden: break;
    }
    if (p.gefundeneDateien.anzahl == 0) {
        if (!zielordner.isEmpty())
            OrdnerLöschenFragen(p, ordner);
        return HinzufügenAbschließen(p, s, 0);
    }

    Feld<QString> dateien = std::move(p.gefundeneDateien.liste);
    const qint32 anzahl = std::min<qint32>(p.gefundeneDateien.anzahl, qint32(dateien.obergrenze()));
    GefundeneDateiMerken(p, QString(), 1);
    // Aus dem laufenden Fenster wird eines mit Balken.
    FortschrittZeigenBeenden(p);
    FortschrittZeigenStarten(p, anzahl, true, true, true, QStringLiteral("Füge gefundene Dateien hinzu"));
    HinzufügenVorbereiten(p);
    OrdnerDurchgang d { ordner, nichtBei, zielordner, zielordnerErlaubt, QStringLiteral("Dateien hinzufügen"),
        LaufwerkVonPfad(p, dateien.gültig(1) ? dateien[1] : ordner), std::nullopt,
        p.einstellungen.intEinstellungenHinzufügenKeineDoppelten == 1, 0, {} };
    WechselmediumVergleichenStarten(p, d.quellLaufwerk);

    for (qint32 i = 1; i <= anzahl; ++i) {
        switch (GefundeneDateiHinzufügen(p, d, dateien[i], i)) {
        case DateiSchritt::Weiter: break;
        case DateiSchritt::Abgebrochen:
            if (!s.fortschrittLassen)
                FortschrittZeigenBeenden(p);
            [[fallthrough]];
        case DateiSchritt::Abbrechen:
            NachAbbruch(p, s.listeNachführen, s.markieren, d.hinzugefügt);
            return 0;
        case DateiSchritt::Beenden: return HinzufügenAbschließen(p, s, d.hinzugefügt);
        }
    }
    return HinzufügenAbschließen(p, s, d.hinzugefügt);
}

qint16 DateiHinzufügenAblauf(Programm& p, const Feld<QString>& pfade, const HinzufügenSchalter& s)
{
    const LaufwerkeEinmalLesen laufwerke(p);
    FortschrittZeigenStarten(p, pfade.obergrenze(), true, true, true, QStringLiteral("Füge Dateien hinzu"));
    HinzufügenVorbereiten(p);
    const qint16 doppelte = p.einstellungen.intEinstellungenHinzufügenKeineDoppelten;
    qint32 hinzugefügt = 0;
    for (qsizetype i = 1; i <= pfade.obergrenze(); ++i) {
        if (!FortschrittZeigen(p, i, pfade[i])) {
            NachAbbruch(p, s.listeNachführen, s.markieren, hinzugefügt);
            return 0;
        }
        if (DateienZumIndexHinzufügen(p, pfade[i], doppelte, 1) == -1)
            ++hinzugefügt;
    }
    DateiListeHinzuBeenden(p);
    FortschrittZeigenBeenden(p);
    ListeNachführen(p, s.listeNachführen, s.markieren, hinzugefügt);
    Hinzugefügt(p, s.statusMeldung, hinzugefügt);
    return -1;
}

} // namespace
