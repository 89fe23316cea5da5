"""The game natively on a Wayland compositor nested in the X session, played
with the pointer: the start dialog's first picture (at output scale 2 each
pixel a 2 x 2 block), its title bar, a game whose shots run out (most of
them full screen, after clicks on the black around the picture), the
results on the game window and still above it after clicks on the game
window, the owners the compositor was told, Return, Beenden, exit code 0."""

import os
import re

import game_x as gx
from game_x import Failure, within
from nested import Nested, find

START_BUTTON, BEENDEN = (182, 228), (66, 228)
START_SIZE, GAME_SIZE = (367, 255), (632, 453)
SHOTS = 10
# The output's size in its own (logical) pixels, by scale: the game window fits.
OUTPUT = {1: (1000, 720), 2: (720, 540)}
# Rows through the start dialog's first label, by scale.
LABEL_ROWS = {1: (47, 49, 51), 2: (94, 98, 102)}
# Backdrop rows one of which the hamster (77 rows high) never covers all of.
BACKDROP_ROWS = (2, 150, 300, 450)


def locate(nested, picture, what, rows=None, seconds=15, where=lambda found: True):
    """Top-left of picture in the output, pixel for pixel: the whole picture,
    or where a part may be covered, any strip of it (the row and the next two);
    only once where(top-left) holds."""
    def anywhere(shot):
        if rows is None:
            return find(shot, picture)
        for row in rows:
            found = find(shot, picture.crop(0, row, picture.width, 3))
            if found:
                return found[0], found[1] - row
        return None

    def probe():
        found = anywhere(nested.shot())
        return found if found and where(found) else None
    found = within(seconds, probe, interval=0.1)
    if not found:
        raise Failure(f"{what} is not on {nested.kind}'s output within {seconds} s")
    return found


def toplevels(log):
    """[(title, parent's title)] of every set_parent in a WAYLAND_DEBUG log.
    Older libwayland names an object interface@id, newer interface#id."""
    titles, parents = {}, []
    for line in log.splitlines():
        named = re.search(r'-> xdg_toplevel[@#](\d+)\.set_title\("(.*)"\)', line)
        if named:
            titles[named.group(1)] = named.group(2)
        parent = re.search(r"-> xdg_toplevel[@#](\d+)\.set_parent\((?:xdg_toplevel[@#](\d+)|nil)\)", line)
        if parent:
            parents.append((titles.get(parent.group(1)), titles.get(parent.group(2))))
    return parents


def differing(a, b, left, top, width, height):
    """How many pixels of the rectangle differ between a and b."""
    wa, wb = a.crop(left, top, width, height).rgb, b.crop(left, top, width, height).rgb
    return sum(1 for i in range(0, len(wa), 3) if wa[i:i + 3] != wb[i:i + 3])


def play(program, env, resources, reference, kind, scale):
    """Plays on one compositor; returns what failed, each as a sentence."""
    s = scale
    nested = Nested(program.screen, kind, *(OUTPUT[s]), scale)
    problems = []
    try:
        program.restart(dict(nested.client_env(env), WAYLAND_DEBUG="client"))
        start = locate(nested, reference.enlarged(s), "the start dialog" + (f" in {s} x {s} blocks" if s > 1 else ""))
        # Something is drawn just above the client area: its title bar.
        if differing(nested.settled(), nested.empty, start[0], start[1] - 12 * s, START_SIZE[0] * s, 8 * s) == 0:
            problems.append("the start dialog has no title bar")

        nested.click(start[0] + START_BUTTON[0] * s, start[1] + START_BUTTON[1] * s)
        backdrop = gx.read_picture(os.path.join(resources, "Background.bmp")).crop(0, 0, *GAME_SIZE).enlarged(s)
        game = locate(nested, backdrop, "the game window", rows=[r * s for r in BACKDROP_ROWS])
        # A corner the hamster never reaches, inside the game window: every shot a miss.
        def corner(at):
            return at[0] + 8 * s, at[1] + (GAME_SIZE[1] - 8) * s

        # Full screen by F11: the picture in the middle of the output, here
        # at the output's scale; a click on the black around it is no shot.
        nested.key("F11")
        width, height = OUTPUT[s]
        middle = ((width - GAME_SIZE[0]) // 2 * s, (height - GAME_SIZE[1]) // 2 * s)
        full = locate(nested, backdrop, f"the game window full screen, in the middle at {middle},",
                      rows=[r * s for r in BACKDROP_ROWS], where=lambda found: found == middle)
        for _ in range(2):
            nested.click(1, 1)
        for _ in range(SHOTS - 1):
            nested.click(*corner(full))
        if within(1, lambda: "Auswertung" in program.output(), interval=0.1):
            problems.append("a click on the black around the full-screen picture was a shot")
        nested.key("F11")
        game = locate(nested, backdrop, "the game window back from full screen", rows=[r * s for r in BACKDROP_ROWS],
                      where=lambda found: found != full)
        nested.click(*corner(game))
        if not within(10, lambda: "Auswertung" in program.output(), interval=0.1):
            raise Failure("no results after the last shot")
        nested.park_pointer()
        area = (game[0], game[1], GAME_SIZE[0] * s, GAME_SIZE[1] * s)

        def results_on_game():
            # Much more than a hamster differs from the backdrop: the results lie on the game window.
            shot = nested.settled()
            return shot if differing(shot.crop(*area), backdrop, 0, 0, *area[2:]) > 2 * 100 * 77 * s * s else None
        placed = within(10, results_on_game, interval=0.2)
        if not placed:
            problems.append("the results are not placed on the game window")
        for _ in range(2):
            nested.click(*corner(game))
        nested.park_pointer()
        # Still on it, whatever the compositor's decorations say of the focus.
        if placed and not results_on_game():
            problems.append("a click on the game window brought it over the results")
        nested.key("Return")
        # The focus is elsewhere now: found by the rows of its first label.
        start = locate(nested, reference.enlarged(s), "the start dialog after the results", rows=LABEL_ROWS[s])
        nested.click(start[0] + BEENDEN[0] * s, start[1] + BEENDEN[1] * s)
        code = program.exit_code()
        if code != 0:
            problems.append(f"Beenden ended the program with exit code {code}")
        parents = toplevels(program.output())
        if ("Auswertung ...", "Erschiess den Hamster ...") not in parents:
            problems.append(f"the results were never given the game window as their parent; set_parent: {parents}")
    except Failure as failure:
        raise Failure("; ".join(problems + [str(failure)])) from None
    finally:
        nested.stop()
    return problems
