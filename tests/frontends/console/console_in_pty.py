#!/usr/bin/env python3
"""qx415.exe under Wine in an 80 x 25 pseudo-terminal, read with a terminal
model (pyte): after Space it shows the main screen exactly as
qx415-headless.exe dumps it; Quit ends it with status 0 and Ctrl+C with 130,
and either way the console shows again what it showed before.

    console_in_pty.py WINE QX415_EXE HEADLESS_EXE

Every wait is for a screen or an exit, with a generous limit."""

import os
import pty
import select
import struct
import subprocess
import sys
import time
import fcntl
import termios

import pyte

ROWS, COLS = 25, 80
BEFORE = "QX415-BEFORE"
LIMIT = 60.0  # seconds for any one screen or exit


def expected_main_screen(wine, headless):
    out = subprocess.run([wine, headless], input=b"Space screen", capture_output=True, check=True).stdout
    lines = out.decode("utf-8").split("\n")
    assert lines[0].startswith("--- screen 1 "), lines[0]
    return lines[1:1 + ROWS]


class Console:
    """The program in a pseudo-terminal; with `before`, after a line of
    cmd.exe's (whose exit status is its own, not the program's)."""

    def __init__(self, wine, exe, before):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            # Wine's console leaves the terminal's own echo on, which would
            # write each typed key where the terminal's cursor stands; Ctrl+C
            # stays the terminal's interrupt, which Wine makes a console
            # control event.
            mode = termios.tcgetattr(0)
            mode[3] &= ~(termios.ECHO | termios.ICANON)
            termios.tcsetattr(0, termios.TCSANOW, mode)
            if before:
                # cmd.exe takes a Windows path: Z: is the host's root.
                windows_path = "Z:" + exe.replace("/", "\\") if exe.startswith("/") else exe
                os.execv(wine, [wine, "cmd.exe", "/c", "echo " + BEFORE + " & " + windows_path])
            os.execv(wine, [wine, exe])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.screen = pyte.Screen(COLS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.status = None

    def pump(self, seconds):
        r, _, _ = select.select([self.fd], [], [], seconds)
        if not r:
            return
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        self.stream.feed(data)

    def wait_for(self, what, test):
        end = time.time() + LIMIT
        while time.time() < end:
            if test(self.screen.display):
                return
            self.pump(0.05)
        raise AssertionError("no %s; the screen:\n%s" % (what, "\n".join(self.screen.display)))

    def type(self, data):
        os.write(self.fd, data)

    def wait_for_exit(self):
        end = time.time() + LIMIT
        while time.time() < end:
            self.pump(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                for _ in range(10):  # what is still on its way
                    self.pump(0.05)
                return self.status
        raise AssertionError("the program did not end; the screen:\n" + "\n".join(self.screen.display))


def splash(display):
    return any("\u2554" in row for row in display)  # the splash window's corner


def restored(display, before):
    first = BEFORE if before else ""
    return display[0].rstrip() == first and not any("\u2502" in row for row in display)


def main():
    wine, exe, headless = sys.argv[1:4]
    main_screen = expected_main_screen(wine, headless)

    passed = 0
    for before in (False, True):
        c = Console(wine, exe, before)
        c.wait_for("splash screen", splash)
        c.type(b" ")
        c.wait_for("main screen", lambda d: d == main_screen)
        c.type(b"q")  # Quit on the menu bar
        status = c.wait_for_exit()
        assert before or status == 0, "Quit ended with status %s" % status
        assert restored(c.screen.display, before), "not restored after Quit:\n" + "\n".join(c.screen.display)
        passed += 1

    c = Console(wine, exe, False)
    c.wait_for("splash screen", splash)
    c.type(b"\x03")
    status = c.wait_for_exit()
    assert status == 130, "Ctrl+C ended with status %s" % status
    assert restored(c.screen.display, False), "not restored after Ctrl+C:\n" + "\n".join(c.screen.display)
    passed += 1
    print("%d passed, 0 failed" % passed)


if __name__ == "__main__":
    main()
