#!/usr/bin/env python3
"""Renders zim's screens to PNG pictures for the README.

Runs the real zim in a private tmux server at 80x25, types a session into it
(title, instructions, main menu, an NE555 calculation), captures each screen
with its colours (capture-pane -e) and draws the cells with an 8x16 VGA
console font in the PC text palette, cursor included. Needs tmux and a PSF
console font (Debian: console-setup-linux, which puts them under
/usr/share/consolefonts). Only the standard library is used; PNG is written
with zlib and struct.

    tools/render_screens.py [--zim build/zim] [--out doc/images]

A maintainer tool: run it again after any change to a screen and commit the
pictures.
"""

import argparse
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

COLUMNS, ROWS = 80, 25

# The standard PC (VGA) text palette, colours 0-15.
PALETTE = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
]

# The terminal's default colours, as a PC screen shows them: light grey on black.
DEFAULT_FG, DEFAULT_BG = 7, 0

# ECMA-48 colour numbers 0-7 are red-green-blue in the other order from the
# PC palette's blue-green-red.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

# The PC screen font draws codes 0x10, 0x11, 0x1E and 0x1F as solid
# triangles; the Linux console fonts hold arrows in their place, so these four
# are drawn here.
TRIANGLES = {
    "\u25ba": ["........", "........", "#.......", "##......", "###.....", "####....", "#####...", "#######.",
                "#####...", "####....", "###.....", "##......", "#.......", "........", "........", "........"],
    "\u25c4": ["........", "........", "......#.", ".....##.", "....###.", "...####.", "..#####.", "#######.",
                "..#####.", "...####.", "....###.", ".....##.", "......#.", "........", "........", "........"],
    "\u25b2": ["........", "........", "........", "........", "...#....", "...#....", "..###...", "..###...",
                ".#####..", ".#####..", "#######.", "#######.", "........", "........", "........", "........"],
    "\u25bc": ["........", "........", "........", "........", "#######.", "#######.", ".#####..", ".#####..",
                "..###...", "..###...", "...#....", "...#....", "........", "........", "........", "........"],
}

# Characters that a font may hold only under a look-alike's code point.
ALIASES = {"\u25ba": "\u25b6", "\u25c4": "\u25c0", "\u00a0": " ", "\u2219": "\u00b7"}

# FullCyrSlav-VGA16 has every glyph of the code page's letters and box
# drawing, double lines included; Uni2-VGA16 draws double lines as single.
FONT_CANDIDATES = [
    "/usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz",
    "/usr/share/consolefonts/Uni2-VGA16.psf.gz",
    "/usr/share/kbd/consolefonts/cp866-8x16.psf.gz",
]


# ---- Font -------------------------------------------------------------------


class Font:
    """A PSF1 or PSF2 console font with its Unicode table."""

    def __init__(self, path):
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as f:
            data = f.read()
        self.glyphs = {}  # code point -> list of row bitmaps
        if data[:4] == b"\x72\xb5\x4a\x86":
            self._read_psf2(data)
        elif data[:2] == b"\x36\x04":
            self._read_psf1(data)
        else:
            raise ValueError(f"{path}: not a PSF font")
        if self.width != 8 or self.height != 16:
            raise ValueError(f"{path}: {self.width}x{self.height}, not 8x16")

    def _store(self, bitmaps, index, chars):
        for ch in chars:
            self.glyphs.setdefault(ch, bitmaps[index])

    def _read_psf2(self, data):
        (_, _, header_size, flags, length, char_size, height, width) = struct.unpack_from("<8I", data)
        self.width, self.height = width, height
        row_bytes = (width + 7) // 8
        bitmaps = []
        for i in range(length):
            start = header_size + i * char_size
            bitmaps.append([data[start + r * row_bytes] for r in range(height)])
        if not flags & 1:
            raise ValueError("font has no Unicode table")
        pos = header_size + length * char_size
        for index in range(length):
            end = data.index(b"\xff", pos)
            entry = data[pos:end]
            pos = end + 1
            # Single characters come before the first 0xFE; sequences after
            # it are combinations, of no use here.
            singles = entry.split(b"\xfe")[0].decode("utf-8")
            self._store(bitmaps, index, singles)

    def _read_psf1(self, data):
        mode, char_size = data[2], data[3]
        self.width, self.height = 8, char_size
        length = 512 if mode & 1 else 256
        bitmaps = [list(data[4 + i * char_size:4 + (i + 1) * char_size]) for i in range(length)]
        if not mode & 2:
            raise ValueError("font has no Unicode table")
        pos = 4 + length * char_size
        for index in range(length):
            chars = []
            while True:
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    # Sequences follow; skip to the end of the entry.
                    while struct.unpack_from("<H", data, pos)[0] != 0xFFFF:
                        pos += 2
                    continue
                chars.append(chr(value))
            self._store(bitmaps, index, chars)

    def glyph(self, ch):
        if ch in TRIANGLES:
            return [int(row.replace(".", "0").replace("#", "1"), 2) for row in TRIANGLES[ch]]
        if ch in self.glyphs:
            return self.glyphs[ch]
        # The console fonts draw the PC's pointers under their other names.
        for alias in ALIASES.get(ch, ""):
            if alias in self.glyphs:
                return self.glyphs[alias]
        return None


