#!/usr/bin/env python3
"""The main road in a real window: from the intro through three turns of
Europe 1939 with Germany the one human country (the pause asked for during
the computer's turns, with Esc after the first, with the info bar's pause
button after the second), a save, a quit, then a
second run that loads the save and plays one more turn; at 1024 x 768, then
once more at each further screen size asked for (1920 x 1080 by default),
where every screen is checked against the same screen at 1024 x 768: no
control off the screen, no text out of its box, no two controls overlapping
that do not there. At 1024 x 768 a third run opens a damaged copy of the
save from the list and gets the fatal message box, whose OK ends the program
with exit code 1.

    main_road.py --game-dir build/release/game [--out out/e2e/main-road]
                 [--sizes 1024x768,1920x1080]

Exit code 0 when every step and check passed, 1 otherwise, 77 when the X
tools are missing (skipped).
"""

import argparse
import shutil
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import ui  # noqa: E402

# Controls and dialogs the road goes through.
MAIN_START = 71
MAIN_EXIT = 77
LIST_TABS, LIST_ROWS, LIST_START = 185, 186, 207
SETTINGS_COUNTRIES, SETTINGS_COMPUTER, SETTINGS_HUMAN, SETTINGS_OK = 220, 228, 229, 250
PAUSE_RESUME, PAUSE_SAVE, PAUSE_EXIT = 272, 273, 276
STATUS_LINE = 293
# The info bar's pause button, and its buttons that do nothing while the
# computer plays (units ready, purchase, units, research, reports, convoys,
# end of turn, previous and next unit, the panel switches' toggle).
INFO_PAUSE, INFO_AI_INDICATOR = 342, 7542
INFO_INERT_WHILE_COMPUTER_PLAYS = (333, 336, 337, 339, 340, 341, 343, 328, 329, 1070)
PAUSE_PENDING = "The game pauses after the computer players' turns."
SAVE_DIALOG, SAVE_NAME, SAVE_BUTTON = 254, 258, 260
NEW_TURN_BANNER = 730
# Reports the end of an impulse shows and waits on: dialog id -> its close button.
REPORTS_CLOSED_BY = {960: 968}
# A text box (a war declared on the player) over the new-turn banner: the
# text dialog and its OK button.
TEXT_BOX, TEXT_BOX_OK = 8000, 688
CONFIRM_DIALOG, CONFIRM_YES = 701, 705
QUESTION_DIALOG = 8000
SAVED_GAMES_TAB = 1

SCENARIO = "Europe 1939"
HUMAN_COUNTRY = "Germany"
SAVE_NAME_TEXT = "main-road"
DAMAGED_SAVE = "main-road-damaged"
# The fatal message box drawn in the game's window (framework/fatal_box.h).
FATAL_BOX, FATAL_OK = 9001, 1


def pass_intro(game):
    """Esc skips the intro video, a key passes each logo; ends on the main menu."""
    line = game.wait_log("intro video", "Loading intro movie from data\\intro.avi", 30)
    if "[OK]" in line:
        # The video loop looks at the key's state: hold Esc until the logos load.
        game.xdotool("keydown", "Escape")
        try:
            game.wait_log("intro skipped", "logof.png", 30)
        finally:
            game.xdotool("keyup", "Escape")
    # Each key press passes one logo; the dump shows the main menu after the last.
    deadline = time.monotonic() + 30 * ui.TIMEOUT_SCALE
    while game.dump().menu != "cMainMenu":
        if time.monotonic() > deadline:
            raise ui.StepFailed(f"{game.name}: logos: no main menu ({game.dump().summary()})")
        game.key("space")
        try:
            game.wait_menu("logo passed", "cMainMenu", 1.5)
        except ui.StepFailed:
            pass
    game.screenshot("main-menu")


def choose_germany_alone(game):
    """Germany human, every other listed country the computer's."""
    choose_alone(game, HUMAN_COUNTRY)


def new_game_as_germany(game, timeout=60):
    """From the main menu through the scenario list and its settings (Germany
    the one human) to the first human turn on the map; returns its dump."""
    game.click("main menu: start", MAIN_START)
    game.wait_menu("scenario list", "cScenarioMenu")
    game.click_row("Europe 1939 in the list", LIST_ROWS, SCENARIO)
    game.click("scenario list: start", LIST_START)
    game.wait_menu("scenario settings", "cScenarioSettingsMenu", 60)
    choose_germany_alone(game)
    game.click("settings: start", SETTINGS_OK)
    return wait_human_turn(game, "first human turn", timeout)


