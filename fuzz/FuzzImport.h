#pragma once
// Gemeinsames der Fuzz-Ziele der Importe: eine Eigenschaft, die nicht hält,
// bricht mit einer Meldung ab, damit libFuzzer die Eingabe aufhebt.
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

inline void Verlangen(bool gilt, const char* was, const QStringList& a = {}, const QStringList& b = {})
{
    if (gilt)
        return;
    std::fprintf(stderr, "Eigenschaft verletzt: %s\n", was);
    for (const QString& s : a)
        std::fprintf(stderr, "  a: [%s]\n", s.toUtf8().constData());
    for (const QString& s : b)
        std::fprintf(stderr, "  b: [%s]\n", s.toUtf8().constData());
    std::abort();
}

// Kommen die Teile in dieser Reihenfolge und ohne Überlappung im Text vor?
inline bool NacheinanderIn(const QString& text, const QStringList& teile)
{
    qsizetype ab = 0;
    for (const QString& t : teile) {
        const qsizetype stelle = text.indexOf(t, ab);
        if (stelle < 0)
            return false;
        ab = stelle + t.size();
    }
    return true;
}

// Die Namen als M3U-Playliste und als PLS-Playliste.
inline QString AlsM3u(const QStringList& namen)
{
    QString text = QStringLiteral("#EXTM3U\r\n");
    for (const QString& n : namen)
        text += QStringLiteral("#EXTINF:-1,Titel\r\n") + n + QStringLiteral("\r\n");
    return text;
}

inline QString AlsPls(const QStringList& namen)
{
    QString text = QStringLiteral("[playlist]\r\n");
    for (qsizetype i = 0; i < namen.size(); ++i)
        text += QStringLiteral("File%1=").arg(i + 1) + namen[i] + QStringLiteral("\r\nTitle%1=Titel\r\n").arg(i + 1);
    return text + QStringLiteral("NumberOfEntries=%1\r\nVersion=2\r\n").arg(namen.size());
}
