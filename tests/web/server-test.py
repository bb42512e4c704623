#!/usr/bin/env python3
"""The served folder's tools: tools/web/listing.py's listing, digests and compressed copies, and
tools/web/serve.py as a client meets it (what it refuses, what it sends for which
Accept-Encoding, 304s, keep-alive, a burst of connections). On a small folder made here, and on
the built one when it is named.

    server-test.py [SITE_FOLDER]
"""
import base64
import gzip
import hashlib
import http.client
import json
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web")
LISTING = os.path.join(TOOLS, "listing.py")
SERVE = os.path.join(TOOLS, "serve.py")
BUILT_SITE = sys.argv.pop(1) if len(sys.argv) > 1 else None

try:
    import brotli
except ImportError:
    brotli = None

SCRIPT = b"".join(b"function step%d(x) { return x * %d + 1; }\n" % (i, i) for i in range(400))
PAGE = b"""<!doctype html>
<link rel="manifest" href="app.webmanifest">
<!-- preload -->
<!-- /preload -->
<script src="app.js"></script>
"""
SECRET = b"not for the web\n"


def make_site(top):
    """A small site: a page, a script and a manifest that compress, pictures that do not, a folder
    with a page and one without."""
    site = os.path.join(top, "site")
    os.makedirs(os.path.join(site, "game"))
    os.makedirs(os.path.join(site, "folder"))
    files = {
        "index.html": PAGE,
        "app.js": SCRIPT,
        "app.wasm": bytes(range(256)) * 64,
        "app.webmanifest": json.dumps({"icons": [{"src": "icon.png", "sizes": "256x256"}]}).encode(),
        "pic.png": os.urandom(3000),
        "icon.png": os.urandom(500),
        "game/index.html": b"<!doctype html><p>the game's own page\n",
        "folder/inside.txt": b"a file in a folder without a page\n",
    }
    for name, data in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    return site


def listing(folder, *arguments):
    subprocess.run([sys.executable, LISTING, folder, *arguments], check=True)
    with open(os.path.join(folder, "files.json")) as f:
        return json.load(f)


def sri(data):
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def decoded(body, encoding):
    if encoding == "gzip":
        return gzip.decompress(body)
    if encoding == "br":
        return brotli.decompress(body)
    return body


