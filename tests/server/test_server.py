#!/usr/bin/env python3
"""HTTP/1.1 server for the tests, bound to 127.0.0.1 only.

URL paths map to files under the root directory. Query options shape the
answer so that tests can reproduce slow, broken or failing services:

  rate=<KB per s>  paces the body (1 KB = 1024 bytes)
  nolength=1       omits Content-Length; the body ends with the connection
  cut=<bytes>      closes after that many body bytes, announcing the full length
  status=<code>    answers with that status (body: the file if any, else a page)
  delay=<ms>       waits before answering
  redirect=<path>  answers 302 with Location: <path> on this server
  stall=<bytes>    sends that many body bytes, then nothing (the connection
                   stays open) for up to STALL_SECONDS
  once=1           cut, stall and status apply to the first request of this
                   URL only; later ones are served plainly
  validators=<v>   what identifies the file: "both" (default: a strong ETag
                   from its content and Last-Modified), "weak" (a W/ ETag
                   only), "date" (Last-Modified only) or "none"

A file is served in part for "Range: bytes=N-" (206 with Content-Range, or
416 past its end) unless an If-Range names another version of it.

Every request line is appended to requests.log in the root, and the Range
and If-Range headers of each request to ranges.log ("-" when absent).

Standalone use: test_server.py --root DIR [--port-file FILE] [--max-lifetime S]
The server stops by itself after the maximum lifetime so that it never lingers.
"""

import argparse
import email.utils
import hashlib
import http.server
import os
import re
import socket
import sys
import threading
import time
import urllib.parse

