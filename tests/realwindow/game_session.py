"""The built game in real windows, played from outside.

    game_session.py dialogs|play PROGRAM RESOURCES

dialogs: the start dialog, the Info box, and the start dialog's close box.
play:    two games: a hit on the first jump with its grave, sight cursor and
         sounds, the results of a game with and without a hit, "Beenden".
scaled:  the start dialog at Xft.dpi 96, then the program at Xft.dpi 192 on
         a screen the game window fits on twice over: every window twice as
         large, the start dialog's picture and the first jump doubled pixel
         for pixel, the sight doubled, a hit clicked at doubled coordinates.
crowded: Xft.dpi 192 on a screen the doubled game window would not fit:
         the start dialog at its own size.
full_screen_key, full_screen_wm: the game window full screen and back by
         F11 or by the window manager's own action (full_screen).
desktop: under a compositing window manager: ten Info boxes in a row, each
         on the screen (the root window's picture) as the box itself holds
         it, never black; three games, after each the start dialog back
         where it was, frame and all; every window centred frame included.
wayland: the start dialog on X11, then the program natively in a headless
         sway: an error at once where windows cannot be drawn into; the
         start dialog floating at its size, drawn as on X11, a game started
         from the keyboard (its window the backdrop with one hamster), ended
         with close requests and the keyboard; the Info box given the start
         dialog as its owner.
weston, mutter, kwin: the start dialog on X11, then the program natively
         on that compositor nested in the X session (wayland_desktop.py);
         with _scaled at output scale 2.

Runs in an X session with a window manager; exits 0 on success, 1 with
the first failure and the program's output otherwise."""

import array
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

import game_x as gx
import under_test
import wayland_desktop
from game_x import Failure, within
from sway import Sway, Unavailable

START = "Flitzquast Startdialog"
INFO = "Info über ..."
GAME = "Erschiess den Hamster ..."
RESULTS = "Auswertung ..."

# Client coordinates of what the player clicks, and of the results' labels.
BEENDEN, START_BUTTON, INFO_BUTTON = (66, 228), (182, 228), (298, 228)
SHOTS_LABEL, HITS_LABEL = (40, 96, 121, 13), (48, 128, 129, 13)
FIRST_JUMP = (347, 31)
HAMSTER_SIZE, GRAVE_ROWS = (100, 77), 70

# S16LE stereo at 44.1 kHz, as SDL's disk driver writes SDL_mixer's output.
BYTES_PER_SECOND = 44100 * 2 * 2
AUDIBLE = 100  # silence is written as exact zeros


class Program(under_test.Program):
    """No music where it runs, so every sample heard is a wave sound."""

    def __init__(self, screen, path, audio_file):
        super().__init__(path, screen)
        self.audio_file = audio_file
        self.restart()

    def restart(self, env=None):
        if os.path.exists(self.audio_file):
            os.remove(self.audio_file)
        self.start(dict(env or os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio_file))


