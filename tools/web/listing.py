#!/usr/bin/env python3
"""Writes files.json, the listing of a served folder: every regular file (in its subfolders too)
with its size, and a build id made from all of them. The browser build answers existence and the case-blind lookup
from it, so it never asks the server for a file that is not there. With --worker, also writes
the service worker sw.js from its template with the build id in it (sw.js itself is not listed).

    listing.py FOLDER [--worker TEMPLATE] [--stage NAME,NAME...]...

The stages are the order the page fetches the game's files in: the first before the game starts,
each later one after the one before (the build names them, from what the game reads first). A
staged name that the folder does not hold stops the build, and so does an icon that the page
(its <link rel="icon">) or its manifest names; a folder listed anew without stages keeps those
of its last listing that are still there.

A page (index.html) with a preload block (<!-- preload --> ... <!-- /preload -->) gets it written
anew: hints for everything the attract screen waits for, so the browser asks for all of it from
the page's first bytes: the program's script and wasm, the listing, the fonts and the first stage.
"""
import hashlib
import json
import os
import re
import sys
import urllib.parse

LISTING = "files.json"
WORKER = "sw.js"
PAGE = "index.html"
PRELOAD = re.compile(r"(<!-- preload -->\n)(.*?)(<!-- /preload -->)", re.S)
SCRIPT = re.compile(r'<script src="([^"]+)"')
ICON = re.compile(r'<link rel="icon" href="([^"]+)"')
MANIFEST = "manifest.webmanifest"


def preload_hints(names, first_stage, page_scripts=()):
    """The <link rel=preload> lines for the page, in the order the attract screen needs them."""
    # The program first: its script and its wasm, which everything else waits for; then the
    # page's other scripts, which run in their order before or after it and so hold it up
    # unless they arrive as early.
    programs = [n for n in names if n.endswith(".wasm")]
    program_scripts = [n[:-len(".wasm")] + ".js" for n in programs if n[:-len(".wasm")] + ".js" in names]
    hints = [(n, "script") for n in program_scripts]
    hints += [(n, "script") for n in page_scripts if n in names and n not in program_scripts]
    hints += [(n, "fetch") for n in programs]
    hints += [(LISTING, "fetch")]
    hints += [(n, "fetch") for n in names if n.endswith(".woff")]
    hints += [(n, "fetch") for n in first_stage]
    # All as fetch: the page reads each with fetch() (fonts too), which a hint must match.
    return "\n".join('<link rel="preload" href="%s" as="%s"%s>'
                     % (urllib.parse.quote(n), kind, " crossorigin" if kind == "fetch" else "")
                     for n, kind in hints)


def write_preloads(folder, names, first_stage):
    path = os.path.join(folder, PAGE)
    if not os.path.isfile(path):
        return
    with open(path, encoding="utf-8") as f:
        page = f.read()
    scripts = [urllib.parse.unquote(n) for n in SCRIPT.findall(page)]
    hints = preload_hints(names, first_stage, scripts)
    written = PRELOAD.sub(lambda m: m.group(1) + hints + "\n" + m.group(3), page, count=1)
    if written != page:
        with open(path, "w", encoding="utf-8") as f:
            f.write(written)


def named_icons(folder):
    """The icons the page and its manifest name: the page's own first, then the manifest's."""
    icons = []
    try:
        with open(os.path.join(folder, PAGE), encoding="utf-8") as f:
            icons += [urllib.parse.unquote(n) for n in ICON.findall(f.read())]
    except OSError:
        pass
    try:
        with open(os.path.join(folder, MANIFEST), encoding="utf-8") as f:
            icons += [i["src"] for i in json.load(f).get("icons", []) if "src" in i]
    except (OSError, ValueError):
        pass
    return icons


def served(folder):
    """Names of the regular files under folder, with / between folders (fonts/sans.woff)."""
    for top, folders, names in os.walk(folder):
        folders[:] = [f for f in folders if not os.path.islink(os.path.join(top, f))]
        for name in names:
            path = os.path.join(top, name)
            if os.path.isfile(path) and not os.path.islink(path):
                yield os.path.relpath(path, folder).replace(os.sep, "/")


def arguments(argv):
    folder, worker, stages = None, None, []
    i = 1
    while i < len(argv):
        if argv[i] in ("--worker", "--stage") and i + 1 < len(argv):
            if argv[i] == "--worker":
                worker = argv[i + 1]
            else:
                stages.append([n for n in argv[i + 1].split(",") if n])
            i += 2
        elif folder is None and not argv[i].startswith("--"):
            folder = argv[i]
            i += 1
        else:
            sys.exit("usage: listing.py FOLDER [--worker TEMPLATE] [--stage NAME,NAME...]...")
    if folder is None:
        sys.exit("usage: listing.py FOLDER [--worker TEMPLATE] [--stage NAME,NAME...]...")
    return folder, worker, stages


def main():
    folder, worker, stages = arguments(sys.argv)
    names = sorted(n for n in served(folder) if n not in (LISTING, WORKER))
    if stages:
        missing = [n for stage in stages for n in stage if n not in names]
        if missing:
            sys.exit("listing.py: staged files not in %s: %s" % (folder, ", ".join(missing)))
        missing = [n for n in named_icons(folder) if n not in names]
        if missing:
            sys.exit("listing.py: icons the page names are not in %s: %s" % (folder, ", ".join(missing)))
    else:
        try:
            with open(os.path.join(folder, LISTING)) as f:
                kept = json.load(f).get("stages", [])
        except (OSError, ValueError):
            kept = []
        stages = [[n for n in stage if n in names] for stage in kept]
    write_preloads(folder, names, stages[0] if stages else [])
    files = {}
    digest = hashlib.sha256()
    for name in names:
        path = os.path.join(folder, name)
        files[name] = os.path.getsize(path)
        digest.update(name.encode() + b"\0")
        with open(path, "rb") as f:
            digest.update(f.read())
    listing = {"build": digest.hexdigest()[:16], "files": files, "stages": stages}
    temporary = os.path.join(folder, LISTING + ".new")
    with open(temporary, "w") as f:
        json.dump(listing, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(temporary, os.path.join(folder, LISTING))
    if worker:
        with open(worker) as f:
            text = f.read().replace("@BUILD@", listing["build"])
        with open(os.path.join(folder, WORKER), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
