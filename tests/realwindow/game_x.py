"""Looks at a running program's windows from outside: titles, client
geometry, pixels, the pointer's cursor image; sends close requests and
drives input through xdotool. Needs a window manager (_NET_CLIENT_LIST)."""

import subprocess
import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event


class Failure(Exception):
    pass


def within(seconds, probe, interval=0.02):
    """Calls probe until it returns something true, for at most `seconds`;
    returns that value, or None."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


class Image:
    """Raw RGB pixels, top row first."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise Failure(f"{width}x{height} image with {len(rgb)} bytes")
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def enlarged(self, scale):
        """Each pixel a scale x scale block."""
        rows = []
        for y in range(self.height):
            row = self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
            wide = b"".join(row[i:i + 3] * scale for i in range(0, len(row), 3))
            rows.extend([wide] * scale)
        return Image(self.width * scale, self.height * scale, b"".join(rows))

    def crop(self, left, top, width, height):
        rows = (self.rgb[((top + y) * self.width + left) * 3:((top + y) * self.width + left + width) * 3]
                for y in range(height))
        return Image(width, height, b"".join(rows))


def read_picture(path):
    """Any picture ImageMagick reads, as RGB."""
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"],
                          check=True, capture_output=True, text=True).stdout.split()
    rgb = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return Image(int(size[0]), int(size[1]), rgb)


def composite(backdrop, left, top, mask, sprite, rows):
    """What AND with the mask, then XOR with the sprite, leaves on the
    backdrop's rectangle at (left, top), `rows` rows high."""
    out = bytearray(backdrop.crop(left, top, mask.width, rows).rgb)
    for i in range(mask.width * rows * 3):
        out[i] = (out[i] & mask.rgb[i]) ^ sprite.rgb[i]
    return Image(mask.width, rows, out)


def first_difference(got, expected):
    """(x, y, got pixel, expected pixel) of the first differing pixel, or None."""
    for y in range(expected.height):
        for x in range(expected.width):
            if got.pixel(x, y) != expected.pixel(x, y):
                return x, y, got.pixel(x, y), expected.pixel(x, y)
    return None


