#!/usr/bin/env python3
"""Puts every card face and every numbered picture side by side into tools/content/contact-sheet.png,
so a reviewer sees the whole look at a glance. Not shipped.

The numbered pictures are shown at their own size (shrunk only when larger than a tile) with their
slot number; the nine-slice frames are shown once more stretched to a typical size with their
borders kept, the way the client draws them.

Usage: contact_sheet.py <repository root> <work folder>
"""

import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
import art  # noqa: E402
from make_cards import CARDS  # noqa: E402

CONVERT = art.CONVERT
MONTAGE = "/usr/bin/montage"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SHEET_BG = "#3b5a48"

# Slot, file below Resources/, and for nine-slice pictures (top, right, bottom, left) and a sample size.
SLOTS = [
    (0, "Halvenmark.png", None), (1, "Cards/Deck.png", None), (3, "Background.png", (36, 10, 10, 10, 400, 180)),
    (4, "Cards/Highlight.png", None), (5, "Cards/Down.png", None), (6, "Cards/Up.png", None),
    (7, "DeathKiss.png", None), (8, "DeathKissRed.png", None), (9, "Border.png", (4, 4, 4, 4, 120, 80)),
    (10, "BorderLight.png", (6, 6, 6, 6, 120, 80)), (11, "Info2.png", (16, 16, 20, 20, 70, 44)),
    (12, "Attack.png", None), (13, "Cards/Tip.png", None), (14, "Interface/Input.png", (20, 20, 20, 20, 110, 59)),
    (15, "Sets/RedKings.png", None), (16, "Sets/GreenKings.png", None), (17, "Sets/BlueKings.png", None),
    (18, "Sets/GoldenOfficers.png", None), (19, "Sets/OfficerPower.png", None), (20, "Sets/FiveHeroes.png", None),
    (21, "Sets/DoubleChance.png", None), (22, "Sets/Mission.png", None), (23, "Light.png", None),
    (24, "Interface/Close.png", None), (25, "Interface/Minimize.png", None), (26, "Interface/Options.png", None),
    (27, "Interface/Leave.png", None), (28, "Logo2.png", None),
    (29, "Interface/ToolTipL.png", (20, 24, 36, 36, 200, 70)), (30, "Interface/ToolTipR.png", (20, 40, 36, 20, 200, 70)),
    (31, "Loading.png", None), (32, "Banner1.png", (32, 0, 32, 0, 420, 110)),
    (33, "Banner2.png", (64, 0, 64, 0, 420, 240)),
]


def run(*args):
    subprocess.run(list(args), check=True)


