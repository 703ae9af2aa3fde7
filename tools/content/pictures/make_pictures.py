#!/usr/bin/env python3
"""Draws every numbered picture of the client (all but the card faces) into Resources/.

Pictures that the client stretches as nine-slice frames are drawn at their true size, because their
borders are counted in the picture's own pixels and drawn at that scale; each stays at least one pixel
larger than its two borders in both directions. Every other picture is sized by the client and is
drawn at about twice the size it usually shows at, so large windows stay sharp.

Sections: the logos, the table, frames and badges, set badges, symbols and icons, banners, bubbles.

Usage: make_pictures.py <repository root> <work folder>
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402
from art import INK, IVORY, GOLD, GOLD_DARK, emblem, mix, star_path, svg  # noqa: E402

# File (below Resources/), width, height, and the nine-slice borders (top, right, bottom, left) the
# client gives it, or None. The borders are only checked here; the client sets them itself.
PICTURES = {}


def picture(path, width, height, borders=None):
    def register(draw):
        PICTURES[path] = (width, height, borders, draw)
        return draw
    return register


# ----------------------------------------------------------------------------------------------- logos
@picture("Halvenmark.png", 512, 160)
def maker_logo(w, h):
    """The maker's mark: shown alone on the light grey loading screen and small in the bottom-right
    corner of the green table, so it sits on a plate of its own that reads on both."""
    body = f"""
<rect x="6" y="10" width="{w-12}" height="{h-16}" rx="26" fill="#000" opacity="0.25" filter="url(#soft)"/>
<rect x="4" y="4" width="{w-8}" height="{h-14}" rx="24" fill="url(#plate)" stroke="{GOLD}" stroke-width="4"/>
<rect x="12" y="12" width="{w-24}" height="{h-30}" rx="17" fill="none" stroke="{GOLD}" stroke-width="1.2"
 opacity="0.6"/>
<g transform="translate(82,73)">
  <circle r="50" fill="#0e151c" stroke="{GOLD}" stroke-width="3"/>
  <path d="M0,-46 A46,46 0 0 1 0,46 Z" fill="url(#goldfill)"/>
  <path d="M-30,22 L-10,-16 L2,4 L12,-10 L32,22 Z" fill="{IVORY}" stroke="{INK}" stroke-width="2.5"
   stroke-linejoin="round"/>
  <path d="M-10,-16 L-4,-5 L-10,-1 L-15,-7 Z" fill="#dfe6ee"/>
  <circle cx="-26" cy="-26" r="5" fill="{GOLD}"/>
</g>
<text x="322" y="88" text-anchor="middle" font-family="{art.FONT_SERIF}" font-weight="bold" font-size="35"
 letter-spacing="2"
 fill="url(#goldfill)" stroke="{INK}" stroke-width="1.2">HALVENMARK</text>
<path d="M162,106 L482,106" stroke="{GOLD}" stroke-width="1.5" opacity="0.7"/>
"""
    defs = f"""
