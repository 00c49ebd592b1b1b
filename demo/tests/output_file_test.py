#!/usr/bin/env python3
"""How matlight-demo --out treats what it finds at the output name: a table of cases, each run
in a fresh folder. A failed run must leave everything as it was and print one error line; a
successful one replaces the file whole. Afterwards the folder holds exactly the expected names,
so a temporary file left behind fails the case. A case may act on the folder while the demo
runs, as another program would.

Usage: output_file_test.py --demo PROGRAM --work FOLDER [--emulator COMMAND] [--windows]
The Windows build runs under the emulator (Wine), which sees the same Linux folders.
"""
import argparse
import ctypes
import dataclasses
import os
import resource
import select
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
    out: object         # the --out argument, relative to the folder, or out(folder, windows)
    code: int           # the expected exit code
    check: object       # check(folder, windows) returns a list of faults
    names: object       # every name that the folder may hold afterwards, or names(folder, windows)
    error: str = None   # text that the one error line must hold
    limit: int = None   # a file size limit in bytes
    posix_only: bool = False
    meanwhile: object = None  # meanwhile(folder, start) runs start() and acts on the folder
                              # until the demo that start() returns has ended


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


def setup_read_only(folder, windows):
    write(os.path.join(folder, "out.png"), mode=0o444)


def check_read_only(folder, windows):
    path = os.path.join(folder, "out.png")
    faults = expect(is_png(path), "out.png was not replaced by the picture")
    # Wine does not pass read-only on, and the picture gets a new file's mode.
    expected = 0o644 if windows else 0o444
    mode = mode_of(path)
    faults += expect(mode == expected, "mode %s, expected %o" % (mode_text(mode), expected))
    return faults


def setup_fifo(folder, windows):
    os.mkfifo(os.path.join(folder, "out.png"))


def check_fifo(folder, windows):
    path = os.path.join(folder, "out.png")
    return expect(os.path.exists(path) and stat.S_ISFIFO(os.lstat(path).st_mode),
                  "the named pipe was replaced")


def setup_two_folders(folder, windows):
    os.mkdir(os.path.join(folder, "A"))
    os.mkdir(os.path.join(folder, "B"))
    os.symlink("A", os.path.join(folder, "cur"))


def swap_folders(folder):
    # Points "cur" at the other folder in one rename, as a program that switches folders would.
    link = os.path.join(folder, "cur")
    os.symlink("B" if os.readlink(link) == "A" else "A", link + ".new")
    os.replace(link + ".new", link)


IN_CREATE = 0x100
IN_CLOEXEC = 0o2000000


def swap_on_each_new_file(folder, start):
    """Swaps "cur" as soon as the demo creates a file in either folder, which is between the
    creation of its temporary file and the rename that ends the run. The folders are watched
    before the demo starts, so that no creation is missed."""
    libc = ctypes.CDLL(None, use_errno=True)
    watch = libc.inotify_init1(IN_CLOEXEC)
    if watch < 0:
        raise OSError(ctypes.get_errno(), "inotify_init1")
    try:
        for name in ("A", "B"):
            if libc.inotify_add_watch(watch, os.path.join(folder, name).encode(), IN_CREATE) < 0:
                raise OSError(ctypes.get_errno(), "inotify_add_watch")
        process = start()
        while process.poll() is None:
            if select.select([watch], [], [], 0.05)[0]:
                os.read(watch, 4096)
                swap_folders(folder)
        return process
    finally:
        os.close(watch)


def check_swapped(folder, windows):
    # The run writes into the folder that "cur" named when it began.
    return expect(is_png(os.path.join(folder, "A", "out.png")), "A/out.png is not the picture")


LEAF = "a.png"


def windows_path(folder):
    # Wine's drive Z: is the Linux root.
    return "Z:" + folder.replace("/", "\\")


def longest_path_folders(folder, windows):
    """Folder names, of up to 255 characters each, that with LEAF make the longest output path
    that a program may create: PATH_MAX - 1 bytes relative to the folder on Linux, MAX_PATH - 1
    characters in all on Windows."""
    if windows:
        length = 259 - len(windows_path(folder)) - 1
    else:
        length = os.pathconf(folder, "PC_PATH_MAX") - 1
    room = length - len(LEAF)  # each folder name takes its length and one separator
    names = []
    while room > 0:
        size = min(255, room - 1)
        if room - size - 1 == 1:
            size -= 1  # else the last name would have no character of its own
        names.append(chr(ord("f") + len(names) % 20) * size)
        room -= size + 1
    return names


