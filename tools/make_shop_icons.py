#!/usr/bin/env python3
"""Draws the cat skins' shop icons and the death screen's talking cat under assets/Sprites/.

An icon is a cat's face on a disc, drawn from the colours of the skin's own model
(assets/Models/<skin>.json), so the icon shows the cat the player will steer: the head's fur,
the ears, the eyes, the muzzle and the nose of the model's face parts, the patches that sit on
its head, and forehead stripes where the model's back is striped. The disc takes a light tint
of the cat's accent colour. The death screen's talking cat is a skin's icon with an open mouth
drawn over it, "Popcat_Mouth", which its animator opens and closes.
Run it after editing a cat model and commit the JSON it writes."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# The model's face parts, by their place in every cat model's part list.
BODY, HEAD, EAR, MUZZLE, EYE, NOSE = 0, 2, 3, 5, 6, 8
FIRST_MARKING = 14  # parts after the shared body plan: patches, stripes, masks

INK = "#3A2A20"
PX_PER_M = 210      # the head's 0.38 m across is the face's 80 px
FACE = (64, 70)     # the face's centre in the icon; the head's centre in the model is HEAD's


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]


def hex_of(c):
    return "#" + "".join("%02X" % round(max(0, min(1, v)) * 255) for v in c)


def mix(a, b, t):
    return hex_of([x + (y - x) * t for x, y in zip(rgb(a), rgb(b))])


def lightness(c):
    r, g, b = rgb(c)
    return 0.3 * r + 0.59 * g + 0.11 * b


def ellipse(center, radii, fill, **kw):
    return dict(type="ellipse", center=[round(v, 1) for v in center],
                radii=[round(v, 1) for v in radii], fill=fill, **kw)


def line(a, b, width, fill):
    return dict(type="line", **{"from": a}, to=b, width=width, fill=fill)


def markings(parts, head):
    """The patches on the head as seen from the front, and the stripe colour of a striped back."""
    patches, stripe = [], None
    hx, hy = head["position"][0], head["position"][1]
    for p in parts[FIRST_MARKING:]:
        (x, y, z), (sx, sy, sz) = p["position"], p["size"]
        if sy < 0.02 and sz <= 0.1:
            stripe = p["color"]
        elif y >= 0.45 and z >= 0.15:
            centre = (FACE[0] + (x - hx) * PX_PER_M, FACE[1] - (y - hy) * PX_PER_M)
            radii = (sx * PX_PER_M / 2, max(sy * PX_PER_M / 2, 12))
            patches.append(ellipse(centre, radii, p["color"]))
    return patches, stripe


def face(model):
    parts = model["parts"]
    fur, ear, eye = parts[HEAD]["color"], parts[EAR]["color"], parts[EYE]["color"]
    muzzle, nose = parts[MUZZLE]["color"], parts[NOSE]["color"]
    # The disc's rim is the cat's accent: its ears, or its eyes where the ears are near black
    # or white and would not tint the disc.
    accent = ear if 0.25 < lightness(ear) < 0.9 else eye
    patches, stripe = markings(parts, parts[HEAD])
    shapes = [dict(type="circle", center=[64, 64], radius=60, fill=mix(accent, "#FFFFFF", 0.8),
                   stroke=accent, strokeWidth=5)]
    for outer, inner in (([[30, 50], [34, 16], [58, 36]], [[36, 44], [38, 26], [51, 37]]),
                         ([[98, 50], [94, 16], [70, 36]], [[92, 44], [90, 26], [77, 37]])):
        shapes.append(dict(type="polygon", points=outer, fill=ear, stroke=INK, strokeWidth=3))
        shapes.append(dict(type="polygon", points=inner, fill=nose))
    shapes.append(ellipse(FACE, (40, 34), fur, stroke=INK, strokeWidth=3))
    shapes += patches
    if stripe and not patches:
        dark = mix(stripe, "#000000", 0.25)
        shapes += [line([54, 38], [56, 50], 5, dark), line([64, 36], [64, 50], 5, dark),
                   line([74, 38], [72, 50], 5, dark)]
    shapes.append(ellipse((64, 84), (18, 12), muzzle))
    for x in (48, 80):
        shapes.append(ellipse((x, 68), (6, 8), eye))
        shapes.append(dict(type="circle", center=[x + 2, 65], radius=2.2, fill="#FFFFFF"))
    shapes.append(dict(type="polygon", points=[[59, 79], [69, 79], [64, 85]], fill=nose))
    shapes += [line([64, 85], [60, 90], 2.5, INK), line([64, 85], [68, 90], 2.5, INK)]
    for y in (80, 86):
        shapes += [line([42, y], [24, y - 3], 2, INK), line([86, y], [104, y - 3], 2, INK)]
    return {"width": 128, "height": 128, "shapes": shapes}


def write(name, sprite):
    path = os.path.join(ROOT, "Sprites", name + ".json")
    with open(path, "w") as f:
        json.dump(sprite, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, os.path.join(ROOT, "..")))


def model_of(skin):
    path = os.path.join(ROOT, "Models", skin["TemplateName"] + ".json")
    if not os.path.exists(path):
        return None  # a skin with a skeleton of its own keeps its hand-drawn icon
    with open(path) as f:
        return json.load(f)


def main():
    with open(os.path.join(ROOT, "Infos", "CatSkinInfoList.json")) as f:
        skins = json.load(f)["list"]
    for skin in skins:
        model = model_of(skin)
        if model:
            write(skin["Icon"], face(model))
    # The open mouth, at the icons' scale: 40 px here are 20 px of a 128 px face.
    write("Popcat_Mouth", {"width": 40, "height": 36, "shapes": [
        ellipse((20, 18), (16, 14), "#8A2D3A", stroke=INK, strokeWidth=4),
        ellipse((20, 25), (10, 6), "#F7A1B0")]})


if __name__ == "__main__":
    main()
