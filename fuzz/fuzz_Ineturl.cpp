// Die Adressdatei: was auch immer in ihr steht, an die Shell geht nur eine
// http- oder https-Adresse mit Rechner, und gestartet wird nichts.
#include "FuzzCD.h"
#include "FuzzImport.h"
#include "cdonline/Internet.h"

#include <QFile>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    TestUmgebung& u = FuzzUmgebung();
    // Each input overwrites the address file in the shared folder; FuzzUmgebung has already
    // cleared the shell's recorded calls.
    const QString pfad = u.pfad(QString::fromUtf16(AdressdateiName));
    QFile datei(pfad);
    // A short write would leave a partial file, so that input is skipped.
    if (!datei.open(QIODevice::WriteOnly)
        || datei.write(reinterpret_cast<const char*>(daten), qint64(länge)) != qint64(länge))
        return 0;
    datei.close();

    // The two named sections and an empty section name are all read from the same file.
    for (const QString& abschnitt : { QString::fromUtf16(AbschnittMehrInfos), QString::fromUtf16(AbschnittEinkaufen), QString() }) {
        Feld<QString> adressen, namen;
        InternetSucheLaden(u.p, pfad, adressen, namen, abschnitt);
        // Entries run from 1 to obergrenze inclusive; each address is opened once without a search
        // text and once with quotes, ampersand, semicolon, $() and backticks.
        for (qint32 i = 1; i <= adressen.obergrenze(); ++i)
            for (const QString& suche : { QString(), QStringLiteral("AC/DC \"Live\" & Björk; $(x) `y`") })
                InternetAdresseÖffnen(u.p, InternetAdresse(adressen[i], suche));
    }
    // Each recorded target is parsed in strict mode and must be valid, http or https, with a host.
    for (const QString& ziel : std::as_const(u.shell.geöffnet)) {
        const QUrl url(ziel, QUrl::StrictMode);
        const QString schema = url.scheme();
        Verlangen(url.isValid() && (schema == u"http" || schema == u"https") && !url.host().isEmpty(),
            "an die Shell ging keine http- oder https-Adresse mit Rechner", { ziel });
    }
    Verlangen(u.shell.gestartet.isEmpty(), "ein Programm wurde gestartet");
    return 0;
}
