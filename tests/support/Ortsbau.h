#pragma once
// Zweite Wege zu einem Ort, im Testordner gebaut, eine Zeile je Teil:
//   "a/b/"          ein Ordner (mit denen darüber)
//   "a/b.mp3"       eine leere Datei, wenn dort noch keine steht
//   "l -> a/b"      ein Verweis auf den ganzen Pfad von a/b
//   "l ~> ../b"     ein Verweis mit genau diesem Text
//   "h => a/b.mp3"  ein fester Verweis
//   "e @ a/b"       der Ordner a/b noch einmal, per bind unter e eingehängt
// Was eingehängt ist, hängt der Bau am Ende wieder aus; er lebt darum
// kürzer als der Testordner.
#include "support/Einhaengen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

class Ortsbau {
public:
    explicit Ortsbau(const QString& wurzel) : wurzel_(wurzel) { }
    ~Ortsbau()
    {
        while (!einhängungen_.empty())
            einhängungen_.pop_back();
    }

    QString pfad(const QString& name) const { return name.isEmpty() ? wurzel_ : wurzel_ + QLatin1Char('/') + name; }

    // false bei einem Fehler. Eine Einhängung, die nicht ging, beendet den
    // Bau ohne Fehler: der Test überspringt dann (Grund).
    bool Anlegen(const QStringList& zeilen)
    {
        einhängFehler_ = 0;
        for (const QString& zeile : zeilen) {
            if (!Teil(zeile))
                return false;
            if (einhängFehler_ != 0)
                return true;
        }
        return true;
    }
    // errno der Einhängung, die nicht ging; 0, wenn alles steht.
    int einhängFehler() const { return einhängFehler_; }
    QString Grund() const { return TestEinhängung::Grund(einhängFehler_); }

private:
    bool Teil(const QString& zeile)
    {
        for (const char* art : { " -> ", " ~> ", " => ", " @ " }) {
            const qsizetype trenner = zeile.indexOf(QLatin1String(art));
            if (trenner >= 0)
                return Verbinden(
                    pfad(zeile.left(trenner)), zeile.mid(trenner + qsizetype(std::strlen(art))), art[1]);
        }
        if (zeile.endsWith(QLatin1Char('/')))
            return QDir().mkpath(pfad(zeile));
        if (QFileInfo::exists(pfad(zeile)))
            return true;
        QDir().mkpath(QFileInfo(pfad(zeile)).path());
        QFile f(pfad(zeile));
        return f.open(QIODevice::WriteOnly);
    }

    bool Verbinden(const QString& name, const QString& ziel, char art)
    {
        QDir().mkpath(QFileInfo(name).path());
        if (art == '@') {
            QDir().mkpath(name);
            auto e = std::make_unique<TestEinhängung>();
            einhängFehler_ = e->Einhängen(name, pfad(ziel));
            if (einhängFehler_ == 0)
                einhängungen_.push_back(std::move(e));
            return true;
        }
        const QByteArray n = QFile::encodeName(name);
        const QByteArray z = QFile::encodeName(art == '~' ? ziel : pfad(ziel));
        return (art == '=' ? ::link(z.constData(), n.constData()) : ::symlink(z.constData(), n.constData())) == 0;
    }

    QString wurzel_;
    int einhängFehler_ = 0;
    std::vector<std::unique_ptr<TestEinhängung>> einhängungen_;
};
