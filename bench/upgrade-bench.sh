#!/bin/sh
# The staged commit against today's in-place extraction, both under Wine
# (the program's real path), on the 20,000-entry benchmark archive and a
# 500-entry one, over an installation that already holds every file.
# Prints a markdown section.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
win=${BENCH_WIN_BUILD:-$root/build/win}
work="$win/upgrade-bench"
runs=7
mkdir -p "$work"

cmake --build "$win" --target upgrade_bench -j "${JOBS:-2}" >/dev/null
[ -e "$work/prefix/system.reg" ] || "$root/tools/wine-prefix-init" "$work/prefix" >/dev/null
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true' EXIT
# One server for all runs; one left running by an earlier run will do.
WINEPREFIX="$work/prefix" wineserver -p 60 || true

. "$root/bench/bench_archive.sh"

# One step in a Wine process of its own; its output goes through a file,
# since the Wine services it may start keep a pipe open.
step() {
  "$root/tools/wine-run" "$work/prefix" "$win/bench/upgrade_bench.exe" "$@" </dev/null >"$work/step.out"
  tr -d '\r' <"$work/step.out"
}

# The median of the figures named $1 in $figures.
median() {
  echo "$figures" | sed -n "s/^$1 //p" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

echo "## Staged commit against in-place extraction (under Wine)"
echo
echo "The upgrade as the wizard now makes it against today's extraction, which writes every entry"
echo "over the installation in place (a temporary file, then a rename over the old one). The staged"
echo "commit: entries written under their own names into a fresh staging folder on two threads, each"
echo "file kept open and flushed to disk with a few hundred others (four flushes at a time), journal"
echo "written and flushed, every old file moved aside and every new one moved into place (two threads),"
echo "journal removed: the time until the wizard shows its outcome. The old files and the emptied"
echo "staging folder are then removed while the outcome shows; that time is apart. Each is timed in a"
echo "Wine process of its own, after a sync so that neither pays for writing back what the other left"
echo "in the cache, on the build tree's disk, over an installation that already holds every file;"
echo "medians of $runs runs."
echo
echo "| Archive | Entries | Today (ms) | Staged commit (ms) | Ratio | Removal afterwards (ms) |"
echo "|---|---:|---:|---:|---:|---:|"
for tree in "small 0.025" "large 1"; do
  set -- $tree
  zipfile=$(archive "$1" "$2")
  rm -rf "$work/run"
  step prepare "Z:$zipfile" "Z:$work/run"
  figures=$(for run in $(seq "$runs"); do
    sync
    step today "Z:$zipfile" "Z:$work/run"
    sync
    step staged "Z:$work/run"
  done)
  today=$(median today)
  staged=$(median staged)
  echo "| $(( $(stat -c %s "$zipfile") / 1048576 )) MiB | $(unzip -Z -1 "$zipfile" | wc -l) | $today | $staged |" \
       "$(awk "BEGIN { printf \"%.2f\", $staged / $today }") | $(median removal) |"
  rm -rf "$work/run"
done
echo
echo "Goal: the staged commit costs at most 1.3 times today's extraction."