def choose_alone(game, human):
    """The country named `human` played by hand, every other listed country
    the computer's."""
    d = game.wait_for("countries listed", lambda d: len(d.rows_of(SETTINGS_COUNTRIES)) > 0)
    seen = set()
    while True:
        rows = [r for r in d.rows_of(SETTINGS_COUNTRIES) if r.text not in seen]
        if not rows:
            break
        row = rows[0]
        seen.add(row.text)
        game.click_row(f"country {row.text}", SETTINGS_COUNTRIES, lambda t, want=row.text: t == want)
        human_wanted = ui.first_column(row.text) == human
        d = game.wait_control("controlled-by radios", SETTINGS_HUMAN)
        radio = SETTINGS_HUMAN if human_wanted else SETTINGS_COMPUTER
        if d.value != (1 if human_wanted else 0):
            game.click(f"{row.text}: {'human' if human_wanted else 'computer'}", radio)
            game.wait_for(
                f"{row.text} controlled as chosen",
                lambda d: d.control(SETTINGS_HUMAN).value == (1 if human_wanted else 0),
            )
        d = game.dump()
        # Rows below the visible part: the list scrolls with the arrow key.
        if all(r.text in seen for r in d.rows_of(SETTINGS_COUNTRIES)):
            before = [r.text for r in d.rows_of(SETTINGS_COUNTRIES)]
            game.key("Down")
            try:
                d = game.wait_for("country list scrolled", lambda d: [r.text for r in d.rows_of(SETTINGS_COUNTRIES)] != before, 1.5)
            except ui.StepFailed:
                break
    if not any(ui.first_column(t) == human for t in seen):
        raise ui.StepFailed(f"{game.name}: {human} is not in the country list: {sorted(seen)}")


def wait_human_turn(game, step, timeout=120):
    """Waits for state 7 with a human current country, closing the new-turn
    banner and the reports the end of an impulse waits on (the convoys of a
    human country)."""
    deadline = time.monotonic() + timeout * ui.TIMEOUT_SCALE

    def text_box_over_banner(d):
        return d.has_dialog(NEW_TURN_BANNER) and d.top_dialog() == TEXT_BOX and d.control(TEXT_BOX_OK, "dialog", TEXT_BOX)

    def ready(d):
        if d.has_dialog(NEW_TURN_BANNER) or d.top_dialog() in REPORTS_CLOSED_BY:
            return True
        return d.state == 7 and d.country is not None and d.country[1] and d.top_dialog() is None

    while True:
        left = max(1.0, (deadline - time.monotonic()) / ui.TIMEOUT_SCALE)
        d = game.wait_for(step, ready, left)
        if text_box_over_banner(d):
            game.click(f"{step}: text box closed", TEXT_BOX_OK, "dialog", TEXT_BOX)
            game.wait_for(f"{step}: text box gone", lambda d: d.top_dialog() != TEXT_BOX, left)
            continue
        report = d.top_dialog()
        if report in REPORTS_CLOSED_BY:
            game.click(f"{step}: report {report} closed", REPORTS_CLOSED_BY[report], "dialog", report)
            game.wait_for(f"{step}: report {report} gone", lambda d, r=report: d.top_dialog() != r, left)
            continue
        break
    if d.has_dialog(NEW_TURN_BANNER):
        close_banner(game, step)
        d = game.wait_for(step + " (banner closed)", lambda d: not d.has_dialog(NEW_TURN_BANNER) and d.state == 7, timeout)
    return d


def close_banner(game, step, attempts=5):
    """Closes the new-turn banner with Enter once it is the uppermost dialog;
    a key that came before the banner took input is sent again."""
    for _ in range(attempts):
        d = game.dump()
        if not d.has_dialog(NEW_TURN_BANNER):
            return
        game.wait_for(f"{step}: banner on top", lambda d: d.top_dialog() == NEW_TURN_BANNER or not d.has_dialog(NEW_TURN_BANNER))
        if not game.dump().has_dialog(NEW_TURN_BANNER):
            return
        game.key("Return")
        try:
            game.wait_for(f"{step}: banner closed", lambda d: not d.has_dialog(NEW_TURN_BANNER), 5)
            return
        except ui.StepFailed:
            continue
    raise ui.StepFailed(f"{game.name}: {step}: the new-turn banner stays")


