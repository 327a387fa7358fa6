#include "IndexLaden.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "common/Systemhilfen.h"
#include "index/CDAnschluss.h"
#include "index/IndexLadenZwischendatei.h"
#include "index/IndexOrt.h"
#include "index/IndexSicherungskopien.h"
#include "index/IndexSpeichern.h"
#include "index/IndexZeilenLesen.h"
#include "index/Indexdatei.h"
#include "index/Wechselmedien.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "platform/Verweise.h"
#include "platform/Zwischennamen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace indexzeilen;
using namespace ladenhilfen;

namespace {

// Die Dateien eines Ordners (ohne Unterordner), deren Name auf ".bak" endet.
bool SicherungskopieVorhanden(const QString& ordner)
{
    const QDir dir(ordner);
    if (!dir.exists())
        return false;
    const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(namen.begin(), namen.end(),
                       [](const QString& n) { return n.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive); });
}

// Setzt den Index nach einem Fehlschlag mitten im Lesen auf leer zurück.
void IndexLeeren(IndexZustand& index)
{
    index.IndexAnzahl = 0;
    IndexFelderDimensionieren(index, 1000, false);
}

} // namespace

IndexDateiFassung IndexDateiFassungAus(const QString& pfad, const struct stat& stand)
{
    return { QDir::cleanPath(QFileInfo(pfad).absoluteFilePath()), DateiFassung::Aus(stand) };
}

std::optional<QDateTime> DateiZeitLesen(const QString& pfad)
{
    // Nur was sich lesen lässt, ohne auf eine Pipe unter dem Namen zu warten.
    const std::optional<struct stat> stand = LesbareDateiStand(pfad);
    if (!stand)
        return std::nullopt;
    const QDateTime zeit = QDateTime::fromSecsSinceEpoch(stand->st_mtim.tv_sec);
    if (!zeit.isValid())
        return std::nullopt;
    return zeit;
}

