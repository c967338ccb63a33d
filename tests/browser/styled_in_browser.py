#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shows the modern and inline pages in headless Chromium beside the classic
page of the same source: every character must be drawn in the weight, slant
and colour the classic page draws it in (the source's own files, the golden
fixtures and random documents whose tags nest badly), every line must carry
its anchor and its number (a link to the line), and copying the page's text must give the source
without the numbers.

Exits 77 (skipped) when no Chromium is installed.
"""
import argparse
import concurrent.futures
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

from page_in_browser import CHROMIUM_NAMES, SKIPPED, Browser

# What the reader sees: each character's look (line numbers, which the
# reader cannot select, left out), each line's anchor with the number shown
# in front of it, and the text that selecting the whole code copies.
PROBE = b"""
<script>
(function () {
  var pre = document.querySelector("pre");
  var result = {runs: [], lines: []};
  var walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
  for (var node = walker.nextNode(); node; node = walker.nextNode()) {
    var style = getComputedStyle(node.parentElement);
    if (style.userSelect === "none" || style.webkitUserSelect === "none") continue;
    result.runs.push([node.data, style.fontWeight, style.fontStyle, style.color]);
  }
  pre.querySelectorAll("[id]").forEach(function (line) {
    // The number: generated in front of the line's first element (modern),
    // or that element's text that cannot be selected (inline); a link to
    // the line either way.
    var first = line.firstElementChild;
    var link = !!first && first.tagName === "A" && first.getAttribute("href") === "#" + line.id;
    var number = first ? getComputedStyle(first, "::before").content : "none";
    if (number === "none" || number === "normal") {
      number = first && getComputedStyle(first).userSelect === "none" ? first.textContent : "";
    } else {
      number = JSON.parse(number);
    }
    result.lines.push([line.id, number, link && number !== ""]);
  });
  var range = document.createRange();
  range.selectNodeContents(pre);
  var selection = getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
  result.copied = selection.toString();
  var out = document.createElement("div");
  out.id = "veltrano-probe";
  out.textContent = JSON.stringify(result);
  document.body.appendChild(out);
})();
</script>
"""

# As in styles_in_browser.py: pieces that open and close comments out of turn.
PIECES = ["begin", "end", "or", "for", "if", "then", "x", "color", " ", " ", "'", "'", "{", "}", "{$", "(*",
          "*)", "//", "<", "&", "\u00ab", "\u00bb", "\u00e9", "{ a {", "}}}", "{{{{", "\u00ab{", "}\u00bb", "*)\u00bb"]

# The styles, each with the options it is tried with: by the classic rules,
# which they then show as the classic page does.
STYLED = [
    ("modern", ["--style=modern", "--rules=classic", "-n", "--first-number=1"], 1),
    ("inline", ["--style=inline", "--rules=classic", "-n", "--first-number=0"], 0),
    ("modern-plain", ["--style=modern", "--rules=classic"], None),
]


def drawn_lines(seen: dict) -> list[list[tuple]]:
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


def compare(name: str, classic: dict, styled: dict, first: int | None, line_count: int) -> list[str]:
    errors = []
    want = drawn_lines(classic)[:line_count]
    got = drawn_lines(styled)[:line_count]
    for number, (w, g) in enumerate(zip(want, got)):
        if w != g:
            at = next((i for i, (a, b) in enumerate(zip(w, g)) if a != b), min(len(w), len(g)))
            errors.append(f"{name}: line {number} column {at}: classic draws {w[at:at + 1]}, styled {g[at:at + 1]}")
            break
    text = "".join(c for line in want for c, *_ in line + [("\n",)])
    if styled["copied"].rstrip("\n") != text.rstrip("\n"):
        errors.append(f"{name}: copying gives {styled['copied'][:200]!r}, the code is {text[:200]!r}")
    ids = [line_id for line_id, *_ in styled["lines"]]
    # Unnumbered, the modern page still counts its anchors from 1.
    base = first if first is not None else 1
    if ids != [f"L{base + i}" for i in range(line_count)]:
        errors.append(f"{name}: line anchors {ids[:5]}..., expected L{base}, L{base + 1}, ...")
    numbers = [number for _, number, _ in styled["lines"]]
    if numbers != ([str(base + i) for i in range(line_count)] if first is not None else [""] * line_count):
        errors.append(f"{name}: numbers shown {numbers[:5]}...")
    if any(link != (first is not None) for *_, link in styled["lines"]):
        errors.append(f"{name}: a shown number is not a link to its line, or a link shows no number")
    return errors


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--converter", required=True, type=Path)
    parser.add_argument("--sources", nargs="*", type=Path, default=[])
    parser.add_argument("--documents", type=int, default=3)
    parser.add_argument("--lines", type=int, default=200)
    args = parser.parse_args()

    chromium = next(filter(None, map(shutil.which, CHROMIUM_NAMES)), None)
    if not chromium:
        print("SKIPPED: no Chromium found (Debian package chromium); the styled pages were not checked.")
        return SKIPPED

    errors = []
    with tempfile.TemporaryDirectory(prefix="veltrano-styled-") as folder:
        folder = Path(folder)
        sources = list(args.sources)
        for seed in range(args.documents):
            rnd = random.Random(seed)
            lines = ["".join(rnd.choice(PIECES) for _ in range(rnd.randint(0, 8))) for _ in range(args.lines)]
            sources.append(folder / f"random{seed}.pas")
            sources[-1].write_text("\n".join(lines) + "\n", encoding="utf-8")

        jobs = []  # (name, classic page, styled page, first number)
        for number, source in enumerate(sources):
            marks = source.with_suffix(".marks")
            common = ["--marks-file", str(marks)] if marks.exists() else []

            def make(suffix: str, options: list[str]) -> Path:
                page = folder / f"{number}-{suffix}.htm"
                subprocess.run([str(args.converter), *common, *options, "-o", str(page), str(source)], check=True)
                page.write_bytes(page.read_bytes() + PROBE)
                return page

            classic = make("classic", [])
            for style, options, first in STYLED:
                jobs.append((f"{source.name} ({style})", classic, make(style, options), first))

        browsers = threading.local()

        def load(page: Path) -> dict:
            if not hasattr(browsers, "browser"):
                browsers.browser = Browser(chromium, folder)
            return browsers.browser.load(page.as_uri())

        pages = sorted({page for _, classic, styled, _ in jobs for page in (classic, styled)})
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            seen = dict(zip(pages, pool.map(load, pages)))
        for name, classic, styled, first in jobs:
            line_count = len(seen[styled]["lines"])
            # The classic page ends with an empty line before </pre>.
            if len(drawn_lines(seen[classic])) != line_count + 2:
                errors.append(f"{name}: {line_count} anchored lines, the classic page has "
                              f"{len(drawn_lines(seen[classic])) - 2}")
            errors += compare(name, seen[classic], seen[styled], first, line_count)

    for error in errors:
        print("FAIL:", error)
    print(f"{len(jobs)} styled pages checked against their classic pages, {len(errors)} faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
