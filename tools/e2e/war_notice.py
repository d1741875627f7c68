#!/usr/bin/env python3
"""A war declared on the player is told before his next turn's first click.
The Soviet Union is played by hand from a game vsk-sim saves in May 1941
(seed 1, before Germany declares war on it); the player ends turns until
the war comes. At the start of every Soviet turn the script reads the box on
top before it clicks anything: once the autosave of a turn's end shows the
war, a box "Soviet Union has been at war with Germany since ..." must have
been on top at the start of a Soviet turn, and only once.

    war_notice.py --game-dir build/release/game [--out out/e2e/war-notice]
                  [--rounds 6]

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

GERMANY, SOVIET_UNION = 4, 6
TEXT_DIALOG, TEXT_MESSAGE = main_road.TEXT_BOX, 687
NOTICE_WORDS = "has been at war with"
SAVE_NAME = "soviet-may-1941"


def at_war(autosave):
    """Whether the autosave's relations put the Soviet Union at war with Germany."""
    for line in (autosave / "relations.csv").read_text(encoding="utf-8", errors="replace").splitlines():
        fields = line.split(";")
        if fields[0] == str(SOVIET_UNION):
            return fields[1 + GERMANY] == "1"
    raise ui.StepFailed(f"{autosave}: no row of the Soviet Union")


def notice_on_top(d):
    """The text of the war box when it is the uppermost dialog, else None."""
    if d.top_dialog() != TEXT_DIALOG:
        return None
    message = d.control(TEXT_MESSAGE, "dialog", TEXT_DIALOG)
    return message.text if message is not None and NOTICE_WORDS in message.text else None


def not_the_notice(d):
    """A message the computer's turn waits on, but never the war box."""
    return round_times.message_on_top(d) if notice_on_top(d) is None else None


def end_turn(game, number, timeout):
    """Q, the confirmation, the computer's turns (their messages answered), and
    the next Soviet turn handed over: the dump at that moment, untouched."""
    before = game.dump()
    from_save.confirm_end_turn(game, f"turn {number}")
    game.wait_for(f"turn {number}: computer turns",
                  lambda d: d.state != 7 or d.turn != before.turn or d.date != before.date, timeout)
    handed_back = from_save.handed_back(before)

    deadline = time.monotonic() + timeout * ui.TIMEOUT_SCALE
    while True:
        d = game.wait_for(f"turn {number}: next Soviet turn or a message",
                          lambda d: handed_back(d) or not_the_notice(d) is not None, timeout)
        if handed_back(d):
            return d
        game.click_at(*not_the_notice(d).center())
        game.wait_for(f"turn {number}: message answered", lambda e: e.text != d.text, 20)
        if time.monotonic() > deadline:
            raise ui.StepFailed(f"{game.name}: turn {number}: no Soviet turn within {timeout} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", default="build/release/game")
    parser.add_argument("--out", default="out/e2e/war-notice")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()
    ui.require_tools()
    out = ui.fresh_folder(Path(args.out))
    started = time.monotonic()
    status = 0
    with from_save.game_at_main_menu(args.game_dir, out, "war-notice", SAVE_NAME, 63) as (game, user):
        try:
            round_times.start_game(game, "Soviet Union", SAVE_NAME)
            notices, told_at = [], None
            for number in range(1, args.rounds + 1):
                d = end_turn(game, number, args.timeout)
                # The boxes of the hand-over fade in: the war box, once it is
                # drawn, is the uppermost; nothing is clicked meanwhile.
                try:
                    d = game.wait_for(f"turn {number}: war box on top", lambda d: notice_on_top(d) is not None, 3)
                except ui.StepFailed:
                    d = game.dump()
                text = notice_on_top(d)
                print(f"turn {number}: {d.date}: {'box: ' + text if text else 'no box'}", flush=True)
                if text is not None:
                    notices.append(text)
                    told_at = told_at or number
                    # The window shows the hand-over a moment after the dump.
                    time.sleep(3)
                    game.screenshot(f"turn-{number}-war-box")
                    if "Germany" not in text:
                        raise ui.StepFailed(f"{game.name}: the box names no Germany: {text}")
                war = at_war(user / "Saves" / "autosave")
                if war and not notices:
                    raise ui.StepFailed(f"{game.name}: turn {number}: at war with Germany, and no box told it")
                if len(notices) > 1:
                    raise ui.StepFailed(f"{game.name}: the war was told twice: {notices}")
                main_road.wait_human_turn(game, f"turn {number}: boxes closed", args.timeout)
                if told_at is not None and number > told_at:
                    break  # one more turn without a second box
            if not notices:
                raise ui.StepFailed(f"{game.name}: no war within {args.rounds} turns")
        except ui.StepFailed as e:
            print(f"FAILED: {e}", flush=True)
            status = 1
    print(f"war notice: {time.monotonic() - started:.0f} s", flush=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
