# Teil von scripts/abbruchtest.sh: jeder Schreiber einer Benutzerdatei außer
# den Tag-Schreibern einmal auf einem bis zum letzten Byte vollen Datenträger
# (tmpfs, nur als root) und einmal unter einer Grenze der Dateigröße
# (ulimit -f, RLIMIT_FSIZE) von der halben neuen Größe. Die neue Fassung ist
# größer als die alte: ein Schreiber, der die alte Datei vorher löscht, fände
# sonst den Platz, den er braucht. Erwartet: alt, mit einer Meldung.

g="$(neuer_ordner grenzen)"
mkdir -p "$g/q"
head -c $((16 << 20)) /dev/urandom > "$g/neu.mp3"
head -c $((256 << 10)) /dev/urandom > "$g/alt.mp3"

"$treiber" index-erzeugen "$g/export.kdx" 20000
"$treiber" export "$g/export.kdx" "$g/export-neu.csv" >/dev/null 2>&1
printf '"Interpret";"Titel"\r\n"alt";"alt"\r\n' > "$g/export-alt.csv"

"$treiber" text "$g/text-alt.txt" 100000 1 >/dev/null 2>&1
"$treiber" text "$g/text-neu.txt" 4000000 2 >/dev/null 2>&1

"$treiber" index-erzeugen "$g/index-alt.kdx" 20000
cp "$g/index-alt.kdx" "$g/index-neu.kdx"
"$treiber" index "$g/index-neu.kdx" >/dev/null 2>&1

"$treiber" einstellungen "$g/hkcu-alt.reg" 1 >/dev/null 2>&1
cp "$g/hkcu-alt.reg" "$g/hkcu-neu.reg"
"$treiber" einstellungen "$g/hkcu-neu.reg" 2 >/dev/null 2>&1

"$treiber" cd "$g/cd-alt" 1 >/dev/null 2>&1
cp -r "$g/cd-alt" "$g/cd-neu"
"$treiber" cd "$g/cd-neu" 2 >/dev/null 2>&1
cd_datei="CDDB/7a0b2c63.dat"

# F: der Ordner, in dem der Schreiber schreibt; Q: woher das Verschieben kommt
# (ein anderes Dateisystem als F).
F=""
Q=""

grenzen_kopieren_alt() { mkdir -p "$F/ziel" && cp "$g/alt.mp3" "$F/ziel/Lied.mp3"; }
grenzen_kopieren_los() { "$treiber" kopieren "$g/neu.mp3" "$F/ziel/Lied.mp3"; }
grenzen_kopieren_pruefen() { vergleichen "$F/ziel/Lied.mp3" "$g/alt.mp3" "$g/neu.mp3"; }

grenzen_verschieben_alt() { grenzen_kopieren_alt && cp "$g/neu.mp3" "$Q/Lied.mp3"; }
grenzen_verschieben_los() { "$treiber" verschieben "$Q/Lied.mp3" "$F/ziel/Lied.mp3"; }
grenzen_verschieben_pruefen() {
  local ziel
  ziel="$(grenzen_kopieren_pruefen)"
  if [ -e "$Q/Lied.mp3" ] && ! cmp -s "$Q/Lied.mp3" "$g/neu.mp3"; then echo kaputt
  elif [ "$ziel" = alt ] && [ ! -e "$Q/Lied.mp3" ]; then echo kaputt
  else echo "$ziel"
  fi
}

grenzen_export_alt() { cp "$g/export-alt.csv" "$F/liste.csv"; }
grenzen_export_los() { "$treiber" export "$g/export.kdx" "$F/liste.csv"; }
grenzen_export_pruefen() { vergleichen "$F/liste.csv" "$g/export-alt.csv" "$g/export-neu.csv"; }

grenzen_text_alt() { cp "$g/text-alt.txt" "$F/Log.txt"; }
grenzen_text_los() { "$treiber" text "$F/Log.txt" 4000000 2; }
grenzen_text_pruefen() { vergleichen "$F/Log.txt" "$g/text-alt.txt" "$g/text-neu.txt"; }

grenzen_index_alt() { cp "$g/index-alt.kdx" "$F/index.kdx"; }
grenzen_index_los() { "$treiber" index "$F/index.kdx"; }
grenzen_index_pruefen() { vergleichen "$F/index.kdx" "$g/index-alt.kdx" "$g/index-neu.kdx"; }

grenzen_einstellungen_alt() { cp "$g/hkcu-alt.reg" "$F/hkcu.reg"; }
grenzen_einstellungen_los() { "$treiber" einstellungen "$F/hkcu.reg" 2; }
grenzen_einstellungen_pruefen() { vergleichen "$F/hkcu.reg" "$g/hkcu-alt.reg" "$g/hkcu-neu.reg"; }

grenzen_cd_alt() { mkdir -p "$F/CDDB" && cp "$g/cd-alt/$cd_datei" "$F/$cd_datei"; }
grenzen_cd_los() { "$treiber" cd "$F" 2; }
grenzen_cd_pruefen() { vergleichen "$F/$cd_datei" "$g/cd-alt/$cd_datei" "$g/cd-neu/$cd_datei"; }

# Name, Kürzel der Funktionen, die neue Fassung (für die Grenze der Dateigröße).
grenzen_schreiber=(
  "Kopieren, Ziel ersetzen|kopieren|$g/neu.mp3"
  "Verschieben über Dateisysteme|verschieben|$g/neu.mp3"
  "Export (Textdatei)|export|$g/export-neu.csv"
  "Als Text speichern|text|$g/text-neu.txt"
  "Indexdatei mit Ereignissen|index|$g/index-neu.kdx"
  "Einstellungen (hkcu.reg)|einstellungen|$g/hkcu-neu.reg"
  "CD-Datei|cd|$g/cd-neu/$cd_datei"
)

mit_grenze() {
  local kb="$1"
  shift
  (ulimit -f "$kb" && "$@")
}

echo "-- voller Datenträger"
kleiner_datentraeger
F="$voll"
if [ -z "$F" ]; then
  zeile "alle Schreiber" - - - - - - "übersprungen (kein root)"
else
  Q="$g/q"
  for s in "${grenzen_schreiber[@]}"; do
    IFS='|' read -r name kurz neu <<< "$s"
    find "$F" -mindepth 1 -delete
    rm -f "$Q/Lied.mp3"
    "grenzen_${kurz}_alt"
    datentraeger_fuellen "$F"
    einmal_pruefen "$name" "grenzen_${kurz}_pruefen" "grenzen_${kurz}_los"
  done
  find "$F" -mindepth 1 -delete
fi

echo "-- Grenze der Dateigröße (halbe neue Größe)"
F="$(neuer_ordner grenzen-f)"
zweites_dateisystem
Q="$zweit"
for s in "${grenzen_schreiber[@]}"; do
  IFS='|' read -r name kurz neu <<< "$s"
  if [ "$kurz" = verschieben ] && [ -z "$Q" ]; then
    zeile "$name" - - - - - - "übersprungen (kein zweites Dateisystem)"
    continue
  fi
  find "$F" -mindepth 1 -delete
  "grenzen_${kurz}_alt"
  kb=$(( $(stat -c %s "$neu") / 2048 ))
  [ "$kb" -lt 1 ] && kb=1
  einmal_pruefen "$name" "grenzen_${kurz}_pruefen" mit_grenze "$kb" "grenzen_${kurz}_los"
done
[ -n "$Q" ] && rm -f "$Q/Lied.mp3"

rm -rf "$g" "$F"
