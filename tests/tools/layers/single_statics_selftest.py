#!/usr/bin/env python3
"""The single-statics check on two small libraries that share a singleton's header."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import single_statics_test  # noqa: E402

HEADER = """\
#pragma once
namespace demo {
struct Center { int posts = 0; };
inline Center& defaultCenter() { static Center center; return center; }
struct Queue { static int depth; };
inline constexpr const char* kDidChangeNotification = "DidChange";
}
"""
# Each library posts through the shared header; the second also defines the queue's member.
FIRST = '#include "Center.h"\nint postFirst() { return ++demo::defaultCenter().posts; }\n'
SECOND = '#include "Center.h"\nint demo::Queue::depth = 0;\nint postSecond() { return ++demo::defaultCenter().posts; }\n'
CALLER = '#include "Center.h"\nint demo::Queue::depth = 1;\nint postCaller() { return demo::Queue::depth; }\n'


@unittest.skipUnless(shutil.which("g++") and shutil.which("nm"), "needs g++ and nm")
class SingleStaticsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)
        (self.root / "Center.h").write_text(HEADER)

    def tearDown(self):
        self.dir.cleanup()

    def library(self, name, source, *flags):
        (self.root / f"{name}.cpp").write_text(source)
        out = self.root / f"lib{name}.so"
        subprocess.run(["g++", "-shared", "-fPIC", "-O1", *flags, "-o", str(out), str(self.root / f"{name}.cpp")],
                       check=True, cwd=self.root)
        return str(out)

    def test_an_inline_singleton_kept_by_each_hidden_library_is_found(self):
        hidden = ("-fvisibility=hidden", "-fvisibility-inlines-hidden")
        found = single_statics_test.twice([self.library("first", FIRST, *hidden), self.library("second", SECOND, *hidden)])
        self.assertEqual(list(found.values()), [["libfirst.so", "libsecond.so"]])
        self.assertIn("defaultCenter", single_statics_test.demangled(list(found))[0])
        self.assertEqual(single_statics_test.main([str(self.root / "libfirst.so"), str(self.root / "libsecond.so")]), 1)

    def test_exported_by_both_the_loader_merges_them(self):
        libraries = [self.library("first", FIRST), self.library("second", SECOND)]
        self.assertEqual(single_statics_test.twice(libraries), {})
        self.assertEqual(single_statics_test.main(libraries), 0)

    def test_a_class_member_defined_in_two_libraries_one_hidden_is_found(self):
        libraries = [self.library("second", SECOND), self.library("caller", CALLER, "-fvisibility=hidden")]
        found = single_statics_test.twice(libraries)
        self.assertEqual(single_statics_test.demangled(list(found)), ["demo::Queue::depth"])

    def test_a_named_constant_kept_by_each_library_is_no_fault(self):
        source = '#include "Center.h"\nconst char* const* {0}() {{ return &demo::kDidChangeNotification; }}\n'
        hidden = ("-fvisibility=hidden", "-O0")
        libraries = [self.library("one", source.format("one"), *hidden), self.library("two", source.format("two"), *hidden)]
        self.assertIn("_ZN4demo22kDidChangeNotificationE", single_statics_test.constants(libraries[0]))
        self.assertEqual(single_statics_test.twice(libraries), {})

    def test_a_library_without_our_statics_says_the_check_saw_nothing(self):
        library = self.library("plain", "int answer() { return 42; }\n")
        self.assertEqual(single_statics_test.main([library]), 1)


if __name__ == "__main__":
    unittest.main()
