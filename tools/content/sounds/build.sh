#!/usr/bin/env bash
# Rebuilds the effects (Resources/Sounds), music loops (Resources/Music) and spoken announcements
# (Resources/Speech) from the synthesiser and scores in this folder. Needs python3, sox, espeak-ng
# and vorbis-tools (bash tools/install-deps.sh --content).
set -euo pipefail
cd "$(dirname "$0")"
# No byte-code cache is left in the source folder.
export PYTHONDONTWRITEBYTECODE=1
exec python3 build.py
