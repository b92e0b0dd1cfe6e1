#!/usr/bin/env bash
# Draws the FERNO fern mark and writes every icon and brand image from it.
# The PNG/ICO/ICNS files are committed; run this again only to change the artwork.
# Needs ImageMagick 6 (convert) and python3.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
public="$here/../public"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

teal='#0f766e'
ink='#111827'
muted='#667085'
canvas='#f7f8f8'
font_bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
font_regular=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# White fern frond on a 1024 px canvas: pairs of leaflets rising along a gently curved stem.
frond() {
  local draw="" i y x len thick offset
  for i in 0 1 2 3 4 5 6 7; do
    y=$((800 - i * 78))
    x=$((500 + (800 - y) * (800 - y) / 9000))
    len=$((170 - i * 16))
    thick=$((30 - i * 2))
    offset=$((len + 14))
    draw+=" push graphic-context translate $x,$y rotate 30 ellipse -$offset,0 $len,$thick 0,360 pop graphic-context"
    draw+=" push graphic-context translate $x,$y rotate -30 ellipse $offset,0 $len,$thick 0,360 pop graphic-context"
  done
  echo "$draw"
}

# $1 = background shape ("roundrectangle 0,0 1023,1023 224,224" or a full square), $2 = output.
draw_mark() {
  /usr/bin/convert -size 1024x1024 xc:none \
    -fill "$teal" -draw "$1" \
    -fill white -stroke none -draw "$(frond)" \
    -fill none -stroke white -strokewidth 30 -draw "path 'M 500,900 Q 500,520 560,170'" \
    -stroke none -fill white \
    -draw "push graphic-context translate 562,178 rotate 14 ellipse 0,0 26,56 0,360 pop graphic-context" \
    "$2"
}

draw_mark "roundrectangle 0,0 1023,1023 224,224" "$work/mark.png"
draw_mark "rectangle 0,0 1023,1023" "$work/square.png"

sized() { /usr/bin/convert "$work/mark.png" -filter Lanczos -resize "$1x$1" -strip "PNG32:$2"; }

mkdir -p "$public/brand"
sized 256 "$public/brand/ferno-mark.png"
sized 64 "$public/favicon.png"
/usr/bin/convert "$work/square.png" -filter Lanczos -resize 180x180 -background "$teal" -flatten -strip \
  "PNG24:$public/apple-touch-icon.png"

# Link preview image: the mark beside the product name on the interface canvas colour.
/usr/bin/convert -size 1200x630 "xc:$canvas" \
  \( "$work/mark.png" -resize 300x300 \) -geometry +110+165 -composite \
  -font "$font_bold" -fill "$ink" -pointsize 112 -annotate +470+300 "FERNO" \
  -font "$font_regular" -fill "$teal" -pointsize 40 -annotate +476+370 "Jaleko Management System" \
  -fill "$muted" -pointsize 30 -annotate +476+430 "Hesabu za VICOBA kwenye kompyuta yako" \
  -strip "PNG24:$public/og.png"

sized 32 "$here/32x32.png"
sized 128 "$here/128x128.png"
sized 256 "$here/128x128@2x.png"
for size in 16 24 48 64 512; do sized "$size" "$work/$size.png"; done
/usr/bin/convert "$work/16.png" "$work/24.png" "$here/32x32.png" "$work/48.png" "$work/64.png" \
  "$here/128x128@2x.png" "$here/icon.ico"
sized 1024 "$work/1024.png"
python3 "$here/write_icns.py" "$here/icon.icns" \
  "ic11=$here/32x32.png" "ic12=$work/64.png" "ic07=$here/128x128.png" \
  "ic13=$here/128x128@2x.png" "ic08=$here/128x128@2x.png" "ic09=$work/512.png" "ic10=$work/1024.png"
