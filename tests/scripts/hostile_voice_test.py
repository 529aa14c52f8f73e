#!/usr/bin/env python3
"""Voice queries against hostile voice platforms on loopback, through the programs: a WebSocket
server that breaks the framing rules, pings for ever or floods partial transcripts, and an HTTP
server whose gzipped answer is sound, corrupt or a bomb. Every run ends within its limit with a
clear message and the exit code the README gives, in bounded memory.

hostile_voice_test.py SDK_QUERY VARNELLO VARNELLO_SERVICE SOURCE_DIR [TEST CASE...]
"""
import base64
import gzip
import hashlib
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import wave
import zlib

SDK_QUERY = VARNELLO = SERVICE = SOURCE = None
# The client's largest resident size, in kilobytes; sanitizers keep shadow memory of their own.
MEMORY_LIMIT_KB = 150 * 1024
BOUNDED = not any(k in os.environ for k in ("ASAN_OPTIONS", "TSAN_OPTIONS"))
# Sanitized programs start and run several times slower: their limits stretch by this much.
SLOWDOWN = 1 if BOUNDED else 3
# A run that passes this has hung: it is killed and the case fails.
HANG_SECONDS = 150
PARTIAL = json.dumps({"Format": "QuilloVoiceQueryPartialTranscript", "FormatVersion": "1.0",
                      "PartialTranscript": "what is the weather", "DurationMS": 300, "Done": False,
                      "SafeToStopAudio": False}).encode()
ANSWER = json.dumps({"Format": "QuilloServer", "Status": "OK", "AllResults": [
    {"CommandKind": "InformationCommand", "WrittenResponse": "Sunny, 21 degrees",
     "SpokenResponse": "It is sunny."}]}, separators=(",", ":")).encode()


def frame(opcode, payload, masked=False):
    head = bytes([0x80 | opcode])
    size = len(payload)
    bit = 0x80 if masked else 0
    if size < 126:
        head += bytes([bit | size])
    elif size < 65536:
        head += bytes([bit | 126]) + size.to_bytes(2, "big")
    else:
        head += bytes([bit | 127]) + size.to_bytes(8, "big")
    if not masked:
        return head + payload
    key = b"\x01\x02\x03\x04"
    return head + key + bytes(b ^ key[i % 4] for i, b in enumerate(payload))


def read_frame(conn):
    """One client frame's payload, or None when the client is gone."""
    def exactly(n):
        data = b""
        while len(data) < n:
            piece = conn.recv(n - len(data))
            if not piece:
                raise ConnectionError
            data += piece
        return data
    try:
        first, second = exactly(2)
        size = second & 0x7F
        if size == 126:
            size = int.from_bytes(exactly(2), "big")
        elif size == 127:
            size = int.from_bytes(exactly(8), "big")
        key = exactly(4) if second & 0x80 else b"\0\0\0\0"
        payload = exactly(size)
        return first & 0x0F, bytes(b ^ key[i % 4] for i, b in enumerate(payload))
    except (ConnectionError, OSError):
        return None


