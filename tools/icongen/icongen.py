#!/usr/bin/env python3
"""Writes the game's icons as SVG sources (content/icons/<name>.svg) from the drawings below.

    python3 tools/icongen/icongen.py            # writes content/icons/
    python3 tools/icongen/icongen.py --check    # fails when content/icons/ differs from what it writes

Every icon is drawn on a 100 x 100 view box in the design language of content/ui/README.md: saturated
fills, a dark `outline`, a light gloss. The SVG's width and height are the size the icon is shown at
(the image item's size); the build rasterises each source at 1x and 2x (rsvg-convert) and packs them
into the atlas UI/Icons (tools/iconatlas). Edit a drawing here, run the script, commit both.
Standard library only.
"""

import argparse
import math
import os
import sys

OUTLINE = "#0E0C2B"
STROKE = 3.2

# The rarity colours of the design language.
RARITY = {"common": "#9AA3B5", "rare": "#3E8BFF", "epic": "#B05CFF", "legendary": "#FFA51F"}

CARS = {
    # name: (body colour, silhouette)
    "junker": ("#2FA6FF", "pickup"),
    "dunerunner": ("#FF8A1F", "buggy"),
    "hornet": ("#FF6FB5", "sports"),
    "ironhide": ("#38D65A", "suv"),
    "frostbite": ("#3FE3FF", "spiked"),
    "inferno": ("#FF4757", "sports"),
    "scrapper": ("#FFC21A", "ram"),
    "thunderbolt": ("#B05CFF", "wedge"),
    "titan": ("#FF8A1F", "tank"),
    "diamondhauler": ("#B05CFF", "hauler"),
}


# ---------------------------------------------------------------------------------------------------
# Small helpers