DEFAULT_MAX_LIFETIME = 900.0
CHUNK = 16384
STALL_SECONDS = 20.0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KelvarinTestServer/1"

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def log_message(self, format, *args):  # quiet: requests.log is the record
        pass

    def answer(self, send_body):
        self.server.log_request_line(self.requestline)
        self.server.log_ranges("%s %s %s" % (self.path, self.headers.get("Range", "-"),
                                             self.headers.get("If-Range", "-")))
        target, _, query = self.path.partition("?")
        options = dict(urllib.parse.parse_qsl(query))

        delay = int(options.get("delay", 0))
        if delay > 0:
            time.sleep(delay / 1000.0)

        if "redirect" in options:
            self.send_response(302)
            self.send_header("Location", options["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return

        if options.get("once") == "1" and not self.server.first_request(self.path):
            for fault in ("cut", "stall", "status"):
                options.pop(fault, None)

        body = self.server.read_file(target)
        status = int(options["status"]) if "status" in options else (200 if body is not None else 404)
        if body is None:
            body = b"<html><body>%d</body></html>\r\n" % status
        if status in (204, 304) or status < 200:
            body = b""

        nolength = options.get("nolength") == "1"
        cut = int(options["cut"]) if "cut" in options else None
        stall = int(options["stall"]) if "stall" in options else None
        rate = float(options["rate"]) if "rate" in options else None

        validators = self.validators(body, target, options.get("validators", "both"))
        extra_headers = list(validators.items())
        if status == 200 and self.server.read_file(target) is not None:
            status, body, extra_headers = self.ranged(body, validators, extra_headers)

        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        for name, value in extra_headers:
            self.send_header(name, value)
        if nolength:
            self.send_header("Connection", "close")
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not send_body:
            return

        limit = len(body) if cut is None else min(cut, len(body))
        if stall is not None:
            self.send_paced(body[:min(stall, limit)], rate)
            self.wfile.flush()
            self.server.stalled.wait(STALL_SECONDS)
            self.close_connection = True
            return
        self.send_paced(body[:limit], rate)
        if nolength or limit < len(body):
            self.close_connection = True
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_WR)

    def validators(self, body, target, which):
        """The ETag and Last-Modified headers that identify this file."""
        headers = {}
        tag = '"%s"' % hashlib.sha1(body).hexdigest()[:16]
        if which == "both":
            headers["ETag"] = tag
        elif which == "weak":
            headers["ETag"] = "W/" + tag
        if which in ("both", "date"):
            stamp = self.server.file_time(target)
            headers["Last-Modified"] = email.utils.formatdate(stamp, usegmt=True)
        return headers

    def ranged(self, body, validators, headers):
        """Status, body and headers for a request that may ask for part of the file."""
        asked = self.headers.get("Range", "")
        match = re.fullmatch(r"bytes=(\d+)-", asked.strip())
        if not match:
            return 200, body, headers
        condition = self.headers.get("If-Range")
        if condition is not None and condition not in validators.values():
            return 200, body, headers  # the file changed: all of it
        first = int(match.group(1))
        if first >= len(body):
            return 416, b"", headers + [("Content-Range", "bytes */%d" % len(body))]
        span = "bytes %d-%d/%d" % (first, len(body) - 1, len(body))
        return 206, body[first:], headers + [("Content-Range", span)]

    def send_paced(self, data, rate):
        if not rate or rate <= 0:
            self.wfile.write(data)
            return
        bytes_per_second = rate * 1024.0
        step = max(1024, int(bytes_per_second / 20))
        start = time.monotonic()
        sent = 0
        while sent < len(data):
            piece = data[sent:sent + step]
            self.wfile.write(piece)
            self.wfile.flush()
            sent += len(piece)
            wait = start + sent / bytes_per_second - time.monotonic()
            if wait > 0:
                time.sleep(wait)


class TestServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.log_lock = threading.Lock()
        self.stalled = threading.Event()  # set when the server stops, to end stalls
        self.seen = set()
        os.makedirs(self.root, exist_ok=True)
        open(os.path.join(self.root, "requests.log"), "wb").close()
        open(os.path.join(self.root, "ranges.log"), "wb").close()
        super().__init__(("127.0.0.1", 0), Handler)

    @property
    def port(self):
        return self.server_address[1]

    def log_request_line(self, line):
        with self.log_lock:
            with open(os.path.join(self.root, "requests.log"), "a", encoding="latin-1") as log:
                log.write(line + "\n")

    def first_request(self, path):
        with self.log_lock:
            first = path not in self.seen
            self.seen.add(path)
            return first

    def log_ranges(self, line):
        with self.log_lock:
            with open(os.path.join(self.root, "ranges.log"), "a", encoding="latin-1") as log:
                log.write(line + "\n")

    def file_path(self, target):
        """The path of the file that the URL path names, or None."""
        relative = urllib.parse.unquote_to_bytes(target.encode("latin-1")).lstrip(b"/")
        root = os.fsencode(self.root)
        path = os.path.realpath(os.path.join(root, relative))
        if not path.startswith(root + b"/") or not os.path.isfile(path):
            return None
        return path

    def read_file(self, target):
        """Contents of the file that the URL path names, or None."""
        path = self.file_path(target)
        if path is None:
            return None
        with open(path, "rb") as f:
            return f.read()

    def file_time(self, target):
        path = self.file_path(target)
        return os.path.getmtime(path) if path else time.time()

    def shutdown(self):
        self.stalled.set()
        super().shutdown()

    def handle_error(self, request, client_address):
        # A client that gives up mid-answer is part of what the tests do.
        error = sys.exc_info()[1]
        if not isinstance(error, (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def start(root, max_lifetime=DEFAULT_MAX_LIFETIME):
    """Starts a server in background threads; returns it. Stop with stop()."""
    server = TestServer(root)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    timer = threading.Timer(max_lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    server.lifetime_timer = timer
    return server


def stop(server):
    server.lifetime_timer.cancel()
    server.shutdown()
    server.server_close()


def windows_path(unix_path):
    """The path as Wine's Z: drive shows it."""
    return "Z:" + unix_path.replace("/", "\\")


def serve_until_stopped(server, port_file, max_lifetime):
    """Serves in this thread until interrupted or the lifetime is over, after
    announcing the port in port_file (written whole, then renamed)."""
    if port_file:
        with open(port_file + ".tmp", "w") as f:
            f.write("%d\n" % server.port)
        os.replace(port_file + ".tmp", port_file)
    timer = threading.Timer(max_lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file")
    parser.add_argument("--max-lifetime", type=float, default=DEFAULT_MAX_LIFETIME)
    args = parser.parse_args()

    server = TestServer(args.root)
    print("serving %s on http://127.0.0.1:%d/" % (server.root, server.port), flush=True)
    serve_until_stopped(server, args.port_file, args.max_lifetime)


if __name__ == "__main__":
    main()
