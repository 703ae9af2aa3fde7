"""A small synthesiser in plain Python: oscillators, envelopes, filters, instruments and drums.

Signals are lists of floats at 44,100 frames a second, mono. Work that runs per sample uses list
comprehensions or map() over whole lists, which keeps a 40-second track within seconds of Python time;
heavier whole-signal processing (equalising, reverb) goes through sox (see process()).

Sections: tables and oscillators, envelopes and arithmetic, filters, instruments, drums, sox and files.
Every random source takes a seed, so a rebuild gives the same samples.
"""

import array
import math
import operator
import os
import random
import subprocess
import tempfile
import wave

SR = 44100
TWO_PI = 2.0 * math.pi

# --- tables and oscillators -------------------------------------------------------------------

TABLE_BITS = 13
TS = 1 << TABLE_BITS
MASK = TS - 1
_tables = {}


def _table(key, amps):
    """One period of a sum of sine harmonics (amps[k] for harmonic k + 1), peak normalised."""
    if key in _tables:
        return _tables[key]
    t = [0.0] * TS
    for k, a in enumerate(amps, 1):
        if a == 0.0:
            continue
        w = TWO_PI * k / TS
        t = [v + a * math.sin(w * i) for i, v in enumerate(t)]
    peak = max(abs(v) for v in t) or 1.0
    t = [v / peak for v in t]
    _tables[key] = t
    return t


SINE = _table(("sine",), [1.0])


def _harmonics_for(freq, limit=11000.0, most=48):
    """How many harmonics stay below the limit (so nothing folds back above half the rate)."""
    n = int(limit / max(freq, 1.0))
    n = max(1, min(most, n))
    # A few fixed sizes keep the table cache small.
    for size in (48, 32, 24, 16, 12, 8, 6, 4, 3, 2, 1):
        if n >= size:
            return size
    return 1


def saw_table(freq):
    n = _harmonics_for(freq)
    # The sigma factor softens the ringing of a cut-off series.
    return _table(("saw", n), [(1.0 / k) * _sigma(k, n) for k in range(1, n + 1)])


def square_table(freq):
    n = _harmonics_for(freq)
    return _table(("square", n), [((1.0 / k) if k % 2 else 0.0) * _sigma(k, n) for k in range(1, n + 1)])


def organ_table(freq):
    """Mellow bass: fundamental with a little second and third harmonic."""
    return _table(("organ",), [1.0, 0.35, 0.12, 0.05])


def _sigma(k, n):
    x = math.pi * k / (n + 1)
    return math.sin(x) / x


def osc(table, freq, n, phase=0.0):
    inc = freq * TS / SR
    p = phase * TS
    return [table[int(p + i * inc) & MASK] for i in range(n)]


def sine(freq, n, phase=0.0):
    return osc(SINE, freq, n, phase)


def sweep(f0, f1, n, curve=6.0, table=SINE):
    """A tone whose frequency falls (or rises) exponentially from f0 towards f1."""
    out = [0.0] * n
    ph = 0.0
    k = math.exp(-curve / max(n, 1))
    f = f0 - f1
    scale = TS / SR
    for i in range(n):
        out[i] = table[int(ph) & MASK]
        ph += (f1 + f) * scale
        f *= k
    return out


def noise(n, seed):
    r = random.Random(seed)
    u = r.uniform
    return [u(-1.0, 1.0) for _ in range(n)]


# --- envelopes and arithmetic -----------------------------------------------------------------

def samples(seconds):
    return max(1, int(round(seconds * SR)))


def mul(a, b):
    return list(map(operator.mul, a, b))


def add(a, b):
    """Sum of two signals; the shorter one counts as silence past its end."""
    if len(a) < len(b):
        a, b = b, a
    out = list(map(operator.add, a, b))
    out.extend(a[len(b):])
    return out


def scale(a, g):
    return [x * g for x in a]


def decay(n, tau):
    """exp(-t / tau) over n samples."""
    k = math.exp(-1.0 / (tau * SR))
    return [k ** i for i in range(n)]


