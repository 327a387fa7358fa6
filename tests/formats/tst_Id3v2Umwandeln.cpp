// Die Frames eines v2.4-Tags (und ganz entsynchronisierter v2.2- und
// v2.3-Tags), wie der v2.3-Schreiber sie übernimmt: Byte für Byte in v2.3-Form,
// mit demselben Inhalt für mutagen und für den Leser, und ein zweites
// Speichern findet nichts mehr zu ändern.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "UmwandelnPruefung.h"
#include "common/Einstellungen.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Id3v2Umwandeln.h"

#include <QtTest>

using namespace schreiben;
using namespace umwandeln;

namespace {

// Ein Text, wie v2.3 ihn nach dem Umschreiben führt: UTF-16 mit
// Byte-Order-Mark und Endzeichen.
QByteArray V23Text(const QString& text)
{
    // Two zero bytes follow the byte-order-marked text as the UTF-16 terminator. For an empty
    // string only the mark and the terminator remain, which is how empty descriptions look in the
    // expected v2.3 frames (WXXX, GEOB, SYLT). For example, V23Text("la") is FF FE, 6C 00 61 00,
    // 00 00: eight bytes.
    return bau::Utf16(text, false, true) + QByteArray(2, '\0');
}

// One zero byte ends a string in ISO-8859-1 or UTF-8; ende2 ends one in either UTF-16 form.
const QByteArray ende1(1, '\0');
const QByteArray ende2(2, '\0');

// Ein Text in Kodierung 0 bis 3 (UTF-16 mit Byte-Order-Mark little-endian,
// UTF-16BE ohne), mit Endzeichen.
QByteArray Kodiert(const QString& text, int kodierung)
{
    // The argument is the ID3v2 text-encoding byte. Case 1 gives little-endian text with a
    // byte-order mark and case 2 gives big-endian text without one. Every other value, 3 included,
    // falls to the default and yields UTF-8.
    switch (kodierung) {
    case 0:
        return text.toLatin1() + ende1;
    case 1:
        return bau::Utf16(text, false, true) + ende2;
    case 2:
        return bau::Utf16(text, true, false) + ende2;
    default:
        return text.toUtf8() + ende1;
    }
}

} // namespace

