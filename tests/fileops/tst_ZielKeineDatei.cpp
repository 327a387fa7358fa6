// Steht an der Stelle, an die ein Schreiber seine eigene neue Datei
// umbenennen würde, keine gewöhnliche Datei (ein Gerät, eine Pipe, ein
// Socket, ein Ordner, ein Verweis auf eine Pipe), bleibt sie, wie sie ist:
// der Schreiber fragt nicht erst, legt nichts daneben an und nennt sie in
// seiner Meldung. Ein Umbenennen ersetzte sonst, als root gespeichert, das
// /dev/null des Systems oder die Pipe eines Benutzers durch eine Datei.
#include "cdonline/CDDB.h"
#include "cdonline/CDDatensatz.h"
#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Protokoll.h"
#include "fileops/Exportieren.h"
#include "fileops/TextAnzeige.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"
#include "index/IndexVerwaltung.h"
#include "platform/System.h"
#include "support/Dateihilfen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <unistd.h>

namespace {

enum class Schreiber {
    TextSpeichern,
    Exportieren,
    IndexSpeichern,
    KopieSpeichern,
    Sicherungskopie,
    CDDatei,
    Kopieren,
    Verschieben,
};

const std::pair<Schreiber, const char*> schreiber[] = {
    { Schreiber::TextSpeichern, "Text speichern" },
    { Schreiber::Exportieren, "Exportieren" },
    { Schreiber::IndexSpeichern, "Indexdatei speichern" },
    { Schreiber::KopieSpeichern, "Kopie der Indexdatei speichern" },
    { Schreiber::Sicherungskopie, "Sicherungskopie" },
    { Schreiber::CDDatei, "CD-Datei" },
    { Schreiber::Kopieren, "Kopieren" },
    { Schreiber::Verschieben, "Verschieben" },
};

struct Aufbau {
    Aufbau()
    {
        HinzufügenEinrichten(u, QStringLiteral("000"));
        u.p.einstellungen.strEinstellungenDateiname = u.pfad(QStringLiteral("index.kdx"));
        u.p.einstellungen.intEinstellungenStartBildschirm = 0;
        u.p.index.IndexGeladen = true;
        quelle = u.datei(QStringLiteral("Musik/Lied.mp3"), "Musik");
        ImIndex(u.p, quelle);
        u.p.datenOrdner = u.pfad(QStringLiteral("daten"));
    }

    // Wohin der Schreiber seine Datei stellen will.
    QString Ziel(Schreiber s)
    {
        switch (s) {
        case Schreiber::TextSpeichern: return u.pfad(QStringLiteral("ziel/Text.txt"));
        case Schreiber::Exportieren: return u.pfad(QStringLiteral("ziel/Liste.m3u"));
        case Schreiber::IndexSpeichern: return u.pfad(QStringLiteral("ziel/musik.kdx"));
        case Schreiber::KopieSpeichern: return u.pfad(QStringLiteral("ziel/kopie.kdx"));
        case Schreiber::Sicherungskopie: {
            // Die Indexdatei selbst ist gewöhnlich; ihre fällige Kopie trifft das Sonderding.
            const QString index = u.datei(QStringLiteral("ziel/musik.kdx"), "#TAG:kx102\r\n");
            u.p.einstellungen.strEinstellungenDateiname = index;
            u.p.index.IndexDateiZeit = *DateiZeitLesen(index);
            u.p.einstellungen.intEinstellungenBackupsSpeichern = 1;
            return SicherungskopieName(index, JetztDatum(u.uhr));
        }
        case Schreiber::CDDatei: return CDDatenDatei(u.p, QStringLiteral("7a0b2c63"));
        case Schreiber::Kopieren:
        case Schreiber::Verschieben: return u.pfad(QStringLiteral("ziel/Lied.mp3"));
        }
        return {};
    }

