#include "QtUi.h"

#include "frmFortschritt.h"
#include "widgets/DialogPlatz.h"
#include "widgets/frmVerschiebenDateiExistiert.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

QtUi::QtUi(QString programmTitel) : programmTitel_(std::move(programmTitel))
{
    // Jedes modale Fenster mittig über seinem Besitzer, auch Meldungen und Standarddialoge.
    ModaleFensterZentrieren();
}

QtUi::~QtUi()
{
    delete fortschritt_;
    delete warten_;
}

QWidget* QtUi::dialogBesitzer() const
{
    // Über dem Dialog, der gerade offen ist (etwa "Zum Index hinzufügen"), während
    // eines Vorgangs über dem Fortschrittsfenster, sonst über dem Hauptfenster.
    return FrageBesitzer(besitzer_);
}

QString QtUi::titel(const QString& eigenerTitel) const
{
    return eigenerTitel.isEmpty() ? programmTitel_ : eigenerTitel;
}

Antwort QtUi::Meldung(const QString& text, MeldungsSymbol symbol, MeldungsKnöpfe knöpfe, int standardKnopf,
                      const QString& eigenerTitel)
{
    if (ohneBenutzer) {
        ohneBenutzer(text);
        return StandardAntwort(knöpfe, standardKnopf);
    }
    QMessageBox box(dialogBesitzer());
    box.setWindowTitle(titel(eigenerTitel));
    // Texte aus Dateien und Tags sind Daten, kein HTML.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (symbol) {
    case MeldungsSymbol::Keins: box.setIcon(QMessageBox::NoIcon); break;
    case MeldungsSymbol::Kritisch: box.setIcon(QMessageBox::Critical); break;
    case MeldungsSymbol::Frage: box.setIcon(QMessageBox::Question); break;
    case MeldungsSymbol::Ausrufezeichen: box.setIcon(QMessageBox::Warning); break;
    case MeldungsSymbol::Information: box.setIcon(QMessageBox::Information); break;
    }
    struct Knopf {
        QString text;
        QMessageBox::ButtonRole rolle;
        Antwort antwort;
    };
    QList<Knopf> liste;
    switch (knöpfe) {
    case MeldungsKnöpfe::Ok: liste = {{"OK", QMessageBox::AcceptRole, Antwort::Ok}}; break;
    case MeldungsKnöpfe::OkAbbrechen:
        liste = {{"OK", QMessageBox::AcceptRole, Antwort::Ok}, {"Abbrechen", QMessageBox::RejectRole, Antwort::Abbrechen}};
        break;
    case MeldungsKnöpfe::AbbruchWiederholenIgnorieren:
        liste = {{"Abbrechen", QMessageBox::RejectRole, Antwort::Abbruch},
                 {"Wiederholen", QMessageBox::AcceptRole, Antwort::Wiederholen},
                 {"Ignorieren", QMessageBox::DestructiveRole, Antwort::Ignorieren}};
        break;
    case MeldungsKnöpfe::JaNeinAbbrechen:
        liste = {{"Ja", QMessageBox::YesRole, Antwort::Ja},
                 {"Nein", QMessageBox::NoRole, Antwort::Nein},
                 {"Abbrechen", QMessageBox::RejectRole, Antwort::Abbrechen}};
        break;
    case MeldungsKnöpfe::JaNein:
        liste = {{"Ja", QMessageBox::YesRole, Antwort::Ja}, {"Nein", QMessageBox::NoRole, Antwort::Nein}};
        break;
    case MeldungsKnöpfe::WiederholenAbbrechen:
        liste = {{"Wiederholen", QMessageBox::AcceptRole, Antwort::Wiederholen},
                 {"Abbrechen", QMessageBox::RejectRole, Antwort::Abbrechen}};
        break;
    }
    QList<QPushButton*> knöpfeQt;
    for (const auto& k : liste)
        knöpfeQt.append(box.addButton(k.text, k.rolle));
    const int n = std::clamp(standardKnopf, 1, static_cast<int>(knöpfeQt.size())) - 1;
    box.setDefaultButton(knöpfeQt[n]);
    // Schließen ohne Knopf (Esc, Schließfeld) gilt als Abbrechen, sonst als letzter Knopf.
    box.setEscapeButton(knöpfeQt.last());
    box.exec();
    const int gewählt = static_cast<int>(knöpfeQt.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    return gewählt >= 0 ? liste[gewählt].antwort : liste.last().antwort;
}

