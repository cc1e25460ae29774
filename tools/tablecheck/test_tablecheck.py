#!/usr/bin/env python3
"""Checks the checker: a minimal image that must pass, and broken images that must be caught."""

import copy
import io
import json
import os
import struct
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tablecheck as tc  # noqa: E402

FIELDS = {name: fields for name, fields in tc.LAYOUTS.values()}


def enc_str(s):
    raw = s.encode("utf-8")
    return struct.pack(">H", len(raw)) + raw


def enc_value(kind, v):
    if kind == tc.FLOAT:
        return struct.pack(">f", v)
    if kind == tc.BOOL:
        return bytes([1 if v else 0])
    if kind == tc.STR:
        return enc_str(v)
    if kind == tc.LINT:
        return struct.pack(">H", len(v)) + b"".join(struct.pack(">i", x) for x in v)
    if kind == tc.LFLOAT:
        return struct.pack(">H", len(v)) + b"".join(struct.pack(">f", x) for x in v)
    if kind == tc.LSTR:
        return struct.pack(">H", len(v)) + b"".join(enc_str(x) for x in v)
    if kind == tc.VEC3:
        return struct.pack(">fff", *v)
    return struct.pack(">i", v)  # int and enumerations


def enc_rows(name, rows):
    return b"".join(enc_value(kind, row[f]) for row in rows for f, kind in FIELDS[name])


def block(name, rows, body=None, count=None, length=None):
    body = enc_rows(name, rows) if body is None else body
    return struct.pack(">iii", tc.TABLE_IDS[name], len(body) if length is None else length,
                       len(rows) if count is None else count) + body


def image(tables):
    return b"".join(block(name, rows) for name, rows in tables.items())


def row(table, /, **values):
    defaults = {tc.INT: 0, tc.FLOAT: 0.0, tc.BOOL: False, tc.STR: "", tc.LINT: [], tc.LFLOAT: [],
                tc.LSTR: [], tc.VEC3: (0.0, 0.0, 0.0)}
    r = {f: defaults.get(kind, 0) for f, kind in FIELDS[table]}
    assert set(values) <= set(r), set(values) - set(r)
    r.update(values)
    return r


