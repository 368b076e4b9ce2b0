#!/usr/bin/env python3
"""Writes the seed corpora of the harnesses into fuzz/<name>/corpus.

The harnesses that take structured input read it with libFuzzer's
FuzzedDataProvider: byte strings from the front of the input, numbers and
choices from its end, the first number taken being the last bytes. Input
mirrors that reading, so that each seed means what its comment says.
"""

import gzip
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Input:
    """An input as FuzzedDataProvider reads it."""

    def __init__(self):
        self.front = b""
        self.back = []  # bytes in the order they are taken from the end

    def bytes(self, b):
        self.front += b

    def integral(self, value, lo, hi):
        """ConsumeIntegralInRange(lo, hi) giving `value`."""
        span = hi - lo
        raw = value - lo
        count = 0
        while count * 8 < 64 and (span >> (count * 8)) > 0:
            count += 1
        for i in reversed(range(count)):
            self.back.append((raw >> (8 * i)) & 0xFF)

    def unsigned(self, value, size):
        """ConsumeIntegral of an unsigned type of `size` bytes."""
        for i in reversed(range(size)):
            self.back.append((value >> (8 * i)) & 0xFF)

    def boolean(self, value):
        self.back.append(1 if value else 0)

    def pick(self, table, value):
        self.integral(table.index(value), 0, len(table) - 1)

    def data(self):
        return self.front + bytes(reversed(self.back))


def write(harness, name, data):
    folder = os.path.join(HERE, harness, "corpus")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --------------------------------------------------------------- key decoder
DELAYS = [25000, 1, 0, 10000, 1000000]


def key_stream(stream, cuts=(), num_lock=False, delay=25000):
    i = Input()
    i.pick(DELAYS, delay)
    i.boolean(num_lock)
    i.integral(len(cuts), 0, 16)
    for at, past_delay, wait in cuts:
        i.unsigned(at, 2)
        i.boolean(past_delay)
        i.unsigned(wait, 2)
    i.bytes(stream)
    return i.data()


def key_decoder_seeds():
    seeds = {
        "typing": key_stream(b"hello, World 123"),
        "cursor-keys-cut": key_stream(b"\x1b[A\x1b[1;5C\x1bOP\x1b[15~\x1b[3;2~",
                                      [(1, False, 100), (5, False, 9000), (11, False, 0)]),
        "esc-then-timeout": key_stream(b"\x1b[A\x1b", [(1, True, 0), (3, False, 10)]),
        "sgr-mouse": key_stream(b"\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<64;1;1M\x1b[<35;80;25M",
                                [(6, False, 20)]),
        "x10-mouse": key_stream(b"\x1b[M !!\x1b[M#\x7f\x7f", [(4, False, 1)]),
        "utf8-cut": key_stream("café ─ é".encode(), [(4, False, 3), (7, True, 0)]),
        "linux-rxvt": key_stream(b"\x1b[[A\x1b[[E\x1b[2$\x1b[11^\x1b[3@\x1bOa\x1b[a\x1b[23~",
                                 [(2, False, 5)], delay=10000),
        "alt-keys": key_stream(b"\x1bx\x1b1\x1b-\x1b\x7f\x1b\x1b", [(8, True, 1)]),
        "controls": key_stream(b"\x03\x1a\x00\x7f\r\n\t\x08"),
        "keypad": key_stream(b"\x1bOp\x1bOM\x1bOj\x1bOE\x1b[E\x1b[G", num_lock=True),
        "private-replies": key_stream(b"\x1b[?1;2c\x1b[>0;95;0c\x1b[12;40R", [(3, False, 2)], delay=1),
        "latin1": key_stream(b"\xe9\xa0\xff\x80", [(1, False, 0)], delay=0),
    }
    for name, data in seeds.items():
        write("key_decoder", name, data)


