#!/usr/bin/env python3
"""Times the application's launch as a user meets it, under a virtual X display.

    bench/window_launch.py [BUILD_DIR] [--runs N] [--idle SECONDS]

Starts Xvfb and, N times in turns, a bare window (bench/bare_window: SDL2, cairo and one line of
Pango text, the same libraries the display draws with), `varnello` (the window) against the local
service and `varnello --headless`, each with a home of its own, then reports:
  - launch to first frame: from starting the program to its first frame on screen, as the
    program notes it in its user log (its own clock, from the launch's start) and as seen from
    here (the log line's arrival, which adds loading the program and its libraries), beside the
    bare window's start to its first frame, seen from here the same way;
  - the headless launch: from starting `varnello --headless` to its exit;
  - an idle window's share of one core: the program's CPU time over SECONDS once it has drawn
    and settled, with nothing happening (the goal: below 1%).
The goals: first frame within 2x of the bare window, the headless launch under 100 ms, idle
below 1%. Meant for a quiet machine; it measures, it does not judge.
"""
import argparse
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def require_tools(*tools):
    for tool in tools:
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is needed (scripts/setup installs it)")


def start_display(folder):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 32).decode().strip()
    os.close(read)
    return xvfb, ":" + number


def start_service(build, folder):
    log = open(os.path.join(folder, "service.log"), "w+")
    service = subprocess.Popen([os.path.join(build, "varnello-service"), "--port", "0"], stdout=log, stderr=log)
    for _ in range(200):
        log.seek(0)
        found = re.search(r"listening on (127\.0\.0\.1:\d+)", log.read())
        if found:
            return service, found.group(1)
        time.sleep(0.05)
    raise SystemExit("the service did not start")


def first_frame_line(home):
    for path in glob.glob(os.path.join(home, "**", "*.txt"), recursive=True):
        with open(path, errors="replace") as f:
            found = re.search(r"first frame (\d+) ms", f.read())
            if found:
                return int(found.group(1))
    return None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def close_window(display, pid):
    # The window manager's close: WM_DELETE_WINDOW to the program's window.
    window = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^Varnello$"], capture_output=True, text=True,
                            env=dict(os.environ, DISPLAY=display)).stdout.split()
    if not window:
        return False
    closer = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "scripts", "window_close.py")
    subprocess.run([sys.executable, closer, window[0]], check=True, env=dict(os.environ, DISPLAY=display))
    return True


def one_run(build, display, service, idle_seconds):
    home = tempfile.mkdtemp(prefix="varnello-window-bench-")
    env = dict(os.environ, DISPLAY=display, VARNELLO_HOME=home, SDL_RENDER_DRIVER="software",
               SDL_FRAMEBUFFER_ACCELERATION="0")
    started = time.monotonic()
    program = subprocess.Popen([os.path.join(build, "varnello"), "--service", service], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    own = None
    while own is None and time.monotonic() - started < 30:
        own = first_frame_line(home)
        if own is None:
            time.sleep(0.002)
    seen = (time.monotonic() - started) * 1000
    idle = None
    if own is not None and idle_seconds > 0:
        time.sleep(2)  # the launch's follow-up work (the home page's answer, images) settles
        before, at = cpu_seconds(program.pid), time.monotonic()
        time.sleep(idle_seconds)
        idle = 100 * (cpu_seconds(program.pid) - before) / (time.monotonic() - at)
    closed = close_window(display, program.pid)
    try:
        code = program.wait(timeout=60)
    except subprocess.TimeoutExpired:
        program.kill()
        code = "killed"
    shutil.rmtree(home, ignore_errors=True)
    return own, seen, idle, closed, code


def bare_run(build, display):
    """Start to first frame of the bare window, in milliseconds, seen from here."""
    program = os.path.join(build, "bench", "bare-window")
    env = dict(os.environ, DISPLAY=display, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
    started = time.monotonic()
    bare = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = bare.stdout.readline()
    seen = (time.monotonic() - started) * 1000
    bare.terminate()  # SDL turns the signal into the window's close
    try:
        bare.wait(timeout=30)
    except subprocess.TimeoutExpired:
        bare.kill()
    return seen if line.startswith("first frame") else None


def headless_run(build, service):
    """Start to exit of a headless launch, in milliseconds."""
    home = tempfile.mkdtemp(prefix="varnello-headless-bench-")
    env = dict(os.environ, VARNELLO_HOME=home)
    started = time.monotonic()
    program = subprocess.Popen([os.path.join(build, "varnello"), "--service", service, "--headless"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A wait with a timeout polls in steps of up to 50 ms, which added 0-50 ms to the figure: the
    # wait blocks, and a timer kills a launch that hangs.
    killer = threading.Timer(60, program.kill)
    killer.start()
    code = program.wait()
    took = (time.monotonic() - started) * 1000
    killer.cancel()
    shutil.rmtree(home, ignore_errors=True)
    return took if code == 0 else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=10)
    args = parser.parse_args()
    require_tools("Xvfb", "xdotool")
    folder = tempfile.mkdtemp(prefix="varnello-window-bench-")
    xvfb, display = start_display(folder)
    service, address = start_service(args.build, folder)
    try:
        results, bare, headless = [], [], []
        for i in range(args.runs):
            bare.append(bare_run(args.build, display))
            results.append(one_run(args.build, display, address, args.idle if i == 0 else 0))
            headless.append(headless_run(args.build, address))
    finally:
        service.terminate()
        xvfb.terminate()
        shutil.rmtree(folder, ignore_errors=True)
    own = [r[0] for r in results if r[0] is not None]
    seen = [r[1] for r in results if r[0] is not None]
    if not own:
        raise SystemExit("no run drew a frame")
    bare = [b for b in bare if b is not None]
    headless = [h for h in headless if h is not None]
    if not bare:
        raise SystemExit("the bare window drew no frame")
    print(f"launch to first frame, program's clock: median {statistics.median(own):.0f} ms, worst {max(own):.0f} ms")
    print(f"launch to first frame, from here:       median {statistics.median(seen):.0f} ms, worst {max(seen):.0f} ms")
    print(f"bare window's first frame, from here:   median {statistics.median(bare):.0f} ms, worst {max(bare):.0f} ms")
    print(f"launch to first frame: {statistics.median(seen) / statistics.median(bare):.2f}x the bare window (goal 2x)")
    if headless:
        print(f"headless launch, start to exit:         median {statistics.median(headless):.0f} ms, "
              f"worst {max(headless):.0f} ms (goal 100 ms)")
    print(f"headless launches that failed: {args.runs - len(headless)}")
    if results[0][2] is not None:
        print(f"idle window: {results[0][2]:.2f}% of one core over {args.idle:.0f} s (goal below 1%)")
    print("exit codes after closing: " + ", ".join(str(r[4]) for r in results))


if __name__ == "__main__":
    main()
