#!/usr/bin/env python3
"""A PBEM exchange between two user folders in a real window.

User A sets up "e2e-pbem" (player 1 Germany; player 2 the United Kingdom and
France), starts it, writes a chat line and ends the turn: the hand-over
message shows and A quits; reopening it is refused to A. Only the game's
folder is copied to B, who opens it from the PBEM tab, sees A's line and
ends turns until the hand-over names player 1; the folder goes back to A,
who plays Germany one impulse later.

    pbem.py --game-dir build/release/game [--out out/e2e/pbem]

Exit code 0 when every step and check passed, 1 otherwise, 77 when the X
tools are missing (skipped).
"""

import argparse
import shutil
import struct
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import main_road as road  # noqa: E402
import ui  # noqa: E402

SETTINGS_TABS, PBEM_TAB, COUNTRIES_TAB = 212, 1, 0
PBEM_GAME, PBEM_NAME, PLAYERS, PLAYER_NAME, PLAYER_MAIL, SAVE_PLAYER = 238, 240, 242, 244, 246, 247
PBEM_PLAYER_COMBO = 230
PBEM_GAMES_TAB = 2
MESSAGE_TEXT = 687  # the text of a message box
# The chat box shares its dialog id with the message boxes: it is known by its controls.
CHAT_MEMO, CHAT_EDIT, CHAT_OK = 1043, 1044, 1046

GAME_NAME = "e2e-pbem"
PLAYERS_OF_GAME = [("Player one", "one@example.com"), ("Player two", "two@example.com")]
COUNTRIES_OF = {"Germany": 1, "United Kingdom": 2, "France": 2}
CHAT_LINE = "Greetings from player one"
REPO_RECORD = 504  # UTF-16LE name in 500 bytes, then the player's ID (int32 LE)


def replace_text(game, step, control_id, text):
    box = game.wait_control(step, control_id)
    game.click_at(*box.center())
    game.key("ctrl+a")
    game.key("BackSpace")
    game.type_text(text)
    game.wait_for(step + " (typed)", lambda d: d.control(control_id).text == text)


def set_up_pbem(game):
    game.click_tab("PBEM tab", SETTINGS_TABS, PBEM_TAB)
    if game.dump().control(PBEM_GAME).value != 1:
        game.click("PBEM game box", PBEM_GAME)
        game.wait_for("PBEM game on", lambda d: d.control(PBEM_GAME).value == 1)
    replace_text(game, "PBEM game name", PBEM_NAME, GAME_NAME)
    for number, (name, mail) in enumerate(PLAYERS_OF_GAME, 1):
        rows = game.wait_for(f"player {number}: list", lambda d: d.rows_of(PLAYERS)).rows_of(PLAYERS)
        game.click_row(f"player {number}: the new-player row", PLAYERS, lambda t, last=rows[-1].text: t == last)
        replace_text(game, f"player {number}: name", PLAYER_NAME, name)
        replace_text(game, f"player {number}: mail", PLAYER_MAIL, mail)
        game.click(f"player {number}: save", SAVE_PLAYER)
        game.wait_for(f"player {number} listed", lambda d: any(name in r.text for r in d.rows_of(PLAYERS)))
    game.screenshot("pbem-players")
    game.click_tab("countries tab", SETTINGS_TABS, COUNTRIES_TAB)
    for country, player in COUNTRIES_OF.items():
        game.click_row(f"{country}: row", road.SETTINGS_COUNTRIES, country)
        if game.dump().control(road.SETTINGS_HUMAN).value != 1:
            game.click(f"{country}: human", road.SETTINGS_HUMAN)
            game.wait_for(f"{country}: human", lambda d: d.control(road.SETTINGS_HUMAN).value == 1)
        player_name = PLAYERS_OF_GAME[player - 1][0]
        game.choose(f"{country}: {player_name}", PBEM_PLAYER_COMBO, player_name)
        game.wait_for(
            f"{country} played by {player_name}",
            lambda d: any(ui.first_column(r.text) == country and player_name in r.text for r in d.rows_of(road.SETTINGS_COUNTRIES)),
        )
    game.screenshot("pbem-countries")


def hand_over_text(d):
    """The texts of the hand-over message (a message box over the game), or
    None when it is not the uppermost dialog."""
    top = d.top_dialog()
    if top is None or d.state == 7:
        return None
    own = [c for c in d.controls if c.owner == "dialog" and c.owner_id == top]
    if not any(c.id == MESSAGE_TEXT for c in own):
        return None
    return " / ".join(c.text for c in own if c.text)


def wait_hand_over(game, step, timeout=180):
    """Waits for the hand-over message; returns its texts and the dump."""
    d = game.wait_for(step, lambda d: hand_over_text(d) is not None, timeout)
    return hand_over_text(d), d


def leave_after_hand_over(game, step):
    """Quits once the turn is handed over: the game stays at the end of the
    turn, where Esc opens the pause menu that only leads out of the game."""
    d = game.wait_for(
        f"{step}: the message closed",
        lambda d: d.top_dialog() is None and d.state in (3, 7) and d.menu == "-",
    )
    road.quit_game(game, step)


