"""Driving programs on an X display as a user would: finding their windows,
reading the screen, clicking, typing, answering message boxes, closing through
the window manager, and reading the simulated pager's command log.

Every external helper (xdotool, xprop, xwininfo, ImageMagick) runs under a
timeout, and every wait is a poll with a deadline.
"""

import difflib
import subprocess
import time

# How long to wait for the program before calling it a failure. Generous: a
# sanitizer build on a busy machine is many times slower, and a wait that is
# met ends at once.
PATIENCE = 60.0


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class Failure(Exception):
    pass


def run(*cmd, timeout=30, check=True):
    """Runs a helper program; every call is bounded by a timeout."""
    try:
        return subprocess.run(cmd, capture_output=True, timeout=timeout, check=check)
    except subprocess.CalledProcessError as e:
        raise Failure(f"{' '.join(cmd)} failed: {e.stderr.decode(errors='replace').strip()}") from e
    except subprocess.TimeoutExpired as e:
        raise Failure(f"{' '.join(cmd)} did not finish within {timeout} s") from e


def wait_for(what, probe, timeout=PATIENCE, interval=0.05):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


# ---- the X display --------------------------------------------------------

def visible_windows(pid):
    found = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False)
    return [int(w) for w in found.stdout.split()]


def window_property(wid, name):
    """The value text of one property as xprop prints it, or None when unset."""
    out = run("xprop", "-id", str(wid), name, check=False).stdout.decode(errors="replace").strip()
    return out.split(" = ", 1)[1] if " = " in out else None


def window_name(wid):
    value = window_property(wid, "_NET_WM_NAME")
    if value is None or len(value) < 2:
        return None
    return value[1:-1].replace('\\"', '"').replace("\\\\", "\\")


def client_geometry(wid):
    """Absolute position and size of a window's client area."""
    out = run("xwininfo", "-id", str(wid)).stdout.decode()
    fields = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def frame_extents(wid):
    """left, right, top, bottom of the window manager's frame, or None."""
    value = window_property(wid, "_NET_FRAME_EXTENTS")
    return tuple(int(v) for v in value.split(",")) if value else None


def active_window():
    out = run("xdotool", "getactivewindow", check=False).stdout.split()
    return int(out[0]) if out else None


def activate(wid):
    run("xdotool", "windowactivate", str(wid), check=False)
    wait_for(f"window {wid} to become active", lambda: active_window() == wid)


def grab(x, y, w, h):
    """The screen's pixels in a rectangle, as raw RGB bytes."""
    return run("/usr/bin/import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage",
               "-depth", "8", "rgb:-").stdout


def save_png(pixels, w, h, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["/usr/bin/convert", "-size", f"{w}x{h}", "-depth", "8", "rgb:-", str(path)],
                   input=pixels, check=True, timeout=30)


def park_pointer():
    # Off the window, so that no control under the pointer is drawn highlighted.
    run("xdotool", "mousemove", "0", "0")


def press_keys(*keys):
    run("xdotool", "key", "--delay", "30", *keys)


_keys_given = set()


def map_keysyms(text):
    """Gives every character of `text` that the keyboard map lacks a key of its
    own. xdotool would otherwise map such a character to a spare key for the
    moment of the key press only, and a program that reads the press after
    the map is restored (a slow sanitizer build) loses the character."""
    missing = sorted({c for c in text if ord(c) > 0x7E} - _keys_given)
    if not missing:
        return
    keymap = run("xmodmap", "-pke").stdout.decode()
    spare = [line.split()[1] for line in keymap.splitlines() if line.split()[2:] == ["="]]
    spare = [k for k in spare if int(k) > 8]  # keycode 8 is no real key
    if len(missing) > len(spare):
        raise Failure(f"no spare keys left for {missing}")
    for char, keycode in zip(missing, spare):
        run("xmodmap", "-e", f"keycode {keycode} = U{ord(char):04X}")
        _keys_given.add(char)


def type_text(text):
    map_keysyms(text)
    run("xdotool", "type", "--delay", "40", "--", text, timeout=PATIENCE)


# ---- programs on the display ----------------------------------------------

