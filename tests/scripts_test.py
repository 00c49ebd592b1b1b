#!/usr/bin/env python3
"""The answers of the scripts in scripts/: each takes --help (usage on standard output, exit 0),
and a bad argument, preset, duration or job count gets exit 2 and one line on standard error
that begins with the script's name and names the bad value. In both cases nothing is started:
the programs that would do the work (cmake, ctest, apt-get, the emulators, ...) are stand-ins on
PATH that note each call, and none may be called."""
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPTS = ROOT / "scripts"
STAND_INS = ["cmake", "ctest", "ninja", "apt-get", "dpkg-query", "dpkg", "sudo", "git",
             "clang-format", "node", "taskset", "wine", "wineboot", "wineserver", "qemu-aarch64",
             "dpkg-buildpackage", "lintian"]

# (script and arguments, extra environment, the text that the error line must hold)
BAD = [
    (["test", "no-such-preset"], {}, "'no-such-preset'"),
    (["test", "native", "--bogus"], {}, "'--bogus'"),
    (["test", "native"], {"MATLIGHT_JOBS": "0"}, "MATLIGHT_JOBS='0'"),
    (["test", "native"], {"MATLIGHT_TEST_JOBS": "many"}, "MATLIGHT_TEST_JOBS='many'"),
    (["fuzz", "--helps"], {}, "'--helps'"),
    (["fuzz", "1.5"], {}, "'1.5'"),
    (["fuzz", "0"], {}, "'0'"),
    (["fuzz", "10"], {"MATLIGHT_JOBS": "-1"}, "MATLIGHT_JOBS='-1'"),
    (["bench", "--bogus"], {}, "'--bogus'"),
    (["bench", "--plot", "speed.jpg"], {}, "'speed.jpg'"),
    (["bench", "--plot"], {}, "--plot"),
    (["bench"], {"MATLIGHT_JOBS": "x"}, "MATLIGHT_JOBS='x'"),
    (["bench-wasm", "--bogus"], {}, "'--bogus'"),
    (["bench-plot", "speed.jpg", "x86_64=report.json"], {}, "'speed.jpg'"),
    (["bench-plot", "--bogus"], {}, "'--bogus'"),
    (["demo", "--bogus"], {}, "'--bogus'"),
    (["demo", "--size", "big"], {}, "'big'"),
    (["demo", "--vertices"], {}, "--vertices"),
    (["package", "--bogus"], {}, "'--bogus'"),
    (["package", "--check", "--bogus"], {}, "--bogus"),
    (["package"], {"JOBS": "0"}, "JOBS='0'"),
    (["setup", "no-such-purpose"], {}, "'no-such-purpose'"),
    (["setup", "--bogus"], {}, "'--bogus'"),
    (["presets", "no-such-kind"], {}, "'no-such-kind'"),
    (["presets", "describe", "no-such-preset"], {}, "'no-such-preset'"),
    (["machine", "no-such-question"], {}, "'no-such-question'"),
    (["machine", "has-level", "v3"], {}, "'v3'"),
    (["machine", "jobs"], {"MATLIGHT_JOBS": "0"}, "MATLIGHT_JOBS='0'"),
    (["wine-run"], {}, "PROGRAM.exe"),
]


def run(argv, env, work):
    calls = work / "calls"
    calls.write_text("")
    full_env = {k: v for k, v in os.environ.items()
                if k not in ("MATLIGHT_JOBS", "MATLIGHT_TEST_JOBS", "JOBS", "WINEPREFIX")}
    full_env.update(env, PATH=f"{work / 'bin'}:{os.environ['PATH']}", CALLS=str(calls))
    done = subprocess.run([str(SCRIPTS / argv[0])] + argv[1:], env=full_env, cwd=work,
                          capture_output=True, text=True, timeout=120)
    return done, calls.read_text()


def main():
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        (work / "bin").mkdir()
        for name in STAND_INS:
            stand_in = work / "bin" / name
            stand_in.write_text('#!/bin/sh\necho "$0 $*" >>"$CALLS"\nexit 97\n')
            stand_in.chmod(0o755)

        scripts = sorted(p.name for p in SCRIPTS.iterdir()
                         if p.is_file() and os.access(p, os.X_OK))
        for name in scripts:
            done, calls = run([name, "--help"], {}, work)
            what = f"scripts/{name} --help"
            if done.returncode != 0:
                faults.append(f"{what}: exit {done.returncode}, expected 0")
            if not done.stdout.startswith(f"Usage: scripts/{name}"):
                faults.append(f"{what}: standard output does not begin with its usage: "
                              f"{done.stdout[:80]!r}")
            if done.stderr:
                faults.append(f"{what}: wrote to standard error: {done.stderr[:200]!r}")
            if calls:
                faults.append(f"{what}: started {calls.strip()!r}")

        for argv, env, named in BAD:
            done, calls = run(argv, env, work)
            settings = " ".join(f"{k}={v}" for k, v in env.items())
            what = " ".join(filter(None, [settings, "scripts/" + argv[0]] + argv[1:]))
            if done.returncode != 2:
                faults.append(f"{what}: exit {done.returncode}, expected 2")
            lines = done.stderr.splitlines()
            if len(lines) != 1 or not done.stderr.endswith("\n"):
                faults.append(f"{what}: standard error is not one line: {done.stderr!r}")
            elif not lines[0].startswith(f"scripts/{argv[0]}: ") or named not in lines[0]:
                faults.append(f"{what}: the line does not begin with the script's name and "
                              f"name {named}: {lines[0]!r}")
            if done.stdout:
                faults.append(f"{what}: wrote to standard output: {done.stdout[:200]!r}")
            if calls:
                faults.append(f"{what}: started {calls.strip()!r}")
    for fault in faults:
        print(fault)
    print(f"{len(scripts)} scripts, {len(BAD)} bad calls: "
          f"{'all answered' if not faults else f'{len(faults)} faults'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
