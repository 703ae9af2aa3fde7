"""The five music loops, written as scores.

Lobby        menu and lobby: relaxed and warm, F major, electric piano, vibraphone, light groove.
Game         a match in calm: thoughtful, A minor, plucked arpeggios over a soft pad.
FirstAttack  after the first attack: driving D minor, staccato strings, brass, drums.
NextAttack   from the second attack on: urgent E minor, sixteenth ostinato, full drums. The game
             raises its playback rate a whole tone per further attack, so it starts moderately.
Result       the result window: resolved and proud, C major, bells over electric piano.

Every chord is written as (bass note, upper voicing); lines use score.Score.line's notation.
"""

import score
import synth

S = synth


def _drum_bus(sc, level):
    sc.bus("drums", ["highpass", "30"], level=level, send=0.12)


def _approach(root, next_root, key):
    """The bass note on the last half beat of a bar: the note of the key next to the coming root, on
    the side the bass comes from (a step below when it climbs, a step above when it falls)."""
    if next_root == root:
        return root + 7
    step = -1 if next_root > root else 1
    m = next_root + step
    while m % 12 not in key:
        m += step
    return m


F_MAJOR = {5, 7, 9, 10, 0, 2, 4}


def lobby():
    sc = score.Score(bpm=90, bars=16, seed=18)
    sc.bus("ep", ["highpass", "90", "treble", "-4", "6000"], level=-19, send=0.25)
    sc.bus("pad", ["lowpass", "1400", "highpass", "180"], level=-26, send=0.6)
    sc.bus("bass", ["lowpass", "700"], level=-17, send=0.03)
    sc.bus("lead", ["highpass", "250", "lowpass", "9000"], level=-17, send=0.4)
    _drum_bus(sc, -21)
    chords = [
        ("F2", ["A3", "C4", "E4", "G4"]),    # Fmaj9
        ("D2", ["F3", "A3", "C4", "E4"]),    # Dm9
        ("Bb1", ["A3", "C4", "D4", "F4"]),   # Bbmaj9
        ("C2", ["Bb3", "D4", "F4", "G4"]),   # C9sus4
        ("A1", ["G3", "A3", "C4", "E4"]),    # Am7
        ("D2", ["F3", "A3", "C4", "E4"]),    # Dm9
        ("G1", ["F3", "A3", "Bb3", "D4"]),   # Gm9
        ("C2", ["Bb3", "D4", "E4", "A4"]),   # C13
    ]
    for bar in range(16):
        bass, voicing = chords[bar % 8]
        next_bass = chords[(bar + 1) % 8][0]
        last = bar % 8 == 7
        if last:
            sc.chord("ep", S.electric_piano, voicing, bar, 0, 2.0, 0.55, spread=0.02)
            sc.chord("ep", S.electric_piano, voicing, bar, 2.5, 1.4, 0.45)
        else:
            sc.chord("ep", S.electric_piano, voicing, bar, 0, 1.4, 0.55, spread=0.015)
            sc.chord("ep", S.electric_piano, voicing, bar, 1.5, 0.9, 0.42)
            sc.chord("ep", S.electric_piano, voicing, bar, 3, 0.9, 0.48)
        sc.chord("pad", S.pad, [score.midi(n) + 12 for n in voicing[1:]], bar, 0, 3.9, 0.5)
        r = score.midi(bass)
        sc.note("bass", S.round_bass, r, bar, 0, 1.4, 0.85)
        sc.note("bass", S.round_bass, r, bar, 1.5, 0.4, 0.55)
        sc.note("bass", S.round_bass, r + 7, bar, 2, 1.3, 0.7)
        sc.note("bass", S.round_bass, _approach(r, score.midi(next_bass), F_MAJOR), bar, 3.5, 0.45, 0.6)
        sc.hit("drums", S.kick, bar, 0, 0.75)
        sc.hit("drums", S.kick, bar, 2.5, 0.5)
        sc.hit("drums", S.rim, bar, 1, 0.45)
        sc.hit("drums", S.rim, bar, 3, 0.5)
        for e in range(8):
            # Swung eighths: the off-beats come a little late.
            sc.hit("drums", S.shaker, bar, e / 2 + (0.08 if e % 2 else 0.0), 0.3 if e % 2 else 0.2, seed=40 + e % 3)
    melody = ("A4:1.5 G4:.5 A4:.5 C5:1.5 | E5:1 D5:.5 C5:1 A4:1.5 | D5:1.5 C5:.5 D5:.5 F5:1.5 | "
              "D5:2 C5:1 Bb4:1 | C5:1.5 A4:.5 G4:.5 E4:1.5 | F4:1 A4:1 C5:1 E5:1 | "
              "D5:1.5 C5:.5 Bb4:1 A4:1 | G4:3 r:1")
    answer = ("C5:1 A4:.5 C5:.5 E5:2 | D5:.5 E5:.5 D5:.5 C5:.5 A4:2 | F5:1 D5:.5 C5:.5 D5:2 | "
              "C5:1.5 Bb4:.5 G4:2 | E5:1.5 D5:.5 C5:1 A4:1 | A4:.5 C5:.5 E5:1 D5:1 C5:1 | "
              "Bb4:1 D5:1 C5:1 A4:1 | G4:2 r:1 E4:.5 G4:.5")
    sc.line("lead", S.vibraphone, melody, 0, vel=0.6)
    sc.line("lead", S.bell, answer, 8, vel=0.5, gain=0.8)
    return sc.mixdown(reverb=(55, 50, 90, 0, 25))


