#!/usr/bin/env bash
# Baut tabulon und startet es; ein Argument ist die zu öffnende Indexdatei.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABULON_TESTS=OFF >/dev/null
# Nur die beiden Programme: die Messprogramme baut bench/vergleich.sh selbst.
cmake --build "$build" --parallel "$(nproc)" --target tabulon RuvoSetup

exec "$build/src/app/tabulon" "$@"
