#!/usr/bin/env bash
# Rebuilds every generated file of the data tree under Resources/ from the sources in tools/content/.
# The generated files are committed, so running the program never needs this; it needs the content
# tools that `bash tools/install-deps.sh --content` installs.
# Each part is a folder with a build.sh of its own; they run in a fixed order because the contact
# sheet shows what the picture and card builders made.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh --content
start=$(date +%s)
for part in pictures cards sounds interface typefaces data; do
  script="tools/content/$part/build.sh"
  [ -f "$script" ] || continue
  printf '== content: %s\n' "$part"
  bash "$script"
done
printf '== content rebuilt in %d s\n' "$(( $(date +%s) - start ))"