def adsr(gate, attack, dec, sustain, release):
    """Attack, decay to a sustain level while the gate is open, then a release: all in seconds.

    The release falls exponentially from wherever the gate closed and reaches silence exactly at the
    end, so a note never ends in a step."""
    g = samples(gate)
    a = samples(attack)
    r = samples(release)
    env = []
    for i in range(g):
        if i < a:
            x = i / a
            env.append(x * x * (3 - 2 * x))
        else:
            env.append(sustain + (1.0 - sustain) * math.exp(-(i - a) / (dec * SR)))
    last = env[-1] if env else 0.0
    k = math.exp(-5.0 / r)
    tail = [last * (k ** i - math.exp(-5.0) * i / r) for i in range(r)]
    return env + tail


def fade_edges(a, fade_in, fade_out):
    """Raised-cosine fades over the first and last samples."""
    out = list(a)
    fi, fo = samples(fade_in), samples(fade_out)
    fi, fo = min(fi, len(out)), min(fo, len(out))
    for i in range(fi):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        out[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return out


# --- filters ----------------------------------------------------------------------------------

def onepole_lowpass(x, cutoff):
    a = 1.0 - math.exp(-TWO_PI * cutoff / SR)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def biquad(x, kind, freq, q=0.707):
    """The usual second-order sections (lowpass, highpass, bandpass with constant peak gain)."""
    w = TWO_PI * freq / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2 * q)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def svf(x, cutoffs, q=0.7, mode="low"):
    """A state-variable filter whose cutoff moves sample by sample (cutoffs: one value per sample)."""
    low = band = 0.0
    damp = 1.0 / q
    out = [0.0] * len(x)
    nyq = SR * 0.45
    for i, v in enumerate(x):
        fc = cutoffs[i]
        if fc > nyq:
            fc = nyq
        g = math.tan(math.pi * fc / SR)
        # Trapezoidal integrators stay stable however fast the cutoff moves.
        hp = (v - (damp + g) * band - low) / (1 + damp * g + g * g)
        bp = g * hp + band
        lp = g * bp + low
        band = g * hp + bp
        low = g * bp + lp
        out[i] = lp if mode == "low" else bp if mode == "band" else hp
    return out


def limit(x, ceiling, rate=SR, hold=0.002, release=0.06):
    """A look-ahead peak limiter: the gain dips smoothly just before a peak that would pass the
    ceiling and recovers over the release time, so short spikes stop deciding a sound's loudness."""
    n = len(x)
    want = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in x]
    h = max(1, int(hold * rate))
    padded = [1.0] * h + want + [1.0] * h
    # The lowest wanted gain within the hold on either side, then averaged over the hold: the result
    # never passes the ceiling at a peak and has no steps.
    low = [1.0] * h + [min(padded[i:i + 2 * h + 1]) for i in range(n)] + [1.0] * h
    sums = [0.0]
    for v in low:
        sums.append(sums[-1] + v)
    w = 2 * h + 1
    smooth = [(sums[i + w] - sums[i]) / w for i in range(n)]
    k = 1.0 - math.exp(-1.0 / (release * rate))
    g = 1.0
    out = [0.0] * n
    for i in range(n):
        t = smooth[i]
        g = t if t < g else g + (t - g) * k
        out[i] = x[i] * g
    return out


def exp_curve(n, start, end):
    """Values gliding exponentially from start to end over n samples."""
    if n <= 1:
        return [float(start)] * n
    r = (end / start) ** (1.0 / (n - 1))
    return [start * r ** i for i in range(n)]


# --- instruments --------------------------------------------------------------------------------
# Each takes a frequency, the gate in seconds and a velocity 0..1 and returns a finished note.

def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def fm_tone(freq, gate, vel, ratio, index, index_tau, attack, tau, release, floor_index=0.0, sustain=0.0):
    """Two-operator FM: a sine whose phase a second sine modulates with a decaying depth."""
    env = adsr(gate, attack, tau, sustain, release)
    n = len(env)
    mod = sine(freq * ratio, n)
    k = math.exp(-1.0 / (index_tau * SR))
    depth = index * vel * TS / TWO_PI
    fl = floor_index * TS / TWO_PI
    inc = freq * TS / SR
    s = SINE
    out = [s[int(i * inc + (fl + depth * k ** i) * m) & MASK] * e for i, m, e in zip(range(n), mod, env)]
    return out


