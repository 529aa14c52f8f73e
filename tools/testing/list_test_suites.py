#!/usr/bin/env python3
"""Write one ctest entry per GoogleTest suite of a test program.

Each suite runs in a process of its own: starting a process per test spent most of the suite's
time loading the shared libraries, and the test environment resets every singleton between
tests, so the tests of a suite need no process of their own.

    list_test_suites.py PROGRAM OUTPUT TIMEOUT WORKING_DIRECTORY
"""
import subprocess
import sys


def suites(listing):
    names = []
    for line in listing.splitlines():
        # Suite lines start in the first column and end with "." before any "# TypeParam" comment.
        if not line or line[0] in " #":
            continue
        name = line.split("#", 1)[0].strip()
        if name.endswith(".") and name[:-1] not in names:
            names.append(name[:-1])
    return names


def cmake_quoted(text):
    return "[==[" + text + "]==]"


def main(argv):
    program, output, timeout, workdir = argv[1:5]
    listing = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, timeout=120,
                             check=True).stdout
    lines = []
    for suite in suites(listing):
        name = cmake_quoted(suite)
        lines.append(f"add_test({name} {cmake_quoted(program)} {cmake_quoted('--gtest_filter=' + suite + '.*')})")
        lines.append(f"set_tests_properties({name} PROPERTIES TIMEOUT {timeout} "
                     f"WORKING_DIRECTORY {cmake_quoted(workdir)})")
    with open(output, "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
