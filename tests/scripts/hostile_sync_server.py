#!/usr/bin/env python3
"""A sync server on 127.0.0.1 that answers every sync request badly, one way per run.

hostile_sync_server.py MODE PORT_FILE: listens on a free port, writes it to PORT_FILE, and
answers "/v2/" requests in MODE until killed:
  checksum  status up to date with a checksum that never matches
  huge      each batch 12,000 actions, whatever length was asked
  endless   a diff announcing 1,000,000,000 changes
  short     a diff announcing 20 changes, batches without any
  deep      a batch of 200,000 nested elements
  revision  never up to date: every diff rewinds to the same first revision, whose changes the
            checksum never covers
  error500  HTTP 500 for everything
"""
import http.server
import sys
import urllib.parse

MODE = sys.argv[1]


def document(element, attributes, children=""):
    inner = f"<{element} {attributes}>{children}</{element}>" if children else f"<{element} {attributes}/>"
    return f'<?xml version="1.0" encoding="UTF-8"?><corvane>{inner}</corvane>'


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        self.rfile.read(length)
        self.reply()

    def do_GET(self):
        self.reply()

    def reply(self):
        query = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
        method = query.get("method", [""])[0]
        if MODE == "error500":
            return self.answer(500, "<html>Internal Server Error</html>")
        if method == "getUserDataStatus":
            if MODE == "checksum":
                return self.answer(200, document("get_user_data_status", 'success="true" upToDate="true" checksum="12345"'))
            return self.answer(200, document("get_user_data_status", 'success="true" upToDate="false" checksum="0"'))
        if method == "getUserDataDiff":
            count = {"endless": "1000000000", "short": "20"}.get(MODE, "100")
            token = "{&quot;r&quot;:1}" if MODE == "revision" else "{&quot;r&quot;:7}"
            return self.answer(200, document("get_user_data_diff", f'success="true" numChanges="{count}" revisionToken="{token}"'))
        if method == "getUserData":
            if MODE == "deep":
                depth = 200000
                return self.answer(200, document("get_user_data", 'success="true" checksum="0"',
                                                 "<actions>" + "<a>" * depth + "</a>" * depth + "</actions>"))
            actions = ""
            if MODE in ("huge", "revision"):
                asked = int(query.get("length", ["100"])[0]) if MODE == "revision" else 12000
                actions = "".join(f'<action type="add" id="H{n:06d}"><content version="1"/></action>' for n in range(asked))
            return self.answer(200, document("get_user_data", 'success="true" checksum="0"', f"<actions>{actions}</actions>"))
        if method == "setUserData":
            return self.answer(200, document("set_user_data", 'success="false" error="out_of_date"'))
        return self.answer(404, "")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[2], "w") as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
