"""A Wayland compositor running in a window of the X session (weston's X11
backend, mutter --nested): what the player sees in that window, and the
player's pointer and keyboard through it."""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import Xatom

import game_x as gx
from game_x import Failure, within
from sway import Unavailable

# Each compositor's command: the socket name, the output's size and scale.
COMMANDS = {
    "weston": lambda socket, width, height, scale, folder: (
        ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={width}", f"--height={height}",
         f"--scale={scale}", f"--socket={socket}", "--idle-time=0", f"--config={os.path.join(folder, 'weston.ini')}"], {}),
    "mutter": lambda socket, width, height, scale, folder: (
        ["dbus-run-session", "--", "mutter", "--nested", "--wayland", "--no-x11", "--wayland-display", socket],
        {"MUTTER_DEBUG_DUMMY_MODE_SPECS": f"{width * scale}x{height * scale}", "MUTTER_DEBUG_DUMMY_MONITOR_SCALES": str(scale)}),
    "kwin_wayland": lambda socket, width, height, scale, folder: (
        ["dbus-run-session", "--", "kwin_wayland", "--x11-display", os.environ["DISPLAY"], f"--socket={socket}",
         f"--width={width}", f"--height={height}", f"--scale={scale}", "--no-lockscreen"], {}),
}
# No panel: nothing the pointer could start by accident, nothing that changes by itself.
WESTON_CONFIG = """[shell]
panel-position=none
locking=false
"""


def write_kwin_outputs(home, width, height, scale):
    """KWin 6 takes an output's scale from its own settings, as a desktop at
    that scale has them, and gives a new output the scale its size suggests
    (1 for a window of the X session), whatever --scale says."""
    output = {"connectorName": "X11-0", "mode": {"width": width * scale, "height": height * scale, "refreshRate": 60000},
              "scale": scale, "transform": "Normal", "overscan": 0, "rgbRange": "Automatic", "vrrPolicy": "Never"}
    setup = {"lidClosed": False, "outputs": [{"enabled": True, "outputIndex": 0, "position": {"x": 0, "y": 0},
                                              "priority": 0}]}
    os.makedirs(os.path.join(home, ".config"), exist_ok=True)
    with open(os.path.join(home, ".config", "kwinoutputconfig.json"), "w") as config:
        json.dump([{"name": "outputs", "data": [output]}, {"name": "setups", "data": [setup]}], config)


class Nested:
    def __init__(self, screen, kind, width, height, scale=1):
        if not shutil.which(kind) or not shutil.which("dbus-run-session"):
            raise Unavailable(f"{kind} or dbus-run-session is not installed")
        self.screen, self.kind, self.scale = screen, kind, scale
        self.dir = tempfile.mkdtemp()
        command, extra = COMMANDS[kind]("wayland-flitz", width, height, scale, self.dir)
        self.runtime = os.path.join(self.dir, "run")
        os.mkdir(self.runtime, 0o700)
        before = set(self.screen.root.get_full_property(self.screen.client_list, Xatom.WINDOW).value)
        self.log = open(os.path.join(self.dir, "compositor.log"), "w+")
        with open(os.path.join(self.dir, "weston.ini"), "w") as config:
            config.write(WESTON_CONFIG)
        if kind == "kwin_wayland":
            write_kwin_outputs(self.dir, width, height, scale)
        env = dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.runtime, **extra)
        env.pop("WAYLAND_DISPLAY", None)
        try:
            # A group of its own: dbus-run-session leaves its child running, and
            # weston its helpers.
            self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT, cwd=self.dir,
                                            start_new_session=True)
        except OSError as error:
            self.log.close()
            shutil.rmtree(self.dir, ignore_errors=True)
            raise Unavailable(f"{kind} cannot start: {error}") from None
        self.env = {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": "wayland-flitz"}

        def ready():
            if self.process.poll() is not None:
                self._unavailable(f"{kind} ended at once")
            clients = self.screen.root.get_full_property(self.screen.client_list, Xatom.WINDOW)
            new = [w for w in clients.value if w not in before] if clients else []
            if not new or not os.path.exists(os.path.join(self.runtime, "wayland-flitz")):
                return None
            return self.screen.d.create_resource_object("window", new[0])

        self.window = within(20, ready, interval=0.1)
        if not self.window:
            self._unavailable(f"{kind} did not start nested")
        # A compositor whose window appeared under the pointer may take no
        # motion until the pointer enters the window; its cursor is best
        # where no window of the program goes.
        gx.xdotool("mousemove", 0, 0)
        self.park_pointer()
        # The desktop before any window of the program: what a window covers.
        self.empty = within(10, self._settled, interval=0.1)

    def _unavailable(self, what):
        self.log.seek(0)
        tail = self.log.read().strip().splitlines()[-3:]
        self.stop()
        raise Unavailable(what + ": " + " | ".join(tail))

    def client_env(self, env):
        """env for a program that shows its windows here."""
        env = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(self.env)
        return env

    def shot(self):
        return self.screen.screenshot(self.window)

    def _settled(self):
        first = self.shot()
        time.sleep(0.2)   # longer than a frame: an animation shows
        second = self.shot()
        return second if first.rgb == second.rgb else None

    def settled(self, seconds=5):
        """The output once two screenshots a moment apart agree."""
        shot = within(seconds, self._settled, interval=0.2)
        if not shot:
            raise Failure(f"{self.kind}'s output did not settle within {seconds} s")
        return shot

    def point(self, x, y):
        """The pointer to output pixel (x, y), once the compositor has seen it
        there: a nested compositor can miss a single motion."""
        gx.xdotool("mousemove", "--window", self.window.id, x + 1, y, "sleep", 0.05,
                   "mousemove", "--window", self.window.id, x, y, "sleep", 0.1)

    def click(self, x, y):
        self.point(x, y)
        gx.xdotool("mousedown", 1, "sleep", gx.PRESS_SECONDS, "mouseup", 1)

    def key(self, name):
        gx.xdotool("mousemove", "--window", self.window.id, 0, 0)   # keys go to the compositor's window
        gx.key(name)

    def park_pointer(self):
        """Out of every window of the program, where a compositor's cursor spoils no screenshot."""
        self.point(self.window.get_geometry().width - 2, 0)

    def stop(self):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.process.pid, sig)
            except ProcessLookupError:
                break   # the whole group is gone
            try:
                self.process.wait(5)
                time.sleep(0.2)   # the rest of the group, after its leader
            except subprocess.TimeoutExpired:
                continue
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def find(shot, picture):
    """(x, y) where picture lies in shot pixel for pixel, or None."""
    row = picture.rgb[:picture.width * 3]
    stride = shot.width * 3
    for y in range(shot.height - picture.height + 1):
        line = shot.rgb[y * stride:(y + 1) * stride]
        at = line.find(row)
        while at >= 0:
            if at % 3 == 0 and shot.crop(at // 3, y, picture.width, picture.height).rgb == picture.rgb:
                return at // 3, y
            at = line.find(row, at + 1)
    return None
