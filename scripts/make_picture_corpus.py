#!/usr/bin/env python3
"""Writes a seed corpus of picture files (".qfo"), sound and damaged, for the picture fuzzer.

Usage: make_picture_corpus.py OUT_DIR
"""
import pathlib
import struct
import sys

POINTS = 2046
EMPTY, CONTINUE, END = -257, 0x4000, 0x4100


def header(count, capacity=50, growth=50, kind=50):
    return struct.pack("<4h", kind, count, capacity, growth)


def item(entries, paint=(0, 200, 40, 10, 5), last=None, kind=200):
    """One 8192-byte record; entries are (x, y) pairs, the rest EmptyCode, `last` in entry 2045."""
    block = list(entries) + [(EMPTY, EMPTY)] * (POINTS - len(entries))
    if last is not None:
        block[POINTS - 1] = (last, last)
    return struct.pack("<h6B", kind, *paint, paint[4]) + b"".join(struct.pack("<2h", x, y) for x, y in block)


def stroke(x, y, length, joined=True):
    offset = 0x1000 if joined else 0x2000
    return [(x + offset, y + offset)] + [(x + i, y + i // 2) for i in range(1, length)] + [(END, END)]


def corpus():
    two_strokes = stroke(100, 100, 30) + stroke(300, 50, 12, joined=False)
    long_head = stroke(10, 10, 2045)[:2045]  # no end: it goes on in the next record
    tail = [(500 + i, 300) for i in range(40)] + [(END, END)]
    sound = {
        "empty.qfo": header(0),
        "one_record.qfo": header(1) + item(two_strokes),
        "watery_dabs.qfo": header(1) + item(stroke(5, 500, 8, joined=False), paint=(12, 0, 0, 255, 1)),
        "continued.qfo": header(2) + item(long_head, last=CONTINUE) + item(tail),
        "left_edge.qfo": header(1) + item(stroke(3, 20, 5) + [(-256, 30), (-257, 31)]),
        "trailing_bytes.qfo": header(1) + item(two_strokes) + b"\x01\x02\x03",
        "large_capacity.qfo": header(1, capacity=16380, growth=1) + item(two_strokes),
    }
    damaged = {
        "short_header.qfo": header(0)[:5],
        "first_type_200.qfo": header(1, kind=200) + item(two_strokes),
        "first_type_0.qfo": header(0, kind=0),
        "negative_count.qfo": header(-1),
        "count_16381.qfo": header(16381),
        "growth_0.qfo": header(0, growth=0),
        "empty_item.qfo": header(2) + item(two_strokes) + struct.pack("<h", 0),
        "item_type_7.qfo": header(1) + item(two_strokes, kind=7),
        "cut_in_item.qfo": (header(1) + item(two_strokes))[:4000],
        "count_above_items.qfo": header(3) + item(two_strokes),
    }
    return {**sound, **damaged}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, data in corpus().items():
        (out / name).write_bytes(data)
    print(f"{len(corpus())} files in {out}")


if __name__ == "__main__":
    main()
