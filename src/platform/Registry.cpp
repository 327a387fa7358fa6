#include "Registry.h"

#include "platform/Laufwerke.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

#include <unistd.h>

namespace {

// Größer wird eine Datei mit ein paar hundert Einstellungen nie; alles darüber
// ist kein Hive des Programms.
constexpr qint64 maxDateiGröße = 16 * 1024 * 1024;

QString Falten(const QString& text)
{
    return text.toCaseFolded();
}

// "a\\b\" und "\a\b" sind derselbe Schlüssel wie "a\b".
QString PfadNormal(const QString& pfad)
{
    return pfad.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

QString Maskieren(const QString& text)
{
    QString ergebnis;
    ergebnis.reserve(text.size() + 2);
    for (const QChar zeichen : text) {
        switch (zeichen.unicode()) {
        case u'\\':
            ergebnis += u"\\\\";
            break;
        case u'"':
            ergebnis += u"\\\"";
            break;
        case u'\n':
            ergebnis += u"\\n";
            break;
        case u'\r':
            ergebnis += u"\\r";
            break;
        case u'\t':
            ergebnis += u"\\t";
            break;
        case 0:
            ergebnis += u"\\0";
            break;
        default:
            if (zeichen.unicode() < 0x20 || zeichen.unicode() == 0x7F)
                ergebnis += QStringLiteral("\\x%1").arg(zeichen.unicode(), 2, 16, QLatin1Char('0'));
            else
                ergebnis += zeichen;
        }
    }
    return ergebnis;
}

int HexZiffer(QChar zeichen)
{
    const char16_t c = zeichen.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Liest einen Text in Anführungszeichen ab pos (dort steht das öffnende);
// danach steht pos hinter dem schließenden.
std::optional<QString> Entmaskieren(QStringView zeile, qsizetype& pos)
{
    if (pos >= zeile.size() || zeile[pos] != u'"')
        return std::nullopt;
    QString ergebnis;
    for (qsizetype i = pos + 1; i < zeile.size(); ++i) {
        const QChar zeichen = zeile[i];
        if (zeichen == u'"') {
            pos = i + 1;
            return ergebnis;
        }
        if (zeichen != u'\\') {
            ergebnis += zeichen;
            continue;
        }
        if (++i >= zeile.size())
            return std::nullopt;
        switch (zeile[i].unicode()) {
        case u'\\':
            ergebnis += u'\\';
            break;
        case u'"':
            ergebnis += u'"';
            break;
        case u'n':
            ergebnis += u'\n';
            break;
        case u'r':
            ergebnis += u'\r';
            break;
        case u't':
            ergebnis += u'\t';
            break;
        case u'0':
            ergebnis += QChar(0);
            break;
        case u'x': {
            if (i + 2 >= zeile.size())
                return std::nullopt;
            const int hoch = HexZiffer(zeile[i + 1]);
            const int tief = HexZiffer(zeile[i + 2]);
            if (hoch < 0 || tief < 0)
                return std::nullopt;
            ergebnis += QChar(char16_t(hoch * 16 + tief));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Daten anderer Typen, wie REGEDIT sie schreibt: "hex:01,02" oder "hex(7):41,00".
bool IstHexDaten(QStringView daten)
{
    qsizetype i = 3;
    if (!daten.startsWith(u"hex", Qt::CaseInsensitive))
        return false;
    if (i < daten.size() && daten[i] == u'(') {
        const qsizetype zu = daten.indexOf(u')', i);
        if (zu < 0 || zu == i + 1)
            return false;
        for (qsizetype k = i + 1; k < zu; ++k) {
            if (HexZiffer(daten[k]) < 0)
                return false;
        }
        i = zu + 1;
    }
    if (i >= daten.size() || daten[i] != u':')
        return false;
    for (++i; i < daten.size(); ++i) {
        if (HexZiffer(daten[i]) < 0 && daten[i] != u',' && daten[i] != u' ')
            return false;
    }
    return true;
}

// Eine Schlüsselzeile "[<wurzel>\pfad]"; der Pfad ohne die Wurzel, nullopt
// für alles andere (auch den Schlüssel einer anderen Wurzel).
std::optional<QString> SchlüsselZeileLesen(QStringView zeile, const QString& wurzelName)
{
    if (!zeile.startsWith(u'[') || !zeile.endsWith(u']'))
        return std::nullopt;
    const QStringView innen = zeile.mid(1, zeile.size() - 2);
    if (innen.compare(wurzelName, Qt::CaseInsensitive) == 0)
        return QString();
    if (innen.startsWith(QString(wurzelName + QLatin1Char('\\')), Qt::CaseInsensitive))
        return PfadNormal(innen.mid(wurzelName.size() + 1).toString());
    return std::nullopt;
}

// Eine Wertzeile: "name"=… oder @=…. Ohne Zeilenende (die letzte Zeile der
// Datei) gilt ein Wert nur, wenn sein Ende sicher ist: ein Text endet mit
// seinem Anführungszeichen, eine Zahl hat alle acht Ziffern; anderen Daten
// könnte etwas fehlen.
std::optional<std::pair<QString, RegistryWert>> WertZeileLesen(QStringView zeile, bool ohneZeilenende)
{
    qsizetype pos = 0;
    QString name;
    if (zeile.startsWith(u'@')) {
        pos = 1;
    } else {
        std::optional<QString> gelesen = Entmaskieren(zeile, pos);
        if (!gelesen)
            return std::nullopt;
        name = std::move(*gelesen);
    }
    while (pos < zeile.size() && zeile[pos].isSpace())
        ++pos;
    if (pos >= zeile.size() || zeile[pos] != u'=')
        return std::nullopt;
    ++pos;
    while (pos < zeile.size() && zeile[pos].isSpace())
        ++pos;
    const QStringView daten = zeile.mid(pos);

    if (daten.startsWith(u'"')) {
        qsizetype ende = pos;
        std::optional<QString> gelesen = Entmaskieren(zeile, ende);
        if (!gelesen || !zeile.mid(ende).trimmed().isEmpty())
            return std::nullopt;
        return std::pair { std::move(name), RegistryWert::Text(std::move(*gelesen)) };
    }
    if (daten.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const QStringView ziffern = daten.mid(6);
        if (ziffern.isEmpty() || ziffern.size() > 8 || (ohneZeilenende && ziffern.size() != 8))
            return std::nullopt;
        quint32 zahl = 0;
        for (const QChar z : ziffern) {
            const int ziffer = HexZiffer(z);
            if (ziffer < 0)
                return std::nullopt;
            zahl = zahl * 16 + quint32(ziffer);
        }
        return std::pair { std::move(name), RegistryWert::Zahl(zahl) };
    }
    if (!ohneZeilenende && IstHexDaten(daten))
        return std::pair { std::move(name), RegistryWert { RegistryWert::Typ::Anderer, daten.toString(), 0 } };
    return std::nullopt;
}

QString FehlerText(int errnoWert, const QString& ersatz)
{
    const Fehler fehler = FehlerAusErrno(errnoWert);
    return fehler ? fehler.beschreibung : ersatz;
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

Registry::Schlüssel& Registry::anlegen(std::map<QString, Schlüssel>& ziel, const QString& pfad)
{
    // Mit dem Schlüssel entstehen alle seine Eltern, wie beim Anlegen unter Windows.
    const QStringList teile = pfad.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString teilpfad;
    Schlüssel* schlüssel = nullptr;
    for (qsizetype i = 0; i <= teile.size(); ++i) {
        if (i > 0)
            teilpfad += (i > 1 ? QStringLiteral("\\") : QString()) + teile[i - 1];
        auto [it, neu] = ziel.try_emplace(Falten(teilpfad));
        if (neu)
            it->second.pfad = teilpfad;
        schlüssel = &it->second;
    }
    return *schlüssel;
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
        const QByteArrayView roh(daten.constData() + anfang, ende - anfang);
        anfang = ende + 1;

        QString text = QString::fromUtf8(roh);
        // Ungültiges UTF-8 würde still zu Ersatzzeichen; solche Bytes sind kein Wert.
        if (text.toUtf8() != roh) {
            übergehen(nr, QStringLiteral("ungültiges UTF-8"));
            continue;
        }
        if (nr == 1 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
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
            const std::optional<QString> pfad = SchlüsselZeileLesen(zeile, wurzelName);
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
        std::optional<std::pair<QString, RegistryWert>> gelesen = WertZeileLesen(zeile, ohneZeilenende);
        if (!gelesen) {
            übergehen(nr, ohneZeilenende ? QStringLiteral("unvollständig") : QStringLiteral("kein lesbarer Wert"));
            continue;
        }
        auto& [name, wert] = *gelesen;
        bool ersetzt = false;
        for (Eintrag& e : aktuell->werte) {
            if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
                e.wert = wert;
                ersetzt = true;
                break;
            }
        }
        if (!ersetzt)
            aktuell->werte.append({ std::move(name), std::move(wert) });
    }
    // Auch eine leere Datei ist keine, die das Programm geschrieben hat.
    if (!kopf)
        übergangen.prepend({ 0, 0, QStringLiteral("die Kopfzeile REGEDIT4 fehlt") });
    return übergangen;
}

void Registry::laden(quint32 wurzel, Hive& h)
{
    h.geladen = true;
    h.schlüssel.clear();
    if (h.datei.isEmpty())
        return;
    QFile datei(h.datei);
    if (!datei.exists())
        return;

    const auto nichtGelesen = [&] {
        meldungen_ << QStringLiteral("Die Registrierungsdatei '%1' konnte nicht gelesen werden (%2); es gelten die "
                                     "Standardwerte.")
                          .arg(h.datei, FehlerText(errno, datei.errorString()));
        h.beschädigt = true;
    };
    errno = 0;
    if (!datei.open(QIODevice::ReadOnly))
        return nichtGelesen();
    if (datei.size() > maxDateiGröße) {
        meldungen_ << QStringLiteral("Die Registrierungsdatei '%1' ist größer als 16 MB und wird nicht gelesen; es "
                                     "gelten die Standardwerte.")
                          .arg(h.datei);
        h.beschädigt = true;
        return;
    }
    errno = 0;
    const QByteArray daten = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return nichtGelesen();
    const QList<Übergangen> übergangen = zerlegen(daten, RegistryWurzelName(wurzel), h.schlüssel);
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
        // Die Wurzel selbst steht nur da, wenn sie Werte hat; Eltern ohne Werte
        // stehen da, damit ein angelegter Schlüssel erhalten bleibt.
        if (schlüssel.pfad.isEmpty() && schlüssel.werte.isEmpty())
            continue;
        QString kopf = QStringLiteral("\n[") + wurzelName;
        if (!schlüssel.pfad.isEmpty())
            kopf += QStringLiteral("\\") + schlüssel.pfad;
        text += kopf + QStringLiteral("]\n");
        for (const Eintrag& e : schlüssel.werte) {
            if (e.name.isEmpty())
                text += QStringLiteral("@");
            else
                text += QStringLiteral("\"") + Maskieren(e.name) + QStringLiteral("\"");
            text += QLatin1Char('=');
            switch (e.wert.typ) {
            case RegistryWert::Typ::Text:
                text += QStringLiteral("\"") + Maskieren(e.wert.text) + QStringLiteral("\"");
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
        if (schlüssel.pfad.isEmpty() && schlüssel.werte.isEmpty())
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
        meldungen_ << QStringLiteral("Die Registrierungsdatei '%1' konnte nicht geschrieben werden (%2); die alte "
                                     "Datei bleibt unverändert.")
                          .arg(h.datei, grund);
        return false;
    };

    const QString ordner = QFileInfo(h.datei).absolutePath();
    // Auf einem Medium, das fehlt, entstünde sie unter seinem Platz auf der Systemplatte.
    if (WechselmediumFehlt(ordner))
        return nichtGeschrieben(FehlerText(ENODEV, QString()));
    if (!QFileInfo::exists(ordner)) {
        errno = 0;
        if (!QDir().mkpath(ordner)) {
            meldungen_ << QStringLiteral(
                "Der Ordner '%1' für die Registrierungsdatei konnte nicht angelegt werden (%2).")
                              .arg(ordner, FehlerText(errno, QStringLiteral("Zugriff verweigert")));
            return false;
        }
        QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Eine Datei, die nicht ganz zu lesen war, wird nicht still überschrieben.
    if (h.beschädigt && !beschädigteAufbewahren(h))
        return false;

    QSaveFile datei(h.datei);
    errno = 0;
    bool ok = datei.open(QIODevice::WriteOnly);
    // Die temporäre Datei ist von Anfang an nur für den Benutzer lesbar, also
    // auch die Datei, die aus ihr wird.
    ok = ok && datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ok = ok && datei.write(inhalt) == inhalt.size();
    const int schreibFehler = errno;
    if (!ok) {
        datei.cancelWriting();
    } else {
        ok = datei.commit();
    }
    if (!ok)
        return nichtGeschrieben(FehlerText(errno ? errno : schreibFehler, datei.errorString()));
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
    // Eine frühere Kopie bleibt: jede bekommt einen freien Namen. Auch ein
    // Verweis ins Leere belegt seinen.
    const auto vergeben = [](const QString& name) {
        const QFileInfo info(name);
        return info.exists() || info.isSymLink();
    };
    constexpr int maxKopien = 999;
    QString fehler = QStringLiteral("kein freier Name");
    for (int n = 1; n <= maxKopien; ++n) {
        const QString kopie = h.datei + QStringLiteral(".defekt") + (n > 1 ? QStringLiteral(".%1").arg(n) : QString());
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
            fehler = FehlerText(errno, datei.errorString());
            datei.close();
            if (!ok)
                datei.remove();
        } else {
            // Nicht ganz gelesen: die Datei selbst geht beiseite.
            QFile datei(h.datei);
            ok = datei.rename(kopie);
            fehler = FehlerText(errno, datei.errorString());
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
    meldungen_ << QStringLiteral("Die beschädigte Registrierungsdatei '%1' konnte nicht aufbewahrt werden (%2); sie "
                                 "wird nicht überschrieben.")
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

bool Registry::schlüsselExistiert(quint32 wurzel, const QString& pfad)
{
    const Hive* h = hive(wurzel);
    if (!h)
        return false;
    const QString normal = PfadNormal(pfad);
    return normal.isEmpty() || h->schlüssel.count(Falten(normal)) > 0;
}

bool Registry::schlüsselAnlegen(quint32 wurzel, const QString& pfad)
{
    Hive* h = hive(wurzel);
    if (!h || h->nurLesen)
        return false;
    const QString normal = PfadNormal(pfad);
    if (normal.isEmpty() || h->schlüssel.count(Falten(normal)) > 0)
        return true;
    anlegen(h->schlüssel, normal);
    return geändert(*h);
}

std::optional<RegistryWert> Registry::wertLesen(quint32 wurzel, const QString& pfad, const QString& name)
{
    const Hive* h = hive(wurzel);
    if (!h)
        return std::nullopt;
    const auto it = h->schlüssel.find(Falten(PfadNormal(pfad)));
    if (it == h->schlüssel.end())
        return std::nullopt;
    for (const Eintrag& e : it->second.werte) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.wert;
    }
    return std::nullopt;
}

bool Registry::wertSchreiben(quint32 wurzel, const QString& pfad, const QString& name, const RegistryWert& wert)
{
    Hive* h = hive(wurzel);
    if (!h || h->nurLesen)
        return false;
    const QString normal = PfadNormal(pfad);
    auto it = h->schlüssel.find(Falten(normal));
    if (it == h->schlüssel.end()) {
        if (!normal.isEmpty())
            return false;
        it = h->schlüssel.try_emplace(QString()).first;
    }
    for (Eintrag& e : it->second.werte) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (e.wert == wert)
                return true;
            e.wert = wert;
            return geändert(*h);
        }
    }
    it->second.werte.append({ name, wert });
    return geändert(*h);
}

bool Registry::wertLöschen(quint32 wurzel, const QString& pfad, const QString& name)
{
    Hive* h = hive(wurzel);
    if (!h || h->nurLesen)
        return false;
    const auto it = h->schlüssel.find(Falten(PfadNormal(pfad)));
    if (it == h->schlüssel.end())
        return false;
    QList<Eintrag>& werte = it->second.werte;
    for (qsizetype i = 0; i < werte.size(); ++i) {
        if (werte[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            werte.removeAt(i);
            return geändert(*h);
        }
    }
    return false;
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