std::optional<QString> QtUi::Eingabe(const QString& aufforderung, const QString& eigenerTitel, const QString& vorgabe)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogBesitzer(), titel(eigenerTitel), aufforderung, QLineEdit::Normal, vorgabe, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtUi::KennwortEingabe(const QString& aufforderung, const QString& eigenerTitel)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogBesitzer(), titel(eigenerTitel), aufforderung,
                                               QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtFilter(const QString& filter)
{
    // Eine Beschreibung, die ihre Muster schon in Klammern nennt ("Indexdateien
    // (*.kdx)"), zeigte sie sonst zweimal; Qt braucht die Muster selbst am Ende.
    static const QRegularExpression genannteMuster(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList filterListe;
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QString muster = teile[i + 1];
        muster.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString beschreibung = teile[i];
        beschreibung.remove(genannteMuster);
        filterListe.append(QStringLiteral("%1 (%2)").arg(beschreibung, muster));
    }
    return filterListe.join(QStringLiteral(";;"));
}

QString SpeichernTitel(const QString& titel)
{
    if (titel.isEmpty() || titel == u"Datei öffnen")
        return QStringLiteral("Speichern unter");
    return titel;
}

static QString gewählterFilter(const DateiDialogOptionen& o)
{
    const QStringList liste = QtFilter(o.filter).split(QStringLiteral(";;"));
    const int i = o.filterIndex - 1;
    return (i >= 0 && i < liste.size()) ? liste[i] : QString();
}

QStringList QtUi::DateiÖffnenDialog(const DateiDialogOptionen& o)
{
    QString filter = gewählterFilter(o);
    const QString ordner = o.startOrdner.isEmpty() ? QDir::homePath() : o.startOrdner;
    const QString start = o.dateiname.isEmpty() ? ordner : ordner + QLatin1Char('/') + o.dateiname;
    if (o.mehrfachauswahl)
        return QFileDialog::getOpenFileNames(dialogBesitzer(), titel(o.titel), start, QtFilter(o.filter), &filter);
    const QString datei = QFileDialog::getOpenFileName(dialogBesitzer(), titel(o.titel), start, QtFilter(o.filter), &filter);
    return datei.isEmpty() ? QStringList() : QStringList{datei};
}

std::optional<QString> QtUi::DateiSpeichernDialog(const DateiDialogOptionen& o)
{
    QString filter = gewählterFilter(o);
    // Ein Name ohne Ordner landet im Persönlichen Ordner, nicht im Arbeitsordner des Prozesses.
    const QString ordner = o.startOrdner.isEmpty() && !o.dateiname.startsWith(QLatin1Char('/')) ? QDir::homePath()
                                                                                                 : o.startOrdner;
    const QString start = ordner.isEmpty() ? o.dateiname : ordner + QLatin1Char('/') + o.dateiname;
    QFileDialog::Options optionen;
    if (!o.überschreibenFragen)
        optionen |= QFileDialog::DontConfirmOverwrite;
    const QString datei = QFileDialog::getSaveFileName(dialogBesitzer(), SpeichernTitel(o.titel), start,
                                                       QtFilter(o.filter), &filter, optionen);
    if (datei.isEmpty())
        return std::nullopt;
    return datei;
}

