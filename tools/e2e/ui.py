"""Drives the game in a real X window for the scripted runs.

The game writes its screen dump (VSK_UI_DUMP) whenever what is on screen
changes: the game state, the turn and date, the current menu and the
controls of the menu, the dialogs and the panels with their rectangles.
Scripts wait on that dump and on the game's log, and click controls, tabs
and rows by id at the rectangles the dump gives, through xdotool. Every
wait has a timeout and names its step. Screens are taken from the X
display with ImageMagick's import.
"""

import contextlib
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
from pathlib import Path

# Lines that fail a run wherever they show up (the game's log, the program's
# standard output and error). The game's own error lines carry no brackets.
BAD_LINE_MARKERS = (
    "ERROR",
    "Critical error",
    "FATAL",
    "runtime error:",
    "AddressSanitizer",
    "LeakSanitizer",
    "UndefinedBehaviorSanitizer",
    "ThreadSanitizer",
)

# Control types of the GUI toolkit.
TYPE_BUTTON, TYPE_STATIC, TYPE_CHECKBOX, TYPE_RADIO, TYPE_LISTBOX, TYPE_TABFRAME = 0, 3, 4, 5, 11, 14

# Timeouts are multiplied by this (sanitizer builds run several times slower).
TIMEOUT_SCALE = float(os.environ.get("E2E_TIMEOUT_SCALE", "1"))


class StepFailed(Exception):
    """A step did not reach what it waited for in time, or a check failed."""


