#pragma once
// Ein Dateisystem, im Test auf einen Ordner eingehängt (geht nur als root):
// ein tmpfs oder ein Ordner per bind. Was am Ende noch hängt, wird ausgehängt.
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class TestEinhängung {
public:
    TestEinhängung() = default;
    ~TestEinhängung()
    {
        if (eingehängt_)
            ::umount2(ort_.constData(), MNT_DETACH);
    }
    TestEinhängung(const TestEinhängung&) = delete;
    TestEinhängung& operator=(const TestEinhängung&) = delete;

    // Ein tmpfs (so groß wie größe, etwa "64k"), oder mit quelle diesen
    // Ordner per bind; errno, sonst 0.
    int Einhängen(const QString& ort, const QString& quelle = {}, const QByteArray& größe = "4m")
    {
        ort_ = QFile::encodeName(ort);
        const QByteArray optionen = "size=" + größe + ",mode=0755";
        const int r = quelle.isEmpty()
            ? ::mount("tmpfs", ort_.constData(), "tmpfs", 0, optionen.constData())
            : ::mount(QFile::encodeName(quelle).constData(), ort_.constData(), nullptr, MS_BIND, nullptr);
        eingehängt_ = r == 0;
        return r == 0 ? 0 : errno;
    }
    bool Aushängen()
    {
        eingehängt_ = ::umount2(ort_.constData(), 0) != 0;
        return !eingehängt_;
    }
    // Warum ein Test ohne Einhängen nicht laufen kann.
    static QString Grund(int fehler)
    {
        return QStringLiteral("Hier lässt sich nichts einhängen (") + QString::fromLocal8Bit(std::strerror(fehler))
            + QStringLiteral("); das geht nur als root.");
    }

private:
    QByteArray ort_;
    bool eingehängt_ = false;
};
