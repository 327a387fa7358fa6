// Treiber für scripts/abbruchtest.sh: führt genau einen Schreibvorgang einer
// Benutzerdatei aus, wie das Programm ihn ausführt, damit das Skript ihn mit
// SIGKILL abbrechen, mit vollem Datenträger oder einer Grenze der Dateigröße
// laufen lassen und danach die Datei prüfen kann. Jede Frage wird mit Ja
// beantwortet, jede Meldung geht auf stderr.
//
//   abbruch_dateien kopieren QUELLE ZIEL        ein vorhandenes Ziel ersetzen
//   abbruch_dateien verschieben QUELLE ZIEL     ebenso, die Quelle geht
//   abbruch_dateien index-erzeugen INDEX ANZAHL Indexdatei mit Ereignissen anlegen
//   abbruch_dateien export INDEX ZIEL           alle Einträge als Textdatei
//   abbruch_dateien text ZIEL ZEICHEN VARIANTE  "Speichern" der Textanzeige
//   abbruch_dateien index INDEX                 laden, Zähler und ein Ereignis ändern, speichern
//   abbruch_dateien einstellungen DATEI VARIANTE alle Einstellungen nach DATEI (hkcu.reg)
//   abbruch_dateien cd ORDNER VARIANTE          eine CD-Datei im Datenordner ORDNER
//
// Unmittelbar vor dem Schreiben legt er die Datei $ABBRUCH_BEREIT an (wenn
// gesetzt): ab da zählt die Zeit, in der das Skript abbricht. Gelingt alles,
// schreibt er "ok" und die Millisekunden des Schreibens und endet mit 0.
#include "AbbruchMessung.h"
#include "IndexGenerator.h"
#include "StilleUmgebung.h"

#include "cdonline/CDDB.h"
#include "cdonline/CDDatensatz.h"
#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/Konstanten.h"
#include "common/Protokoll.h"
#include "common/Programm.h"
#include "events/EreignisEintrag.h"
#include "fileops/Exportieren.h"
#include "fileops/TextAnzeige.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/Uhr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>

namespace {

// Wie StilleUi meldet: eine Zeile auf stderr.
void MeldungAusgeben(const QString& text)
{
    std::fprintf(stderr, "Meldung: %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
}

// Ein Programm über der stillen Oberfläche (jede Frage: Ja) mit fester Uhr:
// zwei Läufe mit denselben Daten schreiben dieselben Bytes.
struct Treiber {
    StilleUi ui;
    FesteUhr uhr {QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0))};
    NullShell shell;
    Programm p;

    explicit Treiber(const QString& ordner) : p(ui, uhr, shell, ordner)
    {
        KonstantenInitialisieren(p.konstanten);
        p.protokoll.ProtokollStatus = -1;
        p.einstellungen.intEinstellungenStartBildschirm = 0;
        p.einstellungen.intEinstellungenBackupsSpeichern = 0;
    }
};

bool IndexLaden(Treiber& t, const QString& index)
{
    IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
    t.p.einstellungen.strEinstellungenDateiname = index;
    if (!DateiLaden(t.p, a, index, false, false))
        return false;
    t.p.index.IndexGeladen = true;
    return true;
}

int Kopieren(const QString& quelle, const QString& ziel, qint16 modus)
{
    Treiber t(QFileInfo(ziel).absolutePath());
    return GemessenSchreiben([&] {
        QString benutzt = ziel;
        QString meldung;
        if (DateiVerschieben(t.p, quelle, benutzt, modus, meldung, 2))
            return true;
        MeldungAusgeben(meldung);
        return false;
    });
}

int Export(const QString& index, const QString& ziel)
{
    Treiber t(QFileInfo(index).absolutePath());
    if (!IndexLaden(t, index))
        return 2;
    Feld<qint32> einträge(t.p.index.IndexAnzahl);
    for (qint32 e = 1; e <= t.p.index.IndexAnzahl; ++e)
        einträge[e] = e;
    const ExportSpalten spalten{{"", "i"}, {"Interpret", ""}, {"Titel", ""}, {"Album", ""}, {"Jahr", ""},
                                {"Kommentar", ""}};
    // Der Export darf nicht auf die Indexdatei zielen; er liest sie nur.
    t.p.einstellungen.strEinstellungenDateiname.clear();
    return GemessenSchreiben([&] {
        return ListeExportieren(t.p, einträge, ziel, ExportModus::Text, "\"", ";", spalten);
    });
}

QString TextMitVariante(qint64 bytes, int variante)
{
    QString text;
    text.reserve(bytes);
    for (qint64 zeile = 0; text.size() < bytes; ++zeile)
        text += QStringLiteral("Zeile %1 der Fassung %2: Grüße aus dem Protokoll\n").arg(zeile).arg(variante);
    text.truncate(bytes);
    return text;
}

int Text(const QString& ziel, qint64 bytes, int variante)
{
    Treiber t(QFileInfo(ziel).absolutePath());
    t.ui.speichernUnter = ziel;
    const QString text = TextMitVariante(bytes, variante);
    return GemessenSchreiben([&] { return TextSpeichern(t.p, text, QStringLiteral("Log"), QString()) == ziel; });
}

