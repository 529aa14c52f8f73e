#!/usr/bin/env python3
"""The idle window's share of a core, after a video was opened and closed and without one.

    bench/idle_window.py [BUILD_DIR] [--runs N] [--idle SECONDS]

Starts Xvfb and one local service (answering once it has heard enough), then N times, alternating, `varnello --input-file` of the
bundled sample in the window, past its permission page:
  - the idle home: SECONDS with nothing happening, once the home page has settled;
  - plain: a click on the listen button, the track page, then SECONDS of idling on it;
  - after a video: the same track page, its video opened in the full-screen player, played for
    a few seconds and closed, then SECONDS of idling on the page.
Each figure is the program's time on a processor (every thread's, from the kernel's scheduler
statistics, in nanoseconds) over the wall-clock time. Reports medians and worst, and the idle
page after a video over the one that never opened one (the goals: the idle window below 1% of
a core, the ratio at most 1.2). Meant for a quiet machine; it measures, it does not judge.
"""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from listen_answer import Lines, Service, Window, until
from window_launch import require_tools, start_display

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(SOURCE, "resources", "samples", "melody.wav")


def cpu_nanoseconds(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total


def idle_share(pid, seconds):
    before, at = cpu_nanoseconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_nanoseconds(pid) - before) / 1e9 / (time.monotonic() - at)


def one_run(build, display, service, seconds, with_video):
    """(idle home, idle track page) in % of a core; None where a step failed."""
    home = tempfile.mkdtemp(prefix="varnello-idle-bench-")
    env = dict(os.environ, DISPLAY=display, VARNELLO_HOME=home, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
    program = subprocess.Popen([os.path.join(build, "varnello"), "--service", service, "--input-file", SAMPLE,
                                "--trace-screens"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    lines = Lines(program.stderr)
    window = Window(display, program.pid)
    try:
        if lines.wait_for("screen presented: VQUPermissionsAlertViewController", 30) is None or not until(window.find, 30):
            return None, None
        shown = lambda: window.colour(30, 610) == "F89F1E"
        if not until(shown, 30):
            return None, None
        while shown():
            window.click(187, 610)
            until(lambda: not shown(), 5)
        time.sleep(2)  # the home page's answer and images come in
        idle_home = idle_share(program.pid, seconds)
        window.click(187, 639)
        page_in = lambda: window.colour(46, 100) == "1A345E"  # the track page's night sky, uncovered
        if lines.wait_for("screen pushed: VQUTrackPageViewController", 30) is None or not until(page_in, 30):
            return idle_home, None
        if with_video:
            window.click(354, 42)
            if lines.wait_for("screen presented: VarnelloPlayerFullScreenViewController", 30) is None:
                return idle_home, None
            # The first showing's coach mark goes with a tap; then play for a while and close.
            if until(lambda: window.colour(309, 36) == "333333", 10):
                window.click(187, 300)
            until(lambda: window.colour(309, 36) == "FFFFFF", 10)
            window.click(187, 466)
            time.sleep(3)
            window.click(22, 41)
            if not until(page_in, 30):
                return idle_home, None
        time.sleep(2)  # the page's artwork and the closing's fades settle
        return idle_home, idle_share(program.pid, seconds)
    finally:
        program.kill()
        program.wait()
        shutil.rmtree(home, ignore_errors=True)


def summary(name, values):
    values = [v for v in values if v is not None]
    if not values:
        return f"{name}: no run got there"
    return f"{name}: median {statistics.median(values):.2f}%, worst {max(values):.2f}% of a core"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=float, default=10)
    args = parser.parse_args()
    require_tools("Xvfb", "xdotool", "import")
    folder = tempfile.mkdtemp(prefix="varnello-idle-bench-")
    xvfb, display = start_display(folder)
    service = Service(os.path.join(args.build, "varnello-service"))
    address = service.address
    homes, plain, after = [], [], []
    try:
        for _ in range(args.runs):
            home, page = one_run(args.build, display, address, args.idle, False)
            homes.append(home)
            plain.append(page)
            home, page = one_run(args.build, display, address, args.idle, True)
            homes.append(home)
            after.append(page)
    finally:
        service.process.terminate()
        xvfb.terminate()
        shutil.rmtree(folder, ignore_errors=True)
    print(summary("idle home", homes) + " (goal below 1%)")
    print(summary("idle track page, no video opened", plain))
    print(summary("idle track page, after a video was opened and closed", after))
    plain = [p for p in plain if p is not None]
    after = [a for a in after if a is not None]
    if not plain or not after:
        sys.exit(1)
    print(f"after a video over without, medians: {statistics.median(after) / statistics.median(plain):.2f} (goal at most 1.2)")


if __name__ == "__main__":
    main()
