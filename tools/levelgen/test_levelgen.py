#!/usr/bin/env python3
"""Checks the checked-in level content as the game will read it: every layout decodes, names existing
prefabs, keeps its props in ascending z inside the drivable band, leaves a car-wide gap past every
blocker, is covered by blocks up to its finish, and the levels get harder; curve maps round-trip."""

import base64
import json
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import curvemap  # noqa: E402
import levelgen  # noqa: E402

CONTENT = os.path.join(levelgen.ROOT, "content")


def read_layout(config_path):
    """The layout text as the loader finds it: <path>.json, else <path>.txt (Base64 or plain)."""
    base = os.path.join(CONTENT, "levels", config_path[len("Levels/"):])
    for ext in (".json", ".txt"):
        if os.path.exists(base + ext):
            with open(base + ext, encoding="utf-8") as fh:
                text = fh.read()
            try:
                return json.loads(text), ext
            except ValueError:
                return json.loads(base64.b64decode("".join(text.split())).decode("utf-8")), ext
    raise AssertionError(f"no layout for {config_path}")


def footprint(path):
    for (p, hw, hl) in levelgen.PROPS.values():
        if p == path:
            return hw, hl
    raise AssertionError(f"unknown prop {path}")


def decode_png(data):
    """Rows (top first) of an 8-bit RGBA PNG without interlacing and with filter 0, as curvemap writes."""
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    return width, height, [raw[r * stride + 1:(r + 1) * stride] for r in range(height)]


class Layouts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(CONTENT, "tables", "LevelBean.json"), encoding="utf-8") as fh:
            cls.levels = json.load(fh)
        cls.layouts = {lv["id"]: read_layout(lv["configPath"]) for lv in cls.levels}

    def test_some_layouts_are_base64_wrapped(self):
        exts = {ext for (_, ext) in self.layouts.values()}
        self.assertEqual(exts, {".json", ".txt"})

    def test_every_layout_is_complete_and_drivable(self):
        res = os.path.join(CONTENT, "res")
        for lv in self.levels:
            lay, _ = self.layouts[lv["id"]]
            with self.subTest(level=lv["id"]):
                blocks, props = lay["mapBlocks"], lay["mapProps"]
                self.assertTrue(blocks)
                for b in blocks + props:
                    self.assertTrue(os.path.exists(os.path.join(res, b["path"] + ".prefab.json")), b["path"])
                zs = [p["pos"]["z"] for p in props]
                self.assertEqual(zs, sorted(zs), "props must be in ascending z")
                for p in props:
                    self.assertLessEqual(abs(p["pos"]["x"]), levelgen.DRIVABLE, p)
                ends = [p["pos"]["z"] for p in props if "/End/" in p["path"]]
                self.assertTrue(ends, "no finish line")
                starts = [p for p in props if "/AIStartPoint/" in p["path"]]
                self.assertEqual(len(starts), len(lv["aiCars"]))
                self.assertGreaterEqual(sum("/Energy/" in p["path"] for p in props), 5)
                self.assertAlmostEqual(min(ends), lv["_length"], delta=1)
                # Blocks join up without gaps from behind the start to past the last finish line.
                self.assertLessEqual(blocks[0]["z"], 0)
                for a, b in zip(blocks, blocks[1:]):
                    self.assertAlmostEqual(a["z"] + a["len"], b["z"], places=3)
                for b in blocks:
                    n = int(b["path"].rsplit("_", 1)[1])
                    self.assertEqual(b["len"], levelgen.BLOCK_LENGTHS[n])
                self.assertGreater(blocks[-1]["z"] + blocks[-1]["len"], max(ends) + 40)
                # Room to change lanes between deadly props.
                dead = sorted(p["pos"]["z"] for p in props if "/Dead/" in p["path"])
                for a, b in zip(dead, dead[1:]):
                    self.assertGreaterEqual(b - a, levelgen.DEADLY_SPACING)
                # A car-wide way through every blocker.
                blockers = [(p["pos"]["x"], p["pos"]["z"]) + footprint(p["path"]) for p in props]
                blockers = [b for b in blockers if b[2] > 0]
                for (x, z, hw, hl) in blockers:
                    gap = levelgen.free_gap(blockers, z - hl - 2.5, z + hl + 2.5)
                    self.assertGreaterEqual(gap, levelgen.CAR_GAP, f"blocked near z={z}")

    def test_levels_get_longer_and_harder(self):
        normal = [lv for lv in self.levels if lv["type"] == 0]

        def density(lv):
            props = self.layouts[lv["id"]][0]["mapProps"]
            hard = sum(footprint(p["path"])[0] > 0 or "/Walker/" in p["path"] for p in props)
            return hard / lv["_length"]

        first, last = normal[:6], normal[-6:]
        self.assertLess(sum(map(density, first)) / 6, sum(map(density, last)) / 6)
        self.assertLess(max(lv["_length"] for lv in first), min(lv["_length"] for lv in last))

    def test_generator_is_deterministic_and_seed_dependent(self):
        a = levelgen.make_layout(5, "snow", 20, 900, 4)
        self.assertEqual(a, levelgen.make_layout(5, "snow", 20, 900, 4))
        self.assertNotEqual(a, levelgen.make_layout(6, "snow", 20, 900, 4))

    def test_gap_search(self):
        # (x, z, half width, half length): the free band between and beside blockers.
        cases = [([], 10.6), ([(0.0, 0.0, 1.0, 1.0)], 4.3), ([(-3.5, 0.0, 1.6, 1.0), (0.0, 0.0, 1.6, 1.0)], 3.7),
                 ([(0.0, 50.0, 5.0, 1.0)], 10.6)]
        for blockers, want in cases:
            self.assertAlmostEqual(levelgen.free_gap(blockers, -3, 3), want, places=3)