<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2b3947"/>
<stop offset="1" stop-color="#141c24"/></linearGradient>
<linearGradient id="goldfill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff0b8"/>
<stop offset="0.5" stop-color="{GOLD}"/><stop offset="1" stop-color="#b07f14"/></linearGradient>
<filter id="soft" x="-10%" y="-10%" width="120%" height="130%"><feGaussianBlur stdDeviation="4"/></filter>"""
    return svg(w, h, body, defs)


@picture("Logo2.png", 960, 400)
def game_logo(w, h):
    """The game's name over the main menu, with a crown and two laurel branches."""
    cx = w / 2
    body = f"""
<g filter="url(#drop)">
{art.laurel(cx, 86, 84, "url(#goldfill)", INK, leaves=7, leaf=34, sweep=125, width=3)}
{emblem("King", cx - 60, 26, 120, "url(#goldfill)", INK, "#c8352a")}
<text x="{cx}" y="300" text-anchor="middle" font-family="{art.FONT_SERIF}" font-weight="bold" font-size="132"
 letter-spacing="8" fill="url(#goldfill)" stroke="{INK}" stroke-width="5" paint-order="stroke"
 stroke-linejoin="round">QUORVEL</text>
<path d="M{cx-250},334 L{cx+250},334" stroke="url(#rule)" stroke-width="5" stroke-linecap="round"/>
<path d="{star_path(cx, 334, 16)}" fill="{GOLD}" stroke="{INK}" stroke-width="2.5"/>
<path d="{star_path(cx - 270, 334, 9)}" fill="{GOLD}" stroke="{INK}" stroke-width="2"/>
<path d="{star_path(cx + 270, 334, 9)}" fill="{GOLD}" stroke="{INK}" stroke-width="2"/>
</g>"""
    defs = f"""
<linearGradient id="goldfill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff4c4"/>
<stop offset="0.45" stop-color="#f0c24a"/><stop offset="1" stop-color="#a8740e"/></linearGradient>
<linearGradient id="rule" gradientUnits="userSpaceOnUse" x1="{cx-250}" y1="0" x2="{cx+250}" y2="0"><stop offset="0" stop-color="{GOLD}" stop-opacity="0"/>
<stop offset="0.5" stop-color="{GOLD}"/><stop offset="1" stop-color="{GOLD}" stop-opacity="0"/></linearGradient>
<filter id="drop" x="-5%" y="-5%" width="110%" height="115%"><feGaussianBlur in="SourceAlpha" stdDeviation="6"/>
<feOffset dy="6"/><feComponentTransfer><feFuncA type="linear" slope="0.55"/></feComponentTransfer>
<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>"""
    return svg(w, h, body, defs)


# ----------------------------------------------------------------------------------------------- table
@picture("Background.png", 480, 270, (36, 10, 10, 10))
def background(w, h):
    """The whole window: green cloth, a darker rim of 10 pixels, and on top the light 25-pixel strip
    that holds the title and the window icons, casting a shadow over the next 11 pixels. The middle
    is stretched to the window, so it has no fine detail."""
    body = f"""
<rect width="{w}" height="{h}" fill="url(#felt)"/>
<rect width="{w}" height="{h}" fill="url(#vignette)"/>
<rect x="0.5" y="0.5" width="{w-1}" height="{h-1}" fill="none" stroke="#07200f" stroke-width="1"/>
<rect x="2" y="2" width="{w-4}" height="{h-4}" fill="none" stroke="#4f9a68" stroke-width="1" opacity="0.35"/>
<path d="M0,10 L0,{h} M{w},10 L{w},{h}" stroke="#0a2a16" stroke-width="14" opacity="0.35"/>
<path d="M0,{h-4} L{w},{h-4}" stroke="#0a2a16" stroke-width="8" opacity="0.35"/>
<rect x="0" y="25" width="{w}" height="11" fill="url(#shade)"/>
<rect x="0" y="0" width="{w}" height="25" fill="url(#strip)"/>
<path d="M0,0.5 L{w},0.5" stroke="#ffffff" stroke-width="1" opacity="0.8"/>
<path d="M0,23.5 L{w},23.5" stroke="{GOLD_DARK}" stroke-width="1" opacity="0.6"/>
<path d="M0,24.5 L{w},24.5" stroke="#2b2418" stroke-width="1"/>
"""
    defs = """
<radialGradient id="felt" cx="0.5" cy="0.55" r="0.75"><stop offset="0" stop-color="#2f8052"/>
<stop offset="0.65" stop-color="#21663e"/><stop offset="1" stop-color="#134a2b"/></radialGradient>
<radialGradient id="vignette" cx="0.5" cy="0.5" r="0.72"><stop offset="0.7" stop-color="#000" stop-opacity="0"/>
<stop offset="1" stop-color="#000" stop-opacity="0.25"/></radialGradient>
<linearGradient id="strip" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f1ece0"/>
<stop offset="1" stop-color="#d6cdb6"/></linearGradient>
<linearGradient id="shade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0.45"/>
<stop offset="1" stop-color="#000" stop-opacity="0"/></linearGradient>"""
    return svg(w, h, body, defs)


