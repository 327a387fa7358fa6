#pragma once
// Die Bezeichnung eines Datenträgers (Volume-Label). Gespeicherte
// Medienkennungen entstanden aus den Namen unter /dev/disk/by-label, die udev
// aus ID_FS_LABEL_ENC bildet: jede Quelle liefert die Bezeichnung darum in
// derselben Form, mit "\xNN" für Zeichen, die udev so schreibt und die nicht
// zurückübersetzt werden (ein "\" und Bytes, die kein UTF-8 bilden).
#include <QByteArray>
#include <QString>

#include <optional>

// Wo udev seine Datenbank führt.
inline constexpr char UdevDatenOrdner[] = "/run/udev/data";

// Übersetzt "\xNN" für druckbare ASCII-Zeichen außer "\" zurück, wie die
// Namen unter /dev/disk/by-label gelesen werden; alles andere bleibt.
QString BezeichnungEntschlüsseln(const QByteArray& kodiert);

// ID_FS_LABEL_ENC aus dem Datenbankeintrag eines Blockgeräts ("E:KEY=wert"
// je Zeile); nullopt, wenn er keine Bezeichnung nennt.
std::optional<QString> UdevBezeichnung(const QByteArray& eintrag);

// Die Bezeichnung nach udev für das Blockgerät major:minor
// (udevOrdner/b<major>:<minor>); nullopt ohne Eintrag oder ohne Bezeichnung.
std::optional<QString> UdevBezeichnungLesen(const QString& udevOrdner, quint32 major, quint32 minor);

// Die Bezeichnung aus dem Dateisystem selbst (libblkid), wenn sich das Gerät
// (oder ein Abbild in einer Datei) lesen lässt; nullopt sonst.
std::optional<QString> DateisystemBezeichnungLesen(const QString& gerät);

// Der Name unter /dev/disk/by-label, der auf das Gerät zeigt; "" ohne.
QString BezeichnungNachVerweis(const QString& gerät);

// Die Bezeichnung des Dateisystems auf dem Gerät: nach udev (für ein
// Blockgerät, ohne Rechte lesbar), sonst aus dem Dateisystem, sonst nach
// /dev/disk/by-label; "" ohne Bezeichnung.
QString DatenträgerBezeichnung(const QString& gerät, const QString& udevOrdner = QString::fromLatin1(UdevDatenOrdner));