namespace {

void LadenVorbereiten(Programm& p, const QString& pfad)
{
    Protokoll(p, QStringLiteral("DateiLaden: Bereite Laden vor - '") + pfad + QStringLiteral("' "));
    p.einstellungen.strEinstellungenDateiname = pfad;
    p.index.IndexAnzahl = 0;
    p.index.IndexGeändert = false;
    p.index.NichtGanzGelesen.reset();
    Protokoll(p, QStringLiteral("DateiLaden: Lade Datei - '") + pfad + QStringLiteral("' "));
}

// Die Datei fehlt: anlegen, aber erst nach den Prüfungen. Antwort false: nicht laden.
bool FehlendeDateiAnlegen(Programm& p, const QString& pfad, bool sofortErstellen, bool fortschrittBehalten)
{
    // Eine Pipe, ein Gerät oder ein Ordner unter dem Namen fehlt nicht: das
    // Öffnen lehnt es ab, und nichts wird angelegt oder angekündigt.
    if (DateiExistiert(pfad) || !NichtErsetzbar(pfad).isEmpty())
        return true;
    Protokoll(p, QStringLiteral("DateiLaden: Indexdatei nicht gefunden "));
    const QString ordner = PfadZurückgeben(pfad);
    // Der leere Ordner eines Mediums, das fehlt, zählt als fehlender Ordner:
    // die Datei entstünde sonst auf der Systemplatte darunter.
    const int laufwerkFehlt = ZielLaufwerkPrüfen(ordner);
    if (!sofortErstellen) {
        if (laufwerkFehlt || !OrdnerExistiert(ordner)) {
            p.ui.Meldung(QStringLiteral("Die zu ladende Indexdatei '") + pfad
                             + QStringLiteral("' wurde nicht gefunden und kann nicht erstellt werden, da der Ordner '")
                             + ordner + QStringLiteral("' nicht existiert.\n\n")
                             + QStringLiteral("Bitte laden Sie eine Indexdatei über den Dialog 'Indexdateien verwalten'."),
                         MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
            return false;
        }
        if (SicherungskopieVorhanden(ordner)) {
            p.einstellungen.intEinstellungenBackupsSpeichern = 0;
            p.ui.Meldung(
                QStringLiteral("Die zu ladende Indexdatei '") + pfad
                    + QStringLiteral("' wurde nicht gefunden, wohl aber mindestens eine Sicherungskopie.\n\n")
                    + QStringLiteral("Wenn Sie diese wiederherstellen möchten, klicken Sie im Hauptfenster auf 'Optionen' "
                                     "und dann auf 'Sicherheit' und dort auf 'Sicherungskopie wiederherstellen'. Aus "
                                     "Sicherheitsgründen wurde die Funktion 'Automatisch Sicherungskopien anlegen' "
                                     "deaktiviert.\n\n")
                    + QStringLiteral("Die zu ladende Indexdatei wird jetzt neu erstellt."),
                MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        }
    }
    if (laufwerkFehlt) {
        ZugriffsFehler(p, laufwerkFehlt, 75);
        FortschrittEnde(p, fortschrittBehalten);
        return false;
    }
    // Nur neu anlegen, nie überschreiben: hat ein anderer die Datei
    // inzwischen angelegt, wird sie gelesen.
    QFile neu(pfad);
    errno = 0;
    if (neu.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const qint64 länge = qint64(std::strlen(IndexNeueDatei));
        const bool geschrieben = neu.write(IndexNeueDatei, länge) == länge && neu.flush();
        const int schreibFehler = errno;
        neu.close();
        if (!geschrieben) {
            DateiLöschen(pfad);
            ZugriffsFehler(p, schreibFehler, 75);
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
    } else if (errno != EEXIST) {
        ZugriffsFehler(p, errno, 75);
        FortschrittEnde(p, fortschrittBehalten);
        return false;
    }
    return true;
}

// Was aus einer Datei wird, die das Laden nicht ganz versteht, bevor sie
// zum ersten Mal gespeichert wird (NichtGelesenesBehalten); eine leere hält
// nichts, was verloren ginge.
QString KopieVorDemSpeichernText(const QString& pfad, bool leer)
{
    if (leer)
        return {};
    return QStringLiteral("\n\nVor dem ersten Speichern bleibt die Datei, wie sie jetzt ist, als Kopie '")
        + NichtGelesenKopieFreierName(pfad) + QStringLiteral("' daneben.");
}

// Der Hinweis auf Zeilen, die das Laden überging (ÜbergangeneZeilen): was
// in ihnen steht, fehlt im Index, und wo es bleibt.
QString ÜbergangenHinweis(const QString& pfad, const QString& ort, const ÜbergangeneZeilen& z)
{
    const bool eine = z.anzahl == 1;
    const QString welche = eine ? QStringLiteral("eine Zeile (Zeile %1), die nicht gelesen werden konnte").arg(z.erste)
                                : QStringLiteral("%1 Zeilen (die erste ist Zeile %2), die nicht gelesen werden konnten")
                                      .arg(z.anzahl)
                                      .arg(z.erste);
    return QStringLiteral("Die Indexdatei '") + pfad + QStringLiteral("' enthält ") + welche
        + (eine ? QStringLiteral(". Was in ihr steht, fehlt im Index und wird nicht mit ihm gespeichert.")
                : QStringLiteral(". Was in ihnen steht, fehlt im Index und wird nicht mit ihm gespeichert."))
        + KopieVorDemSpeichernText(ort, false);
}

// Meldet ein neueres Format und fragt bei einem älteren oder ungültigen;
// ort: wo die Datei liegt (hinter einem Verweis, dem das Speichern folgt,
// sein Ziel), und neben ihr ihre Kopie. Antwort false: der Benutzer will die
// Datei nicht lesen. leer: die Datei hat keine Bytes.
bool FormatPrüfen(Programm& p, const QString& pfad, const QString& ort, const IndexKopf& kopf, bool leer)
{
    if (kopf.neueresFormat) {
        p.ui.Meldung(QStringLiteral("Die Indexdatei '") + pfad + QStringLiteral("' liegt in einem neueren Datei-Format ('")
                         + kopf.formatNummer + QStringLiteral("') vor.\n")
                         + QStringLiteral("Möglicherweise stehen einige Funktionen nicht zur Verfügung oder es können beim "
                                          "Speichern Daten verloren gehen.\n\n")
                         + QStringLiteral("Installieren Sie eine neuere Version dieses Programmes, um diesen Hinweis zu "
                                          "verhindern.")
                         + KopieVorDemSpeichernText(ort, leer),
                     MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
    } else if (kopf.version < 0) {
        const Antwort antwort = p.ui.Meldung(
            QStringLiteral("Die Indexdatei '") + pfad
                + QStringLiteral("' liegt in einem älteren Dateiformat vor oder ist ungültig. Wenn Sie die Datei später "
                                 "speichern, kann das zum Verlust von Daten führen, da die Datei möglicherweise nicht "
                                 "ordnungsgemäß gelesen werden kann.")
                + KopieVorDemSpeichernText(ort, leer) + QStringLiteral("\n\n")
                + QStringLiteral("Soll versucht werden, die Datei zu lesen?"),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (antwort != Antwort::Ja)
            return false;
        p.index.IndexGeändert = true;
    }
    return true;
}

// Ein Verweis unter dem Namen, dem das Speichern nicht folgt (IndexOrt.h):
// aus ihm wird nichts geladen, und der Benutzer erfährt, wohin er führt.
// Danach ist keine Indexdatei geladen, und das Speichern lässt die Datei dort
// stehen, wie nach jedem gescheiterten Laden.
bool FremderVerweisAbgelehnt(Programm& p, const QString& pfad, const QString& grund, bool fortschrittBehalten,
    bool* gemeldet)
{
    const QString text = QStringLiteral("Die Indexdatei '") + pfad + QStringLiteral("' wurde nicht geladen: ") + grund
        + QStringLiteral(" Einem solchen Verweis folgt das Programm weder beim Laden noch beim Speichern; aus seinem "
                         "Ziel wurde darum nichts geladen. Verweis und Ziel bleiben, wie sie sind.");
    Protokoll(p, QStringLiteral("DateiLaden: ") + text + QLatin1Char(' '));
    FortschrittEnde(p, fortschrittBehalten);
    p.ui.Meldung(text, MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    if (gemeldet)
        *gemeldet = true;
    return false;
}

// Fehlende Datei-Informationen aus den Mediendateien nachlesen.
void DateiInfosNachlesen(Programm& p, IndexDateiAnbindung& a, bool altesFormat)
{
    IndexZustand& index = p.index;
    const QString& lesen = p.einstellungen.strEinstellungenMp3TagLesen;
    if (lesen == u"000" || !a.MedienInfosLesen)
        return;
    if (a.NichtVerfügbarAlleÜberspringenLöschen)
        a.NichtVerfügbarAlleÜberspringenLöschen();
    const QString s1 = lesen.mid(0, 1);
    const QString s2 = lesen.mid(1, 1);
    const QString s3 = lesen.mid(2, 1);
    for (qint32 i = 1; i <= index.IndexAnzahl; ++i) {
        const IndexEintrag& eintrag = index.IndexEintrag[i];
        QString maske;
        if (altesFormat && eintrag.TAG_Gelesen[0] == 0)
            maske = s1 + s2 + s3 + s2;
        else if (eintrag.Datei_HinzugefügtAm.isEmpty() || eintrag.Datei_Grösse == -1 || eintrag.Datei_Typ < 0)
            maske = QStringLiteral("00") + s3 + QLatin1Char('0');
        else
            continue;
        if (!p.ui.FortschrittSichtbar())
            FortschrittZeigenStarten(p, index.IndexAnzahl, true, true, true, QStringLiteral("Datei-Informationen lesen"));
        if (!FortschrittZeigen(p, i, index.IndexPfade[i]))
            break;
        const NichtVerfügbarAntwort verfügbar
            = a.DateiNichtVerfügbarPrüfen ? a.DateiNichtVerfügbarPrüfen(i) : NichtVerfügbarAntwort::Weiter;
        if (verfügbar == NichtVerfügbarAntwort::Abbrechen)
            break;
        if (verfügbar == NichtVerfügbarAntwort::Überspringen)
            continue;
        index.IndexEintrag[i] = a.MedienInfosLesen(index.IndexPfade[i], index.IndexEintrag[i], maske, 0, s3, s3);
        index.IndexGeändert = true;
    }
}

} // namespace

namespace {

// DateiLaden; gemeldet: ob eine Meldung schon ganz erklärte, warum nichts
// geladen wurde.
bool Laden(Programm& p, IndexDateiAnbindung& a, const QString& pfad, bool fortschrittBehalten, bool sofortErstellen,
    bool* gemeldet, QString* hinweis)
{
    IndexZustand& index = p.index;
    if (gemeldet)
        *gemeldet = false;
    if (hinweis)
        hinweis->clear();

    LadenVorbereiten(p, pfad);
    // Gelesen wird, wohin auch gespeichert wird: einem Verweis unter dem
    // Namen folgt das Laden nur nach derselben Regel wie das Speichern. Ein
    // anderer wird nicht gelesen; das Speichern schriebe sonst, was hinter
    // ihm stand, in eine neue Datei an seiner Stelle, die andere lesen
    // dürfen. Die Reste eines Speicherns liegen dort, wo es speichert: hinter
    // einem Verweis, dem es folgt, bei seinem Ziel (IndexOrt.h).
    const IndexOrt indexOrt = IndexOrtFinden(pfad);
    if (!indexOrt.fremd.isEmpty())
        return FremderVerweisAbgelehnt(p, pfad, indexOrt.fremd, fortschrittBehalten, gemeldet);
    const QString& ort = indexOrt.pfad;
    const QString ordner = PfadZurückgeben(ort);
    const Fd ordnerFd(::open(QFile::encodeName(ordner.isEmpty() ? QStringLiteral(".") : ordner).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    TempDateiAbwarten(p, a, ort, ordnerFd.fd);
    // Die Kopie der Fassung, die ein Wiederherstellen ersetzte.
    std::vector<DateiFassung> kopien;
    // Lehnt der Benutzer ab, die fehlende Datei aus der temporären Datei
    // zurückzuholen, sagte seine Frage schon alles.
    bool abgelehnt = false;
    const bool geklärt = TempDateiKlären(p, ort, ordnerFd.fd, fortschrittBehalten, kopien, abgelehnt);
    if (!geklärt && abgelehnt && gemeldet)
        *gemeldet = true;
    if (!geklärt || !FehlendeDateiAnlegen(p, ort, sofortErstellen, fortschrittBehalten))
        return false;

    // Gelesen wird Stück für Stück aus der offenen Datei, ohne eine Kopie der
    // ganzen Datei. Eine Datei ohne verlässliche Größe (unter /proc meldet sie
    // 0) wird vorher ganz gelesen. Ein Lesefehler ist ein Fehlschlag, nie ein
    // leerer Index, den ein späteres Speichern über die Datei schriebe.
    // Geöffnet wird ohne Warten, und nur eine gewöhnliche Datei: eine Pipe
    // unter dem Namen hielte sonst jeden Start auf, bevor sein Fenster
    // erscheint; so meldet StandardDateiLaden das Scheitern, und das Programm
    // läuft ohne Indexdatei weiter. Die Regel für Verweise gilt noch einmal
    // der Datei, die offen ist.
    QFile datei(pfad);
    Fehler öffnenFehler;
    QString art;
    QString fremd;
    if (!NachVerweisRegelZumLesenÖffnen(datei, öffnenFehler, art, fremd)) {
        if (!fremd.isEmpty())
            return FremderVerweisAbgelehnt(p, pfad, fremd, fortschrittBehalten, gemeldet);
        ZugriffsFehlerMelden(p, öffnenFehler, art);
        FortschrittEnde(p, fortschrittBehalten);
        return false;
    }
    const qint64 dateiLänge = datei.size();
    const auto lesefehler = [&](int errnoWert) {
        ZugriffsFehler(p, errnoWert, 57);
        IndexLeeren(index);
        FortschrittEnde(p, fortschrittBehalten);
        return false;
    };

    DateiPuffer puffer;
    struct stat info {};
    const bool stückweise = ::fstat(datei.handle(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (!stückweise) {
        if (const int fehler = puffer.lesen(datei))
            return lesefehler(fehler);
    }
    const IndexQuelle quelle = stückweise ? IndexQuelle(datei.handle(), qsizetype(info.st_size))
                                          : IndexQuelle(puffer.bytes());
    bool nurCrLf = true;
    Kopf kopfZeile;
    try {
        if (const int fehler = KopfLesen(quelle, kopfZeile, nurCrLf))
            return lesefehler(fehler);
    } catch (const std::bad_alloc&) {
        return lesefehler(ENOMEM);
    }
    ZeilenDekodierer dekodieren;
    QString zeile1;
    dekodieren(kopfZeile.bytes, zeile1);
    if (kopfZeile.dateiLeer) {
        const Fehler f = FehlerMitNummer(62);
        Protokoll(p, QStringLiteral("DateiLaden: Fehler - 62, ") + f.beschreibung + QLatin1Char(' '));
    }
    const IndexKopf kopf = IndexKopfPrüfen(zeile1);
    if (!FormatPrüfen(p, pfad, ort, kopf, kopfZeile.dateiLeer))
        return false;
    const bool altesFormat = kopf.version < 0;

    IndexOptionenStandard(a.optionen, p.konstanten);
    EreignisseZurücksetzen(a.ereignisse);
    const bool fortschritt = FortschrittBeimLaden(p.einstellungen);
    if (fortschritt) {
        FortschrittZeigenStarten(p, dateiLänge, false, true, true,
                                 QStringLiteral("Lade '") + DateinameVonPfad(pfad) + QLatin1Char('\''));
        FortschrittZeigen(p, 0, QStringLiteral("Lese Indexdatei"));
    }

    IndexLadeZähler zähler;
    ÜbergangeneZeilen übergangen;
    IndexLadenBeginnen(index, zähler);
    // Die Texte des vorigen Index hält nun kaum noch jemand: ihr Speicher geht vor dem neuen.
    IndexTexteAufräumen();
    try {
        if (altesFormat) {
            // Das alte Format liest ab der ersten Zeile: dort endet eine Zeile auch an
            // LF oder CR allein, Zeile 1 ist dann vielleicht kürzer als bis zum CR LF.
            if (stückweise) {
                if (const int fehler = puffer.lesen(datei))
                    return lesefehler(fehler);
            }
            Zeilen leser(puffer.bytes().sliced(kopfZeile.kopfAnfang), nurCrLf);
            AlteZeilenLesen(p, leser, dekodieren, zähler);
        } else if (const int fehler
                   = ZeilenLesen(p, a, quelle, kopfZeile.körperAnfang, nurCrLf, zähler, fortschritt, übergangen)) {
            return lesefehler(fehler);
        }
    } catch (const std::bad_alloc&) {
        // Ein halb gelesener Index darf nie als geladen gelten.
        return lesefehler(ENOMEM);
    }
    // Die Fassung, die gelesen wurde: an ihr erkennt das Speichern, ob ein
    // anderes Programm die Datei inzwischen ersetzt hat. Nach einem
    // Wiederherstellen braucht das Aufräumen sie und ihre Zeilen, wie sie dort
    // stehen (noch ohne die ergänzten Dateitypen).
    GespeicherteFassung geladen;
    if (struct stat gelesen { }; ::fstat(datei.handle(), &gelesen) == 0) {
        index.IndexDateiStand = IndexDateiFassungAus(pfad, gelesen);
        geladen.datei = DateiFassung::Aus(gelesen);
        // Die Zeit der Datei, die gelesen wurde, nicht dessen, was jetzt unter dem Namen steht.
        if (const QDateTime zeit = QDateTime::fromSecsSinceEpoch(gelesen.st_mtim.tv_sec); zeit.isValid())
            index.IndexDateiZeit = zeit;
        // Was nicht als Indexdatei dieses Formats gelesen wurde, und eine
        // Datei, in der das Laden eine Zeile überging, bleibt vor dem ersten
        // Speichern als Kopie; eine leere Datei hält nichts.
        if ((altesFormat || kopf.neueresFormat || übergangen.anzahl > 0) && gelesen.st_size > 0)
            index.NichtGanzGelesen = DateiFassung::Aus(gelesen);
        if (übergangen.anzahl > 0) {
            Protokoll(p, QStringLiteral("DateiLaden: ") + QString::number(übergangen.anzahl)
                    + QStringLiteral(" Zeile(n) nicht gelesen, die erste ist Zeile ") + QString::number(übergangen.erste)
                    + QLatin1Char(' '));
            // Beim neueren Format sagte der Hinweis dazu schon, was bleibt.
            if (hinweis && !kopf.neueresFormat)
                *hinweis = ÜbergangenHinweis(pfad, ort, übergangen);
        }
    } else {
        index.IndexDateiStand.reset();
        kopien.clear();
    }
    if (!kopien.empty())
        geladen.zeilen = OptionUndTerminZeilen(a.optionen, a.ereignisse);
    datei.close();
    if (fortschritt)
        FortschrittZeigen(p, dateiLänge, LeseText(a.optionen));

    IndexLadenAbschließen(index, zähler);
    if (StandardDateitypenErgänzen(a.optionen, p.konstanten))
        index.IndexGeändert = true;
    DateiInfosNachlesen(p, a, altesFormat);

    FortschrittEnde(p, fortschrittBehalten);
    // Das Wiederherstellen ließ die Fassung, die es ersetzte, als Kopie
    // daneben; jetzt hält der Index, was die Datei hält, und die Kopien, die
    // nichts mehr allein halten, gehen, ohne die Sperre wie nach dem
    // Speichern. Die Kopie des Wiederherstellens bleibt dabei wie die eines
    // Speicherns: die Werte ihrer Einträge (Zähler, Bewertungen) hält sonst
    // keine Datei.
    if (!kopien.empty()) {
        geladen.kopien = std::move(kopien);
        geladen.ordner = ordnerFd.fd;
        // Was der Index im Speicher hält, ist, was die Datei hält.
        geladen.stand = index.IndexGeändert.stand();
        ErsetzteFassungenPflegen(p, ort, geladen);
    }
    if (a.fenster)
        a.fenster->SpaltenAnpassen();
    Protokoll(p, QStringLiteral("DateiLaden: Datei geladen - '") + pfad + QStringLiteral("' "));
    Protokoll(p, QStringLiteral("DateiLaden: Ende "));
    return true;
}

} // namespace

bool DateiLaden(Programm& p, IndexDateiAnbindung& a, const QString& pfad, bool fortschrittBehalten,
                bool sofortErstellen)
{
    const WährendDesLadens läuft(p.index);
    return Laden(p, a, pfad, fortschrittBehalten, sofortErstellen, nullptr, nullptr);
}

const QString& StandardDateiname(Programm& p)
{
    QString& name = p.einstellungen.strEinstellungenDateiname;
    // Ein Name ohne ganzen Pfad (von Hand in den Einstellungen) gilt im
    // Datenordner, wo auch die Standarddatei liegt, nie im Arbeitsordner.
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('/')))
        name = GanzerPfadIn(p.schreibOrdner(), name);
    if (name.isEmpty())
        name = p.schreibOrdner() + QStringLiteral("/tabulon.kdx");
    return name;
}

namespace {

// Lädt die Datei der Einstellung Dateiname und setzt die Steuerelemente;
// nach einem Fehlschlag die Meldung und kein Index. hinweis: was über dem
// fertigen Index zu sagen ist.
void LadenUndAnzeigen(Programm& p, IndexDateiAnbindung& a, bool sofortErstellen, QString& hinweis)
{
    EinstellungenZustand& einst = p.einstellungen;
    // Hält ein anderes laufendes Programm die Datei, wird sie nicht geladen:
    // wer zuletzt speicherte, überschriebe sonst die Änderungen des anderen.
    const bool belegt = !a.IndexDateiBelegen || a.IndexDateiBelegen(einst.strEinstellungenDateiname, false);
    bool gemeldet = false;
    if (belegt && Laden(p, a, einst.strEinstellungenDateiname, true, sofortErstellen, &gemeldet, &hinweis)) {
        Protokoll(p, QStringLiteral("StandardDateiLaden: Datei erfolgreich geladen (") + QString::number(p.index.IndexAnzahl)
                         + QStringLiteral(" Datensätze), setze Steuerelemente "));
        if (a.fenster) {
            a.fenster->IndexDateiAnzeigen(DateinameVonPfad(einst.strEinstellungenDateiname), true);
            a.fenster->ErgebnislisteLeeren();
        }
        p.index.IndexGeladen = true;
        return;
    }
    Protokoll(p, QStringLiteral("StandardDateiLaden: Datei NICHT erfolgreich geladen, setze Controls "));
    // Was das Laden schon ganz erklärt hat, sagt keine zweite Meldung.
    if (belegt && !gemeldet)
        p.ui.Meldung(QStringLiteral("Ihre Indexdatei '") + einst.strEinstellungenDateiname
                         + QStringLiteral("' konnte aufgrund eines Fehlers nicht geladen bzw. erstellt werden.\n\n")
                         + p.konstanten.DateiFehlerHinweis,
                     MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    if (a.fenster)
        a.fenster->IndexDateiAnzeigen(QStringLiteral("(keine Datei geladen)"), false);
    p.index.IndexGeladen = false;
    // Ein fehlgeschlagenes Laden hinterlässt keinen Index, den jemand speichern könnte.
    p.index.IndexAnzahl = 0;
}

// Die Suche läuft über den neuen Index, und der laufende Titel darf in ihm
// wieder zählen.
void ListeNeuAufbauen(Programm& p, IndexDateiAnbindung& a)
{
    if (FortschrittBeimLaden(p.einstellungen))
        FortschrittZeigen(p, 0, QStringLiteral("Liste erstellen"));
    Protokoll(p, QStringLiteral("StandardDateiLaden: Aktualisiere Suche "));
    if (a.fenster) {
        a.fenster->SucheErweitertAusblenden();
        a.fenster->ListeAktualisieren();
    }
    if (a.PlayerTitelGezähltLöschen)
        a.PlayerTitelGezähltLöschen();
    p.ui.FortschrittBeenden();
}

} // namespace

bool StandardDateiLaden(Programm& p, IndexDateiAnbindung& a, bool sofortErstellen)
{
    EinstellungenZustand& einst = p.einstellungen;
    StandardDateiname(p);
    Protokoll(p, QStringLiteral("StandardDateiLaden: Beginne Ladevorgang "));
    QString hinweis;
    {
        // Auch die Meldung eines Fehlschlags und der Neubau der Liste gehören
        // dazu: bis dahin ist der Index leer oder halb neu.
        const WährendDesLadens läuft(p.index);
        LadenUndAnzeigen(p, a, sofortErstellen, hinweis);
        ListeNeuAufbauen(p, a);
    }
    // Was das Laden überging, sagt es einmal, über dem fertigen Index.
    if (!hinweis.isEmpty() && p.index.IndexGeladen)
        p.ui.Meldung(hinweis, MeldungsSymbol::Information, MeldungsKnöpfe::Ok);

    if (!a.optionen.IndexEigentümer.isEmpty() && p.index.IndexGeladen && einst.intEinstellungenFremderIndexNachricht == 1
        && a.fenster)
        einst.intEinstellungenFremderIndexNachricht = a.fenster->FremderIndexHinweisZeigen(a.optionen.IndexEigentümer) ? 1 : 0;

    Protokoll(p, QStringLiteral("StandardDateiLaden: Ende "));
    return p.index.IndexGeladen;
}

MedienLeseUmgebung MedienUmgebungFürIndex(Programm& p)
{
    MedienLeseUmgebung umgebung = MedienLeseUmgebungAus(p);
    umgebung.MediumKennungLesen
        = [&p](const QString& datei) { return MediumKennungLesen(p, LaufwerkVonPfad(p, datei), true); };
    umgebung.DateiVorhanden = [&p](const QString& datei) { return DateiOderTrackExistiert(p, datei); };
    umgebung.CDDBStart = [&p](const QString& laufwerk) -> const CDDatensatz& { return CDFürTrackDateien(p, laufwerk); };
    return umgebung;
}

MedienInfosLeser MedienLeserFürIndex(Programm& p)
{
    return [&p](const QString& pfad, const IndexEintrag& eintrag, const QString& maske, qint16 kommentarUmbrüche,
               const QString& größeSchalter, const QString& mediumSchalter) {
        return MedienInfosLesen(p, pfad, eintrag, maske, kommentarUmbrüche != 0, größeSchalter == u"1",
                                mediumSchalter == u"1", MedienUmgebungFürIndex(p));
    };
}