def find_font(explicit):
    for path in [explicit] if explicit else FONT_CANDIDATES:
        if path and os.path.exists(path):
            return Font(path)
    sys.exit("render_screens: no 8x16 console font found; install console-setup-linux "
             "(apt-get install console-setup-linux) or pass --font")


# ---- Screen capture ---------------------------------------------------------

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_capture(text):
    """Cells (char, fg, bg) of a `capture-pane -p -e -N` text, ROWS x COLUMNS."""
    fg, bg, bold = DEFAULT_FG, DEFAULT_BG, False
    screen = []
    for line in text.split("\n")[:ROWS]:
        row = []
        pos = 0
        while pos < len(line):
            match = SGR.match(line, pos)
            if match:
                fg, bg, bold = apply_sgr(match.group(1), fg, bg, bold)
                pos = match.end()
                continue
            if line[pos] == "\x1b":  # any other sequence: skip it
                other = re.match(r"\x1b(\[[0-?]*[ -/]*[@-~]|.)", line[pos:])
                pos += other.end() if other else 1
                continue
            shown_fg = fg + 8 if bold and fg < 8 else fg
            row.append((line[pos], shown_fg, bg))
            pos += 1
        row = row[:COLUMNS]
        row += [(" ", fg, bg)] * (COLUMNS - len(row))
        screen.append(row)
    while len(screen) < ROWS:
        screen.append([(" ", fg, bg)] * COLUMNS)
    return screen


def apply_sgr(params, fg, bg, bold):
    values = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(values):
        v = values[i]
        if v == 0:
            fg, bg, bold = DEFAULT_FG, DEFAULT_BG, False
        elif v == 1:
            bold = True
        elif v == 22:
            bold = False
        elif 30 <= v <= 37:
            fg = ANSI_TO_PC[v - 30]
        elif v == 39:
            fg = DEFAULT_FG
        elif 40 <= v <= 47:
            bg = ANSI_TO_PC[v - 40]
        elif v == 49:
            bg = DEFAULT_BG
        elif 90 <= v <= 97:
            fg = ANSI_TO_PC[v - 90] + 8
        elif 100 <= v <= 107:
            bg = ANSI_TO_PC[v - 100] + 8
        elif v in (38, 48) and i + 2 < len(values) and values[i + 1] == 5:
            n = values[i + 2]
            pc = ANSI_TO_PC[n] if n < 8 else ANSI_TO_PC[n - 8] + 8 if n < 16 else DEFAULT_FG
            if v == 38:
                fg = pc
            else:
                bg = pc
            i += 2
        i += 1
    return fg, bg, bold


