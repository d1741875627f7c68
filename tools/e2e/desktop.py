#!/usr/bin/env python3
"""The game on a desktop with a window manager, as a Linux player runs it:
Openbox, with its title bars and borders, on a private Xvfb.

- The first start (no Settings.ini) at each screen size, on the map of
  Europe 1939 (VSK_START_SCENARIO): the game's window and every control of
  the HUD lie inside the screen, and the window carries the game's icon
  (_NET_WM_ICON, the picture of the desktop entry).
- The edge scroll, in a 1024 x 768 window on a larger screen: the pointer at
  the window's edge scrolls the map; moved off the window (onto the title
  bar) it leaves the map still, also when the window loses and regains the
  focus; back at the edge it scrolls again (so it did not run on to the
  end of the map meanwhile).
- A window too large for the screen's usable area: Settings.ini asking for
  a window of the screen's own size (1024 x 768), where the title bar would
  push its bottom off the screen, and the first start at 1366 x 768 (full
  screen) taken out of full screen by the window manager, twice: the window
  lies on the screen with its title bar, in the layout's shape (the layout
  scaled into it), and a click at a control's place in the smaller window
  reaches that control.

    desktop.py --game-dir build/release/game [--sizes 1024x768,1366x768,1920x1080]
               [--out out/e2e/desktop]

Exit code 0, 1 on a failure (each printed), 77 when the X tools are missing
(skipped).
"""

import argparse
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import ui  # noqa: E402

START = {"VSK_START_SCENARIO": "Europe1939", "VSK_DISABLE_INTRO": "1"}
# The info bar's pause button.
INFO_PAUSE = 342


def on_the_map(game, step):
    """Waits for the map of the human country's turn with no dialog over it."""
    timeout = 120

    def ready(d):
        return d.state == 7 and d.top_dialog() is None and d.panels

    return game.wait_for(step, ready, timeout)


def window_icon(game):
    r = subprocess.run(["xprop", "-id", str(game.window()), "_NET_WM_ICON"], env=game.display.env(),
                       capture_output=True, text=True)
    return r.stdout.split("\n", 1)[0].strip()


def play_case(name, display, game, steps):
    """Runs steps(failures) on the game, then closes its window through the
    window manager and gathers the log's faults; returns the failures, named."""
    failures = []
    try:
        steps(failures)
        game.close_window()
        code = game.wait_exit("close through the window manager", 60)
        if code != 0:
            failures.append(f"exit code {code} after the close")
    except ui.StepFailed as e:
        failures.append(str(e))
    finally:
        game.kill()
        game.keep_log()
        failures += [f"log: {line}" for line in game.bad_lines()]
        display.close()
    return [f"{name}: {f}" for f in failures]


def first_start(args, out, size):
    """The first start at one screen size; returns the failures."""
    width, height = size
    name = f"first-start-{width}x{height}"
    home = ui.fresh_folder(out / name / "home")
    display = ui.Display(f"{width}x{height}x24", window_manager=True)
    game = ui.Game(display, args.game_dir, home, out / name, name, size=size)
    game.extra_env.update(START)

    def steps(failures):
        game.start()
        d = on_the_map(game, "map of the first start")
        game.settle()
        game.screenshot("map")
        x, y, w, h = ui.window_geometry(display.name, game.window())
        if x < 0 or y < 0 or x + w > width or y + h > height:
            failures.append(f"the window ({x}, {y}, {w} x {h}) leaves the {width} x {height} screen")
        # The dump's rectangles are in the layout's pixels: the window shows
        # the layout at its own size (the first start takes the layout made
        # for the screen).
        settings = (home / "Voskara" / "Settings.ini").read_text(encoding="utf-8", errors="replace")
        if (w, h) != (width, height):
            failures.append(f"the first start's window is {w} x {h} on a {width} x {height} screen;"
                            f" Settings.ini: {settings!r}")
        hud = [c for c in d.controls if c.owner == "panel" and d.panels.get(next(
            (p for p, v in d.panels.items() if v[0] == c.owner_id), ""), (0, False))[1] and c.w > 0 and c.h > 0]
        if not hud:
            failures.append("no HUD control in the dump")
        for c in hud:
            if c.x + x < 0 or c.y + y < 0 or c.x + x + c.w > width or c.y + y + c.h > height:
                failures.append(f"{c!r} at ({c.x + x}, {c.y + y}, {c.w}, {c.h}) leaves the {width} x {height} screen")
        icon = window_icon(game)
        if "Icon (" not in icon:
            failures.append(f"the window has no icon: {icon!r}")
        print(f"{name}: window ({x}, {y}, {w} x {h}), {len(hud)} HUD controls, {icon}")

    return play_case(name, display, game, steps)


