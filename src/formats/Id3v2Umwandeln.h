#pragma once
// Frames eines ID3v2-Tags zerlegen (die Zusätze ihrer Flags, Entsynchronisation,
// Kompression), Frames eines ID3v2.2- oder ID3v2.4-Tags in der Form, die ein
// v2.3-Tag führt, und die Textbausteine, die der v2.3-Schreiber dafür braucht.
#include "formats/Id3v2.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Vier Bytes, höchstwertiges zuerst.
QByteArray GroßEndianBytes(quint32 n);
// Ein Text in UTF-16 little-endian mit Byte-Order-Mark, ohne Endzeichen.
QByteArray Utf16MitBom(QStringView text);
// Ein Text eines Frames bis zu seinem Endzeichen (Kodierung 0 bis 3); daten
// rückt dahinter, mitEnde sagt, ob ein Endzeichen da war.
QString Id3v2TextLesen(QByteArrayView& daten, quint8 kodierung, bool& mitEnde);

// Macht die Unsynchronisation rückgängig: jedes FF 00 wird FF.
QByteArray Entsynchronisieren(QByteArrayView daten);
// Ob Bytes entsynchronisiert sein können: kein FF vor einem Byte ab E0 (also
// auch vor keinem zweiten FF) und keines am Ende. Nur dann wird eine
// Entsynchronisation, die ein Flag ansagt, rückgängig gemacht: andere Bytes
// bekamen das Flag von einem Schreiber, der sie nicht entsynchronisierte, und
// gelten, wie sie stehen (so lesen auch die sorgfältigen Leser).
bool KannEntsynchronisiertSein(QByteArrayView daten);
// Strenger: zudem steht jedes FF 00 dort, wo eine Entsynchronisation das 00
// einfügt (vor 00, vor einem Byte ab E0 oder am Ende). Ein FF 00 vor einem
// anderen Byte hat keine Entsynchronisation gemacht, sondern stand so da.
bool SiehtEntsynchronisiertAus(QByteArrayView daten);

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
// ganzes v2.3-Tag entsynchronisiert der Leser vorher). Rückgängig gemacht
// wird sie nur, wo die Bytes entsynchronisiert sein können
// (KannEntsynchronisiertSein). nullopt, wenn der Inhalt kürzer ist als die
// Zusätze, die die Flags ankündigen.
std::optional<Id3v2FrameTeile> Id3v2FrameZerlegen(
    QByteArrayView inhalt, int version, quint8 formatFlags, bool tagUnsynchron);
// Der Inhalt eines Frames, wie sein Aufbau ihn beschreibt: entsynchronisiert
// und entpackt, aus dem Vorrat; nullopt, wenn er verschlüsselt ist, sich nicht
// entpacken lässt oder mehr ergäbe, als der Vorrat hält. Ohne angesagte Länge
// zählt, was der zlib-Strom bis zu seinem Ende ergibt.
std::optional<QByteArray> Id3v2KlarerInhalt(const Id3v2FrameTeile& teile, Entpackvorrat& vorrat);
// Für Tests: bekommt nach jedem Entpacken, wie viele Bytes es ergab; ein
// leerer Beobachter hört damit auf.
void Id3v2EntpackenBeobachten(std::function<void(qint64)> beobachter);
// TDAT und TIME als v2.3-Frames aus dem Inhalt eines TDRC (ohne die Zusätze
// seiner Flags; ein Datum yyyy-MM-ddTHH:mm), soweit das Datum Tag und Uhrzeit
// hat und der Tag sie nicht schon führt (tagDa: ein TDAT, zeitDa: ein TIME);
// sonst leer.
QByteArray Id3v2TagUndZeit(QByteArrayView datum, bool tagDa, bool zeitDa);

// Ein Frame, den die Umwandlung nicht in v2.3-Form bringen kann, ohne ihn zu
// verlieren: gepackt ohne angesagte Länge, und entpacken lässt er sich nicht
// (verschlüsselt, beschädigt oder über den Vorrat hinaus). kennungen: seine
// und, steht er in einem Kapitel, davor die der Kapitel um ihn.
struct Id3v2Unhaltbar {
    QList<QByteArray> kennungen;
    bool verschlüsselt = false;
};

