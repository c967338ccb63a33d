#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens pages made by veltrano-convert in headless Chromium and checks what a
reader sees.

For every Pascal file given, pages are made plain, numbered and with marks,
and loaded from the disk (file://) and, as a published page would be, from a
web server that names no character set (http://127.0.0.1). In each page the
browser must show:

- the source text line for line (after the line number when numbering is on),
  non-ASCII characters as written;
- every character styled as the page's markup says (bold, italic, colour),
  so that no tag is lost to the parser;
- bold only on reserved words, italics only in navy (comments) or red (marks
  inside comments), every marked passage in red;
- for the example files, whose comments are plain, the comments a Pascal
  compiler sees in navy italics and nothing else in italics;
- a fixed-width font.

Exits 77 (skipped) when no Chromium is installed.
"""
import argparse
import concurrent.futures
import functools
import html
import http.server
import json
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

SKIPPED = 77
CHROMIUM_NAMES = ("chromium", "chromium-browser", "google-chrome")
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--allow-file-access-from-files",
]
OPEN_MARK, CLOSE_MARK = "\u00ab", "\u00bb"
BLACK, NAVY, RED = "rgb(0, 0, 0)", "rgb(0, 0, 128)", "rgb(255, 0, 0)"
FONT_COLOURS = {"black": BLACK, "navy": NAVY, "red": RED}

# Appended to the page: writes what the reader sees into the page as JSON,
# which --dump-dom then hands back.
PROBE = b"""
<script>
(function () {
  var pre = document.querySelector("pre");
  var result = {charset: document.characterSet, text: pre.innerText, runs: []};
  var walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
  for (var node = walker.nextNode(); node; node = walker.nextNode()) {
    var style = getComputedStyle(node.parentElement);
    result.runs.push([node.data, style.fontWeight, style.fontStyle, style.color]);
  }
  var widths = ["iiiiiiiiii", "MMMMMMMMMM"].map(function (sample) {
    var span = document.createElement("span");
    span.textContent = sample;
    pre.appendChild(span);
    var width = span.getBoundingClientRect().width;
    pre.removeChild(span);
    return width;
  });
  result.fixedWidth = Math.abs(widths[0] - widths[1]) < 0.5;
  var out = document.createElement("div");
  out.id = "veltrano-probe";
  out.textContent = JSON.stringify(result);
  document.body.appendChild(out);
})();
</script>
"""


def decode(data: bytes) -> str:
    """Bytes as the converter reads them: UTF-8 when valid, else Windows-1252."""
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        # The five bytes Windows-1252 leaves undefined stand for themselves.
        return "".join(bytes([b]).decode("cp1252", errors="replace").replace("\ufffd", chr(b))
                       for b in data)


def split_lines(text: str) -> list[str]:
    """The document's lines: cut at the first NUL, split at CR LF, CR or LF."""
    text = text.split("\0", 1)[0]
    if not text:
        return []
    lines = re.split(r"\r\n|\r|\n", text)
    if lines[-1] == "":
        lines.pop()
    return lines


def with_markers(lines: list[str], marks: list[str]) -> str:
    """The text with the mark characters put around each mark's first
    occurrence, unless the text brings its own."""
    text = "".join(line + "\r\n" for line in lines)
    if OPEN_MARK in text or CLOSE_MARK in text:
        return text
    for mark in marks:
        at = text.find(mark) if mark else -1
        if at >= 0:
            text = text[:at] + OPEN_MARK + mark + CLOSE_MARK + text[at + len(mark):]
    return text


class Page:
    """One page to make and look at, with what the reader must see."""

    def __init__(self, source: Path, variant: str, marks: list[str], marks_file: Path | None,
                 lexer_check: bool):
        self.source = source
        self.variant = variant
        self.numbered = variant == "numbered"
        self.marks = marks
        self.marks_file = marks_file
        self.lexer_check = lexer_check
        self.name = f"{source.name} ({variant})"
        lines = split_lines(decode(source.read_bytes()))
        marked_text = with_markers(lines, marks)
        # Per visible character: inside a marked passage?
        self.expected_lines: list[str] = []
        self.marked: list[list[bool]] = []
        self.passages = 0
        depth = 0
        for line in marked_text.split("\r\n")[:-1] if marked_text else []:
            shown, flags = "", []
            if self.numbered:
                number = f"{len(self.expected_lines):<6}"
                shown, flags = number, [depth > 0] * len(number)
            for c in line:
                if c == OPEN_MARK:
                    depth += 1
                    self.passages += 1
                elif c == CLOSE_MARK:
                    depth = max(0, depth - 1)
                else:
                    shown += c
                    flags.append(depth > 0)
            self.expected_lines.append(shown)
            self.marked.append(flags)
        self.source_lines = lines

    def convert(self, converter: Path, folder: Path, number: int) -> Path:
        page = folder / (f"{number}-" + re.sub(r"\W", "_", self.name) + ".htm")
        command = [str(converter), "-o", str(page), str(self.source)]
        if self.numbered:
            command.insert(1, "-n")
        if self.marks_file:
            command[1:1] = ["--marks-file", str(self.marks_file)]
        else:
            command[1:1] = [part for mark in self.marks for part in ("-m", mark)]
        subprocess.run(command, check=True)
        page.write_bytes(page.read_bytes() + PROBE)
        return page


def markup_styles(page_bytes: bytes) -> tuple[str, list[tuple[bool, bool, str]]]:
    """The text inside <pre> and each character's style as the markup writes
    it: each start tag opens a range that its end tag closes."""
    page = page_bytes.decode("utf-8")
    body = page[page.index("<pre>\r\n") + 7:page.rindex("</pre>")]
    bold = italic = 0
    colours = [BLACK]
    text, styles = "", []
    for tag, piece in re.findall(r"(<[^>]*>)|([^<]+)", body):
        if piece:
            piece = html.unescape(piece.replace("\r\n", "\n"))
            text += piece
            styles += [(bold > 0, italic > 0, colours[-1])] * len(piece)
            continue
        name = tag.strip("</>").split()[0].lower()
        closing = tag.startswith("</")
        step = -1 if closing else 1
        if name == "b":
            bold += step
        elif name == "i":
            italic += step
        elif name == "font" and closing:
            if len(colours) > 1:
                colours.pop()
        elif name == "font":
            colour = re.search(r'color="(\w+)"', tag).group(1)
            colours.append(FONT_COLOURS[colour])
    return text, styles


def pascal_comments(lines: list[str]) -> list[list[bool]]:
    """Per character of each line: inside a comment, as a compiler reads it."""
    result = []
    state = None  # None, "{", "(*" or "'"
    for line in lines:
        flags = []
        i = 0
        line_comment = False
        while i < len(line):
            c, two = line[i], line[i:i + 2]
            if line_comment:
                flags.append(True)
                i += 1
                continue
            if state == "{":
                flags.append(True)
                state = None if c == "}" else state
                i += 1
            elif state == "(*":
                if two == "*)":
                    flags += [True, True]
                    state = None
                    i += 2
                else:
                    flags.append(True)
                    i += 1
            elif state == "'":
                flags.append(False)
                state = None if c == "'" else state
                i += 1
            elif two == "//":
                line_comment = True
            elif c == "{":
                state = "{"
            elif two == "(*":
                state = "(*"
                flags += [True, True]
                i += 2
            elif c == "'":
                state = "'"
                flags.append(False)
                i += 1
            else:
                flags.append(False)
                i += 1
        if state == "'":
            state = None
        result.append(flags)
    return result


class Browser:
    """Chromium with a fresh profile of its own, one page at a time."""

    def __init__(self, chromium: str, folder: Path):
        self.chromium = chromium
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=folder)

    def load(self, url: str) -> dict:
        done = subprocess.run([self.chromium, *CHROMIUM_FLAGS, f"--user-data-dir={self.profile}",
                               "--dump-dom", url],
                              capture_output=True, timeout=120)
        return probe_result(done, url)


def probe_result(done: subprocess.CompletedProcess, url: str) -> dict:
    found = re.search(rb'<div id="veltrano-probe">(.*?)</div>', done.stdout, re.S)
    if not found:
        raise RuntimeError(f"no result from {url}:\n{done.stderr.decode(errors='replace')[-2000:]}")
    return json.loads(html.unescape(found.group(1).decode("utf-8")))


def check_page(page: Page, page_file: Path, seen: dict, where: str, reserved: set[str]) -> list[str]:
    errors = []
    fail = lambda what: errors.append(f"{page.name} from {where}: {what}")

    shown = seen["text"].split("\n")
    # The page ends its lines with an empty one before </pre>.
    expected = page.expected_lines + ["", ""]
    if shown != expected:
        for number, (want, got) in enumerate(zip(expected, shown)):
            if want != got:
                fail(f"line {number} shows {got!r}, the source has {want!r}"
                     f" (the page was read as {seen['charset']})")
        if len(shown) != len(expected):
            fail(f"shows {len(shown)} lines, expected {len(expected)}")
        return errors

    if not seen["fixedWidth"]:
        fail("the text is not in a fixed-width font")

    chars = []
    for data, weight, style, colour in seen["runs"]:
        chars += [(c, int(weight) >= 600, style == "italic", colour) for c in data]
    markup_text, intended = markup_styles(page_file.read_bytes())
    if markup_text != "".join(c for c, *_ in chars):
        fail("the text nodes differ from the markup's text")
        return errors
    for at, ((c, *drawn), meant) in enumerate(zip(chars, intended)):
        if tuple(drawn) != meant:
            line = markup_text.count("\n", 0, at)
            fail(f"line {line}: {c!r} drawn as {drawn}, the markup says {list(meant)}")
            break

    # Per line, the visible characters with their drawn style.
    lines, line = [], []
    for c, bold, italic, colour in chars:
        if c == "\n":
            lines.append(line)
            line = []
        else:
            line.append((c, bold, italic, colour))
    lines = lines[:len(page.expected_lines)]
    comments = pascal_comments(page.source_lines) if page.lexer_check else None
    red_passage_seen = False
    prefix = 6 if page.numbered else 0
    for number, (drawn, marked) in enumerate(zip(lines, page.marked)):
        bold_runs = re.finditer(r"[^\n]+", "".join(c if b else "\n" for c, b, *_ in drawn))
        for run in bold_runs:
            if run.group().lower() not in reserved:
                fail(f"line {number}: {run.group()!r} is bold but no reserved word")
        for at, (c, bold, italic, colour) in enumerate(drawn):
            where_ = f"line {number} column {at}: {c!r}"
            if italic and colour not in (NAVY, RED):
                fail(f"{where_} is italic in {colour}")
            if colour == NAVY and not italic:
                fail(f"{where_} is navy but not italic")
            if colour == RED and not marked[at]:
                fail(f"{where_} is red but not marked")
            if marked[at] and not (colour == RED or (colour == NAVY and italic)):
                fail(f"{where_} is marked but drawn in {colour}")
            red_passage_seen |= colour == RED
            if comments is not None and at >= prefix:
                in_comment = comments[number][at - prefix]
                if in_comment and not italic:
                    fail(f"{where_} is in a comment but not italic")
                if italic and not in_comment:
                    fail(f"{where_} is italic outside a comment")
    if page.passages and not red_passage_seen:
        fail("no marked passage is red")
    return errors


def auto_marks(lines: list[str]) -> list[str]:
    """A whole line of code, a passage across a line break, and "begin".

    The passages start and end outside comments: the closing tag of a mark
    that starts outside a comment and ends inside it (or the reverse) closes
    the comment's font instead of its own, which the markup rules accept."""
    comments = pascal_comments(lines)
    code = [i for i, line in enumerate(lines) if line.strip() and not any(comments[i])]
    if len(code) < 3:
        return []
    middle = lines[code[len(code) // 2]].strip()
    across = ""
    for i in code[len(code) // 3:]:
        if i + 1 in code:
            across = lines[i][-4:] + "\r\n" + lines[i + 1][:4]
            break
    return [m for m in (middle, across, "begin") if m]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--converter", required=True, type=Path)
    parser.add_argument("--reserved-words", required=True, type=Path,
                        help="the header that lists the reserved words")
    parser.add_argument("--examples", nargs="*", type=Path, default=[],
                        help="Pascal files whose comments are also checked against a lexer")
    parser.add_argument("--fixtures", nargs="*", type=Path, default=[])
    args = parser.parse_args()

    chromium = next(filter(None, map(shutil.which, CHROMIUM_NAMES)), None)
    if not chromium:
        print("SKIPPED: no Chromium found (Debian package chromium); the pages were not "
              "checked in a browser.")
        return SKIPPED

    header = args.reserved_words.read_text()
    table = header[header.index("{", header.index("ReservedWords")):header.index("};")]
    reserved = set(re.findall(r'"([^"]+)"', table))

    pages = []
    for source, lexer_check in [(s, True) for s in args.examples] + [(s, False) for s in args.fixtures]:
        lines = split_lines(decode(source.read_bytes()))
        marks_file = source.with_suffix(".marks")
        if marks_file.exists():
            variants = [("marks", split_lines(decode(marks_file.read_bytes())), marks_file)]
        elif not lexer_check:
            # A fixture is made the way its name says, as for its golden page.
            variants = [("numbered" if ".numbered" in source.name else "plain", [], None)]
        else:
            variants = [("plain", [], None), ("numbered", [], None), ("marks", auto_marks(lines), None)]
        for variant, marks, file in variants:
            pages.append(Page(source, variant, marks, file, lexer_check))

    errors = []
    with tempfile.TemporaryDirectory(prefix="veltrano-pages-") as folder:
        folder = Path(folder)
        files = [page.convert(args.converter, folder, number) for number, page in enumerate(pages)]

        handler = functools.partial(QuietHandler, directory=str(folder))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = f"http://127.0.0.1:{server.server_address[1]}/"

        jobs = []
        served = set()
        for page, file in zip(pages, files):
            jobs.append((page, file, "disk", file.as_uri()))
            # Over a server only the declared encoding decides how non-ASCII
            # text shows; one page of each such source is enough.
            if page.source not in served and not page.source.read_bytes().isascii():
                served.add(page.source)
                jobs.append((page, file, "web server", base + file.name))
        # A browser's first start in a profile is slow: one profile per worker.
        browsers = threading.local()

        def load(url: str) -> dict:
            if not hasattr(browsers, "browser"):
                browsers.browser = Browser(chromium, folder)
            return browsers.browser.load(url)

        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            seen = pool.map(lambda job: load(job[3]), jobs)
            for (page, file, where, _), result in zip(jobs, seen):
                errors += check_page(page, file, result, where, reserved)
        server.shutdown()

    shown_per_page: dict[str, int] = {}
    for error in errors:
        page = error.split(":", 1)[0]
        shown_per_page[page] = shown_per_page.get(page, 0) + 1
        if shown_per_page[page] <= 10:
            print("FAIL:", error)
        elif shown_per_page[page] == 11:
            print(f"FAIL: {page}: more faults left out")
    print(f"{len(jobs)} page loads of {len(pages)} pages checked, {len(errors)} faults")
    return 1 if errors else 0


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


if __name__ == "__main__":
    sys.exit(main())
