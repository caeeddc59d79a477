"""The machinery of the page tests: the built page served on 127.0.0.1, a
real browser (Debian's chromium, headless, driven by chromium-driver) fed
real key and pointer events through its input pipeline, the canvas read
back and compared pixel for pixel with what replay draws for the same keys,
and the files the page keeps compared byte for byte with replay's.

A scenario reads as the window tests' do:

    page.open(PROGRAM, FILE)      the page starts PROGRAM on a file of examples/
    page.send(KEYS)               real keys, written as replay's key scripts
    page.drag(DX, DY, KEYS)       a drag with the left button that stands for KEYS
    page.wheel(NOTCHES, KEYS)     notches of the wheel that stand for KEYS
    page.expect_screen(WHAT)      the canvas shows what replay draws for the keys so far
    page.expect_end(STATUS)       the program ended as replay's run of the keys does

Every wait is bounded.
"""

import base64
import contextlib
import functools
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(SKIP)


class Failed(Exception):
    pass


def fail(reason):
    raise Failed(reason)


def poll(seconds, check):
    """Calls check every tenth of a second until it returns something true or
    the time is up; returns its last answer."""
    end = time.monotonic() + seconds
    while True:
        answer = check()
        if answer or time.monotonic() > end:
            return answer
        time.sleep(0.1)


# --- PNG files, as replay, escp2png and the browser write them ---


def read_png(path):
    """(width, height, channels, pixels) of an 8-bit PNG without interlace:
    grey, RGB or RGBA, the pixels row after row without filter bytes."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is no PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        fail(f"{path}: PNG of depth {depth} and colour type {colour} not read here")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(row))
        previous = row
    return width, height, channels, b"".join(rows)


def rgb_of(channels, pixels):
    """The pixels as RGB triples, whatever their channels."""
    if channels == 3:
        return pixels
    if channels == 4:
        return b"".join(pixels[i : i + 3] for i in range(0, len(pixels), 4))
    return bytes(v for g in pixels for v in (g, g, g))


def differences(expected, actual, width):
    """The count of pixels that differ, and where the first one is."""
    count, first = 0, None
    for i in range(0, min(len(expected), len(actual)), 3):
        if expected[i : i + 3] != actual[i : i + 3]:
            count += 1
            if first is None:
                first = (i // 3 % width, i // 3 // width)
    return count, first


# --- Keys, as replay's key scripts write them, as a keyboard sends them ---

# name: (key, code, Windows key code, text)
NAMED_KEYS = {
    "ESC": ("Escape", "Escape", 27, ""),
    "ENTER": ("Enter", "Enter", 13, "\r"),
    "BS": ("Backspace", "Backspace", 8, ""),
    "TAB": ("Tab", "Tab", 9, ""),
    "UP": ("ArrowUp", "ArrowUp", 38, ""),
    "DOWN": ("ArrowDown", "ArrowDown", 40, ""),
    "LEFT": ("ArrowLeft", "ArrowLeft", 37, ""),
    "RIGHT": ("ArrowRight", "ArrowRight", 39, ""),
    "PGUP": ("PageUp", "PageUp", 33, ""),
    "PGDN": ("PageDown", "PageDown", 34, ""),
    "HOME": ("Home", "Home", 36, ""),
    "END": ("End", "End", 35, ""),
    "INS": ("Insert", "Insert", 45, ""),
    "DEL": ("Delete", "Delete", 46, ""),
    # The page's own keys, which the program never sees.
    "PRINTSCREEN": ("PrintScreen", "PrintScreen", 44, ""),
}
# F1 to F10 for the programs; F11 and F12 are the page's own.
NAMED_KEYS.update({f"F{n}": (f"F{n}", f"F{n}", 111 + n, "") for n in range(1, 13)})

PUNCTUATION_CODES = {" ": "Space", "+": "NumpadAdd", "-": "Minus", "*": "NumpadMultiply",
                     "/": "Slash", ".": "Period", ",": "Comma"}


def key_of_character(c):
    if c.isalpha():
        return (c, f"Key{c.upper()}", ord(c.upper()), c)
    if c.isdigit():
        return (c, f"Digit{c}", ord(c), c)
    return (c, PUNCTUATION_CODES.get(c, ""), 0, c)


def keys_of_script(script):
    """The key presses of a key script."""
    presses, at = [], 0
    while at < len(script):
        if script.startswith("{{", at):
            presses.append(key_of_character("{"))
            at += 2
        elif script[at] == "{":
            end = script.index("}", at)
            presses.append(NAMED_KEYS[script[at + 1 : end]])
            at = end + 1
        else:
            presses.append(key_of_character(script[at]))
            at += 1
    return presses


# --- The page ---


# The lines of the page's report that the page writes itself.
PAGE_NOTES = ("saved ", "cannot save ")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


@contextlib.contextmanager
def served(site):
    """The site on a free port of 127.0.0.1, for as long as it is needed."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


