#!/usr/bin/env python3
"""Checks that every source file includes only its own layer and the layers below it.

The layers are the folders listed, bottom first, in the ```layers block of
docs/architecture.md. A file belongs to the longest listed folder its path starts with;
an include "x/y.h" belongs to the longest listed folder it starts with. Files in no listed
folder (tools, demo, tests, bench, fuzz) may include anything. Besides, a screen's folder
(screens/<name>/) includes no other screen's folder.

Usage: check-layers.py [ROOT]   (ROOT: the source tree, default the current folder)
Prints one line per wrong include and exits 1 when there is any.
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def read_layers(root):
    doc = (root / "docs" / "architecture.md").read_text(encoding="utf-8")
    block = re.search(r"^```layers\n(.*?)^```", doc, re.S | re.M)
    if not block:
        sys.exit("check-layers: docs/architecture.md has no ```layers block")
    return [line.strip() for line in block.group(1).splitlines() if line.strip()]


def layer_of(path, layers):
    """Index of the longest listed folder `path` lies in, or None."""
    best = None
    for index, folder in enumerate(layers):
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(layers[best]):
                best = index
    return best


def screen_of(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "screens" else None


def check(root):
    layers = read_layers(root)
    faults = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        relative = file.relative_to(root).as_posix()
        if relative.startswith("build"):
            continue
        own = layer_of(relative, layers)
        if own is None:
            continue
        lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            theirs = layer_of(target, layers)
            if theirs is not None and theirs > own:
                faults.append(f"{relative}:{number}: includes {target}, a higher layer "
                              f"({layers[theirs]} is above {layers[own]})")
            mine, other = screen_of(relative), screen_of(target)
            if mine and other and mine != other:
                faults.append(f"{relative}:{number}: includes {target}, another screen's "
                              f"internals")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
