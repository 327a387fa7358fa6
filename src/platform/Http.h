#pragma once
// Ein HTTP-Abruf, der wartet, bis die Antwort da ist (die Aufrufer sind
// synchron gebaut), über QtNetwork: Proxy aus der Systemeinstellung, nie aus
// einem Zwischenspeicher, mit einer Obergrenze für die Antwort und einem
// Zeitlimit. Während des Wartens laufen die Ereignisse der Oberfläche weiter.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

struct HttpAnfrage {
    QByteArray methode = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> kopfzeilen;  // ohne Zeilenumbrüche
    QByteArray körper;
    QString agent;  // User-Agent
};

// Grenzen eines Abrufs. Ein Server, der nie fertig wird oder ohne Ende
// sendet, hält das Programm sonst fest.
struct HttpGrenzen {
    int zeitLimitMs = 30000;
    qint64 obergrenzeBytes = 4 * 1024 * 1024;
};

// Fehlernummern, die nicht von QtNetwork kommen.
inline constexpr int HttpZeitÜberschritten = 9001;
inline constexpr int HttpZuGroß = 9002;
inline constexpr int HttpAbgebrochen = 9003;
inline constexpr int HttpUngültigeAdresse = 9004;

struct HttpAntwort {
    int fehler = 0;   // 0: der Server hat geantwortet; sonst die Fehlernummer
    int status = 0;   // HTTP-Status
    QByteArray körper;
};

// Ruft ab und wartet. weiter wird etwa alle 100 ms gefragt; false bricht ab.
HttpAntwort HttpAbrufen(const HttpAnfrage& anfrage, const HttpGrenzen& grenzen,
                        const std::function<bool()>& weiter = {});

// Der deutsche Text zu einer Fehlernummer; "Unbekannter Fehler" ohne eigenen.
QString HttpFehlertext(int fehler);
