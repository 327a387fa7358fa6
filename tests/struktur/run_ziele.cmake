# scripts/run.sh baut vor dem ersten Start nur die beiden Programme: die
# Messprogramme (ein Fünftel aller Bauschritte) baut bench/vergleich.sh selbst.
# Aufruf: cmake -DSKRIPT=<scripts/run.sh> -P run_ziele.cmake
file(STRINGS "${SKRIPT}" zeilen REGEX "cmake --build")
list(LENGTH zeilen anzahl)
if(NOT anzahl EQUAL 1)
  message(FATAL_ERROR "run.sh: erwartet genau ein 'cmake --build', gefunden ${anzahl}")
endif()
if(NOT zeilen MATCHES "--target tabulon RuvoSetup$")
  message(FATAL_ERROR "run.sh baut mehr als tabulon und RuvoSetup: ${zeilen}")
endif()
