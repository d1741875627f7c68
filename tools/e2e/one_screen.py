#!/usr/bin/env python3
"""Two enemies on one screen: each finds his own diplomacy panel, the cover
holds while the computer plays, and a country that falls is told once.
Poland (Allies) and Denmark (neutral) share the screen, from the game vsk-sim
saves a few impulses before Poland surrenders (seed 1), as lost_country.py.
Denmark opens the diplomacy panel on its own country and presses the first
of its buttons that is enabled; Poland's player, opening the panel at his
next turn, must find Poland with his own buttons, and Denmark at its next
turn Denmark again. The first cover raised as a player's turn ends is left
unanswered: the computer's turns must end behind it by themselves, its
player's turn beginning under it, with no key pressed (a box for its own
player coming first, a later one is). Every other cover is
answered at once with Enter: after one that comes while the computer plays
(it stays up, saying the other countries are playing) no second box may
begin that player's turn. Poland falls at
the end of an impulse, behind the cover Denmark's turn left for Poland's
player: he must read one box, that his game is over, over his own country
(Warsaw on the screen) with the info bar and the status line naming Poland,
and never be called again.

    one_screen.py --game-dir build/release/game [--out out/e2e/one-screen]
                  [--rounds 12]

Exit code 0 when all held, 1 otherwise, 77 when the X tools are missing
(skipped).
"""

import argparse
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import from_save  # noqa: E402
import lost_country  # noqa: E402
import main_road  # noqa: E402
import round_times  # noqa: E402
import ui  # noqa: E402

POLAND, DENMARK = 3, 14
HUMANS = ("Poland", "Denmark")
COVER = lost_country.COVER
COVER_WORDS = "Click or press Enter when the player of"
BANNER_WORDS = "Click or press Enter to begin the turn"
PRESENT_WORDS = "The other countries are playing"
DIPLOMACY_SWITCH, DIPLOMACY, DIPLOMACY_COUNTRY = 600, 601, 611
FOREIGN_BUTTONS, OWN_BUTTONS = (602, 603, 604), (605, 606, 607, 608)
CHOICE_DIALOG, CHOICE_FIRST = 930, 0
SEA_FIGHT_ON, SEA_CLOSE = lost_country.SEA_FIGHT_ON, lost_country.SEA_CLOSE


def cover_anywhere(d):
    """The prompt of the hand-over cover wherever it stands on the stack
    (a cover kept for its player's turn goes under the boxes), or None."""
    if not d.has_dialog(COVER):
        return None
    prompt = d.control(lost_country.COVER_PROMPT, "dialog", COVER)
    return prompt.text if prompt is not None and prompt.text else None


def cover_for_anyone(d):
    """The uppermost dialog's cover prompt, the dialog's id when another
    dialog is on top, or None."""
    prompt = lost_country.cover_for(d)
    return prompt if prompt is not None else d.top_dialog()


def box_under_cover(d):
    """A dialog stands under the hand-over cover on the stack."""
    return d.top_dialog() == COVER and any(e[1] >= 0 and e[1] != COVER for e in d.dialogs)


def diplomacy(d):
    """(shown, country, visible buttons) of the diplomacy panel."""
    shown = d.panels.get("diplomacy", (DIPLOMACY, False))[1]
    value = d.control(DIPLOMACY_COUNTRY, "panel", DIPLOMACY)
    buttons = tuple(b for b in FOREIGN_BUTTONS + OWN_BUTTONS if d.control(b, "panel", DIPLOMACY) is not None)
    return shown, value.text if value is not None else None, buttons


def open_diplomacy(game, step):
    d = game.dump()
    if not diplomacy(d)[0]:
        game.click(f"{step}: the diplomacy panel's switch", DIPLOMACY_SWITCH)
    return game.wait_for(f"{step}: diplomacy panel open", lambda e: diplomacy(e)[0] and diplomacy(e)[1], 10)


def close_boxes(game, step):
    """Closes the result or choice of a diplomacy button."""
    for _ in range(5):
        d = game.dump()
        top = d.top_dialog()
        if top == CHOICE_DIALOG:
            game.click(f"{step}: the first choice", CHOICE_FIRST, "dialog", CHOICE_DIALOG)
        elif top == lost_country.TEXT_DIALOG:
            print(f"{step}: {lost_country.box_on_top(d)}", flush=True)
            game.click(f"{step}: result closed", main_road.TEXT_BOX_OK, "dialog", lost_country.TEXT_DIALOG)
        elif top is None:
            return
        time.sleep(0.5)


