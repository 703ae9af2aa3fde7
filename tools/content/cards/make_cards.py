#!/usr/bin/env python3
"""Draws every card face, the card back and the four card overlays into Resources/Cards/.

Each picture is the 72 x 108 card with a 12-pixel transparent margin on every side, drawn at twice
that size: 192 x 264 pixels with the card body at (24, 24, 144, 216). The client sizes the picture to
the card plus its margins, so the margin is where the highlight glow and the tutorial ring shine.

Layout of a face (body coordinates): the Number and a small kind sign in the top-left corner (the part
that stays visible when table cards overlap, 60 px at this size), a medallion with the kind's emblem
in the middle coloured by the card's set (or, outside the sets, by its kind), stars for a Valence above
one, and the Number once more upside down in the bottom-right corner.

Usage: make_cards.py <repository root> <work folder>
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
import art  # noqa: E402
from art import INK, IVORY, GOLD, GOLD_DARK, emblem, mix, star_path  # noqa: E402

W, H = 192, 264          # picture size
M = 24                   # margin
CW, CH = 144, 216        # card body
R = 11                   # corner radius of the body

# Name, Number, Type, Set, Valence: the deck's card definitions in deck order.
CARDS = [
    ("1H", 1, "Hero", None, 1), ("1K", 1, "King", "RedKings", 1), ("1", 1, "Soldier", None, 1),
    ("2O", 2, "Officer", "GoldenOfficers", 1), ("2K", 2, "King", "RedKings", 1), ("2", 2, "Soldier", None, 1),
    ("3H", 3, "Hero", None, 1), ("3K", 3, "King", "RedKings", 1), ("3", 3, "Soldier", None, 1),
    ("4O", 4, "Officer", "GoldenOfficers", 1), ("4K", 4, "King", "GreenKings", 1), ("4", 4, "Soldier", None, 1),
    ("5O", 5, "Officer", None, 1), ("5K", 5, "King", "GreenKings", 1), ("5", 5, "Soldier", None, 1),
    ("6O", 6, "Officer", None, 1), ("6K", 6, "King", "BlueKings", 1), ("6", 6, "Soldier", None, 1),
    ("7O", 7, "Officer", None, 1), ("7K", 7, "King", "GreenKings", 1), ("7", 7, "Soldier", None, 1),
    ("8H", 8, "Hero", None, 1), ("8O", 8, "Officer", "GoldenOfficers", 1), ("8", 8, "Soldier", None, 1),
    ("9Oxx", 9, "Officer", None, 2), ("9K", 9, "King", "BlueKings", 1), ("9", 9, "Soldier", None, 1),
    ("10O", 10, "Officer", None, 1), ("10K", 10, "King", "BlueKings", 1), ("10", 10, "Soldier", None, 1),
    ("11H", 11, "Hero", None, 1), ("11xx", 11, "Soldier", None, 2), ("11", 11, "Soldier", None, 1),
    ("12H", 12, "Hero", None, 1), ("12O", 12, "Officer", None, 1), ("12K", 12, "King", None, 1),
    ("12xx", 12, "Soldier", None, 2), ("xx", 0, "Soldier", None, 2), ("xxx", 0, "Soldier", None, 3),
]


def card_colours(number, kind, card_set):
    if card_set:
        return art.SET_COLOURS[card_set]
    return art.KIND_COLOURS["Joker" if number == 0 else kind]


def body_defs(uid, light, dark, tint):
    # A set card's paper takes a wash of the set colour, so the set reads before the emblem does.
    top, bottom = "#fffbf0", "#efe3c6"
    if tint:
        top, bottom = mix(top, light, 0.16), mix(bottom, light, 0.3)
    return f"""
<linearGradient id="paper{uid}" x1="0" y1="0" x2="0.35" y2="1">
  <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>
<radialGradient id="medal{uid}" cx="0.4" cy="0.32" r="0.75">
  <stop offset="0" stop-color="{mix(light, '#ffffff', 0.28)}"/><stop offset="0.6" stop-color="{light}"/>
  <stop offset="1" stop-color="{dark}"/></radialGradient>
