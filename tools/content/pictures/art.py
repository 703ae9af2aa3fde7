"""Shared drawing kit of the picture and card builders.

Everything here writes SVG text. The emblems are drawn by hand as paths in a 100 x 100 box and placed
with emblem(name, x, y, size, ...); the card builder and the picture builder use the same ones, so a set
badge shows the same crown or shield as the cards of its set.

Sections: colours, SVG document and rendering, small shapes (star, laurel), emblems by name.
"""

import math
import os
import subprocess

# ---------------------------------------------------------------------------------------------- colours
INK = "#241c12"        # dark outline and text ink
IVORY = "#fbf5e6"      # card paper, light fills
GOLD = "#e0b43a"
GOLD_DARK = "#8a6410"

# Set colours: the badge, the card frame and the medallion of every card of a set share them.
SET_COLOURS = {
    "RedKings": ("#c8352a", "#7c1610"),
    "GreenKings": ("#2f9a52", "#14532a"),
    "BlueKings": ("#2f6fd0", "#153a7a"),
    "GoldenOfficers": ("#e2ad22", "#8a5f08"),
}
# Cards outside the four sets are coloured by kind, in quieter tones than the sets.
KIND_COLOURS = {
    "Hero": ("#8048b0", "#3f1c62"),
    "Officer": ("#5b6f80", "#29394a"),
    "King": ("#4c4856", "#1c1a22"),
    "Soldier": ("#8a6a48", "#45321e"),
    "Joker": ("#3a3a46", "#15151c"),
}


def mix(a, b, t):
    """Mixes two #rrggbb colours, t = 0 gives a, t = 1 gives b."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


# ------------------------------------------------------------------------------ SVG document, rendering
FONT_SANS = "DejaVu Sans"
FONT_SERIF = "DejaVu Serif"

CONVERT = "/usr/bin/convert"  # ImageMagick itself, never a wrapper earlier on the PATH


def svg(width, height, body, defs=""):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
        "<defs>%s</defs>\n%s\n</svg>\n" % (width, height, width, height, defs, body)
    )


def render(svg_text, out_png, width, height, work_dir):
    """Renders SVG text to an RGBA PNG of exactly width x height and packs it small.

    Every picture keeps an alpha channel: the client's decoder treats pure black as transparent in a
    picture without one."""
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    base = os.path.splitext(os.path.basename(out_png))[0]
    src = os.path.join(work_dir, base + ".svg")
    raw = os.path.join(work_dir, base + ".raw.png")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", raw, src],
                   check=True)
    pack_png(raw, out_png)


def pack_png(raw, out_png):
    """Writes raw as a small RGBA PNG: no metadata, best zlib level, adaptive filters."""
    subprocess.run([CONVERT, raw, "-strip", "-define", "png:exclude-chunks=date,time",
                    "-define", "png:compression-level=9", "-define", "png:compression-strategy=1",
                    "-define", "png:compression-filter=5", "PNG32:" + out_png], check=True)


# ------------------------------------------------------------------------------------------ small shapes
def star_path(cx, cy, r, inner=0.42, points=5, rotate=-90):
    pts = []
    for k in range(points * 2):
        rr = r if k % 2 == 0 else r * inner
        a = math.radians(rotate + k * 180.0 / points)
        pts.append("%.2f,%.2f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


def laurel(cx, cy, r, fill, stroke, leaves=7, leaf=9.0, sweep=120.0, width=1.2):
    """Two laurel branches rising from the bottom along a circle of radius r, open at the top."""
    out = []
    for side in (-1, 1):
        # Stem along the arc.
        a0 = math.radians(90)
        a1 = math.radians(90 + side * sweep)
        out.append('<path d="M%.2f,%.2f A%.2f,%.2f 0 0 %d %.2f,%.2f" fill="none" stroke="%s" '
                   'stroke-width="%.2f" stroke-linecap="round"/>' % (
                       cx + r * math.cos(a0), cy + r * math.sin(a0), r, r, 1 if side > 0 else 0,
                       cx + r * math.cos(a1), cy + r * math.sin(a1), stroke, width * 1.4))
        for k in range(leaves):
            t = (k + 0.6) / leaves
            a = math.radians(90 + side * sweep * t)
            px, py = cx + r * math.cos(a), cy + r * math.sin(a)
            tangent = math.degrees(a) + (90 if side > 0 else -90)
            size = leaf * (1.0 - 0.35 * t)
            for off in (-1, 1):
                # A leaf pair: one outside, one inside the arc, both leaning towards the tip.
                lean = tangent + off * 38 * side
                lx = px + off * size * 0.45 * math.cos(a)
                ly = py + off * size * 0.45 * math.sin(a)
                out.append('<ellipse cx="0" cy="0" rx="%.2f" ry="%.2f" fill="%s" stroke="%s" '
                           'stroke-width="%.2f" transform="translate(%.2f,%.2f) rotate(%.1f)"/>' % (
                               size * 0.62, size * 0.26, fill, stroke, width * 0.7, lx, ly, lean))
    return "\n".join(out)


# ------------------------------------------------------------------------------------------------ emblems
# Each emblem is drawn in a 100 x 100 box: fill is the main colour, line the outline, accent the detail.
def _crown(fill, line, accent):
    return f"""