class Tmux:
    """A private tmux server with one 80x25 pane running a command."""

    def __init__(self, command):
        self.dir = tempfile.mkdtemp(prefix="zim-render-")
        self.socket = os.path.join(self.dir, "tmux.sock")
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env = env
        self.run("new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS), command)
        self.run("set-option", "-g", "remain-on-exit", "on")

    def run(self, *args):
        return subprocess.run(["tmux", "-u", "-S", self.socket, "-f", "/dev/null", *args],
                              check=True, capture_output=True, env=self.env).stdout.decode("utf-8")

    def capture(self):
        return self.run("capture-pane", "-p", "-e", "-N")

    def cursor(self):
        x, y, visible = self.run("display-message", "-p", "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(x), int(y), visible == "1"

    def keys(self, *keys):
        self.run("send-keys", *keys)

    def literal(self, text):
        self.run("send-keys", "-l", text)

    def wait_for(self, text, timeout=10.0):
        """Waits until `text` is on the screen and the screen has settled."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            shot = self.capture()
            plain = SGR.sub("", shot)
            if text in plain and shot == last:
                return shot
            last = shot if text in plain else None
            time.sleep(0.1)
        sys.exit(f"render_screens: timed out waiting for {text!r}; screen:\n{SGR.sub('', self.capture())}")

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)


# ---- Rendering --------------------------------------------------------------


def render(screen, cursor, font, scale):
    """The screen as rows of palette indices, COLUMNS*8 by ROWS*16 pixels."""
    missing = set()
    pixels = []
    cx, cy, cursor_visible = cursor
    for r, row in enumerate(screen):
        lines = [bytearray() for _ in range(font.height)]
        for c, (ch, fg, bg) in enumerate(row):
            bitmap = font.glyph(ch)
            if bitmap is None:
                missing.add(ch)
                bitmap = font.glyph("?")
            for y in range(font.height):
                bits = bitmap[y]
                # A DOS cursor: two underline scan lines in the cell's text colour.
                if cursor_visible and (c, r) == (cx, cy) and y >= font.height - 3 and y < font.height - 1:
                    bits = 0xFF
                lines[y].extend(fg if bits & (0x80 >> x) else bg for x in range(8))
        for line in lines:
            wide = bytearray(v for v in line for _ in range(scale))
            pixels.extend([wide] * scale)
    if missing:
        print("render_screens: no glyph for " + " ".join(f"U+{ord(m):04X}" for m in sorted(missing)),
              file=sys.stderr)
    return pixels


def write_png(path, pixels):
    """An indexed-colour PNG with the 16-colour palette."""
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    palette = b"".join(struct.pack(">I", rgb)[1:] for rgb in PALETTE)
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


# ---- The session ------------------------------------------------------------


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zim", default=os.path.join(root, "build", "zim"), help="the zim binary")
    parser.add_argument("--out", default=os.path.join(root, "doc", "images"), help="where the PNGs go")
    parser.add_argument("--font", help="an 8x16 PSF font with a Unicode table")
    parser.add_argument("--scale", type=int, default=1, help="pixels per font pixel")
    args = parser.parse_args()

    if not os.access(args.zim, os.X_OK):
        sys.exit(f"render_screens: {args.zim} is not there; build zim first or pass --zim")
    if shutil.which("tmux") is None:
        sys.exit("render_screens: tmux is needed (apt-get install tmux)")
    font = find_font(args.font)
    os.makedirs(args.out, exist_ok=True)

    def shoot(tmux, name, text):
        shot = tmux.wait_for(text)
        path = os.path.join(args.out, name)
        write_png(path, render(parse_capture(shot), tmux.cursor(), font, args.scale))
        print(f"render_screens: wrote {path}")

    tmux = Tmux(f"exec {args.zim}")
    try:
        shoot(tmux, "title.png", "Нажмите любую клавишу")
        tmux.keys("Space")
        shoot(tmux, "instructions.png", "Для продолжения нажмите Enter")
        tmux.keys("Enter")
        shoot(tmux, "menu.png", "Выберите одно из действий")
        tmux.literal("n")
        tmux.wait_for("R1(в Омах)=")
        tmux.literal("10000")
        tmux.keys("Enter")
        tmux.wait_for("C1(в микроФарадах)=")
        tmux.literal("1")
        tmux.keys("Enter")
        shoot(tmux, "ne555.png", "Период равен")
        tmux.literal("q")
        status = None
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            fields = tmux.run("display-message", "-p", "#{pane_dead} #{pane_dead_status}").split()
            if fields and fields[0] == "1":
                status = int(fields[1]) if len(fields) > 1 else None
                break
            time.sleep(0.1)
        if status != 0:
            sys.exit(f"render_screens: zim ended with {status}, expected 0")
    finally:
        tmux.close()


if __name__ == "__main__":
    main()
