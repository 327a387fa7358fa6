#include "Wechselmedien.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "common/Protokoll.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Eingehängt heißt noch nicht lesbar: ein Einhängepunkt ohne Leserecht gilt
// wie ein Laufwerk ohne Medium.
LaufwerkInfo MitLeserecht(LaufwerkInfo info)
{
    if (info.eingehängt && info.bereit) {
        const QFileInfo wurzel(info.laufwerk);
        info.bereit = wurzel.isDir() && wurzel.isReadable();
    }
    return info;
}

class StandLaufwerke final : public LaufwerkDienst {
public:
    LaufwerkInfo Einordnen(const QString& pfad) override { return MitLeserecht(stand.Einordnen(pfad)); }
    QString Einhängeort(const QString& gerät) override { return stand.Einhängeort(gerät); }

private:
    Laufwerkstand stand;
};

class SystemLaufwerke final : public LaufwerkDienst {
public:
    LaufwerkInfo Einordnen(const QString& pfad) override { return MitLeserecht(LaufwerkLesen(pfad)); }
    QString Einhängeort(const QString& gerät) override { return Laufwerkstand().Einhängeort(gerät); }
    std::unique_ptr<LaufwerkDienst> Stand() override { return std::make_unique<StandLaufwerke>(); }
};

// Ein Laufwerkstext als Wurzel: absolut, bereinigt, ohne "/" am Ende (außer
// "/"); leer, wenn er kein Laufwerk nennen kann.
QString Wurzel(const QString& text)
{
    if (!text.startsWith(QLatin1Char('/')))
        return {};
    return QDir::cleanPath(text);
}

// Das optische Gerät, wenn der Pfad eine Audio-CD nennt ("/dev/sr0",
// "/dev/sr0/Track01.cda"); sonst leer.
QString AudioCDGerät(const QString& pfad)
{
    if (!pfad.startsWith(QStringLiteral("/dev/")))
        return {};
    const qsizetype trenner = pfad.indexOf(QLatin1Char('/'), 5);
    const QString gerät = trenner < 0 ? pfad : pfad.left(trenner);
    return GerätIstOptisch(gerät) ? gerät : QString();
}

// Die Tracknummer einer Track-Datei "<gerät>/TrackNN.cda"; -1 sonst.
int TrackAusPfad(const QString& pfad, QString& gerät)
{
    gerät = AudioCDGerät(pfad);
    if (gerät.isEmpty())
        return -1;
    static const QRegularExpression name(QStringLiteral("^/Track([0-9]{2})\\.cda$"));
    const QRegularExpressionMatch treffer = name.match(pfad.mid(gerät.size()));
    return treffer.hasMatch() ? treffer.captured(1).toInt() : -1;
}

std::optional<QList<int>> AudioTracks(Programm& p, const QString& gerät)
{
    return CdAudioTracks(*p.wechselmedien.cdGerät, gerät);
}

QString TrackName(int nummer)
{
    return QStringLiteral("Track%1.cda").arg(nummer, 2, 10, QLatin1Char('0'));
}

// Der Dienst, der im Durchgang antwortet: sein Stand, wenn er einen hat.
LaufwerkDienst& Dienst(WechselmedienZustand& w, LaufwerkPuffer& puffer)
{
    if (!puffer.standAngelegt) {
        puffer.stand = w.laufwerke->Stand();
        puffer.standAngelegt = true;
    }
    return puffer.stand ? *puffer.stand : *w.laufwerke;
}

// Fragt das Laufwerk nach einem Laufwerkstext; im Durchgang einmal je Text.
LaufwerkInfo Einordnen(WechselmedienZustand& w, const QString& pfad)
{
    if (!w.puffer)
        return w.laufwerke->Einordnen(pfad);
    if (const auto gemerkt = w.puffer->einordnung.constFind(pfad); gemerkt != w.puffer->einordnung.cend())
        return *gemerkt;
    LaufwerkInfo info = Dienst(w, *w.puffer).Einordnen(pfad);
    w.puffer->einordnung.insert(pfad, info);
    return info;
}

// Was ein Blick ohne Verweisauflösung über eine Datei sagt: eine gewöhnliche
// Datei (keine Verknüpfung, kein Ordner, kein Gerät) mit ihrer Einhängung,
// fehlend, oder etwas anderes.
struct Blick {
    enum { Gewöhnlich, Fehlt, Anderes } art = Anderes;
    quint64 einhängung = 0;
};

