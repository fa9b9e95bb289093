#!/bin/sh
# Draws the wizard's pictures from plain shapes with ImageMagick and writes
# them next to this script: the side picture of the welcome and finish pages,
# the emblem of the page headers, and the application icon.  The results are
# kept in the repository, so builds do not depend on ImageMagick's version;
# run this again after changing a drawing.
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The upgrade arrow: a shaft with a head, pointing up, inside a w x h box
# whose top-left corner is at x,y.
arrow() {
  x=$1 y=$2 w=$3 h=$4
  echo "polygon $((x + w / 2)),$y $((x + w)),$((y + h / 2)) $((x + w * 2 / 3)),$((y + h / 2)) \
$((x + w * 2 / 3)),$((y + h)) $((x + w / 3)),$((y + h)) $((x + w / 3)),$((y + h / 2)) $x,$((y + h / 2))"
}

# The emblem: a blue disc shaded from the top, with a white arrow.
emblem() {
  size=$1 out=$2
  r=$((size / 2 - 1))
  c=$((size / 2))
  convert -size "${size}x${size}" gradient:'#5b9bd5-#1f4e8c' \
    \( -size "${size}x${size}" xc:black -fill white -draw "circle $c,$c $c,$((c - r))" \) \
    -alpha off -compose copy_opacity -composite \
    -fill white -stroke none -draw "$(arrow $((size / 4)) $((size / 5)) $((size / 2)) $((size * 3 / 5)))" \
    "$out"
}

# Side picture, 119 x 260: a deep-blue to sky gradient with stepped bars
# (versions), a rising arrow and a box (the package) at the bottom.
convert -size 119x260 gradient:'#173f73-#7fb2e5' \
  -fill '#ffffff40' -draw 'rectangle 14,150 34,200' -draw 'rectangle 44,120 64,200' \
  -draw 'rectangle 74,90 94,200' \
  -fill '#f2c14e' -stroke '#b8860b' -draw "$(arrow 30 24 60 70)" \
  -stroke none -fill '#e8d3a8' -draw 'rectangle 24,212 94,246' \
  -fill '#c9a66b' -draw 'rectangle 24,212 94,220' -draw 'rectangle 55,212 63,246' \
  +dither -colors 256 -type Palette -compress none BMP3:wizard_picture.bmp

# Header emblem, 42 x 40, on the white band of the version and progress pages.
emblem 40 "$tmp/emblem.png"
convert "$tmp/emblem.png" -background white -gravity center -extent 42x40 -alpha remove -alpha off \
  +dither -colors 256 -type Palette -compress none BMP3:header_emblem.bmp

# Application icon, 32 x 32 and 16 x 16.
emblem 32 "$tmp/icon32.png"
emblem 16 "$tmp/icon16.png"
convert "$tmp/icon32.png" "$tmp/icon16.png" kelvarin.ico

# Both bitmaps must be 8-bit palette pictures (256 colours).
for f in wizard_picture.bmp header_emblem.bmp; do
  bits=$(od -An -tu2 -j28 -N2 "$f" | tr -d ' ')
  [ "$bits" = 8 ] || { echo "$f has $bits bits per pixel, not 8" >&2; exit 1; }
done
identify wizard_picture.bmp header_emblem.bmp kelvarin.ico
