#!/usr/bin/env python3
"""Writes the car, robot, weapon, bullet and car-effect prefabs below content/res/.

Every car shares one node layout (the names the car code looks up) and differs in shape, colour,
size and physics; keeping them in one generator keeps the names consistent across all cars.

    python3 tools/contentgen/vehicleprefabs.py          # write the prefabs
    python3 tools/contentgen/vehicleprefabs.py --check  # exit 1 if a file differs from what it would write

Standard library only.

Conventions of the generated resources (where the car code leaves the choice to content):
- A car's origin rests on the road (its centre of mass sits there too): wheel colliders are direct children
  of the root with their suspension top at travel/2 + radius, so a car placed at y = 0 stands at rest.
- The visible wheel is the slot's model node ("front_left_model" ...) holding a scaled copy of
  Entities/Car/Parts/Wheel: the model node itself keeps scale 1 (the tyre track reads its y scale).
- Under "trunk": "bodyCollider" (the only live body collider, as wide as the tyres' outer faces), "carBody"
  (every child a loose piece with a disabled collider; "mainBody" first), "accelerate" (exhaust anchors
  flame_L / flame_R facing backwards), "smokePoint", "boxCastSize" (collider as wide as "bodyCollider" x 20
  x length), "mounts" (every weapon mount name of the weapon table, on every car), the wheel models.
- "bianshen_fade" nests Effect/Car/Transform/BianshenFade and adds the car's own coloured "Shell".
- Robots: the limbs Hips, Torso, Head, Arm_L/R, Leg_L/R are flat children of the root, each a kinematic
  rag-doll bone with a disabled collider; hands "hand_l"/"hand_r" point down along the arm (forward when
  the arm is raised) and are their arm's first child (the end of the arm's IK chain; the Animator aims
  "Head", "Arm_L" and "Arm_R"); "robot_back" carries armour; "accelerate_1", "accelerate_2", "smokePoint" and
  "daoguang" sit on the torso; the wheels "robot_wheel_collider_l/_r" roll under the skates.
- Weapons point along +z from their mount; car guns turn their "rotateObj"; muzzles are "muzzle_<i>" at the
  barrel tips; blades carry their collider on the root and a "trail" child.
- Beams are unit length along +z without a collider (they hurt on their timer); straight shots carry a
  collider the code makes a trigger, missiles an authored trigger, grenades a dynamic body.
"""

import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "content", "res")

FILES = {}  # resource file (relative to res/) -> text


# --------------------------------------------------------------------------------------------------
# Writing

def r3(v):
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return int(v)
    return v


def tidy(value):
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    if isinstance(value, list):
        return [tidy(v) for v in value]
    return r3(value)


def compact(value):
    return json.dumps(tidy(value), ensure_ascii=False, separators=(", ", ": "))


def node_text(node, indent):
    """One object per line group: scalar keys on the first line, components and children below."""
    pad = " " * indent
    head = []
    tail = []
    for key, value in node.items():
        if key == "children":
            continue
        if key == "components" and len(compact(value)) > 90:
            comps = (",\n" + pad + "   ").join(compact(c) for c in value)
            tail.append(f'"components": [\n{pad}   {comps}]')
        else:
            head.append(f"{json.dumps(key)}: {compact(value)}")
    lines = ", ".join(head)
    parts = [lines] + tail
    text = pad + "{" + (",\n" + pad + " ").join(parts)
    kids = node.get("children")
    if kids:
        inner = ",\n".join(node_text(k, indent + 2) for k in kids)
        text += (",\n" if parts[0] else "") + pad + ' "children": [\n' + inner + "\n" + pad + " ]"
    return text + "}"


def prefab(path, node):
    FILES[path + ".prefab.json"] = node_text(node, 0) + "\n"


def data(path, ext, obj):
    text = json.dumps(tidy(obj), ensure_ascii=False, indent=1)
    FILES[path + ext] = text + "\n"


def clip(path, name, length, curves, loop=False, comment=None):
    obj = {"name": name, "length": length, "loop": loop}
    if comment:
        obj = {"_comment": comment, **obj}
    obj["curves"] = [{"path": p, "property": prop, "keys": keys} for p, prop, keys in curves]
    FILES[path + ".anim.json"] = (
        "{" + ", ".join(f"{json.dumps(k)}: {compact(v)}" for k, v in obj.items() if k != "curves")
        + ',\n "curves": [\n  ' + ",\n  ".join(compact(c) for c in obj["curves"]) + "]}\n")


# --------------------------------------------------------------------------------------------------
# Building blocks

def box(size, color, bevel=None, taper=None):
    m = {"shape": "box", "size": size}
    if bevel:
        m["bevel"] = bevel
    if taper:
        m["taper"] = taper
    m["material"] = {"color": color}
    return m


def mesh(shape, color, **kw):
    m = {"shape": shape}
    m.update(kw)
    m["material"] = {"color": color}
    return m


def glow_mesh(shape, color, **kw):
    """A mesh of light (flashes, glows, arcs): unlit, its colour added to what is behind it."""
    m = mesh(shape, color, **kw)
    m["material"].update(lit=False, blend="additive")
    return m


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def node(name, pos=None, rot=None, scale=None, mesh_=None, components=None, children=None, **extra):
    n = {"name": name}
    n.update(extra)
    if pos is not None:
        n["position"] = pos
    if rot is not None:
        n["rotation"] = rot
    if scale is not None:
        n["scale"] = scale
    if mesh_ is not None:
        n["mesh"] = mesh_
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def nested(path, name, pos=None, rot=None, scale=None, **extra):
    n = {"prefab": path, "name": name}
    if pos is not None:
        n["position"] = pos
    if rot is not None:
        n["rotation"] = rot
    if scale is not None:
        n["scale"] = scale
    n.update(extra)
    return n


def piece(name, pos, size, color, shape="box", rot=None, bevel=None, taper=None, collider=None):
    """A body part that flies off the wreck: its collider (`collider`, else `size`) wakes only on
    death. `bevel` cuts its edges (the chamfers catch the light), `taper` narrows its top (cabins
    whose windows lean in)."""
    if shape == "wedge":
        m = mesh("wedge", color, size=size)
    else:
        m = box(size, color, bevel, taper)
    return node(name, pos, rot, mesh_=m, components=[comp("BoxCollider", size=collider or size, enabled=False)])


def mirror(build, x):
    """A part and its mirror image across the middle: build(side, x) for side "L" at -x and "R" at x."""
    return [build("L", -x), build("R", x)]


# How particles are drawn (the simulation does not read these): fire and sparks glow (additive) and
# burn down, sparks streak along their flight, smoke spreads out as it fades.
FIRE = dict(additive=True, sizeOverLifetime=0.4)
SPARKS = dict(additive=True, sizeOverLifetime=0.3, stretch=0.03)
GLOW = dict(additive=True, sizeOverLifetime=0.3)
SMOKE = dict(sizeOverLifetime=2.5)
DUST = dict(sizeOverLifetime=1.8)


def particles(duration, loop, lifetime, speed, size, color, rate, maxp, world=True, play=True, look=None):
    return comp("ParticleSystem", duration=duration, loop=loop, playOnAwake=play, startLifetime=lifetime,
                startSpeed=speed, startSize=size, startColor=color, emissionRate=rate, maxParticles=maxp,
                simulationSpace=1 if world else 0, **(look or {}))


FLASH_CLIP = "Effect/Explode/Flash_Fade"


def flash(name, radius, color, pos=None):
    return node(name, pos, mesh_=glow_mesh("sphere", color, radius=radius, segments=10),
                components=[comp("Animation", clips=[FLASH_CLIP], clip="Flash_Fade", playAutomatically=True)])


# --------------------------------------------------------------------------------------------------
# Shared parts

WHEEL = "Entities/Car/Parts/Wheel"
BARREL = "Entities/Weapon/Parts/Barrel"
TUBE = "Entities/Weapon/Parts/LaunchTube"
JOINT = "Entities/Robot/Parts/Joint"
FADE = "Effect/Car/Transform/BianshenFade"


def shared_parts():
    # Unit wheel: radius 1 and width 1 across x; a car scales the copy to its tyre size. The spin is
    # written on the model node above it, so the mesh sits on its own child.
    # Seen from the side: the tyre with rounded shoulders, its darker sidewall, the car's coloured rim
    # (added by each car) and a small hub cap in the middle.
    prefab(WHEEL, node("Wheel", children=[
        node("Tyre", rot=[0, 0, 90], mesh_=mesh("cylinder", "#1B1B1D", radius=1, height=1, segments=16, bevel=0.15)),
        node("Sidewall", rot=[0, 0, 90], mesh_=mesh("cylinder", "#2B2B2E", radius=0.8, height=1.02, segments=16)),
        node("Hub", rot=[0, 0, 90], mesh_=mesh("cylinder", "#9DA3AA", radius=0.22, height=1.12, segments=8)),
    ], _comment="Unit wheel (radius 1, width 1 along x); cars scale it to their tyre and add a coloured rim."))
    # Gun barrel along +z from the origin, unit length; guns scale it.
    prefab(BARREL, node("Barrel", children=[
        node("Tube", [0, 0, 0.5], [90, 0, 0], mesh_=mesh("cylinder", "#3A3D42", radius=0.5, height=1, segments=10)),
        node("Tip", [0, 0, 0.95], [90, 0, 0], mesh_=mesh("cylinder", "#1E1F22", radius=0.62, height=0.1, segments=10)),
    ], _comment="Gun barrel along +z from its origin, unit length and diameter; guns scale it."))
    prefab(TUBE, node("LaunchTube", children=[
        node("Tube", [0, 0, 0.5], [90, 0, 0], mesh_=mesh("cylinder", "#4B5320", radius=0.5, height=1, segments=12)),
        node("Rim", [0, 0, 1.0], [90, 0, 0], mesh_=mesh("cylinder", "#2A2E12", radius=0.56, height=0.08, segments=12)),
    ], _comment="Rocket tube along +z from its origin, unit length and diameter."))
    prefab(JOINT, node("Joint", mesh_=mesh("sphere", "#3B3E44", radius=0.5, segments=10),
                       _comment="Dark ball joint of a robot limb, unit diameter."))


