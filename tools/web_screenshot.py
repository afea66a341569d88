#!/usr/bin/env python3
"""Takes the README's pictures of the browser page, from the real page in
headless Chromium:

- web.png: after an NE555 calculation (R1 = 10000, C1 = 1) and the key that
  ends the program, with the page's closing note below the screen;
- web-phone.png: a phone held upright (Chromium's mobile emulation, 390x844),
  the screen at its readable size, scrolled to column 1, with the bar below:
  the break button, the size button, the panel's button;
- web-design.png: the design panel beside the screen, opened by the link
  #design?circuit=ne555&freq=1k&c=100n&tol=5, with its table and picture;
- web-astable.png: the panel designing the two-resistor 555 for a duty
  cycle, with its picture against R2 for the R1 given, opened by the link
  ASTABLE_LINK below.

    tools/web_screenshot.py [--site build-web/site] [--out-dir doc/images]

Needs the built site (make web), chromium, chromedriver and python3-selenium.
A maintainer tool: run it again after any change to the page and commit the
pictures.
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import zim_web  # noqa: E402


def check(page, screen):
    report = page.shows(screen)
    if report:
        sys.exit(report)


def ne555_ended(page, out):
    page.load()
    for key, screen in [("Space", "instructions"), ("Enter", "menu")]:
        page.press(key)
        check(page, screen)
    page.type("N10000")
    page.press("Enter")
    page.type("1")
    page.press("Enter")
    check(page, "ne555_10000_1")
    page.type("q")
    if page.capture().state != "ended":
        sys.exit("web_screenshot: the program did not end")
    page.driver.find_element("id", "term").screenshot(out)


def phone(page, out):
    page.emulate_phone(390, 844, scale=2)
    try:
        page.load()
        page.press("Space")
        check(page, "instructions")
        page.driver.save_screenshot(out)
    finally:
        page.stop_emulating()


def panel(page, out, link, width, height):
    """The page at width x height (tall enough for the whole panel), opened by `link`."""
    page.driver.set_window_size(width, height)
    page.load(page.url + link)
    page.wait_for("#design[data-answered]")
    page.driver.find_element("id", "design-freq").click()
    page.driver.find_element("id", "page").screenshot(out)


ASTABLE_LINK = "#design?circuit=astable&freq=38k&duty=60&c=1n&r-series=E96&r1=15k"


def design(page, out):
    panel(page, out, "#design?circuit=ne555&freq=1k&c=100n&tol=5", 1280, 1500)


def astable(page, out):
    panel(page, out, ASTABLE_LINK, 1440, 1500)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--out-dir", default=os.path.join(ROOT, "doc", "images"))
    args = parser.parse_args()
    missing = zim_web.missing_tools()
    if missing:
        sys.exit("web_screenshot: needs " + missing)
    page = zim_web.Page(args.site, width=1100, height=720)
    try:
        for name, take in (("web.png", ne555_ended), ("web-phone.png", phone), ("web-design.png", design),
                           ("web-astable.png", astable)):
            out = os.path.join(args.out_dir, name)
            take(page, out)
            print("wrote " + out)
    finally:
        page.close()


if __name__ == "__main__":
    main()