def longest_path(folder, windows):
    names = longest_path_folders(folder, windows) + [LEAF]
    if windows:
        return windows_path(folder) + "\\" + "\\".join(names)
    return "/".join(names)


def longest_path_names(folder, windows):
    names = longest_path_folders(folder, windows) + [LEAF]
    return {"/".join(names[:i]) for i in range(1, len(names) + 1)}


def open_deepest_folder(folder, windows):
    # Folder by folder, since the whole path is longer than a call of the test's own may name.
    descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    for name in longest_path_folders(folder, windows):
        try:
            os.mkdir(name, dir_fd=descriptor)
        except FileExistsError:
            pass
        inner = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=descriptor)
        os.close(descriptor)
        descriptor = inner
    return descriptor


def setup_longest_path(folder, windows):
    os.close(open_deepest_folder(folder, windows))


def check_longest_path(folder, windows):
    descriptor = open_deepest_folder(folder, windows)
    try:
        with open(os.open(LEAF, os.O_RDONLY, dir_fd=descriptor), "rb") as f:
            faults = expect(f.read().startswith(PNG_SIGNATURE), "the picture was not written")
        if not windows:
            mode = stat.S_IMODE(os.stat(LEAF, dir_fd=descriptor).st_mode)
            faults += expect(mode == 0o644, "mode %s, expected 644" % mode_text(mode))
        return faults
    except OSError:
        return ["the picture was not written"]
    finally:
        os.close(descriptor)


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
    # Replacing a file is up to its folder on Linux. Windows refuses to replace a read-only file,
    # but Wine replaces one that it reports as read-only itself, so under Wine it is replaced too.
    Case("read_only_file_is_replaced", setup_read_only, "out.png", 0, check_read_only,
         {"out.png"}),
    Case("named_pipe_is_refused", setup_fifo, "out.png", 2, check_fifo, {"out.png"},
         error="not a regular file", posix_only=True),
    # The folder on the output path is swapped for another while the temporary file is open:
    # the temporary file, the rename and any clean-up must all happen in the same folder.
    Case("folder_swapped_during_the_run", setup_two_folders, "cur/out.png", 0, check_swapped,
         {"A", "B", "cur", "A/out.png"}, meanwhile=swap_on_each_new_file),
    # The temporary file's name is longer than the output's: it must not push the path past
    # the limit.
    Case("longest_path_with_a_short_name", setup_longest_path, longest_path, 0,
         check_longest_path, longest_path_names),
]


def names_in(folder):
    # fwalk goes folder by folder, so that names beyond PATH_MAX are listed too.
    found = set()
    for root, dirs, files, _ in os.fwalk(folder):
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


def for_folder(value, folder, windows):
    return value(folder, windows) if callable(value) else value


def run_case(case, options, work):
    folder = os.path.join(work, case.name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    case.setup(folder, options.windows)
    out = for_folder(case.out, folder, options.windows)
    command = options.emulator + [options.demo, "--out", out] + SMALL
    # A Windows program cannot ignore SIGXFSZ, so under Wine the test ignores it for the
    # process, which then sees the full disk that Windows would report. The Wine server is
    # started first and without the limit, so that it can still save the prefix's registry.
    if case.limit is not None and options.windows:
        subprocess.call(["wineserver", "-p5"], stderr=subprocess.DEVNULL)

    def start():
        return subprocess.Popen(command, cwd=folder, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE,
                                preexec_fn=limited(case.limit, options.windows))
    process = start() if case.meanwhile is None else case.meanwhile(folder, start)
    _, err = process.communicate()
    err = err.decode(errors="replace").replace("\r", "")
    faults = []
    if process.returncode != case.code:
        faults.append("exit code %d, expected %d" % (process.returncode, case.code))
    if case.code != 0:
        lines = err.splitlines()
        if len(lines) != 1 or not err.endswith("\n") or not lines[0].startswith("matlight-demo: "):
            faults.append("standard error is not one 'matlight-demo: ...' line")
        elif case.error is not None and case.error not in lines[0]:
            faults.append("the error does not say '%s'" % case.error)
    faults += case.check(folder, options.windows)
    extra = names_in(folder) - for_folder(case.names, folder, options.windows)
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
