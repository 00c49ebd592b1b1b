#!/usr/bin/env python3
"""Checks that every relative link of the given Markdown files names a file or folder that exists.

Links to other sites (a scheme such as https:) and to a place on the same page (#...) are left
alone; an anchor after a file name is dropped, the file must exist. Code, fenced or inline, holds
no links. Prints each broken link as FILE:LINE: TARGET and exits 1 if there is any.

Usage: check_links.py ROOT FILE_OR_GLOB...   (globs relative to ROOT, e.g. 'docs/*.md')
"""
import glob
import os
import re
import sys

INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HTML = re.compile(r"""<(?:img|a)\s[^>]*?(?:src|href)\s*=\s*["']([^"']+)["']""", re.IGNORECASE)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
FENCE = re.compile(r"^\s{0,3}(```|~~~)")
INLINE_CODE = re.compile(r"(`+)(?:(?!\1).)+?\1")


def links(text):
    """(line number, target) of every link outside code."""
    in_fence = None
    for number, line in enumerate(text.splitlines(), 1):
        fence = FENCE.match(line)
        if fence:
            if in_fence is None:
                in_fence = fence.group(1)
            elif fence.group(1) == in_fence:
                in_fence = None
            continue
        if in_fence is not None:
            continue
        line = INLINE_CODE.sub("", line)
        for pattern in (INLINE, REFERENCE, HTML):
            for match in pattern.finditer(line):
                yield number, match.group(1)


def broken(path):
    with open(path, encoding="utf-8") as file:
        text = file.read()
    folder = os.path.dirname(path)
    for number, target in links(text):
        if SCHEME.match(target) or target.startswith("#"):
            continue
        name = target.split("#", 1)[0].split("?", 1)[0]
        if not os.path.exists(os.path.join(folder, name)):
            yield number, target


def main(argv):
    if len(argv) < 3 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) > 1 and argv[1] in ("-h", "--help") else 2
    root = argv[1]
    files = []
    for pattern in argv[2:]:
        found = sorted(glob.glob(os.path.join(root, pattern)))
        if not found:
            print(f"check_links.py: no file matches {pattern}", file=sys.stderr)
            return 1
        files.extend(found)
    failures = 0
    for path in files:
        for number, target in broken(path):
            print(f"{os.path.relpath(path, root)}:{number}: {target}")
            failures += 1
    print(f"{len(files)} files, {failures} broken links")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
