#!/usr/bin/env bash
# Draws the numbered pictures (all but the card faces) into Resources/ from make_pictures.py.
# Needs python3, rsvg-convert (librsvg2-bin), ImageMagick and the DejaVu fonts.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
cd "$(dirname "$0")/../../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 tools/content/pictures/make_pictures.py . "$work"
