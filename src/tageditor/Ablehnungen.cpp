/*
 * Collects the reasons a tag-editor save was refused and turns them into one message. Abgelehnt
 * and DateiAbgelehnt feed reasons through Hinzufügen, which merges equal texts and gathers the tag
 * parts each one hit. The first lock reserves a placeholder slot at sperrStelle_, and every locked
 * part is marked in gesperrt_. Meldung walks the reasons in their order, builds each text, moves
 * the shared file-error hint to the end once and drops repeated texts. Melden shows the result
 * only when a reason exists.
 */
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
    // Alle names no single part and yields an empty string.
    case TagTeil::Alle: break;
    }
    return {};
}

size_t Stelle(TagTeil teil)
{
    // The index into gesperrt_ is the enum's numeric value minus one; Übersprungen keeps Alle from
    // getting here.
    return size_t(qint16(teil) - 1);
}

} // namespace

void Ablehnungen::Hinzufügen(const QString& text, std::optional<TagTeil> teil)
{
    for (Grund& g : gründe_) {
        // A reason only merges with one of the same text and the same kind: a reason with parts
        // never merges with one without. Example: the same text for ID3v1 and then ID3v2 gives one
        // reason listing both parts.
        if (g.text != text || g.teile.isEmpty() != !teil)
            continue;
        if (teil && !g.teile.contains(*teil))
            g.teile << *teil;
        return;
    }
    gründe_ << Grund { text, teil ? QList<TagTeil> { *teil } : QList<TagTeil> {} };
}

void Ablehnungen::Abgelehnt(
    const QString& pfad, TagTeil teil, const QString& meldung, const std::optional<TagSperre>& sperre)
{
    pfad_ = pfad;
    // Only the first lock is kept; its empty placeholder holds its place among the reasons, and
    // its text is built later in Meldung.
    if (sperre && !sperre_) {
        sperre_ = sperre;
        sperrStelle_ = gründe_.size();
        gründe_ << Grund {};
    }
    // Every lock, first or later, only marks its part as held up and adds no reason of its own.
    if (sperre) {
        Übersprungen(teil);
        return;
    }
    // Without a message, a generic text naming the part and the path is stored without parts, so
    // it is shown as it stands.
    if (meldung.isEmpty()) {
        Hinzufügen(TagsGenannt({ TagName(teil) }) + QStringLiteral(" der Datei '") + pfad
                + QStringLiteral("' wurde nicht gespeichert."),
            std::nullopt);
        return;
    }
    // Derselbe Grund für mehrere Teile: einmal, mit den Teilen zusammen.
    if (const std::optional<QString> grund = TagNichtGespeichertGrund(meldung, TagName(teil), pfad))
        Hinzufügen(*grund, teil);
    else
        Hinzufügen(meldung, std::nullopt);
}

void Ablehnungen::DateiAbgelehnt(const QString& meldung)
{
    Hinzufügen(meldung, std::nullopt);
}

void Ablehnungen::Übersprungen(TagTeil teil)
{
    // Alle is not recorded, which keeps Stelle within the three array slots.
    if (teil != TagTeil::Alle)
        gesperrt_[Stelle(teil)] = true;
}

QString Ablehnungen::Meldung(const Programm& p) const
{
    // Texts that end in this hint share it; it is removed from each one and appended once.
    const QString hinweis = QStringLiteral("\n\n") + p.konstanten.DateiFehlerHinweis;
    const auto namen = [](const auto& gewählt) {
        QStringList tags;
        for (const TagTeil teil : { TagTeil::ID3v1, TagTeil::ID3v2, TagTeil::Lyrics3 })
            if (gewählt(teil))
                tags << TagName(teil);
        return tags;
    };
    QStringList texte;
    bool mitHinweis = false;
    for (qsizetype i = 0; i < gründe_.size(); ++i) {
        const Grund& g = gründe_[i];
        // The lock slot lists every part marked in gesperrt_; reasons without parts are used as
        // they stand; the others name the parts they hit, always in the order ID3v1, ID3v2,
        // Lyrics3.
        QString text = i == sperrStelle_
            ? TagsGesperrtMeldung(*sperre_, pfad_, namen([this](TagTeil t) { return gesperrt_[Stelle(t)]; }))
            : g.teile.isEmpty()
            ? g.text
            : TagsNichtGespeichertMeldung(namen([&g](TagTeil t) { return g.teile.contains(t); }), pfad_, g.text);
        // Der Hinweis gilt jedem Grund, der ihn trägt: er steht einmal, am Ende.
        if (text.endsWith(hinweis)) {
            text.chop(hinweis.size());
            mitHinweis = true;
        }
        // Texts that are equal after the hint is removed appear once, at their first place.
        if (!texte.contains(text))
            texte << text;
    }
    // Example: two reasons that both end in the hint give "A\n\nB\n\n" followed by the hint.
    return texte.join(QStringLiteral("\n\n")) + (mitHinweis ? hinweis : QString());
}

void Ablehnungen::Melden(Programm& p) const
{
    if (!leer())
        p.ui.Meldung(Meldung(p), MeldungsSymbol::Ausrufezeichen);
}
