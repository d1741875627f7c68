#!/usr/bin/env python3
"""Where the wall time of a round goes in the window: N rounds of one human
country, every computer delay at 0 in the preferences and the animations at
their default, in a real window under a private Xvfb with the software
renderer. The game is started through the menus: Europe 1939, or a saved
game (a folder made with vsk-sim --save) copied into the player's saves.
The player ends each turn with Q and the confirmation; the round lasts from
that click to the next human turn's banner; a message the computer's turn
waits on is answered at once. The game's seed is set for the run (seed.txt
in the game folder), so that the same seed plays the same rounds, with
--program on another build too.

    round_times.py --game-dir build/release/game [--country Sweden]
                   [--save <saved game folder>] [--rounds 3]
                   [--size 1366x768] [--seed 1] [--program <another build>]
                   [--out out/e2e/round-times]

The game measures the parts itself (VSK_ROUND_TIMES, platform/round_times.h):
the human end of turn, the worker's processor time and its waits (pauses,
move animations, dialogs, floating texts, sea battles, the game lock), and
the main thread's frames (frame move, drawing, showing, the wait for the
display, resting, the screen dump the script reads). Prints one table row
per round and the mean, then the error lines of the game's log. Exit code 0,
1 when a step failed, 77 when the X tools are missing (skipped).
"""

import argparse
import os
import shutil
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import ui  # noqa: E402
import main_road  # noqa: E402

COMPUTER_DELAYS = ("AICombatResult", "AIMoveBefore", "AIMoveBetween", "AIMoveAfter", "AICombatBefore",
                   "AICombatAfter", "AIDeployBefore", "AIDeployAfter", "AIReplacementBefore", "AIReplacementAfter")

# Columns of the table: (heading, field of the game's line or of the script).
COLUMNS = (
    ("wall", "wall"),
    ("end turn", "end_of_turn"),
    ("worker cpu", "worker_cpu"),
    ("pauses", "delays"),
    ("moves", "moves"),
    ("dialogs", "dialogs"),
    ("texts", "flying_texts"),
    ("sea", "sea_battles"),
    ("lock", "worker_lock"),
    ("other", "worker_other"),
    ("frames", "frames"),
    ("draw", "render"),
    ("show", "present"),
    ("f.lock", "frame_lock"),
    ("f.move", "frame_move"),
    ("f.wait", "frame_wait"),
    ("rest", "rest"),
    ("dump", "pass_end"),
    ("main cpu", "main_cpu"),
    ("centred", "centrings"),
    ("moves shown", "moves_shown"),
    ("at once", "moves_at_once"),
    ("paused", "pauses"),
    ("answered", "answered"),
)
WORKER_WAITS = ("delays", "moves", "dialogs", "flying_texts", "sea_battles", "worker_lock")


def settings(user, size):
    """The player's defaults but for a window of the size, the end-turn
    confirmation and every computer delay at 0."""
    lines = ["[Main]", f"ResolutionX = {size[0]}", f"ResolutionY = {size[1]}", "Fullscreen = false",
             "[InterfaceSettings]", "ConfirmEndTurn = true", "[Delay]"]
    lines += [f"{key} = 0" for key in COMPUTER_DELAYS]
    user.mkdir(parents=True, exist_ok=True)
    (user / "Settings.ini").write_bytes(("\r\n".join(lines) + "\r\n").encode())


