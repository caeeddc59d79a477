"""The three programs in the page, in a real browser, as users meet them:
every screen compared pixel for pixel with what replay draws for the same
keys, config.dat and the printer file byte for byte with what replay writes.

page_test.py SITE BIN-DIR EXAMPLES-DIR SCENARIO
"""

import os
import shutil
import subprocess
import sys
import time

# No compiled copy of the machinery is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_session  # noqa: E402
from page_session import fail, poll, same_bytes  # noqa: E402

# One hard copy of the plot screen in ESC/P.
COPY_BYTES = 91600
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
    # A sweep: a frequency chosen, its plot, the sweep page.
    ("lobedeck", "yagi-sweep-nec2c.out", ["F3{ENTER}", "2", "{ESC}4", "{ESC}Q"], 0),
    ("wirelook-out", "yagi-sweep-nec2c.out", ["F2{ENTER}", "{ESC}"], 0),
    # Failing files: a deck is no listing, a listing no deck.
    ("lobedeck", "yagi.nec", [], 1),
    ("wirelook-out", "vertical.nec", [], 1),
    ("wirelook-in", "dipole.out", [], 1),
]


# The titles after some of those steps: a sweep's names the frequency shown.
STEP_TITLES = {
    ("lobedeck", "yagi-sweep-nec2c.out", "F3{ENTER}"):
        "lobedeck \u2014 yagi-sweep-nec2c.out \u2014 27.000 MHz (3 of 11)",
}


def examples_scenario(page):
    for program, example, steps, status in EXAMPLE_RUNS:
        page.open(program, example)
        page.expect_screen(f"{program} on {example}: the first screen")
        for keys in steps[:-1]:
            page.send(keys)
            page.expect_screen(f"{program} on {example}: after {keys}")
            if (program, example, keys) in STEP_TITLES:
                page.expect_title(STEP_TITLES[(program, example, keys)])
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
    page.expect_picture(paper, f"{what}: the printer's page", "#paper", "escp2png")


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
    # The printer file removed: gone from the page, and from the browser's
    # storage over a reload.
    page.js("document.getElementById('printer-remove').click()")
    if not poll(10, lambda: page.js("return document.getElementById('printer').hidden")):
        fail("the printer file is still offered after it was removed")
    # Started again: the first screen again, with the defaults kept.
    shutil.copy(os.path.join(page.work, "replay", "config.dat"), page.start)
    page.js("document.getElementById('again').click()")
    page.script = ""
    page.expect_screen("main menu, started again")
    page.load()
    if not page.js("return document.getElementById('printer').hidden"):
        fail("the removed printer file is back after a reload")


def viewer_scenario(program, example):
    def scenario(page):
        page.open(program, example)
        # wirelook-in names the view it shows; the Yagi starts partly
        # outside the picture, which the title says until Home fits it.
        cards_title = f"{program} \u2014 {example}"
        if program == "wirelook-in":
            cards_title += " \u2014 cards as written"
        page.expect_title(f"{cards_title} (Home: fit)")
        page.expect_screen("first frame")
        for keys, what in [("{RIGHT}", "turned"), ("{DOWN}{DOWN}", "tilted"),
                           ("{PGDN}", "zoomed in"), ("6", "panned right"),
                           ("0", "centred again"), ("xyzb", "axes and background recoloured"),
                           ("s", "highlight recoloured"), ("+", "next piece highlighted"),
                           ("**" if program == "wirelook-out" else "l", "scale or wires"),
                           ("{HOME}", "fitted to the view"),
                           ("A" if program == "wirelook-out" else "{PGUP}g", "current scale, or zoomed out and fitted again")]:
            page.send(keys)
            page.expect_screen(what)
        page.expect_title(cards_title)
        if program == "wirelook-in":
            page.send("E")
            page.expect_screen("the segments that the deck builds")
            page.expect_title(f"{program} \u2014 {example} \u2014 all 63 segments "
                              "(E: cards as written)")
            page.send("e")
            page.expect_screen("the cards as written again")
            page.expect_title(cards_title)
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


def expect_config(page, expected, what):
    """The config.dat the page keeps is the file `expected`."""
    if not poll(10, lambda: same_bytes(page.download("#config-download", "config.dat"), expected)):
        fail(f"{what}: the page's config.dat is not {expected}")
    print(f"{what}: config.dat as expected")


