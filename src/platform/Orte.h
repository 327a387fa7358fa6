#pragma once
// Wo eine Datei oder ein Ordner liegt, wie das Dateisystem den Ort nennt:
// Gerät und Knoten, einem Verweis gefolgt. Ein Verweis, ein zweiter Name
// (ein fester Verweis, eine zweite Einhängung per bind, "x/.", "x/../x")
// ist derselbe Ort; ein Vergleich der Pfadtexte sähe dort zwei.
#include <QString>
#include <QtGlobal>

#include <optional>

struct Ort {
    quint64 gerät = 0;
    quint64 knoten = 0;
    bool operator==(const Ort&) const = default;
};

size_t qHash(const Ort& ort, size_t seed = 0) noexcept;

// Der Ort dessen, was unter pfad steht, Verweisen gefolgt; nullopt, wenn
// dort nichts Erreichbares steht (auch ein Verweis ins Leere). namen: wie
// viele Namen (feste Verweise) die Datei dort hat.
std::optional<Ort> OrtVon(const QString& pfad, quint64* namen = nullptr);

// Der Pfad, wie das System ihn auflöst: ganz, ohne Verweise, "." und "..".
// Ein Teil, der (noch) nicht besteht, hängt sauber am tiefsten Ordner, der
// besteht; ein Verweis ins Leere gilt als sein Ziel. Ein relativer Pfad gilt
// vom Arbeitsordner aus, wie bei jedem Zugriff. Leer für einen leeren Pfad.
QString AufgelösterPfad(const QString& pfad);

// Ob zwei Pfade denselben Ort nennen: Gerät und Knoten, wo beide bestehen;
// wo keiner besteht, ihre aufgelösten Pfade. Besteht nur einer, sind es zwei.
bool DerselbeOrt(const QString& a, const QString& b);

// Ob pfad im Ordner ordner liegt, auch tiefer (mitOrdner: oder der Ordner
// selbst ist). Gefragt wird Ordner für Ordner über dem aufgelösten Pfad nach
// Gerät und Knoten, so dass auch ein Ordner zählt, den eine zweite
// Einhängung zeigt. Fehlt der Ordner, entscheiden die aufgelösten Pfade.
bool OrtImOrdner(const QString& ordner, const QString& pfad, bool mitOrdner = false);
