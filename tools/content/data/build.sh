#!/usr/bin/env bash
# The text data of the tree: makes the two language files from texts.txt and checks the hand-written
# card and mission data (Resources/Cards/Cards.xml, Missions.xml). Needs python3 only.
set -euo pipefail
cd "$(dirname "$0")/../../.."
python3 tools/content/data/build_texts.py
python3 tools/content/data/check_cards.py
