#!/usr/bin/env python3
"""The test HTTP server's answer options and the with-test-server wrapper."""

import http.client
import os
import socket
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.realpath(__file__))
WRAPPER = os.path.join(HERE, "..", "..", "tools", "with-test-server")
sys.path.insert(0, HERE)
import test_server  # noqa: E402

BODY = b"0123456789" * 100


class ServerOptions(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.scratch.name, "root")
        os.makedirs(os.path.join(self.root, "dir"))
        with open(os.path.join(self.root, "dir", "file.bin"), "wb") as f:
            f.write(BODY)
        with open(os.path.join(os.fsencode(self.root), b"\xa9\x7c.zip"), "wb") as f:  # Big5 "尚.zip"
            f.write(b"big5 name")
        with open(os.path.join(self.scratch.name, "secret"), "wb") as f:
            f.write(b"outside the root")
        self.server = test_server.start(self.root)

    def tearDown(self):
        test_server.stop(self.server)
        self.scratch.cleanup()

    def get(self, target, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=30)
        connection.request("GET", target, headers=headers or {})
        response = connection.getresponse()
        try:
            body = response.read()
        except http.client.IncompleteRead as cut:
            body = cut.partial
        connection.close()
        return response, body

    def test_answers(self):
        cases = [
            # target, status, body, Content-Length header
            ("/dir/file.bin", 200, BODY, str(len(BODY))),
            ("/dir/file.bin?rate=500&delay=20", 200, BODY, str(len(BODY))),
            ("/dir/file.bin?nolength=1", 200, BODY, None),
            ("/dir/file.bin?cut=5", 200, BODY[:5], str(len(BODY))),
            ("/dir/file.bin?status=500", 500, BODY, str(len(BODY))),
            ("/%A9%7C.zip", 200, b"big5 name", "9"),
            ("/dir/missing.bin", 404, None, None),
            ("/dir", 404, None, None),
            ("/../secret", 404, None, None),
            ("/dir/../../secret", 404, None, None),
        ]
        for target, status, body, length in cases:
            with self.subTest(target=target):
                response, received = self.get(target)
                self.assertEqual(response.status, status)
                if body is not None:
                    self.assertEqual(received, body)
                    self.assertEqual(response.getheader("Content-Length"), length)
                self.assertNotIn(b"outside the root", received)

    def test_ranges_follow_the_validators(self):
        whole, _ = self.get("/dir/file.bin")
        tag, date = whole.getheader("ETag"), whole.getheader("Last-Modified")
        self.assertRegex(tag, r'^"[0-9a-f]{16}"$')
        cases = [
            # headers, status, body, Content-Range
            ({"Range": "bytes=990-"}, 206, BODY[990:], "bytes 990-999/1000"),
            ({"Range": "bytes=990-", "If-Range": tag}, 206, BODY[990:], "bytes 990-999/1000"),
            ({"Range": "bytes=990-", "If-Range": date}, 206, BODY[990:], "bytes 990-999/1000"),
            ({"Range": "bytes=990-", "If-Range": '"other"'}, 200, BODY, None),
            ({"Range": "bytes=1000-"}, 416, b"", "bytes */1000"),
        ]
        for headers, status, body, content_range in cases:
            with self.subTest(headers=headers):
                response, received = self.get("/dir/file.bin", headers)
                self.assertEqual(response.status, status)
                self.assertEqual(received, body)
                self.assertEqual(response.getheader("Content-Range"), content_range)
        with open(os.path.join(self.root, "ranges.log")) as log:
            self.assertEqual(log.read().splitlines()[1], "/dir/file.bin bytes=990- -")

    def test_once_applies_faults_to_the_first_request_only(self):
        first, body = self.get("/dir/file.bin?cut=5&once=1")
        self.assertEqual(body, BODY[:5])
        second, body = self.get("/dir/file.bin?cut=5&once=1")
        self.assertEqual(body, BODY)

    def test_validators_option(self):
        for which, etag, dated in [("weak", True, False), ("date", False, True), ("none", False, False)]:
            with self.subTest(which=which):
                response, _ = self.get("/dir/file.bin?validators=" + which)
                self.assertEqual(response.getheader("ETag", "").startswith("W/"), etag)
                self.assertEqual(response.getheader("Last-Modified") is not None, dated)

    def test_stall_holds_the_connection_after_some_bytes(self):
        connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=1)
        connection.sendall(b"GET /dir/file.bin?stall=10 HTTP/1.1\r\nHost: x\r\n\r\n")
        received = b""
        with self.assertRaises(socket.timeout):
            while True:
                piece = connection.recv(4096)
                if not piece:
                    break
                received += piece
        connection.close()
        self.assertTrue(received.endswith(b"\r\n\r\n" + BODY[:10]))

    def test_redirect_names_the_target(self):
        response, _ = self.get("/anything?redirect=/dir/file.bin")
        self.assertEqual(response.status, 302)
        self.assertEqual(response.getheader("Location"), "/dir/file.bin")

    def test_request_lines_are_logged_in_order(self):
        self.get("/dir/file.bin?cut=1")
        self.get("/missing")
        with open(os.path.join(self.root, "requests.log")) as log:
            self.assertEqual(log.read().splitlines(),
                             ["GET /dir/file.bin?cut=1 HTTP/1.1", "GET /missing HTTP/1.1"])