def open_pbem_game(game, step):
    """From the start to the settings menu of the PBEM game, its notice closed."""
    road.pass_intro(game)
    game.click(f"{step}: main menu start", road.MAIN_START)
    game.wait_menu(f"{step}: scenario list", "cScenarioMenu")
    game.click_tab(f"{step}: PBEM games tab", road.LIST_TABS, PBEM_GAMES_TAB)
    game.click_row(f"{step}: {GAME_NAME} in the list", road.LIST_ROWS, lambda t: GAME_NAME in t)
    game.screenshot(f"{step}-pbem-list")
    game.click(f"{step}: start", road.LIST_START)
    d = game.wait_menu(f"{step}: scenario settings", "cScenarioSettingsMenu", 60)
    # The settings menu of a PBEM game opens with a notice of how turns pass.
    d = game.wait_for(f"{step}: settings ready", lambda d: d.control(road.SETTINGS_OK) is not None)
    if d.top_dialog() is not None:
        game.screenshot(f"{step}-pbem-notice")
        road.close_top_message(game, d)


def open_chat_after_banner(game, step):
    """The turn begins with its banner, if any, and A's messages come after
    it: never both on the screen at once."""

    def begun(d):
        return d.has_dialog(road.NEW_TURN_BANNER) or d.control(CHAT_MEMO, "dialog") is not None

    d = game.wait_for(f"{step}: the turn begins", begun, 180)
    if d.has_dialog(road.NEW_TURN_BANNER):
        if d.control(CHAT_MEMO, "dialog") is not None:
            raise ui.StepFailed(f"{game.name}: {step}: the messages are open under the turn's banner")
        game.screenshot(f"{step}-banner")
        road.close_banner(game, f"{step}: banner")
    game.wait_for(f"{step}: chat shown", lambda d: d.control(CHAT_MEMO, "dialog") is not None, 120)


def close_chat(game, step):
    game.click(f"{step}: chat ok", CHAT_OK, "dialog")
    game.wait_for(f"{step}: chat closed", lambda d: d.control(CHAT_MEMO, "dialog") is None)


def repo_players(user_folder):
    """{game name: player id} of a user's repo.dat."""
    path = Path(user_folder) / "PBEM Saves" / "repo.dat"
    data = path.read_bytes() if path.exists() else b""
    out = {}
    for at in range(0, len(data) - REPO_RECORD + 1, REPO_RECORD):
        name = data[at : at + 500].decode("utf-16-le", errors="replace").split("\0")[0]
        out[name] = struct.unpack("<i", data[at + 500 : at + 504])[0]
    return out


def copy_game_folder(source_user, target_user):
    """The PBEM exchange: the game's folder only; repo.dat stays with its user."""
    src = Path(source_user) / "PBEM Saves" / GAME_NAME
    dst = Path(target_user) / "PBEM Saves" / GAME_NAME
    if not src.is_dir():
        raise ui.StepFailed(f"no PBEM game folder {src}")
    if dst.exists():
        shutil.rmtree(dst)
    dst.parent.mkdir(parents=True, exist_ok=True)
    shutil.copytree(src, dst)


