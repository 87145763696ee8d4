#!/usr/bin/python3
"""Asks the tray of the session bus about Deroziri's item, as a panel would.

  tray_probe.py items        the registered items, one a line
  tray_probe.py icon         the picture's sizes and a digest of its 36 x 36 pixels
  tray_probe.py tooltip      the tooltip's title
  tray_probe.py menu         the menu's layout: one line per item, indented by
                             depth, "-" for a separator, "[x]"/"[ ]" for a
                             check item, "(off)" for a disabled one
  tray_probe.py activate     calls Activate, as a left click on the item does
  tray_probe.py click LABEL  sends the menu's "clicked" event to the item LABEL

Exits with status 2 while no item is registered.
"""
import hashlib
import sys

import dbus

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"


def items(bus):
    watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
    return [str(i) for i in watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                                        dbus_interface=PROPS)]


def the_item(bus):
    found = items(bus)
    if not found:
        sys.exit(2)
    # "service/path", or a bare service at the usual path.
    service, _, path = found[0].partition("/")
    return bus.get_object(service, "/" + path if path else "/StatusNotifierItem"), service


def layout(node, depth, out, ids):
    ident, props, children = node
    label = str(props.get("label", "")).replace("_", "")
    if props.get("type") == "separator":
        text = "-"
    else:
        text = label
        if props.get("toggle-type") == "checkmark":
            text = ("[x] " if int(props.get("toggle-state", 0)) == 1 else "[ ] ") + text
        if not bool(props.get("enabled", True)):
            text += " (off)"
    if depth >= 0:
        out.append("  " * depth + text)
        ids[label] = int(ident)
    for child in children:
        layout(child, depth + 1, out, ids)


def menu_of(bus):
    item, service = the_item(bus)
    path = item.Get(ITEM, "Menu", dbus_interface=PROPS)
    menu = bus.get_object(service, path)
    _, root = menu.GetLayout(0, -1, [], dbus_interface=MENU)
    out, ids = [], {}
    layout(root, -1, out, ids)
    return menu, out, ids


def main():
    bus = dbus.SessionBus()
    what = sys.argv[1]
    if what == "items":
        print("\n".join(items(bus)))
    elif what == "icon":
        item, _ = the_item(bus)
        pixmaps = item.Get(ITEM, "IconPixmap", dbus_interface=PROPS)
        sizes = sorted({int(w) for w, _, _ in pixmaps})
        own = [bytes(d) for w, _, d in pixmaps if int(w) == 36]
        digest = hashlib.sha1(own[0]).hexdigest()[:12] if own else "none"
        print(" ".join(map(str, sizes)), digest)
    elif what == "tooltip":
        item, _ = the_item(bus)
        print(str(item.Get(ITEM, "ToolTip", dbus_interface=PROPS)[2]))
    elif what == "menu":
        print("\n".join(menu_of(bus)[1]))
    elif what == "activate":
        item, _ = the_item(bus)
        item.Activate(0, 0, dbus_interface=ITEM)
    elif what == "click":
        menu, _, ids = menu_of(bus)
        menu.Event(ids[sys.argv[2]], "clicked", dbus.String("", variant_level=1), 0,
                   dbus_interface=MENU)


if __name__ == "__main__":
    main()
