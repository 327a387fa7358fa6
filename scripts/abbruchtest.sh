#!/usr/bin/env bash
# Bricht die Schreiber der Benutzerdateien ab und prüft danach jede Datei: sie
# muss alt oder neu sein, nie beschädigt oder verloren. Die Teile stehen in
# scripts/abbruchtest.d/*.sh (in Namensfolge); jeder misst seine Schreiber mit
# den Hilfen unten und gibt je Schreiber eine Zeile aus: Läufe, Kills (SIGKILL
# traf ein laufendes Schreiben und ließ den Stand, den die Zeile prüft), bei
# den Schreibern an Ort und Stelle wie viele Kills die Datei gemischt ließen
# (vor dem Nachholen), wie viele alt, neu oder beschädigt/verloren endeten,
# und eine Bemerkung.
#
#   scripts/abbruchtest.sh [LÄUFE]   Läufe je Abbruchschleife (Vorgabe 50)
#
# ABBRUCH_BAU nennt den Bauordner des Treibers tests/support/abbruch_dateien
# (Vorgabe build/test, der Bau von scripts/test.sh). Kein Teil von ctest: das
# Skript braucht Minuten, für den vollen Datenträger root (tmpfs) und zählt,
# statt einen Fall zu prüfen. Es endet mit 1, wenn eine Datei beschädigt oder
# verloren ist oder eine Zeile zu selten traf, was sie prüft.
#
# Was ein Teil vorfindet:
#   $laeufe              Läufe je Abbruchschleife
#   $treiber             der gebaute Treiber
#   neuer_ordner NAME    legt einen leeren Arbeitsordner an und gibt ihn aus
#   zweites_dateisystem  setzt $zweit auf einen Ordner auf einem anderen
#                        Dateisystem, oder leer
#   kleiner_datentraeger setzt $voll auf den Einhängepunkt eines leeren tmpfs
#                        (root); ohne root leer
#   datentraeger_fuellen ORDNER  füllt das Dateisystem bis zum letzten Byte
#   vergleichen DATEI ALT NEU    gibt alt, neu oder kaputt aus (Bytes)
#   abbruch_schleife NAME VORBEREITEN PRUEFEN BEFEHL...
#                        je Lauf: VORBEREITEN, BEFEHL mit einer zufälligen
#                        Zeit in $ABBRUCH_NACH_US starten (der Treiber tötet
#                        sich dann mit SIGKILL, wenn er noch schreibt),
#                        PRUEFEN (gibt alt, neu oder kaputt aus); danach die
#                        Zeile. Trifft weniger als die Hälfte der Läufe ein
#                        laufendes Schreiben, schlägt die Zeile fehl.
#   ort_schleife NAME VORBEREITEN PRUEFEN ZUSTAND DATEI MINDESTENS BEFEHL...
#                        für Schreiber an Ort und Stelle: wie abbruch_schleife,
#                        aber die Zeit des Kills ist gleichverteilt über das
#                        Schreiben in DATEI selbst (vom ersten Byte, wenn der
#                        Eintrag des Journals auf der Platte liegt, bis zum
#                        letzten; der Treiber misst es, $ABBRUCH_ZIEL). Nach
#                        jedem Kill, vor PRUEFEN und vor jedem Nachholen, gibt
#                        ZUSTAND aus: ohne (kein Eintrag im Journal: der Kill
#                        zählt nicht), alt, neu, gemischt oder kaputt. Mit
#                        MINDESTENS 1 schlägt die Zeile fehl, wenn weniger als
#                        ein Drittel der Läufe die Datei gemischt ließ.
#   einmal_pruefen NAME PRUEFEN BEFEHL...   ein Lauf ohne Kill (unter einer
#                        Grenze); die Zeile nennt die Meldung des Schreibers
#   zeile NAME LÄUFE KILLS GEMISCHT ALT NEU KAPUTT [BEMERKUNG]
#   zusatz TEXT          hängt eine Bemerkung an die nächste Zeile
set -euo pipefail
# Zeichen, nicht Bytes, beim Kürzen der Meldungen.
export LC_ALL=C.UTF-8

