#!/bin/sh
# Installs, as root on Debian 12, whatever the build, the tests and the demo
# need and the machine lacks.  Safe to run again: it only acts on what is missing.
# openssl: the maker's signing tools.  libgnutls30: Wine's CNG verifies
# ECDSA signatures through it (without it no signed offer would verify).
set -e

packages="cmake make g++ python3 libgtest-dev googletest zlib1g-dev
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine64 xvfb xauth locales fonts-arphic-uming fonts-wine
  zip unzip libarchive-tools 7zip curl imagemagick x11-apps time
  openssl libgnutls30 clang libclang-rt-dev"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq $missing >/dev/null
fi

# The Big5 ANSI code page under Wine comes from the zh_TW.UTF-8 locale.
if ! locale -a 2>/dev/null | grep -qi '^zh_TW\.utf-\?8$'; then
  echo "generating locale zh_TW.UTF-8"
  localedef -i zh_TW -f UTF-8 zh_TW.UTF-8
fi
