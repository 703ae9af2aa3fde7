#!/usr/bin/env bash
# Draws the card faces, the card back and the card overlays into Resources/Cards/, then the contact
# sheet tools/content/contact-sheet.png of every card and numbered picture (so it runs after the
# picture builder). Needs python3, rsvg-convert (librsvg2-bin), ImageMagick and the DejaVu fonts.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
cd "$(dirname "$0")/../../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 tools/content/cards/make_cards.py . "$work/cards"
python3 tools/content/cards/contact_sheet.py . "$work/sheet"
