#!/usr/bin/env python3
"""Takes the README's picture of the browser page: the real page in headless
Chromium, after an NE555 calculation (R1 = 10000, C1 = 1) and the key that
ends the program, with the page's closing note below the screen.

    tools/web_screenshot.py [--site build-web/site] [--out doc/images/web.png]

Needs the built site (make web), chromium, chromedriver and python3-selenium.
A maintainer tool: run it again after any change to the page and commit the
picture.
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import zim_web  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--out", default=os.path.join(ROOT, "doc", "images", "web.png"))
    args = parser.parse_args()
    missing = zim_web.missing_tools()
    if missing:
        sys.exit("web_screenshot: needs " + missing)
    page = zim_web.Page(args.site, width=1100, height=720)
    try:
        page.load()
        steps = [("Space", "instructions"), ("Enter", "menu")]
        for key, screen in steps:
            page.press(key)
            report = page.shows(screen)
            if report:
                sys.exit(report)
        page.type("N10000")
        page.press("Enter")
        page.type("1")
        page.press("Enter")
        report = page.shows("ne555_10000_1")
        if report:
            sys.exit(report)
        page.type("q")
        if page.capture().state != "ended":
            sys.exit("web_screenshot: the program did not end")
        page.driver.find_element("id", "term").screenshot(args.out)
    finally:
        page.close()
    print("wrote " + args.out)


if __name__ == "__main__":
    main()
