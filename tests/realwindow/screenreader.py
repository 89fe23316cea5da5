"""The game as a screen reader meets it, on a session bus with the
accessibility bus.

  tree PROGRAM  the program starts before accessibility is switched on and
                must appear once it is; pyatspi reads the start dialog's
                tree, tabs through it, sets values and presses buttons
  orca PROGRAM  Orca reads the dialogs and a short game aloud; what it said
                is read back from its debug file
"""

import os
import re
import socket
import subprocess
import sys
import threading
import time
import tty

import under_test
from game_x import Failure, Screen, within, xdotool

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

APP = "Der Flitzquast"
START_DIALOG = "Flitzquast Startdialog"
GAME_WINDOW = "Erschiess den Hamster ..."

# Roles are compared as what they are, never by their names: at-spi2's
# names for them change between releases ("push button", later "button").
DIALOG, ALERT, PANEL, LABEL = pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_PANEL, pyatspi.ROLE_LABEL
SPIN, SLIDER, BUTTON = pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PUSH_BUTTON

# (role, name, children) as the start dialog shows them; the edit and the
# slider have no names of their own: their labels name them.
START_TREE = (DIALOG, START_DIALOG, [
    (PANEL, "", [
        (LABEL, "Anzahl der Schuesse", []),
        (LABEL, "Geschwindigkeit", []),
        (SPIN, "", []),
        (SLIDER, "", []),
        (PANEL, "", []),
    ]),
    (BUTTON, "Beenden", []),
    (BUTTON, "Start", []),
    (BUTTON, "Info", []),
])


def role_text(role):
    """The role for a message: pyatspi's constant's name, the same everywhere."""
    return str(pyatspi.role.Role(int(role))).removeprefix("ROLE_").lower().replace("_", " ")


def pump(seconds, probe):
    """Runs pyatspi's event delivery until probe() is true or time is up."""
    context = GLib.MainContext.default()

    def step():
        while context.iteration(False):
            pass
        return probe()
    return within(seconds, step)


def enable_accessibility():
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)


class Program(under_test.Program):
    def __init__(self, path, screen=None):
        super().__init__(path, screen)
        self.start(dict(os.environ, SDL_AUDIODRIVER="dummy"))

    def application(self, seconds=15):
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                try:
                    if child and child.name == APP and child.get_process_id() == self.process.pid:
                        return child
                except GLib.Error:
                    continue
            return None
        found = pump(seconds, find)
        if not found:
            raise Failure(f"'{APP}' is not on the accessibility bus within {seconds} s")
        return found

    def stop(self):
        output = super().stop()
        if output:
            print("program output:\n" + output)
        return output

    def processor_ticks(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])   # utime, stime


def window_of(app, role, name=None):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child.getRole() == role and (name is None or child.name == name):
            return child
    return None


def check_tree(node, expected, parent, index, path=""):
    """Every node's role, name and children as expected, and each child's
    parent and index in it pointing back where it was found."""
    role, name, children = expected
    where = f"{path}/{role_text(node.getRole())} '{node.name}'"
    if (node.getRole(), node.name) != (role, name):
        raise Failure(f"{where}: expected {role_text(role)} '{name}'")
    if node.parent != parent or node.getIndexInParent() != index:
        raise Failure(f"{where}: parent {node.parent and node.parent.name!r}, index {node.getIndexInParent()}; "
                      f"found as child {index} of {parent.name!r}")
    if node.childCount != len(children):
        got = [(role_text(node.getChildAtIndex(i).getRole()), node.getChildAtIndex(i).name) for i in range(node.childCount)]
        raise Failure(f"{where}: children {got}, expected {[(role_text(r), n) for r, n, _ in children]}")
    for i, child in enumerate(children):
        check_tree(node.getChildAtIndex(i), child, node, i, where)


def find(node, role, name=None):
    if node.getRole() == role and (name is None or node.name == name):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), role, name)
        if found:
            return found
    return None


def label_of(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0)
    return None


