"""The page's figures, measured in headless chromium as the page tests drive
it (tests/web/page_session.py): the size of what a browser loads, gzipped;
the time from choosing a file to the first picture, for each program on its
example, the median of ten choices; the time from a key to its picture on
wirelook-out's 10,000 segments, against what the window does for a key in
the desktop's release build; and the page's work while a program waits.

page_bench.py SITE BIN-DIR EXAMPLES-DIR HELIX-LISTING DESKTOP-KEY-MS
"""

import gzip
import os
import statistics
import sys
import time

# No compiled copy of the machinery is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page_session  # noqa: E402
from page_session import fail, poll  # noqa: E402

SIZE_TARGET_KB = 250
FIRST_PICTURE_TARGET_MS = 200
FRAME_FACTOR_TARGET = 3
CHOICES = 10
KEYS = 50
IDLE_SECONDS = 10
EXAMPLES = [("lobedeck", "dipole.out"), ("wirelook-out", "dipole.out"),
            ("wirelook-in", "dipole.nec")]


def gzipped(path):
    with open(path, "rb") as file:
        return len(gzip.compress(file.read(), 9))


def sizes(site):
    module = ["lobedeck-tools.wasm", "lobedeck-tools.js", "page.js"]
    total = 0
    for name in module + ["index.html", "page.css"]:
        size = gzipped(os.path.join(site, name))
        if name in module:
            total += size
        print(f"{name}: {os.path.getsize(os.path.join(site, name)):,} bytes, {size:,} gzipped")
    print(f"size: the module and the page's script, {total / 1024:.0f} KB gzipped "
          f"(target at most {SIZE_TARGET_KB} KB)")


def choose_through_input(page, program, path):
    page.load()
    page.open_through_input(program, path)
    return poll(10, lambda: page.js("return pageTimings.firstPicture"))


def first_pictures(page, examples):
    for program, example in EXAMPLES:
        times = sorted(choose_through_input(page, program, os.path.join(examples, example))
                       for _ in range(CHOICES))
        print(f"{program}: first picture {statistics.median(times):.0f} ms after the file was "
              f"chosen, median of {CHOICES} choices ({times[0]:.0f} to {times[-1]:.0f} ms; "
              f"target at most {FIRST_PICTURE_TARGET_MS} ms)")


def frames(page, helix, desktop_ms):
    choose_through_input(page, "wirelook-out", helix)
    page.js("pageTimings.frames.length = 0")
    for _ in range(KEYS):
        page.send("{RIGHT}")
        page.await_waiting()
    shown = page.js("return pageTimings.frames")
    if len(shown) != KEYS:
        fail(f"{len(shown)} frames shown for {KEYS} keys")
    median = statistics.median(shown)
    print(f"wirelook-out, 10,000 segments: a key's frame in the page {median:.2f} ms "
          f"(median of {KEYS}, {min(shown):.2f} to {max(shown):.2f} ms); in the window "
          f"{desktop_ms:.2f} ms; {median / desktop_ms:.2f} times "
          f"(target at most {FRAME_FACTOR_TARGET})")


def idle(page):
    """The page's main thread's busy time while the program waits for a key,
    and how often the program woke meanwhile."""
    page.cdp("Performance.enable", {})

    def busy():
        metrics = page.cdp("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    waits = page.js("return pageTimings.waits")
    before = busy()
    time.sleep(IDLE_SECONDS)
    share = (busy() - before) / IDLE_SECONDS * 100
    woken = page.js("return pageTimings.waits") - waits
    print(f"wirelook-out waiting for a key: the page busy {share:.2f} % of the time, the "
          f"program woken {woken} times in {IDLE_SECONDS} s")


def main():
    site, bin_dir, examples, helix = (os.path.abspath(path) for path in sys.argv[1:5])
    desktop_ms = sys.argv[5]
    sizes(site)

    def measure(page):
        first_pictures(page, examples)
        frames(page, helix, float(desktop_ms))
        idle(page)

    return page_session.run_scenario(measure, site, bin_dir, examples)


if __name__ == "__main__":
    sys.exit(main())