def ask_pause_during_computer_turn(game, number, how):
    """Esc, or a click on the info bar's pause button, while the computer
    plays; the bar's buttons that do nothing then are disabled, the pause
    button is not."""
    if how == "key":
        game.key("Escape")
        return
    # The hourglass of the computer's turn is up.
    d = game.wait_for(f"turn {number}: the computer plays", lambda d: d.control(INFO_AI_INDICATOR, "panel") is not None, 30)
    pause = d.control(INFO_PAUSE, "panel")
    if pause is None or not pause.enabled:
        raise ui.StepFailed(f"{game.name}: turn {number}: no enabled pause button while the computer plays")
    shown = [c for c in (d.control(i, "panel") for i in INFO_INERT_WHILE_COMPUTER_PLAYS) if c is not None]
    if any(c.enabled for c in shown):
        raise ui.StepFailed(f"{game.name}: turn {number}: buttons enabled while the computer plays: "
                            + ", ".join(str(c.id) for c in shown if c.enabled))
    game.click_at(*pause.center())


def pause_during_computer_turn(game, number):
    """After the pause was asked for while the computer plays: the status line
    says the pause waits, the pause menu opens at the next human turn, Resume
    gives the game back, and the status line no longer says it waits."""
    def asked_for(d):
        status = d.control(STATUS_LINE)
        return d.menu == "cPauseMenu" or (status is not None and PAUSE_PENDING in status.text)

    game.wait_for(f"turn {number}: the status line says the pause waits", asked_for, 30)
    step = f"turn {number}: pause menu at the next human turn"
    deadline = time.monotonic() + 180 * ui.TIMEOUT_SCALE

    def text_box(d):
        return d.top_dialog() == TEXT_BOX and d.control(TEXT_BOX_OK, "dialog", TEXT_BOX)

    # A text box the computer's turn shows the human country (a war declared
    # on it) waits for its OK before the turn goes on to the pause.
    while True:
        left = max(1.0, (deadline - time.monotonic()) / ui.TIMEOUT_SCALE)
        d = game.wait_for(step, lambda d: text_box(d) or (d.menu == "cPauseMenu" and d.country is not None
                                                          and d.country[1]), left)
        if d.menu == "cPauseMenu" or not text_box(d):
            break
        game.click(f"{step}: text box closed", TEXT_BOX_OK, "dialog", TEXT_BOX)
        game.wait_for(f"{step}: text box gone", lambda d: d.top_dialog() != TEXT_BOX, left)
    if d.state != 2:
        raise ui.StepFailed(f"{game.name}: turn {number}: the pause menu is up in state {d.state}")
    game.screenshot(f"turn-{number}-paused")
    game.click(f"turn {number}: resume", PAUSE_RESUME)
    d = game.wait_for(f"turn {number}: resumed", lambda d: d.menu != "cPauseMenu" and d.state == 7)
    status = d.control(STATUS_LINE)
    if status is not None and PAUSE_PENDING in status.text:
        raise ui.StepFailed(f"{game.name}: turn {number}: after Resume the status line still reads {status.text!r}")


def end_turn(game, timer, number, pause=None):
    """Q and the confirmation's yes; back at the next human turn. With
    `pause` ("key" or "button"), Esc or the pause button as soon as the
    computer plays, and Resume at the pause menu that opens at the human
    turn."""
    before = game.dump()
    game.key("q")
    game.wait_dialog(f"turn {number}: end-turn confirmation", CONFIRM_DIALOG)
    game.screenshot(f"turn-{number}-confirm")
    start = time.monotonic()
    game.click(f"turn {number}: confirm", CONFIRM_YES, "dialog", CONFIRM_DIALOG)
    if pause:
        # At once, while the computer plays: the click has ended the turn.
        ask_pause_during_computer_turn(game, number, pause)
    d = game.wait_for(f"turn {number}: computer turns", lambda d: d.state != 7 or d.turn != before.turn or d.date != before.date)
    if pause:
        pause_during_computer_turn(game, number)
    d = wait_human_turn(game, f"turn {number}: next human turn")
    timer.measure(f"end of turn {number} to the next human turn", start)
    if d.date == before.date and d.turn == before.turn:
        raise ui.StepFailed(f"{game.name}: turn {number}: the date and turn did not move ({d.summary()})")
    game.screenshot(f"turn-{number}-played")
    return d


