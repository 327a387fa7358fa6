#include "IndexBelegung.h"

#include "Orte.h"
#include "PrivaterOrdner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// Was die Programme einander sagen: eine Bitte, eine Antwort.
constexpr char bitte[] = "zeigen\n";
constexpr char antwort[] = "gezeigt\n";
// Mehr wartet nie auf sein Zeilenende: wer mehr schickt, wird getrennt,
// statt den Speicher dieses Programms zu füllen.
constexpr qint64 zeilenGrenze = 64;

QString Pfad(const QString& ordner, const QString& schlüssel, const char* endung)
{
    return ordner + QLatin1Char('/') + schlüssel + QLatin1String(endung);
}

// Bittet das Programm hinter dem Socket, sich zu zeigen; true, wenn es
// innerhalb der Wartezeit antwortet.
bool UmZeigenBitten(const QString& socket, int wartezeitMs)
{
    QLocalSocket verbindung;
    verbindung.connectToServer(socket);
    if (!verbindung.waitForConnected(wartezeitMs))
        return false;
    verbindung.write(bitte);
    if (!verbindung.waitForBytesWritten(wartezeitMs))
        return false;
    QByteArray gelesen;
    while (!gelesen.contains('\n')) {
        if (!verbindung.waitForReadyRead(wartezeitMs))
            return false;
        gelesen += verbindung.readAll();
    }
    return gelesen == antwort;
}

} // namespace

IndexBelegung::IndexBelegung(QString ordner, std::function<void()> zeigen)
    : ordner_(ordner.isEmpty() ? StandardOrdner() : std::move(ordner))
    , zeigen_(std::move(zeigen))
{
}

IndexBelegung::~IndexBelegung()
{
    freigeben();
}

QString IndexBelegung::StandardOrdner()
{
    QString basis = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (basis.isEmpty())
        basis = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return basis + QStringLiteral("/tabulon");
}

QString IndexBelegung::Schlüssel(const QString& pfad)
{
    // Gemeint ist, was ein Speichern ersetzt: der Name in seinem Ordner,
    // hinter einem Verweis unter dem Namen der seines Ziels. Der Ordner zählt
    // nach seinem Ort, so dass jeder Weg zu ihm (ein Verweis, eine zweite
    // Einhängung, "..") derselbe ist; die Datei nicht: jedes Speichern legt
    // sie neu an.
    const QString echt = AufgelösterPfad(pfad);
    const qsizetype trenner = echt.lastIndexOf(QLatin1Char('/'));
    QString eindeutig = echt;
    if (const std::optional<Ort> ordner = OrtVon(trenner <= 0 ? QStringLiteral("/") : echt.left(trenner)))
        eindeutig = QStringLiteral("%1:%2/").arg(ordner->gerät).arg(ordner->knoten) + echt.mid(trenner + 1);
    // Kurz genug für den Pfad eines Sockets (108 Bytes), lang genug gegen Zufallsgleichheit.
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(eindeutig), QCryptographicHash::Sha256).toHex().left(32));
}

std::unique_ptr<QLockFile> IndexBelegung::sperreVersuchen(const QString& schlüssel, int wartezeitMs, Belegung& ergebnis)
{
    ergebnis = Belegung::Fehler;
    if (!QDir().mkpath(ordner_))
        return nullptr;
    (void)PrivatenOrdnerAnlegen(ordner_);
    auto sperre = std::make_unique<QLockFile>(Pfad(ordner_, schlüssel, ".lock"));
    // Nur ein Programm, das nicht mehr läuft, lässt seine Sperre verfallen,
    // nie eine, die bloß alt ist: ein Index bleibt tagelang offen.
    sperre->setStaleLockTime(0);
    if (sperre->tryLock(0)) {
        ergebnis = Belegung::Eigen;
        return sperre;
    }
    if (sperre->error() == QLockFile::LockFailedError)
        ergebnis = UmZeigenBitten(Pfad(ordner_, schlüssel, ".sock"), wartezeitMs) ? Belegung::AnderesVorgeholt
                                                                                  : Belegung::AnderesStumm;
    return nullptr;
}

Belegung IndexBelegung::prüfen(const QString& pfad, int wartezeitMs)
{
    const QString schlüssel = Schlüssel(pfad);
    if (sperre_ && schlüssel == Schlüssel(pfad_))
        return Belegung::Eigen;
    Belegung ergebnis;
    sperreVersuchen(schlüssel, wartezeitMs, ergebnis); // eine gewonnene Sperre fällt am Ende gleich wieder
    return ergebnis;
}

Belegung IndexBelegung::belegen(const QString& pfad, int wartezeitMs)
{
    const QString schlüssel = Schlüssel(pfad);
    if (sperre_ && schlüssel == Schlüssel(pfad_)) {
        pfad_ = pfad;
        return Belegung::Eigen;
    }
    Belegung ergebnis;
    std::unique_ptr<QLockFile> sperre = sperreVersuchen(schlüssel, wartezeitMs, ergebnis);
    if (!sperre)
        return ergebnis;

    // Ein Socket, der noch liegt, stammt von einem abgestürzten Programm: die Sperre ist jetzt unsere.
    const QString socket = Pfad(ordner_, schlüssel, ".sock");
    QLocalServer::removeServer(socket);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socket))
        return Belegung::Fehler;
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { anfrageBeantworten(); });

    freigeben();
    sperre_ = std::move(sperre);
    server_ = std::move(server);
    pfad_ = pfad;
    return Belegung::Eigen;
}

void IndexBelegung::anfrageBeantworten()
{
    while (QLocalSocket* verbindung = server_->nextPendingConnection()) {
        QObject::connect(verbindung, &QLocalSocket::disconnected, verbindung, &QObject::deleteLater);
        // Der Puffer hält höchstens eine Zeile mehr als erlaubt; der Rest bleibt beim Absender.
        verbindung->setReadBufferSize(zeilenGrenze + 1);
        const auto lesen = [this, verbindung] {
            if (!verbindung->canReadLine()) {
                if (verbindung->bytesAvailable() > zeilenGrenze) {
                    verbindung->abort();
                    verbindung->deleteLater();
                }
                return;
            }
            if (verbindung->readLine() != bitte) {
                verbindung->disconnectFromServer();
                return;
            }
            if (zeigen_)
                zeigen_();
            verbindung->write(antwort);
            verbindung->flush();
        };
        QObject::connect(verbindung, &QLocalSocket::readyRead, verbindung, lesen);
        lesen(); // was schon vor dem Annehmen ankam
    }
}

void IndexBelegung::freigeben()
{
    if (server_)
        server_->close();
    server_.reset();
    if (sperre_)
        sperre_->unlock();
    sperre_.reset();
    pfad_.clear();
}
