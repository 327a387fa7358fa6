// Was die Felder des Tag-Editors zeigen und was ein Speichern in der Datei
// ändert, auf echten Dateien: Kommentar und Adresse kommen nur aus den Frames
// ihres Felds (so auch im Index und in der Suche), ein Speichern schreibt
// nur, was der Benutzer änderte (was ein anderes Programm seit dem Zeigen
// änderte, bleibt), der Hinweis auf das Programm kommt nur in ein Feld ohne
// Frame, und ein zweites Speichern derselben Werte ändert kein Byte. mutagen
// liest gegen.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "formats/Medien.h"
#include "formats/MedienBau.h"
#include "formats/SchreibPruefung.h"
#include "search/Suche.h"
#include "search/SuchIndex.h"
#include "search/SuchZustand.h"
#include "support/TestUmgebung.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFelder.h"

#include <QtTest>

using namespace schreiben;

namespace {

const QByteArray audio = schreiben::Audio(4170, 3);
const QByteArray kopf = bau::Text23("TPE1", "Interpret");

struct Editor {
    TestUmgebung u;
    TagEditorFenster f;
    QString pfad;

    // Die Datei als einziger Eintrag im Index, im Editor gezeigt; hinweise:
    // die Einstellung, die leere Felder mit dem Hinweis auf das Programm füllt.
    Editor(const QByteArray& inhalt, bool hinweise)
    {
        Programm& p = u.p;
        IndexOptionenStandard(p.indexOptionen, p.konstanten);
        StandardDateitypenErgänzen(p.indexOptionen, p.konstanten);
        TagVorgabenSetzen(p.einstellungen);
        p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben = hinweise ? 1 : 0;
        pfad = u.datei(QStringLiteral("a.mp3"), inhalt);
        EintragAnhängen(p, pfad, [this](IndexEintrag& e) { e = u.p.konstanten.LeererEintrag; });
        TagEditorStarten(p, f, Feld<qint32> { 1 });
    }
    IndexEintrag Gelesen()
    {
        return MedienInfosLesen(u.p, pfad, u.p.konstanten.LeererEintrag, QStringLiteral("1111"), false, false, false,
            MedienLeseUmgebungAus(u.p));
    }
    // Derselbe Teil noch einmal gespeichert, ohne dass der Benutzer etwas
    // ändert: die Datei behält jedes Byte.
    bool NochmalGleich(TagTeil teil)
    {
        const QByteArray vorher = Inhalt(pfad);
        TAGAnzeigeInfosSpeichern(u.p, f, teil, false);
        return u.ui.meldungen.isEmpty() && Inhalt(pfad) == vorher;
    }
    // Die Einträge, die die Suche für text im Feld findet.
    QList<qint32> Treffer(const QString& feld, const QString& text)
    {
        Programm& p = u.p;
        TrefferVorbereiten(p);
        SuchZustand& s = p.suche;
        SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
        SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, text, feld,
            QStringLiteral("000"));
        IndexZustand& x = p.index;
        IndexSucheDurchführen(p, s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
            x.IndexTreffer, x.TrefferErster, x.TrefferLetzter, 0);
        QList<qint32> treffer;
        for (qint32 e = 1; e <= x.IndexAnzahl; ++e)
            if (x.IndexTreffer[e] > 0)
                treffer << e;
        return treffer;
    }
};

} // namespace

