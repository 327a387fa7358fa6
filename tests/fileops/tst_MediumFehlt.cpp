// Ein Wechselmedium ist ausgehängt, sein Einhängeordner aber geblieben: ein
// Ordner der Systemplatte, leer oder mit dem, was ein anderes Programm dort
// hinterließ. Kein Schreiber legt darunter etwas an; jeder scheitert wie an
// einem fehlenden Laufwerk mit seiner eigenen Meldung, und Quelle, Index und
// Änderungsflag bleiben, wie sie waren. Ein gewöhnlicher Ordner mit Dateien
// unter /mnt und ein eingehängtes Medium (auch ein leerer Ordner per bind)
// werden beschrieben wie immer. Das gilt für den Platz unter dem Ordner eines
// Benutzers (/media/<benutzer>/<name>) wie für einen direkt unter /media,
// auch wenn er wie ein Konto des Systems heißt.
// Die Plätze der Wechselmedien liegen dafür unter dem Ordner des Tests. Die
// Schreiber und Entferner der Tags rühren eine Datei nicht an, die ein
// anderes Programm unter dem leeren Ordner hinterließ, und der Tag-Editor
// fragt dort nach dem Medium.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "cdonline/CDDB.h"
#include "cdonline/CDDatensatz.h"
#include "fileops/Exportieren.h"
#include "fileops/Kopieren.h"
#include "fileops/TextAnzeige.h"
#include "fileops/Umbenennen.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/SchreibPruefung.h"
#include "index/Hinzufuegen.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"
#include "index/IndexVerwaltung.h"
#include "index/Wechselmedien.h"
#include "platform/Laufwerke.h"
#include "platform/Registry.h"
#include "playback/Abfrage.h"
#include "support/Dateihilfen.h"
#include "support/Einhaengen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/Medienplaetze.h"
#include "support/TestUmgebung.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {

enum class Schreiber {
    Kopieren,
    Verschieben,
    Umbenennen,
    LeereDatei,
    Hinzufügen,
    Wiederherstellen,
    Speichern,
    ZeitgesteuertSpeichern,
    KopieSpeichern,
    Laden,
    NeueIndexdatei,
    Exportieren,
    TextSpeichern,
    CDDaten,
    Einstellungsdatei,
};

enum class Medium {
    Fehlt,             // Platz eines Sticks, ein leerer Ordner auf dem Gerät darüber
    OrdnerMitDateien,  // ein gewöhnlicher Ordner unter /mnt/, der Dateien hält
    Eingehängt,        // ein echtes Dateisystem (tmpfs) auf dem Platz
    Ausgehängt,        // eben noch eingehängt, jetzt nur noch der leere Ordner
    Verwaist,          // ausgehängt, und ein anderes Programm schrieb in den Ordner
    BindLeer,          // ein leerer Ordner der Systemplatte, per bind auf dem Platz
};

// Die Einträge des Index als "Pfad|Medium", dazu das Änderungsflag.
QStringList IndexStand(const Programm& p)
{
    QStringList l;
    for (qint32 i = 1; i <= p.index.IndexAnzahl; ++i)
        l << p.index.IndexPfade[i] + QLatin1Char('|') + p.index.IndexEintrag[i].Datei_Wechselmedium;
    l << (p.index.IndexGeändert ? QStringLiteral("geändert") : QStringLiteral("unverändert"));
    return l;
}

// Was ein Schreiber tat und was von ihm erwartet wird.
struct Lauf {
    QString ziel;                  // was er anlegt, wenn er schreiben darf
    QString quelle;                // eine Datei, die er nur liest oder verschiebt; leer: keine
    QStringList verweigert;        // seine Meldungen ohne Medium
    QStringList geschrieben;       // seine Meldungen, wenn er schreibt
    QStringList indexVerweigert;   // der Index danach ohne Medium; leer: wie vorher
    bool indexGeleert = false;     // ein gescheitertes Laden leert den Index
    QStringList eigene;            // was er selbst meldet, nicht über die Oberfläche
};

Lauf Erwartet(const QString& ziel, const QString& quelle, const QStringList& verweigert,
              const QStringList& geschrieben = {}, const QStringList& indexVerweigert = {})
{
    Lauf l;
    l.ziel = ziel;
    l.quelle = quelle;
    l.verweigert = verweigert;
    l.geschrieben = geschrieben;
    l.indexVerweigert = indexVerweigert;
    return l;
}

