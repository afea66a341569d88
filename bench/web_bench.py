#!/usr/bin/env python3
"""Benchmark of the browser page: the size of the site and of the single
file zim.html, the time from the start of a page load to the screen's first
text, and the time from a key typed in the design panel to its answer in
the table (and its picture, with a capacitor given), in headless Chromium.

    bench/web_bench.py [--site build-web/site] [--loads 15] [--keys 40] [--against SITE]

The load is timed from outside the page, so that any build of it can be
measured the same way (--keys 0 leaves the panel out, for a page without
one): a script that the browser runs before the page's own marks the
screen's cells for the browser's element timing, and notes when the
screen's text is in the page. Each load starts from a blank page, as a
visitor's first visit does; the browser's cache is on for one series and
off for another. With --against, another build of the site (the page as
it was before a change) is loaded in turn with this one, and the two times
to the first text are compared.

Prints figures; a missed target (at most 200 KB for the whole site, 256 KB
for zim.html, the panel's answer within one frame, 16 ms, of a key) is
reported, not a failure. Needs the built site (make web), chromium,
chromedriver and python3-selenium.
"""

import argparse
import os
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import zim_web  # noqa: E402

FRAME_MS = 16

# The panel's forms measured: (what, the link that fills the form, the
# field typed in, the keys typed, one answer each).
PANEL_CASES = [
    ("frequency typed, C given (solve for R, and the picture)", "#design?circuit=ne555&c=100n", "design-freq",
     "1234.5"),
    ("frequency typed, neither part (E24 and E12)", "#design?circuit=nand", "design-freq", "1234.5"),
    ("frequency typed, neither part, E192 and E96 over the full ranges",
     "#design?circuit=nand&r-series=E192&c-series=E96", "design-freq", "1234.5"),
    ("R typed, five circuits compared", "#design?view=compare&c=100n", "design-r", "4700"),
    ("frequency typed, the two-resistor 555 for a duty cycle, neither part (E24 and E12)",
     "#design?circuit=astable&duty=60", "design-freq", "1234.5"),
    ("frequency typed, resistors on hand, two of them joined, C given",
     "#design?circuit=ne555&c=100n&r-values=1k;2k2;3k3;4k7;6k8;8k2;10k;15k;22k;33k;47k;68k&r-combine=1",
     "design-freq", "1234.5"),
    ("frequency typed, every circuit, C given", "#design?circuit=all&c=100n", "design-freq", "1234.5"),
    ("frequency typed, the two-resistor 555 with C and R1 given (solve, and the picture against R2)",
     "#design?circuit=astable&c=100n&r1=1k", "design-freq", "1234.5"),
    ("R2 typed, one two-resistor 555 computed", "#design?view=calc&circuit=astable&r1=1k&c=100n", "design-r2",
     "4700"),
]


def met(ok):
    return "met" if ok else "MISSED"