# --------------------------------------------------------------------------------------------------
# Effects

def effects():
    for name, color, core in (("AccelerateFlame", "#FF8A1E", "#FFE27A"),
                              ("AccelerateFlame_Blue", "#2E9BFF", "#BFE8FF")):
        prefab(f"Effect/Car/{name}", node(name, layer="Ignore Raycast", components=[
            particles(0.5, True, 0.22, 3.5, 0.45, color, 90, 40, world=False, play=False, look=FIRE)],
            _comment=f"Boost flame behind an exhaust; the car plays and stops it ({core} core colour is the renderer's glow)."))
    for name, color in (("RobotAccelerateFlame", "#FF7A12"), ("RobotAccelerateFlame_Blue", "#3AA0FF")):
        prefab(f"Effect/Car/{name}", node(name, layer="Ignore Raycast", components=[
            particles(0.5, True, 0.3, 4.5, 0.6, color, 110, 50, world=False, play=False, look=FIRE)],
            _comment="Back-thruster flame of a robot; bigger than the car's."))
    prefab("Effect/Car/TireTrace", node("TireTrace", layer="Ignore Raycast", components=[
        comp("LineRenderer", positions=[], width=0.28, color=[0.08, 0.08, 0.08, 0.55])],
        _comment="Skid mark of a sliding wheel: the wheel set appends points as the car moves."))

    # Transform effect: bits of armour whirl up from the car's shape into a standing robot and a
    # flash hides the swap. Each car adds its own coloured "Shell".
    fade_dir = "Effect/Car/Transform"
    def fade_curves(t):
        return [
            ("Shell", "localScale.x", [[0, 1], [0.45 * t, 0.6], [t, 0.05]]),
            ("Shell", "localScale.y", [[0, 1], [0.45 * t, 1.6], [t, 0.05]]),
            ("Shell", "localScale.z", [[0, 1], [0.45 * t, 0.5], [t, 0.05]]),
            ("Shell", "localPosition.y", [[0, 0.8], [t, 1.6]]),
            ("Glow", "localScale.x", [[0, 0.2], [0.7 * t, 3.2], [t, 0.5]]),
            ("Glow", "localScale.y", [[0, 0.2], [0.7 * t, 3.2], [t, 0.5]]),
            ("Glow", "localScale.z", [[0, 0.2], [0.7 * t, 3.2], [t, 0.5]]),
            ("Plate_L", "localPosition.y", [[0, 0.7], [t, 2.2]]),
            ("Plate_L", "localEulerAngles.z", [[0, 0], [t, 90]]),
            ("Plate_R", "localPosition.y", [[0, 0.7], [t, 2.2]]),
            ("Plate_R", "localEulerAngles.z", [[0, 0], [t, -90]]),
            ("Ring", "localEulerAngles.y", [[0, 0], [t, 540]]),
            ("Ring", "localPosition.y", [[0, 0.3], [t, 2.6]]),
        ]
    clip(f"{fade_dir}/bianshen", "bianshen", 0.8, fade_curves(0.8),
         comment="Transform on the move; played backwards (MultSpeed -1) to turn back into the car.")
    clip(f"{fade_dir}/bianshen_idle", "bianshen_idle", 1.1, fade_curves(1.1),
         comment="Transform standing still: the same morph, slower.")
    data(f"{fade_dir}/BianshenFade", ".controller.json", {
        "_comment": "The car plays either state by name; MultSpeed 1 runs it forwards, -1 backwards from the end.",
        "parameters": [{"name": "MultSpeed", "type": "float", "default": 1}],
        "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "bianshen_idle",
                    "states": [{"name": "bianshen", "clip": "bianshen", "speedParameter": "MultSpeed"},
                               {"name": "bianshen_idle", "clip": "bianshen_idle", "speedParameter": "MultSpeed"}],
                    "transitions": []}]})
    prefab(FADE, node("BianshenFade", layer="CarBody", components=[
        comp("Animator", controller=fade_dir + "/BianshenFade"),
        particles(1.0, True, 0.6, 5, 0.18, "#9FE8FF", 60, 60, world=False, look=dict(additive=True))],
        _comment="Morph between car and robot; cars nest it as \"bianshen_fade\" and add a \"Shell\" in their colour.",
        children=[
            node("Glow", [0, 1.2, 0], mesh_=glow_mesh("sphere", "#C8F4FF70", radius=0.8, segments=14)),
            node("Plate_L", [-0.7, 0.7, 0], mesh_=box([0.15, 0.9, 1.6], "#8E959E")),
            node("Plate_R", [0.7, 0.7, 0], mesh_=box([0.15, 0.9, 1.6], "#8E959E")),
            node("Ring", [0, 0.3, 0], mesh_=glow_mesh("cylinder", "#6FD6FF90", radius=1.4, height=0.06, segments=24)),
        ]))

    # Weapon effects.
    def burst(name, color, size, speed, count, life=0.4, fl=None, smoke=None, look=SPARKS, comment=""):
        kids = []
        if fl:
            kids.append(flash("Flash", fl[0], fl[1]))
        if smoke:
            kids.append(node("Smoke", [0, 0.3, 0], components=[
                particles(0.3, False, 1.0, 1.4, smoke, [0.3, 0.3, 0.3, 0.6], 40, 20, look=SMOKE)]))
        prefab(f"Effect/Weapon/{name}", node(name, layer="Ignore Raycast", components=[
            particles(0.12, False, life, speed, size, color, count / 0.12, count, look=look)], children=kids,
            _comment=comment))
    burst("Muzzle_MG", "#FFD36B", 0.12, 4, 10, 0.15, fl=(0.25, "#FFE9A8C0"), comment="Machine-gun muzzle flash.")
    burst("Muzzle_Shotgun", "#FFC250", 0.15, 6, 18, 0.18, fl=(0.4, "#FFE0A0C0"), smoke=0.5,
          comment="Shotgun blast at the muzzle.")
    burst("Muzzle_Rocket", "#FF9A40", 0.2, 3, 14, 0.35, fl=(0.35, "#FFC080B0"), smoke=0.7, look=FIRE,
          comment="Rocket launch puff.")
    burst("Muzzle_Grenade", "#DDDDDD", 0.25, 2.5, 10, 0.5, fl=(0.3, "#FFF0C0A0"), smoke=0.6,
          look=dict(sizeOverLifetime=2.0), comment="Grenade launcher thump.")
    burst("Muzzle_Tesla", "#8FD8FF", 0.14, 5, 20, 0.25, fl=(0.35, "#B8ECFFC0"), look=GLOW,
          comment="Arc coil discharge.")
    burst("Muzzle_Laser", "#FF4A6A", 0.14, 3, 16, 0.25, fl=(0.3, "#FF9AB0C0"), look=GLOW,
          comment="Laser emitter glow.")
    burst("Hit_Bullet", "#FFE08A", 0.1, 6, 14, 0.3, comment="Sparks where a bullet strikes.")
    burst("Hit_Missile", "#FF7A1A", 0.35, 7, 30, 0.6, fl=(0.9, "#FFB060C0"), smoke=1.2, look=FIRE,
          comment="Missile detonation.")
    burst("Hit_Grenade", "#FF8A2A", 0.4, 8, 36, 0.7, fl=(1.2, "#FFC070C0"), smoke=1.5, look=FIRE,
          comment="Grenade blast.")
    burst("Hit_Sparks", "#FFF2A0", 0.1, 8, 24, 0.35, comment="Metal-on-metal sparks of a blade or ram.")
    burst("Hit_Smash", "#C8B89A", 0.3, 5, 26, 0.6, fl=(0.7, "#FFFFFFA0"), smoke=1.0, look=DUST,
          comment="Hammer impact: dust and sparks.")
    prefab("Effect/Weapon/Hit_Tesla", node("Hit_Tesla", layer="Ignore Raycast", components=[
        particles(0.5, True, 0.25, 4, 0.14, "#9FE4FF", 60, 30, look=SPARKS)],
        children=[node("Glow", mesh_=glow_mesh("sphere", "#B8ECFFA0", radius=0.4, segments=10))],
        _comment="Crackle where the arc touches its target; follows the beam's end while it lasts."))
    prefab("Effect/Weapon/Hit_Laser", node("Hit_Laser", layer="Ignore Raycast", components=[
        particles(0.5, True, 0.3, 3, 0.16, "#FF5A78", 50, 30, look=SPARKS)],
        children=[node("Glow", mesh_=glow_mesh("sphere", "#FF8AA0A0", radius=0.35, segments=10))],
        _comment="Burn spot at the end of the laser beam."))
    for name, color, look, comment in (("Slash_Saw", "#FFF2C0", SPARKS, "Arc of sparks of a saw strike."),
                                       ("Slash_Ram", "#FFE0A0", SPARKS, "Shock puff of a spike punch."),
                                       ("Slash_Hammer", "#E8D8B8", DUST, "Swing streak of the hammer.")):
        prefab(f"Effect/Weapon/{name}", node(name, layer="Ignore Raycast", components=[
            particles(0.2, False, 0.35, 6, 0.14, color, 120, 24, world=False, look=look)],
            children=[node("Arc", [0, 0, 0.8], [90, 0, 0], mesh_=glow_mesh("cylinder", color + "90", radius=0.9,
                                                                        height=0.04, segments=16),
                           components=[comp("Animation", clips=[FLASH_CLIP], clip="Flash_Fade",
                                            playAutomatically=True)])],
            _comment=comment))


# --------------------------------------------------------------------------------------------------
# Cars

CAR_MOUNTS = ["mount_top", "mount_roof_rear", "mount_rear", "mount_mortar", "mount_hood", "mount_front",
              "mount_side_l", "mount_side_r", "mount_armor_l", "mount_armor_r", "mount_shield"]