std::optional<QString> QtUi::OrdnerDialog(const QString& eigenerTitel, const QString& startOrdner)
{
    // Ohne Vorgabe beginnt die Auswahl im Persönlichen Ordner, nicht im Arbeitsordner des Prozesses.
    const QString start = startOrdner.isEmpty() ? QDir::homePath() : startOrdner;
    const QString ordner = QFileDialog::getExistingDirectory(dialogBesitzer(), titel(eigenerTitel), start);
    if (ordner.isEmpty())
        return std::nullopt;
    return ordner;
}

std::optional<QString> QtUi::OrdnerOderLaufwerkDialog(const QString& eigenerTitel, const QStringList& laufwerke)
{
    if (laufwerke.isEmpty())
        return OrdnerDialog(eigenerTitel, {});
    // Ein optisches Laufwerk ist kein Ordner, den ein Ordnerdialog zeigen
    // könnte (eine Audio-CD hat gar keinen): Qts eigener Dialog, unter dem
    // eine Reihe die Laufwerke anbietet.
    QFileDialog dialog(dialogBesitzer(), titel(eigenerTitel), QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    QString laufwerk;
    auto* reihe = new QWidget(&dialog);
    auto* knöpfe = new QHBoxLayout(reihe);
    knöpfe->setContentsMargins(0, 0, 0, 0);
    knöpfe->addWidget(new QLabel(QStringLiteral("CD/DVD im Laufwerk:"), reihe));
    for (const QString& l : laufwerke) {
        auto* knopf = new QPushButton(QIcon::fromTheme(QStringLiteral("media-optical")), l, reihe);
        knopf->setAutoDefault(false);
        QObject::connect(knopf, &QPushButton::clicked, &dialog, [&dialog, &laufwerk, l] {
            laufwerk = l;
            dialog.reject();
        });
        knöpfe->addWidget(knopf);
    }
    knöpfe->addStretch();
    if (auto* raster = qobject_cast<QGridLayout*>(dialog.layout()))
        raster->addWidget(reihe, raster->rowCount(), 0, 1, raster->columnCount());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().constFirst();
    if (!laufwerk.isEmpty())
        return laufwerk;
    return std::nullopt;
}

std::optional<quint32> QtUi::FarbDialog(quint32 farbe)
{
    const QColor start(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF);
    const QColor neu = QColorDialog::getColor(start, dialogBesitzer(), programmTitel_);
    if (!neu.isValid())
        return std::nullopt;
    return static_cast<quint32>(neu.red()) | (static_cast<quint32>(neu.green()) << 8) | (static_cast<quint32>(neu.blue()) << 16);
}

std::optional<Schrift> QtUi::SchriftDialog(const Schrift& s)
{
    QFont start(s.name);
    start.setPointSizeF(s.größe > 0 ? s.größe : 8.25);
    start.setBold(s.fett);
    start.setItalic(s.kursiv);
    start.setUnderline(s.unterstrichen);
    start.setStrikeOut(s.durchgestrichen);
    // Qts eigener Dialog, damit er sich anpassen lässt: Unterstreichen und
    // Durchstreichen übernimmt die Auswahl nicht, also bietet er sie nicht an
    // (die Gruppe mit den beiden Kästchen bleibt verborgen). Das Beispiel
    // daneben behält die Höhe, die die Gruppe ihm gab.
    QFontDialog dialog(start, dialogBesitzer());
    dialog.setWindowTitle(programmTitel_);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    const QList<QGroupBox*> gruppen = dialog.findChildren<QGroupBox*>();
    int höhe = 0;
    for (const QGroupBox* gruppe : gruppen)
        höhe = std::max(höhe, gruppe->sizeHint().height());
    for (QGroupBox* gruppe : gruppen) {
        if (!gruppe->findChildren<QCheckBox*>().isEmpty())
            gruppe->hide();
        else
            gruppe->setMinimumHeight(höhe);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont neu = dialog.selectedFont();
    return Schrift{neu.family(), neu.pointSizeF(), neu.bold(), neu.italic(), neu.underline(), neu.strikeOut()};
}

void QtUi::TextDrucken(const QString& text)
{
    QPrinter drucker;
    QPrintDialog dialog(&drucker, dialogBesitzer());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Als reiner Text: ein Liedertext mit "<" wird nie als HTML gelesen.
    QTextDocument dokument;
    dokument.setPlainText(text);
    dokument.print(&drucker);
}

DateiExistiertWahl QtUi::VerschiebenDateiExistiert(const QString& beschreibung)
{
    frmVerschiebenDateiExistiert dialog(dialogBesitzer());
    return dialog.Fragen(beschreibung);
}

void QtUi::fortschrittEinrichten(std::function<bool()> startBildschirm, std::function<void()> hilfeÖffnen)
{
    startBildschirm_ = std::move(startBildschirm);
    hilfeÖffnen_ = std::move(hilfeÖffnen);
}

frmFortschritt* QtUi::fortschrittsFenster()
{
    if (!fortschritt_) {
        fortschritt_ = new frmFortschritt(besitzer_, programmTitel_);
        fortschritt_->websiteÖffnen = [this] {
            if (hilfeÖffnen_)
                hilfeÖffnen_();
        };
    }
    fortschritt_->StartBildschirm = !startBildschirm_ || startBildschirm_();
    return fortschritt_;
}

namespace {

// Sperrt das Fenster wie einen Besitzer: die modalen Dialoge, die ihm gehören,
// bleiben bedienbar und behalten ihren Fokus. (Qt gäbe die Sperre an jedes
// Kind weiter, auch an Fenster; an einem schon gesperrten geht sie vorbei.)
void OhneOffeneDialogeSperren(QWidget* fenster)
{
    QList<QWidget*> frei;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == fenster || !w->isVisible() || !w->isEnabled() || w->windowModality() == Qt::NonModal)
            continue;
        for (QWidget* v = w->parentWidget(); v; v = v->parentWidget())
            if (v == fenster) {
                frei << w;
                break;
            }
    }
    for (QWidget* w : std::as_const(frei))
        w->setAttribute(Qt::WA_Disabled, true);
    fenster->setEnabled(false);
    for (QWidget* w : std::as_const(frei))
        w->setAttribute(Qt::WA_Disabled, false);
}

}  // namespace

