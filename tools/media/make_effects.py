#!/usr/bin/env python3
"""Makes the game's sound effects: 22050 Hz, 8-bit, mono WAV files.

Every effect is synthesised from waves, noise of a seeded generator,
envelopes and simple filters, so the output is the same byte for byte on
every run. Usage:
  make_effects.py OUTDIR           write the effects
  make_effects.py --check DIR      compare DIR with freshly made effects
"""
import io
import math
import os
import sys
import wave

RATE = 22050


class Noise:
    """A 32-bit linear-congruential generator: the same numbers everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def samples(seconds):
    return int(RATE * seconds)


def envelope(i, n, attack=0.01, release=0.3):
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / (total * release)) if release > 0 else 1.0
    return max(0.0, a * r)


def tone(seconds, freq, freq_end=None, shape="sine", volume=0.8, attack=0.005, release=0.5):
    n = samples(seconds)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if freq_end is None else freq + (freq_end - freq) * i / n
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        else:  # saw
            v = (phase / math.pi) % 2.0 - 1.0
        out.append(v * volume * envelope(i, n, attack, release))
    return out


def noise(seconds, seed, volume=0.8, smooth=0.0, attack=0.005, release=0.6):
    n = samples(seconds)
    gen = Noise(seed)
    out = []
    last = 0.0
    for i in range(n):
        v = gen.next()
        last = last * smooth + v * (1.0 - smooth)  # a one-pole low-pass
        out.append(last * volume * envelope(i, n, attack, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def then(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * samples(seconds)


def pulses(count, gap, part):
    out = []
    for _ in range(count):
        out.extend(part)
        out.extend(silence(gap))
    return out


def engine(seconds, base, seed, rough):
    n = samples(seconds)
    gen = Noise(seed)
    out = []
    phase = 0.0
    last = 0.0
    for i in range(n):
        phase += 2 * math.pi * base * (1 + 0.05 * math.sin(2 * math.pi * 3 * i / RATE)) / RATE
        last = last * 0.9 + gen.next() * 0.1
        v = 0.5 * math.sin(phase) + 0.3 * math.sin(2 * phase) + rough * last * 4
        out.append(v * 0.6 * envelope(i, n, 0.1, 0.3))
    return out


def effects():
    return {
        "AirStrike.wav": mix(tone(1.0, 900, 300, "saw", 0.35, 0.05, 0.2), then(silence(0.6), noise(0.6, 1, 0.9, 0.6))),
        "AirToAirCombat.wav": mix(engine(1.0, 140, 2, 0.3), pulses(8, 0.06, noise(0.05, 3, 0.7, 0.2))),
        "ButtonClick.wav": then(tone(0.02, 1800, 900, "square", 0.5, 0.001, 0.8), tone(0.03, 600, 300, "sine", 0.4, 0.001, 0.9)),
        "CheckboxChanged.wav": tone(0.05, 1200, 1500, "sine", 0.6, 0.002, 0.8),
        "ComboboxChanged.wav": then(tone(0.04, 900, None, "sine", 0.5), tone(0.05, 1350, None, "sine", 0.5)),
        "EditboxChanged.wav": tone(0.025, 2400, 2000, "square", 0.3, 0.001, 0.9),
        "EditboxString.wav": then(tone(0.06, 700, None, "sine", 0.5), tone(0.09, 1050, None, "sine", 0.5)),
        "InfantryMarching.wav": pulses(6, 0.17, noise(0.08, 4, 0.8, 0.85)),
        "ItemClick.wav": tone(0.03, 1500, 1000, "sine", 0.6, 0.001, 0.9),
        "LandCombat.wav": mix(pulses(10, 0.05, noise(0.04, 5, 0.8, 0.3)), then(silence(0.3), noise(0.7, 6, 0.9, 0.8))),
        "ListboxDoubleClick.wav": then(tone(0.03, 1300, None, "sine", 0.5), silence(0.03), tone(0.03, 1300, None, "sine", 0.5)),
        "ListboxSelection.wav": tone(0.04, 1000, 1200, "sine", 0.5, 0.002, 0.8),
        "NuclearAttack.wav": mix(noise(2.0, 7, 1.0, 0.95, 0.01, 0.8), tone(2.0, 60, 30, "sine", 0.6, 0.02, 0.8)),
        "PlaneFlying.wav": engine(1.5, 110, 8, 0.2),
        "RadiobuttonChanged.wav": tone(0.05, 1100, 900, "sine", 0.6, 0.002, 0.8),
        "Scrolling.wav": noise(0.15, 9, 0.3, 0.5, 0.02, 0.5),
        "ShoreBombardment.wav": pulses(3, 0.25, mix(noise(0.3, 10, 0.9, 0.85), tone(0.3, 80, 40, "sine", 0.5))),
        "SliderChanged.wav": tone(0.02, 1600, None, "sine", 0.4, 0.001, 0.9),
        "StrategicBombardment.wav": then(engine(0.6, 100, 11, 0.2), pulses(5, 0.08, noise(0.2, 12, 0.9, 0.85))),
        "TankRolling.wav": engine(1.2, 45, 13, 0.6),
        "TruckDriving.wav": engine(1.2, 70, 14, 0.35),
        "drum_roll.wav": mix(pulses(24, 0.02, noise(0.025, 15, 0.7, 0.6, 0.001, 0.9)), tone(1.08, 90, None, "sine", 0.2, 0.1, 0.2)),
        "NavalGun.wav": mix(noise(0.8, 16, 1.0, 0.9, 0.002, 0.85), tone(0.8, 55, 35, "sine", 0.6, 0.002, 0.8)),
        "AirRecon.wav": mix(engine(1.0, 160, 17, 0.1), tone(1.0, 2000, None, "sine", 0.05)),
        "StrategicDeployLand.wav": then(tone(0.5, 50, None, "square", 0.2, 0.05, 0.2), engine(0.6, 60, 18, 0.3)),
        "Paradrop.wav": mix(engine(0.8, 130, 19, 0.15), then(silence(0.5), noise(0.5, 20, 0.5, 0.95, 0.1, 0.5))),
        "Invasion.wav": mix(noise(1.2, 21, 0.6, 0.97, 0.2, 0.3), pulses(4, 0.2, noise(0.1, 22, 0.8, 0.5))),
        "Buying.wav": then(tone(0.05, 1500, None, "sine", 0.5), tone(0.05, 2000, None, "sine", 0.5), tone(0.1, 2500, None, "sine", 0.5)),
    }


def wav_bytes(data):
    frames = bytearray()
    for v in data:
        v = max(-1.0, min(1.0, v))
        frames.append(int(round(v * 127)) + 128)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return buf.getvalue()


def main(argv):
    check = len(argv) == 3 and argv[1] == "--check"
    if len(argv) != 2 and not check:
        print(__doc__)
        return 2
    folder = argv[-1]
    bad = 0
    for name, data in sorted(effects().items()):
        made = wav_bytes(data)
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == made
            except OSError:
                same = False
            if not same:
                print("differs: " + name)
                bad += 1
        else:
            os.makedirs(folder, exist_ok=True)
            with open(path, "wb") as f:
                f.write(made)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