int IndexSpeichern(const QString& index)
{
    Treiber t(QFileInfo(index).absolutePath());
    if (!IndexLaden(t, index))
        return 2;
    IndexZustand& x = t.p.index;
    for (qint32 e = 1; e <= x.IndexAnzahl; ++e)
        x.IndexEintrag[e].Datei_AngefordertAnzahl += 1;
    const qint32 n = EreignisAnfügen(t.p.ereignisse);
    EreignisEintrag& neu = t.p.ereignisse.Ereignisse[n];
    neu.strBeschreibung = QStringLiteral("Nach dem Abbruchtest Nummer %1").arg(n);
    neu.strZeit = QStringLiteral("24.12.2003 18:00:00");
    neu.strEingerichtetAm = QStringLiteral("24.12.2003 10:00:00");
    x.IndexGeändert = true;
    IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
    return GemessenSchreiben([&] { return DateiSpeichern(t.p, a, index, false) == SpeicherErgebnis::Gespeichert; });
}

int Einstellungen(const QString& datei, int variante)
{
    Treiber t(QFileInfo(datei).absolutePath());
    EinstellungenZustand& e = t.p.einstellungen;
    e.registry.anDatei(HKEY_CURRENT_USER, datei, false);
    EinstellungenLesen(t.p);
    e.strEinstellungenDateiname = QStringLiteral("/home/anna/Fassung %1.kdx").arg(variante);
    e.strEinstellungenKopierenOrdner = QStringLiteral("/home/anna/Ablage %1/").arg(variante);
    // Die spätere Fassung ist größer: ein Schreiber, der die alte Datei vorher
    // löscht, fände sonst genau den Platz, den er braucht.
    e.AutoTagFormate = Feld<QString>(1000 * variante);
    for (qsizetype i = 1; i <= e.AutoTagFormate.obergrenze(); ++i)
        e.AutoTagFormate[i] = QStringLiteral("%Interpret% - %Titel% (Fassung %1, Format %2)").arg(variante).arg(i);
    e.AutoTagLeer = 0;
    return GemessenSchreiben([&] {
        // Das Programm schreibt einen Fehler nur ins Protokoll: ob die Datei
        // nun hält, was der Speicher hält, sagt es hier.
        EinstellungenSpeichern(t.p);
        QFile geschrieben(datei);
        if (geschrieben.open(QIODevice::ReadOnly) && geschrieben.readAll() == e.registry.dateiText(HKEY_CURRENT_USER))
            return true;
        MeldungAusgeben(QStringLiteral("Die Einstellungen stehen nicht in '%1' (der Grund steht im Protokoll).").arg(datei));
        return false;
    });
}

int CdDatei(const QString& ordner, int variante)
{
    Treiber t(ordner);
    CDDatensatz cd;
    cd.DiscID = QStringLiteral("7a0b2c63");
    cd.Interpret = QStringLiteral("Die Ärzte");
    cd.Album = QStringLiteral("Fassung %1").arg(variante);
    cd.Kategorie = QStringLiteral("rock");
    cd.Jahr = QStringLiteral("1993");
    cd.Länge = 3600;
    cd.TitelAnzahl = 99;
    for (int i = 1; i <= 99; ++i) {
        cd.Titel[i] = QStringLiteral("Titel %1 der Fassung %2 ").arg(i).arg(variante) + QString(100 * variante, u'x');
        cd.Offset[i] = 150 + i * 2000;
        cd.Dauer[i] = 26;
    }
    cd.LeadOut = 150 + 100 * 2000;
    return GemessenSchreiben([&] {
        if (CDDBCDSpeichern(t.p, cd.DiscID, cd))
            return true;
        MeldungAusgeben(QStringLiteral("Die CD-Datei wurde nicht gespeichert (der Grund steht im Protokoll)."));
        return false;
    });
}

int Gebrauch()
{
    std::fprintf(stderr, "Aufruf: abbruch_dateien kopieren|verschieben|index-erzeugen|export|text|index|"
                         "einstellungen|cd ... (siehe Kopf der Quelle)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Wie das Programm: eine Grenze der Dateigröße lässt das Schreiben scheitern.
    DateigrößenSignalIgnorieren();
    const QStringList a = app.arguments().mid(1);
    const QString befehl = a.value(0);
    if (befehl == u"kopieren" && a.size() == 3)
        return Kopieren(a[1], a[2], 0);
    if (befehl == u"verschieben" && a.size() == 3)
        return Kopieren(a[1], a[2], 1);
    if (befehl == u"index-erzeugen" && a.size() == 3)
        return indexgenerator::IndexDateiErzeugen(a[1], a[2].toInt()) ? 0 : 1;
    if (befehl == u"export" && a.size() == 3)
        return Export(a[1], a[2]);
    if (befehl == u"text" && a.size() == 4)
        return Text(a[1], a[2].toLongLong(), a[3].toInt());
    if (befehl == u"index" && a.size() == 2)
        return IndexSpeichern(a[1]);
    if (befehl == u"einstellungen" && a.size() == 3)
        return Einstellungen(a[1], a[2].toInt());
    if (befehl == u"cd" && a.size() == 3)
        return CdDatei(a[1], a[2].toInt());
    return Gebrauch();
}