def expect_centred(screen, window, title, width, height):
    """A client area of that size whose window, frame included, is in the
    middle of the screen."""
    def placed():
        _, _, w, h = screen.geometry(window)
        left, top, outer_w, outer_h = screen.outer(window)
        centre = ((screen.width - outer_w) // 2, (screen.height - outer_h) // 2)
        return (w, h) == (width, height) and abs(left - centre[0]) <= 1 and abs(top - centre[1]) <= 1

    if not within(5, placed):
        _, _, w, h = screen.geometry(window)
        left, top, outer_w, outer_h = screen.outer(window)
        raise Failure(f"'{title}' shows a {w}x{h} client area in a {outer_w}x{outer_h} frame at {left},{top}, "
                      f"expected {width}x{height} with its frame centred at "
                      f"{(screen.width - outer_w) // 2},{(screen.height - outer_h) // 2}")


def read_cursor_file(path):
    """The first image of a .cur file: size, hotspot, and per pixel the
    ARGB value a colour cursor shows, or None where it inverts the screen."""
    data = open(path, "rb").read()
    width, height, _, _, hot_x, hot_y, _, offset = struct.unpack_from("<BBBBHHII", data, 6)
    header_size, _, _, _, bits = struct.unpack_from("<IiiHH", data, offset)
    if bits != 1:
        raise Failure(f"{path}: {bits} bits per pixel, expected a two-colour cursor")
    palette = [struct.unpack_from("<BBB", data, offset + header_size + 4 * i) for i in range(2)]
    stride = (width + 31) // 32 * 4
    xor_rows = offset + header_size + 8
    and_rows = xor_rows + stride * height

    def bit(rows, x, y):  # bottom row first
        return data[rows + (height - 1 - y) * stride + x // 8] >> (7 - x % 8) & 1

    pixels = []
    for y in range(height):
        for x in range(width):
            transparent, colour = bit(and_rows, x, y), bit(xor_rows, x, y)
            if not transparent:
                b, g, r = palette[colour]
                pixels.append(0xFF000000 | r << 16 | g << 8 | b)
            else:
                pixels.append(None if colour else 0)
    return width, height, hot_x, hot_y, pixels


def expect_sight(screen, cursor_file, scale=1):
    width, height, hot_x, hot_y, pixels = read_cursor_file(cursor_file)
    expected = [pixels[(y // scale) * width + x // scale]
                for y in range(height * scale) for x in range(width * scale)]
    width, height, hot_x, hot_y = width * scale, height * scale, hot_x * scale, hot_y * scale

    def matches():
        w, h, x, y, image = screen.cursor()
        if (w, h, x, y) != (width, height, hot_x, hot_y) or len(image) != len(expected):
            return False
        return all(want is None or (want == 0 and got >> 24 == 0) or got == want
                   for got, want in zip(image, expected))

    if not within(5, matches):
        w, h, x, y, image = screen.cursor()
        wrong = [i for i, (got, want) in enumerate(zip(image, expected))
                 if want is not None and not ((want == 0 and got >> 24 == 0) or got == want)]
        where = f"; first wrong pixel {wrong[0] % w},{wrong[0] // w}" if wrong else ""
        raise Failure(f"the cursor over the game is {w}x{h} with hotspot {x},{y}, expected the sight "
                      f"{width}x{height} with hotspot {hot_x},{hot_y}{where}")


def samples(audio_file, start=0):
    """The output's samples from byte `start` on."""
    try:
        with open(audio_file, "rb") as f:
            f.seek(start)
            raw = f.read()
    except FileNotFoundError:
        raw = b""
    values = array.array("h")
    values.frombytes(raw[:len(raw) // 2 * 2])
    return values


def audible(values):
    return any(abs(v) >= AUDIBLE for v in values)


def expect_sound(audio_file, start, what):
    if not within(5, lambda: audible(samples(audio_file, start)), interval=0.1):
        raise Failure(f"the output stayed silent after {what}")


def quiet_tail(audio_file, seconds):
    """The output's length in bytes once its last `seconds` are silent."""
    def probe():
        size = os.path.getsize(audio_file) // 4 * 4
        tail = int(seconds * BYTES_PER_SECOND) // 4 * 4
        return size if size >= tail and not audible(samples(audio_file, size - tail)) else None
    found = within(5, probe, interval=0.05)
    if not found:
        raise Failure(f"the output did not fall silent for {seconds} s")
    return found


DIALOG = "_NET_WM_WINDOW_TYPE_DIALOG"
OWNED_MODAL = {"_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR"}


def expect_role(screen, window, title, owner, modal):
    """A dialog, owned by `owner` (a window or None), modal or not."""
    got_owner, types, states = screen.role(window)
    want_owner = owner.id if owner else None
    if got_owner != want_owner or types != [DIALOG]:
        raise Failure(f"'{title}' is transient for {got_owner} with types {types}, "
                      f"expected {want_owner} and [{DIALOG}]")
    if (OWNED_MODAL <= states) != modal or (not modal and states & OWNED_MODAL):
        raise Failure(f"'{title}' has the states {sorted(states)}, expected modal: {modal}")


# What each window manager must not offer for a window, by what our hints
# tell it: every frame is fixed; openbox goes by the size hints alone, icewm
# by the Motif hints too (no minimise on a dialog, no close box without a
# system menu).
FIXED = {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}
NOT_OFFERED = {
    "openbox": {START: FIXED, INFO: FIXED, GAME: FIXED, RESULTS: FIXED},
    "icewm": {START: FIXED | {"MINIMIZE"}, INFO: FIXED | {"MINIMIZE"}, GAME: FIXED,
              RESULTS: FIXED | {"MINIMIZE", "CLOSE"}},
    # Whether these offer their own full screen for a fixed frame differs
    # between releases (KWin 6 does); the game window has one, so either is right.
    "mutter": {GAME: FIXED},
    "kwin": {GAME: FIXED},
}


def expect_frame(screen, window, title):
    """A fixed frame: size hints min = max = its size, and nothing offered
    that the frame does not have."""
    hints = window.get_wm_normal_hints()
    _, _, width, height = screen.geometry(window)
    if (hints.min_width, hints.min_height, hints.max_width, hints.max_height) != (width, height, width, height):
        raise Failure(f"'{title}' ({width}x{height}) has the size hints min {hints.min_width}x{hints.min_height}, "
                      f"max {hints.max_width}x{hints.max_height}")
    # The window manager sets them once it manages the window, and again
    # soon after the hints change.
    not_offered = NOT_OFFERED[screen.window_manager()][title]
    within(2, lambda: (lambda offered: offered and not offered & not_offered)(screen.allowed_actions(window)))
    wrong = screen.allowed_actions(window) & not_offered
    if wrong:
        raise Failure(f"{screen.window_manager()} offers {sorted(wrong)} for '{title}'")


def dialogs(screen, program, resources, audio_file):
    start = program.window(START, seconds=30)
    expect_centred(screen, start, START, 367, 255)
    expect_role(screen, start, START, None, modal=False)
    expect_frame(screen, start, START)
    gx.click(start, *INFO_BUTTON)
    info = program.window(INFO)
    expect_centred(screen, info, INFO, *screen.geometry(info)[2:])
    expect_role(screen, info, INFO, start, modal=True)
    expect_frame(screen, info, INFO)
    # Activated as from a taskbar, the start dialog does not come over its box.
    gx.activate(start)
    if not within(3, lambda: screen.above(info, start) and screen.active() == info.id):
        raise Failure(f"after activating the start dialog, the Info box is above it: {screen.above(info, start)}, "
                      f"active: {screen.active()} (box {info.id}, start dialog {start.id})")
    gx.key("Return")
    program.gone(INFO)
    if START not in program.shown():
        raise Failure("the start dialog vanished with the Info box")
    screen.request_close(program.window(START))


def play_game(screen, program, resources, audio_file, hit):
    """One game from the start dialog to its results; returns their screenshot."""
    gx.click(program.window(START), *START_BUTTON)
    game = program.window(GAME)
    expect_centred(screen, game, GAME, 632, 453)
    expect_frame(screen, game, GAME)
    if START in program.shown():
        raise Failure("the start dialog is still shown during the game")
    if hit:
        play_first_jump(screen, game, resources, audio_file)
        quiet = quiet_tail(audio_file, 0.3)
    screen.request_close(game)
    results = program.window(RESULTS)
    expect_centred(screen, results, RESULTS, 348, 230)
    expect_role(screen, results, RESULTS, game, modal=True)
    expect_frame(screen, results, RESULTS)
    if GAME in program.shown():
        raise Failure("the game window is still shown after its close request")
    if hit:
        expect_sound(audio_file, quiet, "the results dialog came up")
        away_and_back(screen, results, audio_file)
    return labelled(screen, results)


def away_and_back(screen, results, audio_file):
    """Once the victory sound is over, the player switches to another
    program and back: the sound does not play again."""
    quiet = quiet_tail(audio_file, 0.3)
    other = screen.other_client("Ein anderes Programm")
    try:
        for _ in range(2):
            gx.activate(other)
            if not within(3, lambda: screen.active() == other.id):
                raise Failure("the other program's window did not become active")
            gx.activate(results)
            if not within(3, lambda: screen.active() == results.id):
                raise Failure("the results dialog did not become active again")
        if within(1.5, lambda: audible(samples(audio_file, quiet)), interval=0.1):
            raise Failure("the victory sound played again after switching to another program and back")
    finally:
        other.destroy()
        screen.d.flush()


def labelled(screen, results):
    """The results dialog's screenshot once both count labels show text."""
    def text(image):  # dark letters on a light face; a window not drawn yet is all black
        grey = [max(image.rgb[i:i + 3]) for i in range(0, len(image.rgb), 3)]
        return min(grey) < 80 and max(grey) > 160

    def probe():
        shot = screen.screenshot(results)
        return shot if text(shot.crop(*SHOTS_LABEL)) and text(shot.crop(*HITS_LABEL)) else None
    shot = within(5, probe)
    if not shot:
        raise Failure("the results dialog shows no text in its count labels")
    return shot


def play_first_jump(screen, game, resources, audio_file, scale=1):
    """Everything in the game's own pixels; on the screen each is a scale x scale block."""
    backdrop = gx.read_picture(os.path.join(resources, "Background.bmp"))
    mask = gx.read_picture(os.path.join(resources, "HamsterInv.bmp"))
    sprite = gx.read_picture(os.path.join(resources, "Hamster.bmp"))
    grave = gx.read_picture(os.path.join(resources, "Tod.bmp"))
    grave_mask = gx.read_picture(os.path.join(resources, "TodInv.bmp"))
    x0, y0 = FIRST_JUMP
    # Aim at the silhouette point nearest its centre of mass.
    inside = [(x, y) for y in range(mask.height) for x in range(mask.width) if mask.pixel(x, y) == (0, 0, 0)]
    cx, cy = sum(p[0] for p in inside) / len(inside), sum(p[1] for p in inside) / len(inside)
    aim = min(inside, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)

    def on_screen(*values):
        return [v * scale for v in values]

    gx.xdotool("mousemove", "--window", game.id, *on_screen(20, 430))
    expect_sight(screen, os.path.join(resources, "Cross.cur"), scale)

    empty = backdrop.crop(x0, y0, *HAMSTER_SIZE).enlarged(scale)
    shot = within(5, lambda: (lambda s: s if s.rgb != empty.rgb else None)(
        screen.screenshot(game, *on_screen(x0, y0, *HAMSTER_SIZE))), interval=0.01)
    if not shot:
        raise Failure(f"no hamster appeared at {x0},{y0} within 5 s of the game window")
    before = samples(audio_file)
    # At once: the hamster stays there only until the next tick.
    gx.click(game, *on_screen(x0 + aim[0], y0 + aim[1]))
    if audible(before):
        raise Failure("the output was not silent before the shot")

    hamster = gx.composite(backdrop, x0, y0, mask, sprite, HAMSTER_SIZE[1]).enlarged(scale)
    difference = gx.first_difference(shot, hamster)
    if difference:
        raise Failure("the first jump's hamster at {},{} differs on the screen at {},{}: got {}, expected {}".format(
            x0, y0, *difference))
    expect_sound(audio_file, 0, "the hit")

    expected_grave = gx.composite(backdrop, x0, y0, grave_mask, grave, GRAVE_ROWS).enlarged(scale)
    grave_area = on_screen(x0, y0, HAMSTER_SIZE[0], GRAVE_ROWS)
    if not within(3, lambda: screen.screenshot(game, *grave_area).rgb == expected_grave.rgb):
        difference = gx.first_difference(screen.screenshot(game, *grave_area), expected_grave)
        raise Failure("no grave where the hamster was hit: differs at {},{}: got {}, expected {}".format(
            *difference))


def play(screen, program, resources, audio_file):
    start = program.window(START, seconds=30)
    expect_centred(screen, start, START, 367, 255)
    place = screen.geometry(start)[:2]

    with_hit = play_game(screen, program, resources, audio_file, hit=True)
    gx.key("Return")
    program.gone(RESULTS)
    again = screen.geometry(program.window(START))[:2]
    if again != place:
        raise Failure(f"the start dialog came back at {again}, expected its place {place}")

    without_hit = play_game(screen, program, resources, audio_file, hit=False)
    if with_hit.crop(*SHOTS_LABEL).rgb != without_hit.crop(*SHOTS_LABEL).rgb:
        raise Failure("the shots label differs between two games of 10 shots")
    if with_hit.crop(*HITS_LABEL).rgb == without_hit.crop(*HITS_LABEL).rgb:
        raise Failure("the hits label looks the same after a game with one hit and one without")
    gx.key("Return")
    program.gone(RESULTS)
    gx.click(program.window(START), *BEENDEN)


def settled(screen, window):
    """The window's screenshot once it is drawn and stays the same."""
    def probe():
        first = screen.screenshot(window)
        if not any(first.rgb):
            return None
        time.sleep(0.2)
        second = screen.screenshot(window)
        return second if second.rgb == first.rgb else None
    shot = within(5, probe)
    if not shot:
        raise Failure("the window was not drawn, or did not settle, within 5 s")
    return shot


def scaled(screen, program, resources, audio_file):
    scale = 2
    start = program.window(START, seconds=30)
    expect_centred(screen, start, START, 367, 255)
    at_one = settled(screen, start)
    screen.request_close(start)
    if program.exit_code() != 0:
        raise Failure("the program at scale 1 did not end with exit code 0")

    screen.set_resources(f"Xft.dpi:\t{96 * scale}\n")
    program.restart()
    start = program.window(START, seconds=30)
    expect_centred(screen, start, START, 367 * scale, 255 * scale)
    doubled = at_one.enlarged(scale)
    if not within(5, lambda: screen.screenshot(start).rgb == doubled.rgb):
        raise Failure("the start dialog at scale {} is not its picture at scale 1 doubled: differs at {},{}: "
                      "got {}, expected {}".format(scale, *gx.first_difference(screen.screenshot(start), doubled)))

    gx.click(start, *(v * scale for v in START_BUTTON))
    game = program.window(GAME)
    expect_centred(screen, game, GAME, 632 * scale, 453 * scale)
    play_first_jump(screen, game, resources, audio_file, scale)
    screen.request_close(game)
    results = program.window(RESULTS)
    expect_centred(screen, results, RESULTS, 348 * scale, 230 * scale)
    gx.key("Return")
    program.gone(RESULTS)
    gx.click(program.window(START), *(v * scale for v in BEENDEN))


def crowded(screen, program, resources, audio_file):
    start = program.window(START, seconds=30)
    expect_centred(screen, start, START, 367, 255)
    screen.request_close(start)


FULL_SCREEN = "_NET_WM_STATE_FULLSCREEN"
SHOTS_DOWN = (153, 81)  # the lower half of the shot count's arrows
# The game window on a 1280 x 1024 monitor: the largest whole factor and the picture centred.
FULL_FACTOR, FULL_OFFSET = 2, (8, 59)
SIZE_LIMITS = 16 | 32  # PMinSize, PMaxSize


def switch_full_screen(screen, window, how, on, key="F11"):
    """By the key in the focused window, or by the window manager's own action."""
    if how == "key":
        gx.activate(window)
        if not within(3, lambda: screen.active() == window.id):
            raise Failure(f"window {window.id} did not get the focus for the key")
        gx.key(key)
    else:
        subprocess.run(["wmctrl", "-i", "-r", str(window.id), "-b", ("add" if on else "remove") + ",fullscreen"],
                       check=True)


def expect_full_screen(screen, window, title=GAME):
    """The client covers the screen, the window manager calls it full screen,
    and the frame's size limits are let go."""
    def covered():
        return (screen.geometry(window) == (0, 0, screen.width, screen.height)
                and FULL_SCREEN in screen.role(window)[2] and not window.get_wm_normal_hints().flags & SIZE_LIMITS)
    if not within(5, covered):
        raise Failure(f"'{title}' is at {screen.geometry(window)} with the states "
                      f"{sorted(screen.role(window)[2])} and size hints {window.get_wm_normal_hints().flags:#x}, "
                      f"expected 0,0 {screen.width}x{screen.height}, {FULL_SCREEN}, no size limits")


def expect_windowed(screen, window):
    """Back at its size and place, its size fixed again."""
    expect_centred(screen, window, GAME, 632, 453)
    if FULL_SCREEN in screen.role(window)[2]:
        raise Failure("the game window is still full screen to the window manager")
    expect_frame(screen, window, GAME)


def expect_enlarged(shoot, backdrop):
    """On the monitor shoot() takes: black around the picture; the picture
    all blocks of FULL_FACTOR x FULL_FACTOR pixels, the backdrop but for at
    most a hamster."""
    (left, top), scale = FULL_OFFSET, FULL_FACTOR
    width, height = backdrop.width * scale, backdrop.height * scale

    def problems():
        shot = shoot()
        around = [shot.crop(0, 0, shot.width, top), shot.crop(0, top + height, shot.width, shot.height - top - height),
                  shot.crop(0, top, left, height), shot.crop(left + width, top, shot.width - left - width, height)]
        if any(any(part.rgb) for part in around):
            return "not black around the picture"
        picture = shot.crop(left, top, width, height)
        rgb = picture.rgb
        small = gx.Image(backdrop.width, backdrop.height, b"".join(
            rgb[at:at + 3] for y in range(backdrop.height)
            for at in range(y * scale * width * 3, y * scale * width * 3 + backdrop.width * scale * 3, scale * 3)))
        if small.enlarged(scale).rgb != picture.rgb:
            return f"the picture is not made of {scale}x{scale} blocks"
        differing = sum(small.rgb[i:i + 3] != backdrop.rgb[i:i + 3] for i in range(0, len(small.rgb), 3))
        if differing > HAMSTER_SIZE[0] * HAMSTER_SIZE[1]:
            return f"{differing} of the picture's pixels differ from the backdrop"
        return None
    if within(5, lambda: not problems(), interval=0.2) is None:
        raise Failure(f"full screen at {left},{top}, factor {scale}: {problems()}")


def first_differing(a, b):
    """The index of the first byte where two byte strings of one length differ."""
    same, differs = 0, len(a)
    while differs - same > 1:
        middle = (same + differs) // 2
        if a[:middle] == b[:middle]:
            same = middle
        else:
            differs = middle
    return same if a[:same + 1] != b[:same + 1] else differs


def hit_where_it_is(screen, game, resources, scale, offset):
    """A hit on the hamster wherever it has jumped to, seen on the screen
    as its enlarged picture; returns the shots it took (a jump can end before
    the click lands)."""
    backdrop = gx.read_picture(os.path.join(resources, "Background.bmp")).crop(0, 0, 632, 453)
    mask = gx.read_picture(os.path.join(resources, "HamsterInv.bmp"))
    sprite = gx.read_picture(os.path.join(resources, "Hamster.bmp"))
    grave = gx.read_picture(os.path.join(resources, "Tod.bmp"))
    grave_mask = gx.read_picture(os.path.join(resources, "TodInv.bmp"))
    inside = [(x, y) for y in range(mask.height) for x in range(mask.width) if mask.pixel(x, y) == (0, 0, 0)]
    corner = (min(p[0] for p in inside), min(p[1] for p in inside))
    cx, cy = sum(p[0] for p in inside) / len(inside), sum(p[1] for p in inside) / len(inside)
    aim = min(inside, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)
    big = backdrop.enlarged(scale)
    stride = big.width * 3

    def row(image, y):
        return image.rgb[y * scale * stride:(y * scale + 1) * stride]

    def hamster():
        """(picture, x, y): the screen's picture and the hamster's place on it, or None."""
        picture = screen.screenshot(game, offset[0], offset[1], big.width, big.height)
        rows = [y for y in range(backdrop.height) if row(picture, y) != row(big, y)]
        if not rows or rows[-1] - rows[0] >= HAMSTER_SIZE[1]:
            return None
        left = min(first_differing(row(picture, y), row(big, y)) for y in rows) // 3 // scale
        x, y = left - corner[0], rows[0] - corner[1]
        return (picture, x, y) if 0 <= x <= 632 - HAMSTER_SIZE[0] and 0 <= y <= 453 - HAMSTER_SIZE[1] else None

    for shots in (1, 2):
        # The next jump, found and clicked at once.
        before = hamster()
        found = within(3, lambda: (lambda h: h if h and (not before or h[1:] != before[1:]) else None)(hamster()),
                       interval=0)
        if not found:
            raise Failure("no hamster found on the full-screen picture within 3 s")
        picture, x, y = found
        gx.click(game, offset[0] + (x + aim[0]) * scale, offset[1] + (y + aim[1]) * scale)
        expected = gx.composite(backdrop, x, y, mask, sprite, HAMSTER_SIZE[1]).enlarged(scale)
        seen = picture.crop(x * scale, y * scale, *(v * scale for v in HAMSTER_SIZE))
        if seen.rgb != expected.rgb:
            raise Failure("the hamster at {},{} is not its picture enlarged: differs at {},{}: got {}, expected {}"
                          .format(x, y, *gx.first_difference(seen, expected)))
        grave_area = [offset[0] + x * scale, offset[1] + y * scale, HAMSTER_SIZE[0] * scale, GRAVE_ROWS * scale]
        expected_grave = gx.composite(backdrop, x, y, grave_mask, grave, GRAVE_ROWS).enlarged(scale)
        if within(2, lambda: screen.screenshot(game, *grave_area).rgb == expected_grave.rgb):
            return shots
    raise Failure("two clicks on the enlarged hamster, no grave")


def full_screen(how):
    """F11 (how "key") or the window manager's action ("wm") on a 1280 x 1024
    screen: the start dialog full screen by the window manager's action
    only, back as it was after the games; the game window full screen and
    back, then again (Alt+Enter for the key) and closed; the
    next game, of five shots, opens full screen: the sight enlarged, a hit
    on the enlarged hamster, a click on the black that is no shot, back to
    the window for the last shot."""
    def steps(screen, program, resources, audio_file):
        if (screen.width, screen.height) != (1280, 1024):
            raise Failure(f"a {screen.width}x{screen.height} screen, expected 1280x1024")
        backdrop = gx.read_picture(os.path.join(resources, "Background.bmp")).crop(0, 0, 632, 453)
        start = program.window(START, seconds=30)
        # The start dialog: no key of its own; the window manager's action
        # enlarges it too, by 3, and it is played so.
        switch_full_screen(screen, start, how, True)
        factor, origin = 1, (0, 0)
        if how == "key":
            time.sleep(0.5)
            expect_centred(screen, start, START, 367, 255)
        else:
            expect_full_screen(screen, start, START)
            factor, origin = 3, (89, 129)
        for _ in range(5):
            gx.click(start, origin[0] + SHOTS_DOWN[0] * factor, origin[1] + SHOTS_DOWN[1] * factor)
            time.sleep(0.15)
        gx.click(start, origin[0] + START_BUTTON[0] * factor, origin[1] + START_BUTTON[1] * factor)
        game = program.window(GAME)
        expect_centred(screen, game, GAME, 632, 453)
        switch_full_screen(screen, game, how, True)
        expect_full_screen(screen, game)
        expect_enlarged(lambda: screen.screenshot(game), backdrop)
        switch_full_screen(screen, game, how, False)
        expect_windowed(screen, game)
        switch_full_screen(screen, game, how, True, key="alt+Return")
        expect_full_screen(screen, game)
        screen.request_close(game)
        program.window(RESULTS)
        gx.key("Return")
        program.gone(RESULTS)

        gx.click(program.window(START), *START_BUTTON)
        game = program.window(GAME)
        expect_full_screen(screen, game)
        gx.xdotool("mousemove", "--window", game.id, FULL_OFFSET[0] + 20 * FULL_FACTOR, FULL_OFFSET[1] + 430 * FULL_FACTOR)
        expect_sight(screen, os.path.join(resources, "Cross.cur"), FULL_FACTOR)
        quiet = quiet_tail(audio_file, 0.3)
        shots = hit_where_it_is(screen, game, resources, FULL_FACTOR, FULL_OFFSET)
        expect_sound(audio_file, quiet, "the hit")
        quiet = quiet_tail(audio_file, 0.3)
        gx.click(game, 4, 500)
        if within(1.5, lambda: audible(samples(audio_file, quiet)), interval=0.1):
            raise Failure("a click on the black around the picture played a sound")
        for shot in range(shots + 1, 5):
            quiet = quiet_tail(audio_file, 0.3)
            gx.click(game, FULL_OFFSET[0] + 20 * FULL_FACTOR, FULL_OFFSET[1] + (400 + shot) * FULL_FACTOR)
            expect_sound(audio_file, quiet, f"shot {shot}, a miss")
        if RESULTS in program.shown() or GAME not in program.shown():
            raise Failure("a game of 5 shots ended after 4 clicks on the picture and one on the black")
        switch_full_screen(screen, game, how, False)
        expect_windowed(screen, game)
        gx.click(game, 20, 430)
        program.window(RESULTS)
        gx.key("Return")
        program.gone(RESULTS)
        # A dialog's full screen is not carried over: it comes back as it was first shown.
        start = program.window(START)
        expect_centred(screen, start, START, 367, 255)
        screen.request_close(start)
    return steps


def on_screen_as_held(screen, window):
    """What the screen shows where the window is: its own pixels (a
    compositor that lost them shows black there)."""
    left, top, width, height = screen.geometry(window)
    return screen.screenshot(screen.root, left, top, width, height).rgb == screen.screenshot(window).rgb


def composited(screen, program, resources, audio_file):
    # KWin 6 takes up compositing seconds after it manages the screen.
    selection = screen.d.intern_atom("_NET_WM_CM_S0")
    if not within(10, lambda: screen.d.get_selection_owner(selection), interval=0.1):
        raise Failure(f"{screen.window_manager()} does not composite")
    print(f"composited by {screen.window_manager()}")
    start = program.window(START, seconds=30)
    expect_centred(screen, start, START, 367, 255)
    for opened in range(1, 11):
        gx.click(start, *INFO_BUTTON)
        info = program.window(INFO)
        expect_centred(screen, info, INFO, *screen.geometry(info)[2:])
        if not within(3, lambda: on_screen_as_held(screen, info)):
            raise Failure(f"Info box {opened} of 10 is not on the screen as it holds itself (black?)")
        if not within(3, lambda: screen.active() == info.id):
            raise Failure(f"Info box {opened} of 10 did not get the focus (active: {screen.active()}, box {info.id})")
        gx.key("Return")
        if not within(10, lambda: INFO not in program.shown()):
            raise Failure(f"Info box {opened} of 10 is still shown 10 s after Return")
    place = screen.outer(start)
    for game in range(1, 4):
        gx.click(program.window(START), *START_BUTTON)
        window = program.window(GAME)
        expect_centred(screen, window, GAME, 632, 453)
        screen.request_close(window)
        results = program.window(RESULTS)
        expect_centred(screen, results, RESULTS, 348, 230)
        if not within(3, lambda: on_screen_as_held(screen, results)):
            raise Failure(f"the results of game {game} are not on the screen as they hold themselves (black?)")
        gx.key("Return")
        program.gone(RESULTS)
        start = program.window(START)
        if not within(3, lambda: screen.outer(start) == place):
            raise Failure(f"after game {game} the start dialog (frame included) is at {screen.outer(start)}, "
                          f"before the games at {place}")
    screen.request_close(start)


def only_hamster(shot, backdrop):
    """Whether shot is the backdrop but for a hamster-sized rectangle that differs."""
    rows = [y for y in range(shot.height) if shot.crop(0, y, shot.width, 1).rgb != backdrop.crop(0, y, shot.width, 1).rgb]
    if not rows:
        return False
    columns = [x for x in range(shot.width)
               if shot.crop(x, rows[0], 1, len(rows)).rgb != backdrop.crop(x, rows[0], 1, len(rows)).rgb]
    return rows[-1] - rows[0] < HAMSTER_SIZE[1] and columns[-1] - columns[0] < HAMSTER_SIZE[0]


def start_dialog_on_x11(screen, program):
    """The start dialog's picture on X11, where the program then ends."""
    start = program.window(START, seconds=30)
    picture = settled(screen, start)
    screen.request_close(start)
    if program.exit_code() != 0:
        raise Failure("the program on X11 did not end with exit code 0")
    return picture


def on_wayland(env):
    """env for the program natively on Wayland. SDL draws through a GL driver
    there and unloads it before the leak check, whose report then names no
    module to tell its leaks from ours: leaks are checked on X11."""
    env = dict(env, SDL_VIDEODRIVER="wayland")
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def wayland(screen, program, resources, audio_file):
    on_x11 = start_dialog_on_x11(screen, program)
    sway = Sway(1280, 1024)
    try:
        env = on_wayland(sway.client_env())
        # Where windows cannot be drawn into (SDL asked for plain images, which
        # Wayland lacks), the program says so and fails at once.
        program.restart(dict(env, SDL_FRAMEBUFFER_ACCELERATION="0"))
        code = program.exit_code()
        if code != 1 or "Cannot draw into a window" not in program.output():
            raise Failure(f"without drawable windows the program ended with exit code {code} "
                          "and no word of the reason")
        program.restart(dict(env, WAYLAND_DEBUG="client"))

        def window(title, width, height):
            def shown():
                found = sway.windows(program.process.pid).get(title)
                return found if found and found[2:] == (width, height, True) else None
            found = within(15, shown)
            if not found:
                raise Failure(f"no window '{title}' floating at {width}x{height} within 15 s; "
                              f"shown: {sway.windows(program.process.pid)}")
            return found[:4]

        def gone(title):
            if not within(10, lambda: title not in sway.windows(program.process.pid)):
                raise Failure(f"'{title}' is still shown after 10 s")

        window(START, 367, 255)
        # Asked again each time: sway places a floating window after it appears.
        if not within(5, lambda: sway.screenshot(*window(START, 367, 255)).rgb == on_x11.rgb):
            raise Failure("the start dialog on Wayland differs from X11's at {},{}: got {}, expected {}".format(
                *gx.first_difference(sway.screenshot(*window(START, 367, 255)), on_x11)))
        # The track bar has the focus; the fourth control after it is "Info".
        sway.keys("Tab", "Tab", "Tab", "Tab", "space")
        if not within(10, lambda: INFO in sway.windows(program.process.pid)):
            raise Failure(f"no Info box; shown: {sway.windows(program.process.pid)}")
        if (INFO, START) not in wayland_desktop.toplevels(program.output()):
            raise Failure(f"the Info box was not given the start dialog as its owner: "
                          f"{wayland_desktop.toplevels(program.output())}")
        sway.keys("Return")
        gone(INFO)
        # The focus is back on "Info"; "Start" is the control before it.
        sway.keys("shift+Tab", "space")
        window(GAME, 632, 453)
        gone(START)
        backdrop = gx.read_picture(os.path.join(resources, "Background.bmp"))
        if not within(5, lambda: only_hamster(sway.screenshot(*window(GAME, 632, 453)), backdrop)):
            raise Failure("the game window does not show the backdrop with one hamster on it")
        # F11 covers the output with the picture enlarged; F11 again gives the window back.
        sway.keys("F11")
        if not within(10, lambda: sway.windows(program.process.pid).get(GAME, ())[:4] == (0, 0, 1280, 1024)):
            raise Failure(f"after F11 the game window is not full screen: {sway.windows(program.process.pid)}")
        expect_enlarged(lambda: sway.screenshot(0, 0, 1280, 1024), backdrop.crop(0, 0, 632, 453))
        sway.keys("F11")
        window(GAME, 632, 453)
        if not within(5, lambda: only_hamster(sway.screenshot(*window(GAME, 632, 453)), backdrop)):
            raise Failure("back from full screen, the game window does not show the backdrop with one hamster on it")
        # The compositor's own full screen shows the same; F11 gives the window back from it too.
        sway.msg('[title="^Erschiess den Hamster"]', "fullscreen", "enable")
        if not within(10, lambda: sway.windows(program.process.pid).get(GAME, ())[:4] == (0, 0, 1280, 1024)):
            raise Failure(f"sway's full screen did not take the game window: {sway.windows(program.process.pid)}")
        expect_enlarged(lambda: sway.screenshot(0, 0, 1280, 1024), backdrop.crop(0, 0, 632, 453))
        sway.keys("F11")
        window(GAME, 632, 453)
        sway.close("^Erschiess den Hamster")
        window(RESULTS, 348, 230)
        sway.keys("Return")
        gone(RESULTS)
        window(START, 367, 255)
        sway.close("^Flitzquast Startdialog$")
        code = program.exit_code()
        if code != 0:
            raise Failure(f"the program on Wayland ended with exit code {code}")
    finally:
        sway.stop()


def on_wayland_desktop(kind, scale):
    def steps(screen, program, resources, audio_file):
        reference = start_dialog_on_x11(screen, program)
        problems = wayland_desktop.play(program, on_wayland(os.environ), resources, reference, kind, scale)
        if problems:
            raise Failure(f"on {kind} at scale {scale}: " + "; ".join(problems))
    return steps


def main():
    scenario, path, resources = sys.argv[1:4]
    # A time limit's TERM still stops what was started here (the program, a compositor).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    # What the desktop publishes before the program starts.
    steps, desktop = {"dialogs": (dialogs, None), "play": (play, None), "scaled": (scaled, None),
                      "crowded": (crowded, "Xft.dpi:\t192\n"), "wayland": (wayland, None),
                      "weston": (on_wayland_desktop("weston", 1), None),
                      "weston_scaled": (on_wayland_desktop("weston", 2), None),
                      "mutter": (on_wayland_desktop("mutter", 1), None),
                      "mutter_scaled": (on_wayland_desktop("mutter", 2), None),
                      "kwin": (on_wayland_desktop("kwin_wayland", 1), None),
                      "kwin_scaled": (on_wayland_desktop("kwin_wayland", 2), None),
                      "desktop": (composited, None),
                      "full_screen_key": (full_screen("key"), None), "full_screen_wm": (full_screen("wm"), None)}[scenario]
    screen = gx.Screen()
    if desktop:
        screen.set_resources(desktop)
    audio_dir = tempfile.mkdtemp()
    audio_file = os.path.join(audio_dir, "output.raw")
    program = Program(screen, path, audio_file)
    try:
        steps(screen, program, resources, audio_file)
        code = program.exit_code()
        if code != 0:
            raise Failure(f"the program ended with exit code {code}")
    except Unavailable as reason:
        print(f"SKIP ({scenario}): {reason}")
        return 77
    except Failure as failure:
        print(f"FAIL ({scenario}): {failure}", file=sys.stderr)
        print("--- program output:", program.output(), sep="\n", file=sys.stderr)
        return 1
    finally:
        program.stop()
        subprocess.run(["rm", "-rf", audio_dir])
    print(f"PASS ({scenario})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
