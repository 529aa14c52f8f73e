#!/usr/bin/env python3
"""Write the ctest entries of a test program: one per GoogleTest suite, or one per batch of suites.

Each suite runs in a process of its own: starting a process per test spent most of the suite's
time loading the shared libraries, and the test environment resets every singleton between
tests, so the tests of a suite need no process of their own. Under the sanitizers a start costs
seconds (hundreds of megabytes relocated and shadowed), so there consecutive suites share one
process; each entry is labelled with its suites, so `ctest -L '^Suite$'` still finds one.

    list_test_suites.py PROGRAM OUTPUT TIMEOUT WORKING_DIRECTORY [SUITES_PER_ENTRY]
"""
import os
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


def batches(names, size):
    return [names[at:at + size] for at in range(0, len(names), size)]


def cmake_quoted(text):
    return "[==[" + text + "]==]"


def entries(program, names, size):
    """(ctest name, gtest filter, labels) per entry."""
    if size <= 1:
        return [(suite, suite + ".*", []) for suite in names]
    stem = os.path.basename(program)
    return [(f"{stem}_{index:02d}", ":".join(suite + ".*" for suite in batch), batch)
            for index, batch in enumerate(batches(names, size), 1)]


def main(argv):
    program, output, timeout, workdir = argv[1:5]
    size = int(argv[5]) if len(argv) > 5 else 1
    listing = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, timeout=120,
                             check=True).stdout
    lines = []
    for name, test_filter, labels in entries(program, suites(listing), size):
        quoted = cmake_quoted(name)
        lines.append(f"add_test({quoted} {cmake_quoted(program)} {cmake_quoted('--gtest_filter=' + test_filter)})")
        properties = f"TIMEOUT {timeout} WORKING_DIRECTORY {cmake_quoted(workdir)}"
        if labels:
            properties += f" LABELS {cmake_quoted(';'.join(labels))}"
        lines.append(f"set_tests_properties({quoted} PROPERTIES {properties})")
    with open(output, "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
