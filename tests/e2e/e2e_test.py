#!/usr/bin/env python3
"""The built program as a user meets it.

Each case starts build/telvanor on a desktop of its own (tests/e2e/with-desktop:
Xvfb and openbox) with the simulated pager loaded through LD_PRELOAD, drives it
with xdotool at the window's fixed control positions, answers its boxes with
the keyboard, closes it through the window manager, and checks the commands
the simulated pager received (TELVANOR_SIM_LOG) byte for byte.

What the window shows is read from the screen: a crop of the program's window
is compared pixel for pixel with the same crop of e2e_reference, the real main
window put into the expected state by the test's own code (see
reference_window.cpp). Both run on the same display, with the same fonts,
theme and decoration, so a match is exact; on a mismatch both crops are saved
as PNG files under e2e-artifacts/.

Usage: e2e_test.py --program P --sim S --reference R [--preload-first LIB] CASE
"""

import argparse
import os
import pathlib
import shutil
import signal
import sys
import tempfile

from desktop import (CommandLog, Failure, Window, activate, answer_box, complete_lines, frame_extents,
                     logged, no_box_shows, park_pointer, run, save_png, type_text, wait_for, window_name)

TITLE = "Quorvik Telvanor V2.4 KR-A7 und KR-B7"
OUTER_SIZE = (976, 616)

# Control positions in the window's client area: (x, y, width, height).
INDICATOR = (10 + 13, 15 + 12, 160, 15)  # connection indicator in its panel
BOOTLOADER = (57, 520, 75, 25)
PAGER_PC = (10 + 8, 405 + 48, 83, 25)  # data-handling panel at 10,405
PC_PAGER = (10 + 96, 405 + 48, 83, 25)


def table_text_field(row):
    """The message text field of table-transmitter row 1..16."""
    return (201 + 24, 15 + 40 + 32 * (row - 1), 153, 17)


class Session:
    """One case's programs, environment and files."""

    def __init__(self, args, case):
        self.args = args
        self.case = case
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix=f"telvanor-e2e-{case}-"))
        self.artifacts = pathlib.Path("e2e-artifacts") / case
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.windows = []
        self.starts = 0

    def base_env(self):
        return {k: v for k, v in os.environ.items() if not k.startswith("TELVANOR_SIM_")}

    def references(self, state, rects):
        """Crops of the reference window in one state, taken once it says it
        has painted that state while active."""
        env = self.base_env()
        env["TELVANOR_SIM_PLUGGED"] = "0"
        ref = Window([self.args.reference, state], env, self.tmp, f"reference-{state}", self.windows)
        try:
            # The window manager focuses a new window; this only makes sure.
            activate(ref.wid)
            ref.wait_for_line(f"painted {state}", f"the {state} reference to be painted")
            ref.refresh_geometry()
            crops = [ref.grab(r) for r in rects]
        finally:
            code = ref.close_with_alt_f4()
        if code != 0:
            raise Failure(f"e2e_reference {state} ended with exit code {code}:\n{ref.output()}")
        return crops

    def start(self, argv=(), **sim):
        """Starts the program with the simulated pager configured by `sim`."""
        env = self.base_env()
        preload = [self.args.preload_first] if self.args.preload_first else []
        env["LD_PRELOAD"] = ":".join(preload + [self.args.sim])
        for key, value in sim.items():
            env["TELVANOR_SIM_" + key.upper()] = str(value)
        self.starts += 1
        return Window([self.args.program, *argv], env, self.tmp, f"telvanor-{self.starts}", self.windows)

    def expect_screen(self, window, rect, reference, what):
        """Waits until the window shows the reference crop in rect."""
        try:
            wait_for(what, lambda: window.grab(rect) == reference)
        except Failure:
            _, _, w, h = rect
            stem = what.replace(" ", "-").replace('"', "")
            save_png(window.grab(rect), w, h, self.artifacts / f"{stem}-seen.png")
            save_png(reference, w, h, self.artifacts / f"{stem}-expected.png")
            raise Failure(f"the window never showed {what}; crops saved in {self.artifacts}")

    def close(self, window):
        code = window.close_with_alt_f4()
        if code != 0:
            raise Failure(f"telvanor ended with exit code {code} after Alt+F4:\n{window.output()}")

    def cleanup(self):
        for w in self.windows:
            w.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)


# ---- expected traffic -----------------------------------------------------

READ_BACK = [">List Modus_Fernloeschung", ">List Text_Fernloeschung", ">List Adresstext",
             ">List Debug", ">List E_Vibration", ">List Konfiguration"]


def post_connect():
    """A connect at start: the version query, then 100 ms later the query run,
    which ends with the repeater test that the pager without a repeater
    refuses."""
    return [">@", ">@", *READ_BACK, ">Setze Repeatertest:1"]


def reconnect():
    """A connect made by the connect timer reads the settings once more."""
    return [">@", *READ_BACK, ">@", *READ_BACK, ">Setze Repeatertest:1"]


