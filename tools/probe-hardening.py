#!/usr/bin/env python3
"""Runs the hardening probes against one lanecat-sim and prints a row per probe.

The probes are inputs a player, a content author or a damaged disk can hand the game: damaged
recordings for --replay, asset names that leave their folder, a questionnaire address that is
not a web page, a data folder the save cannot be written to, stale temporary files of the save,
assets whose references are broken for --check-assets, lists a hundred thousand entries long,
saves with a skin not owned or a literal JSON cannot hold, and input scripts and arguments that
are slips. Each case is:
  crash   the simulator died of a signal or a sanitizer report;
  silent  it went on as if nothing were wrong: no error line and exit 0, or the damage was
          taken (a file outside the assets read, a file:// address opened, a paid skin worn),
          or it took minutes over it without a line;
  lost    (saves) the whole save was refused and kept aside where one field could be lost;
  ok      it refused the input or handled it with a line naming what was wrong.
It prints: probe | cases | crashes | silent acceptances, then the silent and crashing cases.

  tools/probe-hardening.py [--sim build/asan/lanecat-sim] [--assets DIR] [--jobs 6] [--keep DIR]
(--assets: the folder the damaged copies are made from, for an older build its own.)
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
GOLDEN = os.path.join(ROOT, "tests", "fixtures", "replays", "golden.json")
TIMEOUT = 240


def run(sim, args, timeout=TIMEOUT):
    """(status, stderr, log lines of the trace as (level, text)) of one simulator run."""
    start = time.time()
    try:
        p = subprocess.run([sim] + args, capture_output=True, text=True, errors="replace",
                           timeout=timeout)
        rc, err = p.returncode, p.stdout + p.stderr
    except subprocess.TimeoutExpired:
        rc, err = "hang", ""
    return rc, err, time.time() - start


def crashed(rc, err):
    # A run past the time limit is not a crash: it is judged by its case (a slow load taken
    # without a word is a silent acceptance).
    return (isinstance(rc, int) and (rc < 0 or rc >= 128)) or \
        "runtime error:" in err or "AddressSanitizer" in err or "terminate called" in err


def trace_lines(path):
    lines = []
    if os.path.exists(path):
        with open(path, errors="replace") as f:
            for row in f:
                try:
                    lines += [(l["level"], l["text"]) for l in json.loads(row).get("log", [])]
                except ValueError:
                    pass
    return lines


def copy_assets(work, name):
    dst = os.path.join(work, name)
    shutil.copytree(ASSETS, dst, copy_function=os.link)
    return dst


def rewrite(path, fn):
    """Replaces a hard-linked file by its rewritten copy (the shipped file is never touched).
    A damage that changes nothing is a mistake in the probe, not a case."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if fn(text) == text:
        raise SystemExit("probe: the damage to %s changes nothing" % path)
    os.remove(path)
    with open(path, "w", encoding="utf-8") as f:
        f.write(fn(text))


def first(regex, replacement):
    return lambda text: re.sub(regex, replacement, text, count=1)


# Recordings ------------------------------------------------------------------------------------

RECORDING_DAMAGE = [
    ("lanecat", 5), ("version", "1"), ("version", 2), ("seed", -1), ("frames", 1e20),
    ("frameTimes", [[0.016, -1]]), ("frameTimes", [[0.016, 10 ** 15]]),
    ("frameTimes", [[0.016, 10 ** 8]]), ("frameTimes", [[1e20, 2400]]),
    ("clock", [1e20, 6, 1, 12, 0, 0]), ("clock", [2026, 13, 1, 12, 0, 0]),
    ("clock", [2026, 6, 1, 99, 0, 0]), ("save", 12), ("scene", "../Templates/Cat000"),
    ("invulnerable", 1), ("hashes", [[1e20, "0000000000000000"]]),
    ("events/0", [1, "pointer", 1e20, 0, 5, 5]), ("events/0", [1, "pointer", 1, 0, 1e30, 5]),
    ("events/0", [1, "stick", 1e20, 0]), ("events/1", [1, "screen", 1e20, 720, 3]),
    ("events/1", [1, "screen", 0, 0, 3]), ("events/1", [1, "screen", -1280, 720, 3]),
    ("events/1", [1, "screen", 1280, 720, 99]), ("events/2", [99999, "click", "x"]),
]


