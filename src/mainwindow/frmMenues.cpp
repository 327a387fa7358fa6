#include "frmMenues.h"

#include <QHash>

#include "Hauptfenster.h"
#include "common/HauptfensterZustand.h"
#include "common/Nachbarn.h"
#include "common/Programm.h"
#include "frmMain.h"
#include "index/frmIndexHinzufuegen.h"
#include "widgets/Bausteine.h"

frmMenüs::frmMenüs(Programm& p, frmMain& haupt) : p(p), haupt(haupt)
{
    // Die Importe zeigen ihre Prüfliste über dem Hauptfenster.
    ImportFensterEinrichten(p, &haupt);
    ilsSymbole = SymbolSchlüssel();
    for (const QString& s : ilsSymbole)
        ilsSymboleBilder.append(SymbolFür(s));
    for (const MenüPunkt& m : MenüTabelle()) {
        if (m.elternSchlüssel.isEmpty()) {
            auto* menü = new QMenu(m.text);
            hauptmenüs_.append(menü);
            menüs_.insert(m.schlüssel, menü);
            continue;
        }
        QMenu* eltern = menüs_.value(m.elternSchlüssel);
        if (!eltern)
            continue;
        // Ein Punkt mit Kindern ist ein Untermenü: erkennbar daran, dass ein späterer Punkt ihn als Eltern nennt.
        const bool hatKinder = std::any_of(MenüTabelle().begin(), MenüTabelle().end(),
                                           [&](const MenüPunkt& k) { return k.elternSchlüssel == m.schlüssel; });
        QAction* aktion = nullptr;
        if (hatKinder) {
            QMenu* unter = eltern->addMenu(m.text);
            menüs_.insert(m.schlüssel, unter);
            aktion = unter->menuAction();
        } else if (m.text == QLatin1String("-")) {
            aktion = eltern->addSeparator();
        } else {
            aktion = eltern->addAction(m.text);
            if (!m.tastenkürzel.isEmpty())
                aktion->setShortcut(QKeySequence(m.tastenkürzel));
            aktion->setShortcutVisibleInContextMenu(true);
            const QString schlüssel = m.schlüssel;
            QObject::connect(aktion, &QAction::triggered, aktion, [this, schlüssel] { geklickt(schlüssel); });
        }
        aktion->setVisible(m.sichtbar);
        aktion->setEnabled(m.aktiviert);
        if (m.häkchen) {
            aktion->setCheckable(true);
            aktion->setChecked(true);
        }
        aktion->setObjectName(m.schlüssel);
        punkte_.insert(m.schlüssel, aktion);
    }
    // Nur ein Punkt der Buchstabensuche trägt das Häkchen.
    for (int i = 0; i < 6; ++i)
        if (QAction* a = punkte_.value(QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i)))
            a->setCheckable(true);
    ctlPopMenu = true;
}

frmMenüs::~frmMenüs()
{
    qDeleteAll(hauptmenüs_);
}

void frmMenüs::MenüsLaden()
{
    for (const MenüPunkt& m : MenüTabelle())
        if (!m.symbol.isEmpty())
            pSetIcon(m.symbol, m.schlüssel);
}

qint32 frmMenüs::plGetIconIndex(const QString& key) const
{
    return std::max<qint32>(0, static_cast<qint32>(ilsSymbole.indexOf(key)));
}

void frmMenüs::pSetIcon(const QString& iconKey, const QString& menuKey)
{
    QAction* a = punkte_.value(menuKey);
    const qint32 i = plGetIconIndex(iconKey);
    if (a && i < ilsSymboleBilder.size())
        a->setIcon(ilsSymboleBilder[i]);
}

bool frmMenüs::MenüSetzen(qint16 art, const QString& schlüssel, const QVariant& wert)
{
    QAction* a = punkte_.value(schlüssel);
    if (!a)
        return false;
    switch (art) {
    case 1:
    case 4: a->setText(wert.toString()); return true;
    case 2:
        a->setCheckable(true);
        a->setChecked(wert.toBool());
        return true;
    case 3: a->setEnabled(wert.toBool()); return true;
    default: return false;
    }
}

bool frmMenüs::MenüLesen(qint16 art, const QString& schlüssel, QVariant& wert) const
{
    QAction* a = punkte_.value(schlüssel);
    if (!a)
        return false;
    switch (art) {
    case 1:
    case 4: wert = a->text(); return true;
    case 2: wert = a->isChecked(); return true;
    case 3: wert = a->isEnabled(); return true;
    default: return false;
    }
}

void frmMenüs::KontextMenüsAnpassen(bool nurName)
{
    for (const auto& [schlüssel, an] : KontextMenüZustände(p, nurName))
        MenüSetzen(3, schlüssel, an);
    for (const char* s : {"mnu_wähle", "mnu_songkontext"})
        if (QAction* a = punkte_.value(QString::fromUtf8(s)))
            a->setVisible(true);
}