def electric_piano(freq, gate, vel):
    body = fm_tone(freq, gate, vel, 1.0, 1.8, 0.35, 0.004, 1.2, 0.35, floor_index=0.25)
    # The bell-like tine of the attack: a high partial that dies within a tenth of a second.
    n = min(len(body), samples(0.25))
    tine = mul(sine(freq * 7.0, n), decay(n, 0.03))
    body[:n] = [b + 0.12 * vel * t for b, t in zip(body[:n], tine)]
    return scale(body, 0.25 + 0.75 * vel)


def vibraphone(freq, gate, vel):
    n = samples(gate + 1.6)
    env = mul(decay(n, 0.9), adsr(gate + 1.2, 0.002, 10.0, 1.0, 0.4))
    a = sine(freq, n)
    b = sine(freq * 4.0, n)
    db = decay(n, 0.12)
    # A slow tremolo gives the instrument its gentle pulse.
    trem = [0.85 + 0.15 * math.cos(TWO_PI * 5.2 * i / SR) for i in range(n)]
    out = [(x + 0.25 * y * d) * e * t for x, y, d, e, t in zip(a, b, db, env, trem)]
    return scale(out, 0.3 + 0.7 * vel)


def bell(freq, gate, vel):
    n = samples(gate + 1.8)
    tone = fm_tone(freq, gate, vel, 3.5, 1.6, 0.2, 0.002, 1.0, 1.4, floor_index=0.2)
    return scale(tone[:n], 0.3 + 0.7 * vel)


def marimba(freq, gate, vel):
    n = samples(min(gate, 0.6) + 0.5)
    a = mul(sine(freq, n), decay(n, 0.35))
    b = mul(sine(freq * 3.93, n), decay(n, 0.05))
    c = mul(sine(freq * 9.2, n), decay(n, 0.012))
    out = [x + 0.35 * y + 0.1 * z for x, y, z in zip(a, b, c)]
    return fade_edges(scale(out, 0.3 + 0.7 * vel), 0.001, 0.05)


def pluck(freq, gate, vel, brightness=0.5, seed=7):
    """Karplus-Strong string: a burst of noise circulating through a delay line and a soft filter."""
    n = samples(gate + 0.8)
    # The two-tap average delays by half a sample more, so the line is half a sample shorter.
    length = SR / freq - 0.5
    p = int(length)
    f = length - p
    r = random.Random(seed + int(freq * 10))
    burst = onepole_lowpass([r.uniform(-1.0, 1.0) for _ in range(p + 2)], 1500 + 6000 * brightness)
    y = burst + [0.0] * max(0, n - len(burst))
    g = 0.5 * 0.996
    for i in range(p + 2, n):
        y[i] = g * ((1 - f) * y[i - p] + y[i - p - 1] + f * y[i - p - 2])
    y = y[:n]
    env = adsr(gate, 0.001, 100.0, 1.0, 0.8)
    env += [0.0] * (n - len(env))
    out = mul(y, env)
    return fade_edges(scale(out, 0.25 + 0.75 * vel), 0.0005, 0.02)


def pad(freq, gate, vel, attack=0.6, release=1.2, detune=0.006):
    """Two slightly detuned saws, softened by the bus filter the score gives the pad."""
    env = adsr(gate, attack, 1.0, 1.0, release)
    n = len(env)
    t = saw_table(freq)
    a = osc(t, freq * (1 + detune), n, 0.0)
    b = osc(t, freq * (1 - detune), n, 0.37)
    out = [(x + y) * e for x, y, e in zip(a, b, env)]
    return scale(out, 0.3 * (0.4 + 0.6 * vel))


def strings_staccato(freq, gate, vel):
    env = adsr(gate, 0.01, 0.08, 0.35, 0.09)
    n = len(env)
    t = saw_table(freq)
    a = osc(t, freq * 1.004, n, 0.0)
    b = osc(t, freq * 0.996, n, 0.5)
    cut = exp_curve(n, 5000, 1400)
    out = svf([(x + y) * e for x, y, e in zip(a, b, env)], cut, 0.8)
    return scale(out, 0.35 * (0.3 + 0.7 * vel))


