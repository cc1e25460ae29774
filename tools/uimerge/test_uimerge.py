#!/usr/bin/env python3
"""Checks that package parts are appended in name order and that clashes and bad parts stop the build."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

MERGE = pathlib.Path(__file__).with_name("uimerge.py")


def run(base, parts, tmp):
    base_path = tmp / "P.json"
    base_path.write_text(json.dumps(base))
    parts_dir = tmp / "P"
    parts_dir.mkdir(exist_ok=True)
    for name, text in parts.items():
        (parts_dir / name).write_text(text if isinstance(text, str) else json.dumps(text))
    out = tmp / "out" / "P.json"
    result = subprocess.run([sys.executable, MERGE, "--base", base_path, "--parts", parts_dir, "--out", out],
                            capture_output=True, text=True)
    return result, out


class UiMergeTest(unittest.TestCase):
    def test_parts_follow_the_base_in_file_name_order(self):
        with tempfile.TemporaryDirectory() as d:
            result, out = run({"name": "P", "items": [{"name": "a"}]},
                              {"b.json": {"items": [{"name": "c"}]}, "a.json": {"items": [{"name": "b"}]}},
                              pathlib.Path(d))
            self.assertEqual(result.returncode, 0, result.stderr)
            merged = json.loads(out.read_text())
            self.assertEqual(merged["name"], "P")
            self.assertEqual([i["name"] for i in merged["items"]], ["a", "b", "c"])

    def test_faults_name_the_file(self):
        cases = {
            "clash": ({"x.json": {"items": [{"name": "a"}]}}, "already defined"),
            "not json": ({"x.json": "{ items: "}, "x.json"),
            "no items": ({"x.json": {"name": "a"}}, "\"items\" array"),
        }
        for label, (parts, message) in cases.items():
            with self.subTest(label), tempfile.TemporaryDirectory() as d:
                result, out = run({"name": "P", "items": [{"name": "a"}]}, parts, pathlib.Path(d))
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(out.exists())


if __name__ == "__main__":
    unittest.main()
