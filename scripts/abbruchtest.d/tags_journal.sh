# Teil von scripts/abbruchtest.sh, nach tags.sh (dessen Treiber und alte und
# neue Dateien er nimmt): das Journal der Schreiber an Ort und Stelle, wenn
# nach dem Kill etwas mit der Datei geschieht, bevor nachgeholt wird. Ein
# anderes Programm ändert sie (gleich groß oder gewachsen): danach muss sie
# genau so sein, wie es sie ließ ("alt" zählt hier das). Sie wird durch eine
# Kopie ihrer selbst ersetzt (neue Inode), ihr Ordner ist beim Nachholen fort
# und kommt wieder, oder sie wurde über einen Verweis geschrieben: danach muss
# sie alt oder neu sein. Der Kill trifft das Schreiben in die Datei selbst
# (ort_schleife), so liegt meist eine gemischte Datei vor dem Nachholen.

j="$(neuer_ordner journal)"
j_stick="$j/stick"
j_ziel="$j_stick/ziel.mp3"
j_daten="$j/daten"
j_datei=""
j_versatz=0

j_vorbereiten() {
  rm -rf "$j_daten" "$j_stick" "$j_stick-fort" "$j/verweis.mp3"
  mkdir -p "$j_daten" "$j_stick"
  cp "$t/alt/$j_datei.mp3" "$j_ziel"
  ln -s "$j_ziel" "$j/verweis.mp3"
}

j_zustand() {
  "$tags_treiber" eintrag "$j_daten" || { echo ohne; return 0; }
  "$tags_treiber" vergleichen "$j_ziel" "$t/alt/$j_datei.mp3" "$t/neu/$j_datei.mp3"
}

j_nachholen() { "$tags_treiber" nachholen "$j_daten" >/dev/null 2>&1 || true; }
j_alt_oder_neu() { vergleichen "$j_ziel" "$t/alt/$j_datei.mp3" "$t/neu/$j_datei.mp3"; }

# Das andere Programm schreibt 16 Bytes "Z" in den Bereich des Tags …
j_fremd_gleich_pruefen() {
  printf 'ZZZZZZZZZZZZZZZZ' | dd of="$j_ziel" bs=1 seek="$j_versatz" conv=notrunc status=none
  cp "$j_ziel" "$j/erwartet"
  j_nachholen
  if cmp -s "$j_ziel" "$j/erwartet"; then echo alt; else echo kaputt; fi
}
# … oder setzt dort 3000 Bytes ein (sein Tag wuchs an Ort und Stelle).
j_fremd_gewachsen_pruefen() {
  python3 - "$j_ziel" "$j_versatz" <<'PY'
import sys
pfad, versatz = sys.argv[1], int(sys.argv[2])
with open(pfad, 'rb') as f:
    inhalt = f.read()
with open(pfad, 'wb') as f:
    f.write(inhalt[:versatz] + b'G' * 3000 + inhalt[versatz:])
PY
  cp "$j_ziel" "$j/erwartet"
  j_nachholen
  if cmp -s "$j_ziel" "$j/erwartet"; then echo alt; else echo kaputt; fi
}
j_kopie_pruefen() {
  cp "$j_ziel" "$j_ziel.kopie" && mv "$j_ziel.kopie" "$j_ziel"
  j_nachholen
  j_alt_oder_neu
}
# Beim ersten Nachholen ist der Ordner fort (ein Medium, das nicht steckt):
# nichts darf sich ändern, der Eintrag muss bleiben.
j_ordner_pruefen() {
  cp "$j_ziel" "$j/nach-kill"
  mv "$j_stick" "$j_stick-fort"
  j_nachholen
  if ! cmp -s "$j_stick-fort/ziel.mp3" "$j/nach-kill"; then echo kaputt; return; fi
  mv "$j_stick-fort" "$j_stick"
  j_nachholen
  j_alt_oder_neu
}
j_verweis_pruefen() {
  j_nachholen
  if [ ! -L "$j/verweis.mp3" ]; then echo kaputt; return; fi
  j_alt_oder_neu
}

for fall in "id3v2-ort:id3v2:ID3v2" "lyrics3:lyrics3:Lyrics3" "id3v1:id3v1:ID3v1"; do
  j_datei="${fall%%:*}"
  rest="${fall#*:}"
  art="${rest%%:*}"
  name="${rest#*:}"
  groesse=$(stat -c %s "$t/alt/$j_datei.mp3")
  # Mitten in den Bereich, den das Schreiben überschreibt.
  case "$j_datei" in
    id3v2-ort) j_versatz=30 ;;
    lyrics3) j_versatz=$((groesse - 128 - 400)) ;;
    *) j_versatz=$((groesse - 100)) ;;
  esac
  mindestens=1
  [ "$art" = id3v1 ] && mindestens=0
  for pruefung in "fremd_gleich:fremd, gleich groß" "fremd_gewachsen:fremd, gewachsen" \
    "kopie:Kopie (neue Inode)" "ordner:Ordner fort, zurück" "verweis:über Verweis"; do
    geschrieben="$j_ziel"
    case "$pruefung" in
      fremd*) zusatz "alt: so, wie das andere Programm sie ließ" ;;
      verweis*) geschrieben="$j/verweis.mp3" ;;
    esac
    [ "$art" = id3v1 ] && zusatz "128 Bytes: keine Mindestzahl für gemischt (wie Tag: ID3v1)"
    ort_schleife "Journal $name: ${pruefung#*:}" j_vorbereiten "j_${pruefung%%:*}_pruefen" j_zustand "$j_ziel" \
      "$mindestens" "$tags_treiber" schreiben "$art" "$geschrieben" "$j_daten"
  done
done
