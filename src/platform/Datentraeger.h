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

// Die Kennung (UUID) des Dateisystems in einem Gerät oder einem Abbild in
// einer Datei, aus dem Dateisystem selbst (libblkid); nullopt, wenn es sich
// nicht lesen lässt oder keine Kennung hat.
std::optional<QByteArray> DateisystemKennungAusGerät(const QString& gerät);

// Das Gerät, auf dem das Dateisystem mit der Gerätenummer major:minor (st_dev)
// liegt: nach /sys/dev/block, sonst nach der Tabelle der eingehängten
// Dateisysteme (so auch für btrfs, dessen st_dev kein Blockgerät nennt); ""
// ohne Gerät (tmpfs, NFS, FUSE …).
QString GerätZuDateisystem(quint32 major, quint32 minor);

// Die Kennung (UUID) des Dateisystems, das den Ordner hält (gerät: sein
// st_dev): nach udev (ohne Rechte lesbar), sonst aus dem Dateisystem auf
// seinem Gerät, sonst nach /dev/disk/by-uuid; leer, wenn es keine hat oder
// keine lesbar ist (tmpfs, NFS, FUSE …).
QByteArray DateisystemKennungLesen(
    const QByteArray& ordner, quint64 gerät, const QString& udevOrdner = QString::fromLatin1(UdevDatenOrdner));
