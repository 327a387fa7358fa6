#include "Registry.h"

#include "PrivaterOrdner.h"
#include "RegistryErsetzen.h"
#include "RegistryZeilen.h"

#include "platform/Laufwerke.h"
#include "platform/System.h"
#include "platform/Verweise.h"
#include "platform/Zwischennamen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QStandardPaths>
#include <QVarLengthArray>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Größer wird eine Datei mit ein paar hundert Einstellungen nie; alles darüber
// ist kein Hive des Programms.
qint64 registryHöchstgröße = 16 * 1024 * 1024;

int (*RegistryDateiSichern)(int fd) = ::fsync;

namespace {

// "größer als 16 MB"
QString ZuGroßText()
{
    return QStringLiteral("größer als %1 MB").arg(registryHöchstgröße / (1024 * 1024));
}

QString Falten(const QString& text)
{
    return text.toCaseFolded();
}

// "Gerät nicht verfügbar (Fehler 68)": wie jede Meldung des Programms mit
// der Nummer; ohne errno die Nummer ersatz.
QString FehlerText(int errnoWert, int ersatz = 75)
{
    return ::FehlerText(FehlerAusErrno(errnoWert, ersatz));
}

// Was an der Stelle der Datei steht, wenn es keine gewöhnliche Datei ist; leer
// für eine gewöhnliche.
QString Dateiart(mode_t modus)
{
    return S_ISREG(modus) ? QString() : ::Dateiart(modus, QStringLiteral("keine Datei"));
}

// Die ersten ebenen Namen des Pfads.
QString PfadAnfang(const QString& pfad, qsizetype ebenen)
{
    qsizetype ende = -1;
    while (ebenen-- > 0) {
        ende = pfad.indexOf(QLatin1Char('\\'), ende + 1);
        if (ende < 0)
            return pfad;
    }
    return pfad.left(ende);
}

} // namespace

QString RegistryWurzelName(quint32 wurzel)
{
    switch (wurzel) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    default:
        return {};
    }
}

Registry::Registry()
{
    imSpeicher(HKEY_CLASSES_ROOT);
    imSpeicher(HKEY_CURRENT_USER);
    imSpeicher(HKEY_LOCAL_MACHINE);
}

void Registry::imSpeicher(quint32 wurzel)
{
    if (RegistryWurzelName(wurzel).isEmpty())
        return;
    Hive& h = hives_[wurzel];
    h = Hive {};
    h.geladen = true;
}

void Registry::anDatei(quint32 wurzel, const QString& pfad, bool nurLesen)
{
    if (RegistryWurzelName(wurzel).isEmpty())
        return;
    Hive& h = hives_[wurzel];
    h = Hive {};
    h.datei = pfad;
    h.nurLesen = nurLesen;
}

QString Registry::dateiPfad(quint32 wurzel) const
{
    const auto it = hives_.find(wurzel);
    return it == hives_.end() ? QString() : it->second.datei;
}

Registry::Hive* Registry::hive(quint32 wurzel)
{
    const auto it = hives_.find(wurzel);
    if (it == hives_.end())
        return nullptr;
    if (!it->second.geladen)
        laden(wurzel, it->second);
    return &it->second;
}

size_t Registry::Werte::NamensHash::operator()(const QString& name) const
{
    // Der Vergleich faltet jede UTF-16-Einheit für sich, ein Low Surrogate
    // hinter seinem High Surrogate als das ganze Zeichen; was er gleich nennt,
    // hat so denselben Hash. Der Hash ist zufällig gesät: eine Datei, deren
    // Namen alle auf einen Hash fallen, lässt sich nicht bauen.
    QVarLengthArray<char32_t, 64> gefaltet;
    char16_t vorher = 0;
    for (const QChar zeichen : name) {
        char32_t c = zeichen.unicode();
        if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(vorher))
            c = QChar::surrogateToUcs4(vorher, zeichen.unicode());
        vorher = zeichen.unicode();
        gefaltet.append(QChar::toCaseFolded(c));
    }
    return qHashBits(gefaltet.constData(), size_t(gefaltet.size()) * sizeof(char32_t), QHashSeed::globalSeed());
}

const Registry::Eintrag* Registry::Werte::finden(const QString& name) const
{
    const auto it = verzeichnis_.find(name);
    return it == verzeichnis_.end() ? nullptr : &*it->second;
}

