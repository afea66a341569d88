#!/usr/bin/env python3
"""Copies one of the page's own files into the site without what only its
readers need: the comments on lines of their own and the indentation (the
line breaks stay, so the script means what it meant). For zim.js and
zim.css, which hold no multi-line strings.

    lean_copy.py SOURCE DESTINATION
"""

import re
import sys


def lean(text, css):
    if css:
        text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    lines = []
    for line in text.split("\n"):
        line = line.strip()
        if line and not (not css and line.startswith("//")):
            lines.append(line)
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, destination = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    with open(destination, "w", encoding="utf-8") as f:
        f.write(lean(text, source.endswith(".css")))


if __name__ == "__main__":
    main()
