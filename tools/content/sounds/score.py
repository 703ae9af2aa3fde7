"""Scores for looping music: notes and drum hits placed by bar and beat on instrument buses.

A score is exactly a whole number of bars long, and every note that rings past the end continues at
the start (synth.mix_into with wrap), so the rendered period loops without a seam. Buses are mixed
through their own sox effects, then a shared reverb, all processed as a loop (synth.sox circular).
"""

import random
import re

import synth

_NOTE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    m = _NOTE.match(name)
    if not m:
        raise ValueError("bad note name " + name)
    letter, accidental, octave = m.groups()
    return 12 * (int(octave) + 1) + _STEPS[letter] + (1 if accidental == "#" else -1 if accidental == "b" else 0)


class Score:
    def __init__(self, bpm, bars, seed, beats_per_bar=4):
        beat = synth.SR * 60 / bpm
        if beat != int(beat) or (beat / 4) != int(beat / 4):
            # Whole-sample beats and sixteenths keep the loop length and the grid exact.
            raise ValueError("tempo %s gives no whole-sample sixteenth" % bpm)
        self.beat = int(beat)
        self.bpb = beats_per_bar
        self.bars = bars
        self.length = bars * beats_per_bar * self.beat
        self.buses = {}
        self.settings = {}
        self.cache = {}
        self.rand = random.Random(seed)
        self.report = None  # a list to receive each bus's level (name, RMS dB, peak dB) at mixdown

    def bus(self, name, effects=(), level=-20.0, send=0.0):
        """Declares a bus: its sox effects, its loudness in the mix (RMS over the whole loop, dB below
        full scale) and its share sent to the reverb. Levels rather than gains keep the balance of a
        mix independent of how many notes a part happens to play."""
        self.buses[name] = [0.0] * self.length
        self.settings[name] = (list(effects), level, send)

    def seconds(self, beats):
        return beats * self.beat / synth.SR

    def position(self, bar, beat, jitter=0.004):
        at = (bar * self.bpb + beat) * self.beat
        # A few milliseconds of looseness keep a sequenced part from sounding stamped out.
        at += self.rand.uniform(-jitter, jitter) * synth.SR
        return int(round(at))

    def _render(self, instrument, m, beats, vel):
        vel = round(vel * 20) / 20.0
        key = (instrument, m, round(beats, 3), vel)
        if key not in self.cache:
            self.cache[key] = instrument(synth.hz(m), self.seconds(beats), vel)
        return self.cache[key]

    def note(self, bus, instrument, name, bar, beat, beats, vel=0.7, gain=1.0):
        m = name if isinstance(name, int) else midi(name)
        v = min(1.0, max(0.05, vel + self.rand.uniform(-0.05, 0.05)))
        synth.mix_into(self.buses[bus], self._render(instrument, m, beats, v), self.position(bar, beat), gain)

    def chord(self, bus, instrument, names, bar, beat, beats, vel=0.6, gain=1.0, spread=0.0):
        """All notes of a chord; spread (in beats) rolls it upwards like a strummed or broken chord."""
        for i, name in enumerate(names):
            self.note(bus, instrument, name, bar, beat + i * spread, beats, vel, gain)

    def hit(self, bus, drum, bar, beat, vel=0.7, **options):
        v = round(vel * 20) / 20.0
        key = (drum, v, tuple(sorted(options.items())))
        if key not in self.cache:
            self.cache[key] = drum(v, **options)
        synth.mix_into(self.buses[bus], self.cache[key], self.position(bar, beat, 0.002))

    def line(self, bus, instrument, text, first_bar, vel=0.7, legato=0.92, transpose=0, gain=1.0):
        """A melody written as "A4:1.5 G4:.5 r:1 | ..." (note:beats, r for a rest, | between bars)."""
        for k, bar_text in enumerate(text.split("|")):
            beat = 0.0
            for token in bar_text.split():
                name, length = token.split(":")
                length = float(length)
                if name != "r":
                    accent = 0.08 if beat == int(beat) else 0.0
                    self.note(bus, instrument, midi(name) + transpose, first_bar + k, beat, length * legato,
                              vel + accent, gain)
                beat += length
            if abs(beat - self.bpb) > 1e-9:
                raise ValueError("bar %d of a line holds %s beats" % (first_bar + k, beat))

    def mixdown(self, reverb, master=()):
        """Sums the buses through their effects, adds the shared reverb and the master effects."""
        out = [0.0] * self.length
        send = [0.0] * self.length
        for name, sig in self.buses.items():
            effects, level, share = self.settings[name]
            if effects:
                sig = synth.sox(sig, effects, circular=True)
            loudness = synth.rms(sig)
            gain = 10 ** (level / 20.0) / loudness if loudness > 0 else 0.0
            synth.mix_into(out, sig, 0, gain)
            if self.report is not None:
                self.report.append((name, synth.db(synth.rms(sig) * gain), synth.db(synth.peak(sig) * gain)))
            if share:
                synth.mix_into(send, sig, 0, gain * share)
        if reverb:
            synth.mix_into(out, synth.sox(send, ["reverb", "-w"] + [str(x) for x in reverb], circular=True), 0)
        if master:
            out = synth.sox(out, list(master), circular=True)
        return out
