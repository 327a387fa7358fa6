#pragma once
#include "MedienBau.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
// Hilfen der Tests, die Mediendateien schreiben: Schreiben mit begrenzter
// Dateigröße (wie eine volle Platte) in einem eigenen Prozess, die Sperre
// eines zweiten Programms, die Zwischendateien neben einer Datei, und mutagen
// als unabhängiger Leser.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace schreiben {

// Ein Index mit einer Mediendatei, die der Tag-Editor an Position 1 zeigt.
inline void EditorAufDatei(Programm& p, TagEditorZustand& editor, const QString& pfad)
{
    p.indexOptionen.DateitypSchlüssel = p.konstanten.StandardDateitypen.Schlüssel;
    p.indexOptionen.DateitypFlags = p.konstanten.StandardDateitypen.Flags;
    IndexFelderDimensionieren(p.index, 1, false);
    p.index.IndexAnzahl = 1;
    p.index.IndexPfade[1] = pfad;
    p.index.IndexEintrag[1] = p.konstanten.LeererEintrag;
    editor.TagEditorPositionen = Feld<qint32> { 1 };
    editor.TagEditorPosition = 1;
}

// Audio aus MPEG-Frames mit wechselndem Inhalt, damit ein verschobenes oder
// verlorenes Byte beim Vergleich auffällt; saat unterscheidet die Dateien.
inline QByteArray Audio(qint64 länge, int saat)
{
    QByteArray b;
    while (b.size() < länge)
        b += bau::Mpeg(0xFFFB9064, 417);
    b.resize(länge);
    for (qint64 i = 4; i < länge; i += 3)
        if (i % 417 >= 4) // die Köpfe der Frames bleiben
            b[i] = char(i * (saat * 2 + 1) + saat);
    return b;
}

inline QByteArray Inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool Anlegen(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

// Nimmt die Sperre, die ein Schreiber auf der Datei hält, über eine eigene
// offene Datei (wie ein zweites Programm); warten: wie der Schreiber, sonst
// nur, wenn sie frei ist.
inline bool DateiSperreNehmen(int fd, bool warten)
{
    struct flock bereich {};
    bereich.l_type = F_WRLCK;
    bereich.l_whence = SEEK_SET;
    return ::fcntl(fd, warten ? F_OFD_SETLKW : F_OFD_SETLK, &bereich) == 0;
}

// Die Zwischendateien neben der Datei, auch was nur so heißt.
inline QStringList Zwischendateien(const QString& pfad)
{
    const QFileInfo f(pfad);
    return QDir(f.path()).entryList({ f.fileName() + "-neu*" }, QDir::AllEntries | QDir::System | QDir::Hidden);
}

// Führt schritt in einem Kindprozess aus, in dem keine Datei über grenze Bytes
// wachsen kann; liefert dessen Rückgabe (0..255) oder -1, wenn er nicht normal endet.
inline int MitGrößenGrenze(rlim_t grenze, const std::function<int()>& schritt)
{
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r { grenze, grenze };
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(schritt() & 0xFF);
    }
    int status = 0;
    if (kind < 0 || ::waitpid(kind, &status, 0) != kind || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Gibt einem Programm des Systems (setfacl, setfattr …) die Argumente; ""
// wenn es gelang, sonst seine Fehlerausgabe.
inline QString Aufrufen(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programm + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return {};
}

// Zugriffsliste, erweiterte Attribute und Rechte der Datei, wie die Werkzeuge
// des Systems sie lesen: getfacl (Einträge und Maske), getfattr (jedes
// Attribut hexadezimal, die ACL als system.posix_acl_access eingeschlossen)
// und die Rechte samt Set-ID-Bits.
inline QString AclUndAttribute(const QString& pfad)
{
    const auto ausgabe = [&](const QString& programm, const QStringList& argumente) {
        QProcess p;
        p.start(programm, argumente + QStringList { pfad });
        p.waitForFinished(20000);
        QStringList zeilen;
        for (const QString& z : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            if (!z.startsWith('#'))
                zeilen << z;
        return zeilen.join('\n');
    };
    struct stat st {};
    const QString modus = ::stat(QFile::encodeName(pfad).constData(), &st) == 0
        ? QString::number(st.st_mode & 07777, 8)
        : QStringLiteral("fehlt");
    return ausgabe("getfacl", { "-cn" }) + "\n--\n" + ausgabe("getfattr", { "-d", "-m", "-", "-e", "hex" })
        + "\n--\nModus " + modus;
}

// Ein Python mit mutagen, einmal je Testprogramm gesucht. Zuerst der des
// Systems, für den scripts/setup.sh mutagen installiert; der Python im Pfad
// ist nicht immer er (ein Versionsverwalter legt Skripte davor, die jeder
// Aufruf erst durchläuft).
inline QString PythonMitMutagen()
{
    static const QString gefunden = [] {
        for (const QString& kandidat :
            { QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3") }) {
            if (kandidat.isEmpty())
                continue;
            QProcess p;
            p.start(kandidat, { "-c", "import mutagen" });
            if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return kandidat;
        }
        return QString();
    }();
    return gefunden;
}

// Führt ein Python-Skript mit den Argumenten aus; seine Ausgabe als UTF-8.
inline QString PythonAusgabe(const QString& python, const QString& skript, const QStringList& argumente)
{
    QProcess p;
    p.start(python, QStringList { "-c", skript } + argumente);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("FEHLER: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Die ID3v2-Frames einer Kennung, wie mutagen sie liest, eine Zeile je
// Frame, sortiert: COMM als Sprache|Beschreibung|Text, WXXX als
// Beschreibung|Adresse, POPM als Besitzer|Bewertung|Zähler, andere als Text;
// "?" + Kennung: die Frames, die mutagen nicht lesen kann, roh (hexadezimal).
inline QString MutagenFrameListe(const QString& python, const QString& pfad, const QString& kennung)
{
    return PythonAusgabe(python,
        QStringLiteral("import sys\n"
                       "from mutagen.id3 import ID3\n"
                       "t = ID3(sys.argv[1])\n"
                       "def z(f):\n"
                       "    k = f.FrameID\n"
                       "    if k == 'COMM': return '%s|%s|%s' % (f.lang, f.desc, '/'.join(f.text))\n"
                       "    if k == 'WXXX': return '%s|%s' % (f.desc, f.url)\n"
                       "    if k == 'POPM': return '%s|%d|%s' % (f.email, f.rating, getattr(f, 'count', '-'))\n"
                       "    return str(f)\n"
                       "k = sys.argv[2]\n"
                       "if k.startswith('?'):\n"
                       "    print('\\n'.join(sorted(b.hex() for b in t.unknown_frames if b[:4] == k[1:].encode())))\n"
                       "else:\n"
                       "    print('\\n'.join(sorted(z(f) for f in t.getall(k))))\n"),
        { pfad, kennung });
}

} // namespace schreiben
