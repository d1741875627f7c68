#!/usr/bin/env python3
"""The player's air units clicked in a real window under Openbox: Europe
1939 with Germany the one human country, on its first turn, the map zoomed
out a step so that Poland's armies and the Luftwaffe are on the screen. The
script aims at hexes through the dump's hex records (where each hex of the
map lies on the screen) and reads what the player reads: the status line,
the marks, the counters, the unit panel and the dialog on top.

1. A fleet is sent to Move from the fleets dialog; the player leaves that
   pick and selects a bomber on the map instead: a click on an enemy army
   has the bomber strike (its action points fall), the fleets dialog is
   gone and does not come back after the strike's box.
2. A fighter's move by rail (the unit panel's button) costs production
   points; the strategic move points stay as they were.
3. A bomber's click on an enemy beyond its range is refused: the status line
   says so and the strike targets stay marked; the next click on a marked
   target strikes.
4. Select in the units manager on a bomber marks its strike targets as a
   click on it does; a click on a target strikes instead of rebasing it.

    air_clicks.py --game-dir build/release/game [--out out/e2e/air-clicks]

Exit code 0 when every step and check passed, 1 otherwise, 77 when the X
tools are missing (skipped).
"""

import argparse
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import main_road as road  # noqa: E402
import ui  # noqa: E402

# The window sits inside Openbox's frame on a screen larger than it: the
# layout's pixels are the window's.
SCREEN = (1280, 1024)
WINDOW = (1024, 768)

FIGHTER, TACTICAL_BOMBER = 20, 21
# Mark bits of the hex records.
MARK_STRATEGIC_MOVE, MARK_REBASE, MARK_STRIKE, MARK_SEA_NODE = 1 << 5, 1 << 7, 1 << 10, 1 << 15

INFO_PP, INFO_SMP, INFO_UNITS_MANAGER = 294, 298, 337
UNIT_NAME, UNIT_ACTION_POINTS = 354, 369
UNIT_RAIL_MOVE = (382, 980)  # the small and the large button
FLEETS_DIALOG, FLEETS_LIST, FLEETS_MOVE = 550, 555, 557
UNITS_DIALOG, UNITS_TABS, UNITS_LIST, UNITS_SELECT = 480, 483, 501, 502
RESULT_BOX, RESULT_CLOSE, RESULT_ATTACKER = 900, 921, 908
# A hex this close to the window's edge scrolls the map under the pointer.
EDGE = 40


def clickable(d, h):
    return not h.covered and EDGE <= h.x < WINDOW[0] - EDGE and EDGE <= h.y < WINDOW[1] - EDGE


def status(d):
    c = d.control(road.STATUS_LINE)
    return c.text if c is not None else ""


def still_map(game, step):
    """Waits until the map's view rests (the same view in dumps half a second apart)."""
    deadline = time.monotonic() + 20 * ui.TIMEOUT_SCALE
    before = game.dump().fields.get("map_view")
    while True:
        time.sleep(0.5 * ui.TIMEOUT_SCALE)
        now = game.dump().fields.get("map_view")
        if now == before and now is not None:
            return game.dump()
        if time.monotonic() > deadline:
            raise ui.StepFailed(f"{game.name}: {step}: the map's view does not rest ({now})")
        before = now


def own_units(d, country, unit_type):
    return [h for h in d.hexes if h.unit_country == country and h.unit_type == unit_type and clickable(d, h)]


def select_on_map(game, step, h, afresh=True):
    """Clicks the unit's hex (afresh: after a right click has dropped what
    was selected, since a click on another unit of one's own while a
    bomber's strike is armed does not select it); waits for the unit panel
    to name it."""
    if afresh:
        cancel(game)
    game.click_hex(step, *h.at)

    def selected(d):
        name = d.control(UNIT_NAME, "panel")
        return name is not None and name.text == h.unit_name and d.hex(*h.at) is not None and d.hex(*h.at).marks & 1

    try:
        try:
            return game.wait_for(f"{step}: the unit panel names {h.unit_name}", selected, 3)
        except ui.StepFailed:
            # Once more where the click was lost (seen once in a sanitized run).
            game.click_hex(step + " (again)", *h.at)
            return game.wait_for(f"{step}: the unit panel names {h.unit_name}", selected)
    except ui.StepFailed as e:
        d = game.dump()
        name = d.control(UNIT_NAME, "panel")
        raise ui.StepFailed(f"{e}; the panel names {name.text if name else None!r}, the hex: {d.hex(*h.at)!r}, "
                            f"the view {d.fields.get('map_view')}, the status line {status(d)!r}") from None


