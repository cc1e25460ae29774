#!/usr/bin/env python3
"""Packs the page's content: a native build's content directory plus the fonts the page ships.

The page has no font configuration to ask, so the build ships its faces in content/fonts/:
latin.ttf and latin-bold.ttf (DejaVu Sans) and cjk.ttf (WenQuanYi Micro Hei), each cut down to the
characters the game's texts use (every character of content/ and src/ outside ASCII, plus ASCII,
Latin-1 and the CJK punctuation). The whole CJK face is 5 MB; the game's texts need a few hundred of
its glyphs.

Outputs in --out: content/ (the staged directory), roadbrawl.data and its loader roadbrawl.data.js
(Emscripten's file packager, mounted at /content, cached in the browser's IndexedDB by version).
Each step runs only when its inputs changed, so a warm build costs a directory walk.
"""
import argparse
import filecmp
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys

FONTS = {
    "latin.ttf": ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0),
    "latin-bold.ttf": ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0),
    "cjk.ttf": ("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0),
}
# Always kept: printable ASCII, Latin-1, general punctuation, CJK symbols and full-width forms.
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]
TEXT_SUFFIXES = {".json", ".txt", ".cpp", ".h"}
# Build files of the native content directory that the page does not need.
SKIP_NAMES = {"CMakeFiles", "CTestTestfile.cmake", "cmake_install.cmake", "Makefile"}


def used_characters(sources: pathlib.Path) -> set[int]:
    chars = {c for lo, hi in BASE_RANGES for c in range(lo, hi + 1)}
    for folder in ("content", "src"):
        for path in sorted((sources / folder).rglob("*")):
            if path.suffix not in TEXT_SUFFIXES or not path.is_file():
                continue
            try:
                text = path.read_text("utf-8")
            except UnicodeDecodeError:
                continue
            chars.update(ord(c) for c in text if ord(c) >= 0x80)
    return chars


def subset_fonts(out: pathlib.Path, chars: set[int]) -> dict[str, bytes]:
    """The subset faces, made again only when the character set or a source face changed."""
    cache = out / "fonts-cache"
    cache.mkdir(parents=True, exist_ok=True)
    key = hashlib.sha256(json.dumps(sorted(chars)).encode())
    for source, index in FONTS.values():
        st = os.stat(source)
        key.update(f"{source}:{index}:{st.st_size}:{st.st_mtime_ns}".encode())
    stamp = cache / "key"
    if not (stamp.exists() and stamp.read_text() == key.hexdigest()):
        from fontTools import subset  # Debian's python3-fonttools

        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.hinting = True
        for name, (source, index) in FONTS.items():
            options.font_number = index
            font = subset.load_font(source, options)
            subsetter = subset.Subsetter(options)
            subsetter.populate(unicodes=chars)
            subsetter.subset(font)
            subset.save_font(font, str(cache / name), options)
        stamp.write_text(key.hexdigest())
    return {name: (cache / name).read_bytes() for name in FONTS}


def write_if_changed(path: pathlib.Path, data: bytes) -> bool:
    if path.exists() and path.read_bytes() == data:
        return False
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    return True


def stage(content: pathlib.Path, fonts: dict[str, bytes], staged: pathlib.Path) -> bool:
    """Mirrors the content directory and the fonts into `staged`; True when anything changed."""
    changed = False
    wanted = set()
    for path in sorted(content.rglob("*")):
        rel = path.relative_to(content)
        if any(part in SKIP_NAMES for part in rel.parts) or not path.is_file():
            continue
        wanted.add(rel)
        target = staged / rel
        if target.exists() and filecmp.cmp(path, target, shallow=False):
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(path, target)
        changed = True
    for name, data in fonts.items():
        rel = pathlib.Path("fonts") / name
        wanted.add(rel)
        changed |= write_if_changed(staged / rel, data)
    for path in sorted(staged.rglob("*"), reverse=True):
        rel = path.relative_to(staged)
        if path.is_file() and rel not in wanted:
            path.unlink()
            changed = True
        elif path.is_dir() and not any(path.iterdir()):
            path.rmdir()
    return changed


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True, type=pathlib.Path, help="native build's content directory")
    parser.add_argument("--sources", required=True, type=pathlib.Path, help="the repository (texts for the fonts)")
    parser.add_argument("--out", required=True, type=pathlib.Path, help="the web build directory")
    parser.add_argument("--packager", required=True, help="Emscripten's file_packager.py")
    args = parser.parse_args()
    if not (args.content / "ResEx" / "data.bytes").is_file():
        print(f"webcontent: {args.content} is not a built content directory", file=sys.stderr)
        return 1
    fonts = subset_fonts(args.out, used_characters(args.sources))
    staged = args.out / "content"
    data, loader = args.out / "roadbrawl.data", args.out / "roadbrawl.data.js"
    if not stage(args.content, fonts, staged) and data.exists() and loader.exists():
        return 0
    # The packager writes the data file and its loader; paths inside are relative to the build dir.
    subprocess.run([sys.executable, args.packager, data.name, "--preload", "content@/content",
                    f"--js-output={loader.name}", "--use-preload-cache", "--no-node"],
                   cwd=args.out, check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