def game():
    sc = score.Score(bpm=84, bars=16, seed=19)
    sc.bus("arp", ["highpass", "120", "equalizer", "2500", "1q", "-3"], level=-19, send=0.35)
    sc.bus("pad", ["lowpass", "1100", "highpass", "150"], level=-25, send=0.6)
    sc.bus("bass", ["lowpass", "500"], level=-19, send=0.05)
    sc.bus("lead", ["highpass", "200"], level=-21, send=0.4)
    _drum_bus(sc, -25)
    chords = [
        ("A2", ["A3", "E4", "G4", "B4", "C5"]),   # Am9
        ("A2", ["A3", "E4", "G4", "B4", "C5"]),
        ("F2", ["F3", "C4", "E4", "A4", "B4"]),   # Fmaj7#11
        ("F2", ["F3", "C4", "E4", "A4", "C5"]),   # Fmaj7
        ("C3", ["G3", "C4", "E4", "G4", "B4"]),   # Cmaj7
        ("G2", ["G3", "B3", "D4", "E4", "B4"]),   # G6
        ("D2", ["F3", "A3", "C4", "E4", "A4"]),   # Dm9
        ("E2", ["E3", "A3", "B3", "D4", "E4"]),   # E7sus4, turning to E7 half-way
    ]
    e7 = ["E3", "G#3", "B3", "D4", "E4"]
    pattern = [0, 1, 2, 3, 4, 3, 2, 1]
    for bar in range(16):
        bass, voicing = chords[bar % 8]
        for e in range(8):
            v = e7 if bar % 8 == 7 and e >= 4 else voicing
            sc.note("arp", S.pluck, v[pattern[e]], bar, e / 2, 0.9, 0.62 if e % 2 == 0 else 0.5)
        if bar % 8 == 7:
            sc.chord("pad", S.pad, voicing[1:], bar, 0, 1.9, 0.45)
            sc.chord("pad", S.pad, e7[1:], bar, 2, 1.9, 0.45)
        else:
            sc.chord("pad", S.pad, voicing[1:], bar, 0, 3.9, 0.45)
        sc.note("bass", S.round_bass, bass, bar, 0, 2.8, 0.75)
        sc.note("bass", S.round_bass, score.midi(bass) + 7, bar, 3, 0.9, 0.5)
        sc.hit("drums", S.kick, bar, 0, 0.55)
        sc.hit("drums", S.rim, bar, 2, 0.35)
        for e in range(8):
            sc.hit("drums", S.hat, bar, e / 2, 0.16 if e % 2 else 0.1, seed=50 + e % 2)
    melody = ("A4:1 C5:.5 E5:1.5 D5:1 | C5:2 B4:1 G4:1 | A4:1.5 C5:.5 B4:2 | A4:3 r:1 | "
              "G4:1 B4:.5 D5:1.5 E5:1 | D5:2 B4:2 | A4:1 C5:1 F5:1 E5:1 | D5:2 B4:1 G#4:1")
    sc.line("lead", S.marimba, melody, 8, vel=0.6)
    return sc.mixdown(reverb=(60, 55, 95, 0, 30))