struct Umgebung {
    // direkt: der Platz des Sticks liegt direkt unter /media, wo manche
    // Programme zum Einhängen ihn anlegen. name: wie der Stick heißt.
    explicit Umgebung(Medium m, bool direkt = false, const QString& name = QStringLiteral("MEINSTICK"))
        : plätze(u.pfad(QStringLiteral("wurzel")))
        , platz(u.pfad(m == Medium::OrdnerMitDateien ? QStringLiteral("wurzel/mnt/archiv")
                           : direkt                  ? QStringLiteral("wurzel/media/") + name
                                                     : QStringLiteral("wurzel/media/anna/") + name))
    {
        HinzufügenEinrichten(u, QStringLiteral("000"));
        einst.strEinstellungenDateiname = u.pfad(QStringLiteral("index.kdx"));
        u.p.index.IndexGeladen = true;
        quelle = Anlegen(QStringLiteral("Musik/Lied.mp3"), "Musik");
        IndexEintrag& e = ImIndex(u.p, quelle);
        e.TAG_Gelesen[0] = 1;
        e.Tag_ID3v1_Titel = QStringLiteral("Lied");
    }

    QString KopierFehler(const QString& datei) const
    {
        return QStringLiteral("Es ist ein Fehler beim Ändern des Dateinamens '") + datei
            + QStringLiteral("' aufgetreten.\nAuf die Datei kann nicht zugegriffen werden (Fehler 68).\n\n") + hinweis();
    }
    QString SpeicherFehler() const
    {
        return QStringLiteral("Es ist ein Fehler beim Speichern der Indexdatei aufgetreten.\nGerät nicht verfügbar "
                              "(Fehler 68).\n\n")
            + hinweis();
    }
    QString LadeFehler(const QString& datei) const
    {
        return QStringLiteral("Ihre Indexdatei '") + datei
            + QStringLiteral("' konnte aufgrund eines Fehlers nicht geladen bzw. erstellt werden.\n\n") + hinweis();
    }
    QString hinweis() const { return u.p.konstanten.DateiFehlerHinweis; }
    // Eine Datei im Ordner des Tests; ihr Inhalt wird für den Vergleich gemerkt.
    QString Anlegen(const QString& name, const QByteArray& inhalt)
    {
        const QString pfad = u.datei(name, inhalt);
        angelegt.insert(pfad, inhalt);
        return pfad;
    }

    // Was vor dem Schreiber gilt: wo die Indexdatei liegt, ob der Index
    // geändert ist, wo die Datei des Eintrags liegt.
    void Vorbereiten(Schreiber s);
    Lauf Ausführen(Schreiber s);

    TestUmgebung u;
    Medienplätze plätze;
    QString platz;
    QString quelle;
    QHash<QString, QByteArray> angelegt;
    EinstellungenZustand& einst = u.p.einstellungen;
    IndexDateiAnbindung a{u.p.indexOptionen, u.p.ereignisse, nullptr};
};

void Umgebung::Vorbereiten(Schreiber s)
{
    switch (s) {
    case Schreiber::LeereDatei:
        // Ohne Medium fehlt die Datei des Eintrags mit ihm.
        u.p.index.IndexPfade[1] = platz + QStringLiteral("/Lied.mp3");
        break;
    case Schreiber::Speichern:
    case Schreiber::ZeitgesteuertSpeichern:
        einst.strEinstellungenDateiname = platz + QStringLiteral("/index.kdx");
        u.p.index.IndexGeändert = true;
        break;
    case Schreiber::KopieSpeichern: u.p.index.IndexGeändert = true; break;
    case Schreiber::Wiederherstellen:
    case Schreiber::Laden: einst.strEinstellungenDateiname = platz + QStringLiteral("/index.kdx"); break;
    default: break;
    }
}

