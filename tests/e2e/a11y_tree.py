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
#   a11y_tree.py follow  a line for every object the screen reader is told
#                        takes the focus, as it is told, until killed (the
#                        icon's menu is no window of the tree).
#   a11y_tree.py focus   the object with the focus in the active window, as
#                        one such line; status 1 while none has it.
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


def focused(node, found):
    state = node.getState()
    if state.contains(pyatspi.STATE_FOCUSED) and state.contains(pyatspi.STATE_SHOWING):
        found.append(node)
    for child in node:
        if child is not None:
            focused(child, found)


def follow_focus():
    # One line per object that takes the focus, as it is told.
    def told(event):
        if event.detail1:
            try:
                print(line(event.source), flush=True)
            except Exception:  # the object went meanwhile
                pass

    pyatspi.Registry.registerEventListener(told, "object:state-changed:focused")
    pyatspi.Registry.start()


def main():
    if sys.argv[1] == "follow":
        follow_focus()
        return 0
    if sys.argv[1] == "focus":
        # In the active window: a control inside it before the window itself
        # (the icon has the focus as a window).
        found = []
        for window in windows():
            if window.getState().contains(pyatspi.STATE_ACTIVE):
                focused(window, found)
        inner = [node for node in found if node.parent.getRole() != pyatspi.ROLE_APPLICATION]
        if not found:
            return 1
        print(line((inner or found)[-1]))  # a line of a list after the list
        return 0
    title = re.compile(sys.argv[1])
    for window in windows():
        if title.search(window.name):
            out = []
            dump(window, out)
            print("\n".join(out))
            return 0
    return 1


sys.exit(main())
