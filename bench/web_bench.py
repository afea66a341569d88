#!/usr/bin/env python3
"""Benchmark of the browser page: the size of the site and the time from the
start of a page load to the first frame drawn, in headless Chromium.

    bench/web_bench.py [--site build-web/site] [--loads 20]

Prints figures; a missed target (at most 200 KB for the whole site) is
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

SIZE_TARGET = 200 * 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--loads", type=int, default=20)
    args = parser.parse_args()

    files = sorted(os.listdir(args.site))
    total = 0
    print("site %s:" % args.site)
    for name in files:
        size = os.path.getsize(os.path.join(args.site, name))
        total += size
        print("  %-16s %8d bytes" % (name, size))
    print("  %-16s %8d bytes (%.1f KB; target at most %d KB: %s)" % (
        "total", total, total / 1024, SIZE_TARGET // 1024, "met" if total <= SIZE_TARGET else "MISSED"))

    missing = zim_web.missing_tools()
    if missing:
        print("load time: not measured, needs " + missing)
        return
    page = zim_web.Page(args.site)
    try:
        page.load()  # the first load warms up the browser's processes
        for cache in ("cached", "cache disabled"):
            page.driver.execute_cdp_cmd("Network.enable", {})
            page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": cache != "cached"})
            times = []
            for _ in range(args.loads):
                page.load()
                times.append(page.driver.execute_script("return window.zimFirstFrameMs"))
            times.sort()
            print("page load to first frame, %d loads (local server, %s): median %.1f ms, min %.1f ms, max %.1f ms"
                  % (len(times), cache, statistics.median(times), times[0], times[-1]))
    finally:
        page.close()


if __name__ == "__main__":
    main()
