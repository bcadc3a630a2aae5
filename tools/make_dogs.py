#!/usr/bin/env python3
"""Writes the dog skins (models and object templates) and the dogs' effects under assets/.

Each skin is a breed given by its colours and a few shape choices; every dog shares one body
plan: a stocky low-poly dog about 1 m long (the cat is 0.6 m), head forward with its mouth
open on bared fangs, angry brows and a studded collar, so a dog reads as a threat at phone size.
Run it after editing a breed and commit the JSON it writes."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


S = 1.35  # the body plan below is drawn 1 m long; dogs are big next to the 0.6 m cat


def box(pos, size, color, rot=None, shape="box", scale=S):
    part = {"shape": shape, "position": [round(v * scale, 4) for v in pos],
            "size": [round(v * scale, 4) for v in size], "color": color}
    if rot:
        part["rotation"] = rot
    return part


# Breeds: coat (back), under (belly, chest, muzzle), accent (ears, tail tip), eye colour,
# the tail's pose and the ears' size.
BREEDS = {
    "Dog001": dict(name="大黄狗 (yellow village dog)", coat="#D9A441", under="#F4DEA6",
                   accent="#B07A2A", eye="#2A1A0A", tail="up", ears="tall", mask=None),
    "Dog002": dict(name="哈士奇 (husky)", coat="#5F6772", under="#F4F6F8", accent="#3E444D",
                   eye="#5BC8FF", tail="bushy", ears="tall", mask="#F4F6F8"),
    "Dog003": dict(name="柴犬 (shiba)", coat="#D8732C", under="#FBE9D0", accent="#B55A1E",
                   eye="#1C1108", tail="curl", ears="small", mask=None),
}


def dog_model(b):
    coat, under, accent, eye = b["coat"], b["under"], b["accent"], b["eye"]
    p = []
    # Torso, belly, chest.
    p.append(box([0, 0.5, -0.02], [0.44, 0.36, 0.82], coat))
    p.append(box([0, 0.35, 0.0], [0.38, 0.1, 0.66], under))
    p.append(box([0, 0.56, 0.37], [0.36, 0.34, 0.18], under if b["mask"] or b["tail"] == "curl" else coat))
    # Legs with lighter paws.
    for x in (-0.14, 0.14):
        for z in (-0.3, 0.28):
            p.append(box([x, 0.19, z], [0.12, 0.34, 0.12], coat))
            p.append(box([x, 0.03, z + 0.01], [0.13, 0.06, 0.15], under))
    # Studded collar.
    p.append(box([0, 0.7, 0.43], [0.38, 0.07, 0.24], "#2B2B30"))
    for x in (-0.12, 0.0, 0.12):
        p.append(box([x, 0.7, 0.555], [0.035, 0.035, 0.03], "#D8DCE0"))
    # Head: skull, face mask (husky), cheeks (shiba), muzzle.
    p.append(box([0, 0.82, 0.55], [0.38, 0.32, 0.34], coat))
    if b["mask"]:
        p.append(box([0, 0.76, 0.725], [0.3, 0.18, 0.02], b["mask"]))
        p.append(box([0, 0.9, 0.725], [0.06, 0.08, 0.02], b["mask"]))
    if b["tail"] == "curl":
        for x in (-0.14, 0.14):
            p.append(box([x, 0.74, 0.66], [0.1, 0.12, 0.14], under))
    p.append(box([0, 0.77, 0.8], [0.22, 0.11, 0.2], under))
    # Open mouth: dark inside, tongue, lower jaw dropped, bared fangs.
    p.append(box([0, 0.69, 0.8], [0.19, 0.06, 0.18], "#6E0F1C"))
    p.append(box([0, 0.675, 0.84], [0.09, 0.02, 0.12], "#F0708A"))
    p.append(box([0, 0.63, 0.78], [0.19, 0.05, 0.18], under, rot=[18, 0, 0]))
    for x in (-0.07, 0.07):
        p.append(box([x, 0.705, 0.88], [0.03, 0.06, 0.03], "#FFFFFF"))
        p.append(box([x * 0.8, 0.665, 0.86], [0.025, 0.045, 0.025], "#FFFFFF"))
    p.append(box([0, 0.83, 0.905], [0.09, 0.065, 0.04], "#151515"))
    # Eyes under angry brows slanting down to the middle.
    for s in (-1, 1):
        p.append(box([s * 0.095, 0.885, 0.725], [0.07, 0.055, 0.02], "#FFFFFF"))
        p.append(box([s * 0.095, 0.882, 0.733], [0.04, 0.045, 0.02], eye))
        p.append(box([s * 0.095, 0.935, 0.73], [0.11, 0.028, 0.025], "#1E1410", rot=[0, 0, s * 22]))
    # Ears.
    tall = b["ears"] == "tall"
    for s in (-1, 1):
        h = 0.18 if tall else 0.12
        p.append(box([s * 0.13, 0.98 + h / 2 - 0.03, 0.5], [0.1, h, 0.07], accent, rot=[0, 0, s * -12]))
        p.append(box([s * 0.13, 0.97 + h / 2 - 0.04, 0.535], [0.05, h * 0.7, 0.01], under))
    # Tail.
    if b["tail"] == "up":
        p.append(box([0, 0.74, -0.5], [0.08, 0.08, 0.32], coat, rot=[-55, 0, 0]))
        p.append(box([0, 0.88, -0.58], [0.08, 0.08, 0.08], accent))
    elif b["tail"] == "bushy":
        p.append(box([0, 0.68, -0.55], [0.13, 0.13, 0.36], coat, rot=[-35, 0, 0]))
        p.append(box([0, 0.8, -0.7], [0.11, 0.11, 0.1], under))
    else:
        p.append(box([0, 0.78, -0.42], [0.1, 0.26, 0.1], coat, rot=[-25, 0, 0]))
        p.append(box([0, 0.9, -0.3], [0.1, 0.1, 0.18], under, rot=[20, 0, 0]))
    return {"comment": "dog skin: " + b["name"], "parts": p, "shadowRadius": 0.75}


def dashed_ring(radius, width, y, color, dashes=8):
    """A flat dashed ring on the ground: `dashes` thin boxes with gaps as long between them (a
    dashed red ring reads as an alarm and differs from the cat's solid marker ring)."""
    import math
    sides = 2 * dashes
    edge = 2 * radius * math.tan(math.pi / sides)
    return [box([radius * math.sin(a), y, radius * math.cos(a)], [edge, 0.02, width], color,
                rot=[0, math.degrees(a), 0], scale=1)
            for a in (2 * math.pi * i / sides for i in range(0, sides, 2))]


# Origin at the dog's feet: a red "!" over its head and a dashed red ring round it on the ground.
ALERT = {"comment": "the danger marks of a dog running at the cat",
         "parts": [box([0, 1.95, 0.45], [0.2, 0.5, 0.2], "#FF2A2A", scale=1),
                   box([0, 1.45, 0.45], [0.2, 0.2, 0.2], "#FF2A2A", scale=1)]
         + dashed_ring(1.05, 0.14, 0.03, "#E0242A"),
         "shadowRadius": 0}

DISPEL = {"comment": "stars turning round a repelled dog's head",
          "parts": [box([0.55 * c, 0.0, 0.55 * s], [0.2, 0.2, 0.2], col, rot=[0, a, 45], scale=1)
                    for (c, s, a, col) in [(1, 0, 0, "#FFE45C"), (0.5, 0.87, 60, "#9FE8FF"),
                                           (-0.5, 0.87, 120, "#FFE45C"), (-1, 0, 180, "#9FE8FF"),
                                           (-0.5, -0.87, 240, "#FFE45C"), (0.5, -0.87, 300, "#9FE8FF")]],
          "shadowRadius": 0}


def dog_template(skin):
    return {
        "name": skin, "tag": "Dog", "layer": "Dog",
        "components": [
            {"type": "Rigidbody", "mass": 20, "isKinematic": True, "useGravity": False,
             "freezeRotation": True},
            # The body is a trigger: dogs are hazards, not walls, so they never shove the cat
            # about or block its way; what they touch still reaches them.
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.6, 0.07],
             "size": [0.62, 0.95, 1.35]},
            {"type": "NavMeshAgent", "speed": 5.5, "angularSpeed": 360, "stoppingDistance": 0},
            {"type": "Animator", "controller": "Dog"},
            {"type": "Dog", "MoveSpeed": 5.5, "AlertRange": 80, "MousePos": "Model/MousePos",
             "dispelPs": "DispelPs", "AlertMark": "AlertMark"},
        ],
        "children": [
            {"name": "Model", "components": [{"type": "MeshRenderer", "model": skin}],
             "children": [{"name": "MousePos", "position": [0, 0.8, 1.02]}]},
            {"name": "Bite", "tag": "DogBite", "layer": "Dog",
             "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0.7],
                             "size": [0.7, 0.8, 0.6]}]},
            {"name": "AlertMark", "active": False, "position": [0, 1.3, 0.45],
             "components": [{"type": "MeshRenderer", "model": "Dog_Alert", "castShadow": False}]},
            {"name": "DispelPs", "active": False, "position": [0, 1.55, 0.7],
             "components": [
                 {"type": "MeshRenderer", "model": "Dog_Dispel", "castShadow": False},
                 {"type": "ParticleSystem", "loop": True, "playOnAwake": True, "duration": 0.5,
                  "burstCount": 6, "rateOverTime": 14, "startLifetime": 0.6, "startSpeed": 1.2,
                  "gravity": -1, "startColor": "#BFF4FF", "endColor": "#FFFFFF00",
                  "startSize": 0.16, "endSize": 0.03, "shape": "sphere", "shapeRadius": 0.5,
                  "renderMode": "cube", "maxParticles": 40}]},
        ],
    }


