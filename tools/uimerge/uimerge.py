#!/usr/bin/env python3
"""Joins a UI package from its base file and its part files.

A package is content/ui/<Package>.json (its name and shared items) plus, when the folder
content/ui/<Package>/ exists, every <part>.json in it: an object whose "items" array is appended in
file-name order. Each screen keeps its items in its own part file, so screens can be edited side by
side. An item name given twice, a part that is not an object with an "items" array, or a file that
is not JSON stops the build with the file named.
"""
import argparse
import json
import pathlib
import sys


def fail(message):
    print(f"uimerge: {message}", file=sys.stderr)
    sys.exit(1)


def read_json(path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as err:
        fail(f"{path}: {err}")


def merge(base_path, parts_dir):
    package = read_json(base_path)
    if not isinstance(package, dict) or not isinstance(package.get("items"), list):
        fail(f"{base_path}: a package is an object with an \"items\" array")
    owner = {}
    for item in package["items"]:
        if isinstance(item, dict) and isinstance(item.get("name"), str):
            owner[item["name"]] = base_path
    parts = sorted(parts_dir.glob("*.json")) if parts_dir and parts_dir.is_dir() else []
    for part_path in parts:
        part = read_json(part_path)
        if not isinstance(part, dict) or not isinstance(part.get("items"), list):
            fail(f"{part_path}: a part is an object with an \"items\" array")
        for item in part["items"]:
            name = item.get("name") if isinstance(item, dict) else None
            if isinstance(name, str):
                if name in owner:
                    fail(f"{part_path}: item \"{name}\" is already defined in {owner[name]}")
                owner[name] = part_path
            package["items"].append(item)
    return package


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--base", required=True, type=pathlib.Path)
    parser.add_argument("--parts", type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    text = json.dumps(merge(args.base, args.parts), ensure_ascii=False, indent=1) + "\n"
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
