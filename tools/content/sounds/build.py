#!/usr/bin/env python3
"""Builds the game's 22 sounds: effects into Resources/Sounds, music loops into Resources/Music and
spoken announcements into Resources/Speech, all Ogg Vorbis.

Call flow: main() runs one job per file on a few worker processes (make_effect, make_music,
make_speech); each job renders its signal, sets its loudness, writes a 16-bit WAV and encodes it with
oggenc. Then check() decodes every file again and measures it (length, rate, peak, clipped samples,
loudness and, for the loops, the step across the seam); any failed measurement fails the build.
"""

import array
import math
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import music  # noqa: E402
import synth  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
RESOURCES = os.path.join(ROOT, "Resources")

# Sound numbers of the game, file names and folders (the names are the game's own, spellings kept).
EFFECT_FILES = {"Pull": 1, "Move": 2, "Put": 3, "Slam": 4, "Release": 11}
MUSIC_FILES = {"Lobby": 18, "Game": 19, "FirstAttack": 20, "NextAttack": 21, "Result": 22}
SPEECH_LINES = {
    "AKiss": (5, "A kiss!"),
    "OneSoldierSwapsTheSide": (6, "One soldier swaps the side!"),
    "TwoSoldierSwapTheSide": (7, "Two soldiers swap the side!"),
    "DeathKiss": (8, "Death kiss!"),
    "AngleKiss": (9, "Angel kiss!"),
    "CleanDeck": (10, "Clean deck!"),
    "Hellfire": (12, "Hellfire!"),
    "Poison": (13, "Poison!"),
    "Flash": (14, "Flash!"),
    "GoldenIllusion": (15, "Golden illusion!"),
    "OfficerPower": (16, "Officer power!"),
    "FiveHeros": (17, "Five heroes!"),
}

# The announcer: espeak-ng's formant voice with a lower, steadier male variant, a little slower
# than conversation so that each word stands on its own over the music.
VOICE = ["-v", "en-us+m3", "-s", "150", "-p", "36", "-g", "2", "-a", "150"]
SPEECH_RATE = 22050  # the voice holds nothing above 11 kHz
# Headroom first (the synthesiser speaks near full scale), then a presence lift for clarity and less
# boxiness, a gentle 2:1 compressor that evens the syllables so every line reaches the same loudness,
# and a short small-room reverb so the dry voice sits in the same space as the music.
SPEECH_CHAIN = ["gain", "-10", "highpass", "110", "equalizer", "300", "1q", "-2", "equalizer", "2800", "1.2q", "+3",
                "compand", "0.005,0.15", "6:-70,-70,-24,-24,0,-12", "0", "-90", "0.005",
                "pad", "0", "0.35", "reverb", "22", "50", "35", "0", "5", "-7"]

QUALITY = {"effect": "5", "speech": "4", "music": "5"}
CEILING_DB = -1.5             # highest peak before encoding; the encoder overshoots by up to a decibel
MUSIC_LEVEL_DB = -18.0        # loudness of the loops (RMS of the whole loop)
SPEECH_LEVEL_DB = -14.0       # loudness of a line (RMS of its loudest 300 ms)
SPEECH_CEILING_DB = -3.0      # the limited voice's peaks; the encoder overshoots most on speech
LIMITS = {"effect": (0.05, 1.5), "speech": (0.3, 2.2), "music": (20.0, 60.0)}
BUDGET_BYTES = 8 * 1000 * 1000


def loudest(sig, rate, seconds):
    """RMS of the loudest stretch of the given length."""
    w = max(1, int(rate * seconds))
    if len(sig) <= w:
        return synth.rms(sig)
    sq = [x * x for x in sig]
    acc = sum(sq[:w])
    best = acc
    for i in range(w, len(sq)):
        acc += sq[i] - sq[i - w]
        if acc > best:
            best = acc
    return math.sqrt(max(best, 0.0) / w)