# What chromium needs to run as root in a closed network, in a fresh profile.
CHROMIUM_OPTIONS = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                    "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync",
                    "--force-device-scale-factor=1"]


def browser_tools():
    """The browser and its driver, or the reason the tests skip."""
    for tool in ("chromium", "chromedriver"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (Debian packages chromium, chromium-driver)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("selenium is not installed (Debian package python3-selenium)")


class Page:
    """One browser on the served page, a working folder for replay, and the
    keys sent so far."""

    def __init__(self, site, bin_dir, examples, work, window=(1800, 1150)):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service

        self.bin_dir = bin_dir
        self.examples = examples
        self.work = work
        self.downloads = os.path.join(work, "downloads")
        os.makedirs(self.downloads)
        self.site = site
        self._served = served(site)
        self.address = self._served.__enter__()
        options = Options()
        for argument in CHROMIUM_OPTIONS:
            options.add_argument(argument)
        options.add_argument(f"--user-data-dir={os.path.join(work, 'profile')}")
        options.add_argument(f"--window-size={window[0]},{window[1]}")
        options.binary_location = shutil.which("chromium")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        try:
            self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")),
                                           options=options)
        except Exception:
            self._served.__exit__(None, None, None)
            raise
        self.driver.set_script_timeout(30)
        self.cdp("Browser.setDownloadBehavior",
                 {"behavior": "allow", "downloadPath": self.downloads})
        self.program = None
        self.file = None
        self.script = ""
        # The folder replay starts from: the example config.dat, as a fresh
        # browser has it, and the program's file.
        self.start = os.path.join(work, "start")
        os.makedirs(self.start)
        shutil.copy(os.path.join(examples, "config.dat"), self.start)

    def close(self):
        try:
            self.driver.quit()
        finally:
            self._served.__exit__(None, None, None)

    def cdp(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def state(self):
        return self.js("return document.body.dataset.state")

    def status_text(self):
        return self.js("return document.getElementById('status').textContent")

    def report_text(self):
        return self.js("return document.getElementById('report').textContent")

    # --- Opening programs and files ---

    def load(self, query=""):
        """Loads the page afresh, and waits until it is ready or running."""
        self.driver.get(self.address + "index.html" + query)
        if not poll(20, lambda: self.state() in ("ready", "waiting", "ended", "failed")):
            fail(f"the page did not come up: {self.state()}: {self.status_text()}")
        if self.state() == "failed":
            fail(f"the page failed: {self.status_text()}")

    def open(self, program, example):
        """The page started by its address on a bundled example."""
        self.begin(program, os.path.join(self.examples, example))
        self.load(f"?program={program}&example={example}")
        self.await_waiting()

    def begin(self, program, path):
        """What replay starts from for the program on the file at `path`."""
        self.program = program
        self.file = os.path.basename(path)
        self.script = ""
        shutil.copy(path, os.path.join(self.start, self.file))

    def choose_program(self, program):
        self.js("document.querySelector(`input[name=program][value='${arguments[0]}']`).click()",
                program)

    def open_through_input(self, program, path):
        """The file chosen with the page's file input."""
        self.begin(program, path)
        self.choose_program(program)
        document = self.cdp("DOM.getDocument", {})
        node = self.cdp("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                              "selector": "#file"})
        self.cdp("DOM.setFileInputFiles", {"files": [path], "nodeId": node["nodeId"]})
        self.await_waiting()

    def drop(self, path):
        """The file dragged from outside and dropped on the page."""
        x, y = self.centre()
        data = {"items": [], "files": [path], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.cdp("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

    def open_through_drop(self, program, path):
        self.begin(program, path)
        self.choose_program(program)
        self.drop(path)
        self.await_waiting()

    def await_waiting(self):
        if not poll(20, lambda: self.state() in ("waiting", "ended")):
            fail(f"the program does not wait for a key: {self.state()}: {self.status_text()}"
                 f" {self.report_text()}")

    # --- Keys and gestures ---

    def press(self, key, code, windows_code, text, modifiers=0):
        """One key pressed and let go; modifiers as CDP counts them (1 Alt)."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": windows_code, "modifiers": modifiers}
        if text:
            down["text"] = text
        self.cdp("Input.dispatchKeyEvent", down)
        self.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                            "windowsVirtualKeyCode": windows_code,
                                            "modifiers": modifiers})

    def send(self, keys):
        """Real key presses of a key script; the program gets them."""
        for press in keys_of_script(keys):
            self.press(*press)
        self.script += keys

    def press_page_key(self, name, modifiers=0):
        """One of the page's own keys (PRINTSCREEN, F11, F12, ENTER with Alt): no
        key of the program."""
        key, code, windows_code, _ = NAMED_KEYS[name]
        self.press(key, code, windows_code, "", modifiers)

    def picture_area(self):
        """The canvas's place on the page: x, y, width and height in CSS pixels."""
        return self.js("const r = document.getElementById('screen').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")

    def centre(self):
        x, y, width, height = self.picture_area()
        return x + width / 2, y + height / 2

    def mouse(self, kind, x, y, buttons, button="left"):
        self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                              "buttons": buttons, "clickCount": 1})

    def drag(self, at, by, keys):
        """A drag with the left button from `at` (picture pixels of the
        picture seen as 640 x 480) by `by` page pixels; the program gets KEYS."""
        left, top, width, height = self.picture_area()
        x, y = left + at[0] * width / 640, top + at[1] * height / 480
        self.mouse("mouseMoved", x, y, 0, "none")
        self.mouse("mousePressed", x, y, 1)
        self.mouse("mouseMoved", x + by[0], y + by[1], 1)
        self.mouse("mouseReleased", x + by[0], y + by[1], 0)
        self.script += keys

    def wheel(self, notches, keys):
        """Notches of the wheel at the picture's centre, positive away from
        the user; the program gets KEYS."""
        x, y = self.centre()
        for _ in range(abs(notches)):
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y,
                                                  "deltaX": 0,
                                                  "deltaY": -100 if notches > 0 else 100})
        self.script += keys

    def click(self):
        x, y = self.centre()
        self.mouse("mousePressed", x, y, 1)
        self.mouse("mouseReleased", x, y, 0)

    # --- What replay does with the keys so far ---

    def replay(self, script=None, start=None):
        """Runs replay on the keys so far in a fresh copy of the start folder:
        (status, standard error, the folder), its screen in the folder as
        expected.png, its printer bytes as LPT1.PRN."""
        folder = os.path.join(self.work, "replay")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(start or self.start, folder)
        run = subprocess.run(
            [os.path.join(self.bin_dir, "replay"), self.program, "--keys",
             self.script if script is None else script, "--png", "expected.png", "--printer",
             "LPT1.PRN", "--", self.file],
            cwd=folder, capture_output=True, text=True, timeout=120)
        if run.returncode > 1:
            fail(f"replay failed on '{self.script}': {run.stderr}")
        return run.returncode, run.stderr, folder

    # --- What the page shows and keeps ---

    def canvas(self, selector="#screen"):
        """The canvas's own pixels: (width, height, RGBA bytes)."""
        width, height, data = self.js(
            "const c = document.querySelector(arguments[0]);"
            "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "let s = ''; for (let i = 0; i < d.length; i += 0x8000)"
            "  s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));"
            "return [c.width, c.height, btoa(s)];", selector)
        return width, height, base64.b64decode(data)

    def picture_matches(self, png, selector="#screen"):
        """'' when the canvas shows the picture of the PNG file, else what differs."""
        width, height, channels, pixels = read_png(png)
        shown_width, shown_height, shown = self.canvas(selector)
        if (shown_width, shown_height) != (width, height):
            return f"the canvas is {shown_width} x {shown_height}, the picture {width} x {height}"
        count, first = differences(rgb_of(channels, pixels), rgb_of(4, shown), width)
        return f"{count} pixels differ, the first at {first}" if count else ""

    def expect_picture(self, png, what, selector="#screen", drawer="replay"):
        """The canvas shows the picture within 10 s; it may show a key's picture
        a moment after the key."""
        self.await_waiting()
        if poll(10, lambda: not self.picture_matches(png, selector)):
            print(f"{what}: as {drawer} draws it")
            return
        fail(f"{what}: {self.picture_matches(png, selector)} (keys '{self.script}')")

    def expect_title(self, title):
        if not poll(10, lambda: self.js("return document.title") == title):
            fail(f"the page's title is '{self.js('return document.title')}', wanted '{title}'")
        print(f"title: {title}")

    def expect_screen(self, what):
        _, _, folder = self.replay()
        self.expect_picture(os.path.join(folder, "expected.png"), what)
        return os.path.join(folder, "expected.png")

    def expect_end(self, status, what):
        """The program has ended with STATUS, and the page's report is what
        replay's run of the keys writes on standard error."""
        replay_status, replay_error, folder = self.replay()
        if replay_status != status:
            fail(f"replay of '{self.script}' ended with status {replay_status}, wanted {status}")
        ended = f"{self.program} ended with status {status}."
        if not poll(10, lambda: self.state() == "ended" and self.status_text() == ended):
            fail(f"{what}: the page says '{self.status_text()}', wanted '{ended}'")
        # The page's own notes (the screenshots it saved) stand beside the
        # program's, as the window's stand on its standard error.
        said = "".join(line for line in self.report_text().splitlines(keepends=True)
                       if not line.startswith(PAGE_NOTES))
        if said != replay_error:
            fail(f"{what}: the page's report is '{said}', replay's '{replay_error}'")
        self.expect_picture(os.path.join(folder, "expected.png"), what)
        if not self.js("return !document.getElementById('again').hidden"):
            fail(f"{what}: the page offers no start again")

    def clear_downloads(self):
        for old in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, old))

    def downloaded(self, name):
        """The path of the file NAME that the page saved, once it is complete."""
        path = os.path.join(self.downloads, name)
        if not poll(10, lambda: os.path.exists(path) and not any(
                f.endswith(".crdownload") for f in os.listdir(self.downloads))):
            fail(f"no {name} was downloaded: {os.listdir(self.downloads)}")
        return path

    def download(self, selector, name):
        """Clicks a download link of the page; the path of the file it saved."""
        self.clear_downloads()
        self.js("document.querySelector(arguments[0]).click()", selector)
        return self.downloaded(name)

    def expect_same_file(self, selector, name, what):
        """The file the page offers is the file replay writes for the keys so far."""
        _, _, folder = self.replay()
        expected = os.path.join(folder, name)
        if not poll(10, lambda: same_bytes(self.download(selector, name), expected)):
            fail(f"{what}: {name} is not what replay writes for '{self.script}'")
        print(f"{what}: {name} as replay writes it, {os.path.getsize(expected)} bytes")
        return expected


def same_bytes(a, b):
    with open(a, "rb") as first, open(b, "rb") as second:
        return first.read() == second.read()


def run_scenario(scenario, site, bin_dir, examples, **page_options):
    """Runs one scenario on a fresh page; the status of the test."""
    sys.stdout.reconfigure(line_buffering=True)
    browser_tools()
    if not os.path.exists(os.path.join(site, "lobedeck-tools.wasm")):
        if shutil.which("emcc") is None:
            skip("emscripten is not installed (Debian package emscripten)")
        print(f"FAILED: the page is not built in {site}")
        return 1
    work = tempfile.mkdtemp(prefix="page-test-")
    page = None
    try:
        page = Page(site, bin_dir, examples, work, **page_options)
        scenario(page)
        return 0
    except Failed as failure:
        print(f"FAILED: {failure}")
        if page is not None:
            with contextlib.suppress(Exception):
                for entry in page.driver.get_log("browser"):
                    print(f"browser: {entry['message']}")
            with contextlib.suppress(Exception):
                page.driver.save_screenshot(os.path.join(bin_dir, "..", "page-failure.png"))
        return 1
    finally:
        if page is not None:
            page.close()
        shutil.rmtree(work, ignore_errors=True)
