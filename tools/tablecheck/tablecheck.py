#!/usr/bin/env python3
"""Independent reader and validator of a built data.bytes.

The game's reader and tablegen's writer are generated from one field list, so they can never
disagree with each other -- but both could disagree with the documented byte format. This script
decodes the file again from the documented row layouts alone (no shared code) and then checks the
cross-table references and the minimum content the game needs. One line per problem, a summary
line, exit status 1 when anything is wrong.

Usage: tablecheck.py PATH/TO/data.bytes [--sources content/tables]
With --sources, every decoded row is also compared with its JSON source row, which catches a writer
that swaps two fields of the same width (something no decoding check can see).
"""

import argparse
import json
import math
import os
import struct
import sys

# Field kinds of the row layouts.
INT, FLOAT, BOOL, STR, LINT, LFLOAT, LSTR, VEC3 = "int", "float", "bool", "str", "lint", "lfloat", "lstr", "vec3"
# Enumerations are stored as ints; the value is the set of legal values.
VEHICLE_TYPE = ("enum", frozenset({0}))
WEAPON_TYPE = ("enum", frozenset(range(5)))
BULLET_TYPE = ("enum", frozenset(range(4)))
LEVEL_TYPE = ("enum", frozenset(range(2)))
CAR_UNLOCK_WAY = ("enum", frozenset(range(4)))