class Served(unittest.TestCase):
    """serve.py on the small site, with what must never be served beside it."""

    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="glumpo-serve-")
        cls.site = make_site(cls.top)
        listing(cls.site, "--stage", "pic.png,icon.png")
        with open(os.path.join(cls.top, "secret.txt"), "wb") as f:
            f.write(SECRET)
        os.makedirs(os.path.join(cls.top, "elsewhere"))
        shutil.copy(os.path.join(cls.top, "secret.txt"), os.path.join(cls.top, "elsewhere"))
        os.symlink(os.path.join(cls.top, "secret.txt"), os.path.join(cls.site, "outside-file"))
        os.symlink(os.path.join(cls.top, "elsewhere"), os.path.join(cls.site, "outside-folder"))
        os.symlink("app.js", os.path.join(cls.site, "inside-link.js"))
        os.mkfifo(os.path.join(cls.site, "fifo"))
        cls.server = subprocess.Popen([sys.executable, SERVE, cls.site, "--port", "0", "--quiet"],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = cls.server.stdout.readline().decode()
        cls.port = int(re.search(r"http://127\.0\.0\.1:(\d+)/", line).group(1))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        _, errors = cls.server.communicate(timeout=10)
        shutil.rmtree(cls.top)
        # Whatever a client sent, the server never wrote a traceback or an error of its own.
        if errors.strip():
            raise AssertionError("serve.py wrote on stderr:\n" + errors.decode(errors="replace"))

    def connect(self):
        s = socket.create_connection(("127.0.0.1", self.port), timeout=10)
        self.addCleanup(s.close)
        return s

    def ask(self, target, headers=(), method="GET", sock=None):
        """One request exactly as written (http.client would mend a bad target); the answer."""
        s = sock or self.connect()
        lines = ["%s %s HTTP/1.1" % (method, target), "Host: 127.0.0.1"]
        lines += ["%s: %s" % h for h in headers]
        s.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))
        response = http.client.HTTPResponse(s, method=method)
        response.begin()
        response.body = response.read()
        return response

    def test_refusals(self):
        cases = [
            # a symbolic link out of the site, to a file and to a folder
            ("/outside-file", 403),
            ("/outside-folder/", 403),
            ("/outside-folder/secret.txt", 403),
            # no folder is listed; a folder's address without its slash is sent to the slash
            ("/folder/", 403),
            ("/folder", 301),
            # bad paths
            ("/%00", 400),
            ("/index.html%00.png", 400),
            ("/%zz", 400),
            ("/app.js%", 400),
            ("/%C3%28", 400),
            ("index.html", 400),
            ("*", 400),
            ("/../secret.txt", 400),
            ("/folder/../../secret.txt", 400),
            ("/%2e%2e/secret.txt", 400),
            # not a regular file: refused at once, never waited on
            ("/fifo", 403),
            ("/missing.js", 404),
            ("/app.js/", 404),
        ]
        for target, status in cases:
            with self.subTest(target=target):
                r = self.ask(target)
                self.assertEqual(r.status, status)
                self.assertNotIn(SECRET, r.body)
                self.assertNotIn(b"inside.txt", r.body)
                self.assertEqual(int(r.getheader("Content-Length")), len(r.body))
        self.assertEqual(self.ask("/folder").getheader("Location"), "/folder/")

    def test_what_is_served(self):
        cases = [
            ("/", read(os.path.join(self.site, "index.html"))),
            ("/game/", b"<!doctype html><p>the game's own page\n"),
            ("/folder/inside.txt", b"a file in a folder without a page\n"),
            ("/inside-link.js", SCRIPT),  # a link that stays inside the site is followed
            ("/app.js?v=2", SCRIPT),
            ("/%61pp.js", SCRIPT),
        ]
        for target, body in cases:
            with self.subTest(target=target):
                r = self.ask(target)
                self.assertEqual((r.status, r.body), (200, body))
        self.assertEqual(self.ask("/game").getheader("Location"), "/game/")
        self.assertEqual(self.ask("/app.wasm").getheader("Content-Type"), "application/wasm")

    def test_precompressed_answers(self):
        best = "br" if brotli else "gzip"
        cases = [
            (None, None),
            ("gzip", "gzip"),
            ("gzip, deflate, br, zstd", best),
            ("br", best if brotli else None),
            ("br;q=0.5, gzip", "gzip"),
            ("gzip;q=0", None),
            ("gzip;q=0, *", best),
            ("*", best),
            ("identity", None),
            ("deflate", None),
        ]
        for name in ("app.js", "app.wasm", "index.html"):
            plain = read(os.path.join(self.site, name))
            for accept, encoding in cases:
                with self.subTest(name=name, accept=accept):
                    r = self.ask("/" + name, [("Accept-Encoding", accept)] if accept else [])
                    self.assertEqual(r.status, 200)
                    self.assertEqual(r.getheader("Content-Encoding"), encoding)
                    self.assertEqual(r.getheader("Vary"), "Accept-Encoding")
                    self.assertEqual(int(r.getheader("Content-Length")), len(r.body))
                    self.assertEqual(decoded(r.body, encoding), plain)
                    if encoding:
                        self.assertLess(len(r.body), len(plain))
                        suffix = {"gzip": ".gz", "br": ".br"}[encoding]
                        self.assertEqual(r.body, read(os.path.join(self.site, name + suffix)))
        # A picture has no copies: sent as it is, with no Vary.
        r = self.ask("/pic.png", [("Accept-Encoding", "gzip, br")])
        self.assertEqual((r.getheader("Content-Encoding"), r.getheader("Vary")), (None, None))
        self.assertEqual(r.body, read(os.path.join(self.site, "pic.png")))

    def test_conditional_requests(self):
        gz = [("Accept-Encoding", "gzip")]
        first = self.ask("/app.js", gz)
        plain = self.ask("/app.js")
        etag, modified = first.getheader("ETag"), first.getheader("Last-Modified")
        self.assertNotEqual(etag, plain.getheader("ETag"), "each representation has its own ETag")
        cases = [
            (gz + [("If-None-Match", etag)], 304),
            (gz + [("If-None-Match", "W/" + etag)], 304),
            (gz + [("If-None-Match", '"other", ' + etag)], 304),
            (gz + [("If-None-Match", "*")], 304),
            ([("If-None-Match", etag)], 200),  # that ETag is the gzip copy's, not the plain file's
            (gz + [("If-None-Match", '"other"')], 200),
            (gz + [("If-Modified-Since", modified)], 304),
            (gz + [("If-Modified-Since", "Thu, 01 Jan 1970 00:00:00 GMT")], 200),
            (gz + [("If-Modified-Since", "not a date")], 200),
            # If-None-Match decides when both are given
            (gz + [("If-None-Match", '"other"'), ("If-Modified-Since", modified)], 200),
        ]
        for headers, status in cases:
            with self.subTest(headers=headers):
                r = self.ask("/app.js", headers)
                self.assertEqual(r.status, status)
                if status == 304:
                    self.assertEqual(r.body, b"")
                    self.assertEqual((r.getheader("ETag"), r.getheader("Vary")), (etag, "Accept-Encoding"))
                else:
                    self.assertEqual(decoded(r.body, r.getheader("Content-Encoding")), SCRIPT)
        head = self.ask("/app.js", gz, method="HEAD")
        self.assertEqual(head.body, b"")
        for header in ("Content-Length", "Content-Encoding", "ETag", "Content-Type", "Vary"):
            self.assertEqual(head.getheader(header), first.getheader(header), header)

    def test_one_connection_for_many_requests(self):
        s = self.connect()
        gz = [("Accept-Encoding", "gzip, br")]
        answers = [
            self.ask("/", gz, sock=s),
            self.ask("/app.js", gz, sock=s),
            self.ask("/missing.js", sock=s),
            self.ask("/outside-file", sock=s),
            self.ask("/folder", sock=s),
            self.ask("/app.wasm", gz, method="HEAD", sock=s),
        ]
        answers.append(self.ask("/app.js", gz + [("If-None-Match", answers[1].getheader("ETag"))], sock=s))
        answers.append(self.ask("/pic.png", sock=s))
        self.assertEqual([r.status for r in answers], [200, 200, 404, 403, 301, 200, 304, 200])
        self.assertFalse(any(r.will_close for r in answers))
        self.assertEqual(answers[-1].body, read(os.path.join(self.site, "pic.png")))
        # A bad request line ends its connection, after a 400.
        r = self.ask("/%00", sock=s)
        self.assertEqual((r.status, r.will_close), (400, True))
        self.assertEqual(s.recv(1), b"")

    def test_a_burst_of_200_connections(self):
        # The server stopped: the 200 connections can only wait in its listen queue.
        self.server.send_signal(signal.SIGSTOP)
        sockets = []
        try:
            for _ in range(200):
                s = socket.socket()
                s.setblocking(False)
                s.connect_ex(("127.0.0.1", self.port))
                sockets.append(s)
            waiting = set(sockets)
            for _ in range(50):
                _, writable, _ = select.select([], list(waiting), [], 0.2)
                waiting -= {s for s in writable if s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0}
                if not waiting:
                    break
            self.assertEqual(len(waiting), 0, "connections the listen queue did not take")
        finally:
            self.server.send_signal(signal.SIGCONT)
        for s in sockets:
            s.setblocking(True)
            s.settimeout(20)
            s.sendall(b"GET /app.js HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
        for s in sockets:
            with s:
                response = http.client.HTTPResponse(s, method="GET")
                response.begin()
                self.assertEqual((response.status, response.read()), (200, SCRIPT))


class Listing(unittest.TestCase):
    """listing.py: the digests, the copies beside the files, the hints."""

    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="glumpo-listing-")
        self.addCleanup(shutil.rmtree, self.top)

    def test_digests_and_copies(self):
        site = make_site(self.top)
        listed = listing(site, "--stage", "pic.png,icon.png")
        check_listing(self, site, listed)
        self.assertEqual(set(listed["files"]), {
            "index.html", "app.js", "app.wasm", "app.webmanifest", "pic.png", "icon.png",
            "game/index.html", "folder/inside.txt"})
        for name in ("app.js", "app.wasm", "index.html", "files.json"):
            self.assertTrue(os.path.isfile(os.path.join(site, name + ".gz")), name)
            self.assertEqual(os.path.isfile(os.path.join(site, name + ".br")), bool(brotli), name)
        for name in ("pic.png", "icon.png"):
            self.assertFalse(os.path.exists(os.path.join(site, name + ".gz")), name)

    def test_the_same_files_give_the_same_bytes(self):
        a = make_site(os.path.join(self.top, "a"))
        b = os.path.join(self.top, "b")
        shutil.copytree(a, b)
        listing(a, "--stage", "pic.png")
        listing(b, "--stage", "pic.png")
        names = sorted(n for n in os.listdir(a) if os.path.isfile(os.path.join(a, n)))
        self.assertIn("app.js.gz", names)
        for name in names:
            self.assertEqual(read(os.path.join(a, name)), read(os.path.join(b, name)), name)
        self.assertEqual(read(os.path.join(a, "app.js.gz"))[4:8], b"\0\0\0\0", "no time in the gzip header")

    def test_no_copy_outlives_its_file(self):
        site = make_site(self.top)
        listing(site)
        changed = SCRIPT.replace(b"return", b"return -")
        with open(os.path.join(site, "app.js"), "wb") as f:
            f.write(changed)
        with open(os.path.join(site, "app.wasm"), "wb") as f:
            f.write(b"\0")  # nothing to gain from compressing it any more
        check_listing(self, site, listing(site))
        self.assertEqual(gzip.decompress(read(os.path.join(site, "app.js.gz"))), changed)
        self.assertEqual([n for n in os.listdir(site) if n.startswith("app.wasm")], ["app.wasm"])

    def test_the_manifest_icons_are_not_hinted(self):
        site = make_site(self.top)
        listing(site, "--stage", "pic.png,icon.png")
        block = read(os.path.join(site, "index.html")).decode()
        hinted = re.findall(r'<link rel="preload" href="([^"]+)"', block)
        self.assertEqual(hinted, ["app.js", "app.wasm", "files.json", "pic.png"])