# ----------------------------------------------------------- headless script
def headless_script_seeds():
    seeds = {
        "enter": "Enter",
        "payment": 'Space Right Right Right Down Up Enter "15000" Down "7.5" Down "36" F2 F5 '
                   '"466.59*36=" screen Esc Esc',
        "words": '\ufeff# every kind of word\n"caf\u00e9 \\"q\\" \\\\" 0x41 Alt+X ShiftTab\r\n'
                 'click:left click:right click:both move:down:3 MOVE:LEFT:2000 wait:100 screen\n'
                 'CtrlLeft CtrlRight F10 PgUp pgdn ins DEL Backspace Tab Home End\n',
        "list-file": 'Space Right Right Right Enter Down Down Enter "readme.txt" Enter screen '
                     'End screen Esc Enter Enter screen Esc Esc',
        "dos-page": 'Space Right Right Right Enter Up Enter screen Esc Esc',
        "unknown-word": "Enter\nEnter Foo",
        "open-quote": '"abc\nEnter',
        "not-utf8": 'Enter "\xff"',
        "not-cp437": '"\u20ac"',
        "quit": "Space Left Enter",
        "mono-mouse": "#! --adapter mono --mouse\nSpace click:left move:down:2 click:left screen click:right",
        "cga-attrs": "#! --adapter cga --mode 1 --attrs\nSpace Right Enter screen Esc",
        "ega-docs": "#! --adapter ega --cwd \\DOCS --no-mouse\nSpace Right Right Right Enter Down Down Enter "
                    "Enter screen Esc Esc",
        "bad-option": "#! --mode 9\nEnter",
        "pointing": "#! --pointing\nSpace point:1,52 click:left point:4,50 click:left point:7,30 screen "
                    "point:1,65 click:left",
    }
    for name, text in seeds.items():
        data = text.encode("utf-8", "surrogateescape") if name != "not-utf8" else b'Enter "\xff"'
        write("headless_script", name, data)


# ------------------------------------------------------------------ DOS 21h
FUNCTIONS = [0x3B, 0x3D, 0x3E, 0x3F, 0x47, 0x4E, 0x4F, 0x6C, 0x1A, 0x2F, 0x36,
             0x19, 0x0E, 0x30, 0x39, 0x3C, 0x41, 0x43, 0x56, 0x57, 0x13, 0x16, 0x42]
CURRENT_DIRS = ["", "\\DOCS", "\\DOCS\\SUB\\DEEP", "\\MANY", "\\NOWHERE"]


class DosCalls:
    def __init__(self, current_dir=""):
        self.i = Input()
        self.i.pick(CURRENT_DIRS, current_dir)

    def call(self, function, al=0, path=None, terminated=True, handle="first", cx=0, dx=0,
             si=0, ds=0, buffer=False, poke=None):
        i = self.i
        if function in FUNCTIONS:
            i.boolean(True)
            i.pick(FUNCTIONS, function)
        else:
            i.boolean(False)
            i.unsigned(function, 1)
        i.unsigned(al, 1)
        if handle == "first":
            i.integral(0, 0, 3)
        elif handle == "last":
            i.integral(1, 0, 3)
        else:
            i.integral(3, 0, 3)
            i.unsigned(handle, 2)
        for value in (cx, dx, si, 0, ds, 0, 0):  # cx dx si di ds es flags
            i.unsigned(value, 2)
        if path is not None:
            i.integral(1, 0, 3)
            i.integral(len(path), 0, 300)
            i.bytes(path)
            i.boolean(terminated)
        elif buffer:
            i.integral(2, 0, 3)
        elif poke is not None:
            at, data = poke
            i.integral(3, 0, 3)
            i.integral(len(data), 1, 24)
            i.bytes(data)
            i.integral(at, 0, 43)
        else:
            i.integral(0, 0, 3)
        return self

    def data(self):
        return self.i.data()


