#!/usr/bin/env python3
"""Writes files.json, the listing of a served folder: every regular file (in its subfolders too)
with its size, and a build id made from all of them. The browser build answers existence and the case-blind lookup
from it, so it never asks the server for a file that is not there. With --worker, also writes
the service worker sw.js from its template with the build id in it (sw.js itself is not listed).

    listing.py FOLDER [--worker TEMPLATE]
"""
import hashlib
import json
import os
import sys

LISTING = "files.json"
WORKER = "sw.js"


def served(folder):
    """Names of the regular files under folder, with / between folders (fonts/sans.woff)."""
    for top, folders, names in os.walk(folder):
        folders[:] = [f for f in folders if not os.path.islink(os.path.join(top, f))]
        for name in names:
            path = os.path.join(top, name)
            if os.path.isfile(path) and not os.path.islink(path):
                yield os.path.relpath(path, folder).replace(os.sep, "/")


def main():
    if len(sys.argv) not in (2, 4) or (len(sys.argv) == 4 and sys.argv[2] != "--worker"):
        sys.exit("usage: listing.py FOLDER [--worker TEMPLATE]")
    folder = sys.argv[1]
    files = {}
    digest = hashlib.sha256()
    for name in sorted(served(folder)):
        path = os.path.join(folder, name)
        if name in (LISTING, WORKER):
            continue
        files[name] = os.path.getsize(path)
        digest.update(name.encode() + b"\0")
        with open(path, "rb") as f:
            digest.update(f.read())
    listing = {"build": digest.hexdigest()[:16], "files": files}
    temporary = os.path.join(folder, LISTING + ".new")
    with open(temporary, "w") as f:
        json.dump(listing, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(temporary, os.path.join(folder, LISTING))
    if len(sys.argv) == 4:
        with open(sys.argv[3]) as f:
            worker = f.read().replace("@BUILD@", listing["build"])
        with open(os.path.join(folder, WORKER), "w") as f:
            f.write(worker)


if __name__ == "__main__":
    main()
