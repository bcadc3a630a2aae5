#!/usr/bin/python3
"""Lays out the browser build's site: the game's lanecat.js, .wasm and .data, the page, the
manifest, the icons and the service worker, whose cache is named after a hash of all the rest.
    web/make-site.py SITE BUILD_DIR SOURCE_DIR
"""
import hashlib
import json
import os
import shutil
import sys


def main():
    site, build, source = sys.argv[1:4]
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(os.path.join(site, "icons"))
    files = {}
    for name in ("lanecat.js", "lanecat.wasm", "lanecat.data"):
        files[name] = os.path.join(build, name)
    page = os.path.join(source, "web", "page")
    for name in sorted(os.listdir(page)):
        if name != "sw.js":
            files[name] = os.path.join(page, name)
    icons = os.path.join(source, "data", "icons")
    for size in ("192", "512"):
        files["icons/%s.png" % size] = os.path.join(icons, size, "lanecat.png")
    files["icons/lanecat.svg"] = os.path.join(icons, "lanecat.svg")

    digest = hashlib.sha256()
    for name in sorted(files):
        shutil.copyfile(files[name], os.path.join(site, name))
        digest.update(name.encode() + b"\0")
        with open(files[name], "rb") as f:
            digest.update(f.read())
    with open(os.path.join(page, "sw.js")) as f:
        worker = f.read()
    cached = ["./"] + sorted(files)
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(cached))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