def print_sizes(site):
    print("site %s:" % site)
    files = zim_web.site_files(site)
    for name, size in files:
        print("  %-16s %8d bytes" % (name, size))
    total = sum(size for _, size in files)
    print("  %-16s %8d bytes (%.1f KB; target at most %d KB: %s)" % (
        "total", total, total / 1024, zim_web.SITE_BUDGET // 1024, met(total <= zim_web.SITE_BUDGET)))
    single = zim_web.single_file_of(site)
    if os.path.exists(single):
        size = os.path.getsize(single)
        print("%s: %d bytes (%.1f KB; target at most %d KB: %s)" % (
            single, size, size / 1024, zim_web.SINGLE_FILE_BUDGET // 1024, met(size <= zim_web.SINGLE_FILE_BUDGET)))
    else:
        print("%s: missing (make web)" % single)


# Run before the page's own scripts: each cell of the screen is marked for
# element timing as it comes, and the moment its first text is seen noted
# (the mutation observer's call: once the script that drew has finished).
LOAD_PROBE = r"""
(() => {
  window.zimLoad = {};
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.identifier === 'zim-cell' && zimLoad.shown === undefined) zimLoad.shown = entry.renderTime;
    }
  }).observe({type: 'element', buffered: true});
  new MutationObserver((records) => {
    for (const record of records) {
      const row = record.target;
      if (!row.parentElement || row.parentElement.id !== 'screen') continue;
      if (zimLoad.text === undefined && /\S/.test(row.textContent)) zimLoad.text = performance.now();
      for (const cell of row.children) cell.setAttribute('elementtiming', 'zim-cell');
    }
  }).observe(document, {subtree: true, childList: true});
})();
"""

# (what, the page's address after the site's)
LOAD_CASES = [("the page alone", ""),
              ("a link opening the panel, E192 and E96", "#design?circuit=nand&freq=1k&r-series=E192&c-series=E96")]


def load_once(page, url):
    """One load from a blank page: when the files asked for before the
    screen's text were in, the screen's text was in the page and it was
    shown, in ms from navigation."""
    page.driver.get("about:blank")
    page.load(url)
    deadline = time.monotonic() + 10
    while page.driver.execute_script("return window.zimLoad.shown") is None:
        if time.monotonic() > deadline:
            raise SystemExit("web_bench: the screen's text was never shown")
        time.sleep(0.01)
    return page.driver.execute_script(
        "return [Math.max(...performance.getEntriesByType('resource')"
        "                   .filter(e => e.startTime < zimLoad.text).map(e => e.responseEnd)),"
        "        zimLoad.text, zimLoad.shown]")


def print_loads(what, loads, cache, found):
    shown = sorted(found["shown"])
    print("navigation to the screen's first text shown, %s, %d loads (local server, %s): median %.1f ms, "
          "min %.1f ms, max %.1f ms; the files in by %.1f ms, the text in the page by %.1f ms (medians)"
          % (what, loads, cache, statistics.median(shown), shown[0], shown[-1],
             statistics.median(found["files"]), statistics.median(found["text"])))
    return statistics.median(shown)


def measure_loads(page, loads, with_panel, against=None):
    """The loads of each case, cached and not; with `against` (the address of
    another build of the page) its loads of the page alone alternate with
    this one's, so that both see the same machine, and the two medians are
    compared."""
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": LOAD_PROBE})
    page.driver.execute_cdp_cmd("Network.enable", {})
    page.load()  # the first load warms up the browser's processes
    for case, (what, link) in enumerate(LOAD_CASES if with_panel else LOAD_CASES[:1]):
        for cache in ("cached", "cache disabled"):
            page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": cache != "cached"})
            sites = [("", page.url)] + ([(" (the other build)", against)] if against and case == 0 else [])
            found = [{"files": [], "text": [], "shown": []} for _ in sites]
            for i in range(loads):
                # Which build loads first alternates, so neither always
                # follows the other.
                for j in sorted(range(len(sites)), key=lambda j: (j + i) % len(sites)):
                    for name, value in zip(("files", "text", "shown"), load_once(page, sites[j][1] + link)):
                        found[j][name].append(value)
            medians = [print_loads(what + sites[j][0], loads, cache, found[j]) for j in range(len(sites))]
            if len(medians) == 2:
                print("  this build's first text against the other's, %s: %+.1f ms at the median (target no "
                      "later: %s)" % (cache, medians[0] - medians[1], met(medians[0] <= medians[1])))
    page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})


def measure_panel(page, rounds):
    for what, link, field, keys in PANEL_CASES:
        times = []
        while len(times) < rounds:
            page.load(page.url + link)
            page.wait_for("#design[data-answered]")
            page.driver.find_element("id", field).click()
            for key in keys:
                page.driver.execute_script("window.zimDesignMs = undefined")
                page.press(key)
                ms = page.driver.execute_script("return window.zimDesignMs")
                if ms is None:
                    raise SystemExit("web_bench: the panel gave no answer to a key (%s)" % what)
                times.append(ms)
        times.sort()
        print("panel, key to answer (%s), %d keys: median %.2f ms, max %.2f ms (target within %d ms: %s)" % (
            what, len(times), statistics.median(times), times[-1], FRAME_MS, met(times[-1] <= FRAME_MS)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--loads", type=int, default=15)
    parser.add_argument("--keys", type=int, default=40)
    parser.add_argument("--against", metavar="SITE",
                        help="another build of the site (the page before a change) whose loads of the page alone "
                             "alternate with this one's")
    args = parser.parse_args()
    print_sizes(args.site)
    missing = zim_web.missing_tools()
    if missing:
        print("times: not measured, needs " + missing)
        return
    page = zim_web.Page(args.site)
    try:
        against = zim_web.serve(args.against)[1] if args.against else None
        measure_loads(page, args.loads, args.keys > 0, against)
        if args.keys > 0:
            measure_panel(page, args.keys)
    finally:
        page.close()


if __name__ == "__main__":
    main()