def pc_to_pager(records, groups, settings):
    lines = [logged(f">Setze:{n} \x02{text}\x03 " + " ".join(f"{b:03d}" for b in id_bytes) + " Ende")
             for n, (text, id_bytes) in enumerate(records)]
    lines += [logged(f">Se-Kueche:{k} \x02{text}\x03 {station:03d} {key:03d} Ende")
              for k, (text, key, station) in enumerate(groups)]
    return lines + [logged(s) for s in settings]


def pager_to_pc(record_count):
    return ([f">Lese:{n}" for n in range(record_count)] + [f">Le-Kueche:{k}" for k in range(16)] +
            [">List Modus_Fernloeschung", ">List Konfiguration", ">List Text_Fernloeschung",
             ">List Adresstext", ">List Debug", ">List E_Vibration"])


# ---- the cases ------------------------------------------------------------

def case_window(session):
    """Title, outer size and fixed size of the main window."""
    program = session.start(plugged=0)
    name = wait_for("the window title", lambda: window_name(program.wid))
    if name != TITLE:
        raise Failure(f'window title "{name}", expected "{TITLE}"')

    def outer_size():
        extents = frame_extents(program.wid)
        if not extents:
            return None
        program.refresh_geometry()
        left, right, top, bottom = extents
        return program.width + left + right, program.height + top + bottom
    try:
        wait_for(f"the outer size {OUTER_SIZE}", lambda: outer_size() == OUTER_SIZE)
    except Failure:
        raise Failure(f"outer size {outer_size()} with frame {frame_extents(program.wid)}, "
                      f"expected {OUTER_SIZE}") from None

    # A window that cannot be resized asks for a minimum size equal to its maximum.
    hints = run("xprop", "-id", str(program.wid), "WM_NORMAL_HINTS").stdout.decode()
    sizes = {line.split(":")[0].strip(): line.split(":")[1].strip()
             for line in hints.splitlines() if "size:" in line}
    client = f"{program.width} by {program.height}"
    if sizes.get("program specified minimum size") != client or \
            sizes.get("program specified maximum size") != client:
        raise Failure(f"the window can be resized: {hints}")
    session.close(program)


def case_write_signals(session):
    """A save beyond the file-size limit, or into a FIFO whose reader left,
    fails with an error box instead of ending the program: from its start
    the program ignores the two signals such writes raise."""
    program = session.start(plugged=0)
    wait_for("the window title", lambda: window_name(program.wid))
    with open(f"/proc/{program.process.pid}/status") as status:
        ignored = int(next(line for line in status if line.startswith("SigIgn:")).split()[1], 16)
    for sig in (signal.SIGXFSZ, signal.SIGPIPE):
        if not ignored & (1 << (sig - 1)):
            raise Failure(f"{sig.name} is not ignored (SigIgn {ignored:#x})")
    session.close(program)


def case_bootloader_switch(session):
    """Only "-b" as the first argument shows the "Bootloader" button."""
    hidden, = session.references("plain", [BOOTLOADER])
    shown, = session.references("bootloader", [BOOTLOADER])
    if hidden == shown:
        raise Failure("the references with and without the Bootloader button look alike")
    for argv, visible in [(["-b"], True), (["-b", "x"], True), ([], False), (["-B"], False),
                          (["--b"], False), (["x", "-b"], False), (["-b1"], False)]:
        program = session.start(argv, plugged=0)
        state = "shown" if visible else "hidden"
        session.expect_screen(program, BOOTLOADER, shown if visible else hidden,
                              f'the Bootloader button {state} with arguments {argv}')
        session.close(program)


def case_transfers(session):
    """Connect, type two texts, "PC -> Pager", "Pager -> PC", "PC -> Pager"
    again, close."""
    connected, = session.references("connected", [INDICATOR])
    log = CommandLog(session.tmp / "commands.log")
    program = session.start(firmware="Telvanor KR-A7 V2.4", log=log.path)
    session.expect_screen(program, INDICATOR, connected, '"Verbindung hergestellt"')
    # The query run blocks the program until it has enabled the data buttons,
    # so a click made once it has begun is handled with the buttons enabled.
    log.expect_next(post_connect(), "the connect")

    program.click(table_text_field(1))
    type_text("Küche 1")
    program.click(table_text_field(2))
    type_text("Kaffee 2€")

    # KR-A7 V2.4: 64 records; the window's defaults and the settings the
    # pager's baseline reported after the connect.
    records = [("Küche 1", [0] * 5), ("Kaffee 2€", [0] * 5)] + [("", [0] * 5)] * 62
    groups = [(f"Station {k}", k, 1) for k in range(1, 17)]
    settings = [">Setze Debug:000", ">Setze E_Vibration:000", ">Setze Modus_Fernloeschung:0",
                ">Setze Konfiguration:0", ">Setze Text_Fernloeschung:  Fernlöschung  ",
                ">Setze Adresstext:Pager:A"]
    written = pc_to_pager(records, groups, settings)
    program.click(PC_PAGER)
    answer_box(program, "Erfolg")
    log.expect_next(written, '"PC -> Pager"')

    program.click(PAGER_PC)
    log.expect_next(pager_to_pc(64), '"Pager -> PC"')
    no_box_shows(program, '"Pager -> PC"')

    # What was read back is written again unchanged. A box from "Pager -> PC"
    # shown only now would come up instead of "Erfolg".
    program.click(PC_PAGER)
    answer_box(program, "Erfolg")
    log.expect_next(written, 'the second "PC -> Pager"')

    session.close(program)
    log.expect_quiet("after the close")


