#!/usr/bin/env python3
"""scripts/web-serve as a static host: which copy it sends and what it lets the browser keep."""
import email.utils
import http.client
import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODULE = "lanternfall.0123abcdef.wasm"


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        files = {
            MODULE: b"plain module",
            MODULE + ".gz": b"gzip module",
            MODULE + ".br": b"brotli module",
            "index.html": b"plain page",
            "index.html.gz": b"gzip page",
            "icon-192.png": b"picture",
        }
        for name, body in files.items():
            with open(os.path.join(cls.folder.name, name), "wb") as f:
                f.write(body)
        cls.server = subprocess.Popen(
            [sys.executable, os.path.join(REPO, "scripts", "web-serve"), cls.folder.name, "--port", "0"],
            stdout=subprocess.PIPE,
            text=True,
        )
        line = cls.server.stdout.readline()
        cls.port = int(line.split("127.0.0.1:", 1)[1].split("/", 1)[0])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        cls.folder.cleanup()

    def get(self, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_the_best_accepted_copy_is_sent_with_its_encoding(self):
        cases = [
            # path, Accept-Encoding, body, Content-Encoding
            (f"/{MODULE}", "gzip, deflate, br", b"brotli module", "br"),
            (f"/{MODULE}", "gzip", b"gzip module", "gzip"),
            (f"/{MODULE}", "br;q=0, gzip", b"gzip module", "gzip"),
            (f"/{MODULE}", "", b"plain module", None),
            ("/", "br, gzip", b"gzip page", "gzip"),
            ("/icon-192.png", "br, gzip", b"picture", None),
        ]
        for path, accepted, body, coding in cases:
            with self.subTest(path=path, accepted=accepted):
                response, got = self.get(path, {"Accept-Encoding": accepted})
                self.assertEqual(response.status, 200)
                self.assertEqual(got, body)
                self.assertEqual(response.getheader("Content-Encoding"), coding)
                self.assertEqual(response.getheader("Content-Length"), str(len(body)))
        response, _ = self.get(f"/{MODULE}", {"Accept-Encoding": "br"})
        self.assertEqual(response.getheader("Content-Type"), "application/wasm")
        self.assertEqual(response.getheader("Vary"), "Accept-Encoding")

    def test_hashed_names_are_kept_for_a_year_and_the_page_is_checked_every_time(self):
        response, _ = self.get(f"/{MODULE}")
        self.assertIn("immutable", response.getheader("Cache-Control"))
        self.assertIn("max-age=31536000", response.getheader("Cache-Control"))
        for path in ("/", "/index.html", "/icon-192.png"):
            with self.subTest(path=path):
                response, _ = self.get(path)
                self.assertEqual(response.getheader("Cache-Control"), "no-cache")
        # A page the browser has is confirmed without its body, keeping the rules.
        since = email.utils.formatdate(usegmt=True)
        response, body = self.get("/", {"If-Modified-Since": since, "Accept-Encoding": "gzip"})
        self.assertEqual((response.status, body), (304, b""))
        self.assertEqual(response.getheader("Cache-Control"), "no-cache")

    def test_only_the_folders_files_are_served(self):
        for path in ("/missing.js", "/../serve_test.py", "/%2e%2e/etc/passwd"):
            with self.subTest(path=path):
                response, _ = self.get(path)
                self.assertEqual(response.status, 404)


if __name__ == "__main__":
    unittest.main()
