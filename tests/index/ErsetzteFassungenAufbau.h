#pragma once
// Was die Tests der Kopien ersetzter Fassungen teilen: zwei Sitzungen auf
// einer Indexdatei, Einträge mit eigenen Pfaden, was eine Datei beim Laden
// hält, die Kopien neben der Indexdatei (anlegen und auflisten), die
// Haken des Speicherns und das Jetzt des Dateisystems, an dem Kopien altern.
#include "common/Hilfen.h"
#include "index/IndexSicherungskopien.h"
#include "index/IndexSpeichernAufbau.h"
#include "index/IndexVerwaltung.h"
#include "index/KopieEntfernen.h"
#include "support/Dateihilfen.h"

#include <QSet>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace {

// Zwei Sitzungen, die dieselbe Indexdatei geladen haben, als sie noch einen
// Eintrag hielt; a hält danach 29 Einträge, b drei.
struct ZweiSitzungen {
    Aufbau a;
    Aufbau b { a.pfad };
    ZweiSitzungen()
    {
        a.u.datei("musik.kdx", "#TAG:kx102\r\n#TAG:6|/musik/alt.mp3\r\n");
        // Eine Stunde alt: jedes Speichern danach ist neuer.
        ZeitSetzen(a.pfad, QDateTime::currentDateTime().addSecs(-3600));
        a.u.p.index.IndexDateiZeit = b.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        a.einträge(29);
        b.einträge(3);
        b.u.p.index.IndexGeändert = true;
    }
    // Die Sicherungskopien, die die Liste der Sitzung b anbietet, nach Namen.
    QStringList kopien() const
    {
        QStringList namen;
        for (const Sicherungskopie& k : SicherungskopienSuchen(b.u.p))
            namen << SicherungskopiePfad(b.u.p, k);
        namen.sort();
        return namen;
    }
};

// Eine Sitzung mehr auf der Indexdatei der beiden, mit dem Stand, den sie
// zuerst geladen hatten.
inline void DritteSitzung(const ZweiSitzungen& s, Aufbau& c)
{
    c.pfad = s.a.pfad;
    c.einstellungen.strEinstellungenDateiname = s.a.pfad;
    c.u.p.index.IndexDateiZeit = s.b.u.p.index.IndexDateiZeit;
}

// Setzt die Einträge der Sitzung auf eigene Pfade "/wer/1.mp3" … mit diesem
// Wechselmedium.
inline void EigeneEinträge(Aufbau& x, const QString& wer, qint32 anzahl, const QString& medium = {})
{
    IndexZustand& index = x.u.p.index;
    IndexFelderDimensionieren(index, anzahl, false);
    index.IndexAnzahl = anzahl;
    for (qint32 i = 1; i <= anzahl; ++i) {
        index.IndexPfade[i] = QStringLiteral("/%1/%2.mp3").arg(wer).arg(i);
        index.IndexEintrag[i] = x.u.p.konstanten.LeererEintrag;
        index.IndexEintrag[i].Datei_Wechselmedium = medium;
    }
    index.IndexGeändert = true;
}

// Drei Sitzungen auf einer Indexdatei, jede mit zwei eigenen Einträgen
// ("/a/…", "/b/…", "/c/…"), die sonst keine hält.
inline void DreiEigeneSitzungen(ZweiSitzungen& s, Aufbau& c)
{
    EigeneEinträge(s.a, "a", 2);
    EigeneEinträge(s.b, "b", 2);
    DritteSitzung(s, c);
    EigeneEinträge(c, "c", 2);
}

// Hängt einen Eintrag an den Index der Sitzung an.
inline void EintragAnhängen(Aufbau& x, const QString& pfad, const QString& medium)
{
    IndexZustand& index = x.u.p.index;
    const qint32 n = index.IndexAnzahl + 1;
    IndexFelderDimensionieren(index, n, true);
    index.IndexAnzahl = n;
    index.IndexPfade[n] = pfad;
    index.IndexEintrag[n] = x.u.p.konstanten.LeererEintrag;
    index.IndexEintrag[n].Datei_Wechselmedium = medium;
    index.IndexGeändert = true;
}

// Die Einträge eines Index als "Medium|Pfad".
inline QSet<QString> Schlüssel(const IndexZustand& index)
{
    QSet<QString> schlüssel;
    for (qint32 i = 1; i <= index.IndexAnzahl; ++i)
        schlüssel << QString(index.IndexEintrag[i].Datei_Wechselmedium) + '|' + index.IndexPfade[i];
    return schlüssel;
}

// Die Einträge der Datei beim Laden als "Medium|Pfad".
inline QSet<QString> Schlüssel(const QString& pfad)
{
    Aufbau c(pfad);
    return c.laden() ? Schlüssel(c.u.p.index) : QSet<QString> {};
}

// Die Sicherungskopien neben der Indexdatei.
inline QStringList Kopien(const Aufbau& x)
{
    QStringList kopien;
    const QDir ordner(x.u.ordner.path());
    for (const QString& n : ordner.entryList({ "*.bak" }, QDir::Files | QDir::Hidden, QDir::Name))
        kopien << ordner.filePath(n);
    return kopien;
}