bool Registry::Werte::setzen(QString name, RegistryWert wert)
{
    if (const auto it = verzeichnis_.find(name); it != verzeichnis_.end()) {
        if (it->second->wert == wert)
            return false;
        it->second->wert = std::move(wert);
        return true;
    }
    const auto neu = liste_.insert(liste_.end(), Eintrag { std::move(name), std::move(wert) });
    verzeichnis_.emplace(neu->name, neu);
    return true;
}

bool Registry::Werte::löschen(const QString& name)
{
    const auto it = verzeichnis_.find(name);
    if (it == verzeichnis_.end())
        return false;
    liste_.erase(it->second);
    verzeichnis_.erase(it);
    return true;
}

Registry::Schlüssel& Registry::anlegen(std::map<QString, Schlüssel>& ziel, const QString& pfad)
{
    // Die Eltern stehen nicht für sich da: jeder hielte seinen ganzen Pfad, und
    // ein Schlüssel in n Ebenen kostete n Pfade, jeder bis zu n lang.
    auto [it, neu] = ziel.try_emplace(Falten(pfad));
    if (neu)
        it->second.pfad = pfad;
    return it->second;
}

const Registry::Schlüssel* Registry::ersterUnter(
    const std::map<QString, Schlüssel>& schlüssel, const QString& gefaltet)
{
    // Alle Pfade, die so beginnen, stehen in der Ordnung beieinander, der kleinste zuerst.
    const QString anfang = gefaltet + QLatin1Char('\\');
    const auto it = schlüssel.lower_bound(anfang);
    return it != schlüssel.end() && it->first.startsWith(anfang) ? &it->second : nullptr;
}

bool Registry::existiert(const Hive& h, const QString& normal)
{
    if (normal.isEmpty())
        return true;
    const QString gefaltet = Falten(normal);
    return h.schlüssel.count(gefaltet) > 0 || ersterUnter(h.schlüssel, gefaltet);
}

bool Registry::stehtInDerDatei(
    const std::map<QString, Schlüssel>& schlüssel, const QString& gefaltet, const Schlüssel& s)
{
    // Die Wurzel existiert immer; ein Elternschlüssel entsteht mit der Zeile
    // seines Unterschlüssels wieder.
    if (!s.werte.isEmpty())
        return true;
    return !gefaltet.isEmpty() && !ersterUnter(schlüssel, gefaltet);
}

QList<Registry::Übergangen> Registry::zerlegen(
    const QByteArray& daten, const QString& wurzelName, std::map<QString, Schlüssel>& ziel)
{
    QList<Übergangen> übergangen;
    const auto übergehen = [&übergangen](int nr, const QString& grund) {
        if (!übergangen.isEmpty() && übergangen.last().bis == nr - 1 && übergangen.last().grund == grund)
            übergangen.last().bis = nr;
        else
            übergangen.append({ nr, nr, grund });
    };

    bool kopf = false;
    bool ersteZeile = true;
    Schlüssel* aktuell = nullptr;
    bool schlüsselUnlesbar = false; // die Werte danach gehören zu keinem Schlüssel
    qsizetype anfang = 0;
    for (int nr = 1; anfang < daten.size(); ++nr) {
        qsizetype ende = daten.indexOf('\n', anfang);
        // Das Programm schließt jede Zeile ab; einer letzten Zeile ohne Ende
        // kann etwas abgeschnitten sein.
        const bool ohneZeilenende = ende < 0;
        if (ohneZeilenende)
            ende = daten.size();
        QByteArrayView roh(daten.constData() + anfang, ende - anfang);
        anfang = ende + 1;
        // Ein Editor setzt vor UTF-8 gern die Bytereihenfolgemarke; sie gehört
        // zu keiner Zeile. (fromUtf8 ließe sie still fallen, und der Vergleich
        // unten hielte die Zeile dann für ungültig.)
        if (nr == 1 && roh.startsWith("\xEF\xBB\xBF"))
            roh = roh.sliced(3);

        const QString text = QString::fromUtf8(roh);
        // Ungültiges UTF-8 würde still zu Ersatzzeichen; solche Bytes sind kein Wert.
        if (text.toUtf8() != roh) {
            übergehen(nr, QStringLiteral("ungültiges UTF-8"));
            continue;
        }
        const QStringView zeile = QStringView(text).trimmed();
        if (zeile.isEmpty() || zeile.startsWith(u';'))
            continue;
        if (ersteZeile) {
            ersteZeile = false;
            kopf = zeile == u"REGEDIT4";
            if (kopf)
                continue;
        }

        if (zeile.startsWith(u'[')) {
            const std::optional<QString> pfad = RegistrySchlüsselZeileLesen(zeile, wurzelName);
            if (!pfad) {
                übergehen(nr, QStringLiteral("kein lesbarer Schlüssel"));
                aktuell = nullptr;
                schlüsselUnlesbar = true;
                continue;
            }
            aktuell = &anlegen(ziel, *pfad);
            continue;
        }
        if (!aktuell) {
            übergehen(nr,
                schlüsselUnlesbar ? QStringLiteral("Wert eines unlesbaren Schlüssels")
                                  : QStringLiteral("Wert vor dem ersten Schlüssel"));
            continue;
        }
        std::optional<std::pair<QString, RegistryWert>> gelesen = RegistryWertZeileLesen(zeile, ohneZeilenende);
        if (!gelesen) {
            übergehen(nr, ohneZeilenende ? QStringLiteral("unvollständig") : QStringLiteral("kein lesbarer Wert"));
            continue;
        }
        auto& [name, wert] = *gelesen;
        aktuell->werte.setzen(std::move(name), std::move(wert));
    }
    // Auch eine leere Datei ist keine, die das Programm geschrieben hat.
    if (!kopf)
        übergangen.prepend({ 0, 0, QStringLiteral("die Kopfzeile REGEDIT4 fehlt") });
    return übergangen;
}

