#!/usr/bin/env python3
"""How matlight-demo --out treats what it finds at the output name: a table of cases, each run
in a fresh folder. A failed run must leave everything as it was and print one error line; a
successful one replaces the file whole. Afterwards the folder holds exactly the expected names,
so a temporary file left behind fails the case.

Usage: output_file_test.py --demo PROGRAM --work FOLDER [--emulator COMMAND] [--windows]
The Windows build runs under the emulator (Wine), which sees the same Linux folders.
"""
import argparse
import dataclasses
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys

OLD = b"the picture from an earlier run\n"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
SMALL = ["--size", "64x48", "--vertices", "256"]
# Wine keeps the DOS attributes of a file in this extended attribute.
DOS_ATTRIBUTES = "user.DOSATTRIB"
HIDDEN = 0x2


def content(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def is_png(path):
    data = content(path)
    return data is not None and data.startswith(PNG_SIGNATURE)


def mode_of(path):
    try:
        return stat.S_IMODE(os.stat(path).st_mode)
    except OSError:
        return None


def mode_text(mode):
    return "missing" if mode is None else "%o" % mode


def dos_attributes(path):
    try:
        return int(os.getxattr(path, DOS_ATTRIBUTES, follow_symlinks=False).decode().strip("\0"), 16)
    except OSError:
        return 0


@dataclasses.dataclass
class Case:
    name: str
    setup: object       # setup(folder, windows) prepares the fresh folder
    out: str            # the --out argument, relative to the folder
    code: int           # the expected exit code
    check: object       # check(folder, windows) returns a list of faults
    names: set          # every name that the folder may hold afterwards
    error: str = None   # text that the one error line must hold
    limit: int = None   # a file size limit in bytes
    posix_only: bool = False


def write(path, data=OLD, mode=None):
    with open(path, "wb") as f:
        f.write(data)
    if mode is not None:
        os.chmod(path, mode)


def expect(condition, fault):
    return [] if condition else [fault]


def setup_existing(folder, windows):
    write(os.path.join(folder, "out.png"), mode=0o640)
    if windows:
        os.setxattr(os.path.join(folder, "out.png"), DOS_ATTRIBUTES, b"0x%x" % HIDDEN)


def check_existing(folder, windows):
    path = os.path.join(folder, "out.png")
    faults = expect(is_png(path), "out.png was not replaced by the picture")
    if windows:
        faults += expect(dos_attributes(path) & HIDDEN, "the hidden attribute was lost")
    else:
        mode = mode_of(path)
        faults += expect(mode == 0o640, "mode %s, expected the replaced file's 640" % mode_text(mode))
    return faults


def setup_directory_link(folder, windows):
    os.mkdir(os.path.join(folder, "adir"))
    os.symlink("adir", os.path.join(folder, "dirlink"))


def check_directory_link(folder, windows):
    link = os.path.join(folder, "dirlink")
    return expect(os.path.islink(link) and os.readlink(link) == "adir",
                  "the link to the directory was replaced")


def setup_directory(folder, windows):
    os.mkdir(os.path.join(folder, "adir"))


def check_nothing(folder, windows):
    return []


def setup_file_link(folder, windows):
    # A relative link in another folder: it is resolved against the link's own folder.
    os.mkdir(os.path.join(folder, "pictures"))
    os.mkdir(os.path.join(folder, "links"))
    write(os.path.join(folder, "pictures", "out.png"))
    os.symlink("../pictures/out.png", os.path.join(folder, "links", "out.png"))


def check_file_link(folder, windows):
    link = os.path.join(folder, "links", "out.png")
    faults = expect(os.path.islink(link) and os.readlink(link) == "../pictures/out.png",
                    "the link itself was replaced")
    return faults + expect(is_png(os.path.join(folder, "pictures", "out.png")),
                           "the link's target was not replaced by the picture")


LONG_NAME = "a" * 251 + ".png"  # 255 bytes, the longest name that the file system allows


def check_long_name(folder, windows):
    path = os.path.join(folder, LONG_NAME)
    faults = expect(is_png(path), "the picture was not written")
    if not windows:
        # A new file gets the usual mode under the test's umask 022, not the private 600 of a
        # temporary file.
        mode = mode_of(path)
        faults += expect(mode == 0o644, "mode %s, expected 644" % mode_text(mode))
    return faults


def setup_old_file(folder, windows):
    write(os.path.join(folder, "out.png"))


def check_old_file_kept(folder, windows):
    return expect(content(os.path.join(folder, "out.png")) == OLD, "out.png was changed")


def setup_fifo(folder, windows):
    os.mkfifo(os.path.join(folder, "out.png"))


def check_fifo(folder, windows):
    path = os.path.join(folder, "out.png")
    return expect(os.path.exists(path) and stat.S_ISFIFO(os.lstat(path).st_mode),
                  "the named pipe was replaced")


CASES = [
    Case("replaces_a_file_and_keeps_its_mode", setup_existing, "out.png", 0, check_existing,
         {"out.png"}),
    Case("link_to_a_directory_is_refused", setup_directory_link, "dirlink", 2,
         check_directory_link, {"adir", "dirlink"}, error="Is a directory"),
    Case("trailing_slash_names_the_directory", setup_directory, "adir/", 2, check_nothing,
         {"adir"}, error="Is a directory"),
    Case("link_to_a_file_replaces_its_target", setup_file_link, "links/out.png", 0,
         check_file_link, {"pictures", "pictures/out.png", "links", "links/out.png"}),
    Case("longest_legal_name", lambda folder, windows: None, LONG_NAME, 0, check_long_name,
         {LONG_NAME}),
    Case("file_size_limit_leaves_the_old_file", setup_old_file, "out.png", 2,
         check_old_file_kept, {"out.png"}, limit=1024),
    Case("named_pipe_is_refused", setup_fifo, "out.png", 2, check_fifo, {"out.png"},
         error="not a regular file", posix_only=True),
]


def names_in(folder):
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def limited(limit, ignore_signal):
    def apply():
        os.umask(0o022)
        if ignore_signal:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


def run_case(case, options, work):
    folder = os.path.join(work, case.name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    case.setup(folder, options.windows)
    command = options.emulator + [options.demo, "--out", case.out] + SMALL
    # A Windows program cannot ignore SIGXFSZ, so under Wine the test ignores it for the
    # process, which then sees the full disk that Windows would report. The Wine server is
    # started first and without the limit, so that it can still save the prefix's registry.
    if case.limit is not None and options.windows:
        subprocess.call(["wineserver", "-p5"], stderr=subprocess.DEVNULL)
    run = subprocess.run(command, cwd=folder, capture_output=True,
                         preexec_fn=limited(case.limit, options.windows))
    err = run.stderr.decode(errors="replace").replace("\r", "")
    faults = []
    if run.returncode != case.code:
        faults.append("exit code %d, expected %d" % (run.returncode, case.code))
    if case.code != 0:
        lines = err.splitlines()
        if len(lines) != 1 or not err.endswith("\n") or not lines[0].startswith("matlight-demo: "):
            faults.append("standard error is not one 'matlight-demo: ...' line")
        elif case.error is not None and case.error not in lines[0]:
            faults.append("the error does not say '%s'" % case.error)
    faults += case.check(folder, options.windows)
    extra = names_in(folder) - case.names
    if extra:
        faults.append("left behind: %s" % ", ".join(sorted(extra)))
    return faults, err


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--demo", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--windows", action="store_true")
    options = parser.parse_args()
    options.emulator = options.emulator.split(";") if options.emulator else []
    options.demo = os.path.abspath(options.demo)
    work = os.path.abspath(options.work)
    failed = 0
    for case in CASES:
        if case.posix_only and options.windows:
            print("skipped %s (no such file on Windows)" % case.name)
            continue
        faults, err = run_case(case, options, work)
        if faults:
            failed += 1
            print("FAILED %s: %s\n  stderr: %s" % (case.name, "; ".join(faults), err.strip()))
        else:
            print("passed %s" % case.name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
