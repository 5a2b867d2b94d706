#!/usr/bin/env python3
"""The desktop window as a player uses it, on a virtual X display.

usage: tests/window/window_check.py GAME OUT_DIR

Run under xvfb-run (scripts/window-check does). Plays a run headless until the stage is busy, then
opens GAME in a window on that folder and, with the X pointer, taps HEROES, RANK, BATTLE and the
settings button, grabbing the window (xwd) after each. Checks that the pages differ from each other,
that the stage went on while the pages were up (points rose, the game still running), that the
versus screen and the settings panel are drawn over the bottom bar, and that the music followed the
screens (the game's --verbose log). Leaves the pictures in OUT_DIR as PNG.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CANVAS = (540, 960)
# Canvas points (pixels of the 540 x 960 picture, y down) a finger taps.
TABS = {"HEROES": (90, 815), "BATTLE": (270, 815), "RANK": (450, 815)}
SETTINGS_BUTTON = (492, 48)
CLOSE_SETTINGS = (270, 665)
BOTTOM_BAR = (0, 745, 540, 885)


class Failure(Exception):
    pass


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout


def read_xwd(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = header[7], header[11], header[12], header[19]
    if bits_per_pixel != 32:
        raise Failure(f"{path}: {bits_per_pixel} bits a pixel, expected 32")
    pixels = data[size + colours * 12 :]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line : y * bytes_per_line + width * 4]
        row = bytearray(width * 3)
        for x in range(width):
            b, g, r = (line[4 * x], line[4 * x + 1], line[4 * x + 2])
            if byte_order:
                r, g, b = line[4 * x + 1], line[4 * x + 2], line[4 * x + 3]
            row[3 * x : 3 * x + 3] = bytes((r, g, b))
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


class Window:
    def __init__(self, wid, out_dir):
        self.wid = wid
        self.out_dir = out_dir
        geometry = dict(
            line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", wid).split()
        )
        self.size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        # The canvas is letterboxed into the window at the largest scale that fits.
        self.scale = min(self.size[0] / CANVAS[0], self.size[1] / CANVAS[1])
        self.offset = ((self.size[0] - CANVAS[0] * self.scale) / 2, (self.size[1] - CANVAS[1] * self.scale) / 2)

    def at(self, point):
        return (round(self.offset[0] + point[0] * self.scale), round(self.offset[1] + point[1] * self.scale))

    def tap(self, point):
        x, y = self.at(point)
        run("xdotool", "mousemove", "--window", self.wid, str(x), str(y), "click", "1")

    def grab(self, name):
        xwd = os.path.join(self.out_dir, name + ".xwd")
        # A window just mapped can refuse the first grab on a loaded machine.
        for attempt in range(5):
            try:
                run("xwd", "-silent", "-id", self.wid, "-out", xwd)
                break
            except subprocess.CalledProcessError:
                if attempt == 4:
                    raise
                time.sleep(0.5)
        picture = read_xwd(xwd)
        os.remove(xwd)
        write_png(os.path.join(self.out_dir, name + ".png"), *picture)
        return picture

    def mean(self, picture, box):
        """Mean brightness of a canvas box in a grabbed picture."""
        _, _, rows = picture
        (x0, y0), (x1, y1) = self.at(box[:2]), self.at(box[2:])
        total = count = 0
        for y in range(y0, y1, 3):
            row = rows[y]
            for x in range(x0, x1, 3):
                total += row[3 * x] + row[3 * x + 1] + row[3 * x + 2]
                count += 3
        return total / max(count, 1)


def differing_share(a, b):
    rows_a, rows_b = a[2], b[2]
    differing = total = 0
    for ra, rb in zip(rows_a[::4], rows_b[::4]):
        for i in range(0, min(len(ra), len(rb)) - 2, 12):
            total += 1
            if abs(ra[i] - rb[i]) + abs(ra[i + 1] - rb[i + 1]) + abs(ra[i + 2] - rb[i + 2]) > 30:
                differing += 1
    return differing / max(total, 1)


def find_window(game):
    for _ in range(100):
        if game.poll() is not None:
            raise Failure(f"the game ended before its window showed: {game.stderr.read()}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Lanternfall"], capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.1)
    raise Failure("no window named Lanternfall appeared")


def summary_of(text):
    return json.loads(text.strip().splitlines()[-1])


def check(game_path, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    data = tempfile.mkdtemp(prefix="lanternfall-window-")
    try:
        played = run(game_path, "--headless", "--autoplay", "--seconds", "150", "--seed", "1", "--data-dir", data,
                     "--summary")
        before = summary_of(played)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        game = subprocess.Popen([game_path, "--data-dir", data, "--verbose", "--seconds", "30", "--summary"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        try:
            window = Window(find_window(game), out_dir)
            time.sleep(0.5)
            versus = window.grab("versus")
            time.sleep(5)
            shots = {"BATTLE": window.grab("battle")}
            for tab in ("HEROES", "RANK", "BATTLE"):
                window.tap(TABS[tab])
                time.sleep(2)
                shots[tab if tab != "BATTLE" else "BATTLE again"] = window.grab(tab.lower() + "-tapped")
            window.tap(SETTINGS_BUTTON)
            time.sleep(2)
            settings = window.grab("settings")
            window.tap(CLOSE_SETTINGS)
            out, err = game.communicate(timeout=120)
        finally:
            if game.poll() is None:
                game.kill()
        if game.returncode != 0:
            raise Failure(f"the game exited with {game.returncode}: {err}")
        after = summary_of(out)

        problems = []
        names = ["BATTLE", "HEROES", "RANK"]
        for i, a in enumerate(names):
            for b in names[i + 1 :]:
                share = differing_share(shots[a], shots[b])
                if share < 0.2:
                    problems.append(f"the {a} and {b} pages look alike ({share:.0%} of the window differs)")
        if differing_share(shots["BATTLE"], shots["BATTLE again"]) < 0.01:
            problems.append("the battle did not move while the pages were up")
        if after["gameState"] != "Running" or after["points"] <= before["points"]:
            problems.append(f"the stage did not go on: points {before['points']} -> {after['points']}, "
                            f"{after['gameState']}")
        bar = window.mean(shots["BATTLE"], BOTTOM_BAR)
        for name, picture in (("versus screen", versus), ("settings panel", settings)):
            shaded = window.mean(picture, BOTTOM_BAR)
            if shaded > bar * 0.75:
                problems.append(f"the {name} leaves the bottom bar on top (brightness {shaded:.0f} vs {bar:.0f})")
        music = [line.split("Music: ")[1] for line in err.splitlines() if "Music: " in line]
        expected = ["menu", "in-game", "menu", "in-game"]
        if music[: len(expected)] != expected:
            problems.append(f"the music followed {music}, expected {expected} first")
        if problems:
            raise Failure("; ".join(problems))
        print(f"window check passed: pages differ, points {before['points']} -> {after['points']} while they "
              f"were up, overlays over the bottom bar, music {' / '.join(music)}; pictures in {out_dir}")
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        check(sys.argv[1], sys.argv[2])
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        print(f"window check failed: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
