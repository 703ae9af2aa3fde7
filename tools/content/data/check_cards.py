#!/usr/bin/env python3
"""Checks the hand-written card and mission data before it ships: every card names its picture after
itself, the deck holds 50 copies, every mission names 2 to 4 cards that exist and has an integer
factor of at least 1. (The manifest test checks the whole deck card by card.)"""
import os
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
cards = ET.parse(os.path.join(ROOT, "Resources", "Cards", "Cards.xml")).getroot()
missions = ET.parse(os.path.join(ROOT, "Resources", "Cards", "Missions.xml")).getroot()
for language in ("English.xml", "German.xml"):  # well-formed, as written by build_texts.py
    ET.parse(os.path.join(ROOT, "Resources", "Languages", language))
problems = []
names = [c.get("Name") for c in cards]
if len(set(names)) != len(names):
    problems.append("a card name stands twice")
copies = 0
for c in cards:
    name = c.get("Name")
    if c.get("Image") != f"{name}.png":
        problems.append(f"card {name}: Image is {c.get('Image')!r}, expected {name}.png")
    copies += int(c.get("Count", "1"))
if (len(names), copies) != (39, 50):
    problems.append(f"{len(names)} cards with {copies} copies, expected 39 with 50")
for i, m in enumerate(missions, 1):
    factor = m.get("Factor", "")
    if not factor.isdigit() or int(factor) < 1:
        problems.append(f"mission {i}: Factor {factor!r} is not a whole number of at least 1")
    wanted = [c.get("Name") for c in m]
    if not 2 <= len(wanted) <= 4:
        problems.append(f"mission {i}: {len(wanted)} cards")
    problems += [f"mission {i}: no card {n!r}" for n in wanted if n not in names]
if problems:
    sys.exit("\n".join(problems))
print(f"card data: {len(names)} cards, {copies} copies, {len(missions)} missions")
