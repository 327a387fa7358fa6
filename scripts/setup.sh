#!/usr/bin/env bash
# Installiert, was zum Bauen und Testen fehlt (Debian 12). Mehrfach aufrufbar.
# Weitere Pakete als Argumente (scripts/fuzz.sh braucht clang).
set -euo pipefail

# libtag1-dev (TagLib) nur für den Vergleich in bench/bench_Medien und als Leser
# in tst_Lyrics3Schreiben, nie für das Programm.
# dbus-daemon: die Player-Tests starten ihren eigenen Sitzungsbus. audacious nur
# für den Blick von Hand auf einen echten Player; die Tests nehmen einen falschen.
# libblkid-dev liest Datenträgerbezeichnungen, zlib1g-dev packt und entpackt
# Frames der ID3v2-Tags; dosfstools (mkfs.vfat) baut den Tests ein FAT-Abbild
# mit Bezeichnung. openbox und xdotool: Fenstertests unter einem
# echten Fenstermanager, vom Test auf seinem eigenen Xvfb gestartet und bedient.
# acl und attr (setfacl, getfacl, setfattr, getfattr): die Tests prüfen damit von
# außen, dass ein ganz neues Speichern ACL und erweiterte Attribute behält.
# libsm-dev (mit libice-dev): der kleine Sitzungsverwalter, mit dem die Tests
# das Programm abmelden wie ein Desktop.
pakete=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev ccache xvfb xauth
        fonts-dejavu-core xdg-utils lame sox python3-mutagen libdiscid-dev pkg-config
        qt6-translations-l10n libtag1-dev dbus-daemon audacious libblkid-dev zlib1g-dev dosfstools
        openbox xdotool acl attr libsm-dev "$@")

fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done

if [ ${#fehlend[@]} -gt 0 ]; then
  echo "Installiere: ${fehlend[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${fehlend[@]}" >/dev/null
fi