def strike_targets(d):
    return [h for h in d.hexes if h.marks & MARK_STRIKE]


def action_points(d):
    c = d.control(UNIT_ACTION_POINTS, "panel")
    return int(c.text) if c is not None and c.text.strip().isdigit() else None


def result_box(game, step, bomber):
    """Waits for the strike's box naming the bomber, takes its picture and
    closes it; returns its attacker text."""
    d = game.wait_for(f"{step}: the strike's box", lambda d: d.top_dialog() == RESULT_BOX, 30)
    game.screenshot(step.replace(" ", "-") + "-strike")
    attacker = d.control(RESULT_ATTACKER, "dialog", RESULT_BOX)
    text = attacker.text if attacker is not None else ""
    if bomber.unit_name not in text:
        raise ui.StepFailed(f"{game.name}: {step}: the strike's box does not name {bomber.unit_name}: {text!r}")
    if game.dump().top_dialog() == RESULT_BOX:
        try:
            game.click(f"{step}: close the strike's box", RESULT_CLOSE, "dialog", RESULT_BOX, timeout=3)
        except ui.StepFailed:
            pass  # it closed by itself
    game.wait_for(f"{step}: the strike's box closed", lambda d: not d.has_dialog(RESULT_BOX), 30)
    return text


# The game's log lines of an attacker lost in its strike (to the fighters
# that intercepted it, or to the fire of the unit, city or port it struck).
LOST_IN_STRIKE = ("ataker zabijany", "Attacker zabity")


def strike(game, step, bomber, target):
    """Clicks the target, closes the strike's box naming the bomber; true
    when the game's log says the bomber was lost in the strike."""
    mark = len(game.log_text())
    game.click_hex(f"{step}: strike on {target.unit_name}", *target.at)
    result_box(game, step, bomber)
    return any(m in game.log_text()[mark:] for m in LOST_IN_STRIKE)


def spent(game, step, bomber, before, lost):
    """Selects the bomber again; its unit panel shows fewer action points
    than before (the panel follows the selection a frame later). A bomber
    lost in its strike has spent everything, and the run says so."""
    strikes = game.log_text().count(f" is bombed by {bomber.unit_name}")
    if lost:
        print(f"NOTE: {step}: {bomber.unit_name} was lost in its strike")
        return
    select_on_map(game, f"{step}: {bomber.unit_name} selected after the strike", bomber)

    def fewer(d):
        now = action_points(d)
        name = d.control(UNIT_NAME, "panel")
        return name is not None and name.text == bomber.unit_name and now is not None and now < before

    try:
        game.wait_for(f"{step}: {bomber.unit_name} spent action points", fewer, 5)
    except ui.StepFailed:
        d = game.dump()
        raise ui.StepFailed(f"{game.name}: {step}: {bomber.unit_name}'s action points went from {before} to "
                            f"{action_points(d)} ({d.summary()}, the status line {status(d)!r}, the bomber's "
                            f"strikes in the log: {strikes})") from None


def beyond_range(d, enemies):
    """The enemies on the screen that the selected bomber's marks leave out."""
    marked = {h.at for h in strike_targets(d)}
    return [h for h in d.hexes if h.unit_country in enemies and h.at not in marked and clickable(d, h)]


