#pragma once
// Frames eines ID3v2-Tags zerlegen (die Zusätze ihrer Flags, Entsynchronisation,
// Kompression), Frames eines ID3v2.2- oder ID3v2.4-Tags in der Form, die ein
// v2.3-Tag führt, und die Textbausteine, die der v2.3-Schreiber dafür braucht.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

struct Id3v2Frame;
struct Id3v2Rohdaten;

// Vier Bytes, höchstwertiges zuerst.
QByteArray GroßEndianBytes(quint32 n);
// Ein Text in UTF-16 little-endian mit Byte-Order-Mark, ohne Endzeichen.
QByteArray Utf16MitBom(QStringView text);
// Ein Text eines Frames bis zu seinem Endzeichen (Kodierung 0 bis 3); daten
// rückt dahinter, mitEnde sagt, ob ein Endzeichen da war.
QString Id3v2TextLesen(QByteArrayView& daten, quint8 kodierung, bool& mitEnde);

// Macht die Unsynchronisation rückgängig: jedes FF 00 wird FF.
QByteArray Entsynchronisieren(QByteArrayView daten);

// Ein Frame eines v2.3- oder v2.4-Tags ohne die Zusätze, die seine Flags
// ankündigen, und diese Zusätze.
struct Id3v2FrameTeile {
    bool gepackt = false;
    std::optional<quint8> verschlüsselung; // die Methode
    std::optional<quint8> gruppe;
    // v2.3: die entpackte Größe eines gepackten Frames; v2.4: die Datenlänge.
    std::optional<quint32> länge;
    // Entsynchronisiert, aber noch gepackt oder verschlüsselt.
    QByteArray daten;
};
// Zerlegt den Inhalt eines Frames nach seinen Format-Flags. tagUnsynchron:
// der Kopf eines v2.4-Tags sagt Entsynchronisation für jeden Frame an (ein
// ganzes v2.3-Tag entsynchronisiert der Leser vorher). nullopt, wenn der
// Inhalt kürzer ist als die Zusätze, die die Flags ankündigen.
std::optional<Id3v2FrameTeile> Id3v2FrameZerlegen(
    QByteArrayView inhalt, int version, quint8 formatFlags, bool tagUnsynchron);
// Der Inhalt eines Frames, wie sein Aufbau ihn beschreibt: entsynchronisiert
// und entpackt; nullopt, wenn er verschlüsselt ist oder sich nicht entpacken lässt.
std::optional<QByteArray> Id3v2KlarerInhalt(const Id3v2FrameTeile& teile);

// Schreibt die Frames eines Tags Frame für Frame in v2.3-Form um. Frames eines
// v2.3-Tags bleiben Byte für Byte. Aus v2.4 werden Größen, Flags, Zusätze und
// Kodierungen die von v2.3, die Entsynchronisation wird aufgehoben; ein
// gepackter Frame bleibt gepackt, ein verschlüsselter verschlüsselt. TDRC
// wird TDAT und TIME (wenn ein Jahr geschrieben wird), TDOR wird TORY, TIPL
// und TMCL werden ein IPLS. Aus v2.2 bekommen die Frames ihre vierstellige
// Kennung, PIC wird APIC mit MIME-Typ. Frames ohne v2.3-Gegenstück fallen weg.
class V23Form {
public:
    V23Form(const Id3v2Rohdaten& roh, bool mitJahr);
    // Der Frame in v2.3-Form, Kopf und Inhalt; leer, wenn es keine gibt.
    QByteArray frame(const Id3v2Frame& frame);
    // TDAT und TIME aus dem Aufnahmedatum eines v2.4-Tags, wenn es eines gab.
    const QByteArray& tagUndZeit() const { return tagUndZeit_; }

private:
    QByteArray ausV24(const Id3v2Frame& frame);
    QByteArray ausV22(QByteArrayView kennung, const QByteArray& inhalt) const;

    int version_;
    bool unsynchron_;
    bool mitJahr_;
    QByteArray tagUndZeit_;
    // Mehrere Listen Beteiligter (TIPL, TMCL, IPLS) stehen in v2.3 in einem
    // IPLS: sein Inhalt, geschrieben an der Stelle der ersten.
    std::optional<QByteArray> beteiligte_;
    bool beteiligteGeschrieben_ = false;
};