# Row layouts in file order, keyed by table id: (row type, [(field, kind), ...]).
LAYOUTS = {
    6426494: ("ThemeAllBean", [
        ("id", INT), ("iosInland", LINT), ("iosOversea", LINT), ("androidInland", LINT),
        ("androidOversea", LINT)]),
    55452937: ("itemBean", [
        ("id", INT), ("nameId", INT), ("icon", STR), ("bgIcon", STR), ("packIcon", STR),
        ("packBgIcon", STR), ("quality", STR), ("typeLangId", INT), ("showInBackage", BOOL)]),
    73081021: ("ThemeBean", [
        ("id", INT), ("skybox", STR), ("enableStamp", BOOL), ("defaultTireEffect", STR), ("fogR", INT),
        ("fogG", INT), ("fogB", INT), ("icon", STR), ("levels", LINT)]),
    87213260: ("LanguageBean", [
        ("id", INT), ("chinese", STR), ("chinese_tw", STR), ("english", STR)]),
    197196064: ("watchAdRewardBean", [
        ("id", INT), ("adCount", INT), ("rewardIds", LINT)]),
    203648868: ("signinBean", [
        ("id", INT), ("rewardIds", LINT)]),
    252375022: ("CarAttributeBean", [
        ("id", INT), ("feverDuration", FLOAT), ("HP", INT), ("KnockDamage", INT), ("romoteDamage", INT),
        ("idleRPM", FLOAT), ("maxMotorTorque", FLOAT), ("maxRPM", FLOAT),
        ("accelerateMaxMotorTorque", FLOAT), ("accelerateMaxRPM", FLOAT), ("accelerateDuration", FLOAT),
        ("accelerateSprintForce", FLOAT), ("maxBrakeTorque", FLOAT), ("maxYawAngle", FLOAT),
        ("yawSensitivity", FLOAT), ("horizontalSensitivity", FLOAT), ("transformEnergy", INT),
        ("robotTime", FLOAT), ("bigBaoYang", BOOL), ("bigBaoYangAutoTime", INT),
        ("upgradeCoinCost", INT)]),
    271917060: ("CarAIBean", [
        ("id", INT), ("carId", INT), ("level", INT), ("weaponLevel", INT), ("remouldLevel", INT),
        ("waitingDistance", FLOAT), ("approachDistance", FLOAT), ("approachSpeed", FLOAT),
        ("nearPursuitDistance", FLOAT), ("backPursuitDistance", FLOAT), ("pursuitWidth", FLOAT),
        ("idlingScale", FLOAT), ("sprintScale", FLOAT), ("speedScale", FLOAT),
        ("radarCastDistance", FLOAT), ("hideLayer", LSTR)]),
    407425029: ("SoundBean", [
        ("id", INT), ("clipPath", STR), ("delay", FLOAT), ("volume", FLOAT), ("IsLoop", BOOL)]),
    679418717: ("limitTimeRewardBean", [
        ("id", INT), ("bgIcon", STR), ("icon", STR), ("name", INT), ("desc", INT), ("rewardIds", LINT),
        ("needAdCount", INT), ("limitTime", INT)]),
    700424081: ("AnythingBean", [
        ("id", INT), ("intValue", INT), ("intArray", LINT), ("floatValue", FLOAT), ("floatArray", LFLOAT),
        ("stringValue", STR), ("stringArray", LSTR), ("boolValue", BOOL)]),
    769485369: ("RewardItemBean", [
        ("id", INT), ("itemId", INT), ("count", LINT)]),
    808695297: ("CarBean", [
        ("id", INT), ("icon", STR), ("name", INT), ("quality", STR), ("maxSpeed", INT),
        ("maxAcceleration", INT), ("maxHp", INT), ("maxKnockDamage", INT), ("maxRomoteDamage", INT),
        ("prefabPath", STR), ("robotPrefabPath", STR), ("type", VEHICLE_TYPE), ("accelerateEffect", STR),
        ("robotAccelerateEffect", STR), ("tireTrace", STR), ("attribute", LINT), ("weaponIds", LINT),
        ("gailiangIds", LINT), ("suiPianId", INT), ("unlockSuiPianCount", INT),
        ("unlockWay1", CAR_UNLOCK_WAY), ("way1Value", INT), ("unlockWay2", CAR_UNLOCK_WAY),
        ("way2Value", INT), ("trialNum", INT), ("trialReward", INT)]),
    812962558: ("dayFreeBean", [
        ("id", INT), ("bgIcon", STR), ("Icon", STR), ("name", INT), ("descId", INT),
        ("rewardPoolIds", LINT), ("randomCount", INT), ("dayLimitCount", INT)]),
    841009862: ("BulletBean", [
        ("id", INT), ("prefabPath", STR), ("hitEftPrefabPath", STR), ("type", BULLET_TYPE),
        ("speed", FLOAT), ("maxLifeTime", FLOAT), ("lineBulletHurtInterval", FLOAT)]),
    1227442299: ("MainBean", [
        ("id", INT), ("shopMotorcycle", LINT)]),
    1515771627: ("WeaponLevelBean", [
        ("id", INT), ("effectValue", FLOAT), ("scale", FLOAT), ("upgradeCoin", INT),
        ("needGaiLiangLevel", INT), ("showScale", FLOAT), ("attackDistance", FLOAT)]),
    1725818988: ("CarRemouldBean", [
        ("id", INT), ("hp", INT), ("knockDamage", INT), ("romoteDamage", INT), ("acceleration", INT),
        ("speed", INT), ("needLevel", INT), ("remouldCostNum", INT)]),
    1990526349: ("WeaponBean", [
        ("id", INT), ("type", WEAPON_TYPE), ("icon", STR), ("qualityIcon", STR), ("description", INT),
        ("inCarPrefabPath", STR), ("inRobotPrefabPath", STR), ("carConnectPoints", LSTR),
        ("carInitAniNames", LSTR), ("robotLeftConnectPoint", STR), ("robotRightConnectPoint", STR),
        ("carCd", FLOAT), ("robotCd", FLOAT), ("duration", FLOAT), ("hurtStartTime", FLOAT),
        ("hurtEndTime", FLOAT), ("aimUpAngle", FLOAT), ("attackAngle", FLOAT),
        ("attackEftPrefabPath", STR), ("hitEftPrefabPath", STR), ("hitSound", INT),
        ("attackAniName", STR), ("backAttackAniName", STR), ("attackAniDelay", FLOAT),
        ("bulletFirePoints", LSTR), ("bulletIds", LINT), ("bulletDelays", LFLOAT),
        ("bulletAngleOffsets", LFLOAT), ("robotHurtAddRate", FLOAT), ("levelIds", LINT)]),
    2043215110: ("rankBean", [
        ("id", INT), ("bigRank", INT), ("rewardIds", LINT), ("toNextNeedStar", INT)]),
    2092485434: ("LevelBean", [
        ("id", INT), ("type", LEVEL_TYPE), ("configPath", STR), ("curveMapPath", STR), ("curveY", FLOAT),
        ("aiCars", LINT), ("offsetPos", VEC3), ("eulerAngles", VEC3), ("otherAINum", INT), ("tips", INT),
        ("tryRandomCarIds", LINT)]),
}
TABLE_IDS = {name: tid for tid, (name, _) in LAYOUTS.items()}

# Sound ids the game plays by number.
REQUIRED_SOUNDS = (1001, 1002, *range(1005, 1013), 1015, 2001, 2002)
TUNING_ROWS = range(1, 24)


class Truncated(Exception):
    """The bytes ran out inside a value."""


