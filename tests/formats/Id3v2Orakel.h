/*
 * Runs mutagen as an independent reader of the ID3v2 tags that the property test writes, using one
 * Python process for all files of a run. Befragen hands the embedded script and the list of paths
 * to schreiben::PythonAusgabe and parses what the script prints. The script prints one JSON object
 * keyed by path. Each value is either {version, roh, ansicht}, with the raw frames and the v2.3
 * view, or {fehler} with the exception type and message for that file. A non-JSON answer leaves
 * the caller an empty object and a fehler text.
 */
#pragma once
// mutagen als unabhängiger Leser der Tags, die der Eigenschaftstest erzeugt
// und speichert: ein Python-Lauf für alle Dateien eines Laufs. Die Frames
// liest das Skript nach dem Standard (Kopf, Größe, die Zusätze der Flags,
// Entsynchronisation, wo die Bytes sie zulassen, wie mutagen, Kompression),
// weil mutagen die Gruppenkennung nicht kennt; jeden Frame deutet dann
// mutagen selbst. Je Datei kommen:
// - roh: jeder Frame, wie er im Tag steht (ein ganz entsynchronisiertes v2.3-Tag
//   zurückgewandelt), mit mutagens Schlüssel (HashKey) und seinen Werten;
// - ansicht: was ein Leser von v2.3 sieht, nach mutagens Umwandlung nach v2.3
//   (update_to_v23, auch in Kapiteln), je Frame Schlüssel und Werte ohne die
//   Textkodierung, bei Kapiteln samt den Frames darin.
#include "SchreibPruefung.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orakel {

// The script works in three steps. frames_lesen walks the body whose length comes from the
// syncsafe size (00 00 02 01 gives 2<<7|1 = 257). It skips an extended header (in v2.3 the size
// excludes its own four bytes, hence +4) and stops at a zero byte or when fewer than ten bytes
// remain. deuten strips the flag extras in each version's own order and turns encrypted, unknown
// or broken frames into key/text pairs. datei converts the decoded frames with update_to_v23, and
// for v2.4 it also drops encrypted frames whose ID exists only in v2.4.
inline const char* const skript = R"py(import sys, json, zlib
from mutagen.id3 import Frames, ID3Tags, TextFrame, COMM, USLT, WXXX, POPM, PCNT
from mutagen.id3._util import ID3JunkFrameError, unsynch


# Die Frames in Kapiteln liest mutagen selbst, mit diesem Kopf. Sagt der Kopf
# eines v2.4-Tags Entsynchronisation an, macht mutagen sie für jeden
# eingebetteten Frame noch einmal rückgängig (wie TagLib), wenn seine Bytes
# danach aussehen. Ein ganzes v2.3-Tag hat frames_lesen schon
# zurückgewandelt.
class Kopf:
    _V22, _V23, _V24 = (2, 2, 0), (2, 3, 0), (2, 4, 0)
    known_frames = Frames

    def __init__(self, version, tag_unsynchron):
        self.version = (2, version, 0)
        self.f_unsynch = tag_unsynchron and version == 4


def sicher(b):
    return (b[0] << 21) | (b[1] << 14) | (b[2] << 7) | b[3]


def gross(b):
    return int.from_bytes(b, 'big')


# Wie mutagen: nur Bytes, die entsynchronisiert sein können; andere bekamen das
# Flag von einem Schreiber, der nicht entsynchronisierte, und gelten, wie sie
# stehen.
def entsynchronisiert(b):
    try:
        return unsynch.decode(b)
    except ValueError:
        return b


# Die Frames nach dem Standard: Kopf und Inhalt, wie sie im Tag stehen (ein
# ganz entsynchronisiertes v2.3-Tag zuvor zurückgewandelt).
def frames_lesen(d):
    if len(d) < 10 or d[:3] != b'ID3' or d[3] not in (3, 4):
        raise ValueError('kein Tag der Version 2.3 oder 2.4')
    version, flags = d[3], d[5]
    koerper = d[10:10 + sicher(d[6:10])]
    if version == 3 and flags & 0x80:
        koerper = entsynchronisiert(koerper)
    pos = 0
    if flags & 0x40:
        pos = gross(koerper[0:4]) + 4 if version == 3 else sicher(koerper[0:4])
    liste = []
    while pos + 10 <= len(koerper) and koerper[pos] != 0:
        kopf = koerper[pos:pos + 10]
        n = sicher(kopf[4:8]) if version == 4 else gross(kopf[4:8])
        liste.append((kopf, koerper[pos + 10:pos + 10 + n]))
        pos += 10 + n
    return version, bool(flags & 0x80), liste