class Item:
    """One control, tab or row of the dump."""

    def __init__(self, kind, fields):
        self.kind = kind
        self.owner = fields[0]
        self.owner_id = int(fields[1])
        self.id = int(fields[2])
        self.second = int(fields[3])  # control: type; tab and row: index
        self.x, self.y, self.w, self.h = (int(v) for v in fields[4:8])
        if kind == "control":
            self.enabled = fields[8] == "1"
            self.value = int(fields[9])
            self.text = fields[10] if len(fields) > 10 else ""
        else:
            self.selected = fields[8] == "1"
            self.text = fields[9] if len(fields) > 9 else ""

    @property
    def type(self):
        return self.second

    @property
    def index(self):
        return self.second

    def center(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def __repr__(self):
        return f"{self.kind}({self.owner} {self.owner_id}: {self.id}/{self.second} '{self.text}')"


class MapHex:
    """One hex of the map on the screen that shows something: selected or
    marked, a unit on it, or the marker of a sea zone with the current
    country's ships."""

    def __init__(self, fields):
        self.column, self.row, self.x, self.y = (int(v) for v in fields[0:4])
        self.covered = fields[4] == "1"  # a panel's control takes a click there
        self.marks = int(fields[5])
        self.unit_country, self.unit_type, self.own_ships = (int(v) for v in fields[6:9])
        self.unit_name = fields[9] if len(fields) > 9 else ""

    @property
    def at(self):
        return self.column, self.row

    def __repr__(self):
        return f"hex({self.column},{self.row} at {self.x},{self.y}: marks {self.marks}, '{self.unit_name}')"


class Dump:
    """The parsed screen dump."""

    def __init__(self, text=""):
        self.text = text
        self.fields = {}
        self.dialogs = []  # (position, id, visible)
        self.panels = {}  # name -> (id, visible)
        self.controls, self.tabs, self.rows = [], [], []
        self.overflows = []  # texts wider than their boxes
        self.hexes = []  # MapHex: the map's hexes on the screen that show something
        for line in text.splitlines():
            parts = line.split("\t")
            kind, rest = parts[0], parts[1:]
            if kind == "control":
                self.controls.append(Item(kind, rest))
            elif kind == "tab":
                self.tabs.append(Item(kind, rest))
            elif kind == "row":
                self.rows.append(Item(kind, rest))
            elif kind == "dialog":
                self.dialogs.append(tuple(int(v) for v in rest))
            elif kind == "panel":
                self.panels[rest[0]] = (int(rest[1]), rest[2] == "1")
            elif kind == "overflow":
                self.overflows.append(rest)
            elif kind == "hex":
                self.hexes.append(MapHex(rest))
            elif rest:
                self.fields[kind] = rest

    @property
    def state(self):
        return int(self.fields.get("state", ["-1"])[0])

    @property
    def menu(self):
        return self.fields.get("menu", ["-"])[0]

    @property
    def turn(self):
        return int(self.fields["turn"][0]) if "turn" in self.fields else None

    @property
    def date(self):
        return tuple(int(v) for v in self.fields["date"]) if "date" in self.fields else None

    @property
    def country(self):
        """(id, human) of the current country, or None."""
        f = self.fields.get("country")
        return (int(f[0]), f[1] == "1") if f else None

    def hex(self, column, row):
        """The hex record of (column, row), or None."""
        return next((h for h in self.hexes if h.at == (column, row)), None)

    def top_dialog(self):
        visible = [d for d in self.dialogs if d[2] == 1 and d[1] >= 0]
        return visible[-1][1] if visible else None

    def has_dialog(self, dialog_id):
        return any(d[1] == dialog_id and d[2] == 1 for d in self.dialogs)

    def control(self, control_id, owner=None, owner_id=None):
        """The last (uppermost) visible control with the id, or None."""
        found = None
        for c in self.controls:
            if c.id == control_id and (owner is None or c.owner == owner) and (
                owner_id is None or c.owner_id == owner_id
            ):
                found = c
        return found

    def rows_of(self, list_id, owner=None):
        return [r for r in self.rows if r.id == list_id and (owner is None or r.owner == owner)]

    def tabs_of(self, frame_id, owner=None):
        return [t for t in self.tabs if t.id == frame_id and (owner is None or t.owner == owner)]

    def summary(self):
        top = self.top_dialog()
        return f"state {self.state}, menu {self.menu}, top dialog {top}, turn {self.turn}, date {self.date}"


class Display:
    """A private X server (Xvfb) for one run, or the one in $DISPLAY; with
    window_manager, Openbox runs on it, with its title bars and borders, as
    on a player's desktop."""

    def __init__(self, size="1024x768x24", window_manager=False):
        self.proc = None
        self.manager = None
        if os.environ.get("E2E_USE_DISPLAY"):
            self.name = os.environ["DISPLAY"]
            return
        if not shutil.which("Xvfb"):
            raise StepFailed("Xvfb is not installed")
        # Xvfb picks a free display number itself and writes it to the pipe.
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            pass_fds=(write_end,),
        )
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise StepFailed("Xvfb did not start")
        self.name = f":{number}"
        deadline = time.monotonic() + 10 * TIMEOUT_SCALE
        while time.monotonic() < deadline:
            if subprocess.run(["xdotool", "getmouselocation"], env=self.env(), capture_output=True).returncode == 0:
                break
            if self.proc.poll() is not None:
                raise StepFailed(f"Xvfb {self.name} ended at once")
            time.sleep(0.05)
        else:
            raise StepFailed(f"start of Xvfb {self.name}: timed out")
        if window_manager:
            self.start_window_manager(deadline)

    def start_window_manager(self, deadline):
        """Starts Openbox and waits until it manages the screen (it names
        itself on the root window's _NET_SUPPORTING_WM_CHECK). An Openbox
        that ends at once (seen now and then while many X servers start and
        end beside it, three times in a row within half a second once) is
        started again after a pause, four times at most."""
        ended = []
        for attempt in range(5):
            if attempt > 0:
                time.sleep(0.5 * attempt * TIMEOUT_SCALE)
            if self.proc is not None and self.proc.poll() is not None:
                raise StepFailed(f"Xvfb {self.name} ended (exit code {self.proc.returncode}) before Openbox ran: "
                                 f"{'; '.join(ended)}")
            self.manager = subprocess.Popen(
                ["openbox", "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                text=True
            )
            while time.monotonic() < deadline:
                r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                                   capture_output=True, text=True)
                if "window id" in r.stdout:
                    return
                if self.manager.poll() is not None:
                    ended.append(f"exit code {self.manager.returncode}: {self.manager.stderr.read().strip()}")
                    break
                time.sleep(0.05)
            else:
                raise StepFailed(f"start of Openbox on {self.name}: timed out")
        self.manager = None
        raise StepFailed(f"Openbox on {self.name} ended at once: {'; '.join(ended)}")

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.name
        return e

    def close(self):
        if self.manager:
            self.manager.terminate()
            try:
                self.manager.wait(5)
            except subprocess.TimeoutExpired:
                self.manager.kill()
            self.manager = None
        if self.proc:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
            self.proc = None