def save_and_exit(game):
    game.key("Escape")
    game.wait_menu("pause menu", "cPauseMenu")
    game.screenshot("pause-menu")
    game.click("pause: save", PAUSE_SAVE)
    name = game.wait_control("save dialog", SAVE_NAME, "dialog", SAVE_DIALOG)
    game.click_at(*name.center())
    game.key("ctrl+a")
    game.key("BackSpace")
    game.type_text(SAVE_NAME_TEXT)
    game.wait_for("save name typed", lambda d: d.control(SAVE_NAME, "dialog", SAVE_DIALOG).text == SAVE_NAME_TEXT)
    game.screenshot("save-dialog")
    game.mark_log()
    game.click("save: save", SAVE_BUTTON, "dialog", SAVE_DIALOG)
    # The message after the save; closed with its button (the top dialog's only button).
    d = game.wait_for("saved message", lambda d: d.top_dialog() not in (None, SAVE_DIALOG))
    game.screenshot("saved-message")
    close_top_message(game, d)
    # The save dialog closes with the message, back to the pause menu it was
    # opened from; Esc there and the game goes on.
    game.wait_for("save dialog closed", lambda d: not d.has_dialog(SAVE_DIALOG) and d.menu == "cPauseMenu")
    game.key("Escape")
    game.wait_for("game resumed", lambda d: d.menu == "-" and d.state == 7)


def close_top_message(game, d):
    top = d.top_dialog()
    buttons = [c for c in d.controls if c.owner == "dialog" and c.owner_id == top and c.type == ui.TYPE_BUTTON and c.enabled]
    if not buttons:
        raise ui.StepFailed(f"{game.name}: the message {top} has no button")
    game.click_at(*buttons[-1].center())
    game.wait_for(f"message {top} closed", lambda d: not d.has_dialog(top))


def quit_game(game, step):
    game.key("Escape")
    game.wait_menu(f"{step}: pause menu", "cPauseMenu")
    game.click(f"{step}: exit", PAUSE_EXIT)
    d = game.wait_dialog(f"{step}: exit question", QUESTION_DIALOG)
    game.screenshot(f"{step}-exit-question")
    yes = [c for c in d.controls if c.owner == "dialog" and c.owner_id == QUESTION_DIALOG and c.type == ui.TYPE_BUTTON]
    if not yes:
        raise ui.StepFailed(f"{game.name}: {step}: the exit question has no buttons")
    game.click_at(*yes[0].center())
    code = game.wait_exit(f"{step}: exit")
    if code != 0:
        raise ui.StepFailed(f"{game.name}: {step}: exit code {code}")


def hud_panel_steps(game):
    """PLACE FOR THE HUD PANEL STEPS: the window run of the HUD panels (expand
    and collapse the unit panel, the info panel's buttons, the minimap) joins
    the main road here, on the first human turn, once the panels are in. It
    returns with the game in state 7 and no dialog open."""


def first_run(game, timer, turns):
    game.start()
    pass_intro(game)
    game.click("main menu: start", MAIN_START)
    game.wait_menu("scenario list", "cScenarioMenu")
    game.click_row("Europe 1939 in the list", LIST_ROWS, SCENARIO)
    game.screenshot("scenario-list")
    game.click("scenario list: start", LIST_START)
    game.wait_menu("scenario settings", "cScenarioSettingsMenu", 60)
    choose_germany_alone(game)
    game.screenshot("scenario-settings")
    start = time.monotonic()
    game.click("settings: start", SETTINGS_OK)
    wait_human_turn(game, "first human turn", 60)
    timer.measure("Start on the settings menu to state 7", start)
    game.screenshot("game-started")
    hud_panel_steps(game)
    d = None
    for number in range(1, turns + 1):
        d = end_turn(game, timer, number, pause={1: "key", 2: "button"}.get(number))
    saved = (d.turn, d.date)
    save_and_exit(game)
    quit_game(game, "first-run")
    return saved


def second_run(game, timer, saved):
    game.start()
    pass_intro(game)
    game.click("main menu: start", MAIN_START)
    game.wait_menu("scenario list", "cScenarioMenu")
    game.click_tab("saved-games tab", LIST_TABS, SAVED_GAMES_TAB)
    game.click_row("main-road in the list", LIST_ROWS, lambda t: SAVE_NAME_TEXT in t)
    game.screenshot("saved-games")
    start = time.monotonic()
    game.click("saved games: start", LIST_START)
    game.wait_menu("scenario settings of the save", "cScenarioSettingsMenu", 60)
    timer.measure("loading main-road from the list to the settings menu", start)
    game.click("settings: start", SETTINGS_OK)
    d = wait_human_turn(game, "loaded game's human turn", 60)
    timer.measure("loading main-road from the list to state 7", start)
    game.screenshot("loaded")
    if (d.turn, d.date) != saved:
        raise ui.StepFailed(f"{game.name}: loaded turn {d.turn} date {d.date}, saved turn {saved[0]} date {saved[1]}")
    end_turn(game, timer, game.turns_played + 1)
    quit_game(game, "second-run")


