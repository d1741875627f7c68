#!/usr/bin/env python3
"""A finished game in a real window. Europe 1939 with Germany alone is saved
on its first turn, and the save's duration is cut to the turn it stands on
(as a player's hand edit would): loaded, it ends by time at the end of that
impulse. The game-over box names the reason; after it the map is only looked
at (the reports open, End turn asks nothing), and the finished game is saved
from the pause menu. Loaded again, it shows the game-over box once more,
hands no turn out and stays over.

    game_over.py --game-dir build/release/game [--out out/e2e/game-over]

Exit code 0 when every step and check passed, 1 otherwise, 77 when the X
tools are missing (skipped).
"""

import argparse
import re
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import main_road as road  # noqa: E402
import ui  # noqa: E402

# The game-over box shares its dialog id with the questions: it is known by
# its OK button.
GAME_OVER_DIALOG, GAME_OVER_TEXT, GAME_OVER_OK = 8000, 1113, 1114
INFO_REPORTS, INFO_PURCHASE = 340, 336
REPORTS_DIALOG = 810

LIVE_SAVE = "game-over-road"
FINISHED_SAVE = "game-over-finished"


def save_as(game, name):
    """Pause menu, Save, the name typed, the saved message closed, back to the pause menu and the map."""
    game.key("Escape")
    game.wait_menu(f"{name}: pause menu", "cPauseMenu")
    game.wait_control(f"{name}: save enabled", road.PAUSE_SAVE)
    game.click(f"{name}: pause: save", road.PAUSE_SAVE)
    box = game.wait_control(f"{name}: save dialog", road.SAVE_NAME, "dialog", road.SAVE_DIALOG)
    game.click_at(*box.center())
    game.key("ctrl+a")
    game.key("BackSpace")
    game.type_text(name)
    game.wait_for(f"{name}: typed", lambda d: d.control(road.SAVE_NAME, "dialog", road.SAVE_DIALOG).text == name)
    game.click(f"{name}: save", road.SAVE_BUTTON, "dialog", road.SAVE_DIALOG)
    d = game.wait_for(f"{name}: saved message", lambda d: d.top_dialog() not in (None, road.SAVE_DIALOG))
    road.close_top_message(game, d)
    # The save dialog closes with the message, back to the pause menu.
    game.wait_for(f"{name}: save dialog closed", lambda d: not d.has_dialog(road.SAVE_DIALOG) and d.menu == "cPauseMenu")
    game.key("Escape")
    game.wait_for(f"{name}: game resumed", lambda d: d.menu == "-" and d.state == 7)


def open_save(game, name):
    """From the main menu to the saved game's settings and its start."""
    game.start()
    road.pass_intro(game)
    game.click("main menu: start", road.MAIN_START)
    game.wait_menu("scenario list", "cScenarioMenu")
    game.click_tab("saved-games tab", road.LIST_TABS, road.SAVED_GAMES_TAB)
    game.click_row(f"{name} in the list", road.LIST_ROWS, lambda t: name in t)
    game.click("saved games: start", road.LIST_START)
    game.wait_menu(f"{name}: scenario settings", "cScenarioSettingsMenu", 60)
    game.click(f"{name}: settings: start", road.SETTINGS_OK)


def cut_duration_to_the_turn(info):
    """Info.ini with Duration/Turns set to Save/Turn: no turn is left."""
    text = info.read_text(encoding="utf-8")
    turn = re.search(r"^\[Save\][^\[]*?^Turn\s*=\s*(\d+)", text, re.M | re.S)
    if not turn:
        raise ui.StepFailed(f"{info}: no Save/Turn")
    cut, count = re.subn(r"(^\[Duration\][^\[]*?^Turns\s*=\s*)\d+", lambda m: m.group(1) + turn.group(1), text,
                         flags=re.M | re.S)
    if count != 1:
        raise ui.StepFailed(f"{info}: no Duration/Turns")
    info.write_bytes(cut.encode("utf-8"))


def game_over_box(game, step, timeout=180):
    """Waits for the game-over box; returns its text."""
    d = game.wait_for(step, lambda d: d.control(GAME_OVER_OK, "dialog", GAME_OVER_DIALOG) is not None, timeout)
    game.screenshot(step.replace(" ", "-"))
    memo = d.control(GAME_OVER_TEXT, "dialog", GAME_OVER_DIALOG)
    return memo.text if memo is not None else ""


