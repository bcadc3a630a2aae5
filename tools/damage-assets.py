#!/usr/bin/env python3
"""Damages every shipped data file in many ways and runs the game over each damaged copy.

For each file under assets/ (and the simulator's input scripts and the save file) it makes
cases: wrong types (a number quoted, a string as a number, a list as an object, ...),
truncation, wrong roots ([] and 42), deep nesting (5000 levels), huge numbers (1e300,
2147483648), huge sizes (a count of 1e9, a list repeated 2000 times) and invalid UTF-8. Each
case is a copy of the assets folder (hard links) with that one file replaced; lanecat-sim
boots it, goes to the play scene and walks for a while. A case is:
  crash  the simulator died of a signal or a sanitizer report, or exited other than 0, 1, 2;
  hang   it ran past the time limit;
  ok     anything else (it played on, or stopped with a readable error and status 1 or 2).
It prints a table: loader | cases | crashes | hangs (and how many were reported by name).

  tools/damage-assets.py [--sim build/asan/lanecat-sim] [--jobs 6] [--limit N] [--keep DIR]
                         [--only LOADER] [--every] [--unnamed]
"""
import argparse
import concurrent.futures
import copy
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
WALK = [{"at": 0.5, "stick": [0, 1]}, {"at": 3, "press": "Run"}, {"at": 5, "stick": [1, 1]},
        {"at": 6, "release": "Run"}, {"at": 7, "stick": [-1, 1]}]


def positions(doc, path=()):
    """Every (path, value) of a JSON document, containers included."""
    yield path, doc
    if isinstance(doc, dict):
        for k, v in doc.items():
            yield from positions(v, path + (k,))
    elif isinstance(doc, list):
        for i, v in enumerate(doc):
            yield from positions(v, path + (i,))


def replaced(doc, path, value):
    if not path:
        return value
    out = copy.deepcopy(doc)
    node = out
    for p in path[:-1]:
        node = node[p]
    node[path[-1]] = value
    return out


def wrong_type(v):
    if isinstance(v, bool):
        return "yes"
    if isinstance(v, (int, float)):
        return str(v)
    if isinstance(v, str):
        return 7
    if isinstance(v, list):
        return {"0": v[0] if v else 1}
    if isinstance(v, dict):
        return [1, 2]
    return {}


def mutations(text, rng, every=False):
    """(kind, bytes) cases for one file's text: one of each kind (two wrong types), picked at
    random among that kind's variants, or every variant with `every`."""
    cases = list(all_mutations(text, rng))
    if every:
        return cases
    picked = []
    for kind in ("truncated", "wrong root", "deep nesting", "huge number", "huge size", "invalid UTF-8"):
        variants = [c for c in cases if c[0] == kind]
        if variants:
            picked.append(rng.choice(variants))
    wrong = [c for c in cases if c[0] == "wrong type"]
    picked += rng.sample(wrong, min(2, len(wrong)))
    return picked