# Per car: body length, width and height of the main hull, style, colours (paint, trim, glass, rim),
# mass, tyre radius and width, six wheels or four.
CARS = [
    dict(name="Scrapper", L=3.9, W=1.9, H=0.6, style="pickup", paint="#B5652B", trim="#5A3A22",
         glass="#9CC6D6", rim="#C9B07A", mass=1150, r=0.42, tw=0.34, six=False, blue=False),
    dict(name="DuneRunner", L=3.6, W=2.0, H=0.5, style="buggy", paint="#E0B43C", trim="#3B3B3B",
         glass="#A8D8E8", rim="#E0E0E0", mass=1000, r=0.46, tw=0.4, six=False, blue=False),
    dict(name="Ironhide", L=4.3, W=2.1, H=0.75, style="armored", paint="#5E6B4E", trim="#343A2C",
         glass="#7D9AA6", rim="#6B6B6B", mass=1400, r=0.44, tw=0.42, six=False, blue=False),
    dict(name="Hornet", L=4.0, W=1.9, H=0.5, style="sport", paint="#E8D21E", trim="#161616",
         glass="#2A3540", rim="#222222", mass=1100, r=0.38, tw=0.32, six=False, blue=False),
    dict(name="Thunderbolt", L=4.2, W=1.95, H=0.48, style="wedge", paint="#2B5FD9", trim="#E8EEF8",
         glass="#B8E4FF", rim="#D8DDE5", mass=1150, r=0.38, tw=0.32, six=False, blue=True),
    dict(name="Frostbite", L=4.1, W=2.0, H=0.55, style="sport", paint="#CFEFFF", trim="#3A8FC8",
         glass="#6FB8E6", rim="#EAF6FF", mass=1200, r=0.4, tw=0.34, six=False, blue=True),
    dict(name="Inferno", L=4.3, W=2.05, H=0.6, style="muscle", paint="#C0201E", trim="#1C1C1C",
         glass="#30302E", rim="#F0A020", mass=1300, r=0.42, tw=0.38, six=False, blue=False),
    dict(name="Titan", L=5.2, W=2.3, H=0.85, style="truck", paint="#4A4F5A", trim="#E0A020",
         glass="#8AA8B8", rim="#B0B4BA", mass=1500, r=0.48, tw=0.42, six=True, blue=False),
    dict(name="DiamondHauler", L=5.0, W=2.2, H=0.7, style="hauler", paint="#1E8C7E", trim="#D8E8E4",
         glass="#A0E0E8", rim="#E8F8F8", mass=1450, r=0.44, tw=0.38, six=True, blue=False),
    dict(name="Junker", L=3.8, W=1.85, H=0.6, style="sedan", paint="#7A6E62", trim="#4E3E30",
         glass="#8FA5A8", rim="#8A7A6A", mass=1050, r=0.4, tw=0.32, six=False, blue=False),
]

SUSP = 0.3       # suspension travel
# Stiff enough that a car pressed sideways against a wall or another car leans a few degrees, not onto it.
SPRING_K = 250   # spring per kg of sprung mass: about 2.5 Hz
DAMPER_K = 22    # damper per kg of sprung mass: damping ratio about 0.7
ROBOT_SPRING_K = 120  # the robot's two wheels: about 1.75 Hz
ROBOT_DAMPER_K = 15
FWD_CURVE = dict(forwardExtremumSlip=0.4, forwardExtremumValue=1.0, forwardAsymptoteSlip=0.8,
                 forwardAsymptoteValue=0.6, forwardStiffness=1.0)
# Free-rolling wheels keep a soft grip sideways (the drive axle gets none from the car code), so a
# shove slides the car instead of tipping it.
SIDE_CURVE = dict(sidewaysExtremumSlip=0.25, sidewaysExtremumValue=1.0, sidewaysAsymptoteSlip=0.6,
                  sidewaysAsymptoteValue=0.7, sidewaysStiffness=0.8)


def wheel_collider(name, pos, r, sprung, spring_k=SPRING_K, damper_k=DAMPER_K):
    """A wheel collider carrying `sprung` kg, its spring and damper rounded to steps of 50."""
    fields = dict(center=[0, 0, 0], radius=r, mass=20, suspensionDistance=SUSP,
                  spring=round(sprung * spring_k / 50) * 50, damper=round(sprung * damper_k / 50) * 50,
                  targetPosition=0.5, wheelDampingRate=0.25)
    fields.update(FWD_CURVE)
    fields.update(SIDE_CURVE)
    return node(name, pos, layer="Wheel", components=[comp("WheelCollider", **fields)])


def cabin_glass(name, base, size, lean, color, low=0.15, high=0.75, proud=0.04):
    """Glass around a tapered cabin of `size` standing on `base`: the band from `low` to `high` of its
    height, as wide and long as the cabin there plus `proud`, so it shows on every side."""
    w, h, l = size
    at = lambda f, full, t: full * (1 - (1 - t) * f) + proud
    bottom = [at(low, w, lean[0]), at(low, l, lean[1])]
    top = [at(high, w, lean[0]), at(high, l, lean[1])]
    # The wreck's piece keeps the glass block's collider of before the cabins leant in.
    return piece(name, [base[0], base[1] + h * (low + high) / 2, base[2]], [bottom[0], h * (high - low), bottom[1]],
                 color, taper=[round(top[0] / bottom[0], 3), round(top[1] / bottom[1], 3)],
                 collider=[(w / 0.86) * 0.88, h * 0.6, l * 0.9])


def car_body_parts(c):
    """The pieces under "carBody" (all fly apart on death) and the top of the roof (mount height)."""
    L, W, H, st = c["L"], c["W"], c["H"], c["style"]
    paint, trim, glass = c["paint"], c["trim"], c["glass"]
    # Underside of the hull: low sports cars sit over their tyres, the others ride high.
    y0 = c["r"] + (0.08 if st in ("sport", "wedge") else 0.22)
    yc = y0 + H / 2
    top = y0 + H
    parts = [piece("mainBody", [0, yc, 0], [W, H, L], paint, bevel=0.08)]
    roof_top = top
    if st in ("pickup", "sedan", "muscle", "armored"):
        cab_l = L * (0.38 if st == "pickup" else 0.45)
        cab_z = 0.15 if st == "pickup" else -0.15
        cab_h = 0.55 if st != "armored" else 0.6
        # The cabin narrows and shortens towards its roof; the glass is a band around it from 15 % to
        # 75 % of its height, following the same slope and standing 2 cm proud of it.
        lean = (0.9, 0.85) if st == "armored" else (0.82, 0.68)
        parts.append(piece("cabin", [0, top + cab_h / 2, cab_z], [W * 0.86, cab_h, cab_l],
                           trim if st == "armored" else paint, bevel=0.04, taper=list(lean)))
        parts.append(cabin_glass("windows", [0, top, cab_z], [W * 0.86, cab_h, cab_l], lean, glass))
        roof_top = top + cab_h
        if st == "pickup":
            parts += mirror(lambda s, x: piece(f"bedRail_{s}", [x, top + 0.15, -L * 0.3], [0.12, 0.3, L * 0.36], trim),
                            W / 2 - 0.08)
            parts.append(piece("rustPatch", [W / 2 + 0.01, yc, 0.6], [0.04, 0.3, 0.7], "#7A3A18"))
        if st == "muscle":
            parts.append(piece("hoodScoop", [0, top + 0.12, L * 0.3], [0.6, 0.24, 0.9], trim))
            parts.append(piece("stripe", [0, top + 0.005, L * 0.3], [0.35, 0.02, L * 0.38], "#F0F0F0"))
        if st == "armored":
            parts.append(piece("plateFront", [0, yc + 0.1, L / 2 + 0.06], [W * 0.95, H * 0.8, 0.12], trim))
            parts.append(piece("roofHatch", [0, roof_top + 0.08, -0.1], [0.7, 0.16, 0.7], paint))
        if st == "sedan":
            parts.append(piece("dentedDoor", [-W / 2 - 0.01, yc, -0.2], [0.05, H * 0.8, 1.0], "#8E8070"))
            parts.append(piece("trunkLid", [0, top + 0.03, -L * 0.38], [W * 0.9, 0.06, L * 0.2], trim))
    elif st == "buggy":
        parts.append(piece("rollCage", [0, top + 0.45, -0.2], [W * 0.8, 0.08, 1.4], trim))
        parts += mirror(lambda s, x: piece(f"cagePost_{s}", [x, top + 0.22, -0.2], [0.08, 0.45, 0.08], trim), W * 0.38)
        parts.append(piece("seat", [0, top + 0.2, -0.3], [0.6, 0.4, 0.5], "#2A2A2A"))
        parts.append(piece("noseWedge", [0, top + 0.1, L * 0.32], [W * 0.9, 0.2, L * 0.3], paint, shape="wedge",
                           rot=[0, 180, 0]))
        roof_top = top + 0.5
    elif st in ("sport", "wedge"):
        cab_h = 0.4 if st == "sport" else 0.35
        parts.append(piece("canopy", [0, top + cab_h / 2, -0.2], [W * 0.7, cab_h, L * 0.4], glass, bevel=0.03,
                           taper=[0.78, 0.55]))
        parts.append(piece("nose", [0, top + 0.1, L * 0.28], [W * 0.95, 0.2, L * 0.4], paint, shape="wedge",
                           rot=[0, 180, 0]))
        parts.append(piece("spoiler", [0, top + 0.35, -L / 2 + 0.2], [W * 0.95, 0.06, 0.4], c["trim"]))
        parts += mirror(lambda s, x: piece(f"spoilerPost_{s}", [x, top + 0.17, -L / 2 + 0.2], [0.06, 0.34, 0.12],
                                           c["trim"]), W * 0.35)
        if st == "wedge":
            parts.append(piece("boltStripe", [0, top + 0.005, 0.2], [0.3, 0.02, L * 0.8], "#FFE14A"))
        else:
            parts += mirror(lambda s, x: piece(f"sideStripe_{s}", [x, yc, 0], [0.02, 0.12, L * 0.8], c["trim"]),
                            W / 2 + 0.01)
        roof_top = top + cab_h
    elif st in ("truck", "hauler"):
        cab_l = 1.6
        cab_z = L / 2 - cab_l / 2
        parts.append(piece("cab", [0, top + 0.5, cab_z], [W * 0.95, 1.0, cab_l], paint, bevel=0.07))
        parts.append(piece("windshield", [0, top + 0.65, cab_z + cab_l / 2 + 0.01], [W * 0.8, 0.45, 0.04], c["glass"]))
        parts.append(piece("grille", [0, yc, L / 2 + 0.02], [W * 0.7, H * 0.7, 0.05], c["trim"]))
        if st == "truck":
            parts.append(piece("cargo", [0, top + 0.45, -0.9], [W, 0.9, L - cab_l - 0.3], c["trim"], bevel=0.05))
            parts += mirror(lambda s, x: piece(f"exhaust_{s}", [x, top + 0.9, cab_z - cab_l / 2 - 0.1],
                                               [0.14, 1.3, 0.14], "#7D7D7D"), W / 2 - 0.12)
        else:
            parts.append(piece("vault", [0, top + 0.55, -0.8], [W * 0.9, 1.1, L - cab_l - 0.5], "#C8D8D4", bevel=0.05))
            parts.append(piece("diamondCrate", [0, top + 1.3, -0.8], [0.9, 0.4, 0.9], "#4FE6F0"))
        roof_top = top + 1.0
    # Bumpers and lights are common to every hull.
    parts.append(piece("bumperFront", [0, y0 + 0.12, L / 2 + 0.08], [W * 0.98, 0.22, 0.16], c["trim"]))
    parts.append(piece("bumperRear", [0, y0 + 0.12, -L / 2 - 0.08], [W * 0.98, 0.22, 0.16], c["trim"]))
    parts += mirror(lambda s, x: piece(f"light_{s}", [x, yc + 0.05, L / 2 + 0.01], [0.3, 0.14, 0.04], "#FFF6D0"),
                    W * 0.35)
    parts += mirror(lambda s, x: piece(f"tail_{s}", [x, yc + 0.05, -L / 2 - 0.01], [0.28, 0.12, 0.04], "#D01818"),
                    W * 0.38)
    return parts, y0, top, roof_top