def set_level(sig, loudness, target_db):
    """Scales to the target loudness, or lower when the peak would pass the ceiling."""
    gain = 10 ** (target_db / 20.0) / loudness
    top = synth.peak(sig) * gain
    ceiling = 10 ** (CEILING_DB / 20.0)
    if top > ceiling:
        gain *= ceiling / top
    return synth.scale(sig, gain)


def encode(wav, number, kind, folder, name):
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, name + ".ogg")
    # A fixed stream serial (the sound's number) keeps a rebuild byte-for-byte the same.
    subprocess.run(["oggenc", "-Q", "-q", QUALITY[kind], "--serial", str(number), "-o", out, wav], check=True)
    return out


def make_effect(name, tmp):
    render, target = effects.EFFECTS[name]
    sig = render()
    sig = set_level(sig, loudest(sig, synth.SR, 0.05), target)
    wav = os.path.join(tmp, name + ".wav")
    synth.write_wav(wav, sig)
    return encode(wav, EFFECT_FILES[name], "effect", os.path.join(RESOURCES, "Sounds"), name), len(sig), None


def make_music(name, tmp):
    sig = music.TRACKS[name]()
    sig = set_level(sig, synth.rms(sig), MUSIC_LEVEL_DB)
    wav = os.path.join(tmp, name + ".wav")
    synth.write_wav(wav, sig)
    middle = len(sig) // 2
    reference = array.array("f", sig[:4096] + sig[-4096:] + sig[middle:middle + 8192])
    return encode(wav, MUSIC_FILES[name], "music", os.path.join(RESOURCES, "Music"), name), len(sig), reference


def make_speech(name, tmp):
    number, text = SPEECH_LINES[name]
    raw = os.path.join(tmp, name + ".raw.wav")
    wet = os.path.join(tmp, name + ".wet.wav")
    subprocess.run(["espeak-ng"] + VOICE + ["-w", raw, text], check=True, stdout=subprocess.DEVNULL)
    # Trim the synthesiser's silence at both ends before the reverb adds its own short tail.
    subprocess.run(["sox", "-R", raw, "-r", str(SPEECH_RATE), wet, "silence", "1", "0.01", "-55d", "reverse",
                    "silence", "1", "0.01", "-55d", "reverse"] + SPEECH_CHAIN, check=True)
    sig, rate = synth.read_wav(wet)
    # End where the reverb tail has died away, with a short fade so it stops without a click.
    floor = 10 ** (-60 / 20.0)
    end = len(sig)
    while end > 0 and abs(sig[end - 1]) < floor:
        end -= 1
    sig = synth.fade_edges(sig[:end], 0.003, 0.06)
    # The voice's plosives make spikes far above its vowels: level the line by its loudness, then
    # let the limiter take those spikes under the ceiling.
    for _ in range(3):
        # Limiting takes a little off the loudness too; a few rounds settle on the target.
        sig = synth.scale(sig, 10 ** (SPEECH_LEVEL_DB / 20.0) / loudest(sig, rate, 0.3))
        sig = synth.limit(sig, 10 ** (SPEECH_CEILING_DB / 20.0), rate)
    wav = os.path.join(tmp, name + ".wav")
    synth.write_wav(wav, sig, rate)
    return encode(wav, number, "speech", os.path.join(RESOURCES, "Speech"), name), len(sig), None


def job(args):
    kind, name, tmp = args
    start = time.time()
    maker = {"effect": make_effect, "music": make_music, "speech": make_speech}[kind]
    path, frames, reference = maker(name, tmp)
    return kind, name, path, frames, reference, time.time() - start


def decode(path, tmp):
    wav = os.path.join(tmp, os.path.basename(path) + ".dec.wav")
    subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
    with wave.open(wav, "rb") as w:
        channels, rate = w.getnchannels(), w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    return data, channels, rate


def seam(data):
    """The step from the last sample back to the first, against the steps around it.

    A loop that joins cleanly steps across its seam no further than the signal steps anyway; the ratio
    compares the seam's step with the largest step within 20 ms on either side."""
    w = 882
    around = [data[-w - 1:], data[:w + 1]]
    largest = max(max(abs(s[i + 1] - s[i]) for i in range(len(s) - 1)) for s in around)
    step = abs(data[0] - data[-1])
    return step, largest


