#!/usr/bin/env python3
"""A human country that falls between its turns: its player is told.
Poland and the United Kingdom share one screen, from a game vsk-sim saves a
few impulses before Poland surrenders (seed 1). The players end their turns;
at every hand-over the script reads the cover and the boxes under it before
it clicks anything. Once Poland is out of the war (the autosave says so),
Poland's player must have been called by the cover and told, in the box
under it, who took Poland, when, and that his game as Poland is over; once,
and Poland's turn is never offered again. Under the box the map stands over
Poland (Warsaw on the screen) and the info bar and the status line name
Poland, whoever acted before.

    lost_country.py --game-dir build/release/game [--out out/e2e/lost-country]
                    [--rounds 12]

Exit code 0 when the box came, 1 otherwise, 77 when the X tools are missing
(skipped).
"""

import argparse
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import from_save  # noqa: E402
import main_road  # noqa: E402
import round_times  # noqa: E402
import ui  # noqa: E402

POLAND, UNITED_KINGDOM = 3, 1
HUMANS = ("Poland", "United Kingdom")
COVER, COVER_PROMPT = main_road.NEW_TURN_BANNER, 734
# The info bar's country name and status line.
INFO_COUNTRY_NAME, INFO_STATUS = 332, 293
TEXT_DIALOG, TEXT_MESSAGE = main_road.TEXT_BOX, 687
LOST_WORDS = "Your game as Poland is over"
# A cover answered while the computer plays stays up, saying so.
PRESENT_WORDS = "The other countries are playing"
# The sea-battle screen's buttons: fight to the end, close.
SEA_FIGHT_ON, SEA_CLOSE = 661, 658
SAVE_NAME = "poland-falls"
# vsk-sim's seed 1 saves after this many impulses: Poland has a few turns left
# (it falls in the fourth).
SAVE_AFTER = 2


def choose_humans(game, humans):
    """The countries named in `humans` played by hand, every other one by the
    computer (main_road.choose_alone for several players of one screen)."""
    d = game.wait_for("countries listed", lambda d: len(d.rows_of(main_road.SETTINGS_COUNTRIES)) > 0)
    seen = set()
    while True:
        rows = [r for r in d.rows_of(main_road.SETTINGS_COUNTRIES) if r.text not in seen]
        if not rows:
            break
        row = rows[0]
        seen.add(row.text)
        game.click_row(f"country {row.text}", main_road.SETTINGS_COUNTRIES, lambda t, want=row.text: t == want)
        wanted = ui.first_column(row.text) in humans
        d = game.wait_control("controlled-by radios", main_road.SETTINGS_HUMAN)
        if d.value != (1 if wanted else 0):
            game.click(f"{row.text}: {'human' if wanted else 'computer'}",
                       main_road.SETTINGS_HUMAN if wanted else main_road.SETTINGS_COMPUTER)
            game.wait_for(f"{row.text} controlled as chosen",
                          lambda d: d.control(main_road.SETTINGS_HUMAN).value == (1 if wanted else 0))
        d = game.dump()
        if all(r.text in seen for r in d.rows_of(main_road.SETTINGS_COUNTRIES)):
            before = [r.text for r in d.rows_of(main_road.SETTINGS_COUNTRIES)]
            game.key("Down")
            try:
                d = game.wait_for("country list scrolled",
                                  lambda d: [r.text for r in d.rows_of(main_road.SETTINGS_COUNTRIES)] != before, 1.5)
            except ui.StepFailed:
                break
    missing = [h for h in humans if not any(ui.first_column(t) == h for t in seen)]
    if missing:
        raise ui.StepFailed(f"{game.name}: not in the country list: {missing}")


def poland_active(autosave):
    """Whether the autosave's countries.csv has Poland in the game."""
    for line in (autosave / "countries.csv").read_text(encoding="utf-8", errors="replace").splitlines():
        fields = line.split(";")
        if fields[0] == str(POLAND):
            return fields[1].strip() == "1"
    raise ui.StepFailed(f"{autosave}: no row of Poland")