def wheel_x(c):
    """Distance of a wheel's centre from the car's middle: the tyres stand out of the hull."""
    return c["W"] / 2 + c["tw"] / 2 - 0.12


def wheel_slots(c):
    """(collider name, model name, x, z) per slot; six-wheel cars carry two rear axles."""
    L = c["L"]
    x = wheel_x(c)
    zf = L / 2 - c["r"] - 0.35
    if c["six"]:
        zr, zr1 = -L / 2 + c["r"] + 1.4, -L / 2 + c["r"] + 0.3
    else:
        zr, zr1 = -(L / 2 - c["r"] - 0.35), None
    slots = [("front_left", -x, zf), ("front_right", x, zf), ("rear_left", -x, zr), ("rear_right", x, zr)]
    if zr1 is not None:
        slots += [("rear_left", -x, zr1, "_1"), ("rear_right", x, zr1, "_1")]
    out = []
    for s in slots:
        suffix = s[3] if len(s) > 3 else ""
        out.append((f"{s[0]}_collider{suffix}", f"{s[0]}_model{suffix}", s[1], s[2]))
    return out


def car(c):
    name, L, W = c["name"], c["L"], c["W"]
    r = c["r"]
    parts, y0, top, roof_top = car_body_parts(c)
    wy = SUSP * 0.5 + r      # suspension top above the ground at rest: the car's origin sits on the road
    slots = wheel_slots(c)
    colliders = [wheel_collider(cn, [x, wy, z], r, c["mass"] / len(slots)) for cn, _, x, z in slots]
    models = []
    for _, mn, x, z in slots:
        models.append(node(mn, [x, r, z], children=[
            nested(WHEEL, "wheel", scale=[c["tw"], r, r], children=[
                node("Rim", rot=[0, 0, 90], mesh_=mesh("cylinder", c["rim"], radius=0.58, height=1.08, segments=10))])]))
    exhaust_y = y0 + 0.15
    ex = W * 0.28
    flames = mirror(lambda s, x: node(f"flame_{s}", [x, exhaust_y, -L / 2 - 0.25], [0, 180, 0]), ex)
    if c["style"] == "truck":
        flames = mirror(lambda s, x: node(f"flame_{s}", [x, top + 1.6, L / 2 - 1.7], [-90, 0, 0]), W / 2 - 0.12)
    pipes = [node(f"pipe_{i}", [p["position"][0], p["position"][1], -L / 2 - 0.1], [90, 0, 0],
                  mesh_=mesh("cylinder", "#8A8A8A", radius=0.09, height=0.3, segments=8))
             for i, p in enumerate(flames) if c["style"] != "truck"]
    mounts = {
        "mount_top": ([0, roof_top, 0.0 if c["style"] not in ("truck", "hauler") else L / 2 - 0.8], None),
        "mount_roof_rear": ([0, roof_top if c["style"] not in ("truck", "hauler") else top + 1.1,
                             -L * 0.3], None),
        "mount_rear": ([0, top, -L / 2 + 0.3], [0, 180, 0]),
        # On the roof over the cabin (the cab of a truck), the car's highest point: a shell thrown over
        # the car clears its own body, whose collider reaches the roof along the whole length.
        "mount_mortar": ([0, roof_top + 0.05, L / 2 - 0.8 if c["style"] in ("truck", "hauler") else -0.2],
                         [0, 180, 0]),
        "mount_hood": ([0, top, L * 0.32], None),
        "mount_front": ([0, y0 + 0.2, L / 2 + 0.15], None),
        "mount_side_l": ([-W / 2 - 0.05, y0 + 0.2, 0], None),
        "mount_side_r": ([W / 2 + 0.05, y0 + 0.2, 0], [0, 180, 0]),
        "mount_armor_l": ([-W / 2 - 0.02, y0 + c["H"] / 2, 0], [0, 0, 0]),
        "mount_armor_r": ([W / 2 + 0.02, y0 + c["H"] / 2, 0], [0, 180, 0]),
        "mount_shield": ([0, roof_top, -0.4 if c["style"] not in ("truck", "hauler") else L / 2 - 1.2], None),
    }
    mount_nodes = [node(m, mounts[m][0], mounts[m][1]) for m in CAR_MOUNTS]
    body_h = roof_top - y0
    # The body collides across the tyres: with the tyres outside it, a wheel's ground ray reached over a
    # wall's top before the body touched the wall, and the suspension lifted the car onto it.
    span = 2 * (wheel_x(c) + c["tw"] / 2) + 0.04
    trunk = node("trunk", [0, 0, 0], children=[
        node("bodyCollider", layer="CarBody", components=[
            comp("BoxCollider", center=[0, y0 + body_h / 2, 0], size=[span, body_h, L + 0.3])]),
        node("carBody", children=parts),
        node("accelerate", children=flames),
        node("exhaust", children=pipes) if pipes else node("exhaust"),
        node("smokePoint", [0, top + 0.1, L * 0.3]),
        node("boxCastSize", [0, y0 + body_h / 2, 0], components=[
            comp("BoxCollider", size=[span, 20, L], enabled=False)]),
        node("mounts", children=mount_nodes),
    ] + models + ([node("diamondCarrier", [0, top + 1.3, -0.8], components=[comp("CarPropsDiamond", count=10)])]
                  if c["style"] == "hauler" else []))
    shell = node("Shell", [0, 0.8, 0], mesh_=box([W * 0.9, 0.8, L * 0.8], c["paint"] + "D0"))
    root = node(name, layer="CarBody",
                components=[comp("Rigidbody", mass=c["mass"], drag=0.05, angularDrag=1.0, interpolate=True,
                                 maxAngularVelocity=7)],
                children=[
                    trunk,
                    node("headerCheckPos", [0, 0.3, L / 2 - 0.3]),
                    node("rearCheckPos", [0, 0.3, -L / 2 + 0.3]),
                ] + colliders + [
                    nested(FADE, "bianshen_fade", active=False, children=[shell]),
                ])
    root = {"_comment": f"{name}: the car body drives on its wheel colliders; its origin rests on the road. "
                        "Weapons mount on the nodes under trunk/mounts by name.", **root}
    prefab(f"Entities/Car/{name}", root)


# --------------------------------------------------------------------------------------------------
# Robots

ROBOT_DIR = "Entities/Robot/Shared"

ROBOT_STYLE = {
    "Scrapper": dict(bulk=1.0, height=1.0, head="box", paint="#B5652B", trim="#5A3A22", eye="#FFD23A"),
    "DuneRunner": dict(bulk=0.85, height=1.0, head="sphere", paint="#E0B43C", trim="#3B3B3B", eye="#FF5A2A"),
    "Ironhide": dict(bulk=1.25, height=1.05, head="box", paint="#5E6B4E", trim="#343A2C", eye="#FF3A3A"),
    "Hornet": dict(bulk=0.9, height=1.05, head="wedge", paint="#E8D21E", trim="#161616", eye="#30E0FF"),
    "Thunderbolt": dict(bulk=0.95, height=1.1, head="wedge", paint="#2B5FD9", trim="#E8EEF8", eye="#FFE14A"),
    "Frostbite": dict(bulk=1.0, height=1.05, head="sphere", paint="#CFEFFF", trim="#3A8FC8", eye="#3AC8FF"),
    "Inferno": dict(bulk=1.1, height=1.1, head="box", paint="#C0201E", trim="#1C1C1C", eye="#FFA020"),
    "Titan": dict(bulk=1.35, height=1.15, head="box", paint="#4A4F5A", trim="#E0A020", eye="#40FF70"),
    "DiamondHauler": dict(bulk=1.2, height=1.05, head="sphere", paint="#1E8C7E", trim="#D8E8E4", eye="#4FE6F0"),
    "Junker": dict(bulk=0.95, height=0.95, head="box", paint="#7A6E62", trim="#4E3E30", eye="#E8E040"),
}


