#include "CddbStandIn.h"

#include <QTcpSocket>
#include <QUrl>

#include <memory>

CddbStandIn::CddbStandIn()
{
    // One newConnection signal can stand for several waiting sockets, so the loop takes them all.
    // Each socket is the context object of its own lambdas, so they are dropped along with it.
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Lesen(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                puffer_.remove(s);
                s->deleteLater();
            });
        }
    });
    // Port 0 lets the system choose a free port, which server() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
}

CddbStandIn::~CddbStandIn()
{
    // Die Verbindungen zuerst, solange ihre Puffer noch da sind.
    for (QTcpSocket* s : server_.findChildren<QTcpSocket*>()) {
        // Removing every connection from the socket means deleting it can no longer run the
        // disconnected lambda or a bytesWritten handler.
        s->disconnect();
        delete s;
    }
    server_.close();
}

QString CddbStandIn::server() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(server_.serverPort());
}

void CddbStandIn::Lesen(QTcpSocket* s)
{
    QByteArray& b = puffer_[s];
    b += s->readAll();
    // Until the blank line after the header has arrived, nothing is parsed, and the bytes wait in
    // the buffer.
    const qsizetype kopfEnde = b.indexOf("\r\n\r\n");
    if (kopfEnde < 0)
        return;
    Anfrage a;
    // Lines are split on '\n', and trimming removes the '\r'. A line with no colon, or a colon at
    // position 0, is skipped. Header names are lowercased, and a later duplicate replaces an
    // earlier one.
    const QList<QByteArray> zeilen = b.left(kopfEnde).split('\n');
    const QList<QByteArray> start = zeilen.value(0).trimmed().split(' ');
    a.methode = start.value(0);
    a.ziel = QString::fromLatin1(start.value(1));
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const qsizetype d = zeilen[i].indexOf(':');
        if (d > 0)
            a.kopf[zeilen[i].left(d).trimmed().toLower()] = zeilen[i].mid(d + 1).trimmed();
    }
    // A missing Content-Length counts as 0. For example, with the header ending at 100 and a
    // length of 20, 124 bytes are needed, and the body is bytes 104 to 123.
    const qsizetype länge = a.kopf.value("content-length", "0").toLongLong();
    if (b.size() < kopfEnde + 4 + länge)
        return;
    a.körper = b.mid(kopfEnde + 4, länge);
    // Only the bytes that were used are removed, so anything after them stays for the next
    // readyRead.
    b.remove(0, kopfEnde + 4 + länge);
    const qsizetype frage = a.ziel.indexOf(QLatin1Char('?'));
    if (frage >= 0) {
        // '+' becomes a space before percent-decoding, and a field without '=' gets an empty
        // value. For example, "cmd=cddb+read+rock+1a2b" gives cmd = "cddb read rock 1a2b".
        for (const QString& feld : a.ziel.mid(frage + 1).split(QLatin1Char('&'))) {
            QByteArray wert = feld.section(QLatin1Char('='), 1).toLatin1();
            wert.replace('+', ' ');
            a.felder[feld.section(QLatin1Char('='), 0, 0)] = QUrl::fromPercentEncoding(wert);
        }
    }
    anfragen.append(a);
    if (beiAnfrage)
        beiAnfrage(a);

    if (verhalten == Verhalten::NieFertig) {
        // Promises 1000 bytes but sends 8 and keeps the connection open, so the client keeps
        // waiting for the rest.
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n200 rock");
        return;
    }
    if (verhalten == Verhalten::ZuGroß) {
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        GroßeAntwortSenden(s);
        return;
    }
    // Antwort may switch this to ISO-8859-1. With festeAntwort it stays UTF-8.
    QByteArray zeichensatz = "UTF-8";
    Senden(s, festeAntwort.isEmpty() ? Antwort(a, zeichensatz) : festeAntwort, zeichensatz);
}

void CddbStandIn::GroßeAntwortSenden(QTcpSocket* s)
{
    // Ohne Content-Length und in Stücken, so schnell das Netz sie nimmt, aber
    // nie mehr als 1 MiB auf einmal unterwegs: so hält der Stand-in nie die
    // ganze Antwort, und wer langsam liest, bremst ihn.
    static const QByteArray stück(64 * 1024, 'x');
    // The count is shared by every call of the lambda. Setting it to -1 once done makes later
    // bytesWritten signals write nothing and not disconnect again.
    auto rest = std::make_shared<qint64>(großeAntwortBytes);
    auto weiter = [s, rest] {
        // At most 16 chunks of 64 KiB, that is 1 MiB, wait unsent. With the default 256 KiB, four
        // chunks fit at once, the count reaches 0 and the disconnect waits for the data to go out.
        while (*rest > 0 && s->bytesToWrite() < 16 * stück.size()) {
            const qint64 n = std::min<qint64>(*rest, stück.size());
            s->write(stück.constData(), n);
            *rest -= n;
        }
        if (*rest == 0) {
            *rest = -1;
            s->disconnectFromHost();
        }
    };
    QObject::connect(s, &QTcpSocket::bytesWritten, s, weiter);
    // This first call starts the writing, and bytesWritten drives the rest.
    weiter();
}

