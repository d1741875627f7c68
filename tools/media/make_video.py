#!/usr/bin/env python3
"""Makes the intro video, the credits video and the one-second test clip.

Every picture is drawn here, frame by frame, into raw RGB; the sound track is
synthesised with the effects' seeded generator. The ffmpeg tool encodes them
(MPEG-4 Part 2 video, 16-bit PCM sound, AVI) in bit-exact, single-thread mode,
so the files are the same byte for byte on every run. The credits roll
(credits.py) is set in a font by file with PIL (python3-pil) and has no sound
track: the game plays data/Music/credits.ogg beside it. Usage:
  make_video.py ROOT            write ROOT/data/intro.avi, ROOT/data/credits.avi
                                and the test clip
  make_video.py --check ROOT    compare them with freshly made ones
  make_video.py --clip WIDTH HEIGHT SECONDS FILE
                                a clip of any size (benchmarks; not shipped)
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_effects import Noise  # noqa: E402

FPS = 25
RATE = 22050

# 5 x 7 block letters of the title.
GLYPHS = {
    "V": ["X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."],
    "O": [".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    "S": [".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."],
    "K": ["X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"],
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "R": ["XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"],
}


class Frame:
    def __init__(self, width, height, background):
        self.w, self.h = width, height
        self.px = bytearray(background)

    def span(self, y, x0, x1, rgb):
        if y < 0 or y >= self.h:
            return
        x0, x1 = max(0, x0), min(self.w, x1)
        if x1 > x0:
            o = (y * self.w + x0) * 3
            self.px[o:o + (x1 - x0) * 3] = bytes(rgb) * (x1 - x0)

    def rect(self, x, y, w, h, rgb):
        for yy in range(y, y + h):
            self.span(yy, x, x + w, rgb)

    def disc(self, cx, cy, r, rgb):
        for yy in range(cy - r, cy + r + 1):
            half = int(math.sqrt(max(0, r * r - (yy - cy) ** 2)))
            self.span(yy, cx - half, cx + half + 1, rgb)


def background(width, height):
    rows = []
    for y in range(height):
        t = y / (height - 1)
        # Dusk sky above a dark field.
        if t < 0.62:
            c = (int(20 + 70 * t), int(24 + 50 * t), int(40 + 60 * t))
        else:
            c = (int(30 - 20 * (t - 0.62)), int(34 - 10 * (t - 0.62)), 22)
        rows.append(bytes(c) * width)
    return b"".join(rows)


def draw(width, height, frames):
    """Yields the frames as raw RGB bytes."""
    bg = background(width, height)
    horizon = int(height * 0.62)
    cell = max(2, width // 80)
    title = "VOSKARA"
    text_w = len(title) * 6 * cell - cell
    tx, ty = (width - text_w) // 2, int(height * 0.22)
    for n in range(frames):
        t = n / max(1, frames - 1)
        f = Frame(width, height, bg)
        # The sun sinks behind the horizon.
        r = max(3, width // 12)
        f.disc(width * 2 // 3, int(horizon - r * 1.5 + t * r * 2.2), r, (230, int(150 - 60 * t), 60))
        # The field hides it again: redraw the ground over it.
        o = horizon * width * 3
        f.px[o:] = bg[o:]
        # Columns of counters cross the field.
        for k in range(6):
            x = int((k * width / 5 + t * width * 0.6) % (width + 40)) - 40
            f.rect(x, horizon + height // 10 + (k % 2) * height // 14, width // 24, height // 32, (150, 140, 90))
        # The title fades in.
        level = min(1.0, max(0.0, (t - 0.2) / 0.5))
        colour = (int(40 + 200 * level), int(40 + 180 * level), int(30 + 120 * level))
        for i, ch in enumerate(title):
            for gy, row in enumerate(GLYPHS[ch]):
                for gx, bit in enumerate(row):
                    if bit == "X":
                        f.rect(tx + i * 6 * cell + gx * cell, ty + gy * cell, cell, cell, colour)
        # A bar at the foot runs with the time.
        f.rect(0, height - max(2, height // 60), int(width * t), max(2, height // 60), (200, 60, 40))
        yield bytes(f.px)


def sound(seconds):
    """16-bit mono PCM: a low drone, a drum at each second, a horn at the title."""
    n = int(RATE * seconds)
    gen = Noise(19390901)
    out = bytearray()
    last = 0.0
    for i in range(n):
        s = i / RATE
        drone = 0.25 * math.sin(2 * math.pi * 55 * s) + 0.15 * math.sin(2 * math.pi * 82.5 * s)
        beat = s % 1.0
        last = last * 0.7 + gen.next() * 0.3
        drum = last * 0.9 * math.exp(-beat * 14)
        horn = 0.0
        if seconds * 0.3 < s < seconds * 0.9:
            env = min(1.0, (s - seconds * 0.3) * 4) * min(1.0, (seconds * 0.9 - s) * 4)
            horn = 0.2 * env * (math.sin(2 * math.pi * 220 * s) + 0.5 * math.sin(2 * math.pi * 330 * s))
        fade = min(1.0, s * 4, (seconds - s) * 4)
        v = max(-1.0, min(1.0, (drone + drum + horn) * fade))
        out += int(round(v * 30000)).to_bytes(2, "little", signed=True)
    return bytes(out)


CREDITS_FONTS = {
    "title": ("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", 44, (240, 216, 144)),
    "head": ("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", 20, (200, 168, 80)),
    "line": ("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 18, (240, 236, 216)),
    "small": ("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 14, (170, 176, 184)),
}
CREDITS_SPACING = {"title": 64, "head": 38, "line": 24, "small": 22, "gap": 30}
CREDITS_SPEED = 50  # pixels per second: two a frame


def credits_roll(width, height):
    """The whole roll as one tall greyscale-on-dark RGB picture (PIL), with a
    screen of space before and after it."""
    from PIL import Image, ImageDraw, ImageFont
    from credits import ROLL
    fonts = {k: ImageFont.truetype(path, size) for k, (path, size, _) in CREDITS_FONTS.items()}
    body = sum(CREDITS_SPACING[style] for style, _ in ROLL)
    img = Image.new("RGB", (width, body + 2 * height), (16, 18, 20))
    d = ImageDraw.Draw(img)
    y = height
    for style, text in ROLL:
        if style != "gap":
            d.text((width // 2, y + CREDITS_SPACING[style] // 2), text, font=fonts[style],
                   fill=CREDITS_FONTS[style][2], anchor="mm")
        y += CREDITS_SPACING[style]
    return img


def credits_seconds(width, height):
    return (credits_roll(width, height).height - height) / CREDITS_SPEED


def draw_credits(width, height, frames):
    """Yields the frames of the roll scrolling up at a steady speed."""
    roll = credits_roll(width, height)
    for n in range(frames):
        top = min(roll.height - height, int(n * CREDITS_SPEED / FPS))
        yield roll.crop((0, top, width, top + height)).tobytes()


def encode(path, width, height, seconds, work, frames_of=draw, with_sound=True, quality=5):
    inputs, maps, audio_codec = [], ["-map", "0:v:0"], ["-an"]
    if with_sound:
        audio = os.path.join(work, "sound.wav")
        with wave.open(audio, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(sound(seconds))
        inputs, maps, audio_codec = ["-i", audio], ["-map", "0:v:0", "-map", "1:a:0"], ["-c:a", "pcm_s16le"]
    cmd = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostats", "-y", "-threads", "1",
           "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", f"{width}x{height}", "-framerate", str(FPS),
           "-i", "pipe:0"] + inputs + maps + [
           "-sws_flags", "bilinear+accurate_rnd+bitexact",
           "-c:v", "mpeg4", "-threads", "1", "-qscale:v", str(quality), "-g", "50", "-bf", "0", "-pix_fmt", "yuv420p"] + \
        audio_codec + ["-map_metadata", "-1",
                       "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-f", "avi", path]
    p = subprocess.Popen(cmd, stdin=subprocess.PIPE)
    for frame in frames_of(width, height, int(seconds * FPS)):
        p.stdin.write(frame)
    p.stdin.close()
    if p.wait() != 0:
        raise SystemExit(f"ffmpeg failed on {path}")


# Path, width, height, seconds (None: as long as the credits roll), frames,
# sound track, quantiser (higher: smaller; the roll keeps plain text sharp
# at a coarser one, and long keyframe intervals carry its steady scroll).
OUTPUTS = [("data/intro.avi", 640, 480, 4.0, draw, True, 5),
           ("data/credits.avi", 640, 480, None, draw_credits, False, 10),
           ("tests/platform/data/one-second.avi", 160, 120, 1.0, draw, True, 5)]


def main(argv):
    if len(argv) == 6 and argv[1] == "--clip":
        work = tempfile.mkdtemp(prefix="vsk-video-")
        try:
            encode(argv[5], int(argv[2]), int(argv[3]), float(argv[4]), work)
        finally:
            shutil.rmtree(work)
        return 0
    check = len(argv) == 3 and argv[1] == "--check"
    if len(argv) != 2 and not check:
        print(__doc__)
        return 2
    root = argv[-1]
    bad = 0
    work = tempfile.mkdtemp(prefix="vsk-video-")
    try:
        for rel, width, height, seconds, frames_of, with_sound, quality in OUTPUTS:
            made = os.path.join(work, os.path.basename(rel))
            if seconds is None:
                seconds = credits_seconds(width, height)
            encode(made, width, height, seconds, work, frames_of, with_sound, quality)
            target = os.path.join(root, rel)
            if check:
                with open(made, "rb") as a:
                    fresh = a.read()
                try:
                    with open(target, "rb") as b:
                        same = b.read() == fresh
                except OSError:
                    same = False
                if not same:
                    print(f"{rel} differs from what the generator makes")
                    bad += 1
            else:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(made, target)
    finally:
        shutil.rmtree(work)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