Blick DateiAnsehen(const QString& pfad)
{
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    const QStringView name = QStringView(pfad).mid(trenner + 1);
    if (name.isEmpty() || name == u"." || name == u".." || pfad.contains(QChar(0)))
        return {};
    struct statx st { };
    if (::statx(AT_FDCWD, QFile::encodeName(pfad).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MNT_ID, &st) != 0)
        return { errno == ENOENT ? Blick::Fehlt : Blick::Anderes };
    if ((st.stx_mask & (STATX_TYPE | STATX_MNT_ID)) != (STATX_TYPE | STATX_MNT_ID) || !S_ISREG(st.stx_mode))
        return {};
    return { Blick::Gewöhnlich, st.stx_mnt_id };
}

// Das Laufwerk einer Datei im Durchgang. Es gilt für jede Datei desselben
// Ordnertexts, die keine Verknüpfung ist (die führte anderswohin) und auf
// derselben Einhängung liegt (sonst ist sie selbst eingehängt); für jede
// fehlende Datei desselben Ordnertexts gilt das ihres nächsten vorhandenen
// Ordners. Nur wo erst der Dateiname den Platz eines Mediums bildet
// ("/mnt/<name>"), hängt das Laufwerk am Namen: dort wird nichts gemerkt.
QString DateiLaufwerk(WechselmedienZustand& w, LaufwerkPuffer& puffer, const QString& pfad, Blick& blick)
{
    if (puffer.zuletztGesehen && puffer.zuletztGesehen->pfad == pfad)
        blick = { Blick::Gewöhnlich, puffer.zuletztGesehen->einhängung };
    else
        blick = DateiAnsehen(pfad);
    LaufwerkDienst& dienst = Dienst(w, puffer);
    if (blick.art == Blick::Anderes)
        return dienst.Einordnen(pfad).laufwerk;
    const QString ordner = pfad.left(pfad.lastIndexOf(QLatin1Char('/')));
    const auto merken = [&] { return WechselmediumPlatz(ordner + QStringLiteral("/x")) == WechselmediumPlatz(ordner); };
    if (blick.art == Blick::Fehlt) {
        if (const auto gemerkt = puffer.fehlend.constFind(ordner); gemerkt != puffer.fehlend.cend())
            return *gemerkt;
        const QString laufwerk = dienst.Einordnen(pfad).laufwerk;
        if (merken())
            puffer.fehlend.insert(ordner, laufwerk);
        return laufwerk;
    }
    if (const auto gemerkt = puffer.ordner.constFind(ordner);
        gemerkt != puffer.ordner.cend() && gemerkt->einhängung == blick.einhängung)
        return gemerkt->laufwerk;
    const QString laufwerk = dienst.Einordnen(pfad).laufwerk;
    if (merken())
        puffer.ordner.insert(ordner, { blick.einhängung, laufwerk });
    return laufwerk;
}

// LaufwerkVonPfad; im Durchgang sagt blick, was der Blick auf die Datei sah.
QString LaufwerkUndBlick(Programm& p, const QString& pfad, Blick& blick)
{
    if (!pfad.startsWith(QLatin1Char('/')))
        return {};
    // Nur ein Pfad mit "/dev/" kann bereinigt eine Track-Datei nennen.
    if (pfad.contains(QLatin1String("/dev/")))
        if (const QString gerät = AudioCDGerät(QDir::cleanPath(pfad)); !gerät.isEmpty())
            return gerät;
    WechselmedienZustand& w = p.wechselmedien;
    if (w.puffer)
        return DateiLaufwerk(w, *w.puffer, pfad, blick);
    return w.laufwerke->Einordnen(pfad).laufwerk;
}

// Ist das Laufwerk der Platz eines Mediums, das nicht eingehängt ist? Eine
// Datei darunter liegt dann auf der Systemplatte (ein anderes Programm ließ
// sie unter dem leeren Ordner), nicht auf dem Medium, das der Eintrag meint;
// ein Medium ohne Bezeichnung gliche ihm sonst. Das sagt die Einhängetabelle.
bool MediumFehlt(Programm& p, const QString& laufwerk)
{
    const QString w = Wurzel(laufwerk);
    if (w.isEmpty() || IstWechselmedium(p, laufwerk) != 1 || !AudioCDGerät(w).isEmpty())
        return false;
    const LaufwerkInfo info = Einordnen(p.wechselmedien, w);
    return info.wechselmedium && !info.eingehängt;
}

} // namespace

LaufwerkDienst& EchteLaufwerke()
{
    static SystemLaufwerke laufwerke;
    return laufwerke;
}

