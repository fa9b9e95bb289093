#!/bin/sh
# Package download benchmark: DownloadFile under Wine fetching a package from
# a loopback server, without a window and with the progress page's display
# (bar and rate line in a window served by another thread), against curl on
# the same server. Prints a markdown section.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
win=${BENCH_WIN_BUILD:-$root/build/win}

if [ -z "$DISPLAY" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi

work="$win/download-bench"
mkdir -p "$work/served"
# The downloads land in memory where there is a tmpfs, so that disk write-back
# does not blur the figures (the same for every downloader).
out=$(mktemp -d /dev/shm/kelvarin-download-bench.XXXXXX 2>/dev/null || mktemp -d "$work/out.XXXXXX")

# The bench program: the worker as the program builds it.
cmake --build "$win" --target download_bench -j "${JOBS:-2}" >/dev/null
exe="$win/bench/download_bench.exe"
for mib in 64 256; do
  [ -f "$work/served/package$mib.zip" ] ||
    head -c "$((mib * 1048576))" /dev/urandom > "$work/served/package$mib.zip"
done
[ -e "$work/prefix/system.reg" ] || "$root/tools/wine-prefix-init" "$work/prefix" >/dev/null

rm -f "$work/port"
python3 "$root/bench/file_server.py" "$work/served" "$work/port" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$out"; WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true' EXIT
while [ ! -s "$work/port" ]; do sleep 0.1; done

WINEPREFIX="$work/prefix" wineserver -p 60  # one server for all runs
python3 - "$root" "$exe" "$work" "$(cat "$work/port")" "$out" <<'PY'
import statistics, subprocess, sys

root, exe, work, port, out = sys.argv[1:6]
runs = {256: 9, 64: 15}
target_unix = out + "/package.zip"
target_win = "Z:" + target_unix.replace("/", "\\")


def ours(mib, window):
    command = [root + "/tools/wine-run", work + "/prefix", exe,
               "http://127.0.0.1:%s/package%d.zip" % (port, mib), target_win]
    if window:
        command.append("--window")
    # Into a file, not a pipe: Wine's background services would hold a pipe open.
    with open(work + "/run.txt", "w+") as report:
        subprocess.run(command, stdout=report, stderr=subprocess.DEVNULL)
        report.seek(0)
        line = report.read().strip().splitlines()[-1]
    fields = dict(item.split("=") for item in line.split())
    assert fields["result"] == "0" and int(fields["bytes"]) == mib << 20, line
    return float(fields["seconds"]), int(fields["peak_kb"])


def curl(mib):
    seconds = subprocess.run(["curl", "-s", "-o", target_unix, "-w", "%{time_total}",
                          "http://127.0.0.1:%s/package%d.zip" % (port, mib)],
                         capture_output=True, text=True, check=True).stdout
    return float(seconds)


results = {}
for mib, count in runs.items():
    plain, shown, reference, peaks = [], [], [], []
    for _ in range(count):  # interleaved, so that drift hits every column alike
        seconds, peak = ours(mib, False)
        plain.append(seconds)
        peaks.append(peak)
        seconds, peak = ours(mib, True)
        shown.append(seconds)
        peaks.append(peak)
        reference.append(curl(mib))
    results[mib] = (statistics.median(plain), statistics.median(shown),
                    statistics.median(reference), max(peaks), count)

print("## Package download (DownloadFile under Wine)")
print()
print("A package of random bytes from a loopback HTTP server (sendfile), stored by")
print("`DownloadFile` in 16384-byte chunks: without a window, and with the progress")
print("page's display (bar and rate line set through messages to a window served by")
print("another thread, as on the page; shown for the first chunk, then at most every")
print("100 ms, and for the last chunk). curl fetches the same file from the same")
print("server; both write into a tmpfs. Medians; peak is the largest working set of")
print("the Wine process.")
print()
print("| package | runs | no display | with display | display cost | curl | curl speed ratio | peak memory |")
print("|---|---|---|---|---|---|---|---|")
for mib, (plain, shown, reference, peak, count) in results.items():
    print("| %d MiB | %d | %.2f s (%.0f MiB/s) | %.2f s (%.0f MiB/s) | %+.1f %% | %.2f s (%.0f MiB/s) | %.2f | %.1f MiB |"
          % (mib, count, plain, mib / plain, shown, mib / shown, (shown - plain) / plain * 100,
             reference, mib / reference, shown / reference, peak / 1024))
print()
print("Goals: the display costs less than 10 % of the throughput; peak memory does")
print("not grow with the package size. The curl ratio is the display run's time over curl's.")
print("Single runs of the same kind differ by up to about 20 % on this shared machine.")
PY