def _stack_frame(w, h, ring_colour, ring_dark, glow):
    # The frame of a table stack: the stack's cards plus the card margin, the ring in that margin.
    k = w / 156.0
    x0, y0 = 7 * k, 7 * k
    fw, fh = w - 14 * k, h - 14 * k
    if glow:
        return f"""
<rect x="{x0}" y="{y0}" width="{fw}" height="{fh}" rx="{14*k}" fill="none" stroke="{ring_colour}"
 stroke-width="{9*k}" filter="url(#blur)"/>
<rect x="{x0}" y="{y0}" width="{fw}" height="{fh}" rx="{14*k}" fill="none" stroke="#ff9080"
 stroke-width="{2*k}" opacity="0.9"/>"""
    lips = f"""
<g transform="translate({w/2},{y0}) scale({k*1.1})">
<path d="M-18,0 C-12,-9 -4,-9 0,-4 C4,-9 12,-9 18,0 C10,11 -10,11 -18,0 Z" fill="{ring_colour}" stroke="{INK}"
 stroke-width="2" stroke-linejoin="round"/>
<path d="M-17,0 C-8,3 8,3 17,0" fill="none" stroke="{INK}" stroke-width="1.6"/>
<path d="M-8,-4 C-5,-6 -2,-5 -1,-3" fill="none" stroke="#ffb0a0" stroke-width="1.2"/></g>"""
    corners = "".join(
        f'<path d="{star_path(x, y, 5*k, inner=0.35, points=4, rotate=45)}" fill="{ring_colour}" '
        f'stroke="{INK}" stroke-width="{k}"/>'
        for x, y in ((x0, y0), (x0 + fw, y0), (x0, y0 + fh), (x0 + fw, y0 + fh)))
    return f"""
<rect x="{x0}" y="{y0}" width="{fw}" height="{fh}" rx="{14*k}" fill="none" stroke="{INK}" stroke-width="{6*k}"
 opacity="0.7"/>
<rect x="{x0}" y="{y0}" width="{fw}" height="{fh}" rx="{14*k}" fill="none" stroke="{ring_colour}"
 stroke-width="{3.5*k}"/>
<rect x="{x0}" y="{y0}" width="{fw}" height="{fh}" rx="{14*k}" fill="none" stroke="{ring_dark}"
 stroke-width="{1*k}" stroke-dasharray="{6*k} {4*k}"/>
{corners}{lips}"""


@picture("DeathKiss.png", 312, 264)
def death_kiss(w, h):
    """Frames a table stack of three cards of one Number: a dark red ring with a kiss on top."""
    return svg(w, h, _stack_frame(w, h, "#b0202a", "#ff8070", False))


@picture("DeathKissRed.png", 312, 264)
def death_kiss_glow(w, h):
    """Pulses over the same frame: a red glow along the ring."""
    defs = '<filter id="blur" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="5"/></filter>'
    return svg(w, h, _stack_frame(w, h, "#ff2a2a", None, True), defs)


# ------------------------------------------------------------------------------------ frames and badges
@picture("Border.png", 16, 16, (4, 4, 4, 4))
def pile_frame(w, h):
    """The frame around each pile and around the players' panels: a faint line on a darker wash."""
    body = f"""
<rect x="0.5" y="0.5" width="{w-1}" height="{h-1}" rx="3.5" fill="#000" fill-opacity="0.16"
 stroke="#000" stroke-opacity="0.35" stroke-width="1"/>
<rect x="1.5" y="1.5" width="{w-3}" height="{h-3}" rx="2.5" fill="none" stroke="#ffffff" stroke-opacity="0.28"
 stroke-width="1"/>"""
    return svg(w, h, body)


@picture("BorderLight.png", 24, 24, (6, 6, 6, 6))
def lit_frame(w, h):
    """The panel of the player whose turn it is: a golden glowing frame, pulsed by the client."""
    body = f"""
<rect x="3" y="3" width="{w-6}" height="{h-6}" rx="4" fill="none" stroke="#ffc840" stroke-width="3"
 filter="url(#blur)"/>
<rect x="3" y="3" width="{w-6}" height="{h-6}" rx="4" fill="none" stroke="#ffe9a0" stroke-width="1.5"/>"""
    defs = '<filter id="blur" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="1.4"/></filter>'
    return svg(w, h, body, defs)


