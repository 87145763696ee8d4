#!/usr/bin/python3
# Reads the program through AT-SPI, as a screen reader reads it.
#
#   a11y_tree.py TITLE   the tree of the program's window whose name matches
#                        the regular expression TITLE: one line per object,
#                        "role<TAB>name<TAB>description<TAB>value<TAB>checked
#                        <TAB>labelled by" (value: a spin's number, or the text
#                        of a drop-down list; checked: "checked" or empty;
#                        labelled by: the name of the label that labels it,
#                        not the group around it; a line break in a text
#                        reads " / "). Status 1 while no such window is
#                        there.
#   a11y_tree.py focus   the object with the focus, as one such line; status 1
#                        while none has it.
import re
import sys

import pyatspi


def value_of(node):
    try:
        return str(int(node.queryValue().currentValue))
    except NotImplementedError:
        pass
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        try:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        except NotImplementedError:
            pass
    return ""


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for i in range(relation.getNTargets()):
            target = relation.getTarget(i)
            if not pyatspi.findAncestor(node, lambda x: x == target):
                names.append(target.name)
    return " ".join(names)


def line(node):
    checked = "checked" if node.getState().contains(pyatspi.STATE_CHECKED) else ""
    fields = [node.getRoleName(), node.name, node.description, value_of(node), checked,
              labelled_by(node)]
    return "\t".join(f.replace("\n", " / ") for f in fields)


def dump(node, out):
    out.append(line(node))
    for child in node:
        if child is not None:
            dump(child, out)


def windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None:
                yield window


def focused(node):
    state = node.getState()
    if state.contains(pyatspi.STATE_FOCUSED) and state.contains(pyatspi.STATE_SHOWING):
        return node
    for child in node:
        if child is not None:
            found = focused(child)
            if found is not None:
                return found
    return None


def main():
    if sys.argv[1] == "focus":
        for window in windows():
            if not window.getState().contains(pyatspi.STATE_ACTIVE):
                continue
            found = focused(window)
            if found is not None:
                print(line(found))
                return 0
        return 1
    title = re.compile(sys.argv[1])
    for window in windows():
        if title.search(window.name):
            out = []
            dump(window, out)
            print("\n".join(out))
            return 0
    return 1


sys.exit(main())
