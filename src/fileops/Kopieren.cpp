#include "Kopieren.h"

#include "common/DateiVerschieben.h"
#include "common/Dateinamen.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "index/Listenpflege.h"
#include "index/Wechselmedien.h"
#include "platform/Orte.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "search/Ergebnisliste.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

const QString fehlerText = QStringLiteral("Beim Kopieren oder Verschieben von Dateien ist ein Fehler aufgetreten.");

// Meldet den Fehlschlag; true, wenn es mit der nächsten Datei weitergeht.
bool FehlerMelden(Programm& p, const QString& meldung, bool letzte)
{
    if (letzte) {
        p.ui.Meldung(fehlerText + QLatin1Char('\n') + meldung, MeldungsSymbol::Ausrufezeichen);
        return false;
    }
    return p.ui.Meldung(fehlerText + QLatin1Char('\n') + meldung
                            + QStringLiteral("\n\nMöchten Sie mit der nächsten Datei fortfahren?"),
                        MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1)
        == Antwort::Ja;
}

// Beschreibung und Ergebnisliste nach einem Lauf.
void AnzeigeAuffrischen(Programm& p, const Feld<qint32>& einträge)
{
    ErgebnisListe& liste = p.ergebnisliste;
    if (liste.auswahlAnzeigen)
        liste.auswahlAnzeigen();
    if (p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor != 1) {
        ListeAktualisieren(p, 0);
        return;
    }
    AuswahlZeilenAktualisieren(p, liste, einträge, einträge.obergrenze());
}

// Nummer 52 "Dateiname oder -nummer falsch": ein Zielordner ohne Ordner, von dem aus er gilt.
constexpr int fehlerNameFalsch = 52;

// Der Zielordner als ganzer, sauberer Pfad mit "/" am Ende. Ein relativer
// gilt vom Ordner der ersten Datei aus, für alle Dateien des Laufs: ein Lauf
// hat einen Zielordner, und er liegt nie im Arbeitsordner des Programms.
// nullopt, wenn die erste Datei keinen ganzen Pfad hat (gemeldet) oder es
// keine gibt.
std::optional<QString> GanzerZielordner(Programm& p, const Feld<qint32>& einträge, const QString& ordner)
{
    QString erste;
    for (qsizetype i = 1; i <= einträge.obergrenze() && erste.isEmpty(); ++i)
        if (p.index.EintragGültig(einträge[i]))
            erste = p.index.IndexPfade[einträge[i]];
    const QString ganz = GanzerPfadNebenDatei(erste, ordner);
    if (ganz.isEmpty()) {
        // Ohne gültigen Eintrag gibt es nichts zu kopieren und nichts zu sagen.
        if (!erste.isEmpty())
            FehlerMelden(p, KopierFehlerText(p, erste, FehlerMitNummer(fehlerNameFalsch)), true);
        return std::nullopt;
    }
    return MitTrenner(ganz);
}

}  // namespace

QString MitTrenner(const QString& ordner)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

QString KopierenZiel(const QString& ordner, const QString& pfad, bool strukturÜbernehmen, const QString& wurzel)
{
    if (!strukturÜbernehmen)
        return QDir::cleanPath(ordner + DateinameVonPfad(pfad));
    const auto unter = [&wurzel](const QString& p) {
        return wurzel.size() > 1 && p.startsWith(wurzel) && p.size() > wurzel.size() && p.at(wurzel.size()) == u'/';
    };
    // Das Laufwerk ist der Einhängepunkt, an dem die Datei liegt: erreicht der
    // Pfad ihn über einen Verweis ("~/Stick" auf den Platz), zählt der Teil
    // unter ihm an diesem Ort.
    QString quelle = pfad;
    if (!unter(quelle) && pfad.startsWith(QLatin1Char('/')))
        if (const QString ort = AufgelösterPfad(pfad); unter(ort))
            quelle = ort;
    qsizetype ab = unter(quelle) ? wurzel.size() : 0;
    while (ab < quelle.size() && quelle.at(ab) == u'/')
        ++ab;
    return QDir::cleanPath(ordner + quelle.mid(ab));
}

void KopierenEinstellungenSpeichern(EinstellungenZustand& s, const KopierenEingaben& e)
{
    s.strEinstellungenKopierenOrdner = e.ordner;
    s.intEinstellungenKopierenModus = e.verschieben ? 1 : 0;
    s.intEinstellungenKopierenStrukturÜbernehmen = e.strukturÜbernehmen ? 1 : 0;
    s.intEinstellungenKopierenÜberschreiben = e.überschreiben;
}

