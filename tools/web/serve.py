#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 only, as a static host does, and prints its
address. A local server for playing and testing; to publish the folder, see README.md.

    serve.py FOLDER [--port N] [--quiet]      (--port 0 picks a free port)

HTTP/1.1 with keep-alive. Where the build wrote a file's compressed copies beside it (NAME.br,
NAME.gz: tools/web/listing.py), a client whose Accept-Encoding takes one gets it in the file's
place, with Content-Encoding and Vary: Accept-Encoding, as nginx's gzip_static does; brotli goes
only to a client that names it (browsers name it over https and for 127.0.0.1, never for other
plain-http hosts, where a proxy could spoil it). Every answer carries an ETag and a Last-Modified;
a conditional request that still matches gets 304. Only regular files inside the folder are
served: a path that leaves it (by .. or by a symbolic link), a folder without index.html, a FIFO
are refused, and a path that is none (not absolute, a NUL, bad percent-encoding, not UTF-8) gets
400. Python's standard library only.
"""
import argparse
import email.utils
import errno
import http.server
import mimetypes
import os
import re
import stat
import sys
import urllib.parse

TYPES = {
    ".html": "text/html",
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".json": "application/json",
    ".woff": "font/woff",
    ".webmanifest": "application/manifest+json",
    ".gz": "application/gzip",
}
# The compressed copies beside a file, by Content-Encoding, the smaller first: it is sent when the
# client takes both alike.
COPIES = (("br", ".br"), ("gzip", ".gz"))
PERCENT = re.compile(rb"%([0-9A-Fa-f]{2})")
BAD_PERCENT = re.compile(rb"%(?![0-9A-Fa-f]{2})")


class BadPath(ValueError):
    pass


def site_path(target):
    """The request target's path as the names it goes through, and whether it ends in a slash.
    Raises BadPath for a target that is not a path inside the site."""
    path = target.split("?", 1)[0]
    if not path.startswith("/"):
        raise BadPath("not an absolute path")
    raw = path.encode("latin-1")  # http.server decodes the request line so: these are its bytes
    if BAD_PERCENT.search(raw):
        raise BadPath("bad percent-encoding")
    try:
        text = PERCENT.sub(lambda m: bytes([int(m.group(1), 16)]), raw).decode("utf-8")
    except UnicodeDecodeError:
        raise BadPath("not UTF-8") from None
    if any(c < " " or c == "\x7f" for c in text):
        raise BadPath("a control character")
    names = []
    for name in text.split("/"):
        if name == "..":
            if not names:
                raise BadPath("above the site")
            names.pop()
        elif name not in ("", "."):
            names.append(name)
    return names, text.endswith("/")


def weights(accept_encoding):
    """The codings an Accept-Encoding header names, with their q-values."""
    found = {}
    for item in (accept_encoding or "").split(","):
        coding, *parameters = item.split(";")
        coding = coding.strip().lower()
        if not coding:
            continue
        q = 1.0
        for p in parameters:
            name, _, value = p.partition("=")
            if name.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        found["gzip" if coding == "x-gzip" else coding] = q
    return found


def inside(root, path):
    return path == root or path.startswith(root + os.sep)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "glumpo-serve"
    # An idle keep-alive connection is let go after this long.
    timeout = 120
    quiet = False

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        if self.headers.get("Transfer-Encoding") or self.headers.get("Content-Length", "0") != "0":
            self.close_connection = True  # a body this server does not read ends the connection
        try:
            names, folder = site_path(self.path)
        except BadPath as e:
            return self.refuse(400, "bad path: %s" % e, close=True)
        root = self.server.root
        path = os.path.realpath(os.path.join(root, *names))
        if not inside(root, path):
            return self.refuse(403, "outside the site")
        if os.path.isdir(path):
            if not folder:
                # A folder's page finds its files relative to the folder's address.
                return self.moved("/" + "".join(urllib.parse.quote(n) + "/" for n in names))
            path = os.path.realpath(os.path.join(path, "index.html"))
            if not inside(root, path) or not os.path.lexists(path):
                return self.refuse(403, "folders are not listed")
        elif folder:
            return self.refuse(404, "no such folder")
        encoding, sent = self.variant(path)
        try:
            # Not blocking: a FIFO in a file's place must not hold the thread; it is refused below.
            fd = os.open(sent, os.O_RDONLY | os.O_NONBLOCK)
        except OSError as e:
            return self.refuse(404 if e.errno in (errno.ENOENT, errno.ENOTDIR) else 403, "cannot read it")
        with open(fd, "rb") as f:
            st = os.fstat(f.fileno())
            if not stat.S_ISREG(st.st_mode):
                return self.refuse(403, "not a regular file")
            etag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-" + encoding if encoding else "")
            self.send_response(304 if self.unchanged(etag, st.st_mtime) else 200)
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
            if any(os.path.isfile(path + suffix) for _, suffix in COPIES):
                self.send_header("Vary", "Accept-Encoding")
            if self.status == 304:
                return self.end_headers()
            self.send_header("Content-Type", self.type_of(path))
            self.send_header("Content-Length", str(st.st_size))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if body:
                try:
                    if self.connection.sendfile(f, 0, st.st_size) != st.st_size:
                        self.close_connection = True  # the file shrank as it was sent
                except (ConnectionError, TimeoutError):
                    self.close_connection = True

    def variant(self, path):
        """(Content-Encoding, file) to send for path: the copy the client takes best, else path."""
        taken = weights(self.headers.get("Accept-Encoding"))
        best, best_q = (None, path), 0.0
        for encoding, suffix in COPIES:
            q = taken.get(encoding, taken.get("*", 0.0))
            copy = path + suffix
            if q > best_q and inside(self.server.root, os.path.realpath(copy)) and os.path.isfile(copy):
                best, best_q = (encoding, copy), q
        return best

    def unchanged(self, etag, mtime):
        """Whether the client's copy, named by its conditional headers, is this one."""
        tags = self.headers.get("If-None-Match")
        if tags is not None:
            return any(t.strip() in ("*", etag, "W/" + etag) for t in tags.split(","))
        since = self.headers.get("If-Modified-Since")
        if not since:
            return False
        try:
            return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, OverflowError):
            return False

    def type_of(self, path):
        extension = os.path.splitext(path)[1].lower()
        return TYPES.get(extension) or mimetypes.guess_type(path)[0] or "application/octet-stream"

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def refuse(self, code, why, close=False):
        text = (why + "\n").encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(text)))
        if close:
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(text)

    def moved(self, location):
        query = self.path.partition("?")[2]
        self.send_response(301)
        self.send_header("Location", location + ("?" + query if query else ""))
        self.send_header("Content-Length", "0")
        self.end_headers()

    def end_headers(self):
        # Cross-origin isolation: the page's clock then measures in microseconds, not in the
        # tenths of a millisecond it is otherwise coarsened to (bench/web-figures.mjs relies on it).
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def log_error(self, format, *args):
        if not format.startswith("Request timed out"):  # an idle keep-alive connection let go
            super().log_error(format, *args)


