#!/usr/bin/env python3
"""A human player's own attack, from the plan to the report he reads. Poland
is played by hand from a game vsk-sim saves in September 1939 (seed 1), the
report of the player's own combat at a delay of one second. The player
selects one of his armies beside a German one and clicks the German: the
attack panel must warn him, before he fires, that the attack is weaker than
1:1 (the panel's line of the text "attack_below_one"; a game without that
text is told and that check left out). He clicks again: his report comes,
its countdown line reads "Closing in ..." whenever it is seen (never the
waiting text), and with the pointer resting on the box the report stays
well past its delay, its line saying it waits for the pointer; once the
pointer leaves the box, it closes by itself within a few seconds.

Then Germany is played by hand from the same save: a German army beside a
Polish unit it overruns (the panel's line of "attack_overrun") attacks, and
the box the player reads gives the odds the panel showed (one ratio, in
hundredths, with column 7) and the attackers' own losses (an overrun costs
them a share of their strength: never "0.00"). Without such a pair on the
screen that part is told and left out.

    own_report.py --game-dir build/release/game [--out out/e2e/own-report]

Exit code 0 when every check passed, 1 otherwise, 77 when the X tools are
missing (skipped).
"""

import argparse
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import from_save  # noqa: E402
import round_times  # noqa: E402
import ui  # noqa: E402

SAVE_NAME = "poland-september-1939"
HUMAN = "Poland"
OVERRUN_HUMAN = "Germany"
# Poland's armies after the first week.
OVERRUN_SAVE_NAME, OVERRUN_IMPULSES = "germany-september-1939", 1
PANEL_ODDS = 473
IMPULSES = 2  # seed 1: Poland still fights then (it falls by the fourth)
REPORT, REPORT_FRAME, REPORT_ATTACKER, REPORT_COUNTDOWN = 900, 900, 908, 919
UNIT_NAME = 354
DELAY_S = 1.0
# The pointer rests on the box this long past the delay.
RESTS_PAST_DELAY_S = 3.0
# From the pointer's leaving to the close: the rest of the delay and the
# screen dump's own pace.
CLOSES_WITHIN_S = DELAY_S + 4.0
# Land units are types below the fighters'.
FIRST_AIR_TYPE = 20
# A hex this close to the window's edge scrolls the map under the pointer.
EDGE = 40
# Neighbour offsets by direction, for even and odd columns.
DX = (0, 1, 1, 0, -1, -1)
DY_EVEN = (-1, 0, 1, 1, 1, 0)
DY_ODD = (-1, -1, 0, 1, 0, -1)


def settings(user, size):
    """round_times' settings with the player's own report at one second."""
    round_times.settings(user, size)
    path = user / "Settings.ini"
    path.write_bytes(path.read_bytes() + f"HumanCombatResult = {int(DELAY_S * 1000)}\r\n".encode())


def clickable(h, size):
    return not h.covered and EDGE <= h.x < size[0] - EDGE and EDGE <= h.y < size[1] - EDGE


def neighbours(column, row):
    dy = DY_ODD if column & 1 else DY_EVEN
    return [(column + DX[k], row + dy[k]) for k in range(6)]


def attack_pairs(d, me, size):
    """(own army, enemy army beside it) on the screen, both clickable."""
    land = [h for h in d.hexes if h.unit_name and 0 <= h.unit_type < FIRST_AIR_TYPE and clickable(h, size)]
    own = [h for h in land if h.unit_country == me]
    enemies = {h.at: h for h in land if h.unit_country not in (me, 0)}
    return [(o, enemies[n]) for o in own for n in neighbours(*o.at) if n in enemies]


