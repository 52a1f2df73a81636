#!/usr/bin/env python3
"""The browser build in headless chromium (ctest -L web, or ctest --preset web).

    tests/web/web_tests.py CASE [--site build/web/site]

Cases (each but the first starts its own server and browser):
    build                  scripts/web --build-only (the other cases test what it made)
    loads                  the page loads, the canvas follows the window's size and pixel ratio
    start_screen           the first screen renders with real content (a screenshot is checked)
    bot_wins_level_1       ?bot=1&level=1: the bot wins level 1 through the menus, its finger a
                           touch on the canvas; prints the page's result line
    menus_by_touch         touches from the browser's input answer the start-up question and
                           tap play on the start screen
    save_survives_reload   what the game saved is there again after a reload
    input                  touches, mouse and visibility reach the game through the page

and two that measure rather than test:
    bench [--runs N] [--native PROGRAM]
                           ?bench=1: the native bench's run (the bot's level 3, headless, on fixed
                           frames) in fresh profiles, N times (default 5), each after the native
                           PROGRAM's when given; then once drawn on the canvas (?draw=1)
    screenshots DIR        the start screen and a moment of level 1's fight, as PNGs in DIR

Exits 77 (ctest's "skipped") with the reason when emscripten or chromium is not installed.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "web"))

import cdp  # noqa: E402

SKIP = 77
RESULT_WON_LEVEL_1 = re.compile(r"^result: won level 1 in [0-9]+\.[0-9] s, paid ([0-9]+) coins(, .*)?$")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- what the page shows ---------------------------------------------------------------------

def decode_png(data):
    """RGB(A) rows of an 8-bit, non-interlaced PNG (what chromium's screenshots are)."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and interlace == 0 and colour in (2, 6), "unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def picture_summary(png):
    """Distinct colours (quantised) and the share of the commonest one, over a sample grid."""
    width, height, channels, rows = decode_png(png)
    counts = {}
    samples = 0
    for y in range(0, height, 4):
        row = rows[y]
        for x in range(0, width, 4):
            i = x * channels
            key = (row[i] >> 3, row[i + 1] >> 3, row[i + 2] >> 3)
            counts[key] = counts.get(key, 0) + 1
            samples += 1
    return len(counts), max(counts.values()) / samples


# --- a server and a browser for one case ----------------------------------------------------

class Session:
    def __init__(self, site):
        self.site = site
        self.server = None
        self.browser = None

    def __enter__(self):
        check(os.path.isfile(os.path.join(self.site, "ragdoll-rails.wasm")),
              f"no browser build in {self.site} (scripts/web --build-only makes it)")
        self.server = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "web", "serve.py"), "--root", self.site, "--quiet"],
            stdout=subprocess.PIPE, text=True)
        line = self.server.stdout.readline()
        match = re.search(r"(http://127\.0\.0\.1:\d+/)", line)
        check(match, f"the server did not start: {line!r}")
        self.url = match.group(1)
        self.browser = cdp.Chromium()
        self.browser.start()
        return self

    def __exit__(self, *exc):
        if self.browser:
            self.browser.close()
        if self.server:
            self.server.terminate()
            self.server.wait(timeout=10)

    def open(self, query="", **viewport):
        page = self.browser.new_page(**viewport)
        page.navigate(self.url + query)
        return page


def lines(page):
    return page.evaluate("window.rrLines || []") or []


def wait_running(page, timeout=120):
    """Until the game's frames run; fails at once on a page error."""
    def running():
        errors = [l for l in lines(page) if l.startswith("error: ")]
        check(not errors, f"the page failed: {errors}")
        check(not page.exceptions, f"the page threw: {page.exceptions}")
        state = platform_state(page)
        return state if state.get("frames", 0) > 3 else None
    return page.wait_for(running, timeout, what="the game's first frames")


def platform_state(page):
    text = page.evaluate("typeof Module !== 'undefined' && Module.calledRun ? "
                         "Module.ccall('rr_platform_state', 'string', [], []) : '{}'")
    return json.loads(text or "{}")


