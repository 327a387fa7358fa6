#pragma once
// Kleine Dateihilfen der Tests: Inhalt lesen, Änderungszeit setzen, eine
// Datei oder einen Ordner gegen jede Änderung sperren und den Arbeitsordner
// des Prozesses fern der Dateien eines Tests legen.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <utility>

// Die Rechte samt Set-ID-Bits unter pfad, ohne einem Verweis zu folgen; -1,
// wenn dort nichts steht.
inline int Rechte(const QString& pfad)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Tauscht pfad gegen einen Verweis ("verweis") oder festen Verweis (sonst)
// auf ziel; die Datei selbst heißt danach weg.
inline void Tauschen(const QString& pfad, const QString& weg, const QString& ziel, const QString& art)
{
    QVERIFY(QFile::rename(pfad, weg));
    if (art == u"verweis")
        QVERIFY(QFile::link(ziel, pfad));
    else
        QVERIFY(::link(QFile::encodeName(ziel).constData(), QFile::encodeName(pfad).constData()) == 0);
}

// Besitzer, Gruppe, Rechte samt Set-ID-Bits und Knoten unter pfad, ohne
// einem Verweis zu folgen, und wohin ein Verweis dort zeigt: was ein Test
// vorher und nachher vergleicht.
inline QString KnotenText(const QString& pfad)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0)
        return QStringLiteral("fehlt");
    QString text = QStringLiteral("%1:%2 %3 Knoten %4").arg(st.st_uid).arg(st.st_gid).arg(st.st_mode, 0, 8).arg(st.st_ino);
    if (S_ISLNK(st.st_mode))
        text += QStringLiteral(" -> ") + QFile::symLinkTarget(pfad);
    return text;
}

// Legt unter name einen Verweis auf ziel an, der besitzer gehört (einen
// fremden Besitzer kann nur root geben).
inline bool VerweisAnlegen(const QString& ziel, const QString& name, uid_t besitzer)
{
    const QByteArray n = QFile::encodeName(name);
    return ::symlink(QFile::encodeName(ziel).constData(), n.constData()) == 0
        && ::lchown(n.constData(), besitzer, besitzer) == 0;
}

// Der Grund in der Meldung, wenn einem Verweis nicht gefolgt wird: verweis
// führt (über fremd, wenn das ein anderer Verweis ist) auf ziel, und fremd
// gehört weder dem Benutzer noch dem Besitzer des Ziels. Das Ziel so, wie es
// auf der Platte heißt.
inline QString FremderVerweisGrund(const QString& verweis, const QString& fremd, const QString& ziel)
{
    const QString echt = QFileInfo(ziel).canonicalFilePath();
    const QString anfang = fremd == verweis
        ? "'" + verweis + "' ist ein Verweis auf '" + echt + "', der weder Ihnen noch dem Besitzer von '" + echt
            + "' gehört."
        : "'" + verweis + "' führt über den Verweis '" + fremd + "' auf '" + echt
            + "', und dieser Verweis gehört weder Ihnen noch dem Besitzer von '" + echt + "'.";
    return anfang + " Durch einen solchen Verweis wird nichts geschrieben; Verweis und Ziel bleiben, wie sie sind.";
}

// Die Meldung, wenn ein Verweis auf die Datei am Ziel nicht über sie
// verschoben (oder umbenannt) oder kopiert wird.
inline QString VerweisAufZielMeldung(const QString& verweis, const QString& ziel, bool verschieben)
{
    return "Die Datei '" + verweis + "' kann nicht nach '" + ziel
        + (verschieben ? "' verschoben oder umbenannt werden.\n'" : "' kopiert werden.\n'") + verweis
        + "' ist ein Verweis auf '" + ziel + "'; Quelle und Ziel sind dieselbe Datei. Beide bleiben unverändert.";
}

// Entfernt name wie ein Dateisystem mit DOS-Attributen: eine
// schreibgeschützte Datei lässt sich nicht entfernen (EACCES).
inline int SchreibschutzVerweigert(const QByteArray& name)
{
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        return EACCES;
    return ::unlink(name.constData()) == 0 ? 0 : errno;
}

// Alles unter dem Ordner, auch Verstecktes, als Pfade relativ zu ihm, sortiert.
inline QStringList OrdnerBaum(const QString& ordner)
{
    QStringList l;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir(ordner).relativeFilePath(it.next());
    l.sort();
    return l;
}

// Legt die Datei samt fehlender Ordner an, mit genau diesem Inhalt.
inline void DateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

// Ein Programm, das die Suche nach einem Player findet; ausführbar oder nicht.
inline void ProgrammAnlegen(const QString& pfad, bool ausführbar = true)
{
    DateiSchreiben(pfad, "#!/bin/sh\n");
    QFile::setPermissions(pfad,
        ausführbar ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                   : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Was stat über die Datei sagt (einem Verweis gefolgt); leer, wenn sie fehlt.
inline struct stat Status(const QString& pfad)
{
    struct stat st { };
    (void)::stat(QFile::encodeName(pfad).constData(), &st);
    return st;
}

// Der ganze Inhalt; "<fehlt>", wenn die Datei sich nicht lesen lässt.
inline QByteArray Lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

inline void ZeitSetzen(const QString& pfad, const QDateTime& zeit)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(zeit, QFileDevice::FileModificationTime));
}

// Schaltet ein Merkmal des Dateisystems (FS_IMMUTABLE_FL, FS_APPEND_FL) einer
// Datei oder eines Ordners. false, wenn Dateisystem oder Rechte es nicht erlauben.
inline bool Merkmal(const QString& pfad, int merkmal, bool an)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int merkmale = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &merkmale) == 0;
    if (ok) {
        merkmale = an ? (merkmale | merkmal) : (merkmale & ~merkmal);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &merkmale) == 0;
    }
    ::close(fd);
    return ok;
}

