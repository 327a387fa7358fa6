/*
 * Runs one HTTP request synchronously by spinning a local QEventLoop until the reply finishes.
 * Handlers on the reply abort once the announced length or the received bytes exceed the byte
 * limit. A 100 ms timer enforces the time limit and polls the caller's cancel callback. The first
 * own error code wins over any Qt error, and any error clears the body. HttpFehlertext maps both
 * own and Qt error codes to German messages.
 */
#include "Http.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

HttpAntwort HttpAbrufen(const HttpAnfrage& anfrage, const HttpGrenzen& grenzen, const std::function<bool()>& weiter)
{
    HttpAntwort antwort;
    // Without a valid URL that has a host, no request is sent.
    if (!anfrage.url.isValid() || anfrage.url.host().isEmpty()) {
        antwort.fehler = HttpUngültigeAdresse;
        return antwort;
    }
    // The static initializer runs once per process, so every later manager uses the system proxy
    // configuration.
    static const bool systemProxy = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return true;
    }();
    (void)systemProxy;

    QNetworkAccessManager verwaltung;
    QNetworkRequest anforderung(anfrage.url);
    anforderung.setHeader(QNetworkRequest::UserAgentHeader, anfrage.agent);
    // Bypasses the cache in both directions, so every call reaches the server and nothing is
    // stored.
    anforderung.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    anforderung.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto& [name, wert] : anfrage.kopfzeilen)
        anforderung.setRawHeader(name, wert);
    // Ist der Lesepuffer voll, hört das Lesen vom Netz auf, bis readyRead ihn
    // leert: so wächst der Speicher nicht mit dem, was ein Server schickt.
    // Qt hält sich an die Grenze nur bei einer Anfrage ohne Körper zum
    // Hochladen (mit einem, auch einem leeren, liest es ungebremst).
    QNetworkReply* reply = anfrage.körper.isEmpty()
        ? verwaltung.sendCustomRequest(anforderung, anfrage.methode)
        : verwaltung.sendCustomRequest(anforderung, anfrage.methode, anfrage.körper);
    // Caps unread buffered data at 64 KiB, following the comment above.
    reply->setReadBufferSize(64 * 1024);

    QEventLoop schleife;
    int eigenerFehler = 0;
    // Keeps only the first cause, so a timeout after an oversize abort still reports HttpZuGroß.
    // abort ends the reply, and its finished signal quits the loop.
    auto abbrechen = [&](int fehler) {
        if (eigenerFehler == 0)
            eigenerFehler = fehler;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &schleife, [&] {
        // Eine angekündigte Länge über der Grenze wird gar nicht erst gelesen.
        bool ok = false;
        // A missing or non-numeric header leaves ok false; the readyRead check then enforces the
        // limit.
        const qint64 länge = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && länge > grenzen.obergrenzeBytes)
            abbrechen(HttpZuGroß);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &schleife, [&] {
        antwort.körper += reply->readAll();
        // The check follows the append, so the body can exceed the limit by up to one chunk before
        // the abort.
        if (antwort.körper.size() > grenzen.obergrenzeBytes)
            abbrechen(HttpZuGroß);
    });
    QObject::connect(reply, &QNetworkReply::finished, &schleife, &QEventLoop::quit);

    QElapsedTimer uhr;
    uhr.start();
    QTimer takt;
    takt.setInterval(100);
    // The time limit and cancellation are checked only on ticks, so they act within about 100 ms.
    // An empty weiter never cancels.
    QObject::connect(&takt, &QTimer::timeout, &schleife, [&] {
        if (uhr.elapsed() > grenzen.zeitLimitMs)
            abbrechen(HttpZeitÜberschritten);
        else if (weiter && !weiter())
            abbrechen(HttpAbgebrochen);
    });
    takt.start();
    // If the reply has already finished, its finished signal will not fire again, and exec would
    // wait forever.
    if (!reply->isFinished())
        schleife.exec();
    takt.stop();

    // Picks up data still buffered when finished arrived without a final readyRead.
    if (eigenerFehler == 0 && reply->bytesAvailable() > 0)
        antwort.körper += reply->readAll();
    // Applies the limit again to the bytes read after the loop.
    if (eigenerFehler == 0 && antwort.körper.size() > grenzen.obergrenzeBytes)
        eigenerFehler = HttpZuGroß;
    // Status stays 0 when no HTTP response arrived.
    antwort.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (eigenerFehler != 0)
        antwort.fehler = eigenerFehler;
    else if (reply->error() != QNetworkReply::NoError && antwort.status == 0)
        antwort.fehler = int(reply->error());
    if (antwort.fehler != 0)
        antwort.körper.clear();
    // The reply is deleted before its manager goes out of scope.
    delete reply;
    return antwort;
}

QString HttpFehlertext(int fehler)
{
    // Own codes share the switch with QNetworkReply codes, so their values must differ from every
    // listed case for this to compile; any unlisted code gives the generic text.
    switch (fehler) {
    case HttpZeitÜberschritten:
        return QStringLiteral("Der Server hat nicht rechtzeitig geantwortet.");
    case HttpZuGroß:
        return QStringLiteral("Die Antwort des Servers ist zu groß.");
    case HttpAbgebrochen:
        return QStringLiteral("Der Vorgang wurde abgebrochen.");
    case HttpUngültigeAdresse:
        return QStringLiteral("Die Adresse des Servers ist ungültig.");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Der Server hat die Verbindung abgelehnt.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Der Server hat die Verbindung vorzeitig beendet.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Der Server wurde nicht gefunden.");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("Zeitüberschreitung bei der Verbindung.");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("Die Verbindung wurde abgebrochen.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Die sichere Verbindung ist gescheitert.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("Das Netzwerk ist nicht erreichbar.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("Der Proxy-Server ist nicht erreichbar oder verlangt eine Anmeldung.");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("Die Antwort des Servers verletzt das Protokoll.");
    default:
        return QStringLiteral("Unbekannter Fehler");
    }
}