def after_the_box(game, step, over_line):
    """OK closes the box; the map is looked at: the status line says the game
    is over, no new-turn banner comes, the reports open and End turn asks
    nothing."""
    game.click(f"{step}: OK", GAME_OVER_OK, "dialog", GAME_OVER_DIALOG)

    def looked_at(d):
        status = d.control(road.STATUS_LINE)
        return d.state == 7 and d.top_dialog() is None and status is not None and over_line in status.text

    d = game.wait_for(f"{step}: the status line says the game is over", looked_at, 30)
    game.screenshot(f"{step}-looked-at".replace(" ", "-"))
    if d.has_dialog(road.NEW_TURN_BANNER):
        raise ui.StepFailed(f"{game.name}: {step}: a new turn was handed out")
    reports, purchase = d.control(INFO_REPORTS, "panel"), d.control(INFO_PURCHASE, "panel")
    if reports is None or not reports.enabled or purchase is None or purchase.enabled:
        raise ui.StepFailed(f"{game.name}: {step}: after the end the reports should open and the purchase not")
    game.click(f"{step}: reports", INFO_REPORTS, "panel")
    game.wait_dialog(f"{step}: the reports open", REPORTS_DIALOG)
    game.key("Escape")
    game.wait_for(f"{step}: reports closed", lambda d: d.top_dialog() is None)
    game.key("q")
    time.sleep(1.5 * ui.TIMEOUT_SCALE)
    d = game.dump()
    if d.top_dialog() is not None or d.state != 7:
        raise ui.StepFailed(f"{game.name}: {step}: End turn acted after the game's end ({d.summary()})")


def run(args, out):
    home = out / "home"
    ui.write_settings(home / "Voskara", delay_ms=30)
    display = ui.Display("1024x768x24")
    over_line = ui.game_text(args.game_dir, "game_over_how_to_leave").split(":")[0]
    reason = ui.game_text(args.game_dir, "game_over:_time_has_run_out").replace("\\n", "").strip()
    failures = []
    games = []
    try:
        setup = ui.Game(display, args.game_dir, home, out, "setup")
        games.append(setup)
        setup.start()
        road.pass_intro(setup)
        road.new_game_as_germany(setup)
        save_as(setup, LIVE_SAVE)
        road.quit_game(setup, "setup")
        cut_duration_to_the_turn(setup.user / "Saves" / LIVE_SAVE / "Info.ini")

        end = ui.Game(display, args.game_dir, home, out, "end")
        end.shot_number = setup.shot_number
        games.append(end)
        open_save(end, LIVE_SAVE)
        road.wait_human_turn(end, "the last turn", 60)
        end.key("q")
        end.wait_dialog("end of the last turn: confirmation", road.CONFIRM_DIALOG)
        end.click("end of the last turn: yes", road.CONFIRM_YES, "dialog", road.CONFIRM_DIALOG)
        text = game_over_box(end, "game over by time")
        if reason not in text:
            raise ui.StepFailed(f"{end.name}: the game-over box does not say {reason!r}: {text[:200]!r}")
        after_the_box(end, "end", over_line)
        save_as(end, FINISHED_SAVE)
        info = (end.user / "Saves" / FINISHED_SAVE / "Info.ini").read_text(encoding="utf-8")
        if not re.search(r"^GameOver\s*=\s*TimeRanOut", info, re.M):
            raise ui.StepFailed(f"{end.name}: the finished game's save does not say it is over")
        road.quit_game(end, "end")

        again = ui.Game(display, args.game_dir, home, out, "again")
        again.shot_number = end.shot_number
        games.append(again)
        open_save(again, FINISHED_SAVE)
        text = game_over_box(again, "the loaded finished game", 60)
        if reason not in text:
            raise ui.StepFailed(f"{again.name}: the box of the loaded game does not say {reason!r}: {text[:200]!r}")
        after_the_box(again, "again", over_line)
        road.quit_game(again, "again")
    except ui.StepFailed as e:
        failures.append(str(e))
    finally:
        for g in games:
            g.kill()
            g.keep_log()
            failures += [f"{g.name}: {line}" for line in g.bad_lines()]
        display.close()
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/game-over")
    args = parser.parse_args()
    ui.require_tools()
    out = ui.fresh_folder(args.out)
    began = time.monotonic()
    failures = run(args, out)
    print(f"game over road: {time.monotonic() - began:.1f} s")
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
