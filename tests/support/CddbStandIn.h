#pragma once
// Ein kleiner CDDB-Server für die Tests, auf 127.0.0.1 an einem freien Port:
// er beantwortet Abfrage, Lesen und Einsenden, wie das Protokoll es sagt,
// aus seinen eigenen Einträgen, und hält jede Anfrage fest. Die Tests reden
// nie mit einem echten Server.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

class CddbStandIn {
public:
    struct Eintrag {
        QString kategorie;
        QString discId;
        QString titel;       // "Interpret / Album", wie die Trefferliste ihn nennt
        QString xmcd;        // der Eintrag, Zeilen mit "\n"
        bool unscharf = false;  // nur als ungenauer Treffer (211) zu finden
    };
    struct Anfrage {
        QByteArray methode;
        QString ziel;                   // Pfad mit Abfrage, wie gesendet
        QMap<QString, QString> felder;  // cmd, hello, proto, entschlüsselt
        QMap<QByteArray, QByteArray> kopf;  // Namen klein
        QByteArray körper;
    };
    // NieFertig: eine Antwort, die nie zu Ende kommt; ZuGroß:
    // großeAntwortBytes ohne Content-Length.
    enum class Verhalten { Normal, NieFertig, ZuGroß };

    CddbStandIn();
    ~CddbStandIn();

    // "127.0.0.1:port" für die Einstellung CDDBServer.
    QString server() const;

    QList<Eintrag> einträge;
    QList<Anfrage> anfragen;
    Verhalten verhalten = Verhalten::Normal;
    int httpStatus = 200;          // der HTTP-Status jeder Antwort
    QByteArray einsendenAntwort = "200 OK, submission has been sent.";
    qint64 großeAntwortBytes = 256 * 1024;
    // Nicht leer: jede Anfrage bekommt diesen Text statt einer Antwort des Protokolls.
    QByteArray festeAntwort;
    // Wird bei jeder Anfrage gerufen, bevor sie beantwortet wird.
    std::function<void(const Anfrage&)> beiAnfrage;

private:
    void Lesen(QTcpSocket* s);
    QByteArray Antwort(const Anfrage& a, QByteArray& zeichensatz) const;
    void Senden(QTcpSocket* s, const QByteArray& körper, const QByteArray& zeichensatz);
    void GroßeAntwortSenden(QTcpSocket* s);

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> puffer_;
};
