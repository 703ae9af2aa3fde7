#!/usr/bin/env bash
# Renders the interface typefaces Resources/Interface/Salsa28.tf and Salsa64.tf from the DejaVu fonts
# with tools/make_typeface (FreeType), then the typeface sheet tools/content/typeface-sheet.png of every
# glyph of both. Builds the two tools in the release build folder; needs the DejaVu fonts
# (fonts-dejavu-core) and FreeType (libfreetype-dev). Resources/Interface/FONTS.txt says what is covered.
set -euo pipefail
cd "$(dirname "$0")/../../.."
fonts=/usr/share/fonts/truetype/dejavu
target=Resources/Interface
cmake --preset release >/dev/null
cmake --build --preset release --target make_typeface typeface_sheet -- -j4 >/dev/null
build/release/tools/make_typeface "$fonts/DejaVuSans.ttf" 28 "$target/Salsa28.tf" Salsa28
build/release/tools/make_typeface "$fonts/DejaVuSans-Bold.ttf" 64 "$target/Salsa64.tf" Salsa64 --coloured
build/release/tools/typeface_sheet tools/content/typeface-sheet.png "$target/Salsa28.tf" "$target/Salsa64.tf"