def wait_state(page, predicate, what, timeout=30):
    return page.wait_for(lambda: (lambda s: s if predicate(s) else None)(platform_state(page)), timeout, what=what)


def wait_line(page, pattern, timeout):
    regex = re.compile(pattern)

    def found():
        check(not page.exceptions, f"the page threw: {page.exceptions}")
        return next((l for l in lines(page) if regex.search(l)), None)
    return page.wait_for(found, timeout, interval=0.5, what=f"a line like {pattern!r}")


# --- the cases -------------------------------------------------------------------------------

def case_loads(session):
    # A phone held upright: the canvas fills the page, drawn at the screen's pixel ratio (3 is
    # drawn at 2, the most the game draws at).
    page = session.open("?level=1", width=390, height=844, scale=3, mobile=True)
    state = wait_running(page)
    check(page.evaluate("document.getElementById('loading').style.display") == "none", "the loading screen stayed")
    check((state["width"], state["height"]) == (780, 1688),
          f"a 390 x 844 page at pixel ratio 3 should draw 780 x 1688 pixels, not {state['width']} x {state['height']}")
    # A landscape desktop window: a centred portrait column, and the drawing buffer follows.
    page.set_viewport(1280, 720, 1.0)
    state = wait_state(page, lambda s: (s["width"], s["height"]) == (405, 720),
                       "the canvas following a resize to 1280 x 720 (a 405 x 720 column)")
    box = page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                        " return [r.left, r.width]; })()")
    check(abs(box[0] - (1280 - 405) / 2) < 1 and abs(box[1] - 405) < 1, f"the column is not centred: {box}")
    page.pump()
    check(not page.exceptions, f"the page threw: {page.exceptions}")
    print("loaded; 780 x 1688 on a 390 x 844 phone at ratio 3, 405 x 720 in a 1280 x 720 window")


def answered_page(session, **viewport):
    """A page whose profile has answered the start-up statistics question (by touch, on its
    green yes), opened again: the start screen comes first, as for a returning player."""
    page = session.open("?level=1", **viewport)
    wait_running(page)
    _, centre = wait_green_button(page, os.path.join(tempfile.gettempdir(), "rr-web-question.png"))
    scale = viewport.get("scale", 1.0)
    tap(page, centre[0] / scale, centre[1] / scale)
    page.wait_for(lambda: "qzTarnwickAnalytics" in (page.evaluate("Module.rrSaves.read()") or ""), 30,
                  what="the answer saved")
    wait_saves_settled(page)
    page.navigate(session.url + "?level=1")
    wait_running(page)
    return page


def case_start_screen(session):
    page = answered_page(session, width=540, height=960)
    path = os.path.join(tempfile.gettempdir(), "rr-web-start.png")
    wait_green_button(page, path)
    # Settled: the start screen's entrance tweens are over a second after it shows.
    state = platform_state(page)
    wait_state(page, lambda s: s["time"] >= state["time"] + 1.0, "the start screen settling", timeout=60)
    png = page.screenshot(path)
    colours, commonest = picture_summary(png)
    # A blank or one-colour canvas has a handful of colours; the level's first view (sky,
    # ground, scenery, the gun, the menu) has hundreds, none of them covering most of it.
    check(colours >= 60, f"the start screen shows only {colours} colours: nothing rendered?")
    check(commonest < 0.6, f"one colour covers {commonest:.0%} of the start screen")
    share, _ = green_area(png)
    check(share > 0.015, f"no play button on the start screen ({share:.1%} of it is its green)")
    print(f"start screen: {colours} colours, the commonest on {commonest:.0%} of it, play on {share:.1%}")


