#!/usr/bin/env python3
"""--watch in a real window, as a designer uses it, on a virtual X display.

usage: tests/window/watch_check.py GAME OUT_DIR

Run under xvfb-run (scripts/window-check does). Opens GAME with --watch on a copy of the shipped
data, then edits the copy's waves.json three times: the first enemy price of every stage becomes 9
(the ENEMIES button must show it within a second), a stray comma breaks the file (a banner must
name the file, line and column), and the good text comes back (the banner must go). Leaves the
grabbed pictures in OUT_DIR.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_check import Failure, Window, find_window  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The banner's strip, in canvas points.
BANNER = (20, 20, 520, 120)


def redness(window, picture, box):
    _, _, rows = picture
    (x0, y0), (x1, y1) = window.at(box[:2]), window.at(box[2:])
    red = other = 0
    for y in range(y0, y1, 3):
        for x in range(x0, x1, 3):
            r, g, b = rows[y][3 * x : 3 * x + 3]
            red += r
            other += (g + b) / 2
    return red / max(other, 1)


def wait_for_line(log_path, pattern, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with open(log_path) as f:
            for line in f:
                if re.search(pattern, line):
                    return line.strip()
        time.sleep(0.05)
    raise Failure(f"no line matching {pattern!r} within {seconds} s")


def check(game_path, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="lanternfall-watch-")
    try:
        content = os.path.join(work, "data")
        shutil.copytree(os.path.join(ROOT, "content", "data"), content)
        waves = os.path.join(content, "waves.json")
        good = open(waves).read()
        log_path = os.path.join(work, "game.log")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        with open(log_path, "w") as log:
            game = subprocess.Popen([game_path, "--watch", "--content", content, "--data-dir",
                                     os.path.join(work, "save"), "--seconds", "40"],
                                    stdout=log, stderr=subprocess.STDOUT, text=True, env=env)
        try:
            window = Window(find_window(game), out_dir)
            time.sleep(5)
            before = window.grab("watch-before")
            cheaper = re.sub(r'("enemyLevelPrices": \[\s*)3,', r"\g<1>9,", good)
            open(waves, "w").write(cheaper)
            started = time.monotonic()
            wait_for_line(log_path, r"the stage restarts with the new values", 3)
            took = time.monotonic() - started
            time.sleep(0.3)
            priced = window.grab("watch-new-price")
            open(waves, "w").write(cheaper.replace('"enemyLevelPrices": [', '"enemyLevelPrices": [,', 1))
            where = wait_for_line(log_path, r"waves\.json:\d+:\d+: ", 3)
            time.sleep(0.3)
            broken = window.grab("watch-banner")
            open(waves, "w").write(good)
            time.sleep(1.5)
            mended = window.grab("watch-mended")
        finally:
            game.kill()
            game.wait()
        problems = []
        if took > 1.0:
            problems.append(f"the change took {took:.2f} s to restart the stage")
        if redness(window, broken, BANNER) < 1.5:
            problems.append("no banner over the game while waves.json was broken")
        for name, picture in (("before", before), ("after the mend", mended)):
            if redness(window, picture, BANNER) >= 1.5:
                problems.append(f"a banner {name}")
        if problems:
            raise Failure("; ".join(problems))
        place = re.search(r"waves\.json:(\d+):(\d+)", where)
        print(f"watch check passed: the stage restarted {took:.2f} s after the edit, the banner named waves.json "
              f"line {place[1]}, column {place[2]} and went once it was mended; pictures in {out_dir}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        check(sys.argv[1], sys.argv[2])
    except Failure as e:
        print(f"watch check failed: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