def refused_click_then_strike(game, bomber, enemies):
    """Item 3."""
    step = "refused strike"
    d = select_on_map(game, f"{step}: {bomber.unit_name} selected", bomber)
    targets = strike_targets(d)
    marked = {h.at for h in targets}
    beyond = beyond_range(d, enemies)
    if not targets or not beyond:
        raise ui.StepFailed(f"{game.name}: {step}: {bomber.unit_name} has no target in range and one beyond "
                            f"on the screen ({targets}, {beyond})")
    far = max(beyond, key=lambda h: abs(h.column - bomber.column) + abs(h.row - bomber.row))
    refusal = ui.game_text(game.game_dir, "air_strike_refused_range_%s_%i").split("%s")[1].split("%i")[0]
    game.click_hex(f"{step}: click on {far.unit_name}, beyond the range", *far.at)
    expected = bomber.unit_name + refusal

    def refused(d):
        return status(d).startswith(expected)

    d = game.wait_for(f"{step}: the status line says why", refused)
    time.sleep(0.5 * ui.TIMEOUT_SCALE)  # nothing rewrites it a frame later
    d = game.dump()
    game.screenshot("refused-strike")
    if not refused(d):
        raise ui.StepFailed(f"{game.name}: {step}: the refusal was overwritten: {status(d)!r}")
    if {h.at for h in strike_targets(d)} != marked:
        raise ui.StepFailed(f"{game.name}: {step}: the targets' marks changed after the refusal: "
                            f"{sorted(marked)} -> {sorted(h.at for h in strike_targets(d))}")
    before = action_points(d)
    target = next(h for h in targets if clickable(d, h))
    spent(game, step, bomber, before, strike(game, step, bomber, target))


def rail_move_of_a_fighter(game, fighter):
    """Item 2."""
    step = "fighter by rail"
    d = select_on_map(game, f"{step}: {fighter.unit_name} selected", fighter)
    pp, smp = d.control(INFO_PP, "panel").text, d.control(INFO_SMP, "panel").text
    button = next((c for c in (d.control(i, "panel") for i in UNIT_RAIL_MOVE) if c is not None and c.enabled), None)
    if button is None:
        raise ui.StepFailed(f"{game.name}: {step}: the rail move is not offered with {pp} PP and {smp} strategic "
                            f"move points")
    game.click_at(*button.center())
    d = game.wait_for(f"{step}: destinations marked",
                      lambda d: any(h.marks & MARK_STRATEGIC_MOVE and clickable(d, h) for h in d.hexes))
    destinations = [h for h in d.hexes if h.marks & MARK_STRATEGIC_MOVE and clickable(d, h) and not h.unit_country]
    if not destinations:
        raise ui.StepFailed(f"{game.name}: {step}: no free destination on the screen")
    to = max(destinations, key=lambda h: abs(h.column - fighter.column) + abs(h.row - fighter.row))
    game.screenshot("rail-move-destinations")
    game.click_hex(f"{step}: to {to.column},{to.row}", *to.at)
    d = game.wait_for(f"{step}: {fighter.unit_name} at {to.column},{to.row}",
                      lambda d: d.hex(*to.at) is not None and d.hex(*to.at).unit_name == fighter.unit_name)
    d = game.wait_for(f"{step}: production points paid", lambda d: d.control(INFO_PP, "panel").text != pp)
    now_pp, now_smp = d.control(INFO_PP, "panel").text, d.control(INFO_SMP, "panel").text
    if not float(now_pp) < float(pp):
        raise ui.StepFailed(f"{game.name}: {step}: production points {pp} -> {now_pp}")
    if now_smp != smp:
        raise ui.StepFailed(f"{game.name}: {step}: strategic move points {smp} -> {now_smp}; the move is paid in PP")
    print(f"{step}: {fighter.unit_name} {fighter.column},{fighter.row} -> {to.column},{to.row}: "
          f"PP {pp} -> {now_pp}, strategic move points {smp} -> {now_smp}")


