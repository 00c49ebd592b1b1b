#!/usr/bin/env python3
"""Opens the web page in a headless browser, once with the SIMD128 module, once with the scalar
one, and once in an engine without SIMD128 (where the scalar module is taken), and checks that
the canvas, encoded as the native demo encodes its picture, has the native demo's digest. The
page is served from the site folder on a free port of 127.0.0.1 for the length of the test, and
posts its outcome back to it (?report); the browser is ended once the outcome is in, or after a
time limit.

Usage: browser_test.py --browser PATH --site DIR --work DIR --expected SHA256"""
import argparse
import functools
import http.server
import json
import os
import queue
import signal
import subprocess
import sys
import threading

TIME_LIMIT = 120  # seconds for one page, from the browser's start


class Handler(http.server.SimpleHTTPRequestHandler):
    """Serves the site; a POST to /report puts the page's outcome on the server's queue."""

    def do_POST(self):
        if self.path != "/report":
            self.send_error(404)
            return
        length = int(self.headers.get("Content-Length", "0"))
        self.server.outcomes.put(self.rfile.read(length))
        self.send_response(204)
        self.end_headers()

    def log_message(self, format, *args):
        pass


def open_page(browser, url, profile, outcomes, flags=()):
    """Opens url in a new browser with the given extra flags; returns the outcome the page posted
    (a dict), or one whose status says that none came."""
    # No connections of the browser's own (updates, sync): the machine may have no network.
    command = [browser, "--headless", f"--user-data-dir={profile}", "--disable-gpu",
               "--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", *flags, url]
    # Chromium refuses to run as root with its sandbox.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, start_new_session=True)
    try:
        return json.loads(outcomes.get(timeout=TIME_LIMIT))
    except queue.Empty:
        return {"status": f"no outcome within {TIME_LIMIT} s"}
    finally:
        # The browser and its helpers, all in the session it was started in.
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--expected", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    handler = functools.partial(Handler, directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.outcomes = queue.Queue()
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    failures = 0
    try:
        base = f"http://127.0.0.1:{server.server_address[1]}/index.html?report"
        # The third run is in a V8 without SIMD128 (it has none without SSE4.1): the library's
        # scalar module and the page's scene module, which holds no SIMD128 instruction.
        runs = (("", "SIMD128", ()), ("&scalar", "scalar", ()),
                ("", "scalar", ("--js-flags=--no-enable-sse4-1",)))
        for query, module, flags in runs:
            values = open_page(args.browser, base + query, os.path.join(args.work, "profile"),
                               server.outcomes, flags)
            status, digest = values.get("status", "?"), values.get("digest", "?")
            shown = values.get("module", "?")
            print(f"index.html?report{query} {' '.join(flags)}: module {shown}; status {status}; "
                  f"canvas digest {digest}; lighting {values.get('timing', '?')}")
            if status != "done" or not shown.startswith(module) or digest != args.expected:
                print(f"  want module {module}, status done and digest {args.expected}")
                failures += 1
    finally:
        server.shutdown()
        server.server_close()
    print(f"{len(runs) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
