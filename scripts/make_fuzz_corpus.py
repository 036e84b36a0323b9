#!/usr/bin/env python3
"""Writes a seed corpus for every fuzzer, one folder each: picture/, replay/, banded_replay/, palette/,
palette_window/, window/.

Usage: make_fuzz_corpus.py OUT_DIR

The window fuzzers read their bytes as actions (see fuzz/support/WindowDriver.cpp): one byte
picks the action, a point is three bytes, a drag a count and signed steps of 1/8 pixel units,
and a question or file dialog takes the next byte as its answer.
"""
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_picture_corpus  # noqa: E402

(LEFT_DOWN, LEFT_UP, RIGHT_DOWN, RIGHT_UP, MOVE, DRAG, _DRAG, TIMER, _TIMER, REPAINT,
 NEW, OPEN, SAVE, SAVE_AS, QUIT, CLOSE) = range(16)
UNDO, REDO = 16, 17
STRIP_TOP = 508
YES, NO = 1, 0
A_QFO, B_QFO, C_NAME, BAD_QFO, MISSING, UPPER_A, CANCEL = range(7)


def canvas(x, y):
    return bytes([(x >> 8) & 3 | (y & 1) << 2, x & 0xFF, y // 2])


def strip(x, row):
    return bytes([0x80 | (x >> 8) & 3, x & 0xFF, row])


def outside(x, y):
    return bytes([0xC0, (x // 64) & 0xFF, (y // 64) & 0xFF])


def drag(steps):
    out = bytes([DRAG, len(steps) - 1])
    for dx, dy in steps:
        out += struct.pack("<2b", dx * 8, dy * 8)
    return out


def stroke(x, y, length=15, button=(LEFT_DOWN, LEFT_UP), step=(2, 1)):
    down, up = button
    return (bytes([down]) + canvas(x, y) + drag([step] * length)
            + bytes([up]) + canvas(x + step[0] * length, y + step[1] * length))


def column(col):
    return 5 + 30 * col + 12


def window_corpus():
    tick = bytes([TIMER])
    check = bytes([TIMER, REPAINT])
    return {
        "stroke_save_repaint": tick + stroke(100, 100) + bytes([SAVE_AS, A_QFO]) + check + check,
        "dabs_after_water": tick + bytes([LEFT_DOWN]) + strip(column(1), 40) + bytes([LEFT_UP]) + strip(column(1), 40)
        + stroke(300, 200, 10, step=(4, 0)) + bytes([SAVE, B_QFO]) + check,
        "swatch_then_paint": tick + bytes([LEFT_DOWN]) + strip(column(5), 10) + bytes([LEFT_UP]) + strip(column(5), 10)
        + stroke(50, 400, 12, step=(3, -2)) + stroke(60, 480, 12, step=(1, 2)) + bytes([SAVE, C_NAME]) + check,
        "level_drag": tick + bytes([LEFT_DOWN]) + strip(column(4), 150) + drag([(0, -3)] * 10)
        + bytes([LEFT_UP]) + strip(column(4), 120) + tick + stroke(500, 300) + check,
        "right_paint_and_tube": tick + stroke(200, 250, 12, button=(RIGHT_DOWN, RIGHT_UP))
        + bytes([RIGHT_DOWN]) + strip(column(8), 100) + bytes([RIGHT_UP]) + strip(column(8), 100) + check
        + bytes([SAVE, A_QFO]) + check,
        "right_drag_from_strip": tick + bytes([RIGHT_DOWN]) + strip(column(3), 100) + bytes([MOVE]) + canvas(100, 400)
        + drag([(2, -2)] * 12) + bytes([RIGHT_UP]) + canvas(124, 376) + bytes([SAVE_AS, A_QFO]) + check,
        "open_damaged_and_saved": stroke(10, 10) + bytes([SAVE_AS, A_QFO, OPEN, BAD_QFO, NEW, OPEN, A_QFO]) + check
        + stroke(400, 30) + bytes([OPEN, YES, B_QFO]) + check,
        "save_into_missing_folder": stroke(700, 300) + bytes([SAVE, MISSING, SAVE_AS, UPPER_A, SAVE_AS, A_QFO]) + check,
        "quit_saving_and_restart": tick + stroke(100, 100) + bytes([QUIT, YES, C_NAME]) + bytes([TIMER])
        + stroke(150, 100) + bytes([CLOSE, NO]) + tick + stroke(20, 20) + check,
        "edges": tick + bytes([LEFT_DOWN]) + canvas(0, 0) + bytes([MOVE]) + outside(-3000, -3000)
        + bytes([MOVE]) + canvas(1023, STRIP_TOP - 1) + bytes([MOVE]) + strip(1023, 219)
        + bytes([LEFT_UP]) + outside(5000, 4000) + bytes([SAVE, A_QFO]) + check,
        # A left press during a right stroke starts nothing: once the right is up, undo and redo act.
        "undo_with_ignored_press": tick + bytes([RIGHT_DOWN]) + canvas(100, 100) + drag([(3, 1)] * 6)
        + bytes([LEFT_DOWN]) + canvas(0, 0) + bytes([RIGHT_UP]) + canvas(130, 110) + bytes([UNDO, SAVE_AS, A_QFO])
        + check + bytes([REDO]) + check,
        "new_keeps_nothing": stroke(100, 100) + bytes([NEW, NO]) + check + stroke(50, 50) + bytes([NEW, YES, CANCEL]) + check,
    }


def small_pictures():
    """Pictures for the replay fuzzers, which paint a 256 x 192 array with the strip from row 128
    and each record's first entries only (48, or 136 on bands: see fuzz/support/ReplayInput.h)."""
    from make_picture_corpus import END, CONTINUE, header, item, stroke
    down = [(100 + 0x1000, 40 + 0x1000)] + [(100 + i, 40 + 5 * i) for i in range(1, 24)] + [(END, END)]
    return {
        "small_odd_and_even.qfo": header(2) + item(stroke(20, 20, 20) + stroke(60, 100, 15), paint=(0, 200, 40, 10, 25))
        + item(stroke(200, 30, 20) + stroke(230, 5, 10, joined=False), paint=(0, 10, 200, 40, 24)),
        "small_watery.qfo": header(1) + item(stroke(30, 60, 30) + stroke(100, 120, 10, joined=False),
                                             paint=(40, 0, 0, 255, 9)),
        "small_widest_brush.qfo": header(1) + item(stroke(128, 64, 12), paint=(0, 0, 0, 0, 253)),
        "small_continued.qfo": header(2) + item(stroke(10, 10, 40)[:40], last=CONTINUE)
        + item([(50 + i, 30) for i in range(20)] + [(END, END)]),
        "small_across_bands_and_strip.qfo": header(2) + item(down, paint=(0, 90, 90, 0, 30))
        + item(down, paint=(9, 90, 0, 90, 2)),
        "small_long_stroke.qfo": header(1) + item(stroke(20, 20, 135), paint=(0, 250, 120, 0, 17)),
        "small_one_pixel_below_strip.qfo": header(1) + item(stroke(10, 150, 30), paint=(0, 0, 0, 0, 1)),
    }


def palette(tubes=17, current=6, seed=1):
    slots = b""
    for k in range(69):
        v = (seed * 37 + k * 53) & 0xFF
        dilution = 0 if k % 3 else (k * 5) & 0x3F
        size = 1 + (k * 7 + seed) % 24
        slots += bytes([dilution, v, (v * 3) & 0xFF, (v * 7) & 0xFF, size, (k * 11) & 0x7F, (k * 13) & 0x7F])
    return slots + bytes([current, tubes]) + b"\xff" * 5


def palette_corpus():
    actions = (bytes([TIMER, LEFT_DOWN]) + canvas(100, 100) + drag([(3, 1)] * 4) + bytes([LEFT_UP]) + canvas(112, 104)
               + bytes([TIMER, LEFT_DOWN]) + strip(column(2), 10))
    return {
        "seventeen_tubes": palette() + actions,
        "thirty_two_tubes": palette(32, 32, 2) + actions,
        "one_tube_mixture": palette(1, 0, 3) + actions,
        "no_actions": palette(),
        "too_many_tubes": palette(33, 6) + actions,
        "selects_water": palette(17, 1) + actions,
        "selects_past_tubes": palette(5, 6) + actions,
        "short_file": palette()[:200],
        "empty": b"",
    }


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    out = pathlib.Path(sys.argv[1])
    pictures = make_picture_corpus.corpus()
    sets = {
        "picture": pictures,
        "replay": {**pictures, **small_pictures()},
        "banded_replay": {**pictures, **small_pictures()},
        "palette": palette_corpus(),
        "palette_window": palette_corpus(),
        "window": window_corpus(),
    }
    for fuzzer, files in sets.items():
        folder = out / fuzzer
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (folder / name).write_bytes(data)
        print(f"{len(files)} files in {folder}")


if __name__ == "__main__":
    main()
