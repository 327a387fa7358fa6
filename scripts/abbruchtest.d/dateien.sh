# Teil von scripts/abbruchtest.sh: SIGKILL zu einem zufälligen Zeitpunkt für
# die Schreiber, die eine vorhandene Datei ersetzen: Kopieren und Verschieben
# über Dateisysteme mit "Dateien immer ersetzen", der Export und das Speichern
# der Textanzeige. Die neue Fassung ist jeweils größer als die alte.

d="$(neuer_ordner dateien)"
mkdir -p "$d/quelle" "$d/ziel"
head -c $((64 << 20)) /dev/urandom > "$d/neu.mp3"
head -c $((1 << 20)) /dev/urandom > "$d/alt.mp3"
cp "$d/neu.mp3" "$d/quelle/Lied.mp3"

# Reste abgebrochener Kopien (".~kopie-" mit Zufall und Prüfteil) im Zielordner.
dateien_reste() { find "$1" -maxdepth 1 -name '.~kopie-????????????' | wc -l; }

dateien_kopie_vorbereiten() {
  dateien_reste "$d/ziel" >> "$d/reste"
  cp "$d/alt.mp3" "$d/ziel/Lied.mp3"
}
dateien_kopie_pruefen() { vergleichen "$d/ziel/Lied.mp3" "$d/alt.mp3" "$d/neu.mp3"; }
: > "$d/reste"
abbruch_schleife "Kopieren, Ziel ersetzen" dateien_kopie_vorbereiten dateien_kopie_pruefen \
  "$treiber" kopieren "$d/quelle/Lied.mp3" "$d/ziel/Lied.mp3"
# Jede Vorbereitung zählte, was der Kill davor liegen ließ; die Kopie danach räumt es weg.
reste_vorher=$(awk '$1 > 0' "$d/reste" | wc -l)
"$treiber" kopieren "$d/quelle/Lied.mp3" "$d/ziel/Lied.mp3" >/dev/null 2>&1 || true
echo "   ${reste_vorher} Kills ließen eine .~kopie-Datei liegen; nach der nächsten Kopie: $(dateien_reste "$d/ziel")"

zweites_dateisystem
z="$zweit"
if [ -n "$z" ]; then
  dateien_verschieben_vorbereiten() {
    cp "$d/alt.mp3" "$d/ziel/Lied.mp3"
    cp "$d/neu.mp3" "$z/Lied.mp3"
  }
  # Verloren ist auch eine Quelle, die fehlt, während das Ziel noch alt ist.
  dateien_verschieben_pruefen() {
    local ziel
    ziel="$(vergleichen "$d/ziel/Lied.mp3" "$d/alt.mp3" "$d/neu.mp3")"
    if [ -e "$z/Lied.mp3" ] && ! cmp -s "$z/Lied.mp3" "$d/neu.mp3"; then echo kaputt
    elif [ "$ziel" = alt ] && [ ! -e "$z/Lied.mp3" ]; then echo kaputt
    else echo "$ziel"
    fi
  }
  abbruch_schleife "Verschieben über Dateisysteme" dateien_verschieben_vorbereiten dateien_verschieben_pruefen \
    "$treiber" verschieben "$z/Lied.mp3" "$d/ziel/Lied.mp3"
  rm -f "$z/Lied.mp3"
else
  zeile "Verschieben über Dateisysteme" - - - - - - "übersprungen (kein zweites Dateisystem)"
fi

"$treiber" index-erzeugen "$d/index.kdx" 10000
"$treiber" export "$d/index.kdx" "$d/export-neu.csv" >/dev/null 2>&1
printf '"Interpret";"Titel"\r\n"alt";"alt"\r\n' > "$d/export-alt.csv"
dateien_export_vorbereiten() { cp "$d/export-alt.csv" "$d/liste.csv"; }
dateien_export_pruefen() { vergleichen "$d/liste.csv" "$d/export-alt.csv" "$d/export-neu.csv"; }
abbruch_schleife "Export (Textdatei)" dateien_export_vorbereiten dateien_export_pruefen \
  "$treiber" export "$d/index.kdx" "$d/liste.csv"

"$treiber" text "$d/text-alt.txt" 1000000 1 >/dev/null 2>&1
"$treiber" text "$d/text-neu.txt" 4000000 2 >/dev/null 2>&1
dateien_text_vorbereiten() { cp "$d/text-alt.txt" "$d/Log.txt"; }
dateien_text_pruefen() { vergleichen "$d/Log.txt" "$d/text-alt.txt" "$d/text-neu.txt"; }
abbruch_schleife "Als Text speichern" dateien_text_vorbereiten dateien_text_pruefen \
  "$treiber" text "$d/Log.txt" 4000000 2

rm -rf "$d"
