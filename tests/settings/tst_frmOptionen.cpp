// Das Fenster der Programm-Optionen: Füllen und "&Ok" ohne Änderung, die
// abhängigen Steuerelemente, die Sperre, die Seite "Farben", die
// Lieblings-Genres und die Knöpfe, deren Fenster noch fehlen.
#include "common/Einstellungen.h"
#include "common/modRegistry.h"
#include "settings/frmOptionen.h"
#include "support/EinstellungenSpeicher.h"
#include "support/FormBild.h"
#include "support/Beschriftungen.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Ein Programm mit den Tabellen und ein gefülltes, sichtbares Optionsfenster.
struct Umgebung {
    // Fills the constant tables before the form reads them and empties the player search, so the
    // reset and auto-search tests find no player and get an empty path.
    Umgebung()
    {
        KonstantenInitialisieren(u.p.konstanten);
        u.p.einstellungen.playerSuche = {};
    }
    // Order matters: OptionenAnzeigen fills the controls from the settings, page 0 is selected,
    // and then the form shows. Tests call öffnen again to simulate a new opening, which refills
    // everything and returns to page 0.
    void öffnen()
    {
        f.OptionenAnzeigen();
        f.optOptionen_Click(0);
        f.show();
    }
    // Declared before f so that it is constructed first, because f receives u.p by reference.
    TestUmgebung u;
    frmOptionen f {u.p, nullptr};
};

bool Unterstrichen(const QLabel* l)
{
    return l->font().underline();
}

// Die Zeile der Einstellungstabelle, nach der die Einstellungsdatei gelesen wird.
const EinstellungDefinition& Zeile(const QString& name)
{
    // Linear search by the name the settings file uses. A missing name aborts the whole run
    // through qFatal instead of returning something unusable, so a renamed setting fails loudly.
    for (const EinstellungDefinition& d : EinstellungenTabelle())
        if (QString::fromUtf16(d.wert) == name)
            return d;
    qFatal("keine Zeile %s", qPrintable(name));
}

qint64 Zahl(EinstellungenZustand& e, const EinstellungDefinition& d)
{
    // The target points to either a 16-bit or a 32-bit setting. Both widen to qint64 so the range
    // tests can compare them against the typed values.
    const EinstellungsZiel z = EinstellungVariable(e, d);
    if (qint16* const* k = std::get_if<qint16*>(&z))
        return **k;
    return *std::get<qint32*>(z);
}

// Die Zahlenfelder des Fensters: Feld, sein Name in den Meldungen, die
// Einstellung, in die es geht, und was nach der Meldung über den Bereich steht.
struct Zahlenfeld {
    // A pointer to member, so each row names its field without needing a form; the test applies it
    // to x.f.
    QLineEdit* frmOptionen::*feld;
    const char* name;
    const char* einstellung;
    const char* zusatz;
};
// Only the TAG search field has a suffix, explaining that 0 searches the whole file. The other
// fields append nothing to the range message.
const Zahlenfeld zahlenfelder[] = {
    {&frmOptionen::txtID3v2Reserve, "Prozent des neuen TAGs in Bytes hinzufügen", "TAGsProzentHinzufügen", ""},
    {&frmOptionen::txtID3v2Suchen, "Bytes vom Datei-Anfang an nach TAG suchen", "TAGsBytesSuchen",
     "\nGeben Sie '0' ein, um die gesamte Datei zu durchsuchen."},
    {&frmOptionen::txtBackupsSpeichernIntervallStunden, "Backups alle X Stunden speichern",
     "BackupsSpeichernIntervall", ""},
    {&frmOptionen::txtBackupsSpeichernLöschenNachTagen, "Backups nach X Tagen löschen",
     "BackupsSpeichernKopienBehalten", ""},
    {&frmOptionen::txtRegelmäßigSpeichern, "Indexdatei alle X Minuten speichern", "RegelmäßigSpeichernAlle", ""},
};

} // namespace

class tst_frmOptionen : public QObject {
    Q_OBJECT

private slots:
    void hinweisTexte()
    {
        Umgebung x;
        x.öffnen();
        // Each hint must be visible on the opened form, not merely present in some widget.
        for (const QString& text :
            {QStringLiteral("Hinweis: Die Optionen unterteilen sich in zwei Bereiche."),
                QStringLiteral("TAGs beschreiben den Inhalt einer Datei. Stellen Sie ein, wie dieses Programm sie "
                               "behandelt."),
                QStringLiteral("Diese Lieblings-Genres oben in der Genre-Liste zeigen")})
            QVERIFY2(ZeigtText(&x.f, text), qPrintable(text));
    }

