// Den ID3v2-Titel im Tag-Editor ändern und speichern, über echte MP3-Dateien
// (von lame, ein Teil mit Bild), neben TagLib, das denselben Titel speichert
// und die Datei mit fsync auf die Platte bringt: µs je Datei für beide und ihr
// Verhältnis. Gemessen wird das zweite Speichern jeder Datei (das erste gibt
// beiden ihr Padding); beide laufen abwechselnd, gezeigt wird der Median der
// Durchläufe. Dazu der Schreiber allein und das Verhältnis des Editors zu
// ihm: was der Editor um das Schreiben herum selbst tut.
//
//   bench_TagSpeichern [Dateien] [Durchläufe]   (Vorgabe 1000, 5)
#include "EchteMp3.h"
#include "Messen.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFelder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef BENCH_MIT_TAGLIB
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Editor {
    explicit Editor(const QString& ordner, const QStringList& pfade)
        : s(ordner)
    {
        Programm& p = s.p;
        IndexOptionenStandard(p.indexOptionen, p.konstanten);
        StandardDateitypenErgänzen(p.indexOptionen, p.konstanten);
        p.einstellungen.lngEinstellungenTAGsProzentHinzufügen = 25;
        p.einstellungen.lngEinstellungenTAGsBytesSuchen = 102400;
        p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor = 1;
        const qint32 n = qint32(pfade.size());
        IndexFelderDimensionieren(p.index, n, false);
        p.index.IndexAnzahl = n;
        Feld<qint32> einträge(n);
        for (qint32 i = 1; i <= n; ++i) {
            p.index.IndexPfade[i] = pfade[i - 1];
            p.index.IndexEintrag[i] = p.konstanten.LeererEintrag;
            einträge[i] = i;
        }
        TagEditorStarten(p, f, einträge);
    }
    // Zeigt die Datei an der Position (nicht gemessen) und speichert den Titel.
    double Speichern(qint32 position, const QString& titel)
    {
        TagEditorEintragZeigen(s.p, f, position, QStringLiteral("1111"), false);
        f.txtv2Titel = titel;
        QElapsedTimer uhr;
        uhr.start();
        TAGAnzeigeInfosSpeichern(s.p, f, TagTeil::ID3v2, false);
        return double(uhr.nsecsElapsed()) / 1e3;
    }
    StillesProgramm s;
    TagEditorFenster f;
};

#ifdef BENCH_MIT_TAGLIB
double TagLibSpeichern(const QString& pfad, const QString& titel)
{
    QElapsedTimer uhr;
    uhr.start();
    {
        TagLib::MPEG::File datei(QFile::encodeName(pfad).constData());
        datei.ID3v2Tag(true)->setTitle(TagLib::String(titel.toStdString(), TagLib::String::UTF8));
        datei.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate);
    }
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
    return double(uhr.nsecsElapsed()) / 1e3;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    const int anzahl = a.value(0, QStringLiteral("1000")).toInt();
    const int durchläufe = a.value(1, QStringLiteral("5")).toInt();
    QTemporaryDir ordner(QDir::currentPath() + QStringLiteral("/bench_TagSpeichern-XXXXXX"));
    QString ohne, mit;
    if (!VorlagenBauen(ordner.path(), ohne, mit)) {
        std::fprintf(stderr, "sox, convert und lame werden gebraucht (scripts/setup.sh)\n");
        return 1;
    }
    std::printf("%d Dateien (jede dritte mit Bild, %lld Bytes; ohne %lld Bytes), %d Durchläufe, Median\n", anzahl,
        QFileInfo(mit).size(), QFileInfo(ohne).size(), durchläufe);

    QList<double> eigeneLäufe, tagLibLäufe, schreiberLäufe;
    for (int lauf = 0; lauf < durchläufe; ++lauf) {
        const QStringList eigene = DateienAnlegen(ordner.path() + "/eigen", ohne, mit, anzahl);
        Editor editor(ordner.path(), eigene);
        // Das erste Speichern gibt jeder Datei Platz für das zweite.
        for (qint32 i = 1; i <= anzahl; ++i)
            editor.Speichern(i, QStringLiteral("Vorlauf"));
        double summe = 0;
        for (qint32 i = 1; i <= anzahl; ++i)
            summe += editor.Speichern(i, QStringLiteral("Ein neuer Titel %1").arg(lauf));
        eigeneLäufe << summe / anzahl;

        // Der Schreiber allein, ohne Prüfungen und Zurücklesen.
        TagEditorZustand& z = editor.s.p.tagEditor;
        summe = 0;
        for (qint32 i = 1; i <= anzahl; ++i) {
            z.TagEditorPosition = i;
            IndexEintrag e = editor.s.p.index.IndexEintrag[i];
            e.Tag_ID3v2_TIT2 = QStringLiteral("Noch ein Titel %1").arg(lauf);
            QString meldung;
            QElapsedTimer uhr;
            uhr.start();
            Mp3TAGSpeichernV2(editor.s.p, z, i, meldung, e);
            summe += double(uhr.nsecsElapsed()) / 1e3;
        }
        schreiberLäufe << summe / anzahl;

#ifdef BENCH_MIT_TAGLIB
        const QStringList fremde = DateienAnlegen(ordner.path() + "/taglib", ohne, mit, anzahl);
        for (const QString& pfad : fremde)
            TagLibSpeichern(pfad, QStringLiteral("Vorlauf"));
        summe = 0;
        for (const QString& pfad : fremde)
            summe += TagLibSpeichern(pfad, QStringLiteral("Ein neuer Titel %1").arg(lauf));
        tagLibLäufe << summe / anzahl;
#endif
    }
    const double eigen = Median(eigeneLäufe);
    const double schreiber = Median(schreiberLäufe);
    std::printf("Tag-Editor, Titel ändern und speichern: %8.1f µs je Datei\n", eigen);
    std::printf("  davon der Schreiber allein:           %8.1f µs je Datei\n", schreiber);
    // Was der Editor um den Schreiber herum tut (Prüfungen, Zurücklesen), als Anteil.
    std::printf("Verhältnis Editor ÷ Schreiber allein:   %8.2f× (Ziel ≤ 1,2×)\n", eigen / schreiber);
#ifdef BENCH_MIT_TAGLIB
    const double fremd = Median(tagLibLäufe);
    std::printf("TagLib speichern + fsync:               %8.1f µs je Datei\n", fremd);
    std::printf("Verhältnis Editor ÷ TagLib + fsync:     %8.2f× (Ziel ≤ 2,5×)\n", eigen / fremd);
#else
    std::printf("TagLib fehlt: kein Vergleich\n");
#endif
    return 0;
}