def robot_shared():
    d = ROBOT_DIR
    A, B = "Arm_L", "Arm_R"

    def arms(xl, xr, yl=0, yr=0, zl=0, zr=0):
        return [(A, "localEulerAngles.x", xl), (B, "localEulerAngles.x", xr),
                (A, "localEulerAngles.y", yl if isinstance(yl, list) else [[0, yl]]),
                (B, "localEulerAngles.y", yr if isinstance(yr, list) else [[0, yr]]),
                (A, "localEulerAngles.z", [[0, -8 + zl]]), (B, "localEulerAngles.z", [[0, 8 + zr]])]

    legs_still = [("Leg_L", "localEulerAngles.x", [[0, 0]]), ("Leg_R", "localEulerAngles.x", [[0, 0]])]
    clip(f"{d}/robot_idle", "robot_idle", 1.2, [
        ("Torso", "localPosition.y", [[0, 0], [0.6, -0.03], [1.2, 0]]),
        ("Torso", "localEulerAngles.x", [[0, 0]]),
    ] + arms([[0, 0], [0.6, 4], [1.2, 0]], [[0, 0], [0.6, 4], [1.2, 0]]) + legs_still, loop=True)
    clip(f"{d}/robot_run", "robot_run", 0.6, [
        ("Leg_L", "localEulerAngles.x", [[0, -35], [0.3, 35], [0.6, -35]]),
        ("Leg_R", "localEulerAngles.x", [[0, 35], [0.3, -35], [0.6, 35]]),
        ("Torso", "localPosition.y", [[0, 0], [0.15, 0.06], [0.3, 0], [0.45, 0.06], [0.6, 0]]),
        ("Torso", "localEulerAngles.x", [[0, 10]]),
    ] + arms([[0, 30], [0.3, -30], [0.6, 30]], [[0, -30], [0.3, 30], [0.6, -30]]), loop=True)
    clip(f"{d}/robot_sprint", "robot_sprint", 0.45, [
        ("Leg_L", "localEulerAngles.x", [[0, -50], [0.225, 45], [0.45, -50]]),
        ("Leg_R", "localEulerAngles.x", [[0, 45], [0.225, -50], [0.45, 45]]),
        ("Torso", "localPosition.y", [[0, 0], [0.11, 0.08], [0.225, 0], [0.34, 0.08], [0.45, 0]]),
        ("Torso", "localEulerAngles.x", [[0, 22]]),
    ] + arms([[0, 35]], [[0, 35]], zl=-20, zr=20), loop=True)
    clip(f"{d}/robot_jump_up", "robot_jump_up", 0.3, [
        ("Leg_L", "localEulerAngles.x", [[0, 0], [0.3, -60]]),
        ("Leg_R", "localEulerAngles.x", [[0, 0], [0.3, -20]]),
        ("Torso", "localEulerAngles.x", [[0, 5]]),
    ] + arms([[0, 0], [0.3, -40]], [[0, 0], [0.3, -40]]))
    clip(f"{d}/robot_jump_fall", "robot_jump_fall", 0.4, [
        ("Leg_L", "localEulerAngles.x", [[0, -40], [0.4, -10]]),
        ("Leg_R", "localEulerAngles.x", [[0, -10], [0.4, -5]]),
        ("Torso", "localEulerAngles.x", [[0, 5]]),
    ] + arms([[0, -60], [0.4, -80]], [[0, -60], [0.4, -80]], zl=-30, zr=30))

    def unfold(t):
        return [
            ("Leg_L", "localEulerAngles.x", [[0, -90], [t, 0]]),
            ("Leg_R", "localEulerAngles.x", [[0, -90], [t, 0]]),
            ("Torso", "localEulerAngles.x", [[0, 60], [t, 5]]),
            ("Torso", "localPosition.y", [[0, -0.6], [t, 0]]),
            ("Head", "localScale.x", [[0, 0.2], [t, 1]]),
            ("Head", "localScale.y", [[0, 0.2], [t, 1]]),
            ("Head", "localScale.z", [[0, 0.2], [t, 1]]),
        ] + arms([[0, -160], [t, 0]], [[0, -160], [t, 0]])
    clip(f"{d}/robot_bianshen_in", "robot_bianshen_in", 0.5, unfold(0.5))
    clip(f"{d}/robot_bianshen_in_idle", "robot_bianshen_in_idle", 0.7, unfold(0.7))
    clip(f"{d}/robot_bianshen_out", "robot_bianshen_out", 0.5, [
        (p, prop, [[0, k[-1][1]], [0.5, k[0][1]]]) for p, prop, k in unfold(0.5)])

    def attack(name, length, arm_x, arm_y=0, torso=None, back=False):
        y = 180 if back else 0
        ay = arm_y if isinstance(arm_y, list) else [[0, arm_y + y]]
        if isinstance(arm_y, list) and back:
            ay = [[t, v + y] for t, v in arm_y]
        curves = arms(arm_x, arm_x, ay, ay) + [
            ("Head", "localEulerAngles.y", [[0, y * 0.5]]),
            ("Torso", "localEulerAngles.y", [[0, y * 0.25]]),
            ("Torso", "localEulerAngles.x", torso or [[0, 0]]),
            ("Leg_L", "localEulerAngles.x", [[0, -15]]), ("Leg_R", "localEulerAngles.x", [[0, 15]])]
        clip(f"{d}/robot_{name}", f"robot_{name}", length, curves)
    for back in (False, True):
        sfx = "_back" if back else ""
        attack("attack_shoot" + sfx, 0.5, [[0, -60], [0.1, -90], [0.4, -90], [0.5, -70]], back=back)
        attack("attack_throw" + sfx, 0.6, [[0, 40], [0.25, 60], [0.45, -130], [0.6, -90]], back=back)
        attack("attack_slash" + sfx, 0.6, [[0, -90]], [[0, -70], [0.3, 70], [0.6, 40]], back=back)
        attack("attack_punch" + sfx, 0.6, [[0, -40], [0.2, -95], [0.45, -95], [0.6, -50]],
               torso=[[0, 0], [0.2, 15], [0.6, 5]], back=back)
        attack("attack_smash" + sfx, 0.9, [[0, -60], [0.35, -175], [0.55, -60], [0.9, -70]],
               torso=[[0, 0], [0.35, -10], [0.55, 25], [0.9, 5]], back=back)
    attack("attack_cast", 1.2, [[0, -60], [0.15, -90], [1.05, -90], [1.2, -60]])
    for name, z in (("lean_none", 0), ("lean_left", 14), ("lean_right", -14)):
        clip(f"{d}/robot_{name}", f"robot_{name}", 0.3, [("Head", "localEulerAngles.z", [[0, z]])], loop=True)

    attacks = [f"attack_{a}{s}" for a in ("shoot", "throw", "slash", "punch", "smash") for s in ("", "_back")]
    attacks.append("attack_cast")
    states = [{"name": "run", "clip": "robot_run", "loop": True},
              {"name": "idle", "clip": "robot_idle", "loop": True},
              {"name": "sprint", "clip": "robot_sprint", "loop": True},
              {"name": "jump_up", "clip": "robot_jump_up", "loop": False},
              {"name": "jump_fall", "clip": "robot_jump_fall", "loop": False},
              {"name": "bianshen_in", "clip": "robot_bianshen_in", "loop": False},
              {"name": "bianshen_in_idle", "clip": "robot_bianshen_in_idle", "loop": False},
              {"name": "bianshen_out", "clip": "robot_bianshen_out", "loop": False}]
    states += [{"name": a, "clip": "robot_" + a, "loop": False} for a in attacks]

    def cond(p, mode, thr=None):
        c = {"parameter": p, "mode": mode}
        if thr is not None:
            c["threshold"] = thr
        return c
    tr = [
        {"from": "idle", "to": "run", "duration": 0.2, "conditions": [cond("Run", "true")]},
        {"from": "run", "to": "idle", "duration": 0.25, "conditions": [cond("Run", "false")]},
        {"from": "run", "to": "sprint", "duration": 0.2, "conditions": [cond("SpeedValue", "greater", 0.7)]},
        {"from": "sprint", "to": "run", "duration": 0.25, "conditions": [cond("SpeedValue", "less", 0.6)]},
        {"from": "sprint", "to": "idle", "duration": 0.25, "conditions": [cond("Run", "false")]},
        {"from": "", "to": "bianshen_out", "duration": 0.1, "conditions": [cond("BianShenOut", "true")]},
        {"from": "run", "to": "jump_up", "duration": 0.1, "conditions": [cond("JumpState", "equals", 1)]},
        {"from": "sprint", "to": "jump_up", "duration": 0.1, "conditions": [cond("JumpState", "equals", 1)]},
        {"from": "idle", "to": "jump_up", "duration": 0.1, "conditions": [cond("JumpState", "equals", 1)]},
        {"from": "run", "to": "jump_fall", "duration": 0.15, "conditions": [cond("JumpState", "equals", 2)]},
        {"from": "sprint", "to": "jump_fall", "duration": 0.15, "conditions": [cond("JumpState", "equals", 2)]},
        {"from": "jump_up", "to": "jump_fall", "duration": 0.15, "conditions": [cond("JumpState", "equals", 2)]},
        {"from": "jump_up", "to": "run", "duration": 0.15, "conditions": [cond("JumpState", "equals", 0)]},
        {"from": "jump_fall", "to": "run", "duration": 0.15, "conditions": [cond("JumpState", "equals", 0)]},
        {"from": "bianshen_in", "to": "run", "duration": 0.15, "hasExitTime": True, "exitTime": 1},
        {"from": "bianshen_in_idle", "to": "idle", "duration": 0.15, "hasExitTime": True, "exitTime": 1},
    ]
    tr += [{"from": a, "to": "run", "duration": 0.15, "hasExitTime": True, "exitTime": 1} for a in attacks]
    lean = [{"name": n, "clip": "robot_" + n, "loop": True} for n in ("lean_none", "lean_left", "lean_right")]
    lean_tr = [
        {"from": "lean_none", "to": "lean_left", "duration": 0.2, "conditions": [cond("TurnValue", "greater", 0.3)]},
        {"from": "lean_none", "to": "lean_right", "duration": 0.2, "conditions": [cond("TurnValue", "less", -0.3)]},
        {"from": "lean_left", "to": "lean_none", "duration": 0.2, "conditions": [cond("TurnValue", "less", 0.2)]},
        {"from": "lean_right", "to": "lean_none", "duration": 0.2, "conditions": [cond("TurnValue", "greater", -0.2)]},
    ]
    data(f"{d}/Robot", ".controller.json", {
        "_comment": "Robot form: the car drives Run, SpeedValue, TurnValue, JumpState and BianShenOut and plays "
                    "run, bianshen_in and bianshen_in_idle by name; weapons cross-fade to their attack states. "
                    "Mirror is written when a weapon changes hands; attacks raise both arms, so no state reads it.",
        "parameters": [{"name": "SpeedValue", "type": "float", "default": 0},
                       {"name": "TurnValue", "type": "float", "default": 0},
                       {"name": "Run", "type": "bool", "default": False},
                       {"name": "Mirror", "type": "bool", "default": False},
                       {"name": "JumpState", "type": "int", "default": 0},
                       {"name": "BianShenOut", "type": "bool", "default": False}],
        "layers": [{"name": "Base Layer", "weight": 1, "ikPass": True, "defaultState": "idle",
                    "states": states, "transitions": tr},
                   {"name": "Head Lean", "weight": 1, "defaultState": "lean_none", "states": lean,
                    "transitions": lean_tr}]})