class Server(http.server.ThreadingHTTPServer):
    # A burst of connections waits in the kernel's queue for the accepting thread instead of
    # being dropped (the system's own cap, somaxconn, still applies).
    request_queue_size = 1024
    daemon_threads = True

    def __init__(self, folder, port):
        self.root = os.path.realpath(folder)
        super().__init__(("127.0.0.1", port), Handler)

    def handle_error(self, request, client_address):
        # One line for what went wrong with one connection; a client that went away is no error.
        e = sys.exc_info()[1]
        if not isinstance(e, (ConnectionError, TimeoutError)):
            print("serve.py: answering %s:%d: %s: %s" % (*client_address[:2], type(e).__name__, e),
                  file=sys.stderr, flush=True)


def main():
    parser = argparse.ArgumentParser(description="Serve a folder on 127.0.0.1.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        print(f"serve.py: {args.folder} is no folder; build it first (make web)", file=sys.stderr)
        return 1
    Handler.quiet = args.quiet
    try:
        server = Server(args.folder, args.port)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            print(f"serve.py: port {args.port} is in use; choose another, e.g. make web PORT={args.port + 1}",
                  file=sys.stderr)
        else:
            print(f"serve.py: cannot serve on port {args.port}: {e.strerror}", file=sys.stderr)
        return 1
    with server:
        print(f"Serving {args.folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
        if not args.quiet:
            print("Press Ctrl+C to stop the server.", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
