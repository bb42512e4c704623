#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 only, and prints its address.

    serve.py FOLDER [--port N] [--quiet]      (--port 0 picks a free port)
"""
import argparse
import errno
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".woff": "font/woff",
        ".webmanifest": "application/manifest+json",
    }
    quiet = False

    def end_headers(self):
        # Cross-origin isolation: the page's clock then measures in microseconds, not in the
        # tenths of a millisecond it is otherwise coarsened to (bench/web-figures.mjs relies on it).
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve a folder on 127.0.0.1.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    args = parser.parse_args()
    Handler.quiet = args.quiet
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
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
