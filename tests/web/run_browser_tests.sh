#!/usr/bin/env bash
# The browser page in headless Chromium: run_browser_tests.sh SITE_DIR.
# Exits 77 (skipped) when Chromium, chromedriver, selenium or the site is missing.
set -euo pipefail
here=$(dirname "$0")
for python in python3 /usr/bin/python3; do
  if command -v "$python" >/dev/null && "$python" -c "import selenium" 2>/dev/null; then
    exec "$python" "$here/browser_test.py" "$@"
  fi
done
echo "SKIP: no python3 with selenium (Debian: python3-selenium); the browser tests do not run"
exit 77