LaufwerkeEinmalLesen::LaufwerkeEinmalLesen(Programm& p) : w(p.wechselmedien), eigener(!w.puffer)
{
    if (eigener)
        w.puffer.emplace();
}

LaufwerkeEinmalLesen::~LaufwerkeEinmalLesen()
{
    if (eigener)
        w.puffer.reset();
}

QString LaufwerkVonPfad(Programm& p, const QString& pfad)
{
    Blick blick;
    return LaufwerkUndBlick(p, pfad, blick);
}

QString EinhängeortVonGerät(Programm& p, const QString& gerät)
{
    WechselmedienZustand& w = p.wechselmedien;
    return (w.puffer ? Dienst(w, *w.puffer) : *w.laufwerke).Einhängeort(gerät);
}

bool DateiExistiertImDurchgang(Programm& p, const QString& pfad)
{
    WechselmedienZustand& w = p.wechselmedien;
    if (!w.puffer || pfad.endsWith(QLatin1Char('/')))
        return DateiExistiert(pfad);
    // Eine gewöhnliche Datei besteht die Frage schon; alles andere (auch
    // eine Verknüpfung auf eine Datei) fragt wie sonst.
    const Blick blick = DateiAnsehen(pfad);
    if (blick.art != Blick::Gewöhnlich)
        return DateiExistiert(pfad);
    w.puffer->zuletztGesehen = LaufwerkPuffer::Gesehen { pfad, blick.einhängung };
    return true;
}

qint16 IstWechselmedium(Programm& p, const QString& wurzel)
{
    WechselmedienZustand& w = p.wechselmedien;
    const qint16 netzwerk = p.einstellungen.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium;
    // Die behaltene Antwort gilt nur, solange die Einstellung für Netzlaufwerke
    // dieselbe ist, mit der sie entstand.
    if (wurzel == w.IstWechselmediumWurzel && w.IstWechselmediumNetzwerk == netzwerk)
        return w.IstWechselmediumAntwort;
    qint16 antwort = 0;
    switch (LaufwerkTyp(p, wurzel)) {
    case 2:
    case 5:
    case 6:
        antwort = 1;
        break;
    case 4:
        antwort = netzwerk == 1 ? 1 : 0;
        break;
    default:
        antwort = 0;
    }
    w.IstWechselmediumWurzel = wurzel;
    w.IstWechselmediumAntwort = antwort;
    w.IstWechselmediumNetzwerk = netzwerk;
    return antwort;
}

qint16 LaufwerkTyp(Programm& p, const QString& wurzel)
{
    const QString w = Wurzel(wurzel);
    if (w.isEmpty())
        return 1;
    if (const QString gerät = AudioCDGerät(w); !gerät.isEmpty())
        return p.wechselmedien.cdGerät->Vorhanden(gerät) ? 5 : 1;
    const LaufwerkInfo info = Einordnen(p.wechselmedien, w);
    if (info.laufwerk.isEmpty())
        return 1;
    if (info.optisch)
        return 5;
    if (info.netzwerk)
        return 4;
    if (info.wechselmedium)
        return 2;
    if (info.eingehängt)
        return 3;
    return 0;
}

qint16 LaufwerkBereit(Programm& p, const QString& laufwerk)
{
    const QString w = Wurzel(laufwerk);
    if (w.isEmpty())
        return 0;
    if (const QString gerät = AudioCDGerät(w); !gerät.isEmpty())
        return AudioTracks(p, gerät) ? -1 : 0;
    const LaufwerkInfo info = Einordnen(p.wechselmedien, w);
    return info.eingehängt && info.bereit ? -1 : 0;
}

qint16 LaufwerkIstAudioCD(Programm& p, const QString& laufwerk)
{
    const QString w = Wurzel(laufwerk);
    // Track-Dateien gibt es nur im Gerät selbst: jedes andere Laufwerk fällt
    // ohne Fragen an das System durch (das Hinzufügen fragt je Datei).
    if (w.isEmpty() || AudioCDGerät(w) != w)
        return 0;
    const bool audio = LaufwerkBereit(p, w) == -1 && LaufwerkTyp(p, w) == 5
        && AudioCDTrackExistiert(p, w + QStringLiteral("/") + TrackName(1));
    return audio ? -1 : 0;
}

QString MediumKennungLesen(Programm& p, const QString& laufwerk, bool mitDiscId)
{
    if (IstWechselmedium(p, laufwerk) != 1)
        return {};
    QString kennung;
    // Eine Audio-CD hat kein Dateisystem und damit keine Bezeichnung.
    const QString w = Wurzel(laufwerk);
    if (!w.isEmpty() && AudioCDGerät(w).isEmpty())
        kennung = TextBereinigen(Einordnen(p.wechselmedien, w).bezeichnung, true);
    if (mitDiscId && LaufwerkIstAudioCD(p, laufwerk) == -1)
        kennung += QLatin1Char(' ') + p.wechselmedien.LetzteCDKennung;
    return kennung;
}