class Reader:
    """Big-endian cursor over bytes[pos:end]."""

    def __init__(self, data, pos=0, end=None):
        self.data = data
        self.pos = pos
        self.end = len(data) if end is None else end

    def take(self, n, what):
        if self.pos + n > self.end:
            raise Truncated(f"needs {n} byte(s) for {what}, {self.end - self.pos} left")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def int(self):
        return struct.unpack(">i", self.take(4, "int"))[0]

    def float(self):
        return struct.unpack(">f", self.take(4, "float"))[0]

    def u16(self, what):
        return struct.unpack(">H", self.take(2, what))[0]

    def string(self):
        raw = self.take(self.u16("string length"), "string bytes")
        # Strict decoding: a stray byte would mean the writer emitted something other than UTF-8
        # (for instance the "modified" flavour some stream libraries use).
        return raw.decode("utf-8")

    def value(self, kind):
        if kind == INT:
            return self.int()
        if kind == FLOAT:
            return self.float()
        if kind == BOOL:
            return self.take(1, "bool")[0] != 0
        if kind == STR:
            return self.string()
        if kind == LINT:
            return [self.int() for _ in range(self.u16("list count"))]
        if kind == LFLOAT:
            return [self.float() for _ in range(self.u16("list count"))]
        if kind == LSTR:
            return [self.string() for _ in range(self.u16("list count"))]
        if kind == VEC3:
            return (self.float(), self.float(), self.float())
        if isinstance(kind, tuple) and kind[0] == "enum":
            return self.int()
        raise ValueError(f"unknown field kind {kind!r}")


class Report:
    def __init__(self):
        self.problems = []

    def add(self, table, row, field, message):
        where = f"{table} id={row}" if row is not None else table
        if field:
            where += f" {field}"
        self.problems.append(f"{where}: {message}")


def decode_row(reader, fields, row):
    """Reads one row into `row` (a dict), so the fields read before a failure stay visible."""
    for name, kind in fields:
        try:
            row[name] = reader.value(kind)
        except Truncated as e:
            raise Truncated(f"{name}: {e}") from None
        except UnicodeDecodeError as e:
            raise Truncated(f"{name}: invalid UTF-8 ({e.reason} at byte {e.start})") from None


def parse_image(data, report):
    """Splits the image into blocks and decodes every row. Returns {row type: [row dict, ...]}."""
    tables = {}
    r = Reader(data)
    block = 0
    while r.pos < len(data):
        start = r.pos
        if len(data) - start < 12:
            report.add("data.bytes", None, f"block #{block} header",
                       f"{len(data) - start} stray byte(s) at offset {start}, a block header needs 12")
            break
        tid, length, count = struct.unpack(">iii", r.take(12, "block header"))
        body = r.pos
        layout = LAYOUTS.get(tid)
        name = layout[0] if layout else f"table {tid}"
        if length < 0 or body + length > len(data):
            report.add(name, None, f"block at offset {start} byte length",
                       f"{length} does not fit the {len(data) - body} byte(s) left in the file")
            # Without a trustworthy length the rest of the file cannot be framed.
            if layout:
                decode_block(data, body, len(data), count, layout, tables, report, framed=False)
            break
        r.pos = body + length
        block += 1
        if layout is None:
            # Allowed by the format (the game skips it), but our writer never emits one.
            print(f"note: block at offset {start} has unknown table id {tid}, {length} byte(s) skipped")
            continue
        if count < 0:
            report.add(name, None, "row count", f"negative row count {count}")
            continue
        if name in tables:
            report.add(name, None, "block", "table appears in more than one block; the last one wins")
        decode_block(data, body, body + length, count, layout, tables, report, framed=True)
    return tables


def decode_block(data, body, end, count, layout, tables, report, framed):
    name, fields = layout
    rows = []
    tables[name] = rows
    r = Reader(data, body, end)
    for i in range(count):
        row = {}
        try:
            decode_row(r, fields, row)
        except Truncated as e:
            rid = row.get("id", f"?(row #{i})")
            report.add(name, rid, None,
                       f"row #{i} of {count} overruns the block's byte length ({e})" if framed
                       else f"row #{i} of {count} cannot be read ({e})")
            return
        rows.append(row)
    if framed and r.pos != end:
        report.add(name, None, "byte length",
                   f"{count} row(s) use {r.pos - body} byte(s) but the block declares {end - body}")


# ---------------------------------------------------------------------------------------------------
# Content checks


