#!/usr/bin/env python3
"""Fails (status 1) when a source file includes against the layers.

Prints one line per wrong include: file:line: rule: what is wrong.
usage: scripts/check-layers.py [--root DIR]
"""

import argparse
import pathlib
import re
import sys

# Which folder may include which, lowest layer first. A key is a folder (or
# one file, main.cpp); a value lists what files under it may include besides
# their own folder: folders, single headers, or "folder/*" for every folder
# below it. The longest key that holds a file is its layer.
LAYERS = {
    "platform/core": [],
    "platform/ui/x11": ["platform/core"],
    "platform/ui/window": ["platform/core", "platform/ui/x11"],
    "platform/ui/draw": ["platform/core", "platform/ui/window"],
    "platform/ui/controls": ["platform/core", "platform/ui/window", "platform/ui/draw"],
    "platform/ui/dialog": ["platform/core", "platform/ui/window", "platform/ui/draw",
                           "platform/ui/controls"],
    "platform/ui/icon": ["platform/core", "platform/ui/x11", "platform/ui/window",
                         "platform/ui/draw"],
    "platform/ui/desktop": ["platform/core", "platform/ui/*"],
    "schedule": ["platform/core"],
    "calendar": ["platform/core", "schedule"],
    "clock": ["platform/core", "platform/ui/draw"],
    "resources": ["platform/core", "platform/ui/controls"],
    "forms": ["platform/core", "schedule", "clock/clocksettings.h"],
    "dialogs": ["platform/*", "schedule", "clock", "resources", "forms"],
    "app/common": ["platform/core", "schedule", "calendar", "forms"],
    "app/terminal": ["app/common", "platform/core", "schedule", "calendar", "forms"],
    "app/desktop": ["platform/*", "schedule", "calendar", "clock", "resources", "forms",
                    "dialogs", "app/common"],
    "main.cpp": ["app/*", "platform/core"],
}

# A private header (name ending _p.h) in one of these folders belongs to the
# whole folder (the rooms of platform/ui share theirs); elsewhere to its layer.
# Tests and benchmarks look inside (they drive and measure the widgets); the
# build lets them only where they link the room's <room>_private.
PRIVATE_GROUPS = ["platform/ui"]
WHITE_BOX = ["tests", "bench"]

# Includes of system headers allowed only in some places (folders, or files
# matched as globs).
RESTRICTED = [
    ("xcb", re.compile(r"xcb/"),
     ["platform/ui/x11", "tests/platform/ui/x11", "tools/xcb_*"]),
    ("qtdbus", re.compile(r"QDBus|QtDBus\b"),
     ["platform/ui/desktop", "tests/platform/ui/desktop", "tests/app"]),
]
# Folders that include no Qt at all.
QT_FREE = ["platform/core", "schedule", "calendar", "forms", "app/common", "app/terminal"]
QT_HEADER = re.compile(r"Q[A-Za-z]")

# What the build makes and a file includes by its bare name.
GENERATED = re.compile(r"(moc_[\w]+\.cpp|[\w]+\.moc)$")

SOURCES = ("*.cpp", "*.h", "*.c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def matches(path, place):
    if any(c in place for c in "*?["):
        return pathlib.PurePosixPath(path).match(place)
    return under(path, place)


def layer_of(path):
    best = None
    for key in LAYERS:
        if under(path, key) and (best is None or len(key) > len(best)):
            best = key
    return best


def allowed(layer, target):
    target_layer = layer_of(target)
    if target_layer is None or target_layer == layer:
        return True
    for entry in LAYERS[layer]:
        if entry.endswith("/*"):
            if under(target_layer, entry[:-2]):
                return True
        elif target == entry or target_layer == entry:
            return True
    return False


def private_scope(header):
    for group in PRIVATE_GROUPS:
        if under(header, group):
            return group
    return layer_of(header) or str(pathlib.PurePosixPath(header).parent)


def resolve(root, source, name):
    """The include's path from the source root, or None if it names none."""
    if (root / name).is_file():
        return name
    # Tests find their own helpers by the path from tests/ too.
    if under(source, "tests") and (root / "tests" / name).is_file():
        return "tests/" + name
    return None


def check_file(root, source, lines):
    problems = []
    layer = layer_of(source)
    for number, text in enumerate(lines, 1):
        m = INCLUDE.match(text)
        if not m:
            continue
        quoted, name = m.group(1) == '"', m.group(2)

        def say(rule, what):
            problems.append(f"{source}:{number}: {rule}: {what}")

        if not quoted:
            for rule, pattern, places in RESTRICTED:
                if pattern.match(name) and not any(matches(source, p) for p in places):
                    say(rule, f"<{name}> outside {', '.join(places)}")
            if QT_HEADER.match(name) and any(under(source, f) for f in QT_FREE):
                say("qt-free", f"<{name}> in a folder without Qt")
            continue

        if ".." in pathlib.PurePosixPath(name).parts:
            say("path", f'"{name}" climbs with ".."; write the path from the source root')
            continue
        if "/" not in name:
            # A test's own helper beside it, or what the build generates.
            beside = (root / source).parent / name
            if not GENERATED.match(name) and not (under(source, "tests") and beside.is_file()):
                say("path", f'"{name}" is a bare name; write the path from the source root')
            continue
        target = resolve(root, source, name)
        if target is None:
            say("path", f'"{name}" is no file from the source root')
            continue
        if target.endswith("_p.h"):
            scope = private_scope(target)
            if not (under(source, scope) or any(under(source, w) for w in WHITE_BOX)):
                say("private", f'"{name}" is private to {scope}/')
        if layer is not None and not allowed(layer, target):
            say("layer", f'{layer}/ may not include "{name}" (of {layer_of(target)}/)')
    return problems


def sources(root):
    for pattern in SOURCES:
        for path in root.rglob(pattern):
            relative = path.relative_to(root)
            # Build trees (build/, build-asan/ ...) and hidden folders hold no sources of ours.
            top = relative.parts[0]
            if top.startswith(("build", ".")) or not path.is_file():
                continue
            yield relative.as_posix()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the source root (default: this script's repository)")
    root = parser.parse_args().root.resolve()
    problems = []
    for source in sorted(sources(root)):
        text = (root / source).read_text(encoding="utf-8", errors="replace")
        problems += check_file(root, source, text.splitlines())
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} includes against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
