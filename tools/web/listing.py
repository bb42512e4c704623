#!/usr/bin/env python3
"""Writes files.json, the listing of a served folder: every regular file with its size, and a
build id made from all of them. The browser build answers existence and the case-blind lookup
from it, so it never asks the server for a file that is not there.

    listing.py FOLDER
"""
import hashlib
import json
import os
import sys

LISTING = "files.json"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: listing.py FOLDER")
    folder = sys.argv[1]
    files = {}
    digest = hashlib.sha256()
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == LISTING or not os.path.isfile(path) or os.path.islink(path):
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


if __name__ == "__main__":
    main()