CHILD = r"""
import os, sys, urllib.request
port = int(os.environ["KELVARIN_TEST_PORT"])
unix = os.environ["KELVARIN_TEST_ROOT_UNIX"]
print(port, unix, os.environ["KELVARIN_TEST_ROOT"], os.environ.get("http_proxy", "-"))
open(os.path.join(unix, "hello.txt"), "w").write("hello")
print(urllib.request.urlopen("http://127.0.0.1:%d/hello.txt" % port).read().decode())
sys.exit(3)
"""


class Wrapper(unittest.TestCase):
    def run_wrapped(self, root_args, cwd):
        env = dict(os.environ, http_proxy="http://192.0.2.1:9")
        result = subprocess.run([sys.executable, WRAPPER] + root_args + ["--", sys.executable, "-c", CHILD],
                                cwd=cwd, env=env, capture_output=True, text=True, timeout=60)
        port, unix, windows, proxy = result.stdout.split("\n")[0].split(" ")
        return result, int(port), unix, windows, proxy, result.stdout.split("\n")[1]

    def assert_stopped(self, port):
        with self.assertRaises(OSError):
            socket.create_connection(("127.0.0.1", port), timeout=5).close()

    def test_given_root_is_served_and_kept(self):
        with tempfile.TemporaryDirectory() as scratch:
            root = os.path.join(scratch, "served")
            result, port, unix, windows, proxy, fetched = self.run_wrapped([root], scratch)
            self.assertEqual(result.returncode, 3)
            self.assertEqual(unix, os.path.realpath(root))
            self.assertEqual(windows, "Z:" + os.path.realpath(root).replace("/", "\\"))
            self.assertEqual(proxy, "-")
            self.assertEqual(fetched, "hello")
            self.assertTrue(os.path.isfile(os.path.join(root, "hello.txt")))
            self.assert_stopped(port)

    def test_default_root_is_fresh_and_removed(self):
        with tempfile.TemporaryDirectory() as scratch:
            result, port, unix, _, _, fetched = self.run_wrapped([], scratch)
            self.assertEqual(result.returncode, 3)
            self.assertEqual(os.path.dirname(unix), os.path.realpath(os.path.join(HERE, "..", "..", "build")))
            self.assertEqual(fetched, "hello")
            self.assertFalse(os.path.exists(unix))
            self.assert_stopped(port)


if __name__ == "__main__":
    unittest.main()