class Game:
    """One run of the game program in a user folder, with its dump and log."""

    def __init__(self, display, game_dir, home, out_dir, name, program=None, size=(1024, 768), reference=None,
                 check_layout=False):
        self.display = display
        # The screen size; with check_layout each screenshot's dump is checked
        # (layout_faults), against the screens of a run at 1024 x 768 by step
        # (name -> dump) when there is one.
        self.size = size
        self.reference = reference
        self.check_layout = check_layout
        self.screens = {}
        self.layout_faults = []
        self.game_dir = Path(game_dir).resolve()
        self.home = Path(home).resolve()  # XDG_DATA_HOME: the user folder is home/Voskara
        self.user = self.home / "Voskara"
        self.out_dir = Path(out_dir).resolve()
        self.name = name
        self.program = program or str(self.game_dir / "voskara")
        self.dump_path = self.out_dir / f"{name}.dump.txt"
        self.stdout_path = self.out_dir / f"{name}.stdout.txt"
        self.proc = None
        self.log_offset = 0
        # The log as read so far: the text of the files before the current
        # one and of the current one's whole lines, and how many bytes of the
        # current file that text holds (with its first bytes, which tell a
        # file started afresh).
        self._log_text, self._log_read, self._log_head = "", 0, b""
        self.shot_number = 0
        self.last_shot = None
        self.timings = {}
        # Texts of error lines the run provokes on purpose (a damaged save).
        self.expected_lines = []
        # Further environment of the program (the developer hooks).
        self.extra_env = {}

    # ---- process -----------------------------------------------------------

    def start(self):
        self.out_dir.mkdir(parents=True, exist_ok=True)
        self.user.mkdir(parents=True, exist_ok=True)
        for stale in (self.dump_path, self.user / "ConsoleOut.txt"):
            if stale.exists():
                stale.unlink()
        env = self.display.env()
        env.update(
            {
                "XDG_DATA_HOME": str(self.home),
                "VSK_UI_DUMP": str(self.dump_path.resolve()),
                "SDL_AUDIODRIVER": env.get("SDL_AUDIODRIVER", "dummy"),
                # Scripted clicks follow each other quickly, often on
                # neighbouring rows: none of them is a double click.
                "SDL_MOUSE_DOUBLE_CLICK_TIME": "0",
            }
        )
        env.update(self.extra_env)
        self.stdout = open(self.stdout_path, "wb")
        self.proc = subprocess.Popen(
            [self.program], cwd=self.game_dir, env=env, stdout=self.stdout, stderr=subprocess.STDOUT
        )
        self.started = time.monotonic()

    def wait_exit(self, step, timeout=30):
        try:
            code = self.proc.wait(timeout * TIMEOUT_SCALE)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"{self.name}: {step}: the program did not end within {timeout} s")
        self.stdout.close()
        return code

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()

    # ---- reading -----------------------------------------------------------

    def dump(self):
        try:
            return Dump(self.dump_path.read_text(encoding="utf-8", errors="replace"))
        except FileNotFoundError:
            return Dump()

    def log_text(self):
        """Everything the game logged so far (ConsoleOut.txt, UTF-16LE). The
        game starts its log afresh at every end of a human turn: what the
        file held before is kept here, so no line escapes the checks. Each
        call reads only what was added since the last one."""
        path = self.user / "ConsoleOut.txt"
        try:
            with open(path, "rb") as f:
                head = f.read(400)
                size = os.fstat(f.fileno()).st_size
                if size < self._log_read or not head.startswith(self._log_head):
                    self._log_read, self._log_head = 0, b""  # the file was started afresh
                f.seek(self._log_read)
                added = f.read()
        except FileNotFoundError:
            return self._log_text
        # A line still being written is taken once it is whole: up to the
        # last line end (a UTF-16LE "\n" on a whole code unit).
        end = len(added)
        while True:
            end = added.rfind(b"\n\x00", 0, end)
            if end < 0 or (self._log_read + end) % 2 == 0:
                break
        if end >= 0:
            self._log_text += added[: end + 2].decode("utf-16-le", errors="replace")
            self._log_read += end + 2
            self._log_head = head[: min(400, self._log_read)]
        return self._log_text

    def mark_log(self):
        """Later log waits look only at what is written from now on."""
        self.log_offset = len(self.log_text())

    def _check_alive(self, step):
        if self.proc and self.proc.poll() is not None:
            raise StepFailed(f"{self.name}: {step}: the program ended (exit code {self.proc.returncode})")

    def wait_for(self, step, predicate, timeout=20):
        """Waits until predicate(dump) is true; returns the dump. An error
        raised by the predicate fails the step at once: a condition that
        cannot be evaluated would otherwise read as a timeout."""
        deadline = time.monotonic() + timeout * TIMEOUT_SCALE
        while True:
            d = self.dump()
            self.log_text()  # follows the log across its restarts
            try:
                if predicate(d):
                    return d
            except Exception as error:
                raise StepFailed(
                    f"{self.name}: {step}: the wait condition raised {type(error).__name__}: {error}"
                ) from error
            self._check_alive(step)
            if time.monotonic() > deadline:
                raise StepFailed(f"{self.name}: {step}: timed out after {timeout} s ({d.summary()})")
            time.sleep(0.03)

    def wait_menu(self, step, menu, timeout=20):
        return self.wait_for(step, lambda d: d.menu == menu, timeout)

    def wait_state(self, step, state, timeout=20):
        return self.wait_for(step, lambda d: d.state == state, timeout)

    def wait_control(self, step, control_id, owner=None, owner_id=None, enabled=True, timeout=20):
        def ready(d):
            c = d.control(control_id, owner, owner_id)
            return c is not None and (not enabled or c.enabled)

        return self.wait_for(step, ready, timeout).control(control_id, owner, owner_id)

    def wait_dialog(self, step, dialog_id, timeout=20):
        return self.wait_for(step, lambda d: d.has_dialog(dialog_id), timeout)

    def wait_log(self, step, text, timeout=20):
        """Waits for a log line holding `text` after the last mark; returns the line."""
        deadline = time.monotonic() + timeout * TIMEOUT_SCALE
        while True:
            log = self.log_text()[self.log_offset :]
            at = log.find(text)
            if at >= 0:
                end = log.find("\n", at)
                self.log_offset += end + 1 if end >= 0 else len(log)
                return log[log.rfind("\n", 0, at) + 1 : end if end >= 0 else len(log)].strip()
            self._check_alive(step)
            if time.monotonic() > deadline:
                raise StepFailed(f"{self.name}: {step}: no log line with '{text}' within {timeout} s")
            time.sleep(0.03)

    # ---- input -------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], env=self.display.env(), check=True)

    def window(self):
        """The game's window (the X window SDL made, not a window manager's
        frame around it)."""
        r = subprocess.run(
            ["xdotool", "search", "--all", "--pid", str(self.proc.pid), "--name", "Voskara"],
            env=self.display.env(),
            capture_output=True,
            text=True,
        )
        windows = [int(w) for w in r.stdout.split()]
        if not windows:
            raise StepFailed(f"{self.name}: no game window found ({r.stderr.strip() or 'xdotool found none'})")
        return windows[-1]

    def window_origin(self):
        """Top-left corner of the game window's inside on the X screen, as the
        X server places it (under a window manager the window sits in a
        frame: its place in the frame and the frame's on the screen add up;
        xdotool's getwindowgeometry adds the frame's offset once more)."""
        return window_geometry(self.display.name, self.window())[:2]

    def close_window(self):
        """The window's close button: WM_DELETE_WINDOW sent to the game's
        window, as a window manager does (Xvfb runs none)."""
        r = subprocess.run(
            ["xdotool", "search", "--name", "Voskara"], env=self.display.env(), capture_output=True, text=True
        )
        windows = [int(w) for w in r.stdout.split()]
        if not windows:
            raise StepFailed(f"{self.name}: no game window to close")
        send_delete_window(self.display.name, windows[-1])

    def pointer(self):
        """Where the X pointer is on the screen."""
        r = subprocess.run(
            ["xdotool", "getmouselocation", "--shell"], env=self.display.env(), capture_output=True, text=True
        )
        values = dict(line.split("=", 1) for line in r.stdout.splitlines() if "=" in line)
        return int(values.get("X", -1)), int(values.get("Y", -1))

    def click_at(self, x, y):
        ox, oy = self.window_origin()
        target = (x + ox, y + oy)
        # "mousemove --sync" waits for a motion event, and a pointer already
        # on the spot sends none: it would hang for seconds (a control at the
        # same place as the one clicked before, e.g. the end-turn
        # confirmation's yes on every turn).
        if self.pointer() != target:
            self.xdotool("mousemove", "--sync", *target)
        self.xdotool("click", "1")

    def click_hex(self, step, column, row, button=1, timeout=20):
        """Clicks a hex of the map where the dump puts it on the screen, once
        no control covers it there and no dialog is over the map."""

        def ready(d):
            h = d.hex(column, row)
            return h is not None and not h.covered and d.top_dialog() is None

        h = self.wait_for(step, ready, timeout).hex(column, row)
        ox, oy = self.window_origin()
        target = (h.x + ox, h.y + oy)
        if self.pointer() != target:
            self.xdotool("mousemove", "--sync", *target)
        self.xdotool("click", str(button))
        return h

    def click(self, step, control_id, owner=None, owner_id=None, timeout=20):
        """Clicks the middle of a visible, enabled control; a dialog's control
        once its dialog is the uppermost one (a click goes to that one)."""

        def ready(d):
            c = d.control(control_id, owner, owner_id)
            if c is None or not c.enabled:
                return False
            return c.owner != "dialog" or d.top_dialog() == c.owner_id

        c = self.wait_for(step, ready, timeout).control(control_id, owner, owner_id)
        self.click_at(*c.center())
        return c

    def click_tab(self, step, frame_id, index, owner=None, timeout=20):
        d = self.wait_for(step, lambda d: len(d.tabs_of(frame_id, owner)) > index, timeout)
        tab = d.tabs_of(frame_id, owner)[index]
        self.click_at(*tab.center())
        return self.wait_for(step + " (tab selected)", lambda d: d.tabs_of(frame_id, owner)[index].selected, timeout)

    def click_row(self, step, list_id, match, owner=None, timeout=20):
        """Clicks the first visible row of the list whose text passes `match`
        (a function of the text, or a text the row's first column equals)."""
        test = match if callable(match) else (lambda t: first_column(t) == match)

        def find(d):
            return next((r for r in d.rows_of(list_id, owner) if test(r.text)), None)

        row = find(self.wait_for(step, lambda d: find(d) is not None, timeout))
        self.click_at(*row.center())
        self.wait_for(step + " (row selected)", lambda d: any(r.selected and test(r.text) for r in d.rows_of(list_id, owner)), timeout)
        return row

    def choose(self, step, combo_id, text, timeout=20):
        """Picks the item with the text in a combo box: opens it, clicks the item."""
        combo = self.wait_control(step, combo_id, timeout=timeout)
        if combo.text == text:
            return
        self.click_at(*combo.center())
        d = self.wait_for(step + " (list open)", lambda d: any(r.text == text for r in d.rows_of(combo_id)), timeout)
        item = next(r for r in d.rows_of(combo_id) if r.text == text)
        self.click_at(*item.center())
        self.wait_for(step + " (chosen)", lambda d: d.control(combo_id).text == text, timeout)

    def key(self, *names):
        self.xdotool("key", "--clearmodifiers", *names)

    def type_text(self, text):
        self.xdotool("type", "--delay", "20", text)

    # ---- screenshots -------------------------------------------------------

    def settle(self, timeout=3):
        """Waits until no control still blends its colours (a dialog fading
        in), as the dump says; a screen that keeps blending is taken anyway
        once the timeout has passed."""
        deadline = time.monotonic() + timeout * TIMEOUT_SCALE
        while "fading" in self.dump().fields and time.monotonic() < deadline and self.proc and self.proc.poll() is None:
            time.sleep(0.05)

    def screenshot(self, step):
        """Takes the X screen into NN-<step>.png and checks it: the screen's
        size, more than one colour, different from the one before; with
        check_layout also its dump: every control on the screen, every text
        inside its box, no two controls overlapping that did not on the same
        step of the reference run (the faults are kept in layout_faults)."""
        self.settle()
        self.shot_number += 1
        path = self.out_dir / f"{self.shot_number:02d}-{step}.png"
        subprocess.run(["import", "-window", "root", str(path)], env=self.display.env(), check=True)
        check_screenshot(path, self.last_shot, self.size)
        self.last_shot = path
        if self.check_layout:
            dump = self.dump()
            self.screens[step] = dump
            reference = self.reference.get(step) if self.reference else None
            self.layout_faults += [f"{path.name}: {f}" for f in layout_faults(dump, self.size, reference)]
        return path

    # ---- checks ------------------------------------------------------------

    def bad_lines(self):
        """Lines of the log and of the program's output that fail a run."""
        bad = []
        texts = [("ConsoleOut.txt", self.log_text())]
        try:
            texts.append(("output", self.stdout_path.read_text(encoding="utf-8", errors="replace")))
        except FileNotFoundError:
            pass
        for source, text in texts:
            for line in text.splitlines():
                if any(e in line for e in self.expected_lines):
                    continue
                if any(m in line for m in BAD_LINE_MARKERS):
                    bad.append(f"{source}: {line.strip()}")
        return bad

    def keep_log(self):
        """Copies the game's log beside the screenshots (UTF-8)."""
        (self.out_dir / f"{self.name}.ConsoleOut.txt").write_text(self.log_text(), encoding="utf-8")


