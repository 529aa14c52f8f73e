#!/usr/bin/env python3
"""Times a signed-in recognition against the local service, signed out beside it.

    bench/signed_in_recognize.py [BUILD_DIR] [--runs N]

Starts varnello-service, registers an account in one home (which signs it in), and runs
`varnello recognize` on the bundled sample N times there and N times in a home nobody is
signed in to. Reports, as median and worst: when the track line reaches our pipe, and when the
command ends (for the signed-in home its search has been synced by then). Goals on loopback:
the track within 0.5 s and the command within 1 s. It measures and reports; it does not judge.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(SOURCE, "resources", "samples", "melody.wav")


def run(varnello, port, home, *args, stdin=None):
    env = dict(os.environ, VARNELLO_HOME=home)
    return subprocess.run([varnello, "--service", "127.0.0.1:%d" % port, *args], input=stdin, capture_output=True,
                          text=True, env=env)


def recognize(varnello, port, home):
    """Seconds until the track line, and until the command ended."""
    env = dict(os.environ, VARNELLO_HOME=home)
    start = time.monotonic()
    process = subprocess.Popen([varnello, "--service", "127.0.0.1:%d" % port, "recognize", SAMPLE],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    line = process.stdout.readline()
    printed = time.monotonic() - start
    process.stdout.read()
    code = process.wait()
    ended = time.monotonic() - start
    if code != 0 or not line.strip():
        raise SystemExit("recognize failed with exit code %d" % code)
    return printed, ended


def summary(name, values):
    print("%-34s median %7.0f ms   worst %7.0f ms   (%d runs)" %
          (name, statistics.median(values) * 1000, max(values) * 1000, len(values)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    varnello = os.path.join(args.build, "varnello")
    service = subprocess.Popen([os.path.join(args.build, "varnello-service"), "--port", "0"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    try:
        match = re.search(r"127\.0\.0\.1:(\d+)$", service.stdout.readline().strip())
        if not match:
            raise SystemExit("the service did not start")
        port = int(match.group(1))
        with tempfile.TemporaryDirectory() as root:
            signed_in, signed_out = os.path.join(root, "in"), os.path.join(root, "out")
            os.makedirs(signed_in)
            os.makedirs(signed_out)
            # Registering signs the new account in.
            registered = run(varnello, port, signed_in, "account", "--password-stdin", "register", "bench@example.com",
                             "--name", "B", stdin="Bench-2026\n")
            if registered.returncode != 0:
                raise SystemExit("the registration failed: %s" % registered.stderr.strip())
            if "Signed out" in run(varnello, port, signed_in, "account", "status").stdout:
                raise SystemExit("the registration did not sign in")
            results = {}
            for name, home in (("signed in", signed_in), ("signed out", signed_out)):
                times = [recognize(varnello, port, home) for _ in range(args.runs)]
                results[name] = times
            if run(varnello, port, signed_in, "sync").returncode != 0:
                raise SystemExit("the searches did not all reach the server")
    finally:
        service.terminate()
        service.wait()
    for name, times in results.items():
        summary("%s: track printed" % name, [t[0] for t in times])
        summary("%s: command ended" % name, [t[1] for t in times])
    return 0


if __name__ == "__main__":
    sys.exit(main())
