#!/bin/sh
# Extraction speed and peak memory of the zip layer against unzip and bsdtar;
# prints a markdown section.  Builds its own optimised program without
# sanitizers and makes its test archives once, in the build tree.
# Usage: bench/zip-bench.sh [BUILD_DIR]   (default build/bench-native)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${BENCH_NATIVE_BUILD:-$root/build/bench-native}}
work="$build/zip-bench"
runs=5
mkdir -p "$work"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVARIN_SANITIZE=OFF >/dev/null
fi
cmake --build "$build" --target zip -j 2 >/dev/null
g++ -std=c++17 -O2 -DNDEBUG -I"$root/platform/zip" -I"$root/platform/text" \
    "$root/bench/zip_extract.cpp" "$build/platform/zip/libzip.a" "$build/platform/text/libtext.a" -lz \
    -o "$work/zip_extract"

. "$root/bench/bench_archive.sh"

median() { echo "$@" | tr ' ' '\n' | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

# extract TOOL ARCHIVE: one extraction into $work/out, timed.
extract() {
  case $1 in
    ours) set -- "$work/zip_extract" "$2" "$work/out" ;;
    unzip) set -- unzip -o -q "$2" -d "$work/out" ;;
    bsdtar) set -- bsdtar -xf "$2" -C "$work/out" ;;
  esac
  /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >/dev/null
}

# measure TOOL ARCHIVE: $runs extractions into a fresh directory after one
# warm-up; prints "median-seconds median-cpu-seconds peak-KiB".
measure() {
  times=""
  cpus=""
  peak=0
  for i in 0 $(seq $runs); do
    rm -rf "$work/out"
    mkdir "$work/out"
    extract "$1" "$2"
    read -r seconds user system kib < "$work/time.txt"
    [ "$i" = 0 ] && continue
    times="$times $seconds"
    cpus="$cpus $(awk "BEGIN { print $user + $system }")"
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  rm -rf "$work/out"
  echo "$(median $times) $(median $cpus) $peak"
}

large=$(archive large 1)
small=$(archive small 0.25)
entries() { unzip -Z -1 "$1" | wc -l; }
mib() { echo $(( $(stat -c %s "$1") / 1048576 )); }

set -- "zip layer (\`CZipArchive\`, 65535-byte buffers)" ours \
       "\`unzip -o -q\`" unzip \
       "\`bsdtar -xf\`" bsdtar
results=""
while [ $# -gt 0 ]; do
  results="$results$1|$(measure "$2" "$large")
"
  shift 2
done
fastest=$(printf '%s' "$results" | cut -d'|' -f2 | cut -d' ' -f1 | sort -n | head -n 1)

echo "## Zip extraction"
echo
echo "One archive of $(mib "$large") MiB made by Info-ZIP \`zip\` (deflate): $(entries "$large") entries," \
     "many small files (0.5 to 12 KiB, half text, half random) and four large ones (30 and 50 MiB)."
echo "Each tool extracts it into a fresh directory on a warm cache; medians of $runs runs after one warm-up."
echo "CPU time (user + system) is less disturbed than elapsed time by other work on the machine."
echo
echo "| Extractor | Elapsed (s) | Ratio to fastest | CPU (s) | Peak memory (KiB) |"
echo "|---|---:|---:|---:|---:|"
printf '%s' "$results" | while IFS='|' read -r name figures; do
  set -- $figures
  echo "| $name | $1 | $(awk "BEGIN { printf \"%.2f\", $1 / $fastest }") | $2 | $3 |"
done
echo
echo "Peak memory of the zip layer does not grow with the archive:"
echo
echo "| Archive | Entries | Peak memory (KiB) |"
echo "|---|---:|---:|"
for zipfile in "$small" "$large"; do
  set -- $(measure ours "$zipfile")
  echo "| $(mib "$zipfile") MiB | $(entries "$zipfile") | $3 |"
done
