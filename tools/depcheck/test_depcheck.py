#!/usr/bin/env python3
"""Self-test of depcheck.py on small source trees: what it lets through and what it reports."""
import os
import tempfile
import unittest

import depcheck

LAYERS = """\
# bottom up
core
level
vehicles
screens/meta
allow level -> vehicles: the runtime keeps the cars
"""

# The fixture tree every case starts from: one forward include per folder pair, and the allowed
# back-reference in use.
BASE = {
    'src/game/core/Utils.h': '',
    'src/game/level/Runtime.cpp': '#include "game/core/Utils.h"\n#include "game/vehicles/Car.h"\n',
    'src/game/vehicles/Car.h': '#include "game/level/Runtime.h"\n',
    'src/game/screens/meta/Page.cpp': '#include "game/vehicles/Car.h"\n#include "ui/Main_Uis.h"\n',
    'src/platform/core/Log.h': '#include <string>\n#include "platform/core/Time.h"\n',
}


def run(changes, layers=LAYERS):
    with tempfile.TemporaryDirectory() as root:
        files = dict(BASE, **changes)
        for path, text in files.items():
            if text is None:
                continue
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        layers_path = os.path.join(root, 'layers.txt')
        with open(layers_path, 'w', encoding='utf-8') as f:
            f.write(layers)
        return depcheck.check(root, layers_path)


class DepcheckTest(unittest.TestCase):
    def test_forward_includes_and_allowed_pairs_pass(self):
        self.assertEqual(run({}), [])

    def test_reports(self):
        cases = [
            # (what, changed files, layers or None, text every problem line must hold)
            ('a back-reference that makes a two-way pair',
             {'src/game/core/Scene.cpp': '#include "game/core/Utils.h"\n  #  include "game/level/Runtime.h"\n'},
             None, ['src/game/core/Scene.cpp:2: core includes game/level/Runtime.h of level',
                    'include each other']),
            ('a one-way back-reference',
             {'src/game/core/Scene.cpp': '#include "game/screens/meta/Page.h"\n'},
             None, ['src/game/core/Scene.cpp:1: core includes game/screens/meta/Page.h of screens/meta']),
            ('a folder missing from the list',
             {'src/game/net/Http.cpp': '#include "game/core/Utils.h"\n'},
             None, ['src/game/net/ is not in layers.txt']),
            ('an include of a folder missing from the list',
             {'src/game/core/Scene.cpp': '#include "game/audio/Mixer.h"\n'},
             None, ['src/game/audio/ is not in layers.txt (core/Scene.cpp:1']),
            ('an allowed pair nothing uses',
             {'src/game/level/Runtime.cpp': '#include "game/core/Utils.h"\n'},
             None, ['allow level -> vehicles is no longer used']),
            ('an allowed pair naming an unlisted folder',
             {}, LAYERS + 'allow core -> audio: why\n', ['names audio, which is not listed']),
            ('a malformed allow line',
             {}, LAYERS + 'allow core vehicles\n', ['an allowed pair is "allow A -> B: why"']),
            ('the platform layer including the game',
             {'src/platform/core/Log.h': '#include "game/core/Utils.h"\n'},
             None, ['src/platform/core/Log.h:1: the platform layer includes game/core/Utils.h']),
        ]
        for what, changes, layers, expected in cases:
            with self.subTest(what):
                problems = run(changes, layers or LAYERS)
                self.assertEqual(len(problems), 1, problems)
                for text in expected:
                    self.assertIn(text, problems[0])


if __name__ == '__main__':
    unittest.main()