def limb_body(mass, collider):
    """A rag-doll bone: kinematic and without collision until the robot dies."""
    return [comp("Rigidbody", mass=mass, isKinematic=True, drag=0.2, angularDrag=0.1), collider]


def robot(c):
    name = c["name"]
    s = ROBOT_STYLE[name]
    b, h = s["bulk"], s["height"]
    paint, trim, eye = s["paint"], s["trim"], s["eye"]
    hip_y = 1.25 * h
    leg_len = 1.2 * h
    torso_h = 1.0 * h
    torso_w = 1.1 * b
    sh_y = hip_y + 0.15 + torso_h * 0.9
    sh_x = torso_w / 2 + 0.22 * b
    arm_len = 1.0 * h
    head_y = hip_y + 0.15 + torso_h + 0.35
    hr = 0.3 * (0.9 + 0.1 * b)

    def arm(side, sx):
        hand = f"hand_{side.lower()}"
        return node(f"Arm_{side}", [sx * sh_x, sh_y, 0], components=limb_body(
            40 * b, comp("BoxCollider", center=[0, -arm_len / 2, 0], size=[0.34 * b, arm_len, 0.34 * b], enabled=False)),
            children=[
                # First child: the animator's hand goal swings the arm so that this chain end points at it.
                node(hand, [0, -arm_len, 0], [90, 0, 0], children=[
                    node("Fist", mesh_=box([0.3 * b, 0.22, 0.3 * b], "#2E3136"))]),
                nested(JOINT, "Shoulder", scale=[0.42 * b, 0.42 * b, 0.42 * b]),
                node("UpperArm", [0, -arm_len * 0.28, 0], mesh_=box([0.3 * b, arm_len * 0.5, 0.3 * b], paint)),
                nested(JOINT, "Elbow", [0, -arm_len * 0.55, 0], scale=[0.3 * b] * 3),
                node("Forearm", [0, -arm_len * 0.77, 0], mesh_=box([0.36 * b, arm_len * 0.42, 0.36 * b], trim)),
            ])

    def leg(side, sx):
        return node(f"Leg_{side}", [sx * 0.3 * b, hip_y, 0], components=limb_body(
            60 * b, comp("BoxCollider", center=[0, -leg_len / 2, 0], size=[0.4 * b, leg_len, 0.45 * b], enabled=False)),
            children=[
                nested(JOINT, "Hip", scale=[0.4 * b] * 3),
                node("Thigh", [0, -leg_len * 0.27, 0], mesh_=box([0.36 * b, leg_len * 0.48, 0.4 * b], trim)),
                nested(JOINT, "Knee", [0, -leg_len * 0.52, 0], scale=[0.32 * b] * 3),
                node("Shin", [0, -leg_len * 0.74, 0.02], mesh_=box([0.42 * b, leg_len * 0.42, 0.48 * b], paint)),
                node("Skate", [0, -leg_len + 0.12, 0.05], mesh_=box([0.38 * b, 0.16, 0.7], "#26282C")),
            ])

    if s["head"] == "sphere":
        head_mesh = mesh("sphere", paint, radius=hr, segments=12)
    elif s["head"] == "wedge":
        head_mesh = mesh("wedge", paint, size=[hr * 2, hr * 1.6, hr * 2.2])
    else:
        head_mesh = box([hr * 2, hr * 1.7, hr * 1.8], paint)
    torso = node("Torso", [0, hip_y + 0.15, 0], components=limb_body(
        120 * b, comp("BoxCollider", center=[0, torso_h / 2, 0], size=[torso_w, torso_h, 0.7 * b], enabled=False)),
        children=[
            node("Chest", [0, torso_h * 0.6, 0], mesh_=box([torso_w, torso_h * 0.75, 0.7 * b], paint)),
            node("Abdomen", [0, torso_h * 0.15, 0], mesh_=box([torso_w * 0.7, torso_h * 0.35, 0.55 * b], trim)),
            node("ChestLight", [0, torso_h * 0.65, 0.36 * b], mesh_=box([0.3, 0.2, 0.04], eye)),
        ] + mirror(lambda s, x: node(f"Grille_{s}", [x, torso_h * 0.45, 0.36 * b], mesh_=box([0.22, 0.3, 0.04], trim)),
                   torso_w * 0.28) + [
            node("Backpack", [0, torso_h * 0.55, -0.4 * b], mesh_=box([torso_w * 0.7, torso_h * 0.6, 0.22], trim)),
            node("robot_back", [0, torso_h * 0.55, -0.52 * b], [0, 180, 0]),
            node("accelerate_1", [-torso_w * 0.22, torso_h * 0.3, -0.55 * b], [20, 180, 0]),
            node("accelerate_2", [torso_w * 0.22, torso_h * 0.3, -0.55 * b], [20, 180, 0]),
            node("smokePoint", [0, torso_h * 0.9, 0.1]),
            node("daoguang", [0, torso_h * 0.5, 0.9]),
        ])
    head = node("Head", [0, head_y, 0], components=limb_body(
        20, comp("SphereCollider", radius=hr, enabled=False)),
        mesh_=head_mesh, children=[
            node("Visor", [0, 0.02, hr * 0.95], mesh_=box([hr * 1.5, hr * 0.35, 0.05], eye)),
            node("Antenna", [hr * 0.6, hr * 1.0, 0], mesh_=mesh("cylinder", trim, radius=0.03, height=0.4, segments=6)),
        ])
    hips = node("Hips", [0, hip_y, 0], mesh_=box([torso_w * 0.8, 0.3, 0.5 * b], trim),
                components=limb_body(80 * b, comp("BoxCollider", size=[torso_w * 0.8, 0.3, 0.5 * b], enabled=False)))
    total_h = head_y + hr
    rr = 0.28
    wy = SUSP * 0.5 + rr
    # The robot keeps the softer springs: its roll is held upright by the car code.
    wheels = mirror(lambda s, x: wheel_collider(f"robot_wheel_collider_{s.lower()}", [x, wy, 0], rr, c["mass"] / 2,
                                                ROBOT_SPRING_K, ROBOT_DAMPER_K), 0.3 * b)
    root = node(f"{name}Robot", layer="CarBody", components=[
        # Remote weapons aim the head and the gun arm through the IK pass; the legs keep their clips.
        comp("Animator", controller=f"{ROBOT_DIR}/Robot", lookAtNode="Head", leftHandNode="Arm_L",
             rightHandNode="Arm_R"),
        comp("CapsuleCollider", center=[0, total_h / 2 + 0.15, 0], radius=max(0.55, torso_w / 2 + 0.05),
             height=total_h - 0.3, direction=1)],
        children=[hips, torso, head, arm("L", -1), arm("R", 1), leg("L", -1), leg("R", 1)] + wheels)
    root = {"_comment": f"Robot form of the {name}: rolls on two skate wheels; the limbs are the rag-doll bones. "
                        "Weapons go to hand_l / hand_r (robot_back for armour).", **root}
    prefab(f"Entities/Robot/{name}Robot", root)


# --------------------------------------------------------------------------------------------------
# Weapons

def muzzle(i, pos):
    return node(f"muzzle_{i}", pos)


def gun_barrels(positions, length, radius):
    kids = []
    for i, (x, y) in enumerate(positions):
        kids.append(nested(BARREL, f"barrel_{i}", [x, y, 0], scale=[radius * 2, radius * 2, length]))
        kids.append(muzzle(i, [x, y, length + 0.05]))
    return kids