def select_in_units_manager(game, bomber):
    """Item 4."""
    step = "units manager select"
    game.click(f"{step}: open", INFO_UNITS_MANAGER, "panel")
    game.wait_dialog(f"{step}: the units manager", UNITS_DIALOG)

    def row_of(d):
        return next((r for r in d.rows_of(UNITS_LIST, "dialog") if bomber.unit_name in r.text), None)

    tabs = game.wait_for(f"{step}: type tabs", lambda d: d.tabs_of(UNITS_TABS, "dialog")).tabs_of(UNITS_TABS, "dialog")
    for tab in tabs:
        if row_of(game.dump()) is not None:
            break
        game.click_at(*tab.center())
        game.wait_for(f"{step}: tab {tab.text}", lambda d, i=tab.index: d.tabs_of(UNITS_TABS, "dialog")[i].selected)
        for _ in range(40):
            if row_of(game.dump()) is not None:
                break
            rows = game.dump().rows_of(UNITS_LIST, "dialog")
            if not rows:
                break
            game.click_at(*rows[-1].center())
            game.key("Down")
            time.sleep(0.05)
    game.click_row(f"{step}: {bomber.unit_name}'s row", UNITS_LIST, lambda t: bomber.unit_name in t, "dialog")
    game.click(f"{step}: select", UNITS_SELECT, "dialog", UNITS_DIALOG)
    d = game.wait_for(f"{step}: the units manager closed and {bomber.unit_name}'s targets marked",
                      lambda d: not d.has_dialog(UNITS_DIALOG) and strike_targets(d))
    d = still_map(game, step)
    game.screenshot("units-manager-select")
    if any(h.marks & MARK_REBASE for h in d.hexes):
        raise ui.StepFailed(f"{game.name}: {step}: rebase destinations are marked")
    unit = next((h for h in d.hexes if h.unit_name == bomber.unit_name), None)
    targets = [h for h in strike_targets(d) if clickable(d, h)]
    if unit is None or not targets:
        raise ui.StepFailed(f"{game.name}: {step}: {bomber.unit_name} or its targets are not on the screen")
    before = action_points(d)
    lost = strike(game, step, bomber, targets[0])
    if not lost:
        game.wait_for(f"{step}: {bomber.unit_name} stays at {unit.column},{unit.row}",
                      lambda d: d.hex(*unit.at) is not None and d.hex(*unit.at).unit_name == bomber.unit_name)
    spent(game, step, unit, before, lost)