def all_mutations(text, rng):
    data = text.encode("utf-8")
    yield "truncated", data[: len(data) // 2]
    yield "truncated", data[: max(1, len(data) * 9 // 10)]
    yield "wrong root", b"[]"
    yield "wrong root", b"42"
    yield "deep nesting", b"[" * 5000 + b"]" * 5000
    try:
        doc = json.loads(text)
    except ValueError:
        return
    spots = list(positions(doc))[1:]
    numbers = [(p, v) for p, v in spots if isinstance(v, (int, float)) and not isinstance(v, bool)]
    lists = [(p, v) for p, v in spots if isinstance(v, list) and v]
    strings = [(p, v) for p, v in spots if isinstance(v, str)]
    objects = [(p, v) for p, v in spots if isinstance(v, dict)]
    for p, v in rng.sample(spots, min(4, len(spots))):
        yield "wrong type", json.dumps(replaced(doc, p, wrong_type(v)), ensure_ascii=False).encode()
    for big in (1e300, -1e300, 2147483648, 1e9):
        if numbers:
            p, _ = rng.choice(numbers)
            kind = "huge size" if big == 1e9 else "huge number"
            yield kind, json.dumps(replaced(doc, p, big)).encode()
    if lists:
        p, v = rng.choice(lists)
        yield "huge size", json.dumps(replaced(doc, p, v * 2000), ensure_ascii=False).encode()
    if objects:
        # An object 5000 "children" deep in place of one of the file's objects.
        p, v = rng.choice(objects)
        hole = "\u0002HOLE\u0002"
        body = json.dumps(replaced(doc, p, hole), ensure_ascii=False)
        deep = '{"children": [' * 5000 + json.dumps(v, ensure_ascii=False) + "]}" * 5000
        yield "deep nesting", body.replace(json.dumps(hole), deep).encode()
    if strings:
        p, v = rng.choice(strings)
        marker = "\u0001MARK\u0001"
        body = json.dumps(replaced(doc, p, v + marker), ensure_ascii=False).encode()
        yield "invalid UTF-8", body.replace(marker.encode().replace(b"\x01", b"\\u0001"), b"\xff\xfe")


def loader_of(rel):
    top = rel.split("/")[0]
    if rel == "Infos/LanguageList.json":
        return "labels (Infos)"
    if rel.startswith("Infos/"):
        return "skin lists (Infos)"
    if top == "Settings":
        return "layer settings"
    return {"Models": "models", "Templates": "templates", "Scenes": "scenes",
            "Animators": "animators", "Audios": "sound recipes", "Sprites": "sprites",
            "Skeletons": "skeletons"}.get(top, top)


def run_case(args, case):
    loader, rel, kind, body = case
    work = tempfile.mkdtemp(prefix="lanecat-damage-")
    try:
        assets = os.path.join(work, "assets")
        data = os.path.join(work, "data")
        os.makedirs(data)
        script = os.path.join(work, "walk.json")
        cmd = [args.sim, "--frames", str(args.frames), "--data-dir", data, "--scene", "Play"]
        if loader == "input scripts":
            with open(script, "wb") as f:
                f.write(body)
            cmd += ["--input", script]
        else:
            with open(script, "w") as f:
                json.dump(WALK, f)
            cmd += ["--input", script]
        if loader in ("input scripts", "save file"):
            cmd += ["--assets", ASSETS]
            if loader == "save file":
                with open(os.path.join(data, "GameSaveData.json"), "wb") as f:
                    f.write(body)
        else:
            shutil.copytree(ASSETS, assets, copy_function=os.link)
            target = os.path.join(assets, rel)
            os.unlink(target)
            with open(target, "wb") as f:
                f.write(body)
            cmd += ["--assets", assets]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=0", UBSAN_OPTIONS="print_stacktrace=1")
        runs = [cmd]
        if loader not in ("input scripts", "save file"):
            # Most kinds load when the game first needs them: read every file as well.
            runs.insert(0, [args.sim, "--check-assets", "--assets", assets])
        named = False
        for run in runs:
            try:
                p = subprocess.run(run, capture_output=True, timeout=args.timeout, env=env)
            except subprocess.TimeoutExpired:
                return case, "hang", " ".join(run)
            err = p.stderr.decode("utf-8", "replace")
            sanitizer = "runtime error:" in err or "AddressSanitizer" in err or "LeakSanitizer" in err
            if p.returncode not in (0, 1, 2) or sanitizer:
                return case, "crash", " ".join(run) + "\n" + err[-3000:]
            if loader == "input scripts":
                named = named or "walk.json: action" in err or "walk.json: " in err
            elif loader == "save file":
                named = named or "GameSaveData" in err or "存档" in err
            else:
                named = named or os.path.basename(rel) in err or rel in err
        return case, ("named" if named else "ok"), ""
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sim", default=os.path.join(ROOT, "build/asan/lanecat-sim"))
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--frames", type=int, default=300)
    ap.add_argument("--every", action="store_true", help="every variant of every kind per file")
    ap.add_argument("--timeout", type=int, default=120)
    ap.add_argument("--limit", type=int, default=0, help="cases per loader at most (0: all)")
    ap.add_argument("--keep", help="folder for the inputs of crashes and hangs")
    ap.add_argument("--only", action="append", help="run only this loader's cases (repeatable)")
    ap.add_argument("--unnamed", action="store_true",
                    help="list the cases that ran without a line naming the damaged file")
    args = ap.parse_args()
    rng = random.Random(11)

    cases = []
    for dirpath, _, files in sorted(os.walk(ASSETS)):
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, ASSETS)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for kind, body in mutations(text, rng, args.every):
                cases.append((loader_of(rel), rel, kind, body))
    for loader, folder in (("input scripts", "fuzz/corpus/inputscript"), ("save file", "fuzz/corpus/save")):
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            with open(os.path.join(ROOT, folder, name), encoding="utf-8") as f:
                text = f.read()
            for kind, body in mutations(text, rng, args.every):
                cases.append((loader, folder + "/" + name, kind, body))
    if args.only:
        cases = [c for c in cases if c[0] in args.only]
    if args.limit:
        by = {}
        for c in cases:
            by.setdefault(c[0], []).append(c)
        cases = [c for group in by.values() for c in rng.sample(group, min(args.limit, len(group)))]

    table = {}
    bad = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for n, (case, outcome, err) in enumerate(pool.map(lambda c: run_case(args, c), cases), 1):
            row = table.setdefault(case[0], {"cases": 0, "crash": 0, "hang": 0, "named": 0, "kinds": set()})
            row["cases"] += 1
            row["kinds"].add(case[2])
            if outcome in ("crash", "hang"):
                row[outcome] += 1
                bad.append((case, outcome, err))
                print(f"{outcome}: {case[1]} ({case[2]})\n{err}", file=sys.stderr)
            if outcome == "named":
                row["named"] += 1
            elif outcome == "ok" and args.unnamed:
                print(f"unnamed: {case[1]} ({case[2]})", file=sys.stderr)
            if n % 200 == 0:
                print(f"... {n}/{len(cases)}", file=sys.stderr)
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        for i, (case, outcome, _) in enumerate(bad):
            with open(os.path.join(args.keep, f"{outcome}-{i}-{os.path.basename(case[1])}"), "wb") as f:
                f.write(case[3])

    print("| loader | damaged cases | crashes | hangs | error line names the file |")
    print("|---|---|---|---|---|")
    total = {"cases": 0, "crash": 0, "hang": 0, "named": 0}
    for loader in sorted(table):
        r = table[loader]
        print(f"| {loader} | {r['cases']} | {r['crash']} | {r['hang']} | {r['named']} |")
        for k in total:
            total[k] += r[k]
    print(f"| all | {total['cases']} | {total['crash']} | {total['hang']} | {total['named']} |")
    return 1 if total["crash"] or total["hang"] else 0


if __name__ == "__main__":
    sys.exit(main())