// Legt neben der Indexdatei der Sitzung eine Kopie von zeit an, wie ein
// Speichern sie anlegt: die Kopie einer ersetzten Fassung oder eine
// Sicherungskopie; ihre Änderungszeit ist die Zeit in ihrem Namen. Ihr Pfad.
inline QString KopieAnlegen(Aufbau& x, const QDateTime& zeit, const QByteArray& inhalt, bool ersetzt = true)
{
    const QString name = ersetzt ? ErsetzteFassungName(x.pfad, zeit) : SicherungskopieName(x.pfad, zeit);
    const QString kopie = x.u.datei(QFileInfo(name).fileName(), inhalt);
    ZeitSetzen(kopie, zeit);
    return kopie;
}

// Eine Zeit Jahre nach dem echten Jetzt, für das Jetzt des Dateisystems, an
// dem Kopien altern (DateisystemUhr): eine Kopie, deren Änderungszeit ein Test
// vor diese Zeit setzt, zählt von ihr an (mit GeborenZurÄnderungszeit; ohne
// Geburtszeit als die spätere Zeit), nicht von der Geburts- oder Statuszeit,
// die ihr Anlegen eben gab und die kein Test zurückstellen kann.
inline QDateTime ZeitNachJetzt()
{
    return QDateTime(QDate(QDate::currentDate().year() + 2, 12, 24), QTime(10, 0, 0));
}

// Solange sie besteht, sieht das Aufräumen der Kopien (jeder Sitzung dieses
// Tests) als Jetzt des Dateisystems jetzt (nullopt: das Dateisystem gibt
// keines): so altern Kopien, deren Statuszeit kein Test zurückstellen kann.
// Die Uhr der Sitzungen zählt dafür nicht.
struct DateisystemUhr {
    explicit DateisystemUhr(const std::optional<QDateTime>& jetzt)
    {
        DateisystemJetztHakenSetzen([jetzt](const QDateTime&) { return jetzt; });
    }
    ~DateisystemUhr() { DateisystemJetztHakenSetzen({}); }
    DateisystemUhr(const DateisystemUhr&) = delete;
    DateisystemUhr& operator=(const DateisystemUhr&) = delete;
};

// Solange sie besteht, entstand jede Kopie (jeder Sitzung dieses Tests) nach
// dem Dateisystem zu ihrer Änderungszeit: so gibt KopieAnlegen einer Kopie
// die Zeit, zu der sie entstand, die kein Test als Geburtszeit setzen kann.
// Wie ext4 sagt das Dateisystem sie nur, wenn sie verlangt ist.
struct GeborenZurÄnderungszeit {
    GeborenZurÄnderungszeit()
    {
        KopieStatxHakenSetzen([](const QString&, unsigned verlangt, struct statx& st) {
            if (!(verlangt & STATX_BTIME))
                return;
            st.stx_mask |= STATX_BTIME;
            st.stx_btime = st.stx_mtime;
        });
    }
    ~GeborenZurÄnderungszeit() { KopieStatxHakenSetzen({}); }
    GeborenZurÄnderungszeit(const GeborenZurÄnderungszeit&) = delete;
    GeborenZurÄnderungszeit& operator=(const GeborenZurÄnderungszeit&) = delete;
};

// Solange sie besteht, sagt das Dateisystem über die Kopie unter pfad, sie
// sei zu geboren entstanden (nullopt: es hält keine Geburtszeit fest, und
// was statx dann dort gibt, ist 0): so entstand eine Kopie vor Stunden. Wie
// ext4 sagt es die Geburtszeit nur, wenn sie verlangt ist.
struct Geburtszeit {
    Geburtszeit(const QString& pfad, const std::optional<QDateTime>& geboren)
    {
        KopieStatxHakenSetzen([name = QFileInfo(pfad).fileName(), geboren](
                                  const QString& gelesen, unsigned verlangt, struct statx& st) {
            if (QFileInfo(gelesen).fileName() != name)
                return;
            const bool gibt = geboren && (verlangt & STATX_BTIME);
            st.stx_mask = gibt ? st.stx_mask | STATX_BTIME : st.stx_mask & ~STATX_BTIME;
            st.stx_btime = { geboren ? geboren->toSecsSinceEpoch() : 0, 0, {} };
        });
    }
    ~Geburtszeit() { KopieStatxHakenSetzen({}); }
    Geburtszeit(const Geburtszeit&) = delete;
    Geburtszeit& operator=(const Geburtszeit&) = delete;
};

// Die Einträge der Indexdatei und aller Kopien neben ihr.
inline QSet<QString> SchlüsselÜberall(const Aufbau& x)
{
    QSet<QString> da = Schlüssel(x.pfad);
    for (const QString& kopie : Kopien(x))
        da += Schlüssel(kopie);
    return da;
}

// Eine Indexdatei mit einem Eintrag je Pfad.
inline QByteArray IndexMit(const QStringList& pfade)
{
    QByteArray inhalt("#TAG:kx102\r\n");
    for (const QString& pfad : pfade) {
        TagZeileSchreiben(inhalt, pfad, TestKonstanten().LeererEintrag);
        inhalt += "\r\n";
    }
    return inhalt;
}

} // namespace
