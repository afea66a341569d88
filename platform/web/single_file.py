#!/usr/bin/env python3
"""Makes the page one self-contained file, to be opened from disk: the site's
index.html with its style sheet and scripts inlined and the WebAssembly
modules inside, deflated as the site has them (deflate_module.py) and in
base64 (data blocks, which zim.js inflates and hands the loaders, so that
nothing is fetched), under a
Content-Security-Policy that allows the inline script and style by their
hashes only.

    single_file.py SITE_DIR OUT_HTML
"""

import base64
import hashlib
import os
import re
import sys

# The page's modules, each beside its loader: the screen's first, which the
# site's page fetches ahead and loads with the page.
MODULES = ["zim-screen", "zim-design"]


def csp_hash(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")


def inline(html, tag, text):
    """`html` with the one element `tag` replaced by `text`."""
    if html.count(tag) != 1:
        sys.exit("single_file.py: expected %s exactly once in index.html" % tag)
    return html.replace(tag, text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site, out = sys.argv[1], sys.argv[2]

    def read(name):
        with open(os.path.join(site, name), encoding="utf-8") as f:
            return f.read()

    html = read("index.html")
    style = read("zim.css")
    loaders = [(name, read(name + ".js")) for name in MODULES]
    page = read("zim.js")
    scripts = [text for _, text in loaders] + [page]
    for text in scripts:
        if re.search(r"</script", text, re.IGNORECASE):
            sys.exit("single_file.py: a script holds </script and cannot be inlined")
    if "</style" in style:
        sys.exit("single_file.py: the style sheet holds </style and cannot be inlined")

    html = inline(html, '<link rel="stylesheet" href="zim.css">', "<style>%s</style>" % style)
    # The modules are in the file: nothing to fetch ahead.
    html = inline(html, '<link rel="preload" href="%s.wasm.deflate" as="fetch" crossorigin>\n' % MODULES[0], "")
    # Every module and its loader; the site's page loads the loaders but the
    # first itself, later.
    blocks = []
    for name, loader in loaders:
        with open(os.path.join(site, name + ".wasm.deflate"), "rb") as f:
            wasm = base64.b64encode(f.read()).decode("ascii")
        blocks.append('<script type="application/octet-stream" id="%s-wasm">%s</script>\n<script>%s</script>'
                      % (name, wasm, loader))
    # Inline scripts cannot wait for the page (defer): they go at its end.
    html = inline(html, '<script src="%s.js" defer></script>\n' % MODULES[0], "")
    html = inline(html, '<script src="zim.js" defer></script>\n', "")
    html = inline(html, "</body>", "%s\n<script>%s</script>\n</body>" % ("\n".join(blocks), page))
    policy = ("default-src 'none'; script-src %s 'wasm-unsafe-eval'; style-src %s; img-src data:; "
              "base-uri 'none'; form-action 'none'" % (" ".join(csp_hash(s) for s in scripts), csp_hash(style)))
    html, count = re.subn(r'(<meta http-equiv="Content-Security-Policy" content=")[^"]*(")',
                          lambda m: m.group(1) + policy + m.group(2), html)
    if count != 1:
        sys.exit("single_file.py: index.html has no Content-Security-Policy to replace")
    with open(out, "w", encoding="utf-8") as f:
        f.write(html)


if __name__ == "__main__":
    main()