def cancel(game):
    """Back to the map with nothing selected: the pause menu resumed, a
    dialog on top closed, a short right click on the map."""
    d = game.dump()
    if d.menu == "cPauseMenu":
        game.click("resume", road.PAUSE_RESUME)
        game.wait_for("resumed", lambda d: d.menu != "cPauseMenu")
    for _ in range(3):
        if game.dump().top_dialog() is None:
            break
        game.key("Escape")
        time.sleep(0.3 * ui.TIMEOUT_SCALE)
    ox, oy = game.window_origin()
    spot = (ox + WINDOW[0] // 2, oy + WINDOW[1] // 3)
    if game.pointer() != spot:  # "--sync" waits for a motion that would not come
        game.xdotool("mousemove", "--sync", *spot)

    def cleared(d):
        return not any(h.marks & ~1 for h in d.hexes) and d.top_dialog() is None

    # A short right click, pressed over a frame or more as a player's is;
    # once more where a slow frame missed it.
    for attempt in range(3):
        game.xdotool("mousedown", "3")
        time.sleep(0.15 * ui.TIMEOUT_SCALE)
        game.xdotool("mouseup", "3")
        try:
            game.wait_for("the right click cleared the marks", cleared, 3 if attempt < 2 else 20)
            return
        except ui.StepFailed:
            if attempt == 2:
                raise


def left_fleet_pick(game, bomber):
    """Item 1."""
    step = "left fleet pick"
    cancel(game)
    d = game.dump()
    fleet_hex = next((h for h in d.hexes if h.own_ships > 0 and clickable(d, h)), None)
    if fleet_hex is None:
        raise ui.StepFailed(f"{game.name}: {step}: no fleet of the player on the screen")
    game.click_hex(f"{step}: the fleet's sea zone", *fleet_hex.at)
    game.wait_for(f"{step}: the fleets dialog", lambda d: d.top_dialog() == FLEETS_DIALOG)
    rows = game.wait_for(f"{step}: fleets listed", lambda d: d.rows_of(FLEETS_LIST, "dialog")).rows_of(FLEETS_LIST, "dialog")
    game.click_row(f"{step}: the first fleet", FLEETS_LIST, lambda t, want=rows[0].text: t == want, "dialog")
    game.click(f"{step}: move", FLEETS_MOVE, "dialog", FLEETS_DIALOG)
    game.wait_for(f"{step}: the dialog hidden for the pick, sea nodes marked",
                  lambda d: d.top_dialog() is None and d.has_dialog(FLEETS_DIALOG) is False
                  and any(h.marks & MARK_SEA_NODE for h in d.hexes))
    game.screenshot("fleet-pick")
    d = select_on_map(game, f"{step}: {bomber.unit_name} selected instead", bomber, afresh=False)
    if any(dialog[1] == FLEETS_DIALOG for dialog in d.dialogs):
        raise ui.StepFailed(f"{game.name}: {step}: the left fleets dialog stays on the stack")
    targets = [h for h in strike_targets(d) if clickable(d, h)]
    if not targets:
        raise ui.StepFailed(f"{game.name}: {step}: {bomber.unit_name} has no target on the screen")
    before = action_points(d)
    lost = strike(game, step, bomber, targets[0])
    time.sleep(1.5 * ui.TIMEOUT_SCALE)  # the time the dialog had come back in
    d = game.dump()
    if any(dialog[1] == FLEETS_DIALOG for dialog in d.dialogs):
        raise ui.StepFailed(f"{game.name}: {step}: the fleets dialog came back after the strike")
    spent(game, step, bomber, before, lost)


def survey(game, d, country):
    """Selects each bomber of the player on the screen in turn: the bombers
    with targets on the screen (bomber -> the dump with its marks) and the
    countries of those targets."""
    armed, enemies = {}, set()
    for b in own_units(d, country, TACTICAL_BOMBER):
        s = select_on_map(game, f"survey: {b.unit_name}", b)
        targets = [h for h in strike_targets(s) if clickable(s, h)]
        if targets:
            armed[b] = s
            enemies |= {h.unit_country for h in targets if h.unit_country}
    return armed, enemies


def run(args, out):
    home = out / "home"
    ui.write_settings(home / "Voskara", size=WINDOW)
    display = ui.Display(f"{SCREEN[0]}x{SCREEN[1]}x24", window_manager=True)
    game = ui.Game(display, args.game_dir, home, out, "air", size=SCREEN)
    failures = []

    def play(name, item):
        """One item; a failed one is named and the next starts from the map."""
        try:
            item()
        except ui.StepFailed as e:
            failures.append(f"{name}: {e}")
            try:
                game.screenshot(name.replace(" ", "-") + "-failed")
            except ui.StepFailed:
                pass  # the same picture as the step's last one
        cancel(game)

    try:
        game.start()
        road.pass_intro(game)
        d = road.new_game_as_germany(game)
        country = d.country[0]
        # Two steps out from the middle of the window: the German fleets
        # and Poland's western armies on the screen.
        ox, oy = game.window_origin()
        game.xdotool("mousemove", "--sync", ox + WINDOW[0] // 2, oy + WINDOW[1] // 3)
        game.xdotool("click", "--repeat", "2", "--delay", "200", "5")
        d = still_map(game, "zoomed out")
        game.screenshot("zoomed-out")
        armed, enemies = survey(game, d, country)
        if not armed:
            raise ui.StepFailed(f"{game.name}: no bomber with a target on the screen")
        play("left fleet pick", lambda: left_fleet_pick(game, next(iter(armed))))
        # The view moved east: the rest of Poland on the screen.
        game.xdotool("keydown", "Right")
        time.sleep(0.4)
        game.xdotool("keyup", "Right")
        d = still_map(game, "moved east")
        game.screenshot("moved-east")
        armed, enemies = survey(game, d, country)
        # The bomber with an enemy beyond its range on the screen for item 3.
        short = next((b for b in armed if beyond_range(armed[b], enemies)), None)
        if len(armed) < 2 or short is None:
            raise ui.StepFailed(f"{game.name}: {len(armed)} bombers with targets on the screen, 2 wanted, one of "
                                f"them with an enemy beyond its range")
        other = next(b for b in armed if b is not short)
        fighters = own_units(d, country, FIGHTER)
        if not fighters:
            raise ui.StepFailed(f"{game.name}: no fighter on the screen")
        play("fighter by rail", lambda: rail_move_of_a_fighter(game, fighters[0]))
        play("refused strike", lambda: refused_click_then_strike(game, short, enemies))
        play("units manager select", lambda: select_in_units_manager(game, other))
    except ui.StepFailed as e:
        failures.append(str(e))
    finally:
        game.kill()
        game.keep_log()
        failures += [f"{game.name}: {line}" for line in game.bad_lines()]
        display.close()
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/air-clicks")
    args = parser.parse_args()
    ui.require_tools(window_manager=True)
    out = ui.fresh_folder(args.out)
    began = time.monotonic()
    failures = run(args, out)
    print(f"air clicks: {time.monotonic() - began:.1f} s")
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
