#include "Ort.h"

#include "Laufwerke.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// So tief, wie das System selbst Verweisen folgt, bevor es ELOOP meldet.
constexpr int tiefsteKette = 40;

// Die Teile eines Pfades, der letzte zuerst: so nimmt sie ein Stapel.
void Stapeln(std::vector<QString>& stapel, QStringView pfad)
{
    const QList<QStringView> teile = pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (auto it = teile.crbegin(); it != teile.crend(); ++it)
        stapel.push_back(it->toString());
}

// ort liegt auf oder unter basis (ganze Teile; "/" enthält alles).
bool AufOderUnter(QStringView ort, QStringView basis)
{
    return basis == u"/" || ort == basis
        || (ort.size() > basis.size() && ort.startsWith(basis) && ort[basis.size()] == u'/');
}

// basis und ein Rest, der mit "/" beginnt oder leer ist.
QString Verbunden(const QString& basis, QStringView rest)
{
    QString pfad = basis == u"/" ? QString() : basis;
    pfad += rest;
    return pfad.isEmpty() ? QStringLiteral("/") : pfad;
}

// Was unter basis auf ort folgt ("" für basis selbst, sonst mit "/" vorn).
QStringView Rest(QStringView ort, QStringView basis)
{
    return basis == u"/" ? ort : ort.mid(basis.size());
}

} // namespace

qsizetype HalterNachText(const QString& pfad, const QHash<QString, qsizetype>& punkte)
{
    QString ort = pfad;
    for (;;) {
        if (const auto punkt = punkte.constFind(ort); punkt != punkte.cend())
            return *punkt;
        if (ort == u"/")
            return -1;
        const qsizetype trenner = ort.lastIndexOf(QLatin1Char('/'));
        ort = trenner <= 0 ? QStringLiteral("/") : ort.left(trenner);
    }
}

QString OrtAufgelöst(const QString& pfad)
{
    if (pfad.contains(QChar(0)))
        return QDir::cleanPath(pfad);
    std::vector<QString> stapel;
    Stapeln(stapel, pfad);
    QString fertig;  // "" steht für "/"
    // Ab welcher Länge von fertig es nichts mehr gibt (-1: alles da); ein
    // ".." darüber hinaus führt zurück zu dem, was es gibt.
    qsizetype fehltAb = -1;
    int sprünge = 0;
    while (!stapel.empty()) {
        const QString teil = std::move(stapel.back());
        stapel.pop_back();
        if (teil == u".")
            continue;
        if (teil == u"..") {
            fertig.truncate(qMax<qsizetype>(0, fertig.lastIndexOf(QLatin1Char('/'))));
            if (fertig.size() <= fehltAb)
                fehltAb = -1;
            continue;
        }
        const qsizetype vorher = fertig.size();
        fertig += QLatin1Char('/') + teil;
        // Unter einem Teil, den es nicht gibt, gibt es auch keine Verweise.
        if (fehltAb >= 0)
            continue;
        struct stat st { };
        const QByteArray name = QFile::encodeName(fertig);
        if (::lstat(name.constData(), &st) != 0) {
            fehltAb = vorher;
            continue;
        }
        if (!S_ISLNK(st.st_mode))
            continue;
        char puffer[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), puffer, sizeof puffer);
        if (n <= 0 || n >= ssize_t(sizeof puffer) || ++sprünge > tiefsteKette) {
            fehltAb = vorher;
            continue;
        }
        // Ein relatives Ziel gilt im Ordner des Verweises, wie beim System.
        const QString ziel = QFile::decodeName(QByteArray(puffer, n));
        fertig.truncate(qMax<qsizetype>(0, fertig.lastIndexOf(QLatin1Char('/'))));
        if (ziel.startsWith(QLatin1Char('/')))
            fertig.clear();
        Stapeln(stapel, ziel);
    }
    return fertig.isEmpty() ? QStringLiteral("/") : fertig;
}

QStringList AndereNamen(const QString& ort, const QList<Einhängung>& tabelle, const QHash<QString, qsizetype>& punkte)
{
    QStringList namen;
    const qsizetype h = HalterNachText(ort, punkte);
    if (h < 0 || tabelle[h].nummer.isEmpty())
        return namen;
    const Einhängung& halter = tabelle[h];
    // Wo der Pfad in seinem Dateisystem liegt.
    const QString imDateisystem = Verbunden(halter.wurzel, Rest(ort, halter.ort));
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        const Einhängung& e = tabelle[i];
        if (i == h || e.nummer != halter.nummer || punkte.value(e.ort, -1) != i
            || !AufOderUnter(imDateisystem, e.wurzel))
            continue;
        const QString name = Verbunden(e.ort, Rest(imDateisystem, e.wurzel));
        if (HalterNachText(name, punkte) == i && !namen.contains(name))
            namen << name;
    }
    return namen;
}
