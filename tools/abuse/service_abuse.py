#!/usr/bin/env python3
"""Sends the local service hostile traffic and checks it keeps serving.

Idle connections, slow-loris heads, slow bodies, large and endless uploads, and a descriptor
shortage; through each, a normal recognition must be answered within a second (a page within
100 ms beside slow bodies), and afterwards the service's resident memory must be back within 10 MB
of its idle size.

Usage: tools/abuse/service_abuse.py [path/to/varnello-service]
"""
import os
import resource
import socket
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVICE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "varnello-service")
TARGET = "/v2/?method=search&type=identify&lang=all&recordsPerPage=7&rate=16000"
# A valid 16 kHz upload: the seed without its two control bytes (the Speex header, then frames).
UPLOAD = open(os.path.join(ROOT, "fuzz", "corpus", "speex_upload", "wideband"), "rb").read()[2:]
HEADER, FRAMES = UPLOAD[:80], UPLOAD[80:]
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def status_of(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        parts = f.read().rsplit(")", 1)[1].split()
    return (int(parts[11]) + int(parts[12])) / os.sysconf("SC_CLK_TCK")


def start_service(fd_limit=None):
    def limit():
        if fd_limit:
            resource.setrlimit(resource.RLIMIT_NOFILE, (fd_limit, fd_limit))
    proc = subprocess.Popen([SERVICE, "-p", "0"], stdout=subprocess.PIPE, text=True, preexec_fn=limit)
    port = int(proc.stdout.readline().strip().rsplit(":", 1)[1])
    return proc, port


def connect(port):
    s = socket.create_connection(("127.0.0.1", port), timeout=30)
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


def recognise(port, body=UPLOAD, timeout=10):
    """One normal recognition; answers (status, seconds)."""
    began = time.monotonic()
    try:
        s = connect(port)
        s.settimeout(timeout)
        s.sendall(f"POST {TARGET} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nContent-Length: {len(body)}\r\n"
                  "Accept-Encoding: identity\r\nConnection: close\r\n\r\n".encode() + body)
        answer = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            answer += chunk
        s.close()
        status = int(answer[9:12]) if len(answer) >= 12 else 0
    except OSError as error:
        print(f"  recognition failed: {error!r}", flush=True)
        status = 0
    return status, time.monotonic() - began


def get_page(port, timeout=10):
    """One normal getPage; answers (status, seconds)."""
    began = time.monotonic()
    try:
        s = connect(port)
        s.settimeout(timeout)
        s.sendall(f"GET /v2/?method=getPage&page=home HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                  "Connection: close\r\n\r\n".encode())
        answer = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            answer += chunk
        s.close()
        status = int(answer[9:12]) if len(answer) >= 12 else 0
    except OSError as error:
        print(f"  page failed: {error!r}", flush=True)
        status = 0
    return status, time.monotonic() - began


def whole_frames(size):
    # Cut the repeated frames at a frame boundary so the upload stays valid.
    out, at = bytearray(HEADER), 0
    while len(out) < size:
        length = FRAMES[at] << 8 | FRAMES[at + 1]
        out += FRAMES[at: at + 2 + length]
        at = (at + 2 + length) % len(FRAMES)
    return bytes(out)


def main():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    proc, port = start_service()
    pid = proc.pid
    try:
        for _ in range(3):
            recognise(port)
        status, took = recognise(port)
        check(status == 200, f"normal recognition: {status} in {took:.3f}s")
        idle_rss = status_of(pid, "VmRSS")
        print(f"idle: {idle_rss / 1024:.1f} MB resident, {status_of(pid, 'Threads')} threads", flush=True)

        # 1,000 idle connections.
        idle = [connect(port) for _ in range(1000)]
        time.sleep(0.5)
        status, took = recognise(port)
        check(status == 200 and took < 1.0, f"recognition beside 1000 idle connections: {status} in {took:.3f}s")
        print(f"  with 1000 idle: {status_of(pid, 'Threads')} threads, {status_of(pid, 'VmRSS') / 1024:.1f} MB", flush=True)
        for s in idle:
            s.close()

        # 200 slow-loris heads, one byte every 20 s: the head deadline must close them.
        loris = []
        for _ in range(200):
            s = connect(port)
            s.sendall(f"POST {TARGET} HTTP/1.1\r\n".encode())
            loris.append(s)
        began = time.monotonic()
        status, took = recognise(port)
        check(status == 200 and took < 1.0, f"recognition beside 200 slow-loris connections: {status} in {took:.3f}s")
        # Trickle one byte every 20 s into each, until the service closes them.
        open_loris = set(loris)
        next_byte = began + 20
        while open_loris and time.monotonic() - began < 60:
            for s in list(open_loris):
                s.settimeout(0.01)
                try:
                    if s.recv(4096) == b"":
                        open_loris.discard(s)
                        s.close()
                        continue
                except socket.timeout:
                    pass
                except OSError:
                    open_loris.discard(s)
                    s.close()
                    continue
            if time.monotonic() >= next_byte:
                next_byte += 20
                for s in open_loris:
                    try:
                        s.sendall(b"X")
                    except OSError:
                        pass
            time.sleep(0.2)
        took = time.monotonic() - began
        check(took < 30, f"200 slow-loris connections closed by the service after {took:.1f}s")

        # 40 slow bodies, one byte every 20 s after the head: pages are answered throughout, and
        # the service lets the trickles go.
        slow = []
        for _ in range(40):
            s = connect(port)
            s.sendall(f"POST {TARGET} HTTP/1.1\r\nContent-Length: 100000\r\n\r\n".encode() + HEADER[:1])
            slow.append(s)
        began = time.monotonic()
        open_slow, slowest, next_byte = set(slow), 0.0, began + 20
        while open_slow and time.monotonic() - began < 90:
            status, took = get_page(port)
            slowest = max(slowest, took if status == 200 else float("inf"))
            for s in list(open_slow):
                s.settimeout(0.01)
                try:
                    if s.recv(4096) == b"":
                        open_slow.discard(s)
                        s.close()
                except socket.timeout:
                    pass
                except OSError:
                    open_slow.discard(s)
                    s.close()
            if time.monotonic() >= next_byte:
                next_byte += 20
                for s in open_slow:
                    try:
                        s.sendall(b"X")
                    except OSError:
                        pass
            time.sleep(0.1)
        took = time.monotonic() - began
        check(slowest < 0.1, f"pages beside 40 slow bodies: slowest in {slowest:.3f}s")
        check(not open_slow, f"40 slow bodies closed by the service after {took:.1f}s")
        for s in open_slow:
            s.close()

        # 20 concurrent 4 MiB uploads and 3 endless ones, with a normal recognition among them.
        body = whole_frames(4 * 1024 * 1024)
        results = []
        stop_endless = threading.Event()

        def upload():
            # Some 19 minutes of audio each, all decoded: slow on a busy machine.
            results.append(recognise(port, body, timeout=300))

        def endless():
            try:
                s = connect(port)
                s.sendall(f"POST {TARGET} HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n".encode())
                piece = FRAMES[:4096]
                chunk = f"{len(HEADER):x}\r\n".encode() + HEADER + b"\r\n"
                s.sendall(chunk)
                while not stop_endless.is_set():
                    s.sendall(f"{len(piece):x}\r\n".encode() + piece + b"\r\n")
                s.close()
            except OSError:
                pass

        threads = [threading.Thread(target=upload) for _ in range(20)] + [threading.Thread(target=endless) for _ in range(3)]
        for t in threads:
            t.start()
        time.sleep(0.3)
        status, took = recognise(port)
        check(status == 200 and took < 1.0, f"recognition beside 20 x 4 MiB and 3 endless uploads: {status} in {took:.3f}s")
        peak = status_of(pid, "VmRSS")
        for t in threads[:20]:
            t.join()
        stop_endless.set()
        for t in threads[20:]:
            t.join()
        check(all(s == 200 for s, _ in results),
              f"20 x 4 MiB uploads answered: {sorted(s for s, _ in results)}, slowest in {max(t for _, t in results):.1f}s")
        print(f"  peak during uploads: {peak / 1024:.1f} MB", flush=True)

        time.sleep(2)
        for _ in range(3):
            recognise(port)
        after = status_of(pid, "VmRSS")
        check(after - idle_rss < 10 * 1024, f"resident memory after: {after / 1024:.1f} MB (idle {idle_rss / 1024:.1f} MB)")
    finally:
        proc.terminate()
        proc.wait()

    # Out of descriptors: the service backs off instead of spinning, and serves again afterwards.
    proc, port = start_service(fd_limit=128)
    try:
        flood = []
        for _ in range(300):
            try:
                flood.append(connect(port))
            except OSError:
                break
        cpu_before, began = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(3)
        share = (cpu_seconds(proc.pid) - cpu_before) / (time.monotonic() - began)
        check(share < 0.2, f"CPU while accept fails with too many open files: {share * 100:.0f}% of a core")
        for s in flood:
            s.close()
        time.sleep(0.5)
        status, took = recognise(port)
        check(status == 200, f"recognition after the shortage: {status} in {took:.3f}s")
    finally:
        proc.terminate()
        proc.wait()

    print("abuse check:", "passed" if not failures else f"{len(failures)} failed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
