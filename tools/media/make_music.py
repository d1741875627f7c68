#!/usr/bin/env python3
"""Makes the game's music: short synthesised marches and themes.

In-game tracks are OGG Vorbis (oggenc of vorbis-tools, fixed serial number,
so the bytes repeat); the menu pieces are 22050 Hz 8-bit mono WAV. Writes
data/Music/playlists.csv and its playlist files too. Usage:
  make_music.py OUTDIR            write the music into OUTDIR (data/Music)
  make_music.py --check DIR       compare DIR with freshly made music
"""
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 22050
NOTES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(note):
    """'A4', 'C#5', '-' (rest) -> Hz."""
    if note == "-":
        return 0.0
    name, rest = note[0], note[1:]
    shift = 0
    if rest and rest[0] in "#b":
        shift = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((NOTES[name] + shift + 12 * (octave - 4)) / 12.0)


class Noise:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def render(melody, bass, beat, drums=True, seed=1):
    """melody, bass: lists of (note, beats); beat: seconds a beat."""
    total = max(sum(b for _, b in melody), sum(b for _, b in bass))
    n = int(total * beat * RATE)
    out = [0.0] * n

    def voice(line, shape, volume):
        t0 = 0.0
        for note, beats in line:
            f = freq(note)
            start, length = int(t0 * RATE), int(beats * beat * RATE)
            phase = 0.0
            for i in range(length):
                if start + i >= n or f == 0:
                    break
                phase += 2 * math.pi * f / RATE
                if shape == "square":
                    v = 0.6 if math.sin(phase) >= 0 else -0.6
                else:
                    v = math.sin(phase) + 0.3 * math.sin(2 * phase)
                env = min(1.0, i / 200.0) * max(0.0, 1.0 - i / length) ** 0.5
                out[start + i] += v * volume * env
            t0 += beats * beat

    voice(melody, "square", 0.25)
    voice(bass, "sine", 0.35)
    if drums:
        gen = Noise(seed)
        step = int(beat * RATE)
        for k in range(0, n, step):
            length = min(int(0.06 * RATE), n - k)
            accent = 0.5 if (k // step) % 2 == 0 else 0.25
            for i in range(length):
                out[k + i] += gen.next() * accent * (1.0 - i / length)
    peak = max(1e-9, max(abs(v) for v in out))
    return [v / peak * 0.9 for v in out]


def wav_bytes(data, bits):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(RATE)
        frames = bytearray()
        for v in data:
            v = max(-1.0, min(1.0, v))
            if bits == 8:
                frames.append(int(round(v * 127)) + 128)
            else:
                frames += int(round(v * 32767)).to_bytes(2, "little", signed=True)
        w.writeframes(bytes(frames))
    return buf.getvalue()


def ogg_bytes(data):
    oggenc = shutil.which("oggenc")
    if not oggenc:
        sys.exit("oggenc (vorbis-tools) is needed")
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.ogg")
        with open(src, "wb") as f:
            f.write(wav_bytes(data, 16))
        subprocess.run([oggenc, "-Q", "--serial", "19390901", "-q", "0", "-o", dst, src], check=True)
        with open(dst, "rb") as f:
            return f.read()


def seq(text):
    """'C4:1 E4:1 G4:2' -> [(note, beats)]."""
    return [(t.split(":")[0], float(t.split(":")[1])) for t in text.split()]


MARCH = seq("C5:1 C5:0.5 D5:0.5 E5:1 C5:1 G5:2 E5:1 C5:1 D5:1 D5:0.5 E5:0.5 F5:1 D5:1 G5:2 -:2")
MARCH_BASS = seq("C3:2 G2:2 C3:2 G2:2 G2:2 D3:2 G2:2 C3:2")
HYMN = seq("G4:2 A4:1 B4:1 C5:2 B4:2 A4:1 G4:1 A4:2 G4:4 E4:2 F#4:2 G4:4")
HYMN_BASS = seq("G2:4 E3:4 D3:4 G2:4 C3:4 D3:4")
STEPPE = seq("A4:1 C5:1 E5:2 D5:1 C5:1 B4:2 A4:1 B4:1 C5:1 E5:1 A4:4 -:2")
STEPPE_BASS = seq("A2:4 E3:4 D3:4 A2:4")
SEA = seq("E4:1.5 G4:0.5 B4:2 A4:1 G4:1 E4:2 D4:1 E4:1 G4:2 E4:4")
SEA_BASS = seq("E2:4 C3:4 D3:4 E2:4")
FANFARE = seq("C5:0.5 C5:0.5 C5:0.5 G5:1.5 E5:0.5 G5:2")
FANFARE_BASS = seq("C3:2 G2:1 C3:2")


def music():
    tracks = {
        "march.ogg": render(MARCH * 2, MARCH_BASS * 2, 0.28, True, 1),
        "hymn.ogg": render(HYMN, HYMN_BASS, 0.4, False, 2),
        "steppe.ogg": render(STEPPE * 2, STEPPE_BASS * 2, 0.3, True, 3),
        "sea.ogg": render(SEA, SEA_BASS, 0.35, True, 4),
        "credits.ogg": render(HYMN + MARCH, HYMN_BASS + MARCH_BASS, 0.32, True, 5),
    }
    pieces = {
        "IntroLogo.wav": render(FANFARE, FANFARE_BASS, 0.25, True, 6),
        "IntroGameLogo.wav": render(seq("G4:0.5 C5:0.5 E5:0.5 G5:2"), seq("C3:3.5"), 0.3, True, 7),
        "MainMenuMusicLoop.wav": render(SEA, SEA_BASS, 0.3, True, 8),
    }
    files = {name: ogg_bytes(data) for name, data in tracks.items()}
    files.update({name: wav_bytes(data, 8) for name, data in pieces.items()})
    files["playlists.csv"] = (
        "# Playlists of the game: country id;playlist file. -1 is the list of every\r\n"
        "# country without a list of its own.\r\n"
        "-1;data/Music/default.txt\r\n"
        "1;data/Music/britain.txt\r\n"
        "4;data/Music/germany.txt\r\n"
        "6;data/Music/soviet.txt\r\n"
    ).encode()
    files["default.txt"] = b"data/Music/march.ogg\r\ndata/Music/sea.ogg\r\n"
    files["britain.txt"] = b"data/Music/sea.ogg\r\ndata/Music/hymn.ogg\r\n"
    files["germany.txt"] = b"data/Music/march.ogg\r\n"
    files["soviet.txt"] = b"data/Music/steppe.ogg\r\ndata/Music/march.ogg\r\n"
    return files


def main(argv):
    check = len(argv) == 3 and argv[1] == "--check"
    if len(argv) != 2 and not check:
        print(__doc__)
        return 2
    folder = argv[-1]
    bad = 0
    for name, data in sorted(music().items()):
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("differs: " + name)
                bad += 1
        else:
            os.makedirs(folder, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
