#!/usr/bin/env python3
"""The demo's catalogue service on 127.0.0.1: the test server, with package
downloads under /packages/ paced so that a person can watch the progress bar.

Usage: demo_service.py --root DIR --port-file FILE [--rate KB_PER_S] [--max-lifetime S]
It stops by itself after the maximum lifetime so that it never lingers.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "tests", "server"))
import test_server  # noqa: E402


class DemoHandler(test_server.Handler):
    def answer(self, send_body):
        # Package URLs carry no options (the wizard names the downloaded file
        # after the URL's last component), so the pace is added here.
        if self.path.startswith("/packages/") and "?" not in self.path:
            self.path += "?rate=%g" % self.server.package_rate
        super().answer(send_body)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--rate", type=float, default=192.0)
    parser.add_argument("--max-lifetime", type=float, default=900.0)
    args = parser.parse_args()

    server = test_server.TestServer(args.root)
    server.RequestHandlerClass = DemoHandler
    server.package_rate = args.rate
    test_server.serve_until_stopped(server, args.port_file, args.max_lifetime)

if __name__ == "__main__":
    main()
