#!/usr/bin/env python3
"""The layer check passes on the real tree and names every include it must refuse."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "check-layers")


def run(root):
    p = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return p.returncode, p.stdout


class CheckLayers(unittest.TestCase):
    def plant(self, files):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        for rel, text in files.items():
            path = os.path.join(tmp.name, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return tmp.name

    def test_the_tree_follows_the_order(self):
        code, out = run(ROOT)
        self.assertEqual(code, 0, out)

    def test_downward_includes_pass(self):
        root = self.plant({
            "game/ui/PopupBase.h": '#include "game/look/Palette.h"\n#include "engine/core/Engine.h"\n',
            "game/look/Palette.h": '#include "game/services/AudioKey.h"\n',
            "game/content/Menu.cpp": '#include "game/normal/Tab.h"\n#include "game/endless/Tab.h"\n',
            "app/main.cpp": '#include "backends/sdl/SdlWindow.h"\n#include "game/GameSetup.h"\n',
            "game/content/Scenes.cpp": '#include "game/content/online/SharePopups.h"\n',
            "game/content/online/Cards.cpp": '#include "game/content/editor/Cards.h"\n',
            "game/content/editor/Cards.cpp": '#include "game/content/base/Blocks.h"\n#include "db/Database.h"\n',
            "server/main.cpp": '#include "db/Database.h"\n#include "game/online/SharedLevelValidator.h"\n',
        })
        self.assertEqual(run(root)[0], 0)

    def test_each_kind_of_upward_include_is_refused_with_its_line(self):
        cases = [
            ("game/look/Palette.h", '#include "game/ui/PopupBase.h"', "game/ui is above game/look"),
            ("game/normal/Tab.cpp", '#include "game/endless/Tab.h"', "game/endless is beside game/normal"),
            ("game/data/MyStorage.cpp", '#include "game/GameSetup.h"', "game/. is above game/data"),
            ("game/util/MyUtils.cpp", '#include "game/nowhere/X.h"', "game/nowhere/ is not in the documented order"),
            ("engine/core/Engine.h", '#include "game/flow/GameMode.h"', "engine/ may not include game/"),
            ("game/flow/UILocker.cpp", '  #  include "backends/sdl/SdlWindow.h"', "game/ may not include backends/"),
            ("backends/sdl/SdlWindow.cpp", '#include "app/Driver.h"', "backends/ may not include app/"),
            ("game/content/base/Blocks.cpp", '#include "game/content/Menu.h"', "game/content is above game/content/base"),
            ("game/content/endless/Endless.cpp", '#include "game/content/normal/NormalMode.h"',
             "game/content/normal is beside game/content/endless"),
            ("game/content/editor/Cards.cpp", '#include "game/content/online/Share.h"',
             "game/content/online is above game/content/editor"),
            ("db/Database.cpp", '#include "game/online/MyOnlineDb.h"', "db/ may not include game/"),
            ("engine/core/Engine.cpp", '#include "db/Database.h"', "engine/ may not include db/"),
            ("game/online/MyOnlineDb.cpp", '#include "server/WebSite.h"', "game/ may not include server/"),
        ]
        for rel, line, why in cases:
            with self.subTest(rel=rel):
                root = self.plant({rel: "// a comment\n" + line + "\n"})
                code, out = run(root)
                self.assertEqual(code, 1, out)
                self.assertIn(f"{rel}:2:", out)
                self.assertIn(why, out)


if __name__ == "__main__":
    unittest.main()
