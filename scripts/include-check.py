#!/usr/bin/env python3
"""include-check.py: fails when a tracked C++ file orders its includes otherwise than STYLE.md says,
and names each such file with the first rule it breaks. clang-format sorts each block but keeps
the blocks as written; this check holds what it cannot: the blocks' kinds and their order.

The rules, in the order a file meets them:
  - a project header is included by its path from the repository root ("app/core/Recording.h");
  - a .cpp file with a header of its own name beside it includes that header first;
  - each block (includes between blank lines) holds one kind: project headers, Qt headers, or
    system and standard headers;
  - the kinds come in that order: no project block after a Qt or system block, no Qt block after a
    system block.
Only the leading includes are read; an include after code (inside a conditional, say) is left alone.
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^#include\s+([<"])([^>"]+)[>"]')
KINDS = ("project", "Qt", "system")


def kind_of(bracket, name):
    if bracket == '"':
        return "project"
    return "Qt" if re.match(r"Q[A-Za-z]", name) else "system"


def leading_blocks(lines):
    """Lists the leading include blocks as lists of (bracket, name), stopping at the first line
    that is neither an include, a blank line, a comment nor #pragma once."""
    blocks, block = [], []
    in_comment = False
    for raw in lines:
        line = raw.strip()
        if in_comment:
            in_comment = "*/" not in line
            continue
        match = INCLUDE.match(line)
        if match:
            block.append(match.groups())
            continue
        if block and (not line or line.startswith("//") or line.startswith("/*")):
            blocks.append(block)
            block = []
        if not line or line.startswith("//") or line == "#pragma once":
            continue
        if line.startswith("/*"):
            in_comment = "*/" not in line
            continue
        break
    if block:
        blocks.append(block)
    return blocks


def first_fault(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        blocks = leading_blocks(source.read().splitlines())
    for block in blocks:
        for bracket, name in block:
            if bracket == '"' and not os.path.isfile(os.path.join(root, name)):
                return f'"{name}" is not a path from the repository root'
    stem, ext = os.path.splitext(path)
    if ext == ".cpp" and os.path.isfile(os.path.join(root, stem + ".h")):
        first = blocks[0][0] if blocks else None
        if first != ('"', stem + ".h"):
            return f'the own header "{stem}.h" is not the first include'
    highest = 0
    for block in blocks:
        kinds = {kind_of(*include) for include in block}
        if len(kinds) > 1:
            return "one block mixes " + " and ".join(k for k in KINDS if k in kinds) + " headers"
        rank = KINDS.index(kinds.pop())
        if rank < highest:
            return f"a {KINDS[rank]} block follows a {KINDS[highest]} block"
        highest = rank
    return None


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = subprocess.run(["git", "ls-files", "--", "*.h", "*.cpp"], cwd=root, check=True,
                           capture_output=True, text=True).stdout.split()
    faults = [(path, fault) for path in files if (fault := first_fault(root, path))]
    for path, fault in faults:
        print(f"{path}: {fault}")
    if faults:
        print(f"include-check: {len(faults)} file(s) order their includes otherwise than STYLE.md says",
              file=sys.stderr)
        return 1
    print("include-check: every tracked C++ file orders its includes as STYLE.md says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