def _x11():
    import ctypes

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


def window_geometry(display_name, window):
    """(x, y, width, height) of the window's inside on the screen, from the X
    server (XTranslateCoordinates to the root window, as xwininfo does)."""
    import ctypes

    x11 = _x11()
    x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_ulong)]
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + [
        ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise StepFailed(f"cannot open the X display {display_name}")
    try:
        root = x11.XDefaultRootWindow(display)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                         ctypes.byref(child)):
            raise StepFailed(f"the window {window} is not on the screen of {display_name}")
        gr, gx, gy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not x11.XGetGeometry(display, window, ctypes.byref(gr), ctypes.byref(gx), ctypes.byref(gy),
                                ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
            raise StepFailed(f"no geometry for the window {window}")
        return x.value, y.value, w.value, h.value
    finally:
        x11.XCloseDisplay(display)


def _send_client_message(display_name, window, message_type, data, to_root=False):
    """Sends a 32-bit client message about the window through libX11: to the
    window itself, or to the root window, where the window manager listens
    (SubstructureNotifyMask | SubstructureRedirectMask). data holds atom
    names (bytes) or numbers, at most five."""
    import ctypes

    x11 = _x11()
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [
            ("type", ctypes.c_int),
            ("serial", ctypes.c_ulong),
            ("send_event", ctypes.c_int),
            ("display", ctypes.c_void_p),
            ("window", ctypes.c_ulong),
            ("message_type", ctypes.c_ulong),
            ("format", ctypes.c_int),
            ("data", ctypes.c_long * 5),
            ("pad", ctypes.c_long * 12),  # an XEvent is 24 longs
        ]

    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise StepFailed(f"cannot open the X display {display_name}")
    try:
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.display = display
        event.window = window
        event.message_type = x11.XInternAtom(display, message_type, 0)
        event.format = 32
        for i, value in enumerate(data):
            event.data[i] = x11.XInternAtom(display, value, 0) if isinstance(value, bytes) else value
        if to_root:
            x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, (1 << 19) | (1 << 20), ctypes.byref(event))
        else:
            x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