def press_own_button(game):
    """Denmark's turn: its own country in the panel, its first enabled button
    pressed; the button's id, or None when none was enabled."""
    step = "Denmark's diplomacy"
    d = open_diplomacy(game, step)
    own = [h for h in d.hexes if h.unit_country == DENMARK and not h.covered]
    if not own:
        raise ui.StepFailed(f"{game.name}: {step}: no Danish unit on the screen to click")
    game.click_hex(f"{step}: a Danish hex", own[0].column, own[0].row)
    d = game.wait_for(f"{step}: Denmark shown", lambda e: diplomacy(e)[1] == "Denmark", 10)
    if diplomacy(d)[2] != OWN_BUTTONS:
        raise ui.StepFailed(f"{game.name}: {step}: not its own buttons: {diplomacy(d)}")
    for button in OWN_BUTTONS:
        control = d.control(button, "panel", DIPLOMACY)
        if control is not None and control.enabled:
            print(f"{step}: presses '{control.text}'", flush=True)
            game.click(f"{step}: '{control.text}'", button, "panel", DIPLOMACY)
            time.sleep(1)
            close_boxes(game, step)
            game.screenshot("denmark-diplomacy")
            return button
    return None


def check_own_panel(game, country, name, step):
    d = open_diplomacy(game, step)
    shown, value, buttons = diplomacy(d)
    game.screenshot(step.replace(" ", "-").replace("'", ""))
    if value != name or buttons != OWN_BUTTONS:
        raise ui.StepFailed(f"{game.name}: {step}: the panel shows {value} with buttons {buttons}, "
                            f"not {name} with its own {OWN_BUTTONS}")
    print(f"{step}: {value}, buttons {buttons}", flush=True)