def check(results, tmp):
    failures = []
    total = 0
    print("%-24s %-6s %6s %5s %8s %7s %7s %6s %s" % ("file", "kind", "secs", "kHz", "bytes", "peak", "level",
                                                      "clips", "seam"))
    for kind, name, path, frames, reference, _ in sorted(results, key=lambda r: (r[0], r[1])):
        size = os.path.getsize(path)
        total += size
        data, channels, rate = decode(path, tmp)
        rel = os.path.relpath(path, ROOT)
        problems = []
        if channels != 1:
            problems.append("%d channels" % channels)
        n = len(data)
        if n != frames:
            problems.append("decodes to %d frames, made %d" % (n, frames))
        secs = n / float(rate)
        lo, hi = LIMITS[kind]
        if not lo <= secs <= hi:
            problems.append("lasts %.2f s" % secs)
        clips = sum(1 for v in data if v >= 32767 or v <= -32767)
        if clips:
            problems.append("%d clipped samples" % clips)
        top = max(abs(v) for v in data) / 32768.0
        floats = [v / 32768.0 for v in data]
        level = synth.rms(floats) if kind == "music" else loudest(floats, rate, 0.05 if kind == "effect" else 0.3)
        seam_text = ""
        if kind == "music":
            if rate != 44100:
                problems.append("music at %d Hz" % rate)
            step, largest = seam(data)
            seam_text = "%d/%d" % (step, largest)
            if step > largest:
                problems.append("seam step %d beyond the largest nearby step %d" % (step, largest))
            # The encoder must keep the loop's ends as well as it keeps its middle: the coding error
            # (against the signal, in dB) at the two ends together and in the middle.
            middle = n // 2
            ends = [v / 32768.0 for v in list(data[:4096]) + list(data[-4096:])]
            centre = [v / 32768.0 for v in data[middle:middle + 8192]]
            edge_err = synth.rms([a - b for a, b in zip(ends, reference[:8192])]) / synth.rms(list(reference[:8192]))
            mid_err = synth.rms([a - b for a, b in zip(centre, reference[8192:])]) / synth.rms(list(reference[8192:]))
            seam_text += " err ends %.1f middle %.1f dB" % (synth.db(edge_err), synth.db(mid_err))
            if edge_err > 2 * mid_err:
                problems.append("coding error at the ends %.1f dB, in the middle %.1f dB"
                                % (synth.db(edge_err), synth.db(mid_err)))
        print("%-24s %-6s %6.2f %5.1f %8d %7.1f %7.1f %6d %s" % (rel, kind, secs, rate / 1000.0, size,
                                                                 synth.db(top), synth.db(level), clips, seam_text))
        for p in problems:
            failures.append("%s: %s" % (rel, p))
    print("total %d bytes" % total)
    if total > BUDGET_BYTES:
        failures.append("the sounds take %d bytes, more than %d" % (total, BUDGET_BYTES))
    return failures


def main():
    for tool in ("sox", "espeak-ng", "oggenc", "oggdec"):
        if not shutil.which(tool):
            sys.exit("build.py needs %s (bash tools/install-deps.sh --content)" % tool)
    start = time.time()
    tmp = tempfile.mkdtemp(prefix="sounds-")
    try:
        jobs = [("music", n, tmp) for n in MUSIC_FILES]
        jobs += [("effect", n, tmp) for n in EFFECT_FILES]
        jobs += [("speech", n, tmp) for n in SPEECH_LINES]
        workers = max(1, min(4, os.cpu_count() or 1))
        with multiprocessing.Pool(workers) as pool:
            results = pool.map(job, jobs, chunksize=1)
        failures = check(results, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("sounds built in %.1f s" % (time.time() - start))
    if failures:
        for f in failures:
            print("FAILED " + f, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