def thread_cpu(pid, tid):
    """Processor time of one thread of the process, in seconds."""
    try:
        with open(f"/proc/{pid}/task/{tid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except FileNotFoundError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def to_main_menu(game):
    """Without the intro videos (VSK_DISABLE_INTRO), a key passes each logo."""
    deadline = time.monotonic() + 60 * ui.TIMEOUT_SCALE
    while game.dump().menu != "cMainMenu":
        if time.monotonic() > deadline:
            raise ui.StepFailed(f"{game.name}: no main menu ({game.dump().summary()})")
        game.key("space")
        try:
            game.wait_menu("logo passed", "cMainMenu", 1.5)
        except ui.StepFailed:
            pass


def start_game(game, country, save_name):
    game.click("main menu: start", main_road.MAIN_START)
    game.wait_menu("scenario list", "cScenarioMenu")
    if save_name:
        game.click_tab("saved-games tab", main_road.LIST_TABS, main_road.SAVED_GAMES_TAB)
        game.click_row(f"{save_name} in the list", main_road.LIST_ROWS, lambda t: save_name in t)
    else:
        game.click_row("Europe 1939 in the list", main_road.LIST_ROWS, main_road.SCENARIO)
    game.click("scenario list: start", main_road.LIST_START)
    game.wait_menu("scenario settings", "cScenarioSettingsMenu", 60)
    main_road.choose_alone(game, country)
    game.click("settings: start", main_road.SETTINGS_OK)
    main_road.wait_human_turn(game, "first human turn", 180)


def new_lines(path, seen):
    """The game's round lines written since the last call, as dicts."""
    try:
        lines = path.read_text(encoding="utf-8").splitlines()
    except FileNotFoundError:
        return []
    rows = []
    for line in lines[seen[0]:]:
        rows.append(dict(field.split("=", 1) for field in line.split("\t") if "=" in field))
    seen[0] = len(lines)
    return rows


def message_on_top(d):
    """The last enabled button of the uppermost dialog while the computer
    plays (not the new-turn banner), or None."""
    top = d.top_dialog()
    if top is None or top == main_road.NEW_TURN_BANNER or d.state == 7:
        return None
    buttons = [c for c in d.controls if c.owner == "dialog" and c.owner_id == top and c.type == ui.TYPE_BUTTON
               and c.enabled]
    return buttons[-1] if buttons else None


def play_round(game, number, times_file, seen, timeout):
    """Ends the human turn and waits for the next one; the round's parts."""
    before = game.dump()
    pid = game.proc.pid
    game.key("q")
    game.wait_dialog(f"round {number}: end-turn confirmation", main_road.CONFIRM_DIALOG)
    main_cpu = thread_cpu(pid, pid)
    start = time.monotonic()
    game.click(f"round {number}: confirm", main_road.CONFIRM_YES, "dialog", main_road.CONFIRM_DIALOG)
    game.wait_for(f"round {number}: computer turns",
                  lambda d: d.state != 7 or d.turn != before.turn or d.date != before.date, timeout)

    def handed_back(d):
        return d.state == 7 and d.country is not None and d.country[1] and (
            d.turn != before.turn or d.date != before.date)

    # A message the computer's turn waits on (a raid on the player's ships,
    # an event's question) is answered at once, with its last button.
    deadline = time.monotonic() + timeout * ui.TIMEOUT_SCALE
    answered = 0
    while True:
        d = game.wait_for(f"round {number}: next human turn or a message",
                          lambda d: handed_back(d) or message_on_top(d) is not None, timeout)
        if handed_back(d):
            break
        button = message_on_top(d)
        game.click_at(*button.center())
        answered += 1
        # The next message may be one like it: the screen dump changing is
        # the sign the click was taken.
        game.wait_for(f"round {number}: message answered", lambda e: e.text != d.text, 20)
        if time.monotonic() > deadline:
            raise ui.StepFailed(f"{game.name}: round {number}: no human turn within {timeout} s")
    wall = time.monotonic() - start
    main_cpu = thread_cpu(pid, pid) - main_cpu
    main_road.wait_human_turn(game, f"round {number}: banner closed", timeout)
    deadline = time.monotonic() + 10
    rows = []
    while not rows and time.monotonic() < deadline:
        rows = new_lines(times_file, seen)
        time.sleep(0.05)
    if not rows:
        raise ui.StepFailed(f"{game.name}: round {number}: the game wrote no round line to {times_file}")
    row = {k: (float(v) if k not in ("label",) else v) for k, v in rows[-1].items()}
    row["game_wall"] = row["wall"]
    row["wall"] = wall
    waits = sum(row.get(k, 0.0) for k in WORKER_WAITS)
    row["worker_other"] = row["game_wall"] - row.get("end_of_turn", 0.0) - row.get("worker_cpu", 0.0) - waits
    row["main_cpu"] = main_cpu
    row["answered"] = answered
    return row


def cell(row, key):
    value = row.get(key, 0.0)
    if key in ("frames", "centrings", "moves_shown", "moves_at_once", "pauses", "answered"):
        return f"{int(value)}"
    return f"{value:.2f}"


def print_table(rows, out=sys.stdout):
    head = ["round", "date and country"] + [c[0] for c in COLUMNS]
    table = [head]
    for i, row in enumerate(rows, 1):
        table.append([str(i), row.get("label", "")] + [cell(row, key) for _, key in COLUMNS])
    if rows:
        mean = {key: sum(r.get(key, 0.0) for r in rows) / len(rows) for _, key in COLUMNS}
        table.append(["mean", ""] + [cell(mean, key) if key != "frames" else f"{mean[key]:.0f}" for _, key in COLUMNS])
    widths = [max(len(r[i]) for r in table) for i in range(len(head))]
    for r in table:
        print("  ".join(v.rjust(w) if i > 1 else v.ljust(w) for i, (v, w) in enumerate(zip(r, widths))), file=out,
              flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/round-times")
    parser.add_argument("--country", default="Sweden")
    parser.add_argument("--save", help="a saved game's folder (vsk-sim --save) to start instead of Europe 1939")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--size", default="1366x768")
    parser.add_argument("--timeout", type=float, default=600, help="seconds a round may take at most")
    parser.add_argument("--seed", type=int, default=1,
                        help="the game's seed (seed.txt in the game folder for the run): the same rounds again")
    parser.add_argument("--program", help="another build of the program, run in the same game folder")
    args = parser.parse_args()
    ui.require_tools()
    size = tuple(int(v) for v in args.size.split("x"))
    out = ui.fresh_folder(Path(args.out))
    home = out / "home"
    user = home / "Voskara"
    settings(user, size)
    save_name = None
    if args.save:
        save_name = Path(args.save).resolve().name
        shutil.copytree(args.save, user / "Saves" / save_name)
    times_file = (out / "rounds.tsv").resolve()
    display = ui.Display(f"{size[0]}x{size[1]}x24")
    game = ui.Game(display, args.game_dir, home, out, "rounds", size=size,
                   program=str(Path(args.program).resolve()) if args.program else None)
    game.extra_env.update({"VSK_RENDERER": "software", "VSK_DISABLE_INTRO": "1",
                           "VSK_ROUND_TIMES": str(times_file)})
    rows, status = [], 0
    with ui.fixed_seed(args.game_dir, args.seed):
        try:
            game.start()
            to_main_menu(game)
            start_game(game, args.country, save_name)
            game.screenshot("first-turn")
            seen = [0]
            new_lines(times_file, seen)
            for number in range(1, args.rounds + 1):
                rows.append(play_round(game, number, times_file, seen, args.timeout))
            game.screenshot("last-turn")
        except ui.StepFailed as e:
            print(f"FAILED: {e}", flush=True)
            status = 1
        finally:
            game.kill()
            game.keep_log()
            display.close()
    print(f"{args.country}, {args.save or 'Europe 1939'}, seed {args.seed}, {size[0]} x {size[1]}, software renderer, "
          f"computer delays 0, load {open('/proc/loadavg').read().split()[0]}; seconds:")
    print_table(rows)
    # The game's own error lines are told, not failed on: the measure stands.
    for line in game.bad_lines():
        print("log: " + line)
    return status


if __name__ == "__main__":
    sys.exit(main())
