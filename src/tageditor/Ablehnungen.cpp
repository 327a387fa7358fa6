#include "tageditor/Ablehnungen.h"

#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/UiPort.h"

namespace {

// Der Name eines Teils, wie die Schreiber ihn nennen.
QString TagName(TagTeil teil)
{
    switch (teil) {
    case TagTeil::ID3v1: return QStringLiteral("ID3v1");
    case TagTeil::ID3v2: return QStringLiteral("ID3v2");
    case TagTeil::Lyrics3: return QStringLiteral("Lyrics");
    case TagTeil::Alle: break;
    }
    return {};
}

size_t Stelle(TagTeil teil)
{
    return size_t(qint16(teil) - 1);
}

} // namespace

void Ablehnungen::Hinzufügen(const QString& text)
{
    if (!texte_.contains(text))
        texte_ << text;
}

void Ablehnungen::Abgelehnt(
    const QString& pfad, TagTeil teil, const QString& meldung, const std::optional<TagSperre>& sperre)
{
    pfad_ = pfad;
    if (sperre && !sperre_) {
        sperre_ = sperre;
        sperrStelle_ = texte_.size();
        texte_ << QString();
    }
    if (sperre) {
        Übersprungen(teil);
        return;
    }
    Hinzufügen(meldung.isEmpty() ? QStringLiteral("Der ") + TagName(teil) + QStringLiteral("-TAG der Datei '") + pfad
                + QStringLiteral("' wurde nicht gespeichert.")
                                 : meldung);
}

void Ablehnungen::DateiAbgelehnt(const QString& meldung)
{
    Hinzufügen(meldung);
}

void Ablehnungen::Übersprungen(TagTeil teil)
{
    if (teil != TagTeil::Alle)
        gesperrt_[Stelle(teil)] = true;
}

QString Ablehnungen::Meldung(const Programm& p) const
{
    const QString hinweis = QStringLiteral("\n\n") + p.konstanten.DateiFehlerHinweis;
    QStringList gründe;
    bool mitHinweis = false;
    for (qsizetype i = 0; i < texte_.size(); ++i) {
        QString text = texte_[i];
        if (i == sperrStelle_) {
            QStringList tags;
            for (const TagTeil teil : { TagTeil::ID3v1, TagTeil::ID3v2, TagTeil::Lyrics3 })
                if (gesperrt_[Stelle(teil)])
                    tags << TagName(teil);
            text = TagsGesperrtMeldung(*sperre_, pfad_, tags);
        }
        // Der Hinweis gilt jedem Grund, der ihn trägt: er steht einmal, am Ende.
        if (text.endsWith(hinweis)) {
            text.chop(hinweis.size());
            mitHinweis = true;
        }
        if (!gründe.contains(text))
            gründe << text;
    }
    return gründe.join(QStringLiteral("\n\n")) + (mitHinweis ? hinweis : QString());
}

void Ablehnungen::Melden(Programm& p) const
{
    if (!leer())
        p.ui.Meldung(Meldung(p), MeldungsSymbol::Ausrufezeichen);
}