Lauf Umgebung::Ausführen(Schreiber s)
{
    Lauf l;
    const QString unterwegs = platz + QStringLiteral("/Unterwegs/Lied.mp3");
    const QString kopierenOderVerschieben =
        QStringLiteral("Beim Kopieren oder Verschieben von Dateien ist ein Fehler aufgetreten.\n");
    switch (s) {
    case Schreiber::Kopieren:
    case Schreiber::Verschieben: {
        KopierenEingaben e;
        e.ordner = platz + QStringLiteral("/Unterwegs/");
        e.verschieben = s == Schreiber::Verschieben;
        DateienKopierenVerschieben(u.p, Feld<qint32>{1}, e);
        l = Erwartet(unterwegs, quelle, {kopierenOderVerschieben + KopierFehler(quelle)});
        break;
    }
    case Schreiber::Umbenennen: {
        UmbenennenEingaben e;
        e.vorlage = platz + QStringLiteral("/Unterwegs/%Titel%");
        DateiNachKriterienUmbenennen(u.p, 1, e);
        l = Erwartet(unterwegs, quelle, {KopierFehler(quelle)});
        break;
    }
    case Schreiber::LeereDatei: {
        UmbenennenEingaben e;
        e.methode = UmbenennenMethode::LeereDatei;
        DateiNachKriterienUmbenennen(u.p, 1, e);
        l.ziel = platz + QStringLiteral("/Lied.mp3");
        l.verweigert = {QStringLiteral("Die Datei '") + l.ziel + QStringLiteral("' konnte nicht gelöscht werden.")};
        break;
    }
    case Schreiber::Hinzufügen: {
        const QString neu = Anlegen(QStringLiteral("Neu/Lied.mp3"), "Neu");
        QString ordner = u.pfad(QStringLiteral("Neu"));
        // "Ja": die Datei kommt von ihrem Platz aus in den Index.
        u.ui.antworten = {Antwort::Ja};
        EinfachOrdnerHinzufügen(u.p, ordner, HinzufügenSchalter{}, platz + QStringLiteral("/Unterwegs"));
        l = Erwartet(unterwegs, neu,
             {QStringLiteral("Beim Verschieben der Datei '") + neu + QStringLiteral("' ist ein Fehler aufgetreten: \n")
              + KopierFehler(neu) + QStringLiteral("\n\nMöchten Sie mit weiteren Dateien im Ordner '")
              + u.pfad(QStringLiteral("Neu/")) + QStringLiteral("' fortfahren?")},
             {},
             {quelle + QLatin1Char('|'), neu + QLatin1Char('|'), QStringLiteral("geändert")});
        break;
    }
    case Schreiber::Wiederherstellen: {
        const QString kopie =
            Anlegen(QStringLiteral("index.kdx - Backup vom 23.12.2003 10-00-00.bak"), "#TAG:kx102\r\n");
        u.ui.antworten = {Antwort::Ja};
        SicherungskopieWiederherstellen(u.p, a, kopie);
        const QString frage = QStringLiteral("Möchten Sie wirklich die aktuelle Indexdatei durch die Sicherungskopie "
                                             "ersetzen und dann neu lesen?");
        l = Erwartet(einst.strEinstellungenDateiname, kopie,
             {frage, QStringLiteral("Beim Verschieben der Sicherungskopie '") + kopie
                         + QStringLiteral("' ist ein Fehler aufgetreten.\n") + KopierFehler(kopie)
                         + QStringLiteral("\n\n") + hinweis()},
             {frage});
        break;
    }
    case Schreiber::Speichern:
        DateiSpeichern(u.p, a, einst.strEinstellungenDateiname, false);
        l = Erwartet(einst.strEinstellungenDateiname, {}, {SpeicherFehler()});
        break;
    case Schreiber::ZeitgesteuertSpeichern:
        einst.intEinstellungenRegelmäßigSpeichernAlle = 1;
        einst.intEinstellungenStartBildschirmNichtBeiSpeichern = 0;
        u.p.index.LetzteSpeicherZeit = JetztDatum(u.p.uhr).addSecs(-120);
        RegelmäßigSpeichern(u.p, a, true);
        l = Erwartet(einst.strEinstellungenDateiname, {}, {SpeicherFehler()});
        break;
    case Schreiber::KopieSpeichern:
        IndexKopieSpeichern(u.p, a, platz + QStringLiteral("/Kopie.kdx"));
        l = Erwartet(platz + QStringLiteral("/Kopie.kdx"), {}, {SpeicherFehler()},
             {QStringLiteral("Die Indexdatei wurde gespeichert.")});
        break;
    case Schreiber::Laden:
        StandardDateiLaden(u.p, a, false);
        l.ziel = einst.strEinstellungenDateiname;
        l.verweigert = {QStringLiteral("Die zu ladende Indexdatei '") + l.ziel
                            + QStringLiteral("' wurde nicht gefunden und kann nicht erstellt werden, da der Ordner '")
                            + platz
                            + QStringLiteral("' nicht existiert.\n\nBitte laden Sie eine Indexdatei über den Dialog "
                                             "'Indexdateien verwalten'."),
                        LadeFehler(l.ziel)};
        l.indexGeleert = true;
        break;
    case Schreiber::NeueIndexdatei:
        // Wie ein fehlender Ordner beim sofortigen Anlegen: ein Zugriffsfehler.
        IndexdateiWechseln(u.p, a, platz + QStringLiteral("/neu.kdx"));
        l.ziel = platz + QStringLiteral("/neu.kdx");
        l.verweigert = {LadeFehler(l.ziel)};
        l.indexGeleert = true;
        break;
    case Schreiber::Exportieren: {
        const QString frage = QStringLiteral(
            "Sie können diese Datei mit dem Standard-Editor oder dem verknüpften Programm anzeigen.\n\n"
            "Möchten Sie diese Datei mit dem 'Editor' anzeigen?\n"
            " - Klicken Sie auf 'Ja', um die Datei mit dem Standard-Editor anzuzeigen\n"
            " - Klicken Sie auf 'Nein', um sie mit dem verknüpften Programm anzuzeigen.");
        u.ui.antworten = {Antwort::Abbrechen};
        ListeExportieren(u.p, Feld<qint32>{1}, platz + QStringLiteral("/Liste.txt"), ExportModus::Text,
                         QStringLiteral("\""), QStringLiteral(";"),
                         ExportSpalten{ExportSpalte{QStringLiteral("Titel"), QString()}});
        l = Erwartet(platz + QStringLiteral("/Liste.txt"), {},
             {QStringLiteral("Ein Fehler (Fehler 68, Beschreibung: Gerät nicht verfügbar) ist beim Exportieren "
                             "aufgetreten.")},
             {frage});
        break;
    }
    case Schreiber::CDDaten: {
        // Der Datenordner des Programms liegt auf dem Stick.
        u.p.datenOrdner = platz + QStringLiteral("/Daten");
        CDDatensatz cd;
        cd.DiscID = QStringLiteral("7a0b2c63");
        cd.Interpret = QStringLiteral("Interpret");
        cd.Album = QStringLiteral("Album");
        const bool gespeichert = CDDBCDSpeichern(u.p, cd.DiscID, cd);
        l = Erwartet(platz + QStringLiteral("/Daten/CDDB/7a0b2c63.dat"), {}, {QStringLiteral("nicht gespeichert")},
                     {QStringLiteral("gespeichert")});
        l.eigene = {gespeichert ? QStringLiteral("gespeichert") : QStringLiteral("nicht gespeichert")};
        break;
    }
    case Schreiber::Einstellungsdatei: {
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, platz + QStringLiteral("/Konfig/hkcu.reg"), false);
        r.sammelnBeginnen();
        r.schlüsselAnlegen(HKEY_CURRENT_USER, QStringLiteral("Software\\Einstellungen"));
        r.wertSchreiben(HKEY_CURRENT_USER, QStringLiteral("Software\\Einstellungen"), QStringLiteral("Wert"),
                        RegistryWert::Zahl(1));
        const bool geschrieben = r.sammelnBeenden();
        l = Erwartet(r.dateiPfad(HKEY_CURRENT_USER), {},
                     {QStringLiteral("Die Registrierungsdatei '") + r.dateiPfad(HKEY_CURRENT_USER)
                          + QStringLiteral("' konnte nicht geschrieben werden; die alte Datei bleibt unverändert. "
                                           "Gerät nicht verfügbar (Fehler 68)."),
                      QStringLiteral("nicht gespeichert")},
                     {QStringLiteral("gespeichert")});
        l.eigene = r.meldungenAbholen();
        l.eigene << (geschrieben ? QStringLiteral("gespeichert") : QStringLiteral("nicht gespeichert"));
        break;
    }
    case Schreiber::TextSpeichern:
        u.ui.speichernAntworten = {platz + QStringLiteral("/Liedertext.txt")};
        TextSpeichern(u.p, QStringLiteral("Ein Liedertext"), QStringLiteral("Liedertext"), QString());
        l = Erwartet(platz + QStringLiteral("/Liedertext.txt"), {},
             {QStringLiteral("Bei der Erstellung der Datei ist ein Fehler aufgetreten.\nGerät nicht verfügbar "
                             "(Fehler 68).\n\n")
              + hinweis()},
             {});
        break;
    }
    return l;
}