@picture("Info2.png", 48, 48, (16, 16, 20, 20))
def bonus_badge(w, h):
    """The small gold badge with a black "+n" or "xn"; its bottom 8 rows hold the shadow, so the text
    sits 4 pixels above the picture's centre."""
    body = f"""
<rect x="3" y="7" width="{w-6}" height="{h-10}" rx="12" fill="#000" opacity="0.45" filter="url(#blur)"/>
<rect x="2" y="2" width="{w-4}" height="{h-10}" rx="12" fill="url(#gold)" stroke="#5a3c06" stroke-width="1.5"/>
<rect x="4.5" y="4.5" width="{w-9}" height="{h-15}" rx="9.5" fill="none" stroke="#fff6c8" stroke-width="1"
 opacity="0.8"/>"""
    defs = """
<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff0a8"/>
<stop offset="0.5" stop-color="#f4c742"/><stop offset="1" stop-color="#d39a1a"/></linearGradient>
<filter id="blur" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1.6"/></filter>"""
    return svg(w, h, body, defs)


@picture("Interface/Input.png", 64, 64, (20, 20, 20, 20))
def input_frame(w, h):
    """A dark inset panel: behind the set badges and the score boxes, and for the design's inputs."""
    body = f"""
<rect x="1" y="1" width="{w-2}" height="{h-2}" rx="10" fill="url(#panel)" stroke="#0a1410" stroke-width="2"/>
<rect x="2.5" y="2.5" width="{w-5}" height="{h-5}" rx="8.5" fill="none" stroke="url(#rim)" stroke-width="1.5"/>
<rect x="4" y="4" width="{w-8}" height="10" rx="6" fill="#000" opacity="0.18"/>"""
    defs = f"""
<linearGradient id="panel" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0e1c16" stop-opacity="0.92"/>
<stop offset="1" stop-color="#1c3328" stop-opacity="0.86"/></linearGradient>
<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0.4"/>
<stop offset="1" stop-color="{GOLD}" stop-opacity="0.75"/></linearGradient>"""
    return svg(w, h, body, defs)


# --------------------------------------------------------------------------------------------- set badges
SET_BADGES = [
    # file, emblem, disc colour, dark colour, emblem fill, emblem accent
    ("RedKings", "King") + art.SET_COLOURS["RedKings"] + (IVORY, GOLD),
    ("GreenKings", "King") + art.SET_COLOURS["GreenKings"] + (IVORY, GOLD),
    ("BlueKings", "King") + art.SET_COLOURS["BlueKings"] + (IVORY, GOLD),
    ("GoldenOfficers", "Officer") + art.SET_COLOURS["GoldenOfficers"] + (IVORY, "#8a5f08"),
    ("OfficerPower", "Bolt", "#4f6a88", "#1f2f44", GOLD, GOLD),
    ("FiveHeroes", "FiveHeroes") + art.KIND_COLOURS["Hero"] + (IVORY, GOLD),
    ("DoubleChance", "TwoCards", "#1f8a86", "#0c4442", IVORY, "#c8352a"),
    ("Mission", "Target", "#c0641e", "#6a3208", IVORY, "#c8352a"),
]


def set_badge(name, emblem_name, light, dark, fill, accent):
    def draw(w, h):
        c = w / 2
        body = f"""
<circle cx="{c}" cy="{c+1.5}" r="{c-3}" fill="#000" opacity="0.4" filter="url(#blur)"/>
<circle cx="{c}" cy="{c}" r="{c-3}" fill="{GOLD}" stroke="{INK}" stroke-width="2"/>
<circle cx="{c}" cy="{c}" r="{c-8}" fill="url(#disc)" stroke="{GOLD_DARK}" stroke-width="1.5"/>
{emblem(emblem_name, c - 0.3 * w, c - 0.3 * w, 0.6 * w, fill, INK, accent)}"""
        defs = f"""
<radialGradient id="disc" cx="0.4" cy="0.3" r="0.8"><stop offset="0" stop-color="{mix(light, '#ffffff', 0.3)}"/>
<stop offset="0.6" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/></radialGradient>
<filter id="blur" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1.5"/></filter>"""
        return svg(w, h, body, defs)
    return draw


