#!/usr/bin/env python3
"""The battle reports of the computer's turns go by themselves at the
default report delay. The Netherlands is played by hand from a game vsk-sim
saves in April 1940 (seed 1), with "Delay/AICombatResult" at its default
and the other computer delays at 0; the player ends turns and clicks no
report. Every report that comes on top must count down (its Pause button
shown, "Closing in ..." under its texts) and close by itself within a few
seconds of its delay; a message box that is not a report is answered as the
computer's turns wait on it.

    report_delay.py --game-dir build/release/game [--out out/e2e/report-delay]
                    [--rounds 2]

Exit code 0 when at least one report came and every report closed by
itself, 1 otherwise, 77 when the X tools are missing (skipped).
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

SAVE_NAME = "netherlands-april-1940"
HUMAN = "Netherlands"
IMPULSES = 20  # seed 1 saves on 11 April 1940 after them
REPORT, REPORT_COUNTDOWN, REPORT_PAUSE = 900, 919, 920
ATTACKER_TEXT, DEFENDER_TEXT = 908, 916
DEFAULT_DELAY_S = 1.0
# From coming on top to closing: the delay, the fade and the screen dump's
# own pace.
CLOSES_WITHIN_S = DEFAULT_DELAY_S + 6.0


def settings(user, size):
    """The player's defaults but for the window, the end-turn confirmation
    and the computer's pauses at 0: the report delay is left at its default."""
    lines = ["[Main]", f"ResolutionX = {size[0]}", f"ResolutionY = {size[1]}", "Fullscreen = false",
             "[InterfaceSettings]", "ConfirmEndTurn = true", "[Delay]"]
    lines += [f"{key} = 0" for key in round_times.COMPUTER_DELAYS if key != "AICombatResult"]
    user.mkdir(parents=True, exist_ok=True)
    (user / "Settings.ini").write_bytes(("\r\n".join(lines) + "\r\n").encode())


def report_of(d):
    """(its texts, counting down, the countdown's text) of the report on
    top, or None."""
    if d.top_dialog() != REPORT:
        return None
    texts = tuple((c.text if c else "") for c in (d.control(i, "dialog", REPORT) for i in (ATTACKER_TEXT, DEFENDER_TEXT)))
    countdown = d.control(REPORT_COUNTDOWN, "dialog", REPORT)
    return texts, d.control(REPORT_PAUSE, "dialog", REPORT) is not None, countdown.text if countdown else ""


def not_a_report(d):
    """A message the computer's turn waits on that is not a battle report."""
    return round_times.message_on_top(d) if d.top_dialog() != REPORT else None


def end_turn(game, number, timeout, reports):
    """Q, the confirmation, the computer's turns watched to the next human
    turn: each report seen is appended to `reports` as a dict."""
    handed_back = from_save.handed_back(game.dump())
    from_save.confirm_end_turn(game, f"turn {number}")
    deadline = time.monotonic() + timeout * ui.TIMEOUT_SCALE
    current = None
    while time.monotonic() < deadline:
        d = game.dump()
        now = time.monotonic()
        seen = report_of(d)
        if current is not None and (seen is None or seen[0] != current["texts"]):
            current["open_s"] = now - current["since"]
            current = None
        if seen is not None:
            if current is None:
                current = {"texts": seen[0], "since": now, "counted_down": False, "countdown": ""}
                reports.append(current)
            current["counted_down"] = current["counted_down"] or seen[1]
            if seen[2].startswith("Closing in"):
                current["countdown"] = seen[2]
            if now - current["since"] > CLOSES_WITHIN_S * ui.TIMEOUT_SCALE:
                game.screenshot(f"turn-{number}-report-waits")
                raise ui.StepFailed(f"{game.name}: turn {number}: a report stays on top after "
                                    f"{now - current['since']:.0f} s, reading '{seen[2]}':\n"
                                    f"{seen[0][0]}\n---\n{seen[0][1]}")
        elif handed_back(d):
            return
        elif not_a_report(d) is not None:
            game.click_at(*not_a_report(d).center())
            game.wait_for(f"turn {number}: message answered", lambda e: e.text != d.text, 20)
        time.sleep(0.05)
    raise ui.StepFailed(f"{game.name}: turn {number}: no human turn within {timeout} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/report-delay")
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--timeout", type=float, default=600)
    args = parser.parse_args()
    ui.require_tools()
    out = ui.fresh_folder(Path(args.out))
    started = time.monotonic()
    status = 0
    reports = []
    with from_save.game_at_main_menu(args.game_dir, out, "report-delay", SAVE_NAME, IMPULSES, settings) as (game, _):
        try:
            round_times.start_game(game, HUMAN, SAVE_NAME)
            print(f"first turn: {game.dump().date}", flush=True)
            for number in range(1, args.rounds + 1):
                count = len(reports)
                end_turn(game, number, args.timeout, reports)
                d = game.dump()
                print(f"turn {number}: {len(reports) - count} reports, next turn {d.date}", flush=True)
                main_road.wait_human_turn(game, f"turn {number}: boxes closed", args.timeout)
            if not reports:
                raise ui.StepFailed(f"{game.name}: no battle report in {args.rounds} turns")
            for r in reports:
                shown = f"{r.get('open_s', 0):.1f} s, '{r['countdown']}': {r['texts'][0].splitlines()[0] if r['texts'][0] else ''}"
                print(f"report: {shown}", flush=True)
                if not r["counted_down"] or not r["countdown"]:
                    raise ui.StepFailed(f"{game.name}: a report waited for a click:\n{r['texts'][0]}\n---\n{r['texts'][1]}")
        except ui.StepFailed as e:
            print(f"FAILED: {e}", flush=True)
            status = 1
    print(f"report delay: {len(reports)} reports, {time.monotonic() - started:.0f} s", flush=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