def run(args, display, timer, games):
    out = ui.fresh_folder(args.out)
    home_a, home_b = out / "home-a", out / "home-b"
    ui.write_settings(home_a / "Voskara")
    ui.write_settings(home_b / "Voskara")
    shots = {"number": 0, "last": None}

    def new_game(home, name):
        g = ui.Game(display, args.game_dir, home, out, name)
        g.shot_number, g.last_shot = shots["number"], shots["last"]
        games.append(g)
        return g

    def done(g):
        shots["number"], shots["last"] = g.shot_number, g.last_shot
        g.keep_log()
        return [f"{g.name}: {line}" for line in g.bad_lines()]

    failures = []
    # A sets the game up, writes to B and ends the turn.
    a = new_game(home_a, "a-first")
    a.start()
    road.pass_intro(a)
    a.click("main menu: start", road.MAIN_START)
    a.wait_menu("scenario list", "cScenarioMenu")
    a.click_row("Europe 1939", road.LIST_ROWS, road.SCENARIO)
    a.click("scenario list: start", road.LIST_START)
    a.wait_menu("scenario settings", "cScenarioSettingsMenu", 60)
    set_up_pbem(a)
    a.click("settings: start", road.SETTINGS_OK)
    d = road.wait_human_turn(a, "player 1's first turn", 120)
    first_date = d.date
    a.screenshot("a-first-turn")
    a.key("ctrl+c")
    a.wait_control("chat box", CHAT_EDIT, "dialog")
    a.click("chat: edit", CHAT_EDIT)
    a.type_text(CHAT_LINE)
    a.key("Return")  # the send button is hidden: Enter sends
    a.wait_for("chat line in the conversation", lambda d: CHAT_LINE in d.control(CHAT_MEMO).text)
    a.screenshot("a-chat")
    a.click("chat: ok", CHAT_OK)
    a.wait_for("chat closed", lambda d: d.control(CHAT_MEMO, "dialog") is None)
    a.key("q")
    a.wait_dialog("end-turn confirmation", road.CONFIRM_DIALOG)
    a.click("confirm", road.CONFIRM_YES, "dialog", road.CONFIRM_DIALOG)
    text, d = wait_hand_over(a, "hand-over message")
    a.screenshot("a-hand-over")
    # The message says where the folder to send is, with its full path.
    folder = (Path(home_a) / "Voskara" / "PBEM Saves" / GAME_NAME).resolve()
    if str(folder) not in text:
        failures.append(f"a: the hand-over message does not name the folder {folder}: {text}")
    road.close_top_message(a, d)
    leave_after_hand_over(a, "a-first")
    failures += done(a)

    # A's own reopening is refused: the turn is played.
    a2 = new_game(home_a, "a-refused")
    a2.start()
    open_pbem_game(a2, "a-reopen")
    a2.click("a-reopen: settings start", road.SETTINGS_OK)
    refusal = ui.game_text(args.game_dir, "pbem_already_played_turn")
    d = a2.wait_for(
        "reopening refused",
        lambda d: d.top_dialog() is not None and any(c.text == refusal for c in d.controls if c.owner == "dialog"),
        30,
    )
    a2.screenshot("a-refused")
    road.close_top_message(a2, d)
    d = a2.wait_for("a-refused: back on a menu", lambda d: d.top_dialog() is None and d.menu != "-")
    if d.state == 7:
        failures.append("a-refused: the refused game started")
    a2.close_window()
    code = a2.wait_exit("a-refused: window closed")
    if code != 0:
        failures.append(f"a-refused: exit code {code}")
    failures += done(a2)

    # B opens the folder, reads the chat and plays until player 1 is next.
    copy_game_folder(home_a / "Voskara", home_b / "Voskara")
    b = new_game(home_b, "b")
    b.start()
    open_pbem_game(b, "b-open")
    b.click("b: settings start", road.SETTINGS_OK)
    open_chat_after_banner(b, "b")
    b.wait_for("b: A's chat line arrived", lambda d: CHAT_LINE in d.control(CHAT_MEMO).text)
    b.screenshot("b-chat")
    close_chat(b, "b")
    # B's countries play in turn; the end of the last one hands the game over.
    for turn in range(1, 6):
        before = road.wait_human_turn(b, f"b: turn {turn}", 180)
        b.key("q")
        b.wait_dialog(f"b: turn {turn}: confirmation", road.CONFIRM_DIALOG)
        b.click(f"b: turn {turn}: confirm", road.CONFIRM_YES, "dialog", road.CONFIRM_DIALOG)
        d = b.wait_for(
            f"b: turn {turn}: the hand-over or B's next country",
            lambda d: hand_over_text(d) is not None
            or d.has_dialog(road.NEW_TURN_BANNER)
            or (d.state == 7 and d.country != before.country and d.country is not None and d.country[1]),
            180,
        )
        if hand_over_text(d) is not None:
            break
        if turn == 5:
            raise ui.StepFailed(f"b: no hand-over after {turn} turns ({d.summary()})")
    if PLAYERS_OF_GAME[0][0] not in hand_over_text(d):
        failures.append(f"b: the hand-over names {hand_over_text(d)!r}, not {PLAYERS_OF_GAME[0][0]}")
    b.screenshot("b-hand-over")
    road.close_top_message(b, d)
    leave_after_hand_over(b, "b")
    failures += done(b)

    # Back to A, who plays Germany one impulse later.
    copy_game_folder(home_b / "Voskara", home_a / "Voskara")
    a3 = new_game(home_a, "a-again")
    a3.start()
    open_pbem_game(a3, "a-again")
    a3.click("a: settings start", road.SETTINGS_OK)
    d = road.wait_human_turn(a3, "a: Germany's next turn", 180)
    a3.screenshot("a-again")
    name = d.fields.get("country_name", ["?"])[0]
    if name != "Germany" or d.date == first_date:
        failures.append(f"a-again: {name} on {d.date}, Germany after {first_date} expected")
    road.quit_game(a3, "a-again")
    failures += done(a3)

    repo_a, repo_b = repo_players(home_a / "Voskara"), repo_players(home_b / "Voskara")
    if repo_a.get(GAME_NAME) != 1 or repo_b.get(GAME_NAME) != 2:
        failures.append(f"repo.dat: A {repo_a}, B {repo_b}; players 1 and 2 expected")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/pbem")
    args = parser.parse_args()
    ui.require_tools()
    timer = ui.Timer()
    began = time.monotonic()
    display = ui.Display()
    games, failures = [], []
    try:
        failures = run(args, display, timer, games)
    except ui.StepFailed as e:
        failures.append(str(e))
        if games:
            games[-1].kill()
            games[-1].keep_log()
            failures += [f"{games[-1].name}: {line}" for line in games[-1].bad_lines()]
    finally:
        for g in games:
            g.kill()
        display.close()
    timer.measure("PBEM exchange in all", began)
    timer.report()
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