def first_attack():
    sc = score.Score(bpm=126, bars=16, seed=20)
    sc.bus("bass", ["lowpass", "1200"], level=-17, send=0.02)
    sc.bus("strings", ["highpass", "150"], level=-19, send=0.3)
    sc.bus("brass", ["highpass", "120", "treble", "-3", "5000"], level=-22, send=0.3)
    sc.bus("lead", ["highpass", "200", "treble", "-2", "5000"], level=-20, send=0.3)
    _drum_bus(sc, -16)
    triads = {
        "Dm": ("D", ["D4", "F4", "A4"]), "Bb": ("Bb", ["D4", "F4", "Bb4"]), "C": ("C", ["C4", "E4", "G4"]),
        "Gm": ("G", ["D4", "G4", "Bb4"]), "A": ("A", ["C#4", "E4", "A4"]), "A7": ("A", ["C#4", "G4", "A4"]),
    }
    progression = ["Dm", "Dm", "Bb", "C", "Dm", "Dm", "Gm", "A", "Dm", "Bb", "Gm", "A", "Dm", "Bb", "Gm", "A7"]
    for bar, name in enumerate(progression):
        root, triad = triads[name]
        r = score.midi(root + "2")
        if r > score.midi("F#2"):
            r -= 12
        for e, (step, vel) in enumerate([(0, .9), (0, .55), (12, .7), (0, .55), (0, .8), (12, .6), (0, .6), (12, .7)]):
            sc.note("bass", S.synth_bass, r + step, bar, e / 2, 0.42, vel)
        t = [score.midi(n) for n in triad]
        figure = [t[0], t[2], t[1] + 12, t[2], t[0] + 12, t[2], t[1] + 12, t[2]]
        for e, m in enumerate(figure):
            sc.note("strings", S.strings_staccato, m - 12, bar, e / 2, 0.35, 0.75 if e % 2 == 0 else 0.55)
        if bar == 0 or progression[bar - 1] != name:
            sc.chord("brass", S.brass, [m - 12 for m in t], bar, 0, 1.2, 0.75)
        if bar % 4 == 3:
            sc.chord("brass", S.brass, [m - 12 for m in t], bar, 2.5, 1.3, 0.85)
        sc.hit("drums", S.kick, bar, 0, 0.9)
        sc.hit("drums", S.kick, bar, 2, 0.8)
        sc.hit("drums", S.kick, bar, 2.75, 0.55)
        sc.hit("drums", S.snare, bar, 1, 0.65)
        sc.hit("drums", S.snare, bar, 3, 0.7)
        for e in range(8):
            sc.hit("drums", S.hat, bar, e / 2, 0.32 if e % 2 else 0.22, seed=60 + e % 2)
        if bar % 4 == 0:
            sc.hit("drums", S.timpani, bar, 0, 0.8, pitch=synth.hz(r + 12))
        if bar % 8 == 7:
            for k, pitch in enumerate([180, 180, 150, 150, 120, 120, 95, 95]):
                sc.hit("drums", S.tom, bar, 2 + k / 4, 0.45 + 0.05 * (k % 2), pitch=pitch)
        if bar % 8 == 0:
            sc.hit("drums", S.cymbal, bar, 0, 0.35)
    lead = ("D5:1.5 A4:.5 D5:1 E5:1 | F5:2 E5:1 D5:1 | D5:1.5 Bb4:.5 G4:1 Bb4:1 | A4:3 C#5:1 | "
            "D5:1.5 E5:.5 F5:1 G5:1 | F5:1.5 D5:.5 Bb4:2 | G4:1 Bb4:1 D5:1 G5:1 | E5:2 C#5:1 A4:1")
    sc.line("lead", S.brass, lead, 8, vel=0.7, legato=0.9)
    return sc.mixdown(reverb=(45, 50, 80, 0, 15))


