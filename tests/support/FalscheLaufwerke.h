/*
 * Test versions of LaufwerkDienst and CdGerät, driven by lists a test fills in. FalscheLaufwerke
 * maps a path to the listed drive with the longest matching location and reports that drive's kind
 * and mount state; anfragen counts each query. FalschesCdGerät serves a table of contents for each
 * device, with an error number for each step. Öffnen sets the current device that KopfLesen and
 * EintragLesen then read, while geöffnet counts successful opens and offen counts handles not yet
 * closed.
 */
#pragma once
// Laufwerke und CD-Geräte nach Vorgabe, für die Tests der Wechselmedien und
// des CD-Lesers. Dateien liegen wirklich im temporären Ordner des Tests; nur
// welches Laufwerk sie hält und was es ist, kommt von hier.
#include "cdonline/Ccd.h"
#include "index/Wechselmedien.h"
#include "platform/Orte.h"

#include <QDir>
#include <QMap>

#include <cerrno>

class FalscheLaufwerke final : public LaufwerkDienst {
public:
    enum class Art { Fest, Wechsel, Netz, Optisch };
    struct Laufwerk {
        QString ort;
        Art art = Art::Fest;
        QString bezeichnung;
        bool eingelegt = true;  // eingehängt
        bool lesbar = true;
        QString gerät;          // leer: "/dev/sr1" für ein optisches, sonst "/dev/sdx1"
    };
    QList<Laufwerk> laufwerke;
    int anfragen = 0;

    // The location is cleaned, so "/media/usb/" and "/media/usb" are the same drive. The returned
    // reference holds only until the next hinzufügen, because the list may reallocate.
    Laufwerk& hinzufügen(const QString& ort, Art art, const QString& bezeichnung = {})
    {
        Laufwerk& l = laufwerke.emplace_back();
        l.ort = QDir::cleanPath(ort);
        l.art = art;
        l.bezeichnung = bezeichnung;
        return l;
    }
    Laufwerk* finden(const QString& ort)
    {
        for (Laufwerk& l : laufwerke)
            if (l.ort == QDir::cleanPath(ort))
                return &l;
        return nullptr;
    }

    LaufwerkInfo Einordnen(const QString& pfad) override
    {
        ++anfragen;
        LaufwerkInfo info;
        // Wie die echten Laufwerke: gefragt wird der Ort, mit aufgelösten Verweisen.
        const QString ziel = pfad.startsWith(QLatin1Char('/')) ? AufgelösterPfad(QDir::cleanPath(pfad)) : QDir::cleanPath(pfad);
        const Laufwerk* bester = nullptr;
        for (const Laufwerk& l : laufwerke) {
            // "/" holds every path. Any other drive holds its own location and paths below it
            // followed by '/', so "/media/usb" does not hold "/media/usb2". If "/" and
            // "/media/usb" both hold "/media/usb/a.mp3", the longer one wins.
            const bool hält = l.ort == u"/" || ziel == l.ort || ziel.startsWith(l.ort + QLatin1Char('/'));
            if (hält && (!bester || l.ort.size() > bester->ort.size()))
                bester = &l;
        }
        // With no matching drive, the default LaufwerkInfo comes back.
        if (!bester)
            return info;
        info.laufwerk = bester->ort;
        info.wechselmedium = bester->art == Art::Wechsel || bester->art == Art::Optisch;
        info.optisch = bester->art == Art::Optisch;
        info.netzwerk = bester->art == Art::Netz;
        // A drive that is not inserted still reports its kind, but it is not mounted and has no
        // label or device.
        if (!bester->eingelegt)
            return info;
        info.eingehängt = true;
        info.bereit = bester->lesbar;
        info.bezeichnung = bester->bezeichnung;
        info.gerät = Gerät(*bester);
        return info;
    }

    QString Einhängeort(const QString& gerät) override
    {
        ++anfragen;
        // Only inserted drives are searched, and the first whose device name matches wins.
        for (const Laufwerk& l : laufwerke)
            if (l.eingelegt && Gerät(l) == gerät)
                return l.ort;
        return {};
    }

private:
    static QString Gerät(const Laufwerk& l)
    {
        if (!l.gerät.isEmpty())
            return l.gerät;
        return l.art == Art::Optisch ? QStringLiteral("/dev/sr1") : QStringLiteral("/dev/sdx1");
    }
};

