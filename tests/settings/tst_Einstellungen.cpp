// Der Einstellungsspeicher: Standards beim ersten Start, Speichern und Lesen
// aller Werte und Listen, die Wahl der Wurzel über "Start", Zurücksetzen,
// Reparaturen, falsche Typen, beschädigte Dateien und das Kennwort der Sperre.
#include "common/Einstellungen.h"
#include "common/Konstanten.h"
#include "common/Protokoll.h"
#include "settings/EinstellungenZeilen.h"
#include "support/Dateihilfen.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

// Returns the whole file, or an empty array if it cannot be opened, so a missing file simply
// compares as empty.
static QByteArray Inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Liste and Texte convert between Feld<QString> and QStringList in both directions, so list
// contents can be built and compared with QCOMPARE.
static Feld<QString> Liste(const QStringList& texte)
{
    Feld<QString> liste;
    for (const QString& t : texte)
        liste.anhängen(t);
    return liste;
}

static QStringList Texte(const Feld<QString>& liste)
{
    return QStringList(liste.begin(), liste.end());
}

class tst_Einstellungen : public QObject {
    Q_OBJECT

private slots:
    // The table has 114 rows. Their names must stay distinct even when case is ignored, which is
    // why they are case-folded into a set that must still hold 114. No two rows may share a
    // variable. The order is fixed at the first row, the last row and "Start" at index 8.
    void tabelle()
    {
        const auto t = EinstellungenTabelle();
        QCOMPARE(t.size(), std::size_t(114));
        QSet<QString> namen;
        for (std::size_t i = 0; i < t.size(); ++i) {
            namen.insert(QString::fromUtf16(t[i].wert).toCaseFolded());
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY2(!(t[i].variable == t[j].variable), qPrintable(QString::fromUtf16(t[i].wert)));
        }
        QCOMPARE(namen.size(), 114);
        QCOMPARE(QStringView(t.front().wert), u"Dateiname");
        QCOMPARE(QStringView(t[8].wert), u"Start");
        QCOMPARE(QStringView(t.back().wert), u"Sperre");
        // Die Flags der Listen: -1 heißt "eingebaute Formate" bzw. "keine Wörter".
        Konstanten k;
        // These are only the table standards. After reading, ersterStart expects 0, 1 and 1, so
        // comparisons against the standard skip the list flags through IstListenFlag.
        QCOMPARE(Standard(Definition(QStringLiteral("AutoTagLeer")), k), QVariant::fromValue(qint16(-1)));
        QCOMPARE(Standard(Definition(QStringLiteral("AutoTagAusschlußLeer")), k), QVariant::fromValue(qint16(-1)));
        QCOMPARE(Standard(Definition(QStringLiteral("GenreBevorzugteLeer")), k), QVariant::fromValue(qint16(1)));
    }

    // Each row gives the players placed in the search path, the player expected to be found, and
    // its add switch. With audacious and vlc both present, audacious is expected. vlc has its own
    // switch, mpv has none, and with no player the path stays empty but the switch is "--enqueue".
    void ersterStart_data()
    {
        QTest::addColumn<QStringList>("player");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<QString>("schalter");
        QTest::newRow("kein Player") << QStringList() << QString() << QStringLiteral("--enqueue");
        QTest::newRow("audacious") << QStringList { QStringLiteral("audacious"), QStringLiteral("vlc") }
                                   << QStringLiteral("audacious") << QStringLiteral("--enqueue");
        QTest::newRow("vlc hat einen anderen Schalter")
            << QStringList { QStringLiteral("vlc") } << QStringLiteral("vlc") << QStringLiteral("--playlist-enqueue");
        QTest::newRow("mpv hat keinen") << QStringList { QStringLiteral("mpv") } << QStringLiteral("mpv") << QString();
    }
    void ersterStart()
    {
        QFETCH(QStringList, player);
        QFETCH(QString, erwartet);
        QFETCH(QString, schalter);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        EinstellungenZustand& e = u.p.einstellungen;
        const QString bin = u.pfad(QStringLiteral("bin"));
        // The search path is only the test's bin directory, so only the programs created here can
        // be found.
        for (const QString& name : player)
            ProgrammAnlegen(bin + QLatin1Char('/') + name);
        e.playerSuche.suchPfad = { bin };

        EinstellungenLesen(u.p);

        // On an empty registry every row must hold its standard. The exceptions are the player
        // path and switch, which depend on the row, and the list flags, which reading sets anew.
        for (const EinstellungDefinition& d : EinstellungenTabelle()) {
            const QString name = QString::fromUtf16(d.wert);
            if (name == u"WinampPfad" || name == u"WinampParameterHinzufügen" || IstListenFlag(d))
                continue;
            QVERIFY2(Wert(e, d) == Standard(d, u.p.konstanten), qPrintable(name));
        }
        QCOMPARE(e.strEinstellungenWinampPfad, erwartet.isEmpty() ? QString() : bin + QLatin1Char('/') + erwartet);
        QCOMPARE(e.strEinstellungenWinampParameterHinzufügen, schalter);
        QCOMPARE(e.intEinstellungenStart, qint16(0));
        QCOMPARE(e.lngEinstellungenListeFontSize, 8);
        // With nothing stored, the formats become the 23 built-in ones and the flag 0. Exclusions
        // and genres each become one empty string with flag 1.
        QCOMPARE(Texte(e.AutoTagFormate), Texte(u.p.konstanten.StandardAutoTagFormate));
        QCOMPARE(e.AutoTagFormate.obergrenze(), 23);
        QCOMPARE(e.AutoTagLeer, qint16(0));
        QCOMPARE(Texte(e.AutoTagAusschlüsse), QStringList { QString() });
        QCOMPARE(e.AutoTagAusschlüsseLeer, qint16(1));
        QCOMPARE(Texte(e.GenreBevorzugte), QStringList { QString() });
        QCOMPARE(e.GenreBevorzugteLeer, qint16(1));
        // Lesen schreibt nichts.
        QVERIFY(!e.registry.schlüsselExistiert(HKEY_CURRENT_USER, QStringLiteral("Software")));
    }

