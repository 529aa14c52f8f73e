#!/usr/bin/env python3
"""ctest-why names the frames of a report run without symbols, from the library each frame names.

usage: ctest_why_test.py PROGRAM   (a built program with its symbol table)
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "..", "scripts", "ctest-why")


def symbol_offset(program, name):
    for line in subprocess.run(["nm", "-C", program], capture_output=True, text=True, check=True).stdout.splitlines():
        parts = line.split(maxsplit=2)
        if len(parts) == 3 and parts[1] in "Tt" and parts[2] == name:
            return int(parts[0], 16)
    raise AssertionError(f"{name} is not in {program}")


class CtestWhyTest(unittest.TestCase):
    def why(self, report):
        with tempfile.NamedTemporaryFile("w", suffix=".log", delete=False) as log:
            log.write("1/2 Testing: passing\n1/2 Test: passing\nTest Passed.\n")
            log.write("2/2 Testing: failing\n2/2 Test: failing\n" + report + "\nTest Failed.\n")
        self.addCleanup(os.remove, log.name)
        return subprocess.run([sys.executable, SCRIPT, log.name], capture_output=True, text=True, check=True).stdout

    def test_frames_get_their_function_and_unknown_libraries_stay_as_they_are(self):
        main = symbol_offset(PROGRAM, "main")
        said = self.why("==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n"
                        f"    #0 0x7f00 ({PROGRAM}+{hex(main)})\n"
                        # A caller's frame holds the address after its call: one past the start
                        # of main still names main, and so would its last byte.
                        f"    #1 0x7f01 ({PROGRAM}+{hex(main + 1)})\n"
                        "    #2 0x7f02 (/nowhere/libgone.so+0x10)\n")
        self.assertIn("--- failing", said)
        self.assertNotIn("--- passing", said)
        frames = [line.strip() for line in said.splitlines() if line.strip().startswith("#")]
        self.assertEqual(len(frames), 3, said)
        self.assertIn(" in main ", frames[0])
        self.assertIn(" in main ", frames[1])
        self.assertEqual(frames[2], "#2 0x7f02 (/nowhere/libgone.so+0x10)")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