// Ein CD-Laufwerk mit einem vorgegebenen Inhaltsverzeichnis.
class FalschesCdGerät final : public CdGerät {
public:
    struct Cd {
        int erster = 1;
        int letzter = 0;
        QList<CdPosition> tracks;  // Anfang der Tracks erster .. letzter
        CdPosition leadOut;
        // Fehlernummern je Schritt; 0 = gelingt.
        int öffnenFehler = 0;
        int kopfFehler = 0;
        int leadOutFehler = 0;
        int trackFehlerAb = 0;  // ab diesem Track scheitert das Lesen; 0 = nie
    };
    // Geräte, die es gibt; ohne CD kein Eintrag in cds.
    QStringList geräte = {QStringLiteral("/dev/sr0")};
    QMap<QString, Cd> cds;
    int geöffnet = 0;
    int offen = 0;

    // Ein Inhaltsverzeichnis aus Track-Anfängen und Lead-out in Frames.
    static Cd AusFrames(const QList<int>& anfänge, int leadOut, const QList<int>& datenTracks = {})
    {
        Cd cd;
        cd.erster = 1;
        cd.letzter = int(anfänge.size());
        for (qsizetype i = 0; i < anfänge.size(); ++i) {
            CdPosition pos = Msf(anfänge[i]);
            pos.daten = datenTracks.contains(int(i) + 1);
            cd.tracks.append(pos);
        }
        cd.leadOut = Msf(leadOut);
        return cd;
    }
    static CdPosition Msf(int frames)
    {
        CdPosition pos;
        pos.minute = frames / 4500;
        pos.sekunde = (frames / 75) % 60;
        pos.frame = frames % 75;
        return pos;
    }

    QStringList Laufwerke() override { return geräte; }
    bool Vorhanden(const QString& laufwerk) override { return geräte.contains(Gerät(laufwerk)); }

    int Öffnen(const QString& laufwerk) override
    {
        // aktuell is set even when opening fails. A device without a CD opens without error, and
        // only an entry in cds can make opening fail.
        aktuell = Gerät(laufwerk);
        if (!geräte.contains(aktuell))
            return ENOENT;
        if (cds.contains(aktuell) && cds[aktuell].öffnenFehler != 0)
            return cds[aktuell].öffnenFehler;
        ++geöffnet;
        ++offen;
        return 0;
    }
    int KopfLesen(int& erster, int& letzter) override
    {
        // With no CD on the current device, ENOMEDIUM comes back.
        if (!cds.contains(aktuell))
            return ENOMEDIUM;
        const Cd& cd = cds[aktuell];
        if (cd.kopfFehler != 0)
            return cd.kopfFehler;
        erster = cd.erster;
        letzter = cd.letzter;
        return 0;
    }
    int EintragLesen(int track, CdPosition& position) override
    {
        if (!cds.contains(aktuell))
            return ENOMEDIUM;
        const Cd& cd = cds[aktuell];
        if (track == LeadOut) {
            if (cd.leadOutFehler != 0)
                return cd.leadOutFehler;
            position = cd.leadOut;
            return 0;
        }
        // This check runs before the range check. For example, with trackFehlerAb set to 3, track
        // 3 and every later track give EIO.
        if (cd.trackFehlerAb != 0 && track >= cd.trackFehlerAb)
            return EIO;
        // The index counts from erster. For example, with erster 1, track 1 is at index 0.
        const qsizetype i = track - cd.erster;
        if (i < 0 || i >= cd.tracks.size())
            return EINVAL;
        position = cd.tracks[i];
        return 0;
    }
    int Schließen() override
    {
        // offen never goes below zero, and aktuell stays unchanged.
        if (offen > 0)
            --offen;
        return 0;
    }

private:
    static QString Gerät(QString laufwerk)
    {
        // Trailing slashes are stripped but a lone "/" is kept, so "/dev/sr0/" matches "/dev/sr0".
        while (laufwerk.size() > 1 && laufwerk.endsWith(QLatin1Char('/')))
            laufwerk.chop(1);
        return laufwerk;
    }
    QString aktuell;
};