std::optional<QByteArray> Registry::dateiLesen(Hive& h, struct stat& st)
{
    const QByteArray name = QFile::encodeName(h.datei);
    // Gelesen wird nichts, und es gelten die Standardwerte; als beschädigt
    // bewahrt ein Speichern die Datei zuerst auf. was: was mit ihr ist;
    // fehler: der Fehlertext mit Nummer, wenn es einen gibt.
    const auto nichtGelesen = [&](const QString& was, const QString& fehler = {}) {
        QString meldung
            = QStringLiteral("Die Registrierungsdatei '%1' %2; es gelten die Standardwerte.").arg(h.datei, was);
        if (!fehler.isEmpty())
            meldung += QLatin1Char(' ') + fehler + QLatin1Char('.');
        meldungen_ << meldung;
        h.beschädigt = true;
        return std::nullopt;
    };
    const auto lesefehler = [&](int errnoWert) {
        return nichtGelesen(QStringLiteral("konnte nicht gelesen werden"), FehlerText(errnoWert));
    };
    // Eine Pipe, ein Gerät, ein Ordner oder ein Socket an der Stelle der Datei
    // (auch über einen Verweis) ist kein Hive: ein Öffnen wartete auf einen
    // Schreiber, ein Lesen endete nie. Es bleibt, wie es ist.
    const auto keineDatei = [&](mode_t modus) {
        return nichtGelesen(
            QStringLiteral("ist keine gewöhnliche Datei (%1) und wird nicht gelesen").arg(Dateiart(modus)));
    };
    // Das Protokoll allein sähe niemand: alles stünde auf den Standardwerten,
    // eine Sperre wäre aufgehoben, und das nächste Speichern legte die Datei
    // beiseite. Das sagt ein Fenster.
    const auto zuGroß = [&] {
        if (!h.nurLesen) {
            fensterMeldungen_ << QStringLiteral(
                "Die Einstellungen wurden nicht gelesen: Die Datei '%1' ist %2. Es gelten die Standardwerte; "
                "auch eine Sperre mit Kennwort gilt in dieser Sitzung nicht.\n\nDie Datei bleibt, wie sie ist, "
                "bis die Einstellungen das nächste Mal gespeichert werden (spätestens beim Beenden). Dann wird sie "
                "unverändert als '%3' aufbewahrt.")
                                     .arg(h.datei, ZuGroßText(), RegistryFreierKopieName(h.datei));
        }
        return nichtGelesen(QStringLiteral("ist ") + ZuGroßText() + QStringLiteral(" und wird nicht gelesen"));
    };
    st = {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::nullopt : lesefehler(errno);
    if (!S_ISREG(st.st_mode))
        return keineDatei(st.st_mode);
    // Ohne Warten geöffnet und nach dem Öffnen noch einmal geprüft: zwischen
    // den beiden Abfragen kann etwas anderes an ihre Stelle getreten sein.
    const Fd datei(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (datei.fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? std::nullopt : lesefehler(errno);
    if (::fstat(datei.fd, &st) != 0)
        return lesefehler(errno);
    if (!S_ISREG(st.st_mode))
        return keineDatei(st.st_mode);
    if (st.st_size > registryHöchstgröße)
        return zuGroß();
    // Höchstens ein Byte über der Grenze: eine Datei, die seit fstat wächst,
    // wird nicht ohne Ende gelesen.
    QByteArray daten(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype gelesen = 0;
    for (;;) {
        if (gelesen == daten.size()) {
            if (daten.size() > registryHöchstgröße)
                return zuGroß();
            daten.resize(qMin(daten.size() * 2 + 4096, registryHöchstgröße + 1));
        }
        const ssize_t n = ::read(datei.fd, daten.data() + gelesen, size_t(daten.size() - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lesefehler(errno);
        if (n == 0)
            break;
        gelesen += n;
    }
    daten.truncate(gelesen);
    return daten;
}

void Registry::laden(quint32 wurzel, Hive& h)
{
    h.geladen = true;
    h.schlüssel.clear();
    if (h.datei.isEmpty())
        return;
    struct stat stand {};
    const std::optional<QByteArray> gelesen = dateiLesen(h, stand);
    if (!gelesen)
        return;
    const QByteArray& daten = *gelesen;
    const QList<Übergangen> übergangen = zerlegen(daten, RegistryWurzelName(wurzel), h.schlüssel);
    // Ohne Kopfzeile ist sie keine Registrierungsdatei, nur eine beschädigte
    // Zeile macht sie zu keiner anderen.
    h.keineRegistrierung = !übergangen.isEmpty() && übergangen.front().von == 0;
    if (!h.keineRegistrierung)
        h.eigene = stand;
    for (const Übergangen& ü : übergangen) {
        if (ü.von == 0)
            meldungen_ << QStringLiteral("Die Registrierungsdatei '%1' ist beschädigt: %2.").arg(h.datei, ü.grund);
        else if (ü.von == ü.bis)
            meldungen_ << QStringLiteral("Die Registrierungsdatei '%1' ist beschädigt: Zeile %2 (%3) wird übergangen.")
                              .arg(h.datei)
                              .arg(ü.von)
                              .arg(ü.grund);
        else
            meldungen_ << QStringLiteral(
                "Die Registrierungsdatei '%1' ist beschädigt: Zeilen %2 bis %3 (%4) werden übergangen.")
                              .arg(h.datei)
                              .arg(ü.von)
                              .arg(ü.bis)
                              .arg(ü.grund);
    }
    if (!übergangen.isEmpty()) {
        h.beschädigt = true;
        if (!h.nurLesen)
            h.gelesen = daten;
    }
}

QByteArray Registry::dateiText(quint32 wurzel)
{
    const Hive* h = hive(wurzel);
    QString text = QStringLiteral("REGEDIT4\n");
    if (!h)
        return text.toUtf8();
    const QString wurzelName = RegistryWurzelName(wurzel);
    for (const auto& [gefaltet, schlüssel] : h->schlüssel) {
        if (!stehtInDerDatei(h->schlüssel, gefaltet, schlüssel))
            continue;
        QString kopf = QStringLiteral("\n[") + wurzelName;
        if (!schlüssel.pfad.isEmpty())
            kopf += QStringLiteral("\\") + schlüssel.pfad;
        text += kopf + QStringLiteral("]\n");
        for (const Eintrag& e : schlüssel.werte) {
            if (e.name.isEmpty())
                text += QStringLiteral("@");
            else
                text += QStringLiteral("\"") + RegistryMaskieren(e.name) + QStringLiteral("\"");
            text += QLatin1Char('=');
            switch (e.wert.typ) {
            case RegistryWert::Typ::Text:
                text += QStringLiteral("\"") + RegistryMaskieren(e.wert.text) + QStringLiteral("\"");
                break;
            case RegistryWert::Typ::Zahl:
                text += QStringLiteral("dword:%1").arg(e.wert.zahl, 8, 16, QLatin1Char('0'));
                break;
            case RegistryWert::Typ::Anderer:
                text += e.wert.text;
                break;
            }
            text += QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

QList<Registry::SchlüsselInhalt> Registry::inhalt(quint32 wurzel)
{
    QList<SchlüsselInhalt> liste;
    const Hive* h = hive(wurzel);
    if (!h)
        return liste;
    for (const auto& [gefaltet, schlüssel] : h->schlüssel) {
        if (!stehtInDerDatei(h->schlüssel, gefaltet, schlüssel))
            continue;
        SchlüsselInhalt k { schlüssel.pfad, {} };
        for (const Eintrag& e : schlüssel.werte)
            k.werte.append({ e.name, e.wert });
        liste.append(k);
    }
    return liste;
}

bool Registry::schreiben(quint32 wurzel, Hive& h)
{
    if (h.datei.isEmpty()) {
        h.geändert = false;
        return true;
    }
    const QByteArray inhalt = dateiText(wurzel);
    const auto nichtGeschrieben = [&](const QString& grund) {
        meldungen_ << QStringLiteral("Die Registrierungsdatei '%1' konnte nicht geschrieben werden; die alte "
                                     "Datei bleibt unverändert. %2.")
                          .arg(h.datei, grund);
        return false;
    };
    // Eine Pipe, ein Gerät, ein Ordner oder ein Socket bleibt: das Ersetzen
    // ginge bei einem Verweis durch ihn hindurch an sein Ziel (etwa ein Gerät).
    const auto keineDatei = [&](const QString& art) {
        meldungen_ << QStringLiteral("Die Registrierungsdatei '%1' ist keine gewöhnliche Datei (%2) und wird nicht "
                                     "überschrieben.")
                          .arg(h.datei, art);
        return false;
    };

    const auto fremderVerweis = [&](const QString& grund) {
        const QString meldung = QStringLiteral("Die Registrierungsdatei '%1' wurde nicht geschrieben: %2 Geänderte "
                                               "Einstellungen gelten nur bis zum Beenden.")
                                    .arg(h.datei, grund);
        meldungen_ << meldung;
        fensterMeldungen_ << meldung;
        return false;
    };

    // Was der nächste Start nicht läse, ersetzt die Datei nicht, die er liest.
    if (inhalt.size() > registryHöchstgröße) {
        zuGroß_ = h.datei;
        return nichtGeschrieben(
            QStringLiteral("Sie wäre ") + ZuGroßText() + QStringLiteral(" und ließe sich beim nächsten Start nicht lesen"));
    }
    const QString ordner = QFileInfo(h.datei).absolutePath();
    // Auf einem Medium, das fehlt, entstünde sie unter seinem Platz auf der Systemplatte.
    if (WechselmediumFehlt(ordner))
        return nichtGeschrieben(FehlerText(ENODEV));
    // Einem Verweis, den weder der Benutzer des Programms noch der Besitzer
    // seines Ziels angelegt haben kann, wird nicht gefolgt (Verweise.h): die
    // Datei bleibt, wie sie ist, und auch an seiner Stelle entsteht nichts.
    const VerweisWeg weg = VerweiseVerfolgen(h.datei);
    if (weg.fehler)
        return nichtGeschrieben(FehlerText(weg.fehler));
    if (const QString verweis = FremderVerweisVorab(weg); !verweis.isEmpty())
        return fremderVerweis(verweis);
    if (const QString art = NichtErsetzbar(h.datei); !art.isEmpty())
        return keineDatei(art);
    if (!QFileInfo::exists(ordner)) {
        errno = 0;
        if (!QDir().mkpath(ordner)) {
            meldungen_ << QStringLiteral(
                "Der Ordner '%1' für die Registrierungsdatei konnte nicht angelegt werden. %2.")
                              .arg(ordner, FehlerText(errno, 70));
            return false;
        }
        // Nur dem Benutzer offen, über den Deskriptor des eben angelegten
        // Ordners: was inzwischen an seine Stelle trat, behält seine Rechte.
        (void)PrivatenOrdnerAnlegen(ordner);
    }
    // Ein Verweis auf eine Datei, die keine Registrierungsdatei ist (etwa eine
    // des Systems, versehentlich verwiesen): sein Ziel bleibt mit Inhalt und
    // Rechten, wie es ist, und eine eigene Datei tritt an die Stelle des
    // Verweises. Zum Aufbewahren gibt es dann nichts.
    const QString verweisZiel
        = h.keineRegistrierung && weg.verweis() ? RegistryZielHinterVerweisen(h.datei) : QString();
    // Eine Datei, die nicht ganz zu lesen war, wird nicht still überschrieben.
    if (h.beschädigt && verweisZiel.isEmpty() && !beschädigteAufbewahren(h))
        return false;

    // Ersetzt wird am Ende der Verweise, oder statt eines Verweises auf eine
    // fremde Datei er selbst.
    const VerweisWeg ersetzt = verweisZiel.isEmpty() ? weg : VerweisWeg { {}, h.datei, 0 };
    if (const QString zielOrdner = QFileInfo(ersetzt.ziel).absolutePath();
        zielOrdner != ordner && WechselmediumFehlt(zielOrdner))
        return nichtGeschrieben(FehlerText(ENODEV));
    const RegistryErsetzt e = RegistryDateiErsetzen(ersetzt, inhalt, h.eigene ? &*h.eigene : nullptr);
    if (!e.verweis.isEmpty())
        return fremderVerweis(e.verweis);
    if (!e.keineDatei.isEmpty())
        return keineDatei(e.keineDatei);
    if (e.fehler)
        return nichtGeschrieben(FehlerText(e.fehler));
    // Unter dem Namen steht jetzt die eigene Datei.
    h.eigene = e.stand;
    h.keineRegistrierung = false;
    if (!verweisZiel.isEmpty()) {
        const QString meldung = QStringLiteral(
            "Die Registrierungsdatei '%1' ist ein Verweis auf '%2', und diese Datei enthält keine Einstellungen. "
            "Sie bleibt, wie sie ist; die Einstellungen stehen jetzt in einer eigenen Datei '%1' an der Stelle "
            "des Verweises.")
                                    .arg(h.datei, verweisZiel);
        meldungen_ << meldung;
        fensterMeldungen_ << meldung;
        h.beschädigt = false;
        h.gelesen.reset();
    }
    h.geändert = false;
    return true;
}

bool Registry::beschädigteAufbewahren(Hive& h)
{
    if (!QFileInfo(h.datei).isFile()) {
        h.beschädigt = false;
        h.gelesen.reset();
        return true;
    }
    // Eine frühere Kopie bleibt: jede bekommt einen freien Namen.
    const auto vergeben = RegistryNameVergeben;
    // Ohne errno: alle Namen sind vergeben.
    QString fehler = FehlerText(0, 58);
    for (int n = 1; n <= registryMaxKopien; ++n) {
        const QString kopie = RegistryKopieName(h.datei, n);
        if (vergeben(kopie))
            continue;
        bool ok = false;
        errno = 0;
        if (h.gelesen) {
            // Die Bytes, die gelesen wurden; neu angelegt, nie über etwas Vorhandenes.
            QFile datei(kopie);
            ok = datei.open(QIODevice::WriteOnly | QIODevice::NewOnly);
            if (!ok && vergeben(kopie))
                continue;
            ok = ok && datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ok = ok && datei.write(*h.gelesen) == h.gelesen->size() && datei.flush();
            ok = ok && ::fsync(datei.handle()) == 0;
            fehler = FehlerText(errno);
            datei.close();
            if (!ok)
                datei.remove();
        } else {
            // Nicht ganz gelesen: die Datei selbst geht beiseite.
            QFile datei(h.datei);
            ok = datei.rename(kopie);
            fehler = FehlerText(errno);
            if (!ok && QFileInfo::exists(kopie))
                continue;
        }
        if (!ok)
            break;
        meldungen_ << QStringLiteral("Die beschädigte Registrierungsdatei '%1' ist als '%2' aufbewahrt.")
                          .arg(h.datei, kopie);
        h.beschädigt = false;
        h.gelesen.reset();
        return true;
    }
    meldungen_ << QStringLiteral("Die beschädigte Registrierungsdatei '%1' konnte nicht aufbewahrt werden; sie "
                                 "wird nicht überschrieben. %2.")
                      .arg(h.datei, fehler);
    return false;
}

bool Registry::geändert(Hive& h)
{
    h.geändert = true;
    if (sammeln_ > 0)
        return true;
    for (auto& [wurzel, kandidat] : hives_) {
        if (&kandidat == &h)
            return schreiben(wurzel, h);
    }
    return false;
}

void Registry::sammelnBeginnen()
{
    ++sammeln_;
}

bool Registry::sammelnBeenden()
{
    if (sammeln_ > 0)
        --sammeln_;
    if (sammeln_ > 0)
        return true;
    bool ok = true;
    for (auto& [wurzel, h] : hives_) {
        if (h.geändert && !schreiben(wurzel, h))
            ok = false;
    }
    return ok;
}

QStringList Registry::meldungenAbholen()
{
    QStringList abgeholt;
    abgeholt.swap(meldungen_);
    return abgeholt;
}

QString Registry::zuGroßAbholen()
{
    QString abgeholt;
    abgeholt.swap(zuGroß_);
    return abgeholt;
}

QStringList Registry::fensterMeldungenAbholen()
{
    QStringList abgeholt;
    abgeholt.swap(fensterMeldungen_);
    return abgeholt;
}

bool Registry::schlüsselExistiert(quint32 wurzel, const QString& pfad)
{
    const Hive* h = hive(wurzel);
    return h && existiert(*h, RegistryPfadNormal(pfad));
}

bool Registry::schlüsselAnlegen(quint32 wurzel, const QString& pfad)
{
    Hive* h = hive(wurzel);
    if (!h || h->nurLesen)
        return false;
    const QString normal = RegistryPfadNormal(pfad);
    if (existiert(*h, normal))
        return true;
    // Die Zeile des Schlüssels endete am Zeilenumbruch: er käme beim Lesen
    // nicht zurück, und die Datei wäre beschädigt.
    if (normal.contains(QLatin1Char('\n')))
        return false;
    anlegen(h->schlüssel, normal);
    return geändert(*h);
}

std::optional<RegistryWert> Registry::wertLesen(quint32 wurzel, const QString& pfad, const QString& name)
{
    const Hive* h = hive(wurzel);
    if (!h)
        return std::nullopt;
    const auto it = h->schlüssel.find(Falten(RegistryPfadNormal(pfad)));
    if (it == h->schlüssel.end())
        return std::nullopt;
    if (const Eintrag* e = it->second.werte.finden(name))
        return e->wert;
    return std::nullopt;
}

bool Registry::wertSchreiben(quint32 wurzel, const QString& pfad, const QString& name, const RegistryWert& wert)
{
    Hive* h = hive(wurzel);
    if (!h || h->nurLesen)
        return false;
    const QString normal = RegistryPfadNormal(pfad);
    const QString gefaltet = Falten(normal);
    auto it = h->schlüssel.find(gefaltet);
    if (it == h->schlüssel.end()) {
        // Die Wurzel und ein Schlüssel, der nur als Eltern existiert, bekommen
        // hier ihren Eintrag, in der Schreibweise, in der er entstand.
        QString schreibweise;
        if (!normal.isEmpty()) {
            const Schlüssel* unter = ersterUnter(h->schlüssel, gefaltet);
            if (!unter)
                return false;
            schreibweise = PfadAnfang(unter->pfad, normal.count(QLatin1Char('\\')) + 1);
        }
        it = h->schlüssel.try_emplace(gefaltet).first;
        it->second.pfad = schreibweise;
    }
    if (!it->second.werte.setzen(name, wert))
        return true;
    return geändert(*h);
}

bool Registry::wertLöschen(quint32 wurzel, const QString& pfad, const QString& name)
{
    Hive* h = hive(wurzel);
    if (!h || h->nurLesen)
        return false;
    const auto it = h->schlüssel.find(Falten(RegistryPfadNormal(pfad)));
    if (it == h->schlüssel.end())
        return false;
    return it->second.werte.löschen(name) && geändert(*h);
}

RegistryPfade RegistryStandardPfade(const QString& titel)
{
    RegistryPfade pfade;
    const QString benutzer = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    pfade.hkcu = benutzer + QLatin1Char('/') + titel + QStringLiteral("/hkcu.reg");

    const QString name = QLatin1Char('/') + titel + QStringLiteral("/hklm.reg");
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    system.removeAll(benutzer);
    pfade.hklm = (system.isEmpty() ? QStringLiteral("/etc/xdg") : system.first()) + name;
    for (const QString& ordner : system) {
        if (QFileInfo::exists(ordner + name)) {
            pfade.hklm = ordner + name;
            break;
        }
    }
    return pfade;
}
