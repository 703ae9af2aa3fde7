"""The five effect sounds of the card table, synthesised from filtered noise and tones.

Pull     a card drawn off the draw pile: a short rising slide of card on card.
Move     a card gliding to another pile (the move lasts 0.4 s): a soft swish that rises and falls.
Put      a card laid on an empty place: a small slide ending in a light tap.
Slam     a card slapped onto cards already lying there: a crisp, heavier slap.
Release  a four-card stack captured: four quick rising bell notes over an upward whoosh.
"""

import math

import synth

S = synth


def _shape(n, rise):
    """An envelope rising over the first part (rise, 0..1 of n) and falling smoothly after it."""
    r = max(1, int(n * rise))
    up = [math.sin(0.5 * math.pi * i / r) ** 2 for i in range(r)]
    down = [math.cos(0.5 * math.pi * i / (n - r)) ** 3 for i in range(n - r)]
    return up + down


def _friction(n, seed, f0, f1, q, rise):
    """Paper rubbing on paper: noise through a band that moves from f0 to f1, with a grainy flutter."""
    nz = S.noise(n, seed)
    band = S.svf(nz, S.exp_curve(n, f0, f1), q, mode="band")
    grain = S.onepole_lowpass(S.noise(n, seed + 1), 90.0)
    g = S.peak(grain) or 1.0
    flutter = [0.75 + 0.25 * x / g for x in grain]
    return S.mul(S.mul(band, _shape(n, rise)), flutter)


def pull():
    n = S.samples(0.24)
    out = _friction(n, 101, 1700, 4600, 1.4, 0.35)
    out = S.biquad(out, "highpass", 700)
    return S.fade_edges(out, 0.002, 0.02)


def move():
    n = S.samples(0.34)
    rise = S.exp_curve(n // 2, 1100, 3200)
    fall = S.exp_curve(n - n // 2, 3200, 1500)
    nz = S.noise(n, 202)
    out = S.svf(nz, rise + fall, 0.9, mode="band")
    out = S.mul(out, _shape(n, 0.45))
    out = S.biquad(out, "highpass", 400)
    return S.fade_edges(out, 0.003, 0.03)


def _tap(seed, body_hz, weight, crack):
    """The moment a card lands: a short click, the dull knock of the table and a papery rustle."""
    n = S.samples(0.16)
    click_n = S.samples(0.006)
    click = S.mul(S.biquad(S.noise(click_n, seed), "highpass", 1200), S.decay(click_n, 0.0012))
    knock = S.mul(S.sweep(body_hz * 1.6, body_hz, n, curve=30.0), S.decay(n, 0.022 * weight))
    rustle = S.mul(S.biquad(S.noise(n, seed + 1), "lowpass", 3200), S.decay(n, 0.018 * weight))
    out = S.add(S.scale(click, crack), S.add(S.scale(knock, 0.9 * weight), S.scale(rustle, 0.6)))
    return S.fade_edges(out, 0.0002, 0.03)


def put():
    lead = S.samples(0.05)
    slide = S.scale(_friction(lead, 303, 2200, 3200, 1.2, 0.7), 0.18)
    tap = _tap(305, 190, 1.0, 0.6)
    out = [0.0] * (lead + len(tap))
    S.mix_into(out, slide, 0, wrap=False)
    S.mix_into(out, tap, lead - S.samples(0.004), wrap=False)
    return S.fade_edges(S.biquad(out, "highpass", 80), 0.001, 0.02)


def slam():
    lead = S.samples(0.03)
    whoosh = S.scale(_friction(lead, 404, 1500, 3800, 1.0, 0.9), 0.25)
    tap = _tap(406, 120, 1.9, 1.2)
    n = S.samples(0.06)
    # The top cards of the stack give a short flutter as they are struck.
    flap = S.mul(S.biquad(S.noise(n, 408), "bandpass", 2600, 1.5), _shape(n, 0.1))
    out = [0.0] * (lead + len(tap))
    S.mix_into(out, whoosh, 0, wrap=False)
    S.mix_into(out, tap, lead, wrap=False)
    S.mix_into(out, S.scale(flap, 0.35), lead + S.samples(0.012), wrap=False)
    return S.fade_edges(S.biquad(out, "highpass", 60), 0.001, 0.03)


def release():
    n = S.samples(1.15)
    out = [0.0] * n
    # Four cards, four notes: an E major arpeggio climbing to the octave.
    for k, m in enumerate((76, 80, 83, 88)):
        note = S.bell(S.hz(m), 0.08, 0.55 + 0.1 * k)
        S.mix_into(out, S.scale(note, 0.7), S.samples(0.055 * k), wrap=False)
    w = S.samples(0.45)
    whoosh = S.svf(S.noise(w, 505), S.exp_curve(w, 900, 6000), 1.1, mode="band")
    whoosh = S.mul(whoosh, _shape(w, 0.6))
    S.mix_into(out, S.scale(whoosh, 0.35), 0, wrap=False)
    # The bells' upper partials reach past 15 kHz; above 9 kHz they only glare.
    out = S.biquad(S.biquad(out, "highpass", 150), "lowpass", 9000)
    return S.fade_edges(out, 0.001, 0.25)


# Loudness of each effect: RMS of its loudest 50 ms in dB below full scale. The slam is the loudest
# of the card sounds, the draw and the glide the softest; the capture chime sits between.
EFFECTS = {
    "Pull": (pull, -19.0),
    "Move": (move, -18.0),
    "Put": (put, -16.0),
    "Slam": (slam, -12.0),
    "Release": (release, -16.0),
}
