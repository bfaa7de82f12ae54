#!/usr/bin/env python3
"""Writes the browser build's font: the Chinese font cut down to the characters the game can
show (every character of the content and of the code's texts, and printable ASCII for names
and numbers), so the page loads ~100 KB instead of the whole 5 MB font.

usage: subset-font.py FONT OUTPUT.ttf FOLDER...
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = {".csv", ".json", ".prefab", ".scene", ".txt", ".cpp", ".h"}


def characters_in(folders):
    found = {chr(code) for code in range(0x20, 0x7F)}
    found.update("\u3000\u3001\u3002\uff0c\uff01\uff1f\uff1a\uff1b\u2026\u201c\u201d\u300a\u300b\uff08\uff09")
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                found.update(path.read_text(encoding="utf-8", errors="ignore"))
    return {c for c in found if c.isprintable()}


def first_face(font_path):
    if font_path.endswith(".ttc"):
        return TTCollection(font_path).fonts[0]
    return TTFont(font_path)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font_path, output, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    font = first_face(font_path)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters_in(folders))))
    subsetter.subset(font)
    pathlib.Path(output).parent.mkdir(parents=True, exist_ok=True)
    font.save(output)
    print(f"subset-font: {output}: {len(font.getGlyphOrder())} glyphs, {pathlib.Path(output).stat().st_size} bytes")


if __name__ == "__main__":
    main()