class tst_TagEditorFelder : public QObject {
    Q_OBJECT

private slots:
    // Ein Kommentar mit Beschreibung (Lautheitsdaten eines anderen Programms)
    // und eine Adresse mit einer anderen Beschreibung als "eng" gehören nicht
    // zu den Feldern: der Editor, der Index und die Suche sehen sie nicht, und
    // jedes Speichern lässt sie Byte für Byte. Ein eingetragener Kommentar
    // kommt daneben, ein geleerter geht ganz; ein zweites Speichern ändert nichts.
    void kommentarUndAdresseEinesAnderenProgramms()
    {
        const QByteArray lautheit = bau::Frame23("COMM", bau::Bytes("\0engLautheit\0 0000044E 00000000"));
        const QByteArray homepage = bau::Frame23("WXXX", bau::Bytes("\0Homepage\0http://b.example/"));
        Editor t(bau::Id3v2(3, kopf + bau::Text23("TIT2", "Titel") + lautheit + homepage, 200) + audio, false);
        QCOMPARE(t.f.txtv2Kommentar, QString());
        QCOMPARE(t.f.txtv2Link, QString());
        QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_COMM), QString());
        QCOMPARE(QString(t.u.p.index.IndexEintrag[1].Tag_ID3v2_WXXX), QString());
        QCOMPARE(t.Treffer(QStringLiteral("Kommentar-ID3v2"), QStringLiteral("Lautheit")), QList<qint32>());

        t.f.txtv2Kommentar = QStringLiteral("Meins");
        t.f.txtv2Link = QStringLiteral("http://neu.example/");
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v2, false);
        QVERIFY(t.f.TagSpeichernErfolg);
        QCOMPARE(t.Treffer(QStringLiteral("Kommentar-ID3v2"), QStringLiteral("Meins")), QList<qint32> { 1 });
        QVERIFY(Inhalt(t.pfad).contains(lautheit + homepage));
        const QString python = PythonMitMutagen();
        if (!python.isEmpty()) {
            QCOMPARE(MutagenFrameListe(python, t.pfad, "COMM"),
                QStringLiteral("eng|Lautheit| 0000044E 00000000\neng||Meins"));
            QCOMPARE(MutagenFrameListe(python, t.pfad, "WXXX"),
                QStringLiteral("Homepage|http://b.example/\neng|http://neu.example/"));
        }

        t.f.txtv2Kommentar.clear();
        t.f.txtv2Link.clear();
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v2, false);
        QCOMPARE(t.f.txtv2Kommentar, QString());
        QCOMPARE(t.f.txtv2Link, QString());
        const IndexEintrag r = t.Gelesen();
        QCOMPARE(QString(r.Tag_ID3v2_COMM), QString());
        QCOMPARE(QString(r.Tag_ID3v2_WXXX), QString());
        QCOMPARE(Inhalt(t.pfad).count("COMM"), 1);
        QCOMPARE(Inhalt(t.pfad).count("WXXX"), 1);
        QVERIFY(Inhalt(t.pfad).contains(lautheit + homepage));
        QVERIFY(t.NochmalGleich(TagTeil::ID3v2));
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenFrameListe(python, t.pfad, "COMM"), QStringLiteral("eng|Lautheit| 0000044E 00000000"));
        QCOMPARE(MutagenFrameListe(python, t.pfad, "WXXX"), QStringLiteral("Homepage|http://b.example/"));
    }

    // Ein anderes Programm ändert Album und Liedtext, nachdem der Editor die
    // Datei zeigte; der Benutzer ändert nur die Titel. Jeder Teil, der
    // gespeichert wird, schreibt nur den geänderten Titel: Album und Liedtext
    // bleiben, wie das andere Programm sie schrieb.
    void nurGeaendertesGespeichert_data()
    {
        QTest::addColumn<int>("teil"); // 0 alle, 1 ID3v1, 2 ID3v2, 3 Lyrics3
        QTest::newRow("ID3v2") << 2;
        QTest::newRow("ID3v1") << 1;
        QTest::newRow("Lyrics3") << 3;
        QTest::newRow("alle") << 0;
    }
    void nurGeaendertesGespeichert()
    {
        QFETCH(int, teil);
        const auto datei = [](const QByteArray& album, const QByteArray& lied) {
            return bau::Id3v2(3, kopf + bau::Text23("TIT2", "Alt") + bau::Text23("TALB", album), 200) + audio
                + bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", lied))
                + bau::Id3v1("Alt", "Interpret", album, "1999", "Kommentar", 17);
        };
        Editor t(datei("Album A", "la la"), false);
        QCOMPARE(t.f.txtv2Album, QStringLiteral("Album A"));
        QVERIFY(Anlegen(t.pfad, datei("Album B", "von anderem")));
        t.f.txtv2Titel = QStringLiteral("Neu v2");
        t.f.txtTitel = QStringLiteral("Neu v1");
        const TagTeil teile[] = { TagTeil::Alle, TagTeil::ID3v1, TagTeil::ID3v2, TagTeil::Lyrics3 };
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, teile[teil], false);
        QCOMPARE(t.u.ui.meldungsTexte(), QStringList());

        const IndexEintrag r = t.Gelesen();
        QCOMPARE(QString(r.Tag_ID3v2_TIT2), teil == 0 || teil == 2 ? QStringLiteral("Neu v2") : QStringLiteral("Alt"));
        QCOMPARE(QString(r.Tag_ID3v1_Titel), teil == 0 || teil == 1 ? QStringLiteral("Neu v1") : QStringLiteral("Alt"));
        QCOMPARE(QString(r.Tag_ID3v2_TALB), QStringLiteral("Album B"));
        QCOMPARE(QString(r.Tag_ID3v1_Album), QStringLiteral("Album B"));
        QCOMPARE(QString(r.Tag_Lyrics_Text), QStringLiteral("von anderem"));
        QVERIFY(Inhalt(t.pfad).contains(audio));
        // Der Eintrag des Editors und der Index gleichen danach der Datei, auch
        // in den Teilen, die nicht gespeichert wurden.
        for (const IndexEintrag* e : { &t.u.p.tagEditor.TagEditorEintrag, &t.u.p.index.IndexEintrag[1] }) {
            QCOMPARE(QString(e->Tag_ID3v2_TALB), QStringLiteral("Album B"));
            QCOMPARE(QString(e->Tag_ID3v1_Album), QStringLiteral("Album B"));
            QCOMPARE(QString(e->Tag_Lyrics_Text), QStringLiteral("von anderem"));
            QCOMPARE(QString(e->Tag_ID3v2_TIT2), QString(r.Tag_ID3v2_TIT2));
        }
        QVERIFY(t.NochmalGleich(teile[teil]));

        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        const QString skript = QStringLiteral(
            "import sys\n"
            "from mutagen.id3 import ID3, ParseID3v1\n"
            "t = ID3(sys.argv[1])\n"
            "v1 = ParseID3v1(open(sys.argv[1], 'rb').read()[-128:])\n"
            "print(str(t['TIT2']), '|', str(t['TALB']), '|', str(v1['TIT2']), '|', str(v1['TALB']))\n");
        QCOMPARE(PythonAusgabe(python, skript, { t.pfad }),
            QString(r.Tag_ID3v2_TIT2) + " | Album B | " + QString(r.Tag_ID3v1_Titel) + " | Album B");
    }

    // Mit der Einstellung, die leere Felder mit dem Hinweis füllt: ein Frame
    // "Software", den der Leser nicht lesen kann (verschlüsselt), ist da; der
    // Hinweis ersetzt ihn nicht und kommt nicht daneben. Nur eine Datei ohne
    // einen solchen Frame bekommt ihn.
    void hinweisNurOhneFrame_data()
    {
        QTest::addColumn<QByteArray>("software");
        QTest::addColumn<bool>("hinweisGeschrieben");
        QTest::newRow("verschlüsselter Frame bleibt")
            << bau::Frame23("TSSE", bau::Bytes("\x80geheim!!"), 0x40) << false;
        QTest::newRow("ohne Frame kommt der Hinweis") << QByteArray() << true;
    }
    void hinweisNurOhneFrame()
    {
        QFETCH(QByteArray, software);
        QFETCH(bool, hinweisGeschrieben);
        Editor t(bau::Id3v2(3, kopf + bau::Text23("TIT2", "Titel") + software, 200) + audio, true);
        const QString hinweis = ID3v2SoftwareHinweis(t.u.p);
        QCOMPARE(t.f.txtv2Software, hinweis);
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v2, false);
        QVERIFY(t.f.TagSpeichernErfolg);
        const QByteArray nachher = Inhalt(t.pfad);
        QCOMPARE(nachher.count("TSSE"), 1);
        QVERIFY(nachher.contains(software));
        QCOMPARE(QString(t.Gelesen().Tag_ID3v2_TSSE), hinweisGeschrieben ? hinweis : QString());
        QCOMPARE(QString(t.u.p.tagEditor.TagEditorEintrag.Tag_ID3v2_TSSE), QString(t.Gelesen().Tag_ID3v2_TSSE));
        QVERIFY(t.NochmalGleich(TagTeil::ID3v2));

        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenFrameListe(python, t.pfad, "TSSE"), hinweisGeschrieben ? hinweis : QString());
        QCOMPARE(MutagenFrameListe(python, t.pfad, "?TSSE"), QString::fromLatin1(software.toHex()));
    }
};

QTEST_GUILESS_MAIN(tst_TagEditorFelder)
#include "tst_TagEditorFelder.moc"