<path d="M14,70 L8,30 L31,50 L50,18 L69,50 L92,30 L86,70 Z" fill="{fill}" stroke="{line}"
 stroke-width="4" stroke-linejoin="round"/>
<rect x="12" y="68" width="76" height="16" rx="3" fill="{fill}" stroke="{line}" stroke-width="4"/>
<circle cx="8" cy="28" r="6" fill="{fill}" stroke="{line}" stroke-width="3.5"/>
<circle cx="50" cy="15" r="6.5" fill="{fill}" stroke="{line}" stroke-width="3.5"/>
<circle cx="92" cy="28" r="6" fill="{fill}" stroke="{line}" stroke-width="3.5"/>
<circle cx="30" cy="76" r="4" fill="{accent}"/>
<path d="M50,70 L55,76 L50,82 L45,76 Z" fill="{accent}"/>
<circle cx="70" cy="76" r="4" fill="{accent}"/>
<path d="M50,36 L54,48 L50,60 L46,48 Z" fill="{accent}"/>
"""


def _shield(fill, line, accent):
    return f"""
<path d="M50,6 C62,13 76,15 90,13 L90,46 C90,70 73,85 50,95 C27,85 10,70 10,46 L10,13 C24,15 38,13 50,6 Z"
 fill="{fill}" stroke="{line}" stroke-width="4.5" stroke-linejoin="round"/>
<path d="M24,40 L50,56 L76,40" fill="none" stroke="{accent}" stroke-width="8" stroke-linejoin="miter"
 stroke-linecap="butt"/>
<path d="M24,58 L50,74 L76,58" fill="none" stroke="{accent}" stroke-width="8" stroke-linejoin="miter"
 stroke-linecap="butt"/>
<path d="{star_path(50, 27, 9)}" fill="{accent}"/>
"""


def _sword(fill, line, accent):
    return f"""
<path d="M50,3 L59,16 L59,64 L41,64 L41,16 Z" fill="{fill}" stroke="{line}" stroke-width="3.5"
 stroke-linejoin="round"/>
<path d="M50,12 L50,62" stroke="{line}" stroke-width="1.6" opacity="0.55"/>
<path d="M26,64 Q50,58 74,64 L74,72 Q50,66 26,72 Z" fill="{accent}" stroke="{line}" stroke-width="3.5"
 stroke-linejoin="round"/>
<rect x="45" y="71" width="10" height="16" rx="2" fill="{accent}" stroke="{line}" stroke-width="3"/>
<circle cx="50" cy="91" r="6" fill="{accent}" stroke="{line}" stroke-width="3"/>
"""


def _hero(fill, line, accent):
    return laurel(50, 50, 40, accent, line, leaves=6, leaf=15, sweep=130, width=2.4) + \
        '<g transform="translate(50,50) scale(0.8) translate(-50,-50)">' + _sword(fill, line, accent) + "</g>"


def _spear(line, fill):
    return f"""
<path d="M50,96 L50,24" stroke="{line}" stroke-width="9" stroke-linecap="round"/>
<path d="M50,96 L50,24" stroke="{fill}" stroke-width="3.5" stroke-linecap="round"/>
<path d="M50,2 C58,12 59,22 50,32 C41,22 42,12 50,2 Z" fill="{fill}" stroke="{line}" stroke-width="3.5"
 stroke-linejoin="round"/>
<path d="M42,34 L58,34" stroke="{line}" stroke-width="6" stroke-linecap="round"/>
"""


def _soldier(fill, line, accent):
    # A crested helmet seen from the side, facing right, with the T-shaped opening of its face guard.
    return f"""
<path d="M20,46 C12,20 34,2 60,4 C78,6 92,16 96,34 C86,24 72,20 58,21 C42,22 30,32 28,48 Z" fill="{accent}"
 stroke="{line}" stroke-width="3.5" stroke-linejoin="round"/>
<path d="M24,50 C22,30 38,19 56,19 C74,19 86,30 86,48 L86,62 L70,62 L66,68 L66,80 L74,88 L74,95 L32,95
 C26,82 24,68 24,50 Z" fill="{fill}" stroke="{line}" stroke-width="4" stroke-linejoin="round"/>
<path d="M56,44 L86,44 L86,53 L68,53 L64,58 L64,92" fill="none" stroke="{line}" stroke-width="4.5"
 stroke-linejoin="round" stroke-linecap="round"/>