    void okOhneAenderungLaesstJedeEinstellung_data()
    {
        // One row uses default settings and one uses values far from them, so a field that
        // round-trips only near its default also fails.
        QTest::addColumn<bool>("viele");
        QTest::newRow("Standards") << false;
        QTest::newRow("weit weg von den Standards") << true;
    }
    void okOhneAenderungLaesstJedeEinstellung()
    {
        QFETCH(bool, viele);
        Umgebung x;
        if (viele)
            VieleWerteSetzen(x.u.p.einstellungen);
        // Snapshot of every stored setting, compared again after Ok: controls left unchanged must
        // write back exactly what they read.
        const QStringList vorher = Speicher(x.u.p.einstellungen);
        x.öffnen();
        x.f.cmdOk_Click();
        QVERIFY(!x.f.isVisible());
        QCOMPARE(Speicher(x.u.p.einstellungen), vorher);
        // No message box appears, only the single status line.
        QCOMPARE(x.u.ui.meldungen.size(), 0);
        QCOMPARE(x.u.ui.statusMeldungen, QStringList{QStringLiteral("Die Programm-Optionen wurden übernommen")});
    }

    void jedesKaestchenHatSeinSteuerelement()
    {
        Umgebung x;
        // Every entry of the check box table needs a QCheckBox child with that object name;
        // otherwise the entry would address no control.
        for (const OptionenKästchen& k : OptionenKästchenTabelle())
            QVERIFY2(x.f.findChild<QCheckBox*>(QString::fromUtf16(k.name)), qPrintable(QString::fromUtf16(k.name)));
    }

    void abhaengigeSteuerelemente()
    {
        Umgebung x;
        EinstellungenZustand& e = x.u.p.einstellungen;
        // Chosen so that every dependency starts in its restricting state: selection list off,
        // backups off, autosave every 15 minutes, start screen on.
        e.intEinstellungenAuswahlliste = 0;
        e.intEinstellungenAutoCompleteVerwenden = 1;
        e.intEinstellungenNichtVerfügbarExistierenNicht = 1;
        e.intEinstellungenNichtVerfügbarFragen = 1;
        e.intEinstellungenRegelmäßigSpeichernAlle = 15;
        e.intEinstellungenBackupsSpeichern = 0;
        e.intEinstellungenBackupsSpeichernIntervall = 7;
        e.intEinstellungenStartBildschirm = 1;
        x.öffnen();
        // A disabled check box keeps its stored value; only its enabled state follows the
        // controlling box.
        QVERIFY(x.f.chkAutoComplete->isChecked());
        QVERIFY(!x.f.chkAutoComplete->isEnabled());
        QVERIFY(x.f.chkNichtVerfügbarZeigen->isChecked());
        QVERIFY(!x.f.chkNichtVerfügbarZeigen->isEnabled());
        QVERIFY(!x.f.chkNichtVerfügbarNetzwerkIstWechselmedium->isEnabled());
        QVERIFY(x.f.chkStartbildschirmNichtBeiLaden->isEnabled());
        QVERIFY(!x.f.txtRegelmäßigSpeichern->isHidden());
        QCOMPARE(x.f.txtRegelmäßigSpeichern->text(), QStringLiteral("15"));
        // The field is hidden but already filled with 7, so showing it later loses nothing.
        QVERIFY(x.f.txtBackupsSpeichernIntervallStunden->isHidden());
        QCOMPARE(x.f.txtBackupsSpeichernIntervallStunden->text(), QStringLiteral("7"));

        // Toggling the controlling boxes updates the dependent controls at once, without Ok.
        x.f.chkAuswahlliste->setChecked(true);
        x.f.chkRegelmäßigSpeichern->setChecked(false);
        x.f.chkBackupsSpeichern->setChecked(true);
        QVERIFY(x.f.chkAutoComplete->isEnabled());
        QVERIFY(x.f.txtRegelmäßigSpeichern->isHidden());
        QVERIFY(!x.f.txtBackupsSpeichernIntervallStunden->isHidden());
        QVERIFY(!x.f.lblBackups->isHidden());
    }