laeufe="${1:-50}"
wurzel="$(cd "$(dirname "$0")/.." && pwd)"
bau="${ABBRUCH_BAU:-build/test}"
case "$bau" in /*) ;; *) bau="$wurzel/$bau" ;; esac

if [ ! -f "$bau/build.ninja" ]; then
  bash "$wurzel/scripts/setup.sh"
  cmake -S "$wurzel" -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTABULON_SANITIZE=ON -DTABULON_TESTS=ON -DTABULON_GETEILT=ON >/dev/null
fi
cmake --build "$bau" --target abbruch_dateien >/dev/null
treiber="$bau/tests/abbruch_dateien"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

arbeit="$(mktemp -d "${TMPDIR:-/tmp}/abbruchtest.XXXXXX")"
# Was ein getöteter Treiber an Zwischenordnern zurücklässt, liegt so im
# Arbeitsordner und geht mit ihm.
export TMPDIR="$arbeit"
zweit=""
einhaengepunkte=()
aufraeumen() {
  local m
  for m in "${einhaengepunkte[@]+"${einhaengepunkte[@]}"}"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$arbeit"
  [ -n "$zweit" ] && rm -rf "$zweit"
  return 0
}
trap aufraeumen EXIT

kaputt_gesamt=0
zu_wenig_gesamt=0
bemerkung_naechste=""

zeile() {
  local name="$1" l="$2" k="$3" g="$4" a="$5" n="$6" x="$7" b="${8:-}"
  [ -n "$bemerkung_naechste" ] && b="${b:+$b; }$bemerkung_naechste"
  bemerkung_naechste=""
  printf '%-40s %6s %6s %8s %6s %6s %8s  %s\n' "$name" "$l" "$k" "$g" "$a" "$n" "$x" "$b"
  [[ "$x" =~ ^[0-9]+$ ]] && kaputt_gesamt=$((kaputt_gesamt + x))
  return 0
}

zusatz() { bemerkung_naechste="${bemerkung_naechste:+$bemerkung_naechste; }$1"; }

neuer_ordner() {
  local o="$arbeit/$1"
  rm -rf "$o"
  mkdir -p "$o"
  echo "$o"
}

# Beide setzen eine Variable, statt auszugeben: in $(...) liefe die Funktion in
# einer Subshell, und das Aufräumen am Ende wüsste nichts von Ordner und tmpfs.
zweites_dateisystem() {
  if [ -z "$zweit" ] && [ -d /dev/shm ] && [ "$(stat -c %d /dev/shm)" != "$(stat -c %d "$arbeit")" ]; then
    zweit="$(mktemp -d /dev/shm/abbruchtest.XXXXXX)"
  fi
}

voll=""
kleiner_datentraeger() {
  voll=""
  [ "$(id -u)" -eq 0 ] || return 0
  local m
  m="$(mktemp -d "$arbeit/voll.XXXXXX")"
  mount -t tmpfs -o size=256m tmpfs "$m" 2>/dev/null || return 0
  einhaengepunkte+=("$m")
  voll="$m"
}

datentraeger_fuellen() {
  cat /dev/zero > "$1/.fuellung" 2>/dev/null || true
}

vergleichen() {
  if [ -f "$1" ] && cmp -s "$1" "$2"; then echo alt
  elif [ -f "$1" ] && cmp -s "$1" "$3"; then echo neu
  else echo kaputt
  fi
}

jetzt_us() { echo $(( $(date +%s%N) / 1000 )); }

# Die Dauer eines Schreibens in Mikrosekunden, wie der Treiber sie meldet
# ("ok N"): der Median aller Läufe einer Schleife, die nicht abbrachen. Ein
# einzelner Lauf täuscht auf einer belasteten Maschine leicht um das
# Mehrfache; mit dem Median trifft der Kill weiter das Schreiben.
dauern=()
dauer=1
dauer_merken() {
  [[ "$1" =~ ok\ ([0-9]+) ]] || return 0
  dauern+=("${BASH_REMATCH[1]}")
  dauer=$(printf '%s\n' "${dauern[@]}" | sort -n | sed -n "$(( (${#dauern[@]} + 1) / 2 ))p")
  [ "$dauer" -gt 0 ] || dauer=1
}

# Je Lauf beendet sich der Treiber selbst mit SIGKILL ($ABBRUCH_NACH_US), zu
# einer Zeit gleichverteilt über die gemessene Dauer, wenn das Schreiben dann
# noch läuft (Läufe, die schneller sind, enden neu). Kills zählt also nur Abbrüche
# mitten im Schreiben; trifft weniger als die Hälfte der Läufe ein laufendes
# Schreiben, prüft die Zeile zu wenig und schlägt fehl.
abbruch_schleife() {
  local name="$1" vorbereiten="$2" pruefen="$3"
  shift 3
  local i status warten ausgabe
  local kills=0 alt=0 neu=0 kaputt=0
  dauern=()
  for ((i = 1; i <= 3; i++)); do
    "$vorbereiten"
    dauer_merken "$("$@" 2>/dev/null)"
  done
  for ((i = 1; i <= laeufe; i++)); do
    "$vorbereiten"
    # 30 zufällige Bits ($RANDOM hat nur 15), in dieser Schale gezogen.
    warten=$(( ((RANDOM << 15) | RANDOM) % (dauer + 1) ))
    status=0
    # stderr weg: sonst meldet die Shell jeden Kill ("Killed").
    ausgabe="$( { ABBRUCH_NACH_US="$warten" "$@" 2>/dev/null; } 2>/dev/null )" || status=$?
    if [ "$status" -eq 137 ]; then kills=$((kills + 1)); else dauer_merken "$ausgabe"; fi
    case "$("$pruefen")" in
      alt) alt=$((alt + 1)) ;;
      neu) neu=$((neu + 1)) ;;
      *) kaputt=$((kaputt + 1)) ;;
    esac
  done
  local bemerkung
  bemerkung="Schreiben $(( dauer / 1000 )),$(( dauer % 1000 / 100 )) ms"
  if [ $((kills * 2)) -lt "$laeufe" ]; then
    zusatz "zu wenige Abbrüche mitten im Schreiben"
    zu_wenig_gesamt=$((zu_wenig_gesamt + 1))
  fi
  zeile "$name" "$laeufe" "$kills" - "$alt" "$neu" "$kaputt" "$bemerkung"
}

# Die Dauer des Schreibens in die Datei selbst ("ort N" des Treibers), als
# Median wie dauer_merken.
ort_merken() {
  [[ "$1" =~ ort\ ([0-9]+) ]] || return 0
  dauern+=("${BASH_REMATCH[1]}")
  dauer=$(printf '%s\n' "${dauern[@]}" | sort -n | sed -n "$(( (${#dauern[@]} + 1) / 2 ))p")
  [ "$dauer" -gt 0 ] || dauer=1
}

# Ein Kill vor dem ersten Byte fände die Datei unberührt und prüfte das
# Zurücknehmen nie; darum zieht die Schleife seine Zeit über das Schreiben in
# die Datei, und es zählt nur ein Kill, der einen Eintrag im Journal ließ.
ort_schleife() {
  local name="$1" vorbereiten="$2" pruefen="$3" zustand="$4" datei="$5" mindestens="$6"
  shift 6
  local i status warten ausgabe stand
  local kills=0 gemischt=0 alt=0 neu=0 kaputt=0
  dauern=()
  dauer=1
  for ((i = 1; i <= 3; i++)); do
    "$vorbereiten"
    ort_merken "$(ABBRUCH_ZIEL="$datei" "$@" 2>/dev/null)"
  done
  for ((i = 1; i <= laeufe; i++)); do
    "$vorbereiten"
    warten=$(( ((RANDOM << 15) | RANDOM) % (dauer + 1) ))
    status=0
    ausgabe="$( { ABBRUCH_ZIEL="$datei" ABBRUCH_NACH_US="$warten" "$@" 2>/dev/null; } 2>/dev/null )" || status=$?
    if [ "$status" -eq 137 ]; then
      stand="$("$zustand")"
      if [ "$stand" != ohne ]; then
        kills=$((kills + 1))
        [ "$stand" = gemischt ] && gemischt=$((gemischt + 1))
      fi
    else
      ort_merken "$ausgabe"
    fi
    case "$("$pruefen")" in
      alt) alt=$((alt + 1)) ;;
      neu) neu=$((neu + 1)) ;;
      *) kaputt=$((kaputt + 1)) ;;
    esac
  done
  if [ $((kills * 2)) -lt "$laeufe" ]; then
    zusatz "zu wenige Abbrüche mitten im Schreiben"
    zu_wenig_gesamt=$((zu_wenig_gesamt + 1))
  fi
  if [ "$mindestens" -eq 1 ] && [ $((gemischt * 3)) -lt "$laeufe" ]; then
    zusatz "zu selten gemischt (weniger als ein Drittel der Läufe)"
    zu_wenig_gesamt=$((zu_wenig_gesamt + 1))
  fi
  zeile "$name" "$laeufe" "$kills" "$gemischt" "$alt" "$neu" "$kaputt" "Schreiben in die Datei $dauer µs"
}

einmal_pruefen() {
  local name="$1" pruefen="$2"
  shift 2
  local meldung status=0 ergebnis a=0 n=0 x=0
  meldung="$("$@" 2>&1 >/dev/null)" || status=$?
  ergebnis="$("$pruefen")"
  case "$ergebnis" in alt) a=1 ;; neu) n=1 ;; *) x=1 ;; esac
  # Die letzte Meldung ist die, mit der er aufgab.
  meldung="$(printf '%s\n' "$meldung" | { grep -a '^Meldung:' || true; } | tail -n1)"
  meldung="${meldung#Meldung: }"
  meldung="${meldung//$arbeit\//}"
  [ "${#meldung}" -gt 100 ] && meldung="${meldung:0:100}…"
  zeile "$name" 1 0 - "$a" "$n" "$x" "Ende $status${meldung:+: $meldung}"
}

printf '%-40s %6s %6s %8s %6s %6s %8s  %s\n' "Schreiber" "Läufe" "Kills" "gemischt" "alt" "neu" "kaputt" "Bemerkung"
for teil in "$wurzel"/scripts/abbruchtest.d/*.sh; do
  [ -e "$teil" ] || continue
  echo "== $(basename "$teil")"
  # shellcheck source=/dev/null
  source "$teil"
done

if [ "$kaputt_gesamt" -gt 0 ]; then
  echo "Beschädigt oder verloren: $kaputt_gesamt"
  exit 1
fi
if [ "$zu_wenig_gesamt" -gt 0 ]; then
  echo "Zeilen, die zu selten trafen, was sie prüfen: $zu_wenig_gesamt"
  exit 1
fi
echo "Keine Datei beschädigt oder verloren."