class Window:
    """A process with one main window on the display."""

    def __init__(self, argv, env, logdir, name, registry):
        self.name = name
        self.stdout = open(logdir / f"{name}.out", "w+b")
        self.process = subprocess.Popen(argv, env=env, stdout=self.stdout, stderr=subprocess.STDOUT)
        registry.append(self)  # killed at the end of the case, whatever happens
        self.wid = wait_for(f"the window of {name}", self._first_window)
        self.x, self.y, self.width, self.height = client_geometry(self.wid)

    def _still_running(self, before):
        """Fails when the process has ended before doing what a wait awaits."""
        if self.process.poll() is not None:
            raise Failure(f"{self.name} ended with exit code {self.process.returncode} before "
                          f"{before}:\n{self.output()}")

    def _first_window(self):
        self._still_running("showing a window")
        windows = visible_windows(self.process.pid)
        return windows[0] if windows else None

    def output(self):
        self.stdout.flush()
        self.stdout.seek(0)
        return self.stdout.read().decode(errors="replace")

    def wait_for_line(self, line, what):
        """Waits until the process has printed `line` on a line of its own."""
        def printed():
            if line in self.output().splitlines():
                return True
            self._still_running(f'printing "{line}"')
            return False
        wait_for(what, printed)

    def refresh_geometry(self):
        self.x, self.y, self.width, self.height = client_geometry(self.wid)

    def grab(self, rect):
        x, y, w, h = rect
        return grab(self.x + x, self.y + y, w, h)

    def click(self, rect):
        x, y = centre(rect)
        run("xdotool", "mousemove", str(self.x + x), str(self.y + y), "click", "1")
        park_pointer()

    def other_windows(self):
        return [w for w in visible_windows(self.process.pid) if w != self.wid]

    def close_with_alt_f4(self, timeout=PATIENCE):
        """Closes the window as a user would; returns the exit code. On a busy
        display the window manager can miss a synthetic key press, so while
        the window still shows, Alt+F4 is pressed again every ten seconds, as
        a user would."""
        deadline = time.monotonic() + timeout
        activate(self.wid)
        press_keys("alt+F4")
        while True:
            try:
                return self.process.wait(timeout=max(0.1, min(10.0, deadline - time.monotonic())))
            except subprocess.TimeoutExpired as e:
                if time.monotonic() >= deadline:
                    raise Failure(f"{self.name} still runs {timeout} s after Alt+F4") from e
            if self.wid in visible_windows(self.process.pid):
                activate(self.wid)
                press_keys("alt+F4")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def complete_lines(path):
    """The complete lines of a file that another process appends to."""
    try:
        text = path.read_bytes().decode("ascii")
    except FileNotFoundError:
        return []
    return text.split("\n")[:-1]


class CommandLog:
    """The simulated pager's log of received commands, read in segments."""

    def __init__(self, path):
        self.path = path
        self.taken = 0

    def lines(self):
        return complete_lines(self.path)

    def expect_next(self, expected, what):
        """The commands received since the last segment are exactly `expected`."""
        wait_for(f"{what}: {len(expected)} commands", lambda: len(self.lines()) >= self.taken + len(expected))
        seen = self.lines()[self.taken:]
        if seen != expected:
            diff = "\n".join(difflib.unified_diff(expected, seen, "expected", "received", lineterm=""))
            raise Failure(f"{what}: the pager received other commands than expected\n{diff}")
        self.taken += len(seen)

    def expect_quiet(self, what):
        extra = self.lines()[self.taken:]
        if extra:
            raise Failure(f"{what}: unexpected commands {extra}")


def logged(command):
    """A command as the simulated pager logs it: bytes below 0x20, from 0x7F up
    and the backslash as \\xHH."""
    data = command.encode("cp1252") if isinstance(command, str) else command
    return "".join(f"\\x{b:02X}" if b < 0x20 or b >= 0x7F or b == 0x5C else chr(b) for b in data)


def answer_box(window, title):
    """Waits for the program's message box titled `title` and presses Return on it."""
    def box():
        for wid in window.other_windows():
            name = window_name(wid)
            if name in ("Erfolg", "Fehler", "Hinweis"):
                return wid, name
        return None
    wid, name = wait_for(f'the box "{title}"', box)
    if name != title:
        raise Failure(f'expected the box "{title}", the program showed "{name}"')
    activate(wid)
    press_keys("Return")
    wait_for(f'the box "{title}" to close', lambda: wid not in visible_windows(window.process.pid))


def no_box_shows(window, what):
    """No further window of the program is showing. A box that the program is
    still about to show is modal: the test's next click waits behind it, and
    answer_box then names it."""
    others = window.other_windows()
    if others:
        raise Failure(f"{what}: the program showed a box \"{window_name(others[0])}\"")
