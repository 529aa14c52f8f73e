#!/usr/bin/env bash
# Draws the application's name as the search screen's title, @2x PNGs in white on clear: the free
# edition's and the paid edition's (named as the settings name it).
# Run from the repository root: tools/artwork/logotype.sh resources
set -euo pipefail
out=$1
font=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf
for pair in "ic_VQ_Logotype:Varnello" "ic_VQ_Logotype_Ultrion:Varnello Premium"; do
  convert -background none -fill white -font "$font" -pointsize 36 label:"${pair#*:}" -trim +repage -strip \
    "PNG32:$out/${pair%%:*}@2x.png"
done
