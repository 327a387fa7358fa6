// Jede Zahl der Einstellungen hat den Bereich, den ihr Dialog zulässt (wo
// keiner sie setzt: den das Programm selbst schreibt). Gelesen wird nur, was
// darin liegt; was außerhalb liegt, bekommt den Standard und eine Zeile im
// Protokoll. Jede Zahl kommt unter ihrem eigenen Namen zurück.
#include "common/Einstellungen.h"
#include "common/Konstanten.h"
#include "common/Protokoll.h"
#include "settings/EinstellungenZeilen.h"
#include "support/Dateihilfen.h"
#include "support/TestUmgebung.h"

#include <QtTest>

// Qt test object whose private slots QtTest runs in turn; zahlenBleibenImBereich_data supplies one
// row per case to zahlenBleibenImBereich, and the other two slots walk the whole settings table.
class tst_EinstellungenBereiche : public QObject {
    Q_OBJECT

private slots:
    // Jede Zahl hat ihren Bereich, kein Text einen, und jeder Standard liegt
    // in seinem: sonst bekäme er ihn bei jedem Start und schriebe es ins Protokoll.
    void jedeZahlHatIhrenBereich()
    {
        // A definition counts as a number exactly when its variable is not a pointer to a QString
        // member of EinstellungenZustand.
        for (const EinstellungDefinition& d : EinstellungenTabelle()) {
            const QString name = QString::fromUtf16(d.wert);
            const bool zahl = !std::holds_alternative<QString EinstellungenZustand::*>(d.variable);
            // The check fails both ways: a number without a range and a text with one are both
            // errors, and the setting's name is the failure message.
            QVERIFY2(d.bereich.has_value() == zahl, qPrintable(name));
            // The default is computed from TestKonstanten, the same constants the other tests use.
            if (zahl)
                QVERIFY2(d.bereich->enthält(Standard(d, TestKonstanten()).toLongLong()), qPrintable(name));
        }
    }