// Schreibt die Frames eines Tags Frame für Frame in v2.3-Form um. Frames eines
// v2.3-Tags bleiben Byte für Byte. Aus v2.4 werden Größen, Flags, Zusätze und
// Kodierungen die von v2.3, die Entsynchronisation wird aufgehoben, wo die
// Bytes entsynchronisiert sind (die des Tag-Kopfs auch noch einmal für jeden
// Frame in einem Kapitel, dessen Bytes genau so aussehen,
// SiehtEntsynchronisiertAus); ein verschlüsselter Frame bleibt verschlüsselt. Ein
// gepackter Frame bleibt gepackt: umgeschrieben wird er neu gepackt, und ohne
// angesagte Länge bekommt er die entpackte Größe. Einer, der sich nicht
// entpacken lässt (verschlüsselt, beschädigt oder über den Vorrat hinaus),
// bleibt mit seinen gepackten Bytes, wie er ist; sagt er keine Länge an, kann
// v2.3 ihn nicht halten: frame() gibt dann nichts, und unhaltbar() nennt ihn.
// Ungepackt sind nur Frames, die aus anderen neu entstehen: TDAT und TIME aus
// TDRC (wenn ein Jahr geschrieben wird), TORY aus TDOR und das eine IPLS, in
// das mehrere Listen (TIPL, TMCL) kommen; eine einzelne Liste wird ein IPLS in
// ihrer Form. Die Frames in Kapiteln (CHAP) und Inhaltsverzeichnissen (CTOC)
// werden ebenso umgeschrieben, dort wird TDRC auch TYER. Aus v2.2 bekommen
// die Frames ihre vierstellige Kennung, PIC wird APIC mit MIME-Typ. Frames
// ohne v2.3-Gegenstück fallen weg, ebenso solche, deren Texte nicht so
// aufgebaut sind, wie ihre Kennung sagt. Entpackt wird aus roh.vorrat, in dem
// steht, was das Lesen übrig ließ; danach steht dort, was die Umwandlung übrig
// ließ.
class V23Form {
public:
    V23Form(Id3v2Rohdaten& roh, bool mitJahr);
    V23Form(const V23Form&) = delete;
    V23Form& operator=(const V23Form&) = delete;
    // Der Frame in v2.3-Form, Kopf und Inhalt; leer, wenn es keine gibt.
    // frame bleibt ein Frame der Rohdaten, mit denen die Form entstand.
    QByteArray frame(const Id3v2Frame& frame);
    // Was der letzte Aufruf von frame() nicht halten konnte (auch in einem
    // Kapitel darin); leere Kennungen, wenn nichts.
    const Id3v2Unhaltbar& unhaltbar() const { return unhaltbar_; }
    // TDAT und TIME aus dem Aufnahmedatum eines v2.4-Tags, wenn es eines gab.
    const QByteArray& tagUndZeit() const { return tagUndZeit_; }

private:
    // Für die Frames in einem Kapitel oder Inhaltsverzeichnis (unter), das
    // die Form über umschreibt: derselbe Vorrat, eine Ebene tiefer.
    V23Form(const Id3v2Rohdaten& unter, V23Form& über);
    void beteiligteSammeln(const Id3v2Rohdaten& roh);
    std::optional<Id3v2FrameTeile> zerlegen(const Id3v2Frame& frame) const;
    QByteArray ausV24(const Id3v2Frame& frame);
    QByteArray ausV22(QByteArrayView kennung, const QByteArray& inhalt) const;
    std::optional<QByteArray> klarerInhalt(const Id3v2Frame& frame, const Id3v2FrameTeile& teile);
    QByteArray datum(const std::optional<QByteArray>& klar);
    std::optional<QByteArray> inhaltAlsV23(QByteArrayView kennung, const QByteArray& daten);
    std::optional<QByteArray> kapitelAlsV23(QByteArrayView kennung, const QByteArray& daten);

    int version_;
    bool unsynchron_;
    bool mitJahr_;
    // 0 im Tag, 1 in einem Kapitel, 2 in einem Kapitel darin …
    int tiefe_ = 0;
    Entpackvorrat* vorrat_; // der der Rohdaten des Tags
    QByteArray tagUndZeit_;
    // Die Kennungen der Frames, über die diese Form geht (für TDRC: ein TDAT
    // oder TIME daneben geht vor, in einem Kapitel auch ein TYER).
    QList<QByteArray> kennungen_;
    // Mehrere Listen Beteiligter (TIPL, TMCL, IPLS) stehen in v2.3 in einem
    // IPLS: sein Inhalt, geschrieben an der Stelle der ersten.
    std::optional<QByteArray> beteiligte_;
    bool beteiligteGeschrieben_ = false;
    // Die Listen, die nicht hineinkamen, weil v2.3 sie nicht halten kann.
    QList<const Id3v2Frame*> unhaltbareListen_;
    Id3v2Unhaltbar unhaltbar_;
};
