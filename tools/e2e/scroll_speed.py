#!/usr/bin/env python3
"""What scrolling the map costs, as a player scrolls it: a real window under a
private Xvfb, the default renderer, Europe 1939 with Germany the one human
country reached through the menus. The map first rests (the share of a core
it takes idle), then an arrow key is held down for a while (xdotool keydown,
keyup): the frames drawn meanwhile, frames per second and the process's
processor time (every thread) per frame.

    scroll_speed.py --game-dir build/release/game [--size 1920x1080]
                    [--seconds 10] [--key Right] [--out out/e2e/scroll-speed]
                    [--perf perf.data]

Frames are counted with a probe on SDL_RenderPresent (`perf probe`, which
needs the right to add one); without it only the processor time is printed.
Exit code 0, 77 when the X tools are missing (skipped).
"""

import argparse
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import idle_share  # noqa: E402
import main_road  # noqa: E402
import ui  # noqa: E402

PROBE = "probe_libSDL2:SDL_RenderPresent"


def sdl_library(pid):
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            if "libSDL2" in line:
                return line.split()[-1]
    return None


def frame_counter(pid):
    """A perf stat counting the process's presents, or None."""
    if not shutil.which("perf"):
        return None
    library = sdl_library(pid)
    if not library:
        return None
    listed = subprocess.run(["perf", "probe", "-l"], capture_output=True, text=True).stdout
    if PROBE not in listed:
        added = subprocess.run(["perf", "probe", "-x", library, "-a", "SDL_RenderPresent"], capture_output=True)
        if added.returncode != 0:
            return None
    return subprocess.Popen(["perf", "stat", "-x", ",", "-e", PROBE, "-p", str(pid)], stderr=subprocess.PIPE,
                            text=True)


def stop_counter(counter):
    if not counter:
        return None
    counter.send_signal(2)
    _, err = counter.communicate()
    for line in err.splitlines():
        if PROBE in line:
            value = line.split(",")[0]
            return int(value) if value.isdigit() else None
    return None


def scroll(game, key, seconds, perf_data=None):
    x, y = game.window_origin()
    game.xdotool("mousemove", x + game.size[0] // 2, y + game.size[1] // 2)
    time.sleep(1.0)
    pid = game.proc.pid
    counter = frame_counter(pid)
    recorder = None
    if perf_data:
        recorder = subprocess.Popen(["perf", "record", "-g", "-o", perf_data, "-p", str(pid)],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.3)
    before, began = idle_share.processor_seconds(pid), time.monotonic()
    game.xdotool("keydown", key)
    time.sleep(seconds)
    game.xdotool("keyup", key)
    used, wall = idle_share.processor_seconds(pid) - before, time.monotonic() - began
    frames = stop_counter(counter)
    if recorder:
        recorder.send_signal(2)
        recorder.wait()
    return used, wall, frames


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--out", default="out/e2e/scroll-speed")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--key", default="Right")
    parser.add_argument("--perf", help="perf record the scrolling into this file")
    args = parser.parse_args()
    # Screenshots are not taken here: the X tools are enough.
    missing = [t for t in ("Xvfb", "xdotool") if not shutil.which(t)]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return 77
    size = tuple(int(v) for v in args.size.split("x"))
    out = ui.fresh_folder(Path(args.out))
    home = idle_share.player_home(out / "home", size)
    display = ui.Display(f"{size[0]}x{size[1]}x24")
    game = ui.Game(display, args.game_dir, home, out, "scroll", size=size)
    game.screenshot = lambda step: game.settle()  # the road's pictures are not wanted here
    status = 0
    try:
        game.start()
        main_road.pass_intro(game)
        main_road.new_game_as_germany(game, 120)
        print(f"{size[0]} x {size[1]} renderer: {idle_share.renderer(game)}", flush=True)
        idle = idle_share.share_of_a_core(game, args.idle_seconds, 3.0)
        print(f"{size[0]} x {size[1]} idle map: {idle * 100:.1f} % of a core (load {idle_share.load()})", flush=True)
        used, wall, frames = scroll(game, args.key, args.seconds, args.perf)
        text = f"{size[0]} x {size[1]} scrolling {wall:.1f} s: processor {used:.2f} s ({used / wall * 100:.0f} % of a core)"
        if frames:
            text += f", {frames} frames, {frames / wall:.1f} frames/s, {used * 1000 / frames:.1f} ms processor a frame"
        print(text + f" (load {idle_share.load()})", flush=True)
    except ui.StepFailed as e:
        print(f"{size[0]} x {size[1]}: {e}", flush=True)
        status = 1
    finally:
        game.kill()
        display.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