    // Führt den Schreiber aus; ob er meldet, geschrieben zu haben.
    bool Ausführen(Schreiber s, const QString& ziel)
    {
        switch (s) {
        case Schreiber::TextSpeichern:
            u.ui.speichernAntworten = { ziel };
            return !TextSpeichern(u.p, QStringLiteral("Zeile"), QStringLiteral("Text"), QString()).isEmpty();
        case Schreiber::Exportieren:
            return ListeExportieren(u.p, Feld<qint32> { 1 }, ziel, ExportModus::Playliste, {}, {}, {});
        case Schreiber::IndexSpeichern:
            u.p.einstellungen.strEinstellungenDateiname = ziel;
            return DateiSpeichern(u.p, a, ziel, false) == SpeicherErgebnis::Gespeichert;
        case Schreiber::KopieSpeichern: return IndexKopieSpeichern(u.p, a, ziel) == SpeicherErgebnis::Gespeichert;
        case Schreiber::Sicherungskopie:
            // Das Speichern selbst gelingt; nur die Kopie unterbleibt.
            return DateiSpeichern(u.p, a, u.p.einstellungen.strEinstellungenDateiname, false)
                == SpeicherErgebnis::Gespeichert
                && Lesen(u.p.einstellungen.strEinstellungenDateiname).contains(QFile::encodeName(quelle));
        case Schreiber::CDDatei: {
            // Die CD-Datei meldet nur ins Protokoll.
            u.p.protokoll.ProtokollStatus = 1;
            CDDatensatz cd;
            cd.DiscID = QStringLiteral("7a0b2c63");
            cd.Interpret = QStringLiteral("Interpret");
            cd.Album = QStringLiteral("Album");
            return CDDBCDSpeichern(u.p, cd.DiscID, cd);
        }
        case Schreiber::Kopieren:
        case Schreiber::Verschieben: {
            QString wohin = ziel;
            // 0: ein vorhandenes Ziel erst erfragen; gefragt wird hier nie.
            return DateiVerschieben(u.p, quelle, wohin, s == Schreiber::Verschieben ? 1 : 0, meldung, 0) == -1;
        }
        }
        return false;
    }

    // Was der Schreiber meldete: über die Oberfläche, als Rückgabe (Kopieren
    // und Verschieben) oder ins Protokoll (die CD-Datei).
    QStringList Meldungen() const
    {
        QStringList alle = u.ui.meldungsTexte();
        if (!meldung.isEmpty())
            alle << meldung;
        if (u.p.protokoll.ProtokollStatus == 1) {
            const QString log = QString::fromUtf8(Lesen(u.p.schreibOrdner() + QStringLiteral("/log.txt")));
            alle << log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        return alle;
    }

    TestUmgebung u;
    IndexDateiAnbindung a { u.p.indexOptionen, u.p.ereignisse, nullptr };
    QString quelle;
    QString meldung;
};

} // namespace

Q_DECLARE_METATYPE(Schreiber)

class tst_ZielKeineDatei : public QObject {
    Q_OBJECT

private slots:
    void jederSchreiberLaesstSieStehen_data()
    {
        QTest::addColumn<Schreiber>("wer");
        QTest::addColumn<QString>("sonder");
        QTest::addColumn<QString>("art");
        for (const auto& [wer, name] : schreiber)
            for (const Sonderdatei& s : sonderdateien)
                QTest::addRow("%s, %s", name, s.name) << wer << QString::fromUtf8(s.name) << QString::fromUtf8(s.art);
    }
    void jederSchreiberLaesstSieStehen()
    {
        QFETCH(Schreiber, wer);
        QFETCH(QString, sonder);
        QFETCH(QString, art);
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        Aufbau a;
        const QString ziel = a.Ziel(wer);
        QVERIFY(SonderdateiAnlegen(sonder, ziel));
        const QString ordner = QFileInfo(ziel).absolutePath();
        const QString vorher = Eintragsstand(ziel);
        const QStringList nachbarn = OrdnerBaum(ordner);

        const bool geschrieben = a.Ausführen(wer, ziel);

        QVERIFY(Eintragsstand(ziel) == vorher);
        QCOMPARE(OrdnerBaum(ordner), nachbarn);
        const QString erwartet = "Die Datei '" + ziel + "' ist keine gewöhnliche Datei (" + art
            + ") und wird nicht überschrieben.";
        const QStringList meldungen = a.Meldungen();
        QVERIFY2(meldungen.size() == 1 && meldungen[0].contains(erwartet), qPrintable(meldungen.join('\n')));
        QCOMPARE(a.u.ui.verschiebenBeschreibungen, QStringList());
        QCOMPARE(Lesen(a.quelle), QByteArray("Musik"));
        // Nur die Sicherungskopie gehört zu einem Speichern, das trotzdem gelingt.
        QCOMPARE(geschrieben, wer == Schreiber::Sicherungskopie);
    }

