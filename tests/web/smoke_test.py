#!/usr/bin/env python3
"""The browser build in headless Chromium, driven through the DevTools protocol.

usage: tests/web/smoke_test.py BUILD_DIR [--screenshot FILE] [--landscape-screenshot FILE]

Serves BUILD_DIR (the output of scripts/web) on a loopback port with scripts/web-serve, opens it in
Debian's Chromium (headless, WebGL through SwiftShader, a portrait phone screen with touch) over a
slowed network, and checks: the loading bar only grows, counts every byte and is full only once the
game has drawn its first frame; the first visit sends less than 1.5 MB; the stage is drawn (a
screenshot that is not blank); a touch on the battlefield reaches the page's vibration service and
a click on ENEMIES changes the coins;
the page is installable (Chromium's installability errors are empty) and its service worker
controls it; the scenery fills the tall screen above and below the portrait frame; turned on its
side, the phone shows the turn-your-phone picture and the game holds until it is upright; a wide
desktop window plays in the portrait column; tapping DATA PRIVACY in the kit's panel opens the
privacy page in a new tab (no address but the loopback server resolves). Then it hides the page as
a phone does when the player leaves and sees the session report arrive once at a stand-in of the
games service on another loopback port (scripts/collect, named in the page's address), stops the
server and reloads: the game starts from the worker's copy with the same stage, coins and levels
and plays on, and the service has received no second copy of the report. Any console error or
uncaught exception fails the test. Speaks the protocol over Chromium's pipe
(--remote-debugging-pipe): no debugging port is opened.
"""
import argparse
import base64
import json
import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
# A tall phone upright and on its side, and a desktop browser's wide window.
SCREEN = {"width": 390, "height": 844}
LANDSCAPE = {"width": 844, "height": 390}
DESKTOP = {"width": 1280, "height": 720}
# The first visit's network: about 8 Mbit/s with a short delay, slow enough to watch the bar move.
SLOW_NETWORK = {"offline": False, "latency": 40, "downloadThroughput": 1_000_000, "uploadThroughput": 250_000}
FAST_NETWORK = {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
MOST_SENT = 1_500_000
# Records every change of the loading bar with whether the game has run a frame by then.
BAR_RECORDER = """
window.lanternfallBar = [];
new MutationObserver(function () {
  var bar = document.getElementById('bar');
  if (!bar) { return; }
  var probe = window.Module && Module.lanternfall;
  var entry = {stage: bar.getAttribute('data-stage'), value: Number(bar.getAttribute('aria-valuenow')),
               started: !!probe && probe.state().gameSeconds > 0};
  var last = lanternfallBar[lanternfallBar.length - 1];
  if (!last || last.stage !== entry.stage || last.value !== entry.value) { lanternfallBar.push(entry); }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['aria-valuenow', 'data-stage']});
"""


class Failure(Exception):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise Failure("no chromium on PATH (scripts/setup --web installs it)")


class DevTools:
    """One browser over the DevTools pipe: commands with ids, events collected per session."""

    def __init__(self, binary, profile):
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()
        args = [
            binary,
            "--headless=new",
            "--remote-debugging-pipe",
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-extensions",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--mute-audio",
            # Only the loopback server answers: a page the game opens (the privacy page) goes nowhere.
            "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
            "--autoplay-policy=user-gesture-required",
            f"--user-data-dir={profile}",
            f"--window-size={SCREEN['width']},{SCREEN['height']}",
        ]
        if os.geteuid() == 0:
            args.append("--no-sandbox")

        def pipes():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        self.process = subprocess.Popen(
            args, preexec_fn=pipes, pass_fds=(3, 4), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._next = 0
        self._answers = {}
        self._answered = threading.Condition()
        self.events = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_chrome, 1 << 16)
            if not chunk:
                with self._answered:
                    self._answers[None] = None
                    self._answered.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self._answered:
                        self._answers[message["id"]] = message
                        self._answered.notify_all()
                else:
                    self.events.put(message)

    def call(self, method, params=None, session=None, timeout=30):
        self._next += 1
        ident = self._next
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._answered:
            while ident not in self._answers:
                if None in self._answers:
                    raise Failure("chromium closed the DevTools pipe")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Failure(f"no answer to {method} within {timeout} s")
                self._answered.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise Failure(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Failure:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Page:
    def __init__(self, tools):
        self.tools = tools
        target = tools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = tools.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.problems = []
        # What the network carried for this page: request id -> [url, bytes on the wire, encoding].
        self.sent = {}
        # Addresses of the tabs the page opened.
        self.opened = []
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(f"{domain}.enable")
        self.set_screen(SCREEN, phone=True)

    def set_screen(self, size, phone):
        """A phone's touch screen (twice as many pixels as points) or a desktop window with a mouse."""
        upright = size["height"] >= size["width"]
        orientation = {"type": "portraitPrimary", "angle": 0} if upright else {"type": "landscapePrimary", "angle": 90}
        self.call(
            "Emulation.setDeviceMetricsOverride",
            {**size, "deviceScaleFactor": 2 if phone else 1, "mobile": phone, "screenOrientation": orientation},
        )
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": phone, "maxTouchPoints": 1})

    def call(self, method, params=None, timeout=30):
        return self.tools.call(method, params, self.session, timeout)

    def collect(self):
        """Moves the console's errors and uncaught exceptions seen so far into self.problems."""
        while True:
            try:
                event = self.tools.events.get_nowait()
            except queue.Empty:
                return
            method, params = event.get("method"), event.get("params", {})
            if method in ("Target.targetCreated", "Target.targetInfoChanged"):
                info = params.get("targetInfo", {})
                if info.get("type") == "page" and info.get("openerId") and info.get("url", "").startswith("https://"):
                    self.opened.append(info)
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                texts = [str(a.get("value", a.get("description", ""))) for a in params.get("args", [])]
                self.problems.append("console error: " + " ".join(texts))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                text = details.get("exception", {}).get("description") or details.get("text", "")
                self.problems.append("uncaught exception: " + text)
            elif method == "Network.responseReceived":
                response = params["response"]
                headers = {k.lower(): v for k, v in response.get("headers", {}).items()}
                entry = self.sent.setdefault(params["requestId"], [None, 0, None])
                entry[0], entry[2] = response["url"], headers.get("content-encoding")
            elif method == "Network.loadingFinished":
                self.sent.setdefault(params["requestId"], [None, 0, None])[1] = params["encodedDataLength"]
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
                entry = params["entry"]
                self.problems.append(f"browser error: {entry.get('text')} {entry.get('url', '')}".strip())

    def check(self):
        self.collect()
        if self.problems:
            raise Failure("the page reported:\n  " + "\n  ".join(self.problems))

    def evaluate(self, expression, wait=False):
        result = self.call(
            "Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": wait}
        )
        if "exceptionDetails" in result:
            raise Failure(f"evaluating {expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def state(self):
        # Only the page loaded since the last mark (see reload) answers.
        try:
            return self.evaluate(
                "!window.lanternfallBeforeReload && window.Module && Module.lanternfall"
                " ? Module.lanternfall.state() : null"
            )
        except Failure as failure:
            # While the page reloads there is no document to ask yet.
            if "navigated or closed" in str(failure) or "context" in str(failure):
                return None
            raise

    def wait_for(self, what, test, timeout=90):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check()
            value = test()
            if value:
                return value
            time.sleep(0.1)
        raise Failure(f"timed out after {timeout} s waiting for {what}; last state {self.state()}")

    def wait_for_stage(self):
        def running():
            s = self.state()
            return s if s and s.get("scene", 0) >= 1 and s.get("gameState") == "Running" else None

        return self.wait_for("the stage to run", running)

    def where(self, name):
        at = self.evaluate(f"Module.lanternfall.where({json.dumps(name)})")
        if not at:
            raise Failure(f"no {name} on the screen")
        return at

    def touch(self, at):
        point = [{"x": at["x"], "y": at["y"], "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        time.sleep(0.05)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, at):
        for kind in ("mousePressed", "mouseReleased"):
            self.call(
                "Input.dispatchMouseEvent",
                {"type": kind, "x": at["x"], "y": at["y"], "button": "left", "clickCount": 1},
            )
            time.sleep(0.05)


def png_pixels(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is not a PNG")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6):
        raise Failure(f"unexpected screenshot format (depth {depth}, colour type {colour})")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, step, rows


def check_picture(png):
    """The stage is drawn: many colours, and most of the screen is not the page's black."""
    width, height, step, rows = png_pixels(png)
    colours, lit, seen = set(), 0, 0
    for y in range(0, height, 4):
        line = rows[y]
        for x in range(0, width, 4):
            r, g, b = line[x * step], line[x * step + 1], line[x * step + 2]
            colours.add((r >> 3, g >> 3, b >> 3))
            lit += r + g + b > 60
            seen += 1
    if len(colours) < 40 or lit < seen * 0.4:
        raise Failure(f"the screenshot looks blank ({len(colours)} colours, {100 * lit // seen}% lit)")
    return len(colours), 100 * lit // seen


def serve(build_dir):
    server = subprocess.Popen(
        [sys.executable, os.path.join(REPO, "scripts", "web-serve"), build_dir, "--port", "0"],
        stdout=subprocess.PIPE,
        text=True,
    )
    line = server.stdout.readline()
    if "http://" not in line:
        server.kill()
        raise Failure(f"the server did not start: {line!r}")
    return server, line.split("http://", 1)[1].split()[0].rstrip("/")


class Collector:
    """scripts/collect on a free loopback port; its lines are gathered as they come."""

    def __init__(self):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(REPO, "scripts", "collect"), "--port", "0"],
            stdout=subprocess.PIPE,
            text=True,
        )
        first = self.process.stdout.readline()
        if "http://" not in first:
            self.process.kill()
            raise Failure(f"scripts/collect did not start: {first!r}")
        self.url = first.split("at ", 1)[1].split()[0]
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.seen = []

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def reports(self, wait=0.0):
        """Every line seen so far, after waiting up to wait seconds for one more."""
        try:
            self.seen.append(self.lines.get(timeout=wait) if wait else self.lines.get_nowait())
            while True:
                self.seen.append(self.lines.get_nowait())
        except queue.Empty:
            pass
        return self.seen

    def stop(self):
        self.process.terminate()
        self.process.wait()


def stop(server):
    if server.poll() is None:
        server.terminate()
        server.wait()


def hide_page(page):
    """What the browser tells a page when the player switches away; the game saves at this point."""
    page.evaluate(
        "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
        "Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
        "document.dispatchEvent(new Event('visibilitychange'));"
    )


def check_loading_bar(page):
    """The bar only grows, fills its download share with every byte, and is full once the game runs."""
    steps = page.evaluate("window.lanternfallBar")
    if not steps:
        raise Failure("the loading bar never moved")
    named = [f"{s['stage']} {s['value']}{' (game running)' if s['started'] else ''}" for s in steps]
    shown = ", ".join(named if len(named) <= 12 else named[:5] + ["..."] + named[-5:])
    values = [s["value"] for s in steps]
    if values != sorted(values):
        raise Failure(f"the loading bar went back: {shown}")
    downloading = [s["value"] for s in steps if s["stage"] == "downloading"]
    if not downloading or min(downloading) >= 90 or max(downloading) < 89:
        raise Failure(f"the bar did not count the download from start to end: {shown}")
    stages = [s["stage"] for s in steps]
    if stages[-1] != "running" or "starting" not in stages or stages.index("starting") < len(downloading):
        raise Failure(f"the stages were not downloading, starting, running: {shown}")
    early = [s for s in steps if s["value"] >= 100 and not s["started"]]
    if early or any(s["started"] for s in steps[:-1]) or not steps[-1]["started"] or steps[-1]["value"] != 100:
        raise Failure(f"the bar was not full exactly when the game started: {shown}")
    return len(steps), max(downloading)


def check_bands(png):
    """A phone taller than the portrait frame shows the game above and below it, not black bars."""
    width, height, step, rows = png_pixels(png)
    band = height // 14
    for name, lines in (("top", range(0, band, 2)), ("bottom", range(height - band, height, 2))):
        lit = seen = 0
        for y in lines:
            for x in range(0, width, 4):
                r, g, b = rows[y][x * step : x * step + 3]
                lit += r + g + b > 60
                seen += 1
        if lit < seen * 0.95:
            raise Failure(f"the {name} of the screen is dark ({100 * lit // seen}% lit): bars, not the game")


def screenshot(page):
    return base64.b64decode(page.call("Page.captureScreenshot", {"format": "png"})["data"])


def save(png, path):
    if path:
        with open(path, "wb") as out:
            out.write(png)


def take_screen(page, size, phone):
    """Changes the screen and waits until the game draws for it (it follows from its next frames)."""
    page.set_screen(size, phone)

    def fitted():
        at = page.evaluate("Module.lanternfall.where('BoostButton')")
        return at and 0 < at["x"] < size["width"] and 0 < at["y"] < size["height"] and abs(at["x"] - size["width"] / 2) < 40

    page.wait_for(f"the game to fill a {size['width']} x {size['height']} screen", fitted, timeout=30)


def check_turned(page, path):
    """A phone on its side shows the turn-your-phone picture and the game holds until it is upright."""
    turn_shown = "getComputedStyle(document.getElementById('turn')).display !== 'none'"
    page.set_screen(LANDSCAPE, phone=True)
    page.wait_for("the turn-your-phone picture", lambda: page.evaluate(turn_shown), timeout=30)

    def standing():
        # The game holds from its next frame on, which a loaded machine may take a while to run.
        before = page.state()
        time.sleep(0.5)
        return before if page.state()["gameSeconds"] == before["gameSeconds"] else None

    held = page.wait_for("the game to hold", standing, timeout=30)
    time.sleep(2)
    still = page.state()
    if still["gameSeconds"] != held["gameSeconds"] or still["gameState"] != held["gameState"]:
        raise Failure(f"the game went on while the phone was on its side: {held} -> {still}")
    save(screenshot(page), path)
    take_screen(page, SCREEN, phone=True)
    page.wait_for("the picture to go", lambda: not page.evaluate(turn_shown), timeout=30)
    page.wait_for("the game to go on upright", lambda: page.state()["gameSeconds"] >= held["gameSeconds"] + 1.0)
    print(f"on its side the game held at {held['gameSeconds']:.1f} s under the turn-your-phone picture")


def check_desktop(page):
    """A desktop browser's wide window keeps the portrait column in the middle and plays."""
    take_screen(page, DESKTOP, phone=False)
    if page.evaluate("getComputedStyle(document.getElementById('turn')).display !== 'none'"):
        raise Failure("a desktop window shows the turn-your-phone picture")
    start = page.state()["gameSeconds"]
    page.wait_for("the game to play in a wide window", lambda: page.state()["gameSeconds"] >= start + 1.0)
    column = DESKTOP["height"] * 9 / 16
    boost = page.where("BoostButton")
    if abs(boost["x"] - DESKTOP["width"] / 2) > column / 2:
        raise Failure(f"the battlefield is not in the middle column of a wide window: {boost}")
    take_screen(page, SCREEN, phone=True)
    print("a wide desktop window plays in the portrait column")


def check_sent(page):
    """What the first visit carried, packed: under MOST_SENT, the module compressed."""
    page.collect()
    total = sum(size for _, size, _ in page.sent.values())
    module = [(url, size, coding) for url, size, coding in page.sent.values() if url and url.endswith(".wasm")]
    if not module or not module[0][2]:
        raise Failure(f"the module came without compression: {module}")
    if total >= MOST_SENT:
        listing = "\n  ".join(f"{url}: {size} bytes ({coding})" for url, size, coding in page.sent.values())
        raise Failure(f"the first visit sent {total} bytes, {MOST_SENT} at most:\n  {listing}")
    return total, module[0][2]


def play(page):
    before = page.state()
    page.touch(page.where("BoostButton"))
    page.click(page.where("EnemyLevelButton"))
    bought = page.wait_for(
        "the coin label to change after ENEMIES",
        lambda: (lambda s: s if s["coinLabel"] != before["coinLabel"] else None)(page.state()),
        timeout=30,
    )
    if bought["enemyLevel"] <= before["enemyLevel"]:
        raise Failure(f"ENEMIES did not buy a level: {before} -> {bought}")
    print(f"coins {before['coinLabel']} -> {bought['coinLabel']}, enemy level {bought['enemyLevel']}")
    vibrations = page.evaluate("window.lanternfallVibrations")
    if not vibrations:
        raise Failure("the boost tap did not vibrate through navigator.vibrate")
    print(f"the boost tap vibrated: navigator.vibrate({vibrations[0]})")
    earned = page.wait_for(
        "the first hits to pay coins",
        lambda: (lambda s: s if s["coins"] > bought["coins"] else None)(page.state()),
        timeout=90,
    )
    print(f"hits paid: coins {earned['coinLabel']}")


def check_installable(page):
    page.wait_for(
        "the service worker to control the page",
        lambda: page.evaluate("!!(navigator.serviceWorker && navigator.serviceWorker.controller)"),
        timeout=120,
    )
    errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    if errors:
        raise Failure(f"the page is not installable: {errors}")
    manifest = page.call("Page.getAppManifest")
    if manifest.get("errors"):
        raise Failure(f"the manifest has errors: {manifest['errors']}")


def open_privacy_page(page):
    """MORE, then DATA PRIVACY by touch: the browser must let the new tab through its pop-up blocker."""
    page.tools.call("Target.setDiscoverTargets", {"discover": True})
    page.wait_for(
        "the versus screen to close",
        lambda: page.evaluate("Module.lanternfall.where('VersusPanel') === null"),
        timeout=30,
    )
    page.touch(page.where("SettingsButton"))
    page.wait_for("the settings panel", lambda: page.evaluate("Module.lanternfall.where('MoreButton') !== null"))
    page.touch(page.where("MoreButton"))
    page.wait_for("the kit's panel", lambda: page.evaluate("Module.lanternfall.where('DataPrivacy') !== null"))
    # Past the five seconds a browser counts the MORE tap as the player's gesture: only the DATA
    # PRIVACY tap itself may open the tab.
    time.sleep(6)
    at = page.where("DataPrivacy")
    page.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{**at, "id": 1}]})
    time.sleep(0.05)
    try:
        # The new tab comes to the front, and the page behind it may never acknowledge the release
        # it handled.
        page.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []}, timeout=3)
    except Failure:
        pass
    page.wait_for("a new tab with the privacy page", lambda: page.opened, timeout=10)
    tab = page.opened[0]
    page.tools.call("Target.closeTarget", {"targetId": tab["targetId"]})
    page.call("Page.bringToFront")
    return tab["url"]


