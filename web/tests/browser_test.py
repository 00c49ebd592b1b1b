#!/usr/bin/env python3
"""Opens the web page in a headless browser, once with the SIMD128 module and once with the
scalar one, and checks that the canvas, encoded as the native demo encodes its picture, has the
native demo's digest. The page is served from the site folder on a free port of 127.0.0.1 for the
length of the test.

Usage: browser_test.py --browser PATH --site DIR --work DIR --expected SHA256"""
import argparse
import functools
import html.parser
import http.server
import os
import subprocess
import sys
import threading


class PageReader(html.parser.HTMLParser):
    """Collects the text of the elements with an id the test reads."""

    wanted = ("module", "digest", "status")

    def __init__(self):
        super().__init__()
        self.values = {}
        self._current = None

    def handle_starttag(self, tag, attrs):
        element_id = dict(attrs).get("id")
        self._current = element_id if element_id in self.wanted else None

    def handle_endtag(self, tag):
        self._current = None

    def handle_data(self, data):
        if self._current:
            self.values[self._current] = self.values.get(self._current, "") + data


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


def open_page(browser, url, profile):
    # The page's work is asynchronous: the virtual time budget lets it finish before the DOM is
    # printed. Chromium refuses to run as root with its sandbox.
    command = [browser, "--headless", f"--user-data-dir={profile}", "--disable-gpu",
               "--virtual-time-budget=30000", "--dump-dom", url]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    result = subprocess.run(command, capture_output=True, text=True, timeout=120, check=False)
    if result.returncode != 0:
        sys.exit(f"{browser} exited with {result.returncode}:\n{result.stderr[-2000:]}")
    reader = PageReader()
    reader.feed(result.stdout)
    return reader.values


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--expected", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    handler = functools.partial(QuietHandler, directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    failures = 0
    try:
        base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        for query, module in (("", "SIMD128"), ("?scalar", "scalar")):
            values = open_page(args.browser, base + query, os.path.join(args.work, "profile"))
            status, digest = values.get("status", "?"), values.get("digest", "?")
            shown = values.get("module", "?")
            print(f"index.html{query}: module {shown}; status {status}; canvas digest {digest}")
            if status != "done" or not shown.startswith(module) or digest != args.expected:
                print(f"  want module {module}, status done and digest {args.expected}")
                failures += 1
    finally:
        server.shutdown()
        server.server_close()
    print(f"{2 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