def cancel(game, size):
    """A short right click on the map drops the plan and the selection."""
    for _ in range(3):
        if game.dump().top_dialog() is None:
            break
        game.key("Escape")
        time.sleep(0.3 * ui.TIMEOUT_SCALE)
    ox, oy = game.window_origin()
    game.xdotool("mousemove", "--sync", ox + size[0] // 2, oy + EDGE + 10)
    game.xdotool("mousedown", "3")
    time.sleep(0.15 * ui.TIMEOUT_SCALE)
    game.xdotool("mouseup", "3")
    time.sleep(0.5 * ui.TIMEOUT_SCALE)


def plan(game, own, enemy):
    """Selects the army and clicks the enemy: the attack panel's texts once
    the plan is made."""
    game.click_hex(f"select {own.unit_name}", *own.at)
    game.wait_for(f"the unit panel names {own.unit_name}",
                  lambda d: d.control(UNIT_NAME, "panel") is not None and d.control(UNIT_NAME, "panel").text == own.unit_name, 5)
    game.mark_log()
    game.click_hex(f"plan on {enemy.unit_name}", *enemy.at)
    game.wait_log(f"plan on {enemy.unit_name}", "new assault plan created", 5)
    time.sleep(0.5 * ui.TIMEOUT_SCALE)  # the panel follows the plan a frame later
    return [c.text for c in game.dump().controls if c.owner == "panel" and c.text]


def countdown_text(d):
    c = d.control(REPORT_COUNTDOWN, "dialog", REPORT)
    return c.text if c is not None else ""


def watch_report(game, seconds, texts):
    """Dumps for `seconds` while the report stays on top; the countdown
    texts seen are added to `texts`; true when it was still up at the end."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        d = game.dump()
        if d.top_dialog() != REPORT:
            return False
        texts.append(countdown_text(d))
        time.sleep(0.05)
    return True


def run(game, size, game_dir):
    round_times.start_game(game, HUMAN, SAVE_NAME)
    d = game.dump()
    me = d.country[0]
    pairs = attack_pairs(d, me, size)
    if not pairs:
        game.screenshot("no-attack")
        raise ui.StepFailed(f"{game.name}: no own army beside an enemy on the screen")
    try:
        warning = ui.game_text(game_dir, "attack_below_one").split("%")[0].strip()
    except ui.StepFailed:
        warning = None
        print("NOTE: the game has no text attack_below_one: the panel's warning is not checked", flush=True)
    chosen = None
    for own, enemy in pairs[:8]:
        texts = plan(game, own, enemy)
        if warning is None or any(warning in t for t in texts):
            chosen = (own, enemy)
            break
        print(f"attack of {own.unit_name} on {enemy.unit_name}: no warning ({' / '.join(texts)})", flush=True)
        cancel(game, size)
    if chosen is None:
        game.screenshot("no-warning")
        raise ui.StepFailed(f"{game.name}: no attack on the screen warned that it is below 1:1")
    own, enemy = chosen
    game.screenshot("attack-planned")
    print(f"attack: {own.unit_name} on {enemy.unit_name}" + (", warned" if warning else ""), flush=True)

    game.mark_log()
    game.click_hex(f"attack {enemy.unit_name}", *enemy.at)
    game.wait_log("attack fired", "Executing assault", 10)
    d = game.wait_for("the player's report", lambda d: d.top_dialog() == REPORT, 10)
    seen = [countdown_text(d)]
    frame = d.control(REPORT_FRAME, "dialog", REPORT)
    memo = d.control(REPORT_ATTACKER, "dialog", REPORT)
    ox, oy = game.window_origin()
    game.xdotool("mousemove", "--sync", ox + memo.center()[0], oy + memo.center()[1])
    rest = DELAY_S + RESTS_PAST_DELAY_S
    if not watch_report(game, rest * ui.TIMEOUT_SCALE, seen):
        game.screenshot("report-gone")
        raise ui.StepFailed(f"{game.name}: the report closed with the pointer resting on it (read: {seen[-3:]})")
    game.screenshot("report-under-the-pointer")
    waiting = ui.game_text(game_dir, "combatresult_waiting_for_click")
    if any(t == waiting or not t.startswith("Closing") for t in seen):
        raise ui.StepFailed(f"{game.name}: the countdown line read {sorted(set(seen))}")
    if "pointer" not in seen[-1]:
        raise ui.StepFailed(f"{game.name}: under the pointer the countdown line reads '{seen[-1]}'")
    print(f"report under the pointer for {rest:.1f} s: '{seen[-1]}'", flush=True)

    off_x = frame.x - 60 if frame.x - 60 >= EDGE else frame.x + frame.w + 60
    game.xdotool("mousemove", "--sync", ox + off_x, oy + frame.y + frame.h // 2)
    left = time.monotonic()
    game.wait_for("the report closed once the pointer left", lambda d: d.top_dialog() != REPORT,
                  CLOSES_WITHIN_S)
    print(f"report closed {time.monotonic() - left:.1f} s after the pointer left", flush=True)


def country_id(game_dir, name):
    """The scenario's ID of a country, from its countries.csv."""
    path = Path(game_dir) / "data" / "scenarios" / "Europe1939" / "countries.csv"
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        fields = line.split(";")
        if len(fields) > 2 and fields[2] == name:
            return int(fields[0])
    raise ui.StepFailed(f"no country {name} in {path}")


def run_overrun(game, size, game_dir):
    """Germany's overrun: the panel's odds are the box's, the attackers' loss
    is not 0."""
    round_times.start_game(game, OVERRUN_HUMAN, OVERRUN_SAVE_NAME)
    me = game.dump().country[0]
    poland = country_id(game_dir, HUMAN)
    overrun = ui.game_text(game_dir, "attack_overrun").strip()
    chosen = None
    # Germany's first turn opens on the Polish front.
    pairs = [(o, e) for o, e in attack_pairs(game.dump(), me, size) if e.unit_country == poland]
    tried = set()
    for own, enemy in pairs:
        if enemy.at in tried or len(tried) >= 6:
            continue
        tried.add(enemy.at)
        try:
            plan(game, own, enemy)
        except ui.StepFailed as e:  # a unit without the points for it
            print(f"no plan of {own.unit_name} on {enemy.unit_name}: {e}", flush=True)
            cancel(game, size)
            continue
        # Every other army beside the defender joins the attack.
        for other, same in pairs:
            if same.at == enemy.at and other.at != own.at:
                game.click_hex(f"{other.unit_name} joins", *other.at)
                time.sleep(0.5 * ui.TIMEOUT_SCALE)
        texts = [c.text for c in game.dump().controls if c.owner == "panel" and c.text]
        odds = game.dump().control(PANEL_ODDS, "panel")
        odds = odds.text if odds is not None else ""
        if any(overrun in t for t in texts):
            chosen = (own, enemy, odds)
            break
        print(f"attack of {own.unit_name} on {enemy.unit_name}: odds {odds}, no overrun", flush=True)
        cancel(game, size)
    if chosen is None:
        print("NOTE: no German attack on the screen overruns its defender: the overrun's box is not read", flush=True)
        return
    own, enemy, odds = chosen
    print(f"overrun: {own.unit_name} on {enemy.unit_name}, the panel's odds {odds}", flush=True)
    game.click_hex(f"attack {enemy.unit_name}", *enemy.at)
    d = game.wait_for("the overrun's report", lambda d: d.top_dialog() == REPORT, 10)
    game.screenshot("overrun-report")
    memo = d.control(REPORT_ATTACKER, "dialog", REPORT)
    text = memo.text if memo is not None else ""
    if f"Odds {odds}, column 7" not in text:
        raise ui.StepFailed(f"{game.name}: the overrun's box does not give the panel's odds {odds}: {text!r}")
    lost = ui.game_text(game_dir, "combatresult_land_battle_strength_lost").split("%")[0]
    if lost not in text or f"{lost}0.00" in text:
        raise ui.StepFailed(f"{game.name}: the overrun's box gives the attackers no loss: {text!r}")
    print("the overrun's box: the panel's odds and the attackers' loss", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/own-report")
    args = parser.parse_args()
    ui.require_tools()
    out = ui.fresh_folder(Path(args.out))
    started = time.monotonic()
    status = 0
    # Each part plays in a folder of its own (its player's folder, its save).
    for name, part, folder, save, impulses in (
        ("own-report", run, out, SAVE_NAME, IMPULSES),
        ("overrun-report", run_overrun, out / "overrun", OVERRUN_SAVE_NAME, OVERRUN_IMPULSES),
    ):
        folder.mkdir(parents=True, exist_ok=True)
        with from_save.game_at_main_menu(args.game_dir, folder, name, save, impulses, settings) as (game, _):
            try:
                part(game, from_save.SIZE, args.game_dir)
            except ui.StepFailed as e:
                print(f"FAILED: {e}", flush=True)
                status = 1
            bad = game.bad_lines()
            if bad:
                print("FAILED: bad log lines:\n" + "\n".join(bad[:10]), flush=True)
                status = 1
    print(f"own report: {time.monotonic() - started:.0f} s", flush=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