    // Geprüft wird auch unmittelbar vor dem Umbenennen: setzt ein anderes
    // Programm die Sonderdatei an die Stelle der Indexdatei, während diese
    // geschrieben wird, bleibt sie, und die "~"-Datei geht wieder.
    void indexdateiWirdWaehrendDesSpeicherns_data()
    {
        SonderdateiZeilen();
    }
    void indexdateiWirdWaehrendDesSpeicherns()
    {
        QFETCH(QString, sonder);
        QFETCH(QString, art);
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        Aufbau a;
        const QString ziel = a.u.datei(QStringLiteral("ziel/musik.kdx"), "#TAG:kx102\r\n");
        a.u.p.einstellungen.strEinstellungenDateiname = ziel;
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(ziel);
        a.u.p.einstellungen.intEinstellungenStartBildschirm = 1;
        QString vorher;
        a.u.ui.beiFortschritt = [&](qint64) {
            if (!vorher.isEmpty())
                return;
            QVERIFY(QFile::remove(ziel));
            QVERIFY(SonderdateiAnlegen(sonder, ziel));
            vorher = Eintragsstand(ziel);
        };
        QCOMPARE(DateiSpeichern(a.u.p, a.a, ziel, true), SpeicherErgebnis::Fehler);
        QVERIFY(!vorher.isEmpty());
        QCOMPARE(Eintragsstand(ziel), vorher);
        QCOMPARE(a.u.ui.meldungsTexte(),
            QStringList { "Die Datei '" + ziel + "' ist keine gewöhnliche Datei (" + art
                + ") und wird nicht überschrieben." });
        QStringList erwartet { QStringLiteral("musik.kdx") };
        if (sonder.startsWith(u"Verweis"))
            erwartet << QStringLiteral("musik.kdx.pipe");
        QCOMPARE(OrdnerBaum(QFileInfo(ziel).absolutePath()), erwartet);
    }

    // Ebenso beim Verschieben: kommt das Sonderding an die Stelle des Ziels,
    // während der Benutzer "Ersetzen" wählt, ersetzt das Umbenennen es nicht;
    // die Datei bleibt, wo sie war, und die Meldung nennt, was dort steht.
    void verschiebenZielWirdKeineDatei_data() { SonderdateiZeilen(); }
    void verschiebenZielWirdKeineDatei()
    {
        QFETCH(QString, sonder);
        QFETCH(QString, art);
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        Aufbau a;
        const QString ziel = a.u.datei(QStringLiteral("ziel/Lied.mp3"), "alt");
        QString vorher;
        a.u.ui.verschiebenAntworten = { DateiExistiertWahl::Ersetzen };
        a.u.ui.beiVerschiebenFrage = [&] {
            QVERIFY(QFile::remove(ziel));
            QVERIFY(SonderdateiAnlegen(sonder, ziel));
            vorher = Eintragsstand(ziel);
        };
        QVERIFY(!a.Ausführen(Schreiber::Verschieben, ziel));
        QVERIFY(!vorher.isEmpty());
        QCOMPARE(Eintragsstand(ziel), vorher);
        QCOMPARE(a.Meldungen(),
            QStringList {
                "Die Datei '" + ziel + "' ist keine gewöhnliche Datei (" + art + ") und wird nicht überschrieben." });
        QCOMPARE(Lesen(a.quelle), QByteArray("Musik"));
    }
};

QTEST_GUILESS_MAIN(tst_ZielKeineDatei)
#include "tst_ZielKeineDatei.moc"