def crop(src, x, y, w, h, out):
    run(CONVERT, src, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", out)


def nine_slice(src, borders, width, height, out, work):
    """Stretches src to width x height keeping its borders at their own size, as the client does."""
    top, right, bottom, left = borders
    info = subprocess.run(["identify", "-format", "%w %h", src], check=True, capture_output=True, text=True)
    sw, sh = map(int, info.stdout.split())
    cols = [(0, left, left), (left, sw - left - right, width - left - right), (sw - right, right, right)]
    rows = [(0, top, top), (top, sh - top - bottom, height - top - bottom), (sh - bottom, bottom, bottom)]
    row_files = []
    for r, (sy, shh, dh) in enumerate(rows):
        if shh <= 0 or dh <= 0:
            continue
        cells = []
        for c, (sx, sww, dw) in enumerate(cols):
            if sww <= 0 or dw <= 0:
                continue
            cell = os.path.join(work, "cell_%d_%d.png" % (r, c))
            run(CONVERT, src, "-crop", "%dx%d+%d+%d" % (sww, shh, sx, sy), "+repage",
                "-resize", "%dx%d!" % (dw, dh), cell)
            cells.append(cell)
        row = os.path.join(work, "row_%d.png" % r)
        run(CONVERT, "-background", "none", *cells, "+append", row)
        row_files.append(row)
    run(CONVERT, "-background", "none", *row_files, "-append", out)


class Canvas:
    """One ImageMagick command that lays pictures on a window-sized background, each by its centre
    (or by a corner) at a given size, the way the client places its graphics."""

    def __init__(self, base):
        self.args = [base]

    def put(self, path, x, y, w, h, origin=(0.5, 0.5), rotate=0.0):
        part = ["(", path, "-resize", "%dx%d!" % (round(w), round(h))]
        if rotate:
            part += ["-background", "none", "-rotate", "%.2f" % rotate]
            a = math.radians(rotate)
            w, h = abs(w * math.cos(a)) + abs(h * math.sin(a)), abs(w * math.sin(a)) + abs(h * math.cos(a))
        part += [")", "-geometry", "%+d%+d" % (round(x - w * origin[0]), round(y - h * origin[1])), "-composite"]
        self.args += part

    def text(self, x, y, size, colour, text, work, font=FONT, stroke=None, centre=False):
        """A text placed by its top-left corner, or by its centre when centre is set."""
        out = os.path.join(work, "text_%d.png" % len(self.args))
        args = [CONVERT, "-background", "none", "-font", font, "-pointsize", str(size), "-fill", colour]
        if stroke:
            args += ["-stroke", stroke, "-strokewidth", "2"]
        run(*args, "label:" + text, out)
        info = subprocess.run(["identify", "-format", "%w %h", out], check=True, capture_output=True, text=True)
        w, h = map(int, info.stdout.split())
        self.put(out, x, y, w, h, origin=(0.5, 0.5) if centre else (0, 0))

    def save(self, out):
        run(CONVERT, *self.args, out)


def mock_screens(res, work):
    """The main menu and a match at 1600 x 900 (scale 1), drawn with the shipped pictures at the
    places and sizes the client gives them, to judge how they look together."""
    card = lambda name: os.path.join(res, "Cards", name + ".png")  # noqa: E731
    pic = lambda name: os.path.join(res, name)  # noqa: E731
    W, H, top = 1600, 875, 25
    bg = os.path.join(work, "mock_bg.png")
    nine_slice(pic("Background.png"), (36, 10, 10, 10), 1600, 900, bg, work)

    def strip(c):
        c.text(10, 5, 13, "#000000", "Quorvel", work)
        for k, name in enumerate(("Leave", "Options", "Minimize", "Close")):
            c.put(pic("Interface/%s.png" % name), 1500 + 26 * k, 12, 22, 22)

    menu = Canvas(bg)
    strip(menu)
    menu.put(pic("Logo2.png"), 0.65 * W, top + 0.3 * H, 600, 250)
    for i in range(-6, 7):
        name = CARDS[(i + 6) * 3][0]
        a = math.radians(5 * i)
        menu.put(card(name), W * (0.65 + 0.3 * math.sin(a)), top + H * (1 - 0.3 * math.cos(a)), 120, 165,
                 rotate=5 * i)
    menu.put(pic("Halvenmark.png"), 1590, 890, 128, 40, origin=(1, 1))
    menu_png = os.path.join(work, "mock_menu.png")
    menu.save(menu_png)

    match = Canvas(bg)
    strip(match)
    cw, ch, g = 72, 108, 12
    size = (cw + 2 * g, ch + 2 * g)
    draw_x, draw_y = 812, 462.5
    match.put(card("Deck"), draw_x, draw_y, *size)
    # Table: a death kiss of three 7s on stack 1, single cards elsewhere.
    for k, name in enumerate(("7", "7K", "7O")):
        match.put(card(name), 656 + 30 * k, 378.5, *size)
    match.put(pic("DeathKiss.png"), 656 - 36 + 66, 378.5, 156, 132)
    match.put(pic("DeathKissRed.png"), 656 - 36 + 66, 378.5, 156, 132)
    for (x, y), name in zip(((656, 546.5), (944, 378.5), (944, 546.5), (512, 378.5), (1088, 546.5)),
                            ("12H", "4O", "xx", "5K", "9Oxx")):
        match.put(card(name), x, y, *size)
    # Hands: the opponent's backs at the top, ours at the bottom with one card lifted and lit.
    for k in range(7):
        match.put(card("Deck"), 590 + 72 * k, 133, *size)
    for k, name in enumerate(("1H", "3K", "4", "6O", "8", "11xx", "12K")):
        lift = -20 if k == 2 else 0
        match.put(card(name), 590 + 72 * k, 792 + lift, *size)
        if k == 2:
            match.put(card("Highlight"), 590 + 72 * k, 792 + lift, *size)
    match.put(card("Tip"), 590 + 72 * 5, 792, *size)
    # Our panel row: badge backgrounds, the set badges (two won, one almost, the rest faint), scores.
    ax, ay = 554, 684
    for k, name in enumerate(("RedKings", "GreenKings", "BlueKings", "GoldenOfficers", "OfficerPower",
                              "FiveHeroes", "DoubleChance", "Mission")):
        match.put(pic("Interface/Input.png"), ax + 50 * k, ay, 59, 59)
        faint = os.path.join(work, "faint_%s.png" % name)
        alpha = 1.0 if k in (1, 3) else 0.25
        run(CONVERT, pic("Sets/%s.png" % name), "-channel", "A", "-evaluate", "multiply", str(alpha), "+channel",
            faint)
        match.put(faint, ax + 50 * k, ay, 32, 32)
    for x, w in ((ax + 410, 79), (ax + 485, 89)):
        box = os.path.join(work, "box_%d.png" % w)
        nine_slice(pic("Interface/Input.png"), (20, 20, 20, 20), w, 59, box, work)
        match.put(box, x, ay, w, 59)
    match.text(ax + 410, ay, 18, "#E0E0E0", "8/7", work, centre=True)
    badge = os.path.join(work, "badge.png")
    nine_slice(pic("Info2.png"), (16, 16, 20, 20), 44, 36, badge, work)
    match.put(badge, ax + 50 + 10, ay - 20, 44, 36)
    match.text(ax + 60, ay - 24, 14, "#000000", "+3", work, centre=True)
    # A hint bubble pointing at our hand.
    bubble = os.path.join(work, "bubble.png")
    nine_slice(pic("Interface/ToolTipL.png"), (20, 24, 36, 36), 150, 58, bubble, work)
    match.put(bubble, 590 - 23, 738 + 15, 150, 58, origin=(0, 1))
    match.text(590 - 7, 738 - 14 - 18, 15, "#E0E0E0", "hand cards", work)
    # The banner of a won set with its three cards.
    b1 = os.path.join(work, "b1.png")
    b2 = os.path.join(work, "b2.png")
    nine_slice(pic("Banner1.png"), (32, 0, 32, 0), 800, 110, b1, work)
    nine_slice(pic("Banner2.png"), (64, 0, 64, 0), 1200, 290, b2, work)
    match.put(b1, 800, 462 - 0.13 * H, 800, 110)
    match.put(b2, 800, 462 + 0.05 * H, 1200, 290)
    match.text(800, 462 - 0.13 * H, 44, "#f0c24a", "green kings", work, font=FONT_BOLD, stroke="#241c12",
               centre=True)
    for k, name in enumerate(("4K", "5K", "7K")):
        match.put(card(name), 800 + (k - 1) * 150, 462 + 0.05 * H, 144, 198)
    match_png = os.path.join(work, "mock_match.png")
    match.save(match_png)
    both = os.path.join(work, "mocks.png")
    run(CONVERT, menu_png, "-resize", "1290x", match_png, "-resize", "1290x", "-background", SHEET_BG,
        "-splice", "10x0", "+append", both)
    return both


def main():
    root, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    res = os.path.join(root, "Resources")
    label = ["-font", FONT, "-pointsize", "13", "-fill", "#f0ead8", "-background", SHEET_BG]

    cards = []
    for name, *_ in CARDS:
        cards += ["-label", name, os.path.join(res, "Cards", name + ".png")]
    card_sheet = os.path.join(work, "cards.png")
    run(MONTAGE, *label, *cards, "-tile", "13x", "-geometry", "+4+4", card_sheet)

    tiles = []
    for slot, path, nine in SLOTS:
        tiles += ["-label", "%d %s" % (slot, path), os.path.join(res, path)]
    tile_sheet = os.path.join(work, "slots.png")
    run(MONTAGE, *label, *tiles, "-tile", "9x", "-geometry", "200x200>+6+6", tile_sheet)

    stretched = []
    for slot, path, nine in SLOTS:
        if nine:
            out = os.path.join(work, "nine_%d.png" % slot)
            nine_slice(os.path.join(res, path), nine[:4], nine[4], nine[5], out, work)
            stretched += ["-label", "%d at %dx%d" % (slot, nine[4], nine[5]), out]
    nine_sheet = os.path.join(work, "nine.png")
    run(MONTAGE, *label, *stretched, "-tile", "6x", "-geometry", "420x240>+10+10", nine_sheet)

    mocks = mock_screens(res, work)

    out = os.path.join(root, "tools", "content", "contact-sheet.png")
    run(CONVERT, "-background", SHEET_BG, card_sheet, tile_sheet, nine_sheet, mocks, "-gravity", "center", "-append",
        "-depth", "8", "+dither", "-colors", "256", "-strip", "-define", "png:exclude-chunks=date,time", "-define",
        "png:compression-level=9", "PNG8:" + out)


if __name__ == "__main__":
    main()
