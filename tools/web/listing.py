#!/usr/bin/env python3
"""Writes files.json, the listing of a served folder: every regular file (in its subfolders too)
with its size and its SHA-256 ("integrity", in the form Subresource Integrity takes), and a build
id made from all of them. The browser build answers existence and the case-blind lookup from it,
so it never asks the server for a file that is not there. With --worker, also writes the service
worker sw.js from its template with the build id in it (sw.js itself is not listed).

    listing.py FOLDER [--worker TEMPLATE] [--stage NAME,NAME...]...

The stages are the order the page fetches the game's files in: the first before the game starts,
each later one after the one before (the build names them, from what the game reads first). A
staged name that the folder does not hold stops the build, and so does an icon that the page
(its <link rel="icon">) or its manifest names; a folder listed anew without stages keeps those
of its last listing that are still there.

A page (index.html) with a preload block (<!-- preload --> ... <!-- /preload -->) gets it written
anew: hints for everything the attract screen waits for, so the browser asks for all of it from
the page's first bytes: the program's script and wasm, the listing, the fonts and the first stage. Its script tags, and
the hints for them, get each script's digest as their integrity, so the browser runs no script
whose bytes are not the listed ones.

Last, every file of a type that compresses gets its precompressed copies beside it, NAME.gz
(gzip at its best, no name or time inside, so the same files give the same bytes) and NAME.br
(brotli, where Debian's python3-brotli is installed), which static hosts send in its place to a
browser that takes them (nginx's gzip_static, tools/web/serve.py). A copy that would not be
smaller is not written, and one left from before is removed, so no copy is ever stale. The copies
are not listed: the listing and its digests are of the plain bytes, which the browser sees.
"""
import base64
import gzip
import hashlib
import json
import os
import re
import sys
import urllib.parse

try:
    import brotli
except ImportError:
    brotli = None

LISTING = "files.json"
WORKER = "sw.js"
PAGE = "index.html"
PRELOAD = re.compile(r"(<!-- preload -->\n)(.*?)(<!-- /preload -->)", re.S)
SCRIPT = re.compile(r'<script src="([^"]+)"')
# A script tag's address and the digest written after it, if any, to be written anew.
SCRIPT_TAG = re.compile(r'(<script src="([^"]+)")(?: integrity="[^"]*")?')
MANIFEST = re.compile(r'<link rel="manifest" href="([^"]+)"')
# The copies a host may send in a file's place, by their Content-Encoding.
COPIES = {"gzip": ".gz", "br": ".br"}
# Types worth compressing; pictures and fonts are compressed already.
COMPRESSIBLE = (".html", ".js", ".json", ".wasm", ".webmanifest", ".css", ".svg", ".txt")
ICON = re.compile(r'<link rel="icon" href="([^"]+)"')


def digest_of(path):
    """A file's SHA-256 in the form Subresource Integrity takes."""
    with open(path, "rb") as f:
        return "sha256-" + base64.b64encode(hashlib.sha256(f.read()).digest()).decode()


def preload_hints(names, first_stage, page_scripts=(), browser_fetched=(), digests=None):
    """The <link rel=preload> lines for the page, in the order the attract screen needs them.
    `browser_fetched` are files the browser asks for on its own (the manifest's icons) in a mode
    no fetch hint matches: hinted, they would come twice, so the page asks for them itself.
    `digests` are the scripts' (name -> integrity): a script hint carries its tag's digest, which
    the browser needs equal to reuse what the hint fetched."""
    digests = digests or {}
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
    hints += [(n, "fetch") for n in first_stage if n not in browser_fetched]
    # All as fetch: the page reads each with fetch() (fonts too), which a hint must match.
    def attributes(n, kind):
        if kind == "fetch":
            return " crossorigin"
        return ' integrity="%s"' % digests[n] if n in digests else ""
    return "\n".join('<link rel="preload" href="%s" as="%s"%s>'
                     % (urllib.parse.quote(n), kind, attributes(n, kind))
                     for n, kind in hints)


