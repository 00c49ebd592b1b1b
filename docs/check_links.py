#!/usr/bin/env python3
"""Checks that every relative link of the given Markdown files names a file or folder that exists.

Links to other sites (a scheme such as https:) are left alone. An anchor (#...) into a Markdown
file, this one or another, must name one of its headings, as GitHub makes anchors of them. Code,
fenced or inline, holds no links. Prints each broken link as FILE:LINE: TARGET and exits 1 if
there is any.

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


HEADING = re.compile(r"^\s{0,3}#{1,6}\s+(.*?)\s*#*\s*$")


def anchors(path):
    """The anchors of a Markdown file's headings: lower case, punctuation dropped, blanks made
    hyphens, a repeated one numbered."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    seen = {}
    in_fence = None
    for line in text.splitlines():
        fence = FENCE.match(line)
        if fence:
            in_fence = fence.group(1) if in_fence is None else (
                None if fence.group(1) == in_fence else in_fence)
            continue
        heading = HEADING.match(line) if in_fence is None else None
        if not heading:
            continue
        slug = re.sub(r"[^\w\- ]", "", heading.group(1).replace("`", "").lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        yield slug if count == 0 else f"{slug}-{count}"


def broken(path):
    with open(path, encoding="utf-8") as file:
        text = file.read()
    folder = os.path.dirname(path)
    for number, target in links(text):
        if SCHEME.match(target):
            continue
        name, _, anchor = target.partition("#")
        name = name.split("?", 1)[0]
        linked = os.path.join(folder, name) if name else path
        if not os.path.exists(linked):
            yield number, target
        elif anchor and linked.endswith(".md") and anchor not in set(anchors(linked)):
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
