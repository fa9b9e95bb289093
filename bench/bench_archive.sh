# Sourced by the zip and upgrade benchmarks, which set $root and $work.
# archive NAME SCALE: the benchmark tree at SCALE, zipped by Info-ZIP
# (deflate) into $work/NAME.zip once; prints its path.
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