def check_order(events):
    """The covers, boxes and turns met, in order: a cover kept while the
    computer played begins its player's turn alone; Poland is told once,
    under its own cover, in one box, and never called again."""
    faults = []
    for i, (kind, what) in enumerate(events):
        if kind != "early":
            continue
        for later_kind, later in events[i + 1:]:
            if later_kind == "turn":
                break
            if later_kind == "banner":
                faults.append(f"a second box began the turn after the cover answered early ({what})")
                break
    lost = [i for i, (kind, what) in enumerate(events) if kind == "box" and lost_country.LOST_WORDS in what]
    if len(lost) != 1:
        faults.append(f"Poland's player told {len(lost)} times")
    else:
        covers = [what for kind, what in events[:lost[0]] if kind in ("cover", "early")]
        if not covers or "Poland" not in covers[-1]:
            faults.append(f"the lost-country box not under Poland's cover: {covers[-1:] or 'none'}")
        if any(kind in ("cover", "early") and "Poland" in what for kind, what in events[lost[0] + 1:]):
            faults.append("Poland's player called again after he was told")
    general = [what for kind, what in events if kind == "box" and "victory over Poland" in what]
    if general:
        faults.append(f"the general surrender box besides: {general[0]}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/one-screen")
    parser.add_argument("--rounds", type=int, default=12)
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()
    ui.require_tools()
    out = ui.fresh_folder(Path(args.out))
    started = time.monotonic()
    status = 0
    save = lost_country.SAVE_NAME
    with from_save.game_at_main_menu(args.game_dir, out, "one-screen", save, lost_country.SAVE_AFTER) as (game, user):
        try:
            game.click("main menu: start", main_road.MAIN_START)
            game.wait_menu("scenario list", "cScenarioMenu")
            game.click_tab("saved-games tab", main_road.LIST_TABS, main_road.SAVED_GAMES_TAB)
            game.click_row(f"{save} in the list", main_road.LIST_ROWS, lambda t: save in t)
            game.click("scenario list: start", main_road.LIST_START)
            game.wait_menu("scenario settings", "cScenarioSettingsMenu", 60)
            lost_country.choose_humans(game, HUMANS)
            game.click("settings: start", main_road.SETTINGS_OK)
            events, hand_overs, pressed, seen_by_poland, seen_again = [], 0, None, False, False
            left_unanswered = tried = False
            warsaw = lost_country.city_hex(args.game_dir, "Warsaw")
            deadline = time.monotonic() + args.timeout * args.rounds * ui.TIMEOUT_SCALE
            while hand_overs < args.rounds * 2:
                if time.monotonic() > deadline:
                    raise ui.StepFailed(f"{game.name}: out of time after {hand_overs} hand-overs")
                d = game.wait_for(f"hand-over {hand_overs}: something to answer",
                                  lambda d: d.top_dialog() is not None or d.menu == "cSeaBattleMenu"
                                  or (d.state == 7 and d.country is not None and d.country[1]),
                                  args.timeout)
                if d.menu == "cSeaBattleMenu":
                    for button in (SEA_FIGHT_ON, SEA_CLOSE):
                        control = d.control(button, "menu")
                        if control is not None and control.enabled:
                            game.click(f"sea battle: {button}", button, "menu")
                            break
                    else:
                        time.sleep(0.5)
                    continue
                prompt = lost_country.cover_for(d)
                if prompt is not None:
                    if prompt.startswith(PRESENT_WORDS):
                        time.sleep(0.3)  # it lifts itself when the turn comes
                        continue
                    kind = "banner" if prompt.startswith(BANNER_WORDS) else "cover"
                    if kind == "cover" and d.state in (3, 9, 10):
                        kind = "early"  # the computer still plays
                    if kind in ("cover", "early") and hand_overs >= 1 and not left_unanswered and not tried:
                        # The first cover raised as a player's turn ends:
                        # nobody comes, and the computer's turns go on behind
                        # it to its player's turn. A box for that player (his
                        # own question, his country's fall) may come under it
                        # first; it is answered, and a later cover is left
                        # unanswered instead.
                        tried = True
                        print(f"{d.date}: cover left unanswered (state {d.state}): {prompt}", flush=True)
                        began = time.monotonic()
                        e = game.wait_for("the computer's turns behind an unanswered cover",
                                          lambda e: e.state == 7 or cover_for_anyone(e) != prompt
                                          or box_under_cover(e), args.timeout)
                        if e.state == 7 and lost_country.cover_for(e) == prompt:
                            left_unanswered = True
                            print(f"{e.date}: the computer's turns ended behind it in "
                                  f"{time.monotonic() - began:.0f} s; the turn begins under it", flush=True)
                            game.screenshot("unanswered-cover")
                        else:
                            print(f"{e.date}: a box for its player came first (state {e.state})", flush=True)
                        continue
                    print(f"{d.date}: {kind} (state {d.state}): {prompt}", flush=True)
                    events.append((kind, prompt))
                    game.key("Return")
                    after = game.wait_for("cover answered", lambda e: cover_anywhere(e) != prompt, 10)
                    kept = cover_anywhere(after)
                    if kept is not None and kept.startswith(PRESENT_WORDS):
                        print(f"{after.date}: kept (state {after.state}): {kept}", flush=True)
                        if d.state == 7:
                            raise ui.StepFailed(f"{game.name}: the cover held in the player's own turn: {kept}")
                    continue
                report = d.top_dialog()
                if report in main_road.REPORTS_CLOSED_BY:
                    game.click(f"report {report} closed", main_road.REPORTS_CLOSED_BY[report], "dialog", report)
                    game.wait_for(f"report {report} gone", lambda e, r=report: e.top_dialog() != r, 20)
                    continue
                text = lost_country.box_on_top(d)
                if text is not None:
                    print(f"{d.date}: box: {text[:120]}", flush=True)
                    events.append(("box", text))
                    if lost_country.LOST_WORDS in text:
                        game.screenshot("lost-country-box")
                        # Told at the impulse's end: the map, the info bar and
                        # the status line are Poland's, not the last mover's.
                        lost_country.check_under_lost_box(game, d, warsaw)
                    game.click("a box closed", main_road.TEXT_BOX_OK, "dialog", lost_country.TEXT_DIALOG)
                    game.wait_for("box gone", lambda e: e.text != d.text, 20)
                    continue
                button = round_times.message_on_top(d)
                if button is not None:
                    game.click_at(*button.center())
                    game.wait_for("message answered", lambda e: e.text != d.text, 20)
                    continue
                if d.top_dialog() is not None:
                    time.sleep(0.2)
                    continue
                # A human turn, nothing over it.
                country = d.country[0]
                events.append(("turn", country))
                print(f"{d.date}: turn of {country}", flush=True)
                if country == DENMARK and pressed is None:
                    pressed = press_own_button(game) or 0
                elif country == POLAND and pressed is not None and not seen_by_poland:
                    check_own_panel(game, POLAND, "Poland", "Poland's panel after Denmark's")
                    seen_by_poland = True
                elif country == DENMARK and seen_by_poland and not seen_again:
                    check_own_panel(game, DENMARK, "Denmark", "Denmark's panel again")
                    seen_again = True
                lost_at = next((i for i, (kind, what) in enumerate(events)
                                if kind == "box" and lost_country.LOST_WORDS in what), None)
                if country == POLAND and lost_at is not None:
                    raise ui.StepFailed(f"{game.name}: Poland's turn was offered after its player was told it is lost")
                if lost_at is not None and seen_again and events[lost_at:].count(("turn", DENMARK)) >= 2:
                    break  # one more turn of Denmark's without a second call of Poland's
                before = game.dump()
                from_save.confirm_end_turn(game, f"hand-over {hand_overs}")
                game.wait_for(f"hand-over {hand_overs}: turn ended",
                              lambda e: e.state != 7 or e.country != before.country or e.has_dialog(COVER), 60)
                hand_overs += 1
                tried = False
            if pressed is None:
                raise ui.StepFailed(f"{game.name}: Denmark's turn never came")
            if not pressed:
                print("Denmark had no enabled diplomacy button to press", flush=True)
            if not seen_by_poland or not seen_again:
                raise ui.StepFailed(f"{game.name}: the panels were not read by both players in turn")
            faults = check_order(events)
            if not any(kind == "early" for kind, _ in events):
                faults.append("no cover came while the computer played")
            if not left_unanswered:
                faults.append("no cover was left unanswered through the computer's turns")
            if faults:
                raise ui.StepFailed(f"{game.name}: " + "; ".join(faults))
        except ui.StepFailed as e:
            print(f"FAILED: {e}", flush=True)
            status = 1
    print(f"one screen: {time.monotonic() - started:.0f} s", flush=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