def weapons():
    W = "Entities/Weapon"
    gun = "#3A3D42"
    # Machine gun: three barrels on a swivel.
    mg_b = [(-0.12, 0), (0.12, 0), (0, 0.16)]
    prefab(f"{W}/MachineGun_Car", node("MachineGun_Car", _comment="Roof machine gun: the turret swivels to aim.",
        children=[node("Base", [0, 0.08, 0], mesh_=mesh("cylinder", "#2A2C30", radius=0.3, height=0.16)),
                  node("rotateObj", [0, 0.3, 0], children=[
                      node("Housing", [0, 0, 0], mesh_=box([0.5, 0.32, 0.6], "#4A4F57")),
                      node("Ammo", [0.32, -0.05, -0.1], mesh_=box([0.16, 0.22, 0.3], "#6B5A2A"))]
                      + gun_barrels(mg_b, 0.7, 0.06))]))
    prefab(f"{W}/MachineGun_Robot", node("MachineGun_Robot", _comment="Hand-held machine gun, pointing along the hand.",
        children=[node("Housing", [0, 0, 0.1], mesh_=box([0.36, 0.3, 0.6], "#4A4F57")),
                  node("Grip", [0, -0.2, 0], mesh_=box([0.14, 0.3, 0.14], gun))] + gun_barrels(mg_b, 0.65, 0.055)))
    # Rocket pod: two tubes.
    def tubes(n, cols, length, radius, spacing):
        kids = []
        for i in range(n):
            x = (i % cols - (cols - 1) / 2) * spacing
            y = (i // cols) * spacing
            kids.append(nested(TUBE, f"tube_{i}", [x, y, -length / 2], scale=[radius * 2, radius * 2, length]))
            kids.append(muzzle(i, [x, y, length / 2 + 0.05]))
        return kids
    prefab(f"{W}/RocketPod_Car", node("RocketPod_Car", _comment="Homing-rocket pod on the roof.",
        children=[node("Base", [0, 0.1, 0], mesh_=box([0.5, 0.2, 0.5], "#2A2C30")),
                  node("rotateObj", [0, 0.42, 0], children=[
                      node("Pod", mesh_=box([0.8, 0.42, 0.9], "#556B2F"))] + tubes(2, 2, 1.0, 0.14, 0.36))]))
    prefab(f"{W}/RocketPod_Robot", node("RocketPod_Robot", _comment="Shoulder-style rocket pod held in the hand.",
        children=[node("Pod", [0, 0.1, 0], mesh_=box([0.7, 0.36, 0.8], "#556B2F"))] + tubes(2, 2, 0.9, 0.12, 0.32)))
    prefab(f"{W}/SwarmLauncher_Car", node("SwarmLauncher_Car", _comment="Four-tube swarm launcher.",
        children=[node("Base", [0, 0.1, 0], mesh_=box([0.6, 0.2, 0.6], "#2A2C30")),
                  node("rotateObj", [0, 0.5, 0], children=[
                      node("Pod", [0, 0.15, 0], mesh_=box([0.9, 0.7, 1.0], "#6B2F2F"))] + tubes(4, 2, 1.1, 0.14, 0.34))]))
    prefab(f"{W}/SwarmLauncher_Robot", node("SwarmLauncher_Robot", _comment="Four-tube swarm launcher for the robot's hand.",
        children=[node("Pod", [0, 0.15, 0], mesh_=box([0.8, 0.65, 0.9], "#6B2F2F"))] + tubes(4, 2, 1.0, 0.12, 0.3)))
    # Grenade launcher: one fat barrel, tilted up by the weapon's aim angle in code.
    prefab(f"{W}/GrenadeLauncher_Car", node("GrenadeLauncher_Car", _comment="Rear grenade mortar; rests facing backwards.",
        children=[node("Base", [0, 0.1, 0], mesh_=mesh("cylinder", "#2A2C30", radius=0.32, height=0.2)),
                  node("rotateObj", [0, 0.35, 0], children=[
                      node("Drum", rot=[0, 0, 90], mesh_=mesh("cylinder", "#5C5040", radius=0.24, height=0.5))]
                      + gun_barrels([(0, 0.05)], 0.6, 0.13))]))
    prefab(f"{W}/GrenadeLauncher_Robot", node("GrenadeLauncher_Robot", _comment="Hand grenade launcher.",
        children=[node("Drum", rot=[0, 0, 90], mesh_=mesh("cylinder", "#5C5040", radius=0.22, height=0.45))]
        + gun_barrels([(0, 0.05)], 0.55, 0.12)))
    # Shotgun: five muzzles side by side.
    sg = [(-0.24, 0), (-0.12, 0), (0, 0), (0.12, 0), (0.24, 0)]
    prefab(f"{W}/Shotgun_Car", node("Shotgun_Car", _comment="Hood scatter gun with five short barrels.",
        children=[node("Base", [0, 0.06, 0], mesh_=box([0.7, 0.12, 0.5], "#2A2C30")),
                  node("rotateObj", [0, 0.25, 0], children=[
                      node("Block", mesh_=box([0.7, 0.22, 0.4], "#6E4A2A"))] + gun_barrels(sg, 0.55, 0.05))]))
    prefab(f"{W}/Shotgun_Robot", node("Shotgun_Robot", _comment="Hand scatter gun.",
        children=[node("Block", mesh_=box([0.65, 0.22, 0.4], "#6E4A2A"))] + gun_barrels(sg, 0.5, 0.045)))
    # Beam emitters.
    def coil(color):
        return [node("Column", [0, 0.35, 0], mesh_=mesh("cylinder", "#5A6470", radius=0.12, height=0.7)),
                node("Ring_0", [0, 0.25, 0], mesh_=mesh("cylinder", "#C87A2A", radius=0.22, height=0.06)),
                node("Ring_1", [0, 0.45, 0], mesh_=mesh("cylinder", "#C87A2A", radius=0.2, height=0.06)),
                node("Orb", [0, 0.8, 0], mesh_=mesh("sphere", color, radius=0.18, segments=12)),
                muzzle(0, [0, 0.8, 0.2])]
    prefab(f"{W}/TeslaCoil_Car", node("TeslaCoil_Car", _comment="Arc coil: the beam leaves from the orb.",
        children=[node("Base", [0, 0.08, 0], mesh_=mesh("cylinder", "#2A2C30", radius=0.3, height=0.16)),
                  node("rotateObj", [0, 0.1, 0], children=coil("#8FD8FF"))]))
    prefab(f"{W}/TeslaCoil_Robot", node("TeslaCoil_Robot", _comment="Arc coil staff held in the hand.",
        children=[node("Staff", rot=[90, 0, 0], children=coil("#8FD8FF"))]))
    prefab(f"{W}/LaserLance_Car", node("LaserLance_Car", _comment="Long laser lance on the roof.",
        children=[node("Base", [0, 0.1, 0], mesh_=box([0.5, 0.2, 0.5], "#2A2C30")),
                  node("rotateObj", [0, 0.35, 0], children=[
                      node("Emitter", mesh_=box([0.34, 0.3, 0.8], "#B8BCC4")),
                      node("Lens", [0, 0, 1.25], [90, 0, 0], mesh_=mesh("cylinder", "#FF4A6A", radius=0.1, height=0.06))]
                      + gun_barrels([(0, 0)], 1.2, 0.07))]))
    prefab(f"{W}/LaserLance_Robot", node("LaserLance_Robot", _comment="Laser lance held like a rifle.",
        children=[node("Emitter", mesh_=box([0.3, 0.28, 0.7], "#B8BCC4"))] + gun_barrels([(0, 0)], 1.0, 0.06)))

    # Melee weapons: the collider on the root is the blade; the car code makes it a trigger.
    def trail(color, pos):
        return node("trail", pos, components=[comp("TrailRenderer", time=0.25, width=0.35, emitting=False, color=color)])
    clip(f"{W}/SideSaw_spin", "spin", 0.4, [("Disc", "localEulerAngles.x", [[0, 0], [0.4, 360]])], loop=True,
         comment="Saw disc turning on its axle (x).")
    saw_disc = node("Disc", children=[
        node("Blade", rot=[0, 0, 90], mesh_=mesh("cylinder", "#C8CCD2", radius=0.55, height=0.05, segments=20)),
        node("Teeth", rot=[0, 0, 90], mesh_=mesh("cylinder", "#8A8E94", radius=0.62, height=0.03, segments=10)),
        node("Hub", rot=[0, 0, 90], mesh_=mesh("cylinder", "#3A3D42", radius=0.15, height=0.12, segments=10))])
    prefab(f"{W}/SideSaw_Car", node("SideSaw_Car", _comment="Side buzzsaw, standing out to the mount's left (the right mount is turned round): spins for good and cuts what it touches.",
        components=[comp("BoxCollider", center=[-0.3, 0.3, 0], size=[0.3, 1.3, 1.3]),
                    comp("Animation", clips=[f"{W}/SideSaw_spin"], clip="spin", playAutomatically=True)],
        children=[node("Arm", [-0.15, 0.3, 0], mesh_=box([0.3, 0.12, 0.12], "#3A3D42")),
                  dict(saw_disc, position=[-0.3, 0.3, 0]), trail("#FFF2C0A0", [-0.3, 0.3, 0.6])]))
    prefab(f"{W}/SideSaw_Robot", node("SideSaw_Robot", _comment="Hand-held buzzsaw; the trail shows the swing.",
        components=[comp("BoxCollider", center=[0, 0, 0.5], size=[0.3, 1.2, 1.2]),
                    comp("Animation", clips=[f"{W}/SideSaw_spin"], clip="spin", playAutomatically=True)],
        children=[node("Handle", [0, 0, 0.1], mesh_=box([0.14, 0.14, 0.4], "#3A3D42")),
                  dict(saw_disc, position=[0, 0, 0.55]), trail("#FFF2C0A0", [0, 0, 1.1])]))
    spikes = [node(f"spike_{i}", [x, 0.3, 0.35], [90, 0, 0], mesh_=mesh("capsule", "#D0D4DA", radius=0.07, height=0.55,
                                                                          segments=8))
              for i, x in enumerate((-0.7, -0.35, 0, 0.35, 0.7))]
    prefab(f"{W}/RamSpikes_Car", node("RamSpikes_Car", _comment="Spiked ram plough on the front bumper.",
        components=[comp("BoxCollider", center=[0, 0.3, 0.3], size=[1.9, 0.7, 0.6])],
        children=[node("Plough", [0, 0.3, 0.1], mesh_=box([1.9, 0.55, 0.16], "#5A5E66"))] + spikes
        + [trail("#FFE0A090", [0, 0.3, 0.6])]))
    prefab(f"{W}/RamSpikes_Robot", node("RamSpikes_Robot", _comment="Spiked knuckle for the robot's punches.",
        components=[comp("BoxCollider", center=[0, 0, 0.25], size=[0.6, 0.6, 0.7])],
        children=[node("Knuckle", [0, 0, 0.1], mesh_=box([0.5, 0.45, 0.3], "#5A5E66"))]
        + [node(f"spike_{i}", [x, 0, 0.35], [90, 0, 0], mesh_=mesh("capsule", "#D0D4DA", radius=0.06, height=0.4))
           for i, x in enumerate((-0.15, 0, 0.15))] + [trail("#FFE0A090", [0, 0, 0.5])]))
    prefab(f"{W}/Hammer_Car", node("Hammer_Car", _comment="Rear crusher hammer on a stub arm.",
        components=[comp("BoxCollider", center=[0, 0.45, 0.7], size=[0.9, 0.7, 0.7])],
        children=[node("Arm", [0, 0.4, 0.3], mesh_=box([0.16, 0.16, 0.8], "#3A3D42")),
                  node("Head", [0, 0.45, 0.75], mesh_=box([0.8, 0.55, 0.55], "#6A6E76")),
                  trail("#E8D8B890", [0, 0.45, 1.0])]))
    prefab(f"{W}/Hammer_Robot", node("Hammer_Robot", _comment="Two-handed crusher hammer.",
        components=[comp("BoxCollider", center=[0, 0, 1.1], size=[0.8, 0.6, 0.6])],
        children=[node("Shaft", [0, 0, 0.55], [90, 0, 0], mesh_=mesh("cylinder", "#5A4632", radius=0.06, height=1.1)),
                  node("Head", [0, 0, 1.15], mesh_=box([0.8, 0.5, 0.5], "#6A6E76")),
                  trail("#E8D8B890", [0, 0, 1.3])]))
    # Armour: visual plates (the hit-point bonus is the weapon's effect).
    prefab(f"{W}/ArmorPlate_Car", node("ArmorPlate_Car", _comment="Bolted side armour; rests on the hull side.",
        children=[node("Plate", [0, 0.0, 0], mesh_=box([0.08, 0.5, 1.3], "#6E747C")),
                  node("Bolt_0", [-0.05, 0.12, 0.5], mesh_=mesh("sphere", "#2E3136", radius=0.05, segments=6)),
                  node("Bolt_1", [-0.05, 0.12, -0.5], mesh_=mesh("sphere", "#2E3136", radius=0.05, segments=6)),
                  node("Bolt_2", [-0.05, -0.12, 0], mesh_=mesh("sphere", "#2E3136", radius=0.05, segments=6))]))
    prefab(f"{W}/ArmorPlate_Robot", node("ArmorPlate_Robot", _comment="Back armour of the robot.",
        children=[node("Plate", [0, 0, 0.05], mesh_=box([0.9, 0.9, 0.1], "#6E747C")),
                  node("Rim", [0, 0, 0.1], mesh_=box([0.7, 0.7, 0.04], "#4A4F57"))]))
    prefab(f"{W}/ShieldGenerator_Car", node("ShieldGenerator_Car", _comment="Shield emitter with its faint bubble.",
        components=[particles(1.0, True, 0.8, 0.6, 0.12, "#7FE0FF", 12, 16, world=False, look=GLOW)],
        children=[node("Emitter", [0, 0.15, 0], mesh_=mesh("cylinder", "#3A4A5A", radius=0.18, height=0.3)),
                  node("Dish", [0, 0.35, 0], mesh_=mesh("sphere", "#7FE0FF", radius=0.14, segments=10)),
                  node("Bubble", [0, -0.3, 0.2], mesh_=glow_mesh("sphere", "#7FE0FF22", radius=2.6, segments=20))]))
    prefab(f"{W}/ShieldGenerator_Robot", node("ShieldGenerator_Robot", _comment="Energy buckler on the robot's arm.",
        children=[node("Buckler", [0, 0, 0.1], rot=[90, 0, 0],
                       mesh_=mesh("cylinder", "#3A4A5A", radius=0.45, height=0.08, segments=16)),
                  node("Field", [0, 0, 0.2], rot=[90, 0, 0],
                       mesh_=glow_mesh("cylinder", "#7FE0FF60", radius=0.7, height=0.02, segments=20))]))


# --------------------------------------------------------------------------------------------------
# Bullets

def bullets():
    B = "Entities/Bullet"
    prefab(f"{B}/Bullet_MG", node("Bullet_MG", _comment="Tracer round along +z; the weapon makes its collider a trigger.",
        components=[comp("SphereCollider", radius=0.3)],
        children=[node("Tracer", rot=[90, 0, 0], mesh_=mesh("capsule", "#FFD36B", radius=0.06, height=0.5, segments=6)),
                  node("Streak", components=[comp("TrailRenderer", time=0.08, width=0.08, color="#FFE9A8A0")])]))
    prefab(f"{B}/Pellet", node("Pellet", _comment="Shotgun pellet.",
        components=[comp("SphereCollider", radius=0.25)],
        children=[node("Shot", mesh_=mesh("sphere", "#FFC250", radius=0.08, segments=6)),
                  node("Streak", components=[comp("TrailRenderer", time=0.06, width=0.06, color="#FFE0A090")])]))
    prefab(f"{B}/Missile", node("Missile", _comment="Homing rocket; its trigger collider is authored (the code keeps it).",
        components=[comp("SphereCollider", radius=0.35, isTrigger=True)],
        children=[node("Body", rot=[90, 0, 0], mesh_=mesh("capsule", "#D8D8D0", radius=0.09, height=0.6, segments=8)),
                  node("Nose", [0, 0, 0.3], mesh_=mesh("sphere", "#C03020", radius=0.09, segments=8)),
                  node("Fin_L", [-0.1, 0, -0.22], mesh_=box([0.12, 0.02, 0.14], "#606060")),
                  node("Fin_R", [0.1, 0, -0.22], mesh_=box([0.12, 0.02, 0.14], "#606060")),
                  node("Exhaust", [0, 0, -0.35], components=[
                      particles(1.0, True, 0.5, 0.8, 0.25, [0.75, 0.75, 0.75, 0.6], 40, 30, look=SMOKE)]),
                  node("Flame", [0, 0, -0.32], mesh_=glow_mesh("sphere", "#FF9A40C0", radius=0.08, segments=6))]))
    prefab(f"{B}/Grenade", node("Grenade", _comment="Bouncing grenade: a physical body that the launcher throws.",
        components=[comp("Rigidbody", mass=4, drag=0.1, angularDrag=0.5, interpolate=True),
                    comp("SphereCollider", radius=0.22)],
        children=[node("Shell", mesh_=mesh("sphere", "#4B5320", radius=0.22, segments=10)),
                  node("Band", mesh_=mesh("cylinder", "#2A2E12", radius=0.23, height=0.06, segments=10)),
                  node("Fuse", [0, 0.2, 0], mesh_=mesh("sphere", "#FF3A20", radius=0.05, segments=6))]))
    for name, color, glow, comment in (
            ("Beam_Tesla", "#8FD8FFD0", "#D8F4FF", "Arc from the coil to the target: unit length along +z, "
                                                    "stretched to the target by its z scale."),
            ("Beam_Laser", "#FF4A6AD0", "#FFC0CC", "Laser beam: unit length along +z, stretched to the target.")):
        prefab(f"{B}/{name}", node(name, _comment=comment, layer="Ignore Raycast", children=[
            node("Ray", [0, 0, 0.5], mesh_=box([0.14, 0.14, 1], color)),
            node("Core", [0, 0, 0.5], mesh_=box([0.05, 0.05, 1], glow))]))


# --------------------------------------------------------------------------------------------------
# Car props

def others():
    O = "Entities/Other"
    prefab(f"{O}/HpBar", node("HpBar", layer="Ignore Raycast", components=[comp("CarPropsHpBar", bar="bar", plate="Back")],
        _comment="Floating hit-point bar: \"bar\" is scaled along x from its left end; its first child carries the fill.",
        # CarPropsHpBar turns the bar's +z towards the cameras behind the cars: the back plate sits
        # on its -z side, behind the fill.
        children=[node("Back", [0, 0, -0.03], mesh_=box([1.6, 0.2, 0.02], "#202020C0")),
                  node("bar", [-0.78, 0, 0], children=[
                      node("Fill", [0.78, 0, 0], mesh_=box([1.56, 0.16, 0.03], "#E03030"))])]))
    prefab(f"{O}/RankBar", node("RankBar", layer="Ignore Raycast", _comment="Running-order number over a car.",
        components=[comp("CarRankBar", textObj="Text")],
        # CarRankBar turns the bar's +z towards the cameras behind the cars; text reads looking along
        # its own +z, so the number is turned round to face them, the badge behind it.
        children=[node("Badge", [0, 0, -0.02], mesh_=mesh("cylinder", "#202020B0", radius=0.35, height=0.02),
                       rot=[90, 0, 0]),
                  node("Text", rot=[0, 180, 0],
                       components=[comp("TextMesh", text="1", characterSize=0.5, color="#FFFFFF", anchor=4)])]))
    clip(f"{O}/Diamond_Spin", "Diamond_Spin", 1.0, [("Gem", "localEulerAngles.y", [[0, 0], [1, 360]])], loop=True)
    prefab(f"{O}/Diamonds", node("Diamonds", layer="Ignore Raycast", _comment="One flying diamond paid by a carrier.",
        components=[comp("Animation", clips=[f"{O}/Diamond_Spin"], clip="Diamond_Spin", playAutomatically=True)],
        children=[node("Gem", children=[
            node("Top", [0, 0.1, 0], mesh_=mesh("cylinder", "#4FE6F0", radius=0.22, height=0.12, segments=6)),
            node("Point", [0, -0.08, 0], scale=[1, 1.6, 1], mesh_=mesh("sphere", "#2FC8E0", radius=0.15, segments=6))]),
                  node("Sparkle", components=[particles(1.0, True, 0.4, 0.5, 0.08, "#E0FFFF", 8, 6)])]))
    prefab(f"{O}/EnergyFly", node("EnergyFly", _comment="Energy orb shown flying from a kill to the energy bar.",
        components=[particles(1.0, True, 0.35, 0.6, 0.12, "#7FFF6A", 20, 12, world=False)],
        children=[node("Orb", mesh_=mesh("sphere", "#7FFF6A", radius=0.4, segments=12)),
                  node("Halo", mesh_=glow_mesh("sphere", "#C8FFB060", radius=0.6, segments=12))]))


# --------------------------------------------------------------------------------------------------

def build():
    FILES.clear()
    shared_parts()
    effects()
    for c in CARS:
        car(c)
    robot_shared()
    for c in CARS:
        robot(c)
    weapons()
    bullets()
    others()
    return FILES


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    files = build()
    bad = []
    for rel, text in sorted(files.items()):
        path = os.path.join(RES, rel)
        if args.check:
            try:
                with open(path, encoding="utf-8") as fh:
                    if fh.read() != text:
                        bad.append(rel)
            except OSError:
                bad.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
    if args.check:
        for rel in bad:
            print(f"differs: res/{rel}")
        return 1 if bad else 0
    print(f"wrote {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
