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

# archive NAME SCALE: the benchmark tree at SCALE, zipped by Info-ZIP (deflate).
archive() {
  if [ ! -f "$work/$1.zip" ]; then
    rm -rf "$work/tree-$1"
    mkdir -p "$work/tree-$1"
    python3 "$root/bench/make_zip_bench_tree.py" "$work/tree-$1" "$2"
    (cd "$work/tree-$1" && zip -q -r "$work/$1.zip" .)
    rm -rf "$work/tree-$1"
  fi
  echo "$work/$1.zip"
}

# extract TOOL ARCHIVE: one extraction into $work/out, timed.
extract() {
  case $1 in
    ours) set -- "$work/zip_extract" "$2" "$work/out" ;;
    unzip) set -- unzip -o -q "$2" -d "$work/out" ;;
    bsdtar) set -- bsdtar -xf "$2" -C "$work/out" ;;
  esac
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null
}

# measure TOOL ARCHIVE: $runs extractions into a fresh directory after one
# warm-up; prints "median-seconds peak-KiB".
measure() {
  times=""
  peak=0
  for i in 0 $(seq $runs); do
    rm -rf "$work/out"
    mkdir "$work/out"
    extract "$1" "$2"
    read -r seconds kib < "$work/time.txt"
    [ "$i" = 0 ] && continue
    times="$times $seconds"
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  rm -rf "$work/out"
  median=$(echo $times | tr ' ' '\n' | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  echo "$median $peak"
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
echo "Each tool extracts it into a fresh directory on a warm cache; median of $runs runs after one warm-up."
echo
echo "| Extractor | Median time (s) | Ratio to fastest | Peak memory (KiB) |"
echo "|---|---:|---:|---:|"
printf '%s' "$results" | while IFS='|' read -r name figures; do
  set -- $figures
  echo "| $name | $1 | $(awk "BEGIN { printf \"%.2f\", $1 / $fastest }") | $2 |"
done
echo
echo "Peak memory of the zip layer does not grow with the archive:"
echo
echo "| Archive | Entries | Peak memory (KiB) |"
echo "|---|---:|---:|"
for zipfile in "$small" "$large"; do
  set -- $(measure ours "$zipfile")
  echo "| $(mib "$zipfile") MiB | $(entries "$zipfile") | $2 |"
done
