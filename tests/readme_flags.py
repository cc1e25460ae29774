#!/usr/bin/env python3
"""The README's command-line table lists exactly the options that `roadbrawl --help` prints.

Usage: readme_flags.py ROADBRAWL README.md
"""
import re
import subprocess
import sys

FLAG = re.compile(r'--[a-z][a-z-]*')


def main():
    program, readme = sys.argv[1], sys.argv[2]
    help_text = subprocess.run([program, '--help'], check=True, capture_output=True, text=True).stdout
    # Options are the words that start a line of the help text; the others are mentions.
    offered = {m.group(1) for m in re.finditer(r'^\s+(--[a-z][a-z-]*)', help_text, re.MULTILINE)}
    with open(readme, encoding='utf-8') as f:
        table = {FLAG.match(line[3:]).group(0) for line in f if line.startswith('| `--')}
    problems = [f'README.md has no row for {flag}' for flag in sorted(offered - table)]
    problems += [f'README.md has a row for {flag}, which --help does not offer' for flag in sorted(table - offered)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
