/*
 * Starts external programs for the desktop. It opens web, mail or file addresses and absolute
 * paths through xdg-open, and starts a named program detached, reporting errno-style reasons when
 * it cannot. It also opens a file in the default plain-text editor: it asks xdg-mime for the
 * text/plain desktop entry, reads that entry's Exec line, and expands the field codes into an
 * argument list. When no usable editor entry exists, TexteditorÖffnen falls back to Öffnen.
 */
#include "Shell.h"
#include "System.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>

// Only absolute paths or valid URLs with scheme http, https, mailto or file are allowed. Relative
// paths and every other scheme are refused.
bool ÖffnenErlaubt(const QString& ziel)
{
    if (ziel.isEmpty())
        return false;
    if (ziel.startsWith(QLatin1Char('/')))
        return true;
    const QUrl url(ziel, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == u"http" || schema == u"https" || schema == u"mailto" || schema == u"file");
}

bool DesktopShell::Öffnen(const QString& ziel)
{
    if (!ÖffnenErlaubt(ziel))
        return false;
    // Ein Pfad geht als file-Adresse an xdg-open, damit ein Name, der mit "-"
    // beginnt, nie als Schalter gelesen wird.
    const QString adresse = ziel.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(ziel).toString(QUrl::FullyEncoded) : ziel;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {adresse});
}

qint64 DesktopShell::Starten(const QString& programm, const QStringList& argumente, int* errnoWert)
{
    QString pfad = programm;
    // A name without a slash is looked up in PATH. If it is not found, the path is empty, which
    // leads to ENOENT below.
    if (!programm.contains(QLatin1Char('/')))
        pfad = QStandardPaths::findExecutable(programm);
    const QFileInfo info(pfad);
    if (pfad.isEmpty() || !info.exists()) {
        if (errnoWert)
            *errnoWert = ENOENT;
        return 0;
    }
    if (info.isDir() || !info.isExecutable()) {
        if (errnoWert)
            *errnoWert = EACCES;
        return 0;
    }
    qint64 pid = 0;
    // Every failure returns 0 and sets the reason only when errnoWert is given. Success returns
    // the new process id.
    if (!QProcess::startDetached(pfad, argumente, QString(), &pid) || pid <= 0) {
        if (errnoWert)
            *errnoWert = EIO;
        return 0;
    }
    return pid;
}

namespace {

// Die Escapes eines Zeichenkettenwerts der Desktop-Einträge (\s \n \t \r \\).
QString WertEntschlüsseln(const QString& wert)
{
    QString text;
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const QChar c = wert[i];
        // A trailing lone backslash is kept literally.
        if (c != QLatin1Char('\\') || i + 1 >= wert.size()) {
            text += c;
            continue;
        }
        const QChar n = wert[++i];
        // An unknown escape keeps the following character, so "\\" gives one backslash.
        text += n == u's' ? QChar(u' ') : n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n == u'r' ? QChar(u'\r') : n;
    }
    return text;
}

// Zerlegt die Exec-Zeile: Leerzeichen trennen, "…" hält zusammen, in
// Anführungszeichen schützt "\" das folgende Zeichen.
QStringList ExecZerlegen(const QString& zeile)
{
    QStringList teile;
    QString teil;
    bool inTeil = false, zitiert = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile[i];
        if (zitiert) {
            if (c == QLatin1Char('\\') && i + 1 < zeile.size())
                teil += zeile[++i];
            else if (c == QLatin1Char('"'))
                zitiert = false;
            else
                teil += c;
        } else if (c == QLatin1Char('"')) {
            // A quote also marks a part as started, so "" yields an empty argument.
            zitiert = inTeil = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // Runs of spaces or tabs produce no empty parts.
            if (inTeil)
                teile << teil;
            teil.clear();
            inTeil = false;
        } else {
            teil += c;
            inTeil = true;
        }
    }
    if (inTeil)
        teile << teil;
    return teile;
}