QByteArray CddbStandIn::Antwort(const Anfrage& a, QByteArray& zeichensatz) const
{
    // A POST is a submission, and it succeeds only when all four headers are present.
    if (a.methode == "POST") {
        const bool vollständig = a.kopf.contains("category") && a.kopf.contains("discid")
            && a.kopf.contains("user-email") && a.kopf.contains("submit-mode");
        return vollständig ? einsendenAntwort : QByteArray("500 Missing required header information.");
    }
    const QStringList befehl = a.felder.value(QStringLiteral("cmd")).split(QLatin1Char(' '));
    // proto defaults to 1 when absent, which means ISO-8859-1.
    const int stufe = a.felder.value(QStringLiteral("proto"), QStringLiteral("1")).toInt();
    // Bis Stufe 5 gehen Texte als ISO-8859-1, ab Stufe 6 als UTF-8.
    zeichensatz = stufe >= 6 ? "UTF-8" : "ISO-8859-1";
    auto kodiert = [stufe](const QString& text) { return stufe >= 6 ? text.toUtf8() : text.toLatin1(); };
    // hello must have exactly four space-separated words, and this is checked before the command.
    if (a.felder.value(QStringLiteral("hello")).split(QLatin1Char(' ')).size() != 4)
        return "500 Command syntax error: incorrect number of arguments.\r\n";

    // Entries marked unscharf always go to the inexact list, whatever their ID. Exactly one exact
    // match gives 200. Several give 210. With none, the inexact list gives 211, or 202 if it is
    // empty too.
    if (befehl.size() >= 4 && befehl[0] == u"cddb" && befehl[1] == u"query") {
        const QString id = befehl[2];
        QStringList genau, ungenau;
        for (const Eintrag& e : einträge) {
            const QString zeile = e.kategorie + QLatin1Char(' ') + e.discId + QLatin1Char(' ') + e.titel;
            if (e.unscharf)
                ungenau << zeile;
            else if (e.discId == id)
                genau << zeile;
        }
        if (genau.size() == 1)
            return kodiert(QStringLiteral("200 ") + genau[0] + QStringLiteral("\r\n"));
        const QStringList& liste = genau.isEmpty() ? ungenau : genau;
        if (liste.isEmpty())
            return kodiert(QStringLiteral("202 No match for disc ID ") + id + QStringLiteral(".\r\n"));
        const QString kopf = genau.isEmpty() ? QStringLiteral("211 Found inexact matches, list follows (until terminating `.')")
                                            : QStringLiteral("210 Found exact matches, list follows (until terminating `.')");
        return kodiert(kopf + QStringLiteral("\r\n") + liste.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n.\r\n"));
    }
    // The first entry whose category and ID match is returned, with its newlines turned into CRLF.
    // Otherwise the reply is 401.
    if (befehl.size() == 4 && befehl[0] == u"cddb" && befehl[1] == u"read") {
        for (const Eintrag& e : einträge) {
            if (e.kategorie == befehl[2] && e.discId == befehl[3]) {
                QString text = e.xmcd;
                text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
                return kodiert(QStringLiteral("210 ") + e.kategorie + QLatin1Char(' ') + e.discId
                    + QStringLiteral(" CD database entry follows (until terminating `.')\r\n") + text
                    + QStringLiteral(".\r\n"));
            }
        }
        return kodiert(QStringLiteral("401 ") + befehl[2] + QLatin1Char(' ') + befehl[3]
            + QStringLiteral(" No such CD entry in database.\r\n"));
    }
    // Anything else, including cddb with the wrong number of words, ends here.
    return "500 Unrecognized command.\r\n";
}

void CddbStandIn::Senden(QTcpSocket* s, const QByteArray& körper, const QByteArray& zeichensatz)
{
    // The status text is "OK" only for 200. Content-Length counts the bytes of the encoded body.
    s->write("HTTP/1.1 " + QByteArray::number(httpStatus) + (httpStatus == 200 ? " OK" : " Fehler")
        + "\r\nContent-Type: text/plain; charset=" + zeichensatz + "\r\nContent-Length: "
        + QByteArray::number(körper.size()) + "\r\nConnection: close\r\n\r\n" + körper);
    s->disconnectFromHost();
}