void QtUi::FortschrittDemHauptfenster(bool an)
{
    hauptfensterVorgang_ = an;
}

void QtUi::FortschrittStarten(qint64 gesamt, bool abbrechbar, bool balken, bool vorgangsZeile, const QString& text)
{
    frmFortschritt* f = fortschrittsFenster();
    if (f->isVisible()) {
        läufe_.push_back({f->gesamt, f->abbrechbarGewünscht, f->balkenGewünscht, f->prozessGewünscht,
                          f->lblVorgang->text()});
    } else {
        // Der Vorgang gehört dem Fenster, aus dem er kommt: einem modalen Dialog
        // (etwa "Index-Verwaltung") oder dem Hauptfenster. Nur als Kind dieses
        // Dialogs bleibt das Fortschrittsfenster bedienbar, sonst sperrt er es.
        // Was der Takt des Hauptfensters startet, gehört diesem, auch unter
        // einem offenen Dialog.
        QWidget* offen = QApplication::activeModalWidget();
        vorherAktiv_ = QApplication::activeWindow();
        vorgangsBesitzer_ = offen && !hauptfensterVorgang_ ? offen : besitzer_.data();
        if (f->parentWidget() != vorgangsBesitzer_)
            f->setParent(vorgangsBesitzer_, f->windowFlags());
        // Unter einem Dialog, der nicht sein Besitzer ist, sperrte der das
        // Fenster (und seinen Abbrechen-Knopf); selbst modal bleibt es
        // bedienbar. Gesperrt wird nur sein Besitzer, der Dialog wird nicht grau.
        const bool fremderDialog = offen && offen != vorgangsBesitzer_.data();
        f->setWindowModality(fremderDialog ? Qt::WindowModal : Qt::NonModal);
        if (fremderDialog && vorgangsBesitzer_)
            OhneOffeneDialogeSperren(vorgangsBesitzer_);
    }
    f->FortschrittZeigenStarten(gesamt, abbrechbar, vorgangsBesitzer_, balken, vorgangsZeile, text);
}