def send_delete_window(display_name, window):
    """Sends the WM_DELETE_WINDOW client message through libX11."""
    _send_client_message(display_name, window, b"WM_PROTOCOLS", [b"WM_DELETE_WINDOW", 0])  # 0: CurrentTime


def set_window_manager_full_screen(display_name, window, on):
    """Asks the window manager to put the window into its full screen or to
    take it out (_NET_WM_STATE, as its own key or menu does), through libX11."""
    # _NET_WM_STATE_ADD or _REMOVE, the state, no second state, and 1: asked
    # by a program on the user's behalf.
    _send_client_message(display_name, window, b"_NET_WM_STATE",
                         [1 if on else 0, b"_NET_WM_STATE_FULLSCREEN", 0, 1], to_root=True)


def game_text(game_dir, key):
    """The English text of a key from the game's data/lang/ENG.txt."""
    path = Path(game_dir) / "data" / "lang" / "ENG.txt"
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        k, _, text = line.partition("\t")
        if k == key:
            return text
    raise StepFailed(f"the game has no text {key} ({path}): that part of the game is not built")


def first_column(row_text):
    return row_text.split(" | ")[0].strip()


def overlapping(a, b):
    return a.x < b.x + b.w and b.x < a.x + a.w and a.y < b.y + b.h and b.y < a.y + a.h