def cover_for(d):
    """The cover's prompt when the hand-over cover is the uppermost dialog."""
    if d.top_dialog() != COVER:
        return None
    prompt = d.control(COVER_PROMPT, "dialog", COVER)
    return prompt.text if prompt is not None and prompt.text else None


def city_hex(game_dir, name):
    """(column, row) of the bundled scenario's city `name`."""
    cities = Path(game_dir) / "data" / "scenarios" / "Europe1939" / "cities.csv"
    for line in cities.read_text(encoding="utf-8", errors="replace").splitlines():
        fields = line.split(";")
        if fields[0] == name:
            return int(fields[1]), int(fields[2])
    raise ui.StepFailed(f"{cities}: no city {name}")


def check_under_lost_box(game, d, warsaw):
    """The map over Poland, the info bar and the status line naming it."""
    name = d.control(INFO_COUNTRY_NAME, "panel")
    status = d.control(INFO_STATUS, "panel")
    if name is None or name.text != "Poland":
        raise ui.StepFailed(f"{game.name}: the info bar under Poland's box names {name.text if name else None}")
    if status is None or not status.text.startswith("[Poland]"):
        raise ui.StepFailed(f"{game.name}: the status line under Poland's box reads {status.text if status else None}")
    # The map's view: its first and last column and row on the screen.
    view = [int(v) for v in d.fields.get("map_view", [])[1:5]]
    if len(view) != 4 or not (view[0] <= warsaw[0] <= view[2] and view[1] <= warsaw[1] <= view[3]):
        raise ui.StepFailed(f"{game.name}: Warsaw {warsaw} is not on the screen under Poland's box (view {view})")


