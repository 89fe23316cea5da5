"""A private sway on its headless backend, and what a test does there:
the tree of windows, screenshots (grim), keys (wtype), close requests.

sway refuses to run as root; as root it runs as `nobody` (setpriv), and
the test's own clients still reach it, root passing every permission."""

import json
import os
import shutil
import subprocess
import tempfile

from game_x import Failure, Image, within


class Unavailable(Exception):
    """What the machine lacks for the test: a reason to skip, not a failure."""


CONFIG = """output HEADLESS-1 resolution {width}x{height} position 0 0
xwayland disable
default_border normal
"""


class Sway:
    def __init__(self, width=1280, height=800):
        for tool in ("sway", "swaymsg", "grim", "wtype"):
            if not shutil.which(tool):
                raise Unavailable(f"{tool} is not installed")
        as_user = []
        if os.geteuid() == 0:
            if not shutil.which("setpriv"):
                raise Unavailable("running as root, and no setpriv to start sway as another user")
            as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        self.width, self.height = width, height
        self.dir = tempfile.mkdtemp()
        os.chmod(self.dir, 0o755)
        self.runtime = os.path.join(self.dir, "run")
        os.mkdir(self.runtime, 0o700)
        if as_user:
            shutil.chown(self.runtime, "nobody", "nogroup")
        config = os.path.join(self.dir, "config")
        with open(config, "w") as f:
            f.write(CONFIG.format(width=width, height=height))
        os.chmod(config, 0o644)
        self.log = open(os.path.join(self.dir, "sway.log"), "w+")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self.process = subprocess.Popen([*as_user, "sway", "-c", config], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, cwd=self.dir)
        if not within(10, self._ready, interval=0.05):
            self.log.seek(0)
            tail = self.log.read().strip().splitlines()[-3:]
            self.stop()
            raise Unavailable("sway did not start: " + " | ".join(tail))

    def _ready(self):
        if self.process.poll() is not None:
            return None
        names = os.listdir(self.runtime) if os.access(self.runtime, os.R_OK) else []
        display = next((n for n in names if n.startswith("wayland-") and not n.endswith(".lock")), None)
        socket = next((n for n in names if n.startswith("sway-ipc")), None)
        if not display or not socket:
            return None
        self.env = {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": display,
                    "SWAYSOCK": os.path.join(self.runtime, socket)}
        return self.msg("-t", "get_version", check=False) is not None

    def client_env(self):
        """The environment of a program that shows its windows here."""
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env.update(self.env)
        return env

    def msg(self, *arguments, check=True):
        done = subprocess.run(["swaymsg", "-r", *arguments], env=self.client_env(), capture_output=True, text=True)
        if done.returncode != 0:
            if check:
                raise Failure(f"swaymsg {' '.join(arguments)}: {done.stderr.strip() or done.stdout.strip()}")
            return None
        return json.loads(done.stdout) if done.stdout.strip() else {}

    def windows(self, pid):
        """{title: (client area x, y, width, height, floating)} of the process's windows."""
        found = {}

        def walk(node, floating):
            if node.get("pid") == pid:
                rect, inner = node["rect"], node["window_rect"]
                found[node.get("name") or ""] = (rect["x"] + inner["x"], rect["y"] + inner["y"],
                                                 inner["width"], inner["height"], floating)
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)

        walk(self.msg("-t", "get_tree"), False)
        return found

    def screenshot(self, x, y, width, height):
        raw = subprocess.run(["grim", "-t", "ppm", "-g", f"{x},{y} {width}x{height}", "-"],
                             env=self.client_env(), check=True, capture_output=True).stdout
        # P6, width, height, maximum, then the pixels
        fields, at = [], 0
        while len(fields) < 4:
            while raw[at:at + 1].isspace():
                at += 1
            start = at
            while not raw[at:at + 1].isspace():
                at += 1
            fields.append(raw[start:at])
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure(f"grim wrote no 8-bit PPM: {fields}")
        return Image(int(fields[1]), int(fields[2]), raw[at + 1:])

    def keys(self, *names, first_pause_ms=600, pause_ms=150):
        """One virtual keyboard for all keys ("Tab", "shift+Tab"): it exists
        only while wtype runs, and a program needs a moment to take it in."""
        arguments = ["-s", str(first_pause_ms)]
        for name in names:
            *modifiers, key = name.split("+")
            for modifier in modifiers:
                arguments += ["-M", modifier]
            arguments += ["-k", key]
            for modifier in modifiers:
                arguments += ["-m", modifier]
            arguments += ["-s", str(pause_ms)]
        subprocess.run(["wtype", *arguments], env=self.client_env(), check=True)

    def close(self, title):
        """What a window's close box sends (the title as a regular expression)."""
        self.msg(f'[title="{title}"]', "kill")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)