def next_attack():
    sc = score.Score(bpm=140, bars=16, seed=21)
    sc.bus("bass", ["lowpass", "1000"], level=-17, send=0.02)
    sc.bus("ostinato", ["highpass", "250", "lowpass", "6000"], level=-20, send=0.25)
    sc.bus("pad", ["lowpass", "1200", "highpass", "200"], level=-26, send=0.4)
    sc.bus("brass", ["highpass", "120", "treble", "-3", "5000"], level=-22, send=0.3)
    sc.bus("lead", ["highpass", "200", "treble", "-2", "5000"], level=-20, send=0.3)
    _drum_bus(sc, -16)
    triads = {
        "Em": ("E", ["E4", "G4", "B4"]), "C": ("C", ["E4", "G4", "C5"]), "Am": ("A", ["E4", "A4", "C5"]),
        "B": ("B", ["D#4", "F#4", "B4"]), "B7": ("B", ["D#4", "A4", "B4"]), "F": ("F", ["F4", "A4", "C5"]),
        "D": ("D", ["D4", "F#4", "A4"]),
    }
    progression = ["Em", "Em", "C", "C", "Am", "B", "Em", "B", "Em", "F", "Em", "F", "Am", "C", "B", "B7"]
    for bar, name in enumerate(progression):
        root, triad = triads[name]
        r = score.midi(root + "2")
        if r > score.midi("F#2"):
            r -= 12
        for e in range(8):
            sc.note("bass", S.synth_bass, r + (12 if e in (3, 7) else 0), bar, e / 2, 0.4, 0.9 if e % 2 == 0 else 0.6)
        t = [score.midi(n) for n in triad]
        cycle = [t[0], t[2], t[0] + 12]
        for s in range(16):
            # Three notes over sixteen steps: the figure turns against the beat and never settles.
            sc.note("ostinato", S.ostinato_synth, cycle[s % 3], bar, s / 4, 0.2, 0.8 if s % 4 == 0 else 0.55)
        sc.chord("pad", S.pad, [m - 12 for m in t], bar, 0, 3.9, 0.5)
        if bar == 0 or progression[bar - 1] != name:
            sc.chord("brass", S.brass, [m - 12 for m in t], bar, 0, 0.9, 0.8)
        if bar % 2 == 1:
            sc.chord("brass", S.brass, [m - 12 for m in t], bar, 3.5, 0.45, 0.7)
        for b in range(4):
            sc.hit("drums", S.kick, bar, b, 0.9)
        sc.hit("drums", S.snare, bar, 1, 0.75)
        sc.hit("drums", S.snare, bar, 3, 0.8)
        for s in range(16):
            sc.hit("drums", S.hat, bar, s / 4, [0.3, 0.14, 0.22, 0.14][s % 4], seed=70 + s % 2)
        if bar % 8 == 7:
            for k, pitch in enumerate([200, 170, 150, 130, 110, 95, 85, 75]):
                sc.hit("drums", S.tom, bar, 2 + k / 4, 0.5, pitch=pitch)
        if bar % 8 == 0:
            sc.hit("drums", S.cymbal, bar, 0, 0.4)
    lead = ("E5:1 B4:.5 E5:.5 G5:1 F#5:1 | F5:1.5 E5:.5 C5:2 | B4:1 E5:1 G5:1.5 F#5:.5 | "
            "A5:1.5 G5:.5 F5:1 C5:1 | E5:1.5 C5:.5 A4:2 | G5:1.5 E5:.5 C5:2 | D#5:2 F#5:2 | A5:2 F#5:1 D#5:1")
    sc.line("lead", S.brass, lead, 8, vel=0.75, legato=0.9)
    return sc.mixdown(reverb=(40, 50, 75, 0, 10))