<linearGradient id="band{uid}" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{mix(light, '#ffffff', 0.15)}"/><stop offset="1" stop-color="{dark}"/></linearGradient>
<filter id="shadow{uid}" x="-20%" y="-20%" width="140%" height="140%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="1.6"/><feOffset dx="0" dy="1.5" result="b"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.45"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>
"""


def number_text(number, x, y, size, fill, anchor="middle", rotate=None):
    text = str(number)
    # Two digits are set condensed so "10" to "12" stay inside the visible strip of an overlapped card.
    family = art.FONT_SANS + " Condensed" if len(text) > 1 else art.FONT_SANS
    tr = ' transform="rotate(%d %.1f %.1f)"' % (rotate, x, y) if rotate else ""
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-weight="bold" font-size="{size}" '
            f'text-anchor="{anchor}" fill="{fill}" stroke="{IVORY}" stroke-width="0"{tr}>{text}</text>')


def face(name, number, kind, card_set, valence):
    uid = "c"
    light, dark = card_colours(number, kind, card_set)
    joker = number == 0
    emblem_name = "Joker" if joker else kind
    out = [f'<g transform="translate({M},{M})">']
    # Paper and the frame in the card's colour; a set card's frame is broad and bright.
    out.append(f'<rect x="1" y="1" width="{CW-2}" height="{CH-2}" rx="{R}" fill="url(#paper{uid})" '
               f'stroke="{INK}" stroke-width="2"/>')
    frame_w = 6 if card_set else 3
    out.append(f'<rect x="{5+frame_w/2}" y="{5+frame_w/2}" width="{CW-10-frame_w}" height="{CH-10-frame_w}" '
               f'rx="{R-4}" fill="none" stroke="{light}" stroke-width="{frame_w}"/>')
    if card_set:
        out.append(f'<rect x="{5+frame_w+2}" y="{5+frame_w+2}" width="{CW-14-2*frame_w}" '
                   f'height="{CH-14-2*frame_w}" rx="{R-7}" fill="none" stroke="{dark}" stroke-width="1.2" '
                   f'opacity="0.7"/>')
    # Medallion with the emblem.
    mx, my, mr = 72, 124, 46
    out.append(f'<circle cx="{mx}" cy="{my}" r="{mr+4}" fill="{GOLD}" stroke="{INK}" stroke-width="2" '
               f'filter="url(#shadow{uid})"/>')
    out.append(f'<circle cx="{mx}" cy="{my}" r="{mr}" fill="url(#medal{uid})" stroke="{GOLD_DARK}" '
               f'stroke-width="1.5"/>')
    if joker:
        # The joker's medallion is quartered in the four set colours: it stands for any card.
        cols = [art.SET_COLOURS[s][0] for s in ("RedKings", "GoldenOfficers", "GreenKings", "BlueKings")]
        for k, col in enumerate(cols):
            a0, a1 = math.radians(-90 + 90 * k), math.radians(0 + 90 * k)
            out.append('<path d="M%d,%d L%.2f,%.2f A%d,%d 0 0 1 %.2f,%.2f Z" fill="%s" opacity="0.85"/>' % (
                mx, my, mx + mr * math.cos(a0), my + mr * math.sin(a0), mr, mr,
                mx + mr * math.cos(a1), my + mr * math.sin(a1), col))
        out.append(f'<circle cx="{mx}" cy="{my}" r="{mr*0.72}" fill="{mix(light, "#000000", 0.1)}" '
                   f'opacity="0.9"/>')
    size = 66
    fill, accent = IVORY, GOLD
    if kind == "Officer":
        # The shield's chevrons in the card's own dark tone, gold ones would vanish on the golden set.
        accent = dark
    if joker:
        fill, accent = "#c8352a", "#8048b0"
    out.append(emblem(emblem_name, mx - size / 2, my - size / 2 - 1, size, fill, INK, accent,
                      f'filter="url(#shadow{uid})"'))
    # Corner index: Number and the small kind sign, inside the 60-px strip an overlap leaves visible.
    if joker:
        out.append(emblem("Joker", 9, 12, 38, "#c8352a", INK, "#8048b0"))
    else:
        out.append(number_text(number, 30 if number < 10 else 31, 46, 40 if number < 10 else 38, INK))
        # The hero's wreath is too fine at this size: its sign is the sword alone.
        sign = "Sword" if kind == "Hero" else emblem_name
        out.append(emblem(sign, 14, 53, 32, light, INK, GOLD if kind != "Officer" else IVORY))
    # Stars for a Valence above one, below the medallion.
    if valence > 1:
        n = valence
        step = 26
        x0 = mx - step * (n - 1) / 2
        for k in range(n):
            out.append(f'<path d="{star_path(x0 + k*step, 192, 11)}" fill="{GOLD}" stroke="{INK}" '
                       f'stroke-width="1.8" stroke-linejoin="round"/>')
    # The Number upside down in the opposite corner, smaller.
    if not joker:
        out.append(number_text(number, CW - 22, CH - 16, 24 if number < 10 else 22, dark, rotate=180))
    out.append("</g>")
    return art.svg(W, H, "\n".join(out), body_defs(uid, light, dark, card_set is not None))


def back():
    """The card back: a deep blue lattice with a gold rim and a crown-and-shield seal in the middle."""
    lattice = []
    for k in range(-12, 14):
        x = k * 16
        lattice.append(f'<path d="M{x},0 L{x+216},216" /><path d="M{x+216},0 L{x},216" />')
    body = f"""