<path d="M30,60 C34,72 38,80 46,86" fill="none" stroke="{line}" stroke-width="2.5" opacity="0.5"/>
<path d="M40,28 C46,24 56,23 64,25" fill="none" stroke="{line}" stroke-width="2.5" opacity="0.45"/>
"""


def _joker(fill, line, accent):
    return f"""
<path d="M22,70 C18,52 12,38 6,22 C24,28 38,42 44,64 Z" fill="{accent}" stroke="{line}" stroke-width="3.5"
 stroke-linejoin="round"/>
<path d="M78,70 C82,52 88,38 94,22 C76,28 62,42 56,64 Z" fill="#2f9a52" stroke="{line}" stroke-width="3.5"
 stroke-linejoin="round"/>
<path d="M34,68 C38,46 44,28 50,8 C56,28 62,46 66,68 Z" fill="{fill}" stroke="{line}" stroke-width="3.5"
 stroke-linejoin="round"/>
<path d="M18,66 Q50,80 82,66 L84,82 Q50,96 16,82 Z" fill="{GOLD}" stroke="{line}" stroke-width="3.5"
 stroke-linejoin="round"/>
<circle cx="6" cy="21" r="6" fill="{GOLD}" stroke="{line}" stroke-width="3"/>
<circle cx="50" cy="8" r="6" fill="{GOLD}" stroke="{line}" stroke-width="3"/>
<circle cx="94" cy="21" r="6" fill="{GOLD}" stroke="{line}" stroke-width="3"/>
<circle cx="33" cy="81" r="3.5" fill="{line}"/><circle cx="50" cy="84" r="3.5" fill="{line}"/>
<circle cx="67" cy="81" r="3.5" fill="{line}"/>
"""


def _bolt(fill, line, accent):
    return f"""
<path d="M58,4 L22,56 L46,56 L38,96 L80,38 L54,38 Z" fill="{fill}" stroke="{line}" stroke-width="4"
 stroke-linejoin="round"/>
"""


def _target(fill, line, accent):
    return f"""
<circle cx="46" cy="54" r="40" fill="{fill}" stroke="{line}" stroke-width="4"/>
<circle cx="46" cy="54" r="27" fill="{accent}" stroke="{line}" stroke-width="3"/>
<circle cx="46" cy="54" r="14" fill="{fill}" stroke="{line}" stroke-width="3"/>
<circle cx="46" cy="54" r="4" fill="{line}"/>
<path d="M46,54 L90,10" stroke="{line}" stroke-width="5" stroke-linecap="round"/>
<path d="M80,4 L96,4 L96,20 L86,14 Z M74,10 L90,26" fill="{accent}" stroke="{line}" stroke-width="3"
 stroke-linejoin="round"/>
"""


def _two_cards(fill, line, accent):
    return f"""
<g transform="rotate(-14 40 56)"><rect x="14" y="18" width="46" height="68" rx="6" fill="{accent}"
 stroke="{line}" stroke-width="4"/><path d="{star_path(37, 52, 12)}" fill="{line}" opacity="0.55"/></g>
<g transform="rotate(12 62 52)"><rect x="40" y="14" width="46" height="68" rx="6" fill="{fill}"
 stroke="{line}" stroke-width="4"/><path d="{star_path(63, 48, 13)}" fill="{line}"/></g>
"""


def _swords(fill, line, accent):
    s = '<g transform="translate(50,50) scale(0.92) translate(-50,-50)">' + _sword(fill, line, accent) + "</g>"
    return f'<g transform="rotate(-40 50 52)">{s}</g><g transform="rotate(40 50 52)">{s}</g>'


def _five_heroes(fill, line, accent):
    stars = "".join('<path d="%s" fill="%s" stroke="%s" stroke-width="2.2" stroke-linejoin="round"/>' % (
        star_path(50 + 38 * math.cos(math.radians(a)), 52 + 38 * math.sin(math.radians(a)), 11), fill, line)
        for a in (-90 - 2 * 44, -90 - 44, -90, -90 + 44, -90 + 88))
    return ('<g transform="translate(50,58) scale(0.62) translate(-50,-50)">' + _sword(fill, line, accent) +
            "</g>" + stars)


EMBLEMS = {
    "King": _crown,
    "Officer": _shield,
    "Hero": _hero,
    "Soldier": _soldier,
    "Joker": _joker,
    "Sword": _sword,
    "Bolt": _bolt,
    "Target": _target,
    "TwoCards": _two_cards,
    "Swords": _swords,
    "FiveHeroes": _five_heroes,
}


def emblem(name, x, y, size, fill, line=INK, accent=GOLD, extra=""):
    """The emblem name drawn into the square (x, y, size, size)."""
    k = size / 100.0
    return '<g transform="translate(%.2f,%.2f) scale(%.4f)" %s>%s</g>' % (
        x, y, k, extra, EMBLEMS[name](fill, line, accent))
