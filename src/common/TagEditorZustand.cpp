#include "common/TagEditorZustand.h"

#include "formats/Medien.h"
#include "common/Hilfen.h"
#include "common/Programm.h"

qint32 TagEditorEintragsnummer(const TagEditorZustand& editor, qint32 position)
{
    return editor.TagEditorPositionen.gültig(position) ? editor.TagEditorPositionen[position] : 0;
}

QString TagEditorPfad(const Programm& p, const TagEditorZustand& editor, qint32 position)
{
    const qint32 nummer = TagEditorEintragsnummer(editor, position);
    return p.index.IndexPfade.gültig(nummer) ? p.index.IndexPfade[nummer] : QString();
}

qint16 MedienInfosEintragen(Programm& p, TagEditorZustand& editor, const QString& pfad, const QString& maske)
{
    if (maske.size() != 4)
        return 0;
    if (maske != u"0000") {
        if (DateiExistiert(pfad)) {
            editor.TagEditorEintrag = MedienInfosLesen(
                p, pfad, editor.TagEditorEintrag, maske, false, false, true, MedienLeseUmgebungAus(p));
        } else {
            editor.TagEditorEintrag = p.konstanten.LeererEintrag;
            editor.TagEditorEintrag.TAG_Gelesen = { 0, 0, 0 };
        }
    }
    if (editor.FelderAnzeigen)
        editor.FelderAnzeigen();
    return -1;
}