def box_on_top(d):
    """The text of the uppermost text box, or None."""
    if d.top_dialog() != TEXT_DIALOG:
        return None
    message = d.control(TEXT_MESSAGE, "dialog", TEXT_DIALOG)
    return message.text if message is not None else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/lost-country")
    parser.add_argument("--rounds", type=int, default=12)
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()
    ui.require_tools()
    out = ui.fresh_folder(Path(args.out))
    started = time.monotonic()
    status = 0
    with from_save.game_at_main_menu(args.game_dir, out, "lost-country", SAVE_NAME, SAVE_AFTER) as (game, user):
        try:
            game.click("main menu: start", main_road.MAIN_START)
            game.wait_menu("scenario list", "cScenarioMenu")
            game.click_tab("saved-games tab", main_road.LIST_TABS, main_road.SAVED_GAMES_TAB)
            game.click_row(f"{SAVE_NAME} in the list", main_road.LIST_ROWS, lambda t: SAVE_NAME in t)
            game.click("scenario list: start", main_road.LIST_START)
            game.wait_menu("scenario settings", "cScenarioSettingsMenu", 60)
            choose_humans(game, HUMANS)
            game.click("settings: start", main_road.SETTINGS_OK)
            told, hand_overs, lost_seen_at = [], 0, None
            warsaw = city_hex(args.game_dir, "Warsaw")
            deadline = time.monotonic() + args.timeout * args.rounds * ui.TIMEOUT_SCALE
            while hand_overs < args.rounds * 2:
                if time.monotonic() > deadline:
                    raise ui.StepFailed(f"{game.name}: out of time after {hand_overs} hand-overs")
                # Whatever comes on top is read before anything is clicked: the
                # cover, a box, a human turn with nothing over it.
                d = game.wait_for(f"hand-over {hand_overs}: something to answer",
                                  lambda d: cover_for(d) is not None or box_on_top(d) is not None
                                  or d.top_dialog() in main_road.REPORTS_CLOSED_BY or d.menu == "cSeaBattleMenu"
                                  or round_times.message_on_top(d) is not None or d.has_dialog(COVER)
                                  or (d.state == 7 and d.country is not None and d.country[1] and d.top_dialog() is None),
                                  args.timeout)
                if d.menu == "cSeaBattleMenu":
                    # A sea battle of the United Kingdom's: fought to its end.
                    for button in (SEA_FIGHT_ON, SEA_CLOSE):
                        control = d.control(button, "menu")
                        if control is not None and control.enabled:
                            game.click(f"sea battle: {button}", button, "menu")
                            break
                    else:
                        time.sleep(0.5)
                    continue
                prompt = cover_for(d)
                if prompt is not None and prompt.startswith(PRESENT_WORDS):
                    # Answered while the computer plays: it holds until the turn.
                    time.sleep(0.3)
                    continue
                if prompt is not None:
                    print(f"{d.date}: cover: {prompt}", flush=True)
                    game.key("Return")
                    game.wait_for("cover closed", lambda e: cover_for(e) != prompt or e.top_dialog() != COVER, 10)
                    after = game.dump()
                    text = box_on_top(after)
                    if text is not None and LOST_WORDS in text:
                        if "Poland" not in prompt:
                            raise ui.StepFailed(f"{game.name}: the lost-country box under another player's cover: {prompt}")
                        print(f"{after.date}: told: {text}", flush=True)
                        told.append(text)
                        time.sleep(2)
                        game.screenshot(f"lost-country-box-{len(told)}")
                        check_under_lost_box(game, game.dump(), warsaw)
                    continue
                report = d.top_dialog()
                if report in main_road.REPORTS_CLOSED_BY:
                    game.click(f"report {report} closed", main_road.REPORTS_CLOSED_BY[report], "dialog", report)
                    game.wait_for(f"report {report} gone", lambda e, r=report: e.top_dialog() != r, 20)
                    continue
                text = box_on_top(d)
                if text is not None:
                    if LOST_WORDS in text and not told:
                        raise ui.StepFailed(f"{game.name}: the lost-country box came without Poland's cover: {text}")
                    game.click("a box closed", main_road.TEXT_BOX_OK, "dialog", TEXT_DIALOG)
                    game.wait_for("box gone", lambda e: e.text != d.text, 20)
                    continue
                if d.has_dialog(COVER) or round_times.message_on_top(d) is not None:
                    if d.top_dialog() == COVER:
                        # The banner of a turn without a hand-over (its cover's
                        # prompt shows a moment after the cover).
                        time.sleep(0.5)
                        if cover_for(game.dump()) is None:
                            main_road.close_banner(game, "banner")
                        continue
                    button = round_times.message_on_top(d)
                    if button is not None:
                        game.click_at(*button.center())
                        game.wait_for("message answered", lambda e: e.text != d.text, 20)
                    else:
                        time.sleep(0.2)
                    continue
                # A human turn, nothing over it.
                if d.country[0] == POLAND and told:
                    raise ui.StepFailed(f"{game.name}: Poland's turn was offered after its player was told it is lost")
                autosave = user / "Saves" / "autosave"
                if autosave.exists() and not poland_active(autosave):
                    lost_seen_at = lost_seen_at or hand_overs
                    if not told:
                        raise ui.StepFailed(f"{game.name}: Poland is out of the war and its player was not told")
                if len(told) > 1:
                    raise ui.StepFailed(f"{game.name}: told twice: {told}")
                if told and lost_seen_at is not None and hand_overs > lost_seen_at + 1:
                    break  # one more turn without a second box
                before = game.dump()
                from_save.confirm_end_turn(game, f"hand-over {hand_overs}")
                game.wait_for(f"hand-over {hand_overs}: turn ended",
                              lambda e: e.state != 7 or e.country != before.country or e.has_dialog(COVER), 60)
                hand_overs += 1
            if not told:
                raise ui.StepFailed(f"{game.name}: Poland did not fall within {args.rounds} rounds")
            if "fell to" not in told[0]:
                raise ui.StepFailed(f"{game.name}: the box names no taker: {told[0]}")
        except ui.StepFailed as e:
            print(f"FAILED: {e}", flush=True)
            status = 1
    print(f"lost country: {time.monotonic() - started:.0f} s", flush=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
