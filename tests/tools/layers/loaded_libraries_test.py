#!/usr/bin/env python3
"""A program loads no library of the text and drawing stack (Pango, Cairo, fontconfig), or none
of those --forbid names.

    loaded_libraries_test.py <program>... [--run=ARG]... [--forbid=REGEX]

Runs ldd on each program (or library): the dynamic loader's full list, the libraries of the
libraries included, is what the program maps at start-up before main runs. With --run, also runs
each program with that argument and checks every library the loader mapped while it ran, the
ones it opened itself included.
"""

import argparse
import os
import re
import subprocess
import sys

TEXT_STACK = r"\b(libpango[^ /]*|libcairo[^ /]*|libfontconfig[^ /]*)"
# The loader's trace names each library once as it runs its initialiser.
CALLING_INIT = re.compile(r"calling init: (\S+)")


def linked(program):
    out = subprocess.run(["ldd", program], check=True, capture_output=True, text=True).stdout
    return [line.split()[0] for line in out.splitlines() if line.strip()]


def mapped_while_running(program, argument):
    env = dict(os.environ, LD_DEBUG="libs")
    run = subprocess.run([program, argument], env=env, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        raise SystemExit(f"{program} {argument} exited with {run.returncode}:\n{run.stderr[-2000:]}")
    return [m.group(1) for m in CALLING_INIT.finditer(run.stderr)]


def forbidden(libraries, pattern):
    return sorted({m.group(0) for lib in libraries for m in [pattern.search(lib)] if m})


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--run", action="append", default=[], help="an argument to run each program with")
    parser.add_argument("--forbid", default=TEXT_STACK, help="the libraries none may load (default: the text stack)")
    args = parser.parse_args(argv)
    pattern = re.compile(args.forbid)
    failed = False
    for program in args.programs:
        checks = [("linked", linked(program))]
        checks += [(f"run with {a}", mapped_while_running(program, a)) for a in args.run]
        for what, libraries in checks:
            found = forbidden(libraries, pattern)
            if found:
                failed = True
                print(f"{program} ({what}) loads {', '.join(found)}", file=sys.stderr)
            elif not libraries:
                failed = True
                print(f"{program} ({what}): no library seen; the check saw nothing", file=sys.stderr)
            else:
                print(f"{program} ({what}): {len(libraries)} libraries, none forbidden")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