const char* Name(Schreiber s)
{
    switch (s) {
    case Schreiber::Kopieren: return "In einen Ordner kopieren";
    case Schreiber::Verschieben: return "In einen Ordner verschieben";
    case Schreiber::Umbenennen: return "Umbenennen nach einer Vorlage mit Ordner";
    case Schreiber::LeereDatei: return "Durch leere Datei ersetzen";
    case Schreiber::Hinzufügen: return "Hinzufügen in einen Zielordner";
    case Schreiber::Wiederherstellen: return "Sicherungskopie wiederherstellen";
    case Schreiber::Speichern: return "Indexdatei speichern";
    case Schreiber::ZeitgesteuertSpeichern: return "Zeitgesteuertes Speichern";
    case Schreiber::KopieSpeichern: return "Kopie der Indexdatei speichern";
    case Schreiber::Laden: return "Indexdatei laden, fehlende anlegen";
    case Schreiber::NeueIndexdatei: return "Neue Indexdatei erstellen";
    case Schreiber::Exportieren: return "Exportieren";
    case Schreiber::TextSpeichern: return "Als Text speichern";
    case Schreiber::CDDaten: return "CD-Daten speichern";
    case Schreiber::Einstellungsdatei: return "Einstellungsdatei schreiben";
    }
    return "";
}

// Die Schreiber und Entferner der Tags, an Ort und Stelle und ganz neu.
enum class TagVorgang {
    Id3v1AnOrt,
    Id3v2AnOrt,
    Id3v2GanzNeu,
    LyricsAnOrt,
    LyricsGanzNeu,
    Id3v1Entfernen,
    Id3v2Entfernen,
    LyricsEntfernen,
};

const std::pair<TagVorgang, const char*> tagVorgänge[] = {
    {TagVorgang::Id3v1AnOrt, "ID3v1 speichern"},
    {TagVorgang::Id3v2AnOrt, "ID3v2 an Ort und Stelle speichern"},
    {TagVorgang::Id3v2GanzNeu, "ID3v2 ganz neu speichern"},
    {TagVorgang::LyricsAnOrt, "Lyrics3 an Ort und Stelle speichern"},
    {TagVorgang::LyricsGanzNeu, "Lyrics3 ganz neu speichern"},
    {TagVorgang::Id3v1Entfernen, "ID3v1 entfernen"},
    {TagVorgang::Id3v2Entfernen, "ID3v2 entfernen"},
    {TagVorgang::LyricsEntfernen, "Lyrics3 entfernen"},
};

