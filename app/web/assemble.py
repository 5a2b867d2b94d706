#!/usr/bin/env python3
"""Puts the browser build's page together from what the compiler wrote.

usage: app/web/assemble.py BUILT_DIR ICON_PROGRAM OUT_DIR

BUILT_DIR holds lanternfall.js, .wasm and .data. OUT_DIR is emptied and gets:
- the three under names that carry a hash of their contents (lanternfall.0123abcdef.wasm), so a
  host may keep them for a year and a page only ever loads the files of its own build;
- index.html from shell.html, told those names and the sizes its loading bar counts;
- the icons (drawn by ICON_PROGRAM), manifest.webmanifest and sw.js, the service worker that keeps
  this build's files for offline visits under a cache named after the build;
- beside every file that shrinks, a gzip copy (NAME.gz) and, when Debian's brotli is installed,
  a brotli copy (NAME.br), for servers that send precompressed files.
Prints each file's size as sent with the best copy.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "Lanternfall"
# The icon's night blue (IconPictures::kGameIconGround): the bar above an installed game and its splash.
THEME = "#1B2238"
# (file, size, full square): the tab's icon, the home screen of one phone maker, then what the
# manifest offers; launchers that cut their own shape take the full square.
ICONS = (
    ("favicon.png", 32, False),
    ("apple-touch-icon.png", 180, True),
    ("icon-192.png", 192, False),
    ("icon-512.png", 512, False),
    ("icon-maskable-512.png", 512, True),
)
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest")


def digest(path, length=10):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:length]


def draw_icons(program, out):
    for name, size, square in ICONS:
        args = [program, os.path.join(out, name), str(size)] + (["--square"] if square else [])
        subprocess.run(args, check=True)


def manifest():
    icons = [
        {"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "maskable" if square else "any"}
        for name, size, square in ICONS
        if name.startswith("icon-")
    ]
    return {
        "name": NAME,
        "short_name": NAME,
        "description": "Tap, upgrade and clear stage after stage.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": icons,
    }


def fill(template, values):
    with open(os.path.join(HERE, template), encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        marker = "@" + key + "@"
        if marker not in text:
            raise SystemExit(f"assemble: {template} has no {marker}")
        text = text.replace(marker, value)
    return text


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def brotli_program():
    return shutil.which("brotli")


def compress(path, brotli):
    """Writes the copies that are smaller than the file; returns the smallest size."""
    with open(path, "rb") as f:
        raw = f.read()
    best = len(raw)
    packed = gzip.compress(raw, compresslevel=9, mtime=0)
    if len(packed) < len(raw):
        with open(path + ".gz", "wb") as f:
            f.write(packed)
        best = len(packed)
    if brotli:
        subprocess.run([brotli, "--best", "--force", "--output=" + path + ".br", path], check=True)
        size = os.path.getsize(path + ".br")
        if size < best:
            best = size
        else:
            os.remove(path + ".br")
    return best


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    built, icon_program, out = sys.argv[1:]
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)

    files = {}
    for kind in ("js", "wasm", "data"):
        source = os.path.join(built, f"lanternfall.{kind}")
        name = f"lanternfall.{digest(source)}.{kind}"
        shutil.copyfile(source, os.path.join(out, name))
        files[kind] = {"name": name, "size": os.path.getsize(source)}

    draw_icons(icon_program, out)
    write(os.path.join(out, "manifest.webmanifest"), json.dumps(manifest(), indent=2) + "\n")
    icons = [name for name, _, _ in ICONS]
    # The build's version covers everything the worker keeps, so any change replaces its cache.
    version = hashlib.sha256(
        "".join(f["name"] for f in files.values()).encode()
        + b"".join(open(os.path.join(out, n), "rb").read() for n in icons + ["manifest.webmanifest"])
        + open(os.path.join(HERE, "shell.html"), "rb").read()
    ).hexdigest()[:10]
    files["version"] = version
    write(
        os.path.join(out, "index.html"),
        fill("shell.html", {"FILES": json.dumps(files), "THEME": THEME}),
    )
    kept = ["./", "manifest.webmanifest"] + icons + [files[k]["name"] for k in ("js", "wasm", "data")]
    write(os.path.join(out, "sw.js"), fill("service-worker.js", {"VERSION": version, "FILES": json.dumps(kept)}))

    brotli = brotli_program()
    total_raw = total_sent = 0
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        raw = os.path.getsize(path)
        sent = compress(path, brotli) if name.endswith(COMPRESSED) else raw
        total_raw += raw
        total_sent += sent
        print(f"  {name:34} {raw / 1024:7.0f} KB  sent {sent / 1024:6.0f} KB")
    encodings = "brotli and gzip" if brotli else "gzip (no brotli installed)"
    print(f"  {'all':34} {total_raw / 1024:7.0f} KB  sent {total_sent / 1024:6.0f} KB with {encodings}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