// Each test slot is driven by its _data slot: every row builds an MP3 with a tag of the given
// form, saves it through the v2.3 writer and checks the bytes, the reader's fields and, when
// available, mutagen's view.
class tst_Id3v2Umwandeln : public QObject {
    Q_OBJECT

private slots:
    // Jeder Fall: ein Tag aus Titel, Interpret und den Frames der Zeile. Nach
    // dem Speichern stehen genau die erwarteten v2.3-Frames da, der Leser und
    // mutagen lesen, was sie vorher lasen (ohne die Frames, die v2.3 nicht
    // halten kann), und ein zweites Speichern schreibt nichts.
    void umwandeln_data()
    {
        // Columns: the source tag's major version (2, 3 or 4), its header flags byte, the frame
        // bytes after the leading title and artist frames, the expected v2.3 bytes from offset 10,
        // and the mutagen lines that are allowed to vanish.
        QTest::addColumn<int>("version");
        QTest::addColumn<quint8>("tagFlags");
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QByteArray>("erwartet");
        // Each entry is a prefix of mutagen's per-frame lines. The test drops every line starting
        // with the entry plus a space and fails if none was there before saving.
        QTest::addColumn<QStringList>("wegfallend");

        // Entsynchronisation im Tag-Kopf gilt für jeden Frame: Ä in UTF-16
        // (FF FE C4 00) steht als FF 00 FE C4 00 im Tag.
        const QByteArray ä("\x01\xFF\xFE\xC4\0", 5);
        // APIC body: encoding 0, MIME type, picture type 3, empty description, then bytes with FF
        // D8 FF E0. An FF before a byte of E0 or more is exactly what unsynchronisation escapes,
        // so these bytes show whether it was undone.
        const QByteArray bild
            = QByteArray("\0image/jpeg\0\x03\0\xFF\xD8\xFF\xE0\0\x10JFIF\0", 25) + QByteArray(40, 'j');
        // 8 bytes of owner, a terminator and 5 data bytes make 14. The data holds FF before E0, FF
        // before 00 and a trailing FF, each of which unsynchronisation changes.
        const QByteArray priv("Besitzer\0\xFF\xE0\xFF\0\xFF", 14);
        // Header flag 0x80 is unsynchronisation for the whole tag. The expected v2.3 frames carry
        // the same bytes without escaping, and a header flags byte of 0 is checked after saving.
        QTest::newRow("Kopf entsynchronisiert: Text, Bild, PRIV")
            << 4 << quint8(0x80)
            << Frame24S("TALB", ä) + Frame24S("APIC", bild) + Frame24S("PRIV", priv) + Frame24S("TPE2", ä)
            << anfang23 + bau::Frame23("TALB", ä) + bau::Frame23("APIC", bild) + bau::Frame23("PRIV", priv)
                + bau::Frame23("TPE2", ä)
            << QStringList();
        // Kopf und Frame sagen es beide: einmal rückgängig gemacht, nicht zweimal.
        const QByteArray ff00("o\0\xFF\0", 4);
        // TALB has flags 0x03 (unsynchronised plus data length), with a data length of 5, the size
        // of ä before escaping. Inside, the content FF 00 is stored as FF 00 00. One reversal
        // restores FF 00; a second would shrink it to FF, so the expected PRIV proves the reversal
        // runs only once.
        QTest::newRow("Kopf und Frame entsynchronisiert, mit Datenlänge")
            << 4 << quint8(0x80)
            << Frame24S("PRIV", ff00, 0x02) + bau::Frame24("TALB", bau::Syncsafe(5) + bau::Synchronisieren(ä), 0x03)
            << anfang23 + bau::Frame23("PRIV", ff00) + bau::Frame23("TALB", ä) << QStringList();
        // Manche Schreiber setzen das Flag, am Frame oder im Tag-Kopf, ohne zu
        // entsynchronisieren: ein Bild mit FF D8 FF E0 zeigt es. Es bleibt
        // Byte für Byte, mit dem FF 00 darin.
        const QByteArray jpegRoh = bau::Bytes("\0image/jpeg\0\x03\0\xFF\xD8\xFF\xE0\0\x10JFIF\0\xFF\0\x01\xFF\xD9");
        // A truly unsynchronised frame cannot contain FF E0, since escaping puts a 00 after every
        // such FF. Its presence marks the 0x02 frame flag as false, so the FF 00 01 later in the
        // picture must survive unchanged.
        QTest::newRow("Flag am Frame, Bild nicht entsynchronisiert")
            << 4 << quint8(0) << bau::Frame24("APIC", jpegRoh, 0x02) << anfang23 + bau::Frame23("APIC", jpegRoh)
            << QStringList();
        // The decision is made per frame: the raw APIC keeps its bytes while the PRIV, really
        // escaped, is restored, both under the same header flag.
        QTest::newRow("Flag im Tag-Kopf, Bild nicht entsynchronisiert, PRIV schon")
            << 4 << quint8(0x80) << bau::Frame24("APIC", jpegRoh) + Frame24S("PRIV", priv)
            << anfang23 + bau::Frame23("APIC", jpegRoh) + bau::Frame23("PRIV", priv) << QStringList();
        // A v2.3 tag can carry the header flag without escaping. The same FF E0 evidence keeps the
        // frames byte for byte.
        QTest::newRow("v2.3: Flag im Tag-Kopf, das Tag nicht entsynchronisiert")
            << 3 << quint8(0x80) << bau::Frame23("APIC", jpegRoh) + bau::Frame23("PRIV", priv)
            << anfang23 + bau::Frame23("APIC", jpegRoh) + bau::Frame23("PRIV", priv) << QStringList();
        // v2.3 und v2.2 entsynchronisieren das ganze Tag; der Leser macht es
        // vor dem Zerlegen rückgängig, auch für die rohen Frames.
        QTest::newRow("v2.3 ganz entsynchronisiert")
            << 3 << quint8(0x80) << bau::Synchronisieren(bau::Frame23("TALB", ä) + bau::Frame23("PRIV", priv))
            << anfang23 + bau::Frame23("TALB", ä) + bau::Frame23("PRIV", priv) << QStringList();
        // A v2.2 PIC has a three-letter image format where APIC has a MIME type. bild.left(1)
        // keeps the encoding byte, "JPG" replaces the type, and bild.mid(12) resumes after
        // "image/jpeg" and its terminator (bytes 1 to 11) at the picture type. The expected APIC
        // carries image/jpeg again.
        QTest::newRow("v2.2 ganz entsynchronisiert")
            << 2 << quint8(0x80)
            << bau::Synchronisieren(bau::Frame22("TAL", ä) + bau::Frame22("PIC", bild.left(1) + "JPG" + bild.mid(12)))
            << anfang23 + bau::Frame23("TALB", ä) + bau::Frame23("APIC", bild) << QStringList();

        // UTF-8 (3) und UTF-16BE (2) werden UTF-16 mit Byte-Order-Mark; alles
        // andere im Frame bleibt Byte für Byte.
        const QString dä = QStringLiteral("dä.txt");
        // The encoding byte goes from 3 to 1. Filename and description become byte-order-marked
        // UTF-16, each with two zero bytes. The MIME type stays ISO-8859-1, and the object data,
        // FF included, is copied as is.
        QTest::newRow("GEOB UTF-8") << 4 << quint8(0)
                                    << bau::Frame24("GEOB",
                                           bau::Bytes("\x03text/plain\0") + dä.toUtf8() + ende1
                                               + bau::Bytes("Notiz\0OBJ\0\xFF"))
                                    << anfang23
                + bau::Frame23(
                    "GEOB", bau::Bytes("\x01text/plain\0") + V23Text(dä) + V23Text("Notiz") + bau::Bytes("OBJ\0\xFF"))
                                    << QStringList();
        // The two ende2 in a row are the filename's terminator followed by an empty description.
        // In v2.3 that description becomes V23Text(""): a byte-order mark and two zero bytes.
        QTest::newRow("GEOB UTF-16BE") << 4 << quint8(0)
                                       << bau::Frame24("GEOB",
                                              bau::Bytes("\x02text/plain\0") + bau::Utf16(dä, true, false) + ende2
                                                  + ende2 + "OBJ")
                                       << anfang23
                + bau::Frame23("GEOB", bau::Bytes("\x01text/plain\0") + V23Text(dä) + V23Text("") + "OBJ")
                                       << QStringList();
        // Four-byte big-endian SYLT timestamps: 16 and 256.
        const QByteArray zeit1("\0\0\0\x10", 4), zeit2("\0\0\x01\0", 4);
        // SYLT layout: encoding, language, timestamp format 2, content type 1, descriptor, then
        // pairs of terminated text and timestamp. The literal is split after "\x03" because
        // "\x03deu" would read "de" as further hex digits. Only the text fields change encoding;
        // the timestamps stay.
        QTest::newRow("SYLT UTF-8") << 4 << quint8(0)
                                    << bau::Frame24("SYLT",
                                           bau::Bytes("\x03"
                                                      "deu\x02\x01")
                                               + QString("Sätze").toUtf8() + ende1 + bau::Bytes("la\0") + zeit1
                                               + QString("lü").toUtf8() + ende1 + zeit2)
                                    << anfang23
                + bau::Frame23("SYLT",
                    bau::Bytes("\x01"
                               "deu\x02\x01")
                        + V23Text("Sätze") + V23Text("la") + zeit1 + V23Text("lü") + zeit2)
                                    << QStringList();
        // An empty descriptor and a single lyric entry, "Ω" at time 16, in UTF-16BE without a
        // byte-order mark.
        QTest::newRow("SYLT UTF-16BE") << 4 << quint8(0)
                                       << bau::Frame24("SYLT",
                                              bau::Bytes("\x02"
                                                         "eng\x02\x01")
                                                  + ende2 + bau::Utf16("Ω", true, false) + ende2 + zeit1)
                                       << anfang23
                + bau::Frame23("SYLT",
                    bau::Bytes("\x01"
                               "eng\x02\x01")
                        + V23Text("") + V23Text("Ω") + zeit1)
                                       << QStringList();
        // The USER text runs to the end of the frame without a terminator. The expected v2.3 text
        // gets a byte-order mark but still no terminator.
        QTest::newRow("USER UTF-16BE") << 4 << quint8(0)
                                       << bau::Frame24("USER",
                                              "\x02"
                                              "deu"
                                                  + bau::Utf16("Nur für mich", true, false))
                                       << anfang23
                + bau::Frame23("USER",
                    "\x01"
                    "deu"
                        + bau::Utf16("Nur für mich", false, true))
                                       << QStringList();
        // OWNE: the terminated price string and the eight-character date stay ISO-8859-1 whatever
        // the encoding byte says. Only the seller, which runs to the frame's end unterminated, is
        // re-encoded.
        QTest::newRow("OWNE UTF-8") << 4 << quint8(0)
                                    << bau::Frame24("OWNE",
                                           bau::Bytes("\x03"
                                                      "EUR1.00\0"
                                                      "20240101")
                                               + QString("Händler").toUtf8())
                                    << anfang23
                + bau::Frame23("OWNE",
                    bau::Bytes("\x01"
                               "EUR1.00\0"
                               "20240101")
                        + bau::Utf16("Händler", false, true))
                                    << QStringList();
        // COMR carries price, validity date, contact URL and received-as byte in ISO-8859-1. After
        // them come seller and description in the frame's encoding, then the logo's MIME type and
        // data, which are copied unchanged.
        QTest::newRow("COMR UTF-16BE") << 4 << quint8(0)
                                       << bau::Frame24("COMR",
                                              bau::Bytes("\x02"
                                                         "EUR1\0"
                                                         "20241231"
                                                         "http://x\0\x03")
                                                  + bau::Utf16("Verkäufer", true, false) + ende2
                                                  + bau::Utf16("Platte", true, false) + ende2
                                                  + bau::Bytes("image/png\0PNG"))
                                       << anfang23
                + bau::Frame23("COMR",
                    bau::Bytes("\x01"
                               "EUR1\0"
                               "20241231"
                               "http://x\0\x03")
                        + V23Text("Verkäufer") + V23Text("Platte") + bau::Bytes("image/png\0PNG"))
                                       << QStringList();
        // COMR: Bildtyp und Logo des Verkäufers darf der Frame weglassen; dann
        // endet er nach der Beschreibung, in jeder Kodierung.
        const QByteArray comrKopf = bau::Bytes("EUR1\0"
                                               "20241231"
                                               "http://x\0\x03");
        // One row per encoding byte 0 to 3, using namen only to label the row.
        for (int kodierung = 0; kodierung <= 3; ++kodierung) {
            const char* const namen[] = { "ISO-8859-1", "UTF-16", "UTF-16BE", "UTF-8" };
            // Without a picture the frame ends right after the description's terminator.
            const QByteArray v24
                = char(kodierung) + comrKopf + Kodiert("Verkäufer", kodierung) + Kodiert("Platte", kodierung);
            // Encodings 0 and 1 already exist in v2.3, so the frame is expected unchanged.
            // UTF-16BE and UTF-8 are rewritten to encoding 1 with byte-order-marked strings.
            const QByteArray v23 = kodierung <= 1 ? v24 : "\x01" + comrKopf + V23Text("Verkäufer") + V23Text("Platte");
            QTest::newRow(qPrintable(QStringLiteral("COMR ohne Bild, %1").arg(namen[kodierung])))
                << 4 << quint8(0) << bau::Frame24("COMR", v24) << anfang23 + bau::Frame23("COMR", v23) << QStringList();
        }
        // A lone TIPL becomes an IPLS. The last name, unterminated in the source, stays
        // unterminated in UTF-16.
        QTest::newRow("TIPL UTF-8 allein wird IPLS")
            << 4 << quint8(0) << bau::Frame24("TIPL", bau::Bytes("\x03Mix\0") + QString("Jörg").toUtf8())
            << anfang23 + bau::Frame23("IPLS", "\x01" + V23Text("Mix") + bau::Utf16("Jörg", false, true))
            << QStringList();

        // Kapitel (CHAP: Kennung, Anfang und Ende als Zeit und als Stelle) und
        // Inhaltsverzeichnisse (CTOC: Kennung, Flags, Einträge) tragen Frames
        // in sich: sie werden umgeschrieben wie die des Tags. Ab 128 Bytes
        // liest sich eine v2.4-Größe als v2.3-Größe falsch.
        const QByteArray kapitelKopf
            = bau::Bytes("k1\0") + bau::GroßEndian(0) + bau::GroßEndian(90000) + QByteArray(8, '\xFF');
        // 25 characters repeated 8 times make 200, including 24 umlauts. In UTF-8 that is 224
        // bytes plus the encoding byte, 225. Its syncsafe size 00 00 01 61, read as a plain v2.3
        // size, would be 353, so every size must be rewritten.
        const QString langerTitel = QStringLiteral("Über Flüsse und Brücken, ").repeated(8);
        // 300 padding bytes push the embedded APIC above 128 bytes as well, so its header size
        // must be rewritten even though its body is not.
        const QByteArray kapitelBild = bau::Bytes("\0image/png\0\x03\0") + QByteArray(300, 'p');
        QTest::newRow("CHAP: Titel über 128 Bytes in UTF-8, Bild, Adresse")
            << 4 << quint8(0)
            << bau::Frame24("CHAP",
                   kapitelKopf + bau::Frame24("TIT2", "\x03" + langerTitel.toUtf8()) + bau::Frame24("APIC", kapitelBild)
                       + bau::Frame24("WXXX", bau::Bytes("\x03\0http://k.example/1")))
            << anfang23
                + bau::Frame23("CHAP",
                    kapitelKopf + bau::Frame23("TIT2", "\x01" + bau::Utf16(langerTitel, false, true))
                        + bau::Frame23("APIC", kapitelBild)
                        + bau::Frame23("WXXX", "\x01" + V23Text("") + "http://k.example/1"))
            << QStringList();
        // An ISO-8859-1 TXXX needs no re-encoding. Its body of over 200 bytes still needs a new
        // size in the v2.3 header.
        const QByteArray notiz = bau::Bytes("\0Notiz\0") + QByteArray(200, 'n');
        QTest::newRow("CHAP: UTF-16BE und ISO-8859-1 über 128 Bytes")
            << 4 << quint8(0)
            << bau::Frame24("CHAP",
                   kapitelKopf + bau::Frame24("TIT3", "\x02" + bau::Utf16("Zwischenspiel Ω", true, false))
                       + bau::Frame24("TXXX", notiz))
            << anfang23
                + bau::Frame23("CHAP",
                    kapitelKopf + bau::Frame23("TIT3", "\x01" + bau::Utf16("Zwischenspiel Ω", false, true))
                        + bau::Frame23("TXXX", notiz))
            << QStringList();
        // CTOC body: element ID "inhalt", flags byte 0x03, entry count 2, then the terminated
        // child IDs k1 and k2; the embedded frames follow.
        const QByteArray inhaltKopf = bau::Bytes("inhalt\0\x03\x02k1\0k2\0");
        QTest::newRow("CTOC mit Titel in UTF-8")
            << 4 << quint8(0) << bau::Frame24("CTOC", inhaltKopf + bau::Frame24("TIT2", "\x03Inhalt"))
            << anfang23
                + bau::Frame23("CTOC", inhaltKopf + bau::Frame23("TIT2", "\x01" + bau::Utf16("Inhalt", false, true)))
            << QStringList();
        // The same chapter body in both versions. The v2.3 form is longer because the title grows
        // from UTF-8 to UTF-16.
        const QByteArray kapitel24 = kapitelKopf + bau::Frame24("TIT2", "\x03" + langerTitel.toUtf8());
        const QByteArray kapitel23 = kapitelKopf + bau::Frame23("TIT2", "\x01" + bau::Utf16(langerTitel, false, true));
        // Flags 0x09 are compression plus data length, inside an unsynchronised tag. The expected
        // v2.3 frame has flag 0x80, a plain four-byte size of the rewritten body and that body
        // compressed again, not the original compressed bytes.
        QTest::newRow("CHAP gepackt im entsynchronisierten Tag: umgeschrieben und wieder gepackt")
            << 4 << quint8(0x80) << Frame24S("CHAP", bau::Syncsafe(quint32(kapitel24.size())) + Zlib(kapitel24), 0x09)
            << anfang23 + bau::Frame23("CHAP", bau::GroßEndian(quint32(kapitel23.size())) + Zlib(kapitel23), 0x80)
            << QStringList();
        // Sagt der Tag-Kopf Entsynchronisation an, machen die Leser sie für
        // jeden Frame in einem Kapitel noch einmal rückgängig, nach der des
        // Kapitels: manche Programme entsynchronisieren ihn dafür für sich
        // (ein Byte-Order-Mark FF FE steht dann als FF 00 00 FE im Tag).
        // Andere entsynchronisieren nur das Kapitel im Ganzen; ein FF vor
        // einem Byte ab E0 zeigt, dass ein Frame darin es nicht selbst ist.
        const QByteArray titelEins = "\x01" + bau::Utf16("Kapitel eins", false, true);
        // The picture bytes contain FF D8, FF E0 and a literal FF 00, and end in FF. Both the
        // escaped and the raw form of the embedded frame can therefore be told apart.
        const QByteArray jpeg = bau::Bytes("\0image/jpeg\0\x03\0\xFF\xD8\xFF\xE0\0\x10JFIF\0\xFF\0\x01\xFF");
        // WXXX in UTF-8 with an empty description. Only the description is re-encoded; the URL
        // stays ISO-8859-1 in both versions.
        const QByteArray adresse24 = bau::Frame24("WXXX", bau::Bytes("\x03\0http://k.example/1"));
        const QByteArray adresse23 = bau::Frame23("WXXX", "\x01" + V23Text("") + "http://k.example/1");
        const QByteArray titelInhalt = "\x01" + bau::Utf16("Inhalt", false, true);
        // Expected v2.3 CTOC, shared by the rows below.
        const QByteArray inhalt23 = bau::Frame23("CTOC", inhaltKopf + bau::Frame23("TIT2", titelInhalt));
        // Expected v2.3 chapter that each unsynchronised form below must turn into.
        const QByteArray kapitelFürSich23 = bau::Frame23(
            "CHAP", kapitelKopf + bau::Frame23("TIT2", titelEins) + bau::Frame23("APIC", jpeg) + adresse23);
        // Here each embedded frame is escaped on its own as well as the CHAP and CTOC around it.
        // Both layers are undone, the outer one first.
        QTest::newRow("Kopf entsynchronisiert: die Frames in Kapitel und Inhaltsverzeichnis auch für sich")
            << 4 << quint8(0x80)
            << Frame24S("CHAP", kapitelKopf + Frame24S("TIT2", titelEins) + Frame24S("APIC", jpeg) + adresse24)
                + Frame24S("CTOC", inhaltKopf + Frame24S("TIT2", titelInhalt))
            << anfang23 + kapitelFürSich23 + inhalt23 << QStringList();
        // Only the chapter as a whole is escaped. After undoing it, the picture shows FF E0, which
        // marks the embedded frames as raw, so they are not undone again.
        QTest::newRow("Kopf entsynchronisiert: nur das Kapitel im Ganzen")
            << 4 << quint8(0x80)
            << Frame24S("CHAP", kapitelKopf + bau::Frame24("TIT2", titelEins) + bau::Frame24("APIC", jpeg) + adresse24)
            << anfang23 + kapitelFürSich23 << QStringList();
        // An embedded frame with its own 0x02 flag is undone for itself too, on top of the
        // chapter's reversal.
        QTest::newRow("Kopf entsynchronisiert: ein Frame im Kapitel sagt es auch selbst")
            << 4 << quint8(0x80) << Frame24S("CHAP", kapitelKopf + Frame24S("TIT2", titelEins, 0x02))
            << anfang23 + bau::Frame23("CHAP", kapitelKopf + bau::Frame23("TIT2", titelEins)) << QStringList();
        // "2001-07-14T10:20:00" splits into TYER 2001, TDAT 1407 (day then month) and TIME 1020
        // (hour then minute). TSOP has no v2.3 form, so mutagen's CHAP:k1/TSOP line is expected to
        // disappear.
        QTest::newRow("CHAP: Datum wird TYER, TDAT und TIME, v2.4-eigene Frames fallen weg")
            << 4 << quint8(0)
            << bau::Frame24("CHAP",
                   kapitelKopf + bau::Frame24("TSOP", bau::Bytes("\0Wer, Der"))
                       + bau::Frame24("TDRC", '\x03' + QByteArray("2001-07-14T10:20:00")))
            << anfang23
                + bau::Frame23("CHAP",
                    kapitelKopf + bau::Text23("TYER", "2001") + bau::Text23("TDAT", "1407")
                        + bau::Text23("TIME", "1020"))
            << QStringList { "CHAP:k1/TSOP" };
        // Kapitel in Kapiteln kennt der Standard nicht: vier Ebenen werden
        // umgeschrieben, eine fünfte fällt weg.
        QByteArray tief24, tief23;
        QString tiefPfad;
        // Builds from the innermost level outwards: each pass wraps the previous result in a new
        // CHAP, so k1 ends up outermost and k5 innermost.
        for (int ebene = 5; ebene >= 1; --ebene) {
            const QByteArray kennung = "k" + QByteArray::number(ebene);
            // Each chapter runs from 0 to 1000 with the four FF bytes in each offset field. Only
            // the ID changes per level.
            const QByteArray kopf = kennung + '\0' + bau::GroßEndian(0) + bau::GroßEndian(1000) + QByteArray(8, '\xFF');
            const QString titel = QStringLiteral("Ebene %1").arg(ebene);
            tief24 = bau::Frame24("CHAP", kopf + bau::Frame24("TIT2", "\x03" + titel.toUtf8()) + tief24);
            // Level 5 is left out of the expected bytes, so the v2.3 k4 chapter holds only its
            // title.
            if (ebene <= 4)
                tief23 = bau::Frame23(
                    "CHAP", kopf + bau::Frame23("TIT2", "\x01" + bau::Utf16(titel, false, true)) + tief23);
        }
        // mutagen's lines for the dropped k5 chapter and its title are the two prefixes allowed to
        // vanish.
        QTest::newRow("CHAP in CHAP: vier Ebenen, die fünfte fällt weg")
            << 4 << quint8(0) << tief24 << anfang23 + tief23
            << QStringList { "CHAP:k1/CHAP:k2/CHAP:k3/CHAP:k4/CHAP", "CHAP:k1/CHAP:k2/CHAP:k3/CHAP:k4/CHAP:k5/TIT2" };
        // Beschädigtes: was sich nicht als Frame lesen lässt, bleibt, wie es ist.
        const QByteArray zuLang = "TIT3" + bau::Syncsafe(500) + bau::Bytes("\0\0\0abc");
        // A readable frame placed before the broken one. It is still converted, so conversion does
        // not stop at the damage that follows.
        const QByteArray eins24 = bau::Frame24("TIT2", '\x03' + QByteArray("Eins"));
        const QByteArray eins23 = bau::Frame23("TIT2", "\x01" + bau::Utf16("Eins", false, true));
        // The TIT3 header claims 500 bytes, but the chapter ends a few bytes later. These bytes
        // are copied unchanged after the converted TIT2.
        QTest::newRow("CHAP: ein Frame über das Ende hinaus bleibt, wie er ist")
            << 4 << quint8(0) << bau::Frame24("CHAP", kapitelKopf + eins24 + zuLang)
            << anfang23 + bau::Frame23("CHAP", kapitelKopf + eins23 + zuLang) << QStringList();
        // The element ID "kapitel" has no terminator, so no start, end or embedded frames can be
        // parsed. The body is kept as it is.
        QTest::newRow("CHAP ohne Endzeichen seiner Kennung bleibt, wie es ist")
            << 4 << quint8(0) << bau::Frame24("CHAP", "kapitel") << anfang23 + bau::Frame23("CHAP", "kapitel")
            << QStringList();

        // Gepackt bleibt gepackt, mit der v2.3-Kompression und der entpackten
        // Größe; was das Umschreiben ändert, wird neu gepackt. Ein gepacktes
        // Datum gibt TYER, TDAT, TIME.
        const QByteArray privDaten = QByteArray("Besitzer\0", 9) + QByteArray(300, 'p');
        // privDaten is 9 bytes of owner and terminator plus 300 bytes, 309 in all; that figure is
        // the data length below.
        const QByteArray privZ = Zlib(privDaten);
        // The compressed bytes are copied unchanged. Only the flag moves from 0x09 to v2.3's 0x80,
        // and the syncsafe length becomes a plain big-endian 309 ahead of the data.
        QTest::newRow("gepackter PRIV bleibt gepackt")
            << 4 << quint8(0) << bau::Frame24("PRIV", bau::Syncsafe(309) + privZ, 0x09)
            << anfang23 + bau::Frame23("PRIV", bau::GroßEndian(309) + privZ, 0x80) << QStringList();
        // The same compressed PRIV, but escaped inside an unsynchronised tag. The result must
        // match the plain case exactly.
        QTest::newRow("gepackt im entsynchronisierten Tag")
            << 4 << quint8(0x80) << Frame24S("PRIV", bau::Syncsafe(309) + privZ, 0x09)
            << anfang23 + bau::Frame23("PRIV", bau::GroßEndian(309) + privZ, 0x80) << QStringList();
        // Six bytes decompressed: encoding 0 and "Album". ISO-8859-1 needs no rewrite, so the
        // compressed bytes stay.
        const QByteArray albumZ = Zlib(QByteArray("\0Album", 6));
        QTest::newRow("gepacktes Album in ISO-8859-1 bleibt gepackt")
            << 4 << quint8(0) << bau::Frame24("TALB", bau::Syncsafe(6) + albumZ, 0x09)
            << anfang23 + bau::Frame23("TALB", bau::GroßEndian(6) + albumZ, 0x80) << QStringList();
        // The decompressed UTF-8 body is 3 bytes (03 C3 84). Rewritten to ä (01 FF FE C4 00) it is
        // 5, so the new size is 5 and the body is compressed anew.
        QTest::newRow("gepacktes Album in UTF-8 wird UTF-16, gepackt")
            << 4 << quint8(0) << bau::Frame24("TALB", bau::Syncsafe(3) + Zlib("\x03\xC3\x84"), 0x09)
            << anfang23 + bau::Frame23("TALB", bau::GroßEndian(5) + Zlib(ä), 0x80) << QStringList();
        // Ungepackt würde er aus 100 KB Text 200 KB im Tag.
        const QByteArray quelle = bau::Bytes("\x03Quelle\0") + QByteArray(100000, 'q');
        // 100000 characters become 200000 bytes of UTF-16 plus the byte-order mark. Recompressing
        // keeps the frame small.
        const QByteArray quelle23 = "\x01" + V23Text("Quelle") + bau::Utf16(QString(100000, u'q'), false, true);
        // The v2.4 data length and the v2.3 decompressed size differ because of that growth.
        QTest::newRow("gepackter TXXX mit 100 KB UTF-8 bleibt gepackt")
            << 4 << quint8(0) << bau::Frame24("TXXX", bau::Syncsafe(quint32(quelle.size())) + Zlib(quelle), 0x09)
            << anfang23 + bau::Frame23("TXXX", bau::GroßEndian(quint32(quelle23.size())) + Zlib(quelle23), 0x80)
            << QStringList();
        // Ohne Datenlänge (andere Programme schreiben so) endet der zlib-Strom
        // von selbst; v2.3 bekommt die entpackte Größe.
        const QByteArray bildDaten = bau::Bytes("\0image/png\0\x03") + bau::Bytes("Front\0") + QByteArray(500, 'b');
        // Flag 0x08 is compression without data length. The decompressed size is unknown until the
        // stream ends, and v2.3 still gets it as a four-byte prefix.
        QTest::newRow("gepackt ohne Datenlänge: APIC")
            << 4 << quint8(0) << bau::Frame24("APIC", Zlib(bildDaten), 0x08)
            << anfang23 + bau::Frame23("APIC", bau::GroßEndian(quint32(bildDaten.size())) + Zlib(bildDaten), 0x80)
            << QStringList();
        // Already UTF-16 with a byte-order mark, so only the header layout changes; the same
        // compressed bytes are expected.
        const QByteArray txxx16 = "\x01" + V23Text("Quelle") + bau::Utf16("Radio", false, true);
        QTest::newRow("gepackt ohne Datenlänge: TXXX in UTF-16")
            << 4 << quint8(0) << bau::Frame24("TXXX", Zlib(txxx16), 0x08)
            << anfang23 + bau::Frame23("TXXX", bau::GroßEndian(quint32(txxx16.size())) + Zlib(txxx16), 0x80)
            << QStringList();
        const QByteArray notizKommentar = '\x03' + bau::Bytes("deuNotiz\0") + QString("Grüße").toUtf8();
        // UTF-8 COMM after rewriting: language unchanged, description terminated, text
        // unterminated, all in UTF-16 with a byte-order mark.
        const QByteArray notizKommentar23
            = '\x01' + QByteArray("deu") + V23Text("Notiz") + bau::Utf16("Grüße", false, true);
        QTest::newRow("gepackt ohne Datenlänge: COMM in UTF-8 wird UTF-16, gepackt")
            << 4 << quint8(0) << bau::Frame24("COMM", Zlib(notizKommentar), 0x08)
            << anfang23
                + bau::Frame23("COMM", bau::GroßEndian(quint32(notizKommentar23.size())) + Zlib(notizKommentar23), 0x80)
            << QStringList();
        // Flags 0x0A are compression and unsynchronisation without data length. After reversal the
        // stream is the same as in the plain PRIV row, so the same size 309 and bytes are
        // expected.
        QTest::newRow("gepackt ohne Datenlänge, entsynchronisiert")
            << 4 << quint8(0) << Frame24S("PRIV", Zlib(privDaten), 0x0A)
            << anfang23 + bau::Frame23("PRIV", bau::GroßEndian(309) + privZ, 0x80) << QStringList();
        // Twenty bytes: encoding 0 and the 19-character timestamp.
        const QByteArray datum("\x00"
                               "1999-05-03T10:20:00",
            20);
        // The expected date frames come before the leading title and artist frames:
        // "1999-05-03T10:20:00" gives TYER 1999, TDAT 0305 and TIME 1020.
        QTest::newRow("gepacktes Aufnahmedatum")
            << 4 << quint8(0) << bau::Frame24("TDRC", bau::Syncsafe(20) + Zlib(datum), 0x09)
            << bau::Text23("TYER", "1999") + bau::Text23("TDAT", "0305") + bau::Text23("TIME", "1020") + anfang23
            << QStringList();
        // Bytes that do not decompress.
        const QByteArray kaputt("\x78\x9C\x01\x02\x03", 5);
        // The failed frame is kept as compressed data under the v2.3 flag, with the claimed size
        // 40 as a plain big-endian prefix.
        QTest::newRow("gepackt, lässt sich nicht entpacken: bleibt, wie es ist")
            << 4 << quint8(0) << bau::Frame24("PRIV", bau::Syncsafe(40) + kaputt, 0x09)
            << anfang23 + bau::Frame23("PRIV", bau::GroßEndian(40) + kaputt, 0x80) << QStringList();

        // Verschlüsselt: Methode und Daten bleiben; die Zusätze in der
        // Reihenfolge von v2.3 (entpackte Größe, Methode, Gruppe).
        QTest::newRow("verschlüsselt") << 4 << quint8(0) << bau::Frame24("PRIV", "\x80geheim", 0x04)
                                       << anfang23 + bau::Frame23("PRIV", "\x80geheim", 0x40) << QStringList();
        // Without the key the album cannot be read, so the reader's field stays empty. The frame
        // is carried over with only the flag changed from 0x04 to 0x40.
        QTest::newRow("verschlüsseltes Album: bleibt, das Feld leer")
            << 4 << quint8(0) << bau::Frame24("TALB", "\x81geheim", 0x04)
            << anfang23 + bau::Frame23("TALB", "\x81geheim", 0x40) << QStringList();
        // v2.4 flags 0x4D are grouping, compression, encryption and data length, with the extras
        // in group, method, length order. v2.3 flags 0xE0 are compression, encryption and
        // grouping, with the extras in decompressed size, method, group order. So 90 81 plus
        // syncsafe 200 becomes plain 200, then 81 90.
        QTest::newRow("Gruppe, Methode, Datenlänge, gepackt")
            << 4 << quint8(0) << bau::Frame24("PRIV", "\x90\x81" + bau::Syncsafe(200) + "geheim", 0x4D)
            << anfang23
                + bau::Frame23("PRIV",
                    bau::GroßEndian(200)
                        + "\x81\x90"
                          "geheim",
                    0xE0)
            << QStringList();
        // Grouping alone moves from 0x40 to 0x20, and the group byte 0x90 stays in front of the
        // data.
        QTest::newRow("Gruppe allein") << 4 << quint8(0) << bau::Frame24("PRIV", QByteArray("\x90o\0d", 4), 0x40)
                                       << anfang23 + bau::Frame23("PRIV", QByteArray("\x90o\0d", 4), 0x20)
                                       << QStringList();

        // Frames, die nur v2.4 kennt, kommen nicht in ein v2.3-Tag.
        QTest::newRow("v2.4-eigene Frames fallen weg")
            << 4 << quint8(0)
            << bau::Frame24("SEEK", QByteArray("\0\0\x01\0", 4)) + bau::Frame24("TSOP", QByteArray("\0Wer, Der", 9))
                + bau::Frame24("TDRL",
                    QByteArray("\0"
                               "2001",
                        5))
                + bau::Frame24("TDOR",
                    QByteArray("\0"
                               "1998",
                        5))
            << anfang23 + bau::Text23("TORY", "1998") << QStringList { "SEEK", "TSOP", "TDRL" };
    }
    // Builds the file, saves a copy, reads and writes it, then checks four things in turn: the raw
    // bytes, the reader's fields, that a second save changes nothing, and mutagen's lines.
    void umwandeln()
    {
        QFETCH(int, version);
        QFETCH(quint8, tagFlags);
        QFETCH(QByteArray, frames);
        QFETCH(QByteArray, erwartet);
        QFETCH(QStringList, wegfallend);
        const QByteArray audio = Audio(2000, 3);
        // The tag holds the version's leading frames followed by the row's frames, and the audio
        // bytes come after it.
        Aufbau a(bau::Id3v2(version, Anfang(version) + frames, 300, tagFlags) + audio);
        // The copy keeps the unconverted file for mutagen, because writing replaces the file at
        // a.pfad.
        const QString kopie = a.u.datei(QStringLiteral("vorher.mp3"), Inhalt(a.pfad)); // für mutagen
        // e serves both as the input to writing and as the reference for what the reader must find
        // afterwards.
        const IndexEintrag e = a.lesen();
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));

        const QByteArray datei = Inhalt(a.pfad);
        // "ID3", major version 3, revision 0 and a flags byte of 0, so the written tag is never
        // marked unsynchronised.
        QCOMPARE(datei.left(6), QByteArray("ID3\x03\0\0", 6));
        // Compared as spaced hex so that a mismatch shows the differing byte positions.
        QCOMPARE(datei.mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
        qint32 größe = 0;
        // The four header bytes give the tag size, which counts everything after the 10-byte
        // header.
        QVERIFY(Mp3TAGLesenV2GrößeLesen(datei.mid(6, 4), größe, false));
        // Everything between the expected frames and the tag's end must be zero bytes, so no frame
        // may follow the expected ones.
        QCOMPARE(datei.mid(10 + erwartet.size(), größe - erwartet.size()), QByteArray(größe - erwartet.size(), '\0'));
        // The audio must follow the tag unchanged.
        QCOMPARE(datei.mid(10 + größe), audio);

        // Der Leser liest aus dem neuen Tag, was er aus dem alten las.
        const IndexEintrag r = a.lesen();
        // Each member listed by Id3v2Glieder is compared through its pointer-to-member.
        for (const Id3v2Zuordnung& g : Id3v2Glieder())
            QCOMPARE(r.*g.glied, e.*g.glied);
        QCOMPARE(r.Tag_ID3v2_Qualität, e.Tag_ID3v2_Qualität);
        // Checks that a second save of the written file finds nothing to change.
        ZweitesSpeichernÄndertNichts(a);
        // Stops here after a failure so mutagen is not run on a file already known to be wrong.
        if (QTest::currentTestFailed())
            return;

        // Without python3 and mutagen the rest is skipped, not failed.
        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        // One block of frame lines per file: the unconverted copy first, then the written file.
        const QStringList gelesen = MutagenFrames(python, { kopie, a.pfad });
        QVERIFY2(gelesen.size() == 2, qPrintable(gelesen.join(u'\n')));
        QStringList zeilen = gelesen[0].split(u'\n');
        // Each vanishing frame is removed from the before-lines. It must have been present, so a
        // stale entry in the list fails the row.
        for (const QString& kennung : wegfallend) {
            const qsizetype anzahl = zeilen.size();
            zeilen.removeIf([&](const QString& z) { return z.startsWith(kennung + u' '); });
            QVERIFY2(zeilen.size() < anzahl, qPrintable(kennung + " fehlt schon vorher:\n" + gelesen[0]));
        }
        // After the removals, mutagen must list the same frames with the same content as before.
        QCOMPARE(gelesen[1], zeilen.join(u'\n'));
    }

    // Sagt der Tag-Kopf Entsynchronisation an und ist ein Kapitel nur im
    // Ganzen entsynchronisiert, stehen die Frames darin nach dessen
    // Rückgängigmachen schon, wie sie sind. Ein FF 00, das keine
    // Entsynchronisation einfügte (vor einem Byte unter E0), bleibt: ein Text
    // in UTF-16BE mit "ÿ", ein Byte-Order-Mark FE FF, ein Bild ohne FF vor
    // einem Byte ab E0. Sind die Frames darin auch für sich entsynchronisiert,
    // wird es für jeden noch einmal rückgängig gemacht. Beide Formen geben
    // dieselben v2.3-Frames, und mutagen liest sie so, wie es die Form liest,
    // die es selbst richtig deutet (die Frames für sich entsynchronisiert).
    void kapitelNurImGanzenEntsynchronisiert_data()
    {
        QTest::addColumn<QByteArray>("frame24");
        QTest::addColumn<QByteArray>("frame23");
        // ÿ in UTF-16BE is 00 FF and the following space is 00 20, so the text holds FF 00 that no
        // escaping inserted. Undoing it would lose the 00.
        const QString säge = QStringLiteral("Säge ÿ Blatt");
        QTest::newRow("TIT2 in UTF-16BE mit ÿ")
            << bau::Frame24("TIT2", "\x02" + bau::Utf16(säge, true, false))
            << bau::Frame23("TIT2", "\x01" + bau::Utf16(säge, false, true));
        // Big-endian text with byte-order mark FE FF followed by 00 54 holds FF 00 as well.
        // Encoding 1 exists in v2.3, so the bytes are expected unchanged.
        QTest::newRow("TIT3 in UTF-16 mit Byte-Order-Mark FE FF")
            << bau::Frame24("TIT3", "\x01" + bau::Utf16("Teil zwei", true, true))
            << bau::Frame23("TIT3", "\x01" + bau::Utf16("Teil zwei", true, true));
        // Every FF here is followed by 00 or 01, never by a byte of E0 or more, so nothing shows
        // whether the frame was escaped.
        const QByteArray png = bau::Bytes("\0image/png\0\x03\0\x89PNG\r\n\x1A\n\xFF\0\x41\x10\xFF\0\x7F\xFF\x01");
        QTest::newRow("Bild ohne FF vor einem Byte ab E0") << bau::Frame24("APIC", png) << bau::Frame23("APIC", png);
        // In ISO-8859-1, ÿ is FF and the terminator follows, giving FF 00 at the field's end.
        const QByteArray txxx = bau::Bytes("\0Notiz \xFF\0Wert");
        QTest::newRow("TXXX mit ÿ vor dem Endzeichen") << bau::Frame24("TXXX", txxx) << bau::Frame23("TXXX", txxx);
    }
    void kapitelNurImGanzenEntsynchronisiert()
    {
        QFETCH(QByteArray, frame24);
        QFETCH(QByteArray, frame23);
        // Chapter k1 runs from 0 to 90000, with the four FF bytes in each offset field.
        const QByteArray kopf = bau::Bytes("k1\0") + bau::GroßEndian(0) + bau::GroßEndian(90000) + QByteArray(8, '\xFF');
        // A raw UTF-8 title ahead of the row's frame, whose expected v2.3 form is the UTF-16 title
        // in erwartet.
        const QByteArray titel = bau::Frame24("TIT2", "\x03Kapitel");
        // Der Frame für sich entsynchronisiert: Kopf wie zuvor, Größe der neuen Bytes.
        const QByteArray fürSich = Frame24S(frame24.left(4).constData(), frame24.mid(10));
        // Both forms must yield the same chapter: the converted title, then the row's v2.3 frame.
        const QByteArray erwartet = anfang23
            + bau::Frame23("CHAP", kopf + bau::Frame23("TIT2", "\x01" + bau::Utf16("Kapitel", false, true)) + frame23);
        const QByteArray audio = Audio(2000, 5);
        // The chapter is escaped only as a whole, with raw embedded frames, inside a tag flagged
        // for unsynchronisation.
        Aufbau imGanzen(bau::Id3v2(4, Anfang(4) + Frame24S("CHAP", kopf + titel + frame24), 300, 0x80) + audio);
        // Here the row's frame is also escaped for itself inside the escaped chapter.
        Aufbau jederFürSich(bau::Id3v2(4, Anfang(4) + Frame24S("CHAP", kopf + titel + fürSich), 300, 0x80) + audio);
        // mutagen reads the per-frame form correctly, so its view of the unconverted file is the
        // reference.
        const QString vorher = jederFürSich.u.datei(QStringLiteral("vorher.mp3"), Inhalt(jederFürSich.pfad));
        // Both forms go through the same write, byte check and second-save check.
        for (Aufbau* a : { &imGanzen, &jederFürSich }) {
            QString meldung;
            QVERIFY2(a->schreiben(a->lesen(), meldung), qPrintable(meldung));
            QCOMPARE(Inhalt(a->pfad).mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
            ZweitesSpeichernÄndertNichts(*a);
        }
        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        // The written file from the whole-chapter form must read in mutagen as the unconverted
        // per-frame form did.
        const QStringList gelesen = MutagenFrames(python, { vorher, imGanzen.pfad });
        QVERIFY2(gelesen.size() == 2, qPrintable(gelesen.join(u'\n')));
        QCOMPARE(gelesen[1], gelesen[0]);
    }

    // TIPL und TMCL werden ein IPLS an der Stelle des ersten: v2.3 hat nur
    // eines für beide Listen. Für mutagen hält es die Paare beider Listen in
    // ihrer Reihenfolge; in ISO-8859-1, wenn beide so standen, sonst in UTF-16.
    void beteiligteInEinemIpls_data()
    {
        QTest::addColumn<QByteArray>("erste"); // TIPL
        QTest::addColumn<QByteArray>("zweite"); // TMCL
        QTest::addColumn<bool>("tmclZuerst");
        QTest::addColumn<QByteArray>("ipls");
        // Both lists are ISO-8859-1, so IPLS stays encoding 0 and ö stays F6. The TMCL pairs
        // follow the TIPL pairs, a separator is inserted after the unterminated B\xF6, and a
        // terminator follows Cy.
        QTest::newRow("beide ISO-8859-1") << bau::Bytes("\0Produzent\0Ann\0Mix\0B\xF6") << bau::Bytes("\0Gitarre\0Cy")
                                          << false << bau::Bytes("\0Produzent\0Ann\0Mix\0B\xF6\0Gitarre\0Cy\0");
        // Any list outside ISO-8859-1 makes the whole IPLS UTF-16, so all four strings get
        // byte-order marks and terminators.
        QTest::newRow("UTF-8 und UTF-16BE")
            << bau::Bytes("\x03Produzent\0") + QString("Jörg").toUtf8()
            << "\x02" + bau::Utf16("Gitarre", true, false) + ende2 + bau::Utf16("Ωmega", true, false) << false
            << "\x01" + V23Text("Produzent") + V23Text("Jörg") + V23Text("Gitarre") + V23Text("Ωmega");
        // TMCL comes first in the tag, so its pairs come first in the IPLS, which takes TMCL's
        // place.
        QTest::newRow("ISO-8859-1 und UTF-16 mit BOM, TMCL zuerst")
            << bau::Bytes("\0Mix\0Bo\0")
            << "\x01" + bau::Utf16("Bass", false, true) + ende2 + bau::Utf16("Dé", false, true) << true
            << "\x01" + V23Text("Bass") + V23Text("Dé") + V23Text("Mix") + V23Text("Bo");
        QTest::newRow("UTF-16BE und ISO-8859-1")
            << "\x02" + bau::Utf16("Mix", true, false) + ende2 + bau::Utf16("Ω", true, false)
            << bau::Bytes("\0Bass\0Cy") << false
            << "\x01" + V23Text("Mix") + V23Text("Ω") + V23Text("Bass") + V23Text("Cy");
        // TIPL has three strings; the role Master gets an empty name, V23Text(""), so the TMCL
        // pairs after it stay aligned.
        QTest::newRow("ungerade Zahl: die letzte Rolle ohne Namen") << bau::Bytes("\0Mix\0Bo\0Master")
                                                                    << bau::Bytes("\x03"
                                                                                  "Bass\0Cy")
                                                                    << false
                                                                    << "\x01" + V23Text("Mix") + V23Text("Bo")
                + V23Text("Master") + V23Text("") + V23Text("Bass") + V23Text("Cy");
    }
    void beteiligteInEinemIpls()
    {
        QFETCH(QByteArray, erste);
        QFETCH(QByteArray, zweite);
        QFETCH(bool, tmclZuerst);
        QFETCH(QByteArray, ipls);
        const QByteArray tipl = bau::Frame24("TIPL", erste), tmcl = bau::Frame24("TMCL", zweite);
        // A frame between the two lists shows that the IPLS takes the first list's position and
        // the second list leaves no frame behind.
        const QByteArray dazwischen = bau::Frame24("TPE2", QByteArray("\0Band", 5));
        Aufbau a(bau::Id3v2(4, Anfang(4) + (tmclZuerst ? tmcl : tipl) + dazwischen + (tmclZuerst ? tipl : tmcl), 300)
            + Audio(2000, 4));
        const QString& python = Python();
        // Die Paare beider Listen in Tag-Reihenfolge, wie mutagen sie liest.
        const char* paare
            = "import sys\n"
              "from mutagen.id3 import ID3\n"
              "t = ID3(sys.argv[1], translate=False)\n"
              "print(repr([p for f in t.values() if f.FrameID in ('TIPL', 'TMCL', 'IPLS') for p in f.people]))\n";
        // Read only when Python is present; otherwise the comparison below is skipped.
        const QString vorher = python.isEmpty() ? QString() : PythonAusgabe(python, paare, { a.pfad });
        QString meldung;
        QVERIFY2(a.schreiben(a.lesen(), meldung), qPrintable(meldung));
        // The leading frames, the merged IPLS, then TPE2; nothing of the second list remains.
        const QByteArray erwartet = anfang23 + bau::Frame23("IPLS", ipls) + bau::Text23("TPE2", "Band");
        const QByteArray datei = Inhalt(a.pfad);
        // One extra byte is compared and must be zero, so nothing follows TPE2 where the second
        // list stood.
        QCOMPARE(datei.mid(10, erwartet.size() + 1).toHex(' '), (erwartet + '\0').toHex(' '));
        ZweitesSpeichernÄndertNichts(a);
        if (QTest::currentTestFailed())
            return;

        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        // More than two opening brackets shows mutagen reported more than one entry, so the
        // comparison below is not between empty results.
        QVERIFY2(vorher.count(u'[') > 2, qPrintable(vorher));
        QCOMPARE(PythonAusgabe(python, paare, { a.pfad }), vorher);
    }

    // Tags, wie mutagen sie als v2.4 schreibt: Kapitel mit Inhaltsverzeichnis
    // (wie in Podcasts), Frames darin über 128 Bytes, COMR mit und ohne Bild.
    // Nach dem Speichern liest mutagen dieselben Frames, auch in den Kapiteln.
    void vonMutagenGeschrieben_data()
    {
        // Python statements that add frames to the ID3 object t, inserted into the script below.
        QTest::addColumn<QString>("frames"); // Python: fügt Frames zu t hinzu

        QTest::newRow("COMR ohne Bild, UTF-8")
            << "t.add(COMR(encoding=3, price='EUR1', valid_until='20241231', contact='http://x', format=3,"
               " seller='Verkäufer', desc='Platte'))\n";
        QTest::newRow("COMR ohne Bild, UTF-16BE")
            << "t.add(COMR(encoding=2, price='EUR1', valid_until='20241231', contact='http://x', format=3,"
               " seller='Verkäufer', desc='Platte'))\n";
        QTest::newRow("COMR mit Bild, UTF-8")
            << "t.add(COMR(encoding=3, price='EUR1', valid_until='20241231', contact='http://x', format=3,"
               " seller='Verkäufer', desc='Platte', mime='image/png', logo=b'\\x89PNG' + bytes(300)))\n";
        // arg fills only %1, the encoding, and leaves Python's %d alone. The title repeats 1 + 4k
        // times and the picture data has 2 + 200k bytes, so k = 1 and 2 put frames above 128
        // bytes; at k = 2 the repeated part alone is 9 × 24 = 216 characters.
        const QString kapitel
            = "for k in range(3):\n"
              "    t.add(CHAP(element_id='k%d' % k, start_time=k * 60000, end_time=(k + 1) * 60000, sub_frames=[\n"
              "        TIT2(encoding=%1, text=['Kapitel %d: ' % k + 'Über Flüsse und Brücken ' * (1 + 4 * k)]),\n"
              "        APIC(encoding=%1, mime='image/jpeg', type=3, desc='Bild ä',\n"
              "             data=b'\\xff\\xd8' + bytes(200 * k)),\n"
              "        WXXX(encoding=%1, desc='', url='https://kapitel.example/%d' % k)]))\n"
              "t.add(CTOC(element_id='inhalt', flags=CTOCFlags.TOP_LEVEL | CTOCFlags.ORDERED,\n"
              "    child_element_ids=['k0', 'k1', 'k2'], sub_frames=[TIT2(encoding=%1, text=['Inhalt ' * 30])]))\n";
        QTest::newRow("Kapitel und Inhaltsverzeichnis, UTF-8") << kapitel.arg(3);
        QTest::newRow("Kapitel und Inhaltsverzeichnis, UTF-16BE") << kapitel.arg(2);
        QTest::newRow("Kapitel und Inhaltsverzeichnis, UTF-16") << kapitel.arg(1);
    }
    void vonMutagenGeschrieben()
    {
        QFETCH(QString, frames);
        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        // The file starts as audio only; mutagen writes the whole tag.
        Aufbau a(Audio(3000, 6));
        // The script adds title and artist, then the row's frames, and saves as v2.4.
        const QString fehler = PythonAusgabe(python,
            "import sys\n"
            "from mutagen.id3 import ID3, TIT2, TPE1, COMR, CHAP, CTOC, CTOCFlags, APIC, WXXX\n"
            "t = ID3()\n"
            "t.add(TIT2(encoding=3, text=['Titel']))\n"
            "t.add(TPE1(encoding=3, text=['Wer']))\n"
                + frames + "t.save(sys.argv[1], v2_version=4)\n",
            { a.pfad });
        // Any output from the script counts as failure and is shown as the message.
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        // Confirms mutagen really wrote a v2.4 tag before conversion.
        QVERIFY(Inhalt(a.pfad).startsWith("ID3\x04"));
        const QString vorher = MutagenFrames(python, a.pfad);
        QString meldung;
        QVERIFY2(a.schreiben(a.lesen(), meldung), qPrintable(meldung));
        // Five bytes: "ID3", major version 3 and revision 0.
        QVERIFY(Inhalt(a.pfad).startsWith(QByteArrayView("ID3\x03\0", 5)));
        // mutagen must list the same frames in the converted tag, chapters included.
        QCOMPARE(MutagenFrames(python, a.pfad), vorher);
        ZweitesSpeichernÄndertNichts(a);
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included here; the guiless main runs the tests
// without a GUI application.
QTEST_GUILESS_MAIN(tst_Id3v2Umwandeln)
#include "tst_Id3v2Umwandeln.moc"
