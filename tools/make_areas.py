#!/usr/bin/env python3
"""Writes the ground areas and their furniture as asset JSON.

The nine maps, their props, the decoration buildings, the parked cars, the trash can and the
electric box are described compactly below; this script turns them into models under
assets/Models and templates under assets/Templates. The generated files are what ships: run it
again after changing a description and commit its output.

A map's local frame: x across (-30 .. 30 is the playable ground), z from the near edge (0) to
the far edge (the map's Width), y up with the floor's top at 0. Props are nested templates on
the layer "Block" (solid, cut out of the dogs' navigation mesh); trash cans and electric boxes
are on "Building". Nothing in a map is "Climbable": a dog could not follow the cat up there, and
every spot of a map the cat reaches must be one a dog can reach too.

    tools/make_areas.py            # writes into assets/
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
written = []


def write(kind, name, doc):
    path = os.path.join(ASSETS, kind, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    written.append(path)


def r(v):
    return [round(float(a), 3) for a in v]


# Model parts ------------------------------------------------------------------------------------

def box(pos, size, color, rot=None):
    p = {"shape": "box", "position": r(pos), "size": r(size), "color": color}
    if rot:
        p["rotation"] = r(rot)
    return p


def cyl(pos, size, color, rot=None, seg=12):
    p = box(pos, size, color, rot)
    p["shape"] = "cylinder"
    p["segments"] = seg
    return p


def cone(pos, size, color, rot=None, seg=12):
    p = cyl(pos, size, color, rot, seg)
    p["shape"] = "cone"
    return p


def sphere(pos, size, color, seg=10):
    p = box(pos, size, color)
    p["shape"] = "sphere"
    p["segments"] = seg
    return p


def decal(x, z, sx, sz, color, y=0.01, rot=0):
    """A flat marking on the floor: paths, lines, water."""
    return box((x, y, z), (sx, 0.02, sz), color, (0, rot, 0) if rot else None)


def star(x, z):
    """A golden star set in the floor: two crossed diamonds."""
    return [decal(x, z, 1.2, 1.2, "#F2C230", 0.015, 45), decal(x, z, 1.2, 1.2, "#F2C230", 0.016)]


def model(name, parts, shadow=None):
    doc = {"parts": parts}
    if shadow is not None:
        doc["shadowRadius"] = shadow
    write("Models", name, doc)


def collider(center, size, trigger=False):
    c = {"type": "BoxCollider", "center": r(center), "size": r(size)}
    if trigger:
        c["isTrigger"] = True
    return c


# Props: a model and its solid boxes ---------------------------------------------------------------

PROPS = {}


def prop(name, parts, boxes, layer="Block", tag="Block", shadow=0):
    """A solid piece of scenery: `boxes` are (centre, size) pairs, all solid. Long and flat props
    cast no blob shadow; compact ones name theirs."""
    model(name, parts, shadow)
    doc = {"tag": tag, "layer": layer,
           "components": [{"type": "MeshRenderer", "model": name}]}
    if len(boxes) == 1:
        doc["components"].append(collider(*boxes[0]))
    else:
        doc["children"] = [{"name": "Box%d" % i, "tag": tag, "layer": layer,
                            "components": [collider(*b)]} for i, b in enumerate(boxes)]
    write("Templates", name, doc)
    PROPS[name] = boxes


def bounds(parts):
    lo, hi = [1e9] * 3, [-1e9] * 3
    for p in parts:
        for i in range(3):
            lo[i] = min(lo[i], p["position"][i] - p["size"][i] / 2)
            hi[i] = max(hi[i], p["position"][i] + p["size"][i] / 2)
    return lo, hi


def solid_of(lo, hi, floor=0.0):
    return ((lo[0] + hi[0]) / 2, (floor + hi[1]) / 2, (lo[2] + hi[2]) / 2), \
           (hi[0] - lo[0], hi[1] - floor, hi[2] - lo[2])


WHITE, GREY, DARK, BLACK = "#F4F4F0", "#9AA0A6", "#4A4F57", "#2B2D31"
YELLOW, ORANGE, RED, BLUE, GREEN = "#F2C230", "#F08A24", "#E0483E", "#3C7DD9", "#4FAE5A"


def make_props():
    # Construction site
    prop("Prop_Crane", [
        box((0, 0.5, 0), (3.2, 1, 3.2), GREY),
        box((0, 9.5, 0), (1.1, 17, 1.1), YELLOW),
        *[box((0, 2 + 2 * i, 0), (1.3, 0.15, 1.3), ORANGE) for i in range(8)],
        box((-3, 18.3, 0), (20, 0.9, 0.9), YELLOW),
        box((-11, 17.4, 0), (2.4, 1.6, 1.6), GREY),
        box((0.8, 19.4, 0), (1.4, 1.4, 1.4), "#5A6470"),
        box((6, 13, 0), (0.08, 10, 0.08), BLACK),
        box((6, 7.8, 0), (0.7, 0.5, 0.7), RED),
    ], [((0, 1, 0), (3.2, 2, 3.2))], shadow=2.4)
    stripes = []
    for i in range(6):
        stripes.append(box((-1.25 + 0.5 * i, 0.8, 0), (0.5, 0.3, 0.16), RED if i % 2 else WHITE))
    prop("Prop_Barrier", stripes + [
        box((-1.3, 0.4, 0), (0.12, 0.8, 0.12), GREY), box((1.3, 0.4, 0), (0.12, 0.8, 0.12), GREY),
        box((-1.3, 0.05, 0), (0.6, 0.1, 0.6), BLACK), box((1.3, 0.05, 0), (0.6, 0.1, 0.6), BLACK),
    ], [((0, 0.55, 0), (3, 1.1, 0.5))])
    prop("Prop_SandPile", [
        cone((0, 0.0, 0), (4.2, 2.0, 4.2), "#E2C07A", seg=10),
        cone((0.8, 0.0, 0.6), (2.4, 1.3, 2.4), "#D4AE62", seg=9),
    ], [((0, 0.8, 0), (3.4, 1.6, 3.4))], shadow=2.0)
    prop("Prop_Girders", [
        box((0, 0.15 + 0.3 * i, 0), (0.5, 0.3, 7), "#C4573A") for i in range(3)
    ] + [box((0.6, 0.15 + 0.3 * i, 0), (0.5, 0.3, 7), "#B34A30") for i in range(2)],
        [((0.3, 0.5, 0), (1.2, 1.0, 7))])
    prop("Prop_SiteHut", [
        box((0, 1.3, 0), (6, 2.6, 2.6), "#3E7CB1"),
        box((0, 2.66, 0), (6.2, 0.12, 2.8), WHITE),
        box((-1.5, 1.5, -1.31), (1.2, 0.8, 0.04), "#BFE3F2"),
        box((1.5, 1.5, -1.31), (1.2, 0.8, 0.04), "#BFE3F2"),
        box((0, 1.0, -1.31), (0.9, 2.0, 0.04), DARK),
    ], [((0, 1.3, 0), (6, 2.6, 2.6))])
    prop("Prop_Scaffold", [
        *[box((x, 4, z), (0.2, 8, 0.2), GREY) for x in (-4, 0, 4) for z in (-1, 1)],
        *[box((0, y, 0), (8.4, 0.15, 2.4), "#C9A66B") for y in (2.6, 5.2, 7.8)],
        box((0, 4, 1.4), (8, 8, 0.1), "#6FA8DC"),
    ], [((0, 4, 0), (8.4, 8, 2.6))])
    prop("Prop_Cones", [cone((x, 0, 0), (0.5, 0.75, 0.5), ORANGE, seg=8) for x in (-1, 0, 1)]
         + [box((x, 0.4, 0), (0.52, 0.08, 0.52), WHITE) for x in (-1, 0, 1)],
         [((0, 0.4, 0), (2.6, 0.8, 0.6))])
    prop("Prop_Hoarding", [
        box((0, 1.2, 0), (0.3, 2.4, 10), "#2F6FB5"),
        box((0, 2.3, 0), (0.34, 0.2, 10), WHITE),
        box((0, 0.1, 0), (0.34, 0.2, 10), WHITE),
    ], [((0, 1.2, 0), (0.5, 2.4, 10))])

    # Harbour
    for nm, col in (("Red", "#C8453A"), ("Blue", "#2F6DB0"), ("Green", "#3E8E5A"),
                    ("Orange", "#E58A2B")):
        ribs = [box((-3 + 0.5 * i, 1.3, 0), (0.08, 2.5, 2.48), col) for i in range(13)]
        prop("Prop_Container" + nm, [box((0, 1.3, 0), (6.1, 2.6, 2.4), col)] + ribs + [
            box((3.06, 1.3, 0), (0.04, 2.4, 2.2), "#333333")],
            [((0, 1.3, 0), (6.1, 2.6, 2.4))])
    prop("Prop_Quay", [
        box((0.2, 0.02, 0), (11.6, 0.04, 10), "#2E6FA8"),
        box((2.5, 0.045, -3), (3, 0.01, 0.5), "#5AA2DF"),
        box((-2, 0.045, 2.5), (2.5, 0.01, 0.4), "#5AA2DF"),
        box((-5.8, 0.3, 0), (0.4, 0.6, 10), "#CFCABD"),
        *[cyl((-5.3, 0.75, -4 + 2 * i), (0.4, 0.3, 0.4), BLACK, seg=8) for i in range(5)],
    ], [((0, 1, 0), (12, 2, 10))], shadow=0)
    prop("Prop_Bollards", [cyl((0, 0.3, z), (0.45, 0.6, 0.45), BLACK, seg=8) for z in (-2, 0, 2)]
         + [cyl((0, 0.62, z), (0.6, 0.08, 0.6), "#555555", seg=8) for z in (-2, 0, 2)],
         [((0, 0.35, 0), (0.7, 0.7, 4.7))])
    prop("Prop_Gantry", [
        box((-5, 6, -1.5), (0.8, 12, 0.8), RED), box((-5, 6, 1.5), (0.8, 12, 0.8), RED),
        box((5, 6, -1.5), (0.8, 12, 0.8), RED), box((5, 6, 1.5), (0.8, 12, 0.8), RED),
        box((0, 12.4, 0), (11, 1, 4), RED), box((1, 11.2, 0), (2, 1.2, 2), DARK),
        box((1, 8, 0), (0.1, 6, 0.1), BLACK),
        box((-5, 0.3, 0), (1.2, 0.6, 4.2), YELLOW), box((5, 0.3, 0), (1.2, 0.6, 4.2), YELLOW),
    ], [((-5, 1.5, 0), (1.2, 3, 4.2)), ((5, 1.5, 0), (1.2, 3, 4.2))])
    prop("Prop_Forklift", [
        box((0, 0.7, 0), (1.4, 1.0, 2.2), YELLOW), box((0, 1.8, -0.2), (1.3, 0.08, 1.4), BLACK),
        *[box((x, 1.25, 0.4), (0.08, 1.1, 0.08), BLACK) for x in (-0.6, 0.6)],
        *[box((x, 1.0, -0.8), (0.08, 1.6, 0.08), BLACK) for x in (-0.6, 0.6)],
        box((0, 1.4, 1.3), (1.2, 2.4, 0.15), DARK), box((0, 0.1, 1.8), (1.0, 0.06, 1.0), GREY),
    ], [((0, 0.9, 0.2), (1.5, 1.8, 2.8))])

    # Hospital
    # Two wings joined above an archway: the way in is the way through.
    h = [box((-7, 5, 0), (10, 10, 9), WHITE), box((7, 5, 0), (10, 10, 9), WHITE),
         box((0, 6.6, 0), (4, 6.8, 9), WHITE), box((0, 3.3, 0), (4, 0.2, 9), "#C9C9C2"),
         box((-2.05, 1.6, 0), (0.1, 3.2, 9), "#DADAD2"), box((2.05, 1.6, 0), (0.1, 3.2, 9), "#DADAD2"),
         box((0, 10.2, 0), (24.4, 0.4, 9.4), "#D8D8D0")]
    for y in (5.5, 8.5):
        h.append(box((0, y, -4.52), (22, 1.2, 0.06), "#7FB8E6"))
    h += [box((x, 2.5, -4.52), (8.5, 1.2, 0.06), "#7FB8E6") for x in (-7.5, 7.5)]
    h += [box((0, 7.5, -4.6), (3.2, 1, 0.1), RED), box((0, 7.5, -4.6), (1, 3.2, 0.1), RED),
          box((0, 0.1, -6.5), (8, 0.2, 4), "#D0CCC0"), box((0, 3.6, -6.2), (8, 0.3, 3.4), "#E9E4D4"),
          box((-3.6, 1.8, -7.6), (0.3, 3.6, 0.3), GREY), box((3.6, 1.8, -7.6), (0.3, 3.6, 0.3), GREY)]
    prop("Prop_Hospital", h, [((-7, 5, 0), (10, 10, 9)), ((7, 5, 0), (10, 10, 9)),
                              ((-3.6, 1.8, -7.6), (0.5, 3.6, 0.5)),
                              ((3.6, 1.8, -7.6), (0.5, 3.6, 0.5))])
    amb = json.load(open(os.path.join(ASSETS, "Models", "veh_ambulance.json")))["parts"]
    lo, hi = bounds(amb)
    model("Prop_Ambulance", amb, 2.2)
    write("Templates", "Prop_Ambulance", {"tag": "Block", "layer": "Block", "components": [
        {"type": "MeshRenderer", "model": "Prop_Ambulance"}, collider(*solid_of(lo, hi))]})
    PROPS["Prop_Ambulance"] = [solid_of(lo, hi)]
    prop("Prop_Hedge", [box((0, 0.6, 0), (1.2, 1.2, 10), "#3E8E47"),
                        box((0, 1.22, 0), (1.0, 0.1, 9.8), "#4FA858")],
         [((0, 0.6, 0), (1.2, 1.2, 10))])
    prop("Prop_Bench", [box((0, 0.45, 0), (2, 0.12, 0.6), "#A86B3C"),
                        box((0, 0.8, 0.28), (2, 0.5, 0.08), "#A86B3C"),
                        box((-0.85, 0.2, 0), (0.1, 0.4, 0.5), BLACK),
                        box((0.85, 0.2, 0), (0.1, 0.4, 0.5), BLACK)],
         [((0, 0.5, 0), (2, 1, 0.7))])

    # Movie park
    # The screen stands on legs high enough for the cat to run beneath it.
    prop("Prop_Screen", [
        box((0, 7, 0), (24, 9, 0.4), WHITE), box((0, 7, 0.25), (24.8, 9.8, 0.2), BLACK),
        *[box((x, 1.5, 0.6), (0.6, 3, 0.6), DARK) for x in (-10, -4, 4, 10)],
        box((0, 7, -0.22), (20, 6, 0.02), "#FFE9A8"), sphere((-4, 8, -0.25), (3, 3, 0.1), "#F29E4C"),
        box((4, 6.5, -0.24), (6, 3, 0.02), "#6FB7E8"),
    ], [((x, 1.5, 0.6), (0.6, 3, 0.6)) for x in (-10, -4, 4, 10)])
    prop("Prop_Popcorn", [
        box((0, 1.1, 0), (3, 2.2, 2), RED),
        *[box((-1.25 + 0.5 * i, 2.45, 0), (0.25, 0.5, 2.1), WHITE) for i in range(6)],
        box((0, 2.8, 0), (3.2, 0.2, 2.2), RED), box((0, 1.4, -1.01), (2.4, 0.8, 0.04), "#FFF2B0"),
        sphere((0, 3.4, 0), (1, 1, 1), "#FFF4C8"),
    ], [((0, 1.1, 0), (3, 2.2, 2))])
    prop("Prop_Facade", [
        box((0, 3, 0), (8, 6, 0.3), "#B5794A"), box((0, 6.4, 0), (4, 1, 0.3), "#9E6438"),
        box((-2, 2, -0.16), (1.5, 1.5, 0.04), "#3A2A1E"), box((2, 2, -0.16), (1.5, 1.5, 0.04), "#3A2A1E"),
        box((0, 1.2, -0.16), (1.4, 2.4, 0.04), "#3A2A1E"), box((0, 4.5, -0.3), (8, 0.2, 1), "#7A4E2E"),
        *[box((x, 1.2, 0.6), (0.2, 2.4, 0.2), "#7A4E2E") for x in (-3.8, 3.8)],
        box((0, 3, 0.9), (0.2, 6, 0.2), "#7A4E2E", (0, 0, 0)),
    ], [((0, 3, 0.3), (8, 6, 1.2))])
    prop("Prop_FilmCamera", [
        box((0, 1.9, 0), (0.8, 0.7, 1.3), BLACK), cyl((0, 1.9, -0.9), (0.5, 0.6, 0.5), DARK, (90, 0, 0)),
        cyl((0, 2.55, 0.2), (0.7, 0.15, 0.7), BLACK, (0, 0, 90)), cyl((0, 2.55, -0.3), (0.7, 0.15, 0.7), BLACK, (0, 0, 90)),
        *[box((0.5 * math.cos(a), 0.8, 0.5 * math.sin(a)), (0.08, 1.6, 0.08), GREY)
          for a in (0, 2.1, 4.2)],
    ], [((0, 1, 0), (1.4, 2, 1.6))])
    prop("Prop_Spotlight", [
        box((0, 1.5, 0), (0.15, 3, 0.15), BLACK), cyl((0, 3.1, 0), (0.9, 0.8, 0.9), DARK, (60, 0, 0)),
        cyl((0, 3.15, -0.42), (0.75, 0.05, 0.75), "#FFF7C0", (60, 0, 0)),
        box((0, 0.1, 0), (1.2, 0.2, 1.2), DARK)], [((0, 0.8, 0), (1.2, 1.6, 1.2))])

    # Park
    prop("Prop_Pond", [
        cyl((0, 0.06, 0), (15, 0.12, 10), "#C9B99A", seg=24),
        cyl((0, 0.1, 0), (13.6, 0.12, 8.8), "#3F8FD0", seg=24),
        cyl((2, 0.17, 1), (2.4, 0.04, 1.6), "#67B0E6", seg=16),
        cyl((-3, 0.18, -1.2), (1.2, 0.05, 1.2), "#4FAE5A", seg=10),
        sphere((-3, 0.35, -1.2), (0.35, 0.3, 0.5), WHITE, seg=8),
    ], [((0, 0.6, 0), (12.4, 1.2, 8.0))], shadow=0)
    prop("Prop_Fountain", [
        cyl((0, 0.3, 0), (5, 0.6, 5), "#C9C3B4", seg=16), cyl((0, 0.45, 0), (4.4, 0.4, 4.4), "#5FA8E0", seg=16),
        cyl((0, 1.2, 0), (0.6, 1.6, 0.6), "#C9C3B4", seg=10), cyl((0, 2.0, 0), (1.8, 0.2, 1.8), "#C9C3B4", seg=12),
        cone((0, 2.1, 0), (0.6, 1.2, 0.6), "#BFE3F8", seg=8)], [((0, 0.6, 0), (4.4, 1.2, 4.4))])
    prop("Prop_Lamp", [box((0, 2, 0), (0.15, 4, 0.15), BLACK), box((0, 4.1, 0), (0.5, 0.35, 0.5), "#FFF2A8"),
                       box((0, 0.1, 0), (0.4, 0.2, 0.4), BLACK)], [((0, 1, 0), (0.5, 2, 0.5))])
    prop("Prop_Flowerbed", [box((0, 0.25, 0), (4, 0.5, 2), "#A0785A"),
                            *[sphere((-1.5 + i, 0.6, z), (0.6, 0.5, 0.6), c, seg=8)
                              for i, c in enumerate(("#F2668B", "#F7D046", "#B57EDC", "#F29E4C"))
                              for z in (-0.5, 0.5)]], [((0, 0.4, 0), (4, 0.8, 2))])
    # Playground
    prop("Prop_Slide", [
        box((-1.2, 1.5, 0), (1.6, 0.2, 1.6), "#F2668B"),
        *[box((x, 0.75, z), (0.12, 1.5, 0.12), BLUE) for x in (-1.9, -0.5) for z in (-0.7, 0.7)],
        box((0.9, 0.8, 0), (3.2, 0.12, 1.0), YELLOW, (0, 0, -28)),
        box((-2.3, 0.8, 0), (0.2, 1.6, 0.8), GREEN, (0, 0, 20))], [((0, 0.8, 0), (5, 1.6, 1.8))])
    prop("Prop_Swings", [
        box((-2, 1.3, 0), (0.15, 2.6, 0.15), RED, (0, 0, 10)), box((2, 1.3, 0), (0.15, 2.6, 0.15), RED, (0, 0, -10)),
        box((0, 2.6, 0), (4.4, 0.15, 0.15), RED),
        *[box((x, 1.6, 0), (0.03, 2, 0.03), BLACK) for x in (-1.3, -0.7, 0.7, 1.3)],
        box((-1, 0.6, 0), (0.8, 0.08, 0.4), YELLOW), box((1, 0.6, 0), (0.8, 0.08, 0.4), BLUE)],
        [((-2.1, 1, 0), (0.6, 2, 0.6)), ((2.1, 1, 0), (0.6, 2, 0.6))])
    prop("Prop_Sandbox", [box((0, 0.2, 0), (4, 0.4, 4), "#A86B3C"), box((0, 0.22, 0), (3.6, 0.42, 3.6), "#F0D89A"),
                          cone((0.8, 0.4, 0.5), (0.4, 0.4, 0.4), RED, seg=8)],
         [((0, 0.3, 0), (4, 0.6, 4))])

    # Power station
    prop("Prop_Transformer", [
        box((0, 1.4, 0), (3.6, 2.8, 2.6), "#8E99A3"),
        *[box((-1.6 + 0.4 * i, 1.4, 1.4), (0.12, 2.2, 0.3), "#7A848E") for i in range(9)],
        *[cyl((x, 3.3, 0), (0.3, 1.0, 0.3), "#C8D2DA", seg=8) for x in (-1, 0, 1)],
        *[cyl((x, 3.85, 0), (0.45, 0.1, 0.45), "#5A7F9F", seg=8) for x in (-1, 0, 1)],
        box((0, 2, -1.31), (0.8, 0.8, 0.04), YELLOW), cone((0, 1.95, -1.34), (0.4, 0.5, 0.02), BLACK)],
        [((0, 1.4, 0.15), (3.6, 2.8, 2.9))], shadow=2.2)
    prop("Prop_Pylon", [
        *[box((x * 1.4, 6, z * 1.4), (0.2, 12, 0.2), GREY, (z * 6, 0, -x * 6)) for x in (-1, 1) for z in (-1, 1)],
        *[box((0, y, 0), (3.4 - y * 0.15, 0.12, 3.4 - y * 0.15), GREY) for y in (2, 5, 8)],
        box((0, 11, 0), (8, 0.25, 0.4), GREY), box((0, 13, 0), (5, 0.25, 0.4), GREY),
        *[cyl((x, 10.5, 0), (0.2, 0.8, 0.2), "#C8D2DA", seg=6) for x in (-3.6, 3.6)]],
        [((0, 1, 0), (3.6, 2, 3.6))], shadow=2.5)
    prop("Prop_Fence", [
        *[box((0, 1.1, -5 + 2.5 * i), (0.12, 2.2, 0.12), GREY) for i in range(5)],
        box((0, 1.1, 0), (0.04, 2.0, 10), "#B8C4CC"), box((0, 2.2, 0), (0.1, 0.1, 10), GREY)],
        [((0, 1.1, 0), (0.4, 2.2, 10))])
    prop("Prop_CoolingTower", [cyl((0, 4, 0), (11, 8, 11), "#D9D4CC", seg=20),
                               cyl((0, 9, 0), (9.5, 2, 9.5), "#E2DDD5", seg=20),
                               cyl((0, 10.2, 0), (10.4, 0.6, 10.4), "#CFC9BF", seg=20),
                               box((0, 6, -5.5), (8, 0.5, 0.2), RED)], [((0, 4, 0), (11, 8, 11))], shadow=0)
    prop("Prop_Cables", [cyl((0, 0.5, 0), (2, 1, 2), "#6B4A2F", (0, 0, 90), 12),
                         cyl((0, 0.5, 0), (2.1, 0.8, 2.1), BLACK, (0, 0, 90), 12)],
         [((0, 1, 0), (1.4, 2, 2))])

    # Show ground
    prop("Prop_Stage", [
        box((0, 0.6, 0), (16, 1.2, 8), "#3A3340"), box((0, 1.22, 0), (15.6, 0.04, 7.6), "#5B4D66"),
        box((0, 5, 3.8), (16, 7.6, 0.3), "#8A2BE2"),
        *[box((x, 4.2, z), (0.3, 8.4, 0.3), GREY) for x in (-8, 8) for z in (-3.8, 3.8)],
        box((0, 8.4, 0), (16.4, 0.4, 0.4), GREY), box((0, 8.4, -3.8), (16.4, 0.4, 0.4), GREY),
        *[cyl((x, 7.9, -3.8), (0.5, 0.6, 0.5), "#FFE066", (30, 0, 0), 8) for x in (-6, -2, 2, 6)],
        box((-9.2, 1.6, -2.5), (1.6, 3.2, 1.6), BLACK), box((9.2, 1.6, -2.5), (1.6, 3.2, 1.6), BLACK),
        cyl((-9.2, 2.2, -3.31), (0.9, 0.04, 0.9), "#555555", (90, 0, 0)),
        cyl((9.2, 2.2, -3.31), (0.9, 0.04, 0.9), "#555555", (90, 0, 0)),
        box((0, 6, 3.6), (6, 2, 0.05), "#FFD23F")],
        [((0, 0.6, 0), (16, 1.2, 8))])
    write("Templates", "Prop_StageSpeakers", {"tag": "Block", "layer": "Block", "children": [
        {"name": n, "tag": "Block", "layer": "Block", "components": [collider(c, sz)]}
        for n, c, sz in (("L", (-9.2, 1.6, -2.5), (1.6, 3.2, 1.6)),
                         ("R", (9.2, 1.6, -2.5), (1.6, 3.2, 1.6)),
                         ("Back", (0, 4, 3.8), (16.6, 8, 0.6)))]})
    PROPS["Prop_StageSpeakers"] = [((-9.2, 1.6, -2.5), (1.6, 3.2, 1.6)), ((9.2, 1.6, -2.5), (1.6, 3.2, 1.6))]
    prop("Prop_Tent", [box((0, 1, 0), (4, 2, 4), "#F5F0E6"),
                       *[box((-1.75 + 0.5 * i, 1.0, -2.01), (0.25, 2, 0.02), RED) for i in range(8)],
                       cone((0, 2, 0), (5.6, 1.8, 5.6), RED, seg=4), box((0, 4, 0), (0.06, 0.8, 0.06), BLACK),
                       box((0.25, 4.25, 0), (0.5, 0.3, 0.02), YELLOW)], [((0, 1, 0), (4, 2, 4))],
         shadow=2.8)
    prop("Prop_CrowdBarrier", [*[box((0, 0.5, -2.5 + 0.5 * i), (0.05, 1, 0.05), GREY) for i in range(11)],
                               box((0, 1, 0), (0.08, 0.08, 5), GREY), box((0, 0.1, 0), (0.08, 0.08, 5), GREY),
                               box((0, 0.02, -2.4), (0.7, 0.04, 0.2), GREY), box((0, 0.02, 2.4), (0.7, 0.04, 0.2), GREY)],
         [((0, 0.5, 0), (0.5, 1, 5))])
    lunch = json.load(open(os.path.join(ASSETS, "Models", "veh_lunch2.json")))["parts"]
    lo, hi = bounds(lunch)
    model("Prop_FoodTruck", lunch + [box((-1.5, 1.8, 0), (0.05, 1.0, 3), "#FFE9A8"),
                                     box((-2.0, 2.5, 0), (1.0, 0.08, 3.2), "#F2668B", (0, 0, 15))], 2.2)
    write("Templates", "Prop_FoodTruck", {"tag": "Block", "layer": "Block", "components": [
        {"type": "MeshRenderer", "model": "Prop_FoodTruck"}, collider(*solid_of(lo, hi))]})
    PROPS["Prop_FoodTruck"] = [solid_of(lo, hi)]

    # Parking lot
    prop("Prop_TicketBooth", [box((0, 1.3, 0), (2.2, 2.6, 2.2), "#F2F2EA"), box((0, 2.7, 0), (2.6, 0.2, 2.6), BLUE),
                              box((0, 1.6, -1.11), (1.6, 1, 0.04), "#9FD0F0"),
                              box((1.9, 0.9, -1.2), (2.6, 0.12, 0.12), RED),
                              box((0.6, 0.5, -1.2), (0.3, 1, 0.3), YELLOW)], [((0, 1.3, 0), (2.2, 2.6, 2.2))])
    prop("Prop_Curb", [box((0, 0.15, 0), (0.5, 0.3, 10), "#C8C8C0"),
                       *[cyl((0, 0.45, -4 + 2 * i), (0.25, 0.9, 0.25), YELLOW, seg=8) for i in range(5)]],
         [((0, 0.5, 0), (0.5, 1.0, 10))])

    # A wooden crate
    prop("Prop_Crate", [box((0, 0.45, 0), (1.4, 0.9, 1.4), "#C08A4A"),
                        box((0, 0.45, -0.71), (1.2, 0.12, 0.02), "#8A5A2A", (0, 0, 35)),
                        box((0, 0.45, 0.71), (1.2, 0.12, 0.02), "#8A5A2A", (0, 0, -35))],
         [((0, 0.45, 0), (1.4, 0.9, 1.4))], shadow=1.0)

    # Pipe mouth: a stub of pipe with its opening toward -Z.
    prop("Prop_PipeMouth", [
        cyl((0, 1.0, 0.2), (2.2, 2.4, 2.2), "#3FA34D", (90, 0, 0), 16),
        cyl((0, 1.0, -1.0), (2.5, 0.3, 2.5), "#2F8A3C", (90, 0, 0), 16),
        cyl((0, 1.0, -1.2), (1.8, 0.06, 1.8), "#101410", (90, 0, 0), 16),
        cyl((0, 1.0, -1.24), (1.2, 0.04, 1.2), "#000000", (90, 0, 0), 16),
        cyl((0, 1.0, 1.4), (2.2, 0.2, 2.2), "#2F8A3C", (90, 0, 0), 16),
        box((0, 0.05, 0.4), (2.6, 0.1, 2.6), "#7A6A50")],
        [((0, 1.1, 0.3), (2.5, 2.2, 2.3))])


# Buildings, cans, boxes, parked cars ------------------------------------------------------------

BUILDINGS = [  # footprint x, z; height; colours: wall, windows, roof; MaxHeight
    (10, 10, 16, "#E8D7B0", "#6FA8DC", "#C0504D", 4),
    (12, 10, 24, "#B7C9E2", "#3D5A80", "#6C7A89", 6),
    (10, 12, 12, "#F2B880", "#FFF4D6", "#A0522D", 3),
    (12, 12, 30, "#D9D9D9", "#4A90C2", "#7F8C8D", 8),
    (10, 10, 20, "#9BC59D", "#F7F3E3", "#4E7D5B", 5),
    (11, 11, 14, "#F4A7B9", "#FFFFFF", "#B05A7A", 3),
    (12, 10, 26, "#C9B79C", "#2E4A62", "#5D4E37", 7),
    (10, 12, 18, "#A7D3E8", "#1F4E79", "#2F4F6F", 5),
    (12, 12, 22, "#E6C86E", "#8B5E34", "#8C6D1F", 6),
]


def make_buildings():
    for i, (sx, sz, hgt, wall, win, roof, maxh) in enumerate(BUILDINGS, 1):
        parts = [box((0, hgt / 2, 0), (sx, hgt, sz), wall),
                 box((0, hgt + 0.4, 0), (sx + 0.4, 0.8, sz + 0.4), roof)]
        floors = int(hgt // 3)
        for f in range(1, floors):
            y = f * 3 + 0.4
            parts.append(box((0, y, 0), (sx + 0.06, 1.2, sz - 2), win))
            parts.append(box((0, y, 0), (sx - 2, 1.2, sz + 0.06), win))
        if i % 3 == 0:
            parts.append(box((sx / 4, hgt + 1.6, 0), (2, 1.6, 2), "#8A8F96"))
        name = "楼房%d" % i
        model(name, parts, 0)
        write("Templates", name, {
            "components": [{"type": "DecorationBuilding", "MaxHeight": maxh, "Body": "Body"}],
            "children": [{"name": "Body", "tag": "Block", "layer": "Block", "components": [
                {"type": "MeshRenderer", "model": name},
                collider((0, hgt / 2, 0), (sx, hgt, sz))]}]})


PARKED = ["cab1", "car1", "car2", "car3", "car4", "car5", "lunch1", "lunch2", "lunch3", "lunch4",
          "suv1", "suv2", "suv3", "truck1", "truck2", "truck3", "truck4", "wagon1", "wagon2",
          "wagon3", "wagon4"]
SPOT = (3.2, 9.4)  # the longest parked car fits a spot


def make_parked_cars():
    for v in PARKED:
        parts = json.load(open(os.path.join(ASSETS, "Models", "veh_" + v + ".json")))["parts"]
        lo, hi = bounds(parts)
        write("Templates", "Block_veh_" + v, {"tag": "Block", "layer": "Block", "components": [
            {"type": "MeshRenderer", "model": "veh_" + v}, collider(*solid_of(lo, hi))]})


def make_can_and_box():
    model("TrashCan_Body", [cyl((0, 0.55, 0), (1.0, 1.1, 1.0), "#6C7A89", seg=12),
                            cyl((0, 0.55, 0), (1.06, 0.14, 1.06), YELLOW, seg=12),
                            box((0, 0.7, -0.52), (0.4, 0.3, 0.04), WHITE)])
    model("TrashCan_Lid", [cyl((0, 1.16, 0), (1.1, 0.12, 1.1), "#4E5A66", seg=12),
                           box((0, 1.26, 0), (0.4, 0.08, 0.12), BLACK)])
    write("Templates", "TrashCan", {
        "tag": "Building", "layer": "Building",
        "components": [collider((0, 0.6, 0), (1.0, 1.2, 1.0)),
                       {"type": "Animator", "controller": "TrashCan"},
                       {"type": "TrashCan", "StarPs": "StarPs", "ItemDropPos": "DropPos"}],
        "children": [
            {"name": "Model", "children": [
                {"name": "Body", "components": [{"type": "MeshRenderer", "model": "TrashCan_Body"}]},
                {"name": "Lid", "components": [{"type": "MeshRenderer", "model": "TrashCan_Lid"}]}],
             "components": []},
            {"name": "StarPs", "position": [0, 1.5, 0], "components": [{
                "type": "ParticleSystem", "loop": True, "playOnAwake": True, "burstCount": 0,
                "rateOverTime": 6, "startLifetime": 0.9, "startSpeed": 0.6, "gravity": -0.2,
                "startColor": "#FFF27A", "endColor": "#FFFFFF00", "startSize": 0.18,
                "endSize": 0.04, "renderMode": "cube", "maxParticles": 20, "coneAngle": 60}]},
            {"name": "DropPos", "position": [0, 1.4, 0.9]}]})
    # A hazard-yellow cabinet, and dashes on the floor where its discharge reaches (2.5 m).
    reach = [box((2.5 * math.sin(a), 0.012, 2.5 * math.cos(a)), (0.5, 0.02, 0.16), "#F2C230",
                 (0, math.degrees(a) + 90, 0)) for a in [i * math.pi / 8 for i in range(16)]]
    model("ElectricBox_Body", [
        box((0, 0.9, 0), (1.6, 1.8, 1.0), "#E8A33A"), box((0, 1.85, 0), (1.8, 0.1, 1.2), "#3A3D42"),
        *[box((-0.6 + 0.4 * i, 0.15, -0.51), (0.2, 0.3, 0.03), BLACK) for i in range(4)],
        box((0, 1.1, -0.51), (0.8, 0.8, 0.03), WHITE),
        box((0.05, 1.25, -0.53), (0.14, 0.42, 0.02), BLACK, (0, 0, -25)),
        box((-0.05, 0.95, -0.53), (0.14, 0.42, 0.02), BLACK, (0, 0, -25)),
        *[cyl((x, 2.1, 0), (0.18, 0.4, 0.18), "#C8D2DA", seg=6) for x in (-0.5, 0.5)],
    ] + reach, 1.1)
    model("ShockArea", [cyl((0, 0.03, 0), (5.0, 0.04, 5.0), "#7FDBFF", seg=16),
                        cyl((0, 0.05, 0), (3.6, 0.04, 3.6), "#DDF6FF", seg=16)], 0)
    write("Templates", "ElectricBox", {
        "tag": "Building", "layer": "Building",
        "components": [collider((0, 0.9, 0), (1.6, 1.8, 1.0)),
                       {"type": "Animator", "controller": "ElectricBox"},
                       {"type": "ElectricBox", "Area": "Area", "PS": "PS"}],
        "children": [
            {"name": "Model", "components": [{"type": "MeshRenderer", "model": "ElectricBox_Body"}]},
            {"name": "Area", "tag": "ShockArea", "active": False, "components": [
                {"type": "MeshRenderer", "model": "ShockArea", "castShadow": False},
                {"type": "SphereCollider", "isTrigger": True, "center": [0, 0.5, 0], "radius": 2.5}]},
            {"name": "PS", "position": [0, 1.9, 0], "components": [{
                "type": "ParticleSystem", "loop": False, "playOnAwake": False, "burstCount": 24,
                "rateOverTime": 0, "startLifetime": 0.4, "startSpeed": 5, "gravity": 0,
                "startColor": "#BFEFFF", "endColor": "#3FA9FF00", "startSize": 0.16,
                "endSize": 0.02, "renderMode": "cube", "maxParticles": 40, "coneAngle": 180}]}]})


# Maps -------------------------------------------------------------------------------------------
#
# A map is: Width, floor colour, decals, props [(template, x, z, yaw)], cans [(x, z, yaw)],
# boxes [(x, z)], car spots [(x, z, yaw)], pipes [((x, z), (x, z))] (two mouths; the first faces
# -Z, the second +Z, each leads out in front of the other), the dog spawn (x, z), side edges
# (template or None), decoration flags and distance, parked-car rate.

EDGE_LENGTH = {"Prop_CrowdBarrier": 5}
ROAD = 7  # a road triple: road, divider strip, road
EDGE = 0.6  # how far the dogs' floor ends inside a closed edge (their radius, in whole cells)


def side_edges(template, width):
    """Segments of `template` (lying along its Z) closing the map: down both sides at x = +-30.6
    over the whole depth, and across the strips beyond the sides at both ends, so the cat
    enters and leaves only over the near and far edges of the playable ground."""
    seg = EDGE_LENGTH.get(template, 10)
    out = []
    n = int(math.ceil(width / float(seg)))
    for side in (-30.6, 30.6):
        for k in range(n):
            z = seg / 2 + seg * k
            if z + seg / 2 > width + 0.01:
                z = width - seg / 2
            out.append((template, side, z, 0))
        sign = 1 if side > 0 else -1
        for k in range(int(30 / seg)):
            x = sign * (30.6 + seg / 2 + seg * k)
            out.append((template, x, 0.7, 90))
            out.append((template, x, width - 0.7, 90))
    return out


def row(template, x0, z, count, dx, yaw=0):
    return [(template, x0 + i * dx, z, yaw) for i in range(count)]


def spots_row(x0, z, count, yaw, dx=SPOT[0] + 0.4):
    return [(x0 + i * dx, z, yaw) for i in range(count)]


MAPS = {}

MAPS["Map_ConstructionSite"] = dict(
    width=50, floor="#B58D5C", edge="Prop_Hoarding", deco=(True, True, 40), rate=0.35,
    decals=[decal(0, 25, 8, 50, "#9C7A4E"), decal(-14, 36, 14, 10, "#A0805A"),
            decal(14, 12, 12, 10, "#C29A66")],
    props=[("Prop_Crane", -18, 30, 0), ("Prop_Crane", 20, 40, 180),
           ("Prop_SandPile", 10, 22, 0), ("Prop_SandPile", 15, 26, 40), ("Prop_SandPile", -8, 14, 0),
           *row("Prop_Barrier", -25, 8, 4, 3.2), *row("Prop_Barrier", 6, 34, 4, 3.2),
           ("Prop_Girders", -12, 40, 90), ("Prop_Girders", 2, 44, 90),
           ("Prop_SiteHut", 22, 7, 0), ("Prop_Scaffold", -4, 30, 0),
           ("Prop_Cones", 0, 4, 0), ("Prop_Crate", -22, 20, 0), ("Prop_Crate", -20.4, 20, 0),
           ("Prop_Crate", 24, 30, 0)],
    cans=[(-26, 14, 0), (4, 18, 180), (26, 46, 0)],
    boxes=[(-26, 44), (12, 4)],
    spots=[(-26, 26, 0), (26, 20, 0)],
    pipes=[((-8, 20), (8, 40))],
    dog=(18, 46),
)

MAPS["Map_Harbor"] = dict(
    width=60, floor="#A39E92", edge="Prop_Fence", deco=(True, False, 40), rate=0.3,
    decals=[decal(0, 30, 1.0, 60, "#F2D13C"), decal(-8, 30, 0.3, 60, WHITE),
            decal(8, 30, 0.3, 60, WHITE), decal(45.3, 30, 29.4, 60, "#2E6FA8", 0.02)],
    props=[("Prop_Quay", 24.6, 5, 0), ("Prop_Quay", 24.6, 15, 0), ("Prop_Quay", 24.6, 25, 0),
           ("Prop_Quay", 24.6, 35, 0), ("Prop_Quay", 24.6, 45, 0), ("Prop_Quay", 24.6, 55, 0),
           ("Prop_Bollards", 17.8, 12, 0), ("Prop_Bollards", 17.8, 40, 0),
           ("Prop_Gantry", 12, 26, 0),
           ("Prop_ContainerRed", -22, 10, 0), ("Prop_ContainerBlue", -22, 12.6, 0),
           ("Prop_ContainerGreen", -14, 10, 0),
           ("Prop_ContainerOrange", -24, 30, 90), ("Prop_ContainerRed", -20, 30, 90),
           ("Prop_ContainerBlue", -6, 24, 0), ("Prop_ContainerGreen", -6, 26.6, 0),
           ("Prop_ContainerOrange", -12, 44, 0), ("Prop_ContainerBlue", -12, 46.6, 0),
           ("Prop_ContainerRed", -22, 50, 0),
           ("Prop_Forklift", 2, 16, 90), ("Prop_Crate", 4, 36, 0), ("Prop_Crate", 5.5, 36, 0),
           ("Prop_Crate", 0, 52, 0)],
    stacked=[("Prop_ContainerOrange", -22, 10, 0), ("Prop_ContainerGreen", -6, 24, 0),
             ("Prop_ContainerRed", -12, 44, 0)],
    cans=[(-28, 20, 0), (10, 56, 180)],
    boxes=[(-2, 40)],
    spots=[(-27, 40, 0), (4, 6, 90)],
    pipes=[((-16, 20), (-16, 38))],
    dog=(-26, 56),
)

MAPS["Map_Hospital"] = dict(
    width=50, floor="#7F8E9A", edge="Prop_Hedge", deco=(True, True, 40), rate=0.4,
    decals=[decal(0, 16, 30, 18, "#98A3AB"), decal(0, 4, 6, 8, "#C8CDD0", 0.02),
            *[decal(-2.5 + i, 4, 0.5, 7, "#FFFFFF", 0.03) for i in range(0, 6, 2)],
            decal(16, 16, 7, 7, "#3E9E6A", 0.02), decal(16, 16, 5, 0.8, WHITE, 0.03),
            decal(13.9, 16, 0.8, 4, WHITE, 0.03), decal(18.1, 16, 0.8, 4, WHITE, 0.03)],
    props=[("Prop_Hospital", 0, 40, 0), ("Prop_Ambulance", -6, 26, 90), ("Prop_Ambulance", 7, 27, 90),
           ("Prop_Fountain", 0, 14, 0), ("Prop_Bench", -8, 14, 90), ("Prop_Bench", 8, 14, 270),
           ("Prop_Flowerbed", -20, 8, 0), ("Prop_Flowerbed", 20, 34, 0), ("Prop_Lamp", -14, 22, 0),
           ("Prop_Lamp", 14, 22, 0), ("Prop_Hedge", -24, 40, 90), ("Prop_Hedge", 24, 6, 90)],
    cans=[(-12, 30, 0), (26, 20, 0)],
    boxes=[(-26, 46)],
    spots=spots_row(-26, 16, 3, 0) + spots_row(20, 45, 2, 0),
    pipes=[((-12, 26), (20, 28))],
    dog=(-16, 46),
)

MAPS["Map_MoviePark"] = dict(
    width=60, floor="#4B3F5C", edge="Prop_Fence", deco=(True, True, 40), rate=0.55,
    decals=[decal(0, 30, 4, 60, "#B8232F"), decal(0, 30, 4.6, 60, "#E0B040", 0.005),
            *[star(x, z) for x, z in ((-8, 6), (8, 12), (-8, 22), (8, 34), (-8, 40), (8, 52),
                                      (-24, 36), (24, 22))],
            *[decal(-21 + 6 * i, 16, 0.2, 5, "#D8D0E8") for i in range(8) if i not in (3, 4)],
            *[decal(-21 + 6 * i, 28, 0.2, 5, "#D8D0E8") for i in range(8) if i not in (3, 4)],
            decal(0, 41, 50, 0.3, YELLOW)],
    props=[("Prop_Screen", 0, 53, 0), ("Prop_Popcorn", -20, 42, 0), ("Prop_Popcorn", 22, 8, 90),
           ("Prop_Facade", -22, 54, 0), ("Prop_Facade", 22, 54, 0), ("Prop_FilmCamera", 14, 40, 160),
           ("Prop_Spotlight", -12, 46, 0), ("Prop_Spotlight", 12, 46, 0),
           ("Prop_Spotlight", -26, 30, 0), ("Prop_Lamp", 26, 30, 0)],
    cans=[(-4, 40, 0), (26, 14, 0)],
    boxes=[(-28, 4)],
    spots=[(-18 + 6 * i, 16, 0) for i in range(7) if i != 3]
          + [(-18 + 6 * i, 28, 0) for i in range(7) if i != 3],
    pipes=[((-26, 10), (4, 46))],
    dog=(26, 47),
)

MAPS["Map_Park"] = dict(
    width=60, floor="#86C96A", edge="Prop_Hedge", deco=(True, True, 40), rate=0.0,
    decals=[decal(0, 30, 3, 60, "#E3CFA0"), decal(0, 30, 60, 3, "#E3CFA0"),
            decal(-12, 15, 3, 30, "#E3CFA0", rot=45), decal(12, 45, 3, 30, "#E3CFA0", rot=45)],
    props=[("Prop_Pond", -14, 44, 0), ("Prop_Fountain", 0, 30, 0),
           ("Prop_Bench", -4, 24, 0), ("Prop_Bench", 4, 36, 180), ("Prop_Bench", 20, 27, 0),
           ("Prop_Flowerbed", 14, 14, 0), ("Prop_Flowerbed", -20, 24, 90),
           ("Prop_Lamp", 3, 10, 0), ("Prop_Lamp", -3, 50, 0), ("Prop_Lamp", 22, 33, 0),
           ("Tree01", -24, 8, 0), ("Tree02", -18, 4, 0), ("Tree03", 20, 50, 0), ("Tree04", 26, 44, 0),
           ("Tree01", 18, 6, 0), ("Tree03", -26, 34, 0), ("Tree02", 24, 20, 0), ("Tree04", -6, 54, 0),
           ("Tree01", 8, 56, 0), ("Tree02", 10, 22, 0)],
    cans=[(-6, 22, 0), (6, 40, 180), (22, 24, 0)],
    boxes=[(26, 56)],
    spots=[],
    pipes=[((-24, 16), (16, 44))],
    dog=(-26, 56),
)

MAPS["Map_ParkingLot"] = dict(
    width=50, floor="#55595F", edge="Prop_Curb", deco=(True, True, 40), rate=0.7,
    decals=[*[decal(-25.9 + 3.6 * i, 11, 0.15, 9.4, WHITE) for i in range(16)],
            *[decal(-25.9 + 3.6 * i, 38, 0.15, 9.4, WHITE) for i in range(16)],
            decal(0, 24.5, 56, 0.25, YELLOW), *[decal(-20 + 8 * i, 24.5, 3, 0.6, WHITE) for i in range(6)]],
    props=[("Prop_TicketBooth", 26, 24, 0), ("Prop_Lamp", -28, 24, 0), ("Prop_Lamp", 0, 24, 0),
           ("Prop_Curb", -10, 24.5, 90), ("Prop_Curb", 10, 24.5, 90)],
    cans=[(-20, 20, 0), (12, 30, 0)],
    boxes=[(-26, 46)],
    spots=spots_row(-24.1, 11, 14, 0, 3.6) + spots_row(-24.1, 38, 14, 180, 3.6),
    pipes=[((-18, 22), (18, 27))],
    dog=(28, 47),
)

MAPS["Map_PowerStation"] = dict(
    width=50, floor="#7F8579", edge="Prop_Fence", deco=(False, True, 40), rate=0.2,
    decals=[decal(0, 25, 4, 50, "#6E7468"), decal(-15, 25, 24, 34, "#9A9C8E"),
            decal(15, 25, 20, 0.4, YELLOW)],
    props=[("Prop_CoolingTower", -19, 39, 0),
           ("Prop_Transformer", -22, 12, 0), ("Prop_Transformer", -14, 12, 0), ("Prop_Transformer", -6, 12, 0),
           ("Prop_Transformer", -20, 24, 0), ("Prop_Transformer", -10, 24, 0),
           ("Prop_Pylon", 12, 12, 0), ("Prop_Pylon", 12, 38, 0), ("Prop_Cables", 22, 6, 0),
           ("Prop_Cables", 25, 8, 0), ("Prop_Fence", -2, 20, 0), ("Prop_Fence", -10, 31, 90)],
    cans=[(26, 26, 0)],
    boxes=[(-26, 18), (-16, 18), (-6, 18), (28, 16), (4, 30), (22, 44), (-2, 44)],
    spots=[(26, 36, 0)],
    pipes=[((4, 8), (4, 42))],
    # Dogs came out beside a box (22, 44) and into its discharge, and ran past the one at
    # (20, 18) on their way to the near edge: from here, with that box moved to the side, no
    # way to the near edge passes within 4 m of a box.
    dog=(16, 36),
)

MAPS["Map_Show"] = dict(
    width=60, floor="#5E9E4E", edge="Prop_CrowdBarrier", deco=(True, True, 40), rate=0.4,
    decals=[decal(0, 30, 36, 26, "#79B45E"), decal(0, 44, 20, 3, "#D8C79A", 0.02),
            *[decal(-14 + 7 * i, 22, 4, 4, c, 0.02) for i, c in enumerate(("#F2668B", "#F7D046", "#6FB7E8", "#B57EDC", "#F29E4C"))]],
    props=[("Prop_Stage", 0, 50, 0), ("Prop_StageSpeakers", 0, 50, 0),
           ("Prop_CrowdBarrier", -6, 36, 90), ("Prop_CrowdBarrier", 6, 36, 90),
           ("Prop_Tent", -22, 14, 0), ("Prop_Tent", -22, 26, 0), ("Prop_Tent", 22, 40, 0),
           ("Prop_FoodTruck", 22, 14, 0), ("Prop_FoodTruck", 22, 24, 0),
           ("Prop_Spotlight", -12, 44, 0), ("Prop_Spotlight", 12, 44, 0),
           ("Prop_Lamp", -26, 40, 0), ("Prop_Bench", 0, 10, 0)],
    cans=[(-14, 34, 0), (14, 10, 0), (-26, 50, 0)],
    boxes=[(14, 56), (-14, 56)],
    spots=[(-26, 5, 90), (26, 53, 0)],
    pipes=[((-10, 8), (10, 30))],
    dog=(26, 58),
)

MAPS["Map_SmallPark"] = dict(
    width=30, floor="#A6DB7A", edge="Prop_Hedge", deco=(True, True, 40), rate=0.0,
    decals=[decal(0, 15, 2.5, 30, "#E9D7A8"), decal(-10, 15, 16, 2.5, "#E9D7A8"),
            decal(13, 14, 12, 16, "#E0604E"), decal(13, 14, 11, 15, "#3C7DD9", 0.015)],
    props=[("Prop_Slide", 12, 8, 0), ("Prop_Swings", 14, 20, 0), ("Prop_Sandbox", -12, 22, 0),
           ("Prop_Bench", -4, 8, 90), ("Prop_Flowerbed", -20, 8, 0), ("Tree02", -26, 26, 0),
           ("Tree04", 24, 26, 0), ("Tree01", 26, 4, 0), ("Tree03", -6, 26, 0), ("Prop_Lamp", 4, 22, 0)],
    cans=[(-8, 14, 0), (22, 14, 90)],
    boxes=[(-26, 4)],
    spots=[],
    pipes=[((-20, 16), (6, 16))],
    dog=(26, 28),
)


def node(name, pos, yaw=0, **extra):
    n = {"name": name, "position": r(pos)}
    if yaw:
        n["rotation"] = [0, yaw, 0]
    n.update(extra)
    return n


def make_map(name, m):
    W = m["width"]
    decals = []
    for d in m["decals"]:
        decals += d if isinstance(d, list) else [d]
    floor_parts = [box((0, -0.5, W / 2), (120, 1, W), m["floor"])] + decals
    model(name + "_Floor", floor_parts, 0)
    children = [{"name": "Floor", "layer": "Ground", "components": [
        {"type": "MeshRenderer", "model": name + "_Floor", "castShadow": False},
        collider((0, -0.5, W / 2), (120, 1, W))]},
        {"name": "AreaTrigger", "tag": "GroundArea", "layer": "GroundArea",
         "components": [collider((0, 2, W / 2), (120, 4, W), True)]},
        node("DogSpawn", (m["dog"][0], 0.5, m["dog"][1]))]

    props = list(m["props"])
    props += side_edges(m["edge"], W)
    for i, (t, x, z, yaw) in enumerate(props):
        n = node("%s_%d" % (t, i), (x, 0, z), yaw, template=t)
        if t.startswith("Tree"):
            n["layer"] = "Block"
        children.append(n)
    for i, (t, x, z, yaw) in enumerate(m.get("stacked", [])):
        children.append(node("Stack_%d" % i, (x, 2.6, z), yaw, template=t))
    for i, (x, z, yaw) in enumerate(m["cans"]):
        children.append(node("TrashCan_%d" % i, (x, 0, z), yaw, template="TrashCan"))
    for i, (x, z) in enumerate(m["boxes"]):
        children.append(node("ElectricBox_%d" % i, (x, 0, z), 0, template="ElectricBox"))
    spots = []
    for i, (x, z, yaw) in enumerate(m["spots"]):
        spots.append("CarSpots/Spot%d" % i)
    children.append({"name": "CarSpots", "children": [
        node("Spot%d" % i, (x, 0, z), yaw, components=[
            {"type": "NavMeshObstacle", "center": [0, 1, 0], "size": [SPOT[0], 2, SPOT[1]]}])
        for i, (x, z, yaw) in enumerate(m["spots"])]})
    for i, (a, b) in enumerate(m["pipes"]):
        # Mouth A opens toward -Z, mouth B toward +Z; each leads out 2.6 m in front of the other.
        children.append(node("PipeA_%d" % i, (a[0], 0, a[1]), 0, template="Prop_PipeMouth", children=[
            {"name": "Mouth", "position": [0, 1, -1.6], "components": [
                collider((0, 0, 0), (1.6, 2, 1.0), True),
                {"type": "Teleport", "EndPos": "PipeB_%d/Exit" % i}]},
            {"name": "Exit", "position": [0, 1.0, -3.2]}]))
        children.append(node("PipeB_%d" % i, (b[0], 0, b[1]), 180, template="Prop_PipeMouth", children=[
            {"name": "Mouth", "position": [0, 1, -1.6], "components": [
                collider((0, 0, 0), (1.6, 2, 1.0), True),
                {"type": "Teleport", "EndPos": "PipeA_%d/Exit" % i}]},
            {"name": "Exit", "position": [0, 1.0, -3.2]}]))
    left, right, dist = m["deco"]
    # The area lays its decoration rows every 20 m from z 10; where the last row leaves room
    # before the far edge, a marker on each decorated side fills it with a building of its own.
    rows = W // 20
    if rows >= 1 and W - (10 + 20 * (rows - 1)) >= 16:
        for side, on in ((-1, left), (1, right)):
            if on:
                children.append(node("DecorationMarker_%s" % ("L" if side < 0 else "R"),
                                     (side * dist, 0, W - 6), 0,
                                     components=[{"type": "DecorationBuildingPos"}]))
    doc = {
        "components": [
            {"type": "GroundArea", "Width": W, "DogCreatePos": "DogSpawn",
             "DecorationBuildingDistance": dist, "LeftDecoration": left, "RightDecoration": right,
             "CarPosList": spots, "CarBornRate": m["rate"]},
            # The map's floor, and the road triple behind it and ahead of it as zones 1 and 2:
            # the area opens each while road lanes lie there, so dogs chase the cat onto them.
            # Each zone reaches EDGE into the map, so that while it is closed the dogs keep
            # their distance from that edge as from any other.
            {"type": "NavMeshSurface", "walkable": [
                {"center": [0, -0.5, W / 2], "size": [61.2, 1, W]},
                {"center": [0, -0.5, (EDGE - ROAD) / 2], "size": [61.2, 1, ROAD + EDGE], "zone": 1},
                {"center": [0, -0.5, W + (ROAD - EDGE) / 2], "size": [61.2, 1, ROAD + EDGE],
                 "zone": 2}],
             "obstacleLayers": ["Block", "Building", "Climbable"],
             "agentRadius": 0.4, "agentHeight": 1.0, "agentClimb": 0.4, "cellSize": 0.3}],
        "children": children}
    write("Templates", name, doc)


def main():
    make_props()
    make_buildings()
    make_parked_cars()
    make_can_and_box()
    for name, m in MAPS.items():
        make_map(name, m)
    print("wrote %d files" % len(written))


if __name__ == "__main__":
    sys.exit(main())