def case_bot_wins_level_1(session):
    # A phone: the bot's finger reaches the game as touch events on the canvas, through the
    # start screen's play, the level, and the finish panel's claim.
    page = session.open("?bot=1&level=1", width=390, height=844, scale=2, mobile=True)
    wait_running(page)
    result = wait_line(page, r"^result: ", timeout=600)
    check(RESULT_WON_LEVEL_1.match(result), f"the bot did not win level 1: {result!r}")
    report = page.evaluate("document.getElementById('report').textContent")
    check(result in report, f"the page does not show the result: {report!r}")
    touches = page.evaluate("Module.rrPageTouches || 0")
    # Play, the claim and the level's aiming take far more than a handful of touch events.
    check(touches >= 20, f"only {touches} touch events went through the page: the bot bypassed it")
    print(result)
    print(f"{touches} touch events through the page")


# The start screen's play button, as a person sees it: its green, in CSS pixels of a screenshot
# taken at a pixel ratio of 1.
PLAY_GREEN = (69, 209, 107)


def green_area(png):
    """Pixels of the play button's green (sampled every second pixel): count and their centre."""
    width, height, channels, rows = decode_png(png)
    xs, ys = [], []
    for y in range(0, height, 2):
        row = rows[y]
        for x in range(0, width, 2):
            i = x * channels
            if all(abs(row[i + k] - PLAY_GREEN[k]) < 14 for k in range(3)):
                xs.append(x)
                ys.append(y)
    share = 4 * len(xs) / (width * height)
    centre = (sorted(xs)[len(xs) // 2], sorted(ys)[len(ys) // 2]) if xs else None
    return share, centre


def tap(page, x, y):
    page.touch("touchStart", [(1, x, y)])
    wait_state(page, lambda s: s["down"], f"the finger down at ({x}, {y})")
    page.touch("touchEnd", [])
    return wait_state(page, lambda s: not s["down"], "the finger lifted")


def wait_green_button(page, path, timeout=180):
    """Screenshots until a green button shows (a cut scene may come first): its share and centre."""
    found = {}

    def shown():
        share, centre = green_area(page.screenshot(path))
        found.update(share=share, centre=centre)
        return share > 0.015 and centre is not None

    page.wait_for(shown, timeout, interval=1.0, what="a green button on the screen")
    return found["share"], found["centre"]


def case_menus_by_touch(session):
    # No bot: the browser's own touch input (as a phone's finger) answers a fresh profile's
    # start-up question (its green yes) and, once level 1's opening cut scene has played,
    # taps the start screen's green play.
    page = session.open("?level=1", width=390, height=844, scale=1, mobile=True)
    wait_running(page)
    shot = os.path.join(tempfile.gettempdir(), "rr-web-menu.png")
    _, question = wait_green_button(page, shot)
    tap(page, *question)
    wait_state(page, lambda s: s["time"] >= 1.0, "play time after the answer", timeout=60)
    # The question's yes goes away before the start screen's play can show.
    page.wait_for(lambda: green_area(page.screenshot(shot))[0] < 0.004, 60, interval=0.5,
                  what="the start-up question going away")
    before, play = wait_green_button(page, shot)
    state = tap(page, *play)
    wait_state(page, lambda s: s["time"] >= state["time"] + 2.0, "two seconds after play", timeout=120)
    after, _ = green_area(page.screenshot(os.path.join(tempfile.gettempdir(), "rr-web-playing.png")))
    check(after < 0.004, f"the start screen is still up after tapping play ({before:.1%} -> {after:.1%} green)")
    print(f"tapped the start-up question's yes at {question} and play at {play}; the start screen went away")


def wait_saves_settled(page):
    page.wait_for(lambda: not page.evaluate("Module.rrSaves.busy"), 30, what="the save storage settling")
    check(page.evaluate("Module.rrSaves.error") is None,
          f"the page has no persistent storage: {page.evaluate('Module.rrSaves.error')}")


def saved_value(values, key):
    entry = values.get(key)
    check(isinstance(entry, dict) and "value" in entry, f"the save file has no {key}: {values}")
    return entry["value"]


def case_save_survives_reload(session):
    # A fresh profile: the bot wins level 1 through the menus; the finish pays coins and moves
    # the saved level on, through the save store into the page's IndexedDB.
    page = session.open("?bot=1&level=1", width=390, height=844, scale=2, mobile=True)
    wait_running(page)
    check(page.evaluate("Module.rrSaves.loadedText") == "", "a fresh browser profile already had a save file")
    result = wait_line(page, r"^result: ", timeout=600)
    won = RESULT_WON_LEVEL_1.match(result)
    check(won, f"the bot did not win level 1: {result!r}")
    paid = int(won.group(1))
    wait_saves_settled(page)
    saved = page.evaluate("Module.rrSaves.read()")
    values = json.loads(saved or "{}")
    check(saved_value(values, "qzTarnwickCoins") == 50 + paid,
          f"the save holds {saved_value(values, 'qzTarnwickCoins')} coins, not 50 + {paid} paid")
    check(saved_value(values, "qzTarnwickLastLevel") == 2, f"the saved level is not 2: {values}")

    # The page again, without a level: what was stored is read back before the game starts,
    # and the game picks up at the saved level.
    page.navigate(session.url + "?seconds=3")
    page.wait_for(lambda: page.evaluate("typeof Module !== 'undefined' && Module.rrSaves && Module.rrSaves.loaded"),
                  60, what="the reloaded page's storage")
    again = page.evaluate("Module.rrSaves.loadedText")
    check(again == saved, f"after a reload the save file reads {again!r}, not {saved!r}")
    wait_running(page)
    closing = wait_line(page, r"^result: ", timeout=120)
    check(closing.startswith("result: unfinished level 2 "), f"the reloaded game did not resume at level 2: {closing!r}")
    leftovers = page.evaluate("FS.readdir('/save').filter(n => n.endsWith('.tmp'))")
    check(not leftovers, f"a half-written save is left: {leftovers}")
    print(f"saved {len(values)} values ({50 + paid} coins, level 2); after the reload: {closing}")


def case_input(session):
    # A phone at pixel ratio 2: CSS pixels become drawing-buffer pixels with the origin at the
    # bottom-left, as the game reads positions everywhere.
    page = session.open("?level=1", width=360, height=640, scale=2, mobile=True)
    state = wait_running(page)
    height = state["height"]
    check((state["width"], height) == (720, 1280), f"unexpected screen {state['width']} x {height}")

    page.touch("touchStart", [(1, 100, 200)])
    wait_state(page, lambda s: s["down"] and s["touches"] == 1 and (s["x"], s["y"]) == (200, height - 400),
               "the first finger holding the pointer at (200, 880)")
    # A second finger counts as a touch but does not take the pointer.
    page.touch("touchStart", [(1, 100, 200), (2, 300, 500)])
    wait_state(page, lambda s: s["touches"] == 2 and (s["x"], s["y"]) == (200, height - 400),
               "the second finger leaving the pointer with the first")
    page.touch("touchMove", [(1, 150, 250), (2, 310, 510)])
    wait_state(page, lambda s: s["down"] and (s["x"], s["y"]) == (300, height - 500), "the pointer following the first finger")
    page.touch("touchEnd", [])
    wait_state(page, lambda s: not s["down"] and s["touches"] == 0, "both fingers lifted")

    # Hidden, the game holds still and lets go of everything; shown, it plays on from where it
    # was, with the finger that was down when it went away no longer held.
    page.touch("touchStart", [(3, 50, 60)])
    wait_state(page, lambda s: s["down"], "a finger down before hiding")
    page.evaluate("""(() => {
        for (const [name, value] of [['hidden', true], ['visibilityState', 'hidden']])
            Object.defineProperty(document, name, {value, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
    })()""")
    time.sleep(0.5)
    hidden = platform_state(page)
    time.sleep(1.5)
    still = platform_state(page)
    check(still["frames"] == hidden["frames"], f"frames ran while hidden: {hidden['frames']} -> {still['frames']}")
    page.evaluate("""(() => {
        delete document.hidden; delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
    })()""")
    shown = wait_state(page, lambda s: s["frames"] > still["frames"] + 3, "frames running again when shown")
    check(not shown["down"] and shown["touches"] == 0, f"the finger is still held after hiding: {shown}")
    check(shown["time"] - still["time"] < 1.0, f"the time away counted as play time: {still} -> {shown}")
    page.touch("touchEnd", [])

    # The mouse on a desktop page, and a key.
    page.set_viewport(540, 960, 1.0, mobile=False)
    page.call("Emulation.setTouchEmulationEnabled", {"enabled": False})
    state = wait_state(page, lambda s: (s["width"], s["height"]) == (540, 960), "the desktop size")
    page.mouse("mousePressed", 40, 100)
    wait_state(page, lambda s: s["down"] and (s["x"], s["y"]) == (40, 860), "the mouse button holding the pointer")
    page.mouse("mouseMoved", 80, 120)
    wait_state(page, lambda s: (s["x"], s["y"]) == (80, 840), "the held pointer following the mouse")
    page.mouse("mouseReleased", 80, 120)
    wait_state(page, lambda s: not s["down"], "the mouse button released")
    page.call("Input.dispatchKeyEvent", {"type": "keyDown", "code": "Space", "key": " ", "windowsVirtualKeyCode": 32})
    wait_state(page, lambda s: s["keys"] == 1, "the space key held")
    page.call("Input.dispatchKeyEvent", {"type": "keyUp", "code": "Space", "key": " ", "windowsVirtualKeyCode": 32})
    wait_state(page, lambda s: s["keys"] == 0, "the space key released")
    print("touch, mouse, keys and visibility reach the game")


# The native bench's run, the same command line in both builds (the page's ?bench=1 adds the
# rest: --level 3 --bot --seconds 300 --bench --headless).
BENCH_ARGS = ["--headless", "--bot", "--bench", "--level", "3", "--seed", "7", "--seconds", "300"]
BENCH_QUERY = "?bench=1&seed=7"
BENCH_MEDIAN = re.compile(r"median ([0-9.]+) ms, p99 ([0-9.]+) ms")


def bench_page(site, query, **viewport):
    """One bench in a fresh browser profile (a profile that has played once plays differently,
    as a save folder does natively): its bench and result lines."""
    with Session(site) as session:
        page = session.open(query, **viewport)
        bench = wait_line(page, r"^bench: ", timeout=1800)
        return bench, wait_line(page, r"^result: ", timeout=60), page


def bench_native(program):
    with tempfile.TemporaryDirectory() as save_dir:
        out = subprocess.run([program, *BENCH_ARGS, "--save-dir", save_dir], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    return next(l for l in out if l.startswith("bench: ")), next(l for l in out if l.startswith("result: "))


def case_bench(site, runs, native):
    """`runs` in-page benches, each after a native one when `native` names the program, then
    one drawn on the canvas; medians of the runs' medians, and the machine's load."""
    figures = {"page": [], "native": []}
    results = set()
    for i in range(runs):
        load = os.getloadavg()[0]
        if native:
            bench, result = bench_native(native)
            figures["native"].append(float(BENCH_MEDIAN.search(bench).group(1)))
            results.add(result)
            print(f"native {i + 1}: {bench}\n          {result}")
        bench, result, _ = bench_page(site, BENCH_QUERY, width=540, height=960)
        figures["page"].append(float(BENCH_MEDIAN.search(bench).group(1)))
        results.add(result)
        print(f"page   {i + 1}: {bench}\n          {result} (load average {load:.1f})")
    line = f"median of {runs} runs: page {statistics.median(figures['page']):.3f} ms"
    if native:
        ratio = statistics.median(p / n for p, n in zip(figures["page"], figures["native"]))
        line += f", native {statistics.median(figures['native']):.3f} ms, page / native {ratio:.2f}"
    print(line)
    check(len(results) == 1, f"the runs did not all play the same game: {sorted(results)}")

    # Drawn: one frame per animation frame at 540 x 960 in software WebGL2, the bot's finger a
    # touch on the page. From the page's start (a fresh browser: nothing cached) to the game's
    # first frame, on the page's own clock; whole frames as the browser shows them over ten
    # seconds of play.
    with Session(site) as session:
        page = session.open(BENCH_QUERY + "&draw=1", width=540, height=960)
        page.wait_for(lambda: platform_state(page).get("frames", 0) >= 1, 120, interval=0.02, what="the first frame")
        first_frame = page.evaluate("performance.now()") / 1000
        wait_running(page)
        t0, s0 = page.evaluate("performance.now()"), platform_state(page)
        time.sleep(10)
        t1, s1 = page.evaluate("performance.now()"), platform_state(page)
        frame_ms = (t1 - t0) / max(1, s1["frames"] - s0["frames"])
        bench = wait_line(page, r"^bench: ", timeout=1800)
        result = wait_line(page, r"^result: ", timeout=60)
    print(f"drawn: {bench}\n       {result}")
    print(f"drawn: first frame {first_frame:.2f} s after the page started; "
          f"whole frame {frame_ms:.1f} ms on average at 540 x 960")


def case_screenshots(session, out):
    # A phone held upright, at pixel ratio 2.
    os.makedirs(out, exist_ok=True)
    page = answered_page(session, width=390, height=844, scale=2, mobile=True)
    wait_green_button(page, os.path.join(out, "web-start.png"))
    state = platform_state(page)
    wait_state(page, lambda s: s["time"] >= state["time"] + 1.0, "the start screen settling", timeout=60)
    page.screenshot(os.path.join(out, "web-start.png"))
    page = session.open("?bot=1&level=1", width=390, height=844, scale=2, mobile=True)
    wait_running(page)
    # Past the opening cut scene and the start screen, the bot is at the first stop and firing.
    wait_state(page, lambda s: s["time"] >= 20.0, "twenty seconds of the bot's play", timeout=300)
    page.screenshot(os.path.join(out, "web-fight.png"))
    print(f"wrote {out}/web-start.png and {out}/web-fight.png")


CASES = {
    "build": None,
    "loads": case_loads,
    "start_screen": case_start_screen,
    "bot_wins_level_1": case_bot_wins_level_1,
    "menus_by_touch": case_menus_by_touch,
    "save_survives_reload": case_save_survives_reload,
    "input": case_input,
    "bench": case_bench,
    "screenshots": case_screenshots,
}


def missing_tools():
    if not shutil.which("emcc"):
        return "emscripten (emcc) is not installed"
    if not cdp.find_chromium():
        return "chromium is not installed"
    return None


def main():
    parser = argparse.ArgumentParser(description="The browser build in headless chromium.")
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("out", nargs="?", help="screenshots: the folder to write them to")
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web", "site"))
    parser.add_argument("--runs", type=int, default=5, help="bench: in-page runs")
    parser.add_argument("--native", help="bench: the native program to run beside (build/release/ragdoll-rails)")
    args = parser.parse_args()
    why = missing_tools()
    if why:
        print(f"skipped: {why}; scripts/setup-deps --web installs what the browser tests need")
        return SKIP
    if args.case == "build":
        return subprocess.call([os.path.join(ROOT, "scripts", "web"), "--build-only"])
    try:
        if args.case == "bench":
            case_bench(os.path.abspath(args.site), max(1, args.runs), args.native)
            return 0
        with Session(os.path.abspath(args.site)) as session:
            if args.case == "screenshots":
                CASES[args.case](session, args.out or ".")
            else:
                CASES[args.case](session)
    except (Failure, TimeoutError, cdp.ProtocolError, subprocess.CalledProcessError) as e:
        print(f"FAILED {args.case}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
