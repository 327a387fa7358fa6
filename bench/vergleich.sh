#!/usr/bin/env bash
# Jede Geschwindigkeitsmessung neben ihrem Vergleich im selben Lauf: Laden und
# Standardsuche neben grep über dieselbe Indexdatei, "nicht existieren" neben
# stat() derselben Pfade, Neulesen, Medienlesen und Tag-Speichern neben TagLib
# (das Tag-Speichern des Editors auch neben dem Schreiber allein),
# Kopieren in einen vollen Ordner neben Kopieren in einen leeren, das Lesen
# der Einstellungsdatei neben grep, dazu AutoDJ, die Abfrage des Players und
# Lesen und Speichern eines Tags aus lauter gepackten Frames (Zeit und
# höchster Speicher) allein. Baut dafür build/bench
# (Release, ohne Tests) und gibt am Ende eine Übersicht der Verhältnisse aus;
# die ganze Ausgabe jedes Messprogramms steht davor.
#
#   bench/vergleich.sh [kurz]   kurz: kleinere Mengen und weniger Durchläufe, zum Ausprobieren
set -euo pipefail

wurzel=$(cd "$(dirname "$0")/.." && pwd)
# Ein eigener Bauordner: build/release baut scripts/run.sh mit anderem Bautyp.
bau=${TABULON_BENCH_BAU:-$wurzel/build/bench}
programme=(bench_Indexdatei bench_Suche bench_IndexAufraeumen bench_NeuLesen bench_TagSpeichern
           bench_Medien bench_Kopieren bench_Registry bench_AutoDJ bench_Playerabfrage bench_GepackteFrames)

# Die Messprogramme bauen ihre MP3-Dateien mit sox, lame und convert; nur sie
# brauchen ImageMagick.
bash "$wurzel/scripts/setup.sh" imagemagick
cmake -S "$wurzel" -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABULON_TESTS=OFF > /dev/null
cmake --build "$bau" --target "${programme[@]}" > /dev/null

if [[ "${1:-}" == kurz ]]; then
    anzahlen=(20000); aufraeumen=(20000 1000); neulesen=(1000 3); speichern=(200 3); medien=(50 3); kopieren=(200 20000); registry=(--läufe 3 1 4); dj=(20000); player=(2000 6); gepackt=(20 15)
else
    anzahlen=(100000 1000000); aufraeumen=(100000 10000); neulesen=(10000 5); speichern=(1000 5); medien=(250 7); kopieren=(1000 20000); registry=(4 16); dj=(100000); player=(10000 12); gepackt=(100 15)
fi

# Die Messprogramme legen ihre Dateien zum Teil im aktuellen Ordner an.
arbeit=$(mktemp -d)
protokoll=$arbeit/protokoll.txt
trap 'rm -rf "$arbeit"' EXIT
cd "$arbeit"
last() { cut -d' ' -f1-3 /proc/loadavg; }

echo "Maschine: $(nproc) Kerne ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')), Last zu Beginn: $(last)"

messen() {
    local titel=$1; shift
    echo
    echo "=== $titel: $* (Last $(last))"
    "$@" 2>&1 | tee -a "$protokoll"
}

b=$bau/bench
messen "Laden der Indexdatei" "$b/bench_Indexdatei" --nur laden "${anzahlen[@]}"
messen "Standardsuche" "$b/bench_Suche" --nur Standardsuche "${anzahlen[@]}"
messen "Aufräumen 'nicht existieren'" "$b/bench_IndexAufraeumen" "${aufraeumen[@]}"
messen "Datei-Infos neu lesen" "$b/bench_NeuLesen" "${neulesen[@]}"
messen "Tag-Editor: Titel speichern" "$b/bench_TagSpeichern" "${speichern[@]}"
messen "Medien lesen" "$b/bench_Medien" "${medien[@]}"
messen "Kopieren in einen vollen Ordner" "$b/bench_Kopieren" "${kopieren[@]}"
messen "Einstellungsdatei lesen und speichern" "$b/bench_Registry" "${registry[@]}"
messen "AutoDJ" "$b/bench_AutoDJ" "${dj[@]}"
messen "Abfrage des Players" "$b/bench_Playerabfrage" "${player[@]}"
messen "Tag aus gepackten Frames" "$b/bench_GepackteFrames" "${gepackt[@]}"

echo
echo "=== Übersicht (Last am Ende: $(last))"
grep -E '^Laden |^Lesen |Verhältnis|^Index: |^  5 |^100 aus allen Genres, 7|^spielt|^Player hängt|^[0-9]+ Einträge|^lesen |^speichern ' "$protokoll" || true
