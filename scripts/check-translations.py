#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a translation of the window is not complete.

Runs lupdate on copies of resources/translations/*.ts, as the
update_translations target does but keeping texts the sources no longer
have, and fails on any text without a translation (new or changed in the
sources), any text left over, and any translation that loses a placeholder
(%1, %n), the keyboard accelerator (&) or the short|long split of a hint.
The .ts files themselves are not changed.

Usage: check-translations.py [LUPDATE]   (default: lupdate on PATH, then Qt 6's)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TS_FOLDER = os.path.join(ROOT, "resources", "translations")
SOURCES = [os.path.join(ROOT, "src", "app"), os.path.join(ROOT, "src", "support")]
REFRESH = "cmake --build build/test --target update_translations"


def find_lupdate():
    if len(sys.argv) > 1:
        return sys.argv[1]
    return shutil.which("lupdate") or "/usr/lib/qt6/bin/lupdate"


def text_of(element):
    # lupdate writes a CR as <byte value="xd"/>.
    if element is None:
        return ""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            parts.append(chr(int(child.get("value").lstrip("x"), 16)))
        parts.append(child.tail or "")
    return "".join(parts)


def shape(text):
    """What a translation must keep of its source."""
    accelerator = re.sub("&&", "", text).count("&")
    return (sorted(re.findall(r"%(?:\d+|n)", text)), accelerator, text.count("|"))


def faults_in(ts_path):
    faults = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = text_of(message.find("source"))
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            where = f"{name}: {source!r}"
            if kind in ("obsolete", "vanished"):
                faults.append(f"no longer in the sources: {where}")
            elif kind == "unfinished" or not text_of(translation):
                faults.append(f"not translated: {where}")
            elif shape(text_of(translation)) != shape(source):
                faults.append(f"placeholders, & or | differ: {where} -> {text_of(translation)!r}")
    return faults


def main():
    lupdate = find_lupdate()
    names = sorted(f for f in os.listdir(TS_FOLDER) if f.endswith(".ts"))
    if not names:
        print(f"no .ts files in {TS_FOLDER}", file=sys.stderr)
        return 1
    status = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name in names:
            copy = os.path.join(scratch, name)
            shutil.copyfile(os.path.join(TS_FOLDER, name), copy)
            subprocess.run([lupdate, "-silent", "-locations", "none", "-I", os.path.join(ROOT, "src"),
                            *SOURCES, "-ts", copy], check=True)
            for fault in faults_in(copy):
                print(f"{name}: {fault}", file=sys.stderr)
                status = 1
    if status:
        print(f"Refresh the .ts files with `{REFRESH}`, then translate what is"
              " marked unfinished (Qt Linguist, or by hand).", file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