def files_scenario(page):
    example_config = os.path.join(page.examples, "config.dat")
    page.load()
    expect_config(page, example_config, "a fresh browser")
    # The defaults written by lobedeck stay in the browser over a reload.
    page.open("lobedeck", "dipole.out")
    page.send("CTB")
    written = page.expect_same_file("#config-download", "config.dat", "trace both")
    kept = os.path.join(page.work, "kept.dat")
    shutil.copy(written, kept)
    page.load()
    expect_config(page, kept, "after a reload of the page")
    shutil.copy(kept, os.path.join(page.start, "config.dat"))
    page.open("lobedeck", "dipole.out")
    page.send("2")
    page.expect_screen("the plot of both traces after a reload")
    # Reset, and a config.dat dropped on the page.
    page.js("document.getElementById('config-reset').click()")
    expect_config(page, example_config, "reset")
    dropped = os.path.join(page.work, "mine", "config.dat")
    os.makedirs(os.path.dirname(dropped))
    shutil.copy(kept, dropped)
    page.drop(dropped)
    expect_config(page, dropped, "a config.dat dropped on the page")
    page.js("document.getElementById('config-show').click()")
    with open(dropped, "rb") as file:
        shown = file.read().decode("cp1252")
    if page.js("return document.getElementById('config-text').textContent") != shown:
        fail("the page shows another config.dat than it keeps")

    # A deck of the user's through the file input, edited and dropped again:
    # read again with the view kept, as a fresh start on the edited deck
    # draws it after the same keys.
    deck = os.path.join(page.work, "mine", "yagi.nec")
    shutil.copy(os.path.join(page.examples, "yagi.nec"), deck)
    page.open_through_input("wirelook-in", deck)
    page.expect_screen("a deck opened with the file input")
    page.send("{RIGHT}{PGUP}+")
    page.expect_screen("the deck turned")
    with open(deck) as file:
        text = file.read()
    longer = text.replace("GW  3   21   1.60000   0.00000  -2.38000   1.60000   0.00000   2.38000",
                          "GW  3   21   1.60000   0.00000  -3.38000   1.60000   0.00000   3.38000")
    if longer == text:
        fail("the edit changed nothing in yagi.nec")
    with open(deck, "w") as file:
        file.write(longer)
    shutil.copy(deck, page.start)
    page.drop(deck)
    page.expect_screen("the edited deck dropped again, the view kept")
    page.expect_title("wirelook-in \u2014 yagi.nec \u2014 cards as written (Home: fit)")
    # Half a deck, without its GE card: the picture stays, and the page says why.
    with open(deck, "w") as file:
        file.write("".join(longer.splitlines(keepends=True)[:7]))
    page.drop(deck)
    page.expect_title("wirelook-in \u2014 yagi.nec \u2014 cards as written "
                      "(reload failed, Home: fit)")
    if not poll(10, lambda: "yagi.nec: Input past end of file in readCardFile\n" in page.report_text()):
        fail(f"a failed reload: the report says '{page.report_text()}'")
    page.expect_screen("the picture kept after a failed reload")
    # A listing dropped on the page opens in the program chosen.
    listing = os.path.join(page.work, "mine", "dipole.out")
    shutil.copy(os.path.join(page.examples, "dipole.out"), listing)
    page.open_through_drop("wirelook-out", listing)
    page.expect_screen("a listing dropped on the page")
    page.send("{ESC}")
    page.expect_end(0, "Esc")
    # A file dropped where the browser hands the page a handle on it is
    # followed: saved again, it is shown again without another drop.
    dipole = os.path.join(page.work, "mine", "dipole.nec")
    shutil.copy(os.path.join(page.examples, "dipole.nec"), dipole)
    page.open_through_drop("wirelook-in", dipole)
    page.send("{LEFT}")
    with open(page.expect_screen("a deck dropped on the page"), "rb") as file:
        before = file.read()
    with open(dipole) as file:
        text = file.read()
    turned = text.replace("-5.05000   0.00000   0.00000   5.05000", "-5.05000   1.00000   0.00000   5.05000")
    if turned == text:
        fail("the edit changed nothing in dipole.nec")
    with open(dipole + ".new", "w") as file:
        file.write(turned)
    os.replace(dipole + ".new", dipole)
    shutil.copy(dipole, page.start)
    with open(page.expect_screen("the dropped deck saved again, followed"), "rb") as file:
        if file.read() == before:
            fail("the edit of dipole.nec changes nothing on the screen")


def expect_screenshot(page, expected, name, what):
    """The page saved NAME, the picture of the PNG file `expected` in its own
    pixels."""
    expect_same_picture(page.downloaded(name), expected, name, what)


