#!/bin/sh
# Upgrades a sample Bresmont 2.0 (build 290) installation with the real
# kelvarin.exe, the way a person would see it, against a catalogue service
# on 127.0.0.1 that this script starts and stops. The wizard is built with
# the demo's package key, and the offers are signed with it; one offer's
# package was changed after signing, so it is not listed.
#
# With a display it opens the wizard for you.  Without one (or with
# KELVARIN_DEMO_HEADLESS=1) it walks the wizard under Xvfb, saves a picture of
# every step under WIN_BUILD/demo/screenshots and prints what it saw.
#
# Usage: run-demo.sh WIN_BUILD
set -e

[ -n "$1" ] || { echo "usage: $0 WIN_BUILD" >&2; exit 2; }
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")

programs=$build/demo                  # dorvane.exe and the walker
session=$build/demo/session           # installation and served files of this run
shots=$build/demo/screenshots
prefix=$build/demo-prefix
install=$session/Bresmont
served=$session/served
kelvarin=$programs/keyed/kelvarin.exe
key=$programs/key/private.pem

winpath() { echo "Z:$1" | tr / '\\'; }
wine_in_prefix() { "$top/tools/wine-run" "$prefix" "$@"; }
big5() { iconv -f UTF-8 -t CP950 "$1" | sed 's/$/\r/'; }

for f in "$kelvarin" "$key" "$programs/dorvane.exe"; do
  [ -f "$f" ] || { echo "missing $f: build the Windows build first (make win)" >&2; exit 1; }
done

service_pid=
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rm -rf "$session" "$shots"
mkdir -p "$install/help" "$served/version" "$served/packages" "$shots"

echo "== preparing the demo"
[ -e "$prefix/system.reg" ] || "$top/tools/wine-prefix-init" "$prefix" >/dev/null

# The upgrade packages: the files of demo/package, a version.txt naming the
# offer and a main data file large enough to watch its download.
make_package() {
  version=$1 build_number=$2
  dir=$session/package-$version
  mkdir -p "$dir/help"
  for f in readme.txt help/manual.txt; do big5 "$here/package/$f" >"$dir/$f"; done
  printf 'Bresmont %s Build %s\r\n' "$version" "$build_number" >"$dir/version.txt"
  python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(sys.argv[1]).randbytes(1536 * 1024))' \
    "$version" >"$dir/bresmont.dat"
  (cd "$dir" && zip -q -X -D -r "$served/packages/bresmont-$version-$build_number.zip" .)
}
make_package 2.2 310
make_package 2.1 305
make_package 2.3 320

# The installation as Bresmont 2.0's installer leaves it.
for f in readme.txt help/manual.txt; do big5 "$here/installation/$f" >"$install/$f"; done
printf 'Bresmont 2.0 Build 290\r\n' >"$install/version.txt"
python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random("2.0").randbytes(64 * 1024))' \
  >"$install/bresmont.dat"
cp "$programs/dorvane.exe" "$install/dorvane.exe"

python3 "$here/demo_service.py" --root "$served" --port-file "$session/port" &
service_pid=$!
while [ ! -s "$session/port" ]; do
  kill -0 "$service_pid" 2>/dev/null || { echo "the catalogue service did not start" >&2; exit 1; }
  sleep 0.1
done
base=http://127.0.0.1:$(cat "$session/port")
# The maker signs each offer with the demo's key. One offer, signed as 2.3,
# arrives relabelled as 2.4: its signature no longer fits, so it is not listed.
sign() {
  "$top/tools/sign-offer" "$key" "$served/packages/bresmont-$2-$3.zip" 12 Bresmont "$2" "$3" "$1" release
}
offer21=$(sign "$base/packages/bresmont-2.1-305.zip" 2.1 305)
offer22=$(sign "$base/packages/bresmont-2.2-310.zip;$base/mirror/bresmont-2.2-310.zip" 2.2 310)
tampered=$(sign "$base/packages/bresmont-2.3-320.zip" 2.3 320 | sed 's/^12,Bresmont,2\.3,/12,Bresmont,2.4,/')
sed -e "s|@BASE@|$base|g" -e "s|@OFFER_2_1@|$offer21|" -e "s|@OFFER_2_2@|$offer22|" \
    -e "s|@TAMPERED_OFFER@|$tampered|" "$here/catalogue.txt" >"$served/version/version.php"
echo "offers:       2.1 and 2.2 signed; 2.4 relabelled after signing (not to be listed)"
big5 "$here/installation/Bresmont.ini" | sed "s|@CATALOGUE_URL@|$base/version/version.php|" \
  >"$install/Bresmont.ini"

key='HKCU\SOFTWARE\Quenzel R&D\Halvik'
wine_in_prefix reg delete "$key" /f >/dev/null 2>&1 || true
wine_in_prefix reg add "$key" /v AppPath /t REG_SZ /d "$(winpath "$install")" /f >/dev/null
wine_in_prefix reg add "$key" /v Product /t REG_SZ /d Bresmont /f >/dev/null
wine_in_prefix reg add "$key" /v Version /t REG_SZ /d 2.0 /f >/dev/null
wine_in_prefix reg add "$key" /v Build /t REG_SZ /d 290 /f >/dev/null
wine_in_prefix reg add "$key" /v ProductID /t REG_DWORD /d 12 /f >/dev/null
# The next Wine programs must meet a fresh wineserver on the demo's display.
WINEPREFIX="$prefix" wineserver -w

echo "installation: $install (Bresmont 2.0 Build 290)"
echo "catalogue:    $base/version/version.php"
(cd "$install" && find . -type f | sort | xargs md5sum) >"$session/before.md5"

if [ -n "$DISPLAY" ] && [ -z "$KELVARIN_DEMO_HEADLESS" ]; then
  echo "== the wizard is yours: a Bresmont program is running, as it would be"
  (cd "$install" && wine_in_prefix "$install/dorvane.exe" &)
  (cd "$install" && wine_in_prefix "$kelvarin") || true
  echo "the wizard has closed"
else
  echo "== walking the wizard headless (screenshots in $shots)"
  status=0
  # Wine ends before the X server does, so nothing complains about the display.
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
    '"$0" "$@"; status=$?; WINEPREFIX="$1" wineserver -k 2>/dev/null; exit $status' \
    "$top/tools/wine-run" "$prefix" "$programs/demo_walk.exe" "$(winpath "$kelvarin")" "$(winpath "$shots")" \
    "$(winpath "$install")" ||
    status=$?
fi

echo "== the installation afterwards"
(cd "$install" && find . -type f | sort | xargs md5sum) >"$session/after.md5"
python3 - "$session/before.md5" "$session/after.md5" <<'EOF'
import sys
def sums(path):
    with open(path) as f:
        return {line[34:].strip(): line[:32] for line in f if line.strip()}
before, after = sums(sys.argv[1]), sums(sys.argv[2])
for name in sorted(set(before) | set(after)):
    if name not in after:
        state = "removed"
    elif name not in before:
        state = "added"
    else:
        state = "replaced" if before[name] != after[name] else "unchanged"
    print("  %-9s %s" % (state, name[2:]))
EOF
echo "version.txt: $(tr -d '\r' <"$install/version.txt")"
if [ -f "$install/dorvane.log" ]; then
  echo "dorvane.exe starts:"
  iconv -f CP950 -t UTF-8 "$install/dorvane.log" | tr -d '\r' | sed 's/^/  /'
fi
exit "${status:-0}"
