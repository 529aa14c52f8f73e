#!/usr/bin/env python3
"""The include check on small trees: what it lets through and what it stops."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools" / "layers"))
import check_includes  # noqa: E402

LAYER_MAP = """\
platform_foundation|platform/foundation platform/net|
platform_ui|platform/ui|platform_foundation
Varnello_net|Classes/net|platform_foundation
Varnello_ui|Classes/ui|platform_ui
Varnello_app|Classes/app|Varnello_net Varnello_ui
Varnello|| Varnello_app
"""


class IncludeCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)
        (self.root / "layers.txt").write_text(LAYER_MAP)
        self.write("platform/foundation/Value.h", "#pragma once\n")
        self.write("platform/net/private/Handle.h", "#pragma once\n")
        self.write("platform/ui/View.h", '#include "platform/foundation/Value.h"\n')
        self.write("Classes/net/Center.h", '#include "platform/foundation/Value.h"\n#include <vector>\n')
        self.write("Classes/app/Shell.cpp", '#include "Classes/net/Center.h"\n#include "Classes/ui/Style.h"\n'
                                            '#include "platform/ui/View.h"\n')
        self.write("Classes/ui/Style.h", '#include "platform/ui/View.h"\n')

    def tearDown(self):
        self.dir.cleanup()

    def write(self, relative, text):
        path = self.root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def problems(self):
        folders, uses = check_includes.read_layer_map(self.root / "layers.txt")
        return check_includes.check(self.root, folders, uses)

    def run_main(self):
        return check_includes.main([str(self.root / "layers.txt"), "--root", str(self.root)])

    def test_a_tree_that_includes_only_downwards_passes(self):
        self.assertEqual(self.problems(), [])
        self.assertEqual(self.run_main(), 0)

    def test_an_include_of_a_higher_or_unrelated_layer_fails(self):
        cases = [
            ("Classes/net/Upward.cpp", '#include "Classes/app/Shell.h"\n', "Classes/app/Shell.h"),
            ("Classes/net/Sideways.h", '  #  include "Classes/ui/Style.h"\n', "Classes/ui/Style.h"),
            ("platform/foundation/Up.cpp", '#include "platform/ui/View.h"\n', "platform/ui/View.h"),
            # a platform family the area does not use
            ("Classes/net/Skip.cpp", '#include "platform/ui/View.h"\n', "platform/ui/View.h"),
        ]
        for relative, text, header in cases:
            with self.subTest(relative):
                self.write(relative, text)
                problems = self.problems()
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(relative + ":1:", problems[0])
                self.assertIn(header, problems[0])
                self.assertEqual(self.run_main(), 1)
                (self.root / relative).unlink()

    def test_a_private_header_is_for_its_own_layer_only(self):
        self.write("platform/net/Loader.cpp", '#include "platform/net/private/Handle.h"\n')
        self.assertEqual(self.problems(), [])
        self.write("Classes/net/Peek.cpp", '#include "platform/net/private/Handle.h"\n')
        problems = self.problems()
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("private to platform_foundation", problems[0])

    def test_headers_outside_every_layer_and_commented_text_are_ignored(self):
        self.write("Classes/net/Other.cpp", '#include "tests/support/Fixture.h"\n#include <curl/curl.h>\n'
                                            '// see "Classes/app/Shell.h"\n')
        self.assertEqual(self.problems(), [])

    def test_the_longest_folder_decides_the_layer(self):
        # Classes/net/private/... belongs to the net layer, not to a layer of its own.
        self.write("Classes/net/private/Detail.h", '#include "platform/foundation/Value.h"\n')
        self.write("Classes/net/Impl.cpp", '#include "Classes/net/private/Detail.h"\n')
        self.assertEqual(self.problems(), [])


if __name__ == "__main__":
    unittest.main()