bool QtUi::FortschrittZeigen(qint64 wert, const QString& vorgang)
{
    frmFortschritt* f = fortschrittsFenster();
    const bool weiter = f->FortschrittZeigen(static_cast<double>(wert), vorgang, vorgangsBesitzer_);
    if (!weiter) {
        läufe_.clear();  // abgebrochen: das Fenster ist zu, auch für äußere Vorgänge
        fortschrittZurückgeben();
    }
    return weiter;
}

void QtUi::fortschrittZurückgeben()
{
    // Das Fenster geht an das Hauptfenster zurück: ein Dialog, dem es gehörte,
    // nähme es (und sein Aussehen) sonst beim Schließen mit.
    if (fortschritt_ && !fortschritt_->isVisible() && fortschritt_->parentWidget() != besitzer_)
        fortschritt_->setParent(besitzer_, fortschritt_->windowFlags());
    // Die Tasten gehen wieder an das Fenster, in dem der Benutzer vor dem
    // Vorgang war (etwa "Optionen" nach dem zeitgesteuerten Speichern), wenn
    // inzwischen kein anderes aktiv geworden ist.
    QWidget* aktiv = QApplication::activeWindow();
    if (fortschritt_ && !fortschritt_->isVisible() && vorherAktiv_ && vorherAktiv_->isVisible()
        && (!aktiv || aktiv == fortschritt_))
        vorherAktiv_->activateWindow();
}

void QtUi::FortschrittBeenden()
{
    frmFortschritt* f = fortschrittsFenster();
    if (!läufe_.empty() && f->isVisible()) {
        // Zurück zum äußeren Vorgang; sein Fenster und sein Besitzer bleiben, wie sie sind.
        const Lauf l = läufe_.back();
        läufe_.pop_back();
        f->gesamt = l.gesamt;
        f->abbrechbarGewünscht = l.abbrechbar;
        f->balkenGewünscht = l.balken;
        f->prozessGewünscht = l.prozess;
        f->lblVorgang->setText(l.text);
        return;
    }
    läufe_.clear();
    f->FortschrittZeigenBeenden(vorgangsBesitzer_);
    fortschrittZurückgeben();
}

bool QtUi::FortschrittSichtbar() const
{
    return fortschritt_ && fortschritt_->isVisible();
}

void QtUi::StatusAnzeigen(const QString& text, int verzögerungMs)
{
    if (statusZiel_)
        statusZiel_(text, verzögerungMs);
}

void QtUi::EreignisseVerarbeiten()
{
    QApplication::processEvents();
}

void QtUi::WartenAnzeigen(const QString& text)
{
    WartenBeenden();
    // Ohne Knöpfe und ohne Schließfeld: es wartet auf niemanden und geht von
    // selbst, sobald der Vorgang weitergeht. Verschieben lässt es sich.
    auto* fenster = new QDialog(dialogBesitzer(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    fenster->setObjectName(QStringLiteral("warten"));
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setWindowTitle(programmTitel_);
    auto* zeile = new QHBoxLayout(fenster);
    auto* symbol = new QLabel(fenster);
    const int größe = fenster->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, fenster);
    symbol->setPixmap(fenster->style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, fenster).pixmap(größe));
    symbol->setAlignment(Qt::AlignTop);
    auto* beschriftung = new QLabel(fenster);
    beschriftung->setTextFormat(Qt::PlainText);
    beschriftung->setWordWrap(true);
    beschriftung->setText(text);
    beschriftung->setMinimumWidth(360);
    zeile->addWidget(symbol);
    zeile->addWidget(beschriftung, 1);
    warten_ = fenster;
    fenster->show();
    fenster->raise();
}

void QtUi::WartenBeenden()
{
    delete warten_;
}
