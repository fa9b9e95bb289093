#!/bin/sh
# Builds a Release native build without sanitizers and the Windows build, runs
# every bench/*-bench.sh section script in name order and collects their
# markdown sections into docs/benchmarks.md.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-2}

export BENCH_NATIVE_BUILD="$root/build/bench-native"
export BENCH_WIN_BUILD="$root/build/win"

cmake -S . -B "$BENCH_NATIVE_BUILD" -DCMAKE_BUILD_TYPE=Release -DKELVARIN_SANITIZE=OFF >/dev/null
cmake --build "$BENCH_NATIVE_BUILD" -j "$jobs" >/dev/null
cmake -S . -B "$BENCH_WIN_BUILD" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$BENCH_WIN_BUILD" -j "$jobs" >/dev/null

report="$root/docs/benchmarks.md"
mkdir -p "$root/docs"
sections=$(mktemp)
trap 'rm -f "$sections"' EXIT
{
  echo "# Benchmarks"
  echo
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'); machine: $(nproc) cores," \
       "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)."
  echo "Figures are medians of several runs; produced by \`make bench\`."
  for script in "$root"/bench/*-bench.sh; do
    [ "$script" = "$root/bench/run-bench.sh" ] && continue
    echo
    sh "$script" || echo "(\`$(basename "$script")\` failed)"
  done
} | tee "$sections"
cp "$sections" "$report"
echo "written: $report" >&2
