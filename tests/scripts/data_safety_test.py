#!/usr/bin/env python3
"""The built programs against damaged, lost, read-only and half-written files in VARNELLO_HOME and
against hostile servers on loopback: no crash, a clear message, bounded memory, and no search that
was found before disappears unless its own record is the damaged one.

data_safety_test.py VARNELLO VARNELLO_SERVICE SOURCE_DIR [TEST CLASS OR CASE...]
"""
import concurrent.futures
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request
import wave

VARNELLO = SERVICE = SOURCE = None
FOUND_LINE = re.compile(r"^\S+ \S+  found    (.*?)  \[(\S+)\]$", re.M)
PENDING_LINE = re.compile(r"^\S+ \S+  pending  (.*?)  \[(\S+)\]$", re.M)


class Service:
    """The local service on a free loopback port."""

    def __init__(self, *args):
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([SERVICE, "--port", "0", *args], stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 20
        self.address = None
        while self.address is None and time.monotonic() < deadline and self.process.poll() is None:
            self.log.seek(0)
            found = re.search(r"listening on (127\.0\.0\.1:\d+)", self.log.read())
            self.address = found.group(1) if found else time.sleep(0.05)
        if self.address is None:
            raise RuntimeError("the service did not start")

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()


class HostileServer:
    """Answers every request on loopback with one hostile answer: a huge body, an endless chunked
    one, or a redirect carrying a huge body to the huge one."""

    GIB = 1 << 30

    def __init__(self, kind):
        import socketserver

        block = b"<a>" + b"x" * 65533

        class Handler(socketserver.StreamRequestHandler):
            def handle(self):
                try:
                    again = b" /again" in self.rfile.readline()
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    if kind == "endless":
                        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n")
                        while True:
                            self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
                    # A redirect's body as large as the answer it leads to.
                    redirect = kind == "redirect" and not again
                    head = b"HTTP/1.1 302 Found\r\nLocation: /again\r\n" if redirect else b"HTTP/1.1 200 OK\r\n"
                    self.wfile.write(head + b"Content-Type: text/xml\r\nContent-Length: %d\r\n\r\n" % HostileServer.GIB)
                    for _ in range(HostileServer.GIB // len(block)):
                        self.wfile.write(block)
                except OSError:
                    pass

        class Server(socketserver.ThreadingTCPServer):
            daemon_threads = True
            allow_reuse_address = True

        import threading

        self.server = Server(("127.0.0.1", 0), Handler)
        self.address = "127.0.0.1:%d" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class HostilePreviewServer:
    """Answers every preview request as `kind` says: an error status, a redirect to a local file,
    a huge header or a great many, a compression bomb, a web page, a drip, or an endless stream
    of real MP3 frames (`sound`)."""

    def __init__(self, sound):
        import gzip
        import socketserver

        self.kind = "404"
        bomb = gzip.compress(bytes(64 << 20), compresslevel=9)
        owner = self

        class Handler(socketserver.StreamRequestHandler):
            def handle(self):
                try:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    kind, out = owner.kind, self.wfile
                    if kind in ("404", "500"):
                        out.write(b"HTTP/1.1 %s Oops\r\nContent-Length: 4\r\n\r\noops" % kind.encode())
                    elif kind == "redirect to a file":
                        out.write(b"HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n")
                    elif kind == "huge header":
                        out.write(b"HTTP/1.1 200 OK\r\nX-Big: ")
                        for _ in range(1024):
                            out.write(b"a" * 65536)
                        out.write(b"\r\nContent-Length: 0\r\n\r\n")
                    elif kind == "many headers":
                        out.write(b"HTTP/1.1 200 OK\r\n")
                        for _ in range(500):
                            out.write(b"X-Many: v\r\n" * 1000)
                        out.write(b"Content-Length: 0\r\n\r\n")
                    elif kind == "gzip bomb":
                        out.write(b"HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Encoding: gzip\r\n"
                                  b"Content-Length: %d\r\n\r\n%s" % (len(bomb), bomb))
                    elif kind == "web page":
                        page = b"<html><body>" + b"<div>" * 1000000 + b"</body></html>"
                        out.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: %d\r\n\r\n%s"
                                  % (len(page), page))
                    elif kind == "drip":
                        out.write(b"HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: %d\r\n\r\n" % len(sound))
                        for byte in sound:
                            out.write(bytes([byte]))
                            out.flush()
                            time.sleep(1)
                    elif kind == "endless stream":
                        out.write(b"HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nTransfer-Encoding: chunked\r\n\r\n")
                        while True:
                            out.write(b"%x\r\n%s\r\n" % (len(sound), sound))
                except OSError:
                    pass

        class Server(socketserver.ThreadingTCPServer):
            daemon_threads = True
            allow_reuse_address = True

        self.server = Server(("127.0.0.1", 0), Handler)
        self.address = "%s:%d" % self.server.server_address
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def unanswered_address():
    """An address nobody listens on. Not a port a stopped service left free: a test running beside
    this one may start its service there meanwhile. Services here take ephemeral ports, never 1."""
    return "127.0.0.1:1"


class Home:
    """A fresh VARNELLO_HOME and the program run on it."""

    def __init__(self, case, on_disk=False):
        # A write to a memory file system is over too soon for a kill to land inside it.
        folder = os.environ.get("VARNELLO_DISK_TMPDIR") if on_disk else None
        self.path = tempfile.mkdtemp(prefix="varnello-safety-", dir=folder)
        case.addCleanup(shutil.rmtree, self.path, True)
        self.case = case

    def file(self, *parts):
        return os.path.join(self.path, "Library", *parts)

    def command(self, args, service):
        return [VARNELLO] + (["--service", service] if service else []) + list(args)

    def env(self):
        return dict(os.environ, VARNELLO_HOME=self.path)

    def run(self, *args, service=None, timeout=120, preexec_fn=None):
        done = subprocess.run(self.command(args, service), env=self.env(), capture_output=True, text=True, timeout=timeout,
                              preexec_fn=preexec_fn)
        self.case.assertGreaterEqual(done.returncode, 0, f"{args} died of signal {-done.returncode}: {done.stderr}")
        self.case.assertLess(done.returncode, 3, f"{args}: {done.stderr}")
        return done

    def start(self, *args, service=None):
        return subprocess.Popen(self.command(args, service), env=self.env(), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def found(self):
        return FOUND_LINE.findall(self.run("history").stdout)

    def pending(self):
        return PENDING_LINE.findall(self.run("pending").stdout)

    def temporary_files(self):
        names = []
        for folder in (self.file("model", "3", "blobs"), self.file("query_audio")):
            if os.path.isdir(folder):
                names += [n for n in os.listdir(folder) if re.fullmatch(r"\..+\.[A-Za-z0-9]{6}", n)]
        return names


class ProgramTest(unittest.TestCase):
    """The sample and a running service for each class of cases."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="varnello-safety-sample-")
        # The bundled tune cut to its first second: each recognition listens in real time.
        cls.sample = os.path.join(cls.folder, "sample.wav")
        with wave.open(os.path.join(SOURCE, "resources", "samples", "melody.wav")) as src:
            with wave.open(cls.sample, "wb") as out:
                out.setparams(src.getparams())
                out.writeframes(src.readframes(src.getframerate()))
        cls.service = Service()
        cls.dead = unanswered_address()

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        shutil.rmtree(cls.folder, True)

    def recognize(self, home, expect=0, service=None):
        done = home.run("recognize", self.sample, service=service or self.service.address)
        self.assertEqual(done.returncode, expect, done.stderr)
        return done


class DataSafetyTest(ProgramTest):

    def test_lost_or_damaged_preferences_keep_the_history(self):
        damages = {
            "removed": lambda path: os.remove(path),
            "emptied": lambda path: open(path, "w").close(),
            "cut short": lambda path: os.truncate(path, os.path.getsize(path) // 2),
        }
        for name, damage in damages.items():
            with self.subTest(name):
                home = Home(self)
                self.recognize(home)
                self.recognize(home)
                damage(home.file("Preferences", "Varnello.plist"))
                self.recognize(home)
                self.assertEqual(len(home.found()), 3)

    def test_a_search_whose_blob_cannot_be_read_shows_as_what_it_is(self):
        home = Home(self)
        self.recognize(home)
        self.recognize(home, expect=2, service=self.dead)
        (pending_id,) = [i for _, i in home.pending()]
        for blob in os.listdir(home.file("model", "3", "blobs")):
            os.truncate(home.file("model", "3", "blobs", blob), 0)
        for audio in os.listdir(home.file("query_audio")):
            os.truncate(home.file("query_audio", audio), 0)

        self.assertEqual([text for text, _ in home.found()], ["(result unreadable)"])
        self.assertEqual(home.pending(), [("Unsent Search (recording unreadable)", pending_id)])
        resend = home.run("resend", service=self.service.address)
        self.assertEqual(resend.returncode, 2)
        self.assertIn(f"cannot be sent (varnello pending --drop {pending_id}", resend.stderr)

        self.assertEqual(home.run("pending", "--drop", pending_id).returncode, 0)
        self.assertEqual(home.pending(), [])
        self.assertEqual(len(home.found()), 1)
        self.assertEqual(home.run("pending", "--drop", pending_id).returncode, 2, "no longer there")
        found_id = home.found()[0][1]
        self.assertEqual(home.run("pending", "--drop", found_id).returncode, 2, "a found search is no pending one")
        self.assertEqual(len(home.found()), 1)

    def test_a_pending_search_whose_recording_is_damaged_is_listed_unreadable_and_not_sent(self):
        base = Home(self)
        self.recognize(base, expect=2, service=self.dead)
        (pending_id,) = [i for _, i in base.pending()]

        def cut_inside_the_last_frame(data):
            return data[:-1]

        def zeroed(data):
            return bytes(len(data))

        def first_frame_longer_than_the_rest(data):
            return data[:80] + b"\xff\xff" + data[82:]

        for damage in (cut_inside_the_last_frame, zeroed, first_frame_longer_than_the_rest):
            with self.subTest(damage.__name__):
                home = Home(self)
                shutil.copytree(base.path, home.path, dirs_exist_ok=True)
                blob = home.file("model", "3", "blobs", pending_id)
                with open(blob, "rb") as f:
                    data = f.read()
                with open(blob, "wb") as f:
                    f.write(damage(data))
                self.assertEqual(home.pending(), [("Unsent Search (recording unreadable)", pending_id)])
                resend = home.run("resend", service=self.service.address)
                self.assertEqual(resend.returncode, 2, resend.stderr)
                self.assertIn(f"cannot be sent (varnello pending --drop {pending_id}", resend.stderr)
                self.assertEqual(home.pending(), [("Unsent Search (recording unreadable)", pending_id)], "kept until dropped")
        self.assertEqual(base.pending(), [("Unsent Search", pending_id)], "a whole recording is no damaged one")

    def test_the_launch_sweeps_a_credential_file_a_killed_write_left(self):
        home = Home(self)
        self.assertEqual(home.run("history").returncode, 0)
        folder = home.file("Application Support", "Credentials")
        os.makedirs(folder, exist_ok=True)
        left = os.path.join(folder, ".credentials.plist.Ab12Cd")
        with open(left, "wb") as f:
            f.write(b"half a token pair")
        os.chmod(left, 0o600)
        self.assertEqual(home.run("account", "status").returncode, 0)
        self.assertFalse(os.path.exists(left), "the launch sweeps what a killed write left")

    def test_an_analytics_upload_sends_the_sessions_of_earlier_runs_and_the_store_shrinks(self):
        home = Home(self)
        # Runs without the service: their sessions have no token, so nothing is sent before the
        # upload is asked for (against the service the count rule sends the oldest on its own).
        for _ in range(3):
            self.assertEqual(home.run("analytics", service=self.dead).returncode, 0)
        upload = home.run("analytics", "--upload", service=self.service.address)
        self.assertEqual(upload.returncode, 0, upload.stderr)
        earlier = re.findall(r"^session ([012]), no token: (\d+) event", upload.stdout, re.M)
        self.assertEqual(len(earlier), 3, upload.stdout)
        uploaded = int(re.search(r"uploaded (\d+) of", upload.stderr).group(1))
        sessions = "".join(line + "\n" for line in upload.stdout.splitlines() if line.startswith("session "))
        self.assertGreater(uploaded, sum(int(n) for _, n in earlier), sessions + upload.stderr)
        # The upload's own session stays until the next launch ends it; every earlier one is gone.
        left = re.findall(r"^session (\d+)", home.run("analytics").stdout, re.M)
        self.assertEqual([s for s in left if int(s) < 3], [], left)

    def test_a_read_only_home_lists_its_searches(self):
        home = Home(self)
        self.recognize(home)
        self.recognize(home, expect=2, service=self.dead)
        found, pending = home.found(), home.pending()
        self.assertEqual((len(found), len(pending)), (1, 1))
        subprocess.run(["chmod", "-R", "a+rX,a-w", home.path], check=True)
        self.addCleanup(subprocess.run, ["chmod", "-R", "u+w", home.path])
        reader = None
        if os.geteuid() == 0:
            # The superuser writes anywhere: read as nobody.
            def reader():
                os.setgroups([])
                os.setgid(65534)
                os.setuid(65534)

            if subprocess.run([VARNELLO, "--version"], preexec_fn=reader, capture_output=True).returncode != 0:
                self.skipTest("the program cannot be run as nobody here")
        for command, expected in (("history", found + pending), ("pending", pending)):
            done = home.run(command, preexec_fn=reader)
            self.assertEqual(done.returncode, 0, f"{command}: {done.stderr}")
            lines = FOUND_LINE.findall(done.stdout) + PENDING_LINE.findall(done.stdout)
            self.assertEqual(sorted(lines), sorted(expected), command)

    def test_a_file_size_limit_fails_writes_without_ending_the_program(self):
        home = Home(self)
        self.recognize(home)

        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

        for _ in range(2):
            home.run("recognize", self.sample, service=self.service.address, preexec_fn=limit)
        self.assertEqual(home.run("history", preexec_fn=limit).returncode, 0)
        self.assertGreaterEqual(len(home.found()), 1)
        # A failed search whose recording cannot be kept says so.
        failed = home.run("recognize", self.sample, service=self.dead, preexec_fn=limit)
        self.assertEqual(failed.returncode, 2)
        self.assertIn("the recording could not be kept", failed.stderr)
        self.assertEqual(home.pending(), [])

    def test_hostile_answers_end_with_an_error_in_bounded_memory(self):
        # Sanitizers keep shadow memory of their own: the bound holds for the plain build.
        bounded = not any(k in os.environ for k in ("ASAN_OPTIONS", "TSAN_OPTIONS"))
        for kind in ("huge", "endless", "redirect"):
            server = HostileServer(kind)
            self.addCleanup(server.stop)
            # The launch's update check and the search itself both meet the server in recognize;
            # the memory bound is checked on the page fetch.
            commands = {
                "page": (["page", "home", "--fetch", "--api-base", f"http://{server.address}/"], "larger than allowed", bounded),
                "recognize": (["--service", server.address, "recognize", self.sample], "too large", False),
            }
            for name, (args, says, measured) in commands.items():
                with self.subTest(f"{kind} answer to {name}"):
                    home = Home(self)
                    process = subprocess.Popen(home.command(args, None), env=home.env(), stdout=subprocess.DEVNULL,
                                               stderr=subprocess.PIPE, text=True)
                    started = time.monotonic()
                    error = process.stderr.read()
                    process.stderr.close()
                    _, status, usage = os.wait4(process.pid, 0)
                    process.returncode = os.waitstatus_to_exitcode(status)
                    self.assertLess(time.monotonic() - started, 60)
                    self.assertGreater(process.returncode, 0, error)
                    self.assertIn(says, error)
                    if measured:
                        self.assertLess(usage.ru_maxrss, 100 * 1024, "kilobytes of the largest resident size")

    def test_a_preview_that_cannot_play_ends_play_with_the_reason_in_bounded_time_and_memory(self):
        # Sanitizers keep shadow memory of their own: the bound holds for the plain build.
        bounded = not any(k in os.environ for k in ("ASAN_OPTIONS", "TSAN_OPTIONS"))
        with urllib.request.urlopen(f"http://{self.service.address}/preview/200001.mp3") as answer:
            sound = answer.read()
        hostile = HostilePreviewServer(sound)
        self.addCleanup(hostile.stop)

        def home_with_previews_at(address):
            """A home whose one found search has its preview at the address."""
            resources = os.path.join(self.folder, "resources-" + address.replace(":", "-"))
            shutil.copytree(os.path.join(SOURCE, "resources", "service"), resources, dirs_exist_ok=True)
            # Every answer of this service names the address: the history's sync may bring the
            # search back as the service tells it, with the catalogue's preview.
            for folder, _, names in os.walk(resources):
                for name in (n for n in names if n.endswith(".xml")):
                    path = os.path.join(folder, name)
                    with open(path) as f:
                        text = f.read()
                    if "http://{service}/preview/" in text:
                        with open(path, "w") as f:
                            f.write(text.replace("http://{service}/preview/", f"http://{address}/preview/"))
            service = Service("--resources", resources)
            self.addCleanup(service.stop)
            home = Home(self)
            self.recognize(home, service=service.address)
            return home, service

        at_hostile, service = home_with_previews_at(hostile.address)
        unanswered, _ = home_with_previews_at(self.dead)
        cases = {
            "unreachable": (unanswered, "could not be loaded"),
            "404": (at_hostile, "answered 404"),
            "500": (at_hostile, "answered 500"),
            "redirect to a file": (at_hostile, "could not be loaded: unsupported URL"),
            "huge header": (at_hostile, "could not be loaded: The answer is larger than allowed"),
            "many headers": (at_hostile, "could not be loaded: The answer is larger than allowed"),
            "gzip bomb": (at_hostile, "could not be loaded: The answer is larger than allowed"),
            "web page": (at_hostile, "missing a plug-in"),
            "drip": (at_hostile, "could not be loaded: The request timed out"),
            "endless stream": (at_hostile, "could not be loaded: The answer is larger than allowed"),
        }
        for kind, (home, says) in cases.items():
            with self.subTest(kind):
                hostile.kind = kind
                sound_file = os.path.join(home.path, "out.wav")
                process = subprocess.Popen(home.command(["--output-file", sound_file, "play"], service.address),
                                           env=home.env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                started = time.monotonic()
                # A play that never ends is ended here, and fails below.
                watchdog = threading.Timer(90, process.kill)
                watchdog.start()
                error = process.stderr.read()
                process.stderr.close()
                _, status, usage = os.wait4(process.pid, 0)
                watchdog.cancel()
                process.returncode = os.waitstatus_to_exitcode(status)
                self.assertLess(time.monotonic() - started, 60)
                self.assertEqual(process.returncode, 1, error)
                self.assertIn(says, error)
                self.assertIn("nothing could play", error)
                self.assertFalse(os.path.exists(sound_file), "no sound, no file")
                self.assertEqual(len(home.found()), 1, "the search stays")
                if bounded:
                    self.assertLess(usage.ru_maxrss, 150 * 1024, "kilobytes of the largest resident size")

    def test_a_kill_during_the_blob_write_leaves_no_pending_search_and_no_temporary_file(self):
        home = Home(self, on_disk=True)
        self.recognize(home)
        blobs = home.file("model", "3", "blobs")
        kills = 0
        for _ in range(20):
            process = home.start("recognize", self.sample, service=self.service.address)
            while process.poll() is None:
                if any(n.startswith(".") for n in os.listdir(blobs)):
                    process.send_signal(signal.SIGKILL)
                    kills += 1
                    break
            process.wait()
        self.assertGreater(kills, 0, "no run was caught inside its blob write")
        self.recognize(home)
        self.assertEqual(home.pending(), [], "a search that was found never turns pending")
        self.assertEqual(home.temporary_files(), [], "the launch sweeps what killed writes left")
        for text, _ in home.found():
            self.assertNotEqual(text, "(result unreadable)")


class DamagedFilesTest(ProgramTest):
    def test_damaged_files_crash_nothing_and_lose_no_other_search(self):
        base = Home(self)
        self.recognize(base)
        self.recognize(base)
        self.recognize(base, expect=2, service=self.dead)
        base.run("page", "home")
        found_ids = sorted(i for _, i in base.found())
        blobs = sorted(os.listdir(base.file("model", "3", "blobs")))
        pending_blob = base.pending()[0][1]
        store = ("model", "3", "SearchHistoryModel.SQLStore")
        files = {
            "the history store": store,
            "the history journal": ("model", "3", "SearchHistoryModel.SQLStore-journal"),
            "the bookmark store": ("model", "3", "BookModel.SQLStore"),
            "the migration log": ("MigrationModel.SQLStore",),
            "the preferences": ("Preferences", "Varnello.plist"),
            "a result blob": ("model", "3", "blobs", [b for b in blobs if b != pending_blob][0]),
            "an audio blob": ("model", "3", "blobs", pending_blob),
            "query audio": ("query_audio", sorted(os.listdir(base.file("query_audio")))[0]),
            "a cached page": ("vqpagemap", "current", "home.xml"),
        }

        def truncate(path):
            os.truncate(path, os.path.getsize(path) // 2)

        def zero(path):
            size = os.path.getsize(path)
            with open(path, "r+b") as f:
                f.write(bytes(size))

        def flip(path):
            with open(path, "r+b") as f:
                data = bytearray(f.read())
                for at in range(len(data) // 7, len(data), max(1, len(data) // 7)):
                    data[at] ^= 0x5A
                f.seek(0)
                f.write(data)

        def damaged_home(parts, damage):
            home = Home(self)
            shutil.copytree(base.path, home.path, dirs_exist_ok=True)
            path = home.file(*parts)
            if not os.path.exists(path):
                open(path, "wb").write(b"not a journal at all, " * 40)
            damage(path)
            for args, service in ((("recognize", self.sample), self.service.address), (("history",), None),
                                  (("pending",), None), (("resend",), self.service.address)):
                done = home.run(*args, service=service)
                if done.returncode != 0:
                    self.assertTrue(done.stderr.strip(), f"{args} failed without a word")
            if parts != store:
                listed = [i for _, i in home.found()]
                self.assertEqual([i for i in found_ids if i not in listed], [], "searches lost")

        cases = [(name, parts, damage) for name, parts in files.items() for damage in (truncate, zero, flip)]
        # Each case has a home of its own: they run side by side, and each reports as its own subtest.
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
            outcomes = [pool.submit(damaged_home, parts, damage) for _, parts, damage in cases]
        for (name, _, damage), outcome in zip(cases, outcomes):
            with self.subTest(f"{name}, {damage.__name__}"):
                outcome.result()

if __name__ == "__main__":
    VARNELLO, SERVICE, SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