def recording_cases(work):
    with open(GOLDEN) as f:
        golden = json.load(f)
    cases = []
    for i, (pointer, value) in enumerate(RECORDING_DAMAGE):
        doc = json.loads(json.dumps(golden))
        node, keys = doc, pointer.split("/")
        for k in keys[:-1]:
            node = node[int(k)] if isinstance(node, list) else node[k]
        last = keys[-1]
        node[int(last) if isinstance(node, list) else last] = value
        path = os.path.join(work, "rec%d.json" % i)
        with open(path, "w") as f:
            json.dump(doc, f)

        def judge(rc, err, _lines, path=path):
            return "ok" if rc == 2 and path in err else "silent"
        cases.append(("%s = %s" % (pointer, json.dumps(value)), ["--replay", path], judge))
    return cases


# Asset names, the questionnaire, saves, temporaries, scripts and arguments ---------------------

def names_cases(work):
    outside = os.path.join(work, "outside")
    os.makedirs(outside)
    with open(os.path.join(outside, "x.json"), "w") as f:
        json.dump({"name": "Outside"}, f)
    with open(os.path.join(outside, "m.json"), "w") as f:
        json.dump({"parts": [{"shape": "box"}]}, f)
    cases = []
    a = copy_assets(work, "names-template")
    climb = os.path.relpath(os.path.join(outside, "x"), os.path.join(a, "Templates"))
    rewrite(os.path.join(a, "Templates/Map_ConstructionSite.json"),
            first(r'"template": *"[^"]*"', '"template": "%s"' % climb))
    a2 = copy_assets(work, "names-model")
    rewrite(os.path.join(a2, "Templates/Alligator.json"),
            first(r'"model": *"[^"]*"', '"model": "%s"' % os.path.join(outside, "m")))
    a3 = copy_assets(work, "names-link")
    os.remove(os.path.join(a3, "Models/Grass01.json"))
    os.symlink(os.path.join(outside, "m.json"), os.path.join(a3, "Models/Grass01.json"))
    for label, assets, needle in [("a template child \"template\": \"../..\"", a, climb),
                                  ("a \"model\" as an absolute path", a2, outside),
                                  ("a model that links outside", a3, "Grass01")]:
        def judge(rc, err, _lines, needle=needle):
            return "ok" if rc == 1 and needle in err else "silent"
        cases.append((label, ["--check-assets", "--assets", assets], judge))
    return cases


def questionnaire_cases(work):
    cases = []
    clicks = json.dumps([{"at": 3, "click": "Canvas/HUD/PauseBtn"},
                         {"at": 4, "click": "Canvas/HUD/WenJuan"},
                         {"at": 4.5, "click": "Canvas/MenuList/WenJuan"}])
    script = os.path.join(work, "wenjuan.json")
    with open(script, "w") as f:
        f.write(clicks)
    for i, url in enumerate(["file:///etc/passwd", "/usr/bin/xterm", "http://survey.lanecat/"]):
        a = copy_assets(work, "wenjuan%d" % i)
        rewrite(os.path.join(a, "Scenes/Play.json"),
                first(r'"WenJuanUrl": *"[^"]*"', '"WenJuanUrl": "%s"' % url))
        trace = os.path.join(work, "wenjuan%d.jsonl" % i)
        data = os.path.join(work, "wenjuan%d-data" % i)
        os.makedirs(data)
        with open(os.path.join(data, "GameSaveData.json"), "w") as f:
            json.dump({"playTimes": 3}, f)

        def judge(rc, err, lines, url=url):
            return "silent" if any(t == "open url: " + url for _, t in lines) else "ok"
        cases.append(("WenJuanUrl " + url, ["--frames", "400", "--scene", "Play", "--assets", a,
                                            "--data-dir", data, "--input", script,
                                            "--trace", trace], judge, trace))
    return cases