// Die Exec-Zeile des Desktop-Eintrags, der einfachen Text öffnet; leer ohne
// einen, und bei einem, der ein Terminal bräuchte.
QString TexteditorExec()
{
    QProcess abfrage;
    abfrage.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // The query may take up to three seconds. A timeout or a nonzero exit means there is no
    // editor.
    if (!abfrage.waitForFinished(3000) || abfrage.exitCode() != 0)
        return {};
    const QString eintrag = QString::fromUtf8(abfrage.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0);
    // Only the first entry of a ;-separated answer is used. A name containing a slash is refused,
    // so locate only searches the applications folders.
    if (eintrag.isEmpty() || eintrag.contains(QLatin1Char('/')))
        return {};
    // Der Eintrag kann im Ordner des Benutzers liegen: ohne Warten geöffnet,
    // nur eine gewöhnliche Datei.
    QFile datei(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, eintrag));
    Fehler fehler;
    if (datei.fileName().isEmpty() || !DateiZumLesenÖffnen(datei, fehler))
        return {};
    QString exec;
    bool imEintrag = false;
    while (!datei.atEnd()) {
        const QString zeile = QString::fromUtf8(datei.readLine()).trimmed();
        // Only keys inside the [Desktop Entry] group count. Terminal=true ends the search at once
        // with an empty result, and the last Exec line found wins.
        if (zeile.startsWith(QLatin1Char('[')))
            imEintrag = zeile == u"[Desktop Entry]";
        else if (imEintrag && zeile.startsWith(u"Terminal=") && zeile.mid(9).trimmed() == u"true")
            return {};
        else if (imEintrag && zeile.startsWith(u"Exec="))
            exec = zeile.mid(5);
    }
    return exec;
}

} // namespace

QStringList DesktopBefehl(const QString& exec, const QString& pfad)
{
    // %u and %U get the path as a percent-encoded file URL, %f and %F get the plain path.
    const QString adresse = QUrl::fromLocalFile(pfad).toString(QUrl::FullyEncoded);
    QStringList befehl;
    bool dateiGesetzt = false;
    for (const QString& teil : ExecZerlegen(WertEntschlüsseln(exec))) {
        QString neu;
        bool weglassen = false;
        for (qsizetype i = 0; i < teil.size(); ++i) {
            if (teil[i] != QLatin1Char('%') || i + 1 >= teil.size()) {
                neu += teil[i];
                continue;
            }
            const QChar code = teil[++i];
            // %% gives a literal percent sign.
            if (code == u'%') {
                neu += code;
            } else if (code == u'f' || code == u'F' || code == u'u' || code == u'U') {
                // Nur die erste Stelle bekommt die Datei: sie ist ein Argument, kein Stück Befehl.
                if (!dateiGesetzt)
                    neu += code == u'f' || code == u'F' ? pfad : adresse;
                else
                    weglassen = true;
                dateiGesetzt = true;
            } else if (teil.size() == 2) {
                weglassen = true;  // %i, %c, %k und Veraltetes: ein Argument, das wir nicht füllen
            }
        }
        if (!weglassen && !(neu.isEmpty() && teil.startsWith(QLatin1Char('%'))))
            befehl << neu;
    }
    // An empty Exec line gives an empty list, and the caller then uses xdg-open instead.
    if (befehl.isEmpty())
        return {};
    if (!dateiGesetzt)
        befehl << pfad;
    return befehl;
}

bool DesktopShell::TexteditorÖffnen(const QString& pfad)
{
    if (!pfad.startsWith(QLatin1Char('/')))
        return false;
    QStringList befehl = DesktopBefehl(TexteditorExec(), pfad);
    if (befehl.isEmpty())
        return Öffnen(pfad);
    // The first word is the program, and the remaining words are its arguments.
    const QString programm = befehl.takeFirst();
    return QProcess::startDetached(programm, befehl);
}