    // The names are table names looked up by Definition. "lngEinstellungenListeFontSize" is passed
    // exactly as it stands.
    void standards_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("standard");
        const auto t = [](const char16_t* s) { return QVariant(QString::fromUtf16(s)); };
        const auto i16 = [](int v) { return QVariant::fromValue(qint16(v)); };
        QTest::newRow("Mp3TagLesen") << QStringLiteral("Mp3TagLesen") << t(u"101");
        QTest::newRow("Hinzufügen-Schalter für Linux")
            << QStringLiteral("WinampParameterHinzufügen") << t(u"--enqueue");
        QTest::newRow("WinampLautstärke") << QStringLiteral("WinampLautstärke") << i16(128);
        QTest::newRow("TAGsBytesSuchen") << QStringLiteral("TAGsBytesSuchen") << QVariant(qint32(102400));
        QTest::newRow("TAGsSoftwareFeldSchreiben")
            << QStringLiteral("TAGsSoftwareFeldSchreiben") << QVariant(qint32(1));
        QTest::newRow("UmbenennenEingabeID3") << QStringLiteral("UmbenennenEingabeID3") << t(u"%Interpret% - %Titel%");
        QTest::newRow("UmbenennenEingabeErsetzenDateiEndung")
            << QStringLiteral("UmbenennenEingabeErsetzenDateiEndung") << t(u"inanderemordner");
        QTest::newRow("AutoDJAuslassenGröße") << QStringLiteral("AutoDJAuslassenGröße") << i16(2);
        QTest::newRow("BackupsSpeichernIntervall") << QStringLiteral("BackupsSpeichernIntervall") << i16(12);
        QTest::newRow("AutomtischSpeichernNurBeiEingaben")
            << QStringLiteral("AutomtischSpeichernNurBeiEingaben") << t(u"1");
        QTest::newRow("ListeFont") << QStringLiteral("ListeFont") << t(u"Tahoma");
        QTest::newRow("Schriftgröße 8,25 wird 8")
            << QStringLiteral("lngEinstellungenListeFontSize") << QVariant(qint32(8));
        QTest::newRow("Systemfarbe 18 aus Profil 1")
            << QStringLiteral("FarbeBeschreibungen") << QVariant(qint32(0x80000012u));
        QTest::newRow("Überschrift-Hintergrund aus Profil 1")
            << QStringLiteral("FarbeÜberschriftHintergrund") << QVariant(qint32(0xB84C00));
        QTest::newRow("Rahmen aus Profil 1") << QStringLiteral("FarbeRahmen") << QVariant(qint32(0xF0DCD0));
        QTest::newRow("FunktionenUnterstreichen") << QStringLiteral("FunktionenUnterstreichen") << i16(0);
        QTest::newRow("öffentlicher CDDB-Server ab Werk") << QStringLiteral("CDDBServer") << t(u"gnudb.gnudb.org");
        QTest::newRow("CDDB-Adresse ist ein Platzhalter") << QStringLiteral("CDDBEmail") << t(CDDBEmailStandard);
    }
    // Checks the value after reading an empty registry and also in a freshly constructed state
    // that was never read. The member initialisers must therefore match the table standards.
    void standards()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, standard);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        EinstellungenLesen(u.p);
        QCOMPARE(Wert(u.p.einstellungen, name), standard);
        // Ein neuer Zustand hat seine Standards schon vor dem ersten Lesen.
        EinstellungenZustand neu;
        QCOMPARE(Wert(neu, name), standard);
    }

    // The registry is bound to a file, so the round trip goes through real file text. A second
    // environment then reads it.
    void allesKommtUnveraendertZurueck()
    {
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        const QString datei = u.pfad(QStringLiteral("config/tabulon/hkcu.reg"));
        EinstellungenZustand& e = u.p.einstellungen;
        e.registry.anDatei(HKEY_CURRENT_USER, datei, false);

        // Jeder Wert anders als sein Standard; Texte anders als jeder andere, mit
        // allem, was maskiert werden muss; Zahlen in ihrem Bereich, über 16 Bit
        // und negativ, wo er es zulässt.
        const auto t = EinstellungenTabelle();
        // Texts contain the row name and index, quotes, a backslash, non-ASCII characters and a
        // newline. Numbers come from AndereZahl. For example, with a range of 0 to 1 and i = 5,
        // schritt is 5 % 2 = 1 and i is odd, so the number is 0 + 1 = 1. If the standard is 1, the
        // number equals oben and becomes unten, which is 0.
        for (std::size_t i = 0; i < t.size(); ++i) {
            const QString name = QString::fromUtf16(t[i].wert);
            const EinstellungsZiel ziel = EinstellungVariable(e, t[i]);
            if (QString* const* text = std::get_if<QString*>(&ziel))
                **text = QStringLiteral("%1 \"Nr.\" %2\\ä€\n").arg(name).arg(i);
            else
                ZahlSetzen(ziel, AndereZahl(t[i], u.p.konstanten, i));
        }
        // Overwrites the text the loop put into Sperre with a real hash made with 1000 iterations.
        // A Sperre that is not a hash is written as empty (see sperreOhneHashSperrtNicht), so the
        // check on it below would fail.
        e.strEinstellungenSperre = KennwortHashBilden(QStringLiteral("Geheim"), 1000);
        // The format list has an empty entry in the middle and a leading backslash. All three
        // flags are 0, so the lists are read back rather than replaced.
        e.AutoTagFormate = Liste({ QStringLiteral("\\%Interpret% - %Titel%"), QString(), QStringLiteral("%Titel%") });
        e.AutoTagLeer = 0;
        e.AutoTagAusschlüsse = Liste({ QStringLiteral("der"), QStringLiteral("die \"das\"") });
        e.AutoTagAusschlüsseLeer = 0;
        e.GenreBevorzugte = Liste({ QStringLiteral("Rock") });
        e.GenreBevorzugteLeer = 0;

        EinstellungenSpeichern(u.p);
        QVERIFY(Inhalt(datei).contains("\n[HKEY_CURRENT_USER\\Software\\tabulon]\n"));
        // FensterTop is negative here, and it is stored as the hex dword of its 32-bit pattern
        // without leading zeros; -1 would appear as ffffffff.
        QVERIFY(e.lngEinstellungenFensterTop < 0);
        QVERIFY(Inhalt(datei).contains(
            "\n\"FensterTop\"=dword:" + QByteArray::number(quint32(e.lngEinstellungenFensterTop), 16) + "\n"));

        // A second environment reads the same file, so the values compared come from the file and
        // not from memory.
        TestUmgebung neu;
        KonstantenInitialisieren(neu.p.konstanten);
        neu.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, datei, false);
        EinstellungenLesen(neu.p);
        for (const EinstellungDefinition& d : t)
            QVERIFY2(Wert(neu.p.einstellungen, d) == Wert(e, d), qPrintable(QString::fromUtf16(d.wert)));
        QVERIFY(SperrePasswortPrüfen(neu.p.einstellungen, QStringLiteral("Geheim")));
        QCOMPARE(Texte(neu.p.einstellungen.AutoTagFormate), Texte(e.AutoTagFormate));
        QCOMPARE(Texte(neu.p.einstellungen.AutoTagAusschlüsse), Texte(e.AutoTagAusschlüsse));
        QCOMPARE(Texte(neu.p.einstellungen.GenreBevorzugte), Texte(e.GenreBevorzugte));
        QCOMPARE(neu.p.einstellungen.AutoTagLeer, qint16(0));
        QCOMPARE(neu.p.einstellungen.AutoTagAusschlüsseLeer, qint16(0));
        QCOMPARE(neu.p.einstellungen.GenreBevorzugteLeer, qint16(0));
    }

    // In hkcuStart, -1 means HKCU has no Start value. In hklmStart, -2 means HKLM has no values at
    // all. The rows show the choice: a nonzero HKCU Start wins. Otherwise HKLM is used when its
    // Start is nonzero, and HKCU in every other case.
    void startWaehltDieWurzel_data()
    {
        QTest::addColumn<int>("hkcuStart"); // -1: kein Wert
        QTest::addColumn<int>("hklmStart");
        QTest::addColumn<QString>("quelle");
        QTest::newRow("HKCU Start 0, HKLM Start 23") << 0 << 23 << QStringLiteral("HKLM");
        QTest::newRow("HKCU ohne Start, HKLM Start 23") << -1 << 23 << QStringLiteral("HKLM");
        QTest::newRow("HKCU ohne Start, HKLM ohne Werte") << -1 << -2 << QStringLiteral("HKCU");
        QTest::newRow("HKCU ohne Start, HKLM Start 0") << -1 << 0 << QStringLiteral("HKCU");
        QTest::newRow("HKCU Start 5 geht vor") << 5 << 23 << QStringLiteral("HKCU");
    }
    void startWaehltDieWurzel()
    {
        QFETCH(int, hkcuStart);
        QFETCH(int, hklmStart);
        QFETCH(QString, quelle);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        EinstellungenZustand& e = u.p.einstellungen;
        const std::pair<quint32, int> wurzeln[]
            = { { HKEY_CURRENT_USER, hkcuStart }, { HKEY_LOCAL_MACHINE, hklmStart } };
        // Each root gets a Dateiname naming its source and a one-entry format list with flag 0, so
        // the values that are read show which root was chosen.
        for (const auto& [wurzel, start] : wurzeln) {
            if (start == -2)
                continue;
            const QString name = wurzel == HKEY_CURRENT_USER ? QStringLiteral("HKCU") : QStringLiteral("HKLM");
            if (start >= 0)
                Speichern(e.registry, wurzel, QStringLiteral("Start"), RegistryWert::Zahl(quint32(start)));
            Speichern(
                e.registry, wurzel, QStringLiteral("Dateiname"), RegistryWert::Text(QStringLiteral("aus ") + name));
            Speichern(e.registry, wurzel, QStringLiteral("AutoTagLeer"), RegistryWert::Zahl(0));
            Speichern(e.registry, wurzel, QStringLiteral("AutoTagFormate1"), RegistryWert::Text(name));
        }
        const QByteArray hklmVorher = e.registry.dateiText(HKEY_LOCAL_MACHINE);

        EinstellungenLesen(u.p);
        QCOMPARE(e.strEinstellungenDateiname, QStringLiteral("aus ") + quelle);
        QCOMPARE(Texte(e.AutoTagFormate), QStringList { quelle });
        // The expected Start is HKLM's value when HKLM was chosen; otherwise it is HKCU's value,
        // with a missing value counting as 0.
        const int start = quelle == u"HKLM" ? hklmStart : qMax(hkcuStart, 0);
        QCOMPARE(e.intEinstellungenStart, qint16(start));

        // Geschrieben wird nur unter HKCU: die Werte der Maschine werden die des Benutzers.
        EinstellungenSpeichern(u.p);
        // After saving, HKCU holds the values that were read, including those taken from HKLM. The
        // HKLM file text stays byte-for-byte unchanged.
        QCOMPARE(e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Dateiname")),
            RegistryWert::Text(QStringLiteral("aus ") + quelle));
        QCOMPARE(e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start")),
            RegistryWert::Zahl(quint32(start)));
        QCOMPARE(e.registry.dateiText(HKEY_LOCAL_MACHINE), hklmVorher);
    }

    // In each row, gespeichert lists the indices stored before reading. liste is the list expected
    // after reading, and nachSpeichern lists the indices present after saving. A flag of -99 means
    // no flag is stored.
    void listen_data()
    {
        QTest::addColumn<QString>("stamm");
        QTest::addColumn<int>("flag"); // -99: kein Wert
        QTest::addColumn<QList<int>>("gespeichert");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<int>("neuesFlag");
        QTest::addColumn<QList<int>>("nachSpeichern");
        const QString f = QStringLiteral("AutoTagFormate");
        const QString a = QStringLiteral("AutoTagAusschluß");
        const QString g = QStringLiteral("GenreBevorzugte");
        Konstanten k;
        KonstantenInitialisieren(k);
        QList<int> eingebaut;
        for (int i = 1; i <= 23; ++i)
            eingebaut << i;
        QTest::newRow("fünf Formate") << f << 0 << QList<int> { 1, 2, 3, 4, 5 }
                                      << QStringList { f + "1", f + "2", f + "3", f + "4", f + "5" } << 0
                                      << QList<int> { 1, 2, 3, 4, 5 };
        // Reading stops at the first missing index, so 4 is not read. Saving writes only 1 and 2
        // and leaves 4 in place.
        QTest::newRow("eine Lücke beendet die Liste")
            << f << 0 << QList<int> { 1, 2, 4 } << QStringList { f + "1", f + "2" } << 0 << QList<int> { 1, 2, 4 };
        QTest::newRow("Flag 0 ohne Einträge wird 1")
            << f << 0 << QList<int> { 2 } << QStringList { QString() } << 1 << QList<int> { 2 };
        QTest::newRow("Formate-Flag 7: die eingebauten")
            << f << 7 << QList<int> { 1 } << Texte(k.StandardAutoTagFormate) << 0 << eingebaut;
        QTest::newRow("Formate ohne Flag: die eingebauten")
            << f << -99 << QList<int> {} << Texte(k.StandardAutoTagFormate) << 0 << eingebaut;
        QTest::newRow("Wörter") << a << 0 << QList<int> { 1, 2 } << QStringList { a + "1", a + "2" } << 0
                                << QList<int> { 1, 2 };
        QTest::newRow("Wörter-Flag -1: keine, alte gelöscht")
            << a << -1 << QList<int> { 1, 2 } << QStringList { QString() } << 1 << QList<int> {};
        // Reading with flag 1 yields an empty list. Saving deletes the stored entries up to the
        // first gap: 1, 2 and 3 go, and 5 survives.
        QTest::newRow("Genre-Flag 1 mit alten Werten: bis zur Lücke gelöscht")
            << g << 1 << QList<int> { 1, 2, 3, 5 } << QStringList { QString() } << 1 << QList<int> { 5 };
        QTest::newRow("Genre-Flag 7 beim Start: leer mit Flag 1")
            << g << 7 << QList<int> { 1, 2 } << QStringList { QString() } << 1 << QList<int> {};
        QTest::newRow("Genres") << g << 0 << QList<int> { 1 } << QStringList { g + "1" } << 0 << QList<int> { 1 };
    }
    void listen()
    {
        QFETCH(QString, stamm);
        QFETCH(int, flag);
        QFETCH(QList<int>, gespeichert);
        QFETCH(QStringList, liste);
        QFETCH(int, neuesFlag);
        QFETCH(QList<int>, nachSpeichern);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        EinstellungenZustand& e = u.p.einstellungen;
        // The format flag is named AutoTagLeer, not stamm + "Leer", so it needs its own case.
        const QString flagName
            = stamm == u"AutoTagFormate" ? QStringLiteral("AutoTagLeer") : stamm + QStringLiteral("Leer");
        Feld<QString>& feld = stamm == u"AutoTagFormate" ? e.AutoTagFormate
            : stamm == u"GenreBevorzugte"                ? e.GenreBevorzugte
                                                         : e.AutoTagAusschlüsse;
        qint16& flagWert = stamm == u"AutoTagFormate" ? e.AutoTagLeer
            : stamm == u"GenreBevorzugte"             ? e.GenreBevorzugteLeer
                                                      : e.AutoTagAusschlüsseLeer;
        // A stored Start of 23 makes this a regular read rather than a first start.
        Speichern(e.registry, HKEY_CURRENT_USER, QStringLiteral("Start"), RegistryWert::Zahl(23));
        if (flag != -99)
            Speichern(e.registry, HKEY_CURRENT_USER, flagName, RegistryWert::Zahl(quint32(qint32(flag))));
        for (const int n : gespeichert)
            Speichern(e.registry, HKEY_CURRENT_USER, stamm + QString::number(n),
                RegistryWert::Text(stamm + QString::number(n)));

        EinstellungenLesen(u.p);
        QCOMPARE(Texte(feld), liste);
        QCOMPARE(flagWert, qint16(neuesFlag));

        EinstellungenSpeichern(u.p);
        QList<int> vorhanden;
        // Checking indices 1 to 30 covers the 23 built-in formats plus room beyond them.
        for (int n = 1; n <= 30; ++n) {
            if (e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, stamm + QString::number(n)))
                vorhanden << n;
        }
        QCOMPARE(vorhanden, nachSpeichern);
        QCOMPARE(e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, flagName),
            RegistryWert::Zahl(quint32(qint32(neuesFlag))));
    }

    // Removing the third of five entries must renumber on saving: 4 and 5 move to 3 and 4, and the
    // stale fifth value is deleted.
    void entfernterEintragWirdGeloescht()
    {
        TestUmgebung u;
        EinstellungenZustand& e = u.p.einstellungen;
        Speichern(e.registry, HKEY_CURRENT_USER, QStringLiteral("AutoTagLeer"), RegistryWert::Zahl(0));
        for (int n = 1; n <= 5; ++n)
            Speichern(e.registry, HKEY_CURRENT_USER, QStringLiteral("AutoTagFormate%1").arg(n),
                RegistryWert::Text(QString::number(n)));
        EinstellungenLesen(u.p);
        QCOMPARE(e.AutoTagFormate.obergrenze(), 5);
        e.AutoTagFormate
            = Liste({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5") });
        EinstellungenSpeichern(u.p);
        QCOMPARE(e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("AutoTagFormate3")),
            RegistryWert::Text(QStringLiteral("4")));
        QCOMPARE(e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("AutoTagFormate4")),
            RegistryWert::Text(QStringLiteral("5")));
        QVERIFY(!e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("AutoTagFormate5")));
    }

    // Fills HKCU with values that differ from the standards, including a lock hash and a player
    // path even though audacious is findable. It then reads once normally and once with
    // EinstellungenZurücksetzen set.
    void zuruecksetzen()
    {
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        EinstellungenZustand& e = u.p.einstellungen;
        ProgrammAnlegen(u.pfad(QStringLiteral("bin/audacious")));
        e.playerSuche.suchPfad = { u.pfad(QStringLiteral("bin")) };
        Registry& r = e.registry;
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("Start"), RegistryWert::Zahl(23));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("Dateiname"), RegistryWert::Text(QStringLiteral("x.kdx")));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("WinampPfad"), RegistryWert::Text(QStringLiteral("/opt/p")));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("Sperre"),
            RegistryWert::Text(KennwortHashBilden(QStringLiteral("Geheim"), 1000)));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("FarbeListen"), RegistryWert::Zahl(0x123456));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("AutoTagLeer"), RegistryWert::Zahl(1));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("AutoTagAusschlußLeer"), RegistryWert::Zahl(0));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("AutoTagAusschluß1"), RegistryWert::Text(QStringLiteral("der")));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("GenreBevorzugteLeer"), RegistryWert::Zahl(0));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("GenreBevorzugte1"), RegistryWert::Text(QStringLiteral("Rock")));
        Speichern(r, HKEY_CURRENT_USER, QStringLiteral("GenreBevorzugte2"), RegistryWert::Text(QStringLiteral("Jazz")));
        EinstellungenLesen(u.p);
        QCOMPARE(e.intEinstellungenStart, qint16(23));
        QCOMPARE(e.strEinstellungenWinampPfad, QStringLiteral("/opt/p"));
        QVERIFY(!e.strEinstellungenSperre.isEmpty());
        const QByteArray vorher = r.dateiText(HKEY_CURRENT_USER);

        // The flag is cleared again right after the read, so later reads in this test are normal
        // ones.
        e.EinstellungenZurücksetzen = true;
        EinstellungenLesen(u.p);
        e.EinstellungenZurücksetzen = false;

        // Jeder Wert sein Standard, auch Start, Dateiname, Sperre und der Player.
        for (const EinstellungDefinition& d : EinstellungenTabelle())
            QVERIFY2(
                IstListenFlag(d) || Wert(e, d) == Standard(d, u.p.konstanten), qPrintable(QString::fromUtf16(d.wert)));
        // After the reset the player path is empty even though audacious is in the search path.
        // The exclusions go back to empty with flag 1 and the formats to the built-in ones. The
        // stored genres Rock and Jazz are kept, and the reset read leaves the registry text
        // unchanged.
        QCOMPARE(e.strEinstellungenWinampPfad, QString());
        QCOMPARE(Texte(e.AutoTagAusschlüsse), QStringList { QString() });
        QCOMPARE(e.AutoTagAusschlüsseLeer, qint16(1));
        QCOMPARE(Texte(e.AutoTagFormate), Texte(u.p.konstanten.StandardAutoTagFormate));
        QCOMPARE(e.AutoTagLeer, qint16(0));
        QCOMPARE(Texte(e.GenreBevorzugte), (QStringList { QStringLiteral("Rock"), QStringLiteral("Jazz") }));
        QCOMPARE(e.GenreBevorzugteLeer, qint16(0));
        QCOMPARE(r.dateiText(HKEY_CURRENT_USER), vorher);

        // Only saving writes the reset values, with Start 0 and an empty Sperre.
        EinstellungenSpeichern(u.p);
        QCOMPARE(r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start")), RegistryWert::Zahl(0));
        QCOMPARE(r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Sperre")), RegistryWert::Text(QString()));

        // Eine leere Genre-Liste bleibt beim Zurücksetzen leer, statt ein leeres Genre zu werden.
        e.GenreBevorzugte = Liste({ QString() });
        e.GenreBevorzugteLeer = 1;
        e.EinstellungenZurücksetzen = true;
        EinstellungenLesen(u.p);
        e.EinstellungenZurücksetzen = false;
        QCOMPARE(e.GenreBevorzugteLeer, qint16(1));
    }

    // Gespeicherte Texte, die so nicht taugen, repariert das Lesen; brauchbare bleiben.
    void texteReparatur_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("gelesen");
        const QString mp3 = QStringLiteral("Mp3TagLesen");
        // Examples of what reading does to Mp3TagLesen: short or empty values become "101", except
        // that "00" becomes "001". Values of three or more digits stay as they are. An embedded
        // NUL makes the value "101", while a trailing NUL is removed first.
        QTest::newRow("1 wird 101") << mp3 << QStringLiteral("1") << QStringLiteral("101");
        QTest::newRow("10 wird 101") << mp3 << QStringLiteral("10") << QStringLiteral("101");
        QTest::newRow("00 wird 001") << mp3 << QStringLiteral("00") << QStringLiteral("001");
        QTest::newRow("leer wird 101") << mp3 << QString() << QStringLiteral("101");
        QTest::newRow("0110 bleibt") << mp3 << QStringLiteral("0110") << QStringLiteral("0110");
        QTest::newRow("000 bleibt") << mp3 << QStringLiteral("000") << QStringLiteral("000");
        QTest::newRow("Nullzeichen in drei Zeichen wird 101")
            << mp3 << QStringLiteral("1") + QChar(0) + QStringLiteral("0") << QStringLiteral("101");
        QTest::newRow("Endnull fällt vorher weg") << mp3 << QStringLiteral("011") + QChar(0) << QStringLiteral("011");
        const QString server = QStringLiteral("CDDBServer");
        QTest::newRow("eigener CDDB-Server bleibt")
            << server << QStringLiteral("cddb.example.net") << QStringLiteral("cddb.example.net");
        // An empty CDDB server, or one made only of spaces, is replaced by the standard; any other
        // value stays.
        QTest::newRow("leerer CDDB-Server gibt den Standard") << server << QString() << QStringLiteral("gnudb.gnudb.org");
        QTest::newRow("CDDB-Server aus Leerzeichen gibt den Standard")
            << server << QStringLiteral("  ") << QStringLiteral("gnudb.gnudb.org");
    }
    // Writes the single value into an otherwise empty HKCU and reads it back. Only the two names
    // used in the data rows are mapped to their variables.
    void texteReparatur()
    {
        QFETCH(QString, name);
        QFETCH(QString, gespeichert);
        QFETCH(QString, gelesen);
        TestUmgebung u;
        Speichern(u.p.einstellungen.registry, HKEY_CURRENT_USER, name, RegistryWert::Text(gespeichert));
        EinstellungenLesen(u.p);
        const QString ist = name == QLatin1String("CDDBServer") ? u.p.einstellungen.strEinstellungenCDDBServer
                                                               : u.p.einstellungen.strEinstellungenMp3TagLesen;
        QCOMPARE(ist, gelesen);
    }

    void falscheTypenGebenDenStandard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RegistryWert>("gespeichert");
        QTest::addColumn<QVariant>("gelesen");
        // Letters in a 16-bit row give its standard 1. A number in a text row gives its decimal
        // text, and "1.024" with a German thousands point reads as 1024. A value of another
        // registry type gives the standard "Tahoma".
        QTest::newRow("Buchstaben in 16 Bit")
            << QStringLiteral("StartBildschirm") << RegistryWert::Text(QStringLiteral("abc"))
            << QVariant::fromValue(qint16(1));
        QTest::newRow("Zahl in Text") << QStringLiteral("Dateiname") << RegistryWert::Zahl(5)
                                      << QVariant(QStringLiteral("5"));
        QTest::newRow("deutscher Zahlentext in 32 Bit")
            << QStringLiteral("TAGsBytesSuchen") << RegistryWert::Text(QStringLiteral("1.024"))
            << QVariant(qint32(1024));
        QTest::newRow("anderer Typ") << QStringLiteral("ListeFont")
                                     << RegistryWert { RegistryWert::Typ::Anderer, QStringLiteral("hex:41,00"), 0 }
                                     << QVariant(QStringLiteral("Tahoma"));
    }
    void falscheTypenGebenDenStandard()
    {
        QFETCH(QString, name);
        QFETCH(RegistryWert, gespeichert);
        QFETCH(QVariant, gelesen);
        TestUmgebung u;
        Speichern(u.p.einstellungen.registry, HKEY_CURRENT_USER, name, gespeichert);
        EinstellungenLesen(u.p);
        QCOMPARE(Wert(u.p.einstellungen, name), gelesen);
    }

    // Saving stores -200 as -127, as the 32-bit pattern of the negative number. Only the stored
    // value is checked.
    void balanceWirdBegrenztGespeichert()
    {
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenWinampBalance = -200;
        EinstellungenSpeichern(u.p);
        QCOMPARE(u.p.einstellungen.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("WinampBalance")),
            RegistryWert::Zahl(quint32(-127)));
    }

    // A state without a lock accepts only the empty password. After setting one, the stored text
    // is a valid hash that uses KennwortIterationen and does not contain the password in plain
    // text. The check is case-sensitive, and setting an empty password clears the text.
    void sperre()
    {
        EinstellungenZustand e;
        QVERIFY(SperrePasswortPrüfen(e, QString()));
        QVERIFY(!SperrePasswortPrüfen(e, QStringLiteral("x")));

        SperrePasswortSetzen(e, QStringLiteral("Geheim"));
        QVERIFY(KennwortHashGültig(e.strEinstellungenSperre));
        // Das Programm hasht mit der vollen Zahl; nur die Tests setzen weniger.
        QVERIFY(e.strEinstellungenSperre.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(KennwortIterationen)));
        QVERIFY(!e.strEinstellungenSperre.contains(QStringLiteral("Geheim")));
        QVERIFY(SperrePasswortPrüfen(e, QStringLiteral("Geheim")));
        QVERIFY(!SperrePasswortPrüfen(e, QStringLiteral("geheim")));

        SperrePasswortSetzen(e, QString());
        QCOMPARE(e.strEinstellungenSperre, QString());
    }

    // Plain text, a value produced by TextVerschlüsseln, and a hash cut short by four characters
    // are all values that are not valid hashes.
    void sperreOhneHashSperrtNicht_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::newRow("Kennwort im Klartext") << QStringLiteral("Geheim");
        QTest::newRow("verwürfeltes Kennwort")
            << TextVerschlüsseln(QStringLiteral("Geheim"), QString::fromUtf16(VerschlüsselungsSchlüsselText));
        QTest::newRow("verstümmelter Hash") << KennwortHashBilden(QStringLiteral("Geheim"), 1000).chopped(4);
    }
    // Reading such a value gives no lock. Saving such a value from memory writes an empty text.
    void sperreOhneHashSperrtNicht()
    {
        QFETCH(QString, gespeichert);
        TestUmgebung u;
        Speichern(
            u.p.einstellungen.registry, HKEY_CURRENT_USER, QStringLiteral("Sperre"), RegistryWert::Text(gespeichert));
        EinstellungenLesen(u.p);
        QCOMPARE(u.p.einstellungen.strEinstellungenSperre, QString());

        // Was im Speicher kein Hash ist, wird nicht gespeichert.
        u.p.einstellungen.strEinstellungenSperre = gespeichert;
        EinstellungenSpeichern(u.p);
        QCOMPARE(u.p.einstellungen.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Sperre")),
            RegistryWert::Text(QString()));
    }

    // Eine beschädigte Datei (Binärdaten, ungültiges UTF-8, die letzte Zeile
    // abgeschnitten): jeder lesbare Wert gilt, also auch "Start" (kein erster
    // Start) und die Sperre; jede übergangene Zeile steht im Protokoll.
    void beschaedigteDateiBehaeltJedenLesbarenWert()
    {
        // All three environments set ProtokollStatus to 1. Only the one that reads the damaged
        // file is expected to write log.txt.
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        u.p.protokoll.ProtokollStatus = 1;
        const QString datei = u.pfad(QStringLiteral("hkcu.reg"));
        EinstellungenZustand& e = u.p.einstellungen;
        e.registry.anDatei(HKEY_CURRENT_USER, datei, false);
        EinstellungenLesen(u.p);
        // Values that differ from their standards, including a Start of 200, a file name
        // containing a character outside the Basic Multilingual Plane, a lock hash, and two genres
        // with Jazz written last in the file.
        e.intEinstellungenStart = 200;
        e.strEinstellungenDateiname = QStringLiteral("/home/anna/Lieder ä😀.kdx");
        e.lngEinstellungenFarbeListen = 0x123456;
        e.strEinstellungenSperre = KennwortHashBilden(QStringLiteral("Geheim"), 1000);
        e.GenreBevorzugte = Liste({ QStringLiteral("Rock"), QStringLiteral("Jazz") });
        e.GenreBevorzugteLeer = 0;
        EinstellungenSpeichern(u.p);
        QByteArray kaputt = Inhalt(datei);
        // Cutting 4 bytes off the end of `"GenreBevorzugte2"="Jazz"\n` leaves
        // `"GenreBevorzugte2"="Ja`, a final line with no closing quote or newline.
        QVERIFY(kaputt.endsWith("\"GenreBevorzugte2\"=\"Jazz\"\n"));
        kaputt.chop(4);
        const qsizetype start = kaputt.indexOf("\"Start\"=");
        QVERIFY(start > 0);
        // The explicit length of 15 is needed because the bytes include a NUL. The two newlines
        // make the inserted bytes span two lines in the file, placed directly before the Start
        // line.
        kaputt.insert(start, QByteArray("\x7f\x45LF\x02\x01\x01\x00\xb0\x00\n\xff\xfe\xc3\n", 15));
        // Adds a line in front of Dateiname that is not a name=value pair.
        kaputt.insert(kaputt.indexOf("\"Dateiname\"="), "Dateiname Müll\n");
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(kaputt), kaputt.size());
        f.close();
        // Gives the 1-based line number where the text first occurs in the final bytes: the count
        // of newlines before it, plus 1.
        const auto zeile = [&kaputt](const QByteArray& text) { return kaputt.left(kaputt.indexOf(text)).count('\n') + 1; };
        const qsizetype binär = zeile("\x7f\x45LF");

        TestUmgebung neu;
        KonstantenInitialisieren(neu.p.konstanten);
        neu.p.protokoll.ProtokollStatus = 1;
        EinstellungenZustand& n = neu.p.einstellungen;
        n.registry.anDatei(HKEY_CURRENT_USER, datei, false);
        EinstellungenLesen(neu.p);
        // Every value except the list flags matches what was saved, including Start 200 and the
        // lock. Only Rock remains of the genres, because the truncated Jazz line is skipped.
        for (const EinstellungDefinition& d : EinstellungenTabelle())
            QVERIFY2(IstListenFlag(d) || Wert(n, d) == Wert(e, d), qPrintable(QString::fromUtf16(d.wert)));
        QCOMPARE(n.intEinstellungenStart, qint16(200));
        QVERIFY(SperrePasswortPrüfen(n, QStringLiteral("Geheim")));
        QVERIFY(!SperrePasswortPrüfen(n, QString()));
        QCOMPARE(Texte(n.GenreBevorzugte), QStringList { QStringLiteral("Rock") });

        // The expected log has one entry per skipped region, in file order: the junk line, the two
        // lines with invalid UTF-8, and the truncated last line. Each entry ends with the same
        // closing text and CRLF.
        const QString vorne = QStringLiteral("EinstellungenLesen: Fehler - Die Registrierungsdatei '%1' ist beschädigt: ")
                                  .arg(datei);
        const QString hinten = QStringLiteral(" übergangen. 24.12.2003 10:00:00\r\n");
        const QString protokoll = vorne + QStringLiteral("Zeile %1 (kein lesbarer Wert) wird").arg(zeile("Dateiname Müll"))
            + hinten + vorne + QStringLiteral("Zeilen %1 bis %2 (ungültiges UTF-8) werden").arg(binär).arg(binär + 1)
            + hinten + vorne + QStringLiteral("Zeile %1 (unvollständig) wird").arg(zeile("\"GenreBevorzugte2\"")) + hinten;
        QCOMPARE(QString::fromUtf8(Inhalt(neu.pfad(QStringLiteral("log.txt")))), protokoll);

        // Beim Speichern (der Start hat "Start" gesetzt) bleibt die Datei, wie
        // sie war, daneben; die neue ist gültig und nur für den Benutzer lesbar.
        n.intEinstellungenStart = 201;
        EinstellungenSpeichern(neu.p);
        QCOMPARE(Inhalt(datei + QStringLiteral(".defekt")), kaputt);
        struct stat s { };
        QCOMPARE(::stat(QFile::encodeName(datei).constData(), &s), 0);
        QCOMPARE(s.st_mode & 0777, mode_t(0600));
        // A third read of the rewritten file yields Start 201 and the lock. No log.txt appears, so
        // this read skipped no lines.
        TestUmgebung dritte;
        KonstantenInitialisieren(dritte.p.konstanten);
        dritte.p.protokoll.ProtokollStatus = 1;
        dritte.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, datei, false);
        EinstellungenLesen(dritte.p);
        QCOMPARE(dritte.p.einstellungen.intEinstellungenStart, qint16(201));
        QVERIFY(SperrePasswortPrüfen(dritte.p.einstellungen, QStringLiteral("Geheim")));
        QVERIFY(!QFile::exists(dritte.pfad(QStringLiteral("log.txt"))));
    }
};

// No widgets are needed here, so the test runs without a GUI.
QTEST_GUILESS_MAIN(tst_Einstellungen)
#include "tst_Einstellungen.moc"