def dos_seeds():
    seeds = {
        "open-read-close": DosCalls().call(0x3D, path=b"README.TXT")
        .call(0x3F, cx=100, dx=0x10, buffer=True).call(0x3F, cx=0xFFFF, buffer=True).call(0x3E),
        "search": DosCalls().call(0x4E, path=b"*.*", cx=0x37).call(0x4F).call(0x4F).call(0x4F)
        .call(0x4F).call(0x4F),
        "change-dir": DosCalls().call(0x3B, path=b"DOCS\\SUB").call(0x47, si=0x200, buffer=True)
        .call(0x4E, path=b"..\\*.*", cx=0x10).call(0x3B, path=b"\\DOCS\\SELF\\SELF\\UP")
        .call(0x47, si=0x300, buffer=True),
        "odd-files": DosCalls("\\DOCS").call(0x3D, path=b"C:\\PIPE").call(0x3D, path=b"/LINK.TXT")
        .call(0x3D, path=b"\\LOOP").call(0x3D, path=b"..\\..\\..\\ETC\\PASSWD")
        .call(0x3D, path=b"\\DANGLING").call(0x3D, path=b"\\RO.TXT").call(0x3D, path=b"\\BIG.BIN")
        .call(0x3F, cx=0xFFFF, buffer=True).call(0x3F, cx=0xFFFF, buffer=True),
        "changes": DosCalls().call(0x3D, al=2, path=b"README.TXT").call(0x3C, path=b"NEW.TXT")
        .call(0x41, path=b"README.TXT").call(0x39, path=b"NEWDIR").call(0x56, path=b"NOTES.TXT")
        .call(0x43, al=1, path=b"NOTES.TXT").call(0x13).call(0x16)
        .call(0x6C, path=None, si=0x100, handle=0, dx=0x11).call(0x6C, path=b"README.TXT"),
        "other-drives": DosCalls().call(0x3D, path=b"D:\\X").call(0x3B, path=b"A:").call(0x36, dx=3)
        .call(0x36).call(0x0E, dx=1).call(0x19).call(0x47, dx=1, si=0x10, buffer=True),
        "poke-search": DosCalls("\\MANY").call(0x4E, path=b"*.TXT").call(0x4F)
        .call(0x4F, poke=(13, b"\xff\xff")).call(0x4F, poke=(15, b"\x1f\x00")).call(0x4F),
        "unterminated": DosCalls().call(0x3B, path=b"DOCS" * 40, terminated=False)
        .call(0x3D, path=b"\\" + b"A\\" * 70 + b"X.TXT"),
        "long-names": DosCalls().call(0x4E, path=b"A LONG~1.TEX", cx=0x37)
        .call(0x3D, path=b"a long file name.text").call(0x3D, path=b"R\xc3\xa9sum\xc3\xa9.txt")
        .call(0x3B, path=b"Mixed Case Dir").call(0x3B, path=b"MIXEDC~1"),
        "dta-elsewhere": DosCalls().call(0x1A, dx=0xFFF0, ds=0xFFFF).call(0x4E, path=b"*.*", cx=0x16)
        .call(0x4F).call(0x2F),
        "end": DosCalls().call(0x4C, al=3).call(0x30),
        "seek": DosCalls().call(0x3D, path=b"BIG.BIN").call(0x42, al=0, cx=0, dx=69990 & 0xFFFF)
        .call(0x3F, cx=100, buffer=True).call(0x42, al=2, cx=0xFFFF, dx=0xFFF0).call(0x42, al=1, cx=0x8000)
        .call(0x42, al=3).call(0x42, handle=19).call(0x3F, cx=16, buffer=True),
        "cp437-names": DosCalls().call(0x4E, path=b"R*.*", cx=0x37).call(0x4F)
        .call(0x3D, path=b"R\x90SUM\x90.TXT").call(0x3F, cx=64, buffer=True),
    }
    for name, calls in seeds.items():
        write("dos_int21", name, calls.data())


# ---------------------------------------------------------------- text file
def text_file_seeds():
    seeds = {
        "endings": b"crlf\r\nlf\nlone cr\rtab\there\r\n\r\n\n\r\rend",
        "ctrl-z": b"before\r\n\x1aafter\r\n",
        "long-lines": b"".join(b"x" * n + b"|\r\n" for n in (75, 76, 77, 151, 152, 153, 254, 255, 256, 300)),
        "buffer-edge": b"y" * 511 + b"\r\n" + b"z" * 510 + b"\r\r\n",
        "many-lines": b"\n" * 1999 + b"x" * 100 + b"\n" + b"last\n",
        "empty": b"",
        "bytes": bytes(range(256)),
        "utf8": "Caf\u00e9 na\u00efve \u2554\u2550\u2557 \u20ac \U0001F600 \u263a\u2192\r\n".encode(),
        "utf8-mark": b"\xef\xbb\xbf" + "r\u00e9sum\u00e9\nline".encode(),
        "utf8-cut": "ok \u00e9".encode() + b"\xe2\x82",
        "utf8-across-buffers": b"a" * 511 + "\u00e9\u2500".encode() + b"\n",
        "utf8-then-latin1": "\u00e9".encode() + b" \xe9\n",
    }
    for name, data in seeds.items():
        write("text_file", name, data)


# ------------------------------------------------------------------ numbers
def number(text, value, width, decimals):
    i = Input()
    i.integral(width, -4, 90)
    i.integral(decimals, -3, 14)
    i.unsigned(struct.unpack("<Q", struct.pack("<d", value))[0], 8)
    i.bytes(text)
    return i.data()