def overlapping_pairs(dump):
    """Pairs of visible controls that overlap, by (owner, owner id, id): within
    one menu, dialog or panel, and between two panels (a dialog or a menu
    over others is a layer of its own)."""
    controls = [c for c in dump.controls if c.w > 0 and c.h > 0]
    pairs = set()
    for i, a in enumerate(controls):
        for b in controls[i + 1:]:
            same = a.owner == b.owner and a.owner_id == b.owner_id
            panels = a.owner == "panel" and b.owner == "panel"
            if (same or panels) and overlapping(a, b):
                ka, kb = (a.owner, a.owner_id, a.id), (b.owner, b.owner_id, b.id)
                pairs.add((min(ka, kb), max(ka, kb)))
    return pairs


def layout_faults(dump, size, reference=None):
    """What a screen's dump shows wrong with its layout: a control (partly)
    off the screen, a text wider than its box, and two controls overlapping
    that the reference dump (the same screen at 1024 x 768) keeps apart."""
    width, height = size
    faults = []
    for c in dump.controls:
        if c.w > 0 and c.h > 0 and (c.x < 0 or c.y < 0 or c.x + c.w > width or c.y + c.h > height):
            faults.append(f"{c!r} at ({c.x}, {c.y}, {c.w}, {c.h}) leaves the {width} x {height} screen")
    for o in dump.overflows:
        faults.append(f"the text of {o[0]} {o[1]} control {o[2]} is {o[3]} pixels wide in a box of {o[6]}: {o[-1]}")
    if reference is not None:
        present = {(c.owner, c.owner_id, c.id) for c in reference.controls}
        apart = overlapping_pairs(dump) - overlapping_pairs(reference)
        for a, b in sorted(apart):
            if a in present and b in present:
                faults.append(f"{a} and {b} overlap, which they do not at 1024 x 768")
    return faults