def save_cases(work):
    cases = []
    # The save's place taken by a folder: the run's end cannot be written.
    d = os.path.join(work, "save-blocked")
    os.makedirs(os.path.join(d, "GameSaveData.json"))
    trace = os.path.join(work, "save-blocked.jsonl")

    def blocked(rc, err, lines):
        return "ok" if any(l == "error" and "保存游戏数据失败" in t for l, t in lines) else "silent"
    settings = os.path.join(work, "settings.json")
    with open(settings, "w") as f:  # closing the settings saves
        json.dump([{"at": 3, "click": "Canvas/MainPanel/SettingBtn"},
                   {"at": 4, "click": "Canvas/SettingPanel/Window/CloseBtn"}], f)
    cases.append(("a save that cannot be written", ["--frames", "400", "--data-dir", d,
                                                     "--input", settings, "--trace", trace],
                  blocked, trace))
    f = os.path.join(work, "a-file")
    open(f, "w").close()
    cases.append(("--data-dir naming a file", ["--frames", "10", "--data-dir", f],
                  lambda rc, err, lines: "ok" if rc == 2 else "silent"))
    # Stale temporaries of the save's own pattern.
    d2 = os.path.join(work, "save-stale")
    os.makedirs(d2)
    for n in ("GameSaveData.json.tmp.aB3xYz", "GameSaveData.json.tmp.Qq9Rr8"):
        p = os.path.join(d2, n)
        open(p, "w").close()
        os.utime(p, (time.time() - 3600, time.time() - 3600))
    cases.append(("stale temporary files", ["--frames", "60", "--data-dir", d2],
                  lambda rc, err, lines: "silent" if any(
                      n.startswith("GameSaveData.json.tmp.") for n in os.listdir(d2)) else "ok"))
    # A skin worn but never bought; a literal JSON cannot hold.
    for label, save, judge in [
            ("a current skin not unlocked",
             '{"currentSkinId": "Cat003", "unlockSkinId": ["Cat000"], "playTimes": 3}',
             lambda lines: any("currentSkinId" in t for l, t in lines if l == "error")),
            ("\"Money\": 1e400", '{"Money": 1e400, "bestScore": 345.5, "playTimes": 3}',
             lambda lines: any("1e400" in t and "falls back" in t for _, t in lines)),
            ("\"fieldOfView\": NaN", '{"fieldOfView": NaN, "bestScore": 345.5, "playTimes": 3}',
             lambda lines: any("NaN" in t and "falls back" in t for _, t in lines))]:
        # A save refused whole (kept as .corrupt) is handled, but costs every field: "lost".
        d3 = os.path.join(work, "save-%d" % len(cases))
        os.makedirs(d3)
        with open(os.path.join(d3, "GameSaveData.json"), "w") as f:
            f.write(save)
        t3 = d3 + ".jsonl"
        cases.append((label, ["--frames", "120", "--data-dir", d3, "--trace", t3],
                      lambda rc, err, lines, judge=judge: "ok" if judge(lines) else
                      "lost" if any("存档加载错误" in t for _, t in lines) else "silent", t3))
    return cases


def reference_cases(work):
    damage = [
        ("a missing Infos/CatSkinInfoList.json", "Infos/CatSkinInfoList.json", None),
        ("a missing Infos/DogSkinInfoList.json", "Infos/DogSkinInfoList.json", None),
        ("a missing template", "Templates/Map_ConstructionSite.json",
         first(r'"template": *"[^"]*"', '"template": "NoSuchTemplate"')),
        ("a missing model", "Templates/Alligator.json",
         first(r'"model": *"[^"]*"', '"model": "NoSuchModel"')),
        ("a missing sprite", "Templates/Coin.json",
         first(r'"sprite": *"[^"]*"', '"sprite": "NoSuchSprite"')),
        ("a missing clip", "Templates/Cat000.json",
         first(r'"clip": *"[^"]*"', '"clip": "NoSuchClip"')),
        ("a missing animator", "Templates/Alligator.json",
         first(r'"controller": *"[^"]*"', '"controller": "NoSuchAnimator"')),
        ("a missing label", "Scenes/Title.json",
         first(r'"LabelName": *"[^"]*"', '"LabelName": "没有的标签"')),
        ("a skin's missing template", "Infos/CatSkinInfoList.json",
         first(r'"TemplateName": *"[^"]*"', '"TemplateName": "NoSuchCat"')),
        ("a skin id \"../\"", "Infos/DogSkinInfoList.json",
         first(r'"Id": *"Dog002"', '"Id": "../Dog002"')),
        ("a mass of -1e9", "Templates/Cat000.json", first(r'"mass": *[0-9.]+', '"mass": -1e9')),
        ("a size of -1e9", "Models/Grass01.json", first(r'"size": *\[\s*[0-9.]+', '"size": [-1e9')),
        ("a duplicate key", "Scenes/Boot.json",
         first(r'"name": "InfoMgr"', '"name": "InfoMgr", "name": "Twice"')),
    ]
    cases = []
    for i, (label, rel, fn) in enumerate(damage):
        a = copy_assets(work, "refs%d" % i)
        if fn is None:
            os.remove(os.path.join(a, rel))
        else:
            rewrite(os.path.join(a, rel), fn)
        cases.append((label, ["--check-assets", "--assets", a],
                      lambda rc, err, lines, rel=rel: "ok" if rc == 1 and rel in err else "silent"))
    return cases


