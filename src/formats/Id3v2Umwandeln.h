#pragma once
// Frames eines ID3v2.2- oder ID3v2.4-Tags in der Form, die ein v2.3-Tag
// führt, und die Textbausteine, die der v2.3-Schreiber dafür braucht.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

struct Id3v2Frame;

// Vier Bytes, höchstwertiges zuerst.
QByteArray GroßEndianBytes(quint32 n);
// Ein Text in UTF-16 little-endian mit Byte-Order-Mark, ohne Endzeichen.
QByteArray Utf16MitBom(QStringView text);
// Ein Text eines Frames bis zu seinem Endzeichen (Kodierung 0 bis 3); daten
// rückt dahinter, mitEnde sagt, ob ein Endzeichen da war.
QString Id3v2TextLesen(QByteArrayView& daten, quint8 kodierung, bool& mitEnde);

// Schreibt die Frames eines Tags Frame für Frame in v2.3-Form um. Frames eines
// v2.3-Tags bleiben Byte für Byte. Aus v2.4 werden Größen, Flags und
// Kodierungen die von v2.3; TDRC wird TDAT und TIME (wenn ein Jahr
// geschrieben wird), TDOR wird TORY, TIPL und TMCL werden ein IPLS. Aus v2.2
// bekommen die Frames ihre vierstellige Kennung, PIC wird APIC mit MIME-Typ.
// Was v2.3 nicht ausdrücken kann (komprimiert, verschlüsselt, Frames ohne
// v2.3-Gegenstück), fällt weg.
class V23Form {
public:
    V23Form(int version, bool mitJahr);
    // Der Frame in v2.3-Form, Kopf und Inhalt; leer, wenn es keine gibt.
    QByteArray frame(const Id3v2Frame& frame);
    // TDAT und TIME aus dem Aufnahmedatum eines v2.4-Tags, wenn es eines gab.
    const QByteArray& tagUndZeit() const { return tagUndZeit_; }

private:
    QByteArray ausV24(QByteArrayView kennung, quint8 status, quint8 format, QByteArrayView inhalt);
    QByteArray ausV22(QByteArrayView kennung, const QByteArray& inhalt) const;

    int version_;
    bool mitJahr_;
    QByteArray tagUndZeit_;
    bool beteiligte_ = false;
};
