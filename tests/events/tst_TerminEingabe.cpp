// Die Entscheidungen des Ereignis-Editors und der Datumswahl ohne Fenster:
// Prüfung der Eingaben mit ihren Meldungen, Wiederholungsliste, Felder eines
// gespeicherten Ereignisses, Monatsraster, Tagesfarben und der Tagesklick.
#include "events/TerminEingabe.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// A valid input set. Its reminder, 24.12.2004 18:00, lies after the fixed clock in pruefen, so no
// past-reminder question is asked there. wiederkehrendPosition 3 is list position 3.
EditorFelder Gültig()
{
    EditorFelder f;
    f.beschreibung = QStringLiteral("Konzert");
    f.datum = QStringLiteral("24.12.2004");
    f.benachrichtigen = true;
    f.datumBenachrichtigen = QStringLiteral("24.12.2004 18:00:00");
    f.wiederkehrendPosition = 3;
    return f;
}

}  // namespace

class tst_TerminEingabe : public QObject {
    Q_OBJECT

private slots:
    // sekunden and intervall are the values expected in the result when the input passes. The
    // all-valid row shows the defaults for empty fields: 0 seconds and interval 1.
    void pruefen_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("sekunden");
        QTest::addColumn<int>("intervall");
        const QString dauerFehler = QStringLiteral("Bitte geben Sie eine gültige Benachrichtigungs-Dauer ein.");
        const QString dauerBereich
            = QStringLiteral("Bitte geben Sie eine gültige Benachrichtigungs-Dauer zwischen 1 und 32.767 ein.");
        const QString zahl = QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Wiederkehrend-Intervall' ein.");
        QTest::newRow("alles gültig") << "" << "" << "" << 0 << 1;
        QTest::newRow("Beschreibung leer") << "beschreibung" << "" << "Bitte geben Sie eine Beschreibung ein." << 0 << 0;
        // Only an empty description is refused; one made of spaces passes without a message.
        QTest::newRow("Beschreibung aus Leerzeichen") << "beschreibung" << "   " << "" << 0 << 1;
        QTest::newRow("Datum ungültig") << "datum" << "31.02.2004" << "Bitte geben Sie ein gültiges Datum ein." << 0 << 0;
        // An empty date passes, while an impossible date such as 31.02 is refused.
        QTest::newRow("Datum leer") << "datum" << "" << "" << 0 << 1;
        QTest::newRow("Erinnerung ungültig")
            << "datumBenachrichtigen" << "morgen" << "Bitte geben Sie ein gültiges Benachrichtigungs-Datum ein." << 0
            << 0;
        QTest::newRow("Sekunden leer") << "dauer" << "" << "" << 0 << 1;
        // The accepted range is 1 to 32767. 32767,5 rounds to 32768 and so falls outside it, which
        // is why it gets the range message, not the format message.
        QTest::newRow("Sekunden 0") << "dauer" << "0" << dauerBereich << 0 << 0;
        QTest::newRow("Sekunden -5") << "dauer" << "-5" << dauerBereich << 0 << 0;
        QTest::newRow("Sekunden 32767") << "dauer" << "32767" << "" << 32767 << 1;
        QTest::newRow("Sekunden 32768") << "dauer" << "32768" << dauerBereich << 0 << 0;
        QTest::newRow("Sekunden 32767,5 rundet über") << "dauer" << "32767,5" << dauerBereich << 0 << 0;
        QTest::newRow("Sekunden abc") << "dauer" << "abc" << dauerFehler << 0 << 0;
        // Comma decimals are read, and ties round to even: 1,5 gives 2 and 2,5 gives 2 as well.
        QTest::newRow("Sekunden 1,5") << "dauer" << "1,5" << "" << 2 << 1;
        QTest::newRow("Sekunden 2,5") << "dauer" << "2,5" << "" << 2 << 1;
        QTest::newRow("Intervall leer") << "intervall" << "" << "" << 0 << 1;
        // The interval is not range-checked like the duration. 0 and -3 are kept, 100000 falls
        // back to 1, and 2,5 rounds to 2; only text that is no number is refused.
        QTest::newRow("Intervall 0") << "intervall" << "0" << "" << 0 << 0;
        QTest::newRow("Intervall -3") << "intervall" << "-3" << "" << 0 << -3;
        QTest::newRow("Intervall 100000") << "intervall" << "100000" << "" << 0 << 1;
        QTest::newRow("Intervall 2,5") << "intervall" << "2,5" << "" << 0 << 2;
        QTest::newRow("Intervall x") << "intervall" << "x" << zahl << 0 << 0;
        // With recurrence off (position 0), a non-number interval is ignored and the result holds
        // 1.
        QTest::newRow("Intervall x bei Aus") << "aus" << "x" << "" << 0 << 1;
        // Der Rahmen ist versteckt, die Dauer hält das Speichern trotzdem auf.
        QTest::newRow("Dauer im versteckten Rahmen") << "ohneErinnerung" << "abc" << dauerFehler << 0 << 0;
        // With the reminder off, an empty duration and an unreadable reminder date both pass.
        QTest::newRow("ohne Erinnerung ist ihr Datum egal") << "ohneErinnerung" << "" << "" << 0 << 1;
    }
    void pruefen()
    {
        QFETCH(QString, feld);
        QFETCH(QString, wert);
        QFETCH(QString, meldung);
        QFETCH(int, sekunden);
        QFETCH(int, intervall);
        // Clock fixed at 1.12.2004 12:00, well before the reminder in Gültig.
        TestUmgebung t(QDateTime(QDate(2004, 12, 1), QTime(12, 0)));
        EditorFelder f = Gültig();
        if (feld == u"beschreibung")
            f.beschreibung = wert;
        else if (feld == u"datum")
            f.datum = wert;
        else if (feld == u"datumBenachrichtigen")
            f.datumBenachrichtigen = wert;
        else if (feld == u"dauer")
            f.dauer = wert;
        else if (feld == u"intervall")
            f.intervall = wert;
        else if (feld == u"aus") {
            f.wiederkehrendPosition = 0;
            f.intervall = wert;
        } else if (feld == u"ohneErinnerung") {
            f.benachrichtigen = false;
            f.datumBenachrichtigen = QStringLiteral("kein Datum");
            f.dauer = wert;
        }
        const std::optional<EreignisEingabe> e = EditorFelderPrüfen(t.p, f);
        QCOMPARE(t.ui.meldungsTexte(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
        // A result exists exactly when no message was shown; every refusal in this table comes
        // with one message.
        QCOMPARE(e.has_value(), meldung.isEmpty());
        if (!e)
            return;
        QCOMPARE(e->sekunden, qint16(sekunden));
        QCOMPARE(e->intervall, qint16(intervall));
        // Position 3 maps to code 3; in this table the position is only ever 3 or 0.
        QCOMPARE(e->wiederkehrendCode, qint16(f.wiederkehrendPosition == 3 ? 3 : 0));
        QCOMPARE(e->benachrichtigen, qint16(f.benachrichtigen ? 1 : 0));
        QCOMPARE(e->beschreibung, f.beschreibung);
    }

    // Eine vergangene erste Erinnerung fragt; Nein hält das Speichern auf.
    void vergangeneErinnerungFragt()
    {
        // The clock is one minute past the reminder. The first call's Nein refuses the input, the
        // second call's Ja accepts it, and the two questions are the only messages.
        TestUmgebung t(QDateTime(QDate(2004, 12, 24), QTime(18, 1)));
        t.ui.antworten = {Antwort::Nein, Antwort::Ja};
        QVERIFY(!EditorFelderPrüfen(t.p, Gültig()));
        QVERIFY(EditorFelderPrüfen(t.p, Gültig()));
        QCOMPARE(t.ui.meldungen.size(), 2);
        QCOMPARE(t.ui.meldungen[0].text,
                 QStringLiteral("Die erste angegebene Benachrichtigungs-Zeit ist bereits vorbei.\nEine "
                                "Benachrichtigung für den ersten angegebenen Termin kann somit nicht erfolgen.\n\n"
                                "Möchten Sie trotzdem weitermachen?"));
        QCOMPARE(t.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(t.ui.unerwarteteFragen, 0);
    }

    void wiederkehrendListe()
    {
        // Unknown units, including uppercase "M", map to position 0, so the lookup is
        // case-sensitive.
        const QList<std::pair<QString, int>> fälle {{"", 0}, {"n", 1}, {"h", 2}, {"d", 3}, {"m", 4},
                                                     {"y", 5}, {"x", 0}, {"M", 0}};
        for (const auto& [einheit, position] : fälle) {
            QCOMPARE(WiederkehrendPosition(einheit), position);
            // Hin und zurück: die Position gibt den Code, der Code die Einheit.
            if (position > 0)
                QCOMPARE(WiederkehrendEinheit(WiederkehrendCode(position)), einheit);
        }
        // Positions 4 and 5 map to codes 5 and 6, so code 4 is skipped; positions 1 to 3 keep
        // their number as code.
        QCOMPARE(WiederkehrendCode(4), qint16(5));
        QCOMPARE(WiederkehrendCode(5), qint16(6));
        QCOMPARE(WiederkehrendCode(0), qint16(0));
        // Six entries: the off position 0 plus the five units.
        QCOMPARE(WiederkehrendListe().size(), 6);
    }

    // Was nicht passt, zeigt der Editor in sicherer Form.
    void felderEinesEreignisses()
    {
        TestUmgebung t;
        EreignisEintrag e;
        e.strBeschreibung = QStringLiteral("Buch");
        e.strZeit = QStringLiteral("1.2.2003 8:05");
        e.intBenachrichtigen = 1;
        e.strZeitBenachrichtigen = QStringLiteral("kaputt");
        e.strWiederkehrend = QStringLiteral("q");
        e.intWiederkehrend = 4;
        e.intBenachrichtingenDauer = -2;
        t.p.ereignisse.Ereignisse[EreignisAnfügen(t.p.ereignisse)] = e;
        EditorFelder f = EreignisFelder(t.p, 1);
        // The date itself is passed through as stored, unformatted.
        QCOMPARE(f.datum, QStringLiteral("1.2.2003 8:05"));
        QCOMPARE(f.datumBenachrichtigen, QStringLiteral("01.02.2003 08:05:00"));
        QCOMPARE(f.wiederkehrendPosition, 0);
        QCOMPARE(f.intervall, QString());
        QCOMPARE(f.dauer, QString());
        t.p.ereignisse.Ereignisse[1].strZeit.clear();
        t.p.ereignisse.Ereignisse[1].strWiederkehrend = QStringLiteral("y");
        t.p.ereignisse.Ereignisse[1].intBenachrichtingenDauer = 7;
        f = EreignisFelder(t.p, 1);
        // With the date cleared, the reminder falls back to the test clock's current time, and
        // unit "y" selects position 5.
        QCOMPARE(f.datumBenachrichtigen, QStringLiteral("24.12.2003 10:00:00"));
        QCOMPARE(f.wiederkehrendPosition, 5);
        QCOMPARE(f.intervall, QStringLiteral("4"));
        QCOMPARE(f.dauer, QStringLiteral("7"));
        QCOMPARE(NeuesEreignisFelder(t.p).datum, QStringLiteral("24.12.2003"));
        QCOMPARE(NeuesEreignisFelder(t.p).kategorie, QStringLiteral("Erinnerung"));
    }

    void erinnerungAusTermin()
    {
        // An empty reminder is made from the date at 00:00:00. A given reminder is kept unchanged,
        // both empty give an empty result, and an unreadable date is returned as is.
        QCOMPARE(ErinnerungAusTermin("24.12.2004", ""), QStringLiteral("24.12.2004 00:00:00"));
        QCOMPARE(ErinnerungAusTermin("24.12.2004", "1.1.2005"), QStringLiteral("1.1.2005"));
        QCOMPARE(ErinnerungAusTermin("", ""), QString());
        QCOMPARE(ErinnerungAusTermin("bald", ""), QStringLiteral("bald"));
    }

    // versatz counts cells before the 1st, with Monday as 0; 1 February 2004 was a Sunday, hence
    // 6. The row count is (versatz + tage) rounded up to whole weeks: 6+29=35 gives 5, 6+31=37
    // gives 6, 0+28 gives 4.
    void monatsraster_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("versatz");
        QTest::addColumn<int>("tage");
        QTest::addColumn<int>("zeilen");
        QTest::newRow("Februar 2004, Schaltjahr") << 2004 << 2 << 6 << 29 << 5;
        QTest::newRow("Februar 2005") << 2005 << 2 << 1 << 28 << 5;
        QTest::newRow("August 2004 beginnt sonntags") << 2004 << 8 << 6 << 31 << 6;
        QTest::newRow("März 2004 beginnt montags") << 2004 << 3 << 0 << 31 << 5;
        QTest::newRow("Februar 2010 passt in vier Zeilen") << 2010 << 2 << 0 << 28 << 4;
    }
    void monatsraster()
    {
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(int, versatz);
        QFETCH(int, tage);
        QFETCH(int, zeilen);
        const MonatsRaster r = MonatsRasterBerechnen(jahr, monat);
        QCOMPARE(r.versatz, versatz);
        QCOMPARE(r.tage, tage);
        QCOMPARE(r.Zeilen(), zeilen);
        QVERIFY(r.Zeilen() <= 6);
        // TagVon turns a cell index into a day number and returns 0 for cells before or after the
        // month.
        QCOMPARE(r.TagVon(versatz), 1);
        QCOMPARE(r.TagVon(versatz + tage - 1), tage);
        QCOMPARE(r.TagVon(versatz + tage), 0);
        if (versatz > 0)
            QCOMPARE(r.TagVon(versatz - 1), 0);
        // Jeder Tag steht in der Spalte seines Wochentags.
        for (int i = versatz; i < versatz + tage; ++i)
            QCOMPARE(QDate(jahr, monat, r.TagVon(i)).dayOfWeek(), i % 7 + 1);
    }

    void tagesfarben()
    {
        const QDate heute(2004, 8, 7); // ein Samstag
        // Today wins over the weekend colour, since 7.8.2004 is itself a Saturday; 8 and 14 August
        // are weekend days, 9 to 13 are workdays.
        QCOMPARE(TagFarbeVon(heute, heute), TagFarbe::Heute);
        QCOMPARE(TagFarbeVon(QDate(2004, 8, 8), heute), TagFarbe::Wochenende);
        QCOMPARE(TagFarbeVon(QDate(2004, 8, 14), heute), TagFarbe::Wochenende);
        QCOMPARE(TagFarbeVon(QDate(2004, 8, 9), heute), TagFarbe::Werktag);
        QCOMPARE(TagFarbeVon(QDate(2004, 8, 13), heute), TagFarbe::Werktag);
    }

    void tagGewaehlt()
    {
        // The time of the previous value is kept. A date without a time gets 00:00:00, and an
        // unreadable or empty previous value gives the date alone, always zero-padded.
        QCOMPARE(TagGewählt(5, 1, 2005, "24.12.2004 18:30:00"), QStringLiteral("05.01.2005 18:30:00"));
        QCOMPARE(TagGewählt(5, 1, 2005, "24.12.2004"), QStringLiteral("05.01.2005 00:00:00"));
        QCOMPARE(TagGewählt(5, 1, 2005, "kein Datum"), QStringLiteral("05.01.2005"));
        QCOMPARE(TagGewählt(31, 8, 2004, ""), QStringLiteral("31.08.2004"));
    }

    void listen()
    {
        const QStringList monate = MonatsListe();
        QCOMPARE(monate.size(), 12);
        QCOMPARE(monate.first(), QStringLiteral("01 Januar"));
        QCOMPARE(monate[2], QStringLiteral("03 März"));
        QCOMPARE(monate.last(), QStringLiteral("12 Dezember"));
        // The year list spans ten years either side of the given year: 1994 to 2014, 21 entries.
        const QStringList jahre = JahresListe(2004);
        QCOMPARE(jahre.size(), 21);
        QCOMPARE(jahre.first(), QStringLiteral("1994"));
        QCOMPARE(jahre.last(), QStringLiteral("2014"));
    }

    void ausblenden()
    {
        // The rest is the duration minus the seconds elapsed since the reminder time: 10, then 9
        // after one second, 0 after ten.
        const QDateTime start(QDate(2004, 12, 24), QTime(18, 0, 0));
        QCOMPARE(AusblendenRest("24.12.2004 18:00:00", "10", start), 10);
        QCOMPARE(AusblendenRest("24.12.2004 18:00:00", "10", start.addSecs(1)), 9);
        QCOMPARE(AusblendenRest("24.12.2004 18:00:00", "10", start.addSecs(10)), 0);
        QCOMPARE(AusblendenText(9), QStringLiteral("Dieses Fenster schließt in 9 Sekunden..."));
    }
};

QTEST_GUILESS_MAIN(tst_TerminEingabe)
#include "tst_TerminEingabe.moc"