def numbers_seeds():
    seeds = {
        "plain": number(b"  12.50", 2.675, 6, 2),
        "exponent": number(b"-.5e-3", 999.995, 9, 2),
        "limit": number(b"1.7e38", 1.7e38, 0, 0),
        "beyond": number(b"1.8e38", float("inf"), 5, 1),
        "integer-overflow": number(b"32768x", -0.001, 6, 2),
        "integer-limit": number(b"-32768", 1e15, 3, 11),
        "point-forms": number(b"5.", 0.5, 1, 0),
        "lone-point": number(b".", float("nan"), 4, 3),
        "sign": number(b"+", 5e-324, 20, 11),
        "tiny": number(b"1e-400", -123456789012345.0, 0, 3),
        "trailing-blank": number(b"12 ", 0.125, 5, 2),
        "digits": number(b"123456789012345678901234567890", 9.9999999999e-5, 8, 4),
    }
    for name, data in seeds.items():
        write("numbers", name, data)


# -------------------------------------------------------------- field entry
EXTENDED = [0x4B, 0x4D, 0x73, 0x74, 0x52, 0x53, 0x47, 0x4F, 0x48, 0x50, 0x49, 0x51, 0x3B, 0x0F]
CHARS = [ord(c) for c in "059.-/ aZ"] + [0x08, 0x0D, 0x1B, 0xFF]
TYPES = ["N", "n", "S", "s", "X"]
LETTERS = ["C", "c", "X", " "]


class Entry:
    def __init__(self, mouse=False, window=None):
        self.i = Input()
        self.i.boolean(mouse)
        self.i.boolean(window is not None)
        if window:
            top, left, height, width, frame = window
            self.i.integral(height, 3, 25)
            self.i.integral(width, 3, 80)
            self.i.integral(top, 1, 26 - height)
            self.i.integral(left, 1, 81 - width)
            self.i.integral(frame, 0, 16)

    def random_string(self, text):
        self.i.bytes(text.replace(b"\\", b"\\\\") + b"\\x")

    def keys(self, events):
        i = self.i
        i.integral(len(events), 0, 120)
        for e in events:
            if isinstance(e, str) and len(e) == 1:
                if ord(e) in CHARS:
                    i.integral(1, 0, 5)
                    i.pick(CHARS, ord(e))
                else:
                    i.integral(2, 0, 5)
                    i.unsigned(ord(e), 1)
            elif e[0] == "ext":
                if e[1] in EXTENDED:
                    i.integral(0, 0, 5)
                    i.pick(EXTENDED, e[1])
                else:
                    i.integral(3, 0, 5)
                    i.unsigned(e[1], 1)
            elif e[0] == "click":
                i.integral(4, 0, 5)
                i.integral(e[1], 1, 3)
            else:  # ("move", dx, dy)
                i.integral(5, 0, 5)
                i.integral(e[1], -3, 3)
                i.integral(e[2], -3, 3)

    def form(self, fields, current, keys, edit=True):
        i = self.i
        i.boolean(False)
        i.integral(len(fields), 1, 6)
        for (type_, row, col, width, last), value in fields:
            i.integral(1, 0, 7)
            i.pick(TYPES, type_)
            i.integral(row, 0, 26)
            i.integral(col, 0, 81)
            i.integral(width, 0, 82)
            if last.isdigit():
                i.boolean(True)
                i.integral(int(last), 0, 9)
            else:
                i.boolean(False)
                i.pick(LETTERS, last)
            self.random_string(value)
        i.integral(current, -1, len(fields) + 1)
        i.integral(3 if edit else 0, 0, 3)
        self.keys(keys)
        return i.data()

    def field(self, type_, row, col, width, decimals, value, keys, capitals=False):
        i = self.i
        i.boolean(True)
        i.unsigned(ord(type_), 1)
        i.integral(row, -2, 27)
        i.integral(col, -2, 82)
        i.integral(width, -2, 300)
        i.integral(decimals, -3, 14)
        i.boolean(capitals)
        i.boolean(False)  # the type as it came
        self.random_string(value)
        self.keys(keys)
        return i.data()


def chars(text):
    return list(text)


def ext(code):
    return ("ext", code)


