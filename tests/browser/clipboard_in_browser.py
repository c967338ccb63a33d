#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shows the page Copy as HTML puts on the clipboard for some lines of a file
in headless Chromium, beside the page of the whole file: each copied line
must show as it does in the whole page, text and number, and every character
in the same weight, slant and colour (a comment open where the lines begin,
a mark begun before them or going on after them included).

Exits 77 (skipped) when no Chromium is installed.
"""
import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from page_in_browser import CHROMIUM_NAMES, PROBE, SKIPPED, Browser


def shown_lines(seen: dict) -> list[list[tuple[str, bool, bool, str]]]:
    """Per line of the <pre>, each character with its drawn style."""
    lines, line = [], []
    for data, weight, style, colour in seen["runs"]:
        for c in data:
            if c == "\n":
                lines.append(line)
                line = []
            else:
                line.append((c, int(weight) >= 600, style == "italic", colour))
    lines.append(line)
    return lines


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tool", required=True, type=Path, help="the clipboard_pages program")
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--first", required=True, type=int)
    parser.add_argument("--last", required=True, type=int)
    parser.add_argument("--mark", nargs=4, action="append", default=[], metavar=("LINE", "COL", "END_LINE", "END_COL"))
    args = parser.parse_args()

    chromium = next(filter(None, map(shutil.which, CHROMIUM_NAMES)), None)
    if not chromium:
        print("SKIPPED: no Chromium found (Debian package chromium); the copied page was not checked.")
        return SKIPPED

    with tempfile.TemporaryDirectory(prefix="veltrano-clipboard-") as folder:
        folder = Path(folder)
        subprocess.run([str(args.tool), str(args.source), str(args.first), str(args.last), str(folder),
                        *[part for mark in args.mark for part in mark]], check=True)
        browser = Browser(chromium, folder)
        seen = {}
        for name in ("whole", "part"):
            page = folder / f"{name}.htm"
            page.write_bytes(page.read_bytes() + PROBE)
            seen[name] = shown_lines(browser.load(page.as_uri()))

    want = seen["whole"][args.first:args.last + 1]
    got = seen["part"][:len(want)]
    faults = 0
    for number, (expected, shown) in enumerate(zip(want, got), args.first):
        text, shown_text = "".join(c for c, *_ in expected), "".join(c for c, *_ in shown)
        if text != shown_text:
            print(f"FAIL: line {number} shows {shown_text!r}, the whole page {text!r}")
            faults += 1
            continue
        for (c, *style), (_, *drawn) in zip(expected, shown):
            if style != drawn:
                print(f"FAIL: line {number}: {c!r} drawn as {drawn}, in the whole page as {style}")
                faults += 1
                break
    rest = "".join(c for line in seen["part"][len(want):] for c, *_ in line)
    if len(got) < len(want) or rest.strip():
        print("FAIL: the copied page does not hold the copied lines alone")
        faults += 1
    print(f"{len(want)} copied lines checked against the whole page, {faults} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