def check_screenshot(path, previous=None, size=(1024, 768)):
    from PIL import Image, ImageChops

    with Image.open(path) as img:
        if img.size != tuple(size):
            raise StepFailed(f"{path.name}: {img.size[0]} x {img.size[1]}, {size[0]} x {size[1]} expected")
        rgb = img.convert("RGB")
        lo, hi = zip(*rgb.getextrema())
        if lo == hi:
            raise StepFailed(f"{path.name}: the screen is one colour {lo}")
        if previous is not None:
            with Image.open(previous) as prev:
                if ImageChops.difference(rgb, prev.convert("RGB")).getbbox() is None:
                    raise StepFailed(f"{path.name}: the same picture as {Path(previous).name}")


def write_settings(user_folder, extra="", size=(1024, 768), delay_ms=0):
    """A fresh Settings.ini: windowed at the size (1024 x 768 by default), no
    animations, the end-turn confirmation on and every computer delay at
    delay_ms (0 by default)."""
    lines = [
        "[Main]",
        f"ResolutionX = {size[0]}",
        f"ResolutionY = {size[1]}",
        "Fullscreen = false",
        "[InterfaceSettings]",
        "ShowAnimations = false",
        "ConfirmEndTurn = true",
        "[Delay]",
    ]
    for key in (
        "AICombatResult",
        "AIMoveBefore",
        "AIMoveBetween",
        "AIMoveAfter",
        "AICombatBefore",
        "AICombatAfter",
        "AIDeployBefore",
        "AIDeployAfter",
        "AIReplacementBefore",
        "AIReplacementAfter",
    ):
        lines.append(f"{key} = {0 if key == 'AICombatResult' else delay_ms}")
    Path(user_folder).mkdir(parents=True, exist_ok=True)
    (Path(user_folder) / "Settings.ini").write_bytes(("\r\n".join(lines) + "\r\n" + extra).encode("utf-8"))