def minimal_tables():
    """The smallest content that meets every rule; text id 1, reward 1 and sound 1001 serve everyone."""
    t = {name: [] for name in FIELDS}
    t["LanguageBean"] = [row("LanguageBean", id=1, chinese="车", chinese_tw="車", english="car")]
    t["itemBean"] = [row("itemBean", id=i, nameId=1, typeLangId=1) for i in (1, 2, *range(1001, 1009))]
    t["RewardItemBean"] = [row("RewardItemBean", id=1, itemId=1, count=[1, 3])]
    for c in range(1, 9):
        t["CarBean"].append(row(
            "CarBean", id=c, name=1, attribute=[c * 100 + i for i in range(12)], weaponIds=[1],
            gailiangIds=[c * 100 + 50 + i for i in range(6)], suiPianId=1000 + c,
            unlockWay1=c if c <= 3 else 0))
        t["CarAttributeBean"] += [row("CarAttributeBean", id=c * 100 + i, bigBaoYang=(i == 5)) for i in range(12)]
        t["CarRemouldBean"] += [row("CarRemouldBean", id=c * 100 + 50 + i) for i in range(6)]
    t["BulletBean"] = [row("BulletBean", id=b, type=b % 4) for b in range(6)]
    weapon_types = [0, 1, 1, 1, 1, 2, 3, 4, 2, 0, 3, 4]
    for w, wt in enumerate(weapon_types, start=1):
        bullets = [w - 2] if wt == 1 else []
        t["WeaponBean"].append(row(
            "WeaponBean", id=w, type=wt, description=1, hitSound=1001 if w % 2 else 0, bulletIds=bullets,
            bulletDelays=[0.0] * len(bullets), bulletAngleOffsets=[0.5] * len(bullets),
            levelIds=[w * 100 + i for i in range(10)]))
        t["WeaponLevelBean"] += [row("WeaponLevelBean", id=w * 100 + i) for i in range(10)]
    t["SoundBean"] = [row("SoundBean", id=s, clipPath="Sound/x", volume=1.0) for s in tc.REQUIRED_SOUNDS]
    t["CarAIBean"] = [row("CarAIBean", id=1, carId=1, hideLayer=["Obstacle"])]
    for th in range(1, 6):
        levels = [th * 100 + i for i in range(6)]
        t["LevelBean"] += [row("LevelBean", id=l, type=int(i == 3), aiCars=[1], offsetPos=(0.0, 4.0, -8.0))
                           for i, l in enumerate(levels)]
        t["ThemeBean"].append(row("ThemeBean", id=th, levels=levels))
    t["ThemeAllBean"] = [row("ThemeAllBean", id=7, androidInland=[1, 2, 3, 4, 5])]
    t["MainBean"] = [row("MainBean", id=1)]
    tuning = {7: dict(intArray=[1]), 10: dict(intArray=[1] * 5), 11: dict(intValue=7),
              23: dict(intValue=1, intArray=[1]), 4: dict(floatArray=[5.0, 3.0, 2.0])}
    t["AnythingBean"] = [row("AnythingBean", id=k, **tuning.get(k, {})) for k in range(1, 24)]
    t["signinBean"] = [row("signinBean", id=i, rewardIds=[1]) for i in range(1, 29)]
    t["watchAdRewardBean"] = [row("watchAdRewardBean", id=i, adCount=i, rewardIds=[1]) for i in range(1, 6)]
    t["dayFreeBean"] = [row("dayFreeBean", id=i, name=1, descId=1, rewardPoolIds=[1]) for i in range(1, 4)]
    t["limitTimeRewardBean"] = [row("limitTimeRewardBean", id=i, name=1, desc=1, rewardIds=[1])
                                for i in range(1, 4)]
    t["rankBean"] = [row("rankBean", id=i, bigRank=(i - 1) // 4 + 1, rewardIds=[1]) for i in range(1, 21)]
    return t


def with_change(change):
    t = minimal_tables()
    change(t)
    return image(t)


def set_field(name, index, field, value):
    def change(t):
        t[name][index][field] = value
    return change


class ValidImage(unittest.TestCase):
    def test_minimal_image_passes_and_every_row_is_decoded(self):
        t = minimal_tables()
        problems, counts = tc.check_image(image(t))
        self.assertEqual(problems, [])
        self.assertEqual(counts, {name: len(rows) for name, rows in sorted(t.items())})

    def test_decoded_values_match_written_ones(self):
        t = minimal_tables()
        decoded = tc.parse_image(image(t), tc.Report())
        self.assertEqual(decoded["LanguageBean"][0]["chinese_tw"], "車")
        self.assertEqual(decoded["LevelBean"][0]["offsetPos"], (0.0, 4.0, -8.0))
        self.assertEqual(decoded["WeaponBean"][1]["bulletAngleOffsets"], [0.5])
        self.assertIs(decoded["CarAttributeBean"][5]["bigBaoYang"], True)

    def test_block_order_is_free_and_unknown_blocks_are_skipped_by_length(self):
        blocks = [block(name, rows) for name, rows in minimal_tables().items()]
        stranger = struct.pack(">iii", 12345, 5, 1) + b"\xff" * 5
        data = stranger + b"".join(reversed(blocks))
        with redirect_stdout(io.StringIO()) as out:
            problems, _ = tc.check_image(data)
        self.assertEqual(problems, [])
        self.assertIn("unknown table id 12345", out.getvalue())

    def test_a_string_longer_than_any_scratch_buffer_decodes(self):
        data = with_change(set_field("LanguageBean", 0, "english", "x" * 6000))
        self.assertEqual(tc.check_image(data)[0], [])


class BrokenImages(unittest.TestCase):
    def assertProblem(self, data, *fragments):
        with redirect_stdout(io.StringIO()):
            problems, _ = tc.check_image(data)
        text = "\n".join(problems)
        for fragment in fragments:
            self.assertIn(fragment, text, f"expected {fragment!r} among:\n{text}")

    def test_framing_faults(self):
        t = minimal_tables()
        sounds = t.pop("SoundBean")
        rest = image(t)
        body = enc_rows("SoundBean", sounds)
        cases = {
            "one row more than the bytes hold": (
                rest + block("SoundBean", sounds, count=len(sounds) + 1), ["SoundBean", "overruns"]),
            "truncated last row": (
                rest + block("SoundBean", sounds, body=body[:-1]), ["SoundBean id=2002", "IsLoop", "overruns"]),
            "byte length larger than the rows": (
                rest + block("SoundBean", sounds, body=body + b"\0\0\0\0"), ["SoundBean byte length", "declares"]),
            "byte length smaller than the rows": (
                rest + block("SoundBean", sounds, length=len(body) - 3) + body[-3:],
                ["SoundBean id=2002", "overruns"]),
            "byte length past the end of the file": (
                rest + block("SoundBean", sounds)[:-2], ["SoundBean block at offset", "does not fit"]),
            "stray bytes after the last block": (rest + b"\0\0\0", ["stray byte(s)"]),
            "invalid UTF-8": (
                rest + block("SoundBean", [], body=struct.pack(">iH", 1001, 1) + b"\xff", count=1),
                ["SoundBean id=1001", "clipPath: invalid UTF-8"]),
        }
        for label, (data, fragments) in cases.items():
            with self.subTest(label):
                self.assertProblem(data, *fragments)

    def test_a_misaligned_field_is_caught(self):
        # A writer that drops one bool shifts every later field: the enum check sees it first.
        t = minimal_tables()
        levels = t.pop("LevelBean")
        good = enc_rows("LevelBean", levels)
        one = enc_rows("LevelBean", levels[:1])
        self.assertProblem(image(t) + block("LevelBean", levels, body=one[:-2] + good[len(one):]),
                           "LevelBean id=", "type: enum value")

    def test_reference_and_content_faults(self):
        cases = [
            ("dangling weapon of a car", set_field("CarBean", 0, "weaponIds", [999]),
             "CarBean id=1 weaponIds: 999 is not a WeaponBean id"),
            ("dangling AI car", set_field("CarAIBean", 0, "carId", 42), "CarAIBean id=1 carId: 42"),
            ("dangling hit sound", set_field("WeaponBean", 0, "hitSound", 7), "WeaponBean id=1 hitSound: 7"),
            ("dangling theme level", set_field("ThemeBean", 0, "levels", [101, 102, 103, 104, 105, 999]),
             "ThemeBean id=1 levels: 999"),
            ("dangling reward item", set_field("RewardItemBean", 0, "itemId", 77), "RewardItemBean id=1 itemId: 77"),
            ("dangling sign-in reward", set_field("signinBean", 3, "rewardIds", [5]), "signinBean id=4 rewardIds: 5"),
            ("dangling text", set_field("itemBean", 0, "typeLangId", 3), "itemBean id=1 typeLangId: 3"),
            ("theme order names a missing row", lambda t: t["AnythingBean"][10].update(intValue=8),
             "AnythingBean id=11 intValue: 8 is not a ThemeAllBean id"),
            ("garage car missing", lambda t: t["AnythingBean"][6].update(intArray=[1, 55]),
             "AnythingBean id=7 intArray: 55"),
            ("chest reward missing", lambda t: t["AnythingBean"][22].update(intArray=[9]),
             "AnythingBean id=23 intArray: 9"),
            ("reversed count range", set_field("RewardItemBean", 0, "count", [5, 3]), "RewardItemBean id=1 count"),
            ("count of one number", set_field("RewardItemBean", 0, "count", [5]), "must hold two numbers"),
            ("parallel lists differ", set_field("WeaponBean", 1, "bulletDelays", []),
             "WeaponBean id=2 bulletDelays: 0 entries, bulletIds has 1"),
            ("duplicate id", set_field("BulletBean", 1, "id", 0), "BulletBean id=0 id: duplicate id"),
            ("missing table", lambda t: t.pop("MainBean"), "MainBean: table missing"),
            ("missing tuning row", lambda t: t["AnythingBean"].pop(), "AnythingBean id=23: tuning row missing"),
            ("missing sound", lambda t: t["SoundBean"].pop(0), "SoundBean id=1001"),
            ("enum out of range", set_field("WeaponBean", 0, "type", 9), "WeaponBean id=1 type: enum value 9"),
            ("seven cars", lambda t: t["CarBean"].pop(), "7 cars, need at least 8"),
            ("short car", lambda t: t["CarBean"][0]["attribute"].pop(), "CarBean id=1 attribute: 11 car levels"),
            ("shared shard", set_field("CarBean", 1, "suiPianId", 1001), "CarBean id=2 suiPianId"),
            ("no diamond unlock", set_field("CarBean", 2, "unlockWay1", 0), "by way 3 (diamonds)"),
            ("no tracking bullet fired", set_field("WeaponBean", 2, "bulletIds", [0]), "type(s) [1]"),
            ("weapon with nine levels", lambda t: t["WeaponBean"][0]["levelIds"].pop(), "9 weapon levels"),
            ("theme without diamond level", lambda t: t["LevelBean"][3].update(type=0),
             "ThemeBean id=1 levels: no diamond-reward level"),
            ("27 sign-in days", lambda t: t["signinBean"].pop(), "signinBean: 27 rows"),
            ("four big ranks", lambda t: [r.update(bigRank=min(r["bigRank"], 4)) for r in t["rankBean"]],
             "4 big ranks"),
            ("big rank without a name", lambda t: t["AnythingBean"][9].update(intArray=[1] * 4),
             "rankBean id=17 bigRank: 5 has no tier name"),
            ("empty text", set_field("LanguageBean", 0, "chinese_tw", ""), "LanguageBean id=1 chinese_tw: empty"),
        ]
        for label, change, fragment in cases:
            with self.subTest(label):
                self.assertProblem(with_change(change), fragment)


class CommandLine(unittest.TestCase):
    def run_main(self, *args):
        with redirect_stdout(io.StringIO()) as out:
            rc = tc.main(list(args))
        return rc, out.getvalue()

    def test_exit_status_and_summary(self):
        with tempfile.TemporaryDirectory() as d:
            good, bad = os.path.join(d, "good.bytes"), os.path.join(d, "bad.bytes")
            with open(good, "wb") as f:
                f.write(image(minimal_tables()))
            with open(bad, "wb") as f:
                f.write(with_change(set_field("CarBean", 0, "weaponIds", [999])))
            rc, out = self.run_main(good)
            self.assertEqual(rc, 0)
            self.assertIn("tablecheck: 0 problem(s)", out)
            self.assertIn("CarBean=8", out)
            rc, out = self.run_main(bad)
            self.assertEqual(rc, 1)
            self.assertIn("tablecheck: 1 problem(s)", out)
            rc, out = self.run_main(os.path.join(d, "absent.bytes"))
            self.assertEqual(rc, 1)

    def test_sources_comparison_sees_swapped_fields(self):
        t = minimal_tables()
        t["CarAttributeBean"][0].update(HP=500, KnockDamage=40)
        with tempfile.TemporaryDirectory() as d:
            for name, rows in t.items():
                src = copy.deepcopy(rows)
                for r in src:
                    if "offsetPos" in r:
                        r["offsetPos"] = dict(zip("xyz", r["offsetPos"]))
                        r["eulerAngles"] = dict(zip("xyz", r["eulerAngles"]))
                    r["_comment"] = "ignored"
                with open(os.path.join(d, f"{name}.json"), "w", encoding="utf-8") as f:
                    json.dump(src, f, ensure_ascii=False)
            self.assertEqual(tc.check_image(image(t), d)[0], [])
            t["CarAttributeBean"][0].update(HP=40, KnockDamage=500)
            problems = tc.check_image(image(t), d)[0]
            self.assertIn("CarAttributeBean id=100 HP: data.bytes holds 40, source row #0 says 500", problems)


if __name__ == "__main__":
    unittest.main()
