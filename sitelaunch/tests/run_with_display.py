#!/usr/bin/env python3
"""Runs a command with its own X server: starts Xvfb on a display number that it picks itself
(-displayfd), sets DISPLAY, runs the command, and stops the server again. With --wineprefix,
the command runs in that Wine prefix, whose server is stopped before the X server is.
Exit code: the command's, or 77 when Xvfb is not installed."""
import os
import select
import shutil
import subprocess
import sys


def main():
    args = sys.argv[1:]
    wineprefix = None
    if args[:1] == ["--wineprefix"]:
        wineprefix, args = args[1], args[2:]
    if args[:1] == ["--"]:
        args = args[1:]
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        print("Xvfb is not installed", file=sys.stderr)
        return 77
    read_end, write_end = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1024x768x24"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 30)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                print("Xvfb did not start", file=sys.stderr)
                return 1
            number += chunk
        env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        if wineprefix is not None:
            env["WINEPREFIX"] = wineprefix
        try:
            return subprocess.call(args, env=env)
        finally:
            if wineprefix is not None:
                subprocess.call(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
                subprocess.call(["wineserver", "-w"], env=env, stderr=subprocess.DEVNULL)
    finally:
        os.close(read_end)
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