def window_picture(game, geometry, path):
    """The window's inside as the screen shows it (PIL image)."""
    from PIL import Image

    subprocess.run(["import", "-window", "root", str(path)], env=game.display.env(), check=True)
    x, y, w, h = geometry
    with Image.open(path) as img:
        return img.convert("RGB").crop((x, y, x + w, y + h))


def same(a, b):
    """The same view of the map: the counters' blinking lights (well under 1 %
    of the window's pixels) change between two looks at a still map, while a
    scroll of even a pixel shifts the hex edges and grass everywhere."""
    from PIL import ImageChops

    changed = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 24 else 0)
    return changed.histogram()[255] < 0.02 * a.width * a.height


def edge_point(dump, size):
    """A point on the window's right edge over no control (a control under
    the pointer stops the scroll in a window)."""
    x = size[0] - 2
    for y in range(size[1] // 2, size[1] - 40, 16):
        if not any(c.x <= x < c.x + c.w and c.y <= y < c.y + c.h for c in dump.controls if c.w > 0):
            return x, y
    raise ui.StepFailed("no free point on the window's right edge")


def edge_scroll(args, out, screen):
    """The pointer leaving the window stops the map; returns the failures."""
    size = (1024, 768)
    name = f"edge-scroll-{screen[0]}x{screen[1]}"
    home = ui.fresh_folder(out / name / "home")
    # The map's first view zoomed in as far as a start allows: the most room
    # to scroll before an end of the map (a slow frame on a busy machine
    # scrolls far at once).
    ui.write_settings(home / "Voskara", size=size, extra="[MapDisplay]\r\nZoom = 200\r\n")
    display = ui.Display(f"{screen[0]}x{screen[1]}x24", window_manager=True)
    game = ui.Game(display, args.game_dir, home, out / name, name, size=size)
    game.extra_env.update(START)
    shots = out / name

    def steps(failures):
        game.start()
        d = on_the_map(game, "map")
        geometry = ui.window_geometry(display.name, game.window())
        x, y, w, h = geometry
        if (w, h) != size:
            raise ui.StepFailed(f"the window is {w} x {h}, {size[0]} x {size[1]} expected")
        # The map scrolls fast (a second crosses it): the pointer stays at
        # the edge only until it has moved, to keep it off the end of the map.
        rest = 0.4
        ex, ey = edge_point(d, size)
        # Still in the middle of the window.
        game.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
        time.sleep(1.0)
        middle = window_picture(game, geometry, shots / "1-middle.png")
        # At the right edge the map scrolls. The pointer comes there as a
        # hand moves it, in steps: a frame after a rest would take the whole
        # rest's scroll at once, enough to cross the map.
        for back in (320, 160, 80, 40, 20, 10, 5):
            game.xdotool("mousemove", x + ex - back, y + ey)
            time.sleep(0.05)
        game.xdotool("mousemove", "--sync", x + ex, y + ey)
        deadline = time.monotonic() + 5.0 * ui.TIMEOUT_SCALE
        while same(middle, window_picture(game, geometry, shots / "2-at-edge.png")):
            if time.monotonic() > deadline:
                raise ui.StepFailed("the map did not scroll with the pointer at the window's edge")
            time.sleep(0.05)
        # Straight up onto the title bar: the last place inside was at the
        # edge, and the map stays still all the same, also when the window
        # loses and regains the focus.
        game.xdotool("mousemove", "--sync", x + ex, max(0, y - 8))
        # A frame under way may still scroll (a busy machine draws few, and
        # each a longer step); then the map stands: the same picture over
        # three looks, spaced wider than a slow frame.
        spacing = 0.4 * ui.TIMEOUT_SCALE ** 0.5
        deadline = time.monotonic() + 4.0 * ui.TIMEOUT_SCALE
        left1 = window_picture(game, geometry, shots / "3-left.png")
        unchanged = 0
        while unchanged < 2 and time.monotonic() < deadline:
            time.sleep(spacing)
            now = window_picture(game, geometry, shots / "3-left.png")
            unchanged = unchanged + 1 if same(now, left1) else 0
            left1 = now
        game.xdotool("windowactivate", "--sync", game.window())
        time.sleep(2 * spacing)
        left2 = window_picture(game, geometry, shots / "4-left-later.png")
        if not same(left1, left2):
            failures.append("the map moved while the pointer was outside the window")
        # Back at the same edge it scrolls again: the map did not run on to
        # its end while the pointer was away.
        game.xdotool("mousemove", "--sync", x + ex, y + ey)
        time.sleep(rest)
        back = window_picture(game, geometry, shots / "5-back-at-edge.png")
        if same(left2, back):
            failures.append("the map did not scroll again with the pointer back at the edge (it ran on to its end"
                            " while the pointer was away?)")
        print(f"{name}: window ({x}, {y}, {w} x {h}), edge point ({ex}, {ey})")

    return play_case(name, display, game, steps)


def window_fits(failures, what, geometry, screen, layout):
    """The window's inside and its title bar lie on the screen, in the
    layout's shape (to a pixel)."""
    x, y, w, h = geometry
    width, height = screen
    if x < 0 or y <= 0 or x + w > width or y + h > height:
        failures.append(f"{what}: the window ({x}, {y}, {w} x {h}) or its title bar leaves the {width} x {height}"
                        " screen")
    if abs(w * layout[1] - h * layout[0]) > max(layout):
        failures.append(f"{what}: the {w} x {h} window is not of the {layout[0]} x {layout[1]} layout's shape")


def new_geometry(game, step, old):
    """The window's geometry once it differs from old and has stood still for
    a moment (the window manager moves and sizes it in steps)."""
    deadline = time.monotonic() + 10 * ui.TIMEOUT_SCALE
    now = ui.window_geometry(game.display.name, game.window())
    while now == old:
        if time.monotonic() > deadline:
            raise ui.StepFailed(f"{step}: the window stayed at {old}")
        time.sleep(0.1)
        now = ui.window_geometry(game.display.name, game.window())
    while True:
        time.sleep(0.5)
        later = ui.window_geometry(game.display.name, game.window())
        if later == now or time.monotonic() > deadline:
            return later
        now = later


def click_pause_where_shown(game, step, geometry, layout):
    """Clicks the info bar's pause button where the window shows it (the
    dump's rectangles are the layout's) and waits for the pause menu."""

    def ready(d):
        c = d.control(INFO_PAUSE, "panel")
        return c is not None and c.enabled

    c = game.wait_for(step, ready).control(INFO_PAUSE, "panel")
    x, y, w, h = geometry
    cx, cy = c.center()
    game.xdotool("mousemove", "--sync", x + cx * w // layout[0], y + cy * h // layout[1])
    game.xdotool("click", "1")
    game.wait_menu(f"{step}: pause menu", "cPauseMenu")
    game.key("Escape")
    game.wait_for(f"{step}: resumed", lambda d: d.menu != "cPauseMenu")


def window_of_screen_size(args, out):
    """Settings.ini asks for a window as large as the screen; returns the
    failures."""
    size = (1024, 768)
    name = "window-of-screen-size"
    home = ui.fresh_folder(out / name / "home")
    ui.write_settings(home / "Voskara", size=size)
    display = ui.Display(f"{size[0]}x{size[1]}x24", window_manager=True)
    game = ui.Game(display, args.game_dir, home, out / name, name, size=size)
    game.extra_env.update(START)

    def steps(failures):
        game.start()
        on_the_map(game, "map")
        game.settle()
        geometry = ui.window_geometry(display.name, game.window())
        game.screenshot("map")
        window_fits(failures, "a window of the screen's size", geometry, size, size)
        click_pause_where_shown(game, "the smaller window", geometry, size)
        print(f"{name}: window {geometry}")

    return play_case(name, display, game, steps)


def leaving_full_screen(args, out):
    """The window manager takes the first start's full screen away, gives it
    back and takes it again; returns the failures."""
    size = (1366, 768)
    name = f"leaving-full-screen-{size[0]}x{size[1]}"
    home = ui.fresh_folder(out / name / "home")
    display = ui.Display(f"{size[0]}x{size[1]}x24", window_manager=True)
    game = ui.Game(display, args.game_dir, home, out / name, name, size=size)
    game.extra_env.update(START)

    def steps(failures):
        game.start()
        on_the_map(game, "map")
        game.settle()
        full = ui.window_geometry(display.name, game.window())
        if full != (0, 0) + size:
            raise ui.StepFailed(f"the first start's window is {full}, the full screen expected")
        # Out, in again, and out once more: the second end came after the
        # window's frame was known, and took another road.
        ui.set_window_manager_full_screen(display.name, game.window(), False)
        first = new_geometry(game, "first end of the full screen", full)
        window_fits(failures, "the first end of the full screen", first, size, size)
        ui.set_window_manager_full_screen(display.name, game.window(), True)
        again = new_geometry(game, "the window manager's full screen", first)
        if again != full:
            failures.append(f"the window manager's full screen is {again}, {full} expected")
        ui.set_window_manager_full_screen(display.name, game.window(), False)
        second = new_geometry(game, "second end of the full screen", again)
        window_fits(failures, "the second end of the full screen", second, size, size)
        click_pause_where_shown(game, "the window after the full screen", second, size)
        print(f"{name}: windows {first}, {second}")

    return play_case(name, display, game, steps)


def edge_scroll_screen(sizes):
    """The edge scroll's screen: the largest of the sizes where a 1024 x 768
    window fits it with its frame (smaller, the window is made smaller and
    the layout scaled), else 1280 x 1024."""
    largest = max(sizes, key=lambda s: s[0] * s[1])
    return largest if largest[0] >= 1024 + 64 and largest[1] >= 768 + 64 else (1280, 1024)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/desktop")
    parser.add_argument("--sizes", default="1024x768,1366x768,1920x1080",
                        help="screen sizes of the first start; the edge scroll runs on the largest that"
                             " holds a 1024 x 768 window with its frame")
    args = parser.parse_args()
    ui.require_tools(window_manager=True)
    out = ui.fresh_folder(Path(args.out).resolve())
    sizes = [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",")]
    failures = []
    timer = ui.Timer()
    for size in sizes:
        began = time.monotonic()
        failures += first_start(args, out, size)
        timer.measure(f"first start {size[0]}x{size[1]}", began)
    began = time.monotonic()
    failures += edge_scroll(args, out, edge_scroll_screen(sizes))
    timer.measure("edge scroll", began)
    began = time.monotonic()
    failures += window_of_screen_size(args, out)
    failures += leaving_full_screen(args, out)
    timer.measure("windows too large", began)
    timer.report()
    for f in failures:
        print("FAILED: " + f)
    print("desktop: " + ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
