#!/bin/sh
# Package download benchmark: DownloadFile under Wine fetching a package from
# a loopback server, without a window, with the progress page's display (bar
# and rate line in a window served by another thread), and with the display
# and the package's SHA-256 checked as it arrives, against curl on the same
# server; then with and without the check at a paced 10 MiB/s, as on a fast
# real link. Prints a markdown section.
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

rm -f "$work/port" "$work/paced-port"
python3 "$root/bench/file_server.py" "$work/served" "$work/port" &
server=$!
# The test server paces its answers.
python3 "$root/tests/server/test_server.py" --root "$work/served" --port-file "$work/paced-port" >/dev/null &
paced=$!
trap 'kill $server $paced 2>/dev/null; rm -rf "$out"; WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true' EXIT
while [ ! -s "$work/port" ] || [ ! -s "$work/paced-port" ]; do sleep 0.1; done

# One server for all runs; one left running by an earlier run will do.
WINEPREFIX="$work/prefix" wineserver -p 60 || true
python3 - "$root" "$exe" "$work" "$(cat "$work/port")" "$out" "$(cat "$work/paced-port")" <<'PY'
import hashlib, statistics, subprocess, sys

root, exe, work, port, out, paced_port = sys.argv[1:7]
runs = {256: 9, 64: 15}
paced_runs = 5
target_unix = out + "/package.zip"
target_win = "Z:" + target_unix.replace("/", "\\")
digests = {}
for mib in runs:
    with open("%s/served/package%d.zip" % (work, mib), "rb") as package:
        digests[mib] = hashlib.file_digest(package, "sha256").hexdigest()


def ours(mib, window, hashed=False, url=None):
    url = url or "http://127.0.0.1:%s/package%d.zip" % (port, mib)
    command = [root + "/tools/wine-run", work + "/prefix", exe, url, target_win]
    if window:
        command.append("--window")
    if hashed:
        command += ["--sha256", digests[mib]]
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
    plain, shown, hashed, reference, peaks = [], [], [], [], []
    for _ in range(count):  # interleaved, so that drift hits every column alike
        seconds, peak = ours(mib, False)
        plain.append(seconds)
        peaks.append(peak)
        seconds, peak = ours(mib, True)
        shown.append(seconds)
        peaks.append(peak)
        seconds, peak = ours(mib, True, hashed=True)
        hashed.append(seconds)
        peaks.append(peak)
        reference.append(curl(mib))
    results[mib] = (statistics.median(plain), statistics.median(shown), statistics.median(hashed),
                    statistics.median(reference), max(peaks), count)

paced_url = "http://127.0.0.1:%s/package64.zip?rate=10240" % paced_port
paced = {False: [], True: []}
for _ in range(paced_runs):
    for check in (False, True):
        paced[check].append(ours(64, True, hashed=check, url=paced_url)[0])

print("## Package download (DownloadFile under Wine)")
print()
print("A package of random bytes from a loopback HTTP server (sendfile), stored by")
print("`DownloadFile` in 16384-byte chunks through the one transfer loop that the")
print("catalogue query uses too: without a window, with the progress page's display")
print("(bar and rate line set through messages to a window served by another thread,")
print("as on the page; shown for the first chunk, then at most every 100 ms, and for")
print("the last chunk), and with the display and the package's SHA-256 computed as it")
print("arrives and checked at the end. curl fetches the same file from the same")
print("server; all write into a tmpfs. Medians; peak is the largest working set of")
print("the Wine process.")
print()
print("| package | runs | no display | with display | display cost | display and check | check cost | curl | curl speed ratio | peak memory |")
print("|---|---|---|---|---|---|---|---|---|---|")
for mib, (plain, shown, hashed, reference, peak, count) in results.items():
    print("| %d MiB | %d | %.2f s (%.0f MiB/s) | %.2f s (%.0f MiB/s) | %+.1f %% | %.2f s (%.0f MiB/s) | %+.1f %% | %.2f s (%.0f MiB/s) | %.2f | %.1f MiB |"
          % (mib, count, plain, mib / plain, shown, mib / shown, (shown - plain) / plain * 100,
             hashed, mib / hashed, (hashed - shown) / shown * 100,
             reference, mib / reference, shown / reference, peak / 1024))
print()
unchecked, checked = statistics.median(paced[False]), statistics.median(paced[True])
print("Paced at 10 MiB/s by the test server (a fast real link), 64 MiB, with the")
print("display, medians of %d runs: without the check %.2f s, with it %.2f s (%+.1f %%)."
      % (paced_runs, unchecked, checked, (checked - unchecked) / unchecked * 100))
print()
print("Goals: the display costs less than 10 % of the throughput; the check costs less")
print("than 5 % at the paced speed (on loopback Wine's SHA-256, near 63 MiB/s, is the")
print("ceiling); peak memory does not grow with the package size. The curl ratio is")
print("the display run's time over curl's. Before the transfer loop was shared")
print("(2026-12-15): 256 MiB 2.19 s without display, 2.25 s with; 64 MiB 0.48 s and 0.51 s.")
print("Single runs of the same kind differ by up to about 20 % on this shared machine.")
PY
