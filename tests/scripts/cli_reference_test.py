#!/usr/bin/env python3
"""The command reference cannot drift: every example in docs/cli.md runs, in order, in one fresh
home against the local service, and its output must have the shape shown (numbers, IDs and dates
may differ; the words and the lines may not). Every subcommand of `varnello --help` has a section.

cli_reference_test.py BUILD_DIR SOURCE_DIR
"""
import collections
import json
import os
import re
import subprocess
import sys
import tempfile

build, source = (os.path.abspath(p) for p in sys.argv[1:3])
failures = []


# The temporary home lies under TMPDIR, which need not be /tmp; the reference shows /tmp.
TEMPORARY = re.compile("(?:/tmp|" + re.escape(os.path.realpath(tempfile.gettempdir())) + "|" +
                       re.escape(tempfile.gettempdir()) + r")/\S*")


def shape(line):
    # Digits, and the temporary home's path, vary from run to run.
    line = TEMPORARY.sub("/tmp/...", line)
    return re.sub(r"\d+", "0", " ".join(line.split()))


def examples(text):
    """(command, expected exit code, expected lines or None, open-ended) for each console line."""
    found = []
    for block in re.findall(r"```console\n(.*?)```", text, re.S):
        for part in re.split(r"^\$ ", block, flags=re.M)[1:]:
            lines = part.rstrip("\n").split("\n")
            command, code = lines[0], 0
            if m := re.search(r"\s+# exit (\d+)$", command):
                command, code = command[: m.start()], int(m.group(1))
            expected = lines[1:]
            found.append((command, code, [l for l in expected if l != "..."], "..." in expected))
    return found


def start_service(home):
    log = open(os.path.join(home, "service.log"), "w+")
    process = subprocess.Popen([os.path.join(build, "varnello-service"), "--port", "0"], stdout=log, stderr=log)
    for _ in range(200):
        log.seek(0)
        if m := re.search(r"listening on 127\.0\.0\.1:(\d+)", log.read()):
            return process, m.group(1)
        if process.poll() is not None:
            break
        subprocess.run(["sleep", "0.1"])
    sys.exit("the local service did not start")


def main():
    text = open(os.path.join(source, "docs", "cli.md")).read()
    with tempfile.TemporaryDirectory() as home:
        service, port = start_service(home)
        try:
            # The examples' world: `varnello` and `sdk-query` talk to this service, paths are the tree's.
            work = os.path.join(home, "work")
            bin_dir = os.path.join(home, "bin")
            os.makedirs(work)
            os.makedirs(bin_dir)
            for name in ("resources", "tests", "scripts"):
                os.symlink(os.path.join(source, name), os.path.join(work, name))
            os.symlink(build, os.path.join(work, "build"))
            for name in ("varnello", "sdk-query"):
                with open(os.path.join(bin_dir, name), "w") as wrapper:
                    wrapper.write(f'#!/bin/sh\nexec "{build}/{name}" --service 127.0.0.1:{port} "$@"\n')
                os.chmod(os.path.join(bin_dir, name), 0o755)
            clients = json.load(open(os.path.join(source, "resources/service/quillo/clients.json")))
            env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], VARNELLO_HOME=os.path.join(home, "data"),
                       QUILLO_CLIENT_ID="varnello-local", QUILLO_CLIENT_KEY=clients["clients"][0]["key"])
            env.pop("DISPLAY", None)
            for command, code, expected, open_ended in examples(text):
                run = subprocess.run(["bash", "-c", command], cwd=work, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True, timeout=120)
                got = collections.Counter(shape(l) for l in run.stdout.splitlines() if l.strip())
                want = collections.Counter(shape(l) for l in expected if l.strip())
                missing, extra = want - got, got - want
                if run.returncode != code:
                    failures.append(f"{command}: exit {run.returncode}, the reference says {code}\n{run.stdout}")
                elif missing or (extra and not open_ended):
                    failures.append(f"{command}: output differs from the reference\n  missing: {list(missing)}\n"
                                    f"  unexpected: {list(extra)}")
        finally:
            service.terminate()
            service.wait()
    # Every subcommand of the program has its section.
    listing = subprocess.run([os.path.join(build, "varnello"), "--help"], stdout=subprocess.PIPE, text=True).stdout
    commands = re.findall(r"^  (\S+)\s", listing.split("Subcommands:")[1], re.M)
    for name in commands:
        if f"\n## varnello {name}\n" not in text:
            failures.append(f"docs/cli.md has no section for varnello {name}")
    for name in ("varnello-service", "sdk-query"):
        if f"\n## {name}\n" not in text:
            failures.append(f"docs/cli.md has no section for {name}")
    for script in sorted(os.listdir(os.path.join(source, "scripts"))):
        path = os.path.join(source, "scripts", script)
        if os.path.isfile(path) and os.access(path, os.X_OK) and f"`scripts/{script}" not in text:
            failures.append(f"docs/cli.md does not list scripts/{script}")
    if len(commands) < 20:
        failures.append(f"varnello --help listed only {commands}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


sys.exit(main())
