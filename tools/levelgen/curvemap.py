#!/usr/bin/env python3
"""Turns curve-map descriptions (content/curves/<name>.json) into the PNG textures the level runtime
samples (Textures/Curve/<name>.png).

    python3 tools/levelgen/curvemap.py --in content/curves --out <build>/content/res/Textures/Curve

A description holds `width`, `height` and two key lists, `red` and `green`, of [v, offset] pairs: the
channel's value minus 0.5 at v (0 = first pixel row at the bottom, 1 = the top), eased (cosine) between
keys and held outside them. Blue is 0.5, alpha 1. Rows are written top first as PNG stores them; the
texture loader flips them so that v = 0 is the bottom row. Standard library only (zlib).
"""

import argparse
import json
import math
import os
import struct
import sys
import zlib


def channel(keys, v):
    keys = sorted((float(k[0]), float(k[1])) for k in keys)
    if not keys:
        return 0.0
    if v <= keys[0][0]:
        return keys[0][1]
    for (v0, a), (v1, b) in zip(keys, keys[1:]):
        if v <= v1:
            t = 0.0 if v1 <= v0 else (v - v0) / (v1 - v0)
            return a + (b - a) * (1 - math.cos(math.pi * t)) / 2
    return keys[-1][1]


def to_byte(offset):
    return max(0, min(255, int(round((0.5 + offset) * 255))))


def png(width, height, rows):
    """RGBA8 PNG from `rows` (top first), each a bytes object of width * 4."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(desc, name):
    width, height = int(desc.get("width", 4)), int(desc.get("height", 128))
    if not (1 <= width <= 64 and 2 <= height <= 4096):
        raise ValueError(f"{name}: width 1..64 and height 2..4096 expected")
    for key in ("red", "green"):
        for k in desc.get(key, []):
            if not (isinstance(k, list) and len(k) == 2 and abs(float(k[1])) <= 0.5):
                raise ValueError(f"{name}: {key} keys are [v, offset] with |offset| <= 0.5")
    rows = []
    for r in range(height):
        v = (height - 1 - r + 0.5) / height  # PNG row r (top first) is texture row height-1-r
        px = bytes([to_byte(channel(desc.get("red", []), v)), to_byte(channel(desc.get("green", []), v)),
                    128, 255])
        rows.append(px * width)
    return png(width, height, rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--in", dest="src", required=True, help="folder of <name>.json descriptions")
    ap.add_argument("--out", required=True, help="folder for <name>.png")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    count = 0
    for leaf in sorted(os.listdir(args.src)):
        if not leaf.endswith(".json"):
            continue
        name = leaf[:-5]
        try:
            with open(os.path.join(args.src, leaf), encoding="utf-8") as fh:
                data = render(json.load(fh), leaf)
        except (OSError, ValueError, TypeError) as e:
            print(f"curvemap: {leaf}: {e}", file=sys.stderr)
            return 1
        with open(os.path.join(args.out, name + ".png"), "wb") as fh:
            fh.write(data)
        count += 1
    print(f"curvemap: wrote {count} curve maps to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