def describe(node):
    label = label_of(node)
    return (node.getRole(), label.name if label else node.name)


def described(focus):
    role, name = focus
    return f"{role_text(role)} '{name}'"


def expect_value(node, current, minimum, maximum, seconds=5):
    def reads():
        value = node.queryValue()
        return (value.currentValue, value.minimumValue, value.maximumValue) == (current, minimum, maximum)
    if not pump(seconds, reads):
        value = node.queryValue()
        raise Failure(f"{described(describe(node))} holds {value.currentValue} in {value.minimumValue}..{value.maximumValue}, "
                      f"expected {current} in {minimum}..{maximum}")


def scenario_tree(path):
    program = Program(path)
    try:
        # Started first: the program must follow the switch turned on later.
        time.sleep(1)
        enable_accessibility()
        app = program.application()
        dialog = pump(10, lambda: window_of(app, DIALOG, START_DIALOG))
        if not dialog:
            raise Failure(f"the application shows no '{START_DIALOG}'")
        check_tree(dialog, START_TREE, app, 0)

        spin, slider = find(dialog, SPIN), find(dialog, SLIDER)
        for control, label in ((spin, "Anzahl der Schuesse"), (slider, "Geschwindigkeit")):
            named = label_of(control)
            if not named or named.name != label:
                raise Failure(f"{role_text(control.getRole())} is labelled by {named and named.name!r}, expected '{label}'")
        expect_value(spin, 10, 5, 35)
        expect_value(slider, 5, 0, 10)

        # Set from outside, as the user would: kept in range.
        spin.queryValue().currentValue = 20
        expect_value(spin, 20, 5, 35)
        spin.queryValue().currentValue = 99
        expect_value(spin, 35, 5, 35)
        slider.queryValue().currentValue = 7
        expect_value(slider, 7, 0, 10)
        if spin.queryText().getText(0, -1) != "35":
            raise Failure(f"the spin button shows '{spin.queryText().getText(0, -1)}' after its value became 35")

        focused = []
        listener = lambda event: event.detail1 and focused.append(describe(event.source))  # noqa: E731
        pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
        expected = [(SPIN, "Anzahl der Schuesse"), (BUTTON, "Beenden"), (BUTTON, "Start"), (BUTTON, "Info"),
                    (SLIDER, "Geschwindigkeit")]
        for want in expected:
            xdotool("key", "--delay", 0, "Tab")
            if not pump(5, lambda: focused and focused[-1] == want):
                raise Failure(f"after Tab the focus events name {[described(f) for f in focused]}, "
                              f"expected {described(want)} last")

        info = find(dialog, BUTTON, "Info")
        info.queryAction().doAction(0)
        box = pump(10, lambda: window_of(app, ALERT))
        if not box:
            raise Failure("pressing Info through its action opened no alert")
        text = find(box, LABEL)
        if not text or not text.name.startswith("Der Flitzquast"):
            raise Failure(f"the Info box reads {text and text.name!r}")
        if box.parent != app or box.getIndexInParent() != app.childCount - 1:
            raise Failure(f"the Info box is child {box.getIndexInParent()} of {box.parent and box.parent.name!r}")
        # A reader that follows the application's children hears of the box
        # going as of any window: the box is destroyed, not just hidden.
        removed = []
        box_at, box_path = box.getIndexInParent(), box.path
        pyatspi.Registry.registerEventListener(
            lambda event: event.source == app and removed.append((event.detail1, event.any_data.path)),
            "object:children-changed:remove")
        find(box, BUTTON, "OK").queryAction().doAction(0)
        if not pump(10, lambda: app.childCount == 1):
            raise Failure("the Info box is still there after pressing its OK")
        if not pump(5, lambda: (box_at, box_path) in removed):
            raise Failure(f"no children-changed:remove of the Info box ({box_at}, {box_path}); removed: {removed}")

        find(dialog, BUTTON, "Beenden").queryAction().doAction(0)
        code = program.exit_code()
        if code != 0:
            raise Failure(f"the program ended with {code} after Beenden")
    finally:
        program.stop()