def damaged_run(game):
    """A copy of the save without its map, opened from the saved-games list:
    the message shows in the window, the same text as the log's and standard
    error's last line, and OK ends the program with exit code 1."""
    save = game.user / "Saves" / SAVE_NAME_TEXT
    damaged = game.user / "Saves" / DAMAGED_SAVE
    if damaged.exists():
        shutil.rmtree(damaged)
    shutil.copytree(save, damaged)
    (damaged / "map.ksx").unlink()
    game.start()
    pass_intro(game)
    game.click("main menu: start", MAIN_START)
    game.wait_menu("scenario list", "cScenarioMenu")
    game.click_tab("saved-games tab", LIST_TABS, SAVED_GAMES_TAB)
    game.click_row("the damaged save in the list", LIST_ROWS, lambda t: DAMAGED_SAVE in t)
    game.click("saved games: start", LIST_START)
    d = game.wait_for("the fatal message box", lambda d: "fatal" in d.fields, 60)
    message = d.fields["fatal"][0]
    game.expected_lines.append(message)
    if "map.ksx" not in message:
        raise ui.StepFailed(f"{game.name}: the fatal message does not name map.ksx: {message!r}")
    if d.control(FATAL_OK, "dialog", FATAL_BOX) is None:
        raise ui.StepFailed(f"{game.name}: the fatal message box has no OK button ({d.summary()})")
    game.screenshot("fatal-message")
    game.click("fatal message: OK", FATAL_OK, "dialog", FATAL_BOX)
    code = game.wait_exit("the program ends after OK")
    if code != 1:
        raise ui.StepFailed(f"{game.name}: exit code {code} after a fatal error, 1 expected")
    output = game.stdout_path.read_text(encoding="utf-8", errors="replace")
    if message not in output or message not in game.log_text():
        raise ui.StepFailed(f"{game.name}: the box's text {message!r} is not the line of the log and of standard error")


def road(args, out, size, timer, reference=None):
    """Both runs at one screen size; returns the failures and the screens by
    step (name -> dump)."""
    home = out / "home"
    # The computer's shown actions take a short delay, as they do by default
    # (the worker sets the game lock aside in it): a key pressed during the
    # computer's turn is read during it.
    ui.write_settings(home / "Voskara", size=size, delay_ms=30)
    display = ui.Display(f"{size[0]}x{size[1]}x24")
    failures = []
    games = []
    name = "" if size == (1024, 768) else f"{size[0]}x{size[1]} "
    try:
        first = ui.Game(display, args.game_dir, home, out, "first", size=size, reference=reference,
                        check_layout=True)
        games.append(first)
        saved = first_run(first, timer, args.turns)
        first.keep_log()
        failures += [f"{name}first: {line}" for line in first.bad_lines()]
        second = ui.Game(display, args.game_dir, home, out, "second", size=size, reference=reference,
                         check_layout=True)
        second.shot_number = first.shot_number
        second.last_shot = first.last_shot
        second.turns_played = args.turns
        games.append(second)
        second_run(second, timer, saved)
        if reference is None:
            second.keep_log()
            failures += [f"{name}second: {line}" for line in second.bad_lines()]
            damaged = ui.Game(display, args.game_dir, home, out, "damaged", size=size)
            damaged.shot_number = second.shot_number
            damaged.last_shot = second.last_shot
            games.append(damaged)
            damaged_run(damaged)
    except ui.StepFailed as e:
        failures.append(name + str(e))
    finally:
        last = games[-1] if games else None
        for g in games:
            g.kill()
        if last:
            last.keep_log()
            failures += [f"{name}{last.name}: {line}" for line in last.bad_lines()]
        display.close()
    screens = {}
    for g in games:
        failures += [f"{name}{g.name}: {fault}" for fault in g.layout_faults]
        screens.update(g.screens)
    return failures, screens


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/main-road")
    parser.add_argument("--turns", type=int, default=3, help="human turns of the first run")
    parser.add_argument("--sizes", default="1024x768,1920x1080",
                        help="screen sizes, the first the reference of the others")
    args = parser.parse_args()
    sizes = [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",") if s]
    ui.require_tools()
    out = ui.fresh_folder(args.out)
    timer = ui.Timer()
    began = time.monotonic()
    failures, reference = road(args, out, sizes[0], timer)
    timer.measure("main road in all", began)
    for size in sizes[1:]:
        began = time.monotonic()
        more, _ = road(args, ui.fresh_folder(out / f"{size[0]}x{size[1]}"), size, timer, reference)
        failures += more
        timer.measure(f"main road at {size[0]} x {size[1]}", began)
    timer.report()
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
