#pragma once
// Zwei Verfahren für Texte, die nicht offen im Klartext stehen sollen.
//
// TextVerschlüsseln/TextEntschlüsseln: eine umkehrbare Verwürfelung, die einen
// Text in doppelt so viele Ziffern und ASCII-Buchstaben verwandelt und zurück.
// Sie ist keine Verschlüsselung: wer das Alphabet kennt, liest den Text.
//
// KennwortHash…: ein gesalzener, langsamer Hash (PBKDF2-HMAC-SHA256) für das
// Kennwort der Programmsperre; aus ihm lässt sich das Kennwort nicht
// zurückgewinnen, nur prüfen.
#include <QByteArray>
#include <QString>

// Der Schlüsseltext, ohne den beide Verwürfelungsrichtungen nur "" liefern.
inline constexpr char16_t VerschlüsselungsSchlüsselText[] = u"gd8RHJjN";

// Der Text als Zeichenpaare; "" bei falschem Schlüssel oder leerem Text.
// Zeichen gelten als ihr Windows-1252-Code (0..255); andere werden zu "?".
QString TextVerschlüsseln(const QString& text, const QString& schlüssel);
// Der Klartext zurück; "" bei falschem Schlüssel, ungerader Länge, einem
// Zeichen außerhalb des Alphabets oder einem Code über 255.
QString TextEntschlüsseln(const QString& text, const QString& schlüssel);

// Wie oft die Hash-Funktion für ein neues Kennwort läuft. Die Zahl steht im
// gespeicherten Text, so dass ältere Hashes mit ihrer Zahl geprüft werden.
inline constexpr int KennwortIterationen = 210000;

// "pbkdf2-sha256$<Iterationen>$<Salz Base64>$<Hash Base64>" mit 16 Byte
// Zufallssalz; "" für das leere Kennwort (keine Sperre).
QString KennwortHashBilden(const QString& kennwort, int iterationen = KennwortIterationen);
// Ist der Text ein Hash, wie KennwortHashBilden ihn baut?
bool KennwortHashGültig(const QString& gespeichert);
// Passt die Eingabe zum gespeicherten Hash? Vergleicht in konstanter Zeit;
// false für einen ungültigen oder leeren Hash.
bool KennwortHashPrüfen(const QString& gespeichert, const QString& eingabe);

// PBKDF2 (RFC 8018) mit HMAC-SHA256.
QByteArray Pbkdf2HmacSha256(const QByteArray& kennwort, const QByteArray& salz, int iterationen, int länge);