def reload_offline(page, server, collector):
    """Leaves the page (the game saves and sends its session), takes the server away and reloads:
    the worker's copy plays. Returns the session lines the service printed meanwhile."""
    hide_page(page)
    time.sleep(0.5)
    kept = page.state()
    deadline = time.monotonic() + 20
    while not [line for line in collector.reports(0.2) if line.startswith("session ")]:
        if time.monotonic() > deadline:
            raise Failure(f"no session report reached the service after the page was hidden: {collector.seen}")
    sessions = [line for line in collector.seen if line.startswith("session ")]
    print(f"hidden: {sessions[0]}")
    time.sleep(1.5)
    stop(server)
    page.evaluate("window.lanternfallBeforeReload = true")
    page.call("Page.reload", {"ignoreCache": False})
    back = page.wait_for_stage()
    for key in ("stage", "coins", "enemyLevel", "attackLevel", "heroLevel"):
        if back[key] != kept[key]:
            raise Failure(f"after the offline reload {key} is {back[key]}, before it was {kept[key]}")
    page.wait_for("the game to play on", lambda: page.state()["gameSeconds"] >= back["gameSeconds"] + 2.0)
    print(f"offline reload: stage {back['stage']}, coins {back['coins']}, enemy level {back['enemyLevel']}, plays on")
    return sessions