def expect_same_picture(saved, expected, name, what):
    width, height, channels, pixels = page_session.read_png(saved)
    expected_width, expected_height, expected_channels, expected_pixels = \
        page_session.read_png(expected)
    if (width, height) != (expected_width, expected_height):
        fail(f"{what}: {name} is {width} x {height}, wanted {expected_width} x {expected_height}")
    count, first = page_session.differences(page_session.rgb_of(expected_channels, expected_pixels),
                                            page_session.rgb_of(channels, pixels), width)
    if count:
        fail(f"{what}: {count} pixels of {name} differ from replay's, the first at {first}")
    print(f"{what}: {name} as replay draws it")


def screen_scenario(page):
    page.open("wirelook-out", "yagi-nec2c.out")
    page.send("{RIGHT}")
    expected = page.expect_screen("turned")
    # PrintScreen and the page's button save the screen; the program never
    # sees them.
    page.clear_downloads()
    page.press_page_key("PRINTSCREEN")
    expect_screenshot(page, expected, "wirelook-out-001.png", "PrintScreen")
    page.js("document.getElementById('screenshot').click()")
    expect_screenshot(page, expected, "wirelook-out-002.png", "the screenshot button")
    if "saved wirelook-out-002.png" not in page.report_text():
        fail(f"the page does not say what it saved: '{page.report_text()}'")
    page.press_page_key("F12")
    expect_screenshot(page, expected, "wirelook-out-003.png", "F12")
    page.expect_screen("the screen after the screenshots")
    # Waiting for a key, the program sleeps until the next event.
    waits = page.js("return pageTimings.waits")
    time.sleep(2)
    if page.js("return pageTimings.waits") != waits:
        fail("the program woke while nothing happened")
    print("waiting for a key: no wake-up in 2 s")
    # The full screen: the picture the largest whole multiple of 640 x 480
    # that fits, black around it; then the page as it was.
    windowed = page.picture_area()
    for name, modifiers in [("F11", 0), ("ENTER", 1)]:
        page.press_page_key(name, modifiers)
        if not poll(10, lambda: page.js("return document.fullscreenElement?.id") == "monitor"):
            fail(f"{name}: no full screen")
        width, height = page.js("return [screen.width, screen.height]")
        times = min(width // 640, height // 480)
        if not poll(10, lambda: page.picture_area()[2:] == [640 * times, 480 * times]):
            fail(f"{name}: the picture is {page.picture_area()} on a screen of {width} x {height}")
        page.send("{LEFT}")
        page.expect_screen(f"turned in the full screen after {name}")
        page.press_page_key(name, modifiers)
        if not poll(10, lambda: page.picture_area() == windowed):
            fail(f"{name} twice: the picture is {page.picture_area()}, wanted {windowed}")
    page.send("{ESC}")
    page.expect_end(0, "Esc")
    # S on the plot saves it where config.dat says, in the format it names:
    # HPGL as replay writes it, a PNG of replay's picture.
    for extension in ["plt", "png"]:
        config = os.path.join(page.start, "config.dat")
        with open(config, "wb") as file:
            file.write(f"polar\r\nvp\r\nVRP\r\nplots/\r\n{extension}\r\n".encode())
        page.drop(config)
        page.open("lobedeck", "dipole.out")
        page.send("2S")
        page.expect_screen(f"the plot saved as {extension}")
        name = f"dipole.{extension}"
        _, _, folder = page.replay()
        expected = os.path.join(folder, "plots", name)
        saved = page.download(f"#written-files a[download='{name}']", name)
        if extension == "png":
            expect_same_picture(saved, expected, name, "the plot saved as png")
        elif not same_bytes(saved, expected):
            fail(f"the plot saved as {extension} is not what replay writes")
        page.send("{ESC}Q")
        page.expect_end(0, "Q")


SCENARIOS = {
    "files": files_scenario,
    "screen": screen_scenario,
    "examples": examples_scenario,
    "lobedeck": lobedeck_scenario,
    "wirelook_out": viewer_scenario("wirelook-out", "yagi-nec2c.out"),
    "wirelook_in": viewer_scenario("wirelook-in", "yagi.nec"),
}


def main():
    site, bin_dir, examples = (os.path.abspath(path) for path in sys.argv[1:4])
    name = sys.argv[4]
    return page_session.run_scenario(SCENARIOS[name], site, bin_dir, examples)


if __name__ == "__main__":
    sys.exit(main())