def shade(color, k):
    """Lighter (k > 0) or darker (k < 0) copy of "#RRGGBB"."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    if k >= 0:
        r, g, b = (round(c + (255 - c) * k) for c in (r, g, b))
    else:
        r, g, b = (round(c * (1 + k)) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def style(fill, stroke=OUTLINE, width=STROKE, extra=""):
    s = f'fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{width:g}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "")


def poly(points, fill, stroke=OUTLINE, width=STROKE, extra=""):
    pts = " ".join(f"{x:g},{y:g}" for x, y in points)
    return f'<polygon points="{pts}" {style(fill, stroke, width, extra)}/>'


def path(d, fill, stroke=OUTLINE, width=STROKE, extra=""):
    return f'<path d="{d}" {style(fill, stroke, width, extra)}/>'


def circle(cx, cy, r, fill, stroke=OUTLINE, width=STROKE, extra=""):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" {style(fill, stroke, width, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=OUTLINE, width=STROKE, extra=""):
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" {style(fill, stroke, width, extra)}/>'


def rect(x, y, w, h, r, fill, stroke=OUTLINE, width=STROKE, extra=""):
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" {style(fill, stroke, width, extra)}/>'


def line(x0, y0, x1, y1, color=OUTLINE, width=STROKE):
    return (f'<line x1="{x0:g}" y1="{y0:g}" x2="{x1:g}" y2="{y1:g}" stroke="{color}" stroke-width="{width:g}" '
            f'stroke-linecap="round"/>')


def star(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + 180 * i / n)
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return pts


def regular(cx, cy, r, n, turn=-90):
    return [(round(cx + r * math.cos(math.radians(turn + 360 * i / n)), 2),
             round(cy + r * math.sin(math.radians(turn + 360 * i / n)), 2)) for i in range(n)]


def gloss(x, y, w, h, r=None, opacity=0.35):
    """A white highlight band, for the plastic look of the design language."""
    r = h / 2 if r is None else r
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" fill="#FFFFFF" opacity="{opacity}"/>'


def document(size, body):
    w, h = size
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 100 100">\n'
            + "\n".join("  " + e for e in body) + "\n</svg>\n")


# ---------------------------------------------------------------------------------------------------
# Currencies and ads


def coin_face(cx, cy, r):
    return [circle(cx, cy, r, "#FFD23F", "#C78A12", STROKE + 1),
            circle(cx, cy, r * 0.72, "#FFE27A", "#C78A12", STROKE * 0.8),
            poly(star(cx, cy, r * 0.45, r * 0.2), "#F2B81C", "#C78A12", 2),
            f'<path d="M{cx - r * 0.62:g},{cy - r * 0.25:g} A{r * 0.7:g},{r * 0.7:g} 0 0 1 {cx + r * 0.2:g},'
            f'{cy - r * 0.68:g}" fill="none" stroke="#FFFFFF" stroke-width="{r * 0.12:g}" stroke-linecap="round" '
            f'opacity="0.7"/>']


def coin():
    return coin_face(50, 50, 40)


def icon_coin():
    body = []
    for i, (x, y) in enumerate([(34, 66), (64, 60), (48, 40)]):
        body += [ellipse(x, y + 8, 26, 10, "#C78A12", OUTLINE), *coin_face(x, y, 24)]
    return body


def gem(cx, cy, s, color="#3FE3FF", edge="#168FB8"):
    top = cy - 0.55 * s
    pts = [(cx - s, top + 0.35 * s), (cx - 0.5 * s, top), (cx + 0.5 * s, top), (cx + s, top + 0.35 * s),
           (cx, cy + 0.75 * s)]
    mid = top + 0.35 * s
    return [poly(pts, color, edge, STROKE + 0.8),
            poly([(cx - 0.5 * s, top), (cx + 0.5 * s, top), (cx + 0.3 * s, mid), (cx - 0.3 * s, mid)],
                 shade(color, 0.45), None),
            poly([(cx - s, mid), (cx - 0.3 * s, mid), (cx, cy + 0.75 * s)], shade(color, -0.12), None),
            poly([(cx + s, mid), (cx + 0.3 * s, mid), (cx, cy + 0.75 * s)], shade(color, -0.25), None),
            poly(pts, "none", edge, STROKE + 0.8)]


def diamond():
    return gem(50, 52, 40)


def icon_diamond():
    return gem(30, 62, 22) + gem(70, 62, 22) + gem(50, 46, 32)


def video():
    # A camera: the game keeps it in step with a ready video on the ad buttons.
    return [rect(8, 24, 60, 52, 12, "#1B1A3A", OUTLINE),
            poly([(68, 42), (92, 28), (92, 72), (68, 58)], "#1B1A3A", OUTLINE),
            poly([(30, 36), (30, 64), (52, 50)], "#FFFFFF", None)]


def ad_loading():
    body = [circle(50, 50, 34, "none", "#6B6F99", 12)]
    body.append('<path d="M50,16 A34,34 0 0 1 84,50" fill="none" stroke="#1B1A3A" stroke-width="12" '
                'stroke-linecap="round"/>')
    return body


def icon_video_reward():
    return [rect(6, 30, 56, 46, 10, "#FFC21A", OUTLINE), poly([(62, 44), (84, 32), (84, 74), (62, 62)], "#FFC21A"),
            poly([(26, 42), (26, 64), (44, 53)], "#1B1A3A", None), *gift(70, 22, 24)]


def gift(cx, cy, s):
    return [rect(cx - s / 2, cy - s / 4, s, s * 0.75, 3, "#FF4757"),
            rect(cx - s * 0.1, cy - s / 4, s * 0.2, s * 0.75, 0, "#FFF36B", OUTLINE, 1.5),
            path(f"M{cx},{cy - s / 4} C{cx - s * 0.5},{cy - s * 0.7} {cx - s * 0.5},{cy - s * 0.1} {cx},{cy - s / 4} "
                 f"C{cx + s * 0.5},{cy - s * 0.7} {cx + s * 0.5},{cy - s * 0.1} {cx},{cy - s / 4}Z", "#FFF36B",
                 OUTLINE, 2)]


# ---------------------------------------------------------------------------------------------------
# Frames, quality badges, rank badges


def frame(color):
    return [rect(4, 4, 92, 92, 14, shade(color, -0.45), OUTLINE, 3),
            rect(9, 9, 82, 82, 10, shade(color, -0.2), color, 5),
            '<path d="M13,30 L13,20 Q13,13 20,13 L80,13 Q87,13 87,20 L87,30 Z" fill="#FFFFFF" opacity="0.18"/>']


def pack_frame(color):
    corners = []
    for cx, cy in ((14, 14), (86, 14), (14, 86), (86, 86)):
        corners.append(poly(regular(cx, cy, 8, 4, 45), shade(color, 0.35), OUTLINE, 2))
    return [rect(5, 5, 90, 90, 22, shade(color, -0.5), OUTLINE, 3),
            rect(10, 10, 80, 80, 18, shade(color, -0.28), color, 4), *corners]


def quality(name):
    color = RARITY[name]
    stars = {"common": 1, "rare": 2, "epic": 3, "legendary": 4}[name]
    body = [poly(regular(50, 50, 44, 6, -90), color, OUTLINE, 4),
            poly(regular(50, 50, 32, 6, -90), shade(color, 0.35), None)]
    step = 18 if stars < 4 else 15
    r = 10 if stars < 4 else 8
    for i in range(stars):
        x = 50 + (i - (stars - 1) / 2) * step
        body.append(poly(star(x, 50, r, r * 0.42), "#FFF36B", OUTLINE, 1.8))
    return body


RANK_COLORS = ["#C8813A", "#B9C3D6", "#FFC21A", "#3FE3FF", "#B05CFF", "#FF4757"]


def ranking(tier):
    color = RANK_COLORS[tier - 1]
    shield = path("M50,8 L86,20 L82,58 Q76,80 50,94 Q24,80 18,58 L14,20 Z", color, OUTLINE, 4)
    inner = path("M50,18 L76,27 L73,56 Q68,72 50,83 Q32,72 27,56 L24,27 Z", shade(color, 0.3), None)
    body = []
    if tier >= 4:  # wings for the high tiers
        for side in (-1, 1):
            body.append(path(f"M{50 + side * 30},40 Q{50 + side * 50},30 {50 + side * 48},56 "
                             f"Q{50 + side * 40},52 {50 + side * 32},62 Z", shade(color, -0.2), OUTLINE, 2.5))
    body += [shield, inner]
    n = min(tier, 3)
    for i in range(n):
        x = 50 + (i - (n - 1) / 2) * 16
        body.append(poly(star(x, 48, 9, 3.8), "#FFF36B", OUTLINE, 1.8))
    if tier >= 4:
        body.append(poly(star(50, 70, 7, 3), "#FFFFFF", OUTLINE, 1.5))
    return body


# ---------------------------------------------------------------------------------------------------
# Cars and their shards


def wheel(cx, cy, r):
    return [circle(cx, cy, r, "#2A2A3A", OUTLINE, STROKE), circle(cx, cy, r * 0.45, "#C9CCD8", OUTLINE, 1.8)]


def car_shape(kind, color, scale=1.0, dx=0.0, dy=0.0):
    """A car from the side, facing right."""
    dark, light = shade(color, -0.3), shade(color, 0.4)
    glass = "#BFEFFF"

    def p(points):
        return [(round(dx + x * scale, 2), round(dy + y * scale, 2)) for x, y in points]

    def w(cx, cy, r):
        return wheel(dx + cx * scale, dy + cy * scale, r * scale)

    s = STROKE * max(0.6, scale)
    if kind == "pickup":
        body = [poly(p([(8, 62), (8, 48), (40, 48), (46, 30), (66, 30), (70, 48), (92, 50), (92, 64), (8, 66)]), color, OUTLINE, s),
                poly(p([(49, 35), (64, 35), (66, 47), (45, 47)]), glass, OUTLINE, s * 0.6),
                poly(p([(10, 52), (38, 52), (38, 56), (10, 56)]), dark, None)]
        wheels = w(26, 68, 11) + w(74, 68, 11)
    elif kind == "buggy":
        body = [poly(p([(10, 60), (20, 44), (70, 44), (90, 56), (88, 62), (10, 64)]), color, OUTLINE, s),
                f'<path d="M{dx + 30 * scale},{dy + 44 * scale} L{dx + 38 * scale},{dy + 24 * scale} L{dx + 62 * scale},{dy + 24 * scale} L{dx + 68 * scale},{dy + 44 * scale}" fill="none" stroke="{OUTLINE}" stroke-width="{s * 1.3:g}" stroke-linejoin="round"/>',
                f'<path d="M{dx + 30 * scale},{dy + 44 * scale} L{dx + 38 * scale},{dy + 24 * scale} L{dx + 62 * scale},{dy + 24 * scale} L{dx + 68 * scale},{dy + 44 * scale}" fill="none" stroke="{light}" stroke-width="{s * 0.5:g}" stroke-linejoin="round"/>']
        wheels = w(24, 66, 14) + w(76, 66, 14)
    elif kind == "sports":
        body = [poly(p([(6, 62), (10, 52), (34, 46), (48, 34), (68, 34), (84, 46), (94, 52), (94, 62)]), color, OUTLINE, s),
                poly(p([(50, 38), (66, 38), (76, 46), (42, 46)]), glass, OUTLINE, s * 0.6),
                poly(p([(12, 54), (40, 50), (40, 53), (12, 57)]), light, None)]
        wheels = w(26, 64, 10) + w(76, 64, 10)
    elif kind == "suv":
        body = [poly(p([(8, 64), (8, 40), (22, 26), (72, 26), (84, 40), (92, 44), (92, 64)]), color, OUTLINE, s),
                poly(p([(26, 31), (46, 31), (46, 42), (18, 42)]), glass, OUTLINE, s * 0.6),
                poly(p([(52, 31), (70, 31), (78, 42), (52, 42)]), glass, OUTLINE, s * 0.6),
                poly(p([(8, 50), (92, 50), (92, 55), (8, 55)]), dark, None)]
        wheels = w(26, 66, 12) + w(74, 66, 12)
    elif kind == "spiked":
        spikes = []
        for x in (20, 36, 52, 68):
            spikes.append(poly(p([(x, 36), (x + 6, 20), (x + 12, 36)]), "#FFFFFF", OUTLINE, s * 0.7))
        body = spikes + [poly(p([(8, 64), (10, 42), (30, 34), (76, 34), (92, 46), (92, 64)]), color, OUTLINE, s),
                         poly(p([(44, 39), (70, 39), (80, 47), (44, 47)]), glass, OUTLINE, s * 0.6)]
        wheels = w(26, 66, 12) + w(74, 66, 12)
    elif kind == "ram":
        body = [poly(p([(8, 64), (8, 44), (26, 32), (64, 32), (78, 44), (82, 44), (82, 64)]), color, OUTLINE, s),
                poly(p([(30, 37), (60, 37), (70, 45), (28, 45)]), glass, OUTLINE, s * 0.6),
                poly(p([(82, 40), (96, 46), (82, 52), (96, 58), (82, 64)]), "#C9CCD8", OUTLINE, s * 0.8)]
        wheels = w(24, 66, 12) + w(68, 66, 12)
    elif kind == "wedge":
        body = [poly(p([(6, 62), (6, 46), (50, 32), (66, 32), (94, 54), (94, 62)]), color, OUTLINE, s),
                poly(p([(52, 36), (64, 36), (78, 47), (50, 47)]), glass, OUTLINE, s * 0.6),
                poly(p([(18, 46), (30, 44), (24, 52), (34, 50), (20, 60), (24, 52), (14, 54)]), "#FFF36B", OUTLINE, s * 0.5)]
        wheels = w(24, 64, 11) + w(78, 64, 11)
    elif kind == "tank":
        body = [rect(dx + 6 * scale, dy + 56 * scale, 88 * scale, 20 * scale, 10 * scale, "#3A3A4C", OUTLINE, s),
                poly(p([(10, 58), (14, 40), (86, 40), (90, 58)]), color, OUTLINE, s),
                poly(p([(30, 40), (34, 26), (66, 26), (70, 40)]), dark, OUTLINE, s),
                rect(dx + 66 * scale, dy + 29 * scale, 30 * scale, 7 * scale, 3 * scale, "#C9CCD8", OUTLINE, s * 0.8)]
        wheels = []
        for x in (20, 36, 52, 68, 84):
            wheels += [circle(dx + x * scale, dy + 66 * scale, 6 * scale, "#C9CCD8", OUTLINE, s * 0.6)]
    else:  # hauler
        body = [rect(dx + 6 * scale, dy + 30 * scale, 54 * scale, 32 * scale, 4 * scale, dark, OUTLINE, s),
                poly(p([(60, 62), (60, 34), (80, 34), (92, 48), (92, 62)]), color, OUTLINE, s),
                poly(p([(64, 38), (78, 38), (86, 48), (64, 48)]), glass, OUTLINE, s * 0.6),
                *gem(dx + 33 * scale, dy + 34 * scale, 13 * scale)]
        wheels = w(22, 66, 11) + w(46, 66, 11) + w(78, 66, 11)
    return body + wheels


def icon_car(name):
    color, kind = CARS[name]
    return [circle(50, 50, 46, shade(color, -0.55), None), *car_shape(kind, color, 1.0, 0, 0)]


def icon_shard(name):
    color, kind = CARS[name]
    shard = [(18, 12), (64, 6), (92, 36), (80, 90), (30, 94), (8, 52)]
    return [poly(shard, shade(color, -0.35), OUTLINE, 4),
            poly([(24, 18), (60, 13), (84, 38), (74, 84), (34, 88), (15, 52)], shade(color, 0.15), None),
            line(40, 12, 52, 40, shade(color, 0.6), 2), line(52, 40, 88, 52, shade(color, 0.6), 2),
            *car_shape(kind, color, 0.62, 19, 22)]


# ---------------------------------------------------------------------------------------------------
# Themes


def theme(name):
    if name == "city":
        sky, ground = "#7CC7FF", "#5A5F7A"
        body = []
        for x, h, c in ((8, 40, "#2FA6FF"), (26, 58, "#3E46B0"), (46, 46, "#2C2F7A"), (64, 66, "#2FA6FF"), (80, 36, "#3E46B0")):
            body.append(rect(x, 84 - h, 16, h, 2, c, OUTLINE, 2.2))
            for wy in range(int(84 - h) + 6, 80, 10):
                body.append(rect(x + 4, wy, 8, 4, 1, "#FFF36B", None))
        scene = body
    elif name == "desert":
        sky, ground = "#FFD98A", "#F2B35A"
        scene = [circle(72, 30, 14, "#FFF36B", OUTLINE, 2.5),
                 path("M4,70 Q30,52 56,70 T100,66 L100,96 L4,96 Z", "#E89B3C", OUTLINE, 2.5),
                 path("M26,76 L26,46 Q26,40 32,40 Q38,40 38,46 L38,76 Z M26,58 L18,58 L18,50 M38,54 L46,54 L46,46",
                      "#38D65A", OUTLINE, 2.5)]
    elif name == "forest":
        sky, ground = "#9FE2B0", "#2E8A45"
        scene = []
        for x, h in ((22, 50), (50, 64), (78, 46)):
            scene.append(poly([(x, 84 - h), (x + 18, 84), (x - 18, 84)], "#1C8A34", OUTLINE, 2.5))
            scene.append(rect(x - 3, 84, 6, 8, 1, "#8A5A2B", OUTLINE, 1.8))
    elif name == "neon":
        sky, ground = "#2C1B5A", "#1B1A3A"
        scene = [circle(50, 52, 24, "#FF6FB5", OUTLINE, 2.5)]
        for y in (42, 50, 58):
            scene.append(rect(24, y, 52, 3, 0, "#2C1B5A", None))
        for x in range(10, 100, 16):
            scene.append(line(50, 66, x, 96, "#3FE3FF", 2))
        scene.append(line(6, 72, 94, 72, "#3FE3FF", 2))
    elif name == "snow":
        sky, ground = "#CDEBFF", "#FFFFFF"
        scene = [poly([(6, 84), (40, 30), (74, 84)], "#8DA3C9", OUTLINE, 2.5),
                 poly([(40, 30), (50, 46), (44, 42), (38, 48), (32, 43)], "#FFFFFF", OUTLINE, 1.8),
                 poly([(46, 84), (70, 46), (94, 84)], "#A9BDE0", OUTLINE, 2.5)]
        for cx, cy in ((78, 24), (20, 22)):
            for a in (0, 60, 120):
                r = math.radians(a)
                scene.append(line(cx - 7 * math.cos(r), cy - 7 * math.sin(r), cx + 7 * math.cos(r), cy + 7 * math.sin(r),
                                  "#FFFFFF", 2.2))
    else:  # volcano
        sky, ground = "#FFB199", "#5A2E2E"
        scene = [poly([(8, 86), (38, 34), (62, 34), (92, 86)], "#6B3B3B", OUTLINE, 2.5),
                 path("M38,34 Q44,50 40,62 Q50,52 52,66 Q58,50 62,34 Z", "#FF4757", OUTLINE, 2),
                 circle(42, 20, 7, "#B9BDEB", None), circle(54, 14, 9, "#B9BDEB", None)]
    clip = f'<defs><clipPath id="card"><rect x="4" y="4" width="92" height="92" rx="18"/></clipPath></defs>'
    return ([clip, rect(4, 4, 92, 92, 18, sky, None), '<g clip-path="url(#card)">',
             f'<rect x="4" y="78" width="92" height="18" fill="{ground}"/>'] + scene +
            ['</g>', rect(4, 4, 92, 92, 18, "none", OUTLINE, 4)])


# ---------------------------------------------------------------------------------------------------
# Weapons


def weapon(name):
    metal, dark = "#C9CCD8", "#6B6F80"
    if name == "armor":
        return [path("M30,14 L50,22 L70,14 L88,26 L80,46 L74,86 L26,86 L20,46 L12,26 Z", "#FF4757", OUTLINE, 3.5),
                path("M40,30 L60,30 L62,70 L38,70 Z", shade("#FF4757", 0.35), OUTLINE, 2),
                gloss(30, 24, 12, 40, 6, 0.3)]
    if name == "grenade":
        return [ellipse(50, 60, 28, 32, "#38D65A", OUTLINE, 3.5),
                line(30, 52, 70, 52, shade("#38D65A", -0.4), 2.5), line(28, 68, 72, 68, shade("#38D65A", -0.4), 2.5),
                line(50, 30, 50, 90, shade("#38D65A", -0.4), 2.5),
                rect(40, 18, 20, 14, 3, dark, OUTLINE, 2.5), circle(66, 16, 8, "none", OUTLINE, 3),
                gloss(34, 40, 8, 20, 4, 0.35)]
    if name == "hammer":
        return [rect(44, 36, 12, 58, 4, "#B87600", OUTLINE, 3),
                rect(14, 12, 72, 30, 8, metal, OUTLINE, 3.5), rect(20, 16, 60, 8, 4, "#FFFFFF", None, extra='opacity="0.5"')]
    if name == "laser":
        return [rect(8, 50, 20, 24, 4, dark, OUTLINE, 3), rect(14, 38, 48, 20, 6, "#2FA6FF", OUTLINE, 3),
                rect(62, 43, 12, 10, 2, metal, OUTLINE, 2.5),
                rect(74, 45, 22, 6, 3, "#FF4757", None), rect(74, 46.5, 22, 3, 1.5, "#FFFFFF", None)]
    if name == "mg":
        body = [rect(10, 36, 36, 30, 6, dark, OUTLINE, 3), rect(16, 66, 12, 20, 3, dark, OUTLINE, 2.5)]
        for y in (38, 48, 58):
            body.append(rect(44, y, 48, 7, 3, metal, OUTLINE, 2.2))
        body.append(rect(40, 34, 10, 34, 3, "#B05CFF", OUTLINE, 2.5))
        return body
    if name == "nitro":
        return [rect(30, 22, 40, 70, 14, "#FF8A1F", OUTLINE, 3.5), rect(42, 10, 16, 14, 3, metal, OUTLINE, 2.5),
                rect(30, 46, 40, 18, 0, "#FFFFFF", OUTLINE, 2),
                '<text x="50" y="61" font-family="DejaVu Sans" font-weight="bold" font-size="15" text-anchor="middle" fill="#1B1A3A">N2O</text>',
                gloss(36, 28, 8, 14, 4, 0.4)]
    if name == "ram":
        spikes = []
        for y in (22, 40, 58, 76):
            spikes.append(poly([(50, y - 8), (92, y), (50, y + 8)], metal, OUTLINE, 2.5))
        return spikes + [rect(12, 12, 40, 76, 8, "#3FE3FF", OUTLINE, 3.5)]
    if name == "rocket":
        return [path("M16,84 L30,60 L60,30 Q78,12 92,8 Q88,22 70,40 L40,70 Z", "#FF6FB5", OUTLINE, 3.5),
                poly([(30, 60), (14, 58), (24, 46), (40, 46)], "#2FA6FF", OUTLINE, 2.5),
                poly([(40, 70), (42, 86), (54, 76), (54, 60)], "#2FA6FF", OUTLINE, 2.5),
                path("M16,84 Q10,92 6,94 Q8,88 14,80 Z", "#FFC21A", OUTLINE, 2), circle(64, 36, 6, "#BFEFFF", OUTLINE, 2)]
    if name == "saw":
        teeth = star(50, 50, 44, 34, 12, -90)
        return [poly(teeth, metal, OUTLINE, 3), circle(50, 50, 26, "#FF4757", OUTLINE, 3), circle(50, 50, 8, dark, OUTLINE, 2.5)]
    if name == "shield":
        return [path("M50,8 L86,22 Q86,66 50,92 Q14,66 14,22 Z", "#38D65A", OUTLINE, 3.5),
                path("M50,20 L74,30 Q72,62 50,80 Z", shade("#38D65A", 0.35), None),
                path("M50,8 L50,92", "none", OUTLINE, 2.5)]
    if name == "shotgun":
        return [path("M8,62 L30,50 L40,60 L18,76 Z", "#8A5A2B", OUTLINE, 3), rect(28, 40, 64, 9, 3, metal, OUTLINE, 2.5),
                rect(28, 50, 64, 9, 3, metal, OUTLINE, 2.5), rect(26, 38, 20, 24, 4, "#2FA6FF", OUTLINE, 2.5)]
    if name == "swarm":
        body = []
        for dy in (-26, 0, 26):
            body += [path(f"M14,{50 + dy} L70,{50 + dy - 6} Q86,{50 + dy} 70,{50 + dy + 6} Z", "#FFC21A", OUTLINE, 2.5),
                     poly([(14, 50 + dy), (6, 50 + dy - 8), (22, 50 + dy - 4)], "#FF4757", OUTLINE, 1.8)]
        return body
    if name == "tesla":
        return [rect(30, 70, 40, 20, 4, dark, OUTLINE, 3), rect(38, 30, 24, 42, 6, "#B05CFF", OUTLINE, 3),
                line(38, 40, 62, 40, shade("#B05CFF", -0.4), 2), line(38, 52, 62, 52, shade("#B05CFF", -0.4), 2),
                circle(50, 22, 12, metal, OUTLINE, 3),
                poly([(70, 8), (80, 20), (74, 22), (88, 36), (72, 26), (78, 24)], "#FFF36B", OUTLINE, 1.8),
                poly([(30, 8), (20, 20), (26, 22), (12, 36), (28, 26), (22, 24)], "#FFF36B", OUTLINE, 1.8)]
    # turbo
    blades = []
    for i in range(6):
        a = math.radians(60 * i)
        x, y = 50 + 30 * math.cos(a), 50 + 30 * math.sin(a)
        x2, y2 = 50 + 30 * math.cos(a + 0.9), 50 + 30 * math.sin(a + 0.9)
        blades.append(path(f"M50,50 Q{x:.1f},{y:.1f} {x2:.1f},{y2:.1f} Z", "#FF8A1F", OUTLINE, 2))
    return [circle(50, 50, 42, dark, OUTLINE, 3.5), circle(50, 50, 34, metal, OUTLINE, 2.5), *blades,
            circle(50, 50, 8, "#FFF36B", OUTLINE, 2.5)]


# ---------------------------------------------------------------------------------------------------
# Shop


def rays(color):
    body = [rect(4, 4, 92, 92, 16, shade(color, -0.3), OUTLINE, 3)]
    for i in range(12):
        a0, a1 = math.radians(30 * i), math.radians(30 * i + 12)
        body.append(poly([(50, 50), (50 + 70 * math.cos(a0), 50 + 70 * math.sin(a0)),
                          (50 + 70 * math.cos(a1), 50 + 70 * math.sin(a1))], shade(color, 0.1), None,
                         extra='clip-path="url(#frame)"'))
    body.insert(0, '<defs><clipPath id="frame"><rect x="6" y="6" width="88" height="88" rx="14"/></clipPath></defs>')
    body.append(circle(50, 50, 26, shade(color, 0.5), None, extra='opacity="0.5"'))
    return body


def chest_shape(color, band, content):
    return content + [path("M12,44 Q12,20 50,20 Q88,20 88,44 Z", shade(color, 0.1), OUTLINE, 3.5),
                      rect(12, 44, 76, 42, 6, color, OUTLINE, 3.5), rect(12, 44, 76, 8, 0, band, OUTLINE, 2.5),
                      rect(42, 44, 16, 22, 3, "#FFF36B", OUTLINE, 2.5), circle(50, 58, 3, OUTLINE, None)]


def shop_box(kind):
    if kind == "coin":
        return chest_shape("#C78A12", "#FFD23F", [*coin_face(34, 24, 12), *coin_face(62, 20, 13)])
    if kind == "shard":
        return chest_shape("#6B3FA0", "#B05CFF", [*gem(36, 26, 12, "#B05CFF", "#6B3FA0"), *gem(64, 22, 14, "#B05CFF", "#6B3FA0")])
    return chest_shape("#FF8A1F", "#FFF36B", [poly(star(50, 18, 16, 7), "#FFF36B", OUTLINE, 2.5)])


def chest():
    return chest_shape("#C78A12", "#8A5A2B", [poly(star(50, 20, 12, 5), "#FFF36B", OUTLINE, 2)])


def offer_bg():
    return [rect(4, 4, 92, 92, 16, "#168FB8", OUTLINE, 3), rect(10, 10, 80, 80, 12, "#3FE3FF", None),
            path("M4,30 L30,4 L46,4 L4,46 Z", "#FFFFFF", None, extra='opacity="0.35"'),
            path("M96,70 L70,96 L54,96 L96,54 Z", "#FFFFFF", None, extra='opacity="0.25"')]


def offer(kind):
    if kind == "legend":
        return [poly([(14, 76), (10, 30), (32, 50), (50, 18), (68, 50), (90, 30), (86, 76)], "#FFA51F", OUTLINE, 3.5),
                rect(14, 74, 72, 14, 4, "#FF8A1F", OUTLINE, 3), circle(50, 60, 7, "#FF4757", OUTLINE, 2),
                circle(28, 62, 5, "#3FE3FF", OUTLINE, 2), circle(72, 62, 5, "#3FE3FF", OUTLINE, 2)]
    if kind == "racer":
        body = [rect(20, 10, 6, 84, 3, "#C9CCD8", OUTLINE, 2.5), path("M26,12 L86,12 L76,34 L86,56 L26,56 Z", "#FFFFFF", OUTLINE, 3)]
        for r in range(4):
            for c in range(5):
                if (r + c) % 2 == 0:
                    body.append(rect(26 + c * 11, 12 + r * 11, 11, 11, 0, "#1B1A3A", None,
                                     extra='clip-path="url(#flag)"'))
        body.insert(0, '<defs><clipPath id="flag"><path d="M26,12 L86,12 L76,34 L86,56 L26,56 Z"/></clipPath></defs>')
        body.append(path("M26,12 L86,12 L76,34 L86,56 L26,56 Z", "none", OUTLINE, 3))
        return body
    return gift(50, 56, 64)


# ---------------------------------------------------------------------------------------------------
# Menus and settings


def settings():
    teeth = []
    for i in range(8):
        a = math.radians(45 * i)
        teeth.append(rect(-7, -46, 14, 20, 3, "#B9BDEB", OUTLINE, 3,
                          extra=f'transform="translate(50 50) rotate({45 * i})"'))
    return teeth + [circle(50, 50, 30, "#B9BDEB", OUTLINE, 3.5), circle(50, 50, 12, "#2C2F7A", OUTLINE, 3)]


def sign():
    body = [rect(10, 18, 80, 72, 10, "#FFFFFF", OUTLINE, 3.5), path("M10,40 L10,28 Q10,18 20,18 L80,18 Q90,18 90,28 L90,40 Z", "#FF8A1F", OUTLINE, 3.5),
            rect(26, 8, 8, 20, 4, "#B9BDEB", OUTLINE, 2.5), rect(66, 8, 8, 20, 4, "#B9BDEB", OUTLINE, 2.5),
            path("M30,64 L44,76 L72,50", "none", "#38D65A", 9), path("M30,64 L44,76 L72,50", "none", OUTLINE, 2.5)]
    return body


def tab(kind):
    if kind == "battle":
        return [path("M16,12 L28,12 L70,62 L62,70 Z", "#C9CCD8", OUTLINE, 3),
                path("M84,12 L72,12 L30,62 L38,70 Z", "#C9CCD8", OUTLINE, 3),
                rect(58, 60, 26, 8, 3, "#FF4757", OUTLINE, 2.5, extra='transform="rotate(45 71 64)"'),
                rect(16, 60, 26, 8, 3, "#FF4757", OUTLINE, 2.5, extra='transform="rotate(-45 29 64)"'),
                circle(78, 80, 8, "#FF4757", OUTLINE, 2.5), circle(22, 80, 8, "#FF4757", OUTLINE, 2.5)]
    if kind == "car":
        return [*car_shape("sports", "#38D65A", 1.0, 0, 4)]
    return [path("M18,36 L82,36 L76,90 L24,90 Z", "#FFD23F", OUTLINE, 3.5),
            path("M34,44 L34,28 Q34,12 50,12 Q66,12 66,28 L66,44", "none", OUTLINE, 5),
            poly(star(50, 64, 12, 5), "#FFFFFF", OUTLINE, 2)]


def speaker():
    return [path("M12,38 L30,38 L52,18 L52,82 L30,62 L12,62 Z", "#FFFFFF", OUTLINE, 3.5),
            path("M64,34 Q74,50 64,66", "none", "#FFFFFF", 6), path("M74,24 Q90,50 74,76", "none", "#FFFFFF", 6)]


def music():
    return [path("M38,74 L38,20 L82,10 L82,64", "none", OUTLINE, 10), path("M38,74 L38,20 L82,10 L82,64", "none", "#FFFFFF", 5),
            ellipse(28, 76, 14, 11, "#FFFFFF", OUTLINE, 3.5), ellipse(72, 66, 14, 11, "#FFFFFF", OUTLINE, 3.5)]


def vibration():
    return [rect(32, 12, 36, 76, 8, "#FFFFFF", OUTLINE, 3.5), rect(38, 20, 24, 52, 3, "#3E46B0", None),
            path("M20,30 L12,40 L20,50 L12,60 L20,70", "none", "#FFFFFF", 5),
            path("M80,30 L88,40 L80,50 L88,60 L80,70", "none", "#FFFFFF", 5)]


# ---------------------------------------------------------------------------------------------------
# Shapes that images tint (white art: the image's colour gives them theirs)


def heart():
    return [path("M50,88 C20,66 6,50 6,32 C6,18 17,8 30,8 C40,8 46,14 50,22 C54,14 60,8 70,8 C83,8 94,18 94,32 "
                 "C94,50 80,66 50,88 Z", "#FF3B3B", OUTLINE, 4),
            path("M24,20 C16,22 14,30 16,36", "none", "#FFFFFF", 6, extra='opacity="0.6"')]


def ring():
    return [circle(50, 50, 42, "none", OUTLINE, 16), circle(50, 50, 42, "none", "#FFFFFF", 10)]


def small_star():
    return [poly(star(50, 54, 46, 20), "#FFFFFF", OUTLINE, 5)]


def lock():
    return [path("M30,46 L30,30 Q30,10 50,10 Q70,10 70,30 L70,46", "none", OUTLINE, 14),
            path("M30,46 L30,30 Q30,10 50,10 Q70,10 70,30 L70,46", "none", "#FFFFFF", 7),
            rect(16, 44, 68, 50, 10, "#FFFFFF", OUTLINE, 4), rect(45, 58, 10, 20, 5, OUTLINE, None)]


def check():
    return [path("M14,52 L40,78 L86,24", "none", OUTLINE, 22), path("M14,52 L40,78 L86,24", "none", "#FFFFFF", 12)]


# ---------------------------------------------------------------------------------------------------


def icons():
    """name -> (shown size, drawing)"""
    out = {
        "video": ((44, 44), video()), "AdLoading": ((44, 44), ad_loading()),
        "coin": ((56, 56), coin()), "diamond": ((56, 56), diamond()),
        "icon_coin": ((96, 96), icon_coin()), "icon_diamond": ((96, 96), icon_diamond()),
        "icon_settings": ((48, 48), settings()), "icon_sign": ((56, 56), sign()),
        "icon_video_reward": ((56, 56), icon_video_reward()), "chest": ((200, 200), chest()),
        "icon_tab_battle": ((56, 56), tab("battle")), "icon_tab_car": ((56, 56), tab("car")),
        "icon_tab_shop": ((56, 56), tab("shop")),
        "icon_sound": ((56, 56), speaker()), "icon_music": ((56, 56), music()),
        "icon_vibration": ((56, 56), vibration()),
        "shop_offer_bg": ((150, 150), offer_bg()),
        "heart": ((48, 48), heart()), "ring": ((160, 160), ring()), "star": ((20, 16), small_star()),
        "lock": ((32, 40), lock()), "check": ((48, 48), check()),
    }
    for rarity, color in RARITY.items():
        out[f"frame_{rarity}"] = ((150, 150), frame(color))
        out[f"pack_frame_{rarity}"] = ((150, 150), pack_frame(color))
        out[f"quality_{rarity}"] = ((96, 96), quality(rarity))
    for name in CARS:
        out[f"icon_car_{name}"] = ((96, 96), icon_car(name))
        out[f"icon_shard_{name}"] = ((96, 96), icon_shard(name))
    for name in ("city", "desert", "forest", "neon", "snow", "volcano"):
        out[f"icon_theme_{name}"] = ((96, 96), theme(name))
    for name in ("armor", "grenade", "hammer", "laser", "mg", "nitro", "ram", "rocket", "saw", "shield", "shotgun",
                 "swarm", "tesla", "turbo"):
        out[f"icon_weapon_{name}"] = ((96, 96), weapon(name))
    for tier in range(1, 7):
        out[f"ranking_icon{tier}"] = ((96, 96), ranking(tier))
    for i, color in enumerate(("#FF4757", "#38D65A", "#2FA6FF"), start=1):
        out[f"shop_box_bg_{i}"] = ((150, 150), rays(color))
    for kind in ("coin", "shard", "super"):
        out[f"shop_box_{kind}"] = ((96, 96), shop_box(kind))
    for kind in ("legend", "racer", "starter"):
        out[f"shop_offer_{kind}"] = ((96, 96), offer(kind))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "icons"))
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    wanted = {f"{name}.svg": document(size, body) for name, (size, body) in icons().items()}
    os.makedirs(args.out, exist_ok=True)
    have = {f for f in os.listdir(args.out) if f.endswith(".svg")}
    if args.check:
        stale = sorted(f for f, text in wanted.items()
                       if f not in have or open(os.path.join(args.out, f), encoding="utf-8").read() != text)
        extra = sorted(have - set(wanted))
        for f in stale:
            print(f"icongen: {f} differs from its drawing (run tools/icongen/icongen.py)")
        for f in extra:
            print(f"icongen: {f} has no drawing")
        return 1 if stale or extra else 0
    for f in have - set(wanted):
        os.remove(os.path.join(args.out, f))
    for f, text in wanted.items():
        with open(os.path.join(args.out, f), "w", encoding="utf-8") as out:
            out.write(text)
    print(f"icongen: {len(wanted)} icons in {os.path.normpath(args.out)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
