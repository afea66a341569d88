#!/usr/bin/env python3
"""Benchmark of the browser page: the size of the site and of the single
file zim.html, the time from the start of a page load to the first frame
drawn, and the time from a key typed in the design panel to its answer in
the table, in headless Chromium.

    bench/web_bench.py [--site build-web/site] [--loads 20] [--keys 40]

Prints figures; a missed target (at most 200 KB for the whole site, 256 KB
for zim.html, the panel's answer within one frame, 16 ms, of a key) is
reported, not a failure. Needs the built site (make web), chromium,
chromedriver and python3-selenium.
"""

import argparse
import os
import statistics
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import zim_web  # noqa: E402

SITE_TARGET = 200 * 1024
SINGLE_FILE_TARGET = 256 * 1024
FRAME_MS = 16

# The panel's forms measured: (what, the link that fills the form, the
# field typed in, the keys typed, one answer each).
PANEL_CASES = [
    ("frequency typed, C given (solve for R)", "#design?circuit=ne555&c=100n", "design-freq", "1234.5"),
    ("frequency typed, neither part (E24 and E12)", "#design?circuit=nand", "design-freq", "1234.5"),
    ("frequency typed, neither part, E192 and E96 over the full ranges",
     "#design?circuit=nand&r-series=E192&c-series=E96", "design-freq", "1234.5"),
    ("R typed, five circuits compared", "#design?view=compare&c=100n", "design-r", "4700"),
]


def met(ok):
    return "met" if ok else "MISSED"


def print_sizes(site):
    total = 0
    print("site %s:" % site)
    for name in sorted(os.listdir(site)):
        size = os.path.getsize(os.path.join(site, name))
        total += size
        print("  %-16s %8d bytes" % (name, size))
    print("  %-16s %8d bytes (%.1f KB; target at most %d KB: %s)" % (
        "total", total, total / 1024, SITE_TARGET // 1024, met(total <= SITE_TARGET)))
    single = os.path.join(os.path.dirname(site), "zim.html")
    if os.path.exists(single):
        size = os.path.getsize(single)
        print("%s: %d bytes (%.1f KB; target at most %d KB: %s)" % (
            single, size, size / 1024, SINGLE_FILE_TARGET // 1024, met(size <= SINGLE_FILE_TARGET)))
    else:
        print("%s: missing (make web)" % single)


def measure_loads(page, loads):
    page.load()  # the first load warms up the browser's processes
    for cache in ("cached", "cache disabled"):
        page.driver.execute_cdp_cmd("Network.enable", {})
        page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": cache != "cached"})
        times = []
        for _ in range(loads):
            page.load()
            times.append(page.driver.execute_script("return window.zimFirstFrameMs"))
        times.sort()
        print("page load to first frame, %d loads (local server, %s): median %.1f ms, min %.1f ms, max %.1f ms"
              % (len(times), cache, statistics.median(times), times[0], times[-1]))
    page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})


def measure_panel(page, rounds):
    for what, link, field, keys in PANEL_CASES:
        times = []
        while len(times) < rounds:
            page.load(page.url + link)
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
    parser.add_argument("--loads", type=int, default=20)
    parser.add_argument("--keys", type=int, default=40)
    args = parser.parse_args()
    print_sizes(args.site)
    missing = zim_web.missing_tools()
    if missing:
        print("times: not measured, needs " + missing)
        return
    page = zim_web.Page(args.site)
    try:
        measure_loads(page, args.loads)
        measure_panel(page, args.keys)
    finally:
        page.close()


if __name__ == "__main__":
    main()