// Eine Datei mit allen drei Tags; ein ID3v2-Titel bis 100 Zeichen passt in
// seinen Platz.
QByteArray DateiMitTags()
{
    return bau::Id3v2(3, bau::Text23("TIT2", "Alt"), 100) + schreiben::Audio(4170, 2)
        + bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", "Ein alter Liedtext"))
        + bau::Id3v1("Alt", "Jemand", "Album", "1999", "", 17);
}

// Führt den Vorgang an der Datei von Position 1 aus; seine Meldungen, ob er
// sie zurückgibt (die Schreiber) oder zeigt (die Entferner).
QStringList TagVorgangAusführen(TestUmgebung& u, TagEditorZustand& editor, TagVorgang v, const QString& pfad)
{
    IndexEintrag e = u.p.konstanten.LeererEintrag;
    QString meldung;
    QByteArray inhalt;
    switch (v) {
    case TagVorgang::Id3v1AnOrt:
        Mp3TAGSpeichernV1(u.p, editor, 1, bau::Id3v1("Neu", "Jemand", "Album", "1999", "", 17), meldung);
        break;
    case TagVorgang::Id3v2AnOrt:
    case TagVorgang::Id3v2GanzNeu:
        e.Tag_ID3v2_TIT2 = v == TagVorgang::Id3v2AnOrt ? QStringLiteral("Neu") : QString(300, QLatin1Char('n'));
        Mp3TAGSpeichernV2(u.p, editor, 1, meldung, e);
        break;
    case TagVorgang::LyricsAnOrt:
    case TagVorgang::LyricsGanzNeu:
        e.Tag_Lyrics_Text = v == TagVorgang::LyricsAnOrt ? QString(200, QLatin1Char('l')) : QStringLiteral("kurz");
        Mp3TAGSpeichernLyrics(u.p, editor, 1, meldung, e);
        break;
    case TagVorgang::Id3v1Entfernen: TAGEntfernen(u.p, editor, pfad, false); break;
    case TagVorgang::Id3v2Entfernen: Mp3TAGEntfernenV2(u.p, editor, pfad, 1, false, inhalt, false); break;
    case TagVorgang::LyricsEntfernen: Mp3TAGEntfernenLyrics(u.p, editor, pfad, 1, false, inhalt, false); break;
    }
    QStringList meldungen = u.ui.meldungsTexte();
    if (!meldung.isEmpty())
        meldungen << meldung;
    return meldungen;
}

