#!/usr/bin/env bash
# Baut die Fuzz-Ziele der Formatleser, -schreiber und -entferner, der Importe, der CD-Funktionen und der
# Prüfung neuer Programmdateien in RuvoSetup mit clang und libFuzzer (mit Address- und
# UndefinedBehaviorSanitizer) und lässt jedes SEKUNDEN lang laufen (Vorgabe 60).
# Korpus und Funde bleiben unter build/fuzz/; ein Fund beendet das Skript mit 1.
set -euo pipefail

sekunden="${1:-60}"
wurzel="$(cd "$(dirname "$0")/.." && pwd)"
bau="$wurzel/build/fuzz"
ziele=(Mpeg Id3v1 Id3v2 Lyrics3 Asf Wav
       SchreibenId3v1 SchreibenId3v2 SchreibenLyrics3 EntfernenId3v1 EntfernenId3v2 EntfernenLyrics3
       Indexdatei Registry
       Dateinamen Playlist Dateiliste
       CDDatei CDDBAntwort Ineturl
       Programm)

bash "$wurzel/scripts/setup.sh" clang libclang-rt-14-dev

cmake -S "$wurzel/fuzz" -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$bau" --target fuzz_saat "${ziele[@]/#/fuzz_}"
"$bau/fuzz_saat" "$bau/saat"

gefunden=0
for ziel in "${ziele[@]}"; do
  korpus="$bau/korpus/$ziel"
  funde="$bau/funde/$ziel"
  mkdir -p "$korpus" "$funde"
  echo "== $ziel: $sekunden s"
  start=$(date +%s)
  if ! "$bau/fuzz_$ziel" -max_total_time="$sekunden" -max_len=32768 -timeout=10 -rss_limit_mb=2048 \
      -dict="$wurzel/fuzz/formate.dict" -artifact_prefix="$funde/" -print_final_stats=1 \
      "$korpus" "$bau/saat/$ziel" "$wurzel/tests/fixtures/formats" 2> "$bau/$ziel.log"; then
    gefunden=1
    echo "   Fund! Siehe $bau/$ziel.log und $funde/"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$bau/$ziel.log" | sed 's/^/   /'
  echo "   $(( $(date +%s) - start )) s, Korpus: $(ls "$korpus" | wc -l) Dateien"
done
exit $gefunden