def check_content(tables, report):
    for name in LAYOUTS.values():
        if name[0] not in tables:
            report.add(name[0], None, None, "table missing from data.bytes")

    by_id = {}
    for name, rows in tables.items():
        index = {}
        for row in rows:
            if row["id"] in index:
                report.add(name, row["id"], "id", "duplicate id")
            else:
                index[row["id"]] = row
        by_id[name] = index

    def rows(name):
        return tables.get(name, [])

    def ids(name):
        return by_id.get(name, {})

    def ref(table, row, field, target, value):
        if value not in ids(target):
            report.add(table, row["id"], field, f"{value} is not a {target} id")
            return False
        return True

    def refs(table, row, field, target):
        for v in row[field]:
            ref(table, row, field, target, v)

    # Field sanity that a misaligned read would break first.
    for tid, (name, fields) in LAYOUTS.items():
        for row in rows(name):
            for field, kind in fields:
                v = row[field]
                if isinstance(kind, tuple) and v not in kind[1]:
                    report.add(name, row["id"], field, f"enum value {v} outside {sorted(kind[1])}")
                elif kind == FLOAT and not math.isfinite(v):
                    report.add(name, row["id"], field, f"non-finite float {v}")
                elif kind in (LFLOAT, VEC3) and not all(math.isfinite(x) for x in v):
                    report.add(name, row["id"], field, f"non-finite float in {list(v)}")

    lang = ids("LanguageBean")

    def text(table, row, field):
        ref(table, row, field, "LanguageBean", row[field])

    anything = ids("AnythingBean")
    for key in TUNING_ROWS:
        if key not in anything:
            report.add("AnythingBean", key, None, "tuning row missing")

    # Cars.
    cars = rows("CarBean")
    shard_owner = {}
    for car in cars:
        refs("CarBean", car, "attribute", "CarAttributeBean")
        refs("CarBean", car, "gailiangIds", "CarRemouldBean")
        refs("CarBean", car, "weaponIds", "WeaponBean")
        text("CarBean", car, "name")
        if ref("CarBean", car, "suiPianId", "itemBean", car["suiPianId"]):
            if car["suiPianId"] in (1, 2):
                report.add("CarBean", car["id"], "suiPianId", f"{car['suiPianId']} is a currency, not a shard item")
            elif car["suiPianId"] in shard_owner:
                report.add("CarBean", car["id"], "suiPianId",
                           f"item {car['suiPianId']} is already the shard of car {shard_owner[car['suiPianId']]}")
            else:
                shard_owner[car["suiPianId"]] = car["id"]
        if len(car["attribute"]) < 12:
            report.add("CarBean", car["id"], "attribute", f"{len(car['attribute'])} car levels, need at least 12")
        attrs = ids("CarAttributeBean")
        if not any(attrs[a]["bigBaoYang"] for a in car["attribute"] if a in attrs):
            report.add("CarBean", car["id"], "attribute", "no big maintenance level (bigBaoYang)")
        if len(car["gailiangIds"]) < 6:
            report.add("CarBean", car["id"], "gailiangIds",
                       f"{len(car['gailiangIds'])} remould levels, need at least 6")
    if len(cars) < 8:
        report.add("CarBean", None, None, f"{len(cars)} cars, need at least 8")
    ways = {c["unlockWay1"] for c in cars} | {c["unlockWay2"] for c in cars}
    for way, label in ((1, "watch ads"), (2, "open chest"), (3, "diamonds")):
        if cars and way not in ways:
            report.add("CarBean", None, "unlockWay1/unlockWay2", f"no car unlocks by way {way} ({label})")

    # Weapons and bullets.
    weapons = rows("WeaponBean")
    bullets = ids("BulletBean")
    ranged_bullet_types = set()
    for w in weapons:
        refs("WeaponBean", w, "levelIds", "WeaponLevelBean")
        refs("WeaponBean", w, "bulletIds", "BulletBean")
        text("WeaponBean", w, "description")
        if w["hitSound"] != 0:
            ref("WeaponBean", w, "hitSound", "SoundBean", w["hitSound"])
        n = len(w["bulletIds"])
        for other in ("bulletDelays", "bulletAngleOffsets"):
            if len(w[other]) != n:
                report.add("WeaponBean", w["id"], other, f"{len(w[other])} entries, bulletIds has {n}")
        if len(w["levelIds"]) != 10:
            report.add("WeaponBean", w["id"], "levelIds", f"{len(w['levelIds'])} weapon levels, need 10")
        if w["type"] == 1:
            if not w["bulletIds"]:
                report.add("WeaponBean", w["id"], "bulletIds", "ranged weapon without bullets")
            ranged_bullet_types |= {bullets[b]["type"] for b in w["bulletIds"] if b in bullets}
    if len(weapons) < 12:
        report.add("WeaponBean", None, None, f"{len(weapons)} weapons, need at least 12")
    missing = set(range(5)) - {w["type"] for w in weapons}
    if weapons and missing:
        report.add("WeaponBean", None, "type", f"no weapon of type(s) {sorted(missing)}")
    missing = set(range(4)) - ranged_bullet_types
    if weapons and missing:
        report.add("WeaponBean", None, "bulletIds", f"ranged weapons fire no bullet of type(s) {sorted(missing)}")
    if len(bullets) < 6:
        report.add("BulletBean", None, None, f"{len(bullets)} bullets, need at least 6")

    # Levels, computer cars, themes.
    levels = ids("LevelBean")
    for lv in rows("LevelBean"):
        refs("LevelBean", lv, "aiCars", "CarAIBean")
        refs("LevelBean", lv, "tryRandomCarIds", "CarBean")
    for ai in rows("CarAIBean"):
        ref("CarAIBean", ai, "carId", "CarBean", ai["carId"])
    themes = rows("ThemeBean")
    for th in themes:
        refs("ThemeBean", th, "levels", "LevelBean")
        if len(th["levels"]) < 6:
            report.add("ThemeBean", th["id"], "levels", f"{len(th['levels'])} levels, need at least 6")
        if not any(levels[l]["type"] == 1 for l in th["levels"] if l in levels):
            report.add("ThemeBean", th["id"], "levels", "no diamond-reward level (type 1)")
    if len(themes) < 5:
        report.add("ThemeBean", None, None, f"{len(themes)} themes, need at least 5")
    if 11 in anything:
        order_id = anything[11]["intValue"]
        order = ids("ThemeAllBean").get(order_id)
        if order is None:
            report.add("AnythingBean", 11, "intValue", f"{order_id} is not a ThemeAllBean id")
        else:
            refs("ThemeAllBean", order, "androidInland", "ThemeBean")
            if len(set(order["androidInland"])) < 5:
                report.add("ThemeAllBean", order_id, "androidInland",
                           f"theme order has {len(set(order['androidInland']))} distinct themes, need at least 5")

    # Items and rewards.
    items = ids("itemBean")
    for key in (1, 2):
        if items and key not in items:
            report.add("itemBean", key, None, "currency item missing (1 diamonds, 2 coins)")
    for it in rows("itemBean"):
        text("itemBean", it, "nameId")
        text("itemBean", it, "typeLangId")
    for rw in rows("RewardItemBean"):
        ref("RewardItemBean", rw, "itemId", "itemBean", rw["itemId"])
        c = rw["count"]
        if len(c) != 2:
            report.add("RewardItemBean", rw["id"], "count", f"{c} must hold two numbers")
        elif c[0] > c[1]:
            report.add("RewardItemBean", rw["id"], "count", f"{c}: lower bound above upper bound")
    for name, field in (("signinBean", "rewardIds"), ("watchAdRewardBean", "rewardIds"),
                        ("dayFreeBean", "rewardPoolIds"), ("limitTimeRewardBean", "rewardIds"),
                        ("rankBean", "rewardIds")):
        for row in rows(name):
            refs(name, row, field, "RewardItemBean")
    for row in rows("dayFreeBean"):
        text("dayFreeBean", row, "name")
        text("dayFreeBean", row, "descId")
    for row in rows("limitTimeRewardBean"):
        text("limitTimeRewardBean", row, "name")
        text("limitTimeRewardBean", row, "desc")

    for name, want, exact in (("signinBean", 28, True), ("watchAdRewardBean", 5, False),
                              ("dayFreeBean", 3, False), ("limitTimeRewardBean", 3, False),
                              ("rankBean", 20, False)):
        n = len(rows(name))
        if (n != want) if exact else (n < want):
            report.add(name, None, None, f"{n} rows, need {'exactly' if exact else 'at least'} {want}")

    ranks = rows("rankBean")
    big_ranks = {r["bigRank"] for r in ranks}
    if ranks and len(big_ranks) < 5:
        report.add("rankBean", None, "bigRank", f"{len(big_ranks)} big ranks, need at least 5")
    for prev, cur in zip(ranks, ranks[1:]):
        if cur["bigRank"] < prev["bigRank"]:
            report.add("rankBean", cur["id"], "bigRank", f"{cur['bigRank']} after {prev['bigRank']}: tiers out of order")
    names_row = anything.get(10)
    if names_row is not None:
        for v in names_row["intArray"]:
            if v not in lang:
                report.add("AnythingBean", 10, "intArray", f"{v} is not a LanguageBean id")
        for r in ranks:
            if not 1 <= r["bigRank"] <= len(names_row["intArray"]):
                report.add("rankBean", r["id"], "bigRank",
                           f"{r['bigRank']} has no tier name in tuning row 10 ({len(names_row['intArray'])} names)")

    # Tuning rows that name other rows.
    if 7 in anything:
        garage = anything[7]["intArray"]
        if not garage:
            report.add("AnythingBean", 7, "intArray", "no garage cars (the first one is the starting car)")
        for v in garage:
            if v not in ids("CarBean"):
                report.add("AnythingBean", 7, "intArray", f"{v} is not a CarBean id")
    if 23 in anything:
        for v in anything[23]["intArray"]:
            if v not in ids("RewardItemBean"):
                report.add("AnythingBean", 23, "intArray", f"{v} is not a RewardItemBean id")

    # Texts and sounds.
    for row in rows("LanguageBean"):
        for field in ("english", "chinese", "chinese_tw"):
            if not row[field]:
                report.add("LanguageBean", row["id"], field, "empty text")
    sounds = ids("SoundBean")
    for sid in REQUIRED_SOUNDS:
        if sid not in sounds:
            report.add("SoundBean", sid, None, "sound the game plays is missing")


