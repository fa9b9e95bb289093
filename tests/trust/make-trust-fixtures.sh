#!/bin/sh
# Keys, a package and offers made with the maker's own tools, for the tests
# of signed offers.  Usage: make-trust-fixtures.sh TOOLS_DIR OUT_DIR
#   key/, other-key/      two key pairs (tools/package-key)
#   package.zip           the package the offers sign
#   signed-offer.txt      Bresmont 2.3 build 320, signed with key
#   big5-offer.txt        the same package as 寶斯蒙 2.3 build 320, signed with key
#   extra-offer.txt       Bresmont 2.3 build 320 with an extra token, signed with key
#   other-key-offer.txt   Bresmont 2.4 build 330, signed with other-key
# Each offer's package URL is a placeholder that the tests replace.
set -e
tools=$1
out=$2
rm -rf "$out"
mkdir -p "$out/package"
"$tools/package-key" new "$out/key" >/dev/null
"$tools/package-key" new "$out/other-key" >/dev/null

printf 'Bresmont 2.3 build 320, signed\r\n' >"$out/package/readme.txt"
(cd "$out/package" && zip -q -X ../package.zip readme.txt)

url=http://127.0.0.1/package.zip
sign() {
  key=$1
  shift
  "$tools/sign-offer" "$out/$key/private.pem" "$out/package.zip" "$@"
}
sign key 12 Bresmont 2.3 320 "$url" >"$out/signed-offer.txt"
sign key 12 寶斯蒙 2.3 320 "$url" >"$out/big5-offer.txt"
sign key 12 Bresmont 2.3 320 "$url" "note=1" >"$out/extra-offer.txt"
sign other-key 12 Bresmont 2.4 330 "$url" >"$out/other-key-offer.txt"