def brass(freq, gate, vel):
    env = adsr(gate, 0.03, 0.25, 0.7, 0.18)
    n = len(env)
    t = saw_table(freq)
    a = osc(t, freq, n)
    b = osc(t, freq * 1.003, n, 0.25)
    # The filter opens with the attack and closes partly: the "blat" of a brass section.
    fe = adsr(gate, 0.05, 0.3, 0.35, 0.18)
    cut = [freq * 1.5 + (500 + 3500 * vel) * f for f in fe]
    out = svf([(x + y) * e for x, y, e in zip(a, b, env)], cut, 0.9)
    return scale(out, 0.4)


def synth_bass(freq, gate, vel):
    env = adsr(gate, 0.004, 0.15, 0.6, 0.06)
    n = len(env)
    sq = osc(saw_table(freq), freq, n)
    sub = sine(freq, n)
    fe = decay(n, 0.09)
    cut = [freq * 2 + 1400 * vel * f for f in fe]
    out = svf(sq, cut, 1.1)
    out = [(0.7 * x + 0.6 * s) * e for x, s, e in zip(out, sub, env)]
    return scale(out, 0.5 * (0.5 + 0.5 * vel))


def round_bass(freq, gate, vel):
    env = adsr(gate, 0.006, 0.5, 0.55, 0.08)
    n = len(env)
    out = mul(osc(organ_table(freq), freq, n), env)
    return scale(out, 0.55 * (0.5 + 0.5 * vel))


def ostinato_synth(freq, gate, vel):
    """A short, bright pulse-wave pluck for fast sixteenth figures."""
    env = adsr(gate, 0.002, 0.07, 0.15, 0.05)
    n = len(env)
    a = osc(square_table(freq), freq, n)
    cut = exp_curve(n, 4200 * (0.5 + 0.5 * vel), 700)
    out = svf(mul(a, env), cut, 1.3)
    return scale(out, 0.35)


# --- drums --------------------------------------------------------------------------------------

def kick(vel, seed=1, tone=1.0):
    n = samples(0.45)
    body = mul(sweep(150 * tone, 44 * tone, n, curve=60.0), decay(n, 0.16))
    click = mul(biquad(noise(samples(0.01), seed), "lowpass", 3000), decay(samples(0.01), 0.002))
    out = add(body, scale(click, 0.25))
    return fade_edges(scale(out, vel), 0.0005, 0.02)


def snare(vel, seed=2, brush=False):
    n = samples(0.3)
    tone = mul(sweep(240, 180, n, curve=12.0), decay(n, 0.05))
    nz = noise(n, seed)
    nz = biquad(biquad(nz, "highpass", 900 if not brush else 1800), "lowpass", 9000 if not brush else 6000)
    nz = mul(nz, decay(n, 0.09 if not brush else 0.06))
    if brush:
        # A brush smears its start: a short swell instead of a crack.
        a = samples(0.012)
        nz[:a] = [v * i / a for i, v in enumerate(nz[:a])]
    out = [0.6 * t + 0.8 * z for t, z in zip(tone, nz)] if not brush else [0.15 * t + 0.9 * z for t, z in zip(tone, nz)]
    return fade_edges(scale(out, vel), 0.0003, 0.03)


def hat(vel, seed=3, length=0.05):
    n = samples(length + 0.03)
    nz = biquad(biquad(noise(n, seed), "highpass", 7000), "highpass", 7000)
    out = mul(nz, decay(n, length / 3))
    return fade_edges(scale(out, vel * 0.8), 0.0003, 0.01)


def shaker(vel, seed=4):
    n = samples(0.09)
    nz = biquad(biquad(noise(n, seed), "bandpass", 6500, 0.9), "highpass", 3500)
    env = [math.sin(math.pi * (i / n) ** 0.6) ** 2 for i in range(n)]
    return scale(mul(nz, env), vel * 1.2)


def rim(vel, seed=5):
    n = samples(0.08)
    a = mul(sine(1750, n), decay(n, 0.012))
    b = mul(sine(520, n), decay(n, 0.02))
    c = mul(biquad(noise(n, seed), "bandpass", 2500, 2.0), decay(n, 0.006))
    out = [0.6 * x + 0.4 * y + 0.8 * z for x, y, z in zip(a, b, c)]
    return fade_edges(scale(out, vel * 0.8), 0.0002, 0.01)


