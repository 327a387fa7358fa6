// Die Ereignisse ohne Fenster, mit fester Uhr: Wiederholung und Monatsenden,
// Hinzufügen, Ändern, Löschen, Listenzeilen, die Fälligkeitsprüfung mit ihren
// Antworten, die Frage vor dem Starten einer Anwendung und der Rundweg durch
// die Indexdatei.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "events/Termine.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

// Registers EreignisEintrag with the meta-type system, so zeilen_data can use it as a column type.
Q_DECLARE_METATYPE(EreignisEintrag)

namespace {

// Parses only the full "dd.MM.yyyy HH:mm:ss" form; every caller here passes such a string.
QDateTime Zeit(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Die Fenster der Prüfung als Aufzeichner mit vorgegebenen Antworten.
class SkriptFenster final : public TerminFenster {
public:
    QList<TerminBenachrichtigung> benachrichtigungen;
    std::deque<TerminAntwort> antworten;
    QStringList verpasst;
    int geleert = 0;
    int gezeigt = 0;
    // Scripted answers are used in the order pushed; once they run out, a default-constructed
    // TerminAntwort is returned.
    TerminAntwort Benachrichtigen(const TerminBenachrichtigung& b) override
    {
        benachrichtigungen << b;
        if (antworten.empty())
            return {};
        TerminAntwort a = antworten.front();
        antworten.pop_front();
        return a;
    }
    // geleert counts how often the missed list was reset, and verpasst holds the descriptions
    // added since the last reset.
    void VerpassteLeeren() override
    {
        ++geleert;
        verpasst.clear();
    }
    void VerpassteAnfügen(const EreignisEintrag& e) override { verpasst << e.strBeschreibung; }
    void VerpassteZeigen() override { ++gezeigt; }
};

// A reminder-enabled entry with a fixed event time, 24.12.2003 20:00:00, and a fixed setup time;
// an empty unit with interval 0 makes it one-off.
EreignisEintrag Erinnerung(const QString& beschreibung, const QString& erinnerung, const QString& einheit = {},
                           qint16 intervall = 0)
{
    EreignisEintrag e;
    e.strBeschreibung = beschreibung;
    e.intBenachrichtigen = 1;
    e.strZeit = QStringLiteral("24.12.2003 20:00:00");
    e.strZeitBenachrichtigen = erinnerung;
    e.strEingerichtetAm = QStringLiteral("01.12.2003 09:30:00");
    e.strWiederkehrend = einheit;
    e.intWiederkehrend = intervall;
    return e;
}

// EreignisAnfügen returns the new slot, counted from 1, into which the entry is copied.
void Eintragen(Programm& p, const QList<EreignisEintrag>& liste)
{
    for (const EreignisEintrag& e : liste)
        p.ereignisse.Ereignisse[EreignisAnfügen(p.ereignisse)] = e;
}

// Editor-style input: the reminder flag is 1 only when a reminder time is given. code is the list
// code (3 daily, 5 monthly in these tests), and the interval defaults to 1.
EreignisEingabe Eingabe(const QString& beschreibung, const QString& erinnerung, qint16 code = 0, qint16 intervall = 1)
{
    EreignisEingabe e;
    e.beschreibung = beschreibung;
    e.datum = QStringLiteral("24.12.2003");
    e.kategorie = QStringLiteral("Termin");
    e.benachrichtigen = erinnerung.isEmpty() ? 0 : 1;
    e.datumBenachrichtigen = erinnerung;
    e.wiederkehrendCode = code;
    e.intervall = intervall;
    return e;
}

}  // namespace

class tst_Termine : public QObject {
    Q_OBJECT

private slots:
    void wiederkehrendCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("einheit");
        // Only codes 1, 2, 3, 5 and 6 have a unit; 0, 4, 7 and -1 all give an empty one.
        for (auto [code, einheit] : std::initializer_list<std::pair<int, const char*>>{
                 {0, ""}, {1, "n"}, {2, "h"}, {3, "d"}, {4, ""}, {5, "m"}, {6, "y"}, {7, ""}, {-1, ""}})
            QTest::addRow("Code %d", code) << code << QString::fromLatin1(einheit);
    }
    void wiederkehrendCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, einheit);
        QCOMPARE(WiederkehrendEinheit(qint16(code)), einheit);
    }

    void naechstesDatum_data()
    {
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<int>("intervall");
        QTest::addColumn<QString>("erinnerung");
        QTest::addColumn<QString>("erledigt");
        QTest::addColumn<QString>("jetzt");
        QTest::addColumn<bool>("fällig");
        QTest::addColumn<QString>("nächstes");
        const auto zeile = [](const char* name, const char* einheit, int intervall, const char* erinnerung,
                              const char* erledigt, const char* jetzt, bool fällig, const char* nächstes) {
            QTest::newRow(name) << QString::fromLatin1(einheit) << intervall << QString::fromUtf8(erinnerung)
                                << QString::fromLatin1(erledigt) << QString::fromLatin1(jetzt) << fällig
                                << QString::fromLatin1(nächstes);
        };
        // A one-off reminder is due once the clock has reached it and not before. Its next date is
        // always 30.12.1899 00:00:00, and an unreadable reminder counts as that date, so it is
        // due.
        zeile("ohne Einheit, eine Sekunde vorbei", "", 0, "24.12.2003 09:59:59", "", "24.12.2003 10:00:00", true,
              "30.12.1899 00:00:00");
        zeile("ohne Einheit, eine Sekunde vorher", "", 0, "24.12.2003 10:00:01", "", "24.12.2003 10:00:00", false,
              "30.12.1899 00:00:00");
        zeile("ohne Einheit, ungültig = Nulltag", "", 0, "irgendwann", "", "24.12.2003 10:00:00", true,
              "30.12.1899 00:00:00");
        // The next date is the first base + k·interval strictly after now. From 10:00 every 2
        // hours at 15:30, that is 16:00; with the base exactly at now it is 12:00.
        zeile("jede 2. Stunde", "h", 2, "24.12.2003 10:00:00", "", "24.12.2003 15:30:00", true, "24.12.2003 16:00:00");
        zeile("Basis genau jetzt", "h", 2, "24.12.2003 10:00:00", "", "24.12.2003 10:00:00", true,
              "24.12.2003 12:00:00");
        // A base in the future is not due, yet the next date is still one step past it: 30.12 + 3
        // days = 02.01.2004.
        zeile("Basis in der Zukunft", "d", 3, "30.12.2003 08:00:00", "", "24.12.2003 10:00:00", false,
              "02.01.2004 08:00:00");
        // Interval 0 acts as 1: from 09:58:30 the minute steps reach 10:00:30, the first step
        // after 10:00.
        zeile("Intervall 0 wie 1", "n", 0, "24.12.2003 09:58:30", "", "24.12.2003 10:00:00", true,
              "24.12.2003 10:00:30");
        // A set erledigt mark replaces the reminder as base: 23.12 07:00 daily gives 24.12 07:00,
        // which is past, so the next is 25.12 07:00.
        zeile("Erledigt-Marke ist die Basis", "d", 1, "01.01.2003 07:00:00", "23.12.2003 07:00:00",
              "24.12.2003 10:00:00", true, "25.12.2003 07:00:00");
        zeile("Minuten über 13 Jahre", "n", 7, "01.01.1990 00:00:00", "", "24.12.2003 10:00:00", true,
              "24.12.2003 10:06:00");
        // Each month is counted from the base and clamped to the month's length. 31.01 gives
        // 28.02, or 29.02 in 2004, and 31.03 again afterwards. A clamped date equal to now counts
        // as passed, so the next is 31.03.
        zeile("31. plus Monat im Februar", "m", 1, "31.01.2005 09:00:00", "", "15.02.2005 00:00:00", true,
              "28.02.2005 09:00:00");
        zeile("31. plus Monat im Schaltjahr", "m", 1, "31.01.2004 09:00:00", "", "15.02.2004 00:00:00", true,
              "29.02.2004 09:00:00");
        zeile("Monatsplan bleibt am 31.", "m", 1, "31.01.2005 09:00:00", "", "05.03.2005 00:00:00", true,
              "31.03.2005 09:00:00");
        zeile("Monatsende am selben Tag vorbei", "m", 1, "31.01.2005 09:00:00", "", "28.02.2005 09:00:00", true,
              "31.03.2005 09:00:00");
        // From January 2000 in five-month steps, October 2003 is the last step not after
        // 24.12.2003, so March 2004 follows.
        zeile("Monate über Jahre", "m", 5, "15.01.2000 12:00:00", "", "24.12.2003 10:00:00", true,
              "15.03.2004 12:00:00");
        // 29.02 plus one year clamps to 28.02.2001. With a four-year interval, 29.02.2004 has
        // passed by 01.03.2004, so the next date is base plus eight years, 29.02.2008, not derived
        // from a clamped date.
        zeile("29.02. plus Jahr", "y", 1, "29.02.2000 10:00:00", "", "01.03.2000 00:00:00", true,
              "28.02.2001 10:00:00");
        zeile("29.02. plus 8 Jahre in einem Schritt", "y", 4, "29.02.2000 10:00:00", "", "01.03.2004 00:00:00", true,
              "29.02.2008 10:00:00");
        // Day steps keep the 09:00 wall-clock time, even across a daylight-saving change in the
        // local zone.
        zeile("Tage bleiben Wanduhrzeit über die Sommerzeit", "d", 1, "25.03.2005 09:00:00", "",
              "28.03.2005 10:00:00", true, "29.03.2005 09:00:00");
    }
    void naechstesDatum()
    {
        QFETCH(QString, einheit);
        QFETCH(int, intervall);
        QFETCH(QString, erinnerung);
        QFETCH(QString, erledigt);
        QFETCH(QString, jetzt);
        QFETCH(bool, fällig);
        QFETCH(QString, nächstes);
        EreignisEintrag e = Erinnerung(QStringLiteral("x"), erinnerung, einheit, qint16(intervall));
        e.strZeitBenachrichtigenErledigt = erledigt;
        QString n;
        // f starts as the opposite of the expected value, so the comparison proves the function
        // wrote it.
        bool f = !fällig;
        QVERIFY(TerminNächstesDatumZurückgeben(e, Zeit(jetzt.toLatin1().constData()), n, f));
        QCOMPARE(f, fällig);
        QCOMPARE(n, nächstes);
    }

    // Eine fremde Einheit und ein Ziel jenseits des Jahres 9999 scheitern.
    void naechstesDatumScheitert()
    {
        // The unknown unit "w" and a year step landing beyond 9999 both return false. In both
        // cases f is false and n is 01.01.1900 00:00:00.
        for (const EreignisEintrag& e : {Erinnerung("x", "01.01.2003 10:00:00", "w", 1),
                                         Erinnerung("x", "01.01.2003 10:00:00", "y", 32767)}) {
            QString n;
            bool f = true;
            QVERIFY(!TerminNächstesDatumZurückgeben(e, Zeit("24.12.2003 10:00:00"), n, f));
            QVERIFY(!f);
            QCOMPARE(n, QStringLiteral("01.01.1900 00:00:00"));
        }
    }

    // Stored dates gain 00:00:00. A past one-off reminder is marked "1". A past recurring one
    // takes its reminder time as erledigt mark, and a future one keeps it empty. Without a
    // reminder, reminder and recurrence are cleared even though code 3 was given.
    void hinzufuegen()
    {
        TestUmgebung t;
        Programm& p = t.p;
        QVERIFY(EreignisHinzufügen(p, Eingabe("einmal vorbei", "24.12.2003 09:00")));
        QCOMPARE(p.ereignisse.EreignisAnzahl, 1);
        // The event array grows to exactly the count: obergrenze 1 after one add.
        QCOMPARE(p.ereignisse.Ereignisse.obergrenze(), 1);
        QVERIFY(EreignisHinzufügen(p, Eingabe("täglich vorbei", "24.12.2003 09:00", 3, 2)));
        QVERIFY(EreignisHinzufügen(p, Eingabe("künftig", "1.1.2004 8:00", 5, 3)));
        QVERIFY(EreignisHinzufügen(p, Eingabe("ohne Erinnerung", QString(), 3, 4)));
        QCOMPARE(p.ereignisse.EreignisAnzahl, 4);
        const auto& e = p.ereignisse.Ereignisse;
        QCOMPARE(e[1].strZeit, QStringLiteral("24.12.2003 00:00:00"));
        QCOMPARE(e[1].strZeitBenachrichtigen, QStringLiteral("24.12.2003 09:00:00"));
        QCOMPARE(e[1].strZeitBenachrichtigenErledigt, QStringLiteral("1"));
        QCOMPARE(e[1].strWiederkehrend, QString());
        QCOMPARE(e[1].intWiederkehrend, qint16(0));
        // The setup time is the test clock's time when the event was added.
        QCOMPARE(e[1].strEingerichtetAm, QStringLiteral("24.12.2003 10:00:00"));
        QCOMPARE(e[2].strZeitBenachrichtigenErledigt, QStringLiteral("24.12.2003 09:00:00"));
        QCOMPARE(e[2].strWiederkehrend, QStringLiteral("d"));
        QCOMPARE(e[2].intWiederkehrend, qint16(2));
        QCOMPARE(e[3].strZeitBenachrichtigen, QStringLiteral("01.01.2004 08:00:00"));
        QCOMPARE(e[3].strZeitBenachrichtigenErledigt, QString());
        QCOMPARE(e[3].strWiederkehrend, QStringLiteral("m"));
        QCOMPARE(e[4].intBenachrichtigen, qint16(0));
        QCOMPARE(e[4].strZeitBenachrichtigen, QString());
        QCOMPARE(e[4].strWiederkehrend, QString());
        QCOMPARE(e[4].intWiederkehrend, qint16(0));
        // Hinzufügen allein markiert den Index nicht.
        QVERIFY(!p.index.IndexGeändert);
    }

    void aendern_data()
    {
        QTest::addColumn<QString>("erledigtVorher");
        QTest::addColumn<QString>("erinnerung");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("neuBeginnen");
        QTest::addColumn<QString>("erledigt");
        // Expected erledigt mark after editing slot 2. A past one-off becomes "1". A past
        // recurring edit keeps an existing mark, "1" included, unless neuBeginnen clears it. A
        // future reminder clears it.
        QTest::newRow("vorbei, einmalig") << "" << "24.12.2003 09:00:00" << 0 << false << "1";
        QTest::newRow("vorbei, wiederkehrend, Plan läuft weiter")
            << "20.12.2003 09:00:00" << "01.12.2003 09:00:00" << 3 << false << "20.12.2003 09:00:00";
        QTest::newRow("vorbei, wiederkehrend, erledigt bleibt") << "1" << "01.12.2003 09:00:00" << 3 << false << "1";
        QTest::newRow("vorbei, wiederkehrend, neu beginnen")
            << "20.12.2003 09:00:00" << "01.12.2003 09:00:00" << 3 << true << "";
        QTest::newRow("künftig") << "1" << "25.12.2003 09:00:00" << 3 << false << "";
    }
    void aendern()
    {
        QFETCH(QString, erledigtVorher);
        QFETCH(QString, erinnerung);
        QFETCH(int, code);
        QFETCH(bool, neuBeginnen);
        QFETCH(QString, erledigt);
        TestUmgebung t;
        QList<EreignisEintrag> alle;
        // Five hourly entries; only slot 2 is edited, so the checks that follow can show its
        // neighbours unchanged.
        for (int i = 1; i <= 5; ++i)
            alle << Erinnerung(QStringLiteral("E%1").arg(i), QStringLiteral("01.11.2003 08:00:00"), "h", 1);
        alle[1].strZeitBenachrichtigenErledigt = erledigtVorher;
        Eintragen(t.p, alle);
        EreignisEingabe neu = Eingabe("neu", erinnerung, qint16(code), 9);
        neu.anwendung = QStringLiteral("/bin/true");
        neu.sekunden = 15;
        neu.meldungstext = QStringLiteral("Text");
        QVERIFY(EreignisÄndern(t.p, 2, neu, neuBeginnen));
        const EreignisEintrag& e = t.p.ereignisse.Ereignisse[2];
        QCOMPARE(e.strBeschreibung, QStringLiteral("neu"));
        QCOMPARE(e.strZeitBenachrichtigenErledigt, erledigt);
        QCOMPARE(e.strWiederkehrend, WiederkehrendEinheit(qint16(code)));
        // The new interval 9 is stored only when a recurrence code is set; with code 0 it becomes
        // 0.
        QCOMPARE(e.intWiederkehrend, qint16(code ? 9 : 0));
        QCOMPARE(e.strStartenAnwendung, QStringLiteral("/bin/true"));
        QCOMPARE(e.intBenachrichtingenDauer, qint16(15));
        QCOMPARE(e.strMeldungstext, QStringLiteral("Text"));
        // Editing keeps the original setup time, and slot 5 equals its input unchanged.
        QCOMPARE(e.strEingerichtetAm, alle[1].strEingerichtetAm);
        QCOMPARE(t.p.ereignisse.Ereignisse[5], alle[4]);
        QCOMPARE(t.p.ereignisse.EreignisAnzahl, 5);
        // Slot 6 lies past the five events, so editing it fails.
        QVERIFY(!EreignisÄndern(t.p, 6, neu, false));
    }

    void loeschen()
    {
        TestUmgebung t;
        EreignisZustand& z = t.p.ereignisse;
        Eintragen(t.p, {Erinnerung("1", ""), Erinnerung("2", ""), Erinnerung("3", ""), Erinnerung("4", "")});
        // Deleting shifts later entries down and shrinks obergrenze along with the count.
        QVERIFY(EreignisLöschen(z, 2));
        QCOMPARE(z.EreignisAnzahl, 3);
        QCOMPARE(z.Ereignisse.obergrenze(), 3);
        QCOMPARE(z.Ereignisse[2].strBeschreibung, QStringLiteral("3"));
        QCOMPARE(z.Ereignisse[3].strBeschreibung, QStringLiteral("4"));
        QVERIFY(EreignisLöschen(z, 3));
        QCOMPARE(z.Ereignisse[2].strBeschreibung, QStringLiteral("3"));
        // Once only two events remain, slot 3 is out of range and deleting it fails.
        QVERIFY(!EreignisLöschen(z, 3));
        QVERIFY(EreignisLöschen(z, 1));
        QVERIFY(EreignisLöschen(z, 1));
        // After the last delete the count is 0, but obergrenze stays 1 and holds a default entry.
        QCOMPARE(z.EreignisAnzahl, 0);
        QCOMPARE(z.Ereignisse.obergrenze(), 1);
        QCOMPARE(z.Ereignisse[1], EreignisEintrag {});
    }

    void zeilen_data()
    {
        QTest::addColumn<EreignisEintrag>("e");
        QTest::addColumn<QStringList>("zellen");
        QTest::addColumn<int>("bild");
        EreignisEintrag täglich = Erinnerung("Blumen gießen", "1.12.2003 8:00", "d", 1);
        täglich.strKategorie = QStringLiteral("Erinnerung");
        täglich.strStartenAnwendung = QStringLiteral("/usr/bin/gärtner");
        // Cells in EreignisSpalten order: description, date with time, category, reminder in full
        // form, setup time, recurrence text, application. Times are normalised, "1.12.2003 8:00"
        // becoming "01.12.2003 08:00:00".
        QTest::newRow("jeden Tag") << täglich
                                   << QStringList{"Blumen gießen", "24.12.2003 20:00:00", "Erinnerung",
                                                  "01.12.2003 08:00:00", "01.12.2003 09:30:00", "Jeden Tag",
                                                  "/usr/bin/gärtner"}
                                   << 2;
        EreignisEintrag jahre = Erinnerung("Geburtstag", "x", "y", 3);
        jahre.strZeit = QStringLiteral("01.01.2003");
        jahre.strEingerichtetAm.clear();
        // An unreadable reminder and a missing setup time both show "Fehler"; a date-only date
        // gains 00:00:00.
        QTest::newRow("jedes 3. Jahr, vergangen, Fehler")
            << jahre
            << QStringList{"Geburtstag", "01.01.2003 00:00:00", "", "Fehler", "Fehler", "Jedes 3. Jahr", ""} << 2;
        EreignisEintrag minute = Erinnerung("Tee", "24.12.2003 10:05:00", "n", 5);
        minute.strZeit.clear();
        QTest::newRow("jede 5. Minute ohne Termin")
            << minute
            << QStringList{"Tee", "", "", "24.12.2003 10:05:00", "01.12.2003 09:30:00", "Jede 5. Minute", ""} << 1;
        EreignisEintrag aus = Erinnerung("Buch verliehen", "24.12.2003 10:05:00");
        aus.intBenachrichtigen = 0;
        aus.strZeit = QStringLiteral("23.12.2003 10:00:00");
        // With the reminder off, both the reminder and the recurrence cell read "Aus".
        QTest::newRow("ohne Erinnerung, vergangen")
            << aus << QStringList{"Buch verliehen", "23.12.2003 10:00:00", "", "Aus", "01.12.2003 09:30:00", "Aus", ""}
            << 1;
        EreignisEintrag stunde = Erinnerung("Stunde", "24.12.2003 10:05:00", "h", 1);
        QTest::newRow("Stunde") << stunde << QStringList{"Stunde", "24.12.2003 20:00:00", "", "24.12.2003 10:05:00",
                                                          "01.12.2003 09:30:00", "Jede Stunde", ""}
                                << 2;
    }
    void zeilen()
    {
        QFETCH(EreignisEintrag, e);
        QFETCH(QStringList, zellen);
        QFETCH(int, bild);
        QStringList ist;
        for (const QString& titel : EreignisSpalten())
            ist << EreignisZelle(e, titel).value_or(QStringLiteral("?"));
        QCOMPARE(ist, zellen);
        // A title outside the column list, here lowercase, yields no cell.
        QVERIFY(!EreignisZelle(e, QStringLiteral("ereignis")));
        // The image number is judged against the clock at 24.12.2003 10:00:00.
        QCOMPARE(EreignisBild(e, Zeit("24.12.2003 10:00:00")), bild);
        QCOMPARE(EreignisAnzahlText(3), QStringLiteral("3 Ereignis(se) eingerichtet"));
    }

    // Start: zwei fällige Ereignisse werden still markiert und einmal als
    // verpasst gezeigt; keine Benachrichtigung, kein Programm.
    void startPrueftStill()
    {
        TestUmgebung t;
        SkriptFenster f;
        t.p.ereignisse.fenster = &f;
        // The one-off entry names an existing file as its application; the test expects nothing
        // started or opened.
        EreignisEintrag mitProgramm = Erinnerung("einmalig", "24.12.2003 08:00:00");
        mitProgramm.strStartenAnwendung = t.datei(QStringLiteral("wecker.sh"), "#!/bin/sh\n");
        Eintragen(t.p, {mitProgramm, Erinnerung("stündlich", "24.12.2003 07:30:00", "h", 1),
                        Erinnerung("später", "24.12.2003 11:00:00"), Erinnerung("erledigt", "1.1.2003"),
                        Erinnerung("ungültig", "32.12.2003")});
        // Slot 4 is already marked done, so it is neither listed nor changed.
        t.p.ereignisse.Ereignisse[4].strZeitBenachrichtigenErledigt = QStringLiteral("1");
        QVERIFY(TerminePrüfen(t.p, true, true));
        QVERIFY(f.benachrichtigungen.isEmpty());
        QVERIFY(t.shell.gestartet.isEmpty() && t.shell.geöffnet.isEmpty());
        QVERIFY(t.ui.meldungen.isEmpty());
        QCOMPARE(f.verpasst, (QStringList{"einmalig", "stündlich"}));
        QCOMPARE(f.geleert, 1);
        QCOMPARE(f.gezeigt, 1);
        const auto& e = t.p.ereignisse.Ereignisse;
        // The one-off is marked "1", while the hourly entry stores its next due time: 07:30 + 3 h
        // = 10:30, the first step after 10:00. The future entry and the unreadable one keep an
        // empty mark.
        QCOMPARE(e[1].strZeitBenachrichtigenErledigt, QStringLiteral("1"));
        QCOMPARE(e[2].strZeitBenachrichtigenErledigt, QStringLiteral("24.12.2003 10:30:00"));
        QCOMPARE(e[3].strZeitBenachrichtigenErledigt, QString());
        QCOMPARE(e[5].strZeitBenachrichtigenErledigt, QString());
        // Marking entries sets IndexGeändert; the open-management flag stays false.
        QVERIFY(t.p.index.IndexGeändert);
        QVERIFY(!t.p.ereignisse.EreignisVerwaltungOffen);

        // Nichts mehr fällig: das Fenster bleibt zu, der Index unverändert.
        t.p.index.IndexGeändert = false;
        QVERIFY(TerminePrüfen(t.p, true, true));
        QCOMPARE(f.gezeigt, 1);
        QVERIFY(!t.p.index.IndexGeändert);
    }

    // Der Takt tut nichts, solange die Verwaltung offen ist; die stille Prüfung
    // nach dem Speichern läuft trotzdem und zeigt nichts.
    void schutzWaehrendVerwaltung()
    {
        TestUmgebung t;
        SkriptFenster f;
        t.p.ereignisse.fenster = &f;
        Eintragen(t.p, {Erinnerung("fällig", "24.12.2003 08:00:00")});
        t.p.ereignisse.EreignisVerwaltungOffen = true;
        // While the management is open this call returns false, shows nothing and leaves the entry
        // unmarked.
        QVERIFY(!TerminePrüfen(t.p, false, true));
        QVERIFY(f.benachrichtigungen.isEmpty());
        QCOMPARE(t.p.ereignisse.Ereignisse[1].strZeitBenachrichtigenErledigt, QString());
        // This call still marks the entry "1", but leaves the open flag set and makes no window
        // call at all.
        QVERIFY(TerminePrüfen(t.p, true, false));
        QCOMPARE(t.p.ereignisse.Ereignisse[1].strZeitBenachrichtigenErledigt, QStringLiteral("1"));
        QVERIFY(t.p.ereignisse.EreignisVerwaltungOffen);
        QCOMPARE(f.geleert + f.gezeigt + f.verpasst.size(), 0);
    }

    // Wartet ein Speichern des Index auf die Sperre seines Ordners, läuft
    // der Takt weiter, meldet aber nichts und ändert nichts am Index, den es
    // eben schrieb: das Ereignis bleibt fällig für den Takt danach.
    void wartetAufDasSpeichern()
    {
        TestUmgebung t;
        SkriptFenster f;
        t.p.ereignisse.fenster = &f;
        Eintragen(t.p, {Erinnerung("fällig", "24.12.2003 08:00:00")});
        t.p.index.IndexWirdGespeichert = true;
        // While IndexWirdGespeichert is set, the call returns false, notifies no one and sets no
        // IndexGeändert.
        QVERIFY(!TerminePrüfen(t.p, false, true));
        QVERIFY(f.benachrichtigungen.isEmpty());
        QCOMPARE(t.p.ereignisse.Ereignisse[1].strZeitBenachrichtigenErledigt, QString());
        QVERIFY(!t.p.index.IndexGeändert);
        t.p.index.IndexWirdGespeichert = false;
        // Once the flag is cleared, the next call notifies once and marks the index changed.
        QVERIFY(TerminePrüfen(t.p, false, true));
        QCOMPARE(f.benachrichtigungen.size(), 1);
        QVERIFY(t.p.index.IndexGeändert);
    }

    void benachrichtigen_data()
    {
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<int>("wahl");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("erinnerung");
        QTest::addColumn<QString>("erledigt");
        QTest::addColumn<QString>("einheitDanach");
        // Per answer: Nein marks "1", and a recurring entry keeps its unit. WieHinterlegt stores
        // the next time, 11:00, as erledigt. Eingabe replaces the reminder with the typed time in
        // full form and drops the recurrence. A typed time already past is also marked "1".
        QTest::newRow("einmalig, Nein") << "" << int(TerminWahl::Nein) << "" << "24.12.2003 09:00:00" << "1" << "";
        QTest::newRow("stündlich, wie hinterlegt") << "h" << int(TerminWahl::WieHinterlegt) << ""
                                                   << "24.12.2003 09:00:00" << "24.12.2003 11:00:00" << "h";
        QTest::newRow("stündlich, Nein") << "h" << int(TerminWahl::Nein) << "" << "24.12.2003 09:00:00" << "1"
                                         << "h";
        QTest::newRow("neue Zeit in einer Stunde") << "h" << int(TerminWahl::Eingabe) << "24.12.2003 11:00"
                                                   << "24.12.2003 11:00:00" << "" << "";
        QTest::newRow("neue Zeit vorbei") << "" << int(TerminWahl::Eingabe) << "1.1.2003" << "01.01.2003 00:00:00"
                                          << "1" << "";
    }
    void benachrichtigen()
    {
        QFETCH(QString, einheit);
        QFETCH(int, wahl);
        QFETCH(QString, zeit);
        QFETCH(QString, erinnerung);
        QFETCH(QString, erledigt);
        QFETCH(QString, einheitDanach);
        TestUmgebung t;
        SkriptFenster f;
        t.p.ereignisse.fenster = &f;
        EreignisEintrag e = Erinnerung("Konzert", "24.12.2003 09:00:00", einheit, 1);
        e.intBenachrichtingenDauer = 10;
        Eintragen(t.p, {e});
        // One scripted answer for the single notification; zeit is used only with Eingabe.
        f.antworten.push_back({TerminWahl(wahl), zeit});
        QVERIFY(TerminePrüfen(t.p, false, true));
        QCOMPARE(f.benachrichtigungen.size(), 1);
        const TerminBenachrichtigung& b = f.benachrichtigungen[0];
        QCOMPARE(b.text, QStringLiteral("Das Ereignis 'Konzert' vom 24.12.2003 20:00:00 wurde erreicht.\r\nBitte "
                                        "wählen Sie eine der unten stehenden Optionen, um fortzufahren."));
        // The notification carries the recurrence flag and the next date, 30.12.1899 00:00:00 for
        // one-offs. It also carries a hint only for recurring entries, and the stored duration.
        QCOMPARE(b.wiederkehrend, !einheit.isEmpty());
        QCOMPARE(b.nächstes, einheit.isEmpty() ? QStringLiteral("30.12.1899 00:00:00")
                                                : QStringLiteral("24.12.2003 11:00:00"));
        QCOMPARE(b.hinweis, einheit.isEmpty()
                                ? QString()
                                : QStringLiteral("Die nächste Benachrichtigung erfolgt am 24.12.2003 11:00:00."));
        QCOMPARE(b.sekunden, qint16(10));
        const EreignisEintrag& danach = t.p.ereignisse.Ereignisse[1];
        QCOMPARE(danach.strZeitBenachrichtigen, erinnerung);
        QCOMPARE(danach.strZeitBenachrichtigenErledigt, erledigt);
        QCOMPARE(danach.strWiederkehrend, einheitDanach);
        QVERIFY(t.p.index.IndexGeändert);
        // Die verpassten Ereignisse sammelt jede geschützte Prüfung neu, zeigt sie aber nicht.
        QCOMPARE(f.geleert, 1);
        QCOMPARE(f.gezeigt, 0);
    }

    void meldungstext()
    {
        EreignisEintrag e = Erinnerung("Ohne Zeit", "");
        e.strZeit.clear();
        // The default text inserts the description and the event time; an empty time leaves two
        // spaces. A custom message text replaces it entirely.
        QCOMPARE(TerminMeldungstext(e), QStringLiteral("Das Ereignis 'Ohne Zeit' vom  wurde erreicht.\r\nBitte "
                                                       "wählen Sie eine der unten stehenden Optionen, um fortzufahren."));
        e.strMeldungstext = QStringLiteral("Eigener Text");
        QCOMPARE(TerminMeldungstext(e), QStringLiteral("Eigener Text"));
    }

    // Ein Programm startet erst nach der Erlaubnis des Benutzers, die in seinen
    // Einstellungen bleibt; ein fehlendes meldet sich, die Benachrichtigung folgt.
    void anwendungStarten()
    {
        TestUmgebung t;
        SkriptFenster f;
        t.p.ereignisse.fenster = &f;
        const QString skript = t.datei(QStringLiteral("mein wecker.sh"), "#!/bin/sh\n");
        // The script is made owner-executable and the test expects it started; the text file,
        // without that bit, is expected opened instead.
        QFile(skript).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString dokument = t.datei(QStringLiteral("Liste.txt"), "Milch\n");
        const QString fehlt = t.pfad(QStringLiteral("weg.sh"));
        EreignisEintrag a = Erinnerung("Wecker", "24.12.2003 09:00:00", "h", 1);
        a.strStartenAnwendung = skript;
        EreignisEintrag b = Erinnerung("Einkauf", "24.12.2003 09:00:00", "h", 1);
        b.strStartenAnwendung = dokument;
        EreignisEintrag c = Erinnerung("Weg", "24.12.2003 09:00:00");
        c.strStartenAnwendung = fehlt;
        Eintragen(t.p, {a, b, c});
        // One WieHinterlegt answer for each of the three notifications.
        const auto wieHinterlegt = [&] {
            for (int i = 0; i < 3; ++i)
                f.antworten.push_back({TerminWahl::WieHinterlegt, {}});
        };

        // The answers go in order: Nein to the script's question, Ja to the document's. The
        // missing file gets a warning with no question. That makes three messages, with button 2
        // as default on the questions.
        t.ui.antworten = {Antwort::Nein, Antwort::Ja};
        wieHinterlegt();
        QVERIFY(TerminePrüfen(t.p, false, true));
        QCOMPARE(f.benachrichtigungen.size(), 3);
        QCOMPARE(t.ui.meldungen.size(), 3);
        QCOMPARE(t.ui.meldungen[0].text,
                 QStringLiteral("Das Ereignis 'Wecker' möchte folgende Anwendung starten:\n\n") + skript
                     + QStringLiteral("\n\nSoll diese Anwendung auf diesem Computer von Ereignissen gestartet werden "
                                      "dürfen? Die Antwort gilt für alle Ereignisse mit dieser Anwendung."));
        QCOMPARE(t.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(t.ui.meldungen[0].standardKnopf, 2);
        QVERIFY(t.ui.meldungen[1].text.contains(dokument));
        QCOMPARE(t.ui.meldungen[2].text,
                 QStringLiteral("Das bei der Einrichtung des Ereignisses 'Weg' hinterlegte Programm '") + fehlt
                     + QStringLiteral("' konnte nicht gestartet werden, da es nicht existiert.\n\nBitte ändern Sie "
                                      "das Ereignis über die Funktion 'Ereignisse verwalten'."));
        QCOMPARE(t.ui.meldungen[2].symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY(t.shell.gestartet.isEmpty());
        QCOMPARE(t.shell.geöffnet, QStringList{dokument});
        // Only the document is remembered as allowed after this round.
        QVERIFY(AnwendungErlaubt(t.p, dokument));
        QVERIFY(!AnwendungErlaubt(t.p, skript));

        // Eine Stunde später: das Dokument öffnet ohne Frage, das Programm
        // startet nach dem Ja mit leerer Argumentliste.
        t.uhr.vorstellen(3600);
        t.ui.meldungen.clear();
        t.ui.antworten = {Antwort::Ja};
        wieHinterlegt();
        QVERIFY(TerminePrüfen(t.p, false, true));
        QCOMPARE(t.ui.meldungen.size(), 1);
        QCOMPARE(t.shell.gestartet.size(), 1);
        QCOMPARE(t.shell.gestartet[0].programm, skript);
        QVERIFY(t.shell.gestartet[0].argumente.isEmpty());
        QCOMPARE(t.shell.geöffnet, (QStringList{dokument, dokument}));
        QVERIFY(AnwendungErlaubt(t.p, skript));
        // The allow check is case-sensitive on the path.
        QVERIFY(!AnwendungErlaubt(t.p, skript.toUpper()));
        QCOMPARE(t.ui.unerwarteteFragen, 0);
    }

    // Ereignisse aus Editor und Prüfung überstehen Speichern und Laden, und
    // die Prüfung danach geht genauso weiter.
    void rundwegDurchIndexdatei()
    {
        TestUmgebung t;
        SkriptFenster f;
        t.p.ereignisse.fenster = &f;
        // A description with " | " and a message text with CRLF are among the values that must
        // come back unchanged from the file.
        EreignisEingabe mitAllem = Eingabe("Konzert | Köln", "24.12.2003 09:00", 5, 1);
        mitAllem.anwendung = QStringLiteral("/usr/bin/true");
        mitAllem.sekunden = 30;
        mitAllem.meldungstext = QStringLiteral("Karten\r\nnicht vergessen");
        QVERIFY(EreignisHinzufügen(t.p, mitAllem));
        QVERIFY(EreignisHinzufügen(t.p, Eingabe("vorbei", "1.1.2003 10:00")));
        QVERIFY(EreignisHinzufügen(t.p, Eingabe("ohne", QString())));
        // The check runs before saving, so erledigt marks it set are part of what is written and
        // compared.
        QVERIFY(TerminePrüfen(t.p, true, true));

        IndexOptionen optionen;
        IndexOptionenStandard(optionen, t.p.konstanten);
        t.p.index.IndexGeladen = true;
        t.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        IndexDateiAnbindung a {optionen, t.p.ereignisse};
        const QString pfad = t.pfad(QStringLiteral("termine.kdx"));
        // Saving writes the events through the binding a into termine.kdx.
        QCOMPARE(DateiSpeichern(t.p, a, pfad, false), SpeicherErgebnis::Gespeichert);

        TestUmgebung t2;
        IndexOptionen optionen2;
        IndexDateiAnbindung b {optionen2, t2.p.ereignisse};
        t2.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        // A fresh environment loads the file and must end up with the same three entries.
        QVERIFY(DateiLaden(t2.p, b, pfad, false, false));
        QCOMPARE(t2.p.ereignisse.EreignisAnzahl, 3);
        for (qint32 i = 1; i <= 3; ++i)
            QCOMPARE(t2.p.ereignisse.Ereignisse[i], t.p.ereignisse.Ereignisse[i]);

        // Both clocks advance 40 days to 02.02.2004 10:00, and both checks must change the entries
        // in the same way. Monthly from 24.12.2003 09:00, 24.01 has passed, so entry 1 is marked
        // with 24.02.2004 09:00.
        t.uhr.vorstellen(40 * 86400);
        t2.uhr.vorstellen(40 * 86400);
        QVERIFY(TerminePrüfen(t.p, true, false));
        QVERIFY(TerminePrüfen(t2.p, true, false));
        for (qint32 i = 1; i <= 3; ++i)
            QCOMPARE(t2.p.ereignisse.Ereignisse[i], t.p.ereignisse.Ereignisse[i]);
        QCOMPARE(t2.p.ereignisse.Ereignisse[1].strZeitBenachrichtigenErledigt, QStringLiteral("24.02.2004 09:00:00"));
    }
};

QTEST_GUILESS_MAIN(tst_Termine)
#include "tst_Termine.moc"
