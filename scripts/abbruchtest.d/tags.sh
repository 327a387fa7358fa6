# Teil von scripts/abbruchtest.sh: SIGKILL zu einem zufälligen Zeitpunkt für
# das Speichern eines Tags, wie der Tag-Editor es tut: ID3v2 an Ort und Stelle
# (über das Journal) und über "-neu", Lyrics3 (wächst an Ort und Stelle) und
# ID3v1; dann ein voller Datenträger und eine Grenze der Dateigröße. Die
# Schreiber an Ort und Stelle trifft der Kill im Schreiben in die Datei selbst
# (ort_schleife): die Zeile zählt, wie oft er sie gemischt ließ. Nach jedem
# Kill tut der Treiber, was der nächste Start tut (das Journal nachholen);
# erst dann muss jede Datei alt oder neu sein.

cmake --build "$bau" --target abbruch_tags >/dev/null
tags_treiber="$bau/tests/abbruch_tags"

t="$(neuer_ordner tags)"
"$tags_treiber" vorbereiten "$t/alt"
mkdir -p "$t/daten" "$t/neu"

# Die neue Fassung jeder Datei: einmal ohne Abbruch geschrieben.
for f in id3v2-ort id3v2-neu lyrics3 id3v1; do
  cp "$t/alt/$f.mp3" "$t/neu/$f.mp3"
done
"$tags_treiber" schreiben id3v2 "$t/neu/id3v2-ort.mp3" "$t/daten" >/dev/null
"$tags_treiber" schreiben id3v2 "$t/neu/id3v2-neu.mp3" "$t/daten" >/dev/null
"$tags_treiber" schreiben lyrics3 "$t/neu/lyrics3.mp3" "$t/daten" >/dev/null
"$tags_treiber" schreiben id3v1 "$t/neu/id3v1.mp3" "$t/daten" >/dev/null

tags_datei=""
tags_vorbereiten() {
  rm -rf "$t/daten/schreibjournal.d" "$t"/ziel.mp3-neu*
  cp "$t/alt/$tags_datei.mp3" "$t/ziel.mp3"
}
tags_pruefen() {
  "$tags_treiber" nachholen "$t/daten" >/dev/null 2>&1 || true
  if compgen -G "$t/ziel.mp3-neu*" >/dev/null && ! cmp -s "$t/ziel.mp3" "$t/alt/$tags_datei.mp3" \
    && ! cmp -s "$t/ziel.mp3" "$t/neu/$tags_datei.mp3"; then
    echo kaputt
  else
    vergleichen "$t/ziel.mp3" "$t/alt/$tags_datei.mp3" "$t/neu/$tags_datei.mp3"
  fi
}

# Nach einem Kill, vor dem Nachholen: liegt ein Eintrag im Journal, und wie
# ist die Datei?
tags_zustand() {
  "$tags_treiber" eintrag "$t/daten" || { echo ohne; return 0; }
  "$tags_treiber" vergleichen "$t/ziel.mp3" "$t/alt/$tags_datei.mp3" "$t/neu/$tags_datei.mp3"
}

# Die Bemerkung der ID3v1-Zeilen: ihr Schreiben ist zu kurz, als dass ein Kill
# von außen es verlässlich mittendrin träfe; gemischt zählt dort nur, was der
# Zufall bringt.
id3v1_bemerkung="128 Bytes: von außen nicht verlässlich gemischt zu fangen (keine Mindestzahl); das \
Zurücknehmen einer gemischten Datei prüft tst_SchreibJournal (abbruchWirdZurueckgenommen) mit dem Halt \
nach der ersten Hälfte"

# DATEI:ART:MINDESTENS:NAME; MINDESTENS 1 verlangt in einem Drittel der Läufe
# eine gemischte Datei, "-" ist kein Schreiben an Ort und Stelle.
for fall in "id3v2-ort:id3v2:1:ID3v2 an Ort und Stelle" "id3v2-neu:id3v2:-:ID3v2 über -neu" \
  "lyrics3:lyrics3:1:Lyrics3 (wächst an Ort und Stelle)" "id3v1:id3v1:0:ID3v1"; do
  tags_datei="${fall%%:*}"
  rest="${fall#*:}"
  art="${rest%%:*}"
  rest="${rest#*:}"
  mindestens="${rest%%:*}"
  name="Tag: ${rest#*:}"
  if [ "$mindestens" = - ]; then
    abbruch_schleife "$name" tags_vorbereiten tags_pruefen \
      "$tags_treiber" schreiben "$art" "$t/ziel.mp3" "$t/daten"
    continue
  fi
  [ "$art" = id3v1 ] && zusatz "$id3v1_bemerkung"
  ort_schleife "$name" tags_vorbereiten tags_pruefen tags_zustand "$t/ziel.mp3" "$mindestens" \
    "$tags_treiber" schreiben "$art" "$t/ziel.mp3" "$t/daten"
done

# Voller Datenträger: Datei und Datenordner (Journal) auf einem vollen tmpfs.
kleiner_datentraeger
v="$voll"
if [ -n "$v" ]; then
  for fall in id3v2-ort:id3v2 id3v2-neu:id3v2 lyrics3:lyrics3 id3v1:id3v1; do
    tags_datei="${fall%%:*}"
    art="${fall#*:}"
    find "${v:?}" -mindepth 1 -delete
    mkdir -p "$v/daten"
    cp "$t/alt/$tags_datei.mp3" "$v/ziel.mp3"
    datentraeger_fuellen "$v"
    tags_voll_pruefen() { vergleichen "$v/ziel.mp3" "$t/alt/$tags_datei.mp3" "$t/neu/$tags_datei.mp3"; }
    einmal_pruefen "Tag voll: $tags_datei" tags_voll_pruefen \
      "$tags_treiber" schreiben "$art" "$v/ziel.mp3" "$v/daten"
  done
  find "${v:?}" -mindepth 1 -delete
else
  zeile "Tag voll" - - - - - - "übersprungen (kein root)"
fi

# Grenze der Dateigröße (RLIMIT_FSIZE) unter dem, was das Schreiben braucht:
# beim Journal, bei der Zwischendatei oder beim Wachsen der Datei.
for fall in "id3v2-ort:id3v2:1000000" "id3v2-neu:id3v2:8000000" "lyrics3:lyrics3:2000000" "id3v1:id3v1:2000000"; do
  tags_datei="${fall%%:*}"
  rest="${fall#*:}"
  art="${rest%%:*}"
  tags_vorbereiten
  einmal_pruefen "Tag Grenze ${rest#*:} B: $tags_datei" tags_pruefen \
    "$tags_treiber" schreiben "$art" "$t/ziel.mp3" "$t/daten" "${rest#*:}"
done
