#!/usr/bin/env python3
"""Writes the seeds of fuzz/corpus/material that take the plain routine through the rows of eight
of the x86-64-v3 kernel: fresh rows of eight after a row of four, rows that end where the list
ends (at its last pair, with one entry after it, at index 65535), a done flag in each position of
a row of eight, an index out of row in some, and a list on which the stretches between tries grow
to their longest. The layout is material_fuzz.cpp's.
Usage: fuzz/make_row_seeds.py   (rewrites the files it makes, nothing else)"""
import pathlib
import struct

corpus = pathlib.Path(__file__).resolve().parent / "corpus" / "material"

ONE = 0x3F800000
HALF = 0x3F000000


def seed(first, count, list_, done=(), per_vertex=False):
    """`count` vertices with indices first, first + 1, ...; `list_` names them by position."""
    # Scale 1 1 1 1, offset 0 0 0, ambient 0.5 0.5 0.5, material 1 1 1 1.
    floats = [ONE] * 4 + [0] * 3 + [HALF] * 3 + [ONE] * 4
    data = struct.pack("<14I", *floats)
    data += bytes([1 if per_vertex else 0])
    data += struct.pack("<HHI", 0x037F, 0, 0x1F80)  # the default x87 and SSE states
    data += bytes([count - 1])
    for k in range(count):
        step = first if k == 0 else 1
        lights = [(k * 37 + lane * 11) % 300 for lane in range(4)]
        data += struct.pack("<H4hbb", step, *lights, 1 if k in done else 0, 0)
    data += struct.pack(f"<{len(list_)}H", *list_)
    return data


def row(first, count):
    return list(range(first, first + count))


seeds = {
    # A row of four, then four fresh rows of eight.
    "rows-of-eight-fresh": seed(100, 36, row(0, 36)),
    # The rows reach the last pair of the list, or leave one entry after it.
    "rows-of-eight-end-at-the-list-end": seed(200, 20, row(0, 20)),
    "rows-of-eight-then-one-entry": seed(200, 21, row(0, 21)),
    # A row of four with too few entries after it for a row of eight.
    "row-of-four-then-six-entries": seed(600, 10, row(0, 10)),
    # 65533, 65534, 65535, 0: four words that look like a row of four, but wrap round.
    "four-wrapping-at-their-last": seed(65533, 6, row(0, 6)),
    # A row of eight whose last vertex is index 65535: the pass fits just below the wrap.
    "rows-of-eight-end-at-index-65535": seed(65524, 12, row(0, 12)),
    # Fresh again after a stretch of one vertex at a time: a row of four and rows of eight later.
    "rows-of-eight-after-a-stretch": seed(0, 80, [0, 0] * 20 + row(4, 76)),
}
# One vertex named 1 350 times: every try at the fresh mode fails, so that the stretches of four
# entries per pass grow to their longest before the list ends two entries after the last one.
seeds["stretches-grow-to-their-longest"] = seed(500, 1, [0] * 1350)
# The second row of eight holds a done vertex at position p, so that its pass is refused.
for p in range(8):
    seeds[f"rows-of-eight-done-at-{p}"] = seed(300, 28, row(0, 28), done={12 + p})
# The second row of eight has an entry out of row at position p (the vertex before it again).
for p in (0, 3, 4, 7):
    entries = row(0, 28)
    entries[12 + p] = entries[12 + p] - 1
    seeds[f"rows-of-eight-out-of-row-at-{p}"] = seed(400, 28, entries)

for name, data in seeds.items():
    (corpus / name).write_bytes(data)
print(f"{len(seeds)} seeds in {corpus}")
