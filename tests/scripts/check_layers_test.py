#!/usr/bin/env python3
"""scripts/check-layers.py on small trees made for each case: a clean tree
passes; each wrong include planted in it fails, named by file, line and rule.
usage: check_layers_test.py <check-layers.py>
"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else None

# A tree that keeps every rule, including what the rules allow by exception.
CLEAN = {
    "platform/core/text.h": "#pragma once\n#include <string>\n",
    "platform/ui/window/window.h": '#pragma once\n#include "platform/core/text.h"\n',
    "platform/ui/window/qtwindow_p.h": "#pragma once\n#include <QWidget>\n",
    "platform/ui/window/window.cpp":
        '#include "platform/ui/window/window.h"\n#include "platform/ui/window/qtwindow_p.h"\n'
        '#include "window.moc"\n',
    # A sibling room shares platform/ui's private headers.
    "platform/ui/icon/icon.cpp":
        '#include "platform/ui/window/qtwindow_p.h"\n#include "platform/ui/x11/display.h"\n',
    "platform/ui/x11/display.h": "#pragma once\n#include <xcb/xcb.h>\n",
    "platform/ui/desktop/notify.cpp":
        '#include <QDBusConnection>\n#include "platform/ui/icon/icon.cpp"\n',
    "schedule/entry.h": '#pragma once\n#include "platform/core/text.h"\n#include <cstdint>\n',
    "clock/clocksettings.h": "#pragma once\n",
    "platform/ui/draw/gdi.h": '#pragma once\n#include "platform/ui/window/window.h"\n',
    "clock/face.cpp": '#include "clock/clocksettings.h"\n#include "platform/ui/draw/gdi.h"\n',
    "forms/entryform.h":
        '#pragma once\n#include "schedule/entry.h"\n#include "clock/clocksettings.h"\n',
    "app/terminal/commands.cpp": '#include "app/common/names.h"\n#include "forms/entryform.h"\n',
    "app/common/names.h": "#pragma once\n",
    "main.cpp": '#include "app/terminal/commands.cpp"\n#include "platform/core/text.h"\n',
    # Tests reach their layer's private headers and their helpers by tests/.
    "tests/platform/ui/window/window_test.cpp":
        '#include "platform/ui/window/qtwindow_p.h"\n#include "support/helper.h"\n',
    "tests/platform/ui/x11/display_test.cpp": "#include <xcb/xcb.h>\n",
    "tests/support/helper.h": "#pragma once\n",
    "tests/app/notifications_test.cpp": "#include <QDBusMessage>\n",
    "tools/xcb_floor.c": "#include <xcb/xcb.h>\n",
    # Not source: never read.
    "build/include/schedule/entry.h": '#include "../../dialogs/x.h"\n',
    "build-sanitize/schedule/moc_entry.cpp": "#include <QObject>\n",
    ".cache/schedule/entry.h": '#include "entry_p.h"\n',
}

# Each planted include: file, the line put at its end, the rule the check
# names, and a word of what it says.
PLANTED = [
    ("schedule/entry.h", '#include "dialogs/entrydialog.h"', "layer", "schedule/ may not include"),
    ("platform/ui/window/window.cpp", '#include "platform/ui/icon/icon.h"', "layer",
     "platform/ui/window/ may not include"),
    ("app/terminal/commands.cpp", '#include "app/desktop/clockwindow.h"', "layer",
     "app/terminal/ may not include"),
    ("forms/entryform.h", '#include "clock/face.h"', "layer", "forms/ may not include"),
    ("dialogs/entrydialog.cpp", '#include "platform/ui/window/qtwindow_p.h"', "private",
     "private to platform/ui/"),
    ("tools/preview.cpp", '#include "platform/ui/window/qtwindow_p.h"', "private",
     "private to platform/ui/"),
    ("platform/ui/icon/icon.cpp", "#include <xcb/shm.h>", "xcb", "<xcb/shm.h>"),
    ("tools/qt_clock.cpp", "#include <xcb/xcb.h>", "xcb", "<xcb/xcb.h>"),
    ("platform/ui/window/window.cpp", "#include <QtDBus/QDBusConnection>", "qtdbus", "QtDBus"),
    ("dialogs/entrydialog.cpp", "#include <QtDBus>", "qtdbus", "<QtDBus>"),
    ("schedule/entry.h", "#include <QString>", "qt-free", "<QString>"),
    ("app/common/names.h", "#  include <QtCore/QDateTime>", "qt-free", "<QtCore/QDateTime>"),
    ("clock/face.cpp", '#include "../schedule/entry.h"', "path", '".."'),
    ("clock/face.cpp", '#include "clocksettings.h"', "path", "bare name"),
    ("tests/clock/face_test.cpp", '#include "missing_helper.h"', "path", "bare name"),
    ("clock/face.cpp", '#include "clock/missing.h"', "path", "no file"),
]


def make_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    # What the planted includes name must exist, so that only their place is wrong.
    for name in ["dialogs/entrydialog.h", "platform/ui/icon/icon.h",
                 "app/desktop/clockwindow.h", "clock/face.h"]:
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).touch()


def run(root):
    return subprocess.run([sys.executable, CHECK, "--root", str(root)],
                          capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as d:
            make_tree(pathlib.Path(d), CLEAN)
            result = run(d)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertEqual(result.stdout, "")

    def test_each_planted_include_is_named(self):
        for source, line, rule, words in PLANTED:
            with self.subTest(source=source, line=line), tempfile.TemporaryDirectory() as d:
                root = pathlib.Path(d)
                make_tree(root, CLEAN)
                path = root / source
                path.parent.mkdir(parents=True, exist_ok=True)
                before = path.read_text() if path.exists() else ""
                path.write_text(before + line + "\n")
                number = before.count("\n") + 1
                result = run(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), 1, result.stdout)
                self.assertTrue(lines[0].startswith(f"{source}:{number}: {rule}: "), lines[0])
                self.assertIn(words, lines[0])

    def test_every_wrong_include_at_once(self):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            make_tree(root, CLEAN)
            for source, line, _, _ in PLANTED:
                path = root / source
                path.parent.mkdir(parents=True, exist_ok=True)
                with path.open("a") as f:
                    f.write(line + "\n")
            result = run(root)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(len(result.stdout.splitlines()), len(PLANTED), result.stdout)


if __name__ == "__main__":
    unittest.main()