def check_listing(test, site, listed):
    """The listing names every file but the copies, with its length and digest; every copy holds
    its file's bytes."""
    names = set(listed["files"])
    test.assertEqual(set(listed["integrity"]), names)
    test.assertFalse([n for n in names if n.endswith((".gz", ".br"))])
    test.assertFalse([n for stage in listed["stages"] for n in stage if n not in names])
    for name in names:
        data = read(os.path.join(site, name))
        test.assertEqual(listed["files"][name], len(data), name)
        test.assertEqual(listed["integrity"][name], sri(data), name)
    for top, _, files in os.walk(site):
        for copy in files:
            plain, suffix = os.path.splitext(os.path.join(top, copy))
            if suffix in (".gz", ".br") and os.path.isfile(plain):
                encoding = "gzip" if suffix == ".gz" else "br"
                if encoding == "br" and not brotli:
                    continue
                test.assertEqual(decoded(read(plain + suffix), encoding), read(plain), copy)


@unittest.skipUnless(BUILT_SITE, "no built site named")
class BuiltSite(unittest.TestCase):
    """The folder the browser build serves."""

    def test_listing_and_copies(self):
        with open(os.path.join(BUILT_SITE, "files.json")) as f:
            listed = json.load(f)
        check_listing(self, BUILT_SITE, listed)
        for name in ("glumpo.wasm", "glumpo.js", "index.html", "files.json", "sw.js"):
            self.assertTrue(os.path.isfile(os.path.join(BUILT_SITE, name + ".gz")), name)

    def test_no_hint_for_what_the_browser_fetches_itself(self):
        page = read(os.path.join(BUILT_SITE, "index.html")).decode()
        hinted = set(re.findall(r'<link rel="preload" href="([^"]+)"', page))
        with open(os.path.join(BUILT_SITE, "manifest.webmanifest")) as f:
            icons = {icon["src"] for icon in json.load(f)["icons"]}
        self.assertIn("glumpopics.jpg", hinted)
        self.assertEqual(hinted & icons, set())


if __name__ == "__main__":
    unittest.main()