@contextlib.contextmanager
def fixed_seed(game_dir, seed):
    """The game folder's seed file (seed.txt) holds `seed` while the block
    runs, so that the game plays the same rounds again; afterwards the file
    is as it was."""
    seed_file = Path(game_dir) / "seed.txt"
    kept = seed_file.read_bytes() if seed_file.exists() else None
    try:
        seed_file.write_bytes(struct.pack("<ii", seed, seed))
        yield
    finally:
        if kept is None:
            seed_file.unlink(missing_ok=True)
        else:
            seed_file.write_bytes(kept)


def fresh_folder(path):
    path = Path(path)
    if path.exists():
        shutil.rmtree(path)
    path.mkdir(parents=True)
    return path


def require_tools(window_manager=False):
    """Exit code 77 (skipped) when the X tools are missing (with
    window_manager, Openbox and xprop as well)."""
    tools = ("Xvfb", "xdotool", "import") + (("openbox", "xprop") if window_manager else ())
    missing = [t for t in tools if not shutil.which(t)]
    try:
        import PIL  # noqa: F401
    except ImportError:
        missing.append("python3-pil")
    if missing and not os.environ.get("E2E_USE_DISPLAY"):
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)


class Timer:
    """Named timings printed at the end of a run."""

    def __init__(self):
        self.items = []

    def measure(self, name, start):
        self.items.append((name, time.monotonic() - start))

    def report(self, out=sys.stdout):
        for name, seconds in self.items:
            print(f"timing: {name}: {seconds:.2f} s", file=out)