# Ein Frame ohne die Zusätze seiner Flags, von mutagen gedeutet; was mutagen
# nicht deuten kann (verschlüsselt, unbekannt), als Bytes.
def deuten(version, tag_unsynchron, kopf, inhalt):
    fid = kopf[:4].decode('latin-1')
    fmt = kopf[9]
    gruppe = verfahren = laenge = None
    d = inhalt
    if version == 3:
        komprimiert, verschluesselt = bool(fmt & 0x80), bool(fmt & 0x40)
        if komprimiert:
            laenge, d = gross(d[:4]), d[4:]
        if verschluesselt:
            verfahren, d = d[0], d[1:]
        if fmt & 0x20:
            gruppe, d = d[0], d[1:]
    else:
        if fmt & 0x02 or tag_unsynchron:
            d = entsynchronisiert(d)
        komprimiert, verschluesselt = bool(fmt & 0x08), bool(fmt & 0x04)
        if fmt & 0x40:
            gruppe, d = d[0], d[1:]
        if verschluesselt:
            verfahren, d = d[0], d[1:]
        if fmt & 0x01:
            laenge, d = sicher(d[:4]), d[4:]
    if verschluesselt:
        return None, gruppe, 'verschluesselt:' + fid, '%s verfahren=%d entpackt=%r daten=%s' % (
            fid, verfahren, laenge if komprimiert else None, d.hex())
    if komprimiert:
        d = zlib.decompress(d)
    klasse = Frames.get(fid)
    if klasse is None:
        return None, gruppe, 'unbekannt:' + fid, '%s daten=%s' % (fid, d.hex())
    if issubclass(klasse, TextFrame) and len(d) <= 1:
        # Ein Textframe aus dem Kodierungsbyte allein: leer, nicht kaputt.
        return klasse(encoding=d[0] if d else 0, text=[]), gruppe, None, None
    try:
        # Den Frame selbst hat deuten schon zerlegt: mutagen liest nur noch
        # seinen Inhalt (und die Frames darin).
        f = klasse()
        f._readData(Kopf(version, tag_unsynchron), d)
        return f, gruppe, None, None
    except ID3JunkFrameError as e:
        return None, gruppe, 'kaputt:' + fid, '%s %s daten=%s' % (fid, e, d.hex())


NUR_V24 = ['ASPI', 'EQU2', 'RVA2', 'SEEK', 'SIGN', 'TDEN', 'TDOR', 'TDRC', 'TDRL', 'TDTG', 'TIPL', 'TMCL',
           'TMOO', 'TPRO', 'TSOA', 'TSOP', 'TSOT', 'TSST']


# Schlüssel lesbar: PRIV trägt seine Daten im Schlüssel.
def lesbar(schluessel):
    return ''.join(z if z.isprintable() else '\\x%02x' % ord(z) for z in schluessel)


# Der Schlüssel eines Frames; der eines COMR trägt seine Bytes samt Kodierung,
# hier zählen seine Werte ohne sie.
def frame_schluessel(f):
    if f.FrameID == 'COMR':
        return 'COMR:' + ansicht(f, None)
    return lesbar(f.HashKey)


# Die Werte eines Frames ohne die Kodierung. Die Beteiligten (IPLS) sortiert
# und ohne Gruppe: in welcher Folge zwei Listen aus v2.4 (TIPL, TMCL) in die
# eine von v2.3 kommen und welche Gruppe die eine trägt, legt der Standard
# nicht fest (mutagens Umwandlung lässt die Gruppe fallen).
def ansicht(f, gruppe):
    teile = [f.FrameID]
    for spec in f._framespec + f._optionalspec:
        if spec.name != 'encoding':
            wert = getattr(f, spec.name, None)
            if spec.name == 'people' and wert is not None:
                wert = sorted(wert)
            if spec.name == 'sub_frames' and wert is not None:
                wert = sorted(ansicht(u, None) for u in wert.values())
            teile.append('%s=%r' % (spec.name, wert))
    if gruppe is not None and f.FrameID != 'IPLS':
        teile.append('gruppe=%d' % gruppe)
    return ' '.join(teile)


