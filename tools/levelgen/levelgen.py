#!/usr/bin/env python3
"""Writes the level world's generated content: one layout per level of the tables, the track blocks and
scenery of every theme, the sky materials and the curve-map descriptions.

    python3 tools/levelgen/levelgen.py                 # write everything below content/
    python3 tools/levelgen/levelgen.py --check         # exit 1 if a checked-in file differs
    python3 tools/levelgen/levelgen.py --seed 7 --theme desert --number 12 --length 900
                                                       # print one layout (JSON) to stdout

Inputs: content/tables/LevelBean.json and ThemeBean.json (level ids, layout paths, curve-map paths,
recommended lengths in the "_length" comment field, themes). Outputs below content/:
  levels/level_<id>.json            layout JSON; every fifth level as levels/level_<id>.txt, Base64-wrapped
  res/Map/<theme>/Block_<n>.prefab.json, res/Map/<theme>/Scenery/<name>.prefab.json
  res/Materials/Skybox/sky_<theme>.mat.json
  curves/curve_<theme>_<k>.json     turned into PNG curve maps at build time by curvemap.py

Edit this file and rerun it rather than editing the output by hand. Standard library only; the
random numbers come from a seeded generator of our own so the output never depends on the Python
version.
"""

import argparse
import base64
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

ROAD_HALF_WIDTH = 6.8  # road surface half width; the walls stand just outside it, clear of a car at the band edge
DRIVABLE = 5.3  # |x| a car can use; every prop origin stays inside it
CAR_GAP = 3.2  # free width a car needs to pass between blockers
START_RUNUP = 40.0  # road behind z = 0 so the start and the camera stand on track
TAIL = 80.0  # road past the finish for the cars that coast to a stop
LANES = (-3.5, 0.0, 3.5)
# Road colliders reach this far into the neighbouring blocks, so that a wheel's ray on a seam hits the
# inside of a box rather than two flush edges (the meshes still end exactly at the block length).
SEAM = 0.1


# --------------------------------------------------------------------------------------------------
# Deterministic random numbers (xorshift64*), independent of the Python version.