    void pruefungLaesstFensterOffen()
    {
        Umgebung x;
        const QStringList vorher = Speicher(x.u.p.einstellungen);
        x.öffnen();
        x.f.optOptionen_Click(5);
        // Turning backups off hides the interval field, but its value 1001 is still checked. The
        // emptied CDDB address adds no second message; only the interval field is reported.
        x.f.chkBackupsSpeichern->setChecked(false);
        x.f.txtBackupsSpeichernIntervallStunden->setText(QStringLiteral("1001"));
        x.f.txtCDDBEMail->clear();
        x.f.cmdOk_Click();
        // The window stays open on page 5, where the bad field is, and no setting changes.
        QVERIFY(x.f.isVisible());
        QCOMPARE(x.f.seiten->currentWidget(), x.f.fraOptionen[5]);
        QCOMPARE(x.u.ui.meldungsTexte(), QStringList{QStringLiteral("Bitte geben Sie eine Zahl zwischen 1 und 1000 in das "
                                                                    "Feld 'Backups alle X Stunden speichern' ein.")});
        QCOMPARE(x.u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QCOMPARE(Speicher(x.u.p.einstellungen), vorher);
    }

    // Jedes Zahlenfeld nimmt genau den Bereich, den das Lesen der
    // Einstellungsdatei gelten lässt: beide Enden gehen durch, eins darüber
    // oder darunter nicht, und die Meldung nennt die Grenzen der Tabelle.
    void zahlenfelderNachDerTabelle_data()
    {
        // Five fields times two ends times two distances give 20 rows, with names such as
        // "BackupsSpeichernIntervall oben+1".
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("abstand"); // vom unteren (-) oder oberen (+) Ende
        QTest::addColumn<bool>("oben");
        for (int n = 0; n < int(std::size(zahlenfelder)); ++n)
            for (const bool oben : {false, true})
                for (const int abstand : {0, 1})
                    QTest::addRow("%s %s%s", zahlenfelder[n].einstellung, oben ? "oben" : "unten",
                                  abstand ? (oben ? "+1" : "-1") : "")
                        << n << abstand << oben;
    }
    void zahlenfelderNachDerTabelle()
    {
        QFETCH(int, nummer);
        QFETCH(int, abstand);
        QFETCH(bool, oben);
        const Zahlenfeld& z = zahlenfelder[nummer];
        Umgebung x;
        EinstellungenZustand& e = x.u.p.einstellungen;
        // Autosave is set to 10 and backups are on, so both of their fields are shown and accept
        // input.
        e.intEinstellungenRegelmäßigSpeichernAlle = 10;
        e.intEinstellungenBackupsSpeichern = 1;
        const EinstellungDefinition& d = Zeile(QString::fromUtf8(z.einstellung));
        // Every listed setting must have a range in the table, because the test takes its limits
        // from there rather than from the form.
        QVERIFY(d.bereich);
        // 0 heißt bei "Indexdatei alle X Minuten speichern" aus: das Kästchen.
        const qint64 unten = z.feld == &frmOptionen::txtRegelmäßigSpeichern ? std::max(d.bereich->unten, 1)
                                                                              : d.bereich->unten;
        // Example: with the backup interval's range 1..1000, the row "oben+1" types 1001 and the
        // row "unten-1" types 0.
        const qint64 wert = oben ? qint64(d.bereich->oben) + abstand : unten - abstand;
        const qint64 vorher = Zahl(e, d);
        x.öffnen();
        QLineEdit* feld = x.f.*z.feld;
        feld->clear();
        // The value is typed key by key and Ok is clicked with the mouse, so the real input and
        // signal path runs, not just setText.
        QTest::keyClicks(feld, QString::number(wert));
        QTest::mouseClick(x.f.cmdOk, Qt::LeftButton);
        if (abstand == 0) {
            QVERIFY(!x.f.isVisible());
            QVERIFY(x.u.ui.meldungen.isEmpty());
            // An accepted value closes the window and reaches the setting unchanged.
            QCOMPARE(Zahl(e, d), wert);
        } else {
            QVERIFY(x.f.isVisible());
            QCOMPARE(x.u.ui.meldungsTexte(),
                     QStringList{QStringLiteral("Bitte geben Sie eine Zahl zwischen %1 und %2 in das Feld '%3' ein.")
                                     .arg(unten)
                                     .arg(d.bereich->oben)
                                     .arg(QString::fromUtf8(z.name))
                                 + QString::fromUtf8(z.zusatz)});
            // A rejected value keeps the window open and leaves the setting at its earlier value.
            QCOMPARE(Zahl(e, d), vorher);
        }
    }

    // Die Aktionen beim Beenden sind die Zahlen, die das Lesen gelten lässt.
    void beendenAktionenNachDerTabelle()
    {
        Umgebung x;
        const EinstellungDefinition& d = Zeile(QStringLiteral("BeendenReaktion"));
        QVERIFY(d.bereich);
        // The range starts at 0, so the combo box needs exactly oben + 1 entries, one per action.
        QCOMPARE(d.bereich->unten, 0);
        QCOMPARE(x.f.cboBeendenAktion->count() - 1, d.bereich->oben);
    }

    void abbrechenVerwirftUndOeffnenZeigtSeiteNull()
    {
        Umgebung x;
        x.öffnen();
        x.f.optOptionen_Click(6);
        // Flips the box so that Cancel has something to discard; reopening must show the stored
        // value again.
        x.f.chkSucheAlsWort->setChecked(!x.f.chkSucheAlsWort->isChecked());
        x.f.cmdAbbrechen_Click();
        QVERIFY(!x.f.isVisible());
        x.öffnen();
        QCOMPARE(x.f.seiten->currentWidget(), x.f.fraOptionen[0]);
        QCOMPARE(x.f.chkSucheAlsWort->isChecked(), x.u.p.einstellungen.intEinstellungenSucheAlsWortStandard == 1);
    }

    void sperreEinUndAus()
    {
        Umgebung x;
        x.öffnen();
        // Answers to the input prompts are consumed in order; enabling the lock asks for the new
        // password twice.
        x.u.ui.eingaben = {u"Geheim"_qs, u"Geheim"_qs};
        x.f.chkSperreAktiv->setChecked(true);
        QVERIFY(x.f.chkSperreAktiv->isChecked());
        // Falsches Kennwort: das Kästchen bleibt angehakt.
        x.u.ui.eingaben = {u"geheim"_qs};
        x.f.chkSperreAktiv->setChecked(false);
        // A wrong old password keeps the box checked and reports the reason.
        QVERIFY(x.f.chkSperreAktiv->isChecked());
        QCOMPARE(x.u.ui.meldungsTexte(),
                 QStringList{QStringLiteral("Diese Funktion kann nicht deaktiviert werden.\nDieses Kennwort ist falsch.")});
        // Zurücksetzen geht erst, wenn die Sperre aus ist.
        x.f.cmdRücksetzen_Click();
        QCOMPARE(x.u.ui.meldungsTexte().last(), QStringLiteral("Bitte deaktivieren Sie erst die Programmsperre."));
        // Ok stores the password in a form that SperrePasswortPrüfen accepts.
        x.f.cmdOk_Click();
        QVERIFY(SperrePasswortPrüfen(x.u.p.einstellungen, QStringLiteral("Geheim")));

        // Neue Öffnung: das gespeicherte Kennwort muss stimmen.
        x.öffnen();
        QVERIFY(x.f.chkSperreAktiv->isChecked());
        x.u.ui.eingaben = {u"Geheim"_qs};
        x.f.chkSperreAktiv->setChecked(false);
        QVERIFY(!x.f.chkSperreAktiv->isChecked());
        x.f.cmdOk_Click();
        // Disabling with the correct password and then pressing Ok clears the stored lock
        // entirely.
        QCOMPARE(x.u.p.einstellungen.strEinstellungenSperre, QString());
        // The recorded prompts show the full sequence: the new password, the new password again,
        // then the old password for each of the two disabling attempts.
        QCOMPARE(x.u.ui.eingabeAufforderungen,
                 (QStringList{QStringLiteral("Bitte geben Sie das für die Sperre gewünschte neue Kennwort ein:"),
                              QStringLiteral("Bitte geben Sie das für die Sperre gewünschte neue Kennwort erneut ein:"),
                              QStringLiteral("Bitte geben Sie das bisherige Kennwort für die Sperre ein:"),
                              QStringLiteral("Bitte geben Sie das bisherige Kennwort für die Sperre ein:")}));
        // No question was asked beyond the queued answers.
        QCOMPARE(x.u.ui.unerwarteteFragen, 0);
    }

    void zuruecksetzenFuelltNeuUndBleibtAufDerSeite()
    {
        Umgebung x;
        VieleWerteSetzen(x.u.p.einstellungen);
        // The lock is cleared first because reset is refused while it is active.
        SperrePasswortSetzen(x.u.p.einstellungen, QString());
        x.öffnen();
        x.f.optOptionen_Click(4);
        // Ja confirms the reset question.
        x.u.ui.antworten = {Antwort::Ja};
        x.f.cmdRücksetzen_Click();
        // Reset refills the controls but keeps the current page, unlike a new opening.
        QCOMPARE(x.f.seiten->currentWidget(), x.f.fraOptionen[4]);
        QVERIFY(x.f.chkID3auslesenV1->isChecked());
        QVERIFY(!x.f.chkID3auslesenV2->isChecked());
        QCOMPARE(x.f.cboCDDBServer->currentText(), QStringLiteral("gnudb.gnudb.org"));
        QCOMPARE(x.f.lstTAGLieblingsGenre->count(), 2); // die Lieblings-Genres bleiben
        // Ohne Player beim Desktop: das Feld leer und die Meldung.
        QCOMPARE(x.f.txtWinampPfad->text(), QString());
        QCOMPARE(x.u.ui.meldungsTexte().last(), QStringLiteral("Der Audioplayer wurde nicht gefunden.\nTragen Sie "
                                                               "stattdessen einfach den Pfad eines anderen Audioplayers "
                                                               "ein."));
    }

    void profilFaerbtNurDieVorschau()
    {
        Umgebung x;
        // Underline starts on so that the profile turning it off can be seen.
        x.u.p.einstellungen.intEinstellungenFunktionenUnterstreichen = 1;
        const QStringList vorher = Speicher(x.u.p.einstellungen);
        x.öffnen();
        const QFont schrift = x.f.lstBeispielListe->font();
        QVERIFY(Unterstrichen(x.f.lblBeispielFunktionen));
        // After the entry is chosen, the click handler is called explicitly so the profile is
        // applied to the preview.
        x.f.cboFarbProfile->setCurrentIndex(4);
        x.f.cboFarbProfile_Click();
        QCOMPARE(x.f.cboFarbProfile->currentText(), QStringLiteral("Nacht (sehr dunkel, schwarz-grau)"));
        QCOMPARE(x.f.lblBeispielFunktionen->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(x.f.shpBeispielFunktionenHintergrund->farbe, QColor(Qt::black));
        QCOMPARE(x.f.lstBeispielListe->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(x.f.lstBeispielListe->palette().color(QPalette::Base), QColor(Qt::black));
        QVERIFY(!x.f.chkFunktionenUnterstreichen->isChecked());
        QVERIFY(!Unterstrichen(x.f.lblBeispielFunktionen));
        QVERIFY(!Unterstrichen(x.f.lblBeispielFunktionenBesucht));
        // A profile changes the colours and the underline, never the list font.
        QCOMPARE(x.f.lstBeispielListe->font(), schrift);
        QCOMPARE(Speicher(x.u.p.einstellungen), vorher); // erst "&Ok" übernimmt

        x.f.cmdOk_Click();
        // After Ok the white preview colour is stored as 0xFFFFFF.
        QCOMPARE(quint32(x.u.p.einstellungen.lngEinstellungenFarbeFunktionen), 0xFFFFFFu);
        QCOMPARE(x.u.p.einstellungen.intEinstellungenFunktionenUnterstreichen, qint16(0));
    }

    void farbknoepfeUndSchrift()
    {
        Umgebung x;
        x.öffnen();
        // Queued answers for the colour dialog: 0x0000FF, then a cancel.
        x.u.ui.farbAntworten = {0x0000FF, std::nullopt};
        x.f.cmdRahmenFarbe->click();
        // 0x0000FF appears as red, so the stored value keeps red in its lowest byte; both frame
        // previews take the colour.
        QCOMPARE(x.f.shpBeispielRahmen->farbe, QColor(Qt::red));
        QCOMPARE(x.f.shpBeispielRahmenInfos->farbe, QColor(Qt::red));
        x.f.cmdLinkFarbe->click(); // abgebrochen: bleibt
        QCOMPARE(x.f.darstellung.FarbeFunktionen, quint32(x.u.p.einstellungen.lngEinstellungenFarbeFunktionen));
        Schrift s = x.f.listeSchrift;
        s.name = QStringLiteral("DejaVu Serif");
        // 9.75 is stored below as 10, so the size is rounded on Ok.
        s.größe = 9.75;
        s.fett = true;
        s.unterstrichen = !x.f.listeSchrift.unterstrichen; // das bietet die Auswahl nicht an
        x.u.ui.schriftAntworten = {s};
        x.f.cmdListeText->click();
        // The form keeps its own underline setting, whatever the font dialog returns.
        QCOMPARE(x.f.listeSchrift.unterstrichen, !s.unterstrichen);
        x.f.cmdOk_Click();
        const EinstellungenZustand& e = x.u.p.einstellungen;
        QCOMPARE(e.lngEinstellungenFarbeRahmen, 0x0000FF);
        QCOMPARE(e.strEinstellungenListeFont, QStringLiteral("DejaVu Serif"));
        QCOMPARE(e.lngEinstellungenListeFontSize, 10);
        QCOMPARE(e.intEinstellungenListeFontBold, qint16(1));
    }

    void verweiseBeimDraufzeigen()
    {
        Umgebung x;
        x.u.p.einstellungen.intEinstellungenFunktionenUnterstreichen = 1;
        x.öffnen();
        // Hovering over the function label clears its underline and underlines the visited sample;
        // moving over the frame restores the first label.
        x.f.lblBeispielFunktionen_MouseMove();
        QVERIFY(!Unterstrichen(x.f.lblBeispielFunktionen));
        QVERIFY(Unterstrichen(x.f.lblBeispielFunktionenBesucht));
        x.f.fraOptionen_MouseMove();
        QVERIFY(Unterstrichen(x.f.lblBeispielFunktionen));
    }

    void lieblingsGenres()
    {
        Umgebung x;
        QList<std::pair<QString, bool>> geöffnet;
        // Two answers and then a cancel, consumed by the stub in the order of the dialog calls.
        std::deque<std::optional<QString>> antworten {u"Rock"_qs, u"Jazz"_qs, std::nullopt};
        // Records each call's default text and whether it adds (true) or edits (false).
        x.f.fenster.lieblingsGenreEingeben = [&](QWidget*, const QString& vorgabe, bool hinzu) {
            geöffnet.append({vorgabe, hinzu});
            const std::optional<QString> a = antworten.front();
            antworten.pop_front();
            return a;
        };
        x.öffnen();
        const auto liste = [&x] {
            QStringList l;
            for (int i = 0; i < x.f.lstTAGLieblingsGenre->count(); ++i)
                l << x.f.lstTAGLieblingsGenre->item(i)->text();
            return l;
        };
        // Ohne gewählte Zeile: Hinweis, kein Dialog.
        x.f.cmdTAGLieblingsGenreÄndern_Click();
        x.f.cmdTAGLieblingsGenreEntfernen_Click();
        QCOMPARE(x.u.ui.meldungsTexte(), (QStringList(2, QStringLiteral("Bitte wählen Sie einen Listeneintrag."))));
        QVERIFY(geöffnet.isEmpty());

        // Adds Rock. The selected row is then edited to Jazz with Rock as the default, and the
        // third call is cancelled and adds nothing.
        x.f.cmdTAGLieblingsGenreHinzufügen_Click();
        x.f.lstTAGLieblingsGenre->setCurrentRow(0);
        x.f.cmdTAGLieblingsGenreÄndern_Click();
        x.f.cmdTAGLieblingsGenreHinzufügen_Click(); // abgebrochen
        QCOMPARE(liste(), QStringList{QStringLiteral("Jazz")});
        QCOMPARE(geöffnet, (QList<std::pair<QString, bool>>{{QString(), true}, {u"Rock"_qs, false}, {QString(), true}}));

        // The remove question is first refused and then confirmed, so only the second click
        // empties the list.
        x.u.ui.antworten = {Antwort::Nein, Antwort::Ja};
        x.f.lstTAGLieblingsGenre->setCurrentRow(0);
        x.f.cmdTAGLieblingsGenreEntfernen_Click();
        QCOMPARE(liste(), QStringList{QStringLiteral("Jazz")});
        x.f.cmdTAGLieblingsGenreEntfernen_Click();
        QCOMPARE(liste(), QStringList());
        x.f.cmdOk_Click();
        // An empty favourites list is stored on Ok as GenreBevorzugteLeer = 1.
        QCOMPARE(x.u.p.einstellungen.GenreBevorzugteLeer, qint16(1));
    }

    void knoepfeOhneFensterSindGesperrt()
    {
        Umgebung x;
        x.öffnen();
        // Without a window callback both buttons stay disabled and show a tooltip.
        for (QWidget* k : {static_cast<QWidget*>(x.f.cmdDatenbankVerwalten), static_cast<QWidget*>(x.f.cmdIndexOptionen)}) {
            QVERIFY(!k->isEnabled());
            QCOMPARE(k->toolTip(), QStringLiteral("Noch nicht verfügbar"));
        }
        QWidget* über = nullptr;
        // Setting the callback and reopening enables the button, so the decision is made when the
        // form is filled; the click passes the form as parent.
        x.f.fenster.cdBrowserZeigen = [&über](QWidget* w) { über = w; };
        x.öffnen();
        QVERIFY(x.f.cmdDatenbankVerwalten->isEnabled());
        x.f.cmdDatenbankVerwalten->click();
        QCOMPARE(über, &x.f);
    }

    void statistikUndPlayerKnoepfe()
    {
        Umgebung x;
        x.öffnen();
        x.f.txtWinampPfad->setText(QStringLiteral("/alt"));
        // Answers for the open dialog: one chosen file, then an empty list for the cancelled
        // second click.
        x.u.ui.öffnenAntworten = {QStringList{u"/opt/player/bin/spieler"_qs}, QStringList{}};
        x.f.cmdWinampSuchen->click();
        QCOMPARE(x.f.txtWinampPfad->text(), QStringLiteral("/opt/player/bin/spieler"));
        x.f.cmdWinampSuchen->click(); // abgebrochen
        QCOMPARE(x.f.txtWinampPfad->text(), QStringLiteral("/opt/player/bin/spieler"));
        // Auto search finds nothing, because the environment empties the player search, and clears
        // the field.
        x.f.cmdWinampAutoSuche->click();
        QCOMPARE(x.f.txtWinampPfad->text(), QString());
        // With an empty index, clearing the statistics only reports that it cannot run.
        x.f.cmdStatistikLöschen->click();
        QCOMPARE(x.u.ui.meldungsTexte().last(),
                 QStringLiteral("Es befinden sich keine Dateien im Index.\nDiese Funktion kann nicht ausgeführt werden."));
    }

    // Auf jeder Seite hat jede Beschriftung und jeder Knopf den Platz für seinen
    // ganzen Text; mit TABULON_FORMBILDER dazu ein Bild je Seite zum Ansehen.
    void keineSeiteSchneidetTextAb()
    {
        Umgebung x;
        // Long values make the texts as wide as they get; the genre dialog is stubbed to cancel in
        // case a page opens it.
        VieleWerteSetzen(x.u.p.einstellungen);
        x.f.fenster.lieblingsGenreEingeben = [](QWidget*, const QString&, bool) { return std::optional<QString>(); };
        x.öffnen();
        for (int i = 0; i < 8; ++i) {
            x.f.optOptionen_Click(i);
            // Lets pending layout events run so that widths reflect the page now shown.
            QCoreApplication::processEvents();
            for (QWidget* w : x.f.fraOptionen[i]->findChildren<QWidget*>()) {
                auto* l = qobject_cast<QLabel*>(w);
                // Only non-wrapping labels with text, and buttons, are checked; a wrapping label
                // may be narrower than its size hint.
                const bool text = (l && !l->wordWrap() && !l->text().isEmpty()) || qobject_cast<QAbstractButton*>(w);
                if (text && w->isVisible())
                    QVERIFY2(w->width() >= w->sizeHint().width(),
                             qPrintable(QStringLiteral("Seite %1: %2").arg(i).arg(l ? l->text() : w->objectName())));
            }
            FormBild(&x.f, QStringLiteral("frmOptionen-%1").arg(i));
        }
    }
};

// QTEST_MAIN creates a full application because the form needs widgets.
QTEST_MAIN(tst_frmOptionen)
#include "tst_frmOptionen.moc"