void frmMenüs::mnu_rechtsklick_programmzeigen_Click()
{
    haupt.ProgrammZeigenUmschalten();
}

void frmMenüs::mnu_rechtsklick_sync_Click()
{
    QVariant zu;
    if (!MenüLesen(2, QStringLiteral("mnu_rechtsklick_programmzeigen"), zu) || !zu.toBool())
        mnu_rechtsklick_programmzeigen_Click();
    haupt.cmdListeAufräumen_Click();
}

void frmMenüs::mnu_rechtsklick_optionen_Click()
{
    haupt.cmdOptionen_Click();
}

void frmMenüs::mnu_rechtsklick_infos_Click()
{
    haupt.cmdInfo_Click();
}

void frmMenüs::mnu_rechtsklick_ende_Click()
{
    p.hauptfenster.Tag = QStringLiteral("1");
    haupt.close();
}

void frmMenüs::mnu_Buchstabensuche_Auswahl_Click(int index)
{
    for (int i = 0; i < 6; ++i)
        MenüSetzen(2, QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i), i == index);
}

void frmMenüs::geklickt(const QString& schlüssel)
{
    if (schlüssel == QLatin1String("mnu_rechtsklick_programmzeigen"))
        return mnu_rechtsklick_programmzeigen_Click();
    if (schlüssel == QLatin1String("mnu_rechtsklick_sync"))
        return mnu_rechtsklick_sync_Click();
    if (schlüssel == QLatin1String("mnu_rechtsklick_optionen"))
        return mnu_rechtsklick_optionen_Click();
    if (schlüssel == QLatin1String("mnu_rechtsklick_infos"))
        return mnu_rechtsklick_infos_Click();
    if (schlüssel == QLatin1String("mnu_rechtsklick_ende"))
        return mnu_rechtsklick_ende_Click();
    if (schlüssel.startsWith(QLatin1String("mnu_Buchstabensuche_Auswahl("))) {
        const int i = schlüssel.mid(28, schlüssel.size() - 29).toInt();
        return mnu_Buchstabensuche_Auswahl_Click(i);
    }
    // Das Untermenü "Auswahl" wirkt auf die Ergebnisliste des Hauptfensters.
    static const QHash<QString, void (frmMain::*)()> auswahl {
        {QStringLiteral("mnu_wählealle"), &frmMain::mnu_wählealle_Click},
        {QStringLiteral("mnu_wählekeine"), &frmMain::mnu_wählekeine_Click},
        {QStringLiteral("mnu_wähleumkehren"), &frmMain::mnu_wähleumkehren_Click},
        {QStringLiteral("mnu_wähleabhier"), &frmMain::mnu_wähleabhier_Click},
        {QStringLiteral("mnu_wählebishier"), &frmMain::mnu_wählebishier_Click},
        {QStringLiteral("mnu_wähle_Titel"), &frmMain::mnu_wähle_Titel_Click},
        {QStringLiteral("mnu_wähle_Interpret"), &frmMain::mnu_wähle_Interpret_Click},
        {QStringLiteral("mnu_wähle_Album"), &frmMain::mnu_wähle_Album_Click},
        {QStringLiteral("mnu_wähle_Ordner"), &frmMain::mnu_wähle_Ordner_Click},
    };
    if (const auto it = auswahl.constFind(schlüssel); it != auswahl.constEnd())
        return (haupt.*it.value())();
    if (schlüssel.startsWith(QLatin1String("mnu_dateiladen_datei(")))
        return mnu_dateiladen_datei_Click(schlüssel.mid(21, schlüssel.size() - 22).toInt());
    if (schlüssel == QLatin1String("mnu_dateiladen_verwalten"))
        return mnu_dateiladen_verwalten_Click();
    if (schlüssel == QLatin1String("mnu_dateiladen_indexoptionen"))
        return mnu_dateiladen_indexoptionen_Click();
    if (schlüssel == QStringLiteral("mnu_kontext_zweinfügen"))
        return ZwischenablageEinfügenAusführen(p);
    if (schlüssel == QStringLiteral("mnu_kontext_indexhinzufügen"))
        return IndexHinzufügenZeigen(p, &haupt, false);
    // Die übrigen Befehle gehören den Teilsystemen, die sie ausführen.
    QString handler = schlüssel;
    const auto klammer = handler.indexOf(QLatin1Char('('));
    if (klammer > 0)
        handler = handler.left(klammer) + QStringLiteral("_Click") + handler.mid(klammer);
    else
        handler += QStringLiteral("_Click");
    SpätereAktion(p, handler);
}