def manifest_icons(folder, page):
    """The files the page's web app manifest names as its icons."""
    icons = []
    for href in MANIFEST.findall(page):
        name = urllib.parse.unquote(urllib.parse.urlsplit(href).path)
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                manifest = json.load(f)
        except (OSError, ValueError):
            continue
        base = os.path.dirname(name)
        for icon in manifest.get("icons", []) if isinstance(manifest, dict) else []:
            if isinstance(icon, dict) and isinstance(icon.get("src"), str):
                src = urllib.parse.unquote(urllib.parse.urlsplit(icon["src"]).path)
                icons.append(os.path.normpath(os.path.join(base, src)).replace(os.sep, "/"))
    return icons


def write_preloads(folder, names, first_stage):
    path = os.path.join(folder, PAGE)
    if not os.path.isfile(path):
        return
    with open(path, encoding="utf-8") as f:
        page = f.read()
    scripts = [urllib.parse.unquote(n) for n in SCRIPT.findall(page)]
    # The page's scripts and the program's, each checked by the browser against its digest.
    named = set(scripts) | {n[:-len(".wasm")] + ".js" for n in names if n.endswith(".wasm")}
    digests = {n: digest_of(os.path.join(folder, n)) for n in named if n in names}

    def tag(m):
        name = urllib.parse.unquote(m.group(2))
        return m.group(1) + (' integrity="%s"' % digests[name] if name in digests else "")
    written = SCRIPT_TAG.sub(tag, page)
    hints = preload_hints(names, first_stage, scripts, manifest_icons(folder, page), digests)
    written = PRELOAD.sub(lambda m: m.group(1) + hints + "\n" + m.group(3), written, count=1)
    if written != page:
        with open(path, "w", encoding="utf-8") as f:
            f.write(written)


def named_icons(folder):
    """The icons the page and its manifest name: the page's own first, then the manifest's."""
    try:
        with open(os.path.join(folder, PAGE), encoding="utf-8") as f:
            page = f.read()
    except OSError:
        return []
    own = [urllib.parse.unquote(urllib.parse.urlsplit(n).path) for n in ICON.findall(page)]
    return own + manifest_icons(folder, page)


def served(folder):
    """Names of the regular files under folder, with / between folders (fonts/sans.woff), but for
    the compressed copies beside them."""
    for top, folders, names in os.walk(folder):
        folders[:] = [f for f in folders if not os.path.islink(os.path.join(top, f))]
        for name in names:
            path = os.path.join(top, name)
            if is_copy(path) or not os.path.isfile(path) or os.path.islink(path):
                continue
            yield os.path.relpath(path, folder).replace(os.sep, "/")


def is_copy(path):
    """Whether path is a compressed copy of the file beside it (sw.js.gz beside sw.js)."""
    plain, suffix = os.path.splitext(path)
    return suffix in COPIES.values() and os.path.isfile(plain)


def compressed(data, encoding):
    """data compressed for that Content-Encoding, or None where this python has no encoder."""
    if encoding == "gzip":
        return gzip.compress(data, compresslevel=9, mtime=0)
    return brotli.compress(data, quality=11) if brotli else None


def write_copies(folder, names):
    """NAME.gz and NAME.br beside each file of a type that compresses, where they are smaller."""
    for name in names:
        path = os.path.join(folder, name)
        data = None
        if name.endswith(COMPRESSIBLE):
            with open(path, "rb") as f:
                data = f.read()
        for encoding, suffix in COPIES.items():
            copy = compressed(data, encoding) if data is not None else None
            if copy is not None and len(copy) < len(data):
                write_if_changed(path + suffix, copy)
            elif os.path.lexists(path + suffix):
                os.remove(path + suffix)


def write_if_changed(path, data):
    """Leaves a file with these bytes as it is, so that its date (and its ETag) stays."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    temporary = path + ".new"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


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
    files, integrity = {}, {}
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        files[name] = len(data)
        integrity[name] = "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()
        digest.update(name.encode() + b"\0")
        digest.update(data)
    listing = {"build": digest.hexdigest()[:16], "files": files, "integrity": integrity, "stages": stages}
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
    write_copies(folder, names + [n for n in (LISTING, WORKER) if os.path.isfile(os.path.join(folder, n))])


if __name__ == "__main__":
    main()
