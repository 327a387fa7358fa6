/*
 * Maps an editor position to its entry number, then to that entry's path in the program index; a
 * position or number that gültig rejects yields 0 or an empty path.
 */
#include "common/TagEditorZustand.h"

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
