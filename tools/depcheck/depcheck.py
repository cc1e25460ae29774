#!/usr/bin/env python3
"""Checks that the folders of src/game include each other in one direction only.

layers.txt (beside this script) lists the folders from the bottom up; a file may include headers of
its own folder and of the folders before it. Every other include of a game header is reported with
its file and line, unless layers.txt allows that pair and says why. Also reported: a folder missing
from the list, an allowed pair that no include uses, and a platform file that includes a game
header. Exit status 0 when clean, 1 with one line per problem.

Usage: depcheck.py [--root DIR] [--layers FILE]
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^"]+)"')
ALLOW = re.compile(r'^allow\s+(\S+)\s*->\s*(\S+)\s*:\s*(\S.*)$')
SOURCE_SUFFIXES = ('.h', '.cpp')


def read_layers(path):
    """The folder order and the allowed back-references {(lower, higher): reason}."""
    order, allowed, problems = [], {}, []
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            match = ALLOW.match(line)
            if match:
                allowed[(match.group(1), match.group(2))] = match.group(3)
            elif line.startswith('allow'):
                problems.append(f'{os.path.basename(path)}:{number}: an allowed pair is "allow A -> B: why"')
            elif ' ' in line:
                problems.append(f'{os.path.basename(path)}:{number}: a folder name has no spaces: "{line}"')
            else:
                order.append(line)
    name = os.path.basename(path)
    for pair in list(allowed):
        for folder in pair:
            if folder not in order:
                problems.append(f'{name}: allow {pair[0]} -> {pair[1]} names {folder}, which is not listed')
                allowed.pop(pair, None)
    return order, allowed, problems


def folder_of(relative):
    """The layer a path under src/game belongs to: its first folder, or screens/<x>."""
    parts = relative.split('/')
    if len(parts) < 2:
        return None
    if parts[0] == 'screens' and len(parts) > 2:
        return 'screens/' + parts[1]
    return parts[0]


def sources(top):
    for directory, dirs, files in os.walk(top):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def check(root, layers_path):
    order, allowed, problems = read_layers(layers_path)
    rank = {name: i for i, name in enumerate(order)}
    game = os.path.join(root, 'src', 'game')
    back = []  # (file, line, from, to, header)
    edges = set()
    unknown = {}
    for path in sources(game):
        relative = os.path.relpath(path, game).replace(os.sep, '/')
        source = folder_of(relative)
        if source is None:
            continue
        if source not in rank:
            unknown.setdefault(source, relative)
            continue
        for number, header in includes(path):
            target = folder_of(header)
            if target is None or target == source:
                continue
            if target not in rank:
                unknown.setdefault(target, f'{relative}:{number} includes game/{header}')
                continue
            edges.add((source, target))
            if rank[target] > rank[source]:
                back.append((relative, number, source, target, header))
    for name, where in sorted(unknown.items()):
        problems.append(f'src/game/{name}/ is not in {os.path.basename(layers_path)} ({where}); '
                        f'list it where its includes allow')
    for relative, number, source, target, header in back:
        if (source, target) in allowed:
            continue
        both = ' and makes the two include each other' if (target, source) in edges else ''
        problems.append(f'src/game/{relative}:{number}: {source} includes game/{header} of {target}, '
                        f'which sits above it{both}; reach it through the event bus or a small '
                        f'interface that {target} fills in')
    for pair in sorted(allowed):
        if pair not in edges:
            problems.append(f'{os.path.basename(layers_path)}: allow {pair[0]} -> {pair[1]} is no '
                            f'longer used; remove it')
    for path in sources(os.path.join(root, 'src', 'platform')):
        for number, header in includes(path):
            relative = os.path.relpath(path, root).replace(os.sep, '/')
            problems.append(f'{relative}:{number}: the platform layer includes game/{header}')
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(here)))
    parser.add_argument('--layers', default=os.path.join(here, 'layers.txt'))
    args = parser.parse_args()
    problems = check(args.root, args.layers)
    for problem in problems:
        print(problem)
    if problems:
        print(f'depcheck: {len(problems)} problems (tools/depcheck/README.md says how to fix them)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