class Rng:
    def __init__(self, seed):
        self.s = (seed * 0x9E3779B97F4A7C15 + 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF or 1

    def _next(self):
        s = self.s
        s ^= (s >> 12)
        s ^= (s << 25) & 0xFFFFFFFFFFFFFFFF
        s ^= (s >> 27)
        self.s = s
        return (s * 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF

    def random(self):
        return (self._next() >> 11) / float(1 << 53)

    def uniform(self, a, b):
        return a + (b - a) * self.random()

    def below(self, n):
        return int(self.random() * n) % n

    def choice(self, seq):
        return seq[self.below(len(seq))]

    def weighted(self, pairs):
        total = sum(w for _, w in pairs)
        r = self.random() * total
        for item, w in pairs:
            r -= w
            if r < 0:
                return item
        return pairs[-1][0]


def r2(x):
    return float(round(x, 2))


def vec(x, y, z):
    return {"x": r2(x), "y": r2(y), "z": r2(z)}


# --------------------------------------------------------------------------------------------------
# Themes: colours, block lengths and scenery. The slug is the one the tables use in resource paths.

THEME_STYLE = {
    "city": dict(road="#3C3F46", line="#E8E8E8", wall="#9AA3AD", ground="#6E7B66", sky="#9EC4E6",
                 scenery=["Building", "Tower", "Lamp"]),
    "desert": dict(road="#8A6E4E", line="#F2E3C0", wall="#C49A63", ground="#E0BE86", sky="#F3D9A4",
                   scenery=["Dune", "Cactus", "Rock"]),
    "snow": dict(road="#5E6670", line="#FFFFFF", wall="#C9D6E3", ground="#F2F6FA", sky="#DDE8F2",
                 scenery=["Pine", "SnowMound", "IceRock"]),
    "forest": dict(road="#4A4538", line="#E0D8B0", wall="#6B5535", ground="#4E7A3E", sky="#A8CFA0",
                   scenery=["Tree", "Bush", "Rock"]),
    "neon": dict(road="#1C1A2B", line="#33F0FF", wall="#FF3FB4", ground="#241C3A", sky="#281E46",
                 scenery=["Pillar", "Arch", "Cube"]),
    "volcano": dict(road="#3A2E2A", line="#FFB347", wall="#5C3B2E", ground="#4A2A20", sky="#7A3C28",
                    scenery=["Boulder", "LavaPool", "Spire"]),
}

# Block n of every theme is this long; the layouts use the same figures.
BLOCK_LENGTHS = {1: 40.0, 2: 50.0, 3: 60.0}

# Scenery pieces: a list of (name, mesh, position, colour key or colour, scale). Colours starting with
# "#" are literal; other values name a theme colour.
SCENERY = {
    "Building": [("Body", {"shape": "box", "size": [8, 14, 8]}, [0, 7, 0], "#8C939C"),
                 ("Windows", {"shape": "box", "size": [8.1, 10, 6]}, [0, 7.5, 0], "#5C88B5"),
                 ("Roof", {"shape": "box", "size": [8.4, 0.6, 8.4]}, [0, 14.3, 0], "#5F656D")],
    "Tower": [("Body", {"shape": "box", "size": [6, 24, 6]}, [0, 12, 0], "#6F7F92"),
              ("Top", {"shape": "cylinder", "radius": 0.3, "height": 4}, [0, 26, 0], "#C0C4C8")],
    "Lamp": [("Post", {"shape": "cylinder", "radius": 0.12, "height": 5}, [0, 2.5, 0], "#44484E"),
             ("Light", {"shape": "sphere", "radius": 0.35, "segments": 8}, [0, 5.1, 0], "#FFF2B0")],
    "Dune": [("Sand", {"shape": "sphere", "radius": 6}, [0, -2.5, 0], "#D9B579")],
    "Cactus": [("Stem", {"shape": "capsule", "radius": 0.45, "height": 4}, [0, 2, 0], "#4F7D3A"),
               ("Arm", {"shape": "capsule", "radius": 0.3, "height": 1.8}, [0.7, 2.4, 0], "#4F7D3A")],
    "Rock": [("Stone", {"shape": "sphere", "radius": 1.6, "segments": 8}, [0, 0.6, 0], "#7D7468")],
    "Pine": [("Trunk", {"shape": "cylinder", "radius": 0.3, "height": 2}, [0, 1, 0], "#5A4030"),
             ("Crown", {"shape": "capsule", "radius": 1.4, "height": 5}, [0, 4, 0], "#2E5A45"),
             ("Snow", {"shape": "sphere", "radius": 0.9, "segments": 8}, [0, 6.2, 0], "#FFFFFF")],
    "SnowMound": [("Snow", {"shape": "sphere", "radius": 4}, [0, -1.8, 0], "#F7FAFD")],
    "IceRock": [("Ice", {"shape": "sphere", "radius": 1.5, "segments": 6}, [0, 0.8, 0], "#A8D2EE")],
    "Tree": [("Trunk", {"shape": "cylinder", "radius": 0.35, "height": 3}, [0, 1.5, 0], "#6B4A2E"),
             ("Crown", {"shape": "sphere", "radius": 2.2}, [0, 4.4, 0], "#3F7F34")],
    "Bush": [("Leaves", {"shape": "sphere", "radius": 1.2, "segments": 8}, [0, 0.7, 0], "#4C8C3A")],
    "Pillar": [("Body", {"shape": "box", "size": [1, 12, 1]}, [0, 6, 0], "#FF3FB4"),
               ("Glow", {"shape": "box", "size": [1.2, 0.4, 1.2]}, [0, 12.2, 0], "#33F0FF")],
    "Arch": [("Left", {"shape": "box", "size": [0.6, 8, 0.6]}, [-3, 4, 0], "#33F0FF"),
             ("Right", {"shape": "box", "size": [0.6, 8, 0.6]}, [3, 4, 0], "#33F0FF"),
             ("Top", {"shape": "box", "size": [6.6, 0.6, 0.6]}, [0, 8, 0], "#FF3FB4")],
    "Cube": [("Body", {"shape": "box", "size": [3, 3, 3]}, [0, 1.5, 0], "#7A4CFF")],
    "Boulder": [("Stone", {"shape": "sphere", "radius": 2.4, "segments": 8}, [0, 1, 0], "#3B2B26")],
    "LavaPool": [("Lava", {"shape": "plane", "size": [6, 1, 9]}, [0, 0.05, 0], "#FF6A1A")],
    "Spire": [("Rock", {"shape": "capsule", "radius": 1, "height": 10}, [0, 4, 0], "#2E2220"),
              ("Glow", {"shape": "sphere", "radius": 0.6, "segments": 8}, [0, 9, 0], "#FF8A2A")],
}


def scenery_prefab(slug, name):
    children = []
    for part_name, mesh, pos, colour in SCENERY[name]:
        m = dict(mesh)
        m["material"] = {"color": colour}
        children.append({"name": part_name, "position": pos, "mesh": m})
    return {"_comment": f"Scenery of the {slug} theme beside the road (no collider: nothing reaches it).",
            "name": name, "children": children}


def block_prefab(slug, n):
    st = THEME_STYLE[slug]
    length = BLOCK_LENGTHS[n]
    half = length / 2
    ground_w = 30.0
    ground_x = ROAD_HALF_WIDTH + 0.5 + ground_w / 2
    children = [
        {"name": "dixing_road", "layer": "Road", "position": [0, -0.5, half],
         "mesh": {"shape": "box", "size": [2 * ROAD_HALF_WIDTH, 1, length], "material": {"color": st["road"]}},
         "components": [{"type": "BoxCollider", "fields": {"size": [2 * ROAD_HALF_WIDTH, 1, length + 2 * SEAM]}}]},
        {"name": "Line_L", "position": [-DRIVABLE, 0.01, half],
         "mesh": {"shape": "box", "size": [0.2, 0.02, length], "material": {"color": st["line"]}}},
        {"name": "Line_R", "position": [DRIVABLE, 0.01, half],
         "mesh": {"shape": "box", "size": [0.2, 0.02, length], "material": {"color": st["line"]}}},
    ]
    # Lane marks: dashes 3 units long every 10 units between the lanes.
    for i, x in enumerate((-1.75, 1.75)):
        for k in range(int(length // 10)):
            children.append({"prefab": f"Map/{slug}/Scenery/LaneDash", "name": f"Dash_{i}_{k}",
                             "position": [x, 0.01, 10 * k + 5]})
    for side, sx in (("L", -1), ("R", 1)):
        children.append(
            {"name": f"Wall_{side}", "layer": "Boundary", "position": [sx * (ROAD_HALF_WIDTH + 0.25), 0.6, half],
             "mesh": {"shape": "box", "size": [0.5, 1.2, length], "material": {"color": st["wall"]}},
             "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 1.2, length]}}]})
    for side, sx in (("L", -1), ("R", 1)):
        children.append(
            {"name": f"dixing_ground_{side}", "position": [sx * ground_x, -0.6, half],
             "mesh": {"shape": "box", "size": [ground_w, 1, length], "material": {"color": st["ground"]}},
             "components": [{"type": "BoxCollider", "fields": {"size": [ground_w, 1, length]}}]})
    # Scenery: each block variant spaces its pieces differently so repeats are less obvious.
    rng = Rng(1000 * n + sum(map(ord, slug)))
    names = st["scenery"]
    z = 4.0 + 3.0 * n
    k = 0
    while z < length - 3:
        for sx in (-1, 1):
            name = names[(k + (0 if sx < 0 else 1) + n) % len(names)]
            x = sx * (ROAD_HALF_WIDTH + 9 + rng.uniform(0, 12))  # clear of the walls even for dunes
            children.append({"prefab": f"Map/{slug}/Scenery/{name}", "name": f"{name}_{k}_{'LR'[sx > 0]}",
                             "position": [r2(x), 0, r2(z + rng.uniform(-2, 2))],
                             "rotation": [0, r2(rng.uniform(0, 360)), 0]})
        k += 1
        z += 9.0 + 4.0 * n + rng.uniform(0, 4)
    return {"_comment": f"Track block {n} of the {slug} theme: {length:g} units along +z from its origin; "
                        f"road on layer Road, walls on Boundary, ground meshes named dixing_.",
            "name": f"Block_{n}", "children": children}


def sky_material(slug):
    return {"_comment": f"Sky of the {slug} theme.", "color": THEME_STYLE[slug]["sky"]}


# --------------------------------------------------------------------------------------------------
# Props: resource paths with the space they take on the road (half width, half length; 0 = none).

P = "Entities/MapProps/"
PROPS = {
    "start": (P + "AIStartPoint/StartPoint", 0, 0),
    "ramp": (P + "Accelerator/Ramp", 1.9, 3.0),
    "end": (P + "End/FinishLine", 0, 0),
    "crates": (P + "Obstacle/Crates", 1.6, 1.0),
    "barrels": (P + "Obstacle/Barrels", 1.2, 0.8),
    "roadblock": (P + "Obstacle/Roadblock", 2.5, 0.5),
    "energy": (P + "Energy/EnergyCell", 0, 0),
    "windmill": (P + "Animated/Windmill", 0, 0),
    "billboard": (P + "Animated/Billboard", 0, 0),
    "gate": (P + "Animated/Gate", 0, 0),
    "spikes": (P + "Dead/Spikes", 1.5, 0.6),
    "mine": (P + "Dead/Mine", 0.8, 0.8),
    "beam": (P + "AirObstacle/Beam", 0, 0),
    "walker": (P + "Walker/Pedestrian", 0, 0),
    "van": (P + "Vehicle/Van", 1.2, 2.4),
    "sedan": (P + "Vehicle/Sedan", 1.0, 2.0),
}


class Layout:
    def __init__(self):
        self.props = []  # (kind, x, y, z, angle_y)

    def add(self, kind, x, y, z, angle=0.0):
        self.props.append((kind, x, y, z, angle))

    def blockers(self):
        return [(x, z, PROPS[k][1], PROPS[k][2]) for (k, x, _, z, _) in self.props if PROPS[k][1] > 0]


def free_gap(blockers, z0, z1):
    """Widest free x interval of the drivable band over blockers overlapping [z0, z1]."""
    spans = sorted((x - hw, x + hw) for (x, z, hw, hl) in blockers if z + hl > z0 and z - hl < z1)
    best, edge = 0.0, -DRIVABLE
    for a, b in spans:
        best = max(best, a - edge)
        edge = max(edge, b)
    return max(best, DRIVABLE - edge)


DEADLY = ("spikes", "mine")
DEADLY_SPACING = 30.0  # z between deadly props, so that a car can always change lanes between them


def fits(layout, extra):
    """Whether the blockers of `extra` keep a car-wide gap everywhere near them, and its deadly props
    leave room to change lanes."""
    dead_z = [z for (k, _, _, z, _) in layout.props if k in DEADLY]
    for (k, _, _, z, _) in extra:
        if k in DEADLY:
            if any(abs(z - dz) < DEADLY_SPACING for dz in dead_z):
                return False
            dead_z.append(z)
    blockers = layout.blockers() + [(x, z, PROPS[k][1], PROPS[k][2]) for (k, x, _, z, _) in extra
                                    if PROPS[k][1] > 0]
    for (k, x, _, z, _) in extra:
        hw, hl = PROPS[k][1], PROPS[k][2]
        if abs(x) > DRIVABLE:
            return False
        if hw > 0 and free_gap(blockers, z - hl - 2.5, z + hl + 2.5) < CAR_GAP:
            return False
    return True


def difficulty(number):
    """0 for the first level, 1 from the 40th on."""
    return min(1.0, max(0.0, (number - 1) / 39.0))


def pattern_weights(number, diamond):
    d = difficulty(number)
    w = [("energy", 3.0), ("ramp", 2.0)]
    if diamond:
        return w + [("walkers", 1.0), ("obstacle", 0.6)]
    if number >= 2:
        w.append(("obstacle", 2.0 + 3.0 * d))
    if number >= 3:
        w.append(("walkers", 1.5))
    if number >= 4:
        w.append(("traffic", 1.0 + 2.0 * d))
    if number >= 5:
        w.append(("scenery", 1.0))
    if number >= 6:
        w.append(("dead", 1.0 + 3.0 * d))
    if number >= 8:
        w.append(("wall", 0.5 + 2.5 * d))
    return w


def pattern(name, z, rng, number):
    """Props of one track section starting at z, as (kind, x, y, z, angle) tuples."""
    d = difficulty(number)
    lane = rng.choice(LANES)
    out = []
    if name == "energy":
        for i in range(3 + rng.below(3)):
            out.append(("energy", lane, 1.0, z + 4.0 * i, 0.0))
    elif name == "ramp":
        out.append(("ramp", lane, 0.0, z, 0.0))
        for i in range(3):  # over the jump
            out.append(("energy", lane, 2.5 + 0.8 * (1 - abs(i - 1)), z + 7.0 + 3.0 * i, 0.0))
        if number >= 8 and rng.random() < 0.3 + 0.4 * d:
            out.append(("beam", lane, 0.0, z + 16.0, 0.0))
    elif name == "obstacle":
        kind = rng.choice(["crates", "barrels", "roadblock"] if number >= 10 else ["crates", "barrels"])
        if kind == "roadblock":
            side = rng.choice((-1, 1))
            out.append(("roadblock", side * 2.8, 0.0, z, 0.0))
        else:
            out.append((kind, lane, 0.0, z, r2(rng.uniform(-15, 15))))
            if rng.random() < d:
                other = rng.choice([l for l in LANES if l != lane])
                out.append((rng.choice(["crates", "barrels"]), other, 0.0, z + 8.0 * rng.random(), 0.0))
        # The pickup goes in a lane the blockers leave free.
        used = [x for (_, x, _, _, _) in out]
        free = [l for l in LANES if all(abs(l - x) > 2.0 for x in used)] or [-used[0] if used[0] else 3.5]
        out.append(("energy", rng.choice(free), 1.0, z + 6.0, 0.0))
    elif name == "walkers":
        for i in range(2 + rng.below(2 + int(2 * d))):
            out.append(("walker", r2(rng.uniform(-4.5, 4.5)), 0.0, z + 5.0 * i, r2(rng.uniform(0, 360))))
    elif name == "traffic":
        kind = rng.choice(["van", "sedan"])
        out.append((kind, lane, 0.0, z, rng.choice((0.0, 180.0))))
        if rng.random() < 0.5 * d:
            other = rng.choice([l for l in LANES if l != lane])
            out.append((rng.choice(["van", "sedan"]), other, 0.0, z + 12.0, 0.0))
    elif name == "scenery":
        side = rng.choice((-1, 1))
        kind = rng.choice(["windmill", "billboard", "gate"])
        # The pieces are built to stand out to +x: turned about y on the left side.
        out.append((kind, side * DRIVABLE, 0.0, z, 0.0 if side > 0 else 180.0))
    elif name == "dead":
        kind = rng.choice(["spikes", "mine"])
        out.append((kind, lane, 0.0, z, 0.0))
        other = rng.choice([l for l in LANES if l != lane])
        out.append(("energy", other, 1.0, z, 0.0))  # the reward for the brave lane change
    elif name == "wall":
        # Two blockers staggered: the car weaves through.
        a, b = rng.choice([(-3.5, 3.5), (3.5, -3.5), (-3.5, 0.0), (3.5, 0.0)])
        out.append(("crates", a, 0.0, z, 0.0))
        out.append((rng.choice(["spikes", "barrels", "crates"]), b, 0.0, z + 10.0, 0.0))
    return out


def section_length(name):
    return {"energy": 20, "ramp": 24, "obstacle": 14, "walkers": 14, "traffic": 16, "scenery": 6,
            "dead": 6, "wall": 14}[name]


def make_layout(seed, slug, number, length, ai_count, diamond=False, finishes=1):
    """The layout of one level: blocks from z = -START_RUNUP to past the finish, props in ascending z."""
    rng = Rng(seed)
    lay = Layout()
    # Computer cars start ahead of the player's car (at z = 0), three abreast, beyond the showcase camera.
    for i in range(ai_count):
        lay.add("start", LANES[i % 3], 0.0, 12.0 + 6.0 * (i // 3))
    d = difficulty(number)
    z = 60.0
    gap_far, gap_near = (40.0, 26.0) if diamond else (42.0 - 8.0 * d, 30.0 - 14.0 * d)
    weights = pattern_weights(number, diamond)
    end_z = length
    while z < end_z - 40:
        name = rng.weighted(weights)
        for _ in range(6):
            extra = pattern(name, z, rng, number)
            if fits(lay, extra) and max(p[3] for p in extra) < end_z - 20:
                for p in extra:
                    lay.add(*p)
                z = max(p[3] for p in extra) + 2
                break
            name = rng.weighted(weights)
        z += section_length(name) + rng.uniform(gap_near, gap_far) * 0.5
    # Finish: energy to pick up on the last straight, the finish line(s) at the end.
    for i in range(3):
        lay.add("energy", rng.choice(LANES), 1.0, end_z - 30 + 6 * i)
    for k in range(finishes):
        lay.add("end", 0.0, 0.0, end_z + 40.0 * k)
    lay.props.sort(key=lambda p: p[3])

    blocks = []
    bz = -START_RUNUP
    last_finish = end_z + 40.0 * (finishes - 1)
    n = 0
    while bz < last_finish + TAIL:
        # Block 1 first (the start straight), then the theme's blocks in a seeded order.
        k = 1 if n == 0 else 1 + rng.below(len(BLOCK_LENGTHS))
        blen = BLOCK_LENGTHS[k]
        blocks.append({"path": f"Map/{slug}/Block_{k}", "z": r2(bz), "len": r2(blen)})
        bz += blen
        n += 1
    props = [{"path": PROPS[k][0], "pos": vec(x, y, z), "scale": vec(1, 1, 1), "angle": vec(0, a, 0)}
             for (k, x, y, z, a) in lay.props]
    return {"mapBlocks": blocks, "mapProps": props}


def render_layout(layout):
    """One block or prop per line: readable diffs for designers who tune a level by hand."""
    def line(o):
        return json.dumps(o, separators=(", ", ": "))
    blocks = ",\n    ".join(line(b) for b in layout["mapBlocks"])
    props = ",\n    ".join(line(p) for p in layout["mapProps"])
    return '{\n  "mapBlocks": [\n    ' + blocks + '\n  ],\n  "mapProps": [\n    ' + props + "\n  ]\n}\n"


def wrap_base64(text):
    """The layout text as the loader also accepts it: Base64 of the UTF-8 JSON, 76 columns."""
    raw = base64.b64encode(text.encode("utf-8")).decode("ascii")
    return "\n".join(raw[i:i + 76] for i in range(0, len(raw), 76)) + "\n"


# --------------------------------------------------------------------------------------------------
# Curve maps: red = sideways bend, green = twist, both as offsets from 0.5, keyed along v (0 = start of
# the layout, 1 = its end). The maps repeat past the end, so the first and last keys are equal.

def curve_description(slug, k, theme_index):
    rng = Rng(7919 * theme_index + 31 * k)
    amp = 0.03 + 0.01 * theme_index  # later themes bend harder
    keys_r, keys_g = [[0.0, 0.0]], [[0.0, 0.0]]
    segments = 3 + k
    for i in range(1, segments):
        v = i / segments
        sign = 1 if (i + k) % 2 else -1
        keys_r.append([r2(v), round(sign * amp * rng.uniform(0.5, 1.0), 3)])
        keys_g.append([r2(v), round(-sign * 0.4 * amp * rng.uniform(0.3, 1.0), 3)])
    keys_r.append([1.0, 0.0])
    keys_g.append([1.0, 0.0])
    return {"_comment": f"Curve map {k} of the {slug} theme: offsets from 0.5 of red (sideways bend) and "
                        f"green (twist) along v; eased between keys.",
            "width": 4, "height": 128, "red": keys_r, "green": keys_g}


# --------------------------------------------------------------------------------------------------
# Everything together

def load_tables(tables_dir):
    with open(os.path.join(tables_dir, "LevelBean.json"), encoding="utf-8") as fh:
        levels = json.load(fh)
    with open(os.path.join(tables_dir, "ThemeBean.json"), encoding="utf-8") as fh:
        themes = json.load(fh)
    return levels, themes


def theme_slug(theme):
    return theme["skybox"].rsplit("sky_", 1)[-1]


def pretty(obj, indent=0, width=118):
    """JSON with anything that fits on one line kept on one line (vectors, meshes, small objects)."""
    flat = json.dumps(obj, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(obj, (dict, list)) or not obj:
        return flat
    pad = " " * (indent + 2)
    if isinstance(obj, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + pretty(v, indent + 2, width).lstrip()
                 for k, v in obj.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + pretty(v, indent + 2, width) for v in obj]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def dump(obj):
    return pretty(obj) + "\n"


def build(content_dir):
    """Every generated file: relative path -> text."""
    levels, themes = load_tables(os.path.join(content_dir, "tables"))
    files = {}
    level_theme = {}
    for ti, th in enumerate(themes):
        slug = theme_slug(th)
        if slug not in THEME_STYLE:
            raise SystemExit(f"levelgen: theme {th['id']} ({slug}) has no style")
        for lid in th["levels"]:
            level_theme[lid] = (slug, ti + 1)
        files[f"res/Materials/Skybox/sky_{slug}.mat.json"] = dump(sky_material(slug))
        for n in BLOCK_LENGTHS:
            files[f"res/Map/{slug}/Block_{n}.prefab.json"] = dump(block_prefab(slug, n))
        files[f"res/Map/{slug}/Scenery/LaneDash.prefab.json"] = dump(
            {"_comment": "Lane mark painted on the road.", "name": "LaneDash",
             "mesh": {"shape": "box", "size": [0.15, 0.02, 3], "material": {"color": THEME_STYLE[slug]["line"]}}})
        for name in THEME_STYLE[slug]["scenery"]:
            files[f"res/Map/{slug}/Scenery/{name}.prefab.json"] = dump(scenery_prefab(slug, name))
    curves = set()
    for index, lv in enumerate(levels):
        lid = lv["id"]
        if lid not in level_theme:
            raise SystemExit(f"levelgen: level {lid} belongs to no theme")
        slug, ti = level_theme[lid]
        number = lv.get("_number", index + 1)
        length = float(lv.get("_length", 500 + 25 * (number - 1)))
        diamond = lv.get("type", 0) == 1
        finishes = 2 if number % 6 == 0 else 1
        layout = make_layout(lid, slug, number, length, len(lv.get("aiCars", [])), diamond, finishes)
        text = render_layout(layout)
        name = lv["configPath"]
        if not name.startswith("Levels/"):
            raise SystemExit(f"levelgen: level {lid}: configPath {name} is not below Levels/")
        rel = "levels/" + name[len("Levels/"):]
        if number % 5 == 0:
            files[rel + ".txt"] = wrap_base64(text)
        else:
            files[rel + ".json"] = text
        if lv.get("curveMapPath"):
            curves.add(lv["curveMapPath"])
    for path in sorted(curves):
        leaf = path.rsplit("/", 1)[-1]  # curve_<slug>_<k>
        _, slug, k = leaf.rsplit("_", 2)
        ti = next(i + 1 for i, th in enumerate(themes) if theme_slug(th) == slug)
        files[f"curves/{leaf}.json"] = dump(curve_description(slug, int(k), ti))
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(ROOT, "content"), help="content directory")
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    ap.add_argument("--seed", type=int, help="print one layout from this seed")
    ap.add_argument("--theme", default="city")
    ap.add_argument("--number", type=int, default=1, help="level number (difficulty)")
    ap.add_argument("--length", type=float, default=600)
    ap.add_argument("--ai", type=int, default=4, help="computer cars (start points)")
    args = ap.parse_args()
    if args.seed is not None:
        if args.theme not in THEME_STYLE:
            print(f"levelgen: unknown theme {args.theme}", file=sys.stderr)
            return 2
        sys.stdout.write(render_layout(make_layout(args.seed, args.theme, args.number, args.length, args.ai)))
        return 0
    files = build(args.content)
    differ = []
    for rel, body in sorted(files.items()):
        path = os.path.join(args.content, rel)
        if args.check:
            try:
                with open(path, encoding="utf-8") as fh:
                    if fh.read() != body:
                        differ.append(rel)
            except OSError:
                differ.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(body)
    # A level whose row is gone leaves a stale layout behind; the check reports it.
    levels_dir = os.path.join(args.content, "levels")
    if os.path.isdir(levels_dir):
        for leaf in sorted(os.listdir(levels_dir)):
            if leaf.startswith("level_") and "levels/" + leaf not in files:
                if args.check:
                    differ.append("levels/" + leaf + " (not generated)")
                else:
                    os.remove(os.path.join(levels_dir, leaf))
    if args.check:
        if differ:
            print("levelgen: out of date: " + ", ".join(differ), file=sys.stderr)
            print("levelgen: run python3 tools/levelgen/levelgen.py", file=sys.stderr)
            return 1
        return 0
    print(f"levelgen: wrote {len(files)} files below {args.content}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
