#!/usr/bin/env python3
"""Times the listen tap in the window against the command line, in the same run.

    bench/listen_answer.py [BUILD_DIR] [--runs N]

Starts Xvfb and one local service that answers once it has heard enough (--answer-timing early,
as the recognition server does) and notes each answer on the monotonic clock (--stamp-answers).
The microphone is the bundled sample repeated to a minute, heard in real time, so that whenever
the tap comes there is music to hear. N times each, alternating:
  - the window: `varnello --input-file` launched and past its permission page, then a click on
    the listen button; tap to answer is from the click to the track page's trace line;
  - the command line: `varnello recognize --realtime` of the same file; start to answer is from
    starting the command to its track line (it launches headless first, which the window has
    done before the tap).
For both, answer to screen is from the service's stamp to that line. Reports medians and worst,
and the window's tap to answer over the command's start to answer (the goal: at most 1.2).
Meant for a quiet machine; it measures, it does not judge.
"""
import argparse
import os
import queue
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from answer_latency import long_file
from window_launch import require_tools, start_display

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Lines:
    """A stream's lines as they arrive, each with the monotonic time it came."""

    def __init__(self, stream):
        self.lines = queue.Queue()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            self.lines.put((time.monotonic(), line.rstrip("\n")))

    def wait_for(self, pattern, limit):
        deadline = time.monotonic() + limit
        while True:
            try:
                at, line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                return None
            if re.search(pattern, line):
                return at


class Service:
    def __init__(self, program):
        self.process = subprocess.Popen([program, "--port", "0", "--answer-timing", "early", "--stamp-answers"],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        found = re.search(r"127\.0\.0\.1:(\d+)$", self.process.stdout.readline().strip())
        if not found:
            raise SystemExit("the service did not start")
        self.address = "127.0.0.1:" + found.group(1)
        self.stamps = Lines(self.process.stderr)

    def last_stamp(self):
        """The latest answer's stamp since the last call, if any."""
        stamp = None
        while not self.stamps.lines.empty():
            _, line = self.stamps.lines.get()
            found = re.search(r"answered at ([0-9.]+)", line)
            if found:
                stamp = float(found.group(1))
        return stamp


def until(condition, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


class Window:
    def __init__(self, display, pid):
        self.env = dict(os.environ, DISPLAY=display)
        self.pid = pid
        self.id = None

    def find(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid), "--name", "^Varnello$"],
                               capture_output=True, text=True, env=self.env).stdout.split()
        self.id = found[0] if found else None
        return self.id is not None

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.id, str(x), str(y), "click", "1"], env=self.env, check=True)

    def colour(self, x, y):
        shot = subprocess.run(["import", "-window", self.id, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                              capture_output=True, text=True, env=self.env, timeout=10).stdout
        found = re.search(r"#([0-9A-Fa-f]{6})", shot)
        return found.group(1).upper() if found else None


def window_run(build, display, service, sound):
    """Tap to answer and answer to screen of one listen in the window, in seconds; None if it failed."""
    home = tempfile.mkdtemp(prefix="varnello-listen-bench-")
    env = dict(os.environ, DISPLAY=display, VARNELLO_HOME=home, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
    program = subprocess.Popen([os.path.join(build, "varnello"), "--service", service.address, "--input-file", sound,
                                "--trace-screens"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    lines = Lines(program.stderr)
    window = Window(display, program.pid)
    try:
        if lines.wait_for("screen presented: VQUPermissionsAlertViewController", 30) is None or not until(window.find, 30):
            return None
        # The permission page's button takes a click once the page is in whole (its orange).
        shown = lambda: window.colour(30, 610) == "F89F1E"
        if not until(shown, 30):
            return None
        while shown():
            window.click(187, 610)
            until(lambda: not shown(), 5)
        time.sleep(1)  # the home page settles, as a user looks at it before tapping
        service.last_stamp()
        tapped = time.monotonic()
        window.click(187, 639)
        page = lines.wait_for("screen pushed: VQUTrackPageViewController", 30)
        stamp = service.last_stamp()
        if page is None:
            return None
        return page - tapped, (page - stamp) if stamp else None
    finally:
        program.kill()
        program.wait()
        shutil.rmtree(home, ignore_errors=True)


def command_run(build, service, sound):
    """Start to answer and answer to screen of one `varnello recognize --realtime`, in seconds."""
    home = tempfile.mkdtemp(prefix="varnello-listen-bench-")
    service.last_stamp()
    started = time.monotonic()
    program = subprocess.Popen([os.path.join(build, "varnello"), "--service", service.address, "recognize", "--realtime", sound],
                               env=dict(os.environ, VARNELLO_HOME=home), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    answered = Lines(program.stdout).wait_for(r" - ", 60)
    program.wait()
    stamp = service.last_stamp()
    shutil.rmtree(home, ignore_errors=True)
    if answered is None:
        return None
    return answered - started, (answered - stamp) if stamp else None


def summary(name, values):
    values = [v for v in values if v is not None]
    if not values:
        return f"{name}: no run answered"
    return f"{name}: median {statistics.median(values) * 1000:.0f} ms, worst {max(values) * 1000:.0f} ms"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    require_tools("Xvfb", "xdotool", "import")
    folder = tempfile.mkdtemp(prefix="varnello-listen-bench-")
    sound = os.path.join(folder, "minute.wav")
    long_file(sound, 60)
    xvfb, display = start_display(folder)
    service = Service(os.path.join(args.build, "varnello-service"))
    windows, commands = [], []
    try:
        for _ in range(args.runs):
            windows.append(window_run(args.build, display, service, sound))
            commands.append(command_run(args.build, service, sound))
    finally:
        service.process.terminate()
        xvfb.terminate()
        shutil.rmtree(folder, ignore_errors=True)
    print(summary("window, tap to answer", [w[0] if w else None for w in windows]))
    print(summary("window, answer to screen", [w[1] if w else None for w in windows]))
    print(summary("recognize --realtime, start to answer", [c[0] if c else None for c in commands]))
    print(summary("recognize --realtime, answer to screen", [c[1] if c else None for c in commands]))
    taps = [w[0] for w in windows if w]
    starts = [c[0] for c in commands if c]
    if not taps or not starts:
        sys.exit(1)
    print(f"window over command line, medians: {statistics.median(taps) / statistics.median(starts):.2f} (goal at most 1.2)")


if __name__ == "__main__":
    main()