def case_replug(session):
    """Unplug and plug in again while the window is idle."""
    plain, = session.references("plain", [INDICATOR])
    connected, = session.references("connected", [INDICATOR])
    log = CommandLog(session.tmp / "commands.log")
    plug = session.tmp / "plugged"
    plug.touch()
    program = session.start(firmware="Telvanor KR-A7 V2.4", plug_file=plug, log=log.path)
    session.expect_screen(program, INDICATOR, connected, '"Verbindung hergestellt"')
    log.expect_next(post_connect(), "the connect at start")

    plug.unlink()
    session.expect_screen(program, INDICATOR, plain, '"nicht verbunden" after the unplug')
    log.expect_quiet("after the unplug")

    plug.touch()
    session.expect_screen(program, INDICATOR, connected, '"Verbindung hergestellt" after the replug')
    log.expect_next(reconnect(), "the connect after the replug")

    session.close(program)
    log.expect_quiet("after the close")


def case_open_refused(session):
    """A pager that is listed but cannot be opened (its node without the udev
    rule): one line on standard error naming the node, not repeated while it
    stays plugged in, again after a replug, and the connect once it opens."""
    plain, = session.references("plain", [INDICATOR])
    connected, = session.references("connected", [INDICATOR])
    log = CommandLog(session.tmp / "commands.log")
    plug = session.tmp / "plugged"
    refuse = session.tmp / "refused"
    # One line per connect attempt: what the program was told is plugged in.
    listed = session.tmp / "listed.log"
    plug.touch()
    refuse.touch()
    program = session.start(firmware="Telvanor KR-A7 V2.4", plug_file=plug, refuse_file=refuse,
                            log=log.path, enumeration_log=listed)

    def hints():
        return [line for line in program.output().splitlines() if "cannot be opened" in line]

    def attempts_after(count, answer):
        return complete_lines(listed)[count:].count(answer)
    wait_for("the line on standard error", hints)
    if "sim:pager:0" not in hints()[0]:
        raise Failure(f"the line does not name the pager's node: {hints()[0]}")
    session.expect_screen(program, INDICATOR, plain, '"nicht verbunden" while the pager is refused')
    # Counted in attempts, not seconds: a slow machine makes fewer of them.
    before = len(complete_lines(listed))
    wait_for("50 connect attempts with the pager refused", lambda: attempts_after(before, "listed 1") >= 50)
    if len(hints()) != 1:
        raise Failure("the line was repeated while the pager stayed plugged in:\n" + "\n".join(hints()))
    log.expect_quiet("while the pager is refused")

    plug.unlink()
    before = len(complete_lines(listed))
    wait_for("a connect attempt that finds no pager", lambda: attempts_after(before, "listed 0") >= 1)
    plug.touch()
    wait_for("the line again after the replug", lambda: len(hints()) == 2)

    refuse.unlink()
    session.expect_screen(program, INDICATOR, connected, '"Verbindung hergestellt" once the pager opens')
    log.expect_next(reconnect(), "the connect once the pager opens")
    session.close(program)
    if len(hints()) != 2:
        raise Failure("more lines after the connect:\n" + "\n".join(hints()))


CASES = {
    "window": case_window,
    "write_signals": case_write_signals,
    "bootloader_switch": case_bootloader_switch,
    "transfers": case_transfers,
    "replug": case_replug,
    "open_refused": case_open_refused,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--sim", required=True, help="the simulated pager's shared library")
    parser.add_argument("--reference", required=True, help="the e2e_reference executable")
    parser.add_argument("--preload-first", help="a library to preload before the simulated pager "
                                                "(the sanitizer runtime of a sanitizer build)")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("e2e_test.py needs a display: run it under tests/e2e/with-desktop")

    session = Session(args, args.case)
    try:
        park_pointer()
        CASES[args.case](session)
    except Failure as failure:
        print(f"FAIL {args.case}: {failure}", file=sys.stderr)
        for w in session.windows:
            if w.output().strip():
                print(f"--- output of {w.name} ---\n{w.output()}", file=sys.stderr)
        sys.exit(1)
    finally:
        session.cleanup()
    print(f"ok {args.case}")


if __name__ == "__main__":
    main()
