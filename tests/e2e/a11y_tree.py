#!/usr/bin/python3
# Prints the accessibility tree of the program's window whose name matches
# the regular expression argv[1], read through AT-SPI as a screen reader
# reads it: one line per object,
# "role<TAB>name<TAB>description<TAB>value<TAB>checked" (value: the current
# value of a spin, else empty; checked: "checked" or empty). Exit status 1
# while no such window is there.
import re
import sys

import pyatspi


def value_of(node):
    try:
        return str(int(node.queryValue().currentValue))
    except NotImplementedError:
        return ""


def dump(node, out):
    checked = "checked" if node.getState().contains(pyatspi.STATE_CHECKED) else ""
    out.append("\t".join([node.getRoleName(), node.name, node.description, value_of(node), checked]))
    for child in node:
        if child is not None:
            dump(child, out)


def main():
    title = re.compile(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and title.search(window.name):
                out = []
                dump(window, out)
                print("\n".join(out))
                return 0
    return 1


sys.exit(main())