    // Jede Zahl für sich, die übrigen auf ihrem Standard: so fällt auch auf,
    // wenn zwei Werte ihre Namen tauschen, die nur 0 oder 1 halten können.
    void jedeZahlUnterIhremNamen()
    {
        TestUmgebung u;
        // Constants must be initialised before any default is computed from them.
        KonstantenInitialisieren(u.p.konstanten);
        EinstellungenZustand& e = u.p.einstellungen;
        const auto t = EinstellungenTabelle();
        // Puts every numeric setting, list flags included, back on its default in memory.
        const auto alleAufStandard = [&] {
            for (const EinstellungDefinition& d : t)
                if (d.bereich)
                    ZahlSetzen(EinstellungVariable(e, d), Standard(d, u.p.konstanten).toLongLong());
        };
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Texts have no range, and list flags are skipped both as the value under test and in
            // the check below.
            if (!t[i].bereich || IstListenFlag(t[i]))
                continue;
            // The replacement value comes from AndereZahl, given the definition, the constants and
            // the index i.
            const qint64 anders = AndereZahl(t[i], u.p.konstanten, i);
            // Reset, change one, save, reset, read: because everything is reset again before
            // reading, a value can only match afterwards if EinstellungenLesen took it from the
            // store under its own name. If two 0/1 flags had swapped names, the changed one would
            // come back as its default and the other as the changed value.
            alleAufStandard();
            ZahlSetzen(EinstellungVariable(e, t[i]), anders);
            EinstellungenSpeichern(u.p);
            alleAufStandard();
            EinstellungenLesen(u.p);
            for (const EinstellungDefinition& d : t) {
                if (!d.bereich || IstListenFlag(d))
                    continue;
                // Comparing addresses picks out the entry under test; only it expects anders, and
                // every other number must come back as its default.
                const qint64 soll = &d == &t[i] ? anders : Standard(d, u.p.konstanten).toLongLong();
                // The failure message names the changed setting, an arrow, then the one that came
                // back wrong.
                QVERIFY2(Wert(e, d).toLongLong() == soll,
                    qPrintable(QString::fromUtf16(t[i].wert) + QStringLiteral(" → ") + QString::fromUtf16(d.wert)));
            }
        }
    }

    // Eine Zahl aus der Datei außerhalb des Bereichs, den ihr Dialog zulässt
    // (wo keiner sie setzt: den das Programm selbst schreibt), bekommt ihren
    // Standard und eine Zeile im Protokoll; an beiden Enden gilt sie, wie sie ist.
    void zahlenBleibenImBereich_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RegistryWert>("gespeichert");
        QTest::addColumn<bool>("rechner"); // aus HKEY_LOCAL_MACHINE
        QTest::addColumn<qint64>("gilt");
        QTest::addColumn<QString>("protokoll"); // ohne die Zeit; leer: keine Zeile
        // z packs a signed number into the 32-bit word the store keeps. Through qint32 then
        // quint32, -128 is written as 0xFFFFFF80, so negative values are stored as their
        // two's-complement pattern.
        const auto z = [](qint64 n) { return RegistryWert::Zahl(quint32(qint32(n))); };
        // Builds the expected log text for a rejected value: name, the value as it appears in the
        // message, lower and upper bound, then the default. The value is passed as text because
        // non-numbers appear as 'keine Zahl'.
        const auto nicht = [](const QString& name, const QString& wert, qint64 unten, qint64 oben, qint64 standard) {
            return QStringLiteral("EinstellungenLesen: Der Wert '%1' (%2) liegt nicht zwischen %3 und %4; es gilt der "
                                  "Standard %5.")
                .arg(name, wert)
                .arg(unten)
                .arg(oben)
                .arg(standard);
        };
        // Adds one row; an empty log text means no log line is expected, and rechner defaults to
        // false, i.e. HKEY_CURRENT_USER.
        const auto zeile = [&](const char* titel, const QString& name, const RegistryWert& w, qint64 gilt,
                               const QString& protokoll = {}, bool rechner = false) {
            QTest::newRow(titel) << name << w << rechner << gilt << protokoll;
        };
        // All 32 bits set; the expected messages show it read back as -1.
        const RegistryWert ffff = RegistryWert::Zahl(0xFFFFFFFFu);

        // Die Sicherungskopien: -1 Tage löschte jede Kopie beim nächsten Speichern.
        const QString behalten = QStringLiteral("BackupsSpeichernKopienBehalten");
        // Spelled out once in full so the message format itself is pinned, not only the helper
        // that builds it.
        zeile("Behalten ffffffff", behalten, ffff, 5,
            QStringLiteral("EinstellungenLesen: Der Wert 'BackupsSpeichernKopienBehalten' (-1) liegt nicht zwischen "
                           "1 und 366; es gilt der Standard 5."));
        // The same case stored under HKEY_LOCAL_MACHINE must be rejected the same way.
        zeile("Behalten ffffffff unter HKLM", behalten, ffff, 5, nicht(behalten, "-1", 1, 366, 5), true);
        // Both bounds are inclusive: 1 and 366 are kept, 0 and 367 fall back to 5.
        zeile("Behalten 0", behalten, z(0), 5, nicht(behalten, "0", 1, 366, 5));
        zeile("Behalten 1", behalten, z(1), 1);
        zeile("Behalten 366", behalten, z(366), 366);
        zeile("Behalten 367", behalten, z(367), 5, nicht(behalten, "367", 1, 366, 5));
        const QString intervall = QStringLiteral("BackupsSpeichernIntervall");
        zeile("Intervall ffffffff", intervall, ffff, 12, nicht(intervall, "-1", 1, 1000, 12));
        zeile("Intervall 0", intervall, z(0), 12, nicht(intervall, "0", 1, 1000, 12));
        zeile("Intervall 1", intervall, z(1), 1);
        // The text "1.000" must be read as 1000, the upper bound, so text with a thousands
        // separator is accepted.
        zeile("Intervall 1000 als Text", intervall, RegistryWert::Text(QStringLiteral("1.000")), 1000);
        zeile("Intervall 1001", intervall, z(1001), 12, nicht(intervall, "1001", 1, 1000, 12));
        const QString autosave = QStringLiteral("RegelmäßigSpeichernAlle");
        // Here the lower bound and the default are both 0.
        zeile("Autosave ffffffff", autosave, ffff, 0, nicht(autosave, "-1", 0, 1000, 0));
        zeile("Autosave 0", autosave, z(0), 0);
        zeile("Autosave 1000", autosave, z(1000), 1000);
        zeile("Autosave 1001", autosave, z(1001), 0, nicht(autosave, "1001", 0, 1000, 0));
        // Wie groß ein TAG wächst und wie weit gesucht wird.
        const QString prozent = QStringLiteral("TAGsProzentHinzufügen");
        zeile("Prozent ffffffff", prozent, ffff, 25, nicht(prozent, "-1", 0, 100, 25));
        zeile("Prozent 0", prozent, z(0), 0);
        zeile("Prozent 100", prozent, z(100), 100);
        zeile("Prozent 101", prozent, z(101), 25, nicht(prozent, "101", 0, 100, 25));
        const QString bytes = QStringLiteral("TAGsBytesSuchen");
        // The upper bound is the largest qint32; 0x7FFFFFFF is kept as it is.
        zeile("Bytes ffffffff", bytes, ffff, 102400, nicht(bytes, "-1", 0, 2147483647, 102400));
        zeile("Bytes 0", bytes, z(0), 0);
        zeile("Bytes 7fffffff", bytes, RegistryWert::Zahl(0x7FFFFFFFu), 2147483647);
        // 2147483648 fits no signed 32-bit word and can only be stored as text; it is rejected and
        // the message shows its digits.
        zeile("Bytes über 32 Bit als Text", bytes, RegistryWert::Text(QStringLiteral("2147483648")), 102400,
            nicht(bytes, "2147483648", 0, 2147483647, 102400));
        // Der Player, die Tipps, die Listen der Dialoge, die Schrift.
        const QString lautstärke = QStringLiteral("WinampLautstärke");
        zeile("Lautstärke ffffffff", lautstärke, ffff, 128, nicht(lautstärke, "-1", 0, 255, 128));
        zeile("Lautstärke 0", lautstärke, z(0), 0);
        zeile("Lautstärke 255", lautstärke, z(255), 255);
        // 70000 is out of range for a 0 to 255 value; the row title notes it needs more than 16
        // bits.
        zeile("Lautstärke 70000, mehr als 16 Bit", lautstärke, z(70000), 128, nicht(lautstärke, "70000", 0, 255, 128));
        const QString balance = QStringLiteral("WinampBalance");
        // -128 is stored as 0xFFFFFF80 and must be read back signed to land just below -127.
        zeile("Balance -128", balance, z(-128), 0, nicht(balance, "-128", -127, 127, 0));
        zeile("Balance -127", balance, z(-127), -127);
        zeile("Balance 127", balance, z(127), 127);
        zeile("Balance 5000 als Text", balance, RegistryWert::Text(QStringLiteral("5000")), 0,
            nicht(balance, "5000", -127, 127, 0));
        const QString tipps = QStringLiteral("TippsAktueller");
        zeile("Tipp ffffffff", tipps, ffff, 1, nicht(tipps, "-1", 0, 26, 1));
        zeile("Tipp 0", tipps, z(0), 0);
        zeile("Tipp 26", tipps, z(26), 26);
        zeile("Tipp 27", tipps, z(27), 1, nicht(tipps, "27", 0, 26, 1));
        // Settings with a few fixed choices: one past the highest choice falls back, the highest
        // itself is kept.
        zeile("Beenden 4", QStringLiteral("BeendenReaktion"), z(4), 0,
            nicht(QStringLiteral("BeendenReaktion"), "4", 0, 3, 0));
        zeile("Beenden 3", QStringLiteral("BeendenReaktion"), z(3), 3);
        zeile("Doppelklick 5", QStringLiteral("BeiDoppelklick"), z(5), 0,
            nicht(QStringLiteral("BeiDoppelklick"), "5", 0, 4, 0));
        zeile("Ersetzen 5", QStringLiteral("KopierenÜberschreiben"), z(5), 0,
            nicht(QStringLiteral("KopierenÜberschreiben"), "5", 0, 4, 0));
        zeile("Exportformat 3", QStringLiteral("ExportModus"), z(3), 0, nicht(QStringLiteral("ExportModus"), "3", 0, 2, 0));
        // Here the default 2 equals the upper bound.
        zeile("AutoDJ-Einheit 3", QStringLiteral("AutoDJAuslassenGröße"), z(3), 2,
            nicht(QStringLiteral("AutoDJAuslassenGröße"), "3", 0, 2, 2));
        const QString schrift = QStringLiteral("lngEinstellungenListeFontSize");
        zeile("Schrift 0", schrift, z(0), 8, nicht(schrift, "0", 1, 512, 8));
        zeile("Schrift 512", schrift, z(512), 512);
        zeile("Schrift 513", schrift, z(513), 8, nicht(schrift, "513", 1, 512, 8));
        // Der Platz des Fensters in Twips.
        const QString breite = QStringLiteral("FensterWidth");
        // 491506 is one past the upper bound of 491505.
        zeile("Breite breiter als jeder Bildschirm", breite, z(491506), 0, nicht(breite, "491506", 0, 491505, 0));
        zeile("Breite ffffffff", breite, ffff, 0, nicht(breite, "-1", 0, 491505, 0));
        // The lower bound of the left edge mirrors the upper one, -491505.
        zeile("links -491505", QStringLiteral("FensterLeft"), z(-491505), -491505);
        zeile("links -491506", QStringLiteral("FensterLeft"), z(-491506), 0,
            nicht(QStringLiteral("FensterLeft"), "-491506", -491505, 491505, 0));
        // Kästchen und Flags.
        zeile("Kästchen ffffffff", QStringLiteral("StartBildschirm"), ffff, 1,
            nicht(QStringLiteral("StartBildschirm"), "-1", 0, 1, 1));
        zeile("Kästchen 2", QStringLiteral("SperreAktiv"), z(2), 0, nicht(QStringLiteral("SperreAktiv"), "2", 0, 1, 0));
        // A value that is neither number nor text logs 'keine Zahl' instead of a number.
        zeile("Kästchen als anderer Typ", QStringLiteral("StartBildschirm"),
            RegistryWert { RegistryWert::Typ::Anderer, QStringLiteral("hex:01,00"), 0 }, 1,
            nicht(QStringLiteral("StartBildschirm"), "keine Zahl", 0, 1, 1));
        // Text that is not a number is treated the same way.
        zeile("Kästchen mit Buchstaben", QStringLiteral("StartBildschirm"), RegistryWert::Text(QStringLiteral("abc")),
            1, nicht(QStringLiteral("StartBildschirm"), "keine Zahl", 0, 1, 1));
        zeile("Schrift fett -1", QStringLiteral("ListeFontBold"), ffff, 0,
            nicht(QStringLiteral("ListeFontBold"), "-1", 0, 1, 0));
        zeile("Start ffffffff", QStringLiteral("Start"), ffff, 0, nicht(QStringLiteral("Start"), "-1", 0, 32767, 0));
        zeile("Genre-Flag 2", QStringLiteral("GenreBevorzugteLeer"), z(2), 1,
            nicht(QStringLiteral("GenreBevorzugteLeer"), "2", 0, 1, 1));
        // Farben: eine aus dem Farbdialog oder eine Systemfarbe.
        const QString farbe = QStringLiteral("FarbeListen");
        // The expected default for FarbeListen is the one in entry 1 of TestKonstanten's colour
        // profiles, taken through qint32 so it matches the signed value read back.
        const qint64 profil = qint32(TestKonstanten().FarbProfile[1].FarbeListen);
        // 0xFFFFFF, the highest plain colour, is kept.
        zeile("Farbe &H00FFFFFF", farbe, z(0xFFFFFF), 0xFFFFFF);
        // 0x1000000 is rejected with a separate message, "ist keine Farbe", which names no bounds.
        zeile("Farbe &H01000000", farbe, z(0x1000000), profil,
            QStringLiteral("EinstellungenLesen: Der Wert 'FarbeListen' (16777216) ist keine Farbe; es gilt der "
                           "Standard %1.")
                .arg(profil));
        // 0x800000FF is kept as a system colour and compared as a signed qint32; 0x80000100 is
        // rejected, and its message shows the value as a signed number.
        zeile("Systemfarbe &H800000FF", farbe, RegistryWert::Zahl(0x800000FFu), qint32(0x800000FFu));
        zeile("Systemfarbe &H80000100", farbe, RegistryWert::Zahl(0x80000100u), profil,
            QStringLiteral("EinstellungenLesen: Der Wert 'FarbeListen' (%1) ist keine Farbe; es gilt der Standard %2.")
                .arg(qint32(0x80000100u))
                .arg(profil));
    }
    void zahlenBleibenImBereich()
    {
        QFETCH(QString, name);
        QFETCH(RegistryWert, gespeichert);
        QFETCH(bool, rechner);
        QFETCH(qint64, gilt);
        QFETCH(QString, protokoll);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        // Logging is switched on through ProtokollStatus before reading, which the expected log
        // lines rely on.
        u.p.protokoll.ProtokollStatus = 1;
        EinstellungenZustand& e = u.p.einstellungen;
        const quint32 wurzel = rechner ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        // For HKLM rows a Start value of 23 is stored there too; it lies inside Start's range of 0
        // to 32767 and so adds no log line of its own.
        if (rechner)
            Speichern(e.registry, wurzel, QStringLiteral("Start"), RegistryWert::Zahl(23));
        Speichern(e.registry, wurzel, name, gespeichert);
        EinstellungenLesen(u.p);
        // The in-memory value is looked up by the setting's name, the same name it was stored
        // under.
        QCOMPARE(Wert(e, name).toLongLong(), gilt);
        const QString log = u.pfad(QStringLiteral("log.txt"));
        // No log expected means the file must not exist at all; on failure its content is the
        // message.
        if (protokoll.isEmpty())
            QVERIFY2(!QFile::exists(log), Lesen(log).constData());
        else
            QCOMPARE(QString::fromUtf8(Lesen(log)), protokoll + QStringLiteral(" 24.12.2003 10:00:00\r\n"));
    }

};

// Runs the tests without a GUI; the moc include below is needed because a Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(tst_EinstellungenBereiche)
#include "tst_EinstellungenBereiche.moc"