def limit_cases(work):
    cases = []
    shapes = {"shapes": [{"type": "circle", "center": [32, 32], "radius": 30, "fill": "#FFFFFF"}]
              * 100000}
    states = {"states": [{"name": "S%d" % i} for i in range(100000)]}
    for label, rel, doc in [("100k shapes in Sprites/Joystick_Base.json",
                             "Sprites/Joystick_Base.json", shapes),
                            ("100k states in Animators/Alligator.json",
                             "Animators/Alligator.json", states)]:
        a = copy_assets(work, "limit-" + rel.split("/")[0])
        rewrite(os.path.join(a, rel), lambda _t, doc=doc: json.dumps(doc))
        cases.append((label, ["--check-assets", "--assets", a],
                      lambda rc, err, lines, rel=rel: "ok" if rc == 1 and rel in err else "silent"))
    return cases


def script_cases(work):
    cases = []
    scripts = [
        ("actions out of time order", '[{"at": 2, "press": "Run"}, {"at": 1, "release": "Run"}]'),
        ("a key given twice", '[{"at": 0, "at": 3, "stick": [0, 1]}]'),
        ("a pointer at +1e30", '[{"at": 0, "pointer": "down", "id": 1, "position": [1e30, 5]}]'),
        ("a pointer at -1e30", '[{"at": 0, "pointer": "down", "id": 1, "position": [5, -1e30]}]'),
    ]
    for i, (label, text) in enumerate(scripts):
        p = os.path.join(work, "script%d.json" % i)
        with open(p, "w") as f:
            f.write(text)
        cases.append((label, ["--frames", "10", "--input", p],
                      lambda rc, err, lines: "ok" if rc == 2 else "silent"))
    for args in (["--frames", "10", "--frames", "20"], ["--frames", "10", "--seed", "1", "--seed",
                                                         "2"]):
        cases.append((" ".join(args), args, lambda rc, err, lines: "ok" if rc == 2 else "silent"))
    return cases


PROBES = [("recordings (--replay)", recording_cases), ("asset names", names_cases),
          ("questionnaire address", questionnaire_cases), ("saves", save_cases),
          ("--check-assets references", reference_cases), ("loader limits", limit_cases),
          ("scripts and arguments", script_cases)]


def main():
    global ASSETS
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "asan", "lanecat-sim"))
    ap.add_argument("--assets", default=ASSETS)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--keep", help="keep the cases' folders here")
    args = ap.parse_args()
    ASSETS = os.path.abspath(args.assets)
    work = args.keep or tempfile.mkdtemp(prefix="lanecat-probe-")
    os.makedirs(work, exist_ok=True)
    env_sim = os.path.abspath(args.sim)
    jobs = []
    for probe, make in PROBES:
        sub = os.path.join(work, re.sub(r"[^a-z]+", "-", probe.lower()))
        os.makedirs(sub, exist_ok=True)
        for case in make(sub):
            jobs.append((probe,) + tuple(case))
    results = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(run, env_sim, j[2]): j for j in jobs}
        for fut in concurrent.futures.as_completed(futures):
            j = futures[fut]
            rc, err, seconds = fut.result()
            lines = trace_lines(j[4]) if len(j) > 4 else []
            verdict = "crash" if crashed(rc, err) else j[3](rc, err, lines)
            results.setdefault(j[0], []).append((j[1], verdict, rc, seconds))
    def row(name, rows):
        count = lambda what: sum(v == what for _, v, _, _ in rows)
        print("%-28s %6d %8d %18d %12d" % (name, len(rows), count("crash"), count("silent"),
                                           count("lost")))
    print("%-28s %6s %8s %18s %12s" % ("probe", "cases", "crashes", "silent acceptances",
                                       "save lost"))
    for probe, _ in PROBES:
        row(probe, results.get(probe, []))
    row("all", [r for rows in results.values() for r in rows])
    total = [r for rows in results.values() for r in rows]
    for probe, _ in PROBES:
        for label, verdict, rc, seconds in sorted(results.get(probe, [])):
            if verdict != "ok":
                print("  %s: %s: %s (exit %s, %.0f s)" % (verdict, probe, label, rc, seconds))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if any(v != "ok" for _, v, _, _ in total) else 0


if __name__ == "__main__":
    sys.exit(main())
