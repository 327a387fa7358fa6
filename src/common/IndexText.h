#pragma once
// IndexText: ein Text eines Index-Eintrags in 8 Bytes statt der 24 eines QString.
// Ein großer Index hält 36 Texte je Eintrag; die meisten sind leer oder mit
// anderen Einträgen geteilt, die Hüllen kosteten mehr als die Texte.
//
// Er hält nur den Zeiger auf einen Zeichenblock in QStrings eigenem Format,
// genau so groß wie der Text (Länge = Kapazität) und mit Null dahinter; leer
// heißt kein Block. Darum geht es in beide Richtungen ohne Kopie: ein QString
// mit passendem Block wird übernommen, die Umwandlung in QString teilt den
// Block. Der Zähler ist atomar: die Suche liest Einträge auf mehreren Threads.
// Geändert wird ein Block nie; jede Zuweisung setzt einen anderen ein, und ein
// QString, der ihn teilt, kopiert vor dem Schreiben selbst.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <utility>

class IndexTextVorrat;

class IndexText {
public:
    IndexText() noexcept = default;
    IndexText(const QString& text) : d_(Übernehmen(text)) {}
    IndexText(QStringView text) : d_(Kopieren(text)) {}
    IndexText(const IndexText& anderer) noexcept : d_(anderer.d_)
    {
        if (d_)
            d_->ref();
    }
    IndexText(IndexText&& anderer) noexcept : d_(std::exchange(anderer.d_, nullptr)) {}
    ~IndexText() { Freigeben(d_); }

    IndexText& operator=(const IndexText& anderer) noexcept
    {
        IndexText kopie(anderer);
        std::swap(d_, kopie.d_);
        return *this;
    }
    IndexText& operator=(IndexText&& anderer) noexcept
    {
        std::swap(d_, anderer.d_);
        return *this;
    }
    IndexText& operator=(const QString& text) { return *this = IndexText(text); }
    IndexText& operator=(QStringView text) { return *this = IndexText(text); }
    // Hängt an: ein neuer, genau passender Block.
    IndexText& operator+=(QStringView text);

    bool isEmpty() const noexcept { return !d_; }
    qsizetype size() const noexcept { return d_ ? d_->alloc : 0; }
    void clear() noexcept { Freigeben(std::exchange(d_, nullptr)); }
    QStringView ansicht() const noexcept { return d_ ? QStringView(Zeichen(d_), d_->alloc) : QStringView(); }
    operator QStringView() const noexcept { return ansicht(); }
    QChar operator[](qsizetype i) const { return ansicht()[i]; }
    QByteArray toLatin1() const { return ansicht().toLatin1(); }

    // Teilt den Block; ein leerer Text wird ein Null-QString.
    operator QString() const
    {
        if (!d_)
            return QString();
        d_->ref();
        return QString(QString::DataPointer(d_, Zeichen(d_), d_->alloc));
    }

    friend bool operator==(const IndexText& a, const IndexText& b) noexcept
    {
        return a.d_ == b.d_ || a.ansicht() == b.ansicht();
    }
    friend bool operator==(const IndexText& a, QStringView b) noexcept { return a.ansicht() == b; }
    friend bool operator==(const IndexText& a, const QString& b) noexcept { return a.ansicht() == QStringView(b); }
    friend bool operator==(const IndexText& a, QLatin1StringView b) noexcept { return a.ansicht() == b; }

private:
    friend class IndexTextVorrat;
    using Daten = QTypedArrayData<char16_t>;

    // Übernimmt eine Referenz auf einen fertigen Block.
    explicit IndexText(Daten* d) noexcept : d_(d) {}

    static char16_t* Zeichen(Daten* d) noexcept { return Daten::dataStart(d, alignof(Daten::AlignmentDummy)); }
    static void Freigeben(Daten* d) noexcept
    {
        if (d && !d->deref())
            Daten::deallocate(d);
    }
    static Daten* Übernehmen(const QString& text);
    static Daten* Kopieren(QStringView text);

    Daten* d_ = nullptr;
};

static_assert(sizeof(IndexText) == sizeof(void*));
