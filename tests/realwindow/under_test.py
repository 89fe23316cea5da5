"""The program under test, run from an empty working directory of its own
(no music there), its output in one log, its windows as a Screen of
game_x shows them."""

import os
import subprocess
import tempfile
import time

import Xlib.error

from game_x import Failure, within


class Program:
    def __init__(self, path, screen=None):
        self.path, self.screen = path, screen
        self.workdir = tempfile.mkdtemp()
        self.log = open(os.path.join(self.workdir, "output"), "w+")
        self.process = None

    def start(self, env):
        """Starts the program, or once it has ended starts it again; one log for both."""
        self.process = subprocess.Popen([self.path], cwd=self.workdir, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def shown(self):
        return self.screen.shown_windows(self.process.pid)

    def window(self, title, seconds=15):
        found = within(seconds, lambda: self.shown().get(title))
        if not found:
            raise Failure(f"no window '{title}' within {seconds} s; shown: {sorted(self.shown())}")
        self.settled(found)
        return found

    def settled(self, window, still=0.15, seconds=2):
        """Waits, as a person does before reaching for a new window, until it
        has stood still a moment: window managers frame, move and take input
        for it some tens of milliseconds after it shows (KWin 6 tells its
        frame late, mutter 48 takes clicks on a new frame about 20 ms late)."""
        if self.screen is None:
            return
        deadline = time.monotonic() + seconds
        last, since = None, time.monotonic()
        while time.monotonic() < deadline:
            try:
                now = self.screen.geometry(window)
            except Xlib.error.XError:
                return   # gone again: whoever waits for it says so
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= still:
                return
            time.sleep(0.02)

    def gone(self, title, seconds=10):
        if not within(seconds, lambda: title not in self.shown()):
            raise Failure(f"'{title}' is still shown after {seconds} s")

    def exit_code(self, seconds=15):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {seconds} s") from None

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def stop(self):
        """Ends the program if it still runs and removes its directory; returns its output."""
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        output = self.output()
        subprocess.run(["rm", "-rf", self.workdir])
        return output
