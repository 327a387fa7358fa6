#pragma once
// Ein Stick "STICK" am Platz <basis>/wurzel/media/anna/STICK (die Plätze der
// Wechselmedien liegen unter <basis>/wurzel, Medienplaetze.h) und die Wege,
// auf denen ein Benutzer seinen Ordner "Musik" erreicht: über den Platz
// selbst (auch mit ".." und "."), einen Verweis im Heimordner auf den
// Platz, einen Verweis auf /media und einen Ordner, der /media per bind
// zeigt. Die Einhängetabelle kommt aus einer Datei: eingelegt hängt der Stick
// am Platz und, wie ein Desktop es weiterreicht, unter dem gebundenen Ordner;
// draußen fehlen beide Zeilen, und sein Platz bleibt als leerer Ordner oder
// geht mit ihm.
#include "support/Dateihilfen.h"
#include "support/Medienplaetze.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

#include <memory>

class StickAmOrt {
public:
    enum class Weg { Platz, PlatzPunktPunkt, PlatzPunkt, VerweisImHeim, VerweisAufMedia, Bind };

    StickAmOrt(const QString& basis, bool eingelegt, bool platzBleibt) : basis_(basis)
    {
        QDir().mkpath(pfad(QStringLiteral("heim/Medien")));
        QDir().mkpath(pfad(QStringLiteral("wurzel/media/anna")));
        if (eingelegt || platzBleibt)
            QDir().mkpath(platz());
        if (eingelegt) {
            // Was der Stick hält, unter beiden Namen, wie es eingehängt zu sehen ist.
            for (const QString& ort : {platz(), pfad(QStringLiteral("heim/Medien/anna/STICK"))}) {
                QDir().mkpath(ort + QStringLiteral("/Musik"));
                QFile f(ort + QStringLiteral("/Musik/a.mp3"));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        QVERIFY(QFile::link(platz(), pfad(QStringLiteral("heim/Stick"))));
        QVERIFY(QFile::link(pfad(QStringLiteral("wurzel/media")), pfad(QStringLiteral("heim/m"))));
        QByteArray text = "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
                          "2 1 8:2 " + Feld(pfad(QStringLiteral("wurzel/media"))) + ' '
            + Feld(pfad(QStringLiteral("heim/Medien"))) + " rw - ext4 /dev/sda2 rw\n";
        if (eingelegt)
            text += "3 1 8:17 / " + Feld(platz()) + " rw - vfat /dev/sdb1 rw\n"
                    "4 2 8:17 / " + Feld(pfad(QStringLiteral("heim/Medien/anna/STICK"))) + " rw - vfat /dev/sdb1 rw\n";
        mountinfo_ = text;
        DateiSchreiben(pfad(QStringLiteral("mountinfo")), text);
        DateiSchreiben(pfad(QStringLiteral("fstab")), {});
        plätze_ = std::make_unique<Medienplätze>(pfad(QStringLiteral("wurzel")));
        quellen_ = std::make_unique<Einhängequellen>(pfad(QStringLiteral("mountinfo")), pfad(QStringLiteral("fstab")));
    }

    QString pfad(const QString& rel) const { return basis_ + QLatin1Char('/') + rel; }
    QString platz() const { return pfad(QStringLiteral("wurzel/media/anna/STICK")); }
    const QByteArray& mountinfo() const { return mountinfo_; }

    // Wie der Benutzer rest unter dem Stick erreicht ("Musik/a.mp3").
    QString über(Weg weg, const QString& rest) const
    {
        switch (weg) {
        case Weg::Platz: return platz() + QLatin1Char('/') + rest;
        case Weg::PlatzPunktPunkt: return pfad(QStringLiteral("wurzel/media/anna/STICK/../STICK/")) + rest;
        case Weg::PlatzPunkt: return pfad(QStringLiteral("wurzel/media/./anna/STICK/./")) + rest;
        case Weg::VerweisImHeim: return pfad(QStringLiteral("heim/Stick/")) + rest;
        case Weg::VerweisAufMedia: return pfad(QStringLiteral("heim/m/anna/STICK/")) + rest;
        case Weg::Bind: return pfad(QStringLiteral("heim/Medien/anna/STICK/")) + rest;
        }
        return {};
    }

    // Jeder Weg einmal als Zeile: "Name" → Weg.
    static QList<std::pair<const char*, Weg>> Wege()
    {
        return {{"über den Platz", Weg::Platz},
                {"über den Platz mit ..", Weg::PlatzPunktPunkt},
                {"über den Platz mit .", Weg::PlatzPunkt},
                {"Verweis im Heimordner", Weg::VerweisImHeim},
                {"Verweis auf /media", Weg::VerweisAufMedia},
                {"Ordner per bind", Weg::Bind}};
    }

private:
    // Ein Ort in der Einhängetabelle: Leerzeichen und "\" als Oktalzeichen.
    static QByteArray Feld(const QString& ort)
    {
        QByteArray roh = QFile::encodeName(ort);
        roh.replace('\\', "\\134").replace(' ', "\\040").replace('\t', "\\011").replace('\n', "\\012");
        return roh;
    }
    QString basis_;
    QByteArray mountinfo_;
    std::unique_ptr<Medienplätze> plätze_;
    std::unique_ptr<Einhängequellen> quellen_;
};