class Screen:
    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.width = self.d.screen().width_in_pixels
        self.height = self.d.screen().height_in_pixels
        self.d.xfixes_query_version()
        atom = self.d.intern_atom
        self.client_list = atom("_NET_CLIENT_LIST")
        self.wm_pid = atom("_NET_WM_PID")
        self.wm_name = atom("_NET_WM_NAME")
        self.utf8 = atom("UTF8_STRING")
        self.protocols = atom("WM_PROTOCOLS")
        self.delete_window = atom("WM_DELETE_WINDOW")
        self.stacking = atom("_NET_CLIENT_LIST_STACKING")
        self.window_type = atom("_NET_WM_WINDOW_TYPE")
        self.state = atom("_NET_WM_STATE")
        self.active_window = atom("_NET_ACTIVE_WINDOW")
        self.allowed = atom("_NET_WM_ALLOWED_ACTIONS")
        self.frame_extents = atom("_NET_FRAME_EXTENTS")

    def shown_windows(self, pid):
        """{title: window} of the process's managed, viewable windows."""
        found = {}
        clients = self.root.get_full_property(self.client_list, Xatom.WINDOW)
        for wid in clients.value if clients else []:
            window = self.d.create_resource_object("window", wid)
            try:
                owner = window.get_full_property(self.wm_pid, Xatom.CARDINAL)
                if not owner or owner.value[0] != pid:
                    continue
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                # Compared as text: xdotool's search never matches umlauts.
                name = window.get_full_property(self.wm_name, self.utf8)
                found[name.value.decode("utf-8") if name else ""] = window
            except error.XError:
                continue  # gone meanwhile
        return found

    def atom_names(self, window, prop):
        value = window.get_full_property(prop, Xatom.ATOM)
        return [self.d.get_atom_name(a) for a in value.value] if value else []

    def role(self, window):
        """What the desktop is told of a window: (transient-for id or None,
        window types, states)."""
        owner = window.get_wm_transient_for()
        return (owner.id if owner else None, self.atom_names(window, self.window_type),
                set(self.atom_names(window, self.state)))

    def window_manager(self):
        """The running window manager's name in lower case, first word."""
        check = self.root.get_full_property(self.d.intern_atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW)
        name = self.d.create_resource_object("window", check.value[0]).get_full_property(self.wm_name, self.utf8)
        return name.value.decode().split()[0].lower() if name else ""

    def allowed_actions(self, window):
        """What the window manager offers for a window: MOVE, CLOSE, ..."""
        prefix = "_NET_WM_ACTION_"
        return {name[len(prefix):] for name in self.atom_names(window, self.allowed)}

    def active(self):
        """The window manager's active window's id, or None."""
        value = self.root.get_full_property(self.active_window, Xatom.WINDOW)
        return value.value[0] if value and len(value.value) else None

    def above(self, upper, lower):
        """Whether the window manager stacks `upper` above `lower`."""
        order = self.root.get_full_property(self.stacking, Xatom.WINDOW).value
        return list(order).index(upper.id) > list(order).index(lower.id)

    def other_client(self, title):
        """A window of another program (this one), mapped."""
        s = self.d.screen()
        window = self.root.create_window(10, 10, 200, 100, 0, s.root_depth, X.InputOutput, X.CopyFromParent,
                                         background_pixel=s.white_pixel)
        window.set_wm_name(title)
        window.change_property(self.wm_name, self.utf8, 8, title.encode())
        window.map()
        self.d.flush()
        return window

    def frame(self, window):
        """The window manager's frame around a window: (left, right, top, bottom), zeros without one."""
        value = window.get_full_property(self.frame_extents, Xatom.CARDINAL)
        return tuple(value.value) if value and len(value.value) == 4 else (0, 0, 0, 0)

    def outer(self, window):
        """(left, top, width, height) of the window on the screen, frame included."""
        left, top, width, height = self.geometry(window)
        fl, fr, ft, fb = self.frame(window)
        return left - fl, top - ft, width + fl + fr, height + ft + fb

    def geometry(self, window):
        """(left, top, width, height) of the client area on the screen."""
        g = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        return origin.x, origin.y, g.width, g.height

    def screenshot(self, window, left=0, top=0, width=None, height=None):
        if width is None:
            g = window.get_geometry()
            width, height = g.width, g.height
        raw = window.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data
        if len(raw) != width * height * 4:
            raise Failure(f"unexpected screenshot format: {len(raw)} bytes for {width}x{height}")
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return Image(width, height, rgb)

    def set_resources(self, text):
        """The X resources a desktop publishes; a program reads them as it connects."""
        self.root.change_property(self.d.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8, text.encode())
        self.d.sync()

    def cursor(self):
        """The cursor shown at the pointer: (width, height, hot x, hot y, ARGB values)."""
        c = self.d.xfixes_get_cursor_image(self.root)
        return c.width, c.height, c.xhot, c.yhot, list(c.cursor_image)

    def request_close(self, window):
        """What a window manager's close box sends."""
        data = (32, [self.delete_window, X.CurrentTime, 0, 0, 0])
        window.send_event(event.ClientMessage(window=window, client_type=self.protocols, data=data))
        self.d.flush()


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


# As long as a person holds the button: SDL 3 under a window manager that
# grabs the button (openbox, icewm) reports a press and release less than a
# millisecond apart twice.
PRESS_SECONDS = 0.03


def click(window, x, y):
    xdotool("mousemove", "--window", window.id, x, y, "mousedown", 1, "sleep", PRESS_SECONDS, "mouseup", 1)


def activate(window):
    """As a taskbar or Alt+Tab does: a _NET_ACTIVE_WINDOW request."""
    xdotool("windowactivate", window.id)


def key(name):
    xdotool("key", "--delay", 0, name)