KopierenLauf DateienKopierenVerschieben(Programm& p, const Feld<qint32>& einträge, const KopierenEingaben& eingaben)
{
    KopierenLauf lauf;
    const std::optional<QString> ordner = GanzerZielordner(p, einträge, eingaben.ordner);
    if (!ordner)
        return lauf;
    KopierenEingaben e = eingaben;
    e.ordner = *ordner;
    const LaufwerkeEinmalLesen laufwerke(p);
    // Der Zielordner wird je Lauf einmal nach Resten abgebrochener Kopien
    // gelesen, nicht bei jeder Datei: er kann Tausende halten.
    Schreibvorgang vorgang;
    const qsizetype anzahl = einträge.obergrenze();
    p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0;
    FortschrittZeigenStarten(p, anzahl, true, true, true, QStringLiteral("Dateien kopieren/verschieben"));
    for (qsizetype i = 1; i <= anzahl; ++i) {
        const qint32 eintrag = einträge[i];
        if (!p.index.EintragGültig(eintrag))
            continue;
        // Eine fehlende Datei auf festem Laufwerk scheitert erst beim Kopieren, mit Meldung.
        const NichtVerfügbarAntwort verfügbar = DateiNichtVerfügbarPrüfen(p, eintrag, false);
        if (verfügbar == NichtVerfügbarAntwort::Überspringen)
            continue;
        if (verfügbar == NichtVerfügbarAntwort::Abbrechen)
            break;
        const QString quelle = p.index.IndexPfade[eintrag];
        if (!FortschrittZeigen(p, i, DateinameVonPfad(quelle))) {
            // Auch dann zeigt die Liste, wohin die schon verschobenen Dateien gingen.
            lauf.abgebrochen = true;
            break;
        }
        QString wurzel;
        if (e.strukturÜbernehmen) {
            const QString laufwerk = LaufwerkVonPfad(p, quelle);
            if (IstWechselmedium(p, laufwerk) == 1)
                wurzel = laufwerk;
        }
        QString ziel = KopierenZiel(e.ordner, quelle, e.strukturÜbernehmen, wurzel);
        QString meldung;
        if (!PfadImOrdner(e.ordner, ziel)) {
            // Ein ".." im Pfad eines Eintrags führte aus dem gewählten Ordner hinaus.
            if (!FehlerMelden(p, QStringLiteral("Die Datei '") + quelle + QStringLiteral("' läge außerhalb des Zielordners '")
                                     + e.ordner + QStringLiteral("'."),
                              i == anzahl))
                break;
        } else if (DateiVerschieben(p, quelle, ziel, e.verschieben ? 1 : 0, meldung, e.überschreiben, vorgang)) {
            ++lauf.erledigt;
            if (e.verschieben) {
                IndexZustand& x = p.index;
                x.IndexGeändert = true;
                x.IndexPfade[eintrag] = ziel;
                x.IndexEintrag[eintrag].Datei_Wechselmedium = MediumKennungLesen(p, LaufwerkVonPfad(p, ziel), false);
            }
            OrdnerLöschenFragen(p, PfadZurückgeben(quelle));
        } else if (p.VerschiebenWahl == DateiExistiertWahl::Abbrechen) {
            // Abgebrochen, nicht gescheitert: ohne Meldung, wie ein Abbruch im
            // Fortschrittsfenster; was schon kopiert ist, bleibt.
            lauf.abgebrochen = true;
            break;
        } else if (!meldung.isEmpty() && !FehlerMelden(p, meldung, i == anzahl)) {
            break;
        }
    }
    FortschrittZeigenBeenden(p);
    AnzeigeAuffrischen(p, einträge);
    return lauf;
}

QStringList KopierenStichwörter(const Programm& p, qint32 eintrag)
{
    QStringList wörter;
    if (!p.index.EintragGültig(eintrag))
        return wörter;
    const IndexEintrag& x = p.index.IndexEintrag[eintrag];
    const auto nichtLeer = [&wörter](const QString& wert) {
        if (!wert.isEmpty())
            wörter << wert;
    };
    if (x.TAG_Gelesen[0] == 1) {
        nichtLeer(x.Tag_ID3v1_Interpret);
        nichtLeer(x.Tag_ID3v1_Album);
    } else if (x.TAG_Gelesen[1] == 1) {
        nichtLeer(x.Tag_ID3v2_TPE1);
        nichtLeer(x.Tag_ID3v2_TALB);
    } else {
        Feld<QString> teile;
        qint32 n = 0;
        DateinamenLesen(p.einstellungen, DateinameVonPfad(p.index.IndexPfade[eintrag]), teile, n, false);
        for (qint32 k = 1; k <= n && teile.gültig(k); ++k)
            wörter << teile[k];
    }
    return wörter;
}

QStringList KopierenVorschläge(const Programm& p, qint32 eintrag)
{
    if (!p.index.EintragGültig(eintrag))
        return {};
    const QStringList wörter = KopierenStichwörter(p, eintrag);
    const QString eigener = PfadZurückgeben(p.index.IndexPfade[eintrag]);
    QStringList ordner{eigener};
    QSet<QString> gesehen;  // in gefalteter Schreibweise
    QString vorige;
    bool erster = true;
    for (qint32 k = 1; k <= p.index.IndexAnzahl && p.index.IndexPfade.gültig(k); ++k) {
        const QString o = PfadZurückgeben(p.index.IndexPfade[k]);
        // Einträge eines Ordners stehen meist beieinander.
        if (!erster && o == vorige)
            continue;
        erster = false;
        vorige = o;
        const bool passt = std::any_of(wörter.begin(), wörter.end(),
                                       [&o](const QString& w) { return o.contains(w, Qt::CaseInsensitive); });
        if (!passt)
            continue;
        const QString gefaltet = o.toCaseFolded();
        if (gesehen.contains(gefaltet))
            continue;
        gesehen.insert(gefaltet);
        if (o != eigener)
            ordner << o;
    }
    return ordner;
}
