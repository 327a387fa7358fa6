/*
 * Converts between the AutoTAG lists in the settings, stored as Feld arrays indexed from 1 with a
 * separate "empty" flag, and the Listenwahl rows indexed from 0 that the dialogs edit, and builds
 * the preview text of one tag field. The reading functions return nothing while the flag is 1; the
 * writing functions rebuild the whole Feld from the list and set the flag from it. Row i of a list
 * is element i + 1 of its Feld.
 */
#include "tageditor/AutoTagListen.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "tageditor/TagEditorFenster.h"

Listenwahl AutoTagFormateFüllen(const EinstellungenZustand& e)
{
    Listenwahl l;
    // While AutoTagLeer is 1 the stored Feld is ignored, whatever it holds.
    if (e.AutoTagLeer == 1)
        return l;
    for (const QString& format : e.AutoTagFormate) {
        // Exact, case-sensitive compare; with duplicates the later row wins, e.g. formats A, B, A
        // with current A give gewählt 2.
        if (format == e.strEinstellungenAutoTagAktuell)
            l.gewählt = qint32(l.einträge.size());
        l.einträge << format;
    }
    return l;
}

QString AutomatikHinzufügen(Listenwahl& liste)
{
    const QString automatik = QStringLiteral("%Automatik%");
    const QString erklärung = QStringLiteral("\nMit diesem können Sie eine intelligente automatische Erkennung des "
                                             "ID3-TAGs ohne ein spezifisches Format durchführen.");
    for (qsizetype i = 0; i < liste.einträge.size(); ++i) {
        // Case is ignored, so "%automatik%" already counts as present and is only selected.
        if (TextGleich(liste.einträge[i], automatik)) {
            liste.gewählt = qint32(i);
            return QStringLiteral("Das Format '%Automatik%' besteht bereits in der Liste.") + erklärung;
        }
    }
    // The appended entry is not selected; gewählt keeps its value.
    liste.einträge << automatik;
    return QStringLiteral("Das Format '%Automatik%' wurde hinzugefügt.") + erklärung;
}

bool AutoTagFormateÜbernehmen(EinstellungenZustand& e, const Listenwahl& liste, bool felderLöschen, bool unterstriche)
{
    // Also rejects an empty list, since no index is below a size of 0.
    if (liste.gewählt < 0 || liste.gewählt >= liste.einträge.size())
        return false;
    e.strEinstellungenAutoTagAktuell = liste.einträge[liste.gewählt];
    e.intEinstellungenAutoTagFelderLöschen = felderLöschen ? 1 : 0;
    e.intEinstellungenAutoTagUnterstrichEntfernen = unterstriche ? 1 : 0;
    // At least one entry here, because a valid selection was required above.
    e.AutoTagFormate = Feld<QString>(liste.einträge.size());
    for (qsizetype i = 0; i < liste.einträge.size(); ++i)
        e.AutoTagFormate[i + 1] = liste.einträge[i];
    // Cleared so the next AutoTagFormateFüllen reads the stored list.
    e.AutoTagLeer = 0;
    return true;
}

QStringList AusschlüsseFüllen(const EinstellungenZustand& e)
{
    if (e.AutoTagAusschlüsseLeer == 1)
        return {};
    return QStringList(e.AutoTagAusschlüsse.begin(), e.AutoTagAusschlüsse.end());
}

void AusschlüsseÜbernehmen(EinstellungenZustand& e, const QStringList& wörter)
{
    // Wie die Formatliste ohne Einträge: ein leeres Element, das Flag sagt "keine".
    e.AutoTagAusschlüsseLeer = wörter.isEmpty() ? 1 : 0;
    // Never fewer than one element, so an empty list still leaves a Feld with one slot.
    e.AutoTagAusschlüsse = Feld<QString>(std::max<qsizetype>(wörter.size(), 1));
    for (qsizetype i = 0; i < wörter.size(); ++i)
        e.AutoTagAusschlüsse[i + 1] = wörter[i];
}

QString FeldVorschau(const TagEditorFenster& f, const QString& feld)
{
    const auto zeile = [](const QString& v1, const QString& v2) {
        // The two tag versions go on separate lines joined by "\r\n".
        return QStringLiteral("ID3v1: '") + v1 + QStringLiteral("'\r\nID3v2: '") + v2 + QLatin1Char('\'');
    };
    if (feld == u"Titel")
        return zeile(f.txtTitel, f.txtv2Titel);
    if (feld == u"Interpret")
        return zeile(f.txtInterpret, f.txtv2Interpret);
    if (feld == u"Album")
        return zeile(f.txtAlbum, f.txtv2Album);
    if (feld == u"Jahr")
        return zeile(f.txtJahr, f.txtv2Jahr);
    if (feld == u"Titelnummer")
        return zeile(f.txtTitelnummer, f.txtv2Titelnummer);
    if (feld == u"Genre") {
        const GenreListe& g = f.cboMusikrichtung;
        // The ID3v1 genre comes from the selected combo row; with no valid selection it shows as
        // empty.
        return zeile(g.gewählt >= 0 && g.gewählt < g.zeilen.size() ? g.zeilen[g.gewählt].text : QString(),
            f.cbov2Musikrichtung.text);
    }
    if (feld == u"Kommentar")
        return zeile(f.txtKommentar, f.txtv2Kommentar);
    return {};
}