def field_entry_seeds():
    enter, left, right, ins, dele = "\r", ext(0x4B), ext(0x4D), ext(0x52), ext(0x53)
    seeds = {
        "payment-form": Entry(window=(5, 6, 16, 32, 2)).form(
            [(("N", 2, 21, 9, "2"), b"15000"), (("N", 3, 21, 9, "2"), b"7.5"), (("N", 4, 21, 9, "0"), b"36")],
            1, chars("12") + [enter, ext(0x50), ext(0x48), ext(0x47), ext(0x4F)] + chars("3.5")
            + [ext(0x3B)]),
        "narrow-decimals": Entry().field("N", 3, 8, 3, 2, b"", chars("0.9") + [enter]),
        "start-rounds-to-limit": Entry(window=(3, 3, 10, 40, 1)).field("N", 2, 5, 4, 0, b"999.6", [enter]),
        "negative-limit": Entry().field("N", 1, 1, 5, 2, b"", chars("-9.999") + [enter]),
        "text-editing": Entry(window=(2, 2, 20, 60, 0)).field(
            "S", 4, 10, 12, 0, b"  hello", [ins] + chars("ab") + [ext(0x74), dele, "\b", left, left, right,
                                                               ins] + chars("xyz") + [enter], capitals=True),
        "mouse": Entry(mouse=True).form(
            [(("S", 1, 1, 10, "C"), b"name"), (("n", 2, 1, 6, "1"), b"x")], 2,
            [("move", 0, 3), ("click", 1), ("move", 2, 0), ("click", 2), ("click", 3)] + chars("5")),
        "bad-specs": Entry().form([(("X", 0, 0, 0, "0"), b""), (("S", 99 % 27, 81, 82, "c"), b"")], 1,
                                  chars("q")),
        "wide-field": Entry(window=(1, 1, 25, 80, 3)).field("s", 25, 70, 40, 0, b"x" * 50,
                                                            chars("long text")),
    }
    for name, data in seeds.items():
        write("field_entry", name, data)


# ---------------------------------------------------------------- PSF fonts
def psf1(glyphs, height, table):
    mode = (1 if glyphs == 512 else 0) | (2 if table is not None else 0)
    out = bytes([0x36, 0x04, mode, height])
    out += bytes((g * 7 + r) & 0xFF for g in range(glyphs) for r in range(height))
    if table is not None:
        for g in range(glyphs):
            for u in table.get(g, []):
                out += struct.pack("<H", u)
            out += b"\xff\xff"
    return out


def psf2(glyphs, width, height, table, bytes_per_glyph=None):
    row = (width + 7) // 8
    size = bytes_per_glyph if bytes_per_glyph is not None else row * height
    out = struct.pack("<8I", 0x864AB572, 0, 32, 1 if table is not None else 0, glyphs, size, height, width)
    out += bytes((g + r) & 0xFF for g in range(glyphs) for r in range(size))
    if table is not None:
        for g in range(glyphs):
            for entry in table.get(g, []):
                out += entry
            out += b"\xff"
    return out


def psf_seeds():
    cp437_box = {0: [0x2500], 1: [0x2502], 2: [0x2554, 0x2557], 3: [ord("A")], 4: [0xFFFE, 0x41, 0x301]}
    utf8_table = {0: ["─".encode()], 1: ["é".encode(), b"\xfee\xcc\x81"], 2: [b"A", b"B"],
                  3: ["▓".encode()]}
    seeds = {
        "psf1-8x16": b"\x00" + psf1(256, 16, {g: [g + 0x20] for g in range(200)}),
        "psf1-512-gzipped": b"\x21" + psf1(512, 8, cp437_box),
        "psf1-no-table": b"\x00" + psf1(256, 14, None),
        "psf2-8x16": b"\x00" + psf2(8, 8, 16, utf8_table),
        "psf2-12x24-gz-file": b"\x00" + gzip.compress(psf2(4, 12, 24, utf8_table), mtime=0),
        "psf2-no-table": b"\x00" + psf2(3, 8, 16, None),
        "psf2-short-glyphs": b"\x00" + psf2(4, 8, 16, utf8_table, bytes_per_glyph=1),
        "not-a-font": b"\x00PSF? no",
    }
    for name, data in seeds.items():
        write("psf_font", name, data)


if __name__ == "__main__":
    key_decoder_seeds()
    headless_script_seeds()
    dos_seeds()
    text_file_seeds()
    numbers_seeds()
    field_entry_seeds()
    psf_seeds()