def run(build_dir, shots):
    if not os.path.isfile(os.path.join(build_dir, "index.html")):
        raise Failure(f"no {build_dir}/index.html (run scripts/web)")
    server, address = serve(build_dir)
    collector = Collector()
    profile = tempfile.mkdtemp(prefix="lanternfall-chromium-")
    tools = DevTools(find_chromium(), profile)
    try:
        page = Page(tools)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": BAR_RECORDER})
        # The page's vibration service, recorded: a boost tap must reach it.
        page.call(
            "Page.addScriptToEvaluateOnNewDocument",
            {"source": "window.lanternfallVibrations = [];"
                       "navigator.vibrate = function (ms) { window.lanternfallVibrations.push(ms); return true; };"},
        )
        page.call("Network.emulateNetworkConditions", SLOW_NETWORK)
        url = f"http://{address}/?analytics-url={urllib.parse.quote(collector.url, safe='')}"
        page.call("Page.navigate", {"url": url})
        first = page.wait_for_stage()
        steps, downloaded = check_loading_bar(page)
        sent, coding = check_sent(page)
        print(f"loading bar: {steps} steps, downloading to {downloaded} %, full when the game started")
        print(f"first visit sent {sent / 1e6:.2f} MB (module as {coding})")
        page.call("Network.emulateNetworkConditions", FAST_NETWORK)
        page.wait_for("the first frames", lambda: page.state()["gameSeconds"] >= first["gameSeconds"] + 1.0)
        page.wait_for(
            "the versus screen to close",
            lambda: page.evaluate("Module.lanternfall.where('VersusPanel') === null"),
            timeout=60,
        )
        png = screenshot(page)
        colours, lit = check_picture(png)
        check_bands(png)
        save(png, shots.portrait)
        print(f"stage {first['stage']} drawn ({colours} colours, {lit}% of the screen lit, no bars)")

        play(page)
        check_installable(page)
        print("installable: no installability errors, the service worker controls the page")
        check_turned(page, shots.landscape)
        check_desktop(page)
        print(f"DATA PRIVACY opened a new tab at {open_privacy_page(page)}")
        sessions = reload_offline(page, server, collector)
        time.sleep(1)
        page.check()
        # The privacy page's tab hides the game's page too, which sends that page's own session.
        key = sessions[0].split()[1].rstrip(":")
        lines = collector.reports(1.0)
        if sum(key in line for line in lines) != 1 or any("again" in line for line in lines):
            raise Failure(f"the service should have received the hidden page's session once: {lines}")
    finally:
        tools.close()
        stop(server)
        collector.stop()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--screenshot", dest="portrait", help="the stage on the upright phone, as PNG")
    parser.add_argument("--landscape-screenshot", dest="landscape", help="the phone on its side, as PNG")
    args = parser.parse_args()
    try:
        run(os.path.abspath(args.build_dir), args)
    except Failure as failure:
        print(f"web smoke test failed: {failure}", file=sys.stderr)
        return 1
    print("web smoke test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