void WechselmediumVergleichenStarten(Programm& p, const QString& laufwerk)
{
    WechselmedienZustand& w = p.wechselmedien;
    w.LetzteMediumKennung.clear();
    w.LetztesLaufwerk.clear();
    if (IstWechselmedium(p, laufwerk) == 1) {
        if (LaufwerkIstAudioCD(p, laufwerk) == -1) {
            clsCcd cd(*w.cdGerät);
            if (!cd.Init(laufwerk))
                ProtokollSchreiben(p,
                    QStringLiteral("WechselmediumVergleichenStarten: Fehler bei CD-Initialisierung - ")
                        + QStringLiteral("CD-Rom Gerätefehler: ") + cd.ErrMsg(),
                    false);
            w.LetzteCDKennung = cd.DiskID();
            w.LetzteMediumKennung = MediumKennungLesen(p, laufwerk, true);
        } else {
            w.LetzteCDKennung.clear();
            w.LetzteMediumKennung = MediumKennungLesen(p, laufwerk, false);
        }
    }
    w.LetztesLaufwerk = laufwerk;
}

qint16 WechselmediumVergleichen(Programm& p, const QString& laufwerk, const QString& erwartet, QString& gefunden)
{
    gefunden.clear();
    // Laufwerkstexte sind Pfade: genau verglichen, nicht ohne Rücksicht auf
    // Groß- und Kleinschreibung.
    if (p.wechselmedien.LetztesLaufwerk != laufwerk)
        WechselmediumVergleichenStarten(p, laufwerk);
    if (!p.wechselmedien.LetzteMediumKennung.isEmpty())
        gefunden = p.wechselmedien.LetzteMediumKennung;
    return gefunden == erwartet ? -1 : 0;
}

QString NichtVerfügbarText(const QString& pfad, const QString& laufwerk, const QString& kennung)
{
    const QString schluss = QStringLiteral(
        "' ein bzw. stellen Sie die Verfügbarkeit des Laufwerkes sicher, um den Vorgang fortzusetzen oder ändern "
        "Sie den Indexeintrag bzw. löschen Sie diesen.");
    QString text = QStringLiteral("Die Datei '") + pfad + QStringLiteral("' ist zurzeit nicht verfügbar.") + QChar(10);
    if (!kennung.isEmpty())
        text += QStringLiteral("Bitte legen Sie den Datenträger '") + kennung + QStringLiteral("' in Laufwerk '")
            + laufwerk + schluss;
    else
        text += QStringLiteral("Bitte legen Sie den Quelldatenträger in Laufwerk '") + laufwerk + schluss;
    return text;
}

