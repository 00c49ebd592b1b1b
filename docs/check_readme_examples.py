#!/usr/bin/env python3
"""Checks that the README's C examples are the ones the docs tests build and run: the complete
host is docs/examples/host.c as it stands (its first comment line aside), and every line of the
run-time loading excerpt is a line of docs/examples/load.c. Prints what differs; exits 1 if any.

Usage: check_readme_examples.py ROOT
"""
import os
import re
import sys


def code_of(line):
    """A line without its indentation and its trailing comment."""
    return re.sub(r"\s*/\*.*?\*/\s*$", "", line).strip()


def c_blocks(text):
    return re.findall(r"^```c\n(.*?)^```$", text, re.MULTILINE | re.DOTALL)


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 2
    root = argv[1]
    with open(os.path.join(root, "README.md"), encoding="utf-8") as file:
        blocks = c_blocks(file.read())
    examples = {}
    for name in ("host.c", "load.c"):
        with open(os.path.join(root, "docs", "examples", name), encoding="utf-8") as file:
            examples[name] = file.read()
    failures = []
    host = examples["host.c"].split("\n", 1)[1]
    if host not in blocks:
        failures.append("README.md shows no C block that is docs/examples/host.c after its first line")
    load_lines = {code_of(line) for line in examples["load.c"].splitlines()}
    excerpts = [block for block in blocks if "dlopen(" in block]
    if not excerpts:
        failures.append("README.md shows no C block that calls dlopen")
    for block in excerpts:
        for line in block.splitlines():
            if code_of(line) and code_of(line) not in load_lines:
                failures.append(f"README.md's loading excerpt has a line load.c lacks: {line.strip()}")
    for failure in failures:
        print(failure)
    print("the README's examples are docs/examples' files" if not failures else
          f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