BLAST = {
    "name": "狗狗爆炸", "active": False,
    "components": [
        {"type": "ParticleSystem", "loop": False, "playOnAwake": True, "duration": 0.4,
         "burstCount": 70, "rateOverTime": 0, "startLifetime": 0.8, "lifetimeRandomness": 0.4,
         "startSpeed": 9, "speedRandomness": 0.6, "gravity": 4, "drag": 1.5,
         "startColor": "#FFB13B", "endColor": "#5A5A5A00", "startSize": 0.35, "endSize": 0.08,
         "shape": "sphere", "shapeRadius": 0.5, "renderMode": "cube", "maxParticles": 90,
         "stopAction": "disable"},
        # Back to the pools once the burst is over, so blasts reuse their objects.
        {"type": "RecyleSelfOnDisable"}],
    "children": [
        {"name": "Smoke", "components": [
            {"type": "ParticleSystem", "loop": False, "playOnAwake": True, "duration": 0.3,
             "burstCount": 24, "rateOverTime": 0, "startLifetime": 1.0, "lifetimeRandomness": 0.2,
             "startSpeed": 2.5, "speedRandomness": 0.5, "gravity": -1.5, "drag": 1,
             "startColor": "#8A8A8A", "endColor": "#50505000", "startSize": 0.55, "endSize": 0.9,
             "shape": "sphere", "shapeRadius": 0.6, "renderMode": "cube", "maxParticles": 30}]},
        {"name": "Flash", "components": [
            {"type": "ParticleSystem", "loop": False, "playOnAwake": True, "duration": 0.1,
             "burstCount": 30, "rateOverTime": 0, "startLifetime": 0.35, "startSpeed": 14,
             "speedRandomness": 0.4, "gravity": 0, "startColor": "#FFFFE0",
             "endColor": "#FF6A0000", "startSize": 0.18, "endSize": 0.04, "shape": "sphere",
             "shapeRadius": 0.3, "renderMode": "cube", "maxParticles": 30}]}],
}


def write(path, data):
    with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for skin, breed in BREEDS.items():
        write(f"Models/{skin}.json", dog_model(breed))
        write(f"Templates/{skin}.json", dog_template(skin))
    write("Models/Dog_Alert.json", ALERT)
    write("Models/Dog_Dispel.json", DISPEL)
    write("Templates/狗狗爆炸.json", BLAST)


if __name__ == "__main__":
    main()