// Was der Vorgang sagt, wenn das Medium der Datei fehlt: nach seinem ersten
// Satz derselbe Grund wie bei jedem anderen Schreiber.
QString TagVerweigert(const Programm& p, TagVorgang v, const QString& pfad)
{
    const QString grund = QStringLiteral("\nGerät nicht verfügbar (Fehler 68).\n\n") + p.konstanten.DateiFehlerHinweis;
    const auto speichern = [&](const char* tag) {
        return QStringLiteral("Der ") + QLatin1String(tag) + QStringLiteral("-TAG der Datei '") + pfad
            + QStringLiteral("' konnte nicht gespeichert werden.") + grund;
    };
    const auto entfernen = [&](const char* tag) {
        return QStringLiteral("Die Entfernung des ") + QLatin1String(tag) + QStringLiteral("s der Datei '") + pfad
            + QStringLiteral("' konnte nicht abgeschlossen werden.") + grund;
    };
    switch (v) {
    case TagVorgang::Id3v1AnOrt: return speichern("ID3v1");
    case TagVorgang::Id3v2AnOrt:
    case TagVorgang::Id3v2GanzNeu: return speichern("ID3v2");
    case TagVorgang::LyricsAnOrt:
    case TagVorgang::LyricsGanzNeu: return speichern("Lyrics");
    case TagVorgang::Id3v1Entfernen: return entfernen("ID3v1-TAG");
    case TagVorgang::Id3v2Entfernen: return entfernen("ID3v2-TAG");
    case TagVorgang::LyricsEntfernen: return entfernen("Lyrics-TAG");
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Schreiber)
Q_DECLARE_METATYPE(Medium)
Q_DECLARE_METATYPE(TagVorgang)
Q_DECLARE_METATYPE(TeilSpeichernErgebnis)

class tst_MediumFehlt : public QObject {
    Q_OBJECT

private slots:
    void schreiber_data()
    {
        QTest::addColumn<Schreiber>("schreiber");
        QTest::addColumn<Medium>("medium");
        QTest::addColumn<bool>("direkt");
        QTest::addColumn<QString>("name");
        const QList<std::pair<Medium, const char*>> medien{
            {Medium::Fehlt, "Stick fehlt, sein Ordner blieb"},
            {Medium::OrdnerMitDateien, "gewöhnlicher Ordner mit Dateien"},
            {Medium::Eingehängt, "eingehängt"},
            {Medium::Ausgehängt, "ausgehängt, sein Ordner blieb"},
            {Medium::Verwaist, "ausgehängt, sein Ordner hält eine Datei"},
            {Medium::BindLeer, "leerer Ordner per bind eingehängt"},
        };
        for (const bool direkt : {false, true}) {
            for (const auto& [medium, wie] : medien) {
                if (direkt && medium == Medium::OrdnerMitDateien)
                    continue;
                for (int s = int(Schreiber::Kopieren); s <= int(Schreiber::Einstellungsdatei); ++s)
                    QTest::addRow("%s: %s%s", Name(Schreiber(s)), wie, direkt ? " (direkt unter /media)" : "")
                        << Schreiber(s) << medium << direkt << QStringLiteral("MEINSTICK");
            }
        }
        // Ein Stick, der wie ein Konto des Systems heißt: sein Platz direkt
        // unter /media ist kein Ordner eines Benutzers.
        for (const auto& [medium, wie] : medien) {
            if (medium != Medium::Fehlt && medium != Medium::Verwaist && medium != Medium::Eingehängt)
                continue;
            for (int s = int(Schreiber::Kopieren); s <= int(Schreiber::Einstellungsdatei); ++s)
                QTest::addRow("%s: %s (direkt unter /media, heißt wie das Konto backup)", Name(Schreiber(s)), wie)
                    << Schreiber(s) << medium << true << QStringLiteral("backup");
        }
    }
    void schreiber()
    {
        QFETCH(Schreiber, schreiber);
        QFETCH(Medium, medium);
        QFETCH(bool, direkt);
        QFETCH(QString, name);
        Umgebung x(medium, direkt, name);
        const QString& platz = x.platz;
        QVERIFY(QDir().mkpath(platz));
        TestEinhängung tmpfs;
        if (medium == Medium::Eingehängt || medium == Medium::Ausgehängt || medium == Medium::Verwaist
            || medium == Medium::BindLeer) {
            const QString leer = x.u.pfad(QStringLiteral("leer"));
            QVERIFY(QDir().mkpath(leer));
            if (const int e = tmpfs.Einhängen(platz, medium == Medium::BindLeer ? leer : QString()))
                QSKIP(qPrintable(TestEinhängung::Grund(e)));
        }
        // Was auf dem Medium liegt, solange es da ist: sein Ordner "Unterwegs",
        // und für "Durch leere Datei ersetzen" die Datei des Eintrags. Ein
        // leerer Ordner per bind bleibt leer.
        if (medium != Medium::Fehlt && medium != Medium::BindLeer) {
            if (medium == Medium::OrdnerMitDateien)
                x.u.datei(QStringLiteral("wurzel/mnt/archiv/Eigenes/Notiz.txt"), "Notiz");
            else
                QVERIFY(QDir().mkpath(platz + QStringLiteral("/Unterwegs")));
        }
        if (medium != Medium::Fehlt && schreiber == Schreiber::LeereDatei)
            x.u.datei(QDir(x.u.ordner.path()).relativeFilePath(platz + QStringLiteral("/Lied.mp3")), "Musik");
        if (medium == Medium::Ausgehängt || medium == Medium::Verwaist)
            QVERIFY(tmpfs.Aushängen());
        // Was ein anderes Programm unter den Ordner schrieb, als das Medium fehlte.
        if (medium == Medium::Verwaist)
            x.u.datei(QDir(x.u.ordner.path()).relativeFilePath(platz + QStringLiteral("/Reste/alt.mp3")), "alt");
        x.Vorbereiten(schreiber);
        const QStringList vorher = OrdnerBaum(platz);
        const QStringList indexVorher = IndexStand(x.u.p);

        const Lauf l = x.Ausführen(schreiber);
        const QStringList meldungen = x.u.ui.meldungsTexte() + l.eigene;

        QCOMPARE(x.u.ui.unerwarteteFragen, 0);
        if (medium == Medium::Fehlt || medium == Medium::Ausgehängt || medium == Medium::Verwaist) {
            QCOMPARE(OrdnerBaum(platz), vorher);
            QCOMPARE(meldungen, l.verweigert);
            if (!l.quelle.isEmpty())
                QCOMPARE(Lesen(l.quelle), x.angelegt.value(l.quelle));
            if (l.indexGeleert)
                QVERIFY(!x.u.p.index.IndexGeladen);
            else
                QCOMPARE(IndexStand(x.u.p), l.indexVerweigert.isEmpty() ? indexVorher : l.indexVerweigert);
            return;
        }
        QCOMPARE(meldungen, l.geschrieben);
        QVERIFY2(QFileInfo::exists(l.ziel), qPrintable(l.ziel));
        QVERIFY(OrdnerBaum(platz).size() > vorher.size() || schreiber == Schreiber::LeereDatei);
        if (schreiber == Schreiber::LeereDatei)
            QCOMPARE(QFileInfo(l.ziel).size(), 0);
        if (schreiber == Schreiber::Speichern || schreiber == Schreiber::ZeitgesteuertSpeichern)
            QVERIFY(!x.u.p.index.IndexGeändert);
    }

    // Ein Tag-Schreiber oder -Entferner an einer Datei auf dem Stick: steckt
    // er, wird geschrieben; fehlt er, und ein anderes Programm hat unter
    // seinem leeren Ordner eine Kopie der Datei hinterlassen, bleibt sie Byte
    // für Byte, wie sie ist, nichts entsteht neben ihr, und die Meldung nennt
    // das fehlende Gerät (Fehler 68), beim Speichern wie beim Entfernen mit
    // demselben Text.
    void tagSchreiber_data()
    {
        QTest::addColumn<TagVorgang>("vorgang");
        QTest::addColumn<Medium>("medium");
        QTest::addColumn<bool>("direkt");
        for (const bool direkt : {false, true})
            for (const auto& [medium, wie] : {std::pair{Medium::Verwaist, "Kopie unter dem leeren Ordner"},
                                              std::pair{Medium::Eingehängt, "eingehängt"}})
                for (const auto& [vorgang, name] : tagVorgänge)
                    QTest::addRow("%s: %s%s", name, wie, direkt ? " (direkt unter /media)" : "")
                        << vorgang << medium << direkt;
    }
    void tagSchreiber()
    {
        QFETCH(TagVorgang, vorgang);
        QFETCH(Medium, medium);
        QFETCH(bool, direkt);
        Umgebung x(medium, direkt);
        TagVorgabenSetzen(x.einst);
        QVERIFY(QDir().mkpath(x.platz));
        TestEinhängung tmpfs;
        if (const int e = tmpfs.Einhängen(x.platz))
            QSKIP(qPrintable(TestEinhängung::Grund(e)));
        const QString pfad = x.platz + QStringLiteral("/Musik/Lied.mp3");
        const QString rel = QDir(x.u.ordner.path()).relativeFilePath(pfad);
        x.u.datei(rel, DateiMitTags());
        if (medium == Medium::Verwaist) {
            QVERIFY(tmpfs.Aushängen());
            x.u.datei(rel, DateiMitTags());
        }
        TagEditorZustand editor;
        schreiben::EditorAufDatei(x.u.p, editor, pfad);
        const QStringList vorher = OrdnerBaum(x.platz);

        const QStringList meldungen = TagVorgangAusführen(x.u, editor, vorgang, pfad);

        QCOMPARE(x.u.ui.unerwarteteFragen, 0);
        if (medium == Medium::Verwaist) {
            QCOMPARE(meldungen, QStringList{TagVerweigert(x.u.p, vorgang, pfad)});
            QCOMPARE(Lesen(pfad), DateiMitTags());
            QCOMPARE(OrdnerBaum(x.platz), vorher);
        } else {
            QCOMPARE(meldungen, QStringList());
            QVERIFY(Lesen(pfad) != DateiMitTags());
        }
    }

    // Im Tag-Editor, der die Datei zeigte, als der Stick noch steckte: ist er
    // beim Speichern fort und liegt unter seinem leeren Ordner eine Kopie der
    // Datei (ein Stick ohne Bezeichnung, wie der Eintrag ihn kennt), fragt
    // der Editor nach dem Medium. Übersprungen oder abgebrochen bleibt die
    // Kopie, wie sie ist.
    void tagEditorFragtNachDemMedium_data()
    {
        QTest::addColumn<bool>("direkt");
        QTest::addColumn<qint16>("wahl");  // im Dialog: 1 überspringen, 2 abbrechen
        QTest::addColumn<TeilSpeichernErgebnis>("ergebnis");
        QTest::newRow("übersprungen") << false << qint16(1) << TeilSpeichernErgebnis::Übergangen;
        QTest::newRow("abgebrochen") << false << qint16(2) << TeilSpeichernErgebnis::Abgebrochen;
        QTest::newRow("direkt unter /media, übersprungen") << true << qint16(1) << TeilSpeichernErgebnis::Übergangen;
    }
    void tagEditorFragtNachDemMedium()
    {
        QFETCH(bool, direkt);
        QFETCH(qint16, wahl);
        QFETCH(TeilSpeichernErgebnis, ergebnis);
        Umgebung x(Medium::Verwaist, direkt);
        TagVorgabenSetzen(x.einst);
        x.einst.intEinstellungenSucheNichtBeiTAGEditor = 1;
        x.einst.intEinstellungenNichtVerfügbarFragen = 1;
        QVERIFY(QDir().mkpath(x.platz));
        TestEinhängung tmpfs;
        if (const int e = tmpfs.Einhängen(x.platz))
            QSKIP(qPrintable(TestEinhängung::Grund(e)));
        const QString pfad = x.platz + QStringLiteral("/Lied.mp3");
        const QString rel = QDir(x.u.ordner.path()).relativeFilePath(pfad);
        x.u.datei(rel, DateiMitTags());
        ImIndex(x.u.p, pfad);
        QStringList fragen;
        x.u.p.wechselmedien.WarteDialog = [&](const QString& text) {
            fragen << text;
            x.u.p.wechselmedien.NichtVerfügbarWahl = wahl;
        };
        TagEditorFenster f;
        TagEditorStarten(x.u.p, f, Feld<qint32>{x.u.p.index.IndexAnzahl});
        QVERIFY(f.DateiGezeigt);
        QCOMPARE(f.txtTitel, QStringLiteral("Alt"));
        QCOMPARE(QString(x.u.p.index.IndexEintrag[x.u.p.index.IndexAnzahl].Datei_Wechselmedium), QString());

        QVERIFY(tmpfs.Aushängen());
        x.u.datei(rel, DateiMitTags());
        const QStringList vorher = OrdnerBaum(x.platz);
        f.txtTitel = QStringLiteral("Neu");
        QCOMPARE(TAGAnzeigeInfosSpeichern(x.u.p, f, TagTeil::ID3v1, false), ergebnis);
        QCOMPARE(fragen, QStringList{NichtVerfügbarText(pfad, x.platz, QString())});
        QVERIFY(!f.TagSpeichernErfolg);
        QCOMPARE(x.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(Lesen(pfad), DateiMitTags());
        QCOMPARE(OrdnerBaum(x.platz), vorher);
    }

    // Die Indexdatei auf dem Stick: der Ordner des ausgehängten Sticks hält
    // noch eine Indexdatei oder ihre "~"-Datei von früher. Speichern legt
    // keine Sicherungskopie an, Laden holt die "~"-Datei nicht zurück; alles
    // bleibt, wie es war.
    void indexdateiImVerwaistenOrdner_data()
    {
        QTest::addColumn<bool>("speichern");
        QTest::newRow("Speichern mit Sicherungskopie") << true;
        QTest::newRow("Laden holt die temporäre Datei zurück") << false;
    }
    void indexdateiImVerwaistenOrdner()
    {
        QFETCH(bool, speichern);
        Umgebung x(Medium::Verwaist);
        QVERIFY(QDir().mkpath(x.platz));
        TestEinhängung tmpfs;
        if (const int e = tmpfs.Einhängen(x.platz))
            QSKIP(qPrintable(TestEinhängung::Grund(e)));
        QVERIFY(tmpfs.Aushängen());
        const QString datei = x.platz + QStringLiteral("/index.kdx");
        const QString rest = QDir(x.u.ordner.path()).relativeFilePath(speichern ? datei : datei + QLatin1Char('~'));
        const QByteArray alt = "#TAG:kx102\r\n";
        x.u.datei(rest, alt);
        x.einst.strEinstellungenDateiname = datei;
        x.einst.intEinstellungenBackupsSpeichern = 1;
        x.u.p.index.IndexGeändert = true;
        x.u.p.index.IndexDateiZeit = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
        const QStringList vorher = OrdnerBaum(x.platz);
        const QString frage = QStringLiteral("Die Indexdatei '") + datei
            + QStringLiteral("' wurde nicht gefunden, wohl aber die temporäre Datei '") + datei
            + QStringLiteral("~' eines nicht beendeten Speichervorgangs.\nSie enthält den zuletzt gespeicherten Stand "
                             "Ihrer Indexdatei, wenn der Speichervorgang nicht mittendrin unterbrochen wurde.\n\n"
                             "Möchten Sie die Indexdatei aus der temporären Datei wiederherstellen?");

        if (speichern) {
            DateiSpeichern(x.u.p, x.a, datei, false);
            QCOMPARE(x.u.ui.meldungsTexte(), QStringList{x.SpeicherFehler()});
            QVERIFY(x.u.p.index.IndexGeändert);
        } else {
            x.u.ui.antworten = {Antwort::Ja};
            StandardDateiLaden(x.u.p, x.a, false);
            // Warum nicht wiederhergestellt wurde, sagt eine eigene Meldung.
            const QString nicht = QStringLiteral("Die Indexdatei '") + datei
                + QStringLiteral("' wurde nicht aus der temporären Datei '") + datei
                + QStringLiteral("~' wiederhergestellt:\nGerät nicht verfügbar (Fehler 68).\n\n") + x.hinweis();
            QCOMPARE(x.u.ui.meldungsTexte(), (QStringList{frage, nicht, x.LadeFehler(datei)}));
        }
        QCOMPARE(x.u.ui.unerwarteteFragen, 0);
        QCOMPARE(OrdnerBaum(x.platz), vorher);
        QCOMPARE(Lesen(x.u.pfad(rest)), alt);
    }
};

QTEST_MAIN(tst_MediumFehlt)
#include "tst_MediumFehlt.moc"