// Unveränderlich: auch root kann dann nichts darin ändern.
inline bool Unveränderlich(const QString& pfad, bool an)
{
    return Merkmal(pfad, FS_IMMUTABLE_FL, an);
}

// Schützt eine Datei vor dem Schreiben oder hebt den Schutz auf: root
// schreibt auch ohne Schreibrecht, für ihn wird sie unveränderlich, für
// jeden anderen schreibgeschützt.
inline bool Schützen(const QString& pfad, bool an)
{
    if (::geteuid() != 0)
        return ::chmod(QFile::encodeName(pfad).constData(), an ? 0444 : 0644) == 0;
    return Unveränderlich(pfad, an);
}

// Sperrt pfad für die Dauer eines Blocks; aktiv sagt, ob es gelang.
struct UnveränderlichSperre {
    QString pfad;
    bool aktiv;
    explicit UnveränderlichSperre(QString p)
        : pfad(std::move(p))
        , aktiv(Unveränderlich(pfad, true))
    {
    }
    ~UnveränderlichSperre()
    {
        if (aktiv)
            Unveränderlich(pfad, false);
    }
    UnveränderlichSperre(const UnveränderlichSperre&) = delete;
    UnveränderlichSperre& operator=(const UnveränderlichSperre&) = delete;
};

// Was an der Stelle einer Datei stehen kann, ohne eine gewöhnliche Datei zu
// sein, und wie das Programm es nennt. Das Gerät ist ein Zeichengerät mit den
// Nummern von /dev/null, aber im Ordner des Tests (nie unter /dev); es
// anzulegen braucht root.
struct Sonderdatei {
    const char* name;
    const char* art;
};
inline constexpr Sonderdatei sonderdateien[] = {
    { "Geraet", "ein Gerät" },
    { "Pipe", "eine Pipe" },
    { "Socket", "ein Socket" },
    { "Ordner", "ein Ordner" },
    { "Verweis auf eine Pipe", "eine Pipe" },
};

// Die Spalten "sonder" (Name der Sonderdatei) und "art" (wie das Programm sie
// nennt) einer Testtabelle, eine Zeile je Sonderdatei.
inline void SonderdateiZeilen()
{
    QTest::addColumn<QString>("sonder");
    QTest::addColumn<QString>("art");
    for (const Sonderdatei& s : sonderdateien)
        QTest::newRow(s.name) << QString::fromUtf8(s.name) << QString::fromUtf8(s.art);
}

// Legt unter pfad an, was die Sonderdatei nennt (der Verweis zeigt auf eine
// Pipe pfad + ".pipe"). false, wenn es nicht geht.
inline bool SonderdateiAnlegen(const QString& name, const QString& pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    const QByteArray n = QFile::encodeName(pfad);
    if (name == QLatin1String("Geraet"))
        return ::mknod(n.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (name == QLatin1String("Pipe"))
        return ::mkfifo(n.constData(), 0600) == 0;
    if (name == QLatin1String("Ordner"))
        return ::mkdir(n.constData(), 0700) == 0;
    if (name == QLatin1String("Verweis auf eine Pipe"))
        return ::mkfifo(QFile::encodeName(pfad + QStringLiteral(".pipe")).constData(), 0600) == 0
            && ::symlink(QFile::encodeName(QFileInfo(pfad).fileName() + QStringLiteral(".pipe")).constData(),
                   n.constData())
            == 0;
    // Ein Socket bleibt im Dateisystem, wenn sein Deskriptor schließt.
    sockaddr_un adresse {};
    adresse.sun_family = AF_UNIX;
    if (size_t(n.size()) >= sizeof adresse.sun_path)
        return false;
    std::memcpy(adresse.sun_path, n.constData(), size_t(n.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Was unter pfad steht, ohne einem Verweis zu folgen: Art, Knoten und
// Gerätenummer; "fehlt", wenn dort nichts ist. Gleich vorher und nachher
// heißt: derselbe Eintrag, nicht ersetzt.
inline QString Eintragsstand(const QString& pfad)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0)
        return QStringLiteral("fehlt");
    return QStringLiteral("Art %1, Knoten %2, Gerät %3:%4")
        .arg(st.st_mode & S_IFMT, 0, 8)
        .arg(st.st_ino)
        .arg(major(st.st_rdev))
        .arg(minor(st.st_rdev));
}

// Solange es besteht, ist der Arbeitsordner des Prozesses ein eigener leerer
// Ordner, fern den Dateien des Tests: ein Pfad, der relativ bliebe, landete
// dort. Er liegt eine Stufe tief in einem eigenen Ordner, damit auch ein
// relativer Pfad mit ".." darin bleibt.
struct ArbeitsordnerAnderswo {
    QTemporaryDir ordner;
    const QString vorher = QDir::currentPath();
    ArbeitsordnerAnderswo()
    {
        QDir(ordner.path()).mkdir(QStringLiteral("arbeit"));
        QDir::setCurrent(ordner.filePath(QStringLiteral("arbeit")));
    }
    ~ArbeitsordnerAnderswo() { QDir::setCurrent(vorher); }
    ArbeitsordnerAnderswo(const ArbeitsordnerAnderswo&) = delete;
    ArbeitsordnerAnderswo& operator=(const ArbeitsordnerAnderswo&) = delete;
    // Was darin oder daneben entstanden ist, auch Ordner und versteckte Einträge.
    QStringList inhalt() const
    {
        QStringList l;
        QDirIterator it(ordner.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(ordner.path()).relativeFilePath(it.next());
            if (name != u"arbeit")
                l << name;
        }
        l.sort();
        return l;
    }
};
