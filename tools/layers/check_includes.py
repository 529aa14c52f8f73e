#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer its library does not use.

The layer map (written by CMake to <build>/layers.txt) has one line per library:
    <layer>|<folders it is built from>|<layers it links>
A file belongs to the layer of the longest folder that contains it; it may include headers of
its own layer and of every layer reachable through the links. Headers in a folder named
"private" belong to their own layer only. Includes outside every layer (system and third-party
headers, tests) are not checked.
"""

import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def read_layer_map(path):
    folders, uses = {}, {}
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        parts = line.split("|")
        if len(parts) != 3:
            raise SystemExit(f"{path}:{number}: expected <layer>|<folders>|<uses>")
        name, dirs, used = (part.split() for part in parts)
        if len(name) != 1:
            raise SystemExit(f"{path}:{number}: one layer name per line")
        for folder in dirs:
            folders[folder.strip("/")] = name[0]
        uses[name[0]] = used
    return folders, uses


def reachable(layer, uses):
    seen, stack = set(), [layer]
    while stack:
        for used in uses.get(stack.pop(), []):
            if used not in seen:
                seen.add(used)
                stack.append(used)
    return seen


def layer_of(relative, folders):
    best = None
    for folder, layer in folders.items():
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, layer)
    return best[1] if best else None


def check(root, folders, uses):
    problems = []
    closure = {layer: reachable(layer, uses) for layer in uses}
    for folder in sorted(folders):
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            own = layer_of(relative, folders)
            text = path.read_text(errors="replace")
            for match in INCLUDE.finditer(text):
                header = match.group(1)
                target = layer_of(header, folders)
                if target is None or target == own:
                    continue
                line = text.count("\n", 0, match.start()) + 1
                if "/private/" in "/" + header:
                    problems.append(f"{relative}:{line}: includes {header}, private to {target}")
                elif target not in closure.get(own, set()):
                    problems.append(f"{relative}:{line}: {own} includes {header} of {target}, "
                                    f"which {own} does not use")
    return problems


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("layer_map", help="layers.txt written by CMake")
    parser.add_argument("--root", default=Path(__file__).resolve().parents[2], type=Path,
                        help="source tree (default: this repository)")
    args = parser.parse_args(argv)
    folders, uses = read_layer_map(args.layer_map)
    problems = check(Path(args.root), folders, uses)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"include check: {len(problems)} include(s) cross the declared layers", file=sys.stderr)
        return 1
    print(f"include check: {len(uses)} layers, no include crosses them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