class Skip(Exception):
    pass


def alone_with_orca(seconds=110):
    """Orca 43, 48 and 51 all refuse to start (saying so on their standard
    output, and ending) while another Orca of the same user runs anywhere
    on the machine: they look with pgrep, which sees through chroots. So the
    project's runs take turns through a lock held until this process ends
    (an abstract socket: one name for the whole machine, chroots included),
    then wait for any other Orca to end. Returns the lock."""
    lock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)

    def take():
        try:
            lock.bind("\0flitzquast-screenreader-orca")
            return True
        except OSError:
            return False
    if not within(seconds, take, interval=0.5):
        raise Skip(f"another run of this test kept its Orca running for {seconds} s")

    def others():
        found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.PIPE, text=True)
        return found.stdout.split()
    if not within(20, lambda: not others(), interval=0.5):
        raise Skip(f"another Orca of this user is running (pid {', '.join(others())}): a second would not start")
    return lock


class Orca:
    """Orca with a sound server of its own. Its debug file is a terminal:
    written to a file, the text would sit in a buffer of Orca's until it
    ends, or be lost if it ends badly."""

    def __init__(self):
        self.turn = alone_with_orca()
        self.sound = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "-L", "module-native-protocol-unix",
             "-L", "module-null-sink sink_name=s", "-L", "module-always-sink"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pulse = os.path.join(os.environ["XDG_RUNTIME_DIR"], "pulse", "native")
        if not within(10, lambda: os.path.exists(pulse)):
            raise Failure("the sound server did not start")
        self.master, self.terminal = os.openpty()
        tty.setraw(self.terminal)
        self.lock = threading.Lock()
        self.text = []
        threading.Thread(target=self.read, daemon=True).start()
        self.errors = open(os.path.join(os.environ["HOME"], "orca.errors"), "w+")
        self.process = subprocess.Popen(["orca", f"--debug-file={os.ttyname(self.terminal)}"],
                                        stdout=self.errors, stderr=subprocess.STDOUT)

    def written(self):
        """The end of what Orca wrote to its debug file and its own output."""
        with self.lock:
            debug = b"".join(self.text).decode("utf-8", errors="replace")
        self.errors.seek(0)
        return "\n".join(debug.splitlines()[-15:] + self.errors.read().splitlines()[-15:])

    def read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.text.append(chunk)

    def said(self):
        with self.lock:
            content = b"".join(self.text).decode("utf-8", errors="replace")
        # One entry per time stamp; a spoken text may run over several lines,
        # and a dictionary of voice settings may follow it, with or without a
        # space before it, itself holding dictionaries (Orca 48: the voice's
        # family).
        entries = re.split(r"\n(?=\d\d:\d\d:\d\d\.\d+ - )", content)
        spoken = (re.match(r"\S+ - SPEECH OUTPUT: '(.*?)'\s*(?:\{.*\})?\s*$", e, re.DOTALL) for e in entries)
        return [m.group(1) for m in spoken if m]

    def stop(self):
        # Orca 43 may not end on SIGTERM at all once a dialog has come back;
        # what it said is read as it writes it, so nothing is lost by a kill.
        for process, seconds in ((self.process, 5), (self.sound, 20)):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(seconds)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.turn.close()


# What each step must make a player hear, in this order: names, values and
# texts. How a role is worded ("push button", "button") and what joins a
# label to its number are Orca's and change between its releases; a
# phrase's spaces stand for any punctuation and spaces between its words.
SPOKEN = [
    ("the start dialog opening", [START_DIALOG]),
    ("Tab to the shots", ["Anzahl der Schuesse", "10"]),
    ("a step up", ["11"]),
    ("six steps down", ["5"]),
    # Also read as the dialog opens, unless a busy Orca is still starting then.
    ("Shift+Tab to the speed", ["Geschwindigkeit", "5"]),
    ("Tab back to the shots", ["Anzahl der Schuesse", "5"]),
    ("Tab to Beenden", ["Beenden"]),
    ("Tab to Start", ["Start"]),
    ("Tab to Info", ["Info"]),
    ("the Info box", ["Info über", "Ein kleines Schießspiel"]),
    ("back in the start dialog", [START_DIALOG]),
    ("the game window", [GAME_WINDOW]),
    # The title, its long text, the score.
    ("the results", ["Auswertung", "Hier nun die Auswertung der Treffer des frustrierten Studenten",
                     "Schüsse 5", "Treffer 0"]),
    ("back from the results", [START_DIALOG]),
]