<g transform="translate({M},{M})">
<rect x="1" y="1" width="{CW-2}" height="{CH-2}" rx="{R}" fill="#17305c" stroke="{INK}" stroke-width="2"/>
<clipPath id="inner"><rect x="11" y="11" width="{CW-22}" height="{CH-22}" rx="6"/></clipPath>
<rect x="11" y="11" width="{CW-22}" height="{CH-22}" rx="6" fill="url(#backfill)"/>
<g clip-path="url(#inner)" stroke="#5a7fc0" stroke-width="1.4" opacity="0.55">{''.join(lattice)}</g>
<rect x="6" y="6" width="{CW-12}" height="{CH-12}" rx="8" fill="none" stroke="{GOLD}" stroke-width="3"/>
<rect x="11" y="11" width="{CW-22}" height="{CH-22}" rx="6" fill="none" stroke="{GOLD}" stroke-width="1.2"/>
<ellipse cx="72" cy="108" rx="42" ry="56" fill="#0f2346" stroke="{GOLD}" stroke-width="3"/>
<ellipse cx="72" cy="108" rx="36" ry="50" fill="none" stroke="{GOLD}" stroke-width="1" opacity="0.7"/>
{emblem("Officer", 47, 90, 50, "#2f6fd0", INK, IVORY)}
{emblem("King", 50, 62, 44, GOLD, INK, "#c8352a")}
<path d="{star_path(72, 152, 6)}" fill="{GOLD}"/>
</g>"""
    defs = """<radialGradient id="backfill" cx="0.5" cy="0.5" r="0.7">
<stop offset="0" stop-color="#2a4f8f"/><stop offset="1" stop-color="#132849"/></radialGradient>"""
    return art.svg(W, H, body, defs)


def highlight():
    """Drawn additively over a card that can be played or matched: a warm glow around the edge and a
    faint sheen on the body."""
    body = f"""
<g transform="translate({M},{M})">
<rect x="-4" y="-4" width="{CW+8}" height="{CH+8}" rx="{R+4}" fill="none" stroke="#ffd060" stroke-width="10"
 filter="url(#glow)" opacity="0.95"/>
<rect x="0" y="0" width="{CW}" height="{CH}" rx="{R}" fill="none" stroke="#fff2b0" stroke-width="3"/>
<rect x="2" y="2" width="{CW-4}" height="{CH-4}" rx="{R-2}" fill="url(#sheen)"/>
</g>"""
    defs = """<filter id="glow" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="5"/></filter>
<linearGradient id="sheen" x1="0" y1="0" x2="0.6" y2="1"><stop offset="0" stop-color="#fff4c0" stop-opacity="0.12"/>
<stop offset="0.5" stop-color="#fff4c0" stop-opacity="0"/><stop offset="1" stop-color="#fff4c0" stop-opacity="0.06"/>
</linearGradient>"""
    return art.svg(W, H, body, defs)


def tip():
    """The tutorial's mark on a card it talks about: a bright orange ring in the margin with a pointer."""
    body = f"""
<g transform="translate({M},{M})">
<rect x="-7" y="-7" width="{CW+14}" height="{CH+14}" rx="{R+7}" fill="none" stroke="#ff8a00" stroke-width="9"
 filter="url(#glow)"/>
<rect x="-6" y="-6" width="{CW+12}" height="{CH+12}" rx="{R+6}" fill="none" stroke="#ffb020" stroke-width="5"/>
<rect x="-6" y="-6" width="{CW+12}" height="{CH+12}" rx="{R+6}" fill="none" stroke="#fff0b0" stroke-width="1.5"/>
</g>"""
    defs = """<filter id="glow" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="4"/></filter>"""
    return art.svg(W, H, body, defs)


def owner_mark(down):
    """Laid over a card in the mission and opening windows: whose card it is. Down (towards the local
    player at the bottom of the board) in green, up (the opponent at the top) in red."""
    colour, dark = ("#2f9a52", "#14532a") if down else ("#c8352a", "#7c1610")
    arrow = ("M-16,-30 L16,-30 L16,2 L32,2 L0,34 L-32,2 L-16,2 Z" if down
             else "M-16,30 L16,30 L16,-2 L32,-2 L0,-34 L-32,-2 L-16,-2 Z")
    body = f"""
<g transform="translate({M},{M})">
<rect x="1" y="1" width="{CW-2}" height="{CH-2}" rx="{R}" fill="{colour}" fill-opacity="0.22"
 stroke="{colour}" stroke-width="5"/>
<circle cx="{CW/2}" cy="{CH/2}" r="44" fill="{colour}" fill-opacity="0.88" stroke="{IVORY}" stroke-width="4"/>
<circle cx="{CW/2}" cy="{CH/2}" r="44" fill="none" stroke="{dark}" stroke-width="1.5"/>
<path d="{arrow}" transform="translate({CW/2},{CH/2})" fill="{IVORY}" stroke="{dark}" stroke-width="2.5"
 stroke-linejoin="round"/>
</g>"""
    return art.svg(W, H, body)


def main():
    root, work = sys.argv[1], sys.argv[2]
    out_dir = os.path.join(root, "Resources", "Cards")
    os.makedirs(work, exist_ok=True)
    jobs = [(name + ".png", face(name, number, kind, card_set, valence))
            for name, number, kind, card_set, valence in CARDS]
    jobs += [("Deck.png", back()), ("Highlight.png", highlight()), ("Tip.png", tip()),
             ("Down.png", owner_mark(True)), ("Up.png", owner_mark(False))]
    for file_name, text in jobs:
        art.render(text, os.path.join(out_dir, file_name), W, H, work)


if __name__ == "__main__":
    main()