for _entry in SET_BADGES:
    picture("Sets/%s.png" % _entry[0], 96, 96)(set_badge(*_entry))


# ------------------------------------------------------------------------------------ symbols and icons
@picture("Attack.png", 200, 200)
def attack(w, h):
    """The attack: two crossed swords on a red burst."""
    c = w / 2
    burst = star_path(c, c, 96, inner=0.72, points=14, rotate=-90)
    body = f"""
<path d="{burst}" fill="url(#burst)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>
<circle cx="{c}" cy="{c}" r="62" fill="#7c1610" opacity="0.55"/>
{emblem("Swords", c - 70, c - 70, 140, "#eef2f6", INK, GOLD)}"""
    defs = """<radialGradient id="burst" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffb040"/>
<stop offset="0.55" stop-color="#e0402a"/><stop offset="1" stop-color="#8a1410"/></radialGradient>"""
    return svg(w, h, body, defs)


@picture("Light.png", 128, 128)
def light(w, h):
    """A soft warm glow, drawn additively."""
    body = f'<rect width="{w}" height="{h}" fill="url(#glow)"/>'
    defs = """<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff8e0" stop-opacity="1"/>
<stop offset="0.25" stop-color="#ffe8a0" stop-opacity="0.7"/><stop offset="0.6" stop-color="#ffc860" stop-opacity="0.22"/>
<stop offset="1" stop-color="#ffb040" stop-opacity="0"/></radialGradient>"""
    return svg(w, h, body, defs)


@picture("Loading.png", 72, 72)
def loading(w, h):
    """The waiting spinner: eight dots at 45-degree steps, fading round the circle; the client turns it
    by one step every tenth of a second."""
    c = w / 2
    dots = []
    for k in range(8):
        a = math.radians(-90 + 45 * k)
        t = k / 7.0
        r = 7.5 - 3.0 * t
        dots.append(f'<circle cx="{c + 25*math.cos(a):.2f}" cy="{c + 25*math.sin(a):.2f}" r="{r:.2f}" '
                    f'fill="{mix("#ffd050", "#c07010", t)}" fill-opacity="{1.0 - 0.8*t:.2f}" stroke="{INK}" '
                    f'stroke-opacity="{0.8 - 0.6*t:.2f}" stroke-width="1.5"/>')
    return svg(w, h, "\n".join(dots))


ICON_INK = "#2f2a22"


def icon(body, w, h):
    # Drawn in a 24 x 24 box at twice that size; dark ink with a light edge, for the light top strip.
    return svg(w, h, f"""<g transform="scale({w/24.0})" fill="none" stroke-linecap="round" stroke-linejoin="round">
<g stroke="#ffffff" stroke-opacity="0.7" stroke-width="3.6">{body}</g>
<g stroke="{ICON_INK}" stroke-width="2.2">{body}</g></g>""")


@picture("Interface/Close.png", 48, 48)
def close_icon(w, h):
    return icon('<path d="M6.5,6.5 L17.5,17.5 M17.5,6.5 L6.5,17.5"/>', w, h)


@picture("Interface/Minimize.png", 48, 48)
def minimize_icon(w, h):
    return icon('<path d="M6,17.5 L18,17.5"/>', w, h)


@picture("Interface/Options.png", 48, 48)
def options_icon(w, h):
    teeth = []
    for k in range(8):
        a = math.radians(22.5 * 2 * k)
        teeth.append("M%.2f,%.2f L%.2f,%.2f" % (12 + 6.4 * math.cos(a), 12 + 6.4 * math.sin(a),
                                                 12 + 8.6 * math.cos(a), 12 + 8.6 * math.sin(a)))
    return icon(f'<circle cx="12" cy="12" r="5.6"/><circle cx="12" cy="12" r="2"/><path d="{" ".join(teeth)}"/>',
                w, h)


@picture("Interface/Leave.png", 48, 48)
def leave_icon(w, h):
    return icon('<path d="M13,5 L6,5 L6,19 L13,19"/><path d="M10.5,12 L19.5,12 M16,8.5 L19.5,12 L16,15.5"/>',
                w, h)


