/*
 * Builds the internet search dialog: an editable search text, a list of information services and a
 * row of buying buttons, filled from an address file each time InternetSucheVorbereiten runs.
 * Services and buttons keep the 1-based entry numbers of the loaded arrays; list rows store theirs
 * under NummerRolle, and button i stands for entry i+1. Ok opens the chosen service with the
 * search text and closes the dialog, while a buying button opens its address and leaves the dialog
 * open. InternetFenster keeps one dialog per owner, found by object name, so buttons and arrays
 * persist between searches.
 */
#include "frmInternet.h"

#include "cdonline/Internet.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A bold caption that starts a section.
QLabel* Gruppe(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    QFont fett = l->font();
    fett.setBold(true);
    l->setFont(fett);
    return l;
}

}  // namespace

frmInternet::frmInternet(Programm& p, QWidget* besitzer) : QDialog(besitzer, FesterDialog), p(p)
{
    // InternetFenster finds an existing dialog by this name.
    setObjectName(QStringLiteral("frmInternet"));
    setWindowTitle(QStringLiteral("Im Internet suchen"));
    setModal(true);
    DialogGrundSetzen(this);
    KopfBauen();
    SucheBauen();
    KaufenBauen();
    FensterAnordnen();
    HandlerVerbinden();
}

void frmInternet::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(SymbolFür(QStringLiteral("internet")).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("im internet suchen"), this);
    Label4 = Fliesstext(QStringLiteral("Suchen Sie nach weiteren Infos zu Ihren Dateien."), this);
    lblHinweis = Fliesstext(QStringLiteral("Hinweis: Für den Inhalt der verknüpften Dokumente ist allein der "
                                           "Webseiten-Autor verantwortlich. Das Herunterladen von urheberrechtlich "
                                           "geschütztem Material, für das Sie keine Lizenz erworben haben, ist illegal."),
                            this);
    lblHinweis->setStyleSheet(QStringLiteral("color:#505050"));
}

void frmInternet::SucheBauen()
{
    lblSucheNach = Gruppe(QStringLiteral("Suche nach"), this);
    lblSucheHinweis = Fliesstext(QStringLiteral("Übernehmen Sie die Suche oder wählen Sie eine andere aus der Liste"),
                                 this);
    txtSuche = new QComboBox(this);
    txtSuche->setEditable(true);
    txtSuche->setInsertPolicy(QComboBox::NoInsert);
    lblDienst = Gruppe(QStringLiteral("Suche über folgenden Dienst"), this);
    lstListe = new QListWidget(this);
}

void frmInternet::KaufenBauen()
{
    lblKaufen = Gruppe(QStringLiteral("Kaufen"), this);
    lblKaufenText = Fliesstext(
        QStringLiteral("Möchten Sie diesen Artikel kaufen? Geben Sie Ihre Suche einfach weiter..."), this);
    Label5 = new QLabel(QStringLiteral("Ein Link funktioniert nicht?"), this);
    lblwebsite = new LinkLabel(QStringLiteral("Kontakt"), this);
    lblwebsite->Tag = QStringLiteral("htmstyle");
    QFont unterstrichen = lblwebsite->font();
    unterstrichen.setUnderline(true);
    lblwebsite->setFont(unterstrichen);
    lblwebsite->setCursor(Qt::PointingHandCursor);
    // One buying button exists from the start; more are added when the file lists more entries.
    PartnerknöpfeAnlegen(1);
}

void frmInternet::FensterAnordnen()
{
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    // The row is created here, after KaufenBauen has made the first button, so this loop adds the
    // buttons made so far and PartnerknöpfeAnlegen inserts later ones.
    partnerReihe_ = new QHBoxLayout;
    for (QToolButton* k : std::as_const(imgPartner))
        partnerReihe_->addWidget(k);
    partnerReihe_->addStretch();
    auto* kontakt = new QHBoxLayout;
    kontakt->addWidget(Label5);
    kontakt->addWidget(lblwebsite);
    kontakt->addStretch();
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addWidget(lblSucheNach);
    alles->addWidget(lblSucheHinweis);
    alles->addWidget(txtSuche);
    alles->addSpacing(4);
    alles->addWidget(lblDienst);
    alles->addWidget(lstListe, 1);
    alles->addSpacing(4);
    alles->addWidget(lblKaufen);
    alles->addWidget(lblKaufenText);
    alles->addLayout(partnerReihe_);
    alles->addWidget(lblHinweis);
    alles->addLayout(kontakt);
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    // 480 by 520 unless the layout needs more.
    setFixedSize(QSize(480, 520).expandedTo(alles->totalMinimumSize()));
}

void frmInternet::HandlerVerbinden()
{
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(lstListe, &QListWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });
    lblwebsite->beiKlick = [this] { lblwebsite_Click(); };
}

