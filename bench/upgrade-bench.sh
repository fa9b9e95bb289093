#!/bin/sh
# The staged commit against today's in-place extraction, both under Wine
# (the program's real path), on the 20,000-entry benchmark archive and a
# 500-entry one, over an installation that already holds every file.
# Prints a markdown section.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
win=${BENCH_WIN_BUILD:-$root/build/win}
work="$win/upgrade-bench"
runs=3
mkdir -p "$work"

cmake --build "$win" --target upgrade_bench -j "${JOBS:-2}" >/dev/null
[ -e "$work/prefix/system.reg" ] || "$root/tools/wine-prefix-init" "$work/prefix" >/dev/null
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true' EXIT
WINEPREFIX="$work/prefix" wineserver -p 60  # one server for all runs

. "$root/bench/bench_archive.sh"

echo "## Staged commit against in-place extraction (under Wine)"
echo
echo "The upgrade as the wizard now makes it against today's extraction, which writes every entry"
echo "over the installation in place (a temporary file, then a rename over the old one). The staged"
echo "commit: entries written under their own names into a fresh staging folder on two threads, each"
echo "file kept open and flushed to disk with a few hundred others, journal written and flushed, every"
echo "old file moved aside and every new one moved into place (two threads), journal removed: the time"
echo "until the wizard shows its outcome. The old files and the emptied staging folder are then removed"
echo "while the outcome shows; that time is apart. Both run in one Wine process on the build tree's"
echo "disk, over an installation that already holds every file; medians of $runs runs."
echo
echo "| Archive | Entries | Today (ms) | Staged commit (ms) | Ratio | Removal afterwards (ms) |"
echo "|---|---:|---:|---:|---:|---:|"
for tree in "small 0.025" "large 1"; do
  set -- $tree
  zipfile=$(archive "$1" "$2")
  rm -rf "$work/run"
  figures=$("$root/tools/wine-run" "$work/prefix" "$win/bench/upgrade_bench.exe" "Z:$zipfile" "Z:$work/run" "$runs")
  today=$(echo "$figures" | sed -n 's/^today //p' | tr -d '\r')
  staged=$(echo "$figures" | sed -n 's/^staged //p' | tr -d '\r')
  removal=$(echo "$figures" | sed -n 's/^removal //p' | tr -d '\r')
  echo "| $(( $(stat -c %s "$zipfile") / 1048576 )) MiB | $(unzip -Z -1 "$zipfile" | wc -l) | $today | $staged |" \
       "$(awk "BEGIN { printf \"%.2f\", $staged / $today }") | $removal |"
  rm -rf "$work/run"
done
echo
echo "Goal: the staged commit costs at most 1.3 times today's extraction."