class HostileWebSocketServer:
    """Upgrades, passes the client's version and signature, then behaves as the kind says and never
    closes the connection itself."""

    def __init__(self, kind):
        self.kind = kind
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.address = "127.0.0.1:%d" % self.listener.getsockname()[1]
        self.stopping = threading.Event()
        self.connections = []
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while not self.stopping.is_set():
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(conn)
            threading.Thread(target=self.serve, args=(conn,), daemon=True).start()

    def serve(self, conn):
        try:
            head = b""
            while b"\r\n\r\n" not in head:
                piece = conn.recv(4096)
                if not piece:
                    return
                head += piece
            key = next(line.split(b":", 1)[1].strip() for line in head.split(b"\r\n")
                       if line.lower().startswith(b"sec-websocket-key:"))
            accept = base64.b64encode(hashlib.sha1(key + b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11").digest())
            conn.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
            read_frame(conn)  # the version
            conn.sendall(frame(1, b'{"status":"ok","nonce":"n0nce"}'))
            read_frame(conn)  # the signature
            conn.sendall(frame(1, b'{"status":"ok"}'))
            # The client's audio and closing frames are read and dropped from here on.
            threading.Thread(target=lambda: [None for _ in iter(lambda: read_frame(conn), None)], daemon=True).start()
            self.misbehave(conn)
        except OSError:
            pass

    def misbehave(self, conn):
        kind = self.kind
        if kind == "reserved opcode":
            conn.sendall(frame(3, b"x"))
        elif kind == "masked frame":
            conn.sendall(frame(1, PARTIAL, masked=True))
        elif kind == "garbage close":
            conn.sendall(frame(8, b"\x03\xe8\xff\xfe\xfd"))
        elif kind == "invalid utf-8":
            conn.sendall(frame(1, b"\xff\xfe\xfd"))
        elif kind == "endless pings":
            while not self.stopping.is_set():
                conn.sendall(frame(9, b"p"))
                time.sleep(0.01)
        elif kind == "endless partials":
            message = frame(1, PARTIAL)
            while not self.stopping.is_set():
                conn.sendall(message * 64)
        elif kind == "steady partials":
            while not self.stopping.wait(0.05):
                conn.sendall(frame(1, PARTIAL))
        self.stopping.wait()

    def stop(self):
        self.stopping.set()
        self.listener.close()
        for conn in self.connections:
            conn.close()


class HostileHttpServer:
    """Answers a chunked voice query with a done partial transcript and one answer object in
    count framing, announced as gzip: sound, corrupt, or a bomb."""

    def __init__(self, kind):
        if kind == "sound gzip":
            body = gzip.compress(ANSWER)
        elif kind == "corrupt gzip":
            body = gzip.compress(ANSWER)[:12] + b"\0" * 40
        else:  # a bomb: 256 MB of spaces
            packer = zlib.compressobj(9, zlib.DEFLATED, 31)
            block = b" " * (1 << 20)
            body = b"".join(packer.compress(block) for _ in range(256)) + packer.flush()
        done = PARTIAL.replace(b'"Done": false', b'"Done": true')
        self.answer = b"".join(b"\n%d\n" % len(o) + o for o in (done, body))
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.address = "127.0.0.1:%d" % self.listener.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.serve, args=(conn,), daemon=True).start()

    def serve(self, conn):
        try:
            conn.settimeout(30)
            data = b""
            while not data.endswith(b"0\r\n\r\n"):  # the end of the chunked upload
                piece = conn.recv(65536)
                if not piece:
                    break
                data += piece[-16:] if len(data) > 16 else piece
                data = data[-16:]
            head = (b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                    b"Quillo-Response-Content-Encoding: gzip\r\nConnection: close\r\n\r\n")
            conn.sendall(head + b"%x\r\n" % len(self.answer) + self.answer + b"\r\n0\r\n\r\n")
            conn.close()
        except OSError:
            pass

    def stop(self):
        self.listener.close()


class HostileVoiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="varnello-hostile-voice-")
        # The first second of the speech sample: queries stream in real time.
        cls.sample = os.path.join(cls.folder, "speech.wav")
        with wave.open(os.path.join(SOURCE, "tests", "fixtures", "audio", "speech.wav")) as src:
            with wave.open(cls.sample, "wb") as out:
                out.setparams(src.getparams())
                out.writeframes(src.readframes(src.getframerate()))
        with open(os.path.join(SOURCE, "resources", "service", "quillo", "clients.json")) as clients:
            cls.key = json.load(clients)["clients"][0]["key"]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, True)

    def run_program(self, command, limit):
        """Runs the program; answers (exit code, stdout, stderr, seconds, kilobytes of its largest
        resident size). A run past HANG_SECONDS is killed."""
        home = tempfile.mkdtemp(prefix="home-", dir=self.folder)
        env = dict(os.environ, VARNELLO_HOME=home, QUILLO_CLIENT_ID="varnello-local", QUILLO_CLIENT_KEY=self.key)
        started = time.monotonic()
        process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        killer = threading.Timer(HANG_SECONDS, process.kill)
        killer.start()
        output = {}
        def read(name, stream):
            with stream:
                output[name] = stream.read()
        readers = [threading.Thread(target=read, args=pair) for pair in (("out", process.stdout), ("err", process.stderr))]
        for reader in readers:
            reader.start()
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.monotonic() - started
        killer.cancel()
        for reader in readers:
            reader.join()
        process.returncode = os.waitstatus_to_exitcode(status)
        err = output["err"].decode(errors="replace")
        self.assertLess(seconds, limit * SLOWDOWN, "still running; it said: " + err[-2000:])
        if BOUNDED:
            self.assertLess(usage.ru_maxrss, MEMORY_LIMIT_KB, "kilobytes of the largest resident size")
        return process.returncode, output["out"].decode(errors="replace"), err

    def test_a_broken_or_endless_websocket_answer_ends_the_query_with_an_error(self):
        # The limits: a protocol error ends the query at once, while the audio still streams; a
        # server that never finishes is cut off by the inactivity time-out or, when it keeps talking,
        # by the answer's own time-out, and a flood of partial transcripts by the cap on its size
        # or, where the program reads slower than the flood comes (sanitized), by the time limit.
        # What each program says of it:
        broken = {"sdk-query": ["VQWebSocketFileStreamerErrorDomain 3: Invalid response"],
                  "ask": ["A malformed response was received from the server"]}
        silent = {"sdk-query": ["VQWebSocketFileStreamerErrorDomain 5: Timed out"],
                  "ask": ["The network connection timed out"]}
        either = {name: broken[name] + silent[name] for name in broken}
        # Where the flood outlasts the program's own wait for an answer (sanitized), ask says so.
        either["ask"] = either["ask"] + ["varnello: no answer from ws://"]
        cases = [
            ("reserved opcode", 8, broken),
            ("masked frame", 8, broken),
            ("garbage close", 8, broken),
            ("invalid utf-8", 8, broken),
            ("endless pings", 60, silent),
            ("endless partials", 60, either),
            ("steady partials", 60, silent),
        ]
        for kind, limit, says in cases:
            server = HostileWebSocketServer(kind)
            self.addCleanup(server.stop)
            programs = {
                "sdk-query": [SDK_QUERY, "--service", server.address, "voice", self.sample],
                "ask": [VARNELLO, "--service", server.address, "ask", self.sample, "--ws",
                        "--speech-wav", os.path.join(self.folder, "answer.wav")],
            }
            for name, command in programs.items():
                with self.subTest(kind=kind, program=name):
                    code, _, err = self.run_program(command, limit)
                    self.assertEqual(code, 2, err[-2000:])
                    self.assertTrue(any(text in err for text in says[name]), f"none of {says[name]} in {err[-2000:]}")

    def test_a_gzipped_http_answer_is_printed_inflated_and_a_broken_one_fails(self):
        cases = [
            ("sound gzip", 0, '"WrittenResponse":"Sunny, 21 degrees"', ""),
            ("corrupt gzip", 2, "", "corrupt or too large"),
            ("gzip bomb", 2, "", "corrupt or too large"),
        ]
        for kind, expected, prints, says in cases:
            server = HostileHttpServer(kind)
            self.addCleanup(server.stop)
            with self.subTest(kind=kind):
                code, out, err = self.run_program([SDK_QUERY, "--service", server.address, "voice", self.sample, "--http"], 30)
                self.assertEqual(code, expected, err)
                self.assertIn(prints, out)
                self.assertIn(says, err)
                self.assertNotIn("\x1f\x8b", out)


if __name__ == "__main__":
    SDK_QUERY, VARNELLO, SERVICE, SOURCE = sys.argv[1:5]
    unittest.main(argv=[sys.argv[0]] + sys.argv[5:], verbosity=2)
