#!/bin/sh
# Times parsing and sorting a catalogue answer of 100,000 offers; prints a
# markdown section. Builds its own optimised program without sanitizers.
# Usage: bench/catalogue-bench.sh [BUILD_DIR]
#   (default $BENCH_NATIVE_BUILD, else build/bench-native)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-${BENCH_NATIVE_BUILD:-$root/build/bench-native}}/catalogue-bench
mkdir -p "$out"
g++ -std=c++17 -O2 -DNDEBUG -Wall -Wextra -finput-charset=UTF-8 -fexec-charset=CP950 \
    -I"$root" -I"$root/platform/text" -I"$root/catalogue" \
    "$root/bench/catalogue_bench.cpp" "$root/catalogue/split_string.cpp" \
    "$root/catalogue/version_catalog.cpp" "$root/platform/text/cstring.cpp" \
    -o "$out/catalogue_bench"
"$out/catalogue_bench"
