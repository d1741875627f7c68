#!/usr/bin/env python3
"""How much of a processor core the game takes while the player does
nothing, as a player runs it: a real window under a private Xvfb, the
default renderer, the default settings at each screen size; the main menu
reached through the intro and logos, then the map of Europe 1939 with
Germany the one human country, reached through the menus. On each screen
the pointer rests in the middle of the window and, after a short settling
time, the process's processor time (every thread) is read over the period.

    idle_share.py --game-dir build/release/game [--sizes 1024x768,1920x1080]
                  [--seconds 30] [--out out/e2e/idle-share]

Prints one line per screen and size: the share of one core and the load of
the machine; and per size the renderer the program chose.
Exit code 0, 77 when the X tools are missing (skipped).
"""

import argparse
import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import ui  # noqa: E402
import main_road  # noqa: E402


def processor_seconds(pid):
    """User and system time of the process, all its threads, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share_of_a_core(game, seconds, settle):
    x, y = game.window_origin()
    game.xdotool("mousemove", x + game.size[0] // 2, y + game.size[1] // 2)
    time.sleep(settle)
    pid = game.proc.pid
    before, began = processor_seconds(pid), time.monotonic()
    time.sleep(seconds)
    used, wall = processor_seconds(pid) - before, time.monotonic() - began
    return used / wall


def renderer(game):
    """Which renderer the default chose, as the log tells it."""
    for line in game.log_text().splitlines():
        if "draws on the processor" in line:
            return "software (" + line.split("]", 1)[-1].strip() + ")"
    return "software (asked for)" if os.environ.get("VSK_RENDERER") == "software" else "accelerated"


def load():
    return open("/proc/loadavg").read().split()[0]


def player_home(folder, size):
    """A fresh home whose settings are the player's defaults but for a window
    of the size: what a player's first start in a window measures."""
    home = ui.fresh_folder(folder)
    user = home / "Voskara"
    user.mkdir(parents=True)
    (user / "Settings.ini").write_bytes(
        f"[Main]\r\nResolutionX = {size[0]}\r\nResolutionY = {size[1]}\r\nFullscreen = false\r\n".encode())
    return home


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--out", default="out/e2e/idle-share")
    parser.add_argument("--sizes", default="1024x768,1920x1080")
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--settle", type=float, default=3.0)
    args = parser.parse_args()
    ui.require_tools()
    out = ui.fresh_folder(Path(args.out))
    status = 0
    for size in [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",") if s]:
        home = player_home(out / f"{size[0]}x{size[1]}" / "home", size)
        display = ui.Display(f"{size[0]}x{size[1]}x24")
        game = ui.Game(display, args.game_dir, home, out / f"{size[0]}x{size[1]}", "idle", size=size)
        try:
            game.start()
            main_road.pass_intro(game)
            menu = share_of_a_core(game, args.seconds, args.settle)
            print(f"{size[0]} x {size[1]} renderer: {renderer(game)}", flush=True)
            print(f"{size[0]} x {size[1]} main menu: {menu * 100:.1f} % of a core (load {load()})", flush=True)
            main_road.new_game_as_germany(game, 120)
            idle = share_of_a_core(game, args.seconds, args.settle)
            print(f"{size[0]} x {size[1]} idle map: {idle * 100:.1f} % of a core (load {load()})", flush=True)
        except ui.StepFailed as e:
            print(f"{size[0]} x {size[1]}: {e}", flush=True)
            status = 1
        finally:
            game.kill()
            display.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
