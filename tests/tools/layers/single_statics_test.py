#!/usr/bin/env python3
"""Every static object of our code lives in one library only, however many load it.

    single_statics_test.py <library>...

The libraries are built with hidden visibility: a static object defined in two of them (a
singleton's instance in an inline function, a class's static member, a global compiled into two
libraries) is no longer merged by the loader, so each library would see its own copy: two main
queues, two notification centres. Reads each library's full symbol table (its local symbols
included) and fails when one such object is defined in more than one of them and one of them
keeps it to itself (one that all of them export, the loader merges). Constants (read-only once
loaded, as an unoptimised build keeps a header's named strings) and the standard library's own
statics are left out.
"""

import argparse
import collections
import os
import subprocess
import sys

# nm's letters for data: zero-filled, initialised, unique-global and weak objects.
DATA = set("bBdDuVv")
# Mangled prefixes: a function's static local (_ZZ) and a named object (_ZN); both stay one per
# program only if merged. _ZL names internal linkage, one per file by design.
OURS = ("_ZZ", "_ZN")
STANDARD = ("_ZZNSt", "_ZZNKSt", "_ZZSt", "_ZNSt", "_ZNKSt", "_ZZN9__gnu_cxx", "_ZN9__gnu_cxx", "_ZZN10__cxxabiv1",
            "_ZN10__cxxabiv1")


def constants(library):
    """Objects the library keeps read-only once loaded: a copy of a constant changes nothing."""
    out = subprocess.run(["objdump", "-t", library], check=True, capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        # An address, seven columns of flags ("O" for an object), the section, the size, the name.
        flags, fields = line[17:24], line[24:].split()
        if "O" in flags and len(fields) >= 3 and fields[0].startswith((".rodata", ".data.rel.ro")):
            found.add(fields[-1])
    return found


def objects(library, exported=False):
    """Our static objects the library defines; with exported, those it also exports."""
    command = ["nm", "--defined-only"] + (["-D"] if exported else []) + [library]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    fixed = constants(library)
    found = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) != 3 or fields[1] not in DATA:
            continue
        name = fields[2]
        if not name.startswith(OURS) or name.startswith(STANDARD):
            continue
        # Anonymous namespaces are one copy per file by design; the linker's own entries
        # (name$got) are no objects.
        if "_GLOBAL__N_" in name or "$" in name or name in fixed:
            continue
        found.add(name)
    return found


def demangled(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def twice(libraries):
    """Maps each object defined in two or more of the libraries, and kept inside one of them
    at least, to those libraries. One exported by all of them is merged by the loader."""
    where = collections.defaultdict(list)
    kept = set()
    for library in libraries:
        defined = objects(library)
        kept |= defined - objects(library, exported=True)
        for name in defined:
            where[name].append(os.path.basename(library))
    return {name: places for name, places in where.items() if len(places) > 1 and name in kept}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("libraries", nargs="+")
    args = parser.parse_args(argv)
    seen = 0
    for library in args.libraries:
        seen += len(objects(library))
    if seen == 0:
        print("no static object seen in any library; the check saw nothing", file=sys.stderr)
        return 1
    found = twice(args.libraries)
    for name, pretty in zip(sorted(found), demangled(sorted(found))):
        print(f"{pretty} lives in {', '.join(found[name])}", file=sys.stderr)
    if found:
        return 1
    print(f"{seen} static objects in {len(args.libraries)} libraries, none of them kept twice")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