def pattern(phrase):
    """The phrase's words in order, anything but letters and digits between them."""
    words = [re.escape(word) for word in re.findall(r"\w+", phrase)]
    return re.compile(r"(?<!\w)" + r"\W+".join(words) + r"(?!\w)")


def spoken_in_full(said):
    try:
        check_spoken(said)
        return True
    except Failure:
        return False


def check_spoken(said):
    text, at = " | ".join(said), 0
    for step, phrases in SPOKEN:
        for phrase in phrases:
            found = pattern(phrase).search(text, at)
            if not found:
                raise Failure(f"{step}: Orca did not say '{phrase}' after '{text[max(0, at - 60):at]}'")
            at = found.end()


def key(name, pause=0.6):
    xdotool("key", "--delay", 0, name)
    time.sleep(pause)


def scenario_orca(path):
    orca = Orca()
    program = None
    try:
        # Its first words ("Screen reader on." in English) say it is ready.
        if not within(30, lambda: orca.said(), interval=0.1):
            raise Failure(f"Orca did not start; it wrote:\n{orca.written()}")
        program = Program(path, Screen())

        def shown(title, seconds=10):
            window = program.window(title, seconds)
            time.sleep(2)   # for Orca to read it
            return window

        shown(START_DIALOG)
        # Idle with the screen reader on: the program waits, it does not poll.
        before = program.processor_ticks()
        time.sleep(5)
        idle = program.processor_ticks() - before
        print(f"processor ticks in 5 s idle with Orca running: {idle}")
        if idle > 1:
            raise Failure(f"the idle program used {idle} processor ticks in 5 s with Orca running")

        key("Tab")
        key("Up")
        for _ in range(6):
            key("Down", 0.3)
        time.sleep(0.5)
        key("shift+Tab")
        for _ in range(4):
            key("Tab")
        key("space")
        shown("Info über ...")
        key("Return")
        program.gone("Info über ...")
        time.sleep(1)
        key("shift+Tab")
        key("space")
        game = shown(GAME_WINDOW)
        for _ in range(5):
            xdotool("mousemove", "--window", game.id, 5, 5, "click", "--delay", 0, 1)
            time.sleep(0.3)
        shown("Auswertung ...", seconds=15)
        # A loaded machine slows Orca down most; what it has written shows how far it got.
        within(30, lambda: pattern("Treffer 0").search(" | ".join(orca.said())), interval=0.5)
        # Return closes the results (their OK is the default): the start dialog comes back.
        key("Return")
        program.gone("Auswertung ...")
        program.window(START_DIALOG)
        within(30, lambda: spoken_in_full(orca.said()), interval=0.5)
    finally:
        # Orca first: it writes out what it said as it ends, which it may
        # not manage while the program it talks to is going away.
        orca.stop()
        if program:
            program.stop()
        said = orca.said()
        if os.environ.get("FLITZ_ORCA_DEBUG"):
            # All of Orca's debug output, for finding out why it said what it did.
            with orca.lock, open(os.environ["FLITZ_ORCA_DEBUG"], "wb") as copy:
                copy.write(b"".join(orca.text))
        print("Orca said:")
        for line in said:
            print(f"  {line}")
    check_spoken(said)


def main():
    mode, path = sys.argv[1], sys.argv[2]
    try:
        {"tree": scenario_tree, "orca": scenario_orca}[mode](path)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    except Skip as skip:
        print(f"SKIP: {skip}")
        return 77
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
