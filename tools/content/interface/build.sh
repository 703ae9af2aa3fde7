#!/usr/bin/env bash
# Draws the interface's own graphics (window frames, buttons, fields, sliders, switches, lists, tabs,
# scroll bars, tooltips) from the SVG sources in svg/ into Resources/Interface/Skin/, and makes the
# button click sound there. Controls.xml names these files. Needs rsvg-convert (librsvg2-bin), sox and
# oggenc (vorbis-tools).
set -euo pipefail
cd "$(dirname "$0")/../../.."
source_folder=tools/content/interface/svg
target=Resources/Interface/Skin
mkdir -p "$target"
rm -f "$target"/*.png
for svg in "$source_folder"/*.svg; do
  name=$(basename "$svg" .svg)
  # Drawn at their own size: nine-slice borders are counted in these pixels.
  rsvg-convert --format=png --output="$target/$name.png" "$svg"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A short soft tick: a decaying 1.6 kHz tone with a little noise, 40 ms. -R seeds the noise and the
# dither the same every time, so a rebuild gives the same file.
sox -R -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 0.04 sine 1600 fade q 0.002 0.04 0.036 vol 0.5
sox -R -n -r 22050 -c 1 -b 16 "$work/noise.wav" synth 0.04 pinknoise fade q 0.001 0.04 0.038 vol 0.12
sox -R -m "$work/tone.wav" "$work/noise.wav" "$work/click.wav"
oggenc --quiet --quality=4 --serial=16 --output="$target/Click.ogg" "$work/click.wav"
printf 'interface: %d pictures and the click sound in %s\n' "$(ls "$target"/*.png | wc -l)" "$target"