void frmInternet::PartnerknöpfeAnlegen(qsizetype anzahl)
{
    // Only grows: buttons are hidden, never removed. Each new button captures its own index, so
    // button k opens imgPartnerTag[k].
    while (imgPartner.size() < anzahl) {
        auto* k = new QToolButton(this);
        k->setIcon(SymbolFür(QStringLiteral("suche")));
        k->setIconSize(QSize(24, 24));
        k->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        k->setCursor(Qt::PointingHandCursor);
        k->setAutoRaise(true);
        k->hide();
        const int index = int(imgPartner.size());
        connect(k, &QToolButton::clicked, this, [this, index] { imgPartner_Click(index); });
        imgPartner << k;
        imgPartnerTag << QString();
        // Before FensterAnordnen the row does not exist yet; the buttons made until then are added
        // by its loop.
        if (partnerReihe_)
            partnerReihe_->insertWidget(index, k);
    }
}

void frmInternet::InternetSucheVorbereiten(qint32 eintrag)
{
    lstListe->clear();
    // Every button and its address are reset first, so entries missing from the new file stay
    // hidden.
    for (qsizetype i = 0; i < imgPartner.size(); ++i) {
        imgPartnerTag[i].clear();
        imgPartner[i]->hide();
    }
    const QString datei = p.programmOrdner + QLatin1Char('/') + QString::fromUtf16(AdressdateiName);
    // Buying buttons are loaded only when the information section loaded too.
    if (InternetSucheLaden(p, datei, MehrInfosAdressen, MehrInfosNamen, QString::fromUtf16(AbschnittMehrInfos))) {
        for (qsizetype n = 1; n <= MehrInfosAdressen.obergrenze(); ++n) {
            // Entries without a valid, non-empty name are left out, so row positions need not
            // match entry numbers; the stored number keeps the link.
            if (MehrInfosNamen.gültig(n) && !MehrInfosNamen[n].isEmpty()) {
                auto* zeile = new QListWidgetItem(MehrInfosNamen[n], lstListe);
                zeile->setData(NummerRolle, qint32(n));
            }
        }
        if (InternetSucheLaden(p, datei, EinkaufenAdressen, EinkaufenNamen, QString::fromUtf16(AbschnittEinkaufen))) {
            PartnerknöpfeAnlegen(EinkaufenAdressen.obergrenze());
            for (qsizetype n = 1; n <= EinkaufenAdressen.obergrenze(); ++n) {
                if (EinkaufenAdressen[n].isEmpty())
                    continue;
                // Entry n goes to button n-1, e.g. the second address goes to imgPartner[1].
                imgPartnerTag[n - 1] = EinkaufenAdressen[n];
                imgPartner[n - 1]->setText(EinkaufenNamen.gültig(n) ? EinkaufenNamen[n] : QString());
                imgPartner[n - 1]->setToolTip(EinkaufenNamen.gültig(n) ? EinkaufenNamen[n] : QString());
                imgPartner[n - 1]->show();
            }
        }
    }
    txtSuche->clear();
    txtSuche->addItems(InternetVorschläge(p, eintrag));
    // The first suggestion is preselected; with none, the edit text is emptied.
    txtSuche->setCurrentIndex(txtSuche->count() > 0 ? 0 : -1);
    if (txtSuche->count() == 0)
        txtSuche->setEditText(QString());
}

void frmInternet::cmdOk_Click()
{
    QListWidgetItem* gewählt = lstListe->currentItem();
    // An item can be current without being selected, so both are checked.
    if (!gewählt || !gewählt->isSelected()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie einen Eintrag."), MeldungsSymbol::Information);
        return;
    }
    if (txtSuche->currentText().isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte geben Sie einen Such-Text ein."), MeldungsSymbol::Information);
        return;
    }
    const qint32 n = gewählt->data(NummerRolle).toInt();
    // Opens the address only for a number valid in MehrInfosAdressen; the dialog is accepted in
    // either case.
    if (MehrInfosAdressen.gültig(n))
        InternetAdresseÖffnen(p, InternetAdresse(MehrInfosAdressen[n], txtSuche->currentText()));
    done(Accepted);
}

void frmInternet::imgPartner_Click(int index)
{
    // Ignores indices out of range and buttons whose address was cleared.
    if (index < 0 || index >= imgPartnerTag.size() || imgPartnerTag[index].isEmpty())
        return;
    InternetAdresseÖffnen(p, InternetAdresse(imgPartnerTag[index], txtSuche->currentText()));
}

void frmInternet::lblwebsite_Click()
{
    QPalette pal = lblwebsite->palette();
    // Colours the link with the configured visited colour before HilfeAnzeigen is called.
    pal.setColor(QPalette::WindowText, FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionenBesucht)));
    lblwebsite->setPalette(pal);
    HilfeAnzeigen(p, QString());
}

frmInternet& InternetFenster(Programm& p, QWidget* besitzer)
{
    // Only direct children of the owner are searched; a newly made dialog has the owner as parent,
    // so the next call finds it.
    for (QDialog* d : besitzer->findChildren<QDialog*>(QStringLiteral("frmInternet"), Qt::FindDirectChildrenOnly))
        if (auto* f = dynamic_cast<frmInternet*>(d))
            return *f;
    return *new frmInternet(p, besitzer);
}

void InternetSucheZeigen(Programm& p, qint32 eintrag, QWidget* besitzer)
{
    frmInternet& f = InternetFenster(p, besitzer);
    f.InternetSucheVorbereiten(eintrag);
    // Runs modally; the dialog stays a child of the owner afterwards and is reused.
    f.exec();
}
