#!/usr/bin/env python3
"""Times the recognition road as a user meets it, against the local service.

    bench/answer_latency.py [BUILD_DIR] [--runs N]

Starts varnello-service with --stamp-answers (each answer noted with the monotonic clock) and
runs `varnello recognize` on the bundled sample N times. Reports, as median and worst:
  - answer to stdout: from the service's stamp to the moment the track line reaches our pipe
    (the same monotonic clock), the wait a user sees after the server has answered;
  - the whole command for the sample (at file speed), for a 60 s file made from it, and once
    for the sample with --realtime (about the audio's length).
Meant for a quiet machine; it measures, it does not judge.
"""
import argparse
import os
import queue
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(SOURCE, "resources", "samples", "melody.wav")


def long_file(path, seconds):
    """The sample repeated to the given length."""
    with wave.open(SAMPLE) as src:
        params = src.getparams()
        frames = src.readframes(src.getnframes())
    with wave.open(path, "wb") as out:
        out.setparams(params)
        need = int(seconds * params.framerate)
        per = params.nframes
        while need > 0:
            take = min(per, need)
            out.writeframes(frames[: take * params.sampwidth * params.nchannels])
            need -= take


class Service:
    def __init__(self, program):
        self.process = subprocess.Popen([program, "--port", "0", "--stamp-answers"], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"127\.0\.0\.1:(\d+)$", line.strip())
        if not match:
            raise SystemExit("the service did not start: " + line)
        self.port = int(match.group(1))
        self.stamps = queue.Queue()
        threading.Thread(target=self._read_stamps, daemon=True).start()

    def _read_stamps(self):
        for line in self.process.stderr:
            match = re.search(r"answered at ([0-9.]+)", line)
            if match:
                self.stamps.put(float(match.group(1)))

    def stop(self):
        self.process.terminate()
        self.process.wait()


def recognize(program, port, home, path, extra=()):
    """Runs one recognition; answers (seconds of the whole command, monotonic time of the track line)."""
    env = dict(os.environ, VARNELLO_HOME=home)
    start = time.monotonic()
    process = subprocess.Popen([program, "--service", "127.0.0.1:%d" % port, "recognize", path, *extra],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    line = process.stdout.readline()
    printed = time.monotonic()
    process.stdout.read()
    code = process.wait()
    whole = time.monotonic() - start
    if code != 0 or not line.strip():
        raise SystemExit("recognize %s failed with exit code %d" % (path, code))
    return whole, printed


def summary(name, values, unit_ms=True):
    scale = 1000 if unit_ms else 1
    unit = "ms" if unit_ms else "s"
    print("%-34s median %8.1f %s   worst %8.1f %s   (%d runs)" %
          (name, statistics.median(values) * scale, unit, max(values) * scale, unit, len(values)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    varnello = os.path.join(args.build, "varnello")
    service = Service(os.path.join(args.build, "varnello-service"))
    try:
        with tempfile.TemporaryDirectory() as home:
            sixty = os.path.join(home, "sixty-seconds.wav")
            long_file(sixty, 60)
            latencies, sample_runs, long_runs = [], [], []
            for _ in range(args.runs):
                whole, printed = recognize(varnello, service.port, home, SAMPLE)
                latencies.append(printed - service.stamps.get(timeout=30))
                sample_runs.append(whole)
            for _ in range(max(1, args.runs // 4)):
                whole, _ = recognize(varnello, service.port, home, sixty)
                service.stamps.get(timeout=30)
                long_runs.append(whole)
            realtime, _ = recognize(varnello, service.port, home, SAMPLE, ["--realtime"])
            service.stamps.get(timeout=30)
    finally:
        service.stop()
    summary("answer to stdout", latencies)
    summary("recognize, 4 s sample", sample_runs, unit_ms=False)
    summary("recognize, 60 s file", long_runs, unit_ms=False)
    summary("recognize --realtime, 4 s sample", [realtime], unit_ms=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