class Blocks(unittest.TestCase):
    def test_ground_meshes_span_the_block_length(self):
        # The authoring measure of a block is the z size of its "dixing_" meshes.
        for slug in levelgen.THEME_STYLE:
            for n, length in levelgen.BLOCK_LENGTHS.items():
                with open(os.path.join(CONTENT, "res", "Map", slug, f"Block_{n}.prefab.json"), encoding="utf-8") as fh:
                    block = json.load(fh)
                spans = [(c["position"][2] - c["mesh"]["size"][2] / 2, c["position"][2] + c["mesh"]["size"][2] / 2)
                         for c in block["children"] if "dixing_" in c.get("name", "")]
                self.assertTrue(spans)
                self.assertAlmostEqual(min(s[0] for s in spans), 0)
                self.assertAlmostEqual(max(s[1] for s in spans), length)
                layers = {c.get("name"): c.get("layer") for c in block["children"]}
                self.assertEqual(layers["dixing_road"], "Road")
                self.assertEqual(layers["Wall_L"], "Boundary")


class CurveMaps(unittest.TestCase):
    def test_descriptions_are_gentle_and_seamless(self):
        folder = os.path.join(CONTENT, "curves")
        for leaf in sorted(os.listdir(folder)):
            with open(os.path.join(folder, leaf), encoding="utf-8") as fh:
                desc = json.load(fh)
            for key in ("red", "green"):
                with self.subTest(curve=leaf, channel=key):
                    keys = desc[key]
                    self.assertEqual(keys[0][1], keys[-1][1])
                    self.assertTrue(all(abs(k[1]) <= 0.1 for k in keys))

    def test_png_holds_the_eased_channels_bottom_row_first(self):
        desc = {"width": 2, "height": 8, "red": [[0, -0.2], [1, 0.2]], "green": [[0, 0.1]]}
        width, height, rows = decode_png(curvemap.render(desc, "t"))
        self.assertEqual((width, height), (2, 8))
        bottom, top = rows[-1], rows[0]
        self.assertLess(bottom[0], 128)  # red at v near 0 is below 0.5
        self.assertGreater(top[0], 128)
        self.assertEqual(bottom[1], curvemap.to_byte(0.1))
        self.assertEqual(list(bottom[4:8]), list(bottom[0:4]))  # every column alike
        self.assertEqual((bottom[2], bottom[3]), (128, 255))

    def test_bad_description_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "in")
            os.makedirs(src)
            with open(os.path.join(src, "bad.json"), "w") as fh:
                json.dump({"width": 4, "height": 8, "red": [[0, 0.9]]}, fh)
            sys.argv = ["curvemap", "--in", src, "--out", os.path.join(d, "out")]
            self.assertEqual(curvemap.main(), 1)


if __name__ == "__main__":
    unittest.main()