NichtVerfügbarAntwort DateiNichtVerfügbarPrüfen(Programm& p, qint32 eintrag, bool überspringenWennNichtWechsel,
                                                std::optional<bool>* gesehen)
{
    using enum NichtVerfügbarAntwort;
    WechselmedienZustand& w = p.wechselmedien;
    const IndexZustand& index = p.index;
    if (eintrag < 1 || eintrag > index.IndexAnzahl || !index.IndexPfade.gültig(eintrag)
        || !index.IndexEintrag.gültig(eintrag))
        return Abbrechen;
    const QString pfad = index.IndexPfade[eintrag];
    const QString kennung = index.IndexEintrag[eintrag].Datei_Wechselmedium;
    // Im Durchgang sieht der Blick für das Laufwerk auch, ob die Datei da ist.
    Blick blick;
    const QString laufwerk = LaufwerkUndBlick(p, pfad, blick);
    // Meist liest der Durchgang die Datei danach samt ihrem Medium: dessen
    // Laufwerk braucht dann keinen zweiten Blick.
    if (w.puffer && blick.art == Blick::Gewöhnlich)
        w.puffer->zuletztGesehen = LaufwerkPuffer::Gesehen { pfad, blick.einhängung };
    const bool vorhanden = blick.art == Blick::Gewöhnlich
        || (blick.art == Blick::Fehlt ? AudioCDTrackExistiert(p, pfad) : DateiOderTrackExistiert(p, pfad));
    if (gesehen)
        *gesehen = vorhanden;

    WechselmediumVergleichenStarten(p, laufwerk);
    QString gefunden;
    const bool richtigesMedium = WechselmediumVergleichen(p, laufwerk, kennung, gefunden) == -1;
    if ((vorhanden && richtigesMedium && !MediumFehlt(p, laufwerk))
        || p.einstellungen.intEinstellungenNichtVerfügbarExistierenNicht == 1)
        return Weiter;
    const NichtVerfügbarAntwort ohneFrage = überspringenWennNichtWechsel ? Überspringen : Weiter;
    // Ein Pfad, den kein Laufwerk hält, hat nichts, das man einlegen könnte.
    if (laufwerk.isEmpty())
        return ohneFrage;
    if (IstWechselmedium(p, laufwerk) != 1)
        return ohneFrage;
    if (p.einstellungen.intEinstellungenNichtVerfügbarFragen == 0 || w.NichtVerfügbarAlleÜberspringen == -1)
        return Überspringen;

    // Während der Dialog wartet, laufen Zeitgeber weiter; eine Prüfung aus
    // ihnen darf die Datei, auf die er wartet, nicht austauschen.
    if (w.WarteDialogOffen || !w.WarteDialog)
        return Abbrechen;
    w.NichtVerfügbarPfad = pfad;
    w.NichtVerfügbarKennung = kennung;
    // Ein Dialog, der ohne Antwort endet, bricht ab.
    w.NichtVerfügbarWahl = 2;
    w.WarteDialogOffen = true;
    if (gesehen)
        gesehen->reset();
    // Während die Frage wartet, kommen und gehen Medien: jeder Blick liest
    // die Laufwerke neu, und der Durchgang danach auch.
    const bool imDurchgang = w.puffer.has_value();
    w.puffer.reset();
    w.WarteDialog(NichtVerfügbarText(pfad, laufwerk, kennung));
    if (imDurchgang)
        w.puffer.emplace();
    w.WarteDialogOffen = false;
    // Die Wahl im Dialog: 0 gefunden, 1 überspringen, 3 alle überspringen, sonst abbrechen.
    switch (w.NichtVerfügbarWahl) {
    case 0:
        return Weiter;
    case 1:
        return Überspringen;
    case 3:
        w.NichtVerfügbarAlleÜberspringen = -1;
        return Überspringen;
    default:
        return Abbrechen;
    }
}

bool NichtVerfügbarDateiSuchen(Programm& p)
{
    WechselmedienZustand& w = p.wechselmedien;
    const LaufwerkeEinmalLesen blick(p);
    const QString laufwerk = LaufwerkVonPfad(p, w.NichtVerfügbarPfad);
    WechselmediumVergleichenStarten(p, laufwerk);
    QString gefunden;
    if (DateiOderTrackExistiert(p, w.NichtVerfügbarPfad)
        && WechselmediumVergleichen(p, laufwerk, w.NichtVerfügbarKennung, gefunden) == -1
        && !MediumFehlt(p, laufwerk)) {
        w.NichtVerfügbarWahl = 0;
        return true;
    }
    return false;
}

QString AktuellerDatenträger(Programm& p)
{
    const WechselmedienZustand& w = p.wechselmedien;
    if (!w.LetzteMediumKennung.isEmpty())
        return w.LetzteMediumKennung;
    // Ein Medium ohne Bezeichnung ist da, wenn die Einhängetabelle es nennt.
    if (!w.LetztesLaufwerk.isEmpty() && LaufwerkBereit(p, w.LetztesLaufwerk) == -1)
        return w.LetztesLaufwerk;
    return {};
}

std::optional<QStringList> AudioCDOrdnerLesen(Programm& p, const QString& ordner)
{
    const QString w = Wurzel(ordner);
    if (w.isEmpty() || AudioCDGerät(w) != w)
        return std::nullopt;
    // Wie LaufwerkIstAudioCD: eine CD zählt, wenn ihr erster Track Audio ist.
    const std::optional<QList<int>> tracks = AudioTracks(p, w);
    if (!tracks || !tracks->contains(1))
        return std::nullopt;
    QStringList namen;
    for (const int t : *tracks)
        namen.append(TrackName(t));
    return namen;
}

bool AudioCDTrackExistiert(Programm& p, const QString& pfad)
{
    QString gerät;
    const int nummer = TrackAusPfad(pfad, gerät);
    if (nummer < 1)
        return false;
    const std::optional<QList<int>> tracks = AudioTracks(p, gerät);
    return tracks && tracks->contains(nummer);
}

bool DateiOderTrackExistiert(Programm& p, const QString& pfad)
{
    return DateiExistiert(pfad) || AudioCDTrackExistiert(p, pfad);
}
