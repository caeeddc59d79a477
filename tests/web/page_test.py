"""The three programs in the page, in a real browser, as users meet them:
every screen compared pixel for pixel with what replay draws for the same
keys, config.dat and the printer file byte for byte with what replay writes.

page_test.py SITE BIN-DIR EXAMPLES-DIR SCENARIO
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_session  # noqa: E402
from page_session import fail, poll, same_bytes  # noqa: E402

# One hard copy of the plot screen in ESC/P.
COPY_BYTES = 89490
PRINTER_DPI = 72
# A step of the 3D views' drag in picture pixels of the picture seen as
# 640 x 480: 24, and 28 in wirelook-in, whose picture is wider.
DRAG_STEP = {"lobedeck": 24, "wirelook-out": 24, "wirelook-in": 28}

# The examples in each program, each with a few keys and the program's end:
# the first screen, a key that changes it, and the key that ends it.
EXAMPLE_RUNS = [
    ("lobedeck", "dipole.out", ["2", "{ESC}3{RIGHT}", "{ESC}Q"], 0),
    ("lobedeck", "yagi-nec2c.out", ["2", "{ESC}3{PGUP}", "{ESC}Q"], 0),
    ("lobedeck", "vertical-nec2c.out", ["2", "{ESC}3{DOWN}", "{ESC}Q"], 0),
    ("lobedeck", "dipole-nec2c.out", ["2", "{ESC}Q"], 0),
    ("wirelook-out", "dipole.out", ["{RIGHT}+", "{ESC}"], 0),
    ("wirelook-out", "yagi-nec2c.out", ["{PGUP}*", "{ESC}"], 0),
    ("wirelook-out", "vertical-nec2c.out", ["{UP}{PGUP}", "{ESC}"], 0),
    ("wirelook-out", "dipole-nec2c.out", ["x", "{ESC}"], 0),
    ("wirelook-in", "dipole.nec", ["{LEFT}-", "{ESC}"], 0),
    ("wirelook-in", "yagi.nec", ["{PGUP}l", "{ESC}"], 0),
    ("wirelook-in", "vertical.nec", ["{DOWN}b", "{ESC}"], 0),
    # Failing files: a deck is no listing, a listing no deck.
    ("lobedeck", "yagi.nec", [], 1),
    ("wirelook-out", "vertical.nec", [], 1),
    ("wirelook-in", "dipole.out", [], 1),
]


def examples_scenario(page):
    for program, example, steps, status in EXAMPLE_RUNS:
        page.open(program, example)
        page.expect_screen(f"{program} on {example}: the first screen")
        for keys in steps[:-1]:
            page.send(keys)
            page.expect_screen(f"{program} on {example}: after {keys}")
        if steps:
            page.send(steps[-1])
        page.expect_end(status, f"{program} on {example}: the end")


def expect_copies(page, copies, what):
    """The printer file holds COPIES copies as replay prints them, and the page
    draws it as escp2png does."""
    expected = page.expect_same_file("#printer-download", "LPT1.PRN", what)
    size = os.path.getsize(expected)
    if size != copies * COPY_BYTES:
        fail(f"{what}: LPT1.PRN has {size} bytes, wanted {copies} x {COPY_BYTES}")
    paper = os.path.join(page.work, "paper.png")
    subprocess.run([os.path.join(page.bin_dir, "escp2png"), "--dpi", str(PRINTER_DPI), expected,
                    paper], check=True, timeout=60)
    page.expect_picture(paper, f"{what}: the printer's page", "#paper")


def lobedeck_scenario(page):
    page.open("lobedeck", "dipole.out")
    page.expect_screen("main menu")
    # The mouse does nothing here: any key it sent would be a key of the menu.
    page.drag((320, 240), (200, 150), "")
    page.wheel(1, "")
    page.wheel(-1, "")
    page.click()
    page.expect_screen("main menu after the mouse")
    page.send("C")
    page.expect_screen("defaults menu")
    page.send("T")
    page.expect_screen("trace choice")
    page.send("B")
    page.expect_same_file("#config-download", "config.dat", "trace both")
    page.expect_screen("main menu after the defaults")
    page.send("2")
    page.expect_screen("polar plot of both traces")
    page.send("p")
    expect_copies(page, 1, "printed once")
    page.send("P")
    expect_copies(page, 2, "printed twice")
    page.send("{ESC}")
    page.expect_screen("main menu after the plot")
    page.send("3")
    page.expect_screen("structure view")
    page.send("{LEFT}{LEFT}{UP}")
    page.expect_screen("structure view turned and tilted")
    page.send("{PGUP}")
    page.expect_screen("structure view zoomed out")
    page.wheel(1, "{PGDN}")
    page.expect_screen("structure view zoomed in with the wheel")
    scale = page.picture_area()[2] / 640
    page.drag((250, 200), (50 * scale, -30 * scale), "{RIGHT}{RIGHT}{UP}")
    page.expect_screen("structure view turned and tilted with a drag")
    page.send("+")
    page.expect_screen("segment 2 highlighted")
    page.send("n")
    page.expect_screen("segment number asked")
    page.send("12{ENTER}")
    page.expect_screen("segment 12 highlighted")
    page.send("{ESC}")
    page.expect_screen("main menu after the structure view")
    page.send("Q")
    page.expect_end(0, "Q")
    # Started again: the first screen again, with the defaults kept.
    shutil.copy(os.path.join(page.work, "replay", "config.dat"), page.start)
    page.js("document.getElementById('again').click()")
    page.script = ""
    page.expect_screen("main menu, started again")


def viewer_scenario(program, example):
    def scenario(page):
        page.open(program, example)
        page.expect_screen("first frame")
        for keys, what in [("{RIGHT}", "turned"), ("{DOWN}{DOWN}", "tilted"),
                           ("{PGDN}", "zoomed in"), ("6", "panned right"),
                           ("0", "centred again"), ("xyzb", "axes and background recoloured"),
                           ("s", "highlight recoloured"), ("+", "next piece highlighted"),
                           ("**" if program == "wirelook-out" else "l", "scale or wires")]:
            page.send(keys)
            page.expect_screen(what)
        step = DRAG_STEP[program]
        page.wheel(-1, "{PGUP}")
        page.expect_screen("zoomed out with the wheel")
        page.wheel(1, "{PGDN}")
        page.expect_screen("zoomed in with the wheel")
        left, top, width, _ = page.picture_area()
        scale = width / 640
        page.drag((450, 150), (-(5 * step) * scale - 7, (3 * step) * scale + 9),
                  "{LEFT}" * 5 + "{DOWN}" * 3)
        page.expect_screen("turned and tilted with a drag")
        page.drag((150, 350), ((2 * step + step - 1) * scale, -step * scale), "{RIGHT}{RIGHT}{UP}")
        page.expect_screen("a drag of two steps and most of another, and one up")
        page.click()
        page.expect_screen("a click changes nothing")
        page.send("{ESC}")
        page.expect_end(0, "Esc")
    return scenario


SCENARIOS = {
    "examples": examples_scenario,
    "lobedeck": lobedeck_scenario,
    "wirelook_out": viewer_scenario("wirelook-out", "yagi-nec2c.out"),
    "wirelook_in": viewer_scenario("wirelook-in", "yagi.nec"),
}


def main():
    site, bin_dir, examples, name = sys.argv[1:5]
    return page_session.run_scenario(SCENARIOS[name], site, bin_dir, examples)


if __name__ == "__main__":
    sys.exit(main())
