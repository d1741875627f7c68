"""A game a window run starts from the saved games' list: vsk-sim plays a
seed to the end of an impulse and saves it, the save is copied into a fresh
player's folder, and the game is started in a window on its own X display
with the game's seed fixed, up to the main menu. The runs that play on from
a moment of the war (a country about to fall, a war about to come, a turn
full of battles) begin here.
"""

import contextlib
import shutil
import subprocess
from pathlib import Path

import main_road
import round_times
import ui

SIZE = (1366, 768)


def make_save(game_dir, folder, impulses, seed=1):
    """vsk-sim plays `seed` to the end of impulse `impulses` and saves the game in `folder`."""
    sim = (Path(game_dir) / ".." / "tools" / "vsk-sim" / "vsk-sim").resolve()
    subprocess.run([str(sim), "--seed", str(seed), "--impulses", str(impulses + 1), "--reload-every",
                    str(impulses), "--save", str(folder)], cwd=game_dir, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


@contextlib.contextmanager
def game_at_main_menu(game_dir, out, name, save_name, impulses, settings=round_times.settings, size=SIZE):
    """Yields (game, the player's folder) at the main menu, the save listed
    as `save_name`; afterwards the game is ended, its log kept, the display
    closed and the game folder's seed file as it was."""
    home = out / "home"
    user = home / "Voskara"
    settings(user, size)
    make_save(game_dir, (out / "saved" / save_name).resolve(), impulses)
    shutil.copytree(out / "saved" / save_name, user / "Saves" / save_name)
    display = ui.Display(f"{size[0]}x{size[1]}x24")
    game = ui.Game(display, game_dir, home, out, name, size=size)
    game.extra_env.update({"VSK_RENDERER": "software", "VSK_DISABLE_INTRO": "1"})
    with ui.fixed_seed(game_dir, 1):
        try:
            game.start()
            round_times.to_main_menu(game)
            yield game, user
        finally:
            game.kill()
            game.keep_log()
            display.close()


def confirm_end_turn(game, step):
    """Q and the confirmation's yes."""
    game.key("q")
    game.wait_dialog(f"{step}: end-turn confirmation", main_road.CONFIRM_DIALOG)
    game.click(f"{step}: confirm", main_road.CONFIRM_YES, "dialog", main_road.CONFIRM_DIALOG)


def handed_back(before):
    """A test of a dump: a human turn again, after the turn of `before`."""
    return lambda d: d.state == 7 and d.country is not None and d.country[1] and (
        d.turn != before.turn or d.date != before.date)
