#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the editor's colouring against Chromium: documents of random
Pascal pieces, heavy in comments opened and closed out of turn and in marks
across them, are made into pages and shown in headless Chromium; every
character must be drawn in the weight, slant and colour the line styles say.

Exits 77 (skipped) when no Chromium is installed.
"""
import argparse
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from page_in_browser import CHROMIUM_NAMES, NAVY, PROBE, RED, SKIPPED, Browser

PIECES = ["begin", "end", "or", "for", "if", "then", "x", "color", " ", " ", "'", "'", "{", "}", "{$", "(*",
          "*)", "//", "<", "&", "\u00ab", "\u00bb", "\u00e9", "{ a {", "}}}", "{{{{", "\u00ab{", "}\u00bb", "*)\u00bb"]


def letter(bold: bool, italic: bool, colour: str) -> str:
    letters = {NAVY: "nNcC", RED: "rRiI"}.get(colour, ".bxX")
    return letters[(1 if bold else 0) + (2 if italic else 0)]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tool", required=True, type=Path, help="the line_styles_page program")
    parser.add_argument("--documents", type=int, default=3)
    parser.add_argument("--lines", type=int, default=300)
    parser.add_argument("--marks", action="store_true",
                        help="the tool marks passages at random (its fourth argument is the seed)")
    args = parser.parse_args()

    chromium = next(filter(None, map(shutil.which, CHROMIUM_NAMES)), None)
    if not chromium:
        print("SKIPPED: no Chromium found (Debian package chromium); the line styles were not checked.")
        return SKIPPED

    faults = 0
    with tempfile.TemporaryDirectory(prefix="veltrano-styles-") as folder:
        folder = Path(folder)
        browser = Browser(chromium, folder)
        for seed in range(args.documents):
            rnd = random.Random(seed)
            # With marks, the text holds no markers of its own: they would void the marks.
            pieces = [p for p in PIECES if not args.marks or ("\u00ab" not in p and "\u00bb" not in p)]
            lines = ["".join(rnd.choice(pieces) for _ in range(rnd.randint(0, 8))) for _ in range(args.lines)]
            source, page, styles = (folder / f"{seed}{suffix}" for suffix in (".pas", ".htm", ".styles"))
            source.write_text("\n".join(lines) + "\n", encoding="utf-8")
            subprocess.run([str(args.tool), str(source), str(page), str(styles)] + ([str(seed)] if args.marks else []),
                           check=True)
            page.write_bytes(page.read_bytes() + PROBE)
            seen = browser.load(page.as_uri())
            drawn = "".join(c if c == "\n" else letter(int(weight) >= 600, style == "italic", colour)
                            for data, weight, style, colour in seen["runs"] for c in data).split("\n")
            said = styles.read_text(encoding="utf-8").split("\n")[:-1]
            for number, (want, got) in enumerate(zip(said, drawn)):
                if want != got:
                    print(f"FAIL: document {seed} line {number} {lines[number]!r}:\n"
                          f"  Chromium draws {got}\n  styles say     {want}")
                    faults += 1
                    break
    print(f"{args.documents} documents of {args.lines} lines checked, {faults} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