def tom(vel, pitch=110.0, seed=6):
    n = samples(0.5)
    body = mul(sweep(pitch * 1.6, pitch, n, curve=25.0), decay(n, 0.2))
    hit = mul(biquad(noise(samples(0.02), seed), "lowpass", 2500), decay(samples(0.02), 0.004))
    return fade_edges(add(body, scale(hit, 0.2)), 0.0005, 0.03)


def timpani(vel, pitch=73.4, seed=8):
    n = samples(1.4)
    a = mul(sweep(pitch * 1.05, pitch, n, curve=8.0), decay(n, 0.45))
    b = mul(sine(pitch * 1.5, n), decay(n, 0.25))
    c = mul(sine(pitch * 1.99, n), decay(n, 0.18))
    hit = mul(biquad(noise(samples(0.04), seed), "lowpass", 1200), decay(samples(0.04), 0.008))
    out = add([x + 0.3 * y + 0.2 * z for x, y, z in zip(a, b, c)], scale(hit, 0.4))
    return fade_edges(scale(out, vel * 0.9), 0.0005, 0.08)


def cymbal(vel, seed=9, length=1.6):
    n = samples(length)
    nz = biquad(noise(n, seed), "highpass", 4500)
    nz = biquad(nz, "bandpass", 8000, 0.5)
    out = mul(nz, decay(n, length / 4))
    return fade_edges(scale(out, vel), 0.002, 0.2)


# --- buffers, sox and files ---------------------------------------------------------------------

def mix_into(buf, sig, start, gain=1.0, wrap=True):
    """Adds sig into buf from sample start; with wrap the part past the end continues at the start,
    which is what makes a loop seamless: every tail of the last bar sounds again over the first."""
    n = len(buf)
    if gain != 1.0:
        sig = [x * gain for x in sig]
    start %= n
    pos = 0
    while pos < len(sig):
        chunk = min(len(sig) - pos, n - start)
        buf[start:start + chunk] = map(operator.add, buf[start:start + chunk], sig[pos:pos + chunk])
        pos += chunk
        start = 0
        if not wrap:
            break


def sox(sig, effects, rate=SR, circular=False):
    """Runs sox effects over a signal. circular treats the signal as one period of a loop: it is
    processed three times in a row and the middle copy kept, so reverb tails and filter states carry
    over the seam exactly as they would while the loop plays."""
    n = len(sig)
    # sox clips floats beyond full scale; the effects used here are linear, so the signal goes
    # through at a quarter of full scale and comes back at its own level.
    level = peak(sig)
    gain = 0.25 / level if level > 0 else 1.0
    data = [x * gain for x in sig]
    data = data * 3 if circular else data
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.f32")
        dst = os.path.join(tmp, "out.f32")
        array.array("f", data).tofile(open(src, "wb"))
        subprocess.run(["sox", "-R", "-D", "-t", "f32", "-r", str(rate), "-c", "1", src, "-t", "f32", "-c", "1", dst] + effects,
                       check=True)
        out = array.array("f")
        with open(dst, "rb") as f:
            out.frombytes(f.read())
    out = [x / gain for x in out]
    if circular:
        if len(out) < 2 * n:
            raise RuntimeError("sox shortened a looped signal")
        return out[n:2 * n]
    return out


def peak(sig):
    return max(abs(min(sig)), abs(max(sig))) if sig else 0.0


def rms(sig):
    return math.sqrt(sum(x * x for x in sig) / len(sig)) if sig else 0.0


def db(x):
    return 20 * math.log10(x) if x > 0 else -999.0


def write_wav(path, sig, rate=SR):
    """16-bit mono WAV with triangular dither, so quiet tails fade out instead of stepping."""
    r = random.Random(12345)
    out = array.array("h")
    for x in sig:
        v = int(round(x * 32767.0 + r.random() - r.random()))
        out.append(32767 if v > 32767 else -32768 if v < -32768 else v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(out.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise RuntimeError(path + ": not 16-bit")
        ch = w.getnchannels()
        rate = w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    sig = [v / 32768.0 for v in data[::ch]]
    return sig, rate