def werte(f):
    w = {}
    if isinstance(f, (COMM, USLT)):
        w['desc'], w['lang'] = f.desc, f.lang
        w['t'] = '\0'.join(f.text) if isinstance(f, COMM) else f.text
    elif isinstance(f, WXXX):
        w['desc'], w['t'] = f.desc, f.url
    elif isinstance(f, POPM):
        w['besitzer'], w['bewertung'] = f.email, f.rating
    elif isinstance(f, PCNT):
        w['t'] = str(f.count)
    elif isinstance(f, TextFrame):
        w['t'] = '\0'.join(str(t) for t in f.text)
    return w


def datei(pfad):
    version, tag_unsynchron, liste = frames_lesen(open(pfad, 'rb').read())
    # gedeutet hält jeden Frame am Leben: seine id() bleibt seine, auch wenn die
    # Umwandlung ihn aus den Tags nimmt.
    roh, sonst, tags, gruppen, gedeutet = [], [], ID3Tags(), {}, []
    for kopf, inhalt in liste:
        f, gruppe, schluessel, text = deuten(version, tag_unsynchron, kopf, inhalt)
        eintrag = {'id': kopf[:4].decode('latin-1'), 'roh': (kopf + inhalt).hex()}
        if f is None:
            eintrag['k'] = schluessel
            sonst.append({'k': schluessel, 'v': text + ('' if gruppe is None else ' gruppe=%d' % gruppe)})
        else:
            eintrag['k'] = frame_schluessel(f)
            eintrag.update(werte(f))
            gruppen[id(f)] = gruppe
            gedeutet.append(f)
            tags._add(f, False)
        roh.append(eintrag)
    # Was ein Leser von v2.3 sieht: mutagens Umwandlung nach v2.3. Frames, die
    # nur v2.4 kennt, fallen dabei weg, auch verschlüsselte, die mutagen nicht
    # deuten kann.
    tags.update_to_v23()
    if version == 4:
        sonst = [s for s in sonst if s['k'] not in ['verschluesselt:' + k for k in NUR_V24]]
    sicht = [{'k': frame_schluessel(f), 'v': ansicht(f, gruppen.get(id(f)))} for f in tags.values()]
    return {'version': version, 'roh': roh, 'ansicht': sicht + sonst}


ergebnis = {}
for pfad in sys.argv[1:]:
    try:
        ergebnis[pfad] = datei(pfad)
    except Exception as e:
        ergebnis[pfad] = {'fehler': '%s: %s' % (type(e).__name__, e)}
print(json.dumps(ergebnis))
)py";

// Die Antwort je Pfad; fehler sagt, warum es keine gibt.
inline QJsonObject Befragen(const QString& python, const QStringList& pfade, QString& fehler)
{
    // The script goes over as source text, with the paths as its arguments. The whole answer for
    // all files is one JSON document, so a single call covers the run.
    const QString ausgabe = schreiben::PythonAusgabe(python, QString::fromUtf8(skript), pfade);
    // The script prints json.dumps output, which escapes non-ASCII characters by default. Reading
    // the text back as UTF-8 is therefore enough, even for paths and frame values outside ASCII.
    const QJsonDocument doc = QJsonDocument::fromJson(ausgabe.toUtf8());
    // Anything other than a JSON object means the script did not reach its final print, or
    // something else was printed along with it. The first 2000 characters go into fehler so that a
    // failing test can show what came back. fehler is only written here and is left as it was when
    // parsing succeeds.
    if (!doc.isObject())
        fehler = ausgabe.left(2000);
    // For a null or non-object document, QJsonDocument::object() yields an empty object. Callers
    // then find no entry for any path and must rely on fehler, while a per-file error still
    // arrives inside the object under that file's path.
    return doc.object();
}

} // namespace orakel