def result():
    sc = score.Score(bpm=100, bars=12, seed=22)
    sc.bus("ep", ["highpass", "100", "treble", "-4", "6000"], level=-19, send=0.3)
    sc.bus("pad", ["lowpass", "1500", "highpass", "160"], level=-25, send=0.6)
    sc.bus("bass", ["lowpass", "700"], level=-18, send=0.03)
    sc.bus("lead", ["highpass", "250", "lowpass", "9000"], level=-16, send=0.45)
    _drum_bus(sc, -23)
    chords = [
        ("C2", ["E3", "G3", "B3", "D4"]),     # Cmaj9
        ("F2", ["A3", "C4", "E4", "G4"]),     # Fmaj9
        ("A1", ["G3", "A3", "C4", "E4"]),     # Am7
        ("F2", ["A3", "C4", "E4", "G4"]),     # Fmaj9
        ("D2", ["F3", "A3", "C4", "E4"]),     # Dm9
        ("G1", ["F3", "A3", "B3", "E4"]),     # G13
        ("E2", ["G3", "B3", "D4", "E4"]),     # Em7
        ("A1", ["G3", "B3", "C4", "E4"]),     # Am9
        ("D2", ["F3", "A3", "C4", "E4"]),     # Dm9
        ("G1", ["F3", "G3", "C4", "D4"]),     # G7sus4
        ("F2", ["A3", "C4", "E4", "F4"]),     # Fmaj7
        ("G1", ["F3", "G3", "C4", "D4"]),     # G7sus4, resolving to G7
    ]
    g7 = ["F3", "G3", "B3", "D4"]
    for bar, (bass, voicing) in enumerate(chords):
        for e in range(8):
            v = g7 if bar == 11 and e >= 4 else voicing
            sc.note("ep", S.electric_piano, v[[0, 2, 1, 3, 2, 1, 3, 2][e]], bar, e / 2, 0.8, 0.5 if e % 2 else 0.6)
        sc.chord("pad", S.pad, [score.midi(n) + 12 for n in (voicing if bar < 11 else g7)[1:]], bar, 0, 3.9, 0.5)
        r = score.midi(bass)
        sc.note("bass", S.round_bass, r, bar, 0, 1.8, 0.8)
        sc.note("bass", S.round_bass, r + 7 if r + 7 <= score.midi("D3") else r - 5, bar, 2, 1.8, 0.65)
        sc.hit("drums", S.kick, bar, 0, 0.6)
        sc.hit("drums", S.kick, bar, 2.5, 0.4)
        sc.hit("drums", S.snare, bar, 1, 0.35, brush=True)
        sc.hit("drums", S.snare, bar, 3, 0.4, brush=True)
        for e in range(8):
            sc.hit("drums", S.shaker, bar, e / 2, 0.26 if e % 2 else 0.18, seed=80 + e % 3)
    melody = ("E5:1.5 D5:.5 E5:1 G5:1 | A5:2 G5:1 E5:1 | C5:1.5 D5:.5 E5:2 | F5:1 E5:1 C5:2 | "
              "D5:1.5 E5:.5 F5:1 A5:1 | G5:2 E5:1 D5:1 | E5:1.5 D5:.5 B4:2 | C5:1 B4:1 A4:2 | "
              "A4:1 D5:1 F5:1 E5:1 | D5:2 C5:2 | C5:1 E5:1 A5:2 | G5:2 F5:1 D5:1")
    sc.line("lead", S.bell, melody, 0, vel=0.55)
    return sc.mixdown(reverb=(60, 45, 95, 0, 25))


TRACKS = {
    "Lobby": lobby,
    "Game": game,
    "FirstAttack": first_attack,
    "NextAttack": next_attack,
    "Result": result,
}