# ------------------------------------------------------------------------------------------------ banners
def _band(w, h, top, bottom, fill_opacity):
    # A dark band between two gold rules, fading out towards both ends (the client stretches the
    # width freely, so the fade stretches with it).
    return f"""
<mask id="ends"><rect width="{w}" height="{h}" fill="url(#fade)"/></mask>
<g mask="url(#ends)">
<rect x="0" y="{top-4}" width="{w}" height="{bottom-top+8}" fill="#000" opacity="0.3" filter="url(#blur)"/>
<rect x="0" y="{top}" width="{w}" height="{bottom-top}" fill="url(#band)" fill-opacity="{fill_opacity}"/>
<path d="M0,{top+1.5} L{w},{top+1.5} M0,{bottom-1.5} L{w},{bottom-1.5}" stroke="{GOLD}" stroke-width="2"/>
<path d="M0,{top+5} L{w},{top+5} M0,{bottom-5} L{w},{bottom-5}" stroke="{GOLD}" stroke-width="0.8" opacity="0.6"/>
</g>"""


def _band_defs(w):
    return f"""
<linearGradient id="fade" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff" stop-opacity="0"/>
<stop offset="0.18" stop-color="#fff" stop-opacity="1"/><stop offset="0.82" stop-color="#fff" stop-opacity="1"/>
<stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient>
<linearGradient id="band" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1a2e24"/>
<stop offset="0.5" stop-color="#0b1712"/><stop offset="1" stop-color="#1a2e24"/></linearGradient>
<filter id="blur" x="-5%" y="-30%" width="110%" height="160%"><feGaussianBlur stdDeviation="3"/></filter>"""


@picture("Banner1.png", 512, 80, (32, 0, 32, 0))
def banner_text(w, h):
    """Behind the announcement's text."""
    return svg(w, h, _band(w, h, 8, h - 8, 0.88), _band_defs(w))


@picture("Banner2.png", 512, 160, (64, 0, 64, 0))
def banner_cards(w, h):
    """Behind the cards that an announcement shows."""
    return svg(w, h, _band(w, h, 10, h - 10, 0.6), _band_defs(w))


# ------------------------------------------------------------------------------------------------ bubbles
def _bubble(w, h, tip_x, base_left, base_right, body_bottom):
    body = (f"M11,1 L{w-11},1 Q{w-1},1 {w-1},11 L{w-1},{body_bottom-10} Q{w-1},{body_bottom} {w-11},{body_bottom} "
            f"L{base_right},{body_bottom} L{tip_x},{h-1} L{base_left},{body_bottom} L11,{body_bottom} "
            f"Q1,{body_bottom} 1,{body_bottom-10} L1,11 Q1,1 11,1 Z")
    return svg(w, h, f"""
<path d="{body}" fill="url(#bubble)" stroke="#0a0f14" stroke-width="1.5" stroke-linejoin="round"/>
<path d="M12,3 L{w-12},3" stroke="#ffffff" stroke-opacity="0.25" stroke-width="1.5" stroke-linecap="round"/>
""", f"""<linearGradient id="bubble" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#33424f" stop-opacity="0.96"/>
<stop offset="1" stop-color="#1a242d" stop-opacity="0.96"/></linearGradient>""")


@picture("Interface/ToolTipL.png", 96, 72, (20, 24, 36, 36))
def bubble_left(w, h):
    """A hint bubble placed by its bottom-left corner; its tail ends 23 pixels right of that corner,
    at the point the label names."""
    return _bubble(w, h, 23, 14, 32, h - 19)


@picture("Interface/ToolTipR.png", 96, 72, (20, 40, 36, 20))
def bubble_right(w, h):
    """The mirror: placed by its bottom-right corner, the tail ending 30 pixels left of it."""
    return _bubble(w, h, w - 30, w - 38, w - 20, h - 19)


# ------------------------------------------------------------------------------------------------- driver
def main():
    root, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    for path, (w, h, borders, draw) in sorted(PICTURES.items()):
        if borders:
            top, right, bottom, left = borders
            assert w >= left + right + 1 and h >= top + bottom + 1, path
        art.render(draw(w, h), os.path.join(root, "Resources", path), w, h, work)


if __name__ == "__main__":
    main()