def f32(x):
    return struct.unpack(">f", struct.pack(">f", x))[0]


def same_value(kind, want, got):
    if kind == FLOAT:
        return isinstance(want, (int, float)) and not isinstance(want, bool) and f32(want) == got
    if kind == LFLOAT:
        return isinstance(want, list) and len(want) == len(got) and all(
            same_value(FLOAT, w, g) for w, g in zip(want, got))
    if kind == VEC3:
        return isinstance(want, dict) and all(
            same_value(FLOAT, want.get(axis, 0), g) for axis, g in zip("xyz", got))
    if kind == BOOL:
        return want is got
    return want == got


def compare_sources(tables, source_dir, report):
    """Compares each decoded row with the JSON row it was compiled from, field by field."""
    for name, fields in LAYOUTS.values():
        path = os.path.join(source_dir, f"{name}.json")
        try:
            with open(path, encoding="utf-8") as f:
                source = json.load(f)
        except (OSError, ValueError) as e:
            report.add(name, None, None, f"cannot read source {path}: {e}")
            continue
        if not isinstance(source, list) or not all(isinstance(r, dict) for r in source):
            report.add(name, None, None, f"source {path} is not an array of objects")
            continue
        built = tables.get(name, [])
        if len(built) != len(source):
            report.add(name, None, None, f"{len(built)} row(s) in data.bytes, {len(source)} in {name}.json")
        kinds = dict(fields)
        for i, (want, got) in enumerate(zip(source, built)):
            rid = got.get("id")
            for key, value in want.items():
                if key.startswith("_"):
                    continue
                if key not in kinds:
                    report.add(name, rid, key, f"source row #{i} has a key that is no field of {name}")
                elif not same_value(kinds[key], value, got[key]):
                    report.add(name, rid, key, f"data.bytes holds {got[key]!r}, source row #{i} says {value!r}")


def check_image(data, source_dir=None):
    """Returns (problems, row counts by row type) for one data.bytes image."""
    report = Report()
    tables = parse_image(data, report)
    check_content(tables, report)
    if source_dir is not None:
        compare_sources(tables, source_dir, report)
    counts = {name: len(tables.get(name, [])) for name in sorted(TABLE_IDS)}
    return report.problems, counts


def main(argv=None):
    parser = argparse.ArgumentParser(description="Decode a data.bytes independently and check its content.")
    parser.add_argument("path", help="data.bytes to check")
    parser.add_argument("--sources", metavar="DIR", help="also compare every row with DIR/<RowType>.json")
    args = parser.parse_args(argv)
    try:
        with open(args.path, "rb") as f:
            data = f.read()
    except OSError as e:
        print(f"data.bytes: cannot read {args.path}: {e.strerror}")
        return 1
    problems, counts = check_image(data, args.sources)
    for p in problems:
        print(p)
    summary = " ".join(f"{name}={n}" for name, n in counts.items())
    print(f"tablecheck: {len(problems)} problem(s), {len(data)} bytes; rows: {summary}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
