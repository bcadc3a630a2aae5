#!/usr/bin/python3
"""Cuts the interface font down to the characters the game can show, for the browser build.

The system's CJK collection is about 20 MB; a page downloads only the glyphs of the shipped
texts: every character of the files under assets/ and of the program's own string literals
(src/), and all of printable ASCII (names, numbers and typed text).
    tools/cut-font.py OUT.otf [--font FILE] [--face N]
"""
import argparse
import glob
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DEFAULT_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= set("\u00a0\u00b7\u2026\u2014\u2013\u00d7\u3000")
    files = glob.glob(os.path.join(ROOT, "assets", "**", "*"), recursive=True)
    files += glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True)
    files += glob.glob(os.path.join(ROOT, "src", "**", "*.h"), recursive=True)
    for path in files:
        if not os.path.isfile(path) or not path.endswith((".json", ".txt", ".cpp", ".h")):
            continue
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars |= {c for c in f.read() if ord(c) >= 0x80 and c.isprintable()}
    return chars


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--font", default=DEFAULT_FONT)
    ap.add_argument("--face", type=int, default=2)  # Simplified Chinese in Noto's collection
    a = ap.parse_args()
    chars = characters()
    if a.font.endswith(".ttc"):
        font = TTCollection(a.font, lazy=False).fonts[a.face]
    else:
        font = TTFont(a.font)
    options = subset.Options()
    options.layout_features = []  # stb_truetype reads no layout tables
    options.hinting = False
    options.desubroutinize = True
    options.name_IDs = [1, 2]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    font.save(a.out)
    print("%s: %d characters, %d bytes" % (a.out, len(chars), os.path.getsize(a.out)))


if __name__ == "__main__":
    sys.exit(main())
