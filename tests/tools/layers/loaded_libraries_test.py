#!/usr/bin/env python3
"""A program loads no library of the text and drawing stack (Pango, Cairo, fontconfig).

    loaded_libraries_test.py <program>...

Runs ldd on each program: the dynamic loader's full list, the libraries of the libraries
included, is what the program maps at start-up before main runs.
"""

import re
import subprocess
import sys

FORBIDDEN = re.compile(r"\b(libpango[^ ]*|libcairo[^ ]*|libfontconfig[^ ]*)")


def loaded(program):
    out = subprocess.run(["ldd", program], check=True, capture_output=True, text=True).stdout
    return [line.split()[0] for line in out.splitlines() if line.strip()]


def main(programs):
    if not programs:
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for program in programs:
        libraries = loaded(program)
        found = sorted({m.group(1) for lib in libraries for m in [FORBIDDEN.search(lib)] if m})
        if found:
            failed = True
            print(f"{program} loads {', '.join(found)}", file=sys.stderr)
        else:
            print(f"{program}: {len(libraries)} libraries, none of the text stack")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
